// Menus of the layer: item operations, the bar in a frame's non-client area, pop-up menus chosen
// by script and by keys, the menu messages, and the MDI window menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/test_seam.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

// Keys typed into the open pop-up one by one, each from the event loop, Escape while one stays
// open after the last. The next press is queued before a key goes in: a key that opens a
// sub-menu returns only once it closes. The state is shared with the queued presses: the last
// one's follower may run after the menu closed, even in a later test, and then finds it over.
struct tPresses {
  std::vector<int> keys;  // Qt keys, or letters
  bool over = false;
};

void press_next(const std::shared_ptr<tPresses>& presses) {
  QWidget* popup = QApplication::activePopupWidget();
  if (popup == nullptr || presses->over) return;
  const int key = presses->keys.empty() ? int(Qt::Key_Escape) : presses->keys.front();
  if (!presses->keys.empty()) presses->keys.erase(presses->keys.begin());
  QTimer::singleShot(0, [presses] { press_next(presses); });
  const QString text = key < 128 ? QString(QChar(key)) : QString();
  QKeyEvent event(QEvent::KeyPress, key < 128 ? Qt::Key_unknown : key, Qt::NoModifier, text);
  QApplication::sendEvent(popup, &event);
}

// A menu with a File pop-up: Open, Save (Ctrl+S), a separator, a grey Print, a checked Wrap and
// a Recent sub-menu of two files.
struct tSampleMenu {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  HMENU recent = CreatePopupMenu();
  tSampleMenu() {
    AppendMenuA(file, 0, 10, "&Open");
    AppendMenuA(file, 0, 11, "&Save\tCtrl+S");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_GRAYED, 12, "&Print");
    AppendMenuA(file, MF_CHECKED, 13, "&Wrap");
    AppendMenuA(recent, 0, 20, "&1 first.erd");
    AppendMenuA(recent, 0, 21, "&2 second.erd");
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, 0, 30, "&Help");
  }
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen_messages().clear();
    window_ = make_recording_window(300, 200);
  }
  void TearDown() override {
    win32_remove_script();
    DestroyWindow(window_);
  }
  // The commands WM_COMMAND brought to the window, after the queue ran.
  std::vector<WORD> Commands() {
    pump_messages();
    std::vector<WORD> commands;
    for (const tSeenMessage& seen : seen_messages())
      if (seen.window == window_ && seen.message == WM_COMMAND && seen.lParam == 0)
        commands.push_back(LOWORD(seen.wParam));
    return commands;
  }

  HWND window_ = nullptr;
};

