// Common dialogs: file names in the system's forms (one, several, too long, invalid), the
// folder choice, colours with the custom table, fonts that round-trip, the modeless find and
// replace windows and their message, the print dialog's printer records and context, and the
// page set-up margins and sample page. Modal dialogs are answered by the test script.

#include <gtest/gtest.h>

#include <QFile>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/common_dialogs_private.h"
#include "platform/win32/test_seam.h"
#include "tests/platform/win32/win32_test_support.h"

namespace common_dialogs_test {

using namespace win32;

namespace {

class CommonDialogsTest : public ::testing::Test {
 protected:
  void TearDown() override { win32_remove_script(); }
};

// The parts of a zero-separated result ("a\0b\0\0" gives a and b).
std::vector<std::string> parts_of(const char* buffer) {
  std::vector<std::string> parts;
  while (*buffer != '\0') {
    parts.emplace_back(buffer);
    buffer += parts.back().size() + 1;
  }
  return parts;
}

TEST_F(CommonDialogsTest, OpenFileNamesComeBackInTheSystemForms) {
  struct tCase {
    const char* name;
    DWORD flags;
    std::vector<std::string> chosen;
    DWORD bufferSize;
    BOOL result;
    DWORD error;
    std::vector<std::string> parts;
    WORD offset;
    WORD extension;
  };
  const std::vector<tCase> cases = {
      {"one file, program's form",
       OFN_FILEMUSTEXIST,
       {"C:\\models\\sales.sql"},
       512,
       TRUE,
       0,
       {"/models/sales.sql"},
       8,
       14},
      {"several files",
       OFN_ALLOWMULTISELECT | OFN_EXPLORER,
       {"/m/a.sql", "/m/b"},
       2048,
       TRUE,
       0,
       {"/m", "a.sql", "b"},
       3,
       0},
      {"one of a multiple selection",
       OFN_ALLOWMULTISELECT | OFN_EXPLORER,
       {"/m/a.sql"},
       2048,
       TRUE,
       0,
       {"/m/a.sql"},
       3,
       5},
      {"buffer too small", 0, {"/a/very/long/name.txt"}, 10, FALSE, FNERR_BUFFERTOOSMALL, {}, 0, 0},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    win32_install_script({{"GetOpenFileName", 1, "", test.chosen, {2}}});
    std::vector<char> buffer(test.bufferSize, 'x');
    std::strcpy(buffer.data(), "start.sql");
    char title[16] = {};
    OPENFILENAMEA dialog{};
    dialog.lpstrFilter = "Scripts (*.sql)\0*.sql\0All Files (*.*)\0*.*\0";
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = test.bufferSize;
    dialog.lpstrFileTitle = title;
    dialog.nMaxFileTitle = sizeof title;
    dialog.lpstrTitle = "Open Script";
    dialog.Flags = test.flags;
    EXPECT_EQ(GetOpenFileNameA(&dialog), test.result);
    EXPECT_EQ(CommDlgExtendedError(), test.error);
    ASSERT_EQ(win32_exchanges().size(), 1u);
    EXPECT_EQ(win32_exchanges()[0].kind, "GetOpenFileName");
    EXPECT_EQ(win32_exchanges()[0].caption, "Open Script");
    EXPECT_EQ(win32_exchanges()[0].text, "start.sql");
    EXPECT_EQ(win32_exchanges()[0].flags, test.flags);
    if (test.result) {
      EXPECT_EQ(parts_of(buffer.data()), test.parts);
      EXPECT_EQ(dialog.nFileOffset, test.offset);
      EXPECT_EQ(dialog.nFileExtension, test.extension);
      EXPECT_EQ(dialog.nFilterIndex, 2u);
    } else {
      WORD needed = 0;
      std::memcpy(&needed, buffer.data(), sizeof needed);
      EXPECT_EQ(needed, 22);  // the name and its NUL
    }
  }
}

TEST_F(CommonDialogsTest, FilterListsBecomeQtNameFilters) {
  EXPECT_EQ(file_name_filters("Printer Files (*.prn)\0*.prn\0All Files (*.*)\0*.*\0"),
            (QStringList{"Printer Files (*.prn)", "All Files (*.*)"}));
  EXPECT_EQ(file_name_filters("Scripts\0*.sql;*.tcl\0"), (QStringList{"Scripts (*.sql *.tcl)"}));
  EXPECT_EQ(file_name_filters("Odd\0"), QStringList{});  // a name without patterns ends the list
  EXPECT_EQ(file_name_filters(nullptr), QStringList{});
}

TEST_F(CommonDialogsTest, OpenFileRefusesAnInvalidInitialNameAndCancelsCleanly) {
  win32_install_script({{"GetOpenFileName", 1, "", {"/m/x.sql"}, {}}, {"ChooseColor", 1, "", {}, {0}}});
  char buffer[512] = "bad|name";
  OPENFILENAMEA dialog{};
  dialog.lpstrFile = buffer;
  dialog.nMaxFile = sizeof buffer;
  // Refused before any dialog shows, so the caller can retry with an empty name.
  EXPECT_FALSE(GetOpenFileNameA(&dialog));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);
  EXPECT_TRUE(win32_exchanges().empty());
  buffer[0] = '\0';
  EXPECT_TRUE(GetSaveFileNameA(&dialog) == FALSE);  // the script's answer is for another kind
  EXPECT_TRUE(win32_exchanges().back().mismatch);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_TRUE(GetOpenFileNameA(&dialog) == FALSE);  // a colour answer does not open files
  EXPECT_TRUE(win32_exchanges().back().mismatch);
  // Without answers the dialog is cancelled and recorded as unscripted.
  EXPECT_FALSE(GetOpenFileNameA(&dialog));
  EXPECT_FALSE(win32_exchanges().back().scripted);
  OPENFILENAMEA empty{};
  EXPECT_FALSE(GetOpenFileNameA(&empty));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

TEST_F(CommonDialogsTest, FolderChoiceGivesAPathAndItsName) {
  win32_install_script(
      {{"SHBrowseForFolder", 1, "", {"/tmp/models/"}, {}}, {"SHBrowseForFolder", 0, "", {}, {}}});
  char display[MAX_PATH] = {};
  BROWSEINFOA browse{};
  browse.pszDisplayName = display;
  browse.lpszTitle = "Model folder";
  PIDLIST_ABSOLUTE list = SHBrowseForFolderA(&browse);
  ASSERT_NE(list, nullptr);
  char path[MAX_PATH] = {};
  EXPECT_TRUE(SHGetPathFromIDListA(list, path));
  EXPECT_STREQ(path, "/tmp/models");
  EXPECT_STREQ(display, "models");
  EXPECT_EQ(win32_exchanges()[0].caption, "Model folder");
  CoTaskMemFree(list);
  EXPECT_FALSE(SHGetPathFromIDListA(list, path));   // freed
  EXPECT_EQ(SHBrowseForFolderA(&browse), nullptr);  // cancelled
  EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
  CoTaskMemFree(nullptr);
}

TEST_F(CommonDialogsTest, ColourChoiceWritesTheCustomColoursBack) {
  COLORREF custom[16];
  for (COLORREF& colour : custom) colour = RGB(255, 255, 255);
  CHOOSECOLORA dialog{};
  dialog.rgbResult = RGB(1, 2, 3);
  dialog.lpCustColors = custom;
  dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
  win32_install_script(
      {{"ChooseColor", 1, "", {}, {static_cast<int32_t>(RGB(10, 20, 30)), 0x0000FF, 0x00FF00}},
       {"ChooseColor", 0, "", {}, {0x123456}}});
  ASSERT_TRUE(ChooseColorA(&dialog));
  EXPECT_EQ(dialog.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(custom[0], 0x0000FFu);
  EXPECT_EQ(custom[1], 0x00FF00u);
  EXPECT_EQ(custom[2], RGB(255, 255, 255));
  // A cancel leaves the colour as it was.
  EXPECT_FALSE(ChooseColorA(&dialog));
  EXPECT_EQ(dialog.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(win32_exchanges()[0].flags, CC_RGBINIT | CC_FULLOPEN);
  dialog.lpCustColors = nullptr;
  EXPECT_FALSE(ChooseColorA(&dialog));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

TEST_F(CommonDialogsTest, FontChoiceFillsTheRecordsAndKeepsWhatWasNotChanged) {
  struct tCase {
    const char* name;
    DWORD flags;
    tScriptedAnswer answer;
    const char* face;
    LONG height;
    LONG weight;
    BYTE italic;
    BYTE underline;
    INT pointSize;
    COLORREF colour;
  };
  const std::vector<tCase> cases = {
      {"everything chosen, with effects",
       CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT,
       {"ChooseFont", 1, "", {"Liberation Mono"}, {120, 700, 1, 1, 0, 0xFF}},
       "Liberation Mono",
       -16,
       700,
       1,
       1,
       120,
       0xFF},
      {"effects not offered",
       CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT,
       {"ChooseFont", 1, "", {"Liberation Mono"}, {120, 700, 1, 1, 0, 0xFF}},
       "Liberation Mono",
       -16,
       700,
       1,
       0,
       120,
       0x00AA00},
      {"only OK: the initial font round-trips",
       CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT,
       {"ChooseFont", 1, "", {}, {}},
       "MS Sans Serif",
       -13,
       FW_NORMAL,
       0,
       0,
       98,
       0x00AA00},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    LOGFONTA font{};
    font.lfHeight = -13;
    font.lfWeight = FW_NORMAL;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    CHOOSEFONTA dialog{};
    dialog.lpLogFont = &font;
    dialog.Flags = test.flags;
    dialog.rgbColors = 0x00AA00;
    win32_install_script({test.answer});
    ASSERT_TRUE(ChooseFontA(&dialog));
    EXPECT_STREQ(font.lfFaceName, test.face);
    EXPECT_EQ(font.lfHeight, test.height);
    EXPECT_EQ(font.lfWeight, test.weight);
    EXPECT_EQ(font.lfItalic, test.italic);
    EXPECT_EQ(font.lfUnderline, test.underline);
    EXPECT_EQ(dialog.iPointSize, test.pointSize);
    EXPECT_EQ(dialog.rgbColors, test.colour);
    EXPECT_EQ(win32_exchanges()[0].text, "MS Sans Serif");
    EXPECT_EQ(dialog.nFontType & (BOLD_FONTTYPE | REGULAR_FONTTYPE),
              test.weight >= FW_BOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE);
  }
  win32_install_script({{"ChooseFont", 0, "", {}, {}}});
  LOGFONTA font{};
  CHOOSEFONTA dialog{};
  dialog.lpLogFont = &font;
  EXPECT_FALSE(ChooseFontA(&dialog));
  dialog.lpLogFont = nullptr;
  EXPECT_FALSE(ChooseFontA(&dialog));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

// The owner of the find windows: copies what each registered message brings.
struct tFindReport {
  DWORD flags;
  std::string findWhat;
  std::string replaceWith;
  const FINDREPLACEA* record;
};
std::vector<tFindReport> find_reports;

LRESULT find_owner_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == RegisterWindowMessageA(FINDMSGSTRINGA)) {
    const auto* record = reinterpret_cast<const FINDREPLACEA*>(lParam);
    find_reports.push_back({record->Flags, record->lpstrFindWhat,
                            record->lpstrReplaceWith != nullptr ? record->lpstrReplaceWith : "", record});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class FindReplaceTest : public CommonDialogsTest {
 protected:
  void SetUp() override {
    find_reports.clear();
    owner_ = make_parent_window("FindOwner", find_owner_procedure, 300, 200);
    std::strcpy(findText_, "customer");
    std::strcpy(replaceText_, "client");
    record_.lStructSize = sizeof record_;
    record_.hwndOwner = owner_;
    record_.lpstrFindWhat = findText_;
    record_.wFindWhatLen = 12;
    record_.lpstrReplaceWith = replaceText_;
    record_.wReplaceWithLen = sizeof replaceText_;
  }
  void TearDown() override {
    if (IsWindow(owner_)) DestroyWindow(owner_);
    CommonDialogsTest::TearDown();
  }
  void click(HWND window, int id) { SendMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0); }

  HWND owner_ = nullptr;
  char findText_[121] = {};
  char replaceText_[121] = {};
  FINDREPLACEA record_{};
};

TEST_F(FindReplaceTest, FindWindowReportsItsChoicesToTheOwner) {
  record_.Flags = FR_DOWN | FR_MATCHCASE;
  win32_install_script({});
  const HWND find = FindTextA(&record_);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(GetParent(find), owner_);  // owned
  ASSERT_EQ(win32_exchanges().size(), 1u);
  EXPECT_EQ(win32_exchanges()[0].kind, "FindText");
  EXPECT_EQ(win32_exchanges()[0].text, "customer");
  char shown[64] = {};
  GetWindowTextA(GetDlgItem(find, FR_ID_FINDWHAT), shown, sizeof shown);
  EXPECT_STREQ(shown, "customer");
  EXPECT_EQ(SendMessageA(GetDlgItem(find, FR_ID_MATCHCASE), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(GetDlgItem(find, FR_ID_DOWN), BM_GETCHECK, 0, 0), BST_CHECKED);

  click(find, IDOK);
  ASSERT_EQ(find_reports.size(), 1u);
  EXPECT_EQ(find_reports[0].record, &record_);
  EXPECT_EQ(find_reports[0].flags, FR_FINDNEXT | FR_DOWN | FR_MATCHCASE);

  // The user's changes: a longer text is cut to the buffer, options and direction follow.
  SetWindowTextA(GetDlgItem(find, FR_ID_FINDWHAT), "order_lines_total");
  click(find, FR_ID_MATCHCASE);
  click(find, FR_ID_WHOLEWORD);
  click(find, FR_ID_UP);
  click(find, IDOK);
  ASSERT_EQ(find_reports.size(), 2u);
  EXPECT_EQ(find_reports[1].findWhat, "order_lines");  // 11 bytes and the NUL
  EXPECT_EQ(find_reports[1].flags, FR_FINDNEXT | FR_WHOLEWORD);

  // An empty text leaves nothing to find.
  SetWindowTextA(GetDlgItem(find, FR_ID_FINDWHAT), "");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(find, IDOK)));

  // Cancel tells the owner the window is closing, then it is gone.
  click(find, IDCANCEL);
  ASSERT_EQ(find_reports.size(), 3u);
  EXPECT_EQ(find_reports[2].flags & (FR_DIALOGTERM | FR_FINDNEXT), FR_DIALOGTERM);
  EXPECT_FALSE(IsWindow(find));
}

TEST_F(FindReplaceTest, TheDialogKeyboardDrivesTheFindWindow) {
  record_.Flags = FR_DOWN;
  const HWND find = FindTextA(&record_);
  ASSERT_NE(find, nullptr);
  const HWND edit = GetDlgItem(find, FR_ID_FINDWHAT);
  EXPECT_EQ(GetFocus(), edit);
  MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(find, &enter));  // Enter: the default button, Find Next
  ASSERT_EQ(find_reports.size(), 1u);
  EXPECT_EQ(find_reports[0].flags & (FR_FINDNEXT | FR_DOWN), FR_FINDNEXT | FR_DOWN);
  MSG escape{edit, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(find, &escape));  // Escape: Cancel, the window closes
  ASSERT_EQ(find_reports.size(), 2u);
  EXPECT_NE(find_reports[1].flags & FR_DIALOGTERM, 0u);
  EXPECT_FALSE(IsWindow(find));
}

TEST_F(FindReplaceTest, TheLoopRunsWithTheFindWindowBesideItsOwner) {
  const HWND find = FindTextA(&record_);
  ASSERT_NE(find, nullptr);
  // Two top-level windows once passed the activation to each other without end.
  EXPECT_LT(pump_messages(), 1000);
  SetActiveWindow(owner_);
  EXPECT_LT(pump_messages(), 1000);
  EXPECT_EQ(GetActiveWindow(), owner_);
  SetActiveWindow(find);
  EXPECT_LT(pump_messages(), 1000);
  EXPECT_EQ(GetActiveWindow(), find);
  EXPECT_TRUE(IsWindow(find));
}

TEST_F(FindReplaceTest, ReplaceWindowAndItsLimits) {
  record_.Flags = FR_HIDEUPDOWN;
  const HWND replace = ReplaceTextA(&record_);
  ASSERT_NE(replace, nullptr);
  EXPECT_EQ(GetDlgItem(replace, FR_ID_UP), nullptr);
  SetWindowTextA(GetDlgItem(replace, FR_ID_REPLACEWITH), "buyer");
  click(replace, FR_ID_REPLACEALL);
  click(replace, FR_ID_REPLACE);
  ASSERT_EQ(find_reports.size(), 2u);
  EXPECT_EQ(find_reports[0].flags & (FR_REPLACEALL | FR_REPLACE | FR_FINDNEXT), FR_REPLACEALL);
  EXPECT_EQ(find_reports[0].replaceWith, "buyer");
  EXPECT_EQ(find_reports[1].flags & (FR_REPLACEALL | FR_REPLACE), FR_REPLACE);
  // The owner closing it: no message.
  DestroyWindow(replace);
  EXPECT_EQ(find_reports.size(), 2u);
  // A window that goes with its owner says nothing either.
  const HWND find = FindTextA(&record_);
  ASSERT_NE(find, nullptr);
  DestroyWindow(owner_);
  EXPECT_FALSE(IsWindow(find));
  EXPECT_EQ(find_reports.size(), 2u);

  owner_ = make_parent_window("FindOwner", find_owner_procedure, 100, 100);
  record_.hwndOwner = owner_;
  record_.wFindWhatLen = 0;
  EXPECT_EQ(FindTextA(&record_), nullptr);
  EXPECT_EQ(CommDlgExtendedError(), FRERR_BUFFERLENGTHZERO);
  record_.wFindWhatLen = 12;
  record_.hwndOwner = nullptr;
  EXPECT_EQ(FindTextA(&record_), nullptr);
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

// The three texts of a DEVNAMES block.
std::vector<std::string> names_of(HGLOBAL block) {
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (bytes == nullptr) return {};
  DEVNAMES names{};
  std::memcpy(&names, bytes, sizeof names);
  std::vector<std::string> texts{bytes + names.wDriverOffset, bytes + names.wDeviceOffset,
                                 bytes + names.wOutputOffset, std::to_string(names.wDefault)};
  GlobalUnlock(block);
  return texts;
}

TEST_F(CommonDialogsTest, PrintDialogGivesThePdfPrinterAndTheUsersChoices) {
  PRINTDLGA dialog{};
  dialog.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  ASSERT_TRUE(PrintDlgA(&dialog));
  EXPECT_EQ(names_of(dialog.hDevNames), (std::vector<std::string>{"dalvo", "PDF", "PDF:", "1"}));
  {
    const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(mode->dmSize, sizeof(DEVMODEA));
    GlobalUnlock(dialog.hDevMode);
  }
  ASSERT_NE(dialog.hDC, nullptr);
  EXPECT_EQ(GetDeviceCaps(dialog.hDC, TECHNOLOGY), DT_RASPRINTER);
  // The returned context prints to PDF.
  const std::string pdf = testing::TempDir() + "/print_dialog.pdf";
  DOCINFOA document{sizeof(DOCINFOA), "Model", pdf.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dialog.hDC, &document), 0);
  StartPage(dialog.hDC);
  Rectangle(dialog.hDC, 10, 10, 100, 100);
  EndPage(dialog.hDC);
  EXPECT_GT(EndDoc(dialog.hDC), 0);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  DeleteDC(dialog.hDC);
  // Defaults are only given into empty handles.
  EXPECT_FALSE(PrintDlgA(&dialog));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);

  // The user's choices; a selection the caller does not offer is dropped.
  win32_install_script(
      {{"PrintDlg", 1, "", {}, {3, static_cast<int32_t>(PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE), 2, 5}},
       {"PrintDlg", 0, "", {}, {}},
       {"PrintDlg", 1, "", {}, {0}}});
  dialog.hDC = nullptr;
  dialog.Flags = PD_NOSELECTION;
  dialog.nMinPage = 1;
  dialog.nMaxPage = 9;
  ASSERT_TRUE(PrintDlgA(&dialog));
  EXPECT_EQ(dialog.Flags, PD_NOSELECTION | PD_PAGENUMS | PD_PRINTTOFILE);
  EXPECT_EQ(dialog.nCopies, 3);
  EXPECT_EQ(dialog.nFromPage, 2);
  EXPECT_EQ(dialog.nToPage, 5);
  EXPECT_EQ(dialog.hDC, nullptr);  // not asked for
  EXPECT_EQ(names_of(dialog.hDevNames)[1], "PDF");
  EXPECT_EQ(win32_exchanges()[0].flags, PD_NOSELECTION);
  // Cancel changes nothing; a copy count below one becomes one.
  EXPECT_FALSE(PrintDlgA(&dialog));
  EXPECT_EQ(dialog.nCopies, 3);
  ASSERT_TRUE(PrintDlgA(&dialog));
  EXPECT_EQ(dialog.nCopies, 1);
  GlobalFree(dialog.hDevMode);
  GlobalFree(dialog.hDevNames);
}

TEST_F(CommonDialogsTest, PrintDialogOffersThePdfPrinterAndTheMachinesAndRefusesOthers) {
  // The printer chosen reaches the names, and a context made from them prints there.
  win32_install_script({{"PrintDlg", 1, "", {"PDF"}, {1}}});
  PRINTDLGA dialog{};
  dialog.Flags = PD_RETURNDC;
  ASSERT_TRUE(PrintDlgA(&dialog));
  ASSERT_FALSE(win32_exchanges().empty());
  const std::vector<std::string> offered = win32_exchanges().back().items;
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.front(), "PDF") << "the PDF printer comes first";
  const auto* names = static_cast<const char*>(GlobalLock(dialog.hDevNames));
  ASSERT_NE(names, nullptr);
  DEVNAMES offsets{};
  std::memcpy(&offsets, names, sizeof offsets);
  EXPECT_EQ(std::string(names + offsets.wDeviceOffset), "PDF");
  EXPECT_EQ(std::string(names + offsets.wOutputOffset), "PDF:");
  GlobalUnlock(dialog.hDevNames);
  EXPECT_NE(dialog.hDC, nullptr);
  DeleteDC(dialog.hDC);

