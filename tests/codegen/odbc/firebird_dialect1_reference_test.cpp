// The dialect-1 systems of the Firebird family (FIREBIRD, INTERBASE, INTERBASE 6 DIALECT 1) on the
// reference model, one run per system on a dialect-1 database of the throwaway Firebird 3 server:
// the CREATE script runs; the RDB$ tables hold what the model holds (columns with type, length,
// scale, nullability and default, keys, alternate keys, indexes, checks, foreign keys with their
// rules, triggers), in one list of differences; statements prove each rule acting; the DROP
// script leaves nothing, and DROP_CREATE rebuilds everything, twice. There is no Firebird ODBC
// driver in Debian, so the catalog readers cannot be run here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/codegen/reference/catalog_lines.h"
#include "tests/codegen/reference/firebird_catalog_lines.h"
#include "tests/codegen/reference/reference_model.h"
#include "tests/sync/firebird_catalog_lists.h"

namespace firebird_dialect1_reference_test {

namespace {

using namespace server_model;
using namespace catalog_lines;

const char* const kDialect1Systems[] = {"FIREBIRD", "INTERBASE", "INTERBASE 6 DIALECT 1"};

// The column type as the catalog query below writes it from RDB$FIELDS. Dialect 1 keeps DATE as
// a timestamp, and NUMERIC and DECIMAL of more than 9 digits as doubles with a scale (their
// precision is not kept).
std::string dialect1_type(const tModelColumn& column) {
  const std::string base = column.typeName.substr(0, column.typeName.find('('));
  if (base == "NUMERIC" || base == "DECIMAL") {
    if (column.length > 9)
      return "DOUBLE PRECISION" + (column.decimals > 0 ? " scale " + std::to_string(column.decimals) : "");
    return base + "(" + std::to_string(column.length) + "," + std::to_string(column.decimals) + ")";
  }
  if (base == "CHAR" || base == "VARCHAR") return base + "(" + std::to_string(column.length) + ")";
  if (base == "DATE") return "TIMESTAMP";
  if (base == "BLOB") return "BLOB SUB_TYPE 0";
  return base;
}
// The default as RDB$DEFAULT_SOURCE keeps it; "<none>" for none. Dialect 1 writes today's date
// and the moment as the literals 'TODAY' and 'NOW'.
std::string dialect1_default(const tModelColumn& column) {
  const std::string& value = column.defaultText;
  if (value.empty()) return "<none>";
  std::string written;
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    written = value;
  } else if (upper(value) == "NULL") {
    written = "NULL";
  } else if (is_number(value)) {
    written = column.typeLetter == 'N' ? value : quoted(value);
  } else if (upper(value) == "CURRENT_DATE") {
    written = "'TODAY'";
  } else if (upper(value) == "CURRENT_TIMESTAMP" || upper(value) == "CURRENT_TIMESTAMP()") {
    written = "'NOW'";
  } else {
    written = quoted(value);
  }
  return "DEFAULT " + written;
}
std::string trigger_event(const std::string& event) {
  switch (event.empty() ? ' ' : event.back()) {
    case 'I':
      return "INSERT";
    case 'U':
      return "UPDATE";
    case 'D':
      return "DELETE";
  }
  return "?";
}

// The catalog lines the model expects: every foreign key has an index of its own name, the
// primary key's index has the key's name.
// keysAsIndexes names the alternate keys the database holds as unique indexes alone.
std::vector<std::string> catalog_expected(const std::vector<tModelTable>& tables,
                                          const std::set<std::string>& keysAsIndexes) {
  std::vector<std::string> lines;
  for (const tModelTable& table : tables) {
    lines.push_back("table " + table.name);
    for (const tModelColumn& column : table.columns)
      lines.push_back("column " + table.name + "." + column.name + " " + dialect1_type(column) +
                      (column.nullable ? " null" : " not null") + " default=" + dialect1_default(column));
    if (!table.primaryKey.empty()) {
      lines.push_back("primary " + table.name + " " + joined(table.primaryKey));
      lines.push_back("index " + table.name + " " + table.primaryName + " unique " +
                      joined(table.primaryKey));
    }
    for (const tModelKey& key : table.alternateKeys) {
      if (keysAsIndexes.count(key.name) == 0)
        lines.push_back("unique " + table.name + " " + key.name + " " + joined(key.columns));
      lines.push_back("index " + table.name + " " + key.name + " unique " + joined(key.columns));
    }
    for (const tModelKey& index : table.indexes)
      lines.push_back("index " + table.name + " " + index.name + (index.unique ? " unique " : " ") +
                      joined(index.columns));
    for (const std::string& check : table.checks)
      lines.push_back("check " + table.name + " : " + clause_key(check));
    for (const tModelKey& check : table.constraints)
      lines.push_back("check " + table.name + " " + check.name + ": " + clause_key(check.columns[0]));
    for (const tModelForeignKey& key : table.foreignKeys) {
      lines.push_back("foreign " + table.name + " " + key.name + " " + joined(key.columns) + " -> " +
                      key.parent + "(" + joined(key.parentColumns) + ") delete=" +
                      firebird_rule(key.deleteRule) + " update=" + firebird_rule(key.updateRule));
      lines.push_back("index " + table.name + " " + key.name + " " + joined(key.columns));
    }
    for (const tModelTrigger& trigger : table.triggers)
      lines.push_back("trigger " + table.name + " " + trigger.name + " " + trigger_event(trigger.event));
  }
  return lines;
}

// What the database holds of its own: tables and views, triggers, procedures, exceptions, domains
// and generators (none after a drop).
const char* const kOwnObjects =
    "SELECT 'relation ' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 'trigger ' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE "
    "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL SELECT 'procedure ' || TRIM(RDB$PROCEDURE_NAME) FROM "
    "RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL SELECT 'exception ' || "
    "TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL SELECT "
    "'domain ' || TRIM(RDB$FIELD_NAME) FROM RDB$FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
    "RDB$FIELD_NAME NOT STARTING WITH 'RDB$' UNION ALL SELECT 'generator ' || TRIM(RDB$GENERATOR_NAME) FROM "
    "RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0;";

// The rules acting, in the plain names of the model (each check is one count).
struct tRiStep {
  const char* label;
  const char* statement;  // null: only the check
  bool accepted;
  const char* check;  // a query giving one number, or null
  const char* count;
  bool keyOnly = false;  // refused by a declared key alone: its rule (no action) makes no trigger
};

const tRiStep kRiSteps[] = {
    {"customers", "INSERT INTO CUSTOMER (ID, CUST_NAME, EMAIL) VALUES (1, 'one', 'a@x')", true, nullptr, ""},
    {"customers", "INSERT INTO CUSTOMER (ID, CUST_NAME, EMAIL) VALUES (2, 'two', 'b@x')", true, nullptr, ""},
    {"customers", "INSERT INTO CUSTOMER (ID, EMAIL) VALUES (3, 'c@x')", true,
     "SELECT COUNT(*) FROM CUSTOMER WHERE CUST_NAME = 'nobody'", "1"},
    {"categories", "INSERT INTO CATEGORY (ID, LABEL) VALUES (0, 'none')", true, nullptr, ""},
    {"categories", "INSERT INTO CATEGORY (ID, LABEL) VALUES (5, 'tools')", true, nullptr, ""},
    {"product", "INSERT INTO PRODUCT (CODE, VARIANT, CATEGORY_ID) VALUES ('P1', 1, 5)", true,
     "SELECT COUNT(*) FROM PRODUCT WHERE PRICE = 0", "1"},
    {"order", "INSERT INTO ORDERS (ID, CUSTOMER_ID) VALUES (10, 1)", true,
     "SELECT COUNT(*) FROM ORDERS WHERE STATUS = 'N' AND ORDERED = 'TODAY'", "1"},
    {"line", "INSERT INTO ORDER_LINE (ORDER_ID, LINE_NO, CODE, VARIANT) VALUES (10, 1, 'P1', 1)", true,
     "SELECT QTY FROM ORDER_LINE", "1"},
    {"shipment", "INSERT INTO SHIPMENT (ID, ORDER_ID, LINE_NO) VALUES (100, 10, 1)", true,
     "SELECT COUNT(*) FROM SHIPMENT WHERE SHIPPED IS NOT NULL", "1"},
    {"groups", "INSERT INTO GROUPS (GROUP_NO, GROUP_VALUE) VALUES (0, 'none')", true, nullptr, ""},
    {"groups", "INSERT INTO GROUPS (GROUP_NO, GROUP_VALUE) VALUES (7, 'staff')", true, nullptr, ""},
    {"employees", "INSERT INTO EMPLOYEE (ID, GROUP_KEY) VALUES (1, 7)", true, nullptr, ""},
    {"employees", "INSERT INTO EMPLOYEE (ID, MANAGER_ID, GROUP_KEY) VALUES (2, 1, 7)", true, nullptr, ""},
    {"address", "INSERT INTO ADDRESS (CUSTOMER_ID, ADDR_NO, CITY) VALUES (2, 1, 'Oslo')", true, nullptr, ""},
    {"note", "INSERT INTO NOTE (ID, CUSTOMER_ID) VALUES (1, 3)", true, nullptr, ""},
    // Orphans: every foreign key refuses a child without its parent.
    {"orphan order", "INSERT INTO ORDERS (ID, CUSTOMER_ID) VALUES (19, 99)", false, nullptr, ""},
    {"orphan line", "INSERT INTO ORDER_LINE (ORDER_ID, LINE_NO, CODE, VARIANT) VALUES (99, 1, 'P1', 1)",
     false, nullptr, ""},
    {"orphan line of a product",
     "INSERT INTO ORDER_LINE (ORDER_ID, LINE_NO, CODE, VARIANT) VALUES (10, 2, 'P1', 9)", false, nullptr, ""},
    {"orphan shipment", "INSERT INTO SHIPMENT (ID, ORDER_ID, LINE_NO) VALUES (109, 10, 9)", false, nullptr,
     ""},
    {"orphan employee", "INSERT INTO EMPLOYEE (ID, MANAGER_ID, GROUP_KEY) VALUES (9, 99, 7)", false, nullptr,
     ""},
    {"orphan address", "INSERT INTO ADDRESS (CUSTOMER_ID, ADDR_NO) VALUES (99, 1)", false, nullptr, ""},
    {"orphan note", "INSERT INTO NOTE (ID, CUSTOMER_ID) VALUES (9, 99)", false, nullptr, "", true},
    {"orphan by a changed key", "UPDATE ORDERS SET CUSTOMER_ID = 99 WHERE ID = 10", false,
     "SELECT CUSTOMER_ID FROM ORDERS", "1"},
    // Checks, alternate keys.
    {"field rule", "INSERT INTO ORDERS (ID, CUSTOMER_ID, STATUS) VALUES (18, 1, 'X')", false, nullptr, ""},
    {"rule of the model", "UPDATE PRODUCT SET PRICE = -1", false, nullptr, ""},
    {"check constraint", "UPDATE ORDER_LINE SET LINE_NO = 1000", false, nullptr, ""},
    {"alternate key", "INSERT INTO CUSTOMER (ID, CUST_NAME, EMAIL) VALUES (4, 'four', 'a@x')", false, nullptr,
     ""},
    // Restrict: a parent with children stays.
    {"restrict customer", "DELETE FROM CUSTOMER WHERE ID = 1", false, "SELECT COUNT(*) FROM CUSTOMER", "3"},
    {"restrict product", "DELETE FROM PRODUCT", false, "SELECT COUNT(*) FROM PRODUCT", "1"},
    // No change: the manager of an employee may not change.
    {"no change", "UPDATE EMPLOYEE SET MANAGER_ID = NULL WHERE ID = 2", false,
     "SELECT COUNT(*) FROM EMPLOYEE WHERE MANAGER_ID = 1", "1"},
    // Cascade on update, down a chain whose last key sets null.
    {"cascade update", "UPDATE CUSTOMER SET ID = 11 WHERE ID = 1", true,
     "SELECT COUNT(*) FROM ORDERS WHERE CUSTOMER_ID = 11", "1"},
    {"cascade update of a key", "UPDATE ORDERS SET ID = 20 WHERE ID = 10", true,
     "SELECT COUNT(*) FROM ORDER_LINE WHERE ORDER_ID = 20", "1"},
    {"set null on update", nullptr, true,
     "SELECT COUNT(*) FROM SHIPMENT WHERE ORDER_ID IS NULL AND LINE_NO IS NULL", "1"},
    {"shipment again", "INSERT INTO SHIPMENT (ID, ORDER_ID, LINE_NO) VALUES (101, 20, 1)", true, nullptr, ""},
    // Cascade on delete, then set null on delete of the lines it took.
    {"cascade delete", "DELETE FROM ORDERS WHERE ID = 20", true, "SELECT COUNT(*) FROM ORDER_LINE", "0"},
    {"set null on delete", nullptr, true,
     "SELECT COUNT(*) FROM SHIPMENT WHERE ORDER_ID IS NULL AND LINE_NO IS NULL", "2"},
    {"cascade delete of an identifying child", "DELETE FROM CUSTOMER WHERE ID = 2", true,
     "SELECT COUNT(*) FROM ADDRESS", "0"},
    // Set default.
    {"set default on update", "UPDATE CATEGORY SET ID = 6 WHERE ID = 5", true,
     "SELECT COUNT(*) FROM PRODUCT WHERE CATEGORY_ID = 0", "1"},
    {"product moved", "UPDATE PRODUCT SET CATEGORY_ID = 6", true, nullptr, ""},
    {"set default on delete", "DELETE FROM CATEGORY WHERE ID = 6", true,
     "SELECT COUNT(*) FROM PRODUCT WHERE CATEGORY_ID = 0", "1"},
    {"cascade update of a renamed key", "UPDATE GROUPS SET GROUP_NO = 8 WHERE GROUP_NO = 7", true,
     "SELECT COUNT(*) FROM EMPLOYEE WHERE GROUP_KEY = 8", "2"},
    {"set default of a renamed key", "DELETE FROM GROUPS WHERE GROUP_NO = 8", true,
     "SELECT COUNT(*) FROM EMPLOYEE WHERE GROUP_KEY = 0", "2"},
    // Set null on a key of the table itself, through the "no change" of that key.
    {"self set null", "DELETE FROM EMPLOYEE WHERE ID = 1", true,
     "SELECT COUNT(*) FROM EMPLOYEE WHERE MANAGER_ID IS NULL", "1"},
    // The defaults every system takes.
    {"defaults", "INSERT INTO DEFAULTS (ID) VALUES (1)", true,
     "SELECT COUNT(*) FROM DEFAULTS WHERE D_QUOTED = 'O''Brien' AND D_BARE = 'B' AND D_INT = 5 AND "
     "D_NEGATIVE = -1.5 AND D_NULL IS NULL",
     "1"},
};

const char* const kProcedureCode =
    "CREATE PROCEDURE P_ORDER_COUNT RETURNS (N INTEGER) AS\nBEGIN\n  SELECT COUNT(*) FROM ORDERS INTO :N;\n"
    "  SUSPEND;\nEND";

class FirebirdDialect1ReferenceTest : public tReferenceModelTest,
                                      public ::testing::WithParamInterface<const char*> {
 protected:
  void Build() {
    tReferenceOptions reduced;
    reduced.plainNames = true;
    reduced.objects = true;
    reduced.procedureCode = kProcedureCode;
    BuildReference("RefD1", GetParam(), reduced);
  }

  // The catalog lines of a dialect-1 database, in the form of catalog_expected.
  std::vector<std::string> Catalog(tFirebirdServer& server, const std::string& database) {
    return firebird_catalog_lines(server, database, 1);
  }

  void Round(bool declared);

  // The model's objects beside the tables, as the catalog holds them.
  std::vector<std::string> Objects(tFirebirdServer& server, const std::string& database) {
    return FirebirdRows(
        server, database,
        "SELECT 'view ' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT "
        "NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL SELECT 'procedure ' || "
        "TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES UNION ALL SELECT 'domain ' || "
        "TRIM(RDB$FIELD_NAME) || ' ' || RDB$FIELD_TYPE || ' ' || (-RDB$FIELD_SCALE) FROM "
        "RDB$FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$FIELD_NAME NOT STARTING WITH "
        "'RDB$' UNION ALL SELECT 'generator ' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1;");
  }
};

// The whole round on a new dialect-1 database: create, the catalog, the rules acting, drop, and
// create with drop and create twice. With declared unset, no relationship declares its foreign
// key: the triggers keep every rule.
void FirebirdDialect1ReferenceTest::Round(bool declared) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  if (!declared) {
    for (const auto& [name, id] : relations) {
      tRef<tDescriptor> relation(model->GetRelationById(id));
      ASSERT_TRUE(relation) << name;
      ASSERT_TRUE(put_field_text(relation.Get(), "DECLARE_FK", "F")) << name;
      relation->Flush();
    }
  }
  std::vector<tModelTable> tables = ModelTables();
  ASSERT_EQ(tables.size(), 12u);
  if (!declared)
    for (tModelTable& table : tables) table.foreignKeys.clear();
  std::string error;
  const std::string create = Script("create.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  // Dialect 1 has no quoted names: the script holds none, nor a statement of later servers.
  for (const char* later : {"\"", "EXECUTE BLOCK", "CREATE OR ALTER", "RECREATE", "IIF(", "DISTINCT FROM",
                            "IDENTITY", "SEQUENCE", "EXCEPTION", "CURRENT_DATE"})
    EXPECT_EQ(create.find(later), std::string::npos) << later << "\n" << create;
  EXPECT_EQ(create.find("FOREIGN KEY") == std::string::npos, !declared) << create;
  const std::string drop = Script("drop.sql", kCrDBDrop, error);
  ASSERT_EQ(error, "");
  // Each object is dropped once: what a drop took with it is not dropped again.
  std::map<std::string, int> drops;
  for (std::size_t at = drop.find("DROP "); at != std::string::npos; at = drop.find("DROP ", at + 1))
    ++drops[drop.substr(at, drop.find('\n', at) - at)];
  for (const auto& [statement, count] : drops) EXPECT_EQ(count, 1) << statement << "\n" << drop;
  const std::string dropCreate = Script("drop_create.sql", kCrDBDropCreate, error);
  ASSERT_EQ(error, "");

  tFirebirdServer* server = Firebird();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason();
  }
  const std::string database = declared ? "dialect1" : "dialect1_triggers";
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output, 1)) << output;
  ASSERT_EQ(FirebirdRows(*server, database, "SELECT MON$SQL_DIALECT FROM MON$DATABASE;"),
            std::vector<std::string>{"1"});
  ASSERT_TRUE(server->RunScript(database, temp / "create.sql", output)) << output << "\n" << create;
  const std::vector<std::string> expected = catalog_expected(
      tables, is_interbase(GetParam()) ? nullable_key_names(tables) : std::set<std::string>{});
  std::vector<std::string> catalog = differences(expected, Catalog(*server, database));
  EXPECT_TRUE(catalog.empty()) << joined(catalog, "\n") << "\n" << create;
  const std::vector<std::string> objects = {"domain D_AMOUNT 27 2", "generator SEQ_ORDER",
                                            "procedure P_ORDER_COUNT", "view V_ORDERS"};
  EXPECT_EQ(Objects(*server, database), objects);
  EXPECT_EQ(FirebirdRows(*server, database, "SELECT N FROM P_ORDER_COUNT;"), std::vector<std::string>{"0"});

  for (const tRiStep& step : kRiSteps) {
    SCOPED_TRACE(step.label);
    if (step.statement != nullptr) {
      EXPECT_EQ(server->Query(database, std::string(step.statement) + ";\nCOMMIT;", output),
                step.accepted || (step.keyOnly && !declared))
          << output;
    }
    if (step.check != nullptr) {
      EXPECT_EQ(FirebirdRows(*server, database, std::string(step.check) + ";"),
                std::vector<std::string>{step.count});
    }
  }
  // A refused change names the relationship and the reason.
  ASSERT_TRUE(
      server->Query(database, "INSERT INTO EMPLOYEE (ID, MANAGER_ID) VALUES (3, 2);\nCOMMIT;", output))
      << output;
  EXPECT_FALSE(server->Query(database, "UPDATE EMPLOYEE SET MANAGER_ID = NULL WHERE ID = 3;", output));
  EXPECT_NE(output.find("FK_EMPLOYEE_MANAGER: the key of EMPLOYEE may not change"), std::string::npos)
      << output;
  EXPECT_EQ(FirebirdRows(*server, database, "SELECT COUNT(*) FROM V_ORDERS;"), std::vector<std::string>{"0"});

  // The drop leaves nothing of the model; a create, then drop and create twice, rebuild it all.
  ASSERT_TRUE(server->RunScript(database, temp / "drop.sql", output)) << output << "\n" << drop;
  EXPECT_EQ(FirebirdRows(*server, database, kOwnObjects), std::vector<std::string>{});
  ASSERT_TRUE(server->RunScript(database, temp / "create.sql", output)) << output;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(server->RunScript(database, temp / "drop_create.sql", output)) << output << "\n"
                                                                               << dropCreate;
    catalog = differences(expected, Catalog(*server, database));
    EXPECT_TRUE(catalog.empty()) << joined(catalog, "\n");
    EXPECT_EQ(Objects(*server, database), objects);
  }
}

