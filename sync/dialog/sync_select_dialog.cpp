/*
 * Builds the selection dialog that precedes a synchronisation run and turns its controls into a
 * tSyncSelection. The constructor places the controls, asks the model's DBMS descriptor which
 * kinds of objects it offers, lays the saved choice over that, fills the owner and entity lists
 * and then settles the dependent boxes, so the order of its steps matters. Afterwards the handlers
 * that change the entity choice end in UpdateKindBoxes, which moves state between the boxes and
 * remembered_. OK stores the choice in the model's settings, and run_sync_select_dialog copies the
 * answers out before it kills the dialog.
 */
#include "sync/dialog/sync_select_dialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "diagram/document/erd.h"
#include "dictionary/core/relation_support.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/odbc_obj.h"
#include "platform/text/text_case.h"
#include "resources/res_ids.h"
#include "sync/sync_run_host.h"
#include "sync/sync_selection.h"

namespace {

constexpr const char* kSavedField = "SYNC_SAVE";

// A box of "Other Objects"; y counts from the top of the group, so moving the group moves its
// boxes along.
struct tKindPlace {
  tSyncSelectDialog::tKind kind;
  const char* text;
  int32_t y;
};
constexpr tKindPlace kKindPlaces[] = {
    {tSyncSelectDialog::kDomains, "Domains", 11},         {tSyncSelectDialog::kRules, "Rules", 25},
    {tSyncSelectDialog::kDefaults, "Defaults", 39},       {tSyncSelectDialog::kViews, "Views", 52},
    {tSyncSelectDialog::kProcedures, "Procedures", 66},   {tSyncSelectDialog::kTriggers, "Triggers", 80},
    {tSyncSelectDialog::kTableSpaces, "TableSpaces", 94}, {tSyncSelectDialog::kSequences, "Sequences", 109},
};

// Like tKindPlace for "Options", with a width of its own because the last text needs more room
// than the others.
struct tOptionPlace {
  tSyncSelectDialog::tOption option;
  const char* text;
  int32_t y;
  int32_t width;
};
constexpr tOptionPlace kOptionPlaces[] = {
    {tSyncSelectDialog::kMissingObjects, "Check Tables, Views and Procedures not found in Model", 11, 219},
    {tSyncSelectDialog::kMissingTriggers, "Check Triggers of selected Tables not found in Model", 25, 219},
    {tSyncSelectDialog::kForeignKeys, "Check Foreign Keys of selected Tables not found in Model", 39, 219},
    {tSyncSelectDialog::kCaseSensitive, "Case Sensitive Comparison of Triggers, Procedures and Views", 53,
     239},
};

// Null while there is no main view; FillOwners then offers just the owners found in the model.
tOdbcObj* program_odbc() {
  tMainView* view = main_view();
  return view != nullptr ? view->GetOdbcObj() : nullptr;
}

// Handed out by reference so that set_sync_select_answerer can swap its content; an empty function
// means that the dialog is shown.
tSyncSelectAnswerer& answerer() {
  static tSyncSelectAnswerer installed;
  return installed;
}

// A trimmed record field as a plain string.
std::string trimmed_field(tDescriptor* row, const char* name) {
  return tString(tString(field_text(row, name)).Trim()).Str();
}

// Walks a model table in the order of a tag through a descriptor of its own, so that the model's
// shared cursor of that table stays where it was.
template <class tVisit>
void walk_rows(tDataModel* model, int32_t table, const char* tag, tVisit visit) {
  tTableDescr* root = model_table(model, table);
  if (root == nullptr) return;
  tRef<tTableDescr> rows(new tTableDescr(root));
  if (tag != nullptr) rows->SelectTag(tStr(tag));
  // Positions of zero or less end the walk, so an empty table makes no visit. Each row gets a
  // record descriptor whose reference is dropped after the visit, so a visitor should copy what it
  // needs instead of keeping the bare pointer.
  for (int32_t at = rows->First(); at > 0; at = rows->Skip(at, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(rows.Get(), at));
    visit(row.Get());
  }
}

}  // namespace

