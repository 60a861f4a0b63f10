// tLogicalViewsDialog: the automatic view maintenance (the switch between a generated and a
// typed statement, and their comparison) and the Visual FoxPro remote-view group.
//
// A switch to automatic SQL in a Visual FoxPro model ends with a run of the remote-view builder
// over the model's working folder. It goes through tOutsideProgramRun like every outside program:
// started by absolute path with an argument vector (the values from the model and the folders
// checked first), never through a shell; a builder that is missing, cannot start or ends with an
// exit code other than 0 is reported, and the dictionary's tables are open again afterwards in
// every case.

#include <string>

#include "agents/outside_program_run.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/collect.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/group_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "model/script_services.h"
#include "odbc/odbc_obj.h"
#include "views/dialogs/logical_views_dialog.h"
#include "views/dialogs/view_difference_dialog.h"
#include "views/log_view.h"
#include "views/sql_text_layout.h"

namespace {

constexpr uint32_t kNoConnectionItem = 31305;     // "0|No Connection|"
constexpr uint32_t kNoDataSourceItem = 31306;     // "|No Data Source|"
constexpr uint32_t kNoDifference = 32131;         // "No Difference Found"
constexpr uint32_t kDeleteViewFields = 32132;     // "This will delete the view fields ,continue ?"
constexpr uint32_t kViewTemplateObject = 37307;   // "VIEW"
constexpr uint32_t kCompareTemplateType = 37362;  // "COMPARE_AUTO_GEN"

constexpr const char* kRemoteViewBuilder = "dv_views.exe";

// The second field of a catalog text of "|"-ended fields.
tTmpStr second_field(uint32_t id) {
  const tStrStr fields{tString(tResStr(tResID(id)))};
  return tTmpStr(fields.Field(2));
}

// The text as the comparison sees it: without tabs, line breaks, back-quotes and blanks.
std::string normalised(const tStr& text) {
  std::string compared = tString(tString(tDataModel::NormalizeSqlText(text)).Upper()).Str();
  std::string out;
  for (const char c : compared)
    if (c != ' ') out += c;
  return out;
}

// The text as the difference dialog shows it: line pairs made blanks, then laid out.
tTmpStr shown_for_difference(const tStr& text) {
  return format_sql_text(tString(text).ReplaceAll("\r\n", " "), true);
}

bool has_view_fields(tDataModel* model, int32_t viewId) {
  tRef<tVFieldsDescr> fields(new tVFieldsDescr(model, nullptr, viewId));
  return fields->First() > 0;
}

}  // namespace

// ---- The remote-view group ----

void tLogicalViewsDialog::MakeRemoteGroup() {
  remoteGroup_ = new tGroupBox(DialogUnitsToArea(7, 127, 214, 67), this);
  remoteGroup_->SetText(tStr("VFP Remote View"));
  // The group's members are placed relative to the group.
  const auto in_group = [this](int32_t x, int32_t y, int32_t width, int32_t height) {
    tRect area = DialogUnitsToArea(7 + x, 127 + y, width, height);
    const tRect box = remoteGroup_->GetAreaInParent();
    area.x -= box.x;
    area.y -= box.y;
    return area;
  };
  // The box and the second label are a little wider than their texts need in the dialog font, so
  // that the texts show whole in the program's face.
  remoteBox_ = new tCheckBox(in_group(7, 11, 120, 10), remoteGroup_, true);
  remoteBox_->SetText(tStr("Define as VFP Remote View"));
  remoteBox_->SetHandler(this, make_handler(&tLogicalViewsDialog::OnRemoteClicked), 0);
  (new tTextBox(in_group(4, 29, 43, 8), remoteGroup_))->SetText(tStr("Connection:"));
  connectionList_ = new tComboBox(in_group(48, 28, 156, 10), remoteGroup_, false);
  connectionList_->dropDownCount = 8;
  connectionList_->SetHandlers(this, make_handler(&tLogicalViewsDialog::OnConnectionSelected), nullptr, 0);
  (new tTextBox(in_group(4, 46, 44, 8), remoteGroup_))->SetText(tStr("Data Source:"));
  dataSourceList_ = new tComboBox(in_group(48, 45, 156, 10), remoteGroup_, false);
  dataSourceList_->dropDownCount = 8;
  dataSourceList_->SetHandlers(this, make_handler(&tLogicalViewsDialog::OnDataSourceSelected), nullptr, 0);
}

