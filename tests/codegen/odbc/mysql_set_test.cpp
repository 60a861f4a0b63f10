// The MYSQL template set (the servers before views and triggers, and every later one) on the
// throwaway MariaDB: the script keeps to what every server of the name takes (no engine clause,
// no CHECK, no foreign key, alternate keys as unique indexes, only constant defaults) and says in
// the messages window what it leaves out; the CREATE script of the shared reference model runs
// and the catalog holds the model table by table, column by column and key by key; the DROP
// script leaves nothing and DROP_CREATE runs twice; a database reverse engineered into a new
// MYSQL model gives the same catalog again. The MYSQL 5 drop script is checked for forms only
// MariaDB parses, and both systems' select expressions read names with blanks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "model/script_services.h"
#include "tests/codegen/odbc/reverse_round_trip_support.h"
#include "tests/codegen/reference/catalog_lines.h"
#include "tests/codegen/reference/reference_model.h"
#include "tests/codegen/systems/system_limits.h"
#include "tests/support/script_statements.h"

namespace mysql_set_test {

namespace {

using namespace server_model;
using namespace catalog_lines;

constexpr const char* kOld = "MYSQL";

// MYSQL base types (DDDEFDOM identifiers).
constexpr int32_t kInt = 92108;
constexpr int32_t kVarchar = 92101;
constexpr int32_t kChar = 92102;
constexpr int32_t kSmallint = 92106;
constexpr int32_t kDecimal = 92110;
constexpr int32_t kDate = 92113;
constexpr int32_t kDatetime = 92115;
constexpr int32_t kTimestamp = 92116;
constexpr int32_t kText = 92103;

using Lines = std::vector<std::string>;

Lines sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The catalog of the connected MariaDB database in one list of lines: tables, columns (type,
// nullability, default, extra), primary and unique keys, indexes, foreign keys, checks, triggers,
// views and routines.
Lines maria_catalog(const std::function<Lines(const std::string&)>& rows, const std::string& database) {
  const std::string schema = "'" + database + "'";
  Lines lines;
  auto add = [&](const std::string& query) {
    for (const std::string& row : rows(query)) lines.push_back(row);
  };
  add("SELECT CONCAT('table ', TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = " + schema);
  add("SELECT CONCAT('column ', TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE, IF(IS_NULLABLE = 'YES', "
      "' null', ' not null'), ' default=', IFNULL(COLUMN_DEFAULT, '<none>'), IF(EXTRA = '', '', "
      "CONCAT(' ', EXTRA))) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
      schema);
  add("SELECT CONCAT(IF(c.CONSTRAINT_TYPE = 'PRIMARY KEY', 'primary ', 'unique '), c.TABLE_NAME, ' ', "
      "IF(c.CONSTRAINT_TYPE = 'PRIMARY KEY', '', CONCAT(c.CONSTRAINT_NAME, ' ')), GROUP_CONCAT(k.COLUMN_NAME "
      "ORDER BY k.ORDINAL_POSITION)) FROM information_schema.TABLE_CONSTRAINTS c JOIN "
      "information_schema.KEY_COLUMN_USAGE k ON k.CONSTRAINT_SCHEMA = c.CONSTRAINT_SCHEMA AND k.TABLE_NAME = "
      "c.TABLE_NAME AND k.CONSTRAINT_NAME = c.CONSTRAINT_NAME WHERE c.CONSTRAINT_SCHEMA = " +
      schema +
      " AND c.CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE') GROUP BY c.TABLE_NAME, c.CONSTRAINT_NAME, "
      "c.CONSTRAINT_TYPE");
  add("SELECT CONCAT('index ', TABLE_NAME, ' ', INDEX_NAME, IF(NON_UNIQUE = 0, ' unique ', ' '), "
      "GROUP_CONCAT(CONCAT(COLUMN_NAME, IF(COLLATION = 'D', ' desc', '')) ORDER BY SEQ_IN_INDEX)) FROM "
      "information_schema.STATISTICS WHERE TABLE_SCHEMA = " +
      schema + " GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE");
  add("SELECT CONCAT('foreign ', TABLE_NAME, ' ', CONSTRAINT_NAME) FROM "
      "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = " +
      schema);
  add("SELECT CONCAT('check ', TABLE_NAME, ' ', CONSTRAINT_NAME) FROM information_schema.CHECK_CONSTRAINTS "
      "WHERE CONSTRAINT_SCHEMA = " +
      schema);
  add("SELECT CONCAT('trigger ', TRIGGER_NAME) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = " +
      schema);
  add("SELECT CONCAT('routine ', ROUTINE_NAME) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = " +
      schema);
  return lines;
}

// The column type as information_schema.COLUMNS.COLUMN_TYPE writes it.
std::string maria_type(const tModelColumn& column) {
  std::string base = lower(column.typeName);
  const std::size_t open = base.find('(');
  if (open != std::string::npos) {
    const bool scale = base.find(',', open) != std::string::npos;
    return base.substr(0, open) + "(" + std::to_string(column.length) +
           (scale ? "," + std::to_string(column.decimals) : "") + ")";
  }
  for (const char* integer : {"tinyint", "smallint", "mediumint", "int", "bigint"})
    if (base == integer) return base + "(" + std::to_string(column.length) + ")";
  return base;
}
// The default of a constant as COLUMN_DEFAULT writes it ("<none>" for none).
std::string maria_default(const tModelColumn& column) {
  const std::string& value = column.defaultText;
  if (value.empty() || lower(value) == "null") return column.nullable ? "NULL" : "<none>";
  if (value.front() == '\'') return value;
  const bool number = value.find_first_not_of("+-.0123456789") == std::string::npos;
  if (number && column.typeLetter == 'N')
    return lower(column.typeName).rfind("decimal", 0) == 0 ? with_scale(value, column.decimals) : value;
  return "'" + value + "'";  // bare text of an older model, a number of a text column
}

// What the catalog holds of the model for MYSQL: the columns, the primary key, the alternate
// keys and unique indexes (each a unique key and an index of its name), the other indexes; no
// foreign key, check or trigger. `leftOut` names the columns ("TABLE.COLUMN") whose default MYSQL
// does not write.
Lines mysql_expected(const std::vector<tModelTable>& tables, const std::set<std::string>& leftOut) {
  Lines lines;
  for (const tModelTable& table : tables) {
    lines.push_back("table " + table.name);
    for (tModelColumn column : table.columns) {
      if (leftOut.count(table.name + "." + column.name)) column.defaultText.clear();
      lines.push_back("column " + table.name + "." + column.name + " " + maria_type(column) +
                      (column.nullable ? " null" : " not null") + " default=" + maria_default(column));
    }
    if (!table.primaryKey.empty()) {
      lines.push_back("primary " + table.name + " " + joined(table.primaryKey));
      lines.push_back("index " + table.name + " PRIMARY unique " + joined(table.primaryKey));
    }
    for (const tModelKey& key : table.alternateKeys) {
      lines.push_back("unique " + table.name + " " + key.name + " " + joined(key.columns));
      lines.push_back("index " + table.name + " " + key.name + " unique " + joined(key.columns));
    }
    for (const tModelKey& index : table.indexes) {
      lines.push_back("index " + table.name + " " + index.name + (index.unique ? " unique " : " ") +
                      joined(index.columns));
      if (index.unique)
        lines.push_back("unique " + table.name + " " + index.name + " " + joined(index.columns));
    }
  }
  return lines;
}

class MysqlSetTest : public tReferenceModelTest {
 protected:
  Lines Messages() {
    Lines lines;
    for (const std::string& call : host.calls)
      if (call.rfind("message:", 0) == 0) lines.push_back(call.substr(8));
    return lines;
  }
  Lines Catalog(const std::string& database) {
    return maria_catalog([this](const std::string& query) { return MariaRows(query); }, database);
  }
  // The generated script of the action over every kind; fails the test on a template error.
  std::string ScriptOf(const std::string& file, int32_t action) {
    std::string error;
    const std::string script = Script(file, action, error);
    EXPECT_EQ(error, "") << file;
    return script;
  }
};

// The defaults a column of MYSQL takes, each on a column of its own: what the script writes, and
// what the server keeps.
struct tDefaultCase {
  const char* column;
  int32_t type;
  int32_t length;
  int32_t decimals;
  const char* value;
  const char* written;  // the column's definition after its type; nullptr: left out
  const char* kept;     // COLUMN_DEFAULT on MariaDB
};
const tDefaultCase kDefaults[] = {
    {"D_QUOTED", kVarchar, 20, 0, "'O''Brien'", " DEFAULT 'O''Brien'", "'O''Brien'"},
    {"D_LITERAL_SEMICOLON", kVarchar, 20, 0, "'a;-- b'", " DEFAULT 'a;-- b'", "'a;-- b'"},
    {"D_BARE", kVarchar, 10, 0, "B", " DEFAULT 'B'", "'B'"},
    {"D_NUMBER_OF_TEXT", kVarchar, 10, 0, "7", " DEFAULT '7'", "'7'"},
    {"D_INT", kInt, 0, 0, "5", " DEFAULT 5", "5"},
    {"D_NEGATIVE", kDecimal, 10, 2, "-1.5", " DEFAULT -1.5", "-1.50"},
    {"D_NULL", kVarchar, 10, 0, "NULL", " DEFAULT NULL", "NULL"},
    {"D_DATE_LITERAL", kDate, 0, 0, "'2000-01-31'", " DEFAULT '2000-01-31'", "'2000-01-31'"},
    {"D_STAMP", kTimestamp, 0, 0, "CURRENT_TIMESTAMP", " NULL DEFAULT CURRENT_TIMESTAMP",
     "current_timestamp()"},
    {"D_STAMP_CALL", kTimestamp, 0, 0, "current_timestamp()", " NULL DEFAULT current_timestamp()",
     "current_timestamp()"},
    {"D_STAMP_NONE", kTimestamp, 0, 0, "", " NULL", "NULL"},
    // The older servers take none of these.
    {"D_STAMP_PRECISION", kTimestamp, 0, 0, "CURRENT_TIMESTAMP(6)", nullptr, "NULL"},
    {"D_WHEN", kDatetime, 0, 0, "CURRENT_TIMESTAMP", nullptr, "NULL"},
    {"D_TODAY", kDate, 0, 0, "CURRENT_DATE", nullptr, "NULL"},
    {"D_NOW", kDatetime, 0, 0, "NOW()", nullptr, "NULL"},
    {"D_UUID", kVarchar, 40, 0, "(UUID())", nullptr, "NULL"},
    {"D_SUM", kInt, 0, 0, "(1 + 2)", nullptr, "NULL"},
    {"D_TRUE", kSmallint, 0, 0, "TRUE", nullptr, "NULL"},
    // Nor any default of a BLOB or TEXT column but NULL.
    {"D_TEXT", kText, 0, 0, "'none'", nullptr, "NULL"},
    {"D_TEXT_NULL", kText, 0, 0, "NULL", " DEFAULT NULL", "NULL"},
};

// A table of every kind of default, a field rule, a relationship, an alternate key, a unique index
// with a descending member and a counter: the script says nothing the oldest servers refuse, and
// the messages window names each thing left out.
TEST_F(MysqlSetTest, TheScriptKeepsToWhatEveryServerOfTheNameTakes) {
  NewModel("Old", kOld);
  ASSERT_FALSE(HasFatalFailure());
  model->PutSetting("MIGRATION", "M");
  model->PutSetting("RELATION_Q", "F");
  model->askForeignIndex = false;
  entities["Parent Table"] = Entity("Parent Table");
  const int32_t parent = entities["Parent Table"];
  const int32_t id = KeyField(parent, "ID", kInt);
  Put(id, "COUNTER", "T");
  const int32_t code = Field(parent, "CODE", kChar, 4);
  Put(code, "RULE_EXP", "CODE <> ''");
  const int32_t label = Field(parent, "Label Text", kVarchar, 30);
  AlternateKey(parent, "AK_PARENT_CODE", {code});
  AddIndex(parent, model->PeekId(ID_IDX), 0, "UX_PARENT_LABEL", "U", false, {{label, true}, {code, false}});
  entities["DEFAULTS"] = Entity("DEFAULTS");
  const int32_t defaults = entities["DEFAULTS"];
  KeyField(defaults, "ID", kInt);
  for (const tDefaultCase& test : kDefaults) {
    const int32_t field = Field(defaults, test.column, test.type, test.length, test.decimals);
    if (*test.value != '\0') Put(field, "E_DEFAULT", test.value);
  }
  entities["CHILD"] = Entity("CHILD");
  KeyField(entities["CHILD"], "ID", kInt);
  Relationship("Parent Table", "CHILD", '1', "FK_CHILD_PARENT", "CCRR", {"PARENT_ID"});
  Field(entities["CHILD"], "BODY", kText);

  host.calls.clear();
  const std::string create = ScriptOf("create.sql", kCrDBCreate);
  ASSERT_FALSE(create.empty());
  // Every statement keeps the documented limits of the older servers (types, defaults, CHECK).
  {
    system_limits::tScriptState state;
    for (const std::string& statement : script_statements(create, ";", true))
      EXPECT_EQ(system_limits::check_statement(*system_limits::limits_of(kOld), statement, state),
                std::vector<std::string>())
          << statement;
  }
  // Forms the servers before 5.0 (or before 8.0) refuse, or that would keep what they never did.
  struct tForm {
    const char* what;
    const char* pattern;
  };
  const tForm forbidden[] = {
      {"an engine clause", R"(ENGINE\s*=|TYPE\s*=)"},
      {"a check", R"(\bCHECK\b)"},
      {"a foreign key", R"(FOREIGN\s+KEY|REFERENCES)"},
      {"a named constraint", R"(\bCONSTRAINT\b)"},
      {"a guarded drop or create", R"(IF\s+NOT\s+EXISTS|OR\s+REPLACE)"},
      {"a trigger, view or routine", R"(TRIGGER|VIEW|PROCEDURE|FUNCTION)"},
  };
  for (const tForm& form : forbidden)
    EXPECT_FALSE(std::regex_search(create, std::regex(form.pattern, std::regex::icase))) << form.what << "\n"
                                                                                         << create;
  EXPECT_NE(
      create.find("CREATE TABLE `Parent Table` (\n  `ID` INT NOT NULL AUTO_INCREMENT,\n  `CODE` CHAR(4),\n"
                  "  `Label Text` VARCHAR(30),\n  PRIMARY KEY (`ID`),\n  UNIQUE INDEX `AK_PARENT_CODE` "
                  "(`CODE`),\n  UNIQUE INDEX `UX_PARENT_LABEL` (`Label Text` DESC, `CODE`)\n)\n;\n"),
      std::string::npos)
      << create;
  // Each default as written, in the table's statement.
  for (const tDefaultCase& test : kDefaults) {
    SCOPED_TRACE(test.column);
    const std::regex line("\n  `" + std::string(test.column) + "` [A-Z()0-9,]+([^\n]*?),?\n");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(create, found, line)) << create;
    EXPECT_EQ(found[1].str(),
              test.written != nullptr ? test.written : (test.type == kTimestamp ? " NULL" : ""));
  }
  Lines said;
  for (const tDefaultCase& test : kDefaults)
    if (test.written == nullptr)
      said.push_back(std::string("DEFAULTS.") + test.column +
                     (test.type == kText ? ": MYSQL takes no default of a BLOB or TEXT column; the default "
                                         : ": MYSQL takes only a constant default (or CURRENT_TIMESTAMP of a "
                                           "TIMESTAMP column); the default ") +
                     test.value + " is not written");
  said.push_back("Parent Table.CODE: MYSQL keeps no check; the rule of the field is not written");
  said.push_back(
      "FK_CHILD_PARENT: MYSQL declares no foreign key and makes no RI trigger: the rules of the relationship "
      "are not kept");
  EXPECT_EQ(sorted(Messages()), sorted(said));

  std::string skip;
  if (!RunOnServer("mysql_old_forms", create, skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  for (const tDefaultCase& test : kDefaults) {
    SCOPED_TRACE(test.column);
    EXPECT_EQ(MariaRows("SELECT IFNULL(COLUMN_DEFAULT, '<none>') FROM information_schema.COLUMNS WHERE "
                        "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'DEFAULTS' AND COLUMN_NAME = '" +
                        std::string(test.column) + "'"),
              Lines{test.kept});
  }
  // The keys act: a duplicate alternate key is refused, the counter numbers, no foreign key refuses
  // an orphan (the messages window said so).
  EXPECT_TRUE(MariaRun("INSERT INTO `Parent Table` (`CODE`, `Label Text`) VALUES ('A', 'x'), ('B', 'y')"))
      << odbc_object()->LastError.Str();
  EXPECT_FALSE(MariaRun("INSERT INTO `Parent Table` (`CODE`) VALUES ('A')"));
  EXPECT_EQ(MariaRows("SELECT MAX(`ID`) FROM `Parent Table`"), Lines{"2"});
  EXPECT_TRUE(MariaRun("INSERT INTO `CHILD` (`ID`, `PARENT_ID`) VALUES (1, 99)"));
}

// The shared reference model: CREATE runs and the catalog is the model's; DROP leaves nothing;
// DROP_CREATE runs twice and the catalog is the model's again.
TEST_F(MysqlSetTest, MariaDbTakesTheReferenceModelAndDropsIt) {
  tReferenceOptions options;
  options.objects = true;
  BuildReference("RefOld", kOld, options);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<tModelTable> tables = ModelTables();
  ASSERT_EQ(tables.size(), 12u);
  host.calls.clear();
  const std::string create = ScriptOf("create.sql", kCrDBCreate);
  // What the script leaves out, each said once: the field rules, the two defaults of functions,
  // every relationship's rules.
  Lines said = {
      "ORDER.ORDERED: MYSQL takes only a constant default (or CURRENT_TIMESTAMP of a TIMESTAMP "
      "column); the default CURRENT_DATE is not written",
      "SHIPMENT.SHIPPED: MYSQL takes only a constant default (or CURRENT_TIMESTAMP of a TIMESTAMP "
      "column); the default CURRENT_TIMESTAMP is not written"};
  for (const char* field : {"Customer.ID", "Customer.EMAIL", "PRODUCT.PRICE", "ORDER.STATUS",
                            "ORDER_LINE.QTY", "ORDER.CUSTOMER_ID", "ADDRESS.CUSTOMER_ID", "NOTE.CUSTOMER_ID"})
    said.push_back(std::string(field) + ": MYSQL keeps no check; the rule of the field is not written");
  for (const auto& [name, id] : relations)
    said.push_back(
        name +
        ": MYSQL declares no foreign key and makes no RI trigger: the rules of the relationship are "
        "not kept");
  EXPECT_EQ(sorted(Messages()), sorted(said));

  std::string skip;
  if (!RunOnServer("mysql_reference", create, skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  const std::set<std::string> leftOut = {"ORDER.ORDERED", "SHIPMENT.SHIPPED"};
  const Lines expected = mysql_expected(tables, leftOut);
  Lines catalog = Catalog("mysql_reference");
  // The counter-free model: no column has an extra; the catalog lines carry none.
  EXPECT_EQ(differences(expected, catalog), Lines{}) << create;
  RecordProperty("mysql_reference_catalog_lines", static_cast<int>(expected.size()));

  // The rows the keys and defaults keep.
  EXPECT_TRUE(MariaRun("INSERT INTO `Customer` (`ID`, `EMAIL`) VALUES (1, 'a@x')"));
  EXPECT_EQ(MariaRows("SELECT `Name` FROM `Customer`"), Lines{"nobody"});
  EXPECT_FALSE(MariaRun("INSERT INTO `Customer` (`ID`, `EMAIL`) VALUES (2, 'a@x')"));
  EXPECT_FALSE(MariaRun("INSERT INTO `Customer` (`ID`, `EMAIL`) VALUES (1, 'b@x')"));
  EXPECT_TRUE(MariaRun("INSERT INTO `DEFAULTS` (`ID`) VALUES (1)"));
  EXPECT_EQ(MariaRows("SELECT CONCAT_WS('|', `D_QUOTED`, `D_BARE`, `D_INT` = 5, `D_NEGATIVE`, "
                      "IFNULL(`D_NULL`, '-')) FROM `DEFAULTS`"),
            Lines{"O'Brien|B|1|-1.50|-"});

  // The naming pass finds every table, column, index and alternate key under its name.
  model->PutSetting("CONNECT", "maria");
  generator.reset();
  Generator(odbc_object()).SetDatabaseObjectsNames();
  generator.reset();
  {
    tRef<tDescriptor> customer(model->GetEntityById(entities["Customer"]));
    ASSERT_TRUE(customer);
    EXPECT_EQ(trimmed(field_text(customer.Get(), "PH_NAME").Str()), "Customer");
    tRef<tFieldDescr> email(FieldRecord(FieldId(entities["Customer"], "EMAIL")));
    ASSERT_TRUE(email);
    EXPECT_EQ(trimmed(field_text(email.Get(), "PH_NAME").Str()), "EMAIL");
    tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(entities["Customer"]));
    tRef<tDescriptor> key(keys->GetItem(keys->First()));
    ASSERT_TRUE(key);
    EXPECT_EQ(trimmed(field_text(key.Get(), "PH_NAME").Str()), "AK_CUSTOMER_EMAIL");
    tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entities["ORDER"]));
    Lines named;
    for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
      tRef<tDescriptor> index(indexes->GetItem(record));
      named.push_back(trimmed(field_text(index.Get(), "NAME").Str()) + "=" +
                      trimmed(field_text(index.Get(), "PH_NAME").Str()));
    }
    EXPECT_NE(std::find(named.begin(), named.end(), "IX_ORDER_STATUS=IX_ORDER_STATUS"), named.end())
        << joined(named);
  }

  // With the existence check, the tables the database has are not created again.
  WantAll(kCrDBNothing);
  Want(kCrDBEntities, kCrDBCreate);
  const std::string again = read_file(Run("again.sql", true));
  EXPECT_EQ(again.find("CREATE TABLE"), std::string::npos) << again;

  const std::string drop = ScriptOf("drop.sql", kCrDBDrop);
  ASSERT_TRUE(MariaRun(drop)) << odbc_object()->LastError.Str() << "\n" << drop;
  EXPECT_EQ(Catalog("mysql_reference"), Lines{});
  // Nor are the tables it lacks dropped.
  WantAll(kCrDBNothing);
  Want(kCrDBEntities, kCrDBDrop);
  const std::string dropAgain = read_file(Run("drop_again.sql", true));
  EXPECT_EQ(dropAgain.find("DROP TABLE"), std::string::npos) << dropAgain;

  // Drop and create, twice: the second run drops what the first made.
  const std::string dropCreate = ScriptOf("drop_create.sql", kCrDBDropCreate);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(MariaRun(dropCreate)) << odbc_object()->LastError.Str() << "\n" << dropCreate;
    EXPECT_EQ(differences(expected, Catalog("mysql_reference")), Lines{});
  }
}

// The MYSQL 5 drop script of the reference model holds no form that only MariaDB parses (a
// guarded ALTER TABLE, DROP FOREIGN KEY, DROP INDEX or DROP CONSTRAINT, CREATE OR REPLACE): each
// key is dropped through the script's own procedure, which asks information_schema first.
TEST_F(MysqlSetTest, TheMysql5DropScriptKeepsToFormsMySqlTakesAsWell) {
  BuildReference("RefNew", kMysql);
  ASSERT_FALSE(HasFatalFailure());
  for (const int32_t action : {kCrDBDrop, kCrDBDropCreate}) {
    SCOPED_TRACE(action);
    const std::string script = ScriptOf("drop.sql", action);
    ASSERT_FALSE(script.empty());
    const char* mariaOnly[] = {
        R"(ALTER\s+TABLE\s+IF\s+EXISTS)",
        R"(DROP\s+(FOREIGN\s+KEY|INDEX|CONSTRAINT|CHECK|COLUMN|PRIMARY\s+KEY)\s+IF\s+EXISTS)",
        R"(CREATE\s+OR\s+REPLACE)",
        R"(CREATE\s+(TABLE|INDEX|PROCEDURE|TRIGGER|VIEW)\s+IF\s+NOT\s+EXISTS)",
        R"(ADD\s+(COLUMN|CONSTRAINT|INDEX|KEY)\s+IF\s+NOT\s+EXISTS)",
    };
    for (const char* form : mariaOnly)
      EXPECT_FALSE(std::regex_search(script, std::regex(form, std::regex::icase))) << form << "\n" << script;
    // Every foreign key pointing at a dropped table goes through the guarded procedure.
    const std::regex direct(R"(^ALTER\s+TABLE[^\n]*DROP\s+FOREIGN\s+KEY)", std::regex::icase);
    for (const std::string& statement : script_statements(script))
      EXPECT_FALSE(std::regex_search(statement, direct)) << statement;
    EXPECT_NE(script.find("CALL `dalvo_drop_fk`('ORDER_LINE', 'FK_LINE_PRODUCT')"), std::string::npos)
        << script;
  }
}

// The text of a table and a column in the statements that read rows: in back quotes (a blank, a
// reserved word, a back quote), whatever the model's own system; the statement built from them
// reads the rows.
TEST_F(MysqlSetTest, SelectExpressionsQuoteTheNames) {
  NewModel("Select", kMysql);  // the expressions of the system asked for, not the model's
  ASSERT_FALSE(HasFatalFailure());
  // The program's engine runs the expressions' templates.
  struct tEngineInstalled {
    explicit tEngineInstalled(tTemplateEngine* engine) : previous(set_template_engine(engine)) {}
    ~tEngineInstalled() { set_template_engine(previous); }
    tTemplateEngine* previous;
  } installed(&Engine());
  struct tCase {
    const char* dbms;
    const char* name;
    const char* text;
  };
  const tCase cases[] = {
      {kOld, "Order Lines", "`Order Lines`"},
      {kOld, "ORDER", "`ORDER`"},
      {kOld, "back`tick", "`back``tick`"},
      {kOld, "a'b", "`a'b`"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.dbms) + " " + test.name);
    tString table;
    ASSERT_TRUE(model->GetTableSelectPredicate(test.name, test.dbms, table)) << joined(BoxTexts(), "\n");
    EXPECT_EQ(std::string(table.Str()), test.text);
    tString column;
    ASSERT_TRUE(model->GetFieldSelectPredicate(test.name, test.dbms, column));
    EXPECT_EQ(std::string(column.Str()), test.text);
  }
  if (!Maria("mysql_select")) {
    if (HasFailure()) return;
    GTEST_SKIP() << "MariaDB tests skipped: " << odbc_servers::tOdbcServers::Get().Maria().missing;
  }
  ASSERT_TRUE(
      MariaRun("CREATE TABLE `Order Lines` (`ORDER` INT, `back``tick` INT)\n;\n"
               "INSERT INTO `Order Lines` VALUES (1, 2)"))
      << odbc_object()->LastError.Str();
  tString table;
  tString first;
  tString second;
  ASSERT_TRUE(model->GetTableSelectPredicate("Order Lines", kOld, table));
  ASSERT_TRUE(model->GetFieldSelectPredicate("ORDER", kOld, first));
  ASSERT_TRUE(model->GetFieldSelectPredicate("back`tick", kOld, second));
  EXPECT_EQ(MariaRows(std::string("SELECT ") + first.Str() + "," + second.Str() + " FROM " + table.Str()),
            Lines{"1|2"});
}

