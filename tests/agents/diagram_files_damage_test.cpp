// Damaged diagram files of a model folder, opened through the model's own open path: a model made
// by the program (two entities with a relationship, a free text, a rectangle and the title box
// on "--Main--", a second diagram "Sales") is saved, then one of its diagram files (the display
// file, the member file, "submodel.dsp", "submodel.vws") is cut, flipped, given huge or negative
// counts, zeroed in part or given junk at its end. Each case opens, saves and closes the model in
// a child process under an alarm: it must end normally (no crash, no hang), keep every file of
// the model folder, leave a diagram that did not open with its files as they were, and report
// every damage that changed what opened.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/erd_window_maker.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_shapes.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/sub_model.h"
#include "foundation/num_list.h"
#include "gui/text/message_lines.h"
#include "model/data_model.h"
#include "platform/os/path.h"
#include "tests/agents/agent_test_environment.h"

namespace diagram_files_damage_test {

namespace {

namespace fs = std::filesystem;

// Diagram windows as the plant asks for them, joined to their diagrams.
class tJoinedWindows {
 public:
  tJoinedWindows() {
    set_erd_window_maker([this](tErd* diagram, tErdViewInfo*) {
      tRef<tErdView> window(new tErdView());
      diagram->AddWindow(window.Get());
      windows.push_back(window);
      return window.Get();
    });
  }
  ~tJoinedWindows() { set_erd_window_maker(nullptr); }
  void Detach(tErd* diagram) {
    for (tRef<tErdView>& window : windows) diagram->RemoveWindow(window.Get());
  }
  std::vector<tRef<tErdView>> windows;
};

class tCountedLines : public tMessageLines {
 public:
  tCountedLines() { previous_ = set_message_lines(this); }
  ~tCountedLines() override { set_message_lines(previous_); }
  void Line(const tStr&) override { ++count; }
  int count = 0;

 private:
  tMessageLines* previous_ = nullptr;
};

template <class T>
tRef<T> adopt(T* record) {
  tRef<T> held(record);
  if (record != nullptr) record->Release();
  return held;
}

// The files of a folder by name, with their bytes.
std::map<std::string, std::string> files_in(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = read_file(entry.path().string());
  return files;
}

// What an open shows: each open diagram with the kinds of its objects, in the agent's order.
std::string shown(tModelAgent& plant) {
  std::string text;
  for (int32_t index = 1; index <= plant.Diagrams().Count(); ++index) {
    tErd* diagram = plant.Diagrams().At(index);
    std::vector<int32_t> kinds;
    pGraphic_tCollect* children = diagram->GetRoot().GetChildren();
    for (int32_t child = 1; child <= children->Count(); ++child)
      if (auto* object = dynamic_cast<tErdObj*>(*children->Slot(child))) kinds.push_back(object->GetKind());
    std::sort(kinds.begin(), kinds.end());
    text += std::string(diagram->GetName().Str()) + ":";
    for (int32_t kind : kinds) text += " " + std::to_string(kind);
    text += ";";
  }
  return text;
}

void put_le(std::string& bytes, size_t at, int64_t value, int width) {
  for (int shift = 0; shift < width && at + static_cast<size_t>(shift) < bytes.size(); ++shift)
    bytes[at + static_cast<size_t>(shift)] = static_cast<char>((value >> (8 * shift)) & 0xFF);
}

// One damage to the bytes of a file.
struct tDamage {
  std::string what;
  std::function<void(std::string&)> apply;
  bool flip = false;  // bits flipped in place
};

// The damages of a file whose counts lie at the offsets given (offset, width in bytes).
std::vector<tDamage> damages_of(size_t size, const std::vector<std::pair<size_t, int>>& counts) {
  std::vector<tDamage> damages;
  for (size_t cut : {size_t{0}, size_t{1}, size / 3, size / 2, size - 1}) {
    damages.push_back({"cut at " + std::to_string(cut), [cut](std::string& bytes) { bytes.resize(cut); }});
  }
  for (size_t step = 1; step <= 6; ++step) {
    const size_t at = size * step / 7;
    damages.push_back({"bits flipped at " + std::to_string(at),
                       [at](std::string& bytes) { bytes[at] = static_cast<char>(bytes[at] ^ 0xFF); }, true});
  }
  for (const auto& [at, width] : counts) {
    const int64_t huge = width == 2 ? INT16_MAX : INT32_MAX;
    const int64_t lowest = width == 2 ? INT16_MIN : INT32_MIN;
    for (const int64_t value : {huge, int64_t{-1}, lowest}) {
      damages.push_back({"count at " + std::to_string(at) + " set to " + std::to_string(value),
                         [at, width, value](std::string& bytes) { put_le(bytes, at, value, width); }});
    }
  }
  damages.push_back(
      {"zero block", [](std::string& bytes) {
         const size_t from = bytes.size() / 3;
         std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                   bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), from + 24)), '\0');
       }});
  damages.push_back({"junk appended", [](std::string& bytes) { bytes += std::string(97, '\xA5'); }});
  return damages;
}

