#pragma once
// Helpers of the tests of a system no parser at hand reads, whose scripts are reviewed against
// the statement forms of the server's reference instead: the review itself, the reference model
// built with the system's procedure, a model of one column, and the cases its templates share
// with the other such systems (altered columns, built views, compared defaults, drops, renamed
// tables).

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "model/ddl_template.h"
#include "model/script_services.h"
#include "tests/codegen/systems/golden.h"
#include "tests/codegen/systems/system_script_fixture.h"
#include "tests/support/script_statements.h"

namespace system_script {

// A name in the statement forms: a quoted identifier (quotes inside doubled).
inline const std::string kQuotedName = R"("(?:[^"]|"")+")";

inline std::vector<std::regex> made_forms(const std::vector<std::string>& texts) {
  std::vector<std::regex> made;
  for (const std::string& text : texts) made.emplace_back(text);
  return made;
}

// What a statement breaks of the forms every such server shares ("" when nothing): a form the
// reference does not have, unbalanced parentheses or quotes, a view definition with ORDER BY.
inline std::string shared_fault(const std::string& statement, const std::vector<std::regex>& forms) {
  bool known = false;
  for (const std::regex& form : forms) known = known || std::regex_match(statement, form);
  if (!known) return "no documented statement form";
  int depth = 0;
  char quote = 0;
  for (const char character : statement) {
    if (quote != 0) {
      if (character == quote) quote = 0;
      continue;
    }
    if (character == '\'' || character == '"') quote = character;
    if (character == '(') ++depth;
    if (character == ')' && --depth < 0) return "a ')' without its '('";
  }
  if (quote != 0 || depth != 0) return "unbalanced quotes or parentheses";
  if (statement.rfind("CREATE VIEW", 0) == 0 && statement.find(" ORDER BY ") != std::string::npos)
    return "a view definition with ORDER BY";
  return "";
}

// The sections of an altered column: properties with the column's catalog name, the script
// written, or the error's text when the change is refused.
struct tColumnAlterCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> sections;  // property, the column's catalog name
  const char* script;
  const char* error;
};

// A default of the model, the server's as its catalog gives it, the model's compared form, and
// whether the two compare equal.
struct tDefaultFormCase {
  const char* model;
  const char* server;
  const char* form;
  bool same;
};

// A catalog statement and the number of values its reader fills in.
struct tCatalogPlacesCase {
  const char* object;
  const char* type;
  std::size_t values;
};

// A default of a column V of a type, and the column's definition the script writes.
struct tDefinitionCase {
  const char* value;
  int32_t server_model::tBaseTypes::*type;
  const char* definition;
};

// A table and column that the server would refuse (with a default when not ""), and the text of
// the refusal.
struct tRefusedCase {
  const char* name;
  const char* table;
  const char* column;
  const char* defaultValue;
  const char* message;
};

class tReviewedScriptTest : public tSystemScriptTest {
 protected:
  using tFault = std::string (*)(const std::string&);
  tReviewedScriptTest(const char* dbms, const char* procedure, const char* label, tFault fault)
      : dbms_(dbms), procedure_(procedure), label_(label), fault_(fault) {}

  void Build() {
    server_model::tReferenceOptions reduced;
    reduced.objects = true;
    reduced.procedureCode = procedure_;
    BuildReference("Reference", dbms_, reduced);
  }
  // Every statement in a documented form; the count goes to the test's output for the review.
  void Reviewed(const std::string& script, const char* label) {
    const std::vector<std::string> statements = script_statements(script, ";", true);
    EXPECT_FALSE(statements.empty());
    for (const std::string& statement : statements) EXPECT_EQ(fault_(statement), "") << statement;
    std::cout << "[" << label_ << " " << label << "] " << statements.size()
              << " statements in the documented forms, kept in the golden script\n";
  }
  // A model of one table T (key ID) with a column V, for the cases of one column.
  int32_t OneColumn(const std::string& name, const std::string& table, const std::string& column,
                    int32_t type) {
    NewModel(name, dbms_);
    table_ = Entity(table);
    Key(table_, Field(table_, "ID", Types().integer));
    return Field(table_, column, type);
  }

  // The CREATE and DROP scripts of the reference model: the golden scripts of the system's
  // folder, every statement reviewed.
  void ExpectReviewedGoldenScripts(const std::string& folder) {
    Build();
    ASSERT_FALSE(HasFatalFailure());
    ExpectGoldenScripts(folder,
                        [&](const std::string& script, const char* label) { Reviewed(script, label); });
  }

  // The alter script of the reference model's changes: the golden script of the system's folder,
  // every statement reviewed.
  void ExpectGoldenAlterScript(const std::string& folder) {
    Build();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<server_model::tTableSnapshot> database = Snapshot();
    ChangeReference();
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    const std::string script = golden::with_lf(AlterScript(database, "alter.sql", error));
    ASSERT_EQ(error, "");
    EXPECT_TRUE(golden::matches(folder + "/alter.sql", script));
    Reviewed(script, "alter");
  }

