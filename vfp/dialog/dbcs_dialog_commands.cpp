// The container commands of the list page: new, rename, delete, comments and import.

#include <string>

#include "dictionary/notices/agent_of.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "gui/edit_dialog.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "gui/view.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "vfp/dbc_assignment.h"
#include "vfp/dbc_list_rules.h"
#include "vfp/dialog/dbcs_dialog.h"
#include "vfp/dialog/new_dbc_dialog.h"

namespace {

// Where a comments window opens when no area was remembered yet.
constexpr tRect kDefaultTextArea{340, 280, 300, 200};
constexpr int32_t kNameWidth = 30;  // characters of the name prompt
constexpr int32_t kNameLimit = 80;  // characters a name may have

tWindow* frame_window() {
  tMainView* view = main_view();
  return view != nullptr ? view->AsView() : nullptr;
}

// Stores one text field, found by its name, and flushes the record at once, so a command has no
// later save step to run.
void write_text(tDescriptor* row, const char* field, const tStr& text) {
  row->PutField(text, row->FindText(field));
  row->Flush();
}

tString message(uint32_t id, const tStr& argument) {
  tString text;
  format_res_string(text, id, tString(argument).Str());
  return text;
}

void warn(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

// Without a main view nobody can be asked, and that counts as "no": a deletion or a change of
// default then does not happen.
bool ask_yes_no(const tStr& text) {
  tMainView* view = main_view();
  return view != nullptr && view->AskYesNo(text, 1);
}

}  // namespace

// The edits of the current row are stored first because the new row takes over the selection at
// the end. Cancelling the dialog leaves before a record is appended, so no empty container stays
// behind.
bool tDbcsDialog::OnNew(tClassX*, int32_t) {
  StoreLocations();
  tString name, location, tablesLocation;
  {
    tRef<tNewDbcDialog> dialog(new tNewDbcDialog(this, model_));
    const bool accepted = dialog->Execute(false) == 1;
    if (accepted) dialog->GetValues(name, location, tablesLocation);
    dialog->Kill();
    if (!accepted) return true;
  }
  tRef<tDbcsDescr> containers(new tDbcsDescr(model_));
  const int32_t record = containers->Append();
  if (record <= 0) return true;
  tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(containers->GetItem(record)));
  if (!dbc) return true;
  // Must be read before AddString below, after which the count is at least 1.
  const bool first = list_->GetCount() == 0;
  const int32_t identifier = dbc->GetIdentifier();
  write_text(dbc.Get(), "NAME", name);
  // The first container of an empty list becomes the default for tables and for views. The
  // settings hold its identifier as decimal text, so 7 is stored as "7".
  if (first) {
    const tString id(std::to_string(identifier).c_str());
    model_->PutSetting("I_DBCDEF", id);
    model_->PutSetting("I_VIEWSDBC", id);
  }
  write_text(dbc.Get(), "LOCATIONDB", location);
  write_text(dbc.Get(), "LOCATION", tablesLocation);
  // Folder D:\M and name SALES give D:\M\SALES.PRG.
  write_text(dbc.Get(), "STORPROC", tString(model_->GetFolder()).Concat("\\").Concat(name).Concat(".PRG"));

  // The fields are written before the row text is made from the container. The list and ids_ must
  // grow together, and both before SelectionChanged, because row n is looked up through element n
  // of ids_. Rows count from 1, so the new count is the number of the new row.
  list_->AddString(RowText(dbc.Get()));
  ids_.Push(identifier);
  list_->SetSelection(list_->GetCount());
  SelectionChanged();
  changed_ = true;
  return true;
}

