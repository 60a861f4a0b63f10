// Copy Model As into another database system fills the new model: a MYSQL 5 shop of three
// entities (one with a name too long for the short-name systems), two relationships, an index,
// an alternate key, a check, a trigger, a stored procedure and a default object, copied into
// FIREBIRD (DIALECT 3), INFORMIX (18-character names) and VFP. After the copy the new model's
// integrity check is clean, its records carry the fitted names and, in P_NAME, the source's
// names, its diagram shows boxes and lines of the new objects, the kinds offered "as is" are
// there only when ticked, and the Firebird copy's script runs on the server.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model_agent.h"
#include "agents/model_command_dialogs.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/text/message_lines.h"
#include "model/data_model_list.h"
#include "model/integrity.h"
#include "model/path.h"
#include "model/path_manager.h"
#include "model/script_services.h"
#include "model/trig_template.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/odbc/paste/key_paste_fixture.h"
#include "tests/support/file_size_limit.h"
#include "views/log_view.h"

namespace copy_model_across_test {

namespace {

using key_paste::kFirebird;
using key_paste::kMysql;

constexpr const char* kInformix = "INFORMIX";
constexpr const char* kVfp = "VFP";
constexpr const char* kLongEntity = "ORDER_LINE_ITEMS_OF_CUSTOMER_ORDERS";    // 35 bytes
constexpr const char* kLongField = "QUANTITY_ORDERED_BY_THE_CUSTOMER_TODAY";  // 38 bytes

class CopyModelAcrossTest : public key_paste::tKeyPasteTest {
 protected:
  void SetUp() override {
    tKeyPasteTest::SetUp();
    if (HasFatalFailure()) return;
    agent_test::open_models_list(*listAgent, dataFolder);
  }
  void TearDown() override {
    model_command_dialogs() = tModelCommandDialogs();
    generator.reset();
    model.Reset(nullptr);
    agent_test::close_models_list(*listAgent);
    tKeyPasteTest::TearDown();
  }

