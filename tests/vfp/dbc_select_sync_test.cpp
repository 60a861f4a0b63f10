// The container check selection: its rules without windows (the "Object Count" texts, the letter a
// container opens with, which containers the check wants), the rows over a Visual FoxPro model
// (the objects each container holds, the diagram's boxes, the fall-back stored at once), the
// objects the picker offers and how a pick is stored, and the OK that refuses an empty or
// incomplete choice or prepares the model (marks from the diagram, the views' SQL, the integrity
// check); then the dialog offscreen (the controls a row enables, the choices written at once, the
// picker through its seam, the warnings of OK), the agents' seam, and a grab.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/outside_run_dialogs.h"
#include "agents/pick_dialog_seam.h"
#include "codegen/commands/view_sql_seam.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/objects/connection_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "graphics/rectangle.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text/res_module.h"
#include "model/data_model.h"
#include "platform/win32/test_seam.h"
#include "tests/codegen/template_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "vfp/dbc_check_selection.h"
#include "vfp/dialog/dbc_select_sync_dialog.h"
#include "vfp/dialog/dbc_sync_dialogs.h"

namespace dbc_select_sync_test {

namespace {

using reverse_dialog_test::click;
using reverse_dialog_test::enabled;
using reverse_dialog_test::grab;
using reverse_dialog_test::layout_problems;
using reverse_dialog_test::lines_of;
using reverse_dialog_test::pump;
using Lines = std::vector<std::string>;
using O = tDbcPrepareOutcome;

// ---------------------------------------------------------------------------------------------
// The rules without windows

class DbcCheckRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tResModule::Get().SetLibrary(test_resource_library())); }
};

