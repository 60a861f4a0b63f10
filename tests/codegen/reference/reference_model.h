#pragma once
// The reference model: twelve entities built only through the program's own operations, so that
// one model holds what a real design holds. Composite keys, identifying, non-identifying and
// self relationships, every referential-integrity rule the model offers (restrict, cascade, set
// null, set default, no action, no change), alternate keys, field rules, rules of the model and
// check constraints of a table, defaults of every kind, every base type of the system, reserved
// words, mixed case and a blank in names; a built view, a sequence and a domain where the
// system's flags allow them, and a procedure when the test gives its code. The same design is
// built for every system: the defaults that only some systems take are built for those alone,
// and a system that quotes no names, or holds only short ones, gets the names of the model made
// plain or short (tReferenceOptions).
//
//   Customer     ID (a rule) | Name, EMAIL (AK_CUSTOMER_EMAIL, a rule; UX_CUSTOMER_NAME)
//   CATEGORY     ID | LABEL
//   PRODUCT      CODE, VARIANT | PRICE (model rule), CATEGORY_ID  <- CATEGORY set default / set default
//   ORDER        ID | ORDERED, STATUS (IX_ORDER_STATUS), CUSTOMER_ID, AMOUNT (domain D_AMOUNT)
//                                                                 <- Customer restrict / cascade
//   ORDER_LINE   ORDER_ID, LINE_NO | CODE, VARIANT, QTY           <- ORDER identifying cascade,
//                                                                    PRODUCT composite restrict
//   SHIPMENT     ID | ORDER_ID, LINE_NO, SHIPPED                  <- ORDER_LINE set null / set null
//   GROUP        KEY | Value
//   EMPLOYEE     ID | MANAGER_ID, GROUP_KEY                       <- itself set null / no change,
//                                                                    GROUP set default / cascade
//   ADDRESS      CUSTOMER_ID, ADDR_NO | CITY (AK_ADDRESS_CITY)    <- Customer identifying cascade
//   NOTE         ID | CUSTOMER_ID, Body Text                      <- Customer no action
//   ALL_TYPES    ID | one column per base type of the system (ALL_TYPES2: those kept apart)
//   DEFAULTS     ID | one column per kind of default
//   V_ORDERS     a built view of ORDER: ID, STATUS and the customer's Name
//   SEQ_ORDER    a sequence;  P_ORDER_COUNT  a procedure (its code from the test)

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "model/dbms_descr.h"
#include "tests/codegen/odbc/server_model_fixture.h"

