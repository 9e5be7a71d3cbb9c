/*
 * Tests window search on a SimulatedDesktop. FindWindowByCaptionTag lists the windows and takes
 * the ones whose caption, read in the ANSI code page, starts with the tag. Of those it returns the
 * lowest low-16-bit index. FindWindowByCaptionTagByProbing must give the same answer on hand-built
 * and random desktops. WalkWindowPath follows the letters C, N, P and L through child and sibling
 * links, and it stays at 0 once a step finds nothing.
 */
#include "model/broker/window_search.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>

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
    // Each desktop also holds an unrelated frame, so a match must come from the caption rather
    // than from being the only window.
    EXPECT_EQ(FindWindowByCaptionTag(desktop, c.tag), c.found ? h : kNoWindowKnown)
        << c.caption << " / " << c.tag;
  }
}

// Child windows are searched too, and the lowest handle among the matches wins.
TEST(FindWindowByCaptionTagTest, LowestHandleWinsAndChildWindowsCount) {
  SimulatedDesktop desktop;
  const WindowHandle frame = desktop.AddWindow(0, "Frame", "HTS", 5000);
  desktop.AddWindow(frame, "Screen", "[0820] 주문 A", 40000);
  desktop.AddWindow(0, "Screen", "[0820] 주문 B", 65535);
  const WindowHandle low = desktop.AddWindow(frame, "Screen", "[0820] 주문 C", 700);
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[0820]"), low);
  desktop.CloseWindow(low);
  // Closing the frame also removes its child 40000, which leaves only the top-level window.
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[0820]"), 40000);
  desktop.CloseWindow(frame);
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[0820]"), 65535);  // the last probed value
}

