#pragma once
// The catalog lines (see catalog_lines.h) of a database of a throwaway Firebird 3, read from its
// RDB$ tables with isql-fb, in the form of catalog_expected.

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/codegen/reference/catalog_lines.h"
#include "tests/support/firebird_server.h"
#include "tests/sync/server_output.h"

namespace catalog_lines {

// A referential rule as RDB$REF_CONSTRAINTS names it (restrict for restrict, no action and a rule
// the key does not declare).
inline const char* firebird_rule(char letter) {
  switch (letter) {
    case 'C':
      return "CASCADE";
    case 'N':
      return "SET NULL";
    case 'D':
      return "SET DEFAULT";
    default:
      return "RESTRICT";
  }
}

// The catalog lines of database, of the given dialect (1 or 3). Key columns come one row each and
// are joined here, in their positions. Dialect 1 reads no views as tables and names the scale a
// DOUBLE PRECISION column keeps for a wide NUMERIC.
inline std::vector<std::string> firebird_catalog_lines(firebird_test::tFirebirdServer& server,
                                                       const std::string& database, int dialect) {
  std::vector<std::string> lines;
  auto rows = [&](const std::string& query) { return sync_test::query_lines(server, database, query); };
  auto add = [&](const std::string& query) {
    for (const std::string& row : rows(query)) lines.push_back(row);
  };
  const std::string user = dialect == 1 ? "COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL"
                                        : "COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0";
  const std::string doubleScale =
      dialect == 1 ? " || IIF(f.RDB$FIELD_SCALE < 0, ' scale ' || (-f.RDB$FIELD_SCALE), '')" : "";
  add("SELECT 'table ' || TRIM(r.RDB$RELATION_NAME) FROM RDB$RELATIONS r WHERE " + user + ";");
  add("SELECT 'column ' || TRIM(rf.RDB$RELATION_NAME) || '.' || TRIM(rf.RDB$FIELD_NAME) || ' ' || CASE "
      "WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND COALESCE(f.RDB$FIELD_SUB_TYPE, 0) > 0 THEN "
      "IIF(f.RDB$FIELD_SUB_TYPE = 1, 'NUMERIC', 'DECIMAL') || '(' || f.RDB$FIELD_PRECISION || ',' || "
      "(-f.RDB$FIELD_SCALE) || ')' WHEN f.RDB$FIELD_TYPE = 7 THEN 'SMALLINT' WHEN f.RDB$FIELD_TYPE = 8 "
      "THEN 'INTEGER' WHEN f.RDB$FIELD_TYPE = 16 THEN 'BIGINT' WHEN f.RDB$FIELD_TYPE = 10 THEN 'FLOAT' "
      "WHEN f.RDB$FIELD_TYPE = 27 THEN 'DOUBLE PRECISION'" +
      doubleScale +
      " WHEN f.RDB$FIELD_TYPE = 12 THEN 'DATE' WHEN f.RDB$FIELD_TYPE = 13 THEN "
      "'TIME' WHEN f.RDB$FIELD_TYPE = 35 THEN 'TIMESTAMP' WHEN f.RDB$FIELD_TYPE = 14 THEN 'CHAR(' || "
      "f.RDB$CHARACTER_LENGTH || ')' WHEN f.RDB$FIELD_TYPE = 37 THEN 'VARCHAR(' || f.RDB$CHARACTER_LENGTH "
      "|| ')' WHEN f.RDB$FIELD_TYPE = 261 THEN 'BLOB SUB_TYPE ' || f.RDB$FIELD_SUB_TYPE ELSE 'type ' || "
      "f.RDB$FIELD_TYPE END || IIF(COALESCE(rf.RDB$NULL_FLAG, 0) = 1, CAST(' not null' AS VARCHAR(9)), "
      "CAST(' null' AS VARCHAR(9))) || ' default=' || COALESCE(TRIM(CAST(rf.RDB$DEFAULT_SOURCE AS "
      "VARCHAR(500))), '<none>') FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = "
      "rf.RDB$FIELD_SOURCE JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME WHERE " +
      user + ";");
  // Index segments: kind, table, name, position, column.
  std::map<std::string, std::vector<std::string>> segments;
  auto collect = [&](const std::string& query) {
    for (const std::string& row : rows(query)) {
      const std::size_t last = row.rfind('|');
      const std::size_t position = row.rfind('|', last - 1);
      std::vector<std::string>& columns = segments[row.substr(0, position)];
      const std::size_t at =
          static_cast<std::size_t>(std::stoul(row.substr(position + 1, last - position - 1)));
      if (columns.size() <= at) columns.resize(at + 1);
      columns[at] = row.substr(last + 1);
    }
  };
  collect(
      "SELECT IIF(c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY', 'primary ' || TRIM(c.RDB$RELATION_NAME), 'unique "
      "' "
      "|| TRIM(c.RDB$RELATION_NAME) || ' ' || TRIM(c.RDB$CONSTRAINT_NAME)) || '|' || s.RDB$FIELD_POSITION "
      "|| "
      "'|' || TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c JOIN RDB$INDEX_SEGMENTS s ON "
      "s.RDB$INDEX_NAME = c.RDB$INDEX_NAME JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = "
      "c.RDB$RELATION_NAME "
      "WHERE c.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE') AND " +
      user + ";");
  collect(
      "SELECT 'index ' || TRIM(i.RDB$RELATION_NAME) || ' ' || TRIM(i.RDB$INDEX_NAME) || "
      "IIF(i.RDB$UNIQUE_FLAG = 1, CAST(' unique' AS VARCHAR(7)), CAST('' AS VARCHAR(7))) || '|' || "
      "s.RDB$FIELD_POSITION || '|' || TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s "
      "ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0;");
  // Foreign keys: the child's columns, then the parent's, each under the key's line.
  for (const char* side : {"child", "parent"}) {
    collect(
        "SELECT 'foreign ' || TRIM(c.RDB$RELATION_NAME) || ' ' || TRIM(c.RDB$CONSTRAINT_NAME) || '~' || "
        "TRIM(p.RDB$RELATION_NAME) || '~delete=' || TRIM(f.RDB$DELETE_RULE) || ' update=' || "
        "TRIM(f.RDB$UPDATE_RULE) || '~" +
        std::string(side) +
        "|' || s.RDB$FIELD_POSITION || '|' || TRIM(s.RDB$FIELD_NAME) FROM RDB$REF_CONSTRAINTS f JOIN "
        "RDB$RELATION_CONSTRAINTS c ON c.RDB$CONSTRAINT_NAME = f.RDB$CONSTRAINT_NAME JOIN "
        "RDB$RELATION_CONSTRAINTS p ON p.RDB$CONSTRAINT_NAME = f.RDB$CONST_NAME_UQ JOIN "
        "RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = " +
        (std::string(side) == "child" ? "c" : "p") + ".RDB$INDEX_NAME;");
  }
  std::map<std::string, std::pair<std::string, std::string>> foreign;  // key: child, parent columns
  for (const auto& [head, columns] : segments) {
    if (head.rfind("foreign ", 0) == 0) {
      const std::size_t side = head.rfind('~');
      auto& pair = foreign[head.substr(0, side)];
      (head.substr(side + 1) == "child" ? pair.first : pair.second) = joined(columns);
      continue;
    }
    lines.push_back(head + " " + joined(columns));
  }
  for (const auto& [head, pair] : foreign) {
    // head: "foreign TABLE NAME~PARENT~delete=… update=…"
    const std::size_t first = head.find('~');
    const std::size_t second = head.find('~', first + 1);
    lines.push_back(head.substr(0, first) + " " + pair.first + " -> " +
                    head.substr(first + 1, second - first - 1) + "(" + pair.second + ") " +
                    head.substr(second + 1));
  }
  // Checks kept in the triggers the server makes for them; names of its making are INTEG_n.
  for (const std::string& row :
       rows("SELECT DISTINCT TRIM(c.RDB$RELATION_NAME) || '|' || TRIM(c.RDB$CONSTRAINT_NAME) || '|' || "
            "CAST(t.RDB$TRIGGER_SOURCE AS VARCHAR(2000)) FROM RDB$RELATION_CONSTRAINTS c JOIN "
            "RDB$CHECK_CONSTRAINTS k ON k.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME JOIN RDB$TRIGGERS t "
            "ON "
            "t.RDB$TRIGGER_NAME = k.RDB$TRIGGER_NAME WHERE c.RDB$CONSTRAINT_TYPE = 'CHECK';")) {
    const std::size_t first = row.find('|');
    const std::size_t second = row.find('|', first + 1);
    std::string name = row.substr(first + 1, second - first - 1);
    if (name.rfind("INTEG_", 0) == 0) name.clear();
    std::string clause = clause_key(row.substr(second + 1));  // check(...)
    if (clause.rfind("check(", 0) == 0 && clause.back() == ')') clause = clause.substr(6, clause.size() - 7);
    lines.push_back("check " + row.substr(0, first) + " " + name + ": " + clause);
  }
  // The triggers of the model (not those of checks) and the action each fires on.
  add("SELECT 'trigger ' || TRIM(t.RDB$RELATION_NAME) || ' ' || TRIM(t.RDB$TRIGGER_NAME) || ' ' || "
      "DECODE(t.RDB$TRIGGER_TYPE, 1, 'INSERT', 2, 'INSERT', 3, 'UPDATE', 4, 'UPDATE', 5, 'DELETE', 6, "
      "'DELETE', "
      "'OTHER') FROM "
      "RDB$TRIGGERS t WHERE COALESCE(t.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS(SELECT 1 FROM "
      "RDB$CHECK_CONSTRAINTS k WHERE k.RDB$TRIGGER_NAME = t.RDB$TRIGGER_NAME);");
  return lines;
}

}  // namespace catalog_lines
