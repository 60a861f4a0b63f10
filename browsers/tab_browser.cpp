#include "browsers/tab_browser.h"

#include <algorithm>

#include "browsers/browser_layout.h"
#include "browsers/composit_browser.h"
#include "browsers/dalvo_browser_client.h"
#include "diagram/document/erd_cad.h"
#include "diagram/elements/erd_field.h"
#include "diagram/elements/erd_obj.h"
#include "foundation/file.h"
#include "graphics/reading_state.h"
#include "graphics/resource_manager.h"
#include "gui/browser/browser_field.h"
#include "gui/browser/table_browser.h"
#include "gui/browser/xbase_browser_client.h"
#include "gui/brush.h"
#include "gui/dialog.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "model/data_model.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/message.h"

namespace {

// The style-table slots of the browsers' fonts: the bold title font (the tab captions, as the
// grid's column titles) and the cell font (the value, as the grid's cells).
constexpr int32_t kTitleFontSlot = 33;
constexpr int32_t kCellFontSlot = 39;
constexpr const char* kFirstNamedTabsVersion = "1.33";  // tab blocks of later versions hold names
constexpr const char* kOldestFormatVersion = "1.01";    // 16-bit positions in its diagram records
constexpr int32_t kShortestString = 3;                  // length and NUL

// The palette entries the form reads: black text, the selected tab and the page, the page
// without and with the focus.
COLORREF palette_text() {
  return 0;
}
COLORREF palette_page() {
  return browser_colors().titleBackground;
}
COLORREF palette_field() {
  return browser_colors().currentRow;
}
COLORREF palette_focused_field() {
  return browser_colors().currentCellFocused;
}

// A counted copy of the main window's font in the slot, else of the program's default font.
tFont* copy_style_font(int32_t slot) {
  tMainView* view = main_view();
  tResourceManager* styles = view != nullptr ? view->GetStyles() : nullptr;
  auto* font = dynamic_cast<tFont*>(styles != nullptr ? styles->GetResource(slot) : nullptr);
  if (font == nullptr) font = default_gui_font();
  tFont* copy = font != nullptr ? new tFont(*font->GetLogFont()) : new tFont();
  copy->AddRef();
  return copy;
}

tXbaseBrowserClient* xbase_client(tBrowserClient* client) {
  return dynamic_cast<tXbaseBrowserClient*>(client);
}

// The field's kind (its in-cell editor object), null when the source has none for it.
tBrowserField* field_kind(tBrowserClient* client, int32_t field) {
  tXbaseBrowserClient* source = xbase_client(client);
  tXbaseBrowserField* description = source != nullptr ? source->GetFieldDescription(field) : nullptr;
  return description != nullptr ? description->kind : nullptr;
}

char field_type(tBrowserClient* client, int32_t field) {
  tXbaseBrowserClient* source = xbase_client(client);
  tXbaseBrowserField* description = source != nullptr ? source->GetFieldDescription(field) : nullptr;
  return description != nullptr ? description->type : 'C';
}

// The window lies in (or is) the other.
bool lies_in(tWindow* window, tWindow* other) {
  return window != nullptr && other != nullptr && (window == other || other->IsChildWindow(window));
}

// The display file's reading state, put back when the scope ends (the old form-design block is
// a diagram block read in the middle of a layout file).
class tReadingStateScope {
 public:
  tReadingStateScope(const tStr& version, bool oldFormat)
      : version_(display_version()), oldFormat_(display_old_format()) {
    set_display_reading_state(version, oldFormat);
  }
  ~tReadingStateScope() {
    if (version_.IsEmpty() && !oldFormat_)
      clear_display_reading_state();
    else
      set_display_reading_state(version_, oldFormat_);
  }
  tReadingStateScope(const tReadingStateScope&) = delete;
  tReadingStateScope& operator=(const tReadingStateScope&) = delete;

 private:
  tString version_;
  bool oldFormat_;
};

}  // namespace

// ---- tBrowserTabControl

tBrowserTabControl::tBrowserTabControl(const tRect& area, tTabBrowser* browser)
    : tTabControl(area, browser, false, false, true), browser_(browser) {}

