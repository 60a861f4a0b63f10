// The reverse-engineering round trips from PostgreSQL and SQLite: a reference database made here
// is reverse engineered through the agent's run into a new MYSQL 5 model; the model's types,
// keys, indexes and relationships are checked against what the source declares, the create
// script of the model is run on an empty MariaDB database, and the copy's columns, keys, indexes
// and foreign keys are compared with what the source's own catalog says.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "tests/codegen/odbc/reverse_round_trip_support.h"

namespace reverse_round_trip_sources_test {

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kCopy = "dalvo_sources_copy";  // the MariaDB database the script runs on

// One column type of a source and what the MYSQL 5 model makes of it: the base type's name with
// the field's length and decimals, the copy's column type, and whether the messages window says
// the type was not one of the model's system (an exotic type taken as the closest base type).
struct tTypeMapping {
  const char* column;      // of the table "types", or "exotic.column"
  const char* sourceType;  // as the reference database declares it
  const char* modelType;
  int32_t length;
  int32_t decimals;
  const char* copyType;  // information_schema.COLUMNS.COLUMN_TYPE of the copy
  bool reported;
};

// A source: its reference database, the tables chosen, the expected mappings of its "types" and
// "exotic" tables, the model's keys, indexes and relationships, the copy's defaults, and the
// queries that read the source's own catalog in the compared form.
struct tSource {
  const char* name;
  std::vector<std::string> reference;  // statements
  std::vector<std::string> tables;     // as the agent's table list names them
  std::vector<tTypeMapping> types;
  std::vector<std::string> catalog;  // the source's queries of the compared views, in kViewNames' order
  Lines model;                       // ModelLines()
  Lines defaults;                    // kCopyDefaults' rows of the copy
  // What the copy's catalog still differs in: "VIEW table" -> the copy's rows, explained where
  // listed; a listed table that no longer differs fails too.
  std::map<std::string, Lines> differences;
  // What a MYSQL 5 script cannot hold of the source's tables: the messages window's lines, said
  // while the tables are read and again when the script is generated.
  Lines scriptLosses;
};

// The compared catalog views, each rows of "table|rest" (the table's name first), in this order
// in the queries of the copy and of each source.
const char* const kViewNames[] = {"COLUMNS", "PRIMARY", "UNIQUE", "INDEXES", "FOREIGN"};

// The copy's catalog in the compared form (a "%s" stands for the database's name).
const char* const kCopyQueries[] = {
    // COLUMNS: column, position, nullable.
    "SELECT TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, IS_NULLABLE FROM information_schema.COLUMNS"
    " WHERE TABLE_SCHEMA = '%s' ORDER BY TABLE_NAME, ORDINAL_POSITION",
    // PRIMARY: the key's columns in order.
    "SELECT TABLE_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION) FROM "
    "information_schema.KEY_COLUMN_USAGE"
    " WHERE TABLE_SCHEMA = '%s' AND CONSTRAINT_NAME = 'PRIMARY' GROUP BY TABLE_NAME ORDER BY TABLE_NAME",
    // UNIQUE: the unique indexes besides the primary key's, by name, with their columns in order.
    "SELECT TABLE_NAME, INDEX_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
    "information_schema.STATISTICS"
    " WHERE TABLE_SCHEMA = '%s' AND NON_UNIQUE = 0 AND INDEX_NAME <> 'PRIMARY'"
    " GROUP BY TABLE_NAME, INDEX_NAME ORDER BY TABLE_NAME, INDEX_NAME",
    // INDEXES: the other indexes.
    "SELECT TABLE_NAME, INDEX_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
    "information_schema.STATISTICS"
    " WHERE TABLE_SCHEMA = '%s' AND NON_UNIQUE = 1 GROUP BY TABLE_NAME, INDEX_NAME ORDER BY TABLE_NAME, "
    "INDEX_NAME",
    // FOREIGN: child columns, parent, parent columns, update and delete rule.
    "SELECT k.TABLE_NAME, GROUP_CONCAT(k.COLUMN_NAME ORDER BY k.ORDINAL_POSITION), k.REFERENCED_TABLE_NAME,"
    " GROUP_CONCAT(k.REFERENCED_COLUMN_NAME ORDER BY k.ORDINAL_POSITION), r.UPDATE_RULE, r.DELETE_RULE"
    " FROM information_schema.KEY_COLUMN_USAGE k JOIN information_schema.REFERENTIAL_CONSTRAINTS r"
    " ON r.CONSTRAINT_SCHEMA = k.TABLE_SCHEMA AND r.TABLE_NAME = k.TABLE_NAME AND r.CONSTRAINT_NAME = "
    "k.CONSTRAINT_NAME"
    " WHERE k.TABLE_SCHEMA = '%s' GROUP BY k.TABLE_NAME, k.CONSTRAINT_NAME, k.REFERENCED_TABLE_NAME, "
    "r.UPDATE_RULE,"
    " r.DELETE_RULE ORDER BY 1, 2",
};

// The copy's column types, defaults and counting columns.
constexpr const char* kCopyTypes =
    "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%s'"
    " AND TABLE_NAME IN ('types', 'exotic') ORDER BY TABLE_NAME, ORDINAL_POSITION";
constexpr const char* kCopyDefaults =
    "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_DEFAULT, EXTRA FROM information_schema.COLUMNS WHERE "
    "TABLE_SCHEMA = '%s'"
    " AND ((COLUMN_DEFAULT IS NOT NULL AND COLUMN_DEFAULT <> 'NULL') OR EXTRA <> '')"
    " ORDER BY TABLE_NAME, ORDINAL_POSITION";

// ---- PostgreSQL

// The source's catalog in the compared form, from pg_catalog of the schema "round_trip".
const char* const kPgColumnLists =
    " string_agg(a.attname, ',' ORDER BY k.n) FROM unnest(%s) WITH ORDINALITY AS k(attnum, n)"
    " JOIN pg_attribute a ON a.attrelid = %s AND a.attnum = k.attnum";

std::string pg_columns(const char* keys, const char* relation) {
  std::string text = std::string("(SELECT") + kPgColumnLists + ")";
  text.replace(text.find("%s"), 2, keys);
  text.replace(text.find("%s"), 2, relation);
  return text;
}

std::string pg_indexes(bool unique) {
  return std::string("SELECT t.relname, i.relname, ") + pg_columns("x.indkey", "t.oid") +
         " FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid JOIN pg_class i ON i.oid = x.indexrelid"
         " JOIN pg_namespace s ON s.oid = t.relnamespace WHERE s.nspname = 'round_trip' AND NOT "
         "x.indisprimary"
         " AND " +
         (unique ? "" : "NOT ") + "x.indisunique ORDER BY 1, 2";
}

std::string pg_rule(const char* column) {
  return std::string("CASE ") + column +
         " WHEN 'a' THEN 'NO ACTION' WHEN 'r' THEN 'RESTRICT' WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET "
         "NULL'"
         " ELSE 'SET DEFAULT' END";
}

const tSource kPostgres = {
    "PostgreSQL",
    {
        "DROP SCHEMA IF EXISTS round_trip CASCADE",
        "CREATE SCHEMA round_trip",
        "SET search_path TO round_trip",
        "CREATE TYPE mood AS ENUM ('sad', 'ok', 'happy')",
        "CREATE DOMAIN positive_int AS integer CHECK (VALUE > 0)",
        "CREATE TABLE \"Customer\" (id serial PRIMARY KEY, \"Full Name\" varchar(60) NOT NULL DEFAULT "
        "'nobody',"
        " code char(3) DEFAULT 'x')",
        "CREATE TABLE \"order\" (order_no integer NOT NULL, line_no smallint NOT NULL, customer_id integer,"
        " created timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP, qty integer DEFAULT 1,"
        " price numeric(10,2) DEFAULT 9.95, note varchar(20),"
        " PRIMARY KEY (order_no, line_no), CONSTRAINT ux_order_note UNIQUE (note, created),"
        " CONSTRAINT fk_order_customer FOREIGN KEY (customer_id) REFERENCES \"Customer\" (id)"
        " ON DELETE SET NULL ON UPDATE CASCADE)",
        "CREATE INDEX ix_order_customer_created ON \"order\" (customer_id, created)",
        "CREATE TABLE \"Line Item\" (order_no integer NOT NULL, line_no smallint NOT NULL,"
        " item_no integer NOT NULL, amount double precision DEFAULT 0,"
        " PRIMARY KEY (order_no, line_no, item_no),"
        " CONSTRAINT fk_item_order FOREIGN KEY (order_no, line_no) REFERENCES \"order\" (order_no, line_no)"
        " ON DELETE CASCADE ON UPDATE RESTRICT)",
        "CREATE TABLE category (id integer PRIMARY KEY, parent_id integer, \"select\" varchar(10) NOT NULL,"
        " CONSTRAINT ux_select UNIQUE (\"select\"),"
        " CONSTRAINT fk_category_parent FOREIGN KEY (parent_id) REFERENCES category (id)"
        " ON DELETE RESTRICT ON UPDATE NO ACTION)",
        "CREATE TABLE types (id bigserial PRIMARY KEY, c_smallint smallint, c_integer integer, c_bigint "
        "bigint,"
        " c_numeric numeric(12,3), c_real real, c_double double precision, c_boolean boolean, c_char "
        "char(10),"
        " c_varchar varchar(100), c_text text, c_date date, c_time time, c_timestamp timestamp,"
        " c_timestamptz timestamptz, c_interval interval, c_bytea bytea, c_uuid uuid, c_json json,"
        " c_jsonb jsonb, c_mood mood, c_positive positive_int)",
        // Types no base type of the model's system stands for.
        "CREATE TABLE exotic (id integer PRIMARY KEY, c_point point, c_inet inet, c_int_array integer[])",
        // A key PostgreSQL takes and MariaDB cannot: 2048 characters of four bytes.
        "CREATE TABLE link (id integer PRIMARY KEY, url varchar(2048) NOT NULL)",
        "CREATE INDEX ix_link_url ON link (url)",
    },
    {"round_trip.Customer", "round_trip.order", "round_trip.Line Item", "round_trip.category",
     "round_trip.types", "round_trip.exotic", "round_trip.link"},
    {
        {"id", "bigserial", "BIGINT", 20, 0, "bigint(20)", true},
        {"c_smallint", "smallint", "SMALLINT", 6, 0, "smallint(6)", true},
        {"c_integer", "integer", "INT", 11, 0, "int(11)", true},
        {"c_bigint", "bigint", "BIGINT", 20, 0, "bigint(20)", true},
        {"c_numeric", "numeric(12,3)", "DECIMAL(,)", 12, 3, "decimal(12,3)", true},
        {"c_real", "real", "FLOAT", 7, 0, "float", true},
        {"c_double", "double precision", "DOUBLE", 15, 0, "double", true},
        {"c_boolean", "boolean", "BIT(*)", 1, 0, "bit(1)", true},
        {"c_char", "char(10)", "CHAR(*)", 10, 0, "char(10)", true},
        {"c_varchar", "varchar(100)", "VARCHAR(*)", 100, 0, "varchar(100)", false},
        // The MariaDB types that hold every value of PostgreSQL's: a text of any length, a timestamp
        // of any year with its microseconds (the zone of a timestamptz is said to be lost).
        {"c_text", "text", "LONGTEXT", 0, 0, "longtext", false},
        {"c_date", "date", "DATE", 10, 0, "date", false},
        {"c_time", "time", "TIME(*)", 6, 0, "time(6)", false},
        {"c_timestamp", "timestamp", "DATETIME(*)", 6, 0, "datetime(6)", false},
        {"c_timestamptz", "timestamptz", "DATETIME(*)", 6, 0, "datetime(6)", true},
        {"c_interval", "interval", "VARCHAR(*)", 32, 0, "varchar(32)", true},
        {"c_bytea", "bytea", "LONGBLOB", 0, 0, "longblob", true},
        {"c_uuid", "uuid", "CHAR(*)", 37, 0, "char(37)", true},
        {"c_json", "json", "LONGTEXT", 0, 0, "longtext", true},
        {"c_jsonb", "jsonb", "LONGTEXT", 0, 0, "longtext", true},
        {"c_mood", "enum mood", "VARCHAR(*)", 255, 0, "varchar(255)", true},
        {"c_positive", "domain positive_int", "INT", 11, 0, "int(11)", true},
        {"exotic.id", "integer", "INT", 11, 0, "int(11)", true},
        {"exotic.c_point", "point", "VARCHAR(*)", 255, 0, "varchar(255)", true},
        {"exotic.c_inet", "inet", "VARCHAR(*)", 50, 0, "varchar(50)", true},
        {"exotic.c_int_array", "integer[]", "LONGTEXT", 0, 0, "longtext", true},
    },
    {
        "SELECT table_name, column_name, ordinal_position, is_nullable FROM information_schema.columns"
        " WHERE table_schema = 'round_trip' ORDER BY table_name, ordinal_position",
        "SELECT t.relname, " + pg_columns("x.indkey", "t.oid") +
            " FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace s ON s.oid = "
            "t.relnamespace"
            " WHERE s.nspname = 'round_trip' AND x.indisprimary ORDER BY 1",
        pg_indexes(true),
        pg_indexes(false),
        "SELECT c.relname, " + pg_columns("f.conkey", "f.conrelid") + ", p.relname, " +
            pg_columns("f.confkey", "f.confrelid") + ", " + pg_rule("f.confupdtype") + ", " +
            pg_rule("f.confdeltype") +
            " FROM pg_constraint f JOIN pg_class c ON c.oid = f.conrelid JOIN pg_class p ON p.oid = "
            "f.confrelid"
            " JOIN pg_namespace s ON s.oid = f.connamespace WHERE s.nspname = 'round_trip' AND f.contype = "
            "'f'"
            " ORDER BY 1, 2",
    },
    // The primary keys' indexes keep the source's names; a unique constraint is a unique index
    // (the driver's catalog does not tell them apart).
    {"Customer KEY id",
     "Customer IX Customer_pkey id U",
     "Line Item KEY order_no,line_no,item_no",
     "Line Item IX Line Item_pkey order_no,line_no,item_no U",
     "category KEY id",
     "category IX category_pkey id U",
     "category IX ux_select select U",
     "exotic KEY id",
     "exotic IX exotic_pkey id U",
     "link KEY id",
     "link IX ix_link_url url R",
     "link IX link_pkey id U",
     "order KEY order_no,line_no",
     "order IX ix_order_customer_created customer_id,created R",
     "order IX order_pkey order_no,line_no U",
     "order IX ux_order_note note,created U",
     "types KEY id",
     "types IX types_pkey id U",
     "Customer->order 1 NC fk_order_customer [customer_id<-id ]",
     "category->category 1 RI fk_category_parent [parent_id<-id ]",
     "order->Line Item 2 CR fk_item_order [order_no<-order_no line_no<-line_no ]"},
    // Serial columns count; string, number and expression defaults are generated as they were (the
    // server reads the clock to the column's microseconds).
    {"Customer|Full Name|'nobody'|", "Customer|code|'x'|", "Customer|id||auto_increment",
     "Line Item|amount|0|", "order|created|current_timestamp(6)|", "order|price|9.95|", "order|qty|1|",
     "types|id||auto_increment"},
    {
        // The server makes an index for a foreign key no index begins with.
        {"INDEXES category", {"fk_category_parent|parent_id"}},
        // The key MariaDB cannot hold is left out, as the messages window says.
        {"INDEXES link", {}},
    },
    {"link.ix_link_url: the key takes up to 8192 bytes, more than the 3072 bytes MYSQL 5 keys on; the index "
     "is not created"},
};

// ---- SQLite

// The source's catalog in the compared form, from SQLite's table-valued pragmas.
std::string sqlite_indexes(bool unique) {
  return std::string(
             "SELECT m.name, l.name, (SELECT group_concat(name, ',') FROM (SELECT i.name FROM"
             " pragma_index_info(l.name) i ORDER BY i.seqno)) FROM sqlite_master m, "
             "pragma_index_list(m.name) l"
             " WHERE m.type = 'table' AND l.origin <> 'pk' AND l.\"unique\" = ") +
         (unique ? "1" : "0") + " ORDER BY 1, 2";
}

const tSource kSqlite = {
    "SQLite",
    {
        "CREATE TABLE \"Customer\" (id INTEGER NOT NULL PRIMARY KEY, \"Full Name\" VARCHAR(60) NOT NULL"
        " DEFAULT 'nobody', code CHAR(3) DEFAULT 'x')",
        "CREATE TABLE \"order\" (order_no INTEGER NOT NULL, line_no SMALLINT NOT NULL, customer_id INTEGER,"
        " created DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP, qty INTEGER DEFAULT 1,"
        " price DECIMAL(10,2) DEFAULT 9.95, note VARCHAR(20),"
        " PRIMARY KEY (order_no, line_no),"
        " CONSTRAINT fk_order_customer FOREIGN KEY (customer_id) REFERENCES \"Customer\" (id)"
        " ON DELETE SET NULL ON UPDATE CASCADE)",
        "CREATE UNIQUE INDEX ux_order_note ON \"order\" (note, created)",
        "CREATE INDEX ix_order_customer_created ON \"order\" (customer_id, created)",
        "CREATE TABLE \"Line Item\" (order_no INTEGER NOT NULL, line_no SMALLINT NOT NULL,"
        " item_no INTEGER NOT NULL, amount REAL DEFAULT 0, PRIMARY KEY (order_no, line_no, item_no),"
        " CONSTRAINT fk_item_order FOREIGN KEY (order_no, line_no) REFERENCES \"order\" (order_no, line_no)"
        " ON DELETE CASCADE ON UPDATE RESTRICT)",
        "CREATE TABLE category (id INTEGER NOT NULL PRIMARY KEY, parent_id INTEGER, \"select\" VARCHAR(10) "
        "NOT NULL,"
        " CONSTRAINT fk_category_parent FOREIGN KEY (parent_id) REFERENCES category (id)"
        " ON DELETE RESTRICT ON UPDATE NO ACTION)",
        "CREATE UNIQUE INDEX ux_select ON category (\"select\")",
        "CREATE TABLE types (id INTEGER NOT NULL PRIMARY KEY, c_integer INTEGER, c_real REAL, c_text TEXT,"
        " c_blob BLOB, c_numeric NUMERIC, c_varchar VARCHAR(40), c_decimal DECIMAL(8,2), c_boolean BOOLEAN,"
        " c_datetime DATETIME, c_untyped, c_bigint BIGINT, c_date DATE, c_char CHAR(5))",
        // Types no base type of the model's system stands for.
        "CREATE TABLE exotic (id INTEGER NOT NULL PRIMARY KEY, c_geometry GEOMETRY, c_money MONEY)",
    },
    {"Customer", "order", "Line Item", "category", "types", "exotic"},
    {
        {"id", "INTEGER", "INT", 11, 0, "int(11)", true},
        {"c_integer", "INTEGER", "INT", 11, 0, "int(11)", true},
        {"c_real", "REAL", "DOUBLE", 15, 0, "double", true},
        {"c_text", "TEXT", "LONGTEXT", 0, 0, "longtext", false},
        {"c_blob", "BLOB", "LONGBLOB", 0, 0, "longblob", false},
        {"c_numeric", "NUMERIC", "DOUBLE", 15, 0, "double", true},
        {"c_varchar", "VARCHAR(40)", "VARCHAR(*)", 40, 0, "varchar(40)", false},
        {"c_decimal", "DECIMAL(8,2)", "DECIMAL(,)", 8, 2, "decimal(8,2)", false},
        {"c_boolean", "BOOLEAN", "BIT(*)", 1, 0, "bit(1)", true},
        {"c_datetime", "DATETIME", "DATETIME(*)", 6, 0, "datetime(6)", false},
        {"c_untyped", "(none)", "LONGTEXT", 0, 0, "longtext", true},
        {"c_bigint", "BIGINT", "BIGINT", 20, 0, "bigint(20)", false},
        {"c_date", "DATE", "DATE", 10, 0, "date", false},
        {"c_char", "CHAR(5)", "CHAR(*)", 5, 0, "char(5)", false},
        {"exotic.id", "INTEGER", "INT", 11, 0, "int(11)", true},
        {"exotic.c_geometry", "GEOMETRY", "VARCHAR(*)", 30, 0, "varchar(30)", true},
        {"exotic.c_money", "MONEY", "DECIMAL(,)", 10, 2, "decimal(10,2)", true},
    },
    {
        std::string(
            "SELECT m.name, p.name, p.cid + 1, CASE WHEN p.\"notnull\" = 1 THEN 'NO' ELSE 'YES' END FROM ") +
            "sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table' ORDER BY m.name, p.cid",
        "SELECT name, group_concat(column, ',') FROM (SELECT m.name AS name, p.name AS column FROM "
        "sqlite_master m,"
        " pragma_table_info(m.name) p WHERE m.type = 'table' AND p.pk > 0 ORDER BY m.name, p.pk) GROUP BY "
        "name",
        sqlite_indexes(true),
        sqlite_indexes(false),
        "SELECT name, group_concat(child, ','), parent, group_concat(key, ','), on_update, on_delete FROM"
        " (SELECT m.name AS name, f.id AS id, f.\"from\" AS child, f.\"table\" AS parent, f.\"to\" AS key,"
        " f.on_update AS on_update, f.on_delete AS on_delete FROM sqlite_master m, "
        "pragma_foreign_key_list(m.name) f"
        " WHERE m.type = 'table' ORDER BY m.name, f.id, f.seq) GROUP BY name, id ORDER BY 1, 2",
    },
    // The driver names the primary keys' indexes; SQLite's foreign keys have no names, the
    // model's relationships get their own.
    {"Customer KEY id", "Customer IX sqlite_autoindex_0 id U", "Line Item KEY order_no,line_no,item_no",
     "Line Item IX sqlite_autoindex_Line Item_1 order_no,line_no,item_no U", "category KEY id",
     "category IX sqlite_autoindex_0 id U", "category IX ux_select select U", "exotic KEY id",
     "exotic IX sqlite_autoindex_0 id U", "order KEY order_no,line_no",
     "order IX ix_order_customer_created customer_id,created R",
     "order IX sqlite_autoindex_order_1 order_no,line_no U", "order IX ux_order_note note,created U",
     "types KEY id", "types IX sqlite_autoindex_0 id U",
     "Customer->order 1 NC Relation_200 [customer_id<-id ]",
     "category->category 1 RI Relation_202 [parent_id<-id ]",
     "order->Line Item 2 CR Relation_201 [order_no<-order_no line_no<-line_no ]"},
    {"Customer|Full Name|'nobody'|", "Customer|code|'x'|", "Line Item|amount|0|",
     "order|created|current_timestamp(6)|", "order|price|9.95|", "order|qty|1|"},
    {
        // The server makes an index for a foreign key no index begins with, named after the
        // relationship.
        {"INDEXES category", {"Relation_202|parent_id"}},
    },
    {},
};

class ReverseRoundTripSourcesTest : public reverse_round_trip::tReverseRoundTripTest {
 protected:
  // The entity's identifier by name, 0 when the model has none.
  int32_t EntityId(const std::string& name) {
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    const int32_t record = entities != nullptr ? entities->FindName(name.c_str()) : 0;
    if (record <= 0) return 0;
    tRef<tDescriptor> entity(entities->GetItem(record));
    return entity ? field_long(entity.Get(), "IDENTIFIER") : 0;
  }
  std::string FieldName(int32_t id) {
    tRef<tDescriptor> field(model->GetFieldById(id));
    return field ? std::string(field_text(field.Get(), "NAME").Str()) : "?" + std::to_string(id);
  }

