#pragma once
// tPreferencesGeneralDialog: the "General" page of the Settings sheet: the general switches, the
// default database system (the active, supported systems of the program-wide DDDBMS), the
// default maximum width of descriptions, the delete confirmations and the two optional features.

#include <cstdint>

#include "app/settings/preferences_page.h"

class tCheckBox;
class tEditComboBox;

// Owner: the sheet. Reads the frame's settings while it is built; writes them only on apply.
class tPreferencesGeneralDialog : public tPreferencesPage {
 public:
  static constexpr int32_t kClassId = 200070004;
  // The widths of descriptions the settings load accepts.
  static constexpr int32_t kMinimumWidth = 20;
  static constexpr int32_t kMaximumWidth = 1000;

  explicit tPreferencesGeneralDialog(tDalvoView* frame);
  ~tPreferencesGeneralDialog() override;
  int32_t ClassId() const override { return kClassId; }
  bool CanApply(tPropertySheetDialog* sheet, bool accepting) override;

  tEditComboBox* GetDbmsBox() const { return dbmsBox_; }
  tEditLine* GetWidthEdit() const { return widthEdit_; }
  tCheckBox* GetCheckBox(const char* key) const;  // by the setting it shows; null when none

 private:
  void FillDbmsList();
  void RelayoutDiagrams();

  struct tSwitch {
    const char* key;
    bool* setting;
    tCheckBox* box;
  };
  tSwitch switches_[10];
  tEditComboBox* dbmsBox_ = nullptr;  // not counted: children
  tEditLine* widthEdit_ = nullptr;
};