bool tBrowserTabControl::HandleEvent(tEvent* event) {
  // The in-cell editor takes the data source's colours.
  if (event->message == WM_CTLCOLOREDIT && browser_ && browser_->GetClient() &&
      browser_->GetClient()->GetEditorColors(event))
    return true;
  return tTabControl::HandleEvent(event);
}

bool tBrowserTabControl::OnSetFocus(tEvent*) {
  // The page shows whether the form has the focus.
  if (browser_ && browser_->GetFieldWindow()) browser_->GetFieldWindow()->Invalidate(true);
  return false;
}

bool tBrowserTabControl::OnKillFocus(tEvent*) {
  if (browser_ && browser_->GetFieldWindow()) browser_->GetFieldWindow()->Invalidate(true);
  return false;
}

bool tBrowserTabControl::OnMouseDown(tEvent*) {
  if (!browser_ || !browser_->GetClient() || !browser_->GetClient()->IsEditing(nullptr)) return false;
  if (!HasFocus()) SetFocus();
  browser_->Refresh();
  return false;
}

// ---- tTabColumnField

tTabColumnField::tTabColumnField(const tRect& area, tWindow* parent, tTabBrowser* browser)
    : tWindow(area, parent), browser_(browser) {}

void tTabColumnField::Cleanup() {
  if (background_) {
    background_->Release();
    background_ = nullptr;
  }
  browser_ = nullptr;
  tWindow::Cleanup();
}

tBrush* tTabColumnField::GetBackgroundBrush() {
  const COLORREF colour = browser_ && browser_->HasFocusInTabs() ? palette_focused_field() : palette_field();
  if (background_ == nullptr || background_->GetColor() != colour) {
    auto* brush = new tBrush(colour, tBrush::kSolid);
    brush->AddRef();
    if (background_) background_->Release();
    background_ = brush;
  }
  return background_;
}

bool tTabColumnField::OnPaint(tEvent*) {
  if (!browser_ || browser_->IsClosing()) return false;
  tBrowserClient* client = browser_->GetClient();
  const int32_t field = browser_->GetCurrentField();
  auto* source = xbase_client(client);
  // The editor covers the page.
  if (source && field > 0 && source->IsEditingField(browser_) && source->GetEditedField() == field)
    return true;
  tPainter* painter = GetPainter();
  const tGState previous(painter->GetState());
  tRef<tPen> ink(new tPen(browser_->HasFocusInTabs() ? 0xFFFFFF : palette_text(), PS_SOLID, 1));
  painter->SetPen(ink.Get());  // the pen gives the text its colour
  painter->SetFont(browser_->GetValueFont());
  const tRect local = GetLocalArea();
  const tRect text{local.x + kTextMargin, local.y + kTextMargin, local.width - 2 * kTextMargin,
                   local.height - 2 * kTextMargin};
  const int32_t record = browser_->GetCurrentRecord();
  if (source && field > 0 && client->IsValidRecord(record)) {
    tString value;
    source->GetCellValue(record, field, value);
    tBrowserField* kind = field_kind(client, field);
    const bool memo = field_type(client, field) == 'M';
    // A value of one line is drawn (and a check mark placed) in the first line of the page.
    const tRect line{text.x, text.y, text.width,
                     std::min(text.height, painter->GetTextSize("Ag").height + 2)};
    if (!kind || !kind->DrawCell(memo ? text : line, value, painter, 0, record, field, client)) {
      tString shown;
      if (!kind || !kind->GetDisplayText(value, shown)) shown = value;
      if (memo)
        painter->DrawTextInRect(shown, text, true);
      else
        painter->DrawText(shown, {text.x, text.y}, false, &text);
    }
  }
  painter->SelectStyle(previous);
  ReleasePainter();
  return true;
}

bool tTabColumnField::OnMouseDown(tEvent*) {
  if (!browser_) return false;
  if (tBrowserTabControl* strip = browser_->GetTabControl(); strip && !strip->HasFocus()) strip->SetFocus();
  browser_->Refresh();
  return false;
}

