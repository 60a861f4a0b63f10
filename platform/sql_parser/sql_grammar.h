#pragma once
// A grammar read from a grammar file (the notation is described at the top of data/sql.gmr).
//
// The grammar is a set of rules, the first being the start rule. A rule whose name starts with
// "_" is a helper: it makes no node, the nodes of its parts go to the caller's node. Every other
// rule makes one node labelled by its name. A rule's body is a tree of expressions kept in one
// array; operands of a sequence or choice are listed in `operands_`.
//
// Invariants once Load* has returned true: every rule reference names a rule, no rule can call
// itself without reading a token (no left recursion), no repetition can match nothing, every
// literal is a word or a symbol the lexer makes.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sql_parser {

enum class tExprOp : uint8_t {
  kSequence,    // every operand in turn
  kChoice,      // the first operand that matches
  kOptional,    // operand 0 or nothing
  kRepeat,      // operand 0 as often as it matches
  kNot,         // matches nothing, and only where operand 0 does not match
  kKeyword,     // arg: the keyword id
  kSymbol,      // arg: the symbol id
  kTokenClass,  // arg: a tTokenClass
  kRule,        // arg: the rule index
};

enum class tTokenClass : int32_t { kName, kQuoted, kNumber, kString, kParameter, kAny, kEnd };

struct tExpr {
  tExprOp op = tExprOp::kSequence;
  int32_t arg = 0;
  uint32_t first = 0;  // sequence, choice, optional, repeat, not: first operand in operands_
  uint32_t count = 0;  // number of operands
  uint32_t line = 0;   // line of the grammar file, for errors
};

struct tRule {
  std::string name;
  bool makesNode = true;
  int32_t body = -1;  // expression index
  uint32_t line = 0;
};

class tGrammar {
 public:
  // Reads the file; false sets *error to "file:line: what is wrong" (or "file: ..." when the
  // file cannot be read) and leaves the grammar empty.
  bool LoadFile(const std::string& path, std::string* error);
  bool LoadText(std::string_view text, const std::string& fileName, std::string* error);

  bool Empty() const { return rules_.empty(); }
  const std::vector<tRule>& Rules() const { return rules_; }
  const tExpr& Expr(int32_t index) const { return exprs_[static_cast<size_t>(index)]; }
  int32_t Operand(const tExpr& expr, uint32_t index) const { return operands_[expr.first + index]; }

  // The id of a keyword (its text in upper case) or a symbol, -1 when the grammar has none.
  int32_t KeywordId(std::string_view upperWord) const;
  int32_t SymbolId(std::string_view symbol) const;
  bool IsReserved(int32_t keyword) const {
    return keyword >= 0 && static_cast<size_t>(keyword) < reserved_.size() && reserved_[keyword];
  }
  const std::string& KeywordText(int32_t keyword) const { return keywords_[static_cast<size_t>(keyword)]; }

  // The engine keeps the results of a rule at each token position for the rules that make a
  // node and those called from more than one place (a helper called from one place is reached
  // at a position only as often as its one caller, which is memoised): slot, or -1.
  int32_t MemoSlot(int32_t rule) const { return memoSlots_[static_cast<size_t>(rule)]; }
  int32_t MemoSlotCount() const { return memoSlotCount_; }

 private:
  friend class tGrammarReader;
  void Clear();

  std::vector<tRule> rules_;
  std::vector<tExpr> exprs_;
  std::vector<int32_t> operands_;
  std::vector<std::string> keywords_;  // by id, upper case
  std::vector<bool> reserved_;         // by keyword id
  std::vector<std::string> symbols_;   // by id
  std::unordered_map<std::string, int32_t> keywordIds_;
  std::unordered_map<std::string, int32_t> symbolIds_;
  std::vector<int32_t> memoSlots_;  // by rule
  int32_t memoSlotCount_ = 0;
};

}  // namespace sql_parser
