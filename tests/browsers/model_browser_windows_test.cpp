// The program's browser windows behind the agents: a MYSQL 5 model made by the real model agent,
// a diagram of it shown offscreen with the boxes of CUSTOMER (five fields) and ORDERS (its child
// through an identifying relationship), and the entity's tabbed browser opened by a double click
// on its box. Each tab is grabbed and checked; a name typed into the entity tab, a field added in
// the Fields tab and a key set there reach the boxes when the user leaves the browser, the key
// migrating to the child.

#include "browsers/model_browser_windows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "browsers/composit_tf_browser.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/tab_browser_view.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_entity.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_descr.h"
#include "foundation/num_list.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/browser/browser_field.h"
#include "gui/browser/xbase_browser_client.h"
#include "gui/mdi.h"
#include "gui/tab_control.h"
#include "gui/text/res_module.h"
#include "model/data_model.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "tests/browsers/tab_browser_fixture.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/support/model_rows.h"
#include "tests/support/test_paths.h"

namespace browsers_test {
namespace {

constexpr int32_t kVarcharType = 92201;  // MYSQL 5 VARCHAR(*)
constexpr int32_t kIntType = 92208;      // MYSQL 5 INT

// The main view of the program as the diagrams and the agent reach it, its active diagram the
// test's.
class tBrowsingMainView : public tStyledMainView {
 public:
  using tStyledMainView::tStyledMainView;
  tErd* GetActiveErd() override { return active; }
  tErd* active = nullptr;
};

// One field of the fixture's entities: name, base type, key.
struct tFieldMade {
  const char* name;
  int32_t baseType;
  bool key;
};

class ModelBrowserWindowsTest : public model_rows::tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    start_offscreen_gui();
    tGUI::Get().SetResourceLibrary(test_resource_library());
    tResModule::Get().SetLibrary(test_resource_library());
    view = std::make_unique<tBrowsingMainView>(temp / "DALVO.INI");
    ASSERT_TRUE(view->loaded) << "the shipped styles did not load";
    frame.Reset(new tMDIAppView());
    view->frame = frame.Get();
    frame->SetArea(tRect{0, 0, 1200, 900});
    frame->Show();
    previous = set_browser_windows(&windows);
    agent.Reset(new tModelAgent);
    ASSERT_TRUE(agent->CreateModel("Shop", ModelFolder("Shop").c_str(), false, "MYSQL 5"));
    model.Reset(agent->GetModel());
    customer = MakeEntity("CUSTOMER", {{"CUST_ID", kIntType, true},
                                       {"CNAME", kVarcharType, false},
                                       {"CITY", kVarcharType, false},
                                       {"STREET", kVarcharType, false},
                                       {"CODE", kVarcharType, false}});
    orders = MakeEntity("ORDERS", {{"ORDER_NO", kIntType, true}});
    // An identifying relationship as the relationship tool draws it: CUST_ID migrates.
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), customer, orders, '2'));
    ASSERT_TRUE(model->InsertObject(relation.Get()));
    relation->Flush();
    ShowDiagram();
  }
  void TearDown() override {
    if (agent) {
      for (tClassX* browser : {agent->TabBrowser(), agent->GetDictionaryBrowser()})
        if (browser != nullptr) windows.SendClose(browser);
      pump();
      tCollIterOf<tErd> diagrams(&agent->Diagrams());
      while (tErd* shown = diagrams.Next()) {
        while (shown->GetWindowCount() > 0) shown->GetView()->Kill();
        shown->Cleanup();
      }
      agent->Diagrams().RemoveAll();
      agent->GetModel()->Close();
      model.Reset(nullptr);
      agent.Reset(nullptr);
    }
    set_browser_windows(previous);
    pump();
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    pump();
    view.reset();
    tModelRowsTest::TearDown();
  }

  // An entity as the entity tool and the fields' grid make one: inserted, then each field
  // appended, its base type applied, named, and made a key where its row says.
  int32_t MakeEntity(const char* name, const std::vector<tFieldMade>& madeFields) {
    const tString dbms = model->GetSetting("DBMS");
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), tString(name), tString(name), dbms, false, false));
    EXPECT_TRUE(model->InsertObject(entity.Get())) << name;
    entity->Flush();
    tRef<tEntityFieldsDescr> fields(entity->NewFieldsDescr());
    for (const tFieldMade& made : madeFields) {
      const int32_t record = fields->Append();
      EXPECT_GT(record, 0) << made.name;
      if (record <= 0) continue;
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
      row->PutFieldLong(made.baseType, row->Column("I_DOMAIN"));
      row->ApplyDomain(made.baseType);
      EXPECT_TRUE(row->PutField(made.name, row->Column("NAME")));
      EXPECT_TRUE(row->PutField(made.name, row->Column("TITLE")));
      row->Flush();
      if (made.key) {
        EXPECT_TRUE(row->PutField("T", row->Column("P_KEY")));
        row->Flush();
      }
    }
    return entity->GetId();
  }

  // "Sales" with the boxes of both entities placed as Diagram Elements places them (the
  // relationship's line with them), shown in a window of the frame.
  void ShowDiagram() {
    diagram = agent->NewDiagram(tString("Sales"));
    ASSERT_NE(diagram, nullptr);
    view->active = diagram;
    tRef<tNumList> numbers(new tNumList(false));
    tRef<tNumList> kinds(new tNumList(false));
    for (const int32_t entity : {customer, orders}) {
      numbers->Push(entity);
      kinds->Push(kErdEntity);
    }
    ASSERT_TRUE(agent->PlaceObjects(diagram, numbers.Get(), kinds.Get(), false, false));
    ASSERT_NE(Box(customer), nullptr);
    ASSERT_NE(Box(orders), nullptr);
    diagramWindow = new tErdView(diagram);
    diagramWindow->SetArea(tRect{0, 0, 900, 600});
    diagramWindow->Show();
    const tRect first = Box(customer)->GetBox();
    diagramWindow->GetPerspective()->MoveTo({first.x - 100, first.y - 100});
    pump();
  }
  tErdEntity* Box(int32_t entity) {
    return dynamic_cast<tErdEntity*>(diagram->FindObject(tObjKey(tObjKey::kEntity, entity).GetValue()));
  }
  // The box's texts: its name, then its key lines, then the other lines.
  static std::vector<std::string> Lines(const std::vector<tString>& lines) {
    std::vector<std::string> texts;
    for (const tString& line : lines) texts.emplace_back(tString(tString(line).Trim()).Str());
    return texts;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  // A double click on the box of the entity in the diagram window, as the user opens it.
  void DoubleClickBox(int32_t entity) {
    tErdEntity* box = Box(entity);
    ASSERT_NE(box, nullptr);
    tCadView* canvas = diagramWindow->GetCanvas();
    const tRect area = canvas->DiagramToWindowRect(box->GetBox());
    click(canvas->GetHandle(), {area.x + area.width / 2, area.y + 8}, true);
  }
  tDalvoTabBrowserView* Browser() { return dynamic_cast<tDalvoTabBrowserView*>(agent->TabBrowser()); }
  tDalvoCompositTFBrowser* Composite() { return Composite(Browser()); }
  static tDalvoCompositTFBrowser* Composite(tDalvoTabBrowserView* browser) {
    return browser != nullptr ? dynamic_cast<tDalvoCompositTFBrowser*>(browser->GetComposite()) : nullptr;
  }
  // The user leaves the browser for the diagram: the browser's deactivation.
  void LeaveBrowser() {
    tDalvoTabBrowserView* browser = Browser();
    ASSERT_NE(browser, nullptr);
    SendMessageA(browser->GetHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
    pump();
  }

  // The grid's edit of a cell: the cursor to the record's cell, edit mode on, the editor opened,
  // the text given to it and the edit stored through the grid's commit.
  static bool EditCell(tTableBrowser* grid, int32_t record, const char* fieldName, const std::string& text) {
    auto* client = dynamic_cast<tXbaseBrowserClient*>(grid->GetClient());
    if (client == nullptr) return false;
    const int32_t field = client->FindField(fieldName);
    EXPECT_GT(field, 0) << fieldName;
    if (field <= 0 || !grid->CommitEdit(false)) return false;
    grid->GoToRecord(record);
    grid->GoToField(field);
    if (!client->IsEditing(grid))
      grid->BeginEdit();
    else
      grid->ShowCellEditor();
    pump();
    if (!client->IsEditingField(grid) || client->GetEditedField() != field) return false;
    client->GetFieldDescription(field)->kind->SetEditorText(text.c_str());
    pump();
    return grid->CommitEdit(false);
  }
  // The rows the grid walks through.
  static int32_t RowCount(tBrowserClient* client) {
    int32_t count = 0;
    for (int32_t record = client->GetFirstRecord(); record > 0; record = client->GetNextRecord(record, 1))
      ++count;
    return count;
  }
  // The record of the grid's row whose NAME is the text, -1 when none.
  static int32_t RecordNamed(tBrowserClient* client, const char* name) {
    auto* rows = dynamic_cast<tXbaseBrowserClient*>(client);
    for (int32_t record = client->GetFirstRecord(); rows != nullptr && record > 0;
         record = client->GetNextRecord(record, 1)) {
      tString text;
      if (rows->GetCellValueByName(record, "NAME", text) && tString(text.Trim()) == tStr(name)) return record;
    }
    return -1;
  }

  tModelBrowserWindows windows;
  tBrowserWindows* previous = nullptr;
  std::unique_ptr<tBrowsingMainView> view;
  tRef<tMDIAppView> frame;
  tRef<tModelAgent> agent;
  tErd* diagram = nullptr;
  tErdView* diagramWindow = nullptr;
  int32_t customer = 0;
  int32_t orders = 0;
};

// The entity's tabs as the browser shows them for a MYSQL 5 model: key, label and caption.
struct tShownTab {
  char key;
  const char* label;
  const char* caption;
};

// A double click on CUSTOMER's box opens its tabbed browser on the Fields tab; every tab shows
// its rows in a grid with the form below, under its own caption; the grabs are kept.
TEST_F(ModelBrowserWindowsTest, ADoubleClickOpensTheEntityBrowserWithItsTabs) {
  DoubleClickBox(customer);
  tDalvoTabBrowserView* browser = Browser();
  ASSERT_NE(browser, nullptr) << "the double click opened no browser";
  EXPECT_TRUE(IsWindowVisible(browser->GetHandle()));
  EXPECT_FALSE(browser->IsMdiChild()) << "a pop-up of the main window";
  const std::vector<tShownTab> tabs = {
      {'4', "Entity", "Shop: Entity 'CUSTOMER'"},
      {'2', "Fields", "Shop: Entity 'CUSTOMER' Fields"},
      {'3', "Indexes", "Shop: Entity 'CUSTOMER' Indexes"},
      {'7', "Incoming Relationships", "Shop: Entity 'CUSTOMER' In-coming Relationships"},
      {'8', "Out-going Relationships", "Shop: Entity 'CUSTOMER' Out-going Relationships"},
  };
  ASSERT_GE(browser->GetTabCount(), static_cast<int32_t>(tabs.size()));
  EXPECT_EQ(browser->GetCurrentTabKey(), '2') << "the first browse of the program opens on the fields";
  for (size_t position = 0; position < tabs.size(); ++position) {
    const tShownTab& tab = tabs[position];
    SCOPED_TRACE(tab.label);
    EXPECT_EQ(browser->GetTab(static_cast<int32_t>(position))->GetKey(), tab.key);
    // By a click on the strip, as the user changes tabs.
    tTabControl* strip = browser->GetTabControl();
    click(strip->GetHandle(), centre(strip->GetTabArea(static_cast<int32_t>(position))));
    EXPECT_EQ(browser->GetCurrentTabKey(), tab.key);
    EXPECT_EQ(std::string(browser->GetText().Str()), tab.caption);
    tDalvoCompositTFBrowser* composite = Composite();
    ASSERT_NE(composite, nullptr);
    ASSERT_NE(composite->GetGrid(), nullptr);
    tBrowserClient* client = composite->GetGrid()->GetClient();
    const int32_t rows = RowCount(client);
    const int32_t expected = tab.key == '4' ? 1 : tab.key == '2' ? 5 : tab.key == '8' ? 1 : -1;
    if (expected >= 0) {
      EXPECT_EQ(rows, expected) << "the entity's record, its fields, its relationship to ORDERS";
    }
    const QImage image = grab(browser->GetHandle(), std::string("entity_browser_tab_") + tab.key);
    ASSERT_FALSE(image.isNull());
    const tRect gridArea = composite->GetCanvas()->GetWindowArea();
    const tRect windowArea = browser->GetArea();
    const QRect grid(gridArea.x - windowArea.x, gridArea.y - windowArea.y, gridArea.width, gridArea.height);
    EXPECT_GT(grid.width(), 400);
    EXPECT_GT(grid.height(), 100);
    if (tab.key == '4' || tab.key == '2') {
      EXPECT_GT(count_dark(image, grid.adjusted(6, 24, -6, -6)), 20 * rows) << "the grid shows its rows";
    }
  }
  // The fields' names in the Fields tab.
  browser->SelectTabByKey('2');
  tBrowserClient* fields = Composite()->GetGrid()->GetClient();
  for (const char* name : {"CUST_ID", "CNAME", "CITY", "STREET", "CODE"})
    EXPECT_GT(RecordNamed(fields, name), 0) << name;
}

// A name typed into the entity tab renames the box once the user leaves the browser.
TEST_F(ModelBrowserWindowsTest, ANameTypedIntoTheEntityTabRenamesTheBox) {
  DoubleClickBox(customer);
  tDalvoTabBrowserView* browser = Browser();
  ASSERT_NE(browser, nullptr);
  browser->SelectTabByKey('4');
  tDalvoCompositTFBrowser* composite = Composite();
  ASSERT_NE(composite, nullptr);
  tTableBrowser* grid = composite->GetGrid();
  const int32_t record = grid->GetClient()->GetFirstRecord();
  ASSERT_GT(record, 0);
  ASSERT_TRUE(EditCell(grid, record, "NAME", "CLIENT"));
  grab(browser->GetHandle(), "entity_browser_renamed");
  LeaveBrowser();
  tRef<tDescriptor> stored(model->GetEntityById(customer));
  ASSERT_TRUE(stored);
  EXPECT_STREQ(tString(static_cast<tEntityDescr*>(stored.Get())->GetName()).Str(), "CLIENT");
  ASSERT_NE(Box(customer), nullptr);
  EXPECT_STREQ(Box(customer)->GetName().Str(), "CLIENT") << "the box follows the rename";
}

// A field added in the Fields tab shows in the box; a key set on a field there makes it a key
// line of the box and migrates it into the child's box through the identifying relationship.
TEST_F(ModelBrowserWindowsTest, FieldsAddedAndKeysSetInTheFieldsTabReachTheBoxes) {
  DoubleClickBox(customer);
  tDalvoTabBrowserView* browser = Browser();
  ASSERT_NE(browser, nullptr);
  browser->SelectTabByKey('2');
  tDalvoCompositTFBrowser* composite = Composite();
  ASSERT_NE(composite, nullptr);
  tTableBrowser* grid = composite->GetGrid();
  tBrowserClient* client = grid->GetClient();

  // A new row by the Insert command, named in the grid.
  composite->InsertRecord();
  pump();
  const int32_t added = grid->GetCurrentRecord();
  ASSERT_GT(added, 0);
  ASSERT_TRUE(EditCell(grid, added, "NAME", "PHONE"));
  EXPECT_EQ(RowCount(client), 6);
  // CODE becomes a key: its check box ticked.
  const int32_t code = RecordNamed(client, "CODE");
  ASSERT_GT(code, 0);
  ASSERT_TRUE(EditCell(grid, code, "P_KEY", TrueText));
  grab(browser->GetHandle(), "entity_browser_fields_edited");
  LeaveBrowser();

  tErdEntity* parent = Box(customer);
  ASSERT_NE(parent, nullptr);
  const std::vector<std::string> keys = Lines(parent->GetKeyLines());
  const std::vector<std::string> others = Lines(parent->GetNonKeyLines());
  EXPECT_TRUE(Has(others, "PHONE")) << "the new field in the box";
  EXPECT_TRUE(Has(keys, "CODE")) << "CODE among the box's keys";
  EXPECT_FALSE(Has(others, "CODE"));
  tErdEntity* child = Box(orders);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(Has(Lines(child->GetKeyLines()), "CODE")) << "the new key migrated into ORDERS";
  EXPECT_TRUE(Has(Lines(child->GetKeyLines()), "CUST_ID"));

  // The diagram as the user sees it.
  diagramWindow->GetCanvas()->Invalidate(true);
  diagramWindow->GetCanvas()->Update();
  const QImage picture = grab(diagramWindow->GetCanvas()->GetHandle(), "entity_browser_diagram_after");
  ASSERT_FALSE(picture.isNull());
}

// Closing the browser (its close box, the agent's close request) stores the change, lets the
// agent go of the window and kills it; the next browse makes a new one. Browsing another entity
// replaces the window with one of that entity.
TEST_F(ModelBrowserWindowsTest, ClosingStoresTheChangesAndAnotherEntityGetsAWindowOfItsOwn) {
  DoubleClickBox(customer);
  tRef<tDalvoTabBrowserView> first(Browser());
  ASSERT_TRUE(first);
  first->SelectTabByKey('4');
  tTableBrowser* grid = Composite()->GetGrid();
  ASSERT_TRUE(EditCell(grid, grid->GetClient()->GetFirstRecord(), "NAME", "PATRON"));
  // The close box, as the user closes the window without leaving it first.
  SendMessageA(first->GetHandle(), WM_CLOSE, 0, 0);
  pump();
  EXPECT_EQ(agent->TabBrowser(), nullptr) << "the agent let go of the window";
  EXPECT_TRUE(first->IsDead()) << "and the window is gone";
  ASSERT_NE(Box(customer), nullptr);
  EXPECT_STREQ(Box(customer)->GetName().Str(), "PATRON") << "the close stored the rename";

  // Opened again, on the tab it was closed on; then ORDERS in place of it.
  DoubleClickBox(customer);
  tRef<tDalvoTabBrowserView> second(Browser());
  ASSERT_TRUE(second);
  EXPECT_NE(second.Get(), first.Get());
  EXPECT_EQ(second->GetCurrentTabKey(), '4') << "the tab the last browser closed on";
  EXPECT_EQ(std::string(second->GetText().Str()), "Shop: Entity 'PATRON'");
  DoubleClickBox(orders);
  tDalvoTabBrowserView* third = Browser();
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(second->IsDead()) << "the browser of the entity shown before is closed";
  EXPECT_EQ(std::string(third->GetText().Str()), "Shop: Entity 'ORDERS'");
  const QImage image = grab(third->GetHandle(), "entity_browser_orders");
  ASSERT_FALSE(image.isNull());
}

// The Data Dictionary browser shows the tabs whose clients are built, in the dictionary's order;
// a tab asked for that it lacks shows its first tab. The windows this build has no clients for
// are not made: the model defaults, the attribute inspector of a relationship, the meta
// dictionary's layouts.
TEST_F(ModelBrowserWindowsTest, TheDictionaryBrowserHoldsTheBuiltTabsAndTheOthersAreNotMade) {
  ASSERT_TRUE(agent->ShowDictionaryBrowser(4, 0));
  auto* browser = dynamic_cast<tDalvoTabBrowserView*>(agent->GetDictionaryBrowser());
  ASSERT_NE(browser, nullptr);
  std::vector<int32_t> keys;
  for (int32_t position = 0; position < browser->GetTabCount(); ++position)
    keys.push_back(browser->GetTab(position)->GetKey());
  EXPECT_EQ(keys, (std::vector<int32_t>{2, 4, 3, 5, 15})) << "entities, fields, indexes, relationships, AKs";
  EXPECT_EQ(browser->GetCurrentTabKey(), 4);
  EXPECT_EQ(std::string(browser->GetText().Str()), "Shop: Fields");
  tBrowserClient* fields = Composite(browser)->GetGrid()->GetClient();
  EXPECT_EQ(RowCount(fields), 7) << "CUSTOMER's five, ORDERS' own and the migrated one";
  const QImage image = grab(browser->GetHandle(), "dictionary_browser_fields");
  ASSERT_FALSE(image.isNull());
  // Domains have no tab here: the browser stays on a tab it has.
  ASSERT_TRUE(agent->ShowDictionaryBrowser(10, 0));
  EXPECT_EQ(agent->GetDictionaryBrowser(), browser);
  EXPECT_NE(Composite(browser), nullptr);
  windows.SendClose(browser);
  pump();
  EXPECT_EQ(agent->GetDictionaryBrowser(), nullptr);

  ASSERT_TRUE(agent->ShowModelDefaults(0));
  EXPECT_EQ(agent->GetModelDefaultsBrowser(), nullptr);
  tModelTab relation;
  relation.client = "tRelationsBrowserClient";
  EXPECT_EQ(windows.MakeSingleBrowser(tSingleBrowser::kAttributeRecord, relation, agent.Get()), nullptr);
  EXPECT_EQ(windows.MakeTabBrowser("", nullptr), nullptr) << "the meta dictionary's windows";
}

}  // namespace
}  // namespace browsers_test
