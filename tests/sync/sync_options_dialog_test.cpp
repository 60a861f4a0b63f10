// The two small dialogs that settle how a synchronisation ends, offscreen.
// "Synchronize Options": which answers each combination of import rows, script rows, an existing
// script file and an earlier generation enables and preselects, the answers read after OK (the
// radio buttons excluding one another), Cancel leaving the caller's choice alone, the layout,
// its centring over the parent and a grab.
// "Set Database Objects Names in Model": the radio button the stored SET_NAMES opens with (an
// empty value shows what a submission then does: it takes the names at once), each click stored
// at once and kept after "&Close" and a reopening of the model, and "Check and Set Names" asking
// the model's agent for the connection and setting the physical names from a throwaway MariaDB
// only when the agent connected.

#include "sync/dialog/sync_options_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "sync/dialog/set_names_dialog.h"
#include "sync/script/script_submit.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"

namespace sync_options_dialog_test {

namespace {

using reverse_dialog_test::click;
using reverse_dialog_test::enabled;
using reverse_dialog_test::grab;
using reverse_dialog_test::layout_problems;
using reverse_dialog_test::pump;

// The model's agent as the Set Names dialog meets it: its connect operation answers as the user
// did in the connection dialog (connected or refused), and every call is kept.
class tConnectingAgent : public model_test::tRecordingAgent {
 public:
  using tQueueingAgent::tQueueingAgent;
  bool ConnectOdbc(bool dbmsOverride, const tStr& dbms) override {
    calls.push_back(std::string(dbmsOverride ? "1" : "0") + "|" + dbms.Str());
    return connects && odbc_object()->IsConnected("maria");
  }
  bool connects = false;
  std::vector<std::string> calls;
};

class SyncOptionsDialogTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    // A model whose agent answers the connect operation.
    generator.reset();
    release_odbc_object();
    CloseModel();
    connecting = new tConnectingAgent("Names");
    agent.Reset(connecting);
    model.Reset(new tDataModel(agent.Get()));
    ASSERT_TRUE(model->Create("Names", ModelFolder("Names").c_str(), false, server_model::kMysql));
    odbcHost.model = model.Get();
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<reverse_dialog_test::tOdbcMainView>(temp / "DALVO.INI");
    view->odbc = odbc_object();
  }
  void TearDown() override {
    view.reset();
    tServerModelTest::TearDown();
  }

  std::string Setting(const char* field) { return tString(tString(model->GetSetting(field)).Trim()).Str(); }
  static std::string Title(tWindow& window) {
    char text[128] = {};
    GetWindowTextA(window.GetHandle(), text, sizeof text);
    return text;
  }
  static bool Checked(tCheckBox* box) { return box != nullptr && box->GetCheck(); }
  // Every control at its place, given in the dialog's units.
  struct tPlace {
    tWindow* control;
    tRect units;
  };
  static void ExpectPlaces(tDialog& dialog, const std::vector<tPlace>& places) {
    for (const tPlace& place : places) {
      const RECT drawn =
          reverse_dialog_test::layout_detail::area_in(dialog.GetHandle(), place.control->GetHandle());
      const tRect wanted = dialog.DialogUnitsRectToArea(place.units);
      SCOPED_TRACE(reverse_dialog_test::layout_detail::text_of(place.control->GetHandle()));
      EXPECT_NEAR(drawn.left, wanted.x, 2);
      EXPECT_NEAR(drawn.top, wanted.y, 2);
      EXPECT_NEAR(drawn.right - drawn.left, wanted.width, 2);
      EXPECT_NEAR(drawn.bottom - drawn.top, wanted.height, 2);
    }
  }

  tConnectingAgent* connecting = nullptr;  // the model's agent
  std::unique_ptr<reverse_dialog_test::tOdbcMainView> view;
};

// ---- Synchronize Options ----

enum tRadio { kNone, kSubmit, kGenerate, kDoNot };

struct tOfferCase {
  bool import, existing, script, generated;
  tRadio preselected;
};

