// The template commands over a small fixture model, each case a script and its answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/commands/command_support.h"
#include "model/data_model.h"
#include "platform/os/path.h"
#include "tests/codegen/template_fixture.h"

namespace template_commands_test {

namespace {

using template_test::tFieldRow;

struct tScriptCase {
  const char* script;
  bool ok;
  const char* answer;
};

// CUSTOMER (101, record 1) with ID, NAME, ACTIVE in field-number order ID, NAME, ACTIVE;
// ORDERS (102, record 2) with ORDER_ID; an index of CUSTOMER with two members; a relationship
// CUSTOMER -> ORDERS whose links name ORDER_ID and a deleted field; a model domain; a job.
class TemplateCommandsTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(101, "CUSTOMER");
    AddEntity(102, "ORDERS");
    AddField(101, 2, {401, "NAME", "VARCHAR(*)", 40});
    AddField(101, 1, {402, "ID", "INT", 11, 0, true, false});
    AddField(101, 3, {403, "ACTIVE", "DECIMAL(,)", 10, 2});
    AddField(102, 1, {404, "ORDER_ID", "INT", 11, 0, true, false});
    AddIndex(101, 501, 1, "CUSTOMER_NAME", "U", false, {{401, false}, {402, true}});
    AddRow(model_rows::kRel, {{"IDENTIFIER", "301"}, {"I_PARENT", "101"}, {"I_CHILD", "102"}});
    AddRow(model_rows::kFk, {{"I_RELATION", "301"}, {"I_FIELD", "999"}});
    AddRow(model_rows::kFk, {{"I_RELATION", "301"}, {"I_FIELD", "404"}});
    AddRow(model_rows::kDom, {{"IDENTIFIER", "12"}, {"D_NAME", "MONEY_T"}, {"DBMS", "MYSQL 5"}});
    PutRow(model_rows::kEnt, 1, "DESCRIPT", "  first line\r\nsecond line  ");
    AddRow(kDdCod, {{"IDENTIFIER", "1001"},
                    {"TITLE", "Appender"},
                    {"MODE", "A"},
                    {"SCRIPT", "out.sql"},
                    {"PARAMETERS", "a, b"}});
    AddRow(kDdCod, {{"IDENTIFIER", "1002"},
                    {"TITLE", "Writer"},
                    {"MODE", "N"},
                    {"SCRIPT", "  job.sql  "},
                    {"PARAMETERS", "x,y,"}});
    AddRow(kDdCod, {{"IDENTIFIER", "1003"}, {"TITLE", "Bare"}, {"MODE", "R"}});
  }

  void Check(const std::vector<tScriptCase>& cases) {
    for (const tScriptCase& each : cases) {
      auto [ok, result] = Eval(each.script);
      EXPECT_EQ(ok, each.ok) << each.script << "\n" << result;
      EXPECT_EQ(result, each.answer) << each.script;
    }
  }
};

TEST_F(TemplateCommandsTest, ArgumentCountsAnswerMessage33000) {
  const std::vector<tScriptCase> cases = {
      {"_get_ent 101 102", false, "Wrong number of arguments in procedure _get_ent. expect 1,  but got 2"},
      {"_ent_list x", false, "Wrong number of arguments in procedure _ent_list. expect 0,  but got 1"},
      {"_fld_list", false, "Wrong number of arguments in procedure _fld_list. expect 1,  but got 0"},
      {"_fld_list 1 2", false, "Wrong number of arguments in procedure _fld_list. expect 1,  but got 2"},
      {"_get_attr DDENT 1 NAME", false,
       "Wrong number of arguments in procedure _get_attr. expect 4,  but got 3"},
      {"_upd_ent 101 NAME", false, "Wrong number of arguments in procedure _upd_ent. expect 3,  but got 2"},
      {"_get_field_by_name 101", false,
       "Wrong number of arguments in procedure _get_field_by_name. expect 2,  but got 1"},
      {"output_file now", false, "Wrong number of arguments in procedure output_file. expect 0,  but got 1"},
      {"_echo", false, "Wrong number of arguments in procedure _echo. expect 1,  but got 0"},
      {"progress 10", false, "Wrong number of arguments in procedure progress. expect 2,  but got 1"},
  };
  Check(cases);
  // The two commands that take any count.
  EXPECT_EQ(Answer("_check_data_entities_list a b"), "101 1 102 2");
  EXPECT_EQ(Answer("_model_path a b c"), Answer("_model_path"));
}

