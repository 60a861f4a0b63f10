/*
 * Runs a browser window of two stacked grids, a master above and the related detail rows below,
 * with one tab per relation in the detail half. The composite owns the pane, frames, tabs and
 * grids; the frames pass tab changes and tip requests back to it, and the view passes it sizes and
 * focus changes. Going to the children moves the detail's table into the master half and returning
 * undoes it, with depth_, relationStack_ and savedSplit_ recording the way back. Each step stores
 * grid settings before a source changes its table, because the file is named after the table
 * caption. The layout file describes the undrilled window, so it is written at depth 0.
 */
#include "browsers/double_browser_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "browsers/browser_layout.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/detail_source_link.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/collect.h"
#include "foundation/file.h"
#include "graphics/resource_manager.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/help_bar.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/pane_window.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "model/data_model.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"

namespace {

// The style table's entries the grids take: fills 34 and 40, fonts 33 (titles) and 39 (cells).
constexpr int32_t kGridFirstFill = 34;
constexpr int32_t kGridSecondFill = 40;
constexpr int32_t kGridTitleFont = 33;
constexpr int32_t kGridCellFont = 39;

// A relation entry is a name, this separator and a description. In "ORDERS;;;Orders placed" the
// tab takes "ORDERS" and the tool tip "Orders placed".
constexpr const char* kRelationSeparator = ";;;";
constexpr int32_t kDefaultWidth = 550;  // the area written without a window
constexpr int32_t kDefaultHeight = 350;
// A grid block column holds at least its name (an empty string: length and NUL), four int32
// and an int16.
constexpr int64_t kSmallestColumnBytes = 3 + 16 + 2;

// Key strokes: the virtual key, 0x200 for Ctrl.
enum : uint16_t {
  kPageUp = 33,
  kPageDown = 34,
  kUp = 38,
  kDown = 40,
  kF7 = 118,
  kF8 = 119,
  // 0x223 is 0x200 plus 0x23, the virtual key of End; 0x224 is 0x200 plus 0x24, Home.
  kCtrlEnd = 0x223,
  kCtrlHome = 0x224,
};

COLORREF button_face() {
  return tGUI::Get().GetSysColor(COLOR_BTNFACE);
}

// Shrinks an area by the same margin on all four sides. A 100 by 40 area inset by 5 becomes 90 by
// 30, while a width of 6 gives 0 and not -4, so no negative size reaches SetArea.
tRect inset(const tRect& area, int32_t by) {
  return tRect{area.x + by, area.y + by, std::max(area.width - 2 * by, 0), std::max(area.height - 2 * by, 0)};
}

// At most limit bytes of the text, never cutting a UTF-8 character.
std::string cut_utf8(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  // The byte at end is the first one dropped. If it is a continuation byte (10xxxxxx) the cut
  // would split a character, so end moves back to that character's first byte. With bytes 61 C3 A9
  // and limit 2, text[2] is A9, end becomes 1 and only 61 is kept.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Without a main view or its style table the grid keeps the style it has. A font entry that is no
// tFont is passed as null by the cast.
void apply_grid_style(tTableBrowser* grid) {
  tMainView* main = main_view();
  tResourceManager* styles = main ? main->GetStyles() : nullptr;
  if (!grid || !styles) return;
  grid->SetStyle(styles->GetResource(kGridFirstFill), styles->GetResource(kGridSecondFill),
                 dynamic_cast<tFont*>(styles->GetResource(kGridTitleFont)),
                 dynamic_cast<tFont*>(styles->GetResource(kGridCellFont)));
}

// Gives null for a null source and for one that does not implement tDetailSourceLink, so callers
// test the result before using the link.
tDetailSourceLink* link_of(tDalvoBrowserClient* source) {
  return dynamic_cast<tDetailSourceLink*>(source);
}

}  // namespace

// ---- the frame of a half and its tab control

tDoubleBrowserWindow::tDoubleBrowserWindow(const tRect& area, tWindow* parent,
                                           tDalvoCompositDoubleBrowser* composite, bool isDetail)
    : tWindow(area, parent), composite_(composite), isDetail_(isDetail) {
  SetBackgroundColor(button_face());
}

// Fits the single child, the tab control, into the frame. While the frame has no child yet, as
// during construction, it returns false and leaves the message unhandled.
bool tDoubleBrowserWindow::OnSize(tEvent*) {
  if (GetChildCount() != 1) return false;
  if (tWindow* child = GetChild(1)) child->SetArea(inset(GetLocalArea(), kInset));
  return true;
}

bool tDoubleBrowserWindow::OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) {
  // Tabs are looked up for the detail frame alone. The master frame, and a frame without a
  // composite, hand every notification to the base.
  tDoubleBrowserTabControl* tabs = composite_ && isDetail_ ? composite_->GetDetailTabs() : nullptr;
  if (!tabs) return tWindow::OnNotify(sender, id, code, event);
  // The Windows notification codes are unsigned constants that stand for negative numbers; the
  // casts make them comparable with the signed code.
  if (code == static_cast<int32_t>(TCN_SELCHANGE) && sender == tabs) {
    composite_->DetailTabSelected();
    return true;
  }
  if (code == static_cast<int32_t>(TTN_NEEDTEXT) && event) {
    auto* request = reinterpret_cast<NMTTDISPINFOA*>(event->lParam);
    // Other tool tips can ask for text through the same notification, and their id would not be a
    // tab index. Only a request from the tab control's own tip window is answered here.
    const HWND tabsTip = reinterpret_cast<HWND>(SendMessageA(tabs->GetHandle(), TCM_GETTOOLTIPS, 0, 0));
    if (!request || tabsTip == nullptr || request->hdr.hwndFrom != tabsTip)
      return tWindow::OnNotify(sender, id, code, event);
    // The id is the zero-based tab, while relations count from 1, so tab 0 asks for relation 1.
    // The limit leaves one byte of szText for the closing NUL that the copy below includes.
    const std::string text = cut_utf8(composite_->GetRelationDescription(static_cast<int32_t>(id) + 1).Str(),
                                      std::min<size_t>(kTipLength, sizeof request->szText - 1));
    std::memcpy(request->szText, text.c_str(), text.size() + 1);
    // The tip reads the text after this method returns, so it must point into the request's own
    // buffer and not at the local string.
    request->lpszText = request->szText;
    return true;
  }
  return tWindow::OnNotify(sender, id, code, event);
}

