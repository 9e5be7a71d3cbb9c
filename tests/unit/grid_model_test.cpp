/*
 * Tests the grid model behind the window's lists: colours held as Windows BGR values,
 * point-to-pixel font sizes, font-name mapping, and above all the order in which a cell's font,
 * brush, alignment and wrap are looked up. A parameterised fixture puts value A on the source that
 * must win and value B on every other, so one table checks all four properties at once. Later
 * tests cover the current row and the selection look, resizing, indexes outside the grid, and
 * which changes the listener hears of and the area each names.
 */
#include "model/grid/grid_model.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/grid/cell_properties.h"
#include "core/color.h"
#include "model/grid/font_names.h"

namespace pex {
namespace {

// --- Colour and fonts ----------------------------------------------------------

TEST(ColorTest, WindowsValueAndRgbAreTheSameColour) {
  // In BGR the low byte is red: 0x966464 splits into red 0x64 = 100, green 0x64 = 100 and blue
  // 0x96 = 150, while Rgb24 puts red in the high byte, giving 0x646496.
  constexpr Color header = Color::FromBgr(0x966464);
  EXPECT_EQ(header.red(), 100);
  EXPECT_EQ(header.green(), 100);
  EXPECT_EQ(header.blue(), 150);
  EXPECT_EQ(header, Color::Rgb(100, 100, 150));
  EXPECT_EQ(header.Rgb24(), 0x646496u);
  EXPECT_EQ(Color::Rgb(238, 0, 0).bgr(), 0x0000EEu);
  EXPECT_EQ(Color::Rgb(0, 0, 255).bgr(), 0xFF0000u);
  // 0x96 × 65536 + 0x64 × 256 + 0x64 = 9830400 + 25600 + 100 = 9856100.
  EXPECT_EQ(Color::FromBgr(9856100), header);  // the decimal form of $966464
}

TEST(ColorTest, OutOfRangeInputIsClampedOrMasked) {
  // Components are clamped to 0..255, so 300 becomes 255 and -5 becomes 0.
  EXPECT_EQ(Color::Rgb(300, -5, 255), Color::Rgb(255, 0, 255));
  // FromBgr keeps only the low 24 bits.
  EXPECT_EQ(Color::FromBgr(0xFF123456).bgr(), 0x123456u);
  EXPECT_EQ(Color(), kBlack);
}

TEST(CellFontTest, PointsBecomePixelsAsOnA96DpiScreen) {
  struct Case {
    int points;
    int pixels;
  };
  // The pixels match points × 96 / 72 rounded to the nearest, for instance 11 × 4/3 = 14.67 giving
  // 15, with a floor of one pixel for zero and negative sizes.
  for (const Case& c : std::vector<Case>{{9, 12}, {10, 13}, {11, 15}, {12, 16}, {1, 1}, {0, 1}, {-4, 1}}) {
    EXPECT_EQ(FontPixelHeight(c.points), c.pixels) << c.points << " pt";
  }
}

TEST(FontNamesTest, KoreanWindowsFontsMapToNanumFonts) {
  EXPECT_EQ(DisplayFontFamily("굴림"), "NanumGothic");
  EXPECT_EQ(DisplayFontFamily("굴림체"), "NanumGothicCoding");
  // Latin spellings of the names match whatever their case.
  EXPECT_EQ(DisplayFontFamily("gulim"), "NanumGothic");
  EXPECT_EQ(DisplayFontFamily("GULIMCHE"), "NanumGothicCoding");
  // A trailing space already stops the match, and names without a mapping, the empty one included,
  // come back unchanged.
  EXPECT_EQ(DisplayFontFamily("굴림 "), "굴림 ");  // only exact names
  EXPECT_EQ(DisplayFontFamily("DejaVu Sans"), "DejaVu Sans");
  EXPECT_EQ(DisplayFontFamily(""), "");
}

// --- Lookup order ------------------------------------------------------------------

// Where a property can come from, in the order of the lookup.
enum class Level { kCell, kColumn, kRow, kFixedColumn, kFixedRow, kDefault };

// Gives the label used in the SCOPED_TRACE message; the "?" after the switch covers a value
// outside the enum.
const char* Name(Level level) {
  switch (level) {
    case Level::kCell: return "cell";
    case Level::kColumn: return "column";
    case Level::kRow: return "row";
    case Level::kFixedColumn: return "fixed column";
    case Level::kFixedRow: return "fixed row";
    case Level::kDefault: return "default";
  }
  return "?";
}

struct LookupCase {
  const char* what;
  int col;
  int row;
  // kDefault is never listed here, since grid defaults are set through their own setters in the
  // test body.
  std::vector<Level> present;  // sets that hold the property
  Level winner;                // where the effective value must come from
};

// GoogleTest prints a parameter through this overload, so a failing case is named by its
// description and cell rather than by raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << c.what << " (" << c.col << ", " << c.row << ")";
}

// A 4 x 4 grid with one fixed row and one fixed column. In every case the
// winning source holds value A and every other source that holds the
// property, the grid defaults included, holds value B; the effective value
// must be A. That checks the order for all four properties with one table.
class LookupOrderTest : public ::testing::TestWithParam<LookupCase> {
 protected:
  // kDefault has no scope of its own and yields a default-constructed one.
  static PropertyScope ScopeOf(Level level, int col, int row) {
    switch (level) {
      case Level::kCell: return PropertyScope::Cell(col, row);
      case Level::kColumn: return PropertyScope::Column(col);
      case Level::kRow: return PropertyScope::Row(row);
      case Level::kFixedColumn: return PropertyScope::FixedColumn(col);
      case Level::kFixedRow: return PropertyScope::FixedRow(row);
      case Level::kDefault: break;
    }
    return {};
  }

