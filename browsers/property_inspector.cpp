/*
 * Shows one record of a client as rows of field names and values spread over tabs, with a sorted
 * combo box above for choosing the record. A new record goes through GoToRecord and a new row
 * through RowSelected; both first store the open editor's value with CommitEdit and stay put when
 * it is refused. In edit mode Refresh then opens an editor over the new value cell. Combo and
 * pickerRecords_, tab control and tabs_, list rows and the current tab's fields must change in
 * pairs. Combo entries, list rows and tabs_ count from 1; the number lists and the tab control
 * count from 0.
 */
#include "browsers/property_inspector.h"

#include <algorithm>
#include <cstring>

#include "browsers/browser_layout.h"
#include "browsers/composit_browser.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/tabs_inspector_dialog.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/file.h"
#include "gui/browser/browser_field.h"
#include "gui/browser/xbase_browser_client.h"
#include "gui/brush.h"
#include "gui/combo_box.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/message.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kShortestString = 3;                                   // length and NUL
// Comes to 3 + 4 + 3 = 10 bytes. ReadTabs multiplies out a stored count with it before allocating,
// so a damaged count is refused early.
constexpr int32_t kShortestTab = kShortestString + 4 + kShortestString;  // name, count, current
constexpr int32_t kInspectorFontPoints = 8;

// The browser palette entries the inspector draws with, by the display's colour depth.
COLORREF palette(int32_t entry) {
  // COLORREF keeps red in the low byte, so 0xE0D6D5 is red D5, green D6, blue E0.
  static constexpr COLORREF kNormal[7] = {0x000000, 0x2A2A2A, 0xE0D6D5, 0xEBE1E1,
                                          0xB39A9B, 0xFFFFFF, 0x999999};
  static constexpr COLORREF kLow[7] = {0x000000, 0x000000, 0xC0C0C0, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x808080};
  // An entry outside 0 to 6 gives black instead of reading past the tables.
  if (entry < 0 || entry > 6) return 0;
  return tGUI::Get().IsLowColor() ? kLow[entry] : kNormal[entry];
}

// Takes the holder's reference on a new object and hands the pointer back; a member filled this
// way owes one release_counted.
template <class T>
T* counted(T* object) {
  object->AddRef();
  return object;
}

// The font is returned with one reference already taken. The extra pixels enlarge the font
// whichever sign the height has: -11 with 1 extra becomes -12, and 13 becomes 14.
tFont* make_arial(bool bold, int32_t extraPixels) {
  const int32_t height = font_height_from_points(kInspectorFontPoints);
  return counted(new tFont(VARIABLE_PITCH | FF_SWISS, "Arial", 0,
                           height - (height < 0 ? extraPixels : -extraPixels), bold, false, false, false));
}

// Without a font the height counts as 13 pixels, so layout sums still give usable rows.
int32_t char_height(tFont* font) {
  return font != nullptr ? font->GetCharSize().height : 13;
}

// Null when there is no source, no description or no kind; OnDrawItem then falls back to plain
// text and Refresh skips the editor repaint.
tBrowserField* field_kind(tXbaseBrowserClient* source, int32_t field) {
  tXbaseBrowserField* description = source != nullptr ? source->GetFieldDescription(field) : nullptr;
  return description != nullptr ? description->kind : nullptr;
}

// A field without a description counts as 'C'. Only 'M' is treated specially here, so such a field
// is drawn as a single line of text.
char field_type(tXbaseBrowserClient* source, int32_t field) {
  tXbaseBrowserField* description = source != nullptr ? source->GetFieldDescription(field) : nullptr;
  return description != nullptr ? description->type : 'C';
}

// Compares bytes, so upper case sorts before lower case: "Zebra" comes before "apple". Equal names
// are ordered by record number, which gives duplicates one definite place for the binary search in
// AddPickerEntry.
bool picker_less(const tPickerEntry& left, const tPickerEntry& right) {
  const int order = std::strcmp(left.name.Str(), right.name.Str());
  return order != 0 ? order < 0 : left.record < right.record;
}

}  // namespace

// FillPicker sorts with the same comparison that AddPickerEntry searches with. If the two
// differed, the search would put new entries in the wrong place.
void sort_picker_entries(std::vector<tPickerEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), picker_less);
}

// ---- tPropertyTabControl

tPropertyTabControl::tPropertyTabControl(const tRect& area, tPropertyInspector* inspector)
    : tTabControl(area, inspector, false, false, false), inspector_(inspector) {}

// An edit control asks its parent for colours with this message. The client is asked first, and
// the tab control's own handling runs only when the client does not answer.
bool tPropertyTabControl::HandleEvent(tEvent* event) {
  if (event->message == WM_CTLCOLOREDIT && inspector_ && inspector_->GetClient() &&
      inspector_->GetClient()->GetEditorColors(event))
    return true;
  return tTabControl::HandleEvent(event);
}

// ---- tPropertyListBox

tPropertyListBox::tPropertyListBox(const tRect& area, tWindow* parent, tPropertyInspector* inspector)
    : tListBox(area, parent, false, true, true, false, 2), inspector_(inspector) {
  // The brushes, pens, font and cursor are made once and kept for the life of the list, so that
  // drawing a row does not have to create them again. The measuring font is bold and one pixel
  // larger than the inspector's initial name font.
  nameBrush_ = counted(new tBrush(palette(2), tBrush::kSolid));
  valueBrush_ = counted(new tBrush(0xFFFFFF, tBrush::kSolid));
  selectedNameBrush_ = counted(new tBrush(palette(4), tBrush::kSolid));
  selectedValueBrush_ = counted(new tBrush(palette(3), tBrush::kSolid));
  selectedNamePen_ = counted(new tPen(0xFFFFFF, PS_SOLID, 1));
  valuePen_ = counted(new tPen(palette(0), PS_SOLID, 1));
  namePen_ = counted(new tPen(palette(1), PS_SOLID, 1));
  measureFont_ = make_arial(true, 1);
  sidesCursor_ = counted(new tMouseCursor(tResID("SIDES_CURSOR")));
}

tPropertyListBox::~tPropertyListBox() {
  ReleaseDrawingTools();
}

// Runs from Cleanup and again from the destructor, so it depends on release_counted coping with a
// member that has already been released.
void tPropertyListBox::ReleaseDrawingTools() {
  release_counted(nameBrush_);
  release_counted(valueBrush_);
  release_counted(selectedNameBrush_);
  release_counted(selectedValueBrush_);
  release_counted(selectedNamePen_);
  release_counted(valuePen_);
  release_counted(namePen_);
  release_counted(measureFont_);
  release_counted(sidesCursor_);
}

// The inspector is forgotten first, so a message that arrives during the rest of the clean-up
// takes the branches without one. A drag still under way gives the mouse capture back while the
// window exists.
void tPropertyListBox::Cleanup() {
  inspector_ = nullptr;
  if (dragging_) SetCapture(false, false);
  dragging_ = false;
  ReleaseDrawingTools();
  tListBox::Cleanup();
}

// The part of the list covered by rows, plus one pixel for the bottom line: 5 rows of 20 pixels in
// a list 300 high give 101. With more rows than fit, the list's own height is the limit.
tRect tPropertyListBox::GetUsedArea() {
  tRect area = GetLocalArea();
  area.height = std::min(area.height, GetCount() * std::max(GetItemHeight(), 1) + 1);
  return area;
}

