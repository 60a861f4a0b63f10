/*
 * Lets the user pick the master data set of an entry and shows the join key that goes with each
 * candidate. The constructor builds the controls, fills the list from tDelphiMasterDataset and
 * clears a stale master; moving the selection then runs ShowJoinKey, and OK or a double click runs
 * OkClicked, which hands the choice to the logic. The list is filled in candidate order, so list
 * position 1 is candidate 0.
 */
#include "delphi/dialog/delphi_master_dataset_dialog.h"

#include "delphi/master_dataset.h"
#include "dictionary/objects/delphi_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kIdsCaption = 30462;      // "Master Data Set Of %s"
constexpr uint32_t kIdsStaleMaster = 30464;  // "Master dataset '%s' is no longer valid and will be reset"

// Falls back to a plain message box when there is no main view to show the text.
void inform(const tStr& text) {
  if (tMainView* view = main_view())
    view->ShowInfo(text);
  else
    show_info_box(text);
}

}  // namespace

tDelphiMasterDatasetDialog::tDelphiMasterDatasetDialog(tWindow* parent, tDataModel* model,
                                                       tDelphiTableDescr* entry)
    : tDialog(tRect{0, 0, 232, 167}, parent), logic_(std::make_unique<tDelphiMasterDataset>(model, entry)) {
  using D = tDelphiMasterDatasetDialog;
  tDialogControls make(this);
  make.Group(7, 5, 218, 100, tStr("Parent Tables/Queries"));
  make.EndGroup();
  list_ = new tListBox(make.Area(14, 17, 204, 82), this);
  list_->SetHandlers(this, make_handler(&D::ShowJoinKey), make_handler(&D::OkClicked), 0);
  make.Group(7, 110, 218, 30, tStr("Join Key"));
  make.EndGroup();
  joinKey_ = new tEditLine(make.Area(14, 122, 204, 12), this);
  ok_ = make.OkCancelHelp(34, 146, 50, 56, make_handler(&D::OkClicked));

  tString caption;
  format_res_string(caption, kIdsCaption,
                    tString(tString(entry != nullptr ? entry->GetName() : tTmpStr()).Trim()).Str());
  SetText(caption);

  for (const tDelphiMasterCandidate& candidate : logic_->Candidates()) list_->AddString(candidate.name);
  // Preselected is 0-based and negative for no match: candidate 2 becomes list position 3, while
  // -1 leaves the list unselected.
  if (logic_->Preselected() >= 0) list_->SetSelection(logic_->Preselected() + 1);
  joinKey_->SetReadOnly(true);
  SetHelpTopic(kHelpTopic);
  ShowJoinKey(nullptr, 0);
  if (parent != nullptr) CenterInParent();
  list_->SetFocus();

  if (logic_->IsStale()) {
    tString text;
    // The stale name is formatted before ResetMaster clears the stored master.
    format_res_string(text, kIdsStaleMaster, logic_->MasterName().Str());
    inform(text);
    logic_->ResetMaster();
  }
  // The first line is only marked: its Join Key shows once the user moves the selection.
  if (list_->GetCount() > 0 && list_->GetSelection() <= 0) list_->SetSelection(1);
}

// Defined here, where tDelphiMasterDataset is a complete type, because the unique_ptr has to
// delete it and the header only declares it.
tDelphiMasterDatasetDialog::~tDelphiMasterDatasetDialog() = default;

bool tDelphiMasterDatasetDialog::IsCreated() const {
  return created_;
}

bool tDelphiMasterDatasetDialog::ShowJoinKey(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  if (position <= 0) return true;
  joinKey_->SetText(logic_->JoinKeyText(position - 1));
  return true;
}

bool tDelphiMasterDatasetDialog::OkClicked(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  // OK without a selection does nothing and leaves the dialog open.
  if (position <= 0) return true;
  logic_->Choose(position - 1, created_);
  Accept();
  return true;
}

bool run_delphi_master_dataset_dialog(tWindow* parent, tDataModel* model, tDelphiTableDescr* entry,
                                      bool& created) {
  created = false;
  tRef<tDelphiMasterDatasetDialog> dialog(new tDelphiMasterDatasetDialog(parent, model, entry));
  const int32_t result = dialog->Execute(false);
  // Copied whatever the result, so created follows the logic's report and not the way the dialog
  // ended. It has to be read before Kill.
  created = dialog->IsCreated();
  dialog->Kill();
  return result == 1;
}
