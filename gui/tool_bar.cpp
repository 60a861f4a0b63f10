/*
 * Wraps the system toolbar control in a window object whose buttons are plain objects without
 * windows. A button gets a program-wide command number when it is placed, and that number ties the
 * control's entry to the object: clicks and tooltip requests arrive with it and are resolved by a
 * linear search of the collection. Check and enable state live in the control and are asked for by
 * message. Adding, inserting and removing entries end in FitWidth, which can resize the window and
 * tell the parent.
 */
#include "gui/tool_bar.h"

#include <cstring>
#include <string>

#include "gui/bitmap.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "platform/win32/message.h"

namespace {

// Program-wide: command numbers of toolbar buttons, never reused within a run.
int32_t& next_command() {
  // Returned by reference, so PlaceButton reads and advances the same counter. The first button
  // placed gets 100, the next 101, whichever toolbars they are on.
  static int32_t next = tToolBar::kFirstCommand;
  return next;
}

}  // namespace

// ---- tIconButton ---------------------------------------------------------------------------

tIconButton::tIconButton(int32_t imageIndex, tToolBar* toolbar, int32_t checkStyle)
    : tButton(toolbar, false), imageIndex_(imageIndex), checkStyle_(checkStyle) {}

void tIconButton::Cleanup() {
  toolbar_ = nullptr;
  tButton::Cleanup();
}

void tIconButton::SetCheck(bool check) {
  if (toolbar_)
    SendMessageA(toolbar_->GetHandle(), TB_CHECKBUTTON, static_cast<WPARAM>(commandNumber_), check);
}

bool tIconButton::GetCheck() {
  return toolbar_ &&
         SendMessageA(toolbar_->GetHandle(), TB_ISBUTTONCHECKED, static_cast<WPARAM>(commandNumber_), 0) > 0;
}

void tIconButton::Enable(bool enable) {
  if (toolbar_)
    SendMessageA(toolbar_->GetHandle(), TB_ENABLEBUTTON, static_cast<WPARAM>(commandNumber_), enable);
}

bool tIconButton::IsEnabled() {
  return toolbar_ &&
         SendMessageA(toolbar_->GetHandle(), TB_ISBUTTONENABLED, static_cast<WPARAM>(commandNumber_), 0) > 0;
}

// ---- tToolBar ------------------------------------------------------------------------------

tToolBar::tToolBar(const tRect& area, tWindow* parent, int32_t bitmapWidth, int32_t bitmapHeight,
                   bool noDivider, bool frame, bool parentAligned, bool autoSizeButtons, bool adjustable)
    : tWindow(parent), autoSize_(autoSizeButtons), bitmapWidth_(bitmapWidth), bitmapHeight_(bitmapHeight) {
  DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_TRANSPARENT | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS;
  if (adjustable) style |= CCS_ADJUSTABLE;
  if (frame) style |= WS_DLGFRAME;
  if (noDivider) style |= CCS_NODIVIDER;
  // Without these styles the control picks its own size and moves to an edge of the parent,
  // ignoring the given area.
  if (!parentAligned) style |= CCS_NORESIZE | CCS_NOPARENTALIGN;
  tGUI::Get().CreateWindow(this, TOOLBARCLASSNAMEA, style, area, 0);
  HWND handle = GetHandle();
  SendMessageA(handle, TB_BUTTONSTRUCTSIZE, 20, 0);
  SendMessageA(handle, TB_SETBITMAPSIZE, 0, MAKELPARAM(bitmapWidth, bitmapHeight));
  SendMessageA(handle, TB_SETBUTTONSIZE, 0, MAKELPARAM(bitmapWidth, bitmapHeight));
  buttons_ = new pIconButton_tCollect();
  buttons_->AddRef();
  SetPadding(2, 2);
  frameHeight_ = GetWindowSize().height - GetSize().height;
}

tToolBar::~tToolBar() {
  // The control does not free image lists handed to it, so those made by EnsureList are destroyed
  // here; Cleanup leaves them alone.
  if (ownNormal_) ImageList_Destroy(normal_);
  if (ownHot_) ImageList_Destroy(hot_);
  if (ownDisabled_) ImageList_Destroy(disabled_);
  if (buttons_) buttons_->Release();
}

