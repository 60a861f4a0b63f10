/*
 * Turns a statement's text into tokens in one forward pass over its bytes. The lexer alternates
 * between skipping what carries no meaning and reading one token, choosing the token's kind from
 * its first byte or two. A shared position, line and column move together, so the place of a token
 * is taken before its bytes are read. The first unreadable piece becomes a last, broken token and
 * stops the pass. The two symbol tables and the name tests also answer which literals a grammar
 * may use, so both sides agree on what a token is.
 */
#include "platform/sql_parser/sql_lexer.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace sql_parser {

namespace {

// Multi-character symbols first: the lexer takes the longest symbol that fits.
constexpr std::array<std::string_view, 8> kLongSymbols = {"<>", "<=", ">=", "!=", "||", "::", "..", "=>"};
// Tried only after the two-character symbols, so "<=" is one token while "< =" is two. A character
// outside this list that starts no other token, such as a lone "@", is an error.
constexpr std::string_view kShortSymbols = "(),.;+-*/%=<>!|&^~{}:";

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
// Bytes of UTF-8 sequences count as letters: names in other scripts stay names.
bool IsNameStart(unsigned char c) {
  // "#" may start a name, so "#tmp" is one word; "$" and "@" may only follow, as in "a$b".
  return IsAsciiLetter(c) || c == '_' || c == '#' || c >= 0x80;
}
bool IsNamePart(unsigned char c) {
  return IsNameStart(c) || IsDigit(c) || c == '$' || c == '@';
}

// Reads one text once: the position is never reset. The text is only viewed, so it must outlive
// the lexer; the result holds offsets and copied names and does not depend on it.
class tLexer {
 public:
  explicit tLexer(std::string_view text) : text_(text) {}

  tLexResult Run() {
    tLexResult result;
    while (true) {
      SkipBlanksAndComments(result);
      if (result.failed) break;
      if (pos_ >= text_.size()) break;
      if (!ReadToken(result)) break;
    }
    // Appended after a failure too, so the list is never empty and a broken token is always the
    // one before it.
    tToken end;
    end.kind = tTokenKind::kEnd;
    end.begin = end.end = static_cast<uint32_t>(text_.size());
    end.line = line_;
    end.column = column_;
    result.tokens.push_back(end);
    return result;
  }

 private:
  // Gives 0 past the end, so lookahead needs no bounds check. A zero byte in the text looks the
  // same, which is why loops that accept arbitrary bytes test Has as well.
  unsigned char At(size_t offset) const {
    return offset < text_.size() ? static_cast<unsigned char>(text_[offset]) : 0;
  }
  bool Has(size_t offset) const { return offset < text_.size(); }

  // Moves over one byte, keeping the line and the column (continuation bytes add no column).
  void Advance() {
    unsigned char c = At(pos_);
    ++pos_;
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column_;
    }
  }
  void AdvanceTo(size_t offset) {
    while (pos_ < offset) Advance();
  }

  // Called before the token's bytes are read, since line and column cannot be recovered once the
  // position has moved. The keyword stays -1; the grammar's ids are filled in later by the parser.
  tToken Start(tTokenKind kind) const {
    tToken token;
    token.kind = kind;
    token.begin = static_cast<uint32_t>(pos_);
    token.line = line_;
    token.column = column_;
    return token;
  }
  void Finish(tLexResult& result, tToken token) {
    token.end = static_cast<uint32_t>(pos_);
    result.tokens.push_back(token);
  }
  // Records the broken token from its start to the end of its line (at most 40 bytes: the error
  // tree shows where the trouble starts, not the rest of the text).
  void Fail(tLexResult& result, tToken token, std::string message) {
    size_t end = token.begin;
    while (end < text_.size() && end - token.begin < 40 && text_[end] != '\n' && text_[end] != '\r') ++end;
    if (end == token.begin && end < text_.size()) ++end;
    token.end = static_cast<uint32_t>(end);
    result.tokens.push_back(token);
    result.failed = true;
    result.errorToken = static_cast<uint32_t>(result.tokens.size() - 1);
    result.error = std::move(message);
    // Moving to the end leaves nothing more to read, so a text reports one error at most.
    pos_ = text_.size();
  }

