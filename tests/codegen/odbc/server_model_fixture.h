#pragma once
// Models of any system (MYSQL 5 and FIREBIRD (DIALECT 3) above all) built the way the program builds them
// (entities inserted, fields appended with a base type applied, keys set and the primary index
// rebuilt, alternate keys, rules, relationships made as the diagram's relationship tool makes
// them), the DDL generator run over them, and the throwaway servers that take the scripts:
// MariaDB through the ODBC script runner, Firebird through isql-fb.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "codegen/engine/statement_slots.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/meta_default_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "model/data_dict.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/firebird_server.h"
#include "tests/support/odbc_servers.h"
#include "tests/sync/server_output.h"

namespace server_model {

using firebird_test::tFirebirdServer;

constexpr const char* kMysql = "MYSQL 5";
constexpr const char* kFirebird = "FIREBIRD (DIALECT 3)";
// The dialect-3 systems of the Firebird family: their scripts run alike on the Firebird 3 server.
constexpr const char* kFirebirdDialect3[] = {kFirebird, "INTERBASE 6 DIALECT 3", "INTERBASE (DIALECT 3)"};
inline bool is_firebird_dialect3(const std::string& dbms) {
  for (const char* system : kFirebirdDialect3)
    if (dbms == system) return true;
  return false;
}

// Base types of the two systems (DDDEFDOM identifiers).
struct tBaseTypes {
  int32_t integer;
  int32_t varchar;
  int32_t decimal;
  int32_t date;
  int32_t timestamp;
  int32_t smallint;
  int32_t character;
};
constexpr tBaseTypes kMysqlTypes = {92208, 92201, 92210, 92213, 92216, 92206, 92202};
constexpr tBaseTypes kFirebirdTypes = {91604, 91601, 91605, 91609, 91613, 91603, 91602};

// The base types of any system for the same roles: per role the first base type (in DDDEFDOM's
// order) of the first generic type of its list that the system has, counting ones last. The
// generic types as GLOB_TYPE numbers them: 1 CHAR, 2 VARCHAR, 4 SMALLINT, 5 INTEGER, 7 NUMERIC,
// 9 DOUBLE, 10 DATE, 12 DATETIME, 16 MONEY. A role the system cannot fill stays 0.
inline tBaseTypes base_types_of(const std::string& dbms) {
  if (dbms == kMysql) return kMysqlTypes;
  if (dbms == kFirebird) return kFirebirdTypes;
  pTypeObj_tCollect* types = tBaseDomainsDescr::GetDbmsTypes(dbms.c_str());
  auto first = [&](std::initializer_list<int32_t> generic) {
    for (const int32_t wanted : generic) {
      // A type that can count (a counter, or a type that takes an identity) comes only when the
      // system has no other.
      for (const bool counting : {false, true}) {
        for (int32_t index = 1; types != nullptr && index <= types->Count(); ++index) {
          const tTypeObj* type = types->At(index);
          if (type->globType == wanted && (type->canCount != 0) == counting) return type->identifier;
        }
      }
    }
    return 0;
  };
  return {first({5, 4, 7}), first({2, 1}),    first({7, 16, 9}), first({10, 12}),
          first({12, 10}),  first({4, 5, 7}), first({1, 2})};
}

class tServerModelTest : public ddl_test::tGeneratorTest {
 protected:
  void SetUp() override {
    odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it first sees
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    odbcHost.model = model.Get();
    previousOdbcHost = set_odbc_host(&odbcHost);
  }
  void TearDown() override {
    generator.reset();
    free_statement_slots();
    release_odbc_object();
    set_odbc_host(previousOdbcHost);
    tGeneratorTest::TearDown();
  }

  // A new model of the system; the generator of the previous one goes.
  void NewModel(const std::string& name, const std::string& dbms) {
    generator.reset();
    release_odbc_object();  // a connection belongs to the model it was opened for
    CreateModel(name, dbms);
    odbcHost.model = model.Get();
    dbms_ = dbms;
    types_ = base_types_of(dbms);
  }
  bool IsFirebird() const { return is_firebird_dialect3(dbms_); }
  const tBaseTypes& Types() const { return types_; }

