#pragma once
// The statements of a script as the program's script runner cuts it: at the system's separator
// (a line of only that text, outside quotes and comments, by the runner's own rule, a client's
// terminator directive changing it), each trimmed
// of blanks and line breaks at both ends, blank pieces left out. With dropComments, the comment
// lines ("-- ...") at the head of a statement go too.

#include <cstdint>
#include <string>
#include <vector>

#include "odbc/odbc_obj.h"

inline std::vector<std::string> script_statements(const std::string& script,
                                                  const std::string& separator = ";",
                                                  bool dropComments = false) {
  std::vector<std::string> statements;
  std::size_t position = 0;
  tString mark(separator.c_str());
  for (;;) {
    // A client's terminator directive (SET TERM, DELIMITER) changes the separator, as in the runner.
    for (int32_t next = 0;
         !separator.empty() &&
         (next = tOdbcObj::TakeDirective(script.c_str(), static_cast<int32_t>(position), mark)) >= 0;)
      position = static_cast<std::size_t>(next);
    const int32_t found = separator.empty()
                              ? -1
                              : tOdbcObj::FindSeparator(script.c_str(), static_cast<int32_t>(position), mark);
    std::string piece = found < 0 ? script.substr(position) : script.substr(position, found - position);
    for (;;) {
      const std::size_t first = piece.find_first_not_of(" \t\r\n");
      if (first == std::string::npos) {
        piece.clear();
        break;
      }
      piece = piece.substr(first, piece.find_last_not_of(" \t\r\n") - first + 1);
      if (!dropComments || piece.rfind("--", 0) != 0) break;
      const std::size_t end = piece.find('\n');
      piece = end == std::string::npos ? std::string() : piece.substr(end + 1);
    }
    if (!piece.empty()) statements.push_back(piece);
    if (found < 0) break;
    position = static_cast<std::size_t>(found) + static_cast<std::size_t>(mark.Length());
  }
  return statements;
}