  // With one fixed row and one fixed column, (2, 2) is a data cell, (2, 0) a header cell, (0, 2) a
  // fixed-column cell and (0, 0) the corner.
  GridModel MakeGrid() const {
    GridModel grid(4, 4);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    return grid;
  }
};

// A and B differ in every field, so taking a value from the wrong source is caught whichever field
// it shows in.
const CellFont kFontA{"굴림체", 11, kFontBold, Color::Rgb(238, 0, 0)};
const CellFont kFontB{"굴림", 9, kFontRegular, kBlack};
constexpr Color kBrushA = Color::FromBgr(0x966464);
constexpr Color kBrushB = Color::FromBgr(0xF3F3F3);

TEST_P(LookupOrderTest, EachPropertyComesFromTheFirstSetThatHoldsIt) {
  const LookupCase& c = GetParam();
  GridModel grid = MakeGrid();
  // Fonts and colours have separate defaults for fixed and data cells, which is why the fixed flag
  // chooses which default may hold A.
  const bool fixed = grid.IsFixed(c.col, c.row);
  const bool default_wins = c.winner == Level::kDefault;

  // Grid defaults: the one that applies to this cell gets A only when it must
  // win; the one for the other kind of cell gets B, so taking it is caught.
  grid.SetGridFont(default_wins && !fixed ? kFontA : kFontB);
  grid.SetFixedFont(default_wins && fixed ? kFontA : kFontB);
  grid.SetGridColor(default_wins && !fixed ? kBrushA : kBrushB);
  grid.SetFixedColor(default_wins && fixed ? kBrushA : kBrushB);
  // Alignment and wrap have one default for every cell, so only default_wins decides theirs.
  grid.SetDefaultAlign(default_wins ? CellAlign::kCenter : CellAlign::kRight);
  grid.SetDefaultWrap(default_wins ? CellWrap::kEllipsis : CellWrap::kWordWrap);

  for (Level level : c.present) {
    const PropertyScope scope = ScopeOf(level, c.col, c.row);
    const bool a = level == c.winner;
    // ASSERT stops the case at once if a scope is refused, since the lookup checks below would
    // then test nothing.
    ASSERT_TRUE(grid.SetFont(scope, a ? kFontA : kFontB));
    ASSERT_TRUE(grid.SetBrush(scope, a ? kBrushA : kBrushB));
    ASSERT_TRUE(grid.SetAlign(scope, a ? CellAlign::kCenter : CellAlign::kRight));
    ASSERT_TRUE(grid.SetWrap(scope, a ? CellWrap::kEllipsis : CellWrap::kWordWrap));
  }

  SCOPED_TRACE(std::string(c.what) + ", expected from " + Name(c.winner));
  EXPECT_EQ(grid.EffectiveFont(c.col, c.row), kFontA);
  EXPECT_EQ(grid.EffectiveBrush(c.col, c.row), kBrushA);
  EXPECT_EQ(grid.EffectiveAlign(c.col, c.row), CellAlign::kCenter);
  EXPECT_EQ(grid.EffectiveWrap(c.col, c.row), CellWrap::kEllipsis);
  // Look bundles the four effective values, and must agree with the single lookups when
  // draw-selection is off.
  const CellLook look = grid.Look(c.col, c.row);
  EXPECT_EQ(look, (CellLook{kFontA, kBrushA, CellAlign::kCenter, CellWrap::kEllipsis}));
}

using L = Level;
// The cases show the order: a data cell tries its own set, its column, its row, then the data
// defaults; a fixed cell tries its own set, the fixed column, the fixed row, then the fixed
// defaults, and neither family looks at the other's sets.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupOrderTest,
    ::testing::Values(
        // A data cell (2, 2) looks only at the data-cell families.
        LookupCase{"data cell, nothing set", 2, 2, {}, L::kDefault},
        LookupCase{"data cell, own set first", 2, 2, {L::kCell, L::kColumn, L::kRow}, L::kCell},
        LookupCase{"data cell, own set only", 2, 2, {L::kCell}, L::kCell},
        LookupCase{"data cell, column before row", 2, 2, {L::kColumn, L::kRow}, L::kColumn},
        LookupCase{"data cell, row", 2, 2, {L::kRow}, L::kRow},
        LookupCase{"data cell ignores fixed sets", 2, 2, {L::kFixedColumn, L::kFixedRow}, L::kDefault},
        LookupCase{"data cell, row over fixed sets", 2, 2,
                   {L::kFixedColumn, L::kFixedRow, L::kRow}, L::kRow},
        // A cell of the fixed row (2, 0) looks only at the fixed-cell families.
        LookupCase{"header cell, nothing set", 2, 0, {}, L::kDefault},
        LookupCase{"header cell ignores data sets", 2, 0, {L::kColumn, L::kRow}, L::kDefault},
        LookupCase{"header cell, fixed column before fixed row", 2, 0,
                   {L::kFixedColumn, L::kFixedRow, L::kColumn, L::kRow}, L::kFixedColumn},
        LookupCase{"header cell, fixed row", 2, 0, {L::kFixedRow, L::kRow}, L::kFixedRow},
        LookupCase{"header cell, own set first", 2, 0,
                   {L::kCell, L::kFixedColumn, L::kFixedRow}, L::kCell},
        // A cell of the fixed column (0, 2) in a data row is fixed as well.
        LookupCase{"fixed-column cell, fixed column", 0, 2,
                   {L::kFixedColumn, L::kFixedRow, L::kColumn}, L::kFixedColumn},
        LookupCase{"fixed-column cell, fixed row of a data row", 0, 2,
                   {L::kFixedRow, L::kColumn, L::kRow}, L::kFixedRow},
        LookupCase{"fixed-column cell ignores data sets", 0, 2, {L::kColumn, L::kRow}, L::kDefault},
        // The corner (0, 0).
        LookupCase{"corner", 0, 0, {L::kFixedRow, L::kRow, L::kColumn}, L::kFixedRow}));

