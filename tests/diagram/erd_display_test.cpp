// The diagram document's display values from the settings, its undo history per display, the
// label toggle, the background and the loading filter of the object block.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "foundation/file.h"
#include "foundation/num_list.h"
#include "gui/brush.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/document_test_support.h"
#include "tests/diagram/test_agent.h"

namespace erd_display_test {

namespace {

class ErdDisplayTest : public DiagramTest {
 protected:
  void SetUp() override { view_ = std::make_unique<tSettingsMainView>(temp_.Path() + "/dalvo.ini"); }
  void TearDown() override { view_.reset(); }

  tTempFolder temp_;
  std::unique_ptr<tSettingsMainView> view_;
};

TEST_F(ErdDisplayTest, DisplayValuesComeFromTheSettings) {
  struct Case {
    const char* physical;
    const char* ancestor;
    const char* label;
    int32_t box;
    int32_t relation;
  };
  const std::vector<Case> cases = {
      {"0", "1", "1", 90, 22},        {"1", "0", "4", 58, 18}, {"1", "1", "0", 90 + 0x20, 24},
      {"0", "0", "2", 90 - 0x40, 20}, {"0", "1", "7", 90, 22},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.physical) + test.ancestor + test.label);
    view_->Set("display_physical", test.physical);
    view_->Set("display_ancestor", test.ancestor);
    view_->Set("display_relation_label", test.label);
    tRef<tDocument> diagram(new tDocument);
    EXPECT_EQ(diagram->GetBoxFlags(), test.box);
    EXPECT_EQ(diagram->GetRelationFlags(), test.relation);
    EXPECT_EQ(diagram->GetSubCategoryFlags(), 2);
    EXPECT_EQ(diagram->GetTextFlags(), 4);
    diagram->Cleanup();
  }
}

TEST_F(ErdDisplayTest, EachDisplayKeepsItsOwnUndoHistory) {
  view_->Set("auto_expand", "1");
  tRef<tDocument> diagram(new tDocument);
  tRef<tErdObj> box(new tFlagBox(65537, {100, 100}, 0));
  diagram->AddObject(box.Get(), false);
  diagram->SetDisplayOption(kErdEntity, 0);
  diagram->SelectUndoStacks("A");
  diagram->SetDisplayOption(kErdEntity, 0x10);
  ASSERT_EQ(diagram->GetUndoList()->Count(), 1);
  tCollect* undoA = diagram->GetUndoList();
  diagram->SelectUndoStacks("B");
  EXPECT_EQ(diagram->GetUndoList()->Count(), 0) << "display B starts empty";
  diagram->UndoDisplayChange(false);
  EXPECT_EQ(diagram->GetBoxFlags(), 0x10) << "nothing to undo in B";
  diagram->SelectUndoStacks("A");
  EXPECT_EQ(diagram->GetUndoList(), undoA);
  diagram->UndoDisplayChange(false);
  EXPECT_EQ(diagram->GetBoxFlags(), 0);
  EXPECT_EQ(box->GetFlags(), 0u);
  EXPECT_EQ(diagram->GetRedoList()->Count(), 1);
  diagram->UndoDisplayChange(true);
  EXPECT_EQ(diagram->GetBoxFlags(), 0x10);
  EXPECT_EQ(diagram->GetUndoList()->Count(), 1);
  EXPECT_EQ(diagram->GetRedoList()->Count(), 0);

  // A location whose object left the diagram is skipped.
  diagram->RemoveObject(box.Get());
  diagram->UndoDisplayChange(false);
  EXPECT_EQ(diagram->GetBoxFlags(), 0);
  EXPECT_EQ(diagram->GetUndoList()->Count(), 0);
  diagram->Cleanup();
}

TEST_F(ErdDisplayTest, RelationLabelsToggleBetweenNoneAndTheRememberedValue) {
  struct Case {
    int32_t start;
    std::vector<int32_t> after;
  };
  for (const Case& test : std::vector<Case>{{18, {24, 18}}, {24, {20, 24, 20}}, {22, {24, 22}}}) {
    SCOPED_TRACE(test.start);
    tRef<tDocument> diagram(new tDocument);
    diagram->SetDisplayOption(kErdRelation, test.start);
    for (int32_t expected : test.after) {
      diagram->ToggleRelationLabels();
      EXPECT_EQ(diagram->GetRelationFlags(), expected);
      EXPECT_EQ(diagram->GetSubCategoryFlags(), expected);
    }
    diagram->Cleanup();
  }
}

TEST_F(ErdDisplayTest, BackgroundColour) {
  tRef<tDocument> diagram(new tDocument);
  diagram->SetModified(false);
  EXPECT_EQ(diagram->SetBackgroundColor(static_cast<COLORREF>(-1)), -1);
  EXPECT_FALSE(diagram->IsModified());
  // The brush's own colour on a display without custom background: switched on, brush kept.
  diagram->UseDefaultBackground();
  EXPECT_EQ(diagram->SetBackgroundColor(tErd::kDefaultBackground),
            static_cast<int32_t>(tErd::kDefaultBackground));
  tBrush* own = diagram->GetBackgroundBrush();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetColor(), tErd::kDefaultBackground);
  EXPECT_TRUE(diagram->IsModified());
  diagram->SetModified(false);
  EXPECT_EQ(diagram->SetBackgroundColor(tErd::kDefaultBackground),
            static_cast<int32_t>(tErd::kDefaultBackground));
  EXPECT_FALSE(diagram->IsModified()) << "same colour, custom already on";
  EXPECT_EQ(diagram->GetBackgroundBrush(), own);
  diagram->SetBackgroundColor(RGB(10, 20, 30));
  EXPECT_NE(diagram->GetBackgroundBrush(), own);
  EXPECT_EQ(diagram->GetBackgroundBrush()->GetColor(), RGB(10, 20, 30));
  diagram->UseDefaultBackground();
  EXPECT_NE(diagram->GetBackgroundBrush() == nullptr ? 0u : diagram->GetBackgroundBrush()->GetColor(),
            RGB(10, 20, 30));
  diagram->Cleanup();
}

