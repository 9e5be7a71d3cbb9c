/*
 * Checks BrokerLink against a simulated desktop that records the messages and show commands each
 * window gets. SearchScreen(entry) looks among all windows for the screen whose tag belongs to the
 * selector entry. It keeps the screen's handle and the top window's handle and returns the colour
 * for linked or unlinked. SendStockCode uses only those kept handles, never searching by itself.
 * It walks to the code box, sends a focus message and six characters, and maximises the top
 * window. It also returns the memo lines of the named stock and, when no screen is known, the
 * entry's not-found text. Kept handles last until the next search.
 */
#include "model/broker/broker_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "model/broker/broker_screens.h"
#include "model/broker/simulated_broker.h"
#include "model/broker/simulated_desktop.h"

namespace pex {
namespace {

// The log lines of three stocks, newest first, as the event log writes them.
const std::vector<std::string> kMemoLog = {
    "  [10:02:11]  부분청산 : 삼성전자우  61,200원",
    "  [10:01:07]  신규진입 : 삼성전자  71,000원",
    "  [09:58:40]  추가진입 : 삼성전자우  60,100원",
    "  [09:31:02]  신규진입 : SK하이닉스  128,500원",
    "  [09:05:00]  전체청산 : 삼성전자  70,400원",
};
// The lines expected for 삼성전자 come newest first; lines for 삼성전자우 are left out although their name
// starts with the same text.
const std::vector<std::string> kSamsungLines = {kMemoLog[1], kMemoLog[4]};

// The name cell carries two leading blanks, yet it still matches the log's "삼성전자".
constexpr const char* kSamsungName = "  삼성전자";
constexpr const char* kSamsungCode = "A005930";

// The messages a code box gets for one send: a set-focus, then one char message per byte, its
// unsigned value with parameter 1. Six characters make seven messages, the count checked in later
// tests.
std::vector<ReceivedMessage> Typed(std::string_view code) {
  std::vector<ReceivedMessage> messages = {{kWmSetFocus, 0, 0}};
  for (char c : code) messages.push_back({kWmChar, static_cast<unsigned char>(c), 1});
  return messages;
}

// Windows other than `except` that received a message or a show command.
std::vector<WindowHandle> WindowsTouchedBesides(const SimulatedDesktop& desktop,
                                                std::vector<WindowHandle> except) {
  // Collects every window outside `except` that got any message or show command, so tests can
  // prove nothing else was touched.
  std::vector<WindowHandle> touched;
  for (WindowHandle h : desktop.Windows()) {
    if (std::find(except.begin(), except.end(), h) != except.end()) continue;
    if (!desktop.Messages(h).empty() || !desktop.ShowCommands(h).empty()) touched.push_back(h);
  }
  return touched;
}

class HtsLinkTest : public ::testing::Test {
 protected:
  ManualClock clock{45000.4};
  SimulatedDesktop desktop;
  // The link takes the desktop and the clock declared above it, so those members must stay
  // declared first to exist when it is built.
  BrokerLink link{desktop, clock};
};

// Each entry of the selector, written out from the broker screens it names.
struct ScreenCase {
  int index;
  const char* tag;
  // The path expected from the screen table for this entry, compared as a whole.
  std::string path;
  const char* not_found;
};

// Lets GoogleTest print a failing case as its entry number instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << "entry " << c.index; }

// Makes `count` 'N' characters, so the long paths in the table stay short to write.
std::string N(int count) { return std::string(static_cast<std::size_t>(count), 'N'); }

const ScreenCase kScreenCases[] = {
    {1, "(5000)", "CC" + N(16) + "C" + N(20), "신한증권 HTS 5000 주문화면을 찾을수 없습니다."},
    {2, "(5020)", "CCNNNC", "신한증권 HTS 5020 주문화면을 찾을수 없습니다."},
    {3, "[0820]", "CCLCLPPPPPPPCC", "교보증권 HTS 0820 주문화면을 찾을수 없습니다."},
    {4, "[0852]", "CCLCLCCCLPCLPPCLCC", "교보증권 HTS 0852 주문화면을 찾을수 없습니다."},
    {5, "[0611]", "CCNC" + N(6) + "C" + N(28) + "CC",
     "미래에셋대우 HTS 0611 주문화면을 찾을수 없습니다."},
    {6, "[0605]", "CCNCNNCCNNCNNNNNCC", "미래에셋대우 HTS 0605 주문화면을 찾을수 없습니다."},
    {7, "[4989]", "CCNCNCCCCNCNNNCC" + N(9) + "C", "키움증권 HTS 4989 주문화면을 찾을수 없습니다."},
    {8, "[8080]", "CCCLCLPPC", "키움증권 HTS 8080 주문화면을 찾을수 없습니다."},
    {9, "[1001]", "CCN", "이베스트증권 HTS 1001 미니호가1 화면을 찾을수 없습니다."},
    {10, "[1101]", "CCNNN", "이베스트증권 HTS 1101 현재가 화면을 찾을수 없습니다."},
};

class HtsScreenEntryTest : public HtsLinkTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(HtsScreenEntryTest, FindsTheScreenAmongAllBrokersAndTypesTheCodeIntoItsCodeBox) {
  const ScreenCase& c = GetParam();
  EXPECT_EQ(HtsScreenAt(c.index)->tag, c.tag);
  EXPECT_EQ(HtsScreenAt(c.index)->path, c.path);
  // Every broker program runs, so the tag alone must pick the right one.
  std::vector<SimulatedBrokerScreen> brokers(kHtsScreenCount);
  for (int i = 1; i < kHtsScreenCount; ++i) brokers[i] = AddSimulatedBrokerScreen(desktop, i);
  const SimulatedBrokerScreen& chosen = brokers[c.index];

