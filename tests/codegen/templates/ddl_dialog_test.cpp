// The "DDL Elements" dialog offscreen over the installed DDL table: the rows it lists for the
// model's system and for DELPHI, the implementation and code choices written into the table at
// once, the code window, the read-only dialog while another copy holds the lock, a MYSQL 5
// script generated after an edit, and a grab of the dialog.

#include "codegen/templates/ddl_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "codegen/templates/template_table_lock.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text_window.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "platform/os/file_lock.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/table_lock_holder.h"
#include "tests/support/test_paths.h"

namespace ddl_dialog_test {

namespace {

using template_dialog_test::click;
using template_dialog_test::enabled;
using template_dialog_test::file_bytes;
using template_dialog_test::pump;

std::string caption_of(tWindow* window) {
  char caption[256] = {};
  GetWindowTextA(window->GetHandle(), caption, sizeof caption);
  return caption;
}

// Keys as the user types them into the code window's text control, each handled in turn.
void type_into(tTextWindow& window, const std::string& text) {
  HWND control = window.GetTextControl()->GetHandle();
  for (const unsigned char character : text) win32_post_input(control, WM_CHAR, character, 0);
}

void press_escape(tTextWindow& window) {
  HWND control = window.GetTextControl()->GetHandle();
  win32_post_input(control, WM_KEYDOWN, VK_ESCAPE, 1);
  win32_post_input(control, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
}

// What a code window showed when it ran.
struct tShownCode {
  std::string title;
  std::string text;
  bool readOnly = false;
};

class DdlDialogTest : public ddl_test::tGeneratorTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    mainView = std::make_unique<tRecordingMainView>(temp / "dalvo.ini");
    AddRows();
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    mainView.reset();
    tGeneratorTest::TearDown();
  }

  // Rows the installation's table lacks, each showing one rule of the list and the choices: a
  // catalog reader (GET) and an inherited row are not listed; a row delivered with "Drop &
  // Create"; a row with the user's own code; the Delphi generation's rows, listed whatever they
  // hold.
  virtual void AddRows() {
    tTableDescr* ddl = tDataDict::GetSharedTable(kSharedDdl);
    ASSERT_NE(ddl, nullptr);
    const model_rows::tValues rows[] = {
        {{"DBMS", "MYSQL 5"}, {"OBJECT", "TABLE"}, {"TYPE", "GET"}, {"CODE", "SHOW TABLES"}},
        {{"DBMS", "MYSQL 5"}, {"OBJECT", "STORAGE"}, {"TYPE", "CREATE"}, {"ACTION", "7"}},
        {{"DBMS", "MYSQL 5"},
         {"OBJECT", "TABLE"},
         {"TYPE", "MODIFY"},
         {"PROPERTY", "COLUMN"},
         {"ACTION", "1"},
         {"X_ACTION", "1"},
         {"CODE", "  ALTER TABLE\r\n  MODIFY\r\n"}},
        {{"DBMS", "MYSQL 5"},
         {"OBJECT", "DOMAIN"},
         {"TYPE", "CREATE"},
         {"USER", "T"},
         {"CODE", "theirs"},
         {"USER_CODE", "  mine\r\n"}},
        {{"DBMS", "DELPHI"}, {"OBJECT", "TABLE_H"}, {"TYPE", "GET"}, {"ACTION", "7"}, {"CODE", "head"}},
        {{"DBMS", "DELPHI"}, {"OBJECT", "MODULE_H"}, {"CODE", "unit"}},
    };
    for (const model_rows::tValues& row : rows) model_rows::add_row(ddl, row);
  }

