#pragma once
// Catalog comparisons in lines: what a server's catalog holds and what the model expects of it
// are each one list of text lines ("column T.C INTEGER not null default=..."), compared as sets so
// that one failure names every difference at once.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace catalog_lines {

// The lines of `expected` that `actual` lacks ("- ") and those it has beyond them ("+ ").
inline std::vector<std::string> differences(std::vector<std::string> expected,
                                            std::vector<std::string> actual) {
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  std::vector<std::string> missing;
  std::vector<std::string> extra;
  std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                      std::back_inserter(missing));
  std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  std::vector<std::string> lines;
  for (const std::string& line : missing) lines.push_back("- " + line);
  for (const std::string& line : extra) lines.push_back("+ " + line);
  return lines;
}

inline std::string lower(std::string text) {
  for (char& character : text)
    character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  return text;
}
inline std::string upper(std::string text) {
  for (char& character : text)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return text;
}
inline std::string joined(const std::vector<std::string>& items, const char* separator = ",") {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
  return text;
}
// A check clause compared without case, blanks, line breaks and name quotes (each server writes
// it its way).
inline std::string clause_key(const std::string& clause) {
  std::string key;
  for (const char character : lower(clause))
    if (character != ' ' && character != '\r' && character != '\n' && character != '`' && character != '"')
      key += character;
  return key;
}
inline bool is_number(const std::string& text) {
  if (text.empty()) return false;
  std::size_t at = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (std::isdigit(static_cast<unsigned char>(text[at]))) {
      digits = true;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}
// A number written with the scale of its column (-1.5 in DECIMAL(10,2) is -1.50).
inline std::string with_scale(const std::string& number, int32_t scale) {
  std::string whole = number;
  std::string fraction;
  const std::size_t point = number.find('.');
  if (point != std::string::npos) {
    whole = number.substr(0, point);
    fraction = number.substr(point + 1);
  }
  fraction.resize(static_cast<std::size_t>(scale), '0');
  return scale > 0 ? whole + "." + fraction : whole;
}
// A string literal, quotes doubled.
inline std::string quoted(const std::string& text) {
  std::string literal = "'";
  for (const char character : text)
    literal += character == '\'' ? std::string("''") : std::string(1, character);
  return literal + "'";
}

}  // namespace catalog_lines
