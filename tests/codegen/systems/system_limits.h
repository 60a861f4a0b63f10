#pragma once
// The documented limits of the 25 database systems, as a table a script is checked against
// statement by statement: the longest name of a table, column, index, constraint or other object;
// whether a UNIQUE constraint may take a column that allows nulls; whether a foreign key of a table
// referring to itself may carry a cascading or setting rule, and whether the system declares such
// rules at all; whether the system reads '' as NULL (so that a test "<> ''" never refuses a row);
// whether a comparison with "" is always equal (xBase's SET EXACT OFF); whether keys with acting
// rules may make a cycle or a second path to a table; the words a plain name may not be. Each row names the
// documentation it comes from. A limit left at its neutral value is not checked for that system.
//
// check_statement answers the violations of one statement, each a line naming the limit.

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace system_limits {

struct tLimits {
  const char* dbms;
  int nameLength;           // longest object or column name, in bytes
  bool uniqueOverNullable;  // a UNIQUE constraint may take a nullable column
  bool declaresRules;       // ON DELETE / ON UPDATE actions may be declared
  bool selfCascade;         // ... also on a key of a table referring to itself
  bool emptyIsNull;         // '' is NULL
  bool emptyAlwaysEqual;    // X = "" is always true (SET EXACT OFF)
  bool plainNames;          // names are written unquoted, so reserved words are checked
  const char* source;       // the documentation the row comes from
  // Keys with acting rules (cascade, set null, set default) may make a cycle or reach a table by
  // two paths (false: a table appears once in the tree of the acting keys of a DELETE or UPDATE).
  bool actingPaths = true;
};

// The reserved words every SQL system of the table reserves (SQL-92 core words the reference
// model's names could meet); a plain name is none of them.
inline const std::set<std::string>& common_reserved() {
  static const std::set<std::string> words = {
      "ADD",    "ALL",    "ALTER",   "AND",    "AS",      "CHECK",      "COLUMN", "CREATE", "DEFAULT",
      "DELETE", "DROP",   "FOREIGN", "FROM",   "GROUP",   "INDEX",      "INSERT", "INTO",   "KEY",
      "NOT",    "NULL",   "ORDER",   "OR",     "PRIMARY", "REFERENCES", "SELECT", "SET",    "TABLE",
      "UNIQUE", "UPDATE", "USER",    "VALUES", "VIEW",    "WHERE"};
  return words;
}

inline const std::vector<tLimits>& limits() {
  static const std::vector<tLimits> rows = {
      {"MYSQL", 64, true, true, true, false, false, false,
       "MySQL Reference Manual 4.1, Schema Object Names (64 characters); FOREIGN KEY Constraints"},
      {"MYSQL 5", 64, true, true, true, false, false, false,
       "MySQL 5.0 Reference Manual, 9.2 Schema Object Names (64); 13.1.17 FOREIGN KEY Constraints"},
      {"FIREBIRD", 31, true, true, true, false, false, true,
       "Firebird 2.5 Language Reference, Identifiers (31 bytes); UNIQUE constraints take NULLs since 1.5"},
      {"FIREBIRD (DIALECT 3)", 31, true, true, true, false, false, false,
       "Firebird 3.0 Language Reference, 2.3 Identifiers (31 bytes); 5.4 CREATE TABLE, UNIQUE"},
      {"INTERBASE", 31, true, true, true, false, false, true,
       "InterBase 6 Language Reference, Identifiers (31 bytes)"},
      {"INTERBASE 6 DIALECT 1", 31, true, true, true, false, false, true,
       "InterBase 6 Language Reference, Identifiers (31 bytes)"},
      {"INTERBASE 6 DIALECT 3", 31, true, true, true, false, false, false,
       "InterBase 6 Language Reference, Identifiers (31 bytes); Delimited identifiers in dialect 3"},
      {"INTERBASE (DIALECT 3)", 31, true, true, true, false, false, false,
       "InterBase 6 Language Reference, Identifiers (31 bytes)"},
      {"SQL SERVER", 30, true, false, false, false, false, false,
       "SQL Server 6.5 Transact-SQL Reference, Identifiers (sysname 30); REFERENCES declares no actions"},
      {"SQL SERVER 7", 128, true, false, false, false, false, false,
       "SQL Server 7.0 Books Online, Using Identifiers (128); FOREIGN KEY: no cascading actions before 2000"},
      {"SQL SERVER 2000", 128, true, true, false, false, false, false,
       "SQL Server 2000 Books Online, Cascading Referential Integrity: no cycles or multiple cascade paths",
       false},
      {"SQL SERVER 2005", 128, true, true, false, false, false, false,
       "SQL Server 2005 Books Online, CREATE TABLE: FOREIGN KEY may not cause cycles or multiple cascade "
       "paths "
       "(Msg 1785: a table appears once in the tree of cascading actions)",
       false},
      {"SYBASE", 30, true, false, false, false, false, false,
       "Adaptive Server Enterprise 12.5 Reference Manual, Identifiers (30 bytes); references have no "
       "actions"},
      {"SQL ANYWHERE", 128, false, true, true, false, false, false,
       "SQL Anywhere SQL Reference, Identifiers (128 bytes); UNIQUE constraint columns may not allow NULL"},
      {"ORACLE", 30, true, true, true, true, false, false,
       "Oracle9i SQL Reference, Schema Object Naming Rules (30 bytes); Nulls: '' is NULL"},
      {"DB2", 128, false, true, true, false, false, false,
       "DB2 UDB SQL Reference, CREATE TABLE: unique-constraint columns must be NOT NULL (SQL0542N)"},
      {"INFORMIX", 18, true, true, true, false, false, true,
       "Informix Guide to SQL: Syntax 7.3, Identifier (18 bytes)"},
      {"MAXDB", 32, true, true, true, false, false, false,
       "MaxDB 7.6 SQL Reference, Identifier (32 characters)"},
      {"AS400", 128, true, true, true, false, false, false,
       "DB2 for i SQL Reference, Identifiers (128; system names 10)"},
      {"JET", 64, true, true, true, false, false, false,
       "Microsoft Jet Database Engine Programmer's Guide, Naming Conventions (64 characters)"},
      {"VFP", 128, true, true, true, false, true, true,
       "Visual FoxPro 9 Help, CREATE TABLE - SQL (128 in a database); SET EXACT (OFF by default)"},
      {"FOXPRO", 10, true, true, true, false, true, true,
       "FoxPro 2.6 Language Reference, CREATE TABLE - SQL (field names 10); SET EXACT"},
      {"DBASE", 10, true, true, true, false, true, true,
       "dBASE IV Language Reference, CREATE TABLE (field names 10); SET EXACT"},
      {"DBASE III", 10, true, true, true, false, true, true,
       "dBASE III PLUS Reference, field names (10); SET EXACT"},
      {"CLIPPER", 10, true, true, true, false, true, true,
       "CA-Clipper 5.2 Reference, DBCREATE() field names (10); SET EXACT"},
  };
  return rows;
}

inline const tLimits* limits_of(const std::string& dbms) {
  for (const tLimits& row : limits())
    if (dbms == row.dbms) return &row;
  return nullptr;
}

inline std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A name as written: its quotes ("..", [..], `..`) taken off; whether it was quoted.
inline std::string bare_name(const std::string& written, bool& quoted) {
  quoted = written.size() >= 2 && ((written.front() == '"' && written.back() == '"') ||
                                   (written.front() == '[' && written.back() == ']') ||
                                   (written.front() == '`' && written.back() == '`'));
  return quoted ? written.substr(1, written.size() - 2) : written;
}

// The script's table columns and their null rule, and its keys with acting rules (parent, child
// per event), kept across the statements of one script.
struct tScriptState {
  std::map<std::string, std::map<std::string, bool>> nullable;  // table -> column -> allows NULL
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> acting;  // event -> keys
};

// Whether the keys make a cycle, or reach a table from another by two paths.
inline bool paths_clash(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::map<std::string, std::vector<std::string>> out;
  std::set<std::string> tables;
  for (const auto& [parent, child] : keys) {
    out[parent].push_back(child);
    tables.insert(parent);
  }
  for (const std::string& start : tables) {
    std::set<std::string> seen;
    std::vector<std::string> stack{start};
    while (!stack.empty()) {
      const std::string table = stack.back();
      stack.pop_back();
      for (const std::string& child : out[table]) {
        if (child == start || !seen.insert(child).second) return true;
        stack.push_back(child);
      }
    }
  }
  return false;
}

// The violations of one statement.
inline std::vector<std::string> check_statement(const tLimits& limits, const std::string& statement,
                                                tScriptState& state) {
  std::vector<std::string> found;
  const std::string name = R"(("[^"]+"|\[[^\]]+\]|`[^`]+`|[A-Za-z_][A-Za-z0-9_$#]*))";
  auto check_name = [&](const std::string& written, const char* what) {
    bool quoted = false;
    const std::string bare = bare_name(written, quoted);
    if (static_cast<int>(bare.size()) > limits.nameLength)
      found.push_back(std::string(what) + " " + bare + " is longer than " +
                      std::to_string(limits.nameLength));
    if (!quoted && limits.plainNames && common_reserved().count(upper(bare)) != 0)
      found.push_back(std::string(what) + " " + bare + " is a reserved word written plain");
  };
  std::smatch match;
  // Object names after the statement's head.
  const std::regex headName(
      std::string(
          R"(^\s*CREATE\s+(?:UNIQUE\s+|CANDIDATE\s+)?(?:TABLE|INDEX|VIEW|TRIGGER|SEQUENCE|GENERATOR|PROCEDURE|FUNCTION)\s+)") +
          name,
      std::regex::icase);
  if (std::regex_search(statement, match, headName)) check_name(match[1].str(), "the object");
  const std::regex constraintName(std::string(R"(\bCONSTRAINT\s+)") + name, std::regex::icase);
  for (auto it = std::sregex_iterator(statement.begin(), statement.end(), constraintName);
       it != std::sregex_iterator(); ++it) {
    // Informix names a constraint after its definition: "ADD CONSTRAINT FOREIGN KEY ... CONSTRAINT n".
    const std::string word = upper((*it)[1].str());
    if (word == "FOREIGN" || word == "CHECK" || word == "UNIQUE" || word == "PRIMARY") continue;
    check_name((*it)[1].str(), "the constraint");
  }

  // A CREATE TABLE's columns and their null rule.
  const std::regex createTable(std::string(R"(^\s*CREATE\s+TABLE\s+)") + name + R"(\s*\()",
                               std::regex::icase);
  if (std::regex_search(statement, match, createTable)) {
    bool quoted = false;
    const std::string table = upper(bare_name(match[1].str(), quoted));
    std::map<std::string, bool>& columns = state.nullable[table];
    const std::regex column(std::string(R"(^\s+)") + name + R"(\s+[A-Za-z])");
    std::size_t lineStart = 0;
    while (lineStart < statement.size()) {
      std::size_t lineEnd = statement.find('\n', lineStart);
      if (lineEnd == std::string::npos) lineEnd = statement.size();
      const std::string line = statement.substr(lineStart, lineEnd - lineStart);
      lineStart = lineEnd + 1;
      std::smatch columnMatch;
      if (!std::regex_search(line, columnMatch, column)) continue;
      const std::string first = upper(columnMatch[1].str());
      if (first == "CONSTRAINT" || first == "PRIMARY" || first == "UNIQUE" || first == "CHECK" ||
          first == "FOREIGN" || first == "INDEX" || first == "KEY")
        continue;
      check_name(columnMatch[1].str(), "the column");
      const bool notNull =
          std::regex_search(line, std::regex(R"(\bNOT\s+NULL\b|\bPRIMARY\s+KEY\b)", std::regex::icase));
      columns[upper(bare_name(columnMatch[1].str(), quoted))] = !notNull;
    }
    // Its UNIQUE constraints over nullable columns.
    if (!limits.uniqueOverNullable) {
      const std::regex unique(R"(\bUNIQUE\s*\(([^)]*)\))", std::regex::icase);
      for (auto it = std::sregex_iterator(statement.begin(), statement.end(), unique);
           it != std::sregex_iterator(); ++it) {
        std::string list = (*it)[1].str();
        std::size_t at = 0;
        while (at <= list.size()) {
          std::size_t comma = list.find(',', at);
          if (comma == std::string::npos) comma = list.size();
          std::string item = list.substr(at, comma - at);
          item.erase(0, item.find_first_not_of(" \t\n"));
          item.erase(item.find_last_not_of(" \t\n") + 1);
          const std::string key = upper(bare_name(item, quoted));
          if (columns.count(key) != 0 && columns[key])
            found.push_back("UNIQUE over the nullable column " + item + " of " + table);
          at = comma + 1;
        }
      }
    }
  }

  // Declared rules of a foreign key, and those of a table referring to itself.
  const std::regex foreignKey(
      std::string(R"(^\s*ALTER\s+TABLE\s+)") + name + R"([\s\S]*?\bREFERENCES\s+)" + name + R"([\s\S]*)",
      std::regex::icase);
  if (std::regex_search(statement, match, foreignKey)) {
    bool quoted = false;
    const bool self = upper(bare_name(match[1].str(), quoted)) == upper(bare_name(match[2].str(), quoted));
    const bool acts = std::regex_search(
        statement,
        std::regex(R"(\bON\s+(DELETE|UPDATE)\s+(CASCADE|SET\s+NULL|SET\s+DEFAULT)\b)", std::regex::icase));
    if (acts && !limits.declaresRules) found.push_back("a declared ON DELETE / ON UPDATE action");
    if (acts && self && !limits.selfCascade)
      found.push_back("a cascading or setting rule on a table referring to itself");
    for (const char* event : {"DELETE", "UPDATE"}) {
      if (!std::regex_search(statement, std::regex(std::string(R"(\bON\s+)") + event +
                                                       R"(\s+(CASCADE|SET\s+NULL|SET\s+DEFAULT)\b)",
                                                   std::regex::icase)))
        continue;
      auto& keys = state.acting[event];
      keys.emplace_back(upper(bare_name(match[2].str(), quoted)), upper(bare_name(match[1].str(), quoted)));
      if (!limits.actingPaths && paths_clash(keys))
        found.push_back(std::string("an ON ") + event +
                        " rule that makes a cycle or a second path of acting keys");
    }
  }

  // Empty-string tests the system reads otherwise.
  if (limits.emptyIsNull && std::regex_search(statement, std::regex(R"((<>|!=|\^=|=)\s*''(?!'))")))
    found.push_back("a comparison with '', which is NULL here");
  if (limits.emptyAlwaysEqual && std::regex_search(statement, std::regex(R"((<>|!=|#|[^=<>!]=)\s*"")")))
    found.push_back("a comparison with \"\", which is always equal under SET EXACT OFF");
  return found;
}

}  // namespace system_limits