// Works on a copy: a refused entry stays in the prompt for correction, while the caller's name
// changes only when a valid one is confirmed.
bool tDbcsDialog::AskDbcName(tString& name) {
  tString text(name);
  for (;;) {
    if (!edit_text_dialog(this, 1, kNameWidth, tResStr(IDS_DBC_NAME_PROMPT), text, false, kNameLimit, 0))
      return false;
    tRef<tDbcsDescr> containers(new tDbcsDescr(model_));
    if (containers->FindName(text) > 0) {
      warn(message(IDS_DBC_NAME_EXISTS, text));
      continue;
    }
    // A name of blanks only is as empty as no name.
    if (tString(text.Trim()).IsEmpty()) {
      warn(tResStr(IDS_DBC_NAME_EMPTY));
      continue;
    }
    name = text;
    return true;
  }
}

bool tDbcsDialog::OnRename(tClassX*, int32_t) {
  const int32_t row = list_->GetSelection();
  if (row <= 0) return true;
  // The free-tables container keeps its name: the program finds it by that name.
  if (tRef<tDbcDescr> dbc(RowDbc(row)); dbc && !dbc->IsFreeTables()) {
    tString name(dbc->GetName());
    if (AskDbcName(name)) {
      // Only the NAME field changes. The identifier stays, so ids_ and settings that refer to the
      // container by it remain valid.
      write_text(dbc.Get(), "NAME", name);
      RewriteRow(row);
      list_->SetSelection(row);
    }
  }
  changed_ = true;
  return true;
}

// Refuses the free-tables container silently and a default container with a message. For the
// others the question differs when named users exist. The record goes first, then the list row
// with its ids_ element, then the selection is settled.
bool tDbcsDialog::OnDelete(tClassX*, int32_t) {
  const int32_t row = list_->GetSelection();
  tRef<tDbcDescr> dbc(RowDbc(row));
  if (!dbc || dbc->IsFreeTables()) return true;
  // Name and identifier are copied because the reference is released before the record is deleted.
  const tString name(dbc->GetName());
  const int32_t identifier = dbc->GetIdentifier();
  if (dbc->IsDefault()) {
    if (tMainView* view = main_view()) view->ShowInfo(message(IDS_DBC_DEFAULT_UNDELETABLE, name));
    return true;
  }
  bool used = false;
  {
    tWaitCursor wait;
    used = dbc_has_named_users(model_, identifier);
  }
  if (!ask_yes_no(message(used ? IDS_DBC_DELETE_USED : IDS_DBC_DELETE, name))) return true;
  dbc.Reset(nullptr);
  {
    tWaitCursor wait;
    tRef<tDbcsDescr> containers(new tDbcsDescr(model_));
    // DeleteAt needs a record number while the list knows only identifiers, so the table is walked
    // to find the match. The loop stops right after the deletion and never steps on from a removed
    // record.
    for (int32_t record = containers->First(); record > 0; record = containers->Skip(record, 1)) {
      tRef<tDbcDescr> candidate(static_cast<tDbcDescr*>(containers->GetItem(record)));
      if (!candidate || candidate->GetIdentifier() != identifier) continue;
      candidate.Reset(nullptr);
      containers->DeleteAt(record);
      break;
    }
    list_->DeleteItem(row);
    // List rows count from 1 and ids_ from 0: deleting row 3 removes element 2.
    ids_.RemoveAt(row - 1);
    const int32_t count = list_->GetCount();
    // The row that moved up is selected, or the new last one. Deleting row 3 of 5 selects row 3
    // again; deleting row 5 of 5 leaves four rows and selects row 4.
    if (count > 0) list_->SetSelection(row <= count ? row : count);
    // The deleted container's edits are not stored, and the row now selected shows its own.
    rememberedRow_ = 0;
    SelectionChanged();
  }
  changed_ = true;
  return true;
}

