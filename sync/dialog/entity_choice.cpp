/*
 * Builds a group of list, radio and push buttons for choosing entities, and turns the choice into
 * entity identifiers. These come either from a diagram, whose elements are filtered down to entity
 * boxes, or from the list, whose items carry no identifier: a vector beside it does, so item n
 * belongs to index n - 1. tEntityListFill builds list and vector together, and listed_selection
 * relies on their staying in step.
 */
#include "sync/dialog/entity_choice.h"

#include <initializer_list>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/notices/obj_key.h"
#include "foundation/collect.h"
#include "graphics/graph.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/dialog_controls.h"
#include "gui/group_box.h"
#include "gui/list_box.h"

tEntityChoiceControls place_entity_choice(tDialog* dialog, tDialogControls& controls,
                                          const tEntityChoiceLayout& layout,
                                          const tEntityChoiceHandlers& handlers) {
  tEntityChoiceControls made;
  tGroupBox* group = controls.Group(layout.x, layout.y, layout.width, layout.height, tStr(layout.title));
  {
    // The list is a child of the group, not of the dialog, so its area, computed in the dialog's
    // coordinates, is shifted by the group's corner.
    const tRect box = group->GetAreaInParent();
    tRect area = controls.Area(layout.x + 7, layout.y + 11, layout.listWidth, layout.listHeight);
    area.x -= box.x;
    area.y -= box.y;
    // Every click toggles an item, as in a plain multiple-selection list.
    made.list = new tMultiListBox(area, group);
    made.list->SetHandlers(dialog, handlers.listChanged, nullptr, 0);
  }
  const struct {
    tEntityChoiceMode mode;
    const char* text;
    int32_t y, width;
  } radios[] = {{kChoiceAllInDiagram, "All in Diagram", 11, 60},
                {kChoiceSelectedInDiagram, "Selected in Diagram", 25, 83},
                {kChoiceSelectedInList, "Selected in List", 39, 64}};
  // The mode is both the index in modes and the argument handed to modeClicked.
  for (const auto& radio : radios)
    made.modes[radio.mode] = controls.Radio(layout.x + layout.radioX, layout.y + radio.y, radio.width, 10,
                                            tStr(radio.text), handlers.modeClicked, radio.mode);
  made.selectAll =
      controls.Push(layout.x + layout.buttonX, layout.y + 53, 62, 14, tStr("Select All"), handlers.selectAll);
  made.invert = controls.Push(layout.x + layout.buttonX, layout.y + 71, 62, 14, tStr("Invert Selection"),
                              handlers.invert);
  made.unselectAll = controls.Push(layout.x + layout.buttonX, layout.y + 89, 62, 14, tStr("UnSelect All"),
                                   handlers.unselectAll);
  return made;
}

void enable_entity_list(const tEntityChoiceControls& controls, bool listMode) {
  for (tWindow* control : std::initializer_list<tWindow*>{controls.list, controls.selectAll, controls.invert,
                                                          controls.unselectAll})
    control->Enable(listMode);
}

int32_t diagram_entity_of(tClassX* element) {
  auto* box = dynamic_cast<tErdObj*>(element);
  // A null element fails the cast as well and gives 0.
  if (box == nullptr || box->GetKind() != kErdEntity) return 0;
  const tObjKey key = box->GetKey();
  // A number is taken only from a key of entity kind; 0 means no entity, and diagram_entities
  // drops it.
  return key.GetKind() == tObjKey::kEntity ? key.GetNumber() : 0;
}

std::vector<int32_t> diagram_entities(tErd* diagram, bool everyBox, bool orSelected) {
  std::vector<int32_t> ids;
  if (diagram == nullptr) return ids;
  if (everyBox) {
    tCollIterOf<tVertex> vertices(diagram->GetGraph().GetVertices());
    while (tVertex* vertex = vertices.Next())
      if (const int32_t id = diagram_entity_of(vertex->GetObject())) ids.push_back(id);
    return ids;
  }
  tRef<tCollect> selection(diagram->GetMultipleSelection());
  // The current selection is a fallback: with elements in the multiple selection it is not looked
  // at, even if none of them is an entity.
  if (orSelected && selection->Count() == 0) {
    if (const int32_t id = diagram_entity_of(diagram->GetSelectedObject())) ids.push_back(id);
    return ids;
  }
  tCollIter elements(selection.Get());
  while (tClassX* element = elements.Next())
    if (const int32_t id = diagram_entity_of(element)) ids.push_back(id);
  return ids;
}

// Expects listedIds to cover each item. With identifiers 7, 9, 12 and items 1 and 3 selected, the
// result is 7, 12.
std::vector<int32_t> listed_selection(tMultiListBox* list, const std::vector<int32_t>& listedIds) {
  std::vector<int32_t> ids;
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    if (list->IsSelected(position)) ids.push_back(listedIds[static_cast<size_t>(position - 1)]);
  return ids;
}

tEntityListFill::tEntityListFill(tMultiListBox* list, std::vector<int32_t>& listedIds,
                                 const std::unordered_set<int32_t>& chosen)
    : list_(list), listedIds_(listedIds), chosen_(chosen) {
  // Redrawing stays off until Finish, so a fill must end with that call.
  list_->SetRedraw(false);
  list_->Clear();
  listedIds_.clear();
}

void tEntityListFill::Add(int32_t id, const tStr& name) {
  const int32_t position = list_->AddString(name);
  // An item the list refused gets no identifier, which keeps positions and listedIds_ aligned.
  if (position <= 0) return;
  listedIds_.push_back(id);
  if (chosen_.count(id) > 0) {
    list_->SetItemSelected(position, true);
    if (firstSelected_ == 0) firstSelected_ = position;
  }
}

void tEntityListFill::Finish() {
  if (firstSelected_ > 0) list_->SetCaretIndex(firstSelected_);
  list_->SetRedraw(true);
}
