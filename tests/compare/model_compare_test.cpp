// The compare engine over two models made the program's way: the gates it reads from both
// database systems, the options it derives in both modes, a build through a scripted selection,
// a rebuild without it, a cancelled selection, the progress it shows, and the entities it lists
// when one model is empty.

#include "compare/model_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compare/compare_select_host.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/table_descr.h"
#include "tests/codegen/template_fixture.h"
#include "tests/compare/compare_fixture.h"

namespace model_compare_test {

namespace {

constexpr const char* kMysql = "MYSQL 5";
constexpr const char* kFirebird = "FIREBIRD (DIALECT 3)";

// The selection dialog and the main window as a test sees them: the answer is scripted, every
// call is counted.
class tScriptedSelectHost : public tCompareSelectHost {
 public:
  bool AskSelection(tModelCompare& engine, tDataModel* current, tErd* diagram,
                    tCompareSelection& selection) override {
    ++asked;
    seenEngine = &engine;
    seenModel = current;
    seenDiagram = diagram;
    if (!accept) return false;
    selection = answer;
    return true;
  }
  void RefreshActiveChild() override { ++refreshed; }
  bool VfpViews() override { return vfpViews; }

  bool accept = true;
  bool vfpViews = false;
  tCompareSelection answer;
  int asked = 0;
  int refreshed = 0;
  tModelCompare* seenEngine = nullptr;
  tDataModel* seenModel = nullptr;
  tErd* seenDiagram = nullptr;
};

// One column of a DDDBMS record as a test sets it in the scratch data folder before any model
// is made: system, column, value.
struct tDbmsEdit {
  std::string dbms;
  std::string column;
  std::string value;
};

// The two models, made after the DDDBMS edits a case asks for, and a scripted selection host.
class tModelCompareFixture : public compare_test::tTwoModelFixture {
 protected:
  virtual std::vector<tDbmsEdit> DbmsEdits() const { return {}; }

  void PrepareData() override {
    const std::vector<tDbmsEdit> edits = DbmsEdits();
    if (edits.empty()) return;
    tRef<tTableDescr> systems(new tTableDescr((dataFolder + "/DDDBMS").c_str(), true, false));
    ASSERT_TRUE(systems->IsOpen());
    systems->SelectTag("");
    const int32_t dbField = systems->FieldNumber("DB");
    for (const tDbmsEdit& edit : edits) {
      bool found = false;
      for (int32_t record = systems->First(); record > 0; record = systems->Skip(record, 1)) {
        tRef<tDescriptor> row(systems->GetItem(record));
        tString name;
        ASSERT_TRUE(row->GetField(name, dbField));
        if (std::string(tString(name.Trim()).Str()) != edit.dbms) continue;
        found = true;
        const int32_t column = systems->FieldNumber(edit.column.c_str());
        ASSERT_GT(column, 0) << edit.column;
        ASSERT_TRUE(row->PutField(edit.value.c_str(), column)) << edit.dbms << " " << edit.column;
        row->Flush();
      }
      ASSERT_TRUE(found) << edit.dbms;
    }
  }

  // The identifiers of n entities E1..En made in the current or the compared model from the
  // identifier first on.
  std::vector<int32_t> AddEntities(bool compared, int32_t first, int32_t n, const std::string& prefix = "E") {
    std::vector<int32_t> ids;
    const auto add = [&] {
      for (int32_t i = 0; i < n; ++i) {
        AddEntity(first + i, prefix + std::to_string(i + 1));
        ids.push_back(first + i);
      }
    };
    if (compared)
      OnCompared(add);
    else
      add();
    return ids;
  }

  // Forgets the progress the models' making showed.
  void ClearProgress() {
    for (model_test::tRecordingAgent* recorder : {agent.Get(), otherAgent.Get()}) {
      recorder->progress.clear();
      recorder->steps.clear();
    }
  }

  tRef<tModelCompare> NewEngine(bool archive) {
    return tRef<tModelCompare>(new tModelCompare(model.Get(), other.Get(), nullptr, archive, &host));
  }

  // The result list as "kind name status" lines, in order.
  static std::vector<std::string> Lines(tModelCompare& engine) {
    std::vector<std::string> lines;
    pModelCompareObject_tCollect* results = engine.Results();
    for (int32_t i = 1; i <= results->Count(); ++i) {
      tModelCompareObject* object = results->At(i);
      lines.push_back(std::string(object->kind.Str()) + " " + object->name.Str() + " " +
                      compare_status_text(object->status).Str());
    }
    return lines;
  }

