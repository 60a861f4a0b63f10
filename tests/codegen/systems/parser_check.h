#pragma once
// Runs the outside parsers of the database systems' dialects on a generated script:
// sql_parse_check.py (sqlglot, Debian's python3-sqlglot) and sql_parse_check.js (node-sql-parser
// from npm, installed into the build folder's npm/node_modules), both beside this header. Each
// prints one line per statement of the script, split as the script runner splits it; the
// results come back per statement with the statement's text. A parser that is not installed
// gives a result that is not `available`, with the reason: the test skips (SKIP_UNLESS_PARSER).
//
// Where a parser cannot take a construct the system documents, the test names the statement
// and the reason in a table of known gaps; ExpectParsedOrKnown fails on every other refused
// statement and on a gap that no refused statement needs any more.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "odbc/odbc_obj.h"
#include "tests/codegen/systems/golden.h"
#include "tests/support/script_statements.h"
#include "tests/support/test_paths.h"

extern char** environ;

namespace parser_check {

struct tStatement {
  int number = 0;  // from 1, as the runner sends them
  bool ok = false;
  bool commentOnly = false;
  std::string message;  // the parser's reason when not ok
  std::string text;     // the statement as the runner sends it, without the blank lines around it
};

struct tParseResult {
  std::string parser;  // "sqlglot" or "node-sql-parser", with the dialect
  bool available = false;
  std::string skipReason;
  int exitCode = -1;
  std::string output;  // the checker's whole output
  std::vector<tStatement> statements;

