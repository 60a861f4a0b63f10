/*
 * Gives diagram elements their style lookup, key storage and drag scrolling, and carries out the
 * context-menu commands they share. Opening a menu stores the element in one program-wide counted
 * slot; commands are bound to a prototype, so they read that slot and not this. A command settles
 * its targets (the stored element or the whole selection), visits them in order and then refreshes
 * the owning diagram. Changed colours and widths go in through SetStyle as new objects, because
 * GetStyle may answer the diagram's shared one. The slot is emptied once the command has returned.
 */
#include "diagram/elements/erd_obj.h"

#include <cstdint>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "foundation/collect.h"
#include "foundation/file.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/app_view.h"
#include "gui/brush.h"
#include "gui/choosers.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/main_view.h"
#include "gui/menu.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "platform/win32/menu.h"
#include "resources/res_ids.h"

namespace {

// The menu's object, counted from the menu's opening until the command it ran has returned.
tRef<tErdObj>& menu_object() {
  static tRef<tErdObj> object;
  return object;
}

// The value -1 stands for "no pen": its top byte is set, which an RGB() colour never has, so a
// missing pen compares unequal to a real colour. A null style takes the same way, as dynamic_cast
// passes null through.
COLORREF pen_colour(tClassX* style) {
  auto* pen = dynamic_cast<tPen*>(style);
  return pen != nullptr ? pen->GetColor() : static_cast<COLORREF>(-1);
}
COLORREF brush_colour(tClassX* style) {
  auto* brush = dynamic_cast<tBrush*>(style);
  return brush != nullptr ? brush->GetColor() : static_cast<COLORREF>(-1);
}

// The elements of a collection in order, each held while the caller visits it.
template <class tVisit>
void for_each_element(tCollect& elements, tVisit visit) {
  // Collection positions start at 1. Count is read again on each round, so a visit must not add to
  // or remove from the collection being walked.
  for (int32_t index = 1; index <= elements.Count(); ++index) {
    auto* element = dynamic_cast<tErdObj*>(elements.At(index));
    if (element == nullptr) continue;
    tRef<tErdObj> held(element);
    visit(element);
  }
}

// A pen of the colour at the index, with the width and pen style of the element's pen there (0 and
// 0 without one); an element whose pen already has the colour keeps its own pen object.
void set_pen_colour(tErdObj* element, int32_t index, COLORREF colour) {
  auto* pen = dynamic_cast<tPen*>(element->GetStyle(index));
  if (pen_colour(pen) == colour) return;
  // The pen found may be the diagram's shared one, so a new pen is made instead of recolouring
  // that one, which would change other elements too. A red pen of width 3 turned blue gives a new
  // blue pen of width 3.
  tRef<tPen> replaced(
      new tPen(colour, pen != nullptr ? pen->GetStyle() : 0, pen != nullptr ? pen->GetWidth() : 0));
  element->SetStyle(index, replaced.Get(), false);
}

// Does nothing once the element has lost its owner, which a command may have caused. With modified
// false the document's flag stays as it was; it is not cleared here.
void refresh_owner(tErdObj* element, bool modified) {
  if (element == nullptr || element->GetOwner() == nullptr) return;
  if (modified) element->GetOwner()->SetModified(true);
  element->GetOwner()->Refresh(true);
}

// The frame of the commands that change the elements chosen by ChooseTargets: the menu's object
// held, the visit on each target, one refresh at the end (with the modified flag when asked).
// False without a menu object; Cancel at the question ends the command with nothing changed.
template <class tVisit>
bool on_targets(tVisit visit, bool modified = false) {
  tErdObj* menuObject = tErdObj::MenuObject();
  if (menuObject == nullptr) return false;
  tRef<tErdObj> held(menuObject);
  tRef<tCollect> targets(new tCollect);
  bool all = false;
  // Cancel still answers true, since the command was dealt with; false is kept for the case where
  // no menu object exists.
  if (!tErdObj::ChooseTargetsFor(*targets, &all)) return true;
  for_each_element(*targets, [&](tErdObj* element) { visit(element, all); });
  refresh_owner(menuObject, modified);
  return true;
}

}  // namespace

