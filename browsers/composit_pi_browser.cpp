/*
 * Runs a window whose only record browser is a property inspector, and keeps that window's layout
 * file. The composite holds counted references to the inspector and the data source; commands go
 * to one or the other, and the source reports position changes back so that status text and
 * buttons follow. LoadLayout fixes the file name that SaveLayout later writes to, and Cleanup
 * saves before it lets go of the inspector and the parent window. A newer layout file is merged in
 * once, adding tabs and fields without taking any away.
 */
#include "browsers/composit_pi_browser.h"

#include <algorithm>

#include "browsers/browser_layout.h"
#include "browsers/browser_view.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/property_inspector.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/num_list.h"
#include "graphics/resource_manager.h"
#include "gui/browser/browser_field.h"
#include "gui/font.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "resources/res_ids.h"

namespace {

// The style table's fonts the inspector takes: 39 its values, 33 its names.
constexpr int32_t kValueFont = 39;
constexpr int32_t kNameFont = 33;

constexpr const char* kOlderVersion = "1.33";
// "1.33" windows were stored smaller; they grow by a fifth, up to the default size.
constexpr int64_t kOldLargestWidth = 720;
constexpr int64_t kOldLargestHeight = 450;
constexpr int32_t kDefaultWidth = 550;  // the area written without a window
constexpr int32_t kDefaultHeight = 350;
// A tab block entry holds at least a string (2 bytes of length and a 0) and a count.
constexpr int64_t kSmallestTab = 3 + 4;
// The same smallest string as in kSmallestTab: 2 bytes of length and a 0.
constexpr int64_t kSmallestName = 3;

// Key strokes: the virtual key, 0x200 for Ctrl.

// At most limit bytes of the text, never cutting a UTF-8 character.
tString cut_utf8(const tString& text, int32_t limit) {
  // With limit 5, "abcdé" has 6 bytes and byte 5 is the second half of "é", so the end steps back
  // to 4 and "abcd" remains. Text within the limit is returned whole.
  if (text.Length() <= limit) return text;
  int32_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text.Str()[end]) & 0xC0) == 0x80) --end;
  return tString(text.Left(end));
}

// Tab names are compared without regard to case, so "General" and "GENERAL" count as one tab when
// layouts are merged.
bool same_name(const tStr& a, const tStr& b) {
  return tString(a).Upper() == tString(b).Upper();
}

}  // namespace

// View, source and agent may each be null: the area then falls back to the default size, the model
// to null and the table caption to an empty text.
tDalvoCompositPIBrowser::tDalvoCompositPIBrowser(tDalvoBrowserView* view, const tStr& name,
                                                 tDalvoBrowserClient* source, tDataModelAgent* agent,
                                                 uint32_t options, int32_t)
    : tDalvoCompositBrowser(view, name, source, agent) {
  source_ = source;
  if (source_) source_->AddRef();
  tDataModel* model = agent ? agent->GetDataModel() : nullptr;
  const tRect area = view ? view->GetLocalArea() : tRect{0, 0, kDefaultWidth, kDefaultHeight};
  inspector_ = new tPropertyInspector(area, view, source_, model, options, this);
  // The composite's own reference, given back in Cleanup or in the destructor.
  inspector_->AddRef();
  // From here on the source calls into this object, so Cleanup has to take the handler back before
  // the source is let go.
  if (source_) source_->SetPositionHandler(this, make_handler(&tDalvoCompositBrowser::OnPositionChanged), 0);
  if (tMainView* main = main_view()) {
    if (tResourceManager* styles = main->GetStyles())
      inspector_->SetFonts(dynamic_cast<tFont*>(styles->GetResource(kValueFont)),
                           dynamic_cast<tFont*>(styles->GetResource(kNameFont)));
  }
  // Mended: the name is no printf format (a "%" in a caption would read arguments that are not
  // there); only its placeholder takes the table's caption.
  if (view) SetParentWindow(view);  // the caption is the view's from the start
  const tString tableCaption = source_ ? source_->GetTableCaption() : tString();
  // The parent window must be set by now, or the caption would be lost. "Fields of %s" with the
  // table caption "Orders" becomes "Fields of Orders", and the limit is applied after the
  // replacement.
  SetParentCaption(cut_utf8(tString(name).ReplaceAll("%s", tableCaption), kCaptionLimit));
}

tDalvoCompositPIBrowser::~tDalvoCompositPIBrowser() {
  release_counted(inspector_);
  release_counted(source_);
}

