// Trigger code of a model: which relationships need RI code in which trigger, the order in which
// the trigger elements run, typed and template triggers, the watched columns, declarability and
// the upkeep of procedures whose template is gone. The model's DBMS gets elements of the test's
// own whose templates echo a marker, so the generated text shows what ran and for which object.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_host.h"
#include "codegen/triggers/name_pair.h"
#include "dictionary/core/relation_support.h"
#include "foundation/num_list.h"
#include "model/data_model.h"
#include "tests/codegen/template_fixture.h"
#include "tests/model/model_test_support.h"
#include "tests/support/model_rows.h"
#include "tests/support/temp_folder.h"

namespace trigger_code_test {

namespace {

using model_rows::tValues;

constexpr int32_t kElementBase = 9000;  // element n has IDENTIFIER and template 9000 + n (no shipped set's)
constexpr int32_t kElements[] = {3, 4, 5, 6, 7, 8, 9, 10, 14, 17, 19, 23, 24, 25, 26, 34, 35, 37, 38, 39, 40};
constexpr int32_t kUserTemplate = 9999;  // a template of element 3 a relationship may choose

struct tRel {
  char del = 'I', upd = 'I', ins = 'I', updc = 'I';
  int32_t delTemplate = 0, updTemplate = 0, insTemplate = 0, updcTemplate = 0;
  bool links = true;
  bool normal = true;
};

class TriggerCodeTest : public template_test::tTemplateTest {
 protected:
  const char* Dbms() const override { return "ORACLE"; }
  void PrepareData() override {
    // The test makes its own elements and trigger section: the shipped ones of ORACLE go first.
    model_test::delete_rows(dataFolder + "/ddtrgelm", "DB", {"ORACLE"});
    model_test::delete_rows(dataFolder + "/ddl", "DBMS", {"ORACLE"});
    if (HasFatalFailure()) return;
    for (const int32_t number : kElements) {
      const int32_t id = kElementBase + number;
      model_test::append_row(dataFolder + "/ddtrgelm", {{"IDENTIFIER", std::to_string(id)},
                                                        {"DB", "ORACLE"},
                                                        {"T_ELEMENT", std::to_string(number)},
                                                        {"DEF_TEM_ID", std::to_string(id)},
                                                        {"CUR_TEM_ID", std::to_string(id)},
                                                        {"DECLARATIV", number == 3 ? "T" : "F"}});
      model_test::append_row(dataFolder + "/ddtempl",
                             {{"IDENTIFIER", std::to_string(id)},
                              {"I_ELEMENT", std::to_string(id)},
                              {"NAME", "E" + std::to_string(number)},
                              {"TEMPLATE", "_echo \"E" + std::to_string(number) + ":[_cur_object] \""}});
    }
    model_test::append_row(dataFolder + "/ddtempl", {{"IDENTIFIER", std::to_string(kUserTemplate)},
                                                     {"I_ELEMENT", std::to_string(kElementBase + 3)},
                                                     {"NAME", "USER"},
                                                     {"TEMPLATE", "_echo \"USER:[_cur_object] \""}});
    model_test::append_row(dataFolder + "/ddl", {{"DBMS", "ORACLE"},
                                                 {"OBJECT", "TRIGGER"},
                                                 {"TYPE", "CREATE"},
                                                 {"ACTION", "0"},
                                                 {"CODE", "_emit \"DDL<$::_trig_code>\""}});
  }
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    engine.Reset(new tTclObj);
  }

