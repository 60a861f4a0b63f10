#include "compare/dialog/compare_select_dialog.h"

#include <initializer_list>
#include <utility>

#include "compare/model_compare.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/obj_key.h"
#include "foundation/collect.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "graphics/graph.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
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

// The entity identifier an element of the diagram stands for; 0 for any other element.
int32_t entity_of(tClassX* element) {
  auto* box = dynamic_cast<tErdObj*>(element);
  if (box == nullptr || box->GetKind() != kErdEntity) return 0;
  const tObjKey key = box->GetKey();
  return key.GetKind() == tObjKey::kEntity ? key.GetNumber() : 0;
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
  tGroupBox* entityGroup = controls.Group(kEntitiesX, kEntitiesY, 249, 157, tStr("Entities to Compare"));
  {
    const tRect box = entityGroup->GetAreaInParent();
    tRect area = controls.Area(kEntitiesX + 7, kEntitiesY + 11, 148, 139);
    area.x -= box.x;
    area.y -= box.y;
    entities_ = new tMultiListBox(area, entityGroup);
    entities_->SetHandlers(this, make_handler(&D::OnListChanged), nullptr, 0);
  }
  const struct {
    tMode mode;
    const char* text;
    int32_t y, width;
  } radios[] = {{kAllInDiagram, "All in Diagram", 11, 60},
                {kSelectedInDiagram, "Selected in Diagram", 25, 83},
                {kSelectedInList, "Selected in List", 39, 64}};
  for (const auto& radio : radios)
    modes_[radio.mode] = controls.Radio(kEntitiesX + 161, kEntitiesY + radio.y, radio.width, 10,
                                        tStr(radio.text), make_handler(&D::OnEntityModeClicked), radio.mode);
  selectAll_ = controls.Push(kEntitiesX + 180, kEntitiesY + 53, 62, 14, tStr("Select All"),
                             make_handler(&D::OnSelectAll));
  invert_ = controls.Push(kEntitiesX + 180, kEntitiesY + 71, 62, 14, tStr("Invert Selection"),
                          make_handler(&D::OnInvertSelection));
  unselectAll_ = controls.Push(kEntitiesX + 180, kEntitiesY + 89, 62, 14, tStr("UnSelect All"),
                               make_handler(&D::OnUnselectAll));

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
  modes_[kSelectedInDiagram]->Enable(!DiagramEntities(false).empty());
  modes_[kSelectedInList]->SetCheck(true);
  FillEntityList();
  UpdateTriggers();
  if (parent != nullptr) CenterInParent();
  entities_->SetFocus();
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
  if (entities_ != nullptr) entities_->SetHandlers(nullptr, nullptr, nullptr, 0);
  entities_ = nullptr;
  for (tRadioButton*& button : modes_) button = nullptr;
  for (tCheckBox*& box : kinds_) box = nullptr;
  for (tCheckBox*& box : options_) box = nullptr;
  selectAll_ = invert_ = unselectAll_ = ok_ = cancel_ = help_ = nullptr;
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
  entities_->SetRedraw(false);
  entities_->Clear();
  listedIds_.clear();
  int32_t firstSelected = 0;
  if (tTableDescr* root = model_table(current_, kDdEnt)) {
    // A descriptor of its own, so that the model's shared cursor of the table stays put.
    tRef<tTableDescr> rows(new tTableDescr(root));
    rows->SelectTag(tStr("DDENTNAM"));
    for (int32_t at = rows->First(); at > 0; at = rows->Skip(at, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(rows.Get(), at));
      const tString attached = field_text(row.Get(), "ATTACHED");
      if (!attached.IsEmpty() && attached.Str()[0] == 'T') continue;
      const int32_t id = field_long(row.Get(), "IDENTIFIER");
      const int32_t position = entities_->AddString(field_text(row.Get(), "NAME"));
      if (position <= 0) continue;
      listedIds_.push_back(id);
      if (savedIds_.count(id) > 0) {
        entities_->SetItemSelected(position, true);
        if (firstSelected == 0) firstSelected = position;
      }
    }
  }
  if (firstSelected > 0) entities_->SetCaretIndex(firstSelected);
  entities_->SetRedraw(true);
}

// Triggers are compared with the entities they belong to: with none selected in the list the
// box has nothing to say, so it goes off and keeps the user's state for when one is selected.
void tModelCompareSelectDialog::UpdateTriggers() {
  if (!offered_[kTriggers]) return;
  tCheckBox* box = kinds_[kTriggers];
  if (entities_->GetSelectedCount() > 0) {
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
  return modes_[mode] != nullptr && modes_[mode]->GetCheck();
}

bool tModelCompareSelectDialog::OnListChanged(tClassX*, int32_t) {
  UpdateTriggers();
  return true;
}

bool tModelCompareSelectDialog::OnSelectAll(tClassX*, int32_t) {
  entities_->SelectAll(true);
  UpdateTriggers();
  return true;
}

bool tModelCompareSelectDialog::OnInvertSelection(tClassX*, int32_t) {
  entities_->InvertSelection();
  UpdateTriggers();
  return true;
}

bool tModelCompareSelectDialog::OnUnselectAll(tClassX*, int32_t) {
  entities_->SelectAll(false);
  UpdateTriggers();
  return true;
}

bool tModelCompareSelectDialog::OnEntityModeClicked(tClassX*, int32_t value) {
  const bool list = value == kSelectedInList;
  for (tWindow* control : std::initializer_list<tWindow*>{entities_, selectAll_, invert_, unselectAll_})
    control->Enable(list);
  return true;
}

std::vector<int32_t> tModelCompareSelectDialog::ListSelection() const {
  std::vector<int32_t> ids;
  for (int32_t position = 1; position <= entities_->GetCount(); ++position)
    if (entities_->IsSelected(position)) ids.push_back(listedIds_[static_cast<size_t>(position - 1)]);
  return ids;
}

std::vector<int32_t> tModelCompareSelectDialog::DiagramEntities(bool everyBox) const {
  std::vector<int32_t> ids;
  if (diagram_ == nullptr) return ids;
  if (everyBox) {
    tCollIterOf<tVertex> vertices(diagram_->GetGraph().GetVertices());
    while (tVertex* vertex = vertices.Next())
      if (const int32_t id = entity_of(vertex->GetObject())) ids.push_back(id);
    return ids;
  }
  tRef<tCollect> selection(diagram_->GetMultipleSelection());
  tCollIter elements(selection.Get());
  while (tClassX* element = elements.Next())
    if (const int32_t id = entity_of(element)) ids.push_back(id);
  return ids;
}

void tModelCompareSelectDialog::GetSelection(tCompareSelection& selection) {
  selection.entityIds =
      EntityMode(kSelectedInList) ? ListSelection() : DiagramEntities(EntityMode(kAllInDiagram));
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
  return tTmpStr(format_saved_selection(ListSelection(), flags));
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
