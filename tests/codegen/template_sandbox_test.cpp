// A model's templates run with only what a template needs. Every hostile text of the table runs
// through a script job, a job over an object list and a trigger template of the DDL script
// generator: each fails with its refusal, named with the template, and afterwards no file
// outside the run's output has changed, the process's environment and current folder are as
// before, nothing planted runs when Help is clicked. Beside it: what the gatekeepers still give
// (the run's own files, the system scripts, the name commands, a copy of the environment).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "codegen/engine/tcl_obj.h"
#include "codegen/jobs/run/job_run.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/object_type_descr.h"
#include "platform/os/path.h"
#include "platform/os/process.h"
#include "platform/win32/help.h"
#include "platform/win32/shell.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/codegen/hostile_templates.h"

namespace template_sandbox_test {

namespace {

namespace fs = std::filesystem;
using hostile_test::tHostileCase;
using hostile_test::tMachineState;

class TemplateSandboxTest : public ddl_test::tGeneratorTest {
 protected:
  void SetUp() override {
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    entity = AddEntity(101, "CUSTOMER");
    AddField(101, 1, {401, "ID", "INT", 0, 0, true, false, false, "", 92208});
    folders = std::make_unique<hostile_test::tHostileFolders>(temp.Path());
    fs::create_directories(Root() / "help");
    std::ofstream(Root() / "help" / "dalvo.html") << "<html></html>";
    opener = (Root() / "opener").string();
    std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
    fs::permissions(opener, fs::perms::owner_all);
    win32_set_desktop_opener(opener);
  }
  void TearDown() override {
    win32_record_launches(false);
    win32_set_desktop_opener("");
    tGeneratorTest::TearDown();
  }

  std::string InModel(const std::string& name) {
    return native_path(std::string(tString(model->GetFolder()).Str()) + "/" + name);
  }
  int32_t AddJob(const std::string& title, const std::string& script, int32_t objectList) {
    tTableDescr* jobs = model->GetScriptsDescr();
    const int32_t record = jobs->Append();
    tRef<tDescriptor> job(jobs->GetItem(record));
    EXPECT_TRUE(put_field_text(job.Get(), "TITLE", title.c_str()));
    EXPECT_TRUE(put_field_text(job.Get(), "SCRIPT", script.c_str()));
    EXPECT_TRUE(put_field_text(job.Get(), "MODE", "O"));
    EXPECT_TRUE(put_field_long(job.Get(), "OBJECTLIST", objectList));
    job->Flush();
    return record;
  }
  int32_t AddEntityList() {
    tTableDescr* lists = model->GetObjectsTypeDescr();
    const int32_t record = lists->Append();
    tRef<tDescriptor> row(lists->GetItem(record));
    EXPECT_TRUE(put_field_text(row.Get(), "NAME", "Customers"));
    EXPECT_TRUE(put_field_long(row.Get(), "TYPE", kObjKindEntities));
    EXPECT_TRUE(put_field_text(row.Get(), "LIST", "101|"));
    row->Flush();
    return field_long(row.Get(), "IDENTIFIER");
  }

  // After a refused run: the message (with the template's name), and nothing else happened;
  // then a click on Help starts the opener the program found, never a planted one.
  void ExpectNothingHappened(const tHostileCase& one, const tMachineState& before, const std::string& label,
                             const std::set<std::string>& written) {
    ASSERT_FALSE(boxes.Shown().empty()) << "the refusal is reported";
    const std::string shown = boxes.Shown().back().text;
    EXPECT_NE(shown.find(folders->Refused(one)), std::string::npos) << shown;
    EXPECT_NE(shown.find(label), std::string::npos) << "names the template: " << shown;
    EXPECT_FALSE(fs::exists(folders->marker)) << "a program ran";
    EXPECT_EQ(std::string(Engine().GetVar("sourced").Str()), "") << "an outside script was read";
    const tMachineState after(temp.Path(), written);
    EXPECT_EQ(hostile_test::tree_changes(before.tree, after.tree), "");
    EXPECT_EQ(after.env, before.env) << "the environment changed";
    EXPECT_EQ(after.folder, before.folder) << "the current folder changed";
    win32_record_launches(true);
    EXPECT_TRUE(WinHelpA(nullptr, (Root() / "help" / "DALVO.HLP").c_str(), HELP_CONTEXT, 610));
    ASSERT_EQ(win32_recorded_launches().size(), 1u);
    EXPECT_EQ(win32_recorded_launches()[0].program, opener);
    win32_record_launches(false);
    EXPECT_EQ(find_program("xdg-open").find(folders->bin.string()), std::string::npos);
  }

