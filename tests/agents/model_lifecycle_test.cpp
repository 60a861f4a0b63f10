// A model's life with its diagrams on real folders: created with "--Main--", edited, saved,
// closed and opened again with its windows and recent list; the save's order and its refusals;
// diagram copy, delete and let-go; the damaged first diagram; the question before closing; the
// disk-space check; the sub-model file's older versions.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "agents/disk_space.h"
#include "agents/model_agent.h"
#include "agents/pick_dialog_seam.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_window_maker.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/sub_model.h"
#include "foundation/file.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/text/message_box.h"
#include "gui/text/message_lines.h"
#include "model/data_dict.h"
#include "platform/os/file_swap.h"
#include "platform/os/path.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/agents/recording_browser_windows.h"
#include "tests/support/file_size_limit.h"

namespace model_lifecycle_test {

namespace {

namespace fs = std::filesystem;

// The diagram windows the plant asks for: each one recorded by its diagram's name and joined to
// the diagram's window list, as the real window does.
class tRecordingWindows {
 public:
  tRecordingWindows() {
    set_erd_window_maker([this](tErd* diagram, tErdViewInfo*) {
      tRef<tErdView> window(new tErdView());
      diagram->AddWindow(window.Get());
      made.push_back(diagram->GetName().Str());
      windows.push_back(window);
      return window.Get();
    });
  }
  ~tRecordingWindows() { set_erd_window_maker(nullptr); }
  // Takes every window off its diagram before the diagrams go.
  void Detach(tErd* diagram) {
    for (tRef<tErdView>& window : windows) diagram->RemoveWindow(window.Get());
  }
  std::vector<std::string> made;
  std::vector<tRef<tErdView>> windows;
};

class tMessageLog : public tMessageLines {
 public:
  tMessageLog() { previous_ = set_message_lines(this); }
  ~tMessageLog() override { set_message_lines(previous_); }
  void Line(const tStr& text) override { lines.emplace_back(text.Str()); }
  std::vector<std::string> lines;

 private:
  tMessageLines* previous_ = nullptr;
};

std::vector<std::string> files_of(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(native_path(folder))) {
    std::string name = entry.path().filename().string();
    std::string lower = entry.path().extension().string();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == extension) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int32_t count_kind(tErd* diagram, int32_t kind) {
  int32_t count = 0;
  pGraphic_tCollect* children = diagram->GetRoot().GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    if (auto* object = dynamic_cast<tErdObj*>(*children->Slot(index));
        object != nullptr && object->GetKind() == kind)
      ++count;
  }
  return count;
}

class ModelLifecycleTest : public agent_test::tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    CloseAgentModel();
  }
  void TearDown() override {
    CloseAll();
    tAgentModelTest::TearDown();
  }

  // A new model of two entities joined by a relationship, made through the plant with its
  // main diagram.
  tModelAgent* CreatePlant(const std::string& name = "Plant") {
    agents.emplace_back(new tModelAgent);
    tModelAgent* plant = agents.back().Get();
    EXPECT_TRUE(plant->Create(name.c_str(), ModelFolder(name).c_str(), false, "ORACLE", true));
    model.Reset(plant->GetModel());
    AddRow(kDdEnt, {{"IDENTIFIER", "101"}, {"NAME", "ORDERS"}});
    AddRow(kDdEnt, {{"IDENTIFIER", "102"}, {"NAME", "LINES"}});
    AddRow(kDdRel, {{"IDENTIFIER", "201"}, {"I_PARENT", "101"}, {"I_CHILD", "102"}});
    model.Reset(nullptr);
    return plant;
  }
  tModelAgent* Reopen(const std::string& name, const std::string& folder) {
    agents.emplace_back(new tModelAgent);
    tModelAgent* plant = agents.back().Get();
    EXPECT_TRUE(plant->Open(name.c_str(), folder.c_str(), tDataModel::kOpenWritable, false));
    return plant;
  }
  void CloseOne(tModelAgent* plant) {
    for (int32_t index = 1; index <= plant->Diagrams().Count(); ++index)
      windows.Detach(plant->Diagrams().At(index));
    plant->Close();
    plant->Cleanup();
  }
  void CloseAll() {
    for (tRef<tModelAgent>& plant : agents) {
      if (plant->GetModel() != nullptr && plant->GetModel()->GetDataDict() != nullptr) CloseOne(plant.Get());
    }
    agents.clear();
  }
  static tErd* Main(tModelAgent* plant) { return plant->FindDiagram("--Main--"); }

  tRecordingWindows windows;
  tMessageLog messages;
  std::vector<tRef<tModelAgent>> agents;
};

TEST_F(ModelLifecycleTest, ANewModelSavesClosesAndReopensWithItsDiagram) {
  tModelAgent* plant = CreatePlant();
  ASSERT_NE(Main(plant), nullptr);
  EXPECT_EQ(windows.made, std::vector<std::string>{"--Main--"});
  tRef<tNumList> numbers(new tNumList(false));
  tRef<tNumList> kinds(new tNumList(false));
  for (int32_t id : {101, 102}) {
    numbers->Push(id);
    kinds->Push(kErdEntity);
  }
  ASSERT_TRUE(plant->PlaceObjects(Main(plant), numbers.Get(), kinds.Get(), false, false));
  EXPECT_EQ(count_kind(Main(plant), kErdEntity), 2);
  EXPECT_EQ(count_kind(Main(plant), kErdRelation), 1) << "the relationship's line is completed";
  plant->AddRecentDiagram("--Main--");
  EXPECT_TRUE(plant->IsModified());
  const std::string folder = plant->GetModelFolder().Str();
  ASSERT_TRUE(plant->SaveDiagrams(false));
  EXPECT_FALSE(plant->IsModified());
  EXPECT_EQ(files_of(folder, ".erd").size(), 1u);
  EXPECT_EQ(files_of(folder, ".dpl").size(), 1u);
  EXPECT_TRUE(fs::exists(folder + "/submodel.vws"));
  EXPECT_TRUE(fs::exists(folder + "/submodel.dsp"));
  CloseOne(plant);

  windows.made.clear();
  tModelAgent* again = Reopen("Plant", folder);
  ASSERT_NE(Main(again), nullptr);
  EXPECT_EQ(windows.made, std::vector<std::string>{"--Main--"}) << "the sub-model file reopens the window";
  EXPECT_EQ(count_kind(Main(again), kErdEntity), 2);
  EXPECT_EQ(count_kind(Main(again), kErdRelation), 1);
  EXPECT_FALSE(Main(again)->IsModified());
  ASSERT_EQ(again->RecentDiagrams().Count(), 1);
  EXPECT_EQ(std::string(again->RecentDiagrams().At(1)->Str()), "--Main--");
}

