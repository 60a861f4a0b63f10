// A model typed into the grids: the entities placed on the diagram and named in the entities
// grid, their fields typed with types, lengths and keys into the fields grid, and the referential
// integrity of the relationships drawn between them switched on in the relationships grid, each
// through the client the program's grids use (made by the client factory). The model's MYSQL 5 script
// then runs on a throwaway MariaDB server, whose catalog shows the tables, the columns with the
// types typed, the keys and the foreign keys.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browsers/browser_client_factory.h"
#include "browsers/entities_browser_client.h"
#include "browsers/fields_browser_client.h"
#include "browsers/relations_browser_client.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/relations_descr.h"
#include "tests/browsers/browser_client_fixture.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/support/mariadb_server.h"

namespace browsers_test {
namespace clients_model_script_test {
namespace {

// One field as a user types it into the fields grid: the cells in the order they are typed.
struct tTypedField {
  const char* name;
  const char* type;  // the type column's text: the system's type name
  const char* len;   // "" leaves the type's own length
  const char* dec;
  bool key;
  bool nullable;
};

class ClientsModelScriptTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    previousScriptHost = set_script_host(&scriptHost);
  }
  void TearDown() override {
    set_script_host(previousScriptHost);
    tBrowserClientTest::TearDown();
  }

  // The script of "Create / Drop Objects From DataBase" with every kind created, as the dialog
  // runs the generator; the file it wrote.
  std::string GenerateCreateScript(const std::string& name) {
    const std::string file = temp / name;
    tCrDBSet* set = model_crdb_set(model.Get());
    for (int32_t position = 1; position <= set->Count(); ++position) set->SetActionAt(position, kCrDBCreate);
    tRef<tNumList> created(new tNumList(true));
    tDdlScriptGenerator generator(model.Get(), set, created.Get(), &ddlHost, &Engine(), nullptr);
    generator.GenerateScript(file.c_str(), false);
    return file;
  }
  // A client of the kind over the table, as a browser window gets it from the factory.
  template <class Client>
  tRef<Client> Made(int32_t kind, tTableDescr* table) {
    tRef<Client> client(static_cast<Client*>(create_browser_client(agent.Get(), kind, table)));
    EXPECT_TRUE(client);
    if (client) {
      client->SetModel(model.Get());
      clients.emplace_back(client.Get());
    }
    return client;
  }

  // An entity placed with the diagram's entity tool under a provisional name (the entity grids
  // of the program add no rows), then named in the entities grid.
  int32_t NameEntity(tEntitiesBrowserClient* client, tTableBrowser* grid, int32_t id, const char* name) {
    const int32_t record = AddEntity(id, "ENTITY" + std::to_string(id));
    EXPECT_TRUE(EditCell(grid, record, "NAME", name)) << name;
    EXPECT_TRUE(grid->CommitEdit(false));
    client->Flush();
    EXPECT_EQ(Cell(client, record, "NAME"), name);
    EXPECT_EQ(Cell(client, record, "TITLE"), name) << "the title follows the name";
    return id;
  }

  // The fields typed into the entity's fields grid, row by row.
  void TypeFields(int32_t entityId, const std::vector<tTypedField>& fields) {
    tRef<tEntityFieldsDescr> rows(model->NewEntityFieldsDescr(entityId));
    tRef<tFieldsBrowserClient> client = Made<tFieldsBrowserClient>(4, rows.Get());
    ASSERT_TRUE(client);
    tTableBrowser* grid = Attach(client.Get());
    for (const tTypedField& field : fields) {
      const int32_t record = client->NewRecord();
      ASSERT_GT(record, 0) << field.name;
      EXPECT_TRUE(EditCell(grid, record, "NAME", field.name)) << field.name;
      EXPECT_TRUE(EditCell(grid, record, "I_DOMAIN", field.type)) << field.name;
      if (*field.len != '\0') {
        EXPECT_TRUE(EditCell(grid, record, "LEN", field.len)) << field.name;
      }
      if (*field.dec != '\0') {
        EXPECT_TRUE(EditCell(grid, record, "DEC", field.dec)) << field.name;
      }
      if (!field.nullable) {
        EXPECT_TRUE(EditCell(grid, record, "NULL", FalseText)) << field.name;
      }
      if (field.key) {
        EXPECT_TRUE(EditCell(grid, record, "P_KEY", TrueText)) << field.name;
      }
      EXPECT_TRUE(grid->CommitEdit(false)) << field.name;
    }
    client->Flush();
  }

