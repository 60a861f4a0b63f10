#include "views/dialogs/view_dialogs_install.h"

#include "app/text_windows.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/logical_view_browser_client.h"
#include "browsers/pi_browser_view.h"
#include "browsers/tf_browser_view.h"
#include "browsers/view_header_browser_client.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "model/globals.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"
#include "views/dialogs/add_fields_dialog.h"
#include "views/dialogs/entity_views_dialog.h"
#include "views/dialogs/join_type_dialog.h"
#include "views/dialogs/logical_views_dialog.h"
#include "views/dialogs/view_expression_editor.h"
#include "views/log_view.h"
#include "views/view_dialogs_seam.h"

namespace {

constexpr uint16_t kViewFieldsHelp = 105;
constexpr uint16_t kViewHeaderHelp = 113;
constexpr uint32_t kViewHeaderTitle = 32351;  // "View '%s'"
constexpr const char* kHeaderLayout = "bentvwh";

tLogViewDescr* view_record(tErdAgent* agent, int32_t viewId, tRef<tDescriptor>& hold) {
  tDataModel* model = agent != nullptr ? agent->GetModel() : nullptr;
  if (model == nullptr) return nullptr;
  hold.Reset(model->GetLogViewById(viewId));
  return dynamic_cast<tLogViewDescr*>(hold.Get());
}

// The layout file of a view browser: the base name with ".brw" in the data folder; a remote
// view's in the fixed sub-folder of the remote layouts. A base name that is no plain file name
// gives "" (a fresh layout).
tString layout_file(const tStr& baseName, bool remote) {
  if (!is_safe_file_name(baseName.Str())) return tString();
  tGlobals* globals = program_globals();
  tString folder = globals != nullptr ? globals->DataFolder() : tString();
  if (!folder.IsEmpty() && folder.Str()[folder.Length() - 1] != '/' &&
      folder.Str()[folder.Length() - 1] != '\\')
    folder += "/";
  if (remote) {
    folder += tResStr(IDS_BROWSER_LAYOUT_FOLDER);
    folder += "/";
    folder += tResStr(IDS_DBMS_VFP);
    folder += "/";
  }
  folder += baseName;
  folder += ".brw";
  return folder;
}

int32_t run_view_definition(tWindow* parent, tErdAgent* agent, int32_t entityId, int32_t negatedViewId) {
  tRef<tLogicalViewsDialog> dialog(new tLogicalViewsDialog(parent, agent, entityId, negatedViewId));
  return dialog->Execute(true);
}

void browse_view_fields(tErdAgent* agent, int32_t viewId, tClassX* client, const tStr& layoutBase,
                        const tStr& title) {
  auto* source = dynamic_cast<tDalvoBrowserClient*>(client);
  tRef<tDescriptor> hold;
  tLogViewDescr* row = view_record(agent, viewId, hold);
  if (source == nullptr || row == nullptr) return;
  const bool remote = row->IsRemote();
  tRef<tDalvoTFBrowserView> view(new tDalvoTFBrowserView(tStr(""), source, agent, 0, false, 1));
  view->SetHelpTopic(kViewFieldsHelp);
  view->LoadLayout(layout_file(layoutBase, remote), !remote);
  view->SetText(title);
  view->RunModal();
}

void browse_view_header(tErdAgent* agent, int32_t viewId) {
  tDataModel* model = agent != nullptr ? agent->GetModel() : nullptr;
  tTableDescr* views = model != nullptr ? model->GetLogViewsDescr() : nullptr;
  if (views == nullptr) return;
  const int32_t record = views->SeekNumber(static_cast<double>(viewId));
  clear_db_error();
  if (record <= 0) return;
  tRef<tDescriptor> hold;
  tLogViewDescr* row = view_record(agent, viewId, hold);
  if (row == nullptr) return;
  const bool remote = row->IsRemote();
  tString title;
  format_res_string(title, kViewHeaderTitle, tString(row->GetViewName()));
  tRef<tViewHeaderBrowserClient> client(new tViewHeaderBrowserClient(views, agent));
  tRef<tDalvoPIBrowserView> view(new tDalvoPIBrowserView(tStr(""), client.Get(), agent, 6, false, 1));
  view->SetHelpTopic(kViewHeaderHelp);
  view->LoadLayout(layout_file(tStr(kHeaderLayout), remote), !remote);
  view->SetText(title);
  view->GoToRecord(record);
  view->RunModal();
}

}  // namespace

void install_view_dialogs() {
  tViewDialogs& dialogs = view_dialogs();
  dialogs.entityViews = run_entity_views_dialog;
  dialogs.viewDefinition = run_view_definition;
  dialogs.viewFields = browse_view_fields;
  dialogs.viewHeader = browse_view_header;
  // The view browsers' "Edit Definition" and "Show SQL" go to the agent, which opens the
  // dialogs above; their "&Expr" opens the expression window.
  tViewEditorSeam seam = view_editor_seam();
  seam.editExpression = edit_view_column_expression;
  seam.editViews = [](tDataModelAgent* agent, int32_t entityId, int32_t viewId) {
    if (auto* erd = dynamic_cast<tErdAgent*>(agent)) erd->EditViews(entityId, viewId);
  };
  seam.showViewSql = [](tDataModelAgent* agent, int32_t viewId, tWindow* window) {
    if (auto* erd = dynamic_cast<tErdAgent*>(agent)) erd->ShowViewSql(viewId, window);
  };
  set_view_editor_seam(seam);
  // The expression windows' F3 opens the column selection; their OK collects the columns the
  // accepted text names into the view.
  install_add_fields_dialog();
  set_expression_columns_collector([](tClassX* logicalView, const tStr& text, tStringList*) {
    if (auto* view = dynamic_cast<tLogView*>(logicalView)) view->CollectExpressionColumns(text);
  });
  install_join_type_editor();
}