  tDdlDialog& Open(bool delphi = false) {
    if (dialog) dialog->Kill();
    dialog.Reset(new tDdlDialog(nullptr, model.Get(), delphi));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::vector<std::string> Lines() { return template_dialog_test::list_lines(dialog->GetList()); }
  // Selects the line that begins with the text, as a click on it does.
  void Select(const std::string& start) {
    tListBox* list = dialog->GetList();
    for (int32_t position = 1; position <= list->GetCount(); ++position) {
      if (std::string(list->GetItemText(position).Str()).rfind(start, 0) != 0) continue;
      list->SetSelection(position);
      SendMessageA(dialog->GetHandle(), WM_COMMAND,
                   MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list->GetHandle()));
      pump();
      return;
    }
    ADD_FAILURE() << "no line " << start;
  }
  std::string SelectedLine() {
    tListBox* list = dialog->GetList();
    return list->GetSelection() > 0 ? list->GetItemText(list->GetSelection()).Str() : "";
  }
  // A field of the DDL row of object, type and property as the table holds it now.
  std::string Stored(const std::string& dbms, const std::string& object, const std::string& type,
                     const std::string& property, const char* field) {
    tRef<tDdlsDescr> rows(model->NewDdlsDescr(dbms.c_str()));
    const int32_t record = rows->FindTemplate(object.c_str(), type.c_str(), property.c_str(), "");
    if (record <= 0) return "<none>";
    tRef<tDescriptor> row(rows->GetItem(record));
    tString value;
    row->GetField(value, row->FindText(field));
    return value.Str();
  }
  // The same trimmed: ACTION and USER.
  std::string StoredValue(const std::string& dbms, const std::string& object, const std::string& type,
                          const std::string& property, const char* field) {
    return tString(tString(Stored(dbms, object, type, property, field).c_str()).Trim()).Str();
  }
  // Runs "View Code..." with the script; what the window showed.
  tShownCode ViewCode(const std::function<void(tTextWindow&)>& script) {
    tShownCode shown;
    tTextWindowScripts scripts({[&](tTextWindow& window) {
      shown = {caption_of(&window), window.GetText().Str(), window.IsReadOnly()};
      script(window);
    }});
    click(dialog->GetViewCodeButton());
    EXPECT_EQ(scripts.Runs().size(), 1u);
    return shown;
  }
  std::string Grab(tWindow* window, const std::string& name) {
    std::filesystem::create_directories(TEMPLATE_DIALOG_GRAB_FOLDER);
    const std::string path = std::string(TEMPLATE_DIALOG_GRAB_FOLDER) + "/" + name + ".png";
    EXPECT_TRUE(win32_grab_window(window->GetHandle(), path.c_str()));
    return path;
  }
  std::string LockPath() const { return dataFolder + "/ddlsem"; }

