/*
 * Builds a settings page that lists eight actions and lets the user change the colour of each. The
 * constructor copies the colours out of the shared style table, and the two buttons work on that
 * copy for the selected row. CanApply turns the copy into new brushes once the sheet is accepted.
 * List positions count from 1 and the copy from 0, so position 1 is copy entry 0 and style entry
 * 74.
 */
#include "app/settings/preferences_action_color_dialog.h"

#include "app/startup/dalvo_view.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/button.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

// In list order, the style entries 74 to 81.
constexpr uint32_t kActionTexts[tPreferencesActionColorDialog::kActions] = {
    IDS_ACTION_MODIFY,       IDS_ACTION_DELETE,          IDS_ACTION_ADD,
    IDS_ACTION_IGNORE,       IDS_ACTION_SELECTED_MODIFY, IDS_ACTION_SELECTED_DELETE,
    IDS_ACTION_SELECTED_ADD, IDS_ACTION_SELECTED_IGNORE};

}  // namespace

tPreferencesActionColorDialog::tPreferencesActionColorDialog(tDalvoView* frame) : tPreferencesPage(frame) {
  tGroupBox* group = AddGroup("Color of Actions on Compared Objects", 7, 7, 205, 110);
  AddLabel(group, "Action", 7, 10, 24, 9);
  actions_ = new tListBox(DialogUnitsToArea(7, 20, 112, 83), group, false);
  AddButton(group, "Select Color...", 126, 68, 72, 14,
            make_handler(&tPreferencesActionColorDialog::OnSelectColor));
  AddButton(group, "Set to Default Color", 126, 89, 72, 14,
            make_handler(&tPreferencesActionColorDialog::OnSetDefaultColor));
  AddPageButtons();

  tResourceManager* styles = frame->GetStyles();
  for (int32_t at = 0; at < kActions; ++at) {
    // A missing style table, or a slot without a brush, falls back to the default colour. One
    // colour is pushed for each row either way, which keeps copy and list in step.
    auto* brush = styles != nullptr ? dynamic_cast<tBrush*>(styles->GetResource(kFirstStyle + at)) : nullptr;
    colours_.Push(brush != nullptr ? brush->GetColor() : default_action_colors()[at]);
    actions_->AddString(tResStr(kActionTexts[at]));
  }
  // The list shares the handler of the Select Color button.
  actions_->SetHandlers(this, nullptr, make_handler(&tPreferencesActionColorDialog::OnSelectColor), 0);
  actions_->SetSelection(1);
}

tPreferencesActionColorDialog::~tPreferencesActionColorDialog() = default;

COLORREF tPreferencesActionColorDialog::GetColor(int32_t position) const {
  return static_cast<COLORREF>(colours_.Get(position - 1));
}

bool tPreferencesActionColorDialog::OnSelectColor(tClassX*, int32_t) {
  const int32_t position = actions_->GetSelection();
  // No selection gives a position of 0 or less, and position - 1 would then fall outside the
  // colours.
  if (position <= 0) return true;
  const COLORREF present = GetColor(position);
  const COLORREF chosen = Frame()->ChooseCustomColor(this, present);
  // Black marks nothing: it is never taken, and an action that is black keeps it until reset.
  if (chosen == static_cast<COLORREF>(-1) || chosen == 0 || present == 0) return true;
  *colours_.ItemAt(position - 1) = static_cast<tNumList::tValue>(chosen);
  return true;
}

bool tPreferencesActionColorDialog::OnSetDefaultColor(tClassX*, int32_t) {
  const int32_t position = actions_->GetSelection();
  if (position <= 0) return true;
  if (Frame()->AskYesNo(tResStr(IDS_ASK_DEFAULT_ACTION_COLOR), 1))
    *colours_.ItemAt(position - 1) = static_cast<tNumList::tValue>(default_action_colors()[position - 1]);
  return true;
}

bool tPreferencesActionColorDialog::CanApply(tPropertySheetDialog*, bool accepting) {
  if (!accepting) return true;
  tResourceManager* styles = Frame()->GetStyles();
  if (styles == nullptr) return true;
  // GetColor counts from 1, hence at + 1: the first pass stores position 1 in entry 74, the last
  // stores position 8 in entry 81.
  for (int32_t at = 0; at < kActions; ++at)
    styles->SetResource(kFirstStyle + at, new tBrush(GetColor(at + 1), tBrush::kSolid), false, false);
  return true;
}
