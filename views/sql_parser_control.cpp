/*
 * Puts a grammar-driven parser behind named automation methods. Each handler checks the number and
 * kinds of its arguments, calls the parser and packs the answer into a variant; nodes and searches
 * travel as plain integers. A client sets the grammar and the input, parses, and then walks from
 * the root or searches by pattern. The handlers share one parser, so new input affects the nodes a
 * client still holds.
 */
#include "views/sql_parser_control.h"

#include <memory>
#include <string>
#include <vector>

#include "views/grammar_parser.h"

namespace {

using tArgs = std::vector<tVariant>;

// The arguments arrive in automation order: the last argument first. These read argument n of
// the call order out of a list of count arguments; false when it has another kind.
bool int_arg(const tArgs& args, size_t count, size_t n, int32_t& out) {
  // Turns call order into list order: of two arguments, n = 0 reads args[1] and n = 1 reads
  // args[0]. The caller must have checked that the list holds count entries, since the index is
  // not tested here.
  const tVariant& arg = args[count - 1 - n];
  // Only these integer kinds pass; a number sent as text is refused, not converted.
  if (arg.type != tVarType::I4 && arg.type != tVarType::I2 && arg.type != tVarType::UI1) return false;
  out = arg.intValue;
  return true;
}

bool text_arg(const tArgs& args, size_t count, size_t n, std::string& out) {
  const tVariant& arg = args[count - 1 - n];
  if (arg.type != tVarType::BStr) return false;
  out = arg.text;
  return true;
}

}  // namespace

// The handlers capture this, so they work on the parser of this very object and must not be called
// after it is gone.
tSqlParserControl::tSqlParserControl() {
  AddMethod("SetGrammar", [this](const tArgs& args, tVariant& result) {
    std::string path;
    if (args.size() != 1 || !text_arg(args, 1, 0, path)) return false;
    // A grammar that does not load is still a successful call: the handler returns true and the
    // result carries the false. Returning false is kept for wrong arguments.
    result = tVariant::MakeBool(parser_.LoadGrammar(path));
    return true;
  });
  AddMethod("SetInputString", [this](const tArgs& args, tVariant& result) {
    std::string text;
    if (args.size() != 1 || !text_arg(args, 1, 0, text)) return false;
    // The text is a local copy of the argument, so it can be moved into the parser.
    parser_.SetInput(std::move(text));
    result = tVariant::MakeBool(true);
    return true;
  });
  AddMethod("Parse", [this](const tArgs& args, tVariant& result) {
    if (!args.empty()) return false;
    // Answers with the integer 1 or 0, unlike SetGrammar, which answers with a boolean.
    result = tVariant::MakeI4(parser_.Parse() ? 1 : 0);
    return true;
  });
  AddMethod("GetRoot", [this](const tArgs& args, tVariant& result) {
    if (!args.empty()) return false;
    result = tVariant::MakeI4(parser_.Root());
    return true;
  });
  AddMethod("GetChild", [this](const tArgs& args, tVariant& result) {
    int32_t node = 0;
    int32_t index = 0;
    // The node comes first in the call and the index second, so they arrive as index, node.
    if (args.size() != 2 || !int_arg(args, 2, 0, node) || !int_arg(args, 2, 1, index)) return false;
    result = tVariant::MakeI4(parser_.Child(node, index));
    return true;
  });
  AddMethod("GetPrevSibling", [this](const tArgs& args, tVariant& result) {
    int32_t node = 0;
    if (args.size() != 1 || !int_arg(args, 1, 0, node)) return false;
    result = tVariant::MakeI4(parser_.PrevSibling(node));
    return true;
  });
  AddMethod("GetNumChildren", [this](const tArgs& args, tVariant& result) {
    int32_t node = 0;
    if (args.size() != 1 || !int_arg(args, 1, 0, node)) return false;
    result = tVariant::MakeI4(parser_.ChildCount(node));
    return true;
  });
  AddMethod("GetLabel", [this](const tArgs& args, tVariant& result) {
    int32_t node = 0;
    if (args.size() != 1 || !int_arg(args, 1, 0, node)) return false;
    result = tVariant::MakeBStr(parser_.Label(node));
    return true;
  });
  AddMethod("GetValue", [this](const tArgs& args, tVariant& result) {
    int32_t node = 0;
    if (args.size() != 1 || !int_arg(args, 1, 0, node)) return false;
    result = tVariant::MakeBStr(parser_.Value(node));
    return true;
  });
  AddMethod("GetLine", [this](const tArgs& args, tVariant& result) {
    int32_t node = 0;
    if (args.size() != 1 || !int_arg(args, 1, 0, node)) return false;
    result = tVariant::MakeI4(parser_.Line(node));
    return true;
  });
  AddMethod("GetColumn", [this](const tArgs& args, tVariant& result) {
    int32_t node = 0;
    if (args.size() != 1 || !int_arg(args, 1, 0, node)) return false;
    result = tVariant::MakeI4(parser_.Column(node));
    return true;
  });
  AddMethod("StartSearch", [this](const tArgs& args, tVariant& result) {
    std::string pattern;
    int32_t node = 0;
    // The pattern comes first in call order and must be text; the node to search from must be an
    // integer.
    if (args.size() != 2 || !text_arg(args, 2, 0, pattern) || !int_arg(args, 2, 1, node)) return false;
    result = tVariant::MakeI4(parser_.StartSearch(pattern, node));
    return true;
  });
  AddMethod("Find", [this](const tArgs& args, tVariant& result) {
    std::string pattern;
    int32_t node = 0;
    if (args.size() != 2 || !text_arg(args, 2, 0, pattern) || !int_arg(args, 2, 1, node)) return false;
    result = tVariant::MakeI4(parser_.Find(pattern, node));
    return true;
  });
  AddMethod("FindNext", [this](const tArgs& args, tVariant& result) {
    int32_t search = 0;
    // Takes a search number, not a node, as EndSearch does.
    if (args.size() != 1 || !int_arg(args, 1, 0, search)) return false;
    result = tVariant::MakeI4(parser_.FindNext(search));
    return true;
  });
  AddMethod("EndSearch", [this](const tArgs& args, tVariant& result) {
    int32_t search = 0;
    if (args.size() != 1 || !int_arg(args, 1, 0, search)) return false;
    parser_.EndSearch(search);
    // There is nothing to answer, so the result is set to an empty variant.
    result = tVariant();
    return true;
  });
  // The parser keeps one last error; the error number selects nothing more.
  AddMethod("GetErrorDescription", [this](const tArgs& args, tVariant& result) {
    int32_t number = 0;
    // The number must still be given and be an integer, or the call fails.
    if (args.size() != 1 || !int_arg(args, 1, 0, number)) return false;
    result = tVariant::MakeBStr(parser_.ErrorDescription());
    return true;
  });
}

bool register_sql_parser_control() {
  // The only refusal for a well-formed id and a factory is an id already taken.
  register_automation_class(kGrammarParserClassId, [] { return std::make_unique<tSqlParserControl>(); });
  return true;
}
