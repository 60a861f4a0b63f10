#pragma once
// Value helpers of the expression evaluator: field decoding, dates, number formatting and the
// character-length rules. Internal to the engine; exposed for the evaluator and its tests.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/expression.h"

namespace xb_expr {

// Julian day number of a Gregorian date; 0 when the date is not valid (year 1..9999).
int64_t julian_of_date(int32_t year, int32_t month, int32_t day);
// The Gregorian date of a Julian day number; false when outside years 1..9999.
bool date_of_julian(int64_t julian, int32_t& year, int32_t& month, int32_t& day);

// Makes a date value from a Julian day (fraction: time of day); a day <= 0 or out of range
// gives the blank date.
tXbValue date_value(double julian);
// A date value from stored "YYYYMMDD" bytes; blank, short or invalid bytes give the blank date.
tXbValue date_value_of_text(std::string_view text);

// Decodes a field's stored bytes into a value of the field's expression type.
tXbValue field_value(char fieldType, std::string_view bytes);

// The number at the start of text (after leading blanks), as VAL reads it; 0 when none.
double parse_number(std::string_view text);

// STR: the number rounded half away from zero to decimals, right-aligned in width; all '*' when
// it does not fit or is not finite.
std::string format_number(double value, int32_t width, int32_t decimals);

// Cuts text to at most length bytes without splitting a UTF-8 character, then pads with blanks to
// exactly length bytes.
std::string fit_text(std::string text, std::size_t length);

}  // namespace xb_expr
