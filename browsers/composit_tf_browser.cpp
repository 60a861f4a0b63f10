/*
 * Runs a record grid above a tabbed form on one shared data source, inside a split pane, and keeps
 * their arrangement in a layout file. Build creates the windows and registers for position
 * changes; LoadLayout then fills and places them, and Cleanup saves the layout before the windows
 * are killed. Commands find their target by keyboard focus through GetActiveBrowser, or take the
 * grid's record through CommandRecord. Pointers to the source and the windows may be null, so
 * methods test them before use. ReadLayoutRecord and WriteLayoutRecord must handle the same fields
 * in the same order.
 */
#include "browsers/composit_tf_browser.h"

#include <algorithm>
#include <string>

#include "browsers/browser_layout.h"
#include "browsers/browser_view.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/tab_browser.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/num_list.h"
#include "graphics/resource_manager.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/painter.h"
#include "gui/pane_window.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"

namespace {

// The style table's entries the grid takes: fills 34 and 40, fonts 33 (titles) and 39 (cells).
constexpr int32_t kGridFirstFill = 34;
constexpr int32_t kGridSecondFill = 40;
constexpr int32_t kGridTitleFont = 33;
constexpr int32_t kGridCellFont = 39;

// Layout versions the reader takes; older ones had their window area and columns in 16 bits.
constexpr const char* kReadableVersions[] = {"1.00", "1.01", "1.32", "1.33", "1.34"};
constexpr const char* kShortVersion = "1.01";
// Before "1.34" windows were stored smaller; they grow by a fifth, up to the default size.
constexpr int64_t kOldLargestWidth = 720;
constexpr int64_t kOldLargestHeight = 450;
constexpr int32_t kDefaultWidth = 550;  // the area written without a parent window
constexpr int32_t kDefaultHeight = 350;
constexpr int32_t kMargin = 6;  // beside the tool bar

// Key strokes: the virtual key, 0x200 for Ctrl.
enum : uint16_t {
  kPageUp = 33,
  kPageDown = 34,
  kUp = 38,
  kDown = 40,
  kF6 = 117,
  kF7 = 118,
  kF8 = 119,
  // The Ctrl bit plus the virtual key: 0x200 + 0x23 for End, and 0x200 + 0x24 for Home below.
  kCtrlEnd = 0x223,
  kCtrlHome = 0x224,
  kEnter = 13,
  kEscape = 27,
};

// Versions are matched whole against the list, not compared by size, so an unlisted later one such
// as "1.35" is refused as well.
bool is_readable_version(const tStr& version) {
  for (const char* known : kReadableVersions)
    if (tString(version) == known) return true;
  return false;
}

// At most limit bytes of the text, never cutting a UTF-8 character.
tString cut_utf8(const tString& text, int32_t limit) {
  // The limit counts bytes, not characters; a text of exactly limit bytes is returned whole.
  if (text.Length() <= limit) return text;
  int32_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text.Str()[end]) & 0xC0) == 0x80) --end;
  // The loop has moved end back to the first byte of the character that would be split, and that
  // character is dropped whole. With limit 4 and the bytes a, b, c, C3, A9, byte 4 is a
  // continuation byte, so end becomes 3 and "abc" remains.
  return tString(text.Left(end));
}

}  // namespace

// ---- the grid and its canvas

tDalvoTableBrowser::tDalvoTableBrowser(const tRect& area, tWindow* parent, tBrowserClient* client,
                                       uint32_t options, tDalvoCompositBrowser* owner)
    : tTableBrowser(area, parent, client, options), owner_(owner) {}

// In pick mode the call goes to tWindow directly and so bypasses the table browser's own
// double-click handling; Enter is passed on the same way in OnKeyDown.
bool tDalvoTableBrowser::OnDoubleClick(tEvent* event) {
  if (pickMode_) return tWindow::OnDoubleClick(event);
  return tTableBrowser::OnDoubleClick(event);
}

