/*
 * Turns the text of settings values into numbers, fields and colours, and colours back into text.
 * parse_color_value splits with separated_fields and converts each part with decimal_value;
 * format_color_value ends its text with a comma because the splitter takes the last character as
 * the separator.
 */
#include "app/settings/setting_values.h"

#include <cctype>
#include <cstdint>

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

int32_t decimal_value(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && is_blank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  int64_t value = 0;
  // Stopping once the value reaches 2147483648 keeps the 64-bit sum from overflowing however many
  // digits follow; the limits below then cut it to the 32-bit range. The cast is needed because
  // isdigit is undefined for negative char values.
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < 0x80000000LL) {
    value = value * 10 + (text[at++] - '0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<int32_t>(value);
}

// Empty fields are kept, so "1,,2," gives four parts less none: "1", "" and "2". Text that lacks
// its closing separator is split at its own last character: "1,2,3" gives the single field "1,2,".
std::vector<std::string> separated_fields(const std::string& text) {
  std::vector<std::string> fields;
  if (text.empty()) return fields;
  const char separator = text.back();
  size_t start = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != separator) continue;
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return fields;
}

bool parse_color_value(const std::string& text, int32_t fieldCount, COLORREF& colour, int32_t& style) {
  const std::vector<std::string> fields = separated_fields(trim_blanks(text));
  if (static_cast<int32_t>(fields.size()) != fieldCount) return false;
  // Out-of-range components wrap and are not limited: 300 becomes 44 and -1 becomes 255. The
  // indexes are not checked, so fieldCount must be at least 3.
  const auto component = [&fields](size_t index) {
    return static_cast<BYTE>(decimal_value(fields[index]) & 0xFF);
  };
  colour = RGB(component(0), component(1), component(2));
  if (fieldCount == 4) style = decimal_value(fields[3]);
  return true;
}

std::string format_color_value(COLORREF colour, int32_t style) {
  std::string value = std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
                      std::to_string(GetBValue(colour)) + ",";
  // Red with style 2 gives "255,0,0,2,"; a negative style leaves the fourth field out and gives
  // "255,0,0,".
  if (style >= 0) value += std::to_string(style) + ",";
  return value;
}
