// The editor window: token colours of a model's code documents grabbed to PNG, a column block,
// the caret, the clipboard with its column format, Find and Replace, the text operations and
// printing to PDF.

#include "editor/edit_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/model_source.h"
#include "gui/menu.h"
#include "gui/printer.h"
#include "tests/editor/edit_view_support.h"
#include "tests/support/full_disk.h"
#include "tests/support/installed_model.h"
#include "tests/support/temp_folder.h"

namespace edit_view_test {

using namespace editor_test;
using tLines = std::vector<std::string>;

namespace {

// Where the client area starts in a grab of the window.
QPoint client_origin(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return {static_cast<int>(origin.x - outer.left), static_cast<int>(origin.y - outer.top)};
}

QColor colour_of(COLORREF colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// How many pixels of the cell (display column, screen row) are within a small distance of the
// colour.
int pixels_like(const QImage& image, const tEditorWindow& editor, int column, int row, QColor colour,
                int tolerance = 40) {
  const QPoint origin = client_origin(editor.Handle());
  const int width = editor->GetCharWidth();
  const int height = editor->GetLineHeight();
  const int left = origin.x() + editor->MarginPixels() + column * width;
  const int top = origin.y() + row * height;
  int count = 0;
  for (int y = top; y < top + height && y < image.height(); ++y)
    for (int x = left; x < left + width && x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
              std::abs(pixel.blue() - colour.blue()) <=
          tolerance)
        ++count;
    }
  return count;
}

class EditViewTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    previous_ = set_code_document_factory(editor_code_document_factory());
    tInstalledModelEnvironment::SetUp();
    start_gui();
  }
  void TearDown() override {
    tInstalledModelEnvironment::TearDown();
    set_code_document_factory(previous_);
  }

 private:
  tCodeDocumentFactory* previous_ = nullptr;
};

}  // namespace

