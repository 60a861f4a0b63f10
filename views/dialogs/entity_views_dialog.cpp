/*
 * Keeps a sorted list box of one entity's logical views in step with the model's tables, each
 * button handler writing its change as it runs. The handlers share the selected line, the ids held
 * beside the lines, and the counted entity and view table that TakeEntity and ReleaseEntity
 * manage. A new or copied view goes from AppendView through the field writes and a flush to the
 * agent's notice, and then to AddLine. Handlers that change lines or selection end in
 * UpdateButtons, because four buttons need a selected line.
 */
#include "views/dialogs/entity_views_dialog.h"

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/record_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "views/view_dialogs_seam.h"

namespace {

constexpr uint32_t kViewsOfEntityCaption = 31518;  // "Views of Entity: %s"
constexpr uint32_t kCopyViewTitle = 32203;         // "Copy View"
constexpr uint32_t kDeleteViewAsk = 30235;         // "Delete View '%s' ?"

// std::toupper is undefined for negative values, which a plain char above 127 can have, hence the
// cast to unsigned char first.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Compares exactly, so the names in the skipped list must be written in upper case to match what
// copy_fields passes.
bool is_skipped(const std::string& name, const std::vector<std::string>& skipped) {
  for (const std::string& one : skipped)
    if (one == name) return true;
  return false;
}

// Copies every field of one record into the field of the same name of another, but the
// skipped ones (names compared in upper case). Memo texts are copied whole, plain fields without
// their padding.
void copy_fields(tRecordDescr* from, tRecordDescr* to, const std::vector<std::string>& skipped) {
  // Fields count from 1 and are paired by name, not by position, so the two records may differ in
  // layout; a field the target lacks is passed over.
  for (int32_t field = 1; field <= from->Count(); ++field) {
    const std::string name = upper(tString(tString(from->ItemText(field)).Trim()).Str());
    if (name.empty() || is_skipped(name, skipped)) continue;
    const int32_t target = to->FindText(tStr(name.c_str()));
    if (target <= 0) continue;
    tString value;
    const bool read = from->FieldType(field) == 'M' ? from->GetField(value, field)
                                                    : from->GetFieldTrimmedRight(value, field);
    if (!read) continue;
    // A blank number stays blank: written, it would read as 0.
    tString current;
    // Only blank onto blank is left out. A blank source over a filled target is still written, so
    // a value already in the new row does not survive the copy.
    if (value.IsEmpty() && to->GetFieldTrimmedRight(current, target) && tString(current.Trim()).IsEmpty())
      continue;
    to->PutField(value, target);
  }
}

// A FIELD_EXPR list (column IDENTIFIERs, each followed by the list's separator) with the
// identifiers of the map replaced by their copies.
tString remapped_list(const std::string& list, const std::map<int32_t, int32_t>& copies) {
  // back() on an empty string is undefined, so an empty list is answered before the separator is
  // read.
  if (list.empty()) return tString();
  // The last character is taken as the separator. With "12;15;" and a map of 12 to 40, the entry
  // "12" becomes "40", "15" is not in the map and stays, and the result is "40;15;".
  const char separator = list.back();
  std::string result;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(separator, start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    const auto found = copies.find(static_cast<int32_t>(tString(entry.c_str()).Trim().ToLong()));
    result += found != copies.end() ? std::to_string(found->second) : entry;
    result += separator;
    start = end + 1;
  }
  return tString(result.c_str());
}

tMainView* view() {
  return main_view();
}

}  // namespace

