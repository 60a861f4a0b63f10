// The index constructor on an xBase system (a VFP model): keys built from columns and their
// conversions, each stored and read back by the index parser; the conversion controls as the
// column and the key's size allow them; member rows kept across a removal; the primary index's
// lock and its confirmation; keys the dictionary could not hold or the parser not read refused;
// Cancel; the window as drawn.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "gui/combo_box.h"
#include "gui/text/message_box.h"
#include "tests/dialogs/index_builder_fixture.h"

namespace index_builder_test {
namespace index_builder_xbase_test {
namespace {

using Steps = std::function<void(tIndexBuilderTest&)>;

class XbaseIndexBuilderTest : public tIndexBuilderTest {
 protected:
  const char* Dbms() const override { return "VFP"; }

  void SetUp() override {
    tIndexBuilderTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(customer, "CUSTOMER");
    const template_test::tFieldRow fields[] = {
        {401, "CUST_NO", "NUMERIC(,)", 6, 0, true, false, false, "", 91902},
        {402, "NAME", "CHARACTER(*)", 30, 0, false, true, false, "", 91901},
        {403, "SINCE", "DATE", 0, 0, false, true, false, "", 91903},
        {404, "SEEN", "DATETIME", 0, 0, false, true, false, "", 91910},
        {405, "BALANCE", "CURRENCY", 0, 0, false, true, false, "", 91909},
        {406, "CODE", "INTEGER", 0, 0, false, true, false, "", 91908},
        {407, "ACTIVE", "LOGICAL", 0, 0, false, true, false, "", 91904},  // not indexable
        {408, "NOTES", "MEMO", 0, 0, false, true, false, "", 91905},      // not indexable
    };
    int32_t number = 0;
    for (const template_test::tFieldRow& field : fields) AddField(customer, ++number, field);
    byName = AddIndex(customer, 501, 0, "BY_NAME", "", false, {{402, false}});
    ASSERT_GT(byName, 0);
    TypeKey(byName, "NAME");
  }

