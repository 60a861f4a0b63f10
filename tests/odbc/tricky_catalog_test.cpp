// A catalog whose names and texts trip readers that cut texts apart: names holding ",", "(",
// ".", a back-quote, a leading blank and non-ASCII letters, a composite foreign key declared in
// another order than the parent's key, foreign-key texts in a default and in comments, a table
// with 60 foreign keys, and defaults of every kind. The same catalog is built on MariaDB,
// PostgreSQL and SQLite and read back through the readers each system uses.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "odbc/odbc_catalog_names.h"
#include "odbc/odbc_items.h"
#include "tests/odbc/catalog_items_text.h"
#include "tests/odbc/odbc_test_support.h"

namespace tricky_catalog_test {

namespace {

using Lines = std::vector<std::string>;

constexpr int kManyKeys = 60;

// The parent tables: a name, its key column, and the child's column that refers to it.
struct tParent {
  const char* table;
  const char* keyColumn;
  const char* childColumn;
  const char* keyName;
};
const tParent kParents[] = {
    {"paren(x)", "id", "pid", "fk_paren"}, {"dot.ted", "x.y", "xy", "fk_dot"},
    {"back`tick", "q`x", "qx", "fk_back"}, {" lead", " col", "lead", "fk_lead"},
    {"Größe", "Maß", "mass", "fk_umlaut"},
};

// How one system writes the catalog.
struct tDialect {
  char quote;                 // the identifier quote
  std::string schema;         // the tables' owner, "" when names are bare
  std::string textType;       // a text column type
  bool columnComments;        // COMMENT on a column definition (else COMMENT ON statements)
  bool tableComments;         // a table comment can be set
  std::string defaultsTable;  // the CREATE TABLE of the defaults table, columns s q n d t u z nn
};

std::string quoted(const std::string& name, char quote) {
  std::string text(1, quote);
  for (const char character : name) {
    if (character == quote) text += quote;
    text += character;
  }
  return text + quote;
}

const char* kDefaultText = "FOREIGN KEY (note) REFERENCES `paren(x)` (id) COMMENT='x'";
const char* kCommentText = "it's CONSTRAINT `ghost` FOREIGN KEY (id) REFERENCES `dot.ted` (`x.y`)";

// The text as a string literal, its quotes doubled.
std::string sql_literal(const std::string& text) {
  std::string doubled = "'";
  for (const char character : text) {
    if (character == '\'') doubled += '\'';
    doubled += character;
  }
  return doubled + "'";
}

// The statements that build the catalog, one a piece.
std::vector<std::string> catalog_statements(const tDialect& dialect) {
  const auto q = [&](const std::string& name) {
    return dialect.schema.empty() ? quoted(name, dialect.quote)
                                  : quoted(dialect.schema, dialect.quote) + "." + quoted(name, dialect.quote);
  };
  const auto c = [&](const std::string& name) { return quoted(name, dialect.quote); };
  const auto literal = sql_literal;
  std::vector<std::string> statements;
  for (const tParent& parent : kParents)
    statements.push_back("CREATE TABLE " + q(parent.table) + " (" + c(parent.keyColumn) +
                         " INT PRIMARY KEY)");
  statements.push_back("CREATE TABLE " + q("a,b") + " (" + c("c,d") +
                       " INT NOT NULL, e INT NOT NULL, PRIMARY KEY (" + c("c,d") + ", e), UNIQUE (e, " +
                       c("c,d") + "))");
  std::string child = "CREATE TABLE " + q("child") + " (id INT PRIMARY KEY, note " + dialect.textType +
                      " DEFAULT " + literal(kDefaultText);
  if (dialect.columnComments) child += " COMMENT " + literal(kCommentText);
  for (const tParent& parent : kParents) child += ", " + c(parent.childColumn) + " INT";
  child += ", " + c("k,1") + " INT, k2 INT";
  for (const tParent& parent : kParents)
    child += ", CONSTRAINT " + c(parent.keyName) + " FOREIGN KEY (" + c(parent.childColumn) +
             ") REFERENCES " + q(parent.table) + " (" + c(parent.keyColumn) + ")";
  // Declared in another order than the parent's key.
  child += ", CONSTRAINT fk_ab FOREIGN KEY (k2, " + c("k,1") + ") REFERENCES " + q("a,b") + " (e, " +
           c("c,d") + ") ON DELETE CASCADE)";
  if (dialect.columnComments && dialect.tableComments) child += " COMMENT=" + literal(kCommentText);
  statements.push_back(child);
  if (!dialect.columnComments && dialect.tableComments) {
    statements.push_back("COMMENT ON TABLE " + q("child") + " IS " + literal(kCommentText));
    statements.push_back("COMMENT ON COLUMN " + q("child") + ".note IS " + literal(kCommentText));
  }
  std::string many = "CREATE TABLE " + q("many") + " (id INT PRIMARY KEY";
  for (int key = 1; key <= kManyKeys; ++key) many += ", f" + std::to_string(key) + " INT";
  for (int key = 1; key <= kManyKeys; ++key) {
    const std::string number = std::to_string(key);
    many += ", CONSTRAINT fk_many_" + number + " FOREIGN KEY (f" + number + ") REFERENCES " + q("paren(x)") +
            " (id)";
  }
  statements.push_back(many + ")");
  statements.push_back(dialect.defaultsTable);
  return statements;
}

// "[name]: [parent]([column]|…) <- [child]([column]|…) delete=D update=U", every name in
// brackets so that blanks and separators inside names show.
std::string relation_line(tOdbcRelation* relation) {
  const auto list = [](tStringList& names) {
    std::string text;
    for (int32_t n = 1; n <= names.Count(); ++n)
      text += (n > 1 ? "|[" : "[") + std::string(names.At(n)->Str()) + "]";
    return text;
  };
  return "[" + std::string(relation->Name.Str()) + "]: [" + relation->ParentTable.Str() + "](" +
         list(relation->ParentColumns) + ") <- [" + relation->ChildTable.Str() + "](" +
         list(relation->ChildColumns) + ") delete=" + relation->DeleteRule +
         " update=" + relation->UpdateRule;
}

Lines sorted_relations(tOdbcRelList* list) {
  Lines lines = catalog_text::lines(
      list, [](tOdbcItem* item) { return relation_line(static_cast<tOdbcRelation*>(item)); });
  std::sort(lines.begin(), lines.end());
  return lines;
}

Lines column_names(tOdbcColList* list) {
  return catalog_text::lines(list, [](tOdbcItem* item) { return "[" + std::string(item->Name.Str()) + "]"; });
}

class OdbcTrickyCatalogTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override {}

