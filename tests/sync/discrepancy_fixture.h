#pragma once
// A comparison's result to report: a MYSQL 5 model made the program's way and a synchronisation
// session whose tree holds what a pass adds for it (a table that differs in a field's type, length
// and null rule, in its primary key and by a field on each side; a table missing in the database,
// one missing in the model, a view with a long statement, a domain that is the same, a user type
// with a differing attribute and a view whose name is longer than the tables' name fields), with
// an action chosen for every top-level node.

#include <string>
#include <vector>

#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/sync/sync_compare_fixture.h"

namespace discrepancy_test {

// The statement of the view in the model and in the database: longer than any character field.
inline std::string view_statement(const std::string& where) {
  std::string text = "SELECT ORDERS_ID, ORDERS_DATE, ORDERS_NOTE";
  for (int column = 1; column <= 30; ++column) text += ", COLUMN_" + std::to_string(column);
  return text + " FROM ORDERS WHERE " + where;
}

// A name of 70 two-byte characters: 140 bytes, cut to the 128 of the name fields.
inline std::string long_name() {
  std::string name = "V_";
  for (int i = 0; i < 70; ++i) name += "\xC3\x84";  // Ä
  return name;
}

class tDiscrepancyTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override { return {}; }

  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    session = std::make_unique<tSyncSession>(model.Get());
  }
  void TearDown() override {
    session.reset();
    sync_test::tSyncCompareTest::TearDown();
  }

  // The tree of the fixture, with the actions: ORDERS Alter, CUSTOMER Create, AUDIT_LOG Import,
  // V_OPEN_ORDERS Copy, D_MONEY Ignore, T_ADDRESS Drop, the long view Create.
  void MakeComparison() {
    tOdbcSync* tree = session->NewTree();
    tSyncEntity* orders = tree->AddEntityNode("ORDERS", DiffersInDb, 101, "", "", "", "");
    orders->AddChild("Field", "ORDERS_DATE", DiffersInDb, 1004, "TYPE", "DATE", "DATETIME", "");
    orders->AddChild("Field", "ORDERS_DATE", DiffersInDb, 1004, "LEN", "8", "19", "");
    orders->AddChild("Field", "ORDERS_DATE", DiffersInDb, 1004, "NULL", "F", "T", "");
    orders->AddChild("Field", "ORDERS_NOTE", NotInDb, 1005, "", "", "", "");
    orders->AddChild("Field", "LEGACY_CODE", NotInModel, 0, "", "", "", "");
    orders->AddChild("PK", "PK_ORDERS", DiffersInDb, 601, "INDEX_KEY", "ORDERS_ID", "ORDERS_ID,ORDERS_DATE",
                     "");
    // A member marked as differing that carries no attribute (nothing to show for it).
    orders->AddChild("Index", "IX_BARE", DiffersInDb, 602, "", "", "", "");
    tree->AddEntityNode("CUSTOMER", NotInDb, 102, "", "", "", "");
    tree->AddEntityNode("AUDIT_LOG", NotInModel, 0, "", "", "", "");
    tree->FindOrAdd("View", "V_OPEN_ORDERS", DiffersInDb, 701, "SQL",
                    view_statement("ORDERS_OPEN = 1").c_str(), view_statement("ORDERS_OPEN <> 0").c_str(),
                    "");
    tSyncObject* domain = tree->FindOrAdd("Domain", "D_MONEY", SameInDb, 801, "", "", "", "");
    domain->status = SameInDb;
    tSyncParent* type = tree->AddParentNode("User Type", "T_ADDRESS", DiffersInDb, 901, "", "", "", "");
    type->AddChild("Udt Attribute", "STREET", DiffersInDb, 902, "LEN", "40", "60", "");
    tree->FindOrAdd("View", long_name().c_str(), NotInDb, 702, "", "", "", "");

    session->ResetActions();
    const int32_t actions[] = {Alter, Create, Import, Copy, Ignore, Drop, Create};
    for (int32_t i = 0; i < 7; ++i) ASSERT_TRUE(session->SetAction(i + 1, actions[i]));
    ASSERT_EQ(tree->ChildCount(), 7);
  }

  std::unique_ptr<tSyncSession> session;
};

}  // namespace discrepancy_test
