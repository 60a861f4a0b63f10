// The choice before a model comparison, offscreen: "Select Objects to Compare " with its layout
// and a grab; the kind boxes the two models' systems allow (and their captions); COMP_SAVE read
// back into the list and the boxes (short, stale and older texts among them), written by OK only
// when it changed and never by Cancel, and surviving the model's reopening; Triggers following
// the list selection; the archive mode with its caption and ARCH_SAVE; the entity modes over a
// diagram; and the engine's build asking through the program's host.

#include "compare/dialog/compare_select_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "compare/compare_select_host.h"
#include "compare/model_compare.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_entity.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/obj_key.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "sync/sync_selection.h"
#include "tests/codegen/template_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/sync/select_dialog_checks.h"

namespace compare_select_dialog_test {

namespace {

using reverse_dialog_test::choose_line;
using reverse_dialog_test::click;
using reverse_dialog_test::enabled;
using reverse_dialog_test::lines_of;
using reverse_dialog_test::pump;
using reverse_dialog_test::selected_lines;
using Lines = std::vector<std::string>;
using D = tModelCompareSelectDialog;

// A box as one letter: "X"/"." enabled checked/unchecked, "x"/"-" disabled checked/unchecked.
std::string box_state(tCheckBox* box) {
  const bool on = box->GetCheck();
  return enabled(box) ? (on ? "X" : ".") : (on ? "x" : "-");
}
// Kinds in the order they stand — Domains Rules Defaults Views Procedures Triggers Sequences
// Storage Dbcs Connections — then "|", then the two options.
std::string states(D& dialog) {
  std::string text;
  for (int32_t kind = 0; kind < D::kKindCount; ++kind)
    text += box_state(dialog.GetKindBox(static_cast<D::tKind>(kind)));
  text += "|";
  for (int32_t option = 0; option < D::kOptionCount; ++option)
    text += box_state(dialog.GetOptionBox(static_cast<D::tOption>(option)));
  return text;
}

// The program's setting "VFP_VIEWS" for the engine's container gate.
class tSettingHost : public tCompareSelectHost {
 public:
  bool AskSelection(tModelCompare&, tDataModel*, tErd*, tCompareSelection&) override { return false; }
  bool VfpViews() override { return vfpViews; }
  bool vfpViews = false;
};

// The current model "Shop" (CUSTOMER 115, ORDERS 127, STOCK 131, ADDRESS 140, and the attached
// REMOTE 150) and the compared model "Branch", each of its own system, made the program's way.
class CompareSelectDialogTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<reverse_dialog_test::tOdbcMainView>(temp / "DALVO.INI");
    MakeModels("MYSQL 5", "MYSQL 5");
  }
  void TearDown() override {
    Close();
    comparison.Reset(nullptr);
    if (diagram) diagram->Cleanup();
    diagram.Reset(nullptr);
    CloseOther();
    view.reset();
    tTemplateTest::TearDown();
  }

