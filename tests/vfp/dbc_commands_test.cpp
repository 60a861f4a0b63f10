// The container commands of the list page and the assignment of model objects: which objects a
// container's picker offers on which side and what OK writes for the moves (only the objects
// moved), the user tests behind the delete question and the default offer after an import, a
// container's file name; then the page's commands offscreen with their dialogs answered by
// script (New with its dialog, Rename with its prompt, Delete with its questions and the
// selection after it, Comments, Import) and a grab of the New DBC dialog.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/pick_dialog.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "gui/text_window.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "platform/win32/test_seam.h"
#include "tests/codegen/template_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/support/recording_agent.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "vfp/dbc_assignment.h"
#include "vfp/dialog/dbc_sheet_dialog.h"
#include "vfp/dialog/dbcs_dialog.h"
#include "vfp/dialog/list_dialog.h"
#include "vfp/dialog/new_dbc_dialog.h"

namespace dbc_commands_test {

namespace {

using reverse_dialog_test::click;
using reverse_dialog_test::layout_problems;
using reverse_dialog_test::lines_of;
using reverse_dialog_test::pump;
using Lines = std::vector<std::string>;
using K = tDbcObjectKind;

constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;
constexpr int32_t kCancel = 2;

// An agent that records the container runs instead of starting the builder.
class tImportAgent : public model_test::tRecordingAgent {
 public:
  using model_test::tRecordingAgent::tRecordingAgent;
  void BuildDbc(tErd*, const tStr& file) override { runs.push_back("DBC " + std::string(file.Str())); }
  void BuildFreeTables(tErd*, const tStr& folder, bool ask) override {
    runs.push_back("FREE " + std::string(folder.Str()) + (ask ? " ask" : ""));
  }
  tTmpStr GetVfpLogName() override { return tTmpStr(logName.c_str()); }
  bool ShowVfpLog(bool ask) override {
    runs.push_back(ask ? "LOG ask" : "LOG");
    return false;
  }
  std::vector<std::string> runs;
  std::string logName;
};

class DbcCommandsTest : public template_test::tTemplateTest {
 protected:
  const char* Dbms() const override { return "VFP"; }

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    // The same model once more, owned by an agent that records the container runs.
    const std::string folder = model->GetFolder().Str();
    CloseModel();
    std::filesystem::remove_all(folder);
    importAgent = new tImportAgent("Shop");
    agent.Reset(importAgent);
    model.Reset(new tDataModel(agent.Get()));
    ASSERT_TRUE(model->Create("Shop", folder.c_str(), false, "VFP"));
    importAgent->logName =
        tFileName(tString(model->GetWorkFolder()).WithBackslash().Concat("VULPORA.LOG")).FullPath().Str();
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "DALVO.INI");
    // Whatever containers a new model brings, the tests start from none.
    tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
    for (int32_t record = containers->First(); record > 0; record = containers->First())
      ASSERT_TRUE(containers->DeleteAt(record));
    model->PutSetting("I_DBCDEF", "0");
    model->PutSetting("I_VIEWSDBC", "0");
  }
  void TearDown() override {
    TearDownPage();
    view.reset();
    tTemplateTest::TearDown();
  }

