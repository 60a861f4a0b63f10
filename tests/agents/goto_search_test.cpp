// The Go To command: the index of objects and their diagrams (open diagrams searched in memory,
// the others through their member files), the warning when there is nothing, and the chosen
// object shown and selected on the chosen diagram.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/object_diagrams.h"
#include "dictionary/core/sub_model.h"
#include "foundation/file.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/diagram/document_test_support.h"

namespace agent_test {
namespace goto_search_test {
namespace {

int32_t key_of(uint16_t kind, uint16_t number) {
  return tObjKey(kind, number).GetValue();
}

// An agent with a sub-model list and a working folder of the test's own.
class tGotoAgent : public tTestAgent {
 public:
  tTmpStr GetWorkFolder() override { return tTmpStr(folder.c_str()); }
  tViewsDescr* GetViewsDescr() override { return views; }
  std::string folder;
  tViewsDescr* views = nullptr;  // counted by the test
};

// The main view that brings a diagram's window forward: the window the test prepared for it.
class tGotoMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tErdView* OpenDiagramWindow(const tStr& name, tDataModelAgent*, const tStr&) override {
    opened.emplace_back(name.Str());
    return target;
  }
  tErdView* GetActiveErdView() override { return active; }
  std::vector<std::string> opened;
  tErdView* target = nullptr;
  tErdView* active = nullptr;
};

class GotoSearchTest : public ::testing::Test {
 protected:
  GotoSearchTest() : main(folder / "DALVO.INI"), frame(new tMDIAppView()) {
    main.frame = frame.Get();
    tResModule::Get().SetLibrary(test_resource_library());
  }
  void SetUp() override {
    frame->SetArea(tRect{0, 0, 900, 700});
    frame->Show();
    agent.folder = folder.Path();
    views = new tViewsDescr(tStr((folder.Path() + "\\submodel.lst").c_str()), &agent);
    views->AddRef();
    agent.views = views;
    for (const char* name : {"Main", "Second", "Third"}) {
      tString internalName;
      views->AddSubmodel(tStr(name), internalName);
      internalNames.emplace_back(internalName.Str());
    }
  }
  void TearDown() override {
    set_goto_chooser(nullptr);
    tCollIterOf<tErd> diagrams(&agent.Diagrams());
    while (tErd* diagram = diagrams.Next()) {
      while (diagram->GetWindowCount() > 0) diagram->GetView()->Kill();
      diagram->Cleanup();
    }
    agent.Diagrams().RemoveAll();
    agent.views = nullptr;
    views->Release();
    frame->Kill();
  }

  // An open diagram of the agent with a window, holding boxes of the keys.
  tErd* OpenDiagram(const char* name, std::vector<int32_t> keys) {
    tRef<tErd> diagram(new tErd(&agent, tStr(name), tStr(""), nullptr));
    agent.Diagrams().Add(diagram.Get());
    auto* window = new tErdView(diagram.Get());
    window->SetArea(tRect{0, 0, 600, 400});
    int32_t x = 4000;
    for (int32_t key : keys) {
      auto* box = new tFlagBox(key, {x, 4000}, 0,
                               tObjKey(key).GetKind() == tObjKey::kEntity ? kErdEntity
                               : tObjKey(key).GetKind() == tObjKey::kView ? kErdLogicalView
                                                                          : kErdDiagram);
      diagram->AddObject(box, false);
      x += 100;
    }
    return diagram.Get();
  }
  // The member file of the sub-model at the position (1-based).
  void WriteMembers(int position, std::vector<int32_t> keys) {
    tFile file{tStr((folder.Path() + "\\" + internalNames[position - 1] + ".DPL").c_str())};
    ASSERT_TRUE(file.Create());
    file.WriteString("Dalvo ERD");
    file.WriteString("1.33");
    file.WriteLong(static_cast<int32_t>(keys.size()));
    for (int32_t key : keys) file.WriteLong(key);
  }
  std::vector<std::string> NamesOf(tObjectDiagramsList& list, int32_t key) {
    std::vector<std::string> names;
    for (int32_t index = 1; index <= list.Count(); ++index) {
      tObjectDiagrams* item = list.ItemAt(index);
      if (item->key != key) continue;
      tStringIter diagrams(&item->diagrams);
      while (tStringX* name = diagrams.Next()) names.emplace_back(name->Str());
    }
    return names;
  }

