#pragma once
// The template engine over a model of the installed tables: a MYSQL 5 model with rows written
// past the descriptors, an engine of the test's own (its system folder is the scratch data
// folder's copy of the installed templates) and a host double that records the messages window
// and names the active model.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_host.h"
#include "tests/support/model_rows.h"

namespace template_test {

// The main view's side as a test sees it: the active model is whatever the test sets, and
// every heading and message line is kept.
class tRecordingHost : public tTemplateHost {
 public:
  tDataModel* GetActiveModel() override { return activeModel; }
  void SetMessageHeading(const tStr& heading) override {
    calls.push_back("heading:" + std::string(heading.Str()));
  }
  void AddMessage(const tStr& text) override { calls.push_back("message:" + std::string(text.Str())); }

  tDataModel* activeModel = nullptr;
  std::vector<std::string> calls;
};

// A field of the fixture model.
struct tFieldRow {
  int32_t id;
  const char* name;
  const char* type;  // the DBMS type text, "VARCHAR(*)" ...
  int32_t len = 0;
  int32_t dec = 0;
  bool key = false;
  bool nullable = true;
  bool counter = false;
  const char* defaultValue = "";
  int32_t baseType = 0;  // I_TYPE, a DDDEFDOM identifier
};

class tTemplateTest : public model_rows::tModelRowsTest {
 protected:
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    CreateModel("Shop", "MYSQL 5");
    if (HasFatalFailure()) return;
    previousHost = set_template_host(&host);
  }
  void TearDown() override {
    engine.Reset(nullptr);
    set_template_host(previousHost);
    tModelRowsTest::TearDown();
  }

  // The system folder of the scratch data folder (native path).
  std::string SystemFolder() const { return dataFolder + "/system.tcl"; }

  tTclObj& Engine() {
    if (!engine) engine.Reset(new tTclObj);
    return *engine;
  }

  // Evaluates the script for the model; the success and the interpreter's result.
  std::pair<bool, std::string> Eval(const std::string& script) {
    const bool ok = Engine().EvalScript(script.c_str(), model.Get());
    return {ok, Engine().GetResult().Str()};
  }
  // The result of a script that must succeed.
  std::string Answer(const std::string& script) {
    auto [ok, result] = Eval(script);
    EXPECT_TRUE(ok) << script << "\n" << result;
    return result;
  }

  int32_t AddEntity(int32_t id, const std::string& name) {
    return AddRow(model_rows::kEnt, {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}});
  }
  int32_t AddField(int32_t entity, int32_t number, const tFieldRow& field) {
    return AddRow(model_rows::kFld, {{"IDENTIFIER", std::to_string(field.id)},
                                     {"I_ENTITY", std::to_string(entity)},
                                     {"NUMBER", std::to_string(number)},
                                     {"NAME", field.name},
                                     {"TYPE", field.type},
                                     {"LEN", std::to_string(field.len)},
                                     {"DEC", std::to_string(field.dec)},
                                     {"P_KEY", field.key ? "T" : "F"},
                                     {"NULL", field.nullable ? "T" : "F"},
                                     {"COUNTER", field.counter ? "T" : "F"},
                                     {"E_DEFAULT", field.defaultValue},
                                     {"I_TYPE", std::to_string(field.baseType)}});
  }
  // An index with its members (field identifier, descending); TYPE "U" is unique.
  int32_t AddIndex(int32_t entity, int32_t id, int32_t number, const std::string& name,
                   const std::string& type, bool primary,
                   const std::vector<std::pair<int32_t, bool>>& members) {
    const int32_t record = AddRow(model_rows::kIdx, {{"IDENTIFIER", std::to_string(id)},
                                                     {"I_ENTITY", std::to_string(entity)},
                                                     {"NUMBER", std::to_string(number)},
                                                     {"NAME", name},
                                                     {"TYPE", type},
                                                     {"P_INDEX", primary ? "T" : "F"},
                                                     {"DESCENDING", "F"}});
    int32_t position = 0;
    for (const auto& [field, descending] : members) {
      AddRow(model_rows::kIbr, {{"I_INDEX", std::to_string(id)},
                                {"I_FIELD", std::to_string(field)},
                                {"NUMBER", std::to_string(++position)},
                                {"FLAGS", descending ? "1" : "0"}});
    }
    return record;
  }

  tRecordingHost host;
  tTemplateHost* previousHost = nullptr;
  tRef<tTclObj> engine;
};

}  // namespace template_test
