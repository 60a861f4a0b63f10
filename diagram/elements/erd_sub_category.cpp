/*
 * Lays out, draws, styles and stores a small symbol that stands between two boxes of a diagram. A
 * change of style ends in Relayout, which rebuilds the picture from the own pen or the style
 * table; drawing then only replays that picture. The context menu is shared by all symbols: its
 * items are bound to one prototype object, and the handlers find the symbol meant through
 * MenuObject, which GetContextMenu sets each time. Own pens and fonts are counted, while the two
 * boxes are plain pointers, stored in the record as keys and looked up in the owner again on
 * reading.
 */
#include "diagram/elements/erd_sub_category.h"

#include <cstdint>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/elements/element_styles.h"
#include "diagram/elements/erd_circle.h"
#include "diagram/elements/erd_relation.h"
#include "foundation/collect.h"
#include "foundation/file.h"
#include "graphics/line.h"
#include "graphics/reading_state.h"
#include "graphics/rect_ops.h"
#include "graphics/select_marks.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/menu.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"

namespace {

// Pen 17 supplies the colour while the symbol has no own pen; the width that widens the bounds is
// taken from style 22.
constexpr int32_t kLinePen = 17;
constexpr int32_t kSymbolPen = 22;
constexpr int32_t kSecondPen = 23;
constexpr int32_t kSymbolFont = 24;

constexpr uint32_t kTextEdit = 35143;
constexpr uint32_t kTextHide = 35118;
constexpr uint32_t kTextDelete = 35117;
constexpr uint32_t kTextColor = 35129;
constexpr uint32_t kTextDefaultColor = 35151;

tRef<tPopUpMenu>& context_menu() {
  static tRef<tPopUpMenu> menu;
  return menu;
}

// Turns a member of a derived class into the general handler type. Calling it is defined only on
// an object that really has the member, so the target given with it must be of that class, as the
// prototype is.
template <class tMember>
tHandler handler_of(tMember member) {
  return static_cast<tHandler>(member);
}

// Decides whether a menu command acts on the whole selection or on the one symbol; a symbol
// without an owner counts as unmarked.
bool is_marked(tErdObj* element) {
  tErdCad* owner = element->GetOwner();
  if (owner == nullptr) return false;
  tRef<tCollect> marked(owner->GetMultipleSelection());
  return marked->Count() > 0 && marked->IndexOf(element) > 0;
}

}  // namespace

tSubCategoryResources::~tSubCategoryResources() {
  replace_counted(pen, static_cast<tPen*>(nullptr));
  replace_counted(pen2, static_cast<tPen*>(nullptr));
  replace_counted(font, static_cast<tFont*>(nullptr));
}

tErdSubCategory::tErdSubCategory(int32_t key, tErdVertex* superTypeBox, tErdVertex* subTypeBox,
                                 uint32_t displayFlags, int32_t state)
    : tErdVertex(key, {0, 0}, displayFlags, state), subType_(subTypeBox), superType_(superTypeBox) {
  // With either box missing the symbol stays at (0, 0), since PlaceBetweenBoxes needs both.
  if (superType_ != nullptr && subType_ != nullptr) PlaceBetweenBoxes();
}

tErdSubCategory::tErdSubCategory() = default;

tErdSubCategory::~tErdSubCategory() {
  ClearStyles();
}

// Both boxes must be set. The sum is formed in double so that large coordinates cannot overflow,
// and the cast drops the fraction: centres (100, 50) and (201, 80) give (150, 65).
void tErdSubCategory::PlaceBetweenBoxes() {
  const tLocation c1 = subType_->GetCenter();
  const tLocation c2 = superType_->GetCenter();
  MoveTo({static_cast<int32_t>((static_cast<double>(c1.x) + c2.x) * 0.5),
          static_cast<int32_t>((static_cast<double>(c1.y) + c2.y) * 0.5)});
}

bool tErdSubCategory::ContainsPoint(tLocation point) {
  const tLocation offset = GetOffset();
  // The bounds are relative to the symbol's offset, so the point is brought there first: with
  // offset (100, 50), the point (105, 60) is tested as (5, 10).
  return rect_contains(GetOwnBounds(), {point.x - offset.x, point.y - offset.y});
}

