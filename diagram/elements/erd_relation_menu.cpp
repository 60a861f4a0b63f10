// What a user and the diagram do with a relationship line besides routing and dragging it: its
// context menu and commands, straightening, the reset of its layout and colour, copying its layout
// and the detached copy of its styles that carries it through copy and paste.

#include <cstdint>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/elements/element_styles.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/missing_windows.h"
#include "foundation/collect.h"
#include "graphics/polyline.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/menu.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

namespace {

// Catalog texts of the line's menu.
constexpr uint32_t kTextEdit = 35143;
constexpr uint32_t kTextHide = 35118;
constexpr uint32_t kTextDelete = 35117;
constexpr uint32_t kTextIntegrity = 35185;
constexpr uint32_t kTextStraighten = 35193;
constexpr uint32_t kTextColor = 35129;
constexpr uint32_t kTextReset = 35126;
constexpr uint32_t kTextResetLayout = 35186;
constexpr uint32_t kTextResetColor = 35191;

// One menu serves all lines. It is returned by reference so that callers can fill or drop the
// shared holder.
tRef<tPopUpMenu>& context_menu() {
  static tRef<tPopUpMenu> menu;
  return menu;
}

// Turns a pointer to a member of a derived class into the general handler type. Such a handler may
// be called only on an object that really has that class, which is why the menu items get the
// prototype as their target.
template <class tMember>
tHandler handler_of(tMember member) {
  return static_cast<tHandler>(member);
}

// The model behind a line, found through a record the agent answers for it: its relationship,
// else the entity of the box it leaves (the super-type of a symbol). Null without one.
tDataModel* model_of(tErdRelation& line) {
  tErd* diagram = line.GetOwner() != nullptr ? line.GetOwner()->AsErd() : nullptr;
  tErdAgent* agent = diagram != nullptr ? diagram->GetAgent() : nullptr;
  if (agent == nullptr) return nullptr;
  // The reference in held keeps the record alive while it is asked for its model. A null record
  // passes through, since the cast then gives null.
  const auto modelOf = [](tDescriptor* record) -> tDataModel* {
    tRef<tDescriptor> held(record);
    auto* object = dynamic_cast<tObjDescr*>(record);
    return object != nullptr ? object->GetModel() : nullptr;
  };
  if (line.GetKey().GetKind() == tObjKey::kRelation) {
    if (tDataModel* model = modelOf(agent->GetRelationDescr(line.GetKey()))) return model;
  }
  tErdObj* box = line.GetParentEnd();
  if (box != nullptr && box->GetKind() == kErdSubCategory) box = box->GetFirstEnd();
  return box != nullptr ? modelOf(agent->GetEntityDescr(box->GetKey())) : nullptr;
}

// Any missing link on the way from model to database system answers false, so the menu then goes
// without the integrity entry.
bool uses_integrity_triggers(tErdRelation& line) {
  tDataModel* model = model_of(line);
  tGlobalsDescr* globals = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  if (globals == nullptr || !globals->IsSqlModel()) return false;
  tDbmsesDescr* systems = model->GetDbmsesDescr();
  tRef<tDbmsDescr> system(systems != nullptr ? systems->GetDbmsDescr(globals->GetDbms()) : nullptr);
  return system && system->UsesRiTriggers();
}

// Whether the element is among the marked objects of its diagram.
bool is_marked(tErdObj* element) {
  tErdCad* owner = element->GetOwner();
  if (owner == nullptr) return false;
  tRef<tCollect> marked(owner->GetMultipleSelection());
  // Positions count from 1, so 0 means that the element is not in the collection.
  return marked->Count() > 0 && marked->IndexOf(element) > 0;
}

}  // namespace

// A single line that belongs to no diagram and serves as target for the menu commands. The
// handlers therefore must not use their own object as the line; they ask MenuObject for it.
tErdRelation* tErdRelation::Prototype() {
  static tRef<tErdRelation> prototype(new tErdRelation);
  return prototype.Get();
}

// The next GetContextMenu finds no menu and builds it again.
void tErdRelation::ReleaseContextMenu() {
  context_menu().Reset(nullptr);
}