// The order matters. The position handler goes first so that no report reaches a half-dismantled
// object; SaveLayout follows while the inspector's tabs and the parent window's area can still be
// read; the base comes last because it forgets that window. The first test makes a second call do
// nothing.
void tDalvoCompositPIBrowser::Cleanup() {
  if (IsCleanedUp()) return;
  if (source_) source_->SetPositionHandler(nullptr, nullptr, 0);
  SaveLayout();
  release_counted(source_);
  if (inspector_) {
    // Cuts the inspector's link back to this composite, handed over in the constructor, before the
    // inspector is destroyed.
    inspector_->ForgetOwner();
    inspector_->Kill();
  }
  release_counted(inspector_);
  tDalvoCompositBrowser::Cleanup();
}

// ---- the tool bar and activation

void tDalvoCompositPIBrowser::AttachToolBar(tToolBar* toolBar) {
  // The base stores the pointer even when it is null, so a null bar detaches the old one and only
  // the adding of buttons is skipped.
  tDalvoCompositBrowser::AttachToolBar(toolBar);
  if (!toolBar) return;
  AddRecordButtons(toolBar);
  toolBar->AddSeparator();
  AddClipboardButtons(toolBar);
  toolBar->AddSeparator();
  AddToolButton(toolBar, 8, make_handler(&tDalvoCompositPIBrowser::OnChooseFields),
                IDS_BROWSER_SELECT_COLUMNS);
  AddToolButton(toolBar, 16, make_handler(&tDalvoCompositPIBrowser::OnManageTabs), IDS_BROWSER_SELECT_TABS);
}

// Each button is looked up by its handler, which must be the one it was added with. The clipboard,
// field and tab buttons are not touched here.
void tDalvoCompositPIBrowser::UpdateToolButtons() {
  tToolBar* toolBar = GetToolBar();
  if (!toolBar) return;
  const bool edit = CanEdit();
  toolBar->EnableButtonFor(edit, make_handler(&tDalvoCompositBrowser::OnToggleEdit), 0);
  toolBar->EnableButtonFor(edit, make_handler(&tDalvoCompositBrowser::OnDropEdit), 0);
  toolBar->EnableButtonFor(CanInsert(), make_handler(&tDalvoCompositBrowser::OnInsertRecord), 0);
  toolBar->EnableButtonFor(CanDelete(), make_handler(&tDalvoCompositBrowser::OnDeleteRecord), 0);
}

void tDalvoCompositPIBrowser::Activate() {
  ShowCellDescription();
  UpdateToolButtons();
  if (inspector_ && inspector_->GetPropertyList()) inspector_->GetPropertyList()->SetFocus();
}

bool tDalvoCompositPIBrowser::OnActivate(bool) {
  RepositionBrowsers();
  if (inspector_ && inspector_->GetPropertyList()) inspector_->GetPropertyList()->SetFocus();
  return true;
}

bool tDalvoCompositPIBrowser::OnChooseFields(tClassX*, int32_t) {
  // A null inspector_ ends quietly: ChooseColumns falls back to GetActiveBrowser, which returns
  // the same null.
  ChooseColumns(inspector_);
  return true;
}

bool tDalvoCompositPIBrowser::OnManageTabs(tClassX*, int32_t) {
  if (inspector_) inspector_->ManageTabs();
  return true;
}

// ---- the inspector

tBrowser* tDalvoCompositPIBrowser::GetActiveBrowser() {
  // Returned whether or not it has the keyboard focus, so the base's commands and permission
  // questions keep working while the focus is elsewhere. Null once Cleanup has run.
  return inspector_;
}

void tDalvoCompositPIBrowser::RedrawBrowsers() {
  if (inspector_) inspector_->RedrawGrid();
}

void tDalvoCompositPIBrowser::RepositionBrowsers() {
  if (inspector_) inspector_->Reposition(true);
}

void tDalvoCompositPIBrowser::SetDescriptor(tTableDescr* table) {
  if (!source_) return;
  source_->SetDescriptor(table);
  // The same source is handed over again, after its table has changed, so that the inspector takes
  // up the new table's fields.
  if (inspector_) inspector_->ReplaceClient(source_);
}

void tDalvoCompositPIBrowser::GoToRecord(int32_t record) {
  if (inspector_) inspector_->GoToRecord(record);
}

bool tDalvoCompositPIBrowser::OnSize(const tRect& area) {
  if (inspector_) inspector_->SetArea(area);
  return true;
}

void tDalvoCompositPIBrowser::DeleteRecord() {
  if (!inspector_ || !source_) return;
  const int32_t record = inspector_->GetCurrentRecord();
  // CanDelete has answered for the browser as a whole; this asks about the one record. A refusal
  // leaves the record alone and shows the source's reason, if it gives one.
  if (source_->CanModifyRecord(record)) {
    inspector_->DeleteRecord();
    SyncEditButton();
    return;
  }
  ShowRemoveRefusal(source_, record);
}

void tDalvoCompositPIBrowser::InsertRecord() {
  if (!inspector_) return;
  inspector_->InsertRecord();
  SyncEditButton();
}

