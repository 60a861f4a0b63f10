// Name services of the model: naming rules per DBMS, reserved words and the leave to use one,
// whole-word identifier replacement, the version counter, the model name, the folder of the
// free tables and the table captions.

#include "model/naming.h"

#include <string>
#include <vector>

#include "dictionary/core/globals_descr.h"
#include "foundation/one_to_many_descr.h"
#include "tests/model/path_test_support.h"

namespace naming_test {

namespace {

using path_test::append_values;

class NamingTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    CreateModel("Shop", "ORACLE");
  }
  static std::string Text(const tStr& text) { return text.Str(); }
};

TEST_F(NamingTest, NamesFollowTheIdentifierRuleOfXBaseAndTheCharacterRuleOfOthers) {
  struct tCase {
    const char* dbms;
    const char* name;
    bool blanks;
    bool valid;
  };
  const tCase cases[] = {
      {"VFP", "Order", false, true},
      {"VFP", "1Order", false, false},
      {"VFP", "Or der", false, false},
      {"VFP", "Or der", true, true},
      {"VFP", "Order ", false, true},
      {"FOXPRO", "Or-der", false, false},
      {"VFP", "", false, false},
      {"VFP", "   ", true, false},
      {"ORACLE", "ORDER_LINE", false, true},
      {"ORACLE", "ORDER LINE", true, false},
      {"ORACLE", "ORDER-LINE", false, false},
      {"ORACLE", "1ORDER", false, true},
      {"ORACLE", "  ", false, false},
      {"NO SUCH DBMS", "any thing-at.all", false, true},
      {"NO SUCH DBMS", " \t", false, false},
  };
  for (const tCase& one : cases) {
    EXPECT_EQ(model->IsValidName(one.name, one.dbms, one.blanks), one.valid)
        << one.dbms << " '" << one.name << "' blanks " << one.blanks;
  }
}

TEST_F(NamingTest, KeywordsAreFoundInLowerCaseAndWholeOnly) {
  tTableDescr* words = tDataDict::GetSharedTable(kSharedKeywords);
  append_values(words, {{"DBMS", "ORACLE"}, {"KEYWORD", "ORDERX"}});
  append_values(words, {{"DBMS", "TCL"}, {"KEYWORD", "zzproc"}});
  EXPECT_TRUE(model->IsKeyword("Select", false));
  EXPECT_TRUE(model->IsKeyword("SELECT", true));
  EXPECT_FALSE(model->IsKeyword("sel", false));     // a word that merely starts so is no keyword
  EXPECT_FALSE(model->IsKeyword("orderx", false));  // stored in capitals: never found
  EXPECT_FALSE(model->IsKeyword("zzproc", false));  // the template language's word
  EXPECT_TRUE(model->IsTclKeyword("ZZPROC"));
  EXPECT_FALSE(model->IsTclKeyword("select"));
  tRef<t1toManyDescr> oracleWords(model->NewKeywordsDescr());
  ASSERT_TRUE(oracleWords);
  int32_t count = 0;
  for (int32_t record = oracleWords->First(); record > 0; record = oracleWords->Skip(record, 1)) {
    tRef<tDescriptor> row(oracleWords->GetItem(record));
    EXPECT_EQ(Text(field_text(row.Get(), "DBMS")), "ORACLE");
    ++count;
  }
  EXPECT_GT(count, 100);
}

TEST_F(NamingTest, ConfirmingAKeywordAsksAndCanStopTheWarning) {
  {
    tScriptedMessageBoxes answers({IDNO});
    EXPECT_FALSE(model->ConfirmKeyword("select"));
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "'select' is an ORACLE Key Word.\nUse it anyway ?");
    EXPECT_EQ(answers.Shown()[0].defaultButton, 2);
  }
  {
    tScriptedMessageBoxes answers({IDYES, IDNO});
    EXPECT_TRUE(model->ConfirmKeyword("select"));
    ASSERT_EQ(answers.Shown().size(), 2u);
    EXPECT_EQ(answers.Shown()[1].text, "Stop warning about 'select' Key Word ?");
    EXPECT_EQ(answers.Shown()[1].defaultButton, 1);
    EXPECT_TRUE(model->IsKeyword("select", true));
  }
  {
    tScriptedMessageBoxes answers({IDYES, IDYES});
    EXPECT_TRUE(model->ConfirmKeyword("select"));
    EXPECT_EQ(answers.Shown().size(), 2u);
  }
  EXPECT_FALSE(model->IsKeyword("select", true));
  EXPECT_TRUE(model->IsKeyword("select", false));  // what the lexer asks
  tScriptedMessageBoxes none;
  EXPECT_TRUE(model->ConfirmKeyword("select"));
  EXPECT_TRUE(none.Shown().empty());
  model->SetKeywordActive("select", true);
  EXPECT_TRUE(model->IsKeyword("select", true));
  EXPECT_TRUE(model->ConfirmKeyword("not_a_keyword"));
}

