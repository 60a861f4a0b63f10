// The container list page "DBCs and Free Tables": its rules without windows (row texts and the
// list's order, the locations stored with the entities that follow a container's folder, the
// defaults with the free-tables test, the check of empty container locations, the code pages of
// the meta dictionary), then the page offscreen in its sheet (the controls a selection enables,
// the Location edit filling an empty Desired folder, the folder browser, the default buttons,
// the language, the page hooks and the validation on leaving and closing), the agent opening the
// sheet through its seam, and grabs of the sheet.

#include "vfp/dialog/dbcs_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "agents/dbc_sheet_seam.h"
#include "agents/model_agent.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/tab_control.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "vfp/dbc_list_rules.h"
#include "vfp/dialog/dbc_edit_line.h"
#include "vfp/dialog/dbc_sheet_dialog.h"
#include "vfp/dialog/list_dialog.h"
#include "vfp/vfp_settings.h"

namespace dbcs_dialog_test {

namespace {

using Lines = std::vector<std::string>;

void pump() {
  MSG message{};
  for (int count = 0; count < 20000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

void click(tWindow* control) {
  ASSERT_NE(control, nullptr);
  SendMessageA(control->GetHandle(), BM_CLICK, 0, 0);
  pump();
}

bool enabled(tWindow* control) {
  return control != nullptr && IsWindowEnabled(control->GetHandle()) != 0;
}

Lines lines_of(tListBox* list) {
  Lines lines;
  for (int32_t line = 1; line <= list->GetCount(); ++line) lines.emplace_back(list->GetItemText(line).Str());
  return lines;
}

std::string text_of(tWindow* window) {
  return window->GetText().Str();
}

// Text typed into an edit as the user types it: the edit counts as modified.
void type_into(tEdit* edit, const std::string& text) {
  edit->SetText(text.c_str());
  SendMessageA(edit->GetHandle(), EM_SETMODIFY, TRUE, 0);
}

// Grabs the window to GRAB_FOLDER/<name>.png; the picture must show texts on a light face.
void grab(tWindow* window, const std::string& name) {
  pump();
  const std::string path = std::string(GRAB_FOLDER) + "/" + name + ".png";
  ASSERT_TRUE(win32_grab_window(window->GetHandle(), path.c_str())) << path;
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull()) << path;
  int dark = 0;
  int light = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) (qGray(image.pixel(x, y)) < 90 ? dark : light) += 1;
  EXPECT_GT(dark, 300) << path << ": no texts drawn";
  EXPECT_GT(light, dark * 4) << path << ": no light face";
}

// A Visual FoxPro model "Shop" whose containers, entities and fields are made the program's way:
// containers appended by their descriptor and given their values as the page's New gives them,
// entities by the entity tool, fields by the fields' list, containers of entities assigned as
// "Manage..." assigns them.
class DbcsDialogTest : public template_test::tTemplateTest {
 protected:
  const char* Dbms() const override { return "VFP"; }

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "DALVO.INI");
    FindOwnDbc();
    DeleteOwnDbc();
  }
  void TearDown() override {
    win32_remove_script();
    Close();
    view.reset();
    tTemplateTest::TearDown();
  }

  tDbcsDescr* Containers() { return static_cast<tDbcsDescr*>(model->GetDbcsDescr()); }

