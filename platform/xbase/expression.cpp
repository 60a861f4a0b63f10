/*
 * Turns the text of an xBase key or filter expression into a typed node tree and computes its
 * value for one record at a time. Compile hands the source to a recursive-descent parser, which
 * pulls tokens from the lexer one ahead, resolves field names against the given list and fixes
 * type and text length of each node as it is built. Subtrees that depend on no record are
 * evaluated during the parse, by the same functions that later serve records, and kept as
 * literals. The evaluator does not recheck operand types, so a new operator or function needs its
 * rules in both parser and evaluator. Failures travel as a false or null return with an error
 * code.
 */
#include "platform/xbase/expression.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/text/code_page.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"
#include "platform/xbase/expression_value.h"

namespace {

using xb_expr::date_value;
using xb_expr::fit_text;
using xb_expr::format_number;

// Bound on a character value built at run time (memo texts have no fixed length).
constexpr std::size_t kMaxRuntimeText = 16u * 1024u * 1024u;

// ---------------------------------------------------------------------------------------------
// Tokens

enum class tTokenKind : uint8_t {
  // Also the kind of a freshly reset token, and the default of tNode::op where a node has no
  // operator.
  kEnd,
  kIdentifier,
  kNumber,
  kString,
  kLeftParen,
  kRightParen,
  kComma,
  kArrow,  // ->
  kPlus,
  kMinus,
  kStar,
  kSlash,
  kPercent,
  kPower,       // ^ or **
  kEqual,       // =
  kExactEqual,  // ==
  kNotEqual,    // <> # !=
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kContains,  // $
  kNot,       // .NOT. or !
  kAnd,
  kOr,
  kTrue,
  kFalse,
};

// One lexical unit. The kind decides which members mean something: number is filled for kNumber,
// and text stays empty for operators and punctuation.
struct tToken {
  tTokenKind kind = tTokenKind::kEnd;
  std::string text;  // identifier (upper case), string contents, number text
  double number = 0.0;
};

// Splits the source into tokens; sets error on a bad character or an unterminated string.
//
// Owned by one compile; the position only moves forward.
class tXbExprLexer {
 public:
  // Keeps a view, not a copy: the source text must outlive the lexer.
  explicit tXbExprLexer(std::string_view source) : source_(source) {}

  // Reads one token from pos_ on. At the end of the source it returns true with kEnd, and does so
  // again on each further call. On false, error holds the code and the token is unusable.
  bool Next(tToken& token, int32_t& error) {
    // The parser passes the same token object each time, so text and number of the previous token
    // have to be cleared here.
    token = tToken{};
    while (pos_ < source_.size() && is_space(source_[pos_])) {
      ++pos_;
    }
    if (pos_ >= source_.size()) {
      token.kind = tTokenKind::kEnd;
      return true;
    }
    const char first = source_[pos_];
    // Names are ASCII letters, digits and underscores. A byte of 0x80 or above outside a string
    // matches no branch and ends as a syntax error in the switch below.
    if (is_letter(first)) {
      const std::size_t start = pos_;
      while (pos_ < source_.size() && (is_letter(source_[pos_]) || is_digit(source_[pos_]))) {
        ++pos_;
      }
      token.kind = tTokenKind::kIdentifier;
      token.text = upper_ascii(source_.substr(start, pos_ - start));
      return true;
    }
    // A leading dot starts a number when a digit follows, so ".5" is a number while ".T." falls
    // through to DotWord. This test must therefore stay ahead of the one for a plain dot.
    if (is_digit(first) || (first == '.' && pos_ + 1 < source_.size() && is_digit(source_[pos_ + 1]))) {
      const std::size_t start = pos_;
      while (pos_ < source_.size() && is_digit(source_[pos_])) {
        ++pos_;
      }
      // The dot is taken only together with a digit after it. In "A=1.AND.B=2" the number ends at
      // "1" and the dot is left to open ".AND."; taking it here would break such sources.
      if (pos_ < source_.size() && source_[pos_] == '.' && pos_ + 1 < source_.size() &&
          is_digit(source_[pos_ + 1])) {
        ++pos_;
        while (pos_ < source_.size() && is_digit(source_[pos_])) {
          ++pos_;
        }
      }
      token.kind = tTokenKind::kNumber;
      token.text.assign(source_.substr(start, pos_ - start));
      token.number = xb_expr::parse_number(token.text);
      return true;
    }
    if (first == '"' || first == '\'' || first == '[') {
      // Three quoting styles and no escape character: a text containing one quote sign is written
      // in another style, as in [it's]. The first matching close sign ends the string.
      const char close = first == '[' ? ']' : first;
      const std::size_t end = source_.find(close, pos_ + 1);
      if (end == std::string_view::npos) {
        error = kXbErrExprString;
        return false;
      }
      token.kind = tTokenKind::kString;
      token.text.assign(source_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
      return true;
    }
    if (first == '.') {
      return DotWord(token, error);
    }
    // Step past the first sign before looking at the next one. Two-sign operators then consume the
    // second sign through Take, and one-sign operators leave it for the following call.
    ++pos_;
    // NUL stands for "nothing follows"; it equals none of the signs that Take is asked for, so
    // pos_ cannot run past the end.
    const char next = pos_ < source_.size() ? source_[pos_] : '\0';
    switch (first) {
      case '(':
        token.kind = tTokenKind::kLeftParen;
        return true;
      case ')':
        token.kind = tTokenKind::kRightParen;
        return true;
      case ',':
        token.kind = tTokenKind::kComma;
        return true;
      case '+':
        token.kind = tTokenKind::kPlus;
        return true;
      case '/':
        token.kind = tTokenKind::kSlash;
        return true;
      case '%':
        token.kind = tTokenKind::kPercent;
        return true;
      case '^':
        token.kind = tTokenKind::kPower;
        return true;
      case '$':
        token.kind = tTokenKind::kContains;
        return true;
      case '#':
        token.kind = tTokenKind::kNotEqual;
        return true;
      case '-':
        // The longest match wins: "->" is read as the alias arrow even where a minus and a greater
        // sign were meant.
        token.kind = Take(next, '>') ? tTokenKind::kArrow : tTokenKind::kMinus;
        return true;
      case '*':
        token.kind = Take(next, '*') ? tTokenKind::kPower : tTokenKind::kStar;
        return true;
      case '=':
        token.kind = Take(next, '=') ? tTokenKind::kExactEqual : tTokenKind::kEqual;
        return true;
      case '!':
        token.kind = Take(next, '=') ? tTokenKind::kNotEqual : tTokenKind::kNot;
        return true;
      case '<':
        // A failed Take moves nothing, so the same next sign can be tested again for "<=" after
        // "<>" did not match.
        if (Take(next, '>')) {
          token.kind = tTokenKind::kNotEqual;
        } else {
          token.kind = Take(next, '=') ? tTokenKind::kLessEqual : tTokenKind::kLess;
        }
        return true;
      case '>':
        token.kind = Take(next, '=') ? tTokenKind::kGreaterEqual : tTokenKind::kGreater;
        return true;
      default:
        error = kXbErrExprSyntax;
        return false;
    }
  }

 private:
  static bool is_space(char byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }
  static bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }
  static bool is_letter(char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_';
  }
  static std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& byte : out) {
      if (byte >= 'a' && byte <= 'z') {
        byte = static_cast<char>(byte - ('a' - 'A'));
      }
    }
    return out;
  }

  // Consumes the looked-at sign when it is the wanted one. next must be the byte at pos_.
  bool Take(char next, char wanted) {
    if (next == wanted) {
      ++pos_;
      return true;
    }
    return false;
  }

  // .AND. .OR. .NOT. .T. .F. .Y. .N.
  bool DotWord(tToken& token, int32_t& error) {
    // pos_ is at the opening dot. The longest word has three letters, so the closing dot is at
    // most 4 bytes on: ".AND." gives exactly 4, while ".TRUE." gives 5 and is refused.
    const std::size_t close = source_.find('.', pos_ + 1);
    if (close == std::string_view::npos || close - pos_ > 4) {
      error = kXbErrExprSyntax;
      return false;
    }
    const std::string word = upper_ascii(source_.substr(pos_ + 1, close - pos_ - 1));
    if (word == "AND") {
      token.kind = tTokenKind::kAnd;
    } else if (word == "OR") {
      token.kind = tTokenKind::kOr;
    } else if (word == "NOT") {
      token.kind = tTokenKind::kNot;
    } else if (word == "T" || word == "Y") {
      token.kind = tTokenKind::kTrue;
    } else if (word == "F" || word == "N") {
      token.kind = tTokenKind::kFalse;
    } else {
      error = kXbErrExprSyntax;
      return false;
    }
    // Moved only on success, past the closing dot.
    pos_ = close + 1;
    return true;
  }

  // Borrowed from the caller of Compile for the length of one parse.
  std::string_view source_;
  // Byte offset of the next unread character; at most source_.size().
  std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Nodes

enum class tNodeKind : uint8_t { kLiteral, kField, kUnary, kBinary, kCall };

