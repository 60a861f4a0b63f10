#include "agents/data_check_install.h"

#include "agents/outside_run_dialogs.h"
#include "foundation/class_x.h"
#include "gui/app_view.h"
#include "model/data_model.h"
#include "odbc/data/dialog/check_data_dialog.h"
#include "odbc/data/dialog/check_data_result_dialog.h"

namespace {

// The two dialogs of one run of the check command: made on first use, kept (hidden) between
// their modal runs so that the results dialog remembers its first-run mark and its list, and
// killed by Release at the end of the command. Invariant: both belong to model_.
class tDataCheckWindows : public tDataCheckDialogs {
 public:
  int32_t Options(tDataModel* model) override {
    Belong(model);
    if (results_ && !results_->IsDead()) results_->Hide();
    if (!options_ || options_->IsDead()) options_.Reset(new tCheckDataDialog(app_view(), model));
    options_->SetResult(0);
    return options_->Execute(false);
  }
  bool RunCheck(tDataModel* model) override {
    Belong(model);
    if (options_ && !options_->IsDead()) options_->Hide();
    if (!results_ || results_->IsDead()) results_.Reset(new tCheckDataResultDialog(app_view(), model));
    return results_->RunCheck();
  }
  int32_t Results(tDataModel* model) override {
    Belong(model);
    if (!results_ || results_->IsDead()) return 0;
    results_->SetResult(0);
    return results_->Execute(false);
  }
  void Release() override {
    Kill(options_);
    Kill(results_);
    model_ = nullptr;
  }

 private:
  template <class T>
  static void Kill(tRef<T>& dialog) {
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
  }
  // Dialogs made for another model are not reused.
  void Belong(tDataModel* model) {
    if (model == model_) return;
    Release();
    model_ = model;
  }

  tDataModel* model_ = nullptr;  // not counted: the dialogs hold it
  tRef<tCheckDataDialog> options_;
  tRef<tCheckDataResultDialog> results_;
};

}  // namespace

void install_data_check_dialogs() {
  static tDataCheckWindows windows;
  outside_run_dialogs().dataCheck = &windows;
}
