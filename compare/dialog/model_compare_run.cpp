/*
 * Turns the two agents into data models, builds one counted comparison over them and lends it to
 * the modal dialog, so the change flag is read from the same object the user worked on.
 */
#include "compare/dialog/model_compare_run.h"

#include "compare/dialog/compare_select_dialog.h"
#include "compare/dialog/model_compare_dialog.h"
#include "compare/model_compare.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/main_view.h"

bool run_model_compare(tWindow* parent, tErdAgent* self, tErdAgent* other, tErd* diagram, int32_t flag,
                       bool& differences, bool& changed) {
  // Cleared before the first early return, so a failed call leaves both results false.
  differences = false;
  changed = false;
  tDataModel* current = self != nullptr ? self->GetDataModel() : nullptr;
  tDataModel* compared = other != nullptr ? other->GetDataModel() : nullptr;
  if (current == nullptr || compared == nullptr) return false;
  // The host outlives the engine: the engine is cleaned up before this frame ends.
  tCompareSelectDialogHost host(parent);
  tRef<tModelCompare> compare(new tModelCompare(current, compared, diagram, flag != 0, &host));
  if (!compare->Build(true)) return false;
  pModelCompareObject_tCollect* results = compare->Results();
  differences = results != nullptr && results->Count() > 0;
  if (differences) {
    tRef<tModelCompareDialog> dialog(new tModelCompareDialog(parent, compare.Get()));
    dialog->Execute(false);
    // The counted reference keeps the object readable after the modal loop, even if the dialog is
    // already dead by then.
    if (!dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
    if (tMainView* view = main_view()) view->RefreshActiveChild();
  }
  // Read only after the dialog has ended, because a merge runs from inside it.
  changed = compare->IsChanged();
  return true;
}
