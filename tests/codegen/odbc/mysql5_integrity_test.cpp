// The MYSQL 5 referential integrity end to end: a parent, child and grandchild model with
// cascade, restrict, set null, set default and no change; the tables, the declared foreign keys
// and the generated trigger code run on the throwaway MariaDB server through the ODBC script
// runner, and SQL shows each rule acting, with the foreign keys declared and with none declared
// (the triggers alone); the drop script leaves nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "tests/codegen/odbc/odbc_template_fixture.h"
#include "tests/support/ddl_script_run.h"
#include "tests/support/temp_folder.h"

namespace mysql5_integrity_test {

namespace {

using template_test::tFieldRow;

class Mysql5IntegrityTest : public template_test::tOdbcTemplateTest {
 protected:
  void SetUp() override {
    tOdbcTemplateTest::SetUp();
    if (HasFatalFailure()) return;

    declareFk = DeclareFk();
    AddEntity(101, "P");
    AddEntity(102, "C");
    AddEntity(103, "G");
    AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(101, 2, {402, "NAME", "VARCHAR(*)", 20, 0, false, true, false, "", 92201});
    AddField(102, 1, {403, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(102, 2, {404, "P_ID", "INT", 11, 0, false, false, false, "", 92208});
    AddField(103, 1, {405, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(103, 2, {406, "C_ID", "INT", 11, 0, false, true, false, "", 92208});
    AddField(103, 3, {407, "P_ID", "INT", 11, 0, false, true, false, "0", 92208});
    // rules: delete, update, insert, update child
    AddRelation(301, 101, 102, '1', {{404, 401}}, RuleValues("FK_C_P", "CCRR", declareFk));  // cascade
    // restrict, set null, no change
    AddRelation(302, 102, 103, '1', {{406, 403}}, RuleValues("FK_G_C", "RNRG", declareFk));
    // set default, kept by triggers
    AddRelation(303, 101, 103, '1', {{407, 401}}, RuleValues("FK_G_P", "DDRR", declareFk));
    // Each entity has the integrity triggers the program gave it when it was made.
    // A typed trigger: its code between the head and foot of TRIGGER/CREATE.
    AddTrigger(
        0, 102,
        {{"NAME", "C_NOTE"}, {"EVENT", "AI"}, {"ACTION", "C"}, {"CODE", "  SET @inserted = NEW.`ID`;"}});
  }
  // The relationships' DECLARE_FK.
  virtual std::string DeclareFk() const { return "T"; }
  std::string declareFk;

  // Runs one section of the model's DBMS for each object, appending to the file.
  void Sections(const std::string& file, uint32_t object, uint32_t type,
                const std::vector<int32_t>& objects) {
    model->CurrentOutputFile = file.c_str();
    ASSERT_TRUE(Engine().RunInitScript(model.Get())) << Engine().GetResult().Str();
    const tString code = model->GetDdlTemplate("MYSQL 5", tResStr(object), tResStr(type), "", "");
    for (const int32_t id : objects) {
      model->CurrentObject = id;
      model->CurrentTrigger = id;  // the trigger sections read the current trigger
      ASSERT_TRUE(Engine().EvalScript(code, model.Get())) << id << ": " << Engine().GetResult().Str();
    }
    Engine().RunClearScript(model.Get());
  }

  // The create script the way the DDL generator runs it: tables, foreign keys of the created
  // tables, then the triggers of every entity.
  std::string CreateScript() {
    const std::string file = temp / "ri.sql";
    std::filesystem::remove(file);
    const ddl_script_run::tRunResult tables = ddl_script_run::write_script(Engine(), model.Get(), file);
    EXPECT_TRUE(tables.ok) << tables.failedSection << ": " << tables.message;
    Sections(file, IDS_DDL_FK, IDS_DDL_CREATE, {301, 302, 303});
    model->CurrentOutputFile = file.c_str();
    EXPECT_TRUE(Engine().RunInitScript(model.Get()));
    for (const int32_t entity : {101, 102, 103})
      EXPECT_TRUE(model->GenerateEntityTriggers(&Engine(), entity)) << entity;
    Engine().RunClearScript(model.Get());
    EXPECT_TRUE(boxes.Shown().empty()) << (boxes.Shown().empty() ? "" : boxes.Shown()[0].text);
    return file;
  }

  // The rules act on the created database: orphans refused, restrict, no change, cascade,
  // set default and set null, whether keys or triggers keep them.
  void ExpectRulesAct() {
    ASSERT_TRUE(
        Run("INSERT INTO P VALUES (0, 'unknown'), (1, 'one'), (2, 'two');"
            "INSERT INTO C VALUES (11, 1), (12, 2);"
            "INSERT INTO G VALUES (101, 12, 1), (102, 12, 2)"));
    EXPECT_EQ(Rows("SELECT @inserted"), (std::vector<std::string>{"12"}));  // the typed trigger ran
    auto g = [&] { return Rows("SELECT ID, IFNULL(C_ID, 'NULL'), P_ID FROM G ORDER BY ID"); };

    // Orphans: a row whose parent is missing is refused, on insert and on a changed key.
    EXPECT_FALSE(Run("INSERT INTO C VALUES (19, 9)"));
    EXPECT_FALSE(Run("INSERT INTO G VALUES (109, 12, 9)"));
    EXPECT_FALSE(Run("UPDATE C SET P_ID = 9 WHERE ID = 11"));
    EXPECT_FALSE(Run("UPDATE G SET P_ID = 9 WHERE ID = 101"));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM C"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM G"), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(Run("INSERT INTO G VALUES (108, NULL, 0)"));  // no parent asked of a NULL key
    EXPECT_TRUE(Run("DELETE FROM G WHERE ID = 108"));
    // Restrict: a child with grandchildren stays.
    EXPECT_FALSE(Run("DELETE FROM C WHERE ID = 12"));
    EXPECT_NE(std::string(odbc_object()->LastError.Str()).find("FK_G_C"), std::string::npos)
        << odbc_object()->LastError.Str();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM C WHERE ID = 12"), (std::vector<std::string>{"1"}));
    // No change: the grandchild's key to its child may not change.
    EXPECT_FALSE(Run("UPDATE G SET C_ID = 11 WHERE ID = 101"));
    EXPECT_NE(std::string(odbc_object()->LastError.Str()).find("may not change"), std::string::npos)
        << odbc_object()->LastError.Str();
    EXPECT_TRUE(Run("UPDATE G SET P_ID = 2 WHERE ID = 101"));  // another column may change
    EXPECT_TRUE(Run("UPDATE G SET P_ID = 1 WHERE ID = 101"));
    // Cascade deletes the child; set default (a trigger) moves the grandchild to parent 0.
    ASSERT_TRUE(Run("DELETE FROM P WHERE ID = 1"));
    EXPECT_EQ(Rows("SELECT ID, P_ID FROM C ORDER BY ID"), (std::vector<std::string>{"12\t2"}));
    EXPECT_EQ(g(), (std::vector<std::string>{"101\t12\t0", "102\t12\t2"}));
    // Cascade on update carries the new key to the child; set default on update to the grandchild.
    ASSERT_TRUE(Run("UPDATE P SET ID = 5 WHERE ID = 2"));
    EXPECT_EQ(Rows("SELECT ID, P_ID FROM C ORDER BY ID"), (std::vector<std::string>{"12\t5"}));
    EXPECT_EQ(g(), (std::vector<std::string>{"101\t12\t0", "102\t12\t0"}));
    ASSERT_TRUE(Run("UPDATE P SET NAME = 'unchanged key' WHERE ID = 0"));
    EXPECT_EQ(g(), (std::vector<std::string>{"101\t12\t0", "102\t12\t0"}));
    // Set null: a changed child key clears the grandchildren's reference.
    ASSERT_TRUE(Run("UPDATE C SET ID = 13 WHERE ID = 12"));
    EXPECT_EQ(g(), (std::vector<std::string>{"101\tNULL\t0", "102\tNULL\t0"}));
  }

  // The drop script: the triggers' drops, then the tables' (parents first, so that the foreign
  // keys of other tables are dropped with their parent).
  std::string DropScript() {
    const std::string drop = temp / "drop.sql";
    std::filesystem::remove(drop);
    std::vector<int32_t> triggers;
    for (const std::string& id : Column(model_rows::kTrg, "IDENTIFIER")) triggers.push_back(std::stoi(id));
    Sections(drop, IDS_DDL_TRIGGER, IDS_DDL_DROP, triggers);
    Sections(drop, IDS_DDL_TABLE, IDS_DDL_DROP, {101, 102, 103});
    return drop;
  }

  // Runs statements separated by ";" (each on a line of its own for the runner).
  bool Run(std::string statements) {
    for (std::size_t at = statements.find(';'); at != std::string::npos; at = statements.find(';', at + 3))
      statements.replace(at, 1, "\n;\n");
    return odbc_test::run_script("maria", statements);
  }
  // The rows of a query, columns joined by tabs.
  std::vector<std::string> Rows(const std::string& query) {
    return odbc_test::query_rows("maria", query, "\t");
  }
};

TEST_F(Mysql5IntegrityTest, TheScriptStatesForeignKeysAndTriggers) {
  const std::string script = read_file(CreateScript());
  for (const char* part : {
           "ALTER TABLE `C` ADD CONSTRAINT `FK_C_P` FOREIGN KEY (`P_ID`) REFERENCES `P` (`ID`) "
           "ON DELETE CASCADE ON UPDATE CASCADE\n;\n",
           "ALTER TABLE `G` ADD CONSTRAINT `FK_G_C` FOREIGN KEY (`C_ID`) REFERENCES `C` (`ID`) ON UPDATE SET "
           "NULL\n;\n",
           // Set default is left out of the key (the server cannot declare it), the key stays.
           "ALTER TABLE `G` ADD CONSTRAINT `FK_G_P` FOREIGN KEY (`P_ID`) REFERENCES `P` (`ID`)\n;\n",
           // Set default acts before the parent row goes, or the declared key would refuse it; its
           // change is counted as the rule's own, which the child's "no change" lets pass.
           "CREATE TRIGGER `T_AD_P` BEFORE DELETE ON `P` FOR EACH ROW\nBEGIN\n  BEGIN\n"
           "    DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN SET @dalvo_ri_action = @dalvo_ri_action - 1; "
           "RESIGNAL; END;\n"
           "    SET @dalvo_ri_action = IFNULL(@dalvo_ri_action, 0) + 1;\n"
           "    UPDATE `G` SET `P_ID` = DEFAULT(`P_ID`) WHERE `P_ID` = OLD.`ID`;\n"
           "    SET @dalvo_ri_action = @dalvo_ri_action - 1;\n  END;\nEND\n;\n",
           "CREATE TRIGGER `T_AU_P` BEFORE UPDATE ON `P` FOR EACH ROW\nBEGIN\n",
           "    UPDATE `G` SET `P_ID` = DEFAULT(`P_ID`) WHERE `P_ID` = OLD.`ID` AND (NOT (OLD.`ID` <=> "
           "NEW.`ID`));\n",
           "CREATE TRIGGER `T_BU_G` BEFORE UPDATE ON `G` FOR EACH ROW\nBEGIN\n"
           "  IF NOT (NEW.`C_ID` <=> OLD.`C_ID`) AND IFNULL(@dalvo_ri_action, 0) = 0 THEN\n"
           "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'FK_G_C: the key of G may not change';\n"
           "  END IF;\nEND\n;\n",
           "CREATE TRIGGER `C_NOTE` AFTER INSERT ON `C` FOR EACH ROW\nBEGIN\n  SET @inserted = "
           "NEW.`ID`;\nEND\n;\n",
       })
    EXPECT_NE(script.find(part), std::string::npos) << part << "\n----\n" << script;
  // The rules the keys declare need no trigger; triggers without code are not written.
  EXPECT_EQ(script.find("T_BD_"), std::string::npos) << script;
  EXPECT_EQ(script.find("T_BI_"), std::string::npos) << script;
  EXPECT_EQ(script.find("T_AI_"), std::string::npos) << script;
  // What the key leaves to the triggers is said in the messages window.
  for (const char* line :
       {"message:FK_G_P: the server cannot declare ON DELETE SET DEFAULT; a trigger keeps it",
        "message:FK_G_P: the server cannot declare ON UPDATE SET DEFAULT; a trigger keeps it"})
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), line), host.calls.end()) << line;
}

// Without RI triggers a rule the key cannot declare, or a key that is not declared, is kept by
// nothing: the messages window says so.
TEST_F(Mysql5IntegrityTest, ARuleNothingKeepsIsSaid) {
  for (const char* id : {"302", "303"}) {
    tRef<tDescriptor> relation(model->GetRelationById(std::stoi(id)));
    ASSERT_TRUE(relation);
    ASSERT_TRUE(put_field_text(relation.Get(), "RI_TRIGGER", "F"));
    relation->Flush();
  }
  tRef<tDescriptor> declared(model->GetRelationById(302));
  ASSERT_TRUE(put_field_text(declared.Get(), "DECLARE_FK", "F"));
  declared->Flush();
  const std::string file = temp / "fk.sql";
  Sections(file, IDS_DDL_FK, IDS_DDL_CREATE, {301, 302, 303});
  for (const char* line :
       {"message:FK_G_C: no foreign key is declared and no RI trigger is made: its rules are not kept",
        "message:FK_G_P: the server cannot declare ON DELETE SET DEFAULT and no RI trigger is made: the rule "
        "is not kept"})
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), line), host.calls.end()) << line;
}

