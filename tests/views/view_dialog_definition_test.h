#pragma once
// The fixture of the view definition dialog's tests: the shared model of the logical-view tests
// with its VIEW templates, the GUI started offscreen with the resource library, a recording main
// view that answers message boxes by script, the expression windows' column collection, and an
// agent for the dialogs that names the model and records what they ask of it.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit_text.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/gui.h"
#include "gui/view.h"
#include "model/path_manager.h"
#include "model/script_services.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_agent.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "tests/views/view_model_fixture.h"
#include "views/log_view.h"

namespace view_definition_test {

using view_model::kCustomer;
using view_model::kItem;
using view_model::kOrders;

// What the dialogs ask of the model agent, one line each ("ViewChanged 7", "ViewHeader 7",
// "ViewSql 7", "CloseBrowsers").
class tDialogAgent : public tRecordingAgent {
 public:
  explicit tDialogAgent(tDataModel* shown) : model(shown) {}
  tDataModel* GetDataModel() override { return model; }
  void OnViewChanged(int32_t id) override { calls.push_back("ViewChanged " + std::to_string(id)); }
  void BrowseViewHeader(int32_t id) override { calls.push_back("ViewHeader " + std::to_string(id)); }
  void ShowViewSql(int32_t id, tWindow*) override { calls.push_back("ViewSql " + std::to_string(id)); }
  void CloseBrowsers() override { calls.emplace_back("CloseBrowsers"); }
  tTmpStr GetWorkFolder() override { return model != nullptr ? model->GetWorkFolder() : tTmpStr(); }

  tDataModel* model;  // the fixture's, not counted
  std::vector<std::string> calls;
};

// The text of a golden statement of the logical-view tests (without its line end).
inline std::string golden(const std::string& name) {
  std::ifstream in(std::string(VIEWS_TEST_DATA) + "/" + name + ".sql", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string statement = text.str();
  while (!statement.empty() && (statement.back() == '\n' || statement.back() == '\r')) statement.pop_back();
  return statement;
}

// The folder for the grabs a person looks at: beside the test program (the tests work in
// temporary folders that go when they end).
inline std::string grab_path(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "view_dialog_grabs";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// Pixels of the image's area that are dark (text and frames), and that are mostly red.
inline int dark_pixels(const QImage& image, const tRect& area) {
  int dark = 0;
  for (int y = std::max(0, area.y); y < area.y + area.height && y < image.height(); ++y)
    for (int x = std::max(0, area.x); x < area.x + area.width && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  return dark;
}
inline int red_pixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour(image.pixel(x, y));
      if (colour.red() > 150 && colour.green() < 90 && colour.blue() < 90) ++red;
    }
  return red;
}

class tViewDefinitionTest : public view_model::tViewModelTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tViewModelTest::SetUp();
    if (HasFatalFailure()) return;
    view_model::start_offscreen_gui();
    install_editor_views();
    view = std::make_unique<tRecordingMainView>(temp / "dalvo.ini");
    dialogAgent.Reset(new tDialogAgent(model.Get()));
  }
  void TearDown() override {
    dialogAgent.Reset(nullptr);
    view.reset();
    tViewModelTest::TearDown();
  }

  void SetVfpViews(bool on) { view->WriteIniString("VFP_VIEWS", on ? "1" : "0"); }

  // A view of the shared cases under its own name (the golden statement of the case's name).
  int32_t AddStoredView(const std::string& caseName, const std::string& viewName) {
    for (const view_model::tViewCase& one :
         view_model::stored_view_cases(itemToCustomer->identifier, selfPath->identifier)) {
      if (one.name != caseName) continue;
      model_rows::tValues values = {
          {"V_NAME", viewName}, {"I_ENTITY", view_model::id(one.base)}, {"AUTO_SQL", "T"}};
      values.insert(values.end(), one.view.begin(), one.view.end());
      const int32_t viewId = AddView(values);
      for (const model_rows::tValues& column : one.columns) AddColumn(viewId, column);
      return viewId;
    }
    ADD_FAILURE() << "no case " << caseName;
    return 0;
  }
  // The view of three entities over the path: the item's quantity and its customer's name, in
  // the customers' order.
  int32_t AddPathView(const std::string& name = "V_ITEMS") {
    return AddStoredView("inner_join_over_path", name);
  }
  // The view with an expression column, grouped and ordered.
  int32_t AddExpressionView() { return AddStoredView("expression_group_order", "V_TOTALS"); }

  std::string ViewText(int32_t viewId, const char* field) {
    tRef<tDescriptor> row(model->GetLogViewById(viewId));
    return row ? std::string(field_text(row.Get(), field).Str()) : std::string("<no view>");
  }
  int32_t ViewNumber(int32_t viewId, const char* field) {
    tRef<tDescriptor> row(model->GetLogViewById(viewId));
    return row ? field_long(row.Get(), field) : -1;
  }
  void PutView(int32_t viewId, const char* field, const std::string& value) {
    tRef<tDescriptor> row(model->GetLogViewById(viewId));
    ASSERT_TRUE(row);
    ASSERT_TRUE(put_field_text(row.Get(), field, value.c_str())) << field;
    row->Flush();
  }
  int32_t FieldCount(int32_t viewId) {
    tRef<tVFieldsDescr> set(new tVFieldsDescr(model.Get(), nullptr, viewId));
    int32_t count = 0;
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) ++count;
    return count;
  }

  view_model::tInstalledColumnsCollector collector;
  std::unique_ptr<tRecordingMainView> view;
  tRef<tDialogAgent> dialogAgent;
};

}  // namespace view_definition_test