  // A container appended as the page's New appends one, with its name and folders.
  int32_t AddDbc(const std::string& name, const std::string& locationDb = "",
                 const std::string& location = "") {
    tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
    const int32_t record = containers->Append();
    EXPECT_GT(record, 0);
    tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(containers->GetItem(record)));
    for (const auto& [field, value] : std::vector<std::pair<const char*, std::string>>{
             {"NAME", name}, {"LOCATIONDB", locationDb}, {"LOCATION", location}})
      EXPECT_TRUE(dbc->PutField(value.c_str(), dbc->FindText(field)));
    dbc->Flush();
    const int32_t id = dbc->GetIdentifier();
    names[id] = name;
    return id;
  }
  void SetDefaults(int32_t tables, int32_t views) {
    model->PutSetting("I_DBCDEF", std::to_string(tables).c_str());
    model->PutSetting("I_VIEWSDBC", std::to_string(views).c_str());
  }
  static void Write(tDescriptor* row, const char* field, const std::string& value) {
    ASSERT_TRUE(row->PutField(value.c_str(), row->FindText(field))) << field;
    row->Flush();
  }
  // An entity with one field, its system, container and attachment as the user set them.
  int32_t Entity(const std::string& name, const std::string& dbms, int32_t container, bool attached = false,
                 const char* fieldName = "ID") {
    const int32_t id = nextEntity++;
    AddEntity(id, name);
    AddField(id, 1, {nextField++, fieldName, "INTEGER"});
    tRef<tDescriptor> entity(model->GetEntityById(id));
    Write(entity.Get(), "DBMS", dbms);
    Write(entity.Get(), "I_DBC", std::to_string(container));
    if (attached) Write(entity.Get(), "ATTACHED", "T");
    return id;
  }
  int32_t View(const std::string& name, int32_t container) {
    return AddObject(model->GetLogViewsDescr(), {{"V_NAME", name}, {"I_DBC", std::to_string(container)}});
  }
  int32_t Connection(const std::string& name, int32_t container) {
    return AddObject(model->GetConnectionsDescr(),
                     {{"CON_NAME", name}, {"I_DBC", std::to_string(container)}});
  }
  std::string NameOf(int32_t container) {
    if (container == 0) return "-";
    auto found = names.find(container);
    return found != names.end() ? found->second : "?" + std::to_string(container);
  }
  // Every entity, view and connection as "NAME container", entities with their DBMS, in table order.
  Lines State() {
    Lines state;
    struct tTable {
      int32_t index;
      const char* name;
      bool dbms;
    };
    for (const tTable& table :
         {tTable{kDdEnt, "NAME", true}, tTable{kDdVew, "V_NAME", false}, tTable{kDdCon, "CON_NAME", false}}) {
      tRef<tTableDescr> rows(new tTableDescr(object_table_of(model.Get(), table.index)));
      rows->SelectTag("");
      for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
        tRef<tDescriptor> row(new tRecordDescr(rows.Get(), record));
        std::string line = std::string(object_text(row.Get(), table.name).Str()) + " " +
                           NameOf(object_long(row.Get(), "I_DBC"));
        const std::string dbms = object_text(row.Get(), "DBMS").Str();
        if (table.dbms && !dbms.empty()) line += " " + dbms;
        state.push_back(line);
      }
    }
    return state;
  }
  std::string Setting(const char* field) { return tString(model->GetSetting(field).Trim()).Str(); }

  // The page offscreen over the model, the container of that name selected.
  // The list page alone in a container sheet, shown.
  tDbcsDialog& OpenPage() {
    ClosePage();
    // A page is a child window: made on a window of its own, then moved into the sheet's strip.
    if (!host) host.Reset(new tDialog(tRect{0, 0, 300, 250}, nullptr));
    sheet.Reset(new tDbcSheetDialog(nullptr));
    auto* made = new tDbcsDialog(host.Get(), model.Get(), nullptr, true);
    sheet->AddPage("DBCs and Free Tables", made, true, tDbcsDialog::kHelpTopic);
    sheet->Show();
    pump();
    page.Reset(static_cast<tDbcsDialog*>(sheet->GetPage(1)));
    return *page.Get();
  }
  void Select(const std::string& name) {
    const Lines rows = lines_of(page->GetList());
    for (size_t index = 0; index < rows.size(); ++index)
      if (rows[index].substr(0, rows[index].find('\t')) == name) {
        page->GetList()->SetSelection(static_cast<int32_t>(index) + 1);
        page->OnListSelect(nullptr, 0);
        return;
      }
    ADD_FAILURE() << "no row " << name;
  }
  void ClosePage() {
    page.Reset(nullptr);
    if (sheet && !sheet->IsDead()) sheet->Kill();
    sheet.Reset(nullptr);
    pump();
  }
  void TearDownPage() {
    ClosePage();
    if (host && !host->IsDead()) host->Kill();
    host.Reset(nullptr);
  }
  std::string SelectedRow() {
    const int32_t row = page->GetList()->GetSelection();
    return row > 0 ? page->GetList()->GetItemText(row).Str() : "(none)";
  }

  tImportAgent* importAgent = nullptr;  // held by agent
  std::unique_ptr<tRecordingMainView> view;
  tRef<tDialog> host;
  tRef<tDbcSheetDialog> sheet;
  tRef<tDbcsDialog> page;
  std::map<int32_t, std::string> names;
  int32_t nextEntity = 101;
  int32_t nextField = 1001;
};

// ---------------------------------------------------------------------------------------------
// The assignment without windows

// The model of the assignment cases: two containers and the free tables; entities of three
// systems, attached or not, with a long field name or not; views and a connection.
class DbcAssignmentTest : public DbcCommandsTest {
 protected:
  void SetUp() override {
    DbcCommandsTest::SetUp();
    if (HasFatalFailure()) return;
    sales = AddDbc("SALES");
    stock = AddDbc("STOCK");
    freeTables = AddDbc("FREE TABLES");
    Entity("CUSTOMER", "VFP", 0);
    Entity("ORDERS", "", sales);  // the model's system
    Entity("ITEMS", "VFP", stock);
    Entity("LEGACY", "DBASE", sales);
    Entity("OLDFOX", "FOXPRO", 0);
    Entity("LINKED", "VFP", sales, true);
    Entity("WIDE", "VFP", 0, false, "CUSTOMER_ID");  // 11 characters
    Entity("NARROW", "VFP", stock, false, "CUSTOMERID");
    views[0] = View("V_OPEN", 0);
    views[1] = View("V_STOCK", stock);
    connection = Connection("CN_MAIN", sales);
  }
  int32_t Id(const std::string& name) {
    for (const auto& [id, known] : names)
      if (known == name) return id;
    return 0;
  }
  static std::string Side(const std::vector<tDbcAssignItem>& items) {
    std::string text;
    for (const tDbcAssignItem& item : items)
      text += (text.empty() ? "" : ", ") + item.text + "#" + std::to_string(item.position);
    return text;
  }

  // Every object back in its first container, OLDFOX with its own system again.
  void Restore() {
    for (const auto& [key, container] :
         std::vector<std::pair<tDbcObjectKey, int32_t>>{{{K::kEntity, 101}, 0},
                                                        {{K::kEntity, 102}, sales},
                                                        {{K::kEntity, 103}, stock},
                                                        {{K::kEntity, 104}, sales},
                                                        {{K::kEntity, 105}, 0},
                                                        {{K::kEntity, 107}, 0},
                                                        {{K::kEntity, 108}, stock},
                                                        {{K::kView, views[0]}, 0},
                                                        {{K::kView, views[1]}, stock},
                                                        {{K::kConnection, connection}, sales}}) {
      tRef<tDescriptor> row(key.kind == K::kEntity ? model->GetEntityById(key.identifier)
                            : key.kind == K::kView ? model->GetLogViewById(key.identifier)
                                                   : model->GetConnectionById(key.identifier));
      ASSERT_TRUE(row) << key.identifier;
      Write(row.Get(), "I_DBC", std::to_string(container));
    }
    tRef<tDescriptor> oldFox(model->GetEntityById(105));
    Write(oldFox.Get(), "DBMS", "FOXPRO");
  }

  int32_t sales = 0, stock = 0, freeTables = 0;
  int32_t views[2] = {};
  int32_t connection = 0;
};

