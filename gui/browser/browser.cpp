#include "gui/browser/browser.h"

#include "foundation/descriptor.h"
#include "gui/event.h"
#include "gui/select_dialog.h"
#include "platform/win32/message.h"

// ---- tBrowser

tBrowser::tBrowser(const tRect& area, tWindow* parent, uint32_t options)
    : tWindow(area, parent), options_(options) {}

void tBrowser::Cleanup() {
  if (client_) client_->DetachBrowser(this);
  tWindow::Cleanup();
}

bool tBrowser::HandleEvent(tEvent* event) {
  if (event->message == WM_CTLCOLOREDIT && client_ && client_->GetEditorColors(event)) return true;
  // A grid whose window went with its parent's lets its source go: the source lists the grid,
  // so neither would ever be freed, and a live source holds open statements.
  if (event->message == WM_NCDESTROY && client_) client_->DetachBrowser(this);
  return tWindow::HandleEvent(event);
}

bool tBrowser::OnSetFocus(tEvent*) {
  return client_ ? client_->BrowserGotFocus(GetCurrentRecord(), GetCurrentField(), this) : false;
}

bool tBrowser::OnKillFocus(tEvent*) {
  return client_ ? client_->BrowserLostFocus(GetCurrentRecord(), GetCurrentField(), this) : false;
}

void tBrowser::SetClient(tBrowserClient* client) {
  if (client == client_) return;
  if (client) {
    // DetachBrowser comes back here with null and releases the old reference.
    if (client_) client_->DetachBrowser(this);
    client->AddRef();
    client_ = client;
    fieldCount_ = client->GetFieldCount();
    client->AttachBrowser(this);
  } else {
    tBrowserClient* old = client_;
    client_ = nullptr;
    if (old) old->Release();
  }
}

void tBrowser::ReplaceClient(tBrowserClient* client) {
  if (!client_ || !client || client == client_) return;
  CancelEdit();
  client->AddRef();  // the old source may hold the last other reference to the new one
  client_->DetachBrowser(this);
  client_ = client;
  client->AttachBrowser(this);
}

void tBrowser::BeginEdit() {
  if ((options_ & kNoEditing) || !client_ || !CommitEdit(true)) return;
  client_->SetEditingBrowser(this);
  NotifyPosition();
  ShowCellEditor();
}

void tBrowser::InsertRecord() {
  if ((options_ & kNoInsert) || !client_ || !CommitEdit(true)) return;
  const int32_t record = client_->NewRecord();
  if (record == -1) return;
  GoToRecord(record);
  if (!client_->IsEditing(this)) BeginEdit();
}

bool tBrowser::IsSearchKey(uint32_t) {
  return true;
}

void tBrowser::NotifyPosition() {
  if (client_) client_->PositionChanged(GetCurrentRecord(), GetCurrentField(), this);
}

void tBrowser::CancelEdit() {
  if (!client_ || !client_->IsEditing(this)) return;
  client_->EndCellEdit(true, false);
  BeginEdit();
}

int32_t tBrowser::CountShownFields() {
  tNumList fields(false);
  GetFieldOrder(fields);
  return fields.Count();
}

int32_t tBrowser::CountHiddenFields() {
  return fieldCount_ - CountShownFields();
}

namespace {

// Fields with their titles, in the order a field dialog lists them.
struct tFieldTitles {
  tNumList fields{false};
  tStringList titles;
  int32_t longest = 0;
  void Add(tBrowserClient* client, int32_t field) {
    fields.Push(field);
    const tString title = client->GetFieldTitle(field);
    titles.Add(title);
    if (title.Length() > longest) longest = title.Length();
  }
  // The list is as many characters wide as the longest title, at least 20.
  int32_t Width() const { return longest < 20 ? 20 : longest; }
  // The shown fields in column order.
  void AddShown(tBrowser* browser) {
    tNumList order(false);
    browser->GetFieldOrder(order);
    for (int32_t i = 0; i < order.Count(); ++i) Add(browser->GetClient(), static_cast<int32_t>(order.Get(i)));
  }
  // The fields at the dialog's 1-based list positions.
  tNumList FieldsAt(const tNumList& positions) const {
    tNumList result(false);
    for (int32_t i = 0; i < positions.Count(); ++i)
      result.Push(fields.Get(static_cast<int32_t>(positions.Get(i)) - 1));
    return result;
  }
};

}  // namespace

