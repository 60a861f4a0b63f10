// The DDL script generator on MariaDB: a MYSQL 5 model created, dropped and rebuilt through the
// generator's Submit on a throwaway server, the section decision on the shipped existence
// tests, and the naming pass that follows a submitted script.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "codegen/engine/statement_slots.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "model/data_dict.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"

namespace ddl_mariadb_test {

namespace {

using template_test::tFieldRow;

class DdlMariaDbTest : public ddl_test::tGeneratorTest {
 protected:
  void SetUp() override {
    odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it first sees
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    odbcHost.model = model.Get();
    previousOdbcHost = set_odbc_host(&odbcHost);
    model->PutSetting("CONNECT", "maria");
    model->PutSetting("SET_NAMES", "N");
    ddlHost.connect = [] { return odbc_object()->IsConnected("maria"); };
  }
  void TearDown() override {
    generator.reset();
    free_statement_slots();
    release_odbc_object();
    set_odbc_host(previousOdbcHost);
    tGeneratorTest::TearDown();
  }

  // Connects "maria" to a new database of that name; false (with a skip) without the server.
  bool Connect(const std::string& database) {
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    if (!maria.missing.empty()) return false;
    EXPECT_TRUE(maria.error.empty()) << maria.error;
    if (!maria.error.empty()) return false;
    EXPECT_TRUE(odbc_object()->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                                       ("DSN=" + maria.dsn).c_str(), "", model.Get()))
        << odbc_object()->LastError.Str();
    return Sql("DROP DATABASE IF EXISTS `" + database + "`;CREATE DATABASE `" + database + "`;USE `" +
               database + "`");
  }
  bool Sql(std::string statements) {
    for (std::size_t at = statements.find(';'); at != std::string::npos; at = statements.find(';', at + 3))
      statements.replace(at, 1, "\n;\n");
    return odbc_test::run_script("maria", statements);
  }
  std::vector<std::string> Rows(const std::string& query) {
    return odbc_test::query_rows("maria", query, "\t");
  }
  // Generates the script of the set and submits it; the script's text.
  std::string Submit(const std::string& name) {
    scriptHost.answer = 2;
    const std::size_t shown = boxes.Shown().size();
    const std::string file = Run(name, false);
    EXPECT_EQ(boxes.Shown().size(), shown) << (boxes.Shown().empty() ? "" : boxes.Shown().back().text) << "\n"
                                           << ddlHost.echo;
    EXPECT_EQ(ddlHost.echo.find("Error Found"), std::string::npos) << ddlHost.echo;
    ddlHost.echo.clear();
    return read_file(file);
  }