TEST_F(DbcCheckRulesTest, TheObjectCountFollowsTheLetterAndTheRowsCounts) {
  struct tCase {
    const char* label;
    char letter;
    bool known;  // the container is a row with counts
    bool hasObjects;
    int32_t listed, diagramCode;
    const char* text;
  };
  const tCase cases[] = {
      {"all", 'A', true, true, 3, 0, "All"},
      {"all in diagram", 'D', true, true, 0, 1, "All (D)"},
      {"listed", 'L', true, true, 2, 0, "2"},
      {"none listed", 'L', true, true, 0, 0, "0"},
      {"selected in diagram: the code less one", 'S', true, true, 0, 4, "3 (D)"},
      {"none", 'N', true, true, 5, 3, "None"},
      {"another letter", 'X', true, true, 1, 1, ""},
      {"a blank letter", ' ', true, true, 1, 1, ""},
      {"no objects, whatever the letter", 'A', true, false, 0, 0, "None"},
      {"no objects with list", 'L', true, false, 0, 0, "None"},
      {"no objects with another letter", 'X', true, false, 0, 0, "None"},
      {"not a row yet: all", 'A', false, false, 0, 0, "All"},
      {"not a row yet: all in diagram", 'D', false, false, 0, 0, "All (D)"},
      {"not a row yet: no count for list", 'L', false, false, 0, 0, ""},
      {"not a row yet: no count for selected", 'S', false, false, 0, 0, ""},
      {"not a row yet: none", 'N', false, false, 0, 0, "None"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    const tDbcCheckRow row{7, test.listed, test.hasObjects, test.diagramCode};
    EXPECT_STREQ(dbc_object_count_text(test.letter, test.known ? &row : nullptr).Str(), test.text);
  }
}

TEST_F(DbcCheckRulesTest, TheDiagramDecidesTheOpeningLetterAndTheLetterWhetherTheCheckWantsIt) {
  struct tFallback {
    char letter;
    int32_t diagramCode;
    char opened;
  };
  const tFallback fallbacks[] = {{'S', 0, 'L'}, {'S', 1, 'L'}, {'S', 2, 'S'}, {'D', 0, 'A'}, {'D', 1, 'D'},
                                 {'D', 3, 'D'}, {'A', 0, 'A'}, {'L', 0, 'L'}, {'N', 0, 'N'}, {' ', 0, ' '}};
  for (const tFallback& test : fallbacks)
    EXPECT_EQ(dbc_fallback_letter(test.letter, test.diagramCode), test.opened)
        << test.letter << " with code " << test.diagramCode;

  struct tWanted {
    const char* label;
    bool freeTables, checkSp, checkCm;
    char letter;
    bool hasObjects;
    int32_t listed;
    bool wanted;
  };
  const tWanted cases[] = {
      {"stored procedures with none", false, true, false, 'N', false, 0, true},
      {"comments with none", false, false, true, 'N', true, 0, true},
      {"free tables' flags do not count", true, true, true, 'N', true, 0, false},
      {"all", false, false, false, 'A', true, 0, true},
      {"all without objects", false, false, false, 'A', false, 0, false},
      {"all in diagram", false, false, false, 'D', true, 0, true},
      {"selected in diagram", false, false, false, 'S', true, 0, true},
      {"a list with picks", false, false, false, 'L', true, 2, true},
      {"a list without picks", false, false, false, 'L', true, 0, false},
      {"none", false, false, false, 'N', true, 3, false},
      {"another letter", false, false, false, 'X', true, 3, false},
      {"free tables, all", true, false, false, 'A', true, 0, true},
  };
  for (const tWanted& test : cases) {
    SCOPED_TRACE(test.label);
    const tDbcCheckRow row{1, test.listed, test.hasObjects, 0};
    EXPECT_EQ(dbc_check_wanted(test.freeTables, test.checkSp, test.checkCm, test.letter, row), test.wanted);
  }
}

// ---------------------------------------------------------------------------------------------
// A Visual FoxPro model

// An entity or view box of a diagram, of a fixed size.
class tTestBox : public tErdVertex {
 public:
  tTestBox(int32_t key, tLocation position, int32_t boxKind)
      : tErdVertex(key, position, 0, kNormal), kind_(boxKind) {
    Relayout();
  }
  int32_t GetKind() override { return kind_; }
  void Relayout() override {
    RemoveAll();
    Add(new tRectangle({0, 0, 40, 30}, tGState(), false, false));
    RecalcBounds();
    SetFrameRect(GetOwnBounds());
  }
  void DrawObject(tPainter&, const tRect*) override {}
  void DrawMarks(tPainter&, const tRect&) override {}

 private:
  int32_t kind_;
};

// The model "Shop" of VFP whose containers are appended by their descriptor and given their
// values as the container page gives them, entities made by the entity tool, views by the views'
// descriptor and connections by theirs; the objects' containers and flags written as the
// container page's "Manage..." and the picker write them.
class DbcSelectSyncTest : public template_test::tTemplateTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
  // The statement of a built view, as a system's VIEW BUILD template writes it.
  void PrepareData() override {
    model_test::append_row(dataFolder + "/ddl", {{"DBMS", "VFP"},
                                                 {"OBJECT", "VIEW"},
                                                 {"TYPE", "BUILD"},
                                                 {"ACTION", "0"},
                                                 {"CODE", "set ::_view_statement [_view_select 0]"}});
  }

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    install_view_template_runner();
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "DALVO.INI");
    previousPicker = set_pick_answerer(nullptr);
    // The test's containers only: the one the new model was given goes as "Delete" removes it.
    while (Containers()->First() > 0) ASSERT_TRUE(Containers()->DeleteAt(Containers()->First()));
  }
  void TearDown() override {
    set_pick_answerer(previousPicker);
    win32_remove_script();
    diagram.Reset(nullptr);
    view.reset();
    tTemplateTest::TearDown();
  }

  tDbcsDescr* Containers() { return static_cast<tDbcsDescr*>(model->GetDbcsDescr()); }

  static void Put(tDescriptor* row, const std::vector<std::pair<const char*, std::string>>& values) {
    ASSERT_NE(row, nullptr);
    for (const auto& [field, value] : values)
      EXPECT_TRUE(row->PutField(value.c_str(), row->FindText(field))) << field << "=" << value;
    row->Flush();
  }

  // A container as "New..." makes one, with its check choice; its IDENTIFIER.
  int32_t AddDbc(const std::string& name, char letter, const std::string& locationDb = "c:\\data\\db",
                 bool storedProcedures = false, bool comments = false) {
    const int32_t record = Containers()->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tDescriptor> dbc(Containers()->GetItem(record));
    Put(dbc.Get(), {{"NAME", name},
                    {"LOCATIONDB", locationDb},
                    {"CHECK_VFP", std::string(1, letter)},
                    {"CHECK_SP", storedProcedures ? "T" : "F"},
                    {"CHECK_CM", comments ? "T" : "F"}});
    return object_long(dbc.Get(), "IDENTIFIER");
  }
  int32_t AddFreeTables(char letter, const std::string& location = "c:\\data\\free") {
    Containers()->EnsureFreeTables(false);
    tRef<tDescriptor> dbc(Containers()->GetItem(Containers()->FindName(kFreeTablesName)));
    Put(dbc.Get(), {{"LOCATION", location}, {"CHECK_VFP", std::string(1, letter)}});
    return object_long(dbc.Get(), "IDENTIFIER");
  }
  void SetDefaults(int32_t tables, int32_t views) {
    model->PutSetting("I_DBCDEF", std::to_string(tables).c_str());
    model->PutSetting("I_VIEWSDBC", std::to_string(views).c_str());
  }
  std::string DbcText(int32_t id, const char* field) {
    tRef<tDescriptor> dbc(model->GetDbcById(id));
    return dbc ? std::string(object_text(dbc.Get(), field).Str()) : std::string("<gone>");
  }

  // An entity of the container; its IDENTIFIER.
  int32_t AddTable(int32_t id, const std::string& name, int32_t container, bool picked = false,
                   const char* dbms = "VFP", bool attached = false) {
    AddEntity(id, name);
    tRef<tDescriptor> entity(model->GetEntityById(id));
    Put(entity.Get(), {{"I_DBC", std::to_string(container)},
                       {"DBMS", dbms},
                       {"CHECK_VFP", picked ? "T" : "F"},
                       {"ATTACHED", attached ? "T" : "F"}});
    return id;
  }
  // A view of the entity in the container; its IDENTIFIER.
  int32_t AddView(const std::string& name, int32_t entity, int32_t container, bool picked = false,
                  const std::string& sql = "") {
    tRef<tEntityLogViewsDescr> views(new tEntityLogViewsDescr(model.Get(), entity));
    const int32_t record = views->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tDescriptor> row(views->GetItem(record));
    Put(row.Get(), {{"V_NAME", name},
                    {"I_DBC", std::to_string(container)},
                    {"CHECK_VFP", picked ? "T" : "F"},
                    {"SQL", sql}});
    return object_long(row.Get(), "IDENTIFIER");
  }
  int32_t AddConnection(const std::string& name, int32_t container, bool picked = false) {
    tRef<tConectionsDescr> connections(new tConectionsDescr(model.Get()));
    const int32_t record = connections->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tDescriptor> row(connections->GetItem(record));
    Put(row.Get(),
        {{"CON_NAME", name}, {"I_DBC", std::to_string(container)}, {"CHECK_VFP", picked ? "T" : "F"}});
    return object_long(row.Get(), "IDENTIFIER");
  }
  std::string Flag(tDescriptor* row) { return row ? object_text(row, "CHECK_VFP").Str() : "<gone>"; }
  std::string EntityFlag(int32_t id) { return Flag(tRef<tDescriptor>(model->GetEntityById(id)).Get()); }
  std::string ViewFlag(int32_t id) { return Flag(tRef<tDescriptor>(model->GetLogViewById(id)).Get()); }
  std::string ConnectionFlag(int32_t id) {
    return Flag(tRef<tDescriptor>(model->GetConnectionById(id)).Get());
  }
  std::string ViewSql(int32_t id) {
    tRef<tDescriptor> row(model->GetLogViewById(id));
    return row ? object_text(row.Get(), "SQL").Str() : "<gone>";
  }

  // A diagram of the model holding boxes of the objects (entity or view keys); selected ones marked.
  tErd* MakeDiagram(const std::vector<std::pair<tObjKey, bool>>& placed) {
    diagram.Reset(new tErd(nullptr, tStr("Main"), tStr(""), nullptr));
    int32_t x = 100;
    for (const auto& [key, selected] : placed) {
      auto* box = new tTestBox(key.GetValue(), {x, 100},
                               key.GetKind() == tObjKey::kView ? kErdLogicalView : kErdEntity);
      diagram->AddObject(box, false);
      if (selected) diagram->AddToSelection(box);
      x += 100;
    }
    return diagram.Get();
  }

  static Lines Texts(tDbcCheckSelection& selection) {
    Lines lines;
    for (int32_t row = 1; row <= selection.RowCount(); ++row)
      lines.emplace_back(selection.RowText(row).Str());
    return lines;
  }
  static std::string Labels(const std::vector<tDbcPickEntry>& entries) {
    std::string text;
    for (const tDbcPickEntry& entry : entries)
      text += (text.empty() ? "" : ", ") + entry.name + (entry.selected ? "*" : "") + "#" +
              std::to_string(entry.position);
    return text;
  }

  // The user picks a row of the list: the list tells the dialog of the change.
  static void Pick(tDbcSelectSyncDialog& dialog, int32_t row) {
    tListBox* list = dialog.GetList();
    list->SetSelection(row);
    SendMessageA(GetParent(list->GetHandle()), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    pump();
  }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tErd> diagram;
  tPickAnswerer previousPicker;
};