TEST(FindWindowByCaptionTagTest, ReadsTheCaptionInTheAnsiCodePage) {
  SimulatedDesktop desktop;
  const WindowHandle h = desktop.AddWindow(0, "Screen", "[가나] 화면");
  // The desktop stores the caption as UTF-8, but it is compared in CP949. So the CP949 bytes of
  // "[가" match, and the UTF-8 bytes do not.
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[\xB0\xA1"), h);         // "[가" in CP949
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[가"), kNoWindowKnown);  // UTF-8 bytes differ
}

// The listing search against the probe, desktop by desktop: both must give
// the same answer, and the answer written down.
TEST(FindWindowByCaptionTagTest, ListingAgreesWithTheProbe) {
  // The 106-byte caption is cut on reading. A tag equal to the whole caption therefore fails,
  // while its first six bytes still match.
  const std::string long_caption = "[0820]" + std::string(100, 'x');
  struct Case {
    const char* name;
    std::function<void(SimulatedDesktop&)> build;
    std::string tag;
    WindowHandle expected;
  };
  const Case cases[] = {
      {"no windows", [](SimulatedDesktop&) {}, "[0820]", kNoWindowKnown},
      {"decoys only",
       [](SimulatedDesktop& d) {
         d.AddWindow(0, "Frame", "주식주문 [0820]", 30);
         d.AddWindow(30, "Screen", "[0821] 주문", 31);
         d.AddWindow(0, "Frame", "[082", 32);
       },
       "[0820]", kNoWindowKnown},
      {"the tag on a child",
       [](SimulatedDesktop& d) {
         d.AddWindow(0, "Frame", "HTS", 100);
         d.AddWindow(100, "MDIClient", "", 101);
         d.AddWindow(101, "Screen", "[0820] 주문", 102);
       },
       "[0820]", 102},
      {"two windows with the tag: the lower handle",
       [](SimulatedDesktop& d) {
         d.AddWindow(0, "Screen", "[0820] 주문 B", 900);
         d.AddWindow(0, "Screen", "[0820] 주문 A", 800);
       },
       "[0820]", 800},
      {"a hidden window with the tag",
       [](SimulatedDesktop& d) {
         const WindowHandle w = d.AddWindow(0, "Screen", "[0820] 주문", 77);
         // A hidden window still counts as a match.
         d.ShowWithCommand(w, 0);  // SW_HIDE
       },
       "[0820]", 77},
      {"full handles whose low 16 bits order otherwise",
       [](SimulatedDesktop& d) {
         // The answer is the low 16-bit index 0x0300, not the full handle.
         d.AddWindow(0, "Screen", "[0820] 주문 A", 0x00010500);  // index 0x0500
         d.AddWindow(0, "Screen", "[0820] 주문 B", 0x00020300);  // index 0x0300: found
         d.AddWindow(0, "Screen", "[0820] 주문 C", 0x00000400);
       },
       "[0820]", 0x0300},
      {"a caption longer than the buffer is cut before matching",
       [&](SimulatedDesktop& d) { d.AddWindow(0, "Screen", long_caption, 50); }, long_caption,
       kNoWindowKnown},
      {"the start of a long caption matches",
       [&](SimulatedDesktop& d) { d.AddWindow(0, "Screen", long_caption, 50); }, "[0820]", 50},
      {"an empty tag: the window of the lowest index",
       [](SimulatedDesktop& d) {
         d.AddWindow(0, "Frame", "A", 0x00030200);
         d.AddWindow(0, "Frame", "B", 0x0100);
       },
       "", 0x0100},
  };
  // Both search methods must give the expected answer for each desktop.
  for (const Case& c : cases) {
    SimulatedDesktop desktop;
    c.build(desktop);
    EXPECT_EQ(FindWindowByCaptionTagByProbing(desktop, c.tag), c.expected) << c.name;
    EXPECT_EQ(FindWindowByCaptionTag(desktop, c.tag), c.expected) << c.name;
  }
}

TEST(FindWindowByCaptionTagTest, ListingAgreesWithTheProbeOnGeneratedDesktops) {
  // The fixed seed builds the same 200 desktops on every run.
  std::mt19937 random(20261213);
  const std::string tags[] = {"[0820]", "(5000)", "[0821]", ""};
  const std::string captions[] = {"[0820] 주문", "(5000) 현재가", "[0821]", "HTS", "[082", ""};
  for (int round = 0; round < 200; ++round) {
    SimulatedDesktop desktop;
    std::vector<WindowHandle> made = {0};
    std::set<WindowHandle> indexes;
    const int count = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < count; ++i) {
      // About half the handles are cut to 16 bits, so both full and short handles occur.
      WindowHandle handle = std::uniform_int_distribution<WindowHandle>(1, 0x7FFFFFFF)(random);
      if (random() % 2 == 0) handle &= 0xFFFF;
      // Skips an index of 0 or one already used, so every window has a distinct nonzero index.
      if ((handle & 0xFFFF) == 0 || !indexes.insert(handle & 0xFFFF).second) continue;
      // The parent is any window made so far, or 0 for a top-level window.
      const WindowHandle parent = made[random() % made.size()];
      const std::string& caption = captions[random() % std::size(captions)];
      made.push_back(desktop.AddWindow(parent, "Window", caption, handle));
    }
    // Some windows go again, with their descendants.
    for (int i = 0; i < 3 && made.size() > 1; ++i) desktop.CloseWindow(made[1 + random() % (made.size() - 1)]);
    for (const std::string& tag : tags) {
      EXPECT_EQ(FindWindowByCaptionTag(desktop, tag), FindWindowByCaptionTagByProbing(desktop, tag))
          << "round " << round << ", tag " << tag;
    }
  }
}

// A desktop on which a window closes between the listing and the reading.
class ClosingDesktop : public SimulatedDesktop {
 public:
  // The listing is taken before the chosen window closes, so the search gets a handle whose
  // caption can no longer be read.
  std::vector<WindowHandle> ListWindows() override {
    std::vector<WindowHandle> listed = SimulatedDesktop::ListWindows();
    if (closing != 0) CloseWindow(closing);
    return listed;
  }
  WindowHandle closing = 0;
};

TEST(FindWindowByCaptionTagTest, AWindowThatClosesDuringTheSearchIsSkipped) {
  ClosingDesktop desktop;
  desktop.AddWindow(0, "Screen", "[0820] 주문 A", 200);
  desktop.closing = desktop.AddWindow(0, "Screen", "[0820] 주문 B", 100);
  // Window 100 would win but closes during the search, so 200 is returned.
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[0820]"), 200);
  desktop.closing = 200;
  // Now 200 closes, and 100 is already gone, so nothing matches.
  EXPECT_EQ(FindWindowByCaptionTag(desktop, "[0820]"), kNoWindowKnown);
}

// A window tree written out by hand:
//   a (top) : a1 (children a11 a12 a13), a2, a3
//   b (top)
class WalkWindowPathTest : public ::testing::Test {
 protected:
  // The members are initialised in order, so each parent exists before its children, and children
  // are added in sibling order.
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
  // Traces: "CCNNP" goes a11, a12, a13 and back to a12, and "CLPP" goes a1, a3, a2, a1.
  const Case cases[] = {
      {a, "", a},      {a, "C", a1},       {a, "CC", a11},    {a, "CCN", a12},  // second child of
                                                                                // the first child
      {a, "CCL", a13}, {a, "CCLP", a12},   {a, "CCNNP", a12}, {a, "CL", a3},   {a, "CLPP", a1},
      {a11, "L", a13}, {a13, "L", a13},     // the last sibling of the last is itself
      {a, "N", b},                          // top-level windows are siblings too
      {b, "P", a},     {a, "CxC-N?", a12},  // other letters take no step
      {a, "ccn", a},                        // lower case is no step either
  };
  // Each path is walked from its own start window on the same tree.
  for (const Case& c : cases) {
    EXPECT_EQ(WalkWindowPath(desktop, c.start, c.path), c.expected) << c.path;
  }
}

// Every step from 0 yields 0.
TEST_F(WalkWindowPathTest, OnceAStepYieldsZeroEveryLaterStepDoes) {
  EXPECT_EQ(WalkWindowPath(desktop, a, "CCNNN"), 0);   // past the last child
  EXPECT_EQ(WalkWindowPath(desktop, a, "CCNNNL"), 0);  // L from 0 stays 0
  EXPECT_EQ(WalkWindowPath(desktop, a, "CPN"), 0);     // before the first child
  EXPECT_EQ(WalkWindowPath(desktop, a, "CCC"), 0);     // a11 has no child
  EXPECT_EQ(WalkWindowPath(desktop, a, "CCCP"), 0);
  // A start of 0, or a handle with no window, yields 0.
  EXPECT_EQ(WalkWindowPath(desktop, 0, "C"), 0);
  EXPECT_EQ(WalkWindowPath(desktop, 9999, "L"), 0);  // no such window
}

}  // namespace
}  // namespace pex