  // The catalog as the readers of `dbms` on connection `name` must give it back; `owner` is the
  // tables' owner ("" for bare names), `keyNames` whether the system keeps foreign-key names,
  // `upperKeys` whether the primary-key reader upper-cases its columns.
  void ReadBack(const std::string& name, const std::string& dbms, const std::string& owner, bool keyNames,
                bool upperKeys) {
    // Bare names stand whole; an owner's tables are named as qualified_table_name writes them.
    const auto table = [&](const std::string& bare) {
      return owner.empty() ? bare : qualified_table_name(owner, bare);
    };
    const auto keyName = [&](const std::string& text) { return keyNames ? text : std::string(); };
    const char* rules = dbms == "MYSQL 5" ? "delete=R update=R" : "delete=I update=I";
    const char* cascade = dbms == "MYSQL 5" ? "delete=C update=R" : "delete=C update=I";
    SCOPED_TRACE(dbms);

    // Every table by its whole name.
    tRef<tOdbcTableList> tables(odbc->GetTables(name.c_str(), dbms.c_str(), "", owner.c_str()));
    ASSERT_TRUE(tables) << odbc->LastError.Str();
    Lines listed =
        catalog_text::lines(tables.Get(), [](tOdbcItem* item) { return std::string(item->Name.Str()); });
    for (const std::string bare :
         {"paren(x)", "dot.ted", "back`tick", " lead", "Größe", "a,b", "child", "many"})
      EXPECT_NE(std::find(listed.begin(), listed.end(), table(bare)), listed.end())
          << "[" << table(bare) << "]";

    // The columns of every table, found by the name the table list gave.
    struct tColumnsCase {
      std::string table;
      Lines columns;
    };
    Lines childColumns{"[id]", "[note]"};
    for (const tParent& parent : kParents)
      childColumns.push_back("[" + std::string(parent.childColumn) + "]");
    childColumns.insert(childColumns.end(), {"[k,1]", "[k2]"});
    std::vector<tColumnsCase> columnCases = {{"a,b", {"[c,d]", "[e]"}}, {"child", childColumns}};
    for (const tParent& parent : kParents)
      columnCases.push_back({parent.table, {"[" + std::string(parent.keyColumn) + "]"}});
    for (const tColumnsCase& one : columnCases) {
      tRef<tOdbcColList> columns(odbc->GetColumns(table(one.table).c_str(), name.c_str(), dbms.c_str(), ""));
      EXPECT_EQ(column_names(columns.Get()), one.columns)
          << "[" << one.table << "] " << odbc->LastError.Str();
    }

    // A default holding a foreign key's text is that text.
    tRef<tOdbcColList> noteColumns(odbc->GetColumns(table("child").c_str(), name.c_str(), dbms.c_str(), ""));
    ASSERT_TRUE(noteColumns);
    ASSERT_GE(noteColumns->Count(), 2);
    EXPECT_EQ(std::string(static_cast<tOdbcColumn*>(noteColumns->Item(2))->Default.Str()),
              sql_literal(kDefaultText));

    // A key column holding a comma stays one column.
    tRef<tOdbcPK> key(odbc->GetPrimaryKey(table("a,b").c_str(), name.c_str(), dbms.c_str(), ""));
    ASSERT_TRUE(key);
    const std::string first = upperKeys ? "C,D" : "c,d";
    const std::string second = upperKeys ? "E" : "e";
    ASSERT_EQ(key->Columns.Count(), 2);
    EXPECT_EQ(std::string(key->Columns.At(1)->Str()), first);
    EXPECT_EQ(std::string(key->Columns.At(2)->Str()), second);

    // The indexes' columns as lists, in key order: the key's and the unique one's.
    tRef<tOdbcIndexList> indexes(
        odbc->GetIndexes(table("a,b").c_str(), name.c_str(), dbms.c_str(), false, ""));
    ASSERT_TRUE(indexes) << odbc->LastError.Str();
    Lines indexColumns;
    for (int32_t n = 1; n <= indexes->Count(); ++n) {
      auto* index = static_cast<tOdbcIndex*>(indexes->Item(n));
      std::string text;
      for (int32_t column = 1; column <= index->Columns.Count(); ++column)
        text += "[" + std::string(index->Columns.At(column)->Str()) + "]";
      indexColumns.push_back(text);
    }
    std::sort(indexColumns.begin(), indexColumns.end());
    EXPECT_EQ(indexColumns, (Lines{"[c,d][e]", "[e][c,d]"}));

    // The child's keys: each parent by its whole name, the composite key in its own order, no
    // key out of the default's or the comments' texts.
    Lines expected;
    for (const tParent& parent : kParents)
      expected.push_back("[" + keyName(parent.keyName) + "]: [" + table(parent.table) + "]([" +
                         parent.keyColumn + "]) <- [" + table("child") + "]([" + parent.childColumn + "]) " +
                         rules);
    expected.push_back("[" + keyName("fk_ab") + "]: [" + table("a,b") + "]([e]|[c,d]) <- [" + table("child") +
                       "]([k2]|[k,1]) " + cascade);
    std::sort(expected.begin(), expected.end());
    tRef<tOdbcRelList> keys(
        odbc->GetForeignKeys(table("child").c_str(), name.c_str(), dbms.c_str(), false, ""));
    EXPECT_EQ(sorted_relations(keys.Get()), expected) << odbc->LastError.Str();

    // Sixty keys to one parent, each with its own column.
    Lines many;
    for (int n = 1; n <= kManyKeys; ++n)
      many.push_back("[" + keyName("fk_many_" + std::to_string(n)) + "]: [" + table("paren(x)") +
                     "]([id]) <- [" + table("many") + "]([f" + std::to_string(n) + "]) " + rules);
    std::sort(many.begin(), many.end());
    tRef<tOdbcRelList> manyKeys(
        odbc->GetForeignKeys(table("many").c_str(), name.c_str(), dbms.c_str(), false, ""));
    EXPECT_EQ(sorted_relations(manyKeys.Get()), many) << odbc->LastError.Str();
  }

