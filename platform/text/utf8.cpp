/*
 * Decodes, checks, cuts and encodes UTF-8 text by hand, with no locale involved. utf8_decode holds
 * the rules for what is well formed, and both the validity test and the cut walk a text through
 * it, so they agree on where a character ends.
 */
#include "platform/text/utf8.h"

#include <cstdint>

std::size_t utf8_decode(std::string_view text, std::size_t pos, char32_t& codePoint) {
  if (pos >= text.size()) {
    return 0;
  }
  const auto lead = static_cast<uint8_t>(text[pos]);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // Leads 0xC0 and 0xC1 could only start overlong forms, and those from 0xF5 up only values above
  // U+10FFFF, so they fall through to the refusal.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  // pos is below the size here, so the subtraction cannot wrap.
  if (text.size() - pos < length) {
    return 0;
  }
  for (std::size_t offset = 1; offset < length; ++offset) {
    const auto next = static_cast<uint8_t>(text[pos + offset]);
    if ((next & 0xC0) != 0x80) {
      return 0;
    }
    // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC, the euro sign.
    value = (value << 6) | (next & 0x3F);
  }
  // The minimum catches overlong forms the lead does not show: E0 80 80 gives 0, below 0x800.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  codePoint = value;
  return length;
}

bool utf8_valid(std::string_view text) {
  std::size_t pos = 0;
  char32_t codePoint = 0;
  while (pos < text.size()) {
    if (static_cast<uint8_t>(text[pos]) < 0x80) {  // ASCII, most of every stored text
      ++pos;
      continue;
    }
    const std::size_t length = utf8_decode(text, pos, codePoint);
    if (length == 0) {
      return false;
    }
    pos += length;
  }
  return true;
}

std::size_t utf8_cut(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) {
    return text.size();
  }
  std::size_t pos = 0;
  char32_t codePoint = 0;
  while (pos < maxBytes) {
    // Decoding looks at the whole text, not just the first maxBytes, so a character crossing the
    // limit is seen whole and left out: "a€" cut at 3 gives 1.
    std::size_t length = utf8_decode(text, pos, codePoint);
    if (length == 0) {
      length = 1;  // an invalid byte stands alone
    }
    if (pos + length > maxBytes) {
      break;
    }
    pos += length;
  }
  return pos;
}

bool utf8_encode(char32_t codePoint, std::string& out) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return false;
  }
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    // U+00E9 gives C3 A9: the top bits go in the lead, the low six in the next byte.
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
  return true;
}
