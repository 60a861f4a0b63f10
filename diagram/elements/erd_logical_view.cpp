/*
 * Shows a logical view of the data model as a sized box on the diagram, with its display flags,
 * styles, record and context menu. The box stores no name: it looks the view up in the model by
 * its key through the diagram's agent. Menu commands arrive at an empty prototype, so they find
 * the clicked box through MenuObject and pass its key to the agent. Write and Read must keep the
 * same field order, including styles that are held for the record.
 */
#include "diagram/elements/erd_logical_view.h"

#include <cstdint>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/elements/style_record.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/missing_windows.h"
#include "dictionary/objects/log_view_descr.h"
#include "foundation/collect.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "gui/handler.h"
#include "gui/main_view.h"
#include "gui/menu.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

// Both constructors pass this to tErdSizedBox, so a box made for reading and one placed by key
// work with the same style indexes.
constexpr tSizedBoxKind kViewBoxKind{
    tErdLogicalView::kFirstPen,       3, tErdLogicalView::kFillIndex, tErdLogicalView::kFirstFont, 3,
    tErdLogicalView::kFallbackScheme, 12};

// Shared by all view boxes. The prototype is the target of the items, so it must live as long as
// the menu.
struct tViewMenu {
  tRef<tPopUpMenu> menu;
  tRef<tErdLogicalView> prototype;
};
tViewMenu& view_menu() {
  static tViewMenu kept;
  return kept;
}

tTmpStr catalog_text(uint32_t id) {
  return tTmpStr(tResStr(id).Str());
}

// The menu's box with its diagram and agent, held for the command.
struct tMenuBox {
  tRef<tErdLogicalView> box;
  tRef<tErd> diagram;
  // Not counted; it comes from the diagram held above. It is null when there is no menu box, no
  // owner or no tErd, so a non-null agent also proves that box and diagram are set, and commands
  // test just this.
  tErdAgent* agent = nullptr;
  tMenuBox() : box(dynamic_cast<tErdLogicalView*>(tErdObj::MenuObject())) {
    if (box && box->GetOwner() != nullptr) diagram.Reset(box->GetOwner()->AsErd());
    if (diagram) agent = diagram->GetAgent();
  }
};

}  // namespace

tErdLogicalView::tErdLogicalView(int32_t key, tLocation position, uint32_t displayMode, int32_t state)
    : tErdSizedBox(key, position, FlagsForDisplayMode(displayMode), state, kViewBoxKind) {}

tErdLogicalView::tErdLogicalView() : tErdSizedBox(kViewBoxKind) {}

// Clears what this class adds. A base destructor can no longer reach this class's ReleaseStyles,
// so the second brush must be released here, along with the further pens.
tErdLogicalView::~tErdLogicalView() {
  hold_style(secondBrush_, nullptr);
  for (tClassX*& pen : furtherPens_) hold_style(pen, nullptr);
}

// Bit 0x2 is the gate for 0x4 and for the group 0x8, 0x80 and 0x800, which all end up as 0x8; 0x20
// passes on its own. Mode 0x86 gives 6 and then 0xE, mode 0x22 gives 0x22, and mode 0x84 gives 0
// because 0x2 is missing.
uint32_t tErdLogicalView::FlagsForDisplayMode(uint32_t mode) {
  uint32_t flags = 0;
  if ((mode & 0x2) != 0 && (mode & 0x4) != 0)
    flags = 6;
  else if ((mode & 0x2) != 0)
    flags = 2;
  if ((mode & 0x2) != 0 && (mode & (0x8 | 0x80 | 0x800)) != 0) flags |= 0x8;
  if ((mode & 0x20) != 0) flags |= 0x20;
  return flags;
}

void tErdLogicalView::ApplyDisplayFlags(uint32_t mode) {
  // The bits named by GetKeptFlags survive from the current flags; the rest are replaced from the
  // mode. An equal result returns early and saves a layout.
  const uint32_t result = FlagsForDisplayMode(mode) | (GetFlags() & GetKeptFlags());
  if (result == GetFlags()) return;
  displayFlags_ = result;
  Relayout();
}