  std::unique_ptr<tRecordingMainView> mainView;
  tRef<tDdlDialog> dialog;
};

TEST_F(DdlDialogTest, ListsTheElementsOfTheModelsSystem) {
  tDdlDialog& shown = Open();
  EXPECT_EQ(caption_of(&shown), "DDL Elements");
  EXPECT_TRUE(shown.IsWritable());
  EXPECT_TRUE(std::filesystem::exists(LockPath()));
  // The section types the dialog offers, in the table's order; the existence tests, the
  // disconnect statement, the catalog reader, the inherited row and the
  // begin section of a column change (a type the dialog does not offer) are left out.
  const std::vector<std::string> expected = {
      "AK\tCREATE  \tUse Code\t*",
      "AK\tDROP  \tUse Code\t*",
      "AK\tMODIFY  COL_LIST\tDrop & Create Object\t ",
      "AK\tMODIFY  NAME\tDrop & Create Object\t ",
      "CONSTRAINT\tCOMPARE  CODE\tUse Code\t*",
      "CONSTRAINT\tCREATE  \tUse Code\t*",
      "CONSTRAINT\tDROP  \tUse Code\t*",
      "CONSTRAINT\tMODIFY  CODE\tDrop & Create Object\t ",
      "CONSTRAINT\tMODIFY  NAME\tDrop & Create Object\t ",
      "DOMAIN\tCREATE  \tUse Code\t ",
      "FIELD\tCOMPARE  E_DEFAULT\tUse Code\t*",
      "FIELD\tCREATE  \tUse Code\t*",
      "FIELD\tDROP  \tUse Code\t*",
      "FIELD\tMODIFY  COUNTER\tUse Code\t*",
      "FIELD\tMODIFY  DEC\tUse Code\t*",
      "FIELD\tMODIFY  E_DEFAULT\tUse Code\t*",
      "FIELD\tMODIFY  LEN\tUse Code\t*",
      "FIELD\tMODIFY  NAME\tUse Code\t*",
      "FIELD\tMODIFY  NULL\tUse Code\t*",
      "FIELD\tMODIFY  TYPE\tUse Code\t*",
      "FK\tCREATE  \tUse Code\t*",
      "FK\tDROP  \tUse Code\t*",
      "FK\tMODIFY  E_DEL_RULE\tDrop & Create Object\t ",
      "FK\tMODIFY  E_UPD_RULE\tDrop & Create Object\t ",
      "FK\tMODIFY  Key\tDrop & Create Object\t ",
      "FK\tMODIFY  NAME\tDrop & Create Object\t ",
      "FUNCTION\tDROP  \tUse Code\t*",
      "INDEX\tCREATE  \tUse Code\t*",
      "INDEX\tDROP  \tUse Code\t*",
      "INDEX\tMODIFY  INDEX_KEY\tDrop & Create Object\t ",
      "INDEX\tMODIFY  NAME\tDrop & Create Object\t ",
      "INDEX\tMODIFY  TYPE\tDrop & Create Object\t ",
      "PK\tCREATE  \tUse Code\t*",
      "PK\tDROP  \tUse Code\t*",
      "PK\tDROP_CREATE  \tUse Code\t*",
      "PK\tMODIFY  Key\tDrop & Create Object\t ",
      "PROCEDURE\tCOMPARE  CODE\tUse Code\t*",
      "PROCEDURE\tCOMPARE_TEMPLATE  CODE\tUse Code\t*",
      "PROCEDURE\tCREATE  \tUse Code\t*",
      "PROCEDURE\tDROP  \tUse Code\t*",
      "PROCEDURE\tMODIFY  CODE\tDrop & Create Object\t ",
      "PROCEDURE\tMODIFY  NAME\tDrop & Create Object\t ",
      "SCRIPT\tCREATE  \tUse Code\t*",
      "TABLE\tCREATE  \tUse Code\t*",
      "TABLE\tDROP  \tUse Code\t*",
      "TABLE\tDROP_CREATE  \tUse Code\t*",
      "TABLE\tMODIFY  COLUMN\tDrop & Create Object\t*",
      "TABLE\tMODIFY  NAME\tUse Code\t*",
      "TRIGGER\tCOMPARE  CODE\tUse Code\t*",
      "TRIGGER\tCOMPARE  EVENT\tUse Code\t*",
      "TRIGGER\tCOMPARE_AUTO_GEN  CODE\tUse Code\t*",
      "TRIGGER\tCOMPARE_TEMPLATE  CODE\tUse Code\t*",
      "TRIGGER\tCREATE  \tUse Code\t*",
      "TRIGGER\tDROP  \tUse Code\t*",
      "TRIGGER\tMODIFY  CODE\tDrop & Create Object\t ",
      "TRIGGER\tMODIFY  EVENT\tDrop & Create Object\t ",
      "TRIGGER\tMODIFY  NAME\tDrop & Create Object\t ",
      "VIEW\tCOMPARE  CODE\tUse Code\t*",
      "VIEW\tCOMPARE_AUTO_GEN  CODE\tUse Code\t*",
      "VIEW\tCREATE  \tUse Code\t*",
      "VIEW\tDROP  \tUse Code\t*",
      "VIEW\tMODIFY  CODE\tDrop & Create Object\t ",
      "VIEW\tMODIFY  V_NAME\tDrop & Create Object\t ",
  };
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(shown.GetRecordNumbers().Count(), static_cast<int32_t>(expected.size()));
  EXPECT_EQ(shown.GetList()->GetSelection(), 1);
  EXPECT_TRUE(shown.GetUseCodeButton()->GetCheck());
  EXPECT_TRUE(shown.GetDefaultCodeButton()->GetCheck());

  // The Delphi rows through the entry the menu command calls: every row, whatever its type and
  // action; Close ends the run as accepted. The lock file stays after it.
  std::vector<std::string> delphiLines;
  tModalScripts scripts({[&](tDialog& running) {
    auto& delphi = static_cast<tDdlDialog&>(running);
    for (int32_t position = 1; position <= delphi.GetList()->GetCount(); ++position)
      delphiLines.emplace_back(delphi.GetList()->GetItemText(position).Str());
    delphi.OnCloseButton(nullptr, 0);
  }});
  dialog->Kill();
  dialog.Reset(nullptr);
  EXPECT_EQ(run_ddl_dialog(nullptr, model.Get(), 1), 1);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "DDL Elements");
  // The shipped DELPHI sections with the two rows added above, in object and type order.
  auto shipped = [](const char* object, const char* type) {
    return std::string(object) + "\t" + type + "  \tUse Code\t*";
  };
  EXPECT_EQ(delphiLines, (std::vector<std::string>{
                             shipped("FIELD", "CREATE_DFM"),      shipped("FIELD", "CREATE_PAS"),
                             shipped("MODULE_F", "CREATE_DFM"),   shipped("MODULE_F", "CREATE_PAS"),
                             "MODULE_H\t  \tUse Code\t*",         shipped("MODULE_H", "CREATE_C_DFM"),
                             shipped("MODULE_H", "CREATE_C_PAS"), shipped("MODULE_H", "CREATE_DFM"),
                             shipped("MODULE_H", "CREATE_PAS"),   shipped("QUERY_F", "CREATE_DFM"),
                             shipped("QUERY_F", "CREATE_PAS"),    shipped("QUERY_H", "CREATE_DFM"),
                             shipped("QUERY_H", "CREATE_PAS"),    shipped("TABLE_F", "CREATE_DFM"),
                             shipped("TABLE_F", "CREATE_PAS"),    shipped("TABLE_H", "CREATE_DFM"),
                             shipped("TABLE_H", "CREATE_PAS"),    "TABLE_H\tGET  \t\t ",
                             shipped("VIEW_FIELD", "CREATE_DFM"), shipped("VIEW_FIELD", "CREATE_PAS")}));
  EXPECT_TRUE(std::filesystem::exists(LockPath()));
}