// The divider is caught on a strip four pixels wide. With the list at x 0 and a name column of
// 100, that is x 98 to 101. Below the last row there is nothing to catch.
bool tPropertyListBox::IsOnDivider(int32_t x, int32_t y) {
  const tRect used = GetUsedArea();
  const int32_t left = used.x + nameWidth_ - 2;
  return x >= left && x <= left + 3 && y >= used.y && y < used.y + used.height;
}

// Leaves both columns at least the minimum width. The upper limit is never below the lower one,
// which std::clamp requires.
int32_t tPropertyListBox::ClampNameWidth(int32_t x) {
  const int32_t width = GetLocalArea().width;
  // A list narrower than two minimum columns keeps the name column at the minimum.
  const int32_t largest = std::max(kMinimumColumn, width - kMinimumColumn);
  return std::clamp(x, kMinimumColumn, largest);
}

// The limit is taken from the list's width at the moment of the call, so the list must already
// have its size.
void tPropertyListBox::SetNameWidth(int32_t width) {
  nameWidth_ = ClampNameWidth(width);
  Invalidate(true);
}

// A list 205 pixels high with rows of 20 holds 10 rows and gives 9, so a page step keeps one row
// in view. A list lower than one row gives -1; OnScroll raises that to 1.
int32_t tPropertyListBox::VisibleRowsLessOne() {
  return GetLocalArea().height / std::max(GetItemHeight(), 1) - 1;
}

// No event is passed in, so the pointer's place is asked from the system and turned into list
// coordinates. During a drag the sizing cursor stays even when the pointer has left the divider.
tMouseCursor* tPropertyListBox::GetCursor() {
  POINT screen{};
  GetCursorPos(&screen);
  ScreenToClient(GetHandle(), &screen);
  if (dragging_ || IsOnDivider(screen.x, screen.y)) return sidesCursor_;
  return nullptr;
}

// Edit mode alone is not enough: the source must also have an editor open for this inspector.
// Otherwise the list keeps the focus itself.
bool tPropertyListBox::OnSetFocus(tEvent* event) {
  // In edit mode the focus goes on to the open editor.
  if (inspector_ && inspector_->IsInEditMode() && inspector_->GetSource() &&
      inspector_->GetSource()->IsEditingField(inspector_)) {
    inspector_->GetSource()->FocusCellEditor(-1);
    return true;
  }
  return tListBox::OnSetFocus(event);
}

void tPropertyListBox::DrawDividerLine(int32_t x) {
  // Feedback over the list's control is drawn on the screen's context (the screen overlay), as
  // every drag of the library draws its outline; the same XOR line drawn twice leaves nothing.
  const tRect used = GetUsedArea();
  POINT top{x, used.y + 1};
  POINT bottom{x, used.y + used.height - 1};
  ClientToScreen(GetHandle(), &top);
  ClientToScreen(GetHandle(), &bottom);
  HDC dc = GetDC(nullptr);
  auto* painter = new tPainter(dc);
  painter->AddRef();
  tRef<tPen> pen(new tPen(0xFFFFFF, PS_SOLID, kDividerLineWidth));
  painter->SetRasterOp(R2_XORPEN);
  painter->SetPen(pen.Get());
  painter->DrawLine({top.x, top.y}, {bottom.x, bottom.y});
  // The painter lets go of the pen and is released before the screen context is handed back, since
  // it draws on that context.
  painter->SetPen(nullptr);
  painter->Release();
  ::ReleaseDC(nullptr, dc);
}

// Only button 1 on the divider starts a drag, and the press is then kept from the list box so that
// it does not select a row. The capture keeps the moves coming when the pointer leaves the list.
bool tPropertyListBox::OnMouseDown(tEvent* event) {
  if (event->GetMouseButton() != 1) return tListBox::OnMouseDown(event);
  const tLocation point = event->GetPoint();
  if (!IsOnDivider(point.x, point.y)) return tListBox::OnMouseDown(event);
  dragging_ = true;
  // Says that no line is on the screen yet. Without it the first move would "erase" a line at a
  // stale place and so draw one there.
  firstDragMove_ = true;
  SetCapture(true, false);
  return true;
}

// Moves to 120 and then 130 draw a line at 120, draw it again to remove it, and draw one at 130.
// The clamped place is remembered, not the pointer's, because the line must be erased exactly
// where it was drawn.
bool tPropertyListBox::OnMouseDrag(tEvent* event) {
  if (!dragging_) return tListBox::OnMouseDrag(event);
  const int32_t x = ClampNameWidth(event->GetPoint().x);
  if (!firstDragMove_) DrawDividerLine(lastDragX_);
  DrawDividerLine(x);
  firstDragMove_ = false;
  lastDragX_ = x;
  return true;
}

bool tPropertyListBox::OnMouseUp(tEvent* event) {
  if (!dragging_) return tListBox::OnMouseUp(event);
  // The last line is removed before the columns are redrawn. Over repainted pixels the second XOR
  // would leave a line instead of clearing one.
  if (!firstDragMove_) DrawDividerLine(lastDragX_);
  dragging_ = false;
  SetCapture(false, false);
  // Held to the minimum columns: a width the list could not show is never stored.
  SetNameWidth(event->GetPoint().x);
  // An open editor was placed for the old column width, so Refresh opens it again over the value
  // cell's new place.
  if (inspector_ && inspector_->IsInEditMode()) inspector_->Refresh();
  return true;
}

// Insert and Delete in edit mode, the function keys listed and the two page keys with 0x200 skip
// the list box's own handling and go straight to the general window handling. The inspector uses
// those two page keys to change tabs.
bool tPropertyListBox::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  const uint16_t code = key.GetPressCode();
  switch (code) {
    case VK_INSERT:
    case VK_DELETE:
      if (inspector_ && inspector_->IsInEditMode()) return tWindow::OnKeyDown(key, event);
      break;
    case VK_F1:
    case VK_F1 + 6:  // F7
    case VK_F1 + 7:  // F8
    case VK_F1 + 8:  // F9
    case 0x200 | VK_PRIOR:
    case 0x200 | VK_NEXT:
      return tWindow::OnKeyDown(key, event);
    default:
      break;
  }
  return tListBox::OnKeyDown(key, event);
}

// Scrolling moves the selection and not just the view, so an open editor's value is stored first.
// From row 5 of 12 with a page of 9, a page down asks for row 14 and is held to 12.
bool tPropertyListBox::OnScroll(tEvent* event) {
  if (!inspector_ || event->message != WM_VSCROLL) return tListBox::OnScroll(event);
  const int32_t count = GetCount();
  // With nothing selected the steps count from row 1.
  const int32_t selected = std::max(GetSelection(), 1);
  const int32_t page = std::max(VisibleRowsLessOne(), 1);
  int32_t target = selected;
  switch (event->GetScrollCode()) {
    case SB_LINEUP:
      target = std::max(selected - 1, 1);
      break;
    case SB_LINEDOWN:
      target = std::min(selected + 1, count);
      break;
    case SB_PAGEUP:
      target = std::max(selected - page, 1);
      break;
    case SB_PAGEDOWN:
      target = std::min(selected + page, count);
      break;
    case SB_TOP:
      target = 1;
      break;
    case SB_BOTTOM:
      target = count;
      break;
    case SB_THUMBTRACK:
      // While the thumb is dragged, a refused value swallows the message and the list stays still.
      // Otherwise false leaves the tracking to the control itself.
      if (!inspector_->CommitEdit(false)) return true;
      return false;
    case SB_THUMBPOSITION: {
      const int32_t top = GetTopIndex() + 1;
      // Near the end the last row is chosen, because the top row can go no further. With 20 rows
      // and a page of 9, a top row of 11 selects row 20, while a top row of 5 selects row 5.
      target = top + page >= count ? count : top;
      break;
    }
    default:
      break;
  }
  // In an empty list the downward steps give 0 or less than a real row, and the test for 1 stops
  // them here. Nothing moves when the editor refuses to give up its value.
  if (target >= 1 && target != selected && inspector_->CommitEdit(false)) inspector_->SelectRow(target);
  return true;
}

