#pragma once
// tCheckDataDialog ("Check Data Integrity"): which kinds of checks the data-integrity check runs
// and for which entities. Both choices live in the model, where the check template reads them:
// the ten options in the model's settings (each "T" or "F", written the moment a box is
// clicked, whatever way the dialog closes), the entities in the model's check entity list
// (empty: every entity; the single value -1: a list was asked for and no entity chosen).
//
// Owner: its caller, which runs it with Execute; result kCheck when "Check..." ended it (the one
// result that starts a check), 1 for "&Close", 0 when the window was closed otherwise. Holds the
// model counted from construction to destruction.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;
class tDataModel;
class tPushButton;
class tRadioButton;

class tCheckDataDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070048;
  static constexpr uint16_t kHelpTopic = 997;
  static constexpr int32_t kCheck = 2;
  // The check entity list's value for a list with no entity in it.
  static constexpr int32_t kNoEntity = -1;

  // The option boxes in the order they stand (group by group, then "Detailed Report").
  static constexpr int32_t kOptionCount = 10;
  struct tOption {
    const char* field;  // the settings field
    const char* text;   // the box's caption
  };
  static const tOption kOptions[kOptionCount];

  tCheckDataDialog(tWindow* parent, tDataModel* model);
  ~tCheckDataDialog() override;
  int32_t ClassId() const override { return kClassId; }

  // Handlers; an option box's value is its index in kOptions.
  bool OnOption(tClassX* sender, int32_t option);
  bool OnAll(tClassX*, int32_t);
  bool OnList(tClassX*, int32_t);
  bool OnChoose(tClassX*, int32_t);
  bool OnCheck(tClassX*, int32_t);
  bool OnCloseButton(tClassX*, int32_t);

  // The controls, for tests.
  tCheckBox* GetOptionBox(int32_t option) const { return options_[option]; }
  tRadioButton* GetAllButton() const { return all_; }
  tRadioButton* GetListButton() const { return list_; }
  tPushButton* GetChooseButton() const { return choose_; }
  tPushButton* GetCheckButton() const { return check_; }
  tPushButton* GetCloseButton() const { return close_; }
  tPushButton* GetHelpButton() const { return help_; }

 private:
  void LoadOptions();
  void ShowEntityChoice();

  tDataModel* model_;  // counted
  // Child windows, owned by the dialog.
  tCheckBox* options_[kOptionCount] = {};
  tRadioButton* all_ = nullptr;
  tRadioButton* list_ = nullptr;
  tPushButton* choose_ = nullptr;
  tPushButton* check_ = nullptr;
  tPushButton* close_ = nullptr;
  tPushButton* help_ = nullptr;
};
