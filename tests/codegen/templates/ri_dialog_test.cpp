// The referential-integrity dialog of a relationship offscreen, on a MYSQL 5 model of the
// installed tables: which actions each implementation and system offers, the rules a declared
// foreign key cannot carry shown as Restrict without being written until the user changes
// something, the rules saved and brought back across mode changes, the template choice, the
// template buttons with and without the lock, the diagram's command; grabbed to PNG.

#include "codegen/triggers/dialog/ri_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit_text.h"
#include "app/text_windows.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_relation.h"
#include "dictionary/notices/ri_dialog_seam.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text_window.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/trig_template.h"
#include "platform/os/file_lock.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/model/model_test_support.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/table_lock_holder.h"
#include "tests/support/test_paths.h"

namespace ri_dialog_test {

namespace {

constexpr int32_t kParent = 101;
constexpr int32_t kChild = 102;
constexpr int32_t kRelation = 301;
// The MYSQL 5 elements and templates of the installed tables (identifier 1000 + element number).
constexpr int32_t kDeleteCascade = 1003;  // declarative; its default and current template 1003
constexpr int32_t kUserCascade = 1901;    // a template of the user's for it
// The lines in their order: Update Parent, Delete Parent, Insert Child, Update Child.
constexpr int32_t kUpdateParentLine = 1;
constexpr int32_t kDeleteParentLine = 2;
constexpr int32_t kInsertChildLine = 3;
constexpr int32_t kUpdateChildLine = 4;

using template_dialog_test::click;
using template_dialog_test::enabled;
using template_dialog_test::pump;

// The bytes of every file of the folder whose name without extension is the table's name, in
// any case: the table, its memo file and its index.
std::map<std::string, std::string> table_files(const std::string& folder, const std::string& table) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string stem = entry.path().stem().string();
    for (char& letter : stem) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (stem != table) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

class RiDialogTest : public template_test::tTemplateTest {
 protected:
  // A template of the user's for "Delete Parent Cascade", its code with blanks and line ends.
  void PrepareData() override {
    model_test::append_row(dataFolder + "/ddtempl", {{"IDENTIFIER", std::to_string(kUserCascade)},
                                                     {"I_ELEMENT", std::to_string(kDeleteCascade)},
                                                     {"NAME", "Audit cascade"},
                                                     {"TEMPLATE", kUserCode}});
  }
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    install_editor_views();
    view = std::make_unique<tRecordingMainView>(temp / "dalvo.ini");
    AddEntity(kParent, "PARENT");
    AddEntity(kChild, "CHILD");
    AddField(kParent, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(kChild, 1, {403, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(kChild, 2, {404, "P_ID", "INT", 11, 0, false, true, false, "", 92208});
    AddRelation(kRelation, kParent, kChild, '1', {{404, 401}},
                {{"NAME", "FK_CHILD_PARENT"}, {"TITLE", "owns"}});
  }
  void TearDown() override {
    Close();
    view.reset();
    tTemplateTest::TearDown();
  }

  // The relationship's sheet: DECLARE_FK, RI_TRIGGER and the rules on delete, update, insert and
  // child update (one letter each, a blank for none).
  void Sheet(const std::string& declareFk, const std::string& riTrigger, const std::string& rules) {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), kRelation));
    ASSERT_TRUE(relation);
    const std::pair<const char*, std::string> values[] = {
        {"DECLARE_FK", declareFk},          {"RI_TRIGGER", riTrigger},
        {"E_DEL_RULE", rules.substr(0, 1)}, {"E_UPD_RULE", rules.substr(1, 1)},
        {"E_INS_RULE", rules.substr(2, 1)}, {"E_UPDC_RUL", rules.substr(3, 1)}};
    for (const auto& [name, value] : values)
      ASSERT_TRUE(relation->PutField(value.c_str(), relation->Field(name))) << name;
    relation->Flush();
  }
  void SheetTemplate(const char* field, int32_t choice) {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), kRelation));
    ASSERT_TRUE(relation->PutFieldLong(choice, relation->Field(field))) << field;
    relation->Flush();
  }
  // The stored fields of the relationship.
  std::string Stored(const char* field) {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), kRelation));
    return field_text(relation->GetComponent(0), field).Str();
  }
  int32_t StoredNumber(const char* field) {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), kRelation));
    return field_long(relation->GetComponent(0), field);
  }
  std::string StoredRules() {
    std::string rules;
    for (const char* field : {"E_DEL_RULE", "E_UPD_RULE", "E_INS_RULE", "E_UPDC_RUL"}) {
      const std::string text = Stored(field);
      rules += text.empty() ? " " : text.substr(0, 1);
    }
    return rules;
  }
  std::map<std::string, std::string> RelationFiles() {
    model->GetRelationsDescr()->Flush();
    // The open model's tables are those of its working folder.
    std::string folder = model->GetWorkFolder().Str();
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return table_files(folder, "DDREL");
  }
  std::map<std::string, std::string> TemplateFiles() {
    model->GetTrigTemplatesDescr()->Flush();
    return table_files(dataFolder, "DDTEMPL");
  }

  tRiDialog& Open() {
    Close();
    dialog.Reset(new tRiDialog(nullptr, kRelation, model.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  void Close() {
    if (!dialog) return;
    dialog->Kill();
    dialog.Reset(nullptr);
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    tListBox* list = dialog->GetEventList();
    for (int32_t line = 1; line <= list->GetCount(); ++line)
      lines.emplace_back(list->GetItemText(line).Str());
    return lines;
  }
  // The rules the dialog shows, in the stored order: delete, update, insert, child update.
  std::string ShownRules() {
    std::string rules;
    for (const int32_t kind : {0, 2, 1, 3}) rules += dialog->GetRule(kind);
    return rules;
  }
  void SelectLine(int32_t line) { template_dialog_test::select_line(dialog->GetEventList(), line); }
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    tComboBox* box = dialog->GetTemplateBox();
    for (int32_t position = 1; position <= box->GetCount(); ++position)
      entries.emplace_back(box->GetItemText(position).Str());
    return entries;
  }
  std::string SelectedEntry() {
    tComboBox* box = dialog->GetTemplateBox();
    return box->GetSelection() > 0 ? box->GetItemText(box->GetSelection()).Str() : "";
  }
  void ChooseEntry(const std::string& text) {
    tComboBox* box = dialog->GetTemplateBox();
    const std::vector<std::string> entries = Entries();
    const auto found = std::find(entries.begin(), entries.end(), text);
    ASSERT_NE(found, entries.end()) << text;
    box->SetSelection(static_cast<int32_t>(found - entries.begin()) + 1);
    SendMessageA(GetParent(box->GetHandle()), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(box->GetHandle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box->GetHandle()));
    pump();
  }
  void ClickAction(char letter) { click(dialog->GetActionButton(letter)); }
  void ClickImplementation(int32_t which) { click(dialog->GetImplementationButton(which)); }
  // The letters of the enabled Action buttons, in the order R N I C D G.
  std::string EnabledActions() {
    std::string letters;
    for (const char letter : tRiDialog::kActionLetters)
      if (enabled(dialog->GetActionButton(letter))) letters += letter;
    return letters;
  }
  int32_t CheckedImplementation() {
    for (int32_t which = 0; which < tRiDialog::kImplementationCount; ++which)
      if (dialog->GetImplementationButton(which)->GetCheck()) return which;
    return -1;
  }
  std::string Caption() {
    char caption[256] = {};
    GetWindowTextA(dialog->GetHandle(), caption, sizeof caption);
    return caption;
  }
  // The template buttons that are enabled: U(se Default), N(ew), R(ename), C(ode), D(elete).
  std::string TemplateButtons() {
    std::string letters;
    const std::pair<char, tWindow*> buttons[] = {{'U', dialog->GetUseDefaultButton()},
                                                 {'N', dialog->GetNewButton()},
                                                 {'R', dialog->GetRenameButton()},
                                                 {'C', dialog->GetCodeButton()},
                                                 {'D', dialog->GetDeleteButton()}};
    for (const auto& [letter, button] : buttons)
      if (enabled(button)) letters += letter;
    return letters;
  }
  int32_t RelationNotices() {
    int32_t count = 0;
    for (const std::string& notice : agent->notices) count += notice == "RelationChanged 301" ? 1 : 0;
    return count;
  }
  void SetElementDeclarative(int32_t elementId, bool declarative) {
    tRef<tDescriptor> element(model->GetTriggerElementById(elementId));
    ASSERT_TRUE(element);
    ASSERT_TRUE(put_field_text(element.Get(), "DECLARATIV", declarative ? "T" : "F"));
    element->Flush();
  }
  void SetRestrictOnly(bool on) {
    tDbmsesDescr* systems = model->GetDbmsesDescr();
    ASSERT_NE(systems, nullptr);
    for (int32_t record = systems->First(); record > 0; record = systems->Skip(record, 1)) {
      tRef<tRecordDescr> row(new tRecordDescr(systems, record));
      if (std::string(field_text(row.Get(), "DB").Str()) != "MYSQL 5") continue;
      ASSERT_TRUE(put_field_text(row.Get(), "A_RESTRICT", on ? "T" : "F"));
      row->Flush();
      return;
    }
    FAIL() << "no MYSQL 5 row";
  }
  static tModalScripts::tScript Type(const std::string& text, bool ok = true) {
    return [text, ok](tDialog& prompt) {
      auto& edit = static_cast<tEditDialog&>(prompt);
      edit.GetEdit()->SetText(text.c_str());
      if (ok)
        edit.GetOkButton()->Click();
      else
        prompt.SendClose();
    };
  }

  static constexpr const char* kUserCode = "  _echo \"audit [_cur_object]\"\r\n# kept as typed  ";
  std::unique_ptr<tRecordingMainView> view;
  tRef<tRiDialog> dialog;
};

TEST_F(RiDialogTest, LayoutLinesAndCaption) {
  Sheet("Y", "N", "CCRR");
  tRiDialog& shown = Open();
  EXPECT_EQ(Caption(), "owns (PARENT->CHILD)");
  RECT client{};
  GetClientRect(shown.GetHandle(), &client);
  const tRect units = shown.DialogUnitsToArea(0, 0, 251, 229);
  EXPECT_NEAR(client.right - client.left, units.width, 2);
  EXPECT_NEAR(client.bottom - client.top, units.height, 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Update Parent\tCascade\tMYSQL 5 Update Parent Cascade\t*",
                                               "Delete Parent\tCascade\tMYSQL 5 Delete Parent Cascade\t*",
                                               "Insert Child\tRestrict\tMYSQL 5 Insert Child Restrict\t*",
                                               "Update Child\tRestrict\tMYSQL 5 Update Child Restrict\t*"}));
  EXPECT_EQ(shown.GetEventList()->GetSelection(), 1);
  EXPECT_EQ(CheckedImplementation(), tRiDialog::kDeclarativeRi);
  EXPECT_TRUE(shown.GetActionButton('C')->GetCheck());
  EXPECT_EQ(Entries(), (std::vector<std::string>{"<None>", "MYSQL 5 Update Parent Cascade"}));
  EXPECT_EQ(SelectedEntry(), "MYSQL 5 Update Parent Cascade");
  SelectLine(kDeleteParentLine);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"<None>", "Audit cascade", "MYSQL 5 Delete Parent Cascade"}));

  const std::string path = std::string(TEMPLATE_DIALOG_GRAB_FOLDER) + "/ri_dialog.png";
  ASSERT_TRUE(win32_grab_window(shown.GetHandle(), path.c_str()));
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  // The events list shows its four lines: dark text on its light ground.
  const tRect list = shown.DialogUnitsToArea(7, 54, 236, 40);
  int dark = 0;
  for (int y = list.y; y < list.y + list.height && y < image.height(); ++y)
    for (int x = list.x; x < list.x + list.width && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 300);
}

