#pragma once
// The clock of the GUI library in milliseconds: the system's tick count plus an offset that tests
// move, so that waits measured by the library (type-ahead pauses) need no real waiting.

#include <cstdint>

uint32_t gui_clock_now();
void gui_clock_advance(uint32_t milliseconds);  // for tests
