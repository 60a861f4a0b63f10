/*
 * Converts Delphi forms between their text form and the binary component stream, with a
 * tFormObject tree as the meeting point. A parser and a binary reader build the tree by recursive
 * descent, and two writers walk it to produce text or bytes. The parser, the binary reader and the
 * binary writer record the reason for a failure in the caller's tFormError and return false, which
 * each caller passes straight up. convert_form_file chains text to tree to bytes and uses the
 * error kind to choose between copying the text and reporting a syntax error. The binary layouts
 * of reader and writer mirror each other, so a change to one needs the same change in the other.
 * The last function is separate: it reads a plain list of database names.
 */
#include "delphi/form_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "gui/text/res_str.h"
#include "platform/os/durable_file.h"
#include "platform/os/path.h"
#include "platform/text/utf8.h"
#include "resources/res_ids.h"

// Compares just the member that belongs to the kind, so leftovers in the other members don't
// matter. Lists and collections recurse through their elements' own comparison.
bool tFormValue::operator==(const tFormValue& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case kInteger:
      return integer == other.integer;
    case kFloat:
      // NaN compares unequal to itself, so two NaN values need the extra test; without it a tree
      // holding one would differ from its own copy.
      return number == other.number || (std::isnan(number) && std::isnan(other.number));
    case kString:
      return text == other.text;
    case kIdent:
    case kBinary:
      // Identifiers and binary data share the name member: the first holds the word, the second
      // the raw bytes.
      return name == other.name;
    case kSet:
      return names == other.names;
    case kList:
      return items == other.items;
    case kCollection:
      return collection == other.collection;
    case kFalse:
    case kTrue:
    case kNil:
      return true;
  }
  // Reached just when kind holds a number outside the enumerators.
  return false;
}

namespace {

// Binary value types of the component stream.
enum : uint8_t {
  // Also the end mark of lists, collections, property lists and child lists. That works because no
  // value, property name or child object starts with a zero byte.
  kValNull = 0,
  kValList = 1,
  kValInt8 = 2,
  kValInt16 = 3,
  kValInt32 = 4,
  kValExtended = 5,
  // Length in one byte, so at most 255 characters; kValLString carries a four-byte length instead.
  kValString = 6,
  kValIdent = 7,
  kValFalse = 8,
  kValTrue = 9,
  kValBinary = 10,
  kValSet = 11,
  kValLString = 12,
  kValNil = 13,
  kValCollection = 14,
  // Two bytes per character, with the four-byte length counting UTF-16 units and not bytes.
  kValWString = 18,
  kValInt64 = 19,
};

constexpr char kSignature[] = "TPF0";

// Compares without regard to case, for ASCII letters alone and independent of the locale: "END"
// and "End" both match "end". The length test comes first, so the loop can index both strings by
// the same position.
bool same_word(std::string_view word, const char* keyword) {
  if (word.size() != std::strlen(keyword)) return false;
  for (size_t at = 0; at < word.size(); ++at) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(word[at]) != lower(keyword[at])) return false;
  }
  return true;
}