// Size of the typed string of a text: length, bytes, NUL.
size_t typed(const char* text) {
  return 2 + std::string(text).size() + 1;
}

class DiagramFilesDamageTest : public agent_test::tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    CloseAgentModel();
  }

  // The model, made through the agent's own commands, saved and closed; its folder.
  std::string MakeSavedModel() {
    tRef<tModelAgent> plant(new tModelAgent);
    const std::string folder = ModelFolder("Plant");
    EXPECT_TRUE(plant->Create("Plant", folder.c_str(), false, "ORACLE", true));
    tErd* mainDiagram = plant->FindDiagram("--Main--");
    EXPECT_NE(mainDiagram, nullptr);
    if (mainDiagram == nullptr) return folder;
    tRef<tEntityDescr> parent = adopt(plant->CreateEntity(tString("New Entity"), 0, 0));
    tRef<tEntityDescr> child = adopt(plant->CreateEntity(tString("New Entity"), 0, 0));
    EXPECT_TRUE(parent && child);
    if (!parent || !child) return folder;
    tRef<tNumList> numbers(new tNumList(false));
    tRef<tNumList> kinds(new tNumList(false));
    for (const int32_t id : {parent->GetId(), child->GetId()}) {
      numbers->Push(id);
      kinds->Push(kErdEntity);
    }
    EXPECT_TRUE(plant->PlaceObjects(mainDiagram, numbers.Get(), kinds.Get(), false, false));
    tErdObj* parentBox = mainDiagram->FindObject(tObjKey(tObjKey::kEntity, parent->GetId()).GetValue());
    tErdObj* childBox = mainDiagram->FindObject(tObjKey(tObjKey::kEntity, child->GetId()).GetValue());
    EXPECT_NE(adopt(plant->CreateRelation(mainDiagram, parentBox, childBox, '1')).Get(), nullptr);
    plant->CompleteRelations(mainDiagram);
    mainDiagram->CreateText({40, 300}, tString("A note on\nthe order lines"));
    tRef<tErdObj> rect(new tErdRect(0, {400, 300, 120, 60}, 1, kNormal));
    mainDiagram->AddObject(rect.Get(), false);
    mainDiagram->ToggleModelBox();
    EXPECT_NE(plant->NewDiagram("Sales"), nullptr);
    plant->AddRecentDiagram("Sales");
    plant->AddRecentDiagram("--Main--");
    parent.Reset(nullptr);  // the records go before their model
    child.Reset(nullptr);
    EXPECT_TRUE(plant->SaveDiagrams(false));
    tViewsDescr* list = plant->GetViewsDescr();
    mainDisplay_ = std::string(list->GetFirstDisplayId("--Main--").Str()) + ".erd";
    mainMember_ = std::string(list->GetInternalName("--Main--").Str()) + ".DPL";
    for (int32_t index = 1; index <= plant->Diagrams().Count(); ++index)
      windows_.Detach(plant->Diagrams().At(index));
    plant->Close();
    plant->Cleanup();
    return folder;
  }

  // Opens the model in the folder, saves and closes it: what it showed and how many lines it
  // wrote. Runs in the child.
  static std::string OpenSaveClose(const std::string& folder, int& lines) {
    tJoinedWindows windows;
    tCountedLines messages;
    tRef<tModelAgent> plant(new tModelAgent);
    std::string result = "not opened";
    if (plant->Open("Plant", folder.c_str(), tDataModel::kOpenWritable, false)) {
      result = shown(*plant);
      if (!plant->SaveDiagrams(false)) result += " (not saved)";
      for (int32_t index = 1; index <= plant->Diagrams().Count(); ++index)
        windows.Detach(plant->Diagrams().At(index));
      plant->Close();
    }
    plant->Cleanup();
    lines = messages.count;
    return result;
  }

  tJoinedWindows windows_;
  std::string mainDisplay_;
  std::string mainMember_;
};

