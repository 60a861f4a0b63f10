// "Title Box" offscreen on a real model: its window and texts from the settings record and the
// diagram, OK without a change (no field written, the title box still refreshed), a trailing blank
// typed and written, the display and diagram renames, and blank or taken names refused with the
// dialog kept open; edit_title_box runs it for a box.

#include "diagram/dialogs/model_box_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/elements/erd_model_box.h"
#include "dictionary/core/globals_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "model/data_model.h"
#include "tests/diagram/dialogs/dialog_window_support.h"
#include "tests/support/installed_model.h"

namespace model_box_dialog_test {

namespace {

using namespace dialog_test;

class tModelEnvironment : public installed_model::tInstalledModelEnvironment {
 public:
  using tInstalledModelEnvironment::CreateModel;
  using tInstalledModelEnvironment::SetUp;
  using tInstalledModelEnvironment::TearDown;
  void TestBody() override {}
  tDataModel* Model() const { return model.Get(); }
};

class ModelBoxDialogTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    environment.SetUp();
    environment.CreateModel("Orders");
    DialogWindowTest::SetUp();
    agent->model = environment.Model();
    agent->AddDiagram("--Main--");
    agent->AddDiagram("Sales");
    agent->views->AddDisplay(tStr("--Main--"), tStr("Printing"));
    MakeDiagram("--Main--", "--Main--");
    Put("M_TITLE", "Order entry");
    Put("DESIGNER", "R. Lane");
    Put("COMPANY", "Acme");
    Settings()->SetChanged(false);
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    DialogWindowTest::TearDown();
    environment.TearDown();
  }
  tGlobalsDescr* Settings() { return environment.Model()->GetGlobalsDescr(); }
  void Put(const char* field, const char* value) {
    ASSERT_TRUE(Settings()->PutPlainField(tStr(value), Settings()->FindText(tStr(field)))) << field;
  }
  std::string Get(const char* field) {
    tString value;
    Settings()->GetField(value, Settings()->FindText(tStr(field)));
    return value.Str();
  }
  tModelBoxDialog& Open() {
    dialog.Reset(new tModelBoxDialog(nullptr, environment.Model(), diagram.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  void Type(int32_t field, const char* text) { dialog->GetEdit(field)->SetText(tStr(text)); }
  void Ok() { click_default(*dialog); }

  tModelEnvironment environment;
  tRef<tModelBoxDialog> dialog;
};

TEST_F(ModelBoxDialogTest, TheWindowShowsTheSettingsAndTheDiagramsNames) {
  tModelBoxDialog& shown = Open();
  const std::vector<std::string> texts = check_dialog_window(shown, 172, 121, "&OK", "model_box_dialog");
  EXPECT_EQ(text_of(shown.GetHandle()), "Title Box");
  for (const char* text :
       {"Model Title:", "Diagram:", "Display:", "Designer:", "Company:", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  const char* expected[] = {"Order entry", "--Main--", "--Main--", "R. Lane", "Acme"};
  for (int32_t field = 0; field < 5; ++field)
    EXPECT_EQ(text_of(shown.GetEdit(field)->GetHandle()), expected[field]) << field;
}

TEST_F(ModelBoxDialogTest, OkWithoutAChangeWritesNothingButRefreshesTheTitleBox) {
  Open();
  Ok();
  EXPECT_FALSE(Settings()->Changed());
  EXPECT_TRUE(agent->operations.empty());
  EXPECT_EQ(diagram->calls, (std::vector<std::string>{"RefreshModelBox"}));
}

TEST_F(ModelBoxDialogTest, ATrailingBlankTypedIsWrittenAsTyped) {
  Open();
  Type(tModelBoxDialog::kCompany, "Acme ");
  Type(tModelBoxDialog::kDesigner, "");
  Ok();
  EXPECT_TRUE(Settings()->Changed());
  EXPECT_EQ(Get("COMPANY"), "Acme ");
  EXPECT_EQ(Get("DESIGNER"), "");
  EXPECT_EQ(Get("M_TITLE"), "Order entry");
}

TEST_F(ModelBoxDialogTest, RenamesTheDisplayAndTheDiagram) {
  Open();
  Type(tModelBoxDialog::kDisplay, "Overview");
  Ok();
  EXPECT_EQ(agent->views->FindDisplay(tStr("--Main--"), tStr("Overview")), 1);
  // The document's name set again renews the titles that show the display.
  EXPECT_EQ(diagram->calls, (std::vector<std::string>{"SetName --Main--", "RefreshModelBox"}));
  diagram->calls.clear();
  Open();
  Type(tModelBoxDialog::kDiagram, "Main diagram");
  Ok();
  EXPECT_EQ(agent->operations, (std::vector<std::string>{"ChangeDiagramName --Main-- Main diagram"}));
  EXPECT_EQ(diagram->calls, (std::vector<std::string>{"RefreshModelBox"}));
}

TEST_F(ModelBoxDialogTest, BlankOrTakenNamesAreRefusedAndNothingIsApplied) {
  struct Case {
    int32_t field;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {tModelBoxDialog::kDiagram, "  ", "Invalid Diagram Name '  '"},
      {tModelBoxDialog::kDiagram, "SALES", "Diagram 'SALES' Already Exists"},
      {tModelBoxDialog::kDisplay, "\t", "Invalid Display Name '\t'"},
      {tModelBoxDialog::kDisplay, "Printing", "Display 'Printing' Already Exists"},
  };
  for (const Case& c : cases) {
    view->boxes.clear();
    Open();
    Type(tModelBoxDialog::kTitle, "Changed");
    Type(c.field, c.typed);
    Ok();
    EXPECT_EQ(view->boxes, (std::vector<std::string>{c.message})) << c.typed;
    EXPECT_FALSE(dialog->IsDead()) << c.typed;
    EXPECT_EQ(Get("M_TITLE"), "Order entry") << c.typed;
    EXPECT_TRUE(agent->operations.empty());
    EXPECT_TRUE(diagram->calls.empty());
    dialog->Kill();
  }
  // A change of case of the diagram's own name is no clash.
  Open();
  Type(tModelBoxDialog::kDiagram, "--MAIN--");
  Ok();
  EXPECT_EQ(agent->operations, (std::vector<std::string>{"ChangeDiagramName --Main-- --MAIN--"}));
}

TEST_F(ModelBoxDialogTest, TheTitleBoxEditorRunsTheDialogForTheBoxsDiagram) {
  tRef<tErdModelBox> box(new tErdModelBox(0, tLocation{10, 10}, 0));
  box->SetOwner(diagram.Get());
  tModalScripts scripts(
      {[](tDialog& shown) {
         static_cast<tModelBoxDialog&>(shown).GetEdit(tModelBoxDialog::kTitle)->SetText(tStr("From the box"));
         click_default(shown);
       },
       [](tDialog& shown) { shown.SendClose(); }});
  EXPECT_TRUE(edit_title_box(*box));
  EXPECT_EQ(Get("M_TITLE"), "From the box");
  EXPECT_FALSE(edit_title_box(*box));
  ASSERT_EQ(scripts.Runs().size(), 2u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Title Box");
}

}  // namespace

}  // namespace model_box_dialog_test
