#pragma once
// The program's text classes: the argument type tStr, the owning tString (never a null pointer),
// the result type tTmpStr, the view tSubStr, the delimited-field string tStrStr and the counted
// tStringX that can sit in a collection.

#include <cstdint>

#include "foundation/class_x.h"

class tSubStr;
class tTmpStr;

// A text argument: one character pointer, which may be null (read as the empty text). A tString
// passes as a tStr directly; a plain NUL-terminated text is wrapped without copying.
// Owner: whoever owns the characters; a tStr never frees anything.
class tStr {
 public:
  constexpr tStr() = default;
  constexpr tStr(const char* text) : text_(text) {}  // NOLINT: implicit wrap of a plain text

  // The text; never null.
  const char* Str() const { return text_ ? text_ : ""; }
  int32_t Length() const;
  bool IsEmpty() const { return text_ == nullptr || *text_ == '\0'; }

 protected:
  const char* text_ = nullptr;
};

// Byte-wise equality of two texts (null reads as empty).
bool operator==(const tStr& a, const tStr& b);

// A view of text owned elsewhere: pointer and length. The length never reaches past the NUL that
// ends the text at the pointer. Frees nothing.
class tSubStr {
 public:
  tSubStr() = default;
  tSubStr(const char* text, int32_t length);
  explicit tSubStr(const tStr& text);  // the whole text

  const char* Ptr() const { return text_ ? text_ : ""; }
  int32_t Length() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }

  // The characters read as a decimal number the way atol does (leading white space, a sign,
  // digits up to the first non-digit; 0 without digits). Saturates at the 32-bit limits.
  int32_t ToLong() const;
  tTmpStr Upper() const;
  tTmpStr Lower() const;
  tTmpStr Replaced(char from, char to) const;
  tSubStr Trim() const;       // without leading and trailing blanks and tabs
  tSubStr TrimRight() const;  // without trailing blanks and tabs
  // -1/0/1; strncmp over the greater of the two lengths (see tString::CompareSub).
  int Compare(const tSubStr& other) const;

 private:
  const char* text_ = nullptr;
  int32_t length_ = 0;
};

// The program's string. The pointer is never null: an empty string points at one shared static
// buffer that is never freed, otherwise at a private NUL-terminated buffer this string owns.
// Positions are 0-based; -1 means "not found".
class tString : public tStr {
 public:
  tString();
  tString(const char* text);                    // NOLINT: implicit copy of a plain text
  tString(const tStr& text);                    // NOLINT
  tString(const tSubStr& view);                 // NOLINT
  tString(const char* text, int32_t length);    // at most length characters, stops at a NUL
  explicit tString(long value, int width = 0);  // decimal, right-aligned with blanks to width
  explicit tString(int value, int width = 0) : tString(static_cast<long>(value), width) {}
  // "%*.*f" into a 100-character buffer, then cut to its first width characters.
  tString(double value, int width, int decimals);
  tString(const tString& other);
  tString(tString&& other) noexcept;
  ~tString();

  tString& operator=(const tString& other) { return Assign(other); }
  tString& operator=(tString&& other) noexcept;
  tString& operator=(const char* text) { return Assign(tStr(text)); }
  tString& operator=(const tStr& text) { return Assign(text); }
  tString& operator=(const tSubStr& view) { return AssignSub(view); }
  tString& operator+=(const tStr& text) { return Append(text); }
  tString& operator+=(const tSubStr& view) { return AppendSub(view); }

  // The private buffer, for callers that fill it after Resize (n > 0); null while the string
  // uses the shared empty buffer, which nobody may write.
  char* Buffer();
  // The one buffer every empty string points at.
  static const char* SharedEmpty();

  tString& Assign(const tStr& text);
  tString& AssignSub(const tSubStr& view);
  // A private buffer of n + 1 bytes (the old text kept as far as it fits, the rest zeroed);
  // n = 0 returns to the shared empty buffer and gives false.
  bool Resize(int32_t n);
  tString& Fill(int32_t n, char character);
  void Swap(tString& other) noexcept;
  tString& Append(const tStr& text);
  tString& AppendSub(const tSubStr& view);

  // In-place edits.
  tString& ReplaceChar(char from, char to);
  tString& Capitalize();    // lower-cased, first character upper-cased
  tString& AddBackslash();  // "\" appended unless the text already ends with one

  // New strings; this one is left unchanged.
  tTmpStr Concat(const tStr& text) const;
  tTmpStr ConcatStr(const tString& text) const;
  tTmpStr ConcatSub(const tSubStr& view) const;
  tTmpStr Upper() const;
  tTmpStr Lower() const;
  tTmpStr Capitalized() const;
  tTmpStr Replaced(char from, char to) const;
  tTmpStr WithBackslash() const;
  tTmpStr ReplaceAll(const tStr& oldText, const tStr& newText) const;
  tTmpStr PadRight(int32_t width) const;
  tTmpStr PadLeft(int32_t width) const;
  tTmpStr Erase(int32_t position, int32_t n) const;

  // Views into this string.
  tSubStr Left(int32_t n) const;
  tSubStr Right(int32_t n) const;
  tSubStr Mid(int32_t position, int32_t n = -1) const;
  tSubStr Trim() const;
  tSubStr TrimLeft() const;
  tSubStr TrimRight() const;

  // -1, 0 or 1 by unsigned byte order.
  int Compare(const tStr& text) const;
  // 0 when equal. strncmp over the greater of the view's and this string's length, so characters
  // that follow the view in its own text take part when this string is the longer one.
  int CompareSub(const tSubStr& view) const;
  int32_t FindChar(char character, int32_t start = 0) const;
  int32_t Find(const tStr& text, int32_t start = 0) const;
  int32_t FindCharRev(char character, int32_t position = -1) const;
  int32_t FindRev(const tStr& text, int32_t position = -1) const;

 private:
  bool IsShared() const;
  void SetPrivate(char* buffer);  // frees the old private buffer; null means the shared one
};

// The type in which string operations return new strings; behaves exactly as tString.
class tTmpStr : public tString {
 public:
  using tString::tString;
  tTmpStr() = default;
  tTmpStr(const tString& other) : tString(other) {}                              // NOLINT
  tTmpStr(tString&& other) noexcept : tString(static_cast<tString&&>(other)) {}  // NOLINT
};

// printf-style formatting into a 512-byte buffer; a longer result is cut to 511 bytes.
tTmpStr format_string(const char* format, ...) __attribute__((format(printf, 1, 2)));
tTmpStr substr_concat(const tSubStr& view, const tStr& text);
tTmpStr concat_text(const tStr& text, const tSubStr& view);

// A string of fields, each followed by a delimiter; the delimiter is the last character
// ("a|b|c|" holds a, b and c). Fields are numbered from 1; the number is taken as 16-bit.
class tStrStr : public tString {
 public:
  using tString::tString;
  tStrStr() = default;

  int32_t Count() const;            // occurrences of the delimiter
  int32_t FieldStart(int n) const;  // -1 when there is no field n
  int32_t FieldEnd(int n) const;    // position of the delimiter ending field n, -1 when none
  tSubStr Field(int n) const;       // without its delimiter; empty when there is no field n
  int32_t FieldLen(int n) const;
};

// A counted string: an item of a tCollect or tStringList. Owns a copy of its text.
class tStringX : public tClassX, public tString {
 public:
  tStringX() = default;
  explicit tStringX(const tStr& text) : tString(text) {}
  explicit tStringX(const char* text) : tString(text) {}
  explicit tStringX(const tSubStr& view) : tString(view) {}
};
