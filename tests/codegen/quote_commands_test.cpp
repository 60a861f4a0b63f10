// The quoting commands: a name or text from outside the model stays one token of one statement
// (a quote, the script's separator line, a ";" or a line break inside it cannot start another),
// and the MYSQL 5 column changes built on them keep a table's rows on MariaDB.

#include "codegen/commands/quote_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "tests/codegen/template_fixture.h"
#include "tests/support/ddl_script_run.h"
#include "tests/support/mariadb_server.h"
#include "tests/sync/server_output.h"

namespace quote_commands_test {

namespace {

using mariadb_test::tMariaDbServer;
using template_test::tFieldRow;

struct tQuoteCase {
  const char* value;
  tQuoteStyle style;
  std::optional<std::string> identifier;
  std::optional<std::string> literal;
};

TEST(QuoteFormsTest, EachSystemKeepsTheValueOneTokenOnOneLine) {
  const std::vector<tQuoteCase> cases = {
      {"plain", tQuoteStyle::kBackquote, "`plain`", "'plain'"},
      {"a`b", tQuoteStyle::kBackquote, "`a``b`", "'a`b'"},
      {"it's", tQuoteStyle::kBackquote, "`it's`", "'it''s'"},
      {"back\\slash", tQuoteStyle::kBackquote, "`back\\slash`", "'back\\\\slash'"},
      {"x\n;\ny", tQuoteStyle::kBackquote, std::nullopt, "'x\\n;\\ny'"},
      {"cr\r", tQuoteStyle::kBackquote, std::nullopt, "'cr\\r'"},
      {"a\"b", tQuoteStyle::kFirebird, "\"a\"\"b\"", "'a\"b'"},
      {"it's\\", tQuoteStyle::kFirebird, "\"it's\\\"", "'it''s\\'"},
      {"x\ny", tQuoteStyle::kFirebird, std::nullopt, "'x' || ASCII_CHAR(10) || 'y'"},
      {"a\"b'c", tQuoteStyle::kStandard, "\"a\"\"b'c\"", "'a\"b''c'"},
      {"x\ny", tQuoteStyle::kStandard, std::nullopt, std::nullopt},
      {"tab\there", tQuoteStyle::kStandard, std::nullopt, "'tab\there'"},
      {"", tQuoteStyle::kBackquote, std::nullopt, "''"},
  };
  for (const tQuoteCase& c : cases) {
    EXPECT_EQ(quoted_identifier(c.value, c.style), c.identifier) << c.value;
    EXPECT_EQ(quoted_literal(c.value, c.style), c.literal) << c.value;
  }
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(quoted_literal(withNul, tQuoteStyle::kBackquote), std::nullopt);
  EXPECT_EQ(quote_style(" mysql 5 "), tQuoteStyle::kBackquote);
  EXPECT_EQ(quote_style("FIREBIRD (DIALECT 3)"), tQuoteStyle::kFirebird);
  EXPECT_EQ(quote_style("ORACLE 8"), tQuoteStyle::kStandard);
}

class QuoteCommandsTest : public template_test::tTemplateTest {
 protected:
  tMariaDbServer* Server() {
    tMariaDbServer& server = tMariaDbServer::Shared();
    if (!server.Available()) {
      if (server.IsMissingPackage()) return nullptr;
      ADD_FAILURE() << server.SkipReason();
      return nullptr;
    }
    return &server;
  }

  std::vector<std::string> Rows(tMariaDbServer& server, const std::string& database,
                                const std::string& query) {
    return sync_test::query_lines(server, database, query);
  }
  static std::string ReadFile(const std::string& file) { return sync_test::whole_file(file); }

  // The statements of a script as the script runner cuts it: at lines holding only ";".
  static std::vector<std::string> Statements(const std::string& script) {
    std::vector<std::string> statements;
    std::string current;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
      if (line == ";") {
        statements.push_back(current);
        current.clear();
      } else {
        current += line + "\n";
      }
    }
    if (current.find_first_not_of(" \n") != std::string::npos) statements.push_back(current);
    return statements;
  }