TEST(LookupTest, UnsetAlignmentAndWrapCountAsLeftAndNone) {
  GridModel grid(3, 3);
  ASSERT_EQ(grid.DefaultAlign(), CellAlign::kDefault);
  ASSERT_EQ(grid.DefaultWrap(), CellWrap::kDefault);
  // Sets that exist but hold kDefault do not stop the lookup.
  grid.SetFontCell(1, 1, grid.GridFont());
  grid.SetAlign(PropertyScope::Column(1), CellAlign::kDefault);
  grid.SetWrap(PropertyScope::Row(1), CellWrap::kDefault);
  // Row 0 is the fixed row, so both the fixed and the data lookup paths resolve kDefault to left
  // and none.
  for (int row : {0, 1, 2}) {
    EXPECT_EQ(grid.EffectiveAlign(1, row), CellAlign::kLeft) << row;
    EXPECT_EQ(grid.EffectiveWrap(1, row), CellWrap::kNone) << row;
  }
}

TEST(LookupTest, SettingKDefaultUnsetsAnAlignment) {
  GridModel grid(3, 3);
  grid.SetAlign(PropertyScope::Column(1), CellAlign::kRight);
  grid.SetAlign(PropertyScope::Cell(1, 1), CellAlign::kCenter);
  EXPECT_EQ(grid.EffectiveAlign(1, 1), CellAlign::kCenter);
  // Writing kDefault back removes the cell's alignment, so the lookup falls through to the
  // column's kRight.
  grid.SetAlign(PropertyScope::Cell(1, 1), CellAlign::kDefault);
  EXPECT_EQ(grid.EffectiveAlign(1, 1), CellAlign::kRight);
}