bool tPropertyListBox::OnDrawItem(tEvent* event) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(event->lParam);
  // Windows sends item -1 for an empty list that only needs its focus drawn; there is no row to
  // paint.
  if (!item || item->itemID == static_cast<UINT>(-1) || !inspector_) return false;
  // The item number counts from 0, as FieldAtRow expects; GetItemText below needs one more.
  const int32_t row = static_cast<int32_t>(item->itemID);
  const int32_t field = inspector_->FieldAtRow(row);
  if (field <= 0) return true;
  tXbaseBrowserClient* source = inspector_->GetSource();
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  // True only for the very cell under the open editor. Its value is then not painted, so the
  // drawing does not run over the editor.
  const bool editing = source && source->IsEditingField(inspector_) && source->GetEditedField() == field &&
                       source->GetEditedRecord() == inspector_->GetCurrentRecord();
  const tRect area{item->rcItem.left, item->rcItem.top, item->rcItem.right - item->rcItem.left,
                   item->rcItem.bottom - item->rcItem.top};
  tPainter painter(item->hDC);
  tRef<tPen> linePen(new tPen(palette(6), PS_SOLID, 1));
  painter.SetPen(linePen.Get());
  painter.SetBrush(nullptr);
  // One pixel higher than the row, so that neighbouring rows share a single dividing line.
  painter.DrawRectangle({area.x, area.y, area.width - 1, area.height + 1}, false);
  const tRect nameCell{area.x, area.y, nameWidth_ + 1, area.height + 1};
  painter.SetBrush(selected ? selectedNameBrush_ : nameBrush_);
  painter.DrawRectangle(nameCell, true);

  // The name, centred on the measuring font and cut to the inner name cell.
  painter.SetPen(selected ? selectedNamePen_ : namePen_);
  painter.SetFont(inspector_->GetNameFont());
  const tRect inner{nameCell.x + 1, nameCell.y + 1, nameCell.width - 2, nameCell.height - 2};
  const tRect nameClip{inner.x + 4, inner.y, std::max(inner.width - 6, 0), inner.height};
  // With a row of 20 the name cell is 21 high; a measuring font of 13 then gives (21 - 2 - 13) / 2
  // = 3, and the text starts 4 pixels below the row's top.
  const int32_t nameY = nameCell.y + 1 + (nameCell.height - 2 - char_height(measureFont_)) / 2;
  painter.DrawText(GetItemText(row + 1), {nameCell.x + 5, nameY}, false, &nameClip);

  // The value cell.
  const tRect valueCell{area.x + nameWidth_ + 1, area.y + 1, std::max(area.width - nameWidth_ - 2, 0),
                        std::max(area.height - 1, 0)};
  tBrush* fill = selected ? selectedValueBrush_ : valueBrush_;
  tRef<tPen> edge(new tPen(selected ? palette(3) : 0xFFFFFF, PS_SOLID, 1));
  painter.SetPen(edge.Get());
  painter.SetBrush(fill);
  if (!editing) painter.DrawRectangle(valueCell, true);
  if (!editing && source && source->IsValidRecord(inspector_->GetCurrentRecord())) {
    tString value;
    source->GetCellValue(inspector_->GetCurrentRecord(), field, value);
    // The field's kind may paint the cell itself. If it does not, it may supply the text to show,
    // and failing that the raw value is drawn.
    tBrowserField* kind = field_kind(source, field);
    if (!kind ||
        !kind->DrawCell(valueCell, value, &painter, 0, inspector_->GetCurrentRecord(), field, source)) {
      tString shown;
      if (!kind || !kind->GetDisplayText(value, shown)) shown = value;
      painter.SetPen(valuePen_);
      painter.SetFont(inspector_->GetValueFont());
      const int32_t textHeight = char_height(inspector_->GetValueFont());
      const int32_t textY = valueCell.y + (valueCell.height - textHeight) / 2;
      // An 'M' value is drawn into a rectangle; other types become one line cut off at the cell's
      // edge.
      if (field_type(source, field) == 'M') {
        const tRect text{valueCell.x + 4, textY, std::max(valueCell.width - 4, 0),
                         std::max(valueCell.height - 2, 0)};
        painter.DrawTextInRect(shown, text, true);
      } else {
        painter.DrawText(shown, {valueCell.x + 4, textY}, false, &valueCell);
      }
    }
  }
  // The local pens are destroyed before the painter, which was declared first, so it must let go
  // of them here.
  painter.SetPen(nullptr);
  painter.SetBrush(nullptr);
  painter.SetFont(nullptr);
  return true;
}

// ---- tPropertyInspector: construction and clean-up

tPropertyInspector::tPropertyInspector(const tRect& area, tWindow* parent, tDalvoBrowserClient* client,
                                       tDataModel* model, uint32_t options, tDalvoCompositBrowser* owner)
    : tBrowser(area, parent, options), model_(model), owner_(owner) {
  // The model is held by a reference of the inspector's own, given back in Cleanup. source_ is the
  // client under its more derived type, and no reference is taken for it here.
  if (model_) model_->AddRef();
  source_ = client;
  valueFont_ = make_arial(false, 0);
  nameFont_ = make_arial(true, 0);
  const tRect local = GetLocalArea();
  tabControl_ =
      counted(new tPropertyTabControl({local.x - 1, local.y - 1, local.width + 2, local.height + 2}, this));
  SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  // A first tab is made before the list, because rows and the current field live in a tab's record
  // and not in the inspector.
  AddTab(tResStr(tResID(IDS_INSPECTOR_DEFAULT_TAB)));
  currentTab_ = 1;
  tabControl_->SetCurrentTab(0);

  propertyList_ = counted(new tPropertyListBox(tabControl_->GetLocalArea(), tabControl_, this));
  using I = tPropertyInspector;
  propertyList_->SetHandlers(this, make_handler(&I::RowSelected), make_handler(&I::RowDoubleClicked), 0);
  // Seven pixels above the taller font. The value cell and the editor use the value font plus 6
  // from one pixel down, so they fill the row when that font is the taller one.
  propertyList_->SetItemHeight(std::max(char_height(valueFont_), char_height(nameFont_)) + 7);

  recordPicker_ = counted(new tComboBox({local.x, local.y, local.width, 100}, this, false));
  recordPicker_->dropDownCount = kPickerDropDownCount;
  recordPicker_->SetHandlers(this, make_handler(&I::PickerSelected), nullptr, 0);
  recordPicker_->SetBackgroundColor(kPickerBackground);
  recordPicker_->SetTextColor(palette(0));

  // The order matters: the picker is filled from the client, the layout needs the three controls,
  // and only then can the first record be opened in a list that has its size.
  SetClient(client);
  FillPicker();
  OnSize(nullptr);
  openingEditor_ = false;
  if (recordPicker_->GetCount() > 0) PickerSelected(nullptr, 0);
  // PickerSelected ends by giving the combo box the focus, so the list takes it afterwards.
  if (propertyList_) propertyList_->SetFocus();
}

