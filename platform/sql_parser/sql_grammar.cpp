/*
 * Reads a grammar from its text notation into flat tables of rules, expressions and operands that
 * refer to each other by index. tGrammarReader takes one token at a time, and its
 * recursive-descent methods append to the tGrammar being loaded; references to rules are kept by
 * name and filled in once the rules are all read. Checks then refuse undefined rules, repetitions
 * that can match nothing, and left recursion. The loading calls leave either a complete grammar or
 * an empty one with a message in error.
 */
#include "platform/sql_parser/sql_grammar.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "platform/sql_parser/sql_lexer.h"

namespace sql_parser {

namespace {

constexpr size_t kMaxGrammarBytes = 1 << 20;  // a grammar file is a few kilobytes

// Changes ASCII letters alone, so the result does not depend on the locale.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool IsIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsIdentPart(char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// For a literal, text holds the content without its quotes; for a directive it includes the "@".
// The default kind kEnd is what the end of the text yields.
struct tGrammarToken {
  enum tKind { kIdent, kDirective, kLiteral, kPunct, kEnd } kind = kEnd;
  std::string text;
  uint32_t line = 1;
};

}  // namespace

// The reader of the grammar notation: a tokenizer and a recursive-descent parser of rules,
// then the checks the engine relies on (references, left recursion, empty repetition).
class tGrammarReader {
 public:
  tGrammarReader(std::string_view text, const std::string& fileName) : text_(text), file_(fileName) {}

  std::string error;

  bool Read(tGrammar& grammar) {
    grammar_ = &grammar;
    // The reading methods share one convention: on entry token_ is the first token of their
    // construct, and on success it is the first one after it. This call sets that up.
    if (!Next()) return false;
    while (token_.kind != tGrammarToken::kEnd) {
      if (token_.kind == tGrammarToken::kDirective) {
        if (!ReadDirective()) return false;
      } else if (!ReadRule()) {
        return false;
      }
    }
    if (grammar.rules_.empty()) return Fail(token_.line, "the grammar has no rules");
    // The order matters: Resolve fills in the rule indexes and nullable_, which both later checks
    // read.
    return Resolve() && CheckRepetitions() && CheckLeftRecursion();
  }

 private:
  bool Fail(uint32_t line, const std::string& message) {
    // The first message is kept, so a caller that fails in turn cannot cover the real cause.
    if (error.empty()) error = file_ + ":" + std::to_string(line) + ": " + message;
    return false;
  }

  // Reads the next token into token_; false on a malformed one.
  bool Next() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
    token_ = tGrammarToken();
    token_.line = line_;
    if (pos_ >= text_.size()) return true;
    char c = text_[pos_];
    if (IsIdentStart(c) || c == '@') {
      // A lone "@" passes here as a directive with no name and is refused by ReadDirective.
      size_t start = pos_++;
      while (pos_ < text_.size() && IsIdentPart(text_[pos_])) ++pos_;
      token_.kind = c == '@' ? tGrammarToken::kDirective : tGrammarToken::kIdent;
      token_.text = std::string(text_.substr(start, pos_ - start));
      return true;
    }
    if (c == '\'') {
      ++pos_;
      while (true) {
        if (pos_ >= text_.size() || text_[pos_] == '\n') return Fail(line_, "the literal is not closed");
        if (text_[pos_] == '\'') {
          // A doubled quote stands for one quote: 'it''s' yields it's. A literal cannot run over a
          // line end, so a forgotten quote is reported on its own line.
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            token_.text.push_back('\'');
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        token_.text.push_back(text_[pos_++]);
      }
      token_.kind = tGrammarToken::kLiteral;
      return true;
    }
    if (std::string_view("=|;()[]{}!").find(c) != std::string_view::npos) {
      token_.kind = tGrammarToken::kPunct;
      token_.text = std::string(1, c);
      ++pos_;
      return true;
    }
    return Fail(line_, std::string("unexpected character '") + c + "'");
  }

  bool IsPunct(const char* text) const { return token_.kind == tGrammarToken::kPunct && token_.text == text; }

  bool Expect(const char* punct, const char* what) {
    if (IsPunct(punct)) return Next();
    // Appended, not summed: GCC 12 warns falsely (-Warray-bounds) on the sum of a literal's string.
    std::string message = "expected ";
    message += what;
    return Fail(token_.line, message);
  }

