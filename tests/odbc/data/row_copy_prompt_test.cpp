// The row copy's prompt dialog as the program installs it, over real copies SQLite -> MariaDB:
// the Copy Data command's copy shows "Copying Data" over the main window with the progress text
// and a Stop button (grabbed); Stop, pressed while a batch goes in, is answered at the next
// batch with "Stop Copying Data ?" and ends the copy with the log's stop lines and no success;
// and however the rows end (no Stop, Stop answered No or Yes, a failed row answered Abort) the
// dialog is closed and no window outlives the copy.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "agents/data_copy_install.h"
#include "agents/model_command_dialogs.h"
#include "agents/prompt_dialog.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/mdi.h"
#include "gui/text_check_dialog.h"
#include "odbc/data/copy_session.h"
#include "odbc/data/dialog/copy_data_dialog.h"
#include "odbc/data/row_copy.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/odbc/data/copy_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace row_copy_prompt_test {

namespace {

using copy_test::tRow;
using copy_test::tSource;
using copy_test::tValue;

constexpr const char* kStopQuestion = "Stop Copying Data ?";
constexpr const char* kCanceledLine = "Copy Data Was Canceled by the user";

// The main window as the copy meets it: its break test dispatches the pending input of the
// window it is given (Escape or a requested stop answer true once), and the template
// interpreter is the test's.
class tBreakMainView : public tRecordingMainView {
 public:
  tBreakMainView(const std::string& settingsFile, tTclObj* engine)
      : tRecordingMainView(settingsFile), engine_(engine) {}
  bool CheckBreak(tWindow* popUp) override {
    MSG message{};
    while (PeekMessageA(&message, popUp != nullptr ? popUp->GetHandle() : nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) return true;
      tGUI::Get().DispatchMessage(message);
      if (stopFlag) {
        stopFlag = false;
        return true;
      }
    }
    return false;
  }
  void RequestStop() override { stopFlag = true; }
  tTclObj* GetTclObj() override { return engine_; }

  bool stopFlag = false;

 private:
  tTclObj* engine_;
};

void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

std::string caption_of(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Dark pixels of the image inside the rectangle.
int ink(const QImage& image, const tRect& area) {
  int dark = 0;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, image.height()); ++y)
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, image.width()); ++x)
      if (QColor(image.pixel(x, y)).lightness() < 80) ++dark;
  return dark;
}

// What the prompt dialog showed, each time it showed a text.
struct tShown {
  std::string caption;
  std::string text;
  bool visible = false;
  bool topLevel = false;   // among the shown top-level windows
  bool overFrame = false;  // owned by the main window and inside it
  std::string stopCaption;
  bool stopHasFocus = false;
  tRect area;  // the window's, in pixels
};

