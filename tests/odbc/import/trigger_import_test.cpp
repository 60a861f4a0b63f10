// Triggers and check constraints of a table taken over by its entity: matched to the automatic
// trigger of their event where the system keeps one trigger per event, by name where it keeps
// several; the entity's set made equal to the catalog's, automatic triggers kept.

#include <string>
#include <vector>

#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "odbc/import/import_text.h"
#include "odbc/import/import_triggers.h"
#include "tests/odbc/import/object_import_fixture.h"

namespace object_import_test {
namespace trigger_import_test {
namespace {

using Lines = std::vector<std::string>;

tOdbcTrigger* trigger(tOdbcTriggerList* list, const std::string& name, const std::string& event,
                      const std::string& code) {
  tOdbcTrigger* item = add_item<tOdbcTrigger>(list, name);
  item->Event = event.c_str();
  item->Text = code.c_str();
  return item;
}

class TriggerImportTest : public tObjectImportTest {
 protected:
  void SetUp() override {
    tObjectImportTest::SetUp();
    if (HasFatalFailure()) return;
    entity = Entity("LINE");
  }
  tEntTriggersDescr* Triggers() {
    set.Reset(model->NewEntityTriggersDescr(entity));
    return set.Get();
  }
  Lines TriggerRows() { return Rows(Triggers(), "NAME", {"EVENT", "ACTION", "TITLE", "CODE", "AUTO_TRIG"}); }
  void AutoTrigger(const char* event) { Triggers()->AddAutoTrigger(event, true, false); }
  void ManualTrigger(const char* name) {
    const int32_t record = Triggers()->Append();
    ASSERT_GT(record, 0);
    tRef<tEntTriggerDescr> row(new tEntTriggerDescr(model.Get(), record));
    ASSERT_TRUE(put_field_text(row->GetComponent(0), "NAME", name));
    row->GetComponent(0)->Flush();
  }