  // A new Visual FoxPro model holds its own container, named like the model and the default for
  // tables and views, and the free-tables container; the fixture's model goes without the first
  // (deleted as "Delete" deletes), so that the cases name every container they list.
  void FindOwnDbc() {
    const std::vector<int32_t> ids = dbc_list_ids(model.Get());
    ASSERT_EQ(ids.size(), 2u);
    ownDbc = ids[0];
    ownFree = ids[1];
    EXPECT_EQ(DbcText(ownDbc, "NAME"), model->GetName().Str());
    EXPECT_EQ(DbcText(ownFree, "NAME"), kFreeTablesName);
  }
  void NewModel() {
    Close();  // the page holds the model it was made for
    CreateModel("Shop", "VFP");
    FindOwnDbc();
  }
  void DeleteOwnDbc() {
    ASSERT_TRUE(Containers()->DeleteAt(Containers()->FindName("Shop")));
    SetDefaults(ownFree, 0);
  }
  // A container as "New..." makes one; its IDENTIFIER.
  int32_t AddDbc(const std::string& name, const std::string& locationDb = "",
                 const std::string& location = "", const std::string& phLocation = "") {
    const int32_t record = Containers()->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(Containers()->GetItem(record)));
    const std::pair<const char*, std::string> values[] = {
        {"NAME", name}, {"LOCATIONDB", locationDb}, {"LOCATION", location}, {"PHLOCATION", phLocation}};
    for (const auto& [field, value] : values) EXPECT_TRUE(dbc->PutField(value.c_str(), dbc->FindText(field)));
    dbc->Flush();
    return dbc->GetIdentifier();
  }
  int32_t AddFreeTables() {
    Containers()->EnsureFreeTables(false);
    return Dbc(Containers()->FindName(kFreeTablesName))->GetIdentifier();
  }
  void DeleteFreeTables() { ASSERT_TRUE(Containers()->DeleteAt(Containers()->FindName(kFreeTablesName))); }
  tRef<tDbcDescr> Dbc(int32_t record) {
    return tRef<tDbcDescr>(static_cast<tDbcDescr*>(Containers()->GetItem(record)));
  }
  tRef<tDbcDescr> DbcById(int32_t id) { return tRef<tDbcDescr>(find_dbc(model.Get(), id)); }
  std::string DbcText(int32_t id, const char* field) {
    tRef<tDbcDescr> dbc(DbcById(id));
    return dbc ? std::string(object_text(dbc.Get(), field).Str()) : std::string("<gone>");
  }
  void SetDefaults(int32_t tables, int32_t views) {
    model->PutSetting("I_DBCDEF", std::to_string(tables).c_str());
    model->PutSetting("I_VIEWSDBC", std::to_string(views).c_str());
  }
  int32_t Setting(const char* field) { return dbc_setting_id(model.Get(), field); }

  // An entity with its container, its folders and its fields (names; identifiers follow on).
  int32_t AddTable(int32_t id, const std::string& name, int32_t container, const std::string& location = "",
                   const std::string& phLocation = "", const std::vector<std::string>& fields = {}) {
    AddEntity(id, name);
    int32_t number = 1;
    for (const std::string& field : fields) {
      AddField(id, number, template_test::tFieldRow{id * 10 + number, field.c_str(), ""});
      ++number;
    }
    tRef<tDescriptor> entity(model->GetEntityById(id));
    const std::pair<const char*, std::string> values[] = {
        {"I_DBC", std::to_string(container)}, {"LOCATION", location}, {"PHLOCATION", phLocation}};
    for (const auto& [field, value] : values)
      EXPECT_TRUE(entity->PutField(value.c_str(), entity->FindText(field))) << name << " " << field;
    entity->Flush();
    return id;
  }
  std::string EntityText(int32_t id, const char* field) {
    tRef<tDescriptor> entity(model->GetEntityById(id));
    return entity ? std::string(object_text(entity.Get(), field).Str()) : std::string("<gone>");
  }

  // The list page alone in a container sheet, shown (the whole sheet is the agent's case).
  tDbcsDialog& Open(bool skipLocationCheck = false) {
    Close();
    sheet.Reset(new tDbcSheetDialog(nullptr));
    auto* page = new tDbcsDialog(sheet.Get(), model.Get(), nullptr, skipLocationCheck);
    sheet->AddPage("DBCs and Free Tables", page, true, tDbcsDialog::kHelpTopic);
    sheet->AddPage("Second", new tTabDialog(tRect{0, 0, 100, 100}, sheet.Get(), true), false, 0);
    sheet->Show();
    pump();
    return Page();
  }
  tDbcsDialog& Page() { return *static_cast<tDbcsDialog*>(sheet->GetPage(1)); }
  void Close() {
    if (sheet && !sheet->IsDead()) sheet->Kill();
    sheet.Reset(nullptr);
  }
  // The user picks a row of the list: the list tells the page of the change.
  static void Pick(tDbcsDialog& page, int32_t row) {
    page.GetList()->SetSelection(row);
    SendMessageA(GetParent(page.GetList()->GetHandle()), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(page.GetList()->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(page.GetList()->GetHandle()));
    pump();
  }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tDbcSheetDialog> sheet;
  int32_t ownDbc = 0;
  int32_t ownFree = 0;
};

// ---- Rules without windows ---------------------------------------------------------------------

TEST_F(DbcsDialogTest, RowTextsMarkTheDefaultsAndFreeTablesComeLast) {
  NewModel();
  const int32_t free = AddFreeTables();
  const int32_t sales = AddDbc("SALES");
  const int32_t stock = AddDbc("STOCK");
  const int32_t store = AddDbc("STORE");
  SetDefaults(sales, stock);
  EXPECT_EQ(dbc_list_ids(model.Get()), (std::vector<int32_t>{ownDbc, sales, stock, store, free}));
  struct tCase {
    int32_t id;
    const char* text;
  };
  const std::vector<tCase> cases = {{ownDbc, "Shop\t\t"},
                                    {sales, "SALES\t*\t"},
                                    {stock, "STOCK\t\t*"},
                                    {store, "STORE\t\t"},
                                    {free, "FREE TABLES\t\t"}};
  for (const tCase& one : cases)
    EXPECT_STREQ(dbc_row_text(DbcById(one.id).Get()).Str(), one.text) << one.text;
  SetDefaults(store, store);
  EXPECT_STREQ(dbc_row_text(DbcById(store).Get()).Str(), "STORE\t*\t*");
}

