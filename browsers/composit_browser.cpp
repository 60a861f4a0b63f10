/*
 * Passes a browser window's commands, keys and tool button clicks on to the record browser that
 * GetActiveBrowser names. A click enters through a handler-shaped command, which runs the virtual
 * operation a derived composite may override, and then the buttons are brought back in step. The
 * edit state is not stored here: it is asked of the active browser's client each time, and leaving
 * edit mode means storing or dropping the open value before the toggle. The column picker and the
 * sort order choice collect their lists from the client, run a dialog and apply only what was
 * picked.
 */
#include "browsers/composit_browser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "browsers/browser_view.h"
#include "browsers/dalvo_browser_client.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/browser/browser.h"
#include "gui/browser/table_browser.h"
#include "gui/help_bar.h"
#include "gui/main_view.h"
#include "gui/select_dialog.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "gui/view.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kSortListLines = 5;
constexpr int32_t kSortListWidth = 35;

// Null for a missing browser, for a browser without a client and for a client of another class, so
// one test of the result covers all three.
tDalvoBrowserClient* dalvo_client(tBrowser* browser) {
  return browser ? dynamic_cast<tDalvoBrowserClient*>(browser->GetClient()) : nullptr;
}

// The title a picker shows for a field: its title, or its name when the title is blank.
std::string picker_title(tBrowserClient* client, int32_t field) {
  tString title(client->GetFieldTitle(field));
  if (tString(title.Trim()).IsEmpty()) title = client->GetFieldName(field);
  return title.Str();
}

// The joined-table group of a title ("Entity->Name": "Entity"), "" for none.
std::string picker_group(const std::string& title) {
  // Only the first arrow counts: "A->B->C" has the group "A". A title that starts with the arrow
  // yields "", the same as a title without one.
  const size_t arrow = title.find("->");
  return arrow == std::string::npos ? std::string() : title.substr(0, arrow);
}

// Folds case for the sort key only; the titles shown in the picker keep their own spelling.
std::string upper(const std::string& text) {
  return tString(tStr(text.c_str())).Upper().Str();
}

}  // namespace

// The data source parameter is unnamed because nothing is kept of it here; a derived class that
// needs it holds its own reference. The agent is counted, the view is not.
tDalvoCompositBrowser::tDalvoCompositBrowser(tDalvoBrowserView* view, const tStr& name, tDalvoBrowserClient*,
                                             tDataModelAgent* agent)
    : view_(view), agent_(agent), name_(name) {
  if (agent_) agent_->AddRef();
}

tDalvoCompositBrowser::~tDalvoCompositBrowser() {
  if (agent_) agent_->Release();
  agent_ = nullptr;
}

// Forgets the borrowed window and bars, so later calls such as SyncEditButton or SetParentCaption
// do nothing. The agent stays counted until the destructor, so GetAgent still answers after this.
// A derived Cleanup that needs the parent window must do its work before calling this one.
void tDalvoCompositBrowser::Cleanup() {
  cleanedUp_ = true;
  parentWindow_ = nullptr;
  toolBar_ = nullptr;
  statusBar_ = nullptr;
  tClassX::Cleanup();
}

void tDalvoCompositBrowser::AttachToolBar(tToolBar* toolBar) {
  toolBar_ = toolBar;
}

// The bar is used unchecked, so callers must have ruled out null. The composite itself is passed
// along as the handler's target.
void tDalvoCompositBrowser::AddToolButton(tToolBar* toolBar, int32_t image, tHandler handler, uint32_t tip,
                                          int32_t checkStyle) {
  toolBar->AddButton(image, handler, this, 0, tResStr(tResID(tip)), checkStyle, "");
}

void tDalvoCompositBrowser::AddRecordButtons(tToolBar* toolBar) {
  AddToolButton(toolBar, 0, make_handler(&tDalvoCompositBrowser::OnInsertRecord), IDS_BROWSER_INSERT);
  AddToolButton(toolBar, 1, make_handler(&tDalvoCompositBrowser::OnDeleteRecord), IDS_BROWSER_DELETE);
  // The one button here with a check style: SyncEditButton finds it again by this same handler and
  // shows it pressed while editing.
  AddToolButton(toolBar, 2, make_handler(&tDalvoCompositBrowser::OnToggleEdit), IDS_BROWSER_EDIT, 1);
  AddToolButton(toolBar, 3, make_handler(&tDalvoCompositBrowser::OnDropEdit), IDS_BROWSER_ESCAPE);
}

