// The program-wide template tables: trigger elements and templates, procedure templates and
// DDL fragments, with their identifier counters and the model's cached sets.

#include <string>
#include <vector>

#include "model/ddl_template.h"
#include "model/proc_template.h"
#include "model/script_services.h"
#include "model/trig_template.h"
#include "tests/model/path_test_support.h"

namespace template_tables_test {

namespace {

using tValues = std::vector<std::pair<const char*, std::string>>;

class TemplateTablesTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    // The tests make their own elements, templates and DDL fragments: the shipped ones go first
    // (every system's, so that a system named below holds only the rows a test gives it).
    for (const char* table : {"ddtrgelm", "ddtempl", "ddl"}) EmptyTable(dataFolder + "/" + table);
    CreateModel("Shop", "ORACLE");
  }

  static void EmptyTable(const std::string& path) {
    tRef<tTableDescr> table(new tTableDescr(path.c_str(), true, true));
    ASSERT_TRUE(table->IsOpen()) << path;
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1))
      table->DeleteAt(record);
    ASSERT_TRUE(table->Pack()) << path;
    table->Close();
  }

  static std::string Pad(const std::string& dbms) { return dbms + std::string(30 - dbms.size(), ' '); }

  static int32_t AddShared(int32_t slot, const tValues& values) {
    return path_test::append_values(tDataDict::GetSharedTable(slot), values);
  }
  static std::string SharedText(int32_t slot, int32_t record, const char* field) {
    tRef<tDescriptor> row(tDataDict::GetSharedTable(slot)->GetItem(record));
    return field_text(row.Get(), field).Str();
  }
  void SetCounter(const char* field, int32_t value) { model->GetDataDict()->WriteGlobalId(field, value); }
  int32_t Counter(const char* field) { return model->GetDataDict()->ReadGlobalId(field); }

  int32_t AddRelation(int32_t id, const tValues& more) {
    tTableDescr* table = model->GetDataDict()->GetTable(3)->GetDescr();
    const int32_t record = table->Append();
    tRef<tDescriptor> row(table->GetItem(record));
    put_field_long(row.Get(), "IDENTIFIER", id);
    for (const auto& [name, value] : more) put_field_text(row.Get(), name, value.c_str());
    row->Flush();
    table->Flush();
    return record;
  }
  std::string RelationText(int32_t record, const char* field) {
    tRef<tDescriptor> row(model->GetDataDict()->GetTable(3)->GetDescr()->GetItem(record));
    return field_text(row.Get(), field).Str();
  }
};

// ---------------------------------------------------------------------------------------------
// Trigger elements and templates

TEST_F(TemplateTablesTest, TheTemplateSlotsHoldTheirOwnSetsUntilTheModelCloses) {
  EXPECT_EQ(model->GetTriggersDescr()->ClassId(), tTriggersDescr::kClassId);
  EXPECT_EQ(model->GetDdlsDescr()->ClassId(), tDdlsDescr::kClassId);
  EXPECT_EQ(model->GetTrigTemplatesDescr()->ClassId(), tTrigTemplatesDescr::kClassId);
  EXPECT_EQ(model->GetProcTemplatesDescr()->ClassId(), tProcTemplatesDescr::kClassId);
  tTableDescr* ddls = model->GetDdlsDescr();
  model->ReleaseDescriptors();
  EXPECT_TRUE(model->IsSlotFilled(kSlotDdls));
  EXPECT_EQ(model->GetDdlsDescr(), ddls);
}

