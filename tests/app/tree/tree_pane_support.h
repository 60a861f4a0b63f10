#pragma once
// What the model tree pane's tests share: a model made on the installed tables with the agent of
// the running program, whose launchers are recorded instead of opening windows; a main view that
// answers message boxes by script, numbers the tree pictures by their position and holds the
// model clipboard; and diagram windows on diagrams of the model, each with its pane.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "app/tree/dalvo_tree_view.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_obj.h"
#include "gui/copy_clipboard.h"
#include "gui/mdi.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/model_rows.h"
#include "tests/support/recording_main_view.h"

namespace tree_test {

using tPane = tDalvoTreeView;

// The agent of the running program with its windows' launchers recorded, one line per call.
class tLauncherAgent : public tModelAgent {
 public:
  std::vector<std::string> calls;

  int32_t BrowseObject(tObjKey key, const tStr& name, bool byNumber, int32_t row, char code) override {
    Note("BrowseObject " + Key(key) + " '" + name.Str() + "' " + (byNumber ? "1" : "0") + " row " +
         std::to_string(row) + " code " + Code(code));
    return 1;
  }
  int32_t BrowseRelation(tObjKey key) override {
    Note("BrowseRelation " + Key(key));
    return 1;
  }
  bool ShowDictionaryBrowser(int32_t tab, int32_t record) override {
    Note("ShowDictionaryBrowser tab " + std::to_string(tab) + " row " + std::to_string(record));
    return true;
  }
  int32_t EditViews(int32_t entityId, int32_t viewId) override {
    Note("EditViews " + std::to_string(entityId) + " " + std::to_string(viewId));
    return 1;
  }
  int32_t EditDataObjectTypes(tErd*, int32_t selection) override {
    Note("EditDataObjectTypes " + std::to_string(selection));
    return 1;
  }
  bool CopyFields(tErd*, tObjKey key) override {
    Note("CopyFields " + Key(key));
    return true;
  }
  bool CopyEntity(tCopyClipboard*, tErd*, tErdObj* box) override {
    Note("CopyEntity " + Key(box->GetKey()));
    return true;
  }
  int32_t EditViewDescription(tObjKey key) override {
    Note("EditViewDescription " + Key(key));
    return 1;
  }
  void ShowViewSql(int32_t viewId, tWindow*) override { Note("ShowViewSql " + std::to_string(viewId)); }
  void EditDiagramDescription(tErdObj* box) override { Note("EditDiagramDescription " + Key(box->GetKey())); }
  bool PlaceObjects(tErd*, tNumList*, tNumList*, bool, bool interactive) override {
    Note(std::string("PlaceObjects") + (interactive ? " choose" : ""));
    return true;
  }
  void CompleteRelations(tErd* diagram) override {
    Note("CompleteRelations " + std::string(diagram->GetName().Str()));
  }
  void UpdateEmbeddedDiagrams(const tStr& name, bool, bool) override {
    Note(std::string("UpdateEmbeddedDiagrams '") + name.Str() + "'");
  }
  void ApplyChanges() override {
    Note("ApplyChanges");
    tModelAgent::ApplyChanges();
  }

 private:
  void Note(const std::string& line) { calls.push_back(line); }
  static std::string Key(tObjKey key) {
    return std::to_string(key.GetKind()) + ":" + std::to_string(key.GetNumber());
  }
  static std::string Code(char code) {
    return code == static_cast<char>(-2) ? std::string("-2") : std::string(1, code);
  }
};

// The recording main view with the tree pictures numbered by position (the picture at position
// p is index p - 1), the model clipboard and the active diagram window the test names.
class tTreeMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  int32_t GetTreeImageIndex(int32_t position) const override { return position - 1; }
  HIMAGELIST GetTreeImages() const override { return images; }
  tCopyClipboard* GetCopyClipboard() override { return &clipboard; }
  tErdView* GetActiveErdView() override { return activeWindow; }
  tErd* GetActiveErd() override { return activeWindow != nullptr ? activeWindow->GetErd() : nullptr; }

  tCopyClipboard clipboard;
  tErdView* activeWindow = nullptr;
  HIMAGELIST images = nullptr;
};