tDoubleBrowserTabControl::tDoubleBrowserTabControl(const tRect& area, tWindow* parent)
    : tTabControl(area, parent, false, true, false) {}

bool tDoubleBrowserTabControl::OnSize(tEvent*) {
  if (GetChildCount() != 1) return false;
  if (tWindow* child = GetChild(1)) child->SetArea(inset(GetLocalArea(), tDoubleBrowserWindow::kInset));
  return true;
}

// ---- the composite: construction and clean-up

tDalvoCompositDoubleBrowser::tDalvoCompositDoubleBrowser(tDalvoBrowserView* view, const tStr&,
                                                         tDalvoBrowserClient* masterSource,
                                                         tDataModelAgent* agent,
                                                         tDalvoBrowserClient* detailSource, uint32_t options,
                                                         int32_t)
    : tDalvoCompositTFBrowser(view, masterSource, agent), options_(options) {
  // Without a view or a master source construction ends before any window is made. The other
  // methods therefore test the window and grid pointers before they use them.
  if (!view || !masterSource) return;
  const tRect area = view->GetLocalArea();
  // At least one pixel each way, so that the frames can be created while the view still has no
  // size.
  const tRect inner{0, 0, std::max(area.width, 1), std::max(area.height, 1)};
  pane_ = new tPaneWindow(area, view, 1, tPaneWindow::kFlat, false);
  // Each window made here gets a reference of this composite's own, which Cleanup gives back. The
  // pointers thus stay valid even when the parent windows let go of their children.
  pane_->AddRef();
  masterWindow_ = new tDoubleBrowserWindow(inner, pane_, this, false);
  masterWindow_->AddRef();
  masterTabs_ = new tDoubleBrowserTabControl(inner, masterWindow_);
  masterTabs_->AddRef();
  masterTabs_->AddTab(tString(masterSource->GetTableCaption()).Capitalize());
  masterGrid_ = new tDalvoTableBrowser(masterTabs_->GetLocalArea(), masterTabs_, masterSource, options, this);
  masterGrid_->AddRef();
  apply_grid_style(masterGrid_);
  masterSource->SetPositionHandler(this, make_handler(&tDalvoCompositBrowser::OnPositionChanged), 0);

  if (detailSource) {
    detailWindow_ = new tDoubleBrowserWindow(inner, pane_, this, true);
    detailWindow_->AddRef();
    detailTabs_ = new tDoubleBrowserTabControl(inner, detailWindow_);
    detailTabs_->AddRef();
    detailSource_ = detailSource;
    detailSource_->AddRef();
    detailGrid_ =
        new tDalvoTableBrowser(detailTabs_->GetLocalArea(), detailTabs_, detailSource, options, this);
    detailGrid_->AddRef();
    apply_grid_style(detailGrid_);
    detailSource_->SetPositionHandler(this, make_handler(&tDalvoCompositBrowser::OnPositionChanged), 0);
    if (agent) detailSource_->SetModel(agent->GetDataModel());
    // Tells a source that supports it which grid and source it depends on. Cleanup takes both
    // pointers back with nulls before the grids are released.
    if (tDetailSourceLink* link = link_of(detailSource_)) link->SetMaster(masterGrid_, masterSource);
    LoadDetailSettings();
    relationStack_.Clear();
    detailShown_ = true;
    BuildDetailTabs();
    detailGrid_->SetFocus();
  } else {
    detailShown_ = false;
    // With no detail half there is nothing to divide, so the pane is locked. GoToChildren locks it
    // in the same way when it closes the detail half, and ReturnToParent unlocks it.
    pane_->locked = true;
  }
  depth_ = 0;
  pane_->SetPane(0, masterWindow_, detailWindow_, kSplitMode);
  masterWindow_->Show();
  if (detailWindow_) detailWindow_->Show();
}

tDalvoCompositDoubleBrowser::~tDalvoCompositDoubleBrowser() {
  release_counted(detailSource_);
}

