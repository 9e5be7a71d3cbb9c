#include "core/cp949.h"

#include <gtest/gtest.h>

namespace pex {
namespace {

TEST(Cp949Test, RoundTripsKoreanAndLatinText) {
  struct Case {
    const char* utf8;
    std::string cp949;
  };
  const Case cases[] = {
      {"", ""},
      {"LOGINMSG", "LOGINMSG"},
      {"가", "\xB0\xA1"},
      {"삼성전자", "\xBB\xEF\xBC\xBA\xC0\xFC\xC0\xDA"},
      // An extended (UHC) syllable that a plain EUC-KR or IBM-949 converter mangles.
      {"똠", "\x8C\x63"},
      {"▼▲", "\xA1\xE5\xA1\xE3"},
      {"A가1", "A\xB0\xA1" "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp949(c.utf8), c.cp949) << c.utf8;
    EXPECT_EQ(Cp949ToUtf8(c.cp949), c.utf8) << c.utf8;
  }
}

TEST(Cp949Test, InvalidBytesBecomeReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  // A lone lead byte at the end, a lead byte before a byte that cannot trail,
  // and a byte that is never valid.
  EXPECT_EQ(Cp949ToUtf8("A\xB0"), "A" + replacement);
  EXPECT_EQ(Cp949ToUtf8("\xB0 A"), replacement + " A");
  EXPECT_EQ(Cp949ToUtf8("\xFF" "B\xB0\xA1"), replacement + "B가");
}

TEST(Cp949Test, CharactersCp949CannotHoldBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp949("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToCp949("x\xC3"), "x?");            // truncated UTF-8
  EXPECT_EQ(Utf8ToCp949("\xE0\x80" "z"), "?z");     // broken sequence keeps the next byte
}

TEST(Cp949Test, LengthCountsCp949Bytes) {
  EXPECT_EQ(Cp949Length(""), 0u);
  EXPECT_EQ(Cp949Length("abcde"), 5u);
  EXPECT_EQ(Cp949Length("가나"), 4u);
  EXPECT_EQ(Cp949Length("가a"), 3u);
}

}  // namespace
}  // namespace pex