TEST_F(TemplateTablesTest, NewTemplatesGoAboveBothTheCounterAndTheHighestIdentifier) {
  AddShared(kSharedTempl, {{"IDENTIFIER", "131"}, {"I_ELEMENT", "7"}, {"NAME", "Old"}});
  struct tCase {
    int32_t counter;
    int32_t expected;
  };
  for (const tCase& one : {tCase{120, 132}, tCase{140, 141}}) {
    SetCounter("LAST_TRIG", one.counter);
    tRef<tTrigTemplatesDescr> set(new tTrigTemplatesDescr(model.Get(), 7));
    const int32_t record = set->Append();
    ASSERT_GT(record, 0);
    tRef<tTrigTemplateDescr> added(static_cast<tTrigTemplateDescr*>(set->GetItem(record)));
    EXPECT_EQ(added->GetId(), one.expected) << "counter " << one.counter;
    EXPECT_EQ(added->GetElementId(), 7);
    EXPECT_EQ(Counter("LAST_TRIG"), one.expected);
    // Clean for the next case: the appended row goes, the highest stays 131.
    ASSERT_TRUE(set->tDalvoTableDescr::DeleteAt(record));
  }
}

TEST_F(TemplateTablesTest, AnotherHolderOfTheTableLockKeepsNewTemplatesOut) {
  SetCounter("LAST_TRIG", 10);
  // Another copy of the program: its own open of the table, holding the table lock.
  tRef<tTableDescr> other(new tTableDescr((dataFolder + "/ddtempl").c_str(), true, true));
  ASSERT_TRUE(other->IsOpen());
  ASSERT_TRUE(other->Lock());
  tRef<tTrigTemplatesDescr> set(new tTrigTemplatesDescr(model.Get(), 7));
  EXPECT_EQ(set->Append(), -1);  // after 16 attempts, 250 ms apart
  EXPECT_EQ(set->First(), -1);
  EXPECT_EQ(Counter("LAST_TRIG"), 10);
  other->Unlock();
  EXPECT_GT(set->Append(), 0);
  EXPECT_EQ(Counter("LAST_TRIG"), 11);
  other->Close();
}

TEST_F(TemplateTablesTest, RuleLettersMapToTheElementsOfTheModelsDbms) {
  AddShared(kSharedTrgElm, {{"IDENTIFIER", "1004"}, {"DB", "ORACLE"}, {"T_ELEMENT", "4"}});
  AddShared(kSharedTrgElm, {{"IDENTIFIER", "1035"}, {"DB", "ORACLE"}, {"T_ELEMENT", "35"}});
  AddShared(kSharedTrgElm, {{"IDENTIFIER", "2004"}, {"DB", "JET"}, {"T_ELEMENT", "4"}});
  auto* elements = static_cast<tTriggersDescr*>(model->GetTriggersDescr());
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(elements, model->GetTriggersDescr());
  struct tCase {
    int32_t kind;
    char letter;
    int32_t number;
    int32_t id;
  };
  const tCase cases[] = {
      {0, 'R', 4, 1004}, {3, 'G', 35, 1035}, {0, 'C', 3, -1},  // no element 3 in the set
      {1, 'C', -1, -1},  {2, 'I', -1, -1},   {4, 'R', -1, -1}, {1, 'R', 14, -1},
  };
  for (const tCase& one : cases) {
    EXPECT_EQ(tTriggersDescr::RuleElementNumber(one.kind, one.letter), one.number) << one.kind << one.letter;
    EXPECT_EQ(elements->GetRiElementId(one.kind, one.letter), one.id) << one.kind << one.letter;
  }
}

TEST_F(TemplateTablesTest, TheTemplateElementsMayComeFromTheDbmsThatTheDefinitionNames) {
  AddShared(kSharedTrgElm, {{"IDENTIFIER", "1004"}, {"DB", "ORACLE"}, {"T_ELEMENT", "4"}});
  // A JET model whose definition redirects its trigger templates to ORACLE.
  tTableDescr* dbms = tDataDict::GetSharedTable(kSharedDbms);
  int32_t jet = -1;
  for (int32_t record = dbms->First(); record > 0; record = dbms->Skip(record, 1)) {
    tRef<tDescriptor> row(dbms->GetItem(record));
    if (std::string(field_text(row.Get(), "DB").Str()) == "JET") jet = record;
  }
  ASSERT_GT(jet, 0);
  {
    tRef<tDescriptor> row(dbms->GetItem(jet));
    put_field_text(row.Get(), "T_TEMPL_DB", "ORACLE");
    row->Flush();
  }
  CreateModel("Access", "JET");
  auto* elements = static_cast<tTriggersDescr*>(model->GetTriggersDescr());
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(elements->KeyText(), Pad("ORACLE"));
  EXPECT_EQ(elements->FindElementId(4), 1004);
  auto* ddls = static_cast<tDdlsDescr*>(model->GetDdlsDescr());
  ASSERT_NE(ddls, nullptr);
  EXPECT_EQ(ddls->KeyText(), Pad("JET"));  // the DDL fragments stay the model's own
}