bool tDalvoTableBrowser::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  // Enter typed by the user comes as its character: the press code reads both forms.
  if (pickMode_ && key.GetPressCode() == kEnter) return tWindow::OnKeyDown(key, event);
  // Esc in a cell's editor ends edit mode while the editor, and with it the focus, goes: the
  // edit button cannot follow from BeginEdit then (no browser holds the focus), so it follows
  // here, once the grid has taken the focus back.
  const bool dropping = key.GetPressCode() == kEscape && client_ && client_->IsEditing(this);
  // The editing state had to be read before this call, because the call itself ends edit mode and
  // a later test would find nothing to drop.
  const bool handled = tTableBrowser::OnKeyDown(key, event);
  if (dropping && owner_) owner_->SyncEditButton();
  return handled;
}

// The base call comes first so that the owner's edit button is synchronised with the state after
// the attempt to edit, not the one before it.
void tDalvoTableBrowser::BeginEdit() {
  tTableBrowser::BeginEdit();
  if (owner_) owner_->SyncEditButton();
}

tDalvoBrowserCanvas::tDalvoBrowserCanvas(const tRect& area, tWindow* parent) : tWindow(area, parent) {
  SetBackgroundColor(kBackground);
}

// Keeps the single child, the grid, inset on all four sides. The event is not used, which lets
// Build call this with null for the first arrangement. Sizes stop at 0 when the canvas is smaller
// than its two insets.
bool tDalvoBrowserCanvas::OnSize(tEvent*) {
  if (GetChildCount() < 1) return false;
  const tRect local = GetLocalArea();
  // Child positions count from 1.
  if (tWindow* child = GetChild(1))
    child->SetArea(
        tRect{kInset, kInset, std::max(local.width - 2 * kInset, 0), std::max(local.height - 2 * kInset, 0)});
  return true;
}

bool tDalvoBrowserCanvas::OnPaint(tEvent*) {
  tPainter* painter = GetPainter();
  if (!painter) return false;
  const tRect local = GetLocalArea();
  tRef<tPen> pen(new tPen(kFrame, PS_SOLID, 1));
  painter->SetPen(pen.Get());
  // Left, top and right; the form below draws the rest of the frame.
  const tLocation points[] = {
      {0, local.height}, {0, 0}, {local.width - 1, 0}, {local.width - 1, local.height}};
  // For a canvas 100 wide and 50 high the line runs (0,50), (0,0), (99,0), (99,50): the right edge
  // lies on the last column inside the area.
  painter->DrawPolyline(points, 4);
  // The pen is taken out of the painter before the painter is released; the local reference to it
  // ends only on return.
  painter->SetPen(nullptr);
  ReleasePainter();
  return true;
}

// ---- the composite

tDalvoCompositTFBrowser::tDalvoCompositTFBrowser(tDalvoBrowserView* view, tWindow* host, const tStr& name,
                                                 tDalvoBrowserClient* client, tDataModelAgent* agent,
                                                 uint32_t options, uint8_t flag)
    : tDalvoCompositBrowser(view, name, client, agent), options_(options), flag_(flag) {
  // Without a separate host the browsers are built directly in the view.
  host_ = host ? host : static_cast<tWindow*>(view);
  // A null source is accepted, but Build then creates no windows.
  if (client) {
    client_ = client;
    client_->AddRef();
  }
  Build(host_);
}

// This form does not call Build, so the grid, form and pane stay null here, and the model that
// Build would hand to the source is set in the constructor instead.
tDalvoCompositTFBrowser::tDalvoCompositTFBrowser(tDalvoBrowserView* view, tDalvoBrowserClient* client,
                                                 tDataModelAgent* agent)
    : tDalvoCompositBrowser(view, "", client, agent) {
  host_ = view;
  if (client) {
    client_ = client;
    client_->AddRef();
    if (agent) client_->SetModel(agent->GetDataModel());
  }
}

tDalvoCompositTFBrowser::~tDalvoCompositTFBrowser() {
  // Covers a composite destroyed without Cleanup. After Cleanup it relies on release_counted
  // having left the pointer null, or the source would be released twice.
  release_counted(client_);
}