tErdObj::tErdObj(int32_t key, tLocation position, uint32_t displayFlags, int32_t state)
    : tCadObj(position, displayFlags, state), key_(key) {}

tErdObj::tErdObj() = default;

tErdObj::~tErdObj() = default;

bool tErdObj::OnHover(tCadView*, tLocation point, tEvent* event) {
  lastMouse_ = event != nullptr ? event->GetPoint() : point;
  return false;
}

bool tErdObj::Write(tFile& file) {
  if (!tCadObj::Write(file)) return false;
  return file.WriteLong(key_);
}

// Reads in the order Write uses, base part first and key second; a change to one must be made in
// the other.
bool tErdObj::Read(tFile& file) {
  if (!tCadObj::Read(file)) return false;
  return file.ReadLong(key_);
}

tClassX* tErdObj::GetStyle(int32_t index) {
  // An own style hides the table entry of the same index. Without an owner there is no table to
  // fall back on, so callers must expect null.
  if (tClassX* own = GetOwnStyle(index)) return own;
  return owner_ != nullptr ? owner_->GetResource(index) : nullptr;
}

tErdObj* tErdObj::MenuObject() {
  return menu_object().Get();
}

// Reset may drop the last reference to the previous element, so whoever still works with that
// element needs a reference of its own, as ShowContextMenu has.
void tErdObj::SetMenuObject(tErdObj* element) {
  menu_object().Reset(element);
}

bool tErdObj::MenuObjectAlive() {
  tErdObj* element = MenuObject();
  // An element taken off its diagram may have lost its owner, its parent picture or both; either
  // loss counts as gone.
  return element != nullptr && element->GetOwner() != nullptr && element->GetParent() != nullptr;
}

void tErdObj::ShowContextMenu(tLocation screenPoint) {
  tRef<tErdObj> held(this);
  // Has to come before the menu is tracked: this call also makes the element the menu's object,
  // which the commands look up.
  tPopUpMenu* menu = GetContextMenu();
  if (menu == nullptr) return;
  tRef<tPopUpMenu> heldMenu(menu);
  menuPoint_ = screenPoint;
  // The chosen command runs here, while the element is held, instead of later from a posted
  // WM_COMMAND: a command that takes the element off its diagram cannot leave the menu's object
  // pointing at freed memory.
  tAppView* view = app_view();
  if (view != nullptr) view->SetPopupMenu(menu);
  // TPM_RETURNCMD makes the call answer the chosen command's id. It answers 0 when the user
  // dismisses the menu and also on failure, and then no command runs.
  const int chosen = TrackPopupMenu(menu->GetHandle(), TPM_RIGHTBUTTON | TPM_RETURNCMD, screenPoint.x,
                                    screenPoint.y, 0, view != nullptr ? view->GetHandle() : nullptr, nullptr);
  if (chosen != 0) menu->HandleCommand(static_cast<uint32_t>(chosen));
  // Cleared after the command and not before, because the commands answer false when they find no
  // menu object.
  SetMenuObject(nullptr);
}

bool tErdObj::ChooseTargetsFor(tCollect& targets, bool* appliedToAll) {
  if (appliedToAll != nullptr) *appliedToAll = false;
  tErdObj* menuObject = MenuObject();
  if (menuObject == nullptr) return false;
  tErdCad* owner = menuObject->GetOwner();
  tRef<tCollect> selection(owner != nullptr ? owner->GetMultipleSelection() : nullptr);
  // IndexOf counts from 1 and gives 0 for an absent element. A menu opened on an unselected
  // element therefore acts on that element alone, without a question.
  if (selection && selection->Count() > 1 && selection->IndexOf(menuObject) > 0) {
    tResStr question(IDS_APPLY_TO_SELECTED);
    // The answers are the Win32 button codes: 2 Cancel, 6 Yes, 7 No. Without a main view the
    // answer counts as No, so just the menu's object is changed.
    const int16_t answer = main_view() != nullptr ? main_view()->AskYesNoCancel(question, 1) : 7;
    if (answer == 2) return false;
    if (answer == 6) {
      targets.AddAll(selection.Get());
      if (appliedToAll != nullptr) *appliedToAll = true;
      return true;
    }
  }
  targets.Add(menuObject);
  return true;
}