// A changed desired folder: the entities of the container that lay in the old one lose their own
// LOCATION (they follow the container), compared without case and one trailing backslash; a
// changed current folder moves the entities that lay in the old one (the desired folder when
// PHLOCATION was empty). Entities of other containers, and of the default container through
// I_DBC 0 only while this one is the default, keep theirs.
TEST_F(DbcsDialogTest, StoredLocationsCarryTheEntitiesThatLayInTheOldFolder) {
  struct tEntity {
    const char* name;
    bool inOther;     // I_DBC names the other container
    bool viaDefault;  // I_DBC 0
    const char* location;
    const char* phLocation;
    const char* locationAfter;
    const char* phLocationAfter;
  };
  struct tCase {
    const char* name;
    bool isDefault;  // the container is the default for tables
    const char* before[3];
    const char* typed[3];  // Location, Desired, Current
    const char* after[3];
    std::vector<tEntity> entities;
  };
  const std::vector<tCase> cases = {
      {"desired changed",
       false,
       {"c:\\dbc", "C:\\Data", ""},
       {"c:\\dbc", "d:\\new", ""},
       {"c:\\dbc", "d:\\new", ""},
       {{"SAME", false, false, "C:\\Data", "", "", ""},
        {"CASE", false, false, "c:\\data\\", "", "", ""},
        {"BLANKS", false, false, "  c:\\DATA  ", "", "", ""},
        {"OTHER", false, false, "c:\\data\\old", "", "c:\\data\\old", ""},
        {"FOREIGN", true, false, "C:\\Data", "", "C:\\Data", ""},
        {"DEFAULT", false, true, "C:\\Data", "", "C:\\Data", ""}}},
      {"desired changed in the default container",
       true,
       {"", "C:\\Data\\", ""},
       {"", "e:\\", ""},
       {"", "e:\\", ""},
       {{"DEFAULT", false, true, "c:\\data", "", "", ""}, {"OWN", false, false, "C:\\DATA", "", "", ""}}},
      {"current set where none was: the desired folder was the current one",
       false,
       {"", "C:\\Data", ""},
       {"", "C:\\Data", "F:\\Moved"},
       {"", "C:\\Data", "F:\\Moved"},
       {{"HERE", false, false, "", "c:\\data\\", "", "F:\\Moved"},
        {"ELSEWHERE", false, false, "", "c:\\other", "", "c:\\other"},
        {"NONE", false, false, "", "", "", ""}}},
      {"current changed",
       false,
       {"", "C:\\Data", "g:\\now"},
       {"", "C:\\Data", "h:\\later"},
       {"", "C:\\Data", "h:\\later"},
       {{"NOW", false, false, "", "G:\\NOW\\", "", "h:\\later"},
        {"DESIRED", false, false, "", "C:\\Data", "", "C:\\Data"}}},
      {"nothing changed: nothing written",
       false,
       {"c:\\dbc", "C:\\Data", "g:\\now"},
       {"c:\\dbc", "C:\\Data", "g:\\now"},
       {"c:\\dbc", "C:\\Data", "g:\\now"},
       {{"KEPT", false, false, "c:\\data", "G:\\now", "c:\\data", "G:\\now"}}},
      {"the location of the container alone",
       false,
       {"c:\\dbc", "", ""},
       {"x:\\dbc", "", ""},
       {"x:\\dbc", "", ""},
       {}},
  };
  int32_t nextEntity = 100;
  for (const tCase& one : cases) {
    const int32_t other = AddDbc("OTHER");
    const int32_t dbc = AddDbc("DBC", one.before[0], one.before[1], one.before[2]);
    SetDefaults(one.isDefault ? dbc : other, other);
    std::vector<int32_t> ids;
    for (const tEntity& entity : one.entities)
      ids.push_back(AddTable(++nextEntity, entity.name,
                             entity.inOther      ? other
                             : entity.viaDefault ? 0
                                                 : dbc,
                             entity.location, entity.phLocation));
    store_dbc_locations(model.Get(), DbcById(dbc).Get(), {one.typed[0], one.typed[1], one.typed[2]});
    EXPECT_EQ(DbcText(dbc, "LOCATIONDB"), one.after[0]) << one.name;
    EXPECT_EQ(DbcText(dbc, "LOCATION"), one.after[1]) << one.name;
    EXPECT_EQ(DbcText(dbc, "PHLOCATION"), one.after[2]) << one.name;
    for (size_t index = 0; index < ids.size(); ++index) {
      EXPECT_EQ(EntityText(ids[index], "LOCATION"), one.entities[index].locationAfter)
          << one.name << ": " << one.entities[index].name;
      EXPECT_EQ(EntityText(ids[index], "PHLOCATION"), one.entities[index].phLocationAfter)
          << one.name << ": " << one.entities[index].name;
    }
  }
}