class RowCopyPromptTest : public copy_test::tCopyDataTest {
 protected:
  void SetUp() override {
    tCopyDataTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(test_resource_library()));
    view = std::make_unique<tBreakMainView>(temp / "DALVO.INI", &Engine());
    frame.Reset(new tMDIAppView());
    view->frame = frame.Get();
    frame->SetArea(tRect{0, 0, 900, 700});
    frame->Show();
    pump();
    dialogsBefore = model_command_dialogs();
    previousAsk = set_copy_ask(nullptr);
    previousConnect = set_copy_connect_step(nullptr);
    install_data_copy();
    ASSERT_EQ(row_copy_prompt(), gui_row_copy_prompt());
    ASSERT_EQ(copy_ask(), gui_copy_ask());
    set_row_copy_prompt_shown([this](tPromptDialog& dialog) { Seen(dialog); });
  }
  void TearDown() override {
    set_row_copy_prompt_shown(nullptr);
    seenDialog.Reset(nullptr);
    set_copy_connect_step(previousConnect);
    set_copy_ask(previousAsk);
    model_command_dialogs() = dialogsBefore;
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    view.reset();
    tCopyDataTest::TearDown();
  }

  // Called with the dialog after each text: notes what it shows and, at the text numbered
  // stopAtText, grabs it (when grabName is set) and presses Stop.
  void Seen(tPromptDialog& dialog) {
    pump();
    if (!seenDialog) seenDialog.Reset(&dialog);
    EXPECT_EQ(seenDialog.Get(), &dialog) << "one dialog for the whole row copy";
    tShown shown;
    shown.caption = caption_of(dialog.GetHandle());
    shown.text = dialog.GetMessage().Str();
    shown.visible = IsWindowVisible(dialog.GetHandle()) != 0;
    const std::vector<HWND> windows = win32_shown_top_level_windows();
    shown.topLevel = std::find(windows.begin(), windows.end(), dialog.GetHandle()) != windows.end();
    shown.area = dialog.GetWindowArea();
    const tRect outer = frame->GetWindowArea();
    shown.overFrame = GetParent(dialog.GetHandle()) == frame->GetHandle() && shown.area.x >= outer.x &&
                      shown.area.y >= outer.y && shown.area.Right() <= outer.Right() &&
                      shown.area.Bottom() <= outer.Bottom();
    if (tPushButton* stop = dialog.GetStopButton()) {
      shown.stopCaption = caption_of(stop->GetHandle());
      shown.stopHasFocus = GetFocus() == stop->GetHandle();
    }
    texts.push_back(shown);
    if (static_cast<int>(texts.size()) != stopAtText) return;
    if (!grabName.empty()) Grab(dialog);
    ASSERT_NE(dialog.GetStopButton(), nullptr);
    PostMessageA(dialog.GetStopButton()->GetHandle(), BM_CLICK, 0, 0);
  }
  // The grab must show the progress text inside its box and the Stop caption on the button.
  void Grab(tPromptDialog& dialog) {
    const std::string path = std::string(GRAB_FOLDER) + "/" + grabName + ".png";
    ASSERT_TRUE(win32_grab_window(dialog.GetHandle(), path.c_str())) << path;
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull()) << path;
    const tRect window = dialog.GetWindowArea();
    EXPECT_EQ(image.width(), window.width);
    EXPECT_EQ(image.height(), window.height);
    POINT origin{0, 0};
    ClientToScreen(dialog.GetHandle(), &origin);
    const int32_t dx = origin.x - window.x;
    const int32_t dy = origin.y - window.y;
    ASSERT_NE(dialog.GetTextBox(), nullptr);
    const tRect box = dialog.GetTextBox()->GetAreaInParent();
    EXPECT_GT(ink(image, tRect{box.x + dx, box.y + dy, box.width, box.height}), 30) << path;
    const tRect button = dialog.GetStopButton()->GetAreaInParent();
    EXPECT_GT(ink(image, tRect{button.x + dx + 4, button.y + dy + 3, button.width - 8, button.height - 6}),
              10)
        << path;
    EXPECT_GT(QColor(image.pixel(image.width() / 2, dy + 3)).lightness(), 150) << path << ": no light face";
  }
  // After the copy: the dialog is gone, the main window has the focus back and the shown
  // top-level windows are those of before.
  void ExpectNothingOutlives(const std::vector<HWND>& before) {
    pump();
    ASSERT_TRUE(seenDialog) << "the prompt dialog never showed a text";
    EXPECT_TRUE(seenDialog->IsDead());
    EXPECT_EQ(win32_shown_top_level_windows(), before);
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == frame->GetHandle() || IsChild(frame->GetHandle(), focus));
  }
  // The number of the text "Copying Row <n> in table <table>"; -1 for another text.
  static long RowsOf(const std::string& text, const std::string& table) {
    const std::string head = "Copying Row ";
    const std::string tail = " in table " + table;
    if (text.rfind(head, 0) != 0 || text.size() <= head.size() + tail.size() ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
      return -1;
    const std::string number = text.substr(head.size(), text.size() - head.size() - tail.size());
    return number.find_first_not_of("0123456789") == std::string::npos ? std::stol(number) : -1;
  }
  long TargetCount(const std::string& database) {
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    const std::vector<tRow> rows =
        Read(maria.ConnectString(database), maria.user, maria.password, "SELECT COUNT(*) FROM ITEMS");
    return rows.size() == 1 && rows[0].size() == 1 && rows[0][0] ? std::stol(*rows[0][0]) : -1;
  }

  std::unique_ptr<tBreakMainView> view;
  tRef<tMDIAppView> frame;
  tModelCommandDialogs dialogsBefore;
  tCopyAsk* previousAsk = nullptr;
  tCopyConnectStep previousConnect;
  tRef<tPromptDialog> seenDialog;
  std::vector<tShown> texts;
  int stopAtText = 0;  // 0: Stop is never pressed
  std::string grabName;
};

