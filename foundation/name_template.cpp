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

tTmpStr unique_counted_name(const tStr& given, const tStr& base, int32_t maximum,
                            const std::function<bool(const tStr&)>& taken, int32_t lastCounter) {
  tString candidate(given);
  const tString stem(base);
  for (int32_t counter = 0; counter <= lastCounter && taken(candidate); ++counter) {
    const std::string digits = std::to_string(counter);
    int32_t keep = stem.Length();
    if (maximum > 0) {
      keep = maximum - static_cast<int32_t>(digits.size());
      if (keep < 1) keep = 1;
      if (keep > stem.Length()) keep = stem.Length();
    }
    candidate = tString(stem.Left(keep)).Concat(digits.c_str());
  }
  return candidate;
}