  const int32_t customer = 101;
  int32_t byName = 0;
};

TEST_F(XbaseIndexBuilderTest, OffersTheIndexableFieldsAndShowsTheIndex) {
  tIndexBuilderDialog& shown = Open(byName);
  EXPECT_TRUE(shown.IsXbaseMode());
  EXPECT_EQ(shown.GetText().Str(), std::string("Index Constructor - BY_NAME"));
  EXPECT_EQ(shown.GetEntityText()->GetText().Str(), std::string("CUSTOMER"));
  EXPECT_EQ(lines_of(shown.GetAvailableList()),
            (std::vector<std::string>{"cust_no:numeric(6,0)", "name:character(30)", "since:date",
                                      "seen:datetime", "balance:currency", "code:integer"}));
  EXPECT_EQ(lines_of(shown.GetIndexList()), (std::vector<std::string>{"name:character(30)"}));
  EXPECT_EQ(Expression(), "NAME");
  EXPECT_FALSE(is_checked(shown.GetPrimaryBox()));
  EXPECT_FALSE(is_enabled(shown.GetPrimaryBox()));
  EXPECT_FALSE(is_enabled(shown.GetForeignBox()));
  // An xBase model orders whole keys only: no per-column direction.
  EXPECT_EQ(shown.GetDescendingBox(), nullptr);
}

// Each case starts from the index BY_NAME (member NAME), takes the steps on the dialog and
// stores it: the key, as shown and as stored, must be what the parser reads back unchanged.
struct tKeyCase {
  const char* label;
  Steps steps;
  std::string key;
  std::vector<std::string> members;
};

TEST_F(XbaseIndexBuilderTest, KeysBuiltHereAreStoredAndReadBackUnchanged) {
  const std::vector<tKeyCase> cases = {
      {"one plain column is its name", [](tIndexBuilderTest&) {}, "NAME", {"NAME"}},
      {"a number and a date",
       [](tIndexBuilderTest& t) {
         t.Remove("NAME");
         t.Add("CUST_NO");
         t.Add("SINCE");
       },
       "STR(CUST_NO,6)+DTOS(SINCE)",
       {"CUST_NO", "SINCE"}},
      {"upper-cased text",
       [](tIndexBuilderTest& t) {
         t.Pick("NAME");
         click(t.Conversions().upper);
       },
       "UPPER(NAME)",
       {"NAME"}},
      {"a date and time beside text is TTOC",
       [](tIndexBuilderTest& t) {
         t.Add("SEEN");
         t.Add("CODE");
       },
       "NAME+TTOC(SEEN,1)+STR(CODE,10)",
       {"NAME", "SEEN", "CODE"}},
      {"currency with its own width",
       [](tIndexBuilderTest& t) {
         t.Remove("NAME");
         t.Add("BALANCE");
         t.Add("CUST_NO");
       },
       "STR(BALANCE,15,4)+STR(CUST_NO,6)",
       {"BALANCE", "CUST_NO"}},
      {"a part of the text, padded",
       [](tIndexBuilderTest& t) {
         t.Pick("NAME");
         click(t.Conversions().subStr);
         type_into(t.Conversions().subStrStart, "2");
         type_into(t.Conversions().subStrLength, "5");
         click(t.Conversions().padR);
         type_into(t.Conversions().padRLength, "8");
       },
       "PADR(SUBSTR(NAME,2,5),8)",
       {"NAME"}},
      {"an expression for nulls",
       [](tIndexBuilderTest& t) {
         t.Pick("NAME");
         click(t.Conversions().nvl);
         type_into(t.Conversions().nvlExpression, "'?'");
       },
       "NVL(NAME,'?')",
       {"NAME"}},
      {"STR with a length of its own and no decimals, then STR without any",
       [](tIndexBuilderTest& t) {
         t.Add("CUST_NO");
         t.Pick("CUST_NO");
         type_into(t.Conversions().strLength, "9");
         t.Add("CODE");
         t.Pick("CODE");
         type_into(t.Conversions().strLength, "-1");
       },
       "NAME+STR(CUST_NO,9)+STR(CODE)",
       {"NAME", "CUST_NO", "CODE"}},
      {"a single date, to a string of its own choice",
       [](tIndexBuilderTest& t) {
         t.Remove("NAME");
         t.Add("SINCE");
         EXPECT_TRUE(is_checked(t.Conversions().dateNone));
         click(t.Conversions().dtos);
       },
       "DTOS(SINCE)",
       {"SINCE"}},
      {"a single date and time as a date",
       [](tIndexBuilderTest& t) {
         t.Remove("NAME");
         t.Add("SEEN");
         click(t.Conversions().dtoc);
       },
       "DTOC(SEEN)",
       {"SEEN"}},
      {"a number as binary characters",
       [](tIndexBuilderTest& t) {
         t.Remove("NAME");
         t.Add("CODE");
         t.Add("SINCE");
         t.Pick("CODE");
         click(t.Conversions().binToC);
         select_line(t.Conversions().binToCSize, 3);
       },
       "BINTOC(CODE,4)+DTOS(SINCE)",
       {"CODE", "SINCE"}},
  };
  for (const tKeyCase& test : cases) {
    SCOPED_TRACE(test.label);
    Open(byName);
    test.steps(*this);
    EXPECT_EQ(Expression(), test.key);
    EXPECT_FALSE(OkAndStore());
    EXPECT_EQ(StoredKey(byName), test.key);
    EXPECT_EQ(MemberNames(byName), test.members);
    std::vector<int32_t> numbers;
    for (const tStoredMember& member : Members(byName)) numbers.push_back(member.number);
    for (size_t at = 0; at < numbers.size(); ++at) EXPECT_EQ(numbers[at], static_cast<int32_t>(at + 1));
    ExpectRoundTrip(byName);
    // The stored key loads again as it was built.
    Open(byName);
    EXPECT_EQ(Expression(), test.key);
    // Back to the starting point for the next case.
    Close();
    TypeKey(byName, "NAME");
  }
}

TEST_F(XbaseIndexBuilderTest, ASecondColumnTurnsTheFirstIntoTextAtOnce) {
  Open(byName);
  Remove("NAME");
  Add("CUST_NO");
  EXPECT_EQ(Expression(), "CUST_NO");
  EXPECT_TRUE(is_checked(Conversions().numericNone));
  EXPECT_TRUE(is_enabled(Conversions().numericNone));
  Add("SINCE");
  EXPECT_EQ(Expression(), "STR(CUST_NO,6)+DTOS(SINCE)");
  // With two columns the "None" choices and the single-column-only ones are out of reach ...
  EXPECT_FALSE(is_enabled(Conversions().dateNone));
  EXPECT_TRUE(is_checked(Conversions().dtos));
  Pick("CUST_NO");
  EXPECT_FALSE(is_enabled(Conversions().numericNone));
  EXPECT_TRUE(is_checked(Conversions().str));
  EXPECT_TRUE(is_enabled(Conversions().strLength));
  EXPECT_FALSE(is_enabled(Conversions().upper));  // not a text
  // ... and a date choice of DTOS is not stored: DTOS is what two columns give anyway.
  Pick("SINCE");
  click(Conversions().dtoc);
  EXPECT_EQ(Expression(), "STR(CUST_NO,6)+DTOC(SINCE)");
  click(Conversions().dtos);
  EXPECT_EQ(Expression(), "STR(CUST_NO,6)+DTOS(SINCE)");
  EXPECT_FALSE(dialog->IndexColumns()[1]->element->HasFlag(tIndexField::kFlagDtos));
  // One column again: the number goes back to its plain name.
  Remove("SINCE");
  EXPECT_EQ(Expression(), "CUST_NO");
}

// A typed key may put UPPER on a number; the constructor builds the key without it (UPPER is
// for texts only), and the number alone is its plain name again.
TEST_F(XbaseIndexBuilderTest, UpperOnANumberIsDroppedWhenTheKeyIsBuilt) {
  TypeKey(byName, "UPPER(CUST_NO)");
  ASSERT_EQ(Members(byName).size(), 1u);
  ASSERT_NE(Members(byName)[0].flags & tIndexField::kFlagUpper, 0) << "the typed key kept no UPPER";
  Open(byName);
  EXPECT_EQ(Expression(), "CUST_NO");
  EXPECT_FALSE(is_checked(Conversions().upper));
  EXPECT_FALSE(is_enabled(Conversions().upper));
  OkAndStore();
  EXPECT_EQ(Members(byName)[0].flags & tIndexField::kFlagUpper, 0);
  EXPECT_EQ(StoredKey(byName), "CUST_NO");
  ExpectRoundTrip(byName);
}

TEST_F(XbaseIndexBuilderTest, RemovedColumnsComeBackWithTheirSettingsAndMemberRow) {
  Open(byName);
  Add("SINCE");
  Pick("NAME");
  click(Conversions().upper);
  OkAndStore();
  const std::vector<tStoredMember> before = Members(byName);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(StoredKey(byName), "UPPER(NAME)+DTOS(SINCE)");

  Open(byName);
  Remove("NAME");
  EXPECT_EQ(Expression(), "SINCE");
  // The removed column's row is selected among the available ones.
  EXPECT_EQ(dialog->GetAvailableList()->GetSelection(), AvailableRow("NAME"));
  Add("NAME");
  EXPECT_EQ(Expression(), "DTOS(SINCE)+UPPER(NAME)");
  OkAndStore();
  const std::vector<tStoredMember> after = Members(byName);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].field, "SINCE");
  EXPECT_EQ(after[1].field, "NAME");
  // Both columns kept their rows, renumbered; none was added.
  EXPECT_EQ(after[0].record, before[1].record);
  EXPECT_EQ(after[1].record, before[0].record);
  EXPECT_EQ(after[1].flags & tIndexField::kFlagUpper, tIndexField::kFlagUpper);
  ExpectRoundTrip(byName);
}

TEST_F(XbaseIndexBuilderTest, MovingAColumnReordersTheKey) {
  Open(byName);
  Add("CUST_NO");
  EXPECT_EQ(Expression(), "NAME+STR(CUST_NO,6)");
  select_line(dialog->GetIndexList(), 2);
  dialog->GetIndexList()->MoveItem(2, 1);  // Ctrl+Up
  pump();
  EXPECT_EQ(lines_of(dialog->GetIndexList()),
            (std::vector<std::string>{"cust_no:numeric(6,0)", "name:character(30)"}));
  EXPECT_EQ(Expression(), "STR(CUST_NO,6)+NAME");
  OkAndStore();
  EXPECT_EQ(MemberNames(byName), (std::vector<std::string>{"CUST_NO", "NAME"}));
  ExpectRoundTrip(byName);
}

TEST_F(XbaseIndexBuilderTest, AnEmptyIndexStoresAnEmptyKeyAndNoMembers) {
  Open(byName);
  Remove("NAME");
  EXPECT_EQ(Expression(), "");
  EXPECT_FALSE(is_enabled(dialog->GetRemoveButton()));
  OkAndStore();
  EXPECT_EQ(StoredKey(byName), "");
  EXPECT_TRUE(Members(byName).empty());
}

TEST_F(XbaseIndexBuilderTest, CancelLeavesTheDictionaryAsItWas) {
  const std::vector<tStoredMember> before = Members(byName);
  bool primaryChanged = true;
  tModalScripts scripts({[this](tDialog& shown) {
    auto& builder = static_cast<tIndexBuilderDialog&>(shown);
    dialog.Reset(&builder);
    Add("CUST_NO");
    Pick("NAME");
    click(Conversions().upper);
    EXPECT_EQ(Expression(), "UPPER(NAME)+STR(CUST_NO,6)");
    dialog.Reset(nullptr);
    shown.SendClose();
  }});
  EXPECT_EQ(run_index_builder(nullptr, model.Get(), byName, primaryChanged), 0);
  EXPECT_FALSE(primaryChanged);
  EXPECT_EQ(StoredKey(byName), "NAME");
  const std::vector<tStoredMember> after = Members(byName);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0].record, before[0].record);
  EXPECT_EQ(after[0].flags, before[0].flags);
}