void tToolBar::Cleanup() {
  if (IsCleanedUp()) return;
  if (buttons_) {
    // A button can outlive the collection if someone else counts it; unplaced, it sends no more
    // messages to this toolbar. The collection counts from 1.
    for (int32_t index = 1; index <= buttons_->Count(); ++index) buttons_->At(index)->Place(nullptr, 0);
    buttons_->Release();
    buttons_ = nullptr;
  }
  tWindow::Cleanup();
}

// The button size is sent again with the padding added: 16 by 16 bitmaps with a padding of 2 and 2
// give buttons of 18 by 18.
void tToolBar::SetPadding(int32_t x, int32_t y) {
  SendMessageA(GetHandle(), TB_SETPADDING, 0, MAKELPARAM(x, y));
  SendMessageA(GetHandle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(bitmapWidth_ + x, bitmapHeight_ + y));
}

bool tToolBar::SetMaskColor(COLORREF colour) {
  if (normal_ || hot_ || disabled_) return false;
  maskColour_ = colour;
  return true;
}

// Makes the list on first use and gives it to the control with the message for its kind. The flag
// tells the destructor to free it.
HIMAGELIST tToolBar::EnsureList(HIMAGELIST& list, bool& own, UINT message) {
  if (!list) {
    list = ImageList_Create(bitmapWidth_, bitmapHeight_, ILC_MASK | ILC_COLORDDB, 0, 1);
    SendMessageA(GetHandle(), message, 0, reinterpret_cast<LPARAM>(list));
    own = true;
  }
  return list;
}

void tToolBar::AddTo(HIMAGELIST& list, bool& own, UINT message, tBitMap* bitmap) {
  if (!bitmap) return;
  // A bitmap may be a strip: 64 pixels at an image width of 16 append four images, whose indexes
  // follow those already in the list.
  ImageList_AddMasked(EnsureList(list, own, message), bitmap->GetHandle(), maskColour_);
  InvalidateRect(GetHandle(), nullptr, TRUE);
}

void tToolBar::AddImage(tBitMap* bitmap) {
  AddTo(normal_, ownNormal_, TB_SETIMAGELIST, bitmap);
}
void tToolBar::AddHotImage(tBitMap* bitmap) {
  AddTo(hot_, ownHot_, TB_SETHOTIMAGELIST, bitmap);
}
void tToolBar::AddDisabledImage(tBitMap* bitmap) {
  AddTo(disabled_, ownDisabled_, TB_SETDISABLEDIMAGELIST, bitmap);
}

tIconButton* tToolBar::AddButton(int32_t imageIndex, tHandler handler, tClassX* target, int32_t value,
                                 const tStr& toolTip, int32_t checkStyle, const tStr& caption) {
  return InsertButton(0, imageIndex, handler, target, value, toolTip, checkStyle, caption);
}

tIconButton* tToolBar::InsertButton(int32_t position, int32_t imageIndex, tHandler handler, tClassX* target,
                                    int32_t value, const tStr& toolTip, int32_t checkStyle,
                                    const tStr& caption) {
  auto* button = new tIconButton(imageIndex, this, checkStyle);
  button->SetHandler(target, handler, value);
  button->SetToolTipText(toolTip);
  button->SetText(caption);
  PlaceButton(button, position);
  return button;
}