// The drop script: every trigger, then every table with the foreign keys that point at it;
// MariaDB parses it (no MariaDB-only guards), it leaves nothing, and it runs again on nothing.
void ExpectTheDropLeavesNothing(const std::string& drop, const std::function<bool(const std::string&)>& run,
                                const std::function<std::vector<std::string>(const std::string&)>& rows) {
  const std::string script = read_file(drop);
  EXPECT_EQ(script.find("ALTER TABLE IF EXISTS"), std::string::npos) << script;
  EXPECT_EQ(script.find("FOREIGN KEY IF EXISTS"), std::string::npos) << script;
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(run(drop)) << round;
    EXPECT_EQ(rows("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'ri_rules'"),
              (std::vector<std::string>{"0"}))
        << round;
    EXPECT_EQ(rows("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'ri_rules'"),
              (std::vector<std::string>{"0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = 'ri_rules'"),
              (std::vector<std::string>{"0"}));
  }
}

// A trigger's EVENT comes from the model: text beyond its letters (here outside the Basic
// Multilingual Plane, which upper-casing in the interpreter cannot take) is a template error.
TEST_F(Mysql5IntegrityTest, AnEventBeyondItsLettersIsATemplateError) {
  const int32_t odd = AddTrigger(
      0, 102,
      {{"NAME", "C_ODD"}, {"EVENT", "a\xF0\x9F\x98\x80"}, {"ACTION", "C"}, {"CODE", "  SET @odd = 1;"}});
  const std::string file = temp / "odd.sql";
  model->CurrentOutputFile = file.c_str();
  ASSERT_TRUE(Engine().RunInitScript(model.Get())) << Engine().GetResult().Str();
  const tString code =
      model->GetDdlTemplate("MYSQL 5", tResStr(IDS_DDL_TRIGGER), tResStr(IDS_DDL_CREATE), "", "");
  model->CurrentObject = odd;
  model->CurrentTrigger = odd;
  EXPECT_FALSE(Engine().EvalScript(code, model.Get()));
  EXPECT_NE(std::string(Engine().GetResult().Str()), "");
  Engine().RunClearScript(model.Get());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(Mysql5IntegrityTest, MariaDbKeepsEveryRule) {
  const std::string create = CreateScript();
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(odbc_object()->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                                     ("DSN=" + maria.dsn).c_str(), "", model.Get()))
      << odbc_object()->LastError.Str();
  ASSERT_TRUE(Run("DROP DATABASE IF EXISTS ri_rules;CREATE DATABASE ri_rules;USE ri_rules"));
  bool errorFound = false;
  ASSERT_TRUE(odbc_object()->RunScriptFile("maria", create.c_str(), 0, errorFound, &window, ""))
      << window.text << "\n"
      << read_file(create);
  EXPECT_FALSE(errorFound) << window.text;

  EXPECT_EQ(
      Rows("SELECT CONSTRAINT_NAME, DELETE_RULE, UPDATE_RULE FROM information_schema.REFERENTIAL_CONSTRAINTS "
           "WHERE CONSTRAINT_SCHEMA = 'ri_rules' ORDER BY CONSTRAINT_NAME"),
      (std::vector<std::string>{"FK_C_P\tCASCADE\tCASCADE", "FK_G_C\tRESTRICT\tSET NULL",
                                "FK_G_P\tRESTRICT\tRESTRICT"}));
  EXPECT_EQ(Rows("SELECT TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION, EVENT_OBJECT_TABLE FROM "
                 "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'ri_rules' ORDER BY TRIGGER_NAME"),
            (std::vector<std::string>{"C_NOTE\tAFTER\tINSERT\tC", "T_AD_P\tBEFORE\tDELETE\tP",
                                      "T_AU_P\tBEFORE\tUPDATE\tP", "T_BU_G\tBEFORE\tUPDATE\tG"}));
  ExpectRulesAct();

  const std::string drop = DropScript();
  ExpectTheDropLeavesNothing(
      drop,
      [&](const std::string& file) {
        bool failed = false;
        const bool ran = odbc_object()->RunScriptFile("maria", file.c_str(), 0, failed, &window, "");
        return ran && !failed;
      },
      [&](const std::string& query) { return Rows(query); });
}

