// The DDL script generator's run over a system of marker sections (each writes its kind, type
// and object into the script), so the order of the passes, the section decision, the context and
// the failures show in the script itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "gui/text/message_lines.h"
#include "model/data_dict.h"
#include "model/dbms_descr.h"
#include "resources/res_ids.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "views/log_view.h"

namespace ddl_script_generator_test {

namespace {

using template_test::tFieldRow;

const char* const kMarkerSystem = "MARKERS";

// A section that writes "OBJECT/TYPE object name parent" on a line of its own.
std::string marker(const std::string& object, const std::string& type) {
  return "_emit \"" + object + "/" + type +
         " [_cur_object] [get_current_object_name] [get_current_object_parent_name]\\n\"";
}

class DdlGeneratorTest : public ddl_test::tGeneratorTest {
 protected:
  void SetUp() override {
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    // A system with every kind of object, whose sections are markers.
    std::vector<std::pair<const char*, std::string>> dbms = {
        {"DB", kMarkerSystem}, {"DBMS_TYPE", "SQL"}, {"BLOCK_SEP", ";"}, {"ACTIVE", "T"}};
    for (const char* flag : {"S_SEQUENCE", "S_DEFAULT", "S_RULE", "S_DOMAIN", "S_TYPE_OBJ", "S_STORAGE",
                             "S_TABLESPA", "S_TRIGGER", "S_PROCEDUR", "S_VIEW"})
      dbms.emplace_back(flag, "T");
    Shared(kSharedDbms, dbms);
    for (const char* object : {"SEQUENCE", "DOMAIN", "DataType", "TABLE", "INDEX", "PROCEDURE", "FUNCTION",
                               "VIEW", "VIEW INSERT TRIGGER", "TRIGGER"})
      for (const char* type : {"CREATE", "DROP"}) Section(object, type, marker(object, type));
    Section("FK", "CREATE", marker("FK", "CREATE"));
    Section("CONSTRAINT", "CREATE", marker("CONSTRAINT", "CREATE"));
    Section("SCRIPT", "CREATE", "_emit \"SCRIPT/CREATE\\n\"");
    tDbmsesDescr::ReleaseProgramData();
    CreateModel("Markers", kMarkerSystem);
    ASSERT_EQ(model->GetSetting("DBMS"), tStr(kMarkerSystem));

    AddRow(model_rows::kSeq, {{"IDENTIFIER", "11"}, {"NAME", "SEQ_A"}});
    AddRow(model_rows::kDom, {{"IDENTIFIER", "21"}, {"D_NAME", "DOM_A"}, {"CATEGORY", "U"}});
    AddRow(model_rows::kOtp, {{"IDENTIFIER", "31"}, {"NUMBER", "2"}, {"NAME", "TYPE_B"}});
    AddRow(model_rows::kOtp, {{"IDENTIFIER", "32"}, {"NUMBER", "1"}, {"NAME", "TYPE_A"}});
    AddEntity(101, "CUSTOMER");
    AddEntity(102, "ORDERS");
    AddEntity(103, "NOTE");
    AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(102, 1, {402, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(102, 2, {403, "CUSTOMER_ID", "INT", 11, 0, false, true, false, "", 92208});
    AddField(103, 1, {404, "TEXT", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddIndex(102, 501, 1, "IX_ORDERS", "R", false, {{403, false}});
    AddRelation(301, 101, 102, '1', {{403, 401}}, {{"NAME", "FK_ORDERS_CUSTOMER"}});
    // unnormalized: never a foreign key
    AddRelation(302, 101, 103, '1', {}, {{"NAME", "FK_LOOSE"}, {"NORMAL", "F"}});
    AddRow(model_rows::kCnt,
           {{"IDENTIFIER", "61"}, {"I_ENTITY", "102"}, {"NAME", "CK_ID"}, {"CODE", "ID > 0"}});
    AddRow(model_rows::kCnt,
           {{"IDENTIFIER", "62"}, {"I_ENTITY", "102"}, {"NAME", "CK_DLP"}, {"DLP_TYPE", "C"}, {"CODE", "1"}});
    AddRow(
        model_rows::kPrc,
        {{"IDENTIFIER", "72"}, {"NUMBER", "2"}, {"NAME", "F_TOTAL"}, {"TYPE", "FUNCTION"}, {"ACTION", "C"}});
    AddRow(
        model_rows::kPrc,
        {{"IDENTIFIER", "71"}, {"NUMBER", "1"}, {"NAME", "P_CLEAN"}, {"TYPE", "PROCEDURE"}, {"ACTION", "C"}});
    AddRow(
        model_rows::kPrc,
        {{"IDENTIFIER", "73"}, {"NUMBER", "3"}, {"NAME", "P_NEVER"}, {"TYPE", "PROCEDURE"}, {"ACTION", "N"}});
    AddRow(model_rows::kVew, {{"IDENTIFIER", "81"},
                              {"NUMBER", "1"},
                              {"V_NAME", "V_ORDERS"},
                              {"AUTO_SQL", "F"},
                              {"SQL", "SELECT 1"},
                              {"V_TRIG_I", "T"}});
    AddRow(model_rows::kVew,
           {{"IDENTIFIER", "82"}, {"NUMBER", "2"}, {"V_NAME", "V_REMOTE"}, {"REMOTE", "T"}});
    AddTrigger(0, 101, {{"NAME", "TR1"}, {"EVENT", "AI"}, {"ACTION", "C"}, {"CODE", "typed"}});
  }

  void Shared(int32_t slot, const model_rows::tValues& values) {
    model_rows::add_row(tDataDict::GetSharedTable(slot), values);
  }
  // Replaces the code of the marker system's section; the record changed.
  int32_t SetSectionCode(const std::string& object, const std::string& type, const std::string& code) {
    tTableDescr* ddl = tDataDict::GetSharedTable(kSharedDdl);
    int32_t found = 0;
    for (int32_t record = ddl->First(); record > 0; record = ddl->Skip(record, 1)) {
      tRef<tDescriptor> row(ddl->GetItem(record));
      if (field_text(row.Get(), "DBMS") == tStr(kMarkerSystem) &&
          field_text(row.Get(), "OBJECT") == tStr(object.c_str()) &&
          field_text(row.Get(), "TYPE") == tStr(type.c_str())) {
        put_field_text(row.Get(), "CODE", code.c_str());
        row->Flush();
        found = record;
      }
    }
    ddl->Flush();
    EXPECT_GT(found, 0) << object << "/" << type;
    return found;
  }
  void Section(const std::string& object, const std::string& type, const std::string& code) {
    Shared(kSharedDdl, {{"DBMS", kMarkerSystem}, {"OBJECT", object}, {"TYPE", type}, {"CODE", code}});
  }
  static std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(DdlGeneratorTest, EveryKindInTheOrderOfThePasses) {
  const std::vector<std::string> createdLines = {
      "SCRIPT/CREATE",
      "SEQUENCE/CREATE 11 SEQ_A ",
      "DOMAIN/CREATE 21 DOM_A ",
      "DataType/CREATE 32 TYPE_A ",  // number order
      "DataType/CREATE 31 TYPE_B ",
      "TABLE/CREATE 101 CUSTOMER ",
      "TABLE/CREATE 102 ORDERS ",
      "TABLE/CREATE 103 NOTE ",
      "FK/CREATE 301 NOTE ",  // the relationship; the name and parent stay the last table's
      "PROCEDURE/CREATE 71 P_CLEAN ",
      "PROCEDURE/CREATE 72 F_TOTAL ",
      "VIEW/CREATE 81 V_ORDERS ",
      "VIEW INSERT TRIGGER/CREATE 81 V_ORDERS ",
      "CONSTRAINT/CREATE 61 V_ORDERS ORDERS",
  };
  const std::string file = Run();
  std::vector<std::string> lines = Lines(file);
  ASSERT_GE(lines.size(), createdLines.size()) << read_file(file);
  // The trigger comes last, through the trigger code.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + createdLines.size()), createdLines)
      << read_file(file);
  EXPECT_NE(read_file(file).find("TRIGGER/CREATE"), std::string::npos) << read_file(file);
  EXPECT_EQ(Created(), (std::vector<int32_t>{101, 102, 103}));
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts()[0];
  EXPECT_EQ(scriptHost.asked,
            (std::vector<std::string>{"Script Successfully Generated ! &View|&Submit|Cancel|"}));
  // The view's stored SQL is kept.
  EXPECT_EQ(RowText(model_rows::kVew, 1, "SQL"), "SELECT 1");

  // Dropped only, domains and types follow the triggers; no foreign key nor check.
  WantAll(kCrDBDrop);
  const std::vector<std::string> dropped = {
      "SCRIPT/CREATE",
      "SEQUENCE/DROP 11 SEQ_A ",
      "TABLE/DROP 101 CUSTOMER ",
      "TABLE/DROP 102 ORDERS ",
      "TABLE/DROP 103 NOTE ",
      "PROCEDURE/DROP 71 P_CLEAN ",
      "FUNCTION/DROP 72 F_TOTAL ",
      "PROCEDURE/DROP 73 P_NEVER ",
      "VIEW/DROP 81 V_ORDERS ",
      // The integrity triggers every entity of the system is given when it is made, then the
      // typed one made after them.
      "TRIGGER/DROP 81 T_U_CUSTOMER CUSTOMER",
      "TRIGGER/DROP 81 T_D_CUSTOMER CUSTOMER",
      "TRIGGER/DROP 81 T_I_CUSTOMER CUSTOMER",
      "TRIGGER/DROP 81 T_U_ORDERS ORDERS",
      "TRIGGER/DROP 81 T_D_ORDERS ORDERS",
      "TRIGGER/DROP 81 T_I_ORDERS ORDERS",
      "TRIGGER/DROP 81 T_U_NOTE NOTE",
      "TRIGGER/DROP 81 T_D_NOTE NOTE",
      "TRIGGER/DROP 81 T_I_NOTE NOTE",
      "TRIGGER/DROP 81 TR1 CUSTOMER",
      "DOMAIN/DROP 21 DOM_A ",
      "DataType/DROP 32 TYPE_A ",
      "DataType/DROP 31 TYPE_B ",
  };
  EXPECT_EQ(Lines(Run()), dropped);  // a rerun truncates the script
  EXPECT_TRUE(Created().empty());
}

TEST_F(DdlGeneratorTest, TheSectionDecisionWithoutTheExistenceCheck) {
  WantAll(kCrDBNothing);
  struct tCase {
    int32_t action;
    bool dropCreateSection;
    std::vector<std::string> expected;
  };
  const std::vector<tCase> cases = {
      {kCrDBCreate, false, {"SEQUENCE/CREATE 11 SEQ_A "}},
      {kCrDBDrop, false, {"SEQUENCE/DROP 11 SEQ_A "}},
      {kCrDBDropCreate, false, {"SEQUENCE/DROP 11 SEQ_A ", "SEQUENCE/CREATE 11 SEQ_A "}},
      {kCrDBDropCreate, true, {"SEQUENCE/DROP_CREATE 11 SEQ_A "}},
      {kCrDBCreate, true, {"SEQUENCE/CREATE 11 SEQ_A "}},
  };
  for (const tCase& test : cases) {
    if (test.dropCreateSection) Section("SEQUENCE", "DROP_CREATE", marker("SEQUENCE", "DROP_CREATE"));
    Want(kCrDBSequences, test.action);
    std::vector<std::string> lines = Lines(Run());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), test.expected) << test.action;
  }
}

TEST_F(DdlGeneratorTest, ListsAndNoneChooseTheObjects) {
  WantAll(kCrDBNothing);
  Want(kCrDBEntities, kCrDBCreate, {102});
  Want(kCrDBViews, kCrDBCreate, {-1});
  Want(kCrDBProcedures, kCrDBCreate, {72});
  EXPECT_EQ(Lines(Run()), (std::vector<std::string>{"SCRIPT/CREATE", "TABLE/CREATE 102 ORDERS ",
                                                    "FK/CREATE 301 ORDERS ", "PROCEDURE/CREATE 72 F_TOTAL ",
                                                    "CONSTRAINT/CREATE 61 F_TOTAL ORDERS"}));
  // The progress of one listed table out of three reaches 100.
  bool full = false;
  for (const auto& [text, position] : agent->steps)
    if (text == "TABLE - ORDERS") full = position == 100;
  EXPECT_TRUE(full);
  // Every kind at "Nothing": only the head, and with an empty head "The generated script is empty".
  WantAll(kCrDBNothing);
  EXPECT_EQ(Lines(Run()), (std::vector<std::string>{"SCRIPT/CREATE"}));
  SetSectionCode("SCRIPT", "CREATE", "");
  scriptHost.asked.clear();
  Run();
  EXPECT_TRUE(scriptHost.asked.empty());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The generated script is empty"}));
}

TEST_F(DdlGeneratorTest, ARecreatedTableGetsItsForeignKeysAndThoseThatPointAtIt) {
  Section("TABLE", "DROP_CREATE", marker("TABLE", "DROP_CREATE"));
  WantAll(kCrDBNothing);
  Want(kCrDBEntities, kCrDBDropCreate, {101});  // the parent alone: the child stays
  const std::vector<std::string> lines = Lines(Run());
  EXPECT_EQ(lines, (std::vector<std::string>{"SCRIPT/CREATE", "TABLE/DROP_CREATE 101 CUSTOMER ",
                                             "FK/CREATE 301 CUSTOMER "}));
  EXPECT_EQ(Created(), (std::vector<int32_t>{101}));
  // Both re-created: the child's foreign key is declared once, as the child's.
  Want(kCrDBEntities, kCrDBDropCreate, {101, 102});
  EXPECT_EQ(Lines(Run()), (std::vector<std::string>{"SCRIPT/CREATE", "TABLE/DROP_CREATE 101 CUSTOMER ",
                                                    "TABLE/DROP_CREATE 102 ORDERS ", "FK/CREATE 301 ORDERS ",
                                                    "CONSTRAINT/CREATE 61 ORDERS ORDERS"}));
}

TEST_F(DdlGeneratorTest, AFailureStopsTheRunAndNamesItsSection) {
  struct tCase {
    const char* object;
    const char* type;
    const char* label;
    const char* lastLine;
  };
  const std::vector<tCase> cases = {
      {"SEQUENCE", "CREATE", "SEQUENCE _ CREATE", "SCRIPT/CREATE"},
      {"FK", "CREATE", "FK _ CREATE", "TABLE/CREATE 103 NOTE "},
      {"SCRIPT", "CREATE", "SCRIPT - CREATE", ""},
  };
  for (const tCase& test : cases) {
    SetSectionCode(test.object, test.type, "\n\nerror \"no such object\"");
    generator.reset();
    const std::size_t shown = boxes.Shown().size();
    scriptHost.asked.clear();
    const std::vector<std::string> lines = Lines(Run());
    ASSERT_EQ(boxes.Shown().size(), shown + 1) << test.label;
    EXPECT_EQ(boxes.Shown().back().text, std::string("An error has occurred when running Template\n") +
                                             test.label + "\nLine: 3\nno such object.");
    EXPECT_EQ(lines.empty() ? "" : lines.back(), test.lastLine) << test.label;
    EXPECT_TRUE(scriptHost.asked.empty()) << test.label;
    SetSectionCode(
        test.object, test.type,
        std::string(test.object) == "SCRIPT" ? "_emit \"SCRIPT/CREATE\\n\"" : marker(test.object, test.type));
  }
}

TEST_F(DdlGeneratorTest, OnlyMessagesAfterTheHeadMakeWarnings) {
  SetSectionCode("SCRIPT", "CREATE", "_message head\n_emit x\n");
  WantAll(kCrDBNothing);
  Run();
  EXPECT_EQ(scriptHost.asked,
            (std::vector<std::string>{"Script Successfully Generated ! &View|&Submit|Cancel|"}));
  Want(kCrDBViews, kCrDBCreate);
  SetSectionCode("VIEW", "CREATE", "_message \"view warning\"");
  scriptHost.asked.clear();
  Run();
  EXPECT_EQ(scriptHost.asked,
            (std::vector<std::string>{"Script Generated with Warnings ! &View|&Submit|Cancel|"}));
  EXPECT_EQ(ddlHost.events.back(), "ShowMessages");
}

// A table without a column is a statement no server takes: an entity without physical fields
// gets no table, a line naming it, and the run ends with warnings; dropping it still runs.
TEST_F(DdlGeneratorTest, AnEntityWithoutColumnsGetsNoTableAndAWarning) {
  struct tLines : tMessageLines {
    void Line(const tStr& text) override { lines.emplace_back(text.Str()); }
    std::vector<std::string> lines;
  } received;
  tMessageLines* previousLines = set_message_lines(&received);
  AddEntity(104, "EMPTY");
  AddEntity(105, "VIRTUAL");
  AddField(105, 1, {410, "SHADOW", "INT", 11, 0, false, true, false, "", 92208});
  {
    // Made logical as the field's sheet makes it.
    tRef<tFieldDescr> shadow(static_cast<tFieldDescr*>(model->GetFieldById(410)));
    ASSERT_TRUE(shadow);
    ASSERT_TRUE(shadow->PutField("T", shadow->Column("LOGICAL")));
    shadow->Flush();
  }
  WantAll(kCrDBNothing);
  const struct {
    int32_t action;
    std::vector<std::string> script;
    std::vector<std::string> messages;
    const char* completion;
  } cases[] = {
      {kCrDBCreate,
       {"SCRIPT/CREATE", "TABLE/CREATE 101 CUSTOMER "},
       {"EMPTY: the entity has no physical fields; no table is created for it",
        "VIRTUAL: the entity has no physical fields; no table is created for it"},
       "Script Generated with Warnings ! &View|&Submit|Cancel|"},
      {kCrDBDropCreate,
       {"SCRIPT/CREATE", "TABLE/DROP 101 CUSTOMER ", "TABLE/CREATE 101 CUSTOMER ", "FK/CREATE 301 CUSTOMER "},
       {"EMPTY: the entity has no physical fields; no table is created for it",
        "VIRTUAL: the entity has no physical fields; no table is created for it"},
       "Script Generated with Warnings ! &View|&Submit|Cancel|"},
      {kCrDBDrop,
       {"SCRIPT/CREATE", "TABLE/DROP 101 CUSTOMER ", "TABLE/DROP 104 EMPTY ", "TABLE/DROP 105 VIRTUAL "},
       {},
       "Script Successfully Generated ! &View|&Submit|Cancel|"},
  };
  for (const auto& test : cases) {
    Want(kCrDBEntities, test.action, {101, 104, 105});
    received.lines.clear();
    scriptHost.asked.clear();
    EXPECT_EQ(Lines(Run()), test.script) << test.action;
    EXPECT_EQ(received.lines, test.messages) << test.action;
    EXPECT_EQ(scriptHost.asked, (std::vector<std::string>{test.completion})) << test.action;
    if (test.action != kCrDBDrop) {
      EXPECT_EQ(Created(), (std::vector<int32_t>{101})) << test.action;
    }
  }
  set_message_lines(previousLines);
}

TEST_F(DdlGeneratorTest, TheFileNameIsCheckedBeforeAnythingRuns) {
  const std::string missing = temp / "no such folder/script.sql";
  struct tCase {
    std::string name;
    std::string box;
  };
  const std::vector<tCase> cases = {
      {"", "Directory  is invalid"},
      {missing, "Directory " + missing + " is invalid"},
  };
  for (const tCase& test : cases) {
    const std::size_t shown = boxes.Shown().size();
    Generator().GenerateScript(test.name.c_str(), false);
    ASSERT_EQ(boxes.Shown().size(), shown + 1) << test.name;
    EXPECT_EQ(boxes.Shown().back().text, test.box);
  }
  // A file that cannot be created (a folder of that name) ends the run with its name.
  std::filesystem::create_directories(temp / "taken.sql");
  Run("taken.sql");
  EXPECT_EQ(boxes.Shown().back().text, "Cannot create file " + std::string(temp / "taken.sql"));
  EXPECT_TRUE(scriptHost.asked.empty());
  // A name without a folder lands in the program folder.
  Generator().GenerateScript("  plain.sql\t", false);
  EXPECT_TRUE(std::filesystem::exists(dataFolder + "/plain.sql"));
}

TEST_F(DdlGeneratorTest, AFailingStartScriptIsReported) {
  {
    std::ofstream init(SystemFolder() + "/INIT.TCL");
    init << "set a 1\nerror \"start refused\"\n";
  }
  Run();
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.find("INIT.TCL"), std::string::npos) << boxes.Shown()[0].text;
  EXPECT_NE(boxes.Shown()[0].text.find("start refused"), std::string::npos) << boxes.Shown()[0].text;
  EXPECT_TRUE(scriptHost.asked.empty());
}

// A logical view whose statement is always the same, built through a nested template run that
// points the model's output into memory (as the view templates do).
class tFixedView : public tLogView {
 public:
  bool Build(int32_t, tDataModel* model, const tNumList*, bool) override {
    model_ = model;
    return true;
  }
  tTmpStr BuildSqlStatement(uint32_t) override {
    model_->CurrentOutputFile = "##^##";
    return tTmpStr("SELECT 2");
  }
  std::vector<tSqlUpdItem> BuildUpdateItems() override { return {}; }

 private:
  tDataModel* model_ = nullptr;
};

TEST_F(DdlGeneratorTest, AnAutomaticViewHasItsStatementBuiltAfresh) {
  WantAll(kCrDBNothing);
  Want(kCrDBViews, kCrDBCreate);
  PutRow(model_rows::kVew, 1, "AUTO_SQL", "T");
  struct tLines : tMessageLines {
    void Line(const tStr& text) override { lines.emplace_back(text.Str()); }
    std::vector<std::string> lines;
  } received;
  tMessageLines* previousLines = set_message_lines(&received);
  Run();  // no logical-view machinery: the stored SQL stays, with a message line
  set_message_lines(previousLines);
  EXPECT_EQ(RowText(model_rows::kVew, 1, "SQL"), "SELECT 1");
  EXPECT_EQ(received.lines,
            (std::vector<std::string>{
                "V_ORDERS: the view's statement could not be built; its stored SQL is used"}));
  const tLogViewMaker previous = set_log_view_maker([]() -> tLogView* { return new tFixedView; });
  const std::string file = Run();
  set_log_view_maker(previous);
  EXPECT_EQ(RowText(model_rows::kVew, 1, "SQL"), "SELECT 2");
  // The view's section still writes into the script.
  EXPECT_EQ(Lines(file), (std::vector<std::string>{"SCRIPT/CREATE", "VIEW/CREATE 81 V_ORDERS ",
                                                   "VIEW INSERT TRIGGER/CREATE 81 V_ORDERS "}));
}

TEST_F(DdlGeneratorTest, ViewAndSubmitAnswers) {
  WantAll(kCrDBNothing);
  scriptHost.answer = 1;
  const std::string file = Run();
  ASSERT_EQ(scriptHost.edited.size(), 1u);
  EXPECT_NE(scriptHost.edited[0].find(file), std::string::npos) << scriptHost.edited[0];
  // Submit: the connect step refuses, nothing runs.
  scriptHost.answer = 2;
  Run();
  EXPECT_EQ(ddlHost.events.back(), "ConnectOdbc()");
  // Submit of a missing file.
  Generator().SubmitScript((temp / "gone.sql").c_str());
  EXPECT_EQ(boxes.Shown().back().text, "File " + std::string(temp / "gone.sql") + " does not exist");
}

}  // namespace

}  // namespace ddl_script_generator_test