  // Every broker's screen exists, so this only links if the tag picks out the one screen of this
  // entry.
  EXPECT_EQ(link.SearchScreen(c.index), kOrdWinLinkedColor);
  EXPECT_EQ(link.screen_window(), chosen.screen);
  EXPECT_EQ(link.top_window(), chosen.top);

  const SendStockCodeResult result =
      link.SendStockCode(c.index, kSamsungName, kSamsungCode, kMemoLog);
  EXPECT_TRUE(result.acted);
  EXPECT_EQ(result.error_text, "");
  EXPECT_EQ(result.detail_lines, kSamsungLines);
  // The leading letter of the code cell is dropped and six characters are typed.
  EXPECT_EQ(desktop.Messages(chosen.code_box), Typed("005930"));
  EXPECT_EQ(desktop.Text(chosen.code_box), "005930");
  // The top window gets a single maximise command and nothing else.
  EXPECT_EQ(desktop.ShowCommands(chosen.top), std::vector<int>{kSwShowMaximized});
  EXPECT_EQ(WindowsTouchedBesides(desktop, {chosen.code_box, chosen.top}),
            std::vector<WindowHandle>{});
  EXPECT_TRUE(desktop.UndeliveredMessages().empty());
}

TEST_P(HtsScreenEntryTest, MissingScreenStaysGreyAndTheDoubleClickShowsItsMessage) {
  const ScreenCase& c = GetParam();
  // The other brokers run; this one's screen does not.
  for (int i = 1; i < kHtsScreenCount; ++i) {
    if (i != c.index) AddSimulatedBrokerScreen(desktop, i);
  }
  // No matching screen leaves both handles unknown and returns the grey colour.
  EXPECT_EQ(link.SearchScreen(c.index), kOrdWinUnlinkedColor);
  EXPECT_EQ(link.screen_window(), kNoWindowKnown);
  EXPECT_EQ(link.top_window(), kNoWindowKnown);

  const SendStockCodeResult result =
      link.SendStockCode(c.index, kSamsungName, kSamsungCode, kMemoLog);
  // The double click still acts: it reports the entry's not-found text and the stock's lines,
  // while sending nothing.
  EXPECT_TRUE(result.acted);
  EXPECT_EQ(result.error_text, c.not_found);
  EXPECT_EQ(result.detail_lines, kSamsungLines);
  EXPECT_EQ(WindowsTouchedBesides(desktop, {}), std::vector<WindowHandle>{});
  EXPECT_TRUE(desktop.UndeliveredMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(AllScreens, HtsScreenEntryTest, ::testing::ValuesIn(kScreenCases),
                         [](const auto& info) {
                           return "Entry" + std::to_string(info.param.index);
                         });

TEST(HtsScreensTest, SelectorEntriesAndSavedIndex) {
  const std::vector<std::string> items = ScreenChooserItems();
  // Eleven items: item 0 switches the link off, and items 1 to 10 match the screen entries; some
  // carry three trailing blanks.
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items[0], "사용안함");
  EXPECT_EQ(items[1], "신한증권:5000   ");
  EXPECT_EQ(items[7], "키움증권:4989   ");
  EXPECT_EQ(items[8], "키움증권:8080");
  EXPECT_EQ(items[10], "이베스트:1101");
  // The screen number of each entry is the one in its tag and its message.
  for (int i = 1; i < kHtsScreenCount; ++i) {
    // The four characters after the colon give the entry's screen number.
    const std::string number = items[i].substr(items[i].find(':') + 1, 4);
    EXPECT_EQ(HtsScreenAt(i)->tag.substr(1, 4), number) << i;
    EXPECT_NE(HtsScreenAt(i)->not_found_message.find(" " + number + " "), std::string::npos);
  }
  // Only entries 1 to 10 have a screen; 0, 11 and -1 give null.
  EXPECT_EQ(HtsScreenAt(0), nullptr);
  EXPECT_EQ(HtsScreenAt(11), nullptr);
  EXPECT_EQ(HtsScreenAt(-1), nullptr);

  // A saved setting from 0 to 10 is used as is; anything else becomes -1.
  EXPECT_EQ(ScreenEntryFromSetting(0), 0);
  EXPECT_EQ(ScreenEntryFromSetting(10), 10);
  EXPECT_EQ(ScreenEntryFromSetting(11), -1);
  EXPECT_EQ(ScreenEntryFromSetting(-1), -1);
  EXPECT_EQ(kOrdWinUnlinkedColor, Color::Rgb(182, 182, 182));
  EXPECT_EQ(kOrdWinLinkedColor, Color::Rgb(200, 255, 200));
}

// Both screens carry the same tag; the handle 300 is lower than 900, so the second screen added is
// linked.
TEST_F(HtsLinkTest, TwoScreensWithTheSameTagLinkTheLowerHandle) {
  const SimulatedBrokerScreen first = AddSimulatedBrokerScreen(desktop, 3, 900);
  const SimulatedBrokerScreen second = AddSimulatedBrokerScreen(desktop, 3, 300);
  EXPECT_EQ(link.SearchScreen(3), kOrdWinLinkedColor);
  EXPECT_EQ(link.screen_window(), 300);
  EXPECT_EQ(link.top_window(), second.top);
  link.SendStockCode(3, kSamsungName, kSamsungCode, kMemoLog);
  EXPECT_EQ(desktop.Text(second.code_box), "005930");
  EXPECT_TRUE(desktop.Messages(first.code_box).empty());
  EXPECT_TRUE(desktop.ShowCommands(first.top).empty());
}

TEST_F(HtsLinkTest, ScreenClosedAfterTheSearchKeepsItsHandlesUntilTheNextSearch) {
  const SimulatedBrokerScreen broker = AddSimulatedBrokerScreen(desktop, 3);
  const SimulatedBrokerScreen other = AddSimulatedBrokerScreen(desktop, 9);
  ASSERT_EQ(link.SearchScreen(3), kOrdWinLinkedColor);
  desktop.CloseWindow(broker.top);

  // The double click uses the cached handles: the walk from the closed screen
  // yields 0, so the messages reach no window and nothing is reported.
  SendStockCodeResult result = link.SendStockCode(3, kSamsungName, kSamsungCode, kMemoLog);
  EXPECT_EQ(result.error_text, "");
  EXPECT_EQ(result.detail_lines, kSamsungLines);
  EXPECT_EQ(link.screen_window(), broker.screen);
  // The seven messages of one send all went to window 0, since the walk from the closed screen
  // found no code box.
  ASSERT_EQ(desktop.UndeliveredMessages().size(), 7u);
  for (const UndeliveredMessage& m : desktop.UndeliveredMessages()) EXPECT_EQ(m.window, 0);
  EXPECT_EQ(WindowsTouchedBesides(desktop, {}), std::vector<WindowHandle>{});

  // The next search (the next theme-list record, or picking the entry again)
  // finds nothing.
  EXPECT_EQ(link.SearchScreen(3), kOrdWinUnlinkedColor);
  result = link.SendStockCode(3, kSamsungName, kSamsungCode, kMemoLog);
  EXPECT_EQ(result.error_text, "교보증권 HTS 0820 주문화면을 찾을수 없습니다.");
  EXPECT_TRUE(desktop.Messages(other.code_box).empty());
}

TEST_F(HtsLinkTest, ScreenOpenedAfterTheSearchIsLinkedOnlyByTheNextSearch) {
  // The search runs before the screen exists, so the send that follows still finds nothing.
  EXPECT_EQ(link.SearchScreen(8), kOrdWinUnlinkedColor);
  const SimulatedBrokerScreen broker = AddSimulatedBrokerScreen(desktop, 8);
  // The double click never searches by itself.
  EXPECT_EQ(link.SendStockCode(8, kSamsungName, kSamsungCode, kMemoLog).error_text,
            "키움증권 HTS 8080 주문화면을 찾을수 없습니다.");
  EXPECT_TRUE(desktop.Messages(broker.code_box).empty());

  EXPECT_EQ(link.SearchScreen(8), kOrdWinLinkedColor);
  EXPECT_EQ(link.SendStockCode(8, kSamsungName, kSamsungCode, kMemoLog).error_text, "");
  EXPECT_EQ(desktop.Text(broker.code_box), "005930");
}

TEST_F(HtsLinkTest, OffKeepsTheHandlesButSendsNothing) {
  const SimulatedBrokerScreen broker = AddSimulatedBrokerScreen(desktop, 10);
  ASSERT_EQ(link.SearchScreen(10), kOrdWinLinkedColor);
  // Entry 0 and -1 both mean off: the colour is grey but the kept handles stay, and nothing is
  // sent.
  for (int off : {0, -1}) {
    EXPECT_EQ(link.SearchScreen(off), kOrdWinUnlinkedColor);
    EXPECT_EQ(link.screen_window(), broker.screen);
    EXPECT_EQ(link.top_window(), broker.top);
    const SendStockCodeResult result =
        link.SendStockCode(off, kSamsungName, kSamsungCode, kMemoLog);
    EXPECT_TRUE(result.acted);
    EXPECT_EQ(result.error_text, "");
    EXPECT_EQ(result.detail_lines, kSamsungLines);
  }
  EXPECT_EQ(WindowsTouchedBesides(desktop, {}), std::vector<WindowHandle>{});
  EXPECT_TRUE(desktop.UndeliveredMessages().empty());
}

TEST_F(HtsLinkTest, SearchTurnsTheOldHandlesOverWhenAnotherEntryIsPicked) {
  const SimulatedBrokerScreen kyobo = AddSimulatedBrokerScreen(desktop, 3);
  ASSERT_EQ(link.SearchScreen(3), kOrdWinLinkedColor);
  // Searching for another entry that is not found drops the handles of the earlier link, so the
  // Kyobo screen gets nothing.
  EXPECT_EQ(link.SearchScreen(4), kOrdWinUnlinkedColor);
  EXPECT_EQ(link.screen_window(), kNoWindowKnown);
  EXPECT_EQ(link.top_window(), kNoWindowKnown);
  link.SendStockCode(4, kSamsungName, kSamsungCode, kMemoLog);
  EXPECT_TRUE(desktop.Messages(kyobo.code_box).empty());
}

TEST_F(HtsLinkTest, PathLeadingNowhereSendsToZeroAndStillShowsTheProgram) {
  // A Shinhan 5020 screen whose tree is not the expected one: a single child.
  const WindowHandle top = desktop.AddWindow(0, "Frame", "신한 HTS");
  const WindowHandle screen = desktop.AddWindow(top, "Screen", "(5020) 주문");
  const WindowHandle lone = desktop.AddWindow(screen, "Edit", "");
  ASSERT_EQ(link.SearchScreen(2), kOrdWinLinkedColor);
  const SendStockCodeResult result = link.SendStockCode(2, kSamsungName, kSamsungCode, kMemoLog);
  EXPECT_EQ(result.error_text, "");
  EXPECT_TRUE(desktop.Messages(lone).empty());
  EXPECT_EQ(desktop.UndeliveredMessages().size(), 7u);
  EXPECT_EQ(desktop.ShowCommands(top), std::vector<int>{kSwShowMaximized});
}

// Advances the clock on every parent query, as a slow or busy desktop would.
class SlowParentDesktop : public SimulatedDesktop {
 public:
  SlowParentDesktop(ManualClock& clock, double seconds_per_query)
      : clock_(clock), seconds_(seconds_per_query) {}
  // Each parent query moves the shared clock on, so the climb to the top window can be timed.
  WindowHandle ParentOf(WindowHandle window) override {
    clock_.AdvanceSeconds(seconds_);
    return SimulatedDesktop::ParentOf(window);
  }

 private:
  ManualClock& clock_;
  double seconds_;
};

TEST(HtsLinkTopWindowTest, ClimbToTheTopWindowGivesUpAfterThreeSeconds) {
  // The screen sits two levels below its top window: three parent queries.
  struct Case {
    double seconds_per_query;
    bool top_found;
  };
  // Three queries at 0.9 s take 2.7 s, under three seconds, so the top is found. At 2.0 s a query,
  // three seconds pass before the climb ends, so it gives up.
  for (const Case c : {Case{0.9, true}, Case{2.0, false}}) {
    ManualClock clock(45000.4);
    SlowParentDesktop desktop(clock, c.seconds_per_query);
    BrokerLink link(desktop, clock);
    const SimulatedBrokerScreen broker = AddSimulatedBrokerScreen(desktop, 9);
    EXPECT_EQ(link.SearchScreen(9), c.top_found ? kOrdWinLinkedColor : kOrdWinUnlinkedColor);
    EXPECT_EQ(link.screen_window(), broker.screen);
    // The screen is kept even when the top window is not found, so only the maximise is lost.
    EXPECT_EQ(link.top_window(), c.top_found ? broker.top : kNoWindowKnown);
    // The screen is known, so the code is typed either way; without a top
    // window the program is not shown.
    const SendStockCodeResult result =
        link.SendStockCode(9, kSamsungName, kSamsungCode, kMemoLog);
    EXPECT_EQ(result.error_text, "");
    EXPECT_EQ(desktop.Text(broker.code_box), "005930");
    EXPECT_EQ(desktop.ShowCommands(broker.top).size(), c.top_found ? 1u : 0u);
  }
}

TEST_F(HtsLinkTest, StockCodeCellsFromShortToLong) {
  struct Case {
    const char* code_cell;
    bool acted;
    const char* typed;  // what the code box holds afterwards
  };
  // After the first character is dropped, the rest is trimmed at both ends; at least six
  // characters must remain, and only the first six are sent.
  const Case cases[] = {
      {"A005930", true, "005930"},
      {"A0059301", true, "005930"},  // only six characters are taken
      {"Q00593X", true, "00593X"},   // no digit check: sent as it stands
      {"A12 456", true, "12 456"},   // a blank inside counts
      {"A00593", false, ""},         // five characters
      {"A 05930", false, ""},        // a blank at either end is trimmed away
      {"A00593 ", false, ""},
      {"A", false, ""},
      {"", false, ""},
  };
  const SimulatedBrokerScreen broker = AddSimulatedBrokerScreen(desktop, 6);
  ASSERT_EQ(link.SearchScreen(6), kOrdWinLinkedColor);
  for (const Case& c : cases) {
    // The box is cleared each round so the text check sees only this round's characters.
    desktop.SetText(broker.code_box, "");
    const std::size_t before = desktop.Messages(broker.code_box).size();
    const SendStockCodeResult result =
        link.SendStockCode(6, kSamsungName, c.code_cell, kMemoLog);
    EXPECT_EQ(result.acted, c.acted) << c.code_cell;
    EXPECT_EQ(desktop.Text(broker.code_box), c.typed) << c.code_cell;
    // Seven new messages, focus plus six characters, when the code acted, and none otherwise.
    EXPECT_EQ(desktop.Messages(broker.code_box).size() - before, c.acted ? 7u : 0u);
    if (!c.acted) {
      EXPECT_TRUE(result.detail_lines.empty());  // MemoDetail keeps its content
    }
  }
}

TEST_F(HtsLinkTest, EmptyRowLeavesTheStatusAndDetailAloneEvenWithTheScreenMissing) {
  // An empty row does nothing, not even report the missing screen, and returns no lines.
  const SendStockCodeResult result = link.SendStockCode(8, "", "", kMemoLog);
  EXPECT_FALSE(result.acted);
  EXPECT_EQ(result.error_text, "");
  EXPECT_TRUE(result.detail_lines.empty());
}

TEST_F(HtsLinkTest, SendCodeToHtsSendsWholeCodesOnly) {
  const SimulatedBrokerScreen broker = AddSimulatedBrokerScreen(desktop, 1);
  ASSERT_EQ(link.SearchScreen(1), kOrdWinLinkedColor);
  // Fewer than six bytes: nothing is typed (nothing past the code is read).
  EXPECT_EQ(link.SendCodeToScreen(1, "12345", link.screen_window(), link.top_window()), std::nullopt);
  EXPECT_TRUE(desktop.Messages(broker.code_box).empty());
  EXPECT_TRUE(desktop.ShowCommands(broker.top).empty());
  // More than six: the first six.
  EXPECT_EQ(link.SendCodeToScreen(1, "1234567", link.screen_window(), link.top_window()), std::nullopt);
  EXPECT_EQ(desktop.Messages(broker.code_box), Typed("123456"));
  // Bytes above 127 go as their unsigned values.
  desktop.SetText(broker.code_box, "");
  // The first two bytes are above 127 and are sent as their unsigned values.
  link.SendCodeToScreen(1,
                     "\xB0\xA1"
                     "1234",
                     link.screen_window(), link.top_window());
  EXPECT_EQ(desktop.Messages(broker.code_box).back(), (ReceivedMessage{kWmChar, '4', 1}));
  // The first send made messages 0 to 6, so this send's focus is message 7 and its first byte is
  // message 8, value 0xB0.
  EXPECT_EQ(desktop.Messages(broker.code_box)[8], (ReceivedMessage{kWmChar, 0xB0, 1}));
  // Off or out of range: nothing, not even the message.
  EXPECT_EQ(link.SendCodeToScreen(0, "005930", -1, -1), std::nullopt);
  EXPECT_EQ(link.SendCodeToScreen(11, "005930", -1, -1), std::nullopt);
  // A screen handle of -1 gives the entry's not-found text and sends nothing.
  EXPECT_EQ(link.SendCodeToScreen(1, "005930", -1, link.top_window()),
            "신한증권 HTS 5000 주문화면을 찾을수 없습니다.");
  // Fourteen messages are the two successful sends of seven each; the calls that failed added
  // none.
  EXPECT_EQ(desktop.Messages(broker.code_box).size(), 14u);
}

}  // namespace
}  // namespace pex