  tScriptedSelectHost host;
};

class ModelCompareTest : public tModelCompareFixture {};

// ---------------------------------------------------------------------------------------------
// Gates

// The yes/no gates that need "T" in both systems' records. Each pattern gives every column a
// different pair of letters, so that over the four patterns each column sees "T"/"T", "T"/"F",
// "F"/"T" and "T"/blank, and a gate read from the wrong column or from one record only shows.
struct tBothGate {
  const char* column;
  bool tModelCompareGates::*gate;
};
const tBothGate kBothGates[] = {
    {"S_STORAGE", &tModelCompareGates::storage},
    {"S_TABLESPA", &tModelCompareGates::tableSpace},
    {"S_RULE", &tModelCompareGates::rule},
    {"S_PROCEDUR", &tModelCompareGates::procedure},
    {"S_TRIGGER", &tModelCompareGates::trigger},
    {"S_AK", &tModelCompareGates::alternateKey},
    {"M_CHECK", &tModelCompareGates::checkConstraint},
    {"S_SEQUENCE", &tModelCompareGates::sequence},
    {"S_MTRIGGER", &tModelCompareGates::multipleTriggers},
};
const std::pair<const char*, const char*> kLetterPairs[] = {{"T", "T"}, {"T", "F"}, {"F", "T"}, {"T", " "}};

// BA_TRIG: a blank reads as "F"; the gate is whether both letters are the same.
struct tEventsCase {
  const char* current;
  const char* compared;
  bool gate;
};
const tEventsCase kEventCases[] = {{" ", "F", true}, {"T", "F", false}, {"T", "T", true}, {"F", " ", true}};

// S_TYPE_OBJ: each side has a gate of its own; user types need both.
const std::pair<const char*, const char*> kTypeObjPairs[] = {{"T", "F"}, {"F", "T"}, {"T", "T"}, {"F", "F"}};

class ModelCompareGatesTest : public tModelCompareFixture, public ::testing::WithParamInterface<int> {
 protected:
  const char* ComparedDbms() const override { return kFirebird; }
  std::vector<tDbmsEdit> DbmsEdits() const override {
    std::vector<tDbmsEdit> edits;
    const int pattern = GetParam();
    int row = 0;
    for (const tBothGate& gate : kBothGates) {
      const auto& [current, compared] = kLetterPairs[(row++ + pattern) % 4];
      edits.push_back({kMysql, gate.column, current});
      edits.push_back({kFirebird, gate.column, compared});
    }
    edits.push_back({kMysql, "BA_TRIG", kEventCases[pattern].current});
    edits.push_back({kFirebird, "BA_TRIG", kEventCases[pattern].compared});
    edits.push_back({kMysql, "S_TYPE_OBJ", kTypeObjPairs[pattern].first});
    edits.push_back({kFirebird, "S_TYPE_OBJ", kTypeObjPairs[pattern].second});
    return edits;
  }
};

TEST_P(ModelCompareGatesTest, GatesFollowBothSystemsRecords) {
  const int pattern = GetParam();
  tRef<tModelCompare> compare = NewEngine(false);
  const tModelCompareGates& gates = compare->Gates();
  int row = 0;
  for (const tBothGate& gate : kBothGates) {
    const auto& [current, compared] = kLetterPairs[(row++ + pattern) % 4];
    EXPECT_EQ(gates.*gate.gate, std::string(current) == "T" && std::string(compared) == "T")
        << gate.column << " " << current << "/" << compared;
  }
  EXPECT_EQ(gates.triggerEvents, kEventCases[pattern].gate)
      << "BA_TRIG '" << kEventCases[pattern].current << "'/'" << kEventCases[pattern].compared << "'";
  const bool currentTypes = std::string(kTypeObjPairs[pattern].first) == "T";
  const bool comparedTypes = std::string(kTypeObjPairs[pattern].second) == "T";
  EXPECT_EQ(gates.currentObjectTypes, currentTypes);
  EXPECT_EQ(gates.comparedObjectTypes, comparedTypes);
  EXPECT_EQ(gates.userType, currentTypes && comparedTypes);
  EXPECT_TRUE(gates.domain);
  EXPECT_TRUE(gates.sql) << "both systems are SQL systems";
  EXPECT_FALSE(gates.vfp);
  EXPECT_FALSE(gates.container) << "VFP_VIEWS is off";
  EXPECT_FALSE(compare->SameDbms());
}

INSTANTIATE_TEST_SUITE_P(Patterns, ModelCompareGatesTest, ::testing::Range(0, 4));

TEST_F(ModelCompareTest, SameSystemAndContainerGates) {
  struct tCase {
    bool vfpViews;
    bool container;
  };
  for (const tCase& c : {tCase{false, false}, tCase{true, true}}) {
    host.vfpViews = c.vfpViews;
    tRef<tModelCompare> compare = NewEngine(false);
    EXPECT_TRUE(compare->SameDbms());
    EXPECT_EQ(compare->Gates().container, c.container) << "VFP_VIEWS " << c.vfpViews;
    EXPECT_EQ(std::string(compare->CurrentName().Str()), "Shop");
    EXPECT_EQ(std::string(compare->ComparedName().Str()), "Branch");
  }
}

// Storages are never compared where a system has no storages, even with the "Storage" box
// ticked; table spaces still are.
class ModelCompareStorageGateTest : public tModelCompareFixture {
 protected:
  std::vector<tDbmsEdit> DbmsEdits() const override {
    return {{kMysql, "S_STORAGE", "F"}, {kMysql, "S_TABLESPA", "T"}};
  }
};

TEST_F(ModelCompareStorageGateTest, StorageBoxComparesTableSpacesOnly) {
  AddObject(model->GetStoragesDescr(), {{"NAME", "FAST"}});
  AddObject(model->GetTableSpacesDescr(), {{"NAME", "USERS"}});
  host.answer.storage = true;
  tRef<tModelCompare> compare = NewEngine(false);
  EXPECT_FALSE(compare->Gates().storage);
  EXPECT_TRUE(compare->Gates().tableSpace);
  ASSERT_TRUE(compare->Build(true));
  EXPECT_FALSE(compare->Kinds().storages);
  EXPECT_TRUE(compare->Kinds().tableSpaces);
  EXPECT_EQ(Lines(*compare), std::vector<std::string>{"Table Space USERS Added"});
  // The total counts the table file of the chosen kind, whose rows are the storages and the
  // table spaces together.
  EXPECT_EQ(compare->ProgressTotal(), 2);
}

// Every chosen kind in its fixed place in the result list, whatever order the objects were made
// in; the systems are opened up to storages, table spaces and rules.
class ModelCompareOrderTest : public tModelCompareFixture {
 protected:
  std::vector<tDbmsEdit> DbmsEdits() const override {
    return {{kMysql, "S_STORAGE", "T"}, {kMysql, "S_TABLESPA", "T"}, {kMysql, "S_RULE", "T"}};
  }
};

TEST_F(ModelCompareOrderTest, KindsComeInTheirFixedOrder) {
  AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_OPEN"}});
  AddObject(model->GetProceduresDescr(), {{"NAME", "P_CLOSE"}});
  AddEntity(101, "ORDERS");
  AddObject(model->GetDomainsDescr(), {{"D_NAME", "D_MONEY"}});
  AddObject(model->GetRulesDescr(), {{"NAME", "R_POSITIVE"}});
  AddObject(model->GetDefaultsDescr(), {{"NAME", "DF_ZERO"}});
  AddObject(model->GetSequencesDescr(), {{"NAME", "S_ORDERS"}});
  AddObject(model->GetTableSpacesDescr(), {{"NAME", "TS_USERS"}});
  AddObject(model->GetStoragesDescr(), {{"NAME", "ST_FAST"}});
  model->PutSetting("SEP_PI_FI", "T");
  tCompareSelection& chosen = host.answer;
  chosen.entityIds = {101};
  chosen.dbcs = chosen.storage = chosen.sequences = chosen.rulesOrUserTypes = chosen.defaults =
      chosen.domains = chosen.procedures = chosen.views = chosen.connections = chosen.modelAttributes = true;
  tRef<tModelCompare> compare = NewEngine(false);
  ASSERT_TRUE(compare->Build(true));
  const std::vector<std::string> expected = {
      "Model Attributes  Modified", "Storage ST_FAST Added", "Table Space TS_USERS Added",
      "Sequence S_ORDERS Added",    "Default DF_ZERO Added", "Rule R_POSITIVE Added",
      "Domain D_MONEY Added",       "Entity ORDERS Added",   "Procedure P_CLOSE Added",
      "View V_OPEN Added",
  };
  EXPECT_EQ(Lines(*compare), expected);
}

// ---------------------------------------------------------------------------------------------
// Options, builds and rebuilds

TEST_F(ModelCompareTest, OptionsInBothModesAndAgainWithoutTheDialog) {
  struct tCase {
    bool archive;
    bool ticked;
    bool currentOnly;
    bool comparedOnly;
    bool byIdentifier;
  };
  const tCase cases[] = {
      {false, false, true, false, false},
      {false, true, true, true, false},
      {true, false, false, true, true},
      {true, true, true, true, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.archive ? "archive" : "models") + (c.ticked ? ", ticked" : ", unticked"));
    host.answer = tCompareSelection();
    host.answer.checkObjectsNotFound = c.ticked;
    host.asked = 0;
    tRef<tModelCompare> compare = NewEngine(c.archive);
    EXPECT_TRUE(compare->ListCurrentOnly()) << "before any build";
    EXPECT_TRUE(compare->ListComparedOnly()) << "before any build";
    EXPECT_FALSE(compare->MatchById()) << "before any build";
    for (const bool ask : {true, false}) {
      ASSERT_TRUE(compare->Build(ask));
      EXPECT_EQ(compare->ListCurrentOnly(), c.currentOnly) << "ask " << ask;
      EXPECT_EQ(compare->ListComparedOnly(), c.comparedOnly) << "ask " << ask;
      EXPECT_EQ(compare->MatchById(), c.byIdentifier) << "ask " << ask;
      EXPECT_EQ(compare->StoredChoice(), c.ticked) << "ask " << ask;
    }
    EXPECT_EQ(host.asked, 1) << "the rebuild does not ask";
  }
}

// Current-only objects are listed always outside archive mode; compared-only ones only with the
// box ticked. A rebuild without the dialog lists the same, and the entity list keeps its values.
TEST_F(ModelCompareTest, EntitiesOnOneSideFollowTheStoredChoice) {
  AddEntity(101, "ORDERS");
  AddEntity(102, "CUSTOMERS");
  OnCompared([&] {
    AddEntity(101, "ORDERS");
    AddEntity(205, "INVOICES");
  });
  struct tCase {
    bool ticked;
    std::vector<std::string> lines;
  };
  const std::vector<tCase> cases = {
      {false, {"Entity CUSTOMERS Added"}},
      {true, {"Entity CUSTOMERS Added", "Entity INVOICES Deleted"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.ticked ? "ticked" : "unticked");
    host.answer = tCompareSelection();
    host.answer.entityIds = {101, 102, 101};
    host.answer.checkObjectsNotFound = c.ticked;
    tRef<tModelCompare> compare = NewEngine(false);
    ASSERT_TRUE(compare->Build(true));
    EXPECT_EQ(Lines(*compare), c.lines);
    EXPECT_EQ(compare->EntityList()->Count(), 2) << "unique identifiers";
    ASSERT_TRUE(compare->Build(false));
    EXPECT_EQ(Lines(*compare), c.lines) << "rebuilt without the dialog";
    EXPECT_EQ(compare->EntityList()->Count(), 2);
  }
}

TEST_F(ModelCompareTest, CancelledSelectionComparesNothing) {
  AddEntity(101, "ORDERS");
  host.answer.entityIds = {101};
  host.answer.domains = true;
  tRef<tModelCompare> compare = NewEngine(false);
  ASSERT_TRUE(compare->Build(true));
  ASSERT_EQ(Lines(*compare).size(), 1u);
  ClearProgress();
  const int refreshed = host.refreshed;

  host.accept = false;
  EXPECT_FALSE(compare->Build(true));
  EXPECT_TRUE(Lines(*compare).empty()) << "the result list is emptied";
  EXPECT_TRUE(agent->progress.empty()) << "no progress window";
  EXPECT_TRUE(agent->steps.empty());
  EXPECT_EQ(host.refreshed, refreshed) << "no refresh after a cancelled dialog";
  EXPECT_TRUE(compare->Kinds().domains) << "the previous choices stay";
  EXPECT_EQ(compare->EntityList()->Count(), 1);

  // The selection sees the engine, the current model and the diagram document it was given.
  EXPECT_EQ(host.seenEngine, compare.Get());
  EXPECT_EQ(host.seenModel, model.Get());
  EXPECT_EQ(host.seenDiagram, nullptr);

  // Without a host there is nobody to ask.
  tRef<tModelCompare> headless(new tModelCompare(model.Get(), other.Get(), nullptr, false));
  EXPECT_FALSE(headless->Build(true));
}

// Nothing found is an empty list and true: the agent then says "No Differences Found". The
// progress window opens and closes around the build; with nothing chosen the total is 1.
TEST_F(ModelCompareTest, NothingFoundIsAnEmptyListWithTheProgressClosed) {
  tRef<tModelCompare> compare = NewEngine(false);
  ClearProgress();
  ASSERT_TRUE(compare->Build(true));
  EXPECT_TRUE(Lines(*compare).empty());
  EXPECT_EQ(compare->ProgressTotal(), 1);
  EXPECT_EQ(host.refreshed, 1);
  EXPECT_EQ(agent->progress, (std::vector<std::string>{"Comparing Models", "end"}));
}

// Each current-model object of a chosen kind steps the progress with its kind and name; the
// position is the share reached of the total.
TEST_F(ModelCompareTest, ProgressStepsNameEachComparedObject) {
  for (const char* name : {"DATA", "INDX", "TEMP", "UNDO"})
    AddObject(model->GetSequencesDescr(), {{"NAME", name}});
  host.answer.sequences = true;
  tRef<tModelCompare> compare = NewEngine(false);
  ClearProgress();
  ASSERT_TRUE(compare->Build(true));
  EXPECT_EQ(compare->ProgressTotal(), 4);
  const std::vector<std::pair<std::string, int32_t>> steps = {{"Comparing Sequence DATA", 25},
                                                              {"Comparing Sequence INDX", 50},
                                                              {"Comparing Sequence TEMP", 75},
                                                              {"Comparing Sequence UNDO", 100}};
  EXPECT_EQ(agent->steps, steps);
  EXPECT_EQ(agent->progress, (std::vector<std::string>{"Comparing Models", "end"}));
  EXPECT_TRUE(otherAgent->progress.empty()) << "the current model's agent shows the progress";
}

// An empty model against one of 30 entities lists the 30, whichever side is empty (the
// compared-only ones with the box ticked); never an empty list. The engine the other way round
// runs over the same two models, with the empty model as the current one.
TEST_F(ModelCompareTest, EmptyModelAgainstThirtyEntities) {
  const std::vector<int32_t> ids = AddEntities(false, 100, 30);
  struct tCase {
    bool currentFull;
    const char* status;
    int32_t progressTotal;
  };
  for (const tCase& c : {tCase{true, "Added", 30}, tCase{false, "Deleted", 1}}) {
    SCOPED_TRACE(c.status);
    host.answer = tCompareSelection();
    if (c.currentFull) host.answer.entityIds = ids;
    host.answer.checkObjectsNotFound = true;
    tRef<tModelCompare> compare(c.currentFull
                                    ? new tModelCompare(model.Get(), other.Get(), nullptr, false, &host)
                                    : new tModelCompare(other.Get(), model.Get(), nullptr, false, &host));
    ASSERT_TRUE(compare->Build(true));
    const std::vector<std::string> lines = Lines(*compare);
    ASSERT_EQ(lines.size(), 30u);
    for (int32_t i = 0; i < 30; ++i) EXPECT_EQ(lines[i], "Entity E" + std::to_string(i + 1) + " " + c.status);
    EXPECT_EQ(compare->ProgressTotal(), c.progressTotal);
  }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

class tRecordingMergeWindow : public tCompareMergeWindow {
 public:
  explicit tRecordingMergeWindow(int* closes) : closes_(closes) {}
  void Close() override { ++*closes_; }

 private:
  int* closes_;
};

TEST_F(ModelCompareTest, ReleaseClosesTheMergeWindowOnceAndLetsTheModelsGo) {
  int closes = 0;
  tRef<tRecordingMergeWindow> window(new tRecordingMergeWindow(&closes));
  {
    tRef<tModelCompare> compare = NewEngine(false);
    compare->SetMergeWindow(window.Get());
    EXPECT_FALSE(compare->IsChanged());
    for (int32_t list = 1; list <= tModelCompare::kWorkListCount; ++list) {
      ASSERT_NE(compare->WorkList(list), nullptr) << list;
      EXPECT_EQ(compare->WorkList(list)->Count(), 0) << list;
    }
    EXPECT_EQ(compare->WorkList(0), nullptr);
    EXPECT_EQ(compare->WorkList(tModelCompare::kWorkListCount + 1), nullptr);
  }
  EXPECT_EQ(closes, 1) << "closed when the engine goes";
  tRef<tModelCompare> compare = NewEngine(false);
  compare->SetMergeWindow(window.Get());
  compare->CloseMergeWindow();
  compare->CloseMergeWindow();
  EXPECT_EQ(closes, 2) << "closed once";
  EXPECT_EQ(compare->MergeWindow(), nullptr);
}

}  // namespace

}  // namespace model_compare_test