// The callable functions, independent of their spelling: TRIM and RTRIM share kTrim. Each value
// needs a case in TypeCall and one in evaluate_call.
enum class tFunction : uint8_t {
  kUpper,
  kLower,
  kStr,
  kSubstr,
  kLeft,
  kRight,
  kPadr,
  kPadl,
  kTrim,
  kLtrim,
  kAlltrim,
  kDtos,
  kDtoc,
  kTtoc,
  kCtod,
  kDate,
  kIif,
  kVal,
  kDeleted,
  kRecno,
  kBintoc,
  kNvl,
};

// One spelling of a function with its inclusive range of argument counts. ParseCall checks the
// range before TypeCall looks at the arguments.
struct tFunctionInfo {
  const char* name;
  tFunction function;
  int minArgs;
  int maxArgs;
};

// Searched in order with an exact comparison, so names must be upper case like the identifiers the
// lexer delivers. ParseCall stops at a fourth argument, so a larger maxArgs would need that bound
// raised too.
constexpr tFunctionInfo kFunctions[] = {
    {"UPPER", tFunction::kUpper, 1, 1}, {"LOWER", tFunction::kLower, 1, 1},
    {"STR", tFunction::kStr, 1, 3},     {"SUBSTR", tFunction::kSubstr, 2, 3},
    {"LEFT", tFunction::kLeft, 2, 2},   {"RIGHT", tFunction::kRight, 2, 2},
    {"PADR", tFunction::kPadr, 2, 3},   {"PADL", tFunction::kPadl, 2, 3},
    {"TRIM", tFunction::kTrim, 1, 1},   {"RTRIM", tFunction::kTrim, 1, 1},
    {"LTRIM", tFunction::kLtrim, 1, 1}, {"ALLTRIM", tFunction::kAlltrim, 1, 1},
    {"DTOS", tFunction::kDtos, 1, 1},   {"DTOC", tFunction::kDtoc, 1, 2},
    {"TTOC", tFunction::kTtoc, 1, 2},   {"CTOD", tFunction::kCtod, 1, 1},
    {"DATE", tFunction::kDate, 0, 0},   {"IIF", tFunction::kIif, 3, 3},
    {"VAL", tFunction::kVal, 1, 1},     {"DELETED", tFunction::kDeleted, 0, 0},
    {"RECNO", tFunction::kRecno, 0, 0}, {"BINTOC", tFunction::kBintoc, 1, 2},
    {"NVL", tFunction::kNvl, 2, 2},
};

// One node of a compiled expression. Owned by its parent (the root by tXbExprTree).
// Invariants: type and length are fixed at compile time; a character node's value is at most
// length bytes when length-bounded functions produced it (fields and memo texts as stored);
// constant nodes depend on no record.
struct tNode {
  tNodeKind kind = tNodeKind::kLiteral;
  // Result type of the subtree. The evaluator relies on the parser having matched it with what the
  // parent expects.
  tXbValueType type = tXbValueType::kCharacter;
  int32_t length = 0;  // character: fixed length in bytes; date: 8
  // Starts true; FieldNode clears it, and composite nodes derive it from their arguments. Fold
  // replaces a composite node that keeps it by its value.
  bool constant = true;
  // When set, length is a nominal figure rather than an upper bound, so the inner steps do not cut
  // the text to it; the final fit in tXbExprTree::Evaluate does.
  bool unbounded = false;            // character: the text may be longer than length (memo texts)
  int32_t depth = 1;                 // height of the subtree: the evaluator's recursion depth
  tTokenKind op = tTokenKind::kEnd;  // unary or binary operator
  tFunction function = tFunction::kUpper;
  // Position in the field list given to Compile, and the index passed to FieldBytes. The record
  // must present its fields in the same order.
  int32_t fieldIndex = -1;
  char fieldType = 'C';
  int32_t width = 0;     // compile-time argument: STR width, LEFT/PADR length, BINTOC size, format
  int32_t decimals = 0;  // compile-time argument: STR decimals
  int codePage = 0;      // UPPER, LOWER: the code page of the table's texts (0: UTF-8)
  // The value when kind is kLiteral, whether written in the source or produced by Fold.
  tXbValue literal;
  // Operands or call arguments in source order. Fold empties the list when the node becomes a
  // literal.
  std::vector<std::unique_ptr<tNode>> args;
};

// ---------------------------------------------------------------------------------------------
// Evaluation

bool evaluate(const tNode& node, const tXbExprRecord* record, tXbValue& out, int32_t& error);

// Compares two character values blank-padded to the longer one, by unsigned bytes.
int compare_padded(std::string_view left, std::string_view right) {
  // The shared part is compared as raw bytes; the rest of the longer text is then compared with
  // blanks. "AB" against "ABC" gives -1 because "C" is above a blank. "AB" against "AB" plus a tab
  // gives 1, since a tab sorts below the blank that pads the left side.
  const std::size_t common = std::min(left.size(), right.size());
  // An empty view may hold a null pointer, which memcmp must not be given even for length 0.
  const int head = common == 0 ? 0 : std::memcmp(left.data(), right.data(), common);
  if (head != 0) {
    return head < 0 ? -1 : 1;
  }
  const std::string_view rest = left.size() > right.size() ? left.substr(common) : right.substr(common);
  // The result when the rest sorts above blanks: whichever side is longer is then the greater one.
  const int sign = left.size() > right.size() ? 1 : -1;
  for (const char byte : rest) {
    const auto value = static_cast<unsigned char>(byte);
    if (value != ' ') {
      return value > ' ' ? sign : -sign;
    }
  }
  return 0;
}

// "=" between texts: the left side compared over the right side's length (a blank-padded left
// side when it is the shorter one).
bool text_equal(std::string_view left, std::string_view right) {
  // Not symmetric: "SMITH" = "SM" is true, "SM" = "SMITH" is false. An empty right side matches
  // any text. A shorter left side is equal when only blanks are missing, as "AB" = "AB  ".
  if (left.size() >= right.size()) {
    return left.substr(0, right.size()) == right;
  }
  return compare_padded(left, right) == 0;
}

// Gives a negative, zero or positive order. The switch looks at the left type alone; the parser
// lets comparisons through only for operands of one type. Dates are ordered by their day number, a
// time of day counting as its fraction.
int compare_values(const tXbValue& left, const tXbValue& right) {
  switch (left.type) {
    case tXbValueType::kCharacter:
      return compare_padded(left.text, right.text);
    case tXbValueType::kLogical:
      return static_cast<int>(left.logical) - static_cast<int>(right.logical);
    case tXbValueType::kNumeric:
    case tXbValueType::kDate:
      break;
  }
  return left.number < right.number ? -1 : (left.number > right.number ? 1 : 0);
}

tXbValue logical_value(bool logical) {
  tXbValue value;
  value.type = tXbValueType::kLogical;
  value.logical = logical;
  return value;
}

tXbValue numeric_value(double number) {
  tXbValue value;
  value.type = tXbValueType::kNumeric;
  value.number = number;
  return value;
}

// Sets no type: it relies on a new tXbValue being a character value. Literal and Evaluate read
// that type back.
tXbValue text_value(std::string text) {
  tXbValue value;
  value.text = std::move(text);
  return value;
}

// Gate for arithmetic results. Overflow to infinity and undefined results become an error instead
// of entering a key: (-8)^0.5 is NaN and fails here. On failure out is left as it was.
bool numeric_result(double number, tXbValue& out, int32_t& error) {
  if (!std::isfinite(number)) {
    error = kXbErrExprComplex;
    return false;
  }
  out = numeric_value(number);
  return true;
}

// Moves a byte offset forward to the next character start, so no character is split.
std::size_t char_start_at_or_after(std::string_view text, std::size_t offset) {
  // UTF-8 continuation bytes have the form 10xxxxxx. In a text beginning with the bytes C3 A9,
  // offset 1 points into the character and moves on to 2.
  while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) {
    ++offset;
  }
  // An offset beyond the text comes back as its size, so a following substr yields an empty view
  // rather than throwing.
  return std::min(offset, text.size());
}

// A pad text of exactly count bytes made of fill's first character (blanks where a multi-byte
// character no longer fits).
std::string pad_text(std::string_view fill, std::size_t count) {
  std::size_t fillLength = utf8_cut(fill, 1);
  char32_t codePoint = 0;
  const std::size_t charLength = utf8_decode(fill, 0, codePoint);
  if (charLength > 0) {
    // When the first character decodes, its whole byte length replaces the one-byte cut, so a
    // multi-byte fill character is repeated intact.
    fillLength = charLength;
  }
  // An empty fill counts as a blank. The unit must not be empty, or the loop below would not end.
  const std::string_view unit = fillLength == 0 ? std::string_view(" ") : fill.substr(0, fillLength);
  std::string pad;
  pad.reserve(count);
  // Whole units only: with a two-byte character and count 5, two units give 4 bytes and the resize
  // adds one blank.
  while (pad.size() + unit.size() <= count) {
    pad.append(unit);
  }
  pad.resize(count, ' ');
  return pad;
}