  // The shop, built the way the program builds it, with its diagram holding the three boxes.
  // The source's identifiers start far above the new model's, so that a diagram file that still
  // named the source's objects would name none of the copy's.
  void BuildShop(const std::string& lineEntity = kLongEntity) {
    NewSource(kMysql);
    const auto& types = Types();
    NextIdentifier(ID_ENT, 500);
    NextIdentifier(ID_REL, 700);
    customer = Entity("CUSTOMER");
    Key(customer, Field(customer, "CUSTOMER_ID", types.integer));
    const int32_t name = Field(customer, "CUSTOMER_NAME", types.varchar, 40);
    const int32_t email = Field(customer, "EMAIL_ADDRESS", types.varchar, 80);
    Put(email, "NULL", "F");
    BuiltIndex(customer, "IX_CUSTOMER_NAME", {name});
    AlternateKey(customer, "AK_CUSTOMER_EMAIL", {email});
    order = Entity("CUSTOMER_ORDER");
    Key(order, Field(order, "ORDER_ID", types.integer));
    const int32_t placed = Field(order, "PLACED_ON", types.date);
    AddObject(tRef<tTableDescr>(model->NewEntityConstraintsDescr(order)).Get(),
              {{"NAME", "CK_ORDER_PLACED"},
               {"CODE", "PLACED_ON >= '2000-01-01'"},
               {"I_FIELD", std::to_string(placed)}});
    AddTrigger(0, order,
               {{"NAME", "TR_ORDER_AUDIT"}, {"EVENT", "AI"}, {"ACTION", "C"}, {"CODE", "  SET @seen = 1;"}});
    line = Entity(lineEntity);
    Key(line, Field(line, "LINE_NUMBER", types.integer));
    const int32_t quantity = Field(line, kLongField, types.integer);
    const int32_t fallback = AddObject(model->GetDefaultsDescr(), {{"NAME", "DF_ZERO"}, {"CODE", "0"}});
    Put(quantity, "I_DEFAULT", std::to_string(fallback));
    AddObject(model->GetProceduresDescr(),
              {{"NAME", "SP_CLOSE_ORDERS"}, {"TYPE", "PROCEDURE"}, {"CODE", "BEGIN END"}});
    placesOrder = Relate(customer, order, '1', "CUSTOMER_PLACES_ORDER");
    hasLines = Relate(order, line, '2', "ORDER_HAS_LINES");

    PlaceOnMain({customer, order, line});
    ASSERT_EQ(Keys(MainOf(sourceAgent.Get()), kErdRelation).size(), 2u)
        << "the source diagram shows both lines";
  }
  void BuiltIndex(int32_t entity, const std::string& name, const std::vector<int32_t>& fields) {
    const int32_t id = model->PeekId(ID_IDX);
    Index(entity, name, fields, false);
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), id));
    ASSERT_TRUE(index) << name;
    ASSERT_TRUE(put_field_text(index->GetComponent(0), "EXP_BUILD", "T"));
    index->RebuildMembers();
    index->Flush();
  }

  // The source field of the entity of that name.
  int32_t FieldOf(int32_t entity, const char* name) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    const int32_t record = fields ? fields->FindName(name) : -1;
    tRef<tDescriptor> row(record > 0 ? fields->GetItem(record) : nullptr);
    EXPECT_TRUE(row) << name;
    return row ? field_long(row.Get(), "IDENTIFIER") : 0;
  }

  // The shop of the view tests: customers in regions, their orders (with a join path from the
  // orders to their customer, and an unused one before it, so that the path has another number
  // in the source than in the copy) and the view V_ORDER_CUSTOMER: the order's number, the
  // customer's name over the path, left-joined, and an expression, in the source system's
  // statement style; its record of AMOUNT lists the expression that uses it, as the expression
  // editor records it.
  void BuildOrderView(const std::string& customerName = "CUSTOMER") {
    NewSource(kMysql);
    NextIdentifier(ID_ENT, 500);
    NextIdentifier(ID_REL, 700);
    NextIdentifier(ID_FLD, 900);
    NextIdentifier(ID_ENTV, 2000);
    NextIdentifier(ID_VFLD, 2000);
    customer = Entity(customerName);
    Key(customer, Field(customer, "CUST_ID", Types().integer));
    const int32_t name = Field(customer, "CUSTOMER_NAME", Types().varchar, 40);
    orders = Entity("ORDERS");
    const int32_t orderId = Field(orders, "ORDER_ID", Types().integer);
    Key(orders, orderId);
    Field(orders, "AMOUNT", Types().integer);
    Relate(customer, orders, '1', "PLACES");
    region = Entity("REGION");
    Key(region, Field(region, "REGION_ID", Types().integer));
    Relate(region, customer, '1', "COVERS");
    tPathManager* paths = model->GetPathManager();
    ASSERT_NE(paths, nullptr);
    {
      tRef<tPathList> unused(paths->FindPaths(customer, region));
      unused->Release();
      ASSERT_TRUE(unused && unused->Count() >= 1);
      ASSERT_TRUE(paths->AddPath(unused->At(1), 0));
    }
    tRef<tPathList> found(paths->FindPaths(orders, customer));
    found->Release();  // FindPaths hands its reference over
    ASSERT_TRUE(found && found->Count() >= 1);
    ASSERT_TRUE(paths->AddPath(found->At(1), 0));
    const int32_t path = found->At(1)->identifier;
    ASSERT_GT(path, 1) << "the unused path comes first";
    logView = AddView("V_ORDER_CUSTOMER", orders,
                      {{"JOINS_TYPE", "ORDERS|" + customerName + "|1|"}, {"VIEW_STYLE", kMysql}},
                      {{{"I_FIELD", std::to_string(orderId)},
                        {"I_ENTITY", std::to_string(orders)},
                        {"NAME", "ORDER_ID"},
                        {"NUMBER", "1"}},
                       {{"I_FIELD", std::to_string(name)},
                        {"I_PATH", std::to_string(path)},
                        {"NAME", "CNAME"},
                        {"NUMBER", "2"}},
                       {{"NAME", "DOUBLED"}, {"EXPR", "{N}ORDERS.AMOUNT * 2"}, {"NUMBER", "3"}}});
    const int32_t doubled = ColumnOf(model.Get(), logView, "DOUBLED");
    {
      tRef<tLogView> editor(new_log_view());
      ASSERT_TRUE(editor->Build(logView, model.Get(), nullptr, false));
      editor->CollectExpressionColumns("{N}ORDERS.AMOUNT * 2");
      editor->UpdateViewFields("FIELD_EXPR", doubled);
    }
    ASSERT_EQ(Users(model.Get(), ColumnOf(model.Get(), logView, "AMOUNT")), std::to_string(doubled) + "|");
  }
  // The view's statement as the views' own code builds it, without the quotes each system puts
  // around names its own way.
  static std::string Statement(tDataModel* in, int32_t viewId) {
    tRef<tLogView> opened(new_log_view());
    if (!opened->Build(viewId, in, nullptr, false)) return "(not built)";
    std::string text = opened->BuildSqlStatement(kViewSqlBuild).Str();
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '`' || c == '"'; }),
               text.end());
    return text;
  }
  // The identifier of the view's column of that name; 0 when there is none.
  static int32_t ColumnOf(tDataModel* in, int32_t viewId, const char* columnName) {
    tRef<tVFieldsDescr> set(new tVFieldsDescr(in, nullptr, viewId));
    for (int32_t row = set->First(); row > 0; row = set->Skip(row, 1)) {
      tRef<tDescriptor> column(set->GetItem(row));
      if (tString(tString(field_text(column.Get(), "NAME")).Trim()).Str() == std::string(columnName))
        return field_long(column.Get(), "IDENTIFIER");
    }
    return 0;
  }
  // The FIELD_EXPR list of a view column: the expressions that use it.
  static std::string Users(tDataModel* in, int32_t id) {
    tRef<tDescriptor> column(in->GetVFieldById(id));
    return column ? std::string(tString(tString(field_text(column.Get(), "FIELD_EXPR")).Trim()).Str())
                  : std::string("(none)");
  }

  // Places the entities on the source's main diagram (the lines and sub-category symbols come
  // with them) and saves the source.
  void PlaceOnMain(const std::vector<int32_t>& entities, const std::vector<int32_t>& views = {}) {
    tErd* diagram = sourceAgent->FindDiagram("--Main--");
    if (diagram == nullptr) diagram = sourceAgent->NewDiagram("--Main--");
    ASSERT_NE(diagram, nullptr);
    tRef<tNumList> boxNumbers(new tNumList(false));
    tRef<tNumList> kinds(new tNumList(false));
    for (const int32_t entity : entities) {
      boxNumbers->Push(entity);
      kinds->Push(kErdEntity);
    }
    for (const int32_t shown : views) {
      boxNumbers->Push(shown);
      kinds->Push(kErdLogicalView);
    }
    ASSERT_TRUE(sourceAgent->PlaceObjects(diagram, boxNumbers.Get(), kinds.Get(), false, false));
    ASSERT_TRUE(sourceAgent->SaveDiagrams(true));
  }
  static tErd* MainOf(tModelAgent* agent) {
    tErd* diagram = agent->FindDiagram("--Main--");
    return diagram != nullptr ? diagram : agent->OpenDiagram("--Main--", tString());
  }

  // Runs Copy Model As on the source's agent with the dialog answered; the new model's agent.
  tModelAgent* CopyInto(const std::string& name, const std::string& dbms, const tCopyModelChoice& ticks) {
    model_command_dialogs().copyModel = [=, this](tDataModel*, tCopyModelChoice& choice) {
      choice = ticks;
      choice.name = name.c_str();
      choice.dbms = dbms.c_str();
      choice.location = (dataFolder + "/" + name).c_str();
      return true;
    };
    const size_t shown = boxes.Shown().size();
    sourceAgent->CopyModelAs();
    std::vector<std::string> texts;
    for (size_t at = shown; at < boxes.Shown().size(); ++at) texts.push_back(boxes.Shown()[at].text);
    EXPECT_EQ(texts, std::vector<std::string>{}) << "the copy asks and tells nothing";
    auto* made = dynamic_cast<tModelAgent*>(listAgent->FindAgent(name.c_str()));
    EXPECT_NE(made, nullptr) << name;
    return made;
  }

  // Keys of the diagram's objects of one element kind, in file order.
  static std::vector<int32_t> Keys(tErd* diagram, int32_t kind) {
    std::vector<int32_t> keys;
    for (tErdObj* object : diagram->ObjectsInFileOrder())
      if (object->GetKind() == kind) keys.push_back(object->GetKeyValue());
    return keys;
  }
  static std::vector<std::string> Texts(tTableDescr* set, const char* column) {
    std::vector<std::string> texts;
    if (set == nullptr) return texts;
    for_each_table_record(set, "", [&](tDescriptor* row) {
      texts.push_back(tString(tString(field_text(row, column)).Trim()).Str());
    });
    return texts;
  }
  // "NAME=P_NAME" of every record of one of the copy's sets, sorted.
  static std::vector<std::string> NamesAndSources(tTableDescr* set) {
    std::vector<std::string> pairs;
    for_each_table_record(set, "", [&](tDescriptor* row) {
      pairs.push_back(std::string(tString(tString(field_text(row, "NAME")).Trim()).Str()) + "=" +
                      tString(tString(field_text(row, "P_NAME")).Trim()).Str());
    });
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }
  static std::vector<std::string> OwnTriggers(tDataModel* in) {
    std::vector<std::string> names;
    for_each_table_record(in->GetEntTriggersDescr(), "", [&](tDescriptor* row) {
      if (std::string(field_text(row, "AUTO_TRIG").Str()).rfind("T", 0) != 0)
        names.push_back(tString(tString(field_text(row, "NAME")).Trim()).Str());
    });
    return names;
  }
  static std::string Integrity(tModelAgent* agent, tRecordingMainView& view) {
    view.messages.clear();
    const int32_t result = agent->CheckIntegrity(true);
    std::string found;
    for (const std::string& text : view.messages) found += text + "\n";
    return result == kIntegrityClean ? std::string() : "code " + std::to_string(result) + "\n" + found;
  }

  agent_test::tRecordingProgress progressWindow;
  int32_t customer = 0, order = 0, line = 0, placesOrder = 0, hasLines = 0;
  int32_t orders = 0, region = 0, logView = 0;  // of BuildOrderView
};

