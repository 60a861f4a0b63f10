// MDI: a frame with an MDICLIENT, children made, activated, maximised and destroyed through the
// WM_MDI* messages.

#include <gtest/gtest.h>

#include "tests/platform/win32/win32_test_support.h"

namespace mdi_test {

namespace {

HWND mdi_client_window = nullptr;
LPARAM created_with = 0;

LRESULT frame_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcA(window, mdi_client_window, message, wParam, lParam);
}

LRESULT child_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen_messages().push_back({window, message, wParam, lParam});
  if (message == WM_CREATE) {
    auto create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    created_with = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams)->lParam;
  }
  return DefMDIChildProcA(window, message, wParam, lParam);
}

class MdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASSA frameClass{};
      frameClass.lpfnWndProc = frame_procedure;
      frameClass.lpszClassName = "TestMdiFrame";
      WNDCLASSA childClass{};
      childClass.lpfnWndProc = child_procedure;
      childClass.lpszClassName = "TestMdiChild";
      return RegisterClassA(&frameClass) != 0 && RegisterClassA(&childClass) != 0;
    }();
    ASSERT_TRUE(registered);
    seen_messages().clear();
    frame_ = CreateWindowExA(0, "TestMdiFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                             nullptr, nullptr, nullptr, nullptr);
    CLIENTCREATESTRUCT clientCreate{nullptr, 100};
    mdi_client_window = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 640, 480,
                                        frame_, nullptr, nullptr, &clientCreate);
    ASSERT_NE(mdi_client_window, nullptr);
  }
  void TearDown() override {
    DestroyWindow(frame_);
    mdi_client_window = nullptr;
  }

  HWND Create(const char* title, LPARAM data) {
    MDICREATESTRUCTA create{"TestMdiChild", title, nullptr, 10, 10, 200, 150, 0, data};
    return reinterpret_cast<HWND>(
        SendMessageA(mdi_client_window, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
  }

  HWND frame_ = nullptr;
};

TEST_F(MdiTest, ChildrenAreMadeActivatedMaximisedAndDestroyed) {
  const HWND first = Create("First", 11);
  EXPECT_EQ(created_with, 11);
  const HWND second = Create("Second", 22);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetParent(first), mdi_client_window);
  EXPECT_EQ(GetDlgCtrlID(first), 100);
  EXPECT_EQ(GetDlgCtrlID(second), 101);

  seen_messages().clear();
  SendMessageA(mdi_client_window, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(mdi_client_window, WM_MDIGETACTIVE, 0, 0)), first);
  bool activated = false;
  for (const tSeenMessage& seen : seen_messages())
    if (seen.window == first && seen.message == WM_MDIACTIVATE)
      activated = reinterpret_cast<HWND>(seen.lParam) == first;
  EXPECT_TRUE(activated);

  RECT before{};
  GetClientRect(first, &before);
  SendMessageA(mdi_client_window, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(first), 0);
  BOOL maximized = FALSE;
  SendMessageA(mdi_client_window, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
  EXPECT_TRUE(maximized);
  EXPECT_TRUE(IsZoomed(first));
  RECT after{};
  GetClientRect(first, &after);
  EXPECT_GT(after.right, before.right);
  SendMessageA(mdi_client_window, WM_MDIRESTORE, reinterpret_cast<WPARAM>(first), 0);
  EXPECT_FALSE(IsZoomed(first));

  SendMessageA(second, WM_CLOSE, 0, 0);  // through DefMDIChildProcA and WM_MDIDESTROY
  EXPECT_FALSE(IsWindow(second));
  SendMessageA(mdi_client_window, WM_MDIDESTROY, reinterpret_cast<WPARAM>(first), 0);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(SendMessageA(mdi_client_window, WM_MDIGETACTIVE, 0, 0), 0);
}

TEST_F(MdiTest, FrameSizeCarriesTheClient) {
  MoveWindow(frame_, 0, 0, 500, 300, TRUE);
  RECT client{};
  GetClientRect(mdi_client_window, &client);
  EXPECT_EQ(client.right, 500);
  EXPECT_EQ(client.bottom, 300);
}

}  // namespace

}  // namespace mdi_test
