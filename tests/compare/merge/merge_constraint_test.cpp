#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_constraints.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_members.h"
#include "compare/model_compare.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "model/trig_template.h"
#include "tests/compare/merge/merge_scenario_fixture.h"

namespace merge_constraint_test {

namespace {

using merge_scenario::GenEntity;
using merge_scenario::GenField;

std::string Text(tDescriptor* row, const char* field) {
  tString text;
  row->GetField(text, row->FindText(field));
  return std::string(tString(text.Trim()).Str());
}

constexpr int32_t kEntity = GenEntity(1);
constexpr int32_t kName = GenField(1, 1);
// NOTE has another identifier in each model, so that a reference mapped by name can be told
// from one copied by number; EXTRA is the current model's only.
constexpr int32_t kCurrentNote = 5100;
constexpr int32_t kExtra = 5101;
constexpr int32_t kComparedNote = 5200;

// "I_FIELD CODE" of each constraint of the entity, or "EVENT I_TEMPLATE ACTION CODE" of each
// trigger that is not automatic, by name.
using tRows = std::map<std::string, std::string>;

template <class Merge>
class tMemberMergeTest : public Merge {
 protected:
  void SetUp() override {
    Merge::SetUp();
    if (this->HasFatalFailure()) return;
    merge_scenario::tGeneratedSchema one;
    one.entities = 1;
    one.fanout = 0;
    this->MakeGeneratedModels(one, one);
    AddNote(kCurrentNote, 4);
    this->AddField(kEntity, 5, {kExtra, "EXTRA", "INT", 0, 0, false, true, false, "", 0});
    this->OnCompared([&] { AddNote(kComparedNote, 4); });
  }
  void AddNote(int32_t id, int32_t number) {
    const compare_test::tSystemTypes& types = compare_test::types_of(this->model->GetSetting("DBMS").Str());
    this->AddField(kEntity, number,
                   {id, "NOTE", types.varcharName, 60, 0, false, true, false, "", types.varchar});
  }
  // A check constraint of the entity as its browser makes one in the model the helpers work on:
  // appended, then its name, the field picked (0 for the table) and its code.
  int32_t AddConstraint(const std::string& name, int32_t field, const std::string& code) {
    tRef<tConstraintsDescr> set(this->model->NewEntityConstraintsDescr(kEntity));
    return this->AddObject(set.Get(), {{"NAME", name}, {"I_FIELD", std::to_string(field)}, {"CODE", code}});
  }
  // The comparison of the generated entity alone, pairing by name.
  void Compare() {
    compare_test::tCompareRun run;
    run.entities = {kEntity};
    run.domains = run.views = run.procedures = false;
    compare = this->Build(run);
    entity = this->Find(*compare, "Entity", "G1");
    ASSERT_NE(entity, nullptr) << this->Dump(*compare);
    steps = std::make_unique<tMergeSteps>(compare.Get(), &log);
    merge = std::make_unique<tConstraintMerge>(compare.Get(), steps.get(), &log);
  }
  tModelCompareObject* Member(const std::string& kind, const std::string& name) {
    tModelCompareObject* member = this->Find(*compare, kind, name, "G1");
    EXPECT_NE(member, nullptr) << kind << " " << name << "\n" << this->Dump(*compare);
    return member;
  }
  static tRows Constraints(tDataModel* of) {
    tRows rows;
    tRef<tConstraintsDescr> set(of->NewEntityConstraintsDescr(kEntity));
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(set->GetItem(record));
      rows[Text(row.Get(), "NAME")] =
          std::to_string(std::atoi(Text(row.Get(), "I_FIELD").c_str())) + " " + Text(row.Get(), "CODE");
    }
    return rows;
  }
  static tRows Triggers(tDataModel* of) {
    tRows rows;
    tRef<tEntTriggersDescr> set(of->NewEntityTriggersDescr(kEntity));
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tEntTriggerDescr> row(static_cast<tEntTriggerDescr*>(set->GetItem(record)));
      if (row->IsAutoTrigger()) continue;
      rows[Text(row.Get(), "NAME")] = Text(row.Get(), "EVENT") + " " + Text(row.Get(), "I_TEMPLATE") + " " +
                                      Text(row.Get(), "ACTION") + " " + Text(row.Get(), "CODE");
    }
    return rows;
  }
  // One member of the entity merged with the action: the log's lines, and each model's row of
  // that name afterwards ("" where the model has none).
  void ExpectMerged(bool trigger, const char* name, int32_t action, const std::vector<std::string>& lines,
                    const std::string& currentAfter, const std::string& comparedAfter) {
    SCOPED_TRACE(name);
    tModelCompareObject* member = Member(trigger ? "Trigger" : "Constraint", name);
    ASSERT_NE(member, nullptr);
    log.lines.clear();
    if (trigger)
      merge->MergeTrigger(member, entity, action);
    else
      merge->MergeConstraint(member, entity, action);
    EXPECT_EQ(log.lines, lines);
    const tRows current = trigger ? Triggers(this->model.Get()) : Constraints(this->model.Get());
    const tRows compared = trigger ? Triggers(this->other.Get()) : Constraints(this->other.Get());
    EXPECT_EQ(current.count(name) ? current.at(name) : "", currentAfter);
    EXPECT_EQ(compared.count(name) ? compared.at(name) : "", comparedAfter);
  }
  // The identifier of a template of the program-wide trigger template table, the skip-th in
  // identifier order.
  int32_t SomeTemplate(int32_t skip = 0) {
    auto* templates = dynamic_cast<tTrigTemplatesDescr*>(this->model->GetTrigTemplatesDescr());
    EXPECT_NE(templates, nullptr);
    int32_t record = templates != nullptr ? templates->First() : -1;
    for (int32_t i = 0; i < skip && record > 0; ++i) record = templates->Skip(record, 1);
    if (record <= 0) return 0;
    tRef<tDescriptor> row(templates->GetItem(record));
    return std::stoi(Text(row.Get(), "IDENTIFIER"));
  }