TEST_F(RiDialogTest, ActionsOfferedByImplementationAndSystem) {
  struct tCase {
    const char* label;
    const char* frgnCode;  // the model's settings
    const char* trigCode;
    const char* declareFk;  // the relationship's
    const char* riTrigger;
    bool restrictOnly;       // the system's A_RESTRICT
    int32_t undeclarative;   // an element made not declarative (0: none)
    int32_t checked;         // the Implementation button checked, -1 none
    std::string shown;       // the rules shown: delete, update, insert, child update
    std::string actions[4];  // the enabled actions of each line, R N I C D G
  };
  // Stored: cascade on delete, set default on update (trigger-only on MYSQL 5), restrict on
  // insert, no change on child update (trigger-only).
  const std::string stored = "CDRG";
  const std::string declarative[4] = {"RNC", "RNC", "R", "R"};
  const std::string triggers[4] = {"RNICD", "RNICD", "RI", "RIG"};
  const std::string none[4] = {"", "", "", ""};
  const std::vector<tCase> cases = {
      {"declared foreign key",
       "F",
       "F",
       "Y",
       "N",
       true,
       0,
       tRiDialog::kDeclarativeRi,
       "CRRR",
       {declarative[0], declarative[1], declarative[2], declarative[3]}},
      {"declared, the system allows no action",
       "F",
       "F",
       "Y",
       "N",
       false,
       0,
       tRiDialog::kDeclarativeRi,
       "CRRR",
       {"RNIC", "RNIC", "R", "R"}},
      {"declared, cascade delete only by trigger",
       "F",
       "F",
       "Y",
       "N",
       true,
       kDeleteCascade,
       tRiDialog::kDeclarativeRi,
       "RRRR",
       {"RNC", "RN", "R", "R"}},
      {"triggers",
       "F",
       "F",
       "N",
       "Y",
       true,
       0,
       tRiDialog::kTriggerRi,
       stored,
       {triggers[0], triggers[1], triggers[2], triggers[3]}},
      {"neither",
       "F",
       "F",
       "N",
       "N",
       true,
       0,
       tRiDialog::kNone,
       stored,
       {none[0], none[1], none[2], none[3]}},
      {"model default: declared keys",
       "T",
       "F",
       "D",
       "D",
       true,
       0,
       tRiDialog::kModelDefault,
       "CRRR",
       {declarative[0], declarative[1], declarative[2], declarative[3]}},
      {"model default: triggers",
       "F",
       "T",
       "D",
       "D",
       true,
       0,
       tRiDialog::kModelDefault,
       stored,
       {triggers[0], triggers[1], triggers[2], triggers[3]}},
      {"model default: declared keys win over triggers",
       "T",
       "T",
       "D",
       "D",
       true,
       0,
       tRiDialog::kModelDefault,
       "CRRR",
       {declarative[0], declarative[1], declarative[2], declarative[3]}},
      {"model default: neither",
       "F",
       "F",
       "D",
       "D",
       true,
       0,
       tRiDialog::kModelDefault,
       stored,
       {none[0], none[1], none[2], none[3]}},
      {"no foreign key, triggers by the model's default",
       "F",
       "T",
       "N",
       "D",
       true,
       0,
       tRiDialog::kTriggerRi,
       stored,
       {triggers[0], triggers[1], triggers[2], triggers[3]}},
      {"an unknown letter checks no button",
       "F",
       "F",
       "X",
       "N",
       true,
       0,
       -1,
       "CRRR",
       {none[0], none[1], none[2], none[3]}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.label);
    model->PutSetting("FRGN_CODE", c.frgnCode);
    model->PutSetting("TRIG_CODE", c.trigCode);
    SetRestrictOnly(c.restrictOnly);
    SetElementDeclarative(kDeleteCascade, c.undeclarative != kDeleteCascade);
    Sheet(c.declareFk, c.riTrigger, stored);
    Open();
    EXPECT_EQ(CheckedImplementation(), c.checked);
    EXPECT_EQ(ShownRules(), c.shown);
    for (int32_t line = 1; line <= 4; ++line) {
      SelectLine(line);
      EXPECT_EQ(EnabledActions(), c.actions[line - 1]) << "line " << line;
      EXPECT_EQ(enabled(dialog->GetTemplateBox()), !c.actions[line - 1].empty()) << "line " << line;
    }
    Close();
    EXPECT_EQ(StoredRules(), stored);
  }
}