// Parents are created before their children: the pane in the host, the form and the canvas in the
// pane, the grid in the canvas. The composite takes its own reference on each window, which
// Cleanup gives back.
void tDalvoCompositTFBrowser::Build(tWindow* host) {
  if (!host || !client_) return;
  tDataModelAgent* agent = GetAgent();
  tDataModel* model = agent ? agent->GetDataModel() : nullptr;
  const tRect area = host->GetLocalArea();
  pane_ = new tPaneWindow(area, host, 1, tPaneWindow::kFlat, false);
  pane_->AddRef();
  // At least 1 x 1, since the host may still have no size when the browsers are built.
  const tRect inner{0, 0, std::max(area.width, 1), std::max(area.height, 1)};
  form_ = new tTabBrowser(inner, pane_, client_, model, options_, this);
  form_->AddRef();
  canvas_ = new tDalvoBrowserCanvas(inner, pane_);
  canvas_->AddRef();
  grid_ = new tDalvoTableBrowser(inner, canvas_, client_, options_, this);
  grid_->AddRef();
  // The form starts with a share of 0; ReadLayoutRecord or ShowDefaultForm gives it its height
  // later.
  pane_->SetPane(0, canvas_, form_, kSplitMode);
  if (tMainView* main = main_view()) {
    if (tResourceManager* styles = main->GetStyles()) {
      // A font entry that is missing or of another resource type reaches SetStyle as a null font,
      // because of the dynamic_cast.
      grid_->SetStyle(styles->GetResource(kGridFirstFill), styles->GetResource(kGridSecondFill),
                      dynamic_cast<tFont*>(styles->GetResource(kGridTitleFont)),
                      dynamic_cast<tFont*>(styles->GetResource(kGridCellFont)));
    }
  }
  // The grid was created with the canvas's full area; this moves it inside the frame.
  canvas_->OnSize(nullptr);
  client_->SetPositionHandler(this, make_handler(&tDalvoCompositBrowser::OnPositionChanged), 0);
  if (agent) client_->SetModel(model);
}

// The order matters. The position handler goes first so that the source no longer calls into a
// composite being taken down, and the layout is saved while the grid, form and pane can still be
// asked for their columns, tabs and split. A second call returns at once.
void tDalvoCompositTFBrowser::Cleanup() {
  if (IsCleanedUp()) return;
  if (client_) client_->SetPositionHandler(nullptr, nullptr, 0);
  SaveLayout();
  // Both browsers drop their link to this composite before Kill, since events handled while
  // windows go could otherwise call back into it.
  if (grid_) grid_->ForgetOwner();
  if (form_) form_->ForgetOwner();
  // The windows go with the composite: a tabbed window builds the next composite in their place.
  if (pane_) pane_->Kill();
  release_counted(canvas_);
  release_counted(grid_);
  release_counted(form_);
  release_counted(pane_);
  release_counted(client_);
  tDalvoCompositBrowser::Cleanup();
}

tWindow* tDalvoCompositTFBrowser::Host() {
  return host_ ? host_ : GetParentWindow();
}

void tDalvoCompositTFBrowser::AttachToolBar(tToolBar* toolBar) {
  // The base class is told even when the tool bar is null; only the adding of buttons is skipped.
  tDalvoCompositBrowser::AttachToolBar(toolBar);
  if (!toolBar) return;
  AddRecordButtons(toolBar);
  toolBar->AddSeparator();
  AddToolButton(toolBar, 4, make_handler(&tDalvoCompositBrowser::OnChooseSortOrder), IDS_BROWSER_SET_ORDER);
  toolBar->AddSeparator();
  AddClipboardButtons(toolBar);
  toolBar->AddSeparator();
  AddToolButton(toolBar, 8, make_handler(&tDalvoCompositTFBrowser::OnChooseGridColumns),
                IDS_BROWSER_SELECT_COLUMNS);
  AddToolButton(toolBar, 16, make_handler(&tDalvoCompositTFBrowser::OnChooseFormColumns),
                IDS_BROWSER_SELECT_TABS);
}

