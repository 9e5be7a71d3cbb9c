// The broker link on real windows: the Win32 window calls against the fake
// broker, a separate process whose windows are shaped like the broker
// programs' (fake_broker.cpp).
#include "model/broker/win32_window_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/cp949.h"
#include "core/date_time.h"
#include "fake_broker_layout.h"
#include "fake_broker_process.h"
#include "model/broker/broker_link.h"
#include "model/broker/broker_screens.h"
#include "model/broker/window_search.h"

namespace pex {
namespace {

constexpr WindowHandle kBroadcast = 0xFFFF;

// Each entry of the selector, with a code of its own to type.
struct ScreenCase {
  int index;
  const char* tag;
  const char* code;
  const char* not_found;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << "entry " << c.index; }

const ScreenCase kScreenCases[] = {
    {1, "(5000)", "005930", "신한증권 HTS 5000 주문화면을 찾을수 없습니다."},
    {2, "(5020)", "000660", "신한증권 HTS 5020 주문화면을 찾을수 없습니다."},
    {3, "[0820]", "035420", "교보증권 HTS 0820 주문화면을 찾을수 없습니다."},
    {4, "[0852]", "051910", "교보증권 HTS 0852 주문화면을 찾을수 없습니다."},
    {5, "[0611]", "068270", "미래에셋대우 HTS 0611 주문화면을 찾을수 없습니다."},
    {6, "[0605]", "207940", "미래에셋대우 HTS 0605 주문화면을 찾을수 없습니다."},
    {7, "[4989]", "005380", "키움증권 HTS 4989 주문화면을 찾을수 없습니다."},
    {8, "[8080]", "035720", "키움증권 HTS 8080 주문화면을 찾을수 없습니다."},
    {9, "[1001]", "000270", "이베스트증권 HTS 1001 미니호가1 화면을 찾을수 없습니다."},
    {10, "[1101]", "105560", "이베스트증권 HTS 1101 현재가 화면을 찾을수 없습니다."},
};

std::string CaseName(const ::testing::TestParamInfo<ScreenCase>& info) {
  return "Entry" + std::to_string(info.param.index);
}

class Win32LinkTest : public ::testing::Test {
 protected:
  // Nothing was typed into any code box of `broker` but `typed`, and no
  // broker program but `typed`'s was maximised.
  static void ExpectUntouchedBesides(const FakeBrokerProcess& broker, HWND typed) {
    for (const FakeBrokerScreen& s : broker.Screens()) {
      if (s.code_box == typed) continue;
      EXPECT_EQ(ControlText(s.code_box), "") << "entry " << s.index;
      EXPECT_FALSE(IsZoomed(s.top)) << "entry " << s.index;
    }
  }