void tErdSubCategory::BuildSymbol() {
  Add(new tCircle({-8, -8, 17, 17}, true));
  Add(new tLine(-11, 12, 11, 12));
  Add(new tLine(-11, 16, 11, 16));
  // The frame is taken here, before Relayout widens the bounds by the pen, so lines attach to the
  // bare shape.
  SetFrameRect(GetOwnBounds());
}

// Rebuilds the picture from the current styles. Pen and brush go into the state first, the brush
// in the pen's colour so that the circle is filled to match its outline.
void tErdSubCategory::Relayout() {
  tPen* pen = ownPen_ != nullptr ? ownPen_ : dynamic_cast<tPen*>(GetStyle(kLinePen));
  GetState().SetPen(pen);
  tRef<tBrush> brush(new tBrush(pen != nullptr ? pen->GetColor() : 0, 0));
  GetState().SetBrush(brush.Get());
  // The old pieces must go before BuildSymbol appends new ones, or each layout would add another
  // circle and two more lines.
  RemoveAll();
  // Without display flags nothing is built and the frame of the last layout stays.
  if (GetFlags() != 0) BuildSymbol();
  if (auto* symbolPen = dynamic_cast<tPen*>(GetStyle(kSymbolPen))) {
    const int32_t w = symbolPen->GetWidth();
    const tRect b = GetOwnBounds();
    // Leaves room for the stroke on every side: a pen 2 wide moves the corner by -2 and adds 4 to
    // width and height.
    SetOwnBounds({b.x - w, b.y - w, b.width + 2 * w, b.height + 2 * w});
  }
  if (marks_ != nullptr) {
    marks_->SetRect(GetOwnBounds());
    // The marks come last because they surround the widened bounds.
    marks_->PlaceHandles();
  }
}

void tErdSubCategory::DrawObject(tPainter& painter, const tRect* clip) {
  if (hidden_) return;
  int32_t viewportX = 1, windowX = 1, viewportY = 1, windowY = 1;
  painter.GetHorizontalScale(viewportX, windowX);
  painter.GetVerticalScale(viewportY, windowY);
  // True below half size on either axis, where a plain box replaces the picture. Viewport 40 to
  // window 100 gives 80 < 100 and is small; 50 to 100 is not. The 64-bit product cannot overflow.
  const bool small = int64_t{viewportX} * 2 < windowX || int64_t{viewportY} * 2 < windowY;
  if (painter.GetDrawMode() == -1 || small) {
    if (clip != nullptr)
      DrawBoxClipped(painter, *clip, false);
    else
      DrawBox(painter, false);
    return;
  }
  if (clip != nullptr)
    tPicture::DrawClipped(painter, *clip);
  else
    tPicture::Draw(painter);
}

void tErdSubCategory::DrawMarks(tPainter& painter, const tRect&) {
  if (hidden_ || painter.GetDrawMode() == -1 || marks_ == nullptr) return;
  DrawChild(marks_, painter, nullptr);
}

// A symbol without a vertex is shown. Otherwise at least one line that is not the super-type line
// must want to be shown, so a symbol with no such line stays out of sight.
bool tErdSubCategory::ShouldShow() {
  if (vertex_ == nullptr) return true;
  bool shown = false;
  ForEachLine([&](tErdRelation* line) {
    if (shown || line->GetKey().GetKind() == tObjKey::kSubCategoryLine) return;
    shown = line->ShouldShow();
  });
  return shown;
}

tErdRelation* tErdSubCategory::GetSuperTypeLine() const {
  tErdRelation* found = nullptr;
  ForEachLine([&](tErdRelation* line) {
    // ForEachLine is not stopped early, so the test for null keeps the first match. The line must
    // run from the super-type box to this symbol; null means there is none.
    if (found == nullptr && line->GetParentEnd() == superType_ && line->GetChildEnd() == this &&
        line->GetKey().GetKind() == tObjKey::kSubCategoryLine)
      found = line;
  });
  return found;
}

// ---------------------------------------------------------------------------------------------
// Styles

tClassX* tErdSubCategory::GetOwnStyle(int32_t index) {
  switch (index) {
    case kSymbolPen:
      return ownPen_;
    case kSecondPen:
      return ownPen2_;
    case kSymbolFont:
      return ownFont_;
    default:
      return nullptr;
  }
}