TEST_F(ModelLifecycleTest, WithoutDiagramFilesTheModelGetsMainWithEveryEntity) {
  tModelAgent* plant = CreatePlant();
  const std::string folder = plant->GetModelFolder().Str();
  ASSERT_TRUE(plant->SaveDiagrams(false));
  CloseOne(plant);
  for (const char* extension : {".erd", ".dpl"}) {
    for (const std::string& name : files_of(folder, extension)) fs::remove(folder + "/" + name);
  }
  fs::remove(folder + "/submodel.vws");
  fs::remove(folder + "/submodel.dsp");
  windows.made.clear();
  main->calls.clear();
  tModelAgent* again = Reopen("Plant", folder);
  ASSERT_NE(Main(again), nullptr);
  EXPECT_EQ(count_kind(Main(again), kErdEntity), 2);
  EXPECT_EQ(count_kind(Main(again), kErdRelation), 1);
  EXPECT_EQ(windows.made, std::vector<std::string>{"--Main--"});
  EXPECT_NE(std::find(main->calls.begin(), main->calls.end(), "CenterActiveChild"), main->calls.end())
      << "the new window's view is centred";
}

TEST_F(ModelLifecycleTest, ADamagedFirstDiagramKeepsItsFilesAndTheOthersOpen) {
  tModelAgent* plant = CreatePlant();
  ASSERT_NE(plant->NewDiagram("Sales"), nullptr);
  const std::string folder = plant->GetModelFolder().Str();
  ASSERT_TRUE(plant->SaveDiagrams(false));
  tViewsDescr* list = plant->GetViewsDescr();
  const std::string mainFile = folder + "/" + list->GetFirstDisplayId("--Main--").Str() + ".erd";
  const std::string salesFile = folder + "/" + list->GetFirstDisplayId("Sales").Str() + ".erd";
  CloseOne(plant);
  const std::string garbage = "not a diagram";
  struct Case {
    const char* what;
    bool damageSales;
    const char* opened;  // the diagram that opens, with its window
  };
  for (const Case& test : {Case{"the first damaged: the second opens", false, "Sales"},
                           Case{"both damaged: a main diagram of its own beside them", true, "--Main-- 2"}}) {
    SCOPED_TRACE(test.what);
    fs::remove(folder + "/submodel.vws");
    write_file(mainFile, garbage);
    if (test.damageSales) write_file(salesFile, garbage);
    windows.made.clear();
    messages.lines.clear();
    tModelAgent* again = Reopen("Plant", folder);
    EXPECT_NE(again->FindDiagram(test.opened), nullptr);
    EXPECT_EQ(windows.made, std::vector<std::string>{test.opened});
    ASSERT_FALSE(messages.lines.empty());
    EXPECT_NE(messages.lines.front().find("'--Main--'"), std::string::npos) << messages.lines.front();
    EXPECT_NE(messages.lines.front().find(fs::path(mainFile).filename().string()), std::string::npos)
        << messages.lines.front();
    EXPECT_EQ(again->GetViewsDescr()->FindSubmodel("--Main--"), 1) << "the damaged entry stays";
    ASSERT_TRUE(again->SaveDiagrams(false));
    EXPECT_EQ(read_file(mainFile), garbage) << "its file survives the save";
    CloseOne(again);
  }
}

TEST_F(ModelLifecycleTest, ASaveStopsAtAFailingStepAndWritesNothingAfterIt) {
  tModelAgent* plant = CreatePlant();
  const std::string folder = plant->GetModelFolder().Str();
  // A read-only model refuses its commit: nothing reaches the model folder.
  plant->GetModel()->SetWritable(false);
  EXPECT_FALSE(plant->SaveDiagrams(false));
  EXPECT_TRUE(files_of(folder, ".erd").empty());
  EXPECT_FALSE(fs::exists(folder + "/submodel.vws"));
  EXPECT_TRUE(plant->IsModified());
  plant->GetModel()->SetWritable(true);
  ASSERT_TRUE(plant->SaveDiagrams(false));
  // A deleted diagram's files leave the model folder at the next save.
  ASSERT_NE(plant->NewDiagram("Sales"), nullptr);
  ASSERT_TRUE(plant->SaveDiagrams(false));
  EXPECT_EQ(files_of(folder, ".erd").size(), 2u);
  tErd* sales = plant->FindDiagram("Sales");
  EXPECT_FALSE(plant->DeleteDiagram("Sales")) << "an open diagram is not deleted";
  EXPECT_EQ(plant->SaveDiagram(sales), 1) << "one document left";
  EXPECT_TRUE(plant->DeleteDiagram("Sales"));
  EXPECT_EQ(files_of(plant->GetWorkFolder().Str(), ".erd").size(), 1u)
      << "gone from the working folder at once";
  EXPECT_EQ(files_of(folder, ".erd").size(), 2u) << "the model folder follows at the save";
  ASSERT_TRUE(plant->SaveDiagrams(false));
  EXPECT_EQ(files_of(folder, ".erd").size(), 1u);
  EXPECT_EQ(files_of(folder, ".dpl").size(), 1u);
}