  // The model in the compared form, entity by entity in name order:
  // "entity KEY f1,f2", "entity AK name f1,f2", "entity IX name members TYPE",
  // "parent->child type delete-rule update-rule name [child<-parent ...]".
  Lines ModelLines() {
    Lines lines;
    std::map<int32_t, std::string> names;
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    std::vector<std::pair<std::string, int32_t>> ordered;
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
      tRef<tDescriptor> entity(entities->GetItem(record));
      if (!entity) continue;
      const std::string name = field_text(entity.Get(), "NAME").Str();
      const int32_t id = field_long(entity.Get(), "IDENTIFIER");
      names[id] = name;
      ordered.emplace_back(name, id);
    }
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [name, id] : ordered) {
      std::string key;
      tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(id));
      for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
        tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
        if (field && field->IsKey()) key += (key.empty() ? "" : ",") + std::string(field->GetName().Str());
      }
      lines.push_back(name + " KEY " + key);
      tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(id));
      for (int32_t record = keys->First(); record > 0; record = keys->Skip(record, 1)) {
        tRef<tDescriptor> alternate(keys->GetItem(record));
        std::string columns;
        const tStrStr list(field_text(alternate.Get(), "COL_LIST"));
        for (int32_t item = 1; item <= list.Count(); ++item) {
          const int32_t fieldId = static_cast<int32_t>(tSubStr(tString(list.Field(item))).ToLong());
          if (fieldId > 0) columns += (columns.empty() ? "" : ",") + FieldName(fieldId);
        }
        lines.push_back(name + " AK " + field_text(alternate.Get(), "NAME").Str() + " " + columns);
      }
      std::map<std::string, std::string> indexLines;
      tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(id));
      for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
        tRef<tDescriptor> item(indexes->GetItem(record));
        auto* index = static_cast<tIndexDescr*>(item.Get());
        std::string members = index->GetMemberNames().Str();
        if (!members.empty() && members.back() == ',') members.pop_back();
        indexLines[index->GetName().Str()] =
            name + " IX " + index->GetName().Str() + " " + members + " " + field_text(index, "TYPE").Str();
      }
      for (const auto& [indexName, line] : indexLines) lines.push_back(line);
    }
    Lines relations;
    tRef<tRelationsDescr> all(new tRelationsDescr(model.Get(), 0));
    for (int32_t record = all->First(); record > 0; record = all->Skip(record, 1)) {
      tRef<tDescriptor> item(all->GetItem(record));
      auto* relation = static_cast<tRelationDescr*>(item.Get());
      std::string line = names[relation->GetParentId()] + "->" + names[relation->GetChildId()] + " " +
                         relation->GetType() + " " + field_letter(relation, "E_DEL_RULE") +
                         field_letter(relation, "E_UPD_RULE") + " " + relation->GetName().Str() + " [";
      tRef<tUniFieldsDescr> links(model->NewRelationUniFieldsDescr(relation->GetId()));
      for (int32_t link = links->First(); link > 0; link = links->Skip(link, 1)) {
        tRef<tDescriptor> row(links->GetItem(link));
        line += FieldName(field_long(row.Get(), "I_FIELD")) + "<-" +
                FieldName(field_long(row.Get(), "I_PARENT")) + " ";
      }
      relations.push_back(line + "]");
    }
    std::sort(relations.begin(), relations.end());
    lines.insert(lines.end(), relations.begin(), relations.end());
    return lines;
  }

  // "entity.field base-type(length,decimals)" of every field whose base type is not a base type
  // of the model's system, or empty.
  Lines FieldsWithoutBaseType() {
    std::set<int32_t> own;
    if (pTypeObj_tCollect* types = tBaseDomainsDescr::GetDbmsTypes(server_model::kMysql))
      for (int32_t position = 1; position <= types->Count(); ++position)
        own.insert(types->At(position)->identifier);
    Lines wrong;
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
      tRef<tDescriptor> entity(entities->GetItem(record));
      const int32_t id = field_long(entity.Get(), "IDENTIFIER");
      tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(id));
      for (int32_t at = fields->First(); at > 0; at = fields->Skip(at, 1)) {
        tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(at)));
        const int32_t type = field_long(field.Get(), "I_DOMAIN");
        if (own.count(type) == 0 || tString(tBaseDomainsDescr::GetTypeName(type)).IsEmpty())
          wrong.push_back(std::string(field_text(entity.Get(), "NAME").Str()) + "." + field->GetName().Str() +
                          " " + std::to_string(type));
      }
    }
    return wrong;
  }

  // "column type length decimals" of the entity's fields.
  std::map<std::string, std::string> FieldTypes(const std::string& entity) {
    std::map<std::string, std::string> types;
    const int32_t id = EntityId(entity);
    if (id == 0) return types;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(id));
    for (int32_t at = fields->First(); at > 0; at = fields->Skip(at, 1)) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(at)));
      const int32_t type = field_long(field.Get(), "I_DOMAIN");
      types[field->GetName().Str()] = std::string(tString(tBaseDomainsDescr::GetTypeName(type)).Str()) + " " +
                                      std::to_string(field_long(field.Get(), "LEN")) + " " +
                                      std::to_string(field_long(field.Get(), "DEC"));
    }
    return types;
  }

  void RunRoundTrip(const tSource& source, const odbc_servers::tServer& server, const char* connection);
};

