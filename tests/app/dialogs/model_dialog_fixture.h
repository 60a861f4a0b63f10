#pragma once
// The model dialogs under test: a scratch data folder with the installed program-wide tables and
// its catalog, the GUI started offscreen, a recording main view that answers the warning boxes,
// helpers that click, type and select as a user would, and the layout check of a grabbed dialog
// (every control inside its dialog and group, none overlapping, each caption fitting).

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/table_descr.h"
#include "gui/dialog.h"
#include "model/data_model_list.h"
#include "tests/support/installed_model.h"
#include "tests/support/recording_main_view.h"

class tEdit;
class tListBox;
class tWindow;

namespace model_dialogs_test {

void pump();
void click(tWindow* control);
// Replaces the edit's text as typing would, so its change handler runs.
void type_into(tEdit* field, const std::string& text);
// Selects the line and tells the list's owner, as a click on it would.
void select_line(tListBox* list, int32_t position);
void double_click_line(tListBox* list, int32_t position);
bool is_enabled(tWindow* control);
bool is_checked(tWindow* control);
std::vector<std::string> lines_of(tListBox* list);

// What is wrong with the dialog's layout as shown: controls outside the dialog's client area or
// outside the group box they sit in, controls overlapping, captions wider than their control.
std::vector<std::string> layout_problems(tDialog& dialog);
// Grabs the dialog (shown) to the grab folder under the name; an empty image on failure.
QImage grab_dialog(tDialog& dialog, const std::string& name);
// The share of the grab's pixels that differ from its corner pixel (a blank grab gives 0).
double drawn_share(const QImage& image);

class ModelDialogTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A catalog row (the folder may be empty, so that the model lives in the data folder).
  void AddCatalogRow(const std::string& name, const std::string& folder, const std::string& dbms);
  // A model made and saved in its folder under the data folder and catalogued there; it stays
  // open as `model` when keepOpen is set.
  void MakeCataloguedModel(const std::string& name, const std::string& dbms, bool keepOpen = false);
  std::string CatalogPath() const { return dataFolder + "/catalog.dbf"; }
  tDataModelList* List() const { return listAgent->GetModelList(); }
  // The boxes the dialogs showed, in order, and a fresh start.
  const std::vector<std::string>& Boxes() const { return view->boxes; }
  void ClearBoxes() { view->boxes.clear(); }

  std::unique_ptr<tRecordingMainView> view;
  std::string workingFolder;
};

// The records of a table as python3-dbfread reads them: one map of field to text per record.
std::vector<std::map<std::string, std::string>> dbfread_records(const std::string& path);
bool has_dbfread();

}  // namespace model_dialogs_test
