/*
 * Creates the system's combo box windows and steers their messages, leaving the items to tListBox.
 * tComboBox makes room for the list when the box reports that it is about to open. tEditComboBox
 * also finds the edit window inside the box, attaches a tEdit to it and handles the keys which
 * that edit passes on. Its Cleanup undoes the attachment before the base clean-up runs.
 */
#include "gui/combo_box.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "gui/brush.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "platform/win32/controls.h"

// The buffer has room for eight characters and the terminator, so only the first eight of a longer
// class name are compared. If the name cannot be read, the zeroed buffer counts as an empty name
// and the answer is false.
bool is_combo_box_window(HWND window) {
  if (!window) return false;
  char name[9] = {};
  GetClassNameA(window, name, sizeof name);
  return std::string_view(name) == "ComboBox";
}

// ---- tComboBox --------------------------------------------------------------------------------

tComboBox::tComboBox(const tRect& area, tWindow* parent, bool sorted) : tListBox(parent) {
  // The flag is set before the window is made, so code that runs during the creation already finds
  // it.
  SetComboFlag();
  DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
  if (sorted) style |= CBS_SORT;
  tGUI::Get().CreateWindow(this, WC_COMBOBOX, style, area, WS_EX_CLIENTEDGE);
}

tComboBox::tComboBox(tWindow* parent) : tListBox(parent) {
  SetComboFlag();
}

bool tComboBox::HandleEvent(tEvent* event) {
  if (event->message == WM_COMMAND && event->lParam != 0) {
    auto from = reinterpret_cast<HWND>(event->lParam);
    // The combo box's own parts (its edit) talk to it: that is its own business.
    if (from != GetHandle() && IsChild(GetHandle(), from)) return false;
    // The list opens within the height given to the window, so the box is made taller just before
    // that. With 3 items, a dropDownCount of 8 and items 16 pixels high, min gives 3 and the
    // height grows by 16 * 4 + 1 = 65. The notification still goes on to tListBox.
    if (from == GetHandle() && HIWORD(static_cast<DWORD>(event->wParam)) == CBN_DROPDOWN &&
        dropDownCount > 0) {
      const tRect area = GetAreaInParent();
      const int32_t items = std::min(GetCount(), dropDownCount);
      SetSize(area.width, area.height + GetItemHeight() * (items + 1) + 1);
    }
  }
  return tListBox::HandleEvent(event);
}

void tComboBox::ShowDropDown(bool show) {
  SendMessageA(GetHandle(), CB_SHOWDROPDOWN, show ? TRUE : FALSE, 0);
}

