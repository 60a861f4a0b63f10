// The embedded-diagram box's menu and its commands. They act on the other diagram the box stands
// for and on the diagram that holds the box (the current diagram): open, extract the other
// diagram's boxes into the current one, hide what it holds, manage which elements belong to it,
// rename, delete, describe, and the box's colour, size and lines. Each command holds the box,
// the current diagram and the other diagram's document for as long as it runs, because several
// of them take the box off its diagram part-way through.

#include <cstdint>
#include <utility>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/elements/erd_diagram.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_logical_view.h"
#include "diagram/elements/erd_relation.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/missing_windows.h"
#include "foundation/collect.h"
#include "graphics/graph.h"
#include "gui/app_view.h"
#include "gui/handler.h"
#include "gui/main_view.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "platform/win32/base/message_box_codes.h"
#include "resources/res_ids.h"

namespace {

// One menu serves all boxes of this kind: its items are bound to the prototype, a box that only
// acts as their target, and the two references keep menu and prototype alive from one popup to the
// next.
struct tDiagramMenu {
  tRef<tPopUpMenu> menu;
  tRef<tErdDiagram> prototype;
};
tDiagramMenu& diagram_menu() {
  static tDiagramMenu kept;
  return kept;
}

// Holds an empty function until the application installs a dialog, so a caller has to test it
// before calling it.
tDiagramElementsDialog& elements_dialog() {
  static tDiagramElementsDialog dialog;
  return dialog;
}

tTmpStr catalog_text(uint32_t id) {
  return tTmpStr(tResStr(id).Str());
}

// What every command works on, taken before it starts: the menu's box, its diagram and agent,
// and the name of the other diagram. Everything is held counted, so a box taken off part-way
// (Extract, Hide) and the diagram's own data stay valid to the end of the command.
struct tMenuBox {
  tRef<tErdDiagram> box;
  tRef<tErd> diagram;
  tErdAgent* agent = nullptr;
  tString name;
  // The menu object may be null or of another class; the cast then gives null and the remaining
  // fields stay empty. The fields are filled in a chain, so a non-null agent implies a diagram,
  // and a diagram implies a box. That is why several commands test the agent alone.
  tMenuBox() : box(dynamic_cast<tErdDiagram*>(tErdObj::MenuObject())) {
    if (box && box->GetOwner() != nullptr) diagram.Reset(box->GetOwner()->AsErd());
    if (diagram) agent = diagram->GetAgent();
    if (box) name = tString(box->GetDiagramName().Str());
  }
};

// The other diagram's document: the open one, else one opened without a window for the command
// and closed (its layout written) when the holder goes.
class tOtherDiagram {
 public:
  // Leaves the document null when there is no agent, when the name is empty or when opening fails,
  // so callers test Get() before using it.
  tOtherDiagram(tErdAgent* agent, const tStr& name) : agent_(agent) {
    if (agent_ == nullptr || name.IsEmpty()) return;
    tErd* found = agent_->FindDiagram(name);
    if (found == nullptr) {
      found = agent_->OpenDiagram(name, tString());
      // Set only when this holder did the opening. A document found already open belongs to its
      // window, and the destructor must leave it as it is.
      opened_ = found != nullptr;
    }
    document_.Reset(found);
  }
  ~tOtherDiagram() {
    // Runs before the members are destroyed, so the document is still held while it is being
    // saved.
    if (opened_ && document_) agent_->SaveDiagram(document_.Get());
  }
  tOtherDiagram(const tOtherDiagram&) = delete;
  tOtherDiagram& operator=(const tOtherDiagram&) = delete;
  tErd* Get() const { return document_.Get(); }

