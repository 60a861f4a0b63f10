// "Custom Scripts and Reports" offscreen over a MYSQL 5 model of the installed tables: its list
// and controls, typed file names kept however a line is left or the dialog ends, New with its
// refusals, Delete with and without the confirmation, Options renaming a job, Edit and Browse of
// the job files, and Run with the generated-script question answered View and Submit. Grabbed
// to PNG.

#include "codegen/jobs/code_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codegen/engine/template_host.h"
#include "codegen/jobs/code_properties_dialog.h"
#include "codegen/jobs/run/job_run.h"
#include "codegen/jobs/run_script_dialog.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/object_table.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "odbc/odbc_obj.h"
#include "platform/os/path.h"
#include "platform/win32/help.h"
#include "platform/win32/shell.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/hostile_templates.h"
#include "tests/codegen/template_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace code_dialog_test {

namespace {

using template_dialog_test::click;
using template_dialog_test::enabled;
using template_dialog_test::list_lines;
using template_dialog_test::pump;
using template_dialog_test::select_line;

// The main view of these tests: boxes answered by script, and the engine of the test as the
// program's engine.
class tEngineMainView : public tRecordingMainView {
 public:
  tEngineMainView(const std::string& settings, tTclObj* engine)
      : tRecordingMainView(settings), engine_(engine) {}
  tTclObj* GetTclObj() override { return engine_; }

 private:
  tTclObj* engine_;
};

// The messages window of the templates is the main view's.
class tViewTemplateHost : public tTemplateHost {
 public:
  explicit tViewTemplateHost(tMainView* view) : view_(view) {}
  tDataModel* GetActiveModel() override { return nullptr; }
  void SetMessageHeading(const tStr& heading) override { view_->SetMessageHeading(heading); }
  void AddMessage(const tStr& text) override { view_->AddMessageLine(text); }

 private:
  tMainView* view_;
};

// The script host as the dialog meets it: the files opened for editing and the generated-script
// question, answered by the test.
class tRecordingScriptHost : public tScriptHost {
 public:
  struct tEdited {
    std::string file;
    void* owner;
    bool readOnly;
    void* source;
  };
  tTmpStr GetIniKeys(const tStr&) override { return tTmpStr(""); }
  tTmpStr ReadIniString(const tStr&, const tStr&, const tStr& defaultValue) override {
    return tTmpStr(defaultValue);
  }
  void ShowTextWindow(const tStr&, const tStr&, bool, bool, void*) override {}
  int32_t AskWithButtons(const tStr&, const tStr& message, const tStr& labels) override {
    questions.push_back(std::string(message.Str()) + " [" + labels.Str() + "]");
    return answer;
  }
  bool EditInFileWindow(tDataModel*, const tStr& fileName, void* owner, bool readOnly,
                        void* source) override {
    edited.push_back({fileName.Str(), owner, readOnly, source});
    return true;
  }
  void OpenInEditor(const tStr&) override {}