  // The defaults table's columns with their defaults as the reader gives them.
  Lines Defaults(const std::string& name, const std::string& dbms, const std::string& owner) {
    tRef<tOdbcColList> columns(
        odbc->GetColumns(qualified_table_name(owner, "defs").c_str(), name.c_str(), dbms.c_str(), ""));
    return catalog_text::lines(columns.Get(), [](tOdbcItem* item) {
      auto* column = static_cast<tOdbcColumn*>(item);
      return std::string(column->Name.Str()) + "=" + column->Default.Str();
    });
  }
};

TEST_F(OdbcTrickyCatalogTest, MariaDbReadsTheCatalogBackExactly) {
  SetUpModel("MYSQL 5", {});
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "setup")) << odbc->LastError.Str();
  Exec("setup", "DROP DATABASE IF EXISTS dalvo_tricky");
  Exec("setup", "CREATE DATABASE dalvo_tricky CHARACTER SET utf8mb4");
  odbc->Disconnect("setup", "");
  ASSERT_TRUE(ConnectTo(maria, "maria", "MYSQL 5", "dalvo_tricky")) << odbc->LastError.Str();
  const tDialect dialect{
      '`',
      "",
      "VARCHAR(100)",
      true,
      true,
      "CREATE TABLE defs (s VARCHAR(5) DEFAULT 'A', q VARCHAR(30) DEFAULT 'O''Brien \\\\ said',"
      " n INT DEFAULT 5, d DECIMAL(5,1) DEFAULT -1.5, t TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,"
      " u VARCHAR(36) DEFAULT (UUID()), z VARCHAR(5) DEFAULT NULL, nn INT)"};
  for (const std::string& statement : catalog_statements(dialect)) Exec("maria", statement, "");
  ReadBack("maria", "MYSQL 5", "", true, true);
  // The table's comment whole, though the CREATE TABLE text holds "COMMENT=" and quotes before it.
  tRef<tOdbcTableList> tables(odbc->GetTables("maria", "MYSQL 5", "", ""));
  ASSERT_TRUE(tables);
  std::string childOptions;
  for (int32_t n = 1; n <= tables->Count(); ++n)
    if (tables->Item(n)->Name == tStr("child"))
      childOptions = catalog_text::options(tables->Item(n)->Options);
  EXPECT_EQ(childOptions,
            std::string("TABLE_TYPE|InnoDB|COLLATION|utf8mb4_general_ci|COMMENT|") + kCommentText + "|");
  // Literals quoted as the server reads them (this server reads a backslash as an escape).
  EXPECT_EQ(Defaults("maria", "MYSQL 5", ""), (Lines{"s='A'", "q='O''Brien \\\\ said'", "n=5", "d=-1.5",
                                                     "t=current_timestamp()", "u=uuid()", "z=", "nn="}));
}