 private:
  tErdAgent* agent_;
  tRef<tErd> document_;
  bool opened_ = false;
};

// Both ends are inclusive: start 10 with length 5 covers 10 to 14, so it meets a span starting at
// 14 but not one starting at 15. The last test catches a second span that encloses the first,
// where neither of its ends lies inside. The sums are 64-bit so that start plus length cannot
// overflow.
bool spans_overlap(int32_t firstStart, int32_t firstLength, int32_t secondStart, int32_t secondLength) {
  const int64_t a0 = firstStart, a1 = int64_t{firstStart} + firstLength - 1;
  const int64_t b0 = secondStart, b1 = int64_t{secondStart} + secondLength - 1;
  return (b0 >= a0 && b0 <= a1) || (b1 >= a0 && b1 <= a1) || (b0 <= a0 && b1 >= a1);
}

// The boxes of the graph in its order.
std::vector<tErdObj*> graph_boxes(tErdCad& diagram) {
  // A vertex whose object is not a tErdObj still yields a null entry, so an index here equals the
  // graph position. PushBoxesAside relies on that for its moved flags, and callers must skip the
  // nulls.
  std::vector<tErdObj*> boxes;
  tCollIterOf<tVertex> vertices(diagram.GetGraph().GetVertices());
  while (tVertex* vertex = vertices.Next()) boxes.push_back(dynamic_cast<tErdObj*>(vertex->GetObject()));
  return boxes;
}

// (number, element kind) pairs of a side of the dialog.
std::vector<std::pair<int32_t, int32_t>> keyed(const tNumList& numbers, const tNumList& kinds) {
  // A number identifies an element only together with its kind: entity 5 and diagram 5 are
  // different elements. The kinds list must be at least as long as the numbers list, because the
  // loop counts the numbers alone.
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int32_t index = 0; index < numbers.Count(); ++index)
    pairs.emplace_back(static_cast<int32_t>(numbers.Get(index)), static_cast<int32_t>(kinds.Get(index)));
  return pairs;
}

bool holds(const std::vector<std::pair<int32_t, int32_t>>& pairs, const std::pair<int32_t, int32_t>& pair) {
  for (const auto& item : pairs)
    if (item == pair) return true;
  return false;
}

}  // namespace

// Both name lists exist from the start because OnManageElements dereferences them to have them
// filled.
tDiagramElementsChoice::tDiagramElementsChoice()
    : selectedNames(new tStringList), availableNames(new tStringList) {}
tDiagramElementsChoice::~tDiagramElementsChoice() = default;

// The swap leaves the former dialog in the parameter, which is what goes back to the caller, who
// can install it again later. Passing an empty function switches Manage Elements off.
tDiagramElementsDialog set_diagram_elements_dialog(tDiagramElementsDialog dialog) {
  std::swap(elements_dialog(), dialog);
  return dialog;
}

// The menu goes before the prototype because its items name the prototype as their target. The
// next GetContextMenu builds both again.
void tErdDiagram::ReleaseMenu() {
  diagram_menu().menu.Reset(nullptr);
  diagram_menu().prototype.Reset(nullptr);
}