void tDalvoCompositDoubleBrowser::Cleanup() {
  // The base may call this more than once; a second pass would work on windows that are already
  // released.
  if (IsCleanedUp()) return;
  // Drilled down, the master grid shows a child table, whose columns go to that table's settings
  // file. At depth 0 they go into the layout file through SaveLayout below.
  if (depth_ > 0 && masterGrid_) SaveGridSettings(GetClient(), masterGrid_);
  if (detailSource_) {
    if (detailShown_ && detailGrid_) SaveGridSettings(detailSource_, detailGrid_);
    // Always: the handler holds this composite counted, and a detail closed by a drill-down
    // step would keep it alive.
    detailSource_->SetPositionHandler(nullptr, nullptr, 0);
    if (tDetailSourceLink* link = link_of(detailSource_)) link->SetMaster(nullptr, nullptr);
  }
  // The layout file is written while the master grid still exists; the base's clean-up finds
  // no file left to write.
  SaveLayout();
  layoutFile_ = tFileName();
  // The grids and frames hold pointers back to this composite. They are cut before Kill, so that
  // messages sent while the windows are destroyed do not reach a half-dismantled composite.
  if (masterGrid_) masterGrid_->ForgetOwner();
  if (detailGrid_) detailGrid_->ForgetOwner();
  if (masterWindow_) masterWindow_->ForgetComposite();
  if (detailWindow_) detailWindow_->ForgetComposite();
  if (pane_) pane_->Kill();
  // Released from the innermost window outwards, after Kill has closed the whole tree from the
  // pane down.
  release_counted(detailGrid_);
  release_counted(detailTabs_);
  release_counted(detailWindow_);
  release_counted(masterGrid_);
  release_counted(masterTabs_);
  release_counted(masterWindow_);
  release_counted(pane_);
  release_counted(detailSource_);
  relationStack_.Clear();
  tDalvoCompositTFBrowser::Cleanup();
}

// ---- the tool bar and the focus

void tDalvoCompositDoubleBrowser::AttachToolBar(tToolBar* toolBar) {
  // Calls tDalvoCompositBrowser directly, past the version of tDalvoCompositTFBrowser, and then
  // puts together this window's own row of buttons.
  tDalvoCompositBrowser::AttachToolBar(toolBar);
  if (!toolBar) return;
  AddRecordButtons(toolBar);
  toolBar->AddSeparator();
  AddToolButton(toolBar, 4, make_handler(&tDalvoCompositBrowser::OnChooseSortOrder), IDS_BROWSER_SET_ORDER);
  toolBar->AddSeparator();
  AddClipboardButtons(toolBar);
  toolBar->AddSeparator();
  AddToolButton(toolBar, kSelectAttributesImage,
                make_handler(&tDalvoCompositDoubleBrowser::OnChooseActiveColumns),
                IDS_BROWSER_SELECT_COLUMNS);
  // The two relation buttons make sense only with a detail source; a window with a master alone
  // ends its tool bar here.
  if (!detailSource_) return;
  toolBar->AddSeparator();
  AddToolButton(toolBar, kGoToChildrenImage, make_handler(&tDalvoCompositDoubleBrowser::OnGoToChildren),
                IDS_BROWSER_GO_TO_CHILDREN);
  AddToolButton(toolBar, kReturnToParentImage, make_handler(&tDalvoCompositDoubleBrowser::OnReturnToParent),
                IDS_BROWSER_RETURN_TO_PARENT);
}

void tDalvoCompositDoubleBrowser::Activate() {
  tDalvoCompositTFBrowser::Activate();
  // Reports the master's current cell again, so that the detail half shows the rows of that record
  // as soon as the window becomes active.
  if (detailSource_) TellMasterPosition();
  UpdateRelationButtons();
  if (masterGrid_) masterGrid_->SetFocus();
}

void tDalvoCompositDoubleBrowser::UpdateToolButtons() {
  tDalvoCompositTFBrowser::UpdateToolButtons();
  UpdateRelationButtons();
}

void tDalvoCompositDoubleBrowser::UpdateRelationButtons() {
  tToolBar* toolBar = GetToolBar();
  // A detail source that cannot follow relations leaves all three buttons, the sort order
  // included, as the base set them.
  if (!toolBar || !detailSource_ || !detailSource_->CanFollowRelations()) return;
  // Going down needs a visible detail half, since its table becomes the next master. Going back
  // needs at least one step taken.
  toolBar->EnableButtonFor(detailShown_, make_handler(&tDalvoCompositDoubleBrowser::OnGoToChildren), 0);
  toolBar->EnableButtonFor(depth_ > 0, make_handler(&tDalvoCompositDoubleBrowser::OnReturnToParent), 0);
  toolBar->EnableButtonFor(CanSetOrder(), make_handler(&tDalvoCompositBrowser::OnChooseSortOrder), 0);
}

bool tDalvoCompositDoubleBrowser::HasFocusIn(tWindow* window) {
  if (!window || !window->GetHandle()) return false;
  HWND focus = GetFocus();
  // IsChild accepts any descendant, so a cell editor with the focus inside the grid counts as the
  // grid having it.
  return focus != nullptr && (focus == window->GetHandle() || IsChild(window->GetHandle(), focus));
}

