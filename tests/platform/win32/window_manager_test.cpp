// What the window manager learns of top-level windows: an owned window is transient for its
// owner, one shown while its owner is disabled is modal for it, and the frame's boxes follow the
// window's styles (a dialog has neither minimise nor maximise box, a pop-up without caption no
// frame).

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/win32/win_private.h"
#include "tests/platform/win32/win32_test_support.h"

namespace window_manager_test {

namespace {

QWidget* widget_of(HWND window) {
  auto record = win32::find_window(window);
  return record ? record->widget : nullptr;
}

QWindow* transient_parent_of(HWND window) {
  QWidget* widget = widget_of(window);
  return widget && widget->windowHandle() ? widget->windowHandle()->transientParent() : nullptr;
}

QWindow* handle_of(HWND window) {
  QWidget* widget = widget_of(window);
  return widget ? widget->windowHandle() : nullptr;
}

// A dialog template with no controls, in the standard layout.
std::vector<WORD> dialog_template(DWORD style, const char* caption) {
  std::vector<WORD> words = {
      static_cast<WORD>(style & 0xFFFF), static_cast<WORD>(style >> 16), 0, 0, 0, 10, 10, 120, 60, 0, 0};
  for (const char* at = caption; *at != '\0'; ++at) words.push_back(static_cast<unsigned char>(*at));
  words.push_back(0);
  return words;
}

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr UINT kLookMessage = WM_USER + 30;

// What a modal dialog saw of itself while it ran.
struct tSeen {
  Qt::WindowModality modality = Qt::NonModal;
  QWindow* transientParent = nullptr;
  QWindow* modalWindow = nullptr;
  QWindow* self = nullptr;
};
tSeen seen;

// Notes when Qt blocks a window's input for a modal one, and when it gives it back.
class tBlockWatch : public QObject {
 public:
  bool blocked = false;
  bool unblocked = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) blocked = true;
    if (event->type() == QEvent::WindowUnblocked) unblocked = true;
    return false;
  }
};

INT_PTR looking_procedure(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    PostMessageA(dialog, kLookMessage, 0, 0);
    return TRUE;
  }
  if (message == kLookMessage) {
    QWidget* widget = widget_of(dialog);
    seen.modality = widget->windowModality();
    seen.transientParent = transient_parent_of(dialog);
    seen.modalWindow = QGuiApplication::modalWindow();
    seen.self = widget->windowHandle();
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

INT_PTR plain_procedure(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateWindowExA(0, recording_class(), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 500,
                             400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    seen = {};
  }
  void TearDown() override { DestroyWindow(owner_); }
  HWND owner_ = nullptr;
};

TEST_F(WindowManagerTest, FramesFollowTheStyles) {
  struct tCase {
    const char* name;
    DWORD style;
    bool owned;
    Qt::WindowType type;
    bool title, close, minimise, maximise, frameless;
    bool held;  // no sizing frame under a caption: the user cannot change the size
  };
  const tCase cases[] = {
      {"main frame", WS_OVERLAPPEDWINDOW, false, Qt::Window, true, true, true, true, false, false},
      {"dialog", kDialogStyle, true, Qt::Dialog, true, true, false, false, false, true},
      {"dialog without system menu", WS_POPUP | WS_CAPTION | DS_MODALFRAME, true, Qt::Dialog, true, false,
       false, false, false, true},
      {"text window", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, true, Qt::Window,
       true, true, false, true, false, false},
      {"pop-up without caption", WS_POPUP | WS_BORDER, true, Qt::Dialog, false, false, false, false, true,
       false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    const HWND window = CreateWindowExA(0, recording_class(), test.name, test.style, 40, 40, 200, 100,
                                        test.owned ? owner_ : nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    const Qt::WindowFlags flags = widget_of(window)->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, test.type);
    EXPECT_EQ(flags.testFlag(Qt::WindowTitleHint), test.title);
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), test.close);
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), test.minimise);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), test.maximise);
    EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), test.frameless);
    EXPECT_EQ(transient_parent_of(window), test.owned ? handle_of(owner_) : nullptr);
    QWidget* widget = widget_of(window);
    EXPECT_EQ(widget->size(), QSize(200, 100));
    EXPECT_EQ(widget->minimumSize() == widget->maximumSize(), test.held);
    // The program's own moves still size it, and a held size follows them.
    MoveWindow(window, 50, 50, 240, 130, TRUE);
    EXPECT_EQ(widget->size(), QSize(240, 130));
    EXPECT_EQ(widget->minimumSize() == widget->maximumSize(), test.held);
    if (test.held) {
      EXPECT_EQ(widget->maximumSize(), QSize(240, 130));
    }
    DestroyWindow(window);
  }
}

