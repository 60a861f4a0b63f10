// The program's browser windows behind the agents: a MYSQL 5 model made by the real model agent,
// a diagram of it shown offscreen with the boxes of CUSTOMER (five fields) and ORDERS (its child
// through an identifying relationship), and the entity's tabbed browser opened by a double click
// on its box. Each tab is grabbed and checked; a name typed into the entity tab, a field added in
// the Fields tab and a key set there reach the boxes when the user leaves the browser, the key
// migrating to the child. The relationship between them opens in its attribute inspector; a
// cascade set there reaches DDREL and the model's MYSQL 5 script.

#include "browsers/model_browser_windows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "browsers/composit_pi_browser.h"
#include "browsers/composit_tf_browser.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/meta_browser_client.h"
#include "browsers/pi_browser_view.h"
#include "browsers/property_inspector.h"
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
#include "model/meta_record_descr.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "tests/browsers/tab_browser_fixture.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/support/mariadb_server.h"
#include "tests/support/model_rows.h"
#include "tests/support/test_paths.h"

namespace browsers_test {
namespace model_browser_windows_test {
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
    relationId = relation->GetId();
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
  // The entity tab's attribute inspector.
  tPropertyInspector* Inspector() {
    tDalvoTabBrowserView* browser = Browser();
    auto* composite =
        browser != nullptr ? dynamic_cast<tDalvoCompositPIBrowser*>(browser->GetComposite()) : nullptr;
    return composite != nullptr ? composite->GetInspector() : nullptr;
  }
  // The user leaves the browser for the diagram: the browser's deactivation.
  void LeaveBrowser() {
    tDalvoTabBrowserView* browser = Browser();
    ASSERT_NE(browser, nullptr);
    SendMessageA(browser->GetHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
    pump();
  }

  // The browser's (a grid's, an inspector's) edit of a cell: the cursor to the record's cell,
  // edit mode on, the editor opened, the text given to it and the edit stored through the
  // browser's commit.
  static bool EditCell(tBrowser* grid, int32_t record, const char* fieldName, const std::string& text) {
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
  int32_t relationId = 0;
};

// The entity's tabs as the browser shows them for a MYSQL 5 model: key, label and caption.
struct tShownTab {
  char key;
  const char* label;
  const char* caption;
};

// A double click on CUSTOMER's box opens its tabbed browser on the Fields tab; the Entity tab
// shows the entity's record in the attribute inspector, every other tab its rows in a grid with
// the form below, each under its own caption; the grabs are kept.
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
    const QImage image = grab(browser->GetHandle(), std::string("entity_browser_tab_") + tab.key);
    ASSERT_FALSE(image.isNull());
    const tRect windowArea = browser->GetArea();
    if (tab.key == '4') {
      // The entity's own record in the attribute inspector, one row per attribute.
      tPropertyInspector* inspector = Inspector();
      ASSERT_NE(inspector, nullptr) << "the entity tab shows the inspector";
      EXPECT_EQ(RowCount(inspector->GetClient()), 1) << "the entity's record";
      const tRect listArea = inspector->GetPropertyList()->GetWindowArea();
      const QRect list(listArea.x - windowArea.x, listArea.y - windowArea.y, listArea.width, listArea.height);
      EXPECT_GT(list.width(), 400);
      EXPECT_GT(list.height(), 100);
      EXPECT_GT(count_dark(image, list.adjusted(4, 4, -4, -4)), 100) << "the list shows its rows";
      continue;
    }
    tDalvoCompositTFBrowser* composite = Composite();
    ASSERT_NE(composite, nullptr);
    ASSERT_NE(composite->GetGrid(), nullptr);
    tBrowserClient* client = composite->GetGrid()->GetClient();
    const int32_t rows = RowCount(client);
    const int32_t expected = tab.key == '2' ? 5 : tab.key == '8' ? 1 : -1;
    if (expected >= 0) {
      EXPECT_EQ(rows, expected) << "the entity's fields, its relationship to ORDERS";
    }
    const tRect gridArea = composite->GetCanvas()->GetWindowArea();
    const QRect grid(gridArea.x - windowArea.x, gridArea.y - windowArea.y, gridArea.width, gridArea.height);
    EXPECT_GT(grid.width(), 400);
    EXPECT_GT(grid.height(), 100);
    if (tab.key == '2') {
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
  tPropertyInspector* inspector = Inspector();
  ASSERT_NE(inspector, nullptr);
  const int32_t record = inspector->GetClient()->GetFirstRecord();
  ASSERT_GT(record, 0);
  ASSERT_TRUE(EditCell(inspector, record, "NAME", "CLIENT"));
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
  tPropertyInspector* inspector = Inspector();
  ASSERT_NE(inspector, nullptr);
  ASSERT_TRUE(EditCell(inspector, inspector->GetClient()->GetFirstRecord(), "NAME", "PATRON"));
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

// The Data Dictionary browser holds a tab of every dictionary table the model's system has, in
// the dictionary's order, each showing its rows (grabbed and looked at); a tab asked for is the
// one shown. The model defaults open in a table-and-form window; the meta dictionary's layouts in
// a tabbed window of no model; an inspector given no record to show is not made.
TEST_F(ModelBrowserWindowsTest, TheDictionaryBrowserHoldsATabOfEveryTableOfTheSystem) {
  ASSERT_TRUE(agent->ShowDictionaryBrowser(4, 0));
  auto* browser = dynamic_cast<tDalvoTabBrowserView*>(agent->GetDictionaryBrowser());
  ASSERT_NE(browser, nullptr);
  std::vector<int32_t> keys;
  for (int32_t position = 0; position < browser->GetTabCount(); ++position)
    keys.push_back(browser->GetTab(position)->GetKey());
  // MYSQL 5: settings, domains, entities, fields, indexes, relationships, sub-categories, views,
  // alternate keys, triggers, procedures and the rest its system flags give.
  ASSERT_GE(keys.size(), 11u);
  EXPECT_EQ(std::vector<int32_t>(keys.begin(), keys.begin() + 8),
            (std::vector<int32_t>{1, 10, 2, 4, 3, 5, 6, 7}));
  for (const int32_t kind : {15, 16, 17})
    EXPECT_NE(std::find(keys.begin(), keys.end(), kind), keys.end()) << "tab " << kind;
  EXPECT_EQ(browser->GetCurrentTabKey(), 4);
  EXPECT_EQ(std::string(browser->GetText().Str()), "Shop: Fields");
  tBrowserClient* fields = Composite(browser)->GetGrid()->GetClient();
  EXPECT_EQ(RowCount(fields), 7) << "CUSTOMER's five, ORDERS' own and the migrated one";
  for (const int32_t kind : keys) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(agent->ShowDictionaryBrowser(kind, 0));
    pump();
    EXPECT_EQ(browser->GetCurrentTabKey(), kind);
    ASSERT_NE(browser->GetComposite(), nullptr) << "the settings in an inspector, the others in a grid";
    const QImage image = grab(browser->GetHandle(), "dictionary_browser_tab_" + std::to_string(kind));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(count_dark(image, QRect(0, 0, image.width(), image.height())), 200) << "the tab draws its grid";
  }
  windows.SendClose(browser);
  pump();
  EXPECT_EQ(agent->GetDictionaryBrowser(), nullptr);

  ASSERT_TRUE(agent->ShowModelDefaults(0));
  auto* defaults = dynamic_cast<tDalvoBrowserView*>(agent->GetModelDefaultsBrowser());
  ASSERT_NE(defaults, nullptr);
  pump();
  const QImage picture = grab(defaults->GetHandle(), "model_defaults");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(count_dark(picture, QRect(0, 0, picture.width(), picture.height())), 200);
  windows.SendClose(defaults);
  pump();

  tModelTab relation;
  relation.client = "tRelationsBrowserClient";
  EXPECT_EQ(windows.MakeSingleBrowser(tSingleBrowser::kAttributeRecord, relation, agent.Get()), nullptr)
      << "no rows";
}

// The meta dictionary's layout window: a tab per dictionary table over its attribute rows, the
// caption of the tab shown as the window's title, read-only tabs (a model is open) as such.
TEST_F(ModelBrowserWindowsTest, TheMetaDictionaryOpensInATabbedWindowOfNoModel) {
  tRef<tClassX> made(windows.MakeTabBrowser("", nullptr));
  auto* window = dynamic_cast<tDalvoTabBrowserView*>(made.Get());
  ASSERT_NE(window, nullptr);
  for (const auto& [id, table] : std::vector<std::pair<int32_t, const char*>>{{1, "DDENT"}, {2, "DDFLD"}}) {
    tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
    tMetaTab tab;
    tab.id = id;
    tab.number1 = 1620;
    tab.number2 = 240;
    tab.title = tString("Meta ").Concat(table);
    tab.caption = tString(table);
    tab.rows = rows.Get();
    tab.fieldLayout = std::string(table) == "DDFLD";
    // With a model open the layouts are read-only.
    tab.readOnly = id == 1;
    tab.readOnlyMark = tab.readOnly ? 7 : 0;
    windows.AddMetaTab(window, tab);
  }
  ASSERT_EQ(window->GetTabCount(), 2);
  auto* entities = dynamic_cast<tMetaBrowserClient*>(window->GetTab(0)->GetClient());
  auto* fields = dynamic_cast<tMetaBrowserClient*>(window->GetTab(1)->GetClient());
  ASSERT_NE(entities, nullptr);
  ASSERT_NE(fields, nullptr);
  EXPECT_TRUE(entities->IsReadOnly());
  EXPECT_FALSE(fields->IsReadOnly());
  EXPECT_TRUE(fields->IsInheritMode()) << "the field layout marks what foreign keys inherit";
  EXPECT_FALSE(entities->IsInheritMode());
  windows.SelectTab(window, 2);
  windows.Show(window);
  pump();
  EXPECT_EQ(window->GetCurrentTabKey(), 2);
  EXPECT_EQ(std::string(window->GetText().Str()), "Meta DDFLD");
  tDalvoCompositTFBrowser* composite = Composite(window);
  ASSERT_NE(composite, nullptr);
  EXPECT_GT(RowCount(composite->GetGrid()->GetClient()), 10) << "the attributes of DDFLD";
  const QImage image = grab(window->GetHandle(), "meta_dictionary_fields");
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(count_dark(image, QRect(0, 0, image.width(), image.height())), 500);
  windows.SendClose(window);
  pump();
}

// The relationship's attribute inspector as the agent opens it (a double click on the line, the
// diagram's Edit, the tree pane), and the MYSQL 5 script of the model it was edited in.
class RelationInspectorTest : public ModelBrowserWindowsTest {
 protected:
  void SetUp() override {
    ModelBrowserWindowsTest::SetUp();
    if (HasFatalFailure()) return;
    templateHost.activeModel = model.Get();
    previousTemplateHost = set_template_host(&templateHost);
    previousScriptHost = set_script_host(&scriptHost);
  }
  void TearDown() override {
    if (tClassX* open = Window()) windows.SendClose(open);
    pump();
    engine.Reset(nullptr);
    set_script_host(previousScriptHost);
    set_template_host(previousTemplateHost);
    ModelBrowserWindowsTest::TearDown();
  }

  tDalvoPIBrowserView* Window() {
    return agent ? dynamic_cast<tDalvoPIBrowserView*>(agent->Browser(tObjKey::kRelation)) : nullptr;
  }
  tPropertyInspector* RelationInspector() {
    tDalvoPIBrowserView* window = Window();
    tDalvoCompositPIBrowser* composite = window != nullptr ? window->GetInspectorBrowser() : nullptr;
    return composite != nullptr ? composite->GetInspector() : nullptr;
  }
  // The text of a relationship's column as the inspector's source gives it.
  static std::string Shown(tBrowserClient* client, int32_t record, const char* name) {
    auto* rows = dynamic_cast<tXbaseBrowserClient*>(client);
    tString text;
    if (rows == nullptr || !rows->GetCellValueByName(record, name, text)) return "?";
    return tString(text.Trim()).Str();
  }
  // The stored column of the relationship, read afresh from the model's DDREL.
  std::string Stored(const char* name) {
    tRef<tDescriptor> stored(model->GetRelationById(relationId));
    auto* row = dynamic_cast<tRelationDescr*>(stored.Get());
    if (row == nullptr) return "?";
    const int32_t handle = row->FindText(name);
    if (handle < 0) return "?";
    tString text;
    row->GetField(text, handle);
    return tString(text.Trim()).Str();
  }
  // The script of "Create / Drop Objects From DataBase" with every kind created.
  std::string GenerateCreateScript(const std::string& name) {
    const std::string file = temp / name;
    tCrDBSet* set = model_crdb_set(model.Get());
    for (int32_t position = 1; position <= set->Count(); ++position) set->SetActionAt(position, kCrDBCreate);
    tRef<tNumList> created(new tNumList(true));
    if (!engine) engine.Reset(new tTclObj);
    tDdlScriptGenerator generator(model.Get(), set, created.Get(), &ddlHost, engine.Get(), nullptr);
    generator.GenerateScript(file.c_str(), false);
    return file;
  }

  template_test::tRecordingHost templateHost;
  tTemplateHost* previousTemplateHost = nullptr;
  ddl_test::tHostDouble ddlHost{templateHost.calls};
  ddl_test::tScriptHostDouble scriptHost;
  tScriptHost* previousScriptHost = nullptr;
  tRef<tTclObj> engine;
};

// The agent's browse of the relationship opens one inspector window over that one record: its
// picker names it, every attribute is a row (no layout is stored yet), the rules and the
// cardinality among them; a second browse brings the same window back. Grabbed and looked at.
TEST_F(RelationInspectorTest, TheRelationshipOpensInItsInspectorWithRulesAndCardinality) {
  ASSERT_GT(relationId, 0);
  agent->BrowseRelation(tObjKey(tObjKey::kRelation, relationId));
  pump();
  tDalvoPIBrowserView* window = Window();
  ASSERT_NE(window, nullptr) << "the browse opened no inspector";
  EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
  tPropertyInspector* inspector = RelationInspector();
  ASSERT_NE(inspector, nullptr);
  tBrowserClient* client = inspector->GetClient();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(RowCount(client), 1) << "the one relationship";
  const int32_t record = inspector->GetCurrentRecord();
  ASSERT_GT(record, 0);
  EXPECT_EQ(inspector->GetPropertyList()->GetCount(), client->GetFieldCount()) << "every attribute a row";
  for (const char* name : {"E_DEL_RULE", "E_UPD_RULE", "CARDINAL", "TYPE"}) {
    auto* rows = dynamic_cast<tXbaseBrowserClient*>(client);
    ASSERT_NE(rows, nullptr);
    EXPECT_GE(inspector->RowOfField(rows->FindField(name)), 0) << name;
  }
  EXPECT_EQ(Shown(client, record, "TYPE"), Stored("TYPE"));
  EXPECT_EQ(Shown(client, record, "CARDINAL"), Stored("CARDINAL"));
  EXPECT_EQ(Shown(client, record, "E_DEL_RULE"), Stored("E_DEL_RULE"));
  const QImage picture = grab(window->GetHandle(), "relation_inspector");
  ASSERT_FALSE(picture.isNull());
  const tRect windowArea = window->GetArea();
  const tRect listArea = inspector->GetPropertyList()->GetWindowArea();
  EXPECT_GT(count_dark(picture, QRect(listArea.x - windowArea.x + 4, listArea.y - windowArea.y + 4,
                                      listArea.width - 8, listArea.height - 8)),
            100)
      << "the list shows its rows";
  // Down to the rules and the cardinality, as the user scrolls to them.
  auto* rows = dynamic_cast<tXbaseBrowserClient*>(client);
  inspector->GoToField(rows->FindField("CARDINAL"));
  inspector->GoToField(rows->FindField("E_DEL_RULE"));
  pump();
  const QImage rules = grab(window->GetHandle(), "relation_inspector_rules");
  ASSERT_FALSE(rules.isNull());

  agent->BrowseRelation(tObjKey(tObjKey::kRelation, relationId));
  pump();
  EXPECT_EQ(Window(), window) << "the same window, brought to the top";
}

// The delete rule set to cascade in the inspector (the foreign key declared and the integrity
// enforced first, as the rule cells ask) is in DDREL once the window closes, and the model's
// MYSQL 5 script declares the foreign key ON DELETE CASCADE; the script runs on MariaDB.
TEST_F(RelationInspectorTest, ACascadeSetInTheInspectorReachesDdrelAndTheScript) {
  agent->BrowseRelation(tObjKey(tObjKey::kRelation, relationId));
  pump();
  tPropertyInspector* inspector = RelationInspector();
  ASSERT_NE(inspector, nullptr);
  const int32_t record = inspector->GetCurrentRecord();
  ASSERT_GT(record, 0);
  ASSERT_TRUE(EditCell(inspector, record, "DECLARE_FK", "Yes"));
  ASSERT_TRUE(EditCell(inspector, record, "ENFORCE_RI", TrueText));
  ASSERT_TRUE(EditCell(inspector, record, "E_DEL_RULE", "Cascade"));
  EXPECT_EQ(Shown(inspector->GetClient(), record, "E_DEL_RULE"), "C");
  grab(Window()->GetHandle(), "relation_inspector_cascade");

  // The close box, as the user closes the window.
  tRef<tDalvoPIBrowserView> window(Window());
  SendMessageA(window->GetHandle(), WM_CLOSE, 0, 0);
  pump();
  EXPECT_EQ(Window(), nullptr) << "the agent let go of the window";
  EXPECT_TRUE(window->IsDead());
  EXPECT_EQ(Stored("E_DEL_RULE"), "C");
  EXPECT_EQ(Stored("DECLARE_FK"), "Y");
  EXPECT_EQ(Stored("ENFORCE_RI"), "T");

  const std::string file = GenerateCreateScript("cascade.sql");
  const std::string script = read_file(file);
  ASSERT_FALSE(script.empty());
  EXPECT_NE(script.find("ON DELETE CASCADE"), std::string::npos) << script;

  mariadb_test::tMariaDbServer& server = mariadb_test::tMariaDbServer::Shared();
  if (!server.Available()) {
    if (!server.IsMissingPackage()) FAIL() << server.SkipReason();
    GTEST_SKIP() << "MariaDB tests skipped: " << server.SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server.CreateDatabase("cascade_model", output)) << output;
  ASSERT_TRUE(server.RunScript("cascade_model", file, output)) << output << "\n" << script;
  ASSERT_TRUE(
      server.Query("cascade_model",
                   "SELECT TABLE_NAME, REFERENCED_TABLE_NAME, DELETE_RULE FROM "
                   "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = 'cascade_model'",
                   output))
      << output;
  EXPECT_EQ(output, "ORDERS\tCUSTOMER\tCASCADE\n") << script;
}

// A sub-category opens in an inspector window of its own: its one record with every attribute a
// row; the discriminator typed there is in the model once the window closes. Browsing the
// relationship then closes nothing of it twice and opens the relationship's window instead.
TEST_F(RelationInspectorTest, TheSubCategoryOpensInItsInspectorAndKeepsItsEdit) {
  tRef<tDescriptor> created(
      agent->CreateSubCategory(tObjKey(tObjKey::kEntity, customer), tObjKey(tObjKey::kEntity, orders)));
  auto* subCategory = dynamic_cast<tSubCatDescr*>(created.Get());
  ASSERT_NE(subCategory, nullptr);
  const int32_t subCategoryId = subCategory->GetId();
  agent->BrowseSubCategory(tObjKey(tObjKey::kSubCategory, subCategoryId));
  pump();
  auto* window = dynamic_cast<tDalvoPIBrowserView*>(agent->Browser(tObjKey::kSubCategory));
  ASSERT_NE(window, nullptr) << "the browse opened no inspector";
  tDalvoCompositPIBrowser* composite = window->GetInspectorBrowser();
  ASSERT_NE(composite, nullptr);
  tPropertyInspector* inspector = composite->GetInspector();
  ASSERT_NE(inspector, nullptr);
  tBrowserClient* client = inspector->GetClient();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(RowCount(client), 1) << "the one sub-category";
  EXPECT_EQ(inspector->GetPropertyList()->GetCount(), client->GetFieldCount());
  const int32_t record = inspector->GetCurrentRecord();
  ASSERT_GT(record, 0);
  EXPECT_EQ(Shown(client, record, "I_ENTITY"), std::to_string(customer));
  ASSERT_TRUE(EditCell(inspector, record, "DISCRIMIN", "KIND"));
  const QImage picture = grab(window->GetHandle(), "subcategory_inspector");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(count_dark(picture, QRect(0, 0, picture.width(), picture.height())), 100);

  tRef<tDalvoPIBrowserView> held(window);
  SendMessageA(window->GetHandle(), WM_CLOSE, 0, 0);
  pump();
  EXPECT_EQ(agent->Browser(tObjKey::kSubCategory), nullptr) << "the agent let go of the window";
  tRef<tDescriptor> stored(model->GetSubCatById(subCategoryId));
  auto* row = dynamic_cast<tSubCatDescr*>(stored.Get());
  ASSERT_NE(row, nullptr);
  tString discriminator;
  row->GetField(discriminator, row->FindText("DISCRIMIN"));
  EXPECT_EQ(std::string(tString(discriminator.Trim()).Str()), "KIND");

  agent->BrowseRelation(tObjKey(tObjKey::kRelation, relationId));
  pump();
  EXPECT_NE(Window(), nullptr);
  EXPECT_EQ(agent->Browser(tObjKey::kSubCategory), nullptr);
}

}  // namespace
}  // namespace model_browser_windows_test
}  // namespace browsers_test
