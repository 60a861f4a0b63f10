// A small real database (an SQLite file, a MariaDB database) reverse engineered through the
// agent's run into a new MYSQL 5 model with a diagram: every new entity and the view get a box
// inside the diagram's area, no two boxes overlap, every relationship gets its line; the diagram
// is drawn offscreen and grabbed (kept for a person to look at), the boxes' frames found where
// their geometry says; and the integrity check finds nothing in the new model.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_importer_odbc.h"
#include "agents/pick_dialog_seam.h"
#include "agents/reverse_selection_seam.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/gui.h"
#include "gui/mdi.h"
#include "gui/text/res_module.h"
#include "model/integrity.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/agents/agent_window_fixture.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/maria_sessions.h"
#include "tests/support/model_rows.h"
#include "tests/support/odbc_servers.h"
#include "tests/support/test_paths.h"

namespace reverse_placement_test {

namespace {

using Lines = std::vector<std::string>;
using agent_test::agent_grab_path;
using agent_test::pump_messages;

constexpr const char* kOdbcCaption = "Connect to an ODBC Source";

// One source: its data source, the statements that make its tables (run in order), the tables
// chosen and the relationships the foreign keys make.
struct tSource {
  const char* name;
  bool maria;
  std::vector<const char*> statements;
  Lines tables;
  int32_t relationships;
  size_t views;  // the catalog functions of the generic readers give no view's text
};

// Six tables of a shop: a plain parent, a key of text, a composite key, a child on a composite
// foreign key, a self reference, and a view.
const tSource kSqlite = {
    "sqlite",
    false,
    {"CREATE TABLE customer (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL)",
     "CREATE TABLE product (code VARCHAR(10) NOT NULL PRIMARY KEY, title VARCHAR(60), price NUMERIC(10,2))",
     "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES customer (id),"
     " placed DATE)",
     "CREATE TABLE order_line (order_id INTEGER NOT NULL REFERENCES orders (id), line_no INTEGER NOT NULL,"
     " product_code VARCHAR(10) REFERENCES product (code), qty INTEGER, PRIMARY KEY (order_id, line_no))",
     "CREATE TABLE shipment (id INTEGER PRIMARY KEY, order_id INTEGER, line_no INTEGER,"
     " FOREIGN KEY (order_id, line_no) REFERENCES order_line (order_id, line_no))",
     "CREATE TABLE category (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES category (id),"
     " name VARCHAR(30))",
     "CREATE VIEW big_orders AS SELECT id, customer_id FROM orders WHERE id > 10"},
    {"category", "customer", "order_line", "orders", "product", "shipment"},
    5,
    0,
};

const tSource kMaria = {
    "maria",
    true,
    {"CREATE TABLE customer (id INT NOT NULL PRIMARY KEY, name VARCHAR(40) NOT NULL)",
     "CREATE TABLE product (code VARCHAR(10) NOT NULL PRIMARY KEY, title VARCHAR(60), price DECIMAL(10,2))",
     "CREATE TABLE orders (id INT NOT NULL PRIMARY KEY, customer_id INT NULL, placed DATE,"
     " CONSTRAINT fk_orders_customer FOREIGN KEY (customer_id) REFERENCES customer (id))",
     "CREATE TABLE order_line (order_id INT NOT NULL, line_no INT NOT NULL, product_code VARCHAR(10),"
     " qty INT, PRIMARY KEY (order_id, line_no),"
     " CONSTRAINT fk_line_order FOREIGN KEY (order_id) REFERENCES orders (id) ON DELETE CASCADE,"
     " CONSTRAINT fk_line_product FOREIGN KEY (product_code) REFERENCES product (code))",
     "CREATE TABLE shipment (id INT NOT NULL PRIMARY KEY, order_id INT, line_no INT,"
     " CONSTRAINT fk_shipment_line FOREIGN KEY (order_id, line_no) REFERENCES order_line (order_id, "
     "line_no))",
     "CREATE TABLE category (id INT NOT NULL PRIMARY KEY, parent_id INT NULL, name VARCHAR(30),"
     " CONSTRAINT fk_category_parent FOREIGN KEY (parent_id) REFERENCES category (id))",
     "CREATE VIEW big_orders AS SELECT id, customer_id FROM orders WHERE id > 10"},
    {"category", "customer", "order_line", "orders", "product", "shipment"},
    5,
    1,
};

// The styled main view that hands the agent the program's ODBC object.
class tOdbcStyledView : public tStyledMainView {
 public:
  using tStyledMainView::tStyledMainView;
  tOdbcObj* GetOdbcObj() override { return odbc_object(); }
};

class ReversePlacementTest : public model_rows::tModelRowsTest,
                             public ::testing::WithParamInterface<tSource> {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    odbc_servers::tOdbcServers::Get();  // the odbc ini files before the first ODBC call
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tResModule::Get().SetLibrary(test_resource_library());
    view = std::make_unique<tOdbcStyledView>(temp / "DALVO.INI");
    ASSERT_TRUE(view->loaded) << "the shipped styles did not load";
    frame.Reset(new tMDIAppView());
    view->frame = frame.Get();
    frame->SetArea(tRect{0, 0, 1200, 900});
    frame->Show();
    previousHost = set_odbc_host(&host);
    tRunPasswords::ForgetAll();
    install_model_importer();
    // The new objects' picker answered with everything it offers placed.
    previousPicker = set_pick_answerer([this](tPickChoice& choice) {
      picked += static_cast<int32_t>(choice.available.numbers.size());
      tPickSide& from = choice.available;
      tPickSide& to = choice.selected;
      to.labels.insert(to.labels.end(), from.labels.begin(), from.labels.end());
      to.numbers.insert(to.numbers.end(), from.numbers.begin(), from.numbers.end());
      to.kinds.insert(to.kinds.end(), from.kinds.begin(), from.kinds.end());
      to.order.insert(to.order.end(), from.order.begin(), from.order.end());
      from = tPickSide();
      return true;
    });
  }
  void TearDown() override {
    set_reverse_selection_answerer(nullptr);
    set_pick_answerer(previousPicker);
    win32_remove_script();
    release_odbc_object();
    tRunPasswords::ForgetAll();
    if (agent) {
      tCollIterOf<tErd> diagrams(&agent->Diagrams());
      while (tErd* open = diagrams.Next()) {
        while (open->GetWindowCount() > 0) open->GetView()->Kill();
        open->Cleanup();
      }
      agent->Diagrams().RemoveAll();
      agent->GetModel()->Close();
      model.Reset(nullptr);
      agent.Reset(nullptr);
    }
    set_odbc_host(previousHost);
    host.model = nullptr;
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    view.reset();
    tModelRowsTest::TearDown();
  }

