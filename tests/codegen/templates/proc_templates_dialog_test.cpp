// The "Procedure Templates" dialog offscreen over a MYSQL 5 model of the installed tables: its
// list and controls, a template made, renamed, its pattern stored on leaving the edit line, its
// code edited and previewed through the real template engine in the program's own window,
// entities assigned and unassigned through the picker, a template deleted while procedures use it
// (they keep its code), and the read-only dialog while a second process holds the lock, which
// leaves the shared table unchanged byte for byte. Grabbed to PNG.

#include "codegen/templates/proc_templates_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "app/edit_text.h"
#include "app/script_host.h"
#include "app/text_windows.h"
#include "codegen/templates/template_table_lock.h"
#include "dictionary/core/relation_support.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text_window.h"
#include "model/data_model.h"
#include "model/proc_template.h"
#include "platform/os/file_lock.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/table_lock_holder.h"
#include "tests/support/test_paths.h"

namespace proc_templates_dialog_test {

namespace {

using template_dialog_test::file_bytes;
using template_dialog_test::pump;

// The main view of the program as far as these tests need it: the boxes answered by script, and
// text windows (the Preview) shown in the program's own modal text window.
class tTextWindowMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  void ShowTextWindow(const tStr& caption, const tStr& text, bool readOnly, int32_t, bool plain,
                      tSourceDoc* source) override {
    show_modal_text_window(nullptr, caption, text, readOnly, plain, source, "notes_window");
  }
};

// A procedure of the model as the tests read it back.
struct tProcedureRow {
  int32_t id;
  int32_t entity;
  int32_t templateId;
  std::string action;
  std::string name;
  std::string title;
  std::string ownTemplate;  // TEMPLATE, untrimmed
  bool operator==(const tProcedureRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const tProcedureRow& row) {
  return out << "{" << row.id << ", entity " << row.entity << ", template " << row.templateId << ", "
             << row.action << ", " << row.name << ", " << row.title << ", '" << row.ownTemplate << "'}";
}

class ProcTemplatesDialogTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    install_editor_views();
    view = std::make_unique<tTextWindowMainView>(std::string(temp / "dalvo.ini"));
    view->SetIniSection("");
    view->WriteIniString("SYNTAX_HIGHLIGHT", "off");
    previousScriptHost = script_host();
    install_script_host();
    previousEngine = set_template_engine(&Engine());
    previousAnswerer = set_pick_answerer(nullptr);
    AddEntity(101, "ORDERS");
    AddEntity(102, "CUSTOMER");
    AddEntity(103, "ARTICLE");
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    pump();
    set_pick_answerer(previousAnswerer);
    set_template_engine(previousEngine);
    set_script_host(previousScriptHost);
    view.reset();
    tTemplateTest::TearDown();
  }

  tProcTemplatesDescr* Templates() {
    return static_cast<tProcTemplatesDescr*>(model->GetProcTemplatesDescr());
  }
  // A template appended through the model's template set as the dialog appends one; its
  // IDENTIFIER.
  int32_t AddTemplate(const std::string& name, const std::string& code, const std::string& pattern) {
    tProcTemplatesDescr* templates = Templates();
    EXPECT_NE(templates, nullptr);
    if (templates == nullptr) return 0;
    const int32_t record = templates->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tProcTemplateDescr> made(static_cast<tProcTemplateDescr*>(templates->GetItem(record)));
    EXPECT_TRUE(made->SetName(name.c_str()));
    EXPECT_TRUE(made->SetCode(code.c_str()));
    EXPECT_TRUE(made->SetProcName(pattern.c_str()));
    made->Flush();
    return made->GetId();
  }
  // A field of a template as stored (untrimmed but for the padding of character fields); "gone"
  // when the template does not exist.
  std::string TemplateField(int32_t id, const char* field) {
    tRef<tDescriptor> found(model->GetProcTemplateById(id));
    if (!found) return "gone";
    tString text;
    found->GetField(text, found->FindText(field));
    return std::string(field) == "CODE" ? text.Str() : tString(text.TrimRight()).Str();
  }
  std::vector<tProcedureRow> Procedures() {
    std::vector<tProcedureRow> rows;
    tTableDescr* procedures = model->GetProceduresDescr();
    for (int32_t record = procedures->First(); record > 0; record = procedures->Skip(record, 1)) {
      tRef<tDescriptor> row(procedures->GetItem(record));
      tString own;
      row->GetField(own, row->FindText("TEMPLATE"));
      rows.push_back({field_long(row.Get(), "IDENTIFIER"), field_long(row.Get(), "I_ENTITY"),
                      field_long(row.Get(), "I_TEMPLATE"), field_text(row.Get(), "ACTION").Str(),
                      field_text(row.Get(), "NAME").Str(), field_text(row.Get(), "TITLE").Str(), own.Str()});
    }
    return rows;
  }