tSyncSelectDialog::tSyncSelectDialog(tWindow* parent, tDataModel* model, tErd* diagram)
    : tDialog(tRect{24, 23, 357, 234}, parent), model_(model), diagram_(diagram) {
  // The model must not be null, as it is used here without a test; run_sync_select_dialog turns a
  // null model away beforehand. The diagram may be null.
  model_->AddRef();
  if (diagram_ != nullptr) diagram_->AddRef();
  SetText(tStr("Select Objects in Model to Synchronize with Database"));
  SetHelpTopic(kHelpTopic);
  using D = tSyncSelectDialog;
  tDialogControls controls(this);

  // 1. The controls.
  // Some texts take a little more room than the classic layout gives them (the label one unit
  // more height, "Selected in Diagram" and the kind boxes a few units more width): this toolkit's
  // font and check marks run wider, which would cut them.
  controls.Label(7, 8, 121, 9, tStr("DataBase Objects Owner / Schema:"));
  owners_ = new tComboBox(controls.Area(132, 7, 141, 10), this, false);
  owners_->dropDownCount = 5;
  owners_->SetHandlers(this, make_handler(&D::OnOwnerChanged), nullptr, 0);

  constexpr int32_t kEntitiesX = 7, kEntitiesY = 24;
  choice_ = place_entity_choice(
      this, controls, {kEntitiesX, kEntitiesY, 266, 126, 167, 107, 179, 197, "Entities to Synchronize"},
      {make_handler(&D::OnListChanged), make_handler(&D::OnEntityModeClicked), make_handler(&D::OnSelectAll),
       make_handler(&D::OnInvertSelection), make_handler(&D::OnUnselectAll)});

  constexpr int32_t kOtherX = 280, kOtherY = 24;
  controls.Group(kOtherX, kOtherY, 70, 126, tStr("Other Objects"));
  for (const tKindPlace& place : kKindPlaces) {
    // Just these two boxes steer others: Domains forces Rules and Defaults, and Triggers governs
    // the missing-triggers option. The rest are simply read when the choice is collected.
    tHandler handler = place.kind == kDomains    ? make_handler(&D::OnDomainsClicked)
                       : place.kind == kTriggers ? make_handler(&D::OnTriggersClicked)
                                                 : nullptr;
    kinds_[place.kind] = controls.Check(kOtherX + 7, kOtherY + place.y, 60, 10, tStr(place.text), handler);
  }

  constexpr int32_t kOptionsX = 8, kOptionsY = 157;
  controls.Group(kOptionsX, kOptionsY, 266, 70, tStr("Options"));
  for (const tOptionPlace& place : kOptionPlaces) {
    // This box needs a handler because its state is kept in remembered_ at each click; while
    // Triggers is off the box no longer shows it.
    tHandler handler =
        place.option == kMissingTriggers ? make_handler(&D::OnMissingTriggersClicked) : nullptr;
    options_[place.option] =
        controls.Check(kOptionsX + 6, kOptionsY + place.y, place.width, 10, tStr(place.text), handler);
  }
  controls.EndGroup();

  ok_ = controls.Push(300, 174, 50, 14, tStr("&OK"), make_handler(&D::OnOk));
  ok_->SetDefault(true);
  cancel_ = controls.Cancel(300, 194, 50, 14);
  help_ = controls.Help(300, 213, 50, 14);

  // 2. What the database system offers, and the user's choices as far as they follow from it.
  tRef<tDbmsDescr> system;
  // If no descriptor is found for the model's DBMS, system stays empty, each offer below is false
  // and the kind boxes end up unchecked and disabled.
  if (tDbmsesDescr* systems = model_->GetDbmsesDescr())
    system.Reset(systems->GetDbmsDescr(model_->GetSetting("DBMS")));
  const auto offers = [&](const char* column) { return system ? system->Flag(column) : false; };
  // Object types share the Domains box: either flag makes it available, and this one also changes
  // its label further down.
  const bool objectTypes = offers("S_TYPE_OBJ");
  domainKind_ = offers("S_DOMAIN") || objectTypes;
  rules_ = offers("S_RULE");
  defaults_ = offers("S_DEFAULT");
  triggers_ = offers("S_TRIGGER");
  views_ = offers("S_VIEW");
  procedures_ = offers("S_PROCEDUR");
  tableSpaces_ = offers("S_TABLESPA");
  sequences_ = offers("S_SEQUENCE");
  // Starting values for a saved text that lacks a flag: ReadSaved overwrites them where the text
  // has one. They have to be set before that call, as do the offer flags, which ReadSaved combines
  // with the saved values.
  remembered_.domains = domainKind_;
  remembered_.rules = rules_;
  remembered_.defaults = defaults_;
  remembered_.triggers = triggers_;
  const tString foreignCode = model_->GetSetting("FRGN_CODE");
  remembered_.foreignKeys = !foreignCode.IsEmpty() && foreignCode.Str()[0] == 'T';

  // 3. The last choice.
  ReadSaved();

  // 4. Enabling by what the system offers.
  kinds_[kViews]->Enable(views_);
  kinds_[kProcedures]->Enable(procedures_);
  kinds_[kSequences]->Enable(sequences_);
  kinds_[kTableSpaces]->Enable(tableSpaces_);
  if (objectTypes) kinds_[kDomains]->SetText(tResStr(tResID(IDS_REPAIR_LABEL_USER_TYPES)));
  const struct {
    tKind kind;
    bool offered;
    bool remembered;
  } forced[] = {{kDomains, domainKind_, remembered_.domains},
                {kRules, rules_, remembered_.rules},
                {kDefaults, defaults_, remembered_.defaults},
                {kTriggers, triggers_, remembered_.triggers}};
  for (const auto& box : forced) {
    kinds_[box.kind]->SetCheck(box.offered && box.remembered);
    // Triggers starts disabled when the user's choice is off. UpdateKindBoxes reads a disabled box
    // as a forced one, so it keeps the remembered false and, once entities are chosen, enables the
    // box with that value.
    kinds_[box.kind]->Enable(box.offered && (box.kind != kTriggers || box.remembered));
  }
  options_[kMissingTriggers]->SetCheck(kinds_[kTriggers]->GetCheck() && remembered_.missingTriggers);
  options_[kForeignKeys]->SetCheck(remembered_.foreignKeys);

  // 5. The owners.
  FillOwners();

  // 6. The entity modes.
  choice_.modes[kSelectedInDiagram]->Enable(!diagram_entities(diagram_, false, true).empty());
  // The mode must be set before UpdateKindBoxes runs, because HasEntityChoice looks at the list's
  // selection only in list mode.
  choice_.modes[kSelectedInList]->SetCheck(true);

  // 7. The list, the forced boxes, and the place on the screen.
  FillEntityList();
  UpdateKindBoxes();
  options_[kMissingTriggers]->Enable(kinds_[kTriggers]->GetCheck());
  if (parent != nullptr) CenterInParent();
  choice_.list->SetFocus();
}

