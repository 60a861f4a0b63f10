// Rich edit controls: the libraries that register them, positions of versions 1 and 2, text
// ranges, find, character formats and the format of text inserted at the caret, tab stops,
// undo and redo, notifications and the event mask, subclassing of keys and mouse, scrolling.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/controls_private.h"
#include "platform/win32/module.h"
#include "platform/win32/rich_edit.h"
#include "tests/platform/win32/win32_test_support.h"

namespace controls_rich_edit_test {

using namespace win32;

namespace {

constexpr WPARAM kDown = 1;  // the find dialog's flags
constexpr WPARAM kWholeWord = 2;
constexpr WPARAM kMatchCase = 4;

std::string text_of(HWND window) {
  std::vector<char> buffer(4096);
  GetWindowTextA(window, buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

std::string range_of(HWND edit, LONG start, LONG end) {
  std::vector<char> buffer(256, '?');
  TEXTRANGEA range{{start, end}, buffer.data()};
  const auto copied = SendMessageA(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(static_cast<size_t>(copied), std::strlen(buffer.data()));
  return buffer.data();
}

void set_selection(HWND edit, LONG start, LONG end) {
  CHARRANGE range{start, end};
  SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

CHARRANGE selection_of(HWND edit) {
  CHARRANGE range{-2, -2};
  SendMessageA(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range;
}

void type(HWND window, const std::string& characters) {
  for (char character : characters) SendMessageA(window, WM_CHAR, static_cast<unsigned char>(character), 1);
}

CHARFORMATA char_format(DWORD mask, DWORD effects, LONG twips, COLORREF colour, const char* face) {
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  format.dwMask = mask;
  format.dwEffects = effects;
  format.yHeight = twips;
  format.crTextColor = colour;
  const size_t length = std::min(std::strlen(face), sizeof format.szFaceName - 1);  // longer faces are cut
  std::memcpy(format.szFaceName, face, length);
  return format;
}

CHARFORMATA read_format(HWND edit, WPARAM target) {
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  format.dwMask =
      static_cast<DWORD>(SendMessageA(edit, EM_GETCHARFORMAT, target, reinterpret_cast<LPARAM>(&format)));
  return format;
}

QTextEdit* view_of(HWND edit) {
  return qobject_cast<QTextEdit*>(control_view(edit));
}

class RichEditTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    riched20_ = LoadLibraryA("\\RICHED20.DLL");
    riched32_ = LoadLibraryA("\\RICHED32.DLL");
  }
  static void TearDownTestSuite() {
    FreeLibrary(riched20_);
    FreeLibrary(riched32_);
  }
  void SetUp() override {
    ASSERT_NE(riched20_, nullptr);
    ASSERT_NE(riched32_, nullptr);
    parent_ = make_recording_window(400, 300);
    ASSERT_NE(parent_, nullptr);
    seen_messages().clear();
  }
  void TearDown() override { DestroyWindow(parent_); }
  HWND make_rich(const char* className, const char* text = "", DWORD style = 0) {
    const HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, className, text,
                                      WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | style, 5, 5,
                                      300, 120, parent_, reinterpret_cast<HMENU>(31), nullptr, nullptr);
    EXPECT_NE(edit, nullptr);
    return edit;
  }
  static inline HMODULE riched20_ = nullptr;
  static inline HMODULE riched32_ = nullptr;
  HWND parent_ = nullptr;
};

TEST_F(RichEditTest, LibrariesResolveToTheLayer) {
  // Any folder and case name the same library; it exports nothing and counts its loads.
  HMODULE again = LoadLibraryA("C:\\WINDOWS\\SYSTEM\\riched20.dll");
  EXPECT_EQ(again, riched20_);
  EXPECT_EQ(GetModuleHandleA("RICHED20.DLL"), riched20_);
  EXPECT_EQ(GetProcAddress(riched20_, "CreateTextServices"), nullptr);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_NE(riched32_, riched20_);
  WNDCLASSA info{};
  EXPECT_TRUE(GetClassInfoA(nullptr, "RichEdit20A", &info));
  EXPECT_TRUE(GetClassInfoA(nullptr, "RICHEDIT", &info));
  EXPECT_EQ(LoadLibraryA("\\RICHED99.DLL"), nullptr);
}

TEST_F(RichEditTest, VersionsCountParagraphBreaksDifferently) {
  struct tCase {
    const char* className;
    LONG cStart;         // where "c" starts
    const char* across;  // the range from "b" to "c"
  };
  const std::vector<tCase> cases = {{RICHEDIT_CLASSA, 3, "b\rc"}, {"RICHEDIT", 4, "b\r\nc"}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.className);
    const HWND edit = make_rich(c.className, "ab\r\ncd");
    EXPECT_EQ(text_of(edit), "ab\r\ncd");
    EXPECT_EQ(GetWindowTextLengthA(edit), 6);
    EXPECT_EQ(range_of(edit, c.cStart, c.cStart + 1), "c");
    EXPECT_EQ(range_of(edit, 1, c.cStart + 1), c.across);
    EXPECT_EQ(range_of(edit, 3, 1), "");  // end before start
    EXPECT_EQ(range_of(edit, c.cStart, -1), "cd");
    set_selection(edit, c.cStart, c.cStart + 2);
    EXPECT_EQ(selection_of(edit).cpMin, c.cStart);
    EXPECT_EQ(selection_of(edit).cpMax, c.cStart + 2);
    EXPECT_EQ(SendMessageA(edit, EM_EXLINEFROMCHAR, 0, c.cStart), 1);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), c.cStart);
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 2);
    // (0, -1) selects all; a start of -1 leaves the caret at the end of the selection.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(selection_of(edit).cpMax, c.cStart + 2);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(selection_of(edit).cpMin, c.cStart + 2);
    DestroyWindow(edit);
  }
}