  tRecordingMergeLog log;
  tRef<tModelCompare> compare;
  tModelCompareObject* entity = nullptr;
  std::unique_ptr<tMergeSteps> steps;
  std::unique_ptr<tConstraintMerge> merge;
};

// Check constraints are compared and merged only between systems that declare them (MYSQL 5
// does not).
class tFirebirdScenario : public merge_scenario::tMergeScenarioTest {
 protected:
  const char* Dbms() const override { return compare_test::kFirebird; }
};

using MergeConstraintTest = tMemberMergeTest<tFirebirdScenario>;
using MergeTriggerTest = tMemberMergeTest<merge_scenario::tMergeScenarioTest>;
using MergeTriggerCrossSystemTest = tMemberMergeTest<merge_scenario::tCrossSystemMergeScenarioTest>;

// Each status with each action, a field that maps by name and one the target lacks: what each
// model's entity holds afterwards and the lines of the log.
TEST_F(MergeConstraintTest, ConstraintStatusByAction) {
  const std::string note = std::to_string(kCurrentNote);
  const std::string cmpNote = std::to_string(kComparedNote);
  const std::string name = std::to_string(kName);
  struct tCase {
    const char* name;
    bool inCurrent;
    bool inCompared;
    int32_t currentField;  // I_FIELD on each side where it exists
    int32_t comparedField;
    const char* currentCode;
    const char* comparedCode;
    int32_t action;
    std::string currentAfter;  // "I_FIELD CODE" afterwards, "" when the side has none
    std::string comparedAfter;
    std::vector<std::string> lines;
  };
  const std::string kShop = "Model: Shop ...";
  const std::string kBranch = "Model: Branch ...";
  const std::string extra = std::to_string(kExtra);
  const std::vector<tCase> cases = {
      {"C_ADD_TO_CMP",
       true,
       false,
       kCurrentNote,
       0,
       "NOTE <> ''",
       "",
       kCompareApplyToCompared,
       note + " NOTE <> ''",
       cmpNote + " NOTE <> ''",
       {"Adding Constraint C_ADD_TO_CMP to " + kBranch}},
      {"C_DEL_FROM_CUR",
       true,
       false,
       kCurrentNote,
       0,
       "NOTE <> ''",
       "",
       kCompareApplyToCurrent,
       "",
       "",
       {"Removing Constraint C_DEL_FROM_CUR from " + kShop}},
      {"C_ADD_TO_CUR",
       false,
       true,
       0,
       kComparedNote,
       "",
       "NOTE > 'A'",
       kCompareApplyToCurrent,
       note + " NOTE > 'A'",
       cmpNote + " NOTE > 'A'",
       {"Adding Constraint C_ADD_TO_CUR to " + kShop}},
      {"C_DEL_FROM_CMP",
       false,
       true,
       0,
       kComparedNote,
       "",
       "NOTE > 'A'",
       kCompareApplyToCompared,
       "",
       "",
       {"Removing Constraint C_DEL_FROM_CMP from " + kBranch}},
      {"C_TABLE_TO_CMP",
       true,
       false,
       0,
       0,
       "ID > 0",
       "",
       kCompareApplyToCompared,
       "0 ID > 0",
       "0 ID > 0",
       {"Adding Constraint C_TABLE_TO_CMP to " + kBranch}},
      // The field of a new constraint that the target lacks: the constraint is the table's, never
      // one on the other model's field number.
      {"C_NEW_NO_FIELD",
       true,
       false,
       kExtra,
       0,
       "EXTRA > 0",
       "",
       kCompareApplyToCompared,
       extra + " EXTRA > 0",
       "0 EXTRA > 0",
       {"Adding Constraint C_NEW_NO_FIELD to " + kBranch}},
      {"C_CODE_TO_CMP",
       true,
       true,
       kName,
       kName,
       "NAME <> 'x'",
       "NAME <> 'y'",
       kCompareApplyToCompared,
       name + " NAME <> 'x'",
       name + " NAME <> 'x'",
       {"Modify Constraint C_CODE_TO_CMP::Code in " + kBranch}},
      {"C_CODE_TO_CUR",
       true,
       true,
       kName,
       kName,
       "NAME <> 'x'",
       "NAME <> 'y'",
       kCompareApplyToCurrent,
       name + " NAME <> 'y'",
       name + " NAME <> 'y'",
       {"Modify Constraint C_CODE_TO_CUR::Code in " + kShop}},
      {"C_IGNORED",
       true,
       true,
       kName,
       kName,
       "NAME <> 'x'",
       "NAME <> 'y'",
       kCompareIgnore,
       name + " NAME <> 'x'",
       name + " NAME <> 'y'",
       {}},
      {"C_FIELD_TO_CMP",
       true,
       true,
       kCurrentNote,
       kName,
       "X > 0",
       "X > 0",
       kCompareApplyToCompared,
       note + " X > 0",
       cmpNote + " X > 0",
       {"Modify Constraint C_FIELD_TO_CMP::Field in " + kBranch}},
      {"C_FIELD_TO_CUR",
       true,
       true,
       kCurrentNote,
       kName,
       "X > 0",
       "X > 0",
       kCompareApplyToCurrent,
       name + " X > 0",
       name + " X > 0",
       {"Modify Constraint C_FIELD_TO_CUR::Field in " + kShop}},
      {"C_FIELD_LOST",
       true,
       true,
       kExtra,
       kName,
       "X > 0",
       "X > 0",
       kCompareApplyToCompared,
       extra + " X > 0",
       name + " X > 0",
       {"red: Error: Cannot Modify Constraint C_FIELD_LOST::Field in Model: Branch ,object EXTRA not found"}},
  };
  for (const tCase& test : cases) {
    if (test.inCurrent) AddConstraint(test.name, test.currentField, test.currentCode);
    if (test.inCompared) OnCompared([&] { AddConstraint(test.name, test.comparedField, test.comparedCode); });
  }
  ASSERT_NO_FATAL_FAILURE(Compare());
  for (const tCase& test : cases)
    ExpectMerged(false, test.name, test.action, test.lines, test.currentAfter, test.comparedAfter);
}

