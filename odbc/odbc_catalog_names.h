#pragma once
// How the catalog readers take their name arguments apart: "owner.table" at the first dot, an
// empty owner as any owner ("%").

#include <string>
#include <string_view>

#include "foundation/string.h"

struct tOwnerAndTable {
  std::string owner = "%";
  std::string table;
};

inline tOwnerAndTable split_table_name(const tStr& name) {
  const std::string_view text(name.Str());
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return {"%", std::string(text)};
  return {dot == 0 ? std::string("%") : std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

inline std::string any_when_empty(const tStr& text) {
  return text.IsEmpty() ? std::string("%") : std::string(text.Str());
}