// ASCII only, so an accented letter ends a word, or stops one from starting.
bool is_ident_start(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool is_ident_char(char c) {
  return is_ident_start(c) || (c >= '0' && c <= '9');
}
// The digit's value from 0 to 15, or -1 for another character; callers use the negative result to
// find the end of a number or a bad character.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// ---- text form parser ------------------------------------------------------------------------

// A recursive-descent reader over the text; every rule returns false with error set, and the
// nesting is bounded so that no input runs the stack out.
class tTextFormParser {
 public:
  // Keeps references to both arguments, so the text and the error must outlive the parser.
  tTextFormParser(const std::string& text, tFormError& error) : text_(text), error_(error) {}

  // Accepts exactly one root object with nothing but blanks around it. ParseObject expects its
  // opening keyword to be consumed already, which is why the word is read here and handed over.
  bool ParseRoot(tFormObject& root) {
    SkipBlanks();
    std::string word;
    if (!ReadWord(word)) return Fail(tFormError::kSyntax, IDS_FORM_OBJECT_MISSING);
    if (!ParseObject(word, root, 1)) return false;
    SkipBlanks();
    if (at_ < text_.size()) return Fail(tFormError::kSyntax, IDS_FORM_TEXT_AFTER_END);
    return true;
  }

 private:
  // Takes the line the reader has reached. Since Peek and ReadWord skip blanks first, a missing
  // "=" is reported on the line of the next token, which may lie below the property name.
  bool Fail(tFormError::tKind kind, uint32_t reason) {
    error_.kind = kind;
    error_.line = line_;
    error_.reasonId = reason;
    return false;
  }

  void SkipBlanks() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      // Counting the line feed alone makes a CR LF pair one line.
      if (c == '\n') ++line_;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++at_;
        continue;
      }
      break;
    }
  }

  // Moves past blanks even when the answer is false, but leaves the character itself; callers step
  // over it with ++at_. At the end of the text the answer is false.
  bool Peek(char c) {
    SkipBlanks();
    return at_ < text_.size() && text_[at_] == c;
  }

  // A word: an identifier, dots allowed inside ("Font.Style", "Form1.Table1").
  bool ReadWord(std::string& word) {
    SkipBlanks();
    if (at_ >= text_.size() || !is_ident_start(text_[at_])) return false;
    const size_t start = at_;
    while (at_ < text_.size() && (is_ident_char(text_[at_]) || text_[at_] == '.')) ++at_;
    word.assign(text_, start, at_ - start);
    return true;
  }

  // Restores the line along with the position: ReadWord may have crossed line ends, and these
  // would be counted twice when the word is read again.
  bool PeekWord(std::string& word) {
    const size_t at = at_;
    const int32_t line = line_;
    const bool found = ReadWord(word);
    at_ = at;
    line_ = line;
    return found;
  }

  // Reads the rest of an object after its keyword: the names, an optional "[n]", the properties,
  // the children and "end". depth is 1 for the root and grows by one per nested object; values
  // count on from their object's depth.
  bool ParseObject(const std::string& keyword, tFormObject& object, int32_t depth) {
    if (depth > kMaxFormDepth) return Fail(tFormError::kSyntax, IDS_FORM_TOO_DEEP);
    if (same_word(keyword, "inherited"))
      object.flags = tFormObject::kInherited;
    else if (same_word(keyword, "inline"))
      object.flags = tFormObject::kInline;
    else if (!same_word(keyword, "object"))
      return Fail(tFormError::kSyntax, IDS_FORM_OBJECT_MISSING);
    // The first word is the object's name if a colon follows, else it is the class. "object Form1:
    // TForm1" gives name Form1 and class TForm1, while "object TForm1" gives class TForm1 and an
    // empty name.
    std::string first;
    if (!ReadWord(first)) return Fail(tFormError::kSyntax, IDS_FORM_NAME_MISSING);
    if (Peek(':')) {
      ++at_;
      object.name = first;
      if (!ReadWord(object.className)) return Fail(tFormError::kSyntax, IDS_FORM_NAME_MISSING);
    } else {
      object.className = first;
    }
    if (Peek('[')) {
      ++at_;
      int64_t position = 0;
      if (!ParseIntegerToken(position)) return false;
      // The token is read as 64 bits, so the range is checked before the cast to int32_t could cut
      // it.
      if (position < INT32_MIN || position > INT32_MAX)
        return Fail(tFormError::kSyntax, IDS_FORM_NUMBER_RANGE);
      if (!Peek(']')) return Fail(tFormError::kSyntax, IDS_FORM_VALUE_MISSING);
      ++at_;
      object.flags |= tFormObject::kChildPosition;
      object.position = static_cast<int32_t>(position);
    }
    for (;;) {
      std::string word;
      // The word is only peeked at, because a property name must still be there for ParseProperty
      // to read. The keywords are consumed in their own branches.
      if (!PeekWord(word)) return Fail(tFormError::kSyntax, IDS_FORM_END_MISSING);
      if (same_word(word, "end")) {
        ReadWord(word);
        return true;
      }
      if (same_word(word, "object") || same_word(word, "inherited") || same_word(word, "inline")) {
        ReadWord(word);
        object.children.emplace_back();
        // The reference to the new child stays valid during the recursion, since the nested call
        // adds to the child's own vectors and not to this one.
        if (!ParseObject(word, object.children.back(), depth + 1)) return false;
        continue;
      }
      // Once a child has been read, just another child or "end" may follow. The binary stream has
      // the same order, properties before children, so a later property would have no place there.
      if (!object.children.empty()) return Fail(tFormError::kSyntax, IDS_FORM_END_MISSING);
      object.properties.emplace_back();
      if (!ParseProperty(object.properties.back(), depth)) return false;
    }
  }

  // Passes depth + 1 to the value, the same count tBinaryFormReader uses, so both readers apply
  // the nesting limit to a given tree alike.
  bool ParseProperty(tFormProperty& property, int32_t depth) {
    if (!ReadWord(property.name)) return Fail(tFormError::kSyntax, IDS_FORM_NAME_MISSING);
    if (!Peek('=')) return Fail(tFormError::kSyntax, IDS_FORM_EQUALS_MISSING);
    ++at_;
    return ParseValue(property.value, depth + 1);
  }

  // Chooses the rule by the first character and leaves that character unread; the set, list,
  // collection and binary rules step over their opening bracket themselves. A word that isn't
  // True, False or nil becomes an identifier and may contain dots.
  bool ParseValue(tFormValue& value, int32_t depth) {
    if (depth > kMaxFormDepth) return Fail(tFormError::kSyntax, IDS_FORM_TOO_DEEP);
    SkipBlanks();
    if (at_ >= text_.size()) return Fail(tFormError::kSyntax, IDS_FORM_VALUE_MISSING);
    const char c = text_[at_];
    if (c == '\'' || c == '#') return ParseString(value);
    if (c == '[') return ParseSet(value);
    if (c == '(') return ParseList(value, depth);
    if (c == '<') return ParseCollection(value, depth);
    if (c == '{') return ParseBinary(value);
    if (c == '-' || c == '+' || c == '$' || (c >= '0' && c <= '9')) return ParseNumber(value);
    std::string word;
    if (!ReadWord(word)) return Fail(tFormError::kSyntax, IDS_FORM_VALUE_MISSING);
    if (same_word(word, "True")) {
      value.kind = tFormValue::kTrue;
    } else if (same_word(word, "False")) {
      value.kind = tFormValue::kFalse;
    } else if (same_word(word, "nil")) {
      value.kind = tFormValue::kNil;
    } else {
      value.kind = tFormValue::kIdent;
      value.name = word;
    }
    return true;
  }

  // Decimal or "$" hexadecimal, with an optional sign; no fraction.
  bool ParseIntegerToken(int64_t& result) {
    SkipBlanks();
    bool negative = false;
    if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) negative = text_[at_++] == '-';
    const bool hex = at_ < text_.size() && text_[at_] == '$';
    if (hex) ++at_;
    const size_t start = at_;
    uint64_t magnitude = 0;
    while (at_ < text_.size()) {
      const int digit =
          hex ? hex_digit(text_[at_]) : (text_[at_] >= '0' && text_[at_] <= '9' ? text_[at_] - '0' : -1);
      if (digit < 0) break;
      const uint64_t base = hex ? 16 : 10;
      // Tests before multiplying, so the magnitude can't wrap around. For decimal digits the
      // largest accepted magnitude is 18446744073709551615; the signed limits are applied after
      // the loop.
      if (magnitude > (UINT64_MAX - static_cast<uint64_t>(digit)) / base)
        return Fail(tFormError::kSyntax, IDS_FORM_NUMBER_RANGE);
      magnitude = magnitude * base + static_cast<uint64_t>(digit);
      ++at_;
    }
    if (at_ == start) return Fail(tFormError::kSyntax, IDS_FORM_VALUE_MISSING);
    if (hex && !negative) {
      result = static_cast<int64_t>(magnitude);  // "$FFFFFFFFFFFFFFFF" is -1, as the form means it
      return true;
    }
    // The negative range reaches one further than the positive: -9223372036854775808 is accepted,
    // 9223372036854775808 is not. Subtracting from 0 in unsigned arithmetic handles that lowest
    // value without signed overflow.
    if (magnitude > (negative ? static_cast<uint64_t>(INT64_MAX) + 1 : static_cast<uint64_t>(INT64_MAX)))
      return Fail(tFormError::kSyntax, IDS_FORM_NUMBER_RANGE);
    result = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
  }

  // Looks ahead with scan to tell integers, floating numbers and suffixed values apart, leaving
  // at_ at the start so that ParseIntegerToken can read an integer from its sign on. "-12" is an
  // integer, "1e5" and "2.0" are floating, and "1.5s" is reported as not covered.
  bool ParseNumber(tFormValue& value) {
    SkipBlanks();
    const size_t start = at_;
    const int32_t line = line_;
    size_t scan = at_;
    if (scan < text_.size() && (text_[scan] == '-' || text_[scan] == '+')) ++scan;
    bool isFloat = false;
    // A "$" number is not scanned here: scan stays on the "$", so the D in "$1D" is not mistaken
    // for an exponent or a date suffix.
    if (scan < text_.size() && text_[scan] != '$') {
      while (scan < text_.size() && ((text_[scan] >= '0' && text_[scan] <= '9') || text_[scan] == '.' ||
                                     text_[scan] == 'e' || text_[scan] == 'E' ||
                                     ((text_[scan] == '-' || text_[scan] == '+') &&
                                      (text_[scan - 1] == 'e' || text_[scan - 1] == 'E')))) {
        if (text_[scan] == '.' || text_[scan] == 'e' || text_[scan] == 'E') isFloat = true;
        ++scan;
      }
    }
    // The suffixes of single, currency and date values.
    if (scan < text_.size() && (text_[scan] == 's' || text_[scan] == 'S' || text_[scan] == 'c' ||
                                text_[scan] == 'C' || text_[scan] == 'd' || text_[scan] == 'D')) {
      // Setting bit 0x20 turns an ASCII capital into its small letter, so one comparison per
      // suffix is enough.
      const char suffix = static_cast<char>(text_[scan] | 0x20);
      line_ = line;
      return Fail(tFormError::kNotCovered, suffix == 's'   ? IDS_FORM_SINGLE_VALUE
                                           : suffix == 'c' ? IDS_FORM_CURRENCY_VALUE
                                                           : IDS_FORM_DATE_VALUE);
    }
    if (!isFloat) {
      value.kind = tFormValue::kInteger;
      return ParseIntegerToken(value.integer);
    }
    std::string digits(text_, start, scan - start);
    // from_chars accepts a leading minus but no plus, so a plus is dropped first.
    if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
    double number = 0;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole scanned stretch must be used up. The scan lets "1.2.3" through, but from_chars
    // stops at the second dot and the value is refused here.
    if (status != std::errc() || end != digits.data() + digits.size())
      return Fail(tFormError::kSyntax,
                  status == std::errc::result_out_of_range ? IDS_FORM_NUMBER_RANGE : IDS_FORM_VALUE_MISSING);
    at_ = scan;
    value.kind = tFormValue::kFloat;
    value.number = number;
    return true;
  }

  // 'text', #n, joined without blanks ('a'#13#10'b') or by "+" across lines.
  bool ParseString(tFormValue& value) {
    value.kind = tFormValue::kString;
    for (;;) {
      if (at_ < text_.size() && text_[at_] == '\'') {
        ++at_;
        for (;;) {
          if (at_ >= text_.size() || text_[at_] == '\n' || text_[at_] == '\r')
            return Fail(tFormError::kSyntax, IDS_FORM_STRING_NOT_CLOSED);
          if (text_[at_] == '\'') {
            // A doubled quote inside the quotes stands for one quote character: 'it''s' gives
            // it's.
            if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
              value.text.push_back(u'\'');
              at_ += 2;
              continue;
            }
            ++at_;
            break;
          }
          char32_t codePoint = 0;
          size_t length = utf8_decode(text_, at_, codePoint);
          if (length == 0) {  // a byte that is no UTF-8: taken as the code it has
            codePoint = static_cast<unsigned char>(text_[at_]);
            length = 1;
          }
          AppendCodePoint(value.text, codePoint);
          at_ += length;
        }
      } else if (at_ < text_.size() && text_[at_] == '#') {
        ++at_;
        int64_t code = 0;
        // ParseIntegerToken would also accept blanks and a sign, so the character after "#" is
        // checked here first. Both "#13" and "#$0D" give code 13.
        if (at_ >= text_.size() || !(text_[at_] == '$' || (text_[at_] >= '0' && text_[at_] <= '9')))
          return Fail(tFormError::kSyntax, IDS_FORM_VALUE_MISSING);
        if (!ParseIntegerToken(code)) return false;
        // One "#" stands for a single UTF-16 unit, so 65535 is the limit. A character beyond that
        // takes two codes, one for each half of its surrogate pair.
        if (code < 0 || code > 0xFFFF) return Fail(tFormError::kSyntax, IDS_FORM_NUMBER_RANGE);
        value.text.push_back(static_cast<char16_t>(code));
      } else {
        break;
      }
    }
    // A "+" joins the next part, which may stand on the next line.
    const size_t at = at_;
    const int32_t line = line_;
    if (Peek('+')) {
      ++at_;
      SkipBlanks();
      if (at_ < text_.size() && (text_[at_] == '\'' || text_[at_] == '#')) {
        tFormValue rest;
        if (!ParseString(rest)) return false;
        value.text += rest.text;
        return true;
      }
      return Fail(tFormError::kSyntax, IDS_FORM_VALUE_MISSING);
    }
    // Peek may have crossed blanks and line ends while looking for the "+". Position and line are
    // put back together, so the value ends right after its last part.
    at_ = at;
    line_ = line;
    return true;
  }

  // Code points from 0x10000 up become a surrogate pair. For 0x1F600 the remainder is 0xF600: its
  // upper bits 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
  static void AppendCodePoint(std::u16string& text, char32_t codePoint) {
    if (codePoint >= 0x10000) {
      codePoint -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(codePoint));
    }
  }

  // Reads names separated by commas. "[]" is an empty set; a comma must be followed by another
  // name, so "[a,]" is an error.
  bool ParseSet(tFormValue& value) {
    ++at_;
    value.kind = tFormValue::kSet;
    if (Peek(']')) {
      ++at_;
      return true;
    }
    for (;;) {
      std::string word;
      if (!ReadWord(word)) return Fail(tFormError::kSyntax, IDS_FORM_NAME_MISSING);
      value.names.push_back(word);
      if (Peek(',')) {
        ++at_;
        continue;
      }
      if (Peek(']')) {
        ++at_;
        return true;
      }
      return Fail(tFormError::kSyntax, IDS_FORM_VALUE_MISSING);
    }
  }

  // Items stand next to each other, separated by blanks and without commas. They may be of
  // different kinds, and a nested list counts one level deeper.
  bool ParseList(tFormValue& value, int32_t depth) {
    ++at_;
    value.kind = tFormValue::kList;
    while (!Peek(')')) {
      if (at_ >= text_.size()) return Fail(tFormError::kSyntax, IDS_FORM_VALUE_MISSING);
      value.items.emplace_back();
      if (!ParseValue(value.items.back(), depth + 1)) return false;
    }
    ++at_;
    return true;
  }

  // Reads "item ... end" groups up to ">". An item has properties but no name, class or children.
  // Its values lie two levels below the collection, one for the item and one for the property.
  bool ParseCollection(tFormValue& value, int32_t depth) {
    ++at_;
    value.kind = tFormValue::kCollection;
    for (;;) {
      if (Peek('>')) {
        ++at_;
        return true;
      }
      std::string word;
      if (!ReadWord(word) || !same_word(word, "item"))
        return Fail(tFormError::kSyntax, IDS_FORM_VALUE_MISSING);
      tFormCollectionItem& item = value.collection.emplace_back();
      // An item's order ("item [n]") has no agreed binary spelling among the stream's readers.
      if (Peek('[')) return Fail(tFormError::kNotCovered, IDS_FORM_ITEM_ORDER);
      for (;;) {
        if (!PeekWord(word)) return Fail(tFormError::kSyntax, IDS_FORM_END_MISSING);
        if (same_word(word, "end")) {
          ReadWord(word);
          break;
        }
        item.properties.emplace_back();
        if (!ParseProperty(item.properties.back(), depth + 1)) return false;
      }
    }
  }

  // Turns pairs of hex digits into bytes. Blanks may stand anywhere, even between the two digits
  // of a byte.
  bool ParseBinary(tFormValue& value) {
    ++at_;
    value.kind = tFormValue::kBinary;
    // The high digit waiting for its partner, or -1 when the next digit starts a new byte. "FF"
    // sets it to 15 and then yields 15 * 16 + 15 = 255. One still waiting at "}" means an odd
    // number of digits, which is an error.
    int pending = -1;
    for (;;) {
      SkipBlanks();
      if (at_ >= text_.size()) return Fail(tFormError::kSyntax, IDS_FORM_BAD_BINARY);
      if (text_[at_] == '}') break;
      const int digit = hex_digit(text_[at_]);
      if (digit < 0) return Fail(tFormError::kSyntax, IDS_FORM_BAD_BINARY);
      if (pending < 0) {
        pending = digit;
      } else {
        // Mended: every byte keeps its value, those above 127 included.
        value.name.push_back(static_cast<char>(static_cast<unsigned char>(pending * 16 + digit)));
        pending = -1;
      }
      ++at_;
    }
    if (pending >= 0) return Fail(tFormError::kSyntax, IDS_FORM_BAD_BINARY);
    ++at_;
    return true;
  }

  const std::string& text_;
  tFormError& error_;
  size_t at_ = 0;
  int32_t line_ = 1;
};