  // False (with the test skipped) when the source's server is not installed here.
  bool SourceReady(const tSource& source, odbc_servers::tServer& server) {
    odbc_servers::tOdbcServers& servers = odbc_servers::tOdbcServers::Get();
    server = source.maria ? servers.Maria() : servers.Sqlite();
    if (!server.error.empty()) ADD_FAILURE() << server.error;
    if (!server.missing.empty() || !server.error.empty()) return false;
    if (!source.maria) std::remove(servers.SqliteFile().c_str());
    tOdbcObj* odbc = odbc_object();
    EXPECT_TRUE(odbc->Connect("setup", false, false, server.user.c_str(), server.password.c_str(),
                              ("DSN=" + server.dsn).c_str(), "", nullptr))
        << odbc->LastError.Str();
    std::vector<std::string> statements;
    if (source.maria) {
      // A fresh database of the source's name for every run.
      statements = {"DROP DATABASE IF EXISTS dalvo", "CREATE DATABASE dalvo CHARACTER SET utf8mb4",
                    "USE dalvo"};
    }
    statements.insert(statements.end(), source.statements.begin(), source.statements.end());
    for (const std::string& statement : statements)
      EXPECT_TRUE(odbc_succeeded(odbc->Execute(statement.c_str(), nullptr, "setup", ";", true, false)))
          << statement << "\n"
          << odbc->LastError.Str();
    odbc->Disconnect("setup", "");
    return !HasFailure();
  }