tPropertyInspector::~tPropertyInspector() {
  release_counted(model_);
  release_counted(valueFont_);
  release_counted(nameFont_);
}

void tPropertyInspector::Cleanup() {
  // Set before anything is released: OnSize, GoToRecord, PickerSelected and Refresh return at once
  // when it is set, and so do not touch controls that are going away.
  closing_ = true;
  owner_ = nullptr;
  // The children are told to forget the inspector before they are released, since someone else may
  // still hold a reference to them.
  if (propertyList_) propertyList_->ForgetInspector();
  if (tabControl_) tabControl_->ForgetInspector();
  release_counted(model_);
  pickerRecords_.Clear();
  release_counted(recordPicker_);
  release_counted(propertyList_);
  release_counted(tabControl_);
  release_counted(valueFont_);
  release_counted(nameFont_);
  tabs_.RemoveAll();
  source_ = nullptr;
  tBrowser::Cleanup();
}

// ---- tPropertyInspector: windows

bool tPropertyInspector::TakeFocus(bool) {
  if (IsHidden() || !IsEnabled() || !propertyList_) return false;
  propertyList_->SetFocus();
  return true;
}

void tPropertyInspector::SetBackgroundColor(COLORREF colour) {
  tBrowser::SetBackgroundColor(colour);
  if (tabControl_) tabControl_->SetBackgroundColor(colour);
}

// The first notification comes before the tab changes, while currentTab_ still names the old tab
// whose edit has to be stored. The second comes after the change and fills the list.
bool tPropertyInspector::OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) {
  if (sender == nullptr || sender != tabControl_) return tBrowser::OnNotify(sender, id, code, event);
  if (code == static_cast<int32_t>(TCN_SELCHANGING)) {
    event->result = TabChanging() ? 0 : 1;  // non-zero keeps the tab
    return true;
  }
  if (code == static_cast<int32_t>(TCN_SELCHANGE)) {
    TabSelected();
    return true;
  }
  return tBrowser::OnNotify(sender, id, code, event);
}

// Can be called before the controls exist or while they are being released, hence the guard. With
// a font of 13 the picker is 19 high and the tab control starts at 26, after a gap of 7.
bool tPropertyInspector::OnSize(tEvent*) {
  if (closing_ || !tabControl_ || !propertyList_ || !recordPicker_) return true;
  const tRect local = GetLocalArea();
  pickerArea_ = {local.x, local.y, local.width, char_height(default_gui_font()) + 6};
  const int32_t top = pickerArea_.y + pickerArea_.height + 7;
  tabControl_->SetArea({local.x, top, local.width, std::max(local.height - top, 0)});
  const tRect page = tabControl_->GetLocalArea();
  propertyList_->SetArea(
      {page.x + 8, page.y + 10, std::max(page.width - 16, 0), std::max(page.height - 18, 0)});
  recordPicker_->SetArea(pickerArea_);
  // Comes last because the editor is placed by the list's new row positions.
  LayoutEditor();
  return true;
}

void tPropertyInspector::LayoutEditor() {
  const int32_t selected = propertyList_ ? propertyList_->GetSelection() : 0;
  if (selected <= 0 || !IsInEditMode() || !client_) return;
  const int32_t visible = propertyList_->VisibleRowsLessOne();
  const int32_t top = propertyList_->GetTopIndex() + 1;
  // The count of rows is one short on purpose, so a row that may be cut off at the bottom counts
  // as out of view. If 10 rows fit and row 1 is on top, rows 1 to 9 are left alone and row 10 is
  // scrolled.
  if (selected < top || selected >= top + visible) {
    // Selecting the first row and then the row again scrolls it into view.
    propertyList_->SetSelection(1);
    propertyList_->SetSelection(selected);
  }
  const tRect row = propertyList_->GetItemArea(selected);
  const int32_t width = GetNameWidth();
  client_->MoveCellEditor(ListToInspector(
      {row.x + width + 1, row.y + 1, std::max(row.width - width - 3, 0), char_height(valueFont_) + 6}));
}

bool tPropertyInspector::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  const uint16_t code = key.GetPressCode();
  switch (code) {
    case VK_RETURN:
      // Return only starts editing. The key still goes on to the general handling below.
      if (!IsInEditMode()) BeginEdit();
      break;
    case VK_ESCAPE:
      if (IsInEditMode()) {
        CancelEdit();
        if (owner_) owner_->SyncEditButton();
        if (propertyList_) propertyList_->SetFocus();
        return true;
      }
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
    case 0x200 | VK_END:
    case 0x200 | VK_HOME:
      // The movement keys are passed to the list, so they change rows even when the key reached
      // the inspector instead. Posting lets this handler finish first.
      if (propertyList_ && event)
        PostMessageA(propertyList_->GetHandle(), event->message, event->wParam, event->lParam);
      return true;
    case 0x200 | VK_PRIOR:
    case 0x200 | VK_NEXT: {
      const int32_t count = tabs_.Count();
      if (count < 1 || !tabControl_) return true;
      // The keyboard goes through the same two steps as a click on a tab: ask first, then show. A
      // refused value leaves the tab as it is.
      if (!TabChanging()) return true;
      // Going back is a step of count - 1, which keeps the sum from turning negative. With 3 tabs,
      // back from the first gives (0 + 2) % 3 = 2, the last, and forward from the last gives (2 +
      // 1) % 3 = 0.
      const int32_t step = code == (0x200 | VK_NEXT) ? 1 : count - 1;
      const int32_t next = (currentTab_ - 1 + step) % count;  // 0-based
      tabControl_->SetCurrentTab(next);
      TabSelected();
      return true;
    }
    default:
      break;
  }
  return tWindow::OnKeyDown(key, event);
}

// ---- tPropertyInspector: the source and the record

bool tPropertyInspector::IsInEditMode() {
  // The mode is wider than an open editor: it stays on while one field's value is stored and
  // Refresh opens the next field's editor. Code that needs the editor itself asks the source's
  // IsEditingField.
  return client_ != nullptr && client_->IsEditing(this);
}

int32_t tPropertyInspector::GetNameWidth() {
  return propertyList_ ? propertyList_->GetNameWidth() : tPropertyListBox::kDefaultNameWidth;
}

void tPropertyInspector::ReplaceClient(tBrowserClient* client) {
  tBrowser::ReplaceClient(client);
  // A client of another kind leaves source_ null; the picker then stays empty and no values are
  // drawn.
  source_ = dynamic_cast<tDalvoBrowserClient*>(client_);
  // The name field depends on the kind of record, so it is chosen again from the new source.
  nameField_ = "";
  // The picker is built again from the new source: entries of the old one would name records
  // of another table, and the next edit would go to the wrong record.
  FillPicker();
  currentRecord_ = client_ ? client_->GetFirstRecord() : -1;
  // The client's first record need not be first by name. FillPicker has selected entry 1, and this
  // moves the selection to the record that is really current.
  const int32_t index = PickerIndexOfRecord(currentRecord_);
  if (recordPicker_) recordPicker_->SetSelection(index >= 0 ? index + 1 : 0);
  RedrawGrid();
}

void tPropertyInspector::RedrawGrid() {
  RedrawRecord(currentRecord_);
}

void tPropertyInspector::RedrawRecord(int32_t record) {
  // Only the current record is on view, so a change to another one needs no painting.
  if (record == currentRecord_ && propertyList_) propertyList_->Invalidate(true);
}