TEST_F(TemplateTablesTest, DeletingTheCurrentTemplateResetsItsElementAndTheRelationshipsChoice) {
  AddShared(kSharedTrgElm, {{"IDENTIFIER", "1024"},
                            {"DB", "ORACLE"},
                            {"T_ELEMENT", "24"},
                            {"DEF_TEM_ID", "300"},
                            {"CUR_TEM_ID", "301"}});
  AddShared(kSharedTempl, {{"IDENTIFIER", "300"}, {"I_ELEMENT", "1024"}, {"NAME", "Restrict"}});
  AddShared(kSharedTempl,
            {{"IDENTIFIER", "301"}, {"I_ELEMENT", "1024"}, {"NAME", "Own"}, {"TEMPLATE", " echo x "}});
  AddShared(kSharedTempl, {{"IDENTIFIER", "302"}, {"I_ELEMENT", "9999"}, {"NAME", "Orphan"}});
  const int32_t chose = AddRelation(50, {{"I_UPDATE_P", "301"}, {"I_DELETE", "301"}});
  const int32_t other = AddRelation(51, {{"I_UPDATE_P", "300"}});

  auto* elements = static_cast<tTriggersDescr*>(model->GetTriggersDescr());
  EXPECT_EQ(std::string(elements->GetCurrentTemplateText(24).Str()), "echo x");
  tRef<tTrigTemplatesDescr> set(new tTrigTemplatesDescr(model.Get(), 1024));
  EXPECT_EQ(set->GetFirstId(), 300);
  EXPECT_EQ(set->FindByName("OWN"), set->Skip(set->First(), 1));
  ASSERT_TRUE(set->DeleteAt(set->FindByName("own")));

  tRef<tTriggerDescr> element(static_cast<tTriggerDescr*>(model->GetTriggerElementById(1024)));
  ASSERT_TRUE(element);
  EXPECT_EQ(element->GetCurTemplateId(), 300);
  EXPECT_EQ(RelationText(chose, "I_UPDATE_P"), "0");
  EXPECT_EQ(RelationText(chose, "I_DELETE"), "301");  // another event's field stays
  EXPECT_EQ(RelationText(other, "I_UPDATE_P"), "300");
  EXPECT_EQ(std::string(elements->GetCurrentTemplateText(24).Str()), "");  // 300 has no text

  // A template whose element is gone leaves everything else alone.
  tRef<tTrigTemplatesDescr> orphans(new tTrigTemplatesDescr(model.Get(), 9999));
  ASSERT_TRUE(orphans->DeleteAt(orphans->First()));
  EXPECT_EQ(element->GetCurTemplateId(), 300);
  EXPECT_EQ(RelationText(other, "I_UPDATE_P"), "300");
}

TEST_F(TemplateTablesTest, ChoiceListsStartWithNone) {
  tRef<tTrigTemplatesDescr> empty(new tTrigTemplatesDescr(model.Get(), 5));
  EXPECT_EQ(std::string(empty->GetIdNameList().Str()), "0|None|");
  AddShared(kSharedTempl, {{"IDENTIFIER", "12"}, {"I_ELEMENT", "5"}, {"NAME", " Cascade "}});
  EXPECT_EQ(std::string(empty->GetIdNameList().Str()), "0|None|   12|Cascade|");
  EXPECT_TRUE(empty->HasName("CASCADE"));
  EXPECT_FALSE(empty->HasName("CASC"));
}

