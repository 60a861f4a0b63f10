#pragma once
// The main frame with diagram windows in it: a real frame offscreen, a model agent with a
// sub-model list and a working folder of the test's own (no model behind it), real diagram
// documents and windows, and a child window of another kind that answers the frame's questions
// as the test says and records the commands it is given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "dictionary/core/sub_model.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/menu.h"
#include "tests/app/shell_test_support.h"
#include "tests/diagram/document_test_support.h"

namespace frame_test {

inline void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

// The agent: its sub-model list and folders are the test's; opening a diagram makes an empty
// document (recorded), so no diagram files are needed.
class tFrameAgent : public tModelAgent {
 public:
  tTmpStr GetWorkFolder() override { return tTmpStr(folder.c_str()); }
  tTmpStr GetModelFolder() override { return tTmpStr(folder.c_str()); }
  tViewsDescr* GetViewsDescr() override { return views; }
  bool PrepareClose() override { return true; }
  tErd* OpenDiagram(const tStr& name, const tStr& display) override {
    opened.push_back(std::string(name.Str()) + "/" + display.Str());
    if (views == nullptr || views->FindSubmodel(name) < 0) return nullptr;
    tRef<tErd> diagram(new tErd(this, name, views->GetInternalName(name), styles));
    diagram->SetCurrentDisplayId(display.Length() > 0 ? views->GetDisplayId(name, display)
                                                      : views->GetFirstDisplayId(name));
    Diagrams().Add(diagram.Get());
    return diagram.Get();
  }
  void ManageDisplays() override { calls.emplace_back("ManageDisplays"); }
  void GoToObject(tErd* current) override {
    calls.push_back("GoToObject " + std::string(current->GetName().Str()));
  }
  void NewDiagramCommand(tErd* current) override {
    calls.push_back("NewDiagramCommand " + std::string(current->GetName().Str()));
  }
  bool PlaceObjects(tErd* diagram, tNumList* numbers, tNumList* kinds, bool, bool interactive) override {
    calls.push_back("PlaceObjects " + std::string(diagram->GetName().Str()) + (numbers ? " numbers" : "") +
                    (kinds ? " kinds" : "") + (interactive ? " choose" : ""));
    return true;
  }
  void OnModelInfoChanged() override { calls.emplace_back("OnModelInfoChanged"); }

  std::string folder;
  tViewsDescr* views = nullptr;  // counted by the fixture
  tResourceManager* styles = nullptr;
  std::vector<std::string> opened;
  std::vector<std::string> calls;
};

// A model window of another kind (a browser, say): its answers set by the test, its commands
// recorded.
class tOtherChild : public tDalvoMDIView {
 public:
  tOtherChild(tMDIAppView* frame, tDataModelAgent* owner) : tDalvoMDIView(frame, true), agent(owner) {}
  tDataModelAgent* GetAgent() override { return agent; }
  bool CanCut() override { return answers; }
  bool CanDelete() override { return answers; }
  bool CanCopy() override { return answers; }
  bool CanPaste() override { return answers; }
  bool CanEdit() override { return answers; }
  bool CanHide() override { return true; }
  void Cut() override { calls.emplace_back("Cut"); }
  void Copy() override { calls.emplace_back("Copy"); }
  void CopyFromDictionary() override { calls.emplace_back("CopyFromDictionary"); }
  void Paste() override { calls.emplace_back("Paste"); }
  void Delete() override { calls.emplace_back("Delete"); }
  void Edit() override { calls.emplace_back("Edit"); }
  void ZoomIn() override { calls.emplace_back("ZoomIn"); }
  void ZoomOut() override { calls.emplace_back("ZoomOut"); }
  void ZoomCenter() override { calls.emplace_back("ZoomCenter"); }
  void FitToWindow() override { calls.emplace_back("FitToWindow"); }
  void SetZoom(int32_t percent) override { calls.push_back("SetZoom " + std::to_string(percent)); }
  void ShowScrollBars(bool on) override { calls.push_back(on ? "ShowScrollBars 1" : "ShowScrollBars 0"); }