// A renamed constraint takes the source's name; a name another constraint of the target has is
// refused with the red line and the target keeps its own.
TEST_F(MergeConstraintTest, ConstraintRenameAndRefusedRename) {
  // Paired by identifier (an archive), so that a changed name is a rename.
  AddConstraint("C_NEW_NAME", kName, "NAME <> ''");
  AddConstraint("C_TAKEN_SRC", kName, "NAME <> 'b'");
  OnCompared([&] {
    AddConstraint("C_OLD_NAME", kName, "NAME <> ''");
    AddConstraint("C_TAKEN", kName, "NAME <> 'b'");
    AddConstraint("C_TAKEN_SRC", kName, "NAME <> 'c'");
  });
  compare_test::tCompareRun run;
  run.entities = {kEntity};
  run.archive = true;
  run.domains = run.views = run.procedures = false;
  compare = Build(run);
  entity = Find(*compare, "Entity", "G1");
  ASSERT_NE(entity, nullptr) << Dump(*compare);
  steps = std::make_unique<tMergeSteps>(compare.Get(), &log);
  merge = std::make_unique<tConstraintMerge>(compare.Get(), steps.get(), &log);
  tModelCompareObject* renamed = Member("Constraint", "C_NEW_NAME");
  ASSERT_NE(renamed, nullptr);
  merge->MergeConstraint(renamed, entity, kCompareApplyToCompared);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Modify Constraint C_OLD_NAME::Name in Model: Branch ..."});
  EXPECT_EQ(Constraints(other.Get()).count("C_NEW_NAME"), 1u);
  EXPECT_EQ(Constraints(other.Get()).count("C_OLD_NAME"), 0u);

  // Two objects carry that name: the pair (current C_TAKEN_SRC, compared C_TAKEN) and the compared
  // model's own C_TAKEN_SRC.
  tModelCompareObject* clash = nullptr;
  auto* constraints = static_cast<tModelCompareEntity*>(entity)->Constraints();
  for (int32_t i = 1; i <= constraints->Count(); ++i)
    if (constraints->At(i)->name == "C_TAKEN_SRC" && constraints->At(i)->status == kCompareModified)
      clash = constraints->At(i);
  ASSERT_NE(clash, nullptr);
  log.lines.clear();
  merge->MergeConstraint(clash, entity, kCompareApplyToCompared);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(),
                       "red: Error: Cannot Rename Constraint C_TAKEN to 'C_TAKEN_SRC' in Model: Branch ,the "
                       "object already exists"),
            1)
      << ::testing::PrintToString(log.lines);
  EXPECT_EQ(Constraints(other.Get()).count("C_TAKEN"), 1u);
}