// Each step selects a line and clicks one control; the line, the row in the table and the
// controls afterwards.
TEST_F(DdlDialogTest, ChoicesAreWrittenIntoTheTableAtOnce) {
  tDdlDialog& shown = Open();
  enum tControl { kNone, kUseCode, kDropCreate, kCopyTable, kDefaultAction, kDefaultCode, kUserDefined };
  struct tControls {  // enabled states, then the check box's check
    bool useCode, dropCreate, copyTable, defaultAction, codeChoice, viewCode, defaultChecked;
  };
  struct tStep {
    const char* what;
    const char* line;  // the start of the line to select
    tControl control;
    const char* shownLine;
    const char* object;
    const char* type;
    const char* property;
    const char* action;  // ACTION and USER in the table
    const char* user;
    tControls controls;
  };
  const tStep steps[] = {
      {"a row delivered with Use Code",
       "TABLE\tCREATE",
       kNone,
       "TABLE\tCREATE  \tUse Code\t*",
       "TABLE",
       "CREATE",
       "",
       "0",
       "",
       {true, true, true, false, true, true, true}},
      {"Drop & Create",
       "TABLE\tCREATE",
       kDropCreate,
       "TABLE\tCREATE  \tDrop & Create Object\t ",
       "TABLE",
       "CREATE",
       "",
       "1",
       "F",
       {true, true, true, true, false, false, false}},
      {"back to the default",
       "TABLE\tCREATE",
       kDefaultAction,
       "TABLE\tCREATE  \tUse Code\t*",
       "TABLE",
       "CREATE",
       "",
       "0",
       "F",
       {true, true, true, false, true, true, true}},
      {"Copy Object's Table disables the three",
       "TABLE\tCREATE",
       kCopyTable,
       "TABLE\tCREATE  \tCopy Object's Table\t ",
       "TABLE",
       "CREATE",
       "",
       "2",
       "F",
       {false, false, false, true, false, false, false}},
      {"the check box is the way back",
       "TABLE\tCREATE",
       kDefaultAction,
       "TABLE\tCREATE  \tUse Code\t*",
       "TABLE",
       "CREATE",
       "",
       "0",
       "F",
       {true, true, true, false, true, true, true}},
      {"User Defined",
       "TABLE\tCREATE",
       kUserDefined,
       "TABLE\tCREATE  \tUse Code\t ",
       "TABLE",
       "CREATE",
       "",
       "0",
       "T",
       {true, true, true, false, true, true, true}},
      {"Use Default code",
       "TABLE\tCREATE",
       kDefaultCode,
       "TABLE\tCREATE  \tUse Code\t*",
       "TABLE",
       "CREATE",
       "",
       "0",
       "F",
       {true, true, true, false, true, true, true}},
      {"a row delivered with Drop & Create",
       "TABLE\tMODIFY",
       kNone,
       "TABLE\tMODIFY  COLUMN\tDrop & Create Object\t*",
       "TABLE",
       "MODIFY",
       "COLUMN",
       "1",
       "",
       {true, true, true, false, false, false, true}},
      {"Use Code on it makes the code the user's",
       "TABLE\tMODIFY",
       kUseCode,
       "TABLE\tMODIFY  COLUMN\tUse Code\t ",
       "TABLE",
       "MODIFY",
       "COLUMN",
       "0",
       "T",
       {true, true, true, true, false, true, false}},
      {"a view has no table to copy",
       "VIEW\tCREATE",
       kNone,
       "VIEW\tCREATE  \tUse Code\t*",
       "VIEW",
       "CREATE",
       "",
       "0",
       "",
       {true, true, false, false, true, true, true}},
      {"nor has a procedure",
       "PROCEDURE\tDROP",
       kNone,
       "PROCEDURE\tDROP  \tUse Code\t*",
       "PROCEDURE",
       "DROP",
       "",
       "0",
       "",
       {true, true, false, false, true, true, true}},
  };
  tWindow* const controls[] = {nullptr,
                               shown.GetUseCodeButton(),
                               shown.GetDropCreateButton(),
                               shown.GetCopyTableButton(),
                               shown.GetDefaultActionBox(),
                               shown.GetDefaultCodeButton(),
                               shown.GetUserDefinedButton()};
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.what);
    Select(step.line);
    if (step.control != kNone) click(controls[step.control]);
    EXPECT_EQ(SelectedLine(), step.shownLine);
    EXPECT_EQ(StoredValue("MYSQL 5", step.object, step.type, step.property, "ACTION"), step.action);
    EXPECT_EQ(StoredValue("MYSQL 5", step.object, step.type, step.property, "USER"), step.user);
    EXPECT_EQ(enabled(shown.GetUseCodeButton()), step.controls.useCode);
    EXPECT_EQ(enabled(shown.GetDropCreateButton()), step.controls.dropCreate);
    EXPECT_EQ(enabled(shown.GetCopyTableButton()), step.controls.copyTable);
    EXPECT_EQ(enabled(shown.GetDefaultActionBox()), step.controls.defaultAction);
    EXPECT_EQ(enabled(shown.GetDefaultCodeButton()), step.controls.codeChoice);
    EXPECT_EQ(enabled(shown.GetUserDefinedButton()), step.controls.codeChoice);
    EXPECT_EQ(enabled(shown.GetViewCodeButton()), step.controls.viewCode);
    EXPECT_EQ(shown.GetDefaultActionBox()->GetCheck(), step.controls.defaultChecked);
  }
  // The choices outlive the dialog: a new one shows them.
  Open();
  const std::vector<std::string> reopened = Lines();
  EXPECT_NE(std::find(reopened.begin(), reopened.end(), "TABLE\tMODIFY  COLUMN\tUse Code\t "),
            reopened.end());
}