bool tTabColumnField::OnDoubleClick(tEvent*) {
  if (!browser_ || !browser_->GetClient()) return false;
  tRef<tTabBrowser> held(browser_);
  tBrowserClient* client = browser_->GetClient();
  if (!client->IsEditing(browser_)) browser_->BeginEdit();
  if (client->IsEditing(browser_))
    if (tXbaseBrowserClient* source = xbase_client(client)) source->FocusCellEditor(-1);
  return false;
}

// ---- tTabBrowser: construction and clean-up

tTabBrowser::tTabBrowser(const tRect& area, tWindow* parent, tDalvoBrowserClient* client, tDataModel* model,
                         uint32_t options, tDalvoCompositBrowser* owner)
    : tBrowser(area, parent, options), model_(model), owner_(owner) {
  if (model_) model_->AddRef();
  tabFont_ = copy_style_font(kTitleFontSlot);
  valueFont_ = copy_style_font(kCellFontSlot);
  const tRect local = GetLocalArea();
  tabControl_ = new tBrowserTabControl({local.x - 1, local.y - 1, local.width + 2, local.height + 2}, this);
  tabControl_->AddRef();
  tabControl_->SetFont(tabFont_);
  SetStripColours();
  SetBackgroundColor(kBackground);
  fieldWindow_ = new tTabColumnField(tabControl_->GetLocalArea(), tabControl_, this);
  fieldWindow_->AddRef();
  noteBox_ = new tTextBox({local.x, local.y, 0, 0}, this);
  noteBox_->SetFont(valueFont_);
  noteBox_->Hide();
  SetClient(client);
  Layout();
}

tTabBrowser::~tTabBrowser() {
  ReleaseHeld();
}

void tTabBrowser::Cleanup() {
  closing_ = true;
  owner_ = nullptr;
  if (fieldWindow_) fieldWindow_->ForgetBrowser();
  if (tabControl_) tabControl_->ForgetBrowser();
  ReleaseHeld();
  tBrowser::Cleanup();
}

void tTabBrowser::ReleaseHeld() {
  release_counted(model_);
  release_counted(tabFont_);
  release_counted(valueFont_);
  release_counted(fieldWindow_);
  release_counted(tabControl_);
}

void tTabBrowser::SetStripColours() {
  const bool low = tGUI::Get().IsLowColor();
  tabControl_->SetColors(palette_page(), low ? kLowTabFill : kTabFill, palette_page(),
                         low ? kLowTabText : kTabText, palette_text());
  tabControl_->SetBackgroundColor(low ? kLowBackground : kBackground);
}

// ---- tTabBrowser: windows and focus

tRect tTabBrowser::GetPageArea() {
  if (!tabControl_) return {};
  const tRect strip = tabControl_->GetAreaInParent();
  const tRect page = tabControl_->GetLocalArea();
  return {strip.x + page.x, strip.y + page.y, page.width, page.height};
}

tRect tTabBrowser::GetEditorArea(int32_t field) {
  const tRect page = GetPageArea();
  if (field_type(client_, field) == 'M') return page;
  // The editor of a one-line value takes the first line of the page, where the value is drawn.
  const int32_t lineHeight = valueFont_ ? valueFont_->GetCharSize().height : 13;
  const int32_t height = std::max(kSmallestEditorHeight, lineHeight + 2 * tTabColumnField::kTextMargin);
  return {page.x, page.y, page.width, std::min(page.height, height)};
}

void tTabBrowser::Layout() {
  if (!tabControl_ || !fieldWindow_ || closing_) return;
  const tRect local = GetLocalArea();
  // A note takes a line under the tab strip, so that the in-cell editor never covers it.
  const bool withNote = noteShown_;
  const int32_t noteHeight = withNote ? (valueFont_ ? valueFont_->GetCharSize().height : 13) + kInset : 0;
  const int32_t stripHeight = std::max(local.height - 2 * kInset - noteHeight, 0);
  tabControl_->SetArea(
      {local.x + kInset, local.y + kInset, std::max(local.width - 2 * kInset, 0), stripHeight});
  if (withNote)
    noteBox_->SetArea({local.x + kInset, local.y + kInset + stripHeight + kInset / 2,
                       std::max(local.width - 2 * kInset, 0), noteHeight - kInset / 2});
  fieldWindow_->SetArea(tabControl_->GetLocalArea());
  if (auto* source = xbase_client(client_); source && source->IsEditingField(this))
    client_->MoveCellEditor(GetEditorArea(source->GetEditedField()));
  Invalidate(true);
}