  // The source's database and a new model; false when the test cannot go on (skipped when
  // nothing failed).
  bool SourceAndModelReady(const tSource& source, odbc_servers::tServer& server) {
    if (!SourceReady(source, server)) return false;
    MakeModel();
    return !HasFatalFailure();
  }

  // A new MYSQL 5 model made by a model agent, as the new model command makes one, with its
  // main diagram.
  void MakeModel() {
    agent.Reset(new tModelAgent);
    ASSERT_TRUE(agent->CreateModel("Reverse", ModelFolder("Reverse").c_str(), false, "MYSQL 5"));
    model.Reset(agent->GetModel());
    model->PutSetting("FRGN_CODE", "T");
    model->PutSetting("TRIG_CODE", "F");
    host.model = model.Get();
    diagram = agent->NewDiagram(tString("Main"));
    ASSERT_NE(diagram, nullptr);
  }

  // The agent's run over the chosen tables with the views, the connection dialog accepted.
  void ReverseEngineer(const tSource& source, const odbc_servers::tServer& server) {
    model->PutSetting("CONNECT", server.dsn.c_str());
    model->PutSetting("USERID", server.user.c_str());
    if (!server.password.empty())
      tRunPasswords::Keep(tRunPasswords::ModelKey(model.Get(), server.dsn.c_str()), server.password);
    win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
    set_reverse_selection_answerer([source](tReverseSelection& selection) {
      selection.chosen = source.tables;
      selection.kinds.assign(selection.chosen.size(), 0);
      selection.options.views = true;
      return 1;
    });
    agent->ReverseEngineer(diagram, IDS_DBMS_TYPE_SQL, kOdbcCaption, false);
    win32_remove_script();
  }

  tErdVertex* Box(uint16_t kind, const std::string& identifier) {
    return dynamic_cast<tErdVertex*>(
        diagram->FindObject(tObjKey(kind, std::atoi(identifier.c_str())).GetValue()));
  }

  // A window on the diagram at 100 %, scrolled to the boxes.
  tErdView* Show(const tRect& used) {
    auto* window = new tErdView(diagram);
    window->SetArea(tRect{0, 0, 1100, 800});
    window->Show();
    window->GetPerspective()->MoveTo({used.x - 40, used.y - 40});
    pump_messages();
    window->GetCanvas()->Invalidate(true);
    window->GetCanvas()->Update();
    pump_messages();
    return window;
  }