  tProcTemplatesDialog& Open() {
    dialog.Reset(new tProcTemplatesDialog(nullptr, model.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::vector<std::string> Lines() { return template_dialog_test::list_lines(dialog->GetTemplateList()); }
  // A click on a line: the list takes the focus, then the selection changes.
  void Select(int32_t position) {
    tListBox* list = dialog->GetTemplateList();
    list->SetFocus();
    list->SetSelection(position);
    SendMessageA(dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    pump();
  }
  std::string Pattern() { return dialog->GetPatternEdit()->GetText().Str(); }
  // Typing into the pattern's edit line (it has the focus first).
  void TypePattern(const std::string& text) {
    tEdit* edit = dialog->GetPatternEdit();
    edit->SetFocus();
    pump();
    edit->SelectAll();
    for (const char character : text)
      SendMessageA(edit->GetHandle(), WM_CHAR, static_cast<WPARAM>(character), 0);
    pump();
  }
  void PressTab() {
    HWND focus = GetFocus();
    win32_post_input(focus, WM_KEYDOWN, VK_TAB, 1);
    win32_post_input(focus, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC0000001u));
    pump();
  }
  static bool Enabled(tWindow* control) { return IsWindowEnabled(control->GetHandle()) != 0; }
  std::string Caption() {
    char caption[128] = {};
    GetWindowTextA(dialog->GetHandle(), caption, sizeof caption);
    return caption;
  }

  static tModalScripts::tScript Type(const std::string& text, bool ok = true, std::string* shown = nullptr) {
    return template_dialog_test::answer_name_prompt(text, ok, shown);
  }
  // The picker's answer: the entities named are on the selected side, the others available;
  // false is Cancel. What it was offered is kept.
  tPickAnswerer Assign(std::vector<std::string> chosen, bool ok = true) {
    return [this, chosen, ok](tPickChoice& choice) {
      offered = choice;
      tPickChoice answer = choice;
      answer.selected = {};
      answer.available = {};
      for (const tPickSide* side : {&choice.selected, &choice.available})
        for (size_t at = 0; at < side->labels.size(); ++at) {
          const bool wanted = std::find(chosen.begin(), chosen.end(), side->labels[at]) != chosen.end();
          tPickSide& to = wanted ? answer.selected : answer.available;
          to.labels.push_back(side->labels[at]);
          to.numbers.push_back(side->numbers[at]);
          to.kinds.push_back(side->kinds[at]);
          to.order.push_back(side->order[at]);
        }
      if (ok) choice = answer;
      return ok;
    };
  }
  void AssignEntities(std::vector<std::string> chosen, bool ok = true) {
    set_pick_answerer(Assign(std::move(chosen), ok));
    dialog->GetAssignedButton()->Click();
    pump();
    set_pick_answerer(nullptr);
  }

  std::unique_ptr<tTextWindowMainView> view;
  tRef<tProcTemplatesDialog> dialog;
  tPickChoice offered;
  tScriptHost* previousScriptHost = nullptr;
  tTemplateEngine* previousEngine = nullptr;
  tPickAnswerer previousAnswerer;
};

TEST_F(ProcTemplatesDialogTest, ListsTheTemplatesOfTheModelsSystem) {
  AddTemplate("GetRows", "_emit rows", "GetRows%s");
  AddTemplate("Audit", "_emit audit", "  aud_%s_%d ");  // two "%": no pattern shown
  // A template of another system is not the model's.
  const int32_t other = AddTemplate("Elsewhere", "", "x%s");
  {
    tRef<tDescriptor> row(model->GetProcTemplateById(other));
    ASSERT_TRUE(put_field_text(row.Get(), "DBMS", "ORACLE"));
    row->Flush();
  }
  ASSERT_FALSE(std::filesystem::exists(dataFolder + "/prtmpsem"));
  tProcTemplatesDialog& shown = Open();
  EXPECT_TRUE(std::filesystem::exists(dataFolder + "/prtmpsem"));  // made when missing
  EXPECT_TRUE(shown.IsWritable());
  EXPECT_EQ(Caption(), "Procedure Templates");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"GetRows\tGetRows%s", "Audit\t"}));
  EXPECT_EQ(shown.GetTemplateIds()->Count(), 2);
  EXPECT_EQ(shown.GetTemplateList()->GetSelection(), 1);
  EXPECT_EQ(shown.GetRememberedLine(), 1);
  EXPECT_EQ(Pattern(), "GetRows%s");
  for (tWindow* control : std::initializer_list<tWindow*>{shown.GetNewButton(), shown.GetDeleteButton(),
                                                          shown.GetRenameButton(), shown.GetCodeButton(),
                                                          shown.GetAssignedButton(), shown.GetPatternEdit()})
    EXPECT_TRUE(Enabled(control));
  RECT client{};
  GetClientRect(shown.GetHandle(), &client);
  const tRect units = shown.DialogUnitsToArea(0, 0, 265, 180);
  EXPECT_NEAR(client.right - client.left, units.width, 2);
  EXPECT_NEAR(client.bottom - client.top, units.height, 2);
  Select(2);
  EXPECT_EQ(Pattern(), "");

