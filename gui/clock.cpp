/*
 * Adds a movable offset to the system's tick count; the unsigned sum wraps at 32 bits.
 */
#include "gui/clock.h"

#include "platform/win32/message.h"

namespace {
uint32_t clock_offset = 0;
}  // namespace

uint32_t gui_clock_now() {
  return static_cast<uint32_t>(GetTickCount()) + clock_offset;
}

void gui_clock_advance(uint32_t milliseconds) {
  clock_offset += milliseconds;
}