tPopUpMenu* tErdRelation::BuildContextMenu() {
  tErdRelation* target = Prototype();
  tRef<tPopUpMenu> menu(new tPopUpMenu);
  menu->AppendItem(tResStr(kTextEdit), target, handler_of(&tErdRelation::OnMenuEdit), 0);
  menu->AppendItem(tResStr(kTextHide), target, handler_of(&tErdRelation::OnMenuHide), 0);
  menu->AppendItem(tResStr(kTextDelete), target, handler_of(&tErdRelation::OnMenuDelete), 0);
  menu->AppendItem(tResStr(kTextIntegrity), target, handler_of(&tErdRelation::OnMenuIntegrity), 0);
  menu->AppendSeparator();
  menu->AppendItem(tResStr(kTextStraighten), target, handler_of(&tErdObj::OnMenuStraightenLines), 0);
  menu->AppendItem(tResStr(kTextColor), target, handler_of(&tErdRelation::OnMenuColor), 17);
  tRef<tPopUpMenu> reset(new tPopUpMenu);
  reset->AppendItem(tResStr(kTextResetLayout), target, handler_of(&tErdObj::OnMenuRelationshipsLayout), 0);
  reset->AppendItem(tResStr(kTextResetColor), target, handler_of(&tErdRelation::OnMenuResetColor), 0);
  menu->AppendSubMenu(reset.Get(), tResStr(kTextReset));
  // The shared holder takes its reference before the local one ends, so the plain pointer returned
  // stays valid until ReleaseContextMenu.
  context_menu().Reset(menu.Get());
  return menu.Get();
}

// Fits the shared menu to this line before each use: it records the line for the handlers, adds or
// removes the integrity entry and enables commands. Whatever the previous line left in the menu is
// thus corrected here.
tPopUpMenu* tErdRelation::GetContextMenu() {
  tPopUpMenu* menu = context_menu().Get();
  if (menu == nullptr) menu = BuildContextMenu();
  SetMenuObject(this);
  tErdRelation* target = Prototype();
  const tHandler integrity = handler_of(&tErdRelation::OnMenuIntegrity);
  // Position 0 means that the entry is absent. Testing it first avoids a second copy when two
  // lines with triggers follow each other.
  const uint16_t present = menu->FindCommandPosition(integrity, 0, target, 1);
  if (uses_integrity_triggers(*this)) {
    if (present == 0) {
      const uint16_t deletePosition =
          menu->FindCommandPosition(handler_of(&tErdRelation::OnMenuDelete), 0, target, 1);
      // The entry goes right behind Delete, where BuildContextMenu puts it: with Delete at 3 it is
      // inserted at 4.
      menu->InsertItem(static_cast<uint16_t>(deletePosition + 1), tResStr(kTextIntegrity), target, integrity,
                       0);
    }
    // The entry stays visible but disabled for a line that ends at a sub-category symbol.
    menu->EnableCommand(is_window_built(tWindowKind::kIntegrityRulesDialog) &&
                            (child_ == nullptr || child_->GetKind() != kErdSubCategory),
                        integrity, 0, target);
  } else if (present != 0) {
    menu->RemoveItem(present);
  }
  menu->EnableCommand(GetStraightenEnd() > 0, handler_of(&tErdObj::OnMenuStraightenLines), 0, target);
  menu->EnableCommand(is_window_built(tWindowKind::kAttributeInspector),
                      handler_of(&tErdRelation::OnMenuEdit), 0, target);
  return menu;
}

bool tErdRelation::OnMenuEdit(tClassX*, int32_t) {
  tErdObj* line = MenuObject();
  if (line == nullptr || line->GetOwner() == nullptr || !is_window_built(tWindowKind::kAttributeInspector))
    return false;
  // Editing may remove the line from the diagram, so a reference is held until the call is over.
  tRef<tErdObj> held(line);
  line->GetOwner()->EditRelationship(line);
  return true;
}

bool tErdRelation::OnMenuIntegrity(tClassX*, int32_t) {
  tErdObj* line = MenuObject();
  if (line == nullptr || line->GetOwner() == nullptr) return false;
  // Answers true, so the command counts as handled although nothing opens.
  if (!is_window_built(tWindowKind::kIntegrityRulesDialog)) return true;
  tRef<tErdObj> held(line);
  line->GetOwner()->EditIntegrityRules(line);
  return true;
}

