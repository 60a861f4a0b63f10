// The triggers and procedures clients over a MYSQL 5 model made the way the program makes one
// (entities with the integrity triggers their insert gives them, a relationship whose rules
// those triggers keep, triggers and procedures appended as their browsers append them): the
// code previews through the real template engine, the template names shown for identifiers,
// the protection of the automatic triggers, the default custom template, unique procedure
// names, the columns of one entity's and of all procedures, and the upkeep of procedures whose
// template is gone. The system's elements 51, 57, 59 and 99 are rows of the test's own.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "browsers/procedures_browser_client.h"
#include "browsers/tab_browser.h"
#include "browsers/triggers_browser_client.h"
#include "codegen/engine/tcl_obj.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "gui/dialog.h"
#include "model/proc_template.h"
#include "model/script_services.h"
#include "resources/res_ids.h"
#include "tests/browsers/browser_client_fixture.h"
#include "tests/browsers/tab_browser_fixture.h"
#include "tests/model/model_test_support.h"

namespace browsers_test {
namespace code_browser_clients_test {
namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;
constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;

constexpr int32_t kCustomer = 101;
constexpr int32_t kOrders = 102;
constexpr int32_t kCustId = 1001;
constexpr int32_t kOrderId = 1011;
constexpr int32_t kOrderCust = 1012;
constexpr int32_t kCustomerToOrders = 201;

// The test's trigger elements of MYSQL 5 and their templates.
constexpr int32_t kTemplateElement = 1099;  // element 99: the templates I_TEMPLATE chooses from
constexpr int32_t kAuditTemplate = 1990;
constexpr int32_t kStampTemplate = 1991;
// Elements 57, 51 and 59 and their current templates: the default custom template.
constexpr std::pair<int32_t, const char*> kDefaultParts[] = {
    {57, "-- head"}, {51, "-- body"}, {59, "-- foot"}};
// A procedure template of MYSQL 5.
constexpr int32_t kLogTemplate = 501;

// What a preview window showed: its caption and text.
struct tShown {
  std::string caption;
  std::string text;
  bool operator==(const tShown&) const = default;
};

// The main view that also hands out the test's template engine and keeps every text window.
class tPreviewView : public tRecordingMainView {
 public:
  tPreviewView(const std::string& settings, tTclObj* engine, std::vector<tShown>* shown)
      : tRecordingMainView(settings), engine_(engine), shown_(shown) {}
  tTclObj* GetTclObj() override { return engine_; }
  void ShowTextWindow(const tStr& caption, const tStr& text, bool, int32_t, bool, tSourceDoc*) override {
    shown_->push_back({caption.Str(), text.Str()});
  }

 private:
  tTclObj* engine_;
  std::vector<tShown>* shown_;
};

// The script services' side of the main view: the preview of a script lands here.
class tPreviewHost : public tScriptHost {
 public:
  explicit tPreviewHost(std::vector<tShown>* shown) : shown_(shown) {}
  tTmpStr GetIniKeys(const tStr&) override { return tTmpStr(); }
  tTmpStr ReadIniString(const tStr&, const tStr&, const tStr& defaultValue) override {
    return tTmpStr(defaultValue);
  }
  void ShowTextWindow(const tStr& caption, const tStr& text, bool, bool, void*) override {
    shown_->push_back({caption.Str(), text.Str()});
  }
  int32_t AskWithButtons(const tStr&, const tStr&, const tStr&) override { return 0; }
  bool EditInFileWindow(tDataModel*, const tStr&, void*, bool, void*) override { return false; }
  void OpenInEditor(const tStr&) override {}