// Returns a new menu at each call but creates the prototype only once. The prototype must exist
// before the first item is appended, since each item takes it as target.
tPopUpMenu* tErdDiagram::BuildContextMenu() {
  tDiagramMenu& kept = diagram_menu();
  if (!kept.prototype) kept.prototype.Reset(new tErdDiagram);
  tErdDiagram* target = kept.prototype.Get();
  auto* menu = new tPopUpMenu;
  // Two helpers are needed because the commands have different member pointer types: this one
  // takes commands of tErdDiagram, the next one those inherited from tErdObj.
  const auto item = [&](tPopUpMenu* into, uint32_t text, bool (tErdDiagram::*command)(tClassX*, int32_t),
                        int32_t value = 0) {
    into->AppendItem(catalog_text(text), target, make_handler(command), value);
  };
  const auto base = [&](tPopUpMenu* into, uint32_t text, bool (tErdObj::*command)(tClassX*, int32_t)) {
    into->AppendItem(catalog_text(text), target, make_handler(command), 0);
  };
  item(menu, IDS_DIAGRAM_BOX_OPEN, &tErdDiagram::OnOpen);
  item(menu, IDS_DIAGRAM_BOX_EXTRACT, &tErdDiagram::OnExtract);
  item(menu, IDS_DIAGRAM_BOX_MANAGE, &tErdDiagram::OnManageElements);
  item(menu, IDS_DIAGRAM_BOX_RENAME, &tErdDiagram::OnRename);
  item(menu, IDS_ENTITY_DELETE, &tErdDiagram::OnDelete);
  tRef<tPopUpMenu> hide(new tPopUpMenu);
  item(hide.Get(), IDS_DIAGRAM_BOX_HIDE, &tErdDiagram::OnHide);
  item(hide.Get(), IDS_DIAGRAM_BOX_HIDE_CONTENTS, &tErdDiagram::OnHideContents);
  item(hide.Get(), IDS_DIAGRAM_BOX_RELATIONSHIPS, &tErdDiagram::OnShowRelations);
  menu->AppendSubMenu(hide.Get(), catalog_text(IDS_ENTITY_HIDE_MENU));
  item(menu, IDS_DIAGRAM_BOX_DESCRIPTION, &tErdDiagram::OnDescription);
  menu->AppendSeparator();
  // The fill index travels as the item's value and comes back as the value argument of OnColor,
  // which hands it on to the colour popup.
  item(menu, IDS_ENTITY_COLOR, &tErdDiagram::OnColor, kFillIndex);
  tRef<tPopUpMenu> reset(new tPopUpMenu);
  base(reset.Get(), IDS_RESET_SIZE, &tErdObj::ToggleFixedSizeForSelection);
  base(reset.Get(), IDS_RESET_OUTGOING_COLOR, &tErdObj::OnMenuOutgoingLinesColor);
  base(reset.Get(), IDS_RESET_LAYOUT, &tErdObj::OnMenuRelationshipsLayout);
  base(reset.Get(), IDS_RESET_COLOR, &tErdObj::OnMenuUseDefaults);
  menu->AppendSubMenu(reset.Get(), catalog_text(IDS_ENTITY_RESET_MENU));
  menu->AppendSeparator();
  base(menu, IDS_ENTITY_ALIGN, &tErdObj::OnMenuAlign);
  return menu;
}

tPopUpMenu* tErdDiagram::GetContextMenu() {
  // The menu is shared, so the box has to be recorded at each popup; the commands find it again
  // through MenuObject.
  SetMenuObject(this);
  tDiagramMenu& kept = diagram_menu();
  if (!kept.menu) kept.menu.Reset(BuildContextMenu());
  tPopUpMenu* menu = kept.menu.Get();
  // Read only after the menu has been built, because BuildContextMenu is what creates the
  // prototype.
  tErdDiagram* target = kept.prototype.Get();
  // Lines from a sub-category symbol to a sub-type do not count as the box's relationships.
  bool relationships = false;
  ForEachLine([&](tErdRelation* line) {
    relationships = relationships || line->GetKey().GetKind() != tObjKey::kSubCategoryLine;
  });
  // Checks and enabling are set again at each popup, as the menu may last have been shown for
  // another box. The walk covers the submenus too, where several of these commands sit. Handler,
  // value 0 and target repeat what BuildContextMenu gave the items.
  for_each_menu_level(menu, [&](tMenu* level) {
    level->CheckCommand(!HasFixedSize(), make_handler(&tErdObj::ToggleFixedSizeForSelection), 0, target);
    level->CheckCommand(outgoingLinesColor_, make_handler(&tErdObj::OnMenuOutgoingLinesColor), 0, target);
    level->EnableCommand(relationships, make_handler(&tErdDiagram::OnShowRelations), 0, target);
    level->EnableCommand(is_window_built(tWindowKind::kDiagramDescription),
                         make_handler(&tErdDiagram::OnDescription), 0, target);
  });
  return menu;
}