TEST_F(EditViewTest, TheSqlDocumentOfAMysql5ModelInTokenColoursWithAColumnBlockAndTheCaret) {
  CreateModel("Shop", "MYSQL 5");
  tEditorWindow editor(model->GetSourceDoc(false));
  editor.Lines(
      {"select name, 42 -- all names", "from shop where city = 'Oslo'", "/* a comment", "over lines */ and"});
  editor->ScrollTo(0, 0);
  const QImage plain = grab(editor.Handle(), "editor_sql_mysql5");
  ASSERT_FALSE(plain.isNull());
  const QColor keyword = colour_of(0xFF0000);
  const QColor comment = colour_of(0x00A000);
  const QColor text = colour_of(GetSysColor(COLOR_WINDOWTEXT));
  const QColor string = colour_of(0x808040);
  const QColor number = colour_of(0x800000);
  struct tCell {
    const char* what;
    int column, row;
    QColor colour;
  };
  const tCell cells[] = {
      {"s of select", 0, 0, keyword},  {"n of name", 7, 0, text},
      {"4 of 42", 13, 0, number},      {"a of the comment", 19, 0, comment},
      {"f of from", 0, 1, keyword},    {"w of where", 10, 1, keyword},
      {"O of 'Oslo'", 24, 1, string},  {"a of the block comment", 3, 2, comment},
      {"o of its end", 0, 3, comment}, {"a of and", 14, 3, keyword},
  };
  for (const tCell& cell : cells)
    EXPECT_GT(pixels_like(plain, editor, cell.column, cell.row, cell.colour, 60), 0) << cell.what;
  // No key-word colour in an identifier.
  EXPECT_EQ(pixels_like(plain, editor, 8, 0, keyword, 60), 0);

  // A column block over rows 0 to 3, display columns 2 to 9: past the end of the shorter rows
  // the block shows in the selection colour too.
  editor->Select({2, 0}, {9, 3});
  editor->SetColumnBlock(true);
  editor->SetCaretPosition({9, 3});
  editor->Invalidate(false);
  const QImage block = grab(editor.Handle(), "editor_sql_mysql5_block");
  const QColor selected = colour_of(GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_GT(pixels_like(block, editor, 5, 2, selected, 10), 20);
  EXPECT_EQ(pixels_like(block, editor, 12, 2, selected, 10), 0);
  EXPECT_EQ(pixels_like(block, editor, 1, 1, selected, 10), 0);
  // The caret stands at the left edge of its column, drawn over the window as it is shown.
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_EQ(caret.x, editor->MarginPixels() + 9 * editor->GetCharWidth());
  EXPECT_EQ(caret.y, 3 * editor->GetLineHeight());
  EXPECT_TRUE(win32_caret_visible());
}

TEST_F(EditViewTest, TheTemplateDocumentInTokenColours) {
  CreateModel("Shop", "MYSQL 5");
  tEditorWindow editor(model->GetSourceDoc(true));
  editor.Lines({"# the entities", "foreach e [get_ents] {", "  puts \"name\" ; set n 7", "}"});
  editor->ScrollTo(0, 0);
  const QImage image = grab(editor.Handle(), "editor_template");
  EXPECT_GT(pixels_like(image, editor, 6, 0, colour_of(0x00A000), 60), 0);  // comment
  EXPECT_GT(pixels_like(image, editor, 0, 1, colour_of(0xFF0000), 60), 0);  // foreach
  EXPECT_GT(pixels_like(image, editor, 8, 2, colour_of(0x808040), 60), 0);  // "name"
  EXPECT_GT(pixels_like(image, editor, 2, 2, colour_of(0xFF0000), 60), 0);  // puts
  EXPECT_EQ(pixels_like(image, editor, 2, 3, colour_of(0xFF0000), 60), 0);  // nothing past }
}

TEST_F(EditViewTest, UserTokenStylesGiveColoursAndBoldFonts) {
  const tTokenStyleList styles = {{0x0000FF, 2}, {0x00FF00, 1}, {0xFF00FF, 3}, {0x00FFFF, 1}};
  set_code_token_styles(&styles);
  CreateModel("Shop", "MYSQL 5");
  set_code_token_styles(nullptr);
  tEditorWindow editor(model->GetSourceDoc(false));
  editor.Lines({"select 'x'"});
  editor->ScrollTo(0, 0);
  const QImage image = grab(editor.Handle(), "editor_user_styles");
  EXPECT_GT(pixels_like(image, editor, 1, 0, colour_of(0x0000FF), 60), 0);
  EXPECT_GT(pixels_like(image, editor, 8, 0, colour_of(0xFF00FF), 60), 0);
  int style = 0;
  ASSERT_TRUE(editor->GetTokenTable(CSourceLex::kKeyword)->GetFontStyle(&style, false));
  EXPECT_EQ(style, 2);
}

TEST_F(EditViewTest, ACopiedColumnBlockTravelsAsTextAndAsColumnText) {
  tEditorWindow editor;
  editor.Lines({"abcdef", "ab", "abcdef", "xyz"});
  editor->Select({1, 0}, {4, 2});
  editor->SetColumnBlock(true);
  hold(editor.Handle(), VK_CONTROL, true);
  key(editor.Handle(), 'C');
  hold(editor.Handle(), VK_CONTROL, false);
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatA("SourceViewColText")));
  auto clipboard_text = [](UINT format) {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(format)) {
      text = static_cast<const char*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  };
  EXPECT_EQ(clipboard_text(CF_TEXT), "bcd\r\nb\r\nbcd\r\n");
  EXPECT_EQ(clipboard_text(RegisterClipboardFormatA("SourceViewColText")), "bcd\r\nb\r\nbcd\r\n");
  // Pasted back it is a block at the caret's display column.
  editor->ClearSelection();
  editor->SetCaretPosition({3, 1});
  hold(editor.Handle(), VK_CONTROL, true);
  key(editor.Handle(), 'V');
  hold(editor.Handle(), VK_CONTROL, false);
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"abcdef", "ab bcd", "abcbdef", "xyzbcd"}));
  // In a plain edit control it is three lines.
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 200, 100,
                              editor.Handle(), nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  SendMessageA(edit, WM_PASTE, 0, 0);
  char pasted[64] = {};
  GetWindowTextA(edit, pasted, sizeof pasted);
  EXPECT_STREQ(pasted, "bcd\r\nb\r\nbcd\r\n");
  DestroyWindow(edit);
  // Plain text with line breaks goes in as running text.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    std::memcpy(GlobalLock(block), "1\r\n2", 5);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
  }
  editor.Lines({"ab", "cd"});
  editor->SetCaretPosition({1, 0});
  editor->Paste();
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"a1", "2b", "cd"}));
}

