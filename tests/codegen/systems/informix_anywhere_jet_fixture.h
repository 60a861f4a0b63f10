#pragma once
// The reference model of INFORMIX, SQL ANYWHERE or JET and the three scripts kept as golden files
// beside the tests: the create and drop scripts of every object kind, and the alteration script
// the synchronisation writer makes once the model changed against a database that holds the
// model's tables as they were (the catalog lists filled from the model before the change, as the
// readers would give them). No server of these systems runs here: the statements are reviewed
// against the systems' documented syntax (the findings in the golden review).

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "sync/compare/check_compare.h"
#include "sync/compare/field_compare.h"
#include "sync/compare/fk_compare.h"
#include "sync/compare/key_compare.h"
#include "sync/script/script_writer.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/reference/reference_model.h"
#include "tests/codegen/systems/golden.h"

namespace others_test {

using namespace server_model;

// The folder current when the tests started (the build folder): the golden files' path is
// relative to it, and a run of the generator makes the program's data folder current.
inline const std::filesystem::path kStartFolder = std::filesystem::current_path();

// The comparison with golden/<relative>, made from the start folder.
inline ::testing::AssertionResult matches_golden(const std::string& relative, const std::string& text) {
  const std::filesystem::path current = std::filesystem::current_path();
  std::filesystem::current_path(kStartFolder);
  ::testing::AssertionResult result = golden::matches(relative, text);
  std::filesystem::current_path(current);
  return result;
}

// The options of the reference model of a system: INFORMIX quotes no names and holds 18
// characters.
inline tReferenceOptions reference_options(const std::string& dbms, const std::string& procedureCode) {
  tReferenceOptions options;
  options.objects = true;
  options.procedureCode = procedureCode;
  if (dbms == "INFORMIX") {
    options.plainNames = true;
    options.nameLength = 18;
  }
  return options;
}

// The statements of a script cut at its separator lines (a line holding only the separator, in
// any case), blank ones left out.
inline std::vector<std::string> statements(const std::string& script, const std::string& separator) {
  std::vector<std::string> result;
  std::string current;
  std::size_t start = 0;
  const std::string text = golden::with_lf(script);
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string trimmedLine = line;
    while (!trimmedLine.empty() && (trimmedLine.back() == ' ' || trimmedLine.back() == '\t'))
      trimmedLine.pop_back();
    std::string upper;
    for (const char c : trimmedLine) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == separator) {
      if (current.find_first_not_of(" \t\n") != std::string::npos) result.push_back(current);
      current.clear();
    } else {
      current += line + "\n";
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (current.find_first_not_of(" \t\n") != std::string::npos) result.push_back(current);
  return result;
}

// The statements of the scripts, each cut at its separator lines: every script holds some, and
// none creates a table without a column.
inline std::vector<std::string> checked_statements(std::initializer_list<const std::string*> scripts,
                                                   const std::string& separator) {
  std::vector<std::string> result;
  for (const std::string* script : scripts) {
    const std::vector<std::string> parts = statements(*script, separator);
    EXPECT_FALSE(parts.empty());
    for (const std::string& part : parts) {
      EXPECT_FALSE(std::regex_search(part, std::regex(R"(CREATE\s+TABLE\s+\S+\s*\(\s*\))"))) << part;
      result.push_back(part);
    }
  }
  return result;
}

// The existence tests of a system: each kind's statement takes the reader's values (user, name,
// table; for FK user, relationship, parent, child) in that many "%s" places, each inside single
// quotes, where the program doubles a value's quotes.
inline void expect_exist_rows(tDataModel* model, const std::string& dbms,
                              const std::vector<std::string>& kinds) {
  const std::map<std::string, int> places = {
      {"TABLE", 2},   {"VIEW", 2},  {"PROCEDURE", 2}, {"FUNCTION", 2}, {"DOMAIN", 2},     {"TABLE SPACE", 2},
      {"TRIGGER", 3}, {"FIELD", 3}, {"INDEX", 3},     {"AK", 3},       {"CONSTRAINT", 3}, {"FK", 4}};
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(dbms + " " + kind);
    const std::string code = model->GetDdlTemplate(dbms.c_str(), kind.c_str(), "EXIST", "", "").Str();
    ASSERT_FALSE(code.empty());
    int count = 0;
    for (std::size_t at = code.find("%s"); at != std::string::npos; at = code.find("%s", at + 2)) {
      ++count;
      EXPECT_TRUE(at > 0 && code[at - 1] == '\'' && code.compare(at + 2, 1, "'") == 0) << code;
    }
    EXPECT_EQ(count, places.at(kind)) << code;
  }
}