  Win32WindowSystem windows;
  SystemClock clock;
  BrokerLink link{windows, clock};
};

class Win32ScreenEntryTest : public Win32LinkTest,
                             public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(Win32ScreenEntryTest, FoundByTagReachedByPathAndTypedIntoTheOtherProcess) {
  const ScreenCase& c = GetParam();
  ASSERT_EQ(HtsScreenAt(c.index)->tag, c.tag);
  // Every broker program runs, so the tag alone must pick the right one.
  const FakeBrokerProcess broker;
  const FakeBrokerScreen& chosen = broker.ScreenOf(c.index);

  // The listing and the probe agree on this desktop of every broker program.
  EXPECT_EQ(FindWindowByCaptionTag(windows, c.tag), FindWindowByCaptionTagByProbing(windows, c.tag));

  EXPECT_EQ(link.SearchScreen(c.index), kOrdWinLinkedColor);
  // The search answers with the small value (the handle's index), as the
  // probe does; the climb comes back with the parents' whole handles.
  EXPECT_EQ(link.screen_window(), SmallHandle(chosen.screen));
  EXPECT_EQ(link.top_window(), HandleFromHwnd(chosen.top));
  EXPECT_FALSE(IsZoomed(chosen.top));

  EXPECT_EQ(link.SendCodeToScreen(c.index, c.code, link.screen_window(), link.top_window()),
            std::nullopt);
  EXPECT_EQ(ControlText(chosen.code_box), c.code);
  EXPECT_TRUE(IsZoomed(chosen.top));
  ExpectUntouchedBesides(broker, chosen.code_box);
}

TEST_P(Win32ScreenEntryTest, MissingScreenIsNotLinkedAndGivesItsMessage) {
  const ScreenCase& c = GetParam();
  // The other broker programs run; this entry's does not.
  const FakeBrokerProcess broker({.omit = {c.index}, .duplicate = {}});
  ASSERT_TRUE(broker.ScreensOf(c.index).empty());
  const int neighbour = c.index % 10 + 1;
  ASSERT_EQ(FindWindowByCaptionTag(windows, HtsScreenAt(neighbour)->tag),
            SmallHandle(broker.ScreenOf(neighbour).screen));
  EXPECT_EQ(FindWindowByCaptionTagByProbing(windows, c.tag), kNoWindowKnown);

  EXPECT_EQ(link.SearchScreen(c.index), kOrdWinUnlinkedColor);
  EXPECT_EQ(link.screen_window(), kNoWindowKnown);
  EXPECT_EQ(link.top_window(), kNoWindowKnown);
  EXPECT_EQ(link.SendCodeToScreen(c.index, c.code, link.screen_window(), link.top_window()),
            std::optional<std::string>(c.not_found));
  ExpectUntouchedBesides(broker, nullptr);
}

INSTANTIATE_TEST_SUITE_P(AllScreens, Win32ScreenEntryTest, ::testing::ValuesIn(kScreenCases),
                         CaseName);

class Win32DuplicateTagTest : public Win32LinkTest {
 protected:
  // Two broker programs show screen `index`: the one whose screen has the
  // lower handle value is linked and typed into, the other is left alone.
  void ExpectLowerHandleWins(int index, std::vector<FakeBrokerScreen> both) {
    SCOPED_TRACE("entry " + std::to_string(index));
    ASSERT_EQ(both.size(), 2u);
    std::sort(both.begin(), both.end(), [](const FakeBrokerScreen& a, const FakeBrokerScreen& b) {
      return SmallHandle(a.screen) < SmallHandle(b.screen);
    });
    const FakeBrokerScreen& lower = both[0];
    const FakeBrokerScreen& higher = both[1];
    ASSERT_LT(SmallHandle(lower.screen), SmallHandle(higher.screen));

    EXPECT_EQ(link.SearchScreen(index), kOrdWinLinkedColor);
    EXPECT_EQ(link.screen_window(), SmallHandle(lower.screen));
    EXPECT_EQ(link.top_window(), HandleFromHwnd(lower.top));
    link.SendCodeToScreen(index, "005930", link.screen_window(), link.top_window());
    EXPECT_EQ(ControlText(lower.code_box), "005930");
    EXPECT_EQ(ControlText(higher.code_box), "");
    EXPECT_TRUE(IsZoomed(lower.top));
    EXPECT_FALSE(IsZoomed(higher.top));
  }
};

TEST_F(Win32DuplicateTagTest, LowerHandleWinsBetweenTwoBrokerProcesses) {
  const FakeBrokerProcess first;
  const FakeBrokerProcess second;
  for (int index : {1, 3, 10}) {
    ExpectLowerHandleWins(index, {first.ScreenOf(index), second.ScreenOf(index)});
  }
}

TEST_F(Win32DuplicateTagTest, LowerHandleWinsWithinOneBrokerProcess) {
  const FakeBrokerProcess broker({.omit = {}, .duplicate = {3, 9}});
  for (int index : {3, 9}) ExpectLowerHandleWins(index, broker.ScreensOf(index));
}

TEST_F(Win32LinkTest, EachDoubleClickReplacesTheCodeTheScreenHolds) {
  const FakeBrokerProcess broker;
  const FakeBrokerScreen& kiwoom = broker.ScreenOf(8);
  const std::vector<std::string> log = {
      "  [10:01:07]  신규진입 : 삼성전자  71,000원",
      "  [09:31:02]  신규진입 : SK하이닉스  128,500원",
  };
  ASSERT_EQ(link.SearchScreen(8), kOrdWinLinkedColor);

  SendStockCodeResult result = link.SendStockCode(8, "  삼성전자", "A005930", log);
  EXPECT_EQ(result.error_text, "");
  EXPECT_EQ(result.detail_lines, std::vector<std::string>{log[0]});
  EXPECT_EQ(ControlText(kiwoom.code_box), "005930");

  // The focus message comes first, so the code box selects its content and
  // the next six characters replace it.
  result = link.SendStockCode(8, "  SK하이닉스", "A000660", log);
  EXPECT_EQ(result.error_text, "");
  EXPECT_EQ(result.detail_lines, std::vector<std::string>{log[1]});
  EXPECT_EQ(ControlText(kiwoom.code_box), "000660");
  EXPECT_TRUE(IsZoomed(kiwoom.top));
}

// The single calls, against the fake broker's windows.
class Win32WindowSystemTest : public ::testing::Test {
 protected:
  Win32WindowSystem windows;
  const FakeBrokerProcess broker;
  const FakeBrokerScreen& shinhan = broker.ScreenOf(1);
  const FakeBrokerScreen& ebest = broker.ScreenOf(10);
  const WindowHandle unused = UnusedSmallHandle();
};

TEST_F(Win32WindowSystemTest, ClassNameOnlyForWindowsAndCutToTheBuffer) {
  struct Case {
    const char* what;
    WindowHandle window;
    int buffer_size;
    std::string expected;
  };
  const std::string screen_class = fake_broker::kScreenClassAnsi;
  const Case cases[] = {
      {"screen by its small value", SmallHandle(shinhan.screen), 80, screen_class},
      {"screen by its whole handle", HandleFromHwnd(shinhan.screen), 80, screen_class},
      {"code box", SmallHandle(ebest.code_box), 80, "Edit"},
      {"buffer of 5", SmallHandle(shinhan.screen), 5, screen_class.substr(0, 4)},
      {"buffer of 1", SmallHandle(shinhan.screen), 1, ""},
      {"buffer of 0", SmallHandle(shinhan.screen), 0, ""},
      {"handle 0", 0, 80, ""},
      {"a value naming no window", unused, 80, ""},
      {"-1", kNoWindowKnown, 80, ""},
      {"the broadcast value", kBroadcast, 80, ""},
  };
  for (const Case& c : cases) {
    std::string class_name = "left over";
    EXPECT_EQ(windows.ReadClassName(c.window, class_name, c.buffer_size),
              static_cast<int>(c.expected.size()))
        << c.what;
    EXPECT_EQ(class_name, c.expected) << c.what;
  }
}

TEST_F(Win32WindowSystemTest, CaptionInTheAnsiCodePageCutTo79Bytes) {
  // The captions are Korean; the ANSI calls give them in CP949 as on a Korean
  // Windows (the Wine runner sets a Korean locale).
  ASSERT_EQ(GetACP(), 949u);
  const std::string long_caption = fake_broker::kDecoyLongCaption;
  ASSERT_GT(long_caption.size(), 79u);
  struct Case {
    const char* what;
    WindowHandle window;
    int buffer_size;
    std::string expected;
  };
  const Case cases[] = {
      {"screen", SmallHandle(shinhan.screen), 80,
       Utf8ToCp949(std::string("(5000)") + fake_broker::kScreenCaptionRest)},
      {"screen, buffer of 7", SmallHandle(shinhan.screen), 7, "(5000)"},
      {"broker program's frame", HandleFromHwnd(shinhan.top), 80, Utf8ToCp949("신한증권 HTS")},
      {"tag inside the caption", SmallHandle(broker.Decoy(fake_broker::kDecoyTagInside)), 80,
       Utf8ToCp949(fake_broker::kDecoyTagInsideCaption)},
      {"long caption", SmallHandle(broker.Decoy(fake_broker::kDecoyLong)), 80,
       long_caption.substr(0, 79)},
      {"window without caption", HandleFromHwnd(GetParent(shinhan.screen)), 80, ""},
      {"handle 0", 0, 80, ""},
      {"a value naming no window", unused, 80, ""},
  };
  for (const Case& c : cases) {
    std::string caption = "left over";
    EXPECT_EQ(windows.ReadCaption(c.window, caption, c.buffer_size),
              static_cast<int>(c.expected.size()))
        << c.what;
    EXPECT_EQ(caption, c.expected) << c.what;
  }
}

TEST_F(Win32WindowSystemTest, StepsThroughTheTreeAndToItsTop) {
  // Entry 10's path CCNNN ends on the fourth of five edits (the last one is
  // the spare beyond the path).
  const WindowHandle box = HandleFromHwnd(ebest.code_box);
  const WindowHandle group = windows.ParentOf(box);
  const WindowHandle first = windows.StepWindow(group, WindowStep::kFirstChild);
  ASSERT_NE(first, 0);
  EXPECT_EQ(WalkWindowPath(windows, first, "NNN"), box);
  EXPECT_EQ(WalkWindowPath(windows, box, "PPP"), first);
  EXPECT_EQ(windows.StepWindow(first, WindowStep::kPreviousSibling), 0);
  const WindowHandle last = windows.StepWindow(box, WindowStep::kLastSibling);
  EXPECT_EQ(windows.StepWindow(box, WindowStep::kNextSibling), last);
  EXPECT_EQ(windows.StepWindow(last, WindowStep::kNextSibling), 0);
  EXPECT_EQ(windows.StepWindow(last, WindowStep::kLastSibling), last);
  EXPECT_EQ(windows.StepWindow(box, WindowStep::kFirstChild), 0);

  // Screen, client, frame: the frame has no parent.
  const WindowHandle client = windows.ParentOf(SmallHandle(ebest.screen));
  EXPECT_EQ(windows.StepWindow(client, WindowStep::kFirstChild), HandleFromHwnd(ebest.screen));
  EXPECT_EQ(windows.ParentOf(client), HandleFromHwnd(ebest.top));
  EXPECT_EQ(windows.ParentOf(HandleFromHwnd(ebest.top)), 0);
  EXPECT_EQ(windows.StepWindow(HandleFromHwnd(ebest.top), WindowStep::kFirstChild), client);

  // From 0 and from a value naming no window every call leads nowhere.
  for (WindowHandle nowhere : {0, unused}) {
    for (WindowStep step : {WindowStep::kFirstChild, WindowStep::kNextSibling,
                            WindowStep::kPreviousSibling, WindowStep::kLastSibling}) {
      EXPECT_EQ(windows.StepWindow(nowhere, step), 0) << nowhere << " " << static_cast<int>(step);
    }
    EXPECT_EQ(windows.ParentOf(nowhere), 0) << nowhere;
  }
}

TEST_F(Win32WindowSystemTest, MessagesReachOneWindowAndBringItsAnswerBack) {
  using fake_broker::kPing;
  using fake_broker::kPingAnswer;
  using fake_broker::kPingCount;
  const WindowHandle frame = HandleFromHwnd(shinhan.top);
  EXPECT_EQ(windows.SendToWindow(frame, kPing, 0, 0), kPingAnswer);
  EXPECT_EQ(windows.SendToWindow(SmallHandle(shinhan.top), kPing, 0, 0), kPingAnswer);
  EXPECT_EQ(windows.SendToWindow(frame, kPingCount, 0, 0), 2);

  // Nothing is sent where no single window is named; the broadcast value
  // would reach every frame.
  for (WindowHandle nowhere : {0, unused, kBroadcast, kNoWindowKnown}) {
    EXPECT_EQ(windows.SendToWindow(nowhere, kPing, 0, 0), 0) << nowhere;
  }
  EXPECT_EQ(windows.SendToWindow(frame, kPingCount, 0, 0), 2);
  EXPECT_EQ(windows.SendToWindow(HandleFromHwnd(ebest.top), kPingCount, 0, 0), 0);
}

TEST_F(Win32WindowSystemTest, ShowCommandsReachTheFrame) {
  EXPECT_TRUE(windows.ShowWithCommand(SmallHandle(shinhan.top), SW_SHOWMAXIMIZED));
  EXPECT_TRUE(IsZoomed(shinhan.top));
  EXPECT_TRUE(windows.ShowWithCommand(HandleFromHwnd(ebest.top), SW_MINIMIZE));
  EXPECT_TRUE(IsIconic(ebest.top));
  EXPECT_FALSE(IsZoomed(ebest.top));
  for (WindowHandle nowhere : {0, unused, kBroadcast, kNoWindowKnown}) {
    EXPECT_FALSE(windows.ShowWithCommand(nowhere, SW_SHOWMAXIMIZED)) << nowhere;
  }
}

TEST(Win32HandleTest, HandlesKeepTheir32BitsBothWays) {
  struct Case {
    std::uintptr_t hwnd_bits;
    WindowHandle value;
  };
  // Window handles are kept sign-extended to the pointer width.
  const Case cases[] = {
      {0, 0},
      {0x1234, 0x1234},
      {0x00020044, 0x00020044},
      {0x7FFFFFFF, 0x7FFFFFFF},
      {static_cast<std::uintptr_t>(static_cast<std::intptr_t>(INT32_MIN) + 0x10), INT32_MIN + 0x10},
      {static_cast<std::uintptr_t>(std::intptr_t{-1}), -1},
  };
  for (const Case& c : cases) {
    const HWND hwnd = reinterpret_cast<HWND>(c.hwnd_bits);
    EXPECT_EQ(HandleFromHwnd(hwnd), c.value) << c.value;
    EXPECT_EQ(HwndFromHandle(c.value), hwnd) << c.value;
  }
}

}  // namespace
}  // namespace pex
