#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_views.h"
#include "model/path_manager.h"
#include "tests/compare/merge/merge_scenario_fixture.h"
#include "tests/compare/merge/view_merge_fixture.h"

namespace merge_view_test {

namespace {

using namespace view_merge_test;

const tSideIds kSource{11, 500, 250, 4, 7, 0, 5, 40};
const tSideIds kTarget{30, 700, 270, 9, 0, 0, 10, 80};

class MergeViewTest : public tViewMergeFixture {
 protected:
  void MakeBoth(const tSideIds& source = kSource, const tSideIds& target = kTarget,
                const tSideKnobs& targetKnobs = {}) {
    MakeSide(source);
    OnCompared([&] { MakeSide(target, targetKnobs); });
    if (HasFatalFailure()) return;
    MakeCompare();
    steps = std::make_unique<tMergeSteps>(compare.Get(), &log);
    merge = std::make_unique<tViewMerge>(compare.Get(), steps.get(), &log);
  }
  void TearDown() override {
    merge.reset();
    steps.reset();
    tViewMergeFixture::TearDown();
  }
  // A compared view object as the comparison makes one.
  static tRef<tModelCompareObject> ViewObject(int32_t status, int32_t action, int32_t currentId,
                                              int32_t comparedId) {
    tRef<tModelCompareObject> object(new tModelCompareView);
    object->kind = "View";
    object->status = status;
    object->action = action;
    object->currentId = currentId;
    object->comparedId = comparedId;
    return object;
  }
  static std::string Id(int32_t value) { return std::to_string(value); }
  // "V_NAME:NUMBER" of every view, in NUMBER order.
  static std::vector<std::string> Views(tDataModel* of) {
    std::vector<std::string> rows;
    tRef<tEntityLogViewsDescr> views(new tEntityLogViewsDescr(of));
    tRef<tTableDescr> ordered(views->GetSiblings(views->First()));
    for (int32_t record = ordered->First(); record > 0; record = ordered->Skip(record, 1)) {
      tRef<tDescriptor> row(ordered->GetItem(record));
      rows.push_back(text_of(row.Get(), "V_NAME") + ":" + text_of(row.Get(), "NUMBER"));
    }
    return rows;
  }

