#include "dialogs/dictionary_dialog_runners.h"

#include <string>
#include <vector>

#include "agents/edit_dialogs.h"
#include "agents/pick_dialog_seam.h"
#include "dialogs/create_entity_dialog.h"
#include "dialogs/pick_dialog.h"
#include "dialogs/rel_entities_dialog.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/app_view.h"
#include "gui/gui.h"

namespace {

// The new-entity command's question with the values it holds; OK hands the entered ones back.
class tCreateEntityWindow : public tCreateEntityPrompt {
 public:
  bool Run(tDataModel* model, const tStr& caption, int32_t, int32_t, tNewEntityValues& values) override {
    tRef<tCreateEntityDialog> dialog(new tCreateEntityDialog(app_view(), model, caption));
    dialog->SetSurrogate(values.numerator);
    dialog->SetName(values.name);
    dialog->SetLongName(values.title);
    if (values.dbms.Trim().Length() > 0) {
      dialog->SelectDbms(tString(values.dbms.Trim()));
      // Mended: reopened after a refusal with a system chosen, the name kept the model's
      // length, so a name too long for the chosen system could be typed and stored.
      dialog->ApplyNameLimit();
    }
    const bool accepted = dialog->Execute(false) == 1;
    if (accepted) {
      values.name = dialog->GetName();
      values.numerator = dialog->GetSurrogate();
      values.title = dialog->GetLongName();
      values.dbms = dialog->GetDbms();
    }
    dialog->Kill();
    return accepted;
  }
};

// The relationship command's choice of its ends among the candidates; OK with an entity on
// each side gives them.
class tRelEntitiesWindow : public tRelEntitiesPrompt {
 public:
  bool Run(tDataModel* model, const tNumList& parents, const tNumList& children, int32_t& parent,
           int32_t& child) override {
    tRef<tRelEntitiesDialog> dialog(new tRelEntitiesDialog(app_view(), model, parents, children));
    const bool accepted =
        dialog->Execute(false) == 1 && dialog->GetParentId() > 0 && dialog->GetChildId() > 0;
    if (accepted) {
      parent = dialog->GetParentId();
      child = dialog->GetChildId();
    }
    dialog->Kill();
    return accepted;
  }
};

}  // namespace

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
  tRef<tStringList> selectedNames(new tStringList), availableNames(new tStringList);
  tRef<tNumList> selectedKeys(new tNumList(false)), availableKeys(new tNumList(false));
  tRef<tNumList> selectedOrder(new tNumList(false)), availableOrder(new tNumList(false));
  const auto add_side = [&](const tPickSide& side, tStringList& names, tNumList& keys, tNumList& order) {
    for (size_t index = 0; index < side.labels.size(); ++index) {
      const int32_t place = index < side.order.size() ? side.order[index] : static_cast<int32_t>(index);
      entries.push_back({side.labels[index], index < side.numbers.size() ? side.numbers[index] : 0,
                         index < side.kinds.size() ? side.kinds[index] : 0, place});
      names.Add(tStr(side.labels[index].c_str()));
      keys.Push(static_cast<int32_t>(entries.size() - 1));
      order.Push(place);
    }
  };
  add_side(choice.selected, *selectedNames, *selectedKeys, *selectedOrder);
  add_side(choice.available, *availableNames, *availableKeys, *availableOrder);
  // Mended: the picker belonged to the main window even when a browser asked for it, and the
  // main window took the keyboard and came over the browser when it closed. The window the user
  // works in owns it and is active again afterwards.
  tWindow* owner = tGUI::Get().FindWindowObject(GetActiveWindow());
  while (owner != nullptr && !owner->IsTopLevel()) owner = owner->GetParent();
  if (owner == nullptr) owner = app_view();
  tRef<tPickDialog> dialog(new tPickDialog(owner, tStr(choice.caption.c_str()), tStr(choice.itemWord.c_str()),
                                           selectedNames.Get(), availableNames.Get(), selectedKeys.Get(),
                                           availableKeys.Get(), selectedOrder.Get(), availableOrder.Get()));
  if (choice.helpTopic != 0) dialog->SetHelpTopic(static_cast<uint16_t>(choice.helpTopic));
  const bool accepted = dialog->Execute(false) == 1;
  dialog->Kill();
  if (owner != nullptr && owner->GetHandle() != nullptr) SetActiveWindow(owner->GetHandle());
  if (!accepted) return false;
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
  rebuild(choice.selected, *selectedKeys);
  rebuild(choice.available, *availableKeys);
  return true;
}

tCreateEntityPrompt& create_entity_window() {
  static tCreateEntityWindow window;
  return window;
}

tRelEntitiesPrompt& rel_entities_window() {
  static tRelEntitiesWindow window;
  return window;
}