// ---------------------------------------------------------------------------------------------
// Reverse engineering: a database made from a MYSQL model, read back into a new MYSQL model by
// the agent's run, generated again on an empty database, gives the same catalog.

class MysqlRoundTripTest : public reverse_round_trip::tReverseRoundTripTest {
 protected:
  // The shop: a name with a blank, reserved words, a composite key, a counter, an alternate key,
  // unique and descending indexes, defaults of every kind MYSQL takes, every MYSQL base type.
  void BuildShop() {
    NewModel("Shop", kOld);
    if (HasFatalFailure()) return;
    const int32_t customer = Entity("Customer");
    const int32_t id = Field(customer, "ID", kInt);
    Key(customer, id);
    Put(id, "COUNTER", "T");
    const int32_t name = Field(customer, "Full Name", kVarchar, 40);
    Put(name, "NULL", "F");
    Put(name, "E_DEFAULT", "'nobody'");
    const int32_t email = Field(customer, "EMAIL", kVarchar, 60);
    AlternateKey(customer, "AK_CUSTOMER_EMAIL", {email});
    const int32_t order = Entity("ORDER");
    const int32_t orderId = Field(order, "ORDER", kInt);
    Key(order, orderId);
    const int32_t line = Field(order, "LINE", kSmallint);
    Key(order, line);
    const int32_t status = Field(order, "STATUS", kChar, 1);
    Put(status, "NULL", "F");
    Put(status, "E_DEFAULT", "'N'");
    Put(Field(order, "PRICE", kDecimal, 10, 2), "E_DEFAULT", "-1.5");
    Put(Field(order, "QTY", kInt), "E_DEFAULT", "1");
    const int32_t stamp = Field(order, "STAMP", kTimestamp);
    Put(stamp, "E_DEFAULT", "CURRENT_TIMESTAMP");
    Put(Field(order, "ORDERED", kDate), "E_DEFAULT", "'2000-01-31'");
    Field(order, "CUSTOMER_ID", kInt);
    AddIndex(order, model->PeekId(ID_IDX), 0, "IX_ORDER_STATUS", "", false, {{status, false}, {stamp, true}});
    AddIndex(order, model->PeekId(ID_IDX), 0, "UX_ORDER_PRICE", "U", false,
             {{FieldIdOf(order, "PRICE"), false}});
    const int32_t types = Entity("ALL_TYPES");
    Key(types, Field(types, "ID", kInt));
    pTypeObj_tCollect* baseTypes = tBaseDomainsDescr::GetDbmsTypes(kOld);
    ASSERT_NE(baseTypes, nullptr);
    for (int32_t index = 1; index <= baseTypes->Count(); ++index) {
      const tTypeObj* type = baseTypes->At(index);
      std::string column = "T_" + std::string(type->name.Str());
      column = column.substr(0, column.find('('));
      Field(types, column, type->identifier);
    }
  }
  int32_t FieldIdOf(int32_t entity, const std::string& name) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    const int32_t record = fields->FindName(name.c_str());
    tRef<tFieldDescr> field(record > 0 ? static_cast<tFieldDescr*>(fields->GetItem(record)) : nullptr);
    return field ? field->GetId() : 0;
  }
  // A new MYSQL model made by a model agent, with a diagram to place on.
  void MakeOldAgentModel() {
    generator.reset();  // it belongs to the model that goes
    CloseModel();
    reverseAgent.Reset(new reverse_round_trip::tPlacingAgent);
    ASSERT_TRUE(reverseAgent->CreateModel("Reverse", ModelFolder("Reverse").c_str(), false, kOld));
    model.Reset(reverseAgent->GetModel());
    odbcHost.model = model.Get();
    diagram.Reset(new tRecordingErd("--Main--"));
    reverseAgent->Diagrams().Add(diagram.Get());
  }
  Lines Catalog(const std::string& database) {
    return maria_catalog([this](const std::string& query) { return MariaRows(query); }, database);
  }
  std::string ScriptOf(const std::string& file) {
    std::string error;
    const std::string script = Script(file, kCrDBCreate, error);
    EXPECT_EQ(error, "") << file;
    return script;
  }
};