TEST_F(ModelLifecycleTest, ACopyTakesTheUnsavedLayoutAndKeepsItsOwnFiles) {
  tModelAgent* plant = CreatePlant();
  tRef<tNumList> numbers(new tNumList(false));
  numbers->Push(101);
  tRef<tNumList> kinds(new tNumList(false));
  kinds->Push(kErdEntity);
  ASSERT_TRUE(plant->PlaceObjects(Main(plant), numbers.Get(), kinds.Get(), false, false));
  tErd* copy = plant->CopyDiagram("--Main--", "Copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(count_kind(copy, kErdEntity), 1) << "the layout not yet saved";
  EXPECT_EQ(plant->CopyDiagram("--Main--", "Copy"), nullptr) << "the name is taken";
  tViewsDescr* list = plant->GetViewsDescr();
  EXPECT_EQ(copy->GetCurrentDisplayId(), list->GetFirstDisplayId("Copy"));
  EXPECT_NE(copy->GetCurrentDisplayId(), Main(plant)->GetCurrentDisplayId());
  const std::string folder = plant->GetModelFolder().Str();
  ASSERT_TRUE(plant->SaveDiagrams(false));
  EXPECT_EQ(files_of(folder, ".erd").size(), 2u);
  EXPECT_EQ(files_of(folder, ".dpl").size(), 2u);
  // Renaming keeps the files and the place in the recent list.
  plant->AddRecentDiagram("Copy");
  plant->AddRecentDiagram("--Main--");
  ASSERT_TRUE(plant->ChangeDiagramName("Copy", "Second"));
  EXPECT_EQ(std::string(plant->RecentDiagrams().At(2)->Str()), "Second");
  EXPECT_EQ(copy->GetName(), tStr("Second"));
  EXPECT_FALSE(plant->ChangeDiagramName("Second", "--Main--"));
}

TEST_F(ModelLifecycleTest, ClosingAModifiedModelAsksFirst) {
  struct Case {
    const char* what;
    int32_t answer;
    bool closes;
    bool saved;
  };
  for (const Case& test :
       {Case{"Yes saves", IDYES, true, true}, Case{"No drops the changes", IDNO, true, false},
        Case{"Cancel keeps it open", IDCANCEL, false, false}}) {
    SCOPED_TRACE(test.what);
    tModelAgent* plant = CreatePlant(std::string("Plant") + std::to_string(test.answer));
    const std::string folder = plant->GetModelFolder().Str();
    tScriptedMessageBoxes asked({test.answer});
    EXPECT_EQ(plant->PrepareClose(), test.closes);
    ASSERT_EQ(asked.Shown().size(), 1u);
    EXPECT_NE(asked.Shown()[0].text.find("was modified"), std::string::npos);
    EXPECT_EQ(asked.Shown()[0].buttons, static_cast<uint32_t>(MB_YESNOCANCEL));
    EXPECT_EQ(fs::exists(folder + "/submodel.vws"), test.saved);
    if (test.saved) {
      tScriptedMessageBoxes none;
      EXPECT_TRUE(plant->PrepareClose());
      EXPECT_TRUE(none.Shown().empty()) << "nothing left to save";
    }
  }
}

// A value typed into a browser's cell and not yet entered is the user's work like any other:
// the close stores it before it asks, so a saved model becomes modified and Yes keeps the value;
// a value the editor refuses stops the close before any question.
TEST_F(ModelLifecycleTest, AClosingModelStoresThePendingEditBeforeItAsks) {
  struct Case {
    const char* what;
    bool refused;
    int32_t answer;
    bool closes;
    size_t asked;
    const char* stored;
  };
  for (const Case& test : {Case{"Yes saves the typed value", false, IDYES, true, 1, "ORDER_HEAD"},
                           Case{"No drops it", false, IDNO, true, 1, "ORDERS"},
                           Case{"a refused value keeps the model open", true, IDYES, false, 0, "ORDERS"}}) {
    SCOPED_TRACE(test.what);
    tRecordingBrowserWindows browsers;
    const std::string name = std::string("Typed") + std::to_string(test.answer) + (test.refused ? "R" : "");
    tModelAgent* plant = CreatePlant(name);
    const std::string folder = plant->GetModelFolder().Str();
    ASSERT_TRUE(plant->SaveDiagrams(false));
    ASSERT_FALSE(plant->IsModified());
    auto* browser = new tRecordingBrowser;
    browser->AddRef();
    plant->Browser(1) = browser;
    browser->pendingEdit = [this, plant, &test]() {
      if (test.refused) return false;
      model.Reset(plant->GetModel());
      PutRow(kDdEnt, 1, "NAME", "ORDER_HEAD");
      model.Reset(nullptr);
      return true;
    };
    tScriptedMessageBoxes asked({test.answer});
    EXPECT_EQ(plant->PrepareClose(), test.closes);
    EXPECT_EQ(asked.Shown().size(), test.asked);
    EXPECT_EQ(browser->editsStored, test.refused ? 0 : 1);
    if (!test.closes) continue;
    CloseOne(plant);
    tModelAgent* again = Reopen(name, folder);
    model.Reset(again->GetModel());
    EXPECT_EQ(RowText(kDdEnt, 1, "NAME"), test.stored);
    model.Reset(nullptr);
  }
}

TEST_F(ModelLifecycleTest, TheDiskCheckWarnsAtOneAndAHalfTimesTheModel) {
  main->WriteIniString(tString("temp_directory"), tString(temp.Path().c_str()));
  int64_t free = 0;
  tFreeSpaceProbe previous = set_free_space_probe([&free](const std::string&) { return free; });
  tRef<tModelAgent> plant(new tModelAgent);
  // Without a catalog row the model counts as 60000 bytes.
  struct Case {
    const char* what;
    int64_t free;
    bool noCheck;
    bool answer;
    size_t asked;
  };
  for (const Case& test : {Case{"exactly one and a half times", 90000, false, true, 0},
                           Case{"one byte less asks", 89999, false, true, 1},
                           Case{"less than the model: refused", 59999, false, false, 1},
                           Case{"no_check passes a full disk", 0, true, true, 0}}) {
    SCOPED_TRACE(test.what);
    free = test.free;
    main->WriteIniString(tString("no_check"), tString(test.noCheck ? "1" : "0"));
    tScriptedMessageBoxes asked({IDOK});
    EXPECT_EQ(plant->CheckDiskSpace("Nowhere"), test.answer);
    EXPECT_EQ(asked.Shown().size(), test.asked);
  }
  set_free_space_probe(previous);
}

TEST_F(ModelLifecycleTest, TheSubModelFileOfEveryVersionReopensItsWindows) {
  tModelAgent* plant = CreatePlant();
  ASSERT_NE(plant->NewDiagram("Sales"), nullptr);
  const std::string folder = plant->GetModelFolder().Str();
  plant->SetLastDiagram("--Main--");
  plant->AddRecentDiagram("Sales");
  ASSERT_TRUE(plant->SaveDiagrams(false));
  write_file(folder + "/Plant.vws", "old");
  ASSERT_TRUE(plant->WriteSubModelFile(tString()));
  EXPECT_FALSE(fs::exists(folder + "/Plant.vws")) << "the model-named file goes after a write";
  // The diagram activated last is written last.
  const std::string written = read_file(folder + "/submodel.vws");
  EXPECT_LT(written.find("Sales"), written.find("--Main--"));
  CloseOne(plant);

  struct Case {
    const char* version;
    bool counter;
    int32_t recordBytes;  // per window
  };
  for (const Case& test :
       {Case{"1.00", false, 28}, Case{"1.32", false, 76}, Case{"1.33", true, 76}, Case{"1.34", true, 0}}) {
    SCOPED_TRACE(test.version);
    std::string bytes;
    const auto str = [&bytes](const std::string& text) {
      bytes += static_cast<char>(text.size());
      bytes += '\0';
      bytes += text;
      bytes += '\0';
    };
    const auto i32 = [&bytes](int32_t value) {
      for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    };
    const auto i16 = [&bytes](int16_t value) {
      bytes += static_cast<char>(value & 0xFF);
      bytes += static_cast<char>((value >> 8) & 0xFF);
    };
    str("Dalvo Sub Models");
    str(test.version);
    i32(3);
    if (test.counter) i32(40000);
    // Two windows of a diagram, one that no longer exists, then the last active one.
    for (const char* name : {"Sales", "Gone", "--Main--"}) {
      str(name);
      i16(2);
      bytes += std::string(2 * static_cast<size_t>(test.recordBytes), '\x07');
    }
    i32(3);
    str("Sales");
    str("SALES");
    str("--Main--");
    fs::remove(folder + "/submodel.vws");
    write_file(folder + "/Plant.vws", bytes);
    windows.made.clear();
    tModelAgent* again = Reopen("Plant", folder);
    EXPECT_EQ(windows.made, (std::vector<std::string>{"Sales", "--Main--"}));
    EXPECT_EQ(again->GetSubmodelCounter() == 40000, test.counter);
    ASSERT_EQ(again->RecentDiagrams().Count(), 2) << "a name once, in any case";
    EXPECT_EQ(std::string(again->RecentDiagrams().At(1)->Str()), "Sales");
    CloseOne(again);
  }
}

}  // namespace

