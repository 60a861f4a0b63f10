// The catalog readers of MYSQL servers: the parsing of SHOW answers as tables of cases, and one
// schema on a real MariaDB server read whole through the SHOW readers and the shipped MYSQL 5
// catalog statements.

#include <string>
#include <vector>

#include "odbc/odbc_items.h"
#include "tests/odbc/catalog_items_text.h"
#include "tests/odbc/odbc_test_support.h"

namespace show_reader_test {

namespace {

using Lines = std::vector<std::string>;

TEST(OdbcShowParsing, TypeTextsGiveBaseTypeNumbersValuesAndMarks) {
  struct tCase {
    const char* text;
    const char* base;
    long length;
    long decimals;
    const char* values;
    bool binary, isUnsigned, zeroFill;
  };
  const tCase cases[] = {
      {"int(11) unsigned zerofill", "int", 11, 0, "", false, true, true},
      {"enum('a','b')", "enum", 0, 0, "a,b,", false, false, false},
      {"set('x','y z','')", "set", 0, 0, "x,y z,,", false, false, false},
      {"decimal(10,2)", "decimal", 10, 2, "", false, false, false},
      {"decimal(10,2) unsigned", "decimal", 10, 2, "", false, true, false},
      {"text", "text", 0, 0, "", false, false, false},
      {"varbinary(16)", "varbinary", 16, 0, "", true, false, false},  // "binary" inside the name
      {"char(x)", "char", 0, 0, "", false, false, false},             // no number
      {"double unsigned", "double", 0, 0, "", false, true, false},
      // Listed values are read by tokens: commas, parentheses and doubled quotes inside a value
      // are the value's; a list whose values hold a comma is delimited by another mark.
      {"enum('a,b','c)')", "enum", 0, 0, "a,b|c)|", false, false, false},
      {"enum('(',')',',')", "enum", 0, 0, "(|)|,|", false, false, false},
      {"enum('it''s','x')", "enum", 0, 0, "it's,x,", false, false, false},
      {"set('a|b','c,d')", "set", 0, 0, "a|b;c,d;", false, false, false},
      {"set('unsigned','binary','zerofill')", "set", 0, 0, "unsigned,binary,zerofill,", false, false, false},
      {"enum('a', 'b' )", "enum", 0, 0, "a,b,", false, false, false},
      {"enum('open", "enum", 0, 0, "open,", false, false, false},  // cut short: to the end
      {"enum()", "enum", 0, 0, "", false, false, false},
  };
  for (const tCase& one : cases) {
    const tOdbcObj::tShowType type = tOdbcObj::ParseShowType(one.text);
    EXPECT_STREQ(type.baseType.Str(), one.base) << one.text;
    EXPECT_EQ(type.length, one.length) << one.text;
    EXPECT_EQ(type.decimals, one.decimals) << one.text;
    EXPECT_STREQ(type.values.Str(), one.values) << one.text;
    EXPECT_EQ(type.binary, one.binary) << one.text;
    EXPECT_EQ(type.isUnsigned, one.isUnsigned) << one.text;
    EXPECT_EQ(type.zeroFill, one.zeroFill) << one.text;
  }
  for (const char* quoted : {"char", "varchar", "enum", "set", "datetime", "date", "time"})
    EXPECT_TRUE(tOdbcObj::IsQuotedDefaultType(quoted)) << quoted;
  for (const char* plain : {"int", "decimal", "text", "CHAR", "timestamp"})
    EXPECT_FALSE(tOdbcObj::IsQuotedDefaultType(plain)) << plain;
}

TEST(OdbcShowParsing, CreateOptionsAndQuotedNames) {
  struct tCase {
    const char* options;
    const char* key;
    const char* value;
  };
  const tCase cases[] = {
      {"row_format=DYNAMIC", "row_format", "DYNAMIC"},
      {"max_rows=10 row_format = COMPACT", "row_format", "COMPACT"},
      {"comment='a b c' x=1", "comment", "a b c"},
      {"comment=\"it's\"", "comment", "it's"},
      {"comment='open", "comment", "open"},  // no closing quote: to the end
      {"partitioned", "partitioned", ""},    // a key without a value
      {"row_format=DYNAMIC", "ROW_FORMAT", ""},
      {"", "row_format", ""},
  };
  for (const tCase& one : cases)
    EXPECT_STREQ(tString(tOdbcObj::GetCreateOption(one.options, one.key)).Str(), one.value) << one.options;
  EXPECT_STREQ(tString(tOdbcObj::BackQuote("order")).Str(), "`order`");
  EXPECT_STREQ(tString(tOdbcObj::BackQuote("a`b")).Str(), "`a``b`");
}

TEST(OdbcShowParsing, DefaultsBecomeSqlExpressionsOfTheServer) {
  struct tVersionCase {
    const char* version;
    bool expressions;
  };
  const tVersionCase versions[] = {
      {"10.11.19-MariaDB-0+deb12u1", true},
      {"10.2.7-MariaDB", true},
      {"10.2.6-MariaDB", false},
      {"10.10.1-MariaDB", true},
      {"11.0.2-MariaDB", true},
      {"10.1.48-MariaDB", false},
      {"8.0.36", false},  // MySQL writes a literal's bare value
      {"", false},
  };
  for (const tVersionCase& one : versions)
    EXPECT_EQ(tOdbcObj::QuotesColumnDefaults(one.version), one.expressions) << one.version;

  struct tCase {
    const char* text;
    bool generated;
    const char* type;
    bool expressions;
    const char* expected;
  };
  const tCase cases[] = {
      // A server that writes expressions: as written, NULL as none.
      {"'O''Brien \\\\ said'", false, "varchar", true, "'O''Brien \\\\ said'"},
      {"current_timestamp()", false, "timestamp", true, "current_timestamp()"},
      {"NULL", false, "varchar", true, ""},
      {"'NULL'", false, "varchar", true, "'NULL'"},
      // A server that writes bare values: literals of quoted types quoted as the server reads them.
      {"O'Brien \\ said", false, "varchar", false, "'O''Brien \\\\ said'"},
      {"A", false, "enum", false, "'A'"},
      {"2020-01-01", false, "date", false, "'2020-01-01'"},
      {"5", false, "int", false, "5"},
      {"0000.00", false, "decimal", false, "0.00"},
      {"-1.5", false, "decimal", false, "-1.5"},
      {"CURRENT_TIMESTAMP", false, "timestamp", false, "CURRENT_TIMESTAMP"},
      {"CURRENT_TIMESTAMP", false, "datetime", false, "CURRENT_TIMESTAMP"},
      {"uuid()", true, "varchar", false, "uuid()"},  // made by an expression
      {"2020-01-01 00:00:00", false, "timestamp", false, "'2020-01-01 00:00:00'"},
  };
  for (const tCase& one : cases) {
    const tOdbcObj::tShowDefault entry{one.text, one.generated};
    EXPECT_EQ(tOdbcObj::ShowDefault(entry, one.type, one.expressions), one.expected)
        << one.text << " " << one.type;
  }
}

// ---------------------------------------------------------------------------------------------
// A schema on MariaDB

const std::string kLongText(9000, 'x');

std::string maria_schema() {
  return "DROP DATABASE IF EXISTS dalvo_rev\n;\n"
         "DROP DATABASE IF EXISTS dalvo_other\n;\n"
         "CREATE DATABASE dalvo_rev\n;\n"
         "CREATE DATABASE dalvo_other\n;\n"
         "CREATE TABLE dalvo_other.product (code VARCHAR(30) PRIMARY KEY)\n;\n"
         "CREATE PROCEDURE dalvo_other.elsewhere() SELECT 1\n;\n"
         "CREATE TABLE dalvo_rev.customer (id INT NOT NULL AUTO_INCREMENT, code VARCHAR(20) NOT NULL DEFAULT "
         "'abc',"
         " name VARCHAR(60), note TEXT, flags INT(11) UNSIGNED ZEROFILL, kind ENUM('a','b') DEFAULT 'a',"
         " amount DECIMAL(10,2) DEFAULT 0000.00, qty INT DEFAULT 5, PRIMARY KEY (id),"
         " CONSTRAINT uk_customer_code UNIQUE (code), KEY ix_customer (name, note(10) DESC),"
         " FULLTEXT KEY ft_note (note))\n;\n"
         "CREATE TABLE dalvo_rev.orders (region CHAR(2) NOT NULL, number INT NOT NULL, customer_id INT,"
         " total DECIMAL(10,2), PRIMARY KEY (region, number), CONSTRAINT ck_total CHECK (total >= 0),"
         " CONSTRAINT fk_order_customer FOREIGN KEY (customer_id) REFERENCES dalvo_rev.customer (id)"
         " ON DELETE SET NULL ON UPDATE CASCADE) ROW_FORMAT=DYNAMIC COMMENT='Orders of customers'\n;\n"
         "CREATE TABLE dalvo_rev.line (region CHAR(2) NOT NULL, number INT NOT NULL, position INT NOT NULL,"
         " product VARCHAR(30), PRIMARY KEY (region, number, position),"
         " CONSTRAINT fk_line_order FOREIGN KEY (region, number) REFERENCES dalvo_rev.orders (region, number)"
         " ON DELETE CASCADE,"
         " CONSTRAINT fk_line_again FOREIGN KEY (region, number) REFERENCES dalvo_rev.orders (region, "
         "number),"
         " CONSTRAINT fk_line_product FOREIGN KEY (product) REFERENCES dalvo_other.product (code)"
         " ON DELETE NO ACTION)\n;\n"
         "CREATE TRIGGER dalvo_rev.trg_line BEFORE INSERT ON dalvo_rev.line FOR EACH ROW"
         " SET NEW.position = NEW.position + 1\n;\n"
         "CREATE VIEW dalvo_rev.big_orders AS SELECT region, number, '" +
         kLongText +
         "' AS filler FROM dalvo_rev.orders WHERE total > 100\n;\n"
         "CREATE PROCEDURE dalvo_rev.Touch_Customer() SELECT '" +
         kLongText +
         "' INTO @x\n;\n"
         "CREATE FUNCTION dalvo_rev.line_count() RETURNS INT DETERMINISTIC RETURN 1";
}

class OdbcShowReaderTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override {}
  // A model of MYSQL 5 whose TABLE options name one create option, connected to the schema.
  bool OpenSchema() {
    SetUpModel("MYSQL 5", {{"MYSQL 5", "TABLE", "OPTION", "row_format;E_ROWFMT;"}});
    const odbc_servers::tServer& maria = Servers().Maria();
    if (!maria.Ready()) return false;
    EXPECT_TRUE(ConnectTo(maria, "setup")) << odbc->LastError.Str();
    Exec("setup", maria_schema());
    odbc->Disconnect("setup", "");
    const bool connected = ConnectTo(maria, "maria", "MYSQL 5", "dalvo_rev");
    EXPECT_TRUE(connected) << odbc->LastError.Str();
    return connected;
  }
};

TEST_F(OdbcShowReaderTest, TablesColumnsAndKeysOfTheSchema) {
  if (!OpenSchema()) ODBC_REQUIRE_SERVER(Servers().Maria());
  // The generic readers hand a MYSQL server to the SHOW readers; the owner is not used.
  tRef<tOdbcTableList> tables(odbc->GetTables("maria", "MYSQL 5", "", "anyone"));
  EXPECT_EQ(catalog_text::tables(tables.Get()),
            (Lines{"customer owner= remarks= E_ROWFMT||TABLE_TYPE|InnoDB|COLLATION|latin1_swedish_ci|",
                   "line owner= remarks= E_ROWFMT||TABLE_TYPE|InnoDB|COLLATION|latin1_swedish_ci|",
                   "orders owner= remarks= "
                   "E_ROWFMT|DYNAMIC|TABLE_TYPE|InnoDB|COLLATION|latin1_swedish_ci|COMMENT|Orders of "
                   "customers|"}));
  // The engine and the default collation are the table's storage text.
  EXPECT_EQ(std::string(static_cast<tOdbcTable*>(tables->Item(1))->Storage.Str()),
            "ENGINE=InnoDB COLLATE=latin1_swedish_ci");

  tRef<tOdbcColList> columns(odbc->GetColumns("customer", "maria", "MYSQL 5", ""));
  // A declared size is the precision too; a character column names its character set and
  // collation.
  const std::string plain = "ENUMTYPE||BIN|0|UNS|0|ZEROF|0|";
  const std::string latin = plain + "CHARSET|latin1|COLLATION|latin1_swedish_ci|";
  EXPECT_EQ(catalog_text::columns(columns.Get()),
            (Lines{"id INT 11/11/0 key counter " + plain, "code VARCHAR 20/20/0 default='abc' " + latin,
                   "name VARCHAR 60/60/0 null " + latin, "note TEXT 0/0/0 null " + latin,
                   "flags INT 11/11/0 null ENUMTYPE||BIN|0|UNS|1|ZEROF|1|",
                   "kind ENUM 0/0/0 null default='a' "
                   "ENUMTYPE|a,b,|BIN|0|UNS|0|ZEROF|0|CHARSET|latin1|COLLATION|latin1_"
                   "swedish_ci|",
                   "amount DECIMAL 10/10/2 null default=0.00 " + plain,
                   "qty INT 11/11/0 null default=5 " + plain}));

  // Any case of the system's name.
  tRef<tOdbcIndexList> indexes(odbc->GetIndexes("customer", "maria", "mysql 5", true, ""));
  EXPECT_EQ(catalog_text::indexes(indexes.Get()),
            (Lines{"PRIMARY unique flags=2: id", "uk_customer_code unique flags=0: code",
                   "ix_customer flags=0: name , note(10) [DESC]", "ft_note flags=0: note FULL_TEXT|1|"}));
  tRef<tOdbcPK> key(odbc->GetPrimaryKey("line", "maria", "MYSQL 5", ""));
  ASSERT_TRUE(key);
  EXPECT_EQ(catalog_text::joined(key->Columns), "REGION,NUMBER,POSITION");
  tRef<tOdbcPK> none(odbc->GetPrimaryKey("no_such_table", "maria", "MYSQL 5", ""));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Columns.Count(), 0);