  // Returns the word's id, making one at first use. Words are stored in upper case, so 'select'
  // and 'SELECT' share an id. The id indexes keywords_ and reserved_ alike, so the two must grow
  // together.
  int32_t Keyword(const std::string& word) {
    std::string upper = Upper(word);
    auto found = grammar_->keywordIds_.find(upper);
    if (found != grammar_->keywordIds_.end()) return found->second;
    int32_t id = static_cast<int32_t>(grammar_->keywords_.size());
    grammar_->keywords_.push_back(upper);
    grammar_->reserved_.push_back(false);
    grammar_->keywordIds_.emplace(upper, id);
    return id;
  }

  int32_t Symbol(const std::string& symbol) {
    auto found = grammar_->symbolIds_.find(symbol);
    if (found != grammar_->symbolIds_.end()) return found->second;
    int32_t id = static_cast<int32_t>(grammar_->symbols_.size());
    grammar_->symbols_.push_back(symbol);
    grammar_->symbolIds_.emplace(symbol, id);
    return id;
  }

  bool ReadDirective() {
    if (token_.text != "@reserved") return Fail(token_.line, "unknown directive \"" + token_.text + "\"");
    if (!Next()) return false;
    // An empty list is accepted. At the end of the text the token is no identifier, so a missing
    // ";" ends in an error and not in an endless loop.
    while (!IsPunct(";")) {
      if (token_.kind != tGrammarToken::kIdent) return Fail(token_.line, "expected a reserved word or ';'");
      // Keyword makes an id when the word is new, so the directive may stand before or after the
      // rules that use the word.
      grammar_->reserved_[static_cast<size_t>(Keyword(token_.text))] = true;
      if (!Next()) return false;
    }
    return Next();
  }

  bool ReadRule() {
    if (token_.kind != tGrammarToken::kIdent ||
        !(token_.text[0] == '_' || (token_.text[0] >= 'a' && token_.text[0] <= 'z'))) {
      return Fail(token_.line, "expected a rule name (lower case, or \"_\" first for a helper rule)");
    }
    tRule rule;
    rule.name = token_.text;
    rule.line = token_.line;
    // A rule whose name starts with "_" is a helper and is marked as making no node of its own.
    rule.makesNode = rule.name[0] != '_';
    if (ruleIndex_.count(rule.name))
      return Fail(token_.line, "the rule \"" + rule.name + "\" is defined twice");
    if (!Next() || !Expect("=", "'=' after the rule name")) return false;
    int32_t body = ReadChoice();
    if (body < 0) return false;
    if (!IsPunct(";")) return Fail(token_.line, "expected ';' at the end of the rule \"" + rule.name + "\"");
    if (!Next()) return false;
    rule.body = body;
    // The index is taken before push_back, so it is the place the rule is about to get.
    ruleIndex_.emplace(rule.name, static_cast<int32_t>(grammar_->rules_.size()));
    grammar_->rules_.push_back(std::move(rule));
    return true;
  }

  // The operands of an expression lie in one block of operands_, so callers collect them first and
  // add the parent after its children. For a (b | c) the expressions are a=0, b=1, c=2, the choice
  // 3 and the sequence 4. The choice owns operands 0 and 1 (values 1, 2), the sequence operands 2
  // and 3 (values 0, 3).
  int32_t AddExpr(tExprOp op, int32_t arg, const std::vector<int32_t>& operands, uint32_t line) {
    tExpr expr;
    expr.op = op;
    expr.arg = arg;
    expr.first = static_cast<uint32_t>(grammar_->operands_.size());
    expr.count = static_cast<uint32_t>(operands.size());
    expr.line = line;
    grammar_->operands_.insert(grammar_->operands_.end(), operands.begin(), operands.end());
    grammar_->exprs_.push_back(expr);
    return static_cast<int32_t>(grammar_->exprs_.size() - 1);
  }

  // Nested groups are bounded so that a damaged grammar file cannot exhaust the stack.
  int32_t ReadChoice() {
    // The body of a rule is level 1, so 99 groups may nest inside it. The failing exits do not
    // lower the count, which does no harm as a failure ends the whole read.
    if (++nesting_ > 100) {
      Fail(token_.line, "the expression is nested too deeply");
      return -1;
    }
    uint32_t line = token_.line;
    std::vector<int32_t> alternatives;
    while (true) {
      int32_t sequence = ReadSequence();
      if (sequence < 0) return -1;
      alternatives.push_back(sequence);
      if (!IsPunct("|")) break;
      if (!Next()) return -1;
    }
    --nesting_;
    // A single alternative is returned as it is, without a choice around it; ReadSequence does the
    // same for a single item.
    return alternatives.size() == 1 ? alternatives[0] : AddExpr(tExprOp::kChoice, 0, alternatives, line);
  }