// Rows of "table|rest" by table.
std::map<std::string, Lines> by_table(const Lines& rows) {
  std::map<std::string, Lines> tables;
  for (const std::string& row : rows) {
    const std::size_t bar = row.find('|');
    tables[row.substr(0, bar)].push_back(bar == std::string::npos ? "" : row.substr(bar + 1));
  }
  return tables;
}

void ReverseRoundTripSourcesTest::RunRoundTrip(const tSource& source, const odbc_servers::tServer& server,
                                               const char* connection) {
  SCOPED_TRACE(source.name);
  MakeAgentModel();
  ASSERT_FALSE(HasFatalFailure());
  odbcHost.messages.clear();
  const std::size_t beforeReading = host.calls.size();
  ReverseEngineer(server, source.tables);
  EXPECT_EQ(TemplateMessagesSince(beforeReading), source.scriptLosses);
  EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
  const std::string messages = Messages() + odbcHost.messages;
  // No statement of the run failed on the source (a catalog statement of another system would).
  EXPECT_EQ(messages.find("STATE:"), std::string::npos) << messages;
  EXPECT_EQ(reverseAgent->placed, static_cast<int32_t>(source.tables.size())) << messages;

  // The model: every field has a base type of the model's system, each source type the expected
  // one, and a type the system does not name is reported.
  EXPECT_EQ(FieldsWithoutBaseType(), Lines{});
  std::map<std::string, std::map<std::string, std::string>> fieldTypes = {{"types", FieldTypes("types")},
                                                                          {"exotic", FieldTypes("exotic")}};
  for (const tTypeMapping& mapping : source.types) {
    const std::string qualified = mapping.column;
    const std::size_t dot = qualified.find('.');
    const std::string table = dot == std::string::npos ? "types" : qualified.substr(0, dot);
    const std::string column = dot == std::string::npos ? qualified : qualified.substr(dot + 1);
    SCOPED_TRACE(table + "." + column + " " + mapping.sourceType);
    EXPECT_EQ(fieldTypes[table][column], std::string(mapping.modelType) + " " +
                                             std::to_string(mapping.length) + " " +
                                             std::to_string(mapping.decimals));
    const std::string line = "Column " + column + " of table " + table + ":";
    EXPECT_EQ(messages.find(line) != std::string::npos, mapping.reported) << messages;
  }
  EXPECT_EQ(ModelLines(), source.model);

  // The copy.
  const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
  if (!maria.missing.empty()) GTEST_SKIP() << maria.missing;
  std::string error;
  const std::size_t beforeScript = host.calls.size();
  const std::string script = Script("sources_round_trip.sql", kCrDBCreate, error);
  ASSERT_TRUE(error.empty()) << error;
  const Lines generated = TemplateMessagesSince(beforeScript);
  for (const std::string& line : source.scriptLosses)
    EXPECT_NE(std::find(generated.begin(), generated.end(), line), generated.end()) << line;
  release_odbc_object();
  ASSERT_TRUE(Maria(kCopy));
  ASSERT_TRUE(MariaRun(script)) << script;
  using reverse_round_trip::with_database;
  Lines types;
  for (const tTypeMapping& mapping : source.types) {
    std::string row = mapping.column;
    const std::size_t dot = row.find('.');
    row = dot == std::string::npos ? "types|" + row : row.replace(dot, 1, "|");
    types.push_back(row + "|" + mapping.copyType);
  }
  Lines copyTypes = MariaRows(with_database(kCopyTypes, kCopy));
  std::sort(types.begin(), types.end());
  std::sort(copyTypes.begin(), copyTypes.end());
  EXPECT_EQ(copyTypes, types) << script;
  Lines defaults = MariaRows(with_database(kCopyDefaults, kCopy));
  std::sort(defaults.begin(), defaults.end());
  EXPECT_EQ(defaults, source.defaults) << script;
  std::map<std::string, std::map<std::string, Lines>> copy;
  for (std::size_t view = 0; view < std::size(kViewNames); ++view)
    copy[kViewNames[view]] = by_table(MariaRows(with_database(kCopyQueries[view], kCopy)));
  release_odbc_object();

  // The source's own catalog.
  EXPECT_TRUE(odbc_object()->Connect(connection, false, false, server.user.c_str(), server.password.c_str(),
                                     ("DSN=" + server.dsn).c_str(), "", model.Get()))
      << odbc_object()->LastError.Str();
  std::map<std::string, std::map<std::string, Lines>> original;
  for (std::size_t view = 0; view < std::size(kViewNames); ++view)
    original[kViewNames[view]] = by_table(odbc_test::query_rows(connection, source.catalog[view], "|"));

  std::string differences;
  for (const char* view : kViewNames) {
    std::set<std::string> tables;
    for (const auto& [table, rows] : original[view]) tables.insert(table);
    for (const auto& [table, rows] : copy[view]) tables.insert(table);
    for (const std::string& table : tables) {
      const Lines& was = original[view][table];
      const Lines& is = copy[view][table];
      const auto expected = source.differences.find(std::string(view) + " " + table);
      if (expected != source.differences.end()) {
        if (was != is && is == expected->second) continue;
      } else if (was == is) {
        continue;
      }
      differences += std::string("== ") + view + " " + table + "\n";
      for (const std::string& row : was) differences += "  source: " + row + "\n";
      for (const std::string& row : is) differences += "  copy:   " + row + "\n";
    }
  }
  EXPECT_TRUE(differences.empty()) << differences << "\nscript:\n" << script << "\nmessages:\n" << messages;
}

