#include "compare/dialog/compare_select_dialog.h"

#include <utility>

#include "compare/model_compare.h"
#include "diagram/document/erd.h"
#include "dictionary/core/relation_support.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "sync/sync_selection.h"

namespace {

constexpr const char* kCompareField = "COMP_SAVE";
constexpr const char* kArchiveField = "ARCH_SAVE";

// The flags of the saved choice after the identifiers, in the order they are stored.
enum tSavedFlag : std::size_t {
  kSavedViews = 0,
  kSavedTriggers,
  kSavedProcedures,
  kSavedDomains,
  kSavedRules,
  kSavedDefaults,
  kSavedStorage,
  kSavedSequences,
  kSavedConnections,
  kSavedDbcs,
  kSavedObjectsNotFound,
  kSavedModelAttributes,
  kSavedFlagCount
};

using D = tModelCompareSelectDialog;

// The kind box each stored flag belongs to, in the stored order (the two options follow).
constexpr std::pair<tSavedFlag, D::tKind> kSavedKinds[] = {
    {kSavedViews, D::kViews},     {kSavedTriggers, D::kTriggers},   {kSavedProcedures, D::kProcedures},
    {kSavedDomains, D::kDomains}, {kSavedRules, D::kRules},         {kSavedDefaults, D::kDefaults},
    {kSavedStorage, D::kStorage}, {kSavedSequences, D::kSequences}, {kSavedConnections, D::kConnections},
    {kSavedDbcs, D::kDbcs},
};

struct tKindPlace {
  D::tKind kind;
  const char* text;
  int32_t y;
  int32_t width;
};
constexpr tKindPlace kKindPlaces[] = {
    {D::kDomains, "Domains", 11, 49},
    {D::kRules, "Rules", 25, 54},
    {D::kDefaults, "Defaults", 39, 54},
    {D::kViews, "Views", 53, 54},
    {D::kProcedures, "Procedures", 67, 54},
    {D::kTriggers, "Triggers", 81, 54},
    {D::kSequences, "Sequences", 95, 58},
    {D::kStorage, "Storage", 109, 60},
    {D::kDbcs, "Dbcs", 123, 58},
    {D::kConnections, "Connections", 137, 58},
};

tCompareSelectAnswerer& answerer() {
  static tCompareSelectAnswerer installed;
  return installed;
}

}  // namespace

tModelCompareSelectDialog::tModelCompareSelectDialog(tWindow* parent, tModelCompare* engine,
                                                     tDataModel* current, tErd* diagram)
    : tDialog(tRect{29, 19, 342, 220}, parent), engine_(engine), current_(current), diagram_(diagram) {
  engine_->AddRef();
  current_->AddRef();
  if (diagram_ != nullptr) diagram_->AddRef();
  archive_ = engine_->IsArchive();
  SetText(tStr("Select Objects to Compare "));
  SetHelpTopic(kHelpTopic);
  tDialogControls controls(this);

  // What the two models' systems let the comparison look at.
  const tModelCompareGates& gates = engine_->Gates();
  offered_[kDomains] = true;
  offered_[kRules] = gates.rule || gates.userType;
  offered_[kDefaults] = gates.sql;
  offered_[kViews] = true;
  offered_[kProcedures] = gates.procedure;
  offered_[kTriggers] = gates.trigger;
  offered_[kSequences] = gates.sequence;
  offered_[kStorage] = gates.storage || gates.tableSpace;
  offered_[kDbcs] = gates.vfp;
  // Connections live in containers: the container gate (both models Visual FoxPro, or the
  // program's remote views over SQL models) is the one that decides whether they exist.
  offered_[kConnections] = gates.container;

  // 1. The controls; places inside a group are counted from the group's corner. A few texts take
  // a little more width than the classic layout gives them ("Selected in Diagram", "Table Space",
  // the options): this toolkit's font and check marks run wider, which would cut them.
  constexpr int32_t kEntitiesX = 7, kEntitiesY = 7;
  choice_ = place_entity_choice(
      this, controls, {kEntitiesX, kEntitiesY, 249, 157, 148, 139, 161, 180, "Entities to Compare"},
      {make_handler(&D::OnListChanged), make_handler(&D::OnEntityModeClicked), make_handler(&D::OnSelectAll),
       make_handler(&D::OnInvertSelection), make_handler(&D::OnUnselectAll)});

  constexpr int32_t kOtherX = 263, kOtherY = 7;
  controls.Group(kOtherX, kOtherY, 72, 157, tStr("Other Objects"));
  for (const tKindPlace& place : kKindPlaces)
    kinds_[place.kind] =
        controls.Check(kOtherX + 7, kOtherY + place.y, place.width, 10, tStr(place.text), nullptr);
  if (gates.currentObjectTypes) kinds_[kRules]->SetText(tResStr(tResID(IDS_REPAIR_LABEL_USER_TYPES)));
  if (gates.tableSpace) kinds_[kStorage]->SetText(tResStr(tResID(IDS_COMPARE_KIND_TABLE_SPACE)));

  constexpr int32_t kOptionsX = 7, kOptionsY = 171;
  controls.Group(kOptionsX, kOptionsY, 163, 42, tStr("Options"));
  options_[kObjectsNotFound] = controls.Check(kOptionsX + 7, kOptionsY + 11, 153, 10,
                                              tStr("Check Objects not found in Current Model"), nullptr);
  options_[kModelAttributes] = controls.Check(kOptionsX + 7, kOptionsY + 25, 153, 10,
                                              tStr("Check Attributes Stored at Model Level"), nullptr);
  controls.EndGroup();

  ok_ = controls.Push(177, 199, 50, 14, tStr("&OK"), make_handler(&D::OnOk));
  ok_->SetDefault(true);
  cancel_ = controls.Cancel(231, 199, 50, 14);
  help_ = controls.Help(285, 199, 50, 14);

  // 2.-4. The last choice, or every kind that can be compared.
  if (archive_) options_[kModelAttributes]->SetCheck(true);
  ReadSaved();

  // 5. Only what can be compared can be ticked.
  for (int32_t kind = 0; kind < kKindCount; ++kind)
    if (kind != kTriggers) kinds_[kind]->Enable(offered_[kind]);
  kinds_[kTriggers]->SetCheck(offered_[kTriggers] && rememberedTriggers_);
  kinds_[kTriggers]->Enable(offered_[kTriggers]);

  // 6. The first option names the side whose objects the other lacks.
  options_[kObjectsNotFound]->SetText(tStr(archive_ ? "Check Objects not found in Archive Model"
                                                    : "Check Objects not found in Current Model"));

  // 7.-9. The entity modes, the list, Triggers, and the place on the screen.
  choice_.modes[kSelectedInDiagram]->Enable(!diagram_entities(diagram_, false, false).empty());
  choice_.modes[kSelectedInList]->SetCheck(true);
  FillEntityList();
  UpdateTriggers();
  if (parent != nullptr) CenterInParent();
  choice_.list->SetFocus();
}

