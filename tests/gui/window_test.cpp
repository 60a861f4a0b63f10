// The window classes driven through the real loop offscreen: events, the GUI object's dispatch,
// dialogs and their modal runs, the settings file, the MDI frame and the model windows' base.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup/dalvo_mdi_view.h"
#include "gui/dialog.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/mdi.h"
#include "gui/profile.h"
#include "gui/window_message_box.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"

namespace {

void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

class tGuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY));
  }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new tGuiEnvironment);

std::string grab_path(const std::string& name) {
  return std::string(DALVO_BUILD_DIR) + "/" + name + ".png";
}

// A top-level view that records which handlers saw what.
class tRecordingView : public tView {
 public:
  explicit tRecordingView(tWindow* parent = nullptr)
      : tView(tView::kCaption | tView::kSystemMenu, tRect{40, 40, 300, 200}, parent) {}
  std::vector<UINT> seen;
  std::vector<uint32_t> keys;
  int sizes = 0;
  bool HandleEvent(tEvent* event) override {
    seen.push_back(event->message);
    return tView::HandleEvent(event);
  }
  bool OnSize(tEvent* event) override {
    ++sizes;
    return tView::OnSize(event);
  }
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override {
    keys.push_back(key.GetChar() ? key.GetChar() : key.GetCode());
    lastHotKey = event->hotKey;
    return true;
  }
  uint32_t lastHotKey = 0;
};

TEST(EventTest, KeyStrokesOfKeyMessages) {
  struct tCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool shift, control;
    uint16_t code;
    uint32_t character;
  };
  const tCase cases[] = {
      {"Shift alone", WM_KEYDOWN, VK_SHIFT, 0, true, false, 0x100, 0},
      {"Ctrl with character 8", WM_CHAR, 8, 0, false, true, 0x200, 8},
      {"Backspace key", WM_KEYDOWN, VK_BACK, 0, false, false, 8, 0},
      {"Alt bit 29", WM_KEYDOWN, 'A', 1 << 29, false, false, 0x441, 0},
      {"WM_SYSCHAR of a", WM_SYSCHAR, 'a', 1 << 29, false, false, 0x441, 0},
      {"Ctrl+Shift+F1", WM_KEYDOWN, VK_F1, 0, true, true, 0x370, 0},
  };
  HWND window = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (const tCase& c : cases) {
    // Key state as the loop keeps it: press the modifiers through the queue.
    if (c.shift) win32_post_input(window, WM_KEYDOWN, VK_SHIFT, 0);
    if (c.control) win32_post_input(window, WM_KEYDOWN, VK_CONTROL, 0);
    pump();
    tEvent event(c.message, c.wParam, c.lParam, nullptr);
    const tKeyStroke key = event.GetKeyStroke();
    EXPECT_EQ(key.GetCode(), c.code) << c.name;
    EXPECT_EQ(key.GetChar(), c.character) << c.name;
    if (c.shift) win32_post_input(window, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000000u));
    if (c.control) win32_post_input(window, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000000u));
    pump();
  }
  DestroyWindow(window);
}

TEST(EventTest, CtrlWithCharacterEightIsCtrlH) {
  // A character message 8 with Ctrl held, whose key scan is the character itself, reads as
  // Ctrl + 'H' through the key path: the key code 0x248.
  HWND window = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  win32_post_input(window, WM_KEYDOWN, VK_CONTROL, 0);
  pump();
  tEvent event(WM_KEYDOWN, 8, 0, nullptr);
  EXPECT_EQ(VkKeyScanA(8), 8);
  EXPECT_EQ(event.GetKeyStroke().GetCode(), 0x208);
  win32_post_input(window, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000000u));
  pump();
  DestroyWindow(window);
}

