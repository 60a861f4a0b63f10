// "New Entity" offscreen: its two layouts (an xBase model's with the DBMS list, another model's
// without), the values it hands back, the name's length by the chosen system in bytes without a
// split character and the warning of a cut, and the new-entity command asking through it: a
// taken name reopens it with the values entered, a name too long is cut before it is stored.

#include "dialogs/create_entity_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/edit_dialogs.h"
#include "dialogs/dictionary_dialog_runners.h"
#include "dictionary/core/entity_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/text/message_box.h"
#include "platform/text/utf8.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/dialogs/picker_dialogs_fixture.h"

namespace create_entity_dialog_test {

namespace {

using namespace picker_test;

// What the user types over the whole text of an edit line.
void type_over(tEdit* edit, const std::string& text) {
  edit->SelectAll();
  edit->ReplaceSelection(tStr(text.c_str()));
  pump();
}

std::vector<std::string> box_texts(const tScriptedMessageBoxes& boxes, size_t from = 0) {
  std::vector<std::string> texts;
  for (size_t index = from; index < boxes.Shown().size(); ++index) texts.push_back(boxes.Shown()[index].text);
  return texts;
}

std::string cut_warning(const std::string& typed, const std::string& kept, int32_t bytes) {
  return "'" + typed + "' was cut to '" + kept + "': the name holds at most " + std::to_string(bytes) +
         " bytes here.";
}

class CreateEntityDialogTest : public tPickerDialogsTest {
 protected:
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    tPickerDialogsTest::TearDown();
  }
  tCreateEntityDialog& Open() {
    if (dialog) dialog->Kill();
    dialog.Reset(new tCreateEntityDialog(nullptr, model.Get(), tStr("New Entity")));
    dialog->Show();
    pump();
    return *dialog;
  }
  void ChooseDbms(const char* name) {
    tComboBox* list = dialog->GetDbmsList();
    ASSERT_NE(list, nullptr);
    const int32_t position = list->FindString(tStr(name), 0, false);
    ASSERT_GT(position, 0) << name;
    select_item(dialog.Get(), list, position);
  }
  tRef<tCreateEntityDialog> dialog;
};

TEST_F(CreateEntityDialogTest, AModelNotOfXbaseShowsNoDbmsAndATitle) {
  MakeModel("Sales", "ORACLE");
  tCreateEntityDialog& shown = Open();
  const std::vector<std::string> texts = check_dialog_window(shown, 200, 106, "&OK", "create_entity_dialog");
  check_labels_fit(shown);
  EXPECT_EQ(text_of(shown.GetHandle()), "New Entity");
  for (const char* text :
       {"Name:", "Title:", "Add a Numerator Primary Key Field (Surrogate Key)", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  EXPECT_FALSE(has_text(texts, "DBMS:"));
  EXPECT_EQ(shown.GetDbmsList(), nullptr);
  // The name line starts at the left edge and keeps its right edge.
  const tRect name = shown.GetNameEdit()->GetAreaInParent();
  const tRect expected = shown.DialogUnitsToArea(7, 16, 186, 13);
  EXPECT_NEAR(name.x, expected.x, 1);
  EXPECT_NEAR(name.width, expected.width, 1);
  EXPECT_EQ(GetFocus(), shown.GetNameEdit()->GetHandle());
  EXPECT_EQ(shown.GetNameLimit(), 30) << "ORACLE's longest entity name";
  EXPECT_EQ(shown.GetHelpContext(), tCreateEntityDialog::kHelpTopic);
  shown.SelectDbms(tStr("FOXPRO"));
  EXPECT_EQ(std::string(shown.GetDbms().Str()), "") << "no DBMS for a model that is not xBase";
}

TEST_F(CreateEntityDialogTest, AnXbaseModelOffersDefaultAndItsSystems) {
  MakeModel("Stock", "VFP");
  tCreateEntityDialog& shown = Open();
  const std::vector<std::string> texts =
      check_dialog_window(shown, 200, 106, "&OK", "create_entity_dialog_xbase");
  check_labels_fit(shown);
  for (const char* text : {"DBMS:", "Name:", "Long Name:"}) EXPECT_TRUE(has_text(texts, text)) << text;
  ASSERT_NE(shown.GetDbmsList(), nullptr);
  EXPECT_EQ(items_of(shown.GetDbmsList()),
            (std::vector<std::string>{"DEFAULT", "CLIPPER", "DBASE", "DBASE III", "FOXPRO", "VFP"}));
  EXPECT_EQ(shown.GetDbmsList()->GetSelection(), 1);
  EXPECT_EQ(std::string(shown.GetDbms().Str()), "") << "DEFAULT: the model's system";
  EXPECT_EQ(shown.GetNameLimit(), 128) << "VFP's";
  ChooseDbms("FOXPRO");
  EXPECT_EQ(std::string(shown.GetDbms().Str()), "FOXPRO");
  EXPECT_EQ(shown.GetNameLimit(), 8);
  shown.SelectDbms(tStr("DBASE III"));
  EXPECT_EQ(std::string(shown.GetDbms().Str()), "DBASE III");
  shown.SelectDbms(tStr("dbase"));  // only the exact text
  EXPECT_EQ(std::string(shown.GetDbms().Str()), "DBASE III");
}

TEST_F(CreateEntityDialogTest, TheValuesComeBackTrimmedAndTheLongNameDefaultsToTheName) {
  tCreateEntityDialog& shown = Open();
  shown.SetName(tStr(" \tORDERS  "));
  shown.SetSurrogate(true);
  EXPECT_EQ(std::string(shown.GetName().Str()), "ORDERS");
  EXPECT_EQ(std::string(shown.GetLongName().Str()), "ORDERS") << "an empty long name reads as the name";
  EXPECT_TRUE(shown.GetSurrogate());
  shown.SetLongName(tStr("  Open orders\t"));
  EXPECT_EQ(std::string(shown.GetLongName().Str()), "Open orders");
  shown.SetSurrogate(false);
  EXPECT_FALSE(shown.GetSurrogate());
  // SetName selects the whole name, so that typing replaces it.
  shown.SetName(tStr("INVOICE"));
  int32_t start = -1, end = -1;
  shown.GetNameEdit()->GetSelection(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 7);
}

// The name holds the chosen system's longest entity name in bytes: the line takes no more
// characters, and a text whose characters take more bytes is cut before the character that
// would not fit whole, with a warning that names what it became.
TEST_F(CreateEntityDialogTest, TheNameIsCutToTheSystemsLengthInWholeCharacters) {
  MakeModel("Stock", "VFP");
  struct tCase {
    const char* dbms;
    std::string typed;
    std::string kept;
    std::vector<std::string> warnings;
  };
  const std::vector<tCase> cases = {
      {"FOXPRO", "CUSTOMERS", "CUSTOMER", {cut_warning("CUSTOMERS", "CUSTOMER", 8)}},
      {"FOXPRO", "aaaaaaa\xC3\xA9", "aaaaaaa", {cut_warning("aaaaaaa\xC3\xA9", "aaaaaaa", 8)}},
      {"FOXPRO",
       "Gr\xC3\xB6\xC3\x9F"
       "enangabe",
       "Gr\xC3\xB6\xC3\x9F"
       "en",
       {cut_warning("Gr\xC3\xB6\xC3\x9F"
                    "enangabe",
                    "Gr\xC3\xB6\xC3\x9F"
                    "en",
                    8)}},
      {"DEFAULT",
       "Gr\xC3\xB6\xC3\x9F"
       "enangabe",
       "Gr\xC3\xB6\xC3\x9F"
       "enangabe",
       {}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.typed);
    tScriptedMessageBoxes shownBoxes;
    Open();
    ChooseDbms(test.dbms);
    type_over(dialog->GetNameEdit(), test.typed);
    const std::string name = dialog->GetName().Str();
    EXPECT_EQ(name, test.kept);
    EXPECT_TRUE(utf8_valid(name));
    EXPECT_EQ(box_texts(shownBoxes), test.warnings);
  }
}

// Choosing a system with a shorter limit cuts the name already entered, trimmed again.
TEST_F(CreateEntityDialogTest, ChoosingAShorterSystemCutsTheNameEntered) {
  MakeModel("Stock", "VFP");
  struct tCase {
    const char* entered;
    const char* kept;
  };
  const tCase cases[] = {{"ORDER ITEMS", "ORDER IT"}, {"ORDERS  X", "ORDERS"}, {"SHORT", "SHORT"}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.entered);
    tScriptedMessageBoxes shownBoxes;
    Open();
    dialog->SetName(tStr(test.entered));
    ChooseDbms("CLIPPER");
    EXPECT_EQ(std::string(dialog->GetName().Str()), test.kept);
    EXPECT_EQ(shownBoxes.Shown().size(), std::string(test.entered) == test.kept ? 0u : 1u);
    ChooseDbms("DEFAULT");
    EXPECT_EQ(dialog->GetNameLimit(), 128) << "DEFAULT follows the model's system again";
  }
}

TEST_F(CreateEntityDialogTest, OkAcceptsAndCancelDoesNot) {
  for (const char* button : {"&OK", "Cancel"}) {
    SCOPED_TRACE(button);
    tRef<tCreateEntityDialog> run(new tCreateEntityDialog(nullptr, model.Get(), tStr("New Entity")));
    tModalScripts scripts({[button](tDialog& shown) { click_button(shown, button); }});
    EXPECT_EQ(run->Execute(false), std::string(button) == "&OK" ? 1 : 0);
    run->Kill();
  }
}

// ---- The new-entity command through the installed dialog ----

// The main view with "prompt_entity" on.
class tPromptingMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  bool GetPromptEntity() const override { return true; }
};

class NewEntityCommandTest : public agent_test::tAgentModelTest {
 protected:
  static void SetUpTestSuite() { start_offscreen_gui(); }
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    tGUI::Get().SetResourceLibrary(test_resource_library());
    promptView = std::make_unique<tPromptingMainView>(temp / "PROMPT.INI");
    previous = edit_dialogs().createEntity;
    edit_dialogs().createEntity = &create_entity_window();
  }
  void TearDown() override {
    edit_dialogs().createEntity = previous;
    promptView.reset();
    tAgentModelTest::TearDown();
  }
  tRef<tEntityDescr> NewEntity() {
    tRef<tEntityDescr> made(modelAgent->CreateEntity(tStr("New Entity"), 0, 0));
    if (made) made->Release();  // the caller's reference, now held
    return made;
  }

