#include "gui/dialog.h"

#include <algorithm>

#include "gui/event.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/modal_owner.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_message.h"

namespace {

tDialog* current = nullptr;  // counted
tModalScripts* installed_scripts = nullptr;

// The key of a stroke, whether it came as a key or as its character.
uint32_t key_of(const tKeyStroke& key) {
  return key.GetChar() != 0 ? key.GetChar() : key.GetKey();
}

}  // namespace

tDialog* current_dialog() {
  return current;
}

tDialog::tDialog(const tRect& area, tWindow* parent, bool popUp) : tPopUpView(parent) {
  tGUI::Get().CreateDialogWindow(this, area, popUp);
  if (GetHandle() != nullptr && popUp) {
    const tRect created = GetWindowArea();
    createdX_ = created.x;
    createdY_ = created.y;
    unplaced_ = true;
  }
}

void tDialog::CenterOnOwner() {
  // A dialog its code never placed stands where its template's coordinates put it on the screen
  // (near the top-left corner); it opens centred on the window it runs for instead.
  const tRect now = GetWindowArea();
  if (!unplaced_ || now.x != createdX_ || now.y != createdY_) return;
  unplaced_ = false;
  tWindow* owner = disabledOwner_ != nullptr ? disabledOwner_ : GetParent();
  if (owner == nullptr) owner = app_view();
  HWND ownerHandle = owner != nullptr && owner != this ? owner->GetHandle() : nullptr;
  if (ownerHandle != nullptr) ownerHandle = GetAncestor(ownerHandle, GA_ROOT);
  const tRect centred = centred_on_owner(ownerHandle, now.width, now.height);
  MoveTo(centred.x, centred.y);
}

void tDialog::Show() {
  // A modeless dialog is centred on its owner as a modal run's start centres a modal one.
  if (!IsModal()) CenterOnOwner();
  tPopUpView::Show();
}

void tDialog::Cleanup() {
  if (IsCleanedUp()) return;
  LeaveModal();
  tPopUpView::Cleanup();
}

bool tDialog::IsModal() const {
  return current == this;
}

bool tDialog::HandleEvent(tEvent* event) {
  const bool handled = tPopUpView::HandleEvent(event);
  // The dialog procedure answers TRUE or FALSE; the colour messages answer with their brush.
  if (event->message < WM_CTLCOLORMSGBOX || event->message > WM_CTLCOLORSTATIC)
    event->result = handled ? 1 : 0;
  return handled;
}

bool tDialog::OnClose(tEvent*) {
  OnCancel();
  EndRun();
  return true;
}

bool tDialog::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  const uint32_t code = key_of(key);
  const bool plain = (key.GetCode() & (tKeyStroke::kControl | tKeyStroke::kAlt)) == 0;
  if (code == 27 && plain) {
    SendClose();
    return true;
  }
  if (plain && key.GetChar() == 0 && code >= 37 && code <= 40) {
    tWindow* focus = tGUI::Get().GetFocusWindow();
    tWindow* container = focus ? (focus->GetGroup() ? focus->GetGroup() : focus->GetParent()) : nullptr;
    if (!container) return false;
    return (code == 37 || code == 38) ? container->FocusPreviousChild(focus)
                                      : container->FocusNextChild(focus);
  }
  if (code == 112 && key.GetChar() == 0 && plain) {
    if (tAppView* frame = app_view()) frame->ShowHelpFor(nullptr);
    return true;
  }
  return HandleMnemonic(key, event);
}

int32_t tDialog::Execute(bool release) {
  tGUI& gui = tGUI::Get();
  // The run keeps the object, whoever lets it go meanwhile (one nobody holds yet is not counted).
  const bool held = RefCount() > 0;
  if (held) AddRef();
  if (HWND captured = GetCapture()) SendMessageA(captured, WM_CANCELMODE, 0, 0);
  release_ = release;
  EnterModal();
  // A window nobody owns gets the one it runs for (and is centred on it); one its code never
  // placed is centred on its owner.
  own_modal_window(*this, disabledOwner_);
  CenterOnOwner();
  Show();
  BringWindowToTop(GetHandle());
  endLoop_ = false;
  gui.PushModal(this);

  bool quit = false;
  WPARAM quitCode = 0;
  auto take = [&](MSG& message) {
    if (message.message == WM_QUIT) {
      quit = true;
      quitCode = message.wParam;
      return;
    }
    if ((message.message == WM_SYSKEYDOWN || message.message == WM_SYSCHAR) && GetHandle()) {
      tEvent keyEvent(message.message, message.wParam, message.lParam, this);
      if (keyEvent.GetKeyStroke().GetCode() == tKeyStroke::kAlt && message.message == WM_SYSKEYDOWN &&
          IsDialogMessageA(GetHandle(), &message))
        return;
    }
    gui.DispatchMessage(message);
  };

  if (tModalScripts* scripts = tModalScripts::Installed()) {
    tModalRun run;
    run.caption = GetText().Str();
    run.depth = gui.GetModalDepth();
    tModalScripts::tScript script;
    run.scripted = scripts->TakeScript(script);
    if (run.scripted && !endLoop_) script(*this);
    MSG message{};
    while (!endLoop_ && !quit) {
      if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        take(message);
      else if (!endLoop_)
        OnClose(nullptr);  // nothing more will come: the run ends cancelled
    }
    run.result = result_;
    scripts->Record(run);
  } else {
    MSG message{};
    while (!endLoop_) {
      if (GetMessageA(&message, nullptr, 0, 0) <= 0) message.message = WM_QUIT;
      take(message);
      if (quit) break;
    }
  }
  // A quit taken here ends this loop only: posted again, it ends the outer loops too.
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  gui.PopModal();
  const int32_t result = result_;
  if (release) Kill();
  if (held) Release();
  return result;
}

