// IsDialogMessageA: the keyboard interface of dialogs over the window functions of the layer.

#include "platform/win32/dialog_message.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/win32/controls.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"

namespace {

DWORD style_of(HWND window) {
  return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
}

// Looks at the window's own WS_VISIBLE bit, not at its parents', so the controls of a dialog that
// is not shown yet still count.
bool usable(HWND window) {
  return (style_of(window) & WS_VISIBLE) != 0 && IsWindowEnabled(window);
}

std::string lower_class(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  std::string text(name);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The dialog's controls in tab order; a WS_EX_CONTROLPARENT child stands for its own controls.
void collect_controls(HWND parent, std::vector<HWND>& controls) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      // A hidden or disabled container takes its whole content out of the list, while other hidden
      // or disabled controls stay in it; code that needs a usable control has to test for it.
      if (usable(child)) collect_controls(child, controls);
    } else {
      controls.push_back(child);
    }
  }
}
std::vector<HWND> controls_of(HWND dialog) {
  std::vector<HWND> controls;
  collect_controls(dialog, controls);
  return controls;
}

// The control a window belongs to: itself, or its ancestor that is one of the dialog's controls.
HWND control_of(HWND dialog, HWND window, const std::vector<HWND>& controls) {
  // Lets an edit field inside a combo box count as the combo box. The dialog itself, or a window
  // outside it, gives null.
  for (HWND walk = window; walk != nullptr && walk != dialog; walk = GetParent(walk))
    for (HWND control : controls)
      if (control == walk) return control;
  return nullptr;
}

// What the standard classes want of the keyboard.
LRESULT class_code(HWND window) {
  const std::string name = lower_class(window);
  const DWORD style = style_of(window);
  if (name == "button") {
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
      case BS_GROUPBOX:
        // A group box reports as static so that its mnemonic moves the focus on to the next
        // control instead of clicking the box.
        return DLGC_STATIC;
      default:
        return DLGC_BUTTON;
    }
  }
  if (name == "static") return DLGC_STATIC;
  if (name == "edit" || name == "richedit20a" || name == "richedit") {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // DLGC_WANTALLKEYS and DLGC_WANTMESSAGE are the same bit, so such an edit also keeps Tab,
    // Enter and Escape for itself.
    if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
    return code;
  }
  if (name == "listbox" || name == "combobox" || name == "systreeview32")
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (name == "systabcontrol32") return DLGC_WANTARROWS;
  return 0;
}

// The two answers are OR-ed: a window procedure can add codes to those of its class but cannot
// take any away. A null message asks in general, with no key in mind.
LRESULT dialog_code(HWND window, LPMSG message) {
  return SendMessageA(window, WM_GETDLGCODE, message != nullptr ? message->wParam : 0,
                      reinterpret_cast<LPARAM>(message)) |
         class_code(window);
}

