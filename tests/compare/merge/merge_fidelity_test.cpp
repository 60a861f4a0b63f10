// Whole merges that must leave nothing behind: a relationship whose parent is another entity on
// the other side, long names cut to a shorter system's length, the null rule of fields merged into
// Visual FoxPro, and a merge whose writes fail on a full disk. Each ends with a second comparison
// (or, for the failed one, a file-by-file comparison with a copy the test took itself).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/model_compare.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "platform/os/path.h"
#include "tests/compare/compare_fixture.h"
#include "tests/compare/merge/merge_scenario_fixture.h"
#include "tests/support/file_size_limit.h"

namespace merge_fidelity_test {

namespace {

namespace fs = std::filesystem;

using compare_test::tCompareRun;
using compare_test::tShopSchema;
using merge_scenario::tGeneratedSchema;

std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return files;
}

// The parent entity's NAME of the model's relationship of that name; "" when there is none.
std::string parent_of(tDataModel* of, const std::string& relationName) {
  tTableDescr* relations = of->GetRelationsDescr();
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(dynamic_cast<tRelationDescr*>(relations->GetItem(record)));
    if (!relation || std::string(tString(relation->GetName()).Str()) != relationName) continue;
    tRef<tEntityDescr> parent(new_entity_by_id(of, relation->GetParentId()));
    return parent ? std::string(tString(parent->GetName()).Str()) : std::string("?");
  }
  return "";
}

// The NAMEs of the fields of the model's entity of that name, in their order.
std::vector<std::string> field_names(tDataModel* of, const std::string& entityName) {
  std::vector<std::string> names;
  tTableDescr* entities = of->GetEntitiesDescr();
  for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
    tRef<tEntityDescr> entity(dynamic_cast<tEntityDescr*>(entities->GetItem(record)));
    if (!entity || std::string(tString(entity->GetName()).Str()) != entityName) continue;
    tRef<tEntityFieldsDescr> fields(of->NewEntityFieldsDescr(entity->GetId()));
    for (int32_t f = fields->First(); f > 0; f = fields->Skip(f, 1)) {
      tRef<tFieldDescr> field(new tFieldDescr(of, f));
      names.emplace_back(tString(tString(field->GetName()).Trim()).Str());
    }
  }
  return names;
}

class MergeFidelityTest : public merge_scenario::tMergeScenarioTest {};
class MergeChangedParentTest : public MergeFidelityTest, public ::testing::WithParamInterface<int32_t> {};

// The shop's ORDERS hang on CLIENT in the current model and on CUSTOMER in the compared one:
// merged either way, PLACED is re-created on the parent that pairs with the source's, and a second
// comparison finds nothing.
TEST_P(MergeChangedParentTest, RelationshipFollowsItsChangedParent) {
  tShopSchema current;
  current.customerName = "CLIENT";
  MakeModels(current, tShopSchema{});
  tRef<tModelCompare> compare = Build();
  tModelCompareObject* placed = Find(*compare, "Relationship", "PLACED", "ORDERS");
  ASSERT_NE(placed, nullptr) << "the changed parent is a difference\n" << Dump(*compare);
  SetEveryAction(*compare, GetParam());
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  const bool toCompared = GetParam() == kCompareApplyToCompared;
  EXPECT_EQ(parent_of(toCompared ? other.Get() : model.Get(), "PLACED"), toCompared ? "CLIENT" : "CUSTOMER");
  EXPECT_EQ(Remaining(), "") << "a second comparison";
  ExpectIntegrityClean();
}

INSTANTIATE_TEST_SUITE_P(BothWays, MergeChangedParentTest,
                         ::testing::Values(kCompareApplyToCurrent, kCompareApplyToCompared),
                         [](const ::testing::TestParamInfo<int32_t>& direction) {
                           return direction.param == kCompareApplyToCompared ? std::string("IntoCompared")
                                                                             : std::string("IntoCurrent");
                         });

