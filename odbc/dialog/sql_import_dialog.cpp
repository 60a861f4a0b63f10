/*
 * Shows the owners, tables and object kinds of a connected database and keeps what the user picks
 * for the caller to read after the run. The constructor builds the controls, then fills the owner
 * list, the flags of the database system and the saved kind choices, and only then loads the
 * tables and sets the boxes, since those two steps depend on them. A new owner reloads the table
 * list; a new owner or a change in the table choice recomputes the boxes. The answers come from
 * the pick list's rows, loadedOwner_ and shown_, which outlive the controls.
 */
#include "odbc/dialog/sql_import_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/globals_descr.h"
#include "foundation/collect.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/path.h"
#include "odbc/dialog/table_choice_list.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"

namespace {

// LoadTables skips a load when its pattern equals loadedOwner_; this start value keeps the first
// load from being skipped.
constexpr const char* kNotLoaded = "~";
// In an ODBC catalog call "%" matches any name, so one request brings the tables of all owners.
constexpr const char* kAllOwners = "%";
constexpr int32_t kInModel = tTableChoiceRows::kMarkInModel;

// The box of each kind: its text, its line in the object group and the DBMS field that offers
// the kind, in the order the boxes stand.
struct tKindPlace {
  // Also the index into boxes_, dbmsHas_, chosen_ and shown_, and the value OnKindBox receives.
  tReverseKind kind;
  const char* text;
  int32_t y;
  const char* dbmsField;
};
// The boxes stand 14 units apart; the last begins at 123 and, being 10 high, ends at 133, inside
// the group's 154.
constexpr tKindPlace kKindPlaces[] = {
    {kKindDomains, "Domains", 11, "S_DOMAIN"},           {kKindRules, "Rules", 25, "S_RULE"},
    {kKindDefaults, "Defaults", 39, "S_DEFAULT"},        {kKindViews, "Views", 53, "S_VIEW"},
    {kKindProcedures, "Procedures", 67, "S_PROCEDUR"},   {kKindTriggers, "Triggers", 81, "S_TRIGGER"},
    {kKindTableSpaces, "Tablespaces", 95, "S_TABLESPA"}, {kKindSequences, "Sequences", 109, "S_SEQUENCE"},
    {kKindUserTypes, "User Types", 123, "S_TYPE_OBJ"},
};

// Trimmed, because the result serves as a lookup key; empty when the model has no globals
// description.
tTmpStr model_dbms(tDataModel* model) {
  tGlobalsDescr* globals = model->GetGlobalsDescr();
  return globals != nullptr ? tTmpStr(tString(tString(globals->GetDbms()).Trim())) : tTmpStr();
}

// Null when there is no main view or it has no ODBC object; the callers then leave their lists
// without names from the database.
tOdbcObj* program_odbc() {
  tMainView* view = main_view();
  return view != nullptr ? view->GetOdbcObj() : nullptr;
}

}  // namespace

