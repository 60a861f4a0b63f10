#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compare/compare_attribute_title.h"
#include "compare/compare_object.h"
#include "compare/merge/merge_alternate_keys.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_members.h"
#include "compare/model_compare.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "model/data_model.h"
#include "tests/compare/merge/merge_scenario_fixture.h"

namespace merge_alternate_key_test {

namespace {

constexpr int32_t kCustomer = 100;

// The merge of alternate keys alone, as the merge runs it for the alternate-key members of a
// modified entity. The two models name the same fields by other identifiers: the current
// model's CUSTOMER has ID, NAME, CITY and BORN as 1001..1004, the compared model's has ID, CITY,
// NAME, BORN and ZIP as 2001..2005.
class AlternateKeyMergeTest : public merge_scenario::tMergeScenarioTest {
 protected:
  struct tFieldSpec {
    int32_t id;
    const char* name;
    bool key;
  };
  void MakeCustomer(const std::vector<tFieldSpec>& fields) {
    AddEntity(kCustomer, "CUSTOMER");
    int32_t number = 1;
    for (const tFieldSpec& field : fields) {
      if (field.key)
        AddField(kCustomer, number++, {field.id, field.name, "INT", 0, 0, true, false, false, "", 92208});
      else
        AddField(kCustomer, number++,
                 {field.id, field.name, "VARCHAR(*)", 30, 0, false, true, false, "", 92201});
    }
  }
  // An alternate key of CUSTOMER as its browser appends one: named, its columns listed.
  void AddKey(const std::string& name, const std::vector<int32_t>& columns) {
    std::string list;
    for (const int32_t column : columns) list += std::to_string(column) + "|";
    tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(kCustomer));
    AddObject(keys.Get(), {{"NAME", name}, {"COL_LIST", list}});
  }
  // The alternate keys of CUSTOMER, "NAME COL_LIST", sorted.
  static std::vector<std::string> Keys(tDataModel* of) {
    std::vector<std::string> rows;
    tRef<tAlternatesDescr> keys(of->NewEntityAlternatesDescr(kCustomer));
    for (int32_t record = keys->First(); record > 0; record = keys->Skip(record, 1)) {
      tRef<tAlternateDescr> key(static_cast<tAlternateDescr*>(keys->GetItem(record)));
      if (key)
        rows.push_back(std::string(tString(key->GetName()).Str()) + " " + tString(key->GetColList()).Str());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  void MakeModels() {
    MakeCustomer({{1001, "ID", true}, {1002, "NAME", false}, {1003, "CITY", false}, {1004, "BORN", false}});
    AddKey("AK_NAME_CITY", {1002, 1003});  // only here
    AddKey("AK_CITY", {1003});             // in both, over other columns there
    AddKey("AK_BORN", {1004});             // in both, over a column only there
    OnCompared([&] {
      MakeCustomer({{2001, "ID", true},
                    {2002, "CITY", false},
                    {2003, "NAME", false},
                    {2004, "BORN", false},
                    {2005, "ZIP", false}});
      AddKey("AK_BORN_ZIP", {2004, 2005});  // only there, over a column only there
      AddKey("AK_CITY", {2003});
      AddKey("AK_BORN", {2005});
    });
  }

  // The merge of the comparison's alternate-key actions (entities modified on both sides).
  tMergeOutcome MergeKeys(tModelCompare& compare) {
    window.lines.clear();
    tMergeDriver driver(&compare, &window, tMergeRoutines());
    tMergeSteps steps(&compare, driver.Log());
    tAlternateKeyMerge keys(&compare, &steps, driver.Log());
    tMemberMergeRoutines members;
    keys.InstallMembers(members);
    tMergeRoutines routines;
    routines.entity = [&members](tModelCompareObject* entity) {
      if (entity->status != kCompareModified) return;
      pModelCompareObject_tCollect* list = entity->MemberList(3);
      for (int32_t i = 1; list != nullptr && i <= list->Count(); ++i) {
        tModelCompareObject* key = list->At(i);
        if (key != nullptr && key->action != kCompareIgnore) members.alternateKey(key, entity, key->action);
      }
    };
    driver.SetRoutines(std::move(routines));
    return driver.Run();
  }

  // The lines of the window that speak of alternate keys.
  std::vector<std::string> KeyLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : window.lines)
      if (line.find(" AK ") != std::string::npos) lines.push_back(line);
    return lines;
  }
};

// The comparison's direction for every alternate key.
class AlternateKeyMergeDirectionTest : public AlternateKeyMergeTest,
                                       public ::testing::WithParamInterface<int32_t> {};

// Both directions over the same pair of models: a new key's columns are rewritten with the
// target's identifiers in the source's order; a new key over a column the target lacks is
// refused with the source's list and taken out again, never left naming the other model's
// fields; a changed column list is rewritten, or refused and kept as it was.
TEST_P(AlternateKeyMergeDirectionTest, ColumnsAreRemappedByFieldName) {
  MakeModels();
  ASSERT_FALSE(HasFatalFailure());
  struct tCase {
    int32_t action;
    std::vector<std::string> currentAfter;
    std::vector<std::string> comparedAfter;
    std::vector<std::string> keyLines;  // the lines that speak of alternate keys, in order
  };
  const std::string columns = tString(compare_attribute_title("AK", "COL_LIST")).Str();
  const std::vector<tCase> cases = {
      {kCompareApplyToCompared,
       {"AK_BORN 1004|", "AK_CITY 1003|", "AK_NAME_CITY 1002|1003|"},
       {"AK_BORN 2004|", "AK_CITY 2002|", "AK_NAME_CITY 2003|2002|"},
       {"Modify AK AK_BORN::" + columns + " in Model: Branch ...",
        "Modify AK AK_CITY::" + columns + " in Model: Branch ...",
        "Adding AK AK_NAME_CITY to Model: Branch ...", "Removing AK AK_BORN_ZIP from Model: Branch ..."}},
      {kCompareApplyToCurrent,
       {"AK_BORN 1004|", "AK_CITY 1002|"},
       {"AK_BORN 2005|", "AK_BORN_ZIP 2004|2005|", "AK_CITY 2003|"},
       {"red: Error: Cannot Modify AK AK_BORN::key in Model Shop ,key: '2005|' is not valid",
        "Modify AK AK_CITY::" + columns + " in Model: Shop ...",
        "Removing AK AK_NAME_CITY from Model: Shop ...", "Adding AK AK_BORN_ZIP to Model: Shop ...",
        "red: Error: Cannot Modify AK AK_BORN_ZIP::key in Model Shop ,key: '2004|2005|' is not valid",
        "Removing AK AK_BORN_ZIP from Model: Shop ..."}},
  };
  const auto test =
      std::find_if(cases.begin(), cases.end(), [](const tCase& c) { return c.action == GetParam(); });
  ASSERT_NE(test, cases.end());
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "CUSTOMER", test->action);
  for (const char* key : {"AK_NAME_CITY", "AK_BORN_ZIP", "AK_CITY", "AK_BORN"})
    SetAction(*compare, "AK", key, test->action, "CUSTOMER");
  ASSERT_EQ(MergeKeys(*compare), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(Keys(model.Get()), test->currentAfter);
  EXPECT_EQ(Keys(other.Get()), test->comparedAfter);
  EXPECT_EQ(KeyLines(), test->keyLines);
  ExpectIntegrityClean();
  ExpectScriptRunsOnMariaDb(model.Get(), "ak_merge_" + std::to_string(test->action));
  if (!IsSkipped()) ExpectScriptRunsOnMariaDb(other.Get(), "ak_merge_other_" + std::to_string(test->action));
}

INSTANTIATE_TEST_SUITE_P(BothWays, AlternateKeyMergeDirectionTest,
                         ::testing::Values(kCompareApplyToCompared, kCompareApplyToCurrent));

// A key without columns hands over an empty list: no column, so nothing to refuse.
TEST_F(AlternateKeyMergeTest, EmptyColumnListIsHandedOver) {
  MakeCustomer({{1001, "ID", true}, {1002, "NAME", false}});
  AddKey("AK_LATER", {});
  OnCompared([&] {
    MakeCustomer({{2001, "ID", true}, {2002, "NAME", false}});
    AddKey("AK_LATER", {2002});
  });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "CUSTOMER", kCompareApplyToCompared);
  SetAction(*compare, "AK", "AK_LATER", kCompareApplyToCompared, "CUSTOMER");
  ASSERT_EQ(MergeKeys(*compare), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(Keys(other.Get()), std::vector<std::string>{"AK_LATER "});
  EXPECT_EQ(KeyLines(),
            std::vector<std::string>{"Modify AK AK_LATER::" +
                                     std::string(tString(compare_attribute_title("AK", "COL_LIST")).Str()) +
                                     " in Model: Branch ..."});
}

}  // namespace

}  // namespace merge_alternate_key_test
