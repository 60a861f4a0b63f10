#pragma once
// tChangeTargetDbmsDialog ("Copy Model As"): the new model's name, target database system and
// folder for copying the open model, and which kinds of objects that cannot be carried over to
// another system are copied unchanged.

#include <cstdint>

#include "app/dialogs/model_dialog_kit.h"

class tCheckBox;
class tComboBox;
class tDataModel;
class tEditLine;

// What an accepted dialog hands out.
struct tCopyModelAnswers {
  tString name;
  tString dbms;
  tString location;  // empty: the data folder and the new name, completed by the caller
  bool procedures = false;
  bool checks = false;
  bool views = false;
  bool defaults = false;
  bool triggers = false;
};

// Owner: its maker.
class tChangeTargetDbmsDialog : public tModelDialog {
 public:
  static constexpr int32_t kClassId = 200070029;
  static constexpr uint16_t kHelpTopic = 1020;
  static constexpr int32_t kNameLimit = 30;

  tChangeTargetDbmsDialog(tWindow* parent, tDataModel* model);
  ~tChangeTargetDbmsDialog() override;
  int32_t ClassId() const override { return kClassId; }

  tCopyModelAnswers GetResults();

  tEditLine* GetNameField() const { return name_; }
  tComboBox* GetTargetList() const { return target_; }
  tEditLine* GetLocationField() const { return location_; }
  tCheckBox* GetDefaultsBox() const { return defaults_; }
  tCheckBox* GetChecksBox() const { return checks_; }
  tCheckBox* GetViewsBox() const { return views_; }
  tCheckBox* GetTriggersBox() const { return triggers_; }
  tCheckBox* GetProceduresBox() const { return procedures_; }

  bool OnOk(tClassX*, int32_t);
  bool OnDbmsChanged(tClassX*, int32_t);
  bool OnBrowse(tClassX*, int32_t);

 private:
  tTmpStr ModelDbms();

  tEditLine* name_ = nullptr;  // not counted: children
  tComboBox* target_ = nullptr;
  tEditLine* location_ = nullptr;
  tCheckBox* defaults_ = nullptr;
  tCheckBox* checks_ = nullptr;
  tCheckBox* views_ = nullptr;
  tCheckBox* triggers_ = nullptr;
  tCheckBox* procedures_ = nullptr;
  tDataModel* model_;  // counted reference
};
