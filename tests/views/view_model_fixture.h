#pragma once
// The models the logical-view tests share, made as the program makes them.
//
// The orders model: customers, their orders and the orders' items, with the two relationships
// between them. The view model adds employees with their boss, a stored path from the items to
// the customers over two relationships, a stored self-relationship path of the employees, and
// the template engine the VIEW templates run in; views and their columns are appended as the
// view browser appends them. The view dialog model stores the path from the orders to their
// customers (the items are reached by no path) and a view on the orders, and starts the GUI
// offscreen with a recording main view and the expression windows' column collection; message
// boxes and modal dialogs are answered by script and the dialogs grabbed to PNG files.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text/message_box.h"
#include "model/path_manager.h"
#include "model/script_services.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "views/dialogs/add_fields_dialog.h"
#include "views/dialogs/view_dialogs_install.h"
#include "views/log_view.h"
#include "views/sql_parser_control.h"

namespace view_model {

using template_test::tFieldRow;

inline constexpr int32_t kCustomer = 1001;
inline constexpr int32_t kOrders = 1002;
inline constexpr int32_t kItem = 1003;
inline constexpr int32_t kEmployee = 1004;

inline constexpr int32_t kCustId = 2001;
inline constexpr int32_t kCname = 2002;
inline constexpr int32_t kOrdId = 2003;
inline constexpr int32_t kOrdCust = 2004;
inline constexpr int32_t kAmount = 2005;
inline constexpr int32_t kItemId = 2006;
inline constexpr int32_t kItemOrd = 2007;
inline constexpr int32_t kQty = 2008;
inline constexpr int32_t kEmpId = 2009;
inline constexpr int32_t kBossId = 2010;
inline constexpr int32_t kEname = 2011;

inline std::string id(int32_t value) {
  return std::to_string(value);
}

// The SQL parser as the program has it, for one test: the control registered and the shipped
// grammar in the program folder, which is the given scratch folder (DALVO_HOME) until the
// object goes, when the previous DALVO_HOME comes back.
class tParserProgramFolder {
 public:
  tParserProgramFolder() = default;
  tParserProgramFolder(const tParserProgramFolder&) = delete;
  tParserProgramFolder& operator=(const tParserProgramFolder&) = delete;
  ~tParserProgramFolder() {
    if (!set_) return;
    if (previous_)
      setenv("DALVO_HOME", previous_->c_str(), 1);
    else
      unsetenv("DALVO_HOME");
  }
  // An empty text when the folder is ready, else why not.
  std::string Use(const std::string& folder) {
    if (!register_sql_parser_control()) return "the parser control could not be registered";
    const std::string grammar = folder + "/sql.gmr";
    if (!std::filesystem::exists(grammar)) {
      std::error_code error;
      std::filesystem::copy_file(std::string(VIEWS_TEST_DATA) + "/../../../data/sql.gmr", grammar, error);
      if (error) return error.message();
    }
    if (!set_) {
      const char* home = std::getenv("DALVO_HOME");
      previous_ = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
      set_ = true;
    }
    setenv("DALVO_HOME", folder.c_str(), 1);
    return "";
  }

 private:
  bool set_ = false;
  std::optional<std::string> previous_;
};

// The GUI started offscreen (once per run) with the tests' resource library.
inline void start_offscreen_gui() {
  if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
  tGUI::Get().SetResourceLibrary(test_resource_library());
}

// The expression windows' collection of columns as the program's start installs it, for as
// long as the object lives; the view dialogs read what it collected.
class tInstalledColumnsCollector {
 public:
  tInstalledColumnsCollector() : previous_(install_expression_columns_collector()) {}
  ~tInstalledColumnsCollector() { set_expression_columns_collector(previous_); }
  tInstalledColumnsCollector(const tInstalledColumnsCollector&) = delete;
  tInstalledColumnsCollector& operator=(const tInstalledColumnsCollector&) = delete;

