/*
 * Returns the text from its first to its last non-blank character, or an empty string.
 */
#include "platform/text/blanks.h"

std::string trim_blanks(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}
