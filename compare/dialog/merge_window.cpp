#include "compare/dialog/merge_window.h"

#include "compare/dialog/model_compare_dialog.h"
#include "gui/dialog.h"
#include "gui/event.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/modal_owner.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "gui/tool_bar.h"
#include "gui/view.h"

namespace {

constexpr uint32_t kTitleText = 40900;   // "Updating"
constexpr uint32_t kCancelText = 30293;  // "Cancel"

}  // namespace

// The text window of the merge: its close box, Escape and its Cancel button go to the merge
// window that owns it, which decides what they mean while a merge runs.
// Owner: the tMergeWindow, which detaches itself before it kills this window.
class tMergeTextWindow : public tTextWindow {
 public:
  tMergeTextWindow(tWindow* parent, const tRect& area, tMergeWindow* owner)
      : tTextWindow(parent, tResStr(tResID(kTitleText)), area, false, true, true, true), owner_(owner) {}

  void Detach() { owner_ = nullptr; }

  bool OnCancel(tClassX*, int32_t) {
    if (owner_ != nullptr) owner_->RequestStop();
    return true;
  }

  bool OnClose(tEvent*) override {
    // The owner may go with this call (the comparison lets the window go): nothing of it after.
    if (owner_ != nullptr)
      owner_->OnCloseBox();
    else
      Hide();
    return true;
  }

  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override {
    const bool escape = key.GetCode() == kEscapeKey || (key.GetCode() == 0 && key.GetChar() == 27);
    if (escape && owner_ != nullptr) {
      owner_->RequestStop();
      return true;
    }
    return tTextWindow::OnKeyDown(key, event);
  }

 private:
  tMergeWindow* owner_;  // not counted: the owner outlives its attachment
};

tRect tMergeWindow::CentredArea(const tRect& parentArea) {
  return tRect{parentArea.x + (parentArea.width - kWidth) / 2,
               parentArea.y + (parentArea.height - kHeight) / 2, kWidth, kHeight};
}

tMergeWindow::tMergeWindow(tWindow* owner, tWindow* centreOver, tModelCompare* compare) : compare_(compare) {
  const tRect area =
      CentredArea(centreOver != nullptr ? centreOver->GetWindowArea() : tRect{0, 0, kWidth, kHeight});
  // Centred over the compare window, which is not the owner the window's place counts from.
  HWND ownerHandle =
      owner != nullptr && owner->GetHandle() != nullptr ? GetAncestor(owner->GetHandle(), GA_ROOT) : nullptr;
  window_ = new tMergeTextWindow(owner, place_of_screen_area(ownerHandle, area), this);
  window_->AddRef();
  window_->AddToolButton(kCancelImage, make_handler(&tMergeTextWindow::OnCancel), window_, 0,
                         tResStr(tResID(kCancelText)), 0, true);
  window_->Show();
}

tTextWindow* tMergeWindow::GetWindow() const {
  return window_;
}

tMergeWindow::~tMergeWindow() {
  KillWindow();
}

void tMergeWindow::KillWindow() {
  if (window_ == nullptr) return;
  tMergeTextWindow* window = window_;
  window_ = nullptr;
  window->Detach();
  window->Hide();
  window->Kill();
  window->Release();
}

void tMergeWindow::Close() {
  // The comparison has let this window go: its close box must not reach it any more.
  compare_ = nullptr;
  if (running_) {
    // The merge still writes here: the lines go on into the hidden window until it ends.
    closePending_ = true;
    if (window_ != nullptr) window_->Hide();
    return;
  }
  KillWindow();
}

void tMergeWindow::OnCloseBox() {
  if (running_) {
    // Closing the window of a running merge asks for a stop; the window stays until it ends.
    RequestStop();
    return;
  }
  if (compare_ != nullptr && compare_->MergeWindow() == this) {
    compare_->CloseMergeWindow();  // this object may be gone now
    return;
  }
  Close();
}

void tMergeWindow::Append(const tStr& line, uint32_t colour) {
  if (window_ == nullptr) return;
  window_->AppendLine(line, static_cast<COLORREF>(colour));
  window_->Update();
}

void tMergeWindow::Write(const tStr& line, bool red) {
  lines_.emplace_back(line.Str());
  Append(line, red ? kRedLine : static_cast<uint32_t>(-1));
}

void tMergeWindow::WriteClosing(const tStr& line) {
  lines_.emplace_back(line.Str());
  Append(line, kBlueLine);
}

bool tMergeWindow::CheckBreak() {
  bool stop = false;
  if (window_ != nullptr) {
    if (tMainView* view = main_view()) stop = view->CheckBreak(window_);
  }
  // Cancel, Escape or the close box, dispatched by the poll above or before it.
  if (stopRequested_) {
    stopRequested_ = false;
    stop = true;
  }
  return stop;
}

bool tMergeWindow::AskYesNo(const tStr& question) {
  tMainView* view = main_view();
  return view != nullptr && view->AskYesNo(question, 1);
}

void tMergeWindow::SetMergeRunning(bool running) {
  running_ = running;
  // A stop asked for before this merge (or after the last poll of the one before) is not this
  // merge's.
  stopRequested_ = false;
  if (window_ != nullptr && window_->GetToolBar() != nullptr)
    window_->GetToolBar()->EnableButtonFor(running, make_handler(&tMergeTextWindow::OnCancel), 0);
  if (!running && closePending_) KillWindow();
}

namespace {

tMergeWindowHost* open_merge_window(tModelCompare& compare) {
  compare.CloseMergeWindow();
  tMainView* main = main_view();
  tWindow* frame = main != nullptr ? main->AsView() : nullptr;
  tWindow* dialog = current_dialog();
  tRef<tMergeWindow> window(new tMergeWindow(dialog != nullptr ? dialog : frame, frame, &compare));
  compare.SetMergeWindow(window.Get());
  return window.Get();
}

}  // namespace

void install_merge_window() {
  tModelCompareDialog::Windows().mergeWindow = open_merge_window;
}
