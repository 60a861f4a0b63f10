#include "data/builder/source_reader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace {

constexpr int32_t kMaxFieldName = 10;
constexpr int32_t kMaxTagName = 8;
constexpr int32_t kMaxKeyExpression = 100;

std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& character : result)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return result;
}

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& character : result)
    character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  return result;
}

bool is_word_char(char character) {
  return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_';
}

// An upper-case name: a letter, then letters, digits or "_", at most maxLength in all.
bool is_upper_name(std::string_view name, int32_t maxLength) {
  if (name.empty() || static_cast<int32_t>(name.size()) > maxLength) return false;
  if (name[0] < 'A' || name[0] > 'Z') return false;
  return std::all_of(name.begin(), name.end(), [](char character) {
    return (character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9') ||
           character == '_';
  });
}

// Splits off the first blank-separated word.
std::string_view first_word(std::string_view text, std::string_view& rest) {
  std::size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  rest = trim(text.substr(end));
  return text.substr(0, end);
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> result;
  std::string_view rest = trim(text);
  while (!rest.empty()) {
    std::string_view next;
    result.push_back(first_word(rest, next));
    rest = next;
  }
  return result;
}

bool parse_int(std::string_view text, int32_t& value) {
  if (text.empty() || text.size() > 6) return false;
  value = 0;
  for (char character : text) {
    if (character < '0' || character > '9') return false;
    value = value * 10 + (character - '0');
  }
  return true;
}

// A value as written: a text in double quotes is taken as it stands between them, so that
// leading and trailing blanks can be given; anything else is trimmed.
std::string unquote(std::string_view text) {
  text = trim(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

bool check_field_layout(const tSourceField& field, std::string& reason) {
  if (!is_upper_name(field.name, kMaxFieldName)) {
    reason = "field name must be 1 to 10 upper-case letters, digits or _, starting with a letter";
    return false;
  }
  switch (field.type) {
    case 'C':
      if (field.length < 1 || field.length > 254 || field.decimals != 0) {
        reason = "a C field has a width of 1 to 254 and no decimals";
        return false;
      }
      return true;
    case 'N':
    case 'F':
      if (field.length < 1 || field.length > 20 ||
          (field.decimals > 0 && field.decimals > field.length - 2)) {
        reason = "a numeric field has a width of 1 to 20 and at most width - 2 decimals";
        return false;
      }
      return true;
    case 'L':
      if (field.length != 1 || field.decimals != 0) {
        reason = "an L field has width 1";
        return false;
      }
      return true;
    case 'D':
      if (field.length != 8 || field.decimals != 0) {
        reason = "a D field has width 8";
        return false;
      }
      return true;
    case 'M':
      if (field.length != 10 || field.decimals != 0) {
        reason = "an M field has width 10";
        return false;
      }
      return true;
    default:
      reason = "unknown field type (C N F L D M)";
      return false;
  }
}

bool check_number(const tSourceField& field, std::string_view text, std::string& reason) {
  std::size_t position = 0;
  if (position < text.size() && (text[position] == '-' || text[position] == '+')) ++position;
  std::size_t integerDigits = 0;
  while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])) != 0) {
    ++position;
    ++integerDigits;
  }
  std::size_t fractionDigits = 0;
  if (position < text.size() && text[position] == '.') {
    ++position;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])) != 0) {
      ++position;
      ++fractionDigits;
    }
  }
  if (position != text.size() || integerDigits + fractionDigits == 0) {
    reason = "not a number";
    return false;
  }
  if (fractionDigits > static_cast<std::size_t>(field.decimals)) {
    reason = "more decimals than the field has";
    return false;
  }
  const std::size_t sign = text[0] == '-' ? 1 : 0;
  const std::size_t needed = sign + std::max<std::size_t>(integerDigits, 1) +
                             (field.decimals > 0 ? 1 + static_cast<std::size_t>(field.decimals) : 0);
  if (needed > static_cast<std::size_t>(field.length)) {
    reason = "number does not fit the field's width";
    return false;
  }
  return true;
}

