#pragma once
// Shared pieces of the diagram dialogs' window tests: the offscreen GUI with the test catalog, a
// main view that hands out the active agent and diagram and records what the dialogs ask of it,
// an agent over a real sub-model list whose name prompt answers from a script (checking names as
// the real prompt does), a diagram double that records its display and name changes, and the
// layout check every dialog's window gets: its size from its dialog units, every control inside
// the client area, none overlapping another, the default button, and a grab to PNG.

#include <gtest/gtest.h>

#include <QImage>
#include <deque>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "dictionary/core/sub_model.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/list_box.h"
#include "gui/text/res_module.h"
#include "gui/text/res_str.h"
#include "platform/win32/controls.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/diagram/test_agent.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace dialog_test {

inline void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

inline void click(tWindow* control) {
  SendMessageA(control->GetHandle(), BM_CLICK, 0, 0);
  pump();
}

// Presses the dialog's default button.
inline void click_default(tDialog& dialog) {
  SendMessageA(find_default_push_button(dialog.GetHandle()), BM_CLICK, 0, 0);
  pump();
}

// Selects a list item as the user's click does: the dialog hears of the change.
inline void select_item(tWindow* dialog, tListBox* list, int32_t position) {
  list->SetSelection(position);
  SendMessageA(dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
}

inline bool enabled(tWindow* control) {
  return control != nullptr && IsWindowEnabled(control->GetHandle()) != 0;
}

inline std::string text_of(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The diagram as the dialogs reach it: its current display's name is its own, display switches
// and name changes are recorded.
class tDialogErd : public tErd {
 public:
  tDialogErd(tErdAgent* agent, const char* name, tResourceManager* styles)
      : tErd(agent, tString(name), tString(name), styles) {}

  std::string displayName;
  std::vector<std::string> calls;

  tTmpStr GetDisplayName() override { return tTmpStr(displayName.c_str()); }
  bool SwitchDisplay(const tStr& name, bool) override {
    calls.push_back(std::string("SwitchDisplay ") + name.Str());
    displayName = name.Str();
    return true;
  }
  bool SwitchToFirstDisplay(bool) override {
    calls.emplace_back("SwitchToFirstDisplay");
    return true;
  }
  void SetName(const tStr& name) override {
    calls.push_back(std::string("SetName ") + name.Str());
    tErd::SetName(name);
  }
  void RefreshModelBox() override { calls.emplace_back("RefreshModelBox"); }
};

// The agent of the dialogs: a real sub-model list in a folder of the test's own, the diagram
// operations done on it, and the name prompts answered from a script. Like the real prompt, a
// blank or taken name is refused (the refusal recorded) and the next answer taken; no answer left
// is Cancel.
class tDialogAgent : public tTestErdAgent {
 public:
  explicit tDialogAgent(const std::string& workFolder)
      : folder(workFolder), views(new tViewsDescr(tStr((workFolder + "/submodel.lst").c_str()), this)) {}
  ~tDialogAgent() override { views->Cleanup(); }

  std::string folder;
  tRef<tViewsDescr> views;
  bool clone = false;
  bool failNew = false;
  bool failCopy = false;
  bool failRename = false;
  bool failDelete = false;
  std::deque<std::string> names;          // what the prompts answer, in turn
  std::vector<std::string> prompts;       // "caption|start name" per prompt shown
  std::vector<std::string> refusals;      // the prompts' messages
  std::vector<std::string> operations;    // the diagram operations asked for
  std::vector<tRef<tErd>> made;           // diagrams New and Copy made
  std::vector<std::string> openDiagrams;  // diagrams FindDiagram finds open

  void AddDiagram(const char* name) {
    tString internal;
    views->AddSubmodel(tStr(name), internal);
  }

  bool IsClone() override { return clone; }
  tDataModel* GetModel() const override { return model; }
  tViewsDescr* GetViewsDescr() override { return views.Get(); }
  tTmpStr GetWorkFolder() override { return tTmpStr(folder.c_str()); }
  tTmpStr GetDisplayFilePath(const tStr& id) override {
    return tTmpStr((folder + "/" + id.Str() + ".erd").c_str());
  }
  tErd* FindDiagram(const tStr& name) override {
    for (const std::string& openName : openDiagrams)
      if (openName == name.Str()) return reinterpret_cast<tErd*>(this);  // found: never used as a document
    return nullptr;
  }
  bool AskDiagramName(const tStr& caption, tString& name) override {
    return Ask(caption, name, [&](const std::string& answer) {
      if (answer.find_first_not_of(" \t") == std::string::npos)
        return "Invalid Diagram Name '" + answer + "'";
      if (views->FindSubmodel(tStr(answer.c_str())) > 0) return "Diagram '" + answer + "' Already Exists";
      return std::string();
    });
  }
  bool AskDisplayName(const tStr& caption, const tStr& diagram, tString& name) override {
    const std::string diagramName = diagram.Str();
    return Ask(caption, name, [&](const std::string& answer) {
      if (answer.find_first_not_of(" \t") == std::string::npos)
        return "Invalid Display Name '" + answer + "'";
      if (views->FindDisplay(tStr(diagramName.c_str()), tStr(answer.c_str())) > 0)
        return "Display '" + answer + "' Already Exists";
      return std::string();
    });
  }
  tErd* NewDiagram(const tStr& name) override {
    operations.push_back(std::string("NewDiagram ") + name.Str());
    if (failNew) return nullptr;
    AddDiagram(name.Str());
    return Made(name);
  }
  tErd* CopyDiagram(const tStr& source, const tStr& name) override {
    operations.push_back(std::string("CopyDiagram ") + source.Str() + " " + name.Str());
    if (failCopy) return nullptr;
    AddDiagram(name.Str());
    return Made(name);
  }
  bool ChangeDiagramName(const tStr& old, const tStr& name) override {
    operations.push_back(std::string("ChangeDiagramName ") + old.Str() + " " + name.Str());
    return !failRename && views->Rename(name, views->FindSubmodel(old));
  }
  bool DeleteDiagram(const tStr& name) override {
    operations.push_back(std::string("DeleteDiagram ") + name.Str());
    return !failDelete && views->DeleteAt(views->FindSubmodel(name));
  }

  std::vector<std::string> Names() {
    std::vector<std::string> all;
    for (int32_t n = 1; n <= views->Count(); ++n) all.emplace_back(views->GetName(n).Str());
    return all;
  }

 private:
  template <class tCheck>
  bool Ask(const tStr& caption, tString& name, tCheck check) {
    prompts.push_back(std::string(caption.Str()) + "|" + name.Str());
    while (!names.empty()) {
      const std::string answer = names.front();
      names.pop_front();
      const std::string refusal = check(answer);
      if (refusal.empty()) {
        name = tString(answer.c_str());
        return true;
      }
      refusals.push_back(refusal);
    }
    return false;
  }
  tErd* Made(const tStr& name) {
    made.emplace_back(new tErd(this, name, name));
    return made.back().Get();
  }
};

// The main view of the dialogs: the active agent and diagram, the windows asked for, the hot keys
// handed on (T toggles the active diagram's title box, as the main window's dispatcher does), the
// report margins.
class tDialogMainView : public tStyledMainView {
 public:
  using tStyledMainView::tStyledMainView;

  tDataModelAgent* activeAgent = nullptr;
  tErd* activeErd = nullptr;
  std::vector<std::string> opened;
  std::vector<uint16_t> hotKeys;
  int16_t reportMargins[4] = {-32768, -32768, -32768, -32768};

  tDataModelAgent* GetActiveAgent() override { return activeAgent; }
  tErd* GetActiveErd() override { return activeErd; }
  tErdView* OpenDiagramWindow(const tStr& name, tDataModelAgent*, const tStr& display) override {
    opened.push_back(std::string(name.Str()) + "|" + display.Str());
    return nullptr;
  }
  void DispatchHotKey(const tKeyStroke& key) override {
    hotKeys.push_back(key.GetCode());
    if (key.GetCode() == 'T' && activeErd != nullptr) activeErd->ToggleModelBox();
  }
  void ZoomInActiveChild() override { hotKeys.push_back(1); }
  void ZoomOutActiveChild() override { hotKeys.push_back(2); }
  void CenterActiveChild() override { hotKeys.push_back(3); }
  void ToggleActiveNavigator() override { hotKeys.push_back(4); }
  void GetReportMargins(int16_t (&margins)[4]) override {
    for (int32_t side = 0; side < 4; ++side) margins[side] = reportMargins[side];
  }
  void SetReportMargins(const int16_t (&margins)[4]) override {
    for (int32_t side = 0; side < 4; ++side) reportMargins[side] = margins[side];
  }
};

// A dialog test: the GUI offscreen with the test catalog, a folder, main view, agent and
// diagram of its own.
class DialogWindowTest : public DiagramTest {
 protected:
  void SetUp() override {
    tGUI::Get().SetResourceLibrary(test_resource_library());
    tResModule::Get().SetLibrary(test_resource_library());
    view = std::make_unique<tDialogMainView>(folder.Path() + "/dalvo.ini");
    agent.Reset(new tDialogAgent(folder.Path()));
    view->activeAgent = agent.Get();
  }
  void TearDown() override {
    if (diagram) diagram->Cleanup();
    diagram.Reset(nullptr);
    agent.Reset(nullptr);
    view.reset();
  }
  // The diagram named so, the active window's.
  tDialogErd* MakeDiagram(const char* name, const char* display) {
    diagram.Reset(new tDialogErd(agent.Get(), name, view->styles.Get()));
    diagram->displayName = display;
    view->activeErd = diagram.Get();
    return diagram.Get();
  }

  tTempFolder folder;
  std::unique_ptr<tDialogMainView> view;
  tRef<tDialogAgent> agent;
  tRef<tDialogErd> diagram;
};

// The layout check: the client area is the dialog's size in dialog units; every visible control
// stands inside it and, group boxes aside, none overlaps another; the default push button has the
// text given. The window is grabbed to grabs/<name>.png, which must show controls drawn on it
// (dark text pixels on the light face). Answers the texts of the controls, in z-order.
inline std::vector<std::string> check_dialog_window(tDialog& dialog, int32_t widthUnits, int32_t heightUnits,
                                                    const char* defaultButton, const std::string& name) {
  pump();
  HWND handle = dialog.GetHandle();
  RECT client{};
  GetClientRect(handle, &client);
  const tRect units = dialog.DialogUnitsToArea(0, 0, widthUnits, heightUnits);
  EXPECT_NEAR(client.right - client.left, units.width, 2) << name;
  EXPECT_NEAR(client.bottom - client.top, units.height, 2) << name;
  struct tPlaced {
    RECT area;
    std::string text;
    bool group;
  };
  std::vector<tPlaced> placed;
  std::vector<std::string> texts;
  for (HWND child = GetWindow(handle, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT area{};
    GetWindowRect(child, &area);
    POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
    MapWindowPoints(nullptr, handle, corners, 2);
    char kind[32] = {};
    GetClassNameA(child, kind, sizeof kind);
    const bool group = std::string(kind) == "Button" &&
                       (static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE)) & 0xF) == BS_GROUPBOX;
    const std::string text = text_of(child);
    texts.push_back(text);
    placed.push_back({RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y}, text, group});
    EXPECT_GE(corners[0].x, 0) << name << ": " << text;
    EXPECT_GE(corners[0].y, 0) << name << ": " << text;
    EXPECT_LE(corners[1].x, client.right) << name << ": " << text;
    EXPECT_LE(corners[1].y, client.bottom) << name << ": " << text;
  }
  EXPECT_GT(placed.size(), 2u) << name;
  for (size_t first = 0; first < placed.size(); ++first) {
    for (size_t second = first + 1; second < placed.size(); ++second) {
      const tPlaced& a = placed[first];
      const tPlaced& b = placed[second];
      if (a.group || b.group) continue;
      const bool overlap = a.area.left < b.area.right && b.area.left < a.area.right &&
                           a.area.top < b.area.bottom && b.area.top < a.area.bottom;
      EXPECT_FALSE(overlap) << name << ": \"" << a.text << "\" overlaps \"" << b.text << "\"";
    }
  }
  HWND defaultHandle = find_default_push_button(handle);
  EXPECT_NE(defaultHandle, nullptr) << name;
  if (defaultHandle != nullptr) {
    EXPECT_EQ(text_of(defaultHandle), defaultButton) << name;
  }

  const std::string path = std::string(DIAGRAM_GRAB_FOLDER) + "/" + name + ".png";
  EXPECT_TRUE(win32_grab_window(handle, path.c_str())) << name;
  const QImage image(QString::fromStdString(path));
  EXPECT_FALSE(image.isNull()) << name;
  if (!image.isNull()) {
    int dark = 0, light = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) (qGray(image.pixel(x, y)) < 90 ? dark : light) += 1;
    EXPECT_GT(dark, 300) << name << ": no texts drawn";
    EXPECT_GT(light, dark * 4) << name << ": no light face";
  }
  return texts;
}

inline bool has_text(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& each : texts)
    if (each == text) return true;
  return false;
}

}  // namespace dialog_test
