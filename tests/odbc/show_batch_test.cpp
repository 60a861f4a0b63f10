// A catalog batch on MariaDB read as MYSQL 5 (SHOW statements, information_schema queries and
// the GET templates) hands every reader the same items as reading table by table: a schema
// shaped like an application's is read both ways and compared table by table, item by item,
// every property the readers give. The batch sends the same few reads whatever the number of
// tables; a template the batch cannot read for every table, or whose rows do not say their
// table, is read table by table with the same answers.

#include <algorithm>
#include <string>
#include <vector>

#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_items.h"
#include "tests/odbc/catalog_items_text.h"
#include "tests/odbc/odbc_test_support.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kSystem = "MYSQL 5";
constexpr const char* kDatabase = "dalvo_show_batch";

// Accounts, projects keyed in another order than their columns, tasks referring to both and to
// themselves, two tables whose names differ only in case, a link table, a log without a key,
// spatial and generated columns, a key to another database; prefix, descending, full-text and
// spatial indexes, collations and character sets of columns, defaults of every form, comments,
// checks at table and column level (and the one a JSON column gets), triggers, a view.
const char* const kSchema[] = {
    "CREATE TABLE dalvo_show_other.product (code VARCHAR(30) PRIMARY KEY)",
    "CREATE TABLE account (id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " login VARCHAR(64) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,"
    " email VARCHAR(255) COLLATE utf8mb4_unicode_ci, name VARCHAR(100) DEFAULT 'O''Brien \\\\ x',"
    " created TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,"
    " status ENUM('new','active','gone, really') NOT NULL DEFAULT 'new', flags SET('a','b','c') DEFAULT "
    "'a,b',"
    " balance DECIMAL(12,2) NOT NULL DEFAULT 0.00, note TEXT COMMENT 'free text, \"quoted\"',"
    " UNIQUE KEY uk_login (login), KEY ix_email (email(20)), FULLTEXT KEY ft_note (note),"
    " CONSTRAINT ck_balance CHECK (balance >= -100)) COMMENT='Accounts of users'",
    "CREATE TABLE project (owner_id BIGINT UNSIGNED NOT NULL, code CHAR(8) NOT NULL,"
    " title VARCHAR(200) NOT NULL, budget DOUBLE DEFAULT NULL CHECK (budget > 0),"
    " started DATE DEFAULT '2020-01-01', PRIMARY KEY (code, owner_id), KEY ix_title (title(30) DESC, "
    "started),"
    " CONSTRAINT fk_project_owner FOREIGN KEY (owner_id) REFERENCES account (id)"
    " ON DELETE CASCADE ON UPDATE RESTRICT) DEFAULT CHARSET=latin1",
    "CREATE TABLE task (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, project_code CHAR(8) CHARACTER SET "
    "latin1 NOT NULL,"
    " project_owner BIGINT UNSIGNED NOT NULL, parent_id INT NULL, done TINYINT(1) NOT NULL DEFAULT 0,"
    " due DATETIME(3) DEFAULT NULL, hours DECIMAL(5,1) UNSIGNED DEFAULT 1.5,"
    " KEY ix_due (due DESC, done),"
    " CONSTRAINT fk_task_project FOREIGN KEY (project_code, project_owner) REFERENCES project (code, "
    "owner_id)"
    " ON DELETE CASCADE,"
    " CONSTRAINT fk_task_parent FOREIGN KEY (parent_id) REFERENCES task (id) ON DELETE SET NULL,"
    " CONSTRAINT ck_task_hours CHECK (hours < 1000), CONSTRAINT ck_task_done CHECK (done IN (0, 1)))",
    "CREATE TRIGGER task_before BEFORE INSERT ON task FOR EACH ROW SET NEW.hours = IFNULL(NEW.hours, 0)",
    "CREATE TRIGGER task_after AFTER UPDATE ON task FOR EACH ROW BEGIN\n  SET @changed = NEW.id;\nEND",
    "CREATE TABLE `Tag` (id INT PRIMARY KEY, label VARCHAR(30))",
    "CREATE TABLE tag (id INT PRIMARY KEY, label VARCHAR(40) NOT NULL, UNIQUE KEY uk_label (label))",
    "CREATE TABLE task_tag (task_id INT NOT NULL, tag_id INT NOT NULL, PRIMARY KEY (tag_id, task_id),"
    " CONSTRAINT fk_tt_task FOREIGN KEY (task_id) REFERENCES task (id) ON DELETE CASCADE ON UPDATE CASCADE,"
    " CONSTRAINT fk_tt_tag FOREIGN KEY (tag_id) REFERENCES tag (id) ON DELETE NO ACTION)",
    "CREATE TABLE audit_log (at DATETIME DEFAULT CURRENT_TIMESTAMP, who VARCHAR(64) DEFAULT 'NULL',"
    " what JSON, KEY ix_at (at))",
    "CREATE TRIGGER audit_first BEFORE INSERT ON audit_log FOR EACH ROW SET NEW.who = LOWER(NEW.who)",
    "CREATE TABLE place (id INT PRIMARY KEY, pos POINT NOT NULL, SPATIAL KEY sp_pos (pos))",
    "CREATE TABLE settings (k VARCHAR(50) PRIMARY KEY, v BLOB, b BIT(3) DEFAULT b'101',"
    " u INT(8) UNSIGNED ZEROFILL DEFAULT 7, twice INT AS (u * 2) VIRTUAL, more INT AS (u + 1) PERSISTENT)",
    "CREATE TABLE ref_other (id INT PRIMARY KEY, code VARCHAR(30),"
    " CONSTRAINT fk_ref_product FOREIGN KEY (code) REFERENCES dalvo_show_other.product (code))",
    "CREATE VIEW open_tasks AS SELECT id, due FROM task WHERE done = 0",
};