TEST_F(RiDialogTest, OpeningAndClosingWritesNothing) {
  struct tCase {
    const char* label;
    const char* declareFk;
    const char* riTrigger;
    std::string rules;
    int32_t deleteTemplate;  // I_DELETE
    std::string shown;
  };
  const std::vector<tCase> cases = {
      {"declared keys over trigger-only rules", "Y", "N", "DDRG", 0, "RRRR"},
      {"a template that is gone", "N", "Y", "CCRR", 9999, "CCRR"},
      {"an unknown implementation letter", "X", "N", "DNIG", 0, "RNRR"},
      {"blank rules under declared keys", "Y", "N", "    ", 0, "RRRR"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.label);
    Sheet(c.declareFk, c.riTrigger, c.rules);
    SheetTemplate("I_DELETE", c.deleteTemplate);
    const std::map<std::string, std::string> before = RelationFiles();
    ASSERT_FALSE(before.empty());
    const int32_t notices = RelationNotices();
    Open();
    EXPECT_EQ(ShownRules(), c.shown);  // the forcing shows ...
    EXPECT_EQ(dialog->GetTemplateChoice(0), 0);
    // Looking is no change, nor is picking the template already in use.
    for (int32_t line = 1; line <= 4; ++line) {
      SelectLine(line);
      ChooseEntry(SelectedEntry());
    }
    Close();
    EXPECT_EQ(RelationFiles(), before);  // ... but nothing was written
    EXPECT_EQ(RelationNotices(), notices);
  }
}

