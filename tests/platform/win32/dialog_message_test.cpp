// IsDialogMessageA: Tab and Shift+Tab over the tab stops, arrows within a group, Enter to the
// focused or default button, Escape to IDCANCEL, mnemonics, and controls that keep keys.

#include "platform/win32/dialog_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"

namespace dialog_message_test {

namespace {

std::vector<int> commands;  // ids of the BN_CLICKED commands the dialog received
LRESULT defaultAnswer = 0;  // its DM_GETDEFID answer

LRESULT dialog_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    if (HIWORD(wParam) == BN_CLICKED) commands.push_back(LOWORD(wParam));
    return 0;
  }
  if (message == DM_GETDEFID) return defaultAnswer;
  return DefWindowProcA(window, message, wParam, lParam);
}

// Ids of the controls, in creation (tab) order.
enum : int {
  kFirstEdit = 10,
  kLabel = 11,
  kSecondEdit = 12,
  kOne = 20,
  kTwo = 21,
  kThree = 22,
  kDisabled = 30,
  kHidden = 31,
};

class DialogMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    commands.clear();
    defaultAnswer = 0;
    dialog_ = make_parent_window("TestDialogKeys", dialog_procedure, 400, 300);
    ASSERT_NE(dialog_, nullptr);
    add("edit", "abc", WS_TABSTOP | WS_GROUP, kFirstEdit);
    add("static", "&Name:", WS_GROUP, kLabel);
    add("edit", "def", WS_TABSTOP, kSecondEdit);
    add("button", "&One", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, kOne);
    add("button", "&Two", BS_AUTORADIOBUTTON, kTwo);
    EnableWindow(add("button", "Th&ree", BS_AUTORADIOBUTTON, kThree), FALSE);
    add("button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK);
    add("button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL);
    EnableWindow(add("button", "Off", BS_PUSHBUTTON | WS_TABSTOP, kDisabled), FALSE);
    ShowWindow(add("edit", "", WS_TABSTOP, kHidden), SW_HIDE);
  }
  void TearDown() override {
    set_shift(false);
    DestroyWindow(dialog_);
  }
  HWND add(const char* className, const char* text, DWORD style, int id) {
    static int y = 0;
    const HWND control =
        CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 5, (y++ % 10) * 25, 120, 20,
                        dialog_, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(control, nullptr) << id;
    return control;
  }
  HWND item(int id) const { return GetDlgItem(dialog_, id); }
  // Shift as the key state of the messages retrieved so far.
  void set_shift(bool down) {
    PostMessageA(dialog_, down ? WM_KEYDOWN : WM_KEYUP, VK_SHIFT, 0);
    pump_messages();
  }
  BOOL key(UINT kind, WPARAM code, HWND to = nullptr) {
    MSG message{};
    message.hwnd = to != nullptr ? to : GetFocus();
    message.message = kind;
    message.wParam = code;
    message.lParam = 1;
    return IsDialogMessageA(dialog_, &message);
  }
  int focused_id() const { return GetDlgCtrlID(GetFocus()); }
  HWND dialog_ = nullptr;
};