  // A field named F<identifier> of the system's default type, a key field or not, drawing its
  // values from a sequence when one is given (as the field's sheet sets it).
  void AddField(int32_t id, int32_t entity, int32_t number, bool key, int32_t sequence = 0) {
    const std::string name = "F" + std::to_string(id);
    tTemplateTest::AddField(entity, number, {id, name.c_str(), "", 0, 0, key});
    if (sequence == 0) return;
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(model->GetFieldById(id)));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->PutFieldLong(sequence, field->Column("I_SEQUENCE")));
    field->Flush();
  }
  // A non-identifying relationship with its rules and chosen templates; the child field is
  // matched to the parent's key field where the parent has a key.
  void AddRelation(int32_t id, int32_t parent, int32_t child, const tRel& rel, int32_t childField,
                   int32_t parentField) {
    auto letter = [](char rule) { return std::string(1, rule); };
    tTemplateTest::AddRelation(id, parent, child, '1', {{childField, parentField}},
                               {{"NAME", "R" + std::to_string(id)},
                                {"NORMAL", rel.normal ? "T" : "F"},
                                {"RI_TRIGGER", "T"},
                                {"E_DEL_RULE", letter(rel.del)},
                                {"E_UPD_RULE", letter(rel.upd)},
                                {"E_INS_RULE", letter(rel.ins)},
                                {"E_UPDC_RUL", letter(rel.updc)},
                                {"I_DELETE", std::to_string(rel.delTemplate)},
                                {"I_UPDATE_P", std::to_string(rel.updTemplate)},
                                {"I_INSERT", std::to_string(rel.insTemplate)},
                                {"I_UPDATE_C", std::to_string(rel.updcTemplate)}});
  }
  void AddTrigger(int32_t id, int32_t entity, const std::string& event, const std::string& action,
                  const tValues& more = {}) {
    tValues values = {{"NAME", "T" + std::to_string(id)}, {"EVENT", event}, {"ACTION", action}};
    values.insert(values.end(), more.begin(), more.end());
    tTemplateTest::AddTrigger(id, entity, values);
  }

  // The trigger's code generated into memory, with the generation's answer.
  std::pair<bool, std::string> Generate(int32_t triggerId) {
    model->CurrentOutputFile = "##^##";
    model->OutputText = "";
    model->CurrentObject = 0;
    tRef<tDescriptor> trigger(model->GetEntTriggerById(triggerId));
    EXPECT_TRUE(trigger) << triggerId;
    EXPECT_TRUE(engine->RunInitScript(model.Get()));
    const bool ok = model->GenerateTriggerCode(engine.Get(), trigger.Get());
    return {ok, model->OutputText.Str()};
  }

  // The result of a script that must succeed.
  std::string Answer(const std::string& script) {
    const bool ok = engine->EvalScript(script.c_str(), model.Get());
    EXPECT_TRUE(ok) << script << "\n" << engine->GetResult().Str();
    return engine->GetResult().Str();
  }
  void PutTemplate(tDescriptor* trigTemplate, const std::string& text) {
    ASSERT_TRUE(put_field_text(trigTemplate, "TEMPLATE", text.c_str()));
    trigTemplate->Flush();
  }

  std::vector<int64_t> Values(tNumList* list) {
    std::unique_ptr<tNumList> owned(list);
    std::vector<int64_t> values;
    for (int32_t index = 0; owned && index < owned->Count(); ++index) values.push_back(owned->Get(index));
    return values;
  }
};

// Replaces "{1}", "{2}" ... by the relationship identifiers of a case.
std::string with_ids(std::string text, int32_t firstRelation) {
  for (int n = 1; n <= 4; ++n) {
    const std::string mark = "{" + std::to_string(n) + "}";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
      text.replace(at, mark.size(), std::to_string(firstRelation + n - 1));
  }
  return text;
}

