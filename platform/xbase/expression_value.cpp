/*
 * Decodes stored field bytes into typed values and turns numbers and texts back into fixed-width
 * text. Field bytes are dispatched on the type letter to a number parser, a binary read or a date
 * route, and both date routes end in one builder that sets the text and the Julian number
 * together, so the two agree. Bad input raises no error here: it becomes 0, the blank date or a
 * run of stars. The functions keep no state between calls.
 */
#include "platform/xbase/expression_value.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/text/utf8.h"

namespace xb_expr {

namespace {

bool is_blank(std::string_view text) {
  for (const char byte : text) {
    if (byte != ' ' && byte != '\0') {
      return false;
    }
  }
  return true;
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\0')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) {
    text.remove_suffix(1);
  }
  return text;
}

// Copies rather than casts, because field bytes sit at arbitrary offsets in a record and may not
// be aligned for T. Fewer bytes than T needs give zero.
template <typename T>
T read_little_endian(std::string_view bytes) {
  T value{};
  if (bytes.size() >= sizeof(T)) {
    std::memcpy(&value, bytes.data(), sizeof(T));  // the build targets little-endian machines
  }
  return value;
}

// Fills from the right, so 7 with count 2 gives "07". The value must not be negative and digits
// beyond count are lost; date_value passes parts that date_of_julian has already bounded.
void append_digits(std::string& out, int64_t value, int count) {
  char buffer[24];
  for (int pos = count - 1; pos >= 0; --pos) {
    buffer[pos] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buffer, static_cast<std::size_t>(count));
}

}  // namespace

int64_t julian_of_date(int32_t year, int32_t month, int32_t day) {
  static constexpr int32_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) {
    return 0;
  }
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int32_t monthDays = kDaysInMonth[month - 1] + ((month == 2 && leap) ? 1 : 0);
  if (day > monthDays) {
    return 0;
  }
  // Counts the year from March, so a leap day falls at its end: shift is 1 for January and
  // February, which then belong to the year before. 2000-03-01 gives shift 0, y 6800, m 0 and the
  // result 2451605.
  const int64_t shift = (14 - month) / 12;
  const int64_t y = year + 4800 - shift;
  const int64_t m = month + 12 * shift - 3;
  // (153 * m + 2) / 5 is the number of days before month m of a March-based year: 0 for March, 31
  // for April, 61 for May.
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

bool date_of_julian(int64_t julian, int32_t& year, int32_t& month, int32_t& day) {
  // 1721426 is 0001-01-01, 5373484 is 9999-12-31.
  if (julian < 1721426 || julian > 5373484) {
    return false;
  }
  // Undoes julian_of_date by peeling off centuries (b), years (d) and March-based months (m).
  // 2451605 gives a = 2483649, b = 68, then c, d, e and m all 0, which is 2000-03-01.
  const int64_t a = julian + 32044;
  const int64_t b = (4 * a + 3) / 146097;
  const int64_t c = a - 146097 * b / 4;
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  day = static_cast<int32_t>(e - (153 * m + 2) / 5 + 1);
  // m / 10 is 1 just for January and February (m 10 and 11), which moves them back to the start of
  // the next calendar year.
  month = static_cast<int32_t>(m + 3 - 12 * (m / 10));
  year = static_cast<int32_t>(100 * b + d - 4800 + m / 10);
  return true;
}

tXbValue date_value(double julian) {
  tXbValue value;
  value.type = tXbValueType::kDate;
  value.text.assign(8, ' ');
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  // The bounds are tested before the cast, since converting a NaN or a huge double to an integer
  // is undefined. The early return hands back the blank date prepared above: 8 blanks and number
  // 0.
  if (!std::isfinite(julian) || julian < 1.0 || julian > 1e9 ||
      !date_of_julian(static_cast<int64_t>(std::floor(julian)), year, month, day)) {
    return value;
  }
  // The number keeps its fraction while the text comes from the whole day, so two times on one day
  // share a text but differ as numbers.
  value.number = julian;
  value.text.clear();
  append_digits(value.text, year, 4);
  append_digits(value.text, month, 2);
  append_digits(value.text, day, 2);
  return value;
}

tXbValue date_value_of_text(std::string_view text) {
  int32_t parts[3] = {0, 0, 0};
  static constexpr int kPartLength[3] = {4, 2, 2};
  if (text.size() < 8) {
    return date_value(0);
  }
  std::size_t pos = 0;
  for (int part = 0; part < 3; ++part) {
    for (int digit = 0; digit < kPartLength[part]; ++digit, ++pos) {
      const char byte = text[pos];
      if (byte < '0' || byte > '9') {
        return date_value(0);
      }
      parts[part] = parts[part] * 10 + (byte - '0');
    }
  }
  // Digits alone do not make a date: "20230230" passes the loop, julian_of_date returns 0 for it,
  // and date_value turns that into the blank date. Bytes after the eighth are ignored.
  return date_value(static_cast<double>(julian_of_date(parts[0], parts[1], parts[2])));
}