tSyncSelectDialog::~tSyncSelectDialog() {
  if (diagram_ != nullptr) diagram_->Release();
  diagram_ = nullptr;
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
}

// Takes the handlers off the owner box and the list before the base class cleans up, so that
// neither calls back into a dialog whose pointers are already cleared. The choice must be read
// before this, since GetSelection and SavedText work from the controls.
void tSyncSelectDialog::Cleanup() {
  if (owners_ != nullptr) owners_->SetHandlers(nullptr, nullptr, nullptr, 0);
  if (choice_.list != nullptr) choice_.list->SetHandlers(nullptr, nullptr, nullptr, 0);
  owners_ = nullptr;
  for (tCheckBox*& box : kinds_) box = nullptr;
  for (tCheckBox*& box : options_) box = nullptr;
  choice_ = {};
  ok_ = cancel_ = help_ = nullptr;
  tDialog::Cleanup();
}

// A null box counts as unchecked, so the getters can still be called after Cleanup, although they
// then answer false.
bool tSyncSelectDialog::Checked(tCheckBox* box) {
  return box != nullptr && box->GetCheck();
}

void tSyncSelectDialog::ReadSaved() {
  const tString text = model_->GetSetting(kSavedField);
  // With nothing saved yet, the kinds on offer start checked. The remembered values are set to
  // true even for kinds not offered, because the constructor combines them with the offers before
  // it checks a box. The foreign-key choice keeps its value from FRGN_CODE.
  if (text.IsEmpty()) {
    kinds_[kViews]->SetCheck(views_);
    kinds_[kProcedures]->SetCheck(procedures_);
    kinds_[kSequences]->SetCheck(sequences_);
    kinds_[kTableSpaces]->SetCheck(tableSpaces_);
    remembered_.domains = remembered_.rules = remembered_.defaults = true;
    remembered_.missingTriggers = true;
    return;
  }
  const tSavedSelection saved = parse_saved_selection(text);
  // These identifiers take effect later, when FillEntityList passes them on to select the matching
  // items.
  rememberedIds_.insert(saved.ids.begin(), saved.ids.end());
  // A flag the text lacks leaves its box unchecked and its remembered choice as it was.
  const auto apply = [&saved](std::size_t index, bool& target, bool offered) {
    if (saved.HasFlag(index)) target = saved.Flag(index) && offered;
  };
  const auto box = [&saved](std::size_t index, tCheckBox* control, bool offered) {
    control->SetCheck(saved.Flag(index) && offered);
  };
  const tString foreignCode = model_->GetSetting("FRGN_CODE");
  // A saved foreign-key choice counts only while FRGN_CODE begins with T. With a saved true and a
  // setting of "F", the remembered choice becomes false.
  const bool foreignCodeOn = !foreignCode.IsEmpty() && foreignCode.Str()[0] == 'T';
  box(kSyncSaveViews, kinds_[kViews], views_);
  apply(kSyncSaveTriggers, remembered_.triggers, triggers_);
  box(kSyncSaveProcedures, kinds_[kProcedures], procedures_);
  apply(kSyncSaveDomains, remembered_.domains, domainKind_);
  apply(kSyncSaveRules, remembered_.rules, rules_);
  apply(kSyncSaveDefaults, remembered_.defaults, defaults_);
  box(kSyncSaveMissingObjects, options_[kMissingObjects], true);
  // Unlike the other flags, this one defaults to true when the text lacks it.
  remembered_.missingTriggers = saved.Flag(kSyncSaveMissingTriggers, true);
  apply(kSyncSaveForeignKeys, remembered_.foreignKeys, foreignCodeOn);
  box(kSyncSaveTableSpaces, kinds_[kTableSpaces], tableSpaces_);
  box(kSyncSaveSequences, kinds_[kSequences], sequences_);
  box(kSyncSaveCaseSensitive, options_[kCaseSensitive], true);
}