bool tErdRelation::OnMenuDelete(tClassX*, int32_t) {
  auto* line = dynamic_cast<tErdRelation*>(MenuObject());
  tErd* diagram = line != nullptr && line->GetOwner() != nullptr ? line->GetOwner()->AsErd() : nullptr;
  if (diagram == nullptr) return false;
  tRef<tErdObj> held(line);
  // A marked line stands for the whole selection, so the command goes to the main view and covers
  // all marked objects. An unmarked line is deleted alone.
  if (is_marked(line)) {
    if (main_view() != nullptr) main_view()->DeleteSelection();
    return true;
  }
  bool ask = true;
  bool cancelled = false;
  // The result is true even if the deletion was cancelled, as cancelled is not read afterwards.
  diagram->DeleteObject(line, false, ask, cancelled);
  return true;
}

bool tErdRelation::OnMenuHide(tClassX*, int32_t) {
  auto* line = dynamic_cast<tErdRelation*>(MenuObject());
  tErd* diagram = line != nullptr && line->GetOwner() != nullptr ? line->GetOwner()->AsErd() : nullptr;
  if (diagram == nullptr) return false;
  tRef<tErdObj> held(line);
  if (is_marked(line)) {
    if (main_view() != nullptr) main_view()->HideSelection();
    return true;
  }
  // Only the line's hidden state is set here; the update after it brings the diagram in step.
  diagram->SetRelationHidden(line, true);
  diagram->Update(true, false);
  return true;
}

bool tErdRelation::OnMenuColor(tClassX* sender, int32_t value) {
  return OnMenuLineColor(sender, value);
}

bool tErdRelation::OnMenuResetColor(tClassX* sender, int32_t value) {
  auto* line = dynamic_cast<tErdRelation*>(MenuObject());
  if (line == nullptr) return false;
  tRef<tErdObj> held(line);
  tErdVertex* box = line->ColorBox();
  // Whether the line follows its box is settled first, from the box's own setting, and a line
  // without such a box does not follow. This also drops the line's pens before the defaults are
  // applied.
  line->SetFollowsBoxColor(box != nullptr && box->GetOutgoingLinesColor());
  return OnMenuUseDefaults(sender, value);
}

// ---------------------------------------------------------------------------------------------
// Layout commands

void tErdRelation::ResetLayout() {
  if (parent_ == nullptr || child_ == nullptr) return;
  Invalidate();
  ChooseSides();
  Reroute();
  Invalidate();
  // A change of side affects the other lines at both boxes, so each box routes its lines again and
  // the area it reports is redrawn.
  for (tErdVertex* box : {parent_, child_}) {
    const tRect area = box->RouteLines(true, false);
    if (owner_ != nullptr) owner_->InvalidateArea(area);
  }
}

// Both own pens are dropped whichever way the flag is set, since a pen made for the former colour
// would otherwise stay in use.
void tErdRelation::SetFollowsBoxColor(bool follow) {
  followsBoxColor_ = follow;
  replace_counted(ownPen_, static_cast<tPen*>(nullptr));
  replace_counted(ownPen2_, static_cast<tPen*>(nullptr));
}

// Tells which end can supply the level for a straight line: 1 if the parent's level fits on the
// child's side, 2 for the reverse, 0 if neither or not a Z route. With a child at y 100 and height
// 60, a parent end from 107 to 152 gives 1. A line already straight can also give 1 or 2.
int32_t tErdRelation::GetStraightenEnd() const {
  if (routeMode_ != kZRoute || parent_ == nullptr || child_ == nullptr || GetPointCount() < 4) return 0;
  const tRect A = parent_->GetFrame();
  const tRect B = child_->GetFrame();
  const tLocation p0 = GetPoint(0), p3 = GetLastPoint();
  if (parentSide_ == kLeft || parentSide_ == kRight) {
    if (B.y + 6 < p0.y && p0.y < B.y + B.height - 7) return 1;
    if (A.y + 6 < p3.y && p3.y < A.y + A.height - 7) return 2;
    return 0;
  }
  if (B.x + 6 < p0.x && p0.x < B.x + B.width - 7) return 1;
  if (A.x + 6 < p3.x && p3.x < A.x + A.width - 7) return 2;
  return 0;
}

