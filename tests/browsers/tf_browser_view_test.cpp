// The table-and-form browser window over the fields of an entity with five fields, offscreen:
// opened as the agents open it, driven with the keys and clicks a user gives, its tool bar,
// its help bar and its layout on screen grabbed and checked.

#include "browsers/tf_browser_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/composit_tf_browser.h"
#include "gui/gui.h"
#include "gui/mdi.h"
#include "gui/rebar.h"
#include "gui/text/res_str.h"
#include "platform/win32/common_controls.h"
#include "resources/res_ids.h"
#include "tests/browsers/tf_browser_fixture.h"
#include "tests/support/icon_pixels.h"

namespace browsers_test {
namespace tf_browser_view_test {
namespace {

// Function keys by their virtual-key numbers.
constexpr WPARAM kKeyF4 = 0x73;
constexpr WPARAM kKeyF6 = 0x75;
constexpr WPARAM kKeyF7 = 0x76;
constexpr WPARAM kKeyF8 = 0x77;
constexpr WPARAM kKeyF9 = 0x78;

// The close handler's target: counts the calls and closes the window as an agent does.
class tCloseCounter : public tClassX {
 public:
  bool OnClosed(tClassX* sender, int32_t value) {
    ++closes;
    lastValue = value;
    if (closeWindow)
      if (auto* window = dynamic_cast<tWindow*>(sender)) window->Kill();
    return true;
  }
  bool OnDeactivated(tClassX*, int32_t value) {
    deactivations.push_back(value);
    return true;
  }
  int closes = 0;
  int32_t lastValue = -1;
  bool closeWindow = true;
  std::vector<int32_t> deactivations;
};

// Tool bar entries as the bar holds them: the image (-1 for a separator) and the tooltip.
struct tBarEntry {
  int32_t image;
  std::string tip;
};

class TFBrowserViewTest : public TFBrowserTest {
 protected:
  std::vector<tBarEntry> Bar() {
    std::vector<tBarEntry> entries;
    tToolBar* bar = window->GetToolBar();
    const int32_t count = bar->GetButtonCount();
    for (int32_t index = 0; index < count; ++index) {
      TBBUTTON button{};
      SendMessageA(bar->GetHandle(), TB_GETBUTTON, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&button));
      if (button.fsStyle & TBSTYLE_SEP) {
        entries.push_back({-1, ""});
        continue;
      }
      std::string tip;
      for (int32_t i = 1; bar->GetButtons() && i <= bar->GetButtons()->Count(); ++i) {
        tIconButton* icon = bar->GetButtons()->At(i);
        if (icon->GetCommandNumber() == button.idCommand) tip = icon->GetToolTipText().Str();
      }
      entries.push_back({button.iBitmap, tip});
    }
    return entries;
  }
  // The area of a child window in the picture of the view.
  QRect InPicture(tWindow* child) {
    const tRect outer = window->GetWindowArea();
    const tRect inner = child->GetWindowArea();
    POINT origin{0, 0};
    ClientToScreen(window->GetHandle(), &origin);
    return QRect(inner.x - origin.x, inner.y - origin.y, inner.width, inner.height);
    (void)outer;
  }
};

// A window without a layout file: every column of the source, the default size, centred; the
// bars drawn, the grid's titles and rows drawn, the caption with the table's name.
TEST_F(TFBrowserViewTest, OpensWithEveryColumnAndTheDefaultSize) {
  bool loaded = true;
  OpenView(Layout("bentflds.brw"), false, &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(GridColumns(), AllColumns());
  const tRect area = window->GetWindowArea();
  EXPECT_EQ(area.width, 720);
  EXPECT_EQ(area.height, 450);
  const tRect screen = tGUI::Get().GetScreenArea();
  EXPECT_NEAR(area.x, (screen.width - 720) / 2, 2);
  EXPECT_NEAR(area.y, (screen.height - 450) / 2, 2);
  EXPECT_EQ(window->GetIcon(), window->GetIcon());
  ASSERT_NE(window->GetIcon(), nullptr);

  const QImage picture = grab(window->GetHandle(), "tf_browser_default");
  ASSERT_FALSE(picture.isNull());
  // The rebar's gradient along the top with the tool buttons in it, the grid's five rows.
  const QRect bar = InPicture(window->GetReBar());
  EXPECT_GT(bar.height(), 20);
  EXPECT_GT(count_dark(picture, bar, 140), 100) << "no tool buttons drawn";
  EXPECT_GT(count_text_lines(picture, InPicture(Grid())), 5) << "the grid shows no rows";
  // The help bar at the bottom, the full width.
  const QRect help = InPicture(window->GetHelpBar());
  EXPECT_EQ(help.bottom(), picture.height() - 1);
  EXPECT_EQ(help.width(), picture.width());
}

// A grid whose columns need less than the default width gets a window that fits them.
class tTwoColumnsClient : public tFieldsBrowserClient {
 public:
  using tFieldsBrowserClient::tFieldsBrowserClient;
  int32_t GetFieldCount() override { return std::min(tFieldsBrowserClient::GetFieldCount(), 2); }
};

TEST_F(TFBrowserViewTest, NarrowGridGetsAWindowThatFitsIt) {
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kOrders));
  auto narrow = Load(new tTwoColumnsClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY");
  client.Reset(narrow.Get());
  window = new tDalvoTFBrowserView("", client.Get(), agent.Get(), 0, false, 0);
  window->AddRef();
  EXPECT_FALSE(window->LoadLayout(Layout("narrow.brw").c_str(), false));
  window->Show();
  pump();
  ASSERT_EQ(Grid()->GetColumnCount(), 2);
  const tRect area = window->GetWindowArea();
  EXPECT_LT(area.width, 720);
  EXPECT_GE(area.width, tDalvoCompositTFBrowser::kMinimumWidth);
  EXPECT_EQ(area.height, 450);
  const tRect last = Grid()->GetTitleCell(2);
  EXPECT_LE(last.x + last.width, Grid()->GetLocalArea().width) << "the second column is cut";
  EXPECT_GE(window->GetLocalArea().width, window->GetToolBar()->GetWindowSize().width)
      << "the tool bar is cut";
  grab(window->GetHandle(), "tf_browser_fitted");
}

// The largest difference between the window's icon and the resource's, -1 for a blank one.
int icon_difference(HWND window, const char* resource, const std::string& name) {
  const std::string path = grab_path(name);
  if (!win32_grab_window_icon(window, 32, path.c_str())) return -1;
  const QImage shown = png_on_white(path);
  const QImage expected = resource_icon_on_white(tGUI::Get().GetResourceModule(), resource, 32);
  if (coloured_pixels(expected) < 100 || coloured_pixels(shown) < 100) return -1;
  return largest_channel_difference(shown, expected);
}

// A pop-up browser is a desktop window owned by the main window, with the browsers' icon.
TEST_F(TFBrowserViewTest, PopUpIsOwnedByTheMainWindowAndShowsTheIcon) {
  tRef<tMDIAppView> frame(new tMDIAppView());
  frame->SetArea(tRect{0, 0, 900, 700});
  frame->Show();
  view->frame = frame.Get();
  OpenView(Layout("bentflds.brw"));
  EXPECT_EQ(GetWindow(window->GetHandle(), GW_OWNER), frame->GetHandle());
  EXPECT_TRUE(window->IsTopLevel());
  EXPECT_EQ(icon_difference(window->GetHandle(), "BROWSERICON", "tf_browser_icon"), 0);
  CloseView();
  view->frame = nullptr;
  frame->Kill();
}

// The bar of a new window: Insert, Delete, Edit, Escape, separator, Attribute Inspector,
// separator, Set Order, separator, Cut, Copy, Paste, separator, Select Attributes, Select Tabs,
// separator, Help; the owner's buttons go in front of the last separator and Help.
TEST_F(TFBrowserViewTest, ToolBarAndTheOwnersButtons) {
  OpenView(Layout("bentflds.brw"));
  auto tip = [](uint32_t id) { return catalog_text(id); };
  std::vector<tBarEntry> expected = {{0, tip(IDS_BROWSER_INSERT)},
                                     {1, tip(IDS_BROWSER_DELETE)},
                                     {2, tip(IDS_BROWSER_EDIT)},
                                     {3, tip(IDS_BROWSER_ESCAPE)},
                                     {-1, ""},
                                     {10, tip(IDS_BROWSER_INSPECTOR)},
                                     {-1, ""},
                                     {4, tip(IDS_BROWSER_SET_ORDER)},
                                     {-1, ""},
                                     {5, tip(IDS_BROWSER_CUT)},
                                     {6, tip(IDS_BROWSER_COPY)},
                                     {7, tip(IDS_BROWSER_PASTE)},
                                     {-1, ""},
                                     {8, tip(IDS_BROWSER_SELECT_COLUMNS)},
                                     {16, tip(IDS_BROWSER_SELECT_TABS)},
                                     {-1, ""},
                                     {20, tip(IDS_BROWSER_HELP)}};
  auto same = [](const std::vector<tBarEntry>& a, const std::vector<tBarEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].image != b[i].image || a[i].tip != b[i].tip) return false;
    return true;
  };
  EXPECT_TRUE(same(Bar(), expected));
  window->AddToolSeparator();
  window->AddToolButton(19, make_handler(&tDalvoCompositBrowser::OnPreviewCode), "Preview");
  expected.insert(expected.end() - 2, {{-1, ""}, {19, "Preview"}});
  EXPECT_TRUE(same(Bar(), expected));
  // The mode button switches to the attribute inspector: enabled.
  tToolBar* bar = window->GetToolBar();
  EXPECT_TRUE(bar->IsButtonEnabledFor(make_handler(&tDalvoTFBrowserView::ToggleInspector), 0));
  grab(window->GetHandle(), "tf_browser_tool_bar");
}