class tSystemScriptTest : public tReferenceModelTest {
 protected:
  void TearDown() override {
    session.reset();
    tReferenceModelTest::TearDown();
  }

  void Build(const std::string& dbms, const std::string& procedureCode = "") {
    BuildReference("Reference", dbms, reference_options(dbms, procedureCode));
  }

  // The lines of the messages window since the run began.
  std::vector<std::string> Messages() {
    std::vector<std::string> lines;
    for (const std::string& call : host.calls)
      if (call.rfind("message:", 0) == 0) lines.push_back(call.substr(8));
    return lines;
  }

  // A script of every object kind; the run must end with the generator's question and no box.
  std::string WholeScript(const std::string& name, int32_t action) {
    scriptHost.asked.clear();
    std::string error;
    const std::string script = Script(name, action, error);
    EXPECT_EQ(error, "") << name;
    EXPECT_EQ(scriptHost.asked.size(), 1u) << name;
    return script;
  }

  // ---- The alteration: the database's lists of a table, taken from the model as it stands.
  struct tDatabaseTable {
    int32_t entity = 0;
    tRef<tOdbcColList> columns{new tOdbcColList};
    tRef<tOdbcIndexList> indexes{new tOdbcIndexList};
    tRef<tOdbcPK> key;
    tRef<tOdbcRelList> foreignKeys{new tOdbcRelList};
    tRef<tOdbcConstraintList> checks{new tOdbcConstraintList};
  };

  static void AddIndexEntry(tOdbcIndexList* list, const std::string& name,
                            const std::vector<std::string>& columns, bool unique, long flags) {
    tRef<tOdbcIndex> index(new tOdbcIndex);
    index->Name = name.c_str();
    index->Unique = unique;
    index->Flags |= flags;
    std::string text;
    for (const std::string& column : columns) {
      text += (text.empty() ? "" : " , ") + column;
      index->Columns.Add(column.c_str());
    }
    index->KeyText = text.c_str();
    list->Add(index.Get());
  }

  // The table of the entity as a database made by the model's create script holds it.
  tDatabaseTable Snapshot(const std::string& entityName) {
    tDatabaseTable table;
    table.entity = entities.at(entityName);
    const std::string name = EntityName(table.entity);
    for (const tModelTable& held : ModelTables()) {
      if (held.name != name) continue;
      for (const tModelColumn& column : held.columns) {
        tRef<tOdbcColumn> entry(new tOdbcColumn);
        entry->Name = column.name.c_str();
        entry->TypeName = column.sqlName.c_str();
        // A column of a domain of the model: the catalog reports the domain.
        const int32_t field = FieldId(table.entity, column.name);
        tRef<tFieldDescr> record(field > 0 ? FieldRecord(field) : tRef<tFieldDescr>());
        const int32_t domain =
            record ? static_cast<int32_t>(std::atol(field_text(record.Get(), "I_DOMAIN").Str())) : 0;
        if (domain > 0 && domain < 90000) {
          tRef<tDescriptor> row(model->GetDomainById(domain));
          if (row) entry->TypeName = trimmed(field_text(row.Get(), "D_NAME").Str()).c_str();
        }
        entry->Length = column.length;
        entry->Decimals = column.decimals;
        entry->AllowNull = column.nullable;
        entry->Default = column.defaultText.c_str();
        table.columns->Add(entry.Get());
      }
      table.key.Reset(new tOdbcPK);
      table.key->Name = held.primaryName.c_str();
      for (const std::string& column : held.primaryKey) table.key->Columns.Add(column.c_str());
      AddIndexEntry(table.indexes.Get(), held.primaryName, held.primaryKey, true,
                    tOdbcIndex::kPrimaryKeyIndex);
      for (const tModelKey& key : held.alternateKeys)
        AddIndexEntry(table.indexes.Get(), key.name, key.columns, true, tOdbcIndex::kUniqueConstraint);
      for (const tModelKey& index : held.indexes)
        AddIndexEntry(table.indexes.Get(), index.name, index.columns, index.unique, 0);
      for (const tModelForeignKey& key : held.foreignKeys) {
        tRef<tOdbcRelation> entry(new tOdbcRelation);
        entry->Name = key.name.c_str();
        entry->ParentTable = key.parent.c_str();
        entry->ChildTable = name.c_str();
        entry->DeleteRule = key.deleteRule;
        entry->UpdateRule = key.updateRule;
        for (const std::string& column : key.columns) entry->ChildColumns.Add(column.c_str());
        for (const std::string& column : key.parentColumns) entry->ParentColumns.Add(column.c_str());
        table.foreignKeys->Add(entry.Get());
      }
      for (const tModelKey& check : held.constraints) {
        tRef<tOdbcConstraint> entry(new tOdbcConstraint);
        entry->Name = check.name.c_str();
        entry->Text = check.columns.empty() ? "" : check.columns.front().c_str();
        table.checks->Add(entry.Get());
      }
    }
    return table;
  }