std::string trigger_line(tOdbcItem* item) {
  auto* trigger = static_cast<tOdbcTrigger*>(item);
  return "trigger " + std::string(trigger->Name.Str()) + " " + trigger->Event.Str() + ": " +
         trigger->Text.Str() + " " + catalog_text::options(trigger->Options);
}

std::string check_line(tOdbcItem* item) {
  auto* check = static_cast<tOdbcConstraint*>(item);
  return "check " + std::string(check->Name.Str()) + " column=" + check->Column.Str() + ": " +
         check->Text.Str() + " " + catalog_text::options(check->Options);
}

// Everything the readers of the system hand on for one table, one line an item, in the
// readers' order; a reader that answers nothing gives its error text.
Lines read_table(tOdbcObj& odbc, const std::string& table) {
  const tString name(table.c_str());
  Lines lines;
  const auto add = [&](const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    if (more == Lines{"<null>"}) lines.push_back(std::string("error: ") + odbc.LastError.Str());
  };
  tRef<tOdbcColList> columns(odbc.GetColumns(name, "maria", kSystem, ""));
  add(catalog_text::lines(columns.Get(), catalog_text::column_detail));
  tRef<tOdbcPK> key(odbc.GetPrimaryKey(name, "maria", kSystem, ""));
  lines.push_back(key ? "primary key " + catalog_text::joined(key->Columns) : "primary key <null>");
  tRef<tOdbcIndexList> indexes(odbc.GetIndexes(name, "maria", kSystem, true, ""));
  add(catalog_text::lines(indexes.Get(), catalog_text::index_detail));
  tRef<tOdbcRelList> keys(odbc.GetForeignKeys(name, "maria", kSystem, false, ""));
  add(catalog_text::lines(keys.Get(), catalog_text::relation_detail));
  tRef<tOdbcTriggerList> triggers(odbc.GetTriggers(name, "maria", kSystem, ""));
  add(catalog_text::lines(triggers.Get(), trigger_line));
  tRef<tOdbcConstraintList> checks(odbc.GetConstraints(name, "maria", kSystem, ""));
  add(catalog_text::lines(checks.Get(), check_line));
  return lines;
}

class OdbcShowBatchTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override {}
  // A model of the system (with the test's own rows of it, when given), the database made by
  // the statements and the connection on it.
  bool Open(const std::vector<std::string>& statements, const std::vector<odbc_test::tDdlRow>& ownRows = {}) {
    SetUpModel(kSystem, ownRows,
               ownRows.empty() ? std::vector<std::string>{} : std::vector<std::string>{kSystem});
    const odbc_servers::tServer& maria = Servers().Maria();
    if (!maria.Ready()) return false;
    EXPECT_TRUE(ConnectTo(maria, "setup")) << odbc->LastError.Str();
    for (const char* database : {kDatabase, "dalvo_show_other"}) {
      Exec("setup", std::string("DROP DATABASE IF EXISTS ") + database, "");
      Exec("setup", std::string("CREATE DATABASE ") + database + " CHARACTER SET utf8mb4", "");
    }
    Exec("setup", std::string("USE ") + kDatabase, "");
    for (const std::string& statement : statements) Exec("setup", statement, "");
    odbc->Disconnect("setup", "");
    const bool connected = ConnectTo(maria, "maria", kSystem, kDatabase);
    EXPECT_TRUE(connected) << odbc->LastError.Str();
    return connected;
  }
  void TearDown() override {
    if (odbc && odbc->IsConnected("maria"))
      Exec("maria", std::string("DROP DATABASE IF EXISTS ") + kDatabase +
                        "\n;\nDROP DATABASE IF EXISTS dalvo_show_other");
    tOdbcModelTest::TearDown();
  }

  // The table reader's names and the extra ones.
  void Names(const std::vector<std::string>& extra, tStringList& names) {
    tRef<tOdbcTableList> tables(odbc->GetTables("maria", kSystem, "", ""));
    EXPECT_TRUE(tables) << odbc->LastError.Str();
    for (int32_t n = 1; tables && n <= tables->Count(); ++n) names.Add(tables->Item(n)->Name);
    for (const std::string& name : extra) names.Add(name.c_str());
  }

  // Every name read table by table, then twice in a batch, each time the same lines; the
  // answers the batch's schema-wide rows gave the second time.
  int32_t CompareBothWays(tStringList& names) {
    std::vector<Lines> alone;
    for (int32_t n = 1; n <= names.Count(); ++n) alone.push_back(read_table(*odbc, names.At(n)->Str()));
    tOdbcCatalogBatch batch(odbc.Get(), "maria", names);
    for (int32_t n = 1; n <= names.Count(); ++n)
      EXPECT_EQ(read_table(*odbc, names.At(n)->Str()), alone[n - 1]) << "[" << names.At(n)->Str() << "]";
    const int32_t first = batch.OwnerWideAnswers();
    for (int32_t n = 1; n <= names.Count(); ++n)
      EXPECT_EQ(read_table(*odbc, names.At(n)->Str()), alone[n - 1])
          << "[" << names.At(n)->Str() << "] again";
    return batch.OwnerWideAnswers() - first;
  }
};