int32_t map_hits(int32_t id, const std::vector<int32_t>& sourceIds) {
  return static_cast<int32_t>(std::count(sourceIds.begin(), sourceIds.end(), id));
}

std::string cut(const std::string& name, size_t length) {
  return name.substr(0, std::min(name.size(), length));
}

// One target system: its name length, whether it is an SQL system (keys, checks and triggers go
// only there) and the boxes ticked.
struct tTarget {
  const char* dbms;
  size_t nameLength;
  bool sql;
  bool checks;
  bool triggers;
};

class CopyModelAcrossTargetTest : public CopyModelAcrossTest,
                                  public ::testing::WithParamInterface<tTarget> {};

TEST_P(CopyModelAcrossTargetTest, TheNewModelHoldsTheShopUnderFittedNamesWithItsDiagram) {
  const tTarget& wanted = GetParam();
  BuildShop();
  ASSERT_FALSE(HasFailure());
  tCopyModelChoice ticks;
  ticks.checks = wanted.checks;
  ticks.triggers = wanted.triggers;
  ticks.defaults = true;
  ticks.procedures = true;
  tModelAgent* made = CopyInto("ShopCopy", wanted.dbms, ticks);
  ASSERT_NE(made, nullptr);
  tDataModel* copy = made->GetModel();
  EXPECT_EQ(copy->GetSetting("DBMS").Str(), std::string(wanted.dbms));
  // The fill shows its progress, entity by entity, and closes the window.
  const auto& log = progressWindow.log;
  const auto started =
      std::find(log.begin(), log.end(), "start Copying model ShopCopy for " + std::string(wanted.dbms));
  ASSERT_NE(started, log.end()) << testing::PrintToString(log);
  const auto stepped = std::find(started, log.end(), "step CUSTOMER 0");
  EXPECT_NE(stepped, log.end()) << testing::PrintToString(log);
  EXPECT_NE(std::find(stepped, log.end(), "end"), log.end()) << testing::PrintToString(log);

  // The records, fitted to the system, each naming its source object in P_NAME.
  const std::string longEntity = cut(kLongEntity, wanted.nameLength);
  const std::string longField = cut(kLongField, wanted.nameLength);
  EXPECT_EQ(NamesAndSources(copy->GetEntitiesDescr()),
            (std::vector<std::string>{"CUSTOMER=CUSTOMER", "CUSTOMER_ORDER=CUSTOMER_ORDER",
                                      longEntity + "=" + kLongEntity}));
  const std::vector<std::string> fields = NamesAndSources(copy->GetFieldsDescr());
  for (const std::string& pair :
       {std::string("CUSTOMER_ID=CUSTOMER_ID"), std::string("EMAIL_ADDRESS=EMAIL_ADDRESS"),
        std::string("PLACED_ON=PLACED_ON"), std::string("ORDER_ID=ORDER_ID"), longField + "=" + kLongField})
    EXPECT_NE(std::find(fields.begin(), fields.end(), pair), fields.end())
        << pair << " in " << testing::PrintToString(fields);
  const std::vector<std::string> indexes = NamesAndSources(copy->GetIndexesDescr());
  const bool nameIndex = std::any_of(indexes.begin(), indexes.end(), [](const std::string& pair) {
    return pair.size() > 17 && pair.substr(pair.size() - 17) == "=IX_CUSTOMER_NAME";
  });
  EXPECT_TRUE(nameIndex) << testing::PrintToString(indexes);
  for (const std::string& pair : indexes)
    EXPECT_NE(pair.back(), '=') << "every index names its source: " << testing::PrintToString(indexes);

  // Both relationships, on the new entities, with their key links.
  const auto entityId = [&](const std::string& name) {
    tEntitiesDescr* set = copy->GetEntitiesDescr();
    const int32_t record = set->FindName(name.c_str());
    tRef<tDescriptor> row(record > 0 ? set->GetItem(record) : nullptr);
    return row ? field_long(row.Get(), "IDENTIFIER") : 0;
  };
  const std::set<int32_t> newEntities = {entityId("CUSTOMER"), entityId("CUSTOMER_ORDER"),
                                         entityId(longEntity)};
  EXPECT_EQ(newEntities.count(0), 0u);
  EXPECT_EQ(Texts(copy->GetRelationsDescr(), "NAME").size(), 2u);
  const std::vector<std::string> children = Texts(copy->GetRelationsDescr(), "I_CHILD");
  EXPECT_EQ(children, (std::vector<std::string>{std::to_string(entityId("CUSTOMER_ORDER")),
                                                std::to_string(entityId(longEntity))}));

  // The kinds: keys only in SQL systems, checks and triggers only when ticked.
  EXPECT_EQ(Texts(copy->GetAlternatesDescr(), "NAME"),
            wanted.sql ? std::vector<std::string>{"AK_CUSTOMER_EMAIL"} : std::vector<std::string>{});
  EXPECT_EQ(Texts(copy->GetConstraintsDescr(), "NAME"), wanted.sql && wanted.checks
                                                            ? std::vector<std::string>{"CK_ORDER_PLACED"}
                                                            : std::vector<std::string>{});
  EXPECT_EQ(OwnTriggers(copy), wanted.sql && wanted.triggers ? std::vector<std::string>{"TR_ORDER_AUDIT"}
                                                             : std::vector<std::string>{});
  EXPECT_EQ(Texts(copy->GetProceduresDescr(), "NAME"), std::vector<std::string>{"SP_CLOSE_ORDERS"});

  EXPECT_EQ(Integrity(made, *view), "");

  // The diagram: the boxes are the new entities, the lines the new relationships.
  tErd* diagram = made->FindDiagram("--Main--");
  if (diagram == nullptr) diagram = made->OpenDiagram("--Main--", tString());
  ASSERT_NE(diagram, nullptr);
  std::set<int32_t> boxKeys;
  for (const int32_t key : Keys(diagram, kErdEntity)) boxKeys.insert(tObjKey(key).GetNumber());
  EXPECT_EQ(boxKeys, newEntities);
  // Each box stands where the box of its source entity stood.
  tErd* sourceDiagram = MainOf(sourceAgent.Get());
  const std::pair<int32_t, std::string> pairs[] = {
      {customer, "CUSTOMER"}, {order, "CUSTOMER_ORDER"}, {line, longEntity}};
  for (const auto& [sourceId, newName] : pairs) {
    tErdObj* from = sourceDiagram->FindObject(tObjKey(tObjKey::kEntity, sourceId).GetValue());
    tErdObj* to = diagram->FindObject(tObjKey(tObjKey::kEntity, entityId(newName)).GetValue());
    ASSERT_TRUE(from != nullptr && to != nullptr) << newName;
    EXPECT_EQ(to->GetPosition(), from->GetPosition()) << newName;
  }
  std::set<int32_t> lines;
  for (const int32_t key : Keys(diagram, kErdRelation)) lines.insert(tObjKey(key).GetNumber());
  std::set<int32_t> relations;
  for (const std::string& id : Texts(copy->GetRelationsDescr(), "IDENTIFIER"))
    relations.insert(std::stoi(id));
  EXPECT_EQ(lines, relations);

  for (const int32_t id : newEntities)
    EXPECT_EQ(map_hits(id, {customer, order, line}), 0) << "the copy's own identifiers, not the source's";
}

