// The dialog manager: template reading, the "#32770" class, modal runs and the control helpers.

#include "platform/win32/dialog.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/controls.h"
#include "platform/win32/controls_private.h"
#include "platform/win32/gdi.h"
#include "platform/win32/message_box.h"
#include "platform/win32/resource.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/window.h"

using namespace win32;

namespace {

// The state of one dialog window, from its WM_NCCREATE to its WM_NCDESTROY.
struct tDialogState {
  // Set by WM_SETFONT and returned by WM_GETFONT. The dialog deletes it only when ownFont is set;
  // otherwise it belongs to whoever sent it.
  HFONT font = nullptr;
  bool ownFont = false;  // made from the template; deleted with the dialog
  WORD defaultId = 0;    // DM_SETDEFID; 0: none set
  bool modal = false;
  // Set by EndDialog; the modal loop looks at it before it waits for each message.
  bool ended = false;
  INT_PTR result = 0;
};

// Entries are added in WM_NCCREATE and erased in WM_NCDESTROY. A pointer to an entry survives
// insertions but not its own erasure, so look it up again after any call that may destroy the
// dialog.
std::unordered_map<HWND, tDialogState>& dialogs() {
  static auto* table = new std::unordered_map<HWND, tDialogState>;  // outlives exit-time clean-up
  return *table;
}

tDialogState* find_dialog(HWND dialog) {
  auto found = dialogs().find(dialog);
  return found == dialogs().end() ? nullptr : &found->second;
}

// The procedure for the dialog being created, taken by its WM_NCCREATE.
DLGPROC pending_procedure = nullptr;

// Reads a template in the standard layout; false when it runs past its end.
struct tTemplateReader {
  // The next unread byte. Reads move it forward and check it against end first.
  const unsigned char* at;
  const unsigned char* end;

  // Puts the value together from single bytes, low byte first, so the data needs no alignment:
  // bytes 34 12 give 0x1234. On false the position has not moved.
  bool Word(WORD& value) {
    if (end - at < 2) return false;
    value = static_cast<WORD>(at[0] | (at[1] << 8));
    at += 2;
    return true;
  }
  bool Dword(DWORD& value) {
    WORD low = 0;
    WORD high = 0;
    if (!Word(low) || !Word(high)) return false;
    value = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
    return true;
  }
  // The same 16 bits read as signed, so 0xFFFF becomes -1; positions in a template may be
  // negative.
  bool Short(short& value) {
    WORD word = 0;
    if (!Word(word)) return false;
    value = static_cast<short>(word);
    return true;
  }
  // A NUL-ended UTF-16 text, as UTF-8.
  bool Wide(std::string& text) {
    std::u16string wide;
    for (WORD unit = 0;;) {
      if (!Word(unit)) return false;
      if (unit == 0) break;
      wide.push_back(static_cast<char16_t>(unit));
    }
    text = QString::fromStdU16String(wide).toStdString();
    return true;
  }
  // A number (0xFFFF then the number) or a text; 0 with an empty text for none.
  bool NameOrNumber(WORD& number, std::string& text) {
    // The first word is only peeked at, because it may already be the first character of a text. A
    // first word of 0 goes to Wide too, which consumes it as an empty text.
    WORD first = 0;
    number = 0;
    text.clear();
    if (end - at < 2) return false;
    first = static_cast<WORD>(at[0] | (at[1] << 8));
    if (first == 0xFFFF) {
      at += 2;
      return Word(number);
    }
    return Wide(text);
  }
  // Counts from the start of the template, not from the memory address: offset 30 moves to 32, and
  // 32 stays.
  void AlignDword(const unsigned char* start) {
    while ((at - start) % 4 != 0 && at < end) ++at;
  }
};

// One control of a template. The box holds x, y, width and height in dialog units; className ends
// up as a name even when the template gave a number.
struct tTemplateItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  short box[4] = {};
  WORD id = 0;
  std::string className;
  std::string text;
};

// The decoded template, with its box in dialog units as well. points and face are filled only when
// the style has DS_SETFONT.
struct tTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short box[4] = {};
  std::string className;
  std::string caption;
  WORD points = 0;
  std::string face;
  std::vector<tTemplateItem> items;
};

