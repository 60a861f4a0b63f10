// Edit controls: selection and replacement, the length limit, read-only and password edits,
// undo and the modified flag, lines of a multi-line edit, notifications, and subclassing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "platform/win32/controls_private.h"
#include "tests/platform/win32/win32_test_support.h"

namespace controls_edit_test {

using namespace win32;

namespace {

std::string text_of(HWND window) {
  char buffer[256] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

std::pair<DWORD, DWORD> selection_of(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

void type(HWND window, const std::string& characters) {
  for (char character : characters) SendMessageA(window, WM_CHAR, static_cast<unsigned char>(character), 1);
}

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = make_recording_window(300, 200);
    ASSERT_NE(parent_, nullptr);
    seen_messages().clear();
  }
  void TearDown() override { DestroyWindow(parent_); }
  HWND make_edit(DWORD style, const char* text = "") {
    const HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", text, WS_CHILD | WS_VISIBLE | style, 5, 5,
                                      200, 80, parent_, reinterpret_cast<HMENU>(21), nullptr, nullptr);
    EXPECT_NE(edit, nullptr);
    return edit;
  }
  HWND parent_ = nullptr;
};

struct tEditCase {
  const char* name;
  DWORD style;
  const char* initial;
  int selStart;
  int selEnd;
  std::string typed;     // WM_CHAR after the selection
  const char* replaced;  // then EM_REPLACESEL, unless null
  int limit;             // EM_LIMITTEXT first, unless 0
  const char* expected;
};

TEST_F(EditTest, TypingAndReplacingEditTheSelection) {
  const std::vector<tEditCase> cases = {
      {"replace a selection", 0, "hello", 1, 3, "", "XY", 0, "hXYlo"},
      {"type over a selection", 0, "hello", 0, 5, "ok", nullptr, 0, "ok"},
      {"select all with -1", 0, "hello", 0, -1, "z", nullptr, 0, "z"},
      {"backspace deletes before the caret", 0, "abc", 3, 3, "\b", nullptr, 0, "ab"},
      {"backspace deletes the selection", 0, "abcd", 1, 3, "\b", nullptr, 0, "ad"},
      {"backspace at the start does nothing", 0, "abc", 0, 0, "\b", nullptr, 0, "abc"},
      {"limit cuts typing", 0, "abc", 3, 3, "defg", nullptr, 5, "abcde"},
      {"limit cuts a replacement", 0, "abc", 3, 3, "", "12345", 4, "abc1"},
      {"read-only takes no typing", ES_READONLY, "abc", 3, 3, "x\b", nullptr, 0, "abc"},
      {"read-only takes a replacement", ES_READONLY, "abc", 3, 3, "", "!", 0, "abc!"},
      {"upper case", ES_UPPERCASE, "", 0, 0, "ab", "c", 0, "ABC"},
      {"numbers only", ES_NUMBER, "", 0, 0, "1a2", nullptr, 0, "12"},
      {"single line drops line breaks", 0, "", 0, 0, "a\rb", "c\r\nd", 0, "abc d"},
      {"multi-line return breaks the line", ES_MULTILINE, "ab", 1, 1, "\r", nullptr, 0, "a\r\nb"},
      {"multi-line replacement over a break", ES_MULTILINE, "ab\r\ncd", 1, 5, "", "-", 0, "a-d"},
  };
  for (const tEditCase& test : cases) {
    SCOPED_TRACE(test.name);
    const HWND edit = make_edit(test.style, test.initial);
    if (test.limit != 0) SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(test.limit), 0);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(test.selStart), test.selEnd);
    type(edit, test.typed);
    if (test.replaced != nullptr)
      SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(test.replaced));
    EXPECT_EQ(text_of(edit), test.expected);
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, NotificationsModifiedFlagAndUndo) {
  const HWND edit = make_edit(ES_AUTOHSCROLL, "start");
  EXPECT_TRUE(notifications(edit).empty());  // nothing while being created
  EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), FALSE);
  SetWindowTextA(edit, "hello");
  EXPECT_EQ(notifications(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), FALSE);  // set by the program, not the user
  EXPECT_EQ(SendMessageA(edit, EM_CANUNDO, 0, 0), FALSE);
  SendMessageA(edit, EM_SETSEL, 5, 5);
  type(edit, "!");
  EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), TRUE);
  EXPECT_EQ(selection_of(edit), (std::pair<DWORD, DWORD>{6, 6}));
  EXPECT_EQ(SendMessageA(edit, EM_CANUNDO, 0, 0), TRUE);
  EXPECT_EQ(SendMessageA(edit, EM_UNDO, 0, 0), TRUE);
  EXPECT_EQ(text_of(edit), "hello");
  SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), FALSE);
  seen_messages().clear();
  SendMessageA(edit, EM_LIMITTEXT, 6, 0);
  type(edit, "ab");
  EXPECT_EQ(notifications(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
  // Focus.
  seen_messages().clear();
  SetFocus(edit);
  SetFocus(parent_);
  EXPECT_EQ(notifications(edit), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
}

TEST_F(EditTest, ReadOnlyAndPassword) {
  const HWND edit = make_edit(ES_READONLY, "fixed");
  type(edit, "x");
  EXPECT_EQ(text_of(edit), "fixed");
  EXPECT_TRUE(SendMessageA(edit, EM_SETREADONLY, FALSE, 0));
  EXPECT_EQ(GetWindowLongPtrA(edit, GWL_STYLE) & ES_READONLY, 0);
  SendMessageA(edit, EM_SETSEL, 5, 5);
  type(edit, "x");
  EXPECT_EQ(text_of(edit), "fixedx");

  const HWND password = make_edit(ES_PASSWORD, "secret");
  auto* view = qobject_cast<QLineEdit*>(control_view(password));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->echoMode(), QLineEdit::Password);
  EXPECT_EQ(text_of(password), "secret");
  QApplication::clipboard()->setText("before");
  SendMessageA(password, EM_SETSEL, 0, -1);
  SendMessageA(password, WM_COPY, 0, 0);
  SendMessageA(password, WM_CUT, 0, 0);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "before");
  EXPECT_EQ(text_of(password), "secret");
}