// A container becomes the default for tables or views; free tables take only entities whose field
// names fit 10 characters, tested over the entities that follow the present default.
TEST_F(DbcsDialogTest, SettingADefaultTestsTheFreeTablesFieldNames) {
  struct tCase {
    const char* name;
    bool toFree;
    const char* field;
    std::vector<std::string> fieldNames;  // of an entity in the present default (I_DBC 0)
    bool set;
    Lines refused;
  };
  const std::vector<tCase> cases = {
      {"a container for views", false, "I_VIEWSDBC", {"CUSTOMERNUMBER"}, true, {}},
      {"a container for tables", false, "I_DBCDEF", {"CUSTOMERNUMBER"}, true, {}},
      {"free tables, 10-character names", true, "I_DBCDEF", {"CUSTOMERNO", "ID"}, true, {}},
      {"free tables, an 11-character name", true, "I_DBCDEF", {"ID", "CUSTOMER_NO"}, false, {"CUSTOMERS"}},
  };
  int32_t nextEntity = 200;
  for (const tCase& one : cases) {
    NewModel();
    DeleteOwnDbc();
    const int32_t present = AddDbc("PRESENT");
    const int32_t target = one.toFree ? AddFreeTables() : AddDbc("TARGET");
    SetDefaults(present, present);
    AddTable(++nextEntity, "CUSTOMERS", 0, "", "", one.fieldNames);
    // An entity of another container is not tested.
    const int32_t elsewhere = AddDbc("ELSEWHERE");
    AddTable(++nextEntity, "FOREIGN", elsewhere, "", "", {"A_VERY_LONG_NAME"});
    std::vector<std::string> refused;
    EXPECT_EQ(set_default_dbc(model.Get(), DbcById(target).Get(), one.field, refused), one.set) << one.name;
    EXPECT_EQ(refused, one.refused) << one.name;
    EXPECT_EQ(Setting(one.field), one.set ? target : present) << one.name;
    // Setting what is set already changes nothing.
    EXPECT_FALSE(set_default_dbc(model.Get(), DbcById(Setting(one.field)).Get(), one.field, refused))
        << one.name;
  }
  // No entity's container changes with a default.
  EXPECT_EQ(EntityText(nextEntity - 1, "I_DBC"), "0");
}

TEST_F(DbcsDialogTest, TheFirstContainerWithoutLocationIsFound) {
  struct tCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> containers;  // name, LOCATIONDB
    bool found;
    const char* first;
  };
  const std::vector<tCase> cases = {
      {"none", {}, false, ""},
      {"every one has a location", {{"A", "c:\\a"}, {"B", "c:\\b"}}, false, ""},
      {"the first without, in identifier order", {{"A", "c:\\a"}, {"B", "  "}, {"C", ""}}, true, "B"},
      {"free tables need none", {{kFreeTablesName, ""}}, false, ""},
  };
  for (const tCase& one : cases) {
    NewModel();
    DeleteOwnDbc();
    for (const auto& [name, location] : one.containers)
      if (name == kFreeTablesName)
        AddFreeTables();
      else
        AddDbc(name, location);
    tString name;
    EXPECT_EQ(find_dbc_without_location(model.Get(), name), one.found) << one.name;
    EXPECT_STREQ(name.Str(), one.first) << one.name;
  }
}

TEST_F(DbcsDialogTest, TheCodePagesComeFromTheMetaDictionary) {
  const tString values = code_page_values(model.Get());
  const tCodePageChoices choices = code_page_choices(values, "850");
  ASSERT_GE(choices.codes.size(), 3u) << values.Str();
  EXPECT_EQ(choices.codes[0], "0");
  EXPECT_EQ(choices.captions[0], "None");
  EXPECT_EQ(choices.codes[1], "437");
  EXPECT_EQ(choices.captions[2], "International MS-DOS");
  EXPECT_EQ(choices.selected, 2);
}

// ---- The page in its sheet ---------------------------------------------------------------------