  int32_t ReadSequence() {
    uint32_t line = token_.line;
    std::vector<int32_t> items;
    // A "=" ends the sequence too: it belongs to the next rule when a ";" is missing.
    while (token_.kind != tGrammarToken::kEnd && !IsPunct("|") && !IsPunct(";") && !IsPunct(")") &&
           !IsPunct("]") && !IsPunct("}") && !IsPunct("=")) {
      int32_t item = ReadItem();
      if (item < 0) return -1;
      items.push_back(item);
    }
    // This refuses an empty alternative such as the one in "a | ;" as well as empty brackets.
    // Something optional has to be written with "[ ]".
    if (items.empty()) {
      Fail(token_.line, "expected an expression");
      return -1;
    }
    return items.size() == 1 ? items[0] : AddExpr(tExprOp::kSequence, 0, items, line);
  }

  int32_t ReadItem() {
    uint32_t line = token_.line;
    if (IsPunct("!")) {
      if (!Next()) return -1;
      // The operand is one item, so "!a b" means not a, followed by b; a longer operand needs
      // parentheses.
      int32_t operand = ReadItem();
      return operand < 0 ? -1 : AddExpr(tExprOp::kNot, 0, {operand}, line);
    }
    if (IsPunct("(") || IsPunct("[") || IsPunct("{")) {
      char open = token_.text[0];
      const char* close = open == '(' ? ")" : open == '[' ? "]" : "}";
      if (!Next()) return -1;
      int32_t inner = ReadChoice();
      if (inner < 0) return -1;
      if (!IsPunct(close)) {
        Fail(token_.line, std::string("expected '") + close + "'");
        return -1;
      }
      if (!Next()) return -1;
      // Parentheses just group, so they return the inner expression and add none. "[x]" and "{x}"
      // wrap it as optional or repeated.
      if (open == '(') return inner;
      return AddExpr(open == '[' ? tExprOp::kOptional : tExprOp::kRepeat, 0, {inner}, line);
    }
    if (token_.kind == tGrammarToken::kLiteral) {
      std::string literal = token_.text;
      int32_t expr;
      if (IsLexerWord(literal)) {
        expr = AddExpr(tExprOp::kKeyword, Keyword(literal), {}, line);
      } else if (IsLexerSymbol(literal)) {
        expr = AddExpr(tExprOp::kSymbol, Symbol(literal), {}, line);
      } else {
        Fail(line, "'" + literal + "' is neither a word nor a symbol of the lexer");
        return -1;
      }
      return Next() ? expr : -1;
    }
    if (token_.kind == tGrammarToken::kIdent) {
      std::string name = token_.text;
      int32_t expr;
      // The case of the first letter decides: an upper-case one names a token class, a lower-case
      // one or "_" a rule. ReadRule accepts no upper-case start, so the two cannot clash.
      if (name[0] >= 'A' && name[0] <= 'Z') {
        // The index found here is stored as arg, so the order must agree with tTokenClass: END
        // gives 6, which Nullable compares with tTokenClass::kEnd.
        static const char* const kClasses[] = {"NAME",      "QUOTED", "NUMBER", "STRING",
                                               "PARAMETER", "ANY",    "END"};
        int32_t found = -1;
        for (int32_t index = 0; index < 7; ++index) {
          if (name == kClasses[index]) found = index;
        }
        if (found < 0) {
          Fail(line, "unknown token class \"" + name + "\"");
          return -1;
        }
        expr = AddExpr(tExprOp::kTokenClass, found, {}, line);
      } else {
        // Resolved once every rule is read.
        expr = AddExpr(tExprOp::kRule, -1, {}, line);
        // The expression is remembered by index and not by pointer, because exprs_ may move as it
        // grows.
        references_.push_back({expr, name});
      }
      return Next() ? expr : -1;
    }
    Fail(line, token_.kind == tGrammarToken::kEnd ? "the grammar ends inside a rule"
                                                  : "unexpected \"" + token_.text + "\"");
    return -1;
  }