TEST_F(RichEditTest, TextFollowsEveryKindOfEdit) {
  // The control's text (WM_GETTEXT, ranges, find) must stay what the view shows.
  const HWND edit = make_rich(RICHEDIT_CLASSA, "one\r\ntwo\r\nthree");
  QTextEdit* view = view_of(edit);
  ASSERT_NE(view, nullptr);
  CHARFORMATA bold = char_format(CFM_BOLD, CFE_BOLD, 0, 0, "");
  const std::vector<std::function<void()>> steps = {
      [&] { set_selection(edit, 2, 6); },
      [&] { SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("X\r\nY")); },
      [&] { SendMessageA(edit, EM_SETSEL, 0, -1); },
      [&] { SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold)); },
      [&] { type(edit, "\b"); },
      [&] { SendMessageA(edit, EM_UNDO, 0, 0); },
      [&] { SendMessageA(edit, EM_UNDO, 0, 0); },
      [&] { SendMessageA(edit, EM_REDO, 0, 0); },
      [&] { set_selection(edit, 1, 1); },
      [&] { type(edit, "ab\rc"); },
      [&] { SetWindowTextA(edit, "fresh\r\n\r\nend"); },
      [&] { set_selection(edit, 5, 7); },
      [&] { type(edit, "\b"); },
  };
  for (size_t index = 0; index < steps.size(); ++index) {
    SCOPED_TRACE(index);
    steps[index]();
    QString shown = view->toPlainText();
    shown.replace(u'\n', QStringLiteral("\r\n"));
    EXPECT_EQ(text_of(edit), shown.toStdString());
  }
  EXPECT_EQ(text_of(edit), "freshend");
}

