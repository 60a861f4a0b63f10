/*
 * Adds units to the uses clause of a Delphi project file and leaves the rest of its text byte for
 * byte as it was. A small Pascal scanner feeds find_clause, which gives the position after the
 * keyword and the unit names already listed; delphi_insert_uses builds the new text from these
 * without touching a file. delphi_add_units_to_project wraps that in reading, a backup and the
 * write, in this order, and reports which of the outcomes occurred.
 */
#include "delphi/project_uses.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/os/durable_file.h"
#include "platform/os/path.h"

namespace {

bool identifier_start(char c) {
  // The cast matters: std::isalpha is undefined for a negative char, which bytes above 127 can be.
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool identifier_part(char c) {
  return identifier_start(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool same_nocase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Walks Pascal source token by token, stepping over comments ({...}, (*...*), //...) and string
// literals ('...' with doubled quotes), which never hold a keyword or a separator of the clause.
class tPascalScanner {
 public:
  // Only a reference to the text is kept, so the string must outlive the scanner and stay
  // unchanged while it runs.
  explicit tPascalScanner(const std::string& text, size_t position = 0) : text_(text), position_(position) {}

  enum tKind { kEnd, kWord, kString, kSymbol };
  struct tToken {
    tKind kind = kEnd;
    size_t start = 0;
    size_t end = 0;  // one past the token
    std::string Text(const std::string& text) const { return text.substr(start, end - start); }
  };

  // Every token but kEnd covers at least one character, so a loop until kEnd terminates. A
  // character that starts neither a word nor a literal is a symbol of its own, digits included.
  tToken Next() {
    SkipBlanksAndComments();
    tToken token;
    token.start = position_;
    if (position_ >= text_.size()) return token;
    const char c = text_[position_];
    if (identifier_start(c)) {
      while (position_ < text_.size() && identifier_part(text_[position_])) ++position_;
      token.kind = kWord;
    } else if (c == '\'') {
      ++position_;
      while (position_ < text_.size()) {
        if (text_[position_] == '\'') {
          // A doubled quote is part of the literal: 'it''s' is one token of seven characters.
          if (position_ + 1 < text_.size() && text_[position_ + 1] == '\'') {
            position_ += 2;
            continue;
          }
          ++position_;
          break;
        }
        if (text_[position_] == '\n') break;  // an unclosed literal ends with its line
        ++position_;
      }
      token.kind = kString;
    } else {
      ++position_;
      token.kind = kSymbol;
    }
    token.end = position_;
    return token;
  }

 private:
  void SkipBlanksAndComments() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (std::isspace(static_cast<unsigned char>(c)) != 0) {
        ++position_;
      } else if (c == '{') {
        // The first closing brace ends the comment, as braces do not nest; compiler directives
        // such as {$R *.res} are skipped the same way. An unclosed comment swallows the rest of
        // the text.
        const size_t close = text_.find('}', position_ + 1);
        position_ = close == std::string::npos ? text_.size() : close + 1;
      } else if (c == '(' && position_ + 1 < text_.size() && text_[position_ + 1] == '*') {
        // The search starts behind the opening pair, so that "(*)" does not close itself with its
        // own asterisk.
        const size_t close = text_.find("*)", position_ + 2);
        position_ = close == std::string::npos ? text_.size() : close + 2;
      } else if (c == '/' && position_ + 1 < text_.size() && text_[position_ + 1] == '/') {
        const size_t close = text_.find('\n', position_ + 2);
        position_ = close == std::string::npos ? text_.size() : close + 1;
      } else {
        return;
      }
    }
  }

  const std::string& text_;
  size_t position_;
};

// Where the clause is: just after its keyword, and its units as written.
struct tUsesClause {
  bool found = false;
  size_t afterKeyword = 0;
  std::vector<std::string> units;
};

tUsesClause find_clause(const std::string& text) {
  tUsesClause clause;
  tPascalScanner scanner(text);
  for (auto token = scanner.Next(); token.kind != tPascalScanner::kEnd; token = scanner.Next()) {
    if (token.kind == tPascalScanner::kWord && same_nocase(token.Text(text), "uses")) {
      clause.afterKeyword = token.end;
      break;
    }
  }
  // 0 can stand for "no keyword" because the end of a four-letter word is at least 4.
  if (clause.afterKeyword == 0) return clause;
  // The units up to the ";" that ends the clause: a (dotted) name after the keyword or a comma;
  // "in 'file'" parts are stepped over.
  bool expectName = true;
  // In "A.B in 'x.pas', C" the name A is pushed, the dot lets B join it as "A.B", "in" is ignored
  // because no name is expected, and the comma makes C a new unit.
  bool afterDot = false;
  for (auto token = scanner.Next(); token.kind != tPascalScanner::kEnd; token = scanner.Next()) {
    const std::string value = token.Text(text);
    if (token.kind == tPascalScanner::kSymbol && value == ";") {
      clause.found = true;
      return clause;
    }
    if (token.kind == tPascalScanner::kSymbol && value == ",") {
      expectName = true;
    } else if (token.kind == tPascalScanner::kSymbol && value == "." && !clause.units.empty() &&
               !expectName) {
      afterDot = true;
    } else if (token.kind == tPascalScanner::kWord && (expectName || afterDot)) {
      if (afterDot)
        clause.units.back() += "." + value;
      else
        clause.units.push_back(value);
      expectName = false;
      afterDot = false;
    }
  }
  return clause;  // no ";": no clause
}

bool read_file(const std::string& path, std::string& bytes) {
  // Binary mode keeps the \r\n pairs, so the text can be written back without changed line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return false;
  bytes = content.str();
  return true;
}

}  // namespace

std::string delphi_uses_line(const tDelphiProjectUnit& unit) {
  // Unit Main with object Form1 gives "  Main in 'Main.pas' {Form1}," and a line break.
  // delphi_insert_uses relies on the comma being the third character from the end.
  return "  " + unit.unit + " in '" + unit.unit + ".pas' {" + unit.object + "},\r\n";
}

std::vector<std::string> delphi_uses_units(const std::string& text) {
  tUsesClause clause = find_clause(text);
  return clause.found ? clause.units : std::vector<std::string>();
}

std::optional<std::string> delphi_insert_uses(const std::string& text,
                                              const std::vector<tDelphiProjectUnit>& units) {
  const tUsesClause clause = find_clause(text);
  if (!clause.found) return std::nullopt;
  std::vector<std::string> listed = clause.units;
  std::string lines;
  for (const tDelphiProjectUnit& unit : units) {
    bool present = false;
    for (const std::string& name : listed) present = present || same_nocase(name, unit.unit);
    if (present) continue;
    lines += delphi_uses_line(unit);
    // Added names count as listed at once, so a unit given twice, even in different case, is
    // inserted once.
    listed.push_back(unit.unit);
  }
  if (lines.empty()) return std::nullopt;
  // A clause without units of its own ends with the last new line, which then takes no comma.
  if (clause.units.empty()) lines.erase(lines.size() - 3, 1);
  // The lines go in front of the first listed unit. After "uses" and a line break they start on
  // the next line; in "uses Forms;" they follow the keyword directly, and their two leading blanks
  // keep them apart from it.
  size_t at = clause.afterKeyword;
  while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
  return text.substr(0, at) + lines + text.substr(at);
}

std::string delphi_project_backup_name(const std::string& projectFile) {
  size_t name = projectFile.find_last_of("\\/");
  name = name == std::string::npos ? 0 : name + 1;
  const size_t dot = projectFile.rfind('.');
  // A dot before the file name belongs to a folder and does not count: "my.dir\App" becomes
  // "my.dir\App.~", while "App.dpr" becomes "App.~dpr".
  if (dot == std::string::npos || dot < name) return projectFile + ".~";
  return projectFile.substr(0, dot) + ".~" + projectFile.substr(dot + 1);
}

tDelphiProjectUpdate delphi_add_units_to_project(const std::string& projectFile,
                                                 const std::vector<tDelphiProjectUnit>& units) {
  const std::string path = resolve_path(projectFile);
  std::string text;
  if (path.empty() || !read_file(path, text)) return tDelphiProjectUpdate::kFailed;
  // Checked apart because delphi_insert_uses returns no value both for a missing clause and for
  // units that are all listed.
  if (!find_clause(text).found) return tDelphiProjectUpdate::kNoClause;
  const std::optional<std::string> updated = delphi_insert_uses(text, units);
  if (!updated) return tDelphiProjectUpdate::kUnchanged;
  // The backup first: whatever happens next, the user's project text exists in full somewhere.
  if (!write_file_durably(resolve_path(delphi_project_backup_name(projectFile)), text))
    return tDelphiProjectUpdate::kFailed;
  // A failure here is reported like one before the backup, but the backup has been written by
  // then.
  if (!write_file_durably(path, *updated)) return tDelphiProjectUpdate::kFailed;
  return tDelphiProjectUpdate::kUpdated;
}
