// The field matching dialog offscreen: its window and texts, the lists in the order of their
// upper-cased texts, the suggestion for a selected parent key, Match and Unmatch with the
// ancestor rule, the type question and the refusal of a second pairing, the buttons' states,
// and how it ends.

#include "dialogs/import_field_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/list_box.h"
#include "gui/text/message_box.h"
#include "tests/dialogs/key_dialogs_fixture.h"

namespace import_field_dialog_test {

namespace {

using namespace dialog_test;
using namespace key_dialogs_test;

struct tEntry {
  const char* text;
  int32_t id;
  int32_t ancestor = 0;
  int32_t globType = 5;
};

class ImportFieldDialogTest : public tKeyDialogsTest {
 protected:
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    tKeyDialogsTest::TearDown();
  }
  tImportFieldDialog& Open(const std::vector<tEntry>& masters, const std::vector<tEntry>& slaves,
                           bool autoCreate = true) {
    dialog.Reset(new tImportFieldDialog(nullptr, autoCreate));
    for (const tEntry& master : masters)
      dialog->AddMasterField(tStr(master.text), master.id, master.ancestor, master.globType, tStr(""));
    for (const tEntry& slave : slaves)
      dialog->AddSlaveField(tStr(slave.text), slave.id, slave.ancestor, slave.globType);
    dialog->RefreshLists();
    dialog->Show();
    pump();
    return *dialog;
  }
  void SelectParent(int32_t position) { select_item(dialog.Get(), dialog->GetParentList(), position); }
  void SelectChild(int32_t position) { select_item(dialog.Get(), dialog->GetChildList(), position); }
  bool IsDefault(tPushButton* button) { return button->IsDefault(); }

