#pragma once
// Shared helpers of the SQL parser tests: a parser on the shipped grammar, the matches of a
// pattern as "label=value" texts, and a dump of a tree for failure messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sql_parser/sql_parser.h"

inline sql_parser::tParser LoadedParser() {
  sql_parser::tParser parser;
  EXPECT_TRUE(parser.LoadGrammar(SQL_GRAMMAR_FILE)) << parser.ErrorDescription();
  return parser;
}

// The values of every match of a pattern below a node, in order.
inline std::vector<std::string> MatchValues(sql_parser::tParser& parser, const std::string& pattern,
                                            int32_t node = 1) {
  std::vector<std::string> values;
  int32_t search = parser.StartSearch(pattern, node);
  if (search <= 0) return {"<malformed>"};
  for (int32_t found = parser.FindNext(search); found > 0; found = parser.FindNext(search)) {
    values.push_back(parser.Value(found));
  }
  parser.EndSearch(search);
  return values;
}

// The tree below a node, one line per node, indented by depth: "label = value".
inline std::string DumpTree(const sql_parser::tParser& parser, int32_t node = 1, int depth = 0) {
  if (parser.ChildCount(node) < 0) return "";
  std::string text = std::string(static_cast<size_t>(depth) * 2, ' ') + parser.Label(node) + " = " +
                     parser.Value(node) + "\n";
  for (int32_t index = 0; index < parser.ChildCount(node); ++index) {
    text += DumpTree(parser, parser.Child(node, index), depth + 1);
  }
  return text;
}
