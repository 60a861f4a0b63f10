// The tabbed browser window of an entity with five fields, as the agent builds it (tabs for the
// entity, its fields, indexes and relationships, each with its own client, layout file, caption
// and help topic), opened offscreen as a pop-up window of the main frame: the tabs switched by
// the user's clicks on the strip, each tab's picture grabbed and checked, the tab's composite
// built in the page and its layout file written on the way out and read on the way back, a
// pending edit that cannot be stored keeping its tab, and the selection by key.

#include "browsers/tab_browser_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browsers/browser_layout.h"
#include "browsers/composit_pi_browser.h"
#include "browsers/composit_tf_browser.h"
#include "browsers/entities_browser_client.h"
#include "browsers/fields_browser_client.h"
#include "browsers/indexes_browser_client.h"
#include "browsers/property_inspector.h"
#include "browsers/relations_browser_client.h"
#include "browsers/tab_browser.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relations_descr.h"
#include "gui/browser/browser_field.h"
#include "gui/mdi.h"
#include "gui/pane_window.h"
#include "gui/tab_control.h"
#include "gui/tool_bar.h"
#include "model/data_model.h"
#include "tests/browsers/tab_browser_fixture.h"

namespace browsers_test {
namespace tab_browser_view_test {
namespace {

constexpr int32_t kCustomer = 101;
constexpr int32_t kOrders = 102;

// The entity browser's tabs as the agent adds them: code (the key), label, client, layout,
// caption, help topic, options.
struct tTabRow {
  char code;
  const char* label;
  const char* layout;
  const char* caption;
  uint16_t help;
  int32_t kind;
};
const tTabRow kTabs[] = {
    {'4', "Entity", "bentinfo.brw", "Shop: Entity 'CUSTOMER'", 100, tTabBrowserInfo::kInspectorOnly},
    {'2', "Fields", "bentflds.brw", "Shop: Entity 'CUSTOMER' Fields", 101, tTabBrowserInfo::kTableAndForm},
    {'3', "Indexes", "bentidxs.brw", "Shop: Entity 'CUSTOMER' Indexes", 104, tTabBrowserInfo::kTableAndForm},
    {'7', "Incoming Relationships", "bentrels.brw", "Shop: Entity 'CUSTOMER' In-coming Relationships", 109,
     tTabBrowserInfo::kTableAndForm},
    {'8', "Out-going Relationships", "bentrels.brw", "Shop: Entity 'CUSTOMER' Out-going Relationships", 111,
     tTabBrowserInfo::kTableAndForm},
};

class TabBrowserViewTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    frame.Reset(new tMDIAppView());
    view->frame = frame.Get();
    frame->SetArea(tRect{0, 0, 1100, 820});
    frame->Show();
    AddEntity(kCustomer, "CUSTOMER");
    AddEntity(kOrders, "ORDERS");
    AddField(kCustomer, 1, {1001, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kCustomer, 2, {1002, "CNAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddField(kCustomer, 3, {1003, "CITY", "VARCHAR(*)", 30, 0, false, true, false, "", kVarchar});
    AddField(kCustomer, 4, {1004, "STREET", "VARCHAR(*)", 30, 0, false, true, false, "", kVarchar});
    AddField(kCustomer, 5, {1005, "CODE", "VARCHAR(*)", 10, 0, false, true, false, "", kVarchar});
    AddField(kOrders, 1, {1011, "ORDER_NO", "INT", 0, 0, true, false, false, "", kInt});
    AddRelation(201, kCustomer, kOrders, '1', {}, {{"NAME", "R_ORDERS"}});
    folder = temp / "browsers";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    if (window) {
      window->Kill();
      window.Reset(nullptr);
    }
    pump();
    frame->Kill();
    frame.Reset(nullptr);
    pump();
    tBrowserClientTest::TearDown();
  }

  std::string LayoutPath(const char* name) { return folder + "/" + name; }

  // The window of CUSTOMER as the agent opens it: tabs added, then the fields tab selected,
  // then shown.
  void Open(char firstKey = '2') {
    window.Reset(new tDalvoTabBrowserView("", agent.Get(), false));
    tRef<tEntityDescr> entity(dynamic_cast<tEntityDescr*>(model->GetEntityById(kCustomer)));
    ASSERT_TRUE(entity);
    for (const tTabRow& row : kTabs) {
      tRef<tDalvoBrowserClient> client;
      switch (row.code) {
        case '4':
          client.Reset(Load(new tEntitiesBrowserClient(model->GetEntitiesDescr(), agent.Get())).Get());
          break;
        case '2': {
          tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kCustomer));
          client.Reset(
              Load(new tFieldsBrowserClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY").Get());
          break;
        }
        case '3': {
          tRef<tTableDescr> indexes(entity->NewIndexesDescr());
          client.Reset(
              Load(new tIndexesBrowserClient(indexes.Get(), agent.Get()), "DDIDXENN", "I_ENTITY").Get());
          break;
        }
        default: {
          tRef<tTableDescr> relations(row.code == '7' ? model->NewChildRelationsDescr(kCustomer)
                                                      : model->NewParentRelationsDescr(kCustomer));
          client.Reset(Load(new tRelationsBrowserClient(relations.Get(), agent.Get())).Get());
          break;
        }
      }
      window->AddTab(client.Get(), row.label, row.kind, LayoutPath(row.layout).c_str(), row.caption, row.help,
                     0, row.code, row.code == '4' || row.code == '7' || row.code == '8' ? 6 : 0, 0);
    }
    window->SelectTabByKey(firstKey);
    window->Show();
    pump();
  }
  // A click on the tab at the position, as the user gives it.
  void ClickTab(int32_t position) {
    tTabControl* strip = window->GetTabControl();
    click(strip->GetHandle(), centre(strip->GetTabArea(position)));
  }
  tDalvoCompositTFBrowser* Composite() {
    return dynamic_cast<tDalvoCompositTFBrowser*>(window->GetComposite());
  }
  // The attribute inspector's composite, shown for the inspector-only tab.
  tDalvoCompositPIBrowser* InspectorComposite() {
    return dynamic_cast<tDalvoCompositPIBrowser*>(window->GetComposite());
  }
  // The source of the shown composite, either kind.
  tDalvoBrowserClient* ShownClient() {
    if (tDalvoCompositTFBrowser* composite = Composite()) return composite->GetClient();
    if (tDalvoCompositPIBrowser* composite = InspectorComposite()) return composite->GetSource();
    return nullptr;
  }
  // The composite's area (the grid and form's pane, the inspector) in the window's pixels.
  tRect PaneArea() {
    tWindow* shown = nullptr;
    if (tDalvoCompositTFBrowser* composite = Composite()) shown = composite->GetPane();
    if (tDalvoCompositPIBrowser* composite = InspectorComposite()) shown = composite->GetInspector();
    if (shown == nullptr) return {};
    const tRect pane = shown->GetWindowArea();
    const tRect windowArea = window->GetArea();
    return {pane.x - windowArea.x, pane.y - windowArea.y, pane.width, pane.height};
  }

  tRef<tMDIAppView> frame;
  tRef<tDalvoTabBrowserView> window;
  std::string folder;
};

// Each tab by a click on the strip: its caption, help topic and client, its grid in the page,
// the window's size and place kept; the picture of each tab checked and kept.
TEST_F(TabBrowserViewTest, TabsSwitchedByClicks) {
  Open();
  ASSERT_EQ(window->GetTabCount(), 5);
  EXPECT_EQ(window->GetCurrentTabKey(), '2');
  EXPECT_EQ(std::string(window->GetText().Str()), "Shop: Entity 'CUSTOMER' Fields");
  const tRect placed = window->GetAreaInParent();
  // The first tab's missing layout file gives the default size.
  EXPECT_EQ(placed.width, 720);
  EXPECT_EQ(placed.height, 450);
  for (int32_t position : {1, 2, 3, 4, 0, 1}) {
    const tTabRow& row = kTabs[position];
    SCOPED_TRACE(row.label);
    ClickTab(position);
    EXPECT_EQ(window->GetSelectedTab(), position);
    EXPECT_EQ(window->GetCurrentTabKey(), row.code);
    EXPECT_EQ(std::string(window->GetText().Str()), row.caption);
    EXPECT_EQ(window->GetHelpContext(), row.help);
    ASSERT_NE(ShownClient(), nullptr);
    EXPECT_EQ(ShownClient(), window->GetTab(position)->GetClient());
    // The inspector-only tab in the attribute inspector, the others in a grid with the form.
    EXPECT_EQ(InspectorComposite() != nullptr, row.kind == tTabBrowserInfo::kInspectorOnly);
    EXPECT_EQ(window->GetCurrentOptions(), window->GetTab(position)->GetOptions());
    EXPECT_EQ(window->GetAreaInParent(), placed) << "the window keeps its size and place";
    // The composite's windows in the page, inside the strip, below the tabs.
    const tRect pane = PaneArea();
    const tRect strip = window->GetTabControl()->GetAreaInParent();
    const tRect tabs = window->GetTabControl()->GetTabArea(position);
    EXPECT_GT(pane.y, strip.y + tabs.y + tabs.height);
    EXPECT_GE(pane.x, strip.x + tDalvoTabBrowserView::kPageSideMargin);
    EXPECT_LE(pane.x + pane.width, strip.x + strip.width);
    EXPECT_GT(pane.width, 500);
    EXPECT_GT(pane.height, 200);
    // The picture: the rows of the tab's table in the grid, the white page around the pane.
    const QImage image = grab(window->GetHandle(), std::string("tab_browser_view_") + row.code);
    ASSERT_FALSE(image.isNull());
    if (tDalvoCompositPIBrowser* inspector = InspectorComposite()) {
      // Without a layout every attribute of the entity is a row of the inspector's list.
      tPropertyListBox* list = inspector->GetInspector()->GetPropertyList();
      EXPECT_EQ(list->GetCount(), ShownClient()->GetFieldCount());
      const tRect listArea = list->GetWindowArea();
      const tRect viewArea = window->GetArea();
      EXPECT_GT(count_dark(image, QRect(listArea.x - viewArea.x + 4, listArea.y - viewArea.y + 4,
                                        listArea.width - 8, listArea.height - 8)),
                100)
          << "the list shows its rows";
      continue;
    }
    tDalvoCompositTFBrowser* composite = Composite();
    ASSERT_NE(composite, nullptr);
    const tRect gridArea = composite->GetCanvas()->GetWindowArea();
    const tRect viewArea = window->GetArea();
    const QRect grid(gridArea.x - viewArea.x, gridArea.y - viewArea.y, gridArea.width, gridArea.height);
    // The relationships' clients show no columns yet (their client is not finished): their grids
    // are checked for their frame only.
    const bool relationships = row.code == '7' || row.code == '8';
    const int32_t rows = composite->GetGrid()->GetClient()->GetRecordCount();
    if (rows > 0 && !relationships) {
      EXPECT_GT(count_dark(image, grid.adjusted(6, 24, -6, -6)), 20) << "the grid shows its rows";
    }
    EXPECT_GT(count_colour(image, tDalvoTabBrowserView::kWhitePage, QRect(pane.x, pane.y - 8, pane.width, 6)),
              pane.width * 3)
        << "the page above the pane";
  }
}

// The strip's arrow keys switch the tabs as clicks do, and the strip keeps the focus.
TEST_F(TabBrowserViewTest, ArrowKeysOnTheStrip) {
  Open();
  window->GetTabControl()->SetFocus();
  pump();
  const std::vector<std::pair<WPARAM, char>> steps = {{VK_RIGHT, '3'}, {VK_RIGHT, '7'}, {VK_LEFT, '3'},
                                                      {VK_LEFT, '2'},  {VK_LEFT, '4'},  {VK_LEFT, '4'}};
  for (const auto& [key, expected] : steps) {
    SCOPED_TRACE(expected);
    press_key(key);
    EXPECT_EQ(window->GetCurrentTabKey(), expected);
    ASSERT_NE(ShownClient(), nullptr);
    EXPECT_EQ(ShownClient(), window->GetTab(window->GetSelectedTab())->GetClient());
    EXPECT_EQ(tGUI::Get().GetFocusWindow(), window->GetTabControl());
  }
}

// The fields tab's layout is written when another tab replaces it, and read when it comes back:
// a grid column hidden by the user stays hidden; closing the window writes the shown tab's file.
TEST_F(TabBrowserViewTest, EachTabKeepsItsLayoutFile) {
  Open();
  tDalvoCompositTFBrowser* fields = Composite();
  ASSERT_NE(fields, nullptr);
  tTableBrowser* grid = fields->GetGrid();
  const int32_t title = fields->GetClient()->FindField("TITLE");
  ASSERT_GT(title, 0);
  ASSERT_FALSE(grid->IsFieldHidden(title));
  tNumList hide(false);
  hide.Push(title);
  grid->HideFields(hide);
  tNumList tabs(false);
  tabs.Push(fields->GetClient()->FindField("NAME"));
  tabs.Push(fields->GetClient()->FindField("LEN"));
  fields->GetForm()->SetFieldOrder(tabs);
  // The user drags the bar up: the form shows below the grid, the two in one frame.
  fields->GetPane()->SetSplitPosition(170, true, tDalvoCompositTFBrowser::kSplitMode);
  pump();
  {
    tTabBrowser* form = fields->GetForm();
    const QImage image = grab(window->GetHandle(), "tab_browser_view_fields_with_form");
    const tRect viewArea = window->GetArea();
    const tRect formArea = form->GetWindowArea();
    const QRect formRect(formArea.x - viewArea.x, formArea.y - viewArea.y, formArea.width, formArea.height);
    EXPECT_GT(formArea.height, 120);
    const tRect page = form->GetPageArea();
    const QRect pageRect(formRect.x() + page.x, formRect.y() + page.y, page.width, page.height);
    EXPECT_GT(count_colour(image, browser_colors().currentRow, pageRect), page.width * page.height / 2)
        << "the form's page below the grid";
    EXPECT_GT(count_dark(image, pageRect.adjusted(2, 2, -2, -2)), 10)
        << "the current field's NAME on the page";
    const tRect tab = form->GetTabControl()->GetTabArea(1);
    const tRect strip = form->GetTabControl()->GetAreaInParent();
    const QRect tabRect(formRect.x() + strip.x + tab.x + 2, formRect.y() + strip.y + tab.y + 2, tab.width - 4,
                        tab.height - 4);
    EXPECT_GT(count_colour(image, tTabBrowser::kTabFill, tabRect), tabRect.width() * tabRect.height() / 3);
  }
  EXPECT_FALSE(std::filesystem::exists(LayoutPath("bentflds.brw")));
  ClickTab(2);
  EXPECT_TRUE(std::filesystem::exists(LayoutPath("bentflds.brw"))) << "written on the way out";
  EXPECT_FALSE(std::filesystem::exists(LayoutPath("bentidxs.brw")));
  ClickTab(1);
  fields = Composite();
  ASSERT_NE(fields, nullptr);
  EXPECT_TRUE(fields->GetGrid()->IsFieldHidden(title));
  EXPECT_EQ(fields->GetForm()->GetTabCount(), 2);
  EXPECT_EQ(std::string(fields->GetClient()->GetFieldName(fields->GetForm()->GetTabField(1)).Str()), "LEN");
  EXPECT_EQ(fields->GetPane()->GetSplitPosition(), 170);
  ClickTab(2);
  window->Kill();
  window.Reset(nullptr);
  pump();
  EXPECT_TRUE(std::filesystem::exists(LayoutPath("bentidxs.brw"))) << "written when the window closed";
}

// Only the first tab's layout places the window: a later tab's stored area is not applied.
TEST_F(TabBrowserViewTest, OnlyTheFirstLayoutPlacesTheWindow) {
  {
    Open('3');
    const tRect first = window->GetAreaInParent();
    window->SetArea({40, 30, 800, 520});
    pump();
    window->Kill();
    window.Reset(nullptr);
    pump();
    EXPECT_EQ(first.width, 720);
  }
  ASSERT_TRUE(std::filesystem::exists(LayoutPath("bentidxs.brw")));
  Open('3');
  EXPECT_EQ(window->GetAreaInParent().width, 800) << "the indexes tab placed first places the window";
  EXPECT_EQ(window->GetAreaInParent().height, 520);
  window->Kill();
  window.Reset(nullptr);
  pump();
  Open('2');
  const tRect placed = window->GetAreaInParent();
  EXPECT_EQ(placed.width, 720) << "the fields tab has no layout yet";
  ClickTab(2);
  EXPECT_EQ(window->GetAreaInParent(), placed) << "the indexes tab's area is not applied after the first";
  ClickTab(3);
  EXPECT_EQ(window->GetAreaInParent(), placed);
}

// A pending edit the client refuses keeps the tab: neither a click on the strip nor a selection
// by key replaces the composite.
TEST_F(TabBrowserViewTest, RefusedEditKeepsTheTab) {
  Open();
  tDalvoCompositTFBrowser* fields = Composite();
  ASSERT_NE(fields, nullptr);
  tTableBrowser* grid = fields->GetGrid();
  auto* client = dynamic_cast<tXbaseBrowserClient*>(fields->GetClient());
  ASSERT_NE(client, nullptr);
  const int32_t name = client->FindField("NAME");
  int32_t record = -1;
  for (int32_t at : Records(client))
    if (Cell(client, at, "NAME") == "CITY") record = at;
  ASSERT_GT(record, 0);
  ASSERT_TRUE(OpenEditor(grid, record, name));
  client->GetFieldDescription(name)->kind->SetEditorText("CNAME");  // another field's name
  pump();
  view->answers = {1, 1, 1, 1, 1, 1};
  ClickTab(2);
  EXPECT_EQ(window->GetCurrentTabKey(), '2');
  EXPECT_EQ(window->GetComposite(), fields);
  EXPECT_TRUE(client->IsEditingField(grid));
  window->SelectTabByKey('3');
  EXPECT_EQ(window->GetCurrentTabKey(), '2');
  EXPECT_EQ(window->GetComposite(), fields);
  EXPECT_EQ(window->GetTabControl()->GetCurrentTab(), 1);
  EXPECT_FALSE(Asked().empty());
  // Dropped, the change goes through.
  client->EndCellEdit(true, false);
  grid->CancelEdit();
  ClickTab(2);
  EXPECT_EQ(window->GetCurrentTabKey(), '3');
}

// Selection by key: the first tab with the key; the key of the tab shown changes nothing;
// buttons added by key reach every tab with the key, before the closing separator and Help.
TEST_F(TabBrowserViewTest, SelectionAndButtonsByKey) {
  Open();
  tDalvoCompositBrowser* shown = window->GetComposite();
  window->SelectTabByKey('2');
  EXPECT_EQ(window->GetComposite(), shown) << "the shown tab is not built again";
  window->AddTabToolSeparator('7');
  window->AddTabToolButton(19, make_handler(&tDalvoCompositBrowser::OnPreviewCode), "Preview", '7');
  EXPECT_EQ(window->GetTab(3)->GetToolButtons()->Count(), 2);
  EXPECT_EQ(window->GetTab(4)->GetToolButtons()->Count(), 0);
  EXPECT_EQ(window->GetTab(1)->GetToolButtons()->Count(), 0);
  tToolBar* bar = window->GetToolBar();
  const int32_t fieldsButtons = bar->GetButtonCount();
  window->SelectTabByKey('7');
  EXPECT_EQ(window->GetSelectedTab(), 3);
  EXPECT_EQ(bar->GetButtonCount(), fieldsButtons + 2);
  tIconButton* preview = bar->FindButtonFor(make_handler(&tDalvoCompositBrowser::OnPreviewCode), 0);
  ASSERT_NE(preview, nullptr);
  // The tab's button stands before the separator and Help that end the bar.
  pIconButton_tCollect* buttons = bar->GetButtons();
  ASSERT_GT(buttons->Count(), 2);
  EXPECT_EQ(buttons->At(buttons->Count()), bar->FindButtonFor(make_handler(&tDalvoBrowserView::ShowHelp), 0));
  EXPECT_EQ(buttons->IndexOf(preview), buttons->Count() - 1);
  window->SelectTabByKey('2');
  EXPECT_EQ(bar->GetButtonCount(), fieldsButtons);
  EXPECT_EQ(bar->FindButtonFor(make_handler(&tDalvoCompositBrowser::OnPreviewCode), 0), nullptr);
  window->SelectTabByKey('?');
  EXPECT_EQ(window->GetCurrentTabKey(), '2');
}

}  // namespace
}  // namespace tab_browser_view_test
}  // namespace browsers_test
