// Menus of the GUI library: command numbers, item texts and mnemonics, item states, shortcuts,
// look-ups, handlers run by scripted choices, the MDI window menu and the owner-drawn picture.

#include "gui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/gui/painter_surface.h"
#include "tests/platform/win32/win32_test_support.h"

namespace menu_test {

namespace {

// A handler target that records its calls.
class tRecorder : public tClassX {
 public:
  bool OnSave(tClassX*, int32_t value) {
    calls.push_back("save " + std::to_string(value));
    return true;
  }
  bool OnOther(tClassX*, int32_t value) {
    calls.push_back("other " + std::to_string(value));
    return true;
  }
  bool OnOpenMenu(tClassX* sender, int32_t) {
    calls.push_back("open");
    if (disableOnOpen != 0) static_cast<tMenu*>(sender)->EnableItemAt(false, disableOnOpen);
    return true;
  }
  std::vector<std::string> calls;
  uint16_t disableOnOpen = 0;
};

const tHandler kSave = make_handler(&tRecorder::OnSave);
const tHandler kOther = make_handler(&tRecorder::OnOther);
const tHandler kOpen = make_handler(&tRecorder::OnOpenMenu);

// The menu the test window routes its menu messages to, as the application view does.
tMenu* routed = nullptr;

LRESULT menu_window_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item->CtlType != ODT_MENU) break;
      reinterpret_cast<tMenu*>(item->itemData)->MeasureItem(*item);
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (item->CtlType != ODT_MENU) break;
      return reinterpret_cast<tMenu*>(item->itemData)->DrawItem(*item);
    }
    case WM_INITMENUPOPUP:
      if (routed != nullptr) routed->HandleOpen(reinterpret_cast<HMENU>(wParam), LOWORD(lParam));
      return 0;
    case WM_COMMAND:
      if (routed != nullptr && lParam == 0 && routed->HandleCommand(LOWORD(wParam))) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND make_menu_window() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = menu_window_procedure;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = "GuiMenuTestWindow";
    return RegisterClassA(&windowClass) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExA(0, "GuiMenuTestWindow", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 360, 240,
                         nullptr, nullptr, nullptr, nullptr);
}

class GuiMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { use_offscreen_platform(); }
  void SetUp() override { window_ = make_menu_window(); }
  void TearDown() override {
    routed = nullptr;
    win32_remove_script();
    DestroyWindow(window_);
  }
  void Pump() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

  HWND window_ = nullptr;
  tRecorder recorder_;
};

TEST_F(GuiMenuTest, CommandNumbersRunAcrossMenus) {
  const uint32_t first = tMenu::PeekNextCommandNumber();
  tPopUpMenu a;
  tPopUpMenu b;
  a.AppendItem("One", &recorder_, kSave, 1);
  b.AppendItem("Two", &recorder_, kSave, 2);
  a.AppendSeparator();  // no number
  b.AppendItem("Three", &recorder_, kSave, 3);
  EXPECT_EQ(a.GetItemRecord(1, true)->number, first);
  EXPECT_EQ(b.GetItemRecord(1, true)->number, first + 1);
  EXPECT_EQ(b.GetItemRecord(2, true)->number, first + 2);
  // A menu without a handle consumes nothing.
  tMenu none(nullptr);
  none.AppendItem("Nothing", &recorder_, kSave, 0);
  EXPECT_EQ(tMenu::PeekNextCommandNumber(), first + 3);
}