 private:
  std::vector<tShown>* shown_;
};

class CodeClientsTest : public tBrowserClientTest {
 protected:
  void PrepareData() override {
    using model_test::append_row;
    const std::string elements = dataFolder + "/ddtrgelm";
    const std::string templates = dataFolder + "/ddtempl";
    append_row(elements, {{"IDENTIFIER", std::to_string(kTemplateElement)},
                          {"DB", "MYSQL 5"},
                          {"T_ELEMENT", "99"},
                          {"DEF_TEM_ID", std::to_string(kAuditTemplate)},
                          {"CUR_TEM_ID", std::to_string(kAuditTemplate)}});
    append_row(templates, {{"IDENTIFIER", std::to_string(kAuditTemplate)},
                           {"I_ELEMENT", std::to_string(kTemplateElement)},
                           {"NAME", "AUDIT"},
                           {"TEMPLATE", "_echo \"AUDIT of [_cur_trigger]\""}});
    append_row(templates, {{"IDENTIFIER", std::to_string(kStampTemplate)},
                           {"I_ELEMENT", std::to_string(kTemplateElement)},
                           {"NAME", "STAMP"},
                           {"TEMPLATE", "_echo \"STAMP\""}});
    for (const auto& [number, text] : kDefaultParts) {
      const std::string element = std::to_string(1000 + number);
      const std::string chosen = std::to_string(1900 + number);
      append_row(elements, {{"IDENTIFIER", element},
                            {"DB", "MYSQL 5"},
                            {"T_ELEMENT", std::to_string(number)},
                            {"DEF_TEM_ID", chosen},
                            {"CUR_TEM_ID", chosen}});
      append_row(templates,
                 {{"IDENTIFIER", chosen}, {"I_ELEMENT", element}, {"NAME", text}, {"TEMPLATE", text}});
    }
    append_row(dataFolder + "/ddprtmpl", {{"IDENTIFIER", std::to_string(kLogTemplate)},
                                          {"DBMS", "MYSQL 5"},
                                          {"NAME", "LOG_CALLS"},
                                          {"CODE", "_echo \"LOG for [_cur_object]\""}});
  }

  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    view.reset();
    view = std::make_unique<tPreviewView>(temp / "dalvo.INI", &Engine(), &shown);
    previousEngine = set_template_engine(&Engine());
    previousScriptHost = set_script_host(&scriptHost);
    MakeModel();
  }
  void TearDown() override {
    set_script_host(previousScriptHost);
    set_template_engine(previousEngine);
    tBrowserClientTest::TearDown();
  }

  // CUSTOMER and ORDERS (each with the integrity triggers its insert made), ORDERS keyed to
  // CUSTOMER by a relationship whose foreign key is not declared, so that its triggers keep
  // the cascade on delete.
  void MakeModel() {
    AddEntity(kCustomer, "CUSTOMER");
    AddEntity(kOrders, "ORDERS");
    AddField(kCustomer, 1, {kCustId, "ID", "INT", 11, 0, true, false, false, "", kInt});
    AddField(kOrders, 1, {kOrderId, "ID", "INT", 11, 0, true, false, false, "", kInt});
    AddField(kOrders, 2, {kOrderCust, "CUST_ID", "INT", 11, 0, false, false, false, "", kInt});
    AddRelation(kCustomerToOrders, kCustomer, kOrders, '1', {{kOrderCust, kCustId}},
                RuleValues("FK_ORDERS_CUSTOMER", "CRRR", "F"));
  }

  tRef<tTriggersBrowserClient> MakeTriggersClient() {
    return Load(new tTriggersBrowserClient(model->GetEntTriggersDescr(), agent.Get()));
  }
  tRef<tProceduresBrowserClient> MakeProceduresClient(int32_t entity) {
    if (entity == 0) return Load(new tProceduresBrowserClient(model->GetProceduresDescr(), agent.Get(), 1));
    tRef<tProceduresDescr> own(model->NewEntityProceduresDescr(entity));
    return Load(new tProceduresBrowserClient(own.Get(), agent.Get(), 0));
  }

  // The record of the trigger (of the client's table) with the identifier; 0 when none.
  int32_t TriggerRecord(int32_t id) {
    tRef<tDescriptor> trigger(model->GetEntTriggerById(id));
    auto* object = dynamic_cast<tEntTriggerDescr*>(trigger.Get());
    return object != nullptr ? object->GetRecordNumber() : 0;
  }
  // The automatic trigger of the entity's event, as its insert made it; 0 when none.
  int32_t AutoTrigger(int32_t entity, const char* event) {
    tRef<tEntTriggersDescr> triggers(model->NewEntityTriggersDescr(entity));
    tRef<tEntTriggerDescr> found(triggers ? triggers->FindAutoTrigger(event) : nullptr);
    return found ? found->GetIdentifier() : 0;
  }
  std::string TriggerText(int32_t id, const char* name) {
    tRef<tEntTriggerDescr> trigger(dynamic_cast<tEntTriggerDescr*>(model->GetEntTriggerById(id)));
    return trigger ? std::string(field_text(trigger->GetComponent(0), name).Str()) : "?";
  }
  std::string ProcedureText(int32_t id, const char* name) {
    tRef<tDescriptor> procedure(model->GetProcedureById(id));
    return procedure ? std::string(field_text(procedure.Get(), name).Str()) : "(gone)";
  }
  int32_t ProcedureRecord(int32_t id) {
    tRef<tProcedureDescr> procedure(dynamic_cast<tProcedureDescr*>(model->GetProcedureById(id)));
    return procedure ? procedure->Record() : 0;
  }
  int32_t AddProcedure(const model_rows::tValues& values) {
    return AddObject(model->GetProceduresDescr(), values);
  }