  int32_t answer = 3;  // Cancel
  std::vector<std::string> questions;
  std::vector<tEdited> edited;
};

class CodeDialogTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tEngineMainView>(std::string(temp / "dalvo.ini"), &Engine());
    view->SetIniSection("");
    viewHost = std::make_unique<tViewTemplateHost>(view.get());
    set_template_host(viewHost.get());
    previousScriptHost = set_script_host(&scripts);
    previousEngine = set_template_engine(&Engine());
    AddEntity(101, "CUSTOMER");
    AddEntity(102, "ORDERS");
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    pump();
    win32_remove_script();
    set_run_script_services({});
    set_template_engine(previousEngine);
    set_script_host(previousScriptHost);
    set_template_host(&host);
    viewHost.reset();
    view.reset();
    release_odbc_object();
    tTemplateTest::TearDown();
  }

  std::string InModel(const std::string& name) {
    return native_path(std::string(tString(model->GetFolder()).Str()) + "/" + name);
  }
  // A job as the dialog and the job options store one; its record number.
  int32_t AddJob(const std::string& title, const std::string& templateFile, const std::string& script,
                 const std::string& mode = "O") {
    tTableDescr* jobs = model->GetScriptsDescr();
    const int32_t record = jobs->Append();
    EXPECT_GT(record, 0);
    tRef<tDescriptor> job(jobs->GetItem(record));
    EXPECT_TRUE(put_field_text(job.Get(), "TITLE", title.c_str()));
    EXPECT_TRUE(put_field_text(job.Get(), "TEMPLATE", templateFile.c_str()));
    EXPECT_TRUE(put_field_text(job.Get(), "SCRIPT", script.c_str()));
    EXPECT_TRUE(put_field_text(job.Get(), "MODE", mode.c_str()));
    job->Flush();
    return record;
  }
  // A field of the job of a record as stored (trimmed); "gone" when the model's jobs no longer
  // hold the record.
  std::string JobField(int32_t record, const char* field) {
    tTableDescr* jobs = model->GetScriptsDescr();
    for (int32_t at = jobs->First(); at > 0; at = jobs->Skip(at, 1)) {
      if (at != record) continue;
      tRef<tDescriptor> job(jobs->GetItem(record));
      return field_text(job.Get(), field).Str();
    }
    return "gone";
  }

  tCodedialog& Open() {
    if (dialog) dialog->Kill();
    dialog.Reset(new tCodedialog(nullptr, model.Get(), nullptr));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::vector<std::string> Lines() { return list_lines(dialog->GetJobList()); }
  std::string TemplateShown() { return dialog->GetTemplateEdit()->GetText().Str(); }
  std::string OutputShown() { return dialog->GetOutputEdit()->GetText().Str(); }
  static void Type(tEdit* edit, const std::string& text) {
    SetWindowTextA(edit->GetHandle(), text.c_str());
    pump();
  }
  static tModalScripts::tScript Name(const std::string& text, bool ok = true, std::string* shown = nullptr) {
    return template_dialog_test::answer_name_prompt(text, ok, shown);
  }
  std::vector<std::string> Warnings() {
    std::vector<std::string> texts;
    for (const tMessageBoxRequest& box : boxes.Shown()) texts.push_back(box.text);
    return texts;
  }

  std::unique_ptr<tEngineMainView> view;
  std::unique_ptr<tViewTemplateHost> viewHost;
  tRecordingScriptHost scripts;
  tRef<tCodedialog> dialog;
  tScriptHost* previousScriptHost = nullptr;
  tTemplateEngine* previousEngine = nullptr;
};

