#include "foundation/text_compare.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace {

// White space as the C locale's isspace sees it; bytes of UTF-8 characters never are.
bool is_space(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Per ASCII byte: 1 when it is a word character (alphanumeric or "_").
const std::array<bool, 128>& ascii_word_chars() {
  static const auto table = [] {
    std::array<bool, 128> made{};
    for (char32_t c = 0; c < 128; ++c) made[c] = c == '_' || is_char_alnum(c);
    return made;
  }();
  return table;
}

// Whether the character starting at text[pos] is a word character (alphanumeric or "_").
// A byte that does not start valid UTF-8 is taken as a Latin-1 character.
bool is_word_char(const char* text, std::size_t pos, std::size_t end) {
  const auto c = static_cast<unsigned char>(text[pos]);
  if (c < 0x80) return ascii_word_chars()[c];
  char32_t codePoint = 0;
  if (utf8_decode(std::string_view(text, end), pos, codePoint) == 0) codePoint = c;
  return is_char_alnum(codePoint);
}

// Whether line equality passes over the character at pos of a line ending at end: with ignore
// white space, a white-space character that is not the last one and is not followed by a word
// character.
inline bool passed_over(const char* text, std::size_t pos, std::size_t end) {
  return is_space(static_cast<unsigned char>(text[pos])) && pos + 1 < end &&
         !is_word_char(text, pos + 1, end);
}

// The next position at or after pos whose character takes part in the comparison.
inline std::size_t next_compared(const char* text, std::size_t pos, std::size_t end, bool ignoreWhiteSpace) {
  if (ignoreWhiteSpace) {
    while (passed_over(text, pos, end)) ++pos;
  }
  return pos;
}

// Writes a lower-cased copy of the text with the same byte length to out, so that positions in
// the copy are positions in the text. ASCII letters fold as the C locale folds them; a UTF-8
// character folds through char_lower when its lower case has the same encoded length, otherwise
// it stays as it is, and so do bytes that are not UTF-8.
void fold_text(const char* text, std::size_t length, char* out) {
  static const auto asciiLower = [] {
    std::array<char, 128> table{};
    for (char32_t c = 0; c < 128; ++c) table[c] = static_cast<char>(char_lower(c));
    return table;
  }();
  const std::string_view view(text, length);
  std::string encoded;
  std::size_t pos = 0;
  while (pos < length) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      out[pos++] = asciiLower[c];
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t size = utf8_decode(view, pos, codePoint);
    if (size == 0) {
      out[pos] = text[pos];
      ++pos;
      continue;
    }
    encoded.clear();
    if (!utf8_encode(char_lower(codePoint), encoded) || encoded.size() != size)
      encoded.assign(text + pos, size);
    std::memcpy(out + pos, encoded.data(), size);
    pos += size;
  }
}

// One line of a compared text. Texts are shorter than 2^31 bytes, so offsets fit 32 bits.
struct tLine {
  uint32_t start;      // first character
  uint32_t length;     // without the terminator
  uint32_t begin;      // first character after leading white space
  uint32_t end;        // one past the last character that is not white space (begin when none)
  uint32_t keyLength;  // the number of key characters
  uint64_t key;        // hash of the key characters
};

// One side of a comparison: the text and its lines.
struct tSide {
  const char* text = nullptr;
  std::size_t length = 0;
  std::vector<tLine> lines;
};

// Line equality skips leading and trailing white space, then compares the characters in step,
// after lower-casing when case is ignored, passing over the white space that ignore white space
// passes over. Each line's walk does not depend on the other line, so two lines are equal
// exactly when the characters their walks meet, their key characters, are equal.
// Deliberately, trailing white space is left out before the walk: comparing in step would set
// the trailing blanks of one line against those of the other, so that "a " and "a\t" each
// equalled "a" but not each other; without them equality stays consistent.
// Collects the key characters of the line text[begin, end) (without leading and trailing white
// space) into out.
void collect_key(const char* text, std::size_t begin, std::size_t end, bool ignoreCase, bool ignoreWhiteSpace,
                 std::string& out) {
  out.resize(end - begin);
  char* keys = out.data();
  if (ignoreCase) {
    // Folding keeps byte lengths and never makes or removes white space, so it can go first.
    fold_text(text + begin, end - begin, keys);
  } else {
    std::memcpy(keys, text + begin, end - begin);
  }
  if (ignoreWhiteSpace) {
    std::size_t kept = 0;
    for (std::size_t pos = begin; pos < end; ++pos) {
      if (!passed_over(text, pos, end)) keys[kept++] = keys[pos - begin];
    }
    out.resize(kept);
  }
}

