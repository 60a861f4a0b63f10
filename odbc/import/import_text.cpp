#include "odbc/import/import_text.h"

#include <cctype>

namespace import_text {

std::string trimmed(const tStr& text) {
  const std::string whole(text.Str() == nullptr ? "" : text.Str());
  const std::size_t first = whole.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return whole.substr(first, whole.find_last_not_of(" \t") - first + 1);
}

namespace {

std::string lower(std::string text) {
  for (char& character : text)
    character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  return text;
}

bool is_name_character(char character) {
  return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_' || character == '$';
}

// The position after a quoted text that starts at `at` (the quote doubled, or escaped by a
// backslash, inside it).
std::size_t after_quoted(const std::string& text, std::size_t at) {
  const char quote = text[at];
  for (++at; at < text.size(); ++at) {
    if (text[at] == '\\' && quote != '`') {
      ++at;
    } else if (text[at] == quote) {
      if (at + 1 < text.size() && text[at + 1] == quote) {
        ++at;
        continue;
      }
      return at + 1;
    }
  }
  return text.size();
}

}  // namespace

std::string mysql_model_default(const std::string& text) {
  const std::string word = lower(text);
  if (word == "curdate()") return "CURRENT_DATE";
  if (word == "curtime()") return "CURRENT_TIME";
  if (word == "current_timestamp()") return "CURRENT_TIMESTAMP";
  // A decimal number: sign, digits, a point and digits.
  std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t digits = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) ++at;
  if (at == digits || at >= text.size() || text[at] != '.') return text;
  const std::size_t point = at++;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) ++at;
  if (at != text.size() || at == point + 1) return text;
  std::string number = text;
  while (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
  return number == "-0" ? "0" : number;
}

std::string mysql_model_condition(const std::string& text,
                                  bool (*isKeyword)(const std::string& word, void* context), void* context) {
  std::string result;
  for (std::size_t at = 0; at < text.size();) {
    const char character = text[at];
    if (character == '\'' || character == '"') {
      const std::size_t end = after_quoted(text, at);
      result += text.substr(at, end - at);
      at = end;
    } else if (character == '`') {
      const std::size_t end = after_quoted(text, at);
      const std::string name = end >= at + 2 ? text.substr(at + 1, end - at - 2) : std::string();
      bool plain = !name.empty() && std::isdigit(static_cast<unsigned char>(name[0])) == 0;
      for (const char part : name) plain = plain && is_name_character(part);
      if (plain && isKeyword != nullptr && isKeyword(name, context)) plain = false;
      result += plain ? name : text.substr(at, end - at);
      at = end;
    } else if (is_name_character(character)) {
      std::size_t end = at;
      while (end < text.size() && is_name_character(text[end])) ++end;
      for (std::size_t part = at; part < end; ++part)
        result += static_cast<char>(std::toupper(static_cast<unsigned char>(text[part])));
      at = end;
    } else {
      result += character;
      ++at;
      if (character == ',' && at < text.size() && text[at] != ' ') result += ' ';
    }
  }
  return result;
}

std::string mysql_condition_column(const std::string& text) {
  std::string column;
  for (std::size_t at = 0; at < text.size();) {
    const char character = text[at];
    if (character != '\'' && character != '"' && character != '`') {
      ++at;
      continue;
    }
    const std::size_t end = after_quoted(text, at);
    if (character == '`') {
      std::string name;
      for (std::size_t part = at + 1; part + 1 < end; ++part) {
        name += text[part];
        if (text[part] == '`') ++part;  // a doubled back-quote stands for one
      }
      if (!column.empty() && lower(column) != lower(name)) return std::string();
      column = name;
    }
    at = end;
  }
  return column;
}

}  // namespace import_text