  const std::string path = std::string(TEMPLATE_DIALOG_GRAB_FOLDER) + "/proc_templates_dialog.png";
  ASSERT_TRUE(win32_grab_window(shown.GetHandle(), path.c_str()));
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  // The list shows its lines and the header its titles: dark pixels in the list's area.
  const tRect list = shown.DialogUnitsToArea(7, 7, 251, 87);
  int dark = 0;
  for (int y = list.y; y < list.y + list.height && y < image.height(); ++y)
    for (int x = list.x; x < list.x + list.width && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 150);
}

TEST_F(ProcTemplatesDialogTest, AnEmptyTableLeavesOnlyNew) {
  tProcTemplatesDialog& shown = Open();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(shown.GetRememberedLine(), 0);
  EXPECT_TRUE(Enabled(shown.GetNewButton()));
  for (tWindow* control : std::initializer_list<tWindow*>{shown.GetDeleteButton(), shown.GetRenameButton(),
                                                          shown.GetCodeButton(), shown.GetAssignedButton(),
                                                          shown.GetPatternEdit()})
    EXPECT_FALSE(Enabled(control));
  // The handlers do nothing without a line.
  tTextWindowScripts windows;
  tModalScripts prompts;
  shown.OnRename();
  shown.OnDelete();
  shown.OnCode();
  shown.OnAssignedEntities();
  EXPECT_TRUE(windows.Runs().empty());
  EXPECT_TRUE(prompts.Runs().empty());
  EXPECT_TRUE(view->boxes.empty());
}