  std::unique_ptr<tMergeSteps> steps;
  std::unique_ptr<tViewMerge> merge;
};

// A view over a join path that the target lacks, at NUMBER 2 of its model, added to a model with
// four views: it becomes number 2 behind the others' renumbering, its columns point at the
// target's objects, the path is made there, and its all-fields list is rebuilt.
TEST_F(MergeViewTest, AddedViewOverAPathMakesThePathAndTakesItsPlace) {
  MakeBoth();
  if (HasFatalFailure()) return;
  // Source: V_OTHER is number 1, V_MAIN number 2.
  const int32_t view =
      AddView({{"V_NAME", "V_MAIN"},
               {"I_ENTITY", Id(kSource.entityBase + kCustomer)},
               {"ALL_FIELDS", "0|-" + Id(kSource.otherView) + "|" + Id(kSource.path) + "|0|"},
               {"WHERE", " ORDERS.PRICE > 0 "}});
  AddColumn(view, {{"NAME", "OC"},
                   {"I_ENTITY", Id(kSource.otherView)},
                   {"I_VFIELD", Id(kSource.nextColumn)},
                   {"NUMBER", "1"}});
  AddColumn(view, {{"NAME", "PRICE"},
                   {"I_PATH", Id(kSource.path)},
                   {"I_FIELD", Id(kSource.fieldBase + kPrice)},
                   {"NUMBER", "2"}});
  AddColumn(view,
            {{"NAME", "UNUSED"}, {"I_PATH", Id(kSource.path)}, {"I_FIELD", Id(kSource.fieldBase + kQty)}});
  OnCompared([&] {
    for (const char* name : {"V_A", "V_B", "V_C"}) AddView({{"V_NAME", name}});
  });
  ASSERT_EQ(Views(other.Get()), (std::vector<std::string>{"V_OTHER:1", "V_A:2", "V_B:3", "V_C:4"}));
  const int32_t pathsBefore = other->GetPathManager()->KnownPaths().Count();

  tRef<tModelCompareObject> object = ViewObject(kCompareAdded, kCompareApplyToCompared, view, 0);
  merge->Merge(object.Get());

  EXPECT_EQ(log.lines, std::vector<std::string>{"Adding View V_MAIN to Model: Branch ..."});
  EXPECT_EQ(Views(other.Get()),
            (std::vector<std::string>{"V_OTHER:1", "V_MAIN:2", "V_A:3", "V_B:4", "V_C:5"}));
  const int32_t added = ViewNamed(other.Get(), "V_MAIN");
  ASSERT_GT(added, 0);
  tRef<tDescriptor> row(other->GetLogViewById(added));
  EXPECT_EQ(long_of(row.Get(), "I_ENTITY"), kTarget.entityBase + kCustomer);
  EXPECT_EQ(text_of(row.Get(), "WHERE"), "ORDERS.PRICE > 0");
  ASSERT_EQ(other->GetPathManager()->KnownPaths().Count(), pathsBefore + 1);
  tRef<tDescriptor> price = ColumnNamed(other.Get(), added, "PRICE");
  ASSERT_TRUE(price);
  const int32_t madePath = long_of(price.Get(), "I_PATH");
  tPath* path = other->GetPathManager()->FindPath(madePath);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(std::string(path->RelationListText().Str()), Id(kTarget.relationBase + 1) + "|");
  EXPECT_EQ(long_of(price.Get(), "I_FIELD"), kTarget.fieldBase + kPrice);
  EXPECT_EQ(text_of(row.Get(), "ALL_FIELDS"), "0|-" + Id(kTarget.otherView) + "|" + Id(madePath) + "|0|");
  // Columns that take no part are not copied; the places run from 1.
  EXPECT_EQ(Columns(other.Get(), added), (std::vector<std::string>{"OC 1/0/0", "PRICE 2/0/0"}));
  tRef<tDescriptor> oc = ColumnNamed(other.Get(), added, "OC");
  EXPECT_EQ(long_of(oc.Get(), "I_VIEW"), added);
  EXPECT_EQ(long_of(oc.Get(), "I_VFIELD"), kTarget.nextColumn);
}

// Views that cannot or need not carry columns: a base entity without a counterpart (one red line,
// nothing added) and a view without a base entity (row, SQL and clauses, no columns, no list).
TEST_F(MergeViewTest, AddedViewWithoutBaseEntityOrCounterpart) {
  // ITEM has no counterpart: the target calls it LINE.
  tSideKnobs line;
  line.itemName = "LINE";
  MakeBoth(kSource, kTarget, line);
  if (HasFatalFailure()) return;
  const int32_t onItem = AddView({{"V_NAME", "V_GONE"}, {"I_ENTITY", Id(kSource.entityBase + kItem)}});
  const int32_t plain = AddView({{"V_NAME", "V_PLAIN"},
                                 {"AUTO_SQL", "F"},
                                 {"SQL", "SELECT 1"},
                                 {"HAVING", "COUNT(*) > 1"},
                                 {"ALL_FIELDS", "0|" + Id(kSource.entityBase + kCustomer) + "|"}});
  AddColumn(plain, {{"NAME", "X"}, {"EXPR", "1"}, {"NUMBER", "1"}});
  tRef<tModelCompareObject> gone = ViewObject(kCompareAdded, kCompareApplyToCompared, onItem, 0);
  merge->Merge(gone.Get());
  EXPECT_EQ(log.lines, std::vector<std::string>{
                           "red: Error: Cannot Add View V_GONE in Model: Branch ,Entity ITEM not found"});
  EXPECT_EQ(ViewNamed(other.Get(), "V_GONE"), 0);

  log.lines.clear();
  tRef<tModelCompareObject> object = ViewObject(kCompareAdded, kCompareApplyToCompared, plain, 0);
  merge->Merge(object.Get());
  const int32_t added = ViewNamed(other.Get(), "V_PLAIN");
  ASSERT_GT(added, 0);
  tRef<tDescriptor> row(other->GetLogViewById(added));
  EXPECT_EQ(text_of(row.Get(), "SQL"), "SELECT 1");
  EXPECT_EQ(text_of(row.Get(), "HAVING"), "COUNT(*) > 1");
  EXPECT_EQ(text_of(row.Get(), "ALL_FIELDS"), "");
  EXPECT_TRUE(Columns(other.Get(), added).empty());
}

// A modified view whose definition differs: the source has PRICE (selected) and QTY (ordered
// only), the target QTY (ordered) and TOTAL (selected). QTY is matched by name in its role and
// kept, PRICE is added, TOTAL goes; the places run from 1 without gaps. A stored statement
// (AUTO_SQL "F") is copied and the flag with it.
TEST_F(MergeViewTest, DefinitionReappliedOnAModifiedView) {
  MakeBoth();
  if (HasFatalFailure()) return;
  const std::string orders = Id(kSource.entityBase + kOrders);
  const int32_t view = AddView(
      {{"V_NAME", "V_SALES"}, {"I_ENTITY", orders}, {"AUTO_SQL", "F"}, {"SQL", "SELECT PRICE FROM ORDERS"}});
  AddColumn(view, {{"NAME", "PRICE"},
                   {"I_ENTITY", orders},
                   {"I_FIELD", Id(kSource.fieldBase + kPrice)},
                   {"NUMBER", "1"}});
  AddColumn(
      view,
      {{"NAME", "QTY"}, {"I_ENTITY", orders}, {"I_FIELD", Id(kSource.fieldBase + kQty)}, {"ORDER", "1"}});
  int32_t targetView = 0;
  int32_t keptQty = 0;
  const std::string targetOrders = Id(kTarget.entityBase + kOrders);
  OnCompared([&] {
    targetView = AddView({{"V_NAME", "V_SALES"}, {"I_ENTITY", targetOrders}});
    keptQty = AddColumn(targetView, {{"NAME", "QTY"},
                                     {"I_ENTITY", targetOrders},
                                     {"I_FIELD", Id(kTarget.fieldBase + kQty)},
                                     {"ORDER", "1"}});
    AddColumn(targetView, {{"NAME", "TOTAL"},
                           {"I_ENTITY", targetOrders},
                           {"I_FIELD", Id(kTarget.fieldBase + kPrice)},
                           {"NUMBER", "3"}});
  });
  tRef<tModelCompareObject> object = ViewObject(kCompareModified, kCompareApplyToCompared, view, targetView);
  object->AddProperty("SQL", "SELECT PRICE FROM ORDERS", "");
  object->AddProperty("NUMBER", "1", "2");
  merge->Merge(object.Get());

  EXPECT_EQ(Columns(other.Get(), targetView), (std::vector<std::string>{"QTY 0/1/0", "PRICE 1/0/0"}));
  EXPECT_EQ(Views(other.Get()), (std::vector<std::string>{"V_SALES:1", "V_OTHER:2"}));
  tRef<tDescriptor> qty = ColumnNamed(other.Get(), targetView, "QTY");
  EXPECT_EQ(long_of(qty.Get(), "IDENTIFIER"), keptQty);
  tRef<tDescriptor> price = ColumnNamed(other.Get(), targetView, "PRICE");
  EXPECT_EQ(long_of(price.Get(), "I_FIELD"), kTarget.fieldBase + kPrice);
  tRef<tDescriptor> row(other->GetLogViewById(targetView));
  EXPECT_EQ(text_of(row.Get(), "SQL"), "SELECT PRICE FROM ORDERS");
  EXPECT_EQ(text_of(row.Get(), "AUTO_SQL"), "F");
  EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
    return line.rfind("Modify View V_SALES::", 0) == 0;
  }));
  EXPECT_TRUE(std::none_of(log.lines.begin(), log.lines.end(),
                           [](const std::string& line) { return line.rfind("red: ", 0) == 0; }));
}