// --- Row colours and cell fonts -----------------------------------------------------

TEST(RowColourTest, RowColourShowsInEveryDataCellWithoutBrushOfItsOwn) {
  GridModel grid(4, 4);
  grid.SetFixedColor(Color::FromBgr(0x966464));
  // Without a row brush, ColorRow reports the grid colour, white here.
  EXPECT_EQ(grid.ColorRow(2), kWhite);  // no brush yet: the grid colour

  ASSERT_TRUE(grid.SetColorRow(2, Color::FromBgr(0xF3F3F3)));
  CellFont red = grid.FontCell(1, 2);
  red.color = Color::Rgb(238, 0, 0);
  // FontCell hands back a copy of the effective font, and changing only its colour must not hide
  // the row brush behind it.
  grid.SetFontCell(1, 2, red);  // a cell with its own font keeps the row colour

  EXPECT_EQ(grid.ColorRow(2), Color::FromBgr(0xF3F3F3));
  // With no fixed column every cell of row 2 takes the row colour, while row 1 keeps the grid
  // colour.
  for (int col = 0; col < 4; ++col) {
    EXPECT_EQ(grid.EffectiveBrush(col, 2), Color::FromBgr(0xF3F3F3)) << col;
    EXPECT_EQ(grid.EffectiveBrush(col, 1), kWhite) << col;
  }
  EXPECT_EQ(grid.EffectiveFont(1, 2).color, Color::Rgb(238, 0, 0));

  // The same row index of the fixed row is not a data row: its cells keep the fixed colour.
  grid.SetColorRow(0, Color::FromBgr(0x00FF00));
  EXPECT_EQ(grid.EffectiveBrush(2, 0), Color::FromBgr(0x966464));

  // A column brush comes before the row colour.
  grid.SetBrush(PropertyScope::Column(3), Color::FromBgr(0x0000FF));
  EXPECT_EQ(grid.EffectiveBrush(3, 2), Color::FromBgr(0x0000FF));
}

TEST(CellFontTest, OwnFontDoesNotFollowLaterGridFontChanges) {
  GridModel grid(4, 4);
  CellFont nine{"굴림", 9, kFontRegular, kBlack};
  grid.SetGridFont(nine);

  // No cell font exists yet, so FontCell copies the grid font as it stands at this moment.
  CellFont cell = grid.FontCell(2, 1);  // a copy of the grid font as it is now
  EXPECT_EQ(cell, nine);
  cell.color = Color::Rgb(0, 0, 255);
  grid.SetFontCell(2, 1, cell);

  CellFont ten{"굴림", 10, kFontBold, kBlack};
  grid.SetGridFont(ten);
  // The cell font was stored whole, so the later grid font change reaches only cells without one,
  // such as (3, 1).
  EXPECT_EQ(grid.EffectiveFont(2, 1).size, 9);
  EXPECT_EQ(grid.EffectiveFont(2, 1).style, kFontRegular);
  EXPECT_EQ(grid.EffectiveFont(3, 1), ten);
  EXPECT_EQ(grid.FontCell(2, 1).size, 9);
  EXPECT_EQ(grid.FontCell(3, 1), ten);  // no own font yet: the grid font now

  // Written again with the grid font's size, style and name, it follows.
  cell = grid.FontCell(2, 1);
  cell.size = ten.size;
  cell.style = ten.style;
  cell.name = ten.name;
  grid.SetFontCell(2, 1, cell);
  EXPECT_EQ(grid.EffectiveFont(2, 1), (CellFont{"굴림", 10, kFontBold, Color::Rgb(0, 0, 255)}));
}