TEST_F(DbcAssignmentTest, ThePickerStartsWithTheMembersSelectedAndOnlyVfpEntitiesThere) {
  struct tCase {
    const char* container;
    const char* tables;  // default for tables
    const char* views;   // default for views and connections
    const char* selected;
    const char* available;
  };
  const tCase cases[] = {
      {"SALES", "SALES", "STOCK",  // I_DBC 0 entities are SALES's; LEGACY is not VFP
       "CUSTOMER#1, ORDERS#6, WIDE#7, CN_MAIN (C)#10",
       "ITEMS#2, LEGACY#3, NARROW#4, OLDFOX#5, V_OPEN (V)#8, V_STOCK (V)#9"},
      {"STOCK", "SALES", "STOCK",  // views with I_DBC 0 belong to the container of views
       "ITEMS#2, NARROW#4, V_OPEN (V)#8, V_STOCK (V)#9",
       "CUSTOMER#1, LEGACY#3, OLDFOX#5, ORDERS#6, WIDE#7, CN_MAIN (C)#10"},
      {"FREE TABLES", "FREE TABLES", "SALES",  // only VFP entities, no views or connections
       "CUSTOMER#1, WIDE#5", "ITEMS#2, NARROW#3, ORDERS#4"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.container);
    SetDefaults(Id(test.tables), Id(test.views));
    tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(model->GetDbcById(Id(test.container))));
    tDbcAssignment assignment;
    ASSERT_TRUE(build_dbc_assignment(model.Get(), dbc.Get(), assignment));
    EXPECT_EQ(assignment.dbcId, Id(test.container));
    EXPECT_EQ(Side(assignment.selected), test.selected);
    EXPECT_EQ(Side(assignment.available), test.available);
  }
}

TEST_F(DbcAssignmentTest, OkWritesOnlyTheObjectsTheUserMoved) {
  struct tCase {
    const char* name;
    const char* container;
    const char* tables;
    const char* views;
    Lines moveIn;   // moved from available to selected
    Lines moveOut;  // moved from selected to available
    Lines expected;
    Lines refused;
  };
  const Lines before = {"CUSTOMER - VFP",  "ORDERS SALES",     "ITEMS STOCK VFP", "LEGACY SALES DBASE",
                        "OLDFOX - FOXPRO", "LINKED SALES VFP", "WIDE - VFP",      "NARROW STOCK VFP",
                        "V_OPEN -",        "V_STOCK STOCK",    "CN_MAIN SALES"};
  const tCase cases[] = {
      {"no move writes nothing, also not the non-VFP member", "SALES", "SALES", "STOCK", {}, {}, before, {}},
      {"into the default for tables: another container's entity gets 0, FOXPRO loses its DBMS",
       "SALES",
       "SALES",
       "STOCK",
       {"ITEMS", "OLDFOX", "V_OPEN (V)"},
       {"CUSTOMER", "ORDERS", "CN_MAIN (C)"},
       {"CUSTOMER - VFP", "ORDERS -", "ITEMS - VFP", "LEGACY SALES DBASE", "OLDFOX -", "LINKED SALES VFP",
        "WIDE - VFP", "NARROW STOCK VFP", "V_OPEN SALES", "V_STOCK STOCK", "CN_MAIN -"},
       {}},
      {"into a container that is no default: its IDENTIFIER; DBASE keeps its system",
       "STOCK",
       "SALES",
       "STOCK",
       {"CUSTOMER", "LEGACY", "OLDFOX"},
       {"ITEMS", "V_STOCK (V)", "V_OPEN (V)"},
       {"CUSTOMER STOCK VFP", "ORDERS SALES", "ITEMS - VFP", "LEGACY STOCK DBASE", "OLDFOX STOCK",
        "LINKED SALES VFP", "WIDE - VFP", "NARROW STOCK VFP", "V_OPEN -", "V_STOCK -", "CN_MAIN SALES"},
       {}},
      {"free tables refuse a field name of 11 characters and take one of 10",
       "FREE TABLES",
       "SALES",
       "SALES",
       {"ITEMS", "NARROW"},
       {},
       {"CUSTOMER - VFP", "ORDERS SALES", "ITEMS FREE TABLES VFP", "LEGACY SALES DBASE", "OLDFOX - FOXPRO",
        "LINKED SALES VFP", "WIDE - VFP", "NARROW FREE TABLES VFP", "V_OPEN -", "V_STOCK STOCK",
        "CN_MAIN SALES"},
       {}},
      {"into the free tables while they are the default for tables: I_DBC 0",
       "FREE TABLES",
       "FREE TABLES",
       "SALES",
       {"NARROW"},
       {"CUSTOMER"},
       {"CUSTOMER - VFP", "ORDERS SALES", "ITEMS STOCK VFP", "LEGACY SALES DBASE", "OLDFOX - FOXPRO",
        "LINKED SALES VFP", "WIDE - VFP", "NARROW - VFP", "V_OPEN -", "V_STOCK STOCK", "CN_MAIN SALES"},
       {}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    Restore();
    ASSERT_EQ(State(), before);
    SetDefaults(Id(test.tables), Id(test.views));
    tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(model->GetDbcById(Id(test.container))));
    tDbcAssignment assignment;
    ASSERT_TRUE(build_dbc_assignment(model.Get(), dbc.Get(), assignment));
    // The sides as the user leaves them, the moved items at the end of their new side.
    std::vector<tDbcObjectKey> selected, available;
    auto moved = [](const Lines& list, const tDbcAssignItem& item) {
      for (const std::string& name : list)
        if (item.text == name) return true;
      return false;
    };
    for (const tDbcAssignItem& item : assignment.selected)
      (moved(test.moveOut, item) ? available : selected).push_back(item.key);
    for (const tDbcAssignItem& item : assignment.available)
      (moved(test.moveIn, item) ? selected : available).push_back(item.key);
    std::vector<std::string> refused;
    apply_dbc_assignment(model.Get(), assignment, selected, available, refused);
    EXPECT_EQ(State(), test.expected);
    EXPECT_EQ(refused, test.refused);
  }
}