bool tErdObj::OnMenuFont(tClassX*, int32_t value) {
  tErdObj* menuObject = MenuObject();
  if (menuObject == nullptr) return false;
  tRef<tErdObj> held(menuObject);
  // Undoes the packing of two style indexes into one number: 1781 is 21 × 84 + 17, so the font
  // index is 21 and the colour index 17.
  const int32_t fontIndex = value / kStyleCount;
  const int32_t colourIndex = value % kStyleCount;
  // The colour goes into the chooser as its starting value and is read again afterwards, when it
  // is applied to the pens.
  int32_t colour = static_cast<int32_t>(pen_colour(menuObject->GetStyle(colourIndex)));
  tFont* chosen = choose_font(nullptr, colour, dynamic_cast<tFont*>(menuObject->GetStyle(fontIndex)),
                              kFontChooserOptions);
  if (chosen == nullptr) return true;
  tRef<tFont> font(chosen);
  tRef<tCollect> targets(new tCollect);
  if (!ChooseTargetsFor(*targets)) return true;
  for_each_element(*targets, [&](tErdObj* element) {
    // The targets share one font object, while each gets its own pen, as the pens may differ in
    // width and style.
    element->SetStyle(fontIndex, font.Get(), false);
    set_pen_colour(element, colourIndex, static_cast<COLORREF>(colour));
  });
  refresh_owner(menuObject, false);
  return true;
}

bool tErdObj::OnMenuLineColor(tClassX*, int32_t penIndex) {
  tErdObj* menuObject = MenuObject();
  if (menuObject == nullptr) return false;
  tRef<tErdObj> held(menuObject);
  const COLORREF start = pen_colour(menuObject->GetStyle(penIndex));
  const COLORREF colour =
      main_view() != nullptr ? main_view()->ChooseCustomColor(nullptr, start) : static_cast<COLORREF>(-1);
  tRef<tCollect> targets(new tCollect);
  // With -1, no colour was chosen or there is no main view: the targets question is left out and
  // just the refresh below runs.
  if (colour != static_cast<COLORREF>(-1)) {
    if (!ChooseTargetsFor(*targets)) return true;
    for_each_element(*targets, [&](tErdObj* element) { set_pen_colour(element, penIndex, colour); });
  }
  refresh_owner(menuObject, false);
  return true;
}

bool tErdObj::OnMenuFillColor(tClassX*, int32_t brushIndex) {
  tErdObj* menuObject = MenuObject();
  if (menuObject == nullptr) return false;
  tRef<tErdObj> held(menuObject);
  const COLORREF start = brush_colour(menuObject->GetStyle(brushIndex));
  const COLORREF colour =
      main_view() != nullptr ? main_view()->ChooseCustomColor(nullptr, start) : static_cast<COLORREF>(-1);
  menuObject->SetFillColorForSelection(colour, brushIndex);
  return true;
}

bool tErdObj::OnMenuFillColorPopup(tClassX*, int32_t brushIndex) {
  tErdObj* menuObject = MenuObject();
  if (menuObject == nullptr || main_view() == nullptr) return false;
  tRef<tErdObj> held(menuObject);
  // The point comes from the menu's object, not from this, which is the prototype the command was
  // bound to.
  const tLocation at = menuObject->GetMenuPoint();
  const COLORREF colour =
      main_view()->PopupColorMenu(brush_colour(menuObject->GetStyle(brushIndex)), at.x, at.y, false);
  menuObject->SetFillColorForSelection(colour, brushIndex);
  return true;
}