  // A printer the machine does not have is no choice: the dialog fails and says why.
  win32_install_script({{"PrintDlg", 1, "", {"a printer that is not here"}, {1}}});
  PRINTDLGA refused{};
  refused.hDevMode = dialog.hDevMode;
  refused.hDevNames = dialog.hDevNames;
  refused.Flags = PD_RETURNDC;
  EXPECT_FALSE(PrintDlgA(&refused));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_PRINTERNOTFOUND);
  EXPECT_EQ(refused.hDC, nullptr);
  GlobalFree(dialog.hDevMode);
  GlobalFree(dialog.hDevNames);
}

TEST_F(CommonDialogsTest, PageSetupMarginsInEitherUnit) {
  struct tCase {
    DWORD flags;
    RECT given;
    std::vector<int32_t> chosen;
    RECT expected;
    POINT paper;
  };
  const std::vector<tCase> cases = {
      {PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES,
       {1000, 1000, 1000, 1000},
       {500, 250, 750, 1000},
       {500, 250, 750, 1000},
       {8268, 11693}},
      {PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS,
       {2000, 2000, 2000, 2000},
       {1500},
       {1500, 2000, 2000, 2000},
       {21000, 29700}},
      // Below the minimum margins and past the middle of the paper they are held back.
      {PSD_MARGINS | PSD_MINMARGINS | PSD_INTHOUSANDTHSOFINCHES,
       {0, 0, 0, 0},
       {100, 9000, 0, 0},
       {300, 5846, 300, 300},
       {8268, 11693}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.flags);
    win32_install_script({{"PageSetupDlg", 1, "", {}, test.chosen}});
    PAGESETUPDLGA dialog{};
    dialog.Flags = test.flags;
    dialog.rtMargin = test.given;
    dialog.rtMinMargin = {300, 300, 300, 300};
    ASSERT_TRUE(PageSetupDlgA(&dialog));
    EXPECT_EQ(dialog.rtMargin.left, test.expected.left);
    EXPECT_EQ(dialog.rtMargin.top, test.expected.top);
    EXPECT_EQ(dialog.rtMargin.right, test.expected.right);
    EXPECT_EQ(dialog.rtMargin.bottom, test.expected.bottom);
    EXPECT_EQ(dialog.ptPaperSize.x, test.paper.x);
    EXPECT_EQ(dialog.ptPaperSize.y, test.paper.y);
    EXPECT_NE(dialog.hDevMode, nullptr);
    GlobalFree(dialog.hDevMode);
    GlobalFree(dialog.hDevNames);
  }
  win32_install_script({{"PageSetupDlg", 0, "", {}, {1}}});
  PAGESETUPDLGA cancelled{};
  cancelled.Flags = PSD_MARGINS;
  cancelled.rtMargin = {7, 7, 7, 7};
  EXPECT_FALSE(PageSetupDlgA(&cancelled));
  EXPECT_EQ(cancelled.rtMargin.left, 7);
  EXPECT_EQ(cancelled.hDevMode, nullptr);
}