  // Two keys over the same columns to the same table give one relation (the first the server
  // writes); a table of another database is named without its database.
  tRef<tOdbcRelList> keys(odbc->GetForeignKeys("line", "maria", "MYSQL 5", false, ""));
  EXPECT_EQ(catalog_text::relations(keys.Get()),
            (Lines{"fk_line_again: orders(region,number) <- line(region,number) delete=R update=R",
                   "fk_line_product: product(code) <- line(product) delete=I update=R"}));
  tRef<tOdbcRelList> orderKeys(odbc->GetForeignKeys("orders", "maria", "MYSQL 5", false, ""));
  EXPECT_EQ(catalog_text::relations(orderKeys.Get()),
            (Lines{"fk_order_customer: customer(id) <- orders(customer_id) delete=N update=C"}));
  EXPECT_EQ(odbc->GetForeignKeys("orders", "maria", "MYSQL 5", true, ""), nullptr);  // outgoing: none
}

TEST_F(OdbcShowReaderTest, CodeObjectsTriggersViewsAndChecksOfTheSchema) {
  if (!OpenSchema()) ODBC_REQUIRE_SERVER(Servers().Maria());
  // Only the connection's database; the text asked by the name as the server writes it, whole.
  tRef<tOdbcCodeObjectList> routines(odbc->GetProcedures("maria", "MYSQL 5", "", "", ""));
  ASSERT_TRUE(routines) << odbc->LastError.Str();
  ASSERT_EQ(routines->Count(), 2);
  auto* procedure = static_cast<tOdbcCodeObject*>(routines->Item(1));
  EXPECT_STREQ(procedure->Name.Str(), "TOUCH_CUSTOMER");
  EXPECT_NE(std::string(procedure->Text.Str()).find(kLongText + "' INTO @x"), std::string::npos)
      << procedure->Text.Length();
  EXPECT_EQ(catalog_text::options(procedure->Options), "TYPE|Procedure|");
  auto* function = static_cast<tOdbcCodeObject*>(routines->Item(2));
  EXPECT_STREQ(function->Name.Str(), "LINE_COUNT");
  EXPECT_NE(std::string(function->Text.Str()).find("RETURN 1"), std::string::npos);
  EXPECT_EQ(catalog_text::options(function->Options), "TYPE|Function|");

  tRef<tOdbcTriggerList> triggers(odbc->GetTriggers("line", "maria", "MYSQL 5", ""));
  EXPECT_EQ(catalog_text::code_objects(triggers.Get()),
            (Lines{".trg_line: SET NEW.position = NEW.position + 1"}));
  ASSERT_TRUE(triggers);
  EXPECT_STREQ(static_cast<tOdbcTrigger*>(triggers->Item(1))->Event.Str(), "BEFORE INSERT");

  tRef<tOdbcCodeObjectList> views(odbc->GetViews("maria", "MYSQL 5", "", "", ""));
  ASSERT_TRUE(views) << odbc->LastError.Str();
  ASSERT_EQ(views->Count(), 1);
  auto* view = static_cast<tOdbcCodeObject*>(views->Item(1));
  EXPECT_STREQ(view->Owner.Str(), "dalvo_rev");
  EXPECT_STREQ(view->Name.Str(), "big_orders");
  EXPECT_NE(std::string(view->Text.Str()).find(kLongText), std::string::npos) << view->Text.Length();

  tRef<tOdbcConstraintList> checks(odbc->GetConstraints("orders", "maria", "MYSQL 5", ""));
  ASSERT_TRUE(checks) << odbc->LastError.Str();
  ASSERT_EQ(checks->Count(), 1);
  auto* check = static_cast<tOdbcConstraint*>(checks->Item(1));
  EXPECT_STREQ(check->Name.Str(), "ck_total");
  EXPECT_STREQ(check->Column.Str(), "");
  EXPECT_STREQ(check->Text.Str(), "`total` >= 0");
}

