#pragma once
// The editor window tests' environment: the GUI started offscreen once per executable with the
// resource library, an editor view in a top-level window, the user's keys and mouse as layer
// messages, and grabs into the build folder.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/edit_view.h"
#include "gui/gui.h"
#include "gui/text/res_str.h"
#include "platform/win32/caret.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/test_paths.h"

namespace editor_test {

inline void pump() {
  MSG message{};
  for (int count = 0; count < 5000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

inline void start_gui() {
  static bool started = false;
  if (!started) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    started = true;
  }
  tGUI::Get().SetResourceLibrary(test_resource_library());
  win32_set_caret_blinking(FALSE);
}

inline std::string grab_path(const std::string& name) {
  return std::string(EDITOR_GRAB_FOLDER) + "/" + name + ".png";
}

inline QImage grab(HWND window, const std::string& name) {
  pump();
  const std::string path = grab_path(name);
  EXPECT_TRUE(win32_grab_window(window, path.c_str()));
  return QImage(QString::fromStdString(path));
}

// Input as the user's keys would come, each handled before the next (a key message is not
// handled as a key while a character message waits in the queue).
inline void key(HWND window, int virtualKey) {
  win32_post_input(window, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
  win32_post_input(window, WM_KEYUP, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(0xC0000000u));
  pump();
}
inline void hold(HWND window, int virtualKey, bool down) {
  win32_post_input(window, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(virtualKey),
                   down ? 0 : static_cast<LPARAM>(0xC0000000u));
  pump();
}
inline void type(HWND window, uint32_t character) {
  win32_post_input(window, WM_CHAR, character, 0);
  pump();
}
inline void type(HWND window, const std::string& text) {
  for (unsigned char ch : text) type(window, ch);
}
inline LPARAM point(int x, int y) {
  return MAKELPARAM(x, y);
}

// An editor view of 640 x 320 in a top-level frame, on a document or a new one.
class tEditorWindow {
 public:
  explicit tEditorWindow(tSourceDoc* document = nullptr, int width = 640, int height = 320) {
    view_ = new tEditView(tRect{20, 20, width, height}, nullptr, document);
    view_->AddRef();
    ShowWindow(view_->GetHandle(), SW_SHOW);
    view_->SetFocus();
    pump();
  }
  tEditorWindow(const tEditorWindow&) = delete;
  tEditorWindow& operator=(const tEditorWindow&) = delete;
  ~tEditorWindow() {
    view_->Kill();
    view_->Release();
    pump();
  }
  tEditView* operator->() const { return view_; }
  tEditView* Get() const { return view_; }
  HWND Handle() const { return view_->GetHandle(); }
  // The client point of a text cell (display column, row on screen), at the cell's middle.
  POINT Cell(int column, int row) const {
    return {view_->MarginPixels() + column * view_->GetCharWidth() + view_->GetCharWidth() / 2,
            row * view_->GetLineHeight() + view_->GetLineHeight() / 2};
  }
  void Lines(const std::vector<std::string>& lines) {
    set_lines(*view_->GetSourceDoc(), lines);
    pump();
  }

 private:
  tEditView* view_;
};

}  // namespace editor_test