namespace {

// The menu's object and its diagram document, held for a command; null pieces when missing.
struct tHeldMenuObject {
  tRef<tErdObj> object{tErdObj::MenuObject()};
  tRef<tErd> diagram;
  tHeldMenuObject() {
    // The diagram stays null without a menu object, without an owner, or when the owner is no ER
    // diagram. Callers therefore test diagram alone, and must do so before InSelection, which uses
    // it unchecked.
    if (object && object->GetOwner() != nullptr) diagram.Reset(object->GetOwner()->AsErd());
  }
  bool InSelection() const {
    tRef<tCollect> selection(diagram->GetMultipleSelection());
    return selection->IndexOf(object.Get()) != 0;
  }
};

}  // namespace

bool tErdObj::DeleteMenuObject() {
  tHeldMenuObject held;
  if (!held.diagram) return false;
  if (held.InSelection()) {
    if (main_view() != nullptr) main_view()->DeleteSelection();
    return true;
  }
  bool ask = true;
  bool cancelled = false;
  // The outcome in cancelled is not looked at: the command counts as handled either way.
  held.diagram->DeleteObject(held.object.Get(), false, ask, cancelled);
  return true;
}

bool tErdObj::HideMenuObject() {
  tHeldMenuObject held;
  if (!held.diagram) return false;
  if (held.InSelection()) {
    if (main_view() != nullptr) main_view()->HideSelection();
    return true;
  }
  held.diagram->HideObject(held.object.Get(), true);
  return true;
}

// Applies to a menu before its sub-menus and goes down by recursion, so the menus must form a
// tree; a menu that contained itself would not end.
void for_each_menu_level(tMenu* menu, const std::function<void(tMenu*)>& apply) {
  if (menu == nullptr) return;
  apply(menu);
  for (int32_t position = 1; position <= menu->GetItemCount(); ++position) {
    tMenuItem* record = menu->GetItemRecord(static_cast<uint32_t>(position), true);
    if (record != nullptr && record->subMenu != nullptr) for_each_menu_level(record->subMenu, apply);
  }
}

void tErdObj::SetFillColorForSelection(COLORREF colour, int32_t brushIndex) {
  tErdObj* menuObject = MenuObject();
  if (menuObject == nullptr) return;
  tRef<tErdObj> held(menuObject);
  if (colour != static_cast<COLORREF>(-1)) {
    tRef<tCollect> targets(new tCollect);
    if (!ChooseTargetsFor(*targets)) return;
    tRef<tBrush> brush(new tBrush(colour, 0));
    for_each_element(*targets, [&](tErdObj* element) {
      // An element that already has the colour is left out altogether, so its outgoing lines are
      // not recoloured either.
      if (brush_colour(element->GetStyle(brushIndex)) == colour) return;
      element->SetStyle(brushIndex, brush.Get(), false);
      const int32_t kind = element->GetKind();
      if (kind == kErdEntity || kind == kErdDiagram) {
        if (auto* box = dynamic_cast<tErdVertex*>(element))
          box->RecolorOutgoingLines(brushIndex, false, false);
      }
    });
  }
  refresh_owner(menuObject, false);
}

void tErdObj::SetLineWidthForSelection(int32_t penIndex, int32_t width) {
  on_targets([&](tErdObj* element, bool) {
    auto* pen = dynamic_cast<tPen*>(element->GetStyle(penIndex));
    // A missing pen counts as width 0, so choosing width 0 for an element without a pen changes
    // nothing. For another width a default pen supplies the colour and style.
    if ((pen != nullptr ? pen->GetWidth() : 0) == width) return;
    tRef<tPen> standard(new tPen);
    tPen* model = pen != nullptr ? pen : standard.Get();
    tRef<tPen> replaced(new tPen(model->GetColor(), model->GetStyle(), width));
    element->SetStyle(penIndex, replaced.Get(), false);
  });
}

bool tErdObj::OnMenuUseDefaults(tClassX* sender, int32_t value) {
  return on_targets([&](tErdObj* element, bool) { element->UseDefaultStyles(sender, value); });
}