void tLogicalViewsDialog::FillRemoteLists() {
  connectionList_->Clear();
  connectionList_->AddString(second_field(kNoConnectionItem));
  if (tTableDescr* connections = Model()->GetConnectionsDescr()) {
    for (int32_t record = connections->First(); record > 0; record = connections->Skip(record, 1)) {
      tRef<tRecordDescr> row(new tRecordDescr(connections, record));
      connectionList_->AddString(field_text(row.Get(), "CON_NAME"));
    }
  }
  dataSourceList_->Clear();
  dataSourceList_->AddString(second_field(kNoDataSourceItem));
  tMainView* view = main_view();
  if (tOdbcObj* odbc = view != nullptr ? view->GetOdbcObj() : nullptr) {
    tRef<tStringList> sources(odbc->GetDataSources(tStr("")));
    if (sources) dataSourceList_->AddStrings(sources.Get());
  }
  ShowRemoteSettings();
}

void tLogicalViewsDialog::ShowRemoteSettings() {
  if (!remoteViewsShown_) return;
  connectionList_->SetSelection(1);
  dataSourceList_->SetSelection(1);
  tRef<tLogViewDescr> record(FetchView());
  if (!record || !record->IsRemote()) {
    remoteBox_->SetCheck(false);
    return;
  }
  remoteBox_->SetCheck(true);
  tString source;
  tRef<tDescriptor> connection(Model()->GetConnectionById(field_long(record.Get(), "I_CONNECT")));
  if (connection) {
    const int32_t position = connectionList_->FindString(field_text(connection.Get(), "CON_NAME"), 0, false);
    connectionList_->SetSelection(position > 0 ? position : 1);
    source = field_text(connection.Get(), "DATA_SOURC");
  } else {
    source = field_text(record.Get(), "DATA_SOURC");
  }
  const tString wanted(tString(source).Trim());
  // The first item stands for no data source; a real one is looked for after it.
  int32_t position = 0;
  for (int32_t item = 2; item <= dataSourceList_->GetCount() && position == 0; ++item)
    if (dataSourceList_->GetItemText(item) == wanted) position = item;
  dataSourceList_->SetSelection(position > 0 ? position : 1);
}

bool tLogicalViewsDialog::OnRemoteClicked(tClassX*, int32_t) {
  tRef<tLogViewDescr> record(FetchView());
  if (!record) return true;
  if (put_field_text(record.Get(), "REMOTE", tStr(remoteBox_->GetCheck() ? "T" : "F"))) record->Flush();
  record.Reset(nullptr);
  ShowRemoteSettings();
  UpdateControls();
  return true;
}

bool tLogicalViewsDialog::OnConnectionSelected(tClassX*, int32_t) {
  tRef<tLogViewDescr> record(FetchView());
  if (!record) return true;
  const int32_t selected = connectionList_->GetSelection();
  const tString name = selected > 0 ? connectionList_->GetItemText(selected) : tString();
  int32_t chosenId = 0;
  if (selected > 1) {
    tTableDescr* connections = Model()->GetConnectionsDescr();
    for (int32_t row = connections != nullptr ? connections->First() : 0; row > 0 && chosenId == 0;
         row = connections->Skip(row, 1)) {
      tRef<tRecordDescr> connection(new tRecordDescr(connections, row));
      if (field_text(connection.Get(), "CON_NAME") == name)
        chosenId = field_long(connection.Get(), "IDENTIFIER");
    }
  }
  const int32_t stored = field_long(record.Get(), "I_CONNECT");
  bool changed = false;
  if (chosenId > 0 && chosenId != stored) {
    // The connection brings its own data source.
    changed = put_field_long(record.Get(), "I_CONNECT", chosenId) &&
              put_field_text(record.Get(), "DATA_SOURC", tStr(""));
  } else if (chosenId == 0) {
    changed = put_field_long(record.Get(), "I_CONNECT", 0);
  }
  if (!changed) return true;
  record->Flush();
  record.Reset(nullptr);
  ShowRemoteSettings();
  UpdateControls();
  return true;
}