  std::vector<tShown> shown;
  tPreviewHost scriptHost{&shown};
  tTemplateEngine* previousEngine = nullptr;
  tScriptHost* previousScriptHost = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Triggers

// Each ACTION previews the code it stands for: the real interpreter runs the templates with the
// trigger as the current one.
TEST_F(CodeClientsTest, ATriggersPreviewShowsTheCodeItsActionStandsFor) {
  const int32_t none = AddTrigger(0, kOrders, {{"NAME", "T_NONE"}, {"EVENT", "AI"}, {"ACTION", "I"}});
  const int32_t typed = AddTrigger(
      0, kOrders,
      {{"NAME", "T_TYPED"}, {"EVENT", "AI"}, {"ACTION", "C"}, {"CODE", "  SET @last = NEW.`ID`;"}});
  const int32_t own = AddTrigger(
      0, kOrders,
      {{"NAME", "T_OWN"}, {"EVENT", "BU"}, {"ACTION", "T"}, {"TEMPLATE", "_echo \"own of [_cur_trigger]\""}});
  const int32_t chosen = AddTrigger(0, kOrders,
                                    {{"NAME", "T_CHOSEN"},
                                     {"EVENT", "BU"},
                                     {"ACTION", "T"},
                                     {"I_TEMPLATE", std::to_string(kAuditTemplate)},
                                     {"TEMPLATE", "_echo \"not this\""}});
  const int32_t cascade = AutoTrigger(kCustomer, "AD");
  ASSERT_GT(cascade, 0) << "the insert of CUSTOMER gave it its integrity triggers";
  const std::string preview = catalog_text(IDS_PREVIEW);
  struct tCase {
    const char* name;
    int32_t trigger;
    bool window;
    std::string text;
  };
  const tCase cases[] = {
      {"no code", none, false, ""},
      {"typed code, unchanged", typed, true, "  SET @last = NEW.`ID`;"},
      {"own template", own, true, "own of " + std::to_string(own)},
      {"chosen template before the own one", chosen, true, "AUDIT of " + std::to_string(chosen)},
      // The parent's delete cascades through the trigger: the key is not declared.
      {"integrity trigger", cascade, true,
       "CREATE TRIGGER `T_AD_CUSTOMER` AFTER DELETE ON `CUSTOMER` FOR EACH ROW\nBEGIN\n"
       "  DELETE FROM `ORDERS` WHERE `CUST_ID` = OLD.`ID`;\nEND\n;\n"},
  };
  tRef<tTriggersBrowserClient> client = MakeTriggersClient();
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    model->CurrentTrigger = 0;
    const int32_t record = TriggerRecord(c.trigger);
    ASSERT_GT(record, 0);
    client->PreviewCode(record);
    if (!c.window) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(model->CurrentTrigger, 0);
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (tShown{preview, c.text})) << shown[0].text;
    EXPECT_EQ(model->CurrentTrigger, c.trigger);
  }
  EXPECT_TRUE(Asked().empty());
  // Without a record nothing runs.
  shown.clear();
  client->PreviewCode(0);
  EXPECT_TRUE(shown.empty());
}

// I_TEMPLATE shows the template's name (nothing for none or a template that is gone); the
// editor opens on the stored identifier with the templates of the system's element 99.
TEST_F(CodeClientsTest, TriggerTemplatesAreShownByName) {
  struct tCase {
    const char* name;
    int32_t stored;
    std::string shown;
  };
  const tCase cases[] = {
      {"audit", kAuditTemplate, "AUDIT"},
      {"stamp", kStampTemplate, "STAMP"},
      {"none", 0, ""},
      {"gone", 4242, ""},
  };
  std::vector<int32_t> records;
  for (const tCase& c : cases) {
    const int32_t id = AddTrigger(0, kOrders,
                                  {{"NAME", std::string("T_") + c.name},
                                   {"EVENT", "BU"},
                                   {"ACTION", "T"},
                                   {"I_TEMPLATE", std::to_string(c.stored)}});
    records.push_back(TriggerRecord(id));
  }
  tRef<tTriggersBrowserClient> client = MakeTriggersClient();
  const int32_t field = client->FindField("I_TEMPLATE");
  ASSERT_GT(field, 0);
  EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()), "0|XXXXXX|");
  EXPECT_EQ(client->GetFieldDescription(field)->displayWidth, 30);
  for (size_t at = 0; at < records.size(); ++at)
    EXPECT_EQ(Cell(client.Get(), records[at], "I_TEMPLATE"), cases[at].shown) << cases[at].name;
  const std::string list = "0|" + catalog_text(IDS_CHOICE_NONE) + "| 1990|AUDIT| 1991|STAMP|";
  EXPECT_EQ(std::string(client->TemplateList().Str()), list);
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_TRUE(OpenEditor(grid, records[0], field));
  EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()), list);
  EXPECT_TRUE(client->EndCellEdit(true, false));
  // A template chosen in the grid is stored by its identifier and shown by its name.
  EXPECT_TRUE(EditCell(grid, records[2], "I_TEMPLATE", "STAMP"));
  EXPECT_EQ(TriggerText(std::stoi(Cell(client.Get(), records[2], "IDENTIFIER")), "I_TEMPLATE"),
            std::to_string(kStampTemplate));
  EXPECT_EQ(Cell(client.Get(), records[2], "I_TEMPLATE"), "STAMP");
}

