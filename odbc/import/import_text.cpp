#include "odbc/import/import_text.h"

namespace import_text {

std::string trimmed(const tStr& text) {
  const std::string whole(text.Str() == nullptr ? "" : text.Str());
  const std::size_t first = whole.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return whole.substr(first, whole.find_last_not_of(" \t") - first + 1);
}

}  // namespace import_text
