#pragma once
// The lists the catalog readers would give of a table of a throwaway Firebird database, filled from
// what isql-fb reads of the RDB$ tables (there is no Firebird ODBC driver here), and the comparisons
// of the table's node run over them.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/check_compare.h"
#include "sync/compare/field_compare.h"
#include "sync/compare/fk_compare.h"
#include "sync/compare/key_compare.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/support/firebird_server.h"
#include "tests/sync/server_output.h"

namespace sync_test {

// A rule of RDB$REF_CONSTRAINTS as the catalog readers give it.
inline char firebird_rule_letter(const std::string& rule) {
  if (rule == "CASCADE") return 'C';
  if (rule == "SET NULL") return 'N';
  if (rule == "SET DEFAULT") return 'D';
  if (rule == "NO ACTION") return 'I';
  return 'R';
}

// A table's columns, indexes, primary key (none when it has none), foreign keys and checks.
struct tFirebirdCatalogLists {
  tRef<tOdbcColList> columns{new tOdbcColList};
  tRef<tOdbcIndexList> indexes{new tOdbcIndexList};
  tRef<tOdbcPK> key;
  tRef<tOdbcRelList> keys{new tOdbcRelList};
  tRef<tOdbcConstraintList> checks{new tOdbcConstraintList};
};

// The lists of table (its name as the catalog keeps it) in database. moreTypes: the CASE arms
// (WHEN f.RDB$FIELD_TYPE = ... THEN '...') that name the field types of the dialect besides the
// numbers, CHAR and VARCHAR; a type no arm names reads OTHER.
inline tFirebirdCatalogLists read_firebird_catalog_lists(firebird_test::tFirebirdServer& server,
                                                         const std::string& database,
                                                         const std::string& table,
                                                         const std::string& moreTypes) {
  tFirebirdCatalogLists lists;
  for (const std::vector<std::string>& values : query_records(
           server, database,
           "SELECT TRIM(rf.RDB$FIELD_NAME) || '|' || TRIM(CASE WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND "
           "f.RDB$FIELD_SUB_TYPE = 1 THEN 'NUMERIC' WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND "
           "f.RDB$FIELD_SUB_TYPE = 2 "
           "THEN 'DECIMAL' WHEN f.RDB$FIELD_TYPE = 7 THEN 'SMALLINT' WHEN f.RDB$FIELD_TYPE = 8 THEN "
           "'INTEGER' "
           "WHEN f.RDB$FIELD_TYPE = 16 THEN 'BIGINT' WHEN f.RDB$FIELD_TYPE = 14 THEN 'CHAR' "
           "WHEN f.RDB$FIELD_TYPE = 37 THEN 'VARCHAR' " +
               moreTypes +
               "ELSE 'OTHER' END) || '|' || CASE WHEN "
               "f.RDB$FIELD_TYPE IN "
               "(14, 37) THEN COALESCE(f.RDB$CHARACTER_LENGTH, 0) WHEN f.RDB$FIELD_SUB_TYPE IN (1, 2) THEN "
               "COALESCE(f.RDB$FIELD_PRECISION, 0) ELSE 0 END || '|' || (0 - COALESCE(f.RDB$FIELD_SCALE, 0)) "
               "|| '|' || "
               "CASE WHEN "
               "COALESCE(rf.RDB$NULL_FLAG, 0) = 1 OR COALESCE(f.RDB$NULL_FLAG, 0) = 1 THEN 0 ELSE 1 END || "
               "'|' || "
               "COALESCE(TRIM(SUBSTRING(CAST(rf.RDB$DEFAULT_SOURCE AS VARCHAR(200)) FROM 8)), '') "
               "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
               "WHERE rf.RDB$RELATION_NAME = '" +
               table + "' ORDER BY rf.RDB$FIELD_POSITION;",
           6)) {
    tRef<tOdbcColumn> column(new tOdbcColumn);
    column->Name = values[0].c_str();
    column->TypeName = values[1].c_str();
    column->Length = std::stol(values[2]);
    column->Decimals = std::stol(values[3]);
    column->AllowNull = values[4] == "1";
    column->Default = values[5].c_str();
    lists.columns->Add(column.Get());
  }
  tOdbcIndex* entry = nullptr;
  for (const std::vector<std::string>& values : query_records(
           server, database,
           "SELECT TRIM(i.RDB$INDEX_NAME) || '|' || COALESCE(i.RDB$UNIQUE_FLAG, 0) || '|' || "
           "COALESCE(i.RDB$INDEX_TYPE, 0) || '|' || COALESCE(TRIM(c.RDB$CONSTRAINT_TYPE), '') || '|' || "
           "TRIM(s.RDB$FIELD_NAME) FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = "
           "i.RDB$INDEX_NAME LEFT JOIN RDB$RELATION_CONSTRAINTS c ON c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
           "WHERE i.RDB$RELATION_NAME = '" +
               table + "' ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION;",
           5)) {
    if (entry == nullptr || std::string(entry->Name.Str()) != values[0]) {
      tRef<tOdbcIndex> made(new tOdbcIndex);
      made->Name = values[0].c_str();
      made->Unique = values[1] == "1";
      if (values[3] == "PRIMARY KEY") made->Flags |= tOdbcIndex::kPrimaryKeyIndex;
      if (values[3] == "UNIQUE") made->Flags |= tOdbcIndex::kUniqueConstraint;
      lists.indexes->Add(made.Get());
      entry = made.Get();
      if (values[3] == "PRIMARY KEY") {
        lists.key.Reset(new tOdbcPK);
        lists.key->Name = values[0].c_str();
      }
    }
    std::string text = entry->KeyText.Str();
    if (!text.empty()) text += " , ";
    text += values[4] + (values[2] == "1" ? " [DESC]" : "");
    entry->KeyText = text.c_str();
    entry->Columns.Add(values[4].c_str());
    if (lists.key && lists.key->Name == entry->Name) lists.key->Columns.Add(values[4].c_str());
  }
  tOdbcRelation* foreign = nullptr;
  for (const std::vector<std::string>& values : query_records(
           server, database,
           "SELECT TRIM(c.RDB$CONSTRAINT_NAME) || '|' || TRIM(p.RDB$RELATION_NAME) || '|' || "
           "TRIM(r.RDB$DELETE_RULE) || '|' || TRIM(r.RDB$UPDATE_RULE) || '|' || TRIM(s.RDB$FIELD_NAME) || "
           "'|' || "
           "TRIM(ps.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c JOIN RDB$REF_CONSTRAINTS r ON "
           "r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME JOIN RDB$RELATION_CONSTRAINTS p ON "
           "p.RDB$CONSTRAINT_NAME "
           "= r.RDB$CONST_NAME_UQ JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME JOIN "
           "RDB$INDEX_SEGMENTS ps ON ps.RDB$INDEX_NAME = p.RDB$INDEX_NAME AND ps.RDB$FIELD_POSITION = "
           "s.RDB$FIELD_POSITION WHERE c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND c.RDB$RELATION_NAME = '" +
               table + "' ORDER BY c.RDB$CONSTRAINT_NAME, s.RDB$FIELD_POSITION;",
           6)) {
    if (foreign == nullptr || std::string(foreign->Name.Str()) != values[0]) {
      tRef<tOdbcRelation> made(new tOdbcRelation);
      made->Name = values[0].c_str();
      made->ParentTable = values[1].c_str();
      made->ChildTable = table.c_str();
      made->DeleteRule = firebird_rule_letter(values[2]);
      made->UpdateRule = firebird_rule_letter(values[3]);
      lists.keys->Add(made.Get());
      foreign = made.Get();
    }
    foreign->ChildColumns.Add(values[4].c_str());
    foreign->ParentColumns.Add(values[5].c_str());
  }
  // A check's condition without the CHECK and the parentheses the server keeps around it.
  for (const std::string& row : query_lines(
           server, database,
           "SELECT TRIM(c.RDB$CONSTRAINT_NAME) || '|' || CAST(t.RDB$TRIGGER_SOURCE AS VARCHAR(200)) FROM "
           "RDB$RELATION_CONSTRAINTS c JOIN RDB$CHECK_CONSTRAINTS k ON k.RDB$CONSTRAINT_NAME = "
           "c.RDB$CONSTRAINT_NAME JOIN RDB$TRIGGERS t ON t.RDB$TRIGGER_NAME = k.RDB$TRIGGER_NAME WHERE "
           "c.RDB$CONSTRAINT_TYPE = 'CHECK' AND c.RDB$RELATION_NAME = '" +
               table + "' AND t.RDB$TRIGGER_TYPE = 1 ORDER BY 1;")) {
    const std::size_t bar = row.find('|');
    std::string condition = row.substr(bar + 1);
    if (condition.rfind("CHECK (", 0) == 0 && condition.back() == ')')
      condition = condition.substr(7, condition.size() - 8);
    tRef<tOdbcConstraint> check(new tOdbcConstraint);
    check->Name = row.substr(0, bar).c_str();
    check->Text = condition.c_str();
    lists.checks->Add(check.Get());
  }
  return lists;
}

// The rows of the system's catalog reader of the kind (its GET statement, run with the arguments
// through isql-fb over a derived table of its columns), each as the values of the columns asked
// for; a text column's line breaks come through whole, with CR LF as the ODBC readers make them.
inline std::vector<std::vector<std::string>> read_firebird_reader_rows(
    firebird_test::tFirebirdServer& server, const std::string& database, tDataModel* model,
    const std::string& system, const char* kind, const std::vector<tString>& arguments, int width,
    const std::vector<int>& wanted, int textColumn) {
  tString statement;
  EXPECT_TRUE(
      tOdbcObj::Format(model->GetDdlTemplate(system.c_str(), kind, "GET", "", ""), arguments, statement))
      << kind;
  std::string names;
  for (int column = 1; column <= width; ++column)
    names += (column > 1 ? ", a" : "a") + std::to_string(column);
  // The values joined by a mark no name or text here holds, the text last and closed by it, so
  // that the blanks it ends with stay.
  const std::string mark = "<~>";
  std::string values;
  for (const int column : wanted)
    values += "COALESCE(a" + std::to_string(column) + ", '') || '" + mark + "' || ";
  values += "REPLACE(REPLACE(CAST(a" + std::to_string(textColumn) +
            " AS VARCHAR(8000)), ASCII_CHAR(13), ''), ASCII_CHAR(10), '<LF>') || '" + mark + "'";
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : query_lines(
           server, database, "SELECT " + values + " FROM (" + statement.Str() + ") AS r (" + names + ");")) {
    std::vector<std::string> row;
    std::size_t start = 0;
    for (std::size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, start)) {
      row.push_back(line.substr(start, at - start));
      start = at + mark.size();
    }
    if (row.size() != wanted.size() + 1 || start != line.size()) {
      ADD_FAILURE() << line;
      continue;
    }
    std::string& text = row.back();
    for (std::size_t at = text.find("<LF>"); at != std::string::npos; at = text.find("<LF>", at))
      text.replace(at, 4, "\n");
    text = tString(tOdbcObj::ToCrLf(text.c_str())).Str();
    rows.push_back(std::move(row));
  }
  return rows;
}

