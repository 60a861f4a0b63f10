// The rich edit: find and replace as the find dialog asks for them (directions, options, the
// first version's forward-only search, the match right after the selection), text ranges,
// character formats, tab widths, coloured appending, the context menu's states and the keys
// that open the find dialogs.

#include "gui/rich_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/font.h"
#include "gui/mdi.h"
#include "gui/menu.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/module.h"
#include "platform/win32/rich_edit.h"
#include "tests/gui/control_test_support.h"

namespace rich_edit_test {

namespace {

// A rich edit over a control of a chosen version.
class tVersionedRichEdit : public tRichEdit {
 public:
  tVersionedRichEdit(tWindow* parent, int32_t version)
      : tRichEdit({10, 10, 400, 200}, parent, true, true, version) {}
};

class GuiRichEditTest : public tHostedTest {
 protected:
  GuiRichEditTest() : tHostedTest({40, 40, 440, 260}) {}
  void SetUp() override {
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY));  // the menu's catalog texts
    tHostedTest::SetUp();
  }
  void TearDown() override {
    win32_remove_script();
    tHostedTest::TearDown();
  }
  tRichEdit* Make(const char* text, int32_t version = 2) {
    auto* edit = new tVersionedRichEdit(host_, version);
    edit->SetText(text);
    return edit;
  }
  // What the find dialog sends its owner.
  static void SendFind(tRichEdit* edit, DWORD flags, const char* find, const char* replace = "") {
    std::string findBuffer(find);
    std::string replaceBuffer(replace);
    FINDREPLACEA record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = edit->GetHandle();
    record.Flags = flags;
    record.lpstrFindWhat = findBuffer.data();
    record.lpstrReplaceWith = replaceBuffer.data();
    SendMessageA(edit->GetHandle(), tGUI::Get().GetFindReplaceMessage(), 0,
                 reinterpret_cast<LPARAM>(&record));
  }
  static std::pair<int32_t, int32_t> Selection(tRichEdit* edit) {
    int32_t start = 0;
    int32_t end = 0;
    edit->GetSelection(start, end);
    return {start, end};
  }
};