// The rows: every container in identifier order and the free tables last, each with the objects
// that belong to it; attached tables, tables of other systems and objects of no row count nowhere.
TEST_F(DbcSelectSyncTest, TheRowsCountTheObjectsOfEachContainerAndTheFreeTablesComeLast) {
  const int32_t free = AddFreeTables('A');
  const int32_t sales = AddDbc("SALES", 'A');
  const int32_t stock = AddDbc("STOCK", 'L');
  const int32_t empty = AddDbc("EMPTY", 'L');
  const int32_t odd = AddDbc("ODD", 'X');
  SetDefaults(sales, stock);
  AddTable(101, "ORDERS", 0, true);                   // the default container's
  AddTable(102, "LINES", sales);                      // by its container
  AddTable(103, "ITEMS", stock, true);                // picked
  AddTable(104, "SHELVES", stock, true);              // picked
  AddTable(105, "REMOTE", stock, true, "VFP", true);  // attached: nowhere
  AddTable(106, "OLDLIST", 0, true, "FOXPRO");        // a free table
  AddTable(107, "OTHER", empty, true, "MYSQL 5");     // another system: nowhere
  AddView("V_ORDERS", 101, 0, true);                  // the views container's
  AddView("V_LINES", 102, sales);
  AddConnection("C_SHOP", 0);  // the views container's
  AddConnection("C_SALES", sales, true);

  tDbcCheckSelection selection(model.Get(), {});
  selection.Load();
  ASSERT_EQ(selection.RowCount(), 5);
  EXPECT_EQ(selection.DefaultDbcId(), sales);
  EXPECT_EQ(selection.ViewsDbcId(), stock);
  struct tRowCase {
    int32_t id, listed;
    bool hasObjects;
    const char* text;
  };
  const tRowCase rows[] = {{sales, 2, true, "SALES\tAll"},
                           {stock, 3, true, "STOCK\t3"},
                           {empty, 0, false, "EMPTY\tNone"},
                           {odd, 0, false, "ODD\tNone"},
                           {free, 1, true, "FREE TABLES\tAll"}};
  for (int32_t row = 1; row <= 5; ++row) {
    const tRowCase& expected = rows[row - 1];
    SCOPED_TRACE(expected.text);
    EXPECT_EQ(selection.Row(row).dbcId, expected.id);
    EXPECT_EQ(selection.Row(row).listed, expected.listed);
    EXPECT_EQ(selection.Row(row).hasObjects, expected.hasObjects);
    EXPECT_EQ(selection.Row(row).diagramCode, 0);
    EXPECT_EQ(std::string(selection.RowText(row).Str()), expected.text);
    EXPECT_EQ(selection.RowOfDbc(expected.id), row);
  }
  EXPECT_TRUE(selection.IsFreeTables(5));
  EXPECT_FALSE(selection.IsFreeTables(1));
  // Outside the rows nothing is found.
  EXPECT_EQ(tRef<tDbcDescr>(selection.GetDbcAt(0)).Get(), nullptr);
  EXPECT_EQ(tRef<tDbcDescr>(selection.GetDbcAt(6)).Get(), nullptr);
  EXPECT_EQ(selection.Row(0).dbcId, 0);

  // A model without containers has no rows.
  for (int32_t row = 5; row >= 1; --row) ASSERT_TRUE(Containers()->DeleteAt(Containers()->First()));
  tDbcCheckSelection none(model.Get(), {});
  none.Load();
  EXPECT_EQ(none.RowCount(), 0);
}