// Moves one end to the level of the other and returns true only if something changed. For end 1
// the child's end moves: with the parent's end at 130 and the child's box at 100, the fraction is
// taken at 30 from its top.
bool tErdRelation::Straighten(bool refresh) {
  const int32_t end = GetStraightenEnd();
  if (end == 0) return false;
  const tRect A = parent_->GetFrame();
  const tRect B = child_->GetFrame();
  // References into the path, so the assignments below move the points themselves. Both boxes
  // exist here, because GetStraightenEnd answers 0 without them.
  tLocation& p0 = EndOf(parent_);
  tLocation& p3 = EndOf(child_);
  // A line straight already keeps its route: nothing to invalidate or route again.
  const bool across = parentSide_ == kLeft || parentSide_ == kRight;
  if (across ? p0.y == p3.y : p0.x == p3.x) return false;
  if (across) {
    if (end == 1) {
      // The fraction is stored along with the point, so that Reroute finds the end at the new
      // place rather than the old one.
      childFraction_ = side_fraction(p0.y - B.y, B.height);
      p3.y = p0.y;
    } else {
      parentFraction_ = side_fraction(p3.y - A.y, A.height);
      p0.y = p3.y;
    }
  } else if (end == 1) {
    childFraction_ = side_fraction(p0.x - B.x, B.width);
    p3.x = p0.x;
  } else {
    parentFraction_ = side_fraction(p3.x - A.x, A.width);
    p0.x = p3.x;
  }
  Invalidate();
  Reroute();
  Invalidate();
  if (refresh && owner_ != nullptr) owner_->Refresh(true);
  return true;
}

void tErdRelation::UpdateStraightFlag() {
  // Cleared first, so that each early return leaves the flag false. Only exactly equal levels
  // count as straight.
  straight_ = false;
  if (routeMode_ != kZRoute || GetPointCount() < 4) return;
  const tLocation p0 = GetPoint(0), p3 = GetLastPoint();
  straight_ = parentSide_ == kLeft || parentSide_ == kRight ? p0.y == p3.y : p0.x == p3.x;
}

// Copies the settings that a route is built from, not the points, so the other line must be routed
// before it shows the layout.
void tErdRelation::CopyLayoutTo(tErdRelation* other) const {
  if (other == nullptr) return;
  other->parentSide_ = parentSide_;
  other->childSide_ = childSide_;
  other->bendX_ = bendX_;
  other->bendY_ = bendY_;
  other->parentFraction_ = parentFraction_;
  other->childFraction_ = childFraction_;
  other->routeMode_ = routeMode_;
}

// The caller owns the returned object. Pens and font are copied, so later changes to the line's
// styles do not reach it.
tRelationResources* tErdRelation::SaveResources() const {
  auto* resources = new tRelationResources;
  replace_counted(resources->pen, copy_pen(ownPen_));
  replace_counted(resources->pen2, copy_pen(ownPen2_));
  replace_counted(resources->font, copy_font(ownFont_));
  resources->childSide = childSide_;
  resources->parentSide = parentSide_;
  resources->bendX = bendX_;
  resources->bendY = bendY_;
  resources->parentFraction = parentFraction_;
  resources->childFraction = childFraction_;
  resources->routeMode = routeMode_;
  return resources;
}

// Takes over pens and font in every case, but sides, bends, fractions and route form only with
// withLayout. Otherwise the line keeps its own layout in new styles.
void tErdRelation::ApplyResources(const tRelationResources* resources, bool withLayout) {
  if (resources == nullptr) return;
  replace_counted(ownPen_, copy_pen(resources->pen));
  replace_counted(ownPen2_, copy_pen(resources->pen2));
  replace_counted(ownFont_, copy_font(resources->font));
  if (withLayout) {
    childSide_ = resources->childSide;
    parentSide_ = resources->parentSide;
    bendX_ = resources->bendX;
    bendY_ = resources->bendY;
    // Fractions are checked on the way in, because the saved values may not come from this line.
    parentFraction_ = checked_fraction(resources->parentFraction);
    childFraction_ = checked_fraction(resources->childFraction);
    routeMode_ = resources->routeMode;
  }
  Invalidate();
  Relayout();
  Invalidate();
}