void tErdSubCategory::Invalidate() {
  if (owner_ != nullptr) owner_->InvalidateObject(this);
}

// Replaces one own style; a null style or one of the wrong type clears it. An unknown index
// returns before anything is touched, so the diagram is not marked as modified.
void tErdSubCategory::SetStyle(int32_t index, tClassX* style, bool redraw) {
  if (index == kSymbolPen) {
    GetState().SetPen(dynamic_cast<tPen*>(style));
    replace_counted(ownPen_, dynamic_cast<tPen*>(style));
  } else if (index == kSecondPen) {
    replace_counted(ownPen2_, dynamic_cast<tPen*>(style));
  } else if (index == kSymbolFont) {
    replace_counted(ownFont_, dynamic_cast<tFont*>(style));
  } else {
    return;
  }
  // Invalidated before and after the layout because the bounds may change: the first call covers
  // the old area, the second the new one.
  Invalidate();
  Relayout();
  Invalidate();
  if (owner_ != nullptr) {
    owner_->SetModified(true);
    if (redraw) owner_->Refresh(true);
  }
}

void tErdSubCategory::LoadStyles() {
  // Fills only the gaps, so styles already set are kept. Each fill goes through SetStyle and
  // therefore lays out again and marks the diagram as modified.
  for (const int32_t index : {kSymbolPen, kSecondPen, kSymbolFont})
    if (GetOwnStyle(index) == nullptr) SetStyle(index, GetStyle(index), false);
}

// Does not lay out; the picture and the state keep what they had until the next Relayout.
void tErdSubCategory::ClearStyles() {
  replace_counted(ownPen_, static_cast<tPen*>(nullptr));
  replace_counted(ownPen2_, static_cast<tPen*>(nullptr));
  replace_counted(ownFont_, static_cast<tFont*>(nullptr));
}

void tErdSubCategory::ReleaseStyles() {
  ClearStyles();
}

void tErdSubCategory::UseDefaultStyles(tClassX*, int32_t) {
  ClearStyles();
  Invalidate();
  Relayout();
  Invalidate();
}

bool tErdSubCategory::OnResourceChanged(int32_t index) {
  const bool changed =
      index == kLinePen ||
      ((index == kSymbolPen || index == kSecondPen || index == kSymbolFont) && GetOwnStyle(index) == nullptr);
  if (changed) Relayout();
  return changed;
}

// Copies the styles, so later changes to the symbol do not reach the saved set; a style that is
// not set is saved as such.
tSubCategoryResources* tErdSubCategory::SaveResources() const {
  auto* resources = new tSubCategoryResources;
  replace_counted(resources->pen, copy_pen(ownPen_));
  replace_counted(resources->pen2, copy_pen(ownPen2_));
  replace_counted(resources->font, copy_font(ownFont_));
  return resources;
}

