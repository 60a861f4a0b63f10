// The record-defaults fill, with the model's attribute defaults, and its cache of one table's
// filled record image.

#include "dictionary/core/obj_descr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dictionary/objects/meta_default_descr.h"
#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "platform/xbase/table.h"
#include "tests/dictionary/core/relation_test_support.h"
#include "tests/support/temp_folder.h"

namespace obj_descr_test {

namespace {

// What the meta dictionary says of one field.
struct tMetaRow {
  const char* category;
  const char* type;
  const char* defaultValue;
};

// A meta record with the items the fill reads.
class tFakeMeta : public tLinearDescr {
 public:
  explicit tFakeMeta(const tMetaRow& row) : values_{row.defaultValue, row.category, row.type, "", ""} {}
  int32_t Count() override { return 5; }
  tTmpStr ItemText(int32_t handle) override {
    return handle >= 1 && handle <= 5 ? tTmpStr(kNames[handle - 1]) : tTmpStr();
  }
  int32_t FindText(const tStr& text) override {
    for (int32_t index = 0; index < 5; ++index) {
      if (text == tStr(kNames[index])) return index + 1;
    }
    return -1;
  }
  bool GetField(tString& out, int32_t handle) override {
    if (handle < 1 || handle > 5) return false;
    out = values_[handle - 1].c_str();
    return true;
  }

 private:
  static constexpr const char* kNames[5] = {"DEF_VALUE", "CATEGORY", "TYPE", "NAME", "D_NAME"};
  std::string values_[5];
};

// A record of a real table whose fields are described by the rows given per field name.
class tDescribedRecord : public tRecordDescr {
 public:
  tDescribedRecord(tTableDescr* table, int32_t record, const std::map<std::string, tMetaRow>* rows,
                   int* asked)
      : tRecordDescr(table, record), rows_(rows), asked_(asked) {}
  tDescriptor* GetItem(int32_t field) override {
    ++*asked_;
    const auto found = rows_->find(ItemText(field).Str());
    return found == rows_->end() ? nullptr : new tFakeMeta(found->second);
  }

 private:
  const std::map<std::string, tMetaRow>* rows_;
  int* asked_;
};

class FillRecordDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    tCodeBase::Instance()->Init();
    clear_record_defaults_cache();
  }
  void TearDown() override { clear_record_defaults_cache(); }

  // A table with the fields, one appended record per call of NewRecord.
  void MakeTable(const std::vector<tFieldDef>& fieldDefs, const char* name = "DDENT") {
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    for (const tFieldDef& def : fieldDefs) fields->AddField(def.name, def.type, def.length, def.decimals);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    table.Reset(new tTableDescr((temp / name).c_str(), fields.Get(), tags.Get()));
    ASSERT_TRUE(table->IsOpen());
  }
  tDescribedRecord* NewRecord(int identifier) {
    const int32_t record = table->Append();
    auto* row = new tDescribedRecord(table.Get(), record, &rows, &asked);
    if (identifier > 0) row->PutFieldLong(identifier, table->FieldNumber("IDENTIFIER"));
    return row;
  }
  std::string Value(tDescriptor* row, const char* field) {
    tString value;
    row->GetField(value, table->FieldNumber(field));
    return tString(value.Trim()).Str();
  }

  tTempFolder temp;
  tRef<tTableDescr> table;
  std::map<std::string, tMetaRow> rows;
  int asked = 0;
};

TEST_F(FillRecordDefaults, DefaultsByCategoryTypeAndFormat) {
  MakeTable({{"IDENTIFIER", 'N', 10, 0},
             {"COUNT", 'N', 5, 0},
             {"ACTIVE", 'L', 1, 0},
             {"NAME", 'C', 20, 0},
             {"TITLE", 'C', 20, 0},
             {"FIXED", 'C', 20, 0},
             {"ODD", 'C', 20, 0},
             {"TWO", 'C', 20, 0}});
  rows = {{"COUNT", {"U", "N", ""}},   {"ACTIVE", {"U", "L", ""}},     {"NAME", {"M", "C", "  Entity_%d  "}},
          {"TITLE", {"M", "C", ""}},   {"FIXED", {"X", "C", "never"}}, {"ODD", {"U", "C", "%s here"}},
          {"TWO", {"U", "C", "%d-%d"}}};
  tRef<tDescribedRecord> row(NewRecord(12));
  fill_record_defaults(row.Get(), nullptr, nullptr);
  EXPECT_EQ(Value(row.Get(), "COUNT"), "0");
  EXPECT_EQ(Value(row.Get(), "ACTIVE"), "F");
  EXPECT_EQ(Value(row.Get(), "NAME"), "Entity_12");
  EXPECT_EQ(Value(row.Get(), "TITLE"), "");       // an "M" field without default stays empty
  EXPECT_EQ(Value(row.Get(), "FIXED"), "");       // other categories are left alone
  EXPECT_EQ(Value(row.Get(), "ODD"), "%s here");  // not one integer conversion: unchanged
  EXPECT_EQ(Value(row.Get(), "TWO"), "%d-%d");
}