TEST_F(GuiRichEditTest, FindAndReplaceAsTheDialogAsks) {
  ASSERT_NE(LoadLibraryA("RICHED32.DLL"), nullptr);  // the first version's class
  struct tCase {
    const char* name;
    const char* text;
    std::pair<int32_t, int32_t> selection;
    DWORD flags;
    const char* find;
    const char* replace;
    int32_t version;
    std::string textAfter;
    std::pair<int32_t, int32_t> selectionAfter;
  };
  const DWORD next = FR_FINDNEXT;
  const std::vector<tCase> cases = {
      {"down from the caret", "one two one", {0, 0}, next | FR_DOWN, "one", "", 2, "one two one", {0, 3}},
      {"down past the selection",
       "one two one",
       {0, 3},
       next | FR_DOWN,
       "one",
       "",
       2,
       "one two one",
       {8, 11}},
      {"the match right after the selection", "aa", {0, 1}, next | FR_DOWN, "a", "", 2, "aa", {1, 2}},
      {"up from the caret", "one two one", {11, 11}, next, "one", "", 2, "one two one", {8, 11}},
      {"up before the selection", "one two one", {8, 11}, next, "one", "", 2, "one two one", {0, 3}},
      {"up from the start finds nothing", "one two one", {0, 3}, next, "one", "", 2, "one two one", {0, 3}},
      {"match case", "One one", {0, 0}, next | FR_DOWN | FR_MATCHCASE, "one", "", 2, "One one", {4, 7}},
      {"case ignored", "One one", {0, 0}, next | FR_DOWN, "one", "", 2, "One one", {0, 3}},
      {"whole word skips a part",
       "bone one",
       {0, 0},
       next | FR_DOWN | FR_WHOLEWORD,
       "one",
       "",
       2,
       "bone one",
       {5, 8}},
      {"version 1 searches down only", "one two one", {5, 5}, next, "one", "", 1, "one two one", {8, 11}},
      {"replace the matching selection",
       "one two one",
       {0, 3},
       FR_REPLACE,
       "one",
       "1",
       2,
       "1 two one",
       {6, 9}},
      {"replace keeps a selection that differs",
       "one two one",
       {4, 7},
       FR_REPLACE,
       "one",
       "1",
       2,
       "one two one",
       {8, 11}},
      {"replace, whole word, a blank after",
       "one bone one",
       {0, 3},
       FR_REPLACE | FR_WHOLEWORD,
       "one",
       "1",
       2,
       "1 bone one",
       {7, 10}},
      {"replace, whole word, nothing after",
       "bone one",
       {5, 8},
       FR_REPLACE | FR_WHOLEWORD,
       "one",
       "1",
       2,
       "bone one",
       {5, 8}},
      {"replace all, adjacent matches", "aa", {0, 0}, FR_REPLACEALL, "a", "b", 2, "bb", {2, 2}},
      {"replace all, case ignored", "A a xa", {0, 0}, FR_REPLACEALL, "a", "bb", 2, "bb bb xbb", {9, 9}},
      {"replace all without a match", "abc", {1, 1}, FR_REPLACEALL, "x", "y", 2, "abc", {1, 1}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tRichEdit* edit = Make(test.text, test.version);
    ASSERT_EQ(edit->GetVersion(), test.version);
    edit->SetSelection(test.selection.first, test.selection.second);
    SendFind(edit, test.flags, test.find, test.replace);
    EXPECT_EQ(std::string(edit->GetText().Str()), test.textAfter);
    EXPECT_EQ(Selection(edit), test.selectionAfter);
    EXPECT_EQ(std::string(edit->GetSearchText().Str()), test.find);
    if (test.flags & (FR_REPLACE | FR_REPLACEALL)) {
      EXPECT_EQ(std::string(edit->GetReplaceText().Str()), test.replace);
    }
    edit->Kill();
  }
}

TEST_F(GuiRichEditTest, TextRangesFormatsAndTabs) {
  tRichEdit* edit = Make("Größe und Gewicht");
  EXPECT_EQ(std::string(edit->GetTextRange(2, 5).Str()), "öße");
  EXPECT_TRUE(edit->GetTextRange(5, 2).IsEmpty());
  EXPECT_EQ(Selection(edit), (std::pair<int32_t, int32_t>{0, 0}));  // the range left the selection alone

  // A format round trip through the selection.
  tRef<tFont> font(new tFont(0, "Liberation Serif", 0, font_height_from_points(14), true, true, true, false));
  edit->SetSelection(0, 5);
  ASSERT_TRUE(edit->SetCharFormat(font.Get(), RGB(0, 128, 0), true));
  COLORREF colour = 0;
  tRef<tFont> read(edit->GetCharFormat(colour, true));
  ASSERT_NE(read.Get(), nullptr);
  EXPECT_STREQ(read->GetLogFont()->lfFaceName, "Liberation Serif");
  EXPECT_EQ(read->GetPointSize(), 14);
  EXPECT_GE(read->GetLogFont()->lfWeight, FW_BOLD);
  EXPECT_TRUE(read->GetLogFont()->lfItalic);
  EXPECT_TRUE(read->GetLogFont()->lfUnderline);
  EXPECT_FALSE(read->GetLogFont()->lfStrikeOut);
  EXPECT_EQ(colour, RGB(0, 128, 0));
  // The text after the selection kept the default format.
  edit->SetSelection(8, 10);
  tRef<tFont> rest(edit->GetCharFormat(colour, true));
  EXPECT_FALSE(rest->GetLogFont()->lfItalic);

  // Tab widths in twips, also under an inch.
  struct tTab {
    int32_t pixels;
    LONG twips;
  };
  for (const tTab& tab : {tTab{48, 720}, tTab{20, 300}, tTab{96, 1440}}) {
    SCOPED_TRACE(tab.pixels);
    edit->SetSelection(3, 3);
    EXPECT_TRUE(edit->SetTabWidth(tab.pixels));
    edit->SetSelection(9, 9);
    PARAFORMAT paragraph{};
    paragraph.cbSize = sizeof paragraph;
    SendMessageA(edit->GetHandle(), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
    ASSERT_EQ(paragraph.cTabCount, 1);
    EXPECT_EQ(paragraph.rgxTabs[0], tab.twips);
  }

  // Without a rich-edit control there are no formats.
  tRichEdit* plain = Make("plain", 0);
  EXPECT_FALSE(plain->IsRich());
  EXPECT_EQ(plain->GetCharFormat(colour, false), nullptr);
  EXPECT_FALSE(plain->SetCharFormat(font.Get(), 0, false));
  EXPECT_FALSE(plain->FindNext("plain", true, false, false));
  EXPECT_EQ(std::string(plain->GetTextRange(1, 3).Str()), "la");
}

TEST_F(GuiRichEditTest, ColouredAppendedText) {
  tRichEdit* edit = Make("");
  tRef<tFont> font(
      new tFont(0, "Liberation Sans", 0, font_height_from_points(14), true, false, false, false));
  edit->SetCharFormat(font.Get(), RGB(0, 0, 0), false);
  edit->AppendText("Plain line of black text\r\n", static_cast<COLORREF>(-1));
  edit->AppendText("ERROR in red\r\n", RGB(220, 0, 0));
  edit->AppendText("black again", static_cast<COLORREF>(-1));
  const int32_t length = static_cast<int32_t>(SendMessageA(edit->GetHandle(), WM_GETTEXTLENGTH, 0, 0));
  EXPECT_EQ(Selection(edit).first, Selection(edit).second);
  EXPECT_GT(Selection(edit).first, 40);
  EXPECT_LE(Selection(edit).first, length);
  const QImage image = grab_window_image(edit->GetHandle(), "rich_edit_coloured_text");
  ASSERT_FALSE(image.isNull());
  const int lineHeight = font_height_from_points(14) < 0 ? -font_height_from_points(14) + 6 : 24;
  // Red only in the second line; the first and third are dark.
  int redRows[3] = {0, 0, 0};
  for (int y = 0; y < image.height(); ++y) {
    const int line = std::min(2, y / lineHeight);
    redRows[line] += count_near(image, RGB(220, 0, 0), QRect(0, y, image.width(), 1), 50) > 0 ? 1 : 0;
  }
  EXPECT_EQ(redRows[0], 0);
  EXPECT_GT(redRows[1], 3);
  EXPECT_EQ(redRows[2], 0);
  EXPECT_GT(count_near(image, RGB(0, 0, 0), QRect(0, 0, image.width(), lineHeight), 40), 20);
}

TEST_F(GuiRichEditTest, ContextMenuStates) {
  struct tCase {
    const char* name;
    bool readOnly;
    bool selected;
    bool clipboardText;
    bool undo, cut, copy, paste, replace;
  };
  const tCase cases[] = {
      {"writable with a selection and text to paste", false, true, true, true, true, true, true, true},
      {"read-only with a selection", true, true, true, false, false, true, false, false},
      {"writable, nothing selected, empty clipboard", false, false, false, true, false, false, false, false},
  };
  tRef<tMDIAppView> frame(new tMDIAppView());  // routes the menu's choice
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tRichEdit* edit = Make("");
    SendMessageA(edit->GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("typed text"));  // undoable
    edit->SetReadOnly(test.readOnly);
    edit->SetSelection(0, test.selected ? 5 : 0);
    OpenClipboard(nullptr);
    EmptyClipboard();
    if (test.clipboardText) {
      HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 6);
      std::memcpy(GlobalLock(memory), "paste", 6);
      GlobalUnlock(memory);
      SetClipboardData(CF_TEXT, memory);
    }
    CloseClipboard();
    // The user opens the menu with the right button and chooses Select All.
    win32_install_script({{"TrackPopupMenu", 0, "", {"Select All"}}});
    win32_post_input(edit->GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    pump_gui();
    EXPECT_EQ(win32_script_answers_left(), 0);
    tPopUpMenu* menu = edit->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(std::string(menu->GetItemText(1, true).Str()), "Undo");
    EXPECT_EQ(std::string(menu->GetItemText(11, true).Str()), "Replace");
    EXPECT_EQ(menu->IsEnabledAt(1), test.undo);
    EXPECT_FALSE(menu->IsEnabledAt(2));  // nothing to redo
    EXPECT_EQ(menu->IsEnabledAt(4), test.cut);
    EXPECT_EQ(menu->IsEnabledAt(5), test.copy);
    EXPECT_EQ(menu->IsEnabledAt(6), test.paste);
    EXPECT_TRUE(menu->IsEnabledAt(8));
    EXPECT_TRUE(menu->IsEnabledAt(10));
    EXPECT_EQ(menu->IsEnabledAt(11), test.replace);
    EXPECT_EQ(Selection(edit), (std::pair<int32_t, int32_t>{0, 10}));  // Select All ran
    win32_remove_script();
    edit->Kill();
  }
  frame->Kill();
}

// Ctrl+F and Ctrl+H open the dialogs as the user types them; the dialogs drive the edit.
TEST_F(GuiRichEditTest, KeysOpenTheFindDialogs) {
  tRichEdit* edit = Make("red green red green");
  edit->SetFocus();
  auto control_key = [&](char letter) {
    win32_post_input(edit->GetHandle(), WM_KEYDOWN, VK_CONTROL, 1);
    win32_post_input(edit->GetHandle(), WM_KEYDOWN, static_cast<WPARAM>(letter), 1);
    pump_gui();  // the keys are released after the typed character came
    win32_post_input(edit->GetHandle(), WM_KEYUP, static_cast<WPARAM>(letter), 1);
    win32_post_input(edit->GetHandle(), WM_KEYUP, VK_CONTROL, 1);
    pump_gui();
  };
  control_key('F');
  HWND find = edit->GetFindDialog();
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(tGUI::Get().GetModelessDialog(), find);
  EXPECT_EQ(std::string(edit->GetText().Str()), "red green red green");  // the key typed nothing
  SetDlgItemTextA(find, FR_ID_FINDWHAT, "green");
  SendMessageA(find, WM_COMMAND, IDOK, 0);
  pump_gui();
  EXPECT_EQ(Selection(edit), (std::pair<int32_t, int32_t>{4, 9}));

  control_key('H');
  HWND replace = edit->GetFindDialog();
  ASSERT_NE(replace, nullptr);
  EXPECT_FALSE(IsWindow(find));
  char shown[200] = {};
  GetDlgItemTextA(replace, FR_ID_FINDWHAT, shown, sizeof shown);
  EXPECT_STREQ(shown, "green");  // the last search text
  SetDlgItemTextA(replace, FR_ID_REPLACEWITH, "blue");
  SendMessageA(replace, WM_COMMAND, FR_ID_REPLACEALL, 0);
  pump_gui();
  EXPECT_EQ(std::string(edit->GetText().Str()), "red blue red blue");
  SendMessageA(replace, WM_COMMAND, IDCANCEL, 0);
  pump_gui();
  EXPECT_EQ(edit->GetFindDialog(), nullptr);
  EXPECT_EQ(tGUI::Get().GetModelessDialog(), nullptr);

  // A search text longer than the dialog's buffer reaches it cut to 120 bytes, whole characters.
  const std::string longText = std::string(119, 'x') + "\xC3\xA9" + "yyy";
  SendFind(edit, FR_FINDNEXT | FR_DOWN, longText.c_str());
  control_key('F');
  GetDlgItemTextA(edit->GetFindDialog(), FR_ID_FINDWHAT, shown, sizeof shown);
  EXPECT_EQ(std::string(shown), std::string(119, 'x'));
  SendMessageA(edit->GetFindDialog(), WM_COMMAND, IDCANCEL, 0);
  // Control is released once more: the release that followed the opening of the dialog does
  // not always reach the key state, and the tests after this one must not see it held.
  win32_post_input(host_->GetHandle(), WM_KEYUP, VK_CONTROL, 1);
  pump_gui();
}

}  // namespace

}  // namespace rich_edit_test