TEST_F(OdbcShowBatchTest, AnApplicationSchemaGivesTheSameItemsBothWays) {
  if (!Open({std::begin(kSchema), std::end(kSchema)})) ODBC_REQUIRE_SERVER(Servers().Maria());
  // A view, a table that is not there and a table's name in another case besides the tables.
  tStringList names;
  Names({"open_tasks", "no_such_table", "ACCOUNT"}, names);
  ASSERT_EQ(names.Count(), 13);
  // The readers' answers hold what the schema holds (the comparison is not one of empty lists).
  const Lines task = read_table(*odbc, "task");
  for (const std::string& line :
       {std::string("key fk_task_project: project(code,owner_id) <- task(project_code,project_owner) delete=C"
                    " update=R"),
        std::string("index ix_due flags=0: due [DESC] , done columns=due,done condition="),
        std::string("trigger task_after AFTER UPDATE: BEGIN\r\n  SET @changed = NEW.id;\r\nEND "),
        std::string("check ck_task_done column=: `done` in (0,1) ")})
    EXPECT_EQ(std::count(task.begin(), task.end(), line), 1) << line;
  const Lines account = read_table(*odbc, "account");
  EXPECT_EQ(std::count(account.begin(), account.end(),
                       std::string("index ix_email flags=0: email(20) columns=email condition=")),
            1);
  EXPECT_EQ(read_table(*odbc, "no_such_table").front(), "<null>");
  // The second time every reader of each table or view the batch's column read names (all but
  // the two missing names) is answered by its rows: eight kinds of rows a table.
  EXPECT_EQ(CompareBothWays(names), 8 * 11);
}

TEST_F(OdbcShowBatchTest, ABatchSendsTheSameFewReadsForAnyNumberOfTables) {
  // A ring of tables, each with a key, an index, a foreign key to the one before, a check.
  constexpr int kTables = 90;
  std::vector<std::string> statements;
  for (int table = 1; table <= kTables; ++table) {
    const std::string number = std::to_string(table);
    statements.push_back("CREATE TABLE t_" + number +
                         " (c1 INT PRIMARY KEY, c2 INT, c3 VARCHAR(20), KEY ix_" + number +
                         " (c3 DESC), CONSTRAINT ck_" + number + " CHECK (c2 > 0))");
  }
  for (int table = 1; table <= kTables; ++table)
    statements.push_back("ALTER TABLE t_" + std::to_string(table) + " ADD CONSTRAINT fk_" +
                         std::to_string(table) + " FOREIGN KEY (c2) REFERENCES t_" +
                         std::to_string(table == 1 ? kTables : table - 1) + " (c1)");
  if (!Open(statements)) ODBC_REQUIRE_SERVER(Servers().Maria());
  const auto reads = [&](int count) {
    tStringList names;
    for (int table = 1; table <= count; ++table) names.Add(("t_" + std::to_string(table)).c_str());
    const int64_t start = odbc->CatalogReads();
    tOdbcCatalogBatch batch(odbc.Get(), "maria", names);
    for (int32_t n = 1; n <= names.Count(); ++n) read_table(*odbc, names.At(n)->Str());
    return odbc->CatalogReads() - start;
  };
  const int64_t alone = odbc->CatalogReads();
  read_table(*odbc, "t_1");
  // Table by table eight reads a table (the column reader sends three).
  EXPECT_EQ(odbc->CatalogReads() - alone, 8);
  // In a batch: the count of the database's tables, six schema-wide reads and the first tables
  // read by themselves to check them.
  const int64_t few = reads(10);
  EXPECT_EQ(reads(40), few);
  EXPECT_LE(few, 1 + 6 + 8 + 2);
  // Eight tables of ninety are read by themselves, which is quicker than reading them all.
  EXPECT_EQ(reads(8), 1 + 8 * 8);
}

