/*
 * Lets the user choose which integrity checks to make and on which entities, and writes each
 * choice into the model as soon as it is made, so Close does not undo anything. The dialog runs no
 * check itself: it ends with a result that tells its caller whether Check or Close was pressed.
 * The entity choice lives in the model's CheckDataEntities, where an empty list means all entities
 * and a list holding kNoEntity means none; the radio buttons are set from that list.
 */
#include "odbc/data/dialog/check_data_dialog.h"

#include <cstdint>
#include <set>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "foundation/descriptor.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/select_dialog.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "platform/win32/controls.h"
#include "platform/win32/win32.h"

namespace {

constexpr uint32_t kChooserButtons = 32357;    // "&OK|&Cancel|&Select All|&UnSelect All|&Invert|"
constexpr uint32_t kCheckDataCaption = 32962;  // "Check Data Integrity"
constexpr int32_t kChooserLines = 10;
constexpr int32_t kChooserWidth = 45;
constexpr int32_t kChooserOk = 1;  // the chooser's result when ended by OK

// The three groups of three boxes side by side, each 89 by 56 units.
struct tGroupPlace {
  const char* text;
  int32_t x;
};
constexpr tGroupPlace kGroups[] = {
    {"Entity Integrity", 7}, {"Domain Integrity", 103}, {"Relational Integrity", 199}};
constexpr int32_t kGroupTop = 7;
constexpr int32_t kDetailOption = 9;

}  // namespace

// The position in this table is also the index into options_ and the number passed to OnOption.
// Entries 0 to 8 fill the three groups three at a time, and entry 9 must stay the detail box. The
// doubled ampersand shows as a single one in the label.
const tCheckDataDialog::tOption tCheckDataDialog::kOptions[kOptionCount] = {
    {"CHK_PK", "Primary Keys"},       {"CHK_AK", "Alternate Keys"},
    {"CHK_INDEX", "Unique Indexes"},  {"CHK_NULL", "Nulls"},
    {"CHK_ENUM", "Enumerated Types"}, {"CHK_CHECK", "Constraints && Rules"},
    {"CHK_ORPHAN", "Foreign Keys"},   {"CHK_M_CLD", "Mandatory Children"},
    {"CHK_U_CLD", "Unique Child"},    {"CHK_DETAIL", "Detailed Report"},
};

tCheckDataDialog::tCheckDataDialog(tWindow* parent, tDataModel* model)
    : tDialog(tRect{9, 84, 295, 107}, parent), model_(model) {
  // Keeps the model alive as long as the dialog; the destructor gives the reference back. The
  // model must not be null.
  model_->AddRef();
  SetText(tResStr(kCheckDataCaption));
  SetHelpTopic(kHelpTopic);
  using D = tCheckDataDialog;
  tDialogControls controls(this);
  int32_t option = 0;
  for (const tGroupPlace& group : kGroups) {
    controls.Group(group.x, kGroupTop, 89, 56, tStr(group.text));
    for (int32_t line = 0; line < 3; ++line, ++option)
      options_[option] = controls.Check(group.x + 5, kGroupTop + 11 + 14 * line, 82, 10,
                                        tStr(kOptions[option].text), make_handler(&D::OnOption), option);
  }
  controls.Group(7, 70, 89, 30, tStr("Entities"));
  all_ = controls.Radio(14, 83, 26, 10, tStr("All"), make_handler(&D::OnAll));
  list_ = controls.Radio(43, 83, 28, 10, tStr("List"), make_handler(&D::OnList));
  choose_ = controls.Push(73, 81, 16, 13, tStr("..."), make_handler(&D::OnChoose));
  controls.EndGroup();
  options_[kDetailOption] = controls.Check(103, 72, 80, 10, tStr(kOptions[kDetailOption].text),
                                           make_handler(&D::OnOption), kDetailOption);
  check_ = controls.Push(130, 86, 50, 14, tStr("Check..."), make_handler(&D::OnCheck));
  check_->SetDefault(true);
  close_ = controls.Push(184, 86, 50, 14, tStr("&Close"), make_handler(&D::OnCloseButton));
  help_ = controls.Help(238, 86, 50, 14);

  // Both calls use the controls made above, so they have to follow the last of them.
  LoadOptions();
  ShowEntityChoice();
  if (parent != nullptr) CenterInParent();
  check_->SetFocus();
}

tCheckDataDialog::~tCheckDataDialog() {
  if (model_ != nullptr) model_->Release();
}

