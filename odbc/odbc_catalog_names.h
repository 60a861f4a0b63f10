#pragma once
// How the catalog readers take names apart and put key texts together: "owner.table" at the
// first dot, an empty owner as any owner ("%"); key columns ordered by their positions, joined
// into a key text and taken out of one again.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Key columns with their positions, in key order.
using tKeyColumns = std::vector<std::pair<long, std::string>>;

// Inserts the column after every column whose position is not greater (rows of equal position
// keep their order).
inline void insert_by_position(tKeyColumns& columns, long position, std::string column) {
  auto place = columns.begin();
  while (place != columns.end() && place->first <= position) ++place;
  columns.insert(place, {position, std::move(column)});
}

// The key text: the columns joined with " , ".
inline std::string key_text(const tKeyColumns& columns) {
  std::string text;
  for (const auto& column : columns) text += (text.empty() ? "" : " , ") + column.second;
  return text;
}

// The parts of a key text between its commas, untrimmed.
inline std::vector<std::string> key_text_parts(const std::string& keyText) {
  std::vector<std::string> parts;
  const std::string text = keyText + ",";
  std::size_t start = 0;
  for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return parts;
}
