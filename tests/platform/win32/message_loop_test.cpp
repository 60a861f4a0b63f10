// The message loop: posted order, filters and removal, WM_QUIT, timers through a real loop,
// nested modal loops, translation of keys, input from Qt events, and the pump that serves the
// queue while a Qt loop runs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"

namespace message_loop_test {

namespace {

class MessageLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = make_recording_window();
    pump_messages();
    seen_messages().clear();
  }
  void TearDown() override {
    DestroyWindow(window_);
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND window_ = nullptr;
};

TEST_F(MessageLoopTest, PostedMessagesComeInOrderWithFiltersAndRemoval) {
  PostMessageA(window_, WM_USER + 1, 1, 0);
  PostMessageA(window_, WM_USER + 2, 2, 0);
  PostMessageA(nullptr, WM_USER + 3, 3, 0);  // a thread message
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_USER + 1);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 2);  // the range filter skips the first
  ASSERT_TRUE(PeekMessageA(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 3);  // thread messages only
  EXPECT_EQ(message.hwnd, nullptr);
  ASSERT_TRUE(GetMessageA(&message, window_, 0, 0));
  EXPECT_EQ(message.message, WM_USER + 1);
  EXPECT_EQ(DispatchMessageA(&message), 0);
  EXPECT_EQ(messages_for(window_, {WM_USER + 1}).size(), 1u);
}

TEST_F(MessageLoopTest, QuitComesAfterPostedMessages) {
  PostQuitMessage(7);
  PostMessageA(window_, WM_USER + 5, 0, 0);
  MSG message{};
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_USER + 5);
  EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // taken once
}

TEST_F(MessageLoopTest, RegisteredMessagesAreStableAndCaseInsensitive) {
  const UINT press = RegisterWindowMessageA("Hotkey Press");
  EXPECT_GE(press, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA("HOTKEY PRESS"), press);
  EXPECT_NE(RegisterWindowMessageA("Hotkey Release"), press);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

TEST_F(MessageLoopTest, TimersTickThroughRealLoopUntilKilled) {
  ASSERT_EQ(SetTimer(window_, 5, 15, nullptr), 5u);
  int ticks = 0;
  MSG message{};
  while (ticks < 3 && GetMessageA(&message, nullptr, 0, 0)) {
    if (message.message == WM_TIMER) {
      EXPECT_EQ(message.hwnd, window_);
      EXPECT_EQ(message.wParam, 5u);
      ++ticks;
    }
    DispatchMessageA(&message);
  }
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(KillTimer(window_, 5));
  EXPECT_FALSE(KillTimer(window_, 5));
  // After the kill no tick arrives: a posted marker comes back first and alone.
  QTimer::singleShot(60, [this] { PostMessageA(window_, WM_USER + 9, 0, 0); });
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_USER + 9);
}

int procedure_ticks = 0;
void count_tick(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER) ++procedure_ticks;
}

TEST_F(MessageLoopTest, TimerProcedureIsCalledByDispatch) {
  procedure_ticks = 0;
  const UINT_PTR id = SetTimer(nullptr, 0, 10, count_tick);
  ASSERT_NE(id, 0u);
  MSG message{};
  while (procedure_ticks < 2 && GetMessageA(&message, nullptr, 0, 0)) DispatchMessageA(&message);
  EXPECT_EQ(procedure_ticks, 2);
  KillTimer(nullptr, id);
}

// A modal loop inside a procedure, ended by a message that the loop itself dispatches.
bool modal_done = false;
std::vector<std::string> modal_log;

