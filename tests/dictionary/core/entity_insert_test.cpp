// Storing new entities (defaults, surrogate key, automatic triggers, notices) and deleting an
// entity with what belongs to it and what refers to it.

#include <gtest/gtest.h>

#include <ctime>

#include "dictionary/core/entity_descr.h"
#include "tests/dictionary/objects/dict_object_fixture.h"

namespace dict_object_test {
namespace entity_insert_test {
namespace {

// Records the progress texts too.
class tProgressAgent : public tDictNoticeAgent {
 public:
  bool StepProgress(const tStr& text, int32_t) override {
    steps.emplace_back(text.Str());
    return true;
  }
  std::vector<std::string> steps;
};

class tEntityInsertTest : public tDictObjectTest {
 protected:
  // Inserts a new entity; its identifier, 0 when Insert failed.
  int32_t Insert(const std::string& name, const std::string& dbms, bool numberBased = false) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), name.c_str(), name.c_str(), dbms.c_str(), numberBased, false));
    if (!entity->Insert()) return 0;
    return entity->GetId();
  }
  int32_t EntityRecord(int32_t id) { return model->GetEntitiesDescr()->SeekNumber(id); }
  bool Delete(int32_t id) {
    tRef<tDescriptor> entity(model->GetEntityById(id));
    return entity && static_cast<tEntityDescr*>(entity.Get())->Delete();
  }
};

TEST_F(tEntityInsertTest, InsertStoresTheEntityWithItsSettingsAndTellsTheAgent) {
  const std::time_t before = std::time(nullptr);
  TakeNotices();
  const int32_t id = Insert("CUSTOMER", "ORACLE");
  ASSERT_GT(id, 0);
  const int32_t record = EntityRecord(id);
  ASSERT_GT(record, 0);
  EXPECT_EQ(RowText(kEnt, record, "NAME"), "CUSTOMER");
  EXPECT_EQ(RowText(kEnt, record, "TITLE"), "CUSTOMER");
  EXPECT_EQ(RowText(kEnt, record, "DBMS"), "ORACLE");
  EXPECT_EQ(RowText(kEnt, record, "IMPORTED"), "F");
  const long created = std::stol(RowText(kEnt, record, "CREATE_D"));
  EXPECT_GE(created, static_cast<long>(before));
  EXPECT_LE(created, static_cast<long>(std::time(nullptr)));
  EXPECT_TRUE(ColumnWhere(kFld, "NAME", "I_ENTITY", id).empty()) << "no surrogate key without the flag";
  const std::vector<std::string> seen = TakeNotices();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "EntityCreated " + std::to_string(id)), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "EntityAdded " + std::to_string(id) + " CUSTOMER"),
            seen.end());
}

TEST_F(tEntityInsertTest, ANumberBasedEntityGetsASurrogateKeyAndPrimaryIndex) {
  model->SetPrimaryIndex(true);
  const int32_t id = Insert("ORDERS", "ORACLE", true);
  ASSERT_GT(id, 0);
  EXPECT_EQ(RowText(kEnt, EntityRecord(id), "NUMBASED"), "T");
  EXPECT_EQ(ColumnWhere(kFld, "P_KEY", "I_ENTITY", id), std::vector<std::string>{"T"});
  EXPECT_EQ(ColumnWhere(kIdx, "P_INDEX", "I_ENTITY", id), std::vector<std::string>{"T"});
}

