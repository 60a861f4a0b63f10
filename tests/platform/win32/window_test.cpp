// Windows: classes, creation and destruction order, window words, subclassing, re-entrant
// sending, texts, geometry, focus and capture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"

namespace window_test {

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { seen_messages().clear(); }
};

const std::vector<UINT> kLifeMessages = {WM_GETMINMAXINFO, WM_NCCREATE,   WM_NCCALCSIZE, WM_CREATE,   WM_SIZE,
                                         WM_MOVE,          WM_SHOWWINDOW, WM_DESTROY,    WM_NCDESTROY};

TEST_F(WindowTest, CreateSendsMessagesInWindowsOrder) {
  const HWND parent = make_recording_window();
  ASSERT_NE(parent, nullptr);
  const HWND child = CreateWindowExA(0, recording_class(), "child", WS_CHILD | WS_VISIBLE, 5, 7, 50, 40,
                                     parent, reinterpret_cast<HMENU>(42), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(messages_for(parent, kLifeMessages),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                               WM_SHOWWINDOW}));
  EXPECT_EQ(messages_for(child, kLifeMessages),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
  EXPECT_EQ(messages_for(parent, {WM_PARENTNOTIFY}).size(), 1u);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetDlgItem(parent, 42), child);
  EXPECT_EQ(GetDlgCtrlID(child), 42);
  EXPECT_TRUE(IsChild(parent, child));
  DestroyWindow(parent);
}

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  const HWND parent = make_recording_window();
  const HWND child =
      CreateWindowExA(0, recording_class(), "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  const HWND grandChild =
      CreateWindowExA(0, recording_class(), "", WS_CHILD, 0, 0, 5, 5, child, nullptr, nullptr, nullptr);
  const HWND owned =
      CreateWindowExA(0, recording_class(), "", WS_POPUP, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(grandChild, nullptr);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  seen_messages().clear();
  EXPECT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const tSeenMessage& seen : seen_messages())
    if (seen.message == WM_DESTROY || seen.message == WM_NCDESTROY)
      order.emplace_back(seen.window, seen.message);
  const std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY},      {owned, WM_NCDESTROY},      {parent, WM_DESTROY},  {child, WM_DESTROY},
      {grandChild, WM_DESTROY}, {grandChild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND window : {parent, child, grandChild, owned}) EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(SendMessageA(parent, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageA(parent, WM_USER, 0, 0));
}

struct tRefusal {
  const char* name;
  UINT refusedMessage;
  LRESULT refusal;
};

LRESULT refusing_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen_messages().push_back({window, message, wParam, lParam});
  static const std::vector<tRefusal> table = {{"RefuseNc", WM_NCCREATE, FALSE},
                                              {"RefuseCreate", WM_CREATE, -1}};
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  for (const tRefusal& refusal : table)
    if (name == std::string(refusal.name) && message == refusal.refusedMessage) return refusal.refusal;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowTest, CreateFailsWhenProcedureRefuses) {
  for (const char* name : {"RefuseNc", "RefuseCreate"}) {
    SCOPED_TRACE(name);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = refusing_procedure;
    windowClass.lpszClassName = name;
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    seen_messages().clear();
    EXPECT_EQ(CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    ASSERT_FALSE(seen_messages().empty());
    const HWND window = seen_messages().front().window;
    EXPECT_FALSE(IsWindow(window));
    // The half-made window was destroyed again, ending with WM_NCDESTROY.
    EXPECT_EQ(seen_messages().back().message, static_cast<UINT>(WM_NCDESTROY));
  }
}

TEST_F(WindowTest, RegisterClassRefusesBadClasses) {
  struct tCase {
    const char* label;
    const char* name;
    WNDPROC procedure;
    int classExtra;
    int windowExtra;
  };
  const std::vector<tCase> cases = {
      {"no name", nullptr, DefWindowProcA, 0, 0},
      {"empty name", "", DefWindowProcA, 0, 0},
      {"no procedure", "NoProc", nullptr, 0, 0},
      {"negative extra", "NegExtra", DefWindowProcA, -1, 0},
      {"huge extra", "HugeExtra", DefWindowProcA, 0, 1 << 20},
      {"duplicate in other case", "TESTRECORDING", DefWindowProcA, 0, 0},
  };
  recording_class();
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    WNDCLASSA windowClass{};
    windowClass.lpszClassName = test.name;
    windowClass.lpfnWndProc = test.procedure;
    windowClass.cbClsExtra = test.classExtra;
    windowClass.cbWndExtra = test.windowExtra;
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
  }
  WNDCLASSA info{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "testrecording", &info));
  EXPECT_EQ(info.cbWndExtra, 16);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(
      CreateWindowExA(0, recording_class(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);  // a child needs a parent
}

TEST_F(WindowTest, WindowWordsAndExtraBytes) {
  const HWND window = make_recording_window();
  EXPECT_EQ(SetWindowLongPtrA(window, 0, 0x1122334455667788), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, 0), 0x1122334455667788);
  EXPECT_EQ(SetWindowLongPtrA(window, 8, -5), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, 8), -5);
  EXPECT_EQ(GetWindowLongA(window, 12), -1);      // upper half of -5
  EXPECT_EQ(SetWindowLongPtrA(window, 9, 1), 0);  // 9 + 8 passes the 16 extra bytes
  EXPECT_EQ(GetWindowLongPtrA(window, 9), 0);
  EXPECT_EQ(SetWindowWord(window, 14, 0xBEEF), 0xFFFF);
  EXPECT_EQ(GetWindowWord(window, 14), 0xBEEF);
  SetWindowLongPtrA(window, GWLP_USERDATA, 77);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 77);
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(GetClassLongPtrA(window, GCL_CBWNDEXTRA), 16u);
  DestroyWindow(window);
}

