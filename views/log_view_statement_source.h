#pragma once
// The logical views' side of model/view_statement_source.h: a view's statement built by a
// logical view object in the comparison form of the view templates. Installed once by the
// program (install_log_view_statement_source, idempotent); a test installs its own or this one.

#include "model/view_statement_source.h"

class tLogViewStatementSource : public tViewStatementSource {
 public:
  tTmpStr CompareStatement(tDataModel* model, int32_t viewId) override;
};

void install_log_view_statement_source();
