// The agent's way to the logical views' dialogs: "Views of Entity" for an entity, the view
// definition dialog for a negated view, a view's key through its entity, nothing without the
// installed dialogs, the entity refreshed afterwards only where the active diagram lists views,
// and a view's rows on a live SQLite source from its stored or its missing text.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "agents/model_command_dialogs.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "foundation/record_descr.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_obj.h"
#include "platform/win32/test_seam.h"
#include "tests/agents/odbc_agent_fixture.h"
#include "tests/support/odbc_servers.h"
#include "views/view_dialogs_seam.h"

namespace model_agent_views_test {

namespace {

std::vector<std::string> runs;  // the dialogs the agent ran, in order

int32_t record_entity_views(tWindow*, tErdAgent*, int32_t entityId) {
  runs.push_back("entity views " + std::to_string(entityId));
  return 1;
}
int32_t record_definition(tWindow*, tErdAgent*, int32_t entityId, int32_t negatedViewId) {
  runs.push_back("definition " + std::to_string(entityId) + " " + std::to_string(negatedViewId));
  return 1;
}

// A diagram at a display level of the test's choosing.
class tLevelErd : public tRecordingErd {
 public:
  using tRecordingErd::tRecordingErd;
  int32_t GetDisplayOption(int32_t kind) override {
    return kind == 1 ? level : tRecordingErd::GetDisplayOption(kind);
  }
  int32_t level = 2;
};

class tActiveErdMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tErd* GetActiveErd() override { return active; }
  tErd* active = nullptr;
};

class ModelAgentViewsTest : public agent_test::tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    main.reset();
    auto view = std::make_unique<tActiveErdMainView>(temp / "DALVO.INI");
    view->frame = frame.Get();
    active = view.get();
    main = std::move(view);
    saved = view_dialogs();
    view_dialogs().entityViews = record_entity_views;
    view_dialogs().viewDefinition = record_definition;
    runs.clear();
  }
  void TearDown() override {
    view_dialogs() = saved;
    tAgentModelTest::TearDown();
  }
  int32_t MakeEntity(const char* name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), tString(name), tString(name), tString(), false, false));
    EXPECT_TRUE(model->InsertObject(entity.Get())) << name;
    return entity->GetId();
  }
  // A view of the entity as "Views of Entity" appends one.
  int32_t MakeView(int32_t entityId, const char* name) {
    tRef<tEntityLogViewsDescr> views(model->NewEntityLogViewsDescr(entityId));
    const int32_t record = views->Append();
    EXPECT_GT(record, 0);
    tRef<tRecordDescr> row(new tRecordDescr(views.Get(), record));
    put_field_long(row.Get(), "I_ENTITY", entityId);
    put_field_text(row.Get(), "V_NAME", tStr(name));
    views->Flush();
    return field_long(row.Get(), "IDENTIFIER");
  }

  tActiveErdMainView* active = nullptr;
  tViewDialogs saved;
};

TEST_F(ModelAgentViewsTest, EditViewsRunsTheEntitysDialogOrTheViewsDefinition) {
  const int32_t orders = MakeEntity("ORDERS");
  const int32_t viewId = MakeView(orders, "V_ORDERS");
  ASSERT_GT(viewId, 0);
  EXPECT_EQ(modelAgent->EditViews(orders, 0), 1);
  EXPECT_EQ(modelAgent->EditViews(orders, -viewId), 1);
  EXPECT_EQ(modelAgent->EditLogicalView(tObjKey(tObjKey::kView, viewId)), 1);
  const std::string entity = std::to_string(orders);
  const std::string view = std::to_string(viewId);
  EXPECT_EQ(runs, (std::vector<std::string>{"entity views " + entity, "definition " + entity + " -" + view,
                                            "definition " + entity + " -" + view}));
  // A key of no view opens nothing; without the dialogs nothing opens either.
  runs.clear();
  EXPECT_EQ(modelAgent->EditLogicalView(tObjKey(tObjKey::kView, viewId + 50)), 1);
  view_dialogs() = tViewDialogs();
  EXPECT_EQ(modelAgent->EditViews(orders, 0), 0);
  EXPECT_EQ(modelAgent->EditViews(orders, -viewId), 0);
  EXPECT_TRUE(runs.empty());
}