// What a selection enables: Delete, Rename, the Location edit and its "...", "Set as Default for
// Views" need a real container; Manage, Comments, Import, Desired and Current any row; the rest
// is always on.
TEST_F(DbcsDialogTest, TheSelectionEnablesTheControlsOfItsKind) {
  struct tCase {
    const char* name;
    bool withFree;
    bool withDbc;
    Lines rows;
    bool real;
    bool selected;
  };
  const std::vector<tCase> cases = {
      {"free tables only", true, false, {"FREE TABLES\t*\t"}, false, true},
      {"a container first", true, true, {"SALES\t\t", "FREE TABLES\t*\t"}, true, true},
      {"no containers", false, false, {}, false, false},
  };
  for (const tCase& one : cases) {
    NewModel();
    DeleteOwnDbc();
    if (!one.withFree) DeleteFreeTables();
    const int32_t free = one.withFree ? ownFree : 0;
    if (one.withDbc) AddDbc("SALES", "c:\\sales");
    SetDefaults(free, 0);
    tDbcsDialog& page = Open();
    EXPECT_EQ(lines_of(page.GetList()), one.rows) << one.name;
    EXPECT_EQ(page.GetList()->GetSelection(), one.selected ? 1 : 0) << one.name;
    EXPECT_EQ(page.GetRememberedRow(), one.selected ? 1 : 0) << one.name;
    for (const char* caption : {"Delete", "Rename...", "Set as Default for Views"})
      EXPECT_EQ(enabled(page.GetButton(caption)), one.real) << one.name << ": " << caption;
    EXPECT_EQ(enabled(page.GetLocationEdit()), one.real) << one.name;
    EXPECT_EQ(enabled(page.GetLocationLabel()), one.real) << one.name;
    EXPECT_EQ(enabled(page.GetBrowseButton(tDbcsDialog::kLocationEdit)), one.real) << one.name;
    for (const char* caption : {"Manage...", "Comments...", "Import..."})
      EXPECT_EQ(enabled(page.GetButton(caption)), one.selected) << one.name << ": " << caption;
    EXPECT_EQ(enabled(page.GetDesiredEdit()), one.selected) << one.name;
    EXPECT_EQ(enabled(page.GetCurrentEdit()), one.selected) << one.name;
    for (const char* caption : {"New...", "Set as Default for Tables", "&Close", "&Help"})
      EXPECT_TRUE(enabled(page.GetButton(caption))) << one.name << ": " << caption;
    EXPECT_TRUE(enabled(page.GetBrowseButton(tDbcsDialog::kDesiredEdit))) << one.name;
    EXPECT_TRUE(enabled(page.GetBrowseButton(tDbcsDialog::kCurrentEdit))) << one.name;
    EXPECT_TRUE(enabled(page.GetLanguageBox())) << one.name;
    if (one.withFree && !one.withDbc) grab(sheet.Get(), "dbc_list_page_free_tables_only");
    // No container: nothing to validate.
    if (!one.withDbc) {
      EXPECT_TRUE(page.ValidateLocations()) << one.name;
    }
  }
}

// The edits show the selected container; picking another row stores what was typed into the one
// shown before (with its entities following), and shows the new one.
TEST_F(DbcsDialogTest, PickingAnotherRowStoresTheEditsOfTheRowShownBefore) {
  const int32_t sales = AddDbc("SALES", "c:\\dbc", "C:\\Data", "");
  const int32_t stock = AddDbc("STOCK", "s:\\dbc", "s:\\data", "s:\\now");
  SetDefaults(stock, stock);
  const int32_t kept = AddTable(301, "KEPT", sales, "c:\\data\\");
  // Its current folder was the desired one, and the desired text is the one typed.
  const int32_t moved = AddTable(302, "MOVED", sales, "", "D:\\NEW\\");
  const int32_t stays = AddTable(303, "STAYS", sales, "", "C:\\Data");
  tDbcsDialog& page = Open();
  EXPECT_EQ(text_of(page.GetLocationEdit()), "c:\\dbc");
  EXPECT_EQ(text_of(page.GetDesiredEdit()), "C:\\Data");
  EXPECT_EQ(text_of(page.GetCurrentEdit()), "");
  type_into(page.GetDesiredEdit(), "d:\\new");
  type_into(page.GetCurrentEdit(), "e:\\current");
  Pick(page, 2);
  EXPECT_EQ(DbcText(sales, "LOCATION"), "d:\\new");
  EXPECT_EQ(DbcText(sales, "PHLOCATION"), "e:\\current");
  EXPECT_EQ(EntityText(kept, "LOCATION"), "");
  EXPECT_EQ(EntityText(moved, "PHLOCATION"), "e:\\current");
  EXPECT_EQ(EntityText(stays, "PHLOCATION"), "C:\\Data");
  EXPECT_EQ(page.GetRememberedRow(), 2);
  EXPECT_EQ(text_of(page.GetLocationEdit()), "s:\\dbc");
  EXPECT_EQ(text_of(page.GetDesiredEdit()), "s:\\data");
  EXPECT_EQ(text_of(page.GetCurrentEdit()), "s:\\now");
  // Nothing typed: picking back writes nothing.
  Pick(page, 1);
  EXPECT_EQ(DbcText(stock, "PHLOCATION"), "s:\\now");
  EXPECT_EQ(text_of(page.GetDesiredEdit()), "d:\\new");
}

// The Location edit left after a change fills an empty Desired folder; a Desired folder typed
// before stays.
TEST_F(DbcsDialogTest, LeavingAChangedLocationFillsAnEmptyDesiredFolder) {
  struct tCase {
    const char* name;
    const char* desired;
    bool typed;  // the location was changed by typing
    const char* desiredAfter;
  };
  const std::vector<tCase> cases = {
      {"empty desired folder", "", true, "c:\\typed"},
      {"desired folder given", "d:\\mine", true, "d:\\mine"},
      {"location not changed", "", false, ""},
  };
  for (const tCase& one : cases) {
    NewModel();
    DeleteOwnDbc();
    AddDbc("SALES");
    tDbcsDialog& page = Open();
    page.GetDesiredEdit()->SetText(one.desired);
    page.GetLocationEdit()->SetFocus();
    pump();
    if (one.typed)
      type_into(page.GetLocationEdit(), "c:\\typed");
    else
      page.GetLocationEdit()->SetText("c:\\typed");
    page.GetCurrentEdit()->SetFocus();
    pump();
    EXPECT_EQ(text_of(page.GetDesiredEdit()), one.desiredAfter) << one.name;
  }
}

