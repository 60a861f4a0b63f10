// The editor window's keyboard and mouse, driven by layer messages on an offscreen window: the
// editing keys, UTF-8 characters, block indenting, margin and Alt selections, the drag timer,
// the wheel, and the shortcuts of undo and redo.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/editor/edit_view_support.h"

namespace edit_view_keys_test {

using namespace editor_test;
using tLines = std::vector<std::string>;

namespace {

class EditViewKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { start_gui(); }
  void TearDown() override {
    CSourceView::SetOverwrite(false);
    CSourceView::SetOption(CSourceView::SV_SHOW_MARGIN | CSourceView::SV_FIXED_MARGIN, false);
  }
};

void shift_tab(HWND window) {
  hold(window, VK_SHIFT, true);
  type(window, 9);
  hold(window, VK_SHIFT, false);
}

}  // namespace

TEST_F(EditViewKeysTest, EditingKeys) {
  struct tCase {
    const char* name;
    tLines before;
    CSourcePos caret;
    std::function<void(HWND)> keys;
    tLines after;
    CSourcePos caretAfter;
  };
  const tCase cases[] = {
      {"Backspace at the document's start does nothing",
       {"ab"},
       {0, 0},
       [](HWND w) { type(w, 8); },
       {"ab"},
       {0, 0}},
      {"Backspace at column 0 joins the lines",
       {"ab", "cd"},
       {0, 1},
       [](HWND w) { type(w, 8); },
       {"abcd"},
       {2, 0}},
      {"Backspace right of the line's end only moves",
       {"ab"},
       {5, 0},
       [](HWND w) { type(w, 8); },
       {"ab"},
       {4, 0}},
      {"Backspace deletes a whole UTF-8 character",
       {"a\xC3\xA9z"},
       {3, 0},
       [](HWND w) { type(w, 8); },
       {"az"},
       {1, 0}},
      {"Delete at the end of the last line changes nothing",
       {"ab"},
       {2, 0},
       [](HWND w) { key(w, VK_DELETE); },
       {"ab"},
       {2, 0}},
      {"Delete at the end of a line joins the next",
       {"ab", "cd"},
       {2, 0},
       [](HWND w) { key(w, VK_DELETE); },
       {"abcd"},
       {2, 0}},
      {"Delete takes a whole UTF-8 character",
       {"\xE2\x82\xAC"
        "x"},
       {0, 0},
       [](HWND w) { key(w, VK_DELETE); },
       {"x"},
       {0, 0}},
      {"Right goes into virtual space, typing pads",
       {"ab"},
       {2, 0},
       [](HWND w) {
         key(w, VK_RIGHT);
         key(w, VK_RIGHT);
         type(w, 'x');
       },
       {"ab  x"},
       {5, 0}},
      {"Right steps over a UTF-8 character",
       {"\xC3\xA9x"},
       {0, 0},
       [](HWND w) { key(w, VK_RIGHT); },
       {"\xC3\xA9x"},
       {2, 0}},
      {"Left at column 0 goes to the end of the line above",
       {"abc", "d"},
       {0, 1},
       [](HWND w) { key(w, VK_LEFT); },
       {"abc", "d"},
       {3, 0}},
      {"Down keeps the display column over a tab",
       {"\tx", "abcdefg"},
       {1, 0},
       [](HWND w) { key(w, VK_DOWN); },
       {"\tx", "abcdefg"},
       {4, 1}},
      {"Down does not leave the last line", {"ab"}, {1, 0}, [](HWND w) { key(w, VK_DOWN); }, {"ab"}, {1, 0}},
      {"End and Home",
       {"  abc"},
       {2, 0},
       [](HWND w) {
         key(w, VK_END);
         type(w, '!');
         key(w, VK_HOME);
         type(w, '>');
       },
       {">  abc!"},
       {1, 0}},
      {"Ctrl+End goes to the document's end",
       {"a", "bcd"},
       {0, 0},
       [](HWND w) {
         hold(w, VK_CONTROL, true);
         key(w, VK_END);
         hold(w, VK_CONTROL, false);
       },
       {"a", "bcd"},
       {3, 1}},
      {"Ctrl+Right and Ctrl+Left move by words",
       {"select a_b, c"},
       {0, 0},
       [](HWND w) {
         hold(w, VK_CONTROL, true);
         key(w, VK_RIGHT);
         key(w, VK_RIGHT);
         key(w, VK_RIGHT);
         key(w, VK_LEFT);
         hold(w, VK_CONTROL, false);
       },
       {"select a_b, c"},
       {10, 0}},
      {"Enter splits the line", {"abcd"}, {2, 0}, [](HWND w) { type(w, 13); }, {"ab", "cd"}, {0, 1}},
      {"Enter in overwrite mode above the last line only moves",
       {"ab", "cd"},
       {1, 0},
       [](HWND w) {
         key(w, VK_INSERT);
         type(w, 13);
       },
       {"ab", "cd"},
       {0, 1}},
      {"Enter in overwrite mode on the last line inserts",
       {"ab"},
       {1, 0},
       [](HWND w) {
         key(w, VK_INSERT);
         type(w, 13);
       },
       {"a", "b"},
       {0, 1}},
      {"Overwrite replaces, also a UTF-8 character",
       {"a\xC3\xA9z"},
       {1, 0},
       [](HWND w) {
         key(w, VK_INSERT);
         type(w, 'x');
       },
       {"axz"},
       {2, 0}},
      {"A typed code point goes in as its UTF-8 bytes",
       {"ab"},
       {1, 0},
       [](HWND w) { type(w, 0x20AC); },
       {"a\xE2\x82\xAC"
        "b"},
       {4, 0}},
      {"Control characters are ignored", {"ab"}, {1, 0}, [](HWND w) { type(w, 2); }, {"ab"}, {1, 0}},
      {"Tab with a selection inside one line replaces it",
       {"abcd"},
       {1, 0},
       [](HWND w) {
         hold(w, VK_SHIFT, true);
         key(w, VK_RIGHT);
         key(w, VK_RIGHT);
         hold(w, VK_SHIFT, false);
         type(w, 9);
       },
       {"a\td"},
       {2, 0}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tEditorWindow editor;
    editor.Lines(c.before);
    editor->SetCaretPosition(c.caret);
    c.keys(editor.Handle());
    pump();
    EXPECT_EQ(lines_of(*editor->GetSourceDoc()), c.after);
    EXPECT_EQ(editor->GetCaretPosition(), c.caretAfter);
    CSourceView::SetOverwrite(false);
  }
}

TEST_F(EditViewKeysTest, TypedCharactersAreUndoneOneByOneWithTheShortcuts) {
  tEditorWindow editor;
  type(editor.Handle(), "sel");
  type(editor.Handle(), 0xE9);
  pump();
  EXPECT_EQ(editor->GetText(), tString("sel\xC3\xA9"));
  hold(editor.Handle(), VK_CONTROL, true);
  key(editor.Handle(), 'Z');
  hold(editor.Handle(), VK_CONTROL, false);
  pump();
  EXPECT_EQ(editor->GetText(), tString("sel"));  // the two bytes of é were one step
  hold(editor.Handle(), VK_CONTROL, true);
  key(editor.Handle(), 'Z');
  key(editor.Handle(), 'Y');
  hold(editor.Handle(), VK_CONTROL, false);
  pump();
  EXPECT_EQ(editor->GetText(), tString("sel"));
  EXPECT_TRUE(editor->CanRedo());
}

TEST_F(EditViewKeysTest, TabAndShiftTabOnBlocks) {
  tEditorWindow editor;
  const HWND w = editor.Handle();
  // Running text over two lines and into the third: all three are indented.
  editor.Lines({"one", "two", "three", "four"});
  editor->Select({1, 0}, {2, 2});
  type(w, 9);
  pump();
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"\tone", "\ttwo", "\tthree", "four"}));
  EXPECT_EQ(editor->GetSelStart(), (CSourcePos{0, 0}));
  EXPECT_EQ(editor->GetSelEnd(), (CSourcePos{0, 3}));
  // One undo step for the block.
  editor->Undo();
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"one", "two", "three", "four"}));
  // A selection ending at column 0 leaves that line out; Shift+Tab takes one byte per line.
  editor.Lines({"  a", "\tb", "c", "d"});
  editor->Select({0, 0}, {0, 3});
  shift_tab(w);
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{" a", "b", "c", "d"}));
  // A column block over short lines and tabs: indented at the block's display column.
  editor.Lines({"ab cd", "\tx", "a"});
  editor->Select({2, 0}, {3, 2});
  editor->SetColumnBlock(true);
  type(w, 9);
  pump();
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"ab\t cd", "\t\tx", "a \t"}));
  EXPECT_TRUE(editor->IsColumnBlock());
  EXPECT_EQ(editor->GetSelStart(), (CSourcePos{3, 0}));
  // Column unindent needs the same blank just left of the block on every line.
  editor.Lines({"a  b", "c  d", "e\t f"});
  editor->Select({2, 0}, {3, 1});
  editor->SetColumnBlock(true);
  shift_tab(w);
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"a b", "c d", "e\t f"}));
  editor->Select({2, 1}, {2, 2});
  editor->SetColumnBlock(true);
  shift_tab(w);
  // Left of the block's column the last line has no blank: nothing is taken.
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"a b", "c d", "e\t f"}));
}