TEST_F(RiDialogTest, TheShownRulesAreWrittenWithTheFirstChange) {
  // Set default on delete cannot be declared on MYSQL 5: shown as Restrict, stored as it was.
  Sheet("Y", "N", "DCRG");
  Open();
  EXPECT_EQ(ShownRules(), "RCRR");
  EXPECT_EQ(Lines()[1], "Delete Parent\tRestrict\tMYSQL 5 Delete Parent Restrict\t*");
  // Clicking the button already checked is no change.
  ClickImplementation(tRiDialog::kDeclarativeRi);
  EXPECT_EQ(StoredRules(), "DCRG");
  EXPECT_EQ(Stored("DECLARE_FK"), "Y");
  // Choosing "Triggers" brings the stored rules back; nothing of them changed.
  ClickImplementation(tRiDialog::kTriggerRi);
  EXPECT_EQ(ShownRules(), "DCRG");
  EXPECT_EQ(StoredRules(), "DCRG");
  EXPECT_EQ(Stored("DECLARE_FK"), "N");
  EXPECT_EQ(Stored("RI_TRIGGER"), "Y");
  EXPECT_EQ(Lines()[1], "Delete Parent\tSet Default\tMYSQL 5 Delete Parent Set Default\t*");
  Close();

  // Under declared keys, a changed action writes the rules the dialog shows with it.
  Sheet("Y", "N", "DCRG");
  Open();
  SelectLine(kUpdateParentLine);
  ClickAction('N');
  EXPECT_EQ(StoredRules(), "RNRR");
  EXPECT_GE(RelationNotices(), 1);
}

