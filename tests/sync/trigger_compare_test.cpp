// The trigger comparison: model triggers of every action against database triggers, over trigger
// lists made in memory with the real template engine and the installed templates, and against a
// throwaway MariaDB that ran the model's own script.

#include "sync/compare/trigger_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "codegen/triggers/tcl_trigger_code_generator.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "sync/compare/sync_problems.h"
#include "sync/sync_tree.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/model/model_test_support.h"
#include "tests/sync/sync_compare_fixture.h"

namespace trigger_compare_test {

namespace {

using sync_test::node_lines;

// A model trigger as the user fills it in the triggers browser.
struct tModelTrigger {
  const char* name;
  const char* event;
  const char* action;
  const char* code = "";
  const char* templateText = "";
  const char* physicalName = "";
};

// A trigger as the database's catalog reports it.
struct tDatabaseTrigger {
  const char* name;
  const char* event;
  const char* text;
};

tRef<tOdbcTriggerList> trigger_list(const std::vector<tDatabaseTrigger>& triggers) {
  tRef<tOdbcTriggerList> list(new tOdbcTriggerList);
  for (const tDatabaseTrigger& wanted : triggers) {
    tRef<tOdbcTrigger> trigger(new tOdbcTrigger);
    trigger->Name = wanted.name;
    trigger->Event = wanted.event;
    trigger->Text = wanted.text;
    list->Add(trigger.Get());
  }
  return list;
}

// "@n" in an expected line stands for the identifier of the case's n-th model trigger.
std::string with_ids(std::string line, const std::vector<int32_t>& ids) {
  for (size_t at = 0; at < ids.size(); ++at) {
    const std::string token = "@" + std::to_string(at);
    for (size_t found = line.find(token); found != std::string::npos; found = line.find(token))
      line.replace(found, token.size(), std::to_string(ids[at]));
  }
  return line;
}

class TriggerCompareTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override { return {}; }
  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    previousGenerator = set_trigger_code_generator(&generatorSeam);
  }
  void TearDown() override {
    set_trigger_code_generator(previousGenerator);
    sync_test::tSyncCompareTest::TearDown();
  }

  // A new entity with the triggers; the triggers' identifiers in order.
  std::vector<int32_t> MakeEntity(const std::vector<tModelTrigger>& triggers, int32_t& entityId) {
    entityId = nextEntity_ += 10;
    AddEntity(entityId, "T" + std::to_string(entityId));
    std::vector<int32_t> ids;
    for (const tModelTrigger& trigger : triggers) {
      model_rows::tValues values = {
          {"NAME", trigger.name}, {"EVENT", trigger.event}, {"ACTION", trigger.action}};
      if (*trigger.code != '\0') values.emplace_back("CODE", trigger.code);
      if (*trigger.templateText != '\0') values.emplace_back("TEMPLATE", trigger.templateText);
      if (*trigger.physicalName != '\0') values.emplace_back("PH_NAME", trigger.physicalName);
      ids.push_back(AddTrigger(model->PeekId(ID_TRG) + 10, entityId, values));
    }
    return ids;
  }

  // The table node of the entity under a fresh root, owned by "shop".
  tSyncEntity* TableNode(int32_t entityId) {
    NewRoot();
    tSyncEntity* table = root->AddEntityNode("T", SameInDb, entityId, "", "", "", "");
    table->owner = "shop";
    return table;
  }

  tTclTriggerCodeGenerator generatorSeam;
  tTriggerCodeGenerator* previousGenerator = nullptr;

 private:
  int32_t nextEntity_ = 1000;
};

struct tCase {
  const char* title;
  std::vector<tModelTrigger> model;
  std::vector<tDatabaseTrigger> database;
  std::vector<std::string> nodes;
  tTriggerCompareFlags flags = {};
  const char* caseSens = "F";
  bool noList = false;  // the reader gave no list
};

