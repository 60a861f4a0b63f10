// The dialog manager: dialogs from a template in memory and from a resource library, the
// dialog procedure and its result words, default-button and focus messages, the control
// helpers, modal runs (nested, ended by EndDialog, answered by the test seam).

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/controls_private.h"
#include "platform/win32/module.h"
#include "platform/win32/test_seam.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

constexpr int kEditId = 10;
constexpr int kCheckId = 11;
constexpr UINT kAnswerMessage = WM_USER + 20;  // the procedure answers 42 through DWLP_MSGRESULT
constexpr UINT kEndMessage = WM_USER + 21;     // EndDialog with wParam

// Builds a template in the standard layout, word by word.
class tTemplateBuilder {
 public:
  tTemplateBuilder(DWORD style, const char* caption, short x, short y, short cx, short cy) {
    Dword(style | DS_SETFONT);
    Dword(0);
    count_ = words_.size();
    Word(0);
    for (short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(caption);
    Word(8);
    Text("MS Sans Serif");
  }
  tTemplateBuilder& Control(WORD atom, const char* text, WORD id, DWORD style, short x, short y, short cx,
                            short cy) {
    if (words_.size() % 2 != 0) Word(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
    Word(id);
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);
    ++words_[count_];
    return *this;
  }
  LPCDLGTEMPLATEA Get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(words_.data()); }
  size_t Size() const { return words_.size() * sizeof(WORD); }

 private:
  void Word(WORD value) { words_.push_back(value); }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  void Text(const char* text) {
    for (const char* at = text; *at != '\0'; ++at) Word(static_cast<unsigned char>(*at));
    Word(0);
  }
  std::vector<WORD> words_;
  size_t count_ = 0;
};

tTemplateBuilder sample_template(const char* caption = "Options") {
  tTemplateBuilder builder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, caption, 20, 20, 160, 80);
  builder.Control(0x82, "&Name", 99, 0, 5, 5, 40, 8)
      .Control(0x81, "start", kEditId, WS_TABSTOP | WS_BORDER, 50, 5, 80, 12)
      .Control(0x80, "Check", kCheckId, WS_TABSTOP | BS_AUTOCHECKBOX, 50, 20, 80, 10)
      .Control(0x80, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 50, 60, 40, 14);
  return builder;
}

struct tSeenInit {
  HWND focus;
  LPARAM parameter;
  std::string editText;  // the controls exist by WM_INITDIALOG
};
std::vector<tSeenInit> inits;
std::vector<UINT> commands;  // ids of BN_CLICKED
// A nested run's result, when the outer run starts one (kEndMessage with wParam 0).
INT_PTR inner_result = -100;

INT_PTR sample_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      char text[32] = {};
      GetDlgItemTextA(dialog, kEditId, text, sizeof text);
      inits.push_back({reinterpret_cast<HWND>(wParam), lParam, text});
      if (lParam != 0) PostMessageA(dialog, kEndMessage, static_cast<WPARAM>(lParam), 0);
      return TRUE;
    }
    case kAnswerMessage:
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 42);
      return TRUE;
    case kEndMessage:
      if (wParam == 1) {  // the outer dialog runs an inner one first
        const tTemplateBuilder inner = sample_template("Inner");
        inner_result = DialogBoxIndirectParamA(nullptr, inner.Get(), dialog, sample_procedure, 3);
      }
      EndDialog(dialog, static_cast<INT_PTR>(wParam) + 10);
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) commands.push_back(LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = make_recording_window(400, 300);
    ASSERT_NE(owner_, nullptr);
    inits.clear();
    commands.clear();
    inner_result = -100;
  }
  void TearDown() override {
    win32_remove_script();
    DestroyWindow(owner_);
  }
  HWND owner_ = nullptr;
};

TEST_F(DialogTest, TemplateMakesTheControlsBeforeInitDialog) {
  const tTemplateBuilder layout = sample_template();
  const HWND dialog = CreateDialogIndirectParamA(nullptr, layout.Get(), owner_, sample_procedure, 0);
  ASSERT_NE(dialog, nullptr);
  char className[16] = {};
  GetClassNameA(dialog, className, sizeof className);
  EXPECT_STREQ(className, "#32770");
  char caption[32] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Options");
  const HWND edit = GetDlgItem(dialog, kEditId);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetDlgCtrlID(edit), kEditId);
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(inits[0].focus, edit);  // the first tab stop
  EXPECT_EQ(inits[0].editText, "start");
  EXPECT_EQ(GetFocus(), edit);
  // Controls sit where their dialog units map; every one has the dialog's font.
  RECT expected{50, 5, 130, 17};
  ASSERT_TRUE(MapDialogRect(dialog, &expected));
  RECT placed{};
  GetWindowRect(edit, &placed);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&placed), 2);
  EXPECT_EQ(placed.left, expected.left);
  EXPECT_EQ(placed.top, expected.top);
  EXPECT_EQ(placed.right - placed.left, expected.right - expected.left);
  const LRESULT font = SendMessageA(dialog, WM_GETFONT, 0, 0);
  EXPECT_NE(font, 0);
  EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), font);
  // The 8-point font's units are smaller than the system font's.
  const LONG base = GetDialogBaseUnits();
  EXPECT_GT(LOWORD(base), 0);
  EXPECT_GT(HIWORD(base), 0);
  RECT unit{0, 0, 4, 8};
  MapDialogRect(dialog, &unit);
  EXPECT_LE(unit.right, LOWORD(base));
  EXPECT_LE(unit.bottom, HIWORD(base));
  DestroyWindow(dialog);
  EXPECT_FALSE(IsWindow(edit));
}