// Each status with each action on triggers, an event changed alone, a template the target
// cannot find, and an automatic trigger handed over as an addition.
TEST_F(MergeTriggerTest, TriggerStatusByAction) {
  const int32_t first = SomeTemplate(0);
  const int32_t second = SomeTemplate(1);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_NE(first, second);
  const std::string t1 = std::to_string(first);
  const std::string t2 = std::to_string(second);
  struct tSide {
    bool present;
    const char* event;
    int32_t templateId;
    const char* code;
  };
  struct tCase {
    const char* name;
    tSide current;
    tSide compared;
    int32_t action;
    std::vector<std::string> lines;
    std::string currentAfter;  // "EVENT I_TEMPLATE ACTION CODE", "" when the side has none
    std::string comparedAfter;
  };
  const std::vector<tCase> cases = {
      {"T_ADD_TO_CMP",
       {true, "BI", first, "SET NEW.ID = 1;"},
       {false, "", 0, ""},
       kCompareApplyToCompared,
       {"Adding Trigger T_ADD_TO_CMP to Model: Branch ..."},
       "BI " + t1 + " T SET NEW.ID = 1;",
       "BI " + t1 + " T SET NEW.ID = 1;"},
      {"T_DEL_FROM_CUR",
       {true, "BU", first, "X"},
       {false, "", 0, ""},
       kCompareApplyToCurrent,
       {"Removing Trigger T_DEL_FROM_CUR from Model: Shop ..."},
       "",
       ""},
      {"T_ADD_TO_CUR",
       {false, "", 0, ""},
       {true, "AD", second, "Y"},
       kCompareApplyToCurrent,
       {"Adding Trigger T_ADD_TO_CUR to Model: Shop ..."},
       "AD " + t2 + " T Y",
       "AD " + t2 + " T Y"},
      {"T_DEL_FROM_CMP",
       {false, "", 0, ""},
       {true, "AD", second, "Y"},
       kCompareApplyToCompared,
       {"Removing Trigger T_DEL_FROM_CMP from Model: Branch ..."},
       "",
       ""},
      {"T_EVENT_TO_CMP",
       {true, "BI", first, "Z"},
       {true, "AI", first, "Z"},
       kCompareApplyToCompared,
       {"Modify Trigger T_EVENT_TO_CMP::Event in Model: Branch ..."},
       "BI " + t1 + " T Z",
       "BI " + t1 + " T Z"},
      {"T_EVENT_TO_CUR",
       {true, "BI", first, "Z"},
       {true, "AI", first, "Z"},
       kCompareApplyToCurrent,
       {"Modify Trigger T_EVENT_TO_CUR::Event in Model: Shop ..."},
       "AI " + t1 + " T Z",
       "AI " + t1 + " T Z"},
      {"T_IGNORED",
       {true, "BI", first, "Z"},
       {true, "AI", first, "Z"},
       kCompareIgnore,
       {},
       "BI " + t1 + " T Z",
       "AI " + t1 + " T Z"},
  };
  auto make = [&](const char* name, const tSide& side) {
    AddTrigger(0, kEntity,
               {{"NAME", name},
                {"EVENT", side.event},
                {"ACTION", "T"},
                {"I_TEMPLATE", std::to_string(side.templateId)},
                {"CODE", side.code}});
  };
  for (const tCase& test : cases) {
    if (test.current.present) make(test.name, test.current);
    if (test.compared.present) OnCompared([&] { make(test.name, test.compared); });
  }
  ASSERT_NO_FATAL_FAILURE(Compare());
  for (const tCase& test : cases)
    ExpectMerged(true, test.name, test.action, test.lines, test.currentAfter, test.comparedAfter);
}

