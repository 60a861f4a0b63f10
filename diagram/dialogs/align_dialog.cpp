/*
 * Turns one radio choice per axis into a short list of steps and carries them out on the diagram's
 * marked objects on OK. OnOk reads both radio groups through checked_choice, align_steps maps the
 * two numbers to steps, and each step becomes one alignment or spacing call on the document. The
 * dialog keeps a count on the document from its constructor until Cleanup.
 */
#include "diagram/dialogs/align_dialog.h"

#include "diagram/document/erd.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/main_view.h"
#include "gui/view.h"

namespace {

int32_t checked_choice(tRadioButton* const (&radios)[4]) {
  for (int32_t choice = 0; choice < 4; ++choice)
    if (radios[choice]->GetCheck()) return choice;
  return 0;
}

}  // namespace

// Horizontal steps come before vertical ones, and a choice outside 1 to 3 adds no step. Radio
// numbers are not alignment modes: vertical 1 becomes mode 0. For example, horizontal 2 with
// vertical 3 gives {false, 2}, then {true, 1}.
std::vector<tAlignStep> align_steps(int32_t horizontal, int32_t vertical) {
  std::vector<tAlignStep> steps;
  if (horizontal == 1) steps.push_back({false, 1});
  if (horizontal == 2) steps.push_back({false, 2});
  if (horizontal == 3) steps.push_back({true, 0});
  if (vertical == 1) steps.push_back({false, 0});
  if (vertical == 2) steps.push_back({false, 3});
  if (vertical == 3) steps.push_back({true, 1});
  return steps;
}

tAlignDialog::tAlignDialog(tWindow* owner, tErd* document, tErdObj* reference)
    : tDialog(tRect{0, 0, 174, 105}, owner), document_(document), reference_(reference) {
  if (document_ != nullptr) document_->AddRef();
  SetText("Align");
  tDialogControls make(this);
  make.OkCancelHelp(7, 85, 50, 55, make_handler(&tAlignDialog::OnOk));
  const char* horizontalTexts[] = {"No Change", "Left Sides", "Right sides", "Space Equally"};
  const char* verticalTexts[] = {"No Change", "Tops", "Bottoms", "Space Equally"};
  make.Group(7, 7, 77, 72, tStr("Horizontal"));
  for (int32_t choice = 0; choice < 4; ++choice)
    horizontal_[choice] = make.Radio(14, 20 + 14 * choice, 66, 10, tStr(horizontalTexts[choice]));
  make.Group(90, 7, 77, 72, tStr("Vertical"));
  for (int32_t choice = 0; choice < 4; ++choice)
    vertical_[choice] = make.Radio(97, 20 + 14 * choice, 66, 10, tStr(verticalTexts[choice]));
  make.EndGroup();
  horizontal_[0]->SetCheck(true);
  vertical_[0]->SetCheck(true);
  // No Change starts checked, so with these two radios disabled OK yields alignment steps only.
  if (reference_ != nullptr) {
    horizontal_[3]->Enable(false);
    vertical_[3]->Enable(false);
  }
  SetHelpTopic(kHelpTopic);
  if (owner != nullptr) CenterInParent();
}

void tAlignDialog::Cleanup() {
  // Clearing the pointer after the release keeps a second call from releasing twice, and makes a
  // later OnOk skip the diagram.
  if (document_ != nullptr) document_->Release();
  document_ = nullptr;
  tDialog::Cleanup();
}

bool tAlignDialog::OnOk(tClassX*, int32_t) {
  if (document_ != nullptr) {
    for (const tAlignStep& step : align_steps(checked_choice(horizontal_), checked_choice(vertical_))) {
      if (step.spacing)
        document_->SpaceSelectionEvenly(step.mode == 1);
      else
        document_->AlignSelection(step.mode, reference_);
    }
  }
  Accept();
  return true;
}

void run_align_dialog_for(tErd& diagram, tErdObj* reference) {
  tWindow* owner = main_view() != nullptr ? main_view()->AsView() : nullptr;
  tRef<tAlignDialog> dialog(new tAlignDialog(owner, &diagram, reference));
  dialog->Execute(true);
}