// Subclassing: the subclass sees WM_CHAR before the class procedure and may swallow it.
std::vector<std::string> subclass_log;
WNDPROC class_procedure = nullptr;

LRESULT logging_class_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) subclass_log.push_back("class " + std::string(1, static_cast<char>(wParam)));
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT swallowing_subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) {
    subclass_log.push_back("sub " + std::string(1, static_cast<char>(wParam)));
    if (wParam == 'x') return 0;  // swallowed
  }
  return CallWindowProcA(class_procedure, window, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassSeesCharFirstAndCanSwallowIt) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = logging_class_procedure;
  windowClass.lpszClassName = "TestSubclassed";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  const HWND window = CreateWindowExA(0, "TestSubclassed", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                      nullptr, nullptr, nullptr);
  class_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(swallowing_subclass)));
  EXPECT_EQ(class_procedure, logging_class_procedure);
  subclass_log.clear();
  PostMessageA(window, WM_KEYDOWN, 'X', 1);
  PostMessageA(window, WM_KEYDOWN, 'Y', 1);
  pump_messages();
  EXPECT_EQ(subclass_log, (std::vector<std::string>{"sub x", "sub y", "class y"}));
  DestroyWindow(window);
}

// Re-entrant sending: a procedure that sends to itself while handling a message.
std::vector<std::string> nesting_log;

LRESULT recursive_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_USER + 1) return DefWindowProcA(window, message, wParam, lParam);
  nesting_log.push_back("enter " + std::to_string(wParam));
  LRESULT result = static_cast<LRESULT>(wParam);
  if (wParam > 0) result += SendMessageA(window, WM_USER + 1, wParam - 1, 0);
  nesting_log.push_back("leave " + std::to_string(wParam));
  return result;
}

TEST_F(WindowTest, SendMessageIsSynchronousAndReentrant) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = recursive_procedure;
  windowClass.lpszClassName = "TestRecursive";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  const HWND window =
      CreateWindowExA(0, "TestRecursive", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  nesting_log.clear();
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 3, 0), 3 + 2 + 1 + 0);
  EXPECT_EQ(nesting_log, (std::vector<std::string>{"enter 3", "enter 2", "enter 1", "enter 0", "leave 0",
                                                   "leave 1", "leave 2", "leave 3"}));
  DestroyWindow(window);
}

TEST_F(WindowTest, TextGoesThroughSetTextAndGetText) {
  const HWND window = make_recording_window();
  EXPECT_TRUE(SetWindowTextA(window, "Größe"));  // UTF-8, 7 bytes
  EXPECT_EQ(GetWindowTextLengthA(window), 7);
  char buffer[16];
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "Größe");
  EXPECT_EQ(GetWindowTextA(window, buffer, 4), 2);  // "Gr": "ö" is not cut in two
  EXPECT_STREQ(buffer, "Gr");
  EXPECT_EQ(messages_for(window, {WM_SETTEXT, WM_GETTEXT}).size(), 3u);
  DestroyWindow(window);
}