// A changed template is re-pointed by identifier; one the target cannot find, by identifier nor
// by name, leaves the target's template as it was, with the red line.
TEST_F(MergeTriggerTest, TriggerTemplateMapsOrStaysWithRedLine) {
  const int32_t first = SomeTemplate(0);
  const int32_t second = SomeTemplate(1);
  ASSERT_GT(second, 0);
  auto make = [&](const char* name, int32_t templateId) {
    AddTrigger(
        0, kEntity,
        {{"NAME", name}, {"EVENT", "BI"}, {"ACTION", "T"}, {"I_TEMPLATE", std::to_string(templateId)}});
  };
  make("T_TEMPLATE", second);
  make("T_TEMPLATE_GONE", 77777);  // a template no table has
  OnCompared([&] {
    make("T_TEMPLATE", first);
    make("T_TEMPLATE_GONE", first);
  });
  ASSERT_NO_FATAL_FAILURE(Compare());
  tModelCompareObject* changed = Member("Trigger", "T_TEMPLATE");
  ASSERT_NE(changed, nullptr);
  merge->MergeTrigger(changed, entity, kCompareApplyToCompared);
  EXPECT_EQ(Triggers(other.Get()).at("T_TEMPLATE"), "BI " + std::to_string(second) + " T ");
  EXPECT_TRUE(log.lines.size() >= 1 &&
              log.lines.back() == "Modify Trigger T_TEMPLATE::Template in Model: Branch ...")
      << ::testing::PrintToString(log.lines);

  tModelCompareObject* lost = Member("Trigger", "T_TEMPLATE_GONE");
  ASSERT_NE(lost, nullptr);
  log.lines.clear();
  merge->MergeTrigger(lost, entity, kCompareApplyToCompared);
  EXPECT_EQ(Triggers(other.Get()).at("T_TEMPLATE_GONE"), "BI " + std::to_string(first) + " T ");
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back().rfind(
                "red: Error: Cannot Modify Trigger T_TEMPLATE_GONE::Template in Model: Branch ,object ", 0),
            0u)
      << log.lines.back();
}