void tDialog::EnterModal() {
  if (current == this) return;
  tGUI& gui = tGUI::Get();
  previous_ = current;  // the reference moves over
  AddRef();
  current = this;
  focus_.Take();
  tWindow* owner = gui.GetTopModal();
  if (!owner) owner = GetParent();
  if (!owner) return;
  tAppView* frame = app_view();
  savedWaitCount_ = frame ? frame->EndWaitCursor(true) : 0;
  owner->Enable(false);
  disabledOwner_ = owner;
}

void tDialog::LeaveModal() {
  if (current != this) return;
  endLoop_ = true;
  current = previous_;
  previous_ = nullptr;
  tWindow* owner = disabledOwner_ ? disabledOwner_ : GetParent();
  disabledOwner_ = nullptr;
  if (owner) {
    owner->Enable(true);
    owner->BringToTop();
    if (tAppView* frame = app_view(); frame && savedWaitCount_ > 0) frame->BeginWaitCursor(savedWaitCount_);
    // Hidden first, as its end hides it: the owner's window is the one the user sees again.
    if (GetHandle() != nullptr) ShowWindow(GetHandle(), SW_HIDE);
    focus_.GiveBack(*this, owner);
  }
  Release();  // the reference current held; the caller still holds this object
}

void tDialog::EndRun() {
  if (current == this) {
    if (release_) LeaveModal();
    endLoop_ = true;
  } else if (tGUI::Get().GetTopModal() != this) {
    Kill();  // a modeless dialog goes when it is accepted or closed
  } else {
    endLoop_ = true;
  }
}

int32_t tDialog::Accept() {
  tEvent empty;
  if (!CanClose(&empty)) return 0;
  OnAccept();
  EndRun();
  return 1;
}

bool tDialog::AcceptHandler(tDialog* target, tWindow*, int32_t) {
  if (target) target->Accept();
  return true;
}

bool tDialog::HelpHandler(tDialog*, tWindow*, int32_t) {
  if (tAppView* frame = app_view()) frame->ShowHelpFor(nullptr);
  return true;
}

tRect tDialog::DialogUnitsToArea(int32_t x, int32_t y, int32_t width, int32_t height) {
  RECT rect{x, y, x + width - 1, y + height - 1};
  MapDialogRect(GetHandle(), &rect);
  return tRect::FromEdges(rect.left, rect.top, rect.right, rect.bottom);
}

int32_t tDialog::DialogUnitsToPixels(int32_t units) {
  RECT rect{0, 0, units, 0};
  MapDialogRect(GetHandle(), &rect);
  return rect.right;
}

int32_t tDialog::DialogUnitsToPixelsY(int32_t units) {
  RECT rect{0, 0, 0, units};
  MapDialogRect(GetHandle(), &rect);
  return rect.bottom;
}

tTextBox::tTextBox(const tRect& area, tWindow* parent) : tWindow(parent) {
  tGUI::Get().CreateWindow(this, "static", WS_CHILD | WS_VISIBLE, area, 0);
}

bool tTextBox::HandleMnemonic(const tKeyStroke&, tEvent* event) {
  if (!event || !IsMnemonicKey(event) || !GetParent()) return false;
  GetParent()->FocusNextChild(this);
  return true;
}

tModalScripts::tModalScripts(std::vector<tScript> scripts)
    : scripts_(std::move(scripts)), previous_(installed_scripts) {
  installed_scripts = this;
}

tModalScripts::~tModalScripts() {
  installed_scripts = previous_;
}

tModalScripts* tModalScripts::Installed() {
  return installed_scripts;
}

bool tModalScripts::TakeScript(tScript& script) {
  if (next_ >= scripts_.size()) return false;
  script = scripts_[next_++];
  return true;
}
