// The text window: modal runs and their answers, the tool strip of plain, read-only and
// source-editor windows, the area held on the screen, modeless closing, the caret's status bar,
// printing to PDF, and a grab of the window as drawn.

#include "gui/text_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/edit_text.h"
#include "gui/browser/browser_field.h"
#include "gui/browser/memo_text_window.h"
#include "gui/edit_text.h"
#include "gui/font.h"
#include "gui/key_stroke.h"
#include "gui/mdi.h"
#include "gui/printer.h"
#include "gui/rebar.h"
#include "gui/rich_edit.h"
#include "gui/status_bar.h"
#include "gui/tool_bar.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/message.h"
#include "platform/win32/win32.h"
#include "tests/gui/control_test_support.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"

namespace text_window_test {

namespace {

void ensure_started() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
  tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY);
  install_editor_views();
}

// A main view with a printer, so that the strip offers Print.
class tPrintingMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tPrinter* GetPrinter() override { return printer.Get(); }
  tRef<tPrinter> printer{new tPrinter()};
};

class TextWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ensure_started(); }
  tTextWindow* Make(bool readOnly, bool plain, const tRect& area = {60, 60, 420, 300}) {
    auto* window = new tTextWindow(nullptr, "Notes", area, false, readOnly, true, plain);
    window->AddRef();
    return window;
  }
  void Destroy(tTextWindow* window) {
    window->Kill();
    window->Release();
    pump_gui();
  }
  static void PressEscape(tTextWindow& window) {
    HWND control = window.GetTextControl()->GetHandle();
    // No modifier left held by an earlier test: Esc alone.
    win32_post_input(control, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
    win32_post_input(control, WM_KEYDOWN, VK_ESCAPE, 1);
    win32_post_input(control, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
  }
};

TEST_F(TextWindowTest, ModalRunAnswersByHowItWasClosed) {
  struct tCase {
    const char* name;
    bool readOnly;
    std::function<void(tTextWindow&)> script;
    bool answer;
  };
  const std::vector<tCase> cases = {
      {"Esc", false, [](tTextWindow& w) { PressEscape(w); }, false},
      {"Esc in a read-only window", true, [](tTextWindow& w) { PressEscape(w); }, false},
      {"close box", false, [](tTextWindow& w) { PostMessageA(w.GetHandle(), WM_CLOSE, 0, 0); }, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tTextWindow* window = Make(c.readOnly, true);
    window->AppendLine("first line");
    tTextWindowScripts scripts({[&](tTextWindow& w) {
      EXPECT_TRUE(w.IsModal());
      EXPECT_FALSE(w.IsHidden());
      c.script(w);
    }});
    EXPECT_EQ(window->ExecuteModal(false), c.answer);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_TRUE(scripts.Runs()[0].scripted);
    EXPECT_EQ(scripts.Runs()[0].caption, "Notes");
    EXPECT_FALSE(window->IsModal());
    EXPECT_FALSE(window->IsDead());  // closing never destroys the window
    EXPECT_EQ(std::string(window->GetText().Str()), "first line\r\n");
    Destroy(window);
  }
}

TEST_F(TextWindowTest, QuitDuringAModalRunEndsItAndReachesTheOuterLoop) {
  tTextWindow* window = Make(false, true);
  tTextWindowScripts scripts({[](tTextWindow&) { PostQuitMessage(3); }});
  EXPECT_TRUE(window->ExecuteModal(false));
  MSG message{};
  bool quitSeen = false;
  for (int count = 0; count < 1000 && !quitSeen && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    if (message.message == WM_QUIT) {
      quitSeen = true;
      EXPECT_EQ(message.wParam, 3u);
    }
  EXPECT_TRUE(quitSeen);
  Destroy(window);
}

TEST_F(TextWindowTest, ToolStripFollowsTheKindOfWindow) {
  tPrintingMainView mainView((tTempFolder() / "settings.ini"));
  struct tCase {
    const char* name;
    bool readOnly;
    bool plain;
    bool cutEnabled;
    bool replaceEnabled;
    int32_t buttons;  // separators included
  };
  const auto cut = make_handler(&tTextWindow::OnCut);
  const auto copy = make_handler(&tTextWindow::OnCopy);
  const auto paste = make_handler(&tTextWindow::OnPaste);
  const auto print = make_handler(&tTextWindow::OnPrint);
  const auto replace = make_handler(&tTextWindow::OnReplace);
  // An editing window: Cut, Copy, Paste, a separator, Print, Undo, Redo, a separator, Find,
  // Replace. A read-only one has no editing tools: Copy, a separator, Print, a separator, Find.
  for (const tCase& c : std::vector<tCase>{{"plain", false, true, true, true, 10},
                                           {"read-only plain", true, true, false, false, 5},
                                           {"source editor", false, false, true, true, 10},
                                           {"read-only source editor", true, false, false, false, 5}}) {
    SCOPED_TRACE(c.name);
    tTextWindow* window = Make(c.readOnly, c.plain);
    tToolBar* bar = window->GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetButtonCount(), c.buttons);
    EXPECT_EQ(bar->IsButtonEnabledFor(cut, 0), c.cutEnabled);
    EXPECT_TRUE(bar->IsButtonEnabledFor(copy, 0));
    EXPECT_EQ(bar->IsButtonEnabledFor(paste, 0), c.cutEnabled);
    EXPECT_TRUE(bar->IsButtonEnabledFor(print, 0));
    EXPECT_EQ(bar->IsButtonEnabledFor(replace, 0), c.replaceEnabled);
    EXPECT_EQ(bar->IsButtonEnabledFor(make_handler(&tTextWindow::OnUndo), 0), !c.readOnly);
    EXPECT_TRUE(bar->IsButtonEnabledFor(make_handler(&tTextWindow::OnFind), 0));
    EXPECT_EQ(window->GetStatusBar() != nullptr, !c.plain);
    EXPECT_EQ(window->GetEditText()->IsRich(), c.plain);
    if (c.readOnly && c.plain) {
      // As a log shows: the strip holds three tools, the rest of it is empty.
      window->AppendText("Merged entity ORDERS\nMerged field ORDERS.TOTAL\n");
      window->Show();
      const QImage image = grab_window_image(window->GetHandle(), "text_window_read_only");
      ASSERT_FALSE(image.isNull());
    }
    Destroy(window);
  }
}

// A window's place counts from its owner's corner, so it opens beside the owner wherever that
// stands, and gives its place back in the same terms; kCentred centres it on the owner.
TEST_F(TextWindowTest, ThePlaceCountsFromTheOwnersCorner) {
  tRef<tPopUpView> owner(new tPopUpView(tPopUpView::kCaption, tRect{200, 150, 600, 400}, nullptr));
  owner->Show();
  const tRect ownerArea = owner->GetWindowArea();
  struct tCase {
    const char* name;
    tRect place;
    int32_t screenX;
    int32_t screenY;
  };
  const tCase cases[] = {
      {"Own place", {30, 40, 300, 200}, ownerArea.x + 30, ownerArea.y + 40},
      {"Centred",
       {tTextWindow::kCentred, tTextWindow::kCentred, 300, 200},
       ownerArea.x + (ownerArea.width - 300) / 2,
       ownerArea.y + (ownerArea.height - 200) / 2},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    auto* window = new tTextWindow(owner.Get(), "Notes", test.place, false, false, true, true);
    window->AddRef();
    window->Show();
    pump_gui();
    const tRect shown = window->GetWindowArea();
    EXPECT_EQ(shown.x, test.screenX);
    EXPECT_EQ(shown.y, test.screenY);
    EXPECT_EQ(window->GetOuterArea(),
              (tRect{test.screenX - ownerArea.x, test.screenY - ownerArea.y, shown.width, shown.height}));
    Destroy(window);
  }
  owner->Kill();
  pump_gui();
}

TEST_F(TextWindowTest, AreaIsHeldOnTheScreen) {
  tTextWindow* window = Make(false, true, {-50, -20, 5000, 5000});
  const tRect area = window->GetOuterArea();
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_LE(area.width, GetSystemMetrics(SM_CXMAXIMIZED));
  EXPECT_LE(area.height, GetSystemMetrics(SM_CYMAXIMIZED));
  // Nor is it taller or wider than the screen's work area.
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_LE(area.height, work.bottom - work.top);
  EXPECT_LE(area.width, work.right - work.left);
  Destroy(window);
  window = Make(false, true, {100000, 100000, 200, 100});
  EXPECT_EQ(window->GetOuterArea().x, GetSystemMetrics(SM_CXMAXIMIZED) - 10);
  EXPECT_EQ(window->GetOuterArea().y, GetSystemMetrics(SM_CYMAXIMIZED) - GetSystemMetrics(SM_CYCAPTION) - 10);
  Destroy(window);
}

class tCloseRecorder : public tClassX {
 public:
  int closes = 0;
  bool OnClosed(tClassX*, int32_t value) {
    closes += value;
    return true;
  }
};

TEST_F(TextWindowTest, ModelessClosingHidesOrCallsTheHandler) {
  tTextWindow* window = Make(true, true);
  window->AppendText("kept");
  window->Show();
  pump_gui();
  // Esc in a read-only modeless window does not close it.
  EXPECT_FALSE(window->OnKeyDown(tKeyStroke::FromCode(tTextWindow::kEscapeKey), nullptr));
  EXPECT_FALSE(window->IsHidden());
  EXPECT_TRUE(window->GetResult());
  SendMessageA(window->GetHandle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(window->IsHidden());
  window->Show();
  EXPECT_EQ(std::string(window->GetText().Str()), "kept");
  // Ctrl+F4 is swallowed.
  EXPECT_TRUE(window->OnKeyDown(tKeyStroke::FromCode(tTextWindow::kCtrlF4Key), nullptr));
  EXPECT_FALSE(window->IsHidden());
  tRef<tCloseRecorder> recorder(new tCloseRecorder());
  window->SetCloseHandler(recorder.Get(), make_handler(&tCloseRecorder::OnClosed), 7);
  SendMessageA(window->GetHandle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(recorder->closes, 7);
  EXPECT_FALSE(window->IsHidden());  // the handler decides
  Destroy(window);
}

TEST_F(TextWindowTest, SourceEditorStatusBarFollowsTheCaret) {
  tTextWindow* window = Make(false, false);
  window->AppendText("first\r\nsecond line");
  window->Show();
  pump_gui();
  EXPECT_EQ(std::string(window->GetStatusLine().Str()), "Line: 1");
  EXPECT_EQ(std::string(window->GetStatusColumn().Str()), "Col: 1");
  window->InsertAtCaret("x", 7 + 3);  // in the second line, after "sec"
  EXPECT_EQ(std::string(window->GetStatusLine().Str()), "Line: 2");
  EXPECT_EQ(std::string(window->GetStatusColumn().Str()), "Col: 5");
  EXPECT_EQ(std::string(window->GetText().Str()), "first\r\nsecxond line");
  EXPECT_EQ(window->GetCaretOffset(), 11);
  Destroy(window);
}

TEST_F(TextWindowTest, PrintsTwoCopiesToPdf) {
  if (std::system("command -v pdfinfo >/dev/null && command -v pdftoppm >/dev/null") != 0)
    GTEST_SKIP() << "poppler-utils is not installed";
  tTempFolder folder;
  tPrintingMainView mainView(folder / "settings.ini");
  tTextWindow* window = Make(false, true);
  window->AppendText("alpha\r\nbeta\r\ngamma");
  const std::string pdf = folder / "notes.pdf";
  win32_install_script({{"PrintDlg", 1, "", {}, {2, static_cast<int32_t>(PD_PRINTTOFILE)}},
                        {"GetSaveFileName", 1, "", {pdf}}});
  EXPECT_TRUE(window->Print());
  win32_remove_script();
  const std::string info = folder / "info.txt";
  ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
  EXPECT_NE(read_file(info).find("Pages:           2"), std::string::npos) << read_file(info);
  // The texts are text in the document: the title and the three lines on each page.
  for (int page = 1; page <= 2; ++page) {
    const std::string text = folder / ("page" + std::to_string(page) + ".txt");
    ASSERT_EQ(std::system(("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                           pdf + "' '" + text + "'")
                              .c_str()),
              0);
    const std::string words = read_file(text);
    for (const char* word : {"Notes", "alpha", "beta", "gamma"})
      EXPECT_NE(words.find(word), std::string::npos) << "page " << page << ": " << word << " in " << words;
  }
  // Both copies are drawn alike.
  ASSERT_EQ(std::system(("pdftoppm -r 48 -gray '" + pdf + "' '" + (folder / "page") + "'").c_str()), 0);
  QImage pages[2];
  for (int page = 0; page < 2; ++page) {
    pages[page] = QImage(QString::fromStdString(folder / ("page-" + std::to_string(page + 1) + ".pgm")));
    ASSERT_FALSE(pages[page].isNull());
  }
  EXPECT_EQ(pages[0], pages[1]);
  // An empty text prints nothing and asks nothing.
  window->ClearText();
  win32_install_script({});
  EXPECT_FALSE(window->Print());
  EXPECT_TRUE(win32_exchanges().empty());
  win32_remove_script();
  Destroy(window);
}

// A plain window prints its text in the application view's text print font; the print font
// and the window font are only the fallbacks.
TEST_F(TextWindowTest, PrintsInTheTextPrintFont) {
  if (std::system("command -v pdffonts >/dev/null") != 0) GTEST_SKIP() << "poppler-utils is not installed";
  tTempFolder folder;
  tPrintingMainView mainView(folder / "settings.ini");
  tRef<tMDIAppView> frame(new tMDIAppView());
  tRef<tFont> serif(new tFont(0, "Liberation Serif", 0, 12, false, false, false, false));
  tRef<tFont> mono(new tFont(0, "Liberation Mono", 0, 12, false, false, false, false));
  frame->SetTextFont(mono.Get(), 0);
  frame->SetPrintFont(mono.Get(), 0);
  frame->SetTextPrintFont(serif.Get(), 0x0000FF);
  tTextWindow* window = Make(false, true);
  window->AppendText("alpha beta");
  const std::string pdf = folder / "fonts.pdf";
  win32_install_script({{"PrintDlg", 1, "", {}, {1, static_cast<int32_t>(PD_PRINTTOFILE)}},
                        {"GetSaveFileName", 1, "", {pdf}}});
  EXPECT_TRUE(window->Print());
  win32_remove_script();
  const std::string fonts = folder / "fonts.txt";
  ASSERT_EQ(std::system(("pdffonts '" + pdf + "' > '" + fonts + "'").c_str()), 0);
  const std::string listed = read_file(fonts);
  EXPECT_NE(listed.find("LiberationSerif"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("LiberationMono"), std::string::npos) << listed;
  Destroy(window);
  frame->Kill();
}

TEST_F(TextWindowTest, GrabShowsToolStripTextAndStatusBar) {
  tTempFolder folder;
  tPrintingMainView mainView(folder / "settings.ini");
  tTextWindow* window = Make(false, false, {40, 40, 460, 260});
  window->AppendText("SELECT *\r\n  FROM orders;");
  window->Show();
  const QImage image = grab_window_image(window->GetHandle(), "text_window");
  ASSERT_FALSE(image.isNull());
  const tRect client = window->GetLocalArea();
  const tRect strip = window->GetReBar()->GetAreaInParent();
  const tRect status = window->GetStatusBar()->GetAreaInParent();
  const tRect text = window->GetTextControl()->GetAreaInParent();
  EXPECT_EQ(strip.y, 0);
  EXPECT_EQ(strip.width, client.width);
  EXPECT_GE(strip.height, 32);
  EXPECT_GE(window->GetToolBar()->GetWindowSize().width, 8 * 24);  // every button shows
  EXPECT_EQ(text.y, strip.height);
  EXPECT_EQ(status.y + status.height, client.height);
  EXPECT_EQ(text.y + text.height, status.y);
  const QPoint origin = image.rect().bottomRight() - QPoint(client.width - 1, client.height - 1);
  // The strip's gradient runs from white at the top towards 0xB69A9A at its bottom.
  const QRgb bottomOfStrip = image.pixel(origin.x() + client.width - 5, origin.y() + strip.height - 2);
  EXPECT_LT(qRed(bottomOfStrip), 0xD0);
  EXPECT_GT(qBlue(bottomOfStrip), qRed(bottomOfStrip));
  // Some dark text pixels in the text area, the status bar's texts in its own.
  QRect textArea(origin.x() + text.x, origin.y() + text.y, text.width, text.height);
  EXPECT_GT(count_near(image, 0x000000, textArea, 90), 20);
  QRect statusArea(origin.x() + status.x, origin.y() + status.y, status.width, status.height);
  EXPECT_GT(count_near(image, 0x000000, statusArea, 90), 10);
  Destroy(window);
}

// A window opened at the small default area grows on its first show until its text fits, within
// the screen's work area; a short text keeps the area it was given.
TEST_F(TextWindowTest, OpensAtASizeThatFitsItsText) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  std::string wide;
  for (int line = 0; line < 30; ++line)
    wide += "Line " + std::to_string(line) + ": " + std::string(70, 'x') + "\r\n";
  std::string tall;
  for (int line = 0; line < 600; ++line) tall += "Line " + std::to_string(line) + "\r\n";
  struct tCase {
    const char* name;
    std::string text;
    bool grows;
  };
  const tCase cases[] = {
      {"short", "Two lines\r\nof text", false}, {"wide", wide, true}, {"tall", tall, true}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tTextWindow* window = Make(true, true, {60, 60, 300, 200});
    window->AppendText(test.text.c_str());
    window->Show();
    const tRect area = window->GetOuterArea();
    if (!test.grows) {
      EXPECT_EQ(area.width, 300);
      EXPECT_EQ(area.height, 200);
    } else {
      EXPECT_TRUE(area.width > 300 || area.height > 200);
    }
    EXPECT_GE(area.x, work.left);
    EXPECT_GE(area.y, work.top);
    EXPECT_LE(area.x + area.width, work.right);
    EXPECT_LE(area.y + area.height, work.bottom);
    if (std::string(test.name) == "wide") {
      // The longest line shows whole: dark pixels up to its end, none cut at the right edge.
      const QImage image = grab_window_image(window->GetHandle(), "text_window_wide");
      ASSERT_FALSE(image.isNull());
      const tRect text = window->GetTextControl()->GetAreaInParent();
      const tRect client = window->GetLocalArea();
      const int left = image.width() - client.width + text.x;
      const int top = image.height() - client.height + text.y;
      EXPECT_GT(count_near(image, 0x000000, QRect(left, top, text.width - 12, text.height), 90), 500);
      EXPECT_EQ(count_near(image, 0x000000, QRect(left + text.width - 12, top, 10, text.height), 90), 0);
      EXPECT_GT(area.width, 450);
      EXPECT_GT(area.height, 30 * 13);
    }
    if (std::string(test.name) == "tall") {
      EXPECT_LE(area.height, work.bottom - work.top);
    }
    Destroy(window);
  }
}

}  // namespace

TEST_F(TextWindowTest, MemoCellsAreEditedInAModalTextWindow) {
  struct tCase {
    const char* name;
    bool close;  // the close box; else Esc
    bool answer;
    const char* text;
  };
  const std::vector<tCase> cases = {
      {"accepted by the close box", true, true, "second text"},
      {"Esc", false, false, "second text"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tMemoTextRequest request;
    request.caption = "Text";
    request.text = "first text";
    request.area = tRect{40, 40, 300, 200};
    std::string shown;
    tTextWindowScripts scripts({[&](tTextWindow& w) {
      shown = w.GetText().Str();
      EXPECT_TRUE(w.IsPlain());
      w.ClearText();
      w.AppendText("second text");
      if (c.close)
        PostMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
      else
        PressEscape(w);
    }});
    EXPECT_EQ(open_memo_text_window(request), c.answer);
    EXPECT_EQ(shown, "first text");
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Text");
    EXPECT_EQ(std::string(request.text.Str()), c.text);
    EXPECT_GT(request.area.width, 0);
    pump_gui();
  }
}

}  // namespace text_window_test
