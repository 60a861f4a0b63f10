// The key-word and integrity-check dialogs of an open model: a word's warning switched off and
// on in the program-wide table and its line, states kept by each line (two words differing only
// in case among them), a system without words; the integrity policy read, written only on a
// click, and the check's two outcomes; grabbed offscreen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/check_integrity_dialog.h"
#include "app/dialogs/keywords_dialog.h"
#include "dictionary/core/globals_descr.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/support/model_rows.h"

namespace keywords_integrity_test {

namespace {

using namespace model_dialogs_test;

class KeywordsIntegrityTest : public ModelDialogTest {
 protected:
  void SetUp() override {
    ModelDialogTest::SetUp();
    if (HasFatalFailure()) return;
    CreateModel("Orders", "ORACLE");
  }
  void TearDown() override {
    if (words) words->Kill();
    words.Reset(nullptr);
    ModelDialogTest::TearDown();
  }
  tKeywordsDialog& OpenWords() {
    if (words) words->Kill();
    words.Reset(new tKeywordsDialog(nullptr, model.Get()));
    words->Show();
    pump();
    return *words;
  }
  int32_t LineOf(const std::string& word) {
    for (int32_t position = 1; position <= words->GetList()->GetCount(); ++position)
      if (std::string(words->KeywordAt(position).Str()) == word) return position;
    return 0;
  }
  std::string Line(const std::string& word) {
    const int32_t position = LineOf(word);
    return position > 0 ? words->GetList()->GetItemText(position).Str() : "(none)";
  }
  // ACTIVE of the ORACLE rows of the word as the file holds them, in record order.
  std::vector<std::string> StoredActive(const std::string& word) {
    std::vector<std::string> states;
    for (const auto& row : dbfread_records(dataFolder + "/ddkeywrd.dbf"))
      if (row.at("DBMS") == "ORACLE" && row.at("KEYWORD") == word) states.push_back(row.at("ACTIVE"));
    return states;
  }