void tToolBar::PlaceButton(tIconButton* button, int32_t position) {
  HWND handle = GetHandle();
  // Minus one stands for no text, as 0 would be the first string in the control's pool.
  // TB_ADDSTRINGA answers with the index of the caption it added.
  INT_PTR stringIndex = -1;
  if (!button->GetCaption().IsEmpty()) {
    // A list of strings, each ending in a NUL, the list in a second one.
    std::string list(button->GetCaption().Str());
    list.push_back('\0');
    list.push_back('\0');
    stringIndex = SendMessageA(handle, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(list.data()));
  }
  TBBUTTON entry{};
  entry.iBitmap = button->GetImageIndex();
  entry.idCommand = next_command();
  entry.fsState = TBSTATE_ENABLED;
  entry.fsStyle = button->GetCheckStyle() ? TBSTYLE_CHECK : TBSTYLE_BUTTON;
  if (autoSize_) entry.fsStyle |= TBSTYLE_AUTOSIZE;
  entry.iString = stringIndex;
  // The control counts from 0 and inserts to the left of the given index: position 3 becomes index
  // 2, so the new button takes third place.
  if (position <= 0)
    SendMessageA(handle, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&entry));
  else
    SendMessageA(handle, TB_INSERTBUTTONA, static_cast<WPARAM>(position - 1),
                 reinterpret_cast<LPARAM>(&entry));
  SendMessageA(handle, TB_AUTOSIZE, 0, 0);
  button->Place(this, entry.idCommand);
  ++next_command();
  // Add gets no position, so the collection does not follow the order on the strip, and its
  // indexes do not match the control's.
  if (buttons_) buttons_->Add(button);
  FitWidth();
}

// A separator exists in the control alone, with no object and no command number of its own. It
// still counts in GetButtonCount and in the positions InsertButton takes.
void tToolBar::AddSeparator() {
  TBBUTTON entry{};
  entry.fsStyle = TBSTYLE_SEP;
  SendMessageA(GetHandle(), TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&entry));
  FitWidth();
}

void tToolBar::InsertSeparator(int32_t position) {
  TBBUTTON entry{};
  entry.fsStyle = TBSTYLE_SEP;
  SendMessageA(GetHandle(), TB_INSERTBUTTONA, static_cast<WPARAM>(position - 1),
               reinterpret_cast<LPARAM>(&entry));
  FitWidth();
}

int32_t tToolBar::GetButtonCount() {
  return static_cast<int32_t>(SendMessageA(GetHandle(), TB_BUTTONCOUNT, 0, 0));
}

void tToolBar::RemoveAll() {
  if (buttons_) {
    while (buttons_->Count() > 0) {
      tIconButton* button = buttons_->Detach(buttons_->Count());
      button->Place(nullptr, 0);
      button->Kill();  // leaves the child list too
      button->Release();
    }
  }
  // What is left in the control includes separators, which the collection does not know. Going
  // backwards keeps the lower indexes unchanged by each deletion.
  for (int32_t index = GetButtonCount() - 1; index >= 0; --index)
    SendMessageA(GetHandle(), TB_DELETEBUTTON, static_cast<WPARAM>(index), 0);
  FitWidth();
}

