#pragma once
// tPreferencesDisplayDialog: the "Display" page of the Settings sheet: what entity boxes show,
// how relationships are labelled, the grid and its spacing, the title box and the print layout.
// It only stores the settings; the diagrams take them when they are next drawn.

#include <cstdint>

#include "app/settings/preferences_page.h"

class tCheckBox;
class tRadioButton;

// Owner: the sheet. Invariant: printLayout_ is the print-layout state the user chose last; the
// box shows it while the grid is off and is unchecked and disabled while the grid is on.
class tPreferencesDisplayDialog : public tPreferencesPage {
 public:
  static constexpr int32_t kClassId = 200070081;
  // The grid spacings the settings load accepts.
  static constexpr int32_t kMinimumGrid = 1;
  static constexpr int32_t kMaximumGrid = 100;

  explicit tPreferencesDisplayDialog(tDalvoView* frame);
  ~tPreferencesDisplayDialog() override;
  int32_t ClassId() const override { return kClassId; }
  bool CanApply(tPropertySheetDialog* sheet, bool accepting) override;

  tCheckBox* GetOptionBox(int32_t position) const { return options_[position]; }  // 0 to 5
  tCheckBox* GetLabelBox() const { return label_; }
  tRadioButton* GetTitleTextButton() const { return titleText_; }
  tRadioButton* GetIntegrityButton() const { return integrity_; }
  tCheckBox* GetGridBox() const { return grid_; }
  tCheckBox* GetSnapBox() const { return snap_; }
  tEditLine* GetGridWidthEdit() const { return gridX_; }
  tEditLine* GetGridHeightEdit() const { return gridY_; }
  tCheckBox* GetTitleBox() const { return titleBox_; }
  tCheckBox* GetPrintLayoutBox() const { return printLayout_; }

 private:
  bool OnLabelClicked(tClassX*, int32_t);
  bool OnGridClicked(tClassX*, int32_t);
  bool OnPrintLayoutClicked(tClassX*, int32_t);

  tCheckBox* options_[6] = {};  // not counted: children
  tCheckBox* label_ = nullptr;
  tRadioButton* titleText_ = nullptr;
  tRadioButton* integrity_ = nullptr;
  tCheckBox* grid_ = nullptr;
  tCheckBox* snap_ = nullptr;
  tEditLine* gridX_ = nullptr;
  tEditLine* gridY_ = nullptr;
  tCheckBox* titleBox_ = nullptr;
  tCheckBox* printLayout_ = nullptr;
  bool printLayoutState_ = false;
};
