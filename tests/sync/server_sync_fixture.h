#pragma once
// A server model fixture made ready for whole synchronisation runs: the model's template engine
// installed as the program's, the messages-window lines kept, and the Tcl trigger code generator
// the trigger comparisons read the generated code from. Everything installed is put back after
// the test. The alteration loop's fixture adds the user who takes the review's default actions
// and submits the alteration script to the throwaway MariaDB.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "codegen/triggers/tcl_trigger_code_generator.h"
#include "gui/text/message_lines.h"
#include "model/script_services.h"
#include "sync/compare/trigger_compare.h"
#include "sync/script/script_submit.h"
#include "sync/script/script_writer.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "tests/support/temp_folder.h"
#include "tests/sync/recorded_lines.h"
#include "tests/sync/review_host.h"

namespace sync_test {

// The synchronisation dialog as a user who takes the default actions: Synchronize with "generate"
// ticked, Submit in the generated-script box, Yes (or No, with answer false) to every question.
class tLoopDialog : public tScriptSubmitHost {
 public:
  explicit tLoopDialog(std::vector<std::string>* lines) : lines_(lines) {}

  bool AskOptions(const tSyncOptionsOffer&, tSyncOptionsChoice& choice) override {
    choice.generate = true;
    return true;
  }
  bool WriteScript(tSyncSession& session) override {
    linesBefore = lines_->size();
    tSyncScriptWriter writer(&session, engine);
    const bool written = writer.WriteScript(session.scriptFile);
    script = ::read_file(std::string(tString(writer.ResolveScriptName(session.scriptFile)).Str()));
    return written;
  }
  bool MessagesWritten() override { return lines_->size() > linesBefore; }
  void ShowMessages() override { calls.emplace_back("messages"); }
  tGeneratedScriptAnswer ShowGeneratedScript(const tStr&, const tStr&) override {
    calls.emplace_back("generated");
    return tGeneratedScriptAnswer::Submit;
  }
  void EditScript(const tStr&) override { calls.emplace_back("edit"); }
  void ReverseImportFlagged(tSyncSession&) override { calls.emplace_back("reverse"); }
  bool Connect() override { return true; }  // the run's connection is open
  tOdbcEchoWindow* OpenEchoWindow(const tStr&) override { return nullptr; }
  void CloseEchoWindow(tOdbcEchoWindow*) override {}
  void Inform(const tStr& text) override { calls.emplace_back(std::string("inform ") + text.Str()); }
  void Warn(const tStr& text) override { calls.emplace_back(std::string("warn ") + text.Str()); }
  bool Ask(const tStr& text, bool) override {
    calls.emplace_back(std::string("ask ") + text.Str());
    return answer;
  }
  bool OpenLog(const tStr&) override {
    calls.emplace_back("log");
    return true;
  }

  tTemplateEngine* engine = nullptr;
  bool answer = true;  // to every question
  std::string script;
  std::vector<std::string> calls;

 private:
  std::vector<std::string>* lines_;
  std::size_t linesBefore = 0;
};

// The run's user: the entities chosen; on review the tree is kept (or its actions changed by
// choose) and the dialog's Synchronize command carried out.
class tLoopHost : public tRecordingRunHost {
 public:
  explicit tLoopHost(std::vector<std::string>* lines) : dialog(lines) {}

  void Review(tSyncSession& session, tErd*) override {
    reviews.push_back(review_text(session));
    if (reviews.size() > 1) return;  // a pass after the submission ends the run
    if (choose) choose(session);
    tScriptSubmit(session, dialog, session.params.odbc).OnSynchronize();
  }

  tLoopDialog dialog;
  std::function<void(tSyncSession&)> choose;  // the review's actions, set before Synchronize
};

// tBase: server_model::tServerModelTest or a fixture made from it.
template <class tBase>
class tServerSyncTest : public tBase {
 protected:
  void SetUp() override {
    tBase::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    previousEngine = set_template_engine(&this->Engine());
    previousLines = set_message_lines(&lines);
    previousGenerator = set_trigger_code_generator(&generator);
  }
  void TearDown() override {
    set_trigger_code_generator(previousGenerator);
    set_message_lines(previousLines);
    set_template_engine(previousEngine);
    tBase::TearDown();
  }

  // The model's create script of its tables (and of their triggers with withTriggers) from a run of
  // the generator that shows no box, run on a new database; false (with a skip reason) without a
  // server.
  bool CreateTablesOnServer(const std::string& database, std::string& skip, bool withTriggers = false) {
    this->WantAll(kCrDBNothing);
    this->Want(kCrDBEntities, kCrDBCreate);
    if (withTriggers) this->Want(kCrDBTriggers, kCrDBCreate);
    const std::size_t shown = this->boxes.Shown().size();
    const std::string script = read_file(this->Run(database));
    EXPECT_EQ(this->boxes.Shown().size(), shown) << this->boxes.Shown().back().text;
    return this->RunOnServer(database, script, skip);
  }

  tTclTriggerCodeGenerator generator;
  tTriggerCodeGenerator* previousGenerator = nullptr;
  tRecordedLines lines;
  tMessageLines* previousLines = nullptr;
  tTemplateEngine* previousEngine = nullptr;
};

// The alteration loop against the throwaway MariaDB: the run's user of tLoopHost, its dialog
// writing from the model's templates; call PrepareRun once the test's model is made.
template <class tBase>
class tServerAlterLoopTest : public tServerSyncTest<tBase> {
 protected:
  // The run connects to MariaDB and the alteration script goes to alter.sql.
  void PrepareRun() {
    host.dialog.engine = &this->Engine();
    this->model->PutSetting("CONNECT", "maria");
    this->model->PutSetting("SQL_M_FILE", "alter.sql");
  }

  std::vector<int32_t> entities;
  tLoopHost host{&this->lines.received};
};

}  // namespace sync_test