void tDalvoCompositBrowser::ShowRemoveRefusal(tDalvoBrowserClient* client, int32_t record) {
  // A blank reason shows nothing, and a reason found while there is no main view is dropped
  // silently.
  tString refusal;
  client->GetRemoveRefusal(record, refusal);
  if (!tString(refusal.Trim()).IsEmpty())
    if (tMainView* main = main_view()) main->ShowWarning(refusal);
}

void tDalvoCompositBrowser::AddClipboardButtons(tToolBar* toolBar) {
  AddToolButton(toolBar, 5, make_handler(&tDalvoCompositBrowser::OnCut), IDS_BROWSER_CUT);
  AddToolButton(toolBar, 6, make_handler(&tDalvoCompositBrowser::OnCopy), IDS_BROWSER_COPY);
  AddToolButton(toolBar, 7, make_handler(&tDalvoCompositBrowser::OnPaste), IDS_BROWSER_PASTE);
}

tDalvoBrowserClient* tDalvoCompositBrowser::ActiveClient() {
  return dalvo_client(GetActiveBrowser());
}

// The read-only question exists only for tDalvoBrowserClient, so another kind of client passes it
// and is held back by the option bit and CanModify alone. Options 0x5 allow inserting, since 0x5 &
// 0x2 is 0; options 0x2 do not.
bool tDalvoCompositBrowser::CanInsert() {
  tBrowser* browser = GetActiveBrowser();
  if (!browser || !browser->GetClient()) return false;
  tDalvoBrowserClient* client = dalvo_client(browser);
  if (client && client->IsReadOnly()) return false;
  return (browser->GetOptions() & kNoInsert) == 0 && browser->GetClient()->CanModify();
}

// Answers for the browser as a whole and does not look at the current record. Whether that one
// record may go is left to the derived DeleteRecord.
bool tDalvoCompositBrowser::CanDelete() {
  tBrowser* browser = GetActiveBrowser();
  if (!browser || !browser->GetClient()) return false;
  tDalvoBrowserClient* client = dalvo_client(browser);
  if (client && client->IsReadOnly()) return false;
  return (browser->GetOptions() & kNoDelete) == 0;
}

bool tDalvoCompositBrowser::CanEdit() {
  tBrowser* browser = GetActiveBrowser();
  return browser && (browser->GetOptions() & kNoEditing) == 0;
}

bool tDalvoCompositBrowser::CanSetOrder() {
  tDalvoBrowserClient* client = ActiveClient();
  return client && client->HasSortOrders();
}

// The client is asked about this particular browser, so a client shared by several browsers can
// answer differently for each.
bool tDalvoCompositBrowser::IsEditing() {
  tBrowser* browser = GetActiveBrowser();
  return browser && browser->GetClient() && browser->GetClient()->IsEditing(browser);
}

bool tDalvoCompositBrowser::CanStartEdit() {
  tBrowser* browser = GetActiveBrowser();
  return browser && !IsEditing();
}

// Commits first and leaves edit mode only if the commit succeeded; a refused value keeps the
// browser in edit mode. The second IsEditing test matters because the commit may itself have ended
// the mode, and the toggle would then switch it on again.
void tDalvoCompositBrowser::EndEdit() {
  if (tBrowser* browser = GetActiveBrowser(); browser && browser->GetClient()) {
    tBrowserClient* client = browser->GetClient();
    if (client->IsEditing(browser)) {
      // BeginEdit is a toggle: called while still editing it leaves edit mode.
      if (browser->CommitEdit(true) && client->IsEditing(browser)) browser->BeginEdit();
      if (tDalvoBrowserClient* dalvo = dalvo_client(browser)) dalvo->Flush();
    }
  }
  // Runs on every path, so the button also shows the true state after a refused commit.
  SyncEditButton();
}

void tDalvoCompositBrowser::BeginEdit() {
  tBrowser* browser = GetActiveBrowser();
  // The test keeps a second call from ending the edit, since the browser's BeginEdit is a toggle.
  if (browser && !IsEditing()) browser->BeginEdit();
}

