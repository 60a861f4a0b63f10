// The alteration loop of a MYSQL model against the throwaway MariaDB: the create script run and
// rows put in, then the model changed in ten ways the way its editors change it; the comparison,
// the default actions of the review, the alter script written from MYSQL's own templates and
// submitted with the destructive statements confirmed. The next pass of the same run finds no
// difference, the statements are those every server of the name takes, and the rows of the
// columns the changes left alone are still there.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/objects/alternate_descr.h"
#include "model/data_model.h"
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

namespace sync_mysql_alter_test {

namespace {

using Lines = std::vector<std::string>;

// MYSQL base types (DDDEFDOM identifiers).
constexpr int32_t kInt = 92108;
constexpr int32_t kVarchar = 92101;
constexpr int32_t kChar = 92102;
constexpr int32_t kDecimal = 92110;
constexpr int32_t kDate = 92113;
constexpr int32_t kDatetime = 92115;

class SyncMysqlAlterTest : public sync_test::tServerAlterLoopTest<server_model::tServerModelTest> {
 protected:
  void SetUp() override {
    tServerAlterLoopTest::SetUp();
    if (HasFatalFailure()) return;
    NewModel("OldSync", "MYSQL");
    if (HasFatalFailure()) return;
    PrepareRun();
  }
  void Synchronize() {
    host.selection.entityIds = entities;
    host.selection.checkMissingObjects = true;
    host.selection.missingForeignKeys = false;  // MYSQL declares none
    model->SynchronizeWithDatabase(odbc_object(), "maria", nullptr, &host);
  }
  Lines Columns(const std::string& table) {
    return MariaRows(
        "SELECT CONCAT(COLUMN_NAME, ' ', COLUMN_TYPE, IF(IS_NULLABLE = 'YES', '', ' not null'), "
        "IFNULL(CONCAT(' "
        "default ', COLUMN_DEFAULT), '')) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
        "AND "
        "TABLE_NAME = '" +
        table + "' ORDER BY ORDINAL_POSITION");
  }
  Lines Indexes(const std::string& table) {
    return MariaRows(
        "SELECT CONCAT(INDEX_NAME, IF(NON_UNIQUE = 0, ' unique ', ' '), GROUP_CONCAT(COLUMN_NAME ORDER BY "
        "SEQ_IN_INDEX)) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = "
        "'" +
        table + "' GROUP BY INDEX_NAME, NON_UNIQUE ORDER BY INDEX_NAME");
  }
  void PutText(tDescriptor* record, const char* field, const std::string& value) {
    ASSERT_TRUE(put_field_text(record, field, value.c_str())) << field;
  }
};

TEST_F(SyncMysqlAlterTest, TenChangesReachTheDatabaseAndItsRowsStay) {
  const int32_t customers = Entity("Customers");
  Key(customers, Field(customers, "CustomerId", kInt));
  const int32_t name = Field(customers, "Name", kVarchar, 40);
  const int32_t code = Field(customers, "Code", kChar, 10);
  Field(customers, "Fax", kVarchar, 20);
  const int32_t email = Field(customers, "Email", kVarchar, 40);
  const int32_t orders = Entity("Orders");
  Key(orders, Field(orders, "OrderId", kInt));
  const int32_t note = Field(orders, "Note", kVarchar, 20);
  const int32_t quantity = Field(orders, "Qty", kInt);
  Put(quantity, "E_DEFAULT", "1");
  const int32_t price = Field(orders, "Price", kDecimal, 10, 2);
  SetRules("RRRR");
  const int32_t relation = Relate(customers, orders, '1', "FK_ORDERS_CUSTOMERS");
  const int32_t customerIndex = model->PeekId(ID_IDX);
  Index(orders, "IX_ORDERS_CUSTOMER", MigratedFields(relation), false);
  const int32_t audit = Entity("Audit");
  Key(audit, Field(audit, "AuditId", kInt));
  Field(audit, "Action", kVarchar, 30);
  entities = {customers, orders, audit};
  std::string skip;
  if (!CreateTablesOnServer("sync_mysql_alter", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(MariaRun(
      "INSERT INTO Customers VALUES (1, 'Ann', 'AB', '0101', 'ann@x'), (2, 'Bob', 'CD', NULL, 'bob@x')\n;\n"
      "INSERT INTO Orders (OrderId, Note, Price, CustomerId) VALUES (10, 'first', 1.25, 1), (11, 'second', "
      "2.5, 2)\n;\nINSERT INTO Audit VALUES (5, 'made')"))
      << odbc_object()->LastError.Str();

  // 1 a column added, 2 a length changed, 3 a column dropped, 4 a column made NOT NULL.
  Field(customers, "Phone", kVarchar, 20);
  Put(code, "LEN", "40");
  {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(customers));
    ASSERT_TRUE(fields->DeleteAt(fields->FindName("Fax")));
  }
  Put(name, "NULL", "F");
  // 5 a default changed, 6 a scale changed, 7 an index added, 8 an index renamed.
  Put(quantity, "E_DEFAULT", "2");
  Put(price, "LEN", "12");
  Put(price, "DEC", "3");
  Index(orders, "IX_ORDERS_NOTE", {note}, false);
  {
    tRef<tDescriptor> index(model->GetIndexById(customerIndex));
    ASSERT_TRUE(index);
    PutText(index.Get(), "PH_NAME", "IX_ORDERS_CUSTOMER");
    PutText(index.Get(), "NAME", "IX_ORDERS_CLIENT");
    index->Flush();
  }
  // 9 a column renamed, 10 a table renamed (and a column added to it under its new name).
  Put(email, "PH_NAME", "Email");
  Put(email, "NAME", "Mail");
  {
    tRef<tDescriptor> table(model->GetEntityById(audit));
    ASSERT_TRUE(table);
    PutText(table.Get(), "PH_NAME", "Audit");
    PutText(table.Get(), "NAME", "Journal");
    table->Flush();
  }
  Field(audit, "Remark", kVarchar, 10);
  // New columns whose defaults the older servers refuse (CURRENT_TIMESTAMP of a DATETIME among
  // them): added without them, and the next pass finds no difference in them.
  Put(Field(orders, "Placed", kDate), "E_DEFAULT", "CURRENT_DATE");
  Put(Field(orders, "Shipped", kDatetime), "E_DEFAULT", "CURRENT_TIMESTAMP");

  template_test::tTemplateTest::host.calls.clear();  // the create script's lines
  Synchronize();
  ASSERT_GE(host.reviews.size(), 1u);
  EXPECT_EQ(script_statements(host.dialog.script),
            (Lines{"ALTER TABLE `Customers` CHANGE COLUMN `Name` `Name` VARCHAR(40) NOT NULL",
                   "ALTER TABLE `Customers` CHANGE COLUMN `Code` `Code` CHAR(40)",
                   "ALTER TABLE `Customers` CHANGE COLUMN `Email` `Mail` VARCHAR(40)",
                   "ALTER TABLE `Customers` ADD COLUMN `Phone` VARCHAR(20)",
                   "ALTER TABLE `Customers` DROP COLUMN `Fax`", "DROP INDEX `IX_ORDERS_CUSTOMER` ON `Orders`",
                   "ALTER TABLE `Orders` CHANGE COLUMN `Qty` `Qty` INT DEFAULT 2",
                   "ALTER TABLE `Orders` CHANGE COLUMN `Price` `Price` DECIMAL(12,3)",
                   "ALTER TABLE `Orders` ADD COLUMN `Placed` DATE",
                   "ALTER TABLE `Orders` ADD COLUMN `Shipped` DATETIME",
                   "CREATE INDEX `IX_ORDERS_CLIENT` ON `Orders` (`CustomerId`)",
                   "CREATE INDEX `IX_ORDERS_NOTE` ON `Orders` (`Note`)", "RENAME TABLE `Audit` TO `Journal`",
                   "ALTER TABLE `Journal` ADD COLUMN `Remark` VARCHAR(10)"}))
      << host.reviews[0];
  EXPECT_EQ(host.reviews.size(), 1u) << "the pass after the submission still differs:\n"
                                     << host.reviews.back() << "\nscript:\n"
                                     << host.dialog.script;
  EXPECT_EQ(host.noDiscrepancies, 1) << host.dialog.script;
  Lines said;
  for (const std::string& call : template_test::tTemplateTest::host.calls)
    if (call.rfind("message:", 0) == 0) said.push_back(call.substr(8));
  EXPECT_EQ(said, (Lines{"Orders.Placed: MYSQL takes only a constant default (or CURRENT_TIMESTAMP of a "
                         "TIMESTAMP column); the default CURRENT_DATE is not written",
                         "Orders.Shipped: MYSQL takes only a constant default (or CURRENT_TIMESTAMP of a "
                         "TIMESTAMP column); the default CURRENT_TIMESTAMP is not written"}))
      << host.dialog.script;
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
  for (const std::string& call : host.dialog.calls)
    EXPECT_EQ(call.rfind("warn ", 0), std::string::npos) << call;

  // The database is the model's now, with the rows of the columns left alone.
  EXPECT_EQ(Columns("Customers"),
            (Lines{"CustomerId int(11) not null", "Name varchar(40) not null", "Code char(40) default NULL",
                   "Mail varchar(40) default NULL", "Phone varchar(20) default NULL"}));
  EXPECT_EQ(Columns("Orders"),
            (Lines{"OrderId int(11) not null", "Note varchar(20) default NULL", "Qty int(11) default 2",
                   "Price decimal(12,3) default NULL", "CustomerId int(11) not null",
                   "Placed date default NULL", "Shipped datetime default NULL"}));
  EXPECT_EQ(Indexes("Orders"),
            (Lines{"IX_ORDERS_CLIENT CustomerId", "IX_ORDERS_NOTE Note", "PRIMARY unique OrderId"}));
  EXPECT_TRUE(Columns("Audit").empty());
  EXPECT_EQ(MariaRows("SELECT CustomerId, Name, Code, Mail FROM Customers ORDER BY CustomerId"),
            (Lines{"1|Ann|AB|ann@x", "2|Bob|CD|bob@x"}));
  EXPECT_EQ(MariaRows("SELECT OrderId, Note, Price, CustomerId FROM Orders ORDER BY OrderId"),
            (Lines{"10|first|1.250|1", "11|second|2.500|2"}));
  EXPECT_EQ(MariaRows("SELECT AuditId, Action, IFNULL(Remark, '-') FROM Journal"), Lines{"5|made|-"});
}

// An alternate key added to a table with rows: declared as a unique index under the key's name,
// the form every server of MYSQL takes, and the rows stay.
TEST_F(SyncMysqlAlterTest, AnAlternateKeyIsDeclaredAsAUniqueIndex) {
  const int32_t members = Entity("Members");
  Key(members, Field(members, "MemberId", kInt));
  const int32_t email = Field(members, "Email", kVarchar, 40);
  const int32_t nick = Field(members, "Nick", kVarchar, 20);
  entities = {members};
  std::string skip;
  if (!CreateTablesOnServer("sync_mysql_ak", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(MariaRun("INSERT INTO Members VALUES (1, 'ann@x', 'ann'), (2, 'bob@x', 'bob')"))
      << odbc_object()->LastError.Str();
  AlternateKey(members, "AK_MEMBERS_CONTACT", {email, nick});
  Synchronize();
  ASSERT_GE(host.reviews.size(), 1u);
  EXPECT_EQ(script_statements(host.dialog.script),
            Lines{"ALTER TABLE `Members` ADD UNIQUE INDEX `AK_MEMBERS_CONTACT` (`Email`, `Nick`)"})
      << host.reviews[0];
  EXPECT_EQ(Indexes("Members"), (Lines{"AK_MEMBERS_CONTACT unique Email,Nick", "PRIMARY unique MemberId"}));
  EXPECT_FALSE(MariaRun("INSERT INTO Members VALUES (3, 'ann@x', 'ann')"));
  EXPECT_EQ(MariaRows("SELECT COUNT(*) FROM Members"), Lines{"2"});
}

}  // namespace

}  // namespace sync_mysql_alter_test