TEST_F(TriggerCodeTest, ElementsRunInOrderForTheRelationshipsThatNeedThem) {
  struct tCase {
    const char* name;
    const char* event;
    bool onChild;  // the trigger belongs to the relationships' child, else their parent
    std::vector<tRel> rels;
    const char* code;  // the generated text; {n} is the n-th relationship of the case
    bool ri;           // TriggerNeedsCode's RI flag
  };
  const tCase cases[] = {
      {"before delete, restrict", "BD", false, {{.del = 'R'}}, "E7:0 E4:{1} E9:0 ", true},
      {"after delete, cascade set null set default in rule order",
       "AD",
       false,
       {{.del = 'D'}, {.del = 'N'}, {.del = 'C'}},
       "E8:0 E3:{3} E6:{2} E5:{1} E10:0 ",
       true},
      {"plain delete: before part then after part",
       "D",
       false,
       {{.del = 'C'}, {.del = 'R'}},
       "E7:0 E4:{2} E3:{1} E9:0 ",
       true},
      {"plain update of a parent: elements 37 and 39 frame 23, 26, 25",
       "U",
       false,
       {{.upd = 'D'}, {.upd = 'C'}, {.upd = 'N'}},
       "E37:0 E23:{2} E26:{3} E25:{1} E39:0 ",
       true},
      {"before update of a child, no change", "BU", true, {{.updc = 'G'}}, "E37:0 E35:{1} E39:0 ", true},
      {"before update of a child, restrict then no change",
       "BU",
       true,
       {{.updc = 'G'}, {.updc = 'R'}},
       "E37:0 E34:{2} E35:{1} E39:0 ",
       true},
      {"after update of a parent, cascade", "AU", false, {{.upd = 'C'}}, "E38:0 E23:{1} E40:0 ", true},
      {"before update of a parent takes only restrict", "BU", false, {{.upd = 'C'}}, "", false},
      {"before insert of a child", "BI", true, {{.ins = 'R'}}, "E17:0 E14:{1} E19:0 ", true},
      {"plain insert of a child", "I", true, {{.ins = 'R'}}, "E17:0 E14:{1} E19:0 ", true},
      {"after insert never", "AI", true, {{.ins = 'R'}}, "", false},
      {"template -1 adds nothing", "AD", false, {{.del = 'C', .delTemplate = -1}}, "", false},
      {"a chosen template",
       "AD",
       false,
       {{.del = 'C', .delTemplate = kUserTemplate}},
       "E8:0 USER:{1} E10:0 ",
       true},
      {"a chosen template that is gone falls back on the element",
       "AD",
       false,
       {{.del = 'C', .delTemplate = 2998}},
       "E8:0 E3:{1} E10:0 ",
       true},
      {"no foreign-key links", "AD", false, {{.del = 'C', .links = false}}, "", false},
      {"unnormalised: needs the trigger, gets no code",
       "AD",
       false,
       {{.del = 'C', .normal = false}},
       "E8:0 E10:0 ",
       true},
      {"ignore", "D", false, {{.del = 'I'}}, "", false},
  };
  int32_t base = 1000;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    base += 10;
    const int32_t parent = base, child = base + 1, firstRelation = base + 100;
    AddEntity(parent, "P" + std::to_string(base));
    AddEntity(child, "C" + std::to_string(base));
    // A parent without a key gives its relationships no foreign-key links.
    const bool keyed = std::all_of(c.rels.begin(), c.rels.end(), [](const tRel& rel) { return rel.links; });
    AddField(base + 300, parent, 1, keyed);
    int32_t number = 0;
    for (const tRel& rel : c.rels) {
      const int32_t field = base + 301 + number;
      AddField(field, child, ++number, false);
      AddRelation(firstRelation + number - 1, parent, child, rel, field, base + 300);
    }
    const int32_t trigger = model->PeekId(ID_TRG);  // past the entities' integrity triggers
    AddTrigger(trigger, c.onChild ? child : parent, c.event, "X");
    tRef<tDescriptor> row(model->GetEntTriggerById(trigger));
    bool ri = true;
    EXPECT_EQ(model->TriggerNeedsCode(trigger, ri), std::string(c.code) != "");
    EXPECT_EQ(ri, c.ri);
    EXPECT_EQ(model->NeedsRiTrigger(row.Get()), c.ri);
    const auto [ok, code] = Generate(trigger);
    EXPECT_TRUE(ok);
    EXPECT_EQ(code, with_ids(c.code, firstRelation));
    EXPECT_EQ(model->CurrentTrigger, trigger);
    EXPECT_TRUE(boxes.Shown().empty());
  }
}

TEST_F(TriggerCodeTest, AnInsertTriggerFillsSequenceFieldsWithoutRelationships) {
  AddEntity(101, "NUMBERED");
  AddField(401, 101, 1, true, 7);
  AddTrigger(9501, 101, "BI", "X");
  bool ri = true;
  EXPECT_TRUE(model->TriggerNeedsCode(9501, ri));
  EXPECT_FALSE(ri);
  EXPECT_EQ(Generate(9501).second, "E17:0 E19:0 ");
  EXPECT_EQ(Answer("_ent_has_sequence 101"), "TRUE");
}

TEST_F(TriggerCodeTest, AFailingHeaderStopsAfterOneWarning) {
  AddEntity(101, "P");
  AddEntity(102, "C");
  AddField(401, 101, 1, true);
  AddField(402, 102, 1, false);
  AddRelation(301, 101, 102, {.del = 'C'}, 402, 401);
  AddTrigger(9501, 101, "AD", "X");
  tRef<tDescriptor> header(model->GetTrigTemplateById(kElementBase + 8));
  ASSERT_TRUE(header);
  PutTemplate(header.Get(), "error {header broke}");
  const auto [ok, code] = Generate(9501);
  EXPECT_FALSE(ok);
  EXPECT_EQ(code, "");  // neither the RI code nor the footer
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.find("E8"), std::string::npos) << boxes.Shown()[0].text;
  EXPECT_NE(boxes.Shown()[0].text.find("header broke"), std::string::npos) << boxes.Shown()[0].text;
}

