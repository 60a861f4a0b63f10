/*
 * Lets the user pick, and put in order, which attributes of an object-typed field make up its key,
 * then writes the choice to the field's PK_O_ATTR text. edit_key_attributes collects the candidate
 * paths, runs the dialog modally and stores the result only after OK. Inside the dialog a path is
 * known by its home position, its 1-based place in paths_, which stays fixed while rows_ moves
 * rows between the two sides. After a button move ShowLists refills both boxes and both path lists
 * from those positions, so the boxes, chosen_ and remaining_ agree.
 */
#include "dialogs/dot_primary_dialog.h"

#include <string>

#include "diagram/dialogs/members_dialog.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "foundation/collect.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"

namespace {

constexpr uint32_t kAttributesLabel = 32081;  // "Attributes"
constexpr uint32_t kChosenLabel = 32082;      // "Selected Attributes"
constexpr uint32_t kCaptionText = 32083;      // "%s Attributes for Primary Field %s"

// Indexes into moves_; the constructor and UpdateButtons rely on the same numbering.
enum { kAdd = 0, kRemove = 1, kAddAll = 2, kRemoveAll = 3 };

// The paths of a PK_O_ATTR text: its parts between the "/" marks, the last one ending it.
std::vector<std::string> key_paths(const tStr& text) {
  // The separator is read from the text's last character, so the text has to end with it. With
  // "A/B/" the mark is "/", the parts found are "A" and "B", and the scan stops at the end. Empty
  // parts are skipped, and an empty text gives no paths.
  std::vector<std::string> paths;
  const std::string all(text.Str());
  if (all.empty()) return paths;
  const char mark = all.back();
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t end = all.find(mark, at);
    if (end == std::string::npos) end = all.size();
    if (end > at) paths.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return paths;
}

void fill(tListBox* list, const std::vector<std::string>& rows, int32_t selection) {
  // Redrawing is off while the rows are replaced. The selection is set last because clearing and
  // adding rows comes first; it counts from 1, and 0 stands for no row.
  list->SetRedraw(false);
  list->Clear();
  for (const std::string& row : rows) list->AddString(tStr(row.c_str()));
  list->SetRedraw(true);
  list->SetSelection(selection);
}

// The data object type of an object-typed field (new; null when missing).
tDataObjectTypeDescr* field_type(tDataModel* model, tFieldDescr* field) {
  return dynamic_cast<tDataObjectTypeDescr*>(model->GetDataObjectTypeById(object_long(field, "I_DOMAIN")));
}

}  // namespace