// Maps the class numbers a template may use in place of a name. Null for others, which makes
// read_template reject the whole template.
const char* predefined_class(WORD atom) {
  switch (atom) {
    case 0x80:
      return WC_BUTTON;
    case 0x81:
      return WC_EDIT;
    case 0x82:
      return WC_STATIC;
    case 0x83:
      return WC_LISTBOX;
    case 0x84:
      return "ScrollBar";
    case 0x85:
      return WC_COMBOBOX;
    default:
      return nullptr;
  }
}

// The template's size is not known to the caller; texts stop at their NUL, so a generous bound
// only guards against a template without one.
constexpr size_t kTemplateBound = 1u << 20;

// Reads the header, then each item, in the fixed order of the format; every read depends on the
// one before having moved the position. On false, out may be partly filled and must not be used.
bool read_template(LPCDLGTEMPLATEA given, size_t size, tTemplate& out) {
  if (given == nullptr) return false;
  const auto* start = reinterpret_cast<const unsigned char*>(given);
  tTemplateReader reader{start, start + size};
  WORD count = 0;
  WORD menu = 0;
  WORD classAtom = 0;
  std::string menuName;
  if (!reader.Dword(out.style) || !reader.Dword(out.exStyle) || !reader.Word(count)) return false;
  for (short& value : out.box)
    if (!reader.Short(value)) return false;
  // The menu has to be read even though it is not used, since its length decides where the class
  // and caption start.
  if (!reader.NameOrNumber(menu, menuName) || !reader.NameOrNumber(classAtom, out.className) ||
      !reader.Wide(out.caption))
    return false;
  // These two fields exist in the data only with DS_SETFONT; reading them without it would swallow
  // the start of the first item.
  if (out.style & DS_SETFONT)
    if (!reader.Word(out.points) || !reader.Wide(out.face)) return false;
  for (WORD index = 0; index < count; ++index) {
    // Each item begins on a 4-byte boundary, while the texts before it can end on any even offset.
    reader.AlignDword(start);
    tTemplateItem item;
    WORD atom = 0;
    WORD textNumber = 0;
    WORD extra = 0;
    if (!reader.Dword(item.style) || !reader.Dword(item.exStyle)) return false;
    for (short& value : item.box)
      if (!reader.Short(value)) return false;
    if (!reader.Word(item.id) || !reader.NameOrNumber(atom, item.className) ||
        !reader.NameOrNumber(textNumber, item.text) || !reader.Word(extra))
      return false;
    if (atom != 0) {
      const char* name = predefined_class(atom);
      if (name == nullptr) return false;
      item.className = name;
    }
    // Compares with the bytes left before moving, so the position cannot pass end. The creation
    // data itself is skipped.
    if (static_cast<size_t>(reader.end - reader.at) < extra) return false;
    reader.at += extra;
    out.items.push_back(std::move(item));
  }
  return true;
}

// Average character width and height of a font (the system font for null).
SIZE base_units(HFONT font) {
  // Used when there is no DC or the font cannot be measured.
  SIZE units{8, 16};
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return units;
  HGDIOBJ previous =
      SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  TEXTMETRICA metrics{};
  if (GetTextExtentPoint32A(dc, kLetters, 52, &extent) && GetTextMetricsA(dc, &metrics)) {
    // Width of the 52 letters divided by 52, rounded to nearest: 390 pixels give 15, then 16 / 2 =
    // 8, where 390 / 52 is 7.5.
    units.cx = (extent.cx / 26 + 1) / 2;
    units.cy = metrics.tmHeight;
  }
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return units;
}

// A horizontal dialog unit is a quarter of the average character width, a vertical one an eighth
// of the height. With units of 8 by 16, a width of 50 becomes 100 pixels and a height of 14
// becomes 28.
void scale_rect(SIZE units, RECT& rect) {
  rect.left = MulDiv(rect.left, units.cx, 4);
  rect.right = MulDiv(rect.right, units.cx, 4);
  rect.top = MulDiv(rect.top, units.cy, 8);
  rect.bottom = MulDiv(rect.bottom, units.cy, 8);
}

// Scales the edges, not the width and height, so two boxes that touch in dialog units still touch
// after rounding. With a unit width of 7, x = 1 and width 1 give edges 2 and 4.
RECT to_pixels(SIZE units, const short box[4]) {
  RECT rect{box[0], box[1], box[0] + box[2], box[1] + box[3]};
  scale_rect(units, rect);
  return rect;
}

// The procedure is read from the window at each call, so one set later through DWLP_DLGPROC takes
// effect from the next message. Without one the message counts as unhandled.
INT_PTR call_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  return procedure != nullptr ? procedure(dialog, message, wParam, lParam) : FALSE;
}

