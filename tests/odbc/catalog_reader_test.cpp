// The generic catalog readers on real drivers: PostgreSQL and SQLite through their drivers'
// catalog functions (a system without GET templates), PostgreSQL through fixture GET and OPTION
// templates on information_schema and pg_catalog, and the Jet primary-key rule on SQLite.

#include <algorithm>
#include <string>
#include <vector>

#include "odbc/odbc_items.h"
#include "tests/odbc/catalog_items_text.h"
#include "tests/odbc/odbc_test_support.h"

namespace catalog_reader_test {

namespace {

using Lines = std::vector<std::string>;

const char* kPlainSystem = "DB2";  // no GET templates: the catalog functions answer
// The systems the tests stand in for readers of their own rows (or of none): only those rows.
const std::vector<std::string> kOwnSets = {kPlainSystem, "ORACLE", "MAXDB", "JET"};
const std::string kLongText(20000, 'y');

std::string pg_schema() {
  return "DROP SCHEMA IF EXISTS rev CASCADE; DROP SCHEMA IF EXISTS \"Rev\" CASCADE;"
         " DROP SCHEMA IF EXISTS rev2 CASCADE; DROP SCHEMA IF EXISTS \"Early\" CASCADE;"
         " DROP SCHEMA IF EXISTS \"Late\" CASCADE;"
         "CREATE SCHEMA rev; CREATE SCHEMA \"Rev\"; CREATE SCHEMA rev2;"
         "CREATE TABLE \"Rev\".other (id INT);"
         "CREATE SCHEMA \"Early\"; CREATE TABLE \"Early\".twin (id INT);"
         "CREATE SCHEMA \"Late\"; CREATE TABLE \"Late\".twin (id INT);"
         "CREATE TABLE rev.customer (id SERIAL PRIMARY KEY, code VARCHAR(20) NOT NULL CONSTRAINT "
         "uk_customer_code"
         " UNIQUE, name VARCHAR(60), amount NUMERIC(10,2) DEFAULT 0);"
         "CREATE INDEX ix_customer ON rev.customer (name, code DESC);"
         "CREATE TABLE rev.orders (region CHAR(2) NOT NULL, number INT NOT NULL, customer_id INT,"
         " total NUMERIC(10,2), PRIMARY KEY (region, number),"
         " CONSTRAINT fk_order_customer FOREIGN KEY (customer_id) REFERENCES rev.customer (id)"
         " ON DELETE SET NULL ON UPDATE CASCADE, CONSTRAINT ck_total CHECK (total >= 0));"
         "CREATE TABLE rev.line (region CHAR(2), number INT, position INT, product VARCHAR(30),"
         " PRIMARY KEY (position, region, number),"
         " CONSTRAINT fk_line_order FOREIGN KEY (region, number) REFERENCES rev.orders ON DELETE CASCADE,"
         " CONSTRAINT fk_line_again FOREIGN KEY (region, number) REFERENCES rev.orders ON DELETE RESTRICT"
         " ON UPDATE SET DEFAULT);"
         "CREATE TABLE rev.rules (id INT PRIMARY KEY,"
         " a INT CONSTRAINT fk_rules_a REFERENCES rev.customer ON DELETE NO ACTION ON UPDATE SET NULL);"
         "CREATE TABLE rev.no_key (a INT);"
         "CREATE TABLE rev.a_b (x INT); CREATE TABLE rev.axb (y INT);"
         "CREATE TYPE rev.address AS (street VARCHAR(40), zip NUMERIC(5), city TEXT);"
         "CREATE TABLE rev.person (id INT PRIMARY KEY, home rev.address);"
         "CREATE FUNCTION rev.touch() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$;"
         "CREATE TRIGGER trg_line BEFORE INSERT OR UPDATE OR DELETE ON rev.line FOR EACH ROW"
         " EXECUTE FUNCTION rev.touch();"
         "CREATE FUNCTION rev.calc() RETURNS INT LANGUAGE SQL AS 'SELECT 1';"
         "CREATE FUNCTION rev2.calc() RETURNS INT LANGUAGE SQL AS 'SELECT 2';"
         "CREATE FUNCTION rev.long_one() RETURNS TEXT LANGUAGE SQL AS $$SELECT 'first'\nUNION SELECT '" +
         kLongText +
         "'$$;"
         "CREATE VIEW rev.big_orders AS SELECT region, number, '" +
         kLongText +
         "' AS filler FROM rev.orders;"
         "CREATE SEQUENCE rev.seq_orders START 100 INCREMENT 5;"
         "CREATE DOMAIN rev.money AS NUMERIC(10,2) DEFAULT 0 NOT NULL; CREATE DOMAIN rev.label AS "
         "VARCHAR(30);"
         "CREATE FUNCTION rev.noisy() RETURNS BOOLEAN LANGUAGE plpgsql AS"
         " $$BEGIN RAISE NOTICE 'read with a notice'; RETURN TRUE; END$$;";
}

class OdbcCatalogReaderTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override {}
  bool OpenPostgres(const std::string& dbms, const std::vector<odbc_test::tDdlRow>& rows) {
    SetUpModel(dbms, rows, kOwnSets);
    const odbc_servers::tServer& pg = Servers().Postgres();
    if (!pg.Ready()) return false;
    const bool connected = ConnectTo(pg, "pg");
    EXPECT_TRUE(connected) << odbc->LastError.Str();
    if (connected) Exec("pg", pg_schema(), "");
    return connected;
  }
};

TEST_F(OdbcCatalogReaderTest, TablesColumnsAndKeysThroughTheCatalogFunctions) {
  if (!OpenPostgres(kPlainSystem, {})) ODBC_REQUIRE_SERVER(Servers().Postgres());
  tRef<tOdbcTableList> tables(odbc->GetTables("pg", kPlainSystem, "", "rev"));
  EXPECT_EQ(
      catalog_text::tables(tables.Get()),
      (Lines{"rev.a_b owner=rev remarks=", "rev.axb owner=rev remarks=", "rev.customer owner=rev remarks=",
             "rev.line owner=rev remarks=", "rev.no_key owner=rev remarks=", "rev.orders owner=rev remarks=",
             "rev.person owner=rev remarks=", "rev.rules owner=rev remarks="}));

  tRef<tOdbcColList> columns(odbc->GetColumns("rev.customer", "pg", kPlainSystem, ""));
  EXPECT_EQ(
      catalog_text::columns(columns.Get()),
      (Lines{"id INT4 10/10/0 key default=nextval('rev.customer_id_seq'::regclass)", "code VARCHAR 20/20/0",
             "name VARCHAR 60/60/0 null", "amount NUMERIC 10/10/2 null default=0"}));
  // "_" is no pattern: the columns of rev.axb stay out.
  tRef<tOdbcColList> underscored(odbc->GetColumns("rev.a_b", "pg", kPlainSystem, ""));
  EXPECT_EQ(catalog_text::columns(underscored.Get()), (Lines{"x INT4 10/10/0 null"}));

  struct tKeyCase {
    const char* table;
    const char* columns;
    const char* name;
  };
  const tKeyCase keys[] = {{"rev.line", "position,region,number", "line_pkey"},
                           {"rev.orders", "region,number", "orders_pkey"},
                           {"rev.no_key", "", ""}};
  for (const tKeyCase& one : keys) {
    tRef<tOdbcPK> key(odbc->GetPrimaryKey(one.table, "pg", kPlainSystem, ""));
    ASSERT_TRUE(key) << one.table << odbc->LastError.Str();
    EXPECT_EQ(catalog_text::joined(key->Columns), one.columns) << one.table;
    EXPECT_STREQ(key->Name.Str(), one.name) << one.table;
  }

  tRef<tOdbcIndexList> indexes(odbc->GetIndexes("rev.customer", "pg", kPlainSystem, true, ""));
  EXPECT_EQ(catalog_text::indexes(indexes.Get()),
            (Lines{"customer_pkey unique flags=0: id", "ix_customer flags=0: name , code [DESC]",
                   "uk_customer_code unique flags=0: code"}));
  tRef<tOdbcIndexList> unmarked(odbc->GetIndexes("rev.customer", "pg", kPlainSystem, false, ""));
  ASSERT_TRUE(unmarked);
  EXPECT_EQ(catalog_text::indexes(unmarked.Get())[1], "ix_customer flags=0: name , code");

  // Two keys between the same tables, each over positions 1 and 2, are two relations.
  tRef<tOdbcRelList> held(odbc->GetForeignKeys("rev.line", "pg", kPlainSystem, false, ""));
  EXPECT_EQ(catalog_text::relations(held.Get()),
            (Lines{"fk_line_order: rev.orders(region,number) <- rev.line(region,number) delete=C update=I",
                   "fk_line_again: rev.orders(region,number) <- rev.line(region,number) delete=R update=D"}));
  tRef<tOdbcRelList> referring(odbc->GetForeignKeys("rev.customer", "pg", kPlainSystem, true, ""));
  EXPECT_EQ(catalog_text::relations(referring.Get()),
            (Lines{"fk_order_customer: rev.customer(id) <- rev.orders(customer_id) delete=N update=C",
                   "fk_rules_a: rev.customer(id) <- rev.rules(a) delete=I update=N"}));
}

TEST_F(OdbcCatalogReaderTest, OwnersAndTheTableNameFinders) {
  if (!OpenPostgres(kPlainSystem, {})) ODBC_REQUIRE_SERVER(Servers().Postgres());
  tRef<tStringList> owners(odbc->GetOwners("pg", kPlainSystem));
  ASSERT_TRUE(owners);
  // "Rev" and "rev" are one owner, written as the catalog gives it first.
  int sameOwner = 0;
  for (int32_t n = 1; n <= owners->Count(); ++n) sameOwner += tString(*owners->At(n)).Upper() == tStr("REV");
  EXPECT_EQ(sameOwner, 1);
  EXPECT_GT(owners->Find("Rev"), 0);
  EXPECT_EQ(owners->Find("rev2"), 0);  // owners of tables only
  struct tCase {
    const char* table;
    const char* owner;
    const char* found;  // the full name; its owner part is the owner found
  };
  const tCase cases[] = {
      {"customer", "rev", "rev.customer"},  // "REV" has no tables: all owners are searched
      {"CUSTOMER", "%", "rev.customer"},
      {"other", "nobody", "Rev.other"},
      {"nothing", "rev", ""},
      // The owner asked wins over an owner listed before it: "LATE" has no tables, and "Rev"
      // ("REV" reads the tables of rev) is found among all owners.
      {"twin", "Late", "Late.twin"},
      {"TWIN", "%", "Early.twin"},
      {"other", "Rev", "Rev.other"},
  };
  for (const tCase& one : cases) {
    const std::string full =
        tString(odbc->FindCatalogTableName("pg", kPlainSystem, one.table, one.owner)).Str();
    EXPECT_EQ(full, one.found) << one.table;
    const std::string owner = tString(odbc->FindTableOwner("pg", kPlainSystem, one.table, one.owner)).Str();
    EXPECT_EQ(owner, full.substr(0, full.find('.') == std::string::npos ? 0 : full.find('.'))) << one.table;
  }
}

// GET and OPTION templates of a system with object types, on PostgreSQL's catalogs.
std::vector<odbc_test::tDdlRow> oracle_rows() {
  const char* o = "ORACLE";
  return {
      // Key columns from the catalog, in name order (not key order), and an object-typed key.
      {o, "PK", "GET",
       "SELECT NULL, s, t, c, p, n FROM (SELECT k.table_schema, k.table_name, k.column_name,"
       " k.ordinal_position, k.constraint_name FROM information_schema.key_column_usage k"
       " JOIN information_schema.table_constraints c ON c.constraint_schema = k.constraint_schema"
       " AND c.constraint_name = k.constraint_name WHERE c.constraint_type = 'PRIMARY KEY'"
       " UNION ALL SELECT 'rev', 'person', '\"home\".\"zip\"', 2, 'person_pkey'"
       " UNION ALL SELECT 'rev', 'person', '\"home\".\"street\"', 3, 'person_pkey') x(s, t, c, p, n)"
       " WHERE s LIKE '%s' AND t = '%s' AND '%s' = '%' ORDER BY c"},
      // Foreign keys without parent column names and with NULL rules.
      {o, "FK", "GET",
       "SELECT NULL, 'rev', 'orders', NULL, NULL, '%s', '%s', v.c, v.p, NULL, v.d, 'fk_by_key'"
       " FROM (VALUES ('region', 1, 3), ('number', 2, 3), ('extra', 3, 3)) v(c, p, d)"},
      // A statistics row, an index over two rows out of order, another, and the first one again.
      {o, "INDEX", "GET",
       "SELECT NULL, '%s', '%s', nu, NULL, n, t, p, c, d, NULL, NULL, cond, ts, NULL, m16, m17, m18, opt"
       " FROM (VALUES (1, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 1),"
       " (0, 'ix_a', 3, 2, 'b', 'D', 'a > 0', 'fast', 1, 0, 0, 'first', 2),"
       " (0, 'ix_a', 3, 1, 'a', 'A', NULL, NULL, 0, 1, 0, 'second', 3),"
       " (1, 'ix_b', 1, 1, 'c', NULL, NULL, NULL, 0, 0, 1, NULL, 4),"
       " (0, 'ix_a', 3, 1, 'd', NULL, NULL, NULL, 0, 0, 0, NULL, 5))"
       " v(nu, n, t, p, c, d, cond, ts, m16, m17, m18, opt, r) WHERE '%s' = '%' ORDER BY r"},
      {o, "INDEX", "OPTION", "LABEL;"},
      {o, "TRIGGER", "GET",
       "SELECT event_object_schema, event_object_table, trigger_name, event_manipulation, NULL, NULL,"
       " action_statement || chr(10), event_manipulation"
       " FROM information_schema.triggers WHERE event_object_schema LIKE '%s' AND event_object_table = '%s'"
       " AND trigger_name LIKE '%s' ORDER BY trigger_name, event_manipulation"},
      {o, "TRIGGER", "OPTION", "FIRST_EVENT;"},
      {o, "CONSTRAINT", "GET",
       "SELECT c.constraint_schema, t.table_name, CASE WHEN c.check_clause LIKE '% IS NOT NULL'"
       " THEN split_part(c.check_clause, ' ', 1) END, c.constraint_name, NULL, NULL, c.check_clause"
       " FROM information_schema.check_constraints c JOIN information_schema.table_constraints t"
       " ON t.constraint_schema = c.constraint_schema AND t.constraint_name = c.constraint_name"
       " WHERE t.table_schema LIKE '%s' AND t.table_name = '%s' AND c.constraint_name LIKE '%s' AND '%s' = "
       "'%'"
       " ORDER BY c.constraint_name"},
      {o, "FUNCTION", "GET",
       "SELECT routine_schema, routine_name, NULL, NULL, routine_definition, data_type"
       " FROM information_schema.routines WHERE routine_schema LIKE '%s' AND routine_name LIKE '%s'"
       " AND routine_schema LIKE 'rev%%' AND data_type NOT IN ('trigger', 'boolean')"
       " ORDER BY routine_name, routine_schema"},
      {o, "FUNCTION", "OPTION", "RETURNS;"},
      {o, "VIEW", "GET",
       "SELECT table_schema, table_name, NULL, NULL, view_definition FROM information_schema.views"
       " WHERE table_schema LIKE '%s' AND table_name LIKE '%s' AND table_schema = 'rev'"},
      {o, "SEQUENCE", "GET",
       "SELECT sequence_schema, sequence_name, start_value, increment FROM information_schema.sequences"
       " WHERE sequence_schema LIKE '%s' AND sequence_name LIKE '%s'"},
      {o, "SEQUENCE", "OPTION", "START;INCREMENT;"},
      {o, "OWNER", "GET",
       "SELECT nspname FROM pg_namespace WHERE nspname LIKE 'rev%%' AND '%s' = '%s' ORDER BY 1"},
      {o, "DOMAIN", "GET",
       "SELECT domain_schema, domain_name, data_type, numeric_precision, character_maximum_length,"
       " numeric_scale, CASE WHEN domain_name = 'money' THEN 0 ELSE 1 END, 0, NULL, 'bound', domain_default"
       " FROM information_schema.domains WHERE domain_schema LIKE '%s' AND domain_name LIKE '%s' ORDER BY 2"},
      // This system writes nullability as a text.
      {"MAXDB", "DOMAIN", "GET",
       "SELECT '%s', n, 'INT', NULL, 4, NULL, t FROM (VALUES ('d1', 'NOT NULL'), ('d2', ''), ('d3', NULL),"
       " ('d4', 'NULL')) v(n, t) WHERE '%s' = '%' ORDER BY 2"},
      {o, "TABLE SPACE", "GET",
       "SELECT spcname, CASE WHEN spcname = 'pg_global' THEN '@#^dalvo^#@' ELSE 'local' END FROM "
       "pg_tablespace"
       " WHERE '%s' <> '' ORDER BY spcname"},
      {o, "TABLE SPACE", "OPTION", "SCOPE;"},
      {o, "STORAGE", "GET", "SELECT 'st' || n, n FROM generate_series(1, 5) n WHERE '%s' <> ''"},
      {o, "STORAGE", "OPTION", "NUMBER;"},
      {o, "DataType", "GET",
       "SELECT n.nspname, t.typname, 'Object', NULL, NULL, NULL, NULL, NULL, NULL, NULL, t.typname"
       " FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace JOIN pg_class c ON c.oid = t.typrelid"
       " WHERE c.relkind = 'c' AND n.nspname LIKE '%s' AND t.typname LIKE '%s'"},
      {o, "DataType", "OPTION", "TYPE_NAME;"},
      {o, "DataType_Body", "GET",
       "SELECT udt_schema, udt_name, ordinal_position, attribute_name || ' ' || data_type || chr(10)"
       " FROM information_schema.attributes WHERE udt_schema LIKE '%s' AND udt_name = '%s'"
       " ORDER BY ordinal_position"},
      {o, "DataType_Attr", "GET",
       "SELECT udt_schema, udt_name, attribute_name, data_type, numeric_precision, character_maximum_length,"
       " numeric_scale, NULL FROM information_schema.attributes WHERE udt_schema LIKE '%s' AND udt_name = "
       "'%s'"
       " ORDER BY ordinal_position"},
  };
}

TEST_F(OdbcCatalogReaderTest, TemplateReadersOnPostgreSql) {
  if (!OpenPostgres("ORACLE", oracle_rows())) ODBC_REQUIRE_SERVER(Servers().Postgres());
  // Key order whatever the arrival order; an object-typed column is in the key by its attributes.
  tRef<tOdbcPK> key(odbc->GetPrimaryKey("rev.line", "pg", "ORACLE", ""));
  ASSERT_TRUE(key) << odbc->LastError.Str();
  EXPECT_EQ(catalog_text::joined(key->Columns), "position,region,number");
  tRef<tOdbcColList> person(odbc->GetColumns("rev.person", "pg", "ORACLE", ""));
  EXPECT_EQ(catalog_text::columns(person.Get()),
            (Lines{"id INT4 10/10/0 key", "home ADDRESS 255/255/0 key"}));
  ASSERT_TRUE(person && person->Count() == 2);
  EXPECT_STREQ(static_cast<tOdbcColumn*>(person->Item(2))->KeyAttributes.Str(), "zip|street|");

  tRef<tOdbcIndexList> indexes(odbc->GetIndexes("rev.line", "pg", "ORACLE", true, ""));
  EXPECT_EQ(catalog_text::indexes(indexes.Get()),
            (Lines{"ix_a unique flags=4: a , b [DESC] LABEL|first|", "ix_b clustered flags=8: c LABEL||",
                   "ix_a unique flags=0: d LABEL||"}));
  ASSERT_TRUE(indexes && indexes->Count() == 3);
  auto* first = static_cast<tOdbcIndex*>(indexes->Item(1));
  EXPECT_EQ(std::string(first->Condition.Str()) + "|" + first->TableSpace.Str(), "a > 0|fast");

  // Parent columns from the parent's key by position, a blank past its end; NULL rules are blank.
  tRef<tOdbcRelList> keys(odbc->GetForeignKeys("rev.line", "pg", "ORACLE", false, ""));
  EXPECT_EQ(
      catalog_text::relations(keys.Get()),
      (Lines{"fk_by_key: rev.orders(region,number, ) <- rev.line(region,number,extra) delete=I update= "}));

  // One trigger of three rows (one per event), its lines ended by CR LF, its options of the first row.
  tRef<tOdbcTriggerList> triggers(odbc->GetTriggers("rev.line", "pg", "ORACLE", ""));
  ASSERT_TRUE(triggers) << odbc->LastError.Str();
  ASSERT_EQ(triggers->Count(), 1);
  auto* trigger = static_cast<tOdbcTrigger*>(triggers->Item(1));
  EXPECT_STREQ(trigger->Name.Str(), "trg_line");
  EXPECT_STREQ(trigger->Event.Str(), "UPDATE");
  const std::string statement = "EXECUTE FUNCTION rev.touch()\r\n";
  EXPECT_EQ(std::string(trigger->Text.Str()), statement + statement + statement);
  EXPECT_EQ(catalog_text::options(trigger->Options), "FIRST_EVENT|DELETE|");

  // The model's system lists NOT NULL columns as checks of their own: they are left out.
  tRef<tOdbcConstraintList> checks(odbc->GetConstraints("rev.orders", "pg", "ORACLE", ""));
  EXPECT_EQ(catalog_text::code_objects(checks.Get()), (Lines{".ck_total: ((total >= (0)::numeric))"}));

  // Same-named functions of two owners are two objects; a long text arrives whole.
  tRef<tOdbcCodeObjectList> functions(odbc->GetProcedures("pg", "ORACLE", "", "", ""));
  ASSERT_TRUE(functions) << odbc->LastError.Str();
  EXPECT_EQ(catalog_text::code_objects(functions.Get()).size(), 3u);
  ASSERT_EQ(functions->Count(), 3);
  EXPECT_EQ(catalog_text::code_objects(functions.Get())[0], "rev.calc: SELECT 1 RETURNS|integer|");
  EXPECT_EQ(catalog_text::code_objects(functions.Get())[1], "rev2.calc: SELECT 2 RETURNS|integer|");
  EXPECT_EQ(std::string(functions->Item(3)->Name.Str()), "long_one");
  EXPECT_EQ(std::string(static_cast<tOdbcCodeObject*>(functions->Item(3))->Text.Str()),
            "SELECT 'first'\r\nUNION SELECT '" + kLongText + "'");
  tRef<tOdbcCodeObjectList> views(odbc->GetViews("pg", "ORACLE", "rev", "", "big%"));
  ASSERT_TRUE(views && views->Count() == 1) << odbc->LastError.Str();
  EXPECT_NE(std::string(static_cast<tOdbcCodeObject*>(views->Item(1))->Text.Str()).find(kLongText),
            std::string::npos);

  tRef<tOdbcItemList> sequences(odbc->GetSequences("pg", "ORACLE", "rev", ""));
  EXPECT_EQ(catalog_text::names(sequences.Get()),
            (Lines{"rev.customer_id_seq START|1|INCREMENT|1|", "rev.seq_orders START|100|INCREMENT|5|"}));
  tRef<tOdbcItemList> spaces(odbc->GetTableSpaces("pg", "ORACLE", "", ""));
  EXPECT_EQ(catalog_text::names(spaces.Get()), (Lines{".pg_default SCOPE|local|", ".pg_global"}));
  tRef<tOdbcItemList> storages(odbc->GetStorages("pg", "ORACLE", "", ""));
  EXPECT_EQ(catalog_text::names(storages.Get()), (Lines{".st1 NUMBER|1|", ".st2 NUMBER|2|", ".st3 NUMBER|3|",
                                                        ".st4 NUMBER|4|", ".st5 NUMBER|5|"}));

  // Object types: NULL precision, length and array size count as 0; the body of several rows.
  tRef<tOdbcObjectTypeList> types(odbc->GetObjectTypes("pg", "ORACLE", "rev", ""));
  ASSERT_TRUE(types && types->Count() == 1) << odbc->LastError.Str();
  auto* type = static_cast<tOdbcObjectType*>(types->Item(1));
  EXPECT_EQ(std::string(type->Owner.Str()) + "." + type->Name.Str() + " " + type->Kind, "rev.address O");
  EXPECT_EQ(type->Length + type->Precision + type->Decimals + type->ArraySize, 0);
  EXPECT_EQ(std::string(type->Body.Str()), "street character varying\nzip numeric\ncity text\n");
  EXPECT_EQ(catalog_text::options(type->Options), "TYPE_NAME|address|");
  tRef<tOdbcObjectTypeElementList> attributes(
      odbc->GetObjectTypeAttributes("pg", "ORACLE", "rev", "address"));
  std::vector<std::string> shown;
  for (int32_t n = 1; n <= attributes->Count(); ++n) {
    auto* attribute = static_cast<tOdbcObjectTypeElement*>(attributes->Item(n));
    shown.push_back(std::string(attribute->Name.Str()) + " " + attribute->Kind + " " +
                    attribute->TypeName.Str() + " " + std::to_string(attribute->Length) + "/" +
                    std::to_string(attribute->Precision) + (attribute->IsRef ? " ref" : ""));
  }
  EXPECT_EQ(shown, (Lines{"street A character varying 40/0", "zip A numeric 5/5", "city A text 0/0"}));
  // No method template, no connection: empty lists, never null.
  tRef<tOdbcObjectTypeElementList> methods(odbc->GetObjectTypeMethods("pg", "ORACLE", "rev", "address"));
  ASSERT_TRUE(methods);
  EXPECT_EQ(methods->Count(), 0);
  tRef<tOdbcObjectTypeElementList> away(odbc->GetObjectTypeAttributes("nowhere", "ORACLE", "rev", "address"));
  ASSERT_TRUE(away);
  EXPECT_EQ(away->Count(), 0);
  EXPECT_EQ(odbc->GetSequences("nowhere", "ORACLE", "rev", ""), nullptr);
  tRef<tStringList> owners(odbc->GetOwners("pg", "ORACLE"));
  EXPECT_EQ(catalog_text::joined(*owners), "rev,rev2");
  // A default expression wins over a bound default object.
  tRef<tOdbcColList> domains(odbc->GetDomains("pg", "ORACLE", "rev", ""));
  EXPECT_EQ(catalog_text::columns(domains.Get()),
            (Lines{"label CHARACTER VARYING 30/0/0 null default=^bound", "money NUMERIC 10/10/2 default=0"}));
  tRef<tOdbcColList> textual(odbc->GetDomains("pg", "MAXDB", "", ""));
  EXPECT_EQ(catalog_text::columns(textual.Get()),
            (Lines{"d1 INT 4/0/0", "d2 INT 4/0/0", "d3 INT 4/0/0", "d4 INT 4/0/0 null"}));
  // A system without templates has no triggers or domains to read.
  EXPECT_EQ(odbc->GetTriggers("rev.line", "pg", kPlainSystem, ""), nullptr);
  EXPECT_EQ(odbc->GetDomains("pg", kPlainSystem, "", ""), nullptr);
}

TEST_F(OdbcCatalogReaderTest, OtherSystemsKeepNotNullChecksNoticesGeneratedTemplatesAndFailures) {
  std::vector<odbc_test::tDdlRow> rows;
  for (odbc_test::tDdlRow row : oracle_rows()) {
    if (row.dbms != "ORACLE" || row.object == "DOMAIN") continue;
    row.dbms = kPlainSystem;
    rows.push_back(row);
  }
  rows.push_back({kPlainSystem, "DOMAIN", "GET", "SELECT no_such_column FROM pg_type WHERE '%s' = '%s'"});
  // A statement with a notice; one the template engine writes from the select parameters.
  rows.push_back({kPlainSystem, "RULE", "GET",
                  "SELECT 'rev', 'r1', NULL, NULL, 'text' WHERE rev.noisy() AND '%s' <> '%s'"});
  rows.push_back({kPlainSystem, "DEFAULT", "GET", "SELECT '{1}', '{2}', NULL, NULL, 'made for {1} {2}'", 8});
  if (!OpenPostgres(kPlainSystem, rows)) ODBC_REQUIRE_SERVER(Servers().Postgres());
  tRef<tOdbcConstraintList> checks(odbc->GetConstraints("rev.orders", "pg", kPlainSystem, ""));
  ASSERT_TRUE(checks) << odbc->LastError.Str();
  std::vector<std::string> columns;
  for (int32_t n = 1; n <= checks->Count(); ++n)
    columns.push_back(static_cast<tOdbcConstraint*>(checks->Item(n))->Column.Str());
  std::sort(columns.begin(), columns.end());
  EXPECT_EQ(columns, (Lines{"", "number", "region"}));
  host.messages.clear();
  EXPECT_EQ(odbc->GetDomains("pg", kPlainSystem, "", ""), nullptr);
  EXPECT_NE(std::string(odbc->LastError.Str()).find("no_such_column"), std::string::npos)
      << odbc->LastError.Str();
  EXPECT_NE(host.messages.find("-- Error Found ! "), std::string::npos);

  tRef<tOdbcCodeObjectList> rules(odbc->GetRules("pg", kPlainSystem, "rev", "", ""));
  EXPECT_EQ(catalog_text::code_objects(rules.Get()), (Lines{"rev.r1: text"}));
  EXPECT_NE(std::string(odbc->LastError.Str()).find("read with a notice"), std::string::npos)
      << odbc->LastError.Str();
  tRef<tOdbcCodeObjectList> defaults(odbc->GetDefaults("pg", kPlainSystem, "rev", "", "d_%"));
  EXPECT_EQ(catalog_text::code_objects(defaults.Get()), (Lines{"rev.d_%: made for rev d_%"}));
}

// ---------------------------------------------------------------------------------------------
// SQLite

TEST_F(OdbcCatalogReaderTest, SqliteTablesKeysAndTheJetPrimaryKeyRule) {
  SetUpModel("JET", {{"JET", "PK", "GET", "SELECT ix FROM key_index WHERE tab = '%s'"}}, kOwnSets);
  const odbc_servers::tServer& sqlite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  const std::string file = Servers().Folder() + "/readers.db";
  std::remove(file.c_str());
  ASSERT_TRUE(ConnectTo(sqlite, "lite", "", file)) << odbc->LastError.Str();
  Exec(
      "lite",
      "CREATE TABLE key_index (tab TEXT, ix TEXT);"
      "INSERT INTO key_index VALUES ('named', 'second_ix'), ('wrong', 'no_such_index');"
      "CREATE TABLE plain (k TEXT PRIMARY KEY, v INT);"
      "CREATE TABLE jt (a INT, b INT, c INT); CREATE UNIQUE INDEX pk_jt ON jt (b, a);"
      " CREATE UNIQUE INDEX ux_jt ON jt (c);"
      "CREATE TABLE two (a INT, b INT); CREATE UNIQUE INDEX u1 ON two (a); CREATE UNIQUE INDEX u2 ON two (b);"
      " CREATE INDEX n1 ON two (a, b);"
      "CREATE TABLE named (a INT, b INT); CREATE UNIQUE INDEX first_ix ON named (b);"
      " CREATE UNIQUE INDEX second_ix ON named (a);"
      "CREATE TABLE wrong (a INT, b INT); CREATE UNIQUE INDEX w1 ON wrong (a); CREATE UNIQUE INDEX w2 ON "
      "wrong (b)");
  // No owners: bare names.
  tRef<tOdbcTableList> tables(odbc->GetTables("lite", kPlainSystem, "", ""));
  EXPECT_EQ(catalog_text::tables(tables.Get()),
            (Lines{"key_index owner= remarks=", "plain owner= remarks=", "jt owner= remarks=",
                   "two owner= remarks=", "named owner= remarks=", "wrong owner= remarks="}));
  tRef<tOdbcIndexList> indexes(odbc->GetIndexes("two", "lite", "JET", false, ""));
  // The driver lists the newest index first.
  EXPECT_EQ(catalog_text::indexes(indexes.Get()),
            (Lines{"n1 flags=0: a , b", "u2 unique flags=0: b", "u1 unique flags=0: a"}));
  // A key column the database would allow NULL in is not nullable.
  tRef<tOdbcColList> columns(odbc->GetColumns("plain", "lite", kPlainSystem, ""));
  ASSERT_TRUE(columns && columns->Count() == 2) << odbc->LastError.Str();
  EXPECT_TRUE(static_cast<tOdbcColumn*>(columns->Item(1))->InKey);
  EXPECT_FALSE(static_cast<tOdbcColumn*>(columns->Item(1))->AllowNull);
  EXPECT_TRUE(static_cast<tOdbcColumn*>(columns->Item(2))->AllowNull);

  struct tCase {
    const char* table;
    const char* key;
  };
  const tCase cases[] = {
      {"jt", "b,a"},   // no index named by the statement: the one named like the primary index
      {"two", "a"},    // none of that name either: the last unique index
      {"named", "a"},  // the index the statement names
      {"wrong", "a"},  // a named index the table lacks: the last unique index
  };
  for (const tCase& one : cases) {
    tRef<tOdbcPK> key(odbc->GetPrimaryKey(one.table, "lite", "JET", ""));
    ASSERT_TRUE(key) << one.table;
    EXPECT_EQ(catalog_text::joined(key->Columns), one.key) << one.table;
  }
  // A key column holding a comma is one column.
  Exec("lite", "CREATE TABLE comma (\"c,d\" INT, e INT); CREATE UNIQUE INDEX ux_comma ON comma (\"c,d\", e)");
  tRef<tOdbcPK> commaKey(odbc->GetPrimaryKey("comma", "lite", "JET", ""));
  ASSERT_TRUE(commaKey);
  ASSERT_EQ(commaKey->Columns.Count(), 2);
  EXPECT_STREQ(commaKey->Columns.At(1)->Str(), "c,d");
  EXPECT_STREQ(commaKey->Columns.At(2)->Str(), "e");
  tStringList untouched;
  EXPECT_FALSE(odbc->GetJetPrimaryKey(untouched, "jt", "nowhere"));
}

}  // namespace

}  // namespace catalog_reader_test