TEST_F(EditTest, ClipboardMessages) {
  const HWND edit = make_edit(0, "copy me");
  SendMessageA(edit, EM_SETSEL, 0, 4);
  SendMessageA(edit, WM_CUT, 0, 0);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "copy");
  EXPECT_EQ(text_of(edit), " me");
  SendMessageA(edit, EM_SETSEL, 3, 3);
  SendMessageA(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(edit), " mecopy");
  SendMessageA(edit, EM_SETSEL, 0, 1);
  SendMessageA(edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(text_of(edit), "mecopy");
  // Lines go to the clipboard with "\r\n" breaks and come back as lines.
  const HWND lines = make_edit(ES_MULTILINE, "one\r\ntwo");
  SendMessageA(lines, EM_SETSEL, 0, -1);
  SendMessageA(lines, WM_COPY, 0, 0);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "one\r\ntwo");
  SendMessageA(lines, EM_SETSEL, 0, 0);
  SendMessageA(lines, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(lines), "one\r\ntwoone\r\ntwo");
}

TEST_F(EditTest, LinesOfAMultiLineEdit) {
  const HWND edit = make_edit(ES_MULTILINE | ES_AUTOVSCROLL, "ab\r\ncde\r\n\r\nf");
  EXPECT_EQ(text_of(edit), "ab\r\ncde\r\n\r\nf");
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 4);
  struct tLine {
    int line;
    LRESULT index;
    LRESULT length;
    const char* text;
  };
  const std::vector<tLine> lines = {{0, 0, 2, "ab"}, {1, 4, 3, "cde"}, {2, 9, 0, ""}, {3, 11, 1, "f"}};
  for (const tLine& line : lines) {
    SCOPED_TRACE(line.line);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(line.line), 0), line.index);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(line.index), 0), line.length);
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(line.index), 0), line.line);
    char buffer[16] = {};
    const WORD size = 15;
    std::memcpy(buffer, &size, sizeof size);
    const LRESULT copied =
        SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(line.line), reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(copied)), line.text);
  }
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 4, 0), -1);
  // A small buffer takes what fits, with no NUL.
  char small[4] = {'x', 'x', 'x', 'x'};
  const WORD two = 2;
  std::memcpy(small, &two, sizeof two);
  EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(small)), 2);
  EXPECT_EQ(std::string(small, 3), "cdx");
  // ... and never half a character.
  const HWND accented = make_edit(ES_MULTILINE, "h\xC3\xA9llo");
  std::memcpy(small, &two, sizeof two);
  EXPECT_EQ(SendMessageA(accented, EM_GETLINE, 0, reinterpret_cast<LPARAM>(small)), 1);
  EXPECT_EQ(small[0], 'h');
  // Selection positions count line breaks as two characters.
  SendMessageA(edit, EM_SETSEL, 4, 7);
  EXPECT_EQ(selection_of(edit), (std::pair<DWORD, DWORD>{4, 7}));
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 4);  // the caret's line
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("Z"));
  EXPECT_EQ(text_of(edit), "ab\r\nZ\r\n\r\nf");
}

// Swallows 'x', passes every other message on.
WNDPROC edit_original = nullptr;
LRESULT no_x_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen_messages().push_back({window, message, wParam, lParam});
  if (message == WM_CHAR && wParam == 'x') return 0;
  return CallWindowProcA(edit_original, window, message, wParam, lParam);
}