// ---- text form writer ------------------------------------------------------------------------

class tTextFormWriter {
 public:
  // Keeps the pointer and not a copy, so the line end string must live as long as the writer.
  explicit tTextFormWriter(const char* lineEnd) : lineEnd_(lineEnd) {}

  // Writes one object with its subtree, two blanks of indent per level. Properties go before
  // children, because ParseObject refuses a property after a child. There is no depth check here;
  // the recursion goes as deep as the tree it is given.
  void Object(const tFormObject& object, int32_t level) {
    Indent(level);
    out_ += (object.flags & tFormObject::kInherited) ? "inherited "
            : (object.flags & tFormObject::kInline)  ? "inline "
                                                     : "object ";
    if (!object.name.empty()) out_ += object.name + ": ";
    out_ += object.className;
    if (object.flags & tFormObject::kChildPosition) out_ += " [" + std::to_string(object.position) + "]";
    out_ += lineEnd_;
    for (const tFormProperty& property : object.properties) Property(property, level + 1);
    for (const tFormObject& child : object.children) Object(child, level + 1);
    Indent(level);
    out_ += "end";
    out_ += lineEnd_;
  }

  // Moves the text out, so this is the last call on a writer.
  std::string Take() { return std::move(out_); }

 private:
  void Indent(int32_t level) { out_.append(static_cast<size_t>(level) * 2, ' '); }