TEST_F(TriggerCodeTest, TypedAndTemplateTriggers) {
  AddEntity(101, "P");
  AddEntity(102, "C");
  AddField(401, 101, 1, true);
  AddField(402, 102, 1, false);
  AddRelation(301, 101, 102, {.del = 'R'}, 402, 401);
  AddTrigger(9501, 101, "BD", "I", {{"CODE", "ignored"}});
  AddTrigger(9502, 101, "BD", "C", {{"CODE", ""}});
  AddTrigger(9503, 101, "BD", "C", {{"CODE", "  line one;\n\tline two "}});
  // The template calls the RI code of its trigger between its own texts.
  AddTrigger(9504, 101, "BD", "T", {{"TEMPLATE", "_echo \"<[_cur_trigger]|\"; RI; _echo \">\""}});
  AddTrigger(9505, 101, "BD", "T", {{"TEMPLATE", "_echo partial; error {template broke}"}});

  const std::string file = temp / "out.sql";
  auto run = [&](int32_t id) {
    std::filesystem::remove(file);
    model->CurrentOutputFile = file.c_str();
    model->OutputText = "kept";
    model->CurrentObject = 77;
    tRef<tDescriptor> trigger(model->GetEntTriggerById(id));
    const bool ok = model->GenerateTriggerCode(engine.Get(), trigger.Get());
    // A template trigger leaves the run's context as it found it.
    EXPECT_EQ(std::string(model->CurrentOutputFile.Str()), file) << id;
    EXPECT_EQ(std::string(model->OutputText.Str()), "kept") << id;
    EXPECT_EQ(model->CurrentObject, 77) << id;
    return std::make_pair(ok, std::filesystem::exists(file) ? read_file(file) : std::string("<none>"));
  };
  ASSERT_TRUE(engine->RunInitScript(model.Get()));
  model->CurrentTrigger = 9;
  EXPECT_EQ(run(9501), std::make_pair(true, std::string("<none>")));
  EXPECT_EQ(model->CurrentTrigger, 9);  // ignored triggers leave it
  EXPECT_EQ(run(9502), std::make_pair(true, std::string("<none>")));
  EXPECT_EQ(model->CurrentTrigger, 9502);
  EXPECT_EQ(run(9503), std::make_pair(true, std::string("DDL<  line one;\n\tline two >")));
  EXPECT_EQ(run(9504), std::make_pair(true, std::string("DDL<<9504|E4:301 >>")));
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(run(9505), std::make_pair(false, std::string("<none>")));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.find("TRIGGER - T9505"), std::string::npos) << boxes.Shown()[0].text;
}

TEST_F(TriggerCodeTest, WatchedColumnsAndTheirCommands) {
  // 102 is the child of 101 (its key field 412 is also the foreign key) and the parent of 103.
  AddEntity(101, "P");
  AddEntity(102, "M");
  AddEntity(103, "C");
  AddField(411, 101, 1, true);
  AddField(412, 102, 1, true);
  AddField(413, 102, 2, true);
  AddField(414, 102, 3, false);
  AddField(415, 103, 1, false);
  AddField(416, 103, 2, false);
  AddRelation(301, 101, 102, {.ins = 'R', .updc = 'R'}, 412, 411);
  // The composite key of 102 migrates into 415 and 416.
  tTemplateTest::AddRelation(302, 102, 103, '1', {{415, 412}, {416, 413}},
                             {{"NAME", "R302"},
                              {"RI_TRIGGER", "T"},
                              {"E_DEL_RULE", "I"},
                              {"E_UPD_RULE", "C"},
                              {"E_INS_RULE", "R"},
                              {"E_UPDC_RUL", "R"},
                              {"I_UPDATE_C", "-1"}});
  AddTrigger(9501, 102, "BU", "X");
  AddTrigger(9502, 102, "BI", "X");
  AddTrigger(9503, 103, "BI", "X");
  AddTrigger(9504, 103, "BU", "X");
  AddTrigger(9505, 102, "AD", "X");

  EXPECT_EQ(Values(model->GetTriggerUpdateColumns(9501)), (std::vector<int64_t>{412, 413}));
  EXPECT_EQ(Values(model->GetTriggerInsertColumns(9502)), (std::vector<int64_t>{412}));
  EXPECT_EQ(Values(model->GetTriggerInsertColumns(9503)), (std::vector<int64_t>{415, 416}));
  EXPECT_EQ(Values(model->GetTriggerUpdateColumns(9504)), (std::vector<int64_t>{}));  // template -1
  EXPECT_EQ(Values(model->GetTriggerInsertColumns(9501)), (std::vector<int64_t>{}));
  EXPECT_EQ(Values(model->GetTriggerUpdateColumns(9505)), (std::vector<int64_t>{}));
  EXPECT_EQ(model->GetTriggerUpdateColumns(999), nullptr);
  EXPECT_EQ(model->GetTriggerInsertColumns(999), nullptr);

  model->CurrentTrigger = 9501;
  EXPECT_EQ(Answer("_trig_cols"), "{  412} {  413}");
  EXPECT_EQ(Answer("_need_ri_trigger 9501"), "TRUE");
  model->CurrentTrigger = 9503;
  EXPECT_EQ(Answer("_trig_insert_cols anything"), "{  415} {  416}");
  model->CurrentTrigger = 999;
  EXPECT_EQ(Answer("_trig_cols"), "");
  EXPECT_EQ(Answer("_need_ri_trigger 9505"), "FALSE");
  EXPECT_EQ(Answer("_need_ri_trigger 999"), "FALSE");
  EXPECT_EQ(Answer("RI"), "");  // no current trigger: nothing runs
}