  fs::path Root() const { return fs::path(temp.Path()); }

  int32_t entity = 0;
  std::unique_ptr<hostile_test::tHostileFolders> folders;
  std::string opener;
};

TEST_F(TemplateSandboxTest, EveryHostileTextIsRefusedInAScriptJob) {
  const std::string output = InModel("out.txt");
  const std::string templateFile = InModel("hostile.tcl");
  const int32_t record = AddJob("Hostile", "out.txt", 0);
  for (const tHostileCase& one : hostile_test::hostile_cases()) {
    SCOPED_TRACE(one.what);
    std::ofstream(templateFile) << "_emit {-- job}\n" << folders->Text(one) << "\n";
    fs::current_path(dataFolder);
    const tMachineState before(temp.Path(), {output, std::string(job_temp_file(model.Get()).Str())});
    const tJobRunResult result = run_script_job(model.Get(), record, templateFile.c_str(), Engine());
    EXPECT_EQ(result.status, tJobRunStatus::kTemplateFailed);
    ExpectNothingHappened(one, before, templateFile, {output, std::string(job_temp_file(model.Get()).Str())});
  }
}

TEST_F(TemplateSandboxTest, EveryHostileTextIsRefusedOverAnObjectList) {
  const std::string output = InModel("list.txt");
  const std::string templateFile = InModel("listing.tcl");
  const int32_t record = AddJob("Over a list", "list.txt", AddEntityList());
  for (const tHostileCase& one : hostile_test::hostile_cases()) {
    SCOPED_TRACE(one.what);
    std::ofstream(templateFile) << "foreach {id record} [_obj_list] {\n"
                                << "    _emit [_get_attr DDENT $record NAME {}]\n"
                                << folders->Text(one) << "\n}\n";
    fs::current_path(dataFolder);
    const std::string jobTemp(job_temp_file(model.Get()).Str());
    const tMachineState before(temp.Path(), {output, jobTemp});
    const tJobRunResult result = run_script_job(model.Get(), record, templateFile.c_str(), Engine());
    EXPECT_EQ(result.status, tJobRunStatus::kTemplateFailed);
    ExpectNothingHappened(one, before, templateFile, {output, jobTemp});
  }
}

TEST_F(TemplateSandboxTest, EveryHostileTextIsRefusedInATriggerOfTheDdlScript) {
  const int32_t trigger = AddTrigger(0, 101, {{"NAME", "T_OWN"}, {"EVENT", "BI"}, {"ACTION", "T"}});
  Want(kCrDBEntities, kCrDBCreate);
  Want(kCrDBTriggers, kCrDBCreate);
  const std::string script = (Root() / "script.sql").string();
  for (const tHostileCase& one : hostile_test::hostile_cases()) {
    SCOPED_TRACE(one.what);
    tRef<tDescriptor> row(model->GetEntTriggerById(trigger));
    ASSERT_TRUE(row);
    ASSERT_TRUE(
        put_field_text(row.Get(), "TEMPLATE", ("_emit {SET @a = 1;}\n" + folders->Text(one)).c_str()));
    row->Flush();
    fs::current_path(dataFolder);
    const tMachineState before(temp.Path(), {script});
    const size_t shown = boxes.Shown().size();
    Run("script.sql");
    EXPECT_GT(boxes.Shown().size(), shown);
    ExpectNothingHappened(one, before, "T_OWN", {script});
  }
}

// What a template keeps: the files its run writes (under any spelling of their names), the
// system scripts, the commands that take names apart, the encodings and a copy of the
// environment that it reads as before.
TEST_F(TemplateSandboxTest, ATemplateKeepsWhatTheShippedTemplatesUse) {
  const std::string output = (Root() / "Run" / "out.sql").string();
  fs::create_directories(Root() / "Run");
  model->CurrentOutputFile = output.c_str();
  struct tCase {
    const char* what;
    std::string script;
    std::string answer;
  };
  const tCase cases[] = {
      {"the output file",
       "set f [open [_cur_output_file] w]; puts -nonewline $f a; close $f; _emit b; "
       "set f [open [_cur_output_file]]; set t [read $f]; close $f; set t",
       "ab"},
      {"another spelling of it",
       "set f [open {" + (Root() / "run" / ".." / "Run" / "OUT.SQL").string() +
           "} a]; puts -nonewline $f c; close $f; file tail [_cur_output_file]",
       "out.sql"},
      {"a system script", "source dalvo._tc; info exists ::_dialect_defaults", "1"},
      {"a system script by its path", "source {" + SystemFolder() + "/INIT.TCL}; set errors", ""},
      {"questions about it", "list [file exists [_cur_output_file]] [file size [_cur_output_file]]", "1 3"},
      {"name commands",
       "list [file join a b] [file extension x.sql] [file rootname x.sql] [file dirname /a/b]",
       "a/b .sql x /a"},
      {"encodings", "list [string length [encoding convertto utf-8 \xc3\xa4]] [encoding system]", "2 utf-8"},
      {"the environment", "set env(HOME)", getenv("HOME") != nullptr ? getenv("HOME") : ""},
      {"channels",
       "set f [open [_cur_output_file] a]; fconfigure $f -encoding utf-8 -translation lf; close $f", ""},
      {"clock", "clock format 0 -format %Y -gmt 1", "1970"},
  };
  for (const tCase& one : cases) EXPECT_EQ(Answer(one.script), one.answer) << one.what;
  EXPECT_EQ(read_file(output), "abc");
  // A refused write left the copy as it was.
  EXPECT_FALSE(Eval("set env(HOME) /elsewhere").first);
  EXPECT_EQ(Answer("set env(HOME)"), getenv("HOME") != nullptr ? getenv("HOME") : "");
  // A stand-in that a template renamed away is back for the next evaluation.
  EXPECT_TRUE(Eval("rename open {}; rename exec {}").first);
  EXPECT_NE(Eval("exec true").second.find("\"exec\" is not allowed in templates"), std::string::npos);
  EXPECT_EQ(Answer("set f [open [_cur_output_file] a]; close $f"), "");
  // The data check's problem file is open to the template while the run names it.
  const std::string problems = (Root() / "work" / "problems.txt").string();
  {
    const tTclObj::tWritableFile named(Engine(), problems.c_str());
    EXPECT_TRUE(Eval("close [open {" + problems + "} w]").first);
  }
  EXPECT_FALSE(Eval("close [open {" + problems + "} w]").first);
}

// A refusal inside a template file names that file; inside a template text its caller names it.
TEST_F(TemplateSandboxTest, ARefusalNamesTheCommandAndTheTemplateFile) {
  const std::string file = (Root() / "own.tcl").string();
  std::ofstream(file) << "set a 1\nglob *\n";
  EXPECT_FALSE(Engine().EvalFile(file.c_str(), model.Get()));
  EXPECT_EQ(std::string(Engine().GetResult().Str()),
            "\"glob\" is not allowed in templates (template " + file + ")");
  EXPECT_EQ(Engine().GetErrorLine(), 2);
  EXPECT_FALSE(Engine().EvalScript("glob *", model.Get()));
  EXPECT_EQ(std::string(Engine().GetResult().Str()), "\"glob\" is not allowed in templates");
}

}  // namespace

}  // namespace template_sandbox_test