TEST_F(DialogTest, ProcedureAnswersAndDefaults) {
  const tTemplateBuilder layout = sample_template();
  const HWND dialog = CreateDialogIndirectParamA(nullptr, layout.Get(), owner_, sample_procedure, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(SendMessageA(dialog, kAnswerMessage, 0, 0), 42);
  EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(sample_procedure));
  SetWindowLongPtrA(dialog, DWLP_USER, 77);
  EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 77);
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), 0);
  SendMessageA(dialog, DM_SETDEFID, kCheckId, 0);
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(kCheckId, DC_HASDEFID));
  // The close box asks for IDCANCEL.
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_EQ(commands, (std::vector<UINT>{IDCANCEL}));
  EXPECT_TRUE(IsWindow(dialog));
  // WM_NEXTDLGCTL moves the focus by tab stops, or to the given control.
  SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kCheckId));
  SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kEditId));
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDOK)), TRUE);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
  DestroyWindow(dialog);
}

// A label of a dialog whose procedure leaves the colour messages paints on the dialog's face,
// not on white.
TEST_F(DialogTest, LabelsTakeTheDialogsColour) {
  const tTemplateBuilder layout = sample_template();
  const HWND dialog = CreateDialogIndirectParamA(nullptr, layout.Get(), owner_, sample_procedure, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  const HWND label = GetDlgItem(dialog, 99);
  ASSERT_NE(label, nullptr);
  HDC dc = GetDC(label);
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageA(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
  ReleaseDC(label, dc);
  EXPECT_EQ(brush, GetSysColorBrush(COLOR_BTNFACE));
  InvalidateRect(label, nullptr, TRUE);
  UpdateWindow(label);
  QWidget* view = win32::control_view(label);
  ASSERT_NE(view, nullptr);
  const QImage picture = view->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  picture.save("dialog_label.png");  // beside the test binary, to be looked at
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const QColor corner = picture.pixelColor(picture.width() - 1, picture.height() - 1);
  EXPECT_EQ(corner, QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, ControlHelpers) {
  const tTemplateBuilder layout = sample_template();
  const HWND dialog = CreateDialogIndirectParamA(nullptr, layout.Get(), owner_, sample_procedure, 0);
  ASSERT_NE(dialog, nullptr);
  struct tIntCase {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  };
  const tIntCase cases[] = {
      {"123", FALSE, 123, TRUE},
      {" 7 ", FALSE, 7, TRUE},
      {"-5", TRUE, static_cast<UINT>(-5), TRUE},
      {"-5", FALSE, 0, FALSE},
      {"4294967295", FALSE, 4294967295u, TRUE},
      {"4294967296", FALSE, 0, FALSE},
      {"2147483648", TRUE, 0, FALSE},
      {"-2147483648", TRUE, 0x80000000u, TRUE},
      {"12a", FALSE, 0, FALSE},
      {"", FALSE, 0, FALSE},
  };
  for (const tIntCase& test : cases) {
    ASSERT_TRUE(SetDlgItemTextA(dialog, kEditId, test.text));
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(dialog, kEditId, &translated, test.isSigned), test.value) << test.text;
    EXPECT_EQ(translated, test.translated) << test.text;
  }
  SetDlgItemInt(dialog, kEditId, static_cast<UINT>(-12), TRUE);
  char text[16] = {};
  EXPECT_EQ(GetDlgItemTextA(dialog, kEditId, text, sizeof text), 3u);
  EXPECT_STREQ(text, "-12");
  SetDlgItemInt(dialog, kEditId, static_cast<UINT>(-12), FALSE);
  GetDlgItemTextA(dialog, kEditId, text, sizeof text);
  EXPECT_STREQ(text, "4294967284");
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCheckId), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_TRUE(CheckDlgButton(dialog, kCheckId, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCheckId), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(SendDlgItemMessageA(dialog, kEditId, WM_GETTEXTLENGTH, 0, 0), 10);
  // A missing control.
  EXPECT_EQ(SendDlgItemMessageA(dialog, 555, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_FALSE(SetDlgItemTextA(dialog, 555, "x"));
  strcpy(text, "old");
  EXPECT_EQ(GetDlgItemTextA(dialog, 555, text, sizeof text), 0u);
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(CheckDlgButton(dialog, 555, BST_CHECKED));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, ModalRunsNestAndEndWithTheirResults) {
  const tTemplateBuilder layout = sample_template();
  // The outer run (parameter 1) runs an inner one (parameter 3) before it ends.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, layout.Get(), owner_, sample_procedure, 1), 11);
  EXPECT_EQ(inner_result, 13);
  ASSERT_EQ(inits.size(), 2u);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  // A template with a control of no known class makes no dialog.
  tTemplateBuilder broken(WS_POPUP, "Broken", 0, 0, 50, 50);
  broken.Control(0x99, "?", 5, 0, 0, 0, 10, 10);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, broken.Get(), owner_, sample_procedure, 0), -1);
  EXPECT_EQ(inits.size(), 2u);
}

TEST_F(DialogTest, ModalRunsAreAnsweredByTheScript) {
  const tTemplateBuilder layout = sample_template("Choose");
  win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, layout.Get(), owner_, sample_procedure, 0), IDOK);
  EXPECT_EQ(inits.size(), 1u);  // the dialog was made and initialised
  ASSERT_EQ(win32_exchanges().size(), 1u);
  EXPECT_EQ(win32_exchanges()[0].kind, "DialogBox");
  EXPECT_EQ(win32_exchanges()[0].caption, "Choose");
  EXPECT_TRUE(win32_exchanges()[0].scripted);
  // With no answer left it is cancelled.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, layout.Get(), owner_, sample_procedure, 0), IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DialogTest, TemplatesFromAResourceLibrary) {
  HMODULE module = LoadLibraryA(WIN32_IMAGE_FIXTURE);
  ASSERT_NE(module, nullptr);
  const HWND dialog = CreateDialogParamA(module, "SAMPLE_DIALOG", owner_, sample_procedure, 0);
  ASSERT_NE(dialog, nullptr);
  char caption[32] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Sample");
  char text[32] = {};
  GetDlgItemTextA(dialog, 100, text, sizeof text);
  EXPECT_STREQ(text, "Name");
  EXPECT_NE(GetDlgItem(dialog, IDOK), nullptr);
  EXPECT_FALSE(IsWindowVisible(dialog));  // no WS_VISIBLE in the template
  DestroyWindow(dialog);
  EXPECT_EQ(CreateDialogParamA(module, "NO_SUCH_DIALOG", owner_, sample_procedure, 0), nullptr);
  EXPECT_EQ(DialogBoxParamA(module, "NO_SUCH_DIALOG", owner_, sample_procedure, 0), -1);
  FreeLibrary(module);
}

