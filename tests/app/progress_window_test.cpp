// The program's progress window in the main frame: its caption, message and bar at each step, its
// Cancel pressed with the mouse as the user presses it while the frame waits, its end with the
// work, its install at start-up; and an archive import through the models-list agent that the
// user cancels from the window, leaving nothing behind.

#include "app/progress_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "agents/model/new_model_dialogs.h"
#include "foundation/archive.h"
#include "gui/button.h"
#include "gui/progress_dialog.h"
#include "gui/text/progress.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/window.h"
#include "tests/app/frame_models_support.h"

namespace progress_window_test {

namespace {

namespace fs = std::filesystem;

// The widget a click in the middle of the window lands on: the innermost one there, as Qt hands
// the user's clicks to it.
QWidget* widget_at_middle_of(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return nullptr;
  const QRect wanted(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  for (QWidget* widget : QApplication::allWidgets()) {
    if (!widget->isVisible() || !widget->isWindow()) continue;
    const QPoint local = widget->mapFromGlobal(wanted.center());
    if (!widget->rect().contains(local)) continue;
    QWidget* inner = widget->childAt(local);
    if (inner != nullptr && QRect(inner->mapToGlobal(QPoint(0, 0)), inner->size()).intersects(wanted) &&
        wanted.contains(inner->mapToGlobal(QPoint(0, 0))))
      return inner;
  }
  return nullptr;
}

// A left click in the middle of the window as the mouse gives it: Qt's press and release on the
// widget under the mouse.
void click_like_the_user(HWND window) {
  QWidget* widget = widget_at_middle_of(window);
  ASSERT_NE(widget, nullptr);
  RECT rect{};
  GetWindowRect(window, &rect);
  const QPointF global((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
  const QPointF local = widget->mapFromGlobal(global);
  {
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  }
  {
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
  }
}

// The grab of the window, kept for a person to look at.
QImage grab(HWND window, const std::string& name) {
  const std::string png = std::string(DALVO_TEST_GRABS) + "/" + name + ".png";
  EXPECT_TRUE(win32_grab_window(window, png.c_str()));
  return QImage(QString::fromStdString(png));
}

// The share of the bar's middle row drawn in the fill colour (a blue), the bar's frame left out.
double filled_share(const QImage& picture, const tRect& bar) {
  const int y = bar.y + bar.height / 2;
  const int left = bar.x + 2;
  const int right = bar.x + bar.width - 2;
  int filled = 0;
  for (int x = left; x < right; ++x) {
    const QColor colour = picture.pixelColor(x, y);
    if (colour.blue() > colour.red() + 60) ++filled;
  }
  return right > left ? static_cast<double>(filled) / (right - left) : 0.0;
}

// The area of a child in its dialog's picture (the frame around the client included).
tRect area_in(HWND dialog, HWND child) {
  RECT outer{};
  RECT inner{};
  GetWindowRect(dialog, &outer);
  GetWindowRect(child, &inner);
  return tRect{inner.left - outer.left, inner.top - outer.top, inner.right - inner.left,
               inner.bottom - inner.top};
}

class ProgressWindowTest : public frame_models::FrameModelsTest {
 protected:
  void TearDown() override {
    window.End();
    new_model_dialogs() = tNewModelDialogs();
    FrameModelsTest::TearDown();
  }
  tProgressWindow window;
};

TEST_F(ProgressWindowTest, TheWindowShowsEachStepAndGoesWithTheWork) {
  const int32_t waiting = frame->GetWaitCount();
  window.Start("Reverse Engineering");
  tProgressDialog* dialog = window.GetDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetParent(), frame.Get()) << "owned by the main frame";
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Reverse Engineering");
  EXPECT_TRUE(IsWindowVisible(dialog->GetHandle()));
  EXPECT_EQ(dialog->GetCancelButton(), nullptr) << "work started without a way to stop has no Cancel";
  EXPECT_EQ(frame->GetWaitCount(), waiting + 1);
  const struct {
    const char* text;
    int32_t position;
    int32_t shown;  // the bar's position
  } steps[] = {
      {"Table CUSTOMER", 0, 0},
      {"Table ORDERS", 30, 30},
      {"Relations of ORDERS", 75, 75},
      {"Indexes", 140, 100},
  };
  for (const auto& step : steps) {
    EXPECT_TRUE(window.Step(step.text, step.position)) << step.text;
    EXPECT_EQ(std::string(dialog->GetMessageBox()->GetText().Str()), step.text);
    EXPECT_EQ(SendMessageA(dialog->GetBar()->GetHandle(), PBM_GETPOS, 0, 0), step.shown) << step.text;
    const QImage picture = grab(dialog->GetHandle(), "progress_" + std::to_string(step.shown));
    ASSERT_FALSE(picture.isNull());
    const double share = filled_share(picture, area_in(dialog->GetHandle(), dialog->GetBar()->GetHandle()));
    EXPECT_NEAR(share, step.shown / 100.0, 0.06) << step.text;
  }
  // Closing it by hand does not take it from under the work, nor asks the work to stop.
  SendMessageA(dialog->GetHandle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(dialog->IsDead());
  EXPECT_TRUE(window.Step("Indexes", 100));
  dialog->AddRef();
  window.End();
  EXPECT_EQ(window.GetDialog(), nullptr);
  EXPECT_TRUE(dialog->IsDead());
  dialog->Release();
  EXPECT_EQ(frame->GetWaitCount(), waiting);
  window.End();  // a second end is harmless
  EXPECT_TRUE(window.Step("after the end", 50)) << "a step without a window is silent";
}

TEST_F(ProgressWindowTest, CancelPressedWhileTheFrameWaitsStopsTheWork) {
  frame->BeginWaitCursor(-1);  // the work's own wait cursor: the frame holds the mouse
  const struct {
    const char* how;
    bool byButton;  // else by the window's close
  } cases[] = {{"the Cancel button", true}, {"the window's close", false}};
  for (const auto& one : cases) {
    ASSERT_EQ(GetCapture(), frame->GetHandle()) << one.how << ": the waiting frame holds the mouse";
    window.StartCancellable("Unpacking shop.dva");
    tProgressDialog* dialog = window.GetDialog();
    ASSERT_NE(dialog, nullptr) << one.how;
    tPushButton* cancel = dialog->GetCancelButton();
    ASSERT_NE(cancel, nullptr) << one.how;
    EXPECT_EQ(std::string(cancel->GetText().Str()), "Cancel");
    EXPECT_TRUE(window.Step("Unpacking shop.dva", 40)) << one.how;
    if (one.byButton) {
      const QImage picture = grab(dialog->GetHandle(), "progress_cancel");
      ASSERT_FALSE(picture.isNull());
      click_like_the_user(cancel->GetHandle());
    } else {
      PostMessageA(dialog->GetHandle(), WM_CLOSE, 0, 0);
    }
    EXPECT_FALSE(window.Step("Unpacking shop.dva", 50)) << one.how;
    EXPECT_FALSE(IsWindowEnabled(cancel->GetHandle())) << one.how;
    EXPECT_FALSE(window.Step("Unpacking shop.dva", 60)) << one.how << ": it stays asked to stop";
    window.End();
    EXPECT_EQ(window.GetDialog(), nullptr);
    EXPECT_EQ(GetCapture(), frame->GetHandle()) << one.how << ": the waiting frame holds the mouse again";
  }
  // A new piece of work starts without the last one's Cancel.
  window.StartCancellable("Unpacking other.dva");
  EXPECT_TRUE(window.Step("Unpacking other.dva", 10));
  window.End();
  frame->EndWaitCursor(false);
}

TEST_F(ProgressWindowTest, TheProgramsWindowIsTheReceiverUntilItIsRemoved) {
  tProgressWindow* installed = install_progress_window();
  EXPECT_EQ(&progress(), installed);
  progress().Start("Generating Script");
  tProgressDialog* dialog = installed->GetDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->AddRef();
  remove_progress_window();
  EXPECT_TRUE(dialog->IsDead()) << "an open window goes with the receiver";
  dialog->Release();
  EXPECT_NE(&progress(), installed);
  progress().Start("Generating Script");
  EXPECT_TRUE(progress().Step("silent", 10));
  progress().End();
}

// The user presses Cancel in the window at the first step of the work.
class tUserCancels : public tProgress {
 public:
  explicit tUserCancels(tProgressWindow& window) : window_(window) { previous_ = set_progress(this); }
  ~tUserCancels() override { set_progress(previous_); }
  void Start(const tStr& caption) override { window_.Start(caption); }
  void StartCancellable(const tStr& caption) override {
    window_.StartCancellable(caption);
    startedWith = caption.Str();
  }
  bool Step(const tStr& text, int32_t position) override {
    tProgressDialog* dialog = window_.GetDialog();
    if (!pressed && dialog != nullptr && dialog->GetCancelButton() != nullptr) {
      shown = IsWindowVisible(dialog->GetHandle()) != 0;
      click_like_the_user(dialog->GetCancelButton()->GetHandle());
      pressed = true;
    }
    const bool answer = window_.Step(text, position);
    answers.push_back(answer);
    return answer;
  }
  void End() override { window_.End(); }
  bool shown = false;
  bool pressed = false;
  std::vector<bool> answers;
  std::string startedWith;  // the caption of the cancellable start

 private:
  tProgressWindow& window_;
  tProgress* previous_ = nullptr;
};

TEST_F(ProgressWindowTest, AnImportCancelledInTheWindowLeavesNothing) {
  tErdAgent* source = NewModel("Source");
  ASSERT_NE(source, nullptr);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ModelFolder("Source")))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  const std::string archive = home.Path() + "/shop.dva";
  ASSERT_EQ(tZipper(archive.c_str()).Pack(ModelFolder("Source").c_str(), names), tZipper::kOk);
  const std::string folder = dataFolder + "/Taken";
  new_model_dialogs().newModel = [folder](tNewModelChoice& shown) {
    shown.name = "Taken";
    shown.dbms = "ORACLE";
    shown.folder = folder.c_str();
    shown.source = tNewModelChoice::kImport;
    return static_cast<int32_t>('P');
  };
  new_model_dialogs().chooseFile = [archive](const tStr&, const tStr&, tString& file) {
    file = archive.c_str();
    return true;
  };
  new_model_dialogs().waitCursor = [this](bool on) {
    if (on)
      frame->BeginWaitCursor(-1);
    else
      frame->EndWaitCursor(false);
  };
  const int32_t waiting = frame->GetWaitCount();
  win32_install_script({});
  tUserCancels user(window);
  EXPECT_EQ(listAgent->NewModel(), nullptr);
  EXPECT_TRUE(user.shown) << "the window was up while the archive was unpacked";
  EXPECT_EQ(user.startedWith, "Unpacking " + archive);
  ASSERT_FALSE(user.answers.empty());
  EXPECT_FALSE(user.answers.front()) << "the press stops the unpack at the step it came before";
  EXPECT_EQ(user.answers.size(), 1u) << "no step after the one that was refused";
  EXPECT_EQ(window.GetDialog(), nullptr);
  EXPECT_EQ(frame->GetWaitCount(), waiting);
  EXPECT_TRUE(Questions().empty()) << "a cancel is no failure to report";
  EXPECT_EQ(listAgent->FindAgent("Taken"), nullptr);
  EXPECT_EQ(listAgent->FindCatalogRecord("Taken"), -1);
  EXPECT_FALSE(fs::exists(folder));
  for (const auto& entry : fs::directory_iterator(dataFolder))
    EXPECT_EQ(entry.path().filename().string().find(".unpack-"), std::string::npos) << entry.path();
}

}  // namespace

}  // namespace progress_window_test