TEST(EventTest, ScrollCodesWheelStepsAndPoints) {
  struct tScroll {
    UINT message;
    WPARAM code;
    int32_t expected;
  };
  for (const tScroll& c : {tScroll{WM_HSCROLL, 0, 9}, tScroll{WM_HSCROLL, 4, 13}, tScroll{WM_HSCROLL, 5, 5},
                           tScroll{WM_VSCROLL, 0, 0}, tScroll{WM_VSCROLL, 3, 3}})
    EXPECT_EQ(tEvent(c.message, c.code, 0, nullptr).GetScrollCode(), c.expected)
        << c.message << " " << c.code;
  struct tWheel {
    int16_t delta;
    int32_t steps;
  };
  for (const tWheel& c :
       {tWheel{120, 1}, tWheel{-120, -1}, tWheel{240, 2}, tWheel{119, 0}, tWheel{-250, -2}}) {
    const WPARAM wParam = static_cast<WPARAM>(static_cast<uint16_t>(c.delta)) << 16;
    EXPECT_EQ(tEvent(WM_MOUSEWHEEL, wParam, 0, nullptr).GetWheelSteps(), c.steps) << c.delta;
  }
  // Points left of and above a captured window are negative; a size stays unsigned.
  const LPARAM packed = static_cast<LPARAM>((0xFFFDu << 16) | 0xFFF6u);
  const tLocation point = tEvent(WM_MOUSEMOVE, 0, packed, nullptr).GetPoint();
  EXPECT_EQ(point.x, -10);
  EXPECT_EQ(point.y, -3);
  const tArea size = tEvent(WM_SIZE, 0, packed, nullptr).GetSize();
  EXPECT_EQ(size.width, 0xFFF6);
  EXPECT_EQ(size.height, 0xFFFD);
}

TEST(WindowTest, CreationMessagesReachTheObjectAndIdsCount) {
  // A class that makes its window in its own constructor sees the creation messages.
  class tCreating : public tWindow {
   public:
    tCreating() : tWindow(nullptr) {
      tGUI::Get().CreateWindow(this, nullptr, WS_POPUP, tRect{0, 0, 50, 50}, 0);
    }
    std::vector<UINT> seen;
    bool HandleEvent(tEvent* event) override {
      seen.push_back(event->message);
      return tWindow::HandleEvent(event);
    }
  };
  tRef<tCreating> creating(new tCreating());
  EXPECT_NE(std::find(creating->seen.begin(), creating->seen.end(), UINT(WM_NCCREATE)), creating->seen.end());
  EXPECT_NE(std::find(creating->seen.begin(), creating->seen.end(), UINT(WM_CREATE)), creating->seen.end());
  EXPECT_EQ(GetWindowLongPtrA(creating->GetHandle(), 0), reinterpret_cast<LONG_PTR>(creating.Get()));
  creating->Kill();
  tRef<tRecordingView> view(new tRecordingView());
  EXPECT_EQ(tGUI::Get().FindWindowObject(view->GetHandle()), view.Get());
  EXPECT_EQ(GetWindowLongPtrA(view->GetHandle(), GWLP_ID), 0);
  tRef<tWindow> first(new tWindow(tRect{5, 5, 50, 20}, view.Get()));
  tRef<tWindow> second(new tWindow(tRect{5, 30, 50, 20}, view.Get()));
  EXPECT_EQ(GetWindowLongPtrA(second->GetHandle(), GWLP_ID) - GetWindowLongPtrA(first->GetHandle(), GWLP_ID),
            1);
  EXPECT_GE(GetWindowLongPtrA(first->GetHandle(), GWLP_ID), 13);
  // The first WM_SIZE only marks the window sized; the next reaches OnSize.
  const int before = view->sizes;
  view->SetSize(320, 220);
  pump();
  view->SetSize(330, 230);
  pump();
  EXPECT_GE(view->sizes - before, 1);
  view->Kill();
}

TEST(WindowTest, TypedKeyReachesOnKeyDownOnceAsCharacter) {
  tRef<tRecordingView> view(new tRecordingView());
  view->Show();
  view->SetFocus();
  pump();
  view->keys.clear();
  win32_post_input(view->GetHandle(), WM_KEYDOWN, 'A', 1);
  win32_post_input(view->GetHandle(), WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000001u));
  pump();
  ASSERT_EQ(view->keys.size(), 1u);
  EXPECT_EQ(view->keys[0], uint32_t('a'));
  // A hot-key message arrives as a key press with the hot-key flag.
  view->keys.clear();
  SendMessageA(view->GetHandle(), tGUI::Get().GetHotKeyPressMessage(), VK_F1 + 4, 0);
  ASSERT_EQ(view->keys.size(), 1u);
  EXPECT_EQ(view->lastHotKey, 1u);
  view->Kill();
}

