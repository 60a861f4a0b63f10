// The agent's small services beside its diagrams: the main frame's current tool, the rebuild of
// every index definition and the packing of the model under the progress window, the lists of
// the "New Objects" picker and whether an entity's database system has scripts generated.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_descr.h"
#include "foundation/num_list.h"
#include "model/data_dict.h"
#include "model/dbms_descr.h"
#include "platform/os/path.h"
#include "tests/agents/agent_test_environment.h"

namespace diagram_services_test {

namespace {

namespace fs = std::filesystem;
using agent_test::tAgentModelTest;

constexpr int32_t kNumber = 90105;   // ORACLE "NUMBER(,)"
constexpr int32_t kVarchar = 90101;  // ORACLE "VARCHAR2(*)"

// A main view that keeps the tool it is given, as the frame's tool selection does.
class tToolMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  bool SetCurrentTool(tWindow* sender, int32_t tool) override {
    changes.push_back(tool);
    senders.push_back(sender);
    tool_ = tool;
    return true;
  }
  int32_t GetCurrentTool() const override { return tool_; }
  std::vector<int32_t> changes;
  std::vector<tWindow*> senders;

 private:
  int32_t tool_ = 12;
};

class DiagramServicesTest : public tAgentModelTest {
 protected:
  // An entity as the program makes one; its identifier.
  int32_t MakeEntity(const char* name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), tString(name), tString(name), tString(), false, false));
    EXPECT_TRUE(model->InsertObject(entity.Get())) << name;
    return entity->GetId();
  }
  void AddField(int32_t entity, const char* name, int32_t baseType, bool key) {
    model_rows::add_typed_field(model.Get(), entity, name, baseType, key);
  }
  // CUSTOMER and ORDERS with their keys and the relationship between them, saved.
  void BuildShop() {
    customer = MakeEntity("CUSTOMER");
    orders = MakeEntity("ORDERS");
    AddField(customer, "CUST_ID", kNumber, true);
    AddField(customer, "CUST_NAME", kVarchar, false);
    AddField(orders, "ORDER_ID", kNumber, true);
    tRef<tErdObj> parent(new tErdEntity(tObjKey(tObjKey::kEntity, customer).GetValue(), {0, 0}, 0, kNormal));
    tRef<tErdObj> child(new tErdEntity(tObjKey(tObjKey::kEntity, orders).GetValue(), {0, 0}, 0, kNormal));
    tRelationDescr* relation = modelAgent->CreateRelation(nullptr, parent.Get(), child.Get(), '1');
    ASSERT_NE(relation, nullptr);
    relation->Release();
    modelAgent->UpdatePendingIndexes();
    modelAgent->ApplyChanges();
    ASSERT_TRUE(modelAgent->CommitModel());
  }
  std::string WorkFile(const char* name) {
    return native_path((std::string(model->GetWorkFolder().Str()) + "\\" + name).c_str());
  }

  int32_t customer = 0;
  int32_t orders = 0;
};

TEST_F(DiagramServicesTest, TheCurrentToolIsTheMainFramesTool) {
  {
    tToolMainView frameView(temp / "TOOLS.INI");
    EXPECT_EQ(modelAgent->GetCurrentTool(), 12);
    modelAgent->SetCurrentTool(4);
    EXPECT_EQ(frameView.changes, std::vector<int32_t>{4});
    EXPECT_EQ(frameView.senders, std::vector<tWindow*>{nullptr}) << "a change with no window";
    EXPECT_EQ(modelAgent->GetCurrentTool(), 4);
  }
  tMainView* previous = set_main_view(nullptr);
  EXPECT_EQ(modelAgent->GetCurrentTool(), -1) << "no frame, no tool";
  modelAgent->SetCurrentTool(3);  // nothing to tell
  set_main_view(previous);
}

TEST_F(DiagramServicesTest, UpdatingTheIndexesShowsProgressAndLeavesTheSettingsUnchanged) {
  BuildShop();
  ASSERT_FALSE(HasFatalFailure());
  // The first update may switch the primary indexes on (see below); this one is saved.
  modelAgent->UpdateAllIndexes();
  ASSERT_TRUE(modelAgent->CommitModel());
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  ASSERT_NE(settings, nullptr);
  ASSERT_FALSE(settings->Changed()) << "saved";
  progressWindow.log.clear();
  modelAgent->UpdateAllIndexes();
  ASSERT_GE(progressWindow.log.size(), 3u);
  EXPECT_EQ(progressWindow.log.front(), "start Updating Indexes");
  EXPECT_EQ(progressWindow.log.back(), "end");
  EXPECT_FALSE(settings->Changed()) << "the update alone is no change of the settings";
  EXPECT_EQ(std::string(model->GetSetting("ONLINE").Str()), "T");
  // Every index was queued and rebuilt, every entity refreshed on the diagrams.
  EXPECT_EQ(modelAgent->ChangedEntities().Count(), 0);
  EXPECT_EQ(frame->GetWaitCount(), 0);
}

