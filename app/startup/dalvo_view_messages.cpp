// The main frame's message boxes, its messages window and the break test of long operations.

#include <cstdio>
#include <string>

#include "app/startup/dalvo_view.h"
#include "app/startup/messages_pane.h"
#include "gui/gui.h"
#include "gui/text/message_box.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"

namespace {

// Shows the main frame's modal notices and questions, and gathers running messages in a pane
// created on first use. The boxes differ in buttons, icon and default but share one helper.
// Message text goes through GetMessagesPane, which asks the installed maker once and otherwise
// falls back to a stderr pane, so a maker has to be installed before the first message.
const char* const kBoxCaption = "Dalvo";

tMessagesPaneMaker paneMaker = nullptr;

// The default button's number: 2 and 3 as given, anything else the first.
int32_t default_button(int16_t number) {
  return number == 2 || number == 3 ? number : 1;
}

// Every box: no owner (task-modal), caption "Dalvo", the text shown as it is (never a format).
int32_t box(uint32_t buttons, int32_t defaultButton, uint32_t icon, const tStr& text) {
  return show_message_box(nullptr, buttons, defaultButton, icon, tStr(kBoxCaption), "%s", text.Str());
}

// Until the start-up installs the text window's maker: the text in memory, lines on stderr.
class tStandardErrorPane : public tMessagesPane {
 public:
  void Append(const tStr& text) override {
    text_ += text.Str();
    // Prints complete lines and keeps the rest: "ab\r\ncd" prints "ab" and holds "cd" until a
    // later call brings its line end.
    for (size_t end = text_.find("\r\n"); end != std::string::npos; end = text_.find("\r\n")) {
      std::fprintf(stderr, "%s\n", text_.substr(0, end).c_str());
      text_.erase(0, end + 2);
    }
  }
  void Clear() override { text_.clear(); }
  void Show() override {}
  tTextWindow* GetWindow() override { return nullptr; }
  tRect GetNormalArea() override { return tRect(); }

 private:
  std::string text_;  // the unfinished last line
};

// Brings the window the user worked in back to the top when adding text moved the focus away.
class tKeepActiveWindow {
 public:
  tKeepActiveWindow() : window_(tGUI::Get().GetActiveWindowObject()) {}
  ~tKeepActiveWindow() {
    // The pointer is not owned, so the window object has to outlive this guard; only its handle
    // may be gone by now. SWP_NOACTIVATE limits the change to the stacking order.
    if (window_ == nullptr || window_->GetHandle() == nullptr || window_->GetHandle() == GetFocus()) return;
    SetWindowPos(window_->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  tKeepActiveWindow(const tKeepActiveWindow&) = delete;
  tKeepActiveWindow& operator=(const tKeepActiveWindow&) = delete;

 private:
  tWindow* window_;
};

}  // namespace

// Returns the former maker so that a caller can put it back. A pane that already exists is not
// replaced.
tMessagesPaneMaker set_messages_pane_maker(tMessagesPaneMaker maker) {
  const tMessagesPaneMaker previous = paneMaker;
  paneMaker = maker;
  return previous;
}

tMessagesPaneMaker messages_pane_maker() {
  return paneMaker;
}

int32_t tDalvoView::ShowInfo(const tStr& text) {
  return box(MB_OK, 1, MB_ICONINFORMATION, text);
}

int32_t tDalvoView::ShowWarning(const tStr& text) {
  return box(MB_OK, 1, MB_ICONWARNING, text);
}

int32_t tDalvoView::ShowError(const tStr& text) {
  return box(MB_OK, 1, MB_ICONERROR, text);
}

bool tDalvoView::AskYesNo(const tStr& text, int16_t defaultButton) {
  // A two-button box has no third button, so 3, which default_button lets through, becomes 1 here.
  return box(MB_YESNO, default_button(defaultButton) == 2 ? 2 : 1, MB_ICONQUESTION, text) == IDYES;
}

bool tDalvoView::AskOkCancel(const tStr& text, int16_t defaultButton) {
  return box(MB_OKCANCEL, default_button(defaultButton) == 2 ? 2 : 1, MB_ICONWARNING, text) == IDOK;
}

int16_t tDalvoView::AskYesNoCancel(const tStr& text, int16_t defaultButton) {
  return static_cast<int16_t>(box(MB_YESNOCANCEL, default_button(defaultButton), MB_ICONQUESTION, text));
}

tMessagesPane* tDalvoView::GetMessagesPane() {
  if (!messages_) {
    if (paneMaker != nullptr) messages_ = paneMaker(this, settings_.messages_window);
    if (!messages_) messages_ = std::make_unique<tStandardErrorPane>();
  }
  return messages_.get();
}

tTextWindow* tDalvoView::GetMessagesWindow() {
  return GetMessagesPane()->GetWindow();
}

// Held back until the next AddMessage, which prints it once above its text. A second heading set
// before then replaces the first, and an empty one cancels it.
void tDalvoView::SetMessageHeading(const tStr& text) {
  pendingHeading_ = tString(text.Str());
}

void tDalvoView::AddMessage(const tStr& text) {
  // Declared first so that the active window is noted before GetMessagesPane may create a window,
  // and restored after the last Append.
  const tKeepActiveWindow keep;
  tMessagesPane* pane = GetMessagesPane();
  if (!pendingHeading_.IsEmpty()) {
    pane->Append(tString((std::string(pendingHeading_.Str()) + "\r\n").c_str()));
    pendingHeading_ = tString();
  }
  pane->Append(text);
  hasNewMessages_ = true;
}

void tDalvoView::AddMessageLine(const tStr& text) {
  AddMessage(tString((std::string(text.Str()) + "\r\n").c_str()));
}

void tDalvoView::ClearMessages() {
  const tKeepActiveWindow keep;
  GetMessagesPane()->Clear();
  hasNewMessages_ = false;
}

bool tDalvoView::OnClearMessages(tClassX*, int32_t) {
  ClearMessages();
  return true;
}

void tDalvoView::ShowMessages() {
  GetMessagesPane()->Show();
}

// Handles waiting messages until the queue is empty or a break is found; Escape is consumed
// without being dispatched. Without a popUp handle it takes the messages of all the thread's
// windows.
bool tDalvoView::CheckBreak(tWindow* popUp) {
  const HWND window = popUp != nullptr ? popUp->GetHandle() : nullptr;
  MSG message{};
  while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) return true;
    tGUI::Get().DispatchMessage(message);
    if (breakFlag_) {
      // Reset so that one request stops one operation.
      breakFlag_ = false;
      return true;
    }
  }
  return false;
}