TEST_F(CommonDialogsTest, PageSetupChoosesThePaperAndOrientationTheDeviceModeKeeps) {
  struct tCase {
    const char* what;
    std::vector<int32_t> chosen;  // margins, then paper and orientation
    SHORT paper, orientation;
    POINT size;  // thousandths of an inch
  };
  const std::vector<tCase> cases = {
      {"nothing chosen: A4 portrait", {1000, 1000, 1000, 1000}, DMPAPER_A4, DMORIENT_PORTRAIT, {8268, 11693}},
      {"A4 landscape",
       {1000, 1000, 1000, 1000, DMPAPER_A4, DMORIENT_LANDSCAPE},
       DMPAPER_A4,
       DMORIENT_LANDSCAPE,
       {11693, 8268}},
      {"Letter portrait",
       {1000, 1000, 1000, 1000, DMPAPER_LETTER, DMORIENT_PORTRAIT},
       DMPAPER_LETTER,
       DMORIENT_PORTRAIT,
       {8500, 11000}},
      {"Letter landscape",
       {1000, 1000, 1000, 1000, DMPAPER_LETTER, DMORIENT_LANDSCAPE},
       DMPAPER_LETTER,
       DMORIENT_LANDSCAPE,
       {11000, 8500}},
      {"an unknown paper is not taken",
       {1000, 1000, 1000, 1000, 999, 7},
       DMPAPER_A4,
       DMORIENT_PORTRAIT,
       {8268, 11693}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    win32_install_script({{"PageSetupDlg", 1, "", {}, test.chosen}});
    PAGESETUPDLGA dialog{};
    dialog.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
    dialog.rtMargin = {1000, 1000, 1000, 1000};
    ASSERT_TRUE(PageSetupDlgA(&dialog));
    EXPECT_EQ(dialog.ptPaperSize.x, test.size.x);
    EXPECT_EQ(dialog.ptPaperSize.y, test.size.y);
    const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmPaperSize, test.paper);
    EXPECT_EQ(mode->dmOrientation, test.orientation);
    GlobalUnlock(dialog.hDevMode);
    // The print dialog and the next page set-up keep what was chosen.
    win32_install_script({{"PrintDlg", 1, "", {}, {2}}, {"PageSetupDlg", 1, "", {}, {1000}}});
    PRINTDLGA print{};
    print.hDevMode = dialog.hDevMode;
    print.hDevNames = dialog.hDevNames;
    ASSERT_TRUE(PrintDlgA(&print));
    dialog.hDevMode = print.hDevMode;
    dialog.hDevNames = print.hDevNames;
    ASSERT_TRUE(PageSetupDlgA(&dialog));
    EXPECT_EQ(dialog.ptPaperSize.x, test.size.x);
    EXPECT_EQ(dialog.ptPaperSize.y, test.size.y);
    mode = static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode));
    EXPECT_EQ(mode->dmPaperSize, test.paper);
    EXPECT_EQ(mode->dmOrientation, test.orientation);
    GlobalUnlock(dialog.hDevMode);
    GlobalFree(dialog.hDevMode);
    GlobalFree(dialog.hDevNames);
  }
}

