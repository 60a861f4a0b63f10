// The alternate domain and type question and the foreign index dialog as windows: their texts,
// layout and help topics, the first line selected, the position they answer after OK and
// Cancel; and the alternate domain through its seam, where the fields of a deleted domain move
// to the one chosen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/migration_questions.h"
#include "dictionary/core/field_descr.h"
#include "foundation/collect.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "tests/dialogs/key_dialogs_fixture.h"

namespace replacement_questions_test {

namespace {

using namespace dialog_test;
using namespace key_dialogs_test;

class ReplacementQuestionsTest : public tKeyDialogsTest {};

tStringList* names_of(const std::vector<std::string>& texts) {
  auto* names = new tStringList;
  for (const std::string& text : texts) names->Add(tStr(text.c_str()));
  return names;
}

TEST_F(ReplacementQuestionsTest, TheAlternateDomainWindowShowsTheNamesWithTheFirstSelected) {
  struct tCase {
    bool userDefinedType;
    const char* caption;
    uint16_t help;
    const char* grab;
  };
  for (const tCase& test :
       {tCase{false, "Alternate Domain", tAltdom::kDomainHelpTopic, "alternate_domain"},
        tCase{true, "Alternate User Defined Type", tAltdom::kTypeHelpTopic, "alternate_type"}}) {
    tRef<tStringList> names(names_of({"ZIP (7)", "INT (92208)", "CHAR(*) (92202)"}));
    int32_t result = 5;
    tRef<tAltdom> dialog(new tAltdom(nullptr, *names, result, test.userDefinedType));
    dialog->Show();
    pump();
    EXPECT_EQ(result, 0) << "reset at construction";
    const std::vector<std::string> texts = check_dialog_window(*dialog, 172, 102, "&OK", test.grab);
    EXPECT_EQ(text_of(dialog->GetHandle()), test.caption);
    EXPECT_EQ(dialog->GetHelpContext(), test.help);
    for (const char* text : {"Cancel", "&Help"}) EXPECT_TRUE(has_text(texts, text)) << text;
    EXPECT_EQ(items(dialog->GetList()),
              (std::vector<std::string>{"ZIP (7)", "INT (92208)", "CHAR(*) (92202)"}))
        << "in the given order";
    EXPECT_EQ(dialog->GetList()->GetSelection(), 1);
    dialog->Kill();
  }
}

// What the runners answer: the domain's 1-based position after OK, the type's 0-based one; after
// Cancel, or OK on an empty list, no choice.
TEST_F(ReplacementQuestionsTest, TheAlternateChoiceAnswersThePositionAfterOkOnly) {
  struct tCase {
    const char* name;
    std::vector<std::string> names;
    int32_t pick;  // 0: nothing selected
    bool ok;
    bool domainAccepted;
    int32_t domainChosen;
    int32_t typeChosen;
  };
  const tCase cases[] = {
      {"the third", {"A", "B", "C"}, 3, true, true, 3, 2},
      {"the first, as selected", {"A", "B"}, 1, true, true, 1, 0},
      {"an empty list", {}, 0, true, true, 0, -1},
      {"cancelled", {"A", "B"}, 2, false, false, 0, -1},
  };
  for (const tCase& test : cases) {
    const auto script = [&](tDialog& shown) {
      auto& choice = static_cast<tAltdom&>(shown);
      if (test.pick > 0) select_item(&shown, choice.GetList(), test.pick);
      if (test.ok)
        click_default(shown);
      else
        shown.SendClose();
    };
    tRef<tStringList> names(names_of(test.names));
    int32_t chosen = -7;
    {
      tModalScripts scripts({script});
      EXPECT_EQ(run_alternate_domain(*names, chosen), test.domainAccepted) << test.name;
      ASSERT_EQ(scripts.Runs().size(), 1u);
      EXPECT_EQ(scripts.Runs()[0].caption, "Alternate Domain");
    }
    EXPECT_EQ(chosen, test.domainChosen) << test.name;
    tModalScripts scripts({script});
    EXPECT_EQ(run_alternate_type(*names), test.typeChosen) << test.name;
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Alternate User Defined Type");
  }
}

// Deleting a domain that fields use asks for the replacement; the fields take the one chosen.
TEST_F(ReplacementQuestionsTest, TheFieldsOfADeletedDomainMoveToTheChosenReplacement) {
  AddEntity(101, "CUSTOMER");
  const int32_t doomed = AddObject(model->GetDomainsDescr(), {{"D_NAME", "DOOMED"}, {"I_TYPE", "92208"}});
  ASSERT_GT(doomed, 0);
  AddField(101, 1, {401, "CODE", "INT", 11, 0, false, true, false, "", kInt});
  {
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), 401));
    ASSERT_TRUE(field->PutFieldLong(doomed, field->Column("I_DOMAIN")));
    field->Flush();
  }
  std::string chosenText;
  tModalScripts scripts({[&](tDialog& shown) {
    auto& choice = static_cast<tAltdom&>(shown);
    const std::vector<std::string> offered = items(choice.GetList());
    ASSERT_GE(offered.size(), 2u);
    for (const std::string& name : offered) EXPECT_EQ(name.find("DOOMED"), std::string::npos);
    // The base type VARCHAR(*) of the model's system, wherever it stands.
    for (size_t position = 0; position < offered.size(); ++position)
      if (offered[position].rfind("VARCHAR(*) (", 0) == 0) {
        select_item(&shown, choice.GetList(), static_cast<int32_t>(position) + 1);
        chosenText = offered[position];
      }
    click_default(shown);
  }});
  tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(doomed)));
  ASSERT_TRUE(domain);
  EXPECT_TRUE(domain->ReassignFields());
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(chosenText, "VARCHAR(*) (" + std::to_string(kVarchar) + ")");
  tRef<tFieldDescr> moved(new_field_by_id(model.Get(), 401));
  EXPECT_EQ(moved->GetDomainId(), kVarchar);
  EXPECT_EQ(moved->GetTypeId(), kVarchar);
}