  // Turns the remembered names into rule indexes, then gives out the memo slots and works out
  // which rules can match nothing. Since this runs after the last rule, a rule may use one defined
  // further down, or itself.
  bool Resolve() {
    for (const auto& [expr, name] : references_) {
      auto found = ruleIndex_.find(name);
      if (found == ruleIndex_.end()) {
        return Fail(grammar_->exprs_[static_cast<size_t>(expr)].line,
                    "the rule \"" + name + "\" is not defined");
      }
      grammar_->exprs_[static_cast<size_t>(expr)].arg = found->second;
    }
    std::vector<int32_t> references(grammar_->rules_.size(), 0);
    for (const auto& reference : references_) {
      ++references[static_cast<size_t>(grammar_->exprs_[static_cast<size_t>(reference.first)].arg)];
    }
    grammar_->memoSlots_.assign(grammar_->rules_.size(), -1);
    for (size_t rule = 0; rule < grammar_->rules_.size(); ++rule) {
      // Rules that make a node get a slot, and so do helpers referred to more than once; a helper
      // used in one place keeps -1. Slots are numbered without gaps, so memoSlotCount_ is also
      // their total.
      if (grammar_->rules_[rule].makesNode || references[rule] > 1) {
        grammar_->memoSlots_[rule] = grammar_->memoSlotCount_++;
      }
    }
    // This must follow the loop that fills in arg: Nullable uses it as an index into nullable_,
    // and an unresolved reference still holds -1.
    ComputeNullable();
    return true;
  }

  // nullable_[rule]: the rule can match without reading a token (fixpoint over the rules).
  void ComputeNullable() {
    nullable_.assign(grammar_->rules_.size(), false);
    bool changed = true;
    // Entries go from false to true and not back, so the loop ends. With "_a = _b; _b = ['X'];"
    // the first pass marks _b, the second marks _a, and the third changes nothing.
    while (changed) {
      changed = false;
      for (size_t rule = 0; rule < grammar_->rules_.size(); ++rule) {
        if (!nullable_[rule] && Nullable(grammar_->rules_[rule].body)) {
          nullable_[rule] = true;
          changed = true;
        }
      }
    }
  }

  // Tells whether the expression can match without reading a token. A rule reference is answered
  // from nullable_ and not followed, so recursive rules cannot make this loop.
  bool Nullable(int32_t index) const {
    const tExpr& expr = grammar_->Expr(index);
    switch (expr.op) {
      case tExprOp::kSequence:
        for (uint32_t item = 0; item < expr.count; ++item) {
          if (!Nullable(grammar_->Operand(expr, item))) return false;
        }
        return true;
      case tExprOp::kChoice:
        for (uint32_t item = 0; item < expr.count; ++item) {
          if (Nullable(grammar_->Operand(expr, item))) return true;
        }
        return false;
      case tExprOp::kOptional:
      case tExprOp::kRepeat:
      case tExprOp::kNot:
        // An optional part or a repetition may match zero times, and "!" looks ahead without
        // reading.
        return true;
      case tExprOp::kTokenClass:
        // END is the one token class counted as reading nothing.
        return expr.arg == static_cast<int32_t>(tTokenClass::kEnd);
      case tExprOp::kRule:
        return nullable_[static_cast<size_t>(expr.arg)];
      case tExprOp::kKeyword:
      case tExprOp::kSymbol:
        break;
    }
    return false;
  }

  bool CheckRepetitions() {
    for (const tExpr& expr : grammar_->exprs_) {
      // "{ [a] }" is refused, because its inner part could succeed again and again without moving
      // forward.
      if (expr.op == tExprOp::kRepeat && Nullable(grammar_->Operand(expr, 0))) {
        return Fail(expr.line, "the repetition can match nothing");
      }
    }
    return true;
  }

  // The rules an expression can call before it reads a token.
  void LeftCalls(int32_t index, std::vector<int32_t>& calls) const {
    const tExpr& expr = grammar_->Expr(index);
    switch (expr.op) {
      case tExprOp::kSequence:
        for (uint32_t item = 0; item < expr.count; ++item) {
          int32_t operand = grammar_->Operand(expr, item);
          LeftCalls(operand, calls);
          // This leaves the loop, not the switch. In "[a] b c" both a and b are collected, since a
          // may be skipped; c is not, provided b has to read a token.
          if (!Nullable(operand)) break;
        }
        break;
      case tExprOp::kChoice:
      case tExprOp::kOptional:
      case tExprOp::kRepeat:
      case tExprOp::kNot:
        // The operand of "!" is tried at the same position, so its calls count although it reads
        // nothing.
        for (uint32_t item = 0; item < expr.count; ++item) LeftCalls(grammar_->Operand(expr, item), calls);
        break;
      case tExprOp::kRule:
        calls.push_back(expr.arg);
        break;
      default:
        break;
    }
  }