namespace {

using agent_test::tAgentModelTest;

// Placing entities: rows by ancestor depth, the picker with its kinds, the element-count
// question, the mark of entities newer than the diagram's file, identifiers past the key.
class ModelPlacementTest : public tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    CloseAgentModel();
    plant.Reset(new tModelAgent);
    ASSERT_TRUE(plant->Create("Yard", ModelFolder("Yard").c_str(), false, "ORACLE", true));
    model.Reset(plant->GetModel());
    diagram = plant->FindDiagram("--Main--");
    ASSERT_NE(diagram, nullptr);
  }
  void TearDown() override {
    previousAnswerer = set_pick_answerer(previousAnswerer);
    model.Reset(nullptr);
    if (plant) {
      if (diagram != nullptr) windows.Detach(diagram);
      plant->Close();
      plant->Cleanup();
    }
    plant.Reset(nullptr);
    tAgentModelTest::TearDown();
  }
  void Entity(int32_t id, const std::string& name, const std::string& created = "") {
    if (created.empty()) {
      AddRow(kDdEnt, {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}});
    } else {
      AddRow(kDdEnt, {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}, {"CREATE_D", created}});
    }
  }
  void Relation(int32_t id, int32_t parent, int32_t child) {
    AddRow(kDdRel, {{"IDENTIFIER", std::to_string(id)},
                    {"I_PARENT", std::to_string(parent)},
                    {"I_CHILD", std::to_string(child)}});
  }
  tErdObj* Box(int32_t id) { return diagram->FindObject(tObjKey(tObjKey::kEntity, id).GetValue()); }
  void Place(const std::vector<int32_t>& ids) {
    tRef<tNumList> numbers(new tNumList(false));
    tRef<tNumList> kinds(new tNumList(false));
    for (int32_t id : ids) {
      numbers->Push(id);
      kinds->Push(kErdEntity);
    }
    ASSERT_TRUE(plant->PlaceObjects(diagram, numbers.Get(), kinds.Get(), false, false));
  }

  tRecordingWindows windows;
  tMessageLog messages;
  tRef<tModelAgent> plant;
  tErd* diagram = nullptr;
  tPickAnswerer previousAnswerer;
};

tRect bounds_of(tErdObj* object) {
  tRect bounds;
  object->GetBounds(bounds);
  return bounds;
}

TEST_F(ModelPlacementTest, RowsFollowAncestorDepthAndOnlyTheTopRowWraps) {
  std::vector<int32_t> all;
  for (int32_t id = 101; id <= 108; ++id) {
    Entity(id, "ROOT" + std::to_string(id));
    all.push_back(id);
  }
  for (int32_t id = 111; id <= 118; ++id) {
    Entity(id, "CHILD" + std::to_string(id));
    Relation(id + 100, 101, id);
    all.push_back(id);
  }
  Place(all);
  // The top row wraps once its widths (each plus the gap of 40) reach 400.
  std::vector<std::vector<int32_t>> rows;
  int32_t lastY = -1;
  for (int32_t id = 101; id <= 108; ++id) {
    ASSERT_NE(Box(id), nullptr) << id;
    const int32_t y = bounds_of(Box(id)).y;
    if (y != lastY) rows.emplace_back();
    rows.back().push_back(bounds_of(Box(id)).width + 40);
    lastY = y;
  }
  ASSERT_GT(rows.size(), 1u);
  for (size_t row = 0; row < rows.size(); ++row) {
    int32_t before = 0;
    for (size_t index = 0; index + 1 < rows[row].size(); ++index) before += rows[row][index];
    EXPECT_LT(before, 400) << "row " << row << " went on past the width";
    if (row + 1 < rows.size()) {
      EXPECT_GE(before + rows[row].back(), 400) << "row " << row << " wrapped early";
    }
  }
  // The children of depth 1 share one row below every root, however wide it gets.
  const int32_t childY = bounds_of(Box(111)).y;
  for (int32_t id = 111; id <= 118; ++id) {
    ASSERT_NE(Box(id), nullptr) << id;
    EXPECT_EQ(bounds_of(Box(id)).y, childY) << id;
  }
  EXPECT_GT(childY, lastY);
  EXPECT_EQ(count_kind(diagram, kErdRelation), 8);
  // Placing again adds nothing.
  Place(all);
  EXPECT_EQ(count_kind(diagram, kErdEntity), 16);
  EXPECT_EQ(count_kind(diagram, kErdRelation), 8);
}

TEST_F(ModelPlacementTest, ThePickerCarriesKindsAndAsksAboveTheElementLimit) {
  Entity(101, "ORDERS (V)");
  Entity(102, "PARTS (D)");
  Entity(103, "STOCK", "2000000000");  // created after the diagram was last written
  main->WriteIniString(tString("max_entities_per_diagram"), tString("2"));
  int32_t shown = 0;
  std::vector<std::string> offered;
  // Moves whole entries as the real picker does: first everything to Selected, the second time
  // the last selected back.
  const auto move = [](tPickSide& from, tPickSide& to, size_t index) {
    to.labels.push_back(from.labels[index]);
    to.numbers.push_back(from.numbers[index]);
    to.kinds.push_back(from.kinds[index]);
    to.order.push_back(from.order[index]);
    from.labels.erase(from.labels.begin() + static_cast<std::ptrdiff_t>(index));
    from.numbers.erase(from.numbers.begin() + static_cast<std::ptrdiff_t>(index));
    from.kinds.erase(from.kinds.begin() + static_cast<std::ptrdiff_t>(index));
    from.order.erase(from.order.begin() + static_cast<std::ptrdiff_t>(index));
  };
  previousAnswerer = set_pick_answerer([&](tPickChoice& choice) {
    ++shown;
    if (shown == 1) {
      offered = choice.available.labels;
      while (!choice.available.labels.empty()) move(choice.available, choice.selected, 0);
    } else {
      move(choice.selected, choice.available, choice.selected.labels.size() - 1);
    }
    return true;
  });
  tScriptedMessageBoxes asked({IDNO});
  ASSERT_TRUE(plant->PlaceObjects(diagram, nullptr, nullptr, true, true));
  EXPECT_EQ(shown, 2) << "No to the question shows the picker again";
  ASSERT_EQ(asked.Shown().size(), 1u) << "three above a limit of two asks; two does not";
  EXPECT_NE(asked.Shown()[0].text.find("containing 3 elements"), std::string::npos) << asked.Shown()[0].text;
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0], "+STOCK") << "the newer entity first, marked";
  // Labels that look like views or diagrams stay entities; the one moved back is not placed.
  EXPECT_EQ(count_kind(diagram, kErdEntity), 2);
  EXPECT_NE(Box(103), nullptr);
  EXPECT_NE(Box(101), nullptr);
  EXPECT_EQ(Box(102), nullptr);
}