  tRef<tKeywordsDialog> words;
};

TEST_F(KeywordsIntegrityTest, DisablingAWarningIsStoredAndShownOnItsLine) {
  OpenWords();
  ASSERT_GT(words->GetList()->GetCount(), 100);
  EXPECT_EQ(words->GetList()->GetSelection(), 1);
  EXPECT_TRUE(is_enabled(words->GetDisableBox()));
  const int32_t order = LineOf("order");
  ASSERT_GT(order, 0);
  select_line(words->GetList(), order);
  EXPECT_FALSE(is_checked(words->GetDisableBox()));
  click(words->GetDisableBox());
  EXPECT_EQ(Line("order"), "order\t*");
  EXPECT_EQ(words->GetList()->GetSelection(), order);
  EXPECT_FALSE(model->IsKeyword("order", true));
  if (has_dbfread()) {
    EXPECT_EQ(StoredActive("order"), std::vector<std::string>{"False"});
  }
  select_line(words->GetList(), order + 1);
  EXPECT_FALSE(is_checked(words->GetDisableBox()));
  select_line(words->GetList(), order);
  EXPECT_TRUE(is_checked(words->GetDisableBox()));
  click(words->GetDisableBox());
  EXPECT_EQ(Line("order"), "order\t");
  EXPECT_TRUE(model->IsKeyword("order", true));
  if (has_dbfread()) {
    EXPECT_EQ(StoredActive("order"), std::vector<std::string>{"True"});
  }
  // a dialog opened afresh reads the stored states
  click(words->GetDisableBox());
  OpenWords();
  EXPECT_EQ(Line("order"), "order\t*");
}

TEST_F(KeywordsIntegrityTest, WordsDifferingOnlyInCaseKeepTheirOwnStates) {
  tTableDescr* table = tDataDict::GetSharedTable(kSharedKeywords);
  ASSERT_NE(table, nullptr);
  model_rows::add_row(table, {{"DBMS", "ORACLE"}, {"KEYWORD", "Zulu"}, {"ACTIVE", "T"}});
  model_rows::add_row(table, {{"DBMS", "ORACLE"}, {"KEYWORD", "zulu"}, {"ACTIVE", "F"}});
  table->Flush();
  OpenWords();
  ASSERT_GT(LineOf("Zulu"), 0);
  ASSERT_GT(LineOf("zulu"), 0);
  EXPECT_EQ(Line("Zulu"), "Zulu\t");
  EXPECT_EQ(Line("zulu"), "zulu\t*");
  select_line(words->GetList(), LineOf("Zulu"));
  click(words->GetDisableBox());
  select_line(words->GetList(), LineOf("zulu"));
  EXPECT_TRUE(is_checked(words->GetDisableBox()));
  click(words->GetDisableBox());
  EXPECT_EQ(Line("Zulu"), "Zulu\t*");
  EXPECT_EQ(Line("zulu"), "zulu\t");
  if (has_dbfread()) {
    EXPECT_EQ(StoredActive("Zulu"), std::vector<std::string>{"False"});
    EXPECT_EQ(StoredActive("zulu"), std::vector<std::string>{"True"});
  }
}

TEST_F(KeywordsIntegrityTest, ASystemWithoutKeyWordsGivesAnEmptyList) {
  model->GetGlobalsDescr()->PutPlainField("NOSUCH", model->GetGlobalsDescr()->FindText("DBMS"));
  OpenWords();
  EXPECT_EQ(words->GetList()->GetCount(), 0);
  EXPECT_FALSE(is_enabled(words->GetDisableBox()));
  EXPECT_FALSE(is_checked(words->GetDisableBox()));
  words->OnToggle(nullptr, 0);  // nothing selected: nothing to do
  EXPECT_EQ(words->GetList()->GetCount(), 0);
}

TEST_F(KeywordsIntegrityTest, ThePolicyIsReadAndWrittenOnlyOnAClick) {
  struct {
    const char* stored;
    const char* checked;
  } cases[] = {{"", "Never"}, {"X", "Never"}, {"N", "Never"}, {"Y", "Always"}, {"A", "Ask"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("SET_INTEGR ") + c.stored);
    model->PutSetting("SET_INTEGR", c.stored);
    tRef<tCheckIntegrityDialog> dialog(new tCheckIntegrityDialog(nullptr, model.Get()));
    const std::string checked = is_checked(dialog->GetAlwaysRadio())  ? "Always"
                                : is_checked(dialog->GetNeverRadio()) ? "Never"
                                : is_checked(dialog->GetAskRadio())   ? "Ask"
                                                                      : "";
    EXPECT_EQ(checked, c.checked);
    dialog->Kill();
    EXPECT_EQ(std::string(model->GetSetting("SET_INTEGR").Str()), c.stored);  // nothing written
  }
  model->PutSetting("SET_INTEGR", "");
  tRef<tCheckIntegrityDialog> dialog(new tCheckIntegrityDialog(nullptr, model.Get()));
  tModalScripts scripts({[&](tDialog&) {
    click(dialog->GetAskRadio());
    click(dialog->GetAlwaysRadio());
    dialog->OnAcceptButton(nullptr, 0);  // "&Close"
  }});
  EXPECT_EQ(dialog->Execute(false), 1);
  dialog->Kill();
  EXPECT_EQ(std::string(model->GetSetting("SET_INTEGR").Str()), "Y");
  ASSERT_TRUE(model->Commit());
  if (has_dbfread()) {
    const auto rows = dbfread_records(model->GetFolder().Str() + std::string("/DDGLB.DBF"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("SET_INTEGR"), "Y");
  }
}

TEST_F(KeywordsIntegrityTest, CheckNowReportsNothingFoundOrShowsTheMessages) {
  struct {
    int32_t result;
    std::vector<std::string> boxes;
    bool messages;
  } cases[] = {
      {tCheckIntegrityDialog::kNothingFound, {"No Data Dictionary Integrity Errors were found"}, false},
      {1, {}, true},
      {0, {}, true},
  };
  for (const auto& c : cases) {
    ClearBoxes();
    view->calls.clear();
    int32_t runs = 0;
    tRef<tCheckIntegrityDialog> dialog(
        new tCheckIntegrityDialog(nullptr, model.Get(), [&](tDataModel* checked) {
          EXPECT_EQ(checked, model.Get());
          ++runs;
          return c.result;
        }));
    dialog->OnCheckNow(nullptr, 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Boxes(), c.boxes) << c.result;
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "ShowMessages"), c.messages ? 1 : 0)
        << c.result;
    dialog->Kill();
  }
}

TEST_F(KeywordsIntegrityTest, BothDialogsAreGrabbedWithTheirControlsInPlace) {
  OpenWords();
  select_line(words->GetList(), LineOf("order"));
  click(words->GetDisableBox());
  EXPECT_EQ(std::string(words->GetText().Str()), "Database Key Words");
  EXPECT_GT(drawn_share(grab_dialog(*words, "database_key_words")), 0.02);
  EXPECT_EQ(layout_problems(*words), std::vector<std::string>{});
  click(words->GetDisableBox());
  model->PutSetting("SET_INTEGR", "A");
  tRef<tCheckIntegrityDialog> dialog(new tCheckIntegrityDialog(nullptr, model.Get()));
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Check Model Integrity");
  EXPECT_GT(drawn_share(grab_dialog(*dialog, "check_model_integrity")), 0.02);
  EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{});
  dialog->Kill();
}

}  // namespace

}  // namespace keywords_integrity_test
