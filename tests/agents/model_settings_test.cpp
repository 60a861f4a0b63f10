// The model settings through the agent: the globals record read into the dialog's choices
// (the declarative implementation winning over triggers), written back on OK and left alone on
// Cancel, PRIM_INDEX kept for a DBMS that always has a primary index, RELATION_Q set on the
// switch to matching foreign keys only, and undeclarable rules set to restrict after Yes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "agents/edit_dialogs.h"
#include "tests/agents/agent_test_environment.h"

namespace model_settings_test {

namespace {

using agent_test::tAgentModelTest;
using model_rows::kRel;

// The settings dialog: notes the values it opened with, then lets the test change them and
// answers OK (or Cancel).
class tScriptedSettingsDialog : public tModelSettingsPrompt {
 public:
  tScriptedSettingsDialog() { edit_dialogs().modelSettings = this; }
  ~tScriptedSettingsDialog() override { edit_dialogs().modelSettings = nullptr; }
  bool Run(tDataModel*, tModelSettingsValues& values) override {
    opened = values;
    if (change) change(values);
    return ok;
  }
  tModelSettingsValues opened;
  std::function<void(tModelSettingsValues&)> change;
  bool ok = true;
};

class ModelSettingsTest : public tAgentModelTest {
 protected:
  std::string Setting(const char* field) { return tString(model->GetSetting(field).Trim()).Str(); }
  void Put(const char* field, const char* value) { model->PutSetting(field, tString(value)); }
};

TEST_F(ModelSettingsTest, GlobalsRecordOpensTheDialogWithItsChoices) {
  struct tCase {
    const char* what;
    const char* frgnCode;
    const char* trigCode;
    int32_t integrity;
  };
  for (const tCase& test : {tCase{"both set: declarative", "T", "T", tModelSettingsValues::kDeclarative},
                            tCase{"triggers", "F", "T", tModelSettingsValues::kTriggers},
                            tCase{"declarative", "T", "F", tModelSettingsValues::kDeclarative},
                            tCase{"neither: none", "F", "F", tModelSettingsValues::kNoIntegrity}}) {
    SCOPED_TRACE(test.what);
    Put("FRGN_CODE", test.frgnCode);
    Put("TRIG_CODE", test.trigCode);
    Put("MIGRATION", "M");
    Put("NUMBASED", "T");
    Put("SEP_PI_FI", "F");
    tScriptedSettingsDialog dialog;
    dialog.ok = false;
    EXPECT_FALSE(modelAgent->EditModelSettings());
    EXPECT_EQ(dialog.opened.integrity, test.integrity);
    EXPECT_TRUE(dialog.opened.matchForeignKey);
    EXPECT_TRUE(dialog.opened.automaticKeys);
    EXPECT_FALSE(dialog.opened.separateIndexes);
    EXPECT_TRUE(dialog.opened.sqlDbms) << "ORACLE is an SQL system";
    // Cancel writes nothing.
    EXPECT_EQ(Setting("FRGN_CODE"), test.frgnCode);
    EXPECT_EQ(Setting("TRIG_CODE"), test.trigCode);
  }
}

TEST_F(ModelSettingsTest, OkWritesTheChoicesFieldByField) {
  struct tCase {
    const char* what;
    const char* dbms;
    const char* primaryIndexBefore;
    const char* primaryIndexAfter;  // the dialog ticks "Auto-Create PI" off
  };
  for (const tCase& test : {tCase{"a DBMS whose PI is T keeps PRIM_INDEX", "ORACLE", "T", "T"},
                            tCase{"another one takes the choice", "FOXPRO", "T", "F"}}) {
    SCOPED_TRACE(test.what);
    MakeAgentModel(test.dbms, test.dbms);
    Put("PRIM_INDEX", test.primaryIndexBefore);
    Put("MIGRATION", "A");
    Put("RELATION_Q", "F");
    tScriptedSettingsDialog dialog;
    dialog.change = [](tModelSettingsValues& values) {
      values.primaryIndex = false;
      values.matchForeignKey = true;
      values.integrity = tModelSettingsValues::kTriggers;
      values.automaticKeys = false;
      values.foreignIndex = true;
      values.separateIndexes = true;
    };
    EXPECT_TRUE(modelAgent->EditModelSettings());
    EXPECT_EQ(Setting("PRIM_INDEX"), test.primaryIndexAfter);
    EXPECT_EQ(Setting("MIGRATION"), "M");
    EXPECT_EQ(Setting("TRIG_CODE"), "T");
    EXPECT_EQ(Setting("FRGN_CODE"), "F");
    EXPECT_EQ(Setting("NUMBASED"), "F");
    EXPECT_EQ(Setting("FRGN_INDEX"), "T");
    EXPECT_EQ(Setting("SEP_PI_FI"), "T");
    EXPECT_EQ(Setting("RELATION_Q"), "T") << "the switch to matching foreign keys";
    // Saved again without a change of the migration: RELATION_Q is left as it is.
    Put("RELATION_Q", "F");
    dialog.change = nullptr;
    EXPECT_TRUE(modelAgent->EditModelSettings());
    EXPECT_EQ(Setting("RELATION_Q"), "F");
  }
}

TEST_F(ModelSettingsTest, UndeclarableRulesBecomeRestrictAfterYes) {
  // Relationships that follow the model's declaration (D) with rules of every kind, and one that
  // declares nothing.
  const int32_t cascade =
      AddRow(kRel, {{"IDENTIFIER", "201"}, {"DECLARE_FK", "D"}, {"E_DEL_RULE", "C"}, {"E_UPD_RULE", "C"}});
  const int32_t restrict =
      AddRow(kRel, {{"IDENTIFIER", "202"}, {"DECLARE_FK", "D"}, {"E_DEL_RULE", "R"}, {"E_UPD_RULE", "I"}});
  const int32_t undeclared =
      AddRow(kRel, {{"IDENTIFIER", "203"}, {"DECLARE_FK", "N"}, {"E_DEL_RULE", "C"}, {"E_UPD_RULE", "C"}});
  const bool cascadeDeclarable = model->CanDeclareRule(0, 'C');
  const bool cascadeUpdateDeclarable = model->CanDeclareRule(2, 'C');
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes to the question" : "No to the question");
    tScriptedSettingsDialog dialog;
    dialog.change = [yes](tModelSettingsValues& values) {
      values.integrity = tModelSettingsValues::kDeclarative;
      values.restrictUndeclarable = yes;
    };
    EXPECT_TRUE(modelAgent->EditModelSettings());
    EXPECT_EQ(RowText(kRel, cascade, "E_DEL_RULE"), yes && !cascadeDeclarable ? "R" : "C");
    EXPECT_EQ(RowText(kRel, cascade, "E_UPD_RULE"), yes && !cascadeUpdateDeclarable ? "R" : "C");
    EXPECT_EQ(RowText(kRel, restrict, "E_DEL_RULE"), "R");
    EXPECT_EQ(RowText(kRel, restrict, "E_UPD_RULE"), "I") << "ignore is always declarable";
    EXPECT_EQ(RowText(kRel, undeclared, "E_DEL_RULE"), "C");
  }
  EXPECT_FALSE(cascadeDeclarable && cascadeUpdateDeclarable)
      << "the fixture needs a rule the model cannot declare to show anything";
}

}  // namespace

}  // namespace model_settings_test