// The Copy Data command's own copy (the seam the program installs): the tables made by the
// model's templates, then the rows with the prompt dialog over the main window. Stop pressed
// while the first batch's text shows is answered at the next batch: Yes ends the copy with the
// rows of the first batch in the target, the log's stop lines, the cancel question and no
// success question.
TEST_F(RowCopyPromptTest, TheCopyCommandShowsItsPromptAndStopEndsTheCopy) {
  CopiedItems();
  if (!ConnectSource(tSource::kSqlite, "row_prompt_src")) GTEST_SKIP() << "no SQLite here";
  const long rows = tRowCopyLimits().batchRows + 5;  // always more than one batch
  FillItems("ITEMS", rows);
  if (!Maria("row_prompt_cmd")) GTEST_SKIP() << "no MariaDB here";
  ASSERT_FALSE(HasFailure());
  logFile = std::string(odbc_object()->GetLogFileName().Str());
  stopAtText = 1;
  grabName = "row_copy_prompt";
  // The drop question, "Stop Copying Data ?", then No to viewing the log.
  view->answers = {IDYES, IDYES, IDNO};
  const std::vector<HWND> before = win32_shown_top_level_windows();

  ASSERT_TRUE(static_cast<bool>(model_command_dialogs().copyTableData));
  model_command_dialogs().copyTableData(model.Get(), "source", "maria", false);

  ASSERT_EQ(texts.size(), 1u) << "the copy went on after Stop\n" << Log();
  const tShown& shown = texts.front();
  EXPECT_EQ(shown.caption, "Copying Data");
  EXPECT_TRUE(shown.visible);
  EXPECT_TRUE(shown.topLevel);
  EXPECT_TRUE(shown.overFrame);
  EXPECT_EQ(shown.stopCaption, "Stop");
  EXPECT_TRUE(shown.stopHasFocus);
  ASSERT_NE(seenDialog.Get(), nullptr);
  const tRect units = seenDialog->GetDialogArea();
  EXPECT_EQ((std::vector<int32_t>{units.x, units.y, units.width, units.height}),
            (std::vector<int32_t>{17, 19, 165, 59}));
  const long stoppedAt = RowsOf(shown.text, "ITEMS");
  ASSERT_GT(stoppedAt, 0) << shown.text;
  EXPECT_LT(stoppedAt, rows);

  EXPECT_EQ(view->boxes, (std::vector<std::string>{copy_test::kDropQuestion, kStopQuestion,
                                                   copy_test::kCanceledQuestion}));
  EXPECT_EQ(std::count(view->boxes.begin(), view->boxes.end(), copy_test::kSuccess), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("The copy of table ITEMS was stopped by the user after " + std::to_string(stoppedAt) +
                     " rows"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(kCanceledLine), std::string::npos) << log;
  EXPECT_EQ(TargetCount("row_prompt_cmd"), stoppedAt);
  ExpectNothingOutlives(before);
}

// However the rows end, the one dialog showed each batch's text and is closed at the end, the
// main window has the focus back and no window is left: rows copied whole without Stop, Stop
// answered No (the copy goes on), Stop answered Yes between batches, and a row the target
// refuses answered Abort in the row-error prompt.
TEST_F(RowCopyPromptTest, TheDialogClosesHoweverTheRowsEnd) {
  const struct {
    const char* label;
    int stopAtText;
    std::deque<int32_t> answers;  // of the main window's questions
    bool duplicateRow;            // the source holds ID 5 twice; the target's key refuses it
    bool done;                    // CopyTableRows' result
    std::vector<std::string> texts;
    std::vector<std::string> boxes;
    long targetRows;
    int errorPrompts;
    bool stopLine;
  } cases[] = {
      {"no Stop",
       0,
       {},
       false,
       true,
       {"Copying Row 4 in table ITEMS", "Copying Row 8 in table ITEMS", "Copying Row 10 in table ITEMS"},
       {},
       10,
       0,
       false},
      {"Stop answered No",
       1,
       {IDNO},
       false,
       true,
       {"Copying Row 4 in table ITEMS", "Copying Row 8 in table ITEMS", "Copying Row 10 in table ITEMS"},
       {kStopQuestion},
       10,
       0,
       false},
      {"Stop answered Yes",
       2,
       {IDYES},
       false,
       false,
       {"Copying Row 4 in table ITEMS", "Copying Row 8 in table ITEMS"},
       {kStopQuestion},
       8,
       0,
       true},
      {"a refused row answered Abort", 0, {}, true, false, {}, {}, -1, 1, false},
  };
  const int32_t items = CopiedItems().entity;
  if (!ConnectSource(tSource::kSqlite, "row_prompt_ends_src")) GTEST_SKIP() << "no SQLite here";
  for (const auto& one : cases) {
    SCOPED_TRACE(one.label);
    FillItems(
        "ITEMS", 10, !one.duplicateRow,
        one.duplicateRow ? std::vector<tExtraRow>{{5, copy_test::item_row(5)}} : std::vector<tExtraRow>{});
    if (!MakeTarget("row_prompt_ends")) GTEST_SKIP() << skipReason;
    texts.clear();
    seenDialog.Reset(nullptr);
    view->boxes.clear();
    view->answers = one.answers;
    stopAtText = one.stopAtText;
    grabName.clear();
    int errorPrompts = 0;
    std::string errorButtons;
    tModalScripts scripts;
    if (one.duplicateRow)
      scripts.Add([&](tDialog& running) {
        auto& question = static_cast<tTextCheckDialog&>(running);
        ++errorPrompts;
        for (int32_t button = 1; button <= question.GetButtonCount(); ++button)
          errorButtons += caption_of(question.GetButton(button)->GetHandle()) + "|";
        // The prompt dialog stays up beneath the question.
        EXPECT_TRUE(seenDialog && !seenDialog->IsDead() && IsWindowVisible(seenDialog->GetHandle()));
        SendMessageA(question.GetButton(3)->GetHandle(), BM_CLICK, 0, 0);
      });
    const std::vector<HWND> before = win32_shown_top_level_windows();

    tCopySession session(odbc_object(), gui_copy_ask());
    logFile = temp / "SQL.LOG";
    ASSERT_TRUE(session.OpenLog(logFile.c_str()));
    tRowCopyLimits limits;
    limits.batchRows = 4;
    const bool done =
        CopyTableRows(model.Get(), session, {items}, "source", "maria", false, &Engine(), limits);
    session.CloseLog();

    EXPECT_EQ(done, one.done);
    EXPECT_EQ(session.Canceled, !one.done);
    std::vector<std::string> shownTexts;
    for (const tShown& shown : texts) {
      shownTexts.push_back(shown.text);
      EXPECT_EQ(shown.caption, "Copying Data");
      EXPECT_TRUE(shown.visible && shown.topLevel && shown.overFrame);
    }
    if (!one.duplicateRow) {
      EXPECT_EQ(shownTexts, one.texts);
    }
    EXPECT_EQ(view->boxes, one.boxes);
    EXPECT_EQ(errorPrompts, one.errorPrompts);
    EXPECT_EQ(scripts.ScriptsLeft(), 0u);
    if (one.duplicateRow) {
      EXPECT_EQ(errorButtons, "&Skip Table|&Skip Row|&Abort|");
    }
    if (one.targetRows >= 0) {
      EXPECT_EQ(TargetCount("row_prompt_ends"), one.targetRows);
    }
    const std::string log = Log();
    EXPECT_EQ(log.find("The copy of table ITEMS was stopped by the user") != std::string::npos, one.stopLine)
        << log;
    EXPECT_EQ(log.find(kCanceledLine) != std::string::npos, !one.done) << log;
    ExpectNothingOutlives(before);
  }
}

}  // namespace

}  // namespace row_copy_prompt_test