TEST_F(TemplateCommandsTest, AttributesAreTypedAndTrimmed) {
  Check({
      {"_get_attr DDENT 2 NAME x", true, "ORDERS"},
      {"_get_attr DDENT 1 DESCRIPT x", true, "first line\r\nsecond line"},
      {"_get_attr DDFLD 2 P_KEY x", true, "TRUE"},
      {"_get_attr DDFLD 1 P_KEY x", true, "FALSE"},
      {"_get_attr DDFLD 1 LEN x", true, "40"},
      {"_get_attr DDENT 2 I_DBC x", true, "0"},     // empty number
      {"_get_attr DDENT 2 VFP_TITLE x", true, ""},  // empty text
      {"_get_attr DDENT 0 NAME x", true, ""},       // a reader's "not found"
      {"_get_attr DDENT -1 NAME x", true, ""},
      {"_get_attr DDENT 3 NAME x", false, "record out of range"},
      {"_get_attr ddent 1 NAME x", false, ""},
      {"_get_attr DDNOPE 1 NAME x", false, ""},
      {"_get_attr DDENT 1 NOPE x", false, "NOPE: Not a valid Attribute"},
      {"_get_attr DDGLB 1 dbms x", true, "MYSQL 5"},
      {"_get_attr DDGLB 7 NUMBASED x", true, "FALSE"},
      {"_get_attr DDGLB 1 NOPE x", true, ""},
      {"_get_attr DDDOM 1 D_NAME DOM00012", true, "MONEY_T"},
      {"_get_attr DDDOM [lindex [_get_dom 92201] 1] D_NAME DOM92201", true, "VARCHAR(*)"},
      {"_get_attr DDDOM [lindex [_get_dom 92201] 1] TYPE DOM92201", true, "C"},
  });
  // Truth words are the script's to choose, read when the command answers.
  Answer("set defaults(true) 1; set defaults(false) no");
  Check({{"_get_attr DDFLD 2 P_KEY x", true, "1"},
         {"_get_attr DDFLD 1 P_KEY x", true, "no"},
         {"create_indexes", true, "1"}});
}

// Field types the dictionary tables lack (dates) and logical spellings, through the typed
// answer itself.
TEST_F(TemplateCommandsTest, TypedAnswersFollowTheDefaultsArray) {
  struct tTypedCase {
    char type;
    const char* text;
    const char* answer;
  };
  const tTypedCase cases[] = {
      {'D', "", "  /  /  "}, {'D', "20240229", "20240229"},
      {'N', "", "0"},        {'N', "12", "12"},
      {'C', "", ""},         {'L', "", "FALSE"},
      {'L', "F", "FALSE"},   {'L', "T", "TRUE"},
      {'L', "Y", "TRUE"},    {'L', "?", "TRUE"},
      {'M', "x y", "x y"},
  };
  Tcl_Interp* interp = Engine().Interp();
  for (const tTypedCase& each : cases) {
    set_typed_result(interp, each.type, each.text);
    EXPECT_EQ(std::string(Tcl_GetStringResult(interp)), each.answer) << each.type << " " << each.text;
  }
  Answer("set defaults(emptydate) {}");
  set_typed_result(interp, 'D', "");
  EXPECT_EQ(std::string(Tcl_GetStringResult(interp)), "");
}

