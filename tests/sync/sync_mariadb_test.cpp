// A whole synchronisation run against a throwaway MariaDB: a MYSQL 5 model made the program's
// way, its create script generated and run, then the database changed behind the model's back.
// The tree of the run must list exactly those changes with the actions the review starts from,
// and a database that matches the model must give no differences at all.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "codegen/triggers/tcl_trigger_code_generator.h"
#include "gui/text/message_lines.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "sync/compare/compare_frame.h"
#include "sync/compare/trigger_compare.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/sync/review_host.h"
#include "tests/sync/server_sync_fixture.h"

namespace sync_mariadb_test {

namespace {

// The user of the run: chooses the entities (and the tables the model lacks) and, on review,
// keeps the tree's dump with the action each top-level node starts with.
class tReviewHost : public sync_test::tRecordingRunHost {
 public:
  void Review(tSyncSession& session, tErd*) override { reviews.push_back(sync_test::review_text(session)); }
};

class SyncMariaDbTest : public sync_test::tServerSyncTest<server_model::tServerModelTest> {
 protected:
  // The shop: customers with a city that defaults to 'Lyon', their orders with an amount and a
  // note, and an audit table; every one keyed by an integer.
  void BuildShop() {
    const server_model::tBaseTypes& types = Types();
    const int32_t customers = Entity("Customers");
    const int32_t customerId = Field(customers, "CustomerId", types.integer);
    Key(customers, customerId);
    Field(customers, "Name", types.varchar, 40);
    const int32_t city = Field(customers, "City", types.varchar, 30);
    Put(city, "E_DEFAULT", "'Lyon'");
    const int32_t orders = Entity("Orders");
    const int32_t orderId = Field(orders, "OrderId", types.integer);
    Put(orderId, "COUNTER", "T");
    Key(orders, orderId);
    Field(orders, "Amount", types.decimal, 10, 2);
    Field(orders, "Note", types.varchar, 20);
    Field(orders, "Placed", types.date);
    const int32_t audit = Entity("Audit");
    const int32_t auditId = Field(audit, "AuditId", types.integer);
    Key(audit, auditId);
    Field(audit, "Stamp", types.timestamp);
    entities = {customers, orders, audit};
  }
  // A table with a column of every base type of the system (the ones the shop uses as well).
  void BuildKinds() {
    const int32_t kinds = Entity("Kinds");
    const int32_t id = Field(kinds, "KindId", 92208);
    Key(kinds, id);
    const std::vector<std::pair<const char*, int32_t>> columns = {
        {"Fixed", 92202},
        {"Memo", 92203},
        {"LongMemo", 92204},
        {"Tiny", 92205},
        {"Small", 92206},
        {"Medium", 92207},
        {"Big", 92209},
        {"Real4", 92211},
        {"Real8", 92212},
        {"Clock", 92214},
        {"Moment", 92215},
        {"Blob1", 92217},
        {"Blob2", 92218},
        {"Flags", 92219},
        // With a fraction of a second.
        {"FineClock", 92240},
        {"FineMoment", 92241},
        {"FineStamp", 92242},
    };
    std::map<std::string, int32_t> made;
    for (const auto& [name, type] : columns) made[name] = Field(kinds, name, type);
    // Defaults of the forms the server keeps in a form of its own.
    Put(made["Fixed"], "E_DEFAULT", "B");
    Put(made["Small"], "E_DEFAULT", "TRUE");
    Put(made["Medium"], "E_DEFAULT", "(1 + 2)");
    Put(made["Real8"], "E_DEFAULT", "0");
    Put(made["Moment"], "E_DEFAULT", "NOW()");
    Put(made["FineClock"], "LEN", "3");
    Put(made["FineMoment"], "E_DEFAULT", "CURRENT_TIMESTAMP");
    entities.push_back(kinds);
  }
  // The members of a table: customers with an index on the name and one on the city, orders
  // keyed by number and line, with a check on the amount, a trigger that writes the note in
  // capitals, and the foreign key to their customer (restrict on delete and update).
  void BuildMembers() {
    model->PutSetting("FRGN_CODE", "T");  // foreign keys declared
    const server_model::tBaseTypes& types = Types();
    const int32_t customers = Entity("Customers");
    const int32_t customerId = Field(customers, "CustomerId", types.integer);
    Key(customers, customerId);
    const int32_t name = Field(customers, "Name", types.varchar, 40);
    const int32_t city = Field(customers, "City", types.varchar, 30);
    Index(customers, "IX_CUSTOMERS_NAME", {name}, false);
    Index(customers, "IX_CUSTOMERS_CITY", {city}, false);
    const int32_t orders = Entity("Orders");
    const int32_t orderId = Field(orders, "OrderId", types.integer);
    Key(orders, orderId);
    const int32_t line = Field(orders, "Line", types.integer);
    Put(line, "NULL", "F");
    Field(orders, "Amount", types.decimal, 10, 2);
    Field(orders, "Note", types.varchar, 20);
    Constraint(orders, "CK_ORDERS_AMOUNT", "Amount >= 0");
    AddTrigger(0, orders,
               {{"NAME", "TR_ORDERS_NOTE"},
                {"EVENT", "BI"},
                {"ACTION", "C"},
                {"CODE", "  SET NEW.Note = UPPER(NEW.Note);\n"}});
    SetRules("RRRR");
    const int32_t relation = Relate(customers, orders, '1', "FK_ORDERS_CUSTOMERS");
    // The server keeps an index over every foreign key's columns, of the key's name unless the
    // table has one: the model has its own.
    Index(orders, "IX_ORDERS_CUSTOMER", MigratedFields(relation), false);
    entities = {customers, orders};
  }
  // The model's create script run on a new database; false (with a skip reason) without a server.
  bool CreateOnServer(const std::string& database, std::string& skip) {
    std::string error;
    const std::string script = CreateScript(database, error);
    EXPECT_TRUE(error.empty()) << error;
    return RunOnServer(database, script, skip);
  }
  void Synchronize() {
    host.selection.entityIds = entities;
    host.selection.checkMissingObjects = true;
    model->SynchronizeWithDatabase(odbc_object(), "maria", nullptr, &host);
  }