 private:
  tExpressionColumnsCollector previous_;
};

// The orders model's parts, for the set-ups of the models built on it.
class tOrdersModelTest : public template_test::tTemplateTest {
 protected:
  // CUSTOMER, ORDERS and ITEM with their fields.
  void AddOrderEntities() {
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, tFieldRow{kCustId, "CUST_ID", "INTEGER", 0, 0, true, false});
    AddField(kCustomer, 2, tFieldRow{kCname, "CNAME", "VARCHAR(*)", 30});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, tFieldRow{kOrdId, "ORD_ID", "INTEGER", 0, 0, true, false});
    AddField(kOrders, 2, tFieldRow{kOrdCust, "CUST_ID", "INTEGER"});
    AddField(kOrders, 3, tFieldRow{kAmount, "AMOUNT", "INTEGER"});
    AddEntity(kItem, "ITEM");
    AddField(kItem, 1, tFieldRow{kItemId, "ITEM_ID", "INTEGER", 0, 0, true, false});
    AddField(kItem, 2, tFieldRow{kItemOrd, "ORD_ID", "INTEGER"});
    AddField(kItem, 3, tFieldRow{kQty, "QTY", "INTEGER"});
  }
  // PLACES (a customer's orders) and HOLDS (an order's items).
  void AddOrderRelations() {
    AddRelation(3001, kCustomer, kOrders, '1', {{kOrdCust, kCustId}}, {{"NAME", "PLACES"}});
    AddRelation(3002, kOrders, kItem, '1', {{kItemOrd, kOrdId}}, {{"NAME", "HOLDS"}});
  }
  // The path manager with the stored paths loaded and the limits the tests' paths are found
  // under.
  void LoadPathManager() {
    manager = model->GetPathManager();
    ASSERT_NE(manager, nullptr);
    manager->LoadPaths();
    model->PutSetting("MAX_PATH_L", "5");
    model->PutSetting("MAX_PATH_N", "9");
  }
  // The first path a search finds between the entities, added to the known paths.
  tPath* StorePath(int32_t from, int32_t to) {
    tRef<tPathList> found(manager->FindPaths(from, to));
    if (found) found->Release();  // FindPaths hands its reference over
    EXPECT_TRUE(found && found->Count() >= 1) << from << " to " << to;
    if (!found || found->Count() < 1) return nullptr;
    tPath* path = found->At(1);
    EXPECT_TRUE(manager->AddPath(path, 0));
    return path;
  }

  // The alias by which the path reaches its far end from the entity, as the column selection
  // lists the path.
  static std::string FarAlias(tPath* path, int32_t from) {
    return path->firstEnd == from ? path->childAlias.Str() : path->parentAlias.Str();
  }

  tPathManager* manager = nullptr;
};

class tViewModelTest : public tOrdersModelTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    AddOrderEntities();
    AddEntity(kEmployee, "EMPLOYEE");
    AddField(kEmployee, 1, tFieldRow{kEmpId, "EMP_ID", "INTEGER", 0, 0, true, false});
    AddField(kEmployee, 2, tFieldRow{kBossId, "BOSS_ID", "INTEGER"});
    AddField(kEmployee, 3, tFieldRow{kEname, "ENAME", "VARCHAR(*)", 30});
    AddOrderRelations();
    AddRelation(3003, kEmployee, kEmployee, '1', {{kBossId, kEmpId}}, {{"NAME", "LEADS"}});
    LoadPathManager();
    if (HasFatalFailure()) return;
    itemToCustomer = StorePath(kItem, kCustomer);
    ASSERT_NE(itemToCustomer, nullptr);
    tNumList self(true);
    self.Push(3003);
    tRef<tPath> boss(new tPath(self, kEmployee, kEmployee));
    ASSERT_TRUE(manager->AddPath(boss.Get(), 0));
    selfPath = boss.Get();
    previousEngine = set_template_engine(&Engine());
    ASSERT_TRUE(Engine().RunInitScript(model.Get()));
  }
  void TearDown() override {
    set_template_engine(previousEngine);
    tTemplateTest::TearDown();
  }

  int32_t AddView(const model_rows::tValues& values) { return AddObject(model->GetLogViewsDescr(), values); }
  void AddColumn(int32_t viewId, const model_rows::tValues& values) {
    tRef<tVFieldsDescr> set(new tVFieldsDescr(model.Get(), nullptr, viewId));
    const int32_t record = set->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> row(set->GetItem(record));
    for (const auto& [name, value] : values)
      EXPECT_TRUE(put_field_text(row.Get(), name, value.c_str())) << name << "=" << value;
    row->Flush();
  }
  // The view's statement by the BUILD template of its SQL style.
  std::string Statement(int32_t viewId, uint32_t options = kViewSqlBuild) {
    tRef<tLogView> view(new_log_view());
    EXPECT_TRUE(view->Build(viewId, model.Get(), nullptr, false));
    return view->BuildSqlStatement(options).Str();
  }

  tPath* itemToCustomer = nullptr;
  tPath* selfPath = nullptr;
  tTemplateEngine* previousEngine = nullptr;
};