  std::unique_ptr<tPromptingMainView> promptView;
  tCreateEntityPrompt* previous = nullptr;
};

TEST_F(NewEntityCommandTest, ATakenNameReopensTheDialogAndATooLongOneIsCut) {
  static const char* const kTaken =
      "Gr\xC3\xB6\xC3\x9F"
      "enangabe";
  std::vector<std::string> shownNames;
  tModalScripts scripts;
  // The first entity under the name offered.
  scripts.Add([&](tDialog& shown) { dynamic_cast<tCreateEntityDialog&>(shown).OnOk(); });
  // A taken name, OK: the warning, then the dialog again with the values entered.
  scripts.Add([&](tDialog& shown) {
    auto& dialog = dynamic_cast<tCreateEntityDialog&>(shown);
    shownNames.emplace_back(dialog.GetName().Str());
    type_over(dialog.GetNameEdit(), kTaken);
    dialog.OnOk();
  });
  scripts.Add([&](tDialog& shown) {
    auto& dialog = dynamic_cast<tCreateEntityDialog&>(shown);
    shownNames.emplace_back(dialog.GetName().Str());
    dialog.SetName(tStr(kTaken));
    dialog.OnOk();
  });
  // OK on the taken name: the dialog once more, then a name of more bytes than ORACLE takes.
  scripts.Add([&](tDialog& shown) {
    auto& dialog = dynamic_cast<tCreateEntityDialog&>(shown);
    shownNames.emplace_back(dialog.GetName().Str());
    type_over(dialog.GetNameEdit(),
              "Bestell\xC3\xBC"
              "bersicht_gr\xC3\xB6\xC3\x9Fter_Kunden");
    dialog.OnOk();
  });
  tScriptedMessageBoxes shownBoxes;
  const tRef<tEntityDescr> first = NewEntity();
  const tRef<tEntityDescr> second = NewEntity();
  const tRef<tEntityDescr> third = NewEntity();
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(std::string(second->GetName().Str()), kTaken);
  ASSERT_EQ(shownNames.size(), 3u);
  EXPECT_NE(shownNames[0], shownNames[1]) << "each run offers the next default name";
  EXPECT_EQ(shownNames[2], kTaken) << "the refused name comes back into the dialog";
  const std::string stored = third->GetName().Str();
  EXPECT_LE(stored.size(), 30u) << "ORACLE names hold 30 bytes";
  EXPECT_TRUE(utf8_valid(stored));
  EXPECT_EQ(stored,
            "Bestell\xC3\xBC"
            "bersicht_gr\xC3\xB6\xC3\x9Fter_Ku");
  const std::vector<std::string> warnings = box_texts(shownBoxes);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0],
            "Entity named 'Gr\xC3\xB6\xC3\x9F"
            "enan' already exists in the Model")
      << "its first 8 characters, whole";
  EXPECT_EQ(warnings[1], cut_warning("Bestell\xC3\xBC"
                                     "bersicht_gr\xC3\xB6\xC3\x9Fter_Kunden",
                                     stored, 30));
  EXPECT_EQ(scripts.Runs().size(), 4u);
}

