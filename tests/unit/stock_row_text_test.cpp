#include "model/broker/stock_row_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pex {
namespace {

TEST(StockNameSearchTextTest, OneBlankEachSideOfTheName) {
  EXPECT_EQ(StockNameSearchText("  삼성전자"), " 삼성전자 ");
  EXPECT_EQ(StockNameSearchText("  NAVER"), " NAVER ");
  EXPECT_EQ(StockNameSearchText(""), "");
  EXPECT_EQ(StockNameSearchText("  "), "  ");
}

TEST(StockNameSearchTextTest, CutAtFiftyCp949BytesOfWholeCharacters) {
  // 60 Latin letters: the blank and 49 letters.
  const std::string latin(60, 'x');
  EXPECT_EQ(StockNameSearchText("  " + latin), " " + std::string(49, 'x'));
  // 26 syllables of 2 bytes: the blank and 24 syllables make 49 bytes; the
  // 25th would end past byte 50 and is left out whole.
  std::string syllables;
  for (int i = 0; i < 26; ++i) syllables += "가";
  std::string expected = " ";
  for (int i = 0; i < 24; ++i) expected += "가";
  EXPECT_EQ(StockNameSearchText("  " + syllables), expected);
  // Exactly 50 bytes fit: the blank, 24 syllables and the closing blank.
  std::string fits;
  for (int i = 0; i < 24; ++i) fits += "가";
  EXPECT_EQ(StockNameSearchText("  " + fits), " " + fits + " ");
}

TEST(StockCodeFromCellTest, SecondToSeventhByte) {
  EXPECT_EQ(StockCodeFromCell("A005930"), "005930");
  EXPECT_EQ(StockCodeFromCell("A00593012"), "005930");
  EXPECT_EQ(StockCodeFromCell("A0059"), "0059");
  EXPECT_EQ(StockCodeFromCell("A"), "");
  EXPECT_EQ(StockCodeFromCell(""), "");
  EXPECT_EQ(StockCodeFromCell("가12345"), std::string("\xA1") + "12345");  // counted in CP949 bytes
  EXPECT_TRUE(IsEmptyStockCode(""));
  EXPECT_TRUE(IsEmptyStockCode(" 12345"));
  EXPECT_TRUE(IsEmptyStockCode("12345\t"));
  EXPECT_FALSE(IsEmptyStockCode("12 345"));
  EXPECT_FALSE(IsEmptyStockCode("005930"));
}

TEST(StockLogLinesTest, PicksTheStocksLinesOnlyInLogOrder) {
  const std::vector<std::string> log = {
      "  [10:02:11]  부분청산 : 삼성전자우  61,200원",
      "  [10:01:07]  신규진입 : 삼성전자  71,000원",
      "  [09:50:00]  신규진입 : 전자  1,000원",
      "  [09:45:00]  신규진입 : 삼성  2,000원",
      "  [09:31:02]  신규진입 : naver  128,500원",
      "  [09:30:00]  종가진입 : NAVER  190,000원",
      "  [09:05:00]  전체청산 : 삼성전자  70,400원",
  };
  struct Case {
    const char* name_cell;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // A longer name that begins with the name, one that ends with it, and
      // one that is its beginning, all stay out.
      {"  삼성전자", {log[1], log[6]}},
      {"  삼성전자우", {log[0]}},
      {"  전자", {log[2]}},
      {"  삼성", {log[3]}},
      {"  NAVER", {log[5]}},  // case-sensitive
      {"  카카오", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StockLogLines(log, StockNameSearchText(c.name_cell)), c.lines) << c.name_cell;
  }
  EXPECT_TRUE(StockLogLines({}, " 삼성전자 ").empty());
}

}  // namespace
}  // namespace pex
