#include "model/display/flash_slots.h"

namespace pex {

void FlashSlots::Start(int index, Color color, DateTime now) {
  if (index < 0 || index >= kFlashSlotCount) return;
  FlashSlot& s = slots_[index];
  s.state = index;
  s.start = now;
  s.flash_color = color;
}

void FlashSlots::StopAll() {
  for (FlashSlot& s : slots_) s.state = -1;
}

bool FlashSlots::AnyActive() const {
  for (const FlashSlot& s : slots_) {
    if (s.state != -1) return true;
  }
  return false;
}

void RunFlashTick(FlashSlots& slots, GridModel& grid, DateTime now) {
  for (int i = 0; i < kFlashSlotCount; ++i) {
    FlashSlot& s = slots.slot(i);
    const int row = i + 1;
    if (s.state != -1 && MoreThanSecondsBetween(s.start, now, 4.0)) {
      s.state = -1;
      grid.SetColorRow(row, s.saved_color);
    }
    if (s.state != -1) {
      grid.SetColorRow(row, grid.ColorRow(row) == s.saved_color ? s.flash_color : s.saved_color);
    }
  }
}

void StopAllFlashes(FlashSlots& slots, GridModel& grid) {
  slots.StopAll();
  for (int i = 0; i < kFlashSlotCount; ++i) grid.SetColorRow(i + 1, slots.slot(i).saved_color);
}

bool AlarmCycle::Tick() {
  if (!on_) return false;
  ++plays_;
  if (plays_ > 3) {
    on_ = false;
    plays_ = 0;
  }
  return true;
}

}  // namespace pex
