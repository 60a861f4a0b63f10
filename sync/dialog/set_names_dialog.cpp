#include "sync/dialog/set_names_dialog.h"

#include "dictionary/notices/agent_of.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "sync/script/take_names.h"

namespace {

constexpr uint32_t kIdsTitle = 40526;          // "Set Database Objects Names in Model"
constexpr uint32_t kIdsGroup = 40527;          // "Check and Set Database Objects Names in the Model"
constexpr uint32_t kIdsAutomatically = 40528;  // "Automatically after submitting a Script"
constexpr uint32_t kIdsAsk = 40529;            // "Ask after submitting a Script"
constexpr uint32_t kIdsDoNotAsk = 40530;       // "Do not Ask after submitting a Script"
constexpr uint32_t kIdsCheckAndSet = 40531;    // "Check and Set Names"
constexpr uint32_t kIdsClose = 32366;          // "&Close"

tOdbcObj* program_odbc() {
  tMainView* view = main_view();
  tOdbcObj* odbc = view != nullptr ? view->GetOdbcObj() : nullptr;
  return odbc != nullptr ? odbc : odbc_object();
}

}  // namespace

tSetNamesDialog::tSetNamesDialog(tWindow* parent, tDataModel* model, tOdbcObj* odbc)
    : tDialog(tRect{30, 48, 205, 91}, parent), model_(model), odbc_(odbc != nullptr ? odbc : program_odbc()) {
  model_->AddRef();
  SetText(tResStr(tResID(kIdsTitle)));
  using D = tSetNamesDialog;
  tDialogControls make(this);
  // The group's members stand 7 units in and 11, 25 and 39 units down from the group's corner;
  // they are 150 units wide rather than the classic 129, as this toolkit's font and radio marks
  // run wider and the longest text would be cut.
  make.Group(7, 7, 191, 56, tResStr(tResID(kIdsGroup)));
  automatically_ =
      make.Radio(14, 18, 150, 10, tResStr(tResID(kIdsAutomatically)), make_handler(&D::OnPolicy), 'Y');
  ask_ = make.Radio(14, 32, 150, 10, tResStr(tResID(kIdsAsk)), make_handler(&D::OnPolicy), 'A');
  doNotAsk_ = make.Radio(14, 46, 150, 10, tResStr(tResID(kIdsDoNotAsk)), make_handler(&D::OnPolicy), 'N');
  make.EndGroup();
  check_ = make.Push(7, 70, 80, 14, tResStr(tResID(kIdsCheckAndSet)), make_handler(&D::CheckAndSetNames));
  check_->SetDefault(true);
  make.Push(94, 70, 50, 14, tResStr(tResID(kIdsClose)), make_handler(&D::OnCloseButton));
  make.Help(148, 70, 50, 14);

  // The radio of what a submitted script does with the setting (an empty one takes the names).
  switch (set_names_rule(model_->GetSetting("SET_NAMES"))) {
    case tSetNamesRule::Ask:
      ask_->SetCheck(true);
      break;
    case tSetNamesRule::Never:
      doNotAsk_->SetCheck(true);
      break;
    case tSetNamesRule::Always:
      automatically_->SetCheck(true);
      break;
  }
  SetHelpTopic(kHelpTopic);
  if (parent != nullptr) CenterInParent();
}

tSetNamesDialog::~tSetNamesDialog() {
  if (model_ != nullptr) model_->Release();
}

void tSetNamesDialog::Cleanup() {
  automatically_ = ask_ = doNotAsk_ = nullptr;
  check_ = nullptr;
  tDialog::Cleanup();
}

bool tSetNamesDialog::OnPolicy(tClassX*, int32_t letter) {
  const char text[2] = {static_cast<char>(letter), '\0'};
  model_->PutSetting("SET_NAMES", tStr(text));
  return true;
}

bool tSetNamesDialog::CheckAndSetNames(tClassX*, int32_t) {
  tErdAgent* agent = erd_agent_of(model_);
  // A refused connection is reported by the connect operation itself.
  if (agent == nullptr || !agent->ConnectOdbc(false, tStr(""))) return true;
  model_->SetDatabaseNames(odbc_);
  return true;
}

bool tSetNamesDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

void run_set_names_dialog(tWindow* parent, tDataModel* model) {
  if (model == nullptr) return;
  tRef<tSetNamesDialog> dialog(new tSetNamesDialog(parent, model));
  dialog->Execute(false);
  if (!dialog->IsDead()) dialog->Kill();
}