// The triggers the program added for the integrity of the model keep their event and cannot be
// deleted; a user's trigger can, after the question that names it.
TEST_F(CodeClientsTest, AutomaticTriggersKeepTheirEventAndCannotBeDeleted) {
  const int32_t automatic = AutoTrigger(kOrders, "BI");
  ASSERT_GT(automatic, 0);
  const int32_t own = AddTrigger(0, kOrders, {{"NAME", "T_MINE"}, {"TITLE", "My trigger"}, {"EVENT", "AI"}});
  const int32_t untitled = AddTrigger(0, kOrders, {{"NAME", "T_BARE"}, {"EVENT", "AU"}});
  ASSERT_TRUE(put_field_text(
      tRef<tEntTriggerDescr>(dynamic_cast<tEntTriggerDescr*>(model->GetEntTriggerById(untitled)))
          ->GetComponent(0),
      "TITLE", ""));
  tRef<tTriggersBrowserClient> client = MakeTriggersClient();
  const int32_t event = client->FindField("EVENT");
  const int32_t name = client->FindField("NAME");
  ASSERT_GT(event, 0);
  ASSERT_GT(name, 0);
  struct tCase {
    const char* name;
    int32_t trigger;
    bool eventEditable;
    std::string question;  // "" when the delete is refused with the warning
  };
  const tCase cases[] = {
      {"automatic", automatic, false, ""},
      {"titled", own, true, "Delete Trigger 'My trigger' ?"},
      {"untitled", untitled, true, "Delete Trigger 'T_BARE' ?"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t record = TriggerRecord(c.trigger);
    EXPECT_EQ(client->CanEditCell(record, event), c.eventEditable);
    EXPECT_TRUE(client->CanEditCell(record, name));
    view->boxes.clear();
    view->answers.push_back(kCancel);
    EXPECT_FALSE(client->RemoveRecord(record));
    EXPECT_EQ(Asked(), std::vector<std::string>{c.question.empty() ? catalog_text(IDS_TREE_AUTO_TRIGGER)
                                                                   : c.question});
    EXPECT_EQ(TriggerText(c.trigger, "NAME") != "?", true) << "kept";
    view->answers.clear();
  }
  // OK on the question deletes the user's trigger.
  view->answers.push_back(kOk);
  EXPECT_TRUE(client->RemoveRecord(TriggerRecord(own)));
  EXPECT_EQ(TriggerText(own, "NAME"), "?");
  // The automatic trigger's name can still be changed in the grid.
  tTableBrowser* grid = Attach(client.Get());
  EXPECT_TRUE(EditCell(grid, TriggerRecord(automatic), "NAME", "T_BI_ORDERS_RENAMED"));
  EXPECT_EQ(TriggerText(automatic, "NAME"), "T_BI_ORDERS_RENAMED");
}

// The default custom template is the current templates of elements 57, 51 and 59, one a line;
// a template the trigger has is overwritten only on Yes, and only triggers of ACTION "T" get it.
TEST_F(CodeClientsTest, TheDefaultCustomTemplateFillsATemplateTrigger) {
  const std::string fresh = "-- head\r\n-- body\r\n-- foot";
  struct tCase {
    const char* name;
    const char* action;
    const char* before;
    int32_t answer;  // 0: no question
    std::string after;
  };
  const tCase cases[] = {
      {"empty template", "T", "", 0, fresh},
      {"blank template", "T", "   ", 0, fresh},
      {"own template, No", "T", "_echo mine", kNo, "_echo mine"},
      {"own template, Yes", "T", "_echo mine", kYes, fresh},
      {"typed code", "C", "", 0, ""},
      {"no code", "I", "_echo mine", 0, "_echo mine"},
  };
  tRef<tTriggersBrowserClient> client = MakeTriggersClient();
  tTableBrowser* grid = Attach(client.Get());
  (void)grid;
  int32_t count = 0;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t id = AddTrigger(0, kOrders,
                                  {{"NAME", "T_RESET" + std::to_string(++count)},
                                   {"EVENT", "BU"},
                                   {"ACTION", c.action},
                                   {"TEMPLATE", c.before}});
    view->boxes.clear();
    if (c.answer != 0) view->answers.push_back(c.answer);
    client->ResetTemplate(TriggerRecord(id));
    EXPECT_EQ(Asked().size(), c.answer != 0 ? 1u : 0u);
    if (c.answer != 0) {
      EXPECT_EQ(Asked()[0], catalog_text(32424));
    }
    EXPECT_EQ(TriggerText(id, "TEMPLATE"), c.after);
  }
  // An open editor of the template column gets the new text.
  const int32_t id = AddTrigger(0, kOrders, {{"NAME", "T_EDITED"}, {"EVENT", "BU"}, {"ACTION", "T"}});
  const int32_t field = client->FindField("TEMPLATE");
  ASSERT_GT(field, 0);
  grid->ReloadFields();
  if (OpenEditor(grid, TriggerRecord(id), field)) {
    client->ResetTemplate(TriggerRecord(id));
    tString editor;
    client->GetFieldDescription(field)->kind->GetEditorText(editor);
    EXPECT_EQ(std::string(editor.Str()), fresh);
    EXPECT_TRUE(client->EndCellEdit(true, false));
  } else {
    ADD_FAILURE() << "the TEMPLATE editor did not open";
  }
}