TEST_F(MysqlRoundTripTest, ADatabaseReadBackIntoAModelGivesTheSameCatalog) {
  BuildShop();
  ASSERT_FALSE(HasFatalFailure());
  const std::string first = ScriptOf("shop.sql");
  std::string skip;
  if (!RunOnServer("dalvo", first, skip)) {  // the database of the MariaDB source's DSN
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  const Lines source = Catalog("dalvo");
  for (const char* line : {"table ORDER", "index ORDER IX_ORDER_STATUS STATUS,STAMP desc",
                           "column Customer.ID int(11) not null default=<none> auto_increment",
                           "column ORDER.STAMP timestamp null default=current_timestamp()"})
    EXPECT_NE(std::find(source.begin(), source.end(), line), source.end()) << line << "\n"
                                                                           << joined(source, "\n");
  release_odbc_object();

  MakeOldAgentModel();
  ASSERT_FALSE(HasFatalFailure());
  ReverseEngineer(odbc_servers::tOdbcServers::Get().Maria(), {"Customer", "ORDER", "ALL_TYPES"});
  EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
  EXPECT_EQ(reverseAgent->placed, 3) << Messages();
  const std::string second = ScriptOf("shop_again.sql");
  release_odbc_object();
  ASSERT_TRUE(Maria("mysql_round_trip_copy"));
  ASSERT_TRUE(MariaRun(second)) << odbc_object()->LastError.Str() << "\n" << second;
  const Lines copy = Catalog("mysql_round_trip_copy");
  RecordProperty("mysql_round_trip_catalog_lines", static_cast<int>(source.size()));
  EXPECT_EQ(differences(source, copy), Lines{}) << "first:\n" << first << "\nsecond:\n" << second;
}

}  // namespace

}  // namespace mysql_set_test