TEST_F(TemplateCommandsTest, ReadersAnswerObjectReferences) {
  Check({
      {"_get_ent 102", true, "102 2"},
      {"_get_ent 999", true, "999 -1"},
      {"_get_ent abc", true, "0 -1"},
      {"_get_ent { 102x}", true, "102 2"},
      {"_get_fld 404", true, "404 4"},
      {"_get_idx 501", true, "501 1"},
      {"_get_rel 301", true, "301 1"},
      {"_get_dom 12", true, "12 1"},
      {"_get_dom 77", true, "77 -1"},
      {"_get_model", true, "1 1"},
      {"_get_ent_by_name orders", true, "102 2"},
      {"_get_ent_by_name NOPE", true, ""},
      {"_get_field_by_name 101 active", true, "403 3"},
      {"_get_field_by_name 102 ACTIVE", true, ""},
      {"_get_domain_by_name money_t", true, "12 1"},
      {"expr {[_get_rule 5] eq [_get_def 5]}", true, "1"},
  });
}

TEST_F(TemplateCommandsTest, ListsFollowTheirOrders) {
  model->CheckDataEntities = {};
  Check({
      {"_ent_list", true, "101 1 102 2"},
      {"_fld_list 101", true, "402 2 401 1 403 3"},  // field-number order
      {"_fld_list 0", true, "401 1 402 2 403 3 404 4"},
      {"_fld_list abc", true, "401 1 402 2 403 3 404 4"},
      {"_fld_list {}", true, "401 1 402 2 403 3 404 4"},
      {"_fld_list 999", true, ""},
      {"_idx_list 101", true, "501 1"},
      {"_idx_elem_list 501", true, "1 1 2 2"},  // members have no identifier: running numbers
      {"_out_rel_list 101", true, "301 1"},
      {"_in_rel_list 102", true, "301 1"},
      {"_in_rel_list 0", true, ""},
      {"_rel_fkeys 301", true, "404 4"},  // the link to a deleted field adds nothing
      {"_dom_list", true, "12 1"},
      {"_check_data_entities_list", true, "101 1 102 2"},
  });
  model->CheckDataEntities = {102, 999};
  EXPECT_EQ(Answer("_check_data_entities_list"), "102 2");
}

TEST_F(TemplateCommandsTest, OutputMessagesAndProgress) {
  model->OutputText = "";
  Answer("_echo a; _echo {}; _echo b");
  EXPECT_EQ(std::string(model->OutputText.Str()), "ab");
  Answer("_message {step one}");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"heading:", "message:step one"}));
  agent->steps.clear();
  const int32_t endsBefore = agent->progressEnds;
  Answer("start_progress Tables; progress {table A} 42.9; progress B -3.7; end_progress");
  EXPECT_EQ(agent->progressTitle, "Tables");
  EXPECT_EQ(agent->steps, (std::vector<std::pair<std::string, int32_t>>{{"table A", 42}, {"B", -3}}));
  EXPECT_EQ(agent->progressEnds, endsBefore + 1);
}