TEST_F(RiDialogTest, RulesAreSavedAndRestoredAcrossModes) {
  model->PutSetting("FRGN_CODE", "T");
  struct tStep {
    const char* label;
    int32_t implementation;  // clicked, or -1 for the action
    int32_t line;
    char action;
    std::string shown;
    std::string stored;
    std::string declareFk;
  };
  struct tScenario {
    const char* label;
    const char* declareFk;  // the sheet's, with the rules "DDRG" and RI triggers on
    std::vector<tStep> steps;
  };
  const std::vector<tScenario> scenarios = {
      {"from triggers",
       "N",
       {
           {"declared keys force the trigger-only rules", tRiDialog::kDeclarativeRi, 0, 0, "RRRR", "RRRR",
            "Y"},
           {"an action chosen under declared keys", -1, kUpdateParentLine, 'C', "RCRR", "RCRR", "Y"},
           {"triggers bring back the saved rules and the latest choice", tRiDialog::kTriggerRi, 0, 0, "DCRG",
            "DCRG", "N"},
           {"the model's default declares keys", tRiDialog::kModelDefault, 0, 0, "RCRR", "RCRR", "D"},
           {"declared keys again keep the saved rules", tRiDialog::kDeclarativeRi, 0, 0, "RCRR", "RCRR", "Y"},
           {"no integrity brings them back", tRiDialog::kNone, 0, 0, "DCRG", "DCRG", "N"},
       }},
      {"from no button checked",
       "X",
       {
           {"declared keys write what was shown", tRiDialog::kDeclarativeRi, 0, 0, "RRRR", "RRRR", "Y"},
           {"triggers bring back the rules of the opening", tRiDialog::kTriggerRi, 0, 0, "DDRG", "DDRG", "N"},
       }},
  };
  for (const tScenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.label);
    Sheet(scenario.declareFk, "Y", "DDRG");
    Open();
    EXPECT_EQ(StoredRules(), "DDRG");
    for (const tStep& step : scenario.steps) {
      SCOPED_TRACE(step.label);
      if (step.implementation >= 0) {
        ClickImplementation(step.implementation);
      } else {
        SelectLine(step.line);
        ClickAction(step.action);
      }
      EXPECT_EQ(ShownRules(), step.shown);
      EXPECT_EQ(StoredRules(), step.stored);
      EXPECT_EQ(Stored("DECLARE_FK"), step.declareFk);
    }
    Close();
  }
}