  std::vector<int32_t> entities;
  tReviewHost host;
};

TEST_F(SyncMariaDbTest, TheDatabaseAsTheModelMadeItHasNoDifferences) {
  BuildShop();
  BuildKinds();
  std::string skip;
  if (!CreateOnServer("sync_same", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  Synchronize();
  EXPECT_EQ(host.noDiscrepancies, 1);
  EXPECT_TRUE(host.reviews.empty()) << host.reviews.front();
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
  EXPECT_EQ(host.messagesShown, 0);
}

TEST_F(SyncMariaDbTest, ChangesBehindTheModelsBackAreListedWithTheirActions) {
  BuildShop();
  std::string skip;
  if (!CreateOnServer("sync_changed", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(
      MariaRun("ALTER TABLE Customers ADD COLUMN Phone VARCHAR(20)\n;\n"
               "ALTER TABLE Orders MODIFY Note VARCHAR(50)\n;\n"
               "ALTER TABLE Customers ALTER COLUMN City SET DEFAULT 'Paris'\n;\n"
               "DROP TABLE Audit\n;\n"
               "CREATE TABLE Suppliers (SupplierId INT NOT NULL PRIMARY KEY, Name VARCHAR(40))"))
      << odbc_object()->LastError.Str();
  Synchronize();
  EXPECT_EQ(host.noDiscrepancies, 0);
  ASSERT_EQ(host.reviews.size(), 1u);
  EXPECT_EQ(host.reviews[0],
            "Entity \"Customers\" DiffersInDb impl=0\n"
            "  Field \"City\" DiffersInDb impl=0\n"
            "    . E_DEFAULT model=\"'Lyon'\" db=\"'Paris'\"\n"
            "  Field \"Phone\" NotInModel impl=0\n"
            "Entity \"Orders\" DiffersInDb impl=0\n"
            "  Field \"Note\" DiffersInDb impl=0\n"
            "    . LEN model=\"VARCHAR(20)\" db=\"VARCHAR(50)\"\n"
            "Entity \"Audit\" NotInDb impl=0\n"
            "Entity \"Suppliers\" NotInModel impl=0\n"
            "--\n"
            "Customers: Alter\n"
            "Orders: Alter\n"
            "Audit: Create\n"
            "Suppliers: Ignore\n");
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

// Every member of a table compared in one pass: the database made from the model's own script
// gives no differences, also where the server keeps a text in a form of its own or the trigger
// is written again with other blanks, line ends and letter case.
TEST_F(SyncMariaDbTest, MembersAsTheModelMadeThemHaveNoDifferences) {
  BuildMembers();
  std::string skip;
  if (!CreateTablesOnServer("sync_members_same", skip, true)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(
      MariaRun("DROP TRIGGER TR_ORDERS_NOTE\n;\n"
               "CREATE TRIGGER TR_ORDERS_NOTE BEFORE INSERT ON Orders FOR EACH ROW\n"
               "BEGIN\n   set new.Note   =  upper(new.Note);\r\nEND"))
      << odbc_object()->LastError.Str();
  host.selection.triggers = true;
  host.selection.missingTriggers = true;
  host.selection.missingForeignKeys = true;
  Synchronize();
  EXPECT_EQ(host.noDiscrepancies, 1);
  EXPECT_TRUE(host.reviews.empty()) << host.reviews.front();
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

// Each member changed behind the model's back appears once, with the property that changed.
TEST_F(SyncMariaDbTest, MembersChangedBehindTheModelsBackAreListed) {
  BuildMembers();
  std::string skip;
  if (!CreateTablesOnServer("sync_members_changed", skip, true)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(
      MariaRun("DROP INDEX IX_CUSTOMERS_NAME ON Customers\n;\n"
               "DROP INDEX IX_CUSTOMERS_CITY ON Customers\n;\n"
               "CREATE UNIQUE INDEX IX_CUSTOMERS_CITY ON Customers (City)\n;\n"
               "ALTER TABLE Orders DROP CONSTRAINT CK_ORDERS_AMOUNT\n;\n"
               "ALTER TABLE Orders ADD CONSTRAINT CK_ORDERS_AMOUNT CHECK (Amount > 0)\n;\n"
               "DROP TRIGGER TR_ORDERS_NOTE\n;\n"
               "CREATE TRIGGER TR_ORDERS_NOTE BEFORE INSERT ON Orders FOR EACH ROW\n"
               "BEGIN\n  SET NEW.Note = LOWER(NEW.Note);\nEND\n;\n"
               "ALTER TABLE Orders DROP FOREIGN KEY FK_ORDERS_CUSTOMERS\n;\n"
               "ALTER TABLE Orders ADD CONSTRAINT FK_ORDERS_CUSTOMERS FOREIGN KEY (CustomerId)"
               " REFERENCES Customers (CustomerId) ON DELETE CASCADE ON UPDATE RESTRICT\n;\n"
               "ALTER TABLE Orders DROP PRIMARY KEY, ADD PRIMARY KEY (OrderId, Line)"))
      << odbc_object()->LastError.Str();
  host.selection.triggers = true;
  host.selection.missingTriggers = true;
  host.selection.missingForeignKeys = true;
  Synchronize();
  EXPECT_EQ(host.noDiscrepancies, 0);
  ASSERT_EQ(host.reviews.size(), 1u);
  EXPECT_EQ(host.reviews[0],
            "Entity \"Customers\" DiffersInDb impl=0\n"
            "  Index \"IX_CUSTOMERS_NAME\" NotInDb impl=0\n"
            "  Index \"IX_CUSTOMERS_CITY\" DiffersInDb impl=1\n"
            "    . TYPE model=\"Regular\" db=\"Unique\"\n"
            "Entity \"Orders\" DiffersInDb impl=0\n"
            "  PK \"\" DiffersInDb impl=1\n"
            "    . Key model=\"OrderId\" db=\"ORDERID,LINE\"\n"
            "  Check \"CK_ORDERS_AMOUNT\" DiffersInDb impl=1\n"
            "    . CODE model=\"Amount >= 0\" db=\"`Amount` > 0\"\n"
            "  Trigger \"TR_ORDERS_NOTE\" DiffersInDb impl=1\n"
            "    . CODE model=\"BEGIN\n  SET NEW.NOTE = UPPER(NEW.NOTE);\nEND\" "
            "db=\"BEGIN\r\n  SET NEW.NOTE = LOWER(NEW.NOTE);\r\nEND\"\n"
            "  FK \"FK_ORDERS_CUSTOMERS\" DiffersInDb impl=1\n"
            "    . E_DEL_RULE model=\"Restrict\" db=\"Cascade\"\n"
            "--\n"
            "Customers: Alter\n"
            "Orders: Alter\n");
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

// The system's comparison of column defaults on the forms the server reports: every default the
// model can give comes back from the server in a form the comparison takes as the model's, and a
// default changed on the server still differs.
TEST_F(SyncMariaDbTest, DefaultsInTheServersFormAreTheModels) {
  const server_model::tBaseTypes& types = Types();
  struct tCase {
    const char* column;
    int32_t type;
    int32_t length;
    const char* modelDefault;
    const char* changedDefault;  // SQL of another default the server is given; null: none
  };
  const tCase cases[] = {
      {"Code", types.varchar, 10, "'A'", "'Z'"},
      {"Owner", types.varchar, 20, "'O''Brien'", "'O''Neil'"},
      {"Legacy", types.varchar, 10, "B", "'C'"},  // bare text of an older model
      {"Qty", types.integer, 0, "5", "6"},
      {"Digits", types.varchar, 10, "5", "'6'"},  // a number for a text column
      {"Price", types.decimal, 0, "0", "0.5"},
      {"Note", types.varchar, 20, "NULL", "'n'"},
      {"Day", types.date, 0, "CURRENT_DATE", "'2021-01-01'"},
      {"Fixed", types.date, 0, "'2020-01-01'", "'2020-01-02'"},
      {"Stamp", types.timestamp, 0, "current_timestamp()", nullptr},
      {"Placed", types.timestamp, 0, "CURRENT_TIMESTAMP", nullptr},
      // The server keeps a clock without a precision at the column's fraction of a second.
      {"Precise", 92241, 6, "CURRENT_TIMESTAMP", "'2021-01-01 00:00:00'"},
      {"Millis", 92241, 3, "CURRENT_TIMESTAMP(3)", "'2021-01-01 00:00:00'"},
      {"Tag", types.varchar, 40, "(UUID())", "'x'"},
      {"Flag", types.smallint, 0, "TRUE", "0"},
      {"Total", types.decimal, 0, "(1 + 2)", "4"},
  };
  const int32_t entity = Entity("Defaults");
  const int32_t id = Field(entity, "DefaultsId", types.integer);
  Key(entity, id);
  std::map<std::string, int32_t> fieldIds;
  for (const tCase& one : cases) {
    const int32_t field = Field(entity, one.column, one.type, one.length, one.type == types.decimal ? 2 : 0);
    fieldIds[one.column] = field;
    if (one.type == types.decimal) Put(field, "LEN", "10");
    Put(field, "E_DEFAULT", one.modelDefault);
  }
  std::string skip;
  if (!CreateOnServer("sync_defaults", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  // The model's default and the server's, through the comparison of the system.
  const auto compared = [&](const char* column, const std::string& modelValue, bool& same) {
    tRef<tOdbcColList> columns(odbc_object()->GetColumns("Defaults", "maria", "MYSQL 5", ""));
    ASSERT_TRUE(columns) << odbc_object()->LastError.Str();
    const int32_t position = columns->FindByName(column);
    ASSERT_GT(position, 0) << column;
    tString modelText(modelValue.c_str());
    tString serverText(static_cast<tOdbcColumn*>(columns->Item(position))->Default);
    const std::string reported = serverText.Str();
    tCompareEngine prepared(model.Get(), true);
    ASSERT_TRUE(prepared.IsReady());
    model->CurrentObject = fieldIds[column];  // as the pass compares the field
    EXPECT_TRUE(model->RunCompareTemplate("FIELD", "E_DEFAULT", "Field", modelText, serverText)) << column;
    EXPECT_EQ(std::string(serverText.Str()), reported) << column << ": the server's text is handed back";
    same = std::string(tDataModel::NormalizeSqlText(modelText).Str()) ==
           std::string(tDataModel::NormalizeSqlText(serverText).Str());
    if (!same) {
      EXPECT_EQ(std::string(modelText.Str()), modelValue)
          << column << ": a difference keeps the model's text";
    }
  };
  for (const tCase& one : cases) {
    bool same = false;
    compared(one.column, one.modelDefault, same);
    EXPECT_TRUE(same) << one.column << " " << one.modelDefault;
  }
  std::string changes;
  for (const tCase& one : cases) {
    if (one.changedDefault == nullptr) continue;
    changes += std::string(changes.empty() ? "ALTER TABLE Defaults " : ", ") + "ALTER COLUMN " + one.column +
               " SET DEFAULT " + one.changedDefault;
  }
  ASSERT_TRUE(MariaRun(changes)) << odbc_object()->LastError.Str() << "\n" << changes;
  for (const tCase& one : cases) {
    if (one.changedDefault == nullptr) continue;
    bool same = true;
    compared(one.column, one.modelDefault, same);
    EXPECT_FALSE(same) << one.column << " " << one.modelDefault << " against " << one.changedDefault;
  }
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

}  // namespace

}  // namespace sync_mariadb_test