// The triggers of the table as the system's catalog reader gives them.
inline tRef<tOdbcTriggerList> read_firebird_triggers(firebird_test::tFirebirdServer& server,
                                                     const std::string& database, tDataModel* model,
                                                     const std::string& system, const char* table) {
  tRef<tOdbcTriggerList> triggers(new tOdbcTriggerList);
  for (const std::vector<std::string>& values : read_firebird_reader_rows(
           server, database, model, system, "TRIGGER", {"SYSDBA", table, "%"}, 7, {3, 4}, 7)) {
    tRef<tOdbcTrigger> trigger(new tOdbcTrigger);
    trigger->Name = values[0].c_str();
    trigger->Event = values[1].c_str();
    trigger->Text = values[2].c_str();
    triggers->Add(trigger.Get());
  }
  return triggers;
}

// The views or procedures (kind VIEW or PROCEDURE) as the system's catalog reader gives them.
inline tRef<tOdbcCodeObjectList> read_firebird_code_objects(firebird_test::tFirebirdServer& server,
                                                            const std::string& database, tDataModel* model,
                                                            const std::string& system, const char* kind) {
  tRef<tOdbcCodeObjectList> objects(new tOdbcCodeObjectList);
  for (const std::vector<std::string>& values :
       read_firebird_reader_rows(server, database, model, system, kind, {"SYSDBA", "%"}, 5, {2}, 5)) {
    tRef<tOdbcCodeObject> object(new tOdbcCodeObject);
    object->Name = values[0].c_str();
    object->Text = values[1].c_str();
    objects->Add(object.Get());
  }
  return objects;
}