tModelCompareSelectDialog::~tModelCompareSelectDialog() {
  if (diagram_ != nullptr) diagram_->Release();
  diagram_ = nullptr;
  if (current_ != nullptr) current_->Release();
  current_ = nullptr;
  if (engine_ != nullptr) engine_->Release();
  engine_ = nullptr;
}

void tModelCompareSelectDialog::Cleanup() {
  if (choice_.list != nullptr) choice_.list->SetHandlers(nullptr, nullptr, nullptr, 0);
  for (tCheckBox*& box : kinds_) box = nullptr;
  for (tCheckBox*& box : options_) box = nullptr;
  choice_ = {};
  ok_ = cancel_ = help_ = nullptr;
  tDialog::Cleanup();
}

const char* tModelCompareSelectDialog::SavedField() const {
  return archive_ ? kArchiveField : kCompareField;
}

bool tModelCompareSelectDialog::Checked(tCheckBox* box) {
  return box != nullptr && box->GetCheck();
}

void tModelCompareSelectDialog::ReadSaved() {
  const tString text = current_->GetSetting(SavedField());
  if (text.IsEmpty()) {
    for (int32_t kind = 0; kind < kKindCount; ++kind) kinds_[kind]->SetCheck(offered_[kind]);
    kinds_[kDomains]->SetCheck(true);
    rememberedTriggers_ = offered_[kTriggers];
    options_[kObjectsNotFound]->SetCheck(false);
    return;
  }
  const tSavedSelection saved = parse_saved_selection(text);
  savedIds_.insert(saved.ids.begin(), saved.ids.end());
  // A flag the text lacks leaves its box as it is.
  for (const auto& [flag, kind] : kSavedKinds) {
    if (!saved.HasFlag(flag)) continue;
    const bool on = saved.Flag(flag) && (kind == kDomains || offered_[kind]);
    if (kind == kTriggers)
      rememberedTriggers_ = on;
    else
      kinds_[kind]->SetCheck(on);
  }
  if (saved.HasFlag(kSavedObjectsNotFound))
    options_[kObjectsNotFound]->SetCheck(saved.Flag(kSavedObjectsNotFound));
  if (saved.HasFlag(kSavedModelAttributes))
    options_[kModelAttributes]->SetCheck(saved.Flag(kSavedModelAttributes));
}

void tModelCompareSelectDialog::FillEntityList() {
  tEntityListFill fill(choice_.list, listedIds_, savedIds_);
  if (tTableDescr* root = model_table(current_, kDdEnt)) {
    // A descriptor of its own, so that the model's shared cursor of the table stays put.
    tRef<tTableDescr> rows(new tTableDescr(root));
    rows->SelectTag(tStr("DDENTNAM"));
    for (int32_t at = rows->First(); at > 0; at = rows->Skip(at, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(rows.Get(), at));
      const tString attached = field_text(row.Get(), "ATTACHED");
      if (!attached.IsEmpty() && attached.Str()[0] == 'T') continue;
      fill.Add(field_long(row.Get(), "IDENTIFIER"), field_text(row.Get(), "NAME"));
    }
  }
  fill.Finish();
}