// The diagram: a container counts the boxes of its own entities and views; a letter the diagram
// cannot serve falls back, and the fall-back is stored at once.
TEST_F(DbcSelectSyncTest, TheDiagramCodesAndTheFallBackOfLettersItCannotServe) {
  struct tCase {
    const char* label;
    char letter;
    std::vector<std::pair<int, bool>> boxes;  // which of the container's objects (0, 1: tables, 2: view)
    int32_t code;
    char opened;
    const char* text;
  };
  const tCase cases[] = {
      {"selected boxes serve S", 'S', {{0, true}, {1, false}}, 2, 'S', "SALES\t1 (D)"},
      {"a selected view serves S", 'S', {{2, true}}, 2, 'S', "SALES\t1 (D)"},
      {"S with nothing selected opens as L", 'S', {{0, false}, {1, false}}, 1, 'L', "SALES\t1"},
      {"S without boxes opens as L", 'S', {}, 0, 'L', "SALES\t1"},
      {"D without boxes opens as A", 'D', {}, 0, 'A', "SALES\tAll"},
      {"D with a box stays", 'D', {{1, false}}, 1, 'D', "SALES\tAll (D)"},
      {"two of three selected", 'S', {{0, true}, {1, true}, {2, false}}, 3, 'S', "SALES\t2 (D)"},
      {"A is kept whatever the diagram", 'A', {{0, true}}, 2, 'A', "SALES\tAll"},
  };
  const int32_t sales = AddDbc("SALES", 'A');
  const int32_t stock = AddDbc("STOCK", 'A');
  AddFreeTables('S');
  SetDefaults(sales, sales);
  const int32_t objects[] = {AddTable(101, "ORDERS", sales, true), AddTable(102, "LINES", 0),
                             AddView("V_ORDERS", 101, 0)};
  AddTable(103, "ITEMS", stock);
  AddTable(104, "OLDLIST", 0, false, "FOXPRO");  // a free table: never the default container's
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    tRef<tDescriptor> dbc(model->GetDbcById(sales));
    Put(dbc.Get(), {{"CHECK_VFP", std::string(1, test.letter)}});
    // The box of another container's table never counts.
    tDbcDiagramBoxes planted{{tObjKey::kEntity, 103, true}, {tObjKey::kEntity, 104, true}};
    for (const auto& [object, selected] : test.boxes)
      planted.push_back({object == 2 ? tObjKey::kView : tObjKey::kEntity, objects[object], selected});
    tDbcCheckSelection selection(model.Get(), planted);
    selection.Load();
    EXPECT_EQ(selection.Row(1).diagramCode, test.code);
    EXPECT_EQ(DbcText(sales, "CHECK_VFP"), std::string(1, test.opened));
    EXPECT_EQ(std::string(selection.RowText(1).Str()), test.text);
    EXPECT_EQ(selection.Row(3).diagramCode, 2) << "the free tables' own box";
    EXPECT_EQ(selection.Letter(3), 'S');
  }
}

// The picker's entries: the container's tables by their title upper-cased, then its views and
// connections by name, each numbered in the order offered and picked when its CHECK_VFP is 'T'.
TEST_F(DbcSelectSyncTest, ThePickerOffersTheObjectsOfTheContainerInItsOrder) {
  const int32_t sales = AddDbc("SALES", 'L');
  const int32_t stock = AddDbc("STOCK", 'L');
  const int32_t free = AddFreeTables('L');
  SetDefaults(sales, sales);
  AddTable(101, "beta", sales, true);
  AddTable(102, "Alpha", 0);
  AddTable(103, "GAMMA", sales);
  AddTable(104, "ALPHA2", sales, false, "VFP", true);  // attached: not offered
  AddTable(105, "DELTA", stock, true);
  AddTable(106, "OLDLIST", 0, true, "FOXPRO");
  AddTable(107, "FREEVFP", free);
  AddView("V_ZED", 101, 0, true);
  AddView("V_ALPHA", 101, sales);
  AddView("V_STOCK", 105, stock);
  AddConnection("C_SHOP", 0);
  AddConnection("C_STOCK", stock, true);

  tDbcCheckSelection selection(model.Get(), {});
  selection.Load();
  struct tCase {
    int32_t row;
    const char* entries;
  };
  const tCase cases[] = {
      {1, "Alpha#1, beta*#2, GAMMA#3, V_ALPHA (V)#4, V_ZED (V)*#5, C_SHOP (C)#6"},
      {2, "DELTA*#1, V_STOCK (V)#2, C_STOCK (C)*#3"},
      {3, "FREEVFP#1, OLDLIST*#2"},  // only tables for the free tables
      {0, ""},
  };
  for (const tCase& test : cases)
    EXPECT_EQ(Labels(selection.PickEntries(test.row)), test.entries) << test.row;
}