void tDalvoCompositBrowser::SyncEditButton() {
  if (!toolBar_) return;
  tBrowser* browser = GetActiveBrowser();
  if (!browser) return;
  // The button is found by its handler, not by its position, so the handler must match the one
  // given in AddRecordButtons.
  toolBar_->CheckButtonFor(IsEditing(), make_handler(&tDalvoCompositBrowser::OnToggleEdit), 0);
}

void tDalvoCompositBrowser::ToggleEdit() {
  if (IsEditing())
    EndEdit();
  else
    BeginEdit();
  // Needed for the BeginEdit branch, which does not touch the button itself.
  SyncEditButton();
}

// Unlike EndEdit, a refused value cannot keep this from going on: the first EndCellEdit tries to
// store, the second discards what is left. OnClose and OnLeave rely on that, as both answer true
// whatever happened to the value.
void tDalvoCompositBrowser::FinishEdit() {
  tBrowser* browser = GetActiveBrowser();
  if (!browser || !browser->GetClient()) return;
  tBrowserClient* client = browser->GetClient();
  // Stored when it can be, then whatever the source refused is dropped.
  client->EndCellEdit(false, true);
  client->EndCellEdit(true, true);
  if (client->IsEditing(browser)) browser->BeginEdit();
  if (tDalvoBrowserClient* dalvo = dalvo_client(browser)) dalvo->Flush();
  browser->SetFocus();
}

// True also when no cell editor is open (edited field 0), so a caller can go on whenever the
// answer is true.
bool tDalvoCompositBrowser::StoreEdit() {
  // The source, not the focused grid: a close from the main window has taken the keyboard from
  // the browser, whose editor is still open.
  tDalvoBrowserClient* source = GetDataSource();
  if (source == nullptr) source = dalvo_client(GetActiveBrowser());
  if (source == nullptr || source->GetEditedField() == 0) return true;
  if (!source->EndCellEdit(false, true)) {
    // The keyboard goes back to the refused editor before the caller hears false, so the typed
    // text can be corrected at once.
    source->FocusCellEditor(-1);
    return false;
  }
  source->Flush();
  return true;
}

// Nothing is committed or flushed here; the pending value is lost on purpose. The button is
// synchronised even if no edit was open.
void tDalvoCompositBrowser::DropEdit() {
  tBrowser* browser = GetActiveBrowser();
  if (browser && IsEditing()) browser->CancelEdit();
  SyncEditButton();
}

bool tDalvoCompositBrowser::OnClose(tEvent*) {
  FinishEdit();
  return true;
}

// The flag is ignored, so the browsers are repositioned on deactivation as well as on activation.
bool tDalvoCompositBrowser::OnActivate(bool) {
  RepositionBrowsers();
  return true;
}

bool tDalvoCompositBrowser::OnLeave() {
  FinishEdit();
  return true;
}

// ---- the column picker