// An added automatic view: the columns its WHERE and HAVING texts name are marked in the target
// as the view editor marks them, over the target's fields.
TEST_F(MergeViewTest, AddedAutomaticViewMarksTheColumnsOfItsClauses) {
  MakeBoth();
  if (HasFatalFailure()) return;
  const std::string customer = Id(kSource.entityBase + kCustomer);
  const int32_t view = AddView({{"V_NAME", "V_NAMED"},
                                {"I_ENTITY", customer},
                                {"WHERE", "CUSTOMER.CNAME = 'X'"},
                                {"JOINS_TYPE", "1"}});
  AddColumn(view, {{"NAME", "CUST_ID"},
                   {"I_ENTITY", customer},
                   {"I_FIELD", Id(kSource.fieldBase + kCustId)},
                   {"NUMBER", "1"}});
  tRef<tModelCompareObject> object = ViewObject(kCompareAdded, kCompareApplyToCompared, view, 0);
  merge->Merge(object.Get());
  const int32_t added = ViewNamed(other.Get(), "V_NAMED");
  ASSERT_GT(added, 0);
  tRef<tVFieldsDescr> columns(other->NewViewFieldsDescr(added, nullptr));
  std::vector<std::string> marked;
  for (int32_t record = columns->First(); record > 0; record = columns->Skip(record, 1)) {
    tRef<tDescriptor> column(columns->GetItem(record));
    if (text_of(column.Get(), "WHERE") == "T")
      marked.push_back(text_of(column.Get(), "I_ENTITY") + "." + text_of(column.Get(), "I_FIELD"));
  }
  EXPECT_EQ(marked, std::vector<std::string>{Id(kTarget.entityBase + kCustomer) + "." +
                                             Id(kTarget.fieldBase + kCname)});
  tRef<tDescriptor> row(other->GetLogViewById(added));
  EXPECT_EQ(text_of(row.Get(), "JOINS_TYPE"), "1");
}