// ---------------------------------------------------------------------------------------------
// Procedure templates

TEST_F(TemplateTablesTest, ProcedureTemplatesNumberAcrossAllSystems) {
  AddShared(kSharedPrTmpl, {{"IDENTIFIER", "77"}, {"DBMS", "JET"}, {"NAME", "Elsewhere"}});
  SetCounter("LAST_PROC", 50);
  auto* mine = static_cast<tProcTemplatesDescr*>(model->GetProcTemplatesDescr());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(std::string(mine->GetIdNameList().Str()), "0|None|");
  const int32_t record = mine->Append();
  ASSERT_GT(record, 0);
  tRef<tProcTemplateDescr> added(static_cast<tProcTemplateDescr*>(mine->GetItem(record)));
  EXPECT_EQ(added->GetId(), 78);
  EXPECT_EQ(Counter("LAST_PROC"), 78);
  EXPECT_EQ(SharedText(kSharedPrTmpl, record, "DBMS"), "ORACLE");
  tRef<tDescriptor> byId(model->GetProcTemplateById(77));
  ASSERT_TRUE(byId);
  EXPECT_EQ(std::string(field_text(byId.Get(), "NAME").Str()), "Elsewhere");
  EXPECT_FALSE(tRef<tDescriptor>(model->GetProcTemplateById(12345)));
}

TEST_F(TemplateTablesTest, ARenameClearsOnlyTheModelsCachedList) {
  AddShared(kSharedPrTmpl, {{"IDENTIFIER", "5"}, {"DBMS", "ORACLE"}, {"NAME", "Audit"}});
  auto* mine = static_cast<tProcTemplatesDescr*>(model->GetProcTemplatesDescr());
  tRef<tProcTemplatesDescr> separate(new tProcTemplatesDescr(model.Get(), Pad("ORACLE").c_str()));
  EXPECT_EQ(std::string(mine->GetIdNameList().Str()), "0|None|    5|Audit|");
  EXPECT_EQ(std::string(separate->GetIdNameList().Str()), "0|None|    5|Audit|");
  tRef<tProcTemplateDescr> audit(static_cast<tProcTemplateDescr*>(separate->GetItem(separate->First())));
  ASSERT_TRUE(audit->SetName("Log"));
  EXPECT_EQ(std::string(mine->GetIdNameList().Str()), "0|None|    5|Log|");
  EXPECT_EQ(std::string(separate->GetIdNameList().Str()), "0|None|    5|Audit|");
  SetCounter("LAST_PROC", 5);
  ASSERT_GT(separate->Append(), 0);
  EXPECT_EQ(std::string(separate->GetIdNameList().Str()), "0|None|    5|Log|    6||");
}

TEST_F(TemplateTablesTest, ProposedProcedureNamesWithTwoPercentSignsAreDropped) {
  const std::pair<const char*, const char*> cases[] = {
      {" sp_%s_%s ", ""}, {" sp_%s ", "sp_%s"}, {"plain", "plain"}, {"%%", ""}};
  tRef<tProcTemplatesDescr> all(new tProcTemplatesDescr(model.Get(), ""));
  for (const auto& [stored, expected] : cases) {
    const int32_t record = AddShared(kSharedPrTmpl, {{"IDENTIFIER", "1"}, {"PROC_NAME", stored}});
    tRef<tProcTemplateDescr> row(static_cast<tProcTemplateDescr*>(all->GetItem(record)));
    EXPECT_EQ(std::string(row->GetProcName().Str()), expected) << stored;
  }
}

// ---------------------------------------------------------------------------------------------
// DDL fragments