// Buttons are found by their handler, so a handler named here must be the one the button was added
// with, as OnChooseSortOrder is in AttachToolBar. The toggle and drop buttons share one answer
// from CanEdit.
void tDalvoCompositTFBrowser::UpdateToolButtons() {
  tToolBar* toolBar = GetToolBar();
  if (!toolBar) return;
  const bool edit = CanEdit();
  toolBar->EnableButtonFor(edit, make_handler(&tDalvoCompositBrowser::OnToggleEdit), 0);
  toolBar->EnableButtonFor(edit, make_handler(&tDalvoCompositBrowser::OnDropEdit), 0);
  toolBar->EnableButtonFor(CanInsert(), make_handler(&tDalvoCompositBrowser::OnInsertRecord), 0);
  toolBar->EnableButtonFor(CanDelete(), make_handler(&tDalvoCompositBrowser::OnDeleteRecord), 0);
  toolBar->EnableButtonFor(CanSetOrder(), make_handler(&tDalvoCompositBrowser::OnChooseSortOrder), 0);
}

void tDalvoCompositTFBrowser::Activate() {
  // Focus moves first because GetActiveBrowser decides by focus; the steps after it then work with
  // the grid as the active browser.
  if (grid_) grid_->SetFocus();
  ShowCellDescription();
  UpdateToolButtons();
  // An empty name leaves the window's caption as it is.
  if (GetName().IsEmpty()) return;
  // Only the placeholder is replaced: the rest of the name, "%" and all, is shown as it stands.
  const tString tableCaption = client_ ? client_->GetTableCaption() : tString();
  // The name "Columns of %s" with the table caption "Orders" gives "Columns of Orders". This is
  // plain replacement, not printf formatting, so other percent signs do no harm.
  const tString caption = tString(GetName()).ReplaceAll("%s", tableCaption);
  SetParentCaption(cut_utf8(caption, kCaptionLimit));
}

bool tDalvoCompositTFBrowser::HasFocusIn(tWindow* browser) {
  if (!browser || !browser->GetHandle()) return false;
  // Win32 reports only a focus window of the calling thread. With the focus in another program
  // this is null, and neither browser counts as active.
  HWND focus = GetFocus();
  // IsChild accepts descendants at any depth, so a cell editor open inside a browser counts as
  // that browser having the focus.
  return focus != nullptr && (focus == browser->GetHandle() || IsChild(browser->GetHandle(), focus));
}

// Returns null when the focus is elsewhere, for example in the tool bar's window. Callers treat
// that as nothing to act on: the Can methods answer false, and DeleteRecord and SwitchBrowser do
// nothing.
tBrowser* tDalvoCompositTFBrowser::GetActiveBrowser() {
  if (HasFocusIn(form_)) return form_;
  if (HasFocusIn(grid_)) return grid_;
  return nullptr;
}

// Prefers the browser with the focus, unlike CommandRecord, which takes the grid's record wherever
// the focus is.
int32_t tDalvoCompositTFBrowser::GetCurrentRecord() {
  if (tBrowser* active = GetActiveBrowser()) return active->GetCurrentRecord();
  return CommandRecord();
}

// The form is asked only when there is no grid; -1 means that there is neither.
int32_t tDalvoCompositTFBrowser::CommandRecord() {
  if (grid_) return grid_->GetCurrentRecord();
  if (form_) return form_->GetCurrentRecord();
  return -1;
}

// ---- records

void tDalvoCompositTFBrowser::InsertRecord() {
  // With the focus in the form the command only moves it to the grid; a record is inserted only
  // when the grid already has the focus.
  if (HasFocusIn(form_)) {
    if (grid_) grid_->SetFocus();
    return;
  }
  if (grid_ && HasFocusIn(grid_)) {
    grid_->InsertRecord();
    SyncEditButton();
  }
}

void tDalvoCompositTFBrowser::DeleteRecord() {
  tBrowser* active = GetActiveBrowser();
  if (!active || !client_ || !grid_) return;
  const int32_t record = active->GetCurrentRecord();
  // The permission is asked for the active browser's record, but the deletion runs in the grid, so
  // both browsers must stand on the same record here.
  if (client_->CanModifyRecord(record)) {
    grid_->DeleteRecord();
    // The grid chooses the new current record after the deletion, and the form is then moved to
    // it.
    if (form_) form_->GoToRecord(grid_->GetCurrentRecord());
    SyncEditButton();
    return;
  }
  ShowRemoveRefusal(client_, record);
}