// Gathers owners from the database connection, the model's own setting and the rows of five model
// tables. Names that differ only in case are merged, and the spelling met first is kept, so the
// database's spelling wins over the model's.
void tSyncSelectDialog::FillOwners() {
  std::vector<std::string> names;
  const auto add = [&names](const std::string& name) {
    if (name.empty()) return;
    for (const std::string& known : names)
      if (text_compare_nocase(known, name) == 0) return;
    names.push_back(name);
  };
  const tString connection = model_->GetSetting("CONNECT");
  const tString dbms = model_->GetSetting("DBMS");
  std::string user;
  if (tOdbcObj* odbc = program_odbc()) {
    user = tString(tString(odbc->GetConnectParam(connection, tStr("UID"))).Trim()).Str();
    tRef<tStringList> owners(odbc->GetOwners(connection, dbms));
    // The list may be null, which the condition tests, and its positions start at 1.
    for (int32_t position = 1; owners && position <= owners->Count(); ++position)
      add(tString(tString(*owners->At(position)).Trim()).Str());
  }
  const std::string modelOwner = tString(tString(model_->GetSetting("OWNER")).Trim()).Str();
  add(modelOwner);
  const auto addOwners = [&](int32_t table) {
    walk_rows(model_, table, nullptr, [&](tDescriptor* row) {
      const std::string own = trimmed_field(row, "OWNER");
      // A row without an owner counts as belonging to the model's owner, the same rule
      // FillEntityList applies when it filters.
      add(own.empty() ? modelOwner : own);
    });
  };
  for (const int32_t table : {kDdEnt, kDdPrc, kDdVew, kDdDom, kDdChk}) addOwners(table);
  // This order is case sensitive, unlike the comparison in add: "Zeta" comes before "alpha".
  std::sort(names.begin(), names.end());

  owners_->Clear();
  owners_->AddString(tResStr(tResID(IDS_ALL_OWNERS)));
  for (const std::string& name : names) owners_->AddString(tStr(name.c_str()));
  // Position 1 is the entry for all owners, so the name at index n stands at n + 2. With the names
  // DBO and SCOTT and the user "scott", the match at index 1 selects position 3. Without a user or
  // a match, all owners stay chosen.
  int32_t chosen = 1;
  for (size_t index = 0; index < names.size() && !user.empty(); ++index)
    if (text_compare_nocase(names[index], user) == 0) {
      chosen = static_cast<int32_t>(index) + 2;
      break;
    }
  owners_->SetSelection(chosen);
  // Kept so that OnOwnerChanged can tell a real change from choosing the same entry again.
  currentOwner_ = owners_->GetItemText(chosen);
}