TEST_F(XbaseIndexBuilderTest, TheBrowsersEntryPointStoresAnAcceptedKey) {
  bool primaryChanged = true;
  tModalScripts scripts({[this](tDialog& shown) {
    auto& builder = static_cast<tIndexBuilderDialog&>(shown);
    dialog.Reset(&builder);
    Add("SINCE");
    dialog.Reset(nullptr);
    click(builder.GetOkButton());
  }});
  EXPECT_EQ(run_index_builder(nullptr, model.Get(), byName, primaryChanged), 1);
  EXPECT_FALSE(primaryChanged);
  EXPECT_EQ(StoredKey(byName), "NAME+DTOS(SINCE)");
  ExpectRoundTrip(byName);
  EXPECT_EQ(run_index_builder(nullptr, model.Get(), 99999, primaryChanged), 0);  // no such index
}

// Keys the constructor refuses on OK: the dictionary's column would cut them, or the index
// parser would not read them back as the same key. The dialog stays open with its columns and
// nothing is stored.
TEST_F(XbaseIndexBuilderTest, KeysThatCouldNotBeStoredWholeOrReadBackAreRefused) {
  struct tRefusal {
    const char* label;
    Steps steps;
    const char* message;
  };
  const std::vector<tRefusal> cases = {
      {"an NVL expression that closes the call early",
       [](tIndexBuilderTest& t) {
         t.Pick("NAME");
         click(t.Conversions().nvl);
         type_into(t.Conversions().nvlExpression, "X)");
       },
       "cannot be read back"},
      {"a negative start of SUBSTR",
       [](tIndexBuilderTest& t) {
         t.Pick("NAME");
         click(t.Conversions().subStr);
         type_into(t.Conversions().subStrStart, "-2");
       },
       "cannot be read back"},
      {"a blank fill text, which the parser reads as none",
       [](tIndexBuilderTest& t) {
         t.Pick("NAME");
         click(t.Conversions().padR);
         type_into(t.Conversions().padRLength, "12");
         type_into(t.Conversions().padRFill, " ");
       },
       "cannot be read back"},
      {"a key longer than the index key column",
       [](tIndexBuilderTest& t) {
         t.Pick("NAME");
         click(t.Conversions().nvl);
         type_into(t.Conversions().nvlExpression, "'" + std::string(250, 'x') + "'");
       },
       "characters long; an index key holds at most 254"},
  };
  for (const tRefusal& test : cases) {
    SCOPED_TRACE(test.label);
    Open(byName);
    test.steps(*this);
    const std::string refused = Expression();
    tScriptedMessageBoxes warnings;
    EXPECT_FALSE(PressOk());
    ASSERT_EQ(warnings.Shown().size(), 1u);
    EXPECT_NE(warnings.Shown()[0].text.find(test.message), std::string::npos) << warnings.Shown()[0].text;
    EXPECT_EQ(Expression(), refused);  // nothing was cut
    EXPECT_EQ(StoredKey(byName), "NAME");
  }
}