TEST_F(CodeDialogTest, ListsTheJobsAndKeepsTypedFileNames) {
  const int32_t first = AddJob("  Listing ", "templates\\listing.tcl", "out/listing.txt");
  const int32_t second = AddJob("Report", "", "");
  tCodedialog& shown = Open();
  char caption[64] = {};
  GetWindowTextA(shown.GetHandle(), caption, sizeof caption);
  EXPECT_EQ(std::string(caption), "Custom Scripts and Reports");
  RECT client{};
  GetClientRect(shown.GetHandle(), &client);
  const tRect units = shown.DialogUnitsToArea(0, 0, 275, 178);
  EXPECT_NEAR(client.right - client.left, units.width, 2);
  EXPECT_NEAR(client.bottom - client.top, units.height, 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Listing", "Report"}));
  EXPECT_EQ(shown.GetRecordNumbers()->Count(), 2);
  EXPECT_EQ(shown.GetRecordNumbers()->Get(0), first);
  EXPECT_EQ(shown.GetJobList()->GetSelection(), 1);
  EXPECT_EQ(shown.GetCurrentLine(), 1);
  EXPECT_FALSE(shown.GetViewsAsked());
  // Names are shown in native form.
  EXPECT_EQ(TemplateShown(), "templates/listing.tcl");
  EXPECT_EQ(OutputShown(), "out/listing.txt");
  for (tWindow* control : std::initializer_list<tWindow*>{
           shown.GetDeleteButton(), shown.GetOptionsButton(), shown.GetTemplateEdit(), shown.GetOutputEdit(),
           shown.GetEditTemplateButton(), shown.GetEditOutputButton(), shown.GetRunButton()})
    EXPECT_TRUE(enabled(control));

  const std::string path = std::string(JOB_DIALOG_GRAB_FOLDER) + "/code_dialog.png";
  ASSERT_TRUE(win32_grab_window(shown.GetHandle(), path.c_str()));
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  int dark = 0;
  const tRect list = shown.DialogUnitsToArea(14, 18, 191, 47);
  for (int y = list.y; y < list.y + list.height && y < image.height(); ++y)
    for (int x = list.x; x < list.x + list.width && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 40);

  // A line without file names: the "Edit..." buttons have nothing to open.
  select_line(shown.GetJobList(), 2);
  EXPECT_EQ(TemplateShown(), "");
  EXPECT_FALSE(enabled(shown.GetEditTemplateButton()));
  EXPECT_FALSE(enabled(shown.GetEditOutputButton()));
  Type(shown.GetTemplateEdit(), " \t ");
  EXPECT_FALSE(enabled(shown.GetEditTemplateButton()));
  Type(shown.GetTemplateEdit(), "report.tcl");
  EXPECT_TRUE(enabled(shown.GetEditTemplateButton()));
  // Leaving the line stores what was typed for it; the other line's names come back.
  select_line(shown.GetJobList(), 1);
  EXPECT_EQ(JobField(second, "TEMPLATE"), "report.tcl");
  EXPECT_EQ(TemplateShown(), "templates/listing.tcl");
  EXPECT_EQ(JobField(first, "TEMPLATE"), "templates\\listing.tcl");  // shown unchanged: not written
  // Escape keeps the names too.
  Type(shown.GetOutputEdit(), "out/other.txt");
  shown.SendClose();
  pump();
  EXPECT_EQ(JobField(first, "SCRIPT"), "out/other.txt");
}

TEST_F(CodeDialogTest, WithoutJobsOnlyNewAndRunTakeInput) {
  tCodedialog& shown = Open();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(shown.GetCurrentLine(), 0);
  EXPECT_TRUE(enabled(shown.GetNewButton()));
  EXPECT_TRUE(enabled(shown.GetRunButton()));
  for (tWindow* control : std::initializer_list<tWindow*>{
           shown.GetDeleteButton(), shown.GetOptionsButton(), shown.GetTemplateEdit(), shown.GetOutputEdit(),
           shown.GetEditTemplateButton(), shown.GetEditOutputButton()})
    EXPECT_FALSE(enabled(control));
  // Run without a line does nothing.
  tModalScripts runs;
  shown.RunJob();
  shown.OnOptions();
  EXPECT_TRUE(runs.Runs().empty());
  EXPECT_TRUE(scripts.questions.empty());
}

TEST_F(CodeDialogTest, NewAsksUntilTheNameIsFreeAndNotBlank) {
  AddJob("REPORT", "", "");
  tCodedialog& shown = Open();
  Type(shown.GetTemplateEdit(), "typed.tcl");  // kept for the line that was selected
  std::string shownAgain;
  {
    tModalScripts prompts({Name("   "), Name(" Report ", true, &shownAgain), Name("  Weekly ")});
    click(shown.GetNewButton());
    EXPECT_EQ(prompts.ScriptsLeft(), 0u);
  }
  EXPECT_EQ(shownAgain, "   ");  // the question comes again with the text as typed
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Job Name cannot be empty",
                                                  "Job named ' Report ' already exists in the Model"}));
  EXPECT_EQ(JobField(1, "TEMPLATE"), "typed.tcl");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"REPORT", "Weekly"}));
  EXPECT_EQ(shown.GetJobList()->GetSelection(), 2);
  EXPECT_EQ(shown.GetCurrentLine(), 2);
  ASSERT_EQ(shown.GetRecordNumbers()->Count(), 2);
  const int32_t made = static_cast<int32_t>(shown.GetRecordNumbers()->Get(1));
  EXPECT_EQ(JobField(made, "TITLE"), "Weekly");
  EXPECT_GT(std::stol(JobField(made, "IDENTIFIER")), 0);
  EXPECT_EQ(TemplateShown(), "");
  // Cancel makes nothing.
  {
    tModalScripts prompts({Name("Never", false)});
    click(shown.GetNewButton());
  }
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(model->GetScriptsDescr()->Count(), 2);
}