TEST_F(DbcAssignmentTest, AnEntityWithALongFieldNameIsRefusedAsAFreeTable) {
  SetDefaults(sales, sales);
  tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(model->GetDbcById(freeTables)));
  tDbcAssignment assignment;
  ASSERT_TRUE(build_dbc_assignment(model.Get(), dbc.Get(), assignment));
  std::vector<tDbcObjectKey> selected, available;
  for (const tDbcAssignItem& item : assignment.available) selected.push_back(item.key);
  std::vector<std::string> refused;
  apply_dbc_assignment(model.Get(), assignment, selected, available, refused);
  EXPECT_EQ(refused, (std::vector<std::string>{"WIDE"}));
  const Lines state = State();
  EXPECT_EQ(state[6], "WIDE - VFP");
  EXPECT_EQ(state[0], "CUSTOMER FREE TABLES VFP");
  EXPECT_EQ(state[2], "ITEMS FREE TABLES VFP");
}

TEST_F(DbcAssignmentTest, ObjectsGoneBeforeOkAreSkipped) {
  SetDefaults(sales, stock);
  tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(model->GetDbcById(sales)));
  tDbcAssignment assignment;
  ASSERT_TRUE(build_dbc_assignment(model.Get(), dbc.Get(), assignment));
  std::vector<tDbcObjectKey> selected = {{K::kEntity, 9999}, {K::kView, 9998}};
  std::vector<tDbcObjectKey> available = {{K::kConnection, 9997}};
  const Lines before = State();
  std::vector<std::string> refused;
  apply_dbc_assignment(model.Get(), assignment, selected, available, refused);
  EXPECT_EQ(State(), before);
  EXPECT_FALSE(build_dbc_assignment(model.Get(), nullptr, assignment));
}

TEST_F(DbcAssignmentTest, TheUserTestsCountOnlyVfpEntitiesNotAttachedAndViews) {
  // Objects of a container of its own, one at a time.
  const int32_t empty = AddDbc("EMPTY");
  const int32_t other = AddDbc("OTHER");
  struct tCase {
    const char* name;
    const char* object;  // "entity VFP", "entity DBASE", "attached", "view", "connection", "none"
    int32_t container;   // of the object
    bool named;          // the delete question's test
    bool users;          // the import offer's test (I_DBC 0 counts)
  };
  const tCase cases[] = {
      {"nothing", "none", 0, false, false},
      {"a VFP entity by I_DBC", "entity VFP", empty, true, true},
      {"a VFP entity with I_DBC 0", "entity VFP", 0, false, true},
      {"a VFP entity of another container", "entity VFP", other, false, false},
      {"a non-VFP entity", "entity DBASE", empty, false, false},
      {"an attached entity", "attached", empty, false, false},
      {"a view only", "view", empty, true, true},
      {"a view with I_DBC 0", "view", 0, false, true},
      {"a connection only", "connection", empty, false, false},
  };
  // Every object of the fixture is in the other containers; the cases' objects come and go.
  for (int32_t id = 101; id < nextEntity; ++id) {
    tRef<tDescriptor> entity(model->GetEntityById(id));
    if (entity) Write(entity.Get(), "I_DBC", std::to_string(sales));
  }
  tRef<tTableDescr> viewRows(new tTableDescr(object_table_of(model.Get(), kDdVew)));
  for (int32_t record = viewRows->First(); record > 0; record = viewRows->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(viewRows.Get(), record));
    Write(row.Get(), "I_DBC", std::to_string(stock));
  }
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string kind = test.object;
    int32_t id = 0;
    if (kind.rfind("entity", 0) == 0)
      id = Entity("PROBE", kind.substr(7), test.container);
    else if (kind == "attached")
      id = Entity("PROBE", "VFP", test.container, true);
    else if (kind == "view")
      id = View(std::string("V_PROBE") + std::to_string(test.container), test.container);
    else if (kind == "connection")
      id = Connection("CN_PROBE", test.container);
    EXPECT_EQ(dbc_has_named_users(model.Get(), empty), test.named);
    EXPECT_EQ(dbc_has_users(model.Get(), empty), test.users);
    if (id == 0) continue;
    tRef<tDescriptor> probe(kind == "view"         ? model->GetLogViewById(id)
                            : kind == "connection" ? model->GetConnectionById(id)
                                                   : model->GetEntityById(id));
    ASSERT_TRUE(probe);
    Write(probe.Get(), "I_DBC", std::to_string(other));
  }
}

TEST(DbcFileNameTest, TheLocationGetsOneBackslashBeforeTheName) {
  struct tCase {
    const char* location;
    const char* expected;
  };
  const tCase cases[] = {
      {"C:\\data", "C:\\data\\Sales.dbc"},
      {"C:\\data\\", "C:\\data\\Sales.dbc"},
      {"", "Sales.dbc"},
  };
  for (const tCase& test : cases)
    EXPECT_EQ(std::string(dbc_file_name(test.location, "Sales").Str()), test.expected) << test.location;
}

// ---------------------------------------------------------------------------------------------
// The commands on the page

