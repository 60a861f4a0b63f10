// The merge's "Updating" window offscreen, reached through the compare dialog's Update as the
// program installs it: its coloured log lines as drawn, the close box after the merge, a second
// Update replacing the first window; and the user's stop while the merge runs (Cancel, Escape,
// the close box) with both questions answered, the window kept alive until the merge ends even
// when the comparison lets it go meanwhile.

#include "compare/dialog/merge_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compare/compare_object.h"
#include "compare/dialog/model_compare_dialog.h"
#include "compare/model_compare.h"
#include "dictionary/objects/domain_descr.h"
#include "gui/gui.h"
#include "gui/text_window.h"
#include "gui/tool_bar.h"
#include "platform/win32/test_seam.h"
#include "tests/compare/compare_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace merge_window_test {

namespace {

using reverse_dialog_test::pump;
using Lines = std::vector<std::string>;

constexpr char kStopQuestion[] = "Stop updating ?";
constexpr char kRevertQuestion[] = "Revert the changes made so far?";
constexpr char kReverted[] = "-- The changes of this merge were reverted";
constexpr char kCompleted[] = "-- Merge Completed";

// The main view whose stop poll runs the test's script at one poll (what the user does while the
// merge runs), then dispatches the merge window's waiting messages as the program's poll does:
// Escape in the window is a break, everything else is handed to its window.
class tPollingMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  bool CheckBreak(tWindow* popUp) override {
    ++polls;
    if (polls == scriptAtPoll && script) script(popUp);
    const HWND window = popUp != nullptr ? popUp->GetHandle() : nullptr;
    MSG message{};
    while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
      if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) return true;
      tGUI::Get().DispatchMessage(message);
    }
    return false;
  }
  std::function<void(tWindow* popUp)> script;
  int polls = 0;
  int scriptAtPoll = 1;
};

class MergeWindowTest : public compare_test::tCompareFixture {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tCompareFixture::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tPollingMainView>(temp / "DALVO.INI");
    saved = tModelCompareDialog::Windows();
    tModelCompareDialog::Windows() = {};
    install_merge_window();
  }
  void TearDown() override {
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
    if (compare) compare->CloseMergeWindow();
    compare.Reset(nullptr);
    tModelCompareDialog::Windows() = saved;
    view.reset();
    pump();
    tCompareFixture::TearDown();
  }

  // The shop against a branch with a longer D_MONEY and another procedure body; the shop alone
  // has the domain D_RATE, which its customers' RATE uses (so it cannot be deleted).
  void MakeShopAndBranch() {
    compare_test::tShopSchema shop;
    compare_test::tShopSchema branch;
    branch.moneyLength = 14;
    branch.procedureCode = "BEGIN NULL; END";
    MakeModels(shop, branch);
    const compare_test::tSystemTypes& types = compare_test::types_of(model->GetSetting("DBMS").Str());
    const int32_t rate = AddDomain("D_RATE", types.decimal, 5, 2);
    AddField(compare_test::kCustomer, 4, {1099, "RATE", "D_RATE", 0, 0, false, true, false, "", rate});
  }

  // The comparison built, every object ignored but those given, each with its action; the dialog
  // over it.
  void Open(const std::vector<std::tuple<std::string, std::string, int32_t>>& actions) {
    compare = Build();
    for (int32_t i = 1; i <= compare->Results()->Count(); ++i) {
      tModelCompareObject* object = compare->Results()->At(i);
      object->action = kCompareIgnore;
      for (const auto& [kind, name, action] : actions)
        if (kind == object->kind.Str() && name == object->name.Str()) object->action = action;
    }
    dialog.Reset(new tModelCompareDialog(nullptr, compare.Get()));
    dialog->Show();
    pump();
  }
  // The domain and the procedure carried into the branch.
  void OpenModifyingTheBranch() {
    Open({{"Domain", "D_MONEY", kCompareApplyToCompared},
          {"Procedure", "P_CLOSE_ORDERS", kCompareApplyToCompared}});
  }
  void Update() { reverse_dialog_test::click_button(*dialog, "Update"); }
  tMergeWindow* Window() const { return dynamic_cast<tMergeWindow*>(compare->MergeWindow()); }

  std::string BranchCode() {
    tRef<tDescriptor> procedure(other->GetProceduresDescr()->GetItem(other->GetProceduresDescr()->First()));
    return procedure ? std::string(field_text(procedure.Get(), "CODE").Str()) : "<none>";
  }
  int32_t BranchMoneyLength() {
    tDomainsDescr* domains = other->GetDomainsDescr();
    for (int32_t record = domains->First(); record > 0; record = domains->Skip(record, 1)) {
      tRef<tDescriptor> domain(domains->GetItem(record));
      if (domain && std::string(field_text(domain.Get(), "D_NAME").Str()) == "D_MONEY")
        return static_cast<int32_t>(tSubStr(field_text(domain.Get(), "LEN")).ToLong());
    }
    return -1;
  }

  std::unique_ptr<tPollingMainView> view;
  tModelCompareDialog::tWindows saved;
  tRef<tModelCompare> compare;
  tRef<tModelCompareDialog> dialog;
};

