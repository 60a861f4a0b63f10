// The table-data client over live tables of real servers (an SQLite file, PostgreSQL and MariaDB
// through unixODBC), on a MYSQL 5 model with CUSTOMER and ORDERS and the relationship between
// them made the way the program makes them. The grid is driven as a user drives it (cells typed,
// rows left, rows inserted and deleted); every change is checked through a second connection.
// Questions are answered by the recording main view; the look-up window by a runner the test
// installs, which also grabs it.

#include "browsers/sql_browser_client.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "agents/model_command_dialogs.h"
#include "browsers/data_check_browser_client.h"
#include "browsers/data_file_browser_client.h"
#include "browsers/double_browser_window.h"
#include "browsers/lookup_browser.h"
#include "browsers/model_browser_windows.h"
#include "gui/browser/browser_field.h"
#include "gui/button.h"
#include "gui/font.h"
#include "odbc/odbc_obj.h"
#include "tests/browsers/tab_browser_fixture.h"
#include "tests/support/odbc_servers.h"

namespace browsers_test {
namespace {

constexpr int32_t kCustomer = 301;
constexpr int32_t kOrders = 302;
constexpr int32_t kPlaces = 311;  // CUSTOMER -> ORDERS, CUST_ID migrated
constexpr int32_t kOk = 1;        // the delete's confirmation
constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;
constexpr const char* kConnection = "SHOP";
constexpr const char* kChecker = "CHECK";

// The driver manager keeps the ini paths it sees at the process's first ODBC call, which another
// test of this executable may make before these run: the temporary odbcinst.ini and odbc.ini
// are published before main.
const bool ini_files_published = [] {
  odbc_servers::tOdbcServers::Get();
  return true;
}();

enum class tServerKind { kSqlite, kPostgres, kMaria };

struct tServerCase {
  const char* name;
  tServerKind kind;
};

const odbc_servers::tServer& server_of(tServerKind kind) {
  odbc_servers::tOdbcServers& servers = odbc_servers::tOdbcServers::Get();
  switch (kind) {
    case tServerKind::kPostgres:
      return servers.Postgres();
    case tServerKind::kMaria:
      return servers.Maria();
    default:
      return servers.Sqlite();
  }
}

class SqlBrowserClientTest : public tBrowserClientTest, public ::testing::WithParamInterface<tServerCase> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(ini_files_published);
    tBrowserClientTest::SetUpTestSuite();
  }

  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    const odbc_servers::tServer& server = server_of(GetParam().kind);
    ODBC_REQUIRE_SERVER(server);
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {3001, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kCustomer, 2, {3002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {3011, "ORDER_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kOrders, 2, {3012, "NOTE", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddRelation(kPlaces, kCustomer, kOrders, '1', {}, RuleValues("PLACES", "RRIG"));
    model->PutSetting("CONNECT", kConnection);
    tOdbcObj* odbc = odbc_object();
    for (const char* name : {kConnection, kChecker}) {
      odbc->Disconnect(name, "");
      ASSERT_TRUE(odbc->Connect(name, false, false, server.user.c_str(), server.password.c_str(),
                                server.ConnectString().c_str(), "", model.Get()))
          << odbc->LastError.Str();
    }
    q = GetParam().kind == tServerKind::kMaria ? "`" : "\"";
    Exec("DROP TABLE IF EXISTS " + Q("ORDERS"));
    Exec("DROP TABLE IF EXISTS " + Q("CUSTOMER"));
    Exec("CREATE TABLE " + Q("CUSTOMER") + " (" + Q("CUST_ID") + " INT PRIMARY KEY, " + Q("NAME") +
         " VARCHAR(40))");
    Exec("CREATE TABLE " + Q("ORDERS") + " (" + Q("ORDER_ID") + " INT PRIMARY KEY, " + Q("CUST_ID") +
         " INT, " + Q("NOTE") + " VARCHAR(40))");
    Exec("INSERT INTO " + Q("CUSTOMER") + " VALUES (1, 'Ann'), (2, 'Bob'), (3, 'Cy')");
    Exec("INSERT INTO " + Q("ORDERS") + " VALUES (10, 1, 'first'), (11, 1, 'second'), (12, 2, 'third')");
  }

  void TearDown() override {
    tSqlBrowserClient::SetLookUpRunner(nullptr);
    grids.clear();
    for (tRef<tSqlBrowserClient>& client : sqlClients) client->Cleanup();
    sqlClients.clear();
    for (const char* name : {kConnection, kChecker}) odbc_object()->Disconnect(name, "");
    tBrowserClientTest::TearDown();
  }

  std::string Q(const std::string& name) const { return q + name + q; }

  // A statement on the checking connection; the test fails when it fails.
  void Exec(const std::string& text, const char* connection = kChecker) {
    const SQLRETURN code = odbc_object()->Execute(text.c_str(), nullptr, connection, ";", true, false);
    ASSERT_TRUE(odbc_succeeded(code)) << text << "\n" << odbc_object()->LastError.Str();
  }
  // The first column of every row of a query on the checking connection; NULL reads "<null>".
  std::vector<std::string> Rows(const std::string& query) {
    std::vector<std::string> rows;
    SQLHSTMT statement = nullptr;
    SQLAllocStmt(odbc_object()->GetConnection(kChecker), &statement);
    if (odbc_succeeded(odbc_object()->ExecDirect(query.c_str(), statement))) {
      while (odbc_succeeded(SQLFetch(statement))) {
        char buffer[512] = {};
        SQLLEN length = 0;
        SQLGetData(statement, 1, SQL_C_CHAR, buffer, sizeof buffer, &length);
        rows.emplace_back(length == SQL_NULL_DATA ? "<null>" : buffer);
      }
    } else {
      rows.push_back(std::string("<failed: ") + odbc_object()->LastError.Str() + ">");
    }
    SQLFreeStmt(statement, SQL_DROP);
    return rows;
  }

  // A live table of the model's connection running SELECT * over the table.
  tRef<tSqlTableDescr> Table(const std::string& table) {
    tRef<tSqlTableDescr> rows(
        new tSqlTableDescr(model.Get(), odbc_object(), kConnection, "", "", "", "", false, false));
    EXPECT_TRUE(rows->Requery(("SELECT * FROM " + Q(table)).c_str(), table.c_str(), table.c_str(), "1"))
        << odbc_object()->LastError.Str();
    return rows;
  }
  // The client as the agents make one: over the descriptor, its columns loaded.
  template <class Kind = tSqlBrowserClient>
  tRef<Kind> Client(tSqlTableDescr* table, const char* entityText = "", tSqlBrowserClient* linked = nullptr,
                    const tNumList* ids = nullptr) {
    tRef<Kind> client(new Kind(table, agent.Get(), entityText, linked, ids));
    client->BuildFields();
    sqlClients.emplace_back(client.Get());
    return client;
  }
  // The client's text of a record's named column.
  static std::string Text(tSqlBrowserClient* client, int32_t record, const char* column) {
    tString text;
    client->GetCellValue(record, client->FindField(column), text);
    return text.Str();
  }
  // The grid's cell typed and the row left, as a user types and presses Down: true when the
  // client let the grid leave the row.
  bool TypeAndLeaveRow(tTableBrowser* grid, int32_t record, const char* column, const std::string& text) {
    auto* client = static_cast<tXbaseBrowserClient*>(grid->GetClient());
    if (!OpenEditor(grid, record, client->FindField(column))) return false;
    client->GetFieldDescription(client->FindField(column))->kind->SetEditorText(text.c_str());
    pump();
    return grid->CommitEdit(true);
  }
  // The cell typed, the cursor moved to the next cell of the row (a plain cell end).
  bool Type(tTableBrowser* grid, int32_t record, const char* column, const std::string& text) {
    return EditCell(grid, record, column, text);
  }
  // The record of the row whose first column holds the text, -1 when none.
  static int32_t RecordOf(tSqlBrowserClient* client, const std::string& key) {
    for (int32_t record = client->GetFirstRecord(); record > 0; record = client->GetNextRecord(record, 1))
      if (Text(client, record, client->GetFieldName(1).Str()) == key) return record;
    return -1;
  }
  bool Asked(const std::string& text) const {
    for (const std::string& box : view->boxes)
      if (box.find(text) != std::string::npos) return true;
    return false;
  }

  std::string q;
  std::vector<tRef<tSqlBrowserClient>> sqlClients;
};

const std::vector<tServerCase> kServers = {
    {"sqlite", tServerKind::kSqlite}, {"postgres", tServerKind::kPostgres}, {"maria", tServerKind::kMaria}};

// Cases whose statements are those of the cases above or that involve no server behaviour run
// on the SQLite file alone.
class SqliteBrowserClientTest : public SqlBrowserClientTest {};
INSTANTIATE_TEST_SUITE_P(Sqlite, SqliteBrowserClientTest, ::testing::Values(kServers.front()),
                         [](const ::testing::TestParamInfo<tServerCase>& each) { return each.param.name; });

INSTANTIATE_TEST_SUITE_P(Servers, SqlBrowserClientTest, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<tServerCase>& each) { return each.param.name; });

// The columns of a live table: the model's titles, the key column marked, the rows of the table.
TEST_P(SqlBrowserClientTest, ColumnsAndFirstPage) {
  tRef<tSqlTableDescr> rows = Table("CUSTOMER");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  ASSERT_EQ(ColumnNames(client.Get()), (std::vector<std::string>{"CUST_ID", "NAME"}));
  EXPECT_EQ(std::string(client->GetFieldTitle(1).Str()), "Cust_id");
  EXPECT_TRUE(client->IsFieldMarked(1)) << "the primary key is marked";
  EXPECT_FALSE(client->IsFieldMarked(2));
  EXPECT_EQ(client->GetTitleColor(1), tSqlBrowserClient::kKeyTitleColor);
  EXPECT_EQ(client->GetRecordCount(), 3);
  EXPECT_EQ(Text(client.Get(), 2, "NAME"), "Bob");
  tTableBrowser* grid = Attach(client.Get());
  EXPECT_EQ(grid->GetCurrentRecord(), 1);
}

// A column the driver reports as not writable (an expression) is not offered for editing; the
// SQLite driver reports none.
TEST_P(SqlBrowserClientTest, ExpressionColumnsAreNotEditable) {
  tRef<tSqlTableDescr> rows(
      new tSqlTableDescr(model.Get(), odbc_object(), kConnection, "", "", "", "", false, false));
  ASSERT_TRUE(rows->Requery(("SELECT " + Q("CUST_ID") + ", " + Q("NAME") + ", UPPER(" + Q("NAME") +
                             ") AS SHOUT FROM " + Q("CUSTOMER"))
                                .c_str(),
                            "CUSTOMER", "CUSTOMER", "1"))
      << odbc_object()->LastError.Str();
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  const int32_t record = client->GetFirstRecord();
  EXPECT_TRUE(client->CanEditCell(record, client->FindField("NAME")));
  EXPECT_EQ(client->CanEditCell(record, client->FindField("SHOUT")), GetParam().kind == tServerKind::kSqlite);
}

// Typing in two cells of a row and leaving it sends one UPDATE with both; an emptied cell is
// NULL; trailing blanks of a VARCHAR value are kept.
TEST_P(SqlBrowserClientTest, EditedRowReachesTheDatabase) {
  tRef<tSqlTableDescr> rows = Table("ORDERS");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(client.Get(), "11");
  ASSERT_GT(record, 0);
  ASSERT_TRUE(Type(grid, record, "NOTE", "changed  "));
  EXPECT_EQ(Rows("SELECT " + Q("NOTE") + " FROM " + Q("ORDERS") + " WHERE " + Q("ORDER_ID") + " = 11"),
            (std::vector<std::string>{"second"}))
      << "nothing is written before the row is left";
  ASSERT_TRUE(TypeAndLeaveRow(grid, record, "CUST_ID", "2"));
  EXPECT_EQ(Rows("SELECT " + Q("NOTE") + " FROM " + Q("ORDERS") + " WHERE " + Q("ORDER_ID") + " = 11"),
            (std::vector<std::string>{"changed  "}))
      << "trailing blanks of a VARCHAR value are the user's";
  EXPECT_EQ(Rows("SELECT " + Q("CUST_ID") + " FROM " + Q("ORDERS") + " WHERE " + Q("ORDER_ID") + " = 11"),
            (std::vector<std::string>{"2"}));
  EXPECT_EQ(Text(client.Get(), record, "NOTE"), "changed  ") << "the grid shows the stored row";
  ASSERT_TRUE(TypeAndLeaveRow(grid, record, "NOTE", ""));
  EXPECT_EQ(Rows("SELECT " + Q("NOTE") + " FROM " + Q("ORDERS") + " WHERE " + Q("ORDER_ID") + " = 11"),
            (std::vector<std::string>{"<null>"}));
  EXPECT_TRUE(view->boxes.empty()) << view->boxes.front();
}

// A new row is inserted with the typed columns only; a deleted row leaves the table.
TEST_P(SqlBrowserClientTest, InsertAndDelete) {
  tRef<tSqlTableDescr> rows = Table("CUSTOMER");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  grid->InsertRecord();
  pump();
  const int32_t added = client->GetNewRow();
  ASSERT_GT(added, 0);
  EXPECT_TRUE(client->IsInserting());
  ASSERT_TRUE(Type(grid, added, "CUST_ID", "7"));
  ASSERT_TRUE(TypeAndLeaveRow(grid, added, "NAME", "Dee"));
  EXPECT_FALSE(client->IsInserting());
  EXPECT_EQ(Rows("SELECT " + Q("NAME") + " FROM " + Q("CUSTOMER") + " WHERE " + Q("CUST_ID") + " = 7"),
            (std::vector<std::string>{"Dee"}));
  // A new row left with nothing typed in it and its editor closed goes without a trace.
  grid->InsertRecord();
  pump();
  ASSERT_TRUE(client->IsInserting());
  ASSERT_TRUE(grid->CommitEdit(false));  // the editor closed, nothing typed
  EXPECT_TRUE(client->EndCellEdit(false, true));
  EXPECT_FALSE(client->IsInserting());
  EXPECT_EQ(client->GetRecordCount(), 4);
  view->answers = {kOk};
  const int32_t bob = RecordOf(client.Get(), "2");
  ASSERT_GT(bob, 0);
  EXPECT_TRUE(client->RemoveRecord(bob)) << odbc_object()->LastError.Str();
  EXPECT_EQ(Rows("SELECT " + Q("NAME") + " FROM " + Q("CUSTOMER") + " ORDER BY 1"),
            (std::vector<std::string>{"Ann", "Cy", "Dee"}));
  EXPECT_EQ(RecordOf(client.Get(), "2"), -1) << "the grid no longer shows the row";
}

// A new row left without any value is refused and stays; one whose INSERT fails asks, keeps the
// typed row on No and drops it on Yes, on both ways a row is left (with and without an editor).
TEST_P(SqlBrowserClientTest, FailedInsertAsksAndKeepsTheRowOnNo) {
  tRef<tSqlTableDescr> rows = Table("CUSTOMER");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  grid->InsertRecord();
  pump();
  int32_t added = client->GetNewRow();
  ASSERT_GT(added, 0);
  EXPECT_FALSE(TypeAndLeaveRow(grid, added, "NAME", "")) << "nothing typed: refused";
  EXPECT_TRUE(Asked(catalog_text(30357)));
  EXPECT_TRUE(client->IsInserting());
  client->EndCellEdit(true, false);  // the user's Escape: the edit dropped, the editor stays
  ASSERT_FALSE(client->EndCellEdit(false, false)) << "the end after a drop is skipped once";

  struct tCase {
    const char* name;
    bool withEditor;  // the row left from an open editor, else after a plain cell end
  };
  for (const tCase& each : {tCase{"from the editor", true}, tCase{"after the cell was left", false}}) {
    SCOPED_TRACE(each.name);
    view->boxes.clear();
    ASSERT_TRUE(client->IsInserting());
    added = client->GetNewRow();
    // A duplicate key: the database refuses the row.
    ASSERT_TRUE(Type(grid, added, "CUST_ID", "1"));
    view->answers = {kNo};
    const bool left = each.withEditor
                          ? TypeAndLeaveRow(grid, added, "NAME", "Twin")
                          : (Type(grid, added, "NAME", "Twin") && client->EndCellEdit(false, true));
    EXPECT_FALSE(left) << "No keeps the row";
    ASSERT_FALSE(view->boxes.empty());
    EXPECT_NE(view->boxes.back().find(catalog_text(30353)), std::string::npos) << view->boxes.back();
    EXPECT_NE(view->boxes.back().find(catalog_text(30355)), std::string::npos);
    EXPECT_TRUE(client->IsInserting());
    EXPECT_EQ(Text(client.Get(), added, "NAME"), "Twin") << "the typed values stay";
    EXPECT_EQ(Text(client.Get(), added, "CUST_ID"), "1");
  }
  view->answers = {kYes};
  EXPECT_TRUE(client->EndCellEdit(false, true)) << "Yes cancels the insert";
  EXPECT_FALSE(client->IsInserting());
  EXPECT_EQ(client->GetRecordCount(), 3);
  EXPECT_EQ(Rows("SELECT " + Q("NAME") + " FROM " + Q("CUSTOMER") + " ORDER BY 1"),
            (std::vector<std::string>{"Ann", "Bob", "Cy"}));
}

// An update or delete of a row another user deleted meanwhile says so and shows the table as
// it is now, instead of reporting success.
TEST_P(SqlBrowserClientTest, RowDeletedByAnotherUserIsSaid) {
  tRef<tSqlTableDescr> rows = Table("CUSTOMER");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  const int32_t bob = RecordOf(client.Get(), "2");
  ASSERT_GT(bob, 0);
  ASSERT_TRUE(Type(grid, bob, "NAME", "Robert"));
  Exec("DELETE FROM " + Q("CUSTOMER") + " WHERE " + Q("CUST_ID") + " = 2");
  EXPECT_TRUE(TypeAndLeaveRow(grid, bob, "NAME", "Rob"));
  ASSERT_FALSE(view->boxes.empty()) << "the lost update is said";
  EXPECT_NE(view->boxes.back().find(catalog_text(39163)), std::string::npos) << view->boxes.back();
  EXPECT_EQ(client->GetRecordCount(), 2) << "the rows were read again";
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Q("CUSTOMER")), (std::vector<std::string>{"2"}));

  view->boxes.clear();
  const int32_t cy = RecordOf(client.Get(), "3");
  Exec("DELETE FROM " + Q("CUSTOMER") + " WHERE " + Q("CUST_ID") + " = 3");
  view->answers = {kOk};
  EXPECT_FALSE(client->RemoveRecord(cy));
  EXPECT_TRUE(Asked(catalog_text(39163)));
  EXPECT_EQ(client->GetRecordCount(), 1);
}

