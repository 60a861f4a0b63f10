/*
 * Builds a temporary logical view for the given id and returns its comparison statement, or an
 * empty text when the view cannot be built.
 */
#include "views/log_view_statement_source.h"

#include "foundation/class_x.h"
#include "views/log_view.h"

tTmpStr tLogViewStatementSource::CompareStatement(tDataModel* model, int32_t viewId) {
  tRef<tLogView> view(new_log_view());
  if (!view || !view->Build(viewId, model, nullptr, false)) return tTmpStr();
  return view->BuildSqlStatement(kViewSqlCompare);
}

void install_log_view_statement_source() {
  static tLogViewStatementSource source;
  set_view_statement_source(&source);
}