bool tErdObj::OnMenuStraightenLines(tClassX*, int32_t) {
  tErdObj* menuObject = MenuObject();
  if (menuObject == nullptr) return false;
  tRef<tErdObj> held(menuObject);
  tErdCad* owner = menuObject->GetOwner();
  tRef<tCollect> selection(owner != nullptr ? owner->GetMultipleSelection() : nullptr);
  tRef<tCollect> targets(new tCollect);
  int32_t lines = 0;
  if (selection) {
    // Counts the lines in the selection, because the question makes sense from two lines on. With
    // one line and three boxes selected, the command takes the menu's object without asking.
    for_each_element(*selection,
                     [&](tErdObj* element) { lines += element->GetKind() == kErdRelation ? 1 : 0; });
  }
  if (selection && selection->Count() > 1 && selection->IndexOf(menuObject) > 0 && lines >= 2) {
    tResStr question(IDS_APPLY_TO_SELECTED);
    const int16_t answer = main_view() != nullptr ? main_view()->AskYesNoCancel(question, 1) : 7;
    if (answer == 2) return true;
    if (answer == 6)
      targets->AddAll(selection.Get());
    else
      targets->Add(menuObject);
  } else {
    targets->Add(menuObject);
  }
  for_each_element(*targets, [&](tErdObj* element) {
    // Yes puts the whole selection among the targets, boxes included; the cast passes over those
    // that are not lines.
    if (auto* line = dynamic_cast<tErdRelation*>(element)) line->Straighten(true);
  });
  refresh_owner(menuObject, false);
  return true;
}

bool tErdObj::ToggleFixedSizeForSelection(tClassX* sender, int32_t value) {
  // Read before the visits start, since the menu's object is a target itself and would answer the
  // opposite once toggled. With states fixed, free, fixed and a fixed menu object, the first and
  // third toggle and all three end free.
  const bool fixed = MenuObject() != nullptr && MenuObject()->HasFixedSize();
  // With Yes only the elements in the menu's object's state change, so that all end alike.
  return on_targets(
      [&](tErdObj* element, bool all) {
        if (!all || element->HasFixedSize() == fixed) element->ToggleFixedSize(sender, value);
      },
      true);
}

bool tErdObj::OnMenuOutgoingLinesColor(tClassX*, int32_t) {
  auto* menuBox = dynamic_cast<tErdVertex*>(MenuObject());
  // Taken before the visits for the same reason as in ToggleFixedSizeForSelection: the menu's box
  // flips its own flag on the way.
  const bool flag = menuBox != nullptr && menuBox->GetOutgoingLinesColor();
  return on_targets(
      [&](tErdObj* element, bool all) {
        const int32_t kind = element->GetKind();
        auto* box = dynamic_cast<tErdVertex*>(element);
        if (box == nullptr || (kind != kErdEntity && kind != kErdDiagram)) return;
        if (all && box->GetOutgoingLinesColor() != flag) return;
        box->SetOutgoingLinesColor(!box->GetOutgoingLinesColor());
        // Runs after the flag has flipped, so the lines receive the new setting.
        box->RecolorOutgoingLines(0, true, box->GetOutgoingLinesColor());
      },
      true);
}

bool tErdObj::OnMenuRelationshipsLayout(tClassX*, int32_t) {
  return on_targets([](tErdObj* element, bool) {
    const int32_t kind = element->GetKind();
    if (kind == kErdEntity || kind == kErdDiagram) {
      // A box resets the layout of its lines, a selected line just its own.
      if (auto* box = dynamic_cast<tErdVertex*>(element)) box->ResetLinesLayout();
    } else if (auto* line = dynamic_cast<tErdRelation*>(element)) {
      line->ResetLayout();
    }
  });
}

bool tErdObj::OnMenuAlign(tClassX*, int32_t) {
  tErdObj* menuObject = MenuObject();
  if (menuObject == nullptr || menuObject->GetOwner() == nullptr) return false;
  tRef<tErdObj> held(menuObject);
  if (tErd* diagram = menuObject->GetOwner()->AsErd()) diagram->RunAlignDialog(menuObject);
  return true;
}