LRESULT modal_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 20) {
    modal_log.push_back("modal begins");
    modal_done = false;
    PostMessageA(window, WM_USER + 21, 0, 0);
    MSG inner{};
    while (!modal_done && GetMessageA(&inner, nullptr, 0, 0)) {
      TranslateMessage(&inner);
      DispatchMessageA(&inner);
    }
    modal_log.push_back("modal ends");
    return 1;
  }
  if (message == WM_USER + 21) {
    modal_log.push_back("inner message");
    PostMessageA(window, WM_USER + 22, 0, 0);
    return 0;
  }
  if (message == WM_USER + 22) {
    modal_log.push_back("end request");
    modal_done = true;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(MessageLoopTest, NestedModalLoopEndsByPostedMessage) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = modal_procedure;
  windowClass.lpszClassName = "TestModal";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  const HWND window =
      CreateWindowExA(0, "TestModal", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  modal_log.clear();
  PostMessageA(window, WM_USER + 20, 0, 0);
  PostMessageA(window_, WM_USER + 30, 0, 0);  // the inner loop serves every window
  MSG message{};
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(DispatchMessageA(&message), 1);
  EXPECT_EQ(modal_log,
            (std::vector<std::string>{"modal begins", "inner message", "end request", "modal ends"}));
  EXPECT_EQ(messages_for(window_, {WM_USER + 30}).size(), 1u);  // served by the inner loop
  DestroyWindow(window);
}

TEST_F(MessageLoopTest, TranslateMessageMakesCharacters) {
  struct tCase {
    WPARAM key;
    bool shift;
    bool control;
    UINT down;
    WPARAM expected;  // 0: no character
  };
  const std::vector<tCase> cases = {{'A', false, false, WM_KEYDOWN, 'a'},
                                    {'A', true, false, WM_KEYDOWN, 'A'},
                                    {'C', false, true, WM_KEYDOWN, 3},
                                    {'1', true, false, WM_KEYDOWN, '!'},
                                    {VK_RETURN, false, false, WM_KEYDOWN, '\r'},
                                    {VK_BACK, false, false, WM_KEYDOWN, 8},
                                    {VK_OEM_MINUS, true, false, WM_KEYDOWN, '_'},
                                    {VK_LEFT, false, false, WM_KEYDOWN, 0},
                                    {VK_F1, false, false, WM_KEYDOWN, 0},
                                    {'F', false, false, WM_SYSKEYDOWN, 'f'},
                                    {'A', false, false, WM_KEYUP, 0}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(testing::Message() << "key " << test.key << " shift " << test.shift);
    // The key state follows the messages taken from the queue.
    auto press = [this](WPARAM key, bool down) {
      PostMessageA(window_, down ? WM_KEYDOWN : WM_KEYUP, key, 1);
      MSG taken{};
      PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE);
    };
    if (test.shift) press(VK_SHIFT, true);
    if (test.control) press(VK_CONTROL, true);
    EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, test.shift);
    MSG message{window_, test.down, test.key, 1, 0, {}};
    const BOOL made = TranslateMessage(&message);
    EXPECT_EQ(made != FALSE, test.expected != 0);
    MSG character{};
    if (test.expected != 0) {
      ASSERT_TRUE(PeekMessageA(&character, nullptr, 0, 0, PM_REMOVE));
      EXPECT_EQ(character.message, test.down == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR);
      EXPECT_EQ(character.wParam, test.expected);
    }
    if (test.shift) press(VK_SHIFT, false);
    if (test.control) press(VK_CONTROL, false);
    EXPECT_FALSE(PeekMessageA(&character, nullptr, 0, 0, PM_NOREMOVE));
  }
}

QWidget* recording_widget() {
  for (QWidget* candidate : QApplication::topLevelWidgets())
    if (candidate->isVisible() && candidate->windowTitle() == QLatin1String("Recording")) return candidate;
  return nullptr;
}

