#include "platform/sql_parser/sql_parse_engine.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sql_parser {

namespace {

constexpr uint32_t kMaxErrorTokens = 3;  // tokens shown below an ERROR node
constexpr size_t kMaxShownToken = 40;    // bytes of a token quoted in an error text

// The packrat interpreter.
//
// Match(expr) tries one expression at the current token position. On success it moves the
// position past what it read and pushes the nodes it made onto stack_; on failure it leaves both
// as they were. A rule that makes a node gathers what its body pushed into a node of the arena;
// a helper rule leaves its body's nodes to the caller. The result of a memoised rule at a
// position (failure, or its end and its nodes, kept in pool_) is computed once and replayed on
// every later call, so the work stays linear in the number of tokens whatever the backtracking.
// Arena nodes may be shared by several memoised results; the final tree copies the ones on the
// successful path.
class tEngine {
 public:
  tEngine(const tGrammar& grammar, const std::vector<tToken>& tokens, const tParseLimits& limits)
      : grammar_(grammar), tokens_(tokens), limits_(limits) {
    ruleCount_ = static_cast<size_t>(grammar.MemoSlotCount());
    memo_.assign(tokens.size() * ruleCount_, kUnknown);
  }

  // Parses from the start rule; true with the root's arena node in *root.
  bool Run(int32_t* root) {
    bool matched = MatchRule(0);
    if (!matched || aborted_ || stack_.size() != 1) return false;
    *root = stack_[0];
    return true;
  }

  // The results kept for backtracking are not needed once the parse is done.
  void ReleaseMemo() {
    std::vector<int32_t>().swap(memo_);
    std::vector<tMemoResult>().swap(results_);
  }

  bool Aborted() const { return aborted_; }
  // Where the parse failed: the depth limit's place, else the farthest failed token.
  uint32_t Farthest() const { return aborted_ ? abortedAt_ : farthest_; }

  struct tArenaNode {
    int32_t rule;
    uint32_t tokenBegin;
    uint32_t tokenEnd;
    uint32_t childOffset;  // in pool_
    uint32_t childCount;
  };
  const tArenaNode& Node(int32_t index) const { return arena_[static_cast<size_t>(index)]; }
  int32_t PoolEntry(uint32_t index) const { return pool_[index]; }

 private:
  static constexpr int32_t kUnknown = -1;
  static constexpr int32_t kFailed = -2;

  struct tMemoResult {
    uint32_t end;
    uint32_t offset;  // in pool_
    uint32_t count;
  };

  void Miss() {
    if (quiet_ == 0 && pos_ > farthest_) farthest_ = pos_;
  }

  void Restore(uint32_t pos, size_t stackSize) {
    pos_ = pos;
    stack_.resize(stackSize);
  }

  bool Match(int32_t index) {
    if (aborted_) return false;
    const tExpr& expr = grammar_.Expr(index);
    const tToken& token = tokens_[pos_];
    switch (expr.op) {
      case tExprOp::kSequence: {
        uint32_t start = pos_;
        size_t mark = stack_.size();
        for (uint32_t item = 0; item < expr.count; ++item) {
          if (!Match(grammar_.Operand(expr, item))) {
            Restore(start, mark);
            return false;
          }
        }
        return true;
      }
      case tExprOp::kChoice:
        for (uint32_t item = 0; item < expr.count; ++item) {
          if (Match(grammar_.Operand(expr, item))) return true;
          if (aborted_) return false;
        }
        return false;
      case tExprOp::kOptional:
        Match(grammar_.Operand(expr, 0));
        return !aborted_;
      case tExprOp::kRepeat:
        // The grammar reader refuses a repetition that can match nothing; the check on progress
        // keeps the loop finite all the same.
        while (true) {
          uint32_t before = pos_;
          if (!Match(grammar_.Operand(expr, 0)) || pos_ == before) break;
        }
        return !aborted_;
      case tExprOp::kNot: {
        uint32_t start = pos_;
        size_t mark = stack_.size();
        ++quiet_;
        bool matched = Match(grammar_.Operand(expr, 0));
        --quiet_;
        Restore(start, mark);
        return !matched && !aborted_;
      }
      case tExprOp::kKeyword:
        if (token.kind == tTokenKind::kWord && token.keyword == expr.arg) {
          ++pos_;
          return true;
        }
        Miss();
        return false;
      case tExprOp::kSymbol:
        if (token.kind == tTokenKind::kSymbol && token.keyword == expr.arg) {
          ++pos_;
          return true;
        }
        Miss();
        return false;
      case tExprOp::kTokenClass:
        return MatchClass(static_cast<tTokenClass>(expr.arg), token);
      case tExprOp::kRule:
        return MatchRule(expr.arg);
    }
    return false;
  }

