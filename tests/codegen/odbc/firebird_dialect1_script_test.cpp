// Scripts of the dialect-1 systems of the Firebird family (FIREBIRD, INTERBASE, INTERBASE 6 DIALECT
// 1) beyond the reference model, run by isql-fb on dialect-1 databases of a throwaway Firebird 3:
// counter columns, a typed trigger, the drop of a table that other objects still read, and names
// dialect 1 cannot write.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "model/data_dict.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/codegen/odbc/firebird_script_fixture.h"
#include "tests/support/firebird_server.h"

namespace firebird_dialect1_script_test {

namespace {

using firebird_test::tFirebirdServer;
using template_test::tFieldRow;

// A dialect-1 system and its base types INTEGER and VARCHAR (DDDEFDOM).
struct tSystem {
  const char* name;
  int32_t integer;
  int32_t varchar;
};

const tSystem kSystems[] = {
    {"FIREBIRD", 91504, 91501},
    {"INTERBASE", 91104, 91101},
    {"INTERBASE 6 DIALECT 1", 91204, 91201},
};

void PrintTo(const tSystem& system, std::ostream* out) {
  *out << system.name;
}

class FirebirdDialect1ScriptTest : public firebird_script::tFirebirdScriptTest,
                                   public testing::WithParamInterface<tSystem> {
 protected:
  const char* Dbms() const override { return GetParam().name; }

  // A new dialect-1 database of the system's own name that ran the script.
  std::string Database(tFirebirdServer& server, const std::string& name, const std::string& script) {
    std::string database = name;
    for (const char* at = GetParam().name; *at != '\0'; ++at)
      if (std::isalnum(static_cast<unsigned char>(*at))) database += *at;
    std::string output;
    EXPECT_TRUE(server.CreateDatabase(database, output, 1)) << output;
    EXPECT_TRUE(server.RunScript(database, script, output)) << output << "\n" << read_file(script);
    return database;
  }
};

#define SKIP_WITHOUT_FIREBIRD(server)                                                     \
  tFirebirdServer* server = Server();                                                     \
  if (server == nullptr) {                                                                \
    if (HasFailure()) return;                                                             \
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason(); \
  }

// Dialect 1 has no identity columns: a generator and a before-insert trigger number the rows that
// leave the counter out; a given number is kept and later rows are numbered past it (rows copied
// in meet no later row); a drop takes the generator too, so that the table can be made again.
TEST_P(FirebirdDialect1ScriptTest, ACounterColumnIsNumberedByItsGenerator) {
  AddEntity(101, "TICKETS");
  AddField(101, 1, {1001, "ID", "INTEGER", 0, 0, true, false, true, "", GetParam().integer});
  AddField(101, 2, {1002, "TITLE", "VARCHAR(*)", 20, 0, false, true, false, "", GetParam().varchar});
  WantAll(kCrDBNothing);
  Want(kCrDBEntities, kCrDBCreate);
  const std::string create = Script("counter.sql");
  EXPECT_EQ(read_file(create).find("IDENTITY"), std::string::npos) << read_file(create);
  Want(kCrDBEntities, kCrDBDropCreate);
  const std::string dropCreate = Script("counter_again.sql");
  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database(*server, "counter", create);
  const char* const fill =
      "INSERT INTO TICKETS (TITLE) VALUES ('one');\nINSERT INTO TICKETS (ID, TITLE) VALUES (10, 'ten');\n"
      "INSERT INTO TICKETS (TITLE) VALUES ('two');\nCOMMIT;\nSELECT ID || '|' || TITLE FROM TICKETS ORDER BY "
      "ID;";
  EXPECT_EQ(Rows(*server, database, fill), (std::vector<std::string>{"1|one", "10|ten", "11|two"}));
  std::string output;
  ASSERT_TRUE(server->RunScript(database, dropCreate, output)) << output << "\n" << read_file(dropCreate);
  EXPECT_EQ(Rows(*server, database, fill), (std::vector<std::string>{"1|one", "10|ten", "11|two"}));
}

// Dropping a table that a view, a procedure, a typed trigger of another table, the other table's
// integrity trigger and its foreign key still read: each goes first, and only once; the other
// table and its rows stay.
TEST_P(FirebirdDialect1ScriptTest, DroppingATableFirstDropsWhatReadsIt) {
  const int32_t integer = GetParam().integer;
  AddEntity(101, "PARENT");
  AddField(101, 1, {1001, "ID", "INTEGER", 0, 0, true, false, false, "", integer});
  AddEntity(102, "CHILD");
  AddField(102, 1, {1002, "ID", "INTEGER", 0, 0, true, false, false, "", integer});
  AddField(102, 2, {1003, "PARENT_ID", "INTEGER", 0, 0, false, true, false, "", integer});
  // Delete and update restricted; the child's key may not change: a trigger of CHILD reads PARENT.
  AddRelation(301, 101, 102, '1', {{1003, 1001}}, RuleValues("FK_CHILD_PARENT", "RRRG"));
  AddTrigger(0, 102,
             {{"NAME", "TR_CHILD_NOTE"},
              {"EVENT", "BI"},
              {"ACTION", "C"},
              {"CODE", "  IF (NOT EXISTS(SELECT 1 FROM PARENT)) THEN NEW.PARENT_ID = NULL;"}});
  AddObject(model->GetLogViewsDescr(),
            {{"V_NAME", "V_PARENTS"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT ID FROM PARENT"}});
  AddObject(model->GetLogViewsDescr(),
            {{"V_NAME", "V_OF_VIEW"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT ID FROM V_PARENTS"}});
  AddObject(model->GetProceduresDescr(),
            {{"NAME", "P_PARENTS"},
             {"TYPE", "PROCEDURE"},
             {"ACTION", "C"},
             {"CODE",
              "CREATE PROCEDURE P_PARENTS RETURNS (N INTEGER) AS\nBEGIN\n  SELECT COUNT(*) FROM PARENT "
              "INTO :N;\n  SUSPEND;\nEND"}});
  const std::string create = Script("create.sql");
  WantAll(kCrDBNothing);
  Want(kCrDBEntities, kCrDBDrop, {101});
  const std::string drop = Script("drop_parent.sql");
  const std::string script = read_file(drop);
  for (const char* statement :
       {"DROP VIEW V_OF_VIEW\n;\nDROP VIEW V_PARENTS\n;\n", "DROP PROCEDURE P_PARENTS\n;\n",
        "DROP TRIGGER TR_CHILD_NOTE\n;\n", "DROP TRIGGER T_BU_CHILD\n;\n",
        "ALTER TABLE CHILD DROP CONSTRAINT FK_CHILD_PARENT\n;\n"})
    EXPECT_NE(script.find(statement), std::string::npos) << statement << "\n" << script;
  EXPECT_GT(script.find("DROP TABLE PARENT"), script.find("DROP CONSTRAINT")) << script;

  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database(*server, "readers", create);
  std::string output;
  ASSERT_TRUE(server->Query(database,
                            "INSERT INTO PARENT VALUES (1);\nINSERT INTO CHILD VALUES (5, 1);\nCOMMIT;\n"
                            "SELECT N FROM P_PARENTS;",
                            output))
      << output;
  ASSERT_TRUE(server->RunScript(database, drop, output)) << output << "\n" << script;
  EXPECT_EQ(
      Rows(*server, database,
           "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
           "UNION ALL SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
           "= 0 UNION ALL SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES;"),
      std::vector<std::string>{"CHILD"});
  EXPECT_EQ(Rows(*server, database, "SELECT ID || '|' || PARENT_ID FROM CHILD;"),
            std::vector<std::string>{"5|1"});
}

// A generator that a typed trigger reads: the drop of every kind drops the trigger first, then the
// generator, and the table once, with nothing dropped twice.
TEST_P(FirebirdDialect1ScriptTest, AGeneratorATriggerReadsIsDroppedAfterTheTrigger) {
  AddEntity(101, "TICKETS");
  AddField(101, 1, {1001, "ID", "INTEGER", 0, 0, true, false, false, "", GetParam().integer});
  AddTrigger(0, 101,
             {{"NAME", "TR_TICKETS_ID"},
              {"EVENT", "BI"},
              {"ACTION", "C"},
              {"CODE", "  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(SEQ_TICKETS, 1);"}});
  AddObject(model->GetSequencesDescr(), {{"NAME", "SEQ_TICKETS"}});
  const std::string create = Script("create.sql");
  WantAll(kCrDBDrop);
  const std::string drop = Script("drop.sql");
  const std::string script = read_file(drop);
  EXPECT_LT(script.find("DROP TRIGGER TR_TICKETS_ID"), script.find("DROP GENERATOR SEQ_TICKETS")) << script;
  EXPECT_EQ(script.find("DROP TRIGGER TR_TICKETS_ID"), script.rfind("DROP TRIGGER TR_TICKETS_ID")) << script;
  SKIP_WITHOUT_FIREBIRD(server);
  const std::string database = Database(*server, "generator", create);
  EXPECT_EQ(
      Rows(*server, database, "INSERT INTO TICKETS (ID) VALUES (NULL);\nCOMMIT;\nSELECT ID FROM TICKETS;"),
      std::vector<std::string>{"1"});
  std::string output;
  ASSERT_TRUE(server->RunScript(database, drop, output)) << output << "\n" << script;
  EXPECT_EQ(Rows(*server, database,
                 "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                 "UNION ALL SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                 "COALESCE(RDB$SYSTEM_FLAG, 0) = 0;"),
            std::vector<std::string>{});
}

// A name dialect 1 cannot write stops the script at its object, naming it; the objects before it
// are written, none after it. A plain name in lower case is written in upper case.
TEST_P(FirebirdDialect1ScriptTest, ANameDialectOneCannotWriteStopsTheScript) {
  struct tCase {
    std::string name;
    const char* message;
  };
  const std::vector<tCase> cases = {
      {"with blank", "is no plain name"},
      {"q\"uote", "is no plain name"},
      {"semi;colon", "is no plain name"},
      {"1st", "is no plain name"},
      {std::string(32, 'X'), "is longer than 31 bytes"},
  };
  int32_t round = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    generator.reset();
    CreateModel("D1" + std::to_string(++round), GetParam().name);
    ASSERT_FALSE(HasFatalFailure());
    AddEntity(101, "first");
    AddField(101, 1, {401, "id", "INTEGER", 0, 0, true, false, false, "", GetParam().integer});
    AddEntity(102, test.name);
    AddField(102, 1, {402, "ID", "INTEGER", 0, 0, true, false, false, "", GetParam().integer});
    AddEntity(103, "LAST");
    AddField(103, 1, {403, "ID", "INTEGER", 0, 0, true, false, false, "", GetParam().integer});
    const std::size_t shown = boxes.Shown().size();
    const std::string script = read_file(Run());
    ASSERT_EQ(boxes.Shown().size(), shown + 1);
    EXPECT_NE(boxes.Shown().back().text.find("TABLE _ CREATE"), std::string::npos)
        << boxes.Shown().back().text;
    EXPECT_NE(boxes.Shown().back().text.find(test.message), std::string::npos) << boxes.Shown().back().text;
    EXPECT_NE(script.find("CREATE TABLE FIRST (\n  ID INTEGER NOT NULL"), std::string::npos) << script;
    EXPECT_EQ(script.find("LAST"), std::string::npos) << script;
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, FirebirdDialect1ScriptTest, testing::ValuesIn(kSystems),
                         [](const testing::TestParamInfo<tSystem>& param) {
                           std::string name;
                           for (const char* at = param.param.name; *at != '\0'; ++at)
                             if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                           return name;
                         });

}  // namespace

}  // namespace firebird_dialect1_script_test
