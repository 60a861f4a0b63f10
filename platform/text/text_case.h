#pragma once
// Unicode-aware case mapping and letter tests, shared by the program and the xBase key
// expressions so that seeks and tags agree. Simple (one-to-one) mappings, independent of the
// process locale. Bytes that are not valid UTF-8 pass through unchanged.

#include <string>
#include <string_view>

std::string text_upper(std::string_view utf8);
std::string text_lower(std::string_view utf8);

// Case-insensitive comparison: <0, 0, >0, by case-folded code points (so "ß" and "ẞ", "ſ" and
// "s" agree). A byte that is not valid UTF-8 orders after every character, by its value.
int text_compare_nocase(std::string_view a, std::string_view b);
// The keys text_compare_nocase orders by, one a character: two texts compare as their keys do, so
// a sort of many texts can fold each of them once.
std::u32string text_nocase_key(std::string_view utf8);

bool is_char_alpha(char32_t codePoint);
bool is_char_alnum(char32_t codePoint);
char32_t char_upper(char32_t codePoint);
char32_t char_lower(char32_t codePoint);