namespace server_model {

// One column of DEFAULTS: the model's text, the systems that take it (MYSQL 5, FIREBIRD (DIALECT
// 3), and any other: a literal every system takes).
struct tDefaultCase {
  const char* column;
  int32_t tBaseTypes::*type;
  int32_t length;
  int32_t decimals;
  const char* value;
  bool mysql;
  bool firebird;
  bool other = false;
};

// How the model is reduced for a system.
struct tReferenceOptions {
  // The system quotes no names: reserved words and mixed case are renamed, blanks become "_".
  bool plainNames = false;
  // The longest name the system holds (0: as long as the model's): longer ones are shortened.
  std::size_t nameLength = 0;
  // The defaults that name a keyword (ORDER.ORDERED CURRENT_DATE, SHIPMENT.SHIPPED
  // CURRENT_TIMESTAMP); a system that takes only constant defaults goes without them.
  bool keywordDefaults = true;
  // The objects beside the tables: the domain D_AMOUNT (of ORDER.AMOUNT), the sequence
  // SEQ_ORDER, the built view V_ORDERS, and the procedure P_ORDER_COUNT, each where the system's
  // flags have its kind.
  bool objects = false;
  // The CODE of the procedure P_ORDER_COUNT, a whole CREATE statement of the system; none when
  // empty.
  std::string procedureCode;
  // Base types (D_NAME) that a table shares with no other of their kind on this system: their
  // columns go to ALL_TYPES2 instead of ALL_TYPES.
  std::vector<std::string> typesApart;
  // The defaults of DEFAULTS: the cases of this system (MYSQL 5, FIREBIRD (DIALECT 3)), else
  // those marked `other`.
};

// The shortest of the system's name lengths (tables, fields, indexes); 0 when none is set.
inline std::size_t system_name_length(tDataModel* model, const std::string& dbms) {
  tRef<tDbmsDescr> system;
  if (tDbmsesDescr* systems = model->GetDbmsesDescr()) system.Reset(systems->GetDbmsDescr(dbms.c_str()));
  if (!system) return 0;
  int32_t shortest = 0;
  for (const int32_t length : {system->GetEntNameLen(), system->GetFieldNameLen(), system->GetIndexNameLen()})
    if (length > 0 && (shortest == 0 || length < shortest)) shortest = length;
  return static_cast<std::size_t>(shortest);
}

// A name of the model as the system is to hold it.
inline std::string reference_name(const std::string& name, const tReferenceOptions& options) {
  static const std::map<std::string, std::pair<std::string, std::string>> renamed = {
      // quoted -> {plain, short (10 characters)}
      {"Customer", {"CUSTOMER", "CUSTOMER"}},
      {"ORDER", {"ORDERS", "ORDERS"}},
      {"GROUP", {"GROUPS", "GROUPS"}},
      {"KEY", {"GROUP_NO", "GROUP_NO"}},
      {"Value", {"GROUP_VALUE", "GRP_VALUE"}},
      {"Name", {"CUST_NAME", "CUST_NAME"}},
      {"Body Text", {"BODY_TEXT", "BODY_TEXT"}},
      {"CUSTOMER_ID", {"CUSTOMER_ID", "CUST_ID"}},
      {"CATEGORY_ID", {"CATEGORY_ID", "CAT_ID"}},
      {"AK_CUSTOMER_EMAIL", {"AK_CUSTOMER_EMAIL", "AK_CUSTEML"}},
      {"UX_CUSTOMER_NAME", {"UX_CUSTOMER_NAME", "UX_CUSTNAM"}},
      {"IX_ORDER_STATUS", {"IX_ORDER_STATUS", "IX_ORDSTAT"}},
      {"AK_ADDRESS_CITY", {"AK_ADDRESS_CITY", "AK_ADDCITY"}},
      {"FK_PRODUCT_CATEGORY", {"FK_PRODUCT_CATEGORY", "FK_PRODCAT"}},
      {"FK_ORDER_CUSTOMER", {"FK_ORDER_CUSTOMER", "FK_ORDCUST"}},
      {"FK_LINE_ORDER", {"FK_LINE_ORDER", "FK_LINEORD"}},
      {"FK_LINE_PRODUCT", {"FK_LINE_PRODUCT", "FK_LINEPRD"}},
      {"FK_SHIPMENT_LINE", {"FK_SHIPMENT_LINE", "FK_SHIPLIN"}},
      {"FK_EMPLOYEE_MANAGER", {"FK_EMPLOYEE_MANAGER", "FK_EMPMGR"}},
      {"FK_EMPLOYEE_GROUP", {"FK_EMPLOYEE_GROUP", "FK_EMPGRP"}},
      {"FK_ADDRESS_CUSTOMER", {"FK_ADDRESS_CUSTOMER", "FK_ADDCUST"}},
      {"FK_NOTE_CUSTOMER", {"FK_NOTE_CUSTOMER", "FK_NOTCUST"}},
      {"P_ORDER_COUNT", {"P_ORDER_COUNT", "P_ORDCOUNT"}},
  };
  std::string result = name;
  const auto found = renamed.find(name);
  const bool shortNames = options.nameLength > 0 && options.nameLength <= 10;
  if (found != renamed.end() && (options.plainNames || shortNames))
    result = shortNames ? found->second.second : found->second.first;
  if (options.nameLength > 0 && result.size() > options.nameLength) result.resize(options.nameLength);
  return result;
}

inline const std::vector<tDefaultCase>& default_cases() {
  static const std::vector<tDefaultCase> cases = {
      {"D_QUOTED", &tBaseTypes::varchar, 20, 0, "'O''Brien'", true, true, true},
      {"D_BARE", &tBaseTypes::varchar, 10, 0, "B", true, true, true},  // bare text of an older model
      {"D_INT", &tBaseTypes::integer, 0, 0, "5", true, true, true},
      {"D_NEGATIVE", &tBaseTypes::decimal, 10, 2, "-1.5", true, true, true},
      {"D_NULL", &tBaseTypes::varchar, 10, 0, "NULL", true, true, true},
      {"D_DATE", &tBaseTypes::date, 0, 0, "CURRENT_DATE", true, true},
      {"D_STAMP", &tBaseTypes::timestamp, 0, 0, "CURRENT_TIMESTAMP", true, true},
      {"D_CALL", &tBaseTypes::timestamp, 0, 0, "current_timestamp()", true, true},
      {"D_UUID", &tBaseTypes::varchar, 40, 0, "(UUID())", true, false},
      {"D_SUM", &tBaseTypes::integer, 0, 0, "(1 + 2)", true, false},
  };
  return cases;
}

// The model as its descriptors give it, in the names the script uses (the physical name, else
// the name): what every catalog comparison starts from.
struct tModelColumn {
  std::string name;
  std::string typeName;  // D_NAME of the base type, "(*)" and "(,)" included
  std::string sqlName;   // S_NAME of the base type
  int32_t length = 0;
  int32_t decimals = 0;
  bool nullable = false;
  bool key = false;
  char typeLetter = ' ';
  std::string defaultText;  // E_DEFAULT, trimmed
};
struct tModelKey {
  std::string name;
  std::vector<std::string> columns;
  bool unique = false;  // of an index: TYPE "U"
};
struct tModelForeignKey {
  std::string name;
  std::string parent;
  std::vector<std::string> columns;
  std::vector<std::string> parentColumns;
  char deleteRule = ' ';
  char updateRule = ' ';
};
struct tModelTrigger {
  std::string name;
  std::string event;  // EVENT: BI, AU ...
};
struct tModelTable {
  std::string name;
  std::string primaryName;  // of the primary index, else "PK_" and the table's name
  std::vector<tModelColumn> columns;
  std::vector<std::string> primaryKey;
  std::vector<tModelKey> alternateKeys;
  std::vector<tModelKey> indexes;             // other than the primary one
  std::vector<std::string> checks;            // the field rules, in field order
  std::vector<tModelKey> constraints;         // name and, as its one column, the code
  std::vector<tModelForeignKey> foreignKeys;  // the relationships the table is the child of
  std::vector<tModelTrigger> triggers;        // those with code to generate
};

// The alternate keys with a column that allows nulls, by name: a system whose UNIQUE constraints
// take no such column (InterBase) keeps them as unique indexes of their names.
inline std::set<std::string> nullable_key_names(const std::vector<tModelTable>& tables) {
  std::set<std::string> names;
  for (const tModelTable& table : tables)
    for (const tModelKey& key : table.alternateKeys)
      for (const std::string& member : key.columns)
        for (const tModelColumn& column : table.columns)
          if (column.name == member && column.nullable) names.insert(key.name);
  return names;
}
inline bool is_interbase(const std::string& dbms) {
  return dbms.rfind("INTERBASE", 0) == 0;
}

inline std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

class tReferenceModelTest : public tServerModelTest {
 protected:
  // The entities by name and the relationships by name, as built.
  std::map<std::string, int32_t> entities;
  std::map<std::string, int32_t> relations;