// A relationship whose parent has no counterpart at all: one red line, never a silent skip.
TEST_F(MergeFidelityTest, RelationshipThatCannotBeReCreatedIsARedLine) {
  tShopSchema current;
  current.customerName = "CLIENT";
  MakeModels(current, tShopSchema{});
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "ORDERS", kCompareApplyToCompared);
  SetAction(*compare, "Relationship", "PLACED", kCompareApplyToCompared, "ORDERS");
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  EXPECT_EQ(window.RedLines(),
            std::vector<std::string>{
                "red: Error: Cannot Add Relationship PLACED in Model: Branch ,Entity CLIENT not found"});
  EXPECT_EQ(parent_of(other.Get(), "PLACED"), "CUSTOMER") << "the compared model keeps its relationship";
}

// Names longer than the target's length, equal in their first 31 characters: each is cut, the
// second made free by a counter within the length, and the log says so.
class MergeCutNamesTest : public merge_scenario::tCrossSystemMergeScenarioTest {};

TEST_F(MergeCutNamesTest, CutNamesAreMadeUniqueWithinTheirEntity) {
  const compare_test::tSystemTypes& types = compare_test::kMysqlTypes;
  AddEntity(300, "DELIVERY");
  AddField(300, 1, {3001, "ID", types.integerName, 0, 0, true, false, false, "", types.integer});
  AddField(300, 2,
           {3002, "DELIVERY_ADDRESS_OF_THE_CUSTOMER_1", types.varcharName, 40, 0, false, true, false, "",
            types.varchar});
  AddField(300, 3,
           {3003, "DELIVERY_ADDRESS_OF_THE_CUSTOMER_2", types.varcharName, 40, 0, false, true, false, "",
            types.varchar});
  const tCompareRun run = EntitiesOnlyRun();
  tRef<tModelCompare> compare = Build(run);
  SetEveryAction(*compare, kCompareApplyToCompared);
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  const std::vector<std::string> names = field_names(other.Get(), "DELIVERY");
  ASSERT_EQ(names.size(), 3u) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(names[1], "DELIVERY_ADDRESS_OF_THE_CUSTOME");
  EXPECT_EQ(names[2], "DELIVERY_ADDRESS_OF_THE_CUSTOM0");
  for (const std::string& name : names) EXPECT_LE(name.size(), 31u) << name;
  EXPECT_TRUE(window.Has("-- DELIVERY_ADDRESS_OF_THE_CUSTOMER_2 is named DELIVERY_ADDRESS_OF_THE_CUSTOM0"))
      << ::testing::PrintToString(window.lines);
  EXPECT_EQ(IntegrityFindings(other.Get()), std::vector<std::string>{});
  // The second comparison: the compared model's table, merged back into an empty current one,
  // has the names it was given, and nothing else differs.
  tRef<tModelCompare> again = Build(run);
  const std::string remaining = Dump(*again);
  for (const char* cut : {"DELIVERY_ADDRESS_OF_THE_CUSTOME\"", "DELIVERY_ADDRESS_OF_THE_CUSTOM0\""})
    EXPECT_NE(remaining.find(cut), std::string::npos) << remaining;
}

// Visual FoxPro keeps a field's null rule: a nullable field merged into a VFP model stays nullable,
// and the comparison sees the rule.
class MergeVfpNullTest : public merge_scenario::tMergeScenarioTest {
 protected:
  const char* Dbms() const override { return "VFP"; }

  // The field of that NAME in the model's entity of that name; null when there is none.
  static tRef<tFieldDescr> FieldOf(tDataModel* of, const std::string& entityName,
                                   const std::string& fieldName) {
    tTableDescr* entities = of->GetEntitiesDescr();
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
      tRef<tEntityDescr> entity(dynamic_cast<tEntityDescr*>(entities->GetItem(record)));
      if (!entity || std::string(tString(entity->GetName()).Str()) != entityName) continue;
      tRef<tEntityFieldsDescr> fields(of->NewEntityFieldsDescr(entity->GetId()));
      const int32_t found = fields->FindName(fieldName.c_str());
      if (found > 0) return tRef<tFieldDescr>(new tFieldDescr(of, found));
    }
    return tRef<tFieldDescr>();
  }
  static std::string NullOf(tDataModel* of, const std::string& entityName, const std::string& fieldName) {
    tRef<tFieldDescr> field = FieldOf(of, entityName, fieldName);
    return field ? std::string(tString(field_text(field.Get(), "NULL")).Str()) : "?";
  }
};