  void Property(const tFormProperty& property, int32_t level) {
    Indent(level);
    out_ += property.name + " = ";
    Value(property.value, level);
    out_ += lineEnd_;
  }

  void Value(const tFormValue& value, int32_t level) {
    switch (value.kind) {
      case tFormValue::kInteger:
        out_ += std::to_string(value.integer);
        break;
      case tFormValue::kFloat:
        Float(value.number);
        break;
      case tFormValue::kString:
        String(value.text);
        break;
      case tFormValue::kIdent:
        out_ += value.name;
        break;
      case tFormValue::kFalse:
        out_ += "False";
        break;
      case tFormValue::kTrue:
        out_ += "True";
        break;
      case tFormValue::kNil:
        out_ += "nil";
        break;
      case tFormValue::kSet:
        out_ += "[";
        for (size_t index = 0; index < value.names.size(); ++index) {
          if (index > 0) out_ += ", ";
          out_ += value.names[index];
        }
        out_ += "]";
        break;
      case tFormValue::kList:
        out_ += "(";
        // The line end goes before each item and not after it, so the closing bracket follows the
        // last item directly and an empty list is written as "()". Collections are laid out the
        // same way.
        for (const tFormValue& item : value.items) {
          out_ += lineEnd_;
          Indent(level + 1);
          Value(item, level + 1);
        }
        out_ += ")";
        break;
      case tFormValue::kCollection:
        out_ += "<";
        for (const tFormCollectionItem& item : value.collection) {
          out_ += lineEnd_;
          Indent(level + 1);
          out_ += "item";
          // The order is written only where hasOrder is set, which tBinaryFormReader does when the
          // stream has a number before the item.
          if (item.hasOrder) out_ += " [" + std::to_string(item.order) + "]";
          out_ += lineEnd_;
          for (const tFormProperty& property : item.properties) Property(property, level + 2);
          Indent(level + 1);
          out_ += "end";
        }
        out_ += ">";
        break;
      case tFormValue::kBinary: {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        out_ += "{";
        for (size_t index = 0; index < value.name.size(); ++index) {
          // A new line starts before every 32nd byte, the first included, so a full line has 64
          // digits. Empty data gives "{}".
          if (index % 32 == 0) {
            out_ += lineEnd_;
            Indent(level + 1);
          }
          // Through unsigned char, because a negative char would give a negative index into
          // kDigits.
          const auto byte = static_cast<unsigned char>(value.name[index]);
          out_ += kDigits[byte >> 4];
          out_ += kDigits[byte & 0xF];
        }
        out_ += "}";
        break;
      }
    }
  }