  // A key field of the entity.
  int32_t KeyField(int32_t entity, const std::string& name, int32_t type, int32_t length = 0) {
    const int32_t id = Field(entity, name, type, length);
    Key(entity, id);
    return id;
  }
  void NotNull(int32_t field) { Put(field, "NULL", "F"); }
  // An index as the indexes browser makes one: of the dictionary's regular type unless unique,
  // its key built from its members.
  void NewIndex(int32_t entity, const std::string& name, const std::vector<int32_t>& fields, bool unique) {
    const int32_t id = model->PeekId(ID_IDX);
    Index(entity, name, fields, unique);
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), id));
    ASSERT_TRUE(index) << name;
    EXPECT_TRUE(put_field_text(index->GetComponent(0), "TYPE", unique ? "U" : "R")) << name;
    EXPECT_TRUE(put_field_text(index->GetComponent(0), "EXP_BUILD", "T")) << name;
    index->RebuildMembers();
    index->Flush();
  }
  // Four tables A, B, C and D whose keys (declared, with RI triggers, the delete and update rules
  // given) reach D from A by two paths: A to B and C, both to D; FK_<child>_<parent>. Made in the
  // model of the test, its relationships migrating the keys without a question.
  void CascadeDiamond(const char* deleteRule, const char* updateRule) {
    model->PutSetting("MIGRATION", "M");
    model->PutSetting("RELATION_Q", "F");
    model->askForeignIndex = false;
    std::map<std::string, int32_t> tables;
    for (const char* name : {"A", "B", "C", "D"}) {
      tables[name] = Entity(name);
      Key(tables[name], Field(tables[name], std::string(name) + "_ID", Types().integer));
    }
    for (const auto& [parent, child] :
         std::vector<std::pair<const char*, const char*>>{{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}}) {
      const int32_t relation =
          Relate(tables.at(parent), tables.at(child), '1', std::string("FK_") + child + "_" + parent);
      tRef<tDescriptor> row(model->GetRelationById(relation));
      ASSERT_TRUE(row);
      for (const auto& [field, value] :
           std::vector<std::pair<const char*, const char*>>{{"DECLARE_FK", "T"},
                                                            {"RI_TRIGGER", "T"},
                                                            {"E_DEL_RULE", deleteRule},
                                                            {"E_UPD_RULE", updateRule}})
        EXPECT_TRUE(put_field_text(row.Get(), field, value)) << field;
      row->Flush();
    }
  }
  // The identifier of the entity's field of that name.
  int32_t FieldId(int32_t entity, const std::string& name) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    const int32_t record = fields->FindName(name.c_str());
    tRef<tFieldDescr> field(record > 0 ? static_cast<tFieldDescr*>(fields->GetItem(record)) : nullptr);
    return field ? field->GetId() : 0;
  }
  // The relationship with the rules (delete, update, insert, update child), and its migrated
  // fields renamed as a designer names them (an empty name keeps the migrated one).
  int32_t Relationship(const std::string& parent, const std::string& child, char type,
                       const std::string& name, const std::string& rules,
                       const std::vector<std::string>& names = {}) {
    SetRules(rules);
    const int32_t id = Relate(entities.at(parent), entities.at(child), type, N(name));
    relations[name] = id;
    // A new relationship with a declared key takes only rules the server declares; the
    // referential-integrity sheet sets the others (set default) afterwards.
    tRef<tDescriptor> relation(model->GetRelationById(id));
    EXPECT_TRUE(relation) << name;
    if (!relation) return id;
    const char* ruleFields[] = {"E_DEL_RULE", "E_UPD_RULE", "E_INS_RULE", "E_UPDC_RUL"};
    for (std::size_t at = 0; at < 4; ++at)
      EXPECT_TRUE(put_field_text(relation.Get(), ruleFields[at], rules.substr(at, 1).c_str())) << name;
    relation->Flush();
    const std::vector<int32_t> fields = MigratedFields(id);
    EXPECT_EQ(fields.size(), names.empty() ? fields.size() : names.size()) << name;
    for (std::size_t at = 0; at < names.size() && at < fields.size(); ++at)
      if (!names[at].empty()) Put(fields[at], "NAME", N(names[at]));
    return id;
  }
  int32_t MigratedField(const std::string& relation, std::size_t at = 0) {
    const std::vector<int32_t> fields = MigratedFields(relations.at(relation));
    return at < fields.size() ? fields[at] : 0;
  }
  // The base-type column name of ALL_TYPES for a type name ("DOUBLE PRECISION" T_DOUBLE_PRECISION).
  static std::string TypeColumn(const std::string& typeName) {
    std::string column = "T_";
    for (const char character : typeName) {
      if (character == '(') break;
      column += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
    }
    while (!column.empty() && column.back() == '_') column.pop_back();
    return column;
  }

  std::string DbName(tDescriptor* record, const char* nameField = "NAME") {
    const std::string physical = trimmed(field_text(record, "PH_NAME").Str());
    return physical.empty() ? trimmed(field_text(record, nameField).Str()) : physical;
  }
  std::string FieldName(int32_t fieldId) {
    tRef<tFieldDescr> field(FieldRecord(fieldId));
    return field ? DbName(field.Get()) : "?" + std::to_string(fieldId);
  }
  std::string EntityName(int32_t entityId) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), entityId));
    return entity ? DbName(entity.Get()) : "?" + std::to_string(entityId);
  }
  // The rule of a field, as written for it: its model rule's code, else its own.
  std::string FieldRule(tFieldDescr* field) {
    const int32_t ruleId = static_cast<int32_t>(std::atol(field_text(field, "I_RULE").Str()));
    if (ruleId <= 0) return trimmed(field_text(field, "RULE_EXP").Str());
    tChecksDescr* rules = model->GetRulesDescr();
    for (int32_t at = rules->First(); at > 0; at = rules->Skip(at, 1)) {
      tRef<tDescriptor> check(rules->GetItem(at));
      if (std::atol(field_text(check.Get(), "IDENTIFIER").Str()) == ruleId)
        return trimmed(field_text(check.Get(), "CODE").Str());
    }
    return "";
  }
  // Whether a migrated field's rule is its parent key field's, taken over under another name:
  // the parent's check keeps it.
  bool IsRuleOfParent(int32_t entityId, tFieldDescr* field, const std::string& rule) {
    tRef<tRelationsDescr> parents(model->NewChildRelationsDescr(entityId));
    for (int32_t record = parents->First(); record > 0; record = parents->Skip(record, 1)) {
      tRef<tDescriptor> relation(parents->GetItem(record));
      const int32_t parentId = field->GetParentFieldId(
          static_cast<int32_t>(std::atol(field_text(relation.Get(), "IDENTIFIER").Str())));
      tRef<tFieldDescr> parent(parentId > 0 ? FieldRecord(parentId) : tRef<tFieldDescr>());
      if (parent && FieldRule(parent.Get()) == rule && DbName(parent.Get()) != DbName(field)) return true;
    }
    return false;
  }

  // Every entity of the model with what the script makes of it.
  std::vector<tModelTable> ModelTables() {
    std::vector<tModelTable> tables;
    for (const auto& [built, entityId] : entities) {
      tModelTable table;
      table.name = EntityName(entityId);
      tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
      for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
        tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
        tModelColumn column;
        column.name = DbName(field.Get());
        const tTypeObj* type = tBaseDomainsDescr::FindType(field->GetTypeId());
        column.typeName = type != nullptr ? type->name.Str() : "?";
        column.sqlName = type != nullptr ? type->sqlName.Str() : "?";
        column.length = field->GetLen();
        column.decimals = field->GetDec();
        column.key = field->IsKey();
        column.nullable = field->IsNull() && !column.key;
        column.typeLetter = type != nullptr && !type->type.IsEmpty() ? *type->type.Str() : ' ';
        column.defaultText = trimmed(field_text(field.Get(), "E_DEFAULT").Str());
        if (column.key) table.primaryKey.push_back(column.name);
        const std::string rule = FieldRule(field.Get());
        if (!rule.empty() && !IsRuleOfParent(entityId, field.Get(), rule)) table.checks.push_back(rule);
        table.columns.push_back(column);
      }
      tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(entityId));
      for (int32_t record = keys->First(); record > 0; record = keys->Skip(record, 1)) {
        tRef<tDescriptor> key(keys->GetItem(record));
        tModelKey alternate{DbName(key.Get()), {}};
        std::string list = field_text(key.Get(), "COL_LIST").Str();
        for (std::size_t start = 0; start < list.size();) {
          const std::size_t end = list.find('|', start);
          const std::string item = trimmed(list.substr(start, end - start));
          if (!item.empty()) alternate.columns.push_back(FieldName(std::stoi(item)));
          if (end == std::string::npos) break;
          start = end + 1;
        }
        table.alternateKeys.push_back(alternate);
      }
      tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entityId));
      for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
        tRef<tDescriptor> index(indexes->GetItem(record));
        if (trimmed(field_text(index.Get(), "P_INDEX").Str()) == "T") {
          table.primaryName = DbName(index.Get());
          continue;
        }
        tModelKey other{DbName(index.Get()), {}, trimmed(field_text(index.Get(), "TYPE").Str()) == "U"};
        tRef<tIndexFieldsDescr> members(model->NewIndexFieldsDescr(
            static_cast<int32_t>(std::atol(field_text(index.Get(), "IDENTIFIER").Str()))));
        for (int32_t at = members->First(); at > 0; at = members->Skip(at, 1)) {
          tRef<tDescriptor> member(members->GetItem(at));
          other.columns.push_back(
              FieldName(static_cast<int32_t>(std::atol(field_text(member.Get(), "I_FIELD").Str()))));
        }
        table.indexes.push_back(other);
      }
      if (table.primaryName.empty()) table.primaryName = "PK_" + table.name;
      tRef<tConstraintsDescr> checks(model->NewEntityConstraintsDescr(entityId));
      for (int32_t record = checks->First(); record > 0; record = checks->Skip(record, 1)) {
        tRef<tDescriptor> check(checks->GetItem(record));
        table.constraints.push_back({DbName(check.Get()), {trimmed(field_text(check.Get(), "CODE").Str())}});
      }
      tRef<tRelationsDescr> children(model->NewChildRelationsDescr(entityId));
      for (int32_t record = children->First(); record > 0; record = children->Skip(record, 1)) {
        tRef<tDescriptor> relation(children->GetItem(record));
        const int32_t relationId =
            static_cast<int32_t>(std::atol(field_text(relation.Get(), "IDENTIFIER").Str()));
        tModelForeignKey key;
        key.name = DbName(relation.Get());
        key.parent =
            EntityName(static_cast<int32_t>(std::atol(field_text(relation.Get(), "I_PARENT").Str())));
        for (const int32_t fieldId : MigratedFields(relationId)) {
          key.columns.push_back(FieldName(fieldId));
          tRef<tFieldDescr> field(FieldRecord(fieldId));
          key.parentColumns.push_back(FieldName(field ? field->GetParentFieldId(relationId) : 0));
        }
        key.deleteRule = *field_text(relation.Get(), "E_DEL_RULE").Str();
        key.updateRule = *field_text(relation.Get(), "E_UPD_RULE").Str();
        table.foreignKeys.push_back(key);
      }
      tRef<tEntTriggersDescr> triggers(model->NewEntityTriggersDescr(entityId));
      for (int32_t record = triggers->First(); record > 0; record = triggers->Skip(record, 1)) {
        tRef<tDescriptor> trigger(triggers->GetItem(record));
        bool riCode = false;
        if (!model->TriggerNeedsCode(
                static_cast<int32_t>(std::atol(field_text(trigger.Get(), "IDENTIFIER").Str())), riCode))
          continue;
        table.triggers.push_back({DbName(trigger.Get()), trimmed(field_text(trigger.Get(), "EVENT").Str())});
      }
      tables.push_back(table);
    }
    return tables;
  }

  // A name of the model as this system holds it (tReferenceOptions).
  std::string N(const std::string& name) const { return reference_name(name, reduction); }

  void BuildReference(const std::string& modelName, const std::string& dbms,
                      const tReferenceOptions& reduced = {}) {
    reduction = reduced;
    NewModel(modelName, dbms);
    if (HasFatalFailure()) return;
    model->PutSetting("FRGN_CODE", "T");  // "Declare Foreign Keys" of the model's settings
    model->PutSetting("TRIG_CODE", "T");  // "Generate RI Triggers"
    model->PutSetting("MIGRATION", "M");
    model->PutSetting("RELATION_Q", "F");
    model->askForeignIndex = false;
    const tBaseTypes& types = Types();
    ASSERT_TRUE(types.integer > 0 && types.varchar > 0 && types.decimal > 0 && types.date > 0) << dbms;
    tRef<tDbmsDescr> system;
    if (tDbmsesDescr* systems = model->GetDbmsesDescr()) system.Reset(systems->GetDbmsDescr(dbms.c_str()));
    ASSERT_TRUE(system) << dbms;
    auto flag = [&](const char* name) { return system->Flag(name); };
    for (const char* name : {"Customer", "CATEGORY", "PRODUCT", "ORDER", "ORDER_LINE", "SHIPMENT", "GROUP",
                             "EMPLOYEE", "ADDRESS", "NOTE", "ALL_TYPES", "DEFAULTS"})
      entities[name] = Entity(N(name));

    const int32_t customer = entities["Customer"];
    Put(KeyField(customer, "ID", types.integer), "RULE_EXP", "ID > 0");  // taken over by migrated keys
    const int32_t customerName = Field(customer, N("Name"), types.varchar, 40);
    NotNull(customerName);
    Put(customerName, "E_DEFAULT", "'nobody'");
    const int32_t email = Field(customer, "EMAIL", types.varchar, 60);
    Put(email, "RULE_EXP", "EMAIL <> ''");
    AlternateKey(customer, N("AK_CUSTOMER_EMAIL"), {email});

    const int32_t category = entities["CATEGORY"];
    KeyField(category, "ID", types.smallint);
    NotNull(Field(category, "LABEL", types.varchar, 30));

    const int32_t product = entities["PRODUCT"];
    KeyField(product, "CODE", types.character, 8);
    KeyField(product, "VARIANT", types.smallint);
    const int32_t price = Field(product, "PRICE", types.decimal, 10, 2);
    Put(price, "E_DEFAULT", "0");
    Rule(price, "R_PRICE", "PRICE >= 0");
    Relationship("CATEGORY", "PRODUCT", '1', "FK_PRODUCT_CATEGORY", "DDRR", {"CATEGORY_ID"});
    Put(MigratedField("FK_PRODUCT_CATEGORY"), "E_DEFAULT", "0");

    const int32_t order = entities["ORDER"];
    KeyField(order, "ID", types.integer);
    const int32_t ordered = Field(order, "ORDERED", types.date);
    if (reduction.keywordDefaults) Put(ordered, "E_DEFAULT", "CURRENT_DATE");
    const int32_t status = Field(order, "STATUS", types.character, 1);
    NotNull(status);
    Put(status, "E_DEFAULT", "'N'");
    Put(status, "RULE_EXP", "STATUS IN ('N', 'S')");
    Relationship("Customer", "ORDER", '1', "FK_ORDER_CUSTOMER", "RCRR", {"CUSTOMER_ID"});
    NotNull(MigratedField("FK_ORDER_CUSTOMER"));
    NewIndex(order, N("IX_ORDER_STATUS"), {status, ordered}, false);
    NewIndex(customer, N("UX_CUSTOMER_NAME"), {customerName, email}, true);

    const int32_t line = entities["ORDER_LINE"];
    Relationship("ORDER", "ORDER_LINE", '2', "FK_LINE_ORDER", "CCRR", {"ORDER_ID"});
    KeyField(line, "LINE_NO", types.integer);
    const int32_t quantity = Field(line, "QTY", types.integer);
    Put(quantity, "E_DEFAULT", "1");
    Put(quantity, "RULE_EXP", "QTY > 0");
    Relationship("PRODUCT", "ORDER_LINE", '1', "FK_LINE_PRODUCT", "RRRR");
    Constraint(line, "CK_LINE_NO", "LINE_NO BETWEEN 1 AND 999");

    const int32_t shipment = entities["SHIPMENT"];
    KeyField(shipment, "ID", types.integer);
    Relationship("ORDER_LINE", "SHIPMENT", '1', "FK_SHIPMENT_LINE", "NNRR");
    // Keys set null take nulls (a system whose migration makes them NOT NULL gets them so too,
    // as the designer's fields sheet makes them).
    for (const int32_t migrated : MigratedFields(relations.at("FK_SHIPMENT_LINE")))
      Put(migrated, "NULL", "T");
    const int32_t shipped = Field(shipment, "SHIPPED", types.timestamp);
    if (reduction.keywordDefaults) Put(shipped, "E_DEFAULT", "CURRENT_TIMESTAMP");

    const int32_t group = entities["GROUP"];
    KeyField(group, N("KEY"), types.integer);
    Field(group, N("Value"), types.varchar, 20);

    const int32_t employee = entities["EMPLOYEE"];
    KeyField(employee, "ID", types.integer);
    Relationship("EMPLOYEE", "EMPLOYEE", '1', "FK_EMPLOYEE_MANAGER", "NRRG", {"MANAGER_ID"});
    Put(MigratedField("FK_EMPLOYEE_MANAGER"), "NULL", "T");
    Relationship("GROUP", "EMPLOYEE", '1', "FK_EMPLOYEE_GROUP", "DCRR", {"GROUP_KEY"});
    Put(MigratedField("FK_EMPLOYEE_GROUP"), "E_DEFAULT", "0");

    const int32_t address = entities["ADDRESS"];
    Relationship("Customer", "ADDRESS", '2', "FK_ADDRESS_CUSTOMER", "CCRR", {"CUSTOMER_ID"});
    KeyField(address, "ADDR_NO", types.smallint);
    const int32_t city = Field(address, "CITY", types.varchar, 30);
    AlternateKey(address, N("AK_ADDRESS_CITY"), {MigratedField("FK_ADDRESS_CUSTOMER"), city});

    const int32_t note = entities["NOTE"];
    KeyField(note, "ID", types.integer);
    Relationship("Customer", "NOTE", '1', "FK_NOTE_CUSTOMER", "IIII", {"CUSTOMER_ID"});
    Field(note, N("Body Text"), types.varchar, 200);

    const int32_t allTypes = entities["ALL_TYPES"];
    KeyField(allTypes, "ID", types.integer);
    pTypeObj_tCollect* baseTypes = tBaseDomainsDescr::GetDbmsTypes(dbms.c_str());
    ASSERT_NE(baseTypes, nullptr) << dbms;
    std::set<std::string> typeColumns;
    int32_t apart = 0;
    if (!reduction.typesApart.empty()) {
      apart = Entity(N("ALL_TYPES2"));
      entities["ALL_TYPES2"] = apart;
      KeyField(apart, "ID", types.integer);
    }
    for (int32_t index = 1; index <= baseTypes->Count(); ++index) {
      const tTypeObj* type = baseTypes->At(index);
      const bool away = std::find(reduction.typesApart.begin(), reduction.typesApart.end(),
                                  type->name.Str()) != reduction.typesApart.end();
      std::string column = N(TypeColumn(type->name.Str()));
      for (int32_t suffix = 2; !typeColumns.insert(column).second; ++suffix) {
        const std::string tail = std::to_string(suffix);
        column = N(TypeColumn(type->name.Str()));
        if (reduction.nameLength > 0 && column.size() + tail.size() > reduction.nameLength)
          column.resize(reduction.nameLength - tail.size());
        column += tail;
      }
      const int32_t field = Field(away ? apart : allTypes, column, type->identifier);
      // A type of listed values (MYSQL 5's ENUM and SET) takes its values as the field's list.
      const std::string sqlName = type->sqlName.Str();
      if (sqlName == "ENUM" || sqlName == "SET") Put(field, "ENUMTYPE", "a|a|bb|bb|");
    }

    const int32_t defaults = entities["DEFAULTS"];
    KeyField(defaults, "ID", types.integer);
    for (const tDefaultCase& test : default_cases()) {
      if (!(is_firebird_dialect3(dbms) ? test.firebird : dbms == kMysql ? test.mysql : test.other)) continue;
      Put(Field(defaults, test.column, types.*test.type, test.length, test.decimals), "E_DEFAULT",
          test.value);
    }
    if (!reduction.objects) return;

    // The objects of the model beside the tables, where the system has them.
    if (flag("S_DOMAIN")) {
      const tTypeObj* decimal = tBaseDomainsDescr::FindType(types.decimal);
      ASSERT_NE(decimal, nullptr) << dbms;
      const int32_t domain = AddObject(model->GetDomainsDescr(), {{"D_NAME", N("D_AMOUNT")},
                                                                  {"CATEGORY", "U"},
                                                                  {"I_TYPE", std::to_string(types.decimal)},
                                                                  {"TYPE", decimal->type.Str()},
                                                                  {"LEN", "12"},
                                                                  {"DEC", "2"},
                                                                  {"NULL", "T"}});
      Field(order, "AMOUNT", domain);
    }
    if (flag("S_SEQUENCE")) AddObject(model->GetSequencesDescr(), {{"NAME", N("SEQ_ORDER")}});
    if (flag("S_PROCEDUR") && !reduction.procedureCode.empty())
      AddObject(model->GetProceduresDescr(), {{"NAME", N("P_ORDER_COUNT")},
                                              {"TYPE", "PROCEDURE"},
                                              {"ACTION", "C"},
                                              {"CODE", reduction.procedureCode}});
    if (flag("S_VIEW")) {
      const std::string orderId = std::to_string(order);
      AddView(N("V_ORDERS"), order, {},
              {{{"I_FIELD", std::to_string(FieldId(order, "ID"))},
                {"I_ENTITY", orderId},
                {"NAME", "ID"},
                {"NUMBER", "1"}},
               {{"I_FIELD", std::to_string(FieldId(order, "STATUS"))},
                {"I_ENTITY", orderId},
                {"NAME", "STATUS"},
                {"NUMBER", "2"},
                {"ORDER", "1"}}});
    }
  }

  tReferenceOptions reduction;  // how the model was reduced for its system
};

}  // namespace server_model
