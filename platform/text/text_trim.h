#pragma once
// Trimming a text of the blanks and tabs around it, the one form the settings file values and the
// catalog answers of a database share.

#include <string>

inline std::string trim_blanks(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}
