#pragma once
// tViewDifferenceDialog: two SQL texts of one view side by side with their differences marked,
// the statement generated from the view's definition on the left and the free-form statement
// it was parsed from on the right. It changes nothing in the model; only a font the user picks
// outlives it, in the main window's shared style table, so that later comparisons use it too.
//
// Owner: its caller, which runs it modally and releases it.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tPushButton;
class tTextDiffControl;

class tViewDifferenceDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070071;
  // The style table's slot of the comparison's font.
  static constexpr int32_t kFontStyleIndex = 82;

  tViewDifferenceDialog(tWindow* owner, const tStr& leftText, const tStr& rightText);
  int32_t ClassId() const override { return kClassId; }

  bool OnCloseClicked(tClassX* sender = nullptr, int32_t value = 0);
  bool ToggleMode(tClassX* sender = nullptr, int32_t value = 0);
  bool ChooseFont(tClassX* sender = nullptr, int32_t value = 0);

  tTextDiffControl* GetDiffControl() const { return diff_; }
  tPushButton* GetCloseButton() const { return close_; }
  tPushButton* GetModeButton() const { return mode_; }
  tPushButton* GetFontButton() const { return font_; }

 private:
  tTextDiffControl* diff_ = nullptr;  // a child, not counted
  tPushButton* close_ = nullptr;      // children, not counted
  tPushButton* mode_ = nullptr;
  tPushButton* font_ = nullptr;
};