  // The shortest text that reads back to the same number, always with "." or "E" so that it
  // reads back as a floating number.
  void Float(double number) {
    if (std::isnan(number) || std::isinf(number)) {
      // No text form spells these; the nearest the format has.
      out_ += std::isnan(number) ? "0.0" : (number < 0 ? "-1.0E4932" : "1.0E4932");
      return;
    }
    char buffer[64];
    // to_chars gives the shortest digits that restore the same double and ignores the locale, so
    // the decimal sign is a dot.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    std::string digits(buffer, result.ptr);
    size_t exponent = digits.find('e');
    if (exponent != std::string::npos) digits[exponent] = 'E';
    // The ".0" has to go before the exponent: 5 becomes "5.0", and "1e+30" becomes "1.0E+30".
    if (digits.find('.') == std::string::npos) {
      if (exponent == std::string::npos)
        digits += ".0";
      else
        digits.insert(exponent, ".0");
    }
    out_ += digits;
  }

  // Printable ASCII goes inside quotes and other units become "#n" codes, with the quotes closed
  // and reopened between them. The text a, CR, LF, b gives 'a'#13#10'b'. A digit after a code
  // can't be taken as part of it, since it stands inside quotes.
  void String(const std::u16string& text) {
    if (text.empty()) {
      out_ += "''";
      return;
    }
    bool quoted = false;
    for (char16_t unit : text) {
      if (unit >= 32 && unit < 127) {
        if (!quoted) out_ += '\'';
        quoted = true;
        if (unit == u'\'') out_ += '\'';
        out_ += static_cast<char>(unit);
      } else {
        if (quoted) out_ += '\'';
        quoted = false;
        out_ += '#';
        out_ += std::to_string(static_cast<uint32_t>(unit));
      }
    }
    if (quoted) out_ += '\'';
  }

  const char* lineEnd_;
  std::string out_;
};

// ---- binary form writer ----------------------------------------------------------------------

class tBinaryFormWriter {
 public:
  tBinaryFormWriter(std::string& out, tFormError& error) : out_(out), error_(error) {}

  // Replaces earlier contents of the output. After a failure the output holds the part written so
  // far, so callers may use it only when the result is true.
  bool Root(const tFormObject& root) {
    out_.assign(kSignature, 4);
    return Object(root);
  }

 private:
  // Failures here are kNotCovered and not kSyntax: the tree was read, but the stream can't hold
  // it. convert_form_file then keeps the form as text. The line is 0 because the tree carries no
  // line numbers.
  bool Fail(uint32_t reason) {
    error_.kind = tFormError::kNotCovered;
    error_.line = 0;
    error_.reasonId = reason;
    return false;
  }

  void Byte(uint8_t value) { out_.push_back(static_cast<char>(value)); }
  void Bytes(uint64_t value, int count) {
    // Lowest byte first, whatever the byte order of the machine; tBinaryFormReader::Bytes puts
    // them together the same way.
    for (int index = 0; index < count; ++index) Byte(static_cast<uint8_t>(value >> (8 * index)));
  }

  bool ShortString(const std::string& text) {
    // The length has to fit in one byte.
    if (text.size() > 255) return Fail(IDS_FORM_NAME_TOO_LONG);
    Byte(static_cast<uint8_t>(text.size()));
    out_ += text;
    return true;
  }

  // Picks the smallest type that holds the value and writes its type byte first: -1 becomes 02 FF,
  // and 200, too large for a signed byte, becomes 03 C8 00.
  void Integer(int64_t value) {
    if (value >= INT8_MIN && value <= INT8_MAX) {
      Byte(kValInt8);
      Bytes(static_cast<uint64_t>(value), 1);
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
      Byte(kValInt16);
      Bytes(static_cast<uint64_t>(value), 2);
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
      Byte(kValInt32);
      Bytes(static_cast<uint64_t>(value), 4);
    } else {
      Byte(kValInt64);
      Bytes(static_cast<uint64_t>(value), 8);
    }
  }