TEST_F(DbcCommandsTest, DeleteAsksAccordingToTheUsersAndRefusesTheDefault) {
  const int32_t sales = AddDbc("SALES");
  const int32_t stock = AddDbc("STOCK");
  const int32_t views = AddDbc("VIEWS");
  const int32_t plain = AddDbc("PLAIN");
  AddDbc("FREE TABLES");
  SetDefaults(sales, views);
  const int32_t customer = Entity("CUSTOMER", "VFP", stock);
  Entity("LEGACY", "DBASE", plain);
  View("V_OPEN", views);
  struct tCase {
    const char* container;
    std::vector<int32_t> answers;
    Lines boxes;
    bool deleted;
  };
  const tCase cases[] = {
      {"SALES", {}, {"DBC 'SALES' is a default DBC and cannot be deleted."}, false},
      {"STOCK", {kNo}, {"There are entities or views belonging to DBC 'STOCK', delete it anyway ?"}, false},
      {"VIEWS", {kNo}, {"There are entities or views belonging to DBC 'VIEWS', delete it anyway ?"}, false},
      {"PLAIN", {kNo}, {"Delete DBC 'PLAIN' ?"}, false},
      {"FREE TABLES", {kYes}, {}, false},  // never deleted (its button is off)
      {"STOCK", {kYes}, {"There are entities or views belonging to DBC 'STOCK', delete it anyway ?"}, true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.container);
    OpenPage();
    Select(test.container);
    view->boxes.clear();
    view->answers.assign(test.answers.begin(), test.answers.end());
    page->OnDelete(nullptr, 0);
    EXPECT_EQ(view->boxes, test.boxes);
    bool found = false;
    for (const std::string& row : lines_of(page->GetList()))
      found = found || row.substr(0, row.find('\t')) == test.container;
    EXPECT_EQ(found, !test.deleted);
  }
  // The deleted container's entity belongs to the default container from now on.
  tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(model->GetEntityById(customer)));
  EXPECT_EQ(entity->GetDbcId(), 0);
  EXPECT_EQ(model->GetDbcById(stock), nullptr);
  EXPECT_TRUE(page->IsChanged());
}

TEST_F(DbcCommandsTest, DeletingTheContainerOfViewsLeavesNoSettingNamingIt) {
  const int32_t sales = AddDbc("SALES");
  const int32_t views = AddDbc("VIEWS");
  SetDefaults(sales, views);
  const int32_t view1 = View("V_OPEN", views);
  OpenPage();
  Select("VIEWS");
  view->answers = {kYes};
  page->OnDelete(nullptr, 0);
  EXPECT_EQ(model->GetDbcById(views), nullptr);
  EXPECT_EQ(Setting("I_VIEWSDBC"), "0");
  EXPECT_EQ(Setting("I_DBCDEF"), std::to_string(sales));
  tRef<tDescriptor> row(model->GetLogViewById(view1));
  EXPECT_EQ(object_long(row.Get(), "I_DBC"), 0);
  EXPECT_EQ(lines_of(page->GetList()), (Lines{"SALES\t*\t"}));
}

TEST_F(DbcCommandsTest, AfterADeleteTheRowAtTheSamePlaceOrTheLastIsSelected) {
  struct tCase {
    const char* deleted;
    std::string selected;
  };
  const tCase cases[] = {
      {"B", "C\t\t"},       // the next row comes up to its place
      {"C", "A\t\t"},       // the last row: the new last one
      {"A", "KEEP\t*\t*"},  // the last row again
  };
  const int32_t keep = AddDbc("KEEP");
  AddDbc("A");
  AddDbc("B");
  AddDbc("C");
  SetDefaults(keep, keep);
  OpenPage();
  // KEEP is the default and cannot go; it stays first in the list.
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.deleted);
    Select(test.deleted);
    view->answers = {kYes};
    page->OnDelete(nullptr, 0);
    EXPECT_EQ(SelectedRow(), test.selected);
    EXPECT_EQ(page->GetList()->GetCount(), page->GetIds().Count());
  }
  // Deleting the only row leaves nothing selected.
  EXPECT_EQ(lines_of(page->GetList()), (Lines{"KEEP\t*\t*"}));
  SetDefaults(0, 0);
  OpenPage();
  Select("KEEP");
  view->answers = {kYes};
  page->OnDelete(nullptr, 0);
  EXPECT_EQ(SelectedRow(), "(none)");
  EXPECT_EQ(page->GetIds().Count(), 0);
}

// "New DBC" answered by script: the three edits typed, OK pressed (again after a refusal).
struct tNewAnswer {
  std::string name, location, tables;
  std::string secondName;  // typed after a refusal, "" to cancel then
};