// A template reference whose identifier the template table does not have is found by the
// template's name.
TEST_F(MergeTriggerTest, TemplateFoundByNameWhenItsIdentifierIsGone) {
  const int32_t second = SomeTemplate(1);
  ASSERT_GT(second, 0);
  auto* templates = dynamic_cast<tTrigTemplatesDescr*>(model->GetTrigTemplatesDescr());
  ASSERT_NE(templates, nullptr);
  tRef<tDescriptor> row(model->GetTrigTemplateById(second));
  ASSERT_TRUE(row);
  const std::string name = Text(row.Get(), "NAME");
  AddTrigger(0, kEntity, {{"NAME", "T_BY_NAME"}, {"EVENT", "BI"}, {"ACTION", "T"}, {"I_TEMPLATE", "77777"}});
  OnCompared([&] {
    AddTrigger(0, kEntity,
               {{"NAME", "T_BY_NAME"},
                {"EVENT", "BI"},
                {"ACTION", "T"},
                {"I_TEMPLATE", std::to_string(SomeTemplate(0))}});
  });
  ASSERT_NO_FATAL_FAILURE(Compare());
  tModelCompareObject* member = Member("Trigger", "T_BY_NAME");
  ASSERT_NE(member, nullptr);
  member->action = kCompareApplyToCompared;
  tRef<tDescriptor> source(model->GetEntTriggerById(member->currentId));
  tRef<tDescriptor> target(other->GetEntTriggerById(member->comparedId));
  ASSERT_TRUE(source && target);
  // Lower case: template names are matched regardless of case.
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  steps->MapReference("I_TEMPLATE", lower.c_str(), target.Get(), other->GetTrigTemplatesDescr(), member,
                      source.Get(), "Branch", true);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Modify Trigger T_BY_NAME::Template in Model: Branch ..."});
  EXPECT_EQ(Text(target.Get(), "I_TEMPLATE"), std::to_string(second));
}

// The automatic triggers are never carried: the target makes its own from its relationships.
TEST_F(MergeTriggerTest, AutomaticTriggerIsNotAdded) {
  ASSERT_NO_FATAL_FAILURE(Compare());
  tRef<tEntTriggersDescr> set(model->NewEntityTriggersDescr(kEntity));
  int32_t automatic = 0;
  for (int32_t record = set->First(); record > 0 && automatic == 0; record = set->Skip(record, 1)) {
    tRef<tEntTriggerDescr> row(static_cast<tEntTriggerDescr*>(set->GetItem(record)));
    if (row->IsAutoTrigger()) automatic = row->GetIdentifier();
  }
  if (automatic == 0) GTEST_SKIP() << "the model made no automatic trigger";
  const size_t before = [&] {
    tRef<tEntTriggersDescr> triggers(other->NewEntityTriggersDescr(kEntity));
    size_t count = 0;
    for (int32_t record = triggers->First(); record > 0; record = triggers->Skip(record, 1)) ++count;
    return count;
  }();
  // Handed over as the entity merge hands the members of an entity it has added.
  tRef<tModelCompareObject> member(new tModelCompareObject);
  member->kind = compare_kind_caption(tCompareKind::Trigger);
  member->name = "T_AUTO";
  member->currentId = automatic;
  member->status = kCompareAdded;
  merge->MergeTrigger(member.Get(), entity, kCompareApplyToCompared);
  EXPECT_EQ(log.lines, std::vector<std::string>{});
  tRef<tEntTriggersDescr> triggers(other->NewEntityTriggersDescr(kEntity));
  size_t after = 0;
  for (int32_t record = triggers->First(); record > 0; record = triggers->Skip(record, 1)) ++after;
  EXPECT_EQ(after, before);
}