  tDataModelAgent* agent = nullptr;
  bool answers = true;
  std::vector<std::string> calls;
};

// The frame with the agent of a model whose sub-models are "Main" (displays "Main" and "Keys")
// and "Second"; diagrams and windows are opened by each test.
class DiagramFrameTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    tDalvoView& view = Open();
    view.SetArea(tRect{0, 0, 1100, 800});
    view.Show();
    agent.folder = home.Path();
    agent.styles = view.GetStyles();
    views = new tViewsDescr(tStr((home.Path() + "\\submodel.lst").c_str()), &agent);
    views->AddRef();
    agent.views = views;
    for (const char* name : {"Main", "Second"}) {
      tString internalName;
      views->AddSubmodel(tStr(name), internalName);
    }
    views->AddDisplay(tStr("Main"), tStr("Keys"));
    pump();
  }
  void TearDown() override {
    win32_remove_script();
    CloseWindows();
    agent.views = nullptr;
    views->Release();
    ShellTest::TearDown();
  }

  // Every window and document goes; the agent's records are cleared.
  void CloseWindows() {
    for (tOtherChild* child : others) child->Kill();
    others.clear();
    tCollIterOf<tErd> diagrams(&agent.Diagrams());
    while (tErd* diagram = diagrams.Next()) {
      while (diagram->GetWindowCount() > 0) diagram->GetView()->Kill();
      diagram->Cleanup();
    }
    agent.Diagrams().RemoveAll();
    agent.opened.clear();
    agent.calls.clear();
    pump();
  }
  // An open document of the diagram at the display (its first when empty), in the agent's list.
  tErd* OpenDocument(const char* name, const char* display = "") {
    tRef<tErd> diagram(new tErd(&agent, tStr(name), views->GetInternalName(tStr(name)), frame->GetStyles()));
    diagram->SetCurrentDisplayId(*display != '\0' ? views->GetDisplayId(tStr(name), tStr(display))
                                                  : views->GetFirstDisplayId(tStr(name)));
    agent.Diagrams().Add(diagram.Get());
    return diagram.Get();
  }
  // A new window of the document, made active.
  tErdView* OpenWindow(tErd* diagram) {
    auto* window = new tErdView(diagram);
    window->SetArea(tRect{0, 0, 700, 500});
    window->Show();
    Activate(window);
    return window;
  }
  tOtherChild* OpenOther() {
    auto* child = new tOtherChild(frame.Get(), &agent);
    child->SetArea(tRect{20, 20, 400, 300});
    child->Show();
    Activate(child);
    others.push_back(child);
    return child;
  }
  // The client's active child; a new child, which the client made active while it was built, is
  // told so as the frame tells the windows it makes.
  void Activate(tWindow* child) {
    if (frame->GetActiveChild() == child)
      SendMessageA(child->GetHandle(), WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(child->GetHandle()));
    else
      SendMessageA(frame->GetClient()->GetHandle(), WM_MDIACTIVATE,
                   reinterpret_cast<WPARAM>(child->GetHandle()), 0);
    pump();
  }
  tFlagBox* AddBox(tErd* diagram, int32_t number, tLocation at) {
    auto* box = new tFlagBox(tObjKey(tObjKey::kEntity, static_cast<uint16_t>(number)).GetValue(), at);
    diagram->AddObject(box, false);
    return box;
  }
  // Whether the item of the handler (and command data) is enabled in the menu; -1 when absent.
  int Enabled(tMenu* menu, tHandler handler, int32_t data = 0) {
    const uint16_t position = menu->FindCommandPosition(handler, data, frame.Get(), 1);
    if (position == 0) return -1;
    return menu->IsEnabledAt(position) ? 1 : 0;
  }
  bool Checked(tMenu* menu, tHandler handler, int32_t data = 0) {
    return menu->IsCommandChecked(handler, data, frame.Get());
  }
  // The texts and command data of the items after the menu's fixed ones ("----" a separator).
  std::vector<std::string> Listed(tMenu* menu, int32_t fixed) {
    std::vector<std::string> items;
    for (int32_t position = fixed + 1; position <= menu->GetItemCount(); ++position) {
      const auto at = static_cast<uint32_t>(position);
      if (menu->IsSeparator(at, true)) {
        items.emplace_back("----");
        continue;
      }
      const tMenuItem* record = menu->GetItemRecord(at, true);
      items.push_back(std::string(menu->GetItemText(at, true).Str()) + " " +
                      std::to_string(record != nullptr ? record->value : -1));
    }
    return items;
  }
  std::string ActiveDiagram() {
    tErd* active = frame->GetActiveErd();
    return active != nullptr ? std::string(active->GetName().Str()) + "/" + active->GetDisplayName().Str()
                             : "";
  }

  tFrameAgent agent;
  tViewsDescr* views = nullptr;
  std::vector<tOtherChild*> others;
};

}  // namespace frame_test