void tPropertyInspector::RedrawCell(int32_t record, int32_t field) {
  if (record != currentRecord_ || !propertyList_) return;
  // A field that is not on the current tab has no row and is passed over.
  const int32_t row = RowOfField(field);
  if (row >= 0) propertyList_->InvalidateArea(propertyList_->GetItemArea(row + 1), true);
}

int32_t tPropertyInspector::GetCurrentField() {
  tTabProp* tab = CurrentTab();
  return tab ? tab->currentField : -1;
}

int32_t tPropertyInspector::PickerIndexOfRecord(int32_t record) {
  return pickerRecords_.IndexOf(record);
}

// Moves to another record once the open edit has been stored. An invalid number means the last
// record, and a move to the record already current ends early, without storing or reopening
// anything.
void tPropertyInspector::GoToRecord(int32_t record) {
  if (!client_ || closing_) return;
  if (!client_->IsValidRecord(record)) record = client_->GetLastRecord();
  if (record == currentRecord_) return;
  // Storing a value and telling the client run code outside the inspector; the reference keeps it
  // alive until the work here is done.
  tRef<tPropertyInspector> held(this);
  if (CommitEdit(true)) {
    // The record is changed before the client is told and before Refresh, which opens the editor
    // on whatever currentRecord_ names.
    currentRecord_ = record;
    const int32_t index = PickerIndexOfRecord(record);
    if (recordPicker_ && index >= 0) recordPicker_->SetSelection(index + 1);
    RedrawGrid();
    client_->PositionChanged(record, GetCurrentField(), this);
    Refresh();
  } else {
    // The client is told the old position again, because the move did not take place.
    client_->PositionChanged(currentRecord_, GetCurrentField(), this);
  }
}

bool tPropertyInspector::PickerSelected(tClassX*, int32_t) {
  if (!recordPicker_ || closing_) return true;
  const int32_t selected = recordPicker_->GetSelection();
  if (selected > 0) {
    // The combo counts from 1 and pickerRecords_ from 0, so entry 3 is found at index 2.
    const auto record = static_cast<int32_t>(pickerRecords_.Get(selected - 1));
    GoToRecord(record);
    // The move may have been refused. The combo already shows the new choice and is set back to
    // the record that is still current.
    if (currentRecord_ != record) {
      const int32_t index = PickerIndexOfRecord(currentRecord_);
      recordPicker_->SetSelection(index >= 0 ? index + 1 : 0);
    }
  }
  recordPicker_->SetFocus();
  return true;
}

// Looks on the current tab only; a field found just on another tab is ignored.
void tPropertyInspector::GoToField(int32_t field) {
  const int32_t row = RowOfField(field);
  if (row >= 0) SelectRow(row + 1);
}

// Also called with edit mode on, by TabChanging, to leave it. The owner's edit button is brought
// into line either way.
void tPropertyInspector::BeginEdit() {
  tBrowser::BeginEdit();
  if (owner_) owner_->SyncEditButton();
}

// True means that nothing holds the caller back, which includes the case of no open editor. False
// means that the value was refused: the editor keeps the focus and the caller must stay where it
// is.
bool tPropertyInspector::CommitEdit(bool leavingRecord) {
  if (!source_ || !source_->IsEditingField(this)) {
    if (propertyList_ && !closing_) propertyList_->SetFocus();
    return true;
  }
  // Read before the edit is ended, because they describe the editor that is about to close.
  const int32_t record = source_->GetEditedRecord();
  const int32_t field = source_->GetEditedField();
  const bool stored = source_->EndCellEdit(false, leavingRecord);
  if (stored) {
    if (propertyList_ && !closing_) propertyList_->SetFocus();
  } else {
    source_->FocusCellEditor(-1);
  }
  if (nameField_.IsEmpty()) RecordDisplayName(record);  // chooses the name field
  const int32_t index = PickerIndexOfRecord(record);
  // Only a change to the name field can alter the picker's text.
  if (stored && recordPicker_ && index >= 0 && source_->GetFieldName(field) == nameField_) {
    const tString name = RecordDisplayName(record);
    if (!(name == recordPicker_->GetItemText(index + 1))) {
      // The old entry leaves both lists before the new one is placed, since the search needs them
      // equally long and in order. Renaming BETA to ZETA among ALPHA, BETA, GAMMA leaves two
      // entries, and the new one becomes entry 3 and is selected.
      recordPicker_->DeleteItem(index + 1);
      pickerRecords_.RemoveAt(index);
      recordPicker_->SetSelection(AddPickerEntry(name, record));
    }
  }
  return stored;
}

// Opens the editor over the current value cell when edit mode is on; otherwise it changes nothing
// on screen. It needs a selected row and a selected picker entry.
void tPropertyInspector::Refresh() {
  if (!propertyList_ || !recordPicker_ || !client_ || closing_) return;
  const int32_t selected = propertyList_->GetSelection();
  if (selected <= 0 || recordPicker_->GetSelection() <= 0 || openingEditor_) return;
  if (!client_->IsValidRecord(currentRecord_)) {
    if (IsInEditMode()) {
      client_->SetEditingBrowser(this);
      if (owner_) owner_->SyncEditButton();
    }
    return;
  }
  // Opening an editor can cause calls that lead back here. The flag makes such a call return
  // instead of opening a second editor.
  openingEditor_ = true;
  tTabProp* tab = CurrentTab();
  if (tab && tab->fields.Count() > 0 && IsInEditMode() && tab->currentField > 0) {
    // The cell is in list coordinates, which suit the list's own repaint below. The editor needs
    // it moved into the inspector's coordinates.
    const tRect cell = GetValueCell(selected - 1);
    if (client_->BeginCellEdit(currentRecord_, tab->currentField, ListToInspector(cell), this, 0xFFFFFF, 0)) {
      propertyList_->InvalidateArea(cell, true);
      if (tBrowserField* kind = field_kind(source_, tab->currentField); kind && kind->GetEditor()) {
        // The editor is repainted at once, so that the redrawn cell does not show in its place.
        kind->GetEditor()->Invalidate(true);
        kind->GetEditor()->Update();
      }
    }
  }
  openingEditor_ = false;
}

tRect tPropertyInspector::ListToInspector(const tRect& area) {
  if (!propertyList_ || !tabControl_) return area;
  // The editor is the inspector's child: list pixels move by the list's place in the tab
  // strip and the strip's place in the inspector.
  const tRect list = propertyList_->GetAreaInParent();
  const tRect strip = tabControl_->GetAreaInParent();
  // For a list at (8, 34) in the strip and a strip at (0, 26), the cell at (101, 1) lands at (109,
  // 61).
  return {area.x + list.x + strip.x, area.y + list.y + strip.y, area.width, area.height};
}

// Takes a row counted from 0, unlike GetItemArea. The height follows the value font: a font of 14
// gives a cell of 20 in a row of 21.
tRect tPropertyInspector::GetValueCell(int32_t row) {
  if (!propertyList_) return {};
  const tRect area = propertyList_->GetItemArea(row + 1);
  const int32_t width = GetNameWidth();
  return {area.x + width + 1, area.y + 1, std::max(area.width - width - 2, 0), char_height(valueFont_) + 6};
}

bool tPropertyInspector::RowDoubleClicked(tClassX*, int32_t) {
  if (!client_) return true;
  // While editing, a double click only returns the focus to the editor, since another BeginEdit
  // could end the edit mode.
  if (client_->IsEditing(nullptr)) {
    if (source_) source_->FocusCellEditor(-1);
  } else {
    BeginEdit();
  }
  return true;
}