// --- Selection --------------------------------------------------------------------

TEST(SelectionTest, CurrentRowStaysOnDataRows) {
  GridModel grid(3, 5);
  // The current row starts on the first data row, row 1, since row 0 is fixed.
  EXPECT_EQ(grid.Row(), 1);
  // A refused SetRow returns false and leaves the current row where it was.
  EXPECT_FALSE(grid.SetRow(0));  // the header row
  EXPECT_FALSE(grid.SetRow(5));
  EXPECT_FALSE(grid.SetRow(-1));
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_TRUE(grid.SetRow(4));
  // MoveRow returns false when it cannot move; otherwise it clamps to the data rows, so -100 from
  // row 2 lands on 1 and 1 << 30 lands on 4 without overflowing.
  EXPECT_FALSE(grid.MoveRow(1));  // already on the last row
  EXPECT_TRUE(grid.MoveRow(-2));
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_TRUE(grid.MoveRow(-100));
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_TRUE(grid.MoveRow(1 << 30));
  EXPECT_EQ(grid.Row(), 4);

  // Shrinking to 3 rows leaves row 2 as the last data row, so the current row 4 is pulled back to
  // 2.
  grid.SetRowCount(3);  // the current row is cut back into the grid
  EXPECT_EQ(grid.Row(), 2);
  // With only the header left there is no data row, the current row becomes -1, and both moves and
  // sets fail.
  grid.SetRowCount(1);  // only the header is left
  EXPECT_EQ(grid.Row(), -1);
  EXPECT_FALSE(grid.MoveRow(1));
  EXPECT_FALSE(grid.SetRow(0));
  // Growing again puts the current row back on the first data row.
  grid.SetRowCount(4);
  EXPECT_EQ(grid.Row(), 1);
}

TEST(SelectionTest, SelectionColoursOnlyWhenDrawSelectionIsOn) {
  GridModel grid(3, 4);
  grid.SetFixedCols(1);
  grid.SetColorRow(2, Color::FromBgr(0xF3F3F3));
  grid.SetSelectedCellColor(Color::FromBgr(0x80FFFF));
  grid.SetSelectedFontColor(kBlack);
  grid.SetGridFont(CellFont{"굴림", 9, kFontRegular, Color::Rgb(1, 2, 3)});
  grid.SetRow(2);

  // Only non-fixed cells of the current row count as selected.
  EXPECT_TRUE(grid.IsSelected(1, 2));
  EXPECT_FALSE(grid.IsSelected(0, 2));  // fixed column
  EXPECT_FALSE(grid.IsSelected(1, 1));
  // Off (the default): the current row looks like any other row.
  EXPECT_EQ(grid.Look(1, 2).brush, Color::FromBgr(0xF3F3F3));
  EXPECT_EQ(grid.Look(1, 2).font.color, Color::Rgb(1, 2, 3));

  // Draw-selection changes only what Look reports: selected cells get the selected brush and font
  // colour, fixed cells keep the fixed colour, and EffectiveBrush still gives the row colour.
  grid.SetDrawSelection(true);
  EXPECT_EQ(grid.Look(1, 2).brush, Color::FromBgr(0x80FFFF));
  EXPECT_EQ(grid.Look(1, 2).font.color, kBlack);
  EXPECT_EQ(grid.Look(2, 1).brush, kWhite);                // not selected
  EXPECT_EQ(grid.Look(0, 2).brush, grid.FixedColor());     // fixed cells never are
  EXPECT_EQ(grid.EffectiveBrush(1, 2), Color::FromBgr(0xF3F3F3));  // lookup unchanged
}