// One stored view of the shared model: its record's values and its columns as the view
// editor stores them.
struct tViewCase {
  std::string name;
  int32_t base;
  model_rows::tValues view;
  std::vector<model_rows::tValues> columns;
};

// The views whose statements the MYSQL 5 templates build: plain columns, an expression with
// GROUP BY and ORDER BY DESC, an inner and an outer join over the stored path, a self join and
// all columns of an entity. The path identifiers are the fixture's.
inline std::vector<tViewCase> stored_view_cases(int32_t itemToCustomerPath, int32_t selfPathId) {
  const std::string path = id(itemToCustomerPath);
  const std::string self = id(selfPathId);
  return {
      {"plain_columns",
       kCustomer,
       {},
       {{{"I_FIELD", id(kCustId)}, {"I_ENTITY", id(kCustomer)}, {"NAME", "CUST_ID"}, {"NUMBER", "1"}},
        {{"I_FIELD", id(kCname)}, {"I_ENTITY", id(kCustomer)}, {"NAME", "CUSTOMER_NAME"}, {"NUMBER", "2"}}}},
      {"expression_group_order",
       kOrders,
       {},
       {{{"I_FIELD", id(kOrdCust)},
         {"I_ENTITY", id(kOrders)},
         {"NAME", "CUST_ID"},
         {"NUMBER", "1"},
         {"GROUP", "1"}},
        {{"NAME", "TOTAL"},
         {"EXPR", "SUM({N}ORDERS.AMOUNT)"},
         {"NUMBER", "2"},
         {"ORDER", "1"},
         {"S_OPTION", "T"}}}},
      {"inner_join_over_path",
       kItem,
       {},
       {{{"I_FIELD", id(kQty)}, {"I_ENTITY", id(kItem)}, {"NAME", "QTY"}, {"NUMBER", "1"}},
        {{"I_FIELD", id(kCname)}, {"I_PATH", path}, {"NAME", "CNAME"}, {"NUMBER", "2"}, {"ORDER", "1"}}}},
      {"outer_join_over_path",
       kItem,
       {{"JOINS_TYPE", "ITEM|ORDERS|1|"}},
       {{{"I_FIELD", id(kQty)}, {"I_ENTITY", id(kItem)}, {"NAME", "QTY"}, {"NUMBER", "1"}},
        {{"I_FIELD", id(kCname)}, {"I_PATH", path}, {"NAME", "CNAME"}, {"NUMBER", "2"}}}},
      {"self_join",
       kEmployee,
       {},
       {{{"I_FIELD", id(kEname)}, {"I_ENTITY", id(kEmployee)}, {"NAME", "ENAME"}, {"NUMBER", "1"}},
        {{"I_FIELD", id(kEname)}, {"I_PATH", self}, {"NAME", "BOSS_NAME"}, {"NUMBER", "2"}}}},
      {"all_columns_ordered",
       kCustomer,
       {{"ALL_FIELDS", "0|" + id(kCustomer) + "|"}},
       {{{"I_FIELD", id(kCname)},
         {"I_ENTITY", id(kCustomer)},
         {"NAME", "CNAME"},
         {"NUMBER", "1"},
         {"ORDER", "2"}}}},
  };
}

}  // namespace view_model