// A model of the database system the test names (ORACLE unless told), its agent and windows.
class tTreePaneTest : public model_rows::tModelRowsTest {
 protected:
  static void SetUpTestSuite() { start_shell_gui(); }
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    main = std::make_unique<tTreeMainView>(temp / "DALVO.INI");
    frame.Reset(new tMDIAppView());
    main->frame = frame.Get();
    MakeModel("Shop", "ORACLE");
  }
  void TearDown() override {
    CloseModel();
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    main.reset();
    tModelRowsTest::TearDown();
  }

  void MakeModel(const std::string& name, const std::string& dbms) {
    CloseModel();
    agent.Reset(new tLauncherAgent);
    ASSERT_TRUE(agent->CreateModel(name.c_str(), ModelFolder(name).c_str(), false, dbms.c_str()));
    model.Reset(agent->GetModel());
  }
  void CloseModel() {
    CloseWindows();
    if (!agent) return;
    agent->GetModel()->Close();
    model.Reset(nullptr);
    agent.Reset(nullptr);
  }
  void CloseWindows() {
    if (main) main->activeWindow = nullptr;
    for (tRef<tErd>& diagram : diagrams) {
      while (diagram->GetWindowCount() > 0) diagram->GetView()->Kill();
      diagram->Cleanup();
    }
    if (agent) agent->Diagrams().RemoveAll();
    diagrams.clear();
  }

  // A diagram of the model (the boxes come from the test) and a window with its pane on it.
  tErd* AddDiagram(const std::string& name) {
    diagrams.emplace_back(new tErd(agent.Get(), tStr(name.c_str()), tStr(""), nullptr));
    agent->Diagrams().Add(diagrams.back().Get());
    return diagrams.back().Get();
  }
  tPane* OpenWindow(tErd* diagram) {
    auto* window = new tErdView(diagram);
    window->SetArea(tRect{0, 0, 700, 500});
    return static_cast<tPane*>(window->GetTreeView());
  }
  void AddEntityBox(tErd* diagram, int32_t entityId, tLocation at) {
    tRef<tErdObj> box(new tErdEntity(tObjKey(tObjKey::kEntity, entityId).GetValue(), at,
                                     static_cast<uint32_t>(diagram->GetBoxFlags()), kNormal));
    diagram->AddObject(box.Get(), false);
  }

  // The rows of a small model: entities, fields and a relationship.
  int32_t AddEntity(int32_t id, const std::string& name, const std::string& title = "") {
    return AddRow(
        model_rows::kEnt,
        {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}, {"TITLE", title.empty() ? name : title}});
  }
  int32_t AddField(int32_t id, int32_t entityId, const std::string& name, bool key = false,
                   const std::string& title = "") {
    return AddRow(model_rows::kFld, {{"IDENTIFIER", std::to_string(id)},
                                     {"I_ENTITY", std::to_string(entityId)},
                                     {"NAME", name},
                                     {"TITLE", title.empty() ? name : title},
                                     {"P_KEY", key ? "T" : "F"}});
  }
  int32_t AddRelation(int32_t id, int32_t parentId, int32_t childId, const std::string& title) {
    return AddRow(model_rows::kRel, {{"IDENTIFIER", std::to_string(id)},
                                     {"I_PARENT", std::to_string(parentId)},
                                     {"I_CHILD", std::to_string(childId)},
                                     {"NAME", title},
                                     {"TITLE", title}});
  }

  // Tree reading helpers.
  static std::vector<std::string> ChildTexts(tPane* pane, HTREEITEM parent) {
    std::vector<std::string> texts;
    tTree* tree = pane->GetTree();
    for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child))
      texts.emplace_back(tree->GetItemText(child).Str());
    return texts;
  }
  static HTREEITEM ChildNamed(tPane* pane, HTREEITEM parent, const std::string& text) {
    tTree* tree = pane->GetTree();
    for (HTREEITEM child = tree->GetChild(parent); child != nullptr; child = tree->GetNext(child))
      if (text == tree->GetItemText(child).Str()) return child;
    return nullptr;
  }
  // Opens the path of labels from the Dictionary root (or the Diagram root when the first label
  // is "Diagram"); the last item reached, or null.
  static HTREEITEM Open(tPane* pane, const std::vector<std::string>& path) {
    HTREEITEM item = nullptr;
    for (const std::string& label : path) {
      item = ChildNamed(pane, item, label);
      if (item == nullptr) return nullptr;
      pane->ExpandNode(item);
    }
    return item;
  }

  std::unique_ptr<tTreeMainView> main;
  tRef<tMDIAppView> frame;
  tRef<tLauncherAgent> agent;
  std::vector<tRef<tErd>> diagrams;
};

}  // namespace tree_test