// The detail follows its master's row through the relationship; a master without a key value
// shows no child rows; a new detail row starts with the master's key.
TEST_P(SqlBrowserClientTest, DetailFollowsTheMaster) {
  tRef<tSqlTableDescr> detailRows(
      new tSqlTableDescr(model.Get(), odbc_object(), kConnection, "", "", "", "", false, false));
  tRef<tSqlBrowserClient> detail = Client(detailRows.Get(), "CUSTOMER");
  ASSERT_EQ(detail->GetRelationCount(), 1);
  ASSERT_TRUE(detail->SelectRelation(1, nullptr));
  detail->BuildFields();
  EXPECT_EQ(detail->GetRecordCount(), 0) << "no master row: the child's columns without rows";
  EXPECT_EQ(ColumnNames(detail.Get()), (std::vector<std::string>{"ORDER_ID", "CUST_ID", "NOTE"}));
  const std::string entry = static_cast<tStringList*>(detail->GetRelationList())->At(1)->Str();
  EXPECT_EQ(entry.rfind("ORDERS;;;", 0), 0u) << entry;
  EXPECT_NE(entry.find("CUSTOMER.CUST_ID = ORDERS.CUST_ID"), std::string::npos) << entry;

  tRef<tSqlTableDescr> masterRows = Table("CUSTOMER");
  tRef<tSqlBrowserClient> master = Client(masterRows.Get(), "", detail.Get());
  tTableBrowser* masterGrid = Attach(master.Get());
  tTableBrowser* detailGrid = Attach(detail.Get());
  detail->SetMaster(masterGrid, master.Get());
  masterGrid->GoToRecord(RecordOf(master.Get(), "1"));
  pump();
  master->PositionChanged(masterGrid->GetCurrentRecord(), 1, masterGrid);
  EXPECT_EQ(ColumnTexts(detail.Get(), "NOTE"), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(detail->HasFieldFont(detail->FindField("CUST_ID"))) << "the join column";
  EXPECT_FALSE(detail->CanEditCell(1, detail->FindField("CUST_ID")));
  masterGrid->GoToRecord(RecordOf(master.Get(), "3"));
  pump();
  master->PositionChanged(masterGrid->GetCurrentRecord(), 1, masterGrid);
  EXPECT_EQ(detail->GetRecordCount(), 0) << "Cy has no orders";

  // A new order of Cy's starts with Cy's key.
  detailGrid->InsertRecord();
  pump();
  const int32_t added = detail->GetNewRow();
  ASSERT_GT(added, 0);
  EXPECT_EQ(Text(detail.Get(), added, "CUST_ID"), "3");
  ASSERT_TRUE(TypeAndLeaveRow(detailGrid, added, "ORDER_ID", "20"));
  EXPECT_EQ(Rows("SELECT " + Q("CUST_ID") + " FROM " + Q("ORDERS") + " WHERE " + Q("ORDER_ID") + " = 20"),
            (std::vector<std::string>{"3"}));

  // A master row whose key is empty shows no child rows (no sentinel value is bound).
  Exec("INSERT INTO " + Q("CUSTOMER") + " VALUES (4, 'Nul')");
  Exec("UPDATE " + Q("ORDERS") + " SET " + Q("CUST_ID") + " = NULL WHERE " + Q("ORDER_ID") + " = 12");
  tRef<tDescriptor> noKey(new tStrDescr());
  EXPECT_TRUE(detail->RefreshForMaster(noKey.Get()));
  EXPECT_EQ(detail->GetRecordCount(), 0);
  EXPECT_TRUE(view->boxes.empty()) << view->boxes.front();
}

// Sorting on a column: ascending, then descending on the same column, back on the row that was
// current; the statement is left as it was (the order is kept apart and names the column by number).
TEST_P(SqlBrowserClientTest, SortOnColumn) {
  tRef<tSqlTableDescr> rows = Table("CUSTOMER");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  const std::string statement = rows->GetStatement().Str();
  grid->GoToRecord(RecordOf(client.Get(), "2"));
  client->SortOnField(client->FindField("NAME"), grid);
  EXPECT_EQ(ColumnTexts(client.Get(), "NAME"), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  client->SortOnField(client->FindField("NAME"), grid);
  EXPECT_EQ(ColumnTexts(client.Get(), "NAME"), (std::vector<std::string>{"Cy", "Bob", "Ann"}));
  EXPECT_EQ(std::string(client->GetOrderBy().Str()), "2 DESC");
  EXPECT_EQ(Text(client.Get(), grid->GetCurrentRecord(), "NAME"), "Bob") << "the grid stays on Bob";
  EXPECT_EQ(std::string(rows->GetStatement().Str()), statement);
  client->SortOnField(client->FindField("NAME"), grid);
  EXPECT_EQ(ColumnTexts(client.Get(), "NAME"), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
}

// The look-up from ORDERS.CUST_ID: the button beside the open editor, the window on the
// customer of the current value, the picked customer's key taken into the row and written.
TEST_P(SqlBrowserClientTest, LookUpTakesThePickedKey) {
  tRef<tSqlTableDescr> rows = Table("ORDERS");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  const int32_t order = RecordOf(client.Get(), "12");
  ASSERT_GT(order, 0);
  const int32_t field = client->FindField("CUST_ID");
  ASSERT_TRUE(OpenEditor(grid, order, field));
  ASSERT_NE(client->GetLookUpButton(), nullptr) << "a foreign-key column offers the look-up";
  EXPECT_EQ(std::string(client->GetLookUpButton()->GetText().Str()), catalog_text(30362));
  std::string shownName;
  std::string caption;
  tSqlBrowserClient::SetLookUpRunner([&](tDalvoLookUpBrowserView* lookUp) {
    lookUp->Show();
    pump();
    caption = lookUp->GetText().Str();
    auto* source = static_cast<tSqlBrowserClient*>(lookUp->GetLookUp()->GetClient());
    const int32_t current = lookUp->GetLookUp()->GetCurrentRecord();
    shownName = Text(source, current, "NAME");
    const QImage picture = grab(lookUp->GetHandle(), "sql_lookup");
    EXPECT_FALSE(picture.isNull());
    return RecordOf(source, "3");
  });
  EXPECT_TRUE(client->OnLookUp(nullptr, kPlaces));
  EXPECT_EQ(shownName, "Bob") << "the window opens on the customer of the current key";
  EXPECT_NE(caption.find("CUSTOMER"), std::string::npos) << caption;
  EXPECT_EQ(Text(client.Get(), order, "CUST_ID"), "3") << "the picked key is in the row";
  tString shown;
  client->GetFieldDescription(field)->kind->GetEditorValue(shown);
  EXPECT_EQ(std::string(tString(shown.Trim()).Str()), "3") << "and in the open editor";
  ASSERT_TRUE(grid->CommitEdit(true));
  EXPECT_EQ(Rows("SELECT " + Q("CUST_ID") + " FROM " + Q("ORDERS") + " WHERE " + Q("ORDER_ID") + " = 12"),
            (std::vector<std::string>{"3"}));
}

// The table-data grid as a user sees it: the rows, the key column's title coloured.
TEST_P(SqliteBrowserClientTest, GridOnScreen) {
  tRef<tSqlTableDescr> rows = Table("ORDERS");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  pump();
  const QImage picture = grab(grid->GetHandle(), "sql_grid");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GE(count_text_lines(picture, QRect(0, 0, picture.width(), picture.height())), 4);
  EXPECT_GT(count_colour(picture, tSqlBrowserClient::kKeyTitleColor, QRect(0, 0, picture.width(), 40)), 20)
      << "the key column's title is coloured";
}

// Tables without a primary key refuse editing, inserting and deleting with a warning.
TEST_P(SqlBrowserClientTest, TableWithoutKeyRefusesChanges) {
  Exec("DROP TABLE IF EXISTS " + Q("LOOSE"));
  Exec("CREATE TABLE " + Q("LOOSE") + " (" + Q("A") + " INT)");
  Exec("INSERT INTO " + Q("LOOSE") + " VALUES (1)");
  tRef<tSqlTableDescr> rows = Table("LOOSE");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  EXPECT_FALSE(OpenEditor(grid, 1, 1));
  EXPECT_TRUE(Asked(catalog_text(30374)));
  EXPECT_EQ(client->NewRecord(), -1);
  EXPECT_TRUE(Asked(catalog_text(30360)));
  view->answers = {kOk};
  EXPECT_FALSE(client->RemoveRecord(1));
  EXPECT_TRUE(Asked(catalog_text(30361)));
  Exec("DROP TABLE " + Q("LOOSE"));
}

// The data-check client: marked columns whatever their case, an empty text marks nothing, the
// titles of marked columns underlined.
TEST_P(SqliteBrowserClientTest, DataCheckMarksColumns) {
  tRef<tSqlTableDescr> rows = Table("ORDERS");
  tRef<tDataCheckBrowserClient> client = Client<tDataCheckBrowserClient>(rows.Get());
  struct tCase {
    const char* text;
    std::vector<bool> marked;  // ORDER_ID, CUST_ID, NOTE
  };
  for (const tCase& each : {tCase{"cust_id;", {false, true, false}},
                            tCase{"NOTE|order_id|", {true, false, true}}, tCase{"", {false, false, false}}}) {
    client->SetMarkedColumns(each.text);
    for (int32_t field = 1; field <= 3; ++field) {
      EXPECT_EQ(client->IsMarkedColumn(field), each.marked[field - 1]) << each.text << " " << field;
      tFont* font = client->GetTitleFont(field);
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->IsUnderline(), each.marked[field - 1]) << each.text << " " << field;
    }
  }
}

}  // namespace
}  // namespace browsers_test