  int32_t entity = 0;
  tRef<tEntTriggersDescr> set;
};

TEST_F(TriggerImportTest, OneTriggerPerEventTakesOverTheAutomaticTriggerOfItsEvent) {
  // MYSQL 5 keeps one trigger per event and gives a new entity its six automatic triggers: the
  // catalog's trigger becomes the automatic one of its event, with its own code to generate
  // (action "C"); one of an event the model does not know is left out, a manual trigger the
  // catalog lacks goes.
  ManualTrigger("OLD_MANUAL");
  agent->steps.clear();
  tRef<tOdbcTriggerList> list(new tOdbcTriggerList);
  trigger(list.Get(), "trg_line", " BEFORE INSERT ", "SET NEW.position = NEW.position + 1");
  trigger(list.Get(), "trg_upd", "after update", "SET @x = 1");
  trigger(list.Get(), "trg_odd", "INSTEAD OF INSERT", "SET @y = 1");
  import_triggers(model.Get(), entity, list.Get(), 40, "line");
  const Lines expected = {
      "trg_line|EVENT=BI|ACTION=C|TITLE=T_BI_LINE|CODE=SET NEW.position = NEW.position + 1|AUTO_TRIG=T",
      "trg_upd|EVENT=AU|ACTION=C|TITLE=T_AU_LINE|CODE=SET @x = 1|AUTO_TRIG=T",
      "T_AD_LINE|EVENT=AD|ACTION=X|TITLE=T_AD_LINE|CODE=|AUTO_TRIG=T",
      "T_AI_LINE|EVENT=AI|ACTION=X|TITLE=T_AI_LINE|CODE=|AUTO_TRIG=T",
      "T_BD_LINE|EVENT=BD|ACTION=X|TITLE=T_BD_LINE|CODE=|AUTO_TRIG=T",
      "T_BU_LINE|EVENT=BU|ACTION=X|TITLE=T_BU_LINE|CODE=|AUTO_TRIG=T"};
  EXPECT_EQ(TriggerRows(), expected);
  ASSERT_EQ(agent->steps.size(), 2u);  // the trigger left out is not announced
  EXPECT_EQ(agent->steps[0].first, "Reverse Engineering Trigger trg_line of Table line");
  EXPECT_EQ(agent->steps[0].second, 40);

  // An empty catalog deletes nothing automatic.
  tRef<tOdbcTriggerList> none(new tOdbcTriggerList);
  import_triggers(model.Get(), entity, none.Get(), 50, "line");
  EXPECT_EQ(TriggerRows(), expected);
}

TEST_F(TriggerImportTest, TakenOverAutomaticTriggerGeneratesTheDatabaseCode) {
  // The action the automatic trigger of "BI" had, the catalog trigger's code, the action after.
  struct tCase {
    const char* before;
    const char* code;
    const char* after;
  };
  const tCase cases[] = {
      {"X", "SET NEW.a = 1", "C"},  // the integrity code alone would drop the database's code
      {"", "SET NEW.a = 1", "C"},
      {"C", "SET NEW.a = 2", "C"},
      {"I", "SET NEW.a = 1", "I"},  // the user's choice: no code
      {"T", "SET NEW.a = 1", "T"},  // the user's choice: a template
      {"X", "  ", "X"},             // nothing to generate: stays automatic
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(std::string("action '") + one.before + "', code '" + one.code + "'");
    tRef<tEntTriggerDescr> automatic(Triggers()->FindAutoTrigger("BI"));
    ASSERT_TRUE(automatic);
    ASSERT_TRUE(put_field_text(automatic->GetComponent(0), "ACTION", one.before));
    automatic->GetComponent(0)->Flush();
    tRef<tOdbcTriggerList> list(new tOdbcTriggerList);
    trigger(list.Get(), "trg_bi", "BEFORE INSERT", one.code);
    import_triggers(model.Get(), entity, list.Get(), 0, "line");
    tRef<tEntTriggerDescr> after(Triggers()->FindAutoTrigger("BI"));
    ASSERT_TRUE(after);
    EXPECT_EQ(std::string(field_text(after->GetComponent(0), "ACTION").Str()), one.after);
  }
}

TEST_F(TriggerImportTest, MysqlTriggerBodiesBecomeTheStatementsBetweenTheScriptsBeginAndEnd) {
  // The script writes BEGIN and END around code of statements ended by ";": a compound body
  // keeps what stands between its own (the line breaks after BEGIN and before END are the
  // script's); a single statement stays as it is, and is written without BEGIN and END.
  struct tCase {
    const char* body;
    const char* code;
  };
  const tCase cases[] = {
      {"SET NEW.a = 1", "SET NEW.a = 1"},
      {"SET NEW.a = 1;", "SET NEW.a = 1;"},
      {"  SET NEW.a = 1 \n", "SET NEW.a = 1"},
      {"BEGIN\nSET NEW.a = 1;\n  SET NEW.b = 2;\n\nEND", "SET NEW.a = 1;\n  SET NEW.b = 2;\n"},
      {"begin set NEW.a = 1; end", "set NEW.a = 1;"},
      {"BEGIN\r\nSET NEW.a = 1;\r\nEND\r\n", "SET NEW.a = 1;"},
      {"BEGIN\nEND", ""},
      {"BEGINS_WITH_BEGIN()", "BEGINS_WITH_BEGIN()"},                       // a word, not the keyword
      {"lbl: BEGIN SET NEW.a = 1; END", "lbl: BEGIN SET NEW.a = 1; END;"},  // a labelled compound stays one
      {"SET NEW.a = 'BEGIN'", "SET NEW.a = 'BEGIN'"},
      {"SET NEW.a = 'x;y'", "SET NEW.a = 'x;y';"},  // a ";" inside: in BEGIN and END, ended
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.body);
    tRef<tOdbcTriggerList> list(new tOdbcTriggerList);
    trigger(list.Get(), "trg_bi", "BEFORE INSERT", one.body);
    import_triggers(model.Get(), entity, list.Get(), 0, "line");
    tRef<tEntTriggerDescr> after(Triggers()->FindAutoTrigger("BI"));
    ASSERT_TRUE(after);
    EXPECT_EQ(std::string(field_text(after->GetComponent(0), "CODE").Str()), one.code);
  }
}

TEST_F(TriggerImportTest, EventWordsFindTheAutomaticTriggerOfThePlainEvent) {
  // A model without before-and-after triggers keeps plain events: "BEFORE UPDATE" finds "U".
  tEntTriggersDescr* triggers = Triggers();
  for (int32_t record = triggers->First(); record > 0;) {
    const int32_t next = triggers->Skip(record, 1);
    ASSERT_TRUE(triggers->DeleteAt(record));
    record = next;
  }
  AutoTrigger("U");
  AutoTrigger("I");
  tRef<tOdbcTriggerList> list(new tOdbcTriggerList);
  trigger(list.Get(), "upd", "before update", "A");
  trigger(list.Get(), "ins", "INSERT", "B");
  trigger(list.Get(), "del", "DELETE", "C");  // no automatic trigger of that event
  import_triggers(model.Get(), entity, list.Get(), 0, "line");
  EXPECT_EQ(Rows(Triggers(), "NAME", {"EVENT", "CODE"}), (Lines{"ins|EVENT=I|CODE=B", "upd|EVENT=U|CODE=A"}));
}

class MultiTriggerImportTest : public TriggerImportTest {
 protected:
  const char* Dbms() const override { return "ORACLE"; }
};

TEST_F(MultiTriggerImportTest, SeveralTriggersPerEventAreMatchedByName) {
  ManualTrigger("GONE");
  const size_t automatic = TriggerRows().size() - 1;
  tRef<tOdbcTriggerList> list(new tOdbcTriggerList);
  trigger(list.Get(), "TRG_A", "BEFORE INSERT", "code a");
  trigger(list.Get(), "TRG_B", "", "code b");
  import_triggers(model.Get(), entity, list.Get(), 10, "LINE");
  // The manual trigger the catalog lacks went; the automatic ones stay, named as they were.
  Lines rows = TriggerRows();
  ASSERT_EQ(rows.size(), automatic + 2);
  EXPECT_EQ(rows[0], "TRG_A|EVENT=BI|ACTION=C|TITLE=TRG_A|CODE=code a|AUTO_TRIG=");
  EXPECT_EQ(rows[1], "TRG_B|EVENT=|ACTION=C|TITLE=TRG_B|CODE=code b|AUTO_TRIG=");
  for (size_t n = 2; n < rows.size(); ++n) EXPECT_EQ(rows[n].rfind("T_", 0), 0u) << rows[n];

  // Again with new code and a title the user gave: updated in place, the title kept.
  tRef<tDescriptor> row(Triggers()->GetItem(Triggers()->FindName("TRG_A")));
  ASSERT_TRUE(row);
  ASSERT_TRUE(put_field_text(row.Get(), "TITLE", "Numbering"));
  row->Flush();
  static_cast<tOdbcTrigger*>(list->Item(1))->Text = "code a2";
  import_triggers(model.Get(), entity, list.Get(), 10, "LINE");
  rows = TriggerRows();
  ASSERT_EQ(rows.size(), automatic + 2);
  EXPECT_EQ(rows[0], "TRG_A|EVENT=BI|ACTION=C|TITLE=Numbering|CODE=code a2|AUTO_TRIG=");
  EXPECT_EQ(rows[1], "TRG_B|EVENT=|ACTION=C|TITLE=TRG_B|CODE=code b|AUTO_TRIG=");
}

// ---------------------------------------------------------------------------------------------

class ConstraintImportTest : public tObjectImportTest {
 protected:
  void SetUp() override {
    tObjectImportTest::SetUp();
    if (HasFatalFailure()) return;
    entity = Entity("ORDERS");
    total = Field(entity, "TOTAL", kMysqlInteger);
    region = Field(entity, "REGION", kMysqlVarchar);
  }
  tConstraintsDescr* Checks() {
    set.Reset(model->NewEntityConstraintsDescr(entity));
    return set.Get();
  }
  tOdbcConstraint* Check(tOdbcConstraintList* list, const std::string& name, const std::string& code,
                         const std::string& column) {
    tOdbcConstraint* item = add_item<tOdbcConstraint>(list, name);
    item->Text = code.c_str();
    item->Column = column.c_str();
    return item;
  }
  int32_t entity = 0;
  int32_t total = 0;
  int32_t region = 0;
  tRef<tConstraintsDescr> set;
};

TEST_F(ConstraintImportTest, ChecksAreMadeUpdatedAndDeletedWithTheirColumns) {
  agent->steps.clear();
  tRef<tOdbcConstraintList> list(new tOdbcConstraintList);
  Check(list.Get(), "ck_total", "`total` >= 0", "total");
  Check(list.Get(), "ck_table", "region <> ''", "");
  import_constraints(model.Get(), entity, list.Get(), 30, "orders");
  const std::string totalId = std::to_string(total);
  EXPECT_EQ(Rows(Checks(), "NAME", {"TITLE", "PH_NAME", "CODE", "I_FIELD", "I_ENTITY"}),
            (Lines{"ck_table|TITLE=ck_table|PH_NAME=ck_table|CODE=region <> ''|I_FIELD=|I_ENTITY=" +
                       std::to_string(entity),
                   "ck_total|TITLE=ck_total|PH_NAME=ck_total|CODE=total >= 0|I_FIELD=" + totalId +
                       "|I_ENTITY=" + std::to_string(entity)}));
  ASSERT_EQ(agent->steps.size(), 2u);
  EXPECT_EQ(agent->steps[0].first, "Reverse Engineering Constraint ck_total");

  // Again: the check on a column that is no field keeps its field, the table check is gone.
  tRef<tOdbcConstraintList> again(new tOdbcConstraintList);
  Check(again.Get(), "CK_TOTAL", "`total` > 0", "no_such_column");
  import_constraints(model.Get(), entity, again.Get(), 30, "orders");
  EXPECT_EQ(Rows(Checks(), "NAME", {"PH_NAME", "CODE", "I_FIELD"}),
            (Lines{"ck_total|PH_NAME=CK_TOTAL|CODE=total > 0|I_FIELD=" + totalId}));

  tRef<tOdbcConstraintList> none(new tOdbcConstraintList);
  import_constraints(model.Get(), entity, none.Get(), 30, "orders");
  EXPECT_TRUE(Rows(Checks(), "NAME", {}).empty());
}

// MariaDB names a check written without a name CONSTRAINT_<n> and gives every condition in a form
// of its own; the script writes a field's rule as such a check.
TEST_F(ConstraintImportTest, AnUnnamedCheckOverOneFieldIsThatFieldsRuleInTheModelsForm) {
  {
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), region));
    ASSERT_TRUE(field && put_field_text(field.Get(), "RULE_EXP", "REGION <> 'X'"));
    field->Flush();
  }
  tRef<tOdbcConstraintList> list(new tOdbcConstraintList);
  Check(list.Get(), "CONSTRAINT_1", "`TOTAL` in (1,2) and `total` between 0 and 9", "");
  Check(list.Get(), "CONSTRAINT_2", "`TOTAL` > `REGION`", "");             // two fields: the table's
  Check(list.Get(), "CONSTRAINT_3", "`REGION` <> ''", "");                 // the field has another rule
  Check(list.Get(), "CK_NAMED", "`TOTAL` < 100", "");                      // a name of the designer's
  Check(list.Get(), "CONSTRAINT_4", "`KEY` > 0 or ucase('a') = 'A'", "");  // no such field
  import_constraints(model.Get(), entity, list.Get(), 30, "orders");
  EXPECT_EQ(FieldText(total, "RULE_EXP"), "TOTAL IN (1, 2) AND total BETWEEN 0 AND 9");
  EXPECT_EQ(FieldText(region, "RULE_EXP"), "REGION <> 'X'");
  EXPECT_EQ(Rows(Checks(), "NAME", {"CODE"}),
            (Lines{"CK_NAMED|CODE=TOTAL < 100", "CONSTRAINT_2|CODE=TOTAL > REGION",
                   "CONSTRAINT_3|CODE=REGION <> ''", "CONSTRAINT_4|CODE=`KEY` > 0 OR UCASE('a') = 'A'"}));
  // Read again, the rule is the field's and no check of the table.
  import_constraints(model.Get(), entity, list.Get(), 30, "orders");
  EXPECT_EQ(Rows(Checks(), "NAME", {}).size(), 4u);
}

TEST(MariaDbDefaultText, DefaultsAreTakenInTheFormTheModelWritesThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"curdate()", "CURRENT_DATE"},
      {"CURTIME()", "CURRENT_TIME"},
      {"current_timestamp()", "CURRENT_TIMESTAMP"},
      {"current_timestamp(6)", "current_timestamp(6)"},
      {"-1.50", "-1.5"},
      {"0.00", "0"},
      {"-0.0", "0"},
      {"10.25", "10.25"},
      {"100", "100"},
      {"1.", "1."},
      {"'1.50'", "'1.50'"},
      {"1.5e3", "1.5e3"},
      {"uuid()", "uuid()"},
      {"", ""},
  };
  for (const auto& [server, model] : cases)
    EXPECT_EQ(import_text::mysql_model_default(server), model) << server;
}

}  // namespace
}  // namespace trigger_import_test
}  // namespace object_import_test