TEST_F(ModelLifecycleTest, NewDiagramCommandCopiesTheCurrentOneOrMakesAnEmptyOne) {
  tModelAgent* plant = CreatePlant();
  tErd* current = Main(plant);
  tRef<tNumList> numbers(new tNumList(false));
  numbers->Push(101);
  tRef<tNumList> kinds(new tNumList(false));
  kinds->Push(kErdEntity);
  ASSERT_TRUE(plant->PlaceObjects(current, numbers.Get(), kinds.Get(), false, false));
  current->ClearAllSelection();
  const auto typeAndOk = [](const char* text) {
    return [text](tDialog& dialog) {
      auto& edit = static_cast<tEditDialog&>(dialog);
      edit.GetEdit()->SetText(text);
      edit.GetOkButton()->Click();
    };
  };
  tModalScripts scripts({typeAndOk("Empty"), typeAndOk("Copied")});
  main->answers = {IDNO, IDYES};
  main->boxes.clear();
  plant->NewDiagramCommand(current);
  plant->NewDiagramCommand(current);
  EXPECT_EQ(main->boxes, (std::vector<std::string>{"Copy the current diagram", "Copy the current diagram"}));
  tErd* empty = plant->FindDiagram("Empty");
  tErd* copied = plant->FindDiagram("Copied");
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(count_kind(empty, kErdEntity), 0);
  EXPECT_NE(copied->FindObject(tObjKey(tObjKey::kEntity, 101).GetValue()), nullptr);
  // A cancelled name asks nothing more and makes nothing.
  scripts.Add([](tDialog& dialog) { static_cast<tEditDialog&>(dialog).OnCancelButton(nullptr, 0); });
  const int32_t before = plant->Diagrams().Count();
  plant->NewDiagramCommand(current);
  EXPECT_EQ(plant->Diagrams().Count(), before);
  EXPECT_EQ(main->boxes.size(), 2u);
}

TEST_F(ModelPlacementTest, ViewAndDiagramBoxesArePlacedOfferedWithTheirKindsAndTakenOff) {
  Entity(101, "ORDERS");
  AddRow(kDdVew, {{"IDENTIFIER", "301"}, {"V_NAME", "OPEN_ORDERS"}, {"I_ENTITY", "101"}, {"NUMBER", "1"}});
  ASSERT_NE(plant->NewDiagram(tString("Stock")), nullptr);
  tViewsDescr* list = plant->GetViewsDescr();
  const int32_t stock = list->GetSubmodelNumber("Stock");
  ASSERT_NE(stock, 0);
  const auto place = [&] {
    tRef<tNumList> numbers(new tNumList(false));
    tRef<tNumList> kinds(new tNumList(false));
    for (const auto& [number, kind] : std::vector<std::pair<int32_t, int32_t>>{
             {101, kErdEntity}, {301, kErdLogicalView}, {stock, kErdDiagram}, {999, kErdLogicalView}}) {
      numbers->Push(number);
      kinds->Push(kind);
    }
    ASSERT_TRUE(plant->PlaceObjects(diagram, numbers.Get(), kinds.Get(), false, false));
  };
  place();
  tErdObj* view = diagram->FindObject(tObjKey(tObjKey::kView, 301).GetValue());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetKind(), kErdLogicalView);
  tErdObj* embedded =
      diagram->FindObject(tObjKey(tObjKey::kDiagram, static_cast<uint16_t>(stock)).GetValue());
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(embedded->GetKind(), kErdDiagram);
  EXPECT_EQ(std::string(embedded->GetInternalDiagramName().Str()), list->GetInternalName("Stock").Str());
  EXPECT_EQ(bounds_of(embedded).y, bounds_of(view).y) << "one row, the diagram first";
  EXPECT_LT(bounds_of(embedded).x, bounds_of(view).x);
  place();  // a second time adds nothing
  EXPECT_EQ(count_kind(diagram, kErdLogicalView), 1) << "a view the model lacks gets no box";
  EXPECT_EQ(count_kind(diagram, kErdDiagram), 1);

  // The lists of the embedded-diagram box's "Diagram Elements" are the picker's.
  tStringList selectedLabels, availableLabels;
  tNumList selectedNumbers(false), availableNumbers(false), selectedOrder(false), availableOrder(false);
  plant->FillDiagramElementLists(diagram, selectedLabels, availableLabels, selectedNumbers, availableNumbers,
                                 selectedOrder, availableOrder);
  ASSERT_EQ(selectedLabels.Count(), 3);
  EXPECT_STREQ(selectedLabels.At(3)->Str(), "Stock (D)");
  EXPECT_EQ(selectedNumbers.Get(2), stock);
  EXPECT_EQ(selectedOrder.Get(2), 2);
  EXPECT_EQ(availableLabels.Count(), 0);

  // The picker offers them with their kinds, never the diagram itself; moved to Available they
  // leave this diagram.
  std::vector<std::string> selected;
  std::vector<int32_t> kinds;
  previousAnswerer = set_pick_answerer([&](tPickChoice& choice) {
    selected = choice.selected.labels;
    kinds = choice.selected.kinds;
    for (const std::string& label : choice.available.labels) selected.push_back("available " + label);
    while (choice.selected.labels.size() > 1) {
      choice.available.labels.push_back(choice.selected.labels.back());
      choice.available.numbers.push_back(choice.selected.numbers.back());
      choice.available.kinds.push_back(choice.selected.kinds.back());
      choice.available.order.push_back(choice.selected.order.back());
      choice.selected.labels.pop_back();
      choice.selected.numbers.pop_back();
      choice.selected.kinds.pop_back();
      choice.selected.order.pop_back();
    }
    return true;
  });
  ASSERT_TRUE(plant->PlaceObjects(diagram, nullptr, nullptr, false, true));
  EXPECT_EQ(selected, (std::vector<std::string>{"ORDERS", "OPEN_ORDERS (V)", "Stock (D)"}));
  EXPECT_EQ(kinds, (std::vector<int32_t>{kErdEntity, kErdLogicalView, kErdDiagram}));
  EXPECT_EQ(count_kind(diagram, kErdLogicalView), 0);
  EXPECT_EQ(count_kind(diagram, kErdDiagram), 0);
  EXPECT_NE(Box(101), nullptr);
}

