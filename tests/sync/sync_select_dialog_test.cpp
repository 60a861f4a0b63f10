// The choice before a synchronisation run, offscreen: the saved-selection text read leniently
// and fitted to its settings field by dropping whole identifiers (never cutting one, keeping the
// flags); "Select Objects in Model to Synchronize with Database" with its layout and a grab; the
// kind boxes a new model opens with for database systems of different features; the forced
// boxes while entities are and are not chosen, the user's own choice coming back when a force
// ends; the entity modes over a diagram's boxes; the owner list and its filter; SYNC_SAVE read
// back into the boxes (older and broken texts among them), written by OK only when it changed
// and never by Cancel; and the run function with its test seam.

#include "sync/dialog/sync_select_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_entity.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/obj_key.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "sync/sync_run_host.h"
#include "sync/sync_selection.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/codegen/template_fixture.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"
#include "tests/sync/select_dialog_checks.h"

namespace sync_select_dialog_test {

namespace {

using reverse_dialog_test::choose_line;
using reverse_dialog_test::click;
using reverse_dialog_test::enabled;
using reverse_dialog_test::lines_of;
using reverse_dialog_test::pump;
using reverse_dialog_test::selected_lines;
using Lines = std::vector<std::string>;
using D = tSyncSelectDialog;

// ---- The saved text without the dialog ---------------------------------------------------------

TEST(SavedSelectionText, ReadsLenientlyAndWritesTheFullLayout) {
  struct tCase {
    const char* name;
    const char* text;
    std::vector<int32_t> ids;
    std::vector<bool> flags;
  };
  const std::vector<tCase> cases = {
      {"empty", "", {}, {}},
      {"ids and flags", "2|15|27|1|0|1|", {15, 27}, {true, false, true}},
      {"no ids", "0|1|1|", {}, {true, true}},
      {"older layout: one flag", "1|15|1|", {15}, {true}},
      {"count claims more than the text holds: no flags", "5|15|27|", {15, 27}, {}},
      {"text after the last separator is no field", "1|15|1|0", {15}, {true}},
      {"a flag other than 1 is set when not zero", "0|2|0|x|", {}, {true, false, false}},
      {"no separator at all", "12", {}, {}},
      {"a count that is no number counts 0", "x|1|0|", {}, {true, false}},
      {"a negative count counts 0", "-3|1|", {}, {true}},
  };
  for (const tCase& c : cases) {
    const tSavedSelection saved = parse_saved_selection(c.text);
    EXPECT_EQ(saved.ids, c.ids) << c.name;
    EXPECT_EQ(saved.flags, c.flags) << c.name;
  }
  EXPECT_STREQ(format_saved_selection({15, 27}, {true, false, true}).Str(), "2|15|27|1|0|1|");
  EXPECT_STREQ(format_saved_selection({}, {false}).Str(), "0|0|");
  // A missing flag answers the caller's default.
  const tSavedSelection older = parse_saved_selection("0|1|");
  EXPECT_TRUE(older.Flag(0));
  EXPECT_FALSE(older.Flag(1));
  EXPECT_TRUE(older.Flag(1, true));
}

// A text longer than its field loses whole identifiers from the end, the count follows, and the
// flags stay; a field cut by the table layer instead would turn "1234" into "12" and drop them.
TEST(SavedSelectionText, FitDropsWholeTrailingIdentifiersAndKeepsTheFlags) {
  struct tCase {
    const char* name;
    const char* text;
    std::size_t capacity;
    const char* fitted;
  };
  const std::vector<tCase> cases = {
      {"fits as it is", "2|15|27|1|0|", 12, "2|15|27|1|0|"},
      {"one byte short: the last id goes", "2|15|27|1|0|", 11, "1|15|1|0|"},
      {"never a part of an id", "3|1234|5678|9012|1|1|", 18, "2|1234|5678|1|1|"},
      {"room for none", "2|1234|5678|1|0|1|", 9, "0|1|0|1|"},
      {"the flags alone do not fit: they stay whole", "2|15|27|1|0|1|", 4, "0|1|0|1|"},
      // 10 ids need a two-digit count; at 9 the count shrinks to one digit.
      {"the count's own digits shrink", "10|1|2|3|4|5|6|7|8|9|10|1|", 24, "9|1|2|3|4|5|6|7|8|9|1|"},
      {"a short list keeps no flags to keep", "5|111|222|", 6, "1|111|"},
      {"memo field: no bound", "2|15|27|1|", std::numeric_limits<std::size_t>::max(), "2|15|27|1|"},
  };
  for (const tCase& c : cases) {
    const tString fitted = fit_saved_selection(c.text, c.capacity);
    EXPECT_STREQ(fitted.Str(), c.fitted) << c.name;
    if (std::string(c.fitted).size() <= c.capacity) {
      EXPECT_LE(std::string(fitted.Str()).size(), c.capacity) << c.name;
    }
    // What survives reads back as a prefix of the list and every flag.
    const tSavedSelection before = parse_saved_selection(c.text);
    const tSavedSelection after = parse_saved_selection(fitted);
    ASSERT_LE(after.ids.size(), before.ids.size()) << c.name;
    EXPECT_TRUE(std::equal(after.ids.begin(), after.ids.end(), before.ids.begin())) << c.name;
    EXPECT_EQ(after.flags, before.flags) << c.name;
  }
}

// ---- The dialog --------------------------------------------------------------------------------

// The boxes' states as one text: per box "X" checked, "." unchecked, upper for enabled... as
// "X"/"." enabled and "x"/"-" disabled; kinds, then "|", then the options.
std::string box_state(tCheckBox* box) {
  const bool on = box->GetCheck();
  return enabled(box) ? (on ? "X" : ".") : (on ? "x" : "-");
}
std::string states(D& dialog) {
  std::string text;
  for (int32_t kind = 0; kind < D::kKindCount; ++kind)
    text += box_state(dialog.GetKindBox(static_cast<D::tKind>(kind)));
  text += "|";
  for (int32_t option = 0; option < D::kOptionCount; ++option)
    text += box_state(dialog.GetOptionBox(static_cast<D::tOption>(option)));
  return text;
}

// Order of the state text: Domains Rules Defaults Views Procedures Triggers TableSpaces Sequences
// | MissingObjects MissingTriggers ForeignKeys CaseSensitive.
class SyncSelectDialogTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<reverse_dialog_test::tOdbcMainView>(temp / "DALVO.INI");
    MakeModel("SQL SERVER 7");
  }
  void TearDown() override {
    Close();
    if (diagram) diagram->Cleanup();
    diagram.Reset(nullptr);
    view.reset();
    tTemplateTest::TearDown();
  }