TEST_F(DdlDialogTest, TheCodeWindow) {
  tDdlDialog& shown = Open();
  // The delivered code is shown read-only, also in a writable dialog; nothing is written.
  Select("DOMAIN\tCREATE");
  click(shown.GetDefaultCodeButton());
  tShownCode code = ViewCode([](tTextWindow& window) { type_into(window, "x"); });
  EXPECT_EQ(code.title, "Default Code for DOMAIN CREATE (Read Only)");
  EXPECT_TRUE(code.readOnly);
  EXPECT_EQ(code.text, "theirs");
  EXPECT_EQ(Stored("MYSQL 5", "DOMAIN", "CREATE", "", "USER_CODE"), "  mine\r\n");

  // The user's code, editable; what is typed is kept as typed, leading blanks and line ends too.
  click(shown.GetUserDefinedButton());
  code = ViewCode([](tTextWindow& window) { type_into(window, "\r  more"); });
  EXPECT_EQ(code.title, "User Code for DOMAIN CREATE ");
  EXPECT_FALSE(code.readOnly);
  EXPECT_EQ(code.text, "  mine\r\n");
  const std::string edited = Stored("MYSQL 5", "DOMAIN", "CREATE", "", "USER_CODE");
  EXPECT_EQ(edited, "\r\n  more  mine\r\n");  // typed at the start of the text

  // Escape drops the edit.
  ViewCode([](tTextWindow& window) {
    type_into(window, "dropped");
    press_escape(window);
  });
  EXPECT_EQ(Stored("MYSQL 5", "DOMAIN", "CREATE", "", "USER_CODE"), edited);

  // A row switched from "Drop & Create" to "Use Code" starts the user's code from the delivered
  // code.
  Select("TABLE\tMODIFY");
  click(shown.GetUseCodeButton());
  code = ViewCode([](tTextWindow&) {});
  EXPECT_EQ(code.title, "User Code for TABLE MODIFY COLUMN");
  EXPECT_FALSE(code.readOnly);
  EXPECT_EQ(code.text, "  ALTER TABLE\r\n  MODIFY\r\n");
  EXPECT_EQ(Stored("MYSQL 5", "TABLE", "MODIFY", "COLUMN", "USER_CODE"), "  ALTER TABLE\r\n  MODIFY\r\n");
}

