#pragma once
// The model the logical-view tests share: a MYSQL 5 model of four entities made as the program
// makes them (customers, their orders, the orders' items, employees with their boss), the three
// relationships between them, a stored path from the items to the customers over two
// relationships, a stored self-relationship path of the employees, and the template engine the
// VIEW templates run in. Views and their columns are appended as the view browser appends them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "model/path_manager.h"
#include "model/script_services.h"
#include "tests/codegen/template_fixture.h"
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

class tViewModelTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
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
    AddEntity(kEmployee, "EMPLOYEE");
    AddField(kEmployee, 1, tFieldRow{kEmpId, "EMP_ID", "INTEGER", 0, 0, true, false});
    AddField(kEmployee, 2, tFieldRow{kBossId, "BOSS_ID", "INTEGER"});
    AddField(kEmployee, 3, tFieldRow{kEname, "ENAME", "VARCHAR(*)", 30});
    AddRelation(3001, kCustomer, kOrders, '1', {{kOrdCust, kCustId}}, {{"NAME", "PLACES"}});
    AddRelation(3002, kOrders, kItem, '1', {{kItemOrd, kOrdId}}, {{"NAME", "HOLDS"}});
    AddRelation(3003, kEmployee, kEmployee, '1', {{kBossId, kEmpId}}, {{"NAME", "LEADS"}});
    manager = model->GetPathManager();
    ASSERT_NE(manager, nullptr);
    manager->LoadPaths();
    model->PutSetting("MAX_PATH_L", "5");
    model->PutSetting("MAX_PATH_N", "9");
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

  tPathManager* manager = nullptr;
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