  // The alteration script of the tables against their database lists (every table altered);
  // empty with the template error in `error` when refused.
  std::string AlterScript(const std::string& name, std::vector<tDatabaseTable>& tables, std::string& error) {
    session = std::make_unique<tSyncSession>(model.Get(), std::make_unique<tModelSyncTemplates>(model.Get()));
    session->params.model = model.Get();
    session->NewTree();
    tRef<tDbmsDescr> system;
    if (tDbmsesDescr* systems = model->GetDbmsesDescr())
      system.Reset(systems->GetDbmsDescr(model->GetSetting("DBMS")));
    const bool domains = system && system->Flag("S_DOMAIN");
    for (tDatabaseTable& table : tables) {
      tSyncEntity* node = session->Tree()->AddEntityNode(EntityName(table.entity).c_str(), SameInDb,
                                                         table.entity, "", "", "", "");
      tFieldCompareFlags flags;
      flags.domains = domains;
      compare_entity_fields(model.Get(), table.entity, table.columns.Get(), flags, node, "", nullptr, nullptr,
                            nullptr);
      compare_primary_key(model.Get(), table.entity, false, false, table.key.Get(), node,
                          table.indexes.Get());
      compare_entity_indexes(model.Get(), table.entity, false, false, node, table.indexes.Get());
      model->CompareAlternateKeys(table.entity, false, false, node, table.indexes.Get(), true);
      compare_entity_constraints(model.Get(), table.entity, table.checks.Get(), node);
      compare_entity_foreign_keys(model.Get(), table.entity, table.foreignKeys.Get(), node, true, true);
      if (node->ChildCount() > 0) node->status = DiffersInDb;
    }
    session->ResetActions();
    for (int32_t position = 1; position <= session->Tree()->ChildCount(); ++position)
      EXPECT_TRUE(session->SetAction(position, Alter)) << position;
    const std::string file = temp / name;
    const std::size_t shown = boxes.Shown().size();
    tSyncScriptWriter writer(session.get(), &Engine());
    const bool written = writer.WriteScript(file.c_str());
    error = boxes.Shown().size() > shown ? boxes.Shown().back().text : "";
    if (!written && error.empty()) error = "the script was not written";
    return error.empty() ? read_file(file) : std::string();
  }

  // A field's values changed as its sheet changes them.
  void Change(int32_t field, const std::vector<std::pair<const char*, std::string>>& values) {
    for (const auto& [column, value] : values) Put(field, column, value);
  }

  // A column the database has and the model no longer has.
  static void AddDatabaseColumn(tDatabaseTable& table, const std::string& name, const std::string& type,
                                long length) {
    tRef<tOdbcColumn> entry(new tOdbcColumn);
    entry->Name = name.c_str();
    entry->TypeName = type.c_str();
    entry->Length = length;
    entry->AllowNull = true;
    table.columns->Add(entry.Get());
  }

