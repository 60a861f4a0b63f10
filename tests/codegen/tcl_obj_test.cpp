// The template engine: creation, system scripts, the per-run scripts and the model the commands
// work on.

#include "codegen/engine/tcl_obj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "codegen/engine/statement_slots.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "tests/codegen/template_fixture.h"

namespace tcl_obj_test {

namespace {

using template_test::tTemplateTest;

class TclObjTest : public tTemplateTest {
 protected:
  // Replaces the system folder's scripts by the given ones (name and text).
  void UseSystemScripts(const std::vector<std::pair<std::string, std::string>>& scripts) {
    std::error_code ignored;
    std::filesystem::remove_all(SystemFolder(), ignored);
    std::filesystem::create_directories(SystemFolder(), ignored);
    for (const auto& [name, text] : scripts) write_file(SystemFolder() + "/" + name, text);
  }
};

TEST_F(TclObjTest, CreationSetsTheDefaultsArrayAndEmptySlots) {
  StatementSlots[3] = nullptr;
  struct tCase {
    const char* element;
    const char* value;
  };
  const tCase cases[] = {{"false", "FALSE"},
                         {"true", "TRUE"},
                         {"emptydate", "  /  /  "},
                         {"begin_marker", ""},
                         {"end_marker", ""}};
  for (const tCase& element : cases)
    EXPECT_EQ(Answer(std::string("set defaults(") + element.element + ")"), element.value) << element.element;
  EXPECT_EQ(std::string(Engine().GetBeginMarker().Str()), "");
  Answer("set defaults(end_marker) {-- end}");
  EXPECT_EQ(std::string(Engine().GetEndMarker().Str()), "-- end");
  for (void* slot : StatementSlots) EXPECT_EQ(slot, nullptr);
  free_statement_slots();  // nothing open: nothing changes
  for (void* slot : StatementSlots) EXPECT_EQ(slot, nullptr);
  // The installed support script was loaded at creation.
  EXPECT_TRUE(Engine().AreSystemScriptsLoaded());
  EXPECT_EQ(Answer("_sql_name a`b"), "`a``b`");
}

TEST_F(TclObjTest, VariablesResultAndErrorLine) {
  Engine().SetVar("_trig_code", "x y");
  EXPECT_EQ(std::string(Engine().GetVar("_trig_code").Str()), "x y");
  EXPECT_EQ(std::string(Engine().GetVar("never_set").Str()), "");
  auto [ok, result] = Eval("set a 1\nset b 2\nerror boom\n");
  EXPECT_FALSE(ok);
  EXPECT_EQ(result, "boom");
  EXPECT_EQ(Engine().GetErrorLine(), 3);
}

// A text evaluated again is the same text: it sees the procedures and variables as they are now
// (also after a procedure it calls was defined anew), its lambdas the same, its errors the same
// line, however many other texts ran between.
TEST_F(TclObjTest, ATextEvaluatedAgainFollowsWhatChangedSince) {
  const std::string calls = "set ::seen [list [step] [apply {{} {return $::value}}]]";
  Answer("proc step {} {return 1}; set ::value a");
  EXPECT_EQ(Answer(calls), "1 a");
  Answer("proc step {} {return 2}; set ::value b");
  EXPECT_EQ(Answer(calls), "2 b");
  Answer("rename step {}; proc step {} {return [string repeat x 3]}");
  EXPECT_EQ(Answer(calls), "xxx b");

  const std::string failing = "set a 1\nset b 2\nerror \"boom $::value\"\n";
  for (const char* value : {"one", "two"}) {
    Answer(std::string("set ::value ") + value);
    auto [ok, result] = Eval(failing);
    EXPECT_FALSE(ok);
    EXPECT_EQ(result, std::string("boom ") + value);
    EXPECT_EQ(Engine().GetErrorLine(), 3);
  }
  // Many more texts than are kept: each still answers its own.
  for (int text = 0; text < 1500; ++text)
    ASSERT_EQ(Answer("expr {" + std::to_string(text) + " * 2}"), std::to_string(text * 2));
  EXPECT_EQ(Answer(calls), "xxx two");
}

TEST_F(TclObjTest, AFolderWithoutSystemScriptsLoads) {
  UseSystemScripts({{"INIT.TCL", ""}, {"CLEAR.TCL", ""}});
  EXPECT_TRUE(Engine().AreSystemScriptsLoaded());
  EXPECT_TRUE(Engine().RunInitScript(model.Get()));
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TclObjTest, AFailingSystemScriptStopsTheLoadAndTheNextRunStartsAgain) {
  UseSystemScripts({{"a_first._tc", "incr ::loads(first)\nproc first {} { return 1 }\n"},
                    {"b_second._tc", "incr ::loads(second)\n\nerror {second broke}\n"},
                    {"c_third._tc", "incr ::loads(third)\n"},
                    {"INIT.TCL", "set ::init_ran 1\n"},
                    {"CLEAR.TCL", ""}});
  Engine();  // creation loads them
  ASSERT_EQ(boxes.Shown().size(), 1u);
  const std::string shown = boxes.Shown()[0].text;
  EXPECT_NE(shown.find(SystemFolder() + "/b_second._tc"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Line: 3"), std::string::npos) << shown;
  EXPECT_NE(shown.find("second broke"), std::string::npos) << shown;
  EXPECT_EQ(Answer("info exists ::loads(third)"), "0");
  EXPECT_FALSE(Engine().AreSystemScriptsLoaded());

  EXPECT_FALSE(Engine().RunInitScript(model.Get()));
  EXPECT_EQ(Answer("info exists ::init_ran"), "0") << "INIT.TCL must not run after a failed load";
  EXPECT_EQ(Answer("set ::loads(first)"), "2") << "the next run starts again with the first script";
  EXPECT_EQ(boxes.Shown().size(), 2u);

  // Mended, the scripts load; a reset loads them again in the same interpreter, and procedures
  // stay defined even when their script has gone.
  write_file(SystemFolder() + "/b_second._tc", "incr ::loads(second)\n");
  EXPECT_TRUE(Engine().RunInitScript(model.Get()));
  EXPECT_EQ(Answer("list $::loads(first) $::loads(third) $::init_ran"), "3 1 1");
  std::filesystem::remove(SystemFolder() + "/a_first._tc");
  Engine().ForgetSystemScripts();
  EXPECT_TRUE(Engine().RunInitScript(model.Get()));
  EXPECT_EQ(Answer("list $::loads(second) $::loads(third) [first]"), "4 2 1");
}

TEST_F(TclObjTest, AMissingOrFailingStartScriptNamesTheFile) {
  UseSystemScripts({{"CLEAR.TCL", ""}});
  EXPECT_FALSE(Engine().RunInitScript(model.Get()));
  const std::string missing = Engine().GetResult().Str();
  EXPECT_NE(missing.find(SystemFolder() + "/INIT.TCL"), std::string::npos) << missing;
  EXPECT_TRUE(boxes.Shown().empty()) << "the caller reports it";

  write_file(SystemFolder() + "/INIT.TCL", "set x 1\nno_such_command\n");
  EXPECT_FALSE(Engine().RunInitScript(model.Get()));
  const std::string failing = Engine().GetResult().Str();
  EXPECT_NE(failing.find(SystemFolder() + "/INIT.TCL"), std::string::npos) << failing;
  EXPECT_NE(failing.find("no_such_command"), std::string::npos) << failing;
  EXPECT_EQ(Engine().GetErrorLine(), 2);

  std::filesystem::remove(SystemFolder() + "/CLEAR.TCL");
  EXPECT_FALSE(Engine().RunClearScript(model.Get()));
}

TEST_F(TclObjTest, TheStartScriptRunsInTheProgramFolder) {
  UseSystemScripts({{"INIT.TCL", ""}, {"CLEAR.TCL", ""}});
  ASSERT_TRUE(Engine().RunInitScript(model.Get()));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dataFolder));
}

TEST_F(TclObjTest, CommandsThatAreNotRegisteredAreErrors) {
  for (const char* name : {"get_table_attr", "con_list", "temp_list", "echo", "_ph_type_of_nothing"}) {
    auto [ok, result] = Eval(std::string(name) + " DDENT 1 NAME");
    EXPECT_FALSE(ok) << name;
    EXPECT_NE(result.find("invalid command name"), std::string::npos) << name << ": " << result;
  }
}

// A command that evaluates a script for another model while the outer script runs.
int nested_eval(ClientData data, Tcl_Interp*, int, const char*[]) {
  auto* other = static_cast<tDataModel*>(data);
  program_tcl_obj()->EvalScript("_echo inner", other);
  return TCL_OK;
}

TEST_F(TclObjTest, ANestedEvaluationLeavesTheOuterScriptItsModel) {
  tRef<tDataModel> other(new tDataModel(agent.Get()));
  tTclObj* shared = program_tcl_obj();
  EXPECT_EQ(template_engine(), shared) << "the program's engine serves the model's previews";
  Tcl_CreateCommand(shared->Interp(), "nested", nested_eval, other.Get(), nullptr);
  model->OutputText = "";
  ASSERT_TRUE(shared->EvalScript("_echo a; nested; _echo b", model.Get())) << shared->GetResult().Str();
  EXPECT_EQ(std::string(model->OutputText.Str()), "ab");
  EXPECT_EQ(std::string(other->OutputText.Str()), "inner");
  EXPECT_EQ(template_model(), nullptr) << "no model stays behind after the evaluation";
  release_program_tcl_obj();
  EXPECT_EQ(template_engine(), nullptr);
}

TEST_F(TclObjTest, WithoutAModelTheCommandsUseTheActiveWindowsModelOrFail) {
  auto [ok, result] = [&] {
    const bool evaluated = Engine().EvalScript("_echo x", nullptr);
    return std::pair{evaluated, std::string(Engine().GetResult().Str())};
  }();
  EXPECT_FALSE(ok);
  EXPECT_NE(result.find("_echo: no model"), std::string::npos) << result;

  host.activeModel = model.Get();
  model->OutputText = "";
  EXPECT_TRUE(Engine().EvalScript("_echo x", nullptr));
  EXPECT_EQ(std::string(model->OutputText.Str()), "x");
  // System scripts run without a model: they reach the active window's model.
  UseSystemScripts({{"a._tc", "_echo loaded"}, {"INIT.TCL", ""}, {"CLEAR.TCL", ""}});
  Engine().ForgetSystemScripts();
  EXPECT_TRUE(Engine().LoadSystemScripts());
  EXPECT_EQ(std::string(model->OutputText.Str()), "xloaded");
}

TEST_F(TclObjTest, ScriptsAndFilesAreUtf8) {
  write_file(temp / "umlaut.tcl", "_echo \"Größe €\"\n");
  model->OutputText = "";
  ASSERT_TRUE(Engine().EvalFile((temp / "umlaut.tcl").c_str(), model.Get())) << Engine().GetResult().Str();
  ASSERT_TRUE(Engine().EvalScript("_echo [string length \"ß€\"]", model.Get()));
  EXPECT_EQ(std::string(model->OutputText.Str()), "Größe €2");
}

TEST_F(TclObjTest, APreviewGeneratesIntoTheModelsText) {
  tTemplateEngine* previous = set_template_engine(&Engine());
  std::string output;
  bool evaluated = false;
  EXPECT_TRUE(run_script_into_text(
      model.Get(), "_emit {a [b]}; _emit \" c\"", "preview", [&] { output = model->OutputText.Str(); },
      &evaluated));
  EXPECT_TRUE(evaluated) << Engine().GetResult().Str();
  EXPECT_EQ(output, "a [b] c");
  // A failing template is reported with its name, line and message.
  EXPECT_TRUE(run_script_into_text(model.Get(), "\n_no_such", "broken", nullptr, &evaluated));
  set_template_engine(previous);
  EXPECT_FALSE(evaluated);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.find("broken\nLine: 2\ninvalid command name \"_no_such\""),
            std::string::npos)
      << boxes.Shown()[0].text;
}

// A model's own trigger template, the way a generation meets it: the trigger
// fails with the message, and neither the program's effect nor the script appears.
TEST_F(TclObjTest, AModelsTriggerTemplateCannotStartAProgram) {
  AddEntity(101, "P");
  const std::string marker = dataFolder + "/started";
  const int32_t own = AddTrigger(0, 101,
                                 {{"NAME", "T_OWN"},
                                  {"EVENT", "BI"},
                                  {"ACTION", "T"},
                                  {"TEMPLATE", "_emit {SET @a = 1;}\nexec touch {" + marker + "}"}});
  tRef<tDescriptor> trigger(model->GetEntTriggerById(own));
  ASSERT_TRUE(trigger);
  const std::string script = dataFolder + "/trigger.sql";
  model->CurrentOutputFile = script.c_str();
  EXPECT_FALSE(model->GenerateTriggerCode(&Engine(), trigger.Get()));
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_FALSE(std::filesystem::exists(script));
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_NE(boxes.Shown().back().text.find("\"exec\" is not allowed in templates"), std::string::npos)
      << boxes.Shown().back().text;
}

}  // namespace

}  // namespace tcl_obj_test