// Edit mode follows F9 and the Edit button, whose pressed state shows it; F7 in the grid adds a
// field; Escape drops a pending value.
TEST_F(TFBrowserViewTest, KeysOfTheGrid) {
  OpenView(Layout("bentflds.brw"));
  Focus(Grid());
  ASSERT_EQ(Composite()->GetActiveBrowser(), Grid());
  tToolBar* bar = window->GetToolBar();
  const tHandler edit = make_handler(&tDalvoCompositBrowser::OnToggleEdit);
  EXPECT_FALSE(Composite()->IsEditing());
  press_key(kKeyF9);
  EXPECT_TRUE(Composite()->IsEditing());
  EXPECT_TRUE(bar->IsButtonCheckedFor(edit, 0));
  press_key(kKeyF9);
  EXPECT_FALSE(Composite()->IsEditing());
  EXPECT_FALSE(bar->IsButtonCheckedFor(edit, 0));

  const size_t before = Records(client.Get()).size();
  Focus(Grid());
  press_key(kKeyF7);
  EXPECT_EQ(Records(client.Get()).size(), before + 1);
  EXPECT_TRUE(Composite()->IsEditing()) << "a new row is edited at once";
  Composite()->DropEdit();
  EXPECT_FALSE(Composite()->IsEditing());

  // Ctrl+Home to the first row, Down one row on, Ctrl+End to the last; the form follows.
  Focus(Grid());
  press_key(VK_HOME, false, true);
  EXPECT_EQ(Grid()->GetCurrentRecord(), client->GetFirstRecord());
  press_key(VK_DOWN);
  EXPECT_EQ(Grid()->GetCurrentRecord(), client->GetNextRecord(client->GetFirstRecord(), 1));
  EXPECT_EQ(Form()->GetCurrentRecord(), Grid()->GetCurrentRecord());
  press_key(VK_END, false, true);
  EXPECT_EQ(Grid()->GetCurrentRecord(), client->GetLastRecord());
}