// --- Size ---------------------------------------------------------------------------

TEST(SizeTest, ResizingKeepsOverlappingTextsAndDropsTheRest) {
  GridModel grid(3, 3);
  grid.SetCell(0, 0, "a");
  grid.SetCell(2, 2, "corner");
  grid.SetCell(1, 2, "b");
  grid.SetColWidth(1, 0);

  // Shrinking to two columns keeps the texts in columns 0 and 1 and column 1's zero width.
  grid.SetColCount(2);
  EXPECT_EQ(grid.Cell(0, 0), "a");
  EXPECT_EQ(grid.Cell(1, 2), "b");
  EXPECT_EQ(grid.ColWidth(1), 0);
  // Growing back does not bring column 2's text back, and new columns get kDefaultColWidth.
  grid.SetColCount(4);
  EXPECT_EQ(grid.Cell(2, 2), "");  // dropped when the column went
  EXPECT_EQ(grid.Cell(1, 2), "b");
  EXPECT_EQ(grid.ColWidth(3), GridModel::kDefaultColWidth);

  // The same holds for rows: after going down to two rows and back, row 2 is empty.
  grid.SetRowCount(2);
  grid.SetRowCount(3);
  EXPECT_EQ(grid.Cell(1, 2), "");
  EXPECT_EQ(grid.Cell(0, 0), "a");
}

TEST(SizeTest, DefaultRowHeightGivesEveryRowTheSameHeight) {
  GridModel grid(2, 4);
  grid.SetRowHeight(0, 17);  // a header taller than the rest
  grid.SetRowHeight(3, 40);
  // The default row height overwrites every earlier per-row height, the header's included, and
  // rows added later get it too.
  grid.SetDefaultRowHeight(16);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(grid.RowHeight(row), 16) << row;
  grid.SetRowCount(6);
  EXPECT_EQ(grid.RowHeight(5), 16);

  // The default column width likewise applies to every existing column.
  grid.SetDefaultColWidth(70);
  EXPECT_EQ(grid.ColWidth(0), 70);
  EXPECT_EQ(grid.ColWidth(1), 70);
}

TEST(SizeTest, FixedRowsAndColumnsAreCutToTheGrid) {
  GridModel grid(3, 3);
  // Fixed rows are cut to the row count, 7 to 3, which leaves no data row and so no current row;
  // back at 1, the current row returns to 1.
  grid.SetFixedRows(7);
  EXPECT_EQ(grid.FixedRows(), 3);
  EXPECT_EQ(grid.Row(), -1);
  grid.SetFixedRows(1);
  EXPECT_EQ(grid.Row(), 1);
  // A negative count becomes 0, and removing columns cuts the fixed columns to what is left, from
  // 2 down to 1.
  grid.SetFixedCols(-2);
  EXPECT_EQ(grid.FixedCols(), 0);
  grid.SetFixedCols(2);
  grid.SetColCount(1);
  EXPECT_EQ(grid.FixedCols(), 1);
}

// --- Bad input ------------------------------------------------------------------------