  // Each catalog statement holds its "%s" places inside quotes, as many as the reader gives
  // values, and no ";".
  void ExpectCatalogPlaces(const std::vector<tCatalogPlacesCase>& cases) {
    NewModel("Catalog", dbms_);
    ASSERT_FALSE(HasFatalFailure());
    auto* templates = static_cast<tDdlsDescr*>(model->GetDdlsDescr());
    ASSERT_NE(templates, nullptr);
    for (const tCatalogPlacesCase& test : cases) {
      SCOPED_TRACE(std::string(test.object) + "/" + test.type);
      const std::string code = templates->GetCode(test.object, test.type, "", "").Str();
      std::size_t places = 0;
      for (std::size_t at = code.find('%'); at != std::string::npos; at = code.find('%', at + 2)) {
        if (code.compare(at, 2, "%%") == 0) continue;
        if (code.compare(at, 2, "%s") != 0) continue;
        ++places;
        EXPECT_TRUE(at > 0 && code[at - 1] == '\'' && code.compare(at + 2, 1, "'") == 0) << code;
      }
      EXPECT_EQ(places, test.values) << code;
      EXPECT_EQ(code.find(';'), std::string::npos) << code;
    }
  }

  // The names the data windows read a table's rows by: quoted, a quote doubled.
  void ExpectDataWindowNames() {
    NewModel("Select", dbms_);
    ASSERT_FALSE(HasFatalFailure());
    // The data windows run the section through the program's template engine (given back however
    // the test ends).
    struct tInstalled {
      tTemplateEngine* previous;
      ~tInstalled() { set_template_engine(previous); }
    } installed{set_template_engine(&Engine())};
    const std::vector<tWrittenCase> cases = {
        {"ORDER", "\"ORDER\""}, {"Order Lines", "\"Order Lines\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}};
    for (const tWrittenCase& test : cases) {
      SCOPED_TRACE(test.given);
      tString table;
      ASSERT_TRUE(model->GetTableSelectPredicate(test.given, dbms_, table));
      EXPECT_EQ(std::string(table.Str()), test.written);
      tString column;
      ASSERT_TRUE(model->GetFieldSelectPredicate(test.given, dbms_, column));
      EXPECT_EQ(std::string(column.Str()), test.written);
    }
  }

  // The messages window names each relationship's update rule the server does not declare, and
  // FK_PRODUCT_CATEGORY's set default as refused.
  void ExpectUpdateRuleMessages() {
    for (const char* relation : {"FK_ORDER_CUSTOMER", "FK_LINE_ORDER", "FK_ADDRESS_CUSTOMER",
                                 "FK_SHIPMENT_LINE", "FK_EMPLOYEE_GROUP"})
      EXPECT_TRUE(std::any_of(host.calls.begin(), host.calls.end(), [&](const std::string& call) {
        return call.rfind(std::string("message:") + relation + ": " + dbms_ + " declares no ON UPDATE ", 0) ==
               0;
      })) << relation;
    EXPECT_TRUE(Message(std::string("FK_PRODUCT_CATEGORY: ") + dbms_ +
                        " declares no ON UPDATE SET DEFAULT, and the declared key "
                        "refuses a change of a parent key that rows refer to: such a change is refused"));
  }

  // A relationship FK_C_P of P (key ID) to C whose key is not declared (delete and update
  // cascade, insert and change of the child restricted, the migrated field P_ID): the script
  // holds each text, no FOREIGN KEY, and every statement is reviewed.
  void ExpectUndeclaredRelationKeptByTriggers(const std::vector<const char*>& texts) {
    NewModel("Undeclared", dbms_);
    model->PutSetting("TRIG_CODE", "T");
    model->PutSetting("MIGRATION", "M");
    model->PutSetting("RELATION_Q", "F");
    model->askForeignIndex = false;
    const int32_t parent = Entity("P");
    Key(parent, Field(parent, "ID", Types().integer));
    const int32_t child = Entity("C");
    Key(child, Field(child, "NO", Types().integer));
    const int32_t relation = Relate(parent, child, '1', "FK_C_P");
    {
      tRef<tDescriptor> row(model->GetRelationById(relation));
      ASSERT_TRUE(row);
      for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{{"DECLARE_FK", "N"},
                                                                                         {"E_DEL_RULE", "C"},
                                                                                         {"E_UPD_RULE", "C"},
                                                                                         {"E_INS_RULE", "R"},
                                                                                         {"E_UPDC_RUL", "R"}})
        EXPECT_TRUE(put_field_text(row.Get(), field, value)) << field;
      row->Flush();
    }
    const std::vector<int32_t> migrated = MigratedFields(relation);
    ASSERT_EQ(migrated.size(), 1u);
    Put(migrated[0], "NAME", "P_ID");
    std::string error;
    const std::string create = golden::with_lf(Script("undeclared.sql", kCrDBCreate, error));
    ASSERT_EQ(error, "");
    for (const char* text : texts) EXPECT_NE(create.find(text), std::string::npos) << text << "\n" << create;
    EXPECT_EQ(create.find("FOREIGN KEY"), std::string::npos) << create;
    for (const std::string& statement : script_statements(create, ";", true))
      EXPECT_EQ(fault_(statement), "") << statement;
  }

  // Each default on a column V of its type (length 10, 2 decimals): the definition written.
  void ExpectDefinitions(const std::vector<tDefinitionCase>& cases) {
    int32_t round = 0;
    for (const tDefinitionCase& test : cases) {
      SCOPED_TRACE(test.value);
      const int32_t column = OneColumn("Default" + std::to_string(++round), "T", "V", Types().*test.type);
      ASSERT_FALSE(HasFatalFailure());
      Put(column, "LEN", "10");
      Put(column, "DEC", "2");
      Put(column, "E_DEFAULT", test.value);
      std::string error;
      const std::string script = Script("default.sql", kCrDBCreate, error);
      EXPECT_EQ(error, "");
      EXPECT_NE(script.find(test.definition), std::string::npos) << script;
    }
  }

  // Each case stops the script with its message before a statement; then the table of the
  // longest name the server takes, with a column holding a quote, passes, the quote doubled.
  void ExpectRefusedThenFitting(const std::vector<tRefusedCase>& cases, const std::string& longestTable) {
    int32_t round = 0;
    for (const tRefusedCase& test : cases) {
      SCOPED_TRACE(test.name);
      const int32_t column =
          OneColumn("Refused" + std::to_string(++round), test.table, test.column, Types().integer);
      ASSERT_FALSE(HasFatalFailure());
      if (*test.defaultValue != '\0') Put(column, "E_DEFAULT", test.defaultValue);
      std::string error;
      const std::string script = Script("refused.sql", kCrDBCreate, error);
      EXPECT_NE(error.find(test.message), std::string::npos) << error;
      EXPECT_TRUE(script.empty());
    }
    OneColumn("Fits", longestTable, "A\"B", Types().integer);
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    const std::string script = Script("fits.sql", kCrDBCreate, error);
    EXPECT_EQ(error, "");
    EXPECT_NE(script.find("CREATE TABLE \"" + longestTable + "\" (\n  \"ID\" INTEGER NOT NULL,\n" +
                          "  \"A\"\"B\" INTEGER,"),
              std::string::npos)
        << script;
  }

  // Each case's sections run as the script writer runs them on a VARCHAR(10) column V of T (the
  // current object the field, its name and its table's the catalog's).
  void ExpectColumnAlters(const std::vector<tColumnAlterCase>& cases) {
    int32_t round = 0;
    for (const tColumnAlterCase& test : cases) {
      SCOPED_TRACE(test.name);
      const int32_t column = OneColumn("Alter" + std::to_string(++round), "T", "V", Types().varchar);
      ASSERT_FALSE(HasFatalFailure());
      Put(column, "LEN", "10");
      auto* templates = static_cast<tDdlsDescr*>(model->GetDdlsDescr());
      ASSERT_NE(templates, nullptr);
      model->CurrentOutputFile = "##^##";
      model->OutputText = "";
      Answer(templates->GetCode("FIELD", "ALTER_BEGIN", "", "").Str());
      std::string error;
      for (const auto& [property, catalogName] : test.sections) {
        model->CurrentObject = column;
        model->CurrentObjectName = catalogName;
        model->CurrentObjectParentName = "T";
        const auto [ok, result] = Eval(templates->GetCode("FIELD", "MODIFY", property, "").Str());
        if (!ok) error = result;
      }
      if (*test.error == '\0') {
        EXPECT_EQ(error, "");
        EXPECT_EQ(golden::with_lf(model->OutputText.Str()), test.script);
      } else {
        EXPECT_NE(error.find(test.error), std::string::npos) << error;
      }
    }
  }

  // The statement of a built view grouped by a column of its select list, stored without its
  // ORDER BY and browsed with it; a GROUP BY item naming no column of the list is refused.
  void ExpectBuiltViews() {
    NewModel("Views", dbms_);
    ASSERT_FALSE(HasFatalFailure());
    auto* templates = static_cast<tDdlsDescr*>(model->GetDdlsDescr());
    ASSERT_NE(templates, nullptr);
    const std::string lists =
        "set ::_view_fields_list [list [list O STATUS {}] [list {} {COUNT(*)} N]]\n"
        "set ::_view_join_list {}\n"
        "set ::_view_from_list [list [list ORDER O]]\n"
        "set ::_view_group_list [list [list {} STATUS {} STATUS 1]]\n"
        "set ::_view_order_list [list [list {} N DESC N 2]]\n";
    const std::string grouped =
        "SELECT \"O\".\"STATUS\", COUNT(*) AS \"N\" FROM \"ORDER\" AS \"O\" GROUP BY \"O\".\"STATUS\"";
    struct tCase {
      const char* type;
      std::string statement;
    };
    const std::vector<tCase> cases = {{"BUILD", grouped}, {"VIEW", grouped + " ORDER BY 2 DESC"}};
    for (const tCase& test : cases) {
      SCOPED_TRACE(test.type);
      Answer(lists);
      Answer(templates->GetCode("VIEW", test.type, "", "").Str());
      EXPECT_EQ(Answer("set ::_view_statement"), test.statement);
    }
    Answer(lists + "set ::_view_group_list [list [list {} GONE {} GONE 7]]");
    const auto [ok, error] = Eval(templates->GetCode("VIEW", "BUILD", "", "").Str());
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("groups by its column GONE"), std::string::npos) << error;
  }

