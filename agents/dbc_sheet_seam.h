#pragma once
// The container sheet "Model DBC's and Free Tables" as the model agent opens it: the subsystem
// that builds the sheet installs its window here, a test installs a scripted answer. Nothing
// installed: the sheet is not shown.

#include <cstdint>

class tDataModel;
class tErd;

class tDbcSheet {
 public:
  virtual ~tDbcSheet() = default;
  // Shows the sheet modally for the model (diagram may be null; skipLocationCheck when opened to
  // reverse engineer) and answers its result.
  virtual int32_t Run(tDataModel* model, tErd* diagram, bool skipLocationCheck) = 0;
};

// The installed sheet (null: none); not owned. set_dbc_sheet returns the previous one.
tDbcSheet* dbc_sheet();
tDbcSheet* set_dbc_sheet(tDbcSheet* sheet);
