// The keyed sets and lookups of the descriptor cache on a model of the installed tables.

#include <string>
#include <vector>

#include "dictionary/core/index_member.h"
#include "dictionary/objects/procedure_descr.h"
#include "foundation/num_list.h"
#include "tests/dictionary/core/relation_test_support.h"

namespace model_test {
namespace descriptor_cache_test {
namespace {

using relation_test::kIdx;
using relation_test::kPrc;

constexpr int32_t kTsp = 18;

class tDescriptorCacheTest : public relation_test::tRelationModelTest {
 protected:
  // The trimmed values of the field in the order of the set.
  std::vector<std::string> Values(tTableDescr* set, const char* field) {
    std::vector<std::string> values;
    if (set == nullptr) return {"<no set>"};
    tRef<tTableDescr> held(set);
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(set, record));
      values.emplace_back(field_text(row.Get(), field).Str());
    }
    return values;
  }
};

TEST_F(tDescriptorCacheTest, KeyedSetsHoldTheRowsOfTheirParent) {
  CreateKeyModel("ORACLE");
  const int32_t customer = AddKeyedEntity("CUSTOMER", {"CUST_ID", "BRANCH"});
  const int32_t orders = AddKeyedEntity("ORDERS", {"ORDER_ID"});
  const int32_t relation = Relate(customer, orders, '2');
  ASSERT_GT(relation, 0);
  AddRow(kPrc, {{"IDENTIFIER", "1701"}, {"I_ENTITY", std::to_string(orders)}, {"NAME", "P_ORDERS"}});
  AddRow(kPrc, {{"IDENTIFIER", "1702"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "P_CUSTOMER"}});
  AddRow(
      kIdx,
      {{"IDENTIFIER", "801"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "ZZ_LAST"}, {"NUMBER", "1"}});
  AddRow(
      kIdx,
      {{"IDENTIFIER", "802"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "AA_FIRST"}, {"NUMBER", "2"}});

  EXPECT_EQ(Values(model->NewEntityProceduresDescr(orders), "NAME"), std::vector<std::string>{"P_ORDERS"});
  const std::vector<std::string> byName = Values(model->NewEntityIndexesByNameDescr(customer), "NAME");
  ASSERT_GE(byName.size(), 2u);
  EXPECT_EQ(byName.front(), "AA_FIRST");
  EXPECT_EQ(byName.back(), "ZZ_LAST");

  // The primary index and its members.
  tRef<tDescriptor> primary(model->GetEntityPrimaryIndex(customer));
  ASSERT_TRUE(primary);
  const int32_t primaryId = field_long(primary.Get(), "IDENTIFIER");
  EXPECT_EQ(primaryId, Number(kSlotEntities, customer, "I_INDEX"));
  EXPECT_EQ(Values(model->NewIndexFieldsDescr(primaryId), "I_FIELD").size(), 2u);
  EXPECT_EQ(model->GetEntityPrimaryIndex(99999), nullptr);

  // The fields that the relationship migrated into the child.
  tNumList linked;
  model->GetRelationLinkedFieldIds(relation, linked);
  EXPECT_EQ(linked.Count(), 2);
  for (int32_t position = 0; position < linked.Count(); ++position)
    EXPECT_EQ(Number(kSlotFields, linked.Get(position), "I_ENTITY"), orders);
}

TEST_F(tDescriptorCacheTest, TableSpacesAreFoundByIdentifierWhateverTheirType) {
  CreateKeyModel("ORACLE");
  AddRow(kTsp, {{"IDENTIFIER", "1801"}, {"TYPE", "P"}, {"NAME", "TS_DATA"}});
  AddRow(kTsp, {{"IDENTIFIER", "1802"}, {"TYPE", "G"}, {"NAME", "ST_SMALL"}});
  for (const auto& [id, name] :
       std::vector<std::pair<int32_t, std::string>>{{1801, "TS_DATA"}, {1802, "ST_SMALL"}}) {
    tRef<tDescriptor> row(model->GetTspById(id));
    ASSERT_TRUE(row) << id;
    EXPECT_EQ(std::string(field_text(row.Get(), "NAME").Str()), name);
  }
  EXPECT_EQ(model->GetTspById(1899), nullptr);
}

}  // namespace
}  // namespace descriptor_cache_test
}  // namespace model_test