void tDalvoCompositTFBrowser::SwitchBrowser() {
  tBrowser* active = GetActiveBrowser();
  if (!grid_ || !form_ || !active) return;
  // If the pending edit cannot be committed the focus stays where it is, so the user does not
  // leave a value that was not accepted.
  if (!active->CommitEdit(false)) return;
  tBrowser* next = active == form_ ? static_cast<tBrowser*>(grid_) : static_cast<tBrowser*>(form_);
  next->SetFocus();
  next->ShowCellEditor();
}

void tDalvoCompositTFBrowser::GoToRecord(int32_t record) {
  if (grid_) grid_->GoToRecord(record);
  if (form_) form_->GoToRecord(record);
}

void tDalvoCompositTFBrowser::PreviewCode() {
  if (client_) client_->PreviewCode(CommandRecord());
}

void tDalvoCompositTFBrowser::ResetTemplate() {
  if (client_) client_->ResetTemplate(CommandRecord());
}

void tDalvoCompositTFBrowser::ShowDetails() {
  if (client_) client_->ShowDetails(CommandRecord());
}

void tDalvoCompositTFBrowser::ShowSql() {
  if (client_) client_->ShowSql(CommandRecord(), GetParentWindow());
}

void tDalvoCompositTFBrowser::EditDefinition() {
  if (!client_) return;
  client_->EditDefinition(CommandRecord(), GetParentWindow());
  // The redraw lets both browsers show what the edit may have changed in the record.
  RedrawBrowsers();
}

void tDalvoCompositTFBrowser::Requery() {
  if (!client_ || !grid_) return;
  // The grid takes the focus before its current record is read and handed to the source.
  grid_->SetFocus();
  client_->Requery(grid_->GetCurrentRecord(), grid_);
}

// ---- the Edit menu

bool tDalvoCompositTFBrowser::CanCut() {
  tBrowser* active = GetActiveBrowser();
  return active && active->GetClient() && active->GetClient()->CanCut();
}

bool tDalvoCompositTFBrowser::CanClear() {
  tBrowser* active = GetActiveBrowser();
  return active && active->GetClient() && active->GetClient()->CanClear();
}

bool tDalvoCompositTFBrowser::CanCopy() {
  tBrowser* active = GetActiveBrowser();
  return active && active->GetClient() && active->GetClient()->CanCopy();
}

bool tDalvoCompositTFBrowser::CanPaste() {
  tBrowser* active = GetActiveBrowser();
  return active && active->GetClient() && active->GetClient()->CanPaste();
}

void tDalvoCompositTFBrowser::Cut() {
  tBrowser* active = GetActiveBrowser();
  tBrowserClient* client = active ? active->GetClient() : nullptr;
  // The permission is tested again because the command may be called without CanCut having been
  // asked first; Copy, Paste and Clear do the same.
  if (client && client->CanCut()) client->Cut();
}

void tDalvoCompositTFBrowser::Copy() {
  tBrowser* active = GetActiveBrowser();
  tBrowserClient* client = active ? active->GetClient() : nullptr;
  if (client && client->CanCopy()) client->Copy();
}

void tDalvoCompositTFBrowser::Paste() {
  tBrowser* active = GetActiveBrowser();
  tBrowserClient* client = active ? active->GetClient() : nullptr;
  if (client && client->CanPaste()) client->Paste();
}

void tDalvoCompositTFBrowser::Clear() {
  tBrowser* active = GetActiveBrowser();
  tBrowserClient* client = active ? active->GetClient() : nullptr;
  if (client && client->CanClear()) client->Clear();
}

// ---- the windows

void tDalvoCompositTFBrowser::RedrawBrowsers() {
  if (grid_) grid_->RedrawGrid();
  if (form_) form_->RedrawGrid();
}

void tDalvoCompositTFBrowser::RepositionBrowsers() {
  if (grid_) grid_->Reposition(true);
  if (form_) form_->Reposition(true);
}

void tDalvoCompositTFBrowser::ShowAllFields() {
  if (grid_) grid_->ShowAllFields();
}

// The source gets its new table first. The browsers are then handed the same source again, so that
// they take up the changed descriptor.
void tDalvoCompositTFBrowser::SetDescriptor(tTableDescr* table) {
  if (!client_) return;
  client_->SetDescriptor(table);
  if (grid_) grid_->ReplaceClient(client_);
  if (form_) form_->ReplaceClient(client_);
}