TEST_F(WindowTest, GeometryOfChildrenAndMoves) {
  const HWND parent = make_recording_window(300, 200);
  const HWND child = CreateWindowExA(0, recording_class(), "", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 7, 50,
                                     40, parent, nullptr, nullptr, nullptr);
  RECT client{};
  ASSERT_TRUE(GetClientRect(child, &client));
  EXPECT_EQ(client.right, 48);  // one border pixel each side
  EXPECT_EQ(client.bottom, 38);
  POINT inChild{0, 0};
  ClientToScreen(child, &inChild);
  POINT inParent{6, 8};
  ClientToScreen(parent, &inParent);
  EXPECT_EQ(inChild.x, inParent.x);
  EXPECT_EQ(inChild.y, inParent.y);
  ScreenToClient(child, &inChild);
  EXPECT_EQ(inChild.x, 0);
  EXPECT_EQ(inChild.y, 0);

  seen_messages().clear();
  ASSERT_TRUE(MoveWindow(child, 20, 30, 80, 60, FALSE));
  ASSERT_EQ(messages_for(child, {WM_SIZE, WM_MOVE}), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
  for (const tSeenMessage& seen : seen_messages())
    if (seen.window == child && seen.message == WM_SIZE) {
      EXPECT_EQ(LOWORD(static_cast<uintptr_t>(seen.lParam)), 78);
      EXPECT_EQ(HIWORD(static_cast<uintptr_t>(seen.lParam)), 58);
    }
  seen_messages().clear();
  MoveWindow(child, 20, 30, 80, 60, FALSE);  // no change, no messages
  EXPECT_TRUE(messages_for(child, {WM_SIZE, WM_MOVE}).empty());
  RECT windowRect{};
  GetWindowRect(child, &windowRect);
  POINT corner{20, 30};
  ClientToScreen(parent, &corner);
  EXPECT_EQ(windowRect.left, corner.x);
  EXPECT_EQ(windowRect.right - windowRect.left, 80);
  ShowWindow(child, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_EQ(messages_for(child, {WM_SHOWWINDOW}).size(), 1u);
  DestroyWindow(parent);
}

TEST_F(WindowTest, FocusEnableAndCaptureNotify) {
  const HWND parent = make_recording_window();
  const HWND a = CreateWindowExA(0, recording_class(), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                                 nullptr, nullptr, nullptr);
  const HWND b = CreateWindowExA(0, recording_class(), "", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, parent,
                                 nullptr, nullptr, nullptr);
  SetFocus(a);
  seen_messages().clear();
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  ASSERT_EQ(seen_messages().size(), 2u);
  EXPECT_EQ(seen_messages()[0].window, a);
  EXPECT_EQ(seen_messages()[0].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(seen_messages()[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(seen_messages()[1].window, b);
  EXPECT_EQ(seen_messages()[1].message, static_cast<UINT>(WM_SETFOCUS));

  EXPECT_FALSE(EnableWindow(b, FALSE));  // was enabled
  EXPECT_FALSE(IsWindowEnabled(b));
  EXPECT_EQ(GetFocus(), nullptr);   // a disabled window loses the focus
  EXPECT_EQ(SetFocus(b), nullptr);  // and cannot take it
  EXPECT_EQ(messages_for(b, {WM_ENABLE}).size(), 1u);
  EXPECT_TRUE(EnableWindow(b, TRUE));

  SetCapture(a);
  EXPECT_EQ(GetCapture(), a);
  seen_messages().clear();
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(messages_for(a, {WM_CAPTURECHANGED}).size(), 1u);
  DestroyWindow(parent);
}

TEST_F(WindowTest, CloseDestroysThroughDefaultProcedure) {
  const HWND window = make_recording_window();
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(messages_for(window, {WM_DESTROY, WM_NCDESTROY}), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowTest, SystemMetricsAndColours) {
  make_recording_window();
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  EXPECT_NE(GetSysColorBrush(COLOR_BTNFACE), nullptr);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_3DFACE));
}

LRESULT self_destroying_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE && LOWORD(static_cast<uintptr_t>(lParam)) == 123) DestroyWindow(window);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowTest, WindowMayDestroyItselfInsideAQtEvent) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = self_destroying_procedure;
  windowClass.lpszClassName = "TestSelfDestroying";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  const HWND window = CreateWindowExA(0, "TestSelfDestroying", "Doomed", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                      nullptr, nullptr, nullptr, nullptr);
  QWidget* widget = nullptr;
  for (QWidget* candidate : QApplication::topLevelWidgets())
    if (candidate->windowTitle() == QLatin1String("Doomed")) widget = candidate;
  ASSERT_NE(widget, nullptr);
  widget->resize(123, 60);  // Qt's resize event sends WM_SIZE, whose procedure destroys the window
  EXPECT_FALSE(IsWindow(window));
  pump_messages();
}

}  // namespace

}  // namespace window_test