TEST_F(ReverseRoundTripSourcesTest, PostgresDatabaseSurvivesReverseEngineeringIntoMysql) {
  const odbc_servers::tServer& pg = odbc_servers::tOdbcServers::Get().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(odbc_object()->Connect("pg", false, false, pg.user.c_str(), pg.password.c_str(),
                                     ("DSN=" + pg.dsn).c_str(), "", model.Get()))
      << odbc_object()->LastError.Str();
  std::string reference;
  for (const std::string& statement : kPostgres.reference) reference += statement + "\n;\n";
  ASSERT_TRUE(odbc_test::run_script("pg", reference)) << odbc_object()->LastError.Str();
  release_odbc_object();
  RunRoundTrip(kPostgres, pg, "pg");
}

TEST_F(ReverseRoundTripSourcesTest, SqliteDatabaseSurvivesReverseEngineeringIntoMysql) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  std::remove(odbc_servers::tOdbcServers::Get().SqliteFile().c_str());
  ASSERT_TRUE(
      odbc_object()->Connect("sqlite", false, false, "", "", ("DSN=" + sqlite.dsn).c_str(), "", model.Get()))
      << odbc_object()->LastError.Str();
  std::string reference;
  for (const std::string& statement : kSqlite.reference) reference += statement + "\n;\n";
  ASSERT_TRUE(odbc_test::run_script("sqlite", reference)) << odbc_object()->LastError.Str();
  release_odbc_object();
  RunRoundTrip(kSqlite, sqlite, "sqlite");
}

}  // namespace

}  // namespace reverse_round_trip_sources_test