TEST_F(DdlDialogTest, ReadOnlyWhileAnotherCopyHoldsTheLock) {
  ASSERT_TRUE(create_lock_file(LockPath().c_str()));
  tTableLockHolder otherCopy(LockPath());
  ASSERT_TRUE(otherCopy.Holding());
  const std::string table = dataFolder + "/ddl.dbf";
  const std::string memo = dataFolder + "/ddl.fpt";
  const std::string tableBefore = file_bytes(table);
  const std::string memoBefore = file_bytes(memo);
  ASSERT_FALSE(tableBefore.empty());

  tDdlDialog& shown = Open();
  EXPECT_EQ(caption_of(&shown), "DDL Elements (Read Only)");
  EXPECT_FALSE(shown.IsWritable());
  Select("DOMAIN\tCREATE");
  // The code choice is a change of the code: not offered; the code is shown read-only.
  EXPECT_FALSE(enabled(shown.GetUserDefinedButton()));
  EXPECT_FALSE(enabled(shown.GetDefaultCodeButton()));
  click(shown.GetDefaultCodeButton());
  const tShownCode code = ViewCode([](tTextWindow& window) { type_into(window, "changed"); });
  EXPECT_EQ(code.title, "User Code for DOMAIN CREATE (Read Only)");
  EXPECT_TRUE(code.readOnly);
  EXPECT_EQ(code.text, "  mine\r\n");
  dialog->Kill();
  dialog.Reset(nullptr);
  EXPECT_EQ(file_bytes(table), tableBefore);
  EXPECT_EQ(file_bytes(memo), memoBefore);

  // Once the other copy lets go, the next dialog is writable.
  otherCopy.Release();
  EXPECT_TRUE(Open().IsWritable());
}

