#pragma once
// How the layers below the logical views get a view's SQL statement built afresh from its
// definition, in the form the view templates give for comparisons. The logical views live in a
// library beside those that need this; they install a source once. Without one, a view whose
// SQL the model builds has no statement to compare.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;

class tViewStatementSource {
 public:
  virtual ~tViewStatementSource() = default;
  // The statement of the model's view for a comparison; runs the view templates, so the
  // template engine must have run its start script for the model. A failing template is
  // reported by the source; the text built up to it is returned.
  virtual tTmpStr CompareStatement(tDataModel* model, int32_t viewId) = 0;
};

namespace view_statement_detail {
inline tViewStatementSource*& installed() {
  static tViewStatementSource* source = nullptr;
  return source;
}
}  // namespace view_statement_detail

inline tViewStatementSource* view_statement_source() {
  return view_statement_detail::installed();
}

// Returns the previous source.
inline tViewStatementSource* set_view_statement_source(tViewStatementSource* source) {
  tViewStatementSource* previous = view_statement_detail::installed();
  view_statement_detail::installed() = source;
  return previous;
}