// A pick is written into each object's own CHECK_VFP, kind by kind, even where an entity, a view
// and a connection share an IDENTIFIER; the row counts the picked entries.
TEST_F(DbcSelectSyncTest, APickIsStoredOnEachObjectByItsKind) {
  const int32_t sales = AddDbc("SALES", 'L');
  SetDefaults(sales, sales);
  constexpr int32_t kShared = 1201;
  AddTable(kShared, "ORDERS", sales, true);
  NextIdentifier(ID_ENTV, kShared);
  ASSERT_EQ(AddView("V_ORDERS", kShared, sales), kShared);
  NextIdentifier(ID_CON, kShared);
  ASSERT_EQ(AddConnection("C_ORDERS", sales, true), kShared);
  tDbcCheckSelection selection(model.Get(), {});
  selection.Load();
  ASSERT_EQ(selection.Row(1).listed, 2);

  using E = tDbcPickEntry;
  const E entity{E::kEntity, kShared, "ORDERS"};
  const E viewEntry{E::kView, kShared, "V_ORDERS (V)"};
  const E connection{E::kConnection, kShared, "C_ORDERS (C)"};
  const E gone{E::kEntity, 999, "GONE"};
  struct tCase {
    const char* label;
    std::vector<E> selected, available;
    const char *entityFlag, *viewFlag, *connectionFlag;
    int32_t listed;
    const char* text;
  };
  const tCase cases[] = {
      {"the view picked alone", {viewEntry}, {entity, connection}, "F", "T", "F", 1, "SALES\t1"},
      {"all three", {entity, viewEntry, connection}, {}, "T", "T", "T", 3, "SALES\t3"},
      {"a gone entry still counts", {connection, gone}, {entity, viewEntry}, "F", "F", "T", 2, "SALES\t2"},
      {"none picked", {}, {entity, viewEntry, connection, gone}, "F", "F", "F", 0, "SALES\t0"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    selection.ApplyPick(1, test.selected, test.available);
    EXPECT_EQ(EntityFlag(kShared), test.entityFlag);
    EXPECT_EQ(ViewFlag(kShared), test.viewFlag);
    EXPECT_EQ(ConnectionFlag(kShared), test.connectionFlag);
    EXPECT_EQ(selection.Row(1).listed, test.listed);
    EXPECT_EQ(std::string(selection.RowText(1).Str()), test.text);
  }
}

// OK's validation: the first wanted container without its location stops it; nothing wanted is
// refused; the containers generating RI code are remembered whether wanted or not.
TEST_F(DbcSelectSyncTest, OkRefusesAMissingLocationOrAnEmptyChoice) {
  struct tDbc {
    const char* name;
    char letter;
    const char* location;
    bool sp, genRi, withTable;
    const char* storProc;
  };
  struct tCase {
    const char* label;
    std::vector<tDbc> containers;
    bool freeTables;  // a free-tables container with letter A and one table
    const char* freeLocation;
    O outcome;
    const char* failedName;
    std::vector<std::string> riFiles;
  };
  const tCase cases[] = {
      {"stored procedures with none are wanted and need the location",
       {{"SALES", 'N', "", true, false, true, ""}},
       false,
       "",
       O::kDbcLocation,
       "SALES",
       {}},
      {"a list without picks is not wanted",
       {{"SALES", 'L', "", false, false, true, ""}},
       false,
       "",
       O::kNothingWanted,
       "",
       {}},
      {"a container without objects is not wanted",
       {{"SALES", 'A', "", false, false, false, ""}},
       false,
       "",
       O::kNothingWanted,
       "",
       {}},
      {"the free tables need their location", {}, true, "", O::kFreeTablesLocation, "", {}},
      {"the first wanted container that fails stops",
       {{"SALES", 'N', "", false, false, true, ""},
        {"STOCK", 'A', "", false, false, true, ""},
        {"HR", 'A', "", false, false, true, ""}},
       false,
       "",
       O::kDbcLocation,
       "STOCK",
       {}},
      {"stored procedures of a second container need its location",
       {{"SALES", 'A', "c:\\db", true, true, true, "sales.prg"}, {"STOCK", 'N', "", true, false, true, ""}},
       false,
       "",
       O::kDbcLocation,
       "STOCK",
       {}},
      {"ready, with the RI containers in order whether wanted or not",
       {{"SALES", 'A', "c:\\db", true, true, true, "sales.prg"},
        {"HR", 'N', "", false, true, false, "hr.prg"},
        {"STOCK", 'L', "c:\\db", true, true, true, "stock.prg"}},
       true,
       "c:\\free",
       O::kReady,
       "",
       {"sales.prg", "stock.prg"}},
      {"ready on the free tables alone",
       {{"HR", 'N', "", false, true, false, ""}},
       true,
       "c:\\free",
       O::kReady,
       "",
       {}},
  };
  int32_t nextTable = 201;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    while (Containers()->First() > 0) ASSERT_TRUE(Containers()->DeleteAt(Containers()->First()));
    for (const tDbc& dbc : test.containers) {
      const int32_t id = AddDbc(dbc.name, dbc.letter, dbc.location, dbc.sp);
      tRef<tDescriptor> row(model->GetDbcById(id));
      Put(row.Get(), {{"GEN_RI", dbc.genRi ? "T" : "F"}, {"STORPROC", dbc.storProc}});
      if (dbc.withTable) {
        const int32_t table = nextTable++;
        AddTable(table, "T" + std::to_string(table), id);
      }
    }
    if (test.freeTables) {
      const int32_t table = nextTable++;
      AddTable(table, "F" + std::to_string(table), AddFreeTables('A', test.freeLocation));
    }
    tDbcCheckSelection selection(model.Get(), {});
    selection.Load();
    std::vector<int32_t> riIds;
    std::vector<tString> riFiles;
    const tDbcPrepareResult result = selection.Validate(riIds, riFiles);
    EXPECT_EQ(result.outcome, test.outcome);
    EXPECT_EQ(std::string(result.failedName.Str()), test.failedName);
    if (result.outcome != O::kReady) continue;
    std::vector<std::string> files;
    for (const tString& file : riFiles) files.emplace_back(file.Str());
    EXPECT_EQ(files, test.riFiles);
    EXPECT_EQ(riIds.size(), files.size());
  }
}

