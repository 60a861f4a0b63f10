#include "compare/merge/merge_named.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/model_compare.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "tests/codegen/template_fixture.h"
#include "tests/compare/compare_fixture.h"
#include "tests/compare/merge/recording_merge_log.h"

namespace merge_named_test {

namespace {

std::string text_of(tDescriptor* record, const char* field) {
  tString text;
  record->GetField(text, record->FindText(field));
  return std::string(tString(text.Trim()).Str());
}

// "NAME/PH_NAME" of every record of the set, sorted.
std::vector<std::string> rows_of(tTableDescr* set) {
  std::vector<std::string> rows;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(set->GetItem(record));
    if (row) rows.push_back(text_of(row.Get(), "NAME") + "/" + text_of(row.Get(), "PH_NAME"));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool has(const std::vector<std::string>& rows, const std::string& row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

class MergeNamedTest : public compare_test::tTwoModelFixture {
 protected:
  const char* Dbms() const override { return compare_test::kMysql; }
  const char* ComparedDbms() const override { return compare_test::kMysql; }

  static int32_t AddObject(tTableDescr* set, const std::vector<std::pair<const char*, std::string>>& values) {
    const int32_t record = set->Append();
    EXPECT_GT(record, 0);
    if (record <= 0) return record;
    tRef<tDescriptor> row(set->GetItem(record));
    for (const auto& [name, value] : values)
      EXPECT_TRUE(row->PutField(value.c_str(), row->FindText(name))) << name << " = " << value;
    row->Flush();
    return record;
  }
  tDataModel* ModelOf(bool compared) { return compared ? other.Get() : model.Get(); }

  void SetUp() override {
    tTwoModelFixture::SetUp();
    if (HasFatalFailure()) return;
    compare.Reset(new tModelCompare(model.Get(), other.Get(), nullptr, false));
    steps = std::make_unique<tMergeSteps>(compare.Get(), &log);
    merge = std::make_unique<tNamedObjectMerge>(compare.Get(), steps.get(), &log);
  }
  void TearDown() override {
    merge.reset();
    steps.reset();
    compare.Reset(nullptr);
    tTwoModelFixture::TearDown();
  }

  // The compared objects of one kind's sets, as the comparison lists them.
  std::vector<tRef<tModelCompareObject>> Compared(tTableDescr* current, tTableDescr* comparedSet,
                                                  const tStr& caption) {
    tRef<pModelCompareObject_tCollect> results(new pModelCompareObject_tCollect);
    compare->CompareTable(current, comparedSet, "NAME", caption, results.Get());
    std::vector<tRef<tModelCompareObject>> objects;
    for (int32_t i = 1; i <= results->Count(); ++i) objects.emplace_back(results->At(i));
    return objects;
  }

  tRecordingMergeLog log;
  tRef<tModelCompare> compare;
  std::unique_ptr<tMergeSteps> steps;
  std::unique_ptr<tNamedObjectMerge> merge;
};

// Every status with every action on sequences: what each model holds afterwards and the line
// the log gets.
TEST_F(MergeNamedTest, SequenceStatusByActionTable) {
  struct tCase {
    const char* name;
    bool inCurrent;
    bool inCompared;
    int32_t action;
    bool currentHasAfter;          // the current model then holds the sequence
    bool comparedHasAfter;         // and the compared one
    const char* expectedPhysical;  // PH_NAME on both sides afterwards when both hold it ("" otherwise)
    const char* logLine;           // the one line, "" for none
  };
  const std::vector<tCase> cases = {
      {"S_ONLY_COMPARED_TO_CURRENT", false, true, kCompareApplyToCurrent, true, true, "P_CMP",
       "Adding Sequence S_ONLY_COMPARED_TO_CURRENT to Model: Shop ..."},
      {"S_ONLY_COMPARED_TO_COMPARED", false, true, kCompareApplyToCompared, false, false, "",
       "Removing Sequence S_ONLY_COMPARED_TO_COMPARED from Model: Branch ..."},
      {"S_ONLY_COMPARED_IGNORED", false, true, kCompareIgnore, false, true, "", ""},
      {"S_ONLY_CURRENT_TO_CURRENT", true, false, kCompareApplyToCurrent, false, false, "",
       "Removing Sequence S_ONLY_CURRENT_TO_CURRENT from Model: Shop ..."},
      {"S_ONLY_CURRENT_TO_COMPARED", true, false, kCompareApplyToCompared, true, true, "P_CUR",
       "Adding Sequence S_ONLY_CURRENT_TO_COMPARED to Model: Branch ..."},
      {"S_ONLY_CURRENT_IGNORED", true, false, kCompareIgnore, true, false, "", ""},
      {"S_BOTH_TO_CURRENT", true, true, kCompareApplyToCurrent, true, true, "P_CMP",
       "Modify Sequence S_BOTH_TO_CURRENT::PH_NAME in Model: Shop ..."},
      {"S_BOTH_TO_COMPARED", true, true, kCompareApplyToCompared, true, true, "P_CUR",
       "Modify Sequence S_BOTH_TO_COMPARED::PH_NAME in Model: Branch ..."},
      {"S_BOTH_IGNORED", true, true, kCompareIgnore, true, true, "", ""},
  };
  for (const tCase& test : cases) {
    if (test.inCurrent) AddObject(model->GetSequencesDescr(), {{"NAME", test.name}, {"PH_NAME", "P_CUR"}});
    if (test.inCompared) AddObject(other->GetSequencesDescr(), {{"NAME", test.name}, {"PH_NAME", "P_CMP"}});
  }
  const tString caption = compare_kind_caption(tCompareKind::Sequence);
  ASSERT_TRUE(tNamedObjectMerge::Handles(caption));
  std::vector<tRef<tModelCompareObject>> objects =
      Compared(model->GetSequencesDescr(), other->GetSequencesDescr(), caption);
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    auto found = std::find_if(objects.begin(), objects.end(), [&](const tRef<tModelCompareObject>& object) {
      return object->name == test.name;
    });
    ASSERT_NE(found, objects.end());
    (*found)->action = test.action;
    log.lines.clear();
    merge->Merge(found->Get());
    EXPECT_EQ(log.lines,
              test.logLine[0] ? std::vector<std::string>{test.logLine} : std::vector<std::string>{});
    const std::vector<std::string> current = rows_of(model->GetSequencesDescr());
    const std::vector<std::string> compared = rows_of(other->GetSequencesDescr());
    const auto holds = [&](const std::vector<std::string>& rows) {
      return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
        return row.rfind(std::string(test.name) + "/", 0) == 0;
      });
    };
    EXPECT_EQ(holds(current), test.currentHasAfter);
    EXPECT_EQ(holds(compared), test.comparedHasAfter);
    if (test.expectedPhysical[0]) {
      const std::string row = std::string(test.name) + "/" + test.expectedPhysical;
      EXPECT_TRUE(has(current, row)) << row;
      EXPECT_TRUE(has(compared, row)) << row;
    }
  }
}
}  // namespace