  // The 80-bit extended layout from a double (exact: a double's mantissa fits in 64 bits).
  void Extended(double number) {
    uint64_t mantissa = 0;
    uint16_t exponent = 0;
    // signbit also sees the sign of -0.0, which a comparison with zero would miss.
    const bool negative = std::signbit(number);
    if (std::isnan(number)) {
      exponent = 0x7FFF;
      mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(number)) {
      exponent = 0x7FFF;
      mantissa = 0x8000000000000000ULL;
    } else if (number != 0) {
      int power = 0;
      const double fraction = std::frexp(std::fabs(number), &power);  // [0.5, 1)
      // The fraction is at least 0.5, so the scaled value lies from 2^63 up to below 2^64: it
      // fits, and the top bit is set, which this layout stores explicitly. For 1.0, frexp gives
      // 0.5 and power 1, so the mantissa is 0x8000000000000000 and the exponent 16383.
      mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
      exponent = static_cast<uint16_t>(power - 1 + 16383);
    }
    Bytes(mantissa, 8);
    Bytes(static_cast<uint16_t>(exponent | (negative ? 0x8000 : 0)), 2);
  }

  bool Object(const tFormObject& object) {
    int32_t flags =
        object.flags & (tFormObject::kInherited | tFormObject::kChildPosition | tFormObject::kInline);
    if (flags != 0) {
      // The prefix byte is left out when no flag is set. Its high half is 0xF, which is how the
      // reader tells it from the length byte of a class name. The position follows just when its
      // flag is set.
      Byte(static_cast<uint8_t>(0xF0 | flags));
      if (flags & tFormObject::kChildPosition) Integer(object.position);
    }
    // The class comes before the name here, the reverse of the text form. An object without a name
    // gets a zero length byte in its place.
    if (!ShortString(object.className) || !ShortString(object.name)) return false;
    if (!Properties(object.properties)) return false;
    for (const tFormObject& child : object.children)
      if (!Object(child)) return false;
    // Ends the child list, and with it the object; the property list has already written its own
    // end mark.
    Byte(kValNull);
    return true;
  }

  bool Properties(const std::vector<tFormProperty>& properties) {
    for (const tFormProperty& property : properties) {
      // An empty name would be a single zero byte, which a reader takes as the end of the list.
      if (property.name.empty()) return Fail(IDS_FORM_NAME_MISSING);
      if (!ShortString(property.name) || !Value(property.value)) return false;
    }
    Byte(kValNull);
    return true;
  }

  bool Value(const tFormValue& value) {
    switch (value.kind) {
      case tFormValue::kInteger:
        Integer(value.integer);
        return true;
      case tFormValue::kFloat:
        Byte(kValExtended);
        Extended(value.number);
        return true;
      case tFormValue::kString: {
        // A single unit above 127 makes the whole string wide. An ASCII text of 255 characters
        // still gets the one-byte length, while one of 300 gets kValLString with the length bytes
        // 2C 01 00 00.
        bool ascii = true;
        for (char16_t unit : value.text) ascii = ascii && unit < 128;
        if (ascii && value.text.size() <= 255) {
          Byte(kValString);
          Byte(static_cast<uint8_t>(value.text.size()));
        } else if (ascii) {
          Byte(kValLString);
          Bytes(value.text.size(), 4);
        } else {
          Byte(kValWString);
          Bytes(value.text.size(), 4);
          for (char16_t unit : value.text) Bytes(unit, 2);
          return true;
        }
        for (char16_t unit : value.text) Byte(static_cast<uint8_t>(unit));
        return true;
      }
      case tFormValue::kIdent:
        Byte(kValIdent);
        return ShortString(value.name);
      case tFormValue::kFalse:
        Byte(kValFalse);
        return true;
      case tFormValue::kTrue:
        Byte(kValTrue);
        return true;
      case tFormValue::kNil:
        Byte(kValNil);
        return true;
      case tFormValue::kSet:
        Byte(kValSet);
        for (const std::string& name : value.names) {
          // The set ends with an empty name, so an empty member would cut it short.
          if (name.empty()) return Fail(IDS_FORM_NAME_MISSING);
          if (!ShortString(name)) return false;
        }
        Byte(0);
        return true;
      case tFormValue::kList:
        Byte(kValList);
        for (const tFormValue& item : value.items)
          if (!Value(item)) return false;
        Byte(kValNull);
        return true;
      case tFormValue::kCollection:
        Byte(kValCollection);
        for (const tFormCollectionItem& item : value.collection) {
          // An item with an order has the number, with its own type byte, before the kValList
          // byte; an item without one starts with kValList at once. The reader tells the two apart
          // by that first byte.
          if (item.hasOrder) Integer(item.order);
          Byte(kValList);
          if (!Properties(item.properties)) return false;
        }
        Byte(kValNull);
        return true;
      case tFormValue::kBinary:
        Byte(kValBinary);
        Bytes(value.name.size(), 4);
        out_ += value.name;
        return true;
    }
    return Fail(IDS_FORM_VALUE_MISSING);
  }

  std::string& out_;
  tFormError& error_;
};

// ---- binary form reader ----------------------------------------------------------------------

class tBinaryFormReader {
 public:
  tBinaryFormReader(const std::string& bytes, tFormError& error) : bytes_(bytes), error_(error) {}

  // The signature must match and the object must end exactly at the last byte; bytes left over
  // count as damage.
  bool Root(tFormObject& root) {
    if (bytes_.size() < 4 || bytes_.compare(0, 4, kSignature) != 0) return Fail();
    at_ = 4;
    if (!Object(root, 1)) return false;
    return at_ == bytes_.size() || Fail();
  }

 private:
  bool Fail() {
    error_.kind = tFormError::kDamaged;
    error_.line = 0;
    error_.reasonId = IDS_FORM_DAMAGED;
    return false;
  }