TEST_F(EditViewTest, TextAndCaretOperations) {
  tEditorWindow editor;
  EXPECT_EQ(editor->GetText(), tString(""));  // a fresh document of one empty line
  EXPECT_EQ(editor->GetSourceDoc()->GetLineCount(), 1);
  editor->SetText("abc\r\ndefg\r\nhi");
  EXPECT_EQ(editor->GetText(), tString("abc\r\ndefg\r\nhi"));
  editor->SetCaretPosition({0, 2});
  EXPECT_EQ(editor->GetCaretOffset(), 7);
  struct tOffset {
    int offset;
    CSourcePos position;
  };
  const tOffset offsets[] = {{0, {0, 0}}, {3, {3, 0}}, {4, {1, 1}}, {9, {2, 2}}, {10, {0, 0}}};
  for (const tOffset& o : offsets) EXPECT_EQ(editor->OffsetToPosition(o.offset), o.position) << o.offset;
  editor->SelectAll();
  CSourcePos start;
  CSourcePos end;
  ASSERT_TRUE(editor->GetSelection(&start, &end));
  EXPECT_EQ(start, (CSourcePos{0, 0}));
  EXPECT_EQ(end, (CSourcePos{2, 2}));
  EXPECT_TRUE(editor->InsertText("x"));  // replaces the selection
  EXPECT_EQ(editor->GetText(), tString("x"));
  EXPECT_EQ(editor->GetRangeText({0, 0}, {1, 0}), tString("x"));
}

TEST_F(EditViewTest, FindAndReplace) {
  tEditorWindow editor;
  editor.Lines({"a_b b ab b_", "x = x + x"});
  // Whole word backwards from the end of the first line: only the b standing alone matches.
  editor->SetCaretPosition({11, 0});
  ASSERT_TRUE(editor->Find("b", false, false, true));
  EXPECT_EQ(editor->GetSelStart(), (CSourcePos{4, 0}));
  EXPECT_EQ(editor->GetCaretPosition(), (CSourcePos{5, 0}));
  EXPECT_FALSE(editor->Find("b", false, false, true));
  // Find down continues after the selected match; up from the document's start finds nothing.
  editor->ClearSelection();
  editor->SetCaretPosition({0, 0});
  ASSERT_TRUE(editor->Find("B", true, false, false));
  EXPECT_EQ(editor->GetSelStart(), (CSourcePos{2, 0}));
  ASSERT_TRUE(editor->Find("B", true, false, false));
  EXPECT_EQ(editor->GetSelStart(), (CSourcePos{4, 0}));
  EXPECT_FALSE(editor->Find("B", true, true, false));
  editor->ClearSelection();
  editor->SetCaretPosition({0, 0});
  EXPECT_FALSE(editor->Find("a", false, false, false));
  // Replace All whose replacement holds the search text: one pass, one undo step.
  editor->SetCaretPosition({0, 1});
  EXPECT_EQ(editor->ReplaceAll("x", "xx", false, false), 3);
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"a_b b ab b_", "xx = xx + xx"}));
  editor->Undo();
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()), (tLines{"a_b b ab b_", "x = x + x"}));
  EXPECT_FALSE(editor->CanUndo());
}

TEST_F(EditViewTest, TheDialogsMessagesFindAndReplace) {
  tEditorWindow editor;
  editor.Lines({"select a from b", "select c from d"});
  ASSERT_TRUE(editor->ShowReplaceDialog());
  EXPECT_NE(editor->GetFindDialog(), nullptr);
  EXPECT_EQ(tGUI::Get().GetModelessDialog(), editor->GetFindDialog());
  char what[121] = "SELECT";
  char with[121] = "select distinct";
  FINDREPLACEA record{};
  record.lStructSize = sizeof record;
  record.lpstrFindWhat = what;
  record.lpstrReplaceWith = with;
  const UINT message = tGUI::Get().GetFindReplaceMessage();
  ASSERT_NE(message, 0u);
  auto send = [&](DWORD flags) {
    record.Flags = flags;
    SendMessageA(editor.Handle(), message, 0, reinterpret_cast<LPARAM>(&record));
  };
  editor->SetCaretPosition({0, 0});
  send(FR_FINDNEXT | FR_DOWN);
  EXPECT_EQ(editor->GetSelStart(), (CSourcePos{0, 0}));
  // Replace with a selection that matches (case ignored): replaced, then the next one found.
  send(FR_REPLACE);
  EXPECT_EQ(lines_of(*editor->GetSourceDoc())[0], "select distinct a from b");
  EXPECT_EQ(editor->GetSelStart(), (CSourcePos{0, 1}));
  // Replace All also when the dialog searches up: one forward pass, no endless loop.
  editor->ClearSelection();
  editor->SetCaretPosition({0, 0});
  send(FR_REPLACEALL);
  EXPECT_EQ(lines_of(*editor->GetSourceDoc()),
            (tLines{"select distinct distinct a from b", "select distinct c from d"}));
  send(FR_DIALOGTERM);
  EXPECT_EQ(editor->GetFindDialog(), nullptr);
  EXPECT_EQ(tGUI::Get().GetModelessDialog(), nullptr);
}