// The connection of an added view names the target's connection of the same name, and none when
// the target has no such connection: never the source model's identifier.
TEST_F(MergeViewTest, AddedViewsConnectionIsMatchedByName) {
  MakeBoth();
  if (HasFatalFailure()) return;
  const int32_t main = AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "MAIN_CONN"}});
  const int32_t lost = AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "LOST_CONN"}});
  int32_t targetMain = 0;
  OnCompared([&] {
    // The helpers work on the compared model here.
    AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "SPARE_CONN"}});
    targetMain = AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "MAIN_CONN"}});
  });
  ASSERT_NE(main, targetMain);
  const std::string customer = Id(kSource.entityBase + kCustomer);
  struct tCase {
    const char* view;
    int32_t connection;
    int32_t expectedConnection;
  };
  // LOST_CONN has the identifier of the target's SPARE_CONN: a copied identifier would name it.
  const std::vector<tCase> cases{{"V_REMOTE", main, targetMain}, {"V_LOST", lost, 0}};
  for (const tCase& c : cases) {
    const int32_t view =
        AddView({{"V_NAME", c.view}, {"I_ENTITY", customer}, {"I_CONNECT", Id(c.connection)}});
    tRef<tModelCompareObject> object = ViewObject(kCompareAdded, kCompareApplyToCompared, view, 0);
    merge->Merge(object.Get());
    const int32_t added = ViewNamed(other.Get(), c.view);
    ASSERT_GT(added, 0) << c.view;
    tRef<tDescriptor> row(other->GetLogViewById(added));
    EXPECT_EQ(long_of(row.Get(), "I_CONNECT"), c.expectedConnection) << c.view;
  }
}