// The new record is put in its sorted place, selected through the normal path and opened for
// editing. The client's -1 and 0 both mean that no record was made.
void tPropertyInspector::InsertRecord() {
  if ((GetOptions() & kNoInsert) != 0 || !client_ || !recordPicker_) return;
  const int32_t record = client_->NewRecord();
  if (record == -1 || record == 0) return;
  recordPicker_->SetSelection(AddPickerEntry(RecordDisplayName(record), record));
  PickerSelected(nullptr, 0);
  if (!IsInEditMode()) BeginEdit();
}

void tPropertyInspector::DeleteRecord() {
  if ((GetOptions() & kNoDelete) != 0 || !client_ || !recordPicker_) return;
  const int32_t position = recordPicker_->GetSelection();
  if (position <= 0) return;
  tRef<tPropertyInspector> held(this);
  // A value that cannot be stored does not stop the delete; the edit is dropped.
  if (!CommitEdit(false)) CancelEdit();
  const auto record = static_cast<int32_t>(pickerRecords_.Get(position - 1));
  // A refused or cancelled delete keeps the record: its entry stays and stays selected.
  if (!client_->RemoveRecord(record)) {
    recordPicker_->SetSelection(position);
    return;
  }
  recordPicker_->DeleteItem(position);
  pickerRecords_.RemoveAt(position - 1);
  // The entry that followed takes the removed one's place: deleting 3 of 5 selects 3 again.
  // Deleting the last, 5 of 5, selects 4.
  const int32_t next = std::min(position, recordPicker_->GetCount());
  if (next > 0) {
    recordPicker_->SetSelection(next);
    currentRecord_ = -1;  // the removed record is no longer current: the move goes through
    PickerSelected(nullptr, 0);
    Refresh();
  } else {
    if (IsInEditMode()) {
      client_->SetEditingBrowser(this);
      if (owner_) owner_->SyncEditButton();
    }
    currentRecord_ = -1;
    recordPicker_->Clear();
    RedrawGrid();
  }
}

// ---- tPropertyInspector: the picker

tString tPropertyInspector::RecordDisplayName(int32_t record) {
  if (!source_) return {};
  tDescriptor* descriptor = source_->GetRecordDescr(record);
  // The field is chosen once, by the kind of the first record asked about, and kept until
  // ReplaceClient empties it. CommitEdit calls this method just to have it chosen.
  if (nameField_.IsEmpty()) {
    if (dynamic_cast<tLogViewDescr*>(descriptor) != nullptr)
      nameField_ = "V_NAME";
    else if (dynamic_cast<tDomainDescr*>(descriptor) != nullptr)
      nameField_ = "D_NAME";
    else
      nameField_ = "NAME";
  }
  if (descriptor == nullptr) return {};
  tString name(object_text(descriptor, nameField_.Str()));
  tTableDescr* table = source_->GetDescriptor();
  // Objects that belong to an entity get its name in front, so ORDER.ID and CUSTOMER.ID can be
  // told apart and sort by entity. Without a model or an owning entity the bare name is used.
  const bool entityOwned = dynamic_cast<tEntityFieldsDescr*>(table) != nullptr ||
                           dynamic_cast<tEntityIndexesDescr*>(table) != nullptr ||
                           dynamic_cast<tAlternatesDescr*>(table) != nullptr ||
                           dynamic_cast<tEntTriggersDescr*>(table) != nullptr ||
                           dynamic_cast<tConstraintsDescr*>(table) != nullptr;
  if (entityOwned && model_ != nullptr) {
    const int32_t entityId = object_long(descriptor, "I_ENTITY");
    if (entityId > 0) {
      tRef<tDescriptor> entity(model_->GetEntityById(entityId));
      if (auto* owner = dynamic_cast<tEntityDescr*>(entity.Get())) {
        tString prefixed(owner->GetName());
        prefixed += ".";
        prefixed += name;
        name = prefixed;
      }
    }
  }
  return tString(name.Trim());
}

// Puts an entry in its sorted place in both lists and returns its combo position, counted from 1,
// or 0 without a picker. Both lists must be equally long and in picker_less order on entry.
int32_t tPropertyInspector::AddPickerEntry(const tStr& text, int32_t record) {
  if (!recordPicker_) return 0;
  // The place among the (name, record) pairs, as the picker is sorted.
  const tPickerEntry entry{tString(text), record};
  int32_t low = 0;
  int32_t high = recordPicker_->GetCount();
  // Finds the first entry that is not less than the new one. Adding D to A, C, E looks at C and
  // moves low to 2, then at E and stops with low at 2, so D becomes entry 3.
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    const tPickerEntry other{recordPicker_->GetItemText(middle + 1),
                             static_cast<int32_t>(pickerRecords_.Get(middle))};
    if (picker_less(other, entry))
      low = middle + 1;
    else
      high = middle;
  }
  // Position 0 is passed to append. With 3 entries and a place after the last, low + 1 is 4, which
  // is beyond the count.
  recordPicker_->AddString(text, low + 1 <= recordPicker_->GetCount() ? low + 1 : 0);
  pickerRecords_.InsertAt(record, low);
  return low + 1;
}

void tPropertyInspector::FillPicker() {
  if (!recordPicker_) return;
  recordPicker_->Clear();
  // Both lists are emptied before the source is checked, so without one the picker does not keep
  // entries of an earlier source.
  pickerRecords_.Clear();
  tTableDescr* table = source_ ? source_->GetDescriptor() : nullptr;
  if (!table) return;
  std::vector<tPickerEntry> entries;
  // The table is walked in its own order until the record number is no longer positive; sorting
  // comes afterwards.
  for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1))
    entries.push_back({RecordDisplayName(record), record});
  sort_picker_entries(entries);
  recordPicker_->SetRedraw(false);
  for (const tPickerEntry& entry : entries) {
    recordPicker_->AddString(entry.name);
    pickerRecords_.Push(entry.record);
  }
  recordPicker_->SetRedraw(true);
  // Selects the first entry without changing currentRecord_. The caller has to bring the two
  // together.
  if (!entries.empty()) recordPicker_->SetSelection(1);
}

// ---- tPropertyInspector: rows

int32_t tPropertyInspector::RowOfField(int32_t field) {
  tTabProp* tab = CurrentTab();
  // Gives a row counted from 0, or -1 when the field is not on the current tab.
  return tab ? tab->fields.IndexOf(field) : -1;
}

// The reverse of RowOfField, also counted from 0. OnDrawItem paints nothing for the -1 of a row
// out of range.
int32_t tPropertyInspector::FieldAtRow(int32_t row) {
  tTabProp* tab = CurrentTab();
  if (!tab || row < 0 || row >= tab->fields.Count()) return -1;
  return static_cast<int32_t>(tab->fields.Get(row));
}

// Takes a row counted from 1 and calls the handler itself, so a choice made by code follows the
// same path as a click.
void tPropertyInspector::SelectRow(int32_t row) {
  if (!propertyList_) return;
  propertyList_->SetSelection(row);
  RowSelected(nullptr, 0);
}