  // Runs one section of the model's system with the current context, writing into the file.
  void RunSection(const char* object, const char* type, const char* property) {
    const tString code = model->GetDdlTemplate("MYSQL 5", object, type, property, "");
    ASSERT_TRUE(Engine().EvalScript(code, model.Get()))
        << object << "/" << type << "/" << property << ": " << Engine().GetResult().Str();
  }
};

#define SKIP_WITHOUT_SERVER(server)                                                     \
  tMariaDbServer* server = Server();                                                    \
  if (server == nullptr) {                                                              \
    if (HasFailure()) return;                                                           \
    GTEST_SKIP() << "MariaDB tests skipped: " << tMariaDbServer::Shared().SkipReason(); \
  }

TEST_F(QuoteCommandsTest, CommandsFollowTheModelsSystemOrTheOneNamed) {
  EXPECT_EQ(Answer("quote_ident {a`b}"), "`a``b`");
  EXPECT_EQ(Answer("quote_literal {it's \\ end}"), "'it''s \\\\ end'");
  EXPECT_EQ(Answer("quote_ident {a\"b} {FIREBIRD (DIALECT 3)}"), "\"a\"\"b\"");
  EXPECT_EQ(Answer("quote_literal \"x\\ny\" {FIREBIRD (DIALECT 3)}"), "'x' || ASCII_CHAR(10) || 'y'");
  // A name with a line break is refused, never written.
  for (const char* refused :
       {"quote_ident \"x\\n;\\ny\"", "quote_ident {}", "quote_ident", "quote_literal a b c"}) {
    auto [ok, result] = Eval(refused);
    EXPECT_FALSE(ok) << refused << " gave " << result;
  }
}

// A hostile name and text from a catalog: each stays inside its statement, the script runner's
// cut gives the statements written, and MariaDB stores exactly the text.
TEST_F(QuoteCommandsTest, HostileNameAndTextStayInOneStatementOnMariaDb) {
  const std::string file = temp / "hostile.sql";
  std::filesystem::remove(file);
  model->CurrentOutputFile = file.c_str();
  ASSERT_TRUE(Engine().RunInitScript(model.Get())) << Engine().GetResult().Str();
  const char* name = "t`x'; DROP TABLE keep; --";
  const char* text = "it's\n;\nDROP TABLE keep; -- \\ end\r";
  Engine().SetVar("hostile_name", name);
  Engine().SetVar("hostile_text", text);
  ASSERT_EQ(Answer("_emit \"CREATE TABLE keep (v INT)\\n;\\n\""
                   "\n_emit \"CREATE TABLE [quote_ident $hostile_name] (v VARCHAR(200))\\n;\\n\""
                   "\n_emit \"INSERT INTO [quote_ident $hostile_name] VALUES ([quote_literal "
                   "$hostile_text])\\n;\\n\""),
            "");
  const std::string script = ReadFile(file);
  EXPECT_EQ(Statements(script).size(), 3u) << script;
  SKIP_WITHOUT_SERVER(server);
  const std::string database = "quote_hostile";
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, file, output)) << output << "\n" << script;
  EXPECT_EQ(
      Rows(*server, database,
           "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1"),
      (std::vector<std::string>{"keep", name}));
  EXPECT_EQ(Rows(*server, database, "SELECT HEX(v) FROM `t``x'; DROP TABLE keep; --`"),
            (std::vector<std::string>{[&] {
              std::string hex;
              for (const unsigned char c : std::string(text)) {
                static const char digits[] = "0123456789ABCDEF";
                hex += digits[c >> 4];
                hex += digits[c & 15];
              }
              return hex;
            }()}));
}

// A renamed field whose length grows: the context the script writer sets for the field, the
// begin section and two properties give one CHANGE COLUMN; the rows stay, under the new name.
TEST_F(QuoteCommandsTest, FieldChangesKeepTheRowsOnMariaDb) {
  const int32_t entity = 101;
  AddEntity(entity, "ITEM");
  AddField(entity, 1, tFieldRow{401, "ITEM_NO", "INT", 11, 0, true, false, false, "", 92208});
  const int32_t label =
      AddField(entity, 2, tFieldRow{402, "LABEL", "VARCHAR(*)", 10, 0, false, true, false, "", 92201});
  const std::string create = temp / "create.sql";
  std::filesystem::remove(create);
  const ddl_script_run::tRunResult run = ddl_script_run::write_script(Engine(), model.Get(), create);
  ASSERT_TRUE(run.ok) << run.failedSection << ": " << run.message;

  {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(label)));
    ASSERT_TRUE(field->PutField("CAPTION", field->Column("NAME")));
    field->PutFieldLong(30, field->Column("LEN"));
    field->Flush();
  }
  const std::string alter = temp / "alter.sql";
  std::filesystem::remove(alter);
  model->CurrentOutputFile = alter.c_str();
  ASSERT_TRUE(Engine().RunInitScript(model.Get())) << Engine().GetResult().Str();
  model->CurrentObject = 402;
  model->CurrentObjectName = "LABEL";
  model->CurrentObjectParentName = "ITEM";
  RunSection("FIELD", "ALTER_BEGIN", "");
  RunSection("FIELD", "MODIFY", "NAME");
  RunSection("FIELD", "MODIFY", "LEN");
  RunSection("FIELD", "ALTER_END", "");
  const std::string script = ReadFile(alter);
  EXPECT_EQ(script, "ALTER TABLE `ITEM` CHANGE COLUMN `LABEL` `CAPTION` VARCHAR(30)\n;\n");

  SKIP_WITHOUT_SERVER(server);
  const std::string database = "quote_field_change";
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server->RunScript(database, create, output)) << output;
  ASSERT_TRUE(server->Query(database, "INSERT INTO ITEM VALUES (1, 'first'), (2, NULL)", output)) << output;
  ASSERT_TRUE(server->RunScript(database, alter, output)) << output << "\n" << script;
  EXPECT_EQ(Rows(*server, database, "SELECT ITEM_NO, IFNULL(CAPTION, '-') FROM ITEM ORDER BY 1"),
            (std::vector<std::string>{"1\tfirst", "2\t-"}));
  EXPECT_EQ(Rows(*server, database,
                 "SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                 " AND TABLE_NAME = 'ITEM' AND COLUMN_NAME = 'CAPTION'"),
            (std::vector<std::string>{"varchar(30)"}));
}