namespace {

// The named kinds' sets of a model, by kind.
struct tKindSets {
  tCompareKind kind;
  tTableDescr* (*set)(tDataModel* model);
};
const tKindSets kNamedKinds[] = {
    {tCompareKind::VfpDbc, [](tDataModel* m) { return m->GetDbcsDescr(); }},
    {tCompareKind::Storage, [](tDataModel* m) { return m->GetStoragesDescr(); }},
    {tCompareKind::TableSpace, [](tDataModel* m) { return m->GetTableSpacesDescr(); }},
    {tCompareKind::Rule, [](tDataModel* m) -> tTableDescr* { return m->GetRulesDescr(); }},
    {tCompareKind::Default, [](tDataModel* m) -> tTableDescr* { return m->GetDefaultsDescr(); }},
    {tCompareKind::Sequence, [](tDataModel* m) -> tTableDescr* { return m->GetSequencesDescr(); }},
};

class MergeNamedRoundTripTest : public MergeNamedTest, public ::testing::WithParamInterface<int32_t> {};

// Both models differ in every named kind (objects on one side only, objects in both that differ,
// a storage and a table space of one name); merged one way, a new comparison finds nothing.
TEST_P(MergeNamedRoundTripTest, MergedModelsCompareEqual) {
  const int32_t action = GetParam();
  for (bool compared : {false, true}) {
    tDataModel* target = ModelOf(compared);
    const std::string side = compared ? "B" : "A";
    AddObject(target->GetSequencesDescr(), {{"NAME", "SQ_" + side}, {"PH_NAME", "P" + side}});
    AddObject(target->GetSequencesDescr(), {{"NAME", "SQ_BOTH"}, {"PH_NAME", "P" + side}});
    AddObject(target->GetRulesDescr(), {{"NAME", "R_" + side}, {"CODE", "x > 0"}});
    AddObject(target->GetRulesDescr(), {{"NAME", "R_BOTH"}, {"CODE", "x > " + side}});
    AddObject(target->GetDefaultsDescr(), {{"NAME", "D_" + side}, {"CODE", "0"}});
    AddObject(target->GetDbcsDescr(), {{"NAME", "DB_" + side}});
    AddObject(target->GetTableSpacesDescr(), {{"NAME", "SPACE1"}});
    AddObject(target->GetTableSpacesDescr(), {{"NAME", "TS_" + side}});
  }
  AddObject(model->GetStoragesDescr(), {{"NAME", "SPACE1"}});
  AddObject(other->GetStoragesDescr(), {{"NAME", "STORE_B"}});

  for (const tKindSets& kind : kNamedKinds) {
    const tString caption = compare_kind_caption(kind.kind);
    SCOPED_TRACE(caption.Str());
    std::vector<tRef<tModelCompareObject>> before =
        Compared(kind.set(model.Get()), kind.set(other.Get()), caption);
    EXPECT_FALSE(before.empty());
    for (tRef<tModelCompareObject>& object : before) {
      object->action = action;
      merge->Merge(object.Get());
    }
    EXPECT_TRUE(Compared(kind.set(model.Get()), kind.set(other.Get()), caption).empty());
  }
  // The storage and the table space of one name stayed one of each.
  const std::vector<std::string> spaces = rows_of(model->GetTableSpacesDescr());
  EXPECT_EQ(std::count(spaces.begin(), spaces.end(), "SPACE1/"), 1);
  EXPECT_TRUE(has(rows_of(model->GetStoragesDescr()), "SPACE1/") == (action == kCompareApplyToCompared));
  for (const std::string& line : log.lines) EXPECT_EQ(line.rfind("red: ", 0), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(BothWays, MergeNamedRoundTripTest,
                         ::testing::Values(kCompareApplyToCurrent, kCompareApplyToCompared));

}  // namespace

namespace {

// A container that is its model's default is never deleted by a merge; the others are.
TEST_F(MergeNamedTest, DefaultContainerIsKept) {
  tTableDescr* containers = model->GetDbcsDescr();
  tRef<tDescriptor> kept(containers->GetItem(AddObject(containers, {{"NAME", "DB_DEFAULT"}})));
  AddObject(containers, {{"NAME", "DB_OTHER"}});
  model->PutSetting("I_DBCDEF", text_of(kept.Get(), "IDENTIFIER").c_str());
  const tString caption = compare_kind_caption(tCompareKind::VfpDbc);
  for (tRef<tModelCompareObject>& object : Compared(containers, other->GetDbcsDescr(), caption)) {
    if (object->name != "DB_DEFAULT" && object->name != "DB_OTHER") continue;
    object->action = kCompareApplyToCurrent;  // only in the current model: deleted from it
    merge->Merge(object.Get());
  }
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{
                "red: Error: Cannot delete Vfp Dbc DB_DEFAULT from Model: Shop because it is a default",
                "Removing Vfp Dbc DB_OTHER from Model: Shop ..."}));
  const std::vector<std::string> rows = rows_of(containers);
  EXPECT_TRUE(has(rows, "DB_DEFAULT/"));
  EXPECT_FALSE(has(rows, "DB_OTHER/"));
}

// Models of two database systems: the system change of the model attributes waits until the
// driver applies it after every other object, so the comparison's flags stay true meanwhile.
class MergeModelAttributesTest : public MergeNamedTest {
 protected:
  const char* ComparedDbms() const override { return compare_test::kFirebird; }
};

TEST_F(MergeModelAttributesTest, DbmsChangeIsAppliedLast) {
  ASSERT_FALSE(compare->SameDbms());
  tRef<tModelCompareObject> attributes;
  ASSERT_TRUE(compare->CompareRecords(attributes, model->GetGlobalsDescr(), other->GetGlobalsDescr()));
  attributes->kind = compare_kind_caption(tCompareKind::ModelAttributes);
  attributes->action = kCompareApplyToCurrent;
  merge->MergeModelAttributes(attributes.Get());
  EXPECT_EQ(std::string(model->GetSetting("DBMS").Str()), compare_test::kMysql);
  EXPECT_TRUE(merge->HasDeferredDbms());
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("::DBMS"), std::string::npos) << line;
  log.lines.clear();
  EXPECT_TRUE(merge->ApplyDeferredDbms());
  EXPECT_EQ(std::string(model->GetSetting("DBMS").Str()), compare_test::kFirebird);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].rfind("Modify Model Attributes ", 0), 0u) << log.lines[0];
  EXPECT_FALSE(merge->ApplyDeferredDbms());  // once only
}

}  // namespace