// Position 1 stands for all owners and 0 for no selection; both give an empty text, which callers
// take as no filter.
tTmpStr tSyncSelectDialog::ChosenOwner() {
  const int32_t chosen = owners_ != nullptr ? owners_->GetSelection() : 0;
  return chosen > 1 ? tTmpStr(owners_->GetItemText(chosen)) : tTmpStr();
}

// Lists the entities of the chosen owner in the order of the name tag, rebuilding listedIds_
// alongside so that item positions can be turned back into identifiers. The selection comes from
// rememberedIds_, so a caller that wants to keep the current one must store it there first.
void tSyncSelectDialog::FillEntityList() {
  tEntityListFill fill(choice_.list, listedIds_, rememberedIds_);
  const std::string filter = text_upper(tString(ChosenOwner()).Str());
  const std::string modelOwner = tString(tString(model_->GetSetting("OWNER")).Trim()).Str();
  walk_rows(model_, kDdEnt, "DDENTNAM", [&](tDescriptor* row) {
    std::string owner = trimmed_field(row, "OWNER");
    if (owner.empty()) owner = modelOwner;
    // Owners are compared without regard to case. An entity with no owner, in a model that has
    // none either, is shown under any filter.
    if (!filter.empty() && !owner.empty() && text_upper(owner) != filter) return;
    fill.Add(field_long(row, "IDENTIFIER"), field_text(row, "NAME"));
  });
  fill.Finish();
}

bool tSyncSelectDialog::EntityMode(tMode mode) const {
  return choice_.modes[mode] != nullptr && choice_.modes[mode]->GetCheck();
}

// A diagram mode counts as a choice by itself; in list mode at least one item must be selected.
bool tSyncSelectDialog::HasEntityChoice() {
  return !EntityMode(kSelectedInList) || choice_.list->GetSelectedCount() > 0;
}

// Keeps the boxes consistent with the entity choice. A box forced on (domains, rules, defaults
// while entities are chosen) or off (triggers and the foreign-key option while none are) keeps
// the user's own state aside and gets it back when the force ends. The user's state is taken only
// from a box that is not forced at the time: taking it from a forced box (as its forced value)
// would lose the user's choice at the second update of one force.
void tSyncSelectDialog::UpdateKindBoxes() {
  const bool chosen = HasEntityChoice();
  // A disabled box is the mark of a force in progress. If the user had Domains unchecked, the
  // first call stores false and shows the box checked and disabled; a second call finds it
  // disabled and leaves the stored false alone.
  const auto force = [](tCheckBox* box, bool& remembered, bool on) {
    if (box->IsEnabled()) remembered = box->GetCheck();
    box->SetCheck(on);
    box->Enable(false);
  };
  const auto release = [](tCheckBox* box, bool remembered) {
    // An enabled box is not forced, so its present check is the user's and must not be replaced by
    // an older remembered one.
    if (box->IsEnabled()) return;
    box->Enable(true);
    box->SetCheck(remembered);
  };
  if (domainKind_) {
    if (chosen)
      force(kinds_[kDomains], remembered_.domains, true);
    else
      release(kinds_[kDomains], remembered_.domains);
  }
  // Read after Domains has been forced or released, since the result decides about Rules and
  // Defaults: with no entity chosen but Domains checked, both are still forced on.
  const bool domainsOn = kinds_[kDomains]->GetCheck();
  const std::pair<tKind, bool*> checks[] = {{kRules, &remembered_.rules}, {kDefaults, &remembered_.defaults}};
  for (const auto& [kind, remembered] : checks) {
    if (!(kind == kRules ? rules_ : defaults_)) continue;
    if (chosen || domainsOn)
      force(kinds_[kind], *remembered, true);
    else
      release(kinds_[kind], *remembered);
  }
  if (triggers_) {
    if (chosen)
      release(kinds_[kTriggers], remembered_.triggers);
    else
      force(kinds_[kTriggers], remembered_.triggers, false);
  }
  if (chosen)
    release(options_[kForeignKeys], remembered_.foreignKeys);
  else
    force(options_[kForeignKeys], remembered_.foreignKeys, false);
  // The steps above may have changed Triggers, so the missing-triggers option is brought in line
  // with it.
  OnTriggersClicked(nullptr, 0);
}