  int Parsed() const {
    int count = 0;
    for (const tStatement& statement : statements) count += statement.ok && !statement.commentOnly ? 1 : 0;
    return count;
  }
  std::vector<tStatement> Refused() const {
    std::vector<tStatement> refused;
    for (const tStatement& statement : statements)
      if (!statement.ok) refused.push_back(statement);
    return refused;
  }
};

// A statement a parser cannot take although the system documents it: the parser ("sqlglot" or
// "node-sql-parser"), a regular expression found in the statement's text, and why.
struct tKnownGap {
  const char* parser;
  const char* pattern;
  const char* reason;
};

// The folder of this header, where the checkers are.
inline std::string folder() {
  return golden::source_folder().string();
}

// The statements of a script as the script runner sends them (tests/support/script_statements.h).
inline std::vector<std::string> split_script(const std::string& script, const std::string& separator) {
  return script_statements(script, separator);
}

// Runs a program (no shell) with the extra environment entries; its exit code, its standard
// output and error in `output`; -1 when it could not be started.
inline int run_program(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                       std::string& output) {
  const std::filesystem::path capture =
      std::filesystem::temp_directory_path() / ("dalvo_parse_" + std::to_string(getpid()) + ".out");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    const std::string name = variable.substr(0, variable.find('=') + 1);
    bool replaced = false;
    for (const std::string& own : environment) replaced = replaced || own.rfind(name, 0) == 0;
    if (!replaced) variables.push_back(variable);
  }
  std::vector<char*> envp;
  for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  std::ifstream in(capture, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  output = text.str();
  std::error_code ignored;
  std::filesystem::remove(capture, ignored);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a checker on the script and reads its lines.
inline tParseResult run_checker(const std::string& parser, const std::vector<std::string>& command,
                                const std::vector<std::string>& environment, const std::string& script,
                                const std::string& separator) {
  tParseResult result;
  result.parser = parser;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("dalvo_script_" + std::to_string(getpid()) + ".sql");
  {
    std::ofstream out(file, std::ios::binary);
    out << script;
  }
  std::vector<std::string> arguments = command;
  arguments.insert(arguments.begin() + 2, separator);
  arguments.insert(arguments.begin() + 2, file.string());
  result.exitCode = run_program(arguments, environment, result.output);
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (result.exitCode == -1) {
    result.skipReason = parser + ": " + arguments[0] + " could not be started";
    return result;
  }
  if (result.exitCode == 3) {
    result.skipReason = parser + " is not installed: " + result.output;
    return result;
  }
  result.available = true;
  const std::vector<std::string> texts = split_script(script, separator);
  std::istringstream lines(result.output);
  std::string line;
  const std::regex okLine(R"(^ok (\d+)( \(comment only\))?$)");
  const std::regex errorLine(R"(^error (\d+): (.*)$)");
  while (std::getline(lines, line)) {
    std::smatch match;
    tStatement statement;
    if (std::regex_match(line, match, okLine)) {
      statement.ok = true;
      statement.commentOnly = match[2].matched;
    } else if (std::regex_match(line, match, errorLine)) {
      statement.message = match[2];
    } else {
      ADD_FAILURE() << parser << " printed an unexpected line: " << line;
      continue;
    }
    statement.number = std::stoi(match[1]);
    if (statement.number >= 1 && statement.number <= static_cast<int>(texts.size())) {
      const std::string& text = texts[statement.number - 1];
      const std::size_t first = text.find_first_not_of(" \t\r\n");
      statement.text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    }
    result.statements.push_back(statement);
  }
  if (result.statements.size() != texts.size())
    ADD_FAILURE() << parser << " split the script into " << result.statements.size()
                  << " statements, the script runner into " << texts.size() << "\n"
                  << result.output;
  if (result.exitCode != 0 && result.exitCode != 1) ADD_FAILURE() << parser << " failed:\n" << result.output;
  return result;
}

// The Python that has Debian's sqlglot (DALVO_PYTHON names another).
inline std::string python() {
  const char* own = std::getenv("DALVO_PYTHON");
  return own != nullptr && *own != '\0' ? own : "/usr/bin/python3";
}

// The folder node-sql-parser was installed into: DALVO_NODE_MODULES, else the build folder's
// npm/node_modules.
inline std::string node_modules() {
  const char* own = std::getenv("DALVO_NODE_MODULES");
  if (own != nullptr && *own != '\0') return own;
  return (std::filesystem::path(test_build_folder()) / "npm" / "node_modules").string();
}

// sqlglot on the script, with its dialect ("tsql", "oracle", "mysql" ...).
inline tParseResult check_with_sqlglot(const std::string& script, const std::string& separator,
                                       const std::string& dialect) {
  return run_checker("sqlglot " + dialect, {python(), folder() + "/sql_parse_check.py", dialect}, {}, script,
                     separator);
}

// node-sql-parser on the script, with its database ("transactsql", "db2", "mysql" ...).
inline tParseResult check_with_node_sql_parser(const std::string& script, const std::string& separator,
                                               const std::string& database) {
  return run_checker("node-sql-parser " + database, {"node", folder() + "/sql_parse_check.js", database},
                     {"NODE_PATH=" + node_modules()}, script, separator);
}

// Every statement the parser refused is one of the known gaps of that parser, and (unless
// `everyGapNeeded` is false, for a table shared by several scripts) every gap of the parser is
// still needed; the failures name the statement and the parser's reason. Gives which gaps a
// refused statement needed (for a table shared by several scripts, to find the stale ones).
inline std::vector<bool> expect_parsed_or_known(const tParseResult& result,
                                                const std::vector<tKnownGap>& gaps,
                                                bool everyGapNeeded = true) {
  std::vector<bool> used(gaps.size(), false);
  const std::string parser = result.parser.substr(0, result.parser.find(' '));
  for (const tStatement& statement : result.Refused()) {
    bool known = false;
    for (std::size_t gap = 0; gap < gaps.size(); ++gap) {
      if (parser != gaps[gap].parser) continue;
      if (std::regex_search(statement.text, std::regex(gaps[gap].pattern))) {
        known = true;
        used[gap] = true;
      }
    }
    if (!known)
      ADD_FAILURE() << result.parser << " refused statement " << statement.number << ": " << statement.message
                    << "\n"
                    << statement.text;
  }
  for (std::size_t gap = 0; gap < gaps.size(); ++gap)
    if (everyGapNeeded && !used[gap] && parser == gaps[gap].parser)
      ADD_FAILURE() << result.parser << " took every statement the known gap /" << gaps[gap].pattern
                    << "/ stands for (" << gaps[gap].reason << "): the gap is no longer needed";
  return used;
}

}  // namespace parser_check

// Skips the test, with the reason, when the parser of the result is not installed.
#define SKIP_UNLESS_PARSER(result) \
  if (!(result).available) GTEST_SKIP() << (result).skipReason