// "..." offers the folder browser titled "Select Folder" at the edit's text; a choice goes into
// the edit (the Location's also into an empty Desired folder), a cancel leaves it.
TEST_F(DbcsDialogTest, TheFolderBrowserFillsItsEditOnlyOnAChoice) {
  struct tCase {
    const char* name;
    int32_t edit;
    const char* before;
    const char* desiredBefore;
    tScriptedAnswer answer;
    const char* after;
    const char* desiredAfter;
  };
  const std::vector<tCase> cases = {
      {"location chosen",
       tDbcsDialog::kLocationEdit,
       "c:\\old",
       "",
       {"SHBrowseForFolder", 1, "", {"/srv/dbc"}, {}},
       "/srv/dbc",
       "/srv/dbc"},
      {"location chosen, desired kept",
       tDbcsDialog::kLocationEdit,
       "",
       "d:\\mine",
       {"SHBrowseForFolder", 1, "", {"/srv/dbc"}, {}},
       "/srv/dbc",
       "d:\\mine"},
      {"location browser cancelled",
       tDbcsDialog::kLocationEdit,
       "c:\\old",
       "d:\\mine",
       {"SHBrowseForFolder", 0, "", {}, {}},
       "c:\\old",
       "d:\\mine"},
      {"desired chosen",
       tDbcsDialog::kDesiredEdit,
       "d:\\mine",
       "d:\\mine",
       {"SHBrowseForFolder", 1, "", {"/srv/data"}, {}},
       "/srv/data",
       "/srv/data"},
      {"current cancelled",
       tDbcsDialog::kCurrentEdit,
       "e:\\now",
       "",
       {"SHBrowseForFolder", 0, "", {}, {}},
       "e:\\now",
       ""},
  };
  AddDbc("SALES");
  for (const tCase& one : cases) {
    tDbcsDialog& page = Open();
    tEdit* edit = one.edit == tDbcsDialog::kLocationEdit  ? static_cast<tEdit*>(page.GetLocationEdit())
                  : one.edit == tDbcsDialog::kDesiredEdit ? page.GetDesiredEdit()
                                                          : page.GetCurrentEdit();
    page.GetDesiredEdit()->SetText(one.desiredBefore);
    edit->SetText(one.before);
    win32_install_script({one.answer});
    click(page.GetBrowseButton(one.edit));
    EXPECT_EQ(text_of(edit), one.after) << one.name;
    EXPECT_EQ(text_of(page.GetDesiredEdit()), one.desiredAfter) << one.name;
    const std::vector<tModalExchange>& exchanges = win32_exchanges();
    ASSERT_EQ(exchanges.size(), 1u) << one.name;
    EXPECT_EQ(exchanges[0].caption, "Select Folder") << one.name;
    EXPECT_TRUE(exchanges[0].scripted) << one.name;
    win32_remove_script();
  }
}

// The default buttons rewrite the rows of the new and of the previous default; free tables with
// a long field name show the entities in "Failed to mark Entities as Free Table" and change
// nothing.
TEST_F(DbcsDialogTest, TheDefaultButtonsRewriteBothRowsOrListTheRefusedEntities) {
  const int32_t free = AddFreeTables();
  const int32_t sales = AddDbc("SALES", "c:\\sales");
  const int32_t stock = AddDbc("STOCK", "c:\\stock");
  SetDefaults(sales, sales);
  tDbcsDialog& page = Open();
  EXPECT_EQ(lines_of(page.GetList()), (Lines{"SALES\t*\t*", "STOCK\t\t", "FREE TABLES\t\t"}));
  Pick(page, 2);
  click(page.GetButton("Set as Default for Views"));
  EXPECT_EQ(Setting("I_VIEWSDBC"), stock);
  EXPECT_EQ(lines_of(page.GetList()), (Lines{"SALES\t*\t", "STOCK\t\t*", "FREE TABLES\t\t"}));
  EXPECT_EQ(page.GetList()->GetSelection(), 2);
  click(page.GetButton("Set as Default for Tables"));
  EXPECT_EQ(Setting("I_DBCDEF"), stock);
  EXPECT_EQ(lines_of(page.GetList()), (Lines{"SALES\t\t", "STOCK\t*\t*", "FREE TABLES\t\t"}));

  // Free tables: the default container's entity with an 11-character field name is refused.
  AddTable(401, "ORDERS", 0, "", "", {"ORDER_NUMBER"});
  AddTable(402, "ITEMS", stock, "", "", {"ITEM"});
  Pick(page, 3);
  {
    tModalScripts scripts({[](tDialog& shown) {
      auto& list = dynamic_cast<tListDialog&>(shown);
      EXPECT_EQ(lines_of(list.GetList()), (Lines{"ORDERS"}));
      grab(&shown, "dbc_refused_free_tables");
      shown.Accept();
    }});
    click(page.GetButton("Set as Default for Tables"));
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Failed to mark Entities as Free Table");
  }
  EXPECT_EQ(Setting("I_DBCDEF"), stock);
  EXPECT_EQ(lines_of(page.GetList()), (Lines{"SALES\t\t", "STOCK\t*\t*", "FREE TABLES\t\t"}));

  // With the long name gone, free tables become the default.
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(401));
  ASSERT_TRUE(fields);
  tRef<tDescriptor> field(fields->GetItem(fields->First()));
  ASSERT_TRUE(field->PutField("ORDER_NO", field->FindText("NAME")));
  field->Flush();
  {
    tModalScripts scripts;
    click(page.GetButton("Set as Default for Tables"));
    EXPECT_TRUE(scripts.Runs().empty());
  }
  EXPECT_EQ(Setting("I_DBCDEF"), free);
  EXPECT_EQ(lines_of(page.GetList()), (Lines{"SALES\t\t", "STOCK\t\t*", "FREE TABLES\t*\t"}));
  EXPECT_EQ(EntityText(401, "I_DBC"), "0");
  EXPECT_EQ(EntityText(402, "I_DBC"), std::to_string(stock));
}

