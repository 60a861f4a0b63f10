#pragma once
// How the catalog readers take names apart and put key texts together: "owner.table" at the
// first dot outside double quotes, an empty owner as any owner ("%"); key columns ordered by
// their positions and joined into a key text; defaults as SQL expressions.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// A catalog's default as an SQL expression to write after DEFAULT: a string literal followed
// by a cast (PostgreSQL writes 'A'::character varying, '-1.5'::numeric) loses the cast, and
// a literal cast to a number type is the number; NULL is no default; any other text stays as
// the catalog wrote it.
inline std::string catalog_default(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  const std::string value = text.substr(first, last - first + 1);
  // A NULL default is none (a column that may hold NULL holds it when no default is given).
  if (value == "NULL" || value == "null" || value.rfind("NULL::", 0) == 0) return {};
  if (value.front() != '\'') return value;
  // The end of the literal: its closing quote (a doubled one stays inside).
  std::size_t at = 1;
  std::string inside;
  for (;; ++at) {
    if (at >= value.size()) return value;  // not closed
    if (value[at] != '\'') {
      inside += value[at];
      continue;
    }
    if (at + 1 < value.size() && value[at + 1] == '\'') {
      inside += value[at++];
      continue;
    }
    break;
  }
  const std::string literal = value.substr(0, at + 1);
  if (value.compare(at + 1, 2, "::") != 0) return value;
  const std::string type = value.substr(at + 3);
  if (type.empty() || type.find_first_not_of("abcdefghijklmnopqrstuvwxyz_ []") != std::string::npos)
    return value;
  for (const char* number : {"smallint", "integer", "bigint", "numeric", "real", "double precision"}) {
    if (type != number) continue;
    // A number as written: digits with a sign, a point and an exponent at most.
    const bool plain = !inside.empty() && inside.find_first_not_of("0123456789+-.eE") == std::string::npos &&
                       inside.find_first_of("0123456789") != std::string::npos;
    return plain ? inside : literal;
  }
  return literal;
}