// The grid of the triggers as a user sees it, grabbed for a person to look at.
TEST_F(CodeClientsTest, TheGridOfTheTriggersIsDrawnWithTheirTexts) {
  AddTrigger(0, kOrders,
             {{"NAME", "T_AUDITED"},
              {"EVENT", "BU"},
              {"ACTION", "T"},
              {"I_TEMPLATE", std::to_string(kAuditTemplate)}});
  tRef<tTriggersBrowserClient> client = MakeTriggersClient();
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_NE(grid, nullptr);
  const QImage rows = grab(grids.back()->view->GetHandle(), "code_clients_triggers");
  ASSERT_FALSE(rows.isNull());
  EXPECT_GT(count_dark(rows, rows.rect()), 200) << "the triggers' names are drawn";
  // Scrolled to the template column: the chosen template by its name.
  grid->GoToRecord(client->GetLastRecord());
  grid->GoToField(client->FindField("I_TEMPLATE"));
  const QImage picture = grab(grids.back()->view->GetHandle(), "code_clients_triggers_templates");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(count_dark(picture, picture.rect()), 200) << "the triggers' texts are drawn";
}

// The form under the grid says when the typed code is not what the script gets: an action
// other than "Code" over a non-blank CODE shows the note, choosing "Code" (or emptying the code)
// hides it again.
TEST_F(CodeClientsTest, TheFormSaysWhenTheActionLeavesTheTypedCodeOut) {
  const int32_t automatic = AddTrigger(
      0, kOrders, {{"NAME", "T_TYPED"}, {"EVENT", "AI"}, {"ACTION", "X"}, {"CODE", "SET @last = NEW.`ID`;"}});
  const int32_t empty = AddTrigger(0, kOrders, {{"NAME", "T_EMPTY"}, {"EVENT", "AU"}, {"ACTION", "X"}});
  tRef<tTriggersBrowserClient> client = MakeTriggersClient();
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_NE(grid, nullptr);
  tView* window = grids.back()->view;
  const tRect local = window->GetLocalArea();
  grid->SetArea({0, 0, local.width, 200});
  tRef<tTabBrowser> form(new tTabBrowser({0, 200, local.width, local.height - 200}, window, client.Get(),
                                         model.Get(), 0, nullptr));
  tNumList tabs(false);
  tabs.Push(client->FindField("CODE"));
  tabs.Push(client->FindField("ACTION"));
  form->SetFieldOrder(tabs);
  form->Show();
  const int32_t record = TriggerRecord(automatic);
  ASSERT_GT(record, 0);
  const std::string note = "The Action 'Automatic' leaves the Code typed here out of the generated script";
  struct tStep {
    const char* name;
    int32_t record;
    const char* action;  // typed into the grid's ACTION cell first, nullptr for none
    bool shown;
  };
  const tStep steps[] = {
      {"automatic over typed code", record, nullptr, true},
      {"automatic without code", TriggerRecord(empty), nullptr, false},
      {"back to the typed one", record, nullptr, true},
      {"the action becomes Code", record, "Code", false},
      {"the action becomes Template", record, "Template", true},
  };
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.name);
    form->GoToRecord(step.record);
    if (step.action != nullptr) {
      ASSERT_TRUE(EditCell(grid, step.record, "ACTION", step.action));
    }
    pump();
    EXPECT_EQ(form->IsNoteShown(), step.shown);
    EXPECT_EQ(IsWindowVisible(form->GetNoteBox()->GetHandle()) != 0, step.shown);
    if (step.shown && step.action == nullptr) {
      EXPECT_EQ(std::string(form->GetNoteBox()->GetText().Str()), note);
    }
    if (step.shown) {
      // The note lies under the page, where the in-cell editor of the code never covers it.
      const tRect box = form->GetNoteBox()->GetAreaInParent();
      const tRect page = form->GetPageArea();
      EXPECT_GE(box.y, page.y + page.height);
      EXPECT_GT(box.height, 0);
    }
  }
  form->GoToRecord(record);
  ASSERT_TRUE(EditCell(grid, record, "ACTION", "Automatic"));
  pump();
  ASSERT_TRUE(form->IsNoteShown());
  const QImage picture = grab(window->GetHandle(), "code_clients_trigger_code_note");
  ASSERT_FALSE(picture.isNull());
  const tRect box = form->GetNoteBox()->GetAreaInParent();
  EXPECT_GT(count_dark(picture, QRect(box.x, 200 + box.y, box.width, box.height)), 40) << "the note is drawn";
  form->Kill();
}