// The language list shows the captions of the meta dictionary's code pages with the setting's one
// selected (the first when none matches); the setting changes only when the user picks one.
TEST_F(DbcsDialogTest, TheLanguageFollowsTheCodepageSetting) {
  struct tCase {
    const char* setting;
    int32_t selected;
  };
  for (const tCase& one : std::vector<tCase>{{"850", 3}, {"0", 1}, {"9999", 1}, {"85", 1}}) {
    view->SetCodepage(one.setting);
    tDbcsDialog& page = Open();
    EXPECT_EQ(page.GetLanguageBox()->GetSelection(), one.selected) << one.setting;
    EXPECT_STREQ(view->GetCodepage().Str(), one.setting);
  }
  tDbcsDialog& page = Open();
  EXPECT_EQ(page.GetLanguageBox()->GetItemText(2), tString("U.S. MS-DOS"));
  // The user picks the item: the box tells its parent.
  tComboBox* box = page.GetLanguageBox();
  box->SetSelection(2);
  SendMessageA(GetParent(box->GetHandle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(box->GetHandle()), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box->GetHandle()));
  pump();
  EXPECT_STREQ(view->GetCodepage().Str(), "437");
}

// Leaving or closing with a container whose location is empty asks "Dbc %s Location cannot be
// empty" (OK goes on, Cancel stays); opened to reverse engineer, nothing is asked. Closing through
// another page stores this page's edits but validates only the current page.
TEST_F(DbcsDialogTest, AnEmptyLocationIsAskedOnLeavingUnlessReverseEngineering) {
  struct tCase {
    const char* name;
    bool skip;
    std::vector<int32_t> answers;
    bool leaves;
    size_t boxes;
  };
  const std::vector<tCase> cases = {
      {"Cancel keeps the page", false, {2}, false, 1},
      {"OK goes on", false, {1}, true, 1},
      {"reverse engineering", true, {}, true, 0},
  };
  AddDbc("SALES", "c:\\sales");
  const int32_t empty = AddDbc("EMPTY");
  for (const tCase& one : cases) {
    tDbcsDialog& page = Open(one.skip);
    view->boxes.clear();
    view->answers.assign(one.answers.begin(), one.answers.end());
    EXPECT_EQ(page.CanLeavePage(sheet.Get()), one.leaves) << one.name;
    ASSERT_EQ(view->boxes.size(), one.boxes) << one.name;
    if (one.boxes > 0) {
      EXPECT_EQ(view->boxes[0], "Dbc EMPTY Location cannot be empty") << one.name;
    }
    view->boxes.clear();
    view->answers.assign(one.answers.begin(), one.answers.end());
    EXPECT_EQ(page.CanApply(sheet.Get(), true), one.leaves) << one.name;
    EXPECT_EQ(view->boxes.size(), one.boxes) << one.name;
  }
  // The page is not the current one: its edits are stored, nothing is asked.
  tDbcsDialog& page = Open();
  Pick(page, 2);
  type_into(page.GetDesiredEdit(), "d:\\empty");
  view->boxes.clear();
  sheet->GetTabStrip()->SetCurrentTab(1);
  sheet->OnTabChanged();
  view->boxes.clear();
  EXPECT_TRUE(page.CanApply(sheet.Get(), true));
  EXPECT_TRUE(view->boxes.empty());
  EXPECT_EQ(DbcText(empty, "LOCATION"), "d:\\empty");
}