  tTempFolder folder{"goto"};
  tGotoMainView main;
  tRef<tMDIAppView> frame;
  tGotoAgent agent;
  tViewsDescr* views = nullptr;
  std::vector<std::string> internalNames;
};

TEST_F(GotoSearchTest, OpenDiagramsInMemoryOthersFromMemberFilesOrderedByKey) {
  const int32_t customer = key_of(tObjKey::kEntity, 7);
  const int32_t orders = key_of(tObjKey::kEntity, 9);
  const int32_t view = key_of(tObjKey::kView, 3);
  const int32_t embedded = key_of(tObjKey::kDiagram, 32769);
  // Main is open with unsaved changes: its window holds CUSTOMER and the view; its member file
  // still lists ORDERS.
  OpenDiagram("Main", {view, customer});
  WriteMembers(1, {orders});
  WriteMembers(2, {customer, key_of(tObjKey::kRelation, 4), embedded});
  WriteMembers(3, {customer, orders});
  tRef<tObjectDiagramsList> list(new tObjectDiagramsList());
  agent.CollectDiagramObjects(*list);
  std::vector<int32_t> keys;
  for (int32_t index = 1; index <= list->Count(); ++index) keys.push_back(list->ItemAt(index)->key);
  EXPECT_EQ(keys, (std::vector<int32_t>{customer, orders, embedded, view})) << "entities, diagrams, views";
  EXPECT_EQ(NamesOf(*list, customer), (std::vector<std::string>{"Main", "Second", "Third"}));
  EXPECT_EQ(NamesOf(*list, orders), (std::vector<std::string>{"Third"})) << "Main as it is now";
  EXPECT_EQ(list->ItemAt(3)->kind, 5);
  EXPECT_EQ(list->ItemAt(4)->kind, 6);

  // A member file that breaks off lists what it held before; a missing one adds nothing.
  {
    tFile file{tStr((folder.Path() + "\\" + internalNames[1] + ".DPL").c_str())};
    ASSERT_TRUE(file.Create());
    file.WriteString("Dalvo ERD");
    file.WriteString("1.33");
    file.WriteLong(3);
    file.WriteLong(orders);
  }
  std::filesystem::remove(folder.Path() + "/" + internalNames[2] + ".DPL");
  tRef<tObjectDiagramsList> again(new tObjectDiagramsList());
  agent.CollectDiagramObjects(*again);
  EXPECT_EQ(NamesOf(*again, orders), (std::vector<std::string>{"Second"}));
  EXPECT_EQ(NamesOf(*again, customer), (std::vector<std::string>{"Main"}));
}

TEST_F(GotoSearchTest, NothingToGoToWarnsWithTheCurrentDiagram) {
  tErd* current = OpenDiagram("Main", {});
  bool asked = false;
  set_goto_chooser([&](tObjectDiagramsList&, tErd*, int32_t&, tString&) { return asked = true; });
  agent.GoToObject(current);
  EXPECT_FALSE(asked);
  EXPECT_EQ(main.boxes, (std::vector<std::string>{"No Entities found in Diagram : Main"}));
}

TEST_F(GotoSearchTest, ChoosingADiagramBringsItForwardWithTheObjectSelected) {
  const int32_t customer = key_of(tObjKey::kEntity, 7);
  tErd* current = OpenDiagram("Main", {customer});
  tErd* second = OpenDiagram("Second", {key_of(tObjKey::kEntity, 9), customer});
  main.target = second->GetView();
  main.active = current->GetView();
  std::string chosen = "Second";
  set_goto_chooser([&](tObjectDiagramsList& list, tErd* from, int32_t& key, tString& diagram) {
    EXPECT_EQ(from, current);
    EXPECT_EQ(list.Count(), 2);
    key = customer;
    diagram = tString(chosen.c_str());
    return true;
  });
  agent.GoToObject(current);
  EXPECT_EQ(main.opened, (std::vector<std::string>{"Second"}));
  tErdObj* box = second->FindObject(customer);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(second->GetSelectedObject(), box);
  EXPECT_EQ(second->GetSelectionList()->IndexOf(box), 1);
  EXPECT_EQ(current->GetSelectedObject(), nullptr);

  // The current diagram: no window is opened, the active one shows the object.
  chosen = "Main";
  agent.GoToObject(current);
  EXPECT_EQ(main.opened.size(), 1u);
  EXPECT_EQ(current->GetSelectedObject(), current->FindObject(customer));
}

}  // namespace
}  // namespace goto_search_test
}  // namespace agent_test