  void MakeModels(const std::string& currentDbms, const std::string& comparedDbms, bool archive = false,
                  bool vfpViews = false) {
    Close();
    comparison.Reset(nullptr);
    CreateModel("Shop", currentDbms);
    if (HasFatalFailure()) return;
    AddEntity(115, "CUSTOMER");
    AddEntity(127, "ORDERS");
    AddEntity(131, "STOCK");
    AddEntity(140, "ADDRESS");
    PutRow(kDdEnt, AddEntity(150, "REMOTE"), "ATTACHED", "T");
    CloseOther();
    otherAgent.Reset(new model_test::tRecordingAgent("Branch"));
    other.Reset(new tDataModel(otherAgent.Get()));
    ASSERT_TRUE(other->Create("Branch", ModelFolder("Branch").c_str(), false, comparedDbms.c_str()));
    host.vfpViews = vfpViews;
    comparison.Reset(new tModelCompare(model.Get(), other.Get(), diagram.Get(), archive, &host));
  }
  void CloseOther() {
    if (other) other->Close();
    other.Reset(nullptr);
    otherAgent.Reset(nullptr);
  }
  void Close() {
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
  }
  D& Open() {
    Close();
    dialog.Reset(new D(nullptr, comparison.Get(), model.Get(), diagram.Get()));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  std::string Saved(const char* field = "COMP_SAVE") { return tString(model->GetSetting(field)).Str(); }
  static void ChooseName(D& shown, const std::string& name, bool on) {
    tMultiListBox* list = shown.GetEntityList();
    for (int32_t line = 1; line <= list->GetCount(); ++line)
      if (name == list->GetItemText(line).Str()) return choose_line(list, line, on);
    ADD_FAILURE() << "no line " << name;
  }
  static void Run(D& shown, tPushButton* (D::*button)() const, int32_t expected) {
    tModalScripts scripts({[button](tDialog& run) { click((static_cast<D&>(run).*button)()); }});
    EXPECT_EQ(shown.Execute(false), expected);
  }
  // An entity box of the diagram.
  tErdEntity* Box(int32_t entityId) {
    if (!diagram) diagram.Reset(new tErd());
    tRef<tErdEntity> box(
        new tErdEntity(tObjKey(tObjKey::kEntity, entityId).GetValue(), {3 * entityId, 40}, 2, kNormal));
    EXPECT_TRUE(diagram->AddObject(box.Get(), false));
    return box.Get();
  }

  std::unique_ptr<reverse_dialog_test::tOdbcMainView> view;
  tSettingHost host;
  tRef<model_test::tRecordingAgent> otherAgent;
  tRef<tDataModel> other;
  tRef<tModelCompare> comparison;
  tRef<D> dialog;
  tRef<tErd> diagram;
};

TEST_F(CompareSelectDialogTest, TheLayoutAndAGrab) {
  MakeModels("ORACLE", "ORACLE");
  D& shown = Open();
  EXPECT_EQ(std::string(shown.GetText().Str()), "Select Objects to Compare ");
  EXPECT_EQ(shown.ClassId(), 200070067);
  EXPECT_EQ(shown.GetHelpContext(), 1440);
  const tRect client = shown.GetLocalArea();
  const tRect units = shown.DialogUnitsToArea(0, 0, 342, 220);
  EXPECT_NEAR(client.width, units.width, 1);
  EXPECT_NEAR(client.height, units.height, 1);
  const Lines kinds = {"Domains",  "User Types", "Defaults",    "Views", "Procedures",
                       "Triggers", "Sequences",  "Table Space", "Dbcs",  "Connections"};
  for (int32_t kind = 0; kind < D::kKindCount; ++kind)
    EXPECT_EQ(std::string(shown.GetKindBox(static_cast<D::tKind>(kind))->GetText().Str()),
              kinds[static_cast<size_t>(kind)]);
  EXPECT_EQ(std::string(shown.GetOptionBox(D::kObjectsNotFound)->GetText().Str()),
            "Check Objects not found in Current Model");
  select_dialog_test::expect_ok_cancel_help(shown);
  select_dialog_test::expect_controls_in_groups(shown, "Entities to Compare");
  // In name order, the attached entity left out.
  EXPECT_EQ(lines_of(shown.GetEntityList()), (Lines{"ADDRESS", "CUSTOMER", "ORDERS", "STOCK"}));
  EXPECT_EQ(shown.ListedIds(), (std::vector<int32_t>{140, 115, 127, 131}));
  select_dialog_test::expect_no_layout_problems(shown);
  ChooseName(shown, "ORDERS", true);
  reverse_dialog_test::grab(&shown, "compare_select_dialog");
}

// Without a saved choice every kind the gates allow is checked and enabled, the rest disabled;
// Triggers waits for an entity of the list.
TEST_F(CompareSelectDialogTest, TheKindsFollowTheGatesOfBothSystems) {
  struct tCase {
    const char* current;
    const char* compared;
    bool vfpViews;
    const char* rulesCaption;
    const char* storageCaption;
    const char* opened;    // no entity chosen
    const char* selected;  // after Select All
  };
  // Domains Rules Defaults Views Procedures Triggers Sequences Storage Dbcs Connections | options.
  const std::vector<tCase> cases = {
      {"MYSQL 5", "MYSQL 5", false, "Rules", "Storage",
       "X-XXX----"
       "-|..",
       "X-XXXX---"
       "-|.."},
      {"SQL SERVER 7", "SQL SERVER 7", false, "Rules", "Table Space",
       "XXXXX--X-"
       "-|..",
       "XXXXXX-X-"
       "-|.."},
      {"ORACLE", "ORACLE", false, "User Types", "Table Space",
       "XXXXX-XX-"
       "-|..",
       "XXXXXXXX-"
       "-|.."},
      {"ORACLE", "FIREBIRD (DIALECT 3)", false, "User Types", "Storage",
       "X-XXX-X--"
       "-|..",
       "X-XXXXX--"
       "-|.."},
      {"FIREBIRD (DIALECT 3)", "MYSQL 5", false, "Rules", "Storage",
       "X-XXX----"
       "-|..",
       "X-XXXX---"
       "-|.."},
      {"MYSQL", "MYSQL 5", false, "Rules", "Storage",
       "X-XX-----"
       "-|..",
       "X-XX-----"
       "-|.."},
      // The program's remote views over SQL models give connections.
      {"MYSQL 5", "MYSQL 5", true, "Rules", "Storage",
       "X-XXX----"
       "X|..",
       "X-XXXX---"
       "X|.."},
      {"VFP", "VFP", false, "Rules", "Storage",
       "X--XX---X"
       "X|..",
       "X--XXX--X"
       "X|.."},
      {"VFP", "MYSQL 5", false, "Rules", "Storage",
       "X--XX----"
       "-|..",
       "X--XXX---"
       "-|.."},
  };
  for (const tCase& c : cases) {
    const std::string name = std::string(c.current) + " / " + c.compared + (c.vfpViews ? " + VFP_VIEWS" : "");
    MakeModels(c.current, c.compared, false, c.vfpViews);
    if (HasFatalFailure()) return;
    D& shown = Open();
    EXPECT_EQ(states(shown), c.opened) << name;
    EXPECT_EQ(std::string(shown.GetKindBox(D::kRules)->GetText().Str()), c.rulesCaption) << name;
    EXPECT_EQ(std::string(shown.GetKindBox(D::kStorage)->GetText().Str()), c.storageCaption) << name;
    EXPECT_TRUE(shown.GetModeButton(D::kSelectedInList)->GetCheck()) << name;
    EXPECT_FALSE(enabled(shown.GetModeButton(D::kSelectedInDiagram))) << name << ": no diagram selection";
    click(shown.GetSelectAllButton());
    EXPECT_EQ(states(shown), c.selected) << name;
  }
}

// The saved text read back: the list rows it names, each kind box checked only when the text
// says so and the kind can be compared, fields missing at the end leaving their boxes alone.
TEST_F(CompareSelectDialogTest, TheSavedChoiceIsReadLeniently) {
  struct tCase {
    const char* name;
    const char* saved;
    Lines selected;
    const char* states;
  };
  // Stored order: count, ids, Views Triggers Procedures Domains Rules Defaults Storage Sequences
  // Connections Dbcs ObjectsNotFound ModelAttributes.
  // Shown order: Domains Rules Defaults Views Procedures Triggers Sequences Storage Dbcs
  // Connections | ObjectsNotFound ModelAttributes.
  const std::vector<tCase> cases = {
      {"full layout", "2|127|140|1|0|1|0|1|1|1|1|1|1|1|1|", {"ADDRESS", "ORDERS"}, ".-XXX.----|XX"},
      {"triggers remembered on", "1|115|0|1|0|1|0|0|0|0|0|0|0|0|", {"CUSTOMER"}, "X-...X----|.."},
      {"count says 5, three ids present: no flags, boxes as they are",
       "5|115|127|131|",
       {"CUSTOMER", "ORDERS", "STOCK"},
       ".-....----|.."},
      {"an identifier no entity has any more selects nothing",
       "2|999|131|1|1|1|1|0|0|0|0|0|0|0|0|",
       {"STOCK"},
       "X-.XXX----|.."},
      {"an older text with two flags", "0|1|1|", {}, ".-.X.-----|.."},
      {"the attached entity is not in the list", "1|150|1|1|1|1|1|1|1|1|1|1|1|1|", {}, "X-XXX-----|XX"},
  };
  for (const tCase& c : cases) {
    model->PutSetting("COMP_SAVE", c.saved);
    D& shown = Open();
    EXPECT_EQ(selected_lines(shown.GetEntityList()), c.selected) << c.name;
    EXPECT_EQ(states(shown), c.states) << c.name;
  }
}

// A system without sequences shows "Sequences" disabled and unchecked whatever the text says.
TEST_F(CompareSelectDialogTest, AKindTheGatesForbidStaysOffWhateverWasSaved) {
  MakeModels("FIREBIRD (DIALECT 3)", "FIREBIRD (DIALECT 3)");
  model->PutSetting("COMP_SAVE", "0|1|1|1|1|1|1|1|1|1|1|0|0|");
  EXPECT_EQ(box_state(Open().GetKindBox(D::kSequences)), "X");
  MakeModels("FIREBIRD (DIALECT 3)", "MYSQL 5");
  model->PutSetting("COMP_SAVE", "0|1|1|1|1|1|1|1|1|1|1|0|0|");
  D& shown = Open();
  EXPECT_EQ(box_state(shown.GetKindBox(D::kSequences)), "-");
  EXPECT_EQ(box_state(shown.GetKindBox(D::kRules)), "-");
  tCompareSelection selection;
  shown.GetSelection(selection);
  EXPECT_FALSE(selection.sequences);
  EXPECT_FALSE(selection.rulesOrUserTypes);
  EXPECT_TRUE(selection.views && selection.domains && selection.defaults && selection.procedures);
}

// Triggers goes off while no entity is selected in the list and comes back as the user left it.
TEST_F(CompareSelectDialogTest, TriggersFollowTheListSelection) {
  D& shown = Open();
  struct tStep {
    const char* name;
    std::function<void()> act;
    const char* triggers;
  };
  const std::vector<tStep> steps = {
      {"opened without a selection", [] {}, "-"},
      {"an entity: checked as every kind of a new choice", [&] { ChooseName(shown, "ORDERS", true); }, "X"},
      {"off by the user", [&] { click(shown.GetKindBox(D::kTriggers)); }, "."},
      {"no entity: disabled", [&] { ChooseName(shown, "ORDERS", false); }, "-"},
      {"Select All: the user's state back", [&] { click(shown.GetSelectAllButton()); }, "."},
      {"on again", [&] { click(shown.GetKindBox(D::kTriggers)); }, "X"},
      {"UnSelect All", [&] { click(shown.GetUnselectAllButton()); }, "-"},
      {"Invert Selection: all four", [&] { click(shown.GetInvertButton()); }, "X"},
      {"Invert again: none", [&] { click(shown.GetInvertButton()); }, "-"},
  };
  for (const tStep& step : steps) {
    step.act();
    EXPECT_EQ(box_state(shown.GetKindBox(D::kTriggers)), step.triggers) << step.name;
  }
  // Saved while disabled, the user's state is kept, not the forced "0".
  EXPECT_EQ(std::string(shown.SavedText().Str()), "0|1|1|1|1|0|1|0|0|0|0|0|0|");
}

// OK writes the dialog's choice (only when it changed), Cancel never; reopened, and after the
// model's save and reopening, the dialog shows the same choice.
TEST_F(CompareSelectDialogTest, OkWritesTheChoiceOnceAndCancelNever) {
  D& shown = Open();
  ChooseName(shown, "STOCK", true);
  ChooseName(shown, "ADDRESS", true);
  click(shown.GetKindBox(D::kViews));
  click(shown.GetOptionBox(D::kObjectsNotFound));
  const std::string expected = "2|140|131|0|1|1|1|0|1|0|0|0|0|1|0|";
  EXPECT_EQ(std::string(shown.SavedText().Str()), expected);
  Run(shown, &D::GetCancelButton, 0);
  EXPECT_EQ(Saved(), "") << "Cancel wrote";
  Run(shown, &D::GetOkButton, 1);
  EXPECT_EQ(Saved(), expected);
  EXPECT_EQ(Saved("ARCH_SAVE"), "") << "a comparison with another model keeps its own field";

  tGlobalsDescr* settings = model->GetGlobalsDescr();
  settings->Save();
  ASSERT_FALSE(settings->Changed());
  D& again = Open();
  EXPECT_EQ(selected_lines(again.GetEntityList()), (Lines{"ADDRESS", "STOCK"}));
  EXPECT_EQ(std::string(again.SavedText().Str()), expected);
  Run(again, &D::GetOkButton, 1);
  EXPECT_FALSE(settings->Changed()) << "the same choice was written again";

  // Both fields hold any number of entities: nothing is dropped by the fit.
  for (const char* field : {"COMP_SAVE", "ARCH_SAVE"})
    EXPECT_EQ(saved_selection_capacity(model.Get(), field), std::numeric_limits<std::size_t>::max()) << field;

  Close();
  comparison.Reset(nullptr);
  ReopenModel();
  comparison.Reset(new tModelCompare(model.Get(), other.Get(), nullptr, false, &host));
  D& reopened = Open();
  EXPECT_EQ(selected_lines(reopened.GetEntityList()), (Lines{"ADDRESS", "STOCK"}));
  EXPECT_EQ(std::string(reopened.SavedText().Str()), expected);
}

// A comparison with an archive: its own caption and field, model attributes checked first.
TEST_F(CompareSelectDialogTest, TheArchiveModeHasItsOwnCaptionAndField) {
  MakeModels("MYSQL 5", "MYSQL 5", true);
  model->PutSetting("COMP_SAVE", "1|115|1|1|1|1|1|1|1|1|1|1|1|0|");
  D& fresh = Open();
  EXPECT_EQ(std::string(fresh.GetOptionBox(D::kObjectsNotFound)->GetText().Str()),
            "Check Objects not found in Archive Model");
  EXPECT_EQ(states(fresh), "X-XXX-----|.X") << "COMP_SAVE is not the archive's choice";
  EXPECT_TRUE(selected_lines(fresh.GetEntityList()).empty());

  // A text that stops before the last option leaves model attributes checked.
  model->PutSetting("ARCH_SAVE", "1|127|1|1|0|1|0|1|0|0|0|0|1|");
  D& shown = Open();
  EXPECT_EQ(selected_lines(shown.GetEntityList()), Lines{"ORDERS"});
  EXPECT_EQ(states(shown), "X-XX.X----|XX");
  click(shown.GetOptionBox(D::kModelAttributes));
  Run(shown, &D::GetOkButton, 1);
  EXPECT_EQ(Saved("ARCH_SAVE"), "1|127|1|1|0|1|0|1|0|0|0|0|1|0|");
  EXPECT_EQ(Saved("COMP_SAVE"), "1|115|1|1|1|1|1|1|1|1|1|1|1|0|");
}

// The diagram modes deliver the diagram's entity boxes and lock the list and its buttons.
TEST_F(CompareSelectDialogTest, DiagramModesTakeTheDiagramsEntityBoxes) {
  tErdEntity* ordersBox = Box(127);
  Box(115);
  tErdEntity* stockBox = Box(131);
  diagram->AddToSelection(stockBox);
  diagram->AddToSelection(ordersBox);
  MakeModels("MYSQL 5", "MYSQL 5");
  D& shown = Open();
  ASSERT_TRUE(enabled(shown.GetModeButton(D::kSelectedInDiagram)));
  ChooseName(shown, "ADDRESS", true);
  struct tCase {
    D::tMode mode;
    std::vector<int32_t> ids;
    bool listEnabled;
  };
  const std::vector<tCase> cases = {
      {D::kAllInDiagram, {127, 115, 131}, false},
      {D::kSelectedInDiagram, {131, 127}, false},
      {D::kSelectedInList, {140}, true},
  };
  for (const tCase& c : cases) {
    click(shown.GetModeButton(c.mode));
    tCompareSelection selection;
    shown.GetSelection(selection);
    EXPECT_EQ(selection.entityIds, c.ids) << c.mode;
    for (tWindow* control :
         std::initializer_list<tWindow*>{shown.GetEntityList(), shown.GetSelectAllButton(),
                                         shown.GetInvertButton(), shown.GetUnselectAllButton()})
      EXPECT_EQ(enabled(control), c.listEnabled) << c.mode;
  }
  // The saved text keeps the list's rows whatever the mode.
  click(shown.GetModeButton(D::kAllInDiagram));
  EXPECT_EQ(std::string(shown.SavedText().Str()).substr(0, 6), "1|140|");
}

// The engine's build asks through the program's host: the dialog's choice becomes the engine's
// entity list and kinds, through its gates; Cancel compares nothing and writes nothing.
TEST_F(CompareSelectDialogTest, TheEngineAsksThroughTheProgramsHost) {
  tCompareSelectDialogHost program(nullptr);
  comparison.Reset(new tModelCompare(model.Get(), other.Get(), nullptr, false, &program));
  {
    tModalScripts scripts({[](tDialog& run) {
      auto& shown = static_cast<D&>(run);
      ChooseName(shown, "STOCK", true);
      ChooseName(shown, "CUSTOMER", true);
      click(shown.GetKindBox(D::kProcedures));
      click(shown.GetOptionBox(D::kObjectsNotFound));
      click(shown.GetOkButton());
    }});
    ASSERT_TRUE(comparison->Build(true));
  }
  std::vector<int32_t> listed;
  for (int32_t at = 0; at < comparison->EntityList()->Count(); ++at)
    listed.push_back(comparison->EntityList()->Get(at));
  EXPECT_EQ(listed, (std::vector<int32_t>{115, 131}));
  const tModelCompareKinds& kinds = comparison->Kinds();
  EXPECT_TRUE(kinds.views && kinds.domains && kinds.defaults);
  EXPECT_FALSE(kinds.procedures) << "unticked";
  EXPECT_FALSE(kinds.rules || kinds.userTypes || kinds.storages || kinds.tableSpaces || kinds.sequences)
      << "not offered";
  EXPECT_TRUE(comparison->StoredChoice());
  EXPECT_EQ(Saved(), "2|115|131|1|1|0|1|0|1|0|0|0|0|1|0|");
  EXPECT_NE(std::find(view->calls.begin(), view->calls.end(), "RefreshActiveChild"), view->calls.end());

  model->PutSetting("COMP_SAVE", "");
  {
    tModalScripts scripts({[](tDialog& run) {
      auto& shown = static_cast<D&>(run);
      ChooseName(shown, "ORDERS", true);
      click(shown.GetCancelButton());
    }});
    EXPECT_FALSE(comparison->Build(true));
  }
  EXPECT_EQ(comparison->Results()->Count(), 0);
  EXPECT_EQ(Saved(), "");

  // The answerer stands in for the dialog.
  int32_t asked = 0;
  tCompareSelectAnswerer previous = set_compare_select_answerer(
      [&](tModelCompare& asking, tDataModel* current, tErd*, tCompareSelection& chosen) {
        ++asked;
        EXPECT_EQ(&asking, comparison.Get());
        EXPECT_EQ(current, model.Get());
        chosen.entityIds = {127};
        return true;
      });
  EXPECT_TRUE(comparison->Build(true));
  EXPECT_EQ(asked, 1);
  set_compare_select_answerer(previous);

  // The program's setting reaches the engine's container gate.
  view->WriteIniString(tStr("VFP_VIEWS"), tStr("1"));
  EXPECT_TRUE(program.VfpViews());
  tRef<tModelCompare> withViews(new tModelCompare(model.Get(), other.Get(), nullptr, false, &program));
  EXPECT_TRUE(withViews->Gates().container);
}

}  // namespace

}  // namespace compare_select_dialog_test
