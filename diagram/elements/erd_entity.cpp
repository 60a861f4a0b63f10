/*
 * Keeps the look of one entity box and answers the user's actions on it: its styles, display-file
 * record, resizing, copy and paste of the look, and context menu. A style change goes into
 * styles_, then Relayout rebuilds the picture, with the old and the new area invalidated around
 * it. One kept menu, bound to a prototype box, serves the entity boxes: GetContextMenu first
 * records the clicked box, and the commands find it again through that record, not through this.
 * Write and Read walk the same fields in the same order, so a change to one needs its twin in the
 * other.
 */
#include "diagram/elements/erd_entity.h"

#include <cstdint>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/style_record.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/missing_windows.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "graphics/cad_view.h"
#include "graphics/reading_state.h"
#include "graphics/rubber_band.h"
#include "graphics/select_marks.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/handler.h"
#include "gui/main_view.h"
#include "gui/menu.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

// The three ranges meet without a gap: 7 is a pen, 8 and 10 are brushes, 11 is a font. The
// attached fill, 32, lies in none of them.
bool is_pen_index(int32_t index) {
  return index >= 1 && index <= 7;
}
bool is_brush_index(int32_t index) {
  return index >= 8 && index <= 10;
}
bool is_font_index(int32_t index) {
  return index >= 11 && index <= kEntityLastStyle;
}

// A new style of the same settings, nobody counting it yet; null for null.
tClassX* copy_style(tClassX* style) {
  if (auto* pen = dynamic_cast<tPen*>(style)) return new tPen(*pen);
  if (auto* brush = dynamic_cast<tBrush*>(style)) return new tBrush(brush->GetColor(), brush->GetKind());
  if (auto* font = dynamic_cast<tFont*>(style)) return new tFont(*font->GetLogFont());
  return nullptr;
}

// The entity menu, its three sub-menus, the prototype every item is bound to and the database
// system it was built for; made on first use.
struct tEntityMenu {
  tRef<tPopUpMenu> menu;
  tRef<tErdEntity> prototype;
  tString dbms;
};
// Built on the first call and then shared by all boxes; ReleaseMenu empties it but the holder
// itself stays.
tEntityMenu& entity_menu() {
  static tEntityMenu kept;
  return kept;
}

// Null when no menu object is set or when it is not an entity box.
tErdEntity* menu_entity() {
  return dynamic_cast<tErdEntity*>(tErdObj::MenuObject());
}

tTmpStr catalog_text(uint32_t id) {
  return tTmpStr(tResStr(id).Str());
}

// Walks from the box through diagram, agent and model to the globals. Each link may be missing,
// and then the fixed fallback text is returned, so GetContextMenu can compare the result without a
// check of its own.
tTmpStr model_dbms(tErdEntity& box) {
  tErd* diagram = box.GetOwner() != nullptr ? box.GetOwner()->AsErd() : nullptr;
  tErdAgent* agent = diagram != nullptr ? diagram->GetAgent() : nullptr;
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  tGlobalsDescr* globals = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  return globals != nullptr ? globals->GetDbms() : tTmpStr("");
}

}  // namespace

tEntityResources::tEntityResources() = default;

// Gives up the count on each copy. Slot 0 is walked too, but nothing fills it.
tEntityResources::~tEntityResources() {
  for (tClassX*& style : styles) hold_style(style, nullptr);
}

// The flag must start as true in both constructors, because Read leaves it as it is for records
// older than 1.33.
tErdEntity::tErdEntity(int32_t key, tLocation position, uint32_t displayFlags, int32_t state)
    : tErdVertex(key, position, displayFlags, state) {
  outgoingLinesColor_ = true;
}

tErdEntity::tErdEntity() {
  outgoingLinesColor_ = true;
}

// During destruction the virtual call resolves to this class's ReleaseStyles, which is the one
// that knows styles_.
tErdEntity::~tErdEntity() {
  ReleaseStyles();
}

// Looks the entity up in the model on every call, and each layout asks through ChooseColourScheme.
// A box without a diagram, agent, model or key (-1) counts as not attached.
bool tErdEntity::IsAttachedEntity() {
  tErd* diagram = owner_ != nullptr ? owner_->AsErd() : nullptr;
  tErdAgent* agent = diagram != nullptr ? diagram->GetAgent() : nullptr;
  if (agent == nullptr || key_ == -1) return false;
  tDataModel* model = agent->GetDataModel();
  tRef<tDescriptor> record(model != nullptr ? model->GetEntityById(GetKey().GetNumber()) : nullptr);
  auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
  return entity != nullptr && entity->IsAttached();
}

