#include "app/settings/preferences_general_dialog.h"

#include <cstring>

#include "app/startup/dalvo_view.h"
#include "diagram/document/erd_cad.h"
#include "diagram/document/erd_view.h"
#include "foundation/table_descr.h"
#include "graphics/cad_view.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/mdi.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "resources/res_ids.h"

tPreferencesGeneralDialog::tPreferencesGeneralDialog(tDalvoView* frame) : tPreferencesPage(frame) {
  tShellSettings& s = frame->Settings();
  auto place = [&](int32_t at, tWindow* parent, const char* caption, const char* key, bool* setting,
                   int32_t x, int32_t y, int32_t width) {
    switches_[at] = {key, setting, AddCheckBox(parent, caption, x, y, width, 10, *setting)};
  };
  // Some captions need more room in this toolkit's font than the layout gives; those controls,
  // and where needed their group, are a few units wider, and their neighbours move along.
  tGroupBox* general = AddGroup("General", 7, 7, 171, 112);
  place(0, general, "Automatically Rearrange Display ", "auto_expand", &s.auto_expand, 7, 11, 134);
  place(1, general, "Prompt when Creating Entities", "prompt_entity", &s.prompt_entity, 7, 31, 130);
  place(2, general, "Zoom Browser Highlighted Cell", "zoom_browser_h_cell", &s.zoom_browser_h_cell, 7, 51,
        122);
  AddLabel(general, "Default DBMS:", 7, 73, 51, 9);
  dbmsBox_ = new tEditComboBox(DialogUnitsToArea(60, 71, 104, 13), general, false, true);
  dbmsBox_->dropDownCount = 5;
  AddLabel(general, "Default Maximum Width of Descriptions:", 7, 94, 133, 9);
  widthEdit_ = AddEdit(general, tString(static_cast<long>(s.vertex_width)), 141, 92, 25, 13, 3);

  tGroupBox* confirm = AddGroup("Confirm Deleting", 185, 7, 70, 112);
  place(3, confirm, "Entities", "confirm_entity", &s.confirm_entity, 7, 11, 50);
  place(4, confirm, "Relationships", "confirm_relation", &s.confirm_relation, 7, 31, 62);
  place(5, confirm, "Diagrams", "confirm_diagram", &s.confirm_diagram, 7, 51, 50);
  place(6, confirm, "Views", "confirm_view", &s.confirm_view, 7, 71, 50);
  place(7, confirm, "List Rows", "confirm_line", &s.confirm_line, 7, 91, 50);

  tGroupBox* enable = AddGroup("Enable", 7, 126, 100, 42);
  place(8, enable, "VFP Remote Views ", "VFP_VIEWS", &s.vfp_views, 7, 11, 86);
  place(9, enable, "Delphi Data Modules", "DELPHI_CODE", &s.delphi_code, 7, 25, 88);
  AddPageButtons();
  FillDbmsList();
}

tPreferencesGeneralDialog::~tPreferencesGeneralDialog() = default;

tCheckBox* tPreferencesGeneralDialog::GetCheckBox(const char* key) const {
  for (const tSwitch& entry : switches_)
    if (std::strcmp(entry.key, key) == 0) return entry.box;
  return nullptr;
}

void tPreferencesGeneralDialog::FillDbmsList() {
  // Mended: the table is read from the data folder, where the model core and the New Model
  // dialog keep every program-wide table (the program folder holds no DDDBMS of its own).
  tGlobals* globals = program_globals();
  if (globals == nullptr) return;
  const tString path = tString(globals->DataFolder()).WithBackslash().Concat("DDDBMS");
  tRef<tTableDescr> table(new tTableDescr(path, true, false));
  if (table->IsOpen()) {
    const tResStr foxpro(IDS_DBMS_FOXPRO);
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      tRef<tDbmsDescr> row(new tDbmsDescr(table.Get(), record));
      const tString db = tString(row->GetDb()).Upper();
      if (row->IsActive() && db != foxpro && is_supported_dbms(db)) dbmsBox_->AddString(db);
    }
  }
  const tString& stored = Frame()->Settings().default_dbms;
  int32_t chosen = 0;
  for (int32_t position = 1; position <= dbmsBox_->GetCount() && chosen == 0; ++position)
    if (tString(tString(dbmsBox_->GetItemText(position)).Trim()) == stored) chosen = position;
  if (chosen == 0 && dbmsBox_->GetCount() > 0) chosen = 1;
  if (chosen > 0) dbmsBox_->SetSelection(chosen);
}

void tPreferencesGeneralDialog::RelayoutDiagrams() {
  tMDIWindow* client = Frame()->GetClient();
  if (client == nullptr) return;
  for (int32_t position = 1; position <= client->GetChildCount(); ++position) {
    auto* child = dynamic_cast<tDalvoMDIView*>(client->GetChild(position));
    tErdView* diagram = child != nullptr ? child->AsErdView() : nullptr;
    tCadView* canvas = diagram != nullptr ? diagram->GetCanvas() : nullptr;
    if (auto* document = canvas != nullptr ? dynamic_cast<tErdCad*>(canvas->GetDocument()) : nullptr)
      document->RelayoutBoxes();
  }
}

bool tPreferencesGeneralDialog::CanApply(tPropertySheetDialog*, bool accepting) {
  if (!accepting) return true;
  tShellSettings& s = Frame()->Settings();
  for (const tSwitch& entry : switches_) *entry.setting = entry.box->GetCheck();
  if (const int32_t selected = dbmsBox_->GetSelection(); selected > 0) {
    s.default_dbms = dbmsBox_->GetItemText(selected);
    // The model core takes the default as the settings load gave it; keep it in step.
    tDataModel::SetApplicationDefaultDbms(s.default_dbms);
  }
  // Mended: the width is kept within the bounds the settings load gives it, so that what the
  // page stores is what the next start reads and no diagram lays out boxes of width 0 or less.
  const int32_t width = edit_number(widthEdit_, kMinimumWidth, kMaximumWidth);
  if (width != s.vertex_width) {
    s.vertex_width = width;
    RelayoutDiagrams();
  }
  Frame()->RebuildMenus(false);
  return true;
}
