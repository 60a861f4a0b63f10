// The alteration loop on a throwaway MariaDB changes no stored value the user was not asked about.
// A field renamed in the model keeps its database name (PH_NAME) until the names are taken, and
// the script renames the column in place: every key, index and foreign key the field belongs to
// still holds, the rows are all there, and the next pass of the same run finds nothing. A type
// changed, a length or scale lowered and NOT NULL added are listed with what they do before
// anything is sent; refused, the database keeps every value.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "sync/sync_session.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/support/script_statements.h"
#include "tests/sync/review_host.h"
#include "tests/sync/server_sync_fixture.h"

namespace sync_data_kept_test {

namespace {

class SyncDataKeptTest : public sync_test::tServerAlterLoopTest<server_model::tServerModelTest> {
 protected:
  void SetUp() override {
    tServerAlterLoopTest::SetUp();
    if (HasFatalFailure()) return;
    PrepareRun();
  }
  void Synchronize() {
    host.selection.entityIds = entities;
    host.selection.checkMissingObjects = false;
    host.selection.missingForeignKeys = true;
    model->SynchronizeWithDatabase(odbc_object(), "maria", nullptr, &host);
  }
  // The field renamed the way the browser renames it: its database name stays until the names
  // are taken from the database.
  void Rename(int32_t field, const std::string& from, const std::string& to) {
    Put(field, "PH_NAME", from);
    Put(field, "NAME", to);
  }
  // The same for an entity's table.
  void RenameTable(int32_t entity, const std::string& from, const std::string& to) {
    tRef<tDescriptor> table(model->GetEntityById(entity));
    ASSERT_TRUE(table);
    ASSERT_TRUE(put_field_text(table.Get(), "PH_NAME", from.c_str()));
    ASSERT_TRUE(put_field_text(table.Get(), "NAME", to.c_str()));
    table->Flush();
  }
  // Index or key name with its columns, as the server holds them.
  std::vector<std::string> Keys(const std::string& table) {
    return MariaRows(
        "SELECT CONCAT(INDEX_NAME, ' ', GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)) FROM "
        "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '" +
        table + "' GROUP BY INDEX_NAME ORDER BY INDEX_NAME");
  }
  std::vector<std::string> ForeignKeys() {
    return MariaRows(
        "SELECT CONCAT(CONSTRAINT_NAME, ' ', TABLE_NAME, '.', COLUMN_NAME, ' ', REFERENCED_TABLE_NAME, '.', "
        "REFERENCED_COLUMN_NAME) FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = DATABASE() "
        "AND REFERENCED_TABLE_NAME IS NOT NULL ORDER BY 1");
  }
  void ExpectConverged() {
    ASSERT_GE(host.reviews.size(), 1u);
    EXPECT_EQ(host.reviews.size(), 1u) << "the pass after the submission still differs:\n"
                                       << host.reviews.back() << "\nscript:\n"
                                       << host.dialog.script;
    EXPECT_EQ(host.noDiscrepancies, 1) << host.dialog.script;
    EXPECT_TRUE(lines.received.empty()) << lines.received.front() << "\n" << host.dialog.script;
    for (const std::string& call : host.dialog.calls)
      EXPECT_EQ(call.rfind("warn ", 0), std::string::npos) << call;
  }
};

// Every kind of member a field can belong to, renamed: the column is renamed first and every key
// over it still holds.
TEST_F(SyncDataKeptTest, ARenamedFieldKeepsItsRowsAndEveryKeyOverIt) {
  model->PutSetting("FRGN_CODE", "T");
  const server_model::tBaseTypes& types = Types();
  const int32_t publisher = Entity("PUBLISHER");
  const int32_t publisherId = Field(publisher, "PUBLISHER_ID", types.integer);
  Key(publisher, publisherId);
  const int32_t country = Field(publisher, "COUNTRY", types.varchar, 20);
  const int32_t email = Field(publisher, "EMAIL", types.varchar, 40);
  Index(publisher, "IX_PUBLISHER_COUNTRY", {country}, false);
  AlternateKey(publisher, "AK_PUBLISHER_EMAIL", {email});
  const int32_t book = Entity("BOOK");
  Key(book, Field(book, "BOOK_ID", types.integer));
  SetRules("RRRR");
  const int32_t relation = Relate(publisher, book, '1', "FK_BOOK_PUBLISHER");
  const std::vector<int32_t> migrated = MigratedFields(relation);
  ASSERT_EQ(migrated.size(), 1u);
  Index(book, "IX_BOOK_PUBLISHER", migrated, false);
  entities = {publisher, book};
  std::string skip;
  if (!CreateTablesOnServer("sync_rename_field", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(
      MariaRun("INSERT INTO PUBLISHER VALUES (1, 'FR', 'a@x'), (2, NULL, 'b@x')\n;\n"
               "INSERT INTO BOOK VALUES (10, 1), (11, 2), (12, 2)"))
      << odbc_object()->LastError.Str();

  Rename(country, "COUNTRY", "COUNTRY_CODE");      // an index member
  Rename(email, "EMAIL", "MAIL");                  // an alternate key member
  Rename(publisherId, "PUBLISHER_ID", "PUB_ID");   // the primary key, referenced by a foreign key
  Rename(migrated[0], "PUBLISHER_ID", "PUB_REF");  // a foreign key and index member

  Synchronize();
  ASSERT_GE(host.reviews.size(), 1u);
  const std::vector<std::string> statements = script_statements(host.dialog.script);
  for (const char* wanted : {"ALTER TABLE `PUBLISHER` CHANGE COLUMN `COUNTRY` `COUNTRY_CODE` VARCHAR(20)",
                             "ALTER TABLE `PUBLISHER` CHANGE COLUMN `EMAIL` `MAIL` VARCHAR(40)",
                             "ALTER TABLE `PUBLISHER` CHANGE COLUMN `PUBLISHER_ID` `PUB_ID` INT NOT NULL",
                             "ALTER TABLE `BOOK` CHANGE COLUMN `PUBLISHER_ID` `PUB_REF` INT NOT NULL"})
    EXPECT_NE(std::find(statements.begin(), statements.end(), wanted), statements.end())
        << wanted << "\nreview:\n"
        << host.reviews[0] << "\nscript:\n"
        << host.dialog.script;
  ExpectConverged();
  EXPECT_EQ(MariaRows("SELECT PUB_ID, IFNULL(COUNTRY_CODE, '-'), MAIL FROM PUBLISHER ORDER BY PUB_ID"),
            (std::vector<std::string>{"1|FR|a@x", "2|-|b@x"}));
  EXPECT_EQ(MariaRows("SELECT BOOK_ID, PUB_REF FROM BOOK ORDER BY BOOK_ID"),
            (std::vector<std::string>{"10|1", "11|2", "12|2"}));
  EXPECT_EQ(Keys("PUBLISHER"),
            (std::vector<std::string>{"AK_PUBLISHER_EMAIL MAIL", "IX_PUBLISHER_COUNTRY COUNTRY_CODE",
                                      "PRIMARY PUB_ID"}));
  EXPECT_EQ(Keys("BOOK"), (std::vector<std::string>{"IX_BOOK_PUBLISHER PUB_REF", "PRIMARY BOOK_ID"}));
  EXPECT_EQ(ForeignKeys(), std::vector<std::string>{"FK_BOOK_PUBLISHER BOOK.PUB_REF PUBLISHER.PUB_ID"});
}

// Every alteration that can change a stored value of a table with rows: each listed with what it
// does; refused, nothing runs; confirmed, the server makes them and the next pass finds nothing.
TEST_F(SyncDataKeptTest, ValueChangingAlterationsAreListedBeforeAnythingRuns) {
  const server_model::tBaseTypes& types = Types();
  const int32_t prices = Entity("PRICES");
  Key(prices, Field(prices, "ID", types.integer));
  const int32_t amount = Field(prices, "AMOUNT", types.decimal, 10, 2);
  const int32_t label = Field(prices, "LABEL", types.varchar, 20);
  const int32_t code = Field(prices, "CODE", types.integer);
  const int32_t note = Field(prices, "NOTE", types.varchar, 10);
  const int32_t rate = Field(prices, "RATE", types.decimal, 10, 2);
  const int32_t city = Field(prices, "CITY", types.varchar, 10);
  entities = {prices};
  std::string skip;
  if (!CreateTablesOnServer("sync_value_changes", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  const char* rows = "SELECT ID, AMOUNT, LABEL, CODE, IFNULL(NOTE, '-'), RATE, CITY FROM PRICES ORDER BY ID";
  ASSERT_TRUE(
      MariaRun("INSERT INTO PRICES VALUES (1, 1.25, 'a long label', 7, NULL, 3.75, 'Oslo'), "
               "(2, 2.50, 'b', 8, 'n', 1.05, 'Rome')"))
      << odbc_object()->LastError.Str();
  const std::vector<std::string> before = MariaRows(rows);

  Put(amount, "DEC", "1");  // the scale lowered: 1.25 would become 1.3
  Put(label, "LEN", "5");   // the length lowered: 'a long label' would be cut or refused
  Put(code, "I_DOMAIN", std::to_string(types.varchar));
  {
    tRef<tFieldDescr> field(FieldRecord(code));
    ASSERT_TRUE(field);
    field->ApplyDomain(types.varchar);
    field->PutFieldLong(10, field->Column("LEN"));
    field->Flush();
  }
  Put(note, "NULL", "F");  // NOT NULL over a NULL
  Put(rate, "LEN", "12");  // a longer precision with a lower scale: the scale still counts
  Put(rate, "DEC", "1");
  Put(city, "NULL", "F");  // NOT NULL over values only: nothing changes, nothing to ask

  host.dialog.answer = false;
  Synchronize();
  ASSERT_GE(host.reviews.size(), 1u);
  std::string asked;
  for (const std::string& call : host.dialog.calls)
    if (call.rfind("ask ", 0) == 0) asked += call;
  for (const char* line : {"PRICES.AMOUNT: DECIMAL(10,2) becomes DECIMAL(10,1); stored values are rounded",
                           "PRICES.LABEL: VARCHAR(20) becomes VARCHAR(5); values longer",
                           "PRICES.CODE: INT(11) becomes VARCHAR(10); every stored value is converted",
                           "PRICES.NOTE: NOT NULL is added",
                           "PRICES.RATE: DECIMAL(10,2) becomes DECIMAL(12,1); stored values are rounded"})
    EXPECT_NE(asked.find(line), std::string::npos) << line << "\nasked:\n"
                                                   << asked << "\nreview:\n"
                                                   << host.reviews[0];
  EXPECT_EQ(asked.find("PRICES.CITY"), std::string::npos) << asked;
  // Refused: nothing ran, every value is as it was.
  EXPECT_EQ(MariaRows(rows), before);

  // Confirmed: the changes are made, and the next pass finds nothing.
  host.reviews.clear();
  host.noDiscrepancies = 0;
  host.dialog.calls.clear();
  host.dialog.answer = true;
  ASSERT_TRUE(MariaRun(
      "UPDATE PRICES SET NOTE = '' WHERE NOTE IS NULL\n;\nUPDATE PRICES SET LABEL = 'a' WHERE ID = 1"))
      << odbc_object()->LastError.Str();
  Synchronize();
  // NOTE holds no NULL now: its NOT NULL is no longer asked about.
  asked.clear();
  for (const std::string& call : host.dialog.calls)
    if (call.rfind("ask ", 0) == 0) asked += call;
  EXPECT_EQ(asked.find("NOT NULL"), std::string::npos) << asked;
  ExpectConverged();
  EXPECT_EQ(MariaRows(rows), (std::vector<std::string>{"1|1.3|a|7||3.8|Oslo", "2|2.5|b|8|n|1.1|Rome"}));
}

// NOT NULL added to a field renamed in the same script: the NULLs are looked for under the
// column's name in the database, so a column with a NULL is asked about and one without is not.
TEST_F(SyncDataKeptTest, NotNullOnARenamedFieldIsAskedAboutOnlyOverNulls) {
  const server_model::tBaseTypes& types = Types();
  const int32_t notes = Entity("NOTES");
  Key(notes, Field(notes, "ID", types.integer));
  const int32_t text = Field(notes, "TEXT", types.varchar, 20);
  const int32_t author = Field(notes, "AUTHOR", types.varchar, 20);
  entities = {notes};
  std::string skip;
  if (!CreateTablesOnServer("sync_not_null_renamed", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(MariaRun("INSERT INTO NOTES VALUES (1, NULL, 'ann'), (2, 'b', 'bob')"))
      << odbc_object()->LastError.Str();
  Rename(text, "TEXT", "BODY");
  Put(text, "NULL", "F");
  Rename(author, "AUTHOR", "WRITER");
  Put(author, "NULL", "F");
  host.dialog.answer = false;
  Synchronize();
  ASSERT_GE(host.reviews.size(), 1u);
  std::string asked;
  for (const std::string& call : host.dialog.calls)
    if (call.rfind("ask ", 0) == 0) asked += call;
  EXPECT_NE(asked.find("NOTES.BODY: NOT NULL is added"), std::string::npos) << asked;
  EXPECT_EQ(asked.find("NOTES.WRITER"), std::string::npos) << asked;
  EXPECT_EQ(MariaRows("SELECT ID, IFNULL(TEXT, '-'), AUTHOR FROM NOTES ORDER BY ID"),
            (std::vector<std::string>{"1|-|ann", "2|b|bob"}));
}

// A primary key declared again over a column whose rows the server refuses as a key: the
// statement fails, and the table still has the key it had (dropped and added in one statement).
TEST_F(SyncDataKeptTest, AFailingKeyRebuildKeepsTheKeyItHad) {
  const server_model::tBaseTypes& types = Types();
  const int32_t members = Entity("MEMBERS");
  const int32_t id = Field(members, "ID", types.integer);
  Key(members, id);
  const int32_t region = Field(members, "REGION", types.integer);
  Put(region, "NULL", "F");
  entities = {members};
  std::string skip;
  if (!CreateTablesOnServer("sync_key_rebuild", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(MariaRun("INSERT INTO MEMBERS VALUES (1, 7), (2, 7)")) << odbc_object()->LastError.Str();
  Key(members, region);  // (ID, REGION) holds; REGION alone would not
  Put(id, "P_KEY", "F");
  {
    tRef<tEntityDescr> record(new_entity_by_id(model.Get(), members));
    ASSERT_TRUE(record);
    record->RebuildPrimaryIndex();
  }
  Synchronize();
  ASSERT_GE(host.reviews.size(), 1u);
  EXPECT_NE(host.dialog.script.find("DROP PRIMARY KEY, ADD PRIMARY KEY (`REGION`)"), std::string::npos)
      << host.dialog.script;
  EXPECT_EQ(Keys("MEMBERS"), std::vector<std::string>{"PRIMARY ID"});
  EXPECT_EQ(MariaRows("SELECT ID, REGION FROM MEMBERS ORDER BY ID"),
            (std::vector<std::string>{"1|7", "2|7"}));
}

// A script that renames a table and a column and then fails: the database keeps what ran. The
// next run finds the objects by their model names and addresses them by the names they have in
// the database now, so its script runs, and the pass after it finds nothing.
TEST_F(SyncDataKeptTest, AfterAScriptThatFailedHalfWayTheNextRunConverges) {
  const server_model::tBaseTypes& types = Types();
  const int32_t audit = Entity("AUDIT");
  Key(audit, Field(audit, "AUDIT_ID", types.integer));
  const int32_t action = Field(audit, "ACTION", types.varchar, 30);
  entities = {audit};
  std::string skip;
  if (!CreateTablesOnServer("sync_half_way", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(MariaRun("INSERT INTO AUDIT VALUES (1, 'made'), (2, 'made')"))
      << odbc_object()->LastError.Str();
  RenameTable(audit, "AUDIT", "JOURNAL");
  Rename(action, "ACTION", "EVENT");
  Field(audit, "REMARK", types.varchar, 10);
  AlternateKey(audit, "AK_JOURNAL_EVENT", {action});  // the rows refuse it: the script fails there

  Synchronize();
  ASSERT_GE(host.reviews.size(), 1u);
  EXPECT_NE(host.dialog.script.find("RENAME TABLE `AUDIT` TO `JOURNAL`"), std::string::npos)
      << host.dialog.script;
  EXPECT_EQ(MariaRows("SELECT AUDIT_ID, EVENT FROM JOURNAL ORDER BY AUDIT_ID"),
            (std::vector<std::string>{"1|made", "2|made"}));

  // The user mends the rows and runs again: every statement names JOURNAL and EVENT.
  ASSERT_TRUE(MariaRun("UPDATE JOURNAL SET EVENT = 'kept' WHERE AUDIT_ID = 2"))
      << odbc_object()->LastError.Str();
  host.reviews.clear();
  host.noDiscrepancies = 0;
  host.dialog.calls.clear();
  lines.received.clear();
  Synchronize();
  ASSERT_GE(host.reviews.size(), 1u);
  EXPECT_EQ(host.dialog.script.find("AUDIT`"), std::string::npos) << host.dialog.script;
  ExpectConverged();
  EXPECT_EQ(MariaRows("SELECT AUDIT_ID, EVENT, IFNULL(REMARK, '-') FROM JOURNAL ORDER BY AUDIT_ID"),
            (std::vector<std::string>{"1|made|-", "2|kept|-"}));
  EXPECT_EQ(Keys("JOURNAL"), (std::vector<std::string>{"AK_JOURNAL_EVENT EVENT", "PRIMARY AUDIT_ID"}));
}

// Views, procedures and triggers added, changed and dropped in the model of a database its script
// made, rows in the tables: the pass finds each one, the script (the dropped ones dropped, as the
// user chooses in the review) runs, every row is there and the next pass finds nothing.
TEST_F(SyncDataKeptTest, ViewsProceduresAndTriggersAddedChangedAndDroppedReachTheDatabase) {
  const server_model::tBaseTypes& types = Types();
  const int32_t shop = Entity("Shop");
  Key(shop, Field(shop, "ShopId", types.integer));
  Field(shop, "Name", types.varchar, 20);
  const auto view = [&](const char* name, const char* sql) {
    return AddObject(model->GetLogViewsDescr(), {{"V_NAME", name}, {"AUTO_SQL", "F"}, {"SQL", sql}});
  };
  const auto procedure = [&](const char* name, const char* code) {
    return AddObject(model->GetProceduresDescr(), {{"NAME", name}, {"ACTION", "C"}, {"CODE", code}});
  };
  const auto trigger = [&](const char* name, const char* event, const char* code) {
    return AddTrigger(0, shop, {{"NAME", name}, {"EVENT", event}, {"ACTION", "C"}, {"CODE", code}});
  };
  const auto put = [&](tDescriptor* row, const char* field, const char* value) {
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(put_field_text(row, field, value));
    EXPECT_TRUE(row->Flush());
  };
  const auto remove = [&](tTableDescr* set, int32_t id) {
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(set->GetItem(record));
      if (!row || field_long(row.Get(), "IDENTIFIER") != id) continue;
      row.Reset(nullptr);
      EXPECT_TRUE(set->DeleteAt(record));
      return;
    }
    ADD_FAILURE() << "no object " << id;
  };
  const int32_t changedView = view("V_SHOPS", "SELECT ShopId, Name FROM Shop");
  const int32_t droppedView = view("V_OLD", "SELECT ShopId FROM Shop");
  const int32_t changedProcedure =
      procedure("P_COUNT", "CREATE PROCEDURE P_COUNT()\nBEGIN\n  SELECT COUNT(*) FROM Shop;\nEND");
  const int32_t droppedProcedure = procedure("P_OLD", "CREATE PROCEDURE P_OLD()\nBEGIN\n  SELECT 1;\nEND");
  const int32_t changedTrigger = trigger("TR_SHOP_NAME", "BI", "  SET NEW.Name = UPPER(NEW.Name);\n");
  const int32_t droppedTrigger = trigger("TR_SHOP_OLD", "BU", "  SET NEW.ShopId = OLD.ShopId;\n");
  const int32_t movedTrigger = trigger("TR_SHOP_SUFFIX", "BU", "  SET NEW.Name = CONCAT(NEW.Name, '!');\n");
  const int32_t renamedView = view("V_FIRST", "SELECT ShopId FROM Shop WHERE ShopId = 1");
  // Typed whole, with its own header: the header's name follows the model's.
  const int32_t renamedProcedure = procedure(
      "P_NAMES", "CREATE PROCEDURE P_NAMES()\nBEGIN\n  SELECT Name FROM Shop ORDER BY ShopId;\nEND");
  const int32_t renamedTrigger = trigger("TR_SHOP_MARK", "AI", "  SET @shop_marked = NEW.ShopId;\n");
  entities = {shop};
  WantAll(kCrDBNothing);
  for (const int32_t kind : {kCrDBEntities, kCrDBTriggers, kCrDBViews, kCrDBProcedures})
    Want(kind, kCrDBCreate);
  std::string skip;
  if (!RunOnServer("sync_code_objects_kept", read_file(Run("sync_code_objects_kept")), skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(MariaRun("INSERT INTO Shop VALUES (1, 'north'), (2, 'south')"))
      << odbc_object()->LastError.Str();
  const char* rows = "SELECT ShopId, Name FROM Shop ORDER BY ShopId";
  const std::vector<std::string> before = MariaRows(rows);
  ASSERT_EQ(before, (std::vector<std::string>{"1|NORTH", "2|SOUTH"}));

  view("V_NORTH", "SELECT ShopId FROM Shop WHERE Name = 'NORTH'");
  put(tRef<tDescriptor>(model->GetLogViewById(changedView)).Get(), "SQL", "SELECT ShopId FROM Shop");
  remove(model->GetLogViewsDescr(), droppedView);
  procedure("P_TWICE", "CREATE PROCEDURE P_TWICE(IN a INT)\nBEGIN\n  SELECT a * 2;\nEND");
  put(tRef<tDescriptor>(model->GetProcedureById(changedProcedure)).Get(), "CODE",
      "CREATE PROCEDURE P_COUNT()\nBEGIN\n  SELECT COUNT(*) + 0 FROM Shop;\nEND");
  remove(model->GetProceduresDescr(), droppedProcedure);
  trigger("TR_SHOP_TRIM", "BU", "  SET NEW.Name = TRIM(NEW.Name);\n");
  put(tRef<tDescriptor>(model->GetEntTriggerById(changedTrigger)).Get(), "CODE",
      "  SET NEW.Name = LOWER(NEW.Name);\n");
  remove(model->GetEntTriggersDescr(), droppedTrigger);
  put(tRef<tDescriptor>(model->GetEntTriggerById(movedTrigger)).Get(), "EVENT", "BI");
  // Renamed as the editors rename: the database name stays in PH_NAME until the names are taken.
  const auto rename = [&](tDescriptor* row, const char* nameField, const char* from, const char* to) {
    put(row, "PH_NAME", from);
    put(row, nameField, to);
  };
  rename(tRef<tDescriptor>(model->GetLogViewById(renamedView)).Get(), "V_NAME", "V_FIRST", "V_SHOP_ONE");
  rename(tRef<tDescriptor>(model->GetProcedureById(renamedProcedure)).Get(), "NAME", "P_NAMES",
         "P_SHOP_NAMES");
  rename(tRef<tDescriptor>(model->GetEntTriggerById(renamedTrigger)).Get(), "NAME", "TR_SHOP_MARK",
         "TR_SHOP_NOTE");

  host.selection.views = true;
  host.selection.procedures = true;
  host.selection.triggers = true;
  host.selection.missingTriggers = true;
  host.choose = [](tSyncSession& session) {
    for (int32_t position = 1; position <= session.Tree()->ChildCount(); ++position) {
      if (session.Tree()->Child(position)->status == NotInModel) {
        EXPECT_TRUE(session.SetAction(position, Drop));
      }
    }
  };
  host.selection.entityIds = entities;
  host.selection.checkMissingObjects = true;
  host.selection.missingForeignKeys = true;
  model->SynchronizeWithDatabase(odbc_object(), "maria", nullptr, &host);
  ASSERT_GE(host.reviews.size(), 1u);
  for (const char* found :
       {"V_NORTH", "V_SHOPS", "V_OLD", "P_TWICE", "P_COUNT", "P_OLD", "TR_SHOP_TRIM", "TR_SHOP_NAME",
        "TR_SHOP_OLD", "TR_SHOP_SUFFIX", "V_SHOP_ONE", "P_SHOP_NAMES", "TR_SHOP_NOTE"})
    EXPECT_NE(host.reviews[0].find(found), std::string::npos) << found << "\n" << host.reviews[0];
  ExpectConverged();
  EXPECT_EQ(MariaRows(rows), before);
  EXPECT_EQ(
      MariaRows("SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1"),
      (std::vector<std::string>{"V_NORTH", "V_SHOPS", "V_SHOP_ONE"}));
  EXPECT_EQ(
      MariaRows("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                "ORDER BY 1"),
      (std::vector<std::string>{"P_COUNT", "P_SHOP_NAMES", "P_TWICE"}));
  EXPECT_EQ(
      MariaRows("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() "
                "ORDER BY 1"),
      (std::vector<std::string>{"TR_SHOP_NAME", "TR_SHOP_NOTE", "TR_SHOP_SUFFIX", "TR_SHOP_TRIM"}));
  // The renamed ones work under their new names, and the model holds the names the database has.
  EXPECT_EQ(MariaRows("SELECT ShopId FROM V_SHOP_ONE"), std::vector<std::string>{"1"});
  EXPECT_EQ(MariaRows("CALL P_SHOP_NAMES()"), (std::vector<std::string>{"NORTH", "SOUTH"}))
      << host.dialog.script;
  for (const auto& [row, name] : std::vector<std::pair<tRef<tDescriptor>, const char*>>{
           {tRef<tDescriptor>(model->GetLogViewById(renamedView)), "V_SHOP_ONE"},
           {tRef<tDescriptor>(model->GetProcedureById(renamedProcedure)), "P_SHOP_NAMES"},
           {tRef<tDescriptor>(model->GetEntTriggerById(renamedTrigger)), "TR_SHOP_NOTE"}}) {
    ASSERT_TRUE(row);
    EXPECT_EQ(std::string(tString(tString(field_text(row.Get(), "PH_NAME")).Trim()).Str()), name);
  }
  ASSERT_TRUE(
      MariaRun("INSERT INTO Shop VALUES (3, 'EAST')\n;\nUPDATE Shop SET Name = '  west  ' WHERE ShopId = 2"))
      << odbc_object()->LastError.Str();
  EXPECT_EQ(MariaRows("SELECT @shop_marked"), std::vector<std::string>{"3"});
  // The changed trigger lowers a new name, the added one trims an updated one, the moved one marks a
  // new name and no longer an updated one.
  EXPECT_EQ(MariaRows(rows), (std::vector<std::string>{"1|NORTH", "2|west", "3|east!"}));
}

}  // namespace

}  // namespace sync_data_kept_test