// OK's preparation: "All In Diagram" and "Selected in Diagram" take their marks from the diagram
// (connections always), other containers keep theirs; the views of "All" and of the "List" picks
// get their statement built again, the others keep what is stored.
TEST_F(DbcSelectSyncTest, OkMarksFromTheDiagramAndRebuildsTheSqlOfAllAndListedViews) {
  const int32_t inDiagram = AddDbc("INDIAGRAM", 'D');
  const int32_t selected = AddDbc("SELECTED", 'S');
  const int32_t all = AddDbc("ALL", 'A');
  const int32_t listed = AddDbc("LISTED", 'L');
  SetDefaults(inDiagram, all);
  AddTable(101, "SHOWN", 0);                  // D, with a box
  AddTable(102, "HIDDEN", inDiagram, true);   // D, no box: loses its mark
  AddTable(103, "PICKED", selected);          // S, selected box
  AddTable(104, "UNPICKED", selected, true);  // S, box not selected
  AddTable(105, "ABSENT", selected, true);    // S, no box
  AddTable(106, "KEPT", listed, true);        // L: untouched
  AddTable(107, "ALLTABLE", all);             // A: untouched
  const int32_t dView = AddView("V_SHOWN", 101, inDiagram, false, "PLANTED D");
  const int32_t sView = AddView("V_PICKED", 103, selected, true, "PLANTED S");
  const int32_t aView = AddView("V_ALL", 107, 0, false, "PLANTED A");
  const int32_t lView = AddView("V_LISTED", 106, listed, true, "PLANTED L");
  for (const auto& [viewId, table] : {std::pair{aView, 107}, std::pair{lView, 106}}) {
    tRef<tDescriptor> row(model->GetLogViewById(viewId));
    Put(row.Get(), {{"ALL_FIELDS", "0|" + std::to_string(table) + "|"}});
  }
  const int32_t lOther = AddView("V_NOT_LISTED", 106, listed, false, "PLANTED L2");
  const int32_t typed = AddView("V_TYPED", 107, all, false, "PLANTED TYPED");
  {
    tRef<tDescriptor> row(model->GetLogViewById(typed));
    Put(row.Get(), {{"AUTO_SQL", "F"}});
  }
  const int32_t dConnection = AddConnection("C_D", inDiagram);
  const int32_t sConnection = AddConnection("C_S", selected);
  const int32_t aConnection = AddConnection("C_A", 0);

  tDbcCheckSelection selection(model.Get(),
                               dbc_diagram_boxes(MakeDiagram({{tObjKey(tObjKey::kEntity, 101), false},
                                                              {tObjKey(tObjKey::kEntity, 103), true},
                                                              {tObjKey(tObjKey::kEntity, 104), false},
                                                              {tObjKey(tObjKey::kView, dView), false},
                                                              {tObjKey(tObjKey::kView, sView), false}})));
  selection.Load();
  EXPECT_EQ(Texts(selection), (Lines{"INDIAGRAM\tAll (D)", "SELECTED\t1 (D)", "ALL\tAll", "LISTED\t2"}));
  agent->progress.clear();
  agent->steps.clear();
  ASSERT_EQ(selection.Prepare().outcome, O::kReady);

  struct tMark {
    const char* label;
    std::string flag;
    const char* expected;
  };
  const tMark marks[] = {
      {"D table with a box", EntityFlag(101), "T"},
      {"D table without a box", EntityFlag(102), "F"},
      {"S selected box", EntityFlag(103), "T"},
      {"S box not selected", EntityFlag(104), "F"},
      {"S table without a box", EntityFlag(105), "F"},
      {"L table kept", EntityFlag(106), "T"},
      {"A table kept", EntityFlag(107), "F"},
      {"D view with a box", ViewFlag(dView), "T"},
      {"S view not selected", ViewFlag(sView), "F"},
      {"A view kept", ViewFlag(aView), "F"},
      {"D connection", ConnectionFlag(dConnection), "T"},
      {"S connection", ConnectionFlag(sConnection), "T"},
      {"A connection kept", ConnectionFlag(aConnection), "F"},
  };
  for (const tMark& mark : marks) EXPECT_EQ(mark.flag, mark.expected) << mark.label;

  EXPECT_EQ(ViewSql(dView), "PLANTED D");
  EXPECT_EQ(ViewSql(sView), "PLANTED S");
  EXPECT_EQ(ViewSql(lOther), "PLANTED L2");
  EXPECT_EQ(ViewSql(typed), "PLANTED TYPED");
  for (const int32_t rebuilt : {aView, lView}) {
    const std::string sql = ViewSql(rebuilt);
    EXPECT_NE(sql.find("SELECT"), std::string::npos) << rebuilt << ": " << sql;
  }
  // The progress window named the rebuilt views.
  EXPECT_EQ(agent->progressTitle, "Update Sql Statement");
  std::vector<std::string> stepped;
  for (const auto& [text, position] : agent->steps) stepped.push_back(text);
  EXPECT_EQ(stepped, (std::vector<std::string>{"V_ALL", "V_LISTED"}));
}

// ---------------------------------------------------------------------------------------------
// The dialog

// The rows shown and what the selected row enables: the letters' buttons when the container has
// objects (the diagram's only when it serves them), "..." for a list, the check boxes except for
// the free tables.
TEST_F(DbcSelectSyncTest, TheDialogShowsTheRowsAndEnablesWhatTheSelectedContainerAllows) {
  const int32_t sales = AddDbc("SALES", 'S', "c:\\db", true, false);
  const int32_t stock = AddDbc("STOCK", 'L', "c:\\db", false, true);
  AddDbc("EMPTY", 'A');
  const int32_t free = AddFreeTables('D');
  // Stored procedures and comments are no matter of the free tables, whatever their record says.
  Put(tRef<tDescriptor>(model->GetDbcById(free)).Get(), {{"CHECK_SP", "T"}, {"CHECK_CM", "T"}});
  SetDefaults(sales, sales);
  AddTable(101, "ORDERS", sales);
  AddTable(102, "LINES", sales, true);
  AddTable(103, "ITEMS", stock, true);
  AddTable(104, "OLDLIST", free, true, "FOXPRO");
  MakeDiagram({{tObjKey(tObjKey::kEntity, 101), true}, {tObjKey(tObjKey::kEntity, 102), false}});

  tRef<tDbcSelectSyncDialog> dialog(new tDbcSelectSyncDialog(nullptr, model.Get(), diagram.Get()));
  dialog->Show();
  pump();
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Select Database Objects to Synchronize");
  EXPECT_EQ(lines_of(dialog->GetList()),
            (Lines{"SALES\t1 (D)", "STOCK\t1", "EMPTY\tNone", "FREE TABLES\tAll"}));
  EXPECT_EQ(DbcText(free, "CHECK_VFP"), "A");  // no box of the free tables: D fell back
  EXPECT_EQ(dialog->GetList()->GetSelection(), 1);
  grab(dialog.Get(), "dbc_select_sync_dialog");
  EXPECT_EQ(layout_problems(*dialog), Lines{});

  struct tCase {
    int32_t row;
    char checked;           // the letter whose button is set
    const char* enabledOf;  // of "ADSLN" and "." for "...": the letter when enabled, else "-"
    bool sp, cm, boxesEnabled;
  };
  const tCase cases[] = {
      {1, 'S', "ADSLN-", true, false, true},
      {2, 'L', "A--LN.", false, true, true},
      {3, 'N', "------", false, false, true},
      {4, 'A', "A--LN-", false, false, false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.row);
    Pick(*dialog, test.row);
    std::string shown;
    for (char letter : std::string("ADSLN")) {
      EXPECT_EQ(dialog->GetModeButton(letter)->GetCheck(), letter == test.checked) << letter;
      shown += enabled(dialog->GetModeButton(letter)) ? letter : '-';
    }
    shown += enabled(dialog->GetListButton()) ? '.' : '-';
    EXPECT_EQ(shown, test.enabledOf);
    EXPECT_EQ(dialog->GetStoredProcedures()->GetCheck(), test.sp);
    EXPECT_EQ(dialog->GetComments()->GetCheck(), test.cm);
    EXPECT_EQ(enabled(dialog->GetStoredProcedures()), test.boxesEnabled);
    EXPECT_EQ(enabled(dialog->GetComments()), test.boxesEnabled);
  }
  dialog->Kill();
}