  bool Byte(uint8_t& value) {
    if (at_ >= bytes_.size()) return Fail();
    value = static_cast<uint8_t>(bytes_[at_++]);
    return true;
  }
  bool Bytes(uint64_t& value, int count) {
    // Compares with the bytes that remain. at_ never passes the size, so the subtraction can't
    // wrap, and a huge length read from the stream can't overflow a sum.
    if (bytes_.size() - at_ < static_cast<size_t>(count)) return Fail();
    value = 0;
    for (int index = 0; index < count; ++index)
      value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * index);
    return true;
  }
  bool Raw(std::string& out, uint64_t length) {
    if (length > bytes_.size() - at_) return Fail();
    out.assign(bytes_, at_, static_cast<size_t>(length));
    at_ += static_cast<size_t>(length);
    return true;
  }
  bool ShortString(std::string& out) {
    uint8_t length = 0;
    return Byte(length) && Raw(out, length);
  }
  // Unlike the text parser's Peek, reaching the end is an error here: callers look for an end mark
  // or more data, and one of them must be there.
  bool Peek(uint8_t& value) {
    if (at_ >= bytes_.size()) return Fail();
    value = static_cast<uint8_t>(bytes_[at_]);
    return true;
  }

  // Takes a type byte already consumed by the caller. The casts to the signed type of the same
  // width extend the sign, so the byte FF read as kValInt8 gives -1. A type that is no integer is
  // damage.
  bool Integer(uint8_t type, int64_t& value) {
    uint64_t raw = 0;
    switch (type) {
      case kValInt8:
        if (!Bytes(raw, 1)) return false;
        value = static_cast<int8_t>(raw);
        return true;
      case kValInt16:
        if (!Bytes(raw, 2)) return false;
        value = static_cast<int16_t>(raw);
        return true;
      case kValInt32:
        if (!Bytes(raw, 4)) return false;
        value = static_cast<int32_t>(raw);
        return true;
      case kValInt64:
        if (!Bytes(raw, 8)) return false;
        value = static_cast<int64_t>(raw);
        return true;
      default:
        return Fail();
    }
  }

  // Mirrors tBinaryFormWriter::Object. The first byte is only peeked at, because without a flag
  // prefix it is the length of the class name.
  bool Object(tFormObject& object, int32_t depth) {
    if (depth > kMaxFormDepth) return Fail();
    uint8_t first = 0;
    if (!Peek(first)) return false;
    if ((first & 0xF0) == 0xF0) {
      ++at_;
      object.flags = first & 0x07;
      if (object.flags & tFormObject::kChildPosition) {
        uint8_t type = 0;
        int64_t position = 0;
        if (!Byte(type) || !Integer(type, position)) return false;
        if (position < INT32_MIN || position > INT32_MAX) return Fail();
        object.position = static_cast<int32_t>(position);
      }
    }
    if (!ShortString(object.className) || !ShortString(object.name)) return false;
    // An empty class name would start with the same zero byte that ends a child list, so it is
    // refused, for the root as well.
    if (object.className.empty()) return Fail();
    if (!Properties(object.properties, depth)) return false;
    for (;;) {
      uint8_t next = 0;
      if (!Peek(next)) return false;
      if (next == kValNull) {
        ++at_;
        return true;
      }
      object.children.emplace_back();
      if (!Object(object.children.back(), depth + 1)) return false;
    }
  }

  bool Properties(std::vector<tFormProperty>& properties, int32_t depth) {
    for (;;) {
      std::string name;
      if (!ShortString(name)) return false;
      // The zero length byte that ends the list has been consumed by reading this empty name.
      if (name.empty()) return true;
      tFormProperty& property = properties.emplace_back();
      property.name = std::move(name);
      if (!Value(property.value, depth + 1)) return false;
    }
  }

  // Reads the type byte and then the data that belongs to it. Type numbers without a case are
  // refused, because the length of their data is unknown and reading couldn't go on behind them.
  bool Value(tFormValue& value, int32_t depth) {
    if (depth > kMaxFormDepth) return Fail();
    uint8_t type = 0;
    if (!Byte(type)) return false;
    uint64_t length = 0;
    std::string raw;
    switch (type) {
      case kValInt8:
      case kValInt16:
      case kValInt32:
      case kValInt64:
        value.kind = tFormValue::kInteger;
        return Integer(type, value.integer);
      // Ten bytes: a 64-bit mantissa, then the sign and a 15-bit exponent. Mantissa
      // 0x8000000000000000 with exponent 16383 gives 2^63 scaled by 2^-63, which is 1.0. A double
      // keeps 53 mantissa bits, so a value using more is rounded.
      case kValExtended: {
        uint64_t mantissa = 0;
        uint64_t top = 0;
        if (!Bytes(mantissa, 8) || !Bytes(top, 2)) return false;
        const int exponent = static_cast<int>(top & 0x7FFF);
        double number = 0;
        // With the highest exponent, the shift drops the explicit top bit: other mantissa bits
        // mean NaN, none mean infinity.
        if (exponent == 0x7FFF)
          number = (mantissa << 1) != 0 ? NAN : INFINITY;
        else if (exponent != 0 || mantissa != 0)
          number = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
        value.kind = tFormValue::kFloat;
        value.number = (top & 0x8000) ? -number : number;
        return true;
      }
      case kValString:
      case kValLString:
        if (!Bytes(length, type == kValString ? 1 : 4) || !Raw(raw, length)) return false;
        value.kind = tFormValue::kString;
        // Without the cast through unsigned char, a byte such as E9 could be extended to 0xFFE9
        // where char is signed. Each byte becomes the character with the same code.
        for (char byte : raw) value.text.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
        return true;
      case kValWString:
        if (!Bytes(length, 4)) return false;
        // The length counts two-byte units. Checking it against half of the remaining bytes before
        // the reserve keeps a damaged length from asking for a huge block of memory.
        if (length > (bytes_.size() - at_) / 2) return Fail();
        value.kind = tFormValue::kString;
        value.text.reserve(static_cast<size_t>(length));
        for (uint64_t index = 0; index < length; ++index) {
          uint64_t unit = 0;
          if (!Bytes(unit, 2)) return false;
          value.text.push_back(static_cast<char16_t>(unit));
        }
        return true;
      case kValIdent:
        value.kind = tFormValue::kIdent;
        return ShortString(value.name) && (!value.name.empty() || Fail());
      case kValFalse:
        value.kind = tFormValue::kFalse;
        return true;
      case kValTrue:
        value.kind = tFormValue::kTrue;
        return true;
      case kValNil:
        value.kind = tFormValue::kNil;
        return true;
      case kValBinary:
        value.kind = tFormValue::kBinary;
        return Bytes(length, 4) && Raw(value.name, length);
      case kValSet:
        value.kind = tFormValue::kSet;
        for (;;) {
          std::string name;
          if (!ShortString(name)) return false;
          if (name.empty()) return true;
          value.names.push_back(std::move(name));
        }
      case kValList:
        value.kind = tFormValue::kList;
        for (;;) {
          uint8_t next = 0;
          if (!Peek(next)) return false;
          if (next == kValNull) {
            ++at_;
            return true;
          }
          value.items.emplace_back();
          if (!Value(value.items.back(), depth + 1)) return false;
        }
      case kValCollection:
        value.kind = tFormValue::kCollection;
        for (;;) {
          uint8_t next = 0;
          if (!Byte(next)) return false;
          if (next == kValNull) return true;
          tFormCollectionItem& item = value.collection.emplace_back();
          // A first byte other than kValList has to be the type of the item's order number;
          // Integer refuses anything else. kValList must then follow the number.
          if (next != kValList) {
            item.hasOrder = true;
            if (!Integer(next, item.order) || !Byte(next)) return false;
            if (next != kValList) return Fail();
          }
          if (!Properties(item.properties, depth + 1)) return false;
        }
      default:
        return Fail();
    }
  }

  const std::string& bytes_;
  tFormError& error_;
  size_t at_ = 0;
};

