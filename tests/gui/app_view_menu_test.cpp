// The application view's menus: its menu bar, the tracked pop-up menu, the menu messages routed
// to both, shortcuts and mnemonics through the frame, and the MDI frame's window menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "gui/event.h"
#include "gui/gui.h"
#include "gui/mdi.h"
#include "gui/menu.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/gui/painter_surface.h"

namespace app_view_menu_test {

namespace {

void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

// A handler target that records its calls by the name of the menu that called.
class tRecorder : public tClassX {
 public:
  bool OnCommand(tClassX*, int32_t value) {
    calls.push_back("command " + std::to_string(value));
    return true;
  }
  bool OnOpen(tClassX* sender, int32_t) {
    calls.push_back("open " + NameOf(sender));
    if (sender == greyOnOpen.first && greyOnOpen.second != 0)
      static_cast<tMenu*>(sender)->EnableItemAt(false, greyOnOpen.second);
    return true;
  }
  bool OnHighlight(tClassX* sender, int32_t) {
    calls.push_back("highlight " + NameOf(sender));
    return true;
  }
  // Like the application shell's window-menu handler: the list of children is drawn by the menu.
  bool OnWindowMenuOpen(tClassX* sender, int32_t) {
    calls.push_back("open window menu");
    static_cast<tMenu*>(sender)->MakeOwnerDrawn();
    return true;
  }
  std::string NameOf(tClassX* menu) const {
    for (const auto& [object, name] : names)
      if (object == menu) return name;
    return "?";
  }

  std::vector<std::string> calls;
  std::vector<std::pair<tClassX*, std::string>> names;
  std::pair<tClassX*, uint16_t> greyOnOpen{nullptr, 0};
};

const tHandler kCommand = make_handler(&tRecorder::OnCommand);
const tHandler kOpen = make_handler(&tRecorder::OnOpen);
const tHandler kHighlight = make_handler(&tRecorder::OnHighlight);

const tKeyStroke kCtrlS = tKeyStroke::FromCode(tKeyStroke::kControl | 'S');

// A frame with a bar: File (Save Ctrl+S = 1, Close = 2, a separator, Delete = 3 on the Delete
// key), Edit (Paste = 4) and the frame's window menu (Tile = 5); a context menu (Cut = 7,
// Paste = 8).
class AppViewMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_.Reset(new tMDIAppView());
    frame_->SetText("Frame");
    frame_->SetArea(tRect{0, 0, 480, 320});
    bar_.Reset(new tMenuBar);
    file_.Reset(new tPopUpMenu);
    edit_.Reset(new tPopUpMenu);
    context_.Reset(new tPopUpMenu);
    file_->AppendItem("&Save", &recorder_, kCommand, 1, kCtrlS);
    file_->AppendItem("&Close", &recorder_, kCommand, 2);
    file_->AppendSeparator();
    file_->AppendItem("&Delete", &recorder_, kCommand, 3, tKeyStroke::FromCode(46));
    edit_->AppendItem("&Paste", &recorder_, kCommand, 4);
    tMdiMenu* windows = frame_->GetWindowMenu();
    windows->AppendItem("&Tile", &recorder_, kCommand, 5);
    context_->AppendItem("Cu&t", &recorder_, kCommand, 7);
    context_->AppendItem("&Paste", &recorder_, kCommand, 8);
    bar_->AppendSubMenu(file_.Get(), "&File");
    bar_->AppendSubMenu(edit_.Get(), "&Edit");
    bar_->AppendSubMenu(windows, "&Window");
    bar_->SetHandlers(&recorder_, kOpen, kHighlight, 0);
    file_->SetHandlers(&recorder_, kOpen, kHighlight, 0);
    context_->SetHandlers(&recorder_, kOpen, nullptr, 0);
    windows->SetHandlers(&recorder_, make_handler(&tRecorder::OnWindowMenuOpen), nullptr, 0);
    recorder_.names = {
        {bar_.Get(), "bar"}, {file_.Get(), "file"}, {edit_.Get(), "edit"}, {context_.Get(), "context"}};
    frame_->SetMenuBar(bar_.Get());
    frame_->Show();
    pump();
  }
  void TearDown() override {
    win32_remove_script();
    if (frame_) frame_->Kill();
  }
  uint32_t NumberOf(tMenu& menu, uint16_t position) { return menu.GetItemRecord(position, true)->number; }
  // The calls that a message to the frame made, and its result.
  std::vector<std::string> Send(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr) {
    recorder_.calls.clear();
    const LRESULT answer = SendMessageA(frame_->GetHandle(), message, wParam, lParam);
    if (result != nullptr) *result = answer;
    pump();
    return recorder_.calls;
  }