  // The model "Shop" of the system: ADDRESS (owner "sales"), CUSTOMER (SALES), ORDERS (none),
  // STOCK (STORE), made the program's way; the foreign-key code setting on.
  void MakeModel(const std::string& dbms) {
    Close();
    CreateModel("Shop", dbms);
    if (HasFatalFailure()) return;
    customer = AddEntity(115, "CUSTOMER");
    orders = AddEntity(127, "ORDERS");
    stock = AddEntity(131, "STOCK");
    address = AddEntity(140, "ADDRESS");
    PutRow(kDdEnt, customer, "OWNER", "SALES");
    PutRow(kDdEnt, stock, "OWNER", "STORE");
    PutRow(kDdEnt, address, "OWNER", "sales");
    model->PutSetting("FRGN_CODE", "T");
  }
  void Close() {
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
  }
  D& Open() {
    Close();
    dialog.Reset(new D(nullptr, model.Get(), diagram.Get()));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  std::string Saved() { return tString(model->GetSetting("SYNC_SAVE")).Str(); }
  // Chooses the owner entry as the user does.
  static void ChooseOwner(D& shown, int32_t position) {
    tComboBox* owners = shown.GetOwnerList();
    owners->SetSelection(position);
    SendMessageA(GetParent(owners->GetHandle()), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(owners->GetHandle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(owners->GetHandle()));
    pump();
  }
  static void ChooseName(D& shown, const std::string& name, bool on) {
    tMultiListBox* list = shown.GetEntityList();
    for (int32_t line = 1; line <= list->GetCount(); ++line)
      if (name == list->GetItemText(line).Str()) return choose_line(list, line, on);
    ADD_FAILURE() << "no line " << name;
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
  tRef<D> dialog;
  tRef<tErd> diagram;
  int32_t customer = 0, orders = 0, stock = 0, address = 0;  // entity records
};

TEST_F(SyncSelectDialogTest, TheLayoutAndAGrab) {
  D& shown = Open();
  EXPECT_EQ(std::string(shown.GetText().Str()), "Select Objects in Model to Synchronize with Database");
  EXPECT_EQ(shown.ClassId(), 200070020);
  EXPECT_EQ(shown.GetHelpContext(), 970);
  const tRect client = shown.GetLocalArea();
  // 357 by 234 dialog units (a pixel of rounding either way).
  const tRect units = shown.DialogUnitsToArea(0, 0, 357, 234);
  EXPECT_NEAR(client.width, units.width, 1);
  EXPECT_NEAR(client.height, units.height, 1);
  const Lines kinds = {"Domains",    "Rules",    "Defaults",    "Views",
                       "Procedures", "Triggers", "TableSpaces", "Sequences"};
  for (int32_t kind = 0; kind < D::kKindCount; ++kind)
    EXPECT_EQ(std::string(shown.GetKindBox(static_cast<D::tKind>(kind))->GetText().Str()),
              kinds[static_cast<size_t>(kind)]);
  select_dialog_test::expect_ok_cancel_help(shown);
  // Every kind box inside "Other Objects", every option inside "Options", the list inside its group.
  select_dialog_test::expect_controls_in_groups(shown, "Entities to Synchronize");
  EXPECT_EQ(lines_of(shown.GetEntityList()), (Lines{"ADDRESS", "CUSTOMER", "ORDERS", "STOCK"}));
  select_dialog_test::expect_no_layout_problems(shown);
  choose_line(shown.GetEntityList(), 2, true);
  reverse_dialog_test::grab(&shown, "sync_select_dialog");
}

// A model without a saved choice, for systems that offer different kinds.
TEST_F(SyncSelectDialogTest, ANewModelOpensWithWhatItsSystemOffers) {
  struct tCase {
    const char* dbms;
    const char* domainsCaption;
    const char* states;
  };
  // Domains Rules Defaults Views Procedures Triggers TableSpaces Sequences | options.
  const std::vector<tCase> cases = {
      {"SQL SERVER 7", "Domains",
       "Xxx"
       "XX"
       "-"
       "X-"
       "|.--."},
      {"MYSQL 5", "Domains",
       "---"
       "XX"
       "-"
       "--"
       "|.--."},
      {"ORACLE", "User Types",
       "X--"
       "XX"
       "-"
       "XX"
       "|.--."},
      {"FIREBIRD", "Domains",
       "X--"
       "XX"
       "-"
       "-X"
       "|.--."},
  };
  for (const tCase& c : cases) {
    MakeModel(c.dbms);
    D& shown = Open();
    EXPECT_EQ(states(shown), c.states) << c.dbms;
    EXPECT_EQ(std::string(shown.GetKindBox(D::kDomains)->GetText().Str()), c.domainsCaption) << c.dbms;
    EXPECT_TRUE(shown.GetModeButton(D::kSelectedInList)->GetCheck()) << c.dbms;
    EXPECT_FALSE(enabled(shown.GetModeButton(D::kSelectedInDiagram))) << c.dbms << ": no diagram selection";
    EXPECT_TRUE(selected_lines(shown.GetEntityList()).empty()) << c.dbms;
  }
}

// The forced boxes follow the entity choice step by step; a box the force released shows what the
// user had chosen for it, however many updates the force lasted.
TEST_F(SyncSelectDialogTest, ForcedBoxesGiveBackTheUsersOwnChoice) {
  D& shown = Open();
  struct tStep {
    const char* name;
    std::function<void()> act;
    const char* states;
  };
  const std::vector<tStep> steps = {
      {"opened", [] {},
       "Xxx"
       "XX"
       "-"
       "X-"
       "|.--."},
      {"Domains off: Rules and Defaults released, checked as before",
       [&] { click(shown.GetKindBox(D::kDomains)); },
       ".XX"
       "XX"
       "-"
       "X-"
       "|.--."},
      {"Rules off by the user", [&] { click(shown.GetKindBox(D::kRules)); },
       "..X"
       "XX"
       "-"
       "X-"
       "|.--."},
      {"an entity: the three forced on, Triggers and the foreign keys released as remembered",
       [&] { ChooseName(shown, "ORDERS", true); },
       "xxx"
       "XX"
       "X"
       "X-"
       "|.XX."},
      {"a second entity: still forced", [&] { ChooseName(shown, "STOCK", true); },
       "xxx"
       "XX"
       "X"
       "X-"
       "|.XX."},
      {"Triggers off by the user: its option follows", [&] { click(shown.GetKindBox(D::kTriggers)); },
       "xxx"
       "XX"
       "."
       "X-"
       "|.-X."},
      {"the foreign-key option off by the user", [&] { click(shown.GetOptionBox(D::kForeignKeys)); },
       "xxx"
       "XX"
       "."
       "X-"
       "|.-.."},
      {"no entity left: the user's Domains and Rules come back, not the forced state",
       [&] {
         ChooseName(shown, "ORDERS", false);
         ChooseName(shown, "STOCK", false);
       },
       "..X"
       "XX"
       "-"
       "X-"
       "|.--."},
      {"an entity again: Triggers and the foreign keys as the user left them",
       [&] { ChooseName(shown, "CUSTOMER", true); },
       "xxx"
       "XX"
       "."
       "X-"
       "|.-.."},
      {"Triggers on: the missing-triggers option comes back on",
       [&] { click(shown.GetKindBox(D::kTriggers)); },
       "xxx"
       "XX"
       "X"
       "X-"
       "|.X.."},
      {"the missing-triggers option off, remembered through Triggers off and on",
       [&] {
         click(shown.GetOptionBox(D::kMissingTriggers));
         click(shown.GetKindBox(D::kTriggers));
         click(shown.GetKindBox(D::kTriggers));
       },
       "xxx"
       "XX"
       "X"
       "X-"
       "|...."},
      {"UnSelect All", [&] { click(shown.GetUnselectAllButton()); },
       "..X"
       "XX"
       "-"
       "X-"
       "|.--."},
      {"Domains on with no entity: Rules and Defaults forced on",
       [&] { click(shown.GetKindBox(D::kDomains)); },
       "Xxx"
       "XX"
       "-"
       "X-"
       "|.--."},
      {"Select All", [&] { click(shown.GetSelectAllButton()); },
       "xxx"
       "XX"
       "X"
       "X-"
       "|...."},
      {"Invert Selection: none left", [&] { click(shown.GetInvertButton()); },
       "Xxx"
       "XX"
       "-"
       "X-"
       "|.--."},
  };
  for (const tStep& step : steps) {
    step.act();
    EXPECT_EQ(states(shown), step.states) << step.name;
  }
  EXPECT_EQ(selected_lines(shown.GetEntityList()), Lines{});
}

// The diagram modes count as an entity choice without a list selection, take the diagram's
// entity boxes, and lock the list and its buttons.
TEST_F(SyncSelectDialogTest, DiagramModesTakeTheDiagramsEntityBoxes) {
  tErdEntity* ordersBox = Box(127);
  Box(115);
  tErdEntity* stockBox = Box(131);
  diagram->AddToSelection(stockBox);
  diagram->AddToSelection(ordersBox);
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
    std::vector<int32_t> ids = {7};  // appended to
    bool missing = true;
    tString owner("x");
    shown.GetSelection(ids, missing, owner);
    std::vector<int32_t> expected = {7};
    expected.insert(expected.end(), c.ids.begin(), c.ids.end());
    EXPECT_EQ(ids, expected) << c.mode;
    EXPECT_FALSE(missing);
    EXPECT_STREQ(owner.Str(), "") << "<ALL> is every owner";
    for (tWindow* control :
         std::initializer_list<tWindow*>{shown.GetEntityList(), shown.GetSelectAllButton(),
                                         shown.GetInvertButton(), shown.GetUnselectAllButton()})
      EXPECT_EQ(enabled(control), c.listEnabled) << c.mode;
    EXPECT_EQ(box_state(shown.GetKindBox(D::kTriggers)), "X") << c.mode << ": an entity choice";
  }
  // The owner filters the list, never the diagram's boxes.
  ChooseOwner(shown, 3);  // STORE
  click(shown.GetModeButton(D::kAllInDiagram));
  {
    std::vector<int32_t> ids;
    bool missing = false;
    tString owner;
    shown.GetSelection(ids, missing, owner);
    EXPECT_EQ(ids, (std::vector<int32_t>{127, 115, 131}));
    EXPECT_STREQ(owner.Str(), "STORE");
  }
  ChooseOwner(shown, 1);
  click(shown.GetModeButton(D::kSelectedInList));
  // With the list mode and nothing selected there is no entity choice.
  choose_line(shown.GetEntityList(), 1, false);
  click(shown.GetModeButton(D::kAllInDiagram));
  EXPECT_EQ(box_state(shown.GetKindBox(D::kTriggers)), "X");
  click(shown.GetModeButton(D::kSelectedInList));
  EXPECT_EQ(box_state(shown.GetKindBox(D::kTriggers)), "-");
  // Only the current selection: it counts when the multiple selection is empty.
  Close();
  diagram->ClearAllSelection();
  diagram->SelectObject(stockBox, false, true);
  D& again = Open();
  EXPECT_TRUE(enabled(again.GetModeButton(D::kSelectedInDiagram)));
  click(again.GetModeButton(D::kSelectedInDiagram));
  std::vector<int32_t> ids;
  bool missing = false;
  tString owner;
  again.GetSelection(ids, missing, owner);
  EXPECT_EQ(ids, std::vector<int32_t>{131});
}

// The owners: "<ALL>" first, then the model's own owners sorted, each once whatever its case;
// an owner shows its entities and those without one; a choice survives a change of owner.
TEST_F(SyncSelectDialogTest, TheOwnerListFiltersAndKeepsTheChoice) {
  model->PutSetting("OWNER", "dbo");
  PutRow(kDdEnt, orders, "OWNER", "");
  D& shown = Open();
  EXPECT_EQ(lines_of(shown.GetOwnerList()), (Lines{"<ALL>", "SALES", "STORE", "dbo"}));
  EXPECT_EQ(shown.GetOwnerList()->GetSelection(), 1);
  EXPECT_EQ(lines_of(shown.GetEntityList()), (Lines{"ADDRESS", "CUSTOMER", "ORDERS", "STOCK"}));
  EXPECT_EQ(shown.ListedIds(), (std::vector<int32_t>{140, 115, 127, 131}));
  ChooseName(shown, "CUSTOMER", true);
  ChooseName(shown, "STOCK", true);

  ChooseOwner(shown, 2);  // SALES: "sales" too; ORDERS takes the model's owner "dbo"
  EXPECT_EQ(lines_of(shown.GetEntityList()), (Lines{"ADDRESS", "CUSTOMER"}));
  EXPECT_EQ(selected_lines(shown.GetEntityList()), Lines{"CUSTOMER"});
  ChooseName(shown, "ADDRESS", true);
  ChooseOwner(shown, 3);  // STORE
  EXPECT_EQ(lines_of(shown.GetEntityList()), Lines{"STOCK"});
  EXPECT_EQ(selected_lines(shown.GetEntityList()), Lines{"STOCK"});
  ChooseOwner(shown, 1);  // <ALL>
  EXPECT_EQ(selected_lines(shown.GetEntityList()), (Lines{"ADDRESS", "CUSTOMER", "STOCK"}));
  std::vector<int32_t> ids;
  bool missing = false;
  tString owner;
  ChooseOwner(shown, 4);
  shown.GetSelection(ids, missing, owner);
  EXPECT_STREQ(owner.Str(), "dbo");
  EXPECT_EQ(lines_of(shown.GetEntityList()), Lines{"ORDERS"});
  EXPECT_TRUE(ids.empty());

  // Without any owner in the model every entity shows under every entry.
  MakeModel("MYSQL 5");
  for (const int32_t record : {customer, stock, address}) PutRow(kDdEnt, record, "OWNER", "");
  D& plain = Open();
  EXPECT_EQ(lines_of(plain.GetOwnerList()), Lines{"<ALL>"});
  EXPECT_EQ(plain.ListedIds().size(), 4u);
}

// SYNC_SAVE read back into the dialog: the boxes it sets at once, and the remembered choices it
// sets, which show once no entity is chosen any more.
TEST_F(SyncSelectDialogTest, TheSavedChoiceIsReadBackLeniently) {
  struct tCase {
    const char* name;
    const char* saved;
    Lines selected;
    const char* opened;      // states as the dialog opens
    const char* unselected;  // after UnSelect All: the remembered choices of the forced boxes
  };
  const std::vector<tCase> cases = {
      {"the full layout",
       "2|115|127|1|0|1|1|1|1|0|1|1|0|0|1|",
       {"CUSTOMER", "ORDERS"},
       "xxx"
       "XX"
       "."
       ".-"
       "|.-XX",
       "Xxx"
       "XX"
       "-"
       ".-"
       "|.--X"},
      {"an older layout stops after Views",
       "1|127|1|",
       {"ORDERS"},
       "xxx"
       "X."
       "X"
       ".-"
       "|.XX.",
       "Xxx"
       "X."
       "-"
       ".-"
       "|.--."},
      {"a count claiming more than the text holds: ids only",
       "5|115|127|",
       {"CUSTOMER", "ORDERS"},
       "xxx"
       ".."
       "X"
       ".-"
       "|.XX.",
       "Xxx"
       ".."
       "-"
       ".-"
       "|.--."},
      {"ids of no entity select nothing",
       "2|99|1000|0|1|0|0|0|0|1|0|0|1|0|0|",
       {},
       "..."
       ".."
       "-"
       "X-"
       "|X--.",
       "..."
       ".."
       "-"
       "X-"
       "|X--."},
  };
  for (const tCase& c : cases) {
    model->PutSetting("SYNC_SAVE", c.saved);
    D& shown = Open();
    EXPECT_EQ(selected_lines(shown.GetEntityList()), c.selected) << c.name;
    EXPECT_EQ(states(shown), c.opened) << c.name;
    click(shown.GetUnselectAllButton());
    EXPECT_EQ(states(shown), c.unselected) << c.name;
  }
  // The foreign-key choice needs the model's foreign-key code.
  model->PutSetting("FRGN_CODE", "F");
  model->PutSetting("SYNC_SAVE", "1|115|0|0|0|0|0|0|0|0|1|0|0|0|");
  D& shown = Open();
  EXPECT_EQ(box_state(shown.GetOptionBox(D::kForeignKeys)), ".");
}

// OK writes the text of the dialog (when it changed), Cancel nothing; reopened, the dialog shows
// the same choice; the owner and the mode are not kept.
TEST_F(SyncSelectDialogTest, OkWritesTheChoiceOnceAndCancelNever) {
  D& shown = Open();
  ChooseName(shown, "ORDERS", true);
  ChooseName(shown, "ADDRESS", true);
  click(shown.GetKindBox(D::kViews));
  click(shown.GetOptionBox(D::kCaseSensitive));
  click(shown.GetOptionBox(D::kMissingObjects));
  ChooseOwner(shown, 1);
  const std::string expected = "2|140|127|0|1|1|1|1|1|1|1|1|1|0|1|";
  EXPECT_EQ(std::string(shown.SavedText().Str()), expected);
  {
    tModalScripts scripts({[](tDialog& run) { click(static_cast<D&>(run).GetCancelButton()); }});
    EXPECT_EQ(shown.Execute(false), 0);
  }
  EXPECT_EQ(Saved(), "") << "Cancel wrote";
  {
    tModalScripts scripts({[](tDialog& run) { click(static_cast<D&>(run).GetOkButton()); }});
    EXPECT_EQ(shown.Execute(false), 1);
  }
  EXPECT_EQ(Saved(), expected);

  // A second OK with the same choice does not write again.
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  settings->Save();
  ASSERT_FALSE(settings->Changed());
  D& again = Open();
  EXPECT_EQ(selected_lines(again.GetEntityList()), (Lines{"ADDRESS", "ORDERS"}));
  EXPECT_EQ(std::string(again.SavedText().Str()), expected);
  {
    tModalScripts scripts({[](tDialog& run) { click(static_cast<D&>(run).GetOkButton()); }});
    EXPECT_EQ(again.Execute(false), 1);
  }
  EXPECT_FALSE(settings->Changed()) << "the same choice was written again";

  // The choice and the boxes survive the model's save and reopening.
  Close();
  ReopenModel();
  D& reopened = Open();
  EXPECT_EQ(selected_lines(reopened.GetEntityList()), (Lines{"ADDRESS", "ORDERS"}));
  EXPECT_EQ(std::string(reopened.SavedText().Str()), expected);
}

// Many entities fit the memo field whole; a narrow text field keeps whole identifiers and the
// flags.
TEST_F(SyncSelectDialogTest, TheStoredTextFitsItsField) {
  EXPECT_EQ(saved_selection_capacity(model.Get(), "SYNC_SAVE"), std::numeric_limits<std::size_t>::max());
  EXPECT_EQ(saved_selection_capacity(model.Get(), "REV_SAVE"), 40u);
  EXPECT_EQ(saved_selection_capacity(model.Get(), "NO_SUCH"), 0u);
  std::vector<int32_t> many;
  for (int32_t id = 1000; id < 4000; ++id) many.push_back(id);
  const std::vector<bool> flags(kSyncSaveFlagCount, true);
  const tString text = format_saved_selection(many, flags);
  EXPECT_TRUE(store_saved_selection(model.Get(), "SYNC_SAVE", text));
  EXPECT_FALSE(store_saved_selection(model.Get(), "SYNC_SAVE", text)) << "unchanged text written again";
  EXPECT_EQ(parse_saved_selection(model->GetSetting("SYNC_SAVE")).ids.size(), many.size());

  const std::vector<int32_t> eight = {1234, 5678, 9012, 3456, 7890, 2345, 6789, 1357};
  const tString narrow = format_saved_selection(eight, {true, false, true});
  EXPECT_TRUE(store_saved_selection(model.Get(), "REV_SAVE", narrow));
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  ASSERT_TRUE(settings->Save()) << settings->RefusedFields().Str();
  const std::string stored = RowText(kDdGlb, 1, "REV_SAVE");
  EXPECT_LE(stored.size(), 40u);
  const tSavedSelection kept = parse_saved_selection(stored.c_str());
  EXPECT_EQ(kept.flags, (std::vector<bool>{true, false, true}));
  // "6|" and six identifiers of five bytes and the flags: 38 bytes; a seventh would need 43.
  EXPECT_EQ(kept.ids, std::vector<int32_t>(eight.begin(), eight.begin() + 6));
}

// The run's call: the dialog over the model, its choice on OK, nothing on Cancel; an installed
// answerer stands in for it.
TEST_F(SyncSelectDialogTest, TheRunFunctionAndItsSeam) {
  model->PutSetting("SYNC_SAVE", "1|131|1|1|0|1|1|1|1|1|0|0|0|1|");
  tSyncSelection selection;
  {
    tModalScripts scripts({[](tDialog& run) {
      auto& shown = static_cast<D&>(run);
      ChooseOwner(shown, 3);  // STORE
      click(shown.GetOkButton());
    }});
    ASSERT_TRUE(run_sync_select_dialog(nullptr, model.Get(), nullptr, selection));
  }
  EXPECT_EQ(selection.entityIds, std::vector<int32_t>{131});
  EXPECT_STREQ(selection.owner.Str(), "STORE");
  EXPECT_TRUE(selection.checkMissingObjects);
  EXPECT_TRUE(selection.views);
  EXPECT_TRUE(selection.triggers);
  EXPECT_FALSE(selection.procedures);
  EXPECT_TRUE(selection.domains && selection.rules && selection.defaults) << "forced with an entity";
  EXPECT_TRUE(selection.missingTriggers);
  EXPECT_FALSE(selection.missingForeignKeys);
  EXPECT_FALSE(selection.tableSpaces);
  EXPECT_FALSE(selection.sequences) << "the system has no sequences";
  EXPECT_TRUE(selection.caseSensitiveCode);

  model->PutSetting("SYNC_SAVE", "");
  tSyncSelection cancelled;
  {
    tModalScripts scripts({[](tDialog& run) { click(static_cast<D&>(run).GetCancelButton()); }});
    EXPECT_FALSE(run_sync_select_dialog(nullptr, model.Get(), nullptr, cancelled));
  }
  EXPECT_TRUE(cancelled.entityIds.empty());
  EXPECT_EQ(Saved(), "");

  int32_t asked = 0;
  tSyncSelectAnswerer previous =
      set_sync_select_answerer([&](tDataModel* asking, tErd*, tSyncSelection& chosen) {
        ++asked;
        EXPECT_EQ(asking, model.Get());
        chosen.entityIds = {127};
        return true;
      });
  tSyncSelection answered;
  EXPECT_TRUE(run_sync_select_dialog(nullptr, model.Get(), nullptr, answered));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(answered.entityIds, std::vector<int32_t>{127});
  set_sync_select_answerer(previous);
}

}  // namespace

namespace {

// The owners over a connected MariaDB (whose driver reports no owners of its own): the model's
// owners, and the user of the model's connection (UID of its connect string) chosen when an
// owner of that name, in any case, is among them, else "<ALL>".
class SyncSelectOwnersTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<reverse_dialog_test::tOdbcMainView>(temp / "DALVO.INI");
    view->odbc = odbc_object();
  }
  void TearDown() override {
    view.reset();
    tServerModelTest::TearDown();
  }
  Lines Owners() {
    tRef<D> shown(new D(nullptr, model.Get(), nullptr));
    Lines lines = lines_of(shown->GetOwnerList());
    chosen = lines.empty() ? "" : lines[static_cast<size_t>(shown->GetOwnerList()->GetSelection() - 1)];
    shown->Kill();
    return lines;
  }

