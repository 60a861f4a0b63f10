#pragma once
// The lexer of SQL statements: splits a text into tokens with their place (byte offsets, line
// and column), skipping blanks and comments.
//
// Token kinds: words (keywords and unquoted names, compared without regard to case), quoted
// names ("x", `x`, [x], a doubled closing quote standing for one), numbers, strings ('x', N'x'),
// parameters (?, :name, @name), symbols and one end-of-text token that always closes the list.
// A text the lexer cannot read (an unterminated string, quoted name or comment, a character that
// starts no token) ends the list early: the broken token is the last one before end of text and
// the error names its place.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sql_parser {

enum class tTokenKind : uint8_t { kWord, kQuotedName, kNumber, kString, kParameter, kSymbol, kEnd };

// The label of a token kind in an error tree ("word", "quoted_name", ...).
const char* TokenKindLabel(tTokenKind kind);

struct tToken {
  tTokenKind kind = tTokenKind::kEnd;
  uint32_t begin = 0;      // byte offset of the first character in the text
  uint32_t end = 0;        // byte offset after the last character
  uint32_t line = 1;       // 1-based
  uint32_t column = 1;     // 1-based, in characters (UTF-8 sequences count once)
  int32_t keyword = -1;    // a word's keyword or a symbol's id in the grammar, -1 for none
  int32_t nameIndex = -1;  // a quoted name's unquoted text in tLexResult::names, -1 for none
};

struct tLexResult {
  std::vector<tToken> tokens;      // always ends with one kEnd token
  std::vector<std::string> names;  // unquoted texts of the quoted names
  bool failed = false;
  uint32_t errorToken = 0;  // with failed: the index of the broken token
  std::string error;        // with failed: what is wrong, without the place
};

// Splits text into tokens; never fails on length (the caller bounds the text).
tLexResult Tokenize(std::string_view text);

// The symbols the lexer makes (multi-character ones first): a grammar may use only these.
bool IsLexerSymbol(std::string_view text);

// True for a text the lexer reads as one word (a keyword a grammar may name).
bool IsLexerWord(std::string_view text);

}  // namespace sql_parser