tSqlImportDialog::tSqlImportDialog(tWindow* parent, tDataModel* model, const tStr& connectionName)
    : tDialog(tRect{0, 0, 316, 189}, parent), connectionName_(connectionName), model_(model) {
  // Balanced by the Release in the destructor, so the model stays valid for OnOk and for later
  // changes of owner.
  model_->AddRef();
  SetText(tStr("Reverse Engineering"));
  SetHelpTopic(kHelpTopic);
  using D = tSqlImportDialog;
  // Positions count from the parent a control is made in: a box at x 5 in the group at 244 stands
  // at about 249 in the dialog.
  const auto area = [this](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };

  // The texts take the room up to the next control (the owner list two units further right,
  // the boxes and the radio buttons their group's width): this toolkit's font and check marks
  // run wider than the classic layout's, which would cut them.
  auto* ownerLabel = new tTextBox(area(7, 9, 122, 9), this);
  ownerLabel->SetText(tStr("DataBase Objects Owner / Schema:"));
  owners_ = new tComboBox(area(130, 7, 108, 10), this, false);
  owners_->dropDownCount = 3;
  owners_->SetHandlers(this, make_handler(&D::OnOwner), nullptr, 0);

  // Both groups are 14 units taller than the classic layout's, for the filter line under the
  // table list; the dialog grows with them.
  auto* objects = new tGroupBox(area(244, 7, 65, 154), this);
  objects->SetText(tStr("Other Objects"));
  for (const tKindPlace& place : kKindPlaces) {
    auto* box = new tCheckBox(area(5, place.y, 58, 10), objects, true);
    box->SetText(tStr(place.text));
    box->SetHandler(this, make_handler(&D::OnKindBox), place.kind);
    boxes_[place.kind] = box;
  }

  auto* tables = new tGroupBox(area(7, 24, 230, 137), this);
  tables->SetText(tStr("Table List"));
  // The list keeps its classic height; the filter line stands under it and the status under
  // the buttons, beside the filter.
  const tChoiceListPlaces places{{7, 11, 147, 71},  {7, 88, 25, 9},    {33, 86, 121, 12}, {161, 11, 62, 14},
                                 {161, 39, 62, 14}, {161, 68, 62, 14}, {161, 84, 62, 20}};
  choiceList_ = new tTableChoiceList(this, tables, places, tStr("Tables"), 27);
  choiceList_->AddRef();
  // Runs after clicks, Space and the buttons, but not after SetLines, so code that loads lines
  // must call SetBoxStates itself. The list's Cleanup drops the captured this.
  choiceList_->SetChangeHandler([this] { SetBoxStates(); });

  auto* matchLabel = new tTextBox(area(7, 108, 216, 9), tables);
  matchLabel->SetText(tStr("Automatically Check the 'Match Keys' Attribute"));
  // The choice is the index in matchKeys_, so OnOk can ask for a button by its policy, whatever
  // order they stand in.
  const struct {
    tMatchKeys choice;
    const char* text;
    int32_t x;
    int32_t width;
  } radios[] = {{tMatchKeys::kAlways, "Always", 7, 39},
                {tMatchKeys::kNever, "Never", 48, 36},
                {tMatchKeys::kNoForeignKeys, "If Table has no Foreign Keys", 86, 116}};
  for (const auto& radio : radios) {
    auto* button = new tRadioButton(area(radio.x, 120, radio.width, 10), tables);
    button->SetText(tStr(radio.text));
    matchKeys_[static_cast<int>(radio.choice)] = button;
  }

  tDialogControls controls(this);
  controls.Push(150, 168, 50, 14, tStr("&OK"), make_handler(&D::OnOk))->SetDefault(true);
  controls.Cancel(204, 168, 50, 14);
  controls.Help(259, 168, 50, 14);

  FillOwners();
  // What the model's system offers.
  const tString dbms = model_dbms(model_);
  if (tDbmsesDescr* systems = model_->GetDbmsesDescr()) {
    // Without a description of the system, dbmsHas_ stays false for every kind.
    tRef<tDbmsDescr> system(systems->GetDbmsDescr(dbms));
    if (system)
      for (const tKindPlace& place : kKindPlaces) dbmsHas_[place.kind] = system->Flag(place.dbmsField);
  }
  // The user's own kind choices as saved in the model; SetBoxStates derives the shown states from
  // them without changing them.
  chosen_ = parse_rev_save(tString(model_->GetSetting("REV_SAVE")).Str());
  char matchLetter = ' ';
  if (tGlobalsDescr* globals = model_->GetGlobalsDescr()) matchLetter = globals->GetMatchKeys();
  matchKeys_[static_cast<int>(match_keys_from_letter(matchLetter))]->SetCheck(true);
  loadedOwner_ = kNotLoaded;
  LoadTables();
  SetBoxStates();
  if (parent != nullptr) CenterInParent();
  choiceList_->GetList()->SetFocus();
}

tSqlImportDialog::~tSqlImportDialog() {
  // Cleanup comes first, so that the controls no longer point at the list object when this
  // reference goes. After the dialog's own Cleanup this second call finds null pointers and has
  // nothing left to unbind.
  if (choiceList_ != nullptr) {
    choiceList_->Cleanup();
    choiceList_->Release();
  }
  if (model_ != nullptr) model_->Release();
}