TEST_F(EditViewKeysTest, ColumnDeleteOverTabsAndShortLines) {
  tEditorWindow editor;
  editor.Lines({"abcdef", "\tXY", "ab", "abcdef"});
  editor->Select({1, 0}, {5, 3});
  editor->SetColumnBlock(true);
  key(editor.Handle(), VK_DELETE);
  pump();
  // Display columns 1 to 5: a column inside the tab's span stands for the tab, so it goes; on the
  // short line only what exists is taken.
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"af", "Y", "a", "af"}));
  editor->Undo();
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"abcdef", "\tXY", "ab", "abcdef"}));
}

TEST_F(EditViewKeysTest, MouseSelections) {
  CSourceView::SetOption(CSourceView::SV_SHOW_MARGIN | CSourceView::SV_FIXED_MARGIN, true);
  tEditorWindow editor;
  editor.Lines({"first line", "second", "third line", "fourth"});
  editor->RecalcLayout();
  const HWND w = editor.Handle();
  // A press in the margin selects the whole line with its break; dragging down adds lines.
  const POINT margin{2, editor.Cell(0, 1).y};
  win32_post_input(w, WM_LBUTTONDOWN, MK_LBUTTON, point(margin.x, margin.y));
  pump();
  EXPECT_EQ(editor->GetSelStart(), (CSourcePos{0, 1}));
  EXPECT_EQ(editor->GetSelEnd(), (CSourcePos{0, 2}));
  win32_post_input(w, WM_MOUSEMOVE, MK_LBUTTON, point(margin.x, editor.Cell(0, 2).y));
  win32_post_input(w, WM_LBUTTONUP, 0, point(margin.x, editor.Cell(0, 2).y));
  pump();
  EXPECT_EQ(editor->GetSelEnd(), (CSourcePos{0, 3}));
  // A click half a character right of a boundary puts the caret after that character.
  const POINT cell = editor.Cell(3, 0);
  win32_post_input(w, WM_LBUTTONDOWN, MK_LBUTTON, point(cell.x + 1, cell.y));
  win32_post_input(w, WM_LBUTTONUP, 0, point(cell.x + 1, cell.y));
  pump();
  EXPECT_EQ(editor->GetCaretPosition(), (CSourcePos{4, 0}));
  EXPECT_FALSE(editor->HasSelection());
  // Right of a line's end: virtual space at the clicked column.
  const POINT past = editor.Cell(12, 1);
  win32_post_input(w, WM_LBUTTONDOWN, MK_LBUTTON, point(past.x - 2, past.y));
  win32_post_input(w, WM_LBUTTONUP, 0, point(past.x - 2, past.y));
  pump();
  EXPECT_EQ(editor->GetCaretPosition(), (CSourcePos{12, 1}));
  // With Alt held at the press, a drag selects a column block.
  hold(w, VK_MENU, true);
  const POINT from = editor.Cell(1, 0);
  const POINT to = editor.Cell(4, 2);
  win32_post_input(w, WM_LBUTTONDOWN, MK_LBUTTON, point(from.x - 2, from.y));
  hold(w, VK_MENU, false);
  win32_post_input(w, WM_MOUSEMOVE, MK_LBUTTON, point(to.x - 2, to.y));
  win32_post_input(w, WM_LBUTTONUP, 0, point(to.x - 2, to.y));
  pump();
  EXPECT_TRUE(editor->IsColumnBlock());
  EXPECT_EQ(editor->GetSelStart(), (CSourcePos{1, 0}));
  EXPECT_EQ(editor->GetSelEnd(), (CSourcePos{4, 2}));
  // A double click selects a word and puts the caret at its end.
  const POINT word = editor.Cell(8, 2);
  win32_post_input(w, WM_LBUTTONDOWN, MK_LBUTTON, point(word.x, word.y));
  win32_post_input(w, WM_LBUTTONUP, 0, point(word.x, word.y));
  win32_post_input(w, WM_LBUTTONDBLCLK, MK_LBUTTON, point(word.x, word.y));
  win32_post_input(w, WM_LBUTTONUP, 0, point(word.x, word.y));
  pump();
  EXPECT_EQ(editor->GetSelStart(), (CSourcePos{6, 2}));
  EXPECT_EQ(editor->GetSelEnd(), (CSourcePos{10, 2}));
  EXPECT_EQ(editor->GetCaretPosition(), (CSourcePos{10, 2}));
}

