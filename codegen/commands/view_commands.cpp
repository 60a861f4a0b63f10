// View SQL commands: a view's statement (built or stored) and the updatable-statement items of
// the tables behind it.

#include <string>
#include <utility>
#include <vector>

#include "codegen/commands/command_support.h"
#include "codegen/commands/template_commands.h"
#include "codegen/commands/view_sql_seam.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "foundation/record_descr.h"
#include "model/data_model.h"
#include "views/log_view.h"

namespace {

// The statements of logical views run their VIEW templates in this engine.
[[maybe_unused]] const bool viewRunnerInstalled = install_view_template_runner();

// A built view: AUTO_SQL anything but "F".
bool is_auto_sql(tDescriptor* view) {
  return static_cast<tLogViewDescr*>(view)->IsAutoSql();
}

// The logical view of the identifier, built; null when no maker is installed or it fails.
tLogView* built_view(tDataModel* model, int32_t viewId) {
  tLogView* view = new_log_view();
  if (view == nullptr) return nullptr;
  view->AddRef();
  if (!view->Build(viewId, model, nullptr, false)) {
    view->Release();
    return nullptr;
  }
  return view;
}

void append_pairs(Tcl_Interp* interp, const std::vector<std::pair<tString, tString>>& pairs) {
  Tcl_AppendElement(interp, std::to_string(pairs.size() * 2).c_str());
  for (const auto& [table, column] : pairs) {
    Tcl_AppendElement(interp, table.Str());
    Tcl_AppendElement(interp, column.Str());
  }
}

}  // namespace

int view_sql_statement(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  const int32_t viewId = arg_number(argv[1]);
  tRef<tDescriptor> view(model->GetLogViewById(viewId));
  tString statement;
  if (view && is_auto_sql(view.Get())) {
    tLogView* logical = built_view(model, viewId);
    if (logical != nullptr) {
      statement = logical->BuildSqlStatement(kViewSqlCreate);
      logical->Release();
    }
  } else if (view) {
    statement = static_cast<tLogViewDescr*>(view.Get())->GetSql();
  }
  // The nested view templates may have left their own result: the answer is the statement.
  set_text_result(interp, statement);
  last_error().Take();
  return TCL_OK;
}

int sql_updates(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  const int32_t viewId = arg_number(argv[1]);
  tRef<tDescriptor> view(model->GetLogViewById(viewId));
  std::vector<tSqlUpdItem> items;
  if (view && is_auto_sql(view.Get())) {
    tLogView* logical = built_view(model, viewId);
    if (logical != nullptr) {
      items = logical->BuildUpdateItems();
      logical->Release();
    }
  }
  Tcl_ResetResult(interp);
  for (const tSqlUpdItem& item : items) {
    Tcl_AppendElement(interp, item.entityName.Str());
    Tcl_AppendElement(interp, item.viewTableName.Str());
    append_pairs(interp, item.keyPairs);
    append_pairs(interp, item.updatePairs);
    append_pairs(interp, item.insertPairs);
    Tcl_AppendElement(interp, std::to_string(item.depth).c_str());
  }
  last_error().Take();
  return TCL_OK;
}