// Each missing link, from the diagram to the view's record, yields an empty name, so a box without
// a diagram can still be asked.
tTmpStr tErdLogicalView::GetViewName() {
  tErd* diagram = Diagram();
  tErdAgent* agent = diagram != nullptr ? diagram->GetAgent() : nullptr;
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  if (model == nullptr) return tTmpStr("");
  tRef<tDescriptor> record(model->GetLogViewById(GetKey().GetNumber()));
  auto* view = dynamic_cast<tLogViewDescr*>(record.Get());
  return view != nullptr ? view->GetViewName() : tTmpStr("");
}

// ---- Styles ----

void tErdLogicalView::ReleaseStyles() {
  // The further pens are deliberately not touched: a box that drops its styles still writes them
  // back. Read and the destructor clear them separately.
  tErdSizedBox::ReleaseStyles();
  hold_style(secondBrush_, nullptr);
}

bool tErdLogicalView::OnResourceChanged(int32_t index) {
  // Pens and fill matter only when the box has no own style for the index; then the new default
  // needs a layout and the call returns true.
  if (index >= kFirstPen && index <= kFillIndex) {
    if (GetOwnStyle(index) != nullptr) return false;
    Relayout();
    return true;
  }
  if (index >= kFirstFont && index < kFirstFont + 3) {
    // A font can change the box's size, so the old area with its lines is invalidated first, then
    // the box is laid out, the lines are routed to the new outline and the new area is
    // invalidated. This branch still returns false.
    InvalidateWithLines();
    Relayout();
    RouteLines(true, false);
    InvalidateWithLines();
  }
  return false;
}

// ---- The record ----

bool tErdLogicalView::Write(tFile& file) {
  // The order is the record's format: vertex part, kept pens, fill brush, second brush, kept
  // fonts, further pens, width, height. A change here needs the same change in Read.
  if (!tErdVertex::Write(file) || !WriteKeptPens(file)) return false;
  if (!write_optional_style(file, ownBrush_) || !write_optional_style(file, secondBrush_)) return false;
  if (!WriteKeptFonts(file)) return false;
  for (tClassX* pen : furtherPens_)
    if (!write_optional_style(file, pen)) return false;
  return file.WriteLong(storedSize_.width) && file.WriteLong(storedSize_.height);
}

bool tErdLogicalView::Read(tFile& file) {
  if (!tErdVertex::Read(file)) return false;
  // Old styles are dropped before the first one is read, so a record that breaks off midway cannot
  // leave styles of the former content behind. The box may then be only partly filled, and the
  // caller gets false.
  ReleaseStyles();
  for (tClassX*& pen : furtherPens_) hold_style(pen, nullptr);
  if (!ReadKeptPens(file)) return false;
  if (!read_style_into(file, StyleKind::kBrush, ownBrush_) ||
      !read_style_into(file, StyleKind::kBrush, secondBrush_))
    return false;
  if (!ReadKeptFonts(file)) return false;
  for (tClassX*& pen : furtherPens_)
    if (!read_style_into(file, StyleKind::kPen, pen)) return false;
  tArea stored;
  if (!file.ReadLong(stored.width) || !file.ReadLong(stored.height)) return false;
  // Width and height from the file pass through bound_stored_extent before the box takes them.
  SetStoredSize({bound_stored_extent(stored.width), bound_stored_extent(stored.height)});
  return true;
}

// ---- The menu ----

void tErdLogicalView::ReleaseMenu() {
  // The menu goes first because its items point to the prototype. The next GetContextMenu builds
  // both again.
  view_menu().menu.Reset(nullptr);
  view_menu().prototype.Reset(nullptr);
}