// ---- Commands on the other diagram ----

bool tErdDiagram::OnOpen(tClassX*, int32_t) {
  // Here "this" is the prototype, not the box that was clicked, so the command takes its box, name
  // and agent from the holder and not from its own members.
  tMenuBox held;
  if (!held.box || main_view() == nullptr) return false;
  main_view()->OpenDiagramWindow(held.name, held.agent, tString());
  return true;
}

bool tErdDiagram::OnHide(tClassX*, int32_t) {
  return HideMenuObject();
}

bool tErdDiagram::OnDelete(tClassX*, int32_t) {
  return DeleteMenuObject();
}

bool tErdDiagram::OnRename(tClassX*, int32_t) {
  tMenuBox held;
  if (held.agent == nullptr) return false;
  held.agent->RenameDiagram(held.box.Get());
  return true;
}

bool tErdDiagram::OnDescription(tClassX*, int32_t) {
  tMenuBox held;
  if (held.agent == nullptr) return false;
  // The command counts as handled even though nothing opens; the menu greys the item out on the
  // same condition.
  if (!is_window_built(tWindowKind::kDiagramDescription)) return true;
  held.agent->EditDiagramDescription(held.box.Get());
  return true;
}

bool tErdDiagram::OnShowRelations(tClassX*, int32_t) {
  tMenuBox held;
  if (held.agent == nullptr) return false;
  held.agent->HideDisplayRelations(held.diagram.Get(), held.box.Get());
  return true;
}

bool tErdDiagram::OnColor(tClassX* sender, int32_t value) {
  return OnMenuFillColorPopup(sender, value);
}

// ---- Hide Contained Elements ----

bool tErdDiagram::OnHideContents(tClassX*, int32_t) {
  tMenuBox held;
  if (!held.diagram || held.agent == nullptr || main_view() == nullptr) return false;
  tWaitCursor wait;
  // Yes also follows the diagrams inside the other diagram, No hides only what it holds directly,
  // and Cancel leaves everything as it is.
  const int16_t answer = main_view()->AskYesNoCancel(catalog_text(IDS_HIDE_RECURSIVELY), 1);
  if (answer == IDCANCEL) return true;
  // The current diagram counts as visited from the start. Otherwise a nested box standing for it
  // would lead the recursion back here and hide the current diagram's own contents.
  std::vector<tString> visited{held.diagram->GetName()};
  held.box->HideContentsOf(held.name, answer == IDYES, visited);
  held.agent->UpdateEmbeddedDiagrams(tString(), true, true);
  return true;
}

// The name is recorded before its members are followed, which ends cycles: if A holds B and B
// holds A, the second call for A returns at once. The recursion stays on the same box, so key_ and
// the current diagram are the same at every depth.
void tErdDiagram::HideContentsOf(const tStr& diagramName, bool recursive, std::vector<tString>& visited) {
  for (const tString& seen : visited)
    if (seen == diagramName) return;
  visited.emplace_back(diagramName.Str());
  tRef<tErd> current(Diagram());
  tErdAgent* agent = GetAgent();
  if (!current || agent == nullptr) return;
  tNumList entities(false), diagrams(false), views(false);
  bool open = false;
  read_diagram_keys(agent, diagramName, entities, diagrams, views, nullptr, open);
  tViewsDescr* list = agent->GetViewsDescr();
  const auto hide = [&](const tNumList& keys, bool followDiagrams) {
    for (int32_t index = 0; index < keys.Count(); ++index) {
      const int32_t key = static_cast<int32_t>(keys.Get(index));
      // The other diagram, or one nested in it, may hold an element with this box's own key. The
      // box the command was started from has to stay on the diagram.
      if (key == key_) continue;
      if (tErdObj* found = current->FindObject(key)) current->HideObject(found, false);
      // Nested diagrams are followed whether or not their own box is on the current diagram. A
      // number without a name in the model's list is not followed.
      if (followDiagrams && recursive && list != nullptr) {
        const tString inner(list->GetNameByNumber(tObjKey(key).GetNumber()).Str());
        if (!inner.IsEmpty()) HideContentsOf(inner, true, visited);
      }
    }
  };
  hide(entities, false);
  hide(diagrams, true);
  hide(views, false);
}

