#include "model/broker/window_search.h"

#include <gtest/gtest.h>

#include "model/broker/simulated_desktop.h"

namespace pex {
namespace {

TEST(FindWindowByCaptionTagTest, MatchesOnlyAtTheStartOfTheCaption) {
  struct Case {
    const char* caption;
    const char* tag;
    bool found;
  };
  const Case cases[] = {
      {"[0820] 주식주문", "[0820]", true},
      {"(5000)", "(5000)", true},            // the tag alone is a whole caption
      {"(500", "(5000)", false},             // shorter than the tag
      {"주식주문 [0820]", "[0820]", false},  // the tag later in the caption
      {" [0820] 주식주문", "[0820]", false},
      {"[5000] 주식주문", "(5000)", false},  // brackets differ
      {"[abcd] x", "[ABCD]", false},         // case-sensitive
      {"", "[0820]", false},
  };
  for (const Case& c : cases) {
    SimulatedDesktop desktop;
    desktop.AddWindow(0, "Frame", "다른 프로그램");
    const WindowHandle h = desktop.AddWindow(0, "Screen", c.caption);
    EXPECT_EQ(FindWindowByCaptionTag(desktop, c.tag), c.found ? h : kNoWindowKnown)
        << c.caption << " / " << c.tag;
  }
}

TEST(FindWindowByCaptionTagTest, LowestHandleWinsAndChildWindowsCount) {
  SimulatedDesktop desktop;
  const WindowHandle frame = desktop.AddWindow(0, "Frame", "HTS", 5000);
  desktop.AddWindow(frame, "Screen", "[0820] 주문 A", 40000);
  desktop.AddWindow(0, "Screen", "[0820] 주문 B", 65535);
  const WindowHandle low = desktop.AddWindow(frame, "Screen", "[0820] 주문 C", 700);
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[0820]"), low);
  desktop.CloseWindow(low);
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[0820]"), 40000);
  desktop.CloseWindow(frame);
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[0820]"), 65535);  // the last probed value
}

TEST(FindWindowByCaptionTagTest, ReadsTheCaptionInTheAnsiCodePage) {
  SimulatedDesktop desktop;
  const WindowHandle h = desktop.AddWindow(0, "Screen", "[가나] 화면");
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[\xB0\xA1"), h);         // "[가" in CP949
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[가"), kNoWindowKnown);  // UTF-8 bytes differ
}

// A window tree written out by hand:
//   a (top) : a1 (children a11 a12 a13), a2, a3
//   b (top)
class WalkWindowPathTest : public ::testing::Test {
 protected:
  SimulatedDesktop desktop;
  WindowHandle a = desktop.AddWindow(0, "T", "a");
  WindowHandle b = desktop.AddWindow(0, "T", "b");
  WindowHandle a1 = desktop.AddWindow(a, "P", "a1");
  WindowHandle a2 = desktop.AddWindow(a, "P", "a2");
  WindowHandle a3 = desktop.AddWindow(a, "P", "a3");
  WindowHandle a11 = desktop.AddWindow(a1, "E", "a11");
  WindowHandle a12 = desktop.AddWindow(a1, "E", "a12");
  WindowHandle a13 = desktop.AddWindow(a1, "E", "a13");
};

TEST_F(WalkWindowPathTest, EachLetterTakesItsStep) {
  struct Case {
    WindowHandle start;
    const char* path;
    WindowHandle expected;
  };
  const Case cases[] = {
      {a, "", a},      {a, "C", a1},       {a, "CC", a11},    {a, "CCN", a12},  // second child of
                                                                                // the first child
      {a, "CCL", a13}, {a, "CCLP", a12},   {a, "CCNNP", a12}, {a, "CL", a3},   {a, "CLPP", a1},
      {a11, "L", a13}, {a13, "L", a13},     // the last sibling of the last is itself
      {a, "N", b},                          // top-level windows are siblings too
      {b, "P", a},     {a, "CxC-N?", a12},  // other letters take no step
      {a, "ccn", a},                        // lower case is no step either
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WalkWindowPath(desktop, c.start, c.path), c.expected) << c.path;
  }
}

TEST_F(WalkWindowPathTest, OnceAStepYieldsZeroEveryLaterStepDoes) {
  EXPECT_EQ(WalkWindowPath(desktop, a, "CCNNN"), 0);   // past the last child
  EXPECT_EQ(WalkWindowPath(desktop, a, "CCNNNL"), 0);  // L from 0 stays 0
  EXPECT_EQ(WalkWindowPath(desktop, a, "CPN"), 0);     // before the first child
  EXPECT_EQ(WalkWindowPath(desktop, a, "CCC"), 0);     // a11 has no child
  EXPECT_EQ(WalkWindowPath(desktop, a, "CCCP"), 0);
  EXPECT_EQ(WalkWindowPath(desktop, 0, "C"), 0);
  EXPECT_EQ(WalkWindowPath(desktop, 9999, "L"), 0);  // no such window
}

}  // namespace
}  // namespace pex