  // A ";" that ends a line continues the statement on the next one (Visual FoxPro); a statement
  // that ends there reads the same without it.
  bool IsLineContinuation() const {
    // Looks past blanks only: a ";" at the very end of the text, or one followed by a comment,
    // stays a symbol.
    size_t next = pos_ + 1;
    while (At(next) == ' ' || At(next) == '\t') ++next;
    return At(next) == '\n' || At(next) == '\r';
  }

  void SkipBlanksAndComments(tLexResult& result) {
    while (Has(pos_)) {
      unsigned char c = At(pos_);
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        Advance();
      } else if (c == ';' && IsLineContinuation()) {
        Advance();
      } else if (c == '-' && At(pos_ + 1) == '-') {
        while (Has(pos_) && At(pos_) != '\n') Advance();
      } else if (c == '/' && At(pos_ + 1) == '*') {
        tToken start = Start(tTokenKind::kSymbol);
        size_t close = text_.find("*/", pos_ + 2);
        if (close == std::string_view::npos) {
          Fail(result, start, "the comment is not closed");
          return;
        }
        // Walks over the comment instead of jumping, so that the line breaks inside it are
        // counted.
        AdvanceTo(close + 2);
      } else {
        return;
      }
    }
  }

  // Reads a quoted text closed by `close`, a doubled `close` standing for one; the unquoted text
  // goes to `unquoted`. False when the text ends first.
  bool ReadQuoted(char close, std::string* unquoted) {
    Advance();  // the opening quote
    while (Has(pos_)) {
      char c = static_cast<char>(At(pos_));
      if (c == close) {
        // For [a]]b] the first "]" is followed by another, so one "]" is kept and reading goes on;
        // the last one closes the name, giving a]b.
        if (At(pos_ + 1) == static_cast<unsigned char>(close)) {
          if (unquoted) unquoted->push_back(close);
          Advance();
          Advance();
          continue;
        }
        Advance();
        return true;
      }
      if (unquoted) unquoted->push_back(c);
      Advance();
    }
    return false;
  }

  // Reads one token at a byte that is neither blank nor comment; false only after Fail. The order
  // of the tests matters: N'x' must be seen before words, .5 before the symbol ".", and :name
  // before ":".
  bool ReadToken(tLexResult& result) {
    unsigned char c = At(pos_);
    if (c == '\'' || ((c == 'N' || c == 'n') && At(pos_ + 1) == '\'')) {
      tToken token = Start(tTokenKind::kString);
      if (c != '\'') Advance();
      // The unquoted text of a string is not kept; its token covers the prefix and the quotes.
      if (!ReadQuoted('\'', nullptr)) {
        Fail(result, token, "the string is not closed");
        return false;
      }
      Finish(result, token);
      return true;
    }
    if (c == '"' || c == '`' || c == '[') {
      tToken token = Start(tTokenKind::kQuotedName);
      std::string name;
      if (!ReadQuoted(c == '[' ? ']' : static_cast<char>(c), &name)) {
        Fail(result, token, "the quoted name is not closed");
        return false;
      }
      // The index is taken before the name is pushed, so it is the place the name will have.
      token.nameIndex = static_cast<int32_t>(result.names.size());
      result.names.push_back(std::move(name));
      Finish(result, token);
      return true;
    }
    if (IsDigit(c) || (c == '.' && IsDigit(At(pos_ + 1)))) {
      ReadNumber(result);
      return true;
    }
    if (IsNameStart(c)) {
      tToken token = Start(tTokenKind::kWord);
      while (Has(pos_) && IsNamePart(At(pos_))) Advance();
      Finish(result, token);
      return true;
    }
    // "?" stands alone or takes a name or digits, as in ?1, while ":" and "@" need a following
    // name character. In "a::b" the second ":" is none, so "::" is left to the symbols.
    if (c == '?' || ((c == ':' || c == '@') && (IsNamePart(At(pos_ + 1)) || At(pos_ + 1) == '@'))) {
      tToken token = Start(tTokenKind::kParameter);
      Advance();
      while (Has(pos_) && (IsNamePart(At(pos_)) || (c == '@' && At(pos_) == '@'))) Advance();
      Finish(result, token);
      return true;
    }
    for (std::string_view symbol : kLongSymbols) {
      if (text_.substr(pos_, symbol.size()) == symbol) {
        tToken token = Start(tTokenKind::kSymbol);
        AdvanceTo(pos_ + symbol.size());
        Finish(result, token);
        return true;
      }
    }
    if (kShortSymbols.find(static_cast<char>(c)) != std::string_view::npos) {
      tToken token = Start(tTokenKind::kSymbol);
      Advance();
      Finish(result, token);
      return true;
    }
    tToken token = Start(tTokenKind::kSymbol);
    char text[64];
    if (c >= 0x21 && c < 0x7F) {
      std::snprintf(text, sizeof text, "the character \"%c\" is not allowed here", c);
    } else {
      std::snprintf(text, sizeof text, "the character 0x%02X is not allowed here", c);
    }
    Fail(result, token, text);
    return false;
  }

  void ReadNumber(tLexResult& result) {
    tToken token = Start(tTokenKind::kNumber);
    // Without a hex digit after the "x" this is no hex number: "0x" gives the number 0 and the
    // word x.
    if (At(pos_) == '0' && (At(pos_ + 1) == 'x' || At(pos_ + 1) == 'X') && std::isxdigit(At(pos_ + 2))) {
      AdvanceTo(pos_ + 2);
      while (Has(pos_) && std::isxdigit(At(pos_))) Advance();
      Finish(result, token);
      return;
    }
    while (IsDigit(At(pos_))) Advance();
    // "1..5" or "t..x" keep their ".." symbol: a dot starts a fraction only once.
    if (At(pos_) == '.' && At(pos_ + 1) != '.') {
      Advance();
      while (IsDigit(At(pos_))) Advance();
    }
    unsigned char e = At(pos_);
    if (e == 'e' || e == 'E') {
      // The exponent is looked at before anything is consumed: "1e+5" is one number, but "1e"
      // gives the number 1 and the word e, and "1e+" leaves the "+" as a symbol too.
      size_t digits = pos_ + 1;
      if (At(digits) == '+' || At(digits) == '-') ++digits;
      if (IsDigit(At(digits))) {
        AdvanceTo(digits);
        while (IsDigit(At(pos_))) Advance();
      }
    }
    Finish(result, token);
  }

  std::string_view text_;
  size_t pos_ = 0;
  uint32_t line_ = 1;
  uint32_t column_ = 1;
};

}  // namespace

const char* TokenKindLabel(tTokenKind kind) {
  // There is no default case, so a compiler that checks enum switches can point out a kind without
  // a label.
  switch (kind) {
    case tTokenKind::kWord:
      return "word";
    case tTokenKind::kQuotedName:
      return "quoted_name";
    case tTokenKind::kNumber:
      return "number";
    case tTokenKind::kString:
      return "string";
    case tTokenKind::kParameter:
      return "parameter";
    case tTokenKind::kSymbol:
      return "symbol";
    case tTokenKind::kEnd:
      break;
  }
  return "end_of_text";
}

tLexResult Tokenize(std::string_view text) {
  return tLexer(text).Run();
}

bool IsLexerSymbol(std::string_view text) {
  for (std::string_view symbol : kLongSymbols) {
    if (text == symbol) return true;
  }
  return text.size() == 1 && kShortSymbols.find(text[0]) != std::string_view::npos;
}

bool IsLexerWord(std::string_view text) {
  // Applies the same tests as the word branch of ReadToken, so "ORDER" passes while "ORDER BY" and
  // "2ND" do not.
  if (text.empty() || !IsNameStart(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text) {
    if (!IsNamePart(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace sql_parser