// ---------------------------------------------------------------------------------------------
// Procedures

// Opening the procedures browser keeps every procedure whose template is gone: its own text
// stays and the reference is cleared, whether it belongs to an entity or not.
TEST_F(CodeClientsTest, OpeningTheProceduresKeepsThoseWhoseTemplateIsGone) {
  struct tCase {
    const char* name;
    int32_t entity;
    int32_t templateId;
    const char* own;
    std::string templateAfter;
  };
  const tCase cases[] = {
      {"P_FREE_GONE", 0, 8888, "_echo free", "0"},
      {"P_ENTITY_GONE", kOrders, 8888, "_echo entity", "0"},
      {"P_ENTITY_KEPT", kOrders, kLogTemplate, "", std::to_string(kLogTemplate)},
      {"P_PLAIN", kCustomer, 0, "_echo plain", "0"},
  };
  std::vector<int32_t> ids;
  for (const tCase& c : cases)
    ids.push_back(AddProcedure({{"NAME", c.name},
                                {"ACTION", "T"},
                                {"I_ENTITY", std::to_string(c.entity)},
                                {"I_TEMPLATE", std::to_string(c.templateId)},
                                {"TEMPLATE", c.own}}));
  model->procedureTemplatesChecked = false;
  tRef<tProceduresBrowserClient> client = MakeProceduresClient(kOrders);
  for (size_t at = 0; at < ids.size(); ++at) {
    SCOPED_TRACE(cases[at].name);
    EXPECT_EQ(ProcedureText(ids[at], "NAME"), cases[at].name);
    EXPECT_EQ(ProcedureText(ids[at], "I_TEMPLATE"), cases[at].templateAfter);
    EXPECT_EQ(ProcedureText(ids[at], "TEMPLATE"), cases[at].own);
  }
  // The entity's list shows its two procedures; the kept code is what the preview runs.
  EXPECT_EQ(ColumnTexts(client.Get(), "NAME"), (std::vector<std::string>{"P_ENTITY_GONE", "P_ENTITY_KEPT"}));
  shown.clear();
  client->PreviewCode(ProcedureRecord(ids[1]));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "entity");
}

// A template deleted while procedures use it leaves them its code as their own text.
TEST_F(CodeClientsTest, ADeletedProcedureTemplateLeavesItsCodeToTheProceduresThatUsedIt) {
  const int32_t user = AddProcedure({{"NAME", "P_USER"},
                                     {"ACTION", "T"},
                                     {"I_ENTITY", std::to_string(kOrders)},
                                     {"I_TEMPLATE", std::to_string(kLogTemplate)},
                                     {"TEMPLATE", "_echo stale"}});
  const int32_t other = AddProcedure({{"NAME", "P_OTHER"}, {"ACTION", "T"}, {"TEMPLATE", "_echo other"}});
  auto* templates = dynamic_cast<tProcTemplatesDescr*>(model->GetProcTemplatesDescr());
  ASSERT_NE(templates, nullptr);
  const int32_t record = templates->First();
  ASSERT_GT(record, 0);
  ASSERT_TRUE(templates->DeleteAt(record));
  EXPECT_FALSE(tRef<tDescriptor>(model->GetProcTemplateById(kLogTemplate)));
  EXPECT_EQ(ProcedureText(user, "I_TEMPLATE"), "0");
  EXPECT_EQ(ProcedureText(user, "TEMPLATE"), "_echo \"LOG for [_cur_object]\"");
  EXPECT_EQ(ProcedureText(other, "TEMPLATE"), "_echo other");
  // Opened afterwards, the browser keeps the procedure, and its preview is the template's.
  model->procedureTemplatesChecked = false;
  tRef<tProceduresBrowserClient> client = MakeProceduresClient(0);
  shown.clear();
  client->PreviewCode(ProcedureRecord(user));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "LOG for " + std::to_string(user));
}

