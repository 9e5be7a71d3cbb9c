#pragma once

#include <array>

#include "core/date_time.h"
#include "core/color.h"
#include "model/grid/grid_model.h"

namespace pex {

inline constexpr int kFlashSlotCount = 60;
inline constexpr Color kFlashLightRed = Color::Rgb(255, 213, 214);
inline constexpr Color kFlashLightBlue = Color::Rgb(223, 224, 255);

// The alert state of one main-grid row: slot i belongs to data row i + 1.
struct FlashSlot {
  int state = -1;          // -1 idle, otherwise the slot's own index
  DateTime start = 0;      // when the flash (re)started
  Color flash_color;       // the colour the row alternates with
  Color saved_color;       // the row's resting colour, taken at start-up
};

class FlashSlots {
 public:
  // Starts (or restarts) slot `index` with `color` at `now`; other indexes are ignored.
  void Start(int index, Color color, DateTime now);
  // Makes every slot idle.
  void StopAll();

  const FlashSlot& slot(int index) const { return slots_.at(index); }
  FlashSlot& slot(int index) { return slots_.at(index); }
  bool IsActive(int index) const { return slots_.at(index).state != -1; }
  // True while any row flashes.
  bool AnyActive() const;

 private:
  std::array<FlashSlot, kFlashSlotCount> slots_{};
};

// One 400 ms tick of the row flashing: a slot older than 4 seconds goes idle
// and its row (slot i is grid row i + 1) gets its saved colour back; every
// slot still flashing swaps its row between the saved and the flash colour.
void RunFlashTick(FlashSlots& slots, GridModel& grid, DateTime now);

// Makes every slot idle and gives rows 1 to 60 their saved colours.
void StopAllFlashes(FlashSlots& slots, GridModel& grid);

// The alarm's run of four plays, 800 ms apart, after an event switched it on.
class AlarmCycle {
 public:
  // Switching on while it runs changes nothing.
  void SwitchOn() { on_ = true; }
  // Ends a running cycle at once (the alarm was muted).
  void SwitchOff() {
    on_ = false;
    plays_ = 0;
  }
  bool on() const { return on_; }
  // One 800 ms tick: returns whether to play the sound now; the fourth tick
  // switches the alarm off.
  bool Tick();

 private:
  bool on_ = false;
  int plays_ = 0;
};

}  // namespace pex
