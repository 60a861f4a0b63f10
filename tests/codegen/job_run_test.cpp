// Script jobs run headless over a MYSQL 5 model of three entities: each write mode over an output
// file that is missing, plain, or holds the markers whole or in part; templates that try to start
// a program; a failing start script; and a job whose template writes an HTML data dictionary that
// an outside HTML parser reads back.

#include "codegen/jobs/run/job_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/script_descr.h"
#include "model/data_model.h"
#include "platform/os/path.h"
#include "tests/codegen/template_fixture.h"
#include "tests/support/temp_folder.h"

namespace job_run_test {

namespace {

namespace fs = std::filesystem;

// The names of the fixture's entities, one a line between the markers: what the listing template
// generates.
const std::string kListing = "-- BEGIN\nCUSTOMER\nORDERS\nARTICLE\n-- END\n";

class JobRunTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(101, "CUSTOMER");
    AddEntity(102, "ORDERS");
    AddEntity(103, "ARTICLE");
    AddField(101, 1, {401, "ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(101, 2, {402, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddField(101, 3, {403, "BALANCE", "DECIMAL(,)", 10, 2, false, true, false, "", 92210});
    AddField(102, 1, {404, "ORDER_ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(102, 2, {405, "PLACED", "DATE", 0, 0, false, true, false, "", 92213});
    AddField(103, 1, {406, "ARTICLE_ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(103, 2, {407, "PRICE", "DECIMAL(,)", 8, 3, false, true, false, "", 92210});
  }

  std::string ModelFolder() { return native_path(tString(model->GetFolder()).Str()); }
  std::string InModel(const std::string& name) { return native_path(ModelFolder() + "/" + name); }

  // A job made as the jobs dialog makes one (appended, then named), with the file names and the
  // write mode as the dialog and the job options store them. Its DDCOD record number.
  int32_t AddJob(const std::string& title, const std::string& mode, const std::string& script,
                 const std::string& templateFile) {
    tTableDescr* jobs = model->GetScriptsDescr();
    EXPECT_NE(jobs, nullptr);
    if (jobs == nullptr) return 0;
    const int32_t record = jobs->Append();
    EXPECT_GT(record, 0) << title;
    tRef<tDescriptor> job(jobs->GetItem(record));
    EXPECT_TRUE(put_field_text(job.Get(), "TITLE", title.c_str()));
    EXPECT_TRUE(put_field_text(job.Get(), "SCRIPT", script.c_str()));
    EXPECT_TRUE(put_field_text(job.Get(), "TEMPLATE", templateFile.c_str()));
    EXPECT_TRUE(put_field_text(job.Get(), "MODE", mode.c_str()));
    job->Flush();
    return record;
  }

  tJobRunResult Run(int32_t record, const std::string& templateFile) {
    return run_script_job(model.Get(), record, templateFile.c_str(), Engine());
  }

  // The listing template: sets the markers (or empties them) and writes the entities' names to
  // the file the job writes, or nothing at all.
  static std::string ListingTemplate(bool markers, bool writes) {
    std::string text = markers ? "set defaults(begin_marker) {-- BEGIN}\nset defaults(end_marker) {-- END}\n"
                               : "set defaults(begin_marker) {}\nset defaults(end_marker) {}\n";
    if (writes) {
      text +=
          "set f [open [output_file] w]\n"
          "puts $f {-- BEGIN}\n"
          "foreach {entity record} [_ent_list] { puts $f [_attr DDENT [_get_ent $entity] NAME] }\n"
          "puts $f {-- END}\n"
          "close $f\n";
    }
    return text;
  }

  std::string LastBox() { return boxes.Shown().empty() ? std::string() : boxes.Shown().back().text; }
};

// Every write mode over every state of the output file the run treats differently. An output
// file that exists is never replaced whole: when its block cannot be replaced it stays as it was,
// the user is told, and the new text waits in the temporary file.
TEST_F(JobRunTest, WriteModesOverTheOutputFile) {
  struct tModeCase {
    const char* what;
    const char* mode;
    bool markers;                       // the template sets the markers
    bool writes;                        // the template writes the listing
    std::optional<std::string> before;  // the output file before the run; none: missing
    std::string after;
    tJobRunStatus status;
    std::optional<std::string> backup;  // the ".bak" after the run; none: not there
  };
  const std::string marked = "head\n-- BEGIN\nstale\n-- END\ntail\n";
  const std::string beginOnly = "head\n-- BEGIN\nstale\ntail\n";
  const tModeCase cases[] = {
      {"O, new file", "O", true, true, std::nullopt, kListing, tJobRunStatus::kWritten, std::nullopt},
      {"O over a file", "O", true, true, "old\n", kListing, tJobRunStatus::kWritten, std::nullopt},
      {"other letter as O", "X", true, true, "old\n", kListing, tJobRunStatus::kWritten, std::nullopt},
      {"R, new file", "R", true, true, std::nullopt, kListing, tJobRunStatus::kWritten, std::nullopt},
      {"R, markers present", "R", true, true, marked, "head\n" + kListing + "tail\n", tJobRunStatus::kWritten,
       marked},
      {"R, markers not in the file", "R", true, true, "head\n", "head\n" + kListing, tJobRunStatus::kWritten,
       "head\n"},
      {"R, markers empty", "R", false, true, marked, marked, tJobRunStatus::kOutputKept, std::nullopt},
      {"R, begin marker only", "R", true, true, beginOnly, beginOnly, tJobRunStatus::kOutputKept,
       std::nullopt},
      {"A, new file", "A", true, true, std::nullopt, kListing, tJobRunStatus::kWritten, std::nullopt},
      {"A over a file", "A", true, true, "old\n", "old\n" + kListing, tJobRunStatus::kWritten, std::nullopt},
      {"A, nothing written", "A", true, false, "old\n", "old\n", tJobRunStatus::kWritten, std::nullopt},
  };
  int32_t number = 0;
  for (const tModeCase& one : cases) {
    SCOPED_TRACE(one.what);
    ++number;
    const std::string output = "out" + std::to_string(number) + ".txt";
    const std::string templateName = "listing" + std::to_string(number) + ".tcl";
    write_file(InModel(templateName), ListingTemplate(one.markers, one.writes));
    if (one.before) write_file(InModel(output), *one.before);
    const int32_t record = AddJob(std::string("Job ") + one.what, one.mode, output, templateName);
    const size_t boxesBefore = boxes.Shown().size();

    // The names are relative: they are the model folder's, whatever the current folder is.
    const tJobRunResult result = Run(record, templateName);
    EXPECT_EQ(result.status, one.status);
    EXPECT_EQ(std::string(result.outputFile.Str()), InModel(output));
    EXPECT_EQ(read_file(InModel(output)), one.after);
    const std::string backup = native_path(ModelFolder() + "/out" + std::to_string(number) + ".bak");
    EXPECT_EQ(fs::exists(backup), one.backup.has_value());
    if (one.backup) {
      EXPECT_EQ(read_file(backup), *one.backup);
    }
    EXPECT_EQ(model->CurrentJob, 0);

    const bool throughTemp = true;  // every mode writes through the temporary file
    if (throughTemp) {
      // This process's own temporary file in the model's work folder, never the program
      // folder's shared one.
      const std::string tempFile =
          native_path(std::string(tString(model->GetWorkFolder()).Str()) + "/temp.tcl");
      EXPECT_EQ(std::string(result.tempFile.Str()), tempFile);
      EXPECT_EQ(std::string(model->CurrentOutputFile.Str()), tempFile);
      EXPECT_FALSE(fs::exists(SystemFolder() + "/temp.tcl"));
      if (one.writes) {
        EXPECT_EQ(read_file(tempFile), kListing);
      }
    } else {
      EXPECT_TRUE(std::string(result.tempFile.Str()).empty());
      EXPECT_EQ(std::string(model->CurrentOutputFile.Str()), InModel(output));
    }
    if (one.status == tJobRunStatus::kOutputKept) {
      ASSERT_EQ(boxes.Shown().size(), boxesBefore + 1);
      EXPECT_NE(LastBox().find(InModel(output)), std::string::npos) << LastBox();
      EXPECT_NE(LastBox().find(result.tempFile.Str()), std::string::npos) << LastBox();
    } else {
      EXPECT_EQ(boxes.Shown().size(), boxesBefore) << LastBox();
    }
  }
}

// An overwrite replaces the file whole, also when the template adds its text piece by piece the
// way the shipped templates do (each piece appended); a failing template leaves the old file.
TEST_F(JobRunTest, OverwriteReplacesTheFileWhole) {
  const std::string appending =
      "set f [open [output_file] a]\nputs $f first\nclose $f\nset f [open [output_file] a]\nputs $f "
      "second\nclose "
      "$f\n";
  write_file(InModel("appending.tcl"), appending);
  write_file(InModel("overwritten.txt"), "old\n");
  const int32_t record = AddJob("Overwrite", "O", "overwritten.txt", "appending.tcl");
  EXPECT_EQ(Run(record, "appending.tcl").status, tJobRunStatus::kWritten);
  EXPECT_EQ(read_file(InModel("overwritten.txt")), "first\nsecond\n");

  write_file(InModel("failing.tcl"),
             "set f [open [output_file] a]\nputs $f partial\nclose $f\nerror broken\n");
  const int32_t failing = AddJob("Overwrite failing", "O", "overwritten.txt", "failing.tcl");
  EXPECT_EQ(Run(failing, "failing.tcl").status, tJobRunStatus::kTemplateFailed);
  EXPECT_EQ(read_file(InModel("overwritten.txt")), "first\nsecond\n");
}

// A job's template is outside input: one that tries to start a program fails with the message
// naming the setting, the program's file does not appear, and an output file of a mode that
// writes through the temporary file stays as it was.
TEST_F(JobRunTest, ATemplateCannotStartAProgram) {
  const std::string started = InModel("started");
  struct tExecCase {
    const char* mode;
    std::optional<std::string> before;
  };
  const tExecCase cases[] = {{"O", std::nullopt}, {"A", "kept\n"}, {"R", "head\n-- BEGIN\n-- END\n"}};
  for (const tExecCase& one : cases) {
    SCOPED_TRACE(one.mode);
    const std::string output = std::string("exec_") + one.mode + ".txt";
    if (one.before) write_file(InModel(output), *one.before);
    write_file(InModel("exec.tcl"), ListingTemplate(true, true) + "exec touch {" + started +
                                        "}\nset f [open [output_file] a]; puts $f more; close $f\n");
    const int32_t record = AddJob(std::string("Exec ") + one.mode, one.mode, output, "exec.tcl");
    const tJobRunResult result = Run(record, "exec.tcl");
    EXPECT_EQ(result.status, tJobRunStatus::kTemplateFailed);
    EXPECT_FALSE(fs::exists(started));
    EXPECT_NE(LastBox().find("\"exec\" is not allowed"), std::string::npos) << LastBox();
    EXPECT_NE(LastBox().find(InModel("exec.tcl")), std::string::npos) << LastBox();
    EXPECT_NE(LastBox().find("Line: 8"), std::string::npos) << LastBox();
    if (one.before) {
      EXPECT_EQ(read_file(InModel(output)), *one.before);
    } else {
      // Mode O: what the template wrote before the error stays in the temporary file; the
      // output file is written only by a run that succeeds.
      EXPECT_FALSE(fs::exists(InModel(output)));
    }
    EXPECT_EQ(model->CurrentJob, 0);
  }
}

// What stops a job before its template runs: a start script or a system script that fails (the
// message names the file and the line), an output folder that does not exist, a mode that writes
// through the temporary file without an output file. The template never runs.
TEST_F(JobRunTest, FailuresBeforeTheTemplateStopTheJob) {
  const std::string ran = InModel("ran");
  write_file(InModel("marks.tcl"), "set f [open {" + ran + "} w]; close $f\n");
  struct tStopCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> systemFiles;  // written into the system folder
    const char* mode;
    const char* script;
    tJobRunStatus status;
    std::vector<std::string> shown;  // parts of the warning
  };
  const std::string initPath = SystemFolder() + "/INIT.TCL";
  const tStopCase cases[] = {
      {"failing start script",
       {{"INIT.TCL", "set errors {}\nset warnings {}\nerror {start broke}\n"}},
       "O",
       "out.txt",
       tJobRunStatus::kInitFailed,
       {initPath, "Line: 3", "start broke"}},
      {"missing start script", {{"INIT.TCL", ""}}, "A", "out.txt", tJobRunStatus::kInitFailed, {initPath}},
      {"failing system script",
       {{"zz_broken._tc", "set a 1\nno_such_command\n"}},
       "O",
       "out.txt",
       tJobRunStatus::kSystemScriptsFailed,
       {SystemFolder() + "/zz_broken._tc", "Line: 2", "no_such_command"}},
      {"output folder missing",
       {},
       "O",
       "nowhere/out.txt",
       tJobRunStatus::kFolderMissing,
       {"Directory of Script File: nowhere/out.txt\nof Job: Stops 4\ndoes not exist."}},
      {"no output file", {}, "R", "", tJobRunStatus::kNoOutputFile, {"Stops 5"}},
  };
  // Each case starts from the installed scripts.
  const fs::path installed = temp / "installed_scripts";
  fs::copy(SystemFolder(), installed, fs::copy_options::recursive);
  int32_t number = 0;
  for (const tStopCase& one : cases) {
    SCOPED_TRACE(one.what);
    ++number;
    std::error_code ignored;
    fs::remove_all(SystemFolder(), ignored);
    fs::copy(installed, SystemFolder(), fs::copy_options::recursive, ignored);
    for (const auto& [name, text] : one.systemFiles) {
      if (text.empty())
        fs::remove(SystemFolder() + "/" + name, ignored);
      else
        write_file(SystemFolder() + "/" + name, text);
    }
    const int32_t record = AddJob("Stops " + std::to_string(number), one.mode, one.script, "marks.tcl");
    const size_t boxesBefore = boxes.Shown().size();
    const tJobRunResult result = Run(record, "marks.tcl");
    EXPECT_EQ(result.status, one.status);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_FALSE(fs::exists(ran));
    EXPECT_FALSE(fs::exists(InModel("out.txt")));
    EXPECT_EQ(model->CurrentJob, 0);
    ASSERT_EQ(boxes.Shown().size(), boxesBefore + 1);
    for (const std::string& part : one.shown) EXPECT_NE(LastBox().find(part), std::string::npos) << LastBox();
  }
  // A record that is no job runs nothing.
  EXPECT_EQ(Run(0, "marks.tcl").status, tJobRunStatus::kNoJob);
  EXPECT_EQ(Run(999, "marks.tcl").status, tJobRunStatus::kNoJob);
}

// A report job: its template writes an HTML data dictionary of the model (one table per entity,
// a row per field with its name and column type), and Python's HTML parser reads it back.
TEST_F(JobRunTest, AReportJobWritesAnHtmlDataDictionary) {
  const std::string templateText = R"TCL(
proc html {text} { return [string map {& &amp; < &lt; > &gt; \" &quot;} $text] }
set f [open [output_file] w]
fconfigure $f -encoding utf-8
puts $f "<!DOCTYPE html>\n<html><head><title>[html [template_name]]</title></head><body>"
foreach {entity record} [_ent_list] {
    set name [_attr DDENT [_get_ent $entity] NAME]
    puts $f "<h2>[html $name]</h2>\n<table data-entity=\"[html $name]\">"
    puts $f "<tr><th>Field</th><th>Type</th></tr>"
    foreach {field fieldRecord} [_fld_list $entity] {
        set reference [_get_fld $field]
        puts $f "<tr><td>[html [_attr DDFLD $reference NAME]]</td><td>[html [_ph_type $field]]</td></tr>"
    }
    puts $f "</table>"
}
puts $f "</body></html>"
close $f
)TCL";
  write_file(InModel("dictionary.tcl"), templateText);
  const int32_t record = AddJob("Data <Dictionary>", "O", "reports/dictionary.html", "dictionary.tcl");
  fs::create_directories(InModel("reports"));
  const tJobRunResult result = Run(record, "dictionary.tcl");
  ASSERT_EQ(result.status, tJobRunStatus::kWritten) << LastBox();

  // One line per table: the entity, then each row's cells joined by "|"; and the title.
  const std::string reader =
      "import sys, html.parser\n"
      "class P(html.parser.HTMLParser):\n"
      "    def __init__(s):\n"
      "        super().__init__(); s.out = []; s.cells = None; s.cell = None; s.title = None; s.inTitle = "
      "False\n"
      "    def handle_starttag(s, tag, attrs):\n"
      "        if tag == 'title': s.inTitle = True; s.title = ''\n"
      "        if tag == 'table': s.out.append([dict(attrs)['data-entity']])\n"
      "        if tag == 'tr': s.cells = []\n"
      "        if tag in ('td', 'th'): s.cell = ''\n"
      "    def handle_endtag(s, tag):\n"
      "        if tag == 'title': s.inTitle = False\n"
      "        if tag in ('td', 'th'): s.cells.append(s.cell); s.cell = None\n"
      "        if tag == 'tr': s.out[-1].append('|'.join(s.cells))\n"
      "    def handle_data(s, data):\n"
      "        if s.inTitle: s.title += data\n"
      "        if s.cell is not None: s.cell += data\n"
      "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); p.close()\n"
      "print(p.title)\n"
      "for t in p.out: print(' / '.join(t))\n";
  std::string command = "python3 -c \"" + reader + "\" '" + InModel("reports/dictionary.html") + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string parsed;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) parsed += buffer;
  ASSERT_EQ(pclose(pipe), 0) << parsed;
  EXPECT_EQ(parsed,
            "Data <Dictionary>\n"
            "CUSTOMER / Field|Type / ID|INT / NAME|VARCHAR(40) / BALANCE|DECIMAL(10,2)\n"
            "ORDERS / Field|Type / ORDER_ID|INT / PLACED|DATE\n"
            "ARTICLE / Field|Type / ARTICLE_ID|INT / PRICE|DECIMAL(8,3)\n");
}

}  // namespace

}  // namespace job_run_test