TEST_F(EditViewTest, ContextMenuStatesWhileReadOnly) {
  tEditorWindow editor;
  editor.Lines({"abc"});
  editor->Select({0, 0}, {2, 0});
  editor->SetReadOnly(true);
  // The menu is tracked by the layer's script: cancel it, then read the states it was shown with.
  win32_install_script({{"TrackPopupMenu", 0, ""}});
  editor->ShowContextMenu({100, 100});
  win32_remove_script();
  ASSERT_NE(editor->GetContextMenu(), nullptr);
  tPopUpMenu* menu = editor->GetContextMenu();
  struct tItem {
    uint16_t position;
    bool enabled;
  };
  // Undo, Redo, -, Cut, Copy, Paste, -, Select All, -, Find, Replace
  const tItem items[] = {{1, false}, {2, false}, {4, false}, {5, true},
                         {6, false}, {8, true},  {10, true}, {11, false}};
  for (const tItem& item : items) EXPECT_EQ(menu->IsEnabledAt(item.position), item.enabled) << item.position;
}

namespace {

bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

// The page count pdfinfo gives, or -1.
int pdf_pages(const std::string& pdf, const tTempFolder& folder) {
  const std::string info = folder / "info.txt";
  if (std::system(("pdfinfo '" + pdf + "' > '" + info + "' 2>/dev/null").c_str()) != 0) return -1;
  const std::string report = read_file(info);
  const size_t at = report.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + 6);
}

// Rows of the picture between from and to with a dark pixel between left and right.
int dark_rows(const QImage& picture, int from, int to, int left, int right) {
  int rows = 0;
  for (int y = std::max(0, from); y < std::min(to, picture.height()); ++y)
    for (int x = std::max(0, left); x < std::min(right, picture.width()); ++x)
      if (qGray(picture.pixel(x, y)) < 128) {
        ++rows;
        break;
      }
  return rows;
}

}  // namespace