  // Each default through the COMPARE section of a field's E_DEFAULT: the model's form as the case
  // gives it, equal to the server's exactly when the case says so.
  void ExpectDefaultForms(const std::vector<tDefaultFormCase>& cases) {
    NewModel("Compare", dbms_);
    ASSERT_FALSE(HasFatalFailure());
    auto* templates = static_cast<tDdlsDescr*>(model->GetDdlsDescr());
    ASSERT_NE(templates, nullptr);
    const std::string code = templates->GetCode("FIELD", "COMPARE", "E_DEFAULT", "").Str();
    for (const tDefaultFormCase& test : cases) {
      SCOPED_TRACE(test.model);
      model->CurrentOutputFile = "##^##";
      model->OutputText = "";
      model->CurrentText = test.model;
      Answer(std::string("set ::_database_value {") + test.server + "}");
      Answer(code);
      const std::string modelForm = model->OutputText.Str();
      EXPECT_EQ(modelForm, test.form);
      EXPECT_EQ(modelForm == Answer("set ::_database_value"), test.same);
    }
  }

  // The drop script of the reference model with the tables and without them: the drops of the
  // trigger (triggerDrop) and of the view V_ORDERS only without the tables', never one of a
  // trigger the script never made; no box may show.
  void ExpectDropsLeaveOutWhatWentWithTheirTable(const std::string& triggerDrop) {
    Build();
    ASSERT_FALSE(HasFatalFailure());
    struct tCase {
      const char* name;
      bool tables;
      bool triggerDrop;
      bool viewDrop;
    };
    const std::vector<tCase> cases = {
        {"tables, views and triggers", true, false, false},
        {"views and triggers alone", false, true, true},
    };
    for (const tCase& test : cases) {
      SCOPED_TRACE(test.name);
      WantAll(kCrDBDrop);
      if (!test.tables) Want(kCrDBEntities, kCrDBNothing);
      const std::size_t shown = boxes.Shown().size();
      const std::string script = golden::with_lf(read_file(Run("drops.sql")));
      EXPECT_EQ(boxes.Shown().size(), shown);
      EXPECT_EQ(script.find(triggerDrop) != std::string::npos, test.triggerDrop) << script;
      EXPECT_EQ(script.find("DROP VIEW \"V_ORDERS\"\n;\n") != std::string::npos, test.viewDrop) << script;
      EXPECT_EQ(script.find("DROP TRIGGER \"T_I_Customer\""), std::string::npos) << script;
      EXPECT_EQ(script.find("DROP TRIGGER \"T_BI_Customer\""), std::string::npos) << script;
    }
  }

  // The table T renamed from each catalog name: the script written for it.
  void ExpectTableRenames(const std::vector<tWrittenCase>& cases) {
    int32_t round = 0;
    for (const tWrittenCase& test : cases) {
      SCOPED_TRACE(test.given);
      OneColumn("Rename" + std::to_string(++round), "T", "V", Types().integer);
      ASSERT_FALSE(HasFatalFailure());
      auto* templates = static_cast<tDdlsDescr*>(model->GetDdlsDescr());
      ASSERT_NE(templates, nullptr);
      model->CurrentOutputFile = "##^##";
      model->OutputText = "";
      model->CurrentObject = table_;
      model->CurrentObjectName = test.given;
      Answer(templates->GetCode("TABLE", "MODIFY", "NAME", "").Str());
      EXPECT_EQ(golden::with_lf(model->OutputText.Str()), test.written);
    }
  }

  int32_t table_ = 0;

 private:
  const char* dbms_;
  const char* procedure_;
  const char* label_;
  tFault fault_;
};

}  // namespace system_script