// The table node (entity of the model, node of a new tree) holding what the comparisons find
// between the model and the lists: its fields, primary key, indexes, alternate keys, checks and
// foreign keys; the node differs when it holds any.
inline tSyncEntity* compare_firebird_table(tDataModel* model, int32_t entity,
                                           const tFirebirdCatalogLists& lists, tSyncEntity* node) {
  tFieldCompareFlags flags;
  flags.domains = true;  // the system's S_DOMAIN
  compare_entity_fields(model, entity, lists.columns.Get(), flags, node, "", nullptr, nullptr, nullptr);
  compare_primary_key(model, entity, false, false, lists.key.Get(), node, lists.indexes.Get());
  compare_entity_indexes(model, entity, false, false, node, lists.indexes.Get());
  model->CompareAlternateKeys(entity, false, false, node, lists.indexes.Get(), true);
  compare_entity_constraints(model, entity, lists.checks.Get(), node);
  compare_entity_foreign_keys(model, entity, lists.keys.Get(), node, true, true);
  if (node->ChildCount() > 0) node->status = DiffersInDb;
  return node;
}

// What a comparison of each table (its name as the catalog keeps it -> its entity) with database
// finds, one line per property: table|kind|name|status|property|model value|database value.
// moreTypes as read_firebird_catalog_lists takes it. With keysOnly, the fields are left out (the
// column reader here names only the types the alter tests use): the keys, indexes and checks.
inline std::vector<std::string> firebird_differences(tDataModel* model,
                                                     firebird_test::tFirebirdServer& server,
                                                     const std::string& database,
                                                     const std::map<std::string, int32_t>& tables,
                                                     const std::string& moreTypes, bool keysOnly) {
  tSyncSession session(model, std::make_unique<tModelSyncTemplates>(model));
  session.params.model = model;
  session.NewTree();
  std::vector<std::string> lines;
  for (const auto& [table, entity] : tables) {
    const tFirebirdCatalogLists lists = read_firebird_catalog_lists(server, database, table, moreTypes);
    tSyncEntity* node = compare_firebird_table(
        model, entity, lists, session.Tree()->AddEntityNode(table.c_str(), SameInDb, entity, "", "", "", ""));
    for (int32_t position = 1; position <= node->ChildCount(); ++position) {
      tSyncObject* child = node->Child(position);
      if (keysOnly && child->kind == tResStr(IDS_SYNC_KIND_FIELD)) continue;
      const std::string head =
          table + "|" + child->kind.Str() + "|" + child->name.Str() + "|" + std::to_string(child->status);
      if (child->properties.empty()) lines.push_back(head);
      for (std::size_t at = 0; at < child->properties.size(); ++at)
        lines.push_back(head + "|" + child->properties[at].Str() + "|" + child->modelValues[at].Str() + "|" +
                        child->databaseValues[at].Str());
    }
  }
  return lines;
}

}  // namespace sync_test
