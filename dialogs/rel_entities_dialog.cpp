/*
 * Lets the user pair one parent entity with one child entity. The constructor fills both lists
 * through fill_entity_list and selects the first item of each. From then on the select handlers
 * copy the identifier behind a list position into parentId_ or childId_, which the runner reads
 * once the dialog is accepted.
 */
#include "dialogs/rel_entities_dialog.h"

#include <string>

#include "dictionary/core/entity_descr.h"
#include "foundation/num_list.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "model/data_model.h"

namespace {

// The identifier of the selected item of a list, or the one kept when none is selected.
int32_t selected_id(tListBox* list, const std::vector<int32_t>& ids, int32_t kept) {
  // List positions start at 1 and 0 means no selection. With ids {40, 12}, position 2 gives ids[1]
  // = 12, while position 0 or 3 gives the kept identifier.
  const int32_t position = list->GetSelection();
  return position > 0 && position <= static_cast<int32_t>(ids.size()) ? ids[static_cast<size_t>(position - 1)]
                                                                      : kept;
}

}  // namespace

void fill_entity_list(tDataModel* model, const tNumList& candidates, std::vector<int32_t>& ids,
                      tListBox* list) {
  // Both are emptied before the model is tested, so a call without a model leaves no stale pairs.
  ids.clear();
  list->Clear();
  if (model == nullptr) return;
  std::vector<std::string> titles;
  for (int32_t index = 0; index < candidates.Count(); ++index) {
    const auto id = static_cast<int32_t>(candidates.Get(index));
    tRef<tDescriptor> record(model->GetEntityById(id));
    auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
    if (entity == nullptr) continue;
    const std::string title = entity->GetTitle().Str();
    // Finds the insertion point: with titles {"Customer", "Order"}, "Item" gets at = 1 and becomes
    // list item 2. Titles, ids and list must all receive the item at this same place, or positions
    // no longer lead to the right identifier.
    size_t at = 0;
    while (at < titles.size() && titles[at] < title) ++at;
    titles.insert(titles.begin() + static_cast<std::ptrdiff_t>(at), title);
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), id);
    list->AddString(tStr(title.c_str()), static_cast<int32_t>(at) + 1);
  }
}

tRelEntitiesDialog::tRelEntitiesDialog(tWindow* parent, tDataModel* model, const tNumList& parents,
                                       const tNumList& children)
    : tDialog(tRect{3, 29, 227, 96}, parent), model_(model) {
  if (model_ != nullptr) model_->AddRef();
  SetText(tStr("Select the Parent and Child Entities to Link"));
  tDialogControls make(this);
  make.Label(7, 7, 103, 8, tStr("Set Relationship FROM"));  // to the next label: the font runs wider
  parentList_ = new tListBox(make.Area(7, 16, 103, 51), this);
  parentList_->SetHandlers(this, make_handler(&tRelEntitiesDialog::OnParentSelect), nullptr, 0);
  make.Label(117, 7, 75, 8, tStr("TO"));
  childList_ = new tListBox(make.Area(117, 16, 103, 51), this);
  childList_->SetHandlers(this, make_handler(&tRelEntitiesDialog::OnChildSelect), nullptr, 0);
  make.OkCancelHelp(62, 75, 50, 54, make_handler(&tRelEntitiesDialog::OnOk));

  fill_entity_list(model_, parents, parentIds_, parentList_);
  fill_entity_list(model_, children, childIds_, childList_);
  if (!parentIds_.empty()) parentList_->SetSelection(1);
  if (!childIds_.empty()) childList_->SetSelection(1);
  // Read directly, so the starting identifiers do not depend on SetSelection running the handlers.
  // A side without entities stays at 0.
  parentId_ = selected_id(parentList_, parentIds_, 0);
  childId_ = selected_id(childList_, childIds_, 0);
  parentList_->SetFocus();
  SetHelpTopic(kHelpTopic);
  if (parent != nullptr) CenterInParent();
}

void tRelEntitiesDialog::Cleanup() {
  if (model_ != nullptr) model_->Release();
  // Cleared so that a repeated Cleanup cannot release the model twice.
  model_ = nullptr;
  tDialog::Cleanup();
}

bool tRelEntitiesDialog::OnParentSelect(tClassX*, int32_t) {
  // Passing the current identifier as the fallback keeps the last choice when the selection is
  // lost.
  parentId_ = selected_id(parentList_, parentIds_, parentId_);
  return true;
}

bool tRelEntitiesDialog::OnChildSelect(tClassX*, int32_t) {
  childId_ = selected_id(childList_, childIds_, childId_);
  return true;
}

bool tRelEntitiesDialog::OnOk(tClassX*, int32_t) {
  Accept();
  return true;
}