bool tDalvoCompositTFBrowser::OnSize(const tRect& area) {
  if (!pane_) return false;
  // Only the pane is sized here; the grid follows through the canvas's OnSize.
  pane_->SetArea(area);
  return true;
}

bool tDalvoCompositTFBrowser::OnChooseGridColumns(tClassX*, int32_t) {
  ChooseColumns(grid_);
  return true;
}

bool tDalvoCompositTFBrowser::OnChooseFormColumns(tClassX*, int32_t) {
  ChooseColumns(form_);
  return true;
}

// Returns 1 when the key was used and 0 when the caller should go on with it.
int32_t tDalvoCompositTFBrowser::OnKeyDown(const tKeyStroke& key, tEvent*) {
  const uint16_t code = key.GetCode();
  int32_t handled = 1;
  // During editing these keys are not taken for moving between records; they go on to
  // RunCommandKey like any other key.
  if (grid_ && !IsEditing()) {
    switch (code) {
      case kPageUp:
        grid_->PageUp();
        return 1;
      case kPageDown:
        grid_->PageDown();
        return 1;
      case kUp:
        grid_->LineUp();
        return 1;
      case kDown:
        grid_->LineDown();
        return 1;
      case kCtrlEnd:
        grid_->LastRecord();
        return 1;
      case kCtrlHome:
        grid_->FirstRecord();
        return 1;
      default:
        break;
    }
  }
  // F7 and F8 are left unhandled without a grid, before RunCommandKey can see them.
  if ((code == kF7 || code == kF8) && !grid_) return 0;
  // F6 counts as handled even if SwitchBrowser stayed put because of a refused edit.
  if (code == kF6)
    SwitchBrowser();
  else if (!RunCommandKey(code))
    handled = 0;
  // A command may have changed the edit state or the record, so the buttons are refreshed. The
  // navigation keys above return before this point.
  if (handled) UpdateToolButtons();
  return handled;
}

// ---- the layout file

void tDalvoCompositTFBrowser::ShowDefaultLayout(bool place, bool withForm, const tStr& fileName) {
  // The grid comes first because both later steps depend on it: FitToGrid measures its columns,
  // and ShowDefaultForm copies its field order.
  if (grid_) {
    grid_->ReloadFields();
    std::vector<std::string> first;
    std::vector<std::string> hidden;
    // Only a window the user never laid out: a refused file of the user's keeps the plain default.
    if (withForm && read_shipped_layout(fileName, first, hidden)) grid_->ShowColumnsFirst(first, hidden);
  }
  if (form_ && form_->GetTabCount() > 0) {
    // The form is given an empty field order here; on a first opening ShowDefaultForm replaces it
    // with the grid's.
    const tNumList none(false);
    form_->SetFieldOrder(none);
  }
  if (place) {
    place_default_layout(GetParentWindow());
    FitToGrid();
  }
  // After placing: the form's share is taken from the height the window has now.
  if (withForm) ShowDefaultForm();
}

void tDalvoCompositTFBrowser::ShowDefaultForm() {
  if (!grid_ || !form_ || !pane_) return;
  // The form starts with the same fields in the same order as the grid.
  tNumList columns(false);
  grid_->GetFieldOrder(columns);
  form_->SetFieldOrder(columns);
  const int32_t paneHeight = pane_->GetLocalArea().height;
  // The form gets its fraction of the pane, but no more than leaves the grid kSmallestGridHeight.
  // In a pane lower than that the second bound is 0 and the form is closed.
  const int32_t share =
      std::min(paneHeight / kDefaultFormShare, std::max(paneHeight - kSmallestGridHeight, 0));
  pane_->SetPane(std::max(share, 0), canvas_, form_, kSplitMode);
}