// How many pixels of the image are near the colour.
int pixels_near(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const int distance = std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour)) +
                           std::abs(qBlue(pixel) - qBlue(colour));
      count += distance < 90 ? 1 : 0;
    }
  return count;
}

// The strip's Cancel button, the last one.
tIconButton* cancel_button(tMergeWindow& window) {
  tToolBar* strip = window.GetWindow() != nullptr ? window.GetWindow()->GetToolBar() : nullptr;
  pIconButton_tCollect* buttons = strip != nullptr ? strip->GetButtons() : nullptr;
  return buttons != nullptr && buttons->Count() > 0 ? buttons->At(buttons->Count()) : nullptr;
}

bool has_line_starting(const Lines& lines, const std::string& start) {
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

// The window opens in the middle of the main window, each half rounded toward zero, and left of
// or above it when the main window is the smaller.
TEST(MergeWindowArea, IsCentredOverTheMainWindow) {
  struct tCase {
    tRect main;
    tRect expected;
  };
  const tCase cases[] = {
      {{0, 0, 1200, 900}, {250, 200, 700, 500}}, {{100, 50, 1201, 901}, {350, 250, 700, 500}},
      {{0, 0, 699, 499}, {0, 0, 700, 500}},  // -1 / 2 rounds toward zero
      {{0, 0, 600, 400}, {-50, -50, 700, 500}},  {{30, 20, 500, 300}, {-70, -80, 700, 500}},
  };
  for (const tCase& test : cases) {
    const tRect area = tMergeWindow::CentredArea(test.main);
    EXPECT_EQ(
        (std::vector<int32_t>{area.x, area.y, area.width, area.height}),
        (std::vector<int32_t>{test.expected.x, test.expected.y, test.expected.width, test.expected.height}))
        << test.main.x << "," << test.main.y << " " << test.main.width << "x" << test.main.height;
  }
}

// The merge through Update: "Updating" with one line per change, the refused deletion in red, the
// closing line in blue after an empty one; the window stays after the merge, its close box then
// closes it for good, and a second Update opens a new one in place of the first.
TEST_F(MergeWindowTest, UpdateShowsTheLogInItsColoursAndTheWindowStaysUntilClosed) {
  MakeShopAndBranch();
  Open({{"Domain", "D_MONEY", kCompareApplyToCompared},
        {"Procedure", "P_CLOSE_ORDERS", kCompareApplyToCompared},
        {"Domain", "D_RATE", kCompareApplyToCurrent}});
  Update();
  EXPECT_EQ(view->boxes, Lines{}) << "no question without a stop";
  tMergeWindow* window = Window();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->GetWindow(), nullptr);
  EXPECT_FALSE(window->IsRunning());
  EXPECT_EQ(std::string(window->GetWindow()->tWindow::GetText().Str()), "Updating");
  EXPECT_TRUE(IsWindowVisible(window->GetWindow()->GetHandle()));

  const Lines& lines = window->Lines();
  EXPECT_TRUE(has_line_starting(lines, "Modify Domain D_MONEY")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has_line_starting(lines, "Modify Procedure P_CLOSE_ORDERS")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has_line_starting(lines, "Error: Cannot delete Domain D_RATE"))
      << ::testing::PrintToString(lines);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), kCompleted);
  const std::string shown = window->GetWindow()->GetText().Str();
  for (const std::string& line : lines) EXPECT_NE(shown.find(line), std::string::npos) << line;
  EXPECT_EQ(BranchCode(), "BEGIN END");
  EXPECT_EQ(BranchMoneyLength(), 12);

  const std::string png = std::string(GRAB_FOLDER) + "/merge_window.png";
  pump();
  ASSERT_TRUE(win32_grab_window(window->GetWindow()->GetHandle(), png.c_str())) << png;
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), tMergeWindow::kWidth);
  EXPECT_GT(pixels_near(image, qRgb(255, 0, 0)), 40) << png << ": the refusal is drawn red";
  EXPECT_GT(pixels_near(image, qRgb(0, 0, 255)), 40) << png << ": the closing line is drawn blue";
  EXPECT_GT(pixels_near(image, qRgb(0, 0, 0)), 200) << png << ": the change lines are drawn";

  // A second Update replaces the window; the close box after the merge closes it for good.
  const HWND first = window->GetWindow()->GetHandle();
  Update();
  EXPECT_FALSE(IsWindow(first)) << "the first merge's window is closed";
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(has_line_starting(Window()->Lines(), kCompleted));
  const HWND second = Window()->GetWindow()->GetHandle();
  SendMessageA(second, WM_CLOSE, 0, 0);
  pump();
  EXPECT_EQ(compare->MergeWindow(), nullptr);
  EXPECT_FALSE(IsWindow(second));
  compare->CloseMergeWindow();  // nothing more to close
}