TEST_F(EditViewKeysTest, TheDragTimerScrollsWhileTheMouseIsBelowTheWindow) {
  tEditorWindow editor(nullptr, 400, 160);
  std::vector<std::string> lines;
  for (int line = 0; line < 200; ++line) lines.push_back("line " + std::to_string(line));
  editor.Lines(lines);
  editor->ScrollTo(0, 0);  // appended text leaves the last line at the top
  const HWND w = editor.Handle();
  const POINT start = editor.Cell(0, 1);
  win32_post_input(w, WM_LBUTTONDOWN, MK_LBUTTON, point(start.x, start.y));
  const POINT inside = editor.Cell(3, 2);
  win32_post_input(w, WM_MOUSEMOVE, MK_LBUTTON, point(inside.x, inside.y));
  pump();
  ASSERT_TRUE(editor->HasSelection());
  // The mouse far below the window: each tick of the timer extends the selection and scrolls.
  POINT below{start.x, 160 + 3 * editor->GetLineHeight()};
  ClientToScreen(w, &below);
  SetCursorPos(below.x, below.y);
  int lastTop = 0;
  for (int tick = 0; tick < 3; ++tick) {
    SendMessageA(w, WM_TIMER, CSourceView::kDragTimer, 0);
    int top = 0;
    editor->GetScrollPos(nullptr, &top);
    EXPECT_GT(top, lastTop) << "tick " << tick;
    lastTop = top;
  }
  EXPECT_TRUE(editor->HasSelection());
  EXPECT_GT(editor->GetSelEnd().line, 10);
  win32_post_input(w, WM_LBUTTONUP, 0, point(start.x, start.y));
  pump();
}