TEST_F(GuiMenuTest, CommandNumbersSkipTheWindowMenuAndReuseFreeOnesPast16Bits) {
  const uint32_t saved = tMenu::PeekNextCommandNumber();
  tPopUpMenu menu;
  tMenu::SetNextCommandNumber(3999);
  menu.AppendItem("Before", &recorder_, kSave, 0);
  menu.AppendItem("After", &recorder_, kSave, 0);
  EXPECT_EQ(menu.GetItemRecord(1, true)->number, 3999u);
  EXPECT_EQ(menu.GetItemRecord(2, true)->number, tMenu::kMdiFirstChild + tMenu::kMdiCommandCount);
  tMenu::SetNextCommandNumber(0xFFFE);
  menu.AppendItem("Last", &recorder_, kSave, 0);
  EXPECT_EQ(menu.GetItemRecord(3, true)->number, 0xFFFEu);
  // Past 16 bits: the lowest number no live item holds.
  menu.AppendItem("Wrapped", &recorder_, kSave, 0);
  menu.AppendItem("Wrapped too", &recorder_, kSave, 0);
  const uint32_t wrapped = menu.GetItemRecord(4, true)->number;
  EXPECT_EQ(wrapped, tMenu::kFirstCommand);
  EXPECT_EQ(menu.GetItemRecord(5, true)->number, tMenu::kFirstCommand + 1);
  menu.RemoveItem(4);
  menu.AppendItem("Again", &recorder_, kSave, 0);
  EXPECT_EQ(menu.GetItemRecord(5, true)->number, tMenu::kFirstCommand);
  for (uint16_t position = 1; position <= 5; ++position)
    EXPECT_LE(menu.GetItemRecord(position, true)->number, 0xFFFEu);
  // A command of the range goes to its own item, never to a window.
  menu.RemoveAll();
  tMenu::SetNextCommandNumber(saved);
}

TEST_F(GuiMenuTest, TextsShortcutsAndMnemonics) {
  struct tCase {
    const char* caption;
    tKeyStroke shortcut;
    const char* text;
    char mnemonic;
  };
  const std::vector<tCase> cases = {
      {"&Save", tKeyStroke::FromCode(tKeyStroke::kControl | 'S'), "&Save\tCtrl+S", 'S'},
      {"Save &as...", {}, "Save &as...", 'a'},
      {"Ends in &", {}, "Ends in &", ' '},
      {"Plain", tKeyStroke::FromCode(tKeyStroke::kControl | tKeyStroke::kShift | 112), "Plain\tCtrl+Shift+F1",
       ' '},
      {"&Delete", tKeyStroke::FromCode(46), "&Delete\tDelete", 'D'},
  };
  tPopUpMenu popup;
  tMenuBar bar;
  for (const tCase& c : cases) {
    popup.AppendItem(c.caption, &recorder_, kSave, 0, c.shortcut);
    bar.AppendItem(c.caption, &recorder_, kSave, 0, c.shortcut);
  }
  for (uint16_t position = 1; position <= cases.size(); ++position) {
    const tCase& c = cases[position - 1];
    SCOPED_TRACE(c.caption);
    EXPECT_STREQ(popup.GetItemText(position, true).Str(), c.text);
    EXPECT_EQ(popup.GetItemRecord(position, true)->mnemonic, c.mnemonic);
    EXPECT_STREQ(bar.GetItemText(position, true).Str(), c.text);  // the bar keeps it in the menu
    EXPECT_EQ(bar.GetItemRecord(position, true)->mnemonic, ' ');  // and owner-draws nothing
  }
  EXPECT_EQ(popup.FindByMnemonic('s'), 0);
  EXPECT_EQ(popup.FindByMnemonic('A'), 1);
  EXPECT_EQ(popup.FindByMnemonic('x'), -1);
  EXPECT_EQ(find_menu_of_handle(popup.GetHandle()), &popup);
  EXPECT_EQ(find_menu_of_handle(bar.GetHandle()), nullptr);
}

TEST_F(GuiMenuTest, ItemStatesAreSetWhole) {
  tPopUpMenu menu;
  menu.AppendItem("A", &recorder_, kSave, 1);
  menu.AppendItem("B", &recorder_, kOther, 2);
  menu.AppendItem("C", &recorder_, kOther, 3);
  menu.EnableItemAt(false, 1);
  EXPECT_FALSE(menu.IsEnabledAt(1));
  menu.CheckItemAt(true, 1);  // checking a grey item: checked and enabled
  EXPECT_TRUE(menu.IsEnabledAt(1));
  EXPECT_TRUE(menu.IsCommandChecked(kSave, 0, nullptr));
  menu.EnableCommand(false, kOther, 0, nullptr);  // value 0 matches every value
  EXPECT_FALSE(menu.IsEnabledAt(2));
  EXPECT_FALSE(menu.IsEnabledAt(3));
  menu.EnableCommand(true, nullptr, 3, nullptr);  // a null handler matches every handler
  EXPECT_TRUE(menu.IsEnabledAt(3));
  EXPECT_FALSE(menu.IsEnabledAt(2));
  menu.CheckCommand(true, nullptr, 0, nullptr);  // exact: only records without a handler
  EXPECT_FALSE(menu.IsCommandChecked(kOther, 0, nullptr));
  menu.CheckCommand(true, kOther, 2, &recorder_);
  EXPECT_TRUE(menu.IsCommandChecked(kOther, 2, nullptr));
  EXPECT_FALSE(menu.IsCommandChecked(kOther, 3, nullptr));
  EXPECT_EQ(menu.FindCommandPosition(kOther, 3, nullptr, 0), 3);
  EXPECT_EQ(menu.FindCommandPosition(kOther, 0, nullptr, 2), 3);
  EXPECT_EQ(menu.FindCommandPosition(kOther, 0, nullptr, 3), 2);  // wraps round
}