TEST(BadIndexTest, ReadsOutsideTheGridGiveDataCellDefaults) {
  GridModel grid(3, 3);
  grid.SetFixedColor(Color::FromBgr(0x966464));
  grid.SetFixedFont(CellFont{"굴림", 9, kFontRegular, kWhite});
  grid.SetGridColor(Color::FromBgr(0xABCDEF));
  grid.SetCell(0, 0, "x");
  // The expected look uses the data-cell defaults even for (-1, 0), which lies in the fixed row's
  // index, so fixed font and colour are set to differ and a fallback to them would be caught.
  const CellLook data_defaults{grid.GridFont(), Color::FromBgr(0xABCDEF), CellAlign::kLeft,
                               CellWrap::kNone};
  struct Case {
    int col;
    int row;
  };
  for (const Case& c : std::vector<Case>{{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {-1, -1}, {1 << 30, 1 << 30}}) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    EXPECT_EQ(grid.Cell(c.col, c.row), "");
    EXPECT_FALSE(grid.Contains(c.col, c.row));
    EXPECT_FALSE(grid.IsFixed(c.col, c.row));
    EXPECT_FALSE(grid.IsSelected(c.col, c.row));
    EXPECT_EQ(grid.Look(c.col, c.row), data_defaults);
    EXPECT_EQ(grid.FontCell(c.col, c.row), grid.GridFont());
    EXPECT_EQ(grid.FindSet(PropertyScope::Cell(c.col, c.row)), nullptr);
  }
  // Sizes outside the grid read as 0, and a row colour outside it reads as the grid colour.
  EXPECT_EQ(grid.ColWidth(-1), 0);
  EXPECT_EQ(grid.ColWidth(3), 0);
  EXPECT_EQ(grid.RowHeight(-1), 0);
  EXPECT_EQ(grid.RowHeight(3), 0);
  EXPECT_EQ(grid.ColorRow(-1), Color::FromBgr(0xABCDEF));
  EXPECT_EQ(grid.ColorRow(3), Color::FromBgr(0xABCDEF));
}

// Each write outside the grid returns false, stores nothing and does not call the listener.
TEST(BadIndexTest, WritesOutsideTheGridChangeNothingAndReportIt) {
  GridModel grid(3, 3);
  int changes = 0;
  grid.SetChangeListener([&changes](GridChange, CellArea) { ++changes; });

  EXPECT_FALSE(grid.SetCell(3, 0, "x"));
  EXPECT_FALSE(grid.SetCell(0, -1, "x"));
  EXPECT_FALSE(grid.SetColWidth(3, 10));
  EXPECT_FALSE(grid.SetColWidth(-1, 10));
  EXPECT_FALSE(grid.SetRowHeight(3, 10));
  EXPECT_FALSE(grid.SetColorRow(-1, kBlack));
  EXPECT_FALSE(grid.SetColorRow(3, kBlack));
  EXPECT_FALSE(grid.SetFontCell(0, 3, CellFont{}));
  const std::vector<PropertyScope> outside = {
      PropertyScope::Cell(-1, 1), PropertyScope::Cell(1, 3), PropertyScope::Column(3),
      PropertyScope::Column(-1),  PropertyScope::Row(3),     PropertyScope::Row(-1),
      PropertyScope::FixedColumn(3), PropertyScope::FixedRow(-1)};
  for (const PropertyScope& scope : outside) {
    EXPECT_FALSE(grid.SetFont(scope, CellFont{}));
    EXPECT_FALSE(grid.SetBrush(scope, kBlack));
    EXPECT_FALSE(grid.SetAlign(scope, CellAlign::kRight));
    EXPECT_FALSE(grid.SetWrap(scope, CellWrap::kWordWrap));
    EXPECT_EQ(grid.FindSet(scope), nullptr);
  }
  EXPECT_EQ(changes, 0);

  // Nothing leaked into the sets and cells inside (no wrap-around of indexes).
  for (int i = 0; i < 3; ++i) {
    // Checks that a negative or too-large index did not land on a valid set or cell, so that for
    // instance column -1 did not reach column 2.
    EXPECT_EQ(grid.FindSet(PropertyScope::Column(i)), nullptr);
    EXPECT_EQ(grid.FindSet(PropertyScope::Row(i)), nullptr);
    EXPECT_EQ(grid.FindSet(PropertyScope::FixedColumn(i)), nullptr);
    EXPECT_EQ(grid.FindSet(PropertyScope::FixedRow(i)), nullptr);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(grid.FindSet(PropertyScope::Cell(i, j)), nullptr);
      EXPECT_EQ(grid.Cell(i, j), "");
    }
  }
  // The refused width writes left column 2 at its default width.
  EXPECT_EQ(grid.ColWidth(2), GridModel::kDefaultColWidth);
}