// Whatever the command found, the radio buttons of what it found are enabled (the import box
// enabled and ticked with import rows), and the one preselected follows the rules in their order.
TEST_F(SyncOptionsDialogTest, EachOfferEnablesItsAnswersAndPreselectsOne) {
  const std::vector<tOfferCase> cases = {
      // import, existing script, script rows, generated
      {false, false, true, false, kGenerate},
      {false, false, true, true, kNone},  // generated, but the file is gone: no guess
      {false, true, false, false, kSubmit},
      {false, true, false, true, kSubmit},
      {false, true, true, false, kGenerate},  // not generated yet: a new script
      {false, true, true, true, kSubmit},     // generated in this synchronisation: submit it
      {true, false, false, false, kDoNot},    // only imports
      {true, false, false, true, kDoNot},
      {true, false, true, false, kGenerate},
      {true, false, true, true, kNone},
      {true, true, false, false, kDoNot},
      {true, true, false, true, kDoNot},  // Submit enabled, yet Do not Generate preselected
      {true, true, true, false, kGenerate},
      {true, true, true, true, kSubmit},
  };
  for (const tOfferCase& item : cases) {
    SCOPED_TRACE(::testing::Message() << "import " << item.import << " existing " << item.existing
                                      << " script " << item.script << " generated " << item.generated);
    tRef<tGenarateSyncDialog> dialog(
        new tGenarateSyncDialog(nullptr, item.import, item.existing, item.script, item.generated));
    dialog->Show();
    pump();
    EXPECT_EQ(enabled(dialog->GetSubmitExisting()), item.existing);
    EXPECT_EQ(enabled(dialog->GetGenerateNew()), item.script);
    EXPECT_EQ(enabled(dialog->GetDoNotGenerate()), item.import);
    EXPECT_EQ(enabled(dialog->GetReverseBox()), item.import);
    EXPECT_EQ(Checked(dialog->GetReverseBox()), item.import);
    EXPECT_EQ(Checked(dialog->GetSubmitExisting()), item.preselected == kSubmit);
    EXPECT_EQ(Checked(dialog->GetGenerateNew()), item.preselected == kGenerate);
    EXPECT_EQ(Checked(dialog->GetDoNotGenerate()), item.preselected == kDoNot);
    EXPECT_EQ(dialog->SubmitExistingChosen(), item.preselected == kSubmit);
    EXPECT_EQ(dialog->GenerateNewChosen(), item.preselected == kGenerate);
    EXPECT_EQ(dialog->ReverseChosen(), item.import);
    dialog->Kill();
  }
}

struct tAnswerCase {
  const char* what;
  tSyncOptionsOffer offer;  // import, existing script, script rows, generated
  tRadio click;             // the radio button the user clicks (kNone: none)
  bool untickReverse;
  bool ok;  // OK, else Cancel
  bool accepted;
  tSyncOptionsChoice choice;  // generate, submit existing, reverse
};

// What the caller reads after the dialog closed: the radio button clicked replaces the one
// preselected, the import box as left; Cancel answers false and leaves the choice as it was.
TEST_F(SyncOptionsDialogTest, TheAnswersAreTheControlsAsTheUserLeftThem) {
  const tSyncOptionsChoice untouched{true, true, true};
  const std::vector<tAnswerCase> cases = {
      {"as preselected", {false, true, true, false}, kNone, false, true, true, {true, false, false}},
      {"old script", {false, true, true, false}, kSubmit, false, true, true, {false, true, false}},
      {"new script", {true, true, true, true}, kGenerate, false, true, true, {true, false, true}},
      {"imports only", {true, false, false, false}, kNone, false, true, true, {false, false, true}},
      {"no imports", {true, false, true, false}, kDoNot, true, true, true, {false, false, false}},
      {"none chosen", {false, false, true, true}, kNone, false, true, true, {false, false, false}},
      {"cancelled", {true, true, true, false}, kSubmit, false, false, false, untouched},
  };
  for (const tAnswerCase& item : cases) {
    SCOPED_TRACE(item.what);
    tModalScripts scripts({[&item](tDialog& shown) {
      auto* dialog = dynamic_cast<tGenarateSyncDialog*>(&shown);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(Title(*dialog), "Synchronize Options");
      if (item.click == kSubmit) click(dialog->GetSubmitExisting());
      if (item.click == kGenerate) click(dialog->GetGenerateNew());
      if (item.click == kDoNot) click(dialog->GetDoNotGenerate());
      // One radio button of the group at a time.
      const int checked = Checked(dialog->GetSubmitExisting()) + Checked(dialog->GetGenerateNew()) +
                          Checked(dialog->GetDoNotGenerate());
      EXPECT_LE(checked, 1);
      if (item.untickReverse) click(dialog->GetReverseBox());
      if (item.ok)
        click(dialog->GetOkButton());
      else
        reverse_dialog_test::click_button(*dialog, "Cancel");
    }});
    tSyncOptionsChoice choice = untouched;
    EXPECT_EQ(run_sync_options_dialog(nullptr, item.offer, choice), item.accepted);
    EXPECT_EQ(choice.generate, item.choice.generate);
    EXPECT_EQ(choice.submitExisting, item.choice.submitExisting);
    EXPECT_EQ(choice.reverse, item.choice.reverse);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].result, item.accepted ? 1 : 0);
  }
}