TEST_F(GuiMenuTest, ShortcutsSkipDisabledItemsAndReachSubMenus) {
  const tKeyStroke ctrlS = tKeyStroke::FromCode(tKeyStroke::kControl | 'S');
  tMenuBar bar;
  tRef<tPopUpMenu> file(new tPopUpMenu);
  tRef<tPopUpMenu> edit(new tPopUpMenu);
  file->AppendItem("&Save", &recorder_, kSave, 1, ctrlS);
  edit->AppendItem("&Store", &recorder_, kOther, 2, ctrlS);
  bar.AppendSubMenu(file.Get(), "&File");
  bar.AppendSubMenu(edit.Get(), "&Edit");
  file->SetHandlers(&recorder_, kOpen, nullptr, 0);
  EXPECT_TRUE(bar.HandleShortcut(ctrlS));
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"open", "save 1"}));
  recorder_.calls.clear();
  file->EnableItemAt(false, 1);
  EXPECT_TRUE(bar.HandleShortcut(ctrlS));  // the grey one does nothing; the next one runs
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"open", "other 2"}));
  EXPECT_FALSE(bar.HandleShortcut(tKeyStroke::FromCode(tKeyStroke::kControl | 'Q')));
  EXPECT_FALSE(bar.HandleShortcut({}));
  tPopUpMenu* found = nullptr;
  EXPECT_EQ(bar.FindSubMenu(0, found), 1);
  EXPECT_EQ(found, file.Get());
  EXPECT_EQ(bar.FindSubMenu(1, found), 2);
  EXPECT_EQ(found, edit.Get());
  EXPECT_EQ(bar.FindSubMenu(2, found), 1);  // wraps round
  EXPECT_EQ(bar.FindSubMenuPosition(edit.Get(), 0), 2);
  tPopUpMenu flat;
  flat.AppendItem("Only", &recorder_, kSave, 0);
  EXPECT_EQ(flat.FindSubMenu(0, found), 0);
  EXPECT_EQ(found, nullptr);
}

TEST_F(GuiMenuTest, RemovingSeparatorsAndItems) {
  tRef<tPopUpMenu> sub(new tPopUpMenu);
  tPopUpMenu menu;
  menu.AppendItem("A", &recorder_, kSave, 1);
  EXPECT_TRUE(menu.AppendSeparator());
  menu.AppendSubMenu(sub.Get(), "Sub");
  EXPECT_EQ(menu.GetItemCount(), 3);
  EXPECT_TRUE(menu.IsSeparator(2, true));
  EXPECT_EQ(menu.GetItemRecord(2, true), nullptr);
  menu.RemoveItem(2);  // the item only: no record goes
  EXPECT_EQ(menu.GetItemCount(), 2);
  ASSERT_NE(menu.GetItemRecord(1, true), nullptr);
  EXPECT_EQ(menu.GetItemRecord(2, true)->subMenu, sub.Get());
  EXPECT_EQ(sub->RefCount(), 2);
  EXPECT_EQ(menu.FindItemById(menu.GetItemRecord(1, true)->number), 1);
  EXPECT_NE(menu.GetCurrentItem(), nullptr);
  menu.RemoveItem(1);
  EXPECT_EQ(menu.GetCurrentItem(), nullptr);  // never a record that is gone
  menu.RemoveAll();
  EXPECT_EQ(menu.GetItemCount(), 0);
  EXPECT_EQ(sub->RefCount(), 1);
  EXPECT_TRUE(IsMenu(sub->GetHandle()));  // a sub-menu outlives its item
}