// Reopened after a refusal with a system chosen, the dialog shows that system and holds the name
// to its length.
TEST_F(NewEntityCommandTest, AReopenedDialogKeepsTheChosenSystemsLength) {
  MakeAgentModel("Stock", "VFP");
  tRef<tEntityDescr> taken(
      new tEntityDescr(model.Get(), tString("ORDERS"), tString("ORDERS"), tString(), false, false));
  ASSERT_TRUE(model->InsertObject(taken.Get()));
  std::string dbmsShown;
  int32_t limitShown = 0;
  tModalScripts scripts;
  scripts.Add([&](tDialog& shown) {
    auto& dialog = dynamic_cast<tCreateEntityDialog&>(shown);
    const int32_t foxpro = dialog.GetDbmsList()->FindString(tStr("FOXPRO"), 0, false);
    select_item(&dialog, dialog.GetDbmsList(), foxpro);
    dialog.SetName(tStr("ORDERS"));
    dialog.OnOk();
  });
  scripts.Add([&](tDialog& shown) {
    auto& dialog = dynamic_cast<tCreateEntityDialog&>(shown);
    dbmsShown = dialog.GetDbms().Str();
    limitShown = dialog.GetNameLimit();
    type_over(dialog.GetNameEdit(), "ORDERLINES");
    dialog.OnOk();
  });
  tScriptedMessageBoxes shownBoxes;
  const tRef<tEntityDescr> made = NewEntity();
  ASSERT_TRUE(made);
  EXPECT_EQ(dbmsShown, "FOXPRO");
  EXPECT_EQ(limitShown, 8);
  EXPECT_EQ(std::string(made->GetName().Str()), "ORDERLIN");
  EXPECT_EQ(box_texts(shownBoxes),
            (std::vector<std::string>{"Entity named 'ORDERS' already exists in the Model",
                                      cut_warning("ORDERLINES", "ORDERLIN", 8)}));
}

}  // namespace

}  // namespace create_entity_dialog_test