TEST_F(RichEditTest, TextRangeNeverWritesPastTheRangeSize) {
  const HWND edit = make_rich(RICHEDIT_CLASSA, "\xC3\xA9t\xC3\xA9");  // "été": 3 characters, 5 bytes
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  TEXTRANGEA range{{0, 3}, buffer};
  EXPECT_EQ(SendMessageA(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)), 3);
  EXPECT_STREQ(buffer, "\xC3\xA9t");  // 4 bytes of room: cut before the second "é"
  EXPECT_EQ(buffer[4], '#');
  // EM_GETTEXTEX takes the buffer's size, so the whole selection can be read.
  set_selection(edit, 3, 3);  // the caret at the end
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("\r\nx"));
  GETTEXTLENGTHEX bytes{GTL_NUMBYTES | GTL_USECRLF, CP_UTF8};
  EXPECT_EQ(SendMessageA(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&bytes), 0), 8);
  GETTEXTLENGTHEX characters{GTL_NUMCHARS, CP_UTF8};
  EXPECT_EQ(SendMessageA(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&characters), 0), 5);
  set_selection(edit, 0, 4);
  struct tCase {
    DWORD flags;
    DWORD size;
    const char* expected;
  };
  for (const tCase& c : std::vector<tCase>{{GT_SELECTION, 16, "\xC3\xA9t\xC3\xA9\r"},
                                           {GT_SELECTION | GT_USECRLF, 16, "\xC3\xA9t\xC3\xA9\r\n"},
                                           {GT_DEFAULT, 16, "\xC3\xA9t\xC3\xA9\rx"},
                                           {GT_SELECTION, 5, "\xC3\xA9t"}}) {
    SCOPED_TRACE(c.flags);
    std::memset(buffer, '#', sizeof buffer);
    std::vector<char> text(c.size + 1, '#');
    GETTEXTEX request{c.size, c.flags, CP_UTF8, nullptr, nullptr};
    EXPECT_EQ(SendMessageA(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                           reinterpret_cast<LPARAM>(text.data())),
              static_cast<LRESULT>(std::strlen(c.expected)));
    EXPECT_STREQ(text.data(), c.expected);
    EXPECT_EQ(text[c.size], '#');
  }
}

