#include "views/dialogs/view_dialogs_install.h"

#include "agents/model_agent.h"
#include "app/text_windows.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/logical_view_browser_client.h"
#include "browsers/pi_browser_view.h"
#include "browsers/tf_browser_view.h"
#include "browsers/view_header_browser_client.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "foundation/file_name.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/db_error.h"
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
  view->LoadLayout(view_layout_file(layoutBase, remote), !remote);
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
  view->LoadLayout(view_layout_file(tStr(kHeaderLayout), remote), !remote);
  view->SetText(title);
  view->GoToRecord(record);
  view->RunModal();
}

}  // namespace

tString view_layout_file(const tStr& baseName, bool remote) {
  const tFileName file{tString(browser_layout_file(baseName))};
  if (!remote || file.IsEmpty()) return file;
  tString folder(file.GetPath());
  folder += tResStr(IDS_BROWSER_LAYOUT_FOLDER);
  folder += "/";
  folder += tResStr(IDS_DBMS_VFP);
  folder += "/";
  folder += file.GetFileName();
  return folder;
}

tExpressionColumnsCollector install_expression_columns_collector() {
  return set_expression_columns_collector([](tClassX* logicalView, const tStr& text, tStringList*) {
    if (auto* view = dynamic_cast<tLogView*>(logicalView)) view->CollectExpressionColumns(text);
  });
}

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
  install_expression_columns_collector();
  install_join_type_editor();
}
