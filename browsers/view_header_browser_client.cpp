// The view-header client: the look-up lists of a view's data source, connection and container,
// the connected view's data source, automatic SQL, the hand-over to the logical-view editor and
// the deletion of a view with its columns.

#include "browsers/view_header_browser_client.h"

#include <string>
#include <string_view>

#include "browsers/logical_view_browser_client.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/connection_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/collect.h"
#include "gui/browser/browser_field.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "views/log_view.h"

namespace {

constexpr uint32_t kDeleteView = 30235;
// A bare label: MakeField adds the code 0 and the bars around it.
constexpr uint32_t kDefaultText = 30281;
// This text and the next are complete first entries of a look-up list, key and label with their
// bars, because the lists append further entries straight after them.
constexpr uint32_t kNoConnection = 31305;
constexpr uint32_t kNoDataSource = 31306;
constexpr uint32_t kInvalidName = 32215;
constexpr uint32_t kNoBarInName = 38901;
constexpr uint32_t kViewsDialogMissing = 39121;
constexpr uint32_t kViewSqlMissing = 39122;

}  // namespace

tViewHeaderBrowserClient::tViewHeaderBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tDalvoBrowserClient* tViewHeaderBrowserClient::Clone() {
  return new tViewHeaderBrowserClient(GetDescriptor(), GetAgent());
}

// The cast gives null for a row that is not a view record, so callers test one pointer for both a
// bad record number and a wrong type. The pointer belongs to the client's record cache: read what
// is needed from it before calling ReleaseRecord.
tLogViewDescr* tViewHeaderBrowserClient::ViewOf(int32_t record) {
  return record > 0 ? dynamic_cast<tLogViewDescr*>(GetRecord(record)) : nullptr;
}

// Trimming and upper-casing let the callers compare with plain upper-case literals, whatever
// padding or case the table's field name has.
tString tViewHeaderBrowserClient::ColumnName(int32_t field) {
  return tString(trimmed_text(GetFieldName(field)).Upper());
}

// ---------------------------------------------------------------------------------------------
// Look-up lists

tString tViewHeaderBrowserClient::DataSourceList() {
  tString list = tResStr(tResID(kNoDataSource));
  tMainView* view = main_view();
  tOdbcObj* odbc = view != nullptr ? view->GetOdbcObj() : nullptr;
  // Without an ODBC object, or without a list from it, the "no data source" entry still makes a
  // valid list.
  if (odbc == nullptr) return list;
  tRef<tStringList> sources(odbc->GetDataSources(""));
  if (!sources) return list;
  // Positions in the string list run from 1 to Count inclusive.
  for (int32_t position = 1; position <= sources->Count(); ++position) {
    const tString name = trimmed_text(*sources->At(position));
    // The bar separates codes from labels, so a source named "A|B" would add "A|B|A|B|" and read
    // as two entries, A shown as B, twice. Such names are left out, as are blank ones.
    if (name.IsEmpty() || std::string_view(name.Str()).find('|') != std::string_view::npos) continue;
    list += name;
    list += "|";
    list += name;
    list += "|";
  }
  return list;
}

tString tViewHeaderBrowserClient::ConnectionList() {
  tString list = tResStr(tResID(kNoConnection));
  tDataModel* model = GetModel();
  tTableDescr* connections = model != nullptr ? model->GetConnectionsDescr() : nullptr;
  if (connections == nullptr) return list;
  for (int32_t record = connections->First(); record > 0; record = connections->Skip(record, 1)) {
    tRef<tDescriptor> connection(connections->GetItem(record));
    // The code is the identifier that I_CONNECT stores, the label is the name: connection 4 called
    // "Main" adds "4|Main|".
    list += tString(static_cast<long>(object_long(connection.Get(), "IDENTIFIER")));
    list += "|";
    list += object_text(connection.Get(), "CON_NAME");
    list += "|";
  }
  return list;
}

tXbaseBrowserField* tViewHeaderBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* made = tDataDictBrowserClient::MakeField(fieldNumber, description);
  if (made == nullptr) return nullptr;
  const tString name = tString(trimmed_text(made->name).Upper());
  // With six columns already in place, this one becomes column 7. SetCellValue uses the position
  // to redraw the cell when the connection changes.
  if (name == tStr("DATA_SOURC")) {
    // The column is appended right after its description is made.
    dataSourceColumn_ = GetFieldCount() + 1;
    // A value list that came with the column description wins over the one built here.
    if (made->values.IsEmpty()) made->values = DataSourceList();
  } else if (name == tStr("I_CONNECT")) {
    if (made->values.IsEmpty()) made->values = ConnectionList();
  } else if (name == tStr("I_DBC")) {
    // Just the default entry is set here; the model's containers are loaded by BeginCellEdit when
    // a cell is opened.
    made->values = tString("0|").Concat(tResStr(tResID(kDefaultText))).Concat("|");
    made->displayWidth = kContainerWidth;
  }
  return made;
}

// ---------------------------------------------------------------------------------------------
// Editable cells