TEST_F(ProcTemplatesDialogTest, NewAndRename) {
  const std::string code = "  # indented\r\n_emit \"[_cur_object]\"\r\n";
  const int32_t first = AddTemplate("Audit", code, "aud_%s");
  tProcTemplatesDialog& shown = Open();
  {
    // A name the set holds (in any case) is refused; then GetRows.
    tModalScripts prompts({Type("AUDIT"), Type("GetRows")});
    shown.GetNewButton()->Click();
    pump();
    ASSERT_EQ(prompts.Runs().size(), 2u);
    EXPECT_EQ(prompts.Runs()[0].caption, "New Trigger Template");
  }
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Template  named 'AUDIT' already exists"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Audit\taud_%s", "GetRows\tGetRows%s"}));
  ASSERT_EQ(shown.GetTemplateIds()->Count(), 2);
  const int32_t made = static_cast<int32_t>(shown.GetTemplateIds()->Get(1));
  EXPECT_GT(made, first);
  EXPECT_EQ(shown.GetTemplateList()->GetSelection(), 2);
  EXPECT_EQ(shown.GetRememberedLine(), 2);
  EXPECT_EQ(Pattern(), "GetRows%s");
  EXPECT_EQ(TemplateField(made, "CODE"), code);  // the selected template's code, as stored
  EXPECT_EQ(TemplateField(made, "DBMS"), "MYSQL 5");
  // New with Cancel adds nothing.
  {
    tModalScripts prompts({Type("Other", false)});
    shown.GetNewButton()->Click();
    pump();
  }
  EXPECT_EQ(Lines().size(), 2u);

  // Rename shows the current name; the line is rewritten in place and stays selected.
  std::string shownName;
  {
    tModalScripts prompts({Type("ListRows", true, &shownName)});
    shown.GetRenameButton()->Click();
    pump();
    ASSERT_EQ(prompts.Runs().size(), 1u);
    EXPECT_EQ(prompts.Runs()[0].caption, "Rename Template");
  }
  EXPECT_EQ(shownName, "GetRows");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Audit\taud_%s", "ListRows\tGetRows%s"}));
  EXPECT_EQ(shown.GetTemplateList()->GetSelection(), 2);
  EXPECT_EQ(TemplateField(made, "NAME"), "ListRows");
  EXPECT_EQ(TemplateField(made, "PROC_NAME"), "GetRows%s");

  // Written at once: another dialog shows the changes.
  dialog->Kill();
  Open();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Audit\taud_%s", "ListRows\tGetRows%s"}));
}

TEST_F(ProcTemplatesDialogTest, ThePatternIsStoredWhenTheEditLineIsLeft) {
  const int32_t audit = AddTemplate("Audit", "", "aud_%s");
  const int32_t rows = AddTemplate("GetRows", "", "GetRows%s");
  tProcTemplatesDialog& shown = Open();

  // Typed, then Tab: stored and shown in the list.
  TypePattern("sp_%s_get");
  EXPECT_EQ(TemplateField(audit, "PROC_NAME"), "aud_%s");  // not before the edit line is left
  PressTab();
  EXPECT_NE(GetFocus(), shown.GetPatternEdit()->GetHandle());
  EXPECT_EQ(TemplateField(audit, "PROC_NAME"), "sp_%s_get");
  EXPECT_EQ(Lines()[0], "Audit\tsp_%s_get");

  // Leaving the edit line without a change stores nothing (a value written behind the dialog
  // would be overwritten by a store).
  {
    tRef<tDescriptor> row(model->GetProcTemplateById(audit));
    ASSERT_TRUE(put_field_text(row.Get(), "PROC_NAME", "changed elsewhere"));
    row->Flush();
  }
  shown.GetPatternEdit()->SetFocus();
  pump();
  PressTab();
  EXPECT_EQ(TemplateField(audit, "PROC_NAME"), "changed elsewhere");

  // Typed, then a click on another line: the pattern goes to the line it was typed for.
  Select(1);
  TypePattern("audit_%s");
  Select(2);
  EXPECT_EQ(TemplateField(audit, "PROC_NAME"), "audit_%s");
  EXPECT_EQ(TemplateField(rows, "PROC_NAME"), "GetRows%s");
  EXPECT_EQ(Pattern(), "GetRows%s");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Audit\taudit_%s", "GetRows\tGetRows%s"}));
  EXPECT_EQ(shown.GetTemplateList()->GetSelection(), 2);

  // Typed, then Close at once: stored as well.
  TypePattern("rows_%s");
  shown.GetCloseButton()->Click();
  pump();
  EXPECT_EQ(TemplateField(rows, "PROC_NAME"), "rows_%s");
}