  // The relationship's foreign key declared and its referential integrity switched on in the
  // relationships grid.
  void EnforceIntegrity(int32_t relationId) {
    tRef<tRelationsBrowserClient> client = Made<tRelationsBrowserClient>(5, model->GetRelationsDescr());
    ASSERT_TRUE(client);
    tTableBrowser* grid = Attach(client.Get());
    const int32_t record = record_of_id(model.Get(), kSlotRelations, relationId);
    ASSERT_GT(record, 0);
    EXPECT_TRUE(EditCell(grid, record, "DECLARE_FK", "Yes"));
    EXPECT_EQ(Cell(client.Get(), record, "DECLARE_FK"), "Y");
    EXPECT_TRUE(EditCell(grid, record, "ENFORCE_RI", TrueText));
    EXPECT_TRUE(grid->CommitEdit(false));
    client->Flush();
  }

  ddl_test::tHostDouble ddlHost{host.calls};
  ddl_test::tScriptHostDouble scriptHost;
  tScriptHost* previousScriptHost = nullptr;

  std::string Query(mariadb_test::tMariaDbServer& server, const std::string& sql) {
    std::string output;
    EXPECT_TRUE(server.Query("typed_model", sql, output)) << output;
    return output;
  }
};

TEST_F(ClientsModelScriptTest, AModelTypedIntoTheGridsRunsOnMariaDb) {
  tRef<tEntitiesBrowserClient> entities = Made<tEntitiesBrowserClient>(2, model->GetEntitiesDescr());
  ASSERT_TRUE(entities);
  tTableBrowser* entityGrid = Attach(entities.Get());
  const int32_t customer = NameEntity(entities.Get(), entityGrid, 101, "CUSTOMER");
  const int32_t orders = NameEntity(entities.Get(), entityGrid, 102, "ORDERS");
  const int32_t line = NameEntity(entities.Get(), entityGrid, 103, "ORDER_LINE");

  TypeFields(customer, {{"CUSTOMER_ID", "INT", "", "", true, false},
                        {"NAME", "VARCHAR(*)", "60", "", false, false},
                        {"CREDIT", "DECIMAL(,)", "12", "2", false, true}});
  TypeFields(orders, {{"ORDER_NO", "INT", "", "", true, false}, {"ORDERED", "DATE", "", "", false, true}});
  TypeFields(line,
             {{"LINE_NO", "SMALLINT", "", "", true, false}, {"ITEM", "CHAR(*)", "12", "", false, false}});
  if (HasFailure()) return;

  // The relationships are drawn on the diagram (no grid makes one); their keys migrate as the
  // relationship tool migrates them, and their integrity is switched on in the grid.
  AddRelation(301, customer, orders, '1', {}, {{"NAME", "R_CUST_ORD"}, {"TITLE", "R_CUST_ORD"}});
  AddRelation(302, orders, line, '2', {}, {{"NAME", "R_ORD_LINE"}, {"TITLE", "R_ORD_LINE"}});
  EnforceIntegrity(301);
  EnforceIntegrity(302);
  EXPECT_TRUE(Asked().empty()) << testing::PrintToString(Asked());

  const std::string file = GenerateCreateScript("typed.sql");
  const std::string script = read_file(file);
  ASSERT_FALSE(script.empty());
  EXPECT_FALSE(ddlHost.HasNewMessages()) << testing::PrintToString(host.calls);

  mariadb_test::tMariaDbServer& server = mariadb_test::tMariaDbServer::Shared();
  if (!server.Available()) {
    if (!server.IsMissingPackage()) FAIL() << server.SkipReason();
    GTEST_SKIP() << "MariaDB tests skipped: " << server.SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server.CreateDatabase("typed_model", output)) << output;
  ASSERT_TRUE(server.RunScript("typed_model", file, output)) << output << "\n" << script;

  EXPECT_EQ(Query(server,
                  "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_KEY FROM "
                  "information_schema.COLUMNS WHERE TABLE_SCHEMA = 'typed_model' "
                  "ORDER BY TABLE_NAME, ORDINAL_POSITION"),
            "CUSTOMER\tCUSTOMER_ID\tint(11)\tNO\tPRI\n"
            "CUSTOMER\tNAME\tvarchar(60)\tNO\t\n"
            "CUSTOMER\tCREDIT\tdecimal(12,2)\tYES\t\n"
            "ORDERS\tORDER_NO\tint(11)\tNO\tPRI\n"
            "ORDERS\tORDERED\tdate\tYES\t\n"
            "ORDERS\tCUSTOMER_ID\tint(11)\tNO\tMUL\n"
            "ORDER_LINE\tLINE_NO\tsmallint(6)\tNO\tPRI\n"
            "ORDER_LINE\tITEM\tchar(12)\tNO\t\n"
            "ORDER_LINE\tORDER_NO\tint(11)\tNO\tPRI\n")
      << script;
  EXPECT_EQ(Query(server,
                  "SELECT TABLE_NAME, COLUMN_NAME, REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME FROM "
                  "information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = 'typed_model' AND "
                  "REFERENCED_TABLE_NAME IS NOT NULL ORDER BY TABLE_NAME, COLUMN_NAME"),
            "ORDERS\tCUSTOMER_ID\tCUSTOMER\tCUSTOMER_ID\n"
            "ORDER_LINE\tORDER_NO\tORDERS\tORDER_NO\n")
      << script;
}

// The order of a key's fields typed into the grid: ORDER_ID, migrated into ORDER_LINE's key behind
// LINE_NO, moved before it by the number typed over its own; the key, the foreign key of the
// child LINE_NOTE that migrates it (in the parent's order, whatever the child's own field order)
// and the script follow.
TEST_F(ClientsModelScriptTest, ANumberTypedIntoTheGridReordersTheKeyAndItsForeignKeys) {
  AddEntity(101, "ORDERS");
  AddEntity(102, "ORDER_LINE");
  AddEntity(103, "LINE_NOTE");
  TypeFields(101, {{"ORDER_ID", "INT", "", "", true, false}});
  TypeFields(102, {{"LINE_NO", "INT", "", "", true, false}});
  TypeFields(103, {{"NOTE_NO", "INT", "", "", true, false}});
  if (HasFailure()) return;
  AddRelation(301, 101, 102, '2', {},
              {{"NAME", "R_ORDER_LINE"}, {"TITLE", "R_ORDER_LINE"}, {"DECLARE_FK", "Y"}});
  AddRelation(302, 102, 103, '2', {},
              {{"NAME", "R_LINE_NOTE"}, {"TITLE", "R_LINE_NOTE"}, {"DECLARE_FK", "Y"}});
  tRef<tEntityFieldsDescr> rows(model->NewEntityFieldsDescr(102));
  tRef<tFieldsBrowserClient> line = Made<tFieldsBrowserClient>(4, rows.Get());
  ASSERT_TRUE(line);
  tTableBrowser* grid = Attach(line.Get());
  EXPECT_EQ(ColumnTexts(line.Get(), "NAME"), (std::vector<std::string>{"LINE_NO", "ORDER_ID"}));
  const std::string before = read_file(GenerateCreateScript("before.sql"));
  EXPECT_NE(before.find("PRIMARY KEY (`LINE_NO`, `ORDER_ID`)"), std::string::npos) << before;
  EXPECT_NE(before.find("FOREIGN KEY (`LINE_NO`, `ORDER_ID`)"), std::string::npos) << before;

  int32_t orderId = 0;
  for (int32_t record : Records(line.Get()))
    if (Cell(line.Get(), record, "NAME") == "ORDER_ID") orderId = record;
  ASSERT_GT(orderId, 0);
  ASSERT_GT(line->FindField("NUMBER"), 0) << "the fields grid shows NUMBER";
  EXPECT_TRUE(line->CanEditCell(orderId, line->FindField("NUMBER"))) << "NUMBER can be typed into";
  EXPECT_TRUE(EditCell(grid, orderId, "NUMBER", "1"));
  EXPECT_TRUE(grid->CommitEdit(false));
  line->Flush();
  EXPECT_EQ(ColumnTexts(line.Get(), "NAME"), (std::vector<std::string>{"ORDER_ID", "LINE_NO"}));
  EXPECT_EQ(ColumnTexts(line.Get(), "NUMBER"), (std::vector<std::string>{"1", "2"}));

  const std::string script = read_file(GenerateCreateScript("after.sql"));
  EXPECT_NE(script.find("PRIMARY KEY (`ORDER_ID`, `LINE_NO`)"), std::string::npos) << script;
  EXPECT_NE(
      script.find("FOREIGN KEY (`ORDER_ID`, `LINE_NO`) REFERENCES `ORDER_LINE` (`ORDER_ID`, `LINE_NO`)"),
      std::string::npos)
      << script;
  // LINE_NOTE keeps its own fields' order.
  EXPECT_NE(script.find("PRIMARY KEY (`NOTE_NO`, `LINE_NO`, `ORDER_ID`)"), std::string::npos) << script;
}

}  // namespace
}  // namespace clients_model_script_test
}  // namespace browsers_test