tXbValue field_value(char fieldType, std::string_view bytes) {
  tXbValue value;
  switch (fieldType) {
    case 'C':
    case 'M':
      value.type = tXbValueType::kCharacter;
      value.text.assign(bytes);
      break;
    case 'N':
    case 'F':
      value.type = tXbValueType::kNumeric;
      value.number = parse_number(bytes);
      break;
    case 'I':
      value.type = tXbValueType::kNumeric;
      value.number = read_little_endian<int32_t>(bytes);
      break;
    case 'B': {
      value.type = tXbValueType::kNumeric;
      const double number = read_little_endian<double>(bytes);
      value.number = std::isfinite(number) ? number : 0.0;
      break;
    }
    case 'Y':
      value.type = tXbValueType::kNumeric;
      // The stored integer counts ten-thousandths: 12345 is 1.2345.
      value.number = static_cast<double>(read_little_endian<int64_t>(bytes)) / 10000.0;
      break;
    case 'D':
      value = date_value_of_text(bytes);
      break;
    case 'T': {
      if (bytes.size() < 8 || is_blank(bytes)) {
        value = date_value(0);
        break;
      }
      const int32_t day = read_little_endian<int32_t>(bytes);
      const int32_t milliseconds = read_little_endian<int32_t>(bytes.substr(4));
      // A time outside the day costs just the fraction, not the date. Noon, 43200000 ms, adds 0.5.
      const double fraction = (milliseconds > 0 && milliseconds < 86400000) ? milliseconds / 86400000.0 : 0.0;
      value = date_value(day > 0 ? day + fraction : 0.0);
      break;
    }
    case 'L': {
      value.type = tXbValueType::kLogical;
      const char flag = bytes.empty() ? ' ' : bytes.front();
      value.logical = flag == 'T' || flag == 't' || flag == 'Y' || flag == 'y';
      break;
    }
    default:
      value.type = tXbValueType::kCharacter;
      value.text.assign(bytes);
      break;
  }
  return value;
}

// Scans sign, digits and one point by hand and converts just that stretch, so "12abc" gives 12 and
// "1e5" gives 1. The sign is applied at the end because from_chars does not take a leading '+'.
double parse_number(std::string_view text) {
  text = trim_blanks(text);
  std::size_t end = 0;
  bool negative = false;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
    negative = text[end] == '-';
    ++end;
  }
  const std::size_t start = end;
  bool digits = false;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
    ++end;
    digits = true;
  }
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
      ++end;
      digits = true;
    }
  }
  if (!digits) {
    return 0.0;
  }
  // Locale-independent, whatever the process's numeric locale.
  double number = 0.0;
  const auto result = std::from_chars(text.data() + start, text.data() + end, number);
  if (result.ec != std::errc()) {
    return 0.0;
  }
  return negative ? -number : number;
}

std::string format_number(double value, int32_t width, int32_t decimals) {
  const auto stars = [width] { return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*'); };
  if (width <= 0 || !std::isfinite(value)) {
    return stars();
  }
  std::string digits;
  const double scale = std::pow(10.0, decimals);
  // With 1.005 and 2 decimals this product is 100.49999999999999; the nudge below lifts it just
  // above 100.5, so it rounds to 101 and prints as "1.01".
  const double scaled = value * scale;
  if (std::fabs(scaled) < 1e15) {
    // A relative nudge of a few ulps rounds stored decimals such as 2.675 the way they were
    // written, not the way their binary image falls.
    const double rounded = std::round(scaled * (1.0 + 1e-14));
    // Taken from the rounded value, so -0.001 with 2 decimals prints as "0.00" without a minus
    // sign.
    const bool negative = rounded < 0;
    auto magnitude = static_cast<int64_t>(std::fabs(rounded));
    std::string body = std::to_string(magnitude);
    if (decimals > 0) {
      // Leading zeros leave a digit before the point: 0.05 with 2 decimals has body "5", which
      // becomes "005" and then "0.05".
      if (body.size() <= static_cast<std::size_t>(decimals)) {
        body.insert(0, static_cast<std::size_t>(decimals) + 1 - body.size(), '0');
      }
      body.insert(body.size() - static_cast<std::size_t>(decimals), 1, '.');
    }
    digits = negative ? "-" + body : body;
  } else {
    // From 1e15 up, to_chars writes the digits without the integer step. The largest double has
    // 309 digits before the point; a result that overruns the buffer gives stars.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
      return stars();
    }
    digits.assign(buffer, result.ptr);
  }
  if (digits.size() > static_cast<std::size_t>(width)) {
    return stars();
  }
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string fit_text(std::string text, std::size_t length) {
  if (text.size() > length) {
    text.resize(utf8_cut(text, length));
  }
  // Also fills the gap left when the cut falls short of length: "aé" is 3 bytes, and fitted to 2
  // it becomes "a" and a blank.
  text.resize(length, ' ');
  return text;
}

}  // namespace xb_expr