// Across systems a new trigger's name is fitted to the target's rules; it keeps its event and its
// template of the program-wide table.
TEST_F(MergeTriggerCrossSystemTest, NewTriggerNameFittedAcrossSystems) {
  const int32_t first = SomeTemplate(0);
  ASSERT_GT(first, 0);
  AddTrigger(0, kEntity,
             {{"NAME", "T-CROSS"}, {"EVENT", "AU"}, {"ACTION", "T"}, {"I_TEMPLATE", std::to_string(first)}});
  ASSERT_NO_FATAL_FAILURE(Compare());
  tModelCompareObject* trigger = Member("Trigger", "T-CROSS");
  ASSERT_NE(trigger, nullptr);
  merge->MergeTrigger(trigger, entity, kCompareApplyToCompared);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Adding Trigger T-CROSS to Model: Branch ..."});
  const tRows triggers = Triggers(other.Get());
  ASSERT_EQ(triggers.count("T_CROSS"), 1u) << ::testing::PrintToString(triggers);
  EXPECT_EQ(triggers.at("T_CROSS"), "AU " + std::to_string(first) + " T ");
}

}  // namespace

namespace {

// A trigger of the user's merged with its entity through the whole merge: compared again the
// entity shows no difference, both models pass the integrity check, and the merged model's
// script runs on MariaDB.
class MergeTriggerScenarioTest : public merge_scenario::tMergeScenarioTest {};

TEST_F(MergeTriggerScenarioTest, UserTriggerMergedIntoTheOtherModel) {
  MakeGeneratedModels({}, {});
  AddTrigger(
      0, GenEntity(2),
      {{"NAME", "T_G2_NAME"}, {"EVENT", "BI"}, {"ACTION", "C"}, {"CODE", "SET NEW.NAME = UPPER(NEW.NAME);"}});
  compare_test::tCompareRun run;
  run.domains = run.views = run.procedures = false;
  tRef<tModelCompare> compare = Build(run);
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "G2", kCompareApplyToCompared);
  SetAction(*compare, "Trigger", "T_G2_NAME", kCompareApplyToCompared, "G2");
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  EXPECT_TRUE(window.Has("Adding Trigger T_G2_NAME to Model: Branch ..."))
      << ::testing::PrintToString(window.lines);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  EXPECT_EQ(Remaining(run), "");
  ExpectIntegrityClean();
  ExpectScriptRunsOnMariaDb(other.Get(), "merge_trigger");
  if (IsSkipped() || HasFailure()) return;
  EXPECT_EQ(QueryMariaDb("merge_trigger",
                         "SELECT EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION FROM "
                         "information_schema.TRIGGERS WHERE TRIGGER_NAME = 'T_G2_NAME'"),
            "G2\tBEFORE\tINSERT\n")
      << read_file(temp / "merge_trigger.sql");
}

// Check constraints and triggers between two systems that declare check constraints, through
// the whole merge both ways: a constraint on a field that is added with it (the entity's fields
// are merged first, so the constraint finds the target's new field by name), a trigger carried
// back into the current model, and an entity added with its constraint and trigger.
class MergeConstraintScenarioTest : public merge_scenario::tMergeScenarioTest {
 protected:
  const char* Dbms() const override { return compare_test::kFirebird; }
};