TEST_F(EditViewKeysTest, TheWheelAndThePageKeysMoveTheCaret) {
  tEditorWindow editor;
  editor.Lines({"a", "b", "c"});
  editor->SetCaretPosition({0, 2});
  SendMessageA(editor.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(editor->GetCaretPosition(), (CSourcePos{0, 1}));
  SendMessageA(editor.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
  EXPECT_EQ(editor->GetCaretPosition(), (CSourcePos{0, 2}));
  std::vector<std::string> lines(100, "\tx");
  editor.Lines(lines);
  editor->ScrollTo(0, 0);
  editor->SetCaretPosition({1, 0});
  const int page = editor->GetVisibleLines();
  ASSERT_GT(page, 3);
  key(editor.Handle(), VK_NEXT);
  EXPECT_EQ(editor->GetCaretPosition(), (CSourcePos{1, page}));
  int top = 0;
  editor->GetScrollPos(nullptr, &top);
  EXPECT_EQ(top, page);
  key(editor.Handle(), VK_PRIOR);
  EXPECT_EQ(editor->GetCaretPosition(), (CSourcePos{1, 0}));
}

TEST_F(EditViewKeysTest, ReadOnlyRefusesEveryEditKey) {
  tEditorWindow editor;
  editor.Lines({"keep", "this"});
  editor->SetReadOnly(true);
  const HWND w = editor.Handle();
  editor->SetCaretPosition({2, 0});
  type(w, 'x');
  type(w, 8);
  type(w, 13);
  key(w, VK_DELETE);
  editor->SelectAll();
  hold(w, VK_CONTROL, true);
  key(w, 'X');
  key(w, 'V');
  hold(w, VK_CONTROL, false);
  pump();
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"keep", "this"}));
}

TEST_F(EditViewKeysTest, AnotherViewOfTheDocumentKeepsItsCaretAndSelectionOnTheSameText) {
  tEditorWindow first;
  tEditorWindow second(first->GetSourceDoc());
  first.Lines({"select a", "from b where c"});
  second->SetCaretPosition({5, 1});
  second->Select({6, 1}, {11, 1});
  first->SetFocus();
  pump();
  first->SetCaretPosition({0, 1});
  type(first.Handle(), "xy");
  EXPECT_EQ(lines_of(*second->GetSourceDoc())[1], "xyfrom b where c");
  EXPECT_EQ(second->GetSelStart(), (CSourcePos{8, 1}));
  EXPECT_EQ(second->GetSelEnd(), (CSourcePos{13, 1}));
  // Lines joined above it move it up with the text.
  first->SetCaretPosition({0, 1});
  type(first.Handle(), 8);
  EXPECT_EQ(second->GetSelStart(), (CSourcePos{16, 0}));
  EXPECT_EQ(second->GetSelEnd(), (CSourcePos{21, 0}));
}

}  // namespace edit_view_keys_test
