// The column types no base type of the model's system is named after, as drivers of other
// systems hand them over: each becomes the nearest base type that keeps its values (a boolean a
// single bit, an array or an untyped column the longest text, a type the driver reports as a
// sized character type that size), and a default that numbers rows from a sequence makes the
// field count. Also: a model of the MYSQL family reads a database of another system through
// the driver's catalog functions.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "odbc/import/import_entity.h"
#include "odbc/odbc_items.h"
#include "tests/odbc/odbc_test_support.h"

namespace column_type_fallback_test {

namespace {

constexpr const char* kMysql = "MYSQL 5";

// A column as a driver of another system gives it, and the field the import makes of it.
struct tFallbackCase {
  const char* what;
  const char* type;  // the catalog's type name, upper-cased as the readers give it
  long length;
  long decimals;
  long sqlType;  // the driver's data type of the column
  const char* defaultText;
  const char* baseType;  // the field's base type
  int32_t fieldLength;
  int32_t fieldDecimals;
  const char* counter;
  const char* fieldDefault;  // E_DEFAULT
};

class ColumnTypeFallbackTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override { SetUpModel(kMysql, {}); }

  tRef<tFieldDescr> FieldNamed(int32_t entityId, const std::string& name) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (field && std::string(field->GetName().Str()) == name) return field;
    }
    return tRef<tFieldDescr>();
  }
};

TEST_F(ColumnTypeFallbackTest, TypesOfOtherSystemsKeepTheirValuesInTheNearestBaseType) {
  const std::vector<tFallbackCase> cases = {
      {"a boolean handed over as 5 characters", "BOOL", 5, 0, 12, "", "BIT(*)", 1, 0, "F", ""},
      {"a boolean of one", "BOOLEAN", 1, 0, -7, "", "BIT(*)", 1, 0, "F", ""},
      {"an array as PostgreSQL names it", "_INT4", 255, 0, 12, "", "LONGTEXT", 0, 0, "F", ""},
      {"an array as declared", "INTEGER[]", 0, 0, 0, "", "LONGTEXT", 0, 0, "F", ""},
      {"a column without a type", "", 255, 10, 12, "", "LONGTEXT", 0, 0, "F", ""},
      {"a type the driver gives as VARCHAR(50)", "INET", 50, 0, 12, "", "VARCHAR(*)", 50, 0, "F", ""},
      {"an enum the driver gives as VARCHAR(255)", "MOOD", 255, 0, 12, "", "VARCHAR(*)", 255, 0, "F", ""},
      {"a number type named by its meaning, no size", "MONEY", 0, 0, 0, "", "DECIMAL(,)", 10, 2, "F", ""},
      {"nothing close: the default type as it is", "SOMETHING_ODD", 77, 3, 0, "", "VARCHAR(*)", 30, 0, "F",
       ""},
      {"a serial key", "INT4", 10, 0, 4, "nextval('\"T_id_seq\"'::regclass)", "INT", 11, 0, "T", ""},
      {"a sequence call in other case", "INT8", 19, 0, -5, "NEXTVAL('s')", "BIGINT", 20, 0, "T", ""},
      {"a literal that reads like a call", "VARCHAR", 20, 0, 12, "'nextval(s)'", "VARCHAR(*)", 20, 0, "F",
       "'nextval(s)'"},
      {"an expression default stays", "TIMESTAMP", 0, 0, 11, "CURRENT_TIMESTAMP", "DATETIME", 19, 0, "F",
       "CURRENT_TIMESTAMP"},
  };
  tRef<tOdbcColList> columns(new tOdbcColList);
  for (const tFallbackCase& test : cases) {
    tRef<tOdbcColumn> column(new tOdbcColumn);
    column->Name = ("c" + std::to_string(&test - cases.data())).c_str();
    column->TypeName = test.type;
    column->Length = column->Precision = test.length;
    column->Decimals = test.decimals;
    column->SqlType = test.sqlType;
    column->AllowNull = true;
    column->Default = test.defaultText;
    column->Server = "POSTGRESQL";  // as the catalog functions' reader tells
    columns->Add(column.Get());
  }
  tRef<tOdbcTable> table(new tOdbcTable);
  table->Name = "T";
  tEntityImportArgs args;
  args.importDbms = kMysql;
  const int32_t id = import_entity(model.Get(), "T", table.Get(), columns.Get(), args);
  ASSERT_GT(id, 0);
  for (const tFallbackCase& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string name = "c" + std::to_string(&test - cases.data());
    tRef<tFieldDescr> field(FieldNamed(id, name));
    ASSERT_TRUE(field);
    EXPECT_EQ(std::string(tBaseDomainsDescr::GetTypeName(field->GetDomainId()).Str()), test.baseType);
    EXPECT_EQ(field->GetLen(), test.fieldLength);
    EXPECT_EQ(field->GetDec(), test.fieldDecimals);
    EXPECT_EQ(std::string(field_text(field.Get(), "COUNTER").Str()), test.counter);
    EXPECT_EQ(std::string(field_text(field.Get(), "E_DEFAULT").Str()), test.fieldDefault);
    // Every type the system does not name is reported.
    const bool named = std::string(test.type) == "VARCHAR" || std::string(test.type) == "TIMESTAMP";
    EXPECT_EQ(host.messages.find("Column " + name + " of") == std::string::npos, named) << host.messages;
  }
}

