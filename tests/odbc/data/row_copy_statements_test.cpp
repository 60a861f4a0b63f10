// The statements of a table's row copy: which fields take part (P_NAME a column of the source,
// NO_COPY, virtual fields), the names on either side quoted as each connection quotes them, and
// the COPY_FROM mark the templates read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "model/ddl_template.h"
#include "model/script_services.h"
#include "odbc/odbc_items.h"
#include "tests/odbc/data/copy_fixture.h"

namespace row_copy_statements_test {

namespace {

using copy_test::tCopyDataTest;
using copy_test::tSource;

TEST_F(tCopyDataTest, StatementsTakeTheFieldsThatCanBeCopied) {
  struct tCase {
    const char* label;
    bool virtualFields;
    std::string sourceSelect;
    std::string targetSelect;
    std::string insert;
    std::vector<std::string> copied;  // COPY_FROM of ID, TITLE, SECRET, VIRT, NOSRC, LATE
  };
  const std::vector<tCase> cases = {
      {"virtual fields not supported",
       false,
       R"(SELECT "ID" , "label" , "we""ird" FROM "ITEMS")",
       "SELECT `ID` , `TITLE` , `ODD``NAME` FROM `ITEMS`",
       "INSERT INTO `ITEMS` (`ID` , `TITLE` , `ODD``NAME`) VALUES (? , ? , ?)",
       {"T", "T", "F", "F", "F", "F"}},
      {"virtual fields supported",
       true,
       R"(SELECT "ID" , "label" , "VIRT" , "we""ird" FROM "ITEMS")",
       "SELECT `ID` , `TITLE` , `VIRT` , `ODD``NAME` FROM `ITEMS`",
       "INSERT INTO `ITEMS` (`ID` , `TITLE` , `VIRT` , `ODD``NAME`) VALUES (? , ? , ? , ?)",
       {"T", "T", "F", "T", "F", "F"}},
  };
  const int32_t entity = Entity("ITEMS");
  const int32_t id = Field(entity, "ID", Types().integer);
  Key(entity, id);
  const int32_t title = Field(entity, "LABEL", Types().varchar, 40);
  const int32_t secret = Field(entity, "SECRET", Types().varchar, 40);
  const int32_t virt = Field(entity, "VIRT", Types().integer);
  const int32_t noSource = Field(entity, "NOSRC", Types().integer);
  const int32_t odd = Field(entity, "we\"ird", Types().integer);
  AsCopiedModel();
  // What the user changed in the copy: a renamed field, one kept out, one made virtual, and a
  // new field, which has no P_NAME.
  Put(title, "NAME", "TITLE");
  Put(secret, "NO_COPY", "T");
  Put(virt, "LOGICAL", "T");
  Put(odd, "NAME", "ODD`NAME");
  const int32_t late = Field(entity, "LATE", Types().integer);
  if (!Maria("copy_statements")) GTEST_SKIP() << odbc_servers::tOdbcServers::Get().Maria().missing;
  if (!ConnectSource(tSource::kSqlite, "statements")) GTEST_SKIP() << "SQLite ODBC driver not installed";
  // The source's column of LABEL is named in another case; NOSRC has no column.
  SourceRun(
      "CREATE TABLE ITEMS (ID INTEGER, label VARCHAR(40), SECRET VARCHAR(40), VIRT INTEGER, "
      "\"we\"\"ird\" INTEGER)");
  tRef<tOdbcColList> columns(odbc_object()->GetColumns("ITEMS", "source", "", ""));
  ASSERT_TRUE(columns);
  tRef<tEntityDescr> record(new_entity_by_id(model.Get(), entity));
  for (const tCase& entry : cases) {
    SCOPED_TRACE(entry.label);
    tCopyStatements statements;
    ASSERT_TRUE(BuildCopyStatements(model.Get(), record.Get(), "\"ITEMS\"", columns.Get(),
                                    entry.virtualFields, "source", "maria", statements));
    EXPECT_EQ(std::string(statements.sourceSelect.Str()), entry.sourceSelect);
    EXPECT_EQ(std::string(statements.targetSelect.Str()), entry.targetSelect);
    EXPECT_EQ(std::string(statements.insert.Str()), entry.insert);
    std::vector<std::string> copied;
    for (const int32_t field : {id, title, secret, virt, noSource, late})
      copied.emplace_back(field_text(FieldRecord(field).Get(), "COPY_FROM").Str());
    EXPECT_EQ(copied, entry.copied);
  }
  // No column of the source matches: nothing to copy, every text empty, every field unmarked.
  tRef<tOdbcColList> none(new tOdbcColList);
  tCopyStatements statements;
  EXPECT_FALSE(BuildCopyStatements(model.Get(), record.Get(), "\"ITEMS\"", none.Get(), true, "source",
                                   "maria", statements));
  EXPECT_TRUE(statements.sourceSelect.IsEmpty());
  EXPECT_TRUE(statements.insert.IsEmpty());
  EXPECT_EQ(std::string(field_text(FieldRecord(id).Get(), "COPY_FROM").Str()), "F");
}

}  // namespace

// The names of each side as its system's SELECT_PREDICATE templates write them (here a MYSQL
// model's templates, changed by the user to mark each name with a comment): the target always by the model's
// system, the source by it when the source's server is of that system; an SQLite source's names are quoted as
// its connection quotes, since the MYSQL templates say nothing of SQLite. The copy from the MariaDB source
// runs on those names.
TEST_F(tCopyDataTest, NamesAreWrittenByTheSystemsSelectTemplates) {
  struct tCase {
    tSource source;
    std::string sourceSelect;
  };
  const std::vector<tCase> cases = {
      {tSource::kMaria, "SELECT `ID`/*f*/ , `LABEL`/*f*/ FROM `ITEMS`/*t*/"},
      {tSource::kSqlite, R"(SELECT "ID" , "LABEL" FROM "ITEMS")"},
  };
  // A model of the system that ships the templates.
  NewModel("CopyNames", "MYSQL");
  ASSERT_FALSE(HasFatalFailure());
  const int32_t entity = Entity("ITEMS");
  const int32_t id = Field(entity, "ID", Types().integer);
  Key(entity, id);
  const int32_t title = Field(entity, "LABEL", Types().varchar, 40);
  AsCopiedModel();
  Put(title, "NAME", "TITLE");
  if (!MakeTarget("copy_names")) GTEST_SKIP() << skipReason;
  auto* ddls = static_cast<tDdlsDescr*>(model->GetDdlsDescr());
  ASSERT_NE(ddls, nullptr);
  for (const char* object : {"TABLE", "FIELD"}) {
    const int32_t record = ddls->FindTemplate(object, "SELECT_PREDICATE", "", "");
    ASSERT_GT(record, 0) << object;
    tRef<tDescriptor> row(ddls->GetItem(record));
    ASSERT_TRUE(put_field_long(row.Get(), "ACTION", tDdlsDescr::kActionUserCode));
    ASSERT_TRUE(put_field_text(row.Get(), "USER", "T"));
    const std::string mark = object[0] == 'T' ? "/*t*/" : "/*f*/";
    ASSERT_TRUE(put_field_text(
        row.Get(), "USER_CODE",
        ("_mysql_select_name [get_current_object_name]\nappend ::select_predicate_name " + mark).c_str()));
    row->Flush();
  }
  tRef<tEntityDescr> record(new_entity_by_id(model.Get(), entity));
  // The statements are built here as the row copy builds them, in its interpreter.
  ASSERT_TRUE(Engine().RunInitScript(model.Get()));
  struct tEngineSet {
    tTemplateEngine* previous;
    ~tEngineSet() { set_template_engine(previous); }
  } engineSet{set_template_engine(&Engine())};
  int ran = 0;
  for (const tCase& entry : cases) {
    SCOPED_TRACE(copy_test::source_label(entry.source));
    if (!ConnectSource(entry.source, "copy_names_src")) continue;
    ++ran;
    SourceRun(
        "DROP TABLE IF EXISTS ITEMS\n;\nCREATE TABLE ITEMS (ID INTEGER, LABEL VARCHAR(40))\n;\n"
        "INSERT INTO ITEMS (ID, LABEL) VALUES (1, 'one')\n;\nINSERT INTO ITEMS (ID, LABEL) VALUES (2, NULL)");
    tRef<tOdbcColList> columns(odbc_object()->GetColumns("ITEMS", "source", "", ""));
    ASSERT_TRUE(columns);
    tCopyStatements statements;
    const std::string table = entry.source == tSource::kMaria ? "`ITEMS`/*t*/" : "\"ITEMS\"";
    ASSERT_TRUE(BuildCopyStatements(model.Get(), record.Get(), table.c_str(), columns.Get(), false, "source",
                                    "maria", statements));
    EXPECT_EQ(std::string(statements.sourceSelect.Str()), entry.sourceSelect);
    EXPECT_EQ(std::string(statements.insert.Str()),
              "INSERT INTO `ITEMS`/*t*/ (`ID`/*f*/ , `TITLE`/*f*/) VALUES (? , ?)");
    ASSERT_TRUE(MariaRun("DELETE FROM ITEMS"));
    ASSERT_TRUE(Copy({entity})) << Log();
    EXPECT_EQ(MariaRows("SELECT ID, COALESCE(TITLE, '-') FROM ITEMS ORDER BY ID"),
              (std::vector<std::string>{"1|one", "2|-"}))
        << Log();
    odbc_object()->Disconnect("source", "");
  }
  if (ran == 0) GTEST_SKIP() << "no source server here";
}

}  // namespace row_copy_statements_test
