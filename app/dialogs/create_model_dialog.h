#pragma once
// tCreateModelDialog ("New Model"): where a new model's content comes from, its name, its
// database system and its settings, validated before the caller makes the model.

#include <cstdint>
#include <map>
#include <string>

#include "app/dialogs/model_dialog_kit.h"
#include "app/dialogs/model_settings_dialog.h"

class tComboBox;
class tEditLine;
class tPushButton;
class tRadioButton;

// Owner: its maker. The result of an accepted run is "N" when primary keys are assigned
// automatically, else "P"; 0 when cancelled. Invariant: every line of the DBMS list has its
// entry in lineFlags_, found by the line's text (so the sorted list cannot part a line from it).
class tCreateModelDialog : public tModelDialog {
 public:
  static constexpr int32_t kClassId = 200070010;
  static constexpr uint16_t kHelpTopic = 320;
  static constexpr int32_t kNameLimit = 30;
  enum tSource : int32_t { kNewModel = 0, kReverseEngineer = 1, kImport = 2 };

  explicit tCreateModelDialog(tWindow* parent);
  int32_t ClassId() const override { return kClassId; }

  tString GetModelName();
  const tString& GetDbms() const { return dbms_; }
  // The folder from the settings, trimmed, or the data folder and the name; no trailing
  // backslash.
  tTmpStr GetModelFolder();
  // True when the RI implementation is declarative; triggers tells whether it is triggers.
  bool GetRiImplementation(bool& triggers) const;
  char GetMigration() const { return settings_.autoCreateFk ? 'M' : 'A'; }
  bool IsAutoCreatePi() const { return settings_.autoCreatePi; }
  bool IsAutoCreateFi() const { return settings_.autoCreateFi; }
  bool IsSeparatePiFi() const { return settings_.separatePiFi; }
  bool IsAutomaticPk() const { return settings_.automaticPk; }
  int32_t GetSource();

  tEditLine* GetNameField() const { return name_; }
  tComboBox* GetDbmsList() const { return dbmsList_; }
  tPushButton* GetOkButton() const { return ok_; }
  tRadioButton* GetSourceRadio(int32_t source) const { return sources_[source]; }

  bool OnNameChanged(tClassX*, int32_t);
  bool OnSourceChanged(tClassX*, int32_t);
  bool OnDbmsSelected(tClassX*, int32_t);
  bool OnModelSettings(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

 private:
  struct tDbmsFlags {
    bool sql = true;
    bool triggers = true;
  };
  void FillDbmsList();

  tRadioButton* sources_[3] = {};  // not counted: children
  tEditLine* name_ = nullptr;
  tComboBox* dbmsList_ = nullptr;
  tPushButton* ok_ = nullptr;
  tString dbms_;
  tModelSettings settings_;  // location: the kept model folder
  std::map<std::string, tDbmsFlags> lineFlags_;
};