bool tViewHeaderBrowserClient::CanEditCell(int32_t record, int32_t field) {
  // The base's refusal is final; the tests below can close a cell but never open one it closed.
  // Without a view record there is nothing more to test, and the base's answer stands.
  if (IsReadOnly() || !tDataDictBrowserClient::CanEditCell(record, field)) return false;
  const tString name = ColumnName(field);
  tLogViewDescr* row = ViewOf(record);
  if (row == nullptr) return true;
  // While a connection is set, the cell shows that connection's source instead of the row's own,
  // so typing here would change a value nobody sees.
  if (name == tStr("DATA_SOURC")) return object_long(row, "I_CONNECT") == 0;
  // SQL and AUTO_SQL depend on each other: generated SQL is not typed over, and automatic SQL can
  // be switched just for a view that has an entity to generate from.
  if (name == tStr("SQL")) return !row->IsAutoSql();
  if (name == tStr("AUTO_SQL")) return row->GetEntityId() > 0;
  return true;
}

bool tViewHeaderBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area,
                                             tBrowser* browser, COLORREF background, int32_t alignment) {
  // The list is fetched anew at each edit, so containers added or renamed since the grid was
  // opened appear in it. It must be set before the base opens the editor.
  if (ColumnName(field) == tStr("I_DBC") && GetModel() != nullptr)
    if (auto* containers = dynamic_cast<tDbcsDescr*>(GetModel()->GetDbcsDescr()))
      SetValueList(field, containers->GetIdNameList());
  return tDataDictBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment);
}

// ---------------------------------------------------------------------------------------------
// Display values

bool tViewHeaderBrowserClient::ConnectionDataSource(tLogViewDescr* row, tString& text) {
  tDataModel* model = GetModel();
  const int32_t connectionId = row != nullptr ? object_long(row, "I_CONNECT") : 0;
  if (model == nullptr || connectionId == 0) return false;
  tRef<tDescriptor> connection(model->GetConnectionById(connectionId));
  if (!connection) return false;
  text = object_text(connection.Get(), "DATA_SOURC");
  return true;
}

void tViewHeaderBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  const tString name = ColumnName(field);
  if (name == tStr("DATA_SOURC") && ConnectionDataSource(ViewOf(record), text)) return;
  tDataDictBrowserClient::GetCellValue(record, field, text);
  // While an editor is being opened the text stays the stored identifier; the name replaces it for
  // display alone.
  if (name == tStr("I_DBC") && !IsOpeningEditor()) {
    const int32_t id = tString(text).Trim().ToLong();
    // For example, 0 shows the default text, 12 shows the name of container 12, and an empty cell
    // results if no container 12 exists.
    if (id < 1) {
      text = tResStr(tResID(kDefaultText));
      return;
    }
    tRef<tDescriptor> container(GetModel() != nullptr ? GetModel()->GetDbcById(id) : nullptr);
    text = container ? tString(object_text(container.Get(), "NAME")) : tString();
  }
}

// ---------------------------------------------------------------------------------------------
// Stored values

bool tViewHeaderBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  const tString name = ColumnName(field);
  bool stored = false;
  if (name == tStr("V_NAME")) {
    // View names may hold blanks: the dictionary client's name check, which refuses them, is
    // replaced here by the system's naming rule with blanks allowed.
    tDataModel* model = GetModel();
    tGlobalsDescr* globals = model != nullptr ? model->GetGlobalsDescr() : nullptr;
    const tString dbms = globals != nullptr ? trimmed_text(globals->GetDbms()) : tString();
    const tString wanted = trimmed_text(text);
    // The bar is tested before the general naming rule so that the user gets the message that
    // names the cause.
    if (std::string_view(wanted.Str()).find('|') != std::string_view::npos) {
      Warn(kNoBarInName);
      return false;
    }
    if (model == nullptr || wanted.IsEmpty() || !model->IsValidName(wanted, dbms, true)) {
      Warn(kInvalidName);
      return false;
    }
    // Asked last, once the name is otherwise acceptable; a refusal leaves the stored name as it
    // was.
    if (!model->ConfirmKeyword(wanted)) return false;
    // Calls the class above the dictionary client directly, to pass by that client's own name
    // check.
    stored = tDalvoBrowserClient::SetCellValue(record, field, text);
  } else {
    stored = tDataDictBrowserClient::SetCellValue(record, field, text);
  }
  if (!stored) return false;
  // DATA_SOURC itself is not written, but what its cell shows comes from the connection just
  // changed. A position of 0 means the table has no such column.
  if (name == tStr("I_CONNECT") && dataSourceColumn_ > 0) RedrawCellInBrowsers(record, dataSourceColumn_);
  // A stored text other than "F" counts as switched on. If no statement can be generated, the
  // switch stays stored and the answer is still true.
  if (name == tStr("AUTO_SQL") && !(trimmed_text(text) == tStr("F"))) {
    if (RegenerateSql(record))
      if (const int32_t sqlField = FindField("SQL"); sqlField > 0) RedrawCellInBrowsers(record, sqlField);
  }
  return true;
}