// An automatic view whose base entity has no counterpart: the Modify line, one red line, and the
// target view keeps its columns.
TEST_F(MergeViewTest, ModifiedAutomaticViewWithoutCounterpartKeepsItsColumns) {
  // ITEM has no counterpart: the target calls it LINE.
  tSideKnobs line;
  line.itemName = "LINE";
  MakeBoth(kSource, kTarget, line);
  if (HasFatalFailure()) return;
  const int32_t view = AddView({{"V_NAME", "V_ITEMS"}, {"I_ENTITY", Id(kSource.entityBase + kItem)}});
  int32_t targetView = 0;
  OnCompared([&] {
    targetView = AddView({{"V_NAME", "V_ITEMS"}, {"I_ENTITY", Id(kTarget.entityBase + kItem)}});
    AddColumn(targetView, {{"NAME", "TOTAL"},
                           {"I_ENTITY", Id(kTarget.entityBase + kItem)},
                           {"I_FIELD", Id(kTarget.fieldBase + kTotal)},
                           {"NUMBER", "1"}});
  });
  tRef<tDescriptor> source(model->GetLogViewById(view));
  tRef<tDescriptor> target(other->GetLogViewById(targetView));
  merge->ApplyViewDefinition(source.Get(), target.Get(), model.Get(), other.Get());
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].rfind("Modify View V_ITEMS::", 0), 0u) << log.lines[0];
  EXPECT_EQ(log.lines[1], "red: Error: Cannot Add View V_ITEMS in Model: Branch ,Entity ITEM not found");
  EXPECT_EQ(Columns(other.Get(), targetView), std::vector<std::string>{"TOTAL 1/0/0"});
}

// The field objects of a modified view: an ignored addition stays out; an ignored modification
// takes the view's action.
TEST_F(MergeViewTest, ViewFieldObjectsFollowTheViewUnlessIgnoredAdditions) {
  MakeBoth();
  if (HasFatalFailure()) return;
  struct tCase {
    int32_t status;
    int32_t expectedAction;
  };
  const std::vector<tCase> cases{{kCompareAdded, kCompareIgnore},
                                 {kCompareDeleted, kCompareIgnore},
                                 {kCompareModified, kCompareApplyToCompared}};
  tRef<tModelCompareObject> view =
      ViewObject(kCompareModified, kCompareApplyToCompared, kSource.otherView, kTarget.otherView);
  for (const tCase& c : cases) {
    tRef<tModelCompareObject> field(new tModelCompareObject);
    field->kind = "View Field";
    field->status = c.status;
    field->action = kCompareIgnore;
    merge->MergeViewField(field.Get(), view.Get());
    EXPECT_EQ(field->action, c.expectedAction) << c.status;
  }
}

// Deletion on either side by the action.
TEST_F(MergeViewTest, DeletionByStatusAndAction) {
  MakeBoth();
  if (HasFatalFailure()) return;
  tRef<tModelCompareObject> fromCurrent =
      ViewObject(kCompareAdded, kCompareApplyToCurrent, kSource.otherView, 0);
  merge->Merge(fromCurrent.Get());
  EXPECT_EQ(ViewNamed(model.Get(), "V_OTHER"), 0);
  tRef<tModelCompareObject> fromCompared =
      ViewObject(kCompareDeleted, kCompareApplyToCompared, 0, kTarget.otherView);
  merge->Merge(fromCompared.Get());
  EXPECT_EQ(ViewNamed(other.Get(), "V_OTHER"), 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Removing View V_OTHER from Model: Shop ...",
                                                 "Removing View V_OTHER from Model: Branch ..."}));
}

// The whole path of a view over a join path into a model that lacks the path: the merged model
// stays sound for its integrity check and its create script, with the view, runs on a server.
class tViewScenarioFixture : public tViewMergeFixtureOn<merge_scenario::tMergeScenarioTest> {
 protected:
  // Both sides made, and in the current model the view V_SALES over CUSTOMER with CNAME and,
  // over the join path, PRICE; the view's identifier (0 after a fatal failure).
  int32_t MakeSalesView() {
    MakeSide(kSource);
    OnCompared([&] { MakeSide(kTarget); });
    if (HasFatalFailure()) return 0;
    const std::string customer = std::to_string(kSource.entityBase + kCustomer);
    const std::string path = std::to_string(kSource.path);
    const int32_t view =
        AddView({{"V_NAME", "V_SALES"}, {"I_ENTITY", customer}, {"ALL_FIELDS", path + "|0|"}});
    AddColumn(view, {{"NAME", "CNAME"},
                     {"I_ENTITY", customer},
                     {"I_FIELD", std::to_string(kSource.fieldBase + kCname)},
                     {"NUMBER", "1"}});
    AddColumn(view, {{"NAME", "PRICE"},
                     {"I_PATH", path},
                     {"I_FIELD", std::to_string(kSource.fieldBase + kPrice)},
                     {"NUMBER", "2"}});
    return view;
  }
};