tPopUpMenu* tErdLogicalView::BuildContextMenu() {
  tViewMenu& kept = view_menu();
  // The prototype must exist before the items, which take it as their target. The new menu is
  // returned uncounted, and GetContextMenu puts it into the shared holder.
  if (!kept.prototype) kept.prototype.Reset(new tErdLogicalView);
  tErdLogicalView* target = kept.prototype.Get();
  auto* menu = new tPopUpMenu;
  const auto item = [&](tPopUpMenu* into, uint32_t text, bool (tErdLogicalView::*command)(tClassX*, int32_t),
                        int32_t value = 0) {
    into->AppendItem(catalog_text(text), target, make_handler(command), value);
  };
  // A second helper is needed because these commands are members of tErdObj, and a pointer to them
  // does not convert to the member type the first helper takes without a cast.
  const auto base = [&](tPopUpMenu* into, uint32_t text, bool (tErdObj::*command)(tClassX*, int32_t)) {
    into->AppendItem(catalog_text(text), target, make_handler(command), 0);
  };
  item(menu, IDS_VIEW_BOX_EDIT, &tErdLogicalView::OnEdit);
  item(menu, IDS_ENTITY_DELETE, &tErdLogicalView::OnDelete);
  item(menu, IDS_VIEW_BOX_HIDE, &tErdLogicalView::OnHide);
  item(menu, IDS_ENTITY_DESCRIPTION, &tErdLogicalView::OnDescription);
  menu->AppendSeparator();
  item(menu, IDS_ENTITY_PHYSICAL_DATA, &tErdLogicalView::OnShowSql);
  menu->AppendSeparator();
  item(menu, IDS_ENTITY_COLOR, &tErdLogicalView::OnColor, kFillIndex);
  tRef<tPopUpMenu> reset(new tPopUpMenu);
  base(reset.Get(), IDS_RESET_SIZE, &tErdObj::ToggleFixedSizeForSelection);
  base(reset.Get(), IDS_RESET_COLOR, &tErdObj::OnMenuUseDefaults);
  menu->AppendSubMenu(reset.Get(), catalog_text(IDS_ENTITY_RESET_MENU));
  menu->AppendSeparator();
  base(menu, IDS_ENTITY_ALIGN, &tErdObj::OnMenuAlign);
  return menu;
}

tPopUpMenu* tErdLogicalView::GetContextMenu() {
  SetMenuObject(this);
  tViewMenu& kept = view_menu();
  if (!kept.menu) kept.menu.Reset(BuildContextMenu());
  tPopUpMenu* menu = kept.menu.Get();
  tErdLogicalView* target = kept.prototype.Get();
  // The size command sits in the reset sub-menu, so each level is visited. Handler, value 0 and
  // target repeat what BuildContextMenu gave the items. The size item is checked while the box has
  // no fixed size, and the SQL item is enabled only if its window is built.
  for_each_menu_level(menu, [&](tMenu* level) {
    level->CheckCommand(!HasFixedSize(), make_handler(&tErdObj::ToggleFixedSizeForSelection), 0, target);
    level->EnableCommand(is_window_built(tWindowKind::kViewSqlWindow),
                         make_handler(&tErdLogicalView::OnShowSql), 0, target);
  });
  return menu;
}

bool tErdLogicalView::OnEdit(tClassX*, int32_t) {
  tMenuBox held;
  if (held.agent == nullptr) return false;
  held.agent->EditLogicalView(held.box->GetKey());
  return true;
}

bool tErdLogicalView::OnDelete(tClassX*, int32_t) {
  return DeleteMenuObject();
}

bool tErdLogicalView::OnHide(tClassX*, int32_t) {
  return HideMenuObject();
}

bool tErdLogicalView::OnDescription(tClassX*, int32_t) {
  tMenuBox held;
  if (held.agent == nullptr) return false;
  held.agent->EditViewDescription(held.box->GetKey());
  return true;
}

bool tErdLogicalView::OnShowSql(tClassX*, int32_t) {
  tMenuBox held;
  if (held.agent == nullptr) return false;
  // The same test that disables the menu item. A call that arrives anyway counts as handled and
  // does nothing.
  if (!is_window_built(tWindowKind::kViewSqlWindow)) return true;
  tWindow* frame = main_view() != nullptr ? main_view()->AsView() : nullptr;
  held.agent->ShowViewSql(held.box->GetKey().GetNumber(), frame);
  return true;
}

bool tErdLogicalView::OnColor(tClassX* sender, int32_t value) {
  // The value is the kFillIndex given to the colour item when the menu was built.
  return OnMenuFillColorPopup(sender, value);
}