  tRecorder recorder_;
  tRef<tMDIAppView> frame_;
  tRef<tMenuBar> bar_;
  tRef<tPopUpMenu> file_;
  tRef<tPopUpMenu> edit_;
  tRef<tPopUpMenu> context_;
};

TEST_F(AppViewMenuTest, MenuBarIsSetReplacedAndTakenOff) {
  const HWND window = frame_->GetHandle();
  EXPECT_EQ(GetMenu(window), bar_->GetHandle());
  EXPECT_EQ(frame_->GetMenuBar(), bar_.Get());
  EXPECT_EQ(bar_->RefCount(), 2);
  frame_->SetMenuBar(bar_.Get());  // the same one: nothing changes
  EXPECT_EQ(bar_->RefCount(), 2);
  // The bar takes its room from the client area; the grab shows it above the MDI client.
  RECT withBar{};
  GetClientRect(window, &withBar);
  ASSERT_TRUE(win32_grab_window(window, grab_path("app_view_menu_bar").c_str()));
  QImage picture(QString::fromStdString(grab_path("app_view_menu_bar")));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), frame_->GetWindowArea().width);
  // The captions stand at the bar's left; its right part is empty.
  const auto dark = [&](int left, int right) {
    int count = 0;
    for (int y = 0; y < GetSystemMetrics(SM_CYMENU); ++y)
      for (int x = left; x < right; ++x) count += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
    return count;
  };
  EXPECT_GT(dark(0, 130), 40);
  EXPECT_EQ(dark(200, picture.width()), 0);

  tRef<tMenuBar> other(new tMenuBar);
  other->AppendItem("&Only", &recorder_, kCommand, 9);
  frame_->SetMenuBar(other.Get());
  EXPECT_EQ(GetMenu(window), other->GetHandle());
  EXPECT_EQ(bar_->RefCount(), 1);  // given back
  EXPECT_TRUE(IsMenu(bar_->GetHandle()));
  frame_->SetMenuBar(nullptr);
  EXPECT_EQ(GetMenu(window), nullptr);
  RECT withoutBar{};
  GetClientRect(window, &withoutBar);
  EXPECT_GT(withoutBar.bottom, withBar.bottom + 10);
  EXPECT_EQ(other->RefCount(), 1);
  EXPECT_TRUE(Send(WM_COMMAND, NumberOf(*file_, 1), 0).empty());  // no bar, no routing

  // The clean-up takes the bar off the window first and gives it back.
  frame_->SetMenuBar(other.Get());
  frame_->Kill();
  frame_.Reset(nullptr);
  EXPECT_EQ(other->RefCount(), 1);
  EXPECT_TRUE(IsMenu(other->GetHandle()));
}

