#include "views/sql_text_layout.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql_parser/sql_lexer.h"

// Layout rules kept by both functions:
// - Literals, quoted names ('...', "...", `...`, [...]) and comments (-- ... and /* ... */), as
//   the SQL parser's own lexer reads them, are copied as they stand: no keyword, comma or
//   AND/OR/ON inside them breaks a line, nothing in them changes case and their blanks stay. A
//   break inside a line comment would end the comment early and make the rest of it SQL. What the
//   lexer cannot read (an unterminated literal or comment) is left alone to the end of the text.
// - A keyword counts only as a whole word, and the blank of a two-word keyword stands for one or
//   more blanks. Recognising keywords inside longer names (DATE_FROM) or in a name like GROUPBY
//   would break or rename identifiers, which the layout must never do.

namespace {

constexpr int32_t kLineWidth = 70;
constexpr int32_t kMaxLines = 1000;
constexpr std::string_view kLineBreak = "\r\n";

// Per byte of the text: true where it lies inside a literal, a quoted name or a comment, which
// the layout copies untouched.
using tOpaqueMask = std::vector<bool>;

tOpaqueMask opaque_mask(std::string_view text) {
  tOpaqueMask mask(text.size(), false);
  const sql_parser::tLexResult lexed = sql_parser::Tokenize(text);
  size_t gapStart = 0;
  for (size_t index = 0; index < lexed.tokens.size(); ++index) {
    const sql_parser::tToken& token = lexed.tokens[index];
    if (lexed.failed && index >= lexed.errorToken) {
      for (size_t at = std::min<size_t>(token.begin, text.size()); at < text.size(); ++at) mask[at] = true;
      break;
    }
    // Between two tokens there are only blanks and comments: from the first to the last
    // character that is no blank, a comment (blanks included).
    size_t first = gapStart;
    size_t last = std::min<size_t>(token.begin, text.size());
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    for (size_t at = first; at < last; ++at) mask[at] = true;
    if (token.kind == sql_parser::tTokenKind::kEnd) break;
    if (token.kind == sql_parser::tTokenKind::kString || token.kind == sql_parser::tTokenKind::kQuotedName)
      for (size_t at = token.begin; at < token.end && at < text.size(); ++at) mask[at] = true;
    gapStart = token.end;
  }
  return mask;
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

bool is_word_at(std::string_view text, const tOpaqueMask& mask, size_t position, size_t end,
                std::string_view word) {
  if (mask[position]) return false;
  if (position == 0 || text[position - 1] != ' ') return false;
  if (position + word.size() >= end || text[position + word.size()] != ' ') return false;
  for (size_t index = 0; index < word.size(); ++index) {
    if (lower(text[position + index]) != lower(word[index])) return false;
  }
  return true;
}

// The position right after the first top-level comma of the line, npos without one.
size_t select_list_break(std::string_view text, const tOpaqueMask& mask, size_t start, size_t end) {
  int32_t depth = 0;
  for (size_t at = start; at < end; ++at) {
    if (mask[at]) continue;
    if (text[at] == '(') ++depth;
    if (text[at] == ')') --depth;
    if (text[at] == ',' && depth == 0) return at + 1;
  }
  return std::string_view::npos;
}

// The break of a line that does not fit: from the search start to the line's end, right after
// the first AND, OR or ON standing between blanks, else right after the first comma; npos when
// there is neither.
size_t wrap_break(std::string_view text, const tOpaqueMask& mask, size_t start, size_t end,
                  size_t searchStart) {
  size_t comma = std::string_view::npos;
  for (size_t at = start; at < end; ++at) {
    if (mask[at] || at < searchStart) continue;
    if (text[at] == ',' && comma == std::string_view::npos) comma = at + 1;
    for (const std::string_view word :
         {std::string_view("AND"), std::string_view("OR"), std::string_view("ON")}) {
      if (is_word_at(text, mask, at, end, word)) return at + word.size();
    }
  }
  return comma;
}

// Whether the line holds the word FROM outside literals, quoted names and comments.
bool line_has_from(std::string_view text, const tOpaqueMask& mask, size_t start, size_t end) {
  for (size_t at = start; at + 4 <= end; ++at) {
    if (mask[at] || (at > 0 && is_name_char(text[at - 1]))) continue;
    if (match_keyword(text, at, "FROM") == 4 && (at + 4 >= text.size() || !is_name_char(text[at + 4])))
      return true;
  }
  return false;
}

}  // namespace

tTmpStr insert_keyword_breaks(const tStr& text, const std::vector<tString>& keywords) {
  const std::string_view input(text.Str());
  const tOpaqueMask mask = opaque_mask(input);
  std::string output;
  output.reserve(input.size() + 16);
  size_t at = 0;
  while (at < input.size()) {
    const char character = input[at];
    if (mask[at]) {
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
      while (at < input.size() && input[at] == ' ' && !mask[at]) ++at;
    }
  }
  return tString(output.c_str(), static_cast<int32_t>(output.size()));
}

tTmpStr format_sql_text(tString text, bool splitSelectList) {
  if (text.Find("\r\n") >= 0) return text;
  const tString broken =
      insert_keyword_breaks(text, {"FROM", "WHERE", "GROUP BY", "ORDER BY", "HAVING", "UNION"});
  std::string layout(broken.Str());
  tOpaqueMask mask = opaque_mask(layout);
  const auto insert_break = [&](size_t at) {
    layout.insert(at, kLineBreak);
    mask.insert(mask.begin() + static_cast<std::ptrdiff_t>(at), kLineBreak.size(), false);
  };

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
      if (line_has_from(layout, mask, start, end)) {
        selectList = false;
      } else {
        const size_t comma = select_list_break(layout, mask, start, end);
        if (comma != std::string::npos) {
          insert_break(comma);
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
      const size_t cut = wrap_break(layout, mask, start, end, searchStart);
      if (cut != std::string::npos) {
        insert_break(cut);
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