// ---- Styles ----

tClassX* tErdEntity::GetOwnStyle(int32_t index) {
  return index == kEntityFillStyle ? styles_[kEntityFillStyle] : nullptr;
}

// Index 10 and anything outside 1 to 16 are ignored, which includes the attached fill 32. A null
// style empties the slot. The redraw flag only adds a refresh of the whole owner; the box's own
// area is invalidated either way.
void tErdEntity::SetStyle(int32_t index, tClassX* style, bool redraw) {
  if (index < 1 || index > kEntityLastStyle || index == 10) return;
  hold_style(styles_[index], style);
  RefreshAfterStyleChange(index);
  if (owner_ != nullptr) {
    owner_->SetModified(true);
    if (redraw) owner_->Refresh(true);
  }
}

// A font changes the text's size, so the box may grow or shrink and its lines must be routed
// again; a pen or brush needs only the box itself. The old area has to be taken before Relayout,
// which replaces the bounds, or remains of a larger box would stay on screen.
void tErdEntity::RefreshAfterStyleChange(int32_t index) {
  if (is_font_index(index)) {
    tRect before;
    GetRedrawBox(before, false);
    if (owner_ != nullptr) owner_->InvalidateArea(before);
    Relayout();
    const tRect lines = RouteLines(true, false);
    if (owner_ != nullptr) {
      owner_->InvalidateArea(lines);
      tRect after;
      GetRedrawBox(after, false);
      owner_->InvalidateArea(after);
    }
    return;
  }
  if (owner_ != nullptr) owner_->InvalidateObject(this);
  Relayout();
  if (owner_ != nullptr) owner_->InvalidateObject(this);
}

// Layout reaches this through ChooseColourScheme. Going through SetStyle there would call Relayout
// again from inside the layout and recurse.
void tErdEntity::SetStyleSilently(int32_t index, tClassX* style) {
  if (index >= kEntityFirstStyle && index <= kEntityLastStyle) hold_style(styles_[index], style);
}

// Passes each style that GetStyle finds to SetStyle, so every style set here also lays the box out
// and marks the owner modified.
void tErdEntity::LoadStyles() {
  for (int32_t index = kEntityFirstStyle; index <= kEntityLastStyle; ++index) {
    if (index == 10) continue;
    if (GetOwnStyle(index) == nullptr) SetStyle(index, GetStyle(index), false);
  }
}

void tErdEntity::ReleaseStyles() {
  for (tClassX*& style : styles_) hold_style(style, nullptr);
}

// Passes true to GetRedrawBox where RefreshAfterStyleChange passes false and invalidates the
// rerouted lines itself.
void tErdEntity::InvalidateWithLines() {
  if (owner_ == nullptr) return;
  tRect area;
  GetRedrawBox(area, true);
  owner_->InvalidateArea(area);
}

// Emptying the slots leaves the bounds alone, so the first invalidation still covers the old
// extent although it comes after ReleaseStyles. The second one covers the new extent, and the
// outgoing lines are recoloured last.
void tErdEntity::UseDefaultStyles(tClassX*, int32_t) {
  ReleaseStyles();
  InvalidateWithLines();
  Relayout();
  if (owner_ != nullptr) owner_->InvalidateArea(RouteLines(true, false));
  InvalidateWithLines();
  RecolorOutgoingLines(0, true, false);
}

// A changed shared style matters only where the box has no own one. Pens and brushes lay out and
// return true without invalidating; fonts invalidate here and return false. For example, 8 with an
// own fill gives false at once, while 32 gives a new layout and true.
bool tErdEntity::OnResourceChanged(int32_t index) {
  if ((index >= 1 && index <= 9) || index == kAttachedFillStyle) {
    // The test for 32 must come first: styles_ ends at 16, and reading slot 32 would run past the
    // array.
    if (index != kAttachedFillStyle && styles_[index] != nullptr) return false;
    Relayout();
    return true;
  }
  if (is_font_index(index) && styles_[index] == nullptr) {
    if (owner_ != nullptr) owner_->InvalidateObject(this);
    Relayout();
    RouteLines(true, false);
    if (owner_ != nullptr) owner_->InvalidateObject(this);
  }
  return false;
}

void tErdEntity::RerouteLines() {
  RouteLines(true, false);
}

// ---- The record ----

bool tErdEntity::Write(tFile& file) {
  if (!tErdObj::Write(file)) return false;
  for (int32_t index = kEntityFirstStyle; index <= kEntityLastStyle; ++index) {
    if (!write_optional_style(file, styles_[index])) return false;
  }
  if (!file.WriteLong(storedUserSize_.width) || !file.WriteLong(storedUserSize_.height)) return false;
  return file.WriteBool(outgoingLinesColor_);
}

