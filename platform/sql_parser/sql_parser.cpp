/*
 * Ties the grammar, the parse engine and the tree together behind one object. LoadGrammar and
 * SetInput may come in either order; Parse then runs the kept text through the kept grammar and
 * fills the tree. The node methods pass handles on to that tree. LoadGrammar, SetInput and Parse
 * each drop the old tree and its searches first, so no answer mixes two statements.
 */
#include "platform/sql_parser/sql_parser.h"

#include <climits>
#include <exception>
#include <map>
#include <vector>

#include "platform/sql_parser/sql_grammar.h"
#include "platform/sql_parser/sql_parse_engine.h"
#include "platform/sql_parser/sql_tree_search.h"

namespace sql_parser {

namespace {
// Counts bytes, not characters, and is inclusive: a text of exactly 1048576 bytes still goes to
// the engine.
constexpr size_t kMaxInputBytes = 1 << 20;
}

// The parser's state: the grammar, the text to parse, the tree of the last parse and the open
// searches on it. Searches are dropped with the tree; their handles are never reused, so a stale
// handle finds nothing.
struct tParser::tState {
  tGrammar grammar;
  std::string input;
  tParseTree tree;
  // Set only at the end of Parse, so Root() stays 0 after a Parse that found no grammar.
  bool hasTree = false;
  std::string error;
  struct tSearch {
    std::vector<int32_t> matches;
    size_t next = 0;
  };
  std::map<int32_t, tSearch> searches;
  int32_t nextSearch = 1;

  // Leaves grammar, input and error alone, as they outlive the tree.
  void DropTree() {
    tree.Clear();
    hasTree = false;
    searches.clear();
  }
};

tParser::tParser() : state_(std::make_unique<tState>()) {}
tParser::~tParser() = default;
tParser::tParser(tParser&&) noexcept = default;
tParser& tParser::operator=(tParser&&) noexcept = default;

bool tParser::LoadGrammar(const std::string& path) {
  // A moved-from parser has a null state_. LoadGrammar, SetInput and Parse make a fresh one; the
  // other methods test for null.
  if (!state_) state_ = std::make_unique<tState>();
  state_->DropTree();
  try {
    if (!state_->grammar.LoadFile(path, &state_->error)) return false;
  } catch (const std::exception&) {
    // The load may have stopped halfway; an empty grammar makes HasGrammar() false, so Parse
    // refuses to run on the remains.
    state_->grammar = tGrammar();
    state_->error = path + ": the grammar cannot be loaded (out of memory)";
    return false;
  }
  state_->error.clear();
  return true;
}

bool tParser::HasGrammar() const {
  return state_ && !state_->grammar.Empty();
}

void tParser::SetInput(std::string text) {
  if (!state_) state_ = std::make_unique<tState>();
  state_->DropTree();
  state_->input = std::move(text);
}

bool tParser::Parse() {
  if (!state_) state_ = std::make_unique<tState>();
  state_->DropTree();
  if (!HasGrammar()) {
    state_->error = "No grammar is loaded";
    return false;
  }
  tParseLimits limits;
  try {
    if (state_->input.size() > kMaxInputBytes) {
      MakeRefusedTree(state_->grammar, &state_->tree);
      state_->error = "The statement is longer than " + std::to_string(kMaxInputBytes) + " bytes";
    } else {
      // An empty result means success, so a good parse also wipes the previous error. The input is
      // copied, which lets Parse run again on the same text.
      state_->error = ParseStatement(state_->grammar, state_->input, limits, &state_->tree);
    }
  } catch (const std::exception&) {
    // Only allocation can throw here: the statement is too large for the memory at hand.
    state_->tree.Clear();
    // Replaces whatever was half built, so the caller still finds a root with an "ERROR" node and
    // Parse can return true.
    MakeRefusedTree(state_->grammar, &state_->tree);
    state_->error = "The statement is too large to be parsed";
  }
  state_->hasTree = true;
  return true;
}

int32_t tParser::Root() const {
  return state_ && state_->hasTree && state_->tree.Count() > 0 ? 1 : 0;
}

int32_t tParser::ChildCount(int32_t node) const {
  return state_ ? state_->tree.ChildCount(node) : -1;
}

int32_t tParser::Child(int32_t node, int32_t index) const {
  return state_ ? state_->tree.Child(node, index) : 0;
}

int32_t tParser::PrevSibling(int32_t node) const {
  return state_ ? state_->tree.PrevSibling(node) : 0;
}

std::string tParser::Label(int32_t node) const {
  return state_ ? state_->tree.Label(node) : std::string();
}

int32_t tParser::Line(int32_t node) const {
  const tToken* token = state_ ? state_->tree.FirstToken(node) : nullptr;
  return token != nullptr ? static_cast<int32_t>(token->line) : 0;
}

int32_t tParser::Column(int32_t node) const {
  const tToken* token = state_ ? state_->tree.FirstToken(node) : nullptr;
  return token != nullptr ? static_cast<int32_t>(token->column) : 0;
}

std::string tParser::Value(int32_t node) const {
  return state_ ? state_->tree.Value(node) : std::string();
}

int32_t tParser::Find(const std::string& pattern, int32_t node) {
  if (!state_) return -1;
  std::vector<int32_t> matches;
  try {
    if (!state_->tree.Search(pattern, node, &matches)) return -1;
  } catch (const std::exception&) {
    return -1;  // out of memory
  }
  // Search returns document order, so the front match is the first one.
  return matches.empty() ? 0 : matches.front();
}

int32_t tParser::StartSearch(const std::string& pattern, int32_t node) {
  if (!state_) return -1;
  // The last handle given out is INT32_MAX - 1; stopping here keeps the increment below from
  // overflowing.
  if (state_->nextSearch == INT32_MAX) return -1;
  try {
    tState::tSearch search;
    if (!state_->tree.Search(pattern, node, &search.matches)) return -1;
    int32_t handle = state_->nextSearch++;
    // A search without matches is stored too: its handle is valid and FindNext gives 0 at once.
    state_->searches.emplace(handle, std::move(search));
    return handle;
  } catch (const std::exception&) {
    return -1;  // out of memory
  }
}

int32_t tParser::FindNext(int32_t search) {
  if (!state_) return 0;
  auto found = state_->searches.find(search);
  if (found == state_->searches.end()) return 0;
  tState::tSearch& running = found->second;
  // The position stops at the end, so further calls keep giving 0, the same answer as for an
  // unknown handle.
  return running.next < running.matches.size() ? running.matches[running.next++] : 0;
}

void tParser::EndSearch(int32_t search) {
  if (state_) state_->searches.erase(search);
}

std::string tParser::ErrorDescription() const {
  return state_ ? state_->error : std::string();
}

}  // namespace sql_parser
