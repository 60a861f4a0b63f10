// The whole alteration loop against a throwaway MariaDB: a MYSQL 5 model's create script run and
// rows put in, then the model changed the way its editors change it; the comparison, the default
// actions of the review, the alter script written from the model's own templates and submitted
// with the destructive statements confirmed. The next pass of the same run must find no
// difference, and the rows of the columns the changes left alone must still be there.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/triggers/tcl_trigger_code_generator.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/objects/alternate_descr.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "odbc/odbc_obj.h"
#include "sync/script/script_submit.h"
#include "sync/script/script_writer.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/support/script_statements.h"
#include "tests/sync/review_host.h"
#include "tests/sync/server_sync_fixture.h"

namespace sync_alter_loop_test {

namespace {

class SyncAlterLoopTest : public sync_test::tServerAlterLoopTest<server_model::tServerModelTest> {
 protected:
  void SetUp() override {
    tServerAlterLoopTest::SetUp();
    if (HasFatalFailure()) return;
    PrepareRun();
  }

  // The run over the entities; with missingTables, the tables the model lacks are listed as well.
  void Synchronize(bool missingTables = true) {
    host.selection.entityIds = entities;
    host.selection.checkMissingObjects = missingTables;
    host.selection.missingForeignKeys = true;
    model->SynchronizeWithDatabase(odbc_object(), "maria", nullptr, &host);
  }
  std::vector<std::string> Columns(const std::string& table) {
    return MariaRows(
        "SELECT CONCAT(COLUMN_NAME, ' ', COLUMN_TYPE) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
        "DATABASE() AND TABLE_NAME = '" +
        table + "' ORDER BY ORDINAL_POSITION");
  }
};

TEST_F(SyncAlterLoopTest, TheModelsChangesReachTheDatabaseAndItsRowsStay) {
  model->PutSetting("FRGN_CODE", "T");
  const server_model::tBaseTypes& types = Types();
  const int32_t customers = Entity("Customers");
  Key(customers, Field(customers, "CustomerId", types.integer));
  Field(customers, "Name", types.varchar, 40);
  const int32_t code = Field(customers, "Code", types.character, 10);
  Field(customers, "Fax", types.varchar, 20);
  const int32_t orders = Entity("Orders");
  Key(orders, Field(orders, "OrderId", types.integer));
  const int32_t note = Field(orders, "Note", types.varchar, 20);
  SetRules("RRRR");
  const int32_t relation = Relate(customers, orders, '1', "FK_ORDERS_CUSTOMERS");
  const int32_t customerIndex = model->PeekId(ID_IDX);
  Index(orders, "IX_ORDERS_CUSTOMER", MigratedFields(relation), false);
  const int32_t audit = Entity("Audit");
  Key(audit, Field(audit, "AuditId", types.integer));
  Field(audit, "Action", types.varchar, 30);
  entities = {customers, orders, audit};
  std::string skip;
  if (!CreateTablesOnServer("sync_alter_loop", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(
      MariaRun("INSERT INTO Customers VALUES (1, 'Ann', 'AB', '0101'), (2, 'Bob', 'CD', NULL)\n;\n"
               "INSERT INTO Orders VALUES (10, 'first', 1), (11, 'second', 2)\n;\n"
               "INSERT INTO Audit VALUES (5, 'made')"))
      << odbc_object()->LastError.Str();

  // The model changed as its editors change it.
  Field(customers, "Phone", types.varchar, 20);
  Put(code, "LEN", "40");
  {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(customers));
    ASSERT_TRUE(fields->DeleteAt(fields->FindName("Fax")));
  }
  Index(orders, "IX_ORDERS_NOTE", {note}, false);
  // The foreign key's index renamed; the model keeps its database name until the names are taken.
  {
    tRef<tDescriptor> index(model->GetIndexById(customerIndex));
    ASSERT_TRUE(index);
    ASSERT_TRUE(put_field_text(index.Get(), "PH_NAME", "IX_ORDERS_CUSTOMER"));
    ASSERT_TRUE(put_field_text(index.Get(), "NAME", "IX_ORDERS_CLIENT"));
    index->Flush();
  }
  {
    tRef<tDescriptor> stored(model->GetRelationById(relation));
    ASSERT_TRUE(stored);
    ASSERT_TRUE(put_field_text(stored.Get(), "E_DEL_RULE", "C"));
    stored->Flush();
  }
  {
    tRef<tDescriptor> table(model->GetEntityById(audit));
    ASSERT_TRUE(table);
    ASSERT_TRUE(put_field_text(table.Get(), "PH_NAME", "Audit"));
    ASSERT_TRUE(put_field_text(table.Get(), "NAME", "Journal"));
    table->Flush();
  }
  // A column of the renamed table: its statement comes after the rename and names the new table.
  Field(audit, "Remark", types.varchar, 10);

  Synchronize();
  ASSERT_GE(host.reviews.size(), 1u);
  // The review starts from Alter for every table; the script keeps the rows: columns changed and
  // added in place, the table renamed, the foreign key declared again after the walk.
  EXPECT_EQ(host.reviews[0],
            "Entity \"Customers\" DiffersInDb impl=0\n"
            "  Field \"Code\" DiffersInDb impl=0\n"
            "    . LEN model=\"CHAR(40)\" db=\"CHAR(10)\"\n"
            "  Field \"Phone\" NotInDb impl=0\n"
            "  Field \"Fax\" NotInModel impl=0\n"
            "Entity \"Orders\" DiffersInDb impl=0\n"
            "  Index \"IX_ORDERS_CLIENT\" DiffersInDb impl=1 db=\"IX_ORDERS_CUSTOMER\"\n"
            "    . NAME model=\"IX_ORDERS_CLIENT\" db=\"IX_ORDERS_CUSTOMER\"\n"
            "  Index \"IX_ORDERS_NOTE\" NotInDb impl=0\n"
            "  FK \"FK_ORDERS_CUSTOMERS\" DiffersInDb impl=1\n"
            "    . E_DEL_RULE model=\"Cascade\" db=\"Restrict\"\n"
            "Entity \"Journal\" DiffersInDb impl=0 db=\"Audit\"\n"
            "  . NAME model=\"Journal\" db=\"Audit\"\n"
            "  Field \"Remark\" NotInDb impl=0\n"
            "--\n"
            "Customers: Alter\n"
            "Orders: Alter\n"
            "Journal: Alter\n");
  EXPECT_EQ(host.dialog.script,
            "ALTER TABLE `Customers` CHANGE COLUMN `Code` `Code` CHAR(40)\n;\n"
            "ALTER TABLE `Customers` ADD COLUMN `Phone` VARCHAR(20)\n;\n"
            "ALTER TABLE `Customers` DROP COLUMN `Fax`\n;\n"
            "ALTER TABLE `Orders` DROP FOREIGN KEY `FK_ORDERS_CUSTOMERS`\n;\n"
            "DROP INDEX `IX_ORDERS_CUSTOMER` ON `Orders`\n;\n"
            "CREATE INDEX `IX_ORDERS_CLIENT` ON `Orders` (`CustomerId`)\n;\n"
            "CREATE INDEX `IX_ORDERS_NOTE` ON `Orders` (`Note`)\n;\n"
            "RENAME TABLE `Audit` TO `Journal`\n;\n"
            "ALTER TABLE `Journal` ADD COLUMN `Remark` VARCHAR(10)\n;\n"
            "ALTER TABLE `Orders` ADD CONSTRAINT `FK_ORDERS_CUSTOMERS` FOREIGN KEY (`CustomerId`) REFERENCES "
            "`Customers` (`CustomerId`) ON DELETE CASCADE\n;\n");
  EXPECT_EQ(host.reviews.size(), 1u) << "the pass after the submission still differs:\n"
                                     << host.reviews.back() << "\nscript:\n"
                                     << host.dialog.script;
  EXPECT_EQ(host.noDiscrepancies, 1) << host.dialog.script;
  EXPECT_TRUE(lines.received.empty()) << lines.received.front() << "\n" << host.dialog.script;
  // The confirmation listed the dropped column; nothing went wrong on the way.
  ASSERT_FALSE(host.dialog.calls.empty());
  std::string confirmation;
  for (const std::string& call : host.dialog.calls) {
    EXPECT_EQ(call.rfind("warn ", 0), std::string::npos) << call;
    if (call.rfind("ask ", 0) == 0 && call.find("Fax") != std::string::npos) confirmation = call;
  }
  EXPECT_FALSE(confirmation.empty()) << host.dialog.script;
  EXPECT_NE(std::find(host.dialog.calls.begin(), host.dialog.calls.end(), "generated"),
            host.dialog.calls.end());

  // The database is the model's now, with the rows of the columns left alone.
  EXPECT_EQ(Columns("Customers"), (std::vector<std::string>{"CustomerId int(11)", "Name varchar(40)",
                                                            "Code char(40)", "Phone varchar(20)"}));
  EXPECT_TRUE(Columns("Audit").empty());
  EXPECT_EQ(MariaRows("SELECT CustomerId, Name, Code FROM Customers ORDER BY CustomerId"),
            (std::vector<std::string>{"1|Ann|AB", "2|Bob|CD"}));
  EXPECT_EQ(MariaRows("SELECT OrderId, Note, CustomerId FROM Orders ORDER BY OrderId"),
            (std::vector<std::string>{"10|first|1", "11|second|2"}));
  EXPECT_EQ(MariaRows("SELECT AuditId, Action, IFNULL(Remark, '-') FROM Journal"),
            std::vector<std::string>{"5|made|-"});
  EXPECT_EQ(MariaRows("SELECT DELETE_RULE FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
                      "CONSTRAINT_SCHEMA = DATABASE() AND CONSTRAINT_NAME = 'FK_ORDERS_CUSTOMERS'"),
            std::vector<std::string>{"CASCADE"});
  EXPECT_EQ(MariaRows("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                      "DATABASE() AND TABLE_NAME = 'Orders' ORDER BY INDEX_NAME"),
            (std::vector<std::string>{"IX_ORDERS_CLIENT", "IX_ORDERS_NOTE", "PRIMARY"}));
}

// Keys the database cannot alter in place are dropped under their catalog names and declared
// again from the model; the rows stay. A primary key that gains a column: the next pass finds
// nothing. An alternate key renamed and given another column is declared under its new name.
class SyncAlterKeysTest : public SyncAlterLoopTest {
 protected:
  // Members (MemberId key, Region, Email, Nick), with an alternate key over Email, created on the
  // server with two rows; false (skipped or failed) when there is no server.
  bool MakeMembers(const std::string& database, std::string& skip, bool alternateKey) {
    const server_model::tBaseTypes& types = Types();
    members = Entity("Members");
    Key(members, Field(members, "MemberId", types.integer));
    region = Field(members, "Region", types.integer);
    email = Field(members, "Email", types.varchar, 40);
    nick = Field(members, "Nick", types.varchar, 20);
    if (alternateKey) AlternateKey(members, "AK_MEMBERS_EMAIL", {email});
    entities = {members};
    if (!CreateTablesOnServer(database, skip)) return false;
    EXPECT_TRUE(MariaRun("INSERT INTO Members VALUES (1, 7, 'ann@x', 'ann'), (2, 7, 'bob@x', 'bob')"))
        << odbc_object()->LastError.Str();
    return !HasFailure();
  }
  void ExpectStatements(const std::vector<std::string>& wanted) {
    ASSERT_GE(host.reviews.size(), 1u);
    const std::vector<std::string> statements = script_statements(host.dialog.script);
    for (const std::string& statement : wanted)
      EXPECT_NE(std::find(statements.begin(), statements.end(), statement), statements.end())
          << statement << "\nreview:\n"
          << host.reviews[0] << "\nscript:\n"
          << host.dialog.script;
    EXPECT_TRUE(lines.received.empty()) << lines.received.front() << "\n" << host.dialog.script;
    for (const std::string& call : host.dialog.calls)
      EXPECT_EQ(call.rfind("warn ", 0), std::string::npos) << call;
    EXPECT_EQ(MariaRows("SELECT MemberId, Region, Email, Nick FROM Members ORDER BY MemberId"),
              (std::vector<std::string>{"1|7|ann@x|ann", "2|7|bob@x|bob"}));
  }
  std::vector<std::string> KeysOnServer() {
    return MariaRows(
        "SELECT CONCAT(INDEX_NAME, ' ', GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)) FROM "
        "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'Members' "
        "GROUP BY INDEX_NAME ORDER BY INDEX_NAME");
  }

  int32_t members = 0, region = 0, email = 0, nick = 0;
};

TEST_F(SyncAlterKeysTest, APrimaryKeyGainingAColumnIsDeclaredAgain) {
  std::string skip;
  if (!MakeMembers("sync_alter_pk", skip, false)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  Key(members, region);
  Synchronize(false);
  // The key is dropped and declared in one statement: the table is never without a key.
  ExpectStatements({"ALTER TABLE `Members` CHANGE COLUMN `Region` `Region` INT NOT NULL",
                    "ALTER TABLE `Members` DROP PRIMARY KEY, ADD PRIMARY KEY (`MemberId`, `Region`)"});
  EXPECT_EQ(host.reviews.size(), 1u) << "the pass after the submission still differs:\n"
                                     << host.reviews.back() << "\nscript:\n"
                                     << host.dialog.script;
  EXPECT_EQ(host.noDiscrepancies, 1) << host.dialog.script;
  EXPECT_EQ(KeysOnServer(), std::vector<std::string>{"PRIMARY MemberId,Region"});
}

TEST_F(SyncAlterKeysTest, AChangedAlternateKeyIsDeclaredAgainUnderItsModelName) {
  std::string skip;
  if (!MakeMembers("sync_alter_ak", skip, true)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  {
    tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(members));
    ASSERT_TRUE(keys);
    tRef<tDescriptor> key(keys->GetItem(keys->First()));
    ASSERT_TRUE(key);
    ASSERT_TRUE(put_field_text(key.Get(), "PH_NAME", "AK_MEMBERS_EMAIL"));
    ASSERT_TRUE(put_field_text(key.Get(), "NAME", "AK_MEMBERS_CONTACT"));
    const std::string columns = std::to_string(email) + "|" + std::to_string(nick) + "|";
    ASSERT_TRUE(put_field_text(key.Get(), "COL_LIST", columns.c_str()));
    key->Flush();
  }
  Synchronize(false);
  ExpectStatements({"ALTER TABLE `Members` ADD CONSTRAINT `AK_MEMBERS_CONTACT` UNIQUE (`Email`, `Nick`)"});
  EXPECT_EQ(KeysOnServer(), (std::vector<std::string>{"AK_MEMBERS_CONTACT Email,Nick", "PRIMARY MemberId"}));
}

// A relationship renamed in the model: its key cannot be renamed in place, so it is dropped under
// the database's name and declared again under the model's; the next pass finds nothing and the
// create script of the model is the DDL generator's as before (it knows no such run).
TEST_F(SyncAlterLoopTest, ARenamedForeignKeyIsDeclaredAgainUnderItsModelName) {
  model->PutSetting("FRGN_CODE", "T");
  const server_model::tBaseTypes& types = Types();
  const int32_t customers = Entity("Customers");
  Key(customers, Field(customers, "CustomerId", types.integer));
  const int32_t orders = Entity("Orders");
  Key(orders, Field(orders, "OrderId", types.integer));
  SetRules("RRRR");
  const int32_t relation = Relate(customers, orders, '1', "FK_ORDERS_CUSTOMERS");
  Index(orders, "IX_ORDERS_CUSTOMER", MigratedFields(relation), false);
  entities = {customers, orders};
  std::string skip;
  if (!CreateTablesOnServer("sync_alter_fk_name", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(MariaRun("INSERT INTO Customers VALUES (1)\n;\nINSERT INTO Orders VALUES (10, 1)"))
      << odbc_object()->LastError.Str();
  {
    tRef<tDescriptor> stored(model->GetRelationById(relation));
    ASSERT_TRUE(stored);
    ASSERT_TRUE(put_field_text(stored.Get(), "PH_NAME", "FK_ORDERS_CUSTOMERS"));
    ASSERT_TRUE(put_field_text(stored.Get(), "NAME", "FK_ORDERS_CLIENTS"));
    stored->Flush();
  }
  Synchronize(false);
  ASSERT_GE(host.reviews.size(), 1u);
  EXPECT_EQ(script_statements(host.dialog.script),
            (std::vector<std::string>{"ALTER TABLE `Orders` DROP FOREIGN KEY `FK_ORDERS_CUSTOMERS`",
                                      "ALTER TABLE `Orders` ADD CONSTRAINT `FK_ORDERS_CLIENTS` FOREIGN KEY "
                                      "(`CustomerId`) REFERENCES `Customers` (`CustomerId`)"}))
      << host.reviews[0];
  EXPECT_EQ(host.reviews.size(), 1u) << "the pass after the submission still differs:\n"
                                     << host.reviews.back() << "\nscript:\n"
                                     << host.dialog.script;
  EXPECT_EQ(host.noDiscrepancies, 1) << host.dialog.script;
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
  EXPECT_EQ(MariaRows("SELECT CONSTRAINT_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
                      "CONSTRAINT_SCHEMA = DATABASE()"),
            std::vector<std::string>{"FK_ORDERS_CLIENTS"});
  EXPECT_EQ(MariaRows("SELECT OrderId, CustomerId FROM Orders"), std::vector<std::string>{"10|1"});
}

// Members of a table that only the database has, named with quotes, statement ends and the script
// runners' separators, and a table whose database name is such a name: each member is dropped and
// the table renamed by one statement that names it whole, and the table the names talk of is
// still there afterwards.
TEST_F(SyncAlterLoopTest, HostileCatalogNamesNeverAddAStatement) {
  const server_model::tBaseTypes& types = Types();
  const int32_t orders = Entity("Orders");
  Key(orders, Field(orders, "OrderId", types.integer));
  Field(orders, "Note", types.varchar, 20);
  const int32_t archive = Entity("Archive");
  Key(archive, Field(archive, "ArchiveId", types.integer));
  entities = {orders, archive};
  std::string skip;
  if (!CreateTablesOnServer("sync_hostile", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  // Column names as the catalog gives them back, and the statement that must drop each.
  struct tName {
    const char* column;
    const char* dropped;
  };
  const std::vector<tName> names = {
      {"x; DROP TABLE y", "ALTER TABLE `Orders` DROP COLUMN `x; DROP TABLE y`"},
      {"a'b", "ALTER TABLE `Orders` DROP COLUMN `a'b`"},
      {"a`b", "ALTER TABLE `Orders` DROP COLUMN `a``b`"},
      {"q\"r", "ALTER TABLE `Orders` DROP COLUMN `q\"r`"},
      {"GO", "ALTER TABLE `Orders` DROP COLUMN `GO`"},
      {"/", "ALTER TABLE `Orders` DROP COLUMN `/`"},
  };
  std::string changes =
      "CREATE TABLE y (Id INT PRIMARY KEY)\n;\nCREATE INDEX `ix'; DROP TABLE y; --` ON Orders (Note)";
  for (const tName& name : names) {
    std::string quoted;
    for (const char* c = name.column; *c != '\0'; ++c)
      quoted += *c == '`' ? std::string("``") : std::string(1, *c);
    changes += "\n;\nALTER TABLE Orders ADD COLUMN `" + quoted + "` INT";
  }
  changes +=
      "\n;\nALTER TABLE Orders ADD CONSTRAINT `fk\"; DROP TABLE y` FOREIGN KEY (`x; DROP TABLE y`) "
      "REFERENCES Orders (OrderId)";
  changes += "\n;\nRENAME TABLE Archive TO `arch'; DROP TABLE y`";
  ASSERT_TRUE(MariaRun(changes)) << odbc_object()->LastError.Str();
  // The model knows the table under that database name and gives it a new column.
  {
    tRef<tDescriptor> table(model->GetEntityById(archive));
    ASSERT_TRUE(table);
    ASSERT_TRUE(put_field_text(table.Get(), "PH_NAME", "arch'; DROP TABLE y"));
    table->Flush();
  }
  Field(archive, "Remark", types.varchar, 10);

  Synchronize(false);  // y stays out of the model
  ASSERT_GE(host.reviews.size(), 1u);
  EXPECT_EQ(host.reviews.size(), 1u) << host.reviews.back() << "\nscript:\n" << host.dialog.script;
  EXPECT_EQ(host.noDiscrepancies, 1);
  // The foreign key goes first (the server keeps an index of its name for it), then the indexes,
  // then the columns in the catalog's order.
  std::vector<std::string> expected = {"ALTER TABLE `Orders` DROP FOREIGN KEY `fk\"; DROP TABLE y`",
                                       "DROP INDEX `ix'; DROP TABLE y; --` ON `Orders`",
                                       "DROP INDEX `fk\"; DROP TABLE y` ON `Orders`"};
  for (const tName& name : names) expected.emplace_back(name.dropped);
  const std::vector<std::string> drops = expected;
  expected.emplace_back("RENAME TABLE `arch'; DROP TABLE y` TO `Archive`");
  expected.emplace_back("ALTER TABLE `Archive` ADD COLUMN `Remark` VARCHAR(10)");
  EXPECT_EQ(script_statements(host.dialog.script), expected) << host.dialog.script;
  // The summary the user confirms cuts the script the same way (also at "GO" and "/" lines).
  std::vector<std::string> listed;
  for (const tString& statement : destructive_statements(host.dialog.script.c_str()))
    listed.emplace_back(statement.Str());
  EXPECT_EQ(listed, drops);
  EXPECT_EQ(Columns("Archive"), (std::vector<std::string>{"ArchiveId int(11)", "Remark varchar(10)"}));
  EXPECT_EQ(Columns("Orders"), (std::vector<std::string>{"OrderId int(11)", "Note varchar(20)"}));
  EXPECT_EQ(Columns("y"), std::vector<std::string>{"Id int(11)"});
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

// A name holding a line break cannot be written into a statement safely: the generation fails on
// it, with the section named, and nothing is submitted.
TEST_F(SyncAlterLoopTest, ANameWithALineBreakFailsTheScript) {
  const server_model::tBaseTypes& types = Types();
  const int32_t orders = Entity("Orders");
  Key(orders, Field(orders, "OrderId", types.integer));
  entities = {orders};
  std::string skip;
  if (!CreateTablesOnServer("sync_line_break", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  // A separator line of other script runners inside the name ("GO" alone).
  ASSERT_TRUE(MariaRun("CREATE TABLE y (Id INT)\n;\nALTER TABLE Orders ADD COLUMN `l\nGO\nDROP TABLE y` INT"))
      << odbc_object()->LastError.Str();
  const std::size_t shown = boxes.Shown().size();
  Synchronize();
  ASSERT_EQ(host.reviews.size(), 1u);
  ASSERT_EQ(boxes.Shown().size(), shown + 1);
  EXPECT_NE(boxes.Shown().back().text.find("FIELD - DROP"), std::string::npos) << boxes.Shown().back().text;
  EXPECT_EQ(script_statements(host.dialog.script).size(), 0u) << host.dialog.script;
  EXPECT_EQ(std::find(host.dialog.calls.begin(), host.dialog.calls.end(), "generated"),
            host.dialog.calls.end());
  EXPECT_EQ(Columns("y"), std::vector<std::string>{"Id int(11)"});
  EXPECT_EQ(Columns("Orders").size(), 2u);
}

// The naming pass after a submission: names the database holds that carry a quote, a statement
// end or a separator line are listed on one line of the messages window; plain names give no
// line (the loop above).
TEST_F(SyncAlterLoopTest, TheNamingPassWarnsOfUnsafeDatabaseNames) {
  const server_model::tBaseTypes& types = Types();
  const int32_t odd = Entity("Odd'Name");
  Key(odd, Field(odd, "Id", types.integer));
  Field(odd, "a;b", types.integer);
  Field(odd, "Plain", types.integer);
  Field(odd, "GO", types.integer);    // a separator line of other runners on its own
  Field(odd, "GOAL", types.integer);  // only begins like one
  const int32_t plain = Entity("Plain");
  Key(plain, Field(plain, "Id", types.integer));
  entities = {odd, plain};
  std::string skip;
  if (!CreateTablesOnServer("sync_unsafe_names", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  model->SetDatabaseNames(odbc_object());
  tString expected;
  format_res_string(expected, 40482, "\"Odd'Name\", \"a;b\", \"GO\"");
  EXPECT_EQ(lines.received, std::vector<std::string>{expected.Str()});
}

}  // namespace

}  // namespace sync_alter_loop_test