TEST_F(MenuTest, ItemsAreInsertedReadChangedAndRemoved) {
  tSampleMenu menu;
  EXPECT_EQ(GetMenuItemCount(menu.file), 6);
  EXPECT_EQ(GetMenuItemID(menu.file, 1), 11u);
  EXPECT_EQ(GetMenuItemID(menu.file, 5), 0xFFFFFFFFu);  // a sub-menu item
  EXPECT_EQ(GetSubMenu(menu.file, 5), menu.recent);
  EXPECT_EQ(GetMenuItemCount(nullptr), -1);

  char text[32];
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE | MIIM_DATA;
  info.dwTypeData = text;
  info.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(menu.file, 11, FALSE, &info));  // by command
  EXPECT_STREQ(text, "&Save\tCtrl+S");
  EXPECT_EQ(info.fType, MFT_STRING);
  info.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(menu.bar, 21, FALSE, &info));  // found in a sub-menu of a sub-menu
  EXPECT_STREQ(text, "&2 second.erd");
  // A small buffer never holds half a character.
  MENUITEMINFOA small{};
  small.cbSize = sizeof small;
  small.fMask = MIIM_STRING;
  char two[3];
  small.dwTypeData = two;
  small.cch = sizeof two;
  AppendMenuA(menu.file, 0, 14, "\xC3\xA9t\xC3\xA9");
  ASSERT_TRUE(GetMenuItemInfoA(menu.file, 14, FALSE, &small));
  EXPECT_STREQ(two, "\xC3\xA9");

  MENUITEMINFOA state{};
  state.cbSize = sizeof state;
  state.fMask = MIIM_STATE;
  state.fState = MFS_CHECKED;
  ASSERT_TRUE(SetMenuItemInfoA(menu.file, 3, TRUE, &state));  // the grey Print: checked and enabled
  EXPECT_EQ(GetMenuState(menu.file, 3, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED), MF_CHECKED);
  EXPECT_TRUE(GetMenuState(menu.file, 2, MF_BYPOSITION) & MF_SEPARATOR);

  // Removing keeps the sub-menu alive; deleting destroys it.
  ASSERT_TRUE(RemoveMenu(menu.file, 5, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(menu.recent));
  AppendMenuA(menu.file, MF_POPUP, reinterpret_cast<UINT_PTR>(menu.recent), "&Recent");
  ASSERT_TRUE(DeleteMenu(menu.file, static_cast<UINT>(GetMenuItemCount(menu.file) - 1), MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(menu.recent));
  ASSERT_TRUE(DestroyMenu(menu.bar));  // with its pop-up
  EXPECT_FALSE(IsMenu(menu.file));
}

TEST_F(MenuTest, MenuBarTakesItsHeightFromTheClientArea) {
  HWND frame = CreateWindowExA(0, recording_class(), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                               200, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, recording_class(), "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 30, frame,
                               nullptr, nullptr, nullptr);
  RECT before{};
  GetClientRect(frame, &before);
  POINT childBefore{0, 0};
  ClientToScreen(child, &childBefore);
  tSampleMenu menu;
  ASSERT_TRUE(SetMenu(frame, menu.bar));
  EXPECT_EQ(GetMenu(frame), menu.bar);
  RECT after{};
  GetClientRect(frame, &after);
  EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(after.right, before.right);
  // The child keeps its place in the client area, which moved down by the bar.
  POINT childAfter{0, 0};
  ClientToScreen(child, &childAfter);
  EXPECT_EQ(childAfter.y, childBefore.y + GetSystemMetrics(SM_CYMENU));
  POINT origin{10, 20};
  MapWindowPoints(frame, nullptr, &origin, 1);
  EXPECT_EQ(origin.y, childAfter.y);
  EXPECT_FALSE(SetMenu(child, menu.bar));  // children have no menu bar
  ASSERT_TRUE(win32_grab_window(frame, WIN32_GRAB_FOLDER "/menu_bar_frame.png"));
  DestroyWindow(frame);  // destroys the menu with it
  EXPECT_FALSE(IsMenu(menu.bar));
}

struct tScriptCase {
  const char* what;
  tScriptedAnswer answer;
  std::vector<WORD> commands;
};

TEST_F(MenuTest, ScriptedPopupChoices) {
  const std::vector<tScriptCase> cases = {
      {"by caption", {"TrackPopupMenu", 1, "", {"Save"}}, {11}},
      {"caption ignores case and the mark", {"TrackPopupMenu", 1, "", {"open"}}, {10}},
      {"through a sub-menu", {"TrackPopupMenu", 1, "", {"Recent", "2 second.erd"}}, {21}},
      {"a grey item does nothing", {"TrackPopupMenu", 1, "", {"Print"}}, {}},
      {"ending at a sub-menu chooses nothing", {"TrackPopupMenu", 1, "", {"Recent"}}, {}},
      {"by command", {"TrackPopupMenu", 1, "", {}, std::vector<int32_t>{13}}, {13}},
      {"cancelled", {"TrackPopupMenu", 0, ""}, {}},
      {"another kind", {"MessageBox", 1, ""}, {}},
  };
  for (const tScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    tSampleMenu menu;
    seen_messages().clear();
    win32_install_script({c.answer});
    const BOOL result = TrackPopupMenu(menu.file, TPM_RIGHTBUTTON, 50, 50, 0, window_, nullptr);
    EXPECT_EQ(result != FALSE, !c.commands.empty());
    EXPECT_EQ(Commands(), c.commands);
    ASSERT_EQ(win32_exchanges().size(), 1u);
    EXPECT_EQ(win32_exchanges()[0].kind, "TrackPopupMenu");
    EXPECT_EQ(win32_exchanges()[0].result, c.commands.empty() ? 0 : c.commands[0]);
    DestroyMenu(menu.bar);
  }
}

// A script that asks for the list gets every command item with its captions, the grey ones and
// those under a grey sub-menu marked; the sub-menus are opened on the way, and the menu closes
// without a choice.
TEST_F(MenuTest, AScriptedMenuListsWhatItOffers) {
  tSampleMenu menu;
  HMENU greyed = CreatePopupMenu();
  AppendMenuA(greyed, 0, 40, "&Inside");
  AppendMenuA(menu.file, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(greyed), "&Archive");
  win32_install_script({tScriptedAnswer{"TrackPopupMenu", 0, "", {}, {}, true}});
  EXPECT_EQ(TrackPopupMenu(menu.file, TPM_RETURNCMD, 0, 0, 0, window_, nullptr), 0);
  ASSERT_EQ(win32_exchanges().size(), 1u);
  const std::vector<std::string> expected = {
      "Open", "Save", "~Print", "Wrap", "Recent > 1 first.erd", "Recent > 2 second.erd", "~Archive > Inside"};
  EXPECT_EQ(win32_exchanges()[0].items, expected);
  // The open sub-menu heard its opening; the grey one did not.
  bool recentOpened = false;
  bool greyOpened = false;
  for (const tSeenMessage& seen : seen_messages()) {
    if (seen.message != WM_INITMENUPOPUP) continue;
    recentOpened |= reinterpret_cast<HMENU>(seen.wParam) == menu.recent;
    greyOpened |= reinterpret_cast<HMENU>(seen.wParam) == greyed;
  }
  EXPECT_TRUE(recentOpened);
  EXPECT_FALSE(greyOpened);
  EXPECT_TRUE(Commands().empty());
  DestroyMenu(menu.bar);
}

TEST_F(MenuTest, PopupMessagesInOrder) {
  tSampleMenu menu;
  win32_install_script({{"TrackPopupMenu", 1, "", {"Recent", "1 first.erd"}}});
  EXPECT_EQ(TrackPopupMenu(menu.file, TPM_RETURNCMD, 0, 0, 0, window_, nullptr), 20);
  EXPECT_EQ(win32_exchanges()[0].text, "Recent > 1 first.erd");
  const std::vector<UINT> expected = {WM_ENTERMENULOOP, WM_INITMENU,   WM_INITMENUPOPUP, WM_MENUSELECT,
                                      WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUSELECT,    WM_EXITMENULOOP};
  EXPECT_EQ(messages_for(window_,
                         {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP}),
            expected);
  std::vector<tSeenMessage> selects;
  for (const tSeenMessage& seen : seen_messages())
    if (seen.message == WM_MENUSELECT) selects.push_back(seen);
  ASSERT_EQ(selects.size(), 3u);
  EXPECT_EQ(LOWORD(selects[0].wParam), 5);  // a sub-menu item is named by its position
  EXPECT_TRUE(HIWORD(selects[0].wParam) & MF_POPUP);
  EXPECT_EQ(reinterpret_cast<HMENU>(selects[0].lParam), menu.file);
  EXPECT_EQ(LOWORD(selects[1].wParam), 20);
  EXPECT_EQ(reinterpret_cast<HMENU>(selects[1].lParam), menu.recent);
  EXPECT_EQ(HIWORD(selects[2].wParam), 0xFFFF);  // the menu closed
  EXPECT_TRUE(Commands().empty());               // returned, not posted
  DestroyMenu(menu.bar);
}

TEST_F(MenuTest, KeysOpenTheBar) {
  struct tKeyCase {
    const char* what;
    std::vector<std::pair<UINT, WPARAM>> keys;
    std::vector<std::string> path;
    std::vector<WORD> commands;
  };
  const std::vector<tKeyCase> cases = {
      {"Alt+F", {{WM_SYSCHAR, 'f'}}, {"File", "Save"}, {11}},
      {"F10", {{WM_SYSKEYDOWN, VK_F1 + 9}}, {"File", "Wrap"}, {13}},
      {"Alt alone", {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}}, {"Help"}, {30}},
      {"Alt with a key between",
       {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'X'}, {WM_SYSKEYUP, VK_MENU}},
       {},
       {}},
      {"Alt+letter of no item", {{WM_SYSCHAR, 'q'}}, {}, {}},
  };
  for (const tKeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    HWND frame = CreateWindowExA(0, recording_class(), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                 200, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, recording_class(), "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 30, frame,
                                 nullptr, nullptr, nullptr);
    tSampleMenu menu;
    SetMenu(frame, menu.bar);
    seen_messages().clear();
    win32_install_script({{"MenuBar", 1, "", c.path}});
    for (const auto& [message, key] : c.keys) SendMessageA(child, message, key, 0);  // a child has the focus
    pump_messages();
    std::vector<WORD> commands;
    for (const tSeenMessage& seen : seen_messages())
      if (seen.window == frame && seen.message == WM_COMMAND) commands.push_back(LOWORD(seen.wParam));
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(win32_exchanges().size(), c.path.empty() ? 0u : 1u);
    if (!c.path.empty()) {
      EXPECT_FALSE(messages_for(frame, {WM_INITMENU}).empty());
    }
    win32_remove_script();
    DestroyWindow(frame);
  }
}