TEST_F(MergeConstraintScenarioTest, ConstraintsAndTriggersMergedBothWays) {
  MakeGeneratedModels({}, {});
  const compare_test::tSystemTypes& types = compare_test::types_of(compare_test::kFirebird);
  auto constraint = [&](int32_t entity, const char* name, int32_t field, const char* code) {
    tRef<tConstraintsDescr> set(model->NewEntityConstraintsDescr(entity));
    AddObject(set.Get(), {{"NAME", name}, {"I_FIELD", std::to_string(field)}, {"CODE", code}});
  };
  // G4 only in the current model, with a table constraint and a trigger of its own.
  AddEntity(GenEntity(4), "G4");
  AddField(GenEntity(4), 1,
           {GenField(4, 0), "ID", types.integerName, 0, 0, true, false, false, "", types.integer});
  AddField(GenEntity(4), 2,
           {GenField(4, 1), "NAME", types.varcharName, 40, 0, false, false, false, "", types.varchar});
  constraint(GenEntity(4), "C_G4_ID", 0, "ID > 0");
  AddTrigger(
      0, GenEntity(4),
      {{"NAME", "T_G4_NAME"}, {"EVENT", "BI"}, {"ACTION", "C"}, {"CODE", "NEW.NAME = UPPER(NEW.NAME);"}});
  // A field of G1 with a constraint on it, and a constraint on a field both models have.
  constexpr int32_t kCode = 5900;
  AddField(GenEntity(1), 4, {kCode, "CODE", types.varcharName, 10, 0, false, true, false, "", types.varchar});
  constraint(GenEntity(1), "C_G1_CODE", kCode, "CODE <> ''");
  constraint(GenEntity(1), "C_G1_AMOUNT", GenField(1, 2), "AMOUNT >= 0");
  OnCompared([&] {
    AddTrigger(
        0, GenEntity(3),
        {{"NAME", "T_G3_NAME"}, {"EVENT", "BU"}, {"ACTION", "C"}, {"CODE", "NEW.NAME = UPPER(NEW.NAME);"}});
  });
  compare_test::tCompareRun run;
  run.domains = run.views = run.procedures = false;
  tRef<tModelCompare> compare = Build(run);
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "G1", kCompareApplyToCompared);
  SetAction(*compare, "Field", "CODE", kCompareApplyToCompared, "G1");
  SetAction(*compare, "Constraint", "C_G1_CODE", kCompareApplyToCompared, "G1");
  SetAction(*compare, "Constraint", "C_G1_AMOUNT", kCompareApplyToCompared, "G1");
  SetAction(*compare, "Entity", "G3", kCompareApplyToCurrent);
  SetAction(*compare, "Trigger", "T_G3_NAME", kCompareApplyToCurrent, "G3");
  SetAction(*compare, "Entity", "G4", kCompareApplyToCompared);
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  for (const char* line :
       {"Adding Constraint C_G1_CODE to Model: Branch ...",
        "Adding Constraint C_G1_AMOUNT to Model: Branch ...", "Adding Trigger T_G3_NAME to Model: Shop ...",
        "Adding Constraint C_G4_ID to Model: Branch ...", "Adding Trigger T_G4_NAME to Model: Branch ..."})
    EXPECT_TRUE(window.Has(line)) << line << "\n" << ::testing::PrintToString(window.lines);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  // The new constraint stands on the compared model's own new field.
  {
    tRef<tEntityFieldsDescr> fields(other->NewEntityFieldsDescr(GenEntity(1)));
    const int32_t record = fields->FindName("CODE");
    ASSERT_GT(record, 0);
    tRef<tFieldDescr> code(static_cast<tFieldDescr*>(fields->GetItem(record)));
    tRef<tConstraintsDescr> set(other->NewEntityConstraintsDescr(GenEntity(1)));
    const int32_t found = set->FindName("C_G1_CODE");
    ASSERT_GT(found, 0);
    tRef<tDescriptor> row(set->GetItem(found));
    EXPECT_EQ(std::atoi(Text(row.Get(), "I_FIELD").c_str()), code->GetId());
  }
  EXPECT_EQ(Remaining(run), "");
  ExpectIntegrityClean();
}

}  // namespace

}  // namespace merge_constraint_test
