#pragma once
// The name a catalog gives a table of an owner, written as one text and taken apart again:
// "owner.table" at the first dot outside double quotes, a part holding a dot or beginning with
// a double quote in double quotes; a driver without owners (SQLite) keeps the whole name.

#include <string>
#include <string_view>

#include "foundation/string.h"

struct tOwnerAndTable {
  std::string owner = "%";
  std::string table;
};

// Whether a part of a qualified name must stand in double quotes to be found again: it holds a
// dot or begins with a double quote.
inline bool name_part_needs_quotes(std::string_view part) {
  return part.find('.') != std::string_view::npos || (!part.empty() && part.front() == '"');
}

// A part in double quotes, quotes inside doubled.
inline std::string quoted_name_part(std::string_view part) {
  std::string quoted = "\"";
  for (const char character : part) {
    if (character == '"') quoted += '"';
    quoted += character;
  }
  return quoted + "\"";
}

// The name a catalog reader gives a table of an owner: "owner.table", the table alone without
// an owner; a part holding a dot or beginning with a double quote stands in double quotes, so
// split_table_name gives back both parts unchanged.
inline std::string qualified_table_name(std::string_view owner, std::string_view table) {
  const auto part = [](std::string_view text) {
    return name_part_needs_quotes(text) ? quoted_name_part(text) : std::string(text);
  };
  return owner.empty() ? part(table) : part(owner) + "." + part(table);
}

// The parts of a table name as qualified_table_name writes it: the owner before the first dot
// outside double quotes ("%" when there is none or it is empty), the table after it; a part in
// double quotes loses them (a doubled quote inside is one).
inline tOwnerAndTable split_table_name(const tStr& name) {
  const std::string_view text(name.Str());
  // One part from `at`: quoted to its closing quote, else to the next dot; `at` goes past it.
  const auto read_part = [&text](std::size_t& at, bool toEnd) {
    std::string part;
    if (at < text.size() && text[at] == '"') {
      std::size_t inside = at + 1;
      std::string unquoted;
      while (inside < text.size()) {
        if (text[inside] == '"') {
          if (inside + 1 < text.size() && text[inside + 1] == '"') {
            unquoted += '"';
            inside += 2;
            continue;
          }
          break;
        }
        unquoted += text[inside++];
      }
      const std::size_t after = inside + 1;
      // A closed quote that ends the part; anything else is a plain part.
      if (inside < text.size() && (after == text.size() || (!toEnd && text[after] == '.'))) {
        at = after;
        return unquoted;
      }
    }
    const std::size_t end = toEnd ? std::string_view::npos : text.find('.', at);
    part = std::string(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end == std::string_view::npos ? text.size() : end;
    return part;
  };
  std::size_t at = 0;
  std::string first = read_part(at, false);
  if (at >= text.size()) return {"%", first};
  ++at;  // the dot
  std::string table = read_part(at, true);
  return {first.empty() ? std::string("%") : first, table};
}

// The parts of a table name of a driver with owners, or of one without them (SQLite): there
// the whole name is the table's, dots and quotes and all.
inline tOwnerAndTable split_table_name(const tStr& name, bool owners) {
  return owners ? split_table_name(name) : tOwnerAndTable{"%", std::string(name.Str())};
}

// The name of a table of a driver with owners as qualified_table_name writes it; of one without
// them the table's name as it stands.
inline std::string qualified_table_name(std::string_view owner, std::string_view table, bool owners) {
  return owners || !owner.empty() ? qualified_table_name(owner, table) : std::string(table);
}