  odbc_test::tRecordingHost odbcHost;
  tOdbcHost* previousOdbcHost = nullptr;
};

#define CONNECT_OR_SKIP(database)                                                                     \
  do {                                                                                                \
    if (!Connect(database)) {                                                                         \
      if (HasFailure()) return;                                                                       \
      GTEST_SKIP() << "MariaDB tests skipped: " << odbc_servers::tOdbcServers::Get().Maria().missing; \
    }                                                                                                 \
  } while (false)

// A composite key, unique and descending indexes, foreign keys with each declared rule and one
// kept by a trigger, a check, a typed trigger, a view of stored SQL and a procedure.
class DdlMariaDbModelTest : public DdlMariaDbTest {
 protected:
  void SetUp() override {
    DdlMariaDbTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(101, "CUSTOMER");
    AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(101, 2, {402, "NAME", "VARCHAR(*)", 30, 0, false, true, false, "", 92201});
    AddEntity(102, "ORDERS");
    AddField(102, 1, {411, "ORDER_NO", "INT", 11, 0, true, false, false, "", 92208});
    AddField(102, 2, {412, "LINE_NO", "SMALLINT", 6, 0, true, false, false, "", 92206});
    AddField(102, 3, {413, "CUSTOMER_ID", "INT", 11, 0, false, true, false, "", 92208});
    AddField(102, 4, {414, "ITEM", "VARCHAR(*)", 40, 0, false, false, false, "none", 92201});
    AddField(102, 5, {415, "PRICE", "DECIMAL(,)", 10, 2, false, true, false, "9.95", 92210});
    AddField(102, 6, {416, "DAY", "DATE", 10, 0, false, true, false, "", 92213});
    AddIndex(102, 501, 1, "PK_ORDERS", "U", true, {{411, false}, {412, false}});
    AddIndex(102, 502, 2, "UX_ITEM", "U", false, {{414, false}, {416, true}});
    AddIndex(102, 503, 3, "IX_DAY", "R", false, {{416, true}});
    AddEntity(103, "NOTES");
    AddField(103, 1, {421, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(103, 2, {422, "CUSTOMER_ID", "INT", 11, 0, false, true, false, "0", 92208});
    AddRelation(301, 101, 102, '1', {{413, 401}},
                RuleValues("FK_ORDERS_CUSTOMER", "NCRR"));  // set null, cascade
    // set default: a trigger
    AddRelation(302, 101, 103, '1', {{422, 401}}, RuleValues("FK_NOTES_CUSTOMER", "DRRR"));
    AddObject(tRef<tTableDescr>(model->NewEntityConstraintsDescr(102)).Get(),
              {{"NAME", "CK_PRICE"}, {"CODE", "`PRICE` >= 0"}});
    AddTrigger(0, 101,
               {{"NAME", "TR_CUSTOMER"},
                {"EVENT", "BI"},
                {"ACTION", "C"},
                {"CODE", "  SET NEW.`NAME` = UPPER(NEW.`NAME`);"}});
    // Each entity has the integrity triggers the program gave it when it was made.
    AddObject(model->GetLogViewsDescr(),
              {{"V_NAME", "V_CUSTOMERS"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT `ID`, `NAME` FROM `CUSTOMER`"}});
    AddObject(model->GetProceduresDescr(),
              {{"NAME", "P_COUNT"},
               {"TYPE", "PROCEDURE"},
               {"ACTION", "C"},
               {"CODE", "CREATE PROCEDURE `P_COUNT`()\nBEGIN\n  SELECT COUNT(*) FROM `CUSTOMER`;\nEND"}});
  }

  std::vector<std::string> Catalog(const std::string& database) {
    std::vector<std::string> rows;
    const std::string in = "'" + database + "'";
    for (const std::string& query : {
             "SELECT CONCAT('TABLE ', TABLE_NAME, ' ', TABLE_TYPE) FROM information_schema.TABLES WHERE "
             "TABLE_SCHEMA = " +
                 in + " ORDER BY TABLE_NAME",
             "SELECT CONCAT('COLUMN ', TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE, ' ', IS_NULLABLE, ' "
             "', "
             "IFNULL(COLUMN_DEFAULT, '-')) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
                 in + " AND TABLE_NAME <> 'V_CUSTOMERS' ORDER BY TABLE_NAME, ORDINAL_POSITION",
             "SELECT CONCAT('INDEX ', TABLE_NAME, '.', INDEX_NAME, ' ', NON_UNIQUE, ' ', COLUMN_NAME, ' ', "
             "COLLATION) "
             "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = " +
                 in + " ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX",
             "SELECT CONCAT('FK ', CONSTRAINT_NAME, ' ', TABLE_NAME, '>', REFERENCED_TABLE_NAME, ' ', "
             "DELETE_RULE, ' ', "
             "UPDATE_RULE) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = " +
                 in + " ORDER BY CONSTRAINT_NAME",
             "SELECT CONCAT('CHECK ', TABLE_NAME, '.', CONSTRAINT_NAME) FROM "
             "information_schema.TABLE_CONSTRAINTS "
             "WHERE CONSTRAINT_TYPE = 'CHECK' AND CONSTRAINT_SCHEMA = " +
                 in,
             "SELECT CONCAT('TRIGGER ', TRIGGER_NAME, ' ', ACTION_TIMING, ' ', EVENT_MANIPULATION) FROM "
             "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = " +
                 in + " ORDER BY TRIGGER_NAME",
             "SELECT CONCAT('ROUTINE ', ROUTINE_NAME) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA "
             "= " +
                 in,
         })
      for (const std::string& row : Rows(query)) rows.push_back(row);
    return rows;
  }
};

const std::vector<std::string> kModelCatalog = {
    "TABLE CUSTOMER BASE TABLE",
    "TABLE NOTES BASE TABLE",
    "TABLE ORDERS BASE TABLE",
    "TABLE V_CUSTOMERS VIEW",
    "COLUMN CUSTOMER.ID int(11) NO -",
    "COLUMN CUSTOMER.NAME varchar(30) YES NULL",
    "COLUMN NOTES.ID int(11) NO -",
    "COLUMN NOTES.CUSTOMER_ID int(11) YES 0",
    "COLUMN ORDERS.ORDER_NO int(11) NO -",
    "COLUMN ORDERS.LINE_NO smallint(6) NO -",
    "COLUMN ORDERS.CUSTOMER_ID int(11) YES NULL",
    "COLUMN ORDERS.ITEM varchar(40) NO 'none'",
    "COLUMN ORDERS.PRICE decimal(10,2) YES 9.95",
    "COLUMN ORDERS.DAY date YES NULL",
    "INDEX CUSTOMER.PRIMARY 0 ID A",
    "INDEX NOTES.FK_NOTES_CUSTOMER 1 CUSTOMER_ID A",
    "INDEX NOTES.PRIMARY 0 ID A",
    "INDEX ORDERS.FK_ORDERS_CUSTOMER 1 CUSTOMER_ID A",
    "INDEX ORDERS.IX_DAY 1 DAY D",
    "INDEX ORDERS.PRIMARY 0 ORDER_NO A",
    "INDEX ORDERS.PRIMARY 0 LINE_NO A",
    "INDEX ORDERS.UX_ITEM 0 ITEM A",
    "INDEX ORDERS.UX_ITEM 0 DAY D",
    // The key is declared with the rules the server can declare; set default is the trigger's,
    // which acts before the parent row goes.
    "FK FK_NOTES_CUSTOMER NOTES>CUSTOMER RESTRICT RESTRICT",
    "FK FK_ORDERS_CUSTOMER ORDERS>CUSTOMER SET NULL CASCADE",
    "CHECK ORDERS.CK_PRICE",
    "TRIGGER TR_CUSTOMER BEFORE INSERT",
    "TRIGGER T_AD_CUSTOMER BEFORE DELETE",
    "ROUTINE P_COUNT",
};

TEST_F(DdlMariaDbModelTest, SubmitCreatesDropsAndRebuildsTheModel) {
  CONNECT_OR_SKIP("ddl_model");
  const std::string create = Submit("create.sql");
  EXPECT_EQ(Catalog("ddl_model"), kModelCatalog) << create;
  EXPECT_EQ(ddlHost.events.back(), "CloseScriptWindow");

  WantAll(kCrDBDrop);
  for (int round = 0; round < 2; ++round) {
    const std::string drop = Submit("drop.sql");
    EXPECT_TRUE(Catalog("ddl_model").empty()) << drop;
  }
  WantAll(kCrDBCreate);
  Submit("create.sql");
  ASSERT_TRUE(Sql("INSERT INTO CUSTOMER VALUES (1, 'ann');INSERT INTO NOTES VALUES (5, 1)"));
  WantAll(kCrDBDropCreate);
  const std::string rebuilt = Submit("drop_create.sql");
  EXPECT_EQ(Catalog("ddl_model"), kModelCatalog) << rebuilt;
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM CUSTOMER"), (std::vector<std::string>{"0"}));

  // Only the parent re-created: the child's foreign key, dropped with it, is declared again.
  ASSERT_TRUE(Sql("INSERT INTO ORDERS (ORDER_NO, LINE_NO) VALUES (1, 1)"));
  WantAll(kCrDBNothing);
  Want(kCrDBEntities, kCrDBDropCreate, {101});
  Want(kCrDBTriggers, kCrDBCreate);  // the table's triggers went with it
  const std::string parent = Submit("parent.sql");
  EXPECT_EQ(Catalog("ddl_model"), kModelCatalog) << parent;
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM ORDERS"), (std::vector<std::string>{"1"}));
}

// A field of every MYSQL 5 base type, made as the program makes fields, submitted through the
// generator: the server takes the table and each column has its base type, with the length and
// decimals the field gives where the type takes them.
TEST_F(DdlMariaDbTest, EveryBaseTypeMakesItsColumn) {
  const std::vector<template_test::tBaseTypeRow> types = BaseTypes();
  ASSERT_GE(types.size(), 19u);
  AddEntity(101, "ALL_TYPES");
  int32_t number = 0;
  std::vector<std::string> expected;
  for (const template_test::tBaseTypeRow& type : types) {
    const std::string name = "T" + std::to_string(type.id);
    AddField(101, ++number,
             {type.id, name.c_str(), type.name.c_str(), 7, 2, false, true, false, "", type.id});
    // The server's spelling: lower case, the pattern filled, the words after it kept; a type of
    // listed values takes the field's list.
    std::string spelled;
    for (const char letter : type.name.substr(0, type.name.find('(')))
      spelled += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const bool listed = spelled == "enum" || spelled == "set";
    if (listed) {
      tRef<tFieldDescr> field(new_field_by_id(model.Get(), type.id));
      ASSERT_TRUE(field);
      ASSERT_TRUE(field->PutField("a|a|bb|bb|", field->Column("ENUMTYPE")));
      field->Flush();
      spelled += "('a','bb')";
    } else if (type.decimalsEditable) {
      spelled += "(7,2)";
    } else if (type.lengthEditable) {
      // A time's length is its fraction of a second, at most six digits.
      const bool clock = spelled == "time" || spelled == "datetime" || spelled == "timestamp";
      spelled += clock ? "(6)" : "(7)";
    }
    const std::size_t close = type.name.find(')');
    for (const char letter : close == std::string::npos ? std::string() : type.name.substr(close + 1))
      spelled += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    // The integer types are compared by their name alone (below); YEAR shows its width.
    const std::string base = spelled.substr(0, spelled.find_first_of("( "));
    if (base.size() >= 3 && base.compare(base.size() - 3, 3, "int") == 0) spelled = base;
    if (base == "year") spelled = "year(4)";
    expected.push_back(name + "\t" + spelled);
  }
  CONNECT_OR_SKIP("ddl_types");
  WantAll(kCrDBNothing);
  Want(kCrDBEntities, kCrDBCreate);
  const std::string script = Submit("types.sql");
  // Types with a length part are compared whole, the others by their name (the server adds a
  // display width to the integer types).
  EXPECT_EQ(
      Rows("SELECT COLUMN_NAME, IF(COLUMN_TYPE LIKE '%(%' AND DATA_TYPE NOT LIKE '%int', COLUMN_TYPE, "
           "DATA_TYPE) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'ddl_types' AND TABLE_NAME = "
           "'ALL_TYPES' ORDER BY ORDINAL_POSITION"),
      expected)
      << script;
}

// The section decision on the shipped existence tests: the database has PRESENT and V_PRESENT,
// not ABSENT and V_ABSENT; with the connection closed every answer is undetermined.
TEST_F(DdlMariaDbTest, TheDecisionFollowsTheExistenceAnswers) {
  AddEntity(101, "PRESENT");
  AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
  AddEntity(102, "ABSENT");
  AddField(102, 1, {402, "ID", "INT", 11, 0, true, false, false, "", 92208});
  AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_PRESENT"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}});
  AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_ABSENT"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 2"}});
  CONNECT_OR_SKIP("ddl_decision");
  ASSERT_TRUE(Sql("CREATE TABLE PRESENT (ID INT);CREATE VIEW V_PRESENT AS SELECT 1"));
  // Which of the four objects the script drops (D) and creates (C), in the order TABLE PRESENT,
  // TABLE ABSENT, VIEW V_PRESENT, VIEW V_ABSENT.
  auto written = [&](bool open) {
    if (!open) odbc_object()->Disconnect("maria", "");
    const std::string script = read_file(Run("decision.sql", true));
    std::string marks;
    for (const auto& [drop, make] : std::vector<std::pair<std::string, std::string>>{
             {"DROP TABLE IF EXISTS `PRESENT`", "CREATE TABLE `PRESENT`"},
             {"DROP TABLE IF EXISTS `ABSENT`", "CREATE TABLE `ABSENT`"},
             {"DROP VIEW IF EXISTS `V_PRESENT`", "CREATE VIEW `V_PRESENT`"},
             {"DROP VIEW IF EXISTS `V_ABSENT`", "CREATE VIEW `V_ABSENT`"}}) {
      marks += script.find(drop) != std::string::npos ? "D" : "-";
      marks += script.find(make) != std::string::npos ? "C" : "-";
      marks += " ";
    }
    return marks;
  };
  struct tCase {
    int32_t action;
    const char* open;    // with the check on a connected database
    const char* closed;  // every answer undetermined
  };
  const std::vector<tCase> cases = {
      // table with DROP_CREATE; view without
      {kCrDBCreate, "-- -C -- -C ", "-C -C -C -C "},
      {kCrDBDrop, "D- -- D- -- ", "D- D- D- D- "},
      {kCrDBDropCreate, "DC -C DC -C ", "DC DC DC DC "},
  };
  WantAll(kCrDBNothing);
  for (const tCase& test : cases) {
    Want(kCrDBEntities, test.action);
    Want(kCrDBViews, test.action);
    EXPECT_EQ(written(true), test.open) << test.action;
  }
  for (const tCase& test : cases) {
    Want(kCrDBEntities, test.action);
    Want(kCrDBViews, test.action);
    EXPECT_EQ(written(false), test.closed) << test.action;
  }
}

// The naming pass: a name the database knows becomes the physical name, a physical name it does
// not know is cleared, one it knows is kept; an unanswered question changes nothing.
TEST_F(DdlMariaDbTest, NamingSetsAndClearsPhysicalNames) {
  AddEntity(101, "ORDERS");
  const int32_t field = AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
  const int32_t stale = AddEntity(102, "STALE");
  PutRow(model_rows::kEnt, stale, "PH_NAME", "STALE_PH");
  const int32_t kept = AddEntity(103, "KEPT");
  PutRow(model_rows::kEnt, kept, "PH_NAME", "KEPT_PH");
  CONNECT_OR_SKIP("ddl_naming");
  ASSERT_TRUE(Sql("CREATE TABLE ORDERS (ID INT);CREATE TABLE KEPT_PH (ID INT)"));
  Generator(odbc_object()).SetDatabaseObjectsNames();
  EXPECT_EQ(RowText(model_rows::kEnt, 1, "PH_NAME"), "ORDERS");
  EXPECT_EQ(RowText(model_rows::kFld, field, "PH_NAME"), "ID");
  EXPECT_EQ(RowText(model_rows::kEnt, stale, "PH_NAME"), "");
  EXPECT_EQ(RowText(model_rows::kEnt, kept, "PH_NAME"), "KEPT_PH");
  EXPECT_EQ(agent->progressTitle, "Set DataBase Objects Names");

  // With the connection gone nothing is known: nothing changes.
  PutRow(model_rows::kEnt, stale, "PH_NAME", "STALE_PH");
  odbc_object()->Disconnect("maria", "");
  Generator().SetDatabaseObjectsNames();
  EXPECT_EQ(RowText(model_rows::kEnt, stale, "PH_NAME"), "STALE_PH");
  EXPECT_EQ(RowText(model_rows::kEnt, 1, "PH_NAME"), "ORDERS");
}

// SET_NAMES after a submitted script: N never names, A asks first, Y and empty name at once.
TEST_F(DdlMariaDbTest, SetNamesDecidesTheNamingAfterSubmit) {
  AddEntity(101, "ORDERS");
  AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
  CONNECT_OR_SKIP("ddl_set_names");
  struct tCase {
    const char* setting;
    std::vector<int32_t> answers;  // to "Set DataBase Objects Names in Model ?"
    bool asked;
    bool named;
  };
  const std::vector<tCase> cases = {
      {"N", {}, false, false}, {"A", {IDNO}, true, false}, {"A", {IDYES}, true, true},
      {"Y", {}, false, true},  {"", {}, false, true},
  };
  WantAll(kCrDBDropCreate);
  for (const tCase& test : cases) {
    PutRow(model_rows::kEnt, 1, "PH_NAME", "");
    model->PutSetting("SET_NAMES", test.setting);
    tScriptedMessageBoxes answers(test.answers);
    scriptHost.answer = 2;
    Run("names.sql");
    bool asked = false;
    for (const tMessageBoxRequest& box : answers.Shown())
      asked = asked || box.text == "Set DataBase Objects Names in Model ?";
    EXPECT_EQ(asked, test.asked) << test.setting;
    EXPECT_EQ(RowText(model_rows::kEnt, 1, "PH_NAME"), test.named ? "ORDERS" : "") << test.setting;
  }
}

// Names with quotes, backquotes, semicolons and blanks, and every reserved word of the system as
// a column, come out exactly; a table made before survives; a name the system cannot hold stops
// the script at that table.
TEST_F(DdlMariaDbTest, HostileNamesComeOutExactly) {
  const std::vector<std::string> names = {"q\"uote",    "it's",       "back`tick",
                                          "semi;colon", "with blank", "a$b[c]"};
  int32_t entity = 100;
  int32_t field = 400;
  for (const std::string& name : names) {
    AddEntity(++entity, name);
    AddField(entity, 1, {++field, name.c_str(), "INT", 11, 0, true, false, false, "", 92208});
  }
  std::vector<std::string> keywords;
  tTableDescr* words = tDataDict::GetSharedTable(kSharedKeywords);
  for (int32_t record = words->First(); record > 0; record = words->Skip(record, 1)) {
    tRef<tDescriptor> row(words->GetItem(record));
    if (field_text(row.Get(), "DBMS") == tStr("MYSQL 5"))
      keywords.emplace_back(field_text(row.Get(), "KEYWORD").Str());
  }
  ASSERT_GT(keywords.size(), 100u);
  AddEntity(++entity, "KEYWORDS");
  int32_t number = 0;
  for (const std::string& keyword : keywords)
    AddField(entity, ++number,
             {++field, keyword.c_str(), "SMALLINT", 6, 0, number == 1, true, false, "", 92206});
  CONNECT_OR_SKIP("ddl_hostile");
  ASSERT_TRUE(Sql("CREATE TABLE MARKER (A INT)"));
  Submit("hostile.sql");
  std::vector<std::string> expected = {"KEYWORDS", "MARKER"};
  expected.insert(expected.end(), names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> tables =
      Rows("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'ddl_hostile'");
  std::sort(tables.begin(), tables.end());
  EXPECT_EQ(tables, expected);
  EXPECT_EQ(Rows("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'ddl_hostile' AND "
                 "TABLE_NAME = 'KEYWORDS' ORDER BY ORDINAL_POSITION"),
            keywords);

  for (const std::string& bad : {std::string("line\nbreak"), std::string(65, 'n')}) {
    generator.reset();
    CreateModel("Bad" + std::to_string(bad.size()), "MYSQL 5");
    ASSERT_FALSE(HasFatalFailure());
    odbcHost.model = model.Get();
    AddEntity(101, "FIRST");
    AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddEntity(102, bad);
    AddField(102, 1, {402, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddEntity(103, "LAST");
    AddField(103, 1, {403, "ID", "INT", 11, 0, true, false, false, "", 92208});
    const std::size_t shown = boxes.Shown().size();
    scriptHost.asked.clear();
    const std::string script = read_file(Run("bad.sql"));
    ASSERT_EQ(boxes.Shown().size(), shown + 1);
    EXPECT_NE(boxes.Shown().back().text.find("TABLE _ CREATE"), std::string::npos)
        << boxes.Shown().back().text;
    EXPECT_EQ(script.find("LAST"), std::string::npos) << script;
    EXPECT_TRUE(scriptHost.asked.empty());  // no View/Submit: nothing is run
  }
}

}  // namespace

}  // namespace ddl_mariadb_test