namespace {

// A rule or default the merge deletes leaves no field referring to it.
TEST_F(MergeNamedTest, DeletedChecksLeaveNoFieldReferences) {
  AddCustomer(compare_test::kMysqlTypes, "CUSTOMER", 40, false);
  const auto id_of = [](tTableDescr* set, int32_t record) {
    tRef<tDescriptor> row(set->GetItem(record));
    return text_of(row.Get(), "IDENTIFIER");
  };
  const std::string rule =
      id_of(model->GetRulesDescr(), AddObject(model->GetRulesDescr(), {{"NAME", "R_GONE"}}));
  const std::string fallback =
      id_of(model->GetDefaultsDescr(), AddObject(model->GetDefaultsDescr(), {{"NAME", "D_GONE"}}));
  {
    tRef<tDescriptor> field(model->GetFieldById(compare_test::kCustomerName));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->PutField(rule.c_str(), field->FindText("I_RULE")));
    ASSERT_TRUE(field->PutField(fallback.c_str(), field->FindText("I_DEFAULT")));
    field->Flush();
  }
  for (const tCompareKind kind : {tCompareKind::Rule, tCompareKind::Default}) {
    tTableDescr* set = kind == tCompareKind::Rule ? static_cast<tTableDescr*>(model->GetRulesDescr())
                                                  : static_cast<tTableDescr*>(model->GetDefaultsDescr());
    tTableDescr* otherSet = kind == tCompareKind::Rule ? static_cast<tTableDescr*>(other->GetRulesDescr())
                                                       : static_cast<tTableDescr*>(other->GetDefaultsDescr());
    for (tRef<tModelCompareObject>& object : Compared(set, otherSet, compare_kind_caption(kind))) {
      object->action = kCompareApplyToCurrent;
      merge->Merge(object.Get());
    }
  }
  tRef<tDescriptor> field(model->GetFieldById(compare_test::kCustomerName));
  ASSERT_TRUE(field);
  EXPECT_EQ(text_of(field.Get(), "I_RULE"), "0");
  EXPECT_EQ(text_of(field.Get(), "I_DEFAULT"), "0");
  EXPECT_TRUE(rows_of(model->GetRulesDescr()).empty());
  EXPECT_TRUE(rows_of(model->GetDefaultsDescr()).empty());
}

}  // namespace