TEST_F(AppViewMenuTest, MenuMessagesReachTheBarThenThePopUpMenu) {
  frame_->SetPopupMenu(context_.Get());
  EXPECT_EQ(context_->RefCount(), 2);
  const HMENU bar = bar_->GetHandle();
  const HMENU file = file_->GetHandle();
  struct tCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::string> calls;
  };
  const auto handle = [](HMENU menu) { return reinterpret_cast<LPARAM>(menu); };
  const std::vector<tCase> cases = {
      {"a command of the bar's", WM_COMMAND, NumberOf(*file_, 1), 0, {"command 1"}},
      {"a command of the pop-up menu's", WM_COMMAND, NumberOf(*context_, 2), 0, {"command 8"}},
      {"a control's notice",
       WM_COMMAND,
       NumberOf(*file_, 1),
       reinterpret_cast<LPARAM>(frame_->GetClient()->GetHandle()),
       {}},
      {"a number no item has", WM_COMMAND, 0xFFF0, 0, {}},
      {"the bar opens", WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0, {"open bar"}},
      {"another menu opens", WM_INITMENU, reinterpret_cast<WPARAM>(file), 0, {}},
      {"a sub-menu opens", WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, 0), {"open file"}},
      {"the pop-up menu opens",
       WM_INITMENUPOPUP,
       reinterpret_cast<WPARAM>(context_->GetHandle()),
       MAKELPARAM(0, 0),
       {"open context"}},
      {"the system menu opens", WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, 1), {}},
      {"a command highlighted",
       WM_MENUSELECT,
       MAKEWPARAM(NumberOf(*file_, 2), MF_HILITE),
       handle(file),
       {"highlight file"}},
      {"a sub-menu highlighted",
       WM_MENUSELECT,
       MAKEWPARAM(0, MF_POPUP | MF_HILITE),
       handle(bar),
       {"highlight bar"}},
      {"the menu closed", WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0, {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Send(c.message, c.wParam, c.lParam), c.calls);
  }
  EXPECT_EQ(file_->GetLastHighlighted(), 2);
  EXPECT_EQ(bar_->GetLastHighlighted(), 1);

  // A typed letter in an owner-drawn menu: the position of the item with that mnemonic, to run.
  struct tLetter {
    char letter;
    HMENU menu;
    LRESULT result;
  };
  const std::vector<tLetter> letters = {
      {'t', context_->GetHandle(), MAKELRESULT(0, MNC_EXECUTE)},
      {'P', context_->GetHandle(), MAKELRESULT(1, MNC_EXECUTE)},
      {'d', file, MAKELRESULT(3, MNC_EXECUTE)},  // its place counts the separator before it
      {'q', file, MAKELRESULT(0xFFFF, MNC_EXECUTE)},
      {'f', bar, 0},  // a bar carries no menu object: the default answer
  };
  for (const tLetter& c : letters) {
    SCOPED_TRACE(c.letter);
    LRESULT result = -1;
    Send(WM_MENUCHAR, MAKEWPARAM(c.letter, MF_POPUP), handle(c.menu), &result);
    EXPECT_EQ(result, c.result);
  }

  // Cleared only when it is the one tracked.
  frame_->ClearPopupMenu(file_.Get());
  EXPECT_EQ(frame_->GetPopupMenu(), context_.Get());
  frame_->ClearPopupMenu(context_.Get());
  EXPECT_EQ(frame_->GetPopupMenu(), nullptr);
  EXPECT_EQ(context_->RefCount(), 1);
  EXPECT_TRUE(Send(WM_COMMAND, NumberOf(*context_, 1), 0).empty());
}

