// The view SQL commands: a stored statement as it is, and a built view through the logical-view
// interface (a double here, standing for the logical-view machinery).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codegen/template_fixture.h"
#include "views/log_view.h"

namespace view_commands_test {

namespace {

// Answers a fixed statement and two items; remembers how it was built.
class tViewDouble : public tLogView {
 public:
  bool Build(int32_t viewId, tDataModel*, const tNumList* entities, bool allEntities) override {
    built.push_back(viewId);
    lastEntities = entities;
    lastAll = allEntities;
    return true;
  }
  tTmpStr BuildSqlStatement(uint32_t options) override {
    lastOptions = options;
    return tTmpStr("SELECT `A`.`ID` FROM `A`");
  }
  std::vector<tSqlUpdItem> BuildUpdateItems() override {
    tSqlUpdItem orders;
    orders.entityName = "ORDERS";
    orders.viewTableName = "o";
    orders.keyPairs = {{"ID", "ORDER_ID"}, {"LINE", "LINE_NO"}};
    orders.updatePairs = {{"QTY", "AMOUNT"}};
    orders.insertPairs = {{"ID", "ORDER_ID"}, {"LINE", "LINE_NO"}, {"QTY", "AMOUNT"}};
    orders.depth = 2;
    tSqlUpdItem keyless;
    keyless.entityName = "NOTES";
    keyless.viewTableName = "NOTES";
    return {orders, keyless};
  }

  static std::vector<int32_t> built;
  static const tNumList* lastEntities;
  static bool lastAll;
  static uint32_t lastOptions;
};
std::vector<int32_t> tViewDouble::built;
const tNumList* tViewDouble::lastEntities = nullptr;
bool tViewDouble::lastAll = true;
uint32_t tViewDouble::lastOptions = 99;

class ViewCommandsTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    tViewDouble::built.clear();
    previousMaker = set_log_view_maker([]() -> tLogView* { return new tViewDouble; });
    AddRow(model_rows::kVew,
           {{"IDENTIFIER", "801"}, {"NAME", "STORED"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1 FROM DUAL"}});
    AddRow(model_rows::kVew, {{"IDENTIFIER", "802"}, {"NAME", "BUILT"}, {"AUTO_SQL", "T"}});
  }
  void TearDown() override {
    set_log_view_maker(previousMaker);
    tTemplateTest::TearDown();
  }
  tLogViewMaker previousMaker = nullptr;
};

TEST_F(ViewCommandsTest, StoredAndBuiltStatements) {
  EXPECT_EQ(Answer("_sql_statement 801"), "SELECT 1 FROM DUAL");
  EXPECT_EQ(Answer("_sql_updates 801"), "");
  EXPECT_TRUE(tViewDouble::built.empty());  // a stored statement builds nothing

  EXPECT_EQ(Answer("_sql_statement 802"), "SELECT `A`.`ID` FROM `A`");
  EXPECT_EQ(tViewDouble::lastOptions, kViewSqlCreate);
  EXPECT_EQ(tViewDouble::lastEntities, nullptr);
  EXPECT_FALSE(tViewDouble::lastAll);
  EXPECT_EQ(Answer("_sql_updates 802"),
            "ORDERS o 4 ID ORDER_ID LINE LINE_NO 2 QTY AMOUNT 6 ID ORDER_ID LINE LINE_NO QTY AMOUNT 2 "
            "NOTES NOTES 0 0 0 0");
  EXPECT_EQ(tViewDouble::built, (std::vector<int32_t>{802, 802}));

  EXPECT_EQ(Answer("_sql_statement 999"), "");
  EXPECT_EQ(Answer("_sql_updates 999"), "");
  for (const char* script : {"_sql_statement", "_sql_updates 1 2"})
    EXPECT_FALSE(Eval(script).first) << script;

  // Without the logical-view machinery a built view has no statement yet.
  set_log_view_maker(nullptr);
  EXPECT_EQ(Answer("_sql_statement 802"), "");
  EXPECT_EQ(Answer("_sql_updates 802"), "");
}

}  // namespace

}  // namespace view_commands_test
