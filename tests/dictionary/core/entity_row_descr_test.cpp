// The one-row table of an entity (what the entity browser's own tab shows): its row among other
// entities, through a rename, gone with the entity; no row added or deleted through it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "tests/dictionary/core/entity_test_support.h"

namespace entity_test {
namespace entity_row_descr_test {
namespace {

class EntityRow : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("ORACLE");
  }
  // An entity as the entity tool stores one; its identifier.
  int32_t NewEntity(const char* name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), tString(name), tString(name), model->GetSetting("DBMS"), false, false));
    EXPECT_TRUE(model->InsertObject(entity.Get())) << name;
    entity->Flush();
    return entity->GetId();
  }
  // The records the set walks through from First.
  static std::vector<int32_t> Walk(tTableDescr* rows) {
    std::vector<int32_t> records;
    for (int32_t record = rows->First(); record > 0 && records.size() < 10; record = rows->Skip(record, 1))
      records.push_back(record);
    return records;
  }
};

TEST_F(EntityRow, TheSetHoldsTheEntitysRowAloneThroughARename) {
  NewEntity("ALPHA");
  const int32_t middle = NewEntity("BRAVO");
  NewEntity("CHARLIE");
  tRef<tEntityRowDescr> rows(new tEntityRowDescr(model.Get(), middle));
  const int32_t record = rows->First();
  ASSERT_GT(record, 0);
  tRef<tDescriptor> item(rows->GetItem(record));
  auto* entity = dynamic_cast<tEntityDescr*>(item.Get());
  ASSERT_NE(entity, nullptr) << "a row is the entity's own descriptor";
  EXPECT_EQ(entity->GetId(), middle);
  EXPECT_EQ(Walk(rows.Get()), std::vector<int32_t>{record});
  EXPECT_EQ(rows->Last(), record);
  EXPECT_EQ(rows->Count(), 1);
  EXPECT_EQ(rows->SkipBack(record, 1), -1);
  EXPECT_EQ(rows->Skip(record, 0), record) << "the row is valid";
  EXPECT_EQ(rows->Skip(record + 1, 0), -1) << "another entity's record is none of the set";
  EXPECT_EQ(rows->PosFromRatio(0.7f), record);

  // Renamed as a grid renames it: the set keeps the row.
  ASSERT_TRUE(entity->PutField("BRAVO_2", entity->FindText("NAME")));
  ASSERT_TRUE(entity->Flush());
  EXPECT_EQ(rows->First(), record);
  tRef<tDescriptor> renamed(rows->GetItem(rows->First()));
  EXPECT_STREQ(tString(static_cast<tEntityDescr*>(renamed.Get())->GetName()).Str(), "BRAVO_2");
}

TEST_F(EntityRow, NoRowIsAddedOrDeletedAndADeletedEntityLeavesTheSetEmpty) {
  const int32_t id = NewEntity("DELTA");
  const int32_t before = model->GetEntitiesDescr()->Count();
  tRef<tEntityRowDescr> rows(new tEntityRowDescr(model.Get(), id));
  const int32_t record = rows->First();
  ASSERT_GT(record, 0);
  EXPECT_EQ(rows->Append(), -1);
  EXPECT_FALSE(rows->DeleteAt(record));
  EXPECT_EQ(model->GetEntitiesDescr()->Count(), before);
  EXPECT_EQ(rows->First(), record);

  tRef<tDescriptor> entity(model->GetEntityById(id));
  ASSERT_TRUE(model->DeleteObject(static_cast<tEntityDescr*>(entity.Get())));
  EXPECT_EQ(rows->First(), -1);
  EXPECT_EQ(rows->Count(), 0);
  EXPECT_TRUE(Walk(rows.Get()).empty());
  // An identifier no entity has gives no row either.
  tRef<tEntityRowDescr> none(new tEntityRowDescr(model.Get(), 99999));
  EXPECT_EQ(none->First(), -1);
}

}  // namespace
}  // namespace entity_row_descr_test
}  // namespace entity_test
