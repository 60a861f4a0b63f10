#pragma once
// The sheet "Model DBC's and Free Tables": the two pages of a model's database containers
// ("DBCs and Free Tables", "Stored Procedures and RI") in a property sheet without buttons of its
// own; each page carries its own closing buttons. The pages tell each other which container was
// selected when one of them was left through the sheet's record of the page last left.

#include <cstdint>

#include "agents/dbc_sheet_seam.h"
#include "foundation/string.h"
#include "gui/property_sheet.h"

class tDataModel;
class tErd;
class tWindow;

// What a page publishes when it is left: whether its container list changed since it was last
// left (only the list page raises it) and the NAME of the container selected then.
struct tDbcInfo {
  int32_t changed = 0;
  tString name;
};

// Owner: its maker (run modally, then released). Holds no reference on the record: the record
// belongs to a page, and the pages live as long as the sheet. It answers the class id of the
// property sheet, by which the pages find their sheet.
class tDbcSheetDialog : public tPropertySheetDialog {
 public:
  explicit tDbcSheetDialog(tWindow* parent);

  tDbcInfo* GetInfo() const { return info_; }
  void SetInfo(tDbcInfo* info) { info_ = info; }

 private:
  tDbcInfo* info_ = nullptr;  // the record of the page last left; null at first
};

// The sheet of a page's hook (null when the hook was called by another sheet).
tDbcSheetDialog* as_dbc_sheet(tPropertySheetDialog* sheet);

// Makes the sheet for the model with both pages, the list page shown first; not run.
tDbcSheetDialog* make_dbc_sheet(tWindow* parent, tDataModel* model, tErd* diagram, bool skipLocationCheck);

// The installed answer of the agents' sheet seam: runs the sheet on the main window.
class tDbcSheetRun : public tDbcSheet {
 public:
  int32_t Run(tDataModel* model, tErd* diagram, bool skipLocationCheck) override;
};
// Installs one tDbcSheetRun into the agents' seam (for the program's start-up).
void install_dbc_sheet();