// The installed MYSQL 5 templates: typed code and a template's output are bodies the server
// keeps between BEGIN and END, events come in words.
TEST_F(TriggerCompareTest, ModelTriggersAgainstTheDatabasesTriggers) {
  const tTriggerCompareFlags missing{true, true, false, false};
  const tTriggerCompareFlags withCase{false, true, false, true};
  const tTriggerCompareFlags unchecked{false, true, true, false};
  const std::vector<tCase> cases = {
      {"code that differs only in blanks, tabs, line breaks and back-quotes",
       {{"TR_A", "BI", "C", "SET NEW.`a` = 1;"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN\r\n\tSET  NEW.a=1;\r\nEND"}},
       {}},
      {"code that differs only in letter case",
       {{"TR_A", "BI", "C", "set new.a = 1;"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 1; END"}},
       {}},
      {"letter case with case-sensitive code",
       {{"TR_A", "BI", "C", "set new.a = 1;"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 1; END"}},
       {"Trigger|TR_A|2|@0|CODE|BEGIN\nset new.a = 1;\nEND|BEGIN SET NEW.a = 1; END|"},
       withCase},
      {"a body changed behind the model's back, compared upper-cased",
       {{"TR_A", "BI", "C", "SET NEW.a = 1;"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 2; END"}},
       {"Trigger|TR_A|2|@0|CODE|BEGIN\nSET NEW.A = 1;\nEND|BEGIN SET NEW.A = 2; END|"}},
      {"an ignored trigger leaves its database trigger to the missing ones",
       {{"TR_A", "BI", "I", "SET NEW.a = 1;"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 2; END"}},
       {"Trigger|TR_A|1|0||||"},
       missing},
      {"an ignored trigger without the missing ones checked",
       {{"TR_A", "BI", "I", "SET NEW.a = 1;"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 2; END"}},
       {}},
      {"a code trigger without code is not compared",
       {{"TR_A", "BI", "C", ""}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 2; END"}},
       {"Trigger|TR_A|1|0||||"},
       missing},
      {"a code trigger without code nor database trigger", {{"TR_A", "BI", "C", ""}}, {}, {}, missing},
      {"a trigger the database lacks, and a database trigger the model lacks",
       {{"TR_A", "BI", "C", "SET NEW.a = 1;"}},
       {{"TR_OTHER", "AFTER DELETE", "BEGIN END"}},
       {"Trigger|TR_A|0|@0||||", "Trigger|TR_OTHER|1|0||||"},
       missing},
      {"a name in other letter case matches without a difference",
       {{"Tr_a", "BI", "C", "SET NEW.a = 1;"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 1; END"}},
       {},
       missing},
      {"a name in other letter case in a case-sensitive model",
       {{"Tr_a", "BI", "C", "SET NEW.a = 1;"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 1; END"}},
       {"Trigger|Tr_a|2|@0|NAME|Tr_a|TR_A|TR_A"},
       missing,
       "T"},
      {"matched by the physical name",
       {{"Name Check", "BI", "C", "SET NEW.a = 1;", "", "TR_NAME_CHECK"}},
       {{"TR_NAME_CHECK", "BEFORE INSERT", "BEGIN SET NEW.a = 1; END"}},
       {"Trigger|Name Check|2|@0|NAME|Name Check|TR_NAME_CHECK|TR_NAME_CHECK"},
       missing},
      {"events compare exactly, in the model's letters",
       {{"TR_A", "bi", "C", "SET NEW.a = 1;"}, {"TR_B", "AU", "C", "SET @b = 1;"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 1; END"},
        {"TR_B", "BEFORE UPDATE", "BEGIN SET @b = 1; END"}},
       {"Trigger|TR_A|2|@0|EVENT|bi|BI|", "Trigger|TR_B|2|@1|EVENT|AU|BU|"}},
      {"events unchecked",
       {{"TR_A", "bi", "C", "SET NEW.a = 1;"}, {"TR_B", "AU", "C", "SET @b = 1;"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 1; END"},
        {"TR_B", "BEFORE UPDATE", "BEGIN SET @b = 1; END"}},
       {},
       unchecked},
      {"an event without timing is the before trigger its creation makes",
       {{"TR_A", "U", "C", "SET NEW.a = 1;"}},
       {{"TR_A", "BEFORE UPDATE", "BEGIN SET NEW.a = 1; END"}},
       {}},
      {"no list from the reader: only the model's triggers with code",
       {{"TR_A", "BI", "C", "SET NEW.a = 1;"}, {"TR_B", "BI", "C", ""}},
       {},
       {"Trigger|TR_A|0|@0||||"},
       missing,
       "F",
       true},
      {"a template trigger's output is its body",
       {{"TR_A", "BI", "T", "", "_echo \"SET NEW.a = 1;\""},
        {"TR_B", "BD", "T", "", "_echo \"SET @b = 1;\""}},
       {{"TR_A", "BEFORE INSERT", "BEGIN\nSET NEW.a = 1;\nEND"},
        {"TR_B", "BEFORE DELETE", "BEGIN SET @b = 2; END"}},
       {"Trigger|TR_B|2|@1|CODE|BEGIN\nSET @B = 1;\nEND|BEGIN SET @B = 2; END|"}},
      {"a failing trigger template: no code, but matched and its event compared",
       {{"TR_A", "BI", "T", "", "error boom"}},
       {{"TR_A", "AFTER INSERT", "BEGIN SET NEW.a = 2; END"}},
       {"Trigger|TR_A|2|@0|EVENT|BI|AI|"},
       missing},
      {"an automatic trigger with nothing to generate is left to the missing ones",
       {{"TR_A", "BI", "X"}},
       {{"TR_A", "BEFORE INSERT", "BEGIN SET NEW.a = 2; END"}},
       {"Trigger|TR_A|1|0||||"},
       missing},
      {"another action: only the event is compared",
       {{"TR_A", "BI", "Z", "SET NEW.a = 1;"}},
       {{"TR_A", "AFTER INSERT", "BEGIN SET NEW.a = 2; END"}},
       {"Trigger|TR_A|2|@0|EVENT|BI|AI|"},
       missing},
  };
  tSyncProblems problems(model.Get());
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.title);
    model->PutSetting("CASE_SENS", one.caseSens);
    int32_t entityId = 0;
    const std::vector<int32_t> ids = MakeEntity(one.model, entityId);
    tRef<tOdbcTriggerList> list(one.noList ? nullptr : trigger_list(one.database).Get());
    tSyncEntity* table = TableNode(entityId);
    model->CurrentObject = 77;
    compare_entity_triggers(model.Get(), entityId, list.Get(), one.flags, table);
    std::vector<std::string> expected;
    for (const std::string& line : one.nodes) expected.push_back(with_ids(line, ids));
    EXPECT_EQ(node_lines(*table), expected);
    EXPECT_EQ(model->CurrentObject, 0);
    // Differences and the database's own triggers belong to the table's owner.
    for (int32_t position = 1; position <= table->ChildCount(); ++position) {
      tSyncObject* node = table->Child(position);
      EXPECT_STREQ(node->owner.Str(), node->status == NotInDb ? "" : "shop") << node->name.Str();
    }
    if (list) {
      // Only the database triggers no compared model trigger took stay in the list.
      int32_t left = 0;
      for (const std::string& line : expected) left += line.find("|1|0|") != std::string::npos ? 1 : 0;
      if (one.flags.checkMissing) {
        EXPECT_EQ(list->Count(), left);
      }
    }
  }
  model->PutSetting("CASE_SENS", "F");
  // Only the failing trigger template was noted.
  ASSERT_EQ(problems.Lines().size(), 1u);
  EXPECT_NE(std::string(problems.Lines()[0].Str()).find("boom"), std::string::npos)
      << problems.Lines()[0].Str();
}

TEST_F(TriggerCompareTest, AFailingTriggerTemplateIsNotedOnceAndGivesNoCode) {
  int32_t entityId = 0;
  MakeEntity({{"TR_A", "BI", "T", "", "error boom"}, {"TR_B", "BU", "T", "", "error boom"}}, entityId);
  tSyncProblems problems(model.Get());
  tSyncEntity* table = TableNode(entityId);
  tRef<tOdbcTriggerList> list(
      trigger_list({{"TR_A", "BEFORE INSERT", "BEGIN END"}, {"TR_B", "BEFORE UPDATE", "X"}}));
  compare_entity_triggers(model.Get(), entityId, list.Get(), {true, true, false, false}, table);
  EXPECT_EQ(table->ChildCount(), 0);
  EXPECT_EQ(list->Count(), 0);
  // One line per template (each trigger has its own) and kind.
  ASSERT_EQ(problems.Lines().size(), 2u);
  EXPECT_NE(std::string(problems.Lines()[0].Str()).find("boom"), std::string::npos)
      << problems.Lines()[0].Str();
}

// A system without any of the normalising templates compares the stored or generated code as it
// is; a failing normalising template leaves the code as it was before it and is noted once.
class TriggerComparePlainTest : public TriggerCompareTest {
 protected:
  const char* Dbms() const override { return "FIREBIRD (DIALECT 3)"; }
  void PrepareData() override {
    for (const auto& [type, code] : rows)
      model_test::append_row(dataFolder + "/ddl", {{"DBMS", "FIREBIRD (DIALECT 3)"},
                                                   {"OBJECT", "TRIGGER"},
                                                   {"TYPE", type},
                                                   {"PROPERTY", "CODE"},
                                                   {"ACTION", "0"},
                                                   {"CODE", code}});
  }
  std::vector<std::pair<std::string, std::string>> rows;
};

TEST_F(TriggerComparePlainTest, WithoutNormalisingTemplatesTheCodeIsComparedAsStored) {
  int32_t entityId = 0;
  const std::vector<int32_t> ids =
      MakeEntity({{"TR_A", "BI", "C", "SET NEW.a = 1;"}, {"TR_B", "BI", "C", "SET NEW.b = 1;"}}, entityId);
  tSyncEntity* table = TableNode(entityId);
  tRef<tOdbcTriggerList> list(
      trigger_list({{"TR_A", "BI", "set new.a=1;"}, {"TR_B", "BI", "BEGIN SET NEW.b = 1; END"}}));
  compare_entity_triggers(model.Get(), entityId, list.Get(), {true, true, false, false}, table);
  EXPECT_EQ(node_lines(*table),
            (std::vector<std::string>{
                with_ids("Trigger|TR_B|2|@1|CODE|SET NEW.B = 1;|BEGIN SET NEW.B = 1; END|", ids)}));
}

class TriggerCompareFailingTest : public TriggerComparePlainTest {
 protected:
  void PrepareData() override {
    rows = {{"COMPARE", "_echo \"half\"\nerror \"no form\""}};
    TriggerComparePlainTest::PrepareData();
  }
};

TEST_F(TriggerCompareFailingTest, AFailingCompareTemplateKeepsTheCode) {
  int32_t entityId = 0;
  const std::vector<int32_t> ids =
      MakeEntity({{"TR_A", "BI", "C", "SET NEW.a = 1;"}, {"TR_B", "BI", "C", "SET NEW.b = 1;"}}, entityId);
  tSyncProblems problems(model.Get());
  tSyncEntity* table = TableNode(entityId);
  tRef<tOdbcTriggerList> list(
      trigger_list({{"TR_A", "BI", "SET NEW.a = 1;"}, {"TR_B", "BI", "SET NEW.b = 2;"}}));
  compare_entity_triggers(model.Get(), entityId, list.Get(), {true, true, false, false}, table);
  // The echo up to the failure ("half") is not taken for the code.
  EXPECT_EQ(
      node_lines(*table),
      (std::vector<std::string>{with_ids("Trigger|TR_B|2|@1|CODE|SET NEW.B = 1;|SET NEW.B = 2;|", ids)}));
  ASSERT_EQ(problems.Lines().size(), 1u);
  EXPECT_EQ(problems.FailureCount(), 2);
  EXPECT_NE(std::string(problems.Lines()[0].Str()).find("no form"), std::string::npos)
      << problems.Lines()[0].Str();
}

// The generator as the automatic triggers reach it, answering as the test says and keeping
// what it was asked.
class tScriptedGenerator : public tTriggerCodeGenerator {
 public:
  // The entity's own automatic triggers have nothing to generate.
  bool NeedsCode(tDataModel*, int32_t triggerId, bool& riCode) override {
    riCode = triggerId == only && integrity;
    return triggerId == only && needed;
  }
  bool WholeTrigger(tDataModel* model, tTemplateEngine*, tDescriptor*) override {
    calls.push_back("whole");
    model->OutputText = text.c_str();
    return succeeds;
  }
  bool IntegrityCode(tDataModel* model, tTemplateEngine*, int32_t entityId, int32_t triggerId) override {
    calls.push_back("integrity " + std::to_string(entityId) + " " + std::to_string(triggerId));
    model->OutputText = text.c_str();
    return succeeds;
  }

  int32_t only = 0;  // the trigger that has code
  bool needed = true;
  bool integrity = true;
  bool succeeds = true;
  std::string text;
  std::vector<std::string> calls;
};

class TriggerCompareGeneratedTest : public TriggerComparePlainTest {
 protected:
  void PrepareData() override {
    rows = {{"COMPARE_AUTO_GEN",
             "if {[string match *fail* [get_current_text]]} {\n  error \"no form\"\n}\n"
             "_echo \"form:[get_current_text]\""}};
    TriggerComparePlainTest::PrepareData();
  }
};

// Automatic triggers: the whole trigger on a system with triggers, else the integrity code alone,
// then the system's COMPARE_AUTO_GEN template.
TEST_F(TriggerCompareGeneratedTest, AutomaticTriggersComparedInTheTemplatesForm) {
  struct tGeneratedCase {
    const char* title;
    bool needed;
    bool integrity;
    bool succeeds;
    const char* text;
    bool dbmsHasTriggers;
    const char* databaseText;
    std::vector<std::string> calls;  // "@e" the entity, "@0" the trigger
    std::vector<std::string> nodes;
  };
  const std::vector<tGeneratedCase> cases = {
      {"nothing to generate", false, true, true, "W", true, "W", {}, {"Trigger|T_BI|1|0||||"}},
      {"the whole trigger as the template forms it", true, true, true, "W", true, "form:W", {"whole"}, {}},
      {"a whole trigger changed in the database",
       true,
       true,
       true,
       "W",
       true,
       "other",
       {"whole"},
       {"Trigger|T_BI|2|@0|CODE|FORM:W|OTHER|"}},
      {"only the integrity code without triggers of the system",
       true,
       true,
       true,
       "R",
       false,
       "form:R",
       {"integrity @e @0"},
       {}},
      {"a failing generator: no code, but the trigger is matched",
       true,
       true,
       false,
       "W",
       true,
       "x",
       {"whole"},
       {}},
      {"empty integrity code is not formed nor compared",
       true,
       true,
       true,
       "",
       false,
       "x",
       {"integrity @e @0"},
       {"Trigger|T_BI|1|0||||"}},
      {"empty code of a trigger without integrity code is formed",
       true,
       false,
       true,
       "",
       false,
       "x",
       {"integrity @e @0"},
       {"Trigger|T_BI|2|@0|CODE|FORM:|X|"}},
      {"a failing template leaves the generated code",
       true,
       true,
       true,
       "fail",
       true,
       "x",
       {"whole"},
       {"Trigger|T_BI|2|@0|CODE|FAIL|X|"}},
  };
  tScriptedGenerator scripted;
  set_trigger_code_generator(&scripted);
  tSyncProblems problems(model.Get());
  for (const tGeneratedCase& one : cases) {
    SCOPED_TRACE(one.title);
    scripted.needed = one.needed;
    scripted.integrity = one.integrity;
    scripted.succeeds = one.succeeds;
    scripted.text = one.text;
    scripted.calls.clear();
    int32_t entityId = 0;
    const std::vector<int32_t> ids = MakeEntity({{"T_BI", "BI", "X"}}, entityId);
    scripted.only = ids[0];
    tSyncEntity* table = TableNode(entityId);
    tRef<tOdbcTriggerList> list(trigger_list({{"T_BI", "BI", one.databaseText}}));
    compare_entity_triggers(model.Get(), entityId, list.Get(), {true, one.dbmsHasTriggers, false, false},
                            table);
    std::vector<std::string> calls;
    for (const std::string& call : one.calls) {
      std::string wanted = with_ids(call, ids);
      const size_t entity = wanted.find("@e");
      if (entity != std::string::npos) wanted.replace(entity, 2, std::to_string(entityId));
      calls.push_back(wanted);
    }
    EXPECT_EQ(scripted.calls, calls);
    std::vector<std::string> expected;
    for (const std::string& line : one.nodes) expected.push_back(with_ids(line, ids));
    EXPECT_EQ(node_lines(*table), expected);
  }
  set_trigger_code_generator(&generatorSeam);
  // The failing template noted once, with the engine's message.
  ASSERT_EQ(problems.Lines().size(), 1u);
  EXPECT_NE(std::string(problems.Lines()[0].Str()).find("no form"), std::string::npos)
      << problems.Lines()[0].Str();
}

// On MariaDB: the model's own script creates its typed and its generated integrity triggers; the
// comparison finds them as the model has them, and finds what was changed behind its back.
class TriggerCompareMariaTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    server_model::tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    previousEngine = set_template_engine(&Engine());
    previousGenerator = set_trigger_code_generator(&generatorSeam);
  }
  void TearDown() override {
    set_trigger_code_generator(previousGenerator);
    set_template_engine(previousEngine);
    server_model::tServerModelTest::TearDown();
  }

  // Customers with a typed trigger; Orders whose key's delete rule (set default) only a trigger
  // keeps; Invoices whose key is not declared, so that triggers keep its restrict rules.
  void BuildShop() {
    model->PutSetting("FRGN_CODE", "T");
    model->PutSetting("TRIG_CODE", "T");
    const server_model::tBaseTypes& types = Types();
    customers = Entity("Customers");
    Key(customers, Field(customers, "CustomerId", types.integer));
    Field(customers, "Name", types.varchar, 40);
    orders = Entity("Orders");
    Key(orders, Field(orders, "OrderId", types.integer));
    invoices = Entity("Invoices");
    Key(invoices, Field(invoices, "InvoiceId", types.integer));
    SetRules("RRRR");
    SetRelationField(Relate(customers, orders, '1', "FK_ORDERS_CUSTOMERS"), "E_DEL_RULE", "D");
    SetRelationField(Relate(customers, invoices, '1', "FK_INVOICES_CUSTOMERS"), "DECLARE_FK", "F");
    AddTrigger(0, customers,
               {{"NAME", "TR_CUSTOMERS_NAME"},
                {"EVENT", "BI"},
                {"ACTION", "C"},
                {"CODE", "  SET NEW.Name = UPPER(NEW.Name);\n"}});
  }
  void SetRelationField(int32_t relationId, const char* field, const char* value) {
    tRef<tDescriptor> relation(model->GetRelationById(relationId));
    ASSERT_TRUE(relation);
    ASSERT_TRUE(put_field_text(relation.Get(), field, value));
    relation->Flush();
  }
  // The nodes of every table's trigger comparison, with the table's name in front.
  std::vector<std::string> Compare() {
    std::vector<std::string> nodes;
    tModelSyncTemplates templates(model.Get());
    tRef<tOdbcSync> root(new tOdbcSync(&templates));
    for (const auto& [table, entity] : std::vector<std::pair<const char*, int32_t>>{
             {"Customers", customers}, {"Orders", orders}, {"Invoices", invoices}}) {
      tSyncEntity* node = root->AddEntityNode(table, SameInDb, entity, "", "", "", "");
      model->CompareTriggers(table, entity, odbc_object(), "maria", node, true, true, false, false);
      for (const std::string& line : node_lines(*node)) nodes.push_back(std::string(table) + ": " + line);
    }
    return nodes;
  }
  // The trigger's identifier, by NAME.
  int32_t TriggerId(int32_t entity, const char* name) {
    tRef<tEntTriggersDescr> set(model->NewEntityTriggersDescr(entity));
    const int32_t record = set->FindName(name);
    tRef<tDescriptor> trigger(record > 0 ? set->GetItem(record) : nullptr);
    return trigger ? field_long(trigger.Get(), "IDENTIFIER") : 0;
  }

  int32_t customers = 0;
  int32_t orders = 0;
  int32_t invoices = 0;
  tTclTriggerCodeGenerator generatorSeam;
  tTriggerCodeGenerator* previousGenerator = nullptr;
  tTemplateEngine* previousEngine = nullptr;
};

TEST_F(TriggerCompareMariaTest, TheModelsOwnTriggersAndTheChangedOnes) {
  BuildShop();
  std::string error;
  const std::string script = Script("sync_triggers", kCrDBCreate, error);
  ASSERT_TRUE(error.empty()) << error;
  // The script creates the typed trigger and integrity triggers of both kinds of rule.
  for (const char* statement : {"TRIGGER `TR_CUSTOMERS_NAME`", "TRIGGER `T_AD_Customers`",
                                "TRIGGER `T_BD_Customers`", "TRIGGER `T_BI_Invoices`"})
    EXPECT_NE(script.find(statement), std::string::npos) << statement << "\n" << script;
  std::string skip;
  if (!RunOnServer("sync_triggers", script, skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  EXPECT_EQ(Compare(), std::vector<std::string>{});

  ASSERT_TRUE(
      MariaRun("DROP TRIGGER `TR_CUSTOMERS_NAME`\n;\n"
               "CREATE TRIGGER `TR_CUSTOMERS_NAME` BEFORE INSERT ON `Customers` FOR EACH ROW\n"
               "BEGIN\n  SET NEW.Name = LOWER(NEW.Name);\nEND\n;\n"
               "DROP TRIGGER `T_BI_Invoices`\n;\n"
               "CREATE TRIGGER `T_BI_Invoices` BEFORE INSERT ON `Invoices` FOR EACH ROW\nBEGIN\nEND\n;\n"
               "CREATE TRIGGER `TR_ORDERS_STAMP` BEFORE UPDATE ON `Orders` FOR EACH ROW\n"
               "BEGIN\n  SET NEW.OrderId = OLD.OrderId;\nEND"))
      << odbc_object()->LastError.Str();
  const std::vector<std::string> nodes = Compare();
  ASSERT_EQ(nodes.size(), 3u) << ::testing::PrintToString(nodes);
  EXPECT_EQ(nodes[0], "Customers: Trigger|TR_CUSTOMERS_NAME|2|" +
                          std::to_string(TriggerId(customers, "TR_CUSTOMERS_NAME")) +
                          "|CODE|BEGIN\n  SET NEW.NAME = UPPER(NEW.NAME);\nEND|BEGIN\r\n  SET NEW.NAME = "
                          "LOWER(NEW.NAME);\r\nEND|");
  EXPECT_EQ(nodes[1], "Orders: Trigger|TR_ORDERS_STAMP|1|0||||");
  const std::string invoiceHead = "Invoices: Trigger|T_BI_Invoices|2|" +
                                  std::to_string(TriggerId(invoices, "T_BI_Invoices")) + "|CODE|BEGIN\n";
  EXPECT_EQ(nodes[2].substr(0, invoiceHead.size()), invoiceHead) << nodes[2];
  EXPECT_NE(nodes[2].find("SIGNAL SQLSTATE"), std::string::npos) << nodes[2];
  EXPECT_EQ(nodes[2].substr(nodes[2].size() - 12), "|BEGIN\r\nEND|") << nodes[2];
}

}  // namespace

}  // namespace trigger_compare_test
