// The stored procedures and RI page of the container sheet: the settings rules without windows
// (the builder's version, the executable keys with no key for a blank version letter, the
// version list's positions, the code-page choices, the container that lacks its executable),
// then the page offscreen in its sheet: the rows and the controls each kind of container enables,
// the edits stored into the container shown before, a version switch carrying the typed
// location to the old version's key, the RI check box and "Generate Now", the executable
// question on leaving and closing, a list of free tables only, the reload after the list page
// changed the containers, "Edit..." on a missing file, the file browsers, the RI code written
// into the marked containers' files, "&OK" closing the sheet, and grabs of the page.

#include "vfp/dialog/vfp_ri_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "dictionary/objects/dbc_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/tab_control.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "platform/os/path.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/model/model_test_support.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "vfp/dialog/dbc_sheet_dialog.h"
#include "vfp/dialog/dbcs_dialog.h"
#include "vfp/vfp_settings.h"

namespace vfp_ri_dialog_test {

namespace {

using Lines = std::vector<std::string>;

// ---- Settings rules ---------------------------------------------------------------------------

// The settings in memory: every write is kept in order, so a test sees also what was written
// and read back as empty.
class tMapSettings : public tVfpSettingsStore {
 public:
  tString ReadVersionSetting(const tStr& key, const tStr& defaultValue) override {
    const auto found = values.find(key.Str());
    return found != values.end() ? tString(found->second.c_str()) : tString(defaultValue);
  }
  void WriteVersionSetting(const tStr& key, const tStr& value) override {
    values[key.Str()] = value.Str();
    writes.push_back(std::string(key.Str()) + "=" + value.Str());
  }
  tString GetCodepage() override { return tString(codepage.c_str()); }
  void SetCodepage(const tStr& code) override { codepage = code.Str(); }