namespace view_dialog_test {

using template_dialog_test::click;
using template_dialog_test::enabled;
using template_dialog_test::list_lines;
using template_dialog_test::pump;
using template_dialog_test::select_line;
using template_test::tFieldRow;
using view_model::id;
using view_model::kAmount;
using view_model::kCname;
using view_model::kCustId;
using view_model::kCustomer;
using view_model::kItem;
using view_model::kItemId;
using view_model::kItemOrd;
using view_model::kOrdCust;
using view_model::kOrders;
using view_model::kOrdId;
using view_model::kQty;
using view_model::start_offscreen_gui;

// One stored view element as the tests compare it.
struct tElement {
  int32_t field = 0;
  int32_t path = 0;
  int32_t number = 0;
  bool operator==(const tElement&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const tElement& row) {
  return out << "{f" << row.field << " p" << row.path << " n" << row.number << "}";
}

// A multiple-selection list's line chosen with a click: the caret on it, its state flipped,
// the notice the list sends.
inline void click_line(tListBox* list, int32_t line) {
  list->SetCaretIndex(line);
  list->SetItemSelected(line, !list->IsSelected(line));
  SendMessageA(GetParent(list->GetHandle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
}

inline void double_click(tListBox* list) {
  SendMessageA(GetParent(list->GetHandle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
}

// The column selection dialog's answer: the entity line, the path line and the column line
// chosen (with a click, as in either selection mode), then OK.
inline tModalScripts::tScript pick_column(const std::string& entity, const std::string& path,
                                          const std::string& column) {
  return [=](tDialog& running) {
    auto& picker = static_cast<tAddFieldsDialog&>(running);
    select_line(picker.GetEntityList(), picker.GetEntityList()->FindString(tStr(entity.c_str()), 0, false));
    select_line(picker.GetPathList(), picker.GetPathList()->FindString(tStr(path.c_str()), 0, false));
    tListBox* columns = picker.GetColumnList();
    const int32_t line = columns->FindString(tStr(column.c_str()), 0, false);
    ASSERT_GT(line, 0) << column;
    click_line(columns, line);
    click(picker.GetOkButton());
  };
}

inline std::string window_text(tWindow* window) {
  char text[512] = {};
  GetWindowTextA(window->GetHandle(), text, sizeof text);
  return text;
}

class tViewDialogTest : public view_model::tOrdersModelTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    start_offscreen_gui();
    mainView = std::make_unique<tRecordingMainView>(temp.Path() + "/dalvo.ini");
    AddOrderEntities();
    AddOrderRelations();
    LoadPathManager();
    if (HasFatalFailure()) return;
    toCustomer = StorePath(kOrders, kCustomer);
    ASSERT_NE(toCustomer, nullptr);
    pathAlias = FarAlias(toCustomer, kOrders);
    viewId = AddView("V_ORDERS");
  }
  void TearDown() override {
    view.Reset(nullptr);
    mainView.reset();
    tTemplateTest::TearDown();
  }

  int32_t AddView(const std::string& name, int32_t base = kOrders) {
    return AddObject(model->GetLogViewsDescr(),
                     {{"V_NAME", name}, {"I_ENTITY", id(base)}, {"AUTO_SQL", "T"}});
  }
  // The logical view of a view as its dialogs get it: every entity, the select list loaded.
  tLogView* Build(int32_t which, int32_t kind = kViewSelectList) {
    view.Reset(new_log_view());
    EXPECT_TRUE(view->Build(which, model.Get(), nullptr, true));
    view->SetListKind(kind);
    view->LoadColumns(tStr(tLogView::GetNumberTag(kind)), kind);
    return view.Get();
  }
  // The view's stored elements, in record order.
  std::vector<tElement> Elements(int32_t which) {
    std::vector<tElement> rows;
    tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(which, nullptr));
    for (int32_t r = set->First(); r > 0; r = set->Skip(r, 1)) {
      tRef<tDescriptor> row(set->GetItem(r));
      rows.push_back({field_long(row.Get(), "I_FIELD"), field_long(row.Get(), "I_PATH"),
                      field_long(row.Get(), "NUMBER")});
    }
    return rows;
  }
  std::string ViewField(int32_t which, const char* field) {
    tRef<tDescriptor> row(model->GetLogViewById(which));
    return field_text(row.Get(), field).Str();
  }

  // The grab of a window, checked for ink in the areas given (dialog units of the dialog).
  std::string Grab(tDialog* dialog, const std::string& name, const std::vector<tRect>& inkAreas) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "dalvo_view_dialog_grabs";
    if (const char* wanted = std::getenv("VIEW_DIALOG_GRABS"); wanted != nullptr && *wanted != 0)
      folder = wanted;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    EXPECT_TRUE(win32_grab_window(dialog->GetHandle(), path.c_str()));
    const QImage image(QString::fromStdString(path));
    EXPECT_FALSE(image.isNull()) << path;
    if (image.isNull()) return path;
    const tRect outer = dialog->GetWindowArea();
    EXPECT_GE(image.width(), outer.width - 2) << path;
    EXPECT_GE(image.height(), outer.height - 2) << path;
    for (const tRect& units : inkAreas) {
      const tRect area = dialog->DialogUnitsToArea(units.x, units.y, units.width, units.height);
      int dark = 0;
      for (int y = area.y; y < area.y + area.height && y < image.height(); ++y)
        for (int x = area.x; x < area.x + area.width && x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 100) ++dark;
      EXPECT_GT(dark, 10) << path << " at " << units.x << "," << units.y;
    }
    return path;
  }

  view_model::tInstalledColumnsCollector collector;
  std::unique_ptr<tRecordingMainView> mainView;
  tPath* toCustomer = nullptr;
  std::string pathAlias;
  int32_t viewId = 0;
  tRef<tLogView> view;
};

}  // namespace view_dialog_test
