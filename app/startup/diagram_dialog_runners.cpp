#include "app/startup/diagram_dialog_runners.h"

#include <string>
#include <vector>

#include "diagram/dialogs/goto_dialog.h"
#include "diagram/dialogs/members_dialog.h"
#include "diagram/document/erd.h"
#include "diagram/document/object_diagrams.h"
#include "diagram/elements/erd_diagram.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/num_list.h"
#include "gui/app_view.h"

bool run_goto_dialog(tObjectDiagramsList& list, tErd* current, int32_t& key, tString& diagram) {
  tGotoObjects objects;
  for (int32_t position = 1; position <= list.Count(); ++position) {
    tObjectDiagrams* element = list.ItemAt(position);
    if (element == nullptr) continue;
    tGotoObject object{element->kind, element->key, {}};
    for (int32_t at = 1; at <= element->diagrams.Count(); ++at)
      object.diagrams.emplace_back(element->diagrams.At(at)->Str());
    objects.push_back(std::move(object));
  }
  tErdAgent* agent = current != nullptr ? current->GetAgent() : nullptr;
  tRef<tGotoDialog> dialog(
      new tGotoDialog(app_view(), objects, agent != nullptr ? agent->GetDataModel() : nullptr, current));
  const bool accepted = dialog->Execute(false) == 1;
  key = accepted ? dialog->GetChoice(diagram) : 0;
  dialog->Kill();
  return accepted;
}

bool run_diagram_elements_window(tDiagramElementsChoice& choice) {
  tRef<tMembersDialog> dialog(new tMembersDialog(
      app_view(), choice.caption, choice.itemWord, choice.selectedNames.Get(), choice.availableNames.Get(),
      &choice.selectedNumbers, &choice.availableNumbers, &choice.selectedOrder, &choice.availableOrder));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) {
    choice.hideAdded = dialog->GetHideAdded();
    choice.displayRemoved = dialog->GetDisplayRemoved();
  }
  dialog->Kill();
  return accepted;
}

void install_diagram_dialogs() {
  set_goto_chooser(run_goto_dialog);
  set_diagram_elements_dialog(run_diagram_elements_window);
}