bool tTabBrowser::OnSize(tEvent*) {
  Layout();
  return true;
}

bool tTabBrowser::TakeFocus(bool) {
  if (IsHidden() || !IsEnabled() || !tabControl_) return false;
  tabControl_->SetFocus();
  return true;
}

bool tTabBrowser::HasFocusInTabs() {
  tWindow* focused = tGUI::Get().GetFocusWindow();
  return focused != nullptr && (focused == tabControl_ || focused == fieldWindow_);
}

bool tTabBrowser::OnSetFocus(tEvent* event) {
  if (tBrowser::OnSetFocus(event)) return true;
  if (tabControl_) tabControl_->SetFocus();
  return true;
}

bool tTabBrowser::OnChildSetFocus(tWindow* child, tEvent* event) {
  // The focus comes into the form from outside (the grid, another window): the data source
  // learns that this browser has it, so that edit mode follows the focus as between two grids.
  const auto previous = reinterpret_cast<HWND>(event ? event->wParam : 0);
  tWindow* from = previous ? tGUI::Get().FindWindowObject(previous) : nullptr;
  const bool fromOutside = !lies_in(from, this);
  const bool tabs = child == tabControl_ || child == fieldWindow_;
  if (!closing_ && fromOutside && (tabs || !IsEditingHere())) tBrowser::OnSetFocus(event);
  if (tabControl_ && tabs) tabControl_->RepaintTabs();
  return tBrowser::OnChildSetFocus(child, event);
}

bool tTabBrowser::OnChildKillFocus(tWindow* child, tEvent* event) {
  if (closing_) return false;
  const auto next = reinterpret_cast<HWND>(event ? event->wParam : 0);
  tWindow* to = next ? tGUI::Get().FindWindowObject(next) : nullptr;
  if (!lies_in(to, this) && !IsEditingHere()) tBrowser::OnKillFocus(event);
  return tBrowser::OnChildKillFocus(child, event);
}

bool tTabBrowser::OnPaint(tEvent*) {
  // The left, bottom and right edges: with the grid's canvas above (left, top, right) the grid
  // and the form look like one framed box.
  tPainter* painter = GetPainter();
  const tGState previous(painter->GetState());
  tRef<tPen> frame(new tPen(kFrame, PS_SOLID, 1));
  painter->SetPen(frame.Get());
  const tRect local = GetLocalArea();
  const int32_t right = local.x + local.width - 1;
  const int32_t bottom = local.y + local.height - 1;
  const tLocation edges[] = {{local.x, local.y}, {local.x, bottom}, {right, bottom}, {right, local.y - 1}};
  painter->DrawPolyline(edges, 4);
  painter->SelectStyle(previous);
  ReleasePainter();
  return true;
}

bool tTabBrowser::OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) {
  if (sender == nullptr || sender != tabControl_) return tBrowser::OnNotify(sender, id, code, event);
  if (code == static_cast<int32_t>(TCN_SELCHANGING)) {
    event->result = TabChanging() ? 0 : 1;  // non-zero refuses the change
    return true;
  }
  if (code == static_cast<int32_t>(TCN_SELCHANGE)) {
    TabSelected();
    return true;
  }
  return tBrowser::OnNotify(sender, id, code, event);
}

bool tTabBrowser::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  // Tab, Enter and Esc come as the key or as its character (the key's message is then left to
  // the character's); both read as the key with its modifiers.
  if (const uint16_t code = key.GetPressCode(); code != 0 && client_) {
    const int32_t count = tabFields_.Count();
    switch (code) {
      case 0x09:     // Tab: the next tab, the first after the last
      case 0x109: {  // Shift+Tab: the previous one, the last before the first
        tRef<tTabBrowser> held(this);
        if (CommitEdit(false) && count > 0) {
          const int32_t selected = GetSelectedTab();
          const int32_t step = code == 0x09 ? 1 : count - 1;
          SelectTab(selected < 0 ? 0 : (selected + step) % count);
        }
        return true;
      }
      case 0x0D:
        if (!client_->IsEditing(this)) BeginEdit();
        break;
      case 0x1B:
        if (client_->IsEditing(this)) {
          CancelEdit();
          if (owner_) owner_->SyncEditButton();
          if (tabControl_) tabControl_->SetFocus();
          return true;
        }
        break;
      default:
        break;
    }
  }
  return tWindow::OnKeyDown(key, event);
}