tEntityViewsDialog::tEntityViewsDialog(tWindow* parent, tErdAgent* agent, int32_t entityId)
    : tDialog(tRect{0, 0, 189, 118}, parent) {
  tDialogControls make(this);
  // The list sorts its lines; viewIds_ follows every insertion.
  list_ = new tListBox(make.Area(7, 7, 118, 83), this, true);
  // The second handler is the one of the Edit button, so the list and the button lead to the same
  // code.
  list_->SetHandlers(this, make_handler(&tEntityViewsDialog::OnSelectionChanged),
                     make_handler(&tEntityViewsDialog::EditView), 0);
  buttons_[kNewButton] =
      make.Push(132, 7, 50, 14, tStr("New..."), make_handler(&tEntityViewsDialog::NewView));
  buttons_[kCopyButton] =
      make.Push(132, 30, 50, 14, tStr("Copy..."), make_handler(&tEntityViewsDialog::CopyView));
  buttons_[kEditButton] =
      make.Push(132, 52, 50, 14, tStr("Edit..."), make_handler(&tEntityViewsDialog::EditView));
  buttons_[kDeleteButton] =
      make.Push(132, 76, 50, 14, tStr("Delete"), make_handler(&tEntityViewsDialog::DeleteView));
  buttons_[kDataButton] =
      make.Push(7, 97, 60, 14, tStr("Physical Data..."), make_handler(&tEntityViewsDialog::ShowPhysicalData));
  buttons_[kCloseButton] =
      make.Push(78, 97, 50, 14, tStr("&Close"), make_handler(&tEntityViewsDialog::OnCloseButton));
  buttons_[kCloseButton]->SetDefault(true);
  buttons_[kHelpButton] = make.Help(132, 97, 50, 14);

  // The agent must be stored before TakeEntity, which reaches the model through it, and the entity
  // must be taken before FillList, which reads its views.
  agent_ = agent;
  if (agent_ != nullptr) agent_->AddRef();
  entityId_ = entityId;
  TakeEntity(entityId);
  if (entity_ != nullptr) {
    tString caption;
    format_res_string(caption, kViewsOfEntityCaption, tString(entity_->GetName()));
    SetText(caption);
  }
  FillList();
  if (parent != nullptr) CenterInParent();
  if (list_->GetCount() > 0 && list_->GetSelection() <= 0) list_->SetSelection(1);
  list_->SetFocus();
  // With an empty list no line is selected above, so this call sets the buttons for that case too.
  UpdateButtons();
  SetHelpTopic(kHelpTopic);
}

// The entity and its views are released before the agent whose model they came from. The pointers
// are nulled, so a second call releases nothing twice.
void tEntityViewsDialog::Cleanup() {
  ReleaseEntity();
  if (agent_ != nullptr) agent_->Release();
  agent_ = nullptr;
  tDialog::Cleanup();
}

// Releases what is held before taking anew, so repeated calls keep the counts balanced. Without an
// agent, a model, an id or a matching entity both pointers stay null, and entityViews_ can be null
// alone, which is why the handlers test it.
void tEntityViewsDialog::TakeEntity(int32_t entityId) {
  ReleaseEntity();
  tDataModel* model = agent_ != nullptr ? agent_->GetModel() : nullptr;
  if (model == nullptr || entityId == 0) return;
  entity_ = new_entity_by_id(model, entityId);
  if (entity_ == nullptr) return;
  entity_->AddRef();
  entityViews_ = entity_->NewViewsDescr();
  if (entityViews_ != nullptr) entityViews_->AddRef();
}

// The views go before the entity that made them.
void tEntityViewsDialog::ReleaseEntity() {
  if (entityViews_ != nullptr) entityViews_->Release();
  entityViews_ = nullptr;
  if (entity_ != nullptr) entity_->Release();
  entity_ = nullptr;
}

int32_t tEntityViewsDialog::AddLine(const tStr& name, int32_t viewId) {
  const int32_t position = list_->AddString(name);
  if (position > 0) viewIds_.InsertAt(viewId, position - 1);
  return position;
}

// The position must be an existing line, counted from 1; it is used for both removals without a
// check.
void tEntityViewsDialog::RemoveLine(int32_t position) {
  list_->DeleteItem(position);
  viewIds_.RemoveAt(position - 1);
}

void tEntityViewsDialog::FillList() {
  list_->Clear();
  viewIds_.Clear();
  if (entityViews_ == nullptr) return;
  for (int32_t record = entityViews_->First(); record > 0; record = entityViews_->Skip(record, 1)) {
    tRef<tDescriptor> item(entityViews_->GetItem(record));
    // A row that is not a logical view gets no line. The tRef lets each item go at the end of its
    // turn.
    auto* row = dynamic_cast<tLogViewDescr*>(item.Get());
    if (row != nullptr) AddLine(row->GetViewName(), row->GetIdentifier());
  }
}

int32_t tEntityViewsDialog::SelectedViewId() {
  const int32_t position = list_->GetSelection();
  return position > 0 ? static_cast<int32_t>(viewIds_.Get(position - 1)) : 0;
}

// New, Close and Help are left out because they work without a selected line.
void tEntityViewsDialog::UpdateButtons() {
  const bool selected = list_->GetSelection() > 0;
  for (tButton which : {kDeleteButton, kEditButton, kCopyButton, kDataButton})
    buttons_[which]->Enable(selected);
}

