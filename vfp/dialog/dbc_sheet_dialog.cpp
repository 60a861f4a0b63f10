/*
 * Builds the container sheet from a list page and, when one can be made, a stored-procedures page,
 * and gives the agents' seam a runner that shows it over the main window.
 */
#include "vfp/dialog/dbc_sheet_dialog.h"

#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "resources/res_ids.h"
#include "vfp/dialog/dbcs_dialog.h"
#include "vfp/dialog/vfp_ri_dialog.h"

tDbcSheetDialog::tDbcSheetDialog(tWindow* parent)
    : tPropertySheetDialog(parent, tDbcsDialog::kHelpTopic, 0) {}

tDbcSheetDialog* as_dbc_sheet(tPropertySheetDialog* sheet) {
  return dynamic_cast<tDbcSheetDialog*>(sheet);
}

tDbcSheetDialog* make_dbc_sheet(tWindow* parent, tDataModel* model, tErd* diagram, bool skipLocationCheck) {
  auto* sheet = new tDbcSheetDialog(parent);
  sheet->SetText(tResStr(IDS_DBC_SHEET));
  // The pages are made on the sheet (a page needs a window to be made in) and then moved into
  // its strip.
  auto* list = new tDbcsDialog(sheet, model, diagram, skipLocationCheck);
  tTabDialog* procedures = make_vfp_ri_page(sheet, model);
  sheet->AddPage(tResStr(IDS_DBC_LIST_PAGE), list, true, tDbcsDialog::kHelpTopic);
  // Without a second page the sheet runs with the list page alone.
  if (procedures != nullptr)
    sheet->AddPage(tResStr(IDS_DBC_RI_PAGE), procedures, false, tVfpRiDialog::kHelpTopic);
  return sheet;
}

int32_t tDbcSheetRun::Run(tDataModel* model, tErd* diagram, bool skipLocationCheck) {
  tMainView* view = main_view();
  tWindow* parent = view != nullptr ? view->AsView() : nullptr;
  // The reference keeps the sheet alive through Execute and releases it on return.
  tRef<tDbcSheetDialog> sheet(make_dbc_sheet(parent, model, diagram, skipLocationCheck));
  return sheet->Execute(true);
}

void install_dbc_sheet() {
  // Static, because the seam is given its address, which must outlive this call.
  static tDbcSheetRun run;
  set_dbc_sheet(&run);
}
