/*
 * Both readers pass the text through number_shape first, so the C conversions see a trimmed copy
 * holding just a sign, digits and, for strtod, at most one point. Exponents, hex and words such as
 * "inf" are turned away before them.
 */
#include "foundation/typed_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool is_blank(char character) {
  return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

// The text without its surrounding blanks, checked for the shape sign? digits [. digits];
// false when it has another shape.
bool number_shape(std::string_view text, std::string& kept, bool& hasPoint) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  hasPoint = false;
  bool hasDigit = false;
  for (size_t at = 0; at < text.size(); ++at) {
    const char character = text[at];
    if (character >= '0' && character <= '9') {
      hasDigit = true;
    } else if (character == '.' && !hasPoint) {
      hasPoint = true;
    } else if ((character == '-' || character == '+') && at == 0) {
    } else {
      return false;
    }
  }
  // Refuses "", "-" and ".", which pass the loop without a digit; "5." and ".5" have the right
  // shape.
  if (!hasDigit) return false;
  kept.assign(text);
  return true;
}

}  // namespace

bool read_typed_number(std::string_view text, double& value) {
  std::string kept;
  bool hasPoint = false;
  if (!number_shape(text, kept, hasPoint)) return false;
  // strtod leaves errno alone on success, so a leftover ERANGE would refuse a good number.
  errno = 0;
  const double read = std::strtod(kept.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(read)) return false;
  value = read;
  return true;
}

bool read_typed_whole(std::string_view text, int32_t& value) {
  std::string kept;
  bool hasPoint = false;
  if (!number_shape(text, kept, hasPoint) || hasPoint) return false;
  errno = 0;
  const long long read = std::strtoll(kept.c_str(), nullptr, 10);
  // "3000000000" fits long long and fails the limits; a number too long for long long sets ERANGE.
  if (errno == ERANGE || read < std::numeric_limits<int32_t>::min() ||
      read > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<int32_t>(read);
  return true;
}
