// The text services of tOdbcObj that touch no handle: the statement separator rule, line ends,
// statement templates, qualified names and connect strings.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "odbc/odbc_obj.h"
#include "platform/text/text_case.h"

namespace {

bool is_blank(char character) {
  return character == ' ' || character == '\t';
}
bool is_line_end(char character) {
  return character == '\r' || character == '\n';
}

// The parts of a connect string split at ";" outside braces, each trimmed.
std::vector<std::string> connect_parts(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  bool braced = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char character = text[at];
    if (braced) {
      part += character;
      if (character == '}') {
        if (at + 1 < text.size() && text[at + 1] == '}') {
          part += '}';
          ++at;
        } else {
          braced = false;
        }
      }
      continue;
    }
    if (character == ';') {
      parts.push_back(std::string(tString(part.c_str()).Trim().Ptr(), tString(part.c_str()).Trim().Length()));
      part.clear();
      continue;
    }
    if (character == '{') braced = true;
    part += character;
  }
  if (!part.empty()) {
    const tString whole(part.c_str());
    parts.emplace_back(whole.Trim().Ptr(), whole.Trim().Length());
  }
  return parts;
}

// A value without its braces ("}}" back to "}"); an unbraced value as it stands.
std::string unbrace(const std::string& value) {
  if (value.size() < 2 || value.front() != '{' || value.back() != '}') return value;
  std::string plain;
  for (std::size_t at = 1; at + 1 < value.size(); ++at) {
    plain += value[at];
    if (value[at] == '}' && value[at + 1] == '}') ++at;
  }
  return plain;
}

std::string upper_trimmed(std::string_view text) {
  const tString copy(std::string(text).c_str());
  return text_upper(std::string(copy.Trim().Ptr(), copy.Trim().Length()));
}

}  // namespace

// One pass from `start` (a statement's beginning, so outside any literal) to the first line that
// holds only the separator. Quoted literals ('...', "..." and `...`, the quote doubled inside)
// and comments (-- to the line end, /* ... */) are stepped over whole: a separator line inside
// a string or a comment belongs to the statement. A literal or comment still open at the end of
// the text ends the search with -1: the rest is one statement (or, for an open text, waits for
// the next block).
int32_t tOdbcObj::FindSeparator(const tStr& text, int32_t start, const tStr& separator, bool complete) {
  const std::string_view source(text.Str());
  const std::string_view mark(separator.Str());
  if (mark.empty() || start < 0) return -1;
  const std::size_t size = source.size();
  std::size_t at = static_cast<std::size_t>(start);
  bool lineStart = true;  // only blanks and tabs since the last line end (or the start)
  while (at < size) {
    const char character = source[at];
    if (lineStart && source.compare(at, mark.size(), mark) == 0) {
      // Forwards over blanks and tabs to a line end or the end of the text.
      std::size_t ahead = at + mark.size();
      while (ahead < size && is_blank(source[ahead])) ++ahead;
      if (ahead >= size && !complete) return -1;  // its line is still to come
      if (ahead >= size || is_line_end(source[ahead])) return static_cast<int32_t>(at);
    }
    if (is_line_end(character)) {
      lineStart = true;
      ++at;
      continue;
    }
    if (is_blank(character)) {
      ++at;
      continue;
    }
    lineStart = false;
    if (character == '\'' || character == '"' || character == '`') {
      // To the closing quote; a doubled quote stays inside.
      std::size_t close = at + 1;
      for (;;) {
        close = source.find(character, close);
        if (close == std::string_view::npos) return -1;
        if (close + 1 < size && source[close + 1] == character) {
          close += 2;
          continue;
        }
        break;
      }
      at = close + 1;
      continue;
    }
    if (character == '-' && at + 1 < size && source[at + 1] == '-') {
      at = source.find_first_of("\r\n", at + 2);
      if (at == std::string_view::npos) return -1;
      continue;  // the line end itself starts the next line
    }
    if (character == '/' && at + 1 < size && source[at + 1] == '*') {
      const std::size_t close = source.find("*/", at + 2);
      if (close == std::string_view::npos) return -1;
      at = close + 2;
      continue;
    }
    ++at;
  }
  return -1;
}