TEST_F(RichEditTest, FindTextFromATableOfCases) {
  const HWND v2 = make_rich(RICHEDIT_CLASSA, "One two one twone");
  const HWND v1 = make_rich("RICHEDIT", "One two one twone");
  struct tCase {
    const char* name;
    HWND edit;
    WPARAM flags;
    CHARRANGE range;
    const char* what;
    LRESULT expected;
  };
  const std::vector<tCase> cases = {
      {"down, any case", v2, kDown, {0, -1}, "one", 0},
      {"down, match case", v2, kDown | kMatchCase, {0, -1}, "one", 8},
      {"down from past the first", v2, kDown, {1, -1}, "one", 8},
      {"down, whole word skips twone", v2, kDown | kWholeWord, {9, -1}, "one", -1},
      {"down, the match must end inside the range", v2, kDown, {1, 10}, "one", -1},
      {"up finds the nearest before", v2, 0, {16, 0}, "one", 14},
      {"up, whole word", v2, kWholeWord, {16, 0}, "one", 8},
      {"up stops at cpMax", v2, kWholeWord, {7, 1}, "one", -1},
      {"version 1 always searches down", v1, 0, {1, 0}, "one", 8},
      {"not there", v2, kDown, {0, -1}, "three", -1},
      {"empty text", v2, kDown, {0, -1}, "", -1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    FINDTEXTEXA find{c.range, c.what, {0, 0}};
    EXPECT_EQ(SendMessageA(c.edit, EM_FINDTEXTEX, c.flags, reinterpret_cast<LPARAM>(&find)), c.expected);
    EXPECT_EQ(find.chrgText.cpMin, c.expected);
    if (c.expected >= 0) {
      EXPECT_EQ(find.chrgText.cpMax, c.expected + static_cast<LONG>(std::strlen(c.what)));
    }
    FINDTEXTA plain{c.range, c.what};
    EXPECT_EQ(SendMessageA(c.edit, EM_FINDTEXT, c.flags, reinterpret_cast<LPARAM>(&plain)), c.expected);
  }
}

TEST_F(RichEditTest, CharacterFormatsOfTheSelectionAndTheDefault) {
  const HWND edit = make_rich(RICHEDIT_CLASSA, "plain fancy");
  set_selection(edit, 6, 11);
  CHARFORMATA fancy = char_format(CFM_ITALIC | CFM_COLOR | CFM_FACE | CFM_SIZE, CFE_ITALIC, 300,
                                  RGB(255, 0, 0), "Courier New");
  EXPECT_TRUE(SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&fancy)));
  set_selection(edit, 7, 9);
  CHARFORMATA inside = read_format(edit, SCF_SELECTION);
  EXPECT_EQ(inside.dwMask & CFM_ALL, CFM_ALL);
  EXPECT_EQ(inside.dwEffects & (CFE_ITALIC | CFE_UNDERLINE | CFE_AUTOCOLOR), CFE_ITALIC);
  EXPECT_EQ(inside.crTextColor, RGB(255, 0, 0));
  EXPECT_EQ(inside.yHeight, 300);
  EXPECT_STREQ(inside.szFaceName, "Courier New");
  // The face maps to its metric-compatible font as GDI maps it.
  QTextCursor cursor(view_of(edit)->document());
  cursor.setPosition(8);
  EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList().value(0), "Liberation Mono");

  // Over plain and formatted text the differing attributes leave the mask.
  set_selection(edit, 3, 8);
  const CHARFORMATA mixed = read_format(edit, SCF_SELECTION);
  EXPECT_EQ(mixed.dwMask & (CFM_ITALIC | CFM_COLOR | CFM_FACE | CFM_SIZE), 0u);
  EXPECT_EQ(mixed.dwMask & (CFM_BOLD | CFM_UNDERLINE | CFM_STRIKEOUT),
            CFM_BOLD | CFM_UNDERLINE | CFM_STRIKEOUT);

  // The default format: what is set reads back, the face cut to 31 bytes.
  CHARFORMATA fallback = char_format(CFM_FACE | CFM_SIZE | CFM_ITALIC, CFE_ITALIC, 200, 0,
                                     "A face name that is longer than thirty-one bytes");
  EXPECT_TRUE(SendMessageA(edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&fallback)));
  const CHARFORMATA read = read_format(edit, SCF_DEFAULT);
  EXPECT_EQ(std::string(read.szFaceName), std::string("A face name that is longer than"));
  EXPECT_EQ(read.yHeight, 200);
  EXPECT_NE(read.dwEffects & CFE_ITALIC, 0u);
  EXPECT_NE(read.dwEffects & CFE_AUTOCOLOR, 0u);
  // Plain text follows the default; the formatted text keeps its own.
  set_selection(edit, 0, 2);
  EXPECT_EQ(read_format(edit, SCF_SELECTION).yHeight, 200);
  set_selection(edit, 6, 8);
  EXPECT_EQ(read_format(edit, SCF_SELECTION).yHeight, 300);

  // A record that is too small is refused.
  CHARFORMATA tooSmall = fancy;
  tooSmall.cbSize = 20;
  EXPECT_FALSE(SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&tooSmall)));
}