// A choice is written into the container's record at once, and stays after Cancel.
TEST_F(DbcSelectSyncTest, AChoiceIsWrittenAtOnceAndCancelKeepsIt) {
  const int32_t sales = AddDbc("SALES", 'A');
  SetDefaults(sales, sales);
  AddTable(101, "ORDERS", sales, true);
  AddTable(102, "LINES", sales);
  tRef<tDbcSelectSyncDialog> shown(new tDbcSelectSyncDialog(nullptr, model.Get(), nullptr));
  tModalScripts scripts({[&](tDialog& running) {
    auto& dialog = static_cast<tDbcSelectSyncDialog&>(running);
    EXPECT_FALSE(enabled(dialog.GetListButton()));
    click(dialog.GetModeButton('L'));
    EXPECT_EQ(DbcText(sales, "CHECK_VFP"), "L");
    EXPECT_EQ(lines_of(dialog.GetList()), Lines{"SALES\t1"});
    EXPECT_EQ(dialog.GetList()->GetSelection(), 1);
    EXPECT_TRUE(enabled(dialog.GetListButton()));
    click(dialog.GetModeButton('N'));
    EXPECT_EQ(DbcText(sales, "CHECK_VFP"), "N");
    EXPECT_EQ(lines_of(dialog.GetList()), Lines{"SALES\tNone"});
    EXPECT_FALSE(enabled(dialog.GetListButton()));
    click(dialog.GetStoredProcedures());
    EXPECT_EQ(DbcText(sales, "CHECK_SP"), "T");
    click(dialog.GetComments());
    click(dialog.GetComments());
    EXPECT_EQ(DbcText(sales, "CHECK_CM"), "F");
    reverse_dialog_test::click_button(running, "Cancel");
  }});
  EXPECT_EQ(shown->Execute(false), 0);
  EXPECT_EQ(DbcText(sales, "CHECK_VFP"), "N");
  EXPECT_EQ(DbcText(sales, "CHECK_SP"), "T");
  shown->Kill();

  // Choosing the letter already stored writes nothing.
  tDbcCheckSelection selection(model.Get(), {});
  selection.Load();
  EXPECT_FALSE(selection.SetLetter(1, 'N'));
  EXPECT_FALSE(selection.SetCheckSp(1, true));
  EXPECT_TRUE(selection.SetCheckSp(1, false));
  EXPECT_EQ(DbcText(sales, "CHECK_SP"), "F");
}

// "..." offers the container's objects in the two-list picker and stores its outcome; Cancel in
// the picker changes nothing.
TEST_F(DbcSelectSyncTest, TheListButtonRunsThePickerAndStoresItsOutcome) {
  const int32_t sales = AddDbc("SALES", 'L');
  SetDefaults(sales, sales);
  AddTable(101, "ORDERS", sales, true);
  AddTable(102, "LINES", sales);
  const int32_t viewId = AddView("V_ORDERS", 101, sales);
  tRef<tDbcSelectSyncDialog> dialog(new tDbcSelectSyncDialog(nullptr, model.Get(), nullptr));
  dialog->Show();
  pump();
  ASSERT_EQ(lines_of(dialog->GetList()), Lines{"SALES\t1"});

  std::vector<tPickChoice> offered;
  bool answer = false;
  set_pick_answerer([&](tPickChoice& choice) {
    offered.push_back(choice);
    if (!answer) {
      // Moved, then cancelled: nothing is stored.
      choice.available = choice.selected;
      return false;
    }
    // ORDERS back, the view picked.
    tPickSide selected = choice.available;
    tPickSide available = choice.selected;
    choice.selected =
        tPickSide{{selected.labels[1]}, {selected.numbers[1]}, {selected.kinds[1]}, {selected.order[1]}};
    available.labels.push_back(selected.labels[0]);
    available.numbers.push_back(selected.numbers[0]);
    available.kinds.push_back(selected.kinds[0]);
    available.order.push_back(selected.order[0]);
    choice.available = available;
    return true;
  });
  click(dialog->GetListButton());
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].caption, "Select Objects to Synchronize");
  EXPECT_EQ(offered[0].itemWord, "Objects");
  EXPECT_EQ(offered[0].selected.labels, (std::vector<std::string>{"ORDERS"}));
  EXPECT_EQ(offered[0].selected.order, (std::vector<int32_t>{2}));
  EXPECT_EQ(offered[0].available.labels, (std::vector<std::string>{"LINES", "V_ORDERS (V)"}));
  EXPECT_EQ(offered[0].available.order, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(EntityFlag(101), "T");
  EXPECT_EQ(lines_of(dialog->GetList()), Lines{"SALES\t1"});

  answer = true;
  click(dialog->GetListButton());
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(EntityFlag(101), "F");
  EXPECT_EQ(EntityFlag(102), "F");
  EXPECT_EQ(ViewFlag(viewId), "T");
  EXPECT_EQ(lines_of(dialog->GetList()), Lines{"SALES\t1"});
  EXPECT_EQ(dialog->Selection().Row(1).listed, 1);
  EXPECT_EQ(dialog->GetList()->GetSelection(), 1);
  dialog->Kill();
}

// OK warns and leaves the dialog open while the choice is empty or a location is missing; a
// complete choice ends it accepted.
TEST_F(DbcSelectSyncTest, OkWarnsAndStaysOpenUntilTheChoiceIsComplete) {
  const int32_t sales = AddDbc("SALES", 'L', "");
  SetDefaults(sales, sales);
  AddTable(101, "ORDERS", sales);
  tRef<tDbcSelectSyncDialog> shown(new tDbcSelectSyncDialog(nullptr, model.Get(), nullptr));
  tModalScripts scripts({[&](tDialog& running) {
    auto& dialog = static_cast<tDbcSelectSyncDialog&>(running);
    reverse_dialog_test::click_button(running, "&OK");
    EXPECT_EQ(view->boxes, Lines{"No objects were selected for synchronizing"});
    EXPECT_TRUE(dialog.IsModal());
    click(dialog.GetModeButton('A'));
    reverse_dialog_test::click_button(running, "&OK");
    EXPECT_EQ(view->boxes.back(), "Dbc SALES Location cannot be empty");
    EXPECT_TRUE(dialog.IsModal());
    tRef<tDescriptor> dbc(model->GetDbcById(sales));
    Put(dbc.Get(), {{"LOCATIONDB", "c:\\db"}});
    reverse_dialog_test::click_button(running, "&OK");
  }});
  EXPECT_EQ(shown->Execute(false), 1);
  EXPECT_EQ(view->boxes.size(), 2u);
  shown->Kill();
}