TEST_F(EditTest, SubclassSeesCharactersFirst) {
  const HWND edit = make_edit(0);
  edit_original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(no_x_procedure)));
  ASSERT_NE(edit_original, nullptr);
  type(edit, "axb");
  EXPECT_EQ(text_of(edit), "ab");
  // Keys typed into the widget come the same way.
  QWidget* view = control_view(edit);
  ASSERT_NE(view, nullptr);
  for (const char* key : {"x", "c"}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (key[0] - 'a'), Qt::NoModifier, QString::fromLatin1(key));
    QCoreApplication::sendEvent(view, &press);
  }
  EXPECT_EQ(text_of(edit), "abc");
  EXPECT_EQ(messages_for(edit, {WM_KEYDOWN}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN}));
  // Navigation keys reach the widget through WM_KEYDOWN.
  QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &home);
  EXPECT_EQ(selection_of(edit), (std::pair<DWORD, DWORD>{0, 0}));
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &del);
  EXPECT_EQ(text_of(edit), "bc");
}

// Keys that make characters act once, through WM_CHAR, when typed into the widget.
TEST_F(EditTest, CharacterKeysTypedIntoTheWidgetActOnce) {
  struct tKeyCase {
    DWORD style;
    int qtKey;
    const char* character;
    const char* expected;
  };
  const tKeyCase cases[] = {
      {ES_MULTILINE, Qt::Key_Return, "\r", "ab\r\ncd"},
      {ES_MULTILINE, Qt::Key_Backspace, "\b", "acd"},
      {ES_MULTILINE, Qt::Key_Tab, "\t", "ab\tcd"},
      {ES_MULTILINE, Qt::Key_Space, " ", "ab cd"},
      {0, Qt::Key_Backspace, "\b", "acd"},
      {0, Qt::Key_Space, " ", "ab cd"},
      {0, Qt::Key_Return, "\r", "abcd"},
  };
  for (const tKeyCase& test : cases) {
    const HWND edit = make_edit(test.style, "abcd");
    SendMessageA(edit, EM_SETSEL, 2, 2);
    QKeyEvent press(QEvent::KeyPress, test.qtKey, Qt::NoModifier, QString::fromLatin1(test.character));
    QCoreApplication::sendEvent(control_view(edit), &press);
    EXPECT_EQ(text_of(edit), test.expected) << test.qtKey << " style " << test.style;
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, ScrollingTabStopsAndMargins) {
  std::string text;
  for (int line = 0; line < 50; ++line) text += "line " + std::to_string(line) + "\r\n";
  const HWND lines = make_edit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, text.c_str());
  auto* view = qobject_cast<QPlainTextEdit*>(control_view(lines));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(SendMessageA(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_TRUE(SendMessageA(lines, EM_LINESCROLL, 0, 10));
  EXPECT_EQ(SendMessageA(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 10);
  EXPECT_TRUE(SendMessageA(lines, EM_LINESCROLL, 0, -4));
  EXPECT_EQ(SendMessageA(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 6);
  // The caret at the end scrolls into view.
  SendMessageA(lines, EM_SETSEL, 0, 0);
  SendMessageA(lines, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessageA(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  const auto end = static_cast<LPARAM>(text.size());
  SendMessageA(lines, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageA(lines, EM_SCROLLCARET, 0, 0);
  EXPECT_GT(SendMessageA(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 30);
  // Tab stops in dialog units of the font: none given is every 32.
  const double quarter = QFontMetrics(view->font()).averageCharWidth() / 4.0;
  const int every16 = 16;
  EXPECT_TRUE(SendMessageA(lines, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&every16)));
  EXPECT_DOUBLE_EQ(view->tabStopDistance(), 16 * quarter);
  EXPECT_TRUE(SendMessageA(lines, EM_SETTABSTOPS, 0, 0));
  EXPECT_DOUBLE_EQ(view->tabStopDistance(), 32 * quarter);
  // Margins, each side on its own.
  SendMessageA(lines, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(6, 9));
  SendMessageA(lines, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(50, 4));
  EXPECT_EQ(SendMessageA(lines, EM_GETMARGINS, 0, 0), MAKELONG(6, 4));
  EXPECT_EQ(view->viewport()->geometry().left(), 6);
  // A single-line edit keeps margins but neither scrolls by lines nor has tab stops.
  const HWND line = make_edit(ES_AUTOHSCROLL, "one line");
  EXPECT_FALSE(SendMessageA(line, EM_LINESCROLL, 0, 3));
  EXPECT_EQ(SendMessageA(line, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_FALSE(SendMessageA(line, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&every16)));
  EXPECT_TRUE(SendMessageA(line, EM_SCROLLCARET, 0, 0));
  SendMessageA(line, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(5, 0));
  auto* lineView = qobject_cast<QLineEdit*>(control_view(line));
  ASSERT_NE(lineView, nullptr);
  EXPECT_EQ(lineView->textMargins().left(), 5);
  EXPECT_EQ(SendMessageA(line, EM_GETMARGINS, 0, 0), MAKELONG(5, 0));
}

}  // namespace

}  // namespace controls_edit_test
