#include "views/sql_text_layout.h"

#include <cctype>
#include <string>
#include <string_view>

// Layout rules kept by both functions:
// - Text between quotes ('...', "...", `...`, [...]) is copied as it stands: no keyword, comma or
//   AND/OR/ON inside it breaks a line and its blanks stay. A line therefore always starts outside
//   quotes, and each scan of a line starts its quote state afresh at the line's start.
// - A keyword counts only as a whole word, and the blank of a two-word keyword stands for one or
//   more blanks. Recognising keywords inside longer names (DATE_FROM) or in a name like GROUPBY
//   would break or rename identifiers, which the layout must never do.

namespace {

constexpr int32_t kLineWidth = 70;
constexpr int32_t kMaxLines = 1000;
constexpr std::string_view kLineBreak = "\r\n";

char closing_quote(char character) {
  switch (character) {
    case '\'':
    case '"':
    case '`':
      return character;
    case '[':
      return ']';
    default:
      return 0;
  }
}

bool is_name_char(char character) {
  const auto byte = static_cast<unsigned char>(character);
  return std::isalnum(byte) || character == '_' || character == '$' || character == '#' || character == '@' ||
         byte >= 0x80;
}

bool is_layout_blank(char character) {
  return character == ' ' || character == '\r' || character == '\n' || character == '\t';
}

char lower(char character) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
}

// The length of the text the keyword matches at the position, 0 when it does not match.
size_t match_keyword(std::string_view text, size_t position, std::string_view keyword) {
  size_t at = position;
  for (const char wanted : keyword) {
    if (wanted == ' ') {
      if (at >= text.size() || text[at] != ' ') return 0;
      while (at < text.size() && text[at] == ' ') ++at;
    } else {
      if (at >= text.size() || lower(text[at]) != lower(wanted)) return 0;
      ++at;
    }
  }
  return at - position;
}

// Whether a keyword at the position gets its line break: the nearest character before it that is
// no blank or line break must exist and must not be a comma.
bool breaks_before(std::string_view text, size_t position) {
  size_t at = position;
  while (at > 0 && is_layout_blank(text[at - 1])) --at;
  return at > 0 && text[at - 1] != ',';
}

// Walks one line and tells for each position whether it lies outside quoted text.
class tQuoteWalk {
 public:
  // True when the character at the walk's position lies outside quotes (a quote character
  // itself counts as inside); call once per position, in order.
  bool Outside(char character) {
    if (closing_ != 0) {
      if (character == closing_) closing_ = 0;
      return false;
    }
    closing_ = closing_quote(character);
    return closing_ == 0;
  }

 private:
  char closing_ = 0;
};

bool is_word_at(std::string_view text, size_t position, size_t end, std::string_view word) {
  if (position == 0 || text[position - 1] != ' ') return false;
  if (position + word.size() >= end || text[position + word.size()] != ' ') return false;
  for (size_t index = 0; index < word.size(); ++index) {
    if (lower(text[position + index]) != lower(word[index])) return false;
  }
  return true;
}

// The position right after the first top-level comma of the line, npos without one.
size_t select_list_break(std::string_view text, size_t start, size_t end) {
  tQuoteWalk quotes;
  int32_t depth = 0;
  for (size_t at = start; at < end; ++at) {
    if (!quotes.Outside(text[at])) continue;
    if (text[at] == '(') ++depth;
    if (text[at] == ')') --depth;
    if (text[at] == ',' && depth == 0) return at + 1;
  }
  return std::string_view::npos;
}

// The break of a line that does not fit: from the search start to the line's end, right after
// the first AND, OR or ON standing between blanks, else right after the first comma; npos when
// there is neither.
size_t wrap_break(std::string_view text, size_t start, size_t end, size_t searchStart) {
  tQuoteWalk quotes;
  size_t comma = std::string_view::npos;
  for (size_t at = start; at < end; ++at) {
    if (!quotes.Outside(text[at]) || at < searchStart) continue;
    if (text[at] == ',' && comma == std::string_view::npos) comma = at + 1;
    for (const std::string_view word :
         {std::string_view("AND"), std::string_view("OR"), std::string_view("ON")}) {
      if (is_word_at(text, at, end, word)) return at + word.size();
    }
  }
  return comma;
}

}  // namespace

