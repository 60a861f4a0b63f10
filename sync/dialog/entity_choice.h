#pragma once
// The entity part that the selection dialogs before a synchronisation and before a model
// comparison share: a group with the multiple-selection list of the model's entities, the three
// entity modes (every box of the diagram, its selected boxes, the list's selection) and Select All
// / Invert Selection / UnSelect All beside them. The controls are children of the dialog, which
// owns them; these helpers place them, fill the list and read the choice.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "foundation/string.h"
#include "gui/handler.h"

class tClassX;
class tDialog;
class tDialogControls;
class tErd;
class tMultiListBox;
class tPushButton;
class tRadioButton;

// The entity modes in the order the radio buttons stand; each button passes its position to the
// mode handler.
enum tEntityChoiceMode : int32_t {
  kChoiceAllInDiagram,
  kChoiceSelectedInDiagram,
  kChoiceSelectedInList,
  kChoiceModeCount
};

// The controls of the part, not counted: children of the dialog.
struct tEntityChoiceControls {
  tMultiListBox* list = nullptr;
  tRadioButton* modes[kChoiceModeCount] = {};
  tPushButton* selectAll = nullptr;
  tPushButton* invert = nullptr;
  tPushButton* unselectAll = nullptr;
};

// Where the part stands, in dialog units: the group's corner and size, the list's size (its
// corner is 7, 11 into the group) and the columns of the radio and push buttons from the group's
// corner.
struct tEntityChoiceLayout {
  int32_t x, y, width, height;
  int32_t listWidth, listHeight;
  int32_t radioX, buttonX;
  const char* title;
};

// The dialog's handlers the controls are bound to.
struct tEntityChoiceHandlers {
  tHandler listChanged, modeClicked, selectAll, invert, unselectAll;
};

// Makes the group and its controls on the dialog (the group ends with the part's last control
// joined to it, as tDialogControls::Group leaves it).
tEntityChoiceControls place_entity_choice(tDialog* dialog, tDialogControls& controls,
                                          const tEntityChoiceLayout& layout,
                                          const tEntityChoiceHandlers& handlers);

// The list and its three buttons take input only while the list's mode is chosen.
void enable_entity_list(const tEntityChoiceControls& controls, bool listMode);

// The entity identifier an element of the diagram stands for; 0 for any other element.
int32_t diagram_entity_of(tClassX* element);

// The entity boxes of the diagram (may be null): of the whole graph with `everyBox`, else of the
// multiple selection, or of the current selection when that is empty and `orSelected`.
std::vector<int32_t> diagram_entities(tErd* diagram, bool everyBox, bool orSelected);

// The identifiers of the list's selected items in list order; `listedIds` holds every item's.
std::vector<int32_t> listed_selection(tMultiListBox* list, const std::vector<int32_t>& listedIds);

// Fills the list anew, one Add per entity in the order shown; the entities in `chosen` come
// selected and the caret stands on the first of them once Finish is called.
class tEntityListFill {
 public:
  tEntityListFill(tMultiListBox* list, std::vector<int32_t>& listedIds,
                  const std::unordered_set<int32_t>& chosen);
  void Add(int32_t id, const tStr& name);
  void Finish();

 private:
  tMultiListBox* list_;                        // borrowed
  std::vector<int32_t>& listedIds_;            // borrowed: the dialog's
  const std::unordered_set<int32_t>& chosen_;  // borrowed: the dialog's
  int32_t firstSelected_ = 0;
};