std::vector<UINT> paint_messages;
RECT painted_margins{};
UINT_PTR paint_hook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  paint_messages.push_back(message);
  if (message != WM_PSD_MARGINRECT) return FALSE;
  painted_margins = *reinterpret_cast<const RECT*>(lParam);
  HDC dc = reinterpret_cast<HDC>(wParam);
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HGDIOBJ previous = SelectObject(dc, blue);
  MoveToEx(dc, painted_margins.left, painted_margins.top, nullptr);
  LineTo(dc, painted_margins.right, painted_margins.top);
  SelectObject(dc, previous);
  DeleteObject(blue);
  return TRUE;
}

TEST_F(CommonDialogsTest, PageSampleIsDrawnThroughThePaintHookOnlyWhenAsked) {
  PAGESETUPDLGA dialog{};
  dialog.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES | PSD_ENABLEPAGEPAINTHOOK | PSD_DISABLEPAGEPAINTING;
  dialog.rtMargin = {2067, 1000, 2067, 1000};  // a quarter of the width on each side
  dialog.lpfnPagePaintHook = paint_hook;
  paint_messages.clear();
  const QImage sample = page_setup_sample(dialog, 210, 297);
  EXPECT_EQ(paint_messages, (std::vector<UINT>{WM_PSD_PAGESETUPDLG, WM_PSD_FULLPAGERECT, WM_PSD_MINMARGINRECT,
                                               WM_PSD_MARGINRECT, WM_PSD_GREEKTEXTRECT}));
  // The margin rectangle lies a quarter of the page in from each side.
  const int pageWidth = painted_margins.right - painted_margins.left;
  EXPECT_NEAR(pageWidth, 100, 2);
  EXPECT_EQ(sample.pixel((painted_margins.left + painted_margins.right) / 2, painted_margins.top) & 0xFFFFFFu,
            0x0000FFu);
  // Without the hook flag the hook is not called and the default picture is drawn.
  dialog.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
  paint_messages.clear();
  const QImage plain = page_setup_sample(dialog, 210, 297);
  EXPECT_TRUE(paint_messages.empty());
  EXPECT_NE(plain, sample);
}

}  // namespace

}  // namespace common_dialogs_test