tTmpStr insert_keyword_breaks(const tStr& text, const std::vector<tString>& keywords) {
  const std::string_view input(text.Str());
  std::string output;
  output.reserve(input.size() + 16);
  char closing = 0;
  size_t at = 0;
  while (at < input.size()) {
    const char character = input[at];
    if (closing != 0) {
      output += character;
      if (character == closing) closing = 0;
      ++at;
      continue;
    }
    if (closing_quote(character) != 0) {
      closing = closing_quote(character);
      output += character;
      ++at;
      continue;
    }
    if (at == 0 || !is_name_char(input[at - 1])) {
      bool written = false;
      for (const tString& keyword : keywords) {
        const size_t length = match_keyword(input, at, keyword.Str());
        if (length == 0) continue;
        if (at + length < input.size() && is_name_char(input[at + length])) continue;
        if (breaks_before(input, at)) {
          output += kLineBreak;
          output += keyword.Str();
          at += length;
          written = true;
        }
        break;
      }
      if (written) continue;
    }
    output += character;
    ++at;
    if (character == ' ') {
      while (at < input.size() && input[at] == ' ') ++at;
    }
  }
  return tString(output.c_str(), static_cast<int32_t>(output.size()));
}

tTmpStr format_sql_text(tString text, bool splitSelectList) {
  if (text.Find("\r\n") >= 0) return text;
  const tString broken =
      insert_keyword_breaks(text, {"FROM", "WHERE", "GROUP BY", "ORDER BY", "HAVING", "UNION"});
  std::string layout(broken.Str());

  int32_t lineCount = 0;
  size_t start = 0;
  bool selectList = splitSelectList;
  for (;;) {
    size_t end = layout.find(kLineBreak, start);
    const bool last = end == std::string::npos;
    if (last) end = layout.size();
    const std::string_view line(layout.data() + start, end - start);

    int32_t blanks = 0;
    bool countBlanks = true;
    if (selectList) {
      std::string upper(line);
      for (char& character : upper)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
      if (upper.find("FROM") != std::string::npos) {
        selectList = false;
      } else {
        const size_t comma = select_list_break(layout, start, end);
        if (comma != std::string::npos) {
          layout.insert(comma, kLineBreak);
          start = comma + kLineBreak.size();
          continue;
        }
        countBlanks = false;
      }
    }
    if (countBlanks) {
      const size_t counted = std::min(line.size(), static_cast<size_t>(kLineWidth));
      for (size_t index = 0; index < counted; ++index) {
        if (line[index] == ' ') ++blanks;
      }
    }

    const bool fits = static_cast<int64_t>(line.size()) - blanks <= kLineWidth;
    size_t next = std::string::npos;
    if (!fits) {
      // The search starts past the first 70 characters that are no blank (as far as the line
      // goes): each counted blank moves it on by one, and each blank so passed by one more.
      size_t searchStart = std::min(start + kLineWidth, end);
      int32_t moves = blanks;
      while (moves > 0 && searchStart < end) {
        if (layout[searchStart] == ' ') ++moves;
        ++searchStart;
        --moves;
      }
      const size_t cut = wrap_break(layout, start, end, searchStart);
      if (cut != std::string::npos) {
        layout.insert(cut, kLineBreak);
        next = cut + kLineBreak.size();
      }
    }
    if (next == std::string::npos) {
      if (last) break;
      next = end + kLineBreak.size();
    }
    start = next;
    if (++lineCount > kMaxLines) break;
  }
  return tString(layout.c_str(), static_cast<int32_t>(layout.size()));
}
