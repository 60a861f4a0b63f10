/*
 * Builds names from templates and makes them unique. unique_counted_name asks the caller's
 * function whether a candidate is taken and uses cut_to_bytes to make room for the counter, so the
 * result stays valid UTF-8 when the base was.
 */
#include "foundation/name_template.h"

#include <string>

tTmpStr apply_name_template(const tStr& pattern, std::initializer_list<tNamePlaceholder> placeholders) {
  const char* text = pattern.Str();
  std::string result;
  for (const char* cursor = text; *cursor != '\0'; ++cursor) {
    if (*cursor == '%' && cursor[1] != '\0') {
      const tNamePlaceholder* found = nullptr;
      for (const tNamePlaceholder& placeholder : placeholders) {
        if (placeholder.letter == cursor[1]) {
          found = &placeholder;
          break;
        }
      }
      if (found != nullptr) {
        // A known letter with a null text counts as empty: the placeholder disappears.
        if (found->text != nullptr) result += found->text;
        ++cursor;
        continue;
      }
    }
    result += *cursor;
  }
  return tTmpStr(result.c_str());
}

bool name_template_has(const tStr& pattern, char letter) {
  for (const char* cursor = pattern.Str(); *cursor != '\0'; ++cursor) {
    if (cursor[0] == '%' && cursor[1] == letter) return true;
  }
  return false;
}

tTmpStr upper_trimmed(const tStr& text) {
  return tString(tString(text).Trim()).Upper();
}

tTmpStr cut_to_bytes(const tStr& text, int32_t bytes) {
  const std::string value = text.Str();
  if (bytes < 0) bytes = 0;
  if (static_cast<int32_t>(value.size()) <= bytes) return tTmpStr(value.c_str());
  // value[end] is the first byte to be dropped. For "aé" (61 C3 A9) cut to 2 bytes it is A9, so
  // end moves back to 1 and "a" remains.
  size_t end = static_cast<size_t>(bytes);
  // Back off over continuation bytes to the start of the character that would be split.
  while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
  return tTmpStr(value.substr(0, end).c_str());
}

namespace {

tTmpStr first_character(const tStr& text) {
  const std::string value = text.Str();
  size_t end = value.empty() ? 0 : 1;
  while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) ++end;
  return tTmpStr(value.substr(0, end).c_str());
}

}  // namespace

tTmpStr unique_counted_name(const tStr& given, const tStr& base, int32_t maximum,
                            const std::function<bool(const tStr&)>& taken, int32_t lastCounter) {
  tString candidate(given);
  const tString stem(base);
  // Each candidate starts from the whole stem, not from the one before: with "CUSTOMER" and a
  // maximum of 8, counter 0 gives "CUSTOME0" and counter 10 gives "CUSTOM10". The counter is
  // tested first, so the last candidate leaves the loop without a call of taken.
  for (int32_t counter = 0; counter <= lastCounter && taken(candidate); ++counter) {
    const std::string digits = std::to_string(counter);
    tString kept = stem;
    if (maximum > 0) {
      kept = cut_to_bytes(stem, maximum - static_cast<int32_t>(digits.size()));
      if (kept.IsEmpty()) kept = first_character(stem);  // a cut never empties the base
    }
    candidate = kept.Concat(digits.c_str());
  }
  return candidate;
}