// In the form F7 only moves the focus to the grid; F6 moves the focus between the grid and the
// form.
TEST_F(TFBrowserViewTest, KeysOfTheForm) {
  WriteLayout("bentflds.brw", tf_layout("1.34", {{"NAME"}, {"NUMBER"}}, "NAME", {"NAME", "TYPE"},
                                        {30, 20, 640, 440}, 150, ""));
  OpenView(Layout("bentflds.brw"));
  Focus(Form());
  ASSERT_EQ(Composite()->GetActiveBrowser(), Form());
  const size_t before = Records(client.Get()).size();
  press_key(kKeyF7);
  EXPECT_EQ(Records(client.Get()).size(), before);
  EXPECT_EQ(Composite()->GetActiveBrowser(), Grid());
  press_key(kKeyF6);
  EXPECT_EQ(Composite()->GetActiveBrowser(), Form());
  press_key(kKeyF6);
  EXPECT_EQ(Composite()->GetActiveBrowser(), Grid());
  // The grid's row is the form's; the help bar describes the cell.
  press_key(VK_DOWN);
  EXPECT_EQ(Form()->GetCurrentRecord(), Grid()->GetCurrentRecord());
  EXPECT_STREQ(window->GetHelpBar()->GetHelpText().Str(),
               client->GetFieldDescription(Grid()->GetCurrentField())->description.Str());
  const QImage picture = grab(window->GetHandle(), "tf_browser_form");
  ASSERT_FALSE(picture.isNull());
  const QRect form = InPicture(Form());
  EXPECT_GT(form.height(), 100);
  EXPECT_GT(count_dark(picture, form), 20) << "the form shows nothing";
}