tDotPrimaryDialog::tDotPrimaryDialog(tWindow* parent, tDataModel* model, tFieldDescr* field,
                                     tStringList* candidates)
    : tDialog(tRect{39, 108, 284, 120}, parent),
      model_(model),
      field_(field),
      remaining_(candidates),
      chosen_(new tStringList) {
  // These references are given back in the destructor. remaining_ is the caller's own list, not a
  // copy: ShowLists empties and refills it, so the caller's candidates change while the dialog
  // runs.
  model_->AddRef();
  field_->AddRef();
  remaining_->AddRef();
  chosen_->AddRef();
  // rows_ works on the four number lists of this object, so a move made through it shows up in
  // chosenHome_ and remainingHome_ at once.
  rows_ = new tMemberLists(chosenHome_, remainingHome_, chosenOrder_, remainingOrder_);
  SetHelpTopic(kHelpTopic);

  tDialogControls make(this);
  make.Label(7, 7, 106, 8, tResStr(kAttributesLabel));
  remainingList_ = new tListBox(make.Area(7, 17, 116, 75), this);
  remainingList_->SetHandlers(this, make_handler(&tDotPrimaryDialog::UpdateButtons),
                              make_handler(&tDotPrimaryDialog::OnAdd), 0);
  make.Label(161, 7, 104, 8, tResStr(kChosenLabel));
  chosenList_ = new tSortableListBox(make.Area(161, 16, 116, 75), this);
  chosenList_->SetHandlers(this, make_handler(&tDotPrimaryDialog::UpdateButtons),
                           make_handler(&tDotPrimaryDialog::OnRemove), 0);
  chosenList_->SetCompareHandler(this, make_move_handler(&tDotPrimaryDialog::OnMoved));
  moves_[kAdd] = make.Push(130, 17, 23, 14, ">", make_handler(&tDotPrimaryDialog::OnAdd));
  moves_[kRemove] = make.Push(130, 37, 23, 14, "<", make_handler(&tDotPrimaryDialog::OnRemove));
  moves_[kAddAll] = make.Push(130, 57, 23, 14, ">>", make_handler(&tDotPrimaryDialog::OnAddAll));
  moves_[kRemoveAll] = make.Push(130, 78, 23, 14, "<<", make_handler(&tDotPrimaryDialog::OnRemoveAll));
  ok_ = make.OkCancelHelp(119, 99, 50, 54, make_handler(&tDotPrimaryDialog::OnOk));

  // A missing type leaves the name empty, and the caption is still built.
  tRef<tDataObjectTypeDescr> type(field_type(model_, field_));
  const tString typeName = type ? tString(type->GetName()) : tString();
  tString caption;
  format_res_string(caption, kCaptionText, typeName.Str(), tString(object_text(field_, "NAME")).Str());
  SetText(caption);

  tRef<tDataObjectsTypeElDescr> allElements(new tDataObjectsTypeElDescr(model_, 0));
  const auto row = [&](const tStr& path) {
    return std::string(typeName.Str()) + "." + tString(allElements->GetAttrPathName(path)).Str();
  };
  // The paths are copied into paths_ before the first ShowLists clears remaining_. Home positions
  // count from 1 and paths_ from 0, hence the "- 1" wherever a path is looked up: position 3 is
  // paths_[2].
  for (int32_t position = 1; position <= remaining_->Count(); ++position) {
    paths_.emplace_back(*remaining_->At(position));
    rows_->available.push_back(row(paths_.back()));
    remainingHome_.Push(position);
    remainingOrder_.Push(position);
  }
  // Moves the stored key paths to the chosen side in their stored order. With candidates A, B, C
  // and the text "C/A/", C is found at index 2 and added as row 3, then A at index 0 as row 1,
  // leaving B. The search starts afresh for each path and stops after a hit, because Add changes
  // the list being searched. A stored path that matches no candidate is passed over.
  for (const std::string& path : key_paths(field_->GetPkObjAttr())) {
    for (int32_t index = 0; index < remainingHome_.Count(); ++index) {
      const auto home = static_cast<std::size_t>(remainingHome_.Get(index));
      if (!(paths_[home - 1] == tStr(path.c_str()))) continue;
      rows_->Add(index + 1);
      break;
    }
  }
  ShowLists(rows_->available.empty() ? 0 : 1, rows_->selected.empty() ? 0 : 1);
  if (parent != nullptr) CenterInParent();
}

tDotPrimaryDialog::~tDotPrimaryDialog() {
  // rows_ goes first, while the number lists it works on still exist.
  delete rows_;
  chosen_->Release();
  remaining_->Release();
  field_->Release();
  model_->Release();
}

void tDotPrimaryDialog::ShowLists(int32_t remainingSelection, int32_t chosenSelection) {
  fill(chosenList_, rows_->selected, chosenSelection);
  fill(remainingList_, rows_->available, remainingSelection);
  remaining_->RemoveAll();
  for (int32_t index = 0; index < remainingHome_.Count(); ++index)
    remaining_->Add(paths_[static_cast<std::size_t>(remainingHome_.Get(index)) - 1]);
  chosen_->RemoveAll();
  for (int32_t index = 0; index < chosenHome_.Count(); ++index)
    chosen_->Add(paths_[static_cast<std::size_t>(chosenHome_.Get(index)) - 1]);
  // Must come last, since the button states are read from the boxes' new counts and selections.
  UpdateButtons();
}