TEST_F(AppViewMenuTest, ShortcutsReachTheBarThroughTheFrame) {
  // A model window passes the keys it does not take up to the frame.
  tRef<tMView> child(new tMView(frame_.Get(), true));
  child->SetText("Model");
  child->Show();
  pump();
  const auto press = [&](HWND window, std::vector<WPARAM> keys) {
    recorder_.calls.clear();
    for (WPARAM key : keys) win32_post_input(window, WM_KEYDOWN, key, 1);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
      win32_post_input(window, WM_KEYUP, *key, static_cast<LPARAM>(0xC0000001u));
    pump();
    return recorder_.calls;
  };
  struct tCase {
    const char* what;
    bool inChild;
    std::vector<WPARAM> keys;
    uint16_t grey;  // the File item the open handler greys, 0 for none
    std::vector<std::string> calls;
  };
  const std::vector<tCase> cases = {
      {"Ctrl+S", false, {VK_CONTROL, 'S'}, 0, {"open file", "command 1"}},
      {"Ctrl+S in a model window", true, {VK_CONTROL, 'S'}, 0, {"open file", "command 1"}},
      {"Delete", false, {VK_DELETE}, 0, {"open file", "command 3"}},
      {"Ctrl+S greyed by the open handler", false, {VK_CONTROL, 'S'}, 1, {"open file"}},
      {"S alone", true, {'S'}, 0, {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    file_->EnableItemAt(true, 1);
    recorder_.greyOnOpen = {file_.Get(), c.grey};
    EXPECT_EQ(press(c.inChild ? child->GetHandle() : frame_->GetHandle(), c.keys), c.calls);
  }
}

TEST_F(AppViewMenuTest, ScriptedChoicesRunTheirHandlers) {
  struct tCase {
    const char* what;
    bool context;  // the context menu, else the bar by Alt+letter
    std::vector<std::string> path;
    uint16_t grey;
    std::vector<std::string> calls;
  };
  const std::vector<tCase> cases = {
      {"context: Cut", true, {"Cut"}, 0, {"open context", "command 7"}},
      {"context: Paste", true, {"Paste"}, 0, {"open context", "command 8"}},
      {"context: greyed on opening", true, {"Paste"}, 2, {"open context"}},
      {"bar: File > Close",
       false,
       {"File", "Close"},
       0,
       {"open bar", "open file", "highlight file", "command 2"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    context_->EnableItemAt(true, 2);
    recorder_.greyOnOpen = {context_.Get(), c.grey};
    recorder_.calls.clear();
    if (c.context) {
      win32_install_script({{"TrackPopupMenu", 1, "", c.path}});
      context_->Track({40, 40}, true);
      EXPECT_EQ(frame_->GetPopupMenu(), context_.Get());
    } else {
      win32_install_script({{"MenuBar", 1, "", c.path}});
      SendMessageA(frame_->GetHandle(), WM_SYSCHAR, 'f', 0);
    }
    pump();
    // The highlight handler of the bar sees File highlighted too; only the calls asked for count.
    std::vector<std::string> calls;
    for (const std::string& call : recorder_.calls)
      if (call != "highlight bar") calls.push_back(call);
    EXPECT_EQ(calls, c.calls);
    win32_remove_script();
  }
}

// The real owner-drawn pop-up: a typed letter is the frame's to answer (its items carry no text
// for the layer), and the item with that mnemonic runs.
TEST_F(AppViewMenuTest, TypedLetterInTheOwnerDrawnPopUpRunsItsItem) {
  struct tCase {
    const char* what;
    QString letter;
    std::vector<std::string> calls;
  };
  const std::vector<tCase> cases = {
      {"Paste", "p", {"open context", "command 8"}},
      {"Cut", "T", {"open context", "command 7"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.calls.clear();
    std::function<void()> type = [&] {
      QWidget* popup = QApplication::activePopupWidget();
      if (popup == nullptr) return QTimer::singleShot(0, type);
      QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.letter);
      QApplication::sendEvent(popup, &key);
      if (QApplication::activePopupWidget() != nullptr) {  // never leave the test waiting
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(QApplication::activePopupWidget(), &escape);
      }
    };
    QTimer::singleShot(0, type);
    context_->Track({60, 60}, true);
    pump();
    EXPECT_EQ(recorder_.calls, c.calls);
  }
}

TEST_F(AppViewMenuTest, DestroyedPopUpMenuIsNoLongerTracked) {
  {
    tPopUpMenu local;
    local.AppendItem("Local", &recorder_, kCommand, 1);
    win32_install_script({{"TrackPopupMenu", 0, ""}});
    local.Track({10, 10}, false);
    EXPECT_EQ(frame_->GetPopupMenu(), &local);
  }
  EXPECT_EQ(frame_->GetPopupMenu(), nullptr);
  // A heap menu destroyed outright while the frame holds it: forgotten, freed once.
  auto* held = new tPopUpMenu;
  held->AddRef();
  frame_->SetPopupMenu(held);
  held->Destroy();
  EXPECT_EQ(frame_->GetPopupMenu(), nullptr);
  // Tracking another one gives the previous one back.
  frame_->SetPopupMenu(context_.Get());
  tRef<tPopUpMenu> next(new tPopUpMenu);
  next->AppendItem("Next", &recorder_, kCommand, 1);
  next->Track({10, 10}, false);
  EXPECT_EQ(frame_->GetPopupMenu(), next.Get());
  EXPECT_EQ(context_->RefCount(), 1);
}

TEST_F(AppViewMenuTest, WindowMenuListsTheChildrenAndActivatesTheChosenOne) {
  tMdiMenu* windows = frame_->GetWindowMenu();
  ASSERT_NE(windows, nullptr);
  tRef<tMView> first(new tMView(frame_.Get(), true));
  first->SetText("First model");
  first->Show();
  tRef<tMView> second(new tMView(frame_.Get(), true));
  second->SetText("Second model");
  second->Show();
  pump();
  // A child shown puts the frame's bar and the window menu into effect: Tile, a separator and
  // the two children, the active one checked.
  EXPECT_EQ(GetMenu(frame_->GetHandle()), bar_->GetHandle());
  ASSERT_EQ(windows->GetItemCount(), 4);
  char text[64] = {};
  MENUITEMINFOA info = tMenu::InitItemInfo();
  info.fMask = MIIM_STRING;
  info.dwTypeData = text;
  info.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(windows->GetHandle(), 2, TRUE, &info));
  EXPECT_STREQ(text, "&1 First model");
  EXPECT_EQ(GetMenuItemID(windows->GetHandle(), 2), tMDIWindow::kFirstChildId);
  EXPECT_EQ(GetMenuState(windows->GetHandle(), 3, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED));
  EXPECT_EQ(frame_->GetActiveChild(), second.Get());

  struct tCase {
    const char* what;
    std::vector<std::string> path;
    tWindow* active;
    std::vector<std::string> calls;
  };
  const std::vector<tCase> cases = {
      {"a child", {"Window", "1 First model"}, first.Get(), {"open window menu"}},
      {"the other child", {"Window", "2 Second model"}, second.Get(), {"open window menu"}},
      {"the menu's own command", {"Window", "Tile"}, second.Get(), {"open window menu", "command 5"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.calls.clear();
    win32_install_script({{"MenuBar", 1, "", c.path}});
    SendMessageA(frame_->GetHandle(), WM_SYSCHAR, 'w', 0);
    pump();
    EXPECT_EQ(frame_->GetActiveChild(), c.active);
    std::vector<std::string> calls;
    for (const std::string& call : recorder_.calls)
      if (call.rfind("highlight", 0) != 0 && call != "open bar") calls.push_back(call);
    EXPECT_EQ(calls, c.calls);
    win32_remove_script();
  }
  // The open handler made the list owner-drawn: the menu draws each child's own name, though the
  // activations changed the order the windows stand in.
  EXPECT_STREQ(windows->GetItemText(3, true).Str(), "&1 First model");
  EXPECT_STREQ(windows->GetItemText(4, true).Str(), "&2 Second model");
  ASSERT_TRUE(
      win32_grab_menu(windows->GetHandle(), frame_->GetHandle(), 2, grab_path("mdi_window_menu").c_str()));
  ASSERT_TRUE(win32_grab_window(frame_->GetHandle(), grab_path("mdi_frame_menu_bar").c_str()));

  // A closed child leaves the list; the frame's clean-up takes the window menu out of the bar.
  SendMessageA(first->GetHandle(), WM_CLOSE, 0, 0);
  pump();
  SendMessageA(frame_->GetClient()->GetHandle(), WM_MDIREFRESHMENU, 0, 0);
  EXPECT_EQ(frame_->GetChildWindowCount(), 1);
  EXPECT_EQ(windows->GetItemCount(), 3);
  EXPECT_EQ(bar_->GetItemCount(), 3);
  frame_->Kill();
  frame_.Reset(nullptr);
  EXPECT_EQ(bar_->GetItemCount(), 2);
  EXPECT_EQ(bar_->RefCount(), 1);
}

// A window-menu command number is the client's only while its list has that child: a bar item
// numbered past the range runs its handler and activates nothing.
TEST_F(AppViewMenuTest, CommandsNextToTheWindowMenuRangeRunTheirOwnItems) {
  const uint32_t saved = tMenu::PeekNextCommandNumber();
  tMenu::SetNextCommandNumber(tMDIWindow::kFirstChildId - 1);
  edit_->AppendItem("&Before", &recorder_, kCommand, 10);
  edit_->AppendItem("&After", &recorder_, kCommand, 11);
  tMenu::SetNextCommandNumber(saved);
  tRef<tMView> child(new tMView(frame_.Get(), true));
  child->SetText("Only");
  child->Show();
  tRef<tMView> other(new tMView(frame_.Get(), true));
  other->SetText("Other");
  other->Show();
  pump();
  const uint32_t before = NumberOf(*edit_, 2);
  const uint32_t after = NumberOf(*edit_, 3);
  EXPECT_EQ(before, tMDIWindow::kFirstChildId - 1);
  EXPECT_GE(after, tMDIWindow::kFirstChildId + 100);
  EXPECT_EQ(Send(WM_COMMAND, before, 0), std::vector<std::string>{"command 10"});
  EXPECT_EQ(Send(WM_COMMAND, after, 0), std::vector<std::string>{"command 11"});
  EXPECT_EQ(frame_->GetActiveChild(), other.Get());
  // The list's own number activates its child and runs no handler.
  EXPECT_TRUE(Send(WM_COMMAND, tMDIWindow::kFirstChildId, 0).empty());
  EXPECT_EQ(frame_->GetActiveChild(), child.Get());
}

}  // namespace

}  // namespace app_view_menu_test