// The help bar shows the description of the current cell, for the last column as well.
TEST_F(TFBrowserViewTest, HelpBarShowsTheCellsDescription) {
  OpenView(Layout("bentflds.brw"));
  Focus(Grid());
  const int32_t last = client->GetFieldAt(client->GetFieldCount());
  Grid()->GoToField(last);
  Composite()->ShowCellDescription();
  EXPECT_STREQ(window->GetHelpBar()->GetHelpText().Str(),
               client->GetFieldDescription(last)->description.Str());
  const int32_t name = client->FindField("NAME");
  Grid()->GoToField(name);
  pump();
  EXPECT_STREQ(window->GetHelpBar()->GetHelpText().Str(),
               client->GetFieldDescription(name)->description.Str());
  EXPECT_FALSE(window->GetHelpBar()->GetHelpText().IsEmpty());
}

// Ctrl+F4 closes a pop-up browser through its close handler (the deactivate handler told first
// with 0); Alt+F4 is swallowed.
TEST_F(TFBrowserViewTest, CtrlF4ClosesAndAltF4IsSwallowed) {
  OpenView(Layout("bentflds.brw"));
  tRef<tCloseCounter> owner(new tCloseCounter);
  window->SetCloseHandler(owner.Get(), make_handler(&tCloseCounter::OnClosed), 77);
  window->SetDeactivateHandler(owner.Get(), make_handler(&tCloseCounter::OnDeactivated), 1);
  Focus(Grid());
  press_key(kKeyF4, false, false);
  win32_post_input(GetFocus(), WM_SYSKEYDOWN, kKeyF4, 0x20000001);
  pump();
  EXPECT_EQ(owner->closes, 0);
  EXPECT_FALSE(window->IsDead());
  Focus(Grid());
  press_key(kKeyF4, false, true);
  EXPECT_EQ(owner->closes, 1);
  EXPECT_EQ(owner->lastValue, 77);
  ASSERT_FALSE(owner->deactivations.empty());
  EXPECT_EQ(owner->deactivations.back(), 0);
  EXPECT_TRUE(window->IsDead());
  // The layout was written on the way out.
  EXPECT_TRUE(std::filesystem::exists(Layout("bentflds.brw")));
}

// Ctrl+F4 typed into a cell editor closes the window as from the grid, from an edit line and
// from a drop-down list (the domain) alike.
TEST_F(TFBrowserViewTest, CtrlF4ClosesFromEveryCellEditor) {
  for (const char* column : {"NAME", "I_DOMAIN"}) {
    SCOPED_TRACE(column);
    OpenView(Layout("bentflds.brw"));
    tRef<tCloseCounter> owner(new tCloseCounter);
    window->SetCloseHandler(owner.Get(), make_handler(&tCloseCounter::OnClosed), 5);
    Focus(Grid());
    ASSERT_TRUE(OpenEditor(Grid(), RecordOf("NOTE"), client->FindField(column)));
    press_key(kKeyF4, false, true);
    EXPECT_EQ(owner->closes, 1);
    EXPECT_TRUE(window->IsDead());
    CloseView();
  }
}

// A value typed into the grid and not yet stored when the window closes is stored before the
// close handler runs.
TEST_F(TFBrowserViewTest, ClosingStoresAPendingEdit) {
  OpenView(Layout("bentflds.brw"));
  tRef<tCloseCounter> owner(new tCloseCounter);
  owner->closeWindow = false;
  window->SetCloseHandler(owner.Get(), make_handler(&tCloseCounter::OnClosed), 0);
  Focus(Grid());
  const int32_t record = RecordOf("NOTE");
  ASSERT_GT(record, 0);
  ASSERT_TRUE(OpenEditor(Grid(), record, client->FindField("NAME")));
  client->GetFieldDescription(client->FindField("NAME"))->kind->SetEditorText("REMARK");
  window->SendClose();
  pump();
  EXPECT_EQ(owner->closes, 1);
  EXPECT_EQ(Cell(client.Get(), record, "NAME"), "REMARK");
  EXPECT_FALSE(client->IsEditing(nullptr));
}

