// The texts prepared for the model report: view statements, trigger and procedure code and the
// column names of alternate keys, written for the objects the named report shows in detail, at
// most once per reports dialog run, without making an unchanged table count as changed.

#include "app/reports/report_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reports/model_report.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "model/script_services.h"
#include "tests/codegen/template_fixture.h"

namespace report_data_test {

namespace {

using template_test::tFieldRow;

constexpr int32_t kShop = 1012;   // the entity the Entities topic lists
constexpr int32_t kStore = 1013;  // an entity the topic leaves out
constexpr int32_t kFieldA = 2007;
constexpr int32_t kFieldB = 2008;
constexpr int32_t kStoreId = 2020;

class ReportDataTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kShop, "SHOP");
    AddField(kShop, 1, tFieldRow{kFieldA, "A", "INTEGER", 0, 0, true, false});
    AddField(kShop, 2, tFieldRow{kFieldB, "B", "VARCHAR(*)", 20});
    AddEntity(kStore, "STORE");
    AddField(kStore, 1, tFieldRow{kStoreId, "STORE_ID", "INTEGER", 0, 0, true, false});
    previousEngine = set_template_engine(&Engine());
    modelReport.Reset(new tCrystalModelReport(model.Get()));
  }
  void TearDown() override {
    modelReport.Reset(nullptr);
    set_template_engine(previousEngine);
    tTemplateTest::TearDown();
  }

  // A view on the entity with one column of its field, appended as the view browser appends one.
  void AddView(int32_t id, int32_t entity, int32_t field, const model_rows::tValues& values) {
    NextIdentifier(ID_ENTV, id);
    model_rows::tValues all{{"V_NAME", "V_" + std::to_string(id)}, {"I_ENTITY", std::to_string(entity)}};
    all.insert(all.end(), values.begin(), values.end());
    ASSERT_EQ(AddObject(model->GetLogViewsDescr(), all), id);
    tRef<tVFieldsDescr> columns(new tVFieldsDescr(model.Get(), nullptr, id));
    const int32_t record = columns->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> column(columns->GetItem(record));
    const model_rows::tValues columnValues{{"I_FIELD", std::to_string(field)},
                                           {"I_ENTITY", std::to_string(entity)},
                                           {"NAME", "COL_" + std::to_string(id)},
                                           {"NUMBER", "1"}};
    for (const auto& [name, value] : columnValues)
      EXPECT_TRUE(put_field_text(column.Get(), name, value.c_str()));
    column->Flush();
  }
  int32_t AddProcedure(int32_t id, const model_rows::tValues& values) {
    NextIdentifier(ID_PRC, id);
    return AddObject(model->GetProceduresDescr(), values);
  }
  int32_t AddAlternateKey(int32_t id, int32_t entity, const std::string& columns) {
    NextIdentifier(ID_AK, id);
    tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(entity));
    return AddObject(keys.Get(), {{"NAME", "AK_" + std::to_string(id)}, {"COL_LIST", columns}});
  }

  // The report includes the topic in detail, over the given objects (none: every one).
  void Detail(int topic, std::vector<int32_t> items) {
    modelReport->Topic(topic).Include = 1;
    modelReport->Topic(topic).Detail = 1;
    tNumList list;
    for (const int32_t item : items) list.Push(item);
    modelReport->SetTopicItems(topic, list);
  }
  void Prepare() { prepare_report_data(*model, *modelReport, lists, Engine()); }

  std::string Text(tDescriptor* object, const char* field) {
    tRef<tDescriptor> held(object);
    EXPECT_TRUE(held) << field;
    return held ? std::string(field_text(held.Get(), field).Str()) : std::string("<missing>");
  }
  void Put(tDescriptor* object, const char* field, const std::string& value) {
    tRef<tDescriptor> held(object);
    ASSERT_TRUE(held);
    ASSERT_TRUE(put_field_text(held.Get(), field, value.c_str()));
    held->Flush();
  }
  std::string ViewSql(int32_t id) { return Text(model->GetLogViewById(id), "SQL"); }
  std::string TriggerCode(int32_t id) { return Text(model->GetEntTriggerById(id), "X_CODE"); }
  std::string ProcedureCode(int32_t id) { return Text(model->GetProcedureById(id), "X_CODE"); }
  std::vector<int32_t> Values(const tNumList& list) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list.Count(); ++i) values.push_back(static_cast<int32_t>(list.Get(i)));
    return values;
  }

  tRef<tCrystalModelReport> modelReport;
  tReportPreparedLists lists;
  tTemplateEngine* previousEngine = nullptr;
};

// A preview shows each view's stored statement and rewrites none, the automatic ones neither
// (a statement stored with a WHERE its elements no longer build stays); the listed views are
// counted as prepared, then every one, once.
TEST_F(ReportDataTest, PreviewsChangeNoViewStatement) {
  AddView(3004, kShop, kFieldA, {{"SQL", "SELECT COL_3004 FROM SHOP WHERE COL_3004 > 10"}});
  AddView(3005, kShop, kFieldB, {});
  AddView(3009, kShop, kFieldB, {{"SQL", "stale"}});
  AddView(3011, kShop, kFieldA, {{"AUTO_SQL", "F"}, {"SQL", "SELECT 1 typed"}});
  Detail(tCrystalModelReport::kViews, {3004, 3009, 3011});
  const auto unchanged = [&] {
    EXPECT_EQ(ViewSql(3004), "SELECT COL_3004 FROM SHOP WHERE COL_3004 > 10");
    EXPECT_EQ(ViewSql(3005), "");
    EXPECT_EQ(ViewSql(3009), "stale");
    EXPECT_EQ(ViewSql(3011), "SELECT 1 typed");
  };
  Prepare();
  unchanged();
  EXPECT_EQ(Values(lists.Views), (std::vector<int32_t>{3004, 3009}));
  Detail(tCrystalModelReport::kViews, {});
  Prepare();
  unchanged();
  EXPECT_EQ(Values(lists.Views), (std::vector<int32_t>{-1}));
}

