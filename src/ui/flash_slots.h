#pragma once

#include <array>

#include "core/date_time.h"
#include "widgets/color.h"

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

 private:
  std::array<FlashSlot, kFlashSlotCount> slots_{};
};

}  // namespace pex