bool check_date(std::string_view text, std::string& reason) {
  int32_t value = 0;
  if (text.size() != 8 || !parse_int(text.substr(0, 4), value) || value < 1) {
    reason = "a date is YYYYMMDD";
    return false;
  }
  int32_t month = 0;
  int32_t day = 0;
  if (!parse_int(text.substr(4, 2), month) || !parse_int(text.substr(6, 2), day) || month < 1 || month > 12 ||
      day < 1 || day > 31) {
    reason = "a date is YYYYMMDD";
    return false;
  }
  return true;
}

// The parse state of one source.
class tSourceParser {
 public:
  tSourceParser(std::string_view path, tTableSource& source, tSourceError& error)
      : source_(source), error_(error) {
    source_ = tTableSource();
    source_.path = std::string(path);
    error_ = tSourceError();
    error_.path = std::string(path);
  }

  bool Parse(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      if (end == text.size()) break;
      start = end + 1;
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
      const int32_t lineNumber = static_cast<int32_t>(index + 1);
      const std::string_view line = trim(lines[index]);
      if (line.empty() || line[0] == '#') continue;
      if (!Statement(line, lineNumber, lines, index)) return false;
    }
    return Finish();
  }

 private:
  bool Fail(int32_t line, std::string message) {
    error_.line = line;
    error_.message = std::move(message);
    return false;
  }

  bool Statement(std::string_view line, int32_t lineNumber, const std::vector<std::string_view>& lines,
                 std::size_t& index) {
    if (line[0] == '|') return GridRow(line, lineNumber);
    // "NAME = value" or "NAME <<END": a value of the current row.
    std::size_t nameEnd = 0;
    while (nameEnd < line.size() && is_word_char(line[nameEnd])) ++nameEnd;
    const std::string_view afterName = trim(line.substr(nameEnd));
    if (nameEnd > 0 && (afterName.starts_with("=") || afterName.starts_with("<<"))) {
      const std::string field = upper(line.substr(0, nameEnd));
      if (afterName.starts_with("=")) return Assign(field, unquote(afterName.substr(1)), lineNumber);
      const std::string_view terminator = trim(afterName.substr(2));
      if (terminator.empty() || !std::all_of(terminator.begin(), terminator.end(), is_word_char)) {
        return Fail(lineNumber, "a multi-line text opens with NAME <<WORD");
      }
      std::string value;
      bool first = true;
      for (std::size_t next = index + 1; next < lines.size(); ++next) {
        if (trim(lines[next]) == terminator) {
          index = next;
          return Assign(field, value, lineNumber);
        }
        if (!first) value += "\r\n";
        value += lines[next];
        first = false;
      }
      return Fail(lineNumber, "multi-line text not closed by \"" + std::string(terminator) + "\"");
    }

    std::string_view rest;
    const std::string_view keyword = first_word(line, rest);
    if (keyword == "table") return Table(rest, lineNumber);
    if (keyword == "rows" && rest.starts_with("of")) return RowsOf(rest, lineNumber);
    if (source_.table.empty())
      return Fail(lineNumber, "the source must begin with \"table NAME\" or \"rows of NAME\"");
    if (source_.rowsOnly && keyword != "columns" && keyword != "row")
      return Fail(lineNumber, "a source of \"rows of " + source_.table + "\" holds only rows");
    if (keyword == "file") return File(rest, lineNumber);
    if (keyword == "layout") return Layout(rest, lineNumber);
    if (keyword == "field") return Field(rest, lineNumber);
    if (keyword == "tag") return Tag(rest, lineNumber);
    if (keyword == "key" || keyword == "filter" || keyword == "unique" || keyword == "descending") {
      return TagPart(keyword, rest, lineNumber);
    }
    if (keyword == "default") return Default(rest, lineNumber);
    if (keyword == "rows") {
      if (!rest.empty()) return Fail(lineNumber, "\"rows\" takes nothing after it");
      return EnterRows(lineNumber);
    }
    if (keyword == "columns") return Columns(rest, lineNumber);
    if (keyword == "row") {
      if (!rest.empty()) return Fail(lineNumber, "\"row\" takes nothing after it");
      if (!EnterRows(lineNumber)) return false;
      source_.rows.push_back(tSourceRow{{}, lineNumber});
      return true;
    }
    return Fail(lineNumber, "unknown statement \"" + std::string(keyword) + "\"");
  }

  bool InLayout(int32_t lineNumber) {
    if (inRows_) return Fail(lineNumber, "layout statements must come before the rows");
    return true;
  }

  bool EnterRows(int32_t lineNumber) {
    if (!inRows_ && !CloseTag(lineNumber)) return false;
    inRows_ = true;
    return true;
  }

  // "rows of NAME": more rows of a table another source lays out.
  bool RowsOf(std::string_view rest, int32_t lineNumber) {
    std::string_view name;
    if (first_word(rest, name) != "of") return Fail(lineNumber, "expected \"rows of TABLE\"");
    if (!source_.table.empty()) return Fail(lineNumber, "a source holds one table");
    if (!is_upper_name(name, 10))
      return Fail(lineNumber, "table name must be 1 to 10 upper-case letters, digits or _");
    source_.table = std::string(name);
    source_.rowsOnly = true;
    inRows_ = true;
    return true;
  }

  bool Table(std::string_view rest, int32_t lineNumber) {
    if (!source_.table.empty()) return Fail(lineNumber, "a source holds one table");
    if (!is_upper_name(rest, 10))
      return Fail(lineNumber, "table name must be 1 to 10 upper-case letters, digits or _");
    source_.table = std::string(rest);
    source_.file = lower(rest);
    return true;
  }

  bool File(std::string_view rest, int32_t lineNumber) {
    if (!InLayout(lineNumber)) return false;
    if (rest.empty() || rest.size() > 32 || !std::all_of(rest.begin(), rest.end(), is_word_char)) {
      return Fail(lineNumber, "file name must be 1 to 32 letters, digits or _ (no extension)");
    }
    source_.file = std::string(rest);
    return true;
  }

  bool Layout(std::string_view rest, int32_t lineNumber) {
    if (!InLayout(lineNumber)) return false;
    if (rest.empty()) return true;
    std::string_view name;
    if (first_word(rest, name) != "of" || !is_upper_name(name, 10)) {
      return Fail(lineNumber, "expected \"layout\" or \"layout of TABLE\"");
    }
    if (!source_.fields.empty() || !source_.tags.empty()) {
      return Fail(lineNumber, "a layout from the meta dictionary takes no fields or tags of its own");
    }
    source_.layoutOf = std::string(name);
    return true;
  }

  bool Field(std::string_view rest, int32_t lineNumber) {
    if (!InLayout(lineNumber) || !CloseTag(lineNumber)) return false;
    if (!source_.layoutOf.empty())
      return Fail(lineNumber, "a layout from the meta dictionary takes no fields");
    const std::vector<std::string_view> parts = words(rest);
    if (parts.size() < 3 || parts.size() > 4 || parts[1].size() != 1) {
      return Fail(lineNumber, "expected \"field NAME TYPE WIDTH [DECIMALS]\"");
    }
    tSourceField field;
    field.name = std::string(parts[0]);
    field.type = parts[1][0];
    field.line = lineNumber;
    int32_t number = 0;
    if (!parse_int(parts[2], number) || number > 9999)
      return Fail(lineNumber, "field width must be a number");
    field.length = static_cast<int16_t>(number);
    if (parts.size() == 4) {
      if (!parse_int(parts[3], number) || number > 99)
        return Fail(lineNumber, "field decimals must be a number");
      field.decimals = static_cast<int16_t>(number);
    }
    std::string reason;
    if (!check_field_layout(field, reason)) return Fail(lineNumber, reason);
    if (source_.FindField(field.name) != nullptr)
      return Fail(lineNumber, "field " + field.name + " declared twice");
    source_.fields.push_back(field);
    return true;
  }

  bool Tag(std::string_view rest, int32_t lineNumber) {
    if (!InLayout(lineNumber) || !CloseTag(lineNumber)) return false;
    if (!source_.layoutOf.empty()) return Fail(lineNumber, "a layout from the meta dictionary takes no tags");
    if (!is_upper_name(rest, kMaxTagName)) {
      return Fail(lineNumber,
                  "tag name must be 1 to 8 upper-case letters, digits or _, starting with a letter");
    }
    for (const tSourceTag& tag : source_.tags) {
      if (tag.name == rest) return Fail(lineNumber, "tag " + tag.name + " declared twice");
    }
    source_.tags.push_back(tSourceTag{std::string(rest), "", "", false, false, lineNumber});
    tagOpen_ = true;
    return true;
  }

  bool TagPart(std::string_view keyword, std::string_view rest, int32_t lineNumber) {
    if (!InLayout(lineNumber)) return false;
    if (!tagOpen_) return Fail(lineNumber, "\"" + std::string(keyword) + "\" belongs to a tag");
    tSourceTag& tag = source_.tags.back();
    if (keyword == "key") {
      if (!tag.expression.empty()) return Fail(lineNumber, "tag " + tag.name + " has two keys");
      if (rest.empty()) return Fail(lineNumber, "\"key\" needs an expression");
      if (static_cast<int32_t>(rest.size()) > kMaxKeyExpression) {
        return Fail(lineNumber, "key expression longer than 100 characters");
      }
      tag.expression = std::string(rest);
    } else if (keyword == "filter") {
      if (!tag.filter.empty()) return Fail(lineNumber, "tag " + tag.name + " has two filters");
      if (rest.empty()) return Fail(lineNumber, "\"filter\" needs an expression");
      tag.filter = std::string(rest);
    } else {
      if (!rest.empty()) return Fail(lineNumber, "\"" + std::string(keyword) + "\" takes nothing after it");
      (keyword == "unique" ? tag.unique : tag.descending) = true;
    }
    return true;
  }

  bool CloseTag(int32_t lineNumber) {
    if (tagOpen_ && source_.tags.back().expression.empty()) {
      return Fail(lineNumber, "tag " + source_.tags.back().name + " has no key");
    }
    tagOpen_ = false;
    return true;
  }

  bool Default(std::string_view rest, int32_t lineNumber) {
    if (!InLayout(lineNumber) || !CloseTag(lineNumber)) return false;
    std::string_view value;
    const std::string name = upper(first_word(rest, value));
    if (name.empty() || value.empty()) return Fail(lineNumber, "expected \"default FIELD VALUE\"");
    if (source_.FindDefault(name) != nullptr) return Fail(lineNumber, "default of " + name + " given twice");
    source_.defaults.push_back(tSourceValue{name, unquote(value), lineNumber});
    return true;
  }

  bool Columns(std::string_view rest, int32_t lineNumber) {
    if (!EnterRows(lineNumber)) return false;
    columns_.clear();
    std::set<std::string> seen;
    for (std::string_view word : words(rest)) {
      std::string name = upper(word);
      if (!seen.insert(name).second) return Fail(lineNumber, "column " + name + " named twice");
      columns_.push_back(std::move(name));
    }
    if (columns_.empty()) return Fail(lineNumber, "\"columns\" needs field names");
    return true;
  }

  bool GridRow(std::string_view line, int32_t lineNumber) {
    if (!EnterRows(lineNumber)) return false;
    if (columns_.empty()) return Fail(lineNumber, "a row line needs a \"columns\" line before it");
    std::vector<std::string_view> cells;
    std::string_view rest = line.substr(1);
    while (true) {
      const std::size_t bar = rest.find('|');
      if (bar == std::string_view::npos) {
        if (!trim(rest).empty()) return Fail(lineNumber, "a row line ends with \"|\"");
        break;
      }
      cells.push_back(rest.substr(0, bar));
      rest = rest.substr(bar + 1);
    }
    if (cells.size() != columns_.size()) {
      return Fail(lineNumber, "row has " + std::to_string(cells.size()) + " cells, columns name " +
                                  std::to_string(columns_.size()));
    }
    source_.rows.push_back(tSourceRow{{}, lineNumber});
    for (std::size_t index = 0; index < cells.size(); ++index) {
      std::string value = unquote(cells[index]);
      if (value.empty()) continue;
      if (!Assign(columns_[index], std::move(value), lineNumber)) return false;
    }
    return true;
  }

  bool Assign(const std::string& field, std::string value, int32_t lineNumber) {
    if (!inRows_ || source_.rows.empty())
      return Fail(lineNumber, "a value must follow \"row\" or a row line");
    tSourceRow& row = source_.rows.back();
    if (row.Find(field) != nullptr) return Fail(lineNumber, "field " + field + " given twice in one row");
    row.values.push_back(tSourceValue{field, std::move(value), lineNumber});
    return true;
  }

  bool Finish() {
    const int32_t lastLine = 0;
    if (source_.table.empty()) return Fail(lastLine, "no \"table NAME\" statement");
    if (source_.rowsOnly) return true;  // checked against the table's layout when it is built
    if (!CloseTag(lastLine)) return false;
    if (source_.layoutOf.empty()) {
      if (source_.fields.empty()) return Fail(lastLine, "table " + source_.table + " has no fields");
      return check_source_rows(source_, source_.fields, error_);
    }
    return true;
  }

  tTableSource& source_;
  tSourceError& error_;
  bool inRows_ = false;
  bool tagOpen_ = false;
  std::vector<std::string> columns_;
};

}  // namespace