TEST_F(CodeDialogTest, DeleteAsksAsTheSettingSays) {
  const int32_t a = AddJob("A", "", "");
  const int32_t b = AddJob("B", "", "");
  const int32_t c = AddJob("C", "c.tcl", "c.txt");
  tCodedialog& shown = Open();
  select_line(shown.GetJobList(), 3);
  view->answers = {IDCANCEL};
  click(shown.GetDeleteButton());
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Delete Job ?"}));
  EXPECT_EQ(JobField(c, "TITLE"), "C");
  view->answers = {IDOK};
  click(shown.GetDeleteButton());
  // The last line went: the new last line is selected and shown.
  EXPECT_EQ(JobField(c, "TITLE"), "gone");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(shown.GetJobList()->GetSelection(), 2);
  EXPECT_EQ(shown.GetCurrentLine(), 2);
  EXPECT_EQ(shown.GetRecordNumbers()->Count(), 2);
  EXPECT_EQ(shown.GetRecordNumbers()->Get(1), b);
  EXPECT_EQ(TemplateShown(), "");
  // With the setting off nothing is asked; the line after the deleted one takes its place.
  view->WriteIniString("confirm_line", "0");
  select_line(shown.GetJobList(), 1);
  click(shown.GetDeleteButton());
  EXPECT_EQ(view->boxes.size(), 2u);
  EXPECT_EQ(JobField(a, "TITLE"), "gone");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(shown.GetJobList()->GetSelection(), 1);
  click(shown.GetDeleteButton());
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(enabled(shown.GetDeleteButton()));
}