// An empty template whose style and box are overwritten, as the GUI library builds every
// dialog: a child dialog sits in its parent's client area, a pop-up with DS_ABSALIGN on the
// screen, one without it from the parent's client origin.
TEST_F(DialogTest, EmptyTemplateAsChildAndPopUp) {
  const tTemplateBuilder empty(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "", 18, 18, 142, 92);
  struct tPlacement {
    DWORD style;
    bool child;
    bool fromOwner;
  };
  const tPlacement cases[] = {
      {0x40000041u, true, false},  // WS_CHILD | DS_SETFONT | DS_ABSALIGN
      {0x80C800C1u, false,
       false},  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_ABSALIGN
      {0x80C800C0u, false, true},  // the same without DS_ABSALIGN
  };
  MoveWindow(owner_, 100, 80, 400, 300, TRUE);
  POINT ownerOrigin{0, 0};
  ClientToScreen(owner_, &ownerOrigin);
  for (const tPlacement& test : cases) {
    SCOPED_TRACE(test.style);
    DLGTEMPLATE block[9] = {};  // 130 bytes and more, zeroed
    ASSERT_LE(empty.Size(), 128u);
    std::memcpy(block, empty.Get(), empty.Size());
    block[0].style = test.style;
    block[0].x = 10;
    block[0].y = 20;
    block[0].cx = 40;
    block[0].cy = 16;
    const HWND dialog = CreateDialogIndirectParamA(nullptr, block, owner_, sample_procedure, 0);
    ASSERT_NE(dialog, nullptr);
    RECT area{10, 20, 50, 36};
    MapDialogRect(dialog, &area);
    RECT placed{};
    GetWindowRect(dialog, &placed);
    POINT origin{0, 0};
    if (test.child || test.fromOwner) origin = ownerOrigin;
    EXPECT_EQ(placed.left, area.left + origin.x);
    EXPECT_EQ(placed.top, area.top + origin.y);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, area.right - area.left);
    EXPECT_EQ(client.bottom, area.bottom - area.top);
    EXPECT_EQ(GetParent(dialog), owner_);
    EXPECT_EQ((GetWindowLongPtrA(dialog, GWL_STYLE) & WS_CHILD) != 0, test.child);
    DestroyWindow(dialog);
  }
}

}  // namespace