  std::map<std::string, std::string> values;
  std::vector<std::string> writes;
  std::string codepage = "0";
};

TEST(VfpSettingsTest, TheBuilderVersionIsTheFirstLetterOfItsSetting) {
  struct tCase {
    const char* stored;  // null: no key
    char version;
  };
  const std::vector<tCase> cases = {{nullptr, '6'}, {"", '6'},    {"   ", '6'},
                                    {"9", '9'},     {" 5 ", '5'}, {"7x", '7'}};
  for (const tCase& one : cases) {
    tMapSettings store;
    if (one.stored != nullptr) store.values[kDbcBuildVersionKey] = one.stored;
    tVfpSettings settings(store);
    EXPECT_EQ(settings.DbcBuildVersion(), one.version) << (one.stored != nullptr ? one.stored : "<none>");
  }
}

// A blank or empty version letter has no key: nothing is read for it, and a location stored
// for it writes nothing (no key "VFP_EXE_ "); another letter writes also an empty location.
TEST(VfpSettingsTest, ExecutableKeysBelongOnlyToVersionLetters) {
  struct tCase {
    char letter;
    const char* key;
    bool ownExe;  // with the builder at '6'
    int32_t position;
  };
  const std::vector<tCase> cases = {
      {'3', "VFP_EXE_3", true, 1}, {'5', "VFP_EXE_5", true, 2}, {'6', "VFP_EXE_6", false, 3},
      {'7', "VFP_EXE_7", true, 4}, {'8', "VFP_EXE_8", true, 5}, {'9', "VFP_EXE_9", true, 6},
      {'4', "VFP_EXE_4", true, 0}, {' ', "", false, 0},         {'\0', "", false, 0}};
  for (const tCase& one : cases) {
    const std::string name = one.letter == '\0' ? "<empty>" : std::string(1, one.letter);
    tMapSettings store;
    store.values["VFP_EXE_ "] = "planted";
    tVfpSettings settings(store);
    EXPECT_STREQ(tString(tVfpSettings::ExeKey(one.letter)).Str(), one.key) << name;
    EXPECT_EQ(settings.HasOwnExe(one.letter), one.ownExe) << name;
    EXPECT_EQ(tVfpSettings::VersionPosition(one.letter), one.position) << name;
    settings.StoreExeLocation(one.letter, "c:\\vfp\\vfp.exe");
    settings.StoreExeLocation(one.letter, "");
    if (std::string(one.key).empty()) {
      EXPECT_TRUE(store.writes.empty()) << name;
      EXPECT_STREQ(tString(settings.ExeLocation(one.letter)).Str(), "") << name;
    } else {
      EXPECT_EQ(store.writes, (Lines{std::string(one.key) + "=c:\\vfp\\vfp.exe", std::string(one.key) + "="}))
          << name;
      store.values[one.key] = "d:\\vfp.exe";
      EXPECT_STREQ(tString(settings.ExeLocation(one.letter)).Str(), "d:\\vfp.exe") << name;
    }
  }
  tMapSettings store;
  store.values[kDbcBuildVersionKey] = "9";
  tVfpSettings settings(store);
  EXPECT_TRUE(settings.HasOwnExe('6'));
  EXPECT_FALSE(settings.HasOwnExe('9'));
  settings.SetCodepage("1252");
  EXPECT_EQ(store.codepage, "1252");
  EXPECT_STREQ(tString(settings.GetCodepage()).Str(), "1252");
}

TEST(VfpSettingsTest, CodePagesArePairsOfCodeAndCaption) {
  struct tCase {
    const char* values;
    const char* current;
    Lines codes;
    Lines captions;
    int32_t selected;
  };
  const std::vector<tCase> cases = {
      {"", "0", {}, {}, -1},
      {"   ", "0", {}, {}, -1},
      {"1252|Windows ANSI|1250|Eastern European|",
       "1250",
       {"1252", "1250"},
       {"Windows ANSI", "Eastern European"},
       1},
      // A text that does not end in "|" gets one.
      {" 437|MS-DOS|850|International ", "437", {"437", "850"}, {"MS-DOS", "International"}, 0},
      // No code equals the setting exactly: the first item.
      {"1252|Windows ANSI|1250|Eastern European|",
       "125",
       {"1252", "1250"},
       {"Windows ANSI", "Eastern European"},
       0},
      {"0|None|1252|Windows ANSI|", "9", {"0", "1252"}, {"None", "Windows ANSI"}, 0},
      // A code without its caption ends the list.
      {"0|None|1252|", "1252", {"0"}, {"None"}, 0},
      {"1252|", "1252", {}, {}, -1},
  };
  for (const tCase& one : cases) {
    const tCodePageChoices choices = code_page_choices(one.values, one.current);
    EXPECT_EQ(choices.codes, one.codes) << one.values;
    EXPECT_EQ(choices.captions, one.captions) << one.values;
    EXPECT_EQ(choices.selected, one.selected) << one.values;
  }
}

// ---- The page ---------------------------------------------------------------------------------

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

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The user picks an item of a list or of the version list: the control tells its parent.
void pick(tListBox* list, int32_t item) {
  list->SetSelection(item);
  SendMessageA(GetParent(list->GetHandle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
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

// The model's file editor: the files it was asked to open and by which owner.
class tEditorHost : public tScriptHost {
 public:
  tEditorHost() { previous_ = set_script_host(this); }
  ~tEditorHost() override { set_script_host(previous_); }
  tTmpStr GetIniKeys(const tStr&) override { return tTmpStr(""); }
  tTmpStr ReadIniString(const tStr&, const tStr&, const tStr& defaultValue) override {
    return tTmpStr(defaultValue);
  }
  void ShowTextWindow(const tStr&, const tStr&, bool, bool, void*) override {}
  int32_t AskWithButtons(const tStr&, const tStr&, const tStr&) override { return 0; }
  bool EditInFileWindow(tDataModel*, const tStr& fileName, void* owner, bool, void*) override {
    edited.emplace_back(fileName.Str());
    owners.push_back(owner);
    return true;
  }
  void OpenInEditor(const tStr& fileName) override { edited.emplace_back(fileName.Str()); }
  std::vector<std::string> edited;
  std::vector<void*> owners;

 private:
  tScriptHost* previous_ = nullptr;
};

// A Visual FoxPro model "Shop" whose containers and tables are made the program's way:
// containers appended by their descriptor and given their values as the sheet's pages give
// them, entities by the entity tool with their container assigned as "Manage..." assigns it.
// The model's template set holds RI sections that write one line per table and section.
class VfpRiDialogTest : public template_test::tTemplateTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
  void PrepareData() override {
    // The fixture's sections stand in for the shipped ones of VFP (and of its version-3 containers).
    model_test::delete_rows(dataFolder + "/ddl", "DBMS", {"VFP", "VFP3"});
    if (HasFatalFailure()) return;
    struct tSection {
      const char* object;
      const char* type;
      const char* code;
    };
    const tSection sections[] = {
        {"RI Delete", "CREATE", "_emit \"DEL [get_current_object_name]\\n\""},
        {"RI Update", "CREATE", "_emit \"UPD [get_current_object_name]\\n\""},
        {"RI B Marker", "IDENTIFY", "* RI BEGIN"},
        {"RI E Marker", "IDENTIFY", "* RI END"},
    };
    for (const tSection& section : sections)
      model_test::append_row(dataFolder + "/ddl", {{"DBMS", "VFP"},
                                                   {"OBJECT", section.object},
                                                   {"TYPE", section.type},
                                                   {"ACTION", "0"},
                                                   {"CODE", section.code}});
  }

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    iniFile = temp / "DALVO.INI";
    view = std::make_unique<tRecordingMainView>(iniFile);
    // A new model comes with a container of its own name; each test makes the ones it needs.
    RemoveContainers();
  }
  void RemoveContainers() {
    for (int32_t record = Containers()->First(); record > 0; record = Containers()->First())
      ASSERT_TRUE(Containers()->DeleteAt(record));
  }
  void TearDown() override {
    win32_remove_script();
    Close();
    view.reset();
    release_program_tcl_obj();
    tTemplateTest::TearDown();
  }

  tDbcsDescr* Containers() { return static_cast<tDbcsDescr*>(model->GetDbcsDescr()); }

  // A container as the pages make one: appended, then its values; its IDENTIFIER.
  int32_t AddDbc(const std::string& name, const std::string& version, bool genRi = false,
                 const std::string& storProc = "") {
    const int32_t record = Containers()->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(Containers()->GetItem(record)));
    const std::pair<const char*, std::string> values[] = {
        {"NAME", name}, {"VFP_VER", version}, {"GEN_RI", genRi ? "T" : "F"}, {"STORPROC", storProc}};
    for (const auto& [field, value] : values) EXPECT_TRUE(dbc->PutField(value.c_str(), dbc->FindText(field)));
    dbc->Flush();
    return dbc->GetIdentifier();
  }
  std::string DbcText(int32_t id, const char* field) {
    tRef<tDbcDescr> dbc(dynamic_cast<tDbcDescr*>(model->GetDbcById(id)));
    return dbc ? std::string(object_text(dbc.Get(), field).Str()) : std::string("<gone>");
  }
  // A table of the container, as the entity tool and "Manage..." make it.
  void AddTable(int32_t id, const std::string& name, int32_t container) {
    AddEntity(id, name);
    tRef<tDescriptor> entity(model->GetEntityById(id));
    ASSERT_TRUE(entity);
    EXPECT_TRUE(entity->PutField(std::to_string(container).c_str(), entity->FindText("I_DBC")));
    entity->Flush();
  }

  // The settings of the section "VFP VERSION" as the main view keeps them.
  void SetVersionSetting(const char* key, const char* value) {
    view->SetIniSection(kVfpVersionSection);
    view->WriteIniString(key, value);
    view->SetIniSection("");
  }
  std::string VersionSetting(const char* key) {
    view->SetIniSection(kVfpVersionSection);
    const std::string value = view->ReadIniString(key, "<none>").Str();
    view->SetIniSection("");
    return value;
  }

  // The sheet with both pages as the agent's command makes it, not shown.
  tDbcSheetDialog* MakeSheet() { return make_dbc_sheet(nullptr, model.Get(), nullptr, true); }
  // The sheet shown with its second page in front.
  tVfpRiDialog& Open() {
    Close();
    sheet.Reset(MakeSheet());
    sheet->Show();
    pump();
    SelectTab(1);
    return Page();
  }
  void SelectTab(int32_t tab) {
    SendMessageA(sheet->GetTabStrip()->GetHandle(), TCM_SETCURFOCUS, static_cast<WPARAM>(tab), 0);
    pump();
  }
  tVfpRiDialog& Page() { return *static_cast<tVfpRiDialog*>(sheet->GetPage(2)); }
  tDbcsDialog& ListPage() { return *static_cast<tDbcsDialog*>(sheet->GetPage(1)); }
  void Close() {
    if (sheet && !sheet->IsDead()) sheet->Kill();
    sheet.Reset(nullptr);
  }

  std::string iniFile;
  std::unique_ptr<tRecordingMainView> view;
  tRef<tDbcSheetDialog> sheet;
};

// Which container's GEN_RI, version and executable make the page ask on leaving.
TEST_F(VfpRiDialogTest, TheFirstMarkedContainerWithoutItsExecutableIsFound) {
  struct tDbc {
    const char* name;
    const char* version;
    bool genRi;
  };
  struct tCase {
    const char* title;
    std::vector<tDbc> containers;
    std::vector<std::pair<const char*, const char*>> settings;
    char missing;
  };
  const std::vector<tCase> cases = {
      {"none marked", {{"A", "9", false}}, {}, '\0'},
      {"the builder's own version", {{"A", "6", true}}, {}, '\0'},
      {"another version without its executable", {{"A", "6", true}, {"B", "9", true}}, {}, '9'},
      {"another version with its executable", {{"A", "9", true}}, {{"VFP_EXE_9", "c:\\vfp9.exe"}}, '\0'},
      {"the first of two in identifier order", {{"A", "3", true}, {"B", "9", true}}, {}, '3'},
      {"a blank version has no executable", {{"A", "", true}}, {}, ' '},
      {"the builder set to 9", {{"A", "9", true}, {"B", "6", true}}, {{"DBCBUILD_VER", "9"}}, '6'},
      {"free tables never count", {{"FREE TABLES", "9", true}}, {}, '\0'},
  };
  for (const tCase& one : cases) {
    RemoveContainers();
    for (const tDbc& dbc : one.containers) AddDbc(dbc.name, dbc.version, dbc.genRi);
    tMapSettings store;
    for (const auto& [key, value] : one.settings) store.values[key] = value;
    tVfpSettings settings(store);
    EXPECT_EQ(vfp_version_missing_exe(model.Get(), settings), one.missing) << one.title;
  }
}

// One row per container but "FREE TABLES" in IDENTIFIER order; each kind of container shows and
// enables its own controls. The builder's version has no location; a blank version shows a
// blank column, an empty, disabled location and leaves the version list as it was.
TEST_F(VfpRiDialogTest, RowsAndTheControlsOfEachKindOfContainer) {
  Containers()->EnsureFreeTables(false);
  const int32_t sales = AddDbc("SALES", "9", true, "c:\\shop\\sales.prg");
  const int32_t stock = AddDbc("STOCK", "6", false, "  c:\\shop\\stock.prg  ");
  const int32_t blank = AddDbc("BLANK", "", false);
  SetVersionSetting("VFP_EXE_9", "c:\\vfp9\\vfp9.exe");
  SetVersionSetting("VFP_EXE_6", "c:\\vfp6\\vfp6.exe");
  tVfpRiDialog& page = Open();
  EXPECT_EQ(lines_of(page.GetList()), (Lines{"SALES\t*\t9", "STOCK\t\t6", "BLANK\t\t "}));
  ASSERT_EQ(page.GetIds().Count(), 3);
  EXPECT_EQ(page.GetIds().Get(0), sales);
  EXPECT_EQ(page.GetIds().Get(1), stock);
  EXPECT_EQ(page.GetIds().Get(2), blank);
  EXPECT_EQ(page.GetDbcBuildVersion(), '6');
  EXPECT_EQ(page.GetList()->GetSelection(), 1);
  EXPECT_EQ(page.GetRememberedRow(), 1);
  EXPECT_EQ(lines_of(page.GetVersionList()), (Lines{"3", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(text_of(&page), "Stored Procedures & RI");
  EXPECT_EQ(reverse_dialog_test::layout_problems(page), Lines{});

  struct tCase {
    int32_t row;
    bool genRi;
    int32_t version;  // the version list's item
    const char* location;
    bool locationEnabled;
    const char* storProc;
  };
  const std::vector<tCase> cases = {
      {1, true, 6, "c:\\vfp9\\vfp9.exe", true, "c:\\shop\\sales.prg"},
      {2, false, 3, "", false, "c:\\shop\\stock.prg"},
      {3, false, 3, "", false, ""},  // the version list as the row before left it
      {1, true, 6, "c:\\vfp9\\vfp9.exe", true, "c:\\shop\\sales.prg"},
  };
  for (const tCase& one : cases) {
    pick(page.GetList(), one.row);
    EXPECT_EQ(page.GetRememberedRow(), one.row);
    EXPECT_EQ(page.GetGenRiBox()->GetCheck(), one.genRi) << one.row;
    EXPECT_EQ(page.GetVersionList()->GetSelection(), one.version) << one.row;
    EXPECT_EQ(text_of(page.GetLocationEdit()), one.location) << one.row;
    EXPECT_EQ(enabled(page.GetLocationEdit()), one.locationEnabled) << one.row;
    EXPECT_EQ(enabled(page.GetBrowseExeButton()), one.locationEnabled) << one.row;
    EXPECT_EQ(text_of(page.GetStorProcEdit()), one.storProc) << one.row;
    for (tWindow* control :
         std::vector<tWindow*>{page.GetGenRiBox(), page.GetVersionList(), page.GetStorProcEdit(),
                               page.GetBrowseStorProcButton(), page.GetEditStorProcButton(),
                               page.GetOkButton(), page.GetHelpButton(), page.GetGenerateNowButton()})
      EXPECT_TRUE(enabled(control)) << one.row;
    if (&one - cases.data() < 3) grab(sheet.Get(), "vfp_ri_page_" + std::to_string(one.row));
  }
  // Visiting the rows wrote nothing into them.
  EXPECT_EQ(DbcText(stock, "STORPROC"), "c:\\shop\\stock.prg");
  EXPECT_EQ(DbcText(blank, "VFP_VER"), "");
}

// The edits go into the container shown before the pick: STORPROC when its text changed, the
// location under the version's key, also when emptied. Neither a blank version (no key "VFP_EXE_
// " is ever written) nor the builder's own version (whose location is not shown) overwrites a
// location.
TEST_F(VfpRiDialogTest, PickingAnotherRowStoresTheEditsOfTheRowShownBefore) {
  const int32_t sales = AddDbc("SALES", "9", false, "c:\\shop\\sales.prg");
  const int32_t stock = AddDbc("STOCK", "6", false, "c:\\shop\\stock.prg");
  const int32_t blank = AddDbc("BLANK", "", false, "c:\\shop\\blank.prg");
  SetVersionSetting("VFP_EXE_6", "c:\\kept\\vfp6.exe");
  SetVersionSetting("VFP_EXE_9", "c:\\vfp9\\vfp9.exe");
  tVfpRiDialog& page = Open();
  page.GetStorProcEdit()->SetText("d:\\new\\sales.prg");
  page.GetLocationEdit()->SetText("d:\\vfp9\\vfp9.exe");
  pick(page.GetList(), 2);
  EXPECT_EQ(DbcText(sales, "STORPROC"), "d:\\new\\sales.prg");
  EXPECT_EQ(VersionSetting("VFP_EXE_9"), "d:\\vfp9\\vfp9.exe");
  // Written in the section of the versions; the main view is left in its default section.
  EXPECT_NE(file_text(iniFile).find("[VFP VERSION]"), std::string::npos) << file_text(iniFile);
  EXPECT_EQ(std::string(view->ReadIniString("VFP_EXE_9", "<none>").Str()), "<none>");

  page.GetStorProcEdit()->SetText("d:\\new\\stock.prg");
  pick(page.GetList(), 3);
  EXPECT_EQ(DbcText(stock, "STORPROC"), "d:\\new\\stock.prg");
  EXPECT_EQ(VersionSetting("VFP_EXE_6"), "c:\\kept\\vfp6.exe");

  // Typed into the blank version's location (disabled for the user) all the same.
  page.GetLocationEdit()->SetText("d:\\lost.exe");
  pick(page.GetList(), 1);
  EXPECT_EQ(DbcText(blank, "STORPROC"), "c:\\shop\\blank.prg");
  EXPECT_EQ(VersionSetting("VFP_EXE_ "), "<none>");
  EXPECT_EQ(file_text(iniFile).find("VFP_EXE_ "), std::string::npos) << file_text(iniFile);

  page.GetLocationEdit()->SetText("");
  pick(page.GetList(), 2);
  EXPECT_EQ(VersionSetting("VFP_EXE_9"), "");
}

// Switching the version keeps the typed location under the old version's key, then shows the new
// version's location, and rewrites the row.
TEST_F(VfpRiDialogTest, AVersionSwitchCarriesTheTypedLocationToTheOldVersion) {
  SetVersionSetting("DBCBUILD_VER", "5");
  SetVersionSetting("VFP_EXE_6", "c:\\vfp6\\vfp6.exe");
  SetVersionSetting("VFP_EXE_9", "c:\\vfp9\\vfp9.exe");
  const int32_t sales = AddDbc("SALES", "6");
  tVfpRiDialog& page = Open();
  EXPECT_EQ(page.GetDbcBuildVersion(), '5');
  EXPECT_EQ(text_of(page.GetLocationEdit()), "c:\\vfp6\\vfp6.exe");
  page.GetLocationEdit()->SetText("d:\\typed\\vfp6.exe");
  pick(page.GetVersionList(), 6);
  EXPECT_EQ(VersionSetting("VFP_EXE_6"), "d:\\typed\\vfp6.exe");
  EXPECT_EQ(text_of(page.GetLocationEdit()), "c:\\vfp9\\vfp9.exe");
  EXPECT_EQ(DbcText(sales, "VFP_VER"), "9");
  EXPECT_EQ(lines_of(page.GetList()), (Lines{"SALES\t\t9"}));
  EXPECT_EQ(page.GetList()->GetSelection(), 1);

  // To the builder's version: the location is emptied and disabled; back again it shows.
  pick(page.GetVersionList(), 2);
  EXPECT_EQ(VersionSetting("VFP_EXE_9"), "c:\\vfp9\\vfp9.exe");
  EXPECT_EQ(text_of(page.GetLocationEdit()), "");
  EXPECT_FALSE(enabled(page.GetLocationEdit()));
  EXPECT_FALSE(enabled(page.GetBrowseExeButton()));
  pick(page.GetVersionList(), 6);
  EXPECT_EQ(text_of(page.GetLocationEdit()), "c:\\vfp9\\vfp9.exe");
  EXPECT_TRUE(enabled(page.GetLocationEdit()));
  EXPECT_EQ(VersionSetting("VFP_EXE_5"), "<none>");
}

// The check box writes GEN_RI and the row's mark; "Generate Now" is there only while some row is
// marked (a "*" in a name marks nothing).
TEST_F(VfpRiDialogTest, TheRiBoxMarksTheRowAndGenerateNowFollowsTheMarks) {
  const int32_t sales = AddDbc("SALES", "9");
  AddDbc("ST*CK", "9");
  tVfpRiDialog& page = Open();
  EXPECT_FALSE(enabled(page.GetGenerateNowButton()));
  EXPECT_FALSE(page.AnyGenRi());
  click(page.GetGenRiBox());
  EXPECT_EQ(DbcText(sales, "GEN_RI"), "T");
  EXPECT_EQ(lines_of(page.GetList()), (Lines{"SALES\t*\t9", "ST*CK\t\t9"}));
  EXPECT_EQ(page.GetList()->GetSelection(), 1);
  EXPECT_TRUE(enabled(page.GetGenerateNowButton()));
  grab(sheet.Get(), "vfp_ri_page_marked");
  click(page.GetGenRiBox());
  EXPECT_EQ(DbcText(sales, "GEN_RI"), "F");
  EXPECT_EQ(lines_of(page.GetList()), (Lines{"SALES\t\t9", "ST*CK\t\t9"}));
  EXPECT_FALSE(enabled(page.GetGenerateNowButton()));
}

// Leaving the page or closing the sheet from it asks about a marked container whose version has
// no executable: OK goes on, Cancel stays. Closing from the other page stores but does not ask.
TEST_F(VfpRiDialogTest, AMissingExecutableIsAskedOnLeavingAndClosing) {
  struct tCase {
    const char* title;
    const char* version;
    const char* executable;  // null: none set
    std::vector<int32_t> answers;
    bool leaves;
    Lines asked;
  };
  const std::vector<tCase> cases = {
      {"OK goes on", "9", nullptr, {IDOK}, true, {"The Vfp9 exe file is invalid"}},
      {"Cancel stays", "9", nullptr, {IDCANCEL}, false, {"The Vfp9 exe file is invalid"}},
      {"the default is Cancel", "3", nullptr, {}, false, {"The Vfp3 exe file is invalid"}},
      {"with its executable", "9", "c:\\vfp9.exe", {}, true, {}},
      {"the builder's version", "6", nullptr, {}, true, {}},
  };
  for (const tCase& one : cases) {
    RemoveContainers();
    SetVersionSetting("VFP_EXE_9", one.executable != nullptr ? one.executable : "");
    AddDbc("SALES", one.version, true);
    tVfpRiDialog& page = Open();
    std::vector<int32_t> twice = one.answers;
    twice.insert(twice.end(), one.answers.begin(), one.answers.end());
    tScriptedMessageBoxes asking(twice);
    EXPECT_EQ(page.CanLeavePage(sheet.Get()), one.leaves) << one.title;
    EXPECT_EQ(page.CanApply(sheet.Get(), true), one.leaves) << one.title;
    Lines asked;
    for (const tMessageBoxRequest& box : asking.Shown()) {
      asked.push_back(box.text);
      EXPECT_EQ(box.buttons, static_cast<uint32_t>(MB_OKCANCEL)) << one.title;
      EXPECT_EQ(box.defaultButton, 2) << one.title;
    }
    EXPECT_EQ(asked.size(), one.asked.empty() ? 0u : 2u) << one.title;
    if (!asked.empty()) asked.resize(1);
    EXPECT_EQ(asked, one.asked) << one.title;
    // The user's tab change asks the same; a refusal keeps the page in front.
    {
      tScriptedMessageBoxes leaving(one.answers);
      SelectTab(0);
      EXPECT_EQ(sheet->GetCurrentPage(), one.leaves ? 1 : 2) << one.title;
    }
    if (sheet->GetCurrentPage() == 2) {
      // After a refusal the sheet's next allowed change only selects the page's tab again.
      tScriptedMessageBoxes leaving({IDOK, IDOK});
      SelectTab(0);
      SelectTab(0);
      ASSERT_EQ(sheet->GetCurrentPage(), 1) << one.title;
    }
    // Closing while the list page is in front stores this page's edits but does not ask.
    tScriptedMessageBoxes none;
    page.GetStorProcEdit()->SetText("c:\\stored.prg");
    EXPECT_TRUE(page.CanApply(sheet.Get(), true)) << one.title;
    EXPECT_TRUE(none.Shown().empty()) << one.title;
    EXPECT_EQ(DbcText(page.GetIds().Get(0), "STORPROC"), "c:\\stored.prg") << one.title;
  }
}

// A model whose only container is "FREE TABLES": no rows, every control that needs one disabled,
// nothing asked.
TEST_F(VfpRiDialogTest, OnlyFreeTablesLeaveAnEmptyPage) {
  Containers()->EnsureFreeTables(false);
  tVfpRiDialog& page = Open();
  EXPECT_TRUE(lines_of(page.GetList()).empty());
  EXPECT_EQ(page.GetRememberedRow(), 0);
  for (tWindow* control :
       std::vector<tWindow*>{page.GetGenRiBox(), page.GetVersionList(), page.GetStorProcEdit(),
                             page.GetBrowseStorProcButton(), page.GetEditStorProcButton(),
                             page.GetGenerateNowButton(), page.GetLocationEdit(), page.GetBrowseExeButton()})
    EXPECT_FALSE(enabled(control));
  EXPECT_TRUE(enabled(page.GetOkButton()));
  EXPECT_TRUE(enabled(page.GetHelpButton()));
  tScriptedMessageBoxes quiet;
  EXPECT_TRUE(page.ValidateExes());
  EXPECT_TRUE(quiet.Shown().empty());
  grab(sheet.Get(), "vfp_ri_page_empty");
}

// The list page deleted the container listed before the one this page showed: coming back reloads
// the rows, selects the container the list page had selected, and writes nothing into the
// container that moved up.
TEST_F(VfpRiDialogTest, AChangedListIsReloadedWithNothingStoredIntoAnotherContainer) {
  const int32_t sales = AddDbc("SALES", "9", false, "c:\\sales.prg");
  const int32_t stock = AddDbc("STOCK", "9", false, "c:\\stock.prg");
  const int32_t store = AddDbc("STORE", "9", false, "c:\\store.prg");
  tVfpRiDialog& page = Open();
  pick(page.GetList(), 3);
  EXPECT_EQ(text_of(page.GetStorProcEdit()), "c:\\store.prg");
  SelectTab(0);
  // The list page deletes STOCK (as its Delete does) and has SALES selected when it is left.
  ASSERT_TRUE(Containers()->DeleteAt(Containers()->FindName("STOCK")));
  ListPage().SetChanged(true);
  ListPage().GetList()->SetSelection(1);
  EXPECT_EQ(lines_of(ListPage().GetList()).front().substr(0, 5), "SALES");
  SelectTab(1);
  EXPECT_EQ(lines_of(page.GetList()), (Lines{"SALES\t\t9", "STORE\t\t9"}));
  EXPECT_EQ(page.GetIds().Get(0), sales);
  EXPECT_EQ(page.GetIds().Get(1), store);
  EXPECT_EQ(page.GetList()->GetSelection(), 1);
  EXPECT_EQ(text_of(page.GetStorProcEdit()), "c:\\sales.prg");
  EXPECT_EQ(DbcText(sales, "STORPROC"), "c:\\sales.prg");
  EXPECT_EQ(DbcText(store, "STORPROC"), "c:\\store.prg");
  EXPECT_EQ(DbcText(stock, "NAME"), "<gone>");

  // A record whose container is gone after a reload: nothing is selected, nothing shown.
  tDbcInfo info;
  info.changed = 1;
  info.name = "STOCK";
  sheet->SetInfo(&info);
  page.OnPageShown(sheet.Get());
  EXPECT_EQ(page.GetList()->GetSelection(), 0);
  EXPECT_EQ(page.GetRememberedRow(), 0);
  EXPECT_EQ(text_of(page.GetStorProcEdit()), "");
  EXPECT_FALSE(enabled(page.GetStorProcEdit()));
  page.StoreSelected();
  EXPECT_EQ(DbcText(sales, "STORPROC"), "c:\\sales.prg");

  // Leaving publishes the selected container's name; with none selected the record stays.
  pick(page.GetList(), 2);
  page.OnPageHidden(sheet.Get());
  EXPECT_EQ(sheet->GetInfo(), &page.GetInfo());
  EXPECT_STREQ(page.GetInfo().name.Str(), "STORE");
}

// "Edit..." (and a double click) opens the stored procedures file in the model's editor with the
// page as owner; a missing file is made empty first, an existing one is left as it is.
TEST_F(VfpRiDialogTest, EditOpensTheStoredProceduresFileMakingAMissingOne) {
  const std::string existing = temp / "kept.prg";
  {
    std::ofstream out(existing);
    out << "PROCEDURE kept\n";
  }
  const std::string missing = temp / "made.prg";
  AddDbc("SALES", "9", false, existing);
  AddDbc("STOCK", "9", false, missing);
  tEditorHost editor;
  tVfpRiDialog& page = Open();
  click(page.GetEditStorProcButton());
  pick(page.GetList(), 2);
  SendMessageA(GetParent(page.GetList()->GetHandle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(page.GetList()->GetHandle()), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(page.GetList()->GetHandle()));
  pump();
  ASSERT_EQ(editor.edited.size(), 2u);
  EXPECT_EQ(editor.edited[0], existing);
  EXPECT_EQ(editor.edited[1], missing);
  EXPECT_EQ(editor.owners[0], static_cast<void*>(&page));
  EXPECT_EQ(file_text(existing), "PROCEDURE kept\n");
  EXPECT_TRUE(std::filesystem::exists(missing));
  EXPECT_EQ(file_text(missing), "");
  // No name: nothing is made and nothing opened.
  page.GetStorProcEdit()->SetText("   ");
  click(page.GetEditStorProcButton());
  EXPECT_EQ(editor.edited.size(), 2u);
}

// The two "..." buttons run the file dialog titled "Browse" over their edit's folder and name; a
// choice fills the edit, a cancel leaves it.
TEST_F(VfpRiDialogTest, TheBrowseButtonsFillTheirEditOnlyOnAChoice) {
  AddDbc("SALES", "9", false, "c:\\shop\\sales.prg");
  SetVersionSetting("VFP_EXE_9", "c:\\vfp9\\vfp9.exe");
  tVfpRiDialog& page = Open();
  struct tCase {
    const char* title;
    tPushButton* button;
    tEditLine* edit;
    int result;
    const char* after;
  };
  const std::vector<tCase> cases = {
      {"executable chosen", page.GetBrowseExeButton(), page.GetLocationEdit(), 1, "/opt/vfp9/vfp9.exe"},
      {"executable cancelled", page.GetBrowseExeButton(), page.GetLocationEdit(), 0, "/opt/vfp9/vfp9.exe"},
      {"procedures chosen", page.GetBrowseStorProcButton(), page.GetStorProcEdit(), 1, "/srv/shop/ri.prg"},
      {"procedures cancelled", page.GetBrowseStorProcButton(), page.GetStorProcEdit(), 0, "/srv/shop/ri.prg"},
  };
  for (const tCase& one : cases) {
    win32_install_script({{"GetOpenFileName", one.result, "", {one.result != 0 ? one.after : ""}, {}}});
    click(one.button);
    EXPECT_EQ(text_of(one.edit), one.after) << one.title;
    const std::vector<tModalExchange>& exchanges = win32_exchanges();
    ASSERT_FALSE(exchanges.empty()) << one.title;
    EXPECT_EQ(exchanges.back().kind, "GetOpenFileName") << one.title;
    EXPECT_EQ(exchanges.back().caption, "Browse") << one.title;
    win32_remove_script();
  }
  pick(page.GetList(), 1);
  EXPECT_EQ(VersionSetting("VFP_EXE_9"), "/opt/vfp9/vfp9.exe");
}

// "Generate Now" stores the edits, then writes the RI code of the tables of every marked
// container, top down, into that container's stored procedures file; unmarked ones are left.
TEST_F(VfpRiDialogTest, GenerateNowWritesTheRiCodeOfTheMarkedContainers) {
  const std::string sales = temp / "sales.prg";
  const std::string typed = temp / "typed.prg";
  const std::string stock = temp / "stock.prg";
  const std::string store = temp / "store.prg";
  const int32_t salesId = AddDbc("SALES", "9", true, sales);
  const int32_t stockId = AddDbc("STOCK", "9", false, stock);
  const int32_t storeId = AddDbc("STORE", "6", true, store);
  AddTable(101, "CUSTOMER", salesId);
  AddTable(102, "ORDERS", salesId);
  AddTable(103, "ITEM", stockId);
  AddTable(104, "SHELF", storeId);
  tVfpRiDialog& page = Open();
  page.GetStorProcEdit()->SetText(typed.c_str());
  click(page.GetGenerateNowButton());
  EXPECT_EQ(DbcText(salesId, "STORPROC"), typed);
  EXPECT_EQ(file_text(typed), "DEL CUSTOMER\nUPD CUSTOMER\nDEL ORDERS\nUPD ORDERS\n");
  EXPECT_FALSE(std::filesystem::exists(sales));
  EXPECT_FALSE(std::filesystem::exists(stock));
  EXPECT_EQ(file_text(store), "DEL SHELF\nUPD SHELF\n");
}

// "&OK" stores the edits and closes the sheet through every page's apply.
TEST_F(VfpRiDialogTest, OkStoresTheEditsAndClosesTheSheet) {
  const int32_t sales = AddDbc("SALES", "9", false, "c:\\sales.prg");
  tRef<tDbcSheetDialog> shown(MakeSheet());
  tModalScripts scripts({[&](tDialog& running) {
    auto& sheetShown = static_cast<tDbcSheetDialog&>(running);
    SendMessageA(sheetShown.GetTabStrip()->GetHandle(), TCM_SETCURFOCUS, 1, 0);
    pump();
    auto& page = *static_cast<tVfpRiDialog*>(sheetShown.GetPage(2));
    page.GetStorProcEdit()->SetText("d:\\closing.prg");
    grab(&running, "vfp_ri_sheet");
    click(page.GetOkButton());
  }});
  EXPECT_EQ(shown->Execute(false), 1);
  EXPECT_EQ(DbcText(sales, "STORPROC"), "d:\\closing.prg");
  ASSERT_EQ(scripts.Runs().size(), 1u);
  shown->Kill();
}

}  // namespace

}  // namespace vfp_ri_dialog_test