  std::unique_ptr<tOdbcStyledView> view;
  tRef<tMDIAppView> frame;
  agent_test::tRecordingProgress progressWindow;
  odbc_test::tRecordingHost host;
  tOdbcHost* previousHost = nullptr;
  tPickAnswerer previousPicker;
  tRef<tModelAgent> agent;
  tErd* diagram = nullptr;
  int32_t picked = 0;
};

bool overlap(const tRect& left, const tRect& right) {
  return left.x < right.x + right.width && right.x < left.x + left.width && left.y < right.y + right.height &&
         right.y < left.y + left.height;
}

bool inside(const tRect& part, const tRect& whole) {
  return part.x >= whole.x && part.y >= whole.y && part.x + part.width <= whole.x + whole.width &&
         part.y + part.height <= whole.y + whole.height;
}

std::string text_of(const tRect& rect) {
  return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
         std::to_string(rect.height);
}

TEST_P(ReversePlacementTest, NewObjectsArePlacedApartWithTheirLinesAndTheModelIsSound) {
  const tSource& source = GetParam();
  odbc_servers::tServer server;
  if (!SourceAndModelReady(source, server)) {
    if (HasFailure()) return;
    GTEST_SKIP() << server.missing;
  }
  ReverseEngineer(source, server);
  std::string messages;
  for (const std::string& line : view->messages) messages += line + "\n";
  EXPECT_TRUE(view->boxes.empty()) << view->boxes.front() << "\n" << messages;

  // Every entity and view of the new model has its box; the boxes lie apart, inside the area.
  const Lines entities = Column(model_rows::kEnt, "IDENTIFIER");
  const Lines views = Column(model_rows::kVew, "IDENTIFIER");
  ASSERT_EQ(entities.size(), source.tables.size()) << messages;
  ASSERT_EQ(views.size(), source.views) << messages;
  EXPECT_EQ(picked, static_cast<int32_t>(entities.size() + views.size()));
  struct tPlaced {
    std::string what;
    tRect bounds;
  };
  std::vector<tPlaced> placed;
  for (const auto& [kind, identifiers] :
       {std::pair{tObjKey::kEntity, entities}, std::pair{tObjKey::kView, views}}) {
    for (const std::string& identifier : identifiers) {
      tErdVertex* box = Box(kind, identifier);
      EXPECT_NE(box, nullptr) << "no box of " << (kind == tObjKey::kEntity ? "entity " : "view ")
                              << identifier;
      if (box == nullptr) continue;
      tRect bounds;
      box->GetBounds(bounds);
      placed.push_back({(kind == tObjKey::kEntity ? "entity " : "view ") + identifier, bounds});
    }
  }
  const tRect extent = diagram->GetExtent();
  tRect used = placed.empty() ? tRect{} : placed.front().bounds;
  for (size_t first = 0; first < placed.size(); ++first) {
    const tRect& bounds = placed[first].bounds;
    EXPECT_GT(bounds.width, 0) << placed[first].what;
    EXPECT_GT(bounds.height, 0) << placed[first].what;
    EXPECT_TRUE(inside(bounds, extent))
        << placed[first].what << " at " << text_of(bounds) << " outside " << text_of(extent);
    for (size_t second = first + 1; second < placed.size(); ++second)
      EXPECT_FALSE(overlap(bounds, placed[second].bounds))
          << placed[first].what << " at " << text_of(bounds) << " and " << placed[second].what << " at "
          << text_of(placed[second].bounds);
    const int32_t right = std::max(used.x + used.width, bounds.x + bounds.width);
    const int32_t bottom = std::max(used.y + used.height, bounds.y + bounds.height);
    used.x = std::min(used.x, bounds.x);
    used.y = std::min(used.y, bounds.y);
    used.width = right - used.x;
    used.height = bottom - used.y;
  }

  // Every relationship has its line between its parent's and its child's boxes.
  const Lines relations = Column(model_rows::kRel, "IDENTIFIER");
  const Lines parents = Column(model_rows::kRel, "I_PARENT");
  const Lines children = Column(model_rows::kRel, "I_CHILD");
  EXPECT_EQ(static_cast<int32_t>(relations.size()), source.relationships) << messages;
  for (size_t position = 0; position < relations.size(); ++position) {
    tErdVertex* parent = Box(tObjKey::kEntity, parents[position]);
    tErdVertex* child = Box(tObjKey::kEntity, children[position]);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(
        diagram->FindRelation(tObjKey(tObjKey::kRelation, std::atoi(relations[position].c_str())).GetValue(),
                              parent, child),
        nullptr)
        << "no line of relationship " << relations[position];
  }

  // Drawn: the frame of every box shows where its geometry says, the box's inside apart from it.
  ASSERT_LE(used.width, 1000) << "the boxes do not fit one window at 100 %: " << text_of(used);
  ASSERT_LE(used.height, 700) << text_of(used);
  tErdView* window = Show(used);
  const std::string path = agent_grab_path(std::string("reverse_placement_") + source.name);
  ASSERT_TRUE(win32_grab_window(window->GetCanvas()->GetHandle(), path.c_str()));
  const QImage picture(QString::fromStdString(path));
  ASSERT_FALSE(picture.isNull());
  const QRgb background = picture.pixel(picture.width() - 2, picture.height() - 2);
  for (const tPlaced& box : placed) {
    const tLocation topLeft = window->GetCanvas()->DiagramToWindowPoint({box.bounds.x, box.bounds.y});
    const tLocation bottomRight = window->GetCanvas()->DiagramToWindowPoint(
        {box.bounds.x + box.bounds.width - 1, box.bounds.y + box.bounds.height - 1});
    ASSERT_GE(topLeft.x, 0) << box.what;
    ASSERT_LT(bottomRight.x, picture.width()) << box.what;
    ASSERT_LT(bottomRight.y, picture.height()) << box.what;
    // Each side of the frame is drawn (not the background) along its length, on the bounds' edge
    // or at most a few pixels inside it (the shadow lies within the bounds); the corners, which
    // the shadow and the rounded header soften, left out.
    constexpr int32_t kInset = 4;
    const auto drawn_share = [&](tLocation from, tLocation to, tLocation inward) {
      int32_t best = 0;
      for (int32_t inset = 0; inset <= kInset; ++inset) {
        int32_t drawn = 0;
        int32_t total = 0;
        const int32_t length = std::max(to.x - from.x, to.y - from.y);
        for (int32_t step = length / 8; step <= length - length / 8; ++step, ++total) {
          const int32_t x = from.x + (to.x > from.x ? step : 0) + inward.x * inset;
          const int32_t y = from.y + (to.y > from.y ? step : 0) + inward.y * inset;
          drawn += picture.pixel(x, y) != background ? 1 : 0;
        }
        if (total > 0) best = std::max(best, drawn * 100 / total);
      }
      return best;
    };
    const tLocation topRight{bottomRight.x, topLeft.y};
    const tLocation bottomLeft{topLeft.x, bottomRight.y};
    const std::string where = box.what + " at " + std::to_string(topLeft.x) + "," +
                              std::to_string(topLeft.y) + "-" + std::to_string(bottomRight.x) + "," +
                              std::to_string(bottomRight.y);
    EXPECT_EQ(drawn_share(topLeft, topRight, {0, 1}), 100) << "top side of " << where;
    EXPECT_EQ(drawn_share(topLeft, bottomLeft, {1, 0}), 100) << "left side of " << where;
    EXPECT_EQ(drawn_share(bottomLeft, bottomRight, {0, -1}), 100) << "bottom side of " << where;
    EXPECT_EQ(drawn_share(topRight, bottomRight, {-1, 0}), 100) << "right side of " << where;
    // Just outside the frame: the background.
    if (topLeft.x >= 3) {
      EXPECT_EQ(picture.pixel(topLeft.x - 3, (topLeft.y + bottomRight.y) / 2), background) << box.what;
    }
  }

  // The integrity check of the new model finds nothing.
  view->messages.clear();
  EXPECT_EQ(agent->CheckIntegrity(true), kIntegrityClean) << [&] {
    std::string found;
    for (const std::string& line : view->messages) found += line + "\n";
    return found;
  }();
}

// The server ends the run's session while the tables are read: the run stops at once with one
// message naming the connection, no line per table left, and the model is as it was (no entity
// of the tables read before the loss). Only a server has sessions to end, so only MariaDB.
class ReverseLostConnectionTest : public ReversePlacementTest {};

TEST_P(ReverseLostConnectionTest, ALostConnectionStopsTheRunAndTakesNothing) {
  const tSource& source = GetParam();
  odbc_servers::tServer server;
  if (!SourceAndModelReady(source, server)) {
    if (HasFailure()) return;
    GTEST_SKIP() << server.missing;
  }
  int tablesRead = 0;
  progressWindow.onStep = [&](const std::string& step) {
    if (step.find("step Reverse Engineering Table ") != 0) return;
    if (++tablesRead == 3) odbc_servers::end_maria_sessions();
  };
  ReverseEngineer(source, server);
  progressWindow.onStep = nullptr;
  std::string messages;
  for (const std::string& line : view->messages) messages += line + "\n";
  ASSERT_EQ(view->boxes.size(), 1u) << messages;
  EXPECT_NE(view->boxes.front().find(server.dsn), std::string::npos) << view->boxes.front();
  EXPECT_TRUE(Column(model_rows::kEnt, "IDENTIFIER").empty()) << messages;
  EXPECT_TRUE(Column(model_rows::kVew, "IDENTIFIER").empty()) << messages;
  EXPECT_EQ(messages.find("Cannot Reverse Engineer"), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(Sources, ReversePlacementTest, ::testing::Values(kSqlite, kMaria),
                         [](const ::testing::TestParamInfo<tSource>& source) {
                           return std::string(source.param.maria ? "MariaDb" : "Sqlite");
                         });
INSTANTIATE_TEST_SUITE_P(Server, ReverseLostConnectionTest, ::testing::Values(kMaria),
                         [](const ::testing::TestParamInfo<tSource>&) { return std::string("MariaDb"); });

}  // namespace

}  // namespace reverse_placement_test