// What the user does while the merge runs, at the poll before the first object or the second:
// the stop question, and after a stop the revert question, each answered; the models as the
// answers leave them; the window alive and open until the merge ends.
enum class tHow { kCancel, kEscape, kCloseBox, kLetGo };
struct tStopCase {
  const char* name;
  tHow how;
  int atPoll;
  std::vector<int32_t> answers;  // 6 Yes, 7 No
  Lines questions;
  bool merged;    // the branch has the shop's values afterwards
  bool reverted;  // the revert line is written
};

class MergeWindowStopTest : public MergeWindowTest, public ::testing::WithParamInterface<tStopCase> {};

TEST_P(MergeWindowStopTest, IsAskedAndAnsweredAndTheWindowOutlivesTheMerge) {
  const tStopCase& test = GetParam();
  MakeShopAndBranch();
  OpenModifyingTheBranch();
  view->boxes.clear();
  view->answers.assign(test.answers.begin(), test.answers.end());
  view->scriptAtPoll = test.atPoll;
  bool running = false;
  tRef<tMergeWindow> kept;  // to look at the window after the comparison let it go
  view->script = [&](tWindow* popUp) {
    tMergeWindow* window = Window();
    ASSERT_NE(window, nullptr);
    running = window->IsRunning();
    ASSERT_EQ(popUp, window->GetWindow()) << "the poll dispatches the merge window's messages";
    tIconButton* cancel = cancel_button(*window);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(std::string(cancel->GetToolTipText().Str()), "Cancel");
    EXPECT_TRUE(cancel->IsEnabled()) << "Cancel is offered while the merge runs";
    switch (test.how) {
      case tHow::kCancel: {
        // The Cancel button of the strip, pressed as the pointer presses it.
        tToolBar* strip = window->GetWindow()->GetToolBar();
        tRect button{};
        ASSERT_TRUE(strip->GetButtonRect(strip->GetButtonCount() - 1, button));
        const LPARAM at = MAKELPARAM(button.x + button.width / 2, button.y + button.height / 2);
        SendMessageA(strip->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(strip->GetHandle(), WM_LBUTTONUP, 0, at);
        break;
      }
      case tHow::kEscape:
        PostMessageA(window->GetWindow()->GetTextControl()->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
        break;
      case tHow::kCloseBox:
        PostMessageA(window->GetWindow()->GetHandle(), WM_CLOSE, 0, 0);
        break;
      case tHow::kLetGo:
        kept.Reset(window);
        compare->CloseMergeWindow();
        EXPECT_FALSE(IsWindowVisible(window->GetWindow()->GetHandle())) << "hidden at once";
        break;
    }
  };
  Update();
  view->script = nullptr;
  EXPECT_TRUE(running);
  EXPECT_EQ(view->boxes, test.questions);
  EXPECT_EQ(BranchCode(), test.merged ? "BEGIN END" : "BEGIN NULL; END");
  EXPECT_EQ(BranchMoneyLength(), test.merged ? 12 : 14);
  if (test.how == tHow::kLetGo) {
    EXPECT_EQ(compare->MergeWindow(), nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetWindow(), nullptr) << "killed once the merge ended";
    ASSERT_FALSE(kept->Lines().empty());
    EXPECT_EQ(kept->Lines().back(), kCompleted) << "the merge wrote on to its end";
    return;
  }
  tMergeWindow* window = Window();
  ASSERT_NE(window, nullptr) << "the close box while running did not close the window";
  ASSERT_NE(window->GetWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(window->GetWindow()->GetHandle()));
  EXPECT_FALSE(window->IsStopRequested());
  ASSERT_NE(cancel_button(*window), nullptr);
  EXPECT_FALSE(cancel_button(*window)->IsEnabled()) << "nothing to cancel after the merge";
  EXPECT_EQ(has_line_starting(window->Lines(), kReverted), test.reverted)
      << ::testing::PrintToString(window->Lines());
  ASSERT_FALSE(window->Lines().empty());
  EXPECT_EQ(window->Lines().back(), kCompleted);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, MergeWindowStopTest,
    ::testing::Values(
        tStopCase{
            "CancelStopRevert", tHow::kCancel, 2, {6, 6}, {kStopQuestion, kRevertQuestion}, false, true},
        tStopCase{
            "CloseBoxStopKeep", tHow::kCloseBox, 1, {6, 7}, {kStopQuestion, kRevertQuestion}, false, false},
        tStopCase{"EscapeGoOn", tHow::kEscape, 1, {7}, {kStopQuestion}, true, false},
        tStopCase{"CloseBoxGoOn", tHow::kCloseBox, 2, {7}, {kStopQuestion}, true, false},
        tStopCase{"ComparisonLetsTheWindowGo", tHow::kLetGo, 1, {}, {}, true, false}),
    [](const ::testing::TestParamInfo<tStopCase>& instance) { return std::string(instance.param.name); });

}  // namespace

}  // namespace merge_window_test
