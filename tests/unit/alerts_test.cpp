/*
 * Checks row flashing, the alarm's play cycle and the theme grid. FlashSlots holds one slot per
 * grid row: slot i drives row i+1 and restores its saved_color when it finishes. RunFlashTick
 * advances every active slot against a given time, and StopAllFlashes ends them all at once.
 * AlarmCycle turns SwitchOn calls into a limited run of plays over Tick calls. BuildThemeGrid
 * fills the theme grid from a market record, keyed by code validity and the sign of each rate.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/cp949.h"
#include "model/market/market_record_writer.h"
#include "model/market/signed_cell.h"
#include "model/market/theme_grid.h"
#include "model/display/flash_slots.h"
#include "model/display/grid_setup.h"
#include "model/display/row_bands.h"

namespace pex {
namespace {

const DateTime kStart = EncodeDateTime({2026, 12, 12, 10, 0, 0, 0});

TEST(FlashTickTest, RowsAlternateForFourSecondsAndEndOnTheirOwnColour) {
  GridModel grid;
  SetUpMainGrid(grid);
  PaintRowBands(grid, 1);
  FlashSlots slots;
  // Saved colours must be taken from the banded rows before any flash starts, since they are what
  // each flash ends on.
  for (int i = 0; i < kFlashSlotCount; ++i) slots.slot(i).saved_color = grid.ColorRow(i + 1);
  slots.Start(0, kFlashLightRed, kStart);   // a white row
  slots.Start(1, kFlashLightBlue, kStart);  // a grey row

  ManualClock clock(kStart);
  std::vector<Color> row1, row2;
  // Twelve ticks of 0.4 s reach 4.8 s: ticks 0 to 9 fall within the four seconds, and ticks 10 and
  // 11 come after.
  for (int tick = 0; tick < 12; ++tick) {
    clock.AdvanceSeconds(0.4);
    RunFlashTick(slots, grid, clock.Now());
    row1.push_back(grid.ColorRow(1));
    row2.push_back(grid.ColorRow(2));
  }
  // 0.4 s .. 4.0 s flash (10 ticks), the tick after 4 s ends on the saved colour.
  for (int tick = 0; tick < 10; ++tick) {
    // The first tick shows the flash colour, and the row alternates with its band colour after
    // that.
    EXPECT_EQ(row1[tick], tick % 2 == 0 ? kFlashLightRed : kBandWhite) << tick;
    EXPECT_EQ(row2[tick], tick % 2 == 0 ? kFlashLightBlue : kBandGrey) << tick;
  }
  EXPECT_EQ(row1[10], kBandWhite);
  EXPECT_EQ(row2[10], kBandGrey);
  EXPECT_EQ(row1[11], kBandWhite);
  EXPECT_FALSE(slots.IsActive(0));
  EXPECT_EQ(grid.ColorRow(3), kBandWhite);  // idle rows are never touched
}

// Restarting at 3.9 s starts a new four-second window, so at 7.8 s the slot is still active,
// showing the new colour.
TEST(FlashTickTest, RestartRenewsAndStopAllRestores) {
  GridModel grid;
  SetUpMainGrid(grid);
  PaintRowBands(grid, 1);
  FlashSlots slots;
  for (int i = 0; i < kFlashSlotCount; ++i) slots.slot(i).saved_color = grid.ColorRow(i + 1);
  ManualClock clock(kStart);
  slots.Start(5, kFlashLightRed, clock.Now());
  clock.AdvanceSeconds(3.9);
  slots.Start(5, kFlashLightBlue, clock.Now());
  clock.AdvanceSeconds(3.9);
  RunFlashTick(slots, grid, clock.Now());
  EXPECT_TRUE(slots.IsActive(5));
  EXPECT_EQ(grid.ColorRow(6), kFlashLightBlue);
  // Stopping puts the saved grey back at once, without waiting for a tick.
  StopAllFlashes(slots, grid);
  EXPECT_FALSE(slots.IsActive(5));
  EXPECT_EQ(grid.ColorRow(6), kBandGrey);
}

// After one SwitchOn, ten ticks give four plays; a second SwitchOn on tick 1 adds none. After the
// run ends, a new SwitchOn gives four again.
TEST(AlarmCycleTest, FourPlaysPerRunAndEventsDuringARunDoNotLengthenIt) {
  AlarmCycle alarm;
  EXPECT_FALSE(alarm.Tick());
  alarm.SwitchOn();
  int plays = 0;
  for (int tick = 0; tick < 10; ++tick) {
    if (tick == 1) alarm.SwitchOn();  // another event while it sounds
    plays += alarm.Tick() ? 1 : 0;
  }
  EXPECT_EQ(plays, 4);
  EXPECT_FALSE(alarm.on());
  alarm.SwitchOn();
  plays = 0;
  for (int tick = 0; tick < 10; ++tick) plays += alarm.Tick() ? 1 : 0;
  EXPECT_EQ(plays, 4);
}

ThemeRow Theme(const char* code, const char* name, double rate) {
  ThemeRow row;
  row.code = ShortString::Of(code);
  // Theme names are stored in CP949 because the record carries that encoding.
  row.name = Utf8ToCp949(name);
  row.change_rate = rate;
  return row;
}

TEST(ThemeGridTest, ValidityByCodeAndRatesBySign) {
  GridModel grid;
  SetUpThemeGrid(grid);
  // Rows in order: a falling rate, a zero rate, a code with a letter, a rising rate, and an empty
  // row.
  std::vector<ThemeRow> rows = {
      Theme("01", "반도체", -0.0123), Theme("5", "2차전지", 0.0), Theme("A1", "잘못된코드", 0.01),
      Theme("99", "바이오", 0.0845),  Theme("", "", 0.0),
  };
  BuildThemeGrid(WriteThemeRecord(rows), grid);
  EXPECT_EQ(grid.Cell(0, 1), "01");
  // Names are shown with two leading blanks.
  EXPECT_EQ(grid.Cell(1, 1), "  반도체");
  // Rates are percentages with two decimals and three trailing blanks: -0.0123 shows as "-1.23   "
  // in blue; zero is grey with no sign.
  EXPECT_EQ(grid.Cell(2, 1), "-1.23   ");
  EXPECT_EQ(grid.FontCell(2, 1).color, kFallingBlue);
  EXPECT_EQ(grid.Cell(2, 2), "0.00   ");
  EXPECT_EQ(grid.FontCell(2, 2).color, kUnchangedGrey);
  // The row with a letter in its code gets no name.
  EXPECT_EQ(grid.Cell(1, 3), "");  // code above "99"
  // A positive rate gets a plus sign and red: 0.0845 shows "+8.45   ".
  EXPECT_EQ(grid.Cell(2, 4), "+8.45   ");
  EXPECT_EQ(grid.FontCell(2, 4).color, kRisingRed);
  EXPECT_EQ(grid.Cell(0, 5), "");

  // A rate of 1.0 or more, or NaN, keeps what the cell showed.
  rows[0].change_rate = 1.2;
  // A rate of 1.2 and a NaN are both skipped, so the cells keep the text of the previous build.
  rows[3].change_rate = std::numeric_limits<double>::quiet_NaN();
  BuildThemeGrid(WriteThemeRecord(rows), grid);
  EXPECT_EQ(grid.Cell(2, 1), "-1.23   ");
  EXPECT_EQ(grid.Cell(2, 4), "+8.45   ");
}

// Sixty rows are written with a row count of 0, yet the grid shows thirty: row r holds code 10 + r
// - 1, so row 30 shows "39".
TEST(ThemeGridTest, RowCountIsNotConsultedAndThirtyRowsAreShown) {
  MarketRecordWriter w(kTagThemeList);
  for (int i = 0; i < 60; ++i) w.WriteThemeRow(i, Theme(std::to_string(10 + i).c_str(), "t", 0.01));
  w.SetRowCount(0);
  GridModel grid;
  SetUpThemeGrid(grid);
  BuildThemeGrid(w.Finish(), grid);
  EXPECT_EQ(grid.Cell(0, 1), "10");
  EXPECT_EQ(grid.Cell(0, 30), "39");
  // ThemeCodeAt is zero-based, so index 29 is "39". Index -1 and index 60, one past the last
  // written row, give "".
  EXPECT_EQ(ThemeCodeAt(w.Finish(), 29), "39");
  EXPECT_EQ(ThemeCodeAt(w.Finish(), -1), "");
  EXPECT_EQ(ThemeCodeAt(w.Finish(), 60), "");
}

}  // namespace
}  // namespace pex