// A hash of a run of bytes, a word at a time. Only a filter: equal keys are confirmed.
uint64_t hash_bytes(const char* bytes, std::size_t size) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t key = size * kMultiplier;
  std::size_t pos = 0;
  for (; pos + 8 <= size; pos += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + pos, 8);
    key = (key ^ word) * kMultiplier;
    key ^= key >> 29;
  }
  if (pos < size) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + pos, size - pos);
    key = (key ^ word) * kMultiplier;
    key ^= key >> 29;
  }
  return key;
}

// Splits the side's text into lines (a line ends at LF, CR or CR LF; a terminator at the very
// end starts no further line; an empty text has no lines) and gives each its trimmed bounds and
// the hash of its key characters.
void prepare_side(tSide& side, bool ignoreCase, bool ignoreWhiteSpace) {
  const char* text = side.text;
  const std::size_t length = side.length;  // text[length] is the terminating NUL
  side.lines.reserve(length / 32 + 16);
  std::string keys;
  std::size_t start = 0;
  while (start < length) {
    const std::size_t stop = start + std::strcspn(text + start, "\r\n");
    std::size_t begin = start;
    std::size_t end = stop;
    while (begin < end && is_space(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && is_space(static_cast<unsigned char>(text[end - 1]))) --end;
    tLine line{static_cast<uint32_t>(start),       static_cast<uint32_t>(stop - start),
               static_cast<uint32_t>(begin),       static_cast<uint32_t>(end),
               static_cast<uint32_t>(end - begin), 0};
    if (ignoreCase || ignoreWhiteSpace) {
      collect_key(text, begin, end, ignoreCase, ignoreWhiteSpace, keys);
      line.keyLength = static_cast<uint32_t>(keys.size());
      line.key = hash_bytes(keys.data(), keys.size());
    } else {
      line.key = hash_bytes(text + begin, end - begin);
    }
    side.lines.push_back(line);
    start = stop + (text[stop] == '\r' && text[stop + 1] == '\n' ? 2 : 1);
  }
}

// The alignment of two prepared sides, writing records in the order emitted.
class tAligner {
 public:
  tAligner(const tSide& first, const tSide& second, bool ignoreCase, bool ignoreWhiteSpace,
           tTextCompRecord* records)
      : first_(first),
        second_(second),
        ignoreCase_(ignoreCase),
        ignoreWhiteSpace_(ignoreWhiteSpace),
        records_(records) {}

  // Runs the alignment; returns the number of records written.
  int32_t Run();

 private:
  std::size_t Count1() const { return first_.lines.size(); }
  std::size_t Count2() const { return second_.lines.size(); }

  int Equal(std::size_t i, std::size_t j) const;
  int EqualRun(std::size_t i, std::size_t j) const;
  int Similarity(std::size_t i, std::size_t j);
  int Synchronise(std::size_t& i, std::size_t& j) const;

  void EmitFirst(std::size_t l);
  void EmitSecond(std::size_t k);
  void EmitPair(std::size_t l, std::size_t k, int kind);

  const tSide& first_;
  const tSide& second_;
  bool ignoreCase_;
  bool ignoreWhiteSpace_;
  tTextCompRecord* records_;
  int32_t emitted_ = 0;
  std::string foldedS_;  // the lines that Similarity compares, lower-cased when case is ignored
  std::string foldedT_;
  mutable std::string keysS_;  // the key characters of the lines that Equal confirms
  mutable std::string keysT_;
};

// Line equality: leading and trailing white space never count; with ignore white space, blanks
// before punctuation and runs of blanks shrink away, while a blank before a word character must
// match one on the other side.
int tAligner::Equal(std::size_t i, std::size_t j) const {
  if (i >= Count1() || j >= Count2()) return 0;
  const tLine& s = first_.lines[i];
  const tLine& t = second_.lines[j];
  if (s.key != t.key || s.keyLength != t.keyLength) return 0;
  if (!ignoreCase_ && !ignoreWhiteSpace_) {
    return std::memcmp(first_.text + s.begin, second_.text + t.begin, s.keyLength) == 0 ? 1 : 0;
  }
  collect_key(first_.text, s.begin, s.end, ignoreCase_, ignoreWhiteSpace_, keysS_);
  collect_key(second_.text, t.begin, t.end, ignoreCase_, ignoreWhiteSpace_, keysT_);
  return keysS_ == keysT_ ? 1 : 0;
}

// The number of offsets d in 0..run length - 1 at which the lines i + d and j + d are equal,
// stopping at the end of either text.
int tAligner::EqualRun(std::size_t i, std::size_t j) const {
  int count = 0;
  for (int d = 0; d < tTextCompare::kRunLength; ++d) {
    if (i + d >= Count1() || j + d >= Count2()) break;
    count += Equal(i + d, j + d);
  }
  return count;
}

// The share of matching characters (0..100) of the lines i and j, walking both and letting the
// line whose matching character lies nearer catch up at each mismatch.
int tAligner::Similarity(std::size_t i, std::size_t j) {
  if (i >= Count1() || j >= Count2()) return 0;
  const tLine& s = first_.lines[i];
  const tLine& t = second_.lines[j];
  if (s.length == 0 || t.length == 0) return 0;
  // White space is tested on the lines themselves, characters are compared on sc and tc.
  const char* sText = first_.text + s.start;
  const char* tText = second_.text + t.start;
  const char* sc = sText;
  const char* tc = tText;
  if (ignoreCase_) {
    foldedS_.resize(s.length);
    fold_text(sText, s.length, foldedS_.data());
    sc = foldedS_.data();
    foldedT_.resize(t.length);
    fold_text(tText, t.length, foldedT_.data());
    tc = foldedT_.data();
  }
  const std::size_t sEnd = s.length;
  const std::size_t tEnd = t.length;
  std::size_t ps = s.begin - s.start;
  std::size_t pt = t.begin - t.start;
  std::size_t matches = 0;
  // The distance from pos to target; with ignore white space it counts nothing while the line's
  // current character is white space.
  const auto distance = [this](const char* text, std::size_t pos, std::size_t target) -> std::size_t {
    if (ignoreWhiteSpace_ && is_space(static_cast<unsigned char>(text[pos]))) return 0;
    return target - pos;
  };
  while (ps < sEnd && pt < tEnd) {
    ps = next_compared(sText, ps, sEnd, ignoreWhiteSpace_);
    pt = next_compared(tText, pt, tEnd, ignoreWhiteSpace_);
    if (sc[ps] == tc[pt]) {
      ++matches;
    } else {
      const void* foundS = std::memchr(sc + ps, static_cast<unsigned char>(tc[pt]), sEnd - ps);
      const void* foundT = std::memchr(tc + pt, static_cast<unsigned char>(sc[ps]), tEnd - pt);
      if (foundS && foundT) {
        const std::size_t di = distance(sText, ps, static_cast<const char*>(foundS) - sc);
        const std::size_t dl = distance(tText, pt, static_cast<const char*>(foundT) - tc);
        if (di < dl) {
          ps += di;
        } else {
          pt += dl;
        }
      } else if (foundS) {
        ps += distance(sText, ps, static_cast<const char*>(foundS) - sc);
      } else if (foundT) {
        pt += distance(tText, pt, static_cast<const char*>(foundT) - tc);
      }
    }
    ++ps;
    ++pt;
  }
  return static_cast<int>(matches * 100 / std::min(s.length, t.length));
}

// Moves (i, j) to the next synchronisation point: one side stays, the other moves ahead within
// the window to the position with the most equal lines in the following run, preferring among
// equal runs the smaller move of the first text against the second. Returns the line equality
// of the lines there (0 when a text has ended).
int tAligner::Synchronise(std::size_t& i, std::size_t& j) const {
  if (i >= Count1()) j = Count2();
  if (j >= Count2()) {
    i = Count1();
    return 0;
  }
  if (Equal(i, j)) return 1;
  int best = -1;
  std::size_t bestI = i;
  std::size_t bestJ = j;
  for (std::size_t k = j; k < j + tTextCompare::kSearchWindow && k < Count2(); ++k) {
    const int run = EqualRun(i, k);
    if (run > best) {
      best = run;
      bestI = i;
      bestJ = k;
    }
    if (run == tTextCompare::kRunLength) break;
  }
  for (std::size_t m = i; m < i + tTextCompare::kSearchWindow && m < Count1(); ++m) {
    if (best == tTextCompare::kRunLength && m - i > bestJ - j) break;
    const int run = EqualRun(m, j);
    if (run > best || (run == best && m - i < bestJ - j)) {
      best = run;
      bestI = m;
      bestJ = j;
    }
    if (best == tTextCompare::kRunLength) break;
  }
  i = bestI;
  j = bestJ;
  return Equal(i, j);
}

void tAligner::EmitFirst(std::size_t l) {
  const tLine& line = first_.lines[l];
  tTextCompRecord& record = records_[emitted_++];
  record.firstText = first_.text + line.start;
  record.firstLength = static_cast<int32_t>(line.length);
  record.firstLine = static_cast<int32_t>(l + 1);
}

void tAligner::EmitSecond(std::size_t k) {
  const tLine& line = second_.lines[k];
  tTextCompRecord& record = records_[emitted_++];
  record.secondText = second_.text + line.start;
  record.secondLength = static_cast<int32_t>(line.length);
  record.secondLine = static_cast<int32_t>(k + 1);
}

void tAligner::EmitPair(std::size_t l, std::size_t k, int kind) {
  const tLine& s = first_.lines[l];
  const tLine& t = second_.lines[k];
  tTextCompRecord& record = records_[emitted_++];
  record.firstText = first_.text + s.start;
  record.firstLength = static_cast<int32_t>(s.length);
  record.firstLine = static_cast<int32_t>(l + 1);
  record.secondText = second_.text + t.start;
  record.secondLength = static_cast<int32_t>(t.length);
  record.secondLine = static_cast<int32_t>(k + 1);
  record.kind = kind;
}

int32_t tAligner::Run() {
  std::size_t l = 0;
  std::size_t k = 0;
  while (l < Count1() || k < Count2()) {
    std::size_t si = l;
    std::size_t sj = k;
    int eq = Synchronise(si, sj);
    int sim = -1;
    if ((l < si || k < sj) && !Equal(si, sj)) sim = Similarity(si, sj);
    bool paired = false;
    for (; l < si; ++l) {
      if ((k < sj && Similarity(l, k) > tTextCompare::kSimilarityThreshold) ||
          (k == sj && sim >= 0 && Similarity(l, k) > sim)) {
        EmitPair(l, k, Equal(l, k));
        ++k;
        paired = true;
      } else {
        EmitFirst(l);
      }
    }
    for (; k < sj; ++k) {
      if (l == si && sim >= 0 && Similarity(l, k) > sim) {
        EmitPair(l, k, Equal(l, k));
        ++l;
        paired = true;
      } else {
        EmitSecond(k);
      }
    }
    if (k > sj) {
      if (l < Count1()) EmitFirst(l);
      ++l;
    } else if (l > si) {
      if (k < Count2()) EmitSecond(k);
      ++k;
    } else if (l < Count1() && k < Count2()) {
      if (paired) eq = Equal(l, k);
      EmitPair(l, k, eq);
      ++l;
      ++k;
    }
  }
  return emitted_;
}

}  // namespace

