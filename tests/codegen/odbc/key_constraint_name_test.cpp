// The names the templates give primary key constraints of tables the model keeps without a
// primary index (a new model's default): "PK_" and the table's name, cut to the longest name the
// system takes and kept apart from the other constraint and index names of the script, so that
// the server takes the script the DDL script generator writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/support/firebird_server.h"

namespace key_constraint_name_test {

namespace {

using firebird_test::tFirebirdServer;
using template_test::tFieldRow;

constexpr const char* kFirebird = "FIREBIRD (DIALECT 3)";

// The cut the constraint names take, on each system's limit: Firebird counts UTF-8 bytes, the
// others characters; room is kept for a counter.
class NameCutTest : public template_test::tTemplateTest {};

TEST_F(NameCutTest, ANameIsCutToTheSystemsLengthWithoutSplittingACharacter) {
  const std::string e = "\xC3\xA9";  // "é": two bytes, one character
  std::string accented64;
  for (int count = 0; count < 70; ++count) accented64 += e;
  struct tCase {
    const char* dbms;
    std::string name;
    int room;
    std::string expected;
  } const cases[] = {
      {kFirebird, "PK_ORDERS", 0, "PK_ORDERS"},
      {kFirebird, std::string(31, 'x'), 0, std::string(31, 'x')},
      {kFirebird, std::string(34, 'x'), 0, std::string(31, 'x')},
      {kFirebird, std::string(34, 'x'), 2, std::string(29, 'x')},
      {kFirebird, std::string(30, 'x') + e, 0, std::string(30, 'x')},  // "é" would end on byte 32
      {"MYSQL 5", std::string(64, 'x'), 0, std::string(64, 'x')},
      {"MYSQL 5", accented64, 0, accented64.substr(0, 128)},  // 64 characters of 128 bytes
      {"MYSQL 5", std::string(70, 'x'), 1, std::string(63, 'x')},
  };
  int round = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.dbms) + " " + test.name + " room " + std::to_string(test.room));
    engine.Reset(nullptr);  // the run's system is read once per interpreter
    CreateModel("Cut" + std::to_string(++round), test.dbms);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Answer("_cut_name {" + test.name + "} " + std::to_string(test.room)), test.expected);
  }
}

class KeyConstraintNameTest : public ddl_test::tGeneratorTest {
 protected:
  const char* Dbms() const override { return kFirebird; }

  tFirebirdServer* Server() { return tFirebirdServer::SharedOrFail(); }

  // An entity with one key field of its own, as the diagram and the field grid make them.
  void KeyedEntity(int32_t id, const std::string& name, const char* key) {
    AddEntity(id, name);
    AddField(id, 1, {id + 300, key, "INTEGER", 0, 0, true, false, false, "", 91604});
  }
};

// Two tables whose names share their first 28 bytes, one whose "PK_" name would end inside a
// character, and one whose "PK_" name an index of another table already has.
TEST_F(KeyConstraintNameTest, LongTableNamesGiveConstraintNamesTheServerTakes) {
  ASSERT_FALSE(model->IsPrimaryIndexOn());
  const std::string stem = "CUSTOMER_ACCOUNT_HISTORY_LIN";  // the 28 bytes after "PK_"
  const std::string accented = std::string(27, 'A') + "\xC3\x89" + "Z";
  KeyedEntity(101, stem + "E_A", "A_ID");
  KeyedEntity(102, stem + "E_B", "B_ID");
  KeyedEntity(103, accented, "C_ID");
  KeyedEntity(104, "ORDERS", "ORDER_NO");
  KeyedEntity(105, "NOTES", "NOTE_ID");
  AddIndex(105, 501, 0, "PK_ORDERS", "", false, {{405, false}});
  const std::vector<std::string> expected = {
      stem + "E_A|PK_" + stem,
      stem + "E_B|PK_" + stem.substr(0, 27) + "0",
      accented + "|PK_" + std::string(27, 'A'),
      "NOTES|PK_NOTES",
      "ORDERS|PK_ORDERS0",
  };

  const std::size_t shown = boxes.Shown().size();
  const std::string create = Run("create.sql");
  const std::string script = read_file(create);
  ASSERT_EQ(boxes.Shown().size(), shown) << boxes.Shown().back().text << "\n" << script;
  EXPECT_NE(script.find("CONSTRAINT \"PK_" + stem + "\" PRIMARY KEY"), std::string::npos) << script;

  // The names are made once per run: a later run sees the model as it is then.
  KeyedEntity(106, stem + "E_C", "D_ID");
  const std::string again = read_file(Run("again.sql"));
  EXPECT_NE(again.find("CONSTRAINT \"PK_" + stem.substr(0, 27) + "1\" PRIMARY KEY"), std::string::npos)
      << again;

  tFirebirdServer* server = Server();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason();
  }
  const std::string database = "keys";
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output << "\n" << script;
  ASSERT_TRUE(server->Query(database,
                            "SELECT TRIM(RDB$RELATION_NAME) || '|' || "
                            "TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE "
                            "RDB$CONSTRAINT_TYPE = 'PRIMARY KEY';",
                            output))
      << output;
  std::vector<std::string> rows;
  for (std::size_t start = 0; start < output.size();) {
    const std::size_t end = output.find('\n', start);
    if (end != start) rows.push_back(output.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(rows, sorted);
}

}  // namespace

}  // namespace key_constraint_name_test
