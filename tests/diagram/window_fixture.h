#pragma once
// The diagram window tests' surroundings: an MDI frame with the shipped styles, an agent with a
// model folder and the clone flag, and a real diagram document whose windows the tests open.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/mdi.h"
#include "gui/printer.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/document_test_support.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/support/recording_agent.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

// The agent of the window tests: a model folder, the clone flag and a count of open diagrams.
class tWindowAgent : public tRecordingAgent {
 public:
  using tRecordingAgent::tRecordingAgent;
  bool IsClone() override { return clone; }
  tTmpStr GetModelFolder() override { return tTmpStr(folder.c_str()); }
  int32_t GetOpenDiagramCount() override { return openDiagrams; }
  bool PrepareClose() override { return true; }
  void AddRecentDiagram(const tStr& name) override { recent.emplace_back(name.Str()); }

  bool clone = false;
  std::string folder;
  int32_t openDiagrams = 1;
  std::vector<std::string> recent;
};

// The main view of the window tests: zoom box values and hot keys recorded; the printer given.
class tWindowMainView : public tStyledMainView {
 public:
  using tStyledMainView::tStyledMainView;
  void ShowZoomPercent(int32_t percent) override { zoomShown.push_back(percent); }
  void DispatchHotKey(const tKeyStroke& key) override { hotKeys.push_back(key.GetCode()); }
  tPrinter* GetPrinter() override { return printer; }
  tPrinter* printer = nullptr;
  std::vector<int32_t> zoomShown;
  std::vector<uint16_t> hotKeys;
};

inline void pump() {
  MSG message;
  for (int round = 0; round < 5; ++round) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

inline std::string grab_path(const std::string& name) {
  return std::string(DIAGRAM_GRAB_FOLDER) + "/" + name + ".png";
}

// COLORREF (red in the low byte) as the grab's colour.
inline QColor qt_colour(COLORREF colour) {
  return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

class tErdWindowTest : public DiagramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(test_resource_library()));  // captions and titles
    view_ = std::make_unique<tWindowMainView>(temp_.Path() + "/dalvo.ini");
    ASSERT_TRUE(view_->loaded);
    frame_.Reset(new tMDIAppView());
    view_->frame = frame_.Get();
    frame_->SetArea(tRect{0, 0, 1000, 760});
    frame_->Show();
    agent_.folder = temp_.Path();
    document_.Reset(new tErd(&agent_, tStr("Main"), tStr("DIAG1"), view_->styles.Get()));
  }
  void TearDown() override {
    win32_remove_script();
    CloseWindows();
    document_->Cleanup();
    document_.Reset(nullptr);
    frame_->Kill();
    frame_.Reset(nullptr);
    view_.reset();
  }

  // A new window of the document in the frame, sized and shown.
  tErdView* Open(tRect area = {0, 0, 820, 600}) {
    auto* window = new tErdView(document_.Get());
    window->SetArea(area);
    window->Show();
    pump();
    return window;
  }
  void CloseWindows() {
    while (document_->GetWindowCount() > 0) document_->GetView()->Kill();
  }
  tFlagBox* AddBox(int32_t key, tLocation at, COLORREF fill = CLR_INVALID) {
    auto* box = new tFlagBox(key, at);
    box->fill = fill;
    box->Relayout();
    document_->AddObject(box, false);
    return box;
  }

  tTempFolder temp_;
  std::unique_ptr<tWindowMainView> view_;
  tRef<tMDIAppView> frame_;
  tWindowAgent agent_;
  tRef<tErd> document_;
};