TEST_F(MergeVfpNullTest, NullableFieldStaysNullable) {
  AddEntity(300, "CUST");
  AddField(300, 1, {3001, "ID", "I", 0, 0, true, false});
  AddField(300, 2, {3002, "NOTE", "C", 20, 0, false, true});
  AddField(300, 3, {3003, "CODE", "C", 8, 0, false, false});
  const tCompareRun run = EntitiesOnlyRun();
  tRef<tModelCompare> compare = Build(run);
  SetEveryAction(*compare, kCompareApplyToCompared);
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  EXPECT_EQ(NullOf(other.Get(), "CUST", "NOTE"), "T");
  EXPECT_EQ(NullOf(other.Get(), "CUST", "CODE"), "F");
  EXPECT_EQ(Remaining(run), "") << "a second comparison";
  // The comparison sees the rule: made NOT NULL on the compared side, it is a difference again.
  tRef<tFieldDescr> note = FieldOf(other.Get(), "CUST", "NOTE");
  ASSERT_TRUE(note);
  ASSERT_TRUE(put_field_text(note.Get(), "NULL", "F"));
  note->Flush();
  EXPECT_NE(Remaining(run).find(". NULL"), std::string::npos) << Remaining(run);
}

// A merge on a full disk: neither model can grow past the size of its largest table as it was.
// The merge says it failed, in red, and both models are byte for byte as the test's own copy.
TEST_F(MergeFidelityTest, FullDiskFailsAndLeavesBothModelsAsTheyWere) {
  tGeneratedSchema current;
  current.entities = 42;
  current.fanout = 0;
  current.withDomain = false;
  tGeneratedSchema compared = current;
  for (int32_t k = 1; k <= 42; ++k) (k % 2 == 0 ? current : compared).without.push_back(k);
  MakeGeneratedModels(current, compared);
  const tCompareRun run = EntitiesOnlyRun();
  tRef<tModelCompare> compare = Build(run);
  const std::string before = Dump(*compare);
  // Each side's entities go to the other: both models' tables grow.
  pModelCompareObject_tCollect* results = compare->Results();
  for (int32_t i = 1; i <= results->Count(); ++i) {
    tModelCompareObject* object = results->At(i);
    object->action = object->status == kCompareAdded ? kCompareApplyToCompared : kCompareApplyToCurrent;
  }
  std::map<std::string, std::map<std::string, std::string>> copies;
  uintmax_t largest = 0;
  for (tDataModel* of : {model.Get(), other.Get()}) {
    tDataDict* dict = of->GetDataDict();
    for (int32_t index = 0; index < kDictTableCount; ++index) {
      tDictTable* table = dict->GetTable(index);
      if (tTableDescr* descr = table != nullptr ? table->GetDescr() : nullptr) {
        ASSERT_TRUE(descr->Flush());
      }
    }
    const fs::path work(resolve_path(of->GetWorkFolder().Str()));
    copies[work.string()] = folder_files(work);
    for (const auto& [name, bytes] : copies[work.string()])
      largest = std::max<uintmax_t>(largest, bytes.size());
  }
  tMergeOutcome outcome = tMergeOutcome::kNotStarted;
  {
    tFileSizeLimit full(largest);
    outcome = Merge(*compare);
  }
  EXPECT_EQ(outcome, tMergeOutcome::kFailedReverted) << ::testing::PrintToString(window.lines);
  EXPECT_FALSE(window.RedLines().empty());
  EXPECT_FALSE(window.Has("-- Merge Completed")) << ::testing::PrintToString(window.lines);
  EXPECT_TRUE(window.Has("red: -- Merge Not Completed")) << ::testing::PrintToString(window.lines);
  for (const auto& [folder, files] : copies) {
    SCOPED_TRACE(folder);
    const std::map<std::string, std::string> now = folder_files(folder);
    EXPECT_EQ(now.size(), files.size());
    for (const auto& [name, bytes] : files) {
      const auto found = now.find(name);
      ASSERT_NE(found, now.end()) << name;
      EXPECT_TRUE(found->second == bytes) << "differs: " << name;
    }
  }
  EXPECT_EQ(Dump(*Build(run)), before) << "a second comparison finds the models as they were";
  ExpectIntegrityClean();
}

}  // namespace

}  // namespace merge_fidelity_test