// Null when the focus is in neither grid. DeleteRecord and InsertRecord then do nothing, so they
// cannot touch a half the user is not working in; the column choice falls back to the master.
tBrowser* tDalvoCompositDoubleBrowser::GetActiveBrowser() {
  if (HasFocusIn(masterGrid_)) return masterGrid_;
  if (HasFocusIn(detailGrid_)) return detailGrid_;
  return nullptr;
}

bool tDalvoCompositDoubleBrowser::OnChooseActiveColumns(tClassX*, int32_t) {
  tBrowser* active = GetActiveBrowser();
  ChooseColumns(active ? active : masterGrid_);
  return true;
}

bool tDalvoCompositDoubleBrowser::OnGoToChildren(tClassX*, int32_t) {
  GoToChildren();
  return true;
}

bool tDalvoCompositDoubleBrowser::OnReturnToParent(tClassX*, int32_t) {
  ReturnToParent();
  return true;
}

// ---- records and windows

void tDalvoCompositDoubleBrowser::DeleteRecord() {
  tBrowser* active = GetActiveBrowser();
  auto* source = active ? dynamic_cast<tDalvoBrowserClient*>(active->GetClient()) : nullptr;
  if (!source) return;
  const int32_t record = active->GetCurrentRecord();
  // Asked of the source behind the focused grid, which may be master or detail. On refusal the
  // user is told why instead of the key seeming dead.
  if (source->CanModifyRecord(record)) {
    active->DeleteRecord();
    SyncEditButton();
    return;
  }
  ShowRemoveRefusal(source, record);
}

void tDalvoCompositDoubleBrowser::InsertRecord() {
  tBrowser* active = GetActiveBrowser();
  if (!active) return;
  active->InsertRecord();
  SyncEditButton();
}

// Queries the master source alone, passing the current record and the grid along. The focus goes
// to the master first, so it leaves a detail grid that had it.
void tDalvoCompositDoubleBrowser::Requery() {
  tDalvoBrowserClient* master = GetClient();
  if (!master || !masterGrid_) return;
  masterGrid_->SetFocus();
  master->Requery(masterGrid_->GetCurrentRecord(), masterGrid_);
}

void tDalvoCompositDoubleBrowser::GoToRecord(int32_t record) {
  if (masterGrid_) masterGrid_->GoToRecord(record);
}

void tDalvoCompositDoubleBrowser::RedrawBrowsers() {
  if (masterGrid_) masterGrid_->RedrawGrid();
  if (detailGrid_) detailGrid_->RedrawGrid();
}

void tDalvoCompositDoubleBrowser::RepositionBrowsers() {
  if (masterGrid_) masterGrid_->Reposition(true);
  if (detailGrid_) detailGrid_->Reposition(true);
}

void tDalvoCompositDoubleBrowser::ShowAllFields() {
  if (masterGrid_) masterGrid_->ShowAllFields();
}

void tDalvoCompositDoubleBrowser::SetDescriptor(tTableDescr* table) {
  tDalvoBrowserClient* master = GetClient();
  if (!master) return;
  master->SetDescriptor(table);
  // The client object is the same, but its table has changed under the grid, so it is handed over
  // again.
  if (masterGrid_) masterGrid_->ReplaceClient(master);
}

bool tDalvoCompositDoubleBrowser::OnSize(const tRect& area) {
  if (!pane_) return false;
  // The pane goes first, because it sizes the two frames whose local areas the tab controls are
  // fitted into below.
  pane_->SetArea(area);
  if (masterWindow_ && masterTabs_) masterTabs_->SetArea(inset(masterWindow_->GetLocalArea(), kTabInset));
  if (detailWindow_ && detailTabs_ && detailGrid_)
    detailTabs_->SetArea(inset(detailWindow_->GetLocalArea(), kTabInset));
  return true;
}

// Returns 1 for a key that was used and 0 for one the caller may still handle. Keys are tried in
// order: master grid movement, F7 and F8, the base, then the two drill keys.
int32_t tDalvoCompositDoubleBrowser::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  const uint16_t code = key.GetCode();
  // The table-and-form browser's keys, on the master grid (the base has no grid of its own here).
  if (masterGrid_ && !IsEditing()) {
    // Skipped while a cell is edited, since arrows, Home and End then belong to the editor. These
    // keys move the master even when the detail grid has the focus.
    switch (code) {
      case kPageUp:
        masterGrid_->PageUp();
        return 1;
      case kPageDown:
        masterGrid_->PageDown();
        return 1;
      case kUp:
        masterGrid_->LineUp();
        return 1;
      case kDown:
        masterGrid_->LineDown();
        return 1;
      case kCtrlEnd:
        masterGrid_->LastRecord();
        return 1;
      case kCtrlHome:
        masterGrid_->FirstRecord();
        return 1;
      default:
        break;
    }
  }
  // Tried during an edit as well, unlike the movement keys. The buttons are refreshed because the
  // command may have changed what is possible.
  if ((code == kF7 || code == kF8) && masterGrid_ && RunCommandKey(code)) {
    UpdateToolButtons();
    return 1;
  }
  if (tDalvoCompositTFBrowser::OnKeyDown(key, event) != 0) return 1;
  // Drilling replaces the tables of both grids, so its keys are ignored while a cell is open.
  if (IsEditing()) return 0;
  if (code == kCtrlD) {
    GoToChildren();
    return 1;
  }
  if (code == kCtrlU) {
    ReturnToParent();
    return 1;
  }
  return 0;
}