TEST_F(ProcTemplatesDialogTest, AssignedEntitiesMakeAndRemoveProcedures) {
  const int32_t templateId = AddTemplate("Get", "_emit get", "sp_%s_get");
  tProcTemplatesDialog& shown = Open();
  AssignEntities({"CUSTOMER", "ORDERS"});
  // Offered in the order of the entities' titles, counted from 1; none assigned yet.
  EXPECT_EQ(offered.caption, "Entities");
  EXPECT_EQ(offered.itemWord, "Entities");
  EXPECT_TRUE(offered.selected.labels.empty());
  EXPECT_EQ(offered.available.labels, (std::vector<std::string>{"ARTICLE", "CUSTOMER", "ORDERS"}));
  EXPECT_EQ(offered.available.numbers, (std::vector<int32_t>{103, 102, 101}));
  EXPECT_EQ(offered.available.order, (std::vector<int32_t>{1, 2, 3}));
  std::vector<tProcedureRow> procedures = Procedures();
  ASSERT_EQ(procedures.size(), 2u);
  std::sort(procedures.begin(), procedures.end(),
            [](const tProcedureRow& a, const tProcedureRow& b) { return a.entity < b.entity; });
  EXPECT_EQ(procedures[0].entity, 101);
  EXPECT_EQ(procedures[0].name, "sp_ORDERS_get");
  EXPECT_EQ(procedures[0].title, "sp_ORDERS_get");
  EXPECT_EQ(procedures[1].entity, 102);
  EXPECT_EQ(procedures[1].name, "sp_CUSTOMER_get");
  EXPECT_EQ(procedures[1].title, "sp_CUSTOMER_get");
  for (const tProcedureRow& row : procedures) {
    EXPECT_EQ(row.templateId, templateId);
    EXPECT_EQ(row.action, "T");
    EXPECT_GT(row.id, 0);
  }
  EXPECT_NE(procedures[0].id, procedures[1].id);
  {
    // The meta dictionary's defaults fill the rest.
    tRef<tDescriptor> row(model->GetProcedureById(procedures[0].id));
    EXPECT_EQ(std::string(field_text(row.Get(), "TYPE").Str()), "PROCEDURE");
  }

  // Again: the assigned ones are offered as selected, and nothing is duplicated.
  AssignEntities({"CUSTOMER", "ORDERS"});
  EXPECT_EQ(offered.selected.labels, (std::vector<std::string>{"CUSTOMER", "ORDERS"}));
  EXPECT_EQ(offered.selected.order, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(offered.available.labels, (std::vector<std::string>{"ARTICLE"}));
  EXPECT_EQ(Procedures().size(), 2u);

  // Cancel changes nothing; ORDERS moved back loses its procedure, CUSTOMER keeps its own.
  AssignEntities({}, false);
  EXPECT_EQ(Procedures().size(), 2u);
  AssignEntities({"CUSTOMER"});
  procedures = Procedures();
  ASSERT_EQ(procedures.size(), 1u);
  EXPECT_EQ(procedures[0].entity, 102);
  EXPECT_EQ(procedures[0].name, "sp_CUSTOMER_get");
  EXPECT_EQ(shown.GetTemplateList()->GetCount(), 1);
}

TEST_F(ProcTemplatesDialogTest, ThePatternNamesTheProcedure) {
  struct tCase {
    const char* pattern;
    std::string name;  // NAME and TITLE of CUSTOMER's procedure; "" keeps the defaults
  };
  // Safety: the pattern is the user's text and is filled by replacing "%s", never given to
  // printf, so other conversions stay as typed.
  const std::vector<tCase> cases = {
      {"sp_%s_get", "sp_CUSTOMER_get"},
      {"  %s  ", "CUSTOMER"},
      {"fixed", "fixed"},
      {"get_%d", "get_%d"},
      {"get_%n", "get_%n"},
      {"50%", "50%"},
      {"a%sb%s", ""},  // two "%": no pattern
      {"", ""},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    const int32_t templateId =
        AddTemplate(std::string("T") + std::to_string(&c - cases.data()), "", c.pattern);
    Open();
    Select(dialog->GetTemplateList()->GetCount());
    AssignEntities({"CUSTOMER"});
    dialog->Kill();
    std::vector<tProcedureRow> made;
    for (const tProcedureRow& row : Procedures())
      if (row.templateId == templateId) made.push_back(row);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].entity, 102);
    EXPECT_EQ(made[0].name, c.name);
    EXPECT_EQ(made[0].title, c.name);
  }
}