// ---- Extract ----

void tErdDiagram::PushBoxesAside(tErdCad& diagram, tErdObj* mover, const tRect& area, int32_t distance,
                                 int32_t direction, std::vector<char>& moved) {
  const std::vector<tErdObj*> boxes = graph_boxes(diagram);
  // The outermost call passes an empty vector and sizes it here; the recursive calls share it. A
  // box therefore moves at most once per pass, which is what ends the recursion.
  if (moved.size() < boxes.size()) moved.resize(boxes.size(), 0);
  const tRect extent = diagram.GetExtent();
  for (size_t position = 0; position < boxes.size(); ++position) {
    tErdObj* box = boxes[position];
    if (box == nullptr || box == mover || moved[position] != 0) continue;
    const int32_t kind = box->GetKind();
    // Only entities and embedded diagrams give way; other kinds of box stay where they are.
    if (kind != kErdEntity && kind != kErdDiagram) continue;
    const tRect q = box->GetBox();
    tLocation to{q.x, q.y};
    bool moves = false;
    switch (direction) {
      case 1:
        // There is no upper limit on x, so the whole side gives way and not just the boxes inside
        // the area. With an area at x 100 and width 300, boxes at 250 and at 500 in the same rows
        // both move right.
        moves = q.x >= area.x && spans_overlap(q.y, q.height, area.y, area.height);
        to.x = q.x + distance;
        break;
      case 0:
        // Mirror image of direction 1: the box's right edge is compared with the area's right
        // edge. With the same area, ending at 400, a box at x 50 and width 200 ends at 250 and
        // moves left.
        moves = int64_t{q.x} + q.width <= int64_t{area.x} + area.width &&
                spans_overlap(q.y, q.height, area.y, area.height);
        to.x = q.x - distance;
        break;
      case 3:
        moves = q.y >= area.y && spans_overlap(q.x, q.width, area.x, area.width);
        to.y = q.y + distance;
        break;
      case 2:
        moves = int64_t{q.y} + q.height <= int64_t{area.y} + area.height &&
                spans_overlap(q.x, q.width, area.x, area.width);
        to.y = q.y - distance;
        break;
      default:
        break;
    }
    // A box whose new corner would leave the diagram's extent stays put. It is not marked as moved
    // and pushes nothing else.
    const bool inside = to.x >= extent.x && to.y >= extent.y &&
                        int64_t{to.x} < int64_t{extent.x} + extent.width &&
                        int64_t{to.y} < int64_t{extent.y} + extent.height;
    if (!moves || !inside) continue;
    // Marked before the recursive call, so that the chain of pushed boxes cannot come back to this
    // one.
    moved[position] = 1;
    tRef<tErdObj> keep(box);
    box->MoveTo(to);
    // The box's new rectangle becomes the area to clear, with the same distance and direction.
    PushBoxesAside(diagram, box, box->GetBox(), distance, direction, moved);
  }
}