TEST_F(DbcCommandsTest, NewAppendsTheContainerAndMakesTheFirstOneTheDefault) {
  struct tCase {
    const char* name;
    bool withFreeTables;  // the list shows "FREE TABLES" before
    tNewAnswer answer;
    Lines boxes;
    Lines rows;
    const char* locationDb;
    const char* location;
  };
  const tCase cases[] = {
      {"the first container is the default for tables and views",
       false,
       {"Sales", "C:\\data\\", "C:\\tables\\", ""},
       {},
       {"Sales\t*\t*"},
       "C:\\data\\",
       "C:\\tables\\"},
      {"after FREE TABLES, no default; no tables folder takes the container's",
       true,
       {"Sales", "C:\\data\\", "", ""},
       {},
       {"FREE TABLES\t*\t*", "Sales\t\t"},
       "C:\\data\\",
       "C:\\data\\"},
      {"a name used but for case and blanks is refused, the next is kept as typed",
       true,
       {" free tables ", "C:\\data", "", "Stock "},
       {"A DBC named  free tables  already exists in the Model"},
       {"FREE TABLES\t*\t*", "Stock\t\t"},
       "C:\\data",
       "C:\\data"},
      {"a name of blanks is as empty as none",
       true,
       {"   ", "C:\\data", "", ""},
       {"DBC name cannot be empty"},
       {"FREE TABLES\t*\t*"},
       "",
       ""},
      {"an empty name is refused; cancel then adds nothing",
       true,
       {"", "C:\\data", "", ""},
       {"DBC name cannot be empty"},
       {"FREE TABLES\t*\t*"},
       "",
       ""},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
    for (int32_t record = containers->First(); record > 0; record = containers->First())
      ASSERT_TRUE(containers->DeleteAt(record));
    SetDefaults(0, 0);
    if (test.withFreeTables) {
      const int32_t free = AddDbc("FREE TABLES");
      SetDefaults(free, free);
    }
    OpenPage();
    view->boxes.clear();
    const tNewAnswer answer = test.answer;
    tRecordingMainView* shownView = view.get();
    tModalScripts scripts({[answer, shownView](tDialog& shown) {
      auto& dialog = static_cast<tNewDbcDialog&>(shown);
      dialog.GetEdit(tNewDbcDialog::kNameEdit)->SetText(answer.name.c_str());
      dialog.GetEdit(tNewDbcDialog::kLocationEdit)->SetText(answer.location.c_str());
      dialog.GetEdit(tNewDbcDialog::kTablesEdit)->SetText(answer.tables.c_str());
      click(dialog.GetOkButton());
      if (shownView->boxes.empty()) return;  // accepted
      // Refused: the dialog stays open for another name, or is cancelled.
      if (answer.secondName.empty()) {
        click(dialog.GetCancelButton());
        return;
      }
      dialog.GetEdit(tNewDbcDialog::kNameEdit)->SetText(answer.secondName.c_str());
      click(dialog.GetOkButton());
    }});
    page->OnNew(nullptr, 0);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "New DBC");
    EXPECT_EQ(view->boxes, test.boxes);
    EXPECT_EQ(lines_of(page->GetList()), test.rows);
    EXPECT_EQ(page->GetIds().Count(), static_cast<int32_t>(test.rows.size()));
    if (test.locationDb[0] == '\0') continue;
    EXPECT_EQ(page->GetList()->GetSelection(), page->GetList()->GetCount()) << "the new row is selected";
    tRef<tDbcDescr> dbc(page->SelectedDbc());
    ASSERT_TRUE(dbc);
    EXPECT_EQ(std::string(object_text(dbc.Get(), "LOCATIONDB").Str()), test.locationDb);
    EXPECT_EQ(std::string(object_text(dbc.Get(), "LOCATION").Str()), test.location);
    const std::string name = answer.secondName.empty() ? answer.name : answer.secondName;
    EXPECT_EQ(std::string(object_text(dbc.Get(), "STORPROC").Str()),
              std::string(model->GetFolder().Str()) + "\\" + name + ".PRG");
    EXPECT_TRUE(page->IsChanged());
  }
}

TEST_F(DbcCommandsTest, RenameAsksUntilTheNameIsNewAndKeepsEverythingElse) {
  const int32_t sales = AddDbc("SALES");
  AddDbc("STOCK");
  SetDefaults(sales, sales);
  tRef<tDescriptor> before(model->GetDbcById(sales));
  Write(before.Get(), "STORPROC", "C:\\models\\SALES.PRG");
  const int32_t customer = Entity("CUSTOMER", "VFP", sales);
  struct tCase {
    const char* name;
    Lines typed;  // each prompt's text, then OK; the prompt after the last is cancelled
    Lines boxes;
    const char* row;
  };
  const tCase cases[] = {
      {"the same name, then in other case: refused each time, cancel keeps it",
       {"SALES", "sales"},
       {"A DBC named SALES already exists in the Model", "A DBC named sales already exists in the Model"},
       "SALES\t*\t*"},
      {"another container's name, an empty one and one of blanks are refused, then a new one taken",
       {"STOCK", "", "  ", "Orders"},
       {"A DBC named STOCK already exists in the Model", "DBC name cannot be empty",
        "DBC name cannot be empty"},
       "Orders\t*\t*"},
  };
  OpenPage();
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    Select("SALES");
    view->boxes.clear();
    tModalScripts scripts;
    std::vector<std::string> shown;
    for (const std::string& text : test.typed)
      scripts.Add([text, &shown](tDialog& prompt) {
        auto& edit = static_cast<tEditDialog&>(prompt);
        shown.push_back(edit.GetEdit()->GetText().Str());
        edit.GetEdit()->SetText(text.c_str());
        click(edit.GetOkButton());
      });
    page->SetChanged(false);
    page->OnRename(nullptr, 0);
    EXPECT_EQ(view->boxes, test.boxes);
    EXPECT_EQ(SelectedRow(), test.row);
    EXPECT_TRUE(page->IsChanged()) << "also when cancelled";
    ASSERT_FALSE(scripts.Runs().empty());
    EXPECT_EQ(scripts.Runs()[0].caption, "DBC Name");
    EXPECT_EQ(shown.front(), "SALES") << "the prompt starts with the current name";
  }
  tRef<tDescriptor> after(model->GetDbcById(sales));
  EXPECT_EQ(std::string(object_text(after.Get(), "STORPROC").Str()), "C:\\models\\SALES.PRG");
  tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(model->GetEntityById(customer)));
  EXPECT_EQ(entity->GetDbcId(), sales);
}

TEST_F(DbcCommandsTest, CommentsAreWrittenOnlyWhenTheWindowIsAccepted) {
  const int32_t sales = AddDbc("SALES");
  SetDefaults(sales, sales);
  OpenPage();
  Select("SALES");
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepted" : "thrown away");
    tTextWindowScripts scripts({[accept](tTextWindow& window) {
      window.ClearText();
      window.AppendText(accept ? "Orders and invoices" : "Thrown away");
      if (!accept) window.SetResult(false);
      window.SendClose();
    }});
    page->OnComments(nullptr, 0);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "DBC Comments");
    tRef<tDescriptor> dbc(model->GetDbcById(sales));
    EXPECT_EQ(std::string(object_text(dbc.Get(), "NOTES").Str()), "Orders and invoices");
  }
}