// Messages whose dialog procedure answer is the result itself.
bool answers_directly(UINT message) {
  // For these the returned value is the answer; for the others it only says handled or not, and
  // the result is in DWLP_MSGRESULT.
  return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
         message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM ||
         message == WM_QUERYDRAGICON;
}

// Builds the window, hands it the font, creates the controls, sends WM_INITDIALOG and only then
// shows it. Null when the template is bad, the window cannot be created, or the dialog is
// destroyed on the way.
HWND make_dialog(HINSTANCE instance, LPCDLGTEMPLATEA given, size_t size, HWND parent, DLGPROC procedure,
                 LPARAM parameter, bool modal) {
  tTemplate layout;
  if (!read_template(given, size, layout)) return nullptr;
  HFONT font = nullptr;
  if ((layout.style & DS_SETFONT) && !layout.face.empty()) {
    LOGFONTA logical{};
    // Points to pixels at 96 dots per inch: 8 points give 10.67, rounded to 11 and negated to mean
    // character height.
    logical.lfHeight = -MulDiv(layout.points, 96, 72);
    logical.lfWeight = 400;
    std::strncpy(logical.lfFaceName, layout.face.c_str(), sizeof logical.lfFaceName - 1);
    font = CreateFontIndirectA(&logical);
  }
  const SIZE units = base_units(font);
  RECT area = to_pixels(units, layout.box);
  // A template places a top-level dialog relative to its parent's client area, so the box is moved
  // to screen coordinates. Child dialogs and DS_ABSALIGN keep their numbers.
  if ((layout.style & WS_CHILD) == 0 && !(layout.style & DS_ABSALIGN) && parent != nullptr) {
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    OffsetRect(&area, origin.x, origin.y);
  }
  // Visibility is held back until the controls exist and WM_INITDIALOG has run, so the dialog does
  // not appear half built.
  const DWORD style = layout.style & ~WS_VISIBLE;
  // Left here for WM_NCCREATE, so the dialog procedure is in place for the messages that follow
  // during creation, before CreateWindowExA returns.
  pending_procedure = procedure;
  const HWND dialog =
      CreateWindowExA(layout.exStyle, layout.className.empty() ? WC_DIALOG : layout.className.c_str(),
                      layout.caption.c_str(), style, area.left, area.top, area.right - area.left,
                      area.bottom - area.top, parent, nullptr, instance, nullptr);
  // Cleared again in case no WM_NCCREATE took it; otherwise the next dialog window would get the
  // wrong procedure.
  pending_procedure = nullptr;
  if (dialog == nullptr) {
    if (font != nullptr) DeleteObject(font);
    return nullptr;
  }
  // There is a state only if the window's procedure passed WM_NCCREATE to DefDlgProcA, which a
  // template with its own class must do.
  if (tDialogState* state = find_dialog(dialog)) {
    state->modal = modal;
    // From here the font is deleted in WM_NCDESTROY, so the later early returns must not delete
    // it.
    state->ownFont = font != nullptr;
  }
  if (font != nullptr) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const tTemplateItem& item : layout.items) {
    const RECT box = to_pixels(units, item.box);
    const HWND control =
        CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                        box.left, box.top, box.right - box.left, box.bottom - box.top, dialog,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance, nullptr);
    // Creating a control can run the dialog's own code, which may destroy the dialog; its handle
    // must not be used after that.
    if (!IsWindow(dialog)) return nullptr;
    if (control != nullptr && font != nullptr)
      SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // A nonzero answer asks for the focus to go to the first tab stop; FALSE means the procedure has
  // placed it itself. The handle is checked again because the procedure may have destroyed the
  // control.
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), parameter) && first != nullptr &&
      IsWindow(first))
    SetFocus(first);
  if (!IsWindow(dialog)) return nullptr;
  if (layout.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

// A module's dialog resource and its size; null when there is none.
LPCDLGTEMPLATEA find_template(HINSTANCE instance, LPCSTR name, size_t& size) {
  HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
  if (resource == nullptr) return nullptr;
  size = SizeofResource(instance, resource);
  return static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(instance, resource)));
}

