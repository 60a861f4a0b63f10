#pragma once
// tCheckIntegrityDialog ("Check Model Integrity"): when the active model's dictionary is checked
// before a script is generated (always, never, ask), and the check run on demand.

#include <cstdint>
#include <functional>

#include "app/dialogs/model_dialog_kit.h"

class tDataModel;
class tRadioButton;

// Owner: its maker. A policy clicked is written at once; the dialog has no Cancel.
class tCheckIntegrityDialog : public tModelDialog {
 public:
  static constexpr int32_t kClassId = 200070023;
  static constexpr uint16_t kHelpTopic = 995;
  // The check's answer when it found nothing.
  static constexpr int32_t kNothingFound = 3;
  using tCheck = std::function<int32_t(tDataModel*)>;

  // Without a check given, the model's agent runs it with reporting on.
  tCheckIntegrityDialog(tWindow* parent, tDataModel* model, tCheck check = {});
  ~tCheckIntegrityDialog() override;
  int32_t ClassId() const override { return kClassId; }

  tRadioButton* GetAlwaysRadio() const { return always_; }
  tRadioButton* GetNeverRadio() const { return never_; }
  tRadioButton* GetAskRadio() const { return ask_; }

  bool OnPolicy(tClassX*, int32_t letter);
  bool OnCheckNow(tClassX*, int32_t);

 private:
  tRadioButton* always_ = nullptr;  // not counted: children
  tRadioButton* never_ = nullptr;
  tRadioButton* ask_ = nullptr;
  tCheck check_;
  tDataModel* model_;  // counted reference
};
