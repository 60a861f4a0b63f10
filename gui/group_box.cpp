#include "gui/group_box.h"

#include "gui/event.h"
#include "gui/gui.h"
#include "platform/win32/controls.h"

tGroupBox::tGroupBox(const tRect& area, tWindow* parent) : tWindow(parent) {
  members_ = new tCollect();
  members_->AddRef();
  tGUI::Get().CreateWindow(this, WC_BUTTON, WS_CHILD | WS_VISIBLE | WS_GROUP | BS_GROUPBOX, area, 0);
}

tGroupBox::~tGroupBox() {
  if (members_) members_->Release();
}

void tGroupBox::Cleanup() {
  if (IsCleanedUp()) return;
  ReleaseMembers();
  tWindow::Cleanup();
}

void tGroupBox::ReleaseMembers() {
  // The members go with the box. They are also children of the box's parent and in the GUI's
  // window list, so each is killed (window and links gone, the object with its last holder)
  // rather than destroyed under its other holders. Each member holds the box as its group: that
  // reference is given back too, or box and members would keep each other.
  while (members_->Count() > 0) {
    auto* member = static_cast<tWindow*>(members_->Detach(members_->Count()));
    if (member->GetGroup() == this) member->SetGroup(nullptr);
    member->Kill();
    member->Release();
  }
}

bool tGroupBox::HandleEvent(tEvent* event) {
  // The box's window goes with its parent's: so do the members.
  if (event->message == WM_NCDESTROY) ReleaseMembers();
  return tWindow::HandleEvent(event);
}

bool tGroupBox::HandleMnemonic(const tKeyStroke& key, tEvent* event) {
  if (IsMnemonicKey(event)) return TakeFocus(true);
  return tWindow::HandleMnemonic(key, event);
}

void tGroupBox::AddMember(tWindow* control) {
  tWindow* parent = GetParent();
  if (!parent || !control) return;
  control->SetParent(parent);
  members_->Add(control);
  control->SetGroup(this);
  // The control's area was given relative to the group box.
  const tRect box = GetAreaInParent();
  const tRect own = control->GetAreaInParent();
  control->MoveTo(own.x + box.x, own.y + box.y);
}

void tGroupBox::RemoveMember(tWindow* control) {
  if (const int32_t index = members_->IndexOf(control); index > 0) members_->RemoveAt(index);
}

void tGroupBox::FocusMember(bool forward) {
  tWindow* focus = tGUI::Get().GetFocusWindow();
  const int32_t count = members_->Count();
  const int32_t at = members_->IndexOf(focus);
  if (at == 0) return;
  for (int32_t step = 1; step < count; ++step) {
    const int32_t index = forward ? (at - 1 + step) % count + 1 : (at - 1 - step + count) % count + 1;
    if (static_cast<tWindow*>(members_->At(index))->TakeFocus(forward)) return;
  }
}

bool tGroupBox::FocusNextChild(tWindow*) {
  FocusMember(true);
  return false;
}

bool tGroupBox::FocusPreviousChild(tWindow*) {
  FocusMember(false);
  return false;
}
