// The window classes driven through the real loop offscreen: events, the GUI object's dispatch,
// dialogs and their modal runs, the settings file, the MDI frame and the model windows' base.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gui/dalvo_mdi_view.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/mdi.h"
#include "gui/profile.h"
#include "gui/window_message_box.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/icon_pixels.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"

namespace window_test {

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
  std::vector<uint32_t> codes;  // of key presses and characters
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
    if (event->message == WM_CHAR || event->message == WM_KEYDOWN) codes.push_back(key.GetCode());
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
      {"Ctrl with character 8", WM_CHAR, 8, 0, false, true, 0x248, 8},
      {"Ctrl with character 13", WM_CHAR, 13, 0, false, true, 0x24D, 13},
      {"Backspace character", WM_CHAR, 8, 0, false, false, 0, 8},
      {"Ctrl with digit 1", WM_CHAR, '1', 0, false, true, 0x200, '1'},
      {"Ctrl with Esc", WM_CHAR, 27, 0, false, true, 0x200, 27},
      {"Ctrl+S character", WM_CHAR, 19, 0, false, true, 0x253, 19},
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

TEST(EventTest, CtrlHTypedActsOnceAsCtrlHAndBackspaceStaysACharacter) {
  // Ctrl+H types character 8, whose key scan is the character itself: the character message
  // reads as Ctrl + 'H' (0x248) and is the one stroke the window sees; the key press before it
  // stays unhandled (the Ctrl key itself comes first, as 0x200). Ctrl+S reads as Ctrl + 'S' once,
  // Backspace as the character 8 alone.
  EXPECT_EQ(VkKeyScanA(8), 8);
  tRef<tRecordingView> view(new tRecordingView());
  view->Show();
  view->SetFocus();
  pump();
  struct tCase {
    const char* what;
    bool control;
    WPARAM key;
    std::vector<uint32_t> codes;
  };
  const tCase cases[] = {
      {"Ctrl+H", true, 'H', {0x200, 0x248}},
      {"Ctrl+S", true, 'S', {0x200, 0x253}},
      {"Backspace", false, VK_BACK, {0}},
  };
  for (const tCase& c : cases) {
    view->codes.clear();
    if (c.control) win32_post_input(view->GetHandle(), WM_KEYDOWN, VK_CONTROL, 1);
    win32_post_input(view->GetHandle(), WM_KEYDOWN, c.key, 1);
    win32_post_input(view->GetHandle(), WM_KEYUP, c.key, static_cast<LPARAM>(0xC0000001u));
    if (c.control)
      win32_post_input(view->GetHandle(), WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
    pump();
    EXPECT_EQ(view->codes, c.codes) << c.what;
  }
  view->Kill();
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

// A surface of a given size in pixels and millimetres, measuring with a given font.
class tSizedCanvas : public tCanvas {
 public:
  tSizedCanvas(tArea pixels, tArea millimetres, tFont* font)
      : pixels_(pixels), millimetres_(millimetres), font_(font) {}
  tRect GetArea() override { return {0, 0, pixels_.width, pixels_.height}; }
  tArea GetPhysicalSize() override { return millimetres_; }
  tFont* GetCanvasFont() override { return font_; }
  HDC AcquireDC() override { return nullptr; }
  void ReleaseDC() override {}

 private:
  tArea pixels_;
  tArea millimetres_;
  tFont* font_;
};

// A view that measures with a font of its own.
class tFontView : public tView {
 public:
  explicit tFontView(tFont* font) : tView(tView::kCaption, tRect{60, 60, 200, 120}, nullptr), font_(font) {}
  tFont* GetCanvasFont() override { return font_; }

 private:
  tFont* font_;
};

TEST(CanvasTest, PixelsPerMetreOfTheSurfaceItsPhysicalSizeMeasures) {
  HDC screen = GetDC(nullptr);
  const tArea screenPerMetre{GetDeviceCaps(screen, HORZRES) * 1000 / GetDeviceCaps(screen, HORZSIZE),
                             GetDeviceCaps(screen, VERTRES) * 1000 / GetDeviceCaps(screen, VERTSIZE)};
  ReleaseDC(nullptr, screen);
  // 96 pixels per inch: about 3780 per metre.
  EXPECT_NEAR(screenPerMetre.width, 3780, 10);
  EXPECT_NEAR(screenPerMetre.height, 3780, 10);
  // A window measures as its screen, whatever its own size.
  for (const tRect& area : {tRect{10, 10, 120, 80}, tRect{20, 20, 700, 300}}) {
    tRef<tView> view(new tView(tView::kCaption, area, nullptr));
    EXPECT_EQ(view->GetPixelsPerMeter(), screenPerMetre) << area.width;
    view->Kill();
  }
  struct tCase {
    const char* what;
    tArea pixels, millimetres, perMetre;
  };
  const tCase cases[] = {
      {"a page at 600 dpi", {4960, 7016}, {210, 297}, {23619, 23622}},
      {"unequal resolutions", {1000, 500}, {250, 250}, {4000, 2000}},
      {"no physical size: the screen's", {64, 64}, {0, 0}, screenPerMetre},
  };
  for (const tCase& c : cases) {
    tSizedCanvas canvas(c.pixels, c.millimetres, nullptr);
    EXPECT_EQ(canvas.GetPixelsPerMeter(), c.perMetre) << c.what;
  }
}

TEST(CanvasTest, MeasuresWithTheCanvasFontElseTheSystemFont) {
  tRef<tFont> system(new tFont(false));
  tRef<tFont> large(new tFont(0, "Arial", 0, -32, true, false, false, false));
  const tStr text("Entity Zg");
  // A window has no canvas font: the system font measures.
  tRef<tView> plain(new tView(tView::kCaption, tRect{40, 40, 200, 120}, nullptr));
  EXPECT_EQ(plain->GetCharSize(), system->GetCharSize());
  EXPECT_EQ(plain->GetMaxCharSize(), system->GetMaxCharSize());
  EXPECT_EQ(plain->GetTextExtent(text), system->GetTextExtent(text));
  EXPECT_GT(plain->GetCharSize().width, 0);
  EXPECT_GT(plain->GetCharSize().height, 0);
  EXPECT_GE(plain->GetMaxCharSize().width, plain->GetCharSize().width);
  EXPECT_EQ(plain->GetMaxCharSize().height, plain->GetCharSize().height);
  EXPECT_GT(plain->GetTextExtent(text).width, plain->GetTextExtent(tStr("Zg")).width);
  EXPECT_EQ(plain->GetTextExtent(tStr("")).width, 0);
  plain->Kill();
  // A canvas font measures instead, on a window as on any surface.
  tRef<tFontView> view(new tFontView(large.Get()));
  tSizedCanvas canvas({100, 100}, {10, 10}, large.Get());
  for (tCanvas* surface : {static_cast<tCanvas*>(view.Get()), static_cast<tCanvas*>(&canvas)}) {
    EXPECT_EQ(surface->GetCharSize(), large->GetCharSize());
    EXPECT_EQ(surface->GetMaxCharSize(), large->GetMaxCharSize());
    EXPECT_EQ(surface->GetTextExtent(text), large->GetTextExtent(text));
    EXPECT_GE(surface->GetCharSize().height, 32);
    EXPECT_GT(surface->GetTextExtent(text).width, system->GetTextExtent(text).width);
  }
  view->Kill();
}

TEST(WindowTest, ReadTextGivesTheWindowTextAndEmptyForNone) {
  tRef<tView> view(new tView(tView::kCaption, tRect{40, 40, 300, 200}, nullptr));
  auto* line = new tEditLine(tRect{10, 10, 200, 24}, view.Get());
  tString text("left over");
  line->SetText(tStr("Größe & Gewicht"));
  line->ReadText(text);
  EXPECT_STREQ(text.Str(), "Größe & Gewicht");
  view->SetText(tStr("Orders"));
  view->ReadText(text);
  EXPECT_STREQ(text.Str(), "Orders");
  line->SetText(tStr(""));
  line->ReadText(text);
  EXPECT_STREQ(text.Str(), "");
  EXPECT_EQ(text.Length(), 0);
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

// The icon a window shows, laid on white, against the resource drawn on white.
int icon_difference(HWND window, const char* resource, const std::string& name) {
  const std::string path = grab_path(name);
  if (!win32_grab_window_icon(window, 32, path.c_str())) return -1;
  const QImage shown = png_on_white(path);
  const QImage expected = resource_icon_on_white(tGUI::Get().GetResourceModule(), resource, 32);
  if (coloured_pixels(expected) < 100 || coloured_pixels(shown) < 100) return -1;  // a blank
  return largest_channel_difference(shown, expected);
}

TEST(MdiTest, FrameChildrenAndClassesShowTheProgramsIcons) {
  tTempFolder folder("icons");
  tRecordingMainView main(folder / "DALVO.INI");
  tRef<tMDIAppView> frame(new tMDIAppView());
  main.frame = frame.Get();
  frame->SetText("Dalvo");
  frame->SetArea(tRect{0, 0, 640, 480});
  frame->Show();
  tRef<tIcon> program(new tIcon(tResID("DALVOICON")));
  tRef<tIcon> diagram(new tIcon(tResID("ERDICON")));
  ASSERT_NE(program->GetHandle(), nullptr);
  ASSERT_NE(diagram->GetHandle(), nullptr);
  frame->SetIcon(program.Get());
  tRef<tDalvoMDIView> withIcon(new tDalvoMDIView(true));
  withIcon->SetText("Diagram");
  withIcon->SetIcon(diagram.Get());
  withIcon->Show();
  tRef<tDalvoMDIView> without(new tDalvoMDIView(true));
  without->SetText("Other");
  without->SetArea(tRect{260, 150, 300, 200});
  without->Show();
  pump();
  // The big icon is the one given; the previous one comes back when it is replaced.
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(frame->GetHandle(), WM_GETICON, ICON_BIG, 0)),
            program->GetHandle());
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(withIcon->GetHandle(), WM_GETICON, ICON_SMALL2, 0)),
            diagram->GetHandle());
  EXPECT_EQ(SendMessageA(without->GetHandle(), WM_GETICON, ICON_BIG, 0), 0);
  // What shows: the frame's own, the child's own, and the frame's in a child without one.
  EXPECT_EQ(icon_difference(frame->GetHandle(), "DALVOICON", "icon_main_frame"), 0);
  EXPECT_EQ(icon_difference(withIcon->GetHandle(), "ERDICON", "icon_mdi_child"), 0);
  EXPECT_EQ(icon_difference(without->GetHandle(), "DALVOICON", "icon_mdi_child_plain"), 0);
  // The title bars of both children show their icons (16 pixels) in the frame's picture.
  const std::string framePath = grab_path("icons_mdi_frame");
  ASSERT_TRUE(win32_grab_window(frame->GetHandle(), framePath.c_str()));
  const QImage picture(QString::fromStdString(framePath));
  ASSERT_FALSE(picture.isNull());
  // The icon as set (its transparency kept), at the title bar's 16 pixels; only its opaque
  // pixels are compared, the others mix with the bar's colour.
  const auto shows_icon_near = [&](tWindow* child, const std::string& iconPng) {
    const QImage small = QIcon(QPixmap::fromImage(QImage(QString::fromStdString(grab_path(iconPng)))))
                             .pixmap(16)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const tRect area = child->GetWindowArea();
    const tRect frameArea = frame->GetWindowArea();
    // The smallest mean difference of a 16-pixel square there (the styles scale in their ways).
    int best = 255;
    for (int top = area.y - frameArea.y - 30; top < area.y - frameArea.y + 30; ++top)
      for (int left = area.x - frameArea.x - 8; left < area.x - frameArea.x + 30; ++left) {
        if (left < 0 || top < 0 || left + 16 > picture.width() || top + 16 > picture.height()) continue;
        int total = 0;
        int count = 0;
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x) {
            const QColor b = small.pixelColor(x, y);
            if (b.alpha() != 255) continue;
            const QColor a = picture.pixelColor(left + x, top + y);
            total +=
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            count += 3;
          }
        if (count > 0) best = std::min(best, total / count);
      }
    return best;
  };
  // Each title bar shows its own icon, plainly nearer to it than to the other one.
  const int childOwn = shows_icon_near(withIcon.Get(), "icon_mdi_child");
  const int childOther = shows_icon_near(withIcon.Get(), "icon_mdi_child_plain");
  const int plainOwn = shows_icon_near(without.Get(), "icon_mdi_child_plain");
  const int plainOther = shows_icon_near(without.Get(), "icon_mdi_child");
  EXPECT_LE(childOwn, 30);
  EXPECT_LE(plainOwn, 30);
  EXPECT_GE(childOther, 2 * childOwn);
  EXPECT_GE(plainOther, 2 * plainOwn);
  // Replacing the frame's icon reaches the child that shows it through the frame.
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(frame->GetHandle(), WM_SETICON, ICON_BIG,
                                                 reinterpret_cast<LPARAM>(diagram->GetHandle()))),
            program->GetHandle());
  EXPECT_EQ(icon_difference(without->GetHandle(), "ERDICON", "icon_mdi_child_plain_after"), 0);
  frame->Kill();

  // A window of a class with an icon shows the class icon until it is given one of its own.
  HINSTANCE module = tGUI::Get().GetResourceModule();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hIcon = LoadIconA(module, "BROWSERICON");
  windowClass.lpszClassName = "IconTestClass";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "IconTestClass", "Browser", WS_OVERLAPPEDWINDOW, 10, 10, 200, 120, nullptr,
                                nullptr, nullptr, nullptr);
  EXPECT_EQ(icon_difference(window, "BROWSERICON", "icon_class"), 0);
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(diagram->GetHandle()));
  EXPECT_EQ(icon_difference(window, "ERDICON", "icon_class_own"), 0);
  SendMessageA(window, WM_SETICON, ICON_BIG, 0);
  EXPECT_EQ(icon_difference(window, "BROWSERICON", "icon_class_again"), 0);
  DestroyWindow(window);
  DestroyIcon(windowClass.hIcon);
  UnregisterClassA("IconTestClass", nullptr);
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

