#include "diagram/elements/view_columns.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The part as shown: its first 21 characters and " ..." when it has more than 25 (characters,
// not bytes: a UTF-8 character is never split).
std::string shown_part(std::string_view part) {
  size_t characters = 0;
  size_t cutAt = part.size();
  for (size_t at = 0; at < part.size(); ++at) {
    if ((static_cast<unsigned char>(part[at]) & 0xC0) == 0x80) continue;  // inside a character
    if (characters == kViewColumnCutChars) cutAt = at;
    ++characters;
  }
  if (characters <= kViewColumnMaxChars) return std::string(part);
  return std::string(part.substr(0, cutAt)) + " ...";
}

}  // namespace

std::vector<std::string> view_select_columns(std::string_view sql) {
  std::vector<std::string> lines;
  std::string text(sql);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const size_t select = upper.find("SELECT");
  const size_t from = upper.find("FROM");
  if (select == std::string::npos || from == std::string::npos || from < select + 6) return lines;
  // The list starts after "SELECT" and its blank; "SELECTFROM" leaves nothing between them.
  size_t start = std::min(select + 7, from);
  // A leading keyword's blank is the one right after "SELECT": the search starts there.
  const std::string_view head = std::string_view(upper).substr(0, from);
  for (const std::string_view keyword : {std::string_view(" ALL "), std::string_view(" DISTINCT ")}) {
    const size_t found = head.find(keyword, select + 6);
    if (found != std::string_view::npos) {
      start = std::min(found + keyword.size() - 1, from);
      break;
    }
  }
  const std::string_view list = trimmed(std::string_view(text).substr(start, from - start));
  int depth = 0;
  size_t partStart = 0;
  for (size_t at = 0; at <= list.size(); ++at) {
    const bool end = at == list.size();
    const char c = end ? ',' : list[at];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c != ',' || (depth != 0 && !end)) continue;
    const std::string_view part = trimmed(list.substr(partStart, at - partStart));
    if (!end || !part.empty()) lines.push_back(shown_part(part));
    partStart = at + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}