// A held size follows a maximise and the restore after it; a sizing frame given later frees it.
TEST_F(WindowManagerTest, AHeldSizeFollowsMaximiseRestoreAndTheStyles) {
  const HWND window = CreateWindowExA(0, recording_class(), "Held", kDialogStyle, 40, 40, 220, 110, owner_,
                                      nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  QWidget* widget = widget_of(window);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ShowWindow(window, SW_SHOWMAXIMIZED);
  EXPECT_EQ(widget->size(), screen.size());
  ShowWindow(window, SW_RESTORE);
  EXPECT_EQ(widget->size(), QSize(220, 110));
  EXPECT_EQ(widget->maximumSize(), QSize(220, 110));
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, 220);
  SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(kDialogStyle | WS_THICKFRAME));
  EXPECT_NE(widget->minimumSize(), widget->maximumSize()) << "a sizing frame frees the size";
  MoveWindow(window, 40, 40, 300, 160, TRUE);
  EXPECT_EQ(widget->size(), QSize(300, 160));
  SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(kDialogStyle));
  EXPECT_EQ(widget->maximumSize(), QSize(300, 160)) << "without it the size is held again";
  DestroyWindow(window);
}

TEST_F(WindowManagerTest, OwnedWindowsAreTransientForTheirOwnersRoot) {
  const HWND child = CreateWindowExA(0, recording_class(), "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, owner_,
                                     nullptr, nullptr, nullptr);
  const std::vector<WORD> layout = dialog_template(kDialogStyle, "Find");
  // A dialog made with a child window as parent is owned by that child's top-level window.
  const HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(layout.data()),
                                                 child, plain_procedure, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner_);
  ASSERT_NE(handle_of(owner_), nullptr);
  EXPECT_EQ(transient_parent_of(dialog), handle_of(owner_));
  // Shown beside an enabled owner it is modeless: the owner keeps its input.
  EXPECT_EQ(widget_of(dialog)->windowModality(), Qt::NonModal);
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  // A new owner is the new transient parent.
  const HWND other = make_recording_window();
  SetWindowLongPtrA(dialog, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(other));
  EXPECT_EQ(transient_parent_of(dialog), handle_of(other));
  DestroyWindow(dialog);
  DestroyWindow(other);
}

TEST_F(WindowManagerTest, ModalRunBlocksItsOwner) {
  const std::vector<WORD> layout = dialog_template(kDialogStyle, "Choose");
  ASSERT_NE(handle_of(owner_), nullptr);
  tBlockWatch watch;
  handle_of(owner_)->installEventFilter(&watch);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(layout.data()), owner_,
                                    looking_procedure, 0),
            IDOK);
  EXPECT_EQ(seen.modality, Qt::WindowModal);
  EXPECT_EQ(seen.transientParent, handle_of(owner_));
  EXPECT_EQ(seen.modalWindow, seen.self);
  EXPECT_TRUE(watch.blocked);
  EXPECT_TRUE(watch.unblocked);
  handle_of(owner_)->removeEventFilter(&watch);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
}

// A window shown once modal and later modeless blocks its owner only the first time.
TEST_F(WindowManagerTest, ModalityIsTakenAtEachShow) {
  const HWND popup = CreateWindowExA(0, recording_class(), "Pop-up", kDialogStyle, 40, 40, 200, 100, owner_,
                                     nullptr, nullptr, nullptr);
  EnableWindow(owner_, FALSE);
  ShowWindow(popup, SW_SHOW);
  EXPECT_EQ(widget_of(popup)->windowModality(), Qt::WindowModal);
  EXPECT_EQ(QGuiApplication::modalWindow(), handle_of(popup));
  ShowWindow(popup, SW_HIDE);
  EnableWindow(owner_, TRUE);
  ShowWindow(popup, SW_SHOW);
  EXPECT_EQ(widget_of(popup)->windowModality(), Qt::NonModal);
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  DestroyWindow(popup);
}

// A message box without owner stays above the active window.
TEST_F(WindowManagerTest, MessageBoxIsTransientForTheActiveWindow) {
  SetActiveWindow(owner_);
  QWindow* parent = reinterpret_cast<QWindow*>(1);
  QTimer::singleShot(50, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    parent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
    box->defaultButton()->click();
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Continue ?", "Dalvo", MB_YESNO), IDYES);
  EXPECT_EQ(parent, handle_of(owner_));
}

}  // namespace

}  // namespace window_manager_test