// ---- relations

tString tDalvoCompositDoubleBrowser::RelationEntry(int32_t n) {
  tCollect* list = detailSource_ ? detailSource_->GetRelationList() : nullptr;
  // Relations count from 1 to Count(). Anything outside, or a missing list, gives an empty string,
  // which callers show as an empty text.
  if (!list || n < 1 || n > list->Count()) return tString();
  auto* entry = dynamic_cast<tStringX*>(list->At(n));
  return entry ? tString(*entry) : tString();
}

// Takes what follows the separator. In "ORDERS;;;Orders placed" it is found at 6, so the
// description starts at 6 + 3 = 9. An entry without a separator is its own description.
tString tDalvoCompositDoubleBrowser::GetRelationDescription(int32_t n) {
  const std::string entry = RelationEntry(n).Str();
  const size_t separator = entry.find(kRelationSeparator);
  if (separator == std::string::npos) return tString(entry.c_str());
  return tString(entry.substr(separator + std::strlen(kRelationSeparator)).c_str());
}

void tDalvoCompositDoubleBrowser::BuildDetailTabs() {
  // Stops before DeleteAllTabs when the source cannot follow relations, so existing tabs stay.
  if (!detailGrid_ || !detailTabs_ || !detailSource_ || !detailSource_->CanFollowRelations()) return;
  detailTabs_->DeleteAllTabs();
  tCollect* list = detailSource_->GetRelationList();
  const int32_t count = list ? list->Count() : 0;
  for (int32_t n = 1; n <= count; ++n) {
    const std::string entry = RelationEntry(n).Str();
    // Without a separator find gives npos and substr keeps the whole entry. One tab is added per
    // relation, in list order, so tab n - 1 stands for relation n; the tips and DetailTabSelected
    // count on this.
    const std::string name = entry.substr(0, entry.find(kRelationSeparator));
    detailTabs_->AddTab(tString(name.c_str()).Capitalize());
  }
}

bool tDalvoCompositDoubleBrowser::DetailHasRelations() {
  return detailSource_ && detailSource_->GetRelationCount() > 0;
}

tDescriptor* tDalvoCompositDoubleBrowser::MasterRecord() {
  tDalvoBrowserClient* master = GetClient();
  if (!master || !masterGrid_) return nullptr;
  // A master without rows (-1) has no record to hand on: the detail then shows none.
  const int32_t record = masterGrid_->GetCurrentRecord();
  if (record <= 0 || !master->IsValidRecord(record)) return nullptr;
  return master->GetRecordDescr(record);
}

void tDalvoCompositDoubleBrowser::TellMasterPosition() {
  tDalvoBrowserClient* master = GetClient();
  if (!master || !masterGrid_) return;
  master->PositionChanged(masterGrid_->GetCurrentRecord(), masterGrid_->GetCurrentField(), masterGrid_);
}

// The split position is the height of the detail half. A height of 0 closes it, as GoToChildren
// does, and negative values are raised to 0.
void tDalvoCompositDoubleBrowser::ShowDetailPane(int32_t height) {
  if (pane_) pane_->SetSplitPosition(std::max(height, 0), true, kSplitMode);
}

void tDalvoCompositDoubleBrowser::LoadDetailSettings() {
  // A table without settings of its own shows every column in the detail half.
  if (detailGrid_ && !LoadGridSettings(detailSource_, detailGrid_)) detailGrid_->ShowAllFields();
}

// Brings the detail half in line with the selected tab. It is called for a user's click and by
// ReturnToParent after it has set the tab itself.
void tDalvoCompositDoubleBrowser::DetailTabSelected() {
  const int32_t tab = detailTabs_ ? detailTabs_->GetCurrentTab() : -1;
  // Relation numbers are one above tab numbers, so tab 2 is compared with relation 3. When that
  // relation is already current, the fields and rows are left as they are.
  if (detailGrid_ && detailSource_ && tab >= 0 && detailSource_->GetRelationCount() >= 1 &&
      tab + 1 != detailSource_->GetCurrentRelation()) {
    tDescriptor* record = MasterRecord();
    // Must come before SelectRelation: the settings file is named after the source's table
    // caption, and afterwards the old columns would be stored under the new table's name.
    SaveGridSettings(detailSource_, detailGrid_);
    detailSource_->SelectRelation(tab + 1, record);
    // The source builds its fields for the new table first, then the grid reloads them; only then
    // can stored column settings be applied to matching columns.
    detailSource_->BuildFields();
    detailGrid_->ReloadFields();
    LoadDetailSettings();
    detailSource_->RepositionBrowsers(true);
  }
  UpdateRelationButtons();
}

// Commits pending edits in both grids as a side effect, so it belongs right before a step and is
// not a mere query for enabling buttons.
bool tDalvoCompositDoubleBrowser::CanDrill() {
  if (!detailSource_ || !detailSource_->CanFollowRelations()) return false;
  // A pending value that cannot be stored keeps the user where they are.
  if (masterGrid_ && !masterGrid_->CommitEdit(false)) return false;
  if (detailGrid_ && !detailGrid_->CommitEdit(false)) return false;
  return !IsEditing();
}