// No key declared: the triggers keep every rule, those a key would declare included.
class Mysql5TriggerIntegrityTest : public Mysql5IntegrityTest {
 protected:
  std::string DeclareFk() const override { return "F"; }
};

TEST_F(Mysql5TriggerIntegrityTest, TriggersAloneKeepEveryRule) {
  const std::string create = CreateScript();
  const std::string script = read_file(create);
  EXPECT_EQ(script.find("FOREIGN KEY"), std::string::npos) << script;
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(odbc_object()->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                                     ("DSN=" + maria.dsn).c_str(), "", model.Get()))
      << odbc_object()->LastError.Str();
  ASSERT_TRUE(Run("DROP DATABASE IF EXISTS ri_rules;CREATE DATABASE ri_rules;USE ri_rules"));
  bool errorFound = false;
  ASSERT_TRUE(odbc_object()->RunScriptFile("maria", create.c_str(), 0, errorFound, &window, ""))
      << window.text << "\n"
      << script;
  EXPECT_FALSE(errorFound) << window.text << "\n" << script;
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = "
                 "'ri_rules'"),
            (std::vector<std::string>{"0"}));
  ExpectRulesAct();
  const std::string drop = DropScript();
  ExpectTheDropLeavesNothing(
      drop,
      [&](const std::string& file) {
        bool failed = false;
        const bool ran = odbc_object()->RunScriptFile("maria", file.c_str(), 0, failed, &window, "");
        return ran && !failed;
      },
      [&](const std::string& query) { return Rows(query); });
}

}  // namespace

}  // namespace mysql5_integrity_test