// ---- tTabBrowser: the source and the record

void tTabBrowser::ReplaceClient(tBrowserClient* client) {
  tBrowser::ReplaceClient(client);
  currentRecord_ = client_ ? client_->GetFirstRecord() : -1;
  if (tabControl_) tabControl_->Invalidate(true);
  if (fieldWindow_) fieldWindow_->Invalidate(true);
}

void tTabBrowser::RedrawGrid() {
  if (tabControl_) tabControl_->Invalidate(true);
  if (fieldWindow_) fieldWindow_->Invalidate(true);
  UpdateNote();
}

void tTabBrowser::RedrawRecord(int32_t record) {
  if (record == currentRecord_ && fieldWindow_) fieldWindow_->Invalidate(true);
  if (record == currentRecord_) UpdateNote();
}

// Another cell of the record may change the note (the trigger's action, its code).
void tTabBrowser::RedrawCell(int32_t record, int32_t field) {
  if (record == currentRecord_ && field == GetCurrentField() && fieldWindow_) fieldWindow_->Invalidate(true);
  if (record == currentRecord_) UpdateNote();
}

void tTabBrowser::UpdateNote() {
  if (!noteBox_ || closing_) return;
  auto* source = dynamic_cast<tDalvoBrowserClient*>(client_);
  const tString note = source && currentRecord_ > 0 ? source->GetRecordNote(currentRecord_) : tString();
  if (!note.IsEmpty()) noteBox_->SetText(note);
  if (note.IsEmpty() != noteShown_) return;
  noteShown_ = !note.IsEmpty();
  if (noteShown_)
    noteBox_->Show();
  else
    noteBox_->Hide();
  Layout();
}

int32_t tTabBrowser::GetSelectedTab() {
  if (!tabControl_) return -1;
  const int32_t selected = tabControl_->GetCurrentTab();
  return selected >= 0 && selected < tabFields_.Count() ? selected : -1;
}

int32_t tTabBrowser::GetTabField(int32_t position) const {
  return position >= 0 && position < tabFields_.Count() ? static_cast<int32_t>(tabFields_.Get(position)) : 0;
}

int32_t tTabBrowser::GetCurrentField() {
  const int32_t selected = GetSelectedTab();
  return selected < 0 ? -1 : GetTabField(selected);
}

bool tTabBrowser::IsEditingHere() {
  auto* source = xbase_client(client_);
  return source != nullptr && source->IsEditingField(this);
}

void tTabBrowser::ReportPosition() {
  if (client_) client_->PositionChanged(currentRecord_, GetCurrentField(), this);
}

void tTabBrowser::GoToRecord(int32_t record) {
  if (!client_ || closing_) return;
  if (!client_->IsValidRecord(record)) record = client_->GetLastRecord();
  if (record == currentRecord_) return;
  tRef<tTabBrowser> held(this);
  if (CommitEdit(true)) {
    currentRecord_ = record;
    if (fieldWindow_) fieldWindow_->Invalidate(true);
    UpdateNote();
    ReportPosition();
    Refresh();
  } else {
    ReportPosition();
  }
}

void tTabBrowser::GoToField(int32_t field) {
  const int32_t position = tabFields_.IndexOf(field);
  if (position >= 0) SelectTab(position);
}

void tTabBrowser::BeginEdit() {
  tBrowser::BeginEdit();
  if (owner_) owner_->SyncEditButton();
}