TEST_F(DiagramFilesDamageTest, NoDamagedDiagramFileCrashesHangsOrLosesTheModelsFiles) {
  const std::string pristineFolder = MakeSavedModel();
  ASSERT_FALSE(HasFailure());
  const std::map<std::string, std::string> pristine = files_in(pristineFolder);
  ASSERT_TRUE(pristine.count(mainDisplay_) && pristine.count(mainMember_))
      << mainDisplay_ << " " << mainMember_;
  ASSERT_TRUE(pristine.count("submodel.dsp") && pristine.count("submodel.vws"));
  int pristineLines = 0;
  const std::string expected = OpenSaveClose(pristineFolder, pristineLines);
  ASSERT_EQ(pristineLines, 0);
  ASSERT_NE(expected.find("--Main--: 1 1 3 5 6 11"), std::string::npos) << expected;
  const std::map<std::string, std::string> saved = files_in(pristineFolder);

  // The counts of each file: the display file's object count, the member file's key count, the
  // sub-model list's entry count, the sub-model file's diagram count and next sub-model number.
  const size_t header = typed("Dalvo ERD");
  const std::map<std::string, std::vector<std::pair<size_t, int>>> counts = {
      {mainDisplay_, {{header + typed("1.36") + 8 + 16, 2}}},
      {mainMember_, {{header + typed("1.33"), 4}}},
      {"submodel.dsp", {{0, 4}}},
      {"submodel.vws",
       {{typed("Dalvo Sub Models") + typed("1.34"), 4}, {typed("Dalvo Sub Models") + typed("1.34") + 4, 4}}},
  };
  const std::string work = temp / "damaged";
  int cases = 0;
  for (const auto& [file, fileCounts] : counts) {
    const std::string original = saved.at(file);
    for (const tDamage& damage : damages_of(original.size(), fileCounts)) {
      SCOPED_TRACE(file + ": " + damage.what);
      ++cases;
      fs::remove_all(work);
      fs::create_directories(work);
      for (const auto& [name, bytes] : saved) write_file(work + "/" + name, bytes);
      std::string damaged = original;
      damage.apply(damaged);
      write_file(work + "/" + file, damaged);
      const std::string reportFile = work + ".report";
      fs::remove(reportFile);

      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        alarm(30);  // a hang ends the child with SIGALRM
        int lines = 0;
        const std::string result = OpenSaveClose(work, lines);
        write_file(reportFile, result + "\n" + std::to_string(lines));
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status)) << "the child ended on signal "
                                     << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      ASSERT_EQ(WEXITSTATUS(status), 0);
      const std::string written = read_file(reportFile);
      const size_t newline = written.find('\n');
      ASSERT_NE(newline, std::string::npos);
      const std::string result = written.substr(0, newline);
      const int lines = std::stoi(written.substr(newline + 1));

      const std::map<std::string, std::string> after = files_in(work);
      for (const auto& [name, bytes] : saved) EXPECT_TRUE(after.count(name)) << name << " was lost";
      if (result.find("--Main--:") == std::string::npos && (file == mainDisplay_ || file == mainMember_)) {
        EXPECT_EQ(after.count(file) ? after.at(file) : std::string(), damaged)
            << "a diagram that did not open keeps its file";
      }
      // A flipped bit may leave a value another valid one (a key, a name): no rule can tell.
      if (result != expected && !damage.flip) {
        EXPECT_GT(lines, 0) << "opened without a word: " << result;
      }
    }
  }
  EXPECT_GT(cases, 60);
}

TEST_F(DiagramFilesDamageTest, AMemberFileNamingADisplayOutsideTheFolderOpensTheFirstDisplay) {
  const std::string folder = MakeSavedModel();
  ASSERT_FALSE(HasFailure());
  // A planted display two levels up, and the member file of "--Main--" pointing at it.
  const std::string outside = fs::path(folder).parent_path().parent_path().string() + "/outside";
  fs::create_directories(outside);
  const std::string plantedPath = outside + "/PLANTED.erd";
  const std::string planted = "Dalvo ERD planted bytes";
  write_file(plantedPath, planted);
  const std::string member = read_file(folder + "/" + mainMember_);
  const size_t keys = typed("Dalvo ERD") + typed("1.33");
  ASSERT_GT(member.size(), keys + 4);
  const uint32_t count = static_cast<uint8_t>(member[keys]) | static_cast<uint8_t>(member[keys + 1]) << 8;
  const size_t idAt = keys + 4 + 4 * count;
  const size_t idLength = static_cast<uint8_t>(member[idAt]) | static_cast<uint8_t>(member[idAt + 1]) << 8;
  const std::string id = "..\\..\\outside\\PLANTED";
  std::string planting = member.substr(0, idAt);
  planting += static_cast<char>(id.size());
  planting += '\0';
  planting += id + '\0' + member.substr(idAt + 2 + idLength + 1);
  write_file(folder + "/" + mainMember_, planting);

  int lines = 0;
  const std::string result = OpenSaveClose(folder, lines);
  EXPECT_NE(result.find("--Main--: 1 1 3 5 6 11"), std::string::npos) << "its own first display: " << result;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(read_file(plantedPath), planted);
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 1) << "nothing was written beside it";
  EXPECT_EQ(read_file(folder + "/" + mainMember_).find("PLANTED"), std::string::npos)
      << "the save names the diagram's own display";
}

}  // namespace

}  // namespace diagram_files_damage_test