TEST_F(FillRecordDefaults, WithoutAnIdentifierTheFormatIsWrittenUnchanged) {
  MakeTable({{"NAME", 'C', 20, 0}});
  rows = {{"NAME", {"U", "C", "Entity_%d"}}};
  tRef<tDescribedRecord> row(NewRecord(0));
  fill_record_defaults(row.Get(), nullptr, nullptr);
  EXPECT_EQ(Value(row.Get(), "NAME"), "Entity_%d");
}

TEST_F(FillRecordDefaults, SameTableHandleCopiesTheCachedImage) {
  MakeTable({{"IDENTIFIER", 'N', 10, 0}, {"NAME", 'C', 20, 0}});
  rows = {{"NAME", {"U", "C", "Ent_%d"}}};
  tXbTable* handle = table->GetBaseHandle();
  tRef<tDescribedRecord> first(NewRecord(12));
  fill_record_defaults(first.Get(), nullptr, handle);
  EXPECT_EQ(Value(first.Get(), "NAME"), "Ent_12");
  const int askedAfterFirst = asked;

  tRef<tDescribedRecord> second(NewRecord(0));
  fill_record_defaults(second.Get(), nullptr, handle);
  EXPECT_EQ(asked, askedAfterFirst);  // no meta record looked at
  table->Flush();
  EXPECT_EQ(Value(second.Get(), "NAME"), "Ent_12");
  EXPECT_EQ(Value(second.Get(), "IDENTIFIER"), "12");

  // After a clear the next record is filled field by field again.
  clear_record_defaults_cache();
  tRef<tDescribedRecord> third(NewRecord(14));
  fill_record_defaults(third.Get(), nullptr, handle);
  EXPECT_EQ(Value(third.Get(), "NAME"), "Ent_14");
  EXPECT_GT(asked, askedAfterFirst);
}

TEST_F(FillRecordDefaults, AnotherTableNeverGetsTheCachedValues) {
  // Two tables of equal record width, one closed before the other is opened: the engine may well
  // give the second one the first one's address.
  MakeTable({{"IDENTIFIER", 'N', 10, 0}, {"NAME", 'C', 20, 0}}, "DDENT");
  rows = {{"NAME", {"U", "C", "Ent_%d"}}};
  const tXbTable* firstHandle = table->GetBaseHandle();
  {
    tRef<tDescribedRecord> first(NewRecord(12));
    fill_record_defaults(first.Get(), nullptr, table->GetBaseHandle());
  }
  table.Reset(nullptr);

  MakeTable({{"IDENTIFIER", 'N', 10, 0}, {"TITLE", 'C', 20, 0}}, "DDFLD");
  rows = {{"TITLE", {"U", "C", "Fld_%d"}}};
  tXbTable* handle = table->GetBaseHandle();
  const int askedBefore = asked;
  tRef<tDescribedRecord> second(NewRecord(7));
  fill_record_defaults(second.Get(), nullptr, handle);
  EXPECT_GT(asked, askedBefore) << "filled from another table's values";
  table->Flush();
  EXPECT_EQ(Value(second.Get(), "TITLE"), "Fld_7");
  EXPECT_EQ(Value(second.Get(), "IDENTIFIER"), "7");
  RecordProperty("same_address", handle == firstHandle ? "yes" : "no");

  // The same table's next record is still filled from the values cached for it.
  tRef<tDescribedRecord> third(NewRecord(0));
  const int askedAfterSecond = asked;
  fill_record_defaults(third.Get(), nullptr, handle);
  EXPECT_EQ(asked, askedAfterSecond);
  table->Flush();
  EXPECT_EQ(Value(third.Get(), "TITLE"), "Fld_7");
}

// An object over one record component, for the base's own operations.
class tTestObject : public tObjDescr {
 public:
  tTestObject(tDataModel* model, tDescriptor* record) : tObjDescr(1, model), record_(record) {}
  tDescriptor* GetItem(int32_t handle) override {
    return GetComponent(ComponentOf(handle))->GetItem(FieldOf(handle));
  }
  bool Insert() override { return false; }
  bool Commit() override { return false; }
  bool Delete() override { return false; }
  tStringX* Validate(bool) override { return nullptr; }