// Makes the detail's table the master and shows that table's own relations below, or closes the
// detail half when it has none. ReturnToParent reverses each step.
void tDalvoCompositDoubleBrowser::GoToChildren() {
  if (!detailShown_ || !detailGrid_ || !masterGrid_ || !CanDrill()) return;
  tDalvoBrowserClient* master = GetClient();
  if (!master) return;
  // Remembers which relation was followed, as a zero-based tab, for ReturnToParent to select
  // again. A result of -1, no tab selected, is stored as 0.
  relationStack_.Push(std::max(detailTabs_->GetCurrentTab(), 0));
  SaveGridSettings(master, masterGrid_);
  SaveGridSettings(detailSource_, detailGrid_);
  // Must run before depth_ grows and before the master changes table, as SaveLayout writes nothing
  // once depth_ is above 0.
  if (depth_ == 0) SaveLayout();

  // From here the master source works on the descriptor the detail had, positioned by the master's
  // current record.
  master->FollowRelation(detailSource_->GetDescriptor(), masterGrid_->GetCurrentRecord());
  bool closing = false;
  if (detailSource_->GetRelationCount() >= 1) {
    if (tDetailSourceLink* link = link_of(detailSource_)) {
      // The master has just taken over the detail's descriptor, so the detail is given a new one
      // when the link supplies it; otherwise both halves would work on the same object.
      tRef<tTableDescr> fresh(link->NewDetailDescriptor());
      if (fresh) detailSource_->SetDescriptor(fresh.Get());
    }
    // No master record is passed yet, because the master grid has not been reloaded.
    // TellMasterPosition below supplies the position once it has.
    detailSource_->SelectRelation(1, nullptr);
    detailSource_->BuildFields();
    detailGrid_->ReloadFields();
  } else {
    closing = true;
  }
  masterGrid_->ReloadFields();
  if (closing) {
    detailShown_ = false;
    detailTabs_->DeleteAllTabs();
    // Read before the pane is closed, since the split is 0 afterwards. ReturnToParent restores
    // this height.
    savedSplit_ = pane_->GetSplitPosition();
    ShowDetailPane(0);
    pane_->locked = true;
  }
  ++depth_;
  // The master's caption now names the child table, so this loads that table's settings and not
  // those saved above.
  LoadGridSettings(master, masterGrid_);
  master->RepositionBrowsers(true);
  TellMasterPosition();
  if (detailShown_) {
    BuildDetailTabs();
    LoadDetailSettings();
    detailSource_->RepositionBrowsers(true);
  }
  masterTabs_->SetTabText(0, master->GetTableCaption());
  UpdateRelationButtons();
  masterGrid_->SetFocus();
}

// Takes the master back one step and puts the table it leaves into the detail half, with the tab
// chosen before the step selected again.
void tDalvoCompositDoubleBrowser::ReturnToParent() {
  if (depth_ <= 0 || !detailGrid_ || !masterGrid_ || !CanDrill()) return;
  tDalvoBrowserClient* master = GetClient();
  if (!master) return;
  pane_->locked = false;
  const auto tab = static_cast<int32_t>(relationStack_.Pop());
  const bool wasClosed = !detailShown_;
  // Held across GoBack, which moves the master source off this descriptor. The detail half takes
  // it over afterwards and shows the same table again.
  tRef<tTableDescr> kept(master->GetDescriptor());
  // Both saves precede GoBack, while the captions still name the tables whose columns the grids
  // show.
  SaveGridSettings(master, masterGrid_);
  if (detailShown_) SaveGridSettings(detailSource_, detailGrid_);

  const int32_t record = master->GoBack();
  detailSource_->SetDescriptor(kept.Get());
  detailSource_->BuildFields();
  detailGrid_->ReloadFields();
  masterGrid_->ReloadFields();
  LoadGridSettings(master, masterGrid_);
  master->RepositionBrowsers(true);
  // The parent record the user came from is made current again; a result of 0 or below means there
  // is none to go to.
  if (record > 0) masterGrid_->GoToRecord(record);

  // The detail half is in use again before its relation is chosen.
  detailShown_ = true;
  BuildDetailTabs();
  detailTabs_->SetCurrentTab(tab);
  DetailTabSelected();
  masterGrid_->UpdateScrollBars();
  // Repeated here because DetailTabSelected loads settings only when the tab differs from the
  // source's current relation.
  LoadDetailSettings();
  detailSource_->RepositionBrowsers(true);
  if (wasClosed) ShowDetailPane(savedSplit_);
  masterTabs_->SetTabText(0, master->GetTableCaption());
  --depth_;
  // DetailTabSelected updated the buttons while depth_ still had its old value. After the last
  // step back, from 1 to 0, this call disables the return button.
  UpdateRelationButtons();
  masterGrid_->SetFocus();
}

// ---- grid settings files

tString tDalvoCompositDoubleBrowser::GridSettingsFile(tDalvoBrowserClient* source) {
  // Builds the path as model folder, backslash, table caption made file-safe, and extension.
  // Master and detail share one file per caption, so columns set in one half turn up in the other.
  // An empty result means no settings can be kept, and both callers then return false.
  tDataModelAgent* agent = GetAgent();
  tDataModel* model = agent ? agent->GetDataModel() : nullptr;
  if (!model || !source) return tString();
  // The caption is a table name of the database: it becomes one safe file-name component.
  const std::string folder = tString(model->GetFolder()).Str();
  if (folder.empty()) return tString();
  const std::string name =
      std::string(safe_layout_name(source->GetTableCaption()).Str()) + kSettingsExtension;
  return tString((folder + "\\" + name).c_str());
}