TEST_F(OdbcShowBatchTest, ATemplateTheBatchCannotTrustIsReadTableByTable) {
  // The system's own rows: a check reader whose rows name no table, a trigger reader that compares
  // the table's name in a way the batch does not read for every table.
  const std::vector<odbc_test::tDdlRow> rows = {
      {kSystem, "CONSTRAINT", "GET",
       "SELECT CONSTRAINT_SCHEMA, 'x', NULL, CONSTRAINT_NAME, NULL, NULL, CHECK_CLAUSE"
       " FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() AND '%s' IS NOT NULL"
       " AND TABLE_NAME = '%s' AND CONSTRAINT_NAME LIKE '%s' AND '%s' IS NOT NULL ORDER BY CONSTRAINT_NAME"},
      {kSystem, "TRIGGER", "GET",
       "SELECT TRIGGER_SCHEMA, EVENT_OBJECT_TABLE, TRIGGER_NAME, ACTION_TIMING, NULL, NULL, ACTION_STATEMENT"
       " FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND '%s' IS NOT NULL"
       " AND UPPER(EVENT_OBJECT_TABLE) = UPPER('%s') AND TRIGGER_NAME LIKE '%s' ORDER BY TRIGGER_NAME"}};
  if (!Open({std::begin(kSchema), std::end(kSchema)}, rows)) ODBC_REQUIRE_SERVER(Servers().Maria());
  tStringList names;
  Names({}, names);
  ASSERT_EQ(names.Count(), 10);
  const Lines task = read_table(*odbc, "task");
  EXPECT_EQ(std::count(task.begin(), task.end(), std::string("check ck_task_done column=: `done` in (0,1) ")),
            1);
  EXPECT_EQ(std::count(task.begin(), task.end(),
                       std::string("trigger task_before BEFORE: SET NEW.hours = "
                                   "IFNULL(NEW.hours, 0) ")),
            1);
  // Six kinds of rows a table from the batch; checks and triggers each table's own.
  EXPECT_EQ(CompareBothWays(names), 6 * 10);
}

TEST(OdbcShowBatchStatement, AGetTemplateIsReadForEveryTableOnlyWhereItsTableConditionIsPlain) {
  struct tCase {
    const char* statement;
    const char* wide;  // "" when it cannot be read for every table
  };
  const tCase cases[] = {
      {"SELECT a FROM t WHERE s = DATABASE() AND '%s' IS NOT NULL AND TABLE_NAME = '%s' AND n LIKE '%s' "
       "ORDER BY n",
       "SELECT a FROM t WHERE s = DATABASE() AND '%s' IS NOT NULL AND '%s' IS NOT NULL AND n LIKE '%s' ORDER "
       "BY n"},
      {"SELECT a FROM t WHERE o = '%s' AND\n  c.TABLE_NAME='%s'",
       "SELECT a FROM t WHERE o = '%s' AND\n  '%s' IS NOT NULL"},
      {"SELECT a FROM t WHERE '%s' = '%s' ORDER BY 1", ""},    // no column's name
      {"SELECT a FROM t WHERE o = '%s' AND x LIKE '%s'", ""},  // not an equality
      {"SELECT a FROM t WHERE o = '%s' AND x >= '%s'", ""},    // nor here
      {"SELECT a FROM t WHERE o = '%s' AND UPPER(x) = UPPER('%s')", ""},
      {"SELECT a FROM t WHERE o = '%s' AND x = '%s' OR y = 1", ""},  // an OR gives it another meaning
      {"SELECT a FROM t WHERE o = '%s' AND NOT x = '%s'", ""},
      {"SELECT a FROM t WHERE o = '%s' AND x = '%s' || 'y'", ""},
      {"SELECT a FROM t WHERE o LIKE '%%%s' AND x = '%s'",
       "SELECT a FROM t WHERE o LIKE '%%%s' AND '%s' IS NOT NULL"},
      {"SELECT a FROM t WHERE x = '%s'", ""},  // one value: no table's
      {"SELECT COLOR FROM t WHERE o = '%s' AND x = '%s'",
       "SELECT COLOR FROM t WHERE o = '%s' AND '%s' IS NOT NULL"},
  };
  for (const tCase& one : cases) EXPECT_EQ(schema_wide_statement(one.statement), one.wide) << one.statement;
}

}  // namespace
