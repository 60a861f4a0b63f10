// Check rules and defaults: the choice lists of each kind and when they are rebuilt, and the
// deletion that clears the fields' references of its kind only.

#include <gtest/gtest.h>

#include "dictionary/objects/check_descr.h"
#include "tests/dictionary/objects/dict_object_fixture.h"

namespace dict_object_test {
namespace check_test {
namespace {

class tCheckTest : public tDictObjectTest {
 protected:
  int32_t AddCheck(const char* type, int32_t id, const std::string& name, const std::string& title = "") {
    return AddRow(kChk,
                  {{"IDENTIFIER", std::to_string(id)}, {"TYPE", type}, {"NAME", name}, {"TITLE", title}});
  }
};

TEST_F(tCheckTest, ListsHoldTheTitlesOfOneKindInTheirOwnFormat) {
  // The set runs in name order.
  AddCheck("C", 7, "A_POSITIVE", "POSITIVE");
  AddCheck("C", 12, "NOT_NULL_CHK");
  AddCheck("D", 8, "ZERO", "Zero");
  EXPECT_EQ(model->GetRulesDescr()->GetIdNameList().Str(),
            std::string("0|None|    7|POSITIVE|   12|NOT_NULL_CHK|"));
  EXPECT_EQ(model->GetDefaultsDescr()->GetIdNameList().Str(), std::string("0|None|    8|Zero|"));
}

TEST_F(tCheckTest, NameAndTitleWritesRebuildTheModelsListOthersDoNot) {
  const int32_t rule = AddCheck("C", 7, "POS_CHK");
  tChecksDescr* rules = model->GetRulesDescr();
  const std::string before = rules->GetIdNameList().Str();
  PutRow(kChk, rule, "NAME", "CHANGED_BEHIND");
  EXPECT_EQ(rules->GetIdNameList().Str(), before) << "the list is built once and kept";

  tRef<tChecksDescr> all(new tChecksDescr(model.Get(), ""));
  tRef<tCheckDescr> check(static_cast<tCheckDescr*>(all->GetItem(rule)));
  ASSERT_TRUE(check->PutField("x > 0", check->FindText("CODE")));
  EXPECT_EQ(rules->GetIdNameList().Str(), before);
  TakeNotices();
  ASSERT_TRUE(check->PutField("POSITIVE", check->FindText("NAME")));
  EXPECT_EQ(rules->GetIdNameList().Str(), std::string("0|None|    7|POSITIVE|"));
  EXPECT_EQ(TakeNotices(), std::vector<std::string>{"RuleChanged 7 POSITIVE"});
  ASSERT_TRUE(check->PutField("Positive", check->FindText("TITLE")));
  EXPECT_EQ(rules->GetIdNameList().Str(), std::string("0|None|    7|Positive|"));
  EXPECT_EQ(check->GetCode().Str(), std::string("x > 0"));
  EXPECT_FALSE(check->IsDefault());
}

// Appends and deletions through a set the model does not cache must not leave the model's list
// stale.
TEST_F(tCheckTest, ChangesThroughAnotherSetEmptyTheModelsList) {
  tChecksDescr* defaults = model->GetDefaultsDescr();
  EXPECT_EQ(defaults->GetIdNameList().Str(), std::string("0|None|"));
  tRef<tChecksDescr> own(new tChecksDescr(model.Get(), "D"));
  const int32_t record = own->Append();
  ASSERT_GT(record, 0);
  PutRow(kChk, record, "NAME", "TODAY");
  const std::string id = RowText(kChk, record, "IDENTIFIER");
  EXPECT_EQ(RowText(kChk, record, "TYPE"), "D");
  EXPECT_EQ(defaults->GetIdNameList().Str(), "0|None|" + std::string(5 - id.size(), ' ') + id + "|TODAY|");
  ASSERT_TRUE(own->DeleteAt(record));
  EXPECT_EQ(defaults->GetIdNameList().Str(), std::string("0|None|"));
}

TEST_F(tCheckTest, DeletingADefaultClearsOnlyTheFieldsDefaults) {
  const int32_t entity = AddEntity("ITEM");
  const int32_t record = AddCheck("D", 8, "ZERO");
  AddCheck("C", 9, "POS");
  std::vector<int32_t> users;
  for (const char* name : {"A", "B", "C"})
    users.push_back(AddField(entity, name, {{"I_DEFAULT", "8"}, {"I_RULE", "9"}}));
  const int32_t other = AddField(entity, "D", {{"I_DEFAULT", "0"}, {"I_RULE", "9"}});
  TakeNotices();
  ASSERT_TRUE(model->GetDefaultsDescr()->DeleteAt(record));
  EXPECT_EQ(ColumnWhere(kFld, "I_DEFAULT", "I_ENTITY", entity),
            (std::vector<std::string>{"0", "0", "0", "0"}));
  EXPECT_EQ(ColumnWhere(kFld, "I_RULE", "I_ENTITY", entity), (std::vector<std::string>{"9", "9", "9", "9"}));
  EXPECT_EQ(TakeNotices(), std::vector<std::string>{"DefaultDeleted 8"});
  (void)other;
}

TEST_F(tCheckTest, NamesAreFoundWithinTheirKind) {
  const int32_t rule = AddCheck("C", 7, "SAME");
  const int32_t fallback = AddCheck("D", 8, "SAME");
  EXPECT_EQ(model->GetRulesDescr()->FindName(" same "), rule);
  EXPECT_EQ(model->GetDefaultsDescr()->FindName("SAME"), fallback);
  EXPECT_EQ(model->GetChecksDescr()->FindId(8), fallback);
  EXPECT_EQ(model->GetRulesDescr()->UniqueDbmsName("SAME", "ORACLE").Str(), std::string("SAME0"));
  tRef<tCheckDescr> check(static_cast<tCheckDescr*>(model->GetChecksDescr()->GetItem(fallback)));
  EXPECT_TRUE(check->IsDefault());
  EXPECT_EQ(check->GetOwner().Str(), model->GetSetting("OWNER").Str());
}

}  // namespace
}  // namespace check_test
}  // namespace dict_object_test