// The real pop-up, driven by key events while it waits for the user.
TEST_F(MenuTest, InteractivePopupByKeys) {
  struct tInteractiveCase {
    const char* what;
    std::vector<int> keys;  // Qt keys, or letters
    int command;            // 0: none
  };
  const std::vector<tInteractiveCase> cases = {
      {"Down Down Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 11},
      {"Up wraps to the last", {Qt::Key_Up, Qt::Key_Return}, 0},  // Recent: a sub-menu opens, Escape below
      {"mnemonic", {'W'}, 13},
      {"grey item's mnemonic", {'P'}, 0},
      {"Escape", {Qt::Key_Escape}, 0},
  };
  for (const tInteractiveCase& c : cases) {
    SCOPED_TRACE(c.what);
    tSampleMenu menu;
    auto presses = std::make_shared<tPresses>();
    presses->keys = c.keys;
    QTimer::singleShot(0, [presses] { press_next(presses); });
    const BOOL result = TrackPopupMenu(menu.file, TPM_RETURNCMD, 20, 20, 0, window_, nullptr);
    presses->over = true;
    EXPECT_EQ(result, c.command);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    DestroyMenu(menu.bar);
  }
}

// Left and Right in the bar's pop-ups: the neighbours' pop-ups (wrapping round, past items
// without one), into and out of sub-menus.
TEST_F(MenuTest, LeftAndRightMoveBetweenTheBarsPopups) {
  struct tCase {
    const char* what;
    std::vector<int> keys;
    int command;
  };
  const std::vector<tCase> cases = {
      {"Right: the next pop-up", {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, 40},
      {"Left wraps round past a command", {Qt::Key_Left, Qt::Key_Down, Qt::Key_Return}, 50},
      {"Right and Left again", {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Return}, 10},
      {"Right opens a highlighted sub-menu", {Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, 20},
      {"Left closes the sub-menu only",
       {Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Return},
       13},
      {"Right in a sub-menu: the next pop-up",
       {Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
       41},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    HWND frame = CreateWindowExA(0, recording_class(), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                 200, nullptr, nullptr, nullptr, nullptr);
    tSampleMenu menu;
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, 0, 40, "&Undo");
    AppendMenuA(edit, 0, 41, "&Redo");
    HMENU view = CreatePopupMenu();
    AppendMenuA(view, 0, 50, "&Zoom");
    RemoveMenu(menu.bar, 1, MF_BYPOSITION);  // File, Edit, Help, View
    AppendMenuA(menu.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    AppendMenuA(menu.bar, 0, 30, "&Help");
    AppendMenuA(menu.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    SetMenu(frame, menu.bar);
    auto presses = std::make_shared<tPresses>();
    presses->keys = c.keys;
    QTimer::singleShot(0, [presses] { press_next(presses); });
    seen_messages().clear();
    SendMessageA(frame, WM_SYSKEYDOWN, VK_F1 + 9, 0);  // F10: the bar opens at its first pop-up
    pump_messages();
    std::vector<WORD> commands;
    for (const tSeenMessage& seen : seen_messages())
      if (seen.window == frame && seen.message == WM_COMMAND) commands.push_back(LOWORD(seen.wParam));
    EXPECT_EQ(commands,
              (c.command != 0 ? std::vector<WORD>{static_cast<WORD>(c.command)} : std::vector<WORD>{}));
    presses->over = true;
    EXPECT_TRUE(presses->keys.empty());
    SetMenu(frame, nullptr);
    DestroyMenu(menu.bar);
    DestroyWindow(frame);
  }
}

TEST_F(MenuTest, GrabOfAPopup) {
  tSampleMenu menu;
  const std::string file = WIN32_GRAB_FOLDER "/menu_popup.png";
  ASSERT_TRUE(win32_grab_menu(menu.file, window_, 1, file.c_str()));
  DestroyMenu(menu.bar);
}

// Owner-drawn items: the owner draws the item, the layer adds the arrow of one that opens a
// sub-menu, in the text colour of the item's state, and none to one that does not.
LRESULT drawing_owner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto* measured = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measured->itemWidth = 90;
    measured->itemHeight = 24;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    SetBkMode(draw->hDC, TRANSPARENT);
    SetTextColor(draw->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT text = draw->rcItem;
    text.left += 20;
    DrawTextA(draw->hDC, "Item", 4, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(MenuTest, OwnerDrawnSubMenuItemsShowTheirArrow) {
  const HWND owner = make_parent_window("MenuDrawingOwner", drawing_owner, 300, 200);
  HMENU popup = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, 0, 60, "&Entity");
  AppendMenuA(popup, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(sub), nullptr);
  AppendMenuA(popup, MF_OWNERDRAW, 61, nullptr);
  AppendMenuA(popup, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), nullptr);
  struct tCase {
    int highlight;
    const char* file;
  };
  for (const tCase& test :
       {tCase{1, "/menu_owner_drawn.png"}, tCase{2, "/menu_owner_drawn_highlighted.png"}}) {
    SCOPED_TRACE(test.file);
    const std::string file = std::string(WIN32_GRAB_FOLDER) + test.file;
    ASSERT_TRUE(win32_grab_menu(popup, owner, test.highlight, file.c_str()));
    const QImage picture(QString::fromStdString(file));
    const int frame = (picture.height() - 3 * 24) / 2;
    ASSERT_EQ(picture.height(), 3 * 24 + 2 * frame) << "the items are 24 high";
    // The pixels of the text colour in the right 16 columns of each item.
    const auto marked = [&picture, frame](int item, QRgb colour) {
      int count = 0;
      for (int y = frame + item * 24; y < frame + (item + 1) * 24; ++y)
        for (int x = picture.width() - 16 - frame; x < picture.width() - frame; ++x)
          if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
      return count;
    };
    const COLORREF text = GetSysColor(COLOR_MENUTEXT);
    const COLORREF bright = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const QRgb menuText = qRgb(GetRValue(text), GetGValue(text), GetBValue(text));
    const QRgb highlightText = qRgb(GetRValue(bright), GetGValue(bright), GetBValue(bright));
    EXPECT_GE(marked(0, menuText), 10);
    EXPECT_EQ(marked(1, menuText), 0);
    if (test.highlight == 2)
      EXPECT_GE(marked(2, highlightText), 10);
    else
      EXPECT_GE(marked(2, menuText), 10);
  }
  DestroyMenu(popup);
  DestroyWindow(owner);
}

}  // namespace