TEST_F(ModelPlacementTest, AnIdentifierPastTheKeyIsReportedNotPlaced) {
  Entity(101, "ORDERS");
  Entity(70000, "WIDE");
  messages.lines.clear();
  Place({101, 70000});
  EXPECT_NE(Box(101), nullptr);
  EXPECT_EQ(count_kind(diagram, kErdEntity), 1);
  ASSERT_EQ(messages.lines.size(), 1u);
  EXPECT_NE(messages.lines[0].find("70000"), std::string::npos) << messages.lines[0];
}

}  // namespace

namespace {

using ModelDisplaysTest = ModelLifecycleTest;

TEST_F(ModelDisplaysTest, SwitchingDisplaysWritesOneAndReadsTheOther) {
  tModelAgent* plant = CreatePlant();
  tErd* diagram = Main(plant);
  tRef<tNumList> numbers(new tNumList(false));
  numbers->Push(101);
  tRef<tNumList> kinds(new tNumList(false));
  kinds->Push(kErdEntity);
  ASSERT_TRUE(plant->PlaceObjects(diagram, numbers.Get(), kinds.Get(), false, false));
  tErdObj* box = diagram->FindObject(tObjKey(tObjKey::kEntity, 101).GetValue());
  ASSERT_NE(box, nullptr);
  box->MoveTo({1234, 2345});
  tViewsDescr* list = plant->GetViewsDescr();
  const tString firstId = diagram->GetCurrentDisplayId();
  const tString secondId = list->AddDisplay("--Main--", "Second");
  ASSERT_FALSE(secondId.IsEmpty());
  ASSERT_TRUE(diagram->SwitchDisplay("Second", false));
  EXPECT_EQ(diagram->GetCurrentDisplayId(), secondId);
  EXPECT_TRUE(fs::exists(native_path(plant->GetDisplayFilePath(firstId).Str())))
      << "the left display is written";
  tErdObj* fresh = diagram->FindObject(tObjKey(tObjKey::kEntity, 101).GetValue());
  ASSERT_NE(fresh, nullptr) << "a new display shows the diagram's members";
  EXPECT_NE(fresh->GetPosition(), (tLocation{1234, 2345}));
  ASSERT_TRUE(diagram->SwitchDisplay(list->GetDisplayName("--Main--", firstId), false));
  tErdObj* back = diagram->FindObject(tObjKey(tObjKey::kEntity, 101).GetValue());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPosition(), (tLocation{1234, 2345})) << "the first display's layout is read back";
  EXPECT_TRUE(fs::exists(native_path(plant->GetDisplayFilePath(secondId).Str())));
}

// A switch whose write of the display left or whose read of the display asked for fails stops
// there and says so: the display left is shown as it was, and no file is written over with a
// part of a display.
TEST_F(ModelDisplaysTest, ASwitchStopsWhereItsWriteOrReadFailsAndSaysSo) {
  struct tCase {
    const char* what;
    bool fullDisk;       // the display left cannot be written
    bool damagedTarget;  // the display asked for cannot be read
    const char* warningPart;
  };
  for (const tCase& test :
       {tCase{"the display left cannot be written", true, false, "Failed to save Diagram '--Main--'"},
        tCase{"the display asked for cannot be read", false, true,
              "Display 'Second' of diagram '--Main--' could not be read"}}) {
    SCOPED_TRACE(test.what);
    tModelAgent* plant = CreatePlant(test.fullDisk ? "Full" : "Damaged");
    tErd* diagram = Main(plant);
    tRef<tNumList> numbers(new tNumList(false));
    numbers->Push(101);
    tRef<tNumList> kinds(new tNumList(false));
    kinds->Push(kErdEntity);
    ASSERT_TRUE(plant->PlaceObjects(diagram, numbers.Get(), kinds.Get(), false, false));
    tViewsDescr* list = plant->GetViewsDescr();
    const tString firstId = diagram->GetCurrentDisplayId();
    const tString secondId = list->AddDisplay("--Main--", "Second");
    ASSERT_TRUE(plant->SaveDiagrams(false));
    const std::string firstFile = native_path(plant->GetDisplayFilePath(firstId).Str());
    const std::string secondFile = native_path(plant->GetDisplayFilePath(secondId).Str());
    const std::string garbage = "not a display";
    if (test.damagedTarget) write_file(secondFile, garbage);
    const std::string firstBytes = read_file(firstFile);
    diagram->FindObject(tObjKey(tObjKey::kEntity, 101).GetValue())->MoveTo({1234, 2345});

    tScriptedMessageBoxes warnings;
    {
      std::unique_ptr<tFileSizeLimit> limit;
      if (test.fullDisk) limit = std::make_unique<tFileSizeLimit>(16);
      EXPECT_FALSE(diagram->SwitchDisplay("Second", false));
    }
    ASSERT_EQ(warnings.Shown().size(), 1u);
    EXPECT_NE(warnings.Shown()[0].text.find(test.warningPart), std::string::npos) << warnings.Shown()[0].text;
    EXPECT_EQ(diagram->GetCurrentDisplayId(), firstId) << "the display left is still shown";
    tErdObj* box = diagram->FindObject(tObjKey(tObjKey::kEntity, 101).GetValue());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPosition(), (tLocation{1234, 2345})) << "with its unsaved layout";
    if (test.fullDisk) {
      EXPECT_EQ(read_file(firstFile), firstBytes) << "its file as it was";
    }
    if (test.damagedTarget) {
      ASSERT_TRUE(plant->SaveDiagrams(false));
      EXPECT_EQ(read_file(secondFile), garbage) << "the unread display's file is not written over";
    }
    CloseOne(plant);
  }
}