namespace browsers_test {
namespace {

// Following a relation: the master shows the child rows of the row it came from, their link
// columns fixed to the parent's key (a new row starts with it); going back returns to the
// parent's row; with nothing followed GoBack answers -1.
TEST_P(SqliteBrowserClientTest, FollowRelationAndBack) {
  tRef<tSqlTableDescr> detailRows(
      new tSqlTableDescr(model.Get(), odbc_object(), kConnection, "", "", "", "", false, false));
  tRef<tSqlBrowserClient> detail = Client(detailRows.Get(), "CUSTOMER");
  ASSERT_TRUE(detail->SelectRelation(1, nullptr));
  detail->BuildFields();
  tRef<tSqlTableDescr> masterRows = Table("CUSTOMER");
  tRef<tSqlBrowserClient> master = Client(masterRows.Get(), "", detail.Get());
  EXPECT_EQ(master->GoBack(), -1) << "nothing followed";
  const int32_t ann = RecordOf(master.Get(), "1");
  master->PositionChanged(ann, 1, nullptr);
  ASSERT_EQ(detail->GetRecordCount(), 2);
  master->FollowRelation(nullptr, ann);
  EXPECT_TRUE(master->IsInScope());
  EXPECT_NE(detail->GetSqlTable(), master->GetSqlTable()) << "the detail keeps rows of its own";
  EXPECT_EQ(std::string(master->GetTableCaption().Str()), "ORDERS");
  EXPECT_EQ(ColumnTexts(master.Get(), "NOTE"), (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(master->HasDetail()) << "ORDERS is nobody's parent";
  const int32_t link = master->FindField("CUST_ID");
  EXPECT_TRUE(master->HasFieldFont(link));
  EXPECT_FALSE(master->CanEditCell(1, link)) << "the followed link is fixed";
  EXPECT_TRUE(master->CanEditCell(1, master->FindField("NOTE")));
  const int32_t added = master->NewRecord();
  ASSERT_GT(added, 0);
  EXPECT_EQ(Text(master.Get(), added, "CUST_ID"), "1") << "a new row inside the followed relation";
  view->answers = {kOk};
  EXPECT_TRUE(master->RemoveRecord(added)) << "the new row is dropped";
  tSqlTableDescr* followed = master->GetSqlTable();
  EXPECT_EQ(master->GoBack(), ann);
  EXPECT_EQ(detail->GetSqlTable(), followed) << "the children of the row left";
  EXPECT_FALSE(master->IsInScope());
  EXPECT_TRUE(master->HasDetail());
  EXPECT_EQ(std::string(master->GetTableCaption().Str()), "CUSTOMER");
  EXPECT_EQ(ColumnNames(master.Get()), (std::vector<std::string>{"CUST_ID", "NAME"}));
}

// Sorting and re-running wait until the cell editor is closed.
TEST_P(SqliteBrowserClientTest, QuitEditFirst) {
  tRef<tSqlTableDescr> rows = Table("CUSTOMER");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_TRUE(OpenEditor(grid, 1, client->FindField("NAME")));
  const std::vector<std::pair<const char*, std::function<void()>>> refused = {
      {"sort", [&] { client->SortOnField(client->FindField("NAME"), grid); }},
      {"re-run", [&] { client->Requery(1, grid); }}};
  for (const auto& [name, act] : refused) {
    view->boxes.clear();
    act();
    EXPECT_TRUE(Asked(catalog_text(30381))) << name;
  }
  EXPECT_TRUE(client->GetOrderBy().IsEmpty() || std::string(client->GetOrderBy().Str()) == "1");
}

// The data-check description is the same whatever row is current.
TEST_P(SqliteBrowserClientTest, DataCheckDescribe) {
  tRef<tSqlTableDescr> rows = Table("ORDERS");
  tRef<tDataCheckBrowserClient> client = Client<tDataCheckBrowserClient>(rows.Get());
  client->SetDescription("Orders without a customer");
  for (int32_t record : {1, 3}) {
    view->calls.clear();
    client->ShowDetails(record);
    EXPECT_EQ(view->calls, (std::vector<std::string>{"ShowTextWindow"})) << record;
  }
}

// The data-file client over a real xBase table (the model's own entity table stands in for an
// entity's data file): titles and messages from the column list, every column read-only, the
// file's index tags as the sort orders.
class DataFileClientTest : public tBrowserClientTest {};

TEST_F(DataFileClientTest, ColumnsFromTheListAndTagsAsSortOrders) {
  tRef<pFldData_tCollect> columns(new pFldData_tCollect);
  columns->Add(new tFldData("NAME", "Entity name", "Give it a name"));
  columns->Add(new tFldData("TITLE", "Shown title", "   "));
  tTableDescr* table = model->GetEntitiesDescr();
  tRef<tDataFileBrowserClient> client(new tDataFileBrowserClient(table, agent.Get(), columns.Get()));
  client->BuildFields();
  clients.emplace_back(client.Get());
  struct tCase {
    const char* column;
    const char* title;        // nullptr: the descriptor's own, kept
    const char* description;  // "" : the title
  };
  for (const tCase& each : {tCase{"NAME", "Entity name", "Give it a name"}, tCase{"TITLE", "Shown title", ""},
                            tCase{"IDENTIFIER", nullptr, ""}}) {
    const int32_t field = client->FindField(each.column);
    ASSERT_GT(field, 0) << each.column;
    tXbaseBrowserField* description = client->GetFieldDescription(field);
    EXPECT_TRUE(description->readOnly) << each.column;
    const std::string title = description->title.Str();
    if (each.title == nullptr) {
      EXPECT_EQ(title.find("name"), std::string::npos) << "no item matched: " << title;
      continue;
    }
    EXPECT_EQ(title, each.title) << each.column;
    EXPECT_EQ(std::string(description->description.Str()), *each.description ? each.description : title)
        << each.column;
  }
  tStringList names;
  tStringList keys;
  client->ListSortOrders(&names, &keys);
  EXPECT_GT(names.Count(), 0) << "the table's index tags";
  EXPECT_EQ(names.Count(), keys.Count());
  EXPECT_TRUE(client->HasSortOrders());
}

}  // namespace
}  // namespace browsers_test

namespace browsers_test {
namespace {

// Columns whose names are a key word, hold a blank or a quote are written as the table names
// them; a 100 KB text goes and comes back whole; the order of a sort on such a column is right.
TEST_P(SqlBrowserClientTest, OddColumnNamesAndLongValues) {
  const std::string text = GetParam().kind == tServerKind::kMaria ? "LONGTEXT" : "TEXT";
  Exec("DROP TABLE IF EXISTS " + Q("ODD"));
  Exec("CREATE TABLE " + Q("ODD") + " (" + Q("id") + " INT PRIMARY KEY, " + Q("order") + " VARCHAR(20), " +
       Q("a b") + " VARCHAR(20), " + Q("it's") + " VARCHAR(20), " + Q("body") + " " + text + ")");
  Exec("INSERT INTO " + Q("ODD") + " VALUES (1, 'b', 'x', 'y', 'short'), (2, 'a', 'x', 'y', NULL)");
  tRef<tSqlTableDescr> rows = Table("ODD");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  EXPECT_EQ(ColumnNames(client.Get()), (std::vector<std::string>{"ID", "ORDER", "A B", "IT'S", "BODY"}));
  struct tCase {
    const char* field;
    const char* column;
    const char* value;
  };
  for (const tCase& each :
       {tCase{"ORDER", "order", "c"}, tCase{"A B", "a b", "blank"}, tCase{"IT'S", "it's", "q'q"}}) {
    ASSERT_TRUE(TypeAndLeaveRow(grid, 1, each.field, each.value)) << each.column;
    EXPECT_EQ(Rows("SELECT " + Q(each.column) + " FROM " + Q("ODD") + " WHERE " + Q("id") + " = 1"),
              (std::vector<std::string>{each.value}))
        << each.column;
  }
  const std::string big(100000, 'z');
  const int32_t body = client->FindField("BODY");
  ASSERT_TRUE(client->SetCellValue(2, body, big.c_str()));
  EXPECT_TRUE(client->EndCellEdit(false, true)) << "the row left with its editor closed is written";
  const std::string length = GetParam().kind == tServerKind::kMaria ? "CHAR_LENGTH" : "LENGTH";
  EXPECT_EQ(Rows("SELECT " + length + "(" + Q("body") + ") FROM " + Q("ODD") + " WHERE " + Q("id") + " = 2"),
            (std::vector<std::string>{"100000"}));
  EXPECT_EQ(Text(client.Get(), 2, "BODY").size(), big.size()) << "the grid reads the value whole";
  client->SortOnField(client->FindField("ORDER"), grid);
  EXPECT_EQ(ColumnTexts(client.Get(), "ORDER"), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(view->boxes.empty()) << view->boxes.front();
}

}  // namespace
}  // namespace browsers_test

namespace browsers_test {
namespace {

// A table of 100,000 rows: the grid shows its first page and its last row, and the client never
// walks the rows to count them.
TEST_P(SqlBrowserClientTest, BigTablePages) {
  constexpr int32_t kRows = 100000;
  Exec("DROP TABLE IF EXISTS " + Q("BIG"));
  Exec("CREATE TABLE " + Q("BIG") + " (" + Q("ID") + " INT PRIMARY KEY, " + Q("NOTE") + " VARCHAR(20))");
  const std::string count = std::to_string(kRows);
  switch (GetParam().kind) {
    case tServerKind::kPostgres:
      Exec("INSERT INTO " + Q("BIG") + " SELECT i, 'row ' || i FROM generate_series(1, " + count + ") i");
      break;
    case tServerKind::kMaria:
      Exec("SET SESSION max_recursive_iterations = " + std::to_string(kRows + 1));
      Exec("INSERT INTO " + Q("BIG") +
           " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + count +
           ") SELECT i, CONCAT('row ', i) FROM n");
      break;
    default:
      Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + count +
           ") INSERT INTO " + Q("BIG") + " SELECT i, 'row ' || i FROM n");
  }
  tRef<tSqlTableDescr> rows = Table("BIG");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  EXPECT_EQ(client->GetRecordCount(), kRows);
  EXPECT_EQ(grid->GetCurrentRecord(), 1);
  EXPECT_EQ(Text(client.Get(), 1, "NOTE"), "row 1");
  const int32_t last = client->GetLastRecord();
  grid->GoToRecord(last);
  pump();
  EXPECT_EQ(Text(client.Get(), grid->GetCurrentRecord(), "NOTE"), "row " + count);
  Exec("DROP TABLE " + Q("BIG"));
}

}  // namespace
}  // namespace browsers_test

namespace browsers_test {
namespace {

// The entity's indexes of more than one member are the sort orders; choosing one orders the rows
// by its members and keeps the current row.
TEST_P(SqliteBrowserClientTest, SortOrdersFromTheIndexes) {
  AddIndex(kCustomer, 3101, 1, "BY_NAME", "", false, {{3002, false}});
  AddIndex(kCustomer, 3102, 2, "BY_NAME_ID", "", false, {{3002, false}, {3001, true}});
  Exec("INSERT INTO " + Q("CUSTOMER") + " VALUES (0, 'Cy')");
  tRef<tSqlTableDescr> rows = Table("CUSTOMER");
  tRef<tSqlBrowserClient> client = Client(rows.Get());
  tTableBrowser* grid = Attach(client.Get());
  tStringList names;
  tStringList keys;
  client->ListSortOrders(&names, &keys);
  ASSERT_EQ(names.Count(), 1) << "an index of one member is no sort order";
  EXPECT_EQ(std::string(names.At(1)->Str()), "BY_NAME_ID");
  EXPECT_TRUE(client->HasSortOrders());
  grid->GoToRecord(RecordOf(client.Get(), "3"));
  ASSERT_TRUE(client->SelectSortOrder("BY_NAME_ID", grid));
  EXPECT_EQ(ColumnTexts(client.Get(), "CUST_ID"), (std::vector<std::string>{"1", "2", "0", "3"}));
  EXPECT_EQ(Text(client.Get(), grid->GetCurrentRecord(), "CUST_ID"), "3") << "the grid stays on its row";
  EXPECT_EQ(std::string(client->GetSortOrder().Str()), "BY_NAME_ID");
}

}  // namespace
}  // namespace browsers_test

namespace browsers_test {
namespace {

// The window the agent's physical-data request opens: the table's rows as the master, the
// entity's relationships as detail tabs below, the detail following the master's row; a
// statement that fails opens nothing and says why. Grabbed and looked at.
TEST_P(SqliteBrowserClientTest, ThePhysicalDataRequestOpensTheMasterDetailWindow) {
  tDataBrowserRequest request;
  request.caption = "Physical Data (CUSTOMER)";
  request.connection = kConnection;
  request.statement = tString(("SELECT * FROM " + Q("CUSTOMER")).c_str());
  request.tableName = "CUSTOMER";
  request.entityName = "CUSTOMER";
  request.layoutFile = tString((std::string(model->GetFolder().Str()) + "/CUSTOMER.brw").c_str());
  request.helpTopic = 123;
  tRef<tClassX> made(open_data_browser(agent.Get(), request));
  auto* window = dynamic_cast<tDalvoDoubleBrowserView*>(made.Get());
  ASSERT_NE(window, nullptr);
  window->Show();
  pump();
  tDalvoCompositDoubleBrowser* composite = window->GetDouble();
  ASSERT_NE(composite, nullptr);
  ASSERT_NE(composite->GetMasterGrid(), nullptr);
  EXPECT_EQ(composite->GetMasterGrid()->GetClient()->GetRecordCount(), 3) << "Ann, Bob and Cy";
  auto* detail = dynamic_cast<tSqlBrowserClient*>(composite->GetDetailSource());
  ASSERT_NE(detail, nullptr) << "ORDERS below CUSTOMER";
  // Held here only to see that the closed window lets both go, with their open statements.
  const tRef<tSqlBrowserClient> heldDetail(detail);
  const tRef<tSqlBrowserClient> heldMaster(
      dynamic_cast<tSqlBrowserClient*>(composite->GetMasterGrid()->GetClient()));
  ASSERT_NE(composite->GetDetailTabs(), nullptr);
  EXPECT_EQ(composite->GetDetailTabs()->GetTabCount(), 1);
  composite->GetMasterGrid()->GoToRecord(composite->GetMasterGrid()->GetClient()->GetFirstRecord());
  pump();
  EXPECT_EQ(detail->GetRecordCount(), 2) << "Ann's two orders";
  const QImage picture = grab(window->GetHandle(), "physical_data_window");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GE(count_text_lines(picture, QRect(0, 0, picture.width(), picture.height())), 6);
  // Closed as the user closes it; without an agent's close callback the test lets it go.
  SendMessageA(window->GetHandle(), WM_CLOSE, 0, 0);
  pump();
  if (!window->IsDead()) window->Kill();
  made.Reset(nullptr);
  pump();
  EXPECT_EQ(heldMaster->RefCount(), 1) << "the closed window still holds the master's rows";
  EXPECT_EQ(heldDetail->RefCount(), 1) << "the closed window still holds the detail's rows";

  request.statement = tString(("SELECT * FROM " + Q("NOWHERE")).c_str());
  view->boxes.clear();
  EXPECT_EQ(open_data_browser(agent.Get(), request), nullptr);
  EXPECT_FALSE(view->boxes.empty()) << "the failure is said";
}

}  // namespace
}  // namespace browsers_test

namespace browsers_test {
namespace {

// What the modal run showed, taken by a timer inside its loop, which then closes the window as
// the user would.
struct tModalLook {
  std::string caption;
  int32_t rows = -1;
  bool hasDetail = true;
  QImage picture;
};
tModalLook modalLook;

void CALLBACK look_and_close(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto* window = dynamic_cast<tDalvoDoubleBrowserView*>(tGUI::Get().GetTopModal());
  if (window == nullptr) return;
  modalLook.caption = window->GetText().Str();
  if (tDalvoCompositDoubleBrowser* composite = window->GetDouble()) {
    modalLook.rows = composite->GetMasterGrid()->GetClient()->GetRecordCount();
    modalLook.hasDetail = composite->GetDetailSource() != nullptr;
  }
  modalLook.picture = grab(window->GetHandle(), "view_data_window");
  PostMessageA(window->GetHandle(), WM_CLOSE, 0, 0);
}

TEST_P(SqliteBrowserClientTest, AViewsRowsRunModallyUntilClosed) {
  tDataBrowserRequest request;
  request.caption = "Physical Data of View (ORDER_LIST)";
  request.connection = kConnection;
  request.statement = tString(("SELECT * FROM " + Q("ORDERS")).c_str());
  request.tableName = "ORDER_LIST";
  request.layoutFile = tString((std::string(model->GetFolder().Str()) + "/ORDER_LIST.brw").c_str());
  request.options = 7;
  request.modal = true;
  modalLook = {};
  ASSERT_NE(SetTimer(nullptr, 0, 10, look_and_close), 0U);
  EXPECT_EQ(open_data_browser(agent.Get(), request), nullptr) << "the window has run and gone";
  EXPECT_EQ(modalLook.caption, "Physical Data of View (ORDER_LIST)");
  EXPECT_EQ(modalLook.rows, 3) << "every order";
  EXPECT_FALSE(modalLook.hasDetail) << "a view's rows have no detail tabs";
  ASSERT_FALSE(modalLook.picture.isNull());
  EXPECT_GE(
      count_text_lines(modalLook.picture, QRect(0, 0, modalLook.picture.width(), modalLook.picture.height())),
      4);
  EXPECT_EQ(tGUI::Get().GetTopModal(), nullptr) << "no modal run left";
}

}  // namespace
}  // namespace browsers_test