// The VFP model makes primary indexes without a PI flag of its own: a primary index keeps its
// columns locked until the user confirms that it is no longer primary.
TEST_F(XbaseIndexBuilderTest, APrimaryIndexIsLockedUntilItsFlagIsClearedWithConsent) {
  const int32_t primary = MakePrimaryIndex(customer);
  ASSERT_GT(primary, 0);
  Open(primary);
  EXPECT_TRUE(is_checked(dialog->GetPrimaryBox()));
  EXPECT_TRUE(is_enabled(dialog->GetPrimaryBox()));
  EXPECT_EQ(Expression(), "CUST_NO");
  EXPECT_FALSE(is_enabled(dialog->GetAddButton()));
  EXPECT_FALSE(is_enabled(dialog->GetRemoveButton()));
  {
    tScriptedMessageBoxes answers({IDCANCEL});
    click(dialog->GetPrimaryBox());
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text,
              "Clearing the 'Primary' flag will also clear\nthe Entity's flag for automatic definition of a "
              "Primary Index");
    EXPECT_EQ(answers.Shown()[0].buttons, static_cast<uint32_t>(MB_OKCANCEL));
  }
  EXPECT_TRUE(is_checked(dialog->GetPrimaryBox()));
  EXPECT_TRUE(is_enabled(dialog->GetPrimaryBox()));
  EXPECT_FALSE(is_enabled(dialog->GetRemoveButton()));
  {
    tScriptedMessageBoxes answers({IDOK});
    click(dialog->GetPrimaryBox());
    EXPECT_EQ(answers.Shown().size(), 1u);
  }
  EXPECT_FALSE(is_checked(dialog->GetPrimaryBox()));
  EXPECT_FALSE(is_enabled(dialog->GetPrimaryBox()));
  EXPECT_TRUE(is_enabled(dialog->GetRemoveButton()));
  Add("NAME");
  EXPECT_EQ(Expression(), "STR(CUST_NO,6)+NAME");
  EXPECT_FALSE(OkAndStore());
  tRef<tIndexDescr> index(new_index_by_id(model.Get(), primary));
  ASSERT_TRUE(index);
  EXPECT_FALSE(index->IsPrimary());
  tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), customer));
  EXPECT_EQ(entity->GetPrimaryIndexId(), 0);
  EXPECT_EQ(std::string(entity->FieldText("PRIM_INDEX").Str()), "N");
  EXPECT_EQ(MemberNames(primary), (std::vector<std::string>{"CUST_NO", "NAME"}));
  ExpectRoundTrip(primary);
}