// Both forms are 8 bytes, the length TypeCall declares for DTOC. A day number below 1 is the empty
// date and gives a blank form of the same size. With ansi unset, 20240315 becomes "03/15/24".
std::string date_to_dtoc(const tXbValue& date, bool ansi) {
  if (date.number < 1.0) {
    return ansi ? std::string(8, ' ') : std::string("  /  /  ");
  }
  if (ansi) {
    return date.text;
  }
  const std::string& text = date.text;  // YYYYMMDD
  // The substr calls need the eight characters of a non-empty date's text; the empty date has
  // already returned above.
  return text.substr(4, 2) + "/" + text.substr(6, 2) + "/" + text.substr(2, 2);
}

// Result sizes have to agree with TypeCall: 14 bytes for the ansi form, otherwise 8 for the date,
// a blank and 11 for the clock, 20 in all. The empty date keeps the same sizes.
std::string date_to_ttoc(const tXbValue& date, bool ansi) {
  if (date.number < 1.0) {
    return ansi ? std::string(14, ' ') : std::string("  /  /     :  :     ");
  }
  // The fraction of the day number is the time of day: .5 gives 43200 seconds, shown as 12:00:00
  // PM.
  auto seconds = static_cast<int64_t>(std::llround((date.number - std::floor(date.number)) * 86400.0));
  // Rounding can reach a full day: .999999 is 86399.91 seconds and rounds to 86400. Without the
  // clamp the clock would read 24:00:00 beside the old date.
  if (seconds >= 86400) {
    seconds = 86399;
  }
  const int64_t hours = seconds / 3600;
  const int64_t minutes = seconds / 60 % 60;
  const int64_t secs = seconds % 60;
  char clock[16];
  if (ansi) {
    std::snprintf(clock, sizeof(clock), "%02d%02d%02d", static_cast<int>(hours), static_cast<int>(minutes),
                  static_cast<int>(secs));
    return date.text + clock;
  }
  // Hours 0 and 12 both print as 12, and the suffix tells them apart; hour 13 prints as 01 PM.
  const int64_t hours12 = hours % 12 == 0 ? 12 : hours % 12;
  std::snprintf(clock, sizeof(clock), "%02d:%02d:%02d %s", static_cast<int>(hours12),
                static_cast<int>(minutes), static_cast<int>(secs), hours < 12 ? "AM" : "PM");
  return date_to_dtoc(date, false) + " " + clock;
}

// CTOD: "MM/DD/YY" or "MM/DD/YYYY" (any non-digit separates); a two-digit year is 19YY.
tXbValue text_to_date(std::string_view text) {
  // Month, day and year as read, with the digit count of each. The counts tell "no digits yet"
  // from a zero and a two-digit year from a longer one.
  int32_t parts[3] = {0, 0, 0};
  int32_t digits[3] = {0, 0, 0};
  int part = 0;
  for (const char byte : text) {
    if (byte >= '0' && byte <= '9') {
      // A fifth digit in one part makes the whole text an empty date; it also keeps the parts
      // small enough for int32_t.
      if (digits[part] >= 4) {
        return date_value(0);
      }
      parts[part] = parts[part] * 10 + (byte - '0');
      ++digits[part];
    } else if (byte == ' ' && digits[part] == 0) {
      // Blanks ahead of a part are skipped, so " 3/ 5/24" is read; a blank after digits separates
      // like any other sign.
      continue;
    } else if (digits[part] > 0 && part < 2) {
      ++part;
    } else {
      // Stops at a separator with no digits before it, or at the first sign after the year. Text
      // behind a complete date is thus ignored.
      break;
    }
  }
  // Fewer than three numbers give the empty date: "03/15" stops in part 1.
  if (part != 2 || digits[2] == 0) {
    return date_value(0);
  }
  int32_t year = parts[2];
  // Decided by the digits written, not by the value: "24" becomes 1924, while "0024" stays year
  // 24.
  if (digits[2] <= 2) {
    year += 1900;
  }
  return date_value(static_cast<double>(xb_expr::julian_of_date(year, parts[0], parts[1])));
}

// The local calendar day, without a time. localtime_r fills a local buffer, so evaluations on
// several threads do not share one.
tXbValue today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return date_value(
      static_cast<double>(xb_expr::julian_of_date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)));
}

// BINTOC: the integer (or, for size 8, the float) as big-endian bytes that sort like the
// numbers; out-of-range integers saturate, so keys stay ordered.
std::string number_to_binary(double number, int32_t size) {
  // TypeCall admits sizes 1, 2, 4 and 8 only; the shifts and the limit below depend on that.
  std::string out(static_cast<std::size_t>(size), '\0');
  uint64_t bits = 0;
  if (size == 8) {
    std::memcpy(&bits, &number, sizeof(bits));
    // IEEE doubles order like integers once the sign is treated: setting the top bit puts positive
    // numbers above negative ones, and inverting all bits of a negative number reverses their
    // order, so the larger magnitude sorts first.
    bits = (bits & 0x8000000000000000ull) != 0 ? ~bits : bits | 0x8000000000000000ull;
  } else {
    // Half the range of the size, added as an offset. For size 1 it is 128: -1 becomes 0x7F, 0
    // becomes 0x80 and 5 becomes 0x85, and 300 is held at 127, stored as 0xFF.
    const double limit = std::ldexp(1.0, size * 8 - 1);
    double whole = std::trunc(number);
    // Must come before the cast: converting a double outside the range of int64_t is undefined.
    whole = std::max(-limit, std::min(limit - 1, whole));
    const auto value = static_cast<int64_t>(whole);
    bits = static_cast<uint64_t>(value + static_cast<int64_t>(limit));
  }
  // Filled from the last byte backwards, which leaves the most significant byte first, as
  // byte-wise key comparison needs.
  for (int32_t pos = size - 1; pos >= 0; --pos) {
    out[static_cast<std::size_t>(pos)] = static_cast<char>(bits & 0xFF);
    bits >>= 8;
  }
  return out;
}