TEST_F(ReportDataTest, NothingIsPreparedForATopicWithoutDetailOrNotIncluded) {
  AddView(3004, kShop, kFieldA, {});
  struct tCase {
    const char* name;
    uint8_t include;
    uint8_t detail;
  };
  for (const tCase& c : std::vector<tCase>{{"without detail", 1, 0}, {"not included", 0, 1}}) {
    modelReport->Topic(tCrystalModelReport::kViews).Include = c.include;
    modelReport->Topic(tCrystalModelReport::kViews).Detail = c.detail;
    Prepare();
    EXPECT_EQ(ViewSql(3004), "") << c.name;
    EXPECT_EQ(lists.Views.Count(), 0) << c.name;
  }
}

TEST_F(ReportDataTest, TriggerCodeOnlyForTheListedEntity) {
  struct tCase {
    const char* name;
    int32_t entity;
    const char* action;
    const char* templateText;
    const char* storedCode;
    const char* expected;  // X_CODE after the preparation
  };
  const std::vector<tCase> cases = {
      {"template trigger", kShop, "T", "_echo {shop code}", "", "shop code"},
      // A failing template is not reported: what it put out before it failed is written.
      {"failing template", kShop, "T", "_echo {half}; error {broken template}", "old", "half"},
      {"own code", kShop, "C", "", "kept code", "kept code"},
      {"other entity", kStore, "T", "_echo {store code}", "", ""},
  };
  std::vector<int32_t> ids;
  for (const tCase& c : cases) {
    ids.push_back(AddTrigger(0, c.entity,
                             {{"NAME", std::string("T_") + std::to_string(ids.size())},
                              {"EVENT", "BI"},
                              {"ACTION", c.action},
                              {"TEMPLATE", c.templateText},
                              {"X_CODE", c.storedCode}}));
  }
  Detail(tCrystalModelReport::kTriggers, {});
  Detail(tCrystalModelReport::kEntities, {kShop});
  Prepare();
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(TriggerCode(ids[i]), cases[i].expected) << cases[i].name;
  EXPECT_EQ(Values(lists.TriggerEntities), (std::vector<int32_t>{kShop}));
  EXPECT_TRUE(boxes.Shown().empty()) << "a template error was reported";
}

TEST_F(ReportDataTest, ProcedureCodeForTemplateProceduresOnly) {
  const int32_t templated =
      AddProcedure(3031, {{"NAME", "P_TEMPLATE"}, {"ACTION", "T"}, {"TEMPLATE", "_echo {body}"}});
  const int32_t own = AddProcedure(3032, {{"NAME", "P_OWN"}, {"ACTION", "C"}, {"X_CODE", "own body"}});
  const int32_t unlisted =
      AddProcedure(3033, {{"NAME", "P_UNLISTED"}, {"ACTION", "T"}, {"TEMPLATE", "_echo {other}"}});
  Detail(tCrystalModelReport::kProcedures, {templated, own});
  Prepare();
  EXPECT_EQ(ProcedureCode(templated), "body");
  EXPECT_EQ(ProcedureCode(own), "own body");
  EXPECT_EQ(ProcedureCode(unlisted), "");
  EXPECT_EQ(Values(lists.Procedures), (std::vector<int32_t>{templated, own}));
}

TEST_F(ReportDataTest, AlternateKeyColumnNames) {
  struct tCase {
    const char* name;
    std::string columns;
    const char* expected;
  };
  const std::vector<tCase> cases = {
      {"two fields", std::to_string(kFieldA) + "|" + std::to_string(kFieldB) + "|", "A , B"},
      {"a field that is gone", "9099|" + std::to_string(kFieldB) + "|", "B"},
      {"no field left", "9098|9099|", ""},
  };
  std::vector<int32_t> ids;
  for (const tCase& c : cases)
    ids.push_back(AddAlternateKey(3041 + static_cast<int32_t>(ids.size()), kShop, c.columns));
  Put(model->GetAlternateById(ids[2]), "INDEX_KEY", "stale");
  Detail(tCrystalModelReport::kAlternateKeys, {});
  Prepare();
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Text(model->GetAlternateById(ids[i]), "INDEX_KEY"), cases[i].expected) << cases[i].name;
  EXPECT_EQ(Values(lists.AlternateKeyEntities), (std::vector<int32_t>{-1}));
}

// The texts written for the report leave an unchanged table unchanged, and a changed one changed:
// the user's unsaved edit must still count when the model is closed.
TEST_F(ReportDataTest, TheTableKeepsItsChangedState) {
  AddView(3004, kShop, kFieldA, {});
  Detail(tCrystalModelReport::kViews, {});
  ASSERT_TRUE(model->Commit());
  ASSERT_FALSE(model->IsChanged());
  Prepare();
  EXPECT_EQ(ViewSql(3004), "");
  EXPECT_FALSE(model->IsChanged());
  EXPECT_FALSE(model->GetDataDict()->IsTableChanged(kDdVew));

  // A view edited and not saved yet.
  lists.Views.Clear();  // a new dialog run
  Put(model->GetLogViewById(3004), "TITLE", "Edited title");
  ASSERT_TRUE(model->GetDataDict()->IsTableChanged(kDdVew));
  Prepare();
  EXPECT_TRUE(model->GetDataDict()->IsTableChanged(kDdVew));
  EXPECT_TRUE(model->IsChanged());
  EXPECT_EQ(Text(model->GetLogViewById(3004), "TITLE"), "Edited title");
}

}  // namespace

}  // namespace report_data_test