// Serves as click handler and as the last step of UpdateKindBoxes. Switching Triggers off unchecks
// the dependent option but leaves remembered_ alone, so switching it on again brings the user's
// choice back.
bool tSyncSelectDialog::OnTriggersClicked(tClassX*, int32_t) {
  const bool on = kinds_[kTriggers]->GetCheck();
  options_[kMissingTriggers]->SetCheck(on && remembered_.missingTriggers);
  options_[kMissingTriggers]->Enable(on);
  return true;
}

bool tSyncSelectDialog::OnMissingTriggersClicked(tClassX*, int32_t) {
  remembered_.missingTriggers = options_[kMissingTriggers]->GetCheck();
  return true;
}

// Rules and Defaults depend on Domains while no entity is chosen, so a click here has to settle
// them again.
bool tSyncSelectDialog::OnDomainsClicked(tClassX*, int32_t) {
  UpdateKindBoxes();
  return true;
}

bool tSyncSelectDialog::OnListChanged(tClassX*, int32_t) {
  UpdateKindBoxes();
  return true;
}

bool tSyncSelectDialog::OnSelectAll(tClassX*, int32_t) {
  choice_.list->SelectAll(true);
  UpdateKindBoxes();
  return true;
}

bool tSyncSelectDialog::OnInvertSelection(tClassX*, int32_t) {
  choice_.list->InvertSelection();
  UpdateKindBoxes();
  return true;
}

bool tSyncSelectDialog::OnUnselectAll(tClassX*, int32_t) {
  choice_.list->SelectAll(false);
  UpdateKindBoxes();
  return true;
}

bool tSyncSelectDialog::OnEntityModeClicked(tClassX*, int32_t value) {
  enable_entity_list(choice_, value == kSelectedInList);
  UpdateKindBoxes();
  return true;
}

bool tSyncSelectDialog::OnOwnerChanged(tClassX*, int32_t) {
  const int32_t chosen = owners_->GetSelection();
  const tString entry = chosen > 0 ? owners_->GetItemText(chosen) : tString();
  // Choosing the same entry again leaves the list and its selection as they are.
  if (entry == currentOwner_) return true;
  // Entities chosen under one owner stay chosen when they show again under another.
  for (int32_t position = 1; position <= choice_.list->GetCount(); ++position) {
    // List positions start at 1 and listedIds_ at 0. Identifiers that are not listed now keep
    // their place in rememberedIds_: an entity selected under one owner and hidden under the next
    // is selected again on return. This has to happen before FillEntityList replaces the listed
    // items.
    const int32_t id = listedIds_[static_cast<size_t>(position - 1)];
    if (choice_.list->IsSelected(position))
      rememberedIds_.insert(id);
    else
      rememberedIds_.erase(id);
  }
  FillEntityList();
  currentOwner_ = entry;
  UpdateKindBoxes();
  return true;
}

void tSyncSelectDialog::GetSelection(std::vector<int32_t>& entityIds, bool& missingObjects, tString& owner) {
  // In list mode just the items now listed can be returned; entities remembered from another
  // owner's list are not part of the run.
  const std::vector<int32_t> chosen = EntityMode(kSelectedInList)
                                          ? listed_selection(choice_.list, listedIds_)
                                          : diagram_entities(diagram_, EntityMode(kAllInDiagram), true);
  entityIds.insert(entityIds.end(), chosen.begin(), chosen.end());
  missingObjects = Checked(options_[kMissingObjects]);
  owner = ChosenOwner();
}