bool tPropertyInspector::RowSelected(tClassX*, int32_t) {
  tTabProp* tab = CurrentTab();
  if (!tab || !propertyList_ || !client_) return true;
  const int32_t row = propertyList_->GetSelection();
  if (row <= 0) return true;
  const int32_t field = FieldAtRow(row - 1);
  // The same field again only tells the client. Going further would store and close an editor that
  // should stay open.
  if (field == tab->currentField) {
    client_->PositionChanged(currentRecord_, field, this);
    return true;
  }
  tRef<tPropertyInspector> held(this);
  // The tab still names the old field while its value is stored, so after a refusal the selection
  // can be put back on it.
  if (CommitEdit(false)) {
    tab->currentField = field;
    // Storing may have moved the selection, so the wanted row is set again.
    if (propertyList_->GetSelection() != row) propertyList_->SetSelection(row);
    client_->PositionChanged(currentRecord_, field, this);
    Refresh();
  } else {
    const int32_t old = RowOfField(tab->currentField);
    if (old >= 0) propertyList_->SetSelection(old + 1);
  }
  return true;
}

// ---- tPropertyInspector: the tabs

tString tPropertyInspector::GetTabName(int32_t tab) {
  return tabControl_ && tab >= 1 ? tabControl_->GetTabText(tab - 1) : tString();
}

// Adds the record and the visible tab together, which keeps the two lists in step. The shown tab
// does not change.
void tPropertyInspector::AddTab(const tStr& name) {
  if (!tabControl_) return;
  tabs_.Add(new tTabProp());
  tabControl_->AddTab(tString(tString(name).Capitalized()));
}

// Changes which tab is current but does not refill the list or store an edit; SelectTabAndShow
// adds the refill.
bool tPropertyInspector::SelectTab(int32_t tab) {
  if (tab < 1 || tab > tabs_.Count() || !tabControl_) return false;
  currentTab_ = tab;
  tabControl_->SetCurrentTab(tab - 1);
  return true;
}

bool tPropertyInspector::SelectTabByName(const tStr& name) {
  // Case is ignored, because AddTab changes the case of the names it stores.
  const tString wanted(tString(name).Upper());
  for (int32_t tab = 1; tab <= tabs_.Count(); ++tab)
    if (tString(GetTabName(tab).Upper()) == wanted) return SelectTab(tab);
  return false;
}

void tPropertyInspector::SelectTabAndShow(int32_t tab) {
  SelectTab(tab);
  ShowTab(GetCurrentField());
}

// Refuses to remove the only tab. With tab 3 of 4 shown, deleting 1 makes the shown tab number 2,
// deleting 3 shows tab 2, and deleting 4 changes nothing.
void tPropertyInspector::DeleteTab(int32_t tab) {
  if (tabs_.Count() < 2 || tab < 1 || tab > tabs_.Count() || !tabControl_) return;
  tabControl_->DeleteTab(tab - 1);
  tabs_.RemoveAt(tab);
  if (tab == currentTab_)
    currentTab_ = std::max(tab - 1, 1);
  else if (tab < currentTab_)
    --currentTab_;  // the shown tab moved up one place
  tabControl_->SetCurrentTab(currentTab_ - 1);
}

// Leaves currentTab_ as it was, so the caller must add tabs and set it again, as ReadTabs does.
void tPropertyInspector::RemoveAllTabs() {
  if (tabControl_) tabControl_->DeleteAllTabs();
  tabs_.RemoveAll();
}

// Refills the list from the current tab and then selects the given field's row. A field of 0 only
// refills; one that is not on the tab, such as -1, leads to the first row.
void tPropertyInspector::ShowTab(int32_t field) {
  tTabProp* tab = CurrentTab();
  if (!propertyList_ || !tab || !client_) return;
  propertyList_->SetRedraw(false);
  propertyList_->Clear();
  for (int32_t i = 0; i < tab->fields.Count(); ++i)
    propertyList_->AddString(client_->GetFieldTitle(static_cast<int32_t>(tab->fields.Get(i))));
  propertyList_->SetRedraw(true);
  propertyList_->Invalidate(true);
  if (field == 0) return;
  // The list was refilled: the tab's row is chosen again.
  tab->currentField = -1;
  const int32_t row = RowOfField(field);
  if (row >= 0) SelectRow(row + 1);
  if (propertyList_->GetSelection() <= 0) {
    if (propertyList_->GetCount() > 0) {
      SelectRow(1);
    } else {
      tab->currentField = -1;
      // A tab without rows has no current field, and the client is told so.
      client_->PositionChanged(currentRecord_, -1, this);
    }
  }
}

bool tPropertyInspector::TabSelected() {
  if (!tabControl_) return false;
  const int32_t selected = tabControl_->GetCurrentTab() + 1;
  if (selected >= 1 && selected <= tabs_.Count()) {
    currentTab_ = selected;
    ShowTab(GetCurrentField());
    if (propertyList_) propertyList_->SetFocus();
  }
  return false;
}

// Asked before the tab changes. Edit mode is left altogether, so no editor stays over the rows of
// the next tab, and false keeps the present tab.
bool tPropertyInspector::TabChanging() {
  if (!IsInEditMode()) return true;
  if (!CommitEdit(false)) return false;
  BeginEdit();  // leaves edit mode
  return true;
}

bool tPropertyInspector::IsFieldHidden(int32_t field) {
  // Judged by the current tab alone; the field may well be on another one.
  return RowOfField(field) < 0;
}

// Takes a position, which the client turns into a field number, whereas HideField takes the field
// number itself. A field already on the tab is not added twice, so RowOfField has one answer for
// it.
void tPropertyInspector::ShowField(int32_t position) {
  tTabProp* tab = CurrentTab();
  if (!client_ || !tab || !propertyList_) return;
  const int32_t field = client_->GetFieldAt(position);
  if (field <= 0 || field > client_->GetFieldCount() || !IsFieldHidden(field)) return;
  tab->fields.Push(field);
  propertyList_->AddString(client_->GetFieldTitle(field));
}

void tPropertyInspector::ShowFields(const tNumList& fields) {
  // Redrawing is off during the loop, so the list is painted once and not for each field.
  if (propertyList_) propertyList_->SetRedraw(false);
  for (int32_t i = 0; i < fields.Count(); ++i) ShowField(static_cast<int32_t>(fields.Get(i)));
  if (propertyList_) {
    propertyList_->SetRedraw(true);
    propertyList_->Invalidate(true);
  }
}

void tPropertyInspector::HideField(int32_t field) {
  tTabProp* tab = CurrentTab();
  const int32_t row = RowOfField(field);
  if (!tab || row < 0 || !propertyList_) return;
  if (field == tab->currentField) {
    // The open value must be stored before its row goes; when it is refused, the field stays
    // visible.
    if (!CommitEdit(false)) return;
    tab->currentField = -1;
  }
  tab->fields.RemoveAt(row);
  propertyList_->DeleteItem(row + 1);
}

void tPropertyInspector::HideFields(const tNumList& fields) {
  if (propertyList_) propertyList_->SetRedraw(false);
  for (int32_t i = 0; i < fields.Count(); ++i) HideField(static_cast<int32_t>(fields.Get(i)));
  if (propertyList_) {
    propertyList_->SetRedraw(true);
    propertyList_->Invalidate(true);
  }
}

// Replaces the current tab's rows. Numbers outside the client's range are dropped: with 12 fields,
// 0 and 13 are left out. If the current field is not in the new order, ShowTab picks the first
// row.
void tPropertyInspector::SetFieldOrder(const tNumList& fields) {
  tTabProp* tab = CurrentTab();
  if (!tab || !client_) return;
  const int32_t current = tab->currentField;
  tab->fields.Clear();
  const int32_t fieldCount = client_->GetFieldCount();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const auto field = static_cast<int32_t>(fields.Get(i));
    if (field > 0 && field <= fieldCount) tab->fields.Push(field);
  }
  ShowTab(current);
}