TEST_F(EditViewTest, PrintsALongDocumentWithLineNumbersToPdf) {
  CSourceView::SetOption(CSourceView::SV_PRINT_LINE_NUMBERS, true);
  tEditorWindow editor;
  std::vector<std::string> lines;
  for (int line = 1; line <= 150; ++line)
    lines.push_back(line % 10 == 0 ? "-- a long line " + std::string(300, 'w') + " end"
                                   : "select " + std::to_string(line) + " from t;");
  editor.Lines(lines);
  tTempFolder folder;
  const std::string pdf = folder / "listing.pdf";
  tPrinter printer;
  printer.SetOutputFile(pdf.c_str());
  const bool printed = editor->Print(&printer, "listing.sql", 1);
  CSourceView::SetOption(CSourceView::SV_PRINT_LINE_NUMBERS, false);
  ASSERT_TRUE(printed);
  EXPECT_TRUE(printer.DocumentFinished());
  // 150 lines reserve five character widths for "150: ".
  CSourceView::SetOption(CSourceView::SV_PRINT_LINE_NUMBERS, true);
  EXPECT_EQ(editor->GetLineNumberWidth(), 5 * editor->GetPrintCharWidth());
  CSourceView::SetOption(CSourceView::SV_PRINT_LINE_NUMBERS, false);
  if (!have("pdfinfo") || !have("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  const int pages = pdf_pages(pdf, folder);
  EXPECT_GE(pages, 3);
  const std::string page = grab_path("editor_print_page1");
  const std::string stem = page.substr(0, page.size() - 4);
  ASSERT_EQ(std::system(("pdftoppm -f 1 -l 1 -r 72 -png -singlefile '" + pdf + "' '" + stem + "'").c_str()),
            0);
  QImage picture(QString::fromStdString(page));
  ASSERT_FALSE(picture.isNull());
  const int w = picture.width();
  const int h = picture.height();
  // The title at the top left of the printable area (a quarter inch, 18 points, in from the
  // paper's edge), an empty line under it, then the numbered lines.
  const int lineHeight = editor->GetPrintLineHeight();
  const int border = 18;
  EXPECT_EQ(dark_rows(picture, 0, border, 0, w), 0) << "nothing on the unprintable border";
  EXPECT_GT(dark_rows(picture, border, border + lineHeight + 2, 0, w / 4), 0);
  // The page number under the text, centred: dark in the middle, nothing at the foot's left.
  EXPECT_GT(dark_rows(picture, h - 3 * lineHeight, h, w / 2 - 20, w / 2 + 20), 0);
  EXPECT_EQ(dark_rows(picture, h - 2 * lineHeight, h, 0, w / 3), 0);
  // Long lines wrap with a mark in the last column: there are dark pixels at the right edge.
  EXPECT_GT(dark_rows(picture, 0, h, w - 3 * editor->GetPrintCharWidth(), w), 0);
  // Every copy starts again at page 1 with the header (printed as the first, with line numbers).
  const std::string twice = folder / "twice.pdf";
  tPrinter again;
  again.SetOutputFile(twice.c_str());
  CSourceView::SetOption(CSourceView::SV_PRINT_LINE_NUMBERS, true);
  const bool printedTwice = editor->Print(&again, "listing.sql", 2);
  CSourceView::SetOption(CSourceView::SV_PRINT_LINE_NUMBERS, false);
  ASSERT_TRUE(printedTwice);
  EXPECT_EQ(pdf_pages(twice, folder), 2 * pages);
}

// A listing whose file finds no room on the disk is a failed print, and the name keeps the
// earlier file.
TEST_F(EditViewTest, APrintThatCannotBeWrittenFails) {
  tEditorWindow editor;
  editor.Lines({"select 1 from t;", "select 2 from t;"});
  tTempFolder folder;
  const tFullDisk disk(folder / "disk", 256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const std::string pdf = disk.Path("listing.pdf");
  write_file(pdf, "%PDF-1.4 the earlier listing");
  ASSERT_TRUE(disk.Fill());
  tPrinter printer;
  printer.SetOutputFile(pdf.c_str());
  EXPECT_FALSE(editor->Print(&printer, "listing.sql", 1));
  EXPECT_FALSE(printer.DocumentFinished());
  EXPECT_EQ(read_file(pdf), "%PDF-1.4 the earlier listing");
}

TEST_F(EditViewTest, TheOwnerHearsOfTextChangesAndCaretMoves) {
  // An owner as the text windows are: counted, with two bound handlers.
  struct tOwner : tClassX {
    bool Changed(tClassX* sender, int32_t value) {
      changes.push_back(value);
      last = sender;
      return true;
    }
    bool Moved(tClassX*, int32_t) {
      ++moves;
      return true;
    }
    std::vector<int32_t> changes;
    int moves = 0;
    tClassX* last = nullptr;
  };
  tRef<tOwner> owner(new tOwner);
  tEditorWindow editor;
  editor->SetHandlers(owner.Get(), make_handler(&tOwner::Changed), 7, make_handler(&tOwner::Moved));
  EXPECT_EQ(owner->RefCount(), 2);  // the view holds its owner
  type(editor.Handle(), 'a');
  ASSERT_FALSE(owner->changes.empty());
  EXPECT_EQ(owner->changes.back(), 7);
  EXPECT_EQ(owner->last, static_cast<tClassX*>(editor.Get()));
  const int moves = owner->moves;
  key(editor.Handle(), VK_LEFT);
  EXPECT_GT(owner->moves, moves);
  const size_t changes = owner->changes.size();
  editor->Undo();
  EXPECT_GT(owner->changes.size(), changes);
  EXPECT_FALSE(editor->IsModified());
}

}  // namespace edit_view_test