TEST_F(MessageLoopTest, QtKeyEventsBecomeKeyAndCharMessages) {
  SetFocus(window_);
  QWidget* widget = recording_widget();
  ASSERT_NE(widget, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
  pump_messages();
  EXPECT_EQ(messages_for(window_, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  for (const tSeenMessage& seen : seen_messages()) {
    if (seen.message == WM_KEYDOWN) {
      EXPECT_EQ(seen.wParam, static_cast<WPARAM>('E'));
    }
    if (seen.message == WM_CHAR) {
      EXPECT_EQ(seen.wParam, 0xE9u);  // the typed text, not the key
    }
  }
}

// The characters of the shifted digit keys (code typed into an editor needs its parentheses):
// each key is the digit's key, its character the typed one.
TEST_F(MessageLoopTest, ShiftedDigitKeysBecomeTheirCharacters) {
  struct tKeyCase {
    int qtKey;
    const char* text;
    char digit;
  };
  const tKeyCase cases[] = {{Qt::Key_Exclam, "!", '1'},     {Qt::Key_At, "@", '2'},
                            {Qt::Key_NumberSign, "#", '3'}, {Qt::Key_Dollar, "$", '4'},
                            {Qt::Key_Percent, "%", '5'},    {Qt::Key_AsciiCircum, "^", '6'},
                            {Qt::Key_Ampersand, "&", '7'},  {Qt::Key_Asterisk, "*", '8'},
                            {Qt::Key_ParenLeft, "(", '9'},  {Qt::Key_ParenRight, ")", '0'}};
  SetFocus(window_);
  QWidget* widget = recording_widget();
  ASSERT_NE(widget, nullptr);
  for (const tKeyCase& test : cases) {
    SCOPED_TRACE(test.text);
    seen_messages().clear();
    QKeyEvent press(QEvent::KeyPress, test.qtKey, Qt::ShiftModifier, QString::fromLatin1(test.text));
    QKeyEvent release(QEvent::KeyRelease, test.qtKey, Qt::ShiftModifier, QString::fromLatin1(test.text));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
    pump_messages();
    std::vector<WPARAM> keys, characters;
    for (const tSeenMessage& seen : seen_messages()) {
      if (seen.window != window_) continue;
      if (seen.message == WM_KEYDOWN) keys.push_back(seen.wParam);
      if (seen.message == WM_CHAR) characters.push_back(seen.wParam);
    }
    EXPECT_EQ(keys, (std::vector<WPARAM>{static_cast<WPARAM>(test.digit)}));
    EXPECT_EQ(characters, (std::vector<WPARAM>{static_cast<WPARAM>(test.text[0])}));
  }
}

TEST_F(MessageLoopTest, QtMouseEventsBecomeMouseMessagesWithKeyFlags) {
  QWidget* widget = recording_widget();
  ASSERT_NE(widget, nullptr);
  const QPointF local(30, 40);
  const QPointF global = widget->mapToGlobal(local);
  // Each event is made just before it is sent: Qt's events of one device share their point.
  {
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QApplication::sendEvent(widget, &press);
  }
  {
    QMouseEvent move(QEvent::MouseMove, local + QPointF(5, 0), global + QPointF(5, 0), Qt::NoButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(widget, &move);
  }
  {
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
  }
  pump_messages();
  std::vector<tSeenMessage> mouse;
  for (const tSeenMessage& seen : seen_messages())
    if (seen.window == window_ && seen.message >= WM_MOUSEFIRST && seen.message <= WM_MOUSELAST)
      mouse.push_back(seen);
  ASSERT_EQ(mouse.size(), 3u);
  EXPECT_EQ(mouse[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(mouse[0].wParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(GET_X_LPARAM(mouse[0].lParam), 30);
  EXPECT_EQ(GET_Y_LPARAM(mouse[0].lParam), 40);
  EXPECT_EQ(mouse[1].message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(GET_X_LPARAM(mouse[1].lParam), 35);
  EXPECT_EQ(mouse[2].message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(mouse[2].wParam, 0u);
}

TEST_F(MessageLoopTest, PumpServesQueueWhileQtLoopRuns) {
  // A Qt modal loop (as a Qt dialog runs) must not starve posted messages and timers.
  QEventLoop loop;
  QTimer::singleShot(2000, &loop, &QEventLoop::quit);  // a guard, not a measure
  PostMessageA(window_, WM_USER + 40, 0, 0);
  SetTimer(window_, 9, 10, nullptr);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!messages_for(window_, {WM_USER + 40}).empty() && !messages_for(window_, {WM_TIMER}).empty())
      loop.quit();
  });
  poll.start(5);
  loop.exec();
  KillTimer(window_, 9);
  EXPECT_EQ(messages_for(window_, {WM_USER + 40}).size(), 1u);
  EXPECT_FALSE(messages_for(window_, {WM_TIMER}).empty());
}

TEST_F(MessageLoopTest, TrackMouseLeaveWhenCursorIsElsewhere) {
  RECT area{};
  GetWindowRect(window_, &area);
  SetCursorPos(area.right + 50, area.bottom + 50);
  POINT cursor{};
  GetCursorPos(&cursor);
  ASSERT_FALSE(PtInRect(&area, cursor)) << cursor.x << "," << cursor.y;
  TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window_, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&request));
  pump_messages();
  EXPECT_EQ(messages_for(window_, {WM_MOUSELEAVE}).size(), 1u);
  request.cbSize = 0;
  EXPECT_FALSE(TrackMouseEvent(&request));
}

TEST_F(MessageLoopTest, HoverIsReportedOnceThroughTheLoop) {
  RECT area{};
  GetWindowRect(window_, &area);
  SetCursorPos(area.left + 20, area.top + 30);
  TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window_, 20};
  ASSERT_TRUE(TrackMouseEvent(&request));
  TRACKMOUSEEVENT query{sizeof(TRACKMOUSEEVENT), TME_QUERY, window_, 0};
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.dwFlags, TME_HOVER | TME_LEAVE);
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) && message.message != WM_MOUSEHOVER) DispatchMessageA(&message);
  EXPECT_EQ(message.hwnd, window_);
  EXPECT_EQ(GET_X_LPARAM(message.lParam), 20);
  EXPECT_EQ(GET_Y_LPARAM(message.lParam), 30);
  query.dwFlags = TME_QUERY;
  TrackMouseEvent(&query);
  EXPECT_EQ(query.dwFlags, TME_LEAVE);  // the hover request is used up
}