bool tEntityViewsDialog::OnSelectionChanged(tClassX*, int32_t) {
  UpdateButtons();
  return true;
}

// The IDENTIFIER is read back from the appended row. Both callers write it again after filling the
// row, since filling could overwrite it.
int32_t tEntityViewsDialog::AppendView(int32_t& viewId) {
  viewId = 0;
  if (entityViews_ == nullptr || agent_ == nullptr) return 0;
  const int32_t record = entityViews_->Append();
  if (record <= 0) return 0;
  tRef<tRecordDescr> row(new tRecordDescr(entityViews_, record));
  viewId = field_long(row.Get(), "IDENTIFIER");
  return record;
}

bool tEntityViewsDialog::NewView(tClassX*, int32_t) {
  if (agent_ == nullptr || entityViews_ == nullptr) return true;
  tString name;
  // The name is asked for before anything is appended, so a cancelled question leaves no row
  // behind.
  if (!agent_->AskViewName(this, IDS_NEW_VIEW_TITLE, name)) return true;
  int32_t viewId = 0;
  const int32_t record = AppendView(viewId);
  if (record <= 0) return true;
  tRef<tRecordDescr> row(new tRecordDescr(entityViews_, record));
  const int32_t number = field_long(row.Get(), "NUMBER");
  // The defaults may write the key fields too: those of the new row are put back.
  fill_record_defaults(row.Get(), agent_->GetModel(), nullptr);
  put_field_long(row.Get(), "IDENTIFIER", viewId);
  put_field_long(row.Get(), "NUMBER", number);
  // Written after the defaults, so that these values win over them.
  put_field_long(row.Get(), "I_ENTITY", entityId_);
  put_field_text(row.Get(), "V_NAME", name);
  put_field_text(row.Get(), "AUTO_SQL", tStr("T"));
  entityViews_->Flush();
  // The agent is told after the flush, so whatever reacts to the notice finds the finished row.
  agent_->OnViewAdded(viewId, entityId_, name);
  list_->SetSelection(AddLine(name, viewId));
  UpdateButtons();
  return true;
}

// Copies the view's own row first, then its columns, and last rewrites the references between the
// columns. The source is looked up before AppendView, so a missing one leaves no new row.
bool tEntityViewsDialog::CopyView(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  if (position <= 0 || agent_ == nullptr || entityViews_ == nullptr) return true;
  tDataModel* model = agent_->GetModel();
  const int32_t sourceId = SelectedViewId();
  tString name(list_->GetItemText(position));
  if (!agent_->AskViewName(this, kCopyViewTitle, name)) return true;
  tRef<tDescriptor> source(model->GetLogViewById(sourceId));
  auto* sourceView = dynamic_cast<tLogViewDescr*>(source.Get());
  if (sourceView == nullptr) return true;
  tWaitCursor wait;
  int32_t viewId = 0;
  const int32_t record = AppendView(viewId);
  if (record <= 0) return true;
  {
    tRef<tRecordDescr> from(new tRecordDescr(entityViews_, sourceView->GetRecordNumber()));
    tRef<tRecordDescr> to(new tRecordDescr(entityViews_, record));
    copy_fields(from.Get(), to.Get(), {"V_NAME", "IDENTIFIER"});
    put_field_text(to.Get(), "V_NAME", name);
    put_field_long(to.Get(), "IDENTIFIER", viewId);
    entityViews_->Flush();
  }
  // The columns, in order, under new IDENTIFIERs.
  tRef<tVFieldsDescr> sourceColumns(new tVFieldsDescr(model, nullptr, sourceId));
  // The record numbers are gathered first, so the walk over the source is finished before any row
  // is appended.
  std::vector<int32_t> sourceRecords;
  for (int32_t column = sourceColumns->First(); column > 0; column = sourceColumns->Skip(column, 1))
    sourceRecords.push_back(column);
  tRef<tVFieldsDescr> copyColumns(new tVFieldsDescr(model, nullptr, viewId));
  std::map<int32_t, int32_t> copies;  // source column IDENTIFIER -> its copy's
  std::vector<int32_t> copyRecords;
  for (const int32_t column : sourceRecords) {
    const int32_t added = copyColumns->Append();
    if (added <= 0) break;
    tRef<tRecordDescr> from(new tRecordDescr(sourceColumns.Get(), column));
    tRef<tRecordDescr> to(new tRecordDescr(copyColumns.Get(), added));
    // The new column keeps the IDENTIFIER it got when appended; the map needs it to translate
    // references to the source column.
    const int32_t copyId = field_long(to.Get(), "IDENTIFIER");
    copy_fields(from.Get(), to.Get(), {"IDENTIFIER", "I_VIEW"});
    put_field_long(to.Get(), "I_VIEW", viewId);
    copies[field_long(from.Get(), "IDENTIFIER")] = copyId;
    copyRecords.push_back(added);
  }
  // Mended: the copied columns' lists of the expression columns that use them named the source
  // view's columns, so a change to the source changed the copy; they name the copies now.
  for (const int32_t column : copyRecords) {
    tRef<tRecordDescr> row(new tRecordDescr(copyColumns.Get(), column));
    const std::string users = stored_field_text(row.Get(), "FIELD_EXPR").Str();
    // Trimmed because remapped_list takes the last character as the separator, and padding there
    // would be mistaken for it.
    const std::string trimmedUsers = tString(tString(users.c_str()).Trim()).Str();
    if (!trimmedUsers.empty()) put_field_text(row.Get(), "FIELD_EXPR", remapped_list(trimmedUsers, copies));
  }
  copyColumns->Flush();
  agent_->OnViewAdded(viewId, entityId_, name);
  list_->SetSelection(AddLine(name, viewId));
  UpdateButtons();
  return true;
}