// An agent whose model lost some objects.
class tVanishingAgent : public tTestErdAgent {
 public:
  std::set<int32_t> vanished;
  bool ObjectExists(tErdObj* element) override { return vanished.count(element->GetKeyValue()) == 0; }
};

TEST_F(ErdDisplayTest, LoadingFilterDropsNonMembersAndVanishedObjects) {
  const std::string path = temp_.Path() + "/display.bin";
  {
    tRef<tDocument> source(new tDocument);
    for (int32_t key : {65537, 65538, 65539})
      source->AddObject(new tFlagBox(key, {100 * (key - 65536), 100}), false);
    source->AddObject(new tPlainElement(kErdRect, 0, {5, 5}), false);
    tFile file(path.c_str());
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(source->WriteObjects(file));
    EXPECT_FALSE(source->IsModified());
    file.Close();
    source->Cleanup();
  }
  struct Case {
    const char* what;
    bool memberFile;
    std::vector<int32_t> members;
    std::set<int32_t> vanished;
    std::vector<int32_t> kept;
    std::vector<int32_t> membersLeft;
  };
  const std::vector<Case> cases = {
      {"no member file: every box", false, {}, {}, {65537, 65538, 65539, 0}, {}},
      {"a box not in the member file is dropped, members taken off",
       true,
       {65537, 65539, 65600},
       {},
       {65537, 65539, 0},
       {65600}},
      {"a vanished model object is dropped", false, {}, {65538}, {65537, 65539, 0}, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    tRef<tVanishingAgent> agent(new tVanishingAgent);
    agent->vanished = test.vanished;
    tRef<tDocument> diagram(new tDocument(agent.Get()));
    diagram->creators_rect = true;
    for (int32_t key : test.members) diagram->GetMemberKeys()->Push(key);
    diagram->SetMemberFileRead(test.memberFile);
    diagram->SetLoading(true);
    tFile file(path.c_str());
    ASSERT_TRUE(file.Open(tFile::kRead));
    EXPECT_TRUE(diagram->ReadObjects(file));
    diagram->SetLoading(false);
    std::vector<int32_t> kept;
    pGraphic_tCollect* children = diagram->GetRoot().GetChildren();
    for (int32_t index = 1; index <= children->Count(); ++index)
      kept.push_back(static_cast<tErdObj*>(*children->Slot(index))->GetKeyValue());
    std::sort(kept.begin(), kept.end());
    std::vector<int32_t> expected = test.kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    std::vector<int32_t> left;
    for (int32_t index = 0; index < diagram->GetMemberKeys()->Count(); ++index)
      left.push_back(static_cast<int32_t>(diagram->GetMemberKeys()->Get(index)));
    EXPECT_EQ(left, test.membersLeft);
    EXPECT_FALSE(diagram->IsModified()) << "the end of the block clears it";
    diagram->Cleanup();
  }
}

}  // namespace

namespace {

TEST_F(ErdDisplayTest, WindowPartIsReadAndDroppedByVersion) {
  struct Case {
    const char* what;
    bool oldFormat;
    const char* version;
    int16_t count;
    int32_t bytesPerEntry;  // written after the count
    bool ok;
  };
  const std::vector<Case> cases = {
      {"1.00: 14 shorts an entry", true, "1.00", 2, 28, true},
      {"before 1.34: 76 bytes an entry", false, "1.33", 2, 76, true},
      {"from 1.34: nothing", false, "1.34", 3, 0, true},
      {"an entry cut short", false, "1.20", 2, 40, false},
      {"no window", false, "1.34", 0, 0, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string path = temp_.Path() + "/window.bin";
    {
      tFile file(path.c_str());
      ASSERT_TRUE(file.Create());
      ASSERT_TRUE(file.WriteShort(test.count));
      const std::vector<char> bytes(
          static_cast<size_t>(test.bytesPerEntry) * (test.count > 0 ? 1 : 0) +
              (test.ok ? static_cast<size_t>(test.bytesPerEntry) * (test.count - 1) : 0),
          7);
      if (!bytes.empty()) {
        ASSERT_TRUE(file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())));
      }
      file.Close();
    }
    view_->SetOldFormat(test.oldFormat);
    tRef<tDocument> diagram(new tDocument);
    tFile file(path.c_str());
    ASSERT_TRUE(file.Open(tFile::kRead));
    EXPECT_EQ(diagram->ReadWindowPart(file, tString(test.version)), test.ok);
    view_->SetOldFormat(false);
    diagram->Cleanup();
  }
  tRef<tDocument> diagram(new tDocument);
  const std::string path = temp_.Path() + "/written.bin";
  tFile file(path.c_str());
  ASSERT_TRUE(file.Create());
  EXPECT_TRUE(diagram->WriteWindowPart(file));
  file.Close();
  tFile back(path.c_str());
  ASSERT_TRUE(back.Open(tFile::kRead));
  int16_t count = -1;
  ASSERT_TRUE(back.ReadShort(count));
  EXPECT_EQ(count, 0);
  diagram->Cleanup();
}

}  // namespace

}  // namespace erd_display_test