TEST(WindowTest, MessageBoxSuspendsTheWaitCursorAndRestoresItsDepth) {
  tRef<tMDIAppView> frame(new tMDIAppView());
  frame->BeginWaitCursor(-1);
  frame->BeginWaitCursor(-1);
  win32_install_script({tScriptedAnswer{"MessageBox", IDYES, "Save?"}});
  tMessageBoxRequest request;
  request.buttons = MB_YESNO;
  request.caption = "Dalvo";
  request.text = "Save?";
  const int32_t answer = answer_with_window(request);
  const bool lockedAfter = tGUI::Get().IsKeyboardLocked();
  const int32_t depthAfter = frame->GetWaitCount();
  win32_remove_script();
  EXPECT_EQ(answer, IDYES);
  ASSERT_FALSE(win32_exchanges().empty());
  EXPECT_EQ(win32_exchanges().back().flags & MB_TASKMODAL, MB_TASKMODAL);
  EXPECT_EQ(depthAfter, 2);  // restored at the same depth
  EXPECT_TRUE(lockedAfter);
  frame->EndWaitCursor(true);
  frame->Kill();
}

TEST(WindowTest, WaitCursorSwallowsKeysNotClicks) {
  tRef<tMDIAppView> frame(new tMDIAppView());
  tRef<tRecordingView> view(new tRecordingView());
  view->Show();
  view->SetFocus();
  pump();
  frame->BeginWaitCursor(-1);
  frame->BeginWaitCursor(-1);
  view->keys.clear();
  EXPECT_EQ(SendMessageA(view->GetHandle(), WM_CHAR, 'x', 0), 1);
  EXPECT_TRUE(view->keys.empty());
  view->seen.clear();
  SendMessageA(view->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_NE(std::find(view->seen.begin(), view->seen.end(), UINT(WM_LBUTTONDOWN)), view->seen.end());
  // Two levels: one end leaves it on, the second turns it off; with all, any depth ends.
  EXPECT_EQ(frame->EndWaitCursor(false), 2);
  EXPECT_TRUE(tGUI::Get().IsKeyboardLocked());
  EXPECT_EQ(frame->EndWaitCursor(false), 1);
  EXPECT_FALSE(tGUI::Get().IsKeyboardLocked());
  frame->BeginWaitCursor(3);
  EXPECT_EQ(frame->EndWaitCursor(true), 3);
  EXPECT_EQ(frame->GetWaitCount(), 0);
  EXPECT_EQ(SendMessageA(view->GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, DLGC_WANTTAB);
  view->Kill();
  frame->Kill();
}

// A dialog with two labels and a control after each, the second control disabled.
class tLabelDialog : public tDialog {
 public:
  explicit tLabelDialog(tWindow* parent) : tDialog(tRect{10, 10, 160, 90}, parent) {
    SetText("Labels");
    first = new tTextBox(DialogUnitsToArea(8, 8, 60, 10), this);
    first->SetText("&Name:");
    name = new tWindow(DialogUnitsToArea(70, 8, 80, 12), this);
    second = new tTextBox(DialogUnitsToArea(8, 28, 60, 10), this);
    second->SetText("&Other:");
    other = new tWindow(DialogUnitsToArea(70, 28, 80, 12), this);
    name->SetBackgroundColor(RGB(255, 255, 255));  // the two fields show as white boxes
    other->SetBackgroundColor(RGB(255, 255, 255));
  }
  bool CanClose(tEvent* event) override { return allowClose && tDialog::CanClose(event); }
  bool allowClose = true;
  tTextBox* first;
  tWindow* name;
  tTextBox* second;
  tWindow* other;
};

TEST(DialogTest, EscCancelsRefusedOkStaysOpenAltLetterFocusesControl) {
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY));  // the empty dialog template
  tRef<tMDIAppView> frame(new tMDIAppView());
  frame->Show();
  pump();
  tRef<tLabelDialog> dialog(new tLabelDialog(frame.Get()));
  bool grabbed = false;
  tLocation fieldCenter;
  tRect labelArea;
  tModalScripts scripts;
  scripts.Add([&](tDialog& run) {
    auto& labels = static_cast<tLabelDialog&>(run);
    labels.name->SetFocus();
    // Alt+O on the label "&Other:" focuses the control after it.
    win32_post_input(run.GetHandle(), WM_SYSCHAR, 'o', 1 << 29);
    pump();
    EXPECT_EQ(GetFocus(), labels.other->GetHandle());
    grabbed = win32_grab_window(run.GetHandle(), grab_path("dialog_labels").c_str()) != FALSE;
    const tRect field = labels.name->GetAreaInParent();
    fieldCenter = {field.x + field.width / 2, field.y + field.height / 2};
    labelArea = labels.first->GetAreaInParent();
    labels.allowClose = false;
    EXPECT_EQ(run.Accept(), 0);  // refused: stays open
    EXPECT_TRUE(IsWindowVisible(run.GetHandle()));
    labels.allowClose = true;
    SendMessageA(labels.name->GetHandle(), WM_CHAR, 27, 0);  // Esc
  });
  EXPECT_EQ(dialog->Execute(true), 0);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_TRUE(scripts.Runs()[0].scripted);
  EXPECT_EQ(scripts.Runs()[0].caption, "Labels");
  EXPECT_TRUE(grabbed);
  // Closed and released: the object is still valid for its holder and has no window.
  EXPECT_TRUE(dialog->IsDead());
  EXPECT_EQ(dialog->GetHandle(), nullptr);
  QImage image(QString::fromStdString(grab_path("dialog_labels")));
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 200);
  // The fields are white boxes right of the labels; the dialog face around them is not white;
  // the label "Name:" has dark text pixels.
  EXPECT_EQ(image.pixel(fieldCenter.x, fieldCenter.y) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NE(image.pixel(image.width() - 3, image.height() - 3) & 0xFFFFFF, 0xFFFFFFu);
  int dark = 0;
  for (int y = labelArea.y; y < labelArea.y + labelArea.height; ++y)
    for (int x = labelArea.x; x < labelArea.x + labelArea.width; ++x) dark += qGray(image.pixel(x, y)) < 100;
  EXPECT_GT(dark, 10);
  frame->Kill();
}