TEST_F(DbcCommandsTest, ImportChecksTheContainerFileAndOffersTheDefault) {
  const std::string folder = temp / "dbcs";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/Sales.dbc") << "container";
  struct tCase {
    const char* name;
    const char* container;
    const char* locationDb;
    bool ownHoldsEntity;  // the model's own container holds a VFP entity
    std::vector<int32_t> answers;
    Lines boxes;
    Lines runs;
    bool becomesDefault;
  };
  const std::string file = folder + "\\Sales.dbc";
  const tCase cases[] = {
      {"cancelled", "Sales", "", false, {kCancel}, {"Reverse engineer DBC Sales ?"}, {}, false},
      {"no location",
       "Sales",
       " ",
       false,
       {},
       {"Reverse engineer DBC Sales ?", "Dbc Sales Location cannot be empty"},
       {},
       false},
      {"no such file",
       "Missing",
       "",
       false,
       {},
       {"Reverse engineer DBC Missing ?", "Dbc " + folder + "\\Missing.dbc does not exist"},
       {},
       false},
      {"imported into an empty model: the offer taken",
       "Sales",
       "",
       false,
       {1, kYes},
       {"Reverse engineer DBC Sales ?", "Make Dbc Sales as default for entities and views ?"},
       {"DBC " + file, "LOG ask"},
       true},
      {"the model's container holds an entity: no offer",
       "Sales",
       "",
       true,
       {},
       {"Reverse engineer DBC Sales ?"},
       {"DBC " + file, "LOG ask"},
       false},
      {"free tables: no question, the folder browser confirms",
       "FREE TABLES",
       "",
       false,
       {},
       {},
       {"FREE " + folder + " ask", "LOG ask"},
       false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
    for (int32_t record = containers->First(); record > 0; record = containers->First())
      ASSERT_TRUE(containers->DeleteAt(record));
    for (int32_t id = 101; id < nextEntity; ++id)
      if (tRef<tDescriptor> entity(model->GetEntityById(id)); entity) Write(entity.Get(), "ATTACHED", "T");
    const int32_t own = AddDbc("Shop", folder, folder);
    SetDefaults(own, own);
    if (test.ownHoldsEntity) Entity("CUSTOMER", "VFP", 0);
    const std::string location = test.locationDb[0] != '\0' ? test.locationDb : folder;
    const int32_t imported = AddDbc(test.container, location, folder);
    std::ofstream(importAgent->logName) << "old log";
    OpenPage();
    Select(test.container);
    importAgent->runs.clear();
    view->boxes.clear();
    view->answers.assign(test.answers.begin(), test.answers.end());
    page->OnImport(nullptr, 0);
    EXPECT_EQ(view->boxes, test.boxes);
    EXPECT_EQ(importAgent->runs, test.runs);
    EXPECT_EQ(Setting("I_DBCDEF"), std::to_string(test.becomesDefault ? imported : own));
    EXPECT_EQ(Setting("I_VIEWSDBC"), std::to_string(test.becomesDefault ? imported : own));
    if (test.becomesDefault) {
      EXPECT_EQ(lines_of(page->GetList()), (Lines{"Shop\t\t", "Sales\t*\t*"}));
      EXPECT_EQ(SelectedRow(), "Sales\t*\t*");
    }
    const bool cancelled = !test.answers.empty() && test.answers[0] == kCancel;
    EXPECT_EQ(std::filesystem::exists(importAgent->logName), cancelled)
        << "the old log goes unless the question was cancelled";
  }
}

// ---------------------------------------------------------------------------------------------
// The New DBC dialog

class NewDbcDialogTest : public DbcCommandsTest {
 protected:
  void TearDown() override {
    win32_remove_script();
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
    DbcCommandsTest::TearDown();
  }
  tNewDbcDialog& Open() {
    dialog.Reset(new tNewDbcDialog(nullptr, model.Get()));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  std::string Text(int32_t edit) { return dialog->GetEdit(edit)->GetText().Str(); }
  tRef<tNewDbcDialog> dialog;
};

TEST_F(NewDbcDialogTest, TheDialogShowsItsThreeEditsWithBrowseButtons) {
  tNewDbcDialog& shown = Open();
  EXPECT_EQ(reverse_dialog_test::layout_detail::text_of(shown.GetHandle()), "New DBC");
  EXPECT_EQ(layout_problems(shown), Lines{});
  shown.GetEdit(tNewDbcDialog::kNameEdit)->SetText("Sales");
  shown.GetEdit(tNewDbcDialog::kLocationEdit)->SetText("C:\\data\\");
  reverse_dialog_test::grab(&shown, "new_dbc_dialog");
  EXPECT_EQ(std::string(shown.GetOkButton()->GetText().Str()), "&OK");
  EXPECT_EQ(std::string(shown.GetCancelButton()->GetText().Str()), "Cancel");
  for (int32_t edit : {tNewDbcDialog::kNameEdit, tNewDbcDialog::kLocationEdit, tNewDbcDialog::kTablesEdit})
    EXPECT_EQ(std::string(shown.GetBrowseButton(edit)->GetText().Str()), "...");
}

TEST_F(NewDbcDialogTest, TheFileDialogFillsNameAndLocation) {
  tNewDbcDialog& shown = Open();
  shown.GetEdit(tNewDbcDialog::kNameEdit)->SetText("Draft");
  shown.GetEdit(tNewDbcDialog::kLocationEdit)->SetText("C:\\start");
  // The platform's dialog answers with a native path.
  win32_install_script({{"GetOpenFileName", 1, "", {"/srv/shop/data/Sales.dbc"}, {1}}});
  shown.OnBrowseDbc();
  ASSERT_EQ(win32_exchanges().size(), 1u);
  EXPECT_EQ(win32_exchanges()[0].caption, "Browse");
  EXPECT_FALSE(win32_exchanges()[0].mismatch);
  EXPECT_EQ(Text(tNewDbcDialog::kNameEdit), "Sales");
  EXPECT_EQ(Text(tNewDbcDialog::kLocationEdit), "/srv/shop/data/");
  // Cancelled: nothing changes.
  win32_install_script({{"GetOpenFileName", 0, "", {}, {}}});
  shown.OnBrowseDbc();
  EXPECT_EQ(Text(tNewDbcDialog::kNameEdit), "Sales");
}

TEST_F(NewDbcDialogTest, TheFolderBrowserFillsTheEditAndAnEmptyTablesFolder) {
  struct tCase {
    const char* name;
    int32_t edit;
    const char* tablesBefore;
    int32_t result;  // 1 chosen, 0 cancelled
    const char* location;
    const char* tables;
  };
  const tCase cases[] = {
      {"location chosen: the empty tables folder follows", tNewDbcDialog::kLocationEdit, "", 1, "/srv/dbc",
       "/srv/dbc"},
      {"location chosen: a typed tables folder stays", tNewDbcDialog::kLocationEdit, "E:\\tables", 1,
       "/srv/dbc", "E:\\tables"},
      {"tables folder chosen", tNewDbcDialog::kTablesEdit, "E:\\tables", 1, "C:\\old", "/srv/dbc"},
      {"cancelled: nothing changes", tNewDbcDialog::kLocationEdit, "", 0, "C:\\old", ""},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tNewDbcDialog& shown = Open();
    shown.GetEdit(tNewDbcDialog::kLocationEdit)->SetText("C:\\old");
    shown.GetEdit(tNewDbcDialog::kTablesEdit)->SetText(test.tablesBefore);
    win32_install_script({{"SHBrowseForFolder", test.result, "", {"/srv/dbc"}, {}}});
    click(shown.GetBrowseButton(test.edit));
    ASSERT_EQ(win32_exchanges().size(), 1u);
    EXPECT_EQ(win32_exchanges()[0].caption, "Select Folder");
    EXPECT_EQ(Text(tNewDbcDialog::kLocationEdit), test.location);
    EXPECT_EQ(Text(tNewDbcDialog::kTablesEdit), test.tables);
  }
}

TEST_F(NewDbcDialogTest, GetValuesGivesTheContainerFolderForAnEmptyTablesFolder) {
  tNewDbcDialog& shown = Open();
  shown.GetEdit(tNewDbcDialog::kNameEdit)->SetText("Sales");
  shown.GetEdit(tNewDbcDialog::kLocationEdit)->SetText("C:\\data");
  tString name, location, tables;
  shown.GetValues(name, location, tables);
  EXPECT_EQ(std::string(tables.Str()), "C:\\data");
  shown.GetEdit(tNewDbcDialog::kTablesEdit)->SetText("C:\\tables");
  shown.GetValues(name, location, tables);
  EXPECT_EQ(std::string(name.Str()), "Sales");
  EXPECT_EQ(std::string(location.Str()), "C:\\data");
  EXPECT_EQ(std::string(tables.Str()), "C:\\tables");
}

TEST_F(DbcCommandsTest, ManageRunsThePickerAndAppliesTheMoves) {
  const int32_t sales = AddDbc("SALES");
  const int32_t stock = AddDbc("STOCK");
  SetDefaults(sales, sales);
  Entity("CUSTOMER", "VFP", stock);
  Entity("LEGACY", "DBASE", stock);
  Entity("ORDERS", "VFP", 0);
  OpenPage();
  Select("STOCK");
  Lines selected, available;
  tModalScripts scripts({[&](tDialog& shown) {
    auto& picker = static_cast<tPickDialog&>(shown);
    selected = lines_of(picker.GetSelectedList());
    available = lines_of(picker.GetAvailableList());
    reverse_dialog_test::grab(&picker, "assign_model_objects");
    // ORDERS (the second available item) moved in; nothing else touched.
    picker.GetAvailableList()->SetSelection(2);
    picker.OnAdd();
    picker.OnOk();
  }});
  page->OnAssignObjects(nullptr, 0);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Assign Model Objects");
  EXPECT_EQ(selected, (Lines{"CUSTOMER"}));
  EXPECT_EQ(available, (Lines{"LEGACY", "ORDERS"}));
  EXPECT_EQ(State(), (Lines{"CUSTOMER STOCK VFP", "LEGACY STOCK DBASE", "ORDERS STOCK VFP"}))
      << "LEGACY stays on its side and keeps its container";
  EXPECT_FALSE(page->IsChanged());
}

TEST_F(DbcCommandsTest, ManageListsTheRefusedFreeTables) {
  const int32_t sales = AddDbc("SALES");
  AddDbc("FREE TABLES");
  SetDefaults(sales, sales);
  Entity("CUSTOMERS", "VFP", 0, false, "CUSTOMER_ID");
  OpenPage();
  Select("FREE TABLES");
  Lines refused;
  tModalScripts scripts({[](tDialog& shown) {
                           auto& picker = static_cast<tPickDialog&>(shown);
                           picker.OnAddAll();
                           picker.OnOk();
                         },
                         [&refused](tDialog& shown) {
                           refused = lines_of(static_cast<tListDialog&>(shown).GetList());
                           reverse_dialog_test::grab(&shown, "refused_free_tables");
                           shown.Accept();
                         }});
  page->OnAssignObjects(nullptr, 0);
  ASSERT_EQ(scripts.Runs().size(), 2u);
  EXPECT_EQ(scripts.Runs()[1].caption, "Failed to mark Entities as Free Table");
  EXPECT_EQ(refused, (Lines{"CUSTOMERS"}));
  EXPECT_EQ(State(), (Lines{"CUSTOMERS - VFP"}));
}

}  // namespace

}  // namespace dbc_commands_test
