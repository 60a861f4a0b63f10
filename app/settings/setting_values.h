#pragma once
// The value forms of the settings file that more than one setting uses: trimming, the decimal
// conversion, lists whose last character is their separator, and colour values.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/text_trim.h"  // trim_blanks
#include "platform/win32/base/win_types.h"

// The usual decimal conversion: leading blanks, an optional sign, digits; 0 without digits.
int32_t decimal_value(const std::string& text);

// The fields of a list whose last character is its separator: "1,2,3," gives 1, 2 and 3.
std::vector<std::string> separated_fields(const std::string& text);

// One colour value: fieldCount 3 (a custom colour) or 4 (a token style, whose fourth field is the
// style); false, changing nothing, unless the trimmed value has exactly that many fields.
// Components keep their low 8 bits.
bool parse_color_value(const std::string& text, int32_t fieldCount, COLORREF& colour, int32_t& style);
// "r,g,b," and, for a style of 0 or more, "style,".
std::string format_color_value(COLORREF colour, int32_t style);
