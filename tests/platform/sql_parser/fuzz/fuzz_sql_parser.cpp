// libFuzzer target of the SQL parser on the shipped grammar: any text parses to a tree or an
// error tree, and every node answers the navigation and search calls consistently.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sql_parser/sql_parser.h"

namespace {

sql_parser::tParser& Parser() {
  static sql_parser::tParser parser = [] {
    sql_parser::tParser loaded;
    if (!loaded.LoadGrammar(SQL_GRAMMAR_FILE)) std::abort();
    return loaded;
  }();
  return parser;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sql_parser::tParser& parser = Parser();
  parser.SetInput(std::string(reinterpret_cast<const char*>(data), size));
  if (!parser.Parse() || parser.Root() != 1) std::abort();
  bool hasError = parser.Find("/.*ERROR", 1) > 0;
  if (hasError == parser.ErrorDescription().empty()) std::abort();
  // Every node: its children point back to it through PrevSibling, values stay within the input.
  int32_t nodes = 0;
  for (int32_t node = 1; parser.ChildCount(node) >= 0; ++node) {
    ++nodes;
    int32_t count = parser.ChildCount(node);
    for (int32_t index = 0; index < count; ++index) {
      int32_t child = parser.Child(node, index);
      if (child <= node) std::abort();
      if (parser.PrevSibling(child) != (index == 0 ? 0 : parser.Child(node, index - 1))) std::abort();
    }
    if (parser.Label(node).empty()) std::abort();
    if (parser.Value(node).size() > size) std::abort();
  }
  int32_t search = parser.StartSearch(".*factor", 1);
  int32_t previous = 0;
  for (int32_t found = parser.FindNext(search); found > 0; found = parser.FindNext(search)) {
    if (found <= previous || found > nodes || parser.Label(found) != "factor") std::abort();
    previous = found;
  }
  parser.EndSearch(search);
  return 0;
}