bool tLogicalViewsDialog::OnDataSourceSelected(tClassX*, int32_t) {
  tRef<tLogViewDescr> record(FetchView());
  if (!record) return true;
  const int32_t selected = dataSourceList_->GetSelection();
  const tString source = selected > 1 ? dataSourceList_->GetItemText(selected) : tString();
  if (put_field_text(record.Get(), "DATA_SOURC", source)) record->Flush();
  return true;
}

// ---- Comparison ----

bool tLogicalViewsDialog::CompareSql(int32_t viewId, const tStr& freeFormText) {
  tDataModel* model = Model();
  if (model == nullptr) return false;
  tString parsed;
  {
    tRef<tLogView> view(new_log_view());
    if (view->Build(viewId, model, nullptr, false)) parsed = view->BuildSqlStatement(kViewSqlCreate);
  }
  // A typed CREATE VIEW statement is compared with the generated one in that same form, as the
  // model's template writes it.
  if (tString(freeFormText).Upper().Find("CREATE") >= 0) {
    tString code;
    if (auto* templates = dynamic_cast<tDdlsDescr*>(model->GetDdlsDescr()))
      code = templates->GetCode(tResStr(tResID(kViewTemplateObject)), tResStr(tResID(kCompareTemplateType)),
                                tStr(""), tStr(""));
    if (!tString(code.Trim()).IsEmpty()) {
      model->CurrentObject = viewId;
      model->CurrentText = parsed;
      run_script_into_text(model, code, tResStr(tResID(kCompareTemplateType)),
                           [&parsed, model] { parsed = model->OutputText; });
    }
  }
  if (normalised(parsed) == normalised(freeFormText)) return false;
  tRef<tViewDifferenceDialog> dialog(
      new tViewDifferenceDialog(this, shown_for_difference(parsed), shown_for_difference(freeFormText)));
  dialog->Execute(false);
  dialog->Kill();
  return true;
}

bool tLogicalViewsDialog::OnCompareClicked(tClassX*, int32_t) {
  tRef<tLogViewDescr> record(FetchView());
  if (!record) return true;
  const tString previous = stored_field_text(record.Get(), "PREV_SQL");
  record.Reset(nullptr);
  if (tString(previous.Trim()).IsEmpty()) return true;
  if (!CompareSql(viewId_, previous))
    if (tMainView* view = main_view()) view->ShowInfo(tResStr(tResID(kNoDifference)));
  return true;
}

// ---- The Auto SQL switch ----

bool tLogicalViewsDialog::OnAutoSqlClicked(tClassX*, int32_t) {
  tRef<tLogViewDescr> record(FetchView());
  if (!record) {
    UpdateControls();  // the box goes back to what the (missing) view says
    return true;
  }
  if (autoSqlBox_->GetCheck() == record->IsAutoSql()) return true;
  bool builderWanted = false;
  {
    tWaitCursor wait;
    if (autoSqlBox_->GetCheck())
      SwitchAutoSqlOn(record.Get(), builderWanted);
    else
      SwitchAutoSqlOff(record.Get());
    record.Reset(nullptr);
    UpdateControls();
  }
  if (builderWanted) RunRemoteViewBuilder();
  return true;
}