  // The reference model's three scripts, each the same as its golden file in golden/<folder>: the
  // create and drop scripts, then the alteration script once the designer changed the model against
  // a database that holds the tables as the create script made them (one column there the model no
  // longer has, of type columnType). inPlace: the order's status default and its date's NULL are
  // changed as well, for a system that alters a column in place.
  struct tGoldenScripts {
    std::string create;
    std::string drop;
    std::string alter;
  };
  tGoldenScripts GoldenScripts(const std::string& folder, const std::string& columnType, bool inPlace) {
    tGoldenScripts scripts;
    scripts.create = WholeScript("create.sql", kCrDBCreate);
    scripts.drop = WholeScript("drop.sql", kCrDBDrop);
    EXPECT_TRUE(matches_golden(folder + "/create.sql", scripts.create));
    EXPECT_TRUE(matches_golden(folder + "/drop.sql", scripts.drop));

    std::vector<tDatabaseTable> tables = {Snapshot("Customer"), Snapshot("ORDER"), Snapshot("NOTE")};
    Change(FieldId(entities.at("Customer"), "EMAIL"), {{"LEN", "80"}});
    const int32_t order = entities.at("ORDER");
    if (inPlace) {
      Change(FieldId(order, "STATUS"), {{"E_DEFAULT", "'S'"}});
      Change(FieldId(order, "ORDERED"), {{"NULL", "F"}});
    }
    const int32_t remark = Field(order, "REMARK", Types().varchar, 30);
    Index(order, "IX_ORDER_REMARK", {remark}, false);
    AddDatabaseColumn(tables[1], "OLD_NOTE", columnType, 20);
    AddIndexEntry(tables[1].indexes.Get(), "IX_OLD_NOTE", {"OLD_NOTE"}, false, 0);
    static_cast<tOdbcRelation*>(tables[2].foreignKeys->At(1))->DeleteRule = 'C';
    std::string error;
    scripts.alter = AlterScript("alter.sql", tables, error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(matches_golden(folder + "/alter.sql", scripts.alter));
    return scripts;
  }

  // A column of a default test: its base type and default, the text the create script writes for
  // it, and whether it takes no nulls.
  struct tDefaultCase {
    const char* column;
    int32_t tBaseTypes::*type;
    const char* value;
    const char* expected;
    bool notNull = false;
  };

  // A model of the system with a table T keyed by a counter ID and a column of each case (length
  // 10); its create script must hold counterText and each case's expected text.
  void ExpectDefaultsWritten(const std::string& dbms, const std::vector<tDefaultCase>& cases,
                             const std::string& counterText) {
    NewModel("Defaults", dbms);
    const tBaseTypes& types = Types();
    const int32_t entity = Entity("T");
    Key(entity, Field(entity, "ID", types.integer));
    Put(FieldId(entity, "ID"), "COUNTER", "T");
    for (const tDefaultCase& test : cases) {
      const int32_t field = Field(entity, test.column, types.*test.type, 10);
      Put(field, "E_DEFAULT", test.value);
      if (test.notNull) Put(field, "NULL", "F");
    }
    std::string error;
    const std::string script = CreateScript("defaults.sql", error);
    ASSERT_EQ(error, "");
    EXPECT_NE(script.find(counterText), std::string::npos) << script;
    for (const tDefaultCase& test : cases)
      EXPECT_NE(script.find(test.expected), std::string::npos) << test.column << "\n" << script;
  }

  // A model of a parent and a child related under R_CHILD with the rules given (SetRules' order),
  // its foreign key not declared and its rules kept by triggers; the parent's entity.
  int32_t BuildUndeclaredForeignKey(const std::string& dbms, const std::string& rules) {
    NewModel("Undeclared", dbms);
    model->PutSetting("TRIG_CODE", "T");
    model->PutSetting("MIGRATION", "M");
    model->PutSetting("RELATION_Q", "F");
    model->askForeignIndex = false;
    const int32_t parent = Entity("PARENT");
    Key(parent, Field(parent, "ID", Types().integer));
    const int32_t child = Entity("CHILD");
    Key(child, Field(child, "ID", Types().integer));
    SetRelationDefault("DECLARE_FK", "N");
    SetRelationDefault("RI_TRIGGER", "Y");
    SetRules(rules);
    Relate(parent, child, '1', "R_CHILD");
    return parent;
  }

  // A child table made, and so dropped, before its parent and a later child of the same parent,
  // both with declared keys: the drop script leaves out the first child's key (its table's drop
  // took it), drops the later child's key before the parent table, and drops the first child
  // before its parent. open and close: what the system's scripts write around a name.
  void ExpectADroppedChildTakesItsForeignKey(const std::string& dbms, const std::string& open,
                                             const std::string& close) {
    NewModel("Order", dbms);
    model->PutSetting("FRGN_CODE", "T");
    model->PutSetting("MIGRATION", "M");
    model->PutSetting("RELATION_Q", "F");
    model->askForeignIndex = false;
    const int32_t child = Entity("CHILD");  // made, and so dropped, before its parent
    Key(child, Field(child, "ID", Types().integer));
    const int32_t parent = Entity("PARENT");
    Key(parent, Field(parent, "ID", Types().integer));
    const int32_t later = Entity("LATER");
    Key(later, Field(later, "ID", Types().integer));
    SetRules("RRRR");
    Relate(parent, child, '1', "R_CHILD");
    Relate(parent, later, '1', "R_LATER");
    std::string error;
    const std::string drop = Script("drop.sql", kCrDBDrop, error);
    ASSERT_EQ(error, "");
    const auto named = [&](const char* name) { return open + name + close; };
    EXPECT_EQ(drop.find("DROP CONSTRAINT " + named("R_CHILD")), std::string::npos) << drop;
    const std::size_t key = drop.find("DROP CONSTRAINT " + named("R_LATER"));
    EXPECT_NE(key, std::string::npos) << drop;
    EXPECT_LT(key, drop.find("DROP TABLE " + named("PARENT"))) << drop;
    EXPECT_LT(drop.find("DROP TABLE " + named("CHILD")), drop.find("DROP TABLE " + named("PARENT"))) << drop;
  }

  std::unique_ptr<tSyncSession> session;
};

}  // namespace others_test