// The user's code reaches the generated script; a row switched to the user's code before any
// was written still creates its tables.
TEST_F(DdlDialogTest, AGenerationAfterAnEditShowsTheChange) {
  AddEntity(101, "ORDERS");
  AddField(101, 1, {401, "ORDER_NO", "INT", 11, 0, true, false, false, "", 92208});
  Want(kCrDBEntities, kCrDBCreate);
  tDdlDialog& shown = Open();
  Select("TABLE\tCREATE");
  click(shown.GetUserDefinedButton());
  EXPECT_NE(file_bytes(Run("unedited.sql")).find("CREATE TABLE `ORDERS` ("), std::string::npos);

  ViewCode([](tTextWindow& window) {
    window.ClearText();
    window.AppendText("_emit \"-- orders as the user wants them\\n\"\r\n");
  });
  const std::string edited = file_bytes(Run("edited.sql"));
  EXPECT_NE(edited.find("-- orders as the user wants them\n"), std::string::npos) << edited;
  EXPECT_EQ(edited.find("CREATE TABLE"), std::string::npos) << edited;

  click(shown.GetDefaultCodeButton());
  const std::string delivered = file_bytes(Run("delivered.sql"));
  EXPECT_EQ(delivered.find("as the user wants them"), std::string::npos) << delivered;
  EXPECT_NE(delivered.find("CREATE TABLE `ORDERS` ("), std::string::npos) << delivered;
}

TEST_F(DdlDialogTest, TheDialogAsDrawn) {
  tDdlDialog& shown = Open();
  Select("TABLE\tMODIFY");
  RECT client{};
  GetClientRect(shown.GetHandle(), &client);
  const tRect units = shown.DialogUnitsToArea(0, 0, 281, 204);
  EXPECT_NEAR(client.right - client.left, units.width, 2);
  EXPECT_NEAR(client.bottom - client.top, units.height, 2);
  const QImage image(QString::fromStdString(Grab(&shown, "ddl_dialog")));
  ASSERT_FALSE(image.isNull());
  // Text in the list and in the column titles of each column.
  const tRect list = shown.DialogUnitsToArea(7, 7, 267, 95);
  auto ink = [&](int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom && y < image.height(); ++y)
      for (int x = left; x < right && x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return count;
  };
  EXPECT_GT(ink(list.x, list.y + 16, list.x + list.width, list.y + list.height), 300);
  int left = list.x;
  for (const int32_t characters : {17, 21, 22}) {
    const int32_t width = shown.DialogUnitsToArea(0, 0, characters * 4, 8).width;
    EXPECT_GT(ink(left + 2, list.y + 2, left + width - 4, list.y + 14), 15) << "column at " << left;
    left += width;
  }
  // The group boxes' controls below the list carry their labels.
  const tRect groups = shown.DialogUnitsToArea(7, 109, 267, 67);
  EXPECT_GT(ink(groups.x, groups.y, groups.x + groups.width, groups.y + groups.height), 300);
}

// A Visual FoxPro model: no row may be dropped and created or have its table copied.
class DdlDialogVfpTest : public DdlDialogTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
  // The list holds the test's two rows only: the shipped VFP rows go first.
  void PrepareData() override { model_test::delete_rows(dataFolder + "/ddl", "DBMS", {"VFP"}); }
  void AddRows() override {
    tTableDescr* ddl = tDataDict::GetSharedTable(kSharedDdl);
    ASSERT_NE(ddl, nullptr);
    model_rows::add_row(ddl, {{"DBMS", "VFP"}, {"OBJECT", "TABLE"}, {"TYPE", "CREATE"}, {"CODE", "create"}});
    model_rows::add_row(ddl, {{"DBMS", "VFP"}, {"OBJECT", "INDEX"}, {"TYPE", "DROP"}, {"CODE", "drop"}});
  }
};

TEST_F(DdlDialogVfpTest, NeitherDropAndCreateNorCopy) {
  tDdlDialog& shown = Open();
  ASSERT_EQ(Lines(),
            (std::vector<std::string>{"INDEX\tDROP  \tUse Code\t*", "TABLE\tCREATE  \tUse Code\t*"}));
  for (const char* line : {"INDEX", "TABLE"}) {
    SCOPED_TRACE(line);
    Select(line);
    EXPECT_TRUE(enabled(shown.GetUseCodeButton()));
    EXPECT_FALSE(enabled(shown.GetDropCreateButton()));
    EXPECT_FALSE(enabled(shown.GetCopyTableButton()));
    EXPECT_TRUE(enabled(shown.GetViewCodeButton()));
  }
}

}  // namespace

}  // namespace ddl_dialog_test
