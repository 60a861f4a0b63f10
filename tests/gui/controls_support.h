#pragma once
// Shared pieces of the control tests: the message pump, a dialog shown without a modal run, a
// handler target that records its calls, and grabs into the build folder.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/handler.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"

inline void pump_gui() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

// Starts the GUI object once for tests that run alone.
inline void ensure_gui_started() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
  tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY);  // the empty dialog template
}

// A dialog in pixels' worth of dialog units, shown and active, without a modal loop.
class tControlDialog : public tDialog {
 public:
  explicit tControlDialog(const tRect& units = tRect{10, 10, 260, 170}) : tDialog(units, nullptr) {
    SetText("Controls");
  }
  void ShowActive() {
    Show();
    SetActiveWindow(GetHandle());
    pump_gui();
  }
};

// A handler target: every call with its sender and value, and the sender's state at the call.
class tRecorder : public tClassX {
 public:
  struct tCall {
    tClassX* sender;
    int32_t value;
    std::string kind;
  };
  bool OnFirst(tClassX* sender, int32_t value) { return Record(sender, value, "first"); }
  bool OnSecond(tClassX* sender, int32_t value) { return Record(sender, value, "second"); }
  std::vector<tCall> calls;
  std::function<void(tClassX*)> probe;  // runs inside each call

 private:
  bool Record(tClassX* sender, int32_t value, const char* kind) {
    calls.push_back({sender, value, kind});
    if (probe) probe(sender);
    return true;
  }
};

// A test with a shown, active dialog and a handler target, both gone after the test.
class tDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_gui_started();
    dialog_ = tRef<tControlDialog>(new tControlDialog());
    dialog_->ShowActive();
    recorder_ = tRef<tRecorder>(new tRecorder());
  }
  void TearDown() override { dialog_->Kill(); }
  tRef<tControlDialog> dialog_;
  tRef<tRecorder> recorder_;
};

inline std::string control_grab_path(const std::string& name) {
  return std::string(GUI_GRAB_FOLDER) + "/" + name + ".png";
}

inline QImage grab_window(HWND window, const std::string& name) {
  const std::string path = control_grab_path(name);
  if (!win32_grab_window(window, path.c_str())) return QImage();
  return QImage(QString::fromStdString(path));
}

inline DWORD button_kind(HWND window) {
  return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)) & 0xF;
}