  std::unique_ptr<reverse_dialog_test::tOdbcMainView> view;
  std::string chosen;
};

TEST_F(SyncSelectOwnersTest, TheConnectionsUserIsChosenWhenItIsAnOwner) {
  model->PutSetting("CONNECT", "maria");
  const int32_t entity = Entity("Clients");
  if (!Maria("sync_select_owners")) {
    if (!HasFailure())
      GTEST_SKIP() << "MariaDB tests skipped: " << odbc_servers::tOdbcServers::Get().Maria().missing;
    return;
  }
  ASSERT_TRUE(MariaRun("CREATE TABLE Clients (ClientId INT)")) << odbc_object()->LastError.Str();
  const std::string user = odbc_servers::tOdbcServers::Get().Maria().user;
  {
    tRef<tDescriptor> row(model->GetEntityById(entity));
    ASSERT_TRUE(put_field_text(row.Get(), "OWNER", "Zeta"));
    row->Flush();
  }
  const Lines plain = Owners();
  EXPECT_EQ(plain.front(), "<ALL>");
  EXPECT_TRUE(std::is_sorted(plain.begin() + 1, plain.end())) << ::testing::PrintToString(plain);
  EXPECT_NE(std::find(plain.begin(), plain.end(), "Zeta"), plain.end()) << "the model's own owner";
  EXPECT_EQ(chosen, "<ALL>") << "the user " << user << " is no owner: " << ::testing::PrintToString(plain);

  // An owner named like the user, in another case, is chosen.
  std::string upper = user;
  for (char& letter : upper) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  model->PutSetting("OWNER", upper.c_str());
  const Lines withUser = Owners();
  EXPECT_EQ(chosen, upper) << ::testing::PrintToString(withUser);
}

}  // namespace

}  // namespace sync_select_dialog_test