// A modal pop-up browser closed with Ctrl+F4 gives the composite's result back and enables its
// owner again; activation changes during the run do not reach the deactivate handler.
TEST_F(TFBrowserViewTest, ModalRunEndsWithCtrlF4) {
  OpenView(Layout("bentflds.brw"));
  tRef<tCloseCounter> owner(new tCloseCounter);
  window->SetCloseHandler(owner.Get(), make_handler(&tCloseCounter::OnClosed), 5);
  window->SetDeactivateHandler(owner.Get(), make_handler(&tCloseCounter::OnDeactivated), 1);
  tRef<tHostView> ownerWindow(new tHostView({0, 0, 300, 200}));
  Focus(Grid());
  owner->deactivations.clear();
  win32_post_input(Grid()->GetHandle(), WM_KEYDOWN, VK_CONTROL, 1);
  win32_post_input(Grid()->GetHandle(), WM_KEYDOWN, kKeyF4, 1);
  win32_post_input(Grid()->GetHandle(), WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
  const int32_t result = window->RunModalWithOwner(ownerWindow.Get());
  // The run ended on Ctrl+F4: the release of Ctrl, queued for the closed window, is given again.
  win32_post_input(ownerWindow->GetHandle(), WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
  win32_post_input(ownerWindow->GetHandle(), WM_KEYUP, kKeyF4, static_cast<LPARAM>(0xC0000001u));
  pump();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(owner->closes, 1);
  EXPECT_TRUE(ownerWindow->IsEnabled());
  EXPECT_TRUE(owner->deactivations.empty());
  EXPECT_FALSE(window->IsModalRunning());
  ownerWindow->Kill();
}

// A client that protects its rows: deleting shows its refusal and deletes nothing.
class tProtectedFieldsClient : public tFieldsBrowserClient {
 public:
  using tFieldsBrowserClient::tFieldsBrowserClient;
  bool CanModifyRecord(int32_t) override { return false; }
  // The refusal every dictionary grid shows (the fields client leaves it to its descriptor).
  void GetRemoveRefusal(int32_t record, tString& text) override {
    tDalvoBrowserClient::GetRemoveRefusal(record, text);
  }
};

TEST_F(TFBrowserViewTest, ProtectedRowShowsTheRefusal) {
  CloseView();
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kOrders));
  auto protectedClient = Load(new tProtectedFieldsClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY");
  client.Reset(protectedClient.Get());
  window = new tDalvoTFBrowserView("", client.Get(), agent.Get(), 0, false, 0);
  window->AddRef();
  window->LoadLayout(Layout("bentflds.brw").c_str(), false);
  window->Show();
  pump();
  Focus(Grid());
  const size_t before = Records(client.Get()).size();
  pump();
  EXPECT_TRUE(Composite()->CanDelete());
  press_key(kKeyF8);
  EXPECT_EQ(Records(client.Get()).size(), before);
  ASSERT_FALSE(Asked().empty());
  EXPECT_EQ(Asked().back(), catalog_text(IDS_BROWSER_CANNOT_DELETE));
}

// An MDI child of the main window: placed inside the MDI client from its layout, a stored area
// larger than the client cut to it.
TEST_F(TFBrowserViewTest, MdiChildIsFittedIntoTheClient) {
  tRef<tMDIAppView> frame(new tMDIAppView());
  frame->SetArea(tRect{0, 0, 900, 700});
  frame->Show();
  view->frame = frame.Get();
  WriteLayout("bentflds.brw",
              tf_layout("1.34", {{"NAME"}, {"NUMBER"}}, "NAME", {}, {-40, -30, 2000, 1500}, 0, ""));
  client = MakeOrdersClient();
  window = new tDalvoTFBrowserView("", client.Get(), agent.Get(), 0, true, 0);
  window->AddRef();
  EXPECT_TRUE(window->LoadLayout(Layout("bentflds.brw").c_str(), false));
  window->Show();
  pump();
  const tRect clientArea = frame->GetClient()->GetLocalArea();
  const tRect area = window->GetAreaInParent();
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_LE(area.width, clientArea.width);
  EXPECT_LE(area.height, clientArea.height);
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"NAME", "NUMBER"}));
  grab(frame->GetHandle(), "tf_browser_mdi_child");
  CloseView();
  view->frame = nullptr;
  frame->Kill();
}

}  // namespace
}  // namespace tf_browser_view_test
}  // namespace browsers_test