TEST_F(RiDialogTest, ABlankRuleBecomesIgnoreWhenTheImplementationChanges) {
  Sheet("N", "N", "C RG");
  Open();
  EXPECT_EQ(Lines()[0], "Update Parent\tIgnore\t\t");
  EXPECT_EQ(Lines()[3], "Update Child\tNo Change\tMYSQL 5 Update Child No Change\t*");
  EXPECT_TRUE(dialog->GetActionButton('I')->GetCheck());  // the button of a letter without one
  ClickImplementation(tRiDialog::kTriggerRi);
  EXPECT_EQ(StoredRules(), "CIRG");
  EXPECT_EQ(StoredNumber("I_UPDATE_P"), 0);
}

TEST_F(RiDialogTest, TemplateChoices) {
  Sheet("N", "Y", "CCRR");
  SheetTemplate("I_DELETE", kUserCascade);
  Open();
  SelectLine(kDeleteParentLine);
  EXPECT_EQ(Lines()[1], "Delete Parent\tCascade\tAudit cascade\t");
  EXPECT_EQ(SelectedEntry(), "Audit cascade");
  EXPECT_EQ(TemplateButtons(), "UNRCD");
  struct tStep {
    const char* label;
    std::string entry;  // chosen; "" for Use Default
    int32_t stored;     // I_DELETE afterwards
    std::string line;
    std::string buttons;
  };
  const std::vector<tStep> steps = {
      {"the none entry", "<None>", -1, "Delete Parent\tCascade\t\t", "UN"},
      {"the element's current template is the default choice", "MYSQL 5 Delete Parent Cascade", 0,
       "Delete Parent\tCascade\tMYSQL 5 Delete Parent Cascade\t*", "NC"},
      {"a template of the user's", "Audit cascade", kUserCascade, "Delete Parent\tCascade\tAudit cascade\t",
       "UNRCD"},
      {"Use Default", "", 0, "Delete Parent\tCascade\tMYSQL 5 Delete Parent Cascade\t*", "NC"},
  };
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.label);
    if (step.entry.empty())
      click(dialog->GetUseDefaultButton());
    else
      ChooseEntry(step.entry);
    EXPECT_EQ(Stored("I_DELETE"), std::to_string(step.stored));
    EXPECT_EQ(Lines()[1], step.line);
    EXPECT_EQ(TemplateButtons(), step.buttons);
  }
  EXPECT_EQ(SelectedEntry(), "MYSQL 5 Delete Parent Cascade");

  // A chosen action resets the choice: the line shows the new element's current template.
  ChooseEntry("Audit cascade");
  ClickAction('N');
  EXPECT_EQ(Stored("I_DELETE"), "0");
  EXPECT_EQ(Lines()[1], "Delete Parent\tSet Null\tMYSQL 5 Delete Parent Set Null\t*");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"<None>", "MYSQL 5 Delete Parent Set Null"}));
  // "None" leaves no template to choose.
  ClickAction('I');
  EXPECT_EQ(Entries(), (std::vector<std::string>{"<None>"}));
  EXPECT_EQ(TemplateButtons(), "");
}

TEST_F(RiDialogTest, NewRenameAndDeleteATemplate) {
  Sheet("N", "Y", "CCRR");
  Open();
  SelectLine(kDeleteParentLine);
  ChooseEntry("Audit cascade");
  // New starts from the selected template's code; a name the element has is refused first.
  {
    tModalScripts scripts({Type("audit CASCADE"), Type("Keep orders")});
    click(dialog->GetNewButton());
    ASSERT_EQ(scripts.Runs().size(), 2u);
    EXPECT_EQ(scripts.Runs()[0].caption, "New Trigger Template");
  }
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Template  named 'audit CASCADE' already exists"}));
  tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model.Get(), kDeleteCascade));
  const int32_t record = templates->FindByName("Keep orders");
  ASSERT_GT(record, 0);
  tRef<tTrigTemplateDescr> made(static_cast<tTrigTemplateDescr*>(templates->GetItem(record)));
  const int32_t madeId = made->GetId();
  EXPECT_GT(madeId, kUserCascade);
  EXPECT_EQ(made->GetElementId(), kDeleteCascade);
  {
    tString code;
    made->GetField(code, made->FindText("TEMPLATE"));
    EXPECT_EQ(std::string(code.Str()), kUserCode);
  }
  EXPECT_EQ(SelectedEntry(), "Keep orders");
  EXPECT_EQ(Stored("I_DELETE"), std::to_string(madeId));
  EXPECT_EQ(Lines()[1], "Delete Parent\tCascade\tKeep orders\t");

  // Rename: the entry moves to its sorted place, the line follows.
  {
    tModalScripts scripts({Type("Archive orders")});
    click(dialog->GetRenameButton());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Rename Template");
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"<None>", "Archive orders", "Audit cascade",
                                                 "MYSQL 5 Delete Parent Cascade"}));
  EXPECT_EQ(SelectedEntry(), "Archive orders");
  EXPECT_EQ(Lines()[1], "Delete Parent\tCascade\tArchive orders\t");
  EXPECT_EQ(templates->FindByName("Keep orders"), -1);

  // Delete: Cancel keeps it; OK removes the row and the relationship's choice of it.
  view->answers = {IDCANCEL};
  click(dialog->GetDeleteButton());
  EXPECT_GT(templates->FindByName("Archive orders"), 0);
  view->answers = {IDOK};
  click(dialog->GetDeleteButton());
  EXPECT_EQ(view->boxes.back(), "Delete Template 'Archive orders' ?");
  EXPECT_EQ(templates->FindByName("Archive orders"), -1);
  EXPECT_EQ(Stored("I_DELETE"), "0");
  EXPECT_EQ(SelectedEntry(), "MYSQL 5 Delete Parent Cascade");
  EXPECT_EQ(Lines()[1], "Delete Parent\tCascade\tMYSQL 5 Delete Parent Cascade\t*");
  // The element's own templates cannot be renamed or deleted; their code shows read-only.
  EXPECT_EQ(TemplateButtons(), "NC");
}

