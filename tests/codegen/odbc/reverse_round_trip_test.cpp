// The reverse-engineering round trip on MariaDB: a reference database made here is reverse
// engineered through the agent's run (connection dialog and selection answered by script, the
// program's importer installed) into a new MYSQL 5 model, the create script of that model is
// generated and run on a second, empty database, and the catalogs of the two databases are
// compared table by table.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/data_dict.h"
#include "tests/codegen/odbc/reverse_round_trip_support.h"
#include "tests/support/model_rows.h"

namespace reverse_round_trip_test {

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kSource = "dalvo";  // the database of the MariaDB source's DSN
constexpr const char* kCopy = "dalvo_round_trip_copy";

// The reference database: every MYSQL 5 column type, composite keys, unique and descending
// indexes, self and multi-column foreign keys with every rule, a check, a trigger, a view, a
// procedure, defaults of every kind, names that are reserved words, in mixed case, with a blank
// and with a quote.
const char* const kReference[] = {
    "CREATE TABLE `Customer` (id INT NOT NULL, `Full Name` VARCHAR(60) NOT NULL DEFAULT 'nobody',"
    " `O'Brien` CHAR(3) DEFAULT 'x', PRIMARY KEY (id))",
    "CREATE TABLE `order` (order_no INT NOT NULL, line_no SMALLINT NOT NULL, customer_id INT NULL,"
    " created TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, qty INT DEFAULT 1,"
    " price DECIMAL(10,2) DEFAULT 9.95, note VARCHAR(20) DEFAULT NULL, tag VARCHAR(36) DEFAULT (UUID()),"
    " PRIMARY KEY (order_no, line_no), UNIQUE KEY ux_order_note (note, created DESC),"
    " KEY ix_created (created DESC),"
    " CONSTRAINT fk_order_customer FOREIGN KEY (customer_id) REFERENCES `Customer` (id)"
    " ON DELETE SET NULL ON UPDATE CASCADE,"
    " CONSTRAINT ck_qty CHECK (qty > 0))",
    "CREATE TABLE `Line Item` (order_no INT NOT NULL, line_no SMALLINT NOT NULL, item_no INT NOT NULL,"
    " amount DOUBLE DEFAULT 0, PRIMARY KEY (order_no, line_no, item_no),"
    " CONSTRAINT fk_item_order FOREIGN KEY (order_no, line_no) REFERENCES `order` (order_no, line_no)"
    " ON DELETE CASCADE ON UPDATE RESTRICT)",
    "CREATE TABLE category (id INT NOT NULL, parent_id INT NULL, `select` VARCHAR(10) NOT NULL,"
    " PRIMARY KEY (id), UNIQUE KEY ux_select (`select`),"
    " CONSTRAINT fk_category_parent FOREIGN KEY (parent_id) REFERENCES category (id)"
    " ON DELETE RESTRICT ON UPDATE NO ACTION)",
    "CREATE TABLE types (id INT NOT NULL PRIMARY KEY, c_tinyint TINYINT, c_smallint SMALLINT,"
    " c_mediumint MEDIUMINT, c_bigint BIGINT, c_decimal DECIMAL(12,3), c_float FLOAT, c_double DOUBLE,"
    " c_bit BIT(8), c_date DATE, c_datetime DATETIME, c_timestamp TIMESTAMP NULL, c_time TIME,"
    " c_char CHAR(10), c_varchar VARCHAR(100), c_blob BLOB, c_longblob LONGBLOB, c_text TEXT,"
    " c_longtext LONGTEXT)",
    // The types the model's system has no base type of its own for.
    "CREATE TABLE narrowed (id INT NOT NULL PRIMARY KEY, c_year YEAR, c_binary BINARY(4),"
    " c_varbinary VARBINARY(16), c_tinyblob TINYBLOB, c_mediumblob MEDIUMBLOB, c_tinytext TINYTEXT,"
    " c_mediumtext MEDIUMTEXT, c_enum ENUM('a','bbb'), c_set SET('x','yy'))",
    // Each pair of foreign-key rules on a child of its own (the one without rules takes the
    // server's default).
    "CREATE TABLE rule_cascade (id INT NOT NULL PRIMARY KEY, customer_id INT,"
    " CONSTRAINT fk_rule_cascade FOREIGN KEY (customer_id) REFERENCES `Customer` (id)"
    " ON DELETE CASCADE ON UPDATE CASCADE)",
    "CREATE TABLE rule_set_null (id INT NOT NULL PRIMARY KEY, customer_id INT,"
    " CONSTRAINT fk_rule_set_null FOREIGN KEY (customer_id) REFERENCES `Customer` (id)"
    " ON DELETE SET NULL ON UPDATE SET NULL)",
    "CREATE TABLE rule_no_action (id INT NOT NULL PRIMARY KEY, customer_id INT,"
    " CONSTRAINT fk_rule_no_action FOREIGN KEY (customer_id) REFERENCES `Customer` (id)"
    " ON DELETE NO ACTION ON UPDATE NO ACTION)",
    "CREATE TABLE rule_default (id INT NOT NULL PRIMARY KEY, customer_id INT,"
    " CONSTRAINT fk_rule_default FOREIGN KEY (customer_id) REFERENCES `Customer` (id))",
    // A foreign key of two columns onto a unique key that is not the primary key.
    "CREATE TABLE ak_parent (id INT NOT NULL PRIMARY KEY, code CHAR(4) NOT NULL, region CHAR(2) NOT NULL,"
    " UNIQUE KEY ux_code_region (code, region))",
    "CREATE TABLE ak_child (id INT NOT NULL PRIMARY KEY, code CHAR(4), region CHAR(2),"
    " CONSTRAINT fk_ak_child FOREIGN KEY (code, region) REFERENCES ak_parent (code, region)"
    " ON DELETE CASCADE)",
    // A table per column-type family, with the sizes, precisions and marks each allows.
    "CREATE TABLE t_integers (id BIGINT NOT NULL PRIMARY KEY, c_tiny TINYINT UNSIGNED, c_small SMALLINT(4),"
    " c_int INT UNSIGNED NOT NULL DEFAULT 0, c_zero INT(6) UNSIGNED ZEROFILL, c_big BIGINT UNSIGNED,"
    " c_bool BOOLEAN DEFAULT 1)",
    "CREATE TABLE t_decimals (id INT NOT NULL PRIMARY KEY, c_money DECIMAL(19,4) NOT NULL,"
    " c_whole DECIMAL(5,0), c_rate DECIMAL(3,3), c_float FLOAT DEFAULT 1.5, c_double DOUBLE DEFAULT -2)",
    "CREATE TABLE t_temporal (id INT NOT NULL PRIMARY KEY, c_date DATE DEFAULT '2000-01-31',"
    " c_stamp TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,"
    " c_when DATETIME DEFAULT '2001-02-03 04:05:06', c_time TIME DEFAULT '12:00:00')",
    "CREATE TABLE t_strings (id INT NOT NULL PRIMARY KEY, c_one CHAR(1) NOT NULL DEFAULT '',"
    " c_long VARCHAR(255), c_quote VARCHAR(20) DEFAULT 'it''s', c_text TEXT, c_blob BLOB)",
    // Values holding commas, parentheses and quotes (a SET value cannot hold a comma).
    "CREATE TABLE t_lists (id INT NOT NULL PRIMARY KEY, c_enum ENUM('a,b','c)','it''s') DEFAULT 'c)',"
    " c_set SET('x','(y)'))",
    // A table of a primary key only, in mixed case; one of no key at all, by a reserved word.
    "CREATE TABLE `OnlyKey` (`KeyId` INT NOT NULL PRIMARY KEY)",
    "CREATE TABLE `group` (a INT, b VARCHAR(10))",
    // A table name with a quote; defaults of every kind.
    "CREATE TABLE `Bob's` (id INT NOT NULL PRIMARY KEY, note VARCHAR(10))",
    "CREATE TABLE defaults (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, d_string VARCHAR(10) DEFAULT 'abc',"
    " d_number INT DEFAULT 42, d_negative INT DEFAULT -1, d_decimal DECIMAL(6,2) DEFAULT 0.50,"
    " d_null VARCHAR(10) DEFAULT NULL, d_not_null INT NOT NULL, d_now DATETIME DEFAULT CURRENT_TIMESTAMP,"
    " d_expression INT DEFAULT (1 + 2), d_function VARCHAR(36) DEFAULT (UUID()),"
    " d_blank VARCHAR(5) DEFAULT ' ')",
    "CREATE TRIGGER trg_order_qty BEFORE INSERT ON `order` FOR EACH ROW BEGIN\nSET NEW.qty = NEW.qty + "
    "1;\nEND",
    "CREATE TRIGGER trg_customer_gone AFTER DELETE ON `Customer` FOR EACH ROW SET @gone = OLD.id",
    "CREATE VIEW big_orders AS SELECT order_no, qty FROM `order` WHERE qty > 10",
    "CREATE PROCEDURE touch_customer() SELECT 1",
};

const char* const kTables[] = {
    "Customer",      "order",          "Line Item",    "category",  "types",    "narrowed",   "rule_cascade",
    "rule_set_null", "rule_no_action", "rule_default", "ak_parent", "ak_child", "t_integers", "t_decimals",
    "t_temporal",    "t_strings",      "t_lists",      "OnlyKey",   "group",    "Bob's",      "defaults"};

// The catalog views compared; the rows of a table are keyed by the table's name.
using reverse_round_trip::tCatalogView;
const std::vector<tCatalogView> kViews = {
    {"COLUMNS",
     "SELECT TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_DEFAULT, IS_NULLABLE, COLUMN_TYPE, EXTRA"
     " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%s' ORDER BY TABLE_NAME, ORDINAL_POSITION"},
    {"STATISTICS",
     "SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME, COLLATION, INDEX_TYPE"
     " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '%s'"
     " ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"},
    reverse_round_trip::kKeyColumnsView,
    reverse_round_trip::kReferentialView,
    reverse_round_trip::kChecksView,
    reverse_round_trip::kTriggersView,
    reverse_round_trip::kViewsView,
    {"ROUTINES",
     "SELECT ROUTINE_NAME, ROUTINE_TYPE, DATA_TYPE, ROUTINE_DEFINITION FROM information_schema.ROUTINES"
     " WHERE ROUTINE_SCHEMA = '%s' ORDER BY ROUTINE_NAME"},
};

using reverse_round_trip::with_database;

class ReverseRoundTripTest : public reverse_round_trip::tReverseRoundTripTest {};

// What still differs after the round trip: the copy's rows of a catalog view's table, each
// difference explained where it is listed. A listed table that no longer differs fails too, so
// that a mend removes its entry.
const std::map<std::string, Lines> kExpectedCopy = {
    // The model keeps no ZEROFILL mark (the messages window says so).
    {"COLUMNS t_integers",
     {"id|1||NO|bigint(20)|", "c_tiny|2|NULL|YES|tinyint(3) unsigned|", "c_small|3|NULL|YES|smallint(4)|",
      "c_int|4|0|NO|int(10) unsigned|", "c_zero|5|NULL|YES|int(6) unsigned|",
      "c_big|6|NULL|YES|bigint(20) unsigned|", "c_bool|7|1|YES|tinyint(1)|"}},
    // The model keeps no ON UPDATE clause of a column (the messages window says so).
    {"COLUMNS t_temporal",
     {"id|1||NO|int(11)|", "c_date|2|'2000-01-31'|YES|date|", "c_stamp|3|current_timestamp()|NO|timestamp|",
      "c_when|4|'2001-02-03 04:05:06'|YES|datetime|", "c_time|5|'12:00:00'|YES|time|"}},
    // A foreign key onto a unique key that is not the primary key becomes no relationship (the
    // messages window says so).
    {"KEY_COLUMN_USAGE ak_child", {"PRIMARY|id|1|||"}},
    {"REFERENTIAL_CONSTRAINTS ak_child", {}},
};

TEST_F(ReverseRoundTripTest, MariaDbDatabaseSurvivesReverseEngineeringAndGeneration) {
  if (!Maria(kSource)) {
    if (HasFailure()) return;
    GTEST_SKIP() << odbc_servers::tOdbcServers::Get().Maria().missing;
  }
  std::string reference;
  for (const char* statement : kReference) reference += std::string(statement) + "\n;\n";
  ASSERT_TRUE(MariaRun(reference)) << odbc_object()->LastError.Str();
  release_odbc_object();

  MakeAgentModel();
  ASSERT_FALSE(HasFatalFailure());
  ReverseEngineer(odbc_servers::tOdbcServers::Get().Maria(), {std::begin(kTables), std::end(kTables)});
  EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
  const std::string messages = Messages() + odbcHost.messages;
  // What the model cannot hold is named, column by column.
  for (const char* lost :
       {"Column c_zero of table t_integers: ZEROFILL is not kept in the model.",
        "Column c_stamp of table t_temporal: ON UPDATE current_timestamp() is not kept in the "
        "model.",
        "Foreign key fk_ak_child of table ak_child: it refers to columns of ak_parent other than "
        "its primary key; the model keeps no such relationship."})
    EXPECT_NE(messages.find(lost), std::string::npos) << lost << "\n" << messages;
  // The entities and the view.
  EXPECT_EQ(reverseAgent->placed, static_cast<int32_t>(std::size(kTables)) + 1) << messages;
  // The listed values reach the model whole, commas, parentheses and quotes inside them included
  // (value and text pairs; a list whose values hold a comma is delimited by "|").
  {
    tTableDescr* fields = model->GetDataDict()->GetTable(kDdFld)->GetDescr();
    const Lines names = model_rows::column_texts(fields, "NAME");
    const Lines values = model_rows::column_texts(fields, "ENUMTYPE");
    Lines listed;
    for (size_t row = 0; row < names.size() && row < values.size(); ++row)
      if (!values[row].empty()) listed.push_back(names[row] + "=" + values[row]);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Lines{"c_enum=a,b|a,b|c)|c)|it's|it's|", "c_enum=a|a|bbb|bbb|", "c_set=x|x|(y)|(y)|",
                             "c_set=x|x|yy|yy|"}));
  }

  std::string error;
  const std::string script = Script("round_trip.sql", kCrDBCreate, error);
  ASSERT_TRUE(error.empty()) << error;
  release_odbc_object();
  ASSERT_TRUE(Maria(kCopy));  // a new, empty database
  EXPECT_TRUE(MariaRun(script)) << script;

  auto source = Catalog(kViews, kSource);
  auto copy = Catalog(kViews, kCopy);
  const std::string differences =
      reverse_round_trip::catalog_differences(kViews, source, copy, kExpectedCopy);
  EXPECT_TRUE(differences.empty()) << differences << "\nscript:\n" << script << "\nmessages:\n" << messages;
}

}  // namespace

}  // namespace reverse_round_trip_test
