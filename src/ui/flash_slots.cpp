/*
 * Starts and stops the row flash slots; a started slot's state holds its own index, an idle one
 * -1.
 */
#include "ui/flash_slots.h"

namespace pex {

void FlashSlots::Start(int index, Color color, DateTime now) {
  if (index < 0 || index >= kFlashSlotCount) return;
  FlashSlot& s = slots_[index];
  // A restart also resets the start time, so the flash timing begins again.
  s.state = index;
  s.start = now;
  s.flash_color = color;
}

void FlashSlots::StopAll() {
  for (FlashSlot& s : slots_) s.state = -1;
}

}  // namespace pex