TEST_F(SyncOptionsDialogTest, TheOptionsLayoutTextsCentringAndAGrab) {
  tRef<tDialog> parent(new tDialog(tRect{20, 20, 320, 220}, nullptr));
  parent->Show();
  tRef<tGenarateSyncDialog> dialog(new tGenarateSyncDialog(parent.Get(), true, true, true, false));
  dialog->Show();
  pump();
  EXPECT_EQ(Title(*dialog), "Synchronize Options");
  EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{});
  EXPECT_EQ(dialog->GetHelpContext(), 2040);
  const std::vector<std::pair<tWindow*, std::string>> texts = {
      {dialog->GetSubmitExisting(), "Submit Existing Script"},
      {dialog->GetGenerateNew(), "Generate New Script"},
      {dialog->GetDoNotGenerate(), "Do not Generate Script"},
      {dialog->GetReverseBox(), "Reverse Engineer Objects Flagged as 'Import'"},
      {dialog->GetOkButton(), "&OK"},
  };
  for (const auto& [control, text] : texts) EXPECT_EQ(Title(*control), text);
  // The group's members in the group's corner 7, 7; the buttons OK, Cancel, Help in one row.
  ExpectPlaces(*dialog, {{dialog->GetSubmitExisting(), {14, 18, 95, 10}},
                         {dialog->GetGenerateNew(), {14, 32, 95, 10}},
                         {dialog->GetDoNotGenerate(), {14, 48, 95, 10}},
                         {dialog->GetReverseBox(), {7, 73, 167, 10}},
                         {dialog->GetOkButton(), {7, 90, 50, 14}}});
  RECT client{};
  GetClientRect(dialog->GetHandle(), &client);
  const tRect size = dialog->DialogUnitsToArea(0, 0, 181, 111);
  EXPECT_NEAR(client.right, size.width, 2);
  EXPECT_NEAR(client.bottom, size.height, 2);
  // Centred on its parent.
  RECT own{}, outer{};
  GetWindowRect(dialog->GetHandle(), &own);
  GetWindowRect(parent->GetHandle(), &outer);
  EXPECT_NEAR((own.left + own.right) / 2, (outer.left + outer.right) / 2, 3);
  EXPECT_NEAR((own.top + own.bottom) / 2, (outer.top + outer.bottom) / 2, 3);
  grab(dialog.Get(), "sync_options_dialog");
  dialog->Kill();
  parent->Kill();
}

// ---- Set Database Objects Names in Model ----

enum tNamesRadio { kAutomatically, kAsk, kDoNotAsk };

struct tPolicyCase {
  const char* stored;
  tNamesRadio shown;
};

// The radio button the dialog opens with is what a submission does with the stored value: only
// "A" asks and only "N" leaves the names; an empty or unknown value takes them at once.
TEST_F(SyncOptionsDialogTest, SetNamesOpensWithWhatTheSubmissionDoes) {
  const std::vector<tPolicyCase> cases = {
      {"Y", kAutomatically}, {"A", kAsk}, {"N", kDoNotAsk}, {"", kAutomatically}, {"X", kAutomatically},
  };
  for (const tPolicyCase& item : cases) {
    SCOPED_TRACE(std::string("SET_NAMES '") + item.stored + "'");
    model->PutSetting("SET_NAMES", item.stored);
    tRef<tSetNamesDialog> dialog(new tSetNamesDialog(nullptr, model.Get()));
    dialog->Show();
    pump();
    EXPECT_EQ(Checked(dialog->GetAutomatically()), item.shown == kAutomatically);
    EXPECT_EQ(Checked(dialog->GetAsk()), item.shown == kAsk);
    EXPECT_EQ(Checked(dialog->GetDoNotAsk()), item.shown == kDoNotAsk);
    dialog->Kill();
    // Opening it changes nothing.
    EXPECT_EQ(Setting("SET_NAMES"), item.stored);
  }
}

