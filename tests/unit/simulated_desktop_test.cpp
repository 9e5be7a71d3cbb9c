/*
 * Exercises SimulatedDesktop, an in-memory tree of windows addressed by integer handles. Windows
 * are added under a parent (0 for none) and read back by class name and caption in CP949, cut to
 * the caller's buffer size. They are stepped through by child and sibling moves and closed
 * together with their whole subtree. Messages sent to a window are recorded on that window, and
 * those sent to no window are kept as undelivered. The last two tests build broker screens and
 * arbitrary paths with AddSimulatedBrokerScreen and BuildWindowPath, and check with WalkWindowPath
 * that each path ends exactly on its target.
 */
#include "model/broker/simulated_desktop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "model/broker/broker_screens.h"
#include "model/broker/simulated_broker.h"
#include "model/broker/window_search.h"

namespace pex {
namespace {

TEST(SimulatedDesktopTest, HandlesAreSmallAndAClosedHandleIsNotGivenOutAtOnce) {
  SimulatedDesktop desktop;
  const WindowHandle first = desktop.AddWindow(0, "T", "");
  const WindowHandle second = desktop.AddWindow(first, "C", "");
  EXPECT_EQ(first, SimulatedDesktop::kFirstAutomaticHandle);
  EXPECT_GT(second, first);
  desktop.CloseWindow(second);
  // The handle freed by closing is skipped, so the next automatic one is still larger.
  EXPECT_GT(desktop.AddWindow(0, "T", ""), second);
  // A chosen handle is kept as given; handles in use or out of range are refused.
  EXPECT_EQ(desktop.AddWindow(0, "T", "", 12), 12);
  EXPECT_THROW(desktop.AddWindow(0, "T", "", 12), std::invalid_argument);
  EXPECT_THROW(desktop.AddWindow(0, "T", "", 0x10000), std::invalid_argument);
  EXPECT_THROW(desktop.AddWindow(0, "T", "", -1), std::invalid_argument);
  EXPECT_THROW(desktop.AddWindow(4444, "T", ""), std::invalid_argument);
  EXPECT_THROW(desktop.AddWindow(0, "", ""), std::invalid_argument);
}

TEST(SimulatedDesktopTest, ClosingAWindowClosesItsDescendantsAndUnlinksIt) {
  SimulatedDesktop desktop;
  const WindowHandle top = desktop.AddWindow(0, "T", "top");
  const WindowHandle left = desktop.AddWindow(top, "P", "left");
  const WindowHandle middle = desktop.AddWindow(top, "P", "middle");
  const WindowHandle right = desktop.AddWindow(top, "P", "right");
  const WindowHandle inner = desktop.AddWindow(middle, "E", "inner");
  // Closing middle also removes inner, and left and right become direct neighbours.
  desktop.CloseWindow(middle);
  EXPECT_FALSE(desktop.Exists(middle));
  EXPECT_FALSE(desktop.Exists(inner));
  EXPECT_EQ(desktop.StepWindow(left, WindowStep::kNextSibling), right);
  EXPECT_EQ(desktop.StepWindow(right, WindowStep::kPreviousSibling), left);
  // Queries on a closed handle answer 0 rather than throwing.
  EXPECT_EQ(desktop.ParentOf(inner), 0);
  std::string name;
  EXPECT_EQ(desktop.ReadClassName(inner, name, 80), 0);
  desktop.CloseWindow(top);
  EXPECT_TRUE(desktop.Windows().empty());
}

TEST(SimulatedDesktopTest, WindowInFrontBecomesTheFirstChild) {
  SimulatedDesktop desktop;
  const WindowHandle top = desktop.AddWindow(0, "T", "");
  const WindowHandle later = desktop.AddWindow(top, "P", "");
  // AddWindowInFront places the new window before its existing siblings, which makes the earlier
  // window the last one.
  const WindowHandle front = desktop.AddWindowInFront(top, "P", "");
  EXPECT_EQ(desktop.StepWindow(top, WindowStep::kFirstChild), front);
  EXPECT_EQ(desktop.StepWindow(front, WindowStep::kLastSibling), later);
  EXPECT_EQ(desktop.ParentOf(front), top);
}

TEST(SimulatedDesktopTest, TextsAreReportedInCp949AndCutToTheBuffer) {
  SimulatedDesktop desktop;
  const std::string long_caption = "[1101] " + std::string(100, 'x');
  const WindowHandle h = desktop.AddWindow(0, "가Frame", long_caption);
  std::string text;
  // An 80-byte buffer gives back at most 79 bytes of the 107-byte caption.
  EXPECT_EQ(desktop.ReadCaption(h, text, 80), 79);
  EXPECT_EQ(text, long_caption.substr(0, 79));
  // 가 takes two bytes in CP949, so the six-character name is seven bytes.
  EXPECT_EQ(desktop.ReadClassName(h, text, 80), 7);
  EXPECT_EQ(text,
            "\xB0\xA1"
            "Frame");
  // A 3-byte buffer gets 2 bytes: the first character, whole.
  EXPECT_EQ(desktop.ReadClassName(h, text, 3), 2);
  // Handle 0 gives 0 and leaves the output empty.
  EXPECT_EQ(desktop.ReadCaption(0, text, 80), 0);
  EXPECT_EQ(text, "");
}

TEST(SimulatedDesktopTest, ControlsRecordMessagesAndTypedTextReplacesOnFocus) {
  SimulatedDesktop desktop;
  const WindowHandle top = desktop.AddWindow(0, "T", "");
  const WindowHandle edit = desktop.AddWindow(top, "Edit", "000660");
  desktop.SendToWindow(edit, kWmChar, '1', 1);  // no focus yet: appended
  EXPECT_EQ(desktop.Text(edit), "0006601");
  // After focus, the first typed character replaces the whole text and later ones append, so "0"
  // then "5" give "05".
  desktop.SendToWindow(edit, kWmSetFocus, 0, 0);
  desktop.SendToWindow(edit, kWmChar, '0', 1);
  desktop.SendToWindow(edit, kWmChar, '5', 1);
  EXPECT_EQ(desktop.Text(edit), "05");
  EXPECT_EQ(desktop.FocusedWindow(), edit);
  // Messages are recorded in arrival order, focus included, and only on the window they were sent
  // to.
  const std::vector<ReceivedMessage> expected = {
      {kWmChar, '1', 1}, {kWmSetFocus, 0, 0}, {kWmChar, '0', 1}, {kWmChar, '5', 1}};
  EXPECT_EQ(desktop.Messages(edit), expected);
  EXPECT_TRUE(desktop.Messages(top).empty());

  EXPECT_TRUE(desktop.ShowWithCommand(top, kSwShowMaximized));
  EXPECT_EQ(desktop.ShowCommands(top), std::vector<int>{kSwShowMaximized});
  EXPECT_FALSE(desktop.ShowWithCommand(-1, kSwShowMaximized));

  // Handle 0 names no window, so the message is kept with that handle as undelivered.
  desktop.SendToWindow(0, kWmSetFocus, 0, 0);
  const std::vector<UndeliveredMessage> lost = {{0, {kWmSetFocus, 0, 0}}};
  EXPECT_EQ(desktop.UndeliveredMessages(), lost);
}

TEST(SimulatedBrokerTest, EveryScreenPathLeadsToTheCodeBoxAndNoShorterWalkDoes) {
  // Index 0 is skipped, and every other screen is built on a fresh desktop.
  for (int index = 1; index < kHtsScreenCount; ++index) {
    SimulatedDesktop desktop;
    const SimulatedBrokerScreen broker = AddSimulatedBrokerScreen(desktop, index);
    const std::string_view path = HtsScreenAt(index)->path;
    EXPECT_EQ(WalkWindowPath(desktop, broker.screen, path), broker.code_box) << index;
    // One letter missing, or one more N, ends elsewhere.
    EXPECT_NE(WalkWindowPath(desktop, broker.screen, path.substr(0, path.size() - 1)),
              broker.code_box);
    EXPECT_NE(WalkWindowPath(desktop, broker.screen, std::string(path) + "N"), broker.code_box);
    // The screen sits two levels below the top window.
    EXPECT_EQ(desktop.ParentOf(desktop.ParentOf(broker.screen)), broker.top);
    EXPECT_EQ(desktop.ParentOf(broker.top), 0);
  }
}

TEST(SimulatedBrokerTest, BuildsMixedMovesAndRefusesPathsThatReachNothing) {
  SimulatedDesktop desktop;
  const WindowHandle start = desktop.AddWindow(0, "T", "");
  const WindowHandle end = BuildWindowPath(desktop, start, "CNNLPCNNP");
  EXPECT_EQ(WalkWindowPath(desktop, start, "CNNLPCNNP"), end);
  // Each bad path starts from a new top window with no children, so one failure cannot affect the
  // next.
  for (const char* bad : {"NC", "CP", "CLN", "", "xyz"}) {
    const WindowHandle fresh = desktop.AddWindow(0, "T", "");
    EXPECT_THROW(BuildWindowPath(desktop, fresh, bad), std::invalid_argument) << bad;
  }
  // start already has children from the first build, so even "C" is refused there.
  EXPECT_THROW(BuildWindowPath(desktop, start, "C"), std::invalid_argument);  // has children
}

}  // namespace
}  // namespace pex