TEST_F(RichEditTest, ColouredTextInsertedAtTheCaret) {
  // Appending as the text windows do: read the caret's format, insert in a colour, restore.
  const HWND edit = make_rich(RICHEDIT_CLASSA, "", ES_READONLY);
  const auto append = [edit](const char* text, COLORREF colour) {
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    CHARFORMATA previous = read_format(edit, SCF_SELECTION);
    if (colour != static_cast<COLORREF>(-1)) {
      CHARFORMATA coloured = char_format(CFM_COLOR, 0, 0, colour, "");
      SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&coloured));
    }
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    if (colour != static_cast<COLORREF>(-1)) {
      previous.dwMask = CFM_COLOR;
      SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&previous));
    }
  };
  append("same\r\n", static_cast<COLORREF>(-1));
  append("red\r\n", RGB(0, 0, 255));
  append("again\r\n", static_cast<COLORREF>(-1));
  EXPECT_EQ(text_of(edit), "same\r\nred\r\nagain\r\n");
  struct tCase {
    LONG start;
    LONG end;
    bool automatic;
    COLORREF colour;
  };
  for (const tCase& c :
       std::vector<tCase>{{0, 4, true, 0}, {5, 8, false, RGB(0, 0, 255)}, {9, 14, true, 0}}) {
    SCOPED_TRACE(c.start);
    set_selection(edit, c.start, c.end);
    const CHARFORMATA format = read_format(edit, SCF_SELECTION);
    ASSERT_NE(format.dwMask & CFM_COLOR, 0u);
    EXPECT_EQ((format.dwEffects & CFE_AUTOCOLOR) != 0, c.automatic);
    if (!c.automatic) {
      EXPECT_EQ(format.crTextColor, c.colour);
    }
  }
  // A moved caret forgets a pending format.
  CHARFORMATA green = char_format(CFM_COLOR, 0, 0, RGB(0, 255, 0), "");
  set_selection(edit, 4, 4);
  SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&green));
  set_selection(edit, 0, 0);
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("x"));
  set_selection(edit, 0, 1);
  EXPECT_NE(read_format(edit, SCF_SELECTION).dwEffects & CFE_AUTOCOLOR, 0u);
}

TEST_F(RichEditTest, ParagraphTabStops) {
  const HWND edit = make_rich(RICHEDIT_CLASSA, "a\tb\tc\r\nd");
  SendMessageA(edit, EM_SETSEL, 0, -1);
  PARAFORMAT format{};
  format.cbSize = sizeof format;
  format.dwMask = PFM_TABSTOPS;
  format.cTabCount = 1;
  format.rgxTabs[0] = 1440;  // one inch: 96 pixels
  EXPECT_TRUE(SendMessageA(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)));
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  // A new paragraph keeps the stops of the one it was split from.
  set_selection(edit, 5, 5);
  type(edit, "\r\te");
  QTextEdit* view = view_of(edit);
  ASSERT_NE(view, nullptr);
  const auto x_of = [view](int position) {
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    return view->cursorRect(cursor).x() - view->cursorRect(QTextCursor(view->document())).x();
  };
  EXPECT_EQ(x_of(2), 96);   // "b" after the first tab
  EXPECT_EQ(x_of(4), 192);  // the single stop repeats
  EXPECT_EQ(x_of(7), 96);   // "e" in the new paragraph
  PARAFORMAT read{};
  read.cbSize = sizeof read;
  set_selection(edit, 7, 7);
  EXPECT_NE(SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read)) & PFM_TABSTOPS, 0);
  EXPECT_EQ(read.cTabCount, 1);
  EXPECT_EQ(read.rgxTabs[0], 1440);
}