bool tErdObj::OnMenuSendToTop(tClassX*, int32_t) {
  tErdObj* menuObject = MenuObject();
  if (menuObject == nullptr || menuObject->GetOwner() == nullptr) return false;
  tRef<tErdObj> held(menuObject);
  menuObject->GetOwner()->BringToFront(menuObject, true);
  return true;
}

bool tErdObj::OnMenuSendToBottom(tClassX*, int32_t) {
  tErdObj* menuObject = MenuObject();
  if (menuObject == nullptr || menuObject->GetOwner() == nullptr) return false;
  tRef<tErdObj> held(menuObject);
  menuObject->GetOwner()->SendToBack(menuObject, true);
  return true;
}

void tErdObj::CheckLineWidthItem(tPopUpMenu* menu, const int32_t* widths, int32_t count, int32_t penIndex) {
  tErdObj* menuObject = MenuObject();
  auto* pen = menuObject != nullptr ? dynamic_cast<tPen*>(menuObject->GetStyle(penIndex)) : nullptr;
  if (menu == nullptr) return;
  if (pen == nullptr) {
    // Without a pen no width can match, and the marks left from the element the menu was shown for
    // before must go.
    UncheckMenuItems(menu, count);
    return;
  }
  // Menu positions start at 1 and the widths array at 0, so position 3 is compared with widths[2].
  // The array needs at least count entries.
  for (int32_t position = 1; position <= count; ++position)
    menu->CheckItemAt(widths[position - 1] == pen->GetWidth(), static_cast<uint16_t>(position));
}

void tErdObj::UncheckMenuItems(tPopUpMenu* menu, int32_t count) {
  if (menu == nullptr) return;
  for (int32_t position = 1; position <= count; ++position)
    menu->CheckItemAt(false, static_cast<uint16_t>(position));
}

bool tErdObj::AutoScroll(tCadView* view, tLocation position, tEvent* event) {
  if (view == nullptr || event == nullptr) return false;
  auto* perspective = dynamic_cast<tCadPerspective*>(view->GetPerspective());
  if (perspective == nullptr) return false;
  const tRect shown = view->GetViewRect();
  const tRect box = GetBox();
  const int32_t stepX = perspective->GetStepX();
  const int32_t stepY = perspective->GetStepY();
  tLocation pointer = event->GetPoint();
  // The event's point is in window coordinates and the visible rectangle in diagram coordinates;
  // the edge tests need the converted point, the cursor call below the window one.
  const tLocation mouse = view->WindowToDiagramPoint(pointer);
  tLocation shift;
  bool scrolled = false;
  const int32_t right = shown.x + shown.width - 1;
  const int32_t bottom = shown.y + shown.height - 1;
  // Both the element's far edge and the mouse must be past the visible edge. With 799 as the last
  // visible column, a 150 wide element at 700 reaches 849; a mouse at 810 then scrolls, one at 790
  // does not.
  if (right < position.x + box.width - 1 && right < mouse.x) {
    perspective->StepRight();
    shift.x = stepX;
    // The cursor goes back one unit against the scroll direction. Left and right exclude each
    // other, as do up and down, but one call may scroll on both axes.
    pointer.x -= 1;
    scrolled = true;
  }
  if (position.x < shown.x && mouse.x < shown.x) {
    perspective->StepLeft();
    shift.x = -stepX;
    pointer.x += 1;
    scrolled = true;
  }
  if (position.y < shown.y && mouse.y < shown.y) {
    perspective->StepUp();
    shift.y = -stepY;
    pointer.y += 1;
    scrolled = true;
  }
  if (bottom < position.y + box.height - 1 && bottom < mouse.y) {
    perspective->StepDown();
    shift.y = stepY;
    pointer.y -= 1;
    scrolled = true;
  }
  if (!scrolled) return false;
  tGUI::Get().SetCursorPosition(pointer, view);
  const tLocation now = GetPosition();
  // Moves the element by the distance the canvas scrolled, so that it keeps its place under the
  // pointer. It starts from the current position, not from the one passed in.
  MoveTo({now.x + shift.x, now.y + shift.y});
  return true;
}