TEST_F(OdbcShowReaderTest, ReadersLeaveAnOpenTransactionOpenAndAnswerNullWhenNotConnected) {
  if (!OpenSchema()) ODBC_REQUIRE_SERVER(Servers().Maria());
  SQLHDBC connection = odbc->GetConnection("maria");
  ASSERT_EQ(
      SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
      SQL_SUCCESS);
  Exec("maria", "INSERT INTO customer (code) VALUES ('open')");
  tRef<tOdbcTableList> tables(odbc->GetTables("maria", "MYSQL 5", "", ""));
  tRef<tOdbcIndexList> indexes(odbc->GetIndexes("customer", "maria", "MYSQL 5", false, ""));
  EXPECT_TRUE(tables && indexes);
  ASSERT_EQ(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK), SQL_SUCCESS);
  EXPECT_EQ(Query("maria", "SELECT COUNT(*) FROM customer"), "0");  // the readers committed nothing
  SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);

  // A failing SHOW statement leaves the server's diagnostics.
  EXPECT_EQ(odbc->GetColumns("no_such_table", "maria", "MYSQL 5", ""), nullptr);
  EXPECT_NE(std::string(odbc->LastError.Str()).find("no_such_table"), std::string::npos)
      << odbc->LastError.Str();
  // A name with a back-quote is one name.
  EXPECT_EQ(odbc->GetColumns("x` FROM customer; --", "maria", "MYSQL 5", ""), nullptr);
  for (auto* list : std::vector<tCollect*>{odbc->GetTables("nowhere", "MYSQL 5", "", ""),
                                           odbc->GetColumns("customer", "nowhere", "MYSQL 5", ""),
                                           odbc->GetIndexes("customer", "nowhere", "MYSQL 5", false, ""),
                                           odbc->GetForeignKeys("customer", "nowhere", "MYSQL 5", false, ""),
                                           odbc->GetProcedures("nowhere", "MYSQL 5", "", "", "")}) {
    EXPECT_EQ(list, nullptr);
    EXPECT_STREQ(odbc->LastError.Str(), "");
  }
  tRef<tOdbcPK> key(odbc->GetPrimaryKey("customer", "nowhere", "MYSQL 5", ""));
  ASSERT_TRUE(key);
  EXPECT_EQ(key->Columns.Count(), 0);
}

}  // namespace

}  // namespace show_reader_test