// Takes the boxes as shown, forced states included, whereas SavedText stores the user's own choice
// for Domains, Rules and Defaults. With Domains unchecked by the user but forced on by an entity
// choice, the run compares domains while the saved flag is false.
void tSyncSelectDialog::GetChoice(tSyncSelection& selection) {
  GetSelection(selection.entityIds, selection.checkMissingObjects, selection.owner);
  selection.procedures = ProceduresChosen();
  selection.views = ViewsChosen();
  selection.triggers = TriggersChosen();
  selection.domains = DomainsChosen();
  selection.rules = RulesChosen();
  selection.defaults = DefaultsChosen();
  selection.tableSpaces = TableSpacesChosen();
  selection.sequences = SequencesChosen();
  selection.missingTriggers = MissingTriggersChosen();
  selection.missingForeignKeys = ForeignKeysChosen();
  selection.caseSensitiveCode = CaseSensitiveChosen();
}

tTmpStr tSyncSelectDialog::SavedText() {
  // The list's selection is saved in the diagram modes too, so it is offered again next time.
  const std::vector<int32_t> ids = listed_selection(choice_.list, listedIds_);
  // A forced box saves the user's own choice.
  const auto own = [](tCheckBox* box, bool remembered) {
    return box->IsEnabled() ? box->GetCheck() : remembered;
  };
  std::vector<bool> flags(kSyncSaveFlagCount, false);
  flags[kSyncSaveViews] = ViewsChosen();
  flags[kSyncSaveTriggers] = TriggersChosen();
  flags[kSyncSaveProcedures] = ProceduresChosen();
  flags[kSyncSaveDomains] = own(kinds_[kDomains], remembered_.domains);
  flags[kSyncSaveRules] = own(kinds_[kRules], remembered_.rules);
  flags[kSyncSaveDefaults] = own(kinds_[kDefaults], remembered_.defaults);
  flags[kSyncSaveMissingObjects] = Checked(options_[kMissingObjects]);
  // Taken from remembered_ because the box itself is unchecked while Triggers is off, which would
  // save false over the user's choice.
  flags[kSyncSaveMissingTriggers] = remembered_.missingTriggers;
  flags[kSyncSaveForeignKeys] = ForeignKeysChosen();
  flags[kSyncSaveTableSpaces] = TableSpacesChosen();
  flags[kSyncSaveSequences] = SequencesChosen();
  flags[kSyncSaveCaseSensitive] = CaseSensitiveChosen();
  return tTmpStr(format_saved_selection(ids, flags));
}

bool tSyncSelectDialog::OnOk(tClassX*, int32_t) {
  // SavedText reads the controls, so it runs before the dialog is accepted. Cancel does not come
  // through here and leaves the saved choice as it was.
  store_saved_selection(model_, kSavedField, SavedText());
  // run_sync_select_dialog compares the result of Execute with this value to recognise an accepted
  // dialog.
  SetResult(1);
  Accept();
  return true;
}

tSyncSelectAnswerer set_sync_select_answerer(tSyncSelectAnswerer installed) {
  // After the swap the parameter holds the previous answerer, so a caller can put it back later by
  // passing it in again.
  std::swap(answerer(), installed);
  return installed;
}

bool run_sync_select_dialog(tWindow* parent, tDataModel* model, tErd* diagram, tSyncSelection& selection) {
  if (model == nullptr) return false;
  // An answerer fills the selection by itself: no dialog is made, and OnOk, which would write the
  // settings, does not run.
  if (answerer()) return answerer()(model, diagram, selection);
  tRef<tSyncSelectDialog> dialog(new tSyncSelectDialog(parent, model, diagram));
  // A dead dialog counts as cancelled even with a result of 1, since its answers could no longer
  // be read from the controls.
  const bool accepted = dialog->Execute(false) == 1 && !dialog->IsDead();
  // Must come before Kill, because the answers are read from the controls. When the dialog is not
  // accepted, selection stays untouched.
  if (accepted) dialog->GetChoice(selection);
  if (!dialog->IsDead()) dialog->Kill();
  return accepted;
}
