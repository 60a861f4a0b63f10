#pragma once
// The program settings a diagram reads through the main view, with their defaults when no main
// view is installed; and the one confirmation with a check box that deleting several objects asks.

#include <cstdint>

#include "foundation/string.h"

bool diagram_setting(const char* key, bool byDefault);
int32_t diagram_setting_number(const char* key, int32_t byDefault);

// The question captioned "Dalvo" with a check box (ticked as checked comes in) and the buttons Yes, No and
// Cancel, Yes the default: 1 Yes, 2 No, 3 Cancel (also when closed otherwise); checked gets the box.
int32_t ask_with_check(const tStr& text, const tStr& checkText, bool& checked);