TEST_F(CodeDialogTest, OptionsRenameTheJobsLine) {
  const int32_t job = AddJob("Listing", "", "");
  AddJob("Other", "", "");
  tCodedialog& shown = Open();
  {
    tModalScripts runs({[](tDialog& opened) {
      auto& options = dynamic_cast<tCodePropertiesDialog&>(opened);
      options.GetNameLine()->SetText("Entity Listing");
      click(options.GetOkButton());
    }});
    click(shown.GetOptionsButton());
    EXPECT_EQ(runs.ScriptsLeft(), 0u);
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Entity Listing", "Other"}));
  EXPECT_EQ(shown.GetJobList()->GetSelection(), 1);
  EXPECT_EQ(JobField(job, "TITLE"), "Entity Listing");
  // Cancelled, the line stays.
  {
    tModalScripts runs(
        {[](tDialog& opened) { click(dynamic_cast<tCodePropertiesDialog&>(opened).GetCancelButton()); }});
    click(shown.GetOptionsButton());
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Entity Listing", "Other"}));
}

TEST_F(CodeDialogTest, EditAndBrowseTheJobFiles) {
  AddJob("Listing", "my templ", "out/list.txt");
  tCodedialog& shown = Open();
  // A name without a dot loses its blanks and gains a dot; names are the model folder's.
  click(shown.GetEditTemplateButton());
  click(shown.GetEditOutputButton());
  ASSERT_EQ(scripts.edited.size(), 2u);
  EXPECT_EQ(scripts.edited[0].file, InModel("mytempl."));
  EXPECT_EQ(scripts.edited[0].owner, static_cast<void*>(&shown));
  EXPECT_FALSE(scripts.edited[0].readOnly);
  EXPECT_EQ(scripts.edited[0].source, static_cast<void*>(model->GetSourceDoc(true)));
  EXPECT_EQ(scripts.edited[1].file, InModel("out/list.txt"));
  EXPECT_EQ(scripts.edited[1].source, static_cast<void*>(model->GetSourceDoc(false)));

  // Browse starts in the folder of the name and shows the chosen file natively.
  std::filesystem::create_directories(InModel("out"));
  const std::string chosen = InModel("chosen.tcl");
  write_file(chosen, "");
  view->WriteIniString("script_file_extention", "SQL");
  win32_install_script({{"GetOpenFileName", 1, "", {chosen}, {1}},
                        {"GetOpenFileName", 0, "", {}, {}},
                        {"GetOpenFileName", 1, "", {InModel("out/new.sql")}, {1}}});
  click(shown.GetBrowseTemplateButton());
  EXPECT_EQ(TemplateShown(), chosen);
  click(shown.GetBrowseOutputButton());  // cancelled: the name stays
  EXPECT_EQ(OutputShown(), "out/list.txt");
  click(shown.GetBrowseOutputButton());
  EXPECT_EQ(OutputShown(), InModel("out/new.sql"));
  ASSERT_EQ(win32_exchanges().size(), 3u);
  for (const tModalExchange& exchange : win32_exchanges()) EXPECT_EQ(exchange.caption, "Browse");
  win32_remove_script();
}

// A run from the dialog: the names typed are the ones it runs, the question after it offers
// View and Submit, a template's messages turn the text into the warnings text and show the
// messages window, and a failed run asks nothing.
TEST_F(CodeDialogTest, RunOffersTheOutputToViewOrSubmit) {
  write_file(InModel("listing.tcl"),
             "set f [open [output_file] w]\n"
             "foreach {entity record} [_ent_list] { puts $f [_attr DDENT [_get_ent $entity] NAME] }\n"
             "close $f\n");
  write_file(InModel("warns.tcl"),
             "_message {no comment}\nset f [open [output_file] w]; puts $f x; close $f\n");
  write_file(InModel("broken.tcl"), "error {not today}\n");
  const int32_t job = AddJob("Listing", "", "listing.txt");
  tCodedialog& shown = Open();
  Type(shown.GetTemplateEdit(), "listing.tcl");
  scripts.answer = 1;  // View
  click(shown.GetRunButton());
  EXPECT_EQ(JobField(job, "TEMPLATE"), "listing.tcl");
  EXPECT_EQ(template_dialog_test::file_bytes(InModel("listing.txt")), "CUSTOMER\nORDERS\n");
  EXPECT_TRUE(shown.GetViewsAsked());
  EXPECT_EQ(model->CurrentJob, 0);
  ASSERT_EQ(scripts.questions.size(), 1u);
  EXPECT_EQ(scripts.questions[0], "Script Successfully Generated ! [&View|&Submit|Cancel|]");
  ASSERT_EQ(scripts.edited.size(), 1u);
  EXPECT_EQ(scripts.edited[0].file, InModel("listing.txt"));
  EXPECT_TRUE(Warnings().empty());

  // Submit hands the output file to the database's script run.
  std::vector<std::string> connected;
  set_run_script_services({[&](tDataModel*) { return connected.push_back("connect"), false; },
                           [](const tStr&) -> tOdbcEchoWindow* { return nullptr; }, [](tOdbcEchoWindow*) {}});
  Type(shown.GetTemplateEdit(), "warns.tcl");
  scripts.answer = 2;
  click(shown.GetRunButton());
  ASSERT_EQ(scripts.questions.size(), 2u);
  EXPECT_EQ(scripts.questions[1], "Script Generated with Warnings ! [&View|&Submit|Cancel|]");
  EXPECT_NE(std::find(view->calls.begin(), view->calls.end(), "ShowMessages"), view->calls.end());
  EXPECT_EQ(connected.size(), 1u);

  // A failing template: its message, and no question.
  Type(shown.GetTemplateEdit(), "broken.tcl");
  view->messages.clear();
  click(shown.GetRunButton());
  EXPECT_EQ(scripts.questions.size(), 2u);
  ASSERT_FALSE(Warnings().empty());
  EXPECT_NE(Warnings().back().find(InModel("broken.tcl") + "\nLine: 1\nnot today"), std::string::npos)
      << Warnings().back();
}

// Every hostile text of the table as the template of a job run from "Custom Scripts and
// Reports": refused with its message naming the template, no question about a generated script,
// no file outside the job's output changed, the environment and the current folder as before,
// and Help afterwards starts the opener the program found, not a planted one.
TEST_F(CodeDialogTest, RunRefusesEveryHostileTemplate) {
  const hostile_test::tHostileFolders folders(temp.Path());
  const std::string opener = temp / "opener";
  write_file(opener, "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  win32_set_desktop_opener(opener);
  write_file(temp / "dalvo.html", "<html></html>");
  AddJob("Hostile", "hostile.tcl", "out.txt");
  tCodedialog& shown = Open();
  // The job's output, and the work file an overwriting job generates into before it replaces it.
  const std::set<std::string> written = {InModel("out.txt"), std::string(job_temp_file(model.Get()).Str())};
  for (const hostile_test::tHostileCase& one : hostile_test::hostile_cases()) {
    SCOPED_TRACE(one.what);
    write_file(InModel("hostile.tcl"), "_emit {-- report}\n" + folders.Text(one) + "\n");
    std::filesystem::current_path(dataFolder);
    const hostile_test::tMachineState before(temp.Path(), written);
    const std::size_t asked = scripts.questions.size();
    const std::size_t warned = Warnings().size();
    click(shown.GetRunButton());
    EXPECT_EQ(scripts.questions.size(), asked) << "a refused run generated nothing";
    ASSERT_GT(Warnings().size(), warned);
    EXPECT_NE(Warnings().back().find(folders.Refused(one)), std::string::npos) << Warnings().back();
    EXPECT_NE(Warnings().back().find(InModel("hostile.tcl")), std::string::npos) << Warnings().back();
    EXPECT_FALSE(std::filesystem::exists(folders.marker));
    const hostile_test::tMachineState after(temp.Path(), written);
    EXPECT_EQ(hostile_test::tree_changes(before.tree, after.tree), "");
    EXPECT_EQ(after.env, before.env);
    EXPECT_EQ(after.folder, before.folder);
    win32_record_launches(true);
    EXPECT_TRUE(WinHelpA(nullptr, (temp / "DALVO.HLP").c_str(), HELP_CONTEXT, tCodedialog::kHelpTopic));
    ASSERT_EQ(win32_recorded_launches().size(), 1u);
    EXPECT_EQ(win32_recorded_launches()[0].program, opener);
    win32_record_launches(false);
  }
  win32_set_desktop_opener("");
}

// The views question of a Visual FoxPro model with views: once per opening of the dialog, at its
// first run; a model without views, or of another system, is not asked.
class CodeDialogVfpTest : public CodeDialogTest {
 protected:
  const char* Dbms() const override { return dbms; }
  const char* dbms = "VFP";
};

TEST_F(CodeDialogVfpTest, TheViewsQuestionComesOncePerOpening) {
  write_file(InModel("nothing.tcl"), "set a 1\n");
  AddJob("Nothing", "nothing.tcl", "nothing.txt");
  tCodedialog& shown = Open();
  click(shown.GetRunButton());
  EXPECT_TRUE(view->boxes.empty());  // no views yet
  EXPECT_TRUE(shown.GetViewsAsked());
  const int32_t viewId =
      AddObject(model->GetLogViewsDescr(),
                {{"V_NAME", "V_CUSTOMER"}, {"I_ENTITY", "101"}, {"AUTO_SQL", "T"}, {"SQL", "SELECT 2"}});
  click(shown.GetRunButton());
  EXPECT_TRUE(view->boxes.empty());  // asked at the first run only
  Open();
  view->answers = {IDNO};
  click(dialog->GetRunButton());
  click(dialog->GetRunButton());
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Update Views SQL Statements ?"}));
  EXPECT_EQ(scripts.questions.size(), 4u);  // every run went on
  // Yes runs the views' refresh; no VIEW template of this system builds the view's statement,
  // so its stored SQL stays and the messages name it.
  agent->steps.clear();
  agent->reports.clear();
  Open();
  view->answers = {IDYES};
  click(dialog->GetRunButton());
  ASSERT_EQ(view->boxes.size(), 2u);
  ASSERT_EQ(agent->steps.size(), 1u);
  EXPECT_EQ(agent->steps[0].first, "V_CUSTOMER");
  EXPECT_EQ(agent->reports, (std::vector<std::string>{"39610:V_CUSTOMER:"}));
  tRef<tDescriptor> row(model->GetLogViewById(viewId));
  EXPECT_EQ(tString(object_text(row.Get(), "SQL").Trim()).Str(), std::string("SELECT 2"));
}

}  // namespace

}  // namespace code_dialog_test