// Evaluates the first argument for all functions but IIF, then applies the function. Further
// arguments are evaluated in their own cases; those that must be known at compile time are read
// from node.width and node.decimals instead. Argument counts and types are taken as checked by the
// parser.
bool evaluate_call(const tNode& node, const tXbExprRecord* record, tXbValue& out, int32_t& error) {
  tXbValue first;
  if (!node.args.empty() && node.function != tFunction::kIif &&
      !evaluate(*node.args[0], record, first, error)) {
    return false;
  }
  switch (node.function) {
    case tFunction::kUpper:
    case tFunction::kLower: {
      // The argument's byte length is kept, so the parts of a concatenated key stay in place.
      const std::size_t length = first.text.size();
      const bool upper = node.function == tFunction::kUpper;
      std::string mapped;
      if (node.codePage == 0) {
        mapped = upper ? text_upper(first.text) : text_lower(first.text);
      } else {
        mapped =
            upper ? code_page_upper(node.codePage, first.text) : code_page_lower(node.codePage, first.text);
      }
      // A mapping that changes the byte count is brought back to the old one here.
      out = text_value(fit_text(std::move(mapped), length));
      return true;
    }
    case tFunction::kStr:
      // TypeCall has set both values, 10 and 0 when the source gives none.
      out = text_value(format_number(first.number, node.width, node.decimals));
      return true;
    // Start and count are in bytes, the start from 1: SUBSTR("ABCDE", 2, 3) begins at offset 1 and
    // gives "BCD". Both ends are moved to character borders, so the result may be shorter than the
    // count.
    case tFunction::kSubstr: {
      tXbValue startValue;
      if (!evaluate(*node.args[1], record, startValue, error)) {
        return false;
      }
      const std::string_view text = first.text;
      double start = std::floor(startValue.number);
      // Reached by starts computed from a record; a literal start below 1 has already failed in
      // TypeCall.
      if (!std::isfinite(start) || start < 1.0) {
        start = 1.0;
      }
      std::size_t count = text.size();
      if (node.args.size() > 2) {
        tXbValue countValue;
        if (!evaluate(*node.args[2], record, countValue, error)) {
          return false;
        }
        const double wanted = std::floor(countValue.number);
        // The cap keeps the conversion to size_t defined for huge values; no text here comes near
        // it. A negative or non-finite count gives an empty text.
        count = (!std::isfinite(wanted) || wanted < 0) ? 0 : static_cast<std::size_t>(std::min(wanted, 1e12));
      }
      // Compared as doubles, before the cast below, so a start of any size is handled. Past the
      // end the result is empty, not an error.
      if (start > static_cast<double>(text.size())) {
        out = text_value(std::string());
        return true;
      }
      const std::size_t begin = char_start_at_or_after(text, static_cast<std::size_t>(start) - 1);
      const std::string_view rest = text.substr(begin);
      out = text_value(std::string(rest.substr(0, utf8_cut(rest, count))));
      return true;
    }
    case tFunction::kLeft:
    case tFunction::kRight: {
      tXbValue countValue;
      if (!evaluate(*node.args[1], record, countValue, error)) {
        return false;
      }
      const double wanted = std::floor(countValue.number);
      const std::size_t count =
          (!std::isfinite(wanted) || wanted < 0) ? 0 : static_cast<std::size_t>(std::min(wanted, 1e12));
      const std::string_view text = first.text;
      if (node.function == tFunction::kLeft) {
        out = text_value(std::string(text.substr(0, utf8_cut(text, count))));
      } else {
        // RIGHT("ABCDE", 2) starts at offset 3. The size test comes first because the unsigned
        // subtraction would wrap around for a count above the size. A start inside a character
        // moves forward, giving fewer bytes than asked.
        const std::size_t begin =
            count >= text.size() ? 0 : char_start_at_or_after(text, text.size() - count);
        out = text_value(std::string(text.substr(begin)));
      }
      return true;
    }
    case tFunction::kPadr:
    case tFunction::kPadl: {
      std::string fill = " ";
      if (node.args.size() > 2) {
        tXbValue fillValue;
        if (!evaluate(*node.args[2], record, fillValue, error)) {
          return false;
        }
        fill = fillValue.text;
      }
      const auto length = static_cast<std::size_t>(node.width);
      std::string text = std::move(first.text);
      // PADL cuts on the right too: both functions turn "ABCDEF" at length 4 into "ABCD".
      if (text.size() > length) {
        text.resize(utf8_cut(text, length));
      }
      // The cut can leave the text below length when a character would be split; the pad covers
      // that gap as well, so the result has exactly length bytes.
      const std::string pad = pad_text(fill, length - text.size());
      out = text_value(node.function == tFunction::kPadr ? text + pad : pad + text);
      return true;
    }
    case tFunction::kTrim:
    case tFunction::kLtrim:
    case tFunction::kAlltrim: {
      // Works on a view and copies once at the end. Only blanks are removed, not tabs or NULs. The
      // result can be shorter than node.length; the missing blanks return when Evaluate fits the
      // complete text.
      std::string_view text = first.text;
      // Each test excludes the one function that must not strip this side, so ALLTRIM passes
      // through both loops.
      if (node.function != tFunction::kLtrim) {
        while (!text.empty() && text.back() == ' ') {
          text.remove_suffix(1);
        }
      }
      if (node.function != tFunction::kTrim) {
        while (!text.empty() && text.front() == ' ') {
          text.remove_prefix(1);
        }
      }
      out = text_value(std::string(text));
      return true;
    }
    case tFunction::kDtos:
      // The text holds the date without its time, so values of the same day give the same eight
      // characters.
      out = text_value(first.number < 1.0 ? std::string(8, ' ') : first.text);
      return true;
    case tFunction::kDtoc:
      out = text_value(date_to_dtoc(first, node.width == 1));
      return true;
    case tFunction::kTtoc:
      out = text_value(date_to_ttoc(first, node.width == 1));
      return true;
    case tFunction::kCtod:
      out = text_to_date(first.text);
      return true;
    case tFunction::kDate:
      out = today();
      return true;
    case tFunction::kIif: {
      // The condition and the chosen branch are evaluated, the other branch is not: IIF(N=0, 0,
      // 1/N) does not divide by zero. A constant branch was already folded during the parse, so a
      // literal 1/0 fails there whichever way the condition goes.
      tXbValue condition;
      if (!evaluate(*node.args[0], record, condition, error) ||
          !evaluate(*node.args[condition.logical ? 1 : 2], record, out, error)) {
        return false;
      }
      if (out.type == tXbValueType::kCharacter && !node.unbounded) {
        // Both branches give the same length, so a key keeps its layout.
        out.text = fit_text(std::move(out.text), static_cast<std::size_t>(node.length));
      }
      return true;
    }
    case tFunction::kVal:
      out = numeric_value(xb_expr::parse_number(first.text));
      return true;
    case tFunction::kDeleted:
      // ParseCall marks DELETED and RECNO as not constant, so they are not folded without a
      // record.
      out = logical_value(record != nullptr && record->IsDeleted());
      return true;
    case tFunction::kRecno:
      out = numeric_value(record != nullptr ? record->RecordNumber() : 0);
      return true;
    case tFunction::kBintoc:
      out = text_value(number_to_binary(first.number, node.width));
      return true;
    case tFunction::kNvl:
      // Fields here are never null: the first argument stands.
      out = std::move(first);
      if (out.type == tXbValueType::kCharacter && !node.unbounded) {
        out.text = fit_text(std::move(out.text), static_cast<std::size_t>(node.length));
      }
      return true;
  }
  // Every tFunction value returns above; this answers a value outside the enumeration.
  error = kXbErrExprOther;
  return false;
}

// Evaluates the left side, then the right side unless the left one already decides a logical
// operator. Operand types were matched by tXbExprParser::Binary, so the cases tell only the
// permitted pairs apart.
bool evaluate_binary(const tNode& node, const tXbExprRecord* record, tXbValue& out, int32_t& error) {
  tXbValue left;
  if (!evaluate(*node.args[0], record, left, error)) {
    return false;
  }
  if (node.op == tTokenKind::kAnd || node.op == tTokenKind::kOr) {
    // A true left side settles .OR. and a false one settles .AND.; otherwise the right side is the
    // result. In "N<>0 .AND. 10/N>1" the division is therefore skipped for N = 0.
    if (left.logical == (node.op == tTokenKind::kOr)) {
      out = logical_value(left.logical);
      return true;
    }
    return evaluate(*node.args[1], record, out, error);
  }
  tXbValue right;
  if (!evaluate(*node.args[1], record, right, error)) {
    return false;
  }
  const tXbValueType leftType = left.type;
  const tXbValueType rightType = right.type;
  switch (node.op) {
    case tTokenKind::kPlus:
      if (leftType == tXbValueType::kCharacter) {
        // Declared lengths are bounded by the parser, but memo texts can exceed theirs, so the
        // actual size is checked before appending.
        if (left.text.size() + right.text.size() > kMaxRuntimeText) {
          error = kXbErrExprLength;
          return false;
        }
        left.text += right.text;
        out = std::move(left);
        return true;
      }
      if (leftType == tXbValueType::kDate || rightType == tXbValueType::kDate) {
        // Number and date may stand in either order here; the day count is taken from the other
        // side.
        const tXbValue& date = leftType == tXbValueType::kDate ? left : right;
        const double days = leftType == tXbValueType::kDate ? right.number : left.number;
        // An empty date stays empty whatever is added, rather than becoming a day near the start
        // of the calendar.
        out = date.number < 1.0 ? date_value(0) : date_value(date.number + days);
        return true;
      }
      return numeric_result(left.number + right.number, out, error);
    case tTokenKind::kMinus:
      if (leftType == tXbValueType::kCharacter) {
        // The left side's trailing blanks move to the end of the result.
        if (left.text.size() + right.text.size() > kMaxRuntimeText) {
          error = kXbErrExprLength;
          return false;
        }
        // For an all-blank text find_last_not_of returns npos, and adding 1 wraps to 0, so nothing
        // is kept and all blanks move. "AB  " - "CD" gives "ABCD  ": the size stays the sum of
        // both sides.
        const std::size_t kept = left.text.find_last_not_of(' ') + 1;
        const std::size_t blanks = left.text.size() - kept;
        left.text.resize(kept);
        left.text += right.text;
        left.text.append(blanks, ' ');
        out = std::move(left);
        return true;
      }
      if (leftType == tXbValueType::kDate && rightType == tXbValueType::kDate) {
        // Whole days: both times are dropped before subtracting. With an empty date on either side
        // the difference is 0.
        return numeric_result(left.number < 1.0 || right.number < 1.0
                                  ? 0.0
                                  : std::floor(left.number) - std::floor(right.number),
                              out, error);
      }
      if (leftType == tXbValueType::kDate) {
        out = left.number < 1.0 ? date_value(0) : date_value(left.number - right.number);
        return true;
      }
      return numeric_result(left.number - right.number, out, error);
    case tTokenKind::kStar:
      return numeric_result(left.number * right.number, out, error);
    case tTokenKind::kSlash:
    case tTokenKind::kPercent:
      // Checked for both operators: fmod by zero would give NaN and the quotient an infinity or
      // NaN, which would be reported under a different code.
      if (right.number == 0.0) {
        error = kXbErrExprValue;
        return false;
      }
      if (node.op == tTokenKind::kSlash) {
        return numeric_result(left.number / right.number, out, error);
      }
      {
        // xBase modulus takes the sign of the divisor.
        double rest = std::fmod(left.number, right.number);
        // fmod takes the sign of the dividend. -7 % 3 leaves -1 and becomes 2; 7 % -3 leaves 1 and
        // becomes -2. A rest of zero needs no shift.
        if (rest != 0.0 && ((rest < 0) != (right.number < 0))) {
          rest += right.number;
        }
        return numeric_result(rest, out, error);
      }
    case tTokenKind::kPower:
      return numeric_result(std::pow(left.number, right.number), out, error);
    case tTokenKind::kEqual:
      // Texts follow the prefix rule of text_equal, which differs from the ordering operators: for
      // "SMITH" and "SM" both "=" and ">" are true.
      out = logical_value(leftType == tXbValueType::kCharacter ? text_equal(left.text, right.text)
                                                               : compare_values(left, right) == 0);
      return true;
    case tTokenKind::kExactEqual:
      // Texts must agree in length and bytes, trailing blanks included: "AB" == "AB " is false
      // although "=" calls them equal.
      out = logical_value(leftType == tXbValueType::kCharacter ? left.text == right.text
                                                               : compare_values(left, right) == 0);
      return true;
    case tTokenKind::kNotEqual:
      out = logical_value(leftType == tXbValueType::kCharacter ? !text_equal(left.text, right.text)
                                                               : compare_values(left, right) != 0);
      return true;
    case tTokenKind::kLess:
      out = logical_value(compare_values(left, right) < 0);
      return true;
    case tTokenKind::kLessEqual:
      out = logical_value(compare_values(left, right) <= 0);
      return true;
    case tTokenKind::kGreater:
      out = logical_value(compare_values(left, right) > 0);
      return true;
    case tTokenKind::kGreaterEqual:
      out = logical_value(compare_values(left, right) >= 0);
      return true;
    case tTokenKind::kContains:
      // True when the left text occurs inside the right one, byte for byte and case-sensitive.
      out = logical_value(right.text.find(left.text) != std::string::npos);
      return true;
    default:
      break;
  }
  error = kXbErrExprOther;
  return false;
}