void tDalvoCompositBrowser::PickerOrder(const tStringList& titles, tNumList& order) {
  // Mended: the group's ordinal is kept as a number, not as one byte in front of the title, so
  // that more than 55 runs of joined-table groups cannot wrap and mix the blocks.
  struct tKey {
    // Position in titles, counted from 1; this is what ends up in order.
    int32_t index;
    // 0 for a title without a group, which puts those titles in front; runs count from 1.
    int32_t group;
    std::string title;
  };
  std::vector<tKey> keys;
  auto& list = const_cast<tStringList&>(titles);
  int32_t ordinal = 0;
  std::string lastGroup;
  bool hadGroup = false;
  for (int32_t i = 1; i <= list.Count(); ++i) {
    const std::string title = list.At(i) ? list.At(i)->Str() : "";
    const std::string group = picker_group(title);
    int32_t keyGroup = 0;
    if (!group.empty()) {
      // An ungrouped title does not end a run, because lastGroup is left alone. For "B->x",
      // "Name", "B->a", "A->y", "B->c" the groups are 1, 0, 1, 2, 3, and the resulting order is 2,
      // 3, 1, 4, 5: the second run of B stays a block of its own.
      if (!hadGroup || group != lastGroup) ++ordinal;
      hadGroup = true;
      lastGroup = group;
      keyGroup = ordinal;
    }
    keys.push_back({i, keyGroup, upper(title)});
  }
  // Stable, so titles that differ only in case keep the order the source gave them.
  std::stable_sort(keys.begin(), keys.end(), [](const tKey& a, const tKey& b) {
    if (a.group != b.group) return a.group < b.group;
    // Bytes are compared unsigned, so non-ASCII letters sort after the ASCII ones; where char is
    // signed, a plain comparison would put them in front.
    return std::lexicographical_compare(
        a.title.begin(), a.title.end(), b.title.begin(), b.title.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
  });
  order.Clear();
  for (const tKey& key : keys) order.Push(key.index);
}

// Works on field numbers throughout; titles serve only for sorting and display. The browser is
// changed after the dialog was accepted, except that an open edit is ended before it.
void tDalvoCompositBrowser::ChooseColumns(tBrowser* browser) {
  if (!browser) browser = GetActiveBrowser();
  if (!browser || !browser->GetClient()) return;
  if (IsEditing()) EndEdit();
  tBrowserClient* client = browser->GetClient();
  tNumList shown(false);
  browser->GetFieldOrder(shown);

  // Every field of the source in the picker's order: fields = numbers, texts = titles.
  const int32_t count = client->GetFieldCount();
  tStringList titles;
  std::vector<int32_t> fields;
  // Positions run from 1 and are translated to field numbers, since the two need not agree. fields
  // and titles grow together, so entry n of one belongs to entry n of the other.
  for (int32_t position = 1; position <= count; ++position) {
    const int32_t field = client->GetFieldAt(position);
    fields.push_back(field);
    titles.Add(picker_title(client, field).c_str());
  }
  tNumList order(false);
  PickerOrder(titles, order);
  std::vector<int32_t> sortedFields;
  std::vector<std::string> sortedTitles;
  for (int32_t i = 0; i < order.Count(); ++i) {
    // Counted from 1: index 3 means titles.At(3) but fields[2], because the vector starts at 0.
    const auto index = static_cast<int32_t>(order.Get(i));
    sortedFields.push_back(fields[index - 1]);
    sortedTitles.push_back(titles.At(index)->Str());
  }
  auto place_of = [&](int32_t field) {
    for (size_t i = 0; i < sortedFields.size(); ++i)
      if (sortedFields[i] == field) return static_cast<int32_t>(i);
    // Tells the caller that the field is not in the source's list; its label is then fetched
    // directly instead of from sortedTitles.
    return -1;
  };

  tPickChoice choice;
  choice.caption = tResStr(tResID(IDS_BROWSER_ATTRIBUTES)).Str();
  choice.itemWord = choice.caption;
  choice.helpTopic = kPickerHelpContext;
  // Remembers what was hidden before the dialog, so that afterwards only real changes are sent to
  // the browser.
  tNumList hiddenBefore(false);
  // The selected side follows the browser's present column order, while the available side below
  // follows the picker's sorted order.
  for (int32_t i = 0; i < shown.Count(); ++i) {
    const auto field = static_cast<int32_t>(shown.Get(i));
    const int32_t place = place_of(field);
    choice.selected.labels.push_back(place >= 0 ? sortedTitles[place] : picker_title(client, field));
    choice.selected.numbers.push_back(field);
    choice.selected.kinds.push_back(0);
    choice.selected.order.push_back(place);
  }
  for (size_t i = 0; i < sortedFields.size(); ++i) {
    if (!browser->IsFieldHidden(sortedFields[i])) continue;
    hiddenBefore.Push(sortedFields[i]);
    choice.available.labels.push_back(sortedTitles[i]);
    choice.available.numbers.push_back(sortedFields[i]);
    choice.available.kinds.push_back(0);
    choice.available.order.push_back(static_cast<int32_t>(i));
  }
  if (!run_pick_dialog(choice)) return;
  // A grid keeps at least one column: an empty choice would leave nothing to show or to move to.
  if (choice.selected.numbers.empty() && dynamic_cast<tTableBrowser*>(browser) != nullptr) return;

  // Read before any column is hidden, because hiding the current one may move the cursor.
  const int32_t current = browser->GetCurrentField();
  tNumList newOrder(false);
  for (int32_t field : choice.selected.numbers) newOrder.Push(field);
  // With 1, 2, 3 shown and 4 hidden, a choice of 3, 4, 1 leaves 2 available: hide becomes {2},
  // show {4} and the new order 3, 4, 1. A field that was hidden and stays hidden is in neither
  // list.
  tNumList hide(false);
  for (int32_t field : choice.available.numbers)
    if (!hiddenBefore.Contains(field)) hide.Push(field);
  tNumList show(false);
  for (int32_t field : choice.selected.numbers)
    if (hiddenBefore.Contains(field)) show.Push(field);
  if (hide.Count() > 0) browser->HideFields(hide);
  if (show.Count() > 0) browser->ShowFields(show);
  // Comes after ShowFields, since the new order also names the fields that were only just brought
  // back.
  browser->SetFieldOrder(newOrder);

  // The cursor stays on its field, else on the nearest shown field below it, else above.
  if (current == -1) return;
  // The search goes by field number, not by place on the screen. With field 4 current and 3 and 4
  // hidden it lands on 2; with 1 to 4 hidden it reaches 0 and turns upward to 5.
  int32_t field = current;
  if (browser->IsFieldHidden(field)) {
    while (field > 0 && browser->IsFieldHidden(field)) --field;
    if (field == 0) {
      field = 1;
      while (field <= count && browser->IsFieldHidden(field)) ++field;
    }
  }
  if (field >= 1 && !browser->IsFieldHidden(field)) browser->GoToField(field);
}

// ---- sort orders, the status text

void tDalvoCompositBrowser::ChooseSortOrder() {
  tBrowser* browser = GetActiveBrowser();
  tDalvoBrowserClient* client = dalvo_client(browser);
  if (!client) return;
  tStringList names;
  tStringList titles;
  client->ListSortOrders(&names, &titles);
  if (names.Count() == 0) return;
  const tString current = client->GetSortOrder();
  int32_t initial = 0;
  // Finds the order in use so that the list opens on it; 0 means that no name matched and nothing
  // is preselected.
  for (int32_t i = names.Count(); i >= 1 && initial == 0; --i)
    if (names.At(i) && *names.At(i) == current) initial = i;
  const int32_t chosen =
      select_from_list(DialogOwner(), kSortListLines, kSortListWidth,
                       tResStr(tResID(IDS_BROWSER_SORT_CAPTION)), &titles, initial, false, true);
  // The list shows titles but the choice is applied by name, so both lists must run in parallel. A
  // result outside 1 to Count leaves the sort order as it is.
  if (chosen >= 1 && chosen <= names.Count()) client->SelectSortOrder(*names.At(chosen), browser);
}

// Every case without a column description ends in the empty text at the bottom, so the description
// of an earlier cell does not linger in the status bar.
void tDalvoCompositBrowser::ShowCellDescription() {
  if (!statusBar_) return;
  tBrowser* browser = GetActiveBrowser();
  auto* client = browser ? dynamic_cast<tXbaseBrowserClient*>(browser->GetClient()) : nullptr;
  if (client) {
    const int32_t record = browser->GetCurrentRecord();
    const int32_t field = browser->GetCurrentField();
    if (record >= 0 && field >= 1 && field <= client->GetFieldCount()) {
      if (tXbaseBrowserField* column = client->GetFieldDescription(field)) {
        statusBar_->SetText(column->description);
        return;
      }
    }
  }
  statusBar_->SetText("");
}

void tDalvoCompositBrowser::SetSortEnabled(bool enabled) {
  // Mended: the owner asks this before any browser has the focus, so without an active browser
  // the composite's own data source takes the setting.
  tDalvoBrowserClient* client = ActiveClient();
  if (!client) client = GetDataSource();
  if (client) client->SetSortOrdersAllowed(enabled);
}

void tDalvoCompositBrowser::AppendToolSeparator() {
  if (toolBar_) toolBar_->AddSeparator();
}

void tDalvoCompositBrowser::ShowDescription() {
  tBrowser* browser = GetActiveBrowser();
  // A client here proves that browser is not null, as dalvo_client answers null for a null
  // browser.
  if (tDalvoBrowserClient* client = dalvo_client(browser))
    client->ShowDescription(browser->GetCurrentRecord(), browser->GetCurrentField());
}

// Without a parent window the text is dropped, not kept for later, so SetParentWindow has to come
// first.
void tDalvoCompositBrowser::SetParentCaption(const tStr& text) {
  if (parentWindow_) parentWindow_->SetText(text);
}

void tDalvoCompositBrowser::SetParentWindow(tWindow* window) {
  parentWindow_ = window;
}

// Falls back to the main window when the view is wanted but missing, and to null when there is no
// main window either.
tWindow* tDalvoCompositBrowser::DialogOwner() {
  if (dialogsOwnedByView_ && view_) return view_;
  tMainView* main = main_view();
  return main ? main->AsView() : nullptr;
}

// ---- the handler-shaped commands

bool tDalvoCompositBrowser::OnInsertRecord(tClassX*, int32_t) {
  // Asked again at the click, because the button's enabled state may be out of date. The buttons
  // are refreshed even when the insert was not allowed.
  if (CanInsert()) InsertRecord();
  UpdateToolButtons();
  return true;
}

bool tDalvoCompositBrowser::OnDeleteRecord(tClassX*, int32_t) {
  if (CanDelete()) DeleteRecord();
  UpdateToolButtons();
  return true;
}

bool tDalvoCompositBrowser::OnToggleEdit(tClassX*, int32_t) {
  if (CanEdit()) ToggleEdit();
  // Runs even if editing is not allowed, so that a click cannot leave the button looking pressed
  // without an edit.
  SyncEditButton();
  return true;
}

bool tDalvoCompositBrowser::OnDropEdit(tClassX*, int32_t) {
  DropEdit();
  return true;
}

bool tDalvoCompositBrowser::OnChooseSortOrder(tClassX*, int32_t) {
  ChooseSortOrder();
  return true;
}

// No permission is asked here or in the copy and paste commands; the overriding operation has to
// check for itself.
bool tDalvoCompositBrowser::OnCut(tClassX*, int32_t) {
  Cut();
  return true;
}

bool tDalvoCompositBrowser::OnCopy(tClassX*, int32_t) {
  Copy();
  return true;
}

bool tDalvoCompositBrowser::OnPaste(tClassX*, int32_t) {
  Paste();
  return true;
}

bool tDalvoCompositBrowser::OnPreviewCode(tClassX*, int32_t) {
  PreviewCode();
  return true;
}

bool tDalvoCompositBrowser::OnResetTemplate(tClassX*, int32_t) {
  ResetTemplate();
  return true;
}

bool tDalvoCompositBrowser::OnShowSql(tClassX*, int32_t) {
  ShowSql();
  return true;
}

bool tDalvoCompositBrowser::OnEditDefinition(tClassX*, int32_t) {
  EditDefinition();
  return true;
}

bool tDalvoCompositBrowser::OnShowDetails(tClassX*, int32_t) {
  ShowDetails();
  return true;
}

bool tDalvoCompositBrowser::OnRequery(tClassX*, int32_t) {
  Requery();
  return true;
}

// Meant as the data source's position handler: a move to another cell changes both the status text
// and what the buttons may do.
bool tDalvoCompositBrowser::OnPositionChanged(tClassX*, int32_t) {
  ShowCellDescription();
  UpdateToolButtons();
  return true;
}

// True means the key is used up, even when the operation was not allowed: F7 without insert
// permission does nothing and still goes no further.
bool tDalvoCompositBrowser::RunCommandKey(uint16_t code) {
  // The virtual key, 0x200 for Ctrl.
  constexpr uint16_t kDeleteKey = 46, kF1 = 112, kF7 = 118, kF8 = 119, kF9 = 120;
  // 0x200 plus the letter's virtual key: Ctrl+C is 0x200 + 0x43 = 0x243.
  constexpr uint16_t kCtrlC = 0x243, kCtrlV = 0x256, kCtrlX = 0x258;
  switch (code) {
    case kDeleteKey:
      // While editing, the key is left unhandled so that the open editor can use it on its text.
      // Outside an edit it runs Clear; deleting the record is F8.
      if (IsEditing()) return false;
      Clear();
      return true;
    case kF1:
      ShowDescription();
      return true;
    case kF7:
      if (CanInsert()) InsertRecord();
      return true;
    case kF8:
      if (CanDelete()) DeleteRecord();
      return true;
    case kF9:
      ToggleEdit();
      return true;
    case kCtrlC:
      Copy();
      return true;
    case kCtrlV:
      Paste();
      return true;
    case kCtrlX:
      Cut();
      return true;
    default:
      return false;
  }
}