TEST_F(RichEditTest, UndoAndRedoByVersion) {
  const HWND v2 = make_rich(RICHEDIT_CLASSA, "start");
  EXPECT_FALSE(SendMessageA(v2, EM_CANUNDO, 0, 0));  // the initial text is no edit
  SendMessageA(v2, EM_SETSEL, 5, 5);
  type(v2, "ed");
  EXPECT_EQ(text_of(v2), "started");
  EXPECT_TRUE(SendMessageA(v2, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessageA(v2, EM_CANREDO, 0, 0));
  while (SendMessageA(v2, EM_CANUNDO, 0, 0)) SendMessageA(v2, EM_UNDO, 0, 0);
  EXPECT_EQ(text_of(v2), "start");
  EXPECT_TRUE(SendMessageA(v2, EM_CANREDO, 0, 0));
  type(v2, "\x19");  // Ctrl+Y
  while (SendMessageA(v2, EM_CANREDO, 0, 0)) SendMessageA(v2, EM_REDO, 0, 0);
  EXPECT_EQ(text_of(v2), "started");
  SetWindowTextA(v2, "new");
  EXPECT_FALSE(SendMessageA(v2, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessageA(v2, EM_GETMODIFY, 0, 0));

  const HWND v1 = make_rich("RICHEDIT", "x");
  SendMessageA(v1, EM_SETSEL, 1, 1);
  type(v1, "y");
  EXPECT_TRUE(SendMessageA(v1, EM_UNDO, 0, 0));
  EXPECT_EQ(text_of(v1), "x");
  EXPECT_FALSE(SendMessageA(v1, EM_CANREDO, 0, 0));
  EXPECT_FALSE(SendMessageA(v1, EM_REDO, 0, 0));
  EXPECT_EQ(text_of(v1), "x");
}

TEST_F(RichEditTest, NotificationsFollowTheEventMask) {
  const HWND edit = make_rich(RICHEDIT_CLASSA, "abc");
  EXPECT_EQ(SendMessageA(edit, EM_GETEVENTMASK, 0, 0), static_cast<LRESULT>(ENM_CHANGE | ENM_UPDATE));
  EXPECT_TRUE(notifications(edit).empty());  // nothing while being created
  SendMessageA(edit, EM_SETSEL, 3, 3);
  type(edit, "d");
  EXPECT_EQ(notifications(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  // A format change alone is no change of the text.
  seen_messages().clear();
  SendMessageA(edit, EM_SETSEL, 0, 2);
  CHARFORMATA bold = char_format(CFM_BOLD, CFE_BOLD, 0, 0, "");
  SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold));
  EXPECT_TRUE(notifications(edit).empty());
  // Only the kinds in the mask are told; EN_MAXTEXT always.
  EXPECT_EQ(SendMessageA(edit, EM_SETEVENTMASK, 0, ENM_CHANGE),
            static_cast<LRESULT>(ENM_CHANGE | ENM_UPDATE));
  SendMessageA(edit, EM_EXLIMITTEXT, 0, 5);
  SendMessageA(edit, EM_SETSEL, 4, 4);
  type(edit, "xyz");
  EXPECT_EQ(text_of(edit), "abcdx");
  EXPECT_EQ(notifications(edit), (std::vector<WORD>{EN_CHANGE, EN_MAXTEXT, EN_MAXTEXT}));
  SendMessageA(edit, EM_SETEVENTMASK, 0, ENM_NONE);
  seen_messages().clear();
  SetWindowTextA(edit, "quiet");
  EXPECT_TRUE(notifications(edit).empty());
}

TEST_F(RichEditTest, ClipboardReadOnlyAndBackground) {
  const HWND edit = make_rich(RICHEDIT_CLASSA, "ab\r\ncd");
  // Copy gives the clipboard "\r\n" line breaks; paste takes them back as one paragraph break.
  set_selection(edit, 1, 4);
  SendMessageA(edit, WM_COPY, 0, 0);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "b\r\nc");
  EXPECT_TRUE(SendMessageA(edit, EM_CANPASTE, 0, 0));
  set_selection(edit, 5, 5);
  SendMessageA(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(edit), "ab\r\ncdb\r\nc");
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3);
  // Read-only: the user's edits are refused, the program's replacement is not.
  EXPECT_TRUE(SendMessageA(edit, EM_SETREADONLY, TRUE, 0));
  EXPECT_NE(GetWindowLongPtrA(edit, GWL_STYLE) & ES_READONLY, 0);
  set_selection(edit, 0, 1);
  type(edit, "x\b");
  SendMessageA(edit, WM_CUT, 0, 0);
  SendMessageA(edit, WM_PASTE, 0, 0);
  SendMessageA(edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(text_of(edit), "ab\r\ncdb\r\nc");
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("A"));
  EXPECT_EQ(text_of(edit), "Ab\r\ncdb\r\nc");
  // The background colour answers the previous one.
  EXPECT_EQ(SendMessageA(edit, EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3)),
            static_cast<LRESULT>(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(view_of(edit)->palette().color(QPalette::Base), QColor(1, 2, 3));
  EXPECT_EQ(SendMessageA(edit, EM_SETBKGNDCOLOR, 1, 0), static_cast<LRESULT>(RGB(1, 2, 3)));
}

WORD destroyOn = 0;  // the notification on which the parent destroys the control
LRESULT destroying_parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == destroyOn) DestroyWindow(reinterpret_cast<HWND>(lParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(RichEditTest, ParentMayDestroyTheControlWhileTold) {
  const HWND parent = make_parent_window("TestRichDestroyer", destroying_parent, 300, 200);
  struct tCase {
    WORD code;
    const char* typed;
  };
  for (const tCase& c : std::vector<tCase>{{EN_UPDATE, "a"}, {EN_CHANGE, "a"}, {EN_MAXTEXT, "abc"}}) {
    SCOPED_TRACE(c.code);
    destroyOn = c.code;
    const HWND edit = CreateWindowExA(0, RICHEDIT_CLASSA, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 100,
                                      50, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageA(edit, EM_EXLIMITTEXT, 0, 1);
    type(edit, c.typed);
    EXPECT_FALSE(IsWindow(edit));
  }
  destroyOn = 0;
  DestroyWindow(parent);
}

WNDPROC rich_original = nullptr;
std::vector<UINT> subclass_saw;

LRESULT watching_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam == 'x') return 0;
  if (message == WM_RBUTTONDOWN) {
    subclass_saw.push_back(message);
    subclass_saw.push_back(static_cast<UINT>(GET_X_LPARAM(lParam)));
    subclass_saw.push_back(static_cast<UINT>(GET_Y_LPARAM(lParam)));
    return 0;
  }
  if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP)
    subclass_saw.push_back(message);
  if (message == WM_KEYDOWN && wParam == 'F' && GetKeyState(VK_CONTROL) < 0) {
    subclass_saw.push_back(0xF);  // Ctrl+F, as the find command takes it
    return 0;
  }
  return CallWindowProcA(rich_original, window, message, wParam, lParam);
}