void tDalvoCompositTFBrowser::FitToGrid() {
  tWindow* view = GetParentWindow();
  if (!view || !grid_ || !view->GetHandle()) return;
  // A grid narrower than the default window gets a window that fits it; a wider one scrolls.
  int64_t columns = 0;
  // Column positions count from 1, and each column adds one pixel to its width: columns of 100, 80
  // and 60 give 243.
  for (int32_t position = 1; position <= grid_->GetColumnCount(); ++position)
    columns += grid_->GetColumn(position)->area.width + 1;
  const tRect outer = view->GetWindowArea();
  // What the window needs beyond the grid's own inner width: borders, canvas insets and the like.
  const int32_t chrome = outer.width - grid_->GetLocalArea().width;
  // With 243 for the columns, 30 around the grid and a scroll bar of 17, the wanted width is 290.
  // The sum is 64-bit, so many wide columns cannot overflow it.
  const int64_t wanted = columns + chrome + GetSystemMetrics(SM_CXVSCROLL);
  // Never narrower than the tool bar, whose buttons would be cut off.
  int32_t toolBarWidth = 0;
  if (tToolBar* toolBar = GetToolBar()) {
    POINT origin{0, 0};
    ClientToScreen(view->GetHandle(), &origin);
    const tRect bar = toolBar->GetWindowArea();
    // The bar's right edge measured from the view's client origin, plus the margin: a bar starting
    // 2 pixels in and 300 wide needs 2 + 300 + 6 = 308.
    toolBarWidth = bar.x - origin.x + bar.width + kMargin;
  }
  const int64_t smallest =
      std::max<int64_t>(kMinimumWidth + chrome, toolBarWidth + (outer.width - view->GetLocalArea().width));
  if (wanted >= outer.width) return;
  view->SetSize(static_cast<int32_t>(std::max(wanted, smallest)), outer.height);
  // The window was centred at its earlier width, so it is centred again after the change.
  view->CenterInParent();
}

bool tDalvoCompositTFBrowser::LoadLayout(const tStr& fileName, bool perSystem, bool place) {
  tDataModelAgent* agent = GetAgent();
  // The per-system name is asked for only when there is an agent to supply the model.
  const tLayoutFileNames names =
      layout_file_names(fileName, perSystem && agent != nullptr, agent ? agent->GetDataModel() : nullptr);
  // Remembered before anything is read, so that SaveLayout has its target even when the file is
  // missing or refused.
  layoutFile_ = names.layout;
  const bool placing = place && GetParentWindow() != nullptr;
  // No file at all is a window the user has not laid out yet; a file that is there but refused
  // keeps the plain default.
  const bool firstTime = !names.layout.FileExists();
  tLayoutReader file(names.layout);
  tString header;
  tString version;
  // Refused whole: a missing, foreign or damaged file leaves the window with its default layout
  // (every column of the source, default size) and never a part of a damaged record.
  if (!file.OpenForReading() || !file.ReadString(header) || !(header == kEditorLayoutHeader) ||
      !file.ReadString(version) || !is_readable_version(version) ||
      !ReadLayoutRecord(file, version, names.newer, placing)) {
    // The reader is closed before the default layout is built, which reads other layout data.
    file.Close();
    ShowDefaultLayout(placing, firstTime, fileName);
    if (grid_) grid_->UpdateScrollBars();
    return false;
  }
  file.Close();
  if (grid_) grid_->UpdateScrollBars();
  return true;
}