// The display the user deleted while it was shown is not written again on the way to the first
// one, and the save takes its file out of the model folder for good.
TEST_F(ModelDisplaysTest, ADeletedCurrentDisplayIsNotWrittenAgain) {
  tModelAgent* plant = CreatePlant();
  tErd* diagram = Main(plant);
  tRef<tNumList> numbers(new tNumList(false));
  numbers->Push(101);
  tRef<tNumList> kinds(new tNumList(false));
  kinds->Push(kErdEntity);
  ASSERT_TRUE(plant->PlaceObjects(diagram, numbers.Get(), kinds.Get(), false, false));
  tViewsDescr* list = plant->GetViewsDescr();
  const tString secondId = list->AddDisplay("--Main--", "Second");
  ASSERT_TRUE(diagram->SwitchDisplay("Second", false));
  const std::string folder = plant->GetModelFolder().Str();
  ASSERT_TRUE(plant->SaveDiagrams(false));
  ASSERT_EQ(files_of(folder, ".erd").size(), 2u);
  const std::string secondFile = native_path(plant->GetDisplayFilePath(secondId).Str());
  diagram->FindObject(tObjKey(tObjKey::kEntity, 101).GetValue())->MoveTo({777, 888});
  list = plant->GetViewsDescr();
  list->RemoveDisplay("--Main--", "Second");
  ASSERT_TRUE(diagram->SwitchToFirstDisplay(false));
  EXPECT_FALSE(fs::exists(secondFile)) << "the deleted display's file (gone with it) is not written again";
  ASSERT_TRUE(plant->SaveDiagrams(false));
  EXPECT_EQ(files_of(folder, ".erd").size(), 1u) << "its file leaves the model folder";
  ASSERT_TRUE(plant->SaveDiagrams(false));
  EXPECT_EQ(files_of(folder, ".erd").size(), 1u) << "and does not come back";
}

// When the display to go to after the deleted one cannot be read either, it starts afresh with
// the diagram's boxes, and the user is told; its file is not touched before the next save.
TEST_F(ModelDisplaysTest, AfterADeletedDisplayAnUnreadableOneStartsAfreshWithTheDiagramsBoxes) {
  tModelAgent* plant = CreatePlant();
  tErd* diagram = Main(plant);
  tRef<tNumList> numbers(new tNumList(false));
  numbers->Push(101);
  tRef<tNumList> kinds(new tNumList(false));
  kinds->Push(kErdEntity);
  ASSERT_TRUE(plant->PlaceObjects(diagram, numbers.Get(), kinds.Get(), false, false));
  tViewsDescr* list = plant->GetViewsDescr();
  const tString firstId = diagram->GetCurrentDisplayId();
  list->AddDisplay("--Main--", "Second");
  ASSERT_TRUE(diagram->SwitchDisplay("Second", false));
  ASSERT_TRUE(plant->SaveDiagrams(false));
  const std::string firstFile = native_path(plant->GetDisplayFilePath(firstId).Str());
  const std::string garbage = "not a display";
  write_file(firstFile, garbage);
  plant->GetViewsDescr()->RemoveDisplay("--Main--", "Second");
  tScriptedMessageBoxes warnings;
  EXPECT_FALSE(diagram->SwitchToFirstDisplay(false));
  ASSERT_EQ(warnings.Shown().size(), 1u);
  EXPECT_NE(warnings.Shown()[0].text.find("shown afresh"), std::string::npos) << warnings.Shown()[0].text;
  EXPECT_EQ(diagram->GetCurrentDisplayId(), firstId);
  EXPECT_NE(diagram->FindObject(tObjKey(tObjKey::kEntity, 101).GetValue()), nullptr) << "the diagram's box";
  EXPECT_TRUE(diagram->IsModified());
  EXPECT_EQ(read_file(firstFile), garbage);
}

}  // namespace

namespace {

// The diagram files a save copies into the model folder, with the copying child killed at a
// range of moments: every file there is afterwards wholly its old or wholly its new content.
TEST(DiagramFileCopyTest, AKilledCopyLeavesEveryFileOldOrNew) {
  tTempFolder from("copy-from");
  tTempFolder to("copy-to");
  constexpr int kFiles = 12;
  constexpr size_t kSize = 256 * 1024;
  const std::string oldBytes(kSize, 'O');
  const std::string newBytes(kSize, 'N');
  for (const int delayMicroseconds : {0, 300, 1000, 3000, 8000, 20000}) {
    SCOPED_TRACE(delayMicroseconds);
    for (int file = 0; file < kFiles; ++file) {
      const std::string name = "DIAG" + std::to_string(file) + (file % 2 == 0 ? ".erd" : ".DPL");
      write_file(from / name, newBytes);
      write_file(to / name, oldBytes);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      tRef<tModelAgent> copier(new tModelAgent);
      copier->CopyDiagramFiles(tString(from.Path().c_str()), tString(to.Path().c_str()));
      _exit(0);
    }
    usleep(static_cast<useconds_t>(delayMicroseconds));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (int file = 0; file < kFiles; ++file) {
      const std::string name = "DIAG" + std::to_string(file) + (file % 2 == 0 ? ".erd" : ".DPL");
      const std::string bytes = read_file(to / name);
      EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << name << ": " << bytes.size() << " bytes";
    }
  }
}

}  // namespace