// The owner-drawn picture: image column, check mark, shortcut column, separator, a grey item
// and the highlight, grabbed for a person to look at.
TEST_F(GuiMenuTest, OwnerDrawnPopupPicture) {
  tRef<tPopUpMenu> recent(new tPopUpMenu);
  tPopUpMenu menu;
  menu.AppendItem("&Open...", &recorder_, kSave, 1, tKeyStroke::FromCode(tKeyStroke::kControl | 'O'));
  menu.AppendItem("&Save", &recorder_, kSave, 2, tKeyStroke::FromCode(tKeyStroke::kControl | 'S'));
  menu.AppendSeparator();
  menu.AppendItem("&Print", &recorder_, kSave, 3, tKeyStroke::FromCode(tKeyStroke::kControl | 'P'));
  menu.AppendItem("&Wrap lines", &recorder_, kSave, 4);
  menu.AppendSubMenu(recent.Get(), "&Recent");
  menu.EnableItemAt(false, 4);
  menu.CheckItemAt(true, 5);
  const std::string file = grab_path("owner_drawn_popup");
  ASSERT_TRUE(win32_grab_menu(menu.GetHandle(), window_, 1, file.c_str()));
  // Every command item has the program-wide height; the shortcuts line up behind the widest caption.
  EXPECT_EQ(tMenu::GetItemHeight() % 2, 0);
  EXPECT_GT(tMenu::GetItemHeight(), 6);
  MEASUREITEMSTRUCT separator{ODT_MENU, 0, 0, 0, 0, 0};
  menu.MeasureItem(separator);
  EXPECT_EQ(separator.itemHeight, 10u);
  // An item drawn on its own: the image column's gradient starts in its colour, the highlight
  // is framed and filled.
  tSurface surface(200, 2 * tMenu::GetItemHeight());
  const UINT number = menu.GetItemRecord(1, true)->number;
  const int height = tMenu::GetItemHeight();
  DRAWITEMSTRUCT plain{ODT_MENU, 0, number, ODA_DRAWENTIRE, 0, nullptr, surface.dc(), {0, 0, 200, height}, 0};
  DRAWITEMSTRUCT selected{
      ODT_MENU, 0, number, ODA_DRAWENTIRE, ODS_SELECTED, nullptr, surface.dc(), {0, height, 200, 2 * height},
      0};
  EXPECT_TRUE(menu.DrawItem(plain));
  EXPECT_TRUE(menu.DrawItem(selected));
  const COLORREF column = surface.At(0, height / 2);
  EXPECT_EQ(GetRValue(column), 0xCB);
  EXPECT_EQ(GetBValue(column), 0xE0);
  EXPECT_EQ(surface.At(100, 1), 0xFFFFFFu);
  EXPECT_EQ(surface.At(0, height), 0x6A240Au);        // the highlight's frame
  EXPECT_EQ(surface.At(100, height + 1), 0xD2BDB6u);  // and its fill
  // The highlight's fill: lighter for a grey item, and plain greys on a low-colour screen.
  struct tShade {
    bool lowColor;
    UINT state;
    COLORREF fill;
  };
  const std::vector<tShade> shades = {
      {false, 0, 0xD2BDB6}, {false, ODS_GRAYED, 0xF5F1EF}, {true, 0, 0xC0C0C0}, {true, ODS_GRAYED, 0x808080}};
  for (const tShade& c : shades) {
    SCOPED_TRACE(c.fill);
    tGUI::Get().SetLowColor(c.lowColor);
    DRAWITEMSTRUCT item = selected;
    item.itemState = ODS_SELECTED | c.state;
    EXPECT_TRUE(menu.DrawItem(item));
    EXPECT_EQ(surface.At(100, height + 1), c.fill);
  }
  tGUI::Get().SetLowColor(false);
  // The check mark is image 0 of the GUI object's menu images, loaded with the first menu.
  HIMAGELIST images = tGUI::Get().GetMenuImages();
  ASSERT_NE(images, nullptr);
  int imageWidth = 0;
  int imageHeight = 0;
  ASSERT_TRUE(ImageList_GetIconSize(images, &imageWidth, &imageHeight));
  EXPECT_EQ(imageWidth, 16);
  EXPECT_EQ(imageHeight, 16);
}

// A frame with its bar, and the window menu of an MDI frame listing its children.
LRESULT frame_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND mdi_client = nullptr;