// While editing, the keyboard goes to the edited field's own editor; the inspector gets it when
// there is no such editor or the editor does not take it.
void tDalvoCompositPIBrowser::FocusForCommand() {
  if (!inspector_) return;
  if (inspector_->IsInEditMode() && source_) {
    if (tXbaseBrowserField* field = source_->GetFieldDescription(source_->GetEditedField()))
      if (field->kind && field->kind->FocusEditor()) return;
  }
  inspector_->SetFocus();
}

void tDalvoCompositPIBrowser::PreviewCode() {
  if (!source_ || !inspector_) return;
  // The focus is placed before the source runs the command, here and in the two commands below.
  FocusForCommand();
  source_->PreviewCode(inspector_->GetCurrentRecord());
}

void tDalvoCompositPIBrowser::ResetTemplate() {
  if (!source_ || !inspector_) return;
  FocusForCommand();
  source_->ResetTemplate(inspector_->GetCurrentRecord());
}

void tDalvoCompositPIBrowser::ShowSql() {
  if (!source_ || !inspector_) return;
  FocusForCommand();
  source_->ShowSql(inspector_->GetCurrentRecord(), GetParentWindow());
}

// ---- the Edit menu

bool tDalvoCompositPIBrowser::CanCut() {
  return source_ && source_->CanCut();
}

bool tDalvoCompositPIBrowser::CanClear() {
  return source_ && source_->CanClear();
}

bool tDalvoCompositPIBrowser::CanCopy() {
  return source_ && source_->CanCopy();
}

bool tDalvoCompositPIBrowser::CanPaste() {
  return source_ && source_->CanPaste();
}

void tDalvoCompositPIBrowser::Cut() {
  // CanCut is false without a source, so this one test also guards the pointer; Copy, Paste and
  // Clear work the same way.
  if (CanCut()) source_->Cut();
}

void tDalvoCompositPIBrowser::Copy() {
  if (CanCopy()) source_->Copy();
}

void tDalvoCompositPIBrowser::Paste() {
  if (CanPaste()) source_->Paste();
}

void tDalvoCompositPIBrowser::Clear() {
  if (CanClear()) source_->Clear();
}

// Only a key that RunCommandKey has used up refreshes the buttons and answers 1; any other key
// answers 0 and stays open to other handling.
int32_t tDalvoCompositPIBrowser::OnKeyDown(const tKeyStroke& key, tEvent*) {
  if (!RunCommandKey(key.GetCode())) return 0;
  UpdateToolButtons();
  return 1;
}

// ---- the layout file

bool tDalvoCompositPIBrowser::LoadLayout(const tStr& fileName, bool perSystem, bool place) {
  tDataModelAgent* agent = GetAgent();
  // The per-system variant needs the agent's data model, so the wish for it is dropped when there
  // is no agent.
  const tLayoutFileNames names =
      layout_file_names(fileName, perSystem && agent != nullptr, agent ? agent->GetDataModel() : nullptr);
  // Set before anything is read, so that SaveLayout has its target even when the file is missing
  // or refused.
  layoutFile_ = names.layout;
  tWindow* window = GetParentWindow();
  const bool placing = place && window != nullptr;
  tLayoutReader file(names.layout);
  tString version;
  tRect area;
  // Refused whole: a missing, foreign or damaged file leaves the inspector's tabs as they are
  // and gives the window the default size.
  const bool read = file.OpenForReading() && file.ReadHead(kInspectorLayoutHeader, version) &&
                    (version == kLayoutVersion || version == kOlderVersion) &&
                    ReadLayoutRecord(file, version, area);
  // Closed before the result is looked at, so the file is not held open on either path.
  file.Close();
  if (!read) {
    if (placing) place_default_layout(window);
    return false;
  }
  if (placing) {
    // A stored area without width or height cannot be shown, so the default size is used although
    // the tabs were accepted.
    if (area.width < 1 || area.height < 1)
      place_default_layout(window);
    else
      place_stored_layout(window, area);
  }
  // Reached only after the main layout was read. The merge is recorded afterwards, so a later load
  // does not add the same tabs and fields again.
  if (!tString(names.newer).IsEmpty() && tFileName(tString(names.newer)).FileExists() &&
      !was_newer_layout_merged(names.layout, names.newer)) {
    MergeNewLayout(names.newer);
    record_newer_layout_merged(names.layout, names.newer);
  }
  return true;
}