TEST_F(ProcTemplatesDialogTest, CodeIsEditedAndPreviewedForAProcedureThatUsesIt) {
  const std::string code = "  _emit \"CREATE PROCEDURE [_attr DDPRC [_get_proc [_cur_object]] NAME]\"\r\n";
  const int32_t templateId = AddTemplate("Create", code, "sp_%s_get");
  tProcTemplatesDialog& shown = Open();

  // No procedure uses it: a plain text window without Preview; an accepted edit is written as
  // it stands.
  const std::string edited = "# first\r\n" + code;
  {
    bool codeWindow = true;
    std::string shownText;
    tTextWindowScripts windows({[&](tTextWindow& w) {
      codeWindow = dynamic_cast<tCodeWindow*>(&w) != nullptr;
      shownText = w.GetText().Str();
      EXPECT_FALSE(w.IsReadOnly());
      w.InsertAtCaret("# first\r\n", 0);
      SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
    }});
    shown.GetCodeButton()->Click();
    pump();
    ASSERT_EQ(windows.Runs().size(), 1u);
    EXPECT_EQ(windows.Runs()[0].caption, "Code of Template: Create ");
    EXPECT_FALSE(codeWindow);
    EXPECT_EQ(shownText, code);
  }
  EXPECT_EQ(TemplateField(templateId, "CODE"), edited);
  // Escape after an edit discards it.
  {
    tTextWindowScripts windows({[&](tTextWindow& w) {
      w.InsertAtCaret("# dropped\r\n", 0);
      HWND control = w.GetTextControl()->GetHandle();
      win32_post_input(control, WM_KEYDOWN, VK_ESCAPE, 1);
      win32_post_input(control, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
    }});
    shown.GetCodeButton()->Click();
    pump();
    ASSERT_EQ(windows.Runs().size(), 1u);
    EXPECT_FALSE(windows.Runs()[0].result);
  }
  EXPECT_EQ(TemplateField(templateId, "CODE"), edited);

  // With CUSTOMER's procedure using it, a double click on the line opens the code window whose
  // Preview generates for that procedure with the real template engine, in the program's own
  // text window.
  AssignEntities({"CUSTOMER"});
  ASSERT_EQ(Procedures().size(), 1u);
  const int32_t procedureId = Procedures()[0].id;
  model->CurrentObject = 0;
  std::string previewText;
  bool codeWindow = false;
  tTextWindowScripts windows({[&](tTextWindow& w) {
                                codeWindow = dynamic_cast<tCodeWindow*>(&w) != nullptr;
                                if (codeWindow) static_cast<tCodeWindow&>(w).Preview();
                                SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
                              },
                              [&](tTextWindow& preview) {
                                previewText = preview.GetText().Str();
                                SendMessageA(preview.GetHandle(), WM_CLOSE, 0, 0);
                              }});
  tListBox* list = shown.GetTemplateList();
  SendMessageA(shown.GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
  ASSERT_EQ(windows.Runs().size(), 2u);  // recorded as they end: the preview first
  EXPECT_EQ(windows.Runs()[0].caption, "Preview");
  EXPECT_EQ(windows.Runs()[1].caption, "Code of Template: Create ");
  EXPECT_TRUE(codeWindow);
  EXPECT_EQ(model->CurrentObject, procedureId);
  EXPECT_NE(previewText.find("CREATE PROCEDURE sp_CUSTOMER_get"), std::string::npos) << previewText;
  EXPECT_TRUE(view->boxes.empty()) << view->boxes.front();
  EXPECT_EQ(TemplateField(templateId, "CODE"), edited);  // closed unchanged: written as it was
}

TEST_F(ProcTemplatesDialogTest, DeletingATemplateKeepsTheProceduresAndTheirCode) {
  const std::string code = "  _emit \"audit\"\r\n_emit done\r\n";
  const int32_t audit = AddTemplate("Audit", code, "aud_%s");
  const int32_t kept = AddTemplate("Kept", "_emit kept", "kept_%s");
  AddTemplate("Last", "", "last_%s");
  // A procedure of no entity using the template, made as the procedures browser makes one.
  const int32_t free =
      AddObject(model->GetProceduresDescr(),
                {{"NAME", "P_FREE"}, {"ACTION", "T"}, {"I_TEMPLATE", std::to_string(audit)}});
  tProcTemplatesDialog& shown = Open();
  AssignEntities({"CUSTOMER", "ORDERS"});  // procedures of entities using Audit
  Select(2);
  AssignEntities({"ARTICLE"});  // and one using Kept
  ASSERT_EQ(Procedures().size(), 4u);

  // Cancel keeps everything.
  Select(1);
  view->answers = {IDCANCEL};
  shown.GetDeleteButton()->Click();
  pump();
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Delete Template 'Audit' ?"}));
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_NE(TemplateField(audit, "NAME"), "gone");

  // OK deletes the template; every procedure that used it stays, with the code as its own.
  const std::vector<tProcedureRow> before = Procedures();
  view->answers = {IDOK};
  shown.GetDeleteButton()->Click();
  pump();
  EXPECT_EQ(TemplateField(audit, "NAME"), "gone");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Kept\tkept_%s", "Last\tlast_%s"}));
  EXPECT_EQ(shown.GetTemplateList()->GetSelection(), 1);  // the line at the old position
  EXPECT_EQ(Pattern(), "kept_%s");
  const std::vector<tProcedureRow> after = Procedures();
  ASSERT_EQ(after.size(), before.size());
  for (size_t at = 0; at < after.size(); ++at) {
    tProcedureRow expected = before[at];
    if (expected.templateId == audit) {
      expected.templateId = 0;
      expected.ownTemplate = code;
    }
    EXPECT_EQ(after[at], expected);
  }
  EXPECT_TRUE(
      std::any_of(after.begin(), after.end(), [&](const tProcedureRow& row) { return row.id == free; }));
  EXPECT_EQ(std::count_if(after.begin(), after.end(),
                          [&](const tProcedureRow& row) { return row.templateId == kept; }),
            1);

  // The last line deleted: the line before it is selected; with none left, nothing is.
  Select(2);
  shown.GetDeleteButton()->Click();
  pump();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Kept\tkept_%s"}));
  EXPECT_EQ(shown.GetTemplateList()->GetSelection(), 1);
  shown.GetDeleteButton()->Click();
  pump();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(shown.GetRememberedLine(), 0);
  EXPECT_FALSE(Enabled(shown.GetDeleteButton()));
  EXPECT_EQ(Procedures().size(), 4u);
}

TEST_F(ProcTemplatesDialogTest, ReadOnlyWhileAnotherCopyHoldsTheLockAndTheTableStaysAsItWas) {
  const std::string code = "_emit audit\r\n";
  const int32_t audit = AddTemplate("Audit", code, "aud_%s");
  AddTemplate("Kept", "_emit kept", "kept_%s");
  const std::string lockPath = dataFolder + "/prtmpsem";
  ASSERT_TRUE(create_lock_file(lockPath));
  tTableLockHolder otherCopy(lockPath);
  ASSERT_TRUE(otherCopy.Holding());

  // The shared table's files (and the program-wide counters) as they are now.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
    std::string name = entry.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    if (name.rfind("ddprtmpl.", 0) == 0 || name.rfind("globids.", 0) == 0)
      files[entry.path().string()] = file_bytes(entry.path().string());
  }
  ASSERT_GE(files.size(), 3u);

  tProcTemplatesDialog& shown = Open();
  EXPECT_FALSE(shown.IsWritable());
  EXPECT_EQ(Caption(), "Procedure Templates");  // the caption stays
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Audit\taud_%s", "Kept\tkept_%s"}));
  for (tWindow* control : std::initializer_list<tWindow*>{shown.GetNewButton(), shown.GetDeleteButton(),
                                                          shown.GetRenameButton()})
    EXPECT_FALSE(Enabled(control));
  for (tWindow* control : std::initializer_list<tWindow*>{shown.GetCodeButton(), shown.GetAssignedButton()})
    EXPECT_TRUE(Enabled(control));
  EXPECT_TRUE(shown.GetPatternEdit()->IsReadOnly());

  // Nothing the dialog offers writes the table: not the handlers called past their buttons, not
  // the pattern, not the code window.
  {
    tModalScripts prompts({Type("New"), Type("Renamed")});
    view->answers = {IDOK};
    shown.OnNew();
    shown.OnRename();
    shown.OnDelete();
    EXPECT_TRUE(prompts.Runs().empty());
    EXPECT_TRUE(view->boxes.empty());
  }
  // The edit line takes no typing; a changed text and the store notice forced on it show that
  // the dialog itself refuses to store.
  TypePattern("typed_%s");
  shown.GetPatternEdit()->SetText("typed_%s");
  SendMessageA(shown.GetPatternEdit()->GetHandle(), EM_SETMODIFY, TRUE, 0);
  PostMessageA(shown.GetHandle(), tPMyEditLine::kStoreMessage, 0, 0);
  PressTab();
  {
    bool readOnlyWindow = false;
    tTextWindowScripts windows({[&](tTextWindow& w) {
      readOnlyWindow = w.IsReadOnly();
      SendMessageA(w.GetHandle(), WM_CLOSE, 0, 0);
    }});
    shown.GetCodeButton()->Click();
    pump();
    ASSERT_EQ(windows.Runs().size(), 1u);
    EXPECT_EQ(windows.Runs()[0].caption, "Code of Template: Audit  (Read Only)");
    EXPECT_TRUE(readOnlyWindow);
  }
  // Assigning entities writes the model's own procedures, which stay the user's to change.
  AssignEntities({"CUSTOMER"});
  ASSERT_EQ(Procedures().size(), 1u);
  EXPECT_EQ(Procedures()[0].name, "aud_CUSTOMER");
  shown.GetCloseButton()->Click();
  pump();
  dialog->Kill();
  dialog.Reset(nullptr);
  pump();

  for (const auto& [path, bytes] : files) EXPECT_TRUE(file_bytes(path) == bytes) << path << " changed";
  EXPECT_EQ(TemplateField(audit, "PROC_NAME"), "aud_%s");
  EXPECT_EQ(TemplateField(audit, "CODE"), code);

  // Once the other copy lets go, the dialog opened again is writable; the lock file stays.
  otherCopy.Release();
  EXPECT_TRUE(Open().IsWritable());
  EXPECT_TRUE(Enabled(dialog->GetNewButton()));
  dialog->Kill();
  EXPECT_TRUE(std::filesystem::exists(lockPath));
}

// The menu command's entry runs the dialog modally, holding the lock while it runs.
TEST_F(ProcTemplatesDialogTest, TheEntryRunsTheDialogAndLetsTheLockGo) {
  AddTemplate("Audit", "", "aud_%s");
  bool heldWhileRunning = false;
  std::string caption;
  tModalScripts runs({[&](tDialog& running) {
    auto& shown = dynamic_cast<tProcTemplatesDialog&>(running);
    caption = running.GetText().Str();
    EXPECT_TRUE(shown.IsWritable());
    tTemplateTableLock second(tTemplateTableLock::kProcTemplates);
    heldWhileRunning = !second.IsWritable();
    shown.GetCloseButton()->Click();
  }});
  EXPECT_EQ(run_proc_templates_dialog(nullptr, model.Get()), 1);
  ASSERT_EQ(runs.Runs().size(), 1u);
  EXPECT_EQ(caption, "Procedure Templates");
  EXPECT_TRUE(heldWhileRunning);
  tTemplateTableLock after(tTemplateTableLock::kProcTemplates);
  EXPECT_TRUE(after.IsWritable());
}

}  // namespace

}  // namespace proc_templates_dialog_test