bool tTabBrowser::CommitEdit(bool leavingRecord) {
  if (!client_ || !IsEditingHere()) return true;
  // The editor had the focus: the strip takes it over once the value is stored.
  const bool focusHere = lies_in(tGUI::Get().GetFocusWindow(), this);
  if (client_->EndCellEdit(false, leavingRecord)) {
    if (focusHere && tabControl_ && !closing_) tabControl_->SetFocus();
    return true;
  }
  if (tXbaseBrowserClient* source = xbase_client(client_)) source->FocusCellEditor(-1);
  return false;
}

void tTabBrowser::Refresh() {
  if (refreshing_ || !client_ || closing_ || IsEditingHere()) return;
  if (!client_->IsValidRecord(currentRecord_)) {
    // No record to edit: edit mode ends here (only this browser's).
    if (client_->IsEditing(this)) {
      client_->SetEditingBrowser(this);
      if (owner_) owner_->SyncEditButton();
    }
    return;
  }
  refreshing_ = true;
  const int32_t field = GetCurrentField();
  if (field > 0 && client_->IsEditing(this)) {
    if (client_->BeginCellEdit(currentRecord_, field, GetEditorArea(field), this, 0xFFFFFF, 0))
      if (tBrowserField* kind = field_kind(client_, field); kind && kind->GetEditor()) {
        kind->GetEditor()->Invalidate(true);
        kind->GetEditor()->Update();
      }
  }
  refreshing_ = false;
}

// ---- tTabBrowser: the tabs

bool tTabBrowser::IsFieldHidden(int32_t field) {
  return !tabFields_.Contains(field);
}

void tTabBrowser::ShowField(int32_t field) {
  if (!client_ || !tabControl_ || field <= 0 || field > client_->GetFieldCount() || !IsFieldHidden(field))
    return;
  tabFields_.Push(field);
  tabControl_->AddTab(client_->GetFieldTitle(field));
  if (tabFields_.Count() == 1) {
    // The first tab is selected as it comes: the page shows it.
    Layout();
    ShowCurrentTab();
  }
}

void tTabBrowser::ShowFields(const tNumList& fields) {
  for (int32_t i = 0; i < fields.Count(); ++i) ShowField(static_cast<int32_t>(fields.Get(i)));
}

void tTabBrowser::HideField(int32_t field) {
  const int32_t position = tabFields_.IndexOf(field);
  if (position < 0 || !tabControl_) return;
  const bool selected = position == GetSelectedTab();
  if (selected && !CommitEdit(false)) return;
  tabFields_.RemoveAt(position);
  tabControl_->DeleteTab(position);
  if (tabFields_.Count() == 0) {
    Layout();
    ReportPosition();
    return;
  }
  // The tab that takes the hidden one's place is selected.
  if (selected) {
    tabControl_->SetCurrentTab(position < tabFields_.Count() ? position : tabFields_.Count() - 1);
    ShowCurrentTab();
  }
}

void tTabBrowser::HideFields(const tNumList& fields) {
  for (int32_t i = 0; i < fields.Count(); ++i) HideField(static_cast<int32_t>(fields.Get(i)));
}

void tTabBrowser::SetFieldOrder(const tNumList& fields) {
  const int32_t selectedField = GetCurrentField();
  tabFields_.Clear();
  const int32_t fieldCount = client_ ? client_->GetFieldCount() : 0;
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const auto field = static_cast<int32_t>(fields.Get(i));
    // Each field once, and only fields of the source.
    if (field > 0 && field <= fieldCount && !tabFields_.Contains(field)) tabFields_.Push(field);
  }
  RebuildTabs(selectedField);
}

void tTabBrowser::GetFieldOrder(tNumList& fields) {
  fields.Append(tabFields_);
}

void tTabBrowser::RebuildTabs(int32_t selectField) {
  if (!tabControl_ || !client_) return;
  tabControl_->DeleteAllTabs();
  for (int32_t i = 0; i < tabFields_.Count(); ++i) {
    tabControl_->AddTab(client_->GetFieldTitle(static_cast<int32_t>(tabFields_.Get(i))));
    if (i == 0) Layout();
  }
  if (tabFields_.Count() == 0) {
    if (fieldWindow_) fieldWindow_->Invalidate(true);
    ReportPosition();
    return;
  }
  // The strip selects its first tab as it is added; the page shows the tab of the field asked
  // for, or that first one.
  const int32_t position = selectField > 0 ? tabFields_.IndexOf(selectField) : -1;
  tabControl_->SetCurrentTab(position < 0 ? 0 : position);
  ShowCurrentTab();
}