bool tDalvoCompositDoubleBrowser::SaveGridSettings(tDalvoBrowserClient* source, tTableBrowser* grid) {
  const tString target = GridSettingsFile(source);
  if (target.IsEmpty() || !grid) return false;
  // Staged beside the target and renamed over it: a failed write keeps the old settings.
  const tString staged = tString(target).Concat(".new");
  tFile file(staged);
  if (!file.Create()) return false;
  const bool written = grid->SaveLayout(file) && file.LastError() == 0;
  // Closing is checked too, since buffered data may fail to reach the disk only then. The staged
  // file is removed on any failure, and the target is not touched.
  const bool closed = file.Close();
  if (!written || !closed) {
    delete_file(resolve_path(staged.Str()));
    return false;
  }
  return replace_file_durably(resolve_path(staged.Str()), resolve_path(target.Str()));
}

// False means that no stored settings were applied. LoadDetailSettings takes it as the cue to show
// all columns.
bool tDalvoCompositDoubleBrowser::LoadGridSettings(tDalvoBrowserClient* source, tTableBrowser* grid) {
  const tString name = GridSettingsFile(source);
  if (name.IsEmpty() || !grid) return false;
  tLayoutReader file(name);
  if (!file.OpenForReading()) return false;
  const bool read = grid->LoadLayout(file, false);
  file.Close();
  return read;
}

// ---- the layout file

bool tDalvoCompositDoubleBrowser::HasRecordShape(tFile& file) {
  // Walks the record without applying it and must match what SaveLayout writes: the grid block,
  // four int32 for the area, an int16 split and the sort order. A change to the written record has
  // to be made here as well.
  auto* reader = dynamic_cast<tLayoutReader*>(&file);
  int16_t columns = 0;
  if (!file.ReadShort(columns) || columns < 0) return false;
  // Rejects a column count the file is too short for before looping over it. At 21 bytes for the
  // smallest column, a count of 100 needs at least 2100 bytes.
  if (reader && !reader->CanHold(columns, kSmallestColumnBytes)) return false;
  tString text;
  int32_t value = 0;
  int16_t shortValue = 0;
  for (int32_t column = 0; column < columns; ++column) {
    if (!file.ReadString(text)) return false;
    for (int32_t part = 0; part < 4; ++part)
      if (!file.ReadLong(value)) return false;
    if (!file.ReadShort(shortValue)) return false;
  }
  if (!file.ReadString(text)) return false;  // the current field
  for (int32_t part = 0; part < 4; ++part)
    if (!file.ReadLong(value)) return false;
  if (!file.ReadShort(shortValue) || !file.ReadString(text)) return false;
  // Bytes left over mean another kind of record, so the length must match exactly. A file that is
  // no tLayoutReader cannot be checked for this and passes.
  return !reader || reader->BytesLeft() == 0;
}

// Used when no usable layout file exists. On a 1920 by 1080 screen the window becomes 1440 by 810,
// centred on its parent area, and the detail half gets 810 * 6 / 10 = 486. Without placing, the
// share is taken from the pane's present height.
void tDalvoCompositDoubleBrowser::PlaceDefault(bool place) {
  tWindow* view = GetParentWindow();
  int32_t height = pane_ ? pane_->GetLocalArea().height : 0;
  if (place && view) {
    const int32_t width = static_cast<int32_t>(static_cast<int64_t>(GetSystemMetrics(SM_CXSCREEN)) * 3 / 4);
    height = static_cast<int32_t>(static_cast<int64_t>(GetSystemMetrics(SM_CYSCREEN)) * 3 / 4);
    const tRect parent = layout_parent_area(view);
    place_stored_layout(view, tRect{parent.x + (parent.width - width) / 2,
                                    parent.y + (parent.height - height) / 2, width, height});
  }
  // A detail pane the user can see, also when the window keeps its place.
  if (DetailHasRelations() && detailShown_)
    ShowDetailPane(static_cast<int32_t>(static_cast<int64_t>(height) * 6 / 10));
}