namespace {

// The merge window as a test answers it: no break, every question answered no.
// Through the driver: the model attributes come first among the passes, yet their database
// system change is written after the named objects were merged under the comparison's flags.
TEST_F(MergeModelAttributesTest, DriverWritesTheSystemChangeAfterTheObjects) {
  AddObject(other->GetSequencesDescr(), {{"NAME", "SQ_NEW"}, {"PH_NAME", "P"}});
  tRef<tModelCompareObject> attributes;
  ASSERT_TRUE(compare->CompareRecords(attributes, model->GetGlobalsDescr(), other->GetGlobalsDescr()));
  attributes->kind = compare_kind_caption(tCompareKind::ModelAttributes);
  attributes->action = kCompareApplyToCurrent;
  compare->Results()->Add(attributes.Get());
  compare->CompareTable(model->GetSequencesDescr(), other->GetSequencesDescr(), "NAME",
                        compare_kind_caption(tCompareKind::Sequence), compare->Results());
  for (int32_t i = 1; i <= compare->Results()->Count(); ++i)
    compare->Results()->At(i)->action = kCompareApplyToCurrent;

  merge_scenario::tRecordingMergeWindow window;
  tMergeDriver driver(compare.Get(), &window, {});
  tMergeSteps driverSteps(compare.Get(), driver.Log());
  tNamedObjectMerge named(compare.Get(), &driverSteps, driver.Log());
  tMergeRoutines routines;
  named.Install(routines);
  driver.SetRoutines(routines);
  EXPECT_EQ(driver.Run(), tMergeOutcome::kCompleted);

  EXPECT_EQ(std::string(model->GetSetting("DBMS").Str()), compare_test::kFirebird);
  EXPECT_TRUE(has(rows_of(model->GetSequencesDescr()), "SQ_NEW/P"));
  const auto position = [&](const std::string& start) {
    return std::find_if(window.lines.begin(), window.lines.end(),
                        [&](const std::string& line) { return line.rfind(start, 0) == 0; });
  };
  const auto adding = position("Adding Sequence SQ_NEW");
  const auto system = position("Modify Model Attributes ::");
  ASSERT_NE(adding, window.lines.end()) << testing::PrintToString(window.lines);
  ASSERT_NE(system, window.lines.end()) << testing::PrintToString(window.lines);
  EXPECT_LT(adding - window.lines.begin(), system - window.lines.begin());
}

}  // namespace