bool tDalvoCompositPIBrowser::ReadLayoutRecord(tLayoutReader& file, const tStr& version, tRect& area) {
  // y stands before x in the file, so values[1] goes into the area first; WriteLayoutRecord has to
  // keep the same order.
  int32_t values[4] = {0, 0, 0, 0};  // y, x, width, height
  for (int32_t& value : values)
    if (!file.ReadLong(value)) return false;
  int64_t width = values[2];
  int64_t height = values[3];
  if (tString(version) == kOlderVersion) {
    // A width of 500 becomes 600, while 700 would become 840 and is held at 720. The product is
    // taken in 64 bits because six times a damaged 32-bit value could overflow.
    width = std::min<int64_t>(width * 6 / 5, kOldLargestWidth);
    height = std::min<int64_t>(height * 6 / 5, kOldLargestHeight);
  }
  // Matters only for an old file with an extreme negative size, which the fifth could push below
  // the 32-bit range.
  area = tRect{values[1], values[0], static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX)),
               static_cast<int32_t>(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX))};
  // The tabs are applied only when their block was read whole.
  return inspector_ && inspector_->ReadTabs(file);
}

// False when LoadLayout has not yet set a file name. Commit is reached only after the whole record
// was written, so a failed write ends without it.
bool tDalvoCompositPIBrowser::SaveLayout() {
  if (tString(layoutFile_).IsEmpty()) return false;
  tLayoutWriter file(layoutFile_);
  if (!file.Begin(kInspectorLayoutHeader) || !WriteLayoutRecord(file)) return false;
  return file.Commit();
}

bool tDalvoCompositPIBrowser::WriteLayoutRecord(tFile& file) {
  tRect area{0, 0, kDefaultWidth, kDefaultHeight};
  // The window's normal area is taken only while the window has a handle; otherwise the default
  // 550 by 350 is written.
  if (tWindow* parent = GetParentWindow(); parent && parent->GetHandle()) area = parent->GetNormalArea();
  for (int32_t value : {area.y, area.x, area.width, area.height}) file.WriteLong(value);
  if (inspector_ && !inspector_->WriteTabs(file)) return false;
  // The single WriteLong calls are not tested; an error in any of them is picked up here.
  return file.LastError() == 0;
}

// Only adds: tabs that are missing, and fields that are hidden in a tab but listed for it in the
// newer file. Reading stops at the first damaged entry, and what was merged up to there stays.
void tDalvoCompositPIBrowser::MergeNewLayout(const tStr& newerFile) {
  if (!inspector_ || !source_) return;
  tLayoutReader file(newerFile);
  if (!file.OpenForReading()) return;
  tString ignored;
  int32_t skipped = 0;
  // The header and version are not checked; the window area is skipped.
  if (!file.ReadString(ignored) || !file.ReadString(ignored)) return;
  for (int i = 0; i < 4; ++i)
    if (!file.ReadLong(skipped)) return;
  // Each tab has to be selected to be changed, so the one in use is noted here and shown again at
  // the end, also after an early break.
  const int32_t remembered = inspector_->GetCurrentTab();
  int32_t tabCount = 0;
  if (!file.ReadLong(tabCount)) return;
  // A damaged count is caught before the loop starts: 1,000,000 tabs would need at least 7,000,000
  // bytes in the file.
  if (tabCount > 0 && file.CanHold(tabCount, kSmallestTab)) {
    for (int32_t tab = 0; tab < tabCount; ++tab) {
      tString name;
      if (!file.ReadString(name)) break;
      bool known = false;
      for (int32_t existing = 1; existing <= inspector_->GetTabCount() && !known; ++existing)
        known = same_name(inspector_->GetTabName(existing), name);
      if (!known) inspector_->AddTab(name);
      // A tab that cannot be found after adding it is skipped.
      if (!inspector_->SelectTabByName(name)) continue;
      int32_t fieldCount = 0;
      if (!file.ReadLong(fieldCount) || fieldCount < 0 || !file.CanHold(fieldCount, kSmallestName)) break;
      tNumList order(false);
      // The field order of the tab just selected; new fields are worked into this copy and applied
      // in one go.
      inspector_->GetFieldOrder(order);
      bool added = false;
      bool complete = true;
      for (int32_t index = 1; index <= fieldCount; ++index) {
        tString fieldName;
        if (!file.ReadString(fieldName)) {
          complete = false;
          break;
        }
        const int32_t field = source_->FindField(fieldName);
        // Names the source does not know are skipped, and a field already shown keeps the place
        // the user gave it.
        if (field <= 0 || !inspector_->IsFieldHidden(field)) continue;
        // index counts from 1 and the list from 0, so the file's first field goes to the front.
        // Place 8 in a tab showing two fields gives min(7, 2) = 2, which appends it.
        order.InsertAt(field, std::min(index - 1, order.Count()));
        added = true;
      }
      // Applied before the test for a broken list, so the fields read ahead of the damage are
      // kept.
      if (added) inspector_->SetFieldOrder(order);
      if (!complete) break;
      // Each tab entry ends with one more string; it is read and dropped so that the next pass
      // starts at the next tab's name.
      if (!file.ReadString(ignored)) break;
    }
  }
  inspector_->SelectTabAndShow(remembered);
}
