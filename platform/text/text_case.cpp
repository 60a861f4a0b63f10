/*
 * Maps the case of single characters and of whole UTF-8 texts, and compares texts without regard
 * to case. The single-character functions answer ASCII by arithmetic and pass other code points to
 * the C library with one shared locale object; map_text carries them across a text. Comparison and
 * key building both draw on nocase_key_at, which keeps an order by stored keys in step with a
 * direct comparison.
 */
#include "platform/text/text_case.h"

#include <locale.h>

#include <clocale>
#include <cstdint>
#include <cwctype>

#include "platform/text/utf8.h"

namespace {

// One "C.UTF-8" locale object for the whole process; the global locale is never touched. When the
// system has no such locale, mapping falls back to ASCII only.
locale_t utf8_locale() {
  // Built on the first call; C++ runs a static local's initializer once even when threads arrive
  // together. The object is never freed, so callers may hold on to it.
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // newlocale answers null for a name the system does not know, so the other spelling gets a try
    // before null is kept for good.
    if (made == static_cast<locale_t>(nullptr)) {
      made = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    }
    return made;
  }();
  return locale;
}

// Decodes, maps and encodes again one character at a time. The result can differ in length from
// the input: "ſ" takes two bytes, its capital "S" one.
template <typename Map>
std::string map_text(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(map(static_cast<char32_t>(byte))));
      ++pos;
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = utf8_decode(text, pos, codePoint);
    if (length == 0) {
      out.push_back(text[pos]);  // not UTF-8: kept as it is
      ++pos;
      continue;
    }
    // utf8_encode appends nothing when it refuses a value, so the original bytes can follow
    // without leftovers.
    if (!utf8_encode(map(codePoint), out)) {
      out.append(text.substr(pos, length));
    }
    pos += length;
  }
  return out;
}

}  // namespace

char32_t char_upper(char32_t codePoint) {
  if (codePoint < 0x80) {
    return (codePoint >= 'a' && codePoint <= 'z') ? codePoint - ('a' - 'A') : codePoint;
  }
  const locale_t locale = utf8_locale();
  if (locale == static_cast<locale_t>(nullptr) || codePoint > 0x10FFFF) {
    return codePoint;
  }
  const auto mapped = static_cast<char32_t>(towupper_l(static_cast<wint_t>(codePoint), locale));
  // A mapped value that UTF-8 cannot carry is dropped for the original character.
  return (mapped > 0x10FFFF || (mapped >= 0xD800 && mapped <= 0xDFFF)) ? codePoint : mapped;
}

char32_t char_lower(char32_t codePoint) {
  if (codePoint < 0x80) {
    return (codePoint >= 'A' && codePoint <= 'Z') ? codePoint + ('a' - 'A') : codePoint;
  }
  const locale_t locale = utf8_locale();
  if (locale == static_cast<locale_t>(nullptr) || codePoint > 0x10FFFF) {
    return codePoint;
  }
  const auto mapped = static_cast<char32_t>(towlower_l(static_cast<wint_t>(codePoint), locale));
  return (mapped > 0x10FFFF || (mapped >= 0xD800 && mapped <= 0xDFFF)) ? codePoint : mapped;
}

bool is_char_alpha(char32_t codePoint) {
  if (codePoint < 0x80) {
    return (codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z');
  }
  const locale_t locale = utf8_locale();
  // Without the locale no character outside ASCII counts as a letter.
  if (locale == static_cast<locale_t>(nullptr) || codePoint > 0x10FFFF) {
    return false;
  }
  return iswalpha_l(static_cast<wint_t>(codePoint), locale) != 0;
}

bool is_char_alnum(char32_t codePoint) {
  if (codePoint < 0x80) {
    return is_char_alpha(codePoint) || (codePoint >= '0' && codePoint <= '9');
  }
  const locale_t locale = utf8_locale();
  if (locale == static_cast<locale_t>(nullptr) || codePoint > 0x10FFFF) {
    return false;
  }
  return iswalnum_l(static_cast<wint_t>(codePoint), locale) != 0;
}

std::string text_upper(std::string_view utf8) {
  return map_text(utf8, char_upper);
}

std::string text_lower(std::string_view utf8) {
  return map_text(utf8, char_lower);
}

namespace {

// The folded key of the character at pos and its length in bytes (1 for a byte that is not valid
// UTF-8, keyed above every code point so that the order stays total).
uint32_t nocase_key_at(std::string_view text, std::size_t pos, std::size_t& length) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) {  // as char_lower(char_upper(byte)), without the calls
    length = 1;
    return (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
  }
  char32_t codePoint = 0;
  length = utf8_decode(text, pos, codePoint);
  if (length == 0) {
    length = 1;
    // Byte 0xFF becomes 0x1100FF, past the last code point 0x10FFFF.
    return 0x110000u + static_cast<unsigned char>(text[pos]);
  }
  // Going up first joins letters that share a capital: "ſ" becomes "S", then "s", while lowering
  // alone would leave it as it is.
  return char_lower(char_upper(codePoint));
}

}  // namespace

int text_compare_nocase(std::string_view a, std::string_view b) {
  std::size_t posA = 0;
  std::size_t posB = 0;
  while (posA < a.size() && posB < b.size()) {
    std::size_t lengthA = 0;
    std::size_t lengthB = 0;
    const uint32_t keyA = nocase_key_at(a, posA, lengthA);
    const uint32_t keyB = nocase_key_at(b, posB, lengthB);
    if (keyA != keyB) {
      return keyA < keyB ? -1 : 1;
    }
    posA += lengthA;
    posB += lengthB;
  }
  const bool restA = posA < a.size();
  const bool restB = posB < b.size();
  // When one text begins with the other, the shorter comes first: "ab" against "ABC" gives -1.
  return restA == restB ? 0 : (restA ? 1 : -1);
}

std::u32string text_nocase_key(std::string_view utf8) {
  std::u32string key;
  // Each key uses up at least one byte, so this is room enough for all of them.
  key.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t length = 0;
    key.push_back(static_cast<char32_t>(nocase_key_at(utf8, pos, length)));
    pos += length;
  }
  return key;
}