INSTANTIATE_TEST_SUITE_P(Systems, CopyModelAcrossTargetTest,
                         ::testing::Values(tTarget{kFirebird, 31, true, true, false},
                                           tTarget{kInformix, 18, true, true, true},
                                           tTarget{kVfp, 128, false, true, true}),
                         [](const ::testing::TestParamInfo<tTarget>& target) {
                           return std::string(target.param.dbms == std::string(kVfp)        ? "Vfp"
                                              : target.param.dbms == std::string(kInformix) ? "Informix"
                                                                                            : "Firebird");
                         });

// Each kind offered "as is" goes only with its box ticked; the others are left behind.
TEST_F(CopyModelAcrossTest, AKindOfferedAsIsIsCopiedOnlyWhenTicked) {
  BuildShop();
  ASSERT_FALSE(HasFailure());
  AddView("V_CUSTOMERS", customer, {},
          {{{"I_FIELD", std::to_string(FieldOf(customer, "CUSTOMER_ID"))},
            {"I_ENTITY", std::to_string(customer)},
            {"NAME", "CUSTOMER_ID"},
            {"NUMBER", "1"}}});
  const struct {
    const char* name;
    bool checks, triggers, procedures, defaults, views;
  } cases[] = {{"NoneTicked", false, false, false, false, false},
               {"ChecksOnly", true, false, false, false, false},
               {"AllTicked", true, true, true, true, true}};
  for (const auto& one : cases) {
    tCopyModelChoice ticks;
    ticks.checks = one.checks;
    ticks.triggers = one.triggers;
    ticks.procedures = one.procedures;
    ticks.defaults = one.defaults;
    ticks.views = one.views;
    tModelAgent* made = CopyInto(one.name, kInformix, ticks);
    ASSERT_NE(made, nullptr) << one.name;
    tDataModel* copy = made->GetModel();
    const auto listed = [](bool on, const char* name) {
      return on ? std::vector<std::string>{name} : std::vector<std::string>{};
    };
    EXPECT_EQ(Texts(copy->GetConstraintsDescr(), "NAME"), listed(one.checks, "CK_ORDER_PLACED")) << one.name;
    EXPECT_EQ(Texts(copy->GetConstraintsDescr(), "CODE"), listed(one.checks, "PLACED_ON >= '2000-01-01'"))
        << one.name << ": the check's text as it was";
    EXPECT_EQ(OwnTriggers(copy), listed(one.triggers, "TR_ORDER_AUDIT")) << one.name;
    EXPECT_EQ(Texts(copy->GetProceduresDescr(), "NAME"), listed(one.procedures, "SP_CLOSE_ORDERS"))
        << one.name;
    EXPECT_EQ(Texts(copy->GetProceduresDescr(), "CODE"), listed(one.procedures, "BEGIN END")) << one.name;
    EXPECT_EQ(Texts(copy->GetDefaultsDescr(), "NAME"), listed(one.defaults, "DF_ZERO")) << one.name;
    EXPECT_EQ(Texts(copy->GetLogViewsDescr(), "V_NAME"), listed(one.views, "V_CUSTOMERS")) << one.name;
    std::vector<std::string> referring;
    for (const std::string& id : Texts(copy->GetFieldsDescr(), "I_DEFAULT"))
      if (!id.empty() && id != "0") referring.push_back(id);
    EXPECT_EQ(referring.size(), one.defaults ? 1u : 0u)
        << one.name << ": no field refers to a default left behind";
    EXPECT_EQ(Integrity(made, *view), "") << one.name;
  }
}