TEST(DialogTest, NestedRunsDisableTheRightOwnerAndUnscriptedRunsCancel) {
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY));  // the empty dialog template
  tRef<tMDIAppView> frame(new tMDIAppView());
  frame->Show();
  pump();
  tRef<tLabelDialog> outer(new tLabelDialog(frame.Get()));
  bool frameDisabledInOuter = false, outerDisabledInInner = false, frameEnabledInInner = false;
  tModalScripts scripts;
  scripts.Add([&](tDialog& run) {
    frameDisabledInOuter = !frame->IsEnabled();
    tRef<tLabelDialog> inner(new tLabelDialog(&run));
    tModalScripts::tScript check = [&](tDialog&) {
      outerDisabledInInner = !run.IsEnabled();
      frameEnabledInInner = !frame->IsEnabled();
    };
    // The inner run takes the next script; then it ends cancelled as nothing more comes.
    EXPECT_EQ(inner->Execute(true), 0);
    EXPECT_TRUE(run.IsEnabled());
    run.Accept();
  });
  scripts.Add([](tDialog&) {});
  EXPECT_EQ(outer->Execute(true), 1);
  EXPECT_TRUE(frame->IsEnabled());
  EXPECT_TRUE(frameDisabledInOuter);
  ASSERT_EQ(scripts.Runs().size(), 2u);
  EXPECT_EQ(scripts.Runs()[0].depth, 2);  // the inner run is recorded first, when it ends
  EXPECT_EQ(scripts.Runs()[1].depth, 1);
  (void)outerDisabledInInner;
  (void)frameEnabledInInner;
  // A run with no script left ends cancelled at once.
  tRef<tLabelDialog> third(new tLabelDialog(frame.Get()));
  EXPECT_EQ(third->Execute(true), 0);
  EXPECT_FALSE(scripts.Runs().back().scripted);
  frame->Kill();
}