// A refused integrity check leaves the dialog open, shows the messages window and marks nothing.
TEST_F(DbcSelectSyncTest, ARefusedIntegrityCheckKeepsTheDialogOpenAndMarksNothing) {
  tRef<tModelAgent> modelAgent(new tModelAgent);
  ASSERT_TRUE(modelAgent->CreateModel("Agent", ModelFolder("Agent").c_str(), false, "VFP"));
  tDataModel* agentModel = modelAgent->GetModel();
  agentModel->PutSetting("SET_INTEGR", "Y");
  tRef<tDbcsDescr> containers(new tDbcsDescr(agentModel));
  const int32_t record = containers->Append();
  tRef<tDescriptor> dbc(containers->GetItem(record));
  Put(dbc.Get(), {{"NAME", "SALES"}, {"LOCATIONDB", "c:\\db"}, {"CHECK_VFP", "D"}});
  const int32_t sales = object_long(dbc.Get(), "IDENTIFIER");
  agentModel->PutSetting("I_DBCDEF", std::to_string(sales).c_str());
  // A table without fields: the integrity check reports it.
  tRef<tEntityDescr> entity(new tEntityDescr(agentModel, "ORDERS", "ORDERS", "VFP", false, false));
  ASSERT_TRUE(entity->Insert());
  const int32_t orders = entity->GetId();
  Put(entity.Get(), {{"CHECK_VFP", "F"}});
  tRef<tErd> shownDiagram(new tErd(nullptr, tStr("Main"), tStr(""), nullptr));
  shownDiagram->AddObject(new tTestBox(tObjKey(tObjKey::kEntity, orders).GetValue(), {100, 100}, kErdEntity),
                          false);

  tRef<tDbcSelectSyncDialog> shown(new tDbcSelectSyncDialog(nullptr, agentModel, shownDiagram.Get()));
  tModalScripts scripts({[&](tDialog& running) {
    reverse_dialog_test::click_button(running, "&OK");
    EXPECT_TRUE(running.IsModal());
    reverse_dialog_test::click_button(running, "Cancel");
  }});
  EXPECT_EQ(shown->Execute(false), 0);
  shown->Kill();
  EXPECT_NE(std::find(view->calls.begin(), view->calls.end(), "ShowMessages"), view->calls.end());
  tRef<tDescriptor> stored(agentModel->GetEntityById(orders));
  EXPECT_EQ(Flag(stored.Get()), "F");
  stored.Reset(nullptr);
  entity.Reset(nullptr);
  dbc.Reset(nullptr);
  containers.Reset(nullptr);
  shownDiagram.Reset(nullptr);
  agentModel->Close();
}

// The agents' seam runs the selection over the main window: OK accepts, Cancel does not.
TEST_F(DbcSelectSyncTest, TheSeamRunsTheSelectionDialog) {
  const int32_t sales = AddDbc("SALES", 'A');
  SetDefaults(sales, sales);
  AddTable(101, "ORDERS", sales);
  const tOutsideRunDialogs previous = outside_run_dialogs();
  install_dbc_sync_dialogs();
  tDbcSyncDialogs* dialogs = outside_run_dialogs().dbcSync;
  ASSERT_NE(dialogs, nullptr);
  tModalScripts scripts({[](tDialog& running) { reverse_dialog_test::click_button(running, "Cancel"); },
                         [](tDialog& running) { reverse_dialog_test::click_button(running, "&OK"); }});
  EXPECT_FALSE(dialogs->SelectObjects(model.Get(), nullptr));
  EXPECT_TRUE(dialogs->SelectObjects(model.Get(), nullptr));
  ASSERT_EQ(scripts.Runs().size(), 2u);
  for (const tModalRun& run : scripts.Runs())
    EXPECT_EQ(run.caption, "Select Database Objects to Synchronize");
  EXPECT_FALSE(dialogs->SelectObjects(nullptr, nullptr));
  outside_run_dialogs() = previous;
}

// The agent's container synchronisation starts the builder's check only once the selection is
// accepted: after Cancel nothing runs; after OK the check is tried (here no builder is installed,
// so the run is refused and says so).
TEST_F(DbcSelectSyncTest, TheAgentChecksTheContainersOnlyAfterOk) {
  tRef<tModelAgent> modelAgent(new tModelAgent);
  ASSERT_TRUE(modelAgent->CreateModel("Agent", ModelFolder("Agent").c_str(), false, "VFP"));
  tDataModel* agentModel = modelAgent->GetModel();
  {
    tRef<tDbcsDescr> containers(new tDbcsDescr(agentModel));
    tRef<tDescriptor> dbc(containers->GetItem(containers->First()));
    ASSERT_TRUE(dbc);
    Put(dbc.Get(), {{"LOCATIONDB", "c:\\db"}, {"CHECK_VFP", "A"}, {"CHECK_SP", "T"}});
  }
  const tOutsideRunDialogs previous = outside_run_dialogs();
  install_dbc_sync_dialogs();
  tModalScripts scripts({[](tDialog& running) { reverse_dialog_test::click_button(running, "Cancel"); },
                         [](tDialog& running) { reverse_dialog_test::click_button(running, "&OK"); }});
  view->boxes.clear();
  modelAgent->SyncVfpDatabases(nullptr);
  EXPECT_EQ(view->boxes, Lines{});
  modelAgent->SyncVfpDatabases(nullptr);
  ASSERT_EQ(scripts.Runs().size(), 2u);
  EXPECT_EQ(scripts.Runs()[1].result, 1);
  ASSERT_EQ(view->boxes.size(), 1u);
  EXPECT_NE(view->boxes[0].find("dbcbuild"), std::string::npos) << view->boxes[0];
  outside_run_dialogs() = previous;
  agentModel->Close();
}

}  // namespace

}  // namespace dbc_select_sync_test