tTextCompLine::tTextCompLine(const tTextCompRecord& record)
    : firstText_(record.firstText, record.firstLength),
      secondText_(record.secondText, record.secondLength),
      firstLine_(record.firstLine),
      secondLine_(record.secondLine),
      kind_(record.kind) {}

tTextCompLine::~tTextCompLine() = default;

tTextCompare::tTextCompare() = default;

tTextCompare::~tTextCompare() {
  FreeRecords();
}

void tTextCompare::Cleanup() {
  FreeRecords();
}

void tTextCompare::FreeRecords() {
  std::free(records_);
  records_ = nullptr;
  count_ = 0;
}

bool tTextCompare::Compare(const tStr& first, const tStr& second, bool caseSensitive, bool ignoreWhiteSpace) {
  FreeRecords();
  ignoreCase_ = !caseSensitive;
  ignoreWhiteSpace_ = ignoreWhiteSpace;
  try {
    tSide firstSide;
    firstSide.text = first.Str();
    firstSide.length = std::strlen(firstSide.text);
    tSide secondSide;
    secondSide.text = second.Str();
    secondSide.length = std::strlen(secondSide.text);
    constexpr auto kLimit = static_cast<std::size_t>(INT32_MAX);
    if (firstSide.length >= kLimit || secondSide.length >= kLimit) return false;
    prepare_side(firstSide, ignoreCase_, ignoreWhiteSpace_);
    prepare_side(secondSide, ignoreCase_, ignoreWhiteSpace_);
    const std::size_t lineCount = firstSide.lines.size() + secondSide.lines.size();
    if (lineCount == 0) return true;
    // Zero-filled: unused sides stay empty and the record after the last one ends the array.
    auto* records = static_cast<tTextCompRecord*>(std::calloc(lineCount + 1, sizeof(tTextCompRecord)));
    if (!records) return false;
    records_ = records;
    count_ = tAligner(firstSide, secondSide, ignoreCase_, ignoreWhiteSpace_, records).Run();
    return true;
  } catch (const std::bad_alloc&) {
    FreeRecords();
    return false;
  }
}

tTextCompLine* tTextCompare::GetLine(int32_t n) const {
  if (!records_ || n < 1 || n > count_) return nullptr;
  try {
    return new tTextCompLine(records_[n - 1]);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
