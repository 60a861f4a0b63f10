#pragma once
// How the catalog readers put key texts together: an empty owner as any owner ("%"); key
// columns ordered by their positions and joined into a key text; defaults as SQL expressions.
// Table names are taken apart as model/table_name.h says.

#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "model/table_name.h"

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
  // A binary string in PostgreSQL's hex form ('\x4142'::bytea) is its bytes: a literal of them
  // where they are printable ('\x' is the empty string), else the standard hexadecimal literal
  // of the same bytes (X'00FF').
  if (type == "bytea" && inside.compare(0, 2, "\\x") == 0 && inside.size() % 2 == 0 &&
      inside.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
    std::string bytes = "'";
    for (std::size_t hex = 2; hex < inside.size(); hex += 2) {
      const char byte = static_cast<char>(std::stoi(inside.substr(hex, 2), nullptr, 16));
      if (byte < 32 || byte > 126 || byte == '\\') {
        std::string digits = inside.substr(2);
        for (char& digit : digits) digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
        return "X'" + digits + "'";
      }
      bytes += byte == '\'' ? std::string("''") : std::string(1, byte);
    }
    return bytes + "'";
  }
  for (const char* number : {"smallint", "integer", "bigint", "numeric", "real", "double precision"}) {
    if (type != number) continue;
    // A number as written: digits with a sign, a point and an exponent at most.
    const bool plain = !inside.empty() && inside.find_first_not_of("0123456789+-.eE") == std::string::npos &&
                       inside.find_first_of("0123456789") != std::string::npos;
    return plain ? inside : literal;
  }
  return literal;
}