bool tDotPrimaryDialog::UpdateButtons(tClassX*, int32_t) {
  const tMemberButtons states =
      member_buttons(remainingList_->GetSelection() > 0, chosenList_->GetSelection() > 0,
                     remainingList_->GetCount(), chosenList_->GetCount());
  moves_[kAdd]->Enable(states.add);
  moves_[kRemove]->Enable(states.remove);
  moves_[kAddAll]->Enable(states.addAll);
  moves_[kRemoveAll]->Enable(states.removeAll);
  return true;
}

bool tDotPrimaryDialog::OnAdd(tClassX*, int32_t) {
  const int32_t position = remainingList_->GetSelection();
  // Without a selected row there is nothing to move, and the lists stay as they are.
  if (position <= 0) return true;
  // Add returns the row to select next on the remaining side; on the chosen side the last row is
  // selected.
  const int32_t next = rows_->Add(position);
  ShowLists(next, static_cast<int32_t>(rows_->selected.size()));
  return true;
}

bool tDotPrimaryDialog::OnRemove(tClassX*, int32_t) {
  const int32_t position = chosenList_->GetSelection();
  if (position <= 0) return true;
  // Remove returns the row to select on the remaining side, while the chosen side's selection is
  // worked out from the old position and the new row count.
  const int32_t returned = rows_->Remove(position);
  ShowLists(returned, selection_after_removal(position, static_cast<int32_t>(rows_->selected.size())));
  return true;
}

bool tDotPrimaryDialog::OnAddAll(tClassX*, int32_t) {
  rows_->AddAll();
  // The remaining side is now empty, so its selection is 0.
  ShowLists(0, static_cast<int32_t>(rows_->selected.size()));
  return true;
}

bool tDotPrimaryDialog::OnRemoveAll(tClassX*, int32_t) {
  rows_->RemoveAll();
  ShowLists(static_cast<int32_t>(rows_->available.size()), 0);
  return true;
}

void tDotPrimaryDialog::OnMoved(tSortableListBox*, tListMove& move) {
  // The list moves its own row; the path and its home position follow it here.
  rows_->Move(move.from, move.to);
  // chosen_ is rebuilt because OK saves the paths in its order. The boxes are not refilled, and
  // the remaining side is unaffected by a move within the chosen one.
  chosen_->RemoveAll();
  for (int32_t index = 0; index < chosenHome_.Count(); ++index)
    chosen_->Add(paths_[static_cast<std::size_t>(chosenHome_.Get(index)) - 1]);
}

bool tDotPrimaryDialog::OnOk(tClassX*, int32_t) {
  Accept();
  return true;
}

bool edit_key_attributes(tWindow* parent, tDataModel* model, tFieldDescr* field, tString& shown) {
  if (model == nullptr || field == nullptr) return false;
  tRef<tStringList> candidates(new tStringList);
  // Without a type the candidate list stays empty and the dialog still opens.
  if (tRef<tDataObjectTypeDescr> type(field_type(model, field)); type)
    type->CollectAttrPaths(*candidates, true, "");
  tRef<tDotPrimaryDialog> dialog(new tDotPrimaryDialog(parent, model, field, candidates.Get()));
  // On any result but OK, the field and shown keep their values.
  if (dialog->Execute(false) != 1) {
    dialog->Kill();
    return false;
  }
  // The list belongs to the dialog, so it is read before Kill.
  tStringList* chosen = dialog->GetChosenPaths();
  tString keys;
  shown = tString();
  tRef<tDataObjectsTypeElDescr> allElements(new tDataObjectsTypeElDescr(model, 0));
  const tString name = object_text(field, "NAME");
  for (int32_t position = 1; position <= chosen->Count(); ++position) {
    const tString path(*chosen->At(position));
    // Every path is followed by "/", the last one too, which key_paths needs to recognise the
    // mark. For a field ADDR with chosen paths P and Q named CITY and ZIP, keys becomes "P/Q/" and
    // shown "ADDR.CITY,ADDR.ZIP".
    keys += path;
    keys += "/";
    if (position > 1) shown += ",";
    shown += name;
    shown += ".";
    shown += allElements->GetAttrPathName(path);
  }
  dialog->Kill();
  // With nothing chosen, an empty text is stored, which clears the key attributes.
  put_field_text(field, "PK_O_ATTR", keys);
  field->Flush();
  return true;
}
