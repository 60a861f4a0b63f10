#pragma once
// UTF-8 helpers: validation, character-safe cutting, decoding and encoding of one code point.

#include <cstddef>
#include <string>
#include <string_view>

// True when text is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool utf8_valid(std::string_view text);

// The length of the longest prefix of text that is at most maxBytes long and does not split a
// character. Bytes that are not part of valid UTF-8 count as one character each.
std::size_t utf8_cut(std::string_view text, std::size_t maxBytes);

// Decodes the character at text[pos]. On success sets codePoint, returns its byte length (1..4).
// Returns 0 when pos is at the end or the bytes there are not valid UTF-8.
std::size_t utf8_decode(std::string_view text, std::size_t pos, char32_t& codePoint);

// Appends codePoint to out in UTF-8. Returns false (appending nothing) for a surrogate or a value
// above U+10FFFF.
bool utf8_encode(char32_t codePoint, std::string& out);
