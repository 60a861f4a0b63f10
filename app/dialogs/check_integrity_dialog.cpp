/*
 * Lets the user choose when the model's integrity is checked, and runs the check on request. The
 * three radio buttons share OnPolicy and differ in the letter they pass; that letter is also the
 * stored form of the setting, which the constructor reads back to tick a button. The check itself
 * is a function held in check_, so a caller can replace it without touching the dialog.
 */
#include "app/dialogs/check_integrity_dialog.h"

#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/button.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"

namespace {

constexpr uint32_t kNoErrors = 30241;  // "No Data Dictionary Integrity Errors were found"

// A model whose agent is not a tErdAgent answers 0. That differs from kNothingFound, so OnCheckNow
// then takes the branch that shows the messages.
int32_t check_through_agent(tDataModel* model) {
  auto* agent = dynamic_cast<tErdAgent*>(model->GetAgent());
  return agent != nullptr ? agent->CheckIntegrity(true) : 0;
}

}  // namespace

tCheckIntegrityDialog::tCheckIntegrityDialog(tWindow* parent, tDataModel* model, tCheck check)
    : tModelDialog(parent, tRect{37, 52, 181, 62}, "Check Model Integrity", kHelpTopic),
      check_(check ? std::move(check) : tCheck(check_through_agent)),
      model_(model) {
  model_->AddRef();
  const tHandler policy = make_handler(&tCheckIntegrityDialog::OnPolicy);
  tGroupBox* group = AddGroup("Check Model Integrity Before Generating a Script", 7, 7, 167, 28);
  always_ = AddRadio("Always", group, 7, 11, 38, 10, policy, 'Y');
  never_ = AddRadio("Never", group, 51, 11, 36, 10, policy, 'N');
  ask_ = AddRadio("Ask", group, 95, 11, 27, 10, policy, 'A');
  AddButton("Check Now...", 8, 41, 50, 14, make_handler(&tCheckIntegrityDialog::OnCheckNow), true);
  AddButton("&Close", 66, 41, 50, 14, make_handler(&tModelDialog::OnAcceptButton));
  AddButton("&Help", 124, 41, 50, 14, make_handler(&tModelDialog::OnHelp));

  const tString current = tString(model_->GetSetting("SET_INTEGR")).Trim();
  // Any value other than "A" or "Y", a missing one included, shows as Never.
  tRadioButton* checked = current == tStr("A") ? ask_ : current == tStr("Y") ? always_ : never_;
  checked->SetCheck(true);
  CenterInParent();
}

tCheckIntegrityDialog::~tCheckIntegrityDialog() {
  if (model_ != nullptr) model_->Release();
}

bool tCheckIntegrityDialog::OnPolicy(tClassX*, int32_t letter) {
  // PutSetting gets text, so the letter is made a terminated string: 'A' becomes "A", the form the
  // constructor compares with.
  const char text[2] = {static_cast<char>(letter), '\0'};
  model_->PutSetting("SET_INTEGR", text);
  // The globals are saved with the click, since closing the dialog writes nothing further.
  if (tGlobalsDescr* globals = model_->GetGlobalsDescr()) globals->Save();
  return true;
}

bool tCheckIntegrityDialog::OnCheckNow(tClassX*, int32_t) {
  const int32_t result = check_(model_);
  tMainView* view = main_view();
  // The check has already run at this point; without a main view its result is not shown.
  if (view == nullptr) return true;
  if (result == kNothingFound)
    view->ShowInfo(tResStr(kNoErrors));
  else
    view->ShowMessages();
  return true;
}