class DdlTemplateTest : public TemplateTablesTest {
 protected:
  void SetUp() override {
    TemplateTablesTest::SetUp();
    AddShared(kSharedDdl,
              {{"DBMS", "ORACLE"}, {"OBJECT", "TABLE"}, {"TYPE", "CREATE"}, {"CODE", "CREATE TABLE"}});
    AddShared(kSharedDdl, {{"DBMS", "ORACLE"},
                           {"OBJECT", "TABLE"},
                           {"TYPE", "ALTER"},
                           {"PROPERTY", "COLUMN"},
                           {"CODE", "ALTER TABLE ADD"}});
    AddShared(kSharedDdl, {{"DBMS", "ORACLE"},
                           {"OBJECT", "TABLE"},
                           {"TYPE", "CREATE"},
                           {"TO_DBMS", "ORACLE"},
                           {"ACTION", "7"},
                           {"CODE", "special"}});
    AddShared(kSharedDdl, {{"DBMS", "ORACLE"},
                           {"OBJECT", "INDEX"},
                           {"TYPE", "CREATE"},
                           {"ACTION", "0"},
                           {"USER", "T"},
                           {"CODE", "stock"},
                           {"USER_CODE", " mine "}});
    AddShared(kSharedDdl, {{"DBMS", "ORACLE"}, {"OBJECT", "DATABASE"}, {"TO_DBMS", "DB2"}, {"ACTION", "7"}});
    AddShared(kSharedDdl, {{"DBMS", "ORACLE"}, {"OBJECT", "VIEW"}, {"TYPE", "OPTION"}, {"CODE", "FORCE"}});
    AddShared(kSharedDdl, {{"DBMS", "JET"}, {"OBJECT", "TABLE"}, {"TYPE", "CREATE"}, {"CODE", "jet create"}});
  }
};

TEST_F(DdlTemplateTest, LookupsUpperCaseAndMatchEveryPartExactly) {
  struct tCase {
    const char* object;
    const char* type;
    const char* property;
    const char* toDbms;
    const char* code;
  };
  const tCase cases[] = {
      {"table", "create", "", "", "CREATE TABLE"},
      {"TABLE", "ALTER", "column", "", "ALTER TABLE ADD"},
      {"TABLE", "ALTER", "COL", "", ""},  // mended: no prefix match on the property
      {"TABL", "CREATE", "", "", ""},
      {"TABLE", "CREATE", "", "oracle", "special"},  // GetCode applies no action
      {"TABLE", "CREATE", "", "ORA", ""},
      {"INDEX", "CREATE", "", "", "mine"},
  };
  for (const tCase& one : cases) {
    EXPECT_EQ(
        std::string(model->GetDdlTemplate("ORACLE", one.object, one.type, one.property, one.toDbms).Str()),
        one.code)
        << one.object << "/" << one.type << "/" << one.property << "/" << one.toDbms;
  }
}

TEST_F(DdlTemplateTest, ActionsChooseTheUsersCodeOrTheGenericRow) {
  EXPECT_EQ(std::string(model->GetDdlCodeRun("ORACLE", "TABLE", "CREATE", "", "ORACLE").Str()),
            "CREATE TABLE");
  EXPECT_EQ(std::string(model->GetDdlCodeRun("ORACLE", "TABLE", "CREATE", "", "").Str()), "CREATE TABLE");
  EXPECT_EQ(std::string(model->GetDdlCodeRun("ORACLE", "INDEX", "CREATE", "", "").Str()), "mine");
  tTableDescr* ddl = tDataDict::GetSharedTable(kSharedDdl);
  for (int32_t record = ddl->First(); record > 0; record = ddl->Skip(record, 1)) {
    tRef<tDescriptor> row(ddl->GetItem(record));
    if (std::string(field_text(row.Get(), "USER").Str()) == "T") put_field_text(row.Get(), "USER", "F");
    row->Flush();
  }
  EXPECT_EQ(std::string(model->GetDdlCodeRun("ORACLE", "INDEX", "CREATE", "", "").Str()), "stock");
  auto* ddls = static_cast<tDdlsDescr*>(model->GetDdlsDescr());
  EXPECT_EQ(ddls->GetAction("TABLE", "CREATE", ""), 0);
  EXPECT_EQ(ddls->GetAction("NOTHING", "", ""), 0);
  EXPECT_TRUE(model->IsDatabaseInherited("ORACLE", "DB2"));
  EXPECT_FALSE(model->IsDatabaseInherited("ORACLE", "JET"));
  EXPECT_TRUE(model->HasDatabaseTemplate("ORACLE", "DB2"));
  EXPECT_FALSE(model->HasDatabaseTemplate("ORACLE", ""));
  EXPECT_EQ(std::string(model->GetDdlOption("ORACLE", "view", "").Str()), "FORCE");
}