void tPropertyInspector::GetFieldOrder(tNumList& fields) {
  // Appends to the caller's list without emptying it first.
  if (tTabProp* tab = CurrentTab()) fields.Append(tab->fields);
}

void tPropertyInspector::SetFonts(tFont* valueFont, tFont* nameFont) {
  if (!valueFont || !nameFont) return;
  if (propertyList_)
    propertyList_->SetItemHeight(std::max(char_height(valueFont), char_height(nameFont)) + 7);
  // The new fonts are held before the old ones are released. If the same font is passed in again,
  // releasing first could destroy it.
  valueFont->AddRef();
  nameFont->AddRef();
  release_counted(valueFont_);
  release_counted(nameFont_);
  valueFont_ = valueFont;
  nameFont_ = nameFont;
  if (propertyList_) propertyList_->Invalidate(true);
}

void tPropertyInspector::ManageTabs() {
  // An open edit is cancelled here, not stored, before the tabs are rearranged.
  CancelEdit();
  if (owner_) owner_->SyncEditButton();
  tStringList names;
  for (int32_t tab = 1; tab <= tabs_.Count(); ++tab) names.Add(GetTabName(tab));
  tWindow* parent = this;
  if (tMainView* view = main_view(); view != nullptr && view->AsView() != nullptr) parent = view->AsView();
  tRef<tTabsInspectorDialog> dialog(new tTabsInspectorDialog(parent, names, currentTab_));
  const bool accepted = dialog->Execute(false) == 1;
  tStringList result;
  tNumList origins(false);
  // The result is copied out before the dialog is ended, and applied only after that.
  if (accepted) dialog->GetResult(result, origins);
  dialog->Kill();
  if (accepted) ApplyTabs(result, origins);
}

// Each origin is the old tab number, counted from 1, that a new name came from, or 0 for a new
// tab. With A, B, C and C shown, the result C, A with origins 3, 1 keeps those two field lists,
// drops B and shows tab 1.
void tPropertyInspector::ApplyTabs(const tStringList& names, const tNumList& origins) {
  if (!tabControl_) return;
  auto& rows = const_cast<tStringList&>(names);
  tStringList shown;
  tNumList from(false);
  for (int32_t i = 1; i <= rows.Count(); ++i) {
    shown.Add(tString(rows.At(i)->Str()));
    from.Push(i - 1 < origins.Count() ? origins.Get(i - 1) : 0);
  }
  // The inspector needs at least one tab, so an empty result is replaced by the default one.
  if (shown.Count() == 0) {
    shown.Add(tResStr(tResID(IDS_INSPECTOR_DEFAULT_TAB)));
    from.Push(0);
  }
  pTabProp_tCollect rebuilt;
  tabControl_->DeleteAllTabs();
  for (int32_t i = 1; i <= shown.Count(); ++i) {
    const auto origin = static_cast<int32_t>(from.Get(i - 1));
    // An origin that matches no old tab gives an empty new one.
    tTabProp* tab = origin >= 1 && origin <= tabs_.Count() ? tabs_.At(origin) : nullptr;
    rebuilt.Add(tab != nullptr ? tab : new tTabProp());
    tabControl_->AddTab(tString(tString(shown.At(i)->Str()).Capitalized()));
  }
  // The old list lets go of every tab; the ones the result kept live on in the new list.
  tabs_.RemoveAll();
  for (int32_t i = 1; i <= rebuilt.Count(); ++i) tabs_.Add(rebuilt.At(i));
  rebuilt.RemoveAll();
  // The shown tab stays shown wherever it went; when it was deleted, the first tab is shown.
  const int32_t index = from.IndexOf(currentTab_);  // 0-based, -1 when the shown tab went
  currentTab_ = index >= 0 ? index + 1 : 1;
  tabControl_->SetCurrentTab(currentTab_ - 1);
  ShowTab(GetCurrentField());
}

// ---- tPropertyInspector: the tabs block

bool tPropertyInspector::WriteTabs(tFile& file) {
  if (!client_) return false;
  // The order is the tab count; for each tab its name, field count, field names and current field
  // name; then the shown tab and the name width. ReadTabs must follow it exactly. Fields are
  // stored by name, so a change in their numbers does not matter.
  file.WriteLong(tabs_.Count());
  for (int32_t index = 1; index <= tabs_.Count(); ++index) {
    tTabProp* tab = tabs_.At(index);
    file.WriteString(GetTabName(index));
    file.WriteLong(tab->fields.Count());
    for (int32_t i = 0; i < tab->fields.Count(); ++i)
      file.WriteString(client_->GetFieldName(static_cast<int32_t>(tab->fields.Get(i))));
    file.WriteString(tab->currentField > 0 ? client_->GetFieldName(tab->currentField) : tString());
  }
  file.WriteLong(currentTab_);
  file.WriteLong(GetNameWidth());
  // The error is checked once at the end, for the whole block.
  return file.LastError() == 0;
}

bool tPropertyInspector::ReadTabs(tFile& file) {
  if (!client_ || !tabControl_) return false;
  // Null for other kinds of file. For a layout reader, counts are checked against what it can hold
  // before memory is set aside for them.
  auto* reader = dynamic_cast<tLayoutReader*>(&file);
  // The whole block is read and checked first, so that a damaged one changes nothing.
  struct tReadTab {
    tString name;
    tNumList fields{true};
    int32_t current = -1;
  };
  int32_t count = 0;
  if (!file.ReadLong(count) || count <= 0) return false;
  if (reader && !reader->CanHold(count, kShortestTab)) return false;
  std::vector<tReadTab> read(static_cast<size_t>(count));
  for (tReadTab& tab : read) {
    int32_t fieldCount = 0;
    if (!file.ReadString(tab.name) || !file.ReadLong(fieldCount) || fieldCount < 0) return false;
    if (reader && !reader->CanHold(fieldCount, kShortestString)) return false;
    for (int32_t i = 0; i < fieldCount; ++i) {
      tString name;
      if (!file.ReadString(name)) return false;
      const int32_t field = client_->FindField(name);
      if (field > 0) tab.fields.Push(field);  // names the source does not know are skipped
    }
    tString current;
    if (!file.ReadString(current)) return false;
    const int32_t field = current.IsEmpty() ? 0 : client_->FindField(current);
    // An empty name and one the source does not know both become -1, and ShowTab then selects the
    // first row.
    tab.current = field > 0 ? field : -1;
  }
  int32_t currentTab = 0;
  int32_t nameWidth = 0;
  if (!file.ReadLong(currentTab) || !file.ReadLong(nameWidth)) return false;

  // From here on the inspector is changed; the returns on failure all lie above.
  RemoveAllTabs();
  for (tReadTab& tab : read) {
    AddTab(tab.name);
    tTabProp* added = tabs_.At(tabs_.Count());
    added->fields.Assign(tab.fields);
    added->currentField = tab.current;
    // A tab whose fields are all unknown to this source is dropped as soon as it is added.
    if (added->fields.Count() == 0) DeleteTab(tabs_.Count());  // the only tab stays
  }
  // Set after the loop because DeleteTab may have moved it. A number out of range falls back to
  // the first tab.
  currentTab_ = currentTab >= 1 && currentTab <= tabs_.Count() ? currentTab : 1;
  tabControl_->SetCurrentTab(currentTab_ - 1);
  // A width of 0 or less keeps the present one; a larger value is still held to the column limits.
  if (nameWidth > 0 && propertyList_) propertyList_->SetNameWidth(nameWidth);
  ShowTab(GetCurrentField());
  return true;
}
