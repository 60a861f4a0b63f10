#include "views/grammar_parser.h"

namespace {

// Argument descriptions: one variant-type code per argument, in call order.
constexpr char kText[] = "\x08";
constexpr char kNode[] = "\x03";
constexpr char kNodeIndex[] = "\x03\x03";
constexpr char kTextNode[] = "\x08\x03";
constexpr char kShort[] = "\x02";

}  // namespace

tGrammarParser::tGrammarParser() {
  Create(kGrammarParserClassId);
}

int32_t tGrammarParser::IntResult(bool called, int32_t failure) {
  int32_t value = failure;
  if (!called || !ResultInt(value)) return failure;
  return value;
}

tTmpStr tGrammarParser::StringResult(bool called) {
  tString value;
  if (!called || !ResultString(value)) return tTmpStr();
  return tTmpStr(value);
}

bool tGrammarParser::SetGrammar(const tStr& path) {
  bool loaded = false;
  if (!Call("SetGrammar", kText, path) || !ResultBool(loaded)) return false;
  return loaded;
}

bool tGrammarParser::SetInputString(const tStr& text) {
  bool taken = true;
  if (!Call("SetInputString", kText, text) || !ResultBool(taken)) return true;
  return taken;
}

int32_t tGrammarParser::Parse() {
  return IntResult(Call("Parse", ""), 0);
}

int32_t tGrammarParser::GetRoot() {
  return IntResult(Call("GetRoot", ""), -1);
}

int32_t tGrammarParser::GetChild(int32_t node, int32_t index) {
  return IntResult(Call("GetChild", kNodeIndex, node, index), -1);
}

int32_t tGrammarParser::GetPrevSibling(int32_t node) {
  return IntResult(Call("GetPrevSibling", kNode, node), -1);
}

int32_t tGrammarParser::GetNumChildren(int32_t node) {
  return IntResult(Call("GetNumChildren", kNode, node), -1);
}

tTmpStr tGrammarParser::GetLabel(int32_t node) {
  return StringResult(Call("GetLabel", kNode, node));
}

tTmpStr tGrammarParser::GetValue(int32_t node) {
  return StringResult(Call("GetValue", kNode, node));
}

int32_t tGrammarParser::GetLine(int32_t node) {
  return IntResult(Call("GetLine", kNode, node), 0);
}

int32_t tGrammarParser::GetColumn(int32_t node) {
  return IntResult(Call("GetColumn", kNode, node), 0);
}

int32_t tGrammarParser::StartSearch(const tStr& pattern, int32_t node) {
  return IntResult(Call("StartSearch", kTextNode, pattern, node), -1);
}

int32_t tGrammarParser::Find(const tStr& pattern, int32_t node) {
  return IntResult(Call("Find", kTextNode, pattern, node), -1);
}

int32_t tGrammarParser::FindNext(int32_t search) {
  return IntResult(Call("FindNext", kNode, search), 0);
}

void tGrammarParser::EndSearch(int32_t search) {
  Call("EndSearch", kNode, search);
}

tTmpStr tGrammarParser::GetErrorDescription(int16_t errorNumber) {
  return StringResult(Call("GetErrorDescription", kShort, errorNumber));
}

int32_t tGrammarParser::CountMatches(const tStr& pattern, int32_t node) {
  const int32_t search = StartSearch(pattern, node);
  int32_t count = 0;
  while (FindNext(search) > 0) ++count;
  if (search > 0) EndSearch(search);
  return count;
}