TEST(ReplaceIdentifierTest, ReplacesWholeWordsByTheMode) {
  struct tCase {
    const char* text;
    const char* oldName;
    const char* newName;
    int32_t mode;
    bool replaced;
    const char* result;
  };
  const tCase cases[] = {
      {"CUST_ID = Cust.Id", "CUST", "CLIENT", 0, true, "CUST_ID = CLIENT.Id"},
      {"cust_x + Cust", "CUST", "Client", 0, true, "cust_x + Client"},  // kept letters stay
      {"X.ID + VALID", "ID", "KEY", 1, true, "X.KEY + VALID"},
      {"{x}ID + _ID + ID", "ID", "KEY", 2, true, "{x}ID + _ID + KEY"},
      {"{x}ID", "ID", "KEY", 1, true, "{x}KEY"},
      {"a[Order Id]b [ORDER ID]", "[order id]", "[No]", 0, true, "a[No]b [No]"},
      {"VALID_ID", "ID", "KEY", 3, true, "VALKEY_KEY"},
      {"CUSTOMER", "CUST", "CLIENT", 0, false, ""},
      {"ÄRGER.x + xärger", "ärger", "Zorn", 1, true, "Zorn.x + xärger"},
      {"", "ID", "KEY", 0, false, ""},
  };
  for (const tCase& one : cases) {
    tString result("stale");
    EXPECT_EQ(replace_identifier(nullptr, one.text, one.oldName, one.newName, result, one.mode), one.replaced)
        << one.text;
    if (one.replaced) {
      EXPECT_EQ(std::string(result.Str()), one.result) << one.text;
    }
  }
}

TEST_F(NamingTest, VersionRisesOnlyForAChangedModelButTheSettingsAreSavedAlways) {
  ASSERT_TRUE(model->Commit());
  model->PutSetting("VERSION", "7");
  model->GetGlobalsDescr()->Save();
  ASSERT_TRUE(model->Commit());
  ASSERT_FALSE(model->IsChanged());
  EXPECT_TRUE(model->StepVersion());
  EXPECT_EQ(Text(model->GetSetting("VERSION")), "7");

  model->PutSetting("MODEL_NAME", "Shop2");  // a change
  EXPECT_TRUE(model->StepVersion());
  EXPECT_EQ(Text(model->GetSetting("VERSION")), "8");
  EXPECT_FALSE(model->GetGlobalsDescr()->Changed());
  EXPECT_TRUE(model->SetModelName("Renamed"));
  EXPECT_EQ(Text(model->GetSetting("MODEL_NAME")), "Renamed");
}

TEST_F(NamingTest, FreeTablesFolderIsTheLocationOfTheirContainer) {
  EXPECT_EQ(Text(model->GetFreeTablesFolder()), "");
  tTableDescr* dbcs = model->GetDataDict()->GetTable(24)->GetDescr();
  append_values(dbcs, {{"IDENTIFIER", "1"}, {"NAME", "SALES"}, {"LOCATION", "x:\\sales"}});
  EXPECT_EQ(Text(model->GetFreeTablesFolder()), "");
  append_values(dbcs, {{"IDENTIFIER", "2"}, {"NAME", "Free Tables"}, {"LOCATION", " c:\\data\\free "}});
  EXPECT_EQ(Text(model->GetFreeTablesFolder()), "C:\\DATA\\FREE\\");
}

TEST_F(NamingTest, TableCaptionsFollowTheTableOrder) {
  fill_table_captions();
  tStringList& captions = table_captions();
  ASSERT_EQ(captions.Count(), 30);
  const std::pair<int32_t, const char*> expected[] = {
      {1, "Model Attributes"},
      {6, "Indexes"},
      {7, "Indexes"},
      {8, "Views"},
      {9, "Views"},
      {10, "Paths"},
      {21, "Constraints"},
      {22, "Delphi Data Modules"},
      {26, "User Types"},
      {30, "Archive"},
  };
  for (const auto& [position, text] : expected)
    EXPECT_EQ(std::string(captions.At(position)->Str()), text) << position;
  fill_table_captions();
  EXPECT_EQ(captions.Count(), 30);
}

}  // namespace

namespace {

class FieldLinkAndTriggerTest : public NamingTest {
 protected:
  void Add(int32_t table, const std::vector<std::pair<const char*, std::string>>& values) {
    append_values(model->GetDataDict()->GetTable(table)->GetDescr(), values);
  }
  std::vector<std::string> Column(int32_t table, const char* field) {
    std::vector<std::string> values;
    tRef<tTableDescr> rows(new tTableDescr(model->GetDataDict()->GetTable(table)->GetDescr()));
    rows->SelectTag("");
    rows->HideDeleted(true);
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      tRef<tDescriptor> row(rows->GetItem(record));
      values.emplace_back(field_text(row.Get(), field).Str());
    }
    return values;
  }
};