TEST_F(RiDialogTest, CodeOfATemplate) {
  Sheet("N", "Y", "CCRR");
  view->SetIniSection("");
  view->WriteIniString("SYNTAX_HIGHLIGHT", "off");
  Open();
  SelectLine(kDeleteParentLine);
  struct tCase {
    const char* entry;
    bool readOnly;
    bool escape;
  };
  for (const tCase& c :
       std::vector<tCase>{{"MYSQL 5 Delete Parent Cascade", true, false}, {"Audit cascade", false, true}}) {
    SCOPED_TRACE(c.entry);
    ChooseEntry(c.entry);
    model->CurrentObject = 0;
    std::string text;
    bool codeWindow = false;
    tTextWindowScripts runs({[&](tTextWindow& window) {
      EXPECT_EQ(window.IsReadOnly(), c.readOnly);
      codeWindow = dynamic_cast<tCodeWindow*>(&window) != nullptr;
      text = window.GetText().Str();
      if (!c.readOnly) window.InsertAtCaret("# edited\r\n", 0);
      if (c.escape) {
        HWND control = window.GetTextControl()->GetHandle();
        win32_post_input(control, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
        win32_post_input(control, WM_KEYDOWN, VK_ESCAPE, 1);
        win32_post_input(control, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
      } else {
        SendMessageA(window.GetHandle(), WM_CLOSE, 0, 0);
      }
    }});
    click(dialog->GetCodeButton());
    ASSERT_EQ(runs.Runs().size(), 1u);
    EXPECT_EQ(runs.Runs()[0].caption,
              std::string("Code of Template: ") + c.entry + (c.readOnly ? "  (Read Only)" : " "));
    EXPECT_TRUE(codeWindow);  // with Preview
    EXPECT_EQ(model->CurrentObject, kRelation);
    if (!c.readOnly) {
      EXPECT_EQ(text, kUserCode);
      // Escape keeps the edit: the window's whole text is the template's code.
      tRef<tDescriptor> row(model->GetTrigTemplateById(kUserCascade));
      tString code;
      row->GetField(code, row->FindText("TEMPLATE"));
      EXPECT_EQ(std::string(code.Str()), std::string("# edited\r\n") + kUserCode);
    }
  }
}

TEST_F(RiDialogTest, AnotherCopyHoldingTheLockLeavesTheTemplatesAlone) {
  Sheet("N", "Y", "CCRR");
  SheetTemplate("I_DELETE", kUserCascade);
  const std::string lockFile = dataFolder + "/templsem";
  ASSERT_TRUE(create_lock_file(lockFile));
  tTableLockHolder other(lockFile);
  ASSERT_TRUE(other.Holding());
  const std::map<std::string, std::string> before = TemplateFiles();
  ASSERT_FALSE(before.empty());

  tRiDialog& shown = Open();
  EXPECT_FALSE(shown.IsWritable());
  EXPECT_EQ(Caption(), "owns (PARENT->CHILD) (Read Only)");
  SelectLine(kDeleteParentLine);
  EXPECT_EQ(SelectedEntry(), "Audit cascade");
  EXPECT_EQ(TemplateButtons(), "UC");  // no New, Rename or Delete; the code shows read-only
  {
    tTextWindowScripts runs({[](tTextWindow& window) {
      EXPECT_TRUE(window.IsReadOnly());
      window.InsertAtCaret("# typed anyway\r\n", 0);
      SendMessageA(window.GetHandle(), WM_CLOSE, 0, 0);
    }});
    click(shown.GetCodeButton());
    ASSERT_EQ(runs.Runs().size(), 1u);
  }
  // The handlers themselves refuse, whatever reaches them.
  {
    tModalScripts scripts({Type("Sneaked in"), Type("Sneaked in")});
    view->answers = {IDOK};
    shown.OnNewTemplate(nullptr, 0);
    shown.OnRenameTemplate(nullptr, 0);
    shown.OnDeleteTemplate(nullptr, 0);
    EXPECT_TRUE(scripts.Runs().empty());
  }
  EXPECT_TRUE(view->boxes.empty());
  // The relationship's own settings stay editable.
  click(shown.GetUseDefaultButton());
  ClickAction('N');
  EXPECT_EQ(StoredRules(), "NCRR");
  Close();
  EXPECT_EQ(TemplateFiles(), before);

  // Once the other copy lets go, the dialog opened again may write.
  other.Release();
  Open();
  EXPECT_TRUE(dialog->IsWritable());
  EXPECT_EQ(Caption(), "owns (PARENT->CHILD)");
}

TEST_F(RiDialogTest, TheDiagramsCommandOpensIt) {
  // The diagram's agent hands out the model; the line is the relationship's.
  struct tDiagramAgent : model_test::tRecordingAgent {
    using model_test::tRecordingAgent::tRecordingAgent;
    tDataModel* GetModel() const override { return model; }
    tDataModel* model = nullptr;
  };
  tRef<tDiagramAgent> diagramAgent(new tDiagramAgent("Shop"));
  diagramAgent->model = model.Get();
  tRef<tErd> diagram(new tErd(diagramAgent.Get(), tString("Main"), tString("DIAG1")));
  tRef<tErdRelation> line(new tErdRelation);
  line->SetKeyValue(tObjKey(tObjKey::kRelation, kRelation).GetValue());
  Sheet("N", "Y", "CCRR");

  const tRiDialogRunner previous = ri_dialog_runner();
  ri_dialog_runner() = nullptr;
  {
    tModalScripts scripts;
    diagram->EditIntegrityRules(line.Get());  // no runner installed: nothing
    EXPECT_TRUE(scripts.Runs().empty());
  }
  install_ri_dialog();
  std::string rules;
  {
    tModalScripts scripts({[&rules](tDialog& opened) {
      auto& ri = static_cast<tRiDialog&>(opened);
      ri.GetEventList()->SetSelection(kDeleteParentLine);
      ri.OnEventSelected(nullptr, 0);
      ri.GetActionButton('N')->Click();
      rules = ri.GetRule(0);
      ri.OnCloseButton(nullptr, 0);
    }});
    diagram->EditIntegrityRules(line.Get());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "owns (PARENT->CHILD)");
    EXPECT_EQ(scripts.Runs()[0].result, 1);
  }
  EXPECT_EQ(rules, "N");
  EXPECT_EQ(StoredRules(), "NCRR");
  // Opened again, while something still holds the first dialog's object: the lock went with
  // the first dialog's window, so the second is not read-only.
  {
    tRef<tDialog> kept;
    tModalScripts scripts(
        {[&kept](tDialog& opened) {
           kept.Reset(&opened);
           static_cast<tRiDialog&>(opened).OnCloseButton(nullptr, 0);
         },
         [](tDialog& opened) { static_cast<tRiDialog&>(opened).OnCloseButton(nullptr, 0); }});
    diagram->EditIntegrityRules(line.Get());
    diagram->EditIntegrityRules(line.Get());
    ASSERT_EQ(scripts.Runs().size(), 2u);
    EXPECT_EQ(scripts.Runs()[1].caption, "owns (PARENT->CHILD)");
  }
  // A sub-category line is no relationship.
  line->SetKeyValue(tObjKey(tObjKey::kSubCategoryLine, kRelation).GetValue());
  {
    tModalScripts scripts;
    diagram->EditIntegrityRules(line.Get());
    EXPECT_TRUE(scripts.Runs().empty());
  }
  ri_dialog_runner() = previous;
}

}  // namespace

}  // namespace ri_dialog_test