bool tErdDiagram::OnExtract(tClassX*, int32_t) {
  // Everything the command needs after step 7 is taken here: the box is taken off its diagram
  // there (and freed with it when nothing else held it), so neither its name nor its diagram is
  // read from it afterwards.
  tMenuBox held;
  if (!held.diagram || held.agent == nullptr || main_view() == nullptr) return false;
  if (!main_view()->AskYesNo(catalog_text(IDS_EXTRACT_DIAGRAM), 1)) return true;
  tWaitCursor wait;
  tOtherDiagram other(held.agent, held.name);
  tErd* source = other.Get();
  // Nothing has been moved or added yet, so a diagram that cannot be opened leaves the current one
  // unchanged.
  if (source == nullptr) return true;
  tErd& current = *held.diagram;
  const tString currentName(current.GetName());
  const tRect b = held.box->GetBox();
  tRect s{0, 0, 0, 0};
  source->GetUsedArea(s);
  // Centres the other diagram's used area on the box. With the box at x 200 and width 100 and a
  // used area 300 wide, x0 is 200 + (100 - 300) / 2 = 100, and dx below is 100, the overhang on
  // each side.
  const int32_t x0 = b.x + (b.width - s.width) / 2;
  const int32_t y0 = b.y + (b.height - s.height) / 2;
  const tRect room{x0, y0, s.width, s.height};
  const int32_t dx = (s.width - b.width) / 2;
  const int32_t dy = (s.height - b.height) / 2;
  // The passes run right, left, down, up. Each starts with fresh moved flags, so a box pushed
  // sideways can still be pushed up or down afterwards.
  const std::pair<int32_t, int32_t> passes[4] = {{1, dx}, {0, dx}, {3, dy}, {2, dy}};
  for (const auto& [direction, distance] : passes) {
    std::vector<char> moved;
    PushBoxesAside(current, held.box.Get(), room, distance, direction, moved);
  }

  tNumList newKeys(false);
  // The new boxes take the current diagram's display mode, not the one they have in their own
  // diagram.
  const int32_t boxFlags = current.GetBoxFlags();
  for (tErdObj* element : graph_boxes(*source)) {
    if (element == nullptr) continue;
    const int32_t kind = element->GetKind();
    if (kind != kErdEntity && kind != kErdDiagram && kind != kErdLogicalView) continue;
    const int32_t key = element->GetKeyValue();
    // An element already on the current diagram keeps its place. It does not enter newKeys either,
    // so its lines are not given the other diagram's layout below.
    if (current.FindObject(key) != nullptr) continue;
    const tLocation from = element->GetPosition();
    // Shifts the used area's corner to the corner of the cleared room, keeping distances between
    // elements. With s.x 40 and x0 100, an element at 70 lands at 130.
    const tLocation at{from.x + x0 - s.x, from.y + y0 - s.y};
    tRef<tErdObj> made;
    if (kind == kErdEntity) {
      made.Reset(new tErdEntity(key, at, static_cast<uint32_t>(boxFlags), kNormal));
    } else if (kind == kErdLogicalView) {
      made.Reset(new tErdLogicalView(key, at, static_cast<uint32_t>(boxFlags), kNormal));
    } else {
      // The other diagram may hold a box for the current one, which must not end up on itself.
      if (element->GetDiagramName() == currentName) continue;
      auto* box = new tErdDiagram(key, element->GetInternalDiagramName(), at, 10, kNormal);
      made.Reset(box);
      // The owner must be set before the display flags: applying them can lay the box out, and the
      // layout looks up the shown name through the owner's model.
      box->SetOwner(&current);
      box->ApplyDisplayFlags(static_cast<uint32_t>(boxFlags));
    }
    made->SetOwner(&current);
    if (current.AddObject(made.Get(), false)) newKeys.Push(key);
  }

  // The box leaves only now, after it has served as the mover that the passes skip.
  current.HideObject(held.box.Get(), true);
  // Has to come before the loop below, which looks up on the current diagram the lines between the
  // new boxes.
  held.agent->CompleteRelations(&current);

  tCollIterOf<tEdge> edges(source->GetGraph().GetEdges());
  while (tEdge* edge = edges.Next()) {
    auto* line = dynamic_cast<tErdRelation*>(edge->GetObject());
    if (line == nullptr || line->GetKind() != kErdRelation) continue;
    tErdVertex* parent = line->GetParentEnd();
    tErdVertex* child = line->GetChildEnd();
    // Layout is copied only when both ends were just extracted. Those boxes moved by the same
    // offset, so the line's shape still fits; an end that was already here may stand anywhere.
    if (parent == nullptr || child == nullptr || !newKeys.Contains(parent->GetKeyValue()) ||
        !newKeys.Contains(child->GetKeyValue()))
      continue;
    auto* copy = dynamic_cast<tErdRelation*>(current.FindObject(line->GetKeyValue()));
    if (copy == nullptr) continue;
    line->CopyLayoutTo(copy);
    copy->Reroute();
  }
  current.RerouteAll();
  return true;
}