void tCheckDataDialog::LoadOptions() {
  for (int32_t option = 0; option < kOptionCount; ++option) {
    const tString value = model_->GetSetting(kOptions[option].field);
    // Just a leading capital T ticks the box; an empty or other value leaves it clear.
    options_[option]->SetCheck(!value.IsEmpty() && value.Str()[0] == 'T');
  }
}

void tCheckDataDialog::ShowEntityChoice() {
  const bool listed = !model_->CheckDataEntities.empty();
  all_->SetCheck(!listed);
  list_->SetCheck(listed);
  choose_->Enable(listed);
}

bool tCheckDataDialog::OnOption(tClassX*, int32_t option) {
  if (option < 0 || option >= kOptionCount) return true;
  model_->PutSetting(kOptions[option].field, tStr(options_[option]->GetCheck() ? "T" : "F"));
  return true;
}

bool tCheckDataDialog::OnAll(tClassX*, int32_t) {
  // Drops the chosen entities for good: going back to List starts with none chosen.
  model_->CheckDataEntities.clear();
  ShowEntityChoice();
  return true;
}

bool tCheckDataDialog::OnList(tClassX*, int32_t) {
  // The placeholder keeps the list from being empty, which ShowEntityChoice would show as All
  // again. A list already chosen is kept.
  if (model_->CheckDataEntities.empty()) model_->CheckDataEntities = {kNoEntity};
  ShowEntityChoice();
  return true;
}

// The chooser's lines are sorted by name; each carries its entity's identifier as its item data,
// so a line is mapped to its entity wherever the sorting put it.
bool tCheckDataDialog::OnChoose(tClassX*, int32_t) {
  tRef<tSelectDialog> chooser(new tSelectDialog(this, kChooserLines, kChooserWidth, tStr(""),
                                                tSelectDialog::kMultiple, true, tResStr(kChooserButtons), 1));
  tListBox* lines = chooser->GetListBox();
  const HWND listHandle = lines->GetHandle();
  tEntitiesDescr* entities = model_->GetEntitiesDescr();
  std::vector<int32_t> order;  // the entities' identifiers in table order
  if (entities != nullptr) {
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
      tRef<tDescriptor> item(entities->GetItem(record));
      auto* entity = dynamic_cast<tEntityDescr*>(item.Get());
      if (entity == nullptr) continue;
      const int32_t position = lines->AddString(entity->GetName());
      // An entity whose line could not be added is left out of order too, so it cannot enter the
      // saved list.
      if (position <= 0) continue;
      // AddString counts lines from 1 and the list box messages from 0, hence the minus one here
      // and in id_at.
      SendMessageA(listHandle, LB_SETITEMDATA, static_cast<WPARAM>(position - 1),
                   static_cast<LPARAM>(entity->GetId()));
      order.push_back(entity->GetId());
    }
  }
  const std::vector<int32_t>& chosen = model_->CheckDataEntities;
  // A list of just kNoEntity matches no line and so preselects nothing, whereas an empty list
  // selects every line.
  const std::set<int32_t> preselected(chosen.begin(), chosen.end());
  const auto id_at = [&](int32_t position) {
    return static_cast<int32_t>(
        SendMessageA(listHandle, LB_GETITEMDATA, static_cast<WPARAM>(position - 1), 0));
  };
  for (int32_t position = 1; position <= chooser->GetItemCount(); ++position)
    chooser->SetSelected(position, chosen.empty() || preselected.count(id_at(position)) > 0);

  // The chooser may have been destroyed while it was shown; its lines are read only if it still
  // exists.
  if (run_with_selection_buttons(chooser.Get()) == kChooserOk && !chooser->IsDead()) {
    std::set<int32_t> selected;
    for (int32_t position = 1; position <= chooser->GetItemCount(); ++position)
      if (chooser->IsSelected(position)) selected.insert(id_at(position));
    std::vector<int32_t> list;
    // Goes through order and not through the sorted lines, so the saved list keeps table order:
    // with table order 7, 3, 9 and the lines of 3 and 7 selected, it becomes {7, 3}.
    for (const int32_t id : order)
      if (selected.count(id) > 0) list.push_back(id);
    // An empty choice is no entity, never every entity: the list stays a list.
    if (list.empty()) list.push_back(kNoEntity);
    model_->CheckDataEntities = list;
    ShowEntityChoice();
  }
  if (!chooser->IsDead()) chooser->Kill();
  return true;
}

bool tCheckDataDialog::OnCheck(tClassX*, int32_t) {
  // Set before Accept ends the dialog; both buttons end it through Accept, so the result is what
  // tells Check from Close.
  SetResult(kCheck);
  Accept();
  return true;
}

bool tCheckDataDialog::OnCloseButton(tClassX*, int32_t) {
  SetResult(1);
  Accept();
  return true;
}