TEST_F(FieldLinkAndTriggerTest, MergingMovesEveryLinkOfTheFieldAndCarriesThePrimaryKeyMark) {
  Add(1, {{"IDENTIFIER", "1"}, {"NAME", "ORDERS"}});
  Add(2, {{"IDENTIFIER", "11"}, {"I_ENTITY", "1"}, {"NAME", "CUST_A"}, {"NUMBER", "1"}});
  Add(2, {{"IDENTIFIER", "12"}, {"I_ENTITY", "1"}, {"NAME", "CUST_B"}, {"NUMBER", "2"}});
  Add(10, {{"I_FIELD", "11"}, {"I_PARENT", "91"}, {"I_RELATION", "71"}, {"P_KEY", "F"}});
  Add(10, {{"I_FIELD", "11"}, {"I_PARENT", "92"}, {"I_RELATION", "72"}, {"P_KEY", "T"}});
  Add(10, {{"I_FIELD", "13"}, {"I_PARENT", "93"}, {"I_RELATION", "73"}, {"P_KEY", "F"}});
  model->MergeFieldLinks(11, 12);
  EXPECT_EQ(Column(10, "I_FIELD"), (std::vector<std::string>{"12", "12", "13"}));
  EXPECT_EQ(Column(2, "NAME"), (std::vector<std::string>{"CUST_B"}));
  EXPECT_EQ(Column(2, "P_KEY"), (std::vector<std::string>{"T"}));
}

TEST_F(FieldLinkAndTriggerTest, SplittingGivesOneRelationshipsLinkAFieldOfItsOwn) {
  struct tCase {
    const char* relation;    // the relationship whose link is split off
    const char* linkFields;  // I_FIELD of the links of relationships 71, 72, 73 afterwards
    const char* copyKey;     // P_KEY of the copy
  };
  // Link 72 is a key link: splitting it moves the others to the copy instead.
  const tCase cases[] = {{"71", "new,11,11", "F"}, {"72", "new,11,new", "F"}, {"73", "11,11,new", "F"}};
  for (const tCase& one : cases) {
    CreateModel("Split", "ORACLE");
    Add(1, {{"IDENTIFIER", "1"}, {"NAME", "ORDERS"}});
    Add(2, {{"IDENTIFIER", "11"}, {"I_ENTITY", "1"}, {"NAME", "CUST_ID"}, {"NUMBER", "1"}, {"P_KEY", "T"}});
    Add(10, {{"I_FIELD", "11"}, {"I_PARENT", "91"}, {"I_RELATION", "71"}, {"P_KEY", "F"}});
    Add(10, {{"I_FIELD", "11"}, {"I_PARENT", "92"}, {"I_RELATION", "72"}, {"P_KEY", "T"}});
    Add(10, {{"I_FIELD", "11"}, {"I_PARENT", "93"}, {"I_RELATION", "73"}, {"P_KEY", "F"}});
    tRef<tDescriptor> found(model->FindFieldRelationLink(11, 73));
    ASSERT_TRUE(found);
    EXPECT_EQ(Text(field_text(found.Get(), "I_PARENT")), "93");
    found.Reset(nullptr);
    model->SplitFieldLink(11, std::stoi(one.relation));
    const std::vector<std::string> ids = Column(2, "IDENTIFIER");
    ASSERT_EQ(ids.size(), 2u) << one.relation;
    const std::string copyId = ids[1];
    EXPECT_EQ(Column(2, "NAME"), (std::vector<std::string>{"CUST_ID", "CUST_ID"}));
    EXPECT_EQ(Column(2, "P_KEY")[1], one.copyKey);
    std::string expected = one.linkFields;
    for (std::size_t at = expected.find("new"); at != std::string::npos; at = expected.find("new"))
      expected.replace(at, 3, copyId);
    std::string actual;
    for (const std::string& value : Column(10, "I_FIELD")) actual += (actual.empty() ? "" : ",") + value;
    EXPECT_EQ(actual, expected) << "split of " << one.relation;
  }
}

TEST_F(FieldLinkAndTriggerTest, AutomaticTriggersAreAddedOnceToEntitiesOfSqlModels) {
  Add(1, {{"IDENTIFIER", "1"}, {"NAME", "ORDERS"}});
  Add(1, {{"IDENTIFIER", "2"}, {"NAME", "LINKED"}, {"ATTACHED", "T"}});
  model->AddAutoTriggersOnOpen();
  const std::vector<std::string> entities = Column(16, "I_ENTITY");
  ASSERT_FALSE(entities.empty());
  for (const std::string& entity : entities) EXPECT_EQ(entity, "1");
  model->AddAutoTriggersOnOpen();
  EXPECT_EQ(Column(16, "I_ENTITY").size(), entities.size());  // only missing ones are added

  CreateModel("Dbf", "FOXPRO");  // an xBase system
  Add(1, {{"IDENTIFIER", "1"}, {"NAME", "ORDERS"}});
  model->AddAutoTriggersOnOpen();
  EXPECT_TRUE(Column(16, "I_ENTITY").empty());
}

}  // namespace

}  // namespace naming_test