  tRef<tImportFieldDialog> dialog;
};

TEST_F(ImportFieldDialogTest, TheWindowShowsItsTextsAndTheListsInTheOrderOfTheirUpperCasedTexts) {
  tImportFieldDialog& shown =
      Open({{"ORDER_NO:INT", 11}, {"cust_id:INT", 12}, {"Branch:CHAR(4)", 13}},
           {{"ORDER:INT", 21}, {"b:CHAR(4)", 22}, {"B:CHAR(4)", 23}, {"a:INT", 24, 9}});
  shown.SetRelationCaption(tStr("CUSTOMER"), tStr("ORDERS"), true);
  const std::vector<std::string> texts = check_dialog_window(shown, 350, 96, "Match", "import_field_dialog");
  EXPECT_EQ(text_of(shown.GetHandle()), "Identifying relation: CUSTOMER->ORDERS");
  for (const char* text :
       {"Parent Primary Key", "Child Fields", "Match", "Unmatch", "Auto-Create FK", "&OK", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  EXPECT_EQ(shown.GetHelpContext(), tImportFieldDialog::kHelpTopic);
  EXPECT_EQ(items(shown.GetParentList()),
            (std::vector<std::string>{"Branch:CHAR(4)", "cust_id:INT", "ORDER_NO:INT"}));
  // Equal upper-cased texts keep their order of arrival; a foreign key already is marked.
  EXPECT_EQ(items(shown.GetChildList()),
            (std::vector<std::string>{"a:INT *", "b:CHAR(4)", "B:CHAR(4)", "ORDER:INT"}));
  shown.SetRelationCaption(tStr("A"), tStr("B"), false);
  EXPECT_EQ(text_of(shown.GetHandle()), "Non-identifying relation: A->B");
}

TEST_F(ImportFieldDialogTest, OkWaitsForEveryKeyAndMatchIsTheDefaultUntilThen) {
  Open({{"K1:INT", 1}, {"K2:INT", 2}, {"K3:INT", 3}}, {{"C1:INT", 11}, {"C2:INT", 12}, {"C3:INT", 13}});
  EXPECT_FALSE(enabled(dialog->GetOkButton()));
  EXPECT_FALSE(enabled(dialog->GetMatchButton())) << "nothing selected";
  for (int32_t step = 1; step <= 3; ++step) {
    EXPECT_TRUE(IsDefault(dialog->GetMatchButton())) << step;
    EXPECT_FALSE(enabled(dialog->GetOkButton())) << step;
    dialog->GetChildList()->SetSelection(0);
    SelectParent(1);  // the suggestion takes the child of the same type, the first free one
    ASSERT_TRUE(enabled(dialog->GetMatchButton())) << step;
    click(dialog->GetMatchButton());
    EXPECT_EQ(dialog->GetUnmatchedCount(), 3 - step);
  }
  EXPECT_TRUE(enabled(dialog->GetOkButton()));
  EXPECT_TRUE(IsDefault(dialog->GetOkButton()));
  EXPECT_FALSE(IsDefault(dialog->GetMatchButton()));
  EXPECT_EQ(items(dialog->GetChildList()),
            (std::vector<std::string>{"C1:INT [K1:INT]", "C2:INT [K2:INT]", "C3:INT [K3:INT]"}));
  for (int32_t key = 1; key <= 3; ++key) EXPECT_EQ(dialog->GetMatchedSlaveId(key, tStr("")), 10 + key);
  EXPECT_EQ(dialog->GetMatchedSlaveId(99, tStr("")), 0);
}

// The child item suggested for a selected parent key: the same text in any case, else the same
// name, else the same type; a paired child is never suggested, one marked " *" only by name.
TEST_F(ImportFieldDialogTest, SelectingAParentKeySuggestsAChildField) {
  struct tCase {
    const char* name;
    std::vector<tEntry> slaves;
    std::string expected;  // the child item selected, "" for none
  };
  const tCase cases[] = {
      {"same text in another case, after a same-named one of another type",
       {{"CUST_ID:CHAR(10)", 21}, {"Cust_Id:INT", 22}},
       "Cust_Id:INT"},
      {"same name, other type", {{"AMOUNT:INT", 21}, {"cust_id:CHAR(10)", 22}}, "cust_id:CHAR(10)"},
      {"same type, other name", {{"NOTE:CHAR(10)", 21}, {"CUSTOMER:INT", 22}}, "CUSTOMER:INT"},
      {"nothing alike", {{"NOTE:CHAR(10)", 21}}, ""},
      {"a foreign key already, by name", {{"CUST_ID:INT", 21, 7}}, "CUST_ID:INT *"},
      {"a foreign key already, not by type", {{"OTHER:INT", 21, 7}}, ""},
  };
  for (const tCase& test : cases) {
    Open({{"CUST_ID:INT", 1}}, test.slaves);
    SelectParent(1);
    EXPECT_EQ(selected_text(dialog->GetChildList()), test.expected) << test.name;
    dialog->Kill();
  }
  // A child item chosen first is kept.
  Open({{"CUST_ID:INT", 1}}, {{"CUST_ID:INT", 21}, {"OTHER:INT", 22}});
  SelectChild(2);
  SelectParent(1);
  EXPECT_EQ(selected_text(dialog->GetChildList()), "OTHER:INT");
  // A paired child item shows its key in brackets and is not suggested again.
  dialog->Kill();
  Open({{"A_ID:INT", 1}, {"B_ID:INT", 2}}, {{"A_ID:INT", 21}});
  ASSERT_TRUE(dialog->PreMatch(1, 21, tStr("")));
  dialog->RefreshLists();
  SelectParent(1);  // B_ID:INT
  EXPECT_EQ(selected_text(dialog->GetChildList()), "");
}

// A child field that is a foreign key already takes only its own key or a key of the same root.
TEST_F(ImportFieldDialogTest, AForeignKeyAlreadyMatchesOnlyItsOwnKeyChain) {
  struct tCase {
    const char* name;
    tEntry master;
    bool matchable;
  };
  const tCase cases[] = {
      {"the key it descends from", {"K:INT", 7}, true},
      {"a key of the same root", {"K:INT", 8, 7}, true},
      {"a root key of another chain", {"K:INT", 9}, false},
      {"a key of another root", {"K:INT", 10, 3}, false},
  };
  for (const tCase& test : cases) {
    Open({test.master}, {{"FK:INT", 21, 7}});
    EXPECT_EQ(items(dialog->GetChildList()), (std::vector<std::string>{"FK:INT *"})) << test.name;
    SelectChild(1);
    SelectParent(1);
    EXPECT_EQ(enabled(dialog->GetMatchButton()), test.matchable) << test.name;
    EXPECT_FALSE(enabled(dialog->GetUnmatchButton())) << test.name << ": not paired";
    click(dialog->GetMatchButton());
    EXPECT_EQ(dialog->GetMatchedSlaveId(test.master.id, tStr("")), test.matchable ? 21 : 0) << test.name;
    EXPECT_EQ(dialog->PreMatch(test.master.id, 21, tStr("")), false) << test.name;
    dialog->Kill();
  }
}

TEST_F(ImportFieldDialogTest, FieldsOfDifferentTypesArePairedOnlyAfterTheQuestion) {
  for (const int32_t answer : {IDCANCEL, IDOK}) {
    Open({{"CUST_ID:INT", 1, 0, 5}}, {{"CUST_ID:CHAR(10)", 21, 0, 1}});
    tScriptedMessageBoxes answers({answer});
    SelectParent(1);
    click(dialog->GetMatchButton());
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text,
              "The Type of the FK CUST_ID:CHAR(10) is different than the Type of the PK CUST_ID:INT.\n"
              "Match them anyway ?");
    EXPECT_EQ(answers.Shown()[0].buttons, static_cast<uint32_t>(MB_OKCANCEL));
    EXPECT_EQ(answers.Shown()[0].defaultButton, 1);
    if (answer == IDCANCEL) {
      EXPECT_EQ(items(dialog->GetParentList()), (std::vector<std::string>{"CUST_ID:INT"}));
      EXPECT_EQ(items(dialog->GetChildList()), (std::vector<std::string>{"CUST_ID:CHAR(10)"}));
      EXPECT_EQ(dialog->GetMatchedSlaveId(1, tStr("")), 0);
    } else {
      EXPECT_EQ(dialog->GetParentList()->GetCount(), 0);
      EXPECT_EQ(items(dialog->GetChildList()), (std::vector<std::string>{"CUST_ID:CHAR(10) [CUST_ID:INT]"}));
      EXPECT_EQ(dialog->GetMatchedSlaveId(1, tStr("")), 21);
    }
    dialog->Kill();
  }
  // Fields of one global type are paired without a question.
  Open({{"CUST_ID:INT", 1, 0, 5}}, {{"CUSTOMER:INT", 21, 0, 5}});
  tScriptedMessageBoxes none;
  SelectParent(1);
  click(dialog->GetMatchButton());
  EXPECT_TRUE(none.Shown().empty());
  EXPECT_EQ(dialog->GetMatchedSlaveId(1, tStr("")), 21);
}

// One child field holds one parent key: a second key is not paired with a field paired already,
// neither by Match (nor a double click) nor by the pre-matching; Unmatch frees it again and the
// key goes back to its sorted place.
TEST_F(ImportFieldDialogTest, AChildFieldIsNeverPairedWithTwoKeysAndUnmatchFreesIt) {
  Open({{"B_KEY:INT", 2}, {"A_KEY:INT", 1}, {"C_KEY:INT", 3}}, {{"REF:INT", 21}, {"SPARE:INT", 22}});
  SelectChild(1);
  SelectParent(1);  // A_KEY
  click(dialog->GetMatchButton());
  ASSERT_EQ(dialog->GetMatchedSlaveId(1, tStr("")), 21);
  EXPECT_EQ(items(dialog->GetParentList()), (std::vector<std::string>{"B_KEY:INT", "C_KEY:INT"}));
  SelectChild(1);
  SelectParent(1);  // B_KEY with REF, which holds A_KEY
  EXPECT_FALSE(enabled(dialog->GetMatchButton()));
  click(dialog->GetMatchButton());
  SendMessageA(dialog->GetHandle(), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(dialog->GetChildList()->GetHandle()), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(dialog->GetChildList()->GetHandle()));
  pump();
  EXPECT_EQ(dialog->GetMatchedSlaveId(2, tStr("")), 0);
  EXPECT_FALSE(dialog->PreMatch(3, 21, tStr("")));
  EXPECT_EQ(items(dialog->GetChildList()), (std::vector<std::string>{"REF:INT [A_KEY:INT]", "SPARE:INT"}));

  SelectChild(1);
  ASSERT_TRUE(enabled(dialog->GetUnmatchButton()));
  click(dialog->GetUnmatchButton());
  EXPECT_EQ(items(dialog->GetParentList()),
            (std::vector<std::string>{"A_KEY:INT", "B_KEY:INT", "C_KEY:INT"}));
  EXPECT_EQ(items(dialog->GetChildList()), (std::vector<std::string>{"REF:INT", "SPARE:INT"}));
  EXPECT_FALSE(enabled(dialog->GetUnmatchButton()));
  EXPECT_EQ(dialog->GetMatchedSlaveId(1, tStr("")), 0);
  // Now free, REF takes B_KEY.
  SelectParent(2);
  click(dialog->GetMatchButton());
  EXPECT_EQ(dialog->GetMatchedSlaveId(2, tStr("")), 21);
}

TEST_F(ImportFieldDialogTest, PreMatchPairsOnlyKnownFreeFieldsOfTheRightKeyAndPath) {
  dialog.Reset(new tImportFieldDialog(nullptr, true));
  dialog->AddMasterField(tStr("K:INT"), 1, 0, 5, tStr(""));
  dialog->AddMasterField(tStr("OBJ.ZIP:CHAR(5)"), 2, 0, 1, tStr("40|"));
  dialog->AddSlaveField(tStr("K:INT"), 21, 0, 5);
  dialog->AddSlaveField(tStr("ZIP:CHAR(5)"), 22, 0, 1);
  EXPECT_FALSE(dialog->PreMatch(1, 99, tStr(""))) << "unknown child field";
  EXPECT_FALSE(dialog->PreMatch(9, 21, tStr(""))) << "unknown key";
  EXPECT_FALSE(dialog->PreMatch(2, 22, tStr("41|"))) << "another attribute path";
  EXPECT_TRUE(dialog->PreMatch(2, 22, tStr("40|")));
  EXPECT_TRUE(dialog->PreMatch(1, 21, tStr("")));
  EXPECT_FALSE(dialog->PreMatch(1, 21, tStr(""))) << "paired already";
  dialog->RefreshLists();
  EXPECT_FALSE(dialog->HasUnmatched());
  EXPECT_EQ(dialog->GetMatchedSlaveId(2, tStr("40|")), 22);
  EXPECT_EQ(dialog->GetMatchedSlaveId(2, tStr("")), 0);
}

// How the dialog ends: OK and Auto-Create FK accept (Auto-Create only where allowed), Cancel and
// Escape do not.
TEST_F(ImportFieldDialogTest, TheDialogEndsAcceptedByOkOrAutoCreateAndCancelledOtherwise) {
  struct tCase {
    const char* name;
    bool allowed;
    std::function<void(tImportFieldDialog&)> act;
    int32_t result;
  };
  const tCase cases[] = {
      {"Auto-Create FK", true, [](tImportFieldDialog& shown) { click(shown.GetAutoCreateButton()); }, 1},
      {"Auto-Create FK of an attached child", false,
       [](tImportFieldDialog& shown) {
         EXPECT_FALSE(enabled(shown.GetAutoCreateButton()));
         click(shown.GetAutoCreateButton());
         click(shown.GetOkButton());
       },
       0},
      {"OK after the last match", false,
       [](tImportFieldDialog& shown) {
         select_item(&shown, shown.GetParentList(), 1);
         click(shown.GetMatchButton());
         click_default(shown);
       },
       1},
      {"Cancel", true, [](tImportFieldDialog& shown) { shown.SendClose(); }, 0},
      {"Escape", true,
       [](tImportFieldDialog& shown) {
         SendMessageA(shown.GetParentList()->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
         pump();
       },
       0},
  };
  for (const tCase& test : cases) {
    Open({{"K:INT", 1}}, {{"C:INT", 21}}, test.allowed);
    tModalScripts scripts({[&](tDialog& shown) { test.act(static_cast<tImportFieldDialog&>(shown)); }});
    EXPECT_EQ(dialog->Execute(false), test.result) << test.name;
    dialog->Kill();
    dialog.Reset(nullptr);
  }
}

}  // namespace

}  // namespace import_field_dialog_test