TEST_F(RichEditTest, SubclassSeesKeysAndMouseFirst) {
  const HWND edit = make_rich(RICHEDIT_CLASSA, "", WS_VSCROLL);
  rich_original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watching_procedure)));
  ASSERT_NE(rich_original, nullptr);
  type(edit, "axb\r\tc");
  EXPECT_EQ(text_of(edit), "ab\r\n\tc");
  QTextEdit* view = view_of(edit);
  ASSERT_NE(view, nullptr);
  // Keys pressed on the view go the same way, and a key that makes a character acts once.
  struct tKey {
    int key;
    const char* text;
  };
  for (const tKey& press : std::vector<tKey>{{Qt::Key_X, "x"},
                                             {Qt::Key_D, "d"},
                                             {Qt::Key_Return, "\r"},
                                             {Qt::Key_Tab, "\t"},
                                             {Qt::Key_E, "e"},
                                             {Qt::Key_Backspace, "\b"},
                                             {Qt::Key_Left, ""},
                                             {Qt::Key_Backspace, "\b"}}) {
    QKeyEvent event(QEvent::KeyPress, press.key, Qt::NoModifier, QString::fromLatin1(press.text));
    QCoreApplication::sendEvent(view, &event);
  }
  EXPECT_EQ(text_of(edit), "ab\r\n\tcd\t");  // the last Backspace took the line break
  // The key state follows keys pressed on the view, so Ctrl+F can be told from F.
  subclass_saw.clear();
  QKeyEvent control(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QStringLiteral("\x06"));
  QCoreApplication::sendEvent(view, &control);
  QKeyEvent controlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &controlUp);
  EXPECT_EQ(subclass_saw, (std::vector<UINT>{0xF}));
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
  QCoreApplication::sendEvent(view, &plain);
  EXPECT_EQ(subclass_saw.size(), 1u);
  EXPECT_EQ(text_of(edit), "ab\r\n\tcdf\t");  // typed before the tab, where the caret was
  subclass_saw.clear();
  QWidget* viewport = view->viewport();
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(12, 7), viewport->mapToGlobal(QPointF(12, 7)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &right);
  ASSERT_EQ(subclass_saw.size(), 3u);
  EXPECT_EQ(subclass_saw[0], static_cast<UINT>(WM_RBUTTONDOWN));
  // Client coordinates of the control: the view fills its client area.
  const QPoint offset = viewport->mapTo(view, QPoint(0, 0));
  EXPECT_EQ(subclass_saw[1], static_cast<UINT>(12 + offset.x()));
  EXPECT_EQ(subclass_saw[2], static_cast<UINT>(7 + offset.y()));
  // A left press goes on to the view, which moves the caret.
  SendMessageA(edit, EM_SETSEL, 0, 0);
  QMouseEvent left(QEvent::MouseButtonPress, QPointF(200, 3), viewport->mapToGlobal(QPointF(200, 3)),
                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &left);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(200, 3), viewport->mapToGlobal(QPointF(200, 3)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &release);
  EXPECT_EQ(std::vector<UINT>(subclass_saw.end() - 2, subclass_saw.end()),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(selection_of(edit).cpMin, 2);  // the end of the first line
  // Moves come too; a press sent as a message reaches the subclass once and the view.
  subclass_saw.clear();
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 3), viewport->mapToGlobal(QPointF(5, 3)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &move);
  const QPoint start = QPoint(1, 3) + offset;
  SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x(), start.y()));
  EXPECT_EQ(subclass_saw, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN}));
  EXPECT_EQ(selection_of(edit).cpMin, 0);
}

