/*
 * Implements owning strings, borrowed views and delimited-field strings over NUL-terminated bytes.
 * New text is usually built by make_buffer and handed to SetPrivate, which releases the old buffer
 * and falls back to one shared empty buffer when there is nothing to hold. Lengths of owned
 * strings are not stored but measured up to the NUL, so positions and widths count bytes, not
 * characters. Trimming and slicing return views into the existing characters; such a view must not
 * be used after its string is reassigned, edited or destroyed.
 */
#include "foundation/string.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace {

// Every empty tString points here; it is never freed and never written.
char shared_empty_buffer[1] = {'\0'};

// strcmp and strncmp promise only the sign of their result, so the comparisons pass it through
// here to give exactly -1, 0 or 1.
int sign_of(int value) {
  return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

int32_t text_length(const char* text) {
  return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

// Line ends do not count as blanks, so the trimming methods leave them in place, whereas ToLong
// skips them through isspace.
bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// A new private buffer holding the given characters and a NUL; null for no characters.
char* make_buffer(const char* first, int32_t firstLength, const char* second = nullptr,
                  int32_t secondLength = 0) {
  const int32_t total = firstLength + secondLength;
  // Null is what SetPrivate turns into the shared empty buffer, so an empty result costs no
  // allocation.
  if (total <= 0) return nullptr;
  char* buffer = new char[static_cast<std::size_t>(total) + 1];
  // Each part is copied only when it has characters, because memcpy must not be given the null
  // default of second even for zero bytes.
  if (firstLength > 0) std::memcpy(buffer, first, static_cast<std::size_t>(firstLength));
  if (secondLength > 0) std::memcpy(buffer + firstLength, second, static_cast<std::size_t>(secondLength));
  buffer[total] = '\0';
  return buffer;
}

// The length passes through tSubStr, so the copy ends at the first NUL if the text has one inside.
tTmpStr from_std(const std::string& text) {
  return tTmpStr(text.data(), static_cast<int32_t>(text.size()));
}

// Lower-cases the text and upper-cases its first character (a whole UTF-8 character).
std::string capitalized(std::string_view text) {
  std::string lowered = text_lower(text);
  if (lowered.empty()) return lowered;
  char32_t codePoint = 0;
  std::size_t first = utf8_decode(lowered, 0, codePoint);
  if (first == 0) first = 1;  // not UTF-8: one byte
  // Both parts are cut from the lowered text because first was measured there; a case change need
  // not keep the byte length of the original.
  return text_upper(std::string_view(lowered).substr(0, first)) + lowered.substr(first);
}

}  // namespace

// ---- tStr

int32_t tStr::Length() const {
  // Walks the whole text on each call, which is why the loops in this code take the length once
  // into a local.
  return text_length(text_);
}

bool operator==(const tStr& a, const tStr& b) {
  return std::strcmp(a.Str(), b.Str()) == 0;
}

// ---- tSubStr

tSubStr::tSubStr(const char* text, int32_t length) : text_(text) {
  // An empty view may still point at text, so later code has to go by the length and not by the
  // first character.
  if (text == nullptr || length <= 0) {
    length_ = 0;
    return;
  }
  // Looks at no more than length bytes, so the text needs no NUL if it has at least that many
  // characters.
  length_ = static_cast<int32_t>(strnlen(text, static_cast<std::size_t>(length)));
}

tSubStr::tSubStr(const tStr& text) : text_(text.Str()), length_(text.Length()) {}

int32_t tSubStr::ToLong() const {
  const char* p = Ptr();
  // The scan is bounded by the view and not by a NUL, as digits of the surrounding text may follow
  // directly.
  const char* end = p + length_;
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  int64_t value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Capping after each digit keeps the 64-bit value from overflowing on long input. The cap is
    // one above INT32_MAX so that "-2147483648" is still reached exactly; without the sign the
    // clamp below brings the same digits to 2147483647.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

tTmpStr tSubStr::Upper() const {
  return from_std(text_upper(std::string_view(Ptr(), length_)));
}

tTmpStr tSubStr::Lower() const {
  return from_std(text_lower(std::string_view(Ptr(), length_)));
}

tTmpStr tSubStr::Replaced(char from, char to) const {
  tTmpStr copy(*this);
  copy.ReplaceChar(from, to);
  return copy;
}

// Moves the two ends toward each other without copying. For a text of blanks only, first meets
// last and the view is empty.
tSubStr tSubStr::Trim() const {
  const char* first = Ptr();
  const char* last = first + length_;
  while (first < last && is_blank(*first)) ++first;
  while (last > first && is_blank(last[-1])) --last;
  return tSubStr(first, static_cast<int32_t>(last - first));
}

tSubStr tSubStr::TrimRight() const {
  int32_t length = length_;
  while (length > 0 && is_blank(Ptr()[length - 1])) --length;
  return tSubStr(Ptr(), length);
}

int tSubStr::Compare(const tSubStr& other) const {
  // Empty views are settled before strncmp, which would otherwise read the characters that follow
  // them in their own text.
  if (other.IsEmpty()) return IsEmpty() ? 0 : 1;
  if (IsEmpty()) return -1;
  // The span may pass the end of the shorter view. A view of "ab" inside "abc" compared with the
  // whole text "abd" runs over 3 characters, so 'c' against 'd' decides and the result is -1.
  const std::size_t span = static_cast<std::size_t>(std::max(length_, other.length_));
  return sign_of(std::strncmp(Ptr(), other.Ptr(), span));
}

// ---- tString

const char* tString::SharedEmpty() {
  return shared_empty_buffer;
}

// Tells ownership by address, not by content: a buffer fresh from Resize can read as empty and
// still be private, to be freed.
bool tString::IsShared() const {
  return text_ == shared_empty_buffer;
}

// Takes ownership of buffer, which must come from new char[]. The old text is freed here, so
// anything copied from it has to be copied before the call.
void tString::SetPrivate(char* buffer) {
  if (!IsShared()) delete[] const_cast<char*>(text_);
  text_ = buffer ? buffer : shared_empty_buffer;
}

char* tString::Buffer() {
  return IsShared() ? nullptr : const_cast<char*>(text_);
}

// The other constructors delegate here first, so SetPrivate and Swap find a valid pointer and have
// nothing to free.
tString::tString() {
  text_ = shared_empty_buffer;
}

tString::tString(const char* text) : tString() {
  Assign(tStr(text));
}

tString::tString(const tStr& text) : tString() {
  Assign(text);
}

tString::tString(const tSubStr& view) : tString() {
  AssignSub(view);
}

tString::tString(const char* text, int32_t length) : tString() {
  AssignSub(tSubStr(text, length));
}

tString::tString(long value, int width) : tString() {
  std::string digits = std::to_string(value);
  // As "%*ld": a negative width pads on the right.
  const std::size_t field = static_cast<std::size_t>(width < 0 ? -static_cast<long>(width) : width);
  // Numbers longer than the field are kept whole: 42 with width 5 gives three blanks and "42",
  // with width -5 the blanks follow, and 12345 with width 3 stays "12345".
  if (digits.size() < field) {
    if (width > 0) {
      digits.insert(0, field - digits.size(), ' ');
    } else {
      digits.append(field - digits.size(), ' ');
    }
  }
  SetPrivate(make_buffer(digits.data(), static_cast<int32_t>(digits.size())));
}

tString::tString(double value, int width, int decimals) : tString() {
  char buffer[100];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  int32_t length = text_length(buffer);
  // Unlike the integer form, a number too long for the field loses its last characters: 1234.5
  // with width 5 and one decimal becomes "1234.". Width 0 therefore gives an empty text, while a
  // negative width is not cut.
  if (width >= 0 && length > width) length = width;
  SetPrivate(make_buffer(buffer, length));
}

tString::tString(const tString& other) : tString() {
  Assign(other);
}

tString::tString(tString&& other) noexcept : tString() {
  Swap(other);
}

tString::~tString() {
  SetPrivate(nullptr);
}

tString& tString::operator=(tString&& other) noexcept {
  if (this != &other) {
    // The own buffer is released before the swap, so the source is left as a valid empty string
    // and not with the old text.
    SetPrivate(nullptr);
    Swap(other);
  }
  return *this;
}

tString& tString::Assign(const tStr& text) {
  // The same pointer means the same text, so nothing needs copying.
  if (text.Str() == text_) return *this;
  // The new buffer is made before the old one goes, so a text inside this string is safe too.
  SetPrivate(make_buffer(text.Str(), text.Length()));
  return *this;
}

tString& tString::AssignSub(const tSubStr& view) {
  // The argument is built before SetPrivate frees anything, so a view into this very string can be
  // assigned; that view is stale afterwards.
  SetPrivate(make_buffer(view.Ptr(), view.Length()));
  return *this;
}

// Length still measures to the first NUL, so growing does not lengthen the text until the caller
// fills the buffer: "abc" after Resize(10) has 11 bytes, 8 of them zero, and Length 3.
bool tString::Resize(int32_t n) {
  if (n <= 0) {
    SetPrivate(nullptr);
    return false;
  }
  char* buffer = new char[static_cast<std::size_t>(n) + 1];
  const int32_t keep = std::min(Length(), n);
  std::memcpy(buffer, Str(), static_cast<std::size_t>(keep));
  std::memset(buffer + keep, 0, static_cast<std::size_t>(n + 1 - keep));
  SetPrivate(buffer);
  return true;
}

tString& tString::Fill(int32_t n, char character) {
  // Filling with NUL would leave a private buffer that reads as empty, so it is treated like a
  // count of zero.
  if (n <= 0 || character == '\0') {
    SetPrivate(nullptr);
    return *this;
  }
  Resize(n);
  // Writes only n bytes, so the NUL that Resize left at position n still ends the text.
  std::memset(Buffer(), character, static_cast<std::size_t>(n));
  return *this;
}

void tString::Swap(tString& other) noexcept {
  std::swap(text_, other.text_);
}

tString& tString::Append(const tStr& text) {
  // The old buffer stays until the copy is done, so appending this string's own text is safe.
  const int32_t added = text.Length();
  // With nothing to add the buffer is left alone, so existing views and pointers into it stay
  // valid.
  if (added > 0) SetPrivate(make_buffer(Str(), Length(), text.Str(), added));
  return *this;
}

tString& tString::AppendSub(const tSubStr& view) {
  if (view.Length() > 0) SetPrivate(make_buffer(Str(), Length(), view.Ptr(), view.Length()));
  return *this;
}

tString& tString::ReplaceChar(char from, char to) {
  char* buffer = Buffer();
  // An empty string has no buffer that may be written, and NUL cannot be searched for because it
  // ends the loop below.
  if (buffer == nullptr || from == '\0') return *this;
  for (char* p = buffer; *p; ++p) {
    if (*p == from) *p = to;
  }
  // With to as NUL the text ends at the first replaced character: "abc" with 'b' replaced reads
  // "a". If the very first one went, the private buffer is given up so that an empty text is again
  // the shared one.
  if (*Str() == '\0') SetPrivate(nullptr);  // replaced into an empty text
  return *this;
}

tString& tString::Capitalize() {
  if (IsEmpty()) return *this;
  const std::string result = capitalized(Str());
  SetPrivate(make_buffer(result.data(), static_cast<int32_t>(result.size())));
  return *this;
}

tString& tString::AddBackslash() {
  const int32_t length = Length();
  // The length test comes first because an empty text has no last character; such a text becomes a
  // single backslash.
  if (length == 0 || text_[length - 1] != '\\') Append("\\");
  return *this;
}

tTmpStr tString::Concat(const tStr& text) const {
  tTmpStr result(*this);
  result.Append(text);
  return result;
}

tTmpStr tString::ConcatStr(const tString& text) const {
  return Concat(text);
}

tTmpStr tString::ConcatSub(const tSubStr& view) const {
  tTmpStr result(*this);
  result.AppendSub(view);
  return result;
}

tTmpStr tString::Upper() const {
  return from_std(text_upper(Str()));
}

tTmpStr tString::Lower() const {
  return from_std(text_lower(Str()));
}

tTmpStr tString::Capitalized() const {
  return from_std(capitalized(Str()));
}

tTmpStr tString::Replaced(char from, char to) const {
  tTmpStr result(*this);
  result.ReplaceChar(from, to);
  return result;
}

tTmpStr tString::WithBackslash() const {
  tTmpStr result(*this);
  result.AddBackslash();
  return result;
}

tTmpStr tString::ReplaceAll(const tStr& oldText, const tStr& newText) const {
  const int32_t oldLength = oldText.Length();
  // An empty search text would match at each position without moving forward, so the loop below
  // would not end.
  if (oldLength == 0) return tTmpStr(*this);
  std::string result;
  const std::string_view text(Str());
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(oldText.Str(), from);
    if (at == std::string_view::npos) break;
    result.append(text.substr(from, at - from));
    result.append(newText.Str());
    // The search goes on behind the match in the original text, so inserted text is not searched
    // again: "aaa" with "aa" replaced by "b" gives "ba".
    from = at + static_cast<std::size_t>(oldLength);
  }
  result.append(text.substr(from));
  return from_std(result);
}

tTmpStr tString::PadRight(int32_t width) const {
  const int32_t length = Length();
  // A text already as wide as asked for is returned whole, not cut.
  if (length >= width) return tTmpStr(*this);
  std::string result(Str());
  result.append(static_cast<std::size_t>(width - length), ' ');
  return from_std(result);
}

tTmpStr tString::PadLeft(int32_t width) const {
  const int32_t length = Length();
  if (length >= width) return tTmpStr(*this);
  std::string result(static_cast<std::size_t>(width - length), ' ');
  result.append(Str());
  return from_std(result);
}

tTmpStr tString::Erase(int32_t position, int32_t n) const {
  // Kept within the text: a range past the end is cut to it instead of reading beyond.
  const int32_t length = Length();
  // Position is bounded first because the limit of n depends on it. For "abcdef" with position 2
  // and n 3, tail is 5 and the result joins "ab" and "f".
  position = std::clamp(position, 0, length);
  n = std::clamp(n, 0, length - position);
  const int32_t tail = position + n;
  tTmpStr result;
  result.SetPrivate(make_buffer(Str(), position, Str() + tail, length - tail));
  return result;
}

tSubStr tString::Left(int32_t n) const {
  // A negative n needs no check here, since tSubStr makes it an empty view.
  return tSubStr(Str(), std::min(n, Length()));
}

tSubStr tString::Right(int32_t n) const {
  const int32_t length = Length();
  // The start pointer is computed from n, so n has to lie within the text or the view would begin
  // before it.
  n = std::clamp(n, 0, length);
  return tSubStr(Str() + length - n, n);
}

tSubStr tString::Mid(int32_t position, int32_t n) const {
  const int32_t length = Length();
  if (position < 0 || position >= length) return tSubStr();
  const int32_t rest = length - position;
  // A negative n, the default, means everything up to the end.
  return tSubStr(Str() + position, n < 0 ? rest : std::min(n, rest));
}

tSubStr tString::Trim() const {
  return tSubStr(*this).Trim();
}

tSubStr tString::TrimLeft() const {
  const char* first = Str();
  while (is_blank(*first)) ++first;
  return tSubStr(first, text_length(first));
}

tSubStr tString::TrimRight() const {
  int32_t length = Length();
  while (length > 0 && is_blank(text_[length - 1])) --length;
  return tSubStr(Str(), length);
}

int tString::Compare(const tStr& text) const {
  return sign_of(std::strcmp(Str(), text.Str()));
}

int tString::CompareSub(const tSubStr& view) const {
  // An empty view is settled here, as strncmp would compare this string with whatever follows the
  // view's pointer.
  if (view.IsEmpty()) return IsEmpty() ? 0 : 1;
  const std::size_t span = static_cast<std::size_t>(std::max(view.Length(), Length()));
  return sign_of(std::strncmp(Str(), view.Ptr(), span));
}

int32_t tString::FindChar(char character, int32_t start) const {
  const int32_t length = Length();
  start = std::max(start, 0);  // a negative start would read before the text
  if (start >= length) return -1;
  const void* found = std::memchr(Str() + start, character, static_cast<std::size_t>(length - start));
  return found ? static_cast<int32_t>(static_cast<const char*>(found) - Str()) : -1;
}

int32_t tString::Find(const tStr& text, int32_t start) const {
  start = std::max(start, 0);
  // An empty search text counts as not found, whereas strstr would report a match at start.
  if (start >= Length() || text.IsEmpty()) return -1;
  const char* found = std::strstr(Str() + start, text.Str());
  return found ? static_cast<int32_t>(found - Str()) : -1;
}

int32_t tString::FindCharRev(char character, int32_t position) const {
  const int32_t length = Length();
  if (position < 0 || position > length) position = length;
  // The position itself is tested too. From the default, the scan begins at the closing NUL, so
  // searching for NUL returns the length.
  for (int32_t at = position; at >= 0; --at) {
    if (text_[at] == character) return at;
  }
  return -1;
}

int32_t tString::FindRev(const tStr& text, int32_t position) const {
  const int32_t length = Length();
  const int32_t textLength = text.Length();
  if (textLength == 0) return -1;
  if (position < 0 || position > length) position = length;
  // Here position is the end a match may not pass, not its first character: searching "abcabc" for
  // "abc" from 5 starts at 2 and finds 0, while from 6 it finds 3. If the text is longer than
  // position, the loop does not run.
  for (int32_t at = position - textLength; at >= 0; --at) {
    if (std::memcmp(Str() + at, text.Str(), static_cast<std::size_t>(textLength)) == 0) return at;
  }
  return -1;
}

// ---- free functions

tTmpStr format_string(const char* format, ...) {
  constexpr std::size_t kBufferSize = 512;
  char buffer[kBufferSize];
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(buffer, kBufferSize, format ? format : "", arguments);
  va_end(arguments);
  if (written < 0) return tTmpStr();
  std::size_t kept = std::strlen(buffer);
  if (static_cast<std::size_t>(written) >= kBufferSize) {
    // The result was cut to the buffer: drop a character the cut split in two.
    std::size_t lead = kept;
    // Steps back over UTF-8 continuation bytes (10xxxxxx), at most four, until lead - 1 is the
    // byte that should open the last character.
    while (lead > 0 && kept - lead < 4 && (static_cast<unsigned char>(buffer[lead - 1]) & 0xC0) == 0x80)
      --lead;
    if (lead > 0) {
      const auto byte = static_cast<unsigned char>(buffer[lead - 1]);
      const std::size_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      // Drops the last character only if its full length does not fit. With 511 bytes kept and a
      // three-byte character starting at 509, 509 + 3 is 512, so kept becomes 509; starting at 508
      // it ends exactly at 511 and stays.
      if (need > 1 && lead - 1 + need > kept) kept = lead - 1;
    }
  }
  return tTmpStr(buffer, static_cast<int32_t>(kept));
}

tTmpStr substr_concat(const tSubStr& view, const tStr& text) {
  tTmpStr result(view);
  result.Append(text);
  return result;
}

tTmpStr concat_text(const tStr& text, const tSubStr& view) {
  tTmpStr result(text);
  result.AppendSub(view);
  return result;
}

// ---- tStrStr

int32_t tStrStr::Count() const {
  const int32_t length = Length();
  if (length == 0) return 0;
  // The last character is the delimiter whatever it is, so a list must end with its delimiter even
  // when it holds one field.
  const char delimiter = text_[length - 1];
  return static_cast<int32_t>(std::count(text_, text_ + length, delimiter));
}

int32_t tStrStr::FieldStart(int n) const {
  // The number wraps to 16 bits, so 65537 asks for field 1.
  const int16_t field = static_cast<int16_t>(n);
  const int32_t length = Length();
  if (field <= 0 || length == 0) return -1;
  if (field == 1) return 0;
  const char delimiter = text_[length - 1];
  int32_t seen = 0;
  // The final delimiter is left out because it closes the last field and opens none. In "a|b|c|"
  // field 3 is found after the second delimiter at position 3, giving 4, and field 4 gives -1.
  for (int32_t at = 0; at < length - 1; ++at) {
    if (text_[at] == delimiter && ++seen == field - 1) return at + 1;
  }
  return -1;
}

int32_t tStrStr::FieldEnd(int n) const {
  if (FieldStart(n) < 0) return -1;
  const int32_t next = FieldStart(static_cast<int16_t>(n) + 1);
  // A field ends just before the next one starts; the last one ends at the closing delimiter. In
  // "a|b|c|" field 2 starts at 2 and field 3 at 4, so the end is 3.
  return next >= 0 ? next - 1 : Length() - 1;
}

tSubStr tStrStr::Field(int n) const {
  const int32_t start = FieldStart(n);
  // An empty field and an absent one both come back as an empty view; FieldStart tells them apart,
  // giving -1 only for the absent one.
  if (start < 0) return tSubStr();
  return tSubStr(Str() + start, FieldEnd(n) - start);
}

int32_t tStrStr::FieldLen(int n) const {
  return Field(n).Length();
}
