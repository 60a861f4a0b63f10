#pragma once
// The program settings a diagram reads through the main view, with their defaults when no main
// view is installed; and the one confirmation with a check box that deleting several objects asks.

#include <cstdint>

#include "foundation/string.h"

bool diagram_setting(const char* key, bool byDefault);
int32_t diagram_setting_number(const char* key, int32_t byDefault);

// The question with a check box ("Delete without asking any more") and the buttons Yes, No and
// Cancel, Yes the default: 1 Yes, 2 No, 3 Cancel; checked gets the check box. A test script
// answers it as a "TextCheckDialog" (result the button, numbers[0] the check box); without a
// script the main view asks Yes/No/Cancel and the box stays unticked.
int32_t ask_with_check(const tStr& text, const tStr& checkText, bool& checked);
