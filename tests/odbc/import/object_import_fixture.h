#pragma once
// A model of a database system with entities and fields made the way the program makes them
// (entities inserted, fields appended with a base type applied, keys set and the primary index
// rebuilt), catalog items built as the readers build them, and readers of the records the
// importers write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "tests/support/model_rows.h"

namespace object_import_test {

// MYSQL 5 base types (DDDEFDOM identifiers).
constexpr int32_t kMysqlInteger = 92208;
constexpr int32_t kMysqlVarchar = 92201;

class tObjectImportTest : public model_rows::tModelRowsTest {
 protected:
  virtual const char* Dbms() const { return "MYSQL 5"; }
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    CreateModel("Shop", Dbms());
  }

  // An entity inserted the way the diagram's entity tool inserts one; its identifier.
  int32_t Entity(const std::string& name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), name.c_str(), name.c_str(), Dbms(), false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    const int32_t id = entity->GetId();
    entity->Flush();
    return id;
  }
  // A field appended to the entity with a base type (or a domain) applied; its identifier.
  int32_t Field(int32_t entity, const std::string& name, int32_t domain) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0);
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    field->PutField(name.c_str(), field->Column("NAME"));
    field->PutFieldLong(domain, field->Column("I_DOMAIN"));
    field->ApplyDomain(domain);
    const int32_t id = field->GetId();
    field->Flush();
    return id;
  }
  void Key(int32_t entity, int32_t fieldId) {
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), fieldId));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->PutField("T", field->Column("P_KEY")));
    field->Flush();
    tRef<tEntityDescr> record(new_entity_by_id(model.Get(), entity));
    ASSERT_TRUE(record);
    record->RebuildPrimaryIndex();
  }
  std::string FieldText(int32_t fieldId, const char* column) {
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), fieldId));
    return field ? std::string(field_text(field.Get(), column).Str()) : std::string("<none>");
  }

  // "NAME|field=value|..." of every record of the set, in the set's order.
  static std::vector<std::string> Rows(tDescriptor* set, const char* nameField,
                                       const std::vector<const char*>& fields) {
    std::vector<std::string> rows;
    if (set == nullptr) return rows;
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(set->GetItem(record));
      if (!row) continue;
      std::string text = field_text(row.Get(), nameField).Str();
      for (const char* field : fields)
        text += std::string("|") + field + "=" + field_text(row.Get(), field).Str();
      rows.push_back(text);
    }
    return rows;
  }
};

// Catalog items as the readers make them.
template <class tItem>
tItem* add_item(tOdbcItemList* list, const std::string& name) {
  tRef<tItem> item(new tItem);
  item->Name = name.c_str();
  list->Add(item.Get());
  return item.Get();
}

inline tOdbcCodeObject* code_object(tOdbcItemList* list, const std::string& name, const std::string& text,
                                    const std::string& owner = "") {
  tOdbcCodeObject* item = add_item<tOdbcCodeObject>(list, name);
  item->Text = text.c_str();
  item->Owner = owner.c_str();
  return item;
}

}  // namespace object_import_test
