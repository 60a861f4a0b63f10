#include "odbc/client_script.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

#include "odbc/odbc_obj.h"
#include "platform/os/durable_file.h"
#include "platform/text/text_case.h"

namespace {

// True when the statement holds a ";" outside its literals and comments.
bool holds_terminator(std::string_view statement) {
  for (std::size_t at = 0; at < statement.size(); ++at) {
    const char c = statement[at];
    if (c == '\'' || c == '"' || c == '`') {
      const std::size_t close = statement.find(c, at + 1);
      if (close == std::string_view::npos) return false;
      at = close;  // a doubled quote reopens at once: the scan stays right
      continue;
    }
    if (c == '-' && at + 1 < statement.size() && statement[at + 1] == '-') {
      at = statement.find('\n', at);
      if (at == std::string_view::npos) return false;
      continue;
    }
    if (c == '/' && at + 1 < statement.size() && statement[at + 1] == '*') {
      at = statement.find("*/", at + 2);
      if (at == std::string_view::npos) return false;
      ++at;
      continue;
    }
    if (c == ';') return true;
  }
  return false;
}

// True when the statement (blanks and line comments before it skipped) is an EXECUTE BLOCK.
bool starts_execute_block(std::string_view statement) {
  std::size_t at = statement.find_first_not_of(" \t\r\n");
  while (at != std::string_view::npos && statement.substr(at, 2) == "--") {
    at = statement.find('\n', at);
    if (at == std::string_view::npos) return false;
    at = statement.find_first_not_of(" \t\r\n", at);
  }
  if (at == std::string_view::npos) return false;
  std::string head(statement.substr(at, 13));
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return head == "EXECUTE BLOCK";
}

bool is_blank_text(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

tClientBlocks client_blocks_of(const tStr& dbms) {
  const std::string name = text_upper(tString(tString(dbms).Trim()).Str());
  if (name.rfind("FIREBIRD", 0) == 0 || name.rfind("INTERBASE", 0) == 0) return tClientBlocks::kSetTerm;
  if (name.rfind("MYSQL", 0) == 0) return tClientBlocks::kDelimiter;
  return tClientBlocks::kNone;
}

std::string script_for_client(const std::string& text, const std::string& separator, tClientBlocks blocks) {
  if (blocks == tClientBlocks::kNone || separator != ";") return text;
  // A terminator no generated statement holds on a line of its own.
  const std::string term = blocks == tClientBlocks::kSetTerm ? "^" : "$$";
  const std::string open =
      blocks == tClientBlocks::kSetTerm ? "SET TERM " + term + " ;\n" : "DELIMITER " + term + "\n";
  const std::string close = blocks == tClientBlocks::kSetTerm ? "SET TERM ; " + term + "\n" : "DELIMITER ;\n";
  std::string out;
  int32_t start = 0;
  const int32_t size = static_cast<int32_t>(text.size());
  while (start < size) {
    const int32_t at = tOdbcObj::FindSeparator(text.c_str(), start, separator.c_str(), true);
    const std::size_t end = at < 0 ? text.size() : static_cast<std::size_t>(at);
    const std::string_view statement(text.data() + start, end - static_cast<std::size_t>(start));
    if (at < 0) {
      out.append(statement);
      break;
    }
    // The separator's line, its line end included.
    std::size_t lineEnd = text.find('\n', end);
    lineEnd = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    if (!is_blank_text(statement) && holds_terminator(statement)) {
      // The blank lines before the statement stay outside the directives.
      const std::size_t first = statement.find_first_not_of(" \t\r\n");
      const std::size_t lineStart = statement.rfind('\n', first);
      const std::size_t body = lineStart == std::string_view::npos ? 0 : lineStart + 1;
      out.append(statement.substr(0, body));
      out += open;
      out.append(statement.substr(body));
      out += term + "\n" + close;
      // isql runs an EXECUTE BLOCK in its open transaction but commits each DDL statement in one
      // of its own: what the block dropped must be committed before a later statement makes the
      // object again, or that statement deadlocks on the uncommitted drop. The COMMIT ends at a
      // separator line of its own, where the program's runner splits too.
      if (blocks == tClientBlocks::kSetTerm && starts_execute_block(statement.substr(body)))
        out += "COMMIT\n" + separator + "\n";
    } else {
      out.append(text, static_cast<std::size_t>(start), lineEnd - static_cast<std::size_t>(start));
    }
    start = static_cast<int32_t>(lineEnd);
  }
  return out;
}

bool write_script_for_client(const std::string& file, const tStr& dbms, const tStr& separator) {
  const tClientBlocks blocks = client_blocks_of(dbms);
  const std::string mark(tString(tString(separator).Trim()).Str());
  if (blocks == tClientBlocks::kNone || mark != ";") return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream read;
  read << in.rdbuf();
  in.close();
  const std::string text = read.str();
  const std::string wrapped = script_for_client(text, mark, blocks);
  if (wrapped == text) return true;
  return write_file_durably(file, wrapped);
}