// Returns false when the file is missing, of another version or of another shape; the window then
// has its default split and, if place is set, its default position.
bool tDalvoCompositDoubleBrowser::LoadLayout(const tStr& fileName, bool, bool place) {
  // The name is used as given: no per-system folders for this window.
  layoutFile_ = tFileName(tString(fileName));
  const bool placing = place && GetParentWindow() != nullptr;
  {
    // Checked whole before anything is applied: a foreign record under the same header (the
    // table-and-form browser writes one) would otherwise be read as window area and split.
    tLayoutReader probe(layoutFile_);
    tString version;
    const bool readable = probe.OpenForReading() && probe.ReadHead(kEditorLayoutHeader, version) &&
                          version == kLayoutVersion && HasRecordShape(probe);
    probe.Close();
    if (!readable) {
      PlaceDefault(placing);
      return false;
    }
  }
  // Opened afresh, because the check above has read the first reader to its end.
  tLayoutReader file(layoutFile_);
  tString version;
  if (!file.OpenForReading() || !file.ReadHead(kEditorLayoutHeader, version)) return false;
  // The parts must be read in the order SaveLayout wrote them. The grid consumes its own block and
  // leaves the file at the window area.
  if (!masterGrid_ || !masterGrid_->LoadLayout(file, false)) return false;
  int32_t values[4] = {0, 0, 0, 0};  // y, x, width, height
  for (int32_t& value : values)
    if (!file.ReadLong(value)) return false;
  if (placing) {
    // A stored width or height below 1 would give a window that cannot be seen, so the default
    // place is used instead.
    if (values[2] < 1 || values[3] < 1)
      place_default_layout(GetParentWindow());
    else
      place_stored_layout(GetParentWindow(), tRect{values[1], values[0], values[2], values[3]});
  }
  int16_t split = 0;
  if (!file.ReadShort(split)) return false;
  if (DetailHasRelations() && detailShown_ && pane_) {
    // Bounded so that the master keeps rows to show.
    const int32_t paneHeight = pane_->GetLocalArea().height;
    const int32_t largest = std::max(paneHeight - kSmallestMasterHeight, 0);
    // A pane that has no height yet gives no useful bound, so the stored value is limited just to
    // the int16 range. Otherwise at least kSmallestMasterHeight is left to the master, as far as
    // the pane is that high.
    ShowDetailPane(std::clamp<int32_t>(split, 0, paneHeight > 0 ? largest : INT16_MAX));
  }
  file.Close();
  return true;
}

// Writes the grid block, window area, split and sort order in the sequence HasRecordShape and
// LoadLayout expect.
bool tDalvoCompositDoubleBrowser::SaveLayout() {
  // Drilled down, the master grid shows another table: the file was written at the first step.
  if (depth_ > 0) return true;
  if (layoutFile_.IsEmpty() || !masterGrid_) return false;
  tLayoutWriter file(layoutFile_);
  if (!file.Begin(kEditorLayoutHeader)) return false;
  if (!masterGrid_->SaveLayout(file)) return false;
  tRect area{0, 0, kDefaultWidth, kDefaultHeight};
  if (tWindow* parent = GetParentWindow(); parent && parent->GetHandle()) area = parent->GetNormalArea();
  for (int32_t value : {area.y, area.x, area.width, area.height}) file.WriteLong(value);
  // The file holds the split as an int16, so larger values are cut to 32767 instead of wrapping to
  // a negative number.
  const int32_t split = pane_ ? std::clamp<int32_t>(pane_->GetSplitPosition(), 0, INT16_MAX) : 0;
  file.WriteShort(static_cast<int16_t>(split));
  tDalvoBrowserClient* master = GetClient();
  file.WriteString(master ? master->GetSortOrder() : tString());
  return file.Commit();
}

// ---- the view

tDalvoDoubleBrowserView::tDalvoDoubleBrowserView(const tStr& caption, tDalvoBrowserClient* masterSource,
                                                 tDataModelAgent* agent, tDalvoBrowserClient* detailSource,
                                                 uint32_t options, bool mdiChild, int32_t spare)
    : tDalvoBrowserView(caption, nullptr, agent, 0, mdiChild) {
  auto* composite =
      new tDalvoCompositDoubleBrowser(this, caption, masterSource, agent, detailSource, options, spare);
  // The composite is built here and then given to the base view, whose GetComposite serves the
  // size and focus handlers below. It has to be in place before the closing OnSize call.
  SetComposite(composite);
  AttachComposite(composite);
  SetBackgroundColor(button_face());
  if (tHelpBar* help = GetHelpBar()) help->SetBackgroundColor(button_face());
  SetText(caption);
  AppendHelpButton();
  // Lays the window out once by hand after the bars and the composite exist. There is no message
  // behind this call, which is why OnSize accepts a null event.
  OnSize(nullptr);
}

tDalvoDoubleBrowserView::~tDalvoDoubleBrowserView() = default;

tDalvoCompositDoubleBrowser* tDalvoDoubleBrowserView::GetDouble() const {
  // Null when the view has no composite or one of another type.
  return dynamic_cast<tDalvoCompositDoubleBrowser*>(GetComposite());
}

bool tDalvoDoubleBrowserView::OnSize(tEvent* event) {
  // A minimized window has no useful client area; laying it out would squeeze the grids and the
  // split to nothing.
  if (event && event->wParam == SIZE_MINIMIZED) return false;
  tRect area;
  if (!LayoutBars(area)) return false;
  if (tDalvoCompositBrowser* composite = GetComposite()) composite->OnSize(area);
  return true;
}

bool tDalvoDoubleBrowserView::OnChildSetFocus(tWindow* child, tEvent* event) {
  if (tDalvoCompositBrowser* composite = GetComposite()) {
    // The focus may have moved between the two grids, so the cell description and the sort order
    // button are brought up to date before the base handles the message.
    composite->ShowCellDescription();
    if (tToolBar* toolBar = GetToolBar())
      toolBar->EnableButtonFor(composite->CanSetOrder(),
                               make_handler(&tDalvoCompositBrowser::OnChooseSortOrder), 0);
  }
  return tDalvoBrowserView::OnChildSetFocus(child, event);
}