void tBrowser::ChooseFieldsToShow() {
  if (!client_ || CountHiddenFields() <= 0) return;
  tFieldTitles hidden;
  for (int32_t position = 1; position <= fieldCount_; ++position) {
    const int32_t field = client_->GetFieldAt(position);
    if (IsFieldHidden(field)) hidden.Add(client_, field);
  }
  if (hidden.fields.Count() == 0) return;
  tNumList chosen(false);
  if (!select_several(this, 10, hidden.Width(), "Show Fields", &hidden.titles, chosen, 1)) return;
  if (chosen.Count() > 0) ShowFields(hidden.FieldsAt(chosen));
}

void tBrowser::ChooseFieldsToHide() {
  if (!client_ || fieldCount_ == 0 || CountShownFields() == 0) return;
  tFieldTitles shown;
  shown.AddShown(this);
  tNumList chosen(false);
  if (!select_several(this, 10, shown.Width(), "Hide Fields", &shown.titles, chosen, 1)) return;
  if (chosen.Count() > 0) HideFields(shown.FieldsAt(chosen));
}

void tBrowser::ChooseFieldOrder() {
  if (!client_ || fieldCount_ == 0 || CountShownFields() == 0) return;
  tFieldTitles shown;
  shown.AddShown(this);
  tNumList order(false);
  if (select_from_sortable_list(this, 10, shown.Width(), "Fields Order", &shown.titles, order, 1) == 0)
    return;
  SetFieldOrder(shown.FieldsAt(order));
}

// ---- tBrowserClient

tBrowserClient::tBrowserClient() : browsers_(new tCollect) {
  browsers_->AddRef();
}

tBrowserClient::~tBrowserClient() {
  if (browsers_) browsers_->Release();
}

void tBrowserClient::Cleanup() {
  // Runs when no holder is left, so the grids still listed hold no reference that counts: they
  // let go of the source without its count coming back to zero.
  while (browsers_ && browsers_->Count() > 0) {
    auto* browser = static_cast<tBrowser*>(browsers_->At(1));
    browser->AddRef();
    browsers_->RemoveAt(1);
    if (browser->GetClient() == this) browser->SetClient(nullptr);
    browser->Release();
  }
}

int32_t tBrowserClient::ScrollPositionIn(tDescriptor* rows, int32_t record) {
  int32_t minimum = 0;
  int32_t maximum = 0;
  GetScrollRange(minimum, maximum);
  if (rows == nullptr) return minimum;
  return minimum + static_cast<int32_t>(static_cast<float>(maximum - minimum) * rows->RatioFromPos(record));
}

int32_t tBrowserClient::RecordAtScrollIn(tDescriptor* rows, int32_t position) {
  int32_t minimum = 0;
  int32_t maximum = 0;
  GetScrollRange(minimum, maximum);
  if (rows == nullptr || maximum <= minimum) return -1;
  return rows->PosFromRatio(static_cast<float>(position - minimum) / static_cast<float>(maximum - minimum));
}

int32_t tBrowserClient::AttachBrowser(tBrowser* browser) {
  const int32_t position = browsers_->IndexOf(browser);
  if (position > 0) return position;
  return browsers_->Add(browser);
}

void tBrowserClient::DetachBrowser(tBrowser* browser) {
  AddRef();
  if (browser->GetClient() == this) browser->SetClient(nullptr);
  const int32_t position = browsers_->IndexOf(browser);
  if (position > 0) browsers_->RemoveAt(position);
  Release();
}

tArea tBrowserClient::GetTitleSize(int32_t, tBrowser* browser) {
  return {40, GetRowHeight(browser)};
}

int32_t tBrowserClient::FindField(const tStr& name) {
  const int32_t count = GetFieldCount();
  for (int32_t position = 1; position <= count; ++position) {
    const int32_t field = GetFieldAt(position);
    if (GetFieldName(field) == name) return field;
  }
  return 0;
}

void tBrowserClient::PositionChanged(int32_t record, int32_t, tBrowser* browser) {
  if (positionGuard_) return;
  positionGuard_ = true;
  tBrowserIter walk(this);
  while (tBrowser* other = walk.Next())
    if (other != browser) other->GoToRecord(record);
  positionGuard_ = false;
}

void tBrowserClient::RepositionBrowsers(bool full) {
  tBrowserIter walk(this);
  while (tBrowser* browser = walk.Next()) browser->Reposition(full);
}

void tBrowserClient::RedrawBrowsers() {
  tBrowserIter walk(this);
  while (tBrowser* browser = walk.Next()) browser->RedrawGrid();
}

void tBrowserClient::RedrawRecordInBrowsers(int32_t record) {
  tBrowserIter walk(this);
  while (tBrowser* browser = walk.Next()) browser->RedrawRecord(record);
}

void tBrowserClient::RedrawCellInBrowsers(int32_t record, int32_t field) {
  tBrowserIter walk(this);
  while (tBrowser* browser = walk.Next()) browser->RedrawCell(record, field);
}