INT_PTR run_modal(HINSTANCE instance, LPCDLGTEMPLATEA given, size_t size, HWND parent, DLGPROC procedure,
                  LPARAM parameter) {
  // Climbs from child windows to the top-level one, since that is the window to disable while the
  // dialog runs.
  HWND owner = parent;
  while (owner != nullptr && (GetWindowLongPtrA(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
  const HWND dialog = make_dialog(instance, given, size, owner, procedure, parameter, true);
  if (dialog == nullptr) return -1;
  char caption[256] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  // The answer if the script leaves it unchanged.
  int scripted = IDCANCEL;
  // With a script installed no messages are pumped: the dialog is built and initialised, gets its
  // answer and is destroyed.
  if (win32_script_installed()) {
    if (tDialogState* state = find_dialog(dialog); state && state->ended) {
      scripted = static_cast<int>(state->result);  // ended inside WM_INITDIALOG
    } else {
      win32_scripted_answer("DialogBox", caption, "", 0, IDCANCEL, {}, scripted);
    }
    DestroyWindow(dialog);
    return scripted;
  }
  // Remembered so that an owner that was already disabled, for instance by another modal dialog,
  // is not enabled at the end.
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  MSG message{};
  bool quit = false;
  for (;;) {
    // Looked up on each turn because a dispatched message may have destroyed the dialog. The test
    // comes before GetMessageA, so a dialog ended inside WM_INITDIALOG does not wait for a message
    // first.
    tDialogState* state = find_dialog(dialog);
    if (state == nullptr || state->ended) break;
    if (!GetMessageA(&message, nullptr, 0, 0)) {
      quit = true;
      break;
    }
    // Keyboard handling such as Tab, Enter and Escape happens here; a message it has processed
    // must not be dispatched a second time.
    if (!IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  tDialogState* state = find_dialog(dialog);
  // -1 when the dialog was destroyed without its state being left; after WM_QUIT the result is
  // still 0 unless EndDialog has set one.
  const INT_PTR result = state != nullptr ? state->result : -1;
  // The owner is enabled before the dialog goes, because a disabled window cannot be activated and
  // another window would come to the front.
  if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  // The loop took WM_QUIT off the queue, so it is posted again with the same exit code for the
  // caller's loop to end as well.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
  return result;
}

}  // namespace

void win32::register_dialog_class() {
  WNDCLASSA windowClass{};
  windowClass.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  windowClass.lpfnWndProc = DefDlgProcA;
  // Room for the DWLP_ values, the dialog procedure and its message result, which are kept in the
  // window's extra bytes.
  windowClass.cbWndExtra = DLGWINDOWEXTRA;
  // A class brush may be a system colour index plus one; the added one keeps index 0 apart from a
  // null brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = WC_DIALOG;
  RegisterClassA(&windowClass);
}

// The window procedure of dialogs: each message goes to the dialog procedure first, and only what
// that leaves unhandled gets the default treatment below. WM_NCCREATE and WM_NCDESTROY are handled
// apart because they open and close the state.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    dialogs()[dialog] = tDialogState{};
    if (pending_procedure != nullptr) {
      SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(pending_procedure));
      pending_procedure = nullptr;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
  }
  // WM_NCDESTROY is kept out because its result does not depend on the procedure's answer and the
  // state must be cleaned up in any case.
  if (message != WM_NCDESTROY) {
    // Cleared first, so a procedure that returns TRUE without setting a result yields 0 and not
    // the value from an earlier message.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR answer = call_procedure(dialog, message, wParam, lParam);
    // Mended: a colour message the procedure leaves (FALSE) answered a null brush, and labels
    // painted white over the dialog; it takes the default colours, the dialog's face among them.
    const bool colour = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    if (answer != FALSE || (answers_directly(message) && !colour)) {
      if (answers_directly(message)) return static_cast<LRESULT>(answer);
      return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
    }
    // The procedure may have destroyed the dialog while handling the message; there is nothing
    // left to apply defaults to.
    if (!IsWindow(dialog)) return 0;
  }
  // Looked up only now, since the call above can change the table.
  tDialogState* state = find_dialog(dialog);
  switch (message) {
    case WM_CLOSE:
      // Closing is turned into a Cancel command and does not destroy anything here; the dialog
      // procedure decides whether to end the dialog.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case DM_GETDEFID:
      // The id is in the low word and the DC_HASDEFID mark in the high word, so callers can tell a
      // set id from the plain 0 returned for none.
      if (state != nullptr && state->defaultId != 0) return MAKELONG(state->defaultId, DC_HASDEFID);
      return 0;
    case DM_SETDEFID:
      if (state != nullptr) state->defaultId = static_cast<WORD>(wParam);
      return TRUE;
    case WM_NEXTDLGCTL: {
      // With lParam nonzero, wParam is the control to focus. Otherwise wParam gives the direction
      // from the focused control: nonzero for the previous tab stop, 0 for the next.
      HWND target = lParam != 0 ? reinterpret_cast<HWND>(wParam)
                                : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
      if (target != nullptr) SetFocus(target);
      return 0;
    }
    case WM_SETFONT:
      if (state != nullptr) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_NCDESTROY: {
      // The procedure gets its last message while the state and font still exist; then the font is
      // deleted and the entry erased.
      call_procedure(dialog, message, wParam, lParam);
      if (state != nullptr && state->ownFont && state->font != nullptr) DeleteObject(state->font);
      dialogs().erase(dialog);
      return DefWindowProcA(dialog, message, wParam, lParam);
    }
    default:
      return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

// Modeless: returns as soon as the dialog is built, and the caller's own message loop serves it.
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC procedure, LPARAM parameter) {
  return make_dialog(instance, dialogTemplate, kTemplateBound, parent, procedure, parameter, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM parameter) {
  size_t size = 0;
  LPCDLGTEMPLATEA found = find_template(instance, templateName, size);
  return found != nullptr ? make_dialog(instance, found, size, parent, procedure, parameter, false) : nullptr;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC procedure, LPARAM parameter) {
  return run_modal(instance, dialogTemplate, kTemplateBound, parent, procedure, parameter);
}

// -1 covers both a missing resource and a dialog that could not be created.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM parameter) {
  size_t size = 0;
  LPCDLGTEMPLATEA found = find_template(instance, templateName, size);
  return found != nullptr ? run_modal(instance, found, size, parent, procedure, parameter) : -1;
}

// Only marks a modal dialog as ended: run_modal notices, enables the owner and destroys the
// window, so the procedure can finish its message first. A modeless dialog is hidden and stays for
// its creator to destroy. FALSE when the handle has no dialog state.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  tDialogState* state = find_dialog(dialog);
  if (state == nullptr) return FALSE;
  state->ended = true;
  state->result = result;
  if (!state->modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

// Asks the dialog for its current font, so the result matches the scale of its controls when that
// font came from the template.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (rect == nullptr || find_dialog(dialog) == nullptr) return FALSE;
  const SIZE units = base_units(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  scale_rect(units, *rect);
  return TRUE;
}

// Measured with the system font, width in the low word and height in the high word; a dialog with
// its own font needs MapDialogRect instead.
LONG GetDialogBaseUnits() {
  const SIZE units = base_units(nullptr);
  return MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  const HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferMax) {
  const HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    // A missing control leaves an empty text, so the caller does not read an uninitialised buffer.
    if (buffer != nullptr && bufferMax > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(control, buffer, bufferMax));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits read two ways: 0xFFFFFFFF is written as "-1" when signed and "4294967295" when
  // not.
  const std::string text =
      isSigned ? std::to_string(static_cast<int32_t>(value)) : std::to_string(static_cast<uint32_t>(value));
  return SetDlgItemTextA(dialog, id, text.c_str());
}

// Accepts spaces, a minus when signed, digits and trailing spaces, nothing else: " 42 " gives 42,
// "42x" fails. Failure returns 0 as well, so only translated tells it from a real zero.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  char buffer[64] = {};
  if (GetDlgItemTextA(dialog, id, buffer, sizeof buffer) == 0) return 0;
  const char* at = buffer;
  while (*at == ' ') ++at;
  bool negative = false;
  if (isSigned && *at == '-') {
    negative = true;
    ++at;
  }
  if (*at < '0' || *at > '9') return 0;
  uint64_t value = 0;
  for (; *at >= '0' && *at <= '9'; ++at) {
    value = value * 10 + static_cast<uint64_t>(*at - '0');
    // Checked after each digit, so the 64-bit value stays far from overflowing however many digits
    // follow.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*at == ' ') ++at;
  if (*at != '\0') return 0;
  // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated != nullptr) *translated = TRUE;
  // Negated in unsigned arithmetic, which is defined for 0x80000000 too; 5 becomes 0xFFFFFFFB, the
  // bits of -5.
  return negative ? static_cast<UINT>(0u - static_cast<uint32_t>(value)) : static_cast<UINT>(value);
}

// TRUE says only that the control exists, not that it took the new state.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  const HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

// 0 stands for an unchecked button and also for a missing control.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

// A missing control gives 0, which cannot be told apart from a control that answered 0.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}