TEST_F(DialogMessageTest, TabWalksTheTabStops) {
  SetFocus(item(kFirstEdit));
  const std::vector<int> forwards = {kSecondEdit, kOne, IDOK, IDCANCEL, kFirstEdit};
  for (int expected : forwards) {
    EXPECT_TRUE(key(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(focused_id(), expected);
  }
  // Entering an edit by Tab selects its text.
  key(WM_KEYDOWN, VK_TAB);
  DWORD start = 9;
  DWORD end = 9;
  SendMessageA(item(kSecondEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  set_shift(true);
  const std::vector<int> backwards = {kFirstEdit, IDCANCEL, IDOK, kOne};
  for (int expected : backwards) {
    EXPECT_TRUE(key(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(focused_id(), expected);
  }
  EXPECT_EQ(GetNextDlgTabItem(dialog_, nullptr, FALSE), item(kFirstEdit));
  EXPECT_EQ(GetNextDlgTabItem(dialog_, nullptr, TRUE), item(IDCANCEL));
}

TEST_F(DialogMessageTest, ArrowsMoveWithinTheGroup) {
  SetFocus(item(kOne));
  struct tStep {
    WPARAM key;
    int focused;
  };
  // The disabled third radio button is passed over; the group wraps.
  const std::vector<tStep> steps = {{VK_DOWN, kTwo}, {VK_RIGHT, kOne}, {VK_UP, kTwo}, {VK_LEFT, kOne}};
  for (const tStep& step : steps) {
    EXPECT_TRUE(key(WM_KEYDOWN, step.key));
    EXPECT_EQ(focused_id(), step.focused);
    EXPECT_EQ(SendMessageA(item(step.focused), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(SendMessageA(item(step.focused == kOne ? kTwo : kOne), BM_GETCHECK, 0, 0),
              static_cast<LRESULT>(BST_UNCHECKED));
  }
  // An edit keeps its arrows.
  SetFocus(item(kFirstEdit));
  SendMessageA(item(kFirstEdit), EM_SETSEL, 3, 3);
  EXPECT_TRUE(key(WM_KEYDOWN, VK_LEFT));
  EXPECT_EQ(focused_id(), kFirstEdit);
  DWORD start = 0;
  SendMessageA(item(kFirstEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  EXPECT_EQ(start, 2u);
}

TEST_F(DialogMessageTest, EnterAndEscapeClickButtons) {
  struct tCase {
    const char* name;
    int focus;
    WPARAM key;
    LRESULT defaultAnswer;
    bool cancelEnabled;
    std::vector<int> commands;
  };
  const std::vector<tCase> cases = {
      {"Enter in an edit: the default push button", kFirstEdit, VK_RETURN, 0, true, {IDOK}},
      {"Enter on a push button: that button", IDCANCEL, VK_RETURN, 0, true, {IDCANCEL}},
      {"the dialog names its default", kFirstEdit, VK_RETURN, MAKELONG(kTwo, DC_HASDEFID), true, {kTwo}},
      {"a default that is disabled is not clicked",
       kFirstEdit,
       VK_RETURN,
       MAKELONG(kDisabled, DC_HASDEFID),
       true,
       {}},
      {"Escape: IDCANCEL", kOne, VK_ESCAPE, 0, true, {IDCANCEL}},
      {"Escape with Cancel disabled", kOne, VK_ESCAPE, 0, false, {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    commands.clear();
    defaultAnswer = c.defaultAnswer;
    EnableWindow(item(IDCANCEL), c.cancelEnabled);
    SetFocus(item(c.focus));
    EXPECT_TRUE(key(WM_KEYDOWN, c.key));
    EXPECT_EQ(commands, c.commands);
  }
}

TEST_F(DialogMessageTest, MnemonicsClickOrFocus) {
  SetFocus(item(IDOK));
  EXPECT_TRUE(key(WM_SYSCHAR, 'n'));  // the label hands on to the edit after it
  EXPECT_EQ(focused_id(), kSecondEdit);
  EXPECT_TRUE(key(WM_SYSCHAR, 'T'));
  EXPECT_EQ(focused_id(), kTwo);
  EXPECT_EQ(SendMessageA(item(kTwo), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  // A plain letter is a mnemonic only where the focus takes no characters.
  EXPECT_TRUE(key(WM_CHAR, 'o'));
  EXPECT_EQ(focused_id(), kOne);
  SetFocus(item(kFirstEdit));
  SendMessageA(item(kFirstEdit), EM_SETSEL, 3, 3);
  EXPECT_TRUE(key(WM_CHAR, 'o'));
  EXPECT_EQ(focused_id(), kFirstEdit);
  char text[16] = {};
  GetWindowTextA(item(kFirstEdit), text, sizeof text);
  EXPECT_STREQ(text, "abco");
  // A disabled control's mnemonic does nothing.
  SetFocus(item(IDOK));
  EXPECT_TRUE(key(WM_SYSCHAR, 'r'));
  EXPECT_EQ(focused_id(), IDOK);
}

WNDPROC edit_original = nullptr;
LRESULT wants_tab(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallWindowProcA(edit_original, window, message, wParam, lParam);
  return message == WM_GETDLGCODE ? (result | DLGC_WANTTAB) : result;
}

TEST_F(DialogMessageTest, ControlsKeepWhatTheyAskFor) {
  // A subclass that asks for Tab keeps it, and keeps the edit's own wishes.
  edit_original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(item(kFirstEdit), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wants_tab)));
  SetFocus(item(kFirstEdit));
  EXPECT_TRUE(key(WM_KEYDOWN, VK_TAB));
  EXPECT_EQ(focused_id(), kFirstEdit);
  EXPECT_TRUE(key(WM_KEYDOWN, VK_DOWN));
  EXPECT_EQ(focused_id(), kFirstEdit);
  // A multi-line edit with ES_WANTRETURN takes Enter.
  const HWND lines = add("edit", "", ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP, 40);
  SetFocus(lines);
  commands.clear();
  EXPECT_TRUE(key(WM_KEYDOWN, VK_RETURN));
  pump_messages();
  EXPECT_TRUE(commands.empty());
  char text[16] = {};
  GetWindowTextA(lines, text, sizeof text);
  EXPECT_EQ(std::string(text).substr(0, 2), "\r\n");
  // Messages of other windows are not the dialog's.
  const HWND other = make_recording_window();
  EXPECT_FALSE(key(WM_KEYDOWN, VK_TAB, other));
  DestroyWindow(other);
}

}  // namespace

}  // namespace dialog_message_test