TEST_F(MessageLoopTest, CaptureAndWheelRouteMouseInput) {
  QWidget* widget = recording_widget();
  ASSERT_NE(widget, nullptr);
  const HWND other = CreateWindowExA(0, recording_class(), "Other", WS_POPUP | WS_VISIBLE, 300, 300, 50, 50,
                                     nullptr, nullptr, nullptr, nullptr);
  pump_messages();
  seen_messages().clear();
  SetCapture(other);
  const QPointF local(30, 40);
  const QPointF global = widget->mapToGlobal(local);
  {
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  }
  ReleaseCapture();
  SetFocus(window_);
  {
    QWheelEvent wheel(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
  }
  pump_messages();
  std::vector<tSeenMessage> mouse;
  for (const tSeenMessage& seen : seen_messages())
    if (seen.message == WM_RBUTTONDOWN || seen.message == WM_MOUSEWHEEL) mouse.push_back(seen);
  ASSERT_EQ(mouse.size(), 2u);
  EXPECT_EQ(mouse[0].window, other);  // the capture takes the press
  POINT expected{static_cast<LONG>(global.x()), static_cast<LONG>(global.y())};
  ScreenToClient(other, &expected);
  EXPECT_EQ(GET_X_LPARAM(mouse[0].lParam), expected.x);
  EXPECT_EQ(mouse[0].wParam, MK_RBUTTON);
  EXPECT_EQ(mouse[1].window, window_);  // the wheel goes to the focus
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(mouse[1].wParam), -WHEEL_DELTA);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(mouse[1].wParam), MK_CONTROL);
  EXPECT_EQ(GET_X_LPARAM(mouse[1].lParam), static_cast<int>(global.x()));  // screen position
  DestroyWindow(other);
}

}  // namespace

}  // namespace message_loop_test