bool tEntityViewsDialog::DeleteView(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  if (position <= 0 || agent_ == nullptr) return true;
  if (view() == nullptr) return true;  // nobody to ask: no delete
  // The question is asked unless the setting turns it off; a missing setting counts as on.
  if (view()->ReadIniBool("confirm_line", true)) {
    tString question;
    format_res_string(question, kDeleteViewAsk, tString(list_->GetItemText(position)));
    if (!view()->AskOkCancel(question, 1)) return true;
  }
  // The id must be read before RemoveLine, because SelectedViewId finds it through the selected
  // line. The line goes even if the model no longer has the view.
  tRef<tDescriptor> record(agent_->GetModel()->GetLogViewById(SelectedViewId()));
  if (auto* row = dynamic_cast<tLogViewDescr*>(record.Get())) row->Delete();
  RemoveLine(position);
  list_->SetSelection(selection_after_removal(position, list_->GetCount()));
  UpdateButtons();
  return true;
}

// The position and the ids are kept in locals across the definition dialog. Afterwards the view is
// read again by id, and its line is removed, moved or left alone according to what is found.
bool tEntityViewsDialog::EditView(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  if (position <= 0 || agent_ == nullptr) return true;
  const int32_t viewId = SelectedViewId();
  const int32_t entityId = entityId_;
  ReleaseEntity();
  if (view_dialogs().viewDefinition != nullptr) {
    tWindow* owner = view() != nullptr ? static_cast<tWindow*>(view()->AsView()) : nullptr;
    // The view id is passed negated: view 42 goes in as -42.
    view_dialogs().viewDefinition(owner, agent_, entityId, -viewId);
  }
  TakeEntity(entityId);
  tRef<tDescriptor> record(agent_->GetModel()->GetLogViewById(viewId));
  auto* row = dynamic_cast<tLogViewDescr*>(record.Get());
  if (row == nullptr) {
    // Deleted meanwhile: its line goes.
    RemoveLine(position);
    list_->SetSelection(selection_after_removal(position, list_->GetCount()));
  } else if (tString(row->GetViewName()) != tString(list_->GetItemText(position))) {
    const tString name(row->GetViewName());
    RemoveLine(position);
    list_->SetSelection(AddLine(name, viewId));
  }
  UpdateButtons();
  return true;
}

bool tEntityViewsDialog::ShowPhysicalData(tClassX*, int32_t) {
  if (list_->GetSelection() <= 0 || agent_ == nullptr) return true;
  agent_->ShowViewSql(SelectedViewId(), this);
  return true;
}

bool tEntityViewsDialog::OnCloseButton(tClassX*, int32_t) {
  // There is nothing to save here, since the handlers have already written their changes.
  Accept();
  return true;
}

int32_t run_entity_views_dialog(tWindow* parent, tErdAgent* agent, int32_t entityId) {
  tRef<tEntityViewsDialog> dialog(new tEntityViewsDialog(parent, agent, entityId));
  return dialog->Execute(true);
}