void tLogicalViewsDialog::SwitchAutoSqlOn(tLogViewDescr* view, bool& builderWanted) {
  const tString text = stored_field_text(view, "SQL");
  const bool typed = !tString(text.Trim()).IsEmpty();
  if (typed) {
    if (!ParseFreeForm(view, text)) return;
    tGlobalsDescr* globals = Model()->GetGlobalsDescr();
    builderWanted = globals != nullptr && globals->IsVfp();
    CompareSql(viewId_, text);
  }
  // The parse rewrote the view's rows: the switch writes into a fresh copy of the record.
  tRef<tLogViewDescr> fresh(FetchView());
  if (!fresh) return;
  put_field_text(fresh.Get(), "AUTO_SQL", tStr("T"));
  if (typed) put_field_text(fresh.Get(), "PREV_SQL", text);
  fresh->Flush();
  if (entity_ != nullptr) return;
  int32_t entityId = fresh->GetEntityId();
  if (entityId == 0) {
    tEntitiesDescr* entities = Model()->GetEntitiesDescr();
    const int32_t first = entities != nullptr ? entities->First() : 0;
    if (first > 0) {
      tRef<tRecordDescr> row(new tRecordDescr(entities, first));
      entityId = field_long(row.Get(), "IDENTIFIER");
    }
  }
  if (entityId != 0) {
    entity_ = Model()->GetEntityById(entityId);
    if (entity_ != nullptr) entity_->AddRef();
  }
}

void tLogicalViewsDialog::SwitchAutoSqlOff(tLogViewDescr* view) {
  tDataModel* model = Model();
  if (has_view_fields(model, viewId_)) {
    tMainView* main = main_view();
    if (main == nullptr || !main->AskYesNo(tResStr(tResID(kDeleteViewFields)), 1)) return;
  }
  tString text = stored_field_text(view, "PREV_SQL");
  if (tString(text.Trim()).IsEmpty()) text = GeneratedStatement(kViewSqlBuild);
  {
    tRef<tVFieldsDescr> fields(new tVFieldsDescr(model, nullptr, viewId_));
    for (int32_t record = fields->First(); record > 0; record = fields->First())
      if (!fields->DeleteAt(record)) break;
  }
  tRef<tLogViewDescr> fresh(FetchView());
  if (!fresh) return;
  if (!tString(text.Trim()).IsEmpty()) put_field_text(fresh.Get(), "SQL", text);
  put_field_text(fresh.Get(), "AUTO_SQL", tStr("F"));
  fresh->Flush();
}

// ---- The remote-view builder ----

tOutsideCommand tLogicalViewsDialog::RemoteViewCommand(tLogViewDescr* view) {
  tDataModel* model = Model();
  int32_t containerId = view->GetDbcId();
  if (containerId == 0) containerId = tString(model->GetSetting("I_VIEWSDBC")).Trim().ToLong();
  std::string container;
  if (tRef<tDescriptor> record(containerId != 0 ? model->GetDbcById(containerId) : nullptr); record) {
    // A container without a location is named alone: a lone "\" in front would make it a file
    // of the root folder.
    const tString location = field_text(record.Get(), "LOCATIONDB");
    container = tString(location.IsEmpty() ? tString() : tString(location.WithBackslash()))
                    .Concat(field_text(record.Get(), "NAME"))
                    .Str();
  }
  const std::string work =
      agent_ != nullptr ? std::string(tString(agent_->GetWorkFolder()).Str()) : std::string();
  tOutsideCommand command;
  command.program = kRemoteViewBuilder;
  command.arguments.push_back("/M=" + work + " /ID=" + std::to_string(viewId_) + " /CDB=" + container);
  command.values = {work, container};
  return command;
}

void tLogicalViewsDialog::RunRemoteViewBuilder() {
  tDataModel* model = Model();
  tRef<tLogViewDescr> record(FetchView());
  if (model == nullptr || !record) return;
  tOutsideCommand command = RemoteViewCommand(record.Get());
  record.Reset(nullptr);
  if (agent_ != nullptr) agent_->CloseBrowsers();
  const int32_t entityId = entity_ != nullptr ? field_long(entity_, "IDENTIFIER") : 0;
  if (entity_ != nullptr) {
    entity_->Release();
    entity_ = nullptr;
  }
  {
    // Deliberately unlike a bare start: the builder's failure or absence is reported (a view
    // missing from the container must not pass for built), and the program is found by its
    // absolute path, so the process's current folder is left alone.
    tOutsideProgramRun run(model, std::move(command));
    run.Run(false);
  }
  if (entityId > 0) {
    entity_ = model->GetEntityById(entityId);
    if (entity_ != nullptr) entity_->AddRef();
  }
}