TEST_F(OdbcTrickyCatalogTest, PostgreSqlReadsTheCatalogBackExactly) {
  SetUpModel("DB2", {});
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  Exec("pg", "DROP SCHEMA IF EXISTS tricky CASCADE", "");
  Exec("pg", "CREATE SCHEMA tricky", "");
  const tDialect dialect{
      '"',
      "tricky",
      "VARCHAR(100)",
      false,
      true,
      "CREATE TABLE tricky.defs (s VARCHAR(5) DEFAULT 'A', q VARCHAR(30) DEFAULT 'O''Brien \\ said',"
      " n INT DEFAULT 5, d NUMERIC(5,1) DEFAULT -1.5, t TIMESTAMP DEFAULT CURRENT_TIMESTAMP,"
      " u TEXT DEFAULT (md5('x')), z VARCHAR(5) DEFAULT NULL, nn INT)"};
  for (const std::string& statement : catalog_statements(dialect)) Exec("pg", statement, "");
  // Through the driver's catalog functions (a system without GET templates).
  ReadBack("pg", "DB2", "tricky", true, false);
  EXPECT_EQ(Defaults("pg", "DB2", "tricky"), (Lines{"s='A'", "q='O''Brien \\ said'", "n=5", "d=-1.5",
                                                    "t=CURRENT_TIMESTAMP", "u=md5('x'::text)", "z=", "nn="}));
}

TEST_F(OdbcTrickyCatalogTest, SqliteReadsTheCatalogBackExactly) {
  SetUpModel("DB2", {});
  const odbc_servers::tServer& sqlite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  const std::string file = Servers().Folder() + "/tricky.db";
  std::remove(file.c_str());
  ASSERT_TRUE(ConnectTo(sqlite, "lite", "", file)) << odbc->LastError.Str();
  const tDialect dialect{
      '"',
      "",
      "TEXT",
      false,
      false,
      "CREATE TABLE defs (s TEXT DEFAULT 'A', q TEXT DEFAULT 'O''Brien \\ said', n INT DEFAULT 5,"
      " d NUMERIC DEFAULT -1.5, t TEXT DEFAULT CURRENT_TIMESTAMP, u TEXT DEFAULT (lower('X')),"
      " z TEXT DEFAULT NULL, nn INT)"};
  for (const std::string& statement : catalog_statements(dialect)) Exec("lite", statement, "");
  // The driver gives the keys no names.
  ReadBack("lite", "DB2", "", false, false);
  EXPECT_EQ(Defaults("lite", "DB2", ""), (Lines{"s='A'", "q='O''Brien \\ said'", "n=5", "d=-1.5",
                                                "t=CURRENT_TIMESTAMP", "u=lower('X')", "z=", "nn="}));
}

}  // namespace

}  // namespace tricky_catalog_test