void tTabBrowser::SelectTab(int32_t position) {
  if (!tabControl_ || position < 0 || position >= tabFields_.Count() || position == GetSelectedTab()) return;
  tabControl_->SetCurrentTab(position);
  ShowCurrentTab();
}

void tTabBrowser::ShowCurrentTab() {
  if (fieldWindow_) fieldWindow_->Invalidate(true);
  if (tabControl_) tabControl_->RepaintTabs();
  ReportPosition();
  Refresh();
}

bool tTabBrowser::TabSelected() {
  ShowCurrentTab();
  return true;
}

bool tTabBrowser::TabChanging() {
  if (!client_ || !client_->IsEditing(this)) return true;
  return CommitEdit(false);
}

// ---- tTabBrowser: the tab block

bool tTabBrowser::WriteTabs(tFile& file) {
  if (!client_) return false;
  file.WriteLong(tabFields_.Count());
  for (int32_t i = 0; i < tabFields_.Count(); ++i)
    file.WriteString(client_->GetFieldName(static_cast<int32_t>(tabFields_.Get(i))));
  const int32_t current = GetCurrentField();
  file.WriteString(current > 0 ? client_->GetFieldName(current) : tString());
  return file.LastError() == 0;
}

bool tTabBrowser::ReadNamedTabs(tFile& file, tNumList& fields, tString& current) {
  int32_t count = 0;
  if (!file.ReadLong(count) || count < 0) return false;
  // A count the rest of the file cannot hold is damage: refused before any name is read.
  if (auto* reader = dynamic_cast<tLayoutReader*>(&file); reader && !reader->CanHold(count, kShortestString))
    return false;
  for (int32_t i = 0; i < count; ++i) {
    tString name;
    if (!file.ReadString(name)) return false;
    const int32_t field = client_->FindField(tString(name.Upper()));
    if (field > 0 && !fields.Contains(field)) fields.Push(field);
  }
  return file.ReadString(current);
}

bool tTabBrowser::ReadFormDesignTabs(tFile& file, const tStr& version, tNumList& fields, tString& current) {
  tMainView* view = main_view();
  const tRect extent = view != nullptr ? view->GetDiagramExtent() : tRect{0, 0, 8000, 8000};
  tRef<tErdCad> form(new tErdCad(extent, view != nullptr ? view->GetStyles() : nullptr));
  bool read = false;
  {
    // The diagram records of the block are read as a display file of the layout's version; a
    // "1.01" file (or one the composite marked old) has 16-bit positions.
    const bool oldFormat =
        tString(version) == tStr(kOldestFormatVersion) || (view != nullptr && view->GetOldFormat());
    tReadingStateScope state(version, oldFormat);
    read = form->ReadObjects(file);
  }
  int16_t shorts[4] = {};
  int32_t longs[2] = {};
  for (int16_t& value : shorts) read = read && file.ReadShort(value);
  for (int32_t& value : longs) read = read && file.ReadLong(value);
  read = read && file.ReadString(current);
  if (read) {
    for (tErdObj* object : form->ObjectsInFileOrder()) {
      if (object->GetKind() != kErdField) continue;
      const std::string& name = static_cast<tErdField*>(object)->GetText();
      const int32_t field = client_->FindField(tString(name.data(), static_cast<int32_t>(name.size())));
      if (field > 0 && !fields.Contains(field)) fields.Push(field);
    }
  }
  form->Cleanup();
  return read;
}

bool tTabBrowser::ReadTabs(tFile& file, const tStr& version) {
  if (!client_) return false;
  tNumList fields(false);
  tString current;
  const bool named = layout_version_below(kFirstNamedTabsVersion, version);
  if (!(named ? ReadNamedTabs(file, fields, current) : ReadFormDesignTabs(file, version, fields, current)))
    return false;
  SetFieldOrder(fields);
  const int32_t currentField = client_->FindField(tString(current.Upper()));
  if (currentField > 0) GoToField(currentField);
  return true;
}