// The automatic triggers follow the model's system: its RI_TRIGGER and BA_TRIG flags.
TEST_F(tEntityInsertTest, AutomaticTriggersFollowTheModelsSystem) {
  struct tCase {
    const char* dbms;
    std::vector<std::string> events;
  };
  const std::vector<tCase> cases = {
      {"ORACLE", {"AD", "AI", "AU", "BD", "BI", "BU"}}, {"SQL SERVER", {"D", "I", "U"}}, {"MYSQL", {}}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.dbms);
    CreateModelFor(c.dbms);
    const int32_t id = Insert("CUSTOMER", c.dbms);
    ASSERT_GT(id, 0);
    std::vector<std::string> events = ColumnWhere(kTrg, "EVENT", "I_ENTITY", id);
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(tEntityInsertTest, DeleteRemovesWhatBelongsToTheEntityAndKeepsDelphiQueries) {
  const int32_t customer = Insert("CUSTOMER", "ORACLE");
  const int32_t other = Insert("ORDERS", "ORACLE");
  ASSERT_GT(customer, 0);
  AddField(customer, "CITY");
  AddRow(kIdx, {{"IDENTIFIER", "550"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "IX_CITY"}});
  AddRow(kAk, {{"IDENTIFIER", "1450"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "AK"}});
  AddRow(kCnt, {{"IDENTIFIER", "1850"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "CK"}});
  const int32_t view = AddView(customer, "V_CUST", 1);
  AddColumn(view, "CITY");
  AddRow(kPtq, {{"IDENTIFIER", "2000"}, {"I_ENTITY", std::to_string(customer)}, {"TYPE", "0"}});
  AddRow(kPtq, {{"IDENTIFIER", "2001"}, {"I_ENTITY", std::to_string(customer)}, {"TYPE", "1"}});
  AddField(other, "KEPT");
  TakeNotices();

  ASSERT_TRUE(Delete(customer));
  EXPECT_EQ(EntityRecord(customer), -1);
  for (int32_t table : {kFld, kIdx, kTrg, kAk, kCnt, kVew}) {
    EXPECT_TRUE(ColumnWhere(table, "IDENTIFIER", "I_ENTITY", customer).empty()) << table;
  }
  EXPECT_TRUE(ColumnWhere(kVel, "NAME", "I_VIEW", view).empty());
  EXPECT_EQ(ColumnWhere(kPtq, "IDENTIFIER", "I_ENTITY", customer), std::vector<std::string>{"2001"});
  EXPECT_EQ(ColumnWhere(kFld, "NAME", "I_ENTITY", other), std::vector<std::string>{"KEPT"});
  EXPECT_FALSE(ColumnWhere(kTrg, "NAME", "I_ENTITY", other).empty());
  const std::vector<std::string> seen = TakeNotices();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], "ApplyChanges");
  EXPECT_EQ(seen.back(), "EntityDeleted " + std::to_string(customer));
}

TEST_F(tEntityInsertTest, DeleteRemovesRelationshipsAsParentAndChild) {
  const int32_t customer = Insert("CUSTOMER", "ORACLE");
  const int32_t orders = Insert("ORDERS", "ORACLE");
  const int32_t items = Insert("ITEMS", "ORACLE");
  AddRow(kRel, {{"IDENTIFIER", "200"},
                {"I_PARENT", std::to_string(customer)},
                {"I_CHILD", std::to_string(orders)},
                {"NAME", "R1"}});
  AddRow(kRel, {{"IDENTIFIER", "201"},
                {"I_PARENT", std::to_string(items)},
                {"I_CHILD", std::to_string(customer)},
                {"NAME", "R2"}});
  AddRow(kRel, {{"IDENTIFIER", "202"},
                {"I_PARENT", std::to_string(items)},
                {"I_CHILD", std::to_string(orders)},
                {"NAME", "R3"}});
  ASSERT_TRUE(Delete(customer));
  EXPECT_EQ(ColumnWhere(kRel, "NAME", "I_PARENT", items), std::vector<std::string>{"R3"});
  EXPECT_TRUE(ColumnWhere(kRel, "NAME", "I_PARENT", customer).empty());
}

// The deletion shows its progress only in a model of more than 100 relationship records.
TEST_F(tEntityInsertTest, ManyRelationshipsShowTheDeletionsProgress) {
  CloseNoticeModel();
  auto* progress = new tProgressAgent;
  dict = progress;
  notices.Reset(progress);
  model.Reset(new tDataModel(progress));
  ASSERT_TRUE(model->Create("Orders", ModelFolder("Orders").c_str(), false, "ORACLE"));
  const int32_t customer = Insert("CUSTOMER", "ORACLE");
  const int32_t orders = Insert("ORDERS", "ORACLE");
  const int32_t few = Insert("FEW", "ORACLE");
  AddRow(kRel, {{"IDENTIFIER", "199"},
                {"I_PARENT", std::to_string(few)},
                {"I_CHILD", std::to_string(orders)},
                {"NAME", "R_FEW"}});
  progress->steps.clear();
  ASSERT_TRUE(Delete(few));
  EXPECT_TRUE(progress->steps.empty());

  AddRow(kRel, {{"IDENTIFIER", "200"},
                {"I_PARENT", std::to_string(customer)},
                {"I_CHILD", std::to_string(orders)},
                {"NAME", "R_ONE"}});
  AddRow(kRel, {{"IDENTIFIER", "201"},
                {"I_PARENT", std::to_string(customer)},
                {"I_CHILD", std::to_string(orders)},
                {"NAME", "R_TWO"}});
  for (int32_t n = 0; n < 99; ++n)
    AddRow(kRel, {{"IDENTIFIER", std::to_string(300 + n)},
                  {"I_PARENT", std::to_string(orders)},
                  {"I_CHILD", std::to_string(orders)}});
  progress->steps.clear();
  ASSERT_TRUE(Delete(customer));
  EXPECT_EQ(progress->steps, (std::vector<std::string>{"Deleteing relationship 'R_ONE' (1)",
                                                       "Deleteing relationship 'R_TWO' (2)"}));
}

}  // namespace
}  // namespace entity_insert_test
}  // namespace dict_object_test