  bool MatchClass(tTokenClass tokenClass, const tToken& token) {
    bool matched = false;
    switch (tokenClass) {
      case tTokenClass::kName:
        matched = token.kind == tTokenKind::kWord && !grammar_.IsReserved(token.keyword);
        break;
      case tTokenClass::kQuoted:
        matched = token.kind == tTokenKind::kQuotedName;
        break;
      case tTokenClass::kNumber:
        matched = token.kind == tTokenKind::kNumber;
        break;
      case tTokenClass::kString:
        matched = token.kind == tTokenKind::kString;
        break;
      case tTokenClass::kParameter:
        matched = token.kind == tTokenKind::kParameter;
        break;
      case tTokenClass::kAny:
        matched = token.kind != tTokenKind::kEnd;
        break;
      case tTokenClass::kEnd:
        if (token.kind == tTokenKind::kEnd) return true;  // reads nothing
        break;
    }
    if (!matched) {
      Miss();
      return false;
    }
    ++pos_;
    return true;
  }

  bool MatchRule(int32_t ruleIndex) {
    const tRule& rule = grammar_.Rules()[static_cast<size_t>(ruleIndex)];
    int32_t slot = grammar_.MemoSlot(ruleIndex);
    size_t memoIndex = slot >= 0 ? pos_ * ruleCount_ + static_cast<size_t>(slot) : 0;
    if (slot >= 0) {
      int32_t known = memo_[memoIndex];
      if (known == kFailed) return false;
      if (known >= 0) {
        const tMemoResult& result = results_[static_cast<size_t>(known)];
        stack_.insert(stack_.end(), pool_.begin() + result.offset,
                      pool_.begin() + result.offset + result.count);
        pos_ = result.end;
        return true;
      }
    }
    if (depth_ >= limits_.maxRuleDepth) {
      aborted_ = true;
      abortedAt_ = pos_;
      return false;
    }
    ++depth_;
    uint32_t start = pos_;
    size_t mark = stack_.size();
    bool matched = Match(rule.body);
    --depth_;
    if (aborted_) return false;
    if (matched && rule.makesNode) {
      tArenaNode node{ruleIndex, start, pos_, static_cast<uint32_t>(pool_.size()),
                      static_cast<uint32_t>(stack_.size() - mark)};
      pool_.insert(pool_.end(), stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
      stack_.resize(mark);
      stack_.push_back(static_cast<int32_t>(arena_.size()));
      arena_.push_back(node);
    }
    if (slot >= 0) {
      if (!matched) {
        memo_[memoIndex] = kFailed;
      } else {
        tMemoResult result{pos_, static_cast<uint32_t>(pool_.size()),
                           static_cast<uint32_t>(stack_.size() - mark)};
        pool_.insert(pool_.end(), stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
        memo_[memoIndex] = static_cast<int32_t>(results_.size());
        results_.push_back(result);
      }
    }
    return matched;
  }

  const tGrammar& grammar_;
  const std::vector<tToken>& tokens_;
  tParseLimits limits_;
  size_t ruleCount_ = 0;
  uint32_t pos_ = 0;
  uint32_t depth_ = 0;
  uint32_t farthest_ = 0;  // the farthest token a terminal failed at: where a syntax error is
  int quiet_ = 0;          // inside a not-predicate, failures do not count
  bool aborted_ = false;   // the rule depth limit was reached
  uint32_t abortedAt_ = 0;
  std::vector<int32_t> stack_;
  std::vector<tArenaNode> arena_;
  std::vector<int32_t> pool_;
  std::vector<tMemoResult> results_;
  std::vector<int32_t> memo_;  // [position * ruleCount_ + slot]: result index, kUnknown, kFailed
};

// Copies the successful parse into the tree, in pre-order, without recursion.
void CopyTree(const tEngine& engine, const tGrammar& grammar, int32_t root, tParseTree* tree) {
  struct tPending {
    int32_t arena;
    int32_t parent;
  };
  std::vector<tPending> pending = {{root, 0}};
  while (!pending.empty()) {
    tPending item = pending.back();
    pending.pop_back();
    const tEngine::tArenaNode& node = engine.Node(item.arena);
    int32_t handle = tree->Append(grammar.Rules()[static_cast<size_t>(node.rule)].name, node.tokenBegin,
                                  node.tokenEnd, item.parent, node.childCount);
    for (uint32_t index = node.childCount; index > 0; --index) {
      pending.push_back({engine.PoolEntry(node.childOffset + index - 1), handle});
    }
  }
  tree->Finish();
}

std::string Place(const tToken& token) {
  return "Syntax error at line " + std::to_string(token.line) + ", column " + std::to_string(token.column) +
         ": ";
}

std::string Shown(const std::string& text, const tToken& token) {
  std::string shown = text.substr(token.begin, token.end - token.begin);
  if (shown.size() > kMaxShownToken) shown = shown.substr(0, kMaxShownToken) + "...";
  return shown;
}

// The error tree: the root holds "ERROR", which holds the tokens from `at` on (up to three,
// end of text included).
void MakeErrorTree(const tGrammar& grammar, uint32_t at, tParseTree* tree) {
  const std::vector<tToken>& tokens = tree->Tokens();
  uint32_t last = std::min<uint32_t>(static_cast<uint32_t>(tokens.size()), at + kMaxErrorTokens);
  uint32_t all = static_cast<uint32_t>(tokens.size()) - 1;  // the end token covers nothing
  int32_t root = tree->Append(grammar.Rules()[0].name, 0, all, 0, 1);
  int32_t error = tree->Append("ERROR", at, std::min(last, all), root, last - at);
  for (uint32_t index = at; index < last; ++index) {
    tree->Append(TokenKindLabel(tokens[index].kind), index, index + 1, error, 0);
  }
  tree->Finish();
}

}  // namespace

void MakeRefusedTree(const tGrammar& grammar, tParseTree* tree) {
  int32_t root = tree->Append(grammar.Rules()[0].name, 0, 0, 0, 1);
  tree->Append("ERROR", 0, 0, root, 0);
  tree->Finish();
}

std::string ParseStatement(const tGrammar& grammar, std::string text, const tParseLimits& limits,
                           tParseTree* tree) {
  tLexResult lex = Tokenize(text);
  // Words and symbols get their grammar ids once, so that matching compares numbers.
  std::string upper;
  for (tToken& token : lex.tokens) {
    if (token.kind == tTokenKind::kWord) {
      upper.assign(text, token.begin, token.end - token.begin);
      for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      token.keyword = grammar.KeywordId(upper);
    } else if (token.kind == tTokenKind::kSymbol) {
      token.keyword = grammar.SymbolId(std::string_view(text).substr(token.begin, token.end - token.begin));
    }
  }

  // Deep nesting is refused before parsing: each level costs the interpreter stack.
  uint32_t tooDeep = 0;
  bool nestedTooDeeply = false;
  if (!lex.failed) {
    uint32_t depth = 0;
    for (uint32_t index = 0; index < lex.tokens.size(); ++index) {
      const tToken& token = lex.tokens[index];
      if (token.kind != tTokenKind::kSymbol || token.end - token.begin != 1) continue;
      char c = text[token.begin];
      if (c == '(' && ++depth > limits.maxParenDepth) {
        tooDeep = index;
        nestedTooDeeply = true;
        break;
      }
      if (c == ')' && depth > 0) --depth;
    }
  }

  std::string error;
  if (lex.failed) {
    uint32_t at = lex.errorToken;
    error = Place(lex.tokens[at]) + lex.error;
    tree->Reset(std::move(text), std::move(lex));
    MakeErrorTree(grammar, at, tree);
    return error;
  }
  tree->Reset(std::move(text), std::move(lex));
  const std::vector<tToken>& tokens = tree->Tokens();
  if (tokens.size() > limits.maxTokens) {
    MakeErrorTree(grammar, limits.maxTokens, tree);
    return Place(tokens[limits.maxTokens]) + "the statement is longer than " +
           std::to_string(limits.maxTokens) + " words and symbols";
  }
  if (nestedTooDeeply) {
    MakeErrorTree(grammar, tooDeep, tree);
    return Place(tokens[tooDeep]) + "the statement is nested too deeply (more than " +
           std::to_string(limits.maxParenDepth) + " levels of parentheses)";
  }

  tEngine engine(grammar, tokens, limits);
  int32_t root = 0;
  if (engine.Run(&root)) {
    engine.ReleaseMemo();
    CopyTree(engine, grammar, root, tree);
    return std::string();
  }
  uint32_t at = std::min<uint32_t>(engine.Farthest(), static_cast<uint32_t>(tokens.size()) - 1);
  const tToken& token = tokens[at];
  if (engine.Aborted()) {
    error = Place(token) + "the statement is nested too deeply";
  } else if (token.kind == tTokenKind::kEnd) {
    error = Place(token) + "the statement ends too early";
  } else {
    error = Place(token) + "\"" + Shown(tree->Text(), token) + "\" is not expected here";
  }
  MakeErrorTree(grammar, at, tree);
  return error;
}

}  // namespace sql_parser