// A system that requires primary indexes switches the model's setting on; that change is the
// user's to save, so the settings stay changed.
TEST_F(DiagramServicesTest, APrimaryIndexSettingTheUpdateSwitchesOnIsKept) {
  tDbmsesDescr* systems = model->GetDbmsesDescr();
  ASSERT_NE(systems, nullptr);
  ASSERT_TRUE(systems->HasPi(tString("ORACLE"))) << "the fixture's system has primary indexes";
  BuildShop();
  ASSERT_FALSE(HasFatalFailure());
  model->SetPrimaryIndex(false);
  ASSERT_TRUE(modelAgent->CommitModel());
  ASSERT_FALSE(model->GetGlobalsDescr()->Changed());
  modelAgent->UpdateAllIndexes();
  EXPECT_TRUE(model->IsPrimaryIndexOn());
  EXPECT_TRUE(model->GetGlobalsDescr()->Changed());
  ASSERT_TRUE(modelAgent->CommitModel());
  CloseAgentModel();
  tRef<tModelAgent> reopened(new tModelAgent);
  ASSERT_TRUE(reopened->OpenModel("Shop", ModelFolder("Shop").c_str(), 1, false, false));
  EXPECT_TRUE(reopened->GetModel()->IsPrimaryIndexOn()) << "the switched setting reached the folder";
  reopened->GetModel()->Close();
}

TEST_F(DiagramServicesTest, PackingDropsDeletedRecordsUnderProgress) {
  BuildShop();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<int32_t> spares;
  for (int32_t extra = 0; extra < 20; ++extra)
    spares.push_back(MakeEntity(("SPARE" + std::to_string(extra)).c_str()));
  for (int32_t id : spares) {
    tRef<tDescriptor> record(model->GetEntityById(id));
    auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
    ASSERT_NE(entity, nullptr) << id;
    ASSERT_TRUE(model->DeleteObject(entity));
  }
  model->GetDataDict()->GetTable(kDdEnt)->GetDescr()->Flush();
  const std::string table = WorkFile("DDENT.DBF");
  const auto before = fs::file_size(table);
  progressWindow.log.clear();
  modelAgent->PackModel();
  EXPECT_LT(fs::file_size(table), before) << "the deleted records are gone from the table";
  EXPECT_EQ(progressWindow.log, (std::vector<std::string>{"start Packing the Data Dictionary",
                                                          "step Packing the Data Dictionary 0",
                                                          "step Packing the Data Dictionary 100", "end"}));
  EXPECT_EQ(frame->GetWaitCount(), 0);
  tRef<tDescriptor> kept(model->GetEntityById(customer));
  EXPECT_TRUE(kept) << "the live records stay";
}

TEST_F(DiagramServicesTest, NewObjectsOffersEntitiesThenViewsInTheirOrder) {
  const int32_t zebra = MakeEntity("zebra");
  const int32_t alpha = MakeEntity("Alpha");
  AddRow(kDdVew, {{"IDENTIFIER", "301"}, {"V_NAME", "ACTIVE"}, {"I_ENTITY", std::to_string(alpha)}});
  tNumList numbers(false), kinds(false);
  for (const auto& [number, kind] : std::vector<std::pair<int32_t, int32_t>>{{301, kErdLogicalView},
                                                                             {zebra, kErdEntity},
                                                                             {7, kErdDiagram},
                                                                             {999, kErdEntity},
                                                                             {alpha, kErdEntity}}) {
    numbers.Push(number);
    kinds.Push(kind);
  }
  tStringList labels;
  tNumList available(false), order(false);
  modelAgent->FillNewObjectLists(numbers, kinds, labels, available, order);
  std::vector<std::string> texts;
  for (int32_t index = 1; index <= labels.Count(); ++index) texts.emplace_back(labels.At(index)->Str());
  EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "zebra", "ACTIVE (V)"}))
      << "entities alphabetically without regard to case, then views; diagrams and unknowns left out";
  ASSERT_EQ(available.Count(), 3);
  EXPECT_EQ(available.Get(0), alpha);
  EXPECT_EQ(available.Get(1), zebra);
  EXPECT_EQ(available.Get(2), 301);
  ASSERT_EQ(order.Count(), 3);
  for (int32_t place = 0; place < 3; ++place) EXPECT_EQ(order.Get(place), place);
  // The kinds tell the labels apart again.
  tNumList told(false);
  modelAgent->KindsFromLabels(labels, told);
  ASSERT_EQ(told.Count(), 3);
  EXPECT_EQ(told.Get(2), kErdLogicalView);
}

TEST_F(DiagramServicesTest, AnEntityIsGeneratedByTheSystemItFollows) {
  const int32_t own = MakeEntity("OWN_SYSTEM");
  const int32_t follows = MakeEntity("FOLLOWS_MODEL");
  {
    tRef<tDescriptor> record(model->GetEntityById(own));
    auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
    ASSERT_NE(entity, nullptr);
    entity->PutField("NO_SUCH_SYSTEM", entity->FindText("DBMS"));
    entity->Flush();
  }
  struct tCase {
    const char* what;
    int32_t id;
    bool generated;
  };
  for (const tCase& test : {tCase{"the model's system generates", follows, true},
                            tCase{"a system without a definition does not", own, false},
                            tCase{"an entity the model lacks", 4242, false}}) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(modelAgent->IsEntityGenerated(tObjKey(tObjKey::kEntity, test.id)), test.generated);
  }
}

}  // namespace

}  // namespace diagram_services_test