 protected:
  tDescriptor* NewComponent(int32_t n) override { return n == 0 ? record_ : nullptr; }

 private:
  tDescriptor* record_;
};

TEST_F(FillRecordDefaults, ObjectHoldsItsModelAndFillsItsFirstComponent) {
  MakeTable({{"IDENTIFIER", 'N', 10, 0}, {"NAME", 'C', 20, 0}});
  rows = {{"NAME", {"U", "C", "Ent_%d"}}};
  tRef<tDataModel> model(new tDataModel("Orders", nullptr, nullptr));
  // The record is made first: a heap object made while the arguments of another's new are
  // evaluated would take the other's allocation mark.
  tDescribedRecord* record = NewRecord(7);
  tRef<tTestObject> object(new tTestObject(model.Get(), record));
  EXPECT_EQ(model->RefCount(), 2);
  EXPECT_EQ(object->GetModel(), model.Get());
  EXPECT_EQ(object->GetAgent(), nullptr);
  object->FillDefaults();
  EXPECT_EQ(Value(object->GetComponent(0), "NAME"), "Ent_7");
  object.Reset(nullptr);
  EXPECT_EQ(model->RefCount(), 1);
}

}  // namespace

namespace {

// The model's attribute defaults (DDDEF) stand in for the meta dictionary's.
class tModelAttributeDefaults : public relation_test::tRelationModelTest {};

TEST_F(tModelAttributeDefaults, ReplaceTheMetaDictionaryDefault) {
  CreateKeyModel("ORACLE");
  tMetaDefaultsDescr* defaults = model->GetMetaDefaultsDescr();
  ASSERT_NE(defaults, nullptr);
  {
    tRef<tMetaDefaultDescr> own(defaults->FindDefault("DDENT", "PRIM_INDEX"));
    ASSERT_TRUE(own) << "the attribute defaults hold the entity's primary-index choice";
    EXPECT_STREQ(own->GetDefValue().Str(), "D");
    ASSERT_TRUE(own->PutField("N", own->FindText("DEF_VALUE")));
    own->Flush();
  }
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  for (const bool withModel : {false, true}) {
    const int32_t record = entities->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> entity(entities->GetItem(record));
    fill_record_defaults(entity.Get(), withModel ? model.Get() : nullptr, nullptr);
    EXPECT_EQ(RowText(relation_test::kEnt, record, "PRIM_INDEX"), withModel ? "N" : "D") << withModel;
  }
}

// A lookup run remembers the meta rows and defaults a fill reads: records filled during one get
// what they get without it, and a default changed is taken once the run forgets, or in the next.
TEST_F(tModelAttributeDefaults, LookupRunFillsAsWithoutOneUntilTheDefaultsChange) {
  CreateKeyModel("ORACLE");
  tMetaDefaultsDescr* defaults = model->GetMetaDefaultsDescr();
  ASSERT_NE(defaults, nullptr);
  const auto set_default = [&](const char* value) {
    tRef<tMetaDefaultDescr> own(defaults->FindDefault("DDENT", "PRIM_INDEX"));
    ASSERT_TRUE(own);
    ASSERT_TRUE(own->PutField(value, own->FindText("DEF_VALUE")));
    own->Flush();
  };
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  const auto new_entity = [&] {
    const int32_t record = entities->Append();
    EXPECT_GT(record, 0);
    tRef<tDescriptor> entity(entities->GetItem(record));
    fill_record_defaults(entity.Get(), model.Get(), nullptr);
    return record;
  };
  // Fields whose defaults do not carry the record's own identifier.
  const char* const kFields[] = {"PRIM_INDEX", "TYPE"};
  const int32_t plain = new_entity();
  std::vector<int32_t> inRun;
  {
    const tMetaLookupRun run;
    for (int count = 0; count < 3; ++count) inRun.push_back(new_entity());
    for (const int32_t record : inRun) {
      for (const char* field : kFields) {
        EXPECT_EQ(RowText(relation_test::kEnt, record, field), RowText(relation_test::kEnt, plain, field))
            << field << " of record " << record;
      }
    }
    set_default("N");
    tMetaLookupRun::Forget();
    EXPECT_EQ(RowText(relation_test::kEnt, new_entity(), "PRIM_INDEX"), "N");
  }
  set_default("D");
  const tMetaLookupRun next;
  EXPECT_EQ(RowText(relation_test::kEnt, new_entity(), "PRIM_INDEX"), "D");
}

}  // namespace

}  // namespace obj_descr_test