int32_t tOdbcObj::TakeDirective(const tStr& text, int32_t start, tString& separator, bool complete) {
  const std::string_view source(text.Str());
  if (start < 0 || static_cast<std::size_t>(start) > source.size()) return -1;
  std::size_t at = static_cast<std::size_t>(start);
  while (at < source.size() && (is_blank(source[at]) || is_line_end(source[at]))) ++at;
  const std::size_t end = source.find_first_of("\r\n", at);
  if (end == std::string_view::npos && !complete) {
    // Only a line that could still become a directive waits for its end.
    const std::string head = text_upper(std::string(source.substr(at)));
    for (const char* word : {"SET TERM ", "DELIMITER "}) {
      const std::string_view keyword(word);
      const std::size_t common = std::min(head.size(), keyword.size());
      if (head.compare(0, common, keyword.substr(0, common)) == 0) return -2;
    }
    return -1;
  }
  const std::string line(
      source.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
  std::vector<std::string> words;
  std::size_t position = 0;
  while (position < line.size()) {
    while (position < line.size() && is_blank(line[position])) ++position;
    const std::size_t wordEnd = line.find_first_of(" \t", position);
    if (position < line.size()) words.push_back(line.substr(position, wordEnd - position));
    position = wordEnd == std::string::npos ? line.size() : wordEnd;
  }
  std::string terminator;
  if (words.size() >= 3 && text_upper(words[0]) == "SET" && text_upper(words[1]) == "TERM") {
    terminator = words[2];
    // "SET TERM ^ ;" ends with the old terminator, written apart or glued to the new one.
    if (words.size() == 3 && terminator.size() > 1 && terminator.back() == ';') terminator.pop_back();
  } else if (words.size() == 2 && text_upper(words[0]) == "DELIMITER") {
    terminator = words[1];
  } else {
    return -1;
  }
  separator = terminator.c_str();
  std::size_t after = end == std::string_view::npos ? source.size() : end;
  if (after < source.size() && source[after] == '\r') ++after;
  if (after < source.size() && source[after] == '\n') ++after;
  return static_cast<int32_t>(after);
}

tTmpStr tOdbcObj::ToCrLf(const tStr& text) {
  const std::string_view source(text.Str());
  std::string result;
  result.reserve(source.size() + source.size() / 16);
  for (std::size_t at = 0; at < source.size(); ++at) {
    if (source[at] == '\n' && (at == 0 || source[at - 1] != '\r')) result += '\r';
    result += source[at];
  }
  return tTmpStr(result.c_str());
}

bool tOdbcObj::Format(const tStr& format, const std::vector<tString>& values, tString& out,
                      bool backslashEscapes) {
  // Mended: the template is no printf format (a "%" of LIKE 'A%' or a "%n" did harm there).
  out = "";
  for (const tString& value : values) {
    for (const char* at = value.Str(); *at != '\0'; ++at) {
      const auto code = static_cast<unsigned char>(*at);
      if (code < 0x20 || code == 0x7F) return false;
    }
  }
  const std::string_view source(format.Str());
  std::string result;
  auto next = values.begin();
  for (std::size_t at = 0; at < source.size(); ++at) {
    if (source[at] == '%' && at + 1 < source.size()) {
      if (source[at + 1] == '%') {
        result += '%';
        ++at;
        continue;
      }
      if (source[at + 1] == 's') {
        if (next != values.end()) {
          for (const char* character = next->Str(); *character != '\0'; ++character) {
            if (*character == '\'' || (backslashEscapes && *character == '\\')) result += *character;
            result += *character;
          }
          ++next;
        }
        ++at;
        continue;
      }
    }
    result += source[at];
  }
  out = result.c_str();
  return true;
}

tTmpStr tOdbcObj::UnquoteQualifiedName(const tStr& text) {
  // Only a whole qualified name is taken apart: parts joined by dots, each in double quotes (a
  // doubled quote inside is one) or plain (no quote, no dot), one at least quoted. Any other
  // text is a name as it stands.
  const std::string_view name(text.Str());
  std::string result;
  std::size_t at = 0;
  int32_t parts = 0;
  bool quotedPart = false;
  for (;;) {
    if (at < name.size() && name[at] == '"') {
      quotedPart = true;
      ++at;
      for (;;) {
        if (at >= name.size()) return tTmpStr(text);  // not closed
        if (name[at] == '"') {
          if (at + 1 < name.size() && name[at + 1] == '"') {
            result += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        result += name[at++];
      }
    } else {
      const std::size_t end = name.find_first_of(".\"", at);
      const std::size_t stop = end == std::string_view::npos ? name.size() : end;
      if (stop == at || (stop < name.size() && name[stop] == '"')) return tTmpStr(text);
      result.append(name.substr(at, stop - at));
      at = stop;
    }
    ++parts;
    if (at >= name.size()) break;
    if (name[at] != '.') return tTmpStr(text);
    result += '.';
    ++at;
  }
  return parts >= 2 && quotedPart ? tTmpStr(result.c_str()) : tTmpStr(text);
}

tTmpStr tOdbcObj::QuoteConnectValue(const tStr& value) {
  // Mended: a ";" or brace in a user or password ended or extended the connect string.
  const std::string_view text(value.Str());
  const bool needsBraces = text.find_first_of(";{}") != std::string_view::npos ||
                           (!text.empty() && (is_blank(text.front()) || is_blank(text.back())));
  if (!needsBraces) return tTmpStr(value);
  std::string braced = "{";
  for (const char character : text) {
    braced += character;
    if (character == '}') braced += '}';
  }
  braced += '}';
  return tTmpStr(braced.c_str());
}

tTmpStr tOdbcObj::ConnectStringValue(const tStr& connectString, const tStr& key) {
  // Mended: the whole key before "=" is compared, so "SERVER" no longer finds "SERVERNAME=".
  const std::string wanted = upper_trimmed(key.Str());
  if (wanted.empty()) return tTmpStr();
  for (const std::string& part : connect_parts(connectString.Str())) {
    const std::size_t equals = part.find('=');
    if (equals == std::string::npos) continue;
    if (upper_trimmed(std::string_view(part).substr(0, equals)) != wanted) continue;
    std::string value = part.substr(equals + 1);
    // A braced value may stand after blanks; the blanks of a plain value stay.
    const std::size_t first = value.find_first_not_of(" \t");
    if (first != std::string::npos && value[first] == '{') value = unbrace(value.substr(first));
    return tTmpStr(value.c_str());
  }
  return tTmpStr();
}

tTmpStr tOdbcObj::MaskSecrets(const tStr& text) {
  std::string result(text.Str());
  const std::string upper = text_upper(result);
  if (upper.size() != result.size()) return tTmpStr(text);
  std::string masked;
  std::size_t at = 0;
  while (at < result.size()) {
    std::size_t keyLength = 0;
    const bool keyStart = at == 0 || !std::isalnum(static_cast<unsigned char>(result[at - 1]));
    if (keyStart && upper.compare(at, 4, "PWD=") == 0) keyLength = 4;
    if (keyStart && upper.compare(at, 9, "PASSWORD=") == 0) keyLength = 9;
    if (keyLength == 0) {
      masked += result[at++];
      continue;
    }
    masked += result.substr(at, keyLength) + "***";
    at += keyLength;
    if (at < result.size() && result[at] == '{') {
      // A braced value runs to its closing brace ("}}" inside it).
      ++at;
      while (at < result.size()) {
        if (result[at] == '}' && (at + 1 >= result.size() || result[at + 1] != '}')) {
          ++at;
          break;
        }
        at += result[at] == '}' ? 2 : 1;
      }
    } else {
      while (at < result.size() && result[at] != ';' && !is_line_end(result[at])) ++at;
    }
  }
  return tTmpStr(masked.c_str());
}
