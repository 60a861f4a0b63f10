#include "odbc/import/import_text.h"

#include <cctype>

namespace import_text {

std::string trimmed(const tStr& text) {
  const std::string whole(text.Str() == nullptr ? "" : text.Str());
  const std::size_t first = whole.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return whole.substr(first, whole.find_last_not_of(" \t") - first + 1);
}

std::string upper(const tStr& text) {
  std::string result = trimmed(text);
  for (char& character : result)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return result;
}

}  // namespace import_text
