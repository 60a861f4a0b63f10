/*
 * Runs three modal dialogs for callers that reach them only through functions set by
 * install_diagram_dialogs. Each runner prepares the dialog's lists, executes it, takes the results
 * while the dialog still exists, then kills it and returns true only for the result 1. The pick
 * runner works on copies and rebuilds the caller's choice after OK, whereas the diagram elements
 * runner hands the caller's own lists to the dialog.
 */
#include "app/startup/diagram_dialog_runners.h"

#include <string>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "diagram/dialogs/goto_dialog.h"
#include "diagram/dialogs/members_dialog.h"
#include "diagram/document/erd.h"
#include "diagram/document/object_diagrams.h"
#include "diagram/elements/erd_diagram.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/num_list.h"
#include "gui/app_view.h"

// Positions count from 1 in both lists, and empty places are skipped. The kinds, keys and diagram
// names are copied into plain objects for the dialog. On cancel the key becomes 0 and the
// diagram's name is left as it was.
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
  // Without a current diagram there is no agent, and the dialog is given a null model.
  tErdAgent* agent = current != nullptr ? current->GetAgent() : nullptr;
  tRef<tGotoDialog> dialog(
      new tGotoDialog(app_view(), objects, agent != nullptr ? agent->GetDataModel() : nullptr, current));
  const bool accepted = dialog->Execute(false) == 1;
  key = accepted ? dialog->GetChoice(diagram) : 0;
  dialog->Kill();
  return accepted;
}

bool run_pick_dialog_window(tPickChoice& choice) {
  // Each entry is known to the dialog by its place in one list of both sides, so that entries of
  // two kinds with the same number stay apart and each keeps its kind and order.
  struct tEntry {
    std::string label;
    int32_t number;
    int32_t kind;
    int32_t order;
  };
  std::vector<tEntry> entries;
  tStringList selectedNames, availableNames;
  tNumList selectedKeys(false), availableKeys(false), selectedOrder(false), availableOrder(false);
  const auto add_side = [&](const tPickSide& side, tStringList& names, tNumList& keys, tNumList& order) {
    for (size_t index = 0; index < side.labels.size(); ++index) {
      // The labels set the number of entries; the other lists may be shorter. A missing order
      // falls back to the index within its side, a missing number or kind to 0.
      const int32_t place = index < side.order.size() ? side.order[index] : static_cast<int32_t>(index);
      entries.push_back({side.labels[index], index < side.numbers.size() ? side.numbers[index] : 0,
                         index < side.kinds.size() ? side.kinds[index] : 0, place});
      names.Add(tStr(side.labels[index].c_str()));
      // The key is the entry's index, so it is taken after the push. With two selected entries and
      // one available, the keys are 0 and 1, then 2.
      keys.Push(static_cast<int32_t>(entries.size() - 1));
      order.Push(place);
    }
  };
  add_side(choice.selected, selectedNames, selectedKeys, selectedOrder);
  add_side(choice.available, availableNames, availableKeys, availableOrder);
  tRef<tMembersDialog> dialog(new tMembersDialog(
      app_view(), tStr(choice.caption.c_str()), tStr(choice.itemWord.c_str()), &selectedNames,
      &availableNames, &selectedKeys, &availableKeys, &selectedOrder, &availableOrder));
  if (choice.helpTopic != 0) dialog->SetHelpTopic(static_cast<uint16_t>(choice.helpTopic));
  const bool accepted = dialog->Execute(false) == 1;
  dialog->Kill();
  // Returning before the rebuild leaves the caller's choice untouched on cancel.
  if (!accepted) return false;
  // Follows the keys the dialog left in each list: if key 2 has moved to the selected side,
  // entries[2] brings its label, number, kind and original order along. Clearing the side first
  // loses nothing, since entries holds copies.
  const auto rebuild = [&](tPickSide& side, const tNumList& keys) {
    side = tPickSide{};
    for (int32_t index = 0; index < keys.Count(); ++index) {
      const tEntry& entry = entries[static_cast<size_t>(keys.Get(index))];
      side.labels.push_back(entry.label);
      side.numbers.push_back(entry.number);
      side.kinds.push_back(entry.kind);
      side.order.push_back(entry.order);
    }
  };
  rebuild(choice.selected, selectedKeys);
  rebuild(choice.available, availableKeys);
  return true;
}

bool run_diagram_elements_window(tDiagramElementsChoice& choice) {
  tRef<tMembersDialog> dialog(new tMembersDialog(
      app_view(), choice.caption, choice.itemWord, choice.selectedNames.Get(), choice.availableNames.Get(),
      &choice.selectedNumbers, &choice.availableNumbers, &choice.selectedOrder, &choice.availableOrder));
  const bool accepted = dialog->Execute(false) == 1;
  if (accepted) {
    // The two options are copied only on OK, and before Kill ends the dialog.
    choice.hideAdded = dialog->GetHideAdded();
    choice.displayRemoved = dialog->GetDisplayRemoved();
  }
  dialog->Kill();
  return accepted;
}

void install_diagram_dialogs() {
  set_goto_chooser(run_goto_dialog);
  set_pick_answerer(run_pick_dialog_window);
  set_diagram_elements_dialog(run_diagram_elements_window);
}