// Fields come in the order grid columns, form tabs, window area, split, a flag in older versions,
// sort order. The grid and form take their parts as they are read; on false, LoadLayout puts the
// default layout over them.
bool tDalvoCompositTFBrowser::ReadLayoutRecord(tFile& file, const tStr& version, const tStr& newerLayout,
                                               bool place) {
  const bool shortValues = tString(version) == kShortVersion;
  const bool older = layout_version_below(version, kLayoutVersion);
  if (grid_) {
    if (!grid_->LoadLayout(file, shortValues)) return false;
    if (!tString(newerLayout).IsEmpty() && tFileName(tString(newerLayout)).FileExists())
      merge_newer_layout(grid_, layoutFile_, newerLayout);
  }
  if (form_) {
    tMainView* main = main_view();
    // The old format is a switch on the main view, not an argument of ReadTabs. It is turned off
    // again before the result is tested, so a failed read cannot leave it on for later readers.
    if (main && shortValues) main->SetOldFormat(true);
    const bool tabsRead = form_->ReadTabs(file, version);
    if (main && shortValues) main->SetOldFormat(false);
    if (!tabsRead) return false;
  }
  int32_t values[4] = {0, 0, 0, 0};  // y, x, width, height
  for (int32_t& value : values) {
    // The 16-bit values are read as unsigned, so they arrive as 0 to 65535.
    if (shortValues) {
      uint16_t narrow = 0;
      if (!file.ReadUShort(narrow)) return false;
      value = narrow;
    } else if (!file.ReadLong(value)) {
      return false;
    }
  }
  int64_t width = values[2];
  int64_t height = values[3];
  if (older) {
    // A stored 400 x 300 becomes 480 x 360, while 700 x 400 would be 840 x 480 and is held at 720
    // x 450. The 64-bit type keeps a huge stored value from overflowing in the multiplication.
    height = std::min<int64_t>(height * 6 / 5, kOldLargestHeight);
    width = std::min<int64_t>(width * 6 / 5, kOldLargestWidth);
  }
  // The window is placed before the split is read, because the split's bound comes from the pane
  // height the window then has. An area without width or height gets the default placement.
  if (place) {
    if (width < 1 || height < 1)
      place_default_layout(GetParentWindow());
    else
      place_stored_layout(GetParentWindow(), tRect{values[1], values[0], static_cast<int32_t>(width),
                                                   static_cast<int32_t>(height)});
  }
  if (pane_) {
    int16_t split = 0;
    if (!file.ReadShort(split)) return false;
    // Mended: the form's share, counted from the bottom, is bounded so that the grid keeps
    // rows to show; a damaged or foreign value gave the whole window to the form.
    const int32_t paneHeight = pane_->GetLocalArea().height;
    // Never below 0, since std::clamp needs its upper bound to be no less than its lower one.
    const int32_t largest = std::max(paneHeight - kSmallestGridHeight, 0);
    pane_->SetPane(std::clamp<int32_t>(split, 0, paneHeight > 0 ? largest : kMinimumHeight), canvas_, form_,
                   kSplitMode);
  }
  // Files before kLayoutVersion carry one more flag here. Its value is not used, but it must be
  // read past or the sort order would be read from the wrong place.
  if (older) {
    bool ignored = false;
    if (!file.ReadBool(ignored)) return false;
  }
  // The sort order is the last field and optional: if it cannot be read, the layout is still
  // accepted and the source keeps its order.
  tString sortOrder;
  if (file.ReadString(sortOrder) && client_ && client_->HasSortOrders())
    client_->SelectSortOrder(sortOrder, grid_);
  return true;
}

// Returns false before LoadLayout has supplied a file name. Commit is reached only after the
// header and the whole record were written, so a failed write ends without it.
bool tDalvoCompositTFBrowser::SaveLayout() {
  if (layoutFile_.IsEmpty()) return false;
  tLayoutWriter file(layoutFile_);
  if (!file.Begin(kEditorLayoutHeader) || !WriteLayoutRecord(file)) return false;
  return file.Commit();
}

bool tDalvoCompositTFBrowser::WriteLayoutRecord(tFile& file) {
  if (grid_ && !grid_->SaveLayout(file)) return false;
  if (form_ && !form_->WriteTabs(file)) return false;
  // Written when there is no window to ask, so that the four values are present in the file in any
  // case. With a window its restored area is stored instead.
  tRect area{0, 0, kDefaultWidth, kDefaultHeight};
  if (tWindow* parent = GetParentWindow(); parent && parent->GetHandle()) area = parent->GetNormalArea();
  for (int32_t value : {area.y, area.x, area.width, area.height}) file.WriteLong(value);
  if (pane_) {
    // The file holds the split in 16 bits; a position of 40000 is stored as 32767 instead of
    // wrapping to a negative number.
    const int32_t split = std::clamp<int32_t>(pane_->GetSplitPosition(), INT16_MIN, INT16_MAX);
    file.WriteShort(static_cast<int16_t>(split));
  }
  // An empty string is written without a source, which keeps the field in its place.
  file.WriteString(client_ ? client_->GetSortOrder() : tString());
  // The single writes above are not tested one by one; an error in them is expected to show here
  // and makes SaveLayout give up before Commit.
  return file.LastError() == 0;
}