// Computes the value of a subtree; shared by Fold, which passes no record, and by
// tXbExprTree::Evaluate. The recursion depth equals the tree height, which Fold bounds. After
// false, out must not be used.
bool evaluate(const tNode& node, const tXbExprRecord* record, tXbValue& out, int32_t& error) {
  switch (node.kind) {
    case tNodeKind::kLiteral:
      out = node.literal;
      return true;
    case tNodeKind::kField:
      // Field nodes are not constant, so Fold does not get here; the check guards the dereference.
      if (record == nullptr) {
        error = kXbErrExprOther;
        return false;
      }
      out = xb_expr::field_value(node.fieldType, record->FieldBytes(node.fieldIndex));
      return true;
    case tNodeKind::kUnary:
      if (!evaluate(*node.args[0], record, out, error)) {
        return false;
      }
      // The operand's value is changed in place. Unary nodes carry one of these two operators,
      // because ParseUnary drops a plus sign without making a node.
      if (node.op == tTokenKind::kNot) {
        out.logical = !out.logical;
      } else if (node.op == tTokenKind::kMinus) {
        out.number = -out.number;
      }
      return true;
    case tNodeKind::kBinary:
      return evaluate_binary(node, record, out, error);
    case tNodeKind::kCall:
      return evaluate_call(node, record, out, error);
  }
  error = kXbErrExprOther;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Parser

// Builds the node tree of one source text against a field list, checking types and computing
// lengths as it goes. Owned by one compile.
// Invariants: depth_ never exceeds kXbExprMaxDepth on success; nodes_ counts every node made.
class tXbExprParser {
 public:
  // Source and field list are held by reference and must outlive the parser. The finished tree
  // needs neither: nodes copy the index, type letter and texts they use.
  tXbExprParser(std::string_view source, const std::vector<tXbExprField>& fields, int codePage)
      : lexer_(source), fields_(fields), codePage_(codePage) {}

  // Entry point, called once per parser. It loads the first token, parses from the loosest-binding
  // level and insists that the whole source was used. Returns null with the first error recorded.
  std::unique_ptr<tNode> Parse(int32_t& error) {
    if (!Advance()) {
      error = error_;
      return nullptr;
    }
    // An empty or all-blank source is an error, not an empty expression.
    if (token_.kind == tTokenKind::kEnd) {
      error = kXbErrExprSyntax;
      return nullptr;
    }
    std::unique_ptr<tNode> root = ParseOr();
    // A valid beginning is not enough: "A B" leaves a name over and is a syntax error, while "A)"
    // is reported as a parenthesis error.
    if (root != nullptr && token_.kind != tTokenKind::kEnd) {
      Fail(token_.kind == tTokenKind::kRightParen ? kXbErrExprParen : kXbErrExprSyntax);
      root.reset();
    }
    if (root == nullptr) {
      error = error_ != 0 ? error_ : kXbErrExprSyntax;
    }
    return root;
  }

 private:
  // Tracks nesting of the recursive descent.
  class tDepthGuard {
   public:
    // Counts up even when the limit is passed; the destructor takes it back on every return path,
    // so depth_ stays balanced. Create the guard before testing TooDeep.
    explicit tDepthGuard(tXbExprParser& parser) : parser_(parser) { ++parser_.depth_; }
    ~tDepthGuard() { --parser_.depth_; }
    tDepthGuard(const tDepthGuard&) = delete;
    tDepthGuard& operator=(const tDepthGuard&) = delete;
    bool TooDeep() const { return parser_.depth_ > kXbExprMaxDepth; }

   private:
    tXbExprParser& parser_;
  };

  // Keeps the first error, the one closest to the cause, when outer levels fail as well while
  // returning. The null result converts to an empty node pointer, so callers can write "return
  // Fail(...)".
  std::nullptr_t Fail(int32_t code) {
    if (error_ == 0) {
      error_ = code;
    }
    return nullptr;
  }

  // Replaces the one token of lookahead. The text of the current token is lost, so it must be
  // moved out first. After false the caller has to stop: token_ may look like the end of the
  // source.
  bool Advance() {
    int32_t lexError = 0;
    if (!lexer_.Next(token_, lexError)) {
      Fail(lexError);
      return false;
    }
    return true;
  }

  std::unique_ptr<tNode> NewNode(tNodeKind kind) {
    // Counts nodes ever made, folded ones included, which bounds the work for one source as well
    // as the tree's size.
    if (++nodes_ > kXbExprMaxNodes) {
      return Fail(kXbErrExprComplex);
    }
    auto node = std::make_unique<tNode>();
    node->kind = kind;
    return node;
  }

  // Finishes a composite node: bounds its height, folds it into a literal when it depends on no
  // record.
  std::unique_ptr<tNode> Fold(std::unique_ptr<tNode> node) {
    if (node == nullptr) {
      return node;
    }
    // Chains such as A+B+C+D are built by loops that no tDepthGuard counts, yet each operator adds
    // a level to the tree. This height check is what bounds the recursion in evaluate for them.
    for (const auto& arg : node->args) {
      node->depth = std::max(node->depth, arg->depth + 1);
    }
    if (node->depth > kXbExprMaxTreeDepth) {
      return Fail(kXbErrExprComplex);
    }
    if (!node->constant || node->kind == tNodeKind::kLiteral) {
      return node;
    }
    tXbValue value;
    int32_t evalError = 0;
    // An error in a constant part surfaces at compile time: 1/0 fails here, before any record is
    // read.
    if (!evaluate(*node, nullptr, value, evalError)) {
      return Fail(evalError);
    }
    // Type and length stay as computed for the call or operator: TRIM("AB ") becomes the text "AB"
    // with length 3. Folding is also what lets STR(N, 5+5) pass ConstantArg, since the sum is a
    // literal by then.
    node->literal = std::move(value);
    node->kind = tNodeKind::kLiteral;
    node->args.clear();
    return node;
  }

  static bool is_text_length_ok(int64_t length) { return length >= 0 && length <= kXbExprMaxLength; }

  // Checks the operand types for op, sets the result's type and length, and folds. Both operands
  // must be non-null. The permitted combinations here are the ones evaluate_binary can handle, so
  // the two have to change together.
  std::unique_ptr<tNode> Binary(tTokenKind op, std::unique_ptr<tNode> left, std::unique_ptr<tNode> right) {
    auto node = NewNode(tNodeKind::kBinary);
    if (node == nullptr) {
      return nullptr;
    }
    const tXbValueType leftType = left->type;
    const tXbValueType rightType = right->type;
    const bool bothText = leftType == tXbValueType::kCharacter && rightType == tXbValueType::kCharacter;
    const bool bothNumber = leftType == tXbValueType::kNumeric && rightType == tXbValueType::kNumeric;
    switch (op) {
      case tTokenKind::kPlus:
      case tTokenKind::kMinus:
        if (bothText) {
          // Added in 64 bits, so the limit test sees the true sum of two int32_t lengths.
          const int64_t length = static_cast<int64_t>(left->length) + right->length;
          if (!is_text_length_ok(length)) {
            return Fail(kXbErrExprLength);
          }
          node->type = tXbValueType::kCharacter;
          node->length = static_cast<int32_t>(length);
          node->unbounded = left->unbounded || right->unbounded;
        } else if (bothNumber) {
          node->type = tXbValueType::kNumeric;
        } else if (leftType == tXbValueType::kDate && rightType == tXbValueType::kNumeric) {
          node->type = tXbValueType::kDate;
          // Dates carry length 8; a later IIF or NVL takes its length from these values.
          node->length = 8;
        } else if (op == tTokenKind::kPlus && leftType == tXbValueType::kNumeric &&
                   rightType == tXbValueType::kDate) {
          node->type = tXbValueType::kDate;
          node->length = 8;
        } else if (op == tTokenKind::kMinus && leftType == tXbValueType::kDate &&
                   rightType == tXbValueType::kDate) {
          node->type = tXbValueType::kNumeric;
        } else {
          return Fail(kXbErrExprType);
        }
        break;
      case tTokenKind::kStar:
      case tTokenKind::kSlash:
      case tTokenKind::kPercent:
      case tTokenKind::kPower:
        if (!bothNumber) {
          return Fail(kXbErrExprType);
        }
        node->type = tXbValueType::kNumeric;
        break;
      case tTokenKind::kContains:
        if (!bothText) {
          return Fail(kXbErrExprType);
        }
        node->type = tXbValueType::kLogical;
        break;
      case tTokenKind::kAnd:
      case tTokenKind::kOr:
        if (leftType != tXbValueType::kLogical || rightType != tXbValueType::kLogical) {
          return Fail(kXbErrExprType);
        }
        node->type = tXbValueType::kLogical;
        break;
      // Takes the ordering and equality operators, where both sides must have one type. kContains
      // has its own case above because it needs texts.
      default:  // comparisons
        if (leftType != rightType) {
          return Fail(kXbErrExprType);
        }
        node->type = tXbValueType::kLogical;
        break;
    }
    node->op = op;
    node->constant = left->constant && right->constant;
    node->args.push_back(std::move(left));
    node->args.push_back(std::move(right));
    return Fold(std::move(node));
  }

  // Loosest level. Each level parses its operands with the next tighter one: OR, AND, NOT,
  // comparison, additive, multiplicative, sign and power, primary. The loop groups from the left,
  // and a failed Binary returns null, which ends it.
  std::unique_ptr<tNode> ParseOr() {
    std::unique_ptr<tNode> left = ParseAnd();
    while (left != nullptr && token_.kind == tTokenKind::kOr) {
      if (!Advance()) {
        return nullptr;
      }
      std::unique_ptr<tNode> right = ParseAnd();
      if (right == nullptr) {
        return nullptr;
      }
      left = Binary(tTokenKind::kOr, std::move(left), std::move(right));
    }
    return left;
  }

  // Binds tighter than .OR.: "A .OR. B .AND. C" is A .OR. (B .AND. C).
  std::unique_ptr<tNode> ParseAnd() {
    std::unique_ptr<tNode> left = ParseNot();
    while (left != nullptr && token_.kind == tTokenKind::kAnd) {
      if (!Advance()) {
        return nullptr;
      }
      std::unique_ptr<tNode> right = ParseNot();
      if (right == nullptr) {
        return nullptr;
      }
      left = Binary(tTokenKind::kAnd, std::move(left), std::move(right));
    }
    return left;
  }

  // Sits above comparisons, so ".NOT. A = B" negates the comparison, not A. As an operand of a
  // comparison, .NOT. needs parentheses; ParsePrimary refuses it otherwise.
  std::unique_ptr<tNode> ParseNot() {
    if (token_.kind != tTokenKind::kNot) {
      return ParseComparison();
    }
    tDepthGuard guard(*this);
    if (guard.TooDeep()) {
      return Fail(kXbErrExprComplex);
    }
    if (!Advance()) {
      return nullptr;
    }
    // Calls itself, so .NOT. can be repeated; the guard limits how often.
    std::unique_ptr<tNode> operand = ParseNot();
    if (operand == nullptr) {
      return nullptr;
    }
    if (operand->type != tXbValueType::kLogical) {
      return Fail(kXbErrExprType);
    }
    return Unary(tTokenKind::kNot, std::move(operand));
  }

  // The result has the operand's type. Callers have already checked that it fits the operator.
  std::unique_ptr<tNode> Unary(tTokenKind op, std::unique_ptr<tNode> operand) {
    auto node = NewNode(tNodeKind::kUnary);
    if (node == nullptr) {
      return nullptr;
    }
    node->op = op;
    node->type = operand->type;
    node->constant = operand->constant;
    node->args.push_back(std::move(operand));
    return Fold(std::move(node));
  }

  // "$" is listed with the comparisons and so shares their precedence.
  static bool is_comparison(tTokenKind kind) {
    switch (kind) {
      case tTokenKind::kEqual:
      case tTokenKind::kExactEqual:
      case tTokenKind::kNotEqual:
      case tTokenKind::kLess:
      case tTokenKind::kLessEqual:
      case tTokenKind::kGreater:
      case tTokenKind::kGreaterEqual:
      case tTokenKind::kContains:
        return true;
      default:
        return false;
    }
  }

  // Comparisons chain from the left: "A = B = C" compares the logical result of A = B with C, so C
  // must be logical.
  std::unique_ptr<tNode> ParseComparison() {
    std::unique_ptr<tNode> left = ParseAdditive();
    while (left != nullptr && is_comparison(token_.kind)) {
      const tTokenKind op = token_.kind;
      if (!Advance()) {
        return nullptr;
      }
      std::unique_ptr<tNode> right = ParseAdditive();
      if (right == nullptr) {
        return nullptr;
      }
      left = Binary(op, std::move(left), std::move(right));
    }
    return left;
  }

  // Left grouping matters for minus: 10-4-3 is (10-4)-3 = 3.
  std::unique_ptr<tNode> ParseAdditive() {
    std::unique_ptr<tNode> left = ParseMultiplicative();
    while (left != nullptr && (token_.kind == tTokenKind::kPlus || token_.kind == tTokenKind::kMinus)) {
      const tTokenKind op = token_.kind;
      if (!Advance()) {
        return nullptr;
      }
      std::unique_ptr<tNode> right = ParseMultiplicative();
      if (right == nullptr) {
        return nullptr;
      }
      left = Binary(op, std::move(left), std::move(right));
    }
    return left;
  }

  std::unique_ptr<tNode> ParseMultiplicative() {
    std::unique_ptr<tNode> left = ParseUnary();
    while (left != nullptr && (token_.kind == tTokenKind::kStar || token_.kind == tTokenKind::kSlash ||
                               token_.kind == tTokenKind::kPercent)) {
      const tTokenKind op = token_.kind;
      if (!Advance()) {
        return nullptr;
      }
      std::unique_ptr<tNode> right = ParseUnary();
      if (right == nullptr) {
        return nullptr;
      }
      left = Binary(op, std::move(left), std::move(right));
    }
    return left;
  }

  // Each unary sign, "^", parenthesis, call and .NOT. takes one level of kXbExprMaxDepth.
  std::unique_ptr<tNode> ParseUnary() {
    // A sign covers the power after it: in -2^2 the recursion reads 2^2 first, and the result is
    // -4.
    if (token_.kind == tTokenKind::kMinus || token_.kind == tTokenKind::kPlus) {
      tDepthGuard guard(*this);
      if (guard.TooDeep()) {
        return Fail(kXbErrExprComplex);
      }
      const tTokenKind op = token_.kind;
      if (!Advance()) {
        return nullptr;
      }
      std::unique_ptr<tNode> operand = ParseUnary();
      if (operand == nullptr) {
        return nullptr;
      }
      if (operand->type != tXbValueType::kNumeric) {
        return Fail(kXbErrExprType);
      }
      // A plus sign has done its work with the type check; the operand is passed on unchanged.
      return op == tTokenKind::kMinus ? Unary(tTokenKind::kMinus, std::move(operand)) : std::move(operand);
    }
    std::unique_ptr<tNode> base = ParsePrimary();
    if (base != nullptr && token_.kind == tTokenKind::kPower) {
      tDepthGuard guard(*this);
      if (guard.TooDeep()) {
        return Fail(kXbErrExprComplex);
      }
      if (!Advance()) {
        return nullptr;
      }
      // Reading the exponent through ParseUnary allows 2^-1 and groups from the right: 2^3^2 is
      // 2^9 = 512.
      std::unique_ptr<tNode> exponent = ParseUnary();
      if (exponent == nullptr) {
        return nullptr;
      }
      return Binary(tTokenKind::kPower, std::move(base), std::move(exponent));
    }
    return base;
  }

  // Wraps a value from the source. Such a node is already in its final form, with height 1 and
  // constant set, so it does not pass through Fold.
  std::unique_ptr<tNode> Literal(tXbValue value) {
    auto node = NewNode(tNodeKind::kLiteral);
    if (node == nullptr) {
      return nullptr;
    }
    node->type = value.type;
    if (value.type == tXbValueType::kCharacter) {
      if (!is_text_length_ok(static_cast<int64_t>(value.text.size()))) {
        return Fail(kXbErrExprLength);
      }
      node->length = static_cast<int32_t>(value.text.size());
    }
    node->literal = std::move(value);
    return node;
  }

  // Reads one operand and leaves token_ on the first token after it. Values are taken from token_
  // before Advance overwrites it.
  std::unique_ptr<tNode> ParsePrimary() {
    switch (token_.kind) {
      case tTokenKind::kNumber: {
        const double number = token_.number;
        return Advance() ? Literal(numeric_value(number)) : nullptr;
      }
      case tTokenKind::kString: {
        std::string text = std::move(token_.text);
        return Advance() ? Literal(text_value(std::move(text))) : nullptr;
      }
      case tTokenKind::kTrue:
      case tTokenKind::kFalse: {
        const bool logical = token_.kind == tTokenKind::kTrue;
        return Advance() ? Literal(logical_value(logical)) : nullptr;
      }
      case tTokenKind::kLeftParen: {
        tDepthGuard guard(*this);
        if (guard.TooDeep()) {
          return Fail(kXbErrExprComplex);
        }
        if (!Advance()) {
          return nullptr;
        }
        // Starts again at the loosest level, so any full expression may stand in parentheses. No
        // node is made for them.
        std::unique_ptr<tNode> inner = ParseOr();
        if (inner == nullptr) {
          return nullptr;
        }
        if (token_.kind != tTokenKind::kRightParen) {
          // Source ended: the parenthesis is missing. Another token in its place is a syntax
          // error.
          return Fail(token_.kind == tTokenKind::kEnd ? kXbErrExprParen : kXbErrExprSyntax);
        }
        return Advance() ? std::move(inner) : nullptr;
      }
      case tTokenKind::kIdentifier:
        return ParseName();
      default:
        return Fail(kXbErrExprSyntax);
    }
  }

  // Decides by the token after the name: "(" makes it a call, "->" an alias, anything else a
  // field. A field that shares its name with a function can therefore still be used without
  // parentheses.
  std::unique_ptr<tNode> ParseName() {
    std::string name = std::move(token_.text);
    if (!Advance()) {
      return nullptr;
    }
    if (token_.kind == tTokenKind::kLeftParen) {
      return ParseCall(name);
    }
    if (token_.kind == tTokenKind::kArrow) {
      // ALIAS->FIELD: the alias names this table.
      if (!Advance()) {
        return nullptr;
      }
      if (token_.kind != tTokenKind::kIdentifier) {
        return Fail(kXbErrExprSyntax);
      }
      // The name behind the arrow replaces the alias, which is not compared with anything.
      name = std::move(token_.text);
      if (!Advance()) {
        return nullptr;
      }
    }
    return FieldNode(name);
  }

  // Field names may arrive padded with blanks or NULs, as in fixed-size name entries; the name
  // from the source has no padding.
  static std::string_view trim_name(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) {
      name.remove_suffix(1);
    }
    return name;
  }

  // Resolves a name to a field node, ignoring case. The first match in the list wins if names
  // repeat. The type letter decides the value type; a letter without a case is an error even
  // though the field exists.
  std::unique_ptr<tNode> FieldNode(const std::string& name) {
    for (std::size_t index = 0; index < fields_.size(); ++index) {
      const tXbExprField& field = fields_[index];
      if (text_compare_nocase(trim_name(field.name), name) != 0) {
        continue;
      }
      auto node = NewNode(tNodeKind::kField);
      if (node == nullptr) {
        return nullptr;
      }
      // Keeps Fold from evaluating anything built on this node, as there is no record during the
      // parse.
      node->constant = false;
      node->fieldIndex = static_cast<int32_t>(index);
      node->fieldType = static_cast<char>(std::toupper(static_cast<unsigned char>(field.type)));
      switch (node->fieldType) {
        case 'C':
          node->type = tXbValueType::kCharacter;
          node->length = field.width;
          if (!is_text_length_ok(field.width)) {
            return Fail(kXbErrExprLength);
          }
          break;
        case 'M':
          node->type = tXbValueType::kCharacter;
          // Memo texts have no fixed size, so a nominal length takes part in the length sums and
          // unbounded records that the real text may exceed it.
          node->length = kXbExprMemoLength;
          node->unbounded = true;
          break;
        case 'N':
        case 'F':
        case 'I':
        case 'B':
        case 'Y':
          node->type = tXbValueType::kNumeric;
          break;
        case 'D':
        case 'T':
          node->type = tXbValueType::kDate;
          node->length = 8;
          break;
        case 'L':
          node->type = tXbValueType::kLogical;
          break;
        default:
          return Fail(kXbErrExprOther);
      }
      return node;
    }
    return Fail(kXbErrExprField);
  }

  // Reads a compile-time whole number argument; fails when it is not constant or out of range.
  bool ConstantArg(const tNode& arg, int32_t minimum, int32_t maximum, int32_t& value) {
    if (arg.kind != tNodeKind::kLiteral || arg.type != tXbValueType::kNumeric) {
      Fail(kXbErrExprValue);
      return false;
    }
    const double number = std::floor(arg.literal.number);
    // Written as a negated "in range" test so that NaN fails as well, and done before the cast,
    // which needs a value that fits int32_t.
    if (!(number >= minimum && number <= maximum)) {
      Fail(kXbErrExprValue);
      return false;
    }
    value = static_cast<int32_t>(number);
    return true;
  }

  // Expects token_ on the opening parenthesis and leaves it behind the closing one. The order is
  // fixed: look up the name, read the arguments, check their count, then types, then fold.
  std::unique_ptr<tNode> ParseCall(const std::string& name) {
    const tFunctionInfo* info = nullptr;
    for (const tFunctionInfo& candidate : kFunctions) {
      if (name == candidate.name) {
        info = &candidate;
        break;
      }
    }
    if (info == nullptr) {
      return Fail(kXbErrExprFunction);
    }
    tDepthGuard guard(*this);
    if (guard.TooDeep()) {
      return Fail(kXbErrExprComplex);
    }
    auto node = NewNode(tNodeKind::kCall);
    if (node == nullptr || !Advance()) {  // past "("
      return nullptr;
    }
    if (token_.kind != tTokenKind::kRightParen) {
      while (true) {
        std::unique_ptr<tNode> arg = ParseOr();
        if (arg == nullptr) {
          return nullptr;
        }
        node->args.push_back(std::move(arg));
        // Stops at the fourth argument instead of collecting an endless list; no entry of
        // kFunctions takes more than three.
        if (node->args.size() > 3) {
          return Fail(kXbErrExprArgCount);
        }
        if (token_.kind == tTokenKind::kComma) {
          if (!Advance()) {
            return nullptr;
          }
          continue;
        }
        break;
      }
    }
    if (token_.kind != tTokenKind::kRightParen) {
      return Fail(token_.kind == tTokenKind::kEnd ? kXbErrExprParen : kXbErrExprSyntax);
    }
    if (!Advance()) {
      return nullptr;
    }
    const auto count = static_cast<int>(node->args.size());
    // Has to precede TypeCall, which reads args[0] and other required arguments without testing
    // that they exist.
    if (count < info->minArgs || count > info->maxArgs) {
      return Fail(kXbErrExprArgCount);
    }
    node->function = info->function;
    node->codePage = codePage_;
    // Must run before Fold: evaluating the call needs the width, decimals and length that are set
    // here.
    if (!TypeCall(*node)) {
      return nullptr;
    }
    // all_of is true for an empty list, so the functions without arguments must be excluded by
    // name. Otherwise DATE() would freeze at the day of compiling, and DELETED() and RECNO() would
    // be evaluated without a record.
    node->constant =
        std::all_of(node->args.begin(), node->args.end(), [](const auto& arg) { return arg->constant; }) &&
        info->function != tFunction::kDate && info->function != tFunction::kDeleted &&
        info->function != tFunction::kRecno;
    return Fold(std::move(node));
  }

  // Checks the arguments of a call and sets its result type and length.
  bool TypeCall(tNode& node) {
    const auto argType = [&node](std::size_t index) { return node.args[index]->type; };
    // A missing optional argument passes; only one that is present with the wrong type fails.
    const auto want = [&](std::size_t index, tXbValueType type) {
      if (index < node.args.size() && argType(index) != type) {
        Fail(kXbErrExprType);
        return false;
      }
      return true;
    };
    const auto character = [&node](int64_t length) {
      node.type = tXbValueType::kCharacter;
      node.length = static_cast<int32_t>(length);
    };
    const int32_t firstLength = node.args.empty() ? 0 : node.args[0]->length;
    switch (node.function) {
      case tFunction::kUpper:
      case tFunction::kLower:
      case tFunction::kTrim:
      case tFunction::kLtrim:
      case tFunction::kAlltrim:
        if (!want(0, tXbValueType::kCharacter)) {
          return false;
        }
        // Trimming keeps the full length as the upper bound, since the number of blanks varies by
        // record. TRIM(A)+B over fields of 5 and 3 bytes is declared as 8.
        character(firstLength);
        node.unbounded = node.args[0]->unbounded;
        return true;
      case tFunction::kStr: {
        if (!want(0, tXbValueType::kNumeric) || !want(1, tXbValueType::kNumeric) ||
            !want(2, tXbValueType::kNumeric)) {
          return false;
        }
        // Defaults for the one-argument form; ConstantArg overwrites them when the arguments are
        // given.
        node.width = 10;
        node.decimals = 0;
        if (node.args.size() > 1 && !ConstantArg(*node.args[1], 1, 255, node.width)) {
          return false;
        }
        if (node.args.size() > 2 && !ConstantArg(*node.args[2], 0, 99, node.decimals)) {
          return false;
        }
        character(node.width);
        return true;
      }
      case tFunction::kSubstr: {
        if (!want(0, tXbValueType::kCharacter) || !want(1, tXbValueType::kNumeric) ||
            !want(2, tXbValueType::kNumeric)) {
          return false;
        }
        // The bound shrinks by what is known: for a 10-byte field, SUBSTR(F, 3, 4) leaves 10-2 = 8
        // from the start and then min(8, 4) = 4. A start or count that varies by record leaves the
        // bound as it is.
        const tNode& text = *node.args[0];
        int64_t length = text.length;
        bool unbounded = text.unbounded;
        int32_t start = 1;
        if (node.args[1]->kind == tNodeKind::kLiteral &&
            !ConstantArg(*node.args[1], 1, kXbExprMaxLength, start)) {
          return false;
        }
        // Skipped for memo texts: their length is nominal, so subtracting the start from it would
        // say nothing about what remains.
        if (!unbounded && node.args[1]->kind == tNodeKind::kLiteral) {
          length = std::max<int64_t>(0, length - (start - 1));
        }
        if (node.args.size() > 2 && node.args[2]->kind == tNodeKind::kLiteral) {
          int32_t count = 0;
          if (!ConstantArg(*node.args[2], 0, kXbExprMaxLength, count)) {
            return false;
          }
          // A constant count is a true upper bound even for a memo text, so the result stops being
          // unbounded.
          length = unbounded ? count : std::min<int64_t>(length, count);
          unbounded = false;
        }
        character(length);
        node.unbounded = unbounded;
        return true;
      }
      case tFunction::kLeft:
      case tFunction::kRight: {
        if (!want(0, tXbValueType::kCharacter) || !want(1, tXbValueType::kNumeric)) {
          return false;
        }
        int64_t length = firstLength;
        bool unbounded = node.args[0]->unbounded;
        if (node.args[1]->kind == tNodeKind::kLiteral) {
          int32_t count = 0;
          if (!ConstantArg(*node.args[1], 0, kXbExprMaxLength, count)) {
            return false;
          }
          // LEFT(F, 3) of a 10-byte field has length 3, and LEFT(F, 20) stays at 10. For a memo
          // text the count itself becomes the bound.
          length = unbounded ? count : std::min<int64_t>(length, count);
          unbounded = false;
        }
        character(length);
        node.unbounded = unbounded;
        return true;
      }
      case tFunction::kPadr:
      case tFunction::kPadl:
        if (!want(0, tXbValueType::kCharacter) || !want(1, tXbValueType::kNumeric) ||
            !want(2, tXbValueType::kCharacter)) {
          return false;
        }
        // The width has to be constant, because it is the length of the result. unbounded stays
        // false: even a memo text is cut or filled to this width.
        if (!ConstantArg(*node.args[1], 0, kXbExprMaxLength, node.width)) {
          if (node.args[1]->kind == tNodeKind::kLiteral && node.args[1]->literal.number > kXbExprMaxLength) {
            // Set directly, since ConstantArg has already recorded its own code and Fail would
            // keep that one. A width that is too large is thus reported as a length error.
            error_ = kXbErrExprLength;
          }
          return false;
        }
        character(node.width);
        return true;
      case tFunction::kDtos:
        if (!want(0, tXbValueType::kDate)) {
          return false;
        }
        character(8);
        return true;
      case tFunction::kDtoc:
      case tFunction::kTtoc:
        if (!want(0, tXbValueType::kDate) || !want(1, tXbValueType::kNumeric)) {
          return false;
        }
        node.width = 0;
        // 0 to 3 are accepted, but evaluation looks for 1 alone; the other values give the form
        // with separators.
        if (node.args.size() > 1 && !ConstantArg(*node.args[1], 0, 3, node.width)) {
          return false;
        }
        if (node.function == tFunction::kDtoc) {
          character(8);
        } else {
          // These are the sizes date_to_ttoc produces; change both together.
          character(node.width == 1 ? 14 : 20);
        }
        return true;
      case tFunction::kCtod:
        if (!want(0, tXbValueType::kCharacter)) {
          return false;
        }
        node.type = tXbValueType::kDate;
        node.length = 8;
        return true;
      case tFunction::kDate:
        node.type = tXbValueType::kDate;
        node.length = 8;
        return true;
      case tFunction::kIif:
      case tFunction::kNvl: {
        // Index of the first of the two alternative results; for IIF the condition comes before
        // them.
        const std::size_t first = node.function == tFunction::kIif ? 1 : 0;
        if (node.function == tFunction::kIif && !want(0, tXbValueType::kLogical)) {
          return false;
        }
        // Both alternatives must share one type, because the node has a single type for all
        // records.
        if (!want(first + 1, argType(first))) {
          return false;
        }
        node.type = argType(first);
        // The longer alternative sets the length; evaluate_call fits the chosen text to it unless
        // the node is unbounded.
        node.length = std::max(node.args[first]->length, node.args[first + 1]->length);
        node.unbounded = node.args[first]->unbounded || node.args[first + 1]->unbounded;
        return true;
      }
      case tFunction::kVal:
        if (!want(0, tXbValueType::kCharacter)) {
          return false;
        }
        node.type = tXbValueType::kNumeric;
        return true;
      case tFunction::kDeleted:
        node.type = tXbValueType::kLogical;
        return true;
      case tFunction::kRecno:
        node.type = tXbValueType::kNumeric;
        return true;
      case tFunction::kBintoc:
        if (!want(0, tXbValueType::kNumeric) || !want(1, tXbValueType::kNumeric)) {
          return false;
        }
        node.width = 4;
        if (node.args.size() > 1 && !ConstantArg(*node.args[1], 1, 8, node.width)) {
          return false;
        }
        // ConstantArg tests a range only, so 3, 5, 6 and 7 have to be refused separately.
        if (node.width != 1 && node.width != 2 && node.width != 4 && node.width != 8) {
          Fail(kXbErrExprValue);
          return false;
        }
        character(node.width);
        return true;
    }
    Fail(kXbErrExprOther);
    return false;
  }

  tXbExprLexer lexer_;
  const std::vector<tXbExprField>& fields_;
  int codePage_ = 0;
  // The lookahead: the first token not yet consumed by the parse methods.
  tToken token_;
  // First error recorded; 0 while none has occurred.
  int32_t error_ = 0;
  // Guards alive at this moment, that is, the current nesting.
  int32_t depth_ = 0;
  int32_t nodes_ = 0;
};