TEST_F(TemplateCommandsTest, ContextAndJobCommands) {
  model->CurrentOutputFile = "/tmp/script.sql";
  model->CurrentObject = 101;
  model->CurrentTrigger = 7;
  model->CurrentObjectName = "CUSTOMER";
  model->CurrentObjectParentName = "";
  model->CurrentOwner = "shop";
  model->CurrentObjectOwner = "dbo";
  model->CurrentText = "select 1";
  model->DropData = "old";
  model->SelectParams.RemoveAll();
  model->SelectParams.Add("shop");
  model->SelectParams.Add("CUSTOMER");
  model->CheckExist = true;
  model->CreateIndexes = false;
  Check({
      {"output_file", true, "/tmp/script.sql"},
      {"_cur_output_file", true, "/tmp/script.sql"},
      {"template_name", true, ""},
      {"param_list", true, ""},
      {"param_as_string", true, ""},
      {"_cur_object", true, "101"},
      {"_cur_trigger", true, "7"},
      {"get_current_object_name", true, "CUSTOMER"},
      {"get_current_object_parent_name", true, ""},
      {"get_owner", true, "shop"},
      {"get_current_object_owner", true, "dbo"},
      {"get_current_text", true, "select 1"},
      {"get_drop_data", true, "old"},
      {"get_select_params 0", true, ""},
      {"get_select_params 1", true, "shop"},
      {"get_select_params 2", true, "CUSTOMER"},
      {"get_select_params 3", true, ""},
      {"check_exist", true, "TRUE"},
      {"create_pk", true, "TRUE"},
      {"create_ak", true, "TRUE"},
      {"create_indexes", true, "FALSE"},
      {"create_checks", true, "TRUE"},
      {"_odbc_param_list", true, ""},
  });
  // Modes "R" and "A" write into this process's temporary file in the model's work folder; the
  // output file of another mode is the job's SCRIPT in the model folder.
  const std::string tempFile = native_path(std::string(tString(model->GetWorkFolder()).Str()) + "/temp.tcl");
  const std::string modelFolder = tString(model->GetFolder()).Str();
  struct tJobCase {
    int32_t job;
    std::string output;
    const char* title;
    const char* params;
    const char* paramText;
  };
  const tJobCase jobs[] = {
      {1001, "", "Appender", "a { b}", "a, b"},
      {1002, native_path(modelFolder + "/job.sql"), "Writer", "x y", "x,y,"},
      {1003, "", "Bare", "{}", ""},
      {4711, "/tmp/script.sql", "", "", ""},  // a job that is gone: as outside a job
  };
  for (const tJobCase& job : jobs) {
    model->CurrentJob = job.job;
    const std::string output = Answer("output_file");
    if (job.job == 1001 || job.job == 1002 || job.job == 1003) {
      EXPECT_EQ(native_path(output), tempFile) << job.job;
    } else {
      EXPECT_EQ(output, job.output) << job.job;
    }
    EXPECT_EQ(Answer("template_name"), job.title) << job.job;
    EXPECT_EQ(Answer("param_list"), job.params) << job.job;
    EXPECT_EQ(Answer("param_as_string"), job.paramText) << job.job;
  }
  model->OdbcParams = "a|b||";
  EXPECT_EQ(Answer("_odbc_param_list"), "a b {}");
}

TEST_F(TemplateCommandsTest, UpdatesFollowTheMetaDictionaryCategory) {
  struct tUpdateCase {
    const char* script;
    const char* answer;
    int32_t table;
    int32_t record;
    const char* field;
    const char* stored;
  };
  const tUpdateCase cases[] = {
      {"_upd_ent 101 PH_NAME customers", "1", model_rows::kEnt, 1, "PH_NAME", "customers"},  // M
      {"_upd_ent 101 IMPORTED T", "0", model_rows::kEnt, 1, "IMPORTED", "F"},                // I
      {"_upd_ent 101 NOPE x", "0", model_rows::kEnt, 1, "NAME", "CUSTOMER"},
      {"_upd_ent 999 PH_NAME x", "0", model_rows::kEnt, 2, "PH_NAME", ""},
      {"_upd_fld 401 COMMENTS {a [b] $c}", "1", model_rows::kFld, 1, "COMMENTS", "a [b] $c"},
      {"_upd_fld 401 I_ENTITY 102", "0", model_rows::kFld, 1, "I_ENTITY", "101"},
      {"_upd_idx 501 PH_NAME ix_name", "1", model_rows::kIdx, 1, "PH_NAME", "ix_name"},
      {"_upd_rel 301 TITLE owns", "1", model_rows::kRel, 1, "TITLE", "owns"},
      {"_upd_dom 12 PH_NAME money", "1", model_rows::kDom, 1, "PH_NAME", "money"},
      {"_upd_dom 12 CATEGORY 0", "0", model_rows::kDom, 1, "CATEGORY", ""},
  };
  PutRow(model_rows::kEnt, 1, "IMPORTED", "F");
  for (const tUpdateCase& each : cases) {
    EXPECT_EQ(Answer(each.script), each.answer) << each.script;
    EXPECT_EQ(RowText(each.table, each.record, each.field), each.stored) << each.script;
  }
}

}  // namespace

}  // namespace template_commands_test