void tSqlImportDialog::Cleanup() {
  // The pick list lets go of its controls but is itself kept, so its rows still answer GetTables.
  if (choiceList_ != nullptr) choiceList_->Cleanup();
  if (owners_ != nullptr) owners_->SetHandlers(nullptr, nullptr, nullptr, 0);
  // A null owner list makes LoadTables return at once, as null boxes are skipped in SetBoxStates.
  owners_ = nullptr;
  for (tCheckBox*& box : boxes_) box = nullptr;
  for (tRadioButton*& button : matchKeys_) button = nullptr;
  tDialog::Cleanup();
}

void tSqlImportDialog::FillOwners() {
  std::vector<std::string> names;
  if (tOdbcObj* odbc = program_odbc()) {
    // May be null, hence the test in the loop; list positions start at 1.
    tRef<tStringList> owners(odbc->GetOwners(connectionName_, model_dbms(model_)));
    for (int32_t position = 1; owners && position <= owners->Count(); ++position)
      names.emplace_back(owners->At(position)->Str());
  }
  // Sorted before the user is looked up, because the position in names becomes the line in the
  // owner list.
  std::sort(names.begin(), names.end());
  owners_->AddString(tResStr(IDS_ALL_OWNERS));
  for (const std::string& name : names) owners_->AddString(tStr(name.c_str()));

  // The user of the model's connection, in any case, is the owner first offered.
  int32_t selected = 1;
  if (tOdbcObj* odbc = program_odbc()) {
    // The user name is the UID part of the saved connection string. An empty one skips the search
    // and leaves the line for all owners selected.
    const tString user =
        tString(odbc->GetConnectParam(tString(tString(model_->GetSetting("CONNECT")).Trim()), tStr("UID")))
            .Upper();
    for (size_t index = 0; index < names.size() && !user.IsEmpty(); ++index) {
      if (tString(names[index].c_str()).Upper() == user) {
        selected = static_cast<int32_t>(index) + 2;
        break;
      }
    }
  }
  owners_->SetSelection(selected);
}

void tSqlImportDialog::LoadTables() {
  const int32_t selected = owners_ != nullptr ? owners_->GetSelection() : 0;
  // Without an owner list or a selected line, what is loaded stays.
  if (selected <= 0) return;
  const tString pattern = selected == 1 ? tString(kAllOwners) : owners_->GetItemText(selected);
  // Loading the same owner again would drop the user's table choice, as SetLines starts with
  // nothing chosen.
  if (pattern == loadedOwner_) return;

  std::vector<std::string> names;
  std::vector<int32_t> marks;
  if (tOdbcObj* odbc = program_odbc()) {
    tRef<tOdbcTableList> tables(odbc->GetTables(connectionName_, model_dbms(model_), tStr(""), pattern));
    tEntitiesDescr* entities = model_->GetEntitiesDescr();
    for (int32_t position = 1; tables && position <= tables->Count(); ++position) {
      const tString& name = tables->Item(position)->Name;
      // The model is searched by the name without its owner, while the list keeps the full name,
      // which GetTables hands back.
      const bool inModel = entities != nullptr && entities->FindName(strip_owner_prefix(name)) > 0;
      // Names and marks grow in step; the pick list joins them by position before it sorts.
      names.emplace_back(name.Str());
      marks.push_back(inModel ? kInModel : 0);
    }
  }
  // Sorted, so that thousands of tables are found by eye and by type-ahead.
  choiceList_->SetLines(std::move(names), marks, true);
  // Set last, once the rows are this owner's; GetTables reports it together with them.
  loadedOwner_ = pattern;
}

void tSqlImportDialog::SetBoxStates() {
  // The ticks depend on what the system offers, on the user's own choices and on whether a table
  // is chosen. chosen_ is left alone, so a tick the dialog sets by itself does not reach REV_SAVE.
  const tKindBoxes states =
      kind_box_states(dbmsHas_, chosen_, choiceList_ != nullptr && choiceList_->AnyChosen());
  // Views, Procedures, Triggers, Domains, Defaults, Rules, Tablespaces, User Types, Sequences.
  for (const tReverseKind kind : {kKindViews, kKindProcedures, kKindTriggers, kKindDomains, kKindDefaults,
                                  kKindRules, kKindTableSpaces, kKindUserTypes, kKindSequences}) {
    // Recorded before the null test, so shown_ is filled even for a kind without a box.
    shown_[kind] = states[kind].checked;
    tCheckBox* box = boxes_[kind];
    if (box == nullptr) continue;
    box->SetCheck(states[kind].checked);
    box->Enable(states[kind].enabled);
  }
}