bool tComboBox::IsDroppedDown() {
  return SendMessageA(GetHandle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

bool tComboBox::SetDroppedWidth(int32_t pixels) {
  return SendMessageA(GetHandle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(pixels), 0) != CB_ERR;
}

tRect tComboBox::GetButtonArea() {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // An area of zero size tells the caller that the system gave no information about the box.
  if (!GetComboBoxInfo(GetHandle(), &info)) return tRect{0, 0, 0, 0};
  return tRect::FromEdges(info.rcButton.left, info.rcButton.top, info.rcButton.right, info.rcButton.bottom);
}

// ---- tEditComboBox ----------------------------------------------------------------------------

tEditComboBox::tEditComboBox(const tRect& area, tWindow* parent, bool simple, bool sorted)
    : tComboBox(parent) {
  // The base constructor used here makes no window, so the style is chosen freely and only one
  // window is created.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_AUTOHSCROLL;
  if (sorted) style |= CBS_SORT;
  style |= simple ? CBS_SIMPLE : CBS_DROPDOWN;
  tGUI::Get().CreateWindow(this, WC_COMBOBOX, style, area, WS_EX_CLIENTEDGE);
  edit_ = new tEdit(this);
  // This reference is given back in the destructor, so the edit object stays valid even after
  // Cleanup has detached it from its window.
  edit_->AddRef();
  // The edit: from the item window the combo box names, the first of it and its following
  // siblings whose class begins with "EDIT".
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  HWND found = nullptr;
  if (GetComboBoxInfo(GetHandle(), &info)) {
    for (HWND window = info.hwndItem; window && !found; window = GetWindow(window, GW_HWNDNEXT)) {
      // Five bytes cut the class name to four characters, which makes the comparison below a test
      // of the beginning: "Edit" becomes "EDIT" and matches, whatever follows it in a longer name.
      char name[5] = {};
      GetClassNameA(window, name, sizeof name);
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (std::string_view(name) == "EDIT") found = window;
    }
  }
  // If no edit was found, the object stays without a window, and Cleanup passes over it because
  // its handle is null.
  if (found) tGUI::Get().AttachControl(edit_, found);
}

tEditComboBox::~tEditComboBox() {
  if (edit_) edit_->Release();
}

void tEditComboBox::Cleanup() {
  if (IsCleanedUp()) return;
  // Cleared first, so no text change reaches the target while the box is being taken down.
  textHandler_.Clear();
  // The edit window goes with the combo box: the edit object lets go of it first.
  if (edit_ && edit_->GetHandle()) {
    // The window gets its earlier procedure back while the handle is still known; after
    // ForgetWindow there is no handle to restore it on. From then on its remaining messages no
    // longer go through the edit object.
    if (edit_->GetPreviousProc())
      SetWindowLongPtrA(edit_->GetHandle(), GWLP_WNDPROC,
                        reinterpret_cast<LONG_PTR>(edit_->GetPreviousProc()));
    edit_->ForgetWindow();
    tGUI::Get().DestroyWindow(edit_);  // without a window now: it only leaves the GUI's window list
  }
  tComboBox::Cleanup();
}

HWND tEditComboBox::GetEditWindow() {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // An item window that is the box itself means there is no separate edit, so the answer is null,
  // as it is when the query fails.
  if (!GetComboBoxInfo(GetHandle(), &info) || info.hwndItem == GetHandle()) return nullptr;
  return info.hwndItem;
}

void tEditComboBox::SetReadOnly(bool readOnly) {
  if (HWND edit = GetEditWindow()) SendMessageA(edit, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void tEditComboBox::LimitText(int32_t characters) {
  SendMessageA(GetHandle(), CB_LIMITTEXT, static_cast<WPARAM>(characters), 0);
}

void tEditComboBox::TextChanged() {
  textHandler_.Call(this);
}

// The child is ignored and the parent is asked for the neighbour of the whole box, so the focus
// leaves the box instead of moving between its parts.
bool tEditComboBox::FocusNextChild(tWindow*) {
  return GetParent() ? GetParent()->FocusNextChild(this) : false;
}

bool tEditComboBox::FocusPreviousChild(tWindow*) {
  return GetParent() ? GetParent()->FocusPreviousChild(this) : false;
}

bool tEditComboBox::HandleEvent(tEvent* event) {
  if (event->message == WM_COMMAND && event->lParam != 0 &&
      reinterpret_cast<HWND>(event->lParam) == GetHandle() &&
      HIWORD(static_cast<DWORD>(event->wParam)) == CBN_EDITUPDATE) {
    TextChanged();
    return true;
  }
  if (event->message == WM_CTLCOLORSTATIC) {
    // The read-only edit asks for its colours as a static control.
    tBrush* brush = GetBackgroundBrush();
    if (brush) {
      // The handle must exist before it is returned as the result, since the system paints the
      // edit's background with it. A text colour of -1 leaves the colour of the device context
      // alone.
      brush->CreateHandle();
      auto dc = reinterpret_cast<HDC>(event->wParam);
      SetBkColor(dc, brush->GetColor());
      if (GetTextColor() != static_cast<COLORREF>(-1)) ::SetTextColor(dc, GetTextColor());
      event->result = reinterpret_cast<LRESULT>(brush->GetHandle());
      return true;
    }
  }
  return tComboBox::HandleEvent(event);
}

bool tEditComboBox::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (event->window && event->window != this && event->window->GetParent() == this) {
    // A key of the edit that it did not take itself.
    if (!GetParent()) return false;
    // The event is redirected to the box, so the handling below acts on the box's window and not
    // on the edit's.
    event->window = this;
    // While the list is open the default handling comes first, so the keys can work the list; a
    // result other than zero counts as taken.
    if (IsDroppedDown()) {
      DefaultHandler(event);
      return event->result != 0;
    }
    return tWindow::OnKeyDown(key, event);
  }
  // Keys 37 and 39 without a character go straight to the default handling and count as taken, so
  // tListBox never sees them here.
  if ((event->message == WM_KEYDOWN || event->message == WM_SYSKEYDOWN) && key.GetChar() == 0 &&
      (key.GetKey() == 37 || key.GetKey() == 39)) {
    DefaultHandler(event);
    return true;
  }
  return tListBox::OnKeyDown(key, event);
}