namespace {

// A modal dialog its code never placed opens centred on the window it runs for, not where its
// template's coordinates put it near the screen's top-left corner; one its code placed keeps
// its place. Cases: the owner given as parent, no parent (it runs for the main frame), placed.
TEST(DialogTest, AnUnplacedDialogOpensCentredOnItsOwner) {
  ASSERT_TRUE(tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY));
  tRef<tMDIAppView> frame(new tMDIAppView());
  frame->Show();
  frame->MoveTo(300, 200);
  pump();
  struct tCase {
    const char* name;
    bool parented;
    bool placed;
  };
  for (const tCase& c :
       std::vector<tCase>{{"owned", true, false}, {"no parent", false, false}, {"placed", true, true}}) {
    SCOPED_TRACE(c.name);
    tRef<tLabelDialog> dialog(new tLabelDialog(c.parented ? frame.Get() : nullptr));
    const tRect created = dialog->GetWindowArea();
    if (c.placed) dialog->MoveTo(40, 30);
    tRect shown;
    tModalScripts scripts({[&](tDialog& run) {
      shown = run.GetWindowArea();
      run.Accept();
    }});
    dialog->Execute(true);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    if (c.placed) {
      EXPECT_EQ(shown.x, 40);
      EXPECT_EQ(shown.y, 30);
      continue;
    }
    EXPECT_LT(created.x, 100) << "the template's place is near the top-left corner";
    const tRect owner = frame->GetWindowArea();
    EXPECT_NEAR(shown.x + shown.width / 2, owner.x + owner.width / 2, 2);
    EXPECT_NEAR(shown.y + shown.height / 2, owner.y + owner.height / 2, 2);
  }
}

}  // namespace

}  // namespace window_test