bool tErdEntity::Read(tFile& file) {
  if (!tErdObj::Read(file)) return false;
  ReleaseStyles();
  for (int32_t index = kEntityFirstStyle; index <= kEntityLastStyle; ++index) {
    tClassX* style = nullptr;
    // The record names no index, so the kind follows from the position: entry 7 is read as a pen,
    // 8 to 10 as brushes, 11 and up as fonts.
    const StyleKind kind = is_pen_index(index)     ? StyleKind::kPen
                           : is_brush_index(index) ? StyleKind::kBrush
                                                   : StyleKind::kFont;
    if (!read_optional_style(file, kind, style)) return false;
    // Holds the style just read for this turn of the loop, so the one for index 10 is consumed
    // from the file and then dropped.
    tRef<tClassX> held(style);
    if (index != 10) hold_style(styles_[index], style);  // brush 10 is never kept
  }
  // Old-format records hold the two extents as 16-bit values, later ones as 32-bit; reading the
  // wrong width would shift everything after it.
  if (display_old_format()) {
    int16_t width = 0, height = 0;
    if (!file.ReadShort(width) || !file.ReadShort(height)) return false;
    storedUserSize_ = {width, height};
  } else if (!file.ReadLong(storedUserSize_.width) || !file.ReadLong(storedUserSize_.height)) {
    return false;
  }
  storedUserSize_ = {bound_stored_extent(storedUserSize_.width), bound_stored_extent(storedUserSize_.height)};
  // Older records end before this flag, and the value the box already has stays.
  if (display_version().Compare(tString("1.33")) >= 0) {
    bool flag = true;
    if (!file.ReadBool(flag)) return false;
    outgoingLinesColor_ = flag;
  }
  userSize_ = storedUserSize_;
  // A record without a display choice shows the name and the keys: 10 is kShowName (2) plus
  // kShowKeys (8). With only the fixed size set, 0x400 becomes 0x40A.
  if (displayFlags_ == 0)
    displayFlags_ = 10;
  else if (displayFlags_ == kFixedSizeFlag)
    displayFlags_ = kFixedSizeFlag | 10;
  return true;
}

// ---- Resizing ----

bool tErdEntity::OnHover(tCadView* view, tLocation point, tEvent* event) {
  HoverHandle(view, point, event);
  return true;
}

bool tErdEntity::TrackResize(tCadView* view, tLocation point) {
  TrackSizingBand(view, point);
  return true;
}

// Without a band there is nothing to end, and the call still returns true. The move comes before
// Relayout because the layout derives the picture's offset from the position, and the flag must be
// set by then or the layout would pick the automatic size.
bool tErdEntity::EndResize(tCadView*, tLocation, tEvent*) {
  if (sizingBand_ == nullptr) return true;
  const tRect sized = sizingBand_->GetRect();
  MoveTo({sized.x, sized.y});
  if (!HasFixedSize()) AddFlags(kFixedSizeFlag);
  // Both sizes start as the dragged one; Relayout then raises only userSize_ to the minimum and
  // leaves the stored size as dragged.
  userSize_ = storedUserSize_ = {sized.width, sized.height};
  Relayout();
  RouteLines(true, false);
  SetSizingBand(nullptr);
  SetState(kSelected);
  SetActiveHandle(8);
  return true;
}

// The stored size is not cleared, so switching the flag off and on again returns to the last size.
// If no valid size was ever stored, the layout stays automatic even with the flag on.
void tErdEntity::ToggleFixedSize(tClassX*, int32_t) {
  InvalidateWithLines();
  if (HasFixedSize())
    RemoveFlags(kFixedSizeFlag);
  else
    AddFlags(kFixedSizeFlag);
  RerouteLines();
  InvalidateWithLines();
}

// ---- Copy and paste of the look ----

tEntityResources* tErdEntity::CopyResources() {
  auto* resources = new tEntityResources;
  for (int32_t index = kEntityFirstStyle; index <= kEntityLastStyle; ++index)
    hold_style(resources->styles[index], copy_style(styles_[index]));
  resources->outgoingLinesColor = outgoingLinesColor_;
  resources->userSize = storedUserSize_;
  resources->fixedSize = HasFixedSize();
  return resources;
}