// Appends to names and marks without clearing them, but overwrites owner. It reads the rows, not
// the window, so it works after Cleanup.
void tSqlImportDialog::GetTables(tStringList& names, tNumList& marks, tString& owner) {
  std::vector<std::string> chosen;
  std::vector<int32_t> chosenMarks;
  if (choiceList_ != nullptr) choiceList_->GetChosen(chosen, chosenMarks);
  for (size_t index = 0; index < chosen.size(); ++index) {
    names.Add(tStr(chosen[index].c_str()));
    marks.Push(chosenMarks[index]);
  }
  owner = loadedOwner_;
}

// Nine bools in a row: the compiler cannot catch two that are swapped, so the caller's order must
// match this one.
void tSqlImportDialog::GetObjectKinds(bool& views, bool& triggers, bool& procedures, bool& domains,
                                      bool& rules, bool& defaults, bool& tableSpaces, bool& userTypes,
                                      bool& sequences) {
  const auto shown = [this](tReverseKind kind) { return shown_[kind]; };
  views = shown(kKindViews);
  triggers = shown(kKindTriggers);
  procedures = shown(kKindProcedures);
  domains = shown(kKindDomains);
  rules = shown(kKindRules);
  defaults = shown(kKindDefaults);
  tableSpaces = shown(kKindTableSpaces);
  userTypes = shown(kKindUserTypes);
  sequences = shown(kKindSequences);
}

bool tSqlImportDialog::OnOwner(tClassX*, int32_t) {
  // A new owner's list starts with no table chosen and does not run the change handler, so the
  // boxes are recomputed here.
  LoadTables();
  SetBoxStates();
  return true;
}

bool tSqlImportDialog::OnKindBox(tClassX* sender, int32_t kind) {
  // Keeps the array indexes below in range.
  if (kind < 0 || kind >= kReverseKindCount) return true;
  auto* box = dynamic_cast<tCheckBox*>(sender);
  // A click is the user's own decision, so it enters both the choices to be saved and the shown
  // state.
  if (box != nullptr)
    chosen_[static_cast<size_t>(kind)] = shown_[static_cast<size_t>(kind)] = box->GetCheck();
  // Domains is the one kind whose click recomputes all the boxes; the others just record their own
  // state.
  if (kind == kKindDomains) SetBoxStates();
  return true;
}

bool tSqlImportDialog::OnOk(tClassX*, int32_t) {
  bool changed = false;
  const std::string remembered = rev_save_text(chosen_);
  // The stored text is trimmed before the comparison, so that padding alone does not count as a
  // change and cause a save.
  if (!(tString(tString(model_->GetSetting("REV_SAVE")).Trim()) == tStr(remembered.c_str()))) {
    model_->PutSetting("REV_SAVE", tStr(remembered.c_str()));
    changed = true;
  }
  // Stands when neither of the other two buttons is checked.
  tMatchKeys choice = tMatchKeys::kNoForeignKeys;
  if (matchKeys_[static_cast<int>(tMatchKeys::kAlways)]->GetCheck())
    choice = tMatchKeys::kAlways;
  else if (matchKeys_[static_cast<int>(tMatchKeys::kNever)]->GetCheck())
    choice = tMatchKeys::kNever;
  // PutSetting takes text, so the letter gets a terminating zero.
  const char letter[2] = {match_keys_letter(choice), '\0'};
  tGlobalsDescr* globals = model_->GetGlobalsDescr();
  // Without a globals description the policy is not written; an equal letter is not written again.
  if (globals != nullptr && globals->GetMatchKeys() != letter[0]) {
    model_->PutSetting("MATCH_KEYS", tStr(letter));
    changed = true;
  }
  // One save covers both settings, and none happens when neither differs.
  if (changed && globals != nullptr) globals->Save();
  // Comes last, so that whoever sees the dialog end finds the settings written.
  Accept();
  return true;
}
