#pragma once
// The reference model: twelve entities built only through the program's own operations, so that
// one model holds what a real design holds. Composite keys, identifying, non-identifying and
// self relationships, every referential-integrity rule the model offers (restrict, cascade, set
// null, set default, no action, no change), alternate keys, field rules, rules of the model and
// check constraints of a table, defaults of every kind, every base type of the system, reserved
// words and mixed case as names. The same design is built for MYSQL 5 and FIREBIRD (DIALECT 3);
// the defaults that only one system takes are built for that system alone.
//
//   Customer     ID (a rule) | Name, EMAIL (AK_CUSTOMER_EMAIL, a rule; UX_CUSTOMER_NAME)
//   CATEGORY     ID | LABEL
//   PRODUCT      CODE, VARIANT | PRICE (model rule), CATEGORY_ID  <- CATEGORY set default / set default
//   ORDER        ID | ORDERED, STATUS (IX_ORDER_STATUS), CUSTOMER_ID  <- Customer restrict / cascade
//   ORDER_LINE   ORDER_ID, LINE_NO | CODE, VARIANT, QTY           <- ORDER identifying cascade,
//                                                                    PRODUCT composite restrict
//   SHIPMENT     ID | ORDER_ID, LINE_NO, SHIPPED                  <- ORDER_LINE set null / set null
//   GROUP        KEY | Value
//   EMPLOYEE     ID | MANAGER_ID, GROUP_KEY                       <- itself set null / no change,
//                                                                    GROUP set default / cascade
//   ADDRESS      CUSTOMER_ID, ADDR_NO | CITY (AK_ADDRESS_CITY)    <- Customer identifying cascade
//   NOTE         ID | CUSTOMER_ID, BODY                           <- Customer no action
//   ALL_TYPES    ID | one column per base type of the system
//   DEFAULTS     ID | one column per kind of default

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "tests/codegen/odbc/server_model_fixture.h"

namespace server_model {

// One column of DEFAULTS: the model's text, the systems that take it.
struct tDefaultCase {
  const char* column;
  int32_t tBaseTypes::*type;
  int32_t length;
  int32_t decimals;
  const char* value;
  bool mysql;
  bool firebird;
};

inline const std::vector<tDefaultCase>& default_cases() {
  static const std::vector<tDefaultCase> cases = {
      {"D_QUOTED", &tBaseTypes::varchar, 20, 0, "'O''Brien'", true, true},
      {"D_BARE", &tBaseTypes::varchar, 10, 0, "B", true, true},  // bare text of an older model
      {"D_INT", &tBaseTypes::integer, 0, 0, "5", true, true},
      {"D_NEGATIVE", &tBaseTypes::decimal, 10, 2, "-1.5", true, true},
      {"D_NULL", &tBaseTypes::varchar, 10, 0, "NULL", true, true},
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
    const int32_t id = Relate(entities.at(parent), entities.at(child), type, name);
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
      if (!names[at].empty()) Put(fields[at], "NAME", names[at]);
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
      column += (character == ' ') ? '_' : character;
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

  void BuildReference(const std::string& modelName, const std::string& dbms) {
    NewModel(modelName, dbms);
    if (HasFatalFailure()) return;
    model->PutSetting("FRGN_CODE", "T");  // "Declare Foreign Keys" of the model's settings
    model->PutSetting("TRIG_CODE", "T");  // "Generate RI Triggers"
    model->PutSetting("MIGRATION", "M");
    model->PutSetting("RELATION_Q", "F");
    model->askForeignIndex = false;
    const tBaseTypes& types = Types();
    const bool firebird = IsFirebird();
    for (const char* name : {"Customer", "CATEGORY", "PRODUCT", "ORDER", "ORDER_LINE", "SHIPMENT", "GROUP",
                             "EMPLOYEE", "ADDRESS", "NOTE", "ALL_TYPES", "DEFAULTS"})
      entities[name] = Entity(name);

    const int32_t customer = entities["Customer"];
    Put(KeyField(customer, "ID", types.integer), "RULE_EXP", "ID > 0");  // taken over by migrated keys
    const int32_t customerName = Field(customer, "Name", types.varchar, 40);
    NotNull(customerName);
    Put(customerName, "E_DEFAULT", "'nobody'");
    const int32_t email = Field(customer, "EMAIL", types.varchar, 60);
    Put(email, "RULE_EXP", "EMAIL <> ''");
    AlternateKey(customer, "AK_CUSTOMER_EMAIL", {email});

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
    Put(Field(order, "ORDERED", types.date), "E_DEFAULT", "CURRENT_DATE");
    const int32_t status = Field(order, "STATUS", types.character, 1);
    NotNull(status);
    Put(status, "E_DEFAULT", "'N'");
    Put(status, "RULE_EXP", "STATUS IN ('N', 'S')");
    Relationship("Customer", "ORDER", '1', "FK_ORDER_CUSTOMER", "RCRR", {"CUSTOMER_ID"});
    NotNull(MigratedField("FK_ORDER_CUSTOMER"));
    Index(order, "IX_ORDER_STATUS", {status, FieldId(order, "ORDERED")}, false);
    Index(customer, "UX_CUSTOMER_NAME", {customerName, email}, true);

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
    Put(Field(shipment, "SHIPPED", types.timestamp), "E_DEFAULT", "CURRENT_TIMESTAMP");

    const int32_t group = entities["GROUP"];
    KeyField(group, "KEY", types.integer);
    Field(group, "Value", types.varchar, 20);

    const int32_t employee = entities["EMPLOYEE"];
    KeyField(employee, "ID", types.integer);
    Relationship("EMPLOYEE", "EMPLOYEE", '1', "FK_EMPLOYEE_MANAGER", "NRRG", {"MANAGER_ID"});
    Relationship("GROUP", "EMPLOYEE", '1', "FK_EMPLOYEE_GROUP", "DCRR", {"GROUP_KEY"});
    Put(MigratedField("FK_EMPLOYEE_GROUP"), "E_DEFAULT", "0");

    const int32_t address = entities["ADDRESS"];
    Relationship("Customer", "ADDRESS", '2', "FK_ADDRESS_CUSTOMER", "CCRR", {"CUSTOMER_ID"});
    KeyField(address, "ADDR_NO", types.smallint);
    const int32_t city = Field(address, "CITY", types.varchar, 30);
    AlternateKey(address, "AK_ADDRESS_CITY", {MigratedField("FK_ADDRESS_CUSTOMER"), city});

    const int32_t note = entities["NOTE"];
    KeyField(note, "ID", types.integer);
    Relationship("Customer", "NOTE", '1', "FK_NOTE_CUSTOMER", "IIII", {"CUSTOMER_ID"});
    Field(note, "BODY", types.varchar, 200);

    const int32_t allTypes = entities["ALL_TYPES"];
    KeyField(allTypes, "ID", types.integer);
    pTypeObj_tCollect* baseTypes = tBaseDomainsDescr::GetDbmsTypes(dbms.c_str());
    ASSERT_NE(baseTypes, nullptr) << dbms;
    for (int32_t index = 1; index <= baseTypes->Count(); ++index) {
      const tTypeObj* type = baseTypes->At(index);
      Field(allTypes, TypeColumn(type->name.Str()), type->identifier);
    }

    const int32_t defaults = entities["DEFAULTS"];
    KeyField(defaults, "ID", types.integer);
    for (const tDefaultCase& test : default_cases()) {
      if (!(firebird ? test.firebird : test.mysql)) continue;
      Put(Field(defaults, test.column, types.*test.type, test.length, test.decimals), "E_DEFAULT",
          test.value);
    }
  }
};

}  // namespace server_model