namespace {

// Connections merged both ways: one-sided ones added under their own name or deleted, a differing
// data source copied; a new comparison then finds no connection difference.
TEST_P(MergeNamedRoundTripTest, ConnectionsCompareEqualAfterwards) {
  const int32_t action = GetParam();
  for (bool compared : {false, true}) {
    tDataModel* target = ModelOf(compared);
    const std::string side = compared ? "B" : "A";
    AddObject(target->GetConnectionsDescr(), {{"CON_NAME", "Sales " + side}, {"DATA_SOURC", "dsn" + side}});
    AddObject(target->GetConnectionsDescr(), {{"CON_NAME", "Stock"}, {"DATA_SOURC", "dsn" + side}});
  }
  const auto connections = [this] {
    tRef<pModelCompareObject_tCollect> results(new pModelCompareObject_tCollect);
    compare->CompareTable(model->GetConnectionsDescr(), other->GetConnectionsDescr(), "CON_NAME",
                          compare_kind_caption(tCompareKind::Connection), results.Get());
    std::vector<tRef<tModelCompareObject>> objects;
    for (int32_t i = 1; i <= results->Count(); ++i) objects.emplace_back(results->At(i));
    return objects;
  };
  std::vector<tRef<tModelCompareObject>> before = connections();
  EXPECT_EQ(before.size(), 3u);
  for (tRef<tModelCompareObject>& object : before) {
    object->action = action;
    merge->Merge(object.Get());
  }
  EXPECT_TRUE(connections().empty());
  const std::string kept = action == kCompareApplyToCurrent ? "Sales B" : "Sales A";
  for (tDataModel* target : {model.Get(), other.Get()}) {
    std::vector<std::string> names;
    tTableDescr* set = target->GetConnectionsDescr();
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(set->GetItem(record));
      names.push_back(text_of(row.Get(), "CON_NAME"));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{kept, "Stock"}));
  }
}

}  // namespace

namespace {

class MergeVfpConnectionTest : public MergeNamedTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
  const char* ComparedDbms() const override { return "VFP"; }
};

// Between two Visual FoxPro models a connection added to the other model belongs to that model's
// container of the same name, whatever its identifier there.
TEST_F(MergeVfpConnectionTest, AddedConnectionTakesTheTargetsContainer) {
  const auto container = [](tDataModel* target, const char* name) {
    tTableDescr* set = target->GetDbcsDescr();
    tRef<tDescriptor> row(set->GetItem(AddObject(set, {{"NAME", name}})));
    return text_of(row.Get(), "IDENTIFIER");
  };
  container(model.Get(), "DB_PAD");
  const std::string currentDbc = container(model.Get(), "DB_SALES");
  const std::string comparedDbc = container(other.Get(), "DB_SALES");
  ASSERT_NE(currentDbc, comparedDbc);
  AddObject(other->GetConnectionsDescr(), {{"CON_NAME", "Sales"}, {"I_DBC", comparedDbc}});
  tRef<pModelCompareObject_tCollect> results(new pModelCompareObject_tCollect);
  compare->CompareTable(model->GetConnectionsDescr(), other->GetConnectionsDescr(), "CON_NAME",
                        compare_kind_caption(tCompareKind::Connection), results.Get());
  ASSERT_EQ(results->Count(), 1);
  results->At(1)->action = kCompareApplyToCurrent;
  merge->Merge(results->At(1));
  tTableDescr* connections = model->GetConnectionsDescr();
  const int32_t record = connections->First();
  ASSERT_GT(record, 0);
  tRef<tDescriptor> added(connections->GetItem(record));
  EXPECT_EQ(text_of(added.Get(), "CON_NAME"), "Sales");
  EXPECT_EQ(text_of(added.Get(), "I_DBC"), currentDbc);
}

}  // namespace

}  // namespace merge_named_test