// A compiled expression: the node tree and its source. Immutable after Compile, so one object
// may be evaluated from several threads at once.
class tXbExprTree final : public tXbExpr {
 public:
  // The root must not be null, as the methods below dereference it unchecked; Compile returns
  // before this point when parsing failed.
  tXbExprTree(std::string source, std::unique_ptr<tNode> root)
      : source_(std::move(source)), root_(std::move(root)) {}

  const std::string& Source() const override { return source_; }
  tXbValueType ResultType() const override { return root_->type; }
  // 0 for the other types, although date nodes carry a length of 8 internally.
  int32_t ResultLength() const override {
    return root_->type == tXbValueType::kCharacter ? root_->length : 0;
  }

  // Computes into a local value first, so result is unchanged when false is returned.
  bool Evaluate(const tXbExprRecord& record, tXbValue& result, int32_t& error) const override {
    tXbValue value;
    if (!evaluate(*root_, &record, value, error)) {
      return false;
    }
    if (value.type == tXbValueType::kCharacter) {
      // Inner steps may leave a text shorter, as TRIM does, or longer, as memo texts can be.
      // Fitting it here gives each record a value of ResultLength bytes.
      value.text = fit_text(std::move(value.text), static_cast<std::size_t>(root_->length));
    }
    result = std::move(value);
    return true;
  }

 private:
  std::string source_;
  std::unique_ptr<tNode> root_;
};

}  // namespace

// Returns null with a code in error on failure; on success error is kXbOk. The size limit is
// tested before any parsing, and codePage reaches the UPPER and LOWER nodes through the parser.
std::unique_ptr<tXbExpr> tXbExpr::Compile(std::string_view source, const std::vector<tXbExprField>& fields,
                                          int32_t& error, int codePage) {
  error = kXbOk;
  if (source.size() > static_cast<std::size_t>(kXbExprMaxSource)) {
    error = kXbErrExprComplex;
    return nullptr;
  }
  tXbExprParser parser(source, fields, codePage);
  std::unique_ptr<tNode> root = parser.Parse(error);
  if (root == nullptr) {
    return nullptr;
  }
  // The tree gets its own copy of the source, because the view belongs to the caller.
  return std::make_unique<tXbExprTree>(std::string(source), std::move(root));
}