// Each property of a field as the comparisons report it, alone or after another one: one
// statement with the field's whole definition, from the column's database name (quoted).
TEST_F(QuoteCommandsTest, EachFieldPropertyWritesOneWholeDefinition) {
  struct tCase {
    const char* column;  // NAME, NULL, E_DEFAULT or LEN to set
    const char* value;
    std::vector<const char*> properties;  // the MODIFY sections in the order run
    const char* databaseName;
    const char* statement;
  };
  const std::vector<tCase> cases = {
      {"NULL",
       "F",
       {"NULL"},
       "LABEL",
       "ALTER TABLE `ITEM` CHANGE COLUMN `LABEL` `LABEL` VARCHAR(10) NOT NULL\n;\n"},
      {"E_DEFAULT",
       "it's",
       {"E_DEFAULT"},
       "LABEL",
       "ALTER TABLE `ITEM` CHANGE COLUMN `LABEL` `LABEL` VARCHAR(10) DEFAULT 'it''s'\n;\n"},
      {"LEN",
       "20",
       {"LEN", "NAME", "TYPE"},
       "old`label",
       "ALTER TABLE `ITEM` CHANGE COLUMN `old``label` `LABEL` VARCHAR(20)\n;\n"},
  };
  AddEntity(101, "ITEM");
  AddField(101, 1, tFieldRow{401, "ITEM_NO", "INT", 11, 0, true, false, false, "", 92208});
  const int32_t label =
      AddField(101, 2, tFieldRow{402, "LABEL", "VARCHAR(*)", 10, 0, false, true, false, "", 92201});
  ASSERT_TRUE(Engine().RunInitScript(model.Get())) << Engine().GetResult().Str();
  int run = 0;
  for (const tCase& c : cases) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(101));
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(label)));
    tString before;
    field->GetField(before, field->Column(c.column));
    before = tString(before.Trim());
    ASSERT_TRUE(field->PutField(c.value, field->Column(c.column))) << c.column;
    field->Flush();
    const std::string file = temp / ("field" + std::to_string(++run) + ".sql");
    std::filesystem::remove(file);
    model->CurrentOutputFile = file.c_str();
    model->CurrentObject = 402;
    model->CurrentObjectName = c.databaseName;
    model->CurrentObjectParentName = "ITEM";
    RunSection("FIELD", "ALTER_BEGIN", "");
    for (const char* property : c.properties) RunSection("FIELD", "MODIFY", property);
    EXPECT_EQ(ReadFile(file), c.statement) << c.column;
    ASSERT_TRUE(field->PutField(before, field->Column(c.column))) << c.column;
    field->Flush();
  }
}

// A table renamed in the model: the rename names the database's table (a hostile name included)
// as one statement.
TEST_F(QuoteCommandsTest, TableRenameQuotesTheDatabasesName) {
  AddEntity(101, "ITEM");
  const std::string file = temp / "rename.sql";
  std::filesystem::remove(file);
  model->CurrentOutputFile = file.c_str();
  ASSERT_TRUE(Engine().RunInitScript(model.Get())) << Engine().GetResult().Str();
  model->CurrentObject = 101;
  model->CurrentObjectName = "old`one; x";
  RunSection("TABLE", "MODIFY", "NAME");
  EXPECT_EQ(ReadFile(file), "RENAME TABLE `old``one; x` TO `ITEM`\n;\n");
}

}  // namespace

}  // namespace quote_commands_test