  bool CheckLeftRecursion() {
    size_t count = grammar_->rules_.size();
    std::vector<std::vector<int32_t>> calls(count);
    for (size_t rule = 0; rule < count; ++rule) LeftCalls(grammar_->rules_[rule].body, calls[rule]);
    // Depth-first search for a cycle; colour 1 = on the path, 2 = done.
    std::vector<uint8_t> colour(count, 0);
    for (size_t start = 0; start < count; ++start) {
      if (colour[start]) continue;
      // The path is kept in a vector and not on the call stack, so a long chain of rules cannot
      // exhaust it. Each entry holds a rule and the position of its next callee.
      std::vector<std::pair<int32_t, size_t>> path = {{static_cast<int32_t>(start), 0}};
      colour[start] = 1;
      while (!path.empty()) {
        auto& [rule, next] = path.back();
        if (next < calls[static_cast<size_t>(rule)].size()) {
          // next is advanced before the push_back below, which may move the path's memory and
          // leave the references rule and next dangling.
          int32_t callee = calls[static_cast<size_t>(rule)][next++];
          // A callee already on the path closes a cycle. For "expr = expr '+' term" the calls of
          // expr hold expr itself, whose colour is 1, so the rule is reported at once; longer
          // cycles are found the same way.
          if (colour[static_cast<size_t>(callee)] == 1) {
            const tRule& cyclic = grammar_->rules_[static_cast<size_t>(callee)];
            return Fail(cyclic.line, "the rule \"" + cyclic.name + "\" is left-recursive");
          }
          if (colour[static_cast<size_t>(callee)] == 0) {
            colour[static_cast<size_t>(callee)] = 1;
            path.push_back({callee, 0});
          }
        } else {
          // A finished rule is not searched again, even when many others call it.
          colour[static_cast<size_t>(rule)] = 2;
          path.pop_back();
        }
      }
    }
    return true;
  }

  // A view of the caller's text, which must stay valid while the reader is in use.
  std::string_view text_;
  std::string file_;
  size_t pos_ = 0;
  uint32_t line_ = 1;
  int nesting_ = 0;
  tGrammarToken token_;
  tGrammar* grammar_ = nullptr;
  std::unordered_map<std::string, int32_t> ruleIndex_;
  // Pairs of the kRule expression that still lacks its target and the name written there.
  std::vector<std::pair<int32_t, std::string>> references_;
  std::vector<bool> nullable_;
};

void tGrammar::Clear() {
  *this = tGrammar();
}

bool tGrammar::LoadFile(const std::string& path, std::string* error) {
  // The old grammar goes first, so a file that cannot be read leaves an empty grammar and not the
  // previous one. On failure the message is written through error, which must not be null.
  Clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = path + ": the grammar file cannot be read";
    return false;
  }
  std::string text;
  // One byte more than allowed is asked for, so that a file over the limit shows without reading
  // all of it. A shorter file ends the read early, and gcount gives the true length.
  text.resize(kMaxGrammarBytes + 1);
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  if (text.size() > kMaxGrammarBytes) {
    *error = path + ": the grammar file is larger than 1 MB";
    return false;
  }
  return LoadText(text, path, error);
}

bool tGrammar::LoadText(std::string_view text, const std::string& fileName, std::string* error) {
  Clear();
  tGrammarReader reader(text, fileName);
  if (!reader.Read(*this)) {
    *error = reader.error;
    // The reader writes straight into this object, so a failure can leave half-filled tables, with
    // rule references still at -1.
    Clear();
    return false;
  }
  return true;
}

// The word must come in upper case, as Keyword stored it: with SELECT in the grammar, "select"
// still gives -1.
int32_t tGrammar::KeywordId(std::string_view upperWord) const {
  auto found = keywordIds_.find(std::string(upperWord));
  return found == keywordIds_.end() ? -1 : found->second;
}

// Symbols are compared exactly as the grammar wrote them; -1 means that no rule uses this one.
int32_t tGrammar::SymbolId(std::string_view symbol) const {
  auto found = symbolIds_.find(std::string(symbol));
  return found == symbolIds_.end() ? -1 : found->second;
}

}  // namespace sql_parser
