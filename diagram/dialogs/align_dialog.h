#pragma once
// tAlignDialog: "Align", horizontal and vertical alignment and equal spacing of a diagram's marked
// objects, optionally against a reference object (then without equal spacing).

#include <cstdint>
#include <vector>

#include "gui/dialog.h"

class tErd;
class tErdObj;
class tRadioButton;

// One step OK takes on the diagram, in the order they are taken.
struct tAlignStep {
  bool spacing = false;  // equal spacing rather than alignment
  int32_t mode = 0;      // alignment mode (0 tops, 1 left, 2 right, 3 bottoms), or 1 = vertical spacing
  bool operator==(const tAlignStep&) const = default;
};
// horizontal and vertical: 0 no change, 1 left sides / tops, 2 right sides / bottoms, 3 space
// equally.
std::vector<tAlignStep> align_steps(int32_t horizontal, int32_t vertical);

// Owner: its runner. Holds the document counted until cleaned up; the reference object is the
// document's.
class tAlignDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070080;
  static constexpr uint16_t kHelpTopic = 2000;

  tAlignDialog(tWindow* owner, tErd* document, tErdObj* reference);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  tRadioButton* GetHorizontal(int32_t choice) const { return horizontal_[choice]; }
  tRadioButton* GetVertical(int32_t choice) const { return vertical_[choice]; }

  bool OnOk(tClassX*, int32_t);

 private:
  tRadioButton* horizontal_[4] = {};
  tRadioButton* vertical_[4] = {};
  tErd* document_ = nullptr;      // counted
  tErdObj* reference_ = nullptr;  // not counted: an object of the document
};

// Runs "Align" over the main window for the diagram (the runner the program installs).
void run_align_dialog_for(tErd& diagram, tErdObj* reference);