  // An entity inserted the way the diagram makes one; its identifier.
  int32_t Entity(const std::string& name) {
    const int32_t id = model->PeekId(ID_ENT);
    AddEntity(id, name);
    return id;
  }
  tRef<tFieldDescr> FieldRecord(int32_t id) { return tRef<tFieldDescr>(new_field_by_id(model.Get(), id)); }
  // Writes a column of a field through its record.
  void Put(int32_t fieldId, const char* column, const std::string& value) {
    tRef<tFieldDescr> field(FieldRecord(fieldId));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->PutField(value.c_str(), field->Column(column))) << column << "=" << value;
  }
  // A field appended to the entity with a base type applied; its identifier. It takes nulls
  // until it is made a key or NOT NULL.
  int32_t Field(int32_t entity, const std::string& name, int32_t baseType, int32_t length = 0,
                int32_t decimals = 0) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0);
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    field->PutField(name.c_str(), field->Column("NAME"));
    field->PutFieldLong(baseType, field->Column("I_DOMAIN"));
    field->ApplyDomain(baseType);
    if (length > 0) field->PutFieldLong(length, field->Column("LEN"));
    if (decimals > 0) field->PutFieldLong(decimals, field->Column("DEC"));
    field->PutField("T", field->Column("NULL"));
    const int32_t id = field->GetId();
    field->Flush();
    return id;
  }
  void Key(int32_t entity, int32_t fieldId) {
    Put(fieldId, "P_KEY", "T");
    tRef<tEntityDescr> record(new_entity_by_id(model.Get(), entity));
    ASSERT_TRUE(record);
    record->RebuildPrimaryIndex();
  }
  // An alternate key of the entity over the fields, in that order.
  void AlternateKey(int32_t entity, const std::string& name, const std::vector<int32_t>& fields) {
    tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(entity));
    const int32_t record = keys->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> key(keys->GetItem(record));
    std::string columns;
    for (const int32_t field : fields) columns += std::to_string(field) + "|";
    ASSERT_TRUE(key->PutField(name.c_str(), key->FindText("NAME")));
    ASSERT_TRUE(key->PutField(columns.c_str(), key->FindText("COL_LIST")));
    key->PutFieldLong(entity, key->FindText("I_ENTITY"));
    key->Flush();
  }
  // An index of the entity over the fields, in that order; unique with TYPE "U".
  void Index(int32_t entity, const std::string& name, const std::vector<int32_t>& fields, bool unique) {
    std::vector<std::pair<int32_t, bool>> members;
    for (const int32_t field : fields) members.emplace_back(field, false);
    AddIndex(entity, model->PeekId(ID_IDX), 0, name, unique ? "U" : "", false, members);
  }
  // A rule of the model given to the field.
  void Rule(int32_t fieldId, const std::string& name, const std::string& code) {
    tChecksDescr* rules = model->GetRulesDescr();
    ASSERT_NE(rules, nullptr);
    const int32_t record = rules->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> rule(rules->GetItem(record));
    ASSERT_TRUE(rule->PutField(name.c_str(), rule->FindText("NAME")));
    ASSERT_TRUE(rule->PutField(code.c_str(), rule->FindText("CODE")));
    const std::string id = field_text(rule.Get(), "IDENTIFIER").Str();
    rule->Flush();
    Put(fieldId, "I_RULE", id);
  }

  // A check constraint of the table.
  void Constraint(int32_t entity, const std::string& name, const std::string& code) {
    AddObject(tRef<tTableDescr>(model->NewEntityConstraintsDescr(entity)).Get(),
              {{"NAME", name}, {"CODE", code}});
  }
  // A built view (AUTO_SQL) made as the views' browser makes one, with more fields of its record,
  // then its columns as the column editor appends them; its identifier.
  int32_t AddView(const std::string& name, int32_t base, const model_rows::tValues& more,
                  const std::vector<model_rows::tValues>& columns) {
    model_rows::tValues values = {{"V_NAME", name}, {"I_ENTITY", std::to_string(base)}, {"AUTO_SQL", "T"}};
    values.insert(values.end(), more.begin(), more.end());
    const int32_t viewId = AddObject(model->GetLogViewsDescr(), values);
    for (const model_rows::tValues& column : columns) {
      tRef<tVFieldsDescr> set(new tVFieldsDescr(model.Get(), nullptr, viewId));
      const int32_t record = set->Append();
      EXPECT_GT(record, 0) << name;
      tRef<tDescriptor> row(record > 0 ? set->GetItem(record) : nullptr);
      if (!row) continue;
      for (const auto& [field, value] : column)
        EXPECT_TRUE(put_field_text(row.Get(), field, value.c_str())) << name << " " << field << "=" << value;
      row->Flush();
    }
    return viewId;
  }
  // The model's default of a relationship attribute, as the attribute defaults sheet sets it;
  // a new relationship takes it.
  void SetRelationDefault(const char* attribute, const std::string& value) {
    tRef<tMetaDefaultDescr> row(model->GetMetaDefaultsDescr()->FindDefault("DDREL", attribute));
    ASSERT_TRUE(row) << attribute;
    ASSERT_TRUE(put_field_text(row.Get(), "DEF_VALUE", value.c_str())) << attribute;
    row->Flush();
  }
  // The referential-integrity rules of relationships made from now on: delete parent, update
  // parent, insert child, update child.
  void SetRules(const std::string& rules) {
    SetRelationDefault("E_DEL_RULE", rules.substr(0, 1));
    SetRelationDefault("E_UPD_RULE", rules.substr(1, 1));
    SetRelationDefault("E_INS_RULE", rules.substr(2, 1));
    SetRelationDefault("E_UPDC_RUL", rules.substr(3, 1));
  }
  // A relationship made as the diagram's relationship tool makes it ('1' non-identifying, '2'
  // identifying), named; its identifier.
  int32_t Relate(int32_t parentId, int32_t childId, char type, const std::string& name) {
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), parentId, childId, type));
    EXPECT_TRUE(model->InsertObject(relation.Get())) << name;
    const int32_t id = relation->GetId();
    EXPECT_GT(id, 0) << name;
    relation->Flush();
    tRef<tDescriptor> stored(model->GetRelationById(id));
    EXPECT_TRUE(stored) << name;
    if (!stored) return id;
    EXPECT_TRUE(put_field_text(stored.Get(), "NAME", name.c_str())) << name;
    stored->Flush();
    return id;
  }
  // The fields the relationship migrated into its child, in link order.
  std::vector<int32_t> MigratedFields(int32_t relationId) {
    std::vector<int32_t> ids;
    tRef<tUniFieldsDescr> links(model->NewRelationUniFieldsDescr(relationId));
    for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(record)));
      ids.push_back(link->GetFieldId());
    }
    return ids;
  }

  // The script of the wanted action over every object kind; empty with the template error in
  // `error` when refused.
  std::string Script(const std::string& name, int32_t action, std::string& error) {
    WantAll(action);
    const std::size_t shown = boxes.Shown().size();
    const std::string file = Run(name);
    error = boxes.Shown().size() > shown ? boxes.Shown().back().text : "";
    return error.empty() ? read_file(file) : std::string();
  }
  // The create script of every table; empty with the template error in `error` when refused.
  std::string CreateScript(const std::string& name, std::string& error) {
    WantAll(kCrDBNothing);
    Want(kCrDBEntities, kCrDBCreate);
    const std::size_t shown = boxes.Shown().size();
    const std::string file = Run(name);
    error = boxes.Shown().size() > shown ? boxes.Shown().back().text : "";
    return error.empty() ? read_file(file) : std::string();
  }

  // MariaDB: connects "maria" to a new database of that name; false (with a skip) without it.
  bool Maria(const std::string& database) {
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    if (!maria.missing.empty()) return false;
    EXPECT_TRUE(maria.error.empty()) << maria.error;
    if (!maria.error.empty()) return false;
    EXPECT_TRUE(odbc_object()->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                                       ("DSN=" + maria.dsn).c_str(), "", model.Get()))
        << odbc_object()->LastError.Str();
    return MariaRun("DROP DATABASE IF EXISTS `" + database + "`\n;\nCREATE DATABASE `" + database +
                    "` CHARACTER SET utf8mb4\n;\nUSE `" + database + "`");
  }
  // Runs a script text the way the program's runner does: split at lines of only ";".
  bool MariaRun(const std::string& script) { return odbc_test::run_script("maria", script); }
  std::vector<std::string> MariaRows(const std::string& query) {
    return odbc_test::query_rows("maria", query, "|");
  }

  tFirebirdServer* Firebird() { return tFirebirdServer::SharedOrFail(); }
  std::vector<std::string> FirebirdRows(tFirebirdServer& server, const std::string& database,
                                        const std::string& query) {
    return sync_test::query_lines(server, database, query);
  }

  // The script (written as <database>.sql into the test folder) run on a new database of the
  // model's server: Firebird through isql, else MariaDB through ODBC. False with the reason in
  // skip when that server is not at hand; a broken server or a failed run is a failure as well,
  // and so is a script that is empty or, for Firebird, not the text of <database>.sql: a run of
  // nothing proves nothing.
  bool RunOnServer(const std::string& database, const std::string& script, std::string& skip) {
    if (script.find_first_not_of(" \t\r\n") == std::string::npos) {
      ADD_FAILURE() << "no script to run on " << database;
      return false;
    }
    if (IsFirebird()) {
      const std::string file = temp / (database + ".sql");
      if (read_file(file) != script) {
        ADD_FAILURE() << file << " is missing or is not the script given to run on " << database;
        return false;
      }
      tFirebirdServer* server = Firebird();
      if (server == nullptr) {
        skip = "Firebird tests skipped";
        return false;
      }
      std::string output;
      EXPECT_TRUE(server->CreateDatabase(database, output)) << output;
      EXPECT_TRUE(server->RunScript(database, temp / (database + ".sql"), output)) << output << "\n"
                                                                                   << script;
      return !::testing::Test::HasFailure();
    }
    if (!Maria(database)) {
      skip = "MariaDB tests skipped: " + odbc_servers::tOdbcServers::Get().Maria().missing;
      return false;
    }
    EXPECT_TRUE(MariaRun(script)) << odbc_object()->LastError.Str() << "\n" << script;
    return !::testing::Test::HasFailure();
  }
  // The rows of a query on that database: the Firebird one or the MariaDB one, by the model's system.
  std::vector<std::string> ServerRows(const std::string& database, const std::string& firebirdQuery,
                                      const std::string& mariaQuery) {
    if (!IsFirebird()) return MariaRows(mariaQuery);
    tFirebirdServer* server = Firebird();
    return server != nullptr ? FirebirdRows(*server, database, firebirdQuery) : std::vector<std::string>{};
  }

  odbc_test::tRecordingHost odbcHost;
  tOdbcHost* previousOdbcHost = nullptr;
  std::string dbms_ = kMysql;
  tBaseTypes types_ = kMysqlTypes;
};

}  // namespace server_model