bool tViewHeaderBrowserClient::RegenerateSql(int32_t record) {
  tLogViewDescr* row = ViewOf(record);
  tDataModel* model = GetModel();
  if (row == nullptr || model == nullptr) return false;
  // The identifier is copied out first, since the view is built by number and the record is
  // fetched again afterwards.
  const int32_t viewId = row->GetIdentifier();
  tRef<tLogView> view(new_log_view());
  if (!view || !view->Build(viewId, model, nullptr, false)) return false;
  const tString statement(view->BuildSqlStatement(kViewSqlCreate));
  // A statement that could not be built leaves the stored one (its failure was shown).
  if (tString(statement).Trim().IsEmpty()) return false;
  // The build above works through the model, so the earlier pointer is not relied on: the record
  // is looked up afresh before it is written to.
  row = ViewOf(record);
  if (row == nullptr) return false;
  const int32_t sql = row->FindText("SQL");
  if (sql < 0 || !row->PutField(statement, sql)) return false;
  ReleaseRecord();
  return true;
}

// ---------------------------------------------------------------------------------------------
// New rows, deletion and renumbering

void tViewHeaderBrowserClient::RecordAdded(int32_t record) {
  // Mended: a grid insert used to leave the row as it was appended, without the defaults; with
  // automatic SQL on and no entity, its SQL could then never be given at all.
  tDataDictBrowserClient::RecordAdded(record);
  tLogViewDescr* row = ViewOf(record);
  // A new view without an entity gets "F", which makes CanEditCell open its SQL cell and keep
  // AUTO_SQL closed. This follows the base call, so a default set there cannot replace it.
  if (row == nullptr || row->GetEntityId() > 0) return;
  put_field_text(row, "AUTO_SQL", "F");
  ReleaseRecord();
}

void tViewHeaderBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tLogViewDescr* row = ViewOf(record);
  // The temporary string lives until the call ends, so its text is valid while the question is
  // formatted. A row without a view record gives an empty name.
  format_res_string(text, kDeleteView, row != nullptr ? tString(row->GetViewName()).Str() : "");
}

bool tViewHeaderBrowserClient::RemoveRecord(int32_t record) {
  // The right to change the row is tested first, so the user is not asked about a row that cannot
  // go.
  if (!CanModifyRecord(record) || !ConfirmRemove(record)) return false;
  tLogViewDescr* row = ViewOf(record);
  tDataModel* model = GetModel();
  if (row == nullptr || model == nullptr) return false;
  // The identifier must be taken before ReleaseRecord, after which the row pointer may not be
  // used. The deletion then goes by identifier through a table object of its own, with no cached
  // record held by this client.
  const int32_t viewId = row->GetIdentifier();
  ReleaseRecord();
  tRef<tEntityLogViewsDescr> views(model->NewEntityLogViewsDescr(0));
  // Mended: the answer is whether the view went, not true whatever the deletion did.
  const bool deleted = views && views->DeleteView(viewId);
  // The browsers are repositioned even after a failed deletion, as the cached record has been let
  // go.
  RepositionBrowsers(true);
  return deleted;
}

tTableDescr* tViewHeaderBrowserClient::GetSiblingsDescr() {
  // Just a descriptor of the views' own table type can give the siblings; another descriptor gets
  // the base's answer.
  if (auto* views = dynamic_cast<tEntityLogViewsDescr*>(GetDescriptor())) return views->GetSiblings(0);
  return tDataDictBrowserClient::GetSiblingsDescr();
}

// ---------------------------------------------------------------------------------------------
// The logical-view editor

void tViewHeaderBrowserClient::ShowSql(int32_t record, tWindow* window) {
  tLogViewDescr* row = ViewOf(record);
  if (row == nullptr) return;
  const tViewEditorSeam& seam = view_editor_seam();
  // The editor is reached through a table of handlers, and an empty handler gives the user a
  // message instead of a call.
  if (!seam.showViewSql) {
    tell_view_editor_missing(kViewSqlMissing);
    return;
  }
  seam.showViewSql(GetAgent(), row->GetIdentifier(), window);
}

void tViewHeaderBrowserClient::EditDefinition(int32_t record, tWindow*) {
  tLogViewDescr* row = ViewOf(record);
  if (row == nullptr) return;
  const tViewEditorSeam& seam = view_editor_seam();
  if (!seam.editViews) {
    tell_view_editor_missing(kViewsDialogMissing);
    return;
  }
  // Both identifiers are read before the record is released, and it is released before the editor
  // runs, because the editor may change this very row.
  const int32_t entityId = row->GetEntityId();
  const int32_t viewId = row->GetIdentifier();
  ReleaseRecord();
  // The view is passed as a negative number: entity 5 with view 12 calls editViews with 5 and -12.
  seam.editViews(GetAgent(), entityId, -viewId);
  RepositionBrowsers(true);
}