TEST_F(ModelAgentViewsTest, TheEntityIsRefreshedOnlyWhereTheActiveDiagramListsViews) {
  const int32_t orders = MakeEntity("ORDERS");
  tRef<tLevelErd> diagram(new tLevelErd("Main"));
  modelAgent->Diagrams().Add(diagram.Get());
  active->active = diagram.Get();
  modelAgent->ApplyChanges();  // the entity's own creation worked off
  const std::string refresh = "RefreshEntity 1:" + std::to_string(orders);
  struct tLevelCase {
    int32_t level;
    bool refreshed;
  };
  for (const tLevelCase& one :
       std::vector<tLevelCase>{{2, false}, {2050, true}, {2050 | 0x20, true}, {2050 | 4, false}}) {
    diagram->level = one.level;
    diagram->calls.clear();
    modelAgent->EditViews(orders, 0);
    const bool refreshed =
        std::find(diagram->calls.begin(), diagram->calls.end(), refresh) != diagram->calls.end();
    EXPECT_EQ(refreshed, one.refreshed) << one.level;
  }
}

// The rows of a view: the agent hands its name and its stored text (for a view typed by hand) to
// the data browser of the model's connection; a typed view without text shows nothing.
class ModelAgentViewSqlTest : public agent_test::tOdbcAgentTest {
 protected:
  void SetUp() override {
    tOdbcAgentTest::SetUp();
    if (HasFatalFailure()) return;
    model_command_dialogs().openDataBrowser = [this](tErdAgent*,
                                                     const tDataBrowserRequest& request) -> tClassX* {
      statements.emplace_back(request.statement.Str());
      return nullptr;
    };
  }
  int32_t TypedView(const char* name, const char* sql) {
    tRef<tEntityLogViewsDescr> views(model->NewEntityLogViewsDescr(0));
    const int32_t record = views->Append();
    EXPECT_GT(record, 0);
    tRef<tRecordDescr> row(new tRecordDescr(views.Get(), record));
    put_field_text(row.Get(), "V_NAME", tStr(name));
    put_field_text(row.Get(), "AUTO_SQL", tStr("F"));
    put_field_text(row.Get(), "SQL", tStr(sql));
    views->Flush();
    return field_long(row.Get(), "IDENTIFIER");
  }
  std::vector<std::string> statements;
};

TEST_F(ModelAgentViewSqlTest, ATypedViewsRowsComeFromItsNameElseItsStoredText) {
  const odbc_servers::tServer& sqlite = odbc_servers::tOdbcServers::Get().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  ASSERT_TRUE(Connect(sqlite.dsn));
  for (const char* statement :
       {"DROP VIEW IF EXISTS stocked", "DROP TABLE IF EXISTS stock", "CREATE TABLE stock (item INTEGER)",
        "INSERT INTO stock VALUES (1)", "CREATE VIEW stocked AS SELECT item FROM stock"})
    ASSERT_TRUE(
        odbc_succeeded(odbc_object()->Execute(statement, nullptr, sqlite.dsn.c_str(), "", true, false)))
        << statement;
  struct tCase {
    const char* name;
    const char* sql;
    std::vector<std::string> statements;
  };
  const std::vector<tCase> cases = {
      {"stocked", "SELECT 2", {"SELECT * FROM stocked"}},  // a plain name stays bare
      {"not_there", "  SELECT item FROM stock  ", {"SELECT item FROM stock"}},
      {"not_there_either", "", {}},
  };
  for (const tCase& one : cases) {
    statements.clear();
    main->boxes.clear();
    modelAgent->ShowViewSql(TypedView(one.name, one.sql), nullptr);
    EXPECT_EQ(statements, one.statements) << one.name;
    EXPECT_TRUE(main->boxes.empty()) << one.name;
  }
  statements.clear();
  modelAgent->ShowViewSql(99999, nullptr);  // no such view
  EXPECT_TRUE(statements.empty());
}

}  // namespace

}  // namespace model_agent_views_test