const tSourceValue* tSourceRow::Find(std::string_view field) const {
  for (const tSourceValue& value : values) {
    if (value.field == field) return &value;
  }
  return nullptr;
}

const tSourceValue* tTableSource::FindDefault(std::string_view name) const {
  for (const tSourceValue& value : defaults) {
    if (value.field == name) return &value;
  }
  return nullptr;
}

const tSourceField* tTableSource::FindField(std::string_view name) const {
  for (const tSourceField& field : fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

std::string tSourceError::Text() const {
  if (line > 0) return path + ":" + std::to_string(line) + ": " + message;
  return path + ": " + message;
}

bool check_source_value(const tSourceField& field, std::string_view text, std::string& reason) {
  if (text.empty()) return true;
  switch (field.type) {
    case 'C':
      if (text.size() > static_cast<std::size_t>(field.length)) {
        reason = "text of " + std::to_string(text.size()) + " bytes is wider than the field (" +
                 std::to_string(field.length) + ")";
        return false;
      }
      return true;
    case 'N':
    case 'F':
      return check_number(field, text, reason);
    case 'L':
      if (text.size() != 1 || std::string_view("TFYNtfyn?").find(text[0]) == std::string_view::npos) {
        reason = "a logical value is T or F";
        return false;
      }
      return true;
    case 'D':
      return check_date(text, reason);
    default:
      return true;
  }
}

bool check_source_rows(const tTableSource& source, const std::vector<tSourceField>& fields,
                       tSourceError& error) {
  error.path = source.path;
  auto find = [&fields](std::string_view name) -> const tSourceField* {
    for (const tSourceField& field : fields) {
      if (field.name == name) return &field;
    }
    return nullptr;
  };
  std::string reason;
  for (const tSourceValue& value : source.defaults) {
    const tSourceField* field = find(value.field);
    if (field == nullptr || !check_source_value(*field, value.text, reason)) {
      error.line = value.line;
      error.message = field == nullptr ? "default for unknown field " + value.field
                                       : "default of " + value.field + ": " + reason;
      return false;
    }
  }
  for (const tSourceRow& row : source.rows) {
    for (const tSourceValue& value : row.values) {
      const tSourceField* field = find(value.field);
      if (field == nullptr) {
        error.line = value.line;
        error.message = "table " + source.table + " has no field " + value.field;
        return false;
      }
      if (!check_source_value(*field, value.text, reason)) {
        error.line = value.line;
        error.message = value.field + ": " + reason;
        return false;
      }
    }
  }
  return true;
}

bool read_table_source(std::string_view text, std::string_view path, tTableSource& source,
                       tSourceError& error) {
  tSourceParser parser(path, source, error);
  return parser.Parse(text);
}

bool read_table_source_file(const std::string& path, tTableSource& source, tSourceError& error) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    source = tTableSource();
    error = tSourceError{path, 0, "cannot be read"};
    return false;
  }
  std::ostringstream text;
  text << stream.rdbuf();
  return read_table_source(text.str(), path, source, error);
}
