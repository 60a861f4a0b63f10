#pragma once
// tModelSettingsDialog: the rules a model is built by (its folder, automatic primary and foreign
// indexes, how a new relationship finds its foreign key, how referential integrity is carried
// out, how primary keys are assigned), for a model still to be made or for an open one. It only
// presents and collects; the callers read the answers and store them.

#include <cstdint>

#include "app/dialogs/model_dialog_kit.h"

class tCheckBox;
class tDataModel;
class tEditLine;
class tPushButton;
class tRadioButton;

// What the dialog starts from.
struct tModelSettings {
  bool sqlDbms = true;
  bool triggersUsable = true;
  bool locationEditable = true;
  tString location;
  bool automaticPk = false;
  int32_t riImplementation = 0;  // 0 declarative, 1 triggers, 2 none
  bool autoCreateFk = true;
  bool autoCreatePi = true;
  bool autoCreateFi = false;
  bool separatePiFi = false;
};

// Owner: its maker. Invariant: declarative_ is true while "Declarative Referential Integrity"
// is the checked RI radio (as last seen by OnRiChanged).
class tModelSettingsDialog : public tModelDialog {
 public:
  static constexpr int32_t kClassId = 200070087;
  static constexpr uint16_t kHelpTopic = 2080;

  // A null model stands for a model still to be made.
  tModelSettingsDialog(tWindow* parent, const tModelSettings& settings, tDataModel* model);
  ~tModelSettingsDialog() override;
  int32_t ClassId() const override { return kClassId; }

  int32_t GetRiImplementation();
  bool IsAutoCreateFk();
  bool IsAutomaticPk();
  tString GetLocation();
  bool IsAutoCreatePi();
  bool IsAutoCreateFi();
  bool IsSeparatePiFi();
  // True when the user answered Yes to setting undeclarable rules to restrict.
  bool GetRestrictAnswer() const { return restrict_; }

  tEditLine* GetLocationField() const { return location_; }
  tPushButton* GetBrowseButton() const { return browse_; }
  tCheckBox* GetPiBox() const { return pi_; }
  tCheckBox* GetFiBox() const { return fi_; }
  tCheckBox* GetSeparateBox() const { return separate_; }
  tRadioButton* GetMatchFkRadio() const { return matchFk_; }
  tRadioButton* GetAutoFkRadio() const { return autoFk_; }
  tRadioButton* GetDeclarativeRadio() const { return declarativeRi_; }
  tRadioButton* GetTriggersRadio() const { return triggersRi_; }
  tRadioButton* GetNoneRadio() const { return noneRi_; }
  tRadioButton* GetManualRadio() const { return manual_; }
  tRadioButton* GetAutomaticRadio() const { return automatic_; }

  bool OnBrowse(tClassX*, int32_t);
  bool OnRiChanged(tClassX*, int32_t);

 private:
  bool HasUndeclarableRules();

  tEditLine* location_ = nullptr;  // not counted: children
  tPushButton* browse_ = nullptr;
  tCheckBox* pi_ = nullptr;
  tCheckBox* fi_ = nullptr;
  tCheckBox* separate_ = nullptr;
  tRadioButton* matchFk_ = nullptr;
  tRadioButton* autoFk_ = nullptr;
  tRadioButton* declarativeRi_ = nullptr;
  tRadioButton* triggersRi_ = nullptr;
  tRadioButton* noneRi_ = nullptr;
  tRadioButton* manual_ = nullptr;
  tRadioButton* automatic_ = nullptr;
  bool declarative_ = false;
  bool restrict_ = false;
  tDataModel* model_;  // counted reference; null for a new model
};