// The index is the control's, from 0 and counting separators. On failure rect stays as it was.
// Edges become sizes: left 24 and right 48 give a width of 24.
bool tToolBar::GetButtonRect(int32_t index, tRect& rect) {
  RECT item{};
  if (!SendMessageA(GetHandle(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    return false;
  rect = {item.left, item.top, item.right - item.left, item.bottom - item.top};
  return true;
}

tIconButton* tToolBar::FindButton(int32_t commandNumber) {
  if (!buttons_) return nullptr;
  for (int32_t index = 1; index <= buttons_->Count(); ++index)
    if (buttons_->At(index)->GetCommandNumber() == commandNumber) return buttons_->At(index);
  return nullptr;
}

// The target is not compared: if two buttons share handler and value, the first in the collection
// is returned.
tIconButton* tToolBar::FindButtonFor(tHandler handler, int32_t value) {
  if (!buttons_) return nullptr;
  for (int32_t index = 1; index <= buttons_->Count(); ++index) {
    tIconButton* button = buttons_->At(index);
    tHandler bound = button->GetHandler().GetHandler();
    // Word for word: a member-function reference compares as its bytes.
    if (std::memcmp(&bound, &handler, sizeof handler) == 0 && button->GetHandler().GetValue() == value)
      return button;
  }
  return nullptr;
}

// A number without a button is ignored, and the matching queries answer false for it, just as for
// a button that is unchecked or disabled.
void tToolBar::CheckButton(bool check, int32_t commandNumber) {
  if (tIconButton* button = FindButton(commandNumber)) button->SetCheck(check);
}
bool tToolBar::IsButtonChecked(int32_t commandNumber) {
  tIconButton* button = FindButton(commandNumber);
  return button && button->GetCheck();
}
void tToolBar::CheckButtonFor(bool check, tHandler handler, int32_t value) {
  if (tIconButton* button = FindButtonFor(handler, value)) button->SetCheck(check);
}
bool tToolBar::IsButtonCheckedFor(tHandler handler, int32_t value) {
  tIconButton* button = FindButtonFor(handler, value);
  return button && button->GetCheck();
}
void tToolBar::EnableButton(bool enable, int32_t commandNumber) {
  if (tIconButton* button = FindButton(commandNumber)) button->Enable(enable);
}
bool tToolBar::IsButtonEnabled(int32_t commandNumber) {
  tIconButton* button = FindButton(commandNumber);
  return button && button->IsEnabled();
}
void tToolBar::EnableButtonFor(bool enable, tHandler handler, int32_t value) {
  if (tIconButton* button = FindButtonFor(handler, value)) button->Enable(enable);
}
bool tToolBar::IsButtonEnabledFor(tHandler handler, int32_t value) {
  tIconButton* button = FindButtonFor(handler, value);
  return button && button->IsEnabled();
}

// Windows sends a toolbar's WM_COMMAND to the parent, with the toolbar's handle in lParam and the
// command number in the low word of wParam. This method relies on the message being passed on to
// the toolbar object.
bool tToolBar::HandleEvent(tEvent* event) {
  if (event->message == WM_COMMAND && HIWORD(static_cast<DWORD>(event->wParam)) == 0 &&
      reinterpret_cast<HWND>(event->lParam) == GetHandle()) {
    // A click; one for a number no button has is swallowed all the same.
    if (tIconButton* button = FindButton(LOWORD(static_cast<DWORD>(event->wParam)))) {
      button->AddRef();  // the handler may remove the toolbar's buttons
      button->Click();
      button->Release();
    }
    return true;
  }
  return tWindow::HandleEvent(event);
}

// The request's idFrom is the button's command number. The control gets a pointer into the
// button's own string, so the button must live and keep its text while the tip uses it. An unknown
// number leaves the request untouched.
void tToolBar::GetToolTipText(NMTTDISPINFOA* request) {
  if (!request) return;
  if (tIconButton* button = FindButton(static_cast<int32_t>(request->hdr.idFrom)))
    request->lpszText = const_cast<char*>(button->GetToolTipText().Str());
}

HWND tToolBar::GetToolTipWindow() {
  return reinterpret_cast<HWND>(SendMessageA(GetHandle(), TB_GETTOOLTIPS, 0, 0));
}

void tToolBar::EnableToolTips(bool on) {
  if (HWND toolTip = GetToolTipWindow()) SendMessageA(toolTip, TTM_ACTIVATE, on, 0);
}

// The right edge of the last entry gives the width: at x 48 and 24 wide it comes to 73, one pixel
// to spare. An empty strip gets 0. The parent is told even when the width has not changed.
bool tToolBar::FitWidth() {
  if (!fitWidth_) return false;
  int32_t width = 0;
  tRect last;
  if (const int32_t count = GetButtonCount(); count > 0 && GetButtonRect(count - 1, last))
    width = last.x + last.width + 1;
  const tArea size = GetWindowSize();
  if (size.width != width) SetSize(width, size.height);
  tEvent empty;
  return GetParent() ? GetParent()->ChildResized(this, &empty) : false;
}

int32_t tToolBar::PeekNextCommand() {
  return next_command();
}

tToolBar* find_toolbar_of_tooltip(tWindow* window, HWND toolTip) {
  if (!window || !toolTip) return nullptr;
  tWindowIter children(window);
  while (tWindow* child = children.Next()) {
    // The class number must match exactly, which makes the cast below valid. A class derived from
    // tToolBar with a number of its own would be passed over, though its descendants are still
    // searched.
    if (child->ClassId() == tToolBar::kClassId && child->GetHandle() &&
        static_cast<tToolBar*>(child)->GetToolTipWindow() == toolTip)
      return static_cast<tToolBar*>(child);
    if (tToolBar* found = find_toolbar_of_tooltip(child, toolTip)) return found;
  }
  return nullptr;
}