void tErdSubCategory::ApplyResources(const tSubCategoryResources* resources) {
  if (resources == nullptr) return;
  // Copies again rather than sharing, so one saved set can serve several symbols or be applied
  // twice.
  replace_counted(ownPen_, copy_pen(resources->pen));
  replace_counted(ownPen2_, copy_pen(resources->pen2));
  replace_counted(ownFont_, copy_font(resources->font));
  Invalidate();
  Relayout();
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Menu

tErdSubCategory* tErdSubCategory::Prototype() {
  static tRef<tErdSubCategory> prototype(new tErdSubCategory);
  return prototype.Get();
}

// Drops only the menu; the prototype stays, and the next GetContextMenu builds a new menu.
void tErdSubCategory::ReleaseContextMenu() {
  context_menu().Reset(nullptr);
}

tPopUpMenu* tErdSubCategory::BuildContextMenu() {
  tErdSubCategory* target = Prototype();
  tRef<tPopUpMenu> menu(new tPopUpMenu);
  menu->AppendItem(tResStr(kTextEdit), target, handler_of(&tErdSubCategory::OnMenuEdit), 0);
  menu->AppendItem(tResStr(kTextHide), target, handler_of(&tErdSubCategory::OnMenuHide), 0);
  menu->AppendItem(tResStr(kTextDelete), target, handler_of(&tErdSubCategory::OnMenuDelete), 0);
  menu->AppendSeparator();
  menu->AppendItem(tResStr(kTextColor), target, handler_of(&tErdObj::OnMenuLineColor), kSymbolPen);
  menu->AppendItem(tResStr(kTextDefaultColor), target, handler_of(&tErdObj::OnMenuUseDefaults), 0);
  // The static reference keeps the menu alive once the local one ends, which is why a plain
  // pointer can be returned.
  context_menu().Reset(menu.Get());
  return menu.Get();
}

tPopUpMenu* tErdSubCategory::GetContextMenu() {
  tPopUpMenu* menu = context_menu().Get();
  if (menu == nullptr) menu = BuildContextMenu();
  // Must be set on every opening, since the same menu serves all symbols.
  SetMenuObject(this);
  return menu;
}

bool tErdSubCategory::OnMenuEdit(tClassX*, int32_t) {
  tErdObj* symbol = MenuObject();
  if (symbol == nullptr || symbol->GetOwner() == nullptr) return false;
  tRef<tErdObj> held(symbol);
  symbol->GetOwner()->EditSubCategory(symbol);
  return true;
}

bool tErdSubCategory::OnMenuDelete(tClassX*, int32_t) {
  tErdObj* symbol = MenuObject();
  tErd* diagram = symbol != nullptr && symbol->GetOwner() != nullptr ? symbol->GetOwner()->AsErd() : nullptr;
  if (diagram == nullptr) return false;
  // Keeps the symbol alive until the handler returns, even when the diagram lets go of it during
  // the deletion.
  tRef<tErdObj> held(symbol);
  if (is_marked(symbol)) {
    if (main_view() != nullptr) main_view()->DeleteSelection();
    return true;
  }
  bool ask = true;
  bool cancelled = false;
  diagram->DeleteObject(symbol, false, ask, cancelled);
  // The command counts as handled whatever cancelled says.
  return true;
}

bool tErdSubCategory::OnMenuHide(tClassX*, int32_t) {
  auto* symbol = dynamic_cast<tErdSubCategory*>(MenuObject());
  tErd* diagram = symbol != nullptr && symbol->GetOwner() != nullptr ? symbol->GetOwner()->AsErd() : nullptr;
  if (diagram == nullptr) return false;
  tRef<tErdObj> held(symbol);
  if (is_marked(symbol)) {
    if (main_view() != nullptr) main_view()->HideSelection();
    return true;
  }
  diagram->SetSubCategoryHidden(symbol, true);
  diagram->Update(true, false);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Display-file record

bool tErdSubCategory::Write(tFile& file) {
  if (!tErdObj::Write(file)) return false;
  write_pen(file, ownPen_);
  write_pen(file, ownPen2_);
  write_font(file, ownFont_);
  file.WriteLong(superType_ != nullptr ? superType_->GetKeyValue() : 0);
  file.WriteLong(subType_ != nullptr ? subType_->GetKeyValue() : 0);
  file.WriteBool(hidden_);
  return file.LastError() == 0;
}

bool tErdSubCategory::Read(tFile& file) {
  if (!tErdObj::Read(file)) return false;
  ClearStyles();
  replace_counted(ownPen_, read_element_pen(file));
  replace_counted(ownPen2_, read_element_pen(file));
  replace_counted(ownFont_, read_font(file));
  int32_t superKey = 0, subKey = 0;
  bool ok = file.ReadLong(superKey) && file.ReadLong(subKey);
  hidden_ = false;
  // Records before 1.34 end without the hidden flag; reading it there would consume bytes of what
  // follows, so the symbol is taken as visible.
  if (ok && display_version().Compare(tString("1.34")) >= 0) ok = file.ReadBool(hidden_);
  if (!ok || file.LastError() != 0) return false;
  // The boxes must already be in the owner at this point; a key that is not found, or that names
  // something other than a box, gives null.
  superType_ = owner_ != nullptr ? dynamic_cast<tErdVertex*>(owner_->FindObject(superKey)) : nullptr;
  subType_ = owner_ != nullptr ? dynamic_cast<tErdVertex*>(owner_->FindObject(subKey)) : nullptr;
  return true;
}
