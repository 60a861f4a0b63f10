/*
 * Converts between names, numbers and the text forms of Delphi sources and form data. The
 * functions keep no state and work on copies of their arguments, so they can be called in any
 * order; only the parameter list builder leans on another one, the hexadecimal writer at the end.
 * The two functions that return a pointer allocate a fresh list on each call.
 */
#include "dictionary/objects/delphi_text.h"

#include <string>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

tTmpStr apply_name_pattern(const tStr& value, const tStr& pattern) {
  if (pattern.IsEmpty()) return tTmpStr(tString(value));
  const std::string text = pattern.Str();
  const std::size_t first = text.find("%s");
  if (first == std::string::npos || text.find("%s", first + 2) != std::string::npos)
    return tTmpStr(tString(pattern));
  return tTmpStr(tString((text.substr(0, first) + value.Str() + text.substr(first + 2)).c_str()));
}

tTmpStr num_list_to_id_path(const tNumList& list, int32_t start) {
  tString path;
  for (int32_t index = start < 0 ? 0 : start; index < list.Count(); ++index) {
    path += tString(static_cast<long>(list.Get(index)));
    path += "|";
  }
  return tTmpStr(path);
}

tNumList* id_path_to_num_list(const tStr& path) {
  auto* list = new tNumList(false);
  const tStrStr fields(tString(tString(path).Trim()));
  for (int32_t field = 1; field <= fields.Count(); ++field) list->Push(fields.Field(field).Trim().ToLong());
  return list;
}

tTmpStr delphi_quote_text(const tStr& text) {
  std::string quoted;
  bool inside = false;
  // A quoted run is opened lazily and closed before each apostrophe, so O'K becomes 'O'#39'K' and
  // no empty quotes appear. Empty text gives an empty result, not a pair of apostrophes.
  for (const char* at = text.Str(); *at != '\0'; ++at) {
    if (*at == '\'') {
      if (inside) quoted += '\'';
      inside = false;
      quoted += "#39";
    } else {
      if (!inside) quoted += '\'';
      inside = true;
      quoted += *at;
    }
  }
  if (inside) quoted += '\'';
  return tTmpStr(tString(quoted.c_str()));
}

tStringList* delphi_query_params(const tStr& sql) {
  auto* names = new tStringList;
  const std::string_view text(sql.Str());
  std::size_t at = text.find(':');
  while (at != std::string_view::npos) {
    // The name starts one past the colon and ends at the first code point that is neither
    // alphanumeric nor "_", or that does not decode. A colon with no such character after it adds
    // an empty name.
    std::size_t end = at + 1;
    while (end < text.size()) {
      char32_t codePoint = 0;
      const std::size_t length = utf8_decode(text, end, codePoint);
      if (length == 0 || (codePoint != U'_' && !is_char_alnum(codePoint))) break;
      end += length;
    }
    names->Add(tString(std::string(text.substr(at + 1, end - at - 1)).c_str()));
    at = text.find(':', end);
  }
  return names;
}

tTmpStr delphi_params_binary(int32_t count, const tStr* names) {
  tString binary("0100");
  binary += hex_le(count, 4);
  for (int32_t index = 0; index < count && names != nullptr; ++index) {
    const tStr& name = names[index];
    binary += hex_le(name.Length(), 2);
    for (const char* at = name.Str(); *at != '\0'; ++at) {
      // Mended: every byte is written as it is (a signed reading wrote 00 above 127).
      binary += hex_le(static_cast<unsigned char>(*at), 2);
      binary += "00000000";
    }
  }
  return tTmpStr(binary);
}

tTmpStr hex_le(int32_t value, int32_t digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  static constexpr int kPositions[] = {1, 0, 3, 2};
  char text[5] = "0000";
  // Digits come lowest first and kPositions swaps them within each byte: 0x1234 fills places 1, 0,
  // 3, 2 with 4, 3, 2, 1 and gives "3412". Zero and negative values keep "0000"; bits above the
  // lowest 16 are dropped.
  for (int index = 0; index < 4 && value > 0; ++index) {
    text[kPositions[index]] = kDigits[value & 0xF];
    value >>= 4;
  }
  const int32_t kept = digits < 0 ? 0 : (digits > 4 ? 4 : digits);
  return tTmpStr(tString(text, kept));
}
