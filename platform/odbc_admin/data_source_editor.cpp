/*
 * Shows a small top-level window that lists, adds and removes ODBC data sources, and runs its own
 * message loop until that window is gone. run_data_source_editor keeps the editor on its stack;
 * Create builds the window and its controls, and Procedure turns button clicks into Add,
 * RemoveChosen or the window's destruction. All reading and writing of data sources goes through
 * installer_, and Refresh refills the list box from it. Procedure finds the object through the
 * window's user data, and WM_DESTROY both clears window_ and ends the loop.
 */
#include "platform/odbc_admin/data_source_editor.h"

#include <sstream>

#include "platform/win32/controls.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win32.h"

namespace {

constexpr const char* kWindowClass = "DalvoDataSourceEditor";
constexpr const char* kCaption = "ODBC Data Sources";
constexpr int kWidth = 480;
constexpr int kHeight = 390;

// GetWindowTextA counts the ending zero in its limit, so the buffer is one longer than the text
// and is cut back afterwards: "abc" takes 4 characters, then shrinks to 3.
std::string text_of(HWND control) {
  const int length = GetWindowTextLengthA(control);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// The carriage return is in the set because a multi-line edit ends lines with CR LF while getline
// splits at LF alone. In "  a b\r" the first kept index is 2 and the last 4, giving the 3
// characters "a b".
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

HWND make_control(HWND parent, const char* windowClass, const char* text, DWORD style, int x, int y,
                  int width, int height, int id) {
  return CreateWindowExA(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

}  // namespace

// Destroying the window sends WM_DESTROY at once, while the members that Procedure touches are
// still alive.
tDataSourceEditor::~tDataSourceEditor() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

HWND tDataSourceEditor::Control(int id) const {
  return GetDlgItem(window_, id);
}

bool tDataSourceEditor::Create() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &tDataSourceEditor::Procedure;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  // Registering again in the same process fails because the class exists already; the earlier
  // registration then serves, so only the window handle below is tested.
  RegisterClassA(&windowClass);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  window_ = CreateWindowExA(0, kWindowClass, kCaption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                            left, top, kWidth, kHeight, nullptr, nullptr, nullptr, this);
  if (window_ == nullptr) return false;
  // Set only once CreateWindowExA has returned: messages sent during creation find a null editor,
  // which Procedure has to allow for.
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  make_control(window_, "Static", "User data sources:", 0, 12, 10, 300, 18, -1);
  // Without LBS_SORT the rows keep the order they were added in; RemoveChosen relies on this to
  // use a row's index as an index into DataSources().
  make_control(window_, "ListBox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 12, 30, 350, 120, kList);
  make_control(window_, "Button", "Remove", BS_PUSHBUTTON, 374, 30, 90, 26, kRemove);
  make_control(window_, "Button", "New data source", BS_GROUPBOX, 12, 160, 452, 160, -1);
  make_control(window_, "Static", "Name:", 0, 24, 186, 80, 18, -1);
  make_control(window_, "Edit", "", WS_BORDER | ES_AUTOHSCROLL, 110, 182, 240, 22, kName);
  make_control(window_, "Static", "Driver:", 0, 24, 216, 80, 18, -1);
  const HWND drivers =
      make_control(window_, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL, 110, 212, 240, 24, kDriver);
  make_control(window_, "Static", "Attributes:", 0, 24, 246, 80, 18, -1);
  // ES_WANTRETURN lets Enter start a new attribute line; otherwise IsDialogMessageA would take the
  // key as a dialog command.
  make_control(window_, "Edit", "", WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, 110, 242, 240, 70,
               kAttributes);
  make_control(window_, "Button", "Add", BS_PUSHBUTTON, 362, 182, 90, 26, kAdd);
  make_control(window_, "Button", "Close", BS_DEFPUSHBUTTON, 374, 330, 90, 26, kClose);
  for (const std::string& driver : installer_.Drivers()) {
    SendMessageA(drivers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(driver.c_str()));
  }
  Refresh();
  UpdateWindow(window_);
  return true;
}

void tDataSourceEditor::Refresh() {
  const HWND list = Control(kList);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const tDataSource& source : installer_.DataSources()) {
    const std::string line = source.name + "  (" + source.driver + ")";
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
}

void tDataSourceEditor::Report(const std::string& text) {
  MessageBoxA(window_, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Fields are cleared only after a successful write, so a rejected entry stays on screen to be
// corrected. Name and driver are not checked here: they go to Write as they are, even when empty.
void tDataSourceEditor::Add() {
  tDataSource source;
  source.name = trimmed(text_of(Control(kName)));
  const HWND drivers = Control(kDriver);
  const LRESULT chosen = SendMessageA(drivers, CB_GETCURSEL, 0, 0);
  if (chosen >= 0) {
    const LRESULT length = SendMessageA(drivers, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0);
    std::string driver(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessageA(drivers, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(driver.data()));
    driver.resize(static_cast<size_t>(length > 0 ? length : 0));
    source.driver = driver;
  }
  std::istringstream lines(text_of(Control(kAttributes)));
  for (std::string line; std::getline(lines, line);) {
    line = trimmed(line);
    if (line.empty()) continue;
    // Split at the first equals sign, so a value may contain more of them: "Option = a=b" gives
    // the key "Option" and the value "a=b". "Key=" passes with an empty value.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      Report("The attribute \"" + line + "\" has no value: give each as Key=Value on a line of its own.");
      return;
    }
    source.attributes.emplace_back(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
  }
  if (!installer_.Write(source)) {
    Report(installer_.Error());
    return;
  }
  SetWindowTextA(Control(kName), "");
  SetWindowTextA(Control(kAttributes), "");
  Refresh();
}

void tDataSourceEditor::RemoveChosen() {
  const HWND list = Control(kList);
  const LRESULT chosen = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (chosen < 0) {
    Report("Choose the data source to remove.");
    return;
  }
  // Read afresh, so the index may no longer fit the list on screen: one past the end is dropped,
  // and the question names the very source that Remove will get.
  const std::vector<tDataSource> sources = installer_.DataSources();
  if (static_cast<size_t>(chosen) >= sources.size()) return;
  const std::string name = sources[static_cast<size_t>(chosen)].name;
  const std::string question = "Remove the data source " + name + "?";
  if (MessageBoxA(window_, question.c_str(), kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (!installer_.Remove(name)) Report(installer_.Error());
  // Runs after a failed removal too, so that the list shows what is really there.
  Refresh();
}

LRESULT tDataSourceEditor::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* editor = reinterpret_cast<tDataSourceEditor*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      if (editor == nullptr) break;
      switch (LOWORD(wParam)) {
        case kAdd:
          editor->Add();
          return 0;
        case kRemove:
          editor->RemoveChosen();
          return 0;
        case kClose:
          DestroyWindow(window);
          return 0;
        default:
          break;
      }
      break;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      // Keeps the destructor from using a handle that is no longer valid.
      if (editor) editor->window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Blocks until the window is closed; false means only that the window could not be made, not that
// nothing was changed.
bool run_data_source_editor(uint64_t parentNumber) {
  (void)parentNumber;  // another program's window: nothing of it is reachable from here but its number
  tDataSourceEditor editor;
  if (!editor.Create()) return false;
  MSG message{};
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Gives this ordinary window dialog keyboard handling; a message it has processed must not be
    // dispatched a second time.
    if (!IsDialogMessageA(editor.Window(), &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return true;
}