// The procedures' preview sets the current procedure and runs its ACTION's script.
TEST_F(CodeClientsTest, AProceduresPreviewRunsTheScriptOfItsAction) {
  const int32_t none = AddProcedure({{"NAME", "P_NONE"}, {"ACTION", "I"}, {"TEMPLATE", "_echo never"}});
  const int32_t chosen = AddProcedure({{"NAME", "P_CHOSEN"},
                                       {"ACTION", "T"},
                                       {"I_TEMPLATE", std::to_string(kLogTemplate)},
                                       {"TEMPLATE", "_echo not this"}});
  const int32_t own =
      AddProcedure({{"NAME", "P_OWN"}, {"ACTION", "T"}, {"TEMPLATE", "_echo \"own [_cur_object]\""}});
  const int32_t typed = AddProcedure(
      {{"NAME", "P_TYPED"}, {"ACTION", "C"}, {"CODE", "CREATE PROCEDURE P_TYPED() BEGIN SELECT 1; END"}});
  const int32_t other = AddProcedure({{"NAME", "P_OTHER"}, {"ACTION", "Q"}, {"TEMPLATE", "_echo never"}});
  struct tCase {
    const char* name;
    int32_t procedure;
    bool window;
    std::string text;
  };
  const tCase cases[] = {
      {"no code", none, false, ""},
      {"chosen template", chosen, true, "LOG for " + std::to_string(chosen)},
      {"own template", own, true, "own " + std::to_string(own)},
      {"typed code through the DDL template", typed, true,
       "CREATE PROCEDURE P_TYPED() BEGIN SELECT 1; END\n;\n"},
      {"another code: an empty script", other, true, ""},
  };
  tRef<tProceduresBrowserClient> client = MakeProceduresClient(0);
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    client->PreviewCode(ProcedureRecord(c.procedure));
    ASSERT_EQ(shown.size(), c.window ? 1u : 0u);
    if (!c.window) continue;
    EXPECT_EQ(shown[0], (tShown{catalog_text(IDS_PREVIEW), c.text}));
    EXPECT_EQ(model->CurrentObject, c.procedure);
    EXPECT_EQ(std::string(model->CurrentObjectName.Str()), ProcedureText(c.procedure, "NAME"));
  }
  EXPECT_TRUE(Asked().empty());
}

// One entity's list has no NUMBER and a fixed I_ENTITY; the list of all procedures has both.
// The entity and the template are shown by name.
TEST_F(CodeClientsTest, TheColumnsOfOneEntitysAndOfAllProcedures) {
  const int32_t id = AddProcedure({{"NAME", "P_SHOWN"},
                                   {"I_ENTITY", std::to_string(kOrders)},
                                   {"I_TEMPLATE", std::to_string(kLogTemplate)}});
  struct tCase {
    const char* name;
    int32_t entity;
    bool numbered;
  };
  const tCase cases[] = {{"one entity's", kOrders, false}, {"all", 0, true}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tRef<tProceduresBrowserClient> client = MakeProceduresClient(c.entity);
    EXPECT_EQ(client->ShowsAllProcedures(), c.numbered);
    EXPECT_EQ(client->FindField("NUMBER") > 0, c.numbered);
    const int32_t entity = client->FindField("I_ENTITY");
    ASSERT_GT(entity, 0);
    const int32_t record = ProcedureRecord(id);
    EXPECT_EQ(client->CanEditCell(record, entity), c.numbered);
    EXPECT_TRUE(client->CanEditCell(record, client->FindField("NAME")));
    EXPECT_EQ(Cell(client.Get(), record, "I_ENTITY"), "ORDERS");
    EXPECT_EQ(Cell(client.Get(), record, "I_TEMPLATE"), "LOG_CALLS");
    EXPECT_EQ(std::string(client->GetFieldDescription(entity)->values.Str()), "0|XXXXXX|");
  }
  tRef<tProceduresBrowserClient> all = MakeProceduresClient(0);
  EXPECT_EQ(std::string(all->TemplateList().Str()),
            "0|" + catalog_text(IDS_CHOICE_NONE) + "|  501|LOG_CALLS|");
  const std::string entities = all->EntityList().Str();
  EXPECT_EQ(entities.find("0|" + catalog_text(IDS_CHOICE_NONE) + "|"), 0u);
  EXPECT_NE(entities.find("  101|CUSTOMER|"), std::string::npos) << entities;
  EXPECT_NE(entities.find("  102|ORDERS|"), std::string::npos) << entities;
  // Moved to another entity in the list of all procedures.
  tTableBrowser* grid = Attach(all.Get());
  EXPECT_TRUE(EditCell(grid, ProcedureRecord(id), "I_ENTITY", "CUSTOMER"));
  EXPECT_EQ(ProcedureText(id, "I_ENTITY"), std::to_string(kCustomer));
}