TEST_P(FirebirdDialect1ReferenceTest, CreateRunsAndTheCatalogHoldsTheModel) {
  Round(true);
}

TEST_P(FirebirdDialect1ReferenceTest, TriggersAloneKeepEveryRuleOfUndeclaredKeys) {
  Round(false);
}

// Each existence test answers both ways, and each catalog reader gives the model's objects back,
// on a database the create script made; compared with the model, it differs in no key, index or
// check (the keys InterBase keeps as unique indexes are taken for the alternate keys they are).
TEST_P(FirebirdDialect1ReferenceTest, ExistenceTestsAndCatalogReadersAnswerOnTheServer) {
  Build();
  ASSERT_FALSE(HasFatalFailure());
  std::string error;
  const std::string create = Script("create.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  tFirebirdServer* server = Firebird();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << tFirebirdServer::Shared().SkipReason();
  }
  const std::string database = "dialect1_catalog";
  std::string output;
  ASSERT_TRUE(server->CreateDatabase(database, output, 1)) << output;
  ASSERT_TRUE(server->RunScript(database, temp / "create.sql", output)) << output << "\n" << create;
  std::map<std::string, int32_t> tables;
  for (const auto& [built, entityId] : entities) tables[EntityName(entityId)] = entityId;
  EXPECT_EQ(sync_test::firebird_differences(model.Get(), *server, database, tables,
                                            "WHEN f.RDB$FIELD_TYPE = 35 THEN 'DATE' ", true),
            std::vector<std::string>{})
      << create;
  struct tCase {
    const char* kind;
    const char* type;
    std::vector<tString> values;  // the statement's "%s" values
    std::vector<std::string> rows;
  };
  // The existence tests get their names upper-cased by the program; the readers get patterns.
  const std::vector<tCase> cases = {
      {"TABLE", "EXIST", {"SYSDBA", "ORDERS", ""}, {"1"}},
      {"TABLE", "EXIST", {"SYSDBA", "V_ORDERS", ""}, {}},
      {"VIEW", "EXIST", {"SYSDBA", "V_ORDERS", ""}, {"1"}},
      {"VIEW", "EXIST", {"SYSDBA", "ORDERS", ""}, {}},
      {"PROCEDURE", "EXIST", {"SYSDBA", "P_ORDER_COUNT", ""}, {"1"}},
      {"PROCEDURE", "EXIST", {"SYSDBA", "P_NONE", ""}, {}},
      {"TRIGGER", "EXIST", {"SYSDBA", "T_BU_EMPLOYEE", "EMPLOYEE"}, {"1"}},
      {"TRIGGER", "EXIST", {"SYSDBA", "T_BU_NONE", "EMPLOYEE"}, {}},
      {"DOMAIN", "EXIST", {"SYSDBA", "D_AMOUNT", ""}, {"1"}},
      {"DOMAIN", "EXIST", {"SYSDBA", "D_NONE", ""}, {}},
      {"SEQUENCE", "EXIST", {"SYSDBA", "SEQ_ORDER", ""}, {"1"}},
      {"SEQUENCE", "EXIST", {"SYSDBA", "SEQ_NONE", ""}, {}},
      {"FIELD", "EXIST", {"SYSDBA", "STATUS", "ORDERS"}, {"1"}},
      {"FIELD", "EXIST", {"SYSDBA", "STATUS", "CUSTOMER"}, {}},
      {"INDEX", "EXIST", {"SYSDBA", "IX_ORDER_STATUS", "ORDERS"}, {"1"}},
      {"INDEX", "EXIST", {"SYSDBA", "IX_ORDER_STATUS", "CUSTOMER"}, {}},
      {"AK", "EXIST", {"SYSDBA", "AK_CUSTOMER_EMAIL", "CUSTOMER"}, {"1"}},
      // A plain index is no key (InterBase keeps a key over a nullable column as a unique index:
      // its catalog cannot tell one from a unique index of the model).
      {"AK", "EXIST", {"SYSDBA", "IX_ORDER_STATUS", "ORDERS"}, {}},
      {"AK", "EXIST", {"SYSDBA", "AK_CUSTOMER_EMAIL", "ORDERS"}, {}},
      {"CONSTRAINT", "EXIST", {"SYSDBA", "CK_LINE_NO", "ORDER_LINE"}, {"1"}},
      {"CONSTRAINT", "EXIST", {"SYSDBA", "CK_LINE_NO", "ORDERS"}, {}},
      {"FK", "EXIST", {"SYSDBA", "FK_ORDER_CUSTOMER", "CUSTOMER", "ORDERS"}, {"1"}},
      {"FK", "EXIST", {"SYSDBA", "FK_ORDER_CUSTOMER", "ORDERS", "CUSTOMER"}, {}},
      {"SEQUENCE", "GET", {"SYSDBA", "SEQ%"}, {"<null>|SEQ_ORDER"}},
      {"DOMAIN",
       "GET",
       {"SYSDBA", "D_%"},
       {"<null>|D_AMOUNT|NUMERIC|<null>|0|2|1|<null>|<null>|<null>|<null>"}},
      {"TRIGGER", "GET", {"SYSDBA", "EMPLOYEE", "%"}, {"T_BU_EMPLOYEE|BU"}},
      {"CONSTRAINT",
       "GET",
       {"SYSDBA", "ORDER_LINE", "CK%", "SYSDBA"},
       {"CK_LINE_NO|LINE_NO BETWEEN 1 AND 999"}},
      {"VIEW", "GET", {"SYSDBA", "V_%"}, {"V_ORDERS"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.kind) + " " + test.type + " " + test.values[1].Str());
    const tString code = model->GetDdlTemplate(GetParam(), test.kind, test.type, "", "");
    ASSERT_FALSE(code.IsEmpty());
    tString statement;
    ASSERT_TRUE(tOdbcObj::Format(code, test.values, statement));
    std::string query = statement.Str();
    // The readers' rows as the test compares them: every column, or the name and the event of a
    // trigger, the name and condition of a check, the name of a view.
    const std::string kind = test.kind;
    if (std::string(test.type) == "GET") {
      std::string columns = "COALESCE(CAST(a1 AS VARCHAR(40)), '<null>')";
      if (kind == "SEQUENCE") columns += " || '|' || a2";
      if (kind == "DOMAIN")
        columns +=
            " || '|' || a2 || '|' || TRIM(a3) || '|' || COALESCE(CAST(a4 AS VARCHAR(9)), '<null>') || '|' || "
            "a5 || '|' || a6 || '|' || a7 || '|' || COALESCE(CAST(a8 AS VARCHAR(9)), '<null>') || '|' || "
            "COALESCE(a9, '<null>') || '|' || COALESCE(a10, '<null>') || '|' || COALESCE(a11, '<null>')";
      if (kind == "TRIGGER") columns = "a3 || '|' || a4";
      if (kind == "CONSTRAINT") columns = "a4 || '|' || CAST(a7 AS VARCHAR(200))";
      if (kind == "VIEW") columns = "a2";
      const std::vector<std::string> names = {"a1", "a2", "a3", "a4",  "a5", "a6",
                                              "a7", "a8", "a9", "a10", "a11"};
      std::size_t width = kind == "SEQUENCE" ? 2 : kind == "DOMAIN" ? 11 : kind == "VIEW" ? 5 : 7;
      std::string list;
      for (std::size_t at = 0; at < width; ++at) list += (at > 0 ? ", " : "") + names[at];
      // An ORDER BY stays inside the derived table's statement.
      query = "SELECT " + columns + " FROM (" + query + ") AS r (" + list + ")";
    }
    EXPECT_EQ(FirebirdRows(*server, database, query + ";"), test.rows) << query;
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, FirebirdDialect1ReferenceTest, ::testing::ValuesIn(kDialect1Systems),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string name;
                           for (const char* at = param.param; *at != '\0'; ++at)
                             if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                           return name;
                         });

}  // namespace

}  // namespace firebird_dialect1_reference_test