class MergeViewScenarioTest : public tViewScenarioFixture {};

TEST_F(MergeViewScenarioTest, ViewOverAPathMergedIntoAModelWithoutThePath) {
  const int32_t view = MakeSalesView();
  if (HasFatalFailure()) return;
  const std::string path = std::to_string(kSource.path);
  AddColumn(view, {{"NAME", "QTY"},
                   {"I_PATH", path},
                   {"I_FIELD", std::to_string(kSource.fieldBase + kQty)},
                   {"ORDER", "1"}});
  // The comparison as the dialog builds it, and the merge driver with the view merge in its
  // view slot: the view, only in the current model, is carried over by default.
  tRef<tModelCompare> built = Build();
  tMergeDriver driver(built.Get(), &window, tMergeRoutines());
  tMergeSteps steps(built.Get(), driver.Log());
  tViewMerge merge(built.Get(), &steps, driver.Log());
  tMergeRoutines routines;
  merge.Install(routines);
  ASSERT_TRUE(routines.view);
  driver.SetRoutines(std::move(routines));
  ASSERT_EQ(driver.Run(), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);

  EXPECT_TRUE(window.Has("Adding View V_SALES to Model: Branch ..."))
      << ::testing::PrintToString(window.lines);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  const int32_t added = ViewNamed(other.Get(), "V_SALES");
  ASSERT_GT(added, 0);
  EXPECT_EQ(Columns(other.Get(), added),
            (std::vector<std::string>{"QTY 0/1/0", "CNAME 1/0/0", "PRICE 2/0/0"}));
  tRef<tDescriptor> price = ColumnNamed(other.Get(), added, "PRICE");
  tRef<tDescriptor> row(other->GetLogViewById(added));
  EXPECT_EQ(text_of(row.Get(), "ALL_FIELDS"), text_of(price.Get(), "I_PATH") + "|0|");
  ExpectIntegrityClean();
  ExpectScriptRunsOnMariaDb(other.Get(), "h7_view_over_path");
}

}  // namespace

namespace {

// The whole merge either way, as the compare dialog runs it: a view over a join path only in the
// current model and a view only in the compared model, every action in one direction; a second
// comparison then finds no difference, and both models pass the integrity check.
class MergeViewBothWaysTest : public tViewScenarioFixture, public ::testing::WithParamInterface<int32_t> {};

TEST_P(MergeViewBothWaysTest, WholeMergeLeavesNoViewDifference) {
  MakeSalesView();
  if (HasFatalFailure()) return;
  OnCompared([&] {
    const int32_t old =
        AddView({{"V_NAME", "V_OLD"}, {"I_ENTITY", std::to_string(kTarget.entityBase + kOrders)}});
    AddColumn(old, {{"NAME", "QTY"},
                    {"I_ENTITY", std::to_string(kTarget.entityBase + kOrders)},
                    {"I_FIELD", std::to_string(kTarget.fieldBase + kQty)},
                    {"NUMBER", "1"}});
  });
  compare_test::tCompareRun run;
  run.domains = false;
  run.procedures = false;
  tRef<tModelCompare> built = Build(run);
  SetEveryAction(*built, GetParam());
  ASSERT_EQ(Merge(*built), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  EXPECT_EQ(Remaining(run), "") << "the merged models still differ";
  const bool intoCompared = GetParam() == kCompareApplyToCompared;
  for (tDataModel* of : {model.Get(), other.Get()}) {
    EXPECT_EQ(ViewNamed(of, "V_SALES") > 0, intoCompared);
    EXPECT_EQ(ViewNamed(of, "V_OLD") > 0, !intoCompared);
  }
  ExpectIntegrityClean();
}

INSTANTIATE_TEST_SUITE_P(Directions, MergeViewBothWaysTest,
                         ::testing::Values(kCompareApplyToCompared, kCompareApplyToCurrent),
                         [](const auto& test) {
                           return std::string(test.param == kCompareApplyToCompared ? "into_compared"
                                                                                    : "into_current");
                         });

}  // namespace

}  // namespace merge_view_test
