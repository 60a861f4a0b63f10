#include "sync/dialog/sync_options_dialog.h"

#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/text/res_str.h"
#include "sync/script/script_submit.h"

namespace {

constexpr uint32_t kIdsTitle = 40520;           // "Synchronize Options"
constexpr uint32_t kIdsScript = 40521;          // "Script"
constexpr uint32_t kIdsSubmitExisting = 40522;  // "Submit Existing Script"
constexpr uint32_t kIdsGenerateNew = 40523;     // "Generate New Script"
constexpr uint32_t kIdsDoNotGenerate = 40524;   // "Do not Generate Script"
constexpr uint32_t kIdsReverse = 40525;         // "Reverse Engineer Objects Flagged as 'Import'"

enum class tPreselected { None, SubmitExisting, GenerateNew, DoNotGenerate };

// The radio button the dialog opens with. The rules apply in this order, a later one replacing
// an earlier one; script rows after a successful generation with no script file choose none.
tPreselected preselected(bool importRows, bool existingScript, bool scriptRows, bool generated) {
  tPreselected chosen = tPreselected::None;
  if (existingScript && (generated || (!scriptRows && !importRows))) chosen = tPreselected::SubmitExisting;
  if (scriptRows && !generated) chosen = tPreselected::GenerateNew;
  if (importRows && !scriptRows) chosen = tPreselected::DoNotGenerate;
  return chosen;
}

}  // namespace

tGenarateSyncDialog::tGenarateSyncDialog(tWindow* parent, bool importRows, bool existingScript,
                                         bool scriptRows, bool generated)
    : tDialog(tRect{86, 55, 181, 111}, parent) {
  SetText(tResStr(tResID(kIdsTitle)));
  tDialogControls make(this);
  // The group's members stand 7 units in and 11, 25 and 41 units down from the group's corner.
  // The group and the import box are 10 units wider than the classic layout's: this toolkit's
  // font and check marks run wider, and the box's text would be cut.
  make.Group(7, 7, 167, 59, tResStr(tResID(kIdsScript)));
  submitExisting_ = make.Radio(14, 18, 95, 10, tResStr(tResID(kIdsSubmitExisting)));
  generateNew_ = make.Radio(14, 32, 95, 10, tResStr(tResID(kIdsGenerateNew)));
  doNotGenerate_ = make.Radio(14, 48, 95, 10, tResStr(tResID(kIdsDoNotGenerate)));
  make.EndGroup();
  reverse_ = make.Check(7, 73, 167, 10, tResStr(tResID(kIdsReverse)), nullptr);
  ok_ = make.OkCancelHelp(7, 90, 50, 53, make_handler(&tGenarateSyncDialog::OnOk));

  reverse_->Enable(importRows);
  reverse_->SetCheck(importRows);
  doNotGenerate_->Enable(importRows);
  submitExisting_->Enable(existingScript);
  generateNew_->Enable(scriptRows);
  switch (preselected(importRows, existingScript, scriptRows, generated)) {
    case tPreselected::SubmitExisting:
      submitExisting_->SetCheck(true);
      break;
    case tPreselected::GenerateNew:
      generateNew_->SetCheck(true);
      break;
    case tPreselected::DoNotGenerate:
      doNotGenerate_->SetCheck(true);
      break;
    case tPreselected::None:
      break;
  }
  Remember();
  SetHelpTopic(kHelpTopic);
  if (parent != nullptr) CenterInParent();
}

void tGenarateSyncDialog::Remember() {
  if (submitExisting_ == nullptr) return;
  submitChosen_ = submitExisting_->GetCheck();
  generateChosen_ = generateNew_->GetCheck();
  reverseChosen_ = reverse_->GetCheck();
}

void tGenarateSyncDialog::Cleanup() {
  Remember();
  submitExisting_ = generateNew_ = doNotGenerate_ = nullptr;
  reverse_ = nullptr;
  ok_ = nullptr;
  tDialog::Cleanup();
}

bool tGenarateSyncDialog::ReverseChosen() {
  Remember();
  return reverseChosen_;
}

bool tGenarateSyncDialog::GenerateNewChosen() {
  Remember();
  return generateChosen_;
}

bool tGenarateSyncDialog::SubmitExistingChosen() {
  Remember();
  return submitChosen_;
}

bool tGenarateSyncDialog::OnOk(tClassX*, int32_t) {
  Remember();
  Accept();
  return true;
}

bool run_sync_options_dialog(tWindow* parent, const tSyncOptionsOffer& offer, tSyncOptionsChoice& choice) {
  tRef<tGenarateSyncDialog> dialog(new tGenarateSyncDialog(parent, offer.hasImport, offer.scriptExists,
                                                           offer.hasScript, offer.scriptGenerated));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) {
    choice.generate = dialog->GenerateNewChosen();
    choice.submitExisting = dialog->SubmitExistingChosen();
    choice.reverse = dialog->ReverseChosen();
  }
  if (!dialog->IsDead()) dialog->Kill();
  return accepted;
}