// Reads in binary mode, so the bytes arrive unchanged. If the file can't be opened, the output
// keeps its old contents; after a read error it holds what was read before it.
bool read_whole_file(const tStr& path, std::string& bytes) {
  std::FILE* file = std::fopen(resolve_path(path.Str()).c_str(), "rb");
  if (file == nullptr) return false;
  bytes.clear();
  char buffer[8192];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and must
  // be asked before the file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

// The part after the last slash of the native path, or the whole path if it has none. It is used
// in messages.
std::string base_name(const tStr& path) {
  const std::string native = native_path(path.Str());
  const size_t slash = native.find_last_of('/');
  return slash == std::string::npos ? native : native.substr(slash + 1);
}

}  // namespace

// Clears the tree and the error first, so the same variables can be used again. After a failure
// the tree holds the part read so far.
bool parse_text_form(const std::string& text, tFormObject& root, tFormError& error) {
  root = tFormObject();
  error = tFormError();
  tTextFormParser parser(text, error);
  return parser.ParseRoot(root);
}

std::string write_text_form(const tFormObject& root, const char* lineEnd) {
  tTextFormWriter writer(lineEnd);
  writer.Object(root, 0);
  return writer.Take();
}

bool write_binary_form(const tFormObject& root, std::string& bytes, tFormError& error) {
  error = tFormError();
  tBinaryFormWriter writer(bytes, error);
  return writer.Root(root);
}

bool read_binary_form(const std::string& bytes, tFormObject& root, tFormError& error) {
  root = tFormObject();
  error = tFormError();
  tBinaryFormReader reader(bytes, error);
  return reader.Root(root);
}

// Returns the message to show, which stays as constructed when the conversion succeeds. A text
// with a syntax error leaves the binary file untouched. A form that is valid but not covered is
// written to the binary file's path as its original text, and the message says why.
tTmpStr convert_form_file(const tStr& textFile, const tStr& binaryFile) {
  tString message;
  std::string text;
  if (!read_whole_file(textFile, text)) {
    format_res_string(message, IDS_FORM_CANNOT_READ, native_path(textFile.Str()).c_str());
    return message;
  }
  const std::string shownName = base_name(textFile);
  tFormObject root;
  tFormError error;
  std::string bytes;
  bool written = false;
  // The writer runs only after a successful parse, so error describes the first step that failed.
  if (parse_text_form(text, root, error) && write_binary_form(root, bytes, error)) {
    written = write_file_durably(resolve_path(binaryFile.Str()), bytes);
  } else if (error.kind == tFormError::kNotCovered) {
    // The text form is a form Delphi reads as well: it stands in for the binary one.
    const tResStr reason{tResID(error.reasonId)};
    format_res_string(message, IDS_FORM_KEPT_AS_TEXT, shownName.c_str(), error.line, reason.Str());
    // If this write fails too, its message is added on a second line, so the reason for keeping
    // the text is not lost.
    if (!write_file_durably(resolve_path(binaryFile.Str()), text)) {
      tString failed;
      format_res_string(failed, IDS_FORM_CANNOT_WRITE, native_path(binaryFile.Str()).c_str());
      message += "\n";
      message += failed;
    }
    return message;
  } else {
    const tResStr reason{tResID(error.reasonId)};
    format_res_string(message, IDS_FORM_SYNTAX_AT, shownName.c_str(), error.line, reason.Str());
    return message;
  }
  // The other branches have returned by now, so a false value here means the converted bytes could
  // not be written.
  if (!written) format_res_string(message, IDS_FORM_CANNOT_WRITE, native_path(binaryFile.Str()).c_str());
  return message;
}

// Assigns the text only after the file was read and decoded without error; on failure the caller's
// string keeps its contents.
bool read_binary_form_text(const tStr& binaryFile, std::string& text) {
  std::string bytes;
  if (!read_whole_file(binaryFile, bytes)) return false;
  tFormObject root;
  tFormError error;
  if (!read_binary_form(bytes, root, error)) return false;
  text = write_text_form(root);
  return true;
}

// One name per line, in file order. Blank lines and lines whose first visible character is "#" are
// skipped, and a file that can't be read gives an empty list.
std::vector<tString> delphi_database_names(const tStr& programFolder) {
  std::vector<tString> names;
  std::string path(programFolder.Str());
  // Adds a separator only when the folder doesn't end in one of either kind; an empty folder
  // leaves the bare file name.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += kDelphiDatabasesFile;
  std::string content;
  if (!read_whole_file(tStr(path.c_str()), content)) return names;
  std::set<std::string> seen;
  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    // The line has at least one visible character at this point, so a last one is found too. The
    // carriage return of a CR LF line end is trimmed along with the blanks.
    const size_t last = line.find_last_not_of(" \t\r");
    const std::string name = line.substr(first, last - first + 1);
    // The set only detects repeats and the vector keeps the order, so the first occurrence decides
    // a name's place. Names that differ in case count as different.
    if (seen.insert(name).second) names.emplace_back(name.c_str());
  }
  return names;
}