// ---- Manage Elements ----

bool tErdDiagram::OnManageElements(tClassX*, int32_t) {
  tMenuBox held;
  if (!held.diagram || held.agent == nullptr) return false;
  tOtherDiagram other(held.agent, held.name);
  tErd* target = other.Get();
  if (target == nullptr || !elements_dialog()) return true;
  tDiagramElementsChoice choice;
  choice.caption = tString(catalog_text(IDS_DIAGRAM_ELEMENTS_TITLE).Str());
  choice.itemWord = tString(catalog_text(IDS_DIAGRAM_ELEMENTS_ITEM).Str());
  held.agent->FillDiagramElementLists(target, *choice.selectedNames, *choice.availableNames,
                                      choice.selectedNumbers, choice.availableNumbers, choice.selectedOrder,
                                      choice.availableOrder);
  tNumList kindsBefore(false);
  held.agent->KindsFromLabels(*choice.selectedNames, kindsBefore);
  // Taken before the dialog runs, because the dialog moves entries between these same lists. It is
  // the basis for telling added elements from removed ones.
  const auto before = keyed(choice.selectedNumbers, kindsBefore);
  if (!elements_dialog()(choice)) return true;

  tWaitCursor wait;
  tNumList selectedKinds(false), availableKinds(false);
  // The kinds are worked out again from the labels, since the lists may have changed in the dialog
  // and the kinds must match the numbers entry by entry.
  held.agent->KindsFromLabels(*choice.selectedNames, selectedKinds);
  held.agent->KindsFromLabels(*choice.availableNames, availableKinds);
  held.agent->SetDiagramElements(target, &choice.selectedNumbers, &selectedKinds, &choice.availableNumbers,
                                 &availableKinds);
  held.agent->CompleteRelations(target);
  target->Update(true, false);

  // Carries the change over to the current diagram. If the other diagram held 1, 2, 3 and now
  // holds 2, 3, 4, then 4 was added and goes off the current diagram, while 1 was removed and
  // comes onto it. Elements on neither list are left alone.
  if (choice.hideAdded || choice.displayRemoved) {
    tNumList addNumbers(false), addKinds(false), offNumbers(false), offKinds(false);
    if (choice.hideAdded) {
      for (const auto& pair : keyed(choice.selectedNumbers, selectedKinds)) {
        if (holds(before, pair)) continue;
        offNumbers.Push(pair.first);
        offKinds.Push(pair.second);
      }
    }
    if (choice.displayRemoved) {
      tViewsDescr* list = held.agent->GetViewsDescr();
      const int32_t ownNumber = list != nullptr ? list->GetSubmodelNumber(held.diagram->GetName()) : 0;
      for (const auto& pair : keyed(choice.availableNumbers, availableKinds)) {
        if (!holds(before, pair)) continue;
        // When the current diagram's own box was removed from the other one, it must not be
        // displayed on the current diagram itself.
        if (pair.second == kErdDiagram && pair.first == ownNumber) continue;
        addNumbers.Push(pair.first);
        addKinds.Push(pair.second);
      }
    }
    held.agent->SetDiagramElements(held.diagram.Get(), &addNumbers, &addKinds, &offNumbers, &offKinds);
    held.agent->CompleteRelations(held.diagram.Get());
  }
  held.diagram->Update(true, false);
  held.agent->UpdateEmbeddedDiagrams(tString(), true, true);
  return true;
}