TEST_F(TriggerCodeTest, DeclarabilityFollowsTheElements) {
  struct tCase {
    int32_t event;
    char rule;
    bool ignoreCounts;
    bool declarative;
    bool declarable;
  };
  const tCase cases[] = {
      {0, 'C', true, true, true},    // element 3 is declarative
      {0, 'N', true, false, false},  // element 6 is not
      {0, 'R', true, false, true},   // restrict is declarable everywhere
      {2, 'R', true, false, true},  {0, 'I', true, true, true},
      {0, 'I', false, false, true},  // ignore has no element of its own
      {2, 'D', true, false, false}, {2, 'X', true, false, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.rule) + " of event " + std::to_string(c.event));
    EXPECT_EQ(model->IsDeclarativeRule(c.event, c.rule, c.ignoreCounts), c.declarative);
    EXPECT_EQ(model->CanDeclareRule(c.event, c.rule), c.declarable);
  }
}

TEST_F(TriggerCodeTest, ProceduresWhoseTemplateIsGoneKeepTheirOwnText) {
  AddEntity(101, "P");
  AddRow(model_rows::kPrc,
         {{"IDENTIFIER", "601"}, {"NAME", "FREE"}, {"I_ENTITY", "0"}, {"I_TEMPLATE", "88888"}});
  AddRow(model_rows::kPrc, {{"IDENTIFIER", "602"},
                            {"NAME", "OF_ENTITY"},
                            {"I_ENTITY", "101"},
                            {"I_TEMPLATE", "88888"},
                            {"TEMPLATE", "own text"}});
  AddRow(model_rows::kPrc,
         {{"IDENTIFIER", "603"}, {"NAME", "PLAIN"}, {"I_ENTITY", "101"}, {"I_TEMPLATE", "0"}});
  model->CheckProcedureTemplates(false);
  EXPECT_EQ(Column(model_rows::kPrc, "IDENTIFIER"), (std::vector<std::string>{"601", "602", "603"}));
  EXPECT_EQ(Column(model_rows::kPrc, "I_TEMPLATE"), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(Column(model_rows::kPrc, "TEMPLATE"), (std::vector<std::string>{"", "own text", ""}));
  // Without force it runs once per open model.
  PutRow(model_rows::kPrc, 1, "I_TEMPLATE", "88888");
  model->CheckProcedureTemplates(false);
  EXPECT_EQ(RowText(model_rows::kPrc, 1, "I_TEMPLATE"), "88888");
  model->CheckProcedureTemplates(true);
  EXPECT_EQ(RowText(model_rows::kPrc, 1, "I_TEMPLATE"), "0");
}

}  // namespace

namespace {

TEST(NamePairTest, NamesAreTrimmedAndUpperCasedTheStoredTextsNot) {
  const std::vector<tNamePair> pairs = {{"orders", "id"}, {"ORDERS", "ID"}, {"ORDERS", "NO"}};
  EXPECT_EQ(find_name_pair(pairs, "  orders ", "id"), 2);
  EXPECT_EQ(find_name_pair(pairs, "ORDERS", " no"), 3);
  EXPECT_EQ(find_name_pair(pairs, "ORDERS", "QTY"), 0);
  EXPECT_EQ(find_name_pair({}, "ORDERS", "ID"), 0);
}

}  // namespace

}  // namespace trigger_code_test