bool tDbcsDialog::OnComments(tClassX*, int32_t) {
  tRef<tDbcDescr> dbc(SelectedDbc());
  if (!dbc) return true;
  tMainView* view = main_view();
  tRect area = view != nullptr ? view->GetEditWindowArea() : tRect{};
  // An area without width or height counts as not remembered, which also covers the empty one used
  // when there is no main view.
  if (area.width <= 0 || area.height <= 0) area = kDefaultTextArea;
  tRef<tTextWindow> window(
      new tTextWindow(frame_window(), tResStr(IDS_DBC_COMMENTS), area, false, false, true, true));
  window->AppendText(tString(object_text(dbc.Get(), "NOTES")));
  const bool accepted = window->ExecuteModal(false);
  if (accepted && window->GetResult()) write_text(dbc.Get(), "NOTES", window->GetText());
  // The window's place is kept even when the text was cancelled, and has to be read before Kill.
  if (view != nullptr) view->SetEditWindowArea(window->GetOuterArea());
  window->Kill();
  return true;
}

// Free tables are built from the folder in the container's location without a question; a real
// container is built from its file after the user confirms. Name and identifier are copied first,
// since the container is released and looked up again after the build.
bool tDbcsDialog::OnImport(tClassX*, int32_t) {
  tRef<tDbcDescr> dbc(SelectedDbc());
  if (!dbc) return true;
  const bool freeTables = dbc->IsFreeTables();
  const tString name(dbc->GetName());
  const int32_t identifier = dbc->GetIdentifier();
  tMainView* view = main_view();
  if (!freeTables && (view == nullptr || !view->AskOkCancel(message(IDS_DBC_REVERSE, name), 1))) return true;
  tErdAgent* agent = erd_agent_of(model_);
  if (agent != nullptr) tFile(agent->GetVfpLogName()).Delete();
  // Has to come before the locations are read below, so that a path just typed into the edits is
  // the one imported from.
  StoreLocations();

  if (freeTables) {
    if (agent != nullptr) agent->BuildFreeTables(diagram_, tString(dbc->GetLocation()), true);
  } else {
    // The trimmed copy serves only the test for emptiness, so a location of blanks is refused too.
    const tString locationDb(tString(dbc->GetLocationDb()).Trim());
    if (locationDb.IsEmpty()) {
      warn(message(IDS_DBC_LOCATION_EMPTY, name));
      return true;
    }
    const tString file = dbc_file_name(dbc->GetLocationDb(), name);
    if (!tFileName(file).FileExists()) {
      warn(message(IDS_DBC_FILE_MISSING, file));
      return true;
    }
    if (agent != nullptr) agent->BuildDbc(diagram_, file);
  }
  dbc.Reset(nullptr);

  // A model whose own default container, named like the model, holds nothing yet takes the
  // imported container as its default.
  tRef<tDbcDescr> imported(RowDbc(RowOfId(identifier)));
  // An imported container that itself bears the model's name is left out, as it would be offered
  // as a replacement for itself.
  if (!freeTables && imported && !(tString(imported->GetName()) == model_->GetName())) {
    for (int32_t row = 1; row <= ids_.Count(); ++row) {
      tRef<tDbcDescr> own(RowDbc(row));
      // The row sought must bear the model's name and be the default for both tables and views;
      // one that serves only one of them is passed over.
      if (!own || !(tString(own->GetName()) == model_->GetName()) || !own->IsDefault() || !own->IsViewsDbc())
        continue;
      // The users are checked first, so the question appears only for an unused container.
      // Whatever the answer, the search ends with this row.
      if (!dbc_has_users(model_, own->GetIdentifier()) &&
          ask_yes_no(message(IDS_DBC_MAKE_DEFAULT, imported->GetName()))) {
        const tString id(std::to_string(identifier).c_str());
        model_->PutSetting("I_DBCDEF", id);
        model_->PutSetting("I_VIEWSDBC", id);
        // Both rows are rewritten, since the old default lost its role and the imported container
        // gained it.
        RewriteRow(row);
        const int32_t importedRow = RowOfId(identifier);
        if (importedRow > 0) {
          RewriteRow(importedRow);
          list_->SetSelection(importedRow);
        }
      }
      break;
    }
  }
  if (agent != nullptr) agent->ShowVfpLog(true);
  return true;
}