// A model of the MYSQL family given an SQLite database: its tables and columns are read through
// the driver's catalog functions, not through SHOW statements the server refuses.
TEST_F(ColumnTypeFallbackTest, MysqlModelReadsAnotherSystemThroughTheCatalogFunctions) {
  const odbc_servers::tServer& sqlite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  const std::string file = Servers().Folder() + "/other_system.db";
  std::remove(file.c_str());
  ASSERT_TRUE(ConnectTo(sqlite, "lite", kMysql, file)) << odbc->LastError.Str();
  Exec("lite",
       "CREATE TABLE parent (id INTEGER NOT NULL PRIMARY KEY, amount DECIMAL(8,2), flag BOOLEAN);"
       " CREATE TABLE child (id INTEGER NOT NULL PRIMARY KEY, parent_id INTEGER REFERENCES parent (id));"
       " CREATE INDEX ix_child_parent ON child (parent_id)");
  tRef<tOdbcTableList> tables(odbc->GetTables("lite", kMysql, "", "%"));
  ASSERT_TRUE(tables) << odbc->LastError.Str();
  EXPECT_EQ(tables->Count(), 2);
  tRef<tOdbcColList> columns(odbc->GetColumns("parent", "lite", kMysql, ""));
  ASSERT_TRUE(columns) << odbc->LastError.Str();
  ASSERT_EQ(columns->Count(), 3);
  auto* amount = static_cast<tOdbcColumn*>(columns->Item(2));
  EXPECT_EQ(std::string(amount->TypeName.Str()), "DECIMAL(8,2)");
  // The driver gives every column 10 decimals; the declared ones count.
  EXPECT_EQ(amount->Decimals, 2);
  EXPECT_EQ(static_cast<tOdbcColumn*>(columns->Item(3))->Decimals, 0);
  EXPECT_TRUE(static_cast<tOdbcColumn*>(columns->Item(1))->InKey);
  tRef<tOdbcIndexList> indexes(odbc->GetIndexes("child", "lite", kMysql, true, ""));
  ASSERT_TRUE(indexes) << odbc->LastError.Str();
  bool found = false;
  for (int32_t position = 1; position <= indexes->Count(); ++position)
    found |= std::string(indexes->Item(position)->Name.Str()) == "ix_child_parent";
  EXPECT_TRUE(found);
  tRef<tOdbcRelList> keys(odbc->GetForeignKeys("child", "lite", kMysql, false, ""));
  ASSERT_TRUE(keys) << odbc->LastError.Str();
  EXPECT_EQ(keys->Count(), 1);
  EXPECT_TRUE(odbc->LastError.IsEmpty()) << odbc->LastError.Str();
}

}  // namespace

}  // namespace column_type_fallback_test