void focus_by_tab(HWND control) {
  SetFocus(control);
  if (dialog_code(control, nullptr) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

HWND control_with_id(const std::vector<HWND>& controls, int id) {
  for (HWND control : controls)
    if (GetDlgCtrlID(control) == id) return control;
  return nullptr;
}

// A missing button still sends WM_COMMAND, with a null handle, so Escape reaches a dialog that has
// no Cancel button. A disabled button swallows the click.
void click(HWND dialog, HWND button, int id) {
  if (button != nullptr && !IsWindowEnabled(button)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

void press_default(HWND dialog, HWND focus, LRESULT code, const std::vector<HWND>& controls) {
  // A focused check box or radio button has neither code, so Enter on it goes to the default
  // button.
  if (focus != nullptr && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    click(dialog, focus, GetDlgCtrlID(focus));
    return;
  }
  const auto answer = static_cast<uintptr_t>(SendMessageA(dialog, DM_GETDEFID, 0, 0));
  int id = IDOK;
  // An answer of 0x534B0001 yields id 1. Without the marker the first BS_DEFPUSHBUTTON control
  // counts, and IDOK remains when there is none.
  if (HIWORD(answer) == DC_HASDEFID) {
    id = LOWORD(answer);
  } else {
    for (HWND control : controls)
      if (class_code(control) & DLGC_DEFPUSHBUTTON) {
        id = GetDlgCtrlID(control);
        break;
      }
  }
  click(dialog, control_with_id(controls, id), id);
}

// The character a text marks with "&" (lower-cased ASCII), 0 when none.
char32_t mnemonic_of(const std::string& text) {
  // In "Save && E&xit" the doubled "&&" is skipped as a literal ampersand and the result is 'x'. A
  // trailing "&" marks nothing.
  for (size_t index = 0; index + 1 < text.size(); ++index) {
    if (text[index] != '&') continue;
    if (text[index + 1] == '&') {
      ++index;
      continue;
    }
    return static_cast<char32_t>(std::tolower(static_cast<unsigned char>(text[index + 1])));
  }
  return 0;
}

bool press_mnemonic(HWND dialog, WPARAM character, const std::vector<HWND>& controls) {
  // 0 must be refused: mnemonic_of returns 0 for a text without a mark, so it would match the
  // first such control.
  if (character == 0 || character > 0x7F) return false;
  const auto wanted = static_cast<char32_t>(std::tolower(static_cast<int>(character)));
  for (HWND control : controls) {
    if (!usable(control)) continue;
    std::vector<char> text(256);
    GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
    if (mnemonic_of(text.data()) != wanted) continue;
    const LRESULT code = dialog_code(control, nullptr);
    if (code & DLGC_STATIC) {
      // A label hands the focus on to the control after it.
      HWND next = GetNextDlgTabItem(dialog, control, FALSE);
      if (next != nullptr) focus_by_tab(next);
    } else if (code & DLGC_BUTTON) {
      // A check box or radio button takes the focus; a push button is clicked with the focus left
      // where it was.
      if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) SetFocus(control);
      SendMessageA(control, BM_CLICK, 0, 0);
    } else {
      focus_by_tab(control);
    }
    return true;
  }
  return false;
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = controls_of(dialog);
  const int count = static_cast<int>(controls.size());
  // Starts just outside the list, so that the first step lands on index 0, or on count - 1 when
  // going back. A control that is not in the list starts there too.
  int from = previous ? count : -1;
  for (int index = 0; index < count; ++index)
    if (controls[static_cast<size_t>(index)] == control) from = index;
  const int step = previous ? -1 : 1;
  for (int moved = 1; moved <= count; ++moved) {
    // C++ remainders can be negative: with count 4, going back from 0 gives -1, which becomes 3.
    // When moved reaches count, a listed control comes round to itself as the last candidate.
    const int index = ((from + step * moved) % count + count) % count;
    const HWND candidate = controls[static_cast<size_t>(index)];
    if ((style_of(candidate) & WS_TABSTOP) && usable(candidate)) return candidate;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = controls_of(dialog);
  const HWND own = control_of(dialog, control, controls);
  if (own == nullptr) return nullptr;
  size_t position = 0;
  while (controls[position] != own) ++position;
  // The group: from the WS_GROUP control at or before it to the one before the next WS_GROUP.
  size_t first = position;
  while (first > 0 && !(style_of(controls[first]) & WS_GROUP)) --first;
  size_t last = position;
  while (last + 1 < controls.size() && !(style_of(controls[last + 1]) & WS_GROUP)) ++last;
  const size_t size = last - first + 1;
  for (size_t moved = 1; moved < size; ++moved) {
    // Adding size keeps the unsigned subtraction from wrapping. For a group at 2 to 4, going back
    // from 2 gives (0 + 3 - 1) % 3 = 2, control 4; going forward from 4 gives 0, control 2.
    const size_t offset =
        previous ? (position - first + size - moved) % size : (position - first + moved) % size;
    const HWND candidate = controls[first + offset];
    // WS_TABSTOP does not matter here: the arrows also reach group members that Tab passes over.
    if (usable(candidate)) return candidate;
  }
  return own;
}

// TRUE means the message is used up and the caller must not dispatch it again. A break in the
// switch leads to TranslateMessage and DispatchMessageA at the end; keys handled here skip both,
// so a handled Enter brings no WM_CHAR.
BOOL IsDialogMessageA(HWND dialog, LPMSG message) {
  if (dialog == nullptr || message == nullptr || !IsWindow(dialog)) return FALSE;
  const HWND target = message->hwnd;
  if (target != dialog && !IsChild(dialog, target)) return FALSE;
  const std::vector<HWND> controls = controls_of(dialog);
  switch (message->message) {
    case WM_KEYDOWN: {
      const LRESULT code = dialog_code(target, message);
      switch (message->wParam) {
        case VK_TAB: {
          if (code & (DLGC_WANTTAB | DLGC_WANTMESSAGE)) break;
          const BOOL back = GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE;
          const HWND next = GetNextDlgTabItem(dialog, control_of(dialog, target, controls), back);
          if (next != nullptr) focus_by_tab(next);
          return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & (DLGC_WANTARROWS | DLGC_WANTMESSAGE)) break;
          const BOOL back = message->wParam == VK_LEFT || message->wParam == VK_UP;
          const HWND next = GetNextDlgGroupItem(dialog, target, back);
          // With nothing else to move to, the key is used up and a lone radio button is not
          // clicked again.
          if (next == nullptr || next == control_of(dialog, target, controls)) return TRUE;
          SetFocus(next);
          // The class is tested first because the low style bits mean other things in other
          // classes. A plain BS_RADIOBUTTON gets the focus without a click.
          if ((class_code(next) & DLGC_RADIOBUTTON) && (style_of(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageA(next, BM_CLICK, 0, 0);
          return TRUE;
        }
        case VK_RETURN:
          if (code & DLGC_WANTMESSAGE) break;
          press_default(dialog, control_of(dialog, target, controls), code, controls);
          return TRUE;
        case VK_ESCAPE:
          if (code & DLGC_WANTMESSAGE) break;
          click(dialog, control_with_id(controls, IDCANCEL), IDCANCEL);
          return TRUE;
        default:
          break;
      }
      break;
    }
    case WM_CHAR:
      if (!(dialog_code(target, message) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) &&
          press_mnemonic(dialog, message->wParam, controls))
        return TRUE;
      break;
    case WM_SYSCHAR:
      // No dialog code is asked for here, so Alt+letter works even while an edit holds the focus.
      if (press_mnemonic(dialog, message->wParam, controls)) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(message);
  DispatchMessageA(message);
  return TRUE;
}