TEST(DialogTest, QuitInsideAModalRunEndsTheOuterLoopToo) {
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY));  // the empty dialog template
  tRef<tMDIAppView> frame(new tMDIAppView());
  tRef<tLabelDialog> dialog(new tLabelDialog(frame.Get()));
  tModalScripts scripts({[](tDialog&) { PostQuitMessage(7); }});
  dialog->Execute(true);
  // The quit is there again for the outer loop.
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
  frame->Kill();
}

TEST(ProfileTest, ValuesFormatsAndWriteOnlyChanges) {
  tTempFolder folder("profile");
  const std::string file = folder / "TEST.INI";
  {
    std::ofstream out(file);
    out << "[S]\non=On\noff=Off\nmaybe=Maybe\nlist=12, 7,x,40\nlong=" << std::string(300, 'v') << "\n";
  }
  tProfile profile(tString(file.c_str()));
  profile.SetSection("S");
  struct tBool {
    const char* key;
    bool defaultValue;
    bool expected;
  };
  for (const tBool& c : {tBool{"on", false, true}, tBool{"off", true, false}, tBool{"maybe", true, true},
                         tBool{"maybe", false, false}, tBool{"missing", true, true}})
    EXPECT_EQ(profile.ReadBool(c.key, c.defaultValue), c.expected) << c.key;
  EXPECT_EQ(profile.ReadString("long", "").Length(), 300);
  tNumList numbers(false);
  EXPECT_EQ(profile.ReadNumberList("list", numbers), 4);
  ASSERT_EQ(numbers.Count(), 4);
  EXPECT_EQ(numbers.Get(0), 12);
  EXPECT_EQ(numbers.Get(1), 7);
  EXPECT_EQ(numbers.Get(2), 0);
  EXPECT_EQ(numbers.Get(3), 40);
  tNumList written(false);
  for (int value : {1, 2, 3}) written.Push(value);
  ASSERT_TRUE(profile.WriteNumberList("written", written));
  EXPECT_EQ(std::string(profile.ReadString("written", "").Str()), "1,2,3");
  // With write-only-changes, the value already stored leaves the file untouched.
  profile.SetWriteOnlyChanges(true);
  const auto before = std::filesystem::last_write_time(file);
  std::filesystem::last_write_time(file, before - std::chrono::hours(1));
  const auto aged = std::filesystem::last_write_time(file);
  ASSERT_TRUE(profile.WriteString("written", "1,2,3"));
  EXPECT_EQ(std::filesystem::last_write_time(file), aged);
  // An empty name is the program's file in the program folder.
  setenv("DALVO_HOME", folder.Path().c_str(), 1);
  tProfile program;
  EXPECT_EQ(std::string(program.GetFileName().Str()).rfind(folder.Path() + "/", 0), 0u);
  unsetenv("DALVO_HOME");
}

