#pragma once
// A server model fixture made ready for whole synchronisation runs: the model's template engine
// installed as the program's, the messages-window lines kept, and the Tcl trigger code generator
// the trigger comparisons read the generated code from. Everything installed is put back after
// the test.

#include <gtest/gtest.h>

#include "codegen/triggers/tcl_trigger_code_generator.h"
#include "gui/text/message_lines.h"
#include "model/script_services.h"
#include "sync/compare/trigger_compare.h"
#include "tests/sync/recorded_lines.h"

namespace sync_test {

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

  tTclTriggerCodeGenerator generator;
  tTriggerCodeGenerator* previousGenerator = nullptr;
  tRecordedLines lines;
  tMessageLines* previousLines = nullptr;
  tTemplateEngine* previousEngine = nullptr;
};

}  // namespace sync_test