TEST(BadIndexTest, NegativeSizesCountAsZero) {
  // Negative dimensions give an empty grid with no fixed rows and no current row, where any read
  // still returns an empty text.
  GridModel grid(-3, -3);
  EXPECT_EQ(grid.ColCount(), 0);
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(grid.Row(), -1);
  EXPECT_EQ(grid.Cell(0, 0), "");
  GridModel sized(2, 2);
  // Negative widths and heights are stored as 0, and a negative default row height gives every row
  // 0.
  sized.SetColWidth(0, -5);
  sized.SetRowHeight(0, -5);
  EXPECT_EQ(sized.ColWidth(0), 0);
  EXPECT_EQ(sized.RowHeight(0), 0);
  sized.SetDefaultRowHeight(-1);
  EXPECT_EQ(sized.RowHeight(1), 0);
}

// --- Change notification ---------------------------------------------------------------

TEST(ChangeListenerTest, EachChangeSaysWhatItAffects) {
  GridModel grid(3, 4);
  std::vector<GridChange> seen;
  grid.SetChangeListener([&seen](GridChange change, CellArea) { seen.push_back(change); });

  grid.SetCell(1, 1, "x");
  grid.SetColorRow(1, kBlack);
  grid.SetColWidth(0, 0);
  grid.SetRow(3);
  // Setting the row it is already on calls nothing.
  grid.SetRow(3);  // no move, no call
  // Cutting rows reports the layout change first, then the current-row change the cut causes.
  grid.SetRowCount(3);  // cuts the current row back as well
  EXPECT_EQ(seen, (std::vector<GridChange>{GridChange::kContent, GridChange::kContent,
                                           GridChange::kLayout, GridChange::kCurrentRow,
                                           GridChange::kLayout, GridChange::kCurrentRow}));
}

TEST(ChangeListenerTest, EachChangeNamesWhereAndAWriteThatChangesNothingCallsNothing) {
  GridModel grid(3, 4);
  std::vector<std::pair<GridChange, CellArea>> seen;
  grid.SetChangeListener(
      [&seen](GridChange change, CellArea area) { seen.emplace_back(change, area); });
  const CellFont bold{"굴림", 9, kFontBold, kBlack};
  // The second pass repeats the same writes, and none of them calls the listener, which is why
  // only five entries come from the loop.
  for (int twice = 0; twice < 2; ++twice) {
    grid.SetCell(1, 2, "x");
    grid.SetColorRow(3, kBlack);
    grid.SetBrush(PropertyScope::Column(2), kWhite);
    grid.SetFontCell(0, 1, bold);
    grid.SetAlign(PropertyScope::FixedRow(0), CellAlign::kCenter);
  }
  grid.SetGridColor(kBlack);
  using C = GridChange;
  // CellArea is {col, row}, with -1 for the whole of that dimension: a row colour names {-1, 3}, a
  // column brush {2, -1}, the fixed-row alignment {-1, 0} and the grid colour {-1, -1}.
  EXPECT_EQ(seen, (std::vector<std::pair<GridChange, CellArea>>{
                      {C::kContent, {1, 2}},
                      {C::kContent, {-1, 3}},
                      {C::kContent, {2, -1}},
                      {C::kContent, {0, 1}},
                      {C::kContent, {-1, 0}},
                      {C::kContent, {-1, -1}},
                  }));
}

TEST(ChangeListenerTest, ACopyDoesNotCallTheOriginalsListener) {
  GridModel grid(3, 3);
  int calls = 0;
  grid.SetChangeListener([&calls](GridChange, CellArea) { ++calls; });
  grid.SetCell(1, 1, "x");
  ASSERT_EQ(calls, 1);

  // The copy gets its own cell texts and, as the count below shows, none of its changes reach the
  // original's listener.
  GridModel copy(grid);
  copy.SetCell(1, 1, "y");
  copy.SetColorRow(1, kBlack);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(copy.Cell(1, 1), "y");
  EXPECT_EQ(grid.Cell(1, 1), "x");
  // The original's listener is still called after the copy was made.
  grid.SetCell(1, 1, "z");  // the original still reports
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace pex
