#include "odbc/dialog/echo_text_window.h"

#include <functional>
#include <utility>
#include <vector>

#include "gui/app_view.h"
#include "gui/handler.h"
#include "gui/rebar.h"
#include "gui/text_window.h"
#include "gui/tool_bar.h"
#include "odbc/odbc_host.h"
#include "platform/win32/win32.h"

namespace {

constexpr int32_t kWindowWidth = 700;
constexpr int32_t kWindowHeight = 500;

class tEchoTextWindow : public tTextWindow, public tOdbcEchoWindow {
 public:
  tEchoTextWindow(tWindow* parent, const tStr& caption, const tRect& area)
      : tTextWindow(parent, caption, area, false, true, true, true) {}

  bool OnClose(tEvent*) override { return true; }

  void ClearText() override { tTextWindow::ClearText(); }
  void AppendText(const tStr& text) override { tTextWindow::AppendText(text); }
  void AppendLine(const tStr& text) override { tTextWindow::AppendLine(text); }
  tTmpStr GetText() override { return tTmpStr(tTextWindow::GetText()); }
  void Repaint() override { UpdateWindow(GetHandle()); }
  void AddToolButton(const tStr& caption, std::function<void()> command) override {
    tToolBar* strip = GetToolBar();
    if (strip == nullptr) return;
    commands_.push_back(std::move(command));
    // A captioned button without an image: its text beside the (empty) image, so that the strip
    // keeps its height.
    HWND handle = strip->GetHandle();
    SetWindowLongPtrA(handle, GWL_STYLE, GetWindowLongPtrA(handle, GWL_STYLE) | TBSTYLE_LIST);
    strip->AddSeparator();
    strip->AddButton(I_IMAGENONE, make_handler(&tEchoTextWindow::RunCommand), this,
                     static_cast<int32_t>(commands_.size() - 1), caption, 0, caption);
    if (GetReBar() != nullptr) GetReBar()->Layout();
    Layout();
  }

  bool RunCommand(tClassX*, int32_t index) {
    if (index >= 0 && static_cast<std::size_t>(index) < commands_.size() && commands_[index])
      commands_[index]();
    return true;
  }

 private:
  std::vector<std::function<void()>> commands_;
};

}  // namespace

tOdbcEchoWindow* open_echo_text_window(const tStr& caption) {
  auto* window = new tEchoTextWindow(
      app_view(), caption, tRect{tTextWindow::kCentred, tTextWindow::kCentred, kWindowWidth, kWindowHeight});
  window->AddRef();
  window->Show();
  return window;
}

void close_echo_text_window(tOdbcEchoWindow* window) {
  if (auto* own = dynamic_cast<tEchoTextWindow*>(window)) {
    own->Kill();
    own->Release();
  }
}