LRESULT frame_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITMENUPOPUP && routed != nullptr)
    routed->HandleOpen(reinterpret_cast<HMENU>(wParam), LOWORD(lParam));
  if (message == WM_MEASUREITEM || message == WM_DRAWITEM)
    return menu_window_procedure(window, message, wParam, lParam);
  return DefFrameProcA(window, mdi_client, message, wParam, lParam);
}

class tWindowMenuOpener : public tClassX {
 public:
  bool OnOpen(tClassX* sender, int32_t) {
    static_cast<tMenu*>(sender)->MakeOwnerDrawn();
    return true;
  }
};

TEST_F(GuiMenuTest, WindowMenuListsChildrenAndActivatesTheChosenOne) {
  static const bool registered = [] {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = frame_procedure;
    frameClass.lpszClassName = "GuiMenuTestFrame";
    WNDCLASSA childClass{};
    childClass.lpfnWndProc = DefMDIChildProcA;
    childClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    childClass.lpszClassName = "GuiMenuTestChild";
    return RegisterClassA(&frameClass) != 0 && RegisterClassA(&childClass) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND frame = CreateWindowExA(0, "GuiMenuTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 480,
                               320, nullptr, nullptr, nullptr, nullptr);
  tMenuBar bar;
  tRef<tPopUpMenu> windows(new tPopUpMenu);
  windows->AppendItem("&Tile", &recorder_, kSave, 1);
  bar.AppendSubMenu(windows.Get(), "&Window");
  SetMenu(frame, bar.GetHandle());
  CLIENTCREATESTRUCT clientCreate{windows->GetHandle(), tMenu::kMdiFirstChild};
  mdi_client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 480, 300, frame, nullptr,
                               nullptr, &clientCreate);
  ASSERT_NE(mdi_client, nullptr);
  MDICREATESTRUCTA first{"GuiMenuTestChild", "First model", nullptr, 0, 0, 200, 120, 0, 0};
  MDICREATESTRUCTA second{"GuiMenuTestChild", "Second model", nullptr, 30, 30, 200, 120, 0, 0};
  auto firstChild =
      reinterpret_cast<HWND>(SendMessageA(mdi_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&first)));
  auto secondChild =
      reinterpret_cast<HWND>(SendMessageA(mdi_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&second)));
  SendMessageA(mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(secondChild), 0);
  tWindowMenuOpener opener;
  windows->SetHandlers(&opener, make_handler(&tWindowMenuOpener::OnOpen), nullptr, 0);
  routed = &bar;

  win32_install_script({{"MenuBar", 1, "", {"Window", "1 First model"}}});
  SendMessageA(frame, WM_SYSCHAR, 'w', 0);
  Pump();
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(mdi_client, WM_MDIGETACTIVE, 0, 0)), firstChild);
  // The open handler made the list owner-drawn, with records that keep the items' texts: each
  // its own child's, though activation changed the order the windows stand in.
  EXPECT_EQ(windows->GetItemCount(), 4);  // Tile, separator, two children
  EXPECT_STREQ(windows->GetItemText(3, true).Str(), "&1 First model");
  EXPECT_STREQ(windows->GetItemText(4, true).Str(), "&2 Second model");
  EXPECT_EQ(windows->FindByMnemonic('2'), 3);
  EXPECT_EQ(GetMenuItemID(windows->GetHandle(), 2), tMenu::kMdiFirstChild);
  ASSERT_TRUE(win32_grab_window(frame, grab_path("frame_with_menu_bar").c_str()));
  ASSERT_TRUE(win32_grab_menu(windows->GetHandle(), frame, 3, grab_path("window_menu").c_str()));

  // A command in the range that the window menu does not list activates nothing.
  SendMessageA(frame, WM_COMMAND, MAKEWPARAM(tMenu::kMdiFirstChild + 1, 0), reinterpret_cast<LPARAM>(frame));
  SendMessageA(frame, WM_COMMAND, MAKEWPARAM(tMenu::kMdiFirstChild + 7, 0), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(mdi_client, WM_MDIGETACTIVE, 0, 0)), firstChild);
  SendMessageA(frame, WM_COMMAND, MAKEWPARAM(tMenu::kMdiFirstChild + 1, 0), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(mdi_client, WM_MDIGETACTIVE, 0, 0)), secondChild);
  routed = nullptr;
  SetMenu(frame, nullptr);
  DestroyWindow(frame);
  mdi_client = nullptr;
}

}  // namespace

}  // namespace menu_test