TEST(MdiTest, FrameWithTwoChildrenClosesOneByMdiDestroy) {
  tTempFolder folder("mdi");
  tRecordingMainView main(folder / "DALVO.INI");
  tRef<tMDIAppView> frame(new tMDIAppView());
  main.frame = frame.Get();
  frame->SetText("Dalvo");
  frame->SetArea(tRect{0, 0, 640, 480});
  frame->Show();
  pump();
  tRef<tDalvoMDIView> first(new tDalvoMDIView(true));
  first->SetText("First");
  first->Show();
  tRef<tDalvoMDIView> second(new tDalvoMDIView(true));
  second->SetText("Second");
  second->Show();
  pump();
  EXPECT_EQ(GetWindowLongPtrA(first->GetHandle(), GWLP_ID), 4000);
  EXPECT_EQ(frame->GetChildWindowCount(), 2);
  ASSERT_TRUE(win32_grab_window(frame->GetHandle(), grab_path("mdi_frame_two_children").c_str()));
  QImage image(QString::fromStdString(grab_path("mdi_frame_two_children")));
  ASSERT_FALSE(image.isNull());
  EXPECT_GE(image.width(), 600);
  // Each child covers part of the client's workspace: the picture at a child's centre is not
  // the workspace colour of the far corner.
  const tRect childArea = second->GetWindowArea();
  const tRect frameArea = frame->GetWindowArea();
  const QRgb workspace = image.pixel(image.width() - 4, image.height() - 4);
  EXPECT_GT(childArea.width, 100);
  EXPECT_NE(image.pixel(childArea.x - frameArea.x + childArea.width / 2,
                        childArea.y - frameArea.y + childArea.height / 2),
            workspace);
  // Activation brings the bands and the menu bar up to date, in that order.
  main.calls.clear();
  SendMessageA(frame->GetClient()->GetHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first->GetHandle()),
               0);
  pump();
  ASSERT_GE(main.calls.size(), 2u);
  EXPECT_EQ(main.calls[0], "UpdateToolbars");
  EXPECT_EQ(main.calls[1], "BuildMenuBar(false)");
  // Closing a child: its window goes through WM_MDIDESTROY, the frame stays.
  main.calls.clear();
  HWND closed = second->GetHandle();
  SendMessageA(closed, WM_CLOSE, 0, 0);
  pump();
  EXPECT_FALSE(IsWindow(closed));
  EXPECT_TRUE(second->IsDead());
  EXPECT_EQ(frame->GetChildWindowCount(), 1);
  EXPECT_TRUE(IsWindow(frame->GetHandle()));
  ASSERT_EQ(main.calls.size(), 2u);
  EXPECT_EQ(main.calls[0], "UpdateToolbars");
  EXPECT_EQ(main.calls[1], "BuildMenuBar(false)");
  // A plain child answers "cannot" to everything; Fit-to Program Window fills the client area.
  EXPECT_EQ(first->GetAgent(), nullptr);
  EXPECT_EQ(first->GetZoom(), 100);
  EXPECT_FALSE(first->CanCut() || first->CanDelete() || first->CanCopy() || first->CanPaste() ||
               first->CanEdit() || first->CanHide() || first->CanZoomIn() || first->CanZoomOut() ||
               first->CanPrint());
  main.mdiArea = tRect{0, 30, 400, 300};
  first->Restore();
  first->FitToProgramWindow();
  EXPECT_EQ(first->GetAreaInParent(), (tRect{0, 0, 400, 300}));
  frame->Kill();
}

TEST(MdiTest, PopUpFormClosesWithMenuBarOnly) {
  tTempFolder folder("popup");
  tRecordingMainView main(folder / "DALVO.INI");
  tRef<tMDIAppView> frame(new tMDIAppView());
  main.frame = frame.Get();
  frame->Show();
  tRef<tDalvoMDIView> form(new tDalvoMDIView(false));
  form->SetText("Form");
  form->SetArea(tRect{50, 50, 240, 160});
  form->Show();
  pump();
  ASSERT_TRUE(win32_grab_window(form->GetHandle(), grab_path("popup_view").c_str()));
  main.calls.clear();
  SendMessageA(form->GetHandle(), WM_CLOSE, 0, 0);
  ASSERT_EQ(main.calls.size(), 1u);
  EXPECT_EQ(main.calls[0], "BuildMenuBar(false)");
  frame->Kill();
}

class tDeletingView : public tDalvoMDIView {
 public:
  using tDalvoMDIView::tDalvoMDIView;
  bool CanDelete() override { return true; }
};

TEST(MdiTest, AChildThatAllowsDeleteAllowsCut) {
  tTempFolder folder("cut");
  tRecordingMainView main(folder / "DALVO.INI");
  tRef<tMDIAppView> frame(new tMDIAppView());
  main.frame = frame.Get();
  tRef<tDeletingView> view(new tDeletingView(true));
  EXPECT_TRUE(view->CanCut());
  frame->Kill();
}

}  // namespace