TEST_F(ReplacementQuestionsTest, TheForeignIndexWindowListsTheCandidatesAndOffersTheBoxOnlyWhenAsked) {
  const std::vector<tString> lines{tString("BY_REF (key=CUSTOMER_REF) "),
                                   tString("BY_REF_NOTE (key=CUSTOMER_REF+NOTE) "),
                                   tString("BY_REF_NO (key=CUSTOMER_REF+ORDER_NO) ")};
  for (const bool withBox : {true, false}) {
    tRef<tForeignIndexDialog> dialog(new tForeignIndexDialog(
        nullptr, lines, tStr("Select Foreign Index for Relationship places"), withBox));
    dialog->Show();
    pump();
    const std::vector<std::string> texts = check_dialog_window(
        *dialog, 400, 100, "&OK", withBox ? "foreign_index_dialog" : "foreign_index_dialog_plain");
    EXPECT_EQ(text_of(dialog->GetHandle()), "Select Foreign Index for Relationship places");
    EXPECT_EQ(has_text(texts, "Automatically Flag Foreign Indexes"), withBox);
    EXPECT_EQ(dialog->GetHelpContext(), tForeignIndexDialog::kHelpTopic);
    EXPECT_EQ(items(dialog->GetList()).size(), 3u);
    EXPECT_EQ(dialog->GetList()->GetSelection(), 1);
    EXPECT_EQ(dialog->GetChosen(), 1);
    if (withBox) click(dialog->GetAutoFlagBox());
    EXPECT_EQ(dialog->IsAutoFlagChecked(), withBox);
    // OK with nothing selected takes the first.
    dialog->GetList()->SetSelection(0);
    tModalScripts scripts({[](tDialog& shown) { click_default(shown); }});
    EXPECT_EQ(dialog->Execute(false), 1);
    EXPECT_EQ(dialog->GetChosen(), 1);
    dialog->Kill();
  }
}

}  // namespace

}  // namespace replacement_questions_test