// Copies the styles once more, so one holder can be applied to several boxes without their sharing
// a style object. A holder without a fixed size leaves the box's own flag as it was.
void tErdEntity::ApplyResources(tEntityResources* resources) {
  if (resources == nullptr) return;
  for (int32_t index = kEntityFirstStyle; index <= kEntityLastStyle; ++index)
    hold_style(styles_[index], index == 10 ? nullptr : copy_style(resources->styles[index]));
  outgoingLinesColor_ = resources->outgoingLinesColor;
  userSize_ = storedUserSize_ = resources->userSize;
  if (resources->fixedSize) displayFlags_ |= kFixedSizeFlag;
  if (owner_ != nullptr) owner_->InvalidateObject(this);
  Relayout();
  if (owner_ != nullptr) owner_->InvalidateObject(this);
}

// ---- The menu ----

void tErdEntity::ReleaseMenu() {
  // The menu goes first because its items are bound to the prototype.
  entity_menu().menu.Reset(nullptr);
  entity_menu().prototype.Reset(nullptr);
}

tPopUpMenu* tErdEntity::BuildContextMenu() {
  tEntityMenu& kept = entity_menu();
  // The prototype outlives a rebuilt menu, so items are found by the same target before and after.
  if (!kept.prototype) kept.prototype.Reset(new tErdEntity);
  tErdEntity* target = kept.prototype.Get();
  auto* menu = new tPopUpMenu;
  const auto item = [&](tPopUpMenu* into, uint32_t text, bool (tErdEntity::*command)(tClassX*, int32_t),
                        int32_t value = 0) {
    // Handler, value and target together identify an item; GetContextMenu must pass the same three
    // to check or enable it.
    into->AppendItem(catalog_text(text), target, make_handler(command), value);
  };
  const auto base = [&](tPopUpMenu* into, uint32_t text, bool (tErdObj::*command)(tClassX*, int32_t)) {
    into->AppendItem(catalog_text(text), target, make_handler(command), 0);
  };
  item(menu, IDS_ENTITY_EDIT, &tErdEntity::OnMenuEdit);
  // The local reference covers the sub-menu only until this method returns; after that it depends
  // on the menu it was appended to.
  tRef<tPopUpMenu> copy(new tPopUpMenu);
  item(copy.Get(), IDS_ENTITY_COPY, &tErdEntity::OnMenuCopyEntity);
  item(copy.Get(), IDS_ENTITY_COPY_FIELDS, &tErdEntity::OnMenuCopyFields);
  menu->AppendSubMenu(copy.Get(), catalog_text(IDS_ENTITY_COPY_MENU));
  item(menu, IDS_ENTITY_DELETE, &tErdEntity::OnMenuDelete);
  tRef<tPopUpMenu> hide(new tPopUpMenu);
  item(hide.Get(), IDS_ENTITY_HIDE, &tErdEntity::OnMenuHide);
  item(hide.Get(), IDS_ENTITY_RELATIONSHIPS, &tErdEntity::OnMenuRelationships);
  menu->AppendSubMenu(hide.Get(), catalog_text(IDS_ENTITY_HIDE_MENU));
  item(menu, IDS_ENTITY_DESCRIPTION, &tErdEntity::OnMenuDescription);
  menu->AppendSeparator();
  item(menu, IDS_ENTITY_VIEWS, &tErdEntity::OnMenuViews);
  menu->AppendSeparator();
  item(menu, IDS_ENTITY_PHYSICAL_DATA, &tErdEntity::OnMenuPhysicalData);
  menu->AppendSeparator();
  // The value 8 travels with the item and reaches OnMenuColor as the style index to change.
  item(menu, IDS_ENTITY_COLOR, &tErdEntity::OnMenuColor, kEntityFillStyle);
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

// Sets the menu object before anything else, since the commands act on it. The kept menu is
// rebuilt only when the database system differs from that of the last call, but the checks and
// enabling are set every time because they depend on the clicked box.
tPopUpMenu* tErdEntity::GetContextMenu() {
  SetMenuObject(this);
  tEntityMenu& kept = entity_menu();
  const tString dbms(model_dbms(*this).Str());
  if (kept.menu && !(dbms == kept.dbms)) kept.menu.Reset(nullptr);
  kept.dbms = dbms;
  if (!kept.menu) kept.menu.Reset(BuildContextMenu());
  tPopUpMenu* menu = kept.menu.Get();
  tErdEntity* target = kept.prototype.Get();
  // Asked once, outside the walk over the menu levels, as each call is a model lookup.
  const bool attached = IsAttachedEntity();
  for_each_menu_level(menu, [&](tMenu* level) {
    level->CheckCommand(!HasFixedSize(), make_handler(&tErdObj::ToggleFixedSizeForSelection), 0, target);
    level->CheckCommand(outgoingLinesColor_, make_handler(&tErdObj::OnMenuOutgoingLinesColor), 0, target);
    level->EnableCommand(!attached, make_handler(&tErdEntity::OnMenuCopyEntity), 0, target);
    level->EnableCommand(!attached && is_window_built(tWindowKind::kCopyFieldsDialog),
                         make_handler(&tErdEntity::OnMenuCopyFields), 0, target);
    level->EnableCommand(is_window_built(tWindowKind::kLogicalViewBrowser),
                         make_handler(&tErdEntity::OnMenuViews), 0, target);
    level->EnableCommand(is_window_built(tWindowKind::kObjectBrowser), make_handler(&tErdEntity::OnMenuEdit),
                         0, target);
    level->EnableCommand(true, make_handler(&tErdEntity::OnMenuDelete), 0, target);
    level->EnableCommand(GetLineCount() > 0, make_handler(&tErdEntity::OnMenuRelationships), 0, target);
  });
  return menu;
}

namespace {

// The menu's box with its diagram and agent, held for the command; null pieces when missing.
struct tMenuBox {
  tRef<tErdEntity> box;
  tErd* diagram = nullptr;
  tErdAgent* agent = nullptr;
  // Each pointer is set only through the one before it, so a command that has found a diagram or
  // an agent also has a box.
  tMenuBox() : box(menu_entity()) {
    if (box && box->GetOwner() != nullptr) diagram = box->GetOwner()->AsErd();
    if (diagram != nullptr) agent = diagram->GetAgent();
  }
  // Whether the box is one of the diagram's multiple selection.
  bool InSelection() const {
    if (diagram == nullptr) return false;
    tRef<tCollect> selection(diagram->GetMultipleSelection());
    // Positions count from 1, so 0 means not found.
    return selection->IndexOf(box.Get()) != 0;
  }
};

}  // namespace

bool tErdEntity::OnMenuEdit(tClassX*, int32_t) {
  tMenuBox held;
  if (!held.box || held.agent == nullptr || !is_window_built(tWindowKind::kObjectBrowser)) return false;
  held.agent->BrowseObject(held.box->GetKey(), held.box->GetName(), false, 0, static_cast<char>(-1));
  return true;
}

bool tErdEntity::OnMenuCopyEntity(tClassX*, int32_t) {
  tMenuBox held;
  if (!held.box || held.diagram == nullptr) return false;
  // A box inside the multiple selection stands for the whole selection, which the main view
  // copies.
  if (held.InSelection()) {
    if (main_view() != nullptr) main_view()->CopySelection();
    return true;
  }
  // The box alone goes into the copy buffer; running the selection copy after it as well would
  // overwrite the buffer with the selection (or report 32473 "nothing to copy" after a success).
  if (held.agent != nullptr)
    held.agent->CopyEntity(main_view() != nullptr ? main_view()->GetCopyClipboard() : nullptr, held.diagram,
                           held.box.Get());
  return true;
}

bool tErdEntity::OnMenuCopyFields(tClassX*, int32_t) {
  tMenuBox held;
  if (held.diagram == nullptr) return false;
  held.diagram->CopyEntityFields(held.box.Get());
  return true;
}

bool tErdEntity::OnMenuDelete(tClassX*, int32_t) {
  return DeleteMenuObject();
}

bool tErdEntity::OnMenuHide(tClassX*, int32_t) {
  return HideMenuObject();
}

bool tErdEntity::OnMenuRelationships(tClassX*, int32_t) {
  tMenuBox held;
  if (held.agent == nullptr) return false;
  held.agent->HideDisplayRelations(held.diagram, held.box.Get());
  return true;
}

bool tErdEntity::OnMenuDescription(tClassX*, int32_t) {
  tMenuBox held;
  if (held.diagram == nullptr) return false;
  held.diagram->EditDescription(held.box.Get());
  return true;
}

bool tErdEntity::OnMenuViews(tClassX*, int32_t) {
  tMenuBox held;
  if (held.diagram == nullptr) return false;
  // An unbuilt browser counts as handled here, while OnMenuEdit returns false in the same case.
  if (!is_window_built(tWindowKind::kLogicalViewBrowser)) return true;
  held.diagram->EditViewsOf(held.box.Get());
  return true;
}

bool tErdEntity::OnMenuPhysicalData(tClassX*, int32_t) {
  tMenuBox held;
  if (held.diagram == nullptr) return false;
  held.diagram->BrowsePhysicalData(held.box.Get());
  return true;
}

bool tErdEntity::OnMenuColor(tClassX* sender, int32_t value) {
  return OnMenuFillColorPopup(sender, value);
}