TEST_F(RichEditTest, ScrollingByLines) {
  std::string text;
  for (int line = 0; line < 60; ++line) text += "line " + std::to_string(line) + "\r\n";
  const HWND edit = make_rich(RICHEDIT_CLASSA, text.c_str(), ES_AUTOHSCROLL);
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  struct tStep {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT firstLine;
  };
  const std::vector<tStep> steps = {
      {EM_LINESCROLL, 0, 10, 10}, {WM_VSCROLL, SB_LINEDOWN, 0, 11}, {WM_VSCROLL, SB_LINEUP, 0, 10},
      {EM_LINESCROLL, 0, -4, 6},  {WM_VSCROLL, SB_TOP, 0, 0},       {EM_LINESCROLL, 0, -3, 0},
  };
  for (const tStep& step : steps) {
    SendMessageA(edit, step.message, step.wParam, step.lParam);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), step.firstLine)
        << "after " << step.message << " " << step.lParam;
  }
  SendMessageA(edit, WM_VSCROLL, SB_BOTTOM, 0);
  const LRESULT last = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(last, 40);
  SendMessageA(edit, EM_LINESCROLL, 0, 100);  // no further than the end
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), last);
  // Across: a step is an average character, SB_LEFT goes back to the start.
  QScrollBar* across = view_of(edit)->horizontalScrollBar();
  SendMessageA(edit, EM_SETSEL, 0, 0);
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(std::string(400, 'w').c_str()));
  SendMessageA(edit, WM_HSCROLL, SB_LEFT, 0);
  SendMessageA(edit, WM_HSCROLL, SB_LINERIGHT, 0);
  const int step = across->value();
  EXPECT_GT(step, 0);
  SendMessageA(edit, EM_LINESCROLL, 2, 0);
  EXPECT_EQ(across->value(), 3 * step);
  SendMessageA(edit, WM_HSCROLL, SB_LEFT, 0);
  EXPECT_EQ(across->value(), 0);
  SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 0));
  EXPECT_EQ(SendMessageA(edit, EM_GETMARGINS, 0, 0), MAKELONG(3, 0));
}

}  // namespace

}  // namespace controls_rich_edit_test