// A member whose field no longer has an indexable type (here: made a memo) is not shown, and
// it is dropped when the dialog is confirmed.
TEST_F(XbaseIndexBuilderTest, MembersOfFieldsThatAreNoCandidatesAreDroppedOnStore) {
  Open(byName);
  Add("CODE");
  OkAndStore();
  ASSERT_EQ(MemberNames(byName), (std::vector<std::string>{"NAME", "CODE"}));
  {
    tRef<tFieldDescr> code(new_field_by_id(model.Get(), 406));
    ASSERT_TRUE(code);
    code->PutFieldLong(91905, code->Column("I_DOMAIN"));
    code->ApplyDomain(91905);  // now a memo
    code->Flush();
  }
  Open(byName);
  EXPECT_EQ(lines_of(dialog->GetIndexList()), (std::vector<std::string>{"name:character(30)"}));
  EXPECT_EQ(Expression(), "NAME");
  OkAndStore();
  EXPECT_EQ(MemberNames(byName), (std::vector<std::string>{"NAME"}));
  EXPECT_EQ(StoredKey(byName), "NAME");
}

TEST_F(XbaseIndexBuilderTest, TheWindowIsLaidOutAndDrawn) {
  Open(byName);
  Add("CUST_NO");
  Add("SINCE");
  Pick("CUST_NO");
  type_into(Conversions().strLength, "8");
  const tRect units = dialog->DialogUnitsToArea(0, 0, 461, 246);
  RECT client{};
  GetClientRect(dialog->GetHandle(), &client);
  EXPECT_NEAR(client.right, units.width, 2);
  EXPECT_NEAR(client.bottom, units.height, 2);
  EXPECT_EQ(model_dialogs_test::layout_problems(*dialog), std::vector<std::string>{});
  const QImage image = model_dialogs_test::grab_dialog(*dialog, "index_builder_xbase");
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(model_dialogs_test::drawn_share(image), 0.05);
  EXPECT_EQ(Expression(), "NAME+STR(CUST_NO,8)+DTOS(SINCE)");
}

}  // namespace
}  // namespace index_builder_xbase_test
}  // namespace index_builder_test