// The Firebird copy's script runs on the server. The third entity's name fits: a name cut to the
// system's 31 bytes gives a primary key name "PK_" longer than the system takes.
TEST_F(CopyModelAcrossTest, TheFirebirdCopysScriptRunsOnTheServer) {
  BuildShop("ORDER_LINE");
  ASSERT_FALSE(HasFailure());
  tCopyModelChoice ticks;
  ticks.checks = true;  // the trigger's MYSQL text would not run on Firebird: left unticked
  tModelAgent* made = CopyInto("ShopFire", kFirebird, ticks);
  ASSERT_NE(made, nullptr);
  tDataModel* copy = made->GetModel();
  Work(copy, kFirebird);
  std::string error;
  const std::string script = Script("shopfire.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  EXPECT_NE(script.find(cut(kLongField, 31)), std::string::npos) << script;
  std::string skip;
  if (!RunOnServer("shopfire", script, skip)) {
    if (HasFailure()) return;
    GTEST_SKIP() << skip;
  }
  EXPECT_EQ(ServerRows(
                "shopfire",
                "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL;", ""),
            std::vector<std::string>{"3"});
}

// A MYSQL 5 parent keyed by "A B" and "A_B", which FIREBIRD (DIALECT 3) fits to one name (the
// second copy gets a counter), with a check on "A_B" and a child that takes both as its foreign
// key: each new field names its own source field in P_NAME, the check lands on the copy of "A_B"
// and the key links pair the copies of their own fields.
TEST_F(CopyModelAcrossTest, FieldsFittedToOneNameKeepTheirOwnSourceNameCheckAndLinks) {
  NewSource(kMysql);
  const int32_t parent = Entity("PARENT");
  const int32_t spaced = Field(parent, "A B", Types().integer);
  const int32_t underscored = Field(parent, "A_B", Types().integer);
  Key(parent, spaced);
  Key(parent, underscored);
  AddObject(tRef<tTableDescr>(model->NewEntityConstraintsDescr(parent)).Get(),
            {{"NAME", "CK_A_B"}, {"CODE", "A_B > 0"}, {"I_FIELD", std::to_string(underscored)}});
  const int32_t child = Entity("CHILD");
  Key(child, Field(child, "CHILD_NO", Types().integer));
  const int32_t relation = Relate(parent, child, '1', "R_OWNS");
  ASSERT_EQ(LinkNames(model.Get(), relation), (std::vector<std::string>{"A B=A B", "A_B=A_B"}));
  PlaceOnMain({parent, child});
  ASSERT_FALSE(HasFailure());

  tCopyModelChoice ticks;
  ticks.checks = true;
  tModelAgent* made = CopyInto("TwinCopy", kFirebird, ticks);
  ASSERT_NE(made, nullptr);
  tDataModel* copy = made->GetModel();
  EXPECT_EQ(NamesAndSources(copy->GetFieldsDescr()),
            (std::vector<std::string>{"A_B0=A_B", "A_B0=A_B", "A_B=A B", "A_B=A B", "CHILD_NO=CHILD_NO"}));

  const std::vector<std::string> checkFields = Texts(copy->GetConstraintsDescr(), "I_FIELD");
  ASSERT_EQ(checkFields.size(), 1u);
  tRef<tFieldDescr> checked(new_field_by_id(copy, std::stoi(checkFields[0])));
  ASSERT_TRUE(checked);
  EXPECT_EQ(tString(tString(field_text(checked.Get(), "P_NAME")).Trim()).Str(), std::string("A_B"))
      << "the check is on the copy of A_B, named " << checked->GetName().Str();

  const std::vector<std::string> relations = Texts(copy->GetRelationsDescr(), "IDENTIFIER");
  ASSERT_EQ(relations.size(), 1u);
  EXPECT_EQ(LinkNames(copy, std::stoi(relations[0])), (std::vector<std::string>{"A_B=A_B", "A_B0=A_B0"}));
  EXPECT_EQ(Integrity(made, *view), "");
}

// The view of the orders copied into FIREBIRD (DIALECT 3): its copy names the copy's entities,
// fields and path, opens through the views' own code into the same statement over the new tables
// in the new system's style, stands on the copied diagram, and its script runs on the server.
// Unticked, no view goes and the view's box leaves the diagram.
TEST_F(CopyModelAcrossTest, AViewWithAJoinPathAndAnExpressionIsCopiedOverTheNewObjects) {
  BuildOrderView();
  PlaceOnMain({customer, orders, region}, {logView});
  ASSERT_FALSE(HasFailure());

  // Unticked, no view goes and the view's box leaves the diagram.
  {
    tModelAgent* left = CopyInto("ViewLeft", kFirebird, tCopyModelChoice());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(Texts(left->GetModel()->GetLogViewsDescr(), "V_NAME"), std::vector<std::string>{});
    EXPECT_EQ(Keys(MainOf(left), kErdLogicalView), std::vector<int32_t>{});
    EXPECT_EQ(Keys(MainOf(left), kErdEntity).size(), 3u);
    EXPECT_EQ(Integrity(left, *view), "");
  }

  tTemplateEngine* previousEngine = set_template_engine(&Engine());

  const std::string sourceStatement = Statement(model.Get(), logView);
  ASSERT_EQ(
      sourceStatement,
      "SELECT ORDERS.ORDER_ID, CUSTOMER.CUSTOMER_NAME AS CNAME, ORDERS.AMOUNT * 2 AS DOUBLED FROM ORDERS "
      "LEFT OUTER JOIN CUSTOMER ON ORDERS.CUST_ID = CUSTOMER.CUST_ID");

  tCopyModelChoice ticks;
  ticks.views = true;
  tModelAgent* made = CopyInto("ViewCopy", kFirebird, ticks);
  ASSERT_NE(made, nullptr);
  tDataModel* copy = made->GetModel();
  const std::vector<std::string> views = Texts(copy->GetLogViewsDescr(), "IDENTIFIER");
  ASSERT_EQ(views.size(), 1u);
  const int32_t newView = std::stoi(views[0]);
  EXPECT_EQ(Texts(copy->GetLogViewsDescr(), "V_NAME"), std::vector<std::string>{"V_ORDER_CUSTOMER"});
  tRef<tDescriptor> record(copy->GetLogViewById(newView));
  ASSERT_TRUE(record);
  tRef<tEntityDescr> base(new_entity_by_id(copy, field_long(record.Get(), "I_ENTITY")));
  ASSERT_TRUE(base);
  EXPECT_EQ(base->GetName().Str(), std::string("ORDERS"));
  EXPECT_EQ(tString(tString(field_text(record.Get(), "VIEW_STYLE")).Trim()).Str(), std::string())
      << "a statement in the source system's style would not run in the new one";

  // Each column names the copy's field (by its source's name) and the copy's path.
  std::vector<std::string> columns;
  tRef<tVFieldsDescr> set(new tVFieldsDescr(copy, nullptr, newView));
  for (int32_t row = set->First(); row > 0; row = set->Skip(row, 1)) {
    tRef<tDescriptor> column(set->GetItem(row));
    tRef<tFieldDescr> field(new_field_by_id(copy, field_long(column.Get(), "I_FIELD")));
    const int32_t columnPath = field_long(column.Get(), "I_PATH");
    tPath* known = columnPath != 0 ? copy->GetPathManager()->FindPath(columnPath) : nullptr;
    columns.push_back(std::string(tString(tString(field_text(column.Get(), "NAME")).Trim()).Str()) + ":" +
                      (field ? tString(tString(field_text(field.Get(), "P_NAME")).Trim()).Str() : "-") + ":" +
                      (columnPath == 0    ? "direct"
                       : known == nullptr ? "lost path"
                                          : "path") +
                      ":" + tString(tString(field_text(column.Get(), "EXPR")).Trim()).Str());
  }
  EXPECT_EQ(columns,
            (std::vector<std::string>{"AMOUNT:AMOUNT:direct:", "ORDER_ID:ORDER_ID:direct:",
                                      "CNAME:CUSTOMER_NAME:path:", "DOUBLED:-:direct:{N}ORDERS.AMOUNT * 2"}));
  EXPECT_EQ(Users(copy, ColumnOf(copy, newView, "AMOUNT")),
            std::to_string(ColumnOf(copy, newView, "DOUBLED")) + "|")
      << "the expression that uses AMOUNT is the copy's";
  EXPECT_EQ(Statement(copy, newView), sourceStatement) << "the view opens into the same statement";
  set_template_engine(previousEngine);

  EXPECT_EQ(Integrity(made, *view), "");
  EXPECT_EQ(Keys(MainOf(made), kErdLogicalView),
            std::vector<int32_t>{tObjKey(tObjKey::kView, newView).GetValue()});

  Work(copy, kFirebird);
  std::string error;
  const std::string script = Script("viewcopy.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  std::string skip;
  if (!RunOnServer("viewcopy", script, skip)) {
    if (HasFailure()) return;
    GTEST_SKIP() << skip;
  }
  EXPECT_EQ(ServerRows("viewcopy",
                       "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                       "'V_ORDER_CUSTOMER' ORDER BY RDB$FIELD_POSITION;",
                       ""),
            (std::vector<std::string>{"ORDER_ID", "CNAME", "DOUBLED"}))
      << script;
}

// A view that shows a column of another view, over a customer entity whose name FIREBIRD
// (DIALECT 3) cuts: the copy's column shows the copy of that column, the first view's join
// follows the cut name, and the integrity check of the copy, views included, is clean.
TEST_F(CopyModelAcrossTest, AColumnShownFromAnotherViewShowsTheCopyOfThatColumn) {
  const std::string longName = "CUSTOMERS_OF_THE_SHOP_IN_THE_OLD_TOWN";  // 37 bytes
  const std::string fitted = cut(longName, 31);
  BuildOrderView(longName);
  ASSERT_FALSE(HasFailure());
  AddView("V_NAMES", orders, {},
          {{{"I_VFIELD", std::to_string(ColumnOf(model.Get(), logView, "CNAME"))},
            {"I_ENTITY", std::to_string(logView)},
            {"NAME", "CNAME"},
            {"NUMBER", "1"}}});
  tTemplateEngine* previousEngine = set_template_engine(&Engine());
  std::string wanted = Statement(model.Get(), logView);
  for (size_t at = wanted.find(longName); at != std::string::npos; at = wanted.find(longName, at))
    wanted.replace(at, longName.size(), fitted);

  tCopyModelChoice ticks;
  ticks.views = true;
  tModelAgent* made = CopyInto("ViewOverView", kFirebird, ticks);
  ASSERT_NE(made, nullptr);
  tDataModel* copy = made->GetModel();
  const std::vector<std::string> views = Texts(copy->GetLogViewsDescr(), "IDENTIFIER");
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(Texts(copy->GetLogViewsDescr(), "V_NAME"),
            (std::vector<std::string>{"V_ORDER_CUSTOMER", "V_NAMES"}));
  const int32_t first = std::stoi(views[0]);
  tRef<tDescriptor> shown(copy->GetVFieldById(ColumnOf(copy, std::stoi(views[1]), "CNAME")));
  ASSERT_TRUE(shown);
  EXPECT_EQ(field_long(shown.Get(), "I_VFIELD"), ColumnOf(copy, first, "CNAME"));
  EXPECT_EQ(field_long(shown.Get(), "I_ENTITY"), first);
  // The customer's table has the cut name in the copy: the join (its path's alias and its join
  // type) follows it, and the left join stays a left join.
  tRef<tDescriptor> record(copy->GetLogViewById(first));
  ASSERT_TRUE(record);
  EXPECT_EQ(std::string(tString(tString(field_text(record.Get(), "JOINS_TYPE")).Trim()).Str()),
            "ORDERS|" + fitted + "|1|");
  EXPECT_EQ(Statement(copy, first), wanted);
  set_template_engine(previousEngine);
  EXPECT_EQ(Integrity(made, *view), "");
}

// A party is a person or a company: the copied diagram's sub-category symbol and its lines name
// the new sub-category, the lines to the sub-types the new relationships.
TEST_F(CopyModelAcrossTest, TheSubCategorySymbolAndItsLinesNameTheNewSubCategory) {
  NewSource(kMysql);
  NextIdentifier(ID_ENT, 500);
  NextIdentifier(ID_REL, 700);
  NextIdentifier(ID_SUB, 350);
  const int32_t party = Entity("PARTY");
  Key(party, Field(party, "PARTY_ID", Types().integer));
  const int32_t person = Entity("PERSON");
  Key(person, Field(person, "BORN", Types().date));
  const int32_t company = Entity("COMPANY");
  Key(company, Field(company, "REG_NO", Types().integer));
  const int32_t subCategory = SubCategory(party);
  RelateInSubCategory(party, person, subCategory, "R_IS_PERSON");
  RelateInSubCategory(party, company, subCategory, "R_IS_COMPANY");
  PlaceOnMain({party, person, company});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(Keys(MainOf(sourceAgent.Get()), kErdSubCategory),
            std::vector<int32_t>{tObjKey(tObjKey::kSubCategory, subCategory).GetValue()});
  // The user's place for the symbol, which a symbol made afresh for the copy would not have.
  const tLocation place = {1234, 2345};
  MainOf(sourceAgent.Get())
      ->FindObject(tObjKey(tObjKey::kSubCategory, subCategory).GetValue())
      ->MoveTo(place);

  tModelAgent* made = CopyInto("PartyCopy", kInformix, tCopyModelChoice());
  ASSERT_NE(made, nullptr);
  tDataModel* copy = made->GetModel();
  const std::vector<std::string> subCategories = Texts(copy->GetSubCatsDescr(), "IDENTIFIER");
  ASSERT_EQ(subCategories.size(), 1u);
  const int32_t newSubCategory = std::stoi(subCategories[0]);
  EXPECT_NE(newSubCategory, subCategory);
  tErd* diagram = MainOf(made);
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(Keys(diagram, kErdSubCategory),
            std::vector<int32_t>{tObjKey(tObjKey::kSubCategory, newSubCategory).GetValue()});
  tErdObj* symbol = diagram->FindObject(tObjKey(tObjKey::kSubCategory, newSubCategory).GetValue());
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->GetPosition().x, place.x) << "the copied symbol, not one made afresh";
  EXPECT_EQ(symbol->GetPosition().y, place.y);
  std::set<int32_t> lineKeys;
  for (const int32_t key : Keys(diagram, kErdRelation)) lineKeys.insert(key);
  std::set<int32_t> wanted = {tObjKey(tObjKey::kSubCategoryLine, newSubCategory).GetValue()};
  for (const std::string& id : Texts(copy->GetRelationsDescr(), "IDENTIFIER"))
    wanted.insert(tObjKey(tObjKey::kRelation, std::stoi(id)).GetValue());
  EXPECT_EQ(lineKeys, wanted);
  EXPECT_EQ(Integrity(made, *view), "");
}

// The referential-integrity default goes over as the new system carries it, and a relationship's
// rules with it; a default that had to change is said in the messages window.
TEST_F(CopyModelAcrossTest, TheIntegrityDefaultAndTheRulesGoOverAsTheNewSystemCarriesThem) {
  BuildShop();
  ASSERT_FALSE(HasFailure());
  {
    tRef<tDescriptor> relation(model->GetRelationById(placesOrder));
    ASSERT_TRUE(relation);
    ASSERT_TRUE(put_field_text(relation.Get(), "E_DEL_RULE", "C"));
    ASSERT_TRUE(put_field_text(relation.Get(), "E_UPD_RULE", "R"));
    relation->Flush();
  }
  struct tCase {
    const char* name;
    bool sourceDeclares;  // else by triggers
    const char* dbms;
    const char* frgnCode;
    const char* trigCode;
    const char* line;  // the messages-window line, "" for none
  };
  const tCase cases[] = {
      {"Declared", true, kFirebird, "T", "F", ""},
      {"ByTriggers", true, kVfp, "F", "T", "VFP does not declare foreign keys: the copy implements"},
      {"DeclaredInstead", false, "JET", "T", "F",
       "JET has no referential integrity triggers: the copy declares"},
      {"None", true, "DBASE", "F", "F", "DBASE neither declares foreign keys nor has referential integrity"},
  };
  class tLines : public tMessageLines {
   public:
    void Line(const tStr& text) override { text_ += std::string(text.Str()) + "\n"; }
    std::string text_;
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    source->PutSetting("FRGN_CODE", tString(test.sourceDeclares ? "T" : "F"));
    source->PutSetting("TRIG_CODE", tString(test.sourceDeclares ? "F" : "T"));
    tLines lines;
    tMessageLines* previous = set_message_lines(&lines);
    tModelAgent* made = CopyInto(test.name, test.dbms, tCopyModelChoice());
    set_message_lines(previous);
    ASSERT_NE(made, nullptr);
    tDataModel* copy = made->GetModel();
    EXPECT_EQ(std::string(tString(tString(copy->GetSetting("FRGN_CODE")).Trim()).Str()), test.frgnCode);
    EXPECT_EQ(std::string(tString(tString(copy->GetSetting("TRIG_CODE")).Trim()).Str()), test.trigCode);
    if (*test.line == '\0')
      EXPECT_EQ(lines.text_.find("referential integrity"), std::string::npos) << lines.text_;
    else
      EXPECT_NE(lines.text_.find(test.line), std::string::npos) << lines.text_;
    const std::vector<std::string> deleteRules = Texts(copy->GetRelationsDescr(), "E_DEL_RULE");
    const std::vector<std::string> updateRules = Texts(copy->GetRelationsDescr(), "E_UPD_RULE");
    EXPECT_NE(std::find(deleteRules.begin(), deleteRules.end(), "C"), deleteRules.end())
        << testing::PrintToString(deleteRules);
    EXPECT_NE(std::find(updateRules.begin(), updateRules.end(), "R"), updateRules.end())
        << testing::PrintToString(updateRules);
    tRef<tErdAgent> held(made);
    made->Close();
    made->Cleanup();
  }
}

// A copy into another system that is killed at a random moment, or runs out of room, never leaves
// a catalogued model that does not open whole: it is built aside and catalogued last. Out of
// room, the user is told what could not be written; a copy that did go through holds the shop.
class CopyModelAcrossFailureTest : public CopyModelAcrossTest {
 protected:
  void AnswerCopy(const std::string& name, const std::string& where) {
    model_command_dialogs().copyModel = [=](tDataModel*, tCopyModelChoice& choice) {
      choice = tCopyModelChoice();
      choice.name = name.c_str();
      choice.dbms = kFirebird;
      choice.location = where.c_str();
      return true;
    };
  }
  // What the catalog on disk says of the copy: "" when it is not catalogued, "whole" when it is
  // and opens with the shop's three entities and their fields, else what is wrong.
  std::string Catalogued(const std::string& name) {
    tRef<tDataModelList> catalog(new tDataModelList(dataFolder.c_str()));
    if (!catalog->OpenCatalog()) return "the catalog does not open";
    if (!catalog->IsKnown(name.c_str())) return "";
    const std::string folder = tString(catalog->GetModelFolder(name.c_str())).Str();
    catalog.Reset(nullptr);
    tRef<tModelAgent> opener(new tModelAgent);
    if (!opener->Open(name.c_str(), folder.c_str(), tDataModel::kOpenWritable, false))
      return "it does not open";
    tDataModel* copy = opener->GetModel();
    const int32_t entities = copy->GetEntitiesDescr()->Count();
    const int32_t fields = copy->GetFieldsDescr()->Count();
    opener->Close();
    opener->Cleanup();
    if (entities != 3 || fields < 6)
      return std::to_string(entities) + " entities and " + std::to_string(fields) + " fields";
    return "whole";
  }
};

TEST_F(CopyModelAcrossFailureTest, OutOfRoomTheCopyIsNotCataloguedAndTheUserIsTold) {
  BuildShop();
  ASSERT_FALSE(HasFailure());
  int32_t refused = 0;
  for (const uint64_t limit : {2000u, 6000u, 12000u, 20000u, 40000u, 400000u}) {
    const std::string name = "Full" + std::to_string(limit);
    SCOPED_TRACE(name);
    AnswerCopy(name, dataFolder + "/" + name);
    tScriptedMessageBoxes answered;
    {
      tFileSizeLimit full(limit);
      sourceAgent->CopyModelAs();
    }
    const std::string state = Catalogued(name);
    if (state.empty()) {
      ++refused;
      EXPECT_FALSE(answered.Shown().empty()) << "a copy that failed says so";
      EXPECT_EQ(listAgent->FindAgent(name.c_str()), nullptr);
      EXPECT_FALSE(std::filesystem::exists(dataFolder + "/" + name + "~COPY")) << "nothing is left aside";
    } else {
      EXPECT_EQ(state, "whole");
      if (auto* open = dynamic_cast<tErdAgent*>(listAgent->FindAgent(name.c_str()))) {
        tRef<tErdAgent> held(open);
        open->Close();
        open->Cleanup();
      }
    }
  }
  EXPECT_GE(refused, 3) << "the limits are meant to stop most copies";
}

TEST_F(CopyModelAcrossFailureTest, KilledAtARandomMomentNoBrokenCopyIsCatalogued) {
  BuildShop();
  ASSERT_FALSE(HasFailure());
  // The time a whole copy takes, measured in a child that is not killed.
  const auto copyInChild = [&](const std::string& name, int32_t killAfterMs) {
    AnswerCopy(name, dataFolder + "/" + name);
    std::fflush(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      sourceAgent->CopyModelAs();
      _exit(listAgent->FindAgent(name.c_str()) != nullptr ? 0 : 3);
    }
    if (killAfterMs >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
      ::kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return std::make_pair(status, std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - started)
                                      .count());
  };
  const auto [wholeStatus, wholeMs] = copyInChild("Whole", -1);
  ASSERT_TRUE(WIFEXITED(wholeStatus) && WEXITSTATUS(wholeStatus) == 0) << wholeStatus;
  ASSERT_EQ(Catalogued("Whole"), "whole");
  std::mt19937 random(117);
  int32_t killed = 0;
  for (int32_t run = 0; run < 16; ++run) {
    // Within the first four fifths of a whole copy's time, which another load on the machine may
    // shorten or stretch.
    const int32_t delay =
        std::uniform_int_distribution<int32_t>(0, static_cast<int32_t>(wholeMs * 4 / 5))(random);
    const std::string name = "Killed" + std::to_string(run);
    SCOPED_TRACE(name + " killed after " + std::to_string(delay) + " of " + std::to_string(wholeMs) + " ms");
    const auto [status, ms] = copyInChild(name, delay);
    (void)ms;
    if (WIFSIGNALED(status)) ++killed;
    const std::string state = Catalogued(name);
    EXPECT_TRUE(state.empty() || state == "whole") << "a catalogued copy holds " << state;
  }
  EXPECT_GE(killed, 6) << "most kills are meant to land inside the copy";
}

}  // namespace

}  // namespace copy_model_across_test