namespace {

using DiagramSaveTest = ModelLifecycleTest;

// For each call of the swap's fault hook that the work makes (run to its end in a child): how
// many display and member files lay in the staging folder at that moment. Empty when the work
// failed.
std::vector<int32_t> staged_diagram_files_at_hook_calls(const std::string& staging,
                                                        const std::function<bool()>& work) {
  static int writeEnd = -1;
  static std::string stagingFolder;
  stagingFolder = staging;
  int ends[2];
  if (pipe(ends) != 0) return {};
  writeEnd = ends[1];
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    set_file_swap_fault_hook([](int32_t, int32_t) {
      int32_t count = 0;
      std::error_code error;
      for (const fs::directory_entry& entry : fs::directory_iterator(stagingFolder, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (extension == ".erd" || extension == ".dpl") ++count;
      }
      if (write(writeEnd, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) _exit(4);
    });
    _exit(work() ? 0 : 3);
  }
  close(ends[1]);
  std::vector<int32_t> counts;
  int32_t count = 0;
  while (read(ends[0], &count, sizeof count) == static_cast<ssize_t>(sizeof count)) counts.push_back(count);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return counts;
}

// Runs the work in a child that is killed at the nth call of the swap's fault hook; true when it
// died there.
bool killed_at_hook_call(int32_t call, const std::function<bool()>& work) {
  static int32_t killCall = 0;
  static int32_t seenCalls = 0;
  killCall = call;
  seenCalls = 0;
  const pid_t child = fork();
  if (child == 0) {
    set_file_swap_fault_hook([](int32_t, int32_t) {
      if (++seenCalls == killCall) raise(SIGKILL);
    });
    _exit(work() ? 0 : 3);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void place(tModelAgent* plant, tErd* diagram, const std::vector<int32_t>& identifiers) {
  tRef<tNumList> numbers(new tNumList(false));
  tRef<tNumList> kinds(new tNumList(false));
  for (const int32_t identifier : identifiers) {
    numbers->Push(identifier);
    kinds->Push(kErdEntity);
  }
  ASSERT_TRUE(plant->PlaceObjects(diagram, numbers.Get(), kinds.Get(), false, false));
}

tErdObj* entity_box(tErd* diagram, int32_t identifier) {
  return diagram->FindObject(tObjKey(tObjKey::kEntity, identifier).GetValue());
}

// A full disk while the diagram files are written: the save fails, the model folder keeps the
// diagram as saved before, and it reopens so.
TEST_F(DiagramSaveTest, AFullDiskFailsTheSaveAndKeepsTheDiagramAsSavedBefore) {
  tModelAgent* plant = CreatePlant();
  const std::string folder = plant->GetModelFolder().Str();
  place(plant, Main(plant), {101});
  Main(plant)->SetDescription("as saved");
  ASSERT_TRUE(plant->SaveDiagrams(false));
  const std::vector<std::string> members = files_of(folder, ".dpl");
  ASSERT_EQ(members.size(), 1u);
  const std::string member = read_file(folder + "/" + members[0]);
  Main(plant)->SetDescription(std::string(40000, 'd').c_str());
  {
    tFileSizeLimit limit(30000);
    EXPECT_FALSE(plant->SaveDiagrams(false));
  }
  EXPECT_EQ(read_file(folder + "/" + members[0]), member) << "the member file as saved before";
  CloseOne(plant);
  tModelAgent* again = Reopen("Plant", folder);
  ASSERT_NE(Main(again), nullptr);
  EXPECT_EQ(std::string(Main(again)->GetDescription().Str()), "as saved");
  EXPECT_NE(entity_box(Main(again), 101), nullptr);
}

// A save killed at each of its steps in turn: the reopened model shows every diagram whole, all
// of them as saved before (with the diagram deleted since) or all as saved now (with the one
// made since), boxes and description alike, and no staging name is left.
TEST_F(DiagramSaveTest, AKillAtAnyStepReopensEveryDiagramWholeOldOrNew) {
  struct tShown {
    const char* diagram;
    const char* description;
    tLocation box;  // of entity 101
  };
  const std::vector<tShown> before = {{"--Main--", "old main", {100, 100}},
                                      {"Sales", "old sales", {200, 200}}};
  const std::vector<tShown> after = {{"--Main--", "new main", {1100, 1100}},
                                     {"Sales", "new sales", {1200, 1200}}};
  // The model as saved before, kept aside so that each run starts from it.
  tModelAgent* plant = CreatePlant();
  const std::string folder = plant->GetModelFolder().Str();
  place(plant, Main(plant), {101, 102});
  for (const char* name : {"Sales", "Gone"}) ASSERT_NE(plant->NewDiagram(name), nullptr);
  place(plant, plant->FindDiagram("Sales"), {101});
  place(plant, plant->FindDiagram("Gone"), {102});
  for (const tShown& shown : before) {
    tErd* diagram = plant->FindDiagram(shown.diagram);
    diagram->SetDescription(shown.description);
    entity_box(diagram, 101)->MoveTo(shown.box);
  }
  ASSERT_TRUE(plant->SaveDiagrams(false));
  CloseOne(plant);
  const std::string saved = folder + ".saved";
  fs::copy(folder, saved, fs::copy_options::recursive);

  // The run: the model as saved before, then the new set made in the program.
  const auto changedPlant = [&]() -> tModelAgent* {
    fs::remove_all(folder);
    fs::copy(saved, folder, fs::copy_options::recursive);
    tModelAgent* changed = Reopen("Plant", folder);
    for (const tShown& shown : after) {
      tErd* diagram = changed->OpenDiagram(shown.diagram, tString());
      if (diagram == nullptr) return nullptr;
      diagram->SetDescription(shown.description);
      entity_box(diagram, 101)->MoveTo(shown.box);
    }
    if (tErd* gone = changed->FindDiagram("Gone")) changed->SaveDiagram(gone);
    tErd* third = changed->DeleteDiagram("Gone") ? changed->NewDiagram("Third") : nullptr;
    if (third == nullptr) return nullptr;
    place(changed, third, {101});
    return changed;
  };
  // The diagram files' part of the save: from its first staged file on.
  tModelAgent* counted = changedPlant();
  ASSERT_NE(counted, nullptr);
  const std::vector<int32_t> staged = staged_diagram_files_at_hook_calls(
      folder + "/~DVSAVE.NEW", [counted] { return counted->SaveDiagrams(false); });
  CloseOne(counted);
  ASSERT_FALSE(staged.empty()) << "the save runs to its end";
  size_t first = 1;
  while (first <= staged.size() && staged[first - 1] == 0) ++first;
  ASSERT_LE(first, staged.size()) << "the display and member files are staged beside the model folder";
  bool sawOld = false;
  bool sawNew = false;
  // Each call from the first staged diagram file to the last step, and once past the end.
  for (size_t killCall = first; killCall <= staged.size() + 1; ++killCall) {
    SCOPED_TRACE("killed at hook call " + std::to_string(killCall) + " of " + std::to_string(staged.size()));
    tModelAgent* changed = changedPlant();
    ASSERT_NE(changed, nullptr);
    const bool killed = killed_at_hook_call(static_cast<int32_t>(killCall),
                                            [changed] { return changed->SaveDiagrams(false); });
    CloseOne(changed);
    EXPECT_EQ(killed, killCall <= staged.size());

    tModelAgent* again = Reopen("Plant", folder);
    tViewsDescr* list = again->GetViewsDescr();
    ASSERT_NE(list, nullptr);
    const bool isNew = list->FindSubmodel("Third") >= 0;
    (isNew ? sawNew : sawOld) = true;
    EXPECT_EQ(list->FindSubmodel("Gone") >= 0, !isNew) << "the list is one save's or the other's";
    for (const tShown& shown : isNew ? after : before) {
      SCOPED_TRACE(shown.diagram);
      tErd* diagram = again->OpenDiagram(shown.diagram, tString());
      ASSERT_NE(diagram, nullptr) << "the diagram opens";
      EXPECT_EQ(std::string(diagram->GetDescription().Str()), shown.description);
      tErdObj* box = entity_box(diagram, 101);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->GetPosition(), shown.box) << "boxes and description from the same save";
    }
    EXPECT_NE(again->OpenDiagram(isNew ? "Third" : "Gone", tString()), nullptr);
    EXPECT_EQ(files_of(folder, ".erd").size(), 3u) << "one display file per diagram, no stale one";
    EXPECT_EQ(files_of(folder, ".dpl").size(), 3u);
    EXPECT_FALSE(fs::exists(folder + "/~DVSAVE.NEW")) << "the staging folder is dropped";
    EXPECT_FALSE(fs::exists(folder + "/~DVSAVE.JNL")) << "a journal is completed";
    CloseOne(again);
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

}  // namespace

}  // namespace model_lifecycle_test