// A name another procedure of the model has is refused with the warning that names it; the
// procedure's own name, and a new one, are accepted.
TEST_F(CodeClientsTest, ProcedureNamesAreUniqueInTheModel) {
  const int32_t first = AddProcedure({{"NAME", "P_FIRST"}, {"I_ENTITY", std::to_string(kOrders)}});
  AddProcedure({{"NAME", "P_ELSEWHERE"}, {"I_ENTITY", std::to_string(kCustomer)}});
  struct tCase {
    const char* typed;
    bool accepted;
  };
  const tCase cases[] = {
      {"P_ELSEWHERE", false},  // another entity's procedure: the model counts
      {"p_elsewhere", false},
      {"p_first", true},  // its own name in other letters
      {"P_RENAMED", true},
  };
  tRef<tProceduresBrowserClient> client = MakeProceduresClient(kOrders);
  tTableBrowser* grid = Attach(client.Get());
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.typed);
    view->boxes.clear();
    const std::string before = ProcedureText(first, "NAME");
    const bool stored = EditCell(grid, ProcedureRecord(first), "NAME", c.typed);
    EXPECT_EQ(stored, c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(Asked().empty());
      EXPECT_EQ(ProcedureText(first, "NAME"), c.typed);
    } else {
      EXPECT_TRUE(client->EndCellEdit(true, false));
      EXPECT_EQ(Asked(), std::vector<std::string>{"Procedure named '" + std::string(c.typed) +
                                                  "' already exists in the Model"});
      EXPECT_EQ(ProcedureText(first, "NAME"), before);
    }
  }
}

// Numbers run over all procedures of the model: renumbering moves a procedure among all of them
// in number order, a new
// procedure gets the number its table gives (one above the highest, not the last row's number plus one), and
// deleting one asks with its title and numbers the rest again.
TEST_F(CodeClientsTest, ProceduresAreNumberedOverTheWholeModel) {
  const int32_t one = AddProcedure({{"NAME", "P_ONE"}, {"I_ENTITY", std::to_string(kOrders)}});
  const int32_t two = AddProcedure({{"NAME", "P_TWO"}, {"TITLE", "Second"}});
  const int32_t three = AddProcedure({{"NAME", "P_THREE"}, {"I_ENTITY", std::to_string(kOrders)}});
  tRef<tProceduresBrowserClient> client = MakeProceduresClient(0);
  Attach(client.Get());
  // The meta dictionary keeps NUMBER out of the user's hands; the client's renumbering moves a
  // procedure among all procedures in the order of their numbers, whatever order the grid has.
  ASSERT_TRUE(client->Renumber(ProcedureRecord(three), 1, true));
  EXPECT_EQ(ColumnTexts(client.Get(), "NUMBER"), (std::vector<std::string>{"2", "3", "1"}));
  ASSERT_TRUE(client->Renumber(ProcedureRecord(one), 3, true));
  EXPECT_EQ(ColumnTexts(client.Get(), "NUMBER"), (std::vector<std::string>{"3", "2", "1"}));
  // The last row (P_THREE, number 1) is not where a new number comes from.
  const int32_t added = client->NewRecord();
  ASSERT_GT(added, 0);
  EXPECT_EQ(Cell(client.Get(), added, "NUMBER"), "4");
  view->answers.push_back(kOk);
  EXPECT_TRUE(client->RemoveRecord(ProcedureRecord(two)));
  EXPECT_EQ(Asked(), std::vector<std::string>{"Delete Procedure 'Second' ?"});
  EXPECT_EQ(ProcedureText(two, "NAME"), "(gone)");
  EXPECT_EQ(ProcedureText(three, "NUMBER"), "1");
  EXPECT_EQ(ProcedureText(one, "NUMBER"), "2");
  EXPECT_EQ(Cell(client.Get(), added, "NUMBER"), "3");
}

}  // namespace
}  // namespace code_browser_clients_test
}  // namespace browsers_test
