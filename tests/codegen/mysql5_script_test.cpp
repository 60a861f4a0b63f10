// The MYSQL 5 template set end to end: the script the templates write for a fixture model, run
// by the mariadb client on a throwaway MariaDB server, and the catalog read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/core/index_member.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "tests/codegen/template_fixture.h"
#include "tests/support/ddl_script_run.h"
#include "tests/support/mariadb_server.h"
#include "tests/sync/server_output.h"

namespace mysql5_script_test {

namespace {

using mariadb_test::tMariaDbServer;
using template_test::tFieldRow;

class Mysql5ScriptTest : public template_test::tTemplateTest {
 protected:
  // The script of the model with the given table section, in a fresh file.
  std::string WriteScript(uint32_t tableSection, const std::string& name) {
    const std::string file = temp / name;
    std::filesystem::remove(file);
    const ddl_script_run::tRunResult run =
        ddl_script_run::write_script(Engine(), model.Get(), file, tableSection);
    EXPECT_TRUE(run.ok) << run.failedSection << " line " << run.errorLine << ": " << run.message;
    return file;
  }

  // The server, or a skip when its programs are missing; a server that would not start fails.
  tMariaDbServer* Server() {
    tMariaDbServer& server = tMariaDbServer::Shared();
    if (!server.Available()) {
      if (server.IsMissingPackage()) return nullptr;
      ADD_FAILURE() << server.SkipReason();
      return nullptr;
    }
    return &server;
  }