TEST_F(DdlTemplateTest, OtherSystemsGetASetOfTheirOwnPerCall) {
  tTableDescr* cached = model->GetDdlsDescr();
  EXPECT_EQ(std::string(model->GetDdlTemplate("JET", "TABLE", "CREATE", "", "").Str()), "jet create");
  EXPECT_EQ(model->GetDdlsDescr(), cached);
  EXPECT_EQ(static_cast<tDdlsDescr*>(cached)->KeyText(), Pad("ORACLE"));
  tRef<tDdlsDescr> none(model->NewDdlsDescr("DB2"));
  EXPECT_TRUE(none->IsEmptySet());
  EXPECT_EQ(none->SeekText(""), -1);
  EXPECT_EQ(std::string(model->GetDdlTemplate("DB2", "TABLE", "CREATE", "", "").Str()), "");
}

// The template engine in front of the DDL script fragments: EvalScript echoes the script or fails.
class tEchoEngine : public tTemplateEngine {
 public:
  bool RunInitScript(tDataModel*) override { return initOk; }
  bool EvalScript(const tStr& script, tDataModel* model) override {
    scripts.emplace_back(script.Str());
    if (std::string(script.Str()).find("fail") != std::string::npos) return false;
    model->OutputText += "out:";
    model->OutputText += script;
    return true;
  }
  bool RunClearScript(tDataModel*) override {
    ++clears;
    return true;
  }
  tTmpStr GetResult() override { return tTmpStr("invalid command name \"fail\""); }
  int32_t GetErrorLine() override { return 3; }
  bool initOk = true;
  int clears = 0;
  std::vector<std::string> scripts;
};

TEST_F(DdlTemplateTest, ScriptFragmentsHandOutTheirOutputAndReportFailures) {
  AddShared(kSharedDdl, {{"DBMS", "ORACLE"},
                         {"OBJECT", "SEQUENCE"},
                         {"TYPE", "CREATE"},
                         {"ACTION", "8"},
                         {"CODE", "echo seq"}});
  AddShared(
      kSharedDdl,
      {{"DBMS", "ORACLE"}, {"OBJECT", "TRIGGER"}, {"TYPE", "CREATE"}, {"ACTION", "9"}, {"CODE", "fail"}});
  tEchoEngine engine;
  tTemplateEngine* previous = set_template_engine(&engine);
  tScriptedMessageBoxes warnings;
  EXPECT_EQ(std::string(model->GetDdlCodeRun("ORACLE", "SEQUENCE", "CREATE", "", "").Str()), "out:echo seq");
  EXPECT_EQ(std::string(model->CurrentOutputFile.Str()), "##^##");
  EXPECT_TRUE(warnings.Shown().empty());
  EXPECT_EQ(std::string(model->GetDdlCodeRun("ORACLE", "TRIGGER", "CREATE", "", "").Str()), "");
  ASSERT_EQ(warnings.Shown().size(), 1u);
  EXPECT_EQ(warnings.Shown()[0].text,
            "An error has occurred when running Template\nTRIGGER - CREATE\nLine: 3\ninvalid command name "
            "\"fail\".");
  EXPECT_EQ(engine.clears, 2);
  engine.initOk = false;
  EXPECT_EQ(std::string(model->GetDdlCodeRun("ORACLE", "SEQUENCE", "CREATE", "", "").Str()), "");
  EXPECT_EQ(engine.clears, 2);  // nothing runs after a failed start
  set_template_engine(previous);
}

}  // namespace

}  // namespace template_tables_test