// Each click stores its letter at once; "&Close" only ends the dialog, and the letter is what
// the model holds when it is opened again.
TEST_F(SyncOptionsDialogTest, SetNamesStoresEachClickAtOnce) {
  model->PutSetting("SET_NAMES", "Y");
  std::vector<std::string> afterClicks;
  tModalScripts scripts({[&](tDialog& shown) {
    auto* dialog = dynamic_cast<tSetNamesDialog*>(&shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Checked(dialog->GetAutomatically()));
    for (tRadioButton* radio :
         {dialog->GetAsk(), dialog->GetDoNotAsk(), dialog->GetAutomatically(), dialog->GetAsk()}) {
      click(radio);
      afterClicks.push_back(Setting("SET_NAMES"));
    }
    reverse_dialog_test::click_button(*dialog, "&Close");
  }});
  run_set_names_dialog(nullptr, model.Get());
  EXPECT_EQ(afterClicks, (std::vector<std::string>{"A", "N", "Y", "A"}));
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Set Database Objects Names in Model");
  EXPECT_EQ(scripts.Runs()[0].result, 1);
  EXPECT_TRUE(connecting->calls.empty()) << "no connection without Check and Set Names";
  ReopenModel();
  EXPECT_EQ(Setting("SET_NAMES"), "A");
}

TEST_F(SyncOptionsDialogTest, TheSetNamesLayoutTextsAndAGrab) {
  model->PutSetting("SET_NAMES", "A");
  tRef<tSetNamesDialog> dialog(new tSetNamesDialog(nullptr, model.Get()));
  dialog->Show();
  pump();
  EXPECT_EQ(Title(*dialog), "Set Database Objects Names in Model");
  EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{});
  EXPECT_EQ(dialog->GetHelpContext(), 990);
  const std::vector<std::pair<tWindow*, std::string>> texts = {
      {dialog->GetAutomatically(), "Automatically after submitting a Script"},
      {dialog->GetAsk(), "Ask after submitting a Script"},
      {dialog->GetDoNotAsk(), "Do not Ask after submitting a Script"},
      {dialog->GetCheckButton(), "Check and Set Names"},
  };
  for (const auto& [control, text] : texts) EXPECT_EQ(Title(*control), text);
  EXPECT_EQ(find_default_push_button(dialog->GetHandle()), dialog->GetCheckButton()->GetHandle());
  ExpectPlaces(*dialog, {{dialog->GetAutomatically(), {14, 18, 150, 10}},
                         {dialog->GetAsk(), {14, 32, 150, 10}},
                         {dialog->GetDoNotAsk(), {14, 46, 150, 10}},
                         {dialog->GetCheckButton(), {7, 70, 80, 14}}});
  grab(dialog.Get(), "set_names_dialog");
  dialog->Kill();
}

struct tCheckCase {
  const char* what;
  bool connects;
  const char* physicalAfter;
};

// "Check and Set Names" asks the agent to connect (no system override, no system name); only when
// it connected are the physical names set from what the database holds, and the dialog stays open.
TEST_F(SyncOptionsDialogTest, CheckAndSetNamesSetsTheNamesOnlyWhenTheAgentConnected) {
  const std::vector<tCheckCase> cases = {
      {"connection refused", false, "Customers"},
      {"connected", true, "Clients"},
  };
  model->PutSetting("CONNECT", "maria");
  const int32_t entity = Entity("Clients");
  Key(entity, Field(entity, "ClientId", Types().integer));
  if (!Maria("set_names_dialog")) {
    if (!HasFailure())
      GTEST_SKIP() << "MariaDB tests skipped: " << odbc_servers::tOdbcServers::Get().Maria().missing;
    return;
  }
  ASSERT_TRUE(MariaRun("CREATE TABLE Clients (ClientId INT)")) << odbc_object()->LastError.Str();
  for (const tCheckCase& item : cases) {
    SCOPED_TRACE(item.what);
    {
      tRef<tDescriptor> row(model->GetEntityById(entity));
      ASSERT_TRUE(row);
      ASSERT_TRUE(put_field_text(row.Get(), "PH_NAME", "Customers"));
      row->Flush();
    }
    connecting->connects = item.connects;
    connecting->calls.clear();
    bool stillOpen = false;
    tModalScripts scripts({[&](tDialog& shown) {
      auto* dialog = dynamic_cast<tSetNamesDialog*>(&shown);
      ASSERT_NE(dialog, nullptr);
      click(dialog->GetCheckButton());
      stillOpen = !dialog->IsDead() && IsWindowVisible(dialog->GetHandle());
      reverse_dialog_test::click_button(*dialog, "&Close");
    }});
    run_set_names_dialog(nullptr, model.Get());
    EXPECT_EQ(connecting->calls, std::vector<std::string>{"0|"});
    EXPECT_TRUE(stillOpen);
    tRef<tDescriptor> row(model->GetEntityById(entity));
    ASSERT_TRUE(row);
    EXPECT_EQ(std::string(field_text(row.Get(), "PH_NAME").Str()), item.physicalAfter);
  }
}

}  // namespace

}  // namespace sync_options_dialog_test