  // The lines of a query's output.
  std::vector<std::string> Rows(tMariaDbServer& server, const std::string& database,
                                const std::string& query) {
    return sync_test::query_lines(server, database, query);
  }
};

#define SKIP_WITHOUT_SERVER(server)                                                     \
  tMariaDbServer* server = Server();                                                    \
  if (server == nullptr) {                                                              \
    if (HasFailure()) return;                                                           \
    GTEST_SKIP() << "MariaDB tests skipped: " << tMariaDbServer::Shared().SkipReason(); \
  }

// Every MYSQL 5 base type, a composite key, a unique index with a descending member, a
// descending index, defaults of each kind, and a counter.
class Mysql5ModelTest : public Mysql5ScriptTest {
 protected:
  void SetUp() override {
    Mysql5ScriptTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(101, "ORDER_LINE");
    const tFieldRow fields[] = {
        {401, "ORDER_NO", "INT", 11, 0, true, false, false, "", 92208},
        {402, "LINE_NO", "SMALLINT", 6, 0, true, false, false, "", 92206},
        {403, "ITEM", "VARCHAR(*)", 40, 0, false, false, false, "none", 92201},
        {404, "CODE", "CHAR(*)", 4, 0, false, true, false, "", 92202},
        {405, "NOTE", "TEXT", 0, 0, false, true, false, "", 92203},
        {406, "LONG_NOTE", "LONGTEXT", 0, 0, false, true, false, "", 92204},
        {407, "QTY", "TINYINT", 4, 0, false, false, false, "1", 92205},
        {408, "WEIGHT", "MEDIUMINT", 9, 0, false, true, false, "", 92207},
        {409, "BIG", "BIGINT", 20, 0, false, true, false, "", 92209},
        {410, "PRICE", "DECIMAL(,)", 10, 2, false, true, false, "9.95", 92210},
        {411, "RATIO", "FLOAT", 7, 0, false, true, false, "", 92211},
        {412, "SCORE", "DOUBLE", 15, 0, false, true, false, "", 92212},
        {413, "DAY", "DATE", 10, 0, false, true, false, "2024-02-29", 92213},
        {414, "AT", "TIME", 8, 0, false, true, false, "", 92214},
        {415, "STAMP", "DATETIME", 19, 0, false, true, false, "", 92215},
        {416, "CHANGED", "TIMESTAMP", 14, 0, false, false, false, "CURRENT_TIMESTAMP", 92216},
        {417, "PIC", "BLOB", 0, 0, false, true, false, "", 92217},
        {418, "RAW", "LONGBLOB", 0, 0, false, true, false, "", 92218},
        {419, "FLAG", "BIT(*)", 1, 0, false, true, false, "", 92219},
    };
    int32_t number = 0;
    for (const tFieldRow& field : fields) AddField(101, ++number, field);
    AddIndex(101, 501, 1, "PK_ORDER_LINE", "U", true, {{401, false}, {402, false}});
    AddIndex(101, 502, 2, "UX_ITEM", "U", false, {{403, false}, {404, true}});
    AddIndex(101, 503, 3, "IX_DAY", "R", false, {{413, true}});
    AddEntity(102, "COUNTERED");
    AddField(102, 1, {420, "ID", "INT", 11, 0, true, false, true, "", 92208});
    AddField(102, 2, {421, "NAME", "VARCHAR(*)", 20, 0, false, true, false, "", 92201});
  }
};

TEST_F(Mysql5ModelTest, TheScriptStatesColumnsKeysAndIndexes) {
  const std::string script = read_file(WriteScript(IDS_DDL_CREATE, "create.sql"));
  // No SET NAMES: the ODBC driver refuses it, and the character set is the connection's.
  EXPECT_EQ(script.rfind("-- Shop: MYSQL 5 database script\nCREATE TABLE", 0), 0u) << script;
  const std::string counted =
      "CREATE TABLE `COUNTERED` (\n"
      "  `ID` INT NOT NULL AUTO_INCREMENT,\n"
      "  `NAME` VARCHAR(20),\n"
      "  PRIMARY KEY (`ID`)\n"
      ") ENGINE=InnoDB\n;\n";
  EXPECT_NE(script.find(counted), std::string::npos) << script;
  for (const char* part :
       {"  `PRICE` DECIMAL(10,2) DEFAULT 9.95,\n", "  `ITEM` VARCHAR(40) NOT NULL DEFAULT 'none',\n",
        "  `CHANGED` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,\n", "  `DAY` DATE DEFAULT '2024-02-29',\n",
        "  PRIMARY KEY (`ORDER_NO`, `LINE_NO`),\n", "  UNIQUE INDEX `UX_ITEM` (`ITEM`, `CODE` DESC),\n",
        "  INDEX `IX_DAY` (`DAY` DESC)\n"})
    EXPECT_NE(script.find(part), std::string::npos) << part << "\n" << script;

  // A copy between databases turns the indexes off; the key stays.
  model->CreateIndexes = false;
  const std::string bare = read_file(WriteScript(IDS_DDL_CREATE, "bare.sql"));
  EXPECT_EQ(bare.find("INDEX"), std::string::npos) << bare;
  EXPECT_NE(bare.find("PRIMARY KEY (`ORDER_NO`, `LINE_NO`)\n"), std::string::npos) << bare;
}

// Indexes of every kind the MYSQL 5 script writes or, naming it in the messages window, leaves
// out: a prefix member keys on its first characters, a full-text index stays one, a key longer
// than the server keys on (or one keying a text whole) is not created.
TEST_F(Mysql5ScriptTest, IndexesKeepTheirPrefixAndKindOrAreNamedAsRefused) {
  AddEntity(101, "PAGE");
  AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
  AddField(101, 2, {402, "TITLE", "VARCHAR(*)", 500, 0, false, true, false, "", 92201});
  AddField(101, 3, {403, "PATH", "VARCHAR(*)", 1000, 0, false, true, false, "", 92201});
  AddField(101, 4, {404, "BODY", "TEXT", 0, 0, false, true, false, "", 92203});
  AddField(101, 5, {405, "HASH", "VARBINARY(*)", 255, 0, false, true, false, "", 92232});
  AddIndex(101, 501, 1, "PK_PAGE", "U", true, {{401, false}});
  AddIndex(101, 502, 2, "IX_BODY", "R", false, {{404, false}, {405, true}});
  AddIndex(101, 503, 3, "FT_BODY", "F", false, {{404, false}, {402, false}});
  AddIndex(101, 504, 4, "IX_LONG", "R", false, {{402, false}, {403, false}});
  AddIndex(101, 505, 5, "IX_WHOLE", "R", false, {{404, false}});
  // The body keys on its first 100 characters, the title on 499 of its 500 (a prefix not below
  // the column's length takes one less).
  tRef<tIndexFieldsDescr> members(new tIndexFieldsDescr(model.Get(), 502));
  const int32_t body = members->First();
  ASSERT_GT(body, 0);
  tRef<tDescriptor> member(members->GetItem(body));
  ASSERT_TRUE(put_field_text(member.Get(), "LEFT", "T") && put_field_long(member.Get(), "LEFT_LEN", 100));
  member->Flush();
  AddIndex(101, 506, 6, "IX_TITLE", "U", false, {{402, false}});
  tRef<tIndexFieldsDescr> title(new tIndexFieldsDescr(model.Get(), 506));
  tRef<tDescriptor> titleMember(title->GetItem(title->First()));
  ASSERT_TRUE(put_field_text(titleMember.Get(), "LEFT", "T") &&
              put_field_long(titleMember.Get(), "LEFT_LEN", 500));
  titleMember->Flush();

  const std::string script = read_file(WriteScript(IDS_DDL_CREATE, "indexes.sql"));
  for (const char* part :
       {"  INDEX `IX_BODY` (`BODY`(100), `HASH` DESC)", "  FULLTEXT INDEX `FT_BODY` (`BODY`, `TITLE`)",
        "  UNIQUE INDEX `IX_TITLE` (`TITLE`(499))"})
    EXPECT_NE(script.find(part), std::string::npos) << part << "\n" << script;
  EXPECT_EQ(script.find("IX_LONG"), std::string::npos) << script;
  EXPECT_EQ(script.find("IX_WHOLE"), std::string::npos) << script;
  const std::vector<std::string> said(host.calls.begin(), host.calls.end());
  for (const char* line :
       {"message:PAGE.IX_LONG: the key takes up to 6000 bytes, more than the 3072 bytes MYSQL 5 keys "
        "on; the index is not created",
        "message:PAGE.IX_WHOLE: the column BODY is a text or binary type, which MYSQL 5 keys only "
        "on a prefix; the index is not created"})
    EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line;
}

TEST_F(Mysql5ModelTest, MariaDbCreatesAndDropsWhatTheScriptStates) {
  const std::string create = WriteScript(IDS_DDL_CREATE, "create.sql");
  const std::string drop = WriteScript(IDS_DDL_DROP, "drop.sql");
  const std::string dropCreate = WriteScript(IDS_DDL_DROP_CREATE, "drop_create.sql");
  SKIP_WITHOUT_SERVER(server);
  const std::string database = "mysql5_model";
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << read_file(create);

  const std::string columns =
      "SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '-'), EXTRA FROM "
      "information_schema.COLUMNS WHERE TABLE_SCHEMA = '" +
      database + "' AND TABLE_NAME = '%s' ORDER BY ORDINAL_POSITION";
  auto of = [&](const std::string& table) {
    std::string query = columns;
    query.replace(query.find("%s"), 2, table);
    return query;
  };
  EXPECT_EQ(Rows(*server, database, of("ORDER_LINE")),
            (std::vector<std::string>{
                "ORDER_NO\tint(11)\tNO\t-\t",      "LINE_NO\tsmallint(6)\tNO\t-\t",
                "ITEM\tvarchar(40)\tNO\t'none'\t", "CODE\tchar(4)\tYES\tNULL\t",
                "NOTE\ttext\tYES\tNULL\t",         "LONG_NOTE\tlongtext\tYES\tNULL\t",
                "QTY\ttinyint(4)\tNO\t1\t",        "WEIGHT\tmediumint(9)\tYES\tNULL\t",
                "BIG\tbigint(20)\tYES\tNULL\t",    "PRICE\tdecimal(10,2)\tYES\t9.95\t",
                "RATIO\tfloat\tYES\tNULL\t",       "SCORE\tdouble\tYES\tNULL\t",
                "DAY\tdate\tYES\t'2024-02-29'\t",  "AT\ttime\tYES\tNULL\t",
                "STAMP\tdatetime\tYES\tNULL\t",    "CHANGED\ttimestamp\tNO\tcurrent_timestamp()\t",
                "PIC\tblob\tYES\tNULL\t",          "RAW\tlongblob\tYES\tNULL\t",
                "FLAG\tbit(1)\tYES\tNULL\t",
            }));
  EXPECT_EQ(
      Rows(*server, database, of("COUNTERED")),
      (std::vector<std::string>{"ID\tint(11)\tNO\t-\tauto_increment", "NAME\tvarchar(20)\tYES\tNULL\t"}));
  EXPECT_EQ(Rows(*server, database,
                 "SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME, COLLATION FROM "
                 "information_schema.STATISTICS WHERE TABLE_SCHEMA = '" +
                     database + "' ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"),
            (std::vector<std::string>{
                "COUNTERED\tPRIMARY\t0\t1\tID\tA",
                "ORDER_LINE\tIX_DAY\t1\t1\tDAY\tD",
                "ORDER_LINE\tPRIMARY\t0\t1\tORDER_NO\tA",
                "ORDER_LINE\tPRIMARY\t0\t2\tLINE_NO\tA",
                "ORDER_LINE\tUX_ITEM\t0\t1\tITEM\tA",
                "ORDER_LINE\tUX_ITEM\t0\t2\tCODE\tD",
            }));
  const std::string tables =
      "SELECT TABLE_NAME, ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + database +
      "' ORDER BY TABLE_NAME";
  EXPECT_EQ(Rows(*server, database, tables),
            (std::vector<std::string>{"COUNTERED\tInnoDB", "ORDER_LINE\tInnoDB"}));

  // The counter counts; the defaults fill a row.
  EXPECT_EQ(
      Rows(*server, database,
           "INSERT INTO COUNTERED (NAME) VALUES ('a'), ('b'); INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO) "
           "VALUES (1, 1); SELECT ID FROM COUNTERED ORDER BY ID; SELECT ITEM, QTY, DAY FROM ORDER_LINE"),
      (std::vector<std::string>{"1", "2", "none\t1\t2024-02-29"}));

  // Drop and create again over the filled tables, then drop them all.
  ASSERT_TRUE(server->RunScript(database, dropCreate, output)) << output;
  EXPECT_EQ(Rows(*server, database, "SELECT COUNT(*) FROM COUNTERED"), (std::vector<std::string>{"0"}));
  ASSERT_TRUE(server->RunScript(database, drop, output)) << output;
  EXPECT_TRUE(Rows(*server, database, tables).empty());
}

// Names holding Tcl and SQL metacharacters: the templates must take them as text.
// Procedures and functions typed as what follows their name get the CREATE header; one typed
// whole is written as typed. MariaDB creates them and they act.
TEST_F(Mysql5ModelTest, TypedRoutinesGetTheirCreateHeader) {
  const struct {
    const char* name;
    const char* type;
    const char* code;
    const char* written;
  } routines[] = {
      {"P_COUNT", "PROCEDURE", "SELECT COUNT(*) AS N FROM `COUNTERED`",
       "CREATE PROCEDURE `P_COUNT`()\nSELECT COUNT(*) AS N FROM `COUNTERED`\n;\n"},
      {"F_TWICE", "FUNCTION", "(x INT) RETURNS INT DETERMINISTIC RETURN x * 2",
       "CREATE FUNCTION `F_TWICE`(x INT) RETURNS INT DETERMINISTIC RETURN x * 2\n;\n"},
      {"P_WHOLE", "PROCEDURE", "-- typed whole\nCREATE PROCEDURE P_WHOLE() SELECT 7 AS SEVEN",
       "-- typed whole\nCREATE PROCEDURE P_WHOLE() SELECT 7 AS SEVEN\n;\n"},
  };
  std::vector<int32_t> ids;
  for (const auto& routine : routines)
    ids.push_back(
        AddObject(model->GetProceduresDescr(),
                  {{"NAME", routine.name}, {"TYPE", routine.type}, {"ACTION", "C"}, {"CODE", routine.code}}));
  // The tables, then each routine's PROCEDURE/CREATE section, as the generator's procedure pass
  // runs it for a typed routine.
  const std::string create = WriteScript(IDS_DDL_CREATE, "routines.sql");
  ASSERT_TRUE(Engine().RunInitScript(model.Get()));
  model->CurrentOutputFile = create.c_str();
  const tString code =
      model->GetDdlTemplate(Dbms(), tResStr(IDS_DDL_PROCEDURE), tResStr(IDS_DDL_CREATE), "", "");
  for (const int32_t id : ids) {
    model->CurrentObject = id;
    EXPECT_TRUE(Engine().EvalScript(code, model.Get())) << Engine().GetResult().Str();
  }
  Engine().RunClearScript(model.Get());
  const std::string script = read_file(create);
  for (const auto& routine : routines)
    EXPECT_NE(script.find(routine.written), std::string::npos) << routine.name << "\n" << script;
  SKIP_WITHOUT_SERVER(server);
  std::string output;
  ASSERT_TRUE(server->CreateDatabase("mysql5_routines", output)) << output;
  ASSERT_TRUE(server->RunScript("mysql5_routines", create, output)) << output << "\n" << script;
  ASSERT_TRUE(server->Query("mysql5_routines",
                            "INSERT INTO `COUNTERED` (`NAME`) VALUES ('a'), ('b'); CALL P_COUNT()", output))
      << output;
  EXPECT_EQ(output, "2\n");
  ASSERT_TRUE(server->Query("mysql5_routines", "SELECT F_TWICE(21); CALL P_WHOLE()", output)) << output;
  EXPECT_EQ(output, "42\n7\n");
}

TEST_F(Mysql5ScriptTest, HostileNamesStayNames) {
  const std::vector<std::string> names = {"t[close [open marker w]]",
                                          "a$defaults(true)",
                                          "b{c}d",
                                          "q\"uote",
                                          "back`tick",
                                          "semi;colon",
                                          "brace}{",
                                          "dollar$"};
  int32_t entity = 100;
  int32_t field = 400;
  for (const std::string& name : names) {
    AddEntity(++entity, name);
    AddField(entity, 1, {++field, name.c_str(), "INT", 11, 0, true, false, false, "", 92208});
    AddField(
        entity, 2,
        {++field, ("x" + name).c_str(), "VARCHAR(*)", 20, 0, false, true, false, "O'Brien\\ [pwd]", 92201});
  }
  const std::string script = read_file(WriteScript(IDS_DDL_CREATE, "hostile.sql"));
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "/marker")) << "a name was evaluated as a command";
  EXPECT_NE(script.find("CREATE TABLE `back``tick` (\n  `back``tick` INT NOT NULL,\n"
                        "  `xback``tick` VARCHAR(20) DEFAULT 'O''Brien\\\\ [pwd]',\n"
                        "  PRIMARY KEY (`back``tick`)\n) ENGINE=InnoDB\n;\n"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("CREATE TABLE `t[close [open marker w]]` ("), std::string::npos) << script;

  SKIP_WITHOUT_SERVER(server);
  const std::string database = "mysql5_hostile";
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, temp / "hostile.sql", output)) << output << "\n" << script;
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    expected.push_back(name + "\t" + name + "\tO'Brien\\ [pwd]");
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> found =
      Rows(*server, database,
           "SELECT k.TABLE_NAME, k.COLUMN_NAME, c.COLUMN_DEFAULT FROM "
           "information_schema.KEY_COLUMN_USAGE k JOIN information_schema.COLUMNS c "
           "ON c.TABLE_SCHEMA = k.TABLE_SCHEMA AND c.TABLE_NAME = k.TABLE_NAME AND "
           "c.ORDINAL_POSITION = 2 WHERE k.TABLE_SCHEMA = '" +
               database + "' AND k.CONSTRAINT_NAME = 'PRIMARY'");
  // The catalog shows a default as its literal, quotes and backslashes doubled.
  std::sort(found.begin(), found.end());
  for (std::string& row : expected) {
    const std::size_t at = row.rfind("\tO'Brien");
    row.replace(at, std::string::npos, "\t'O''Brien\\\\ [pwd]'");
  }
  EXPECT_EQ(found, expected);
}

}  // namespace

}  // namespace mysql5_script_test