// Triggers are compared with the entities they belong to: with none selected in the list the
// box has nothing to say, so it goes off and keeps the user's state for when one is selected.
void tModelCompareSelectDialog::UpdateTriggers() {
  if (!offered_[kTriggers]) return;
  tCheckBox* box = kinds_[kTriggers];
  if (choice_.list->GetSelectedCount() > 0) {
    if (!box->IsEnabled()) {
      box->Enable(true);
      box->SetCheck(rememberedTriggers_);
    }
  } else if (box->IsEnabled()) {
    rememberedTriggers_ = box->GetCheck();
    box->SetCheck(false);
    box->Enable(false);
  }
}

bool tModelCompareSelectDialog::EntityMode(tMode mode) const {
  return choice_.modes[mode] != nullptr && choice_.modes[mode]->GetCheck();
}

bool tModelCompareSelectDialog::OnListChanged(tClassX*, int32_t) {
  UpdateTriggers();
  return true;
}

bool tModelCompareSelectDialog::OnSelectAll(tClassX*, int32_t) {
  choice_.list->SelectAll(true);
  UpdateTriggers();
  return true;
}

bool tModelCompareSelectDialog::OnInvertSelection(tClassX*, int32_t) {
  choice_.list->InvertSelection();
  UpdateTriggers();
  return true;
}

bool tModelCompareSelectDialog::OnUnselectAll(tClassX*, int32_t) {
  choice_.list->SelectAll(false);
  UpdateTriggers();
  return true;
}

bool tModelCompareSelectDialog::OnEntityModeClicked(tClassX*, int32_t value) {
  enable_entity_list(choice_, value == kSelectedInList);
  return true;
}

void tModelCompareSelectDialog::GetSelection(tCompareSelection& selection) {
  selection.entityIds = EntityMode(kSelectedInList)
                            ? listed_selection(choice_.list, listedIds_)
                            : diagram_entities(diagram_, EntityMode(kAllInDiagram), false);
  selection.checkObjectsNotFound = Checked(options_[kObjectsNotFound]);
  selection.dbcs = Checked(kinds_[kDbcs]);
  selection.storage = Checked(kinds_[kStorage]);
  selection.sequences = Checked(kinds_[kSequences]);
  selection.rulesOrUserTypes = Checked(kinds_[kRules]);
  selection.defaults = Checked(kinds_[kDefaults]);
  selection.domains = Checked(kinds_[kDomains]);
  selection.procedures = Checked(kinds_[kProcedures]);
  selection.views = Checked(kinds_[kViews]);
  selection.connections = Checked(kinds_[kConnections]);
  selection.modelAttributes = Checked(options_[kModelAttributes]);
}

tTmpStr tModelCompareSelectDialog::SavedText() {
  std::vector<bool> flags(kSavedFlagCount, false);
  for (const auto& [flag, kind] : kSavedKinds) flags[flag] = Checked(kinds_[kind]);
  // Triggers disabled for want of an entity keeps the user's state, which comes back with one.
  if (offered_[kTriggers] && !kinds_[kTriggers]->IsEnabled()) flags[kSavedTriggers] = rememberedTriggers_;
  flags[kSavedObjectsNotFound] = Checked(options_[kObjectsNotFound]);
  flags[kSavedModelAttributes] = Checked(options_[kModelAttributes]);
  return tTmpStr(format_saved_selection(listed_selection(choice_.list, listedIds_), flags));
}

bool tModelCompareSelectDialog::OnOk(tClassX*, int32_t) {
  store_saved_selection(current_, SavedField(), SavedText());
  SetResult(1);
  Accept();
  return true;
}

tCompareSelectAnswerer set_compare_select_answerer(tCompareSelectAnswerer installed) {
  std::swap(answerer(), installed);
  return installed;
}

bool run_compare_select_dialog(tWindow* parent, tModelCompare& engine, tDataModel* current, tErd* diagram,
                               tCompareSelection& selection) {
  if (current == nullptr) return false;
  if (answerer()) return answerer()(engine, current, diagram, selection);
  tRef<tModelCompareSelectDialog> dialog(new tModelCompareSelectDialog(parent, &engine, current, diagram));
  const bool accepted = dialog->Execute(false) == 1 && !dialog->IsDead();
  if (accepted) dialog->GetSelection(selection);
  if (!dialog->IsDead()) dialog->Kill();
  return accepted;
}

bool tCompareSelectDialogHost::AskSelection(tModelCompare& engine, tDataModel* current, tErd* diagram,
                                            tCompareSelection& selection) {
  return run_compare_select_dialog(parent_, engine, current, diagram, selection);
}

void tCompareSelectDialogHost::RefreshActiveChild() {
  if (tMainView* view = main_view()) view->RefreshActiveChild();
}

bool tCompareSelectDialogHost::VfpViews() {
  tMainView* view = main_view();
  return view != nullptr && view->ReadIniBool(tStr("VFP_VIEWS"), false);
}
