#pragma once
// The one reading of a number the user typed, for every grid, inspector and dialog: blanks
// around it, an optional sign, digits with at most one decimal point, and nothing else. A text
// with a letter, a second sign or point, or no digit at all holds no number: the caller refuses
// it rather than storing 0 or the digits in front of the junk.

#include <cstdint>
#include <string_view>

// The number the text holds; false when it holds none (the value is then left as it was).
bool read_typed_number(std::string_view text, double& value);
// A whole number (no decimal point) within 32 bits; false when the text holds none.
bool read_typed_whole(std::string_view text, int32_t& value);