// The page left publishes the selected container's name and whether its list changed; shown
// again, it selects the row of the name the sheet's record holds, case counting.
TEST_F(DbcsDialogTest, ThePageHooksCarryTheSelectedNameThroughTheSheet) {
  AddDbc("SALES", "c:\\sales");
  AddDbc("STOCK", "c:\\stock");
  tDbcsDialog& page = Open();
  Pick(page, 2);
  page.SetChanged(true);
  page.OnPageHidden(sheet.Get());
  EXPECT_EQ(sheet->GetInfo(), &page.GetInfo());
  EXPECT_EQ(page.GetInfo().changed, 1);
  EXPECT_STREQ(page.GetInfo().name.Str(), "STOCK");
  EXPECT_FALSE(page.IsChanged());
  struct tCase {
    const char* name;
    int32_t selected;
  };
  for (const tCase& one : std::vector<tCase>{{"SALES", 1}, {"stock", 1}, {"STOCK", 2}, {"", 2}}) {
    tDbcInfo info;
    info.name = one.name;
    sheet->SetInfo(&info);
    if (std::string(one.name) == "STOCK") Pick(page, 1);
    page.OnPageShown(sheet.Get());
    EXPECT_EQ(page.GetList()->GetSelection(), one.selected) << one.name;
    EXPECT_EQ(page.GetRememberedRow(), one.selected) << one.name;
  }
}

// "&Close" stores the edits and closes the sheet through every page's apply.
TEST_F(DbcsDialogTest, CloseStoresTheEditsAndClosesTheSheet) {
  const int32_t sales = AddDbc("SALES", "c:\\sales");
  tRef<tDbcSheetDialog> shown(make_dbc_sheet(nullptr, model.Get(), nullptr, false));
  tModalScripts scripts({[&](tDialog& running) {
    auto& page = *static_cast<tDbcsDialog*>(static_cast<tDbcSheetDialog&>(running).GetPage(1));
    grab(&running, "dbc_sheet_list_page");
    type_into(page.GetDesiredEdit(), "d:\\closing");
    click(page.GetButton("&Close"));
  }});
  EXPECT_EQ(shown->Execute(false), 1);
  EXPECT_EQ(view->boxes, Lines{});
  EXPECT_EQ(DbcText(sales, "LOCATION"), "d:\\closing");
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Model DBC's and Free Tables");
  shown->Kill();
}

// ---- The agent ---------------------------------------------------------------------------------

class tRecordingSheet : public tDbcSheet {
 public:
  int32_t Run(tDataModel* model, tErd* diagram, bool skipLocationCheck) override {
    runs.push_back({model, diagram, skipLocationCheck});
    return 1;
  }
  struct tRun {
    tDataModel* model;
    tErd* diagram;
    bool skip;
  };
  std::vector<tRun> runs;
};

TEST_F(DbcsDialogTest, TheAgentOpensTheInstalledSheet) {
  tRef<tModelAgent> modelAgent(new tModelAgent);
  ASSERT_TRUE(modelAgent->CreateModel("Agent", ModelFolder("Agent").c_str(), false, "VFP"));
  tDataModel* agentModel = modelAgent->GetModel();
  tDbcSheet* previous = set_dbc_sheet(nullptr);
  EXPECT_EQ(modelAgent->EditDatabaseContainers(nullptr, false), 0);
  tRecordingSheet recording;
  set_dbc_sheet(&recording);
  EXPECT_EQ(modelAgent->EditDatabaseContainers(nullptr, true), 1);
  EXPECT_EQ(modelAgent->EditDatabaseContainers(nullptr, false), 1);
  ASSERT_EQ(recording.runs.size(), 2u);
  EXPECT_EQ(recording.runs[0].model, agentModel);
  EXPECT_TRUE(recording.runs[0].skip);
  EXPECT_FALSE(recording.runs[1].skip);
  // The program's sheet, run on the main window: both pages, the list page first. The model's own
  // container is given a location, so that closing is not asked about.
  install_dbc_sheet();
  {
    tRef<tDbcsDescr> containers(new tDbcsDescr(agentModel));
    tRef<tDbcDescr> own(static_cast<tDbcDescr*>(containers->GetItem(containers->FindName("Agent"))));
    ASSERT_TRUE(own);
    own->PutField("c:\\agent", own->FindText("LOCATIONDB"));
    own->Flush();
  }
  tModalScripts scripts({[](tDialog& running) {
    auto& shown = static_cast<tDbcSheetDialog&>(running);
    EXPECT_EQ(shown.GetPageCount(), 2);
    EXPECT_EQ(shown.GetCurrentPage(), 1);
    EXPECT_EQ(shown.GetPage(1)->ClassId(), tDbcsDialog::kClassId);
    shown.GetTabStrip()->SetCurrentTab(1);
    shown.OnTabChanged();
    grab(&running, "dbc_sheet_ri_page");
    shown.GetTabStrip()->SetCurrentTab(0);
    shown.OnTabChanged();
    click(static_cast<tDbcsDialog*>(shown.GetPage(1))->GetButton("&Close"));
  }});
  EXPECT_EQ(modelAgent->EditDatabaseContainers(nullptr, false), 1);
  EXPECT_EQ(scripts.Runs().size(), 1u);
  set_dbc_sheet(previous);
  agentModel->Close();
}

}  // namespace

}  // namespace dbcs_dialog_test
