// The entity record: accessors with their fallbacks, the ancestor depth, and the writes with
// their checks and commit consequences.

#include <gtest/gtest.h>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "tests/dictionary/core/entity_test_support.h"

namespace entity_test {
namespace {

class EntityRecord : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("ORACLE");
  }
};

TEST_F(EntityRecord, TextsFallBackToNameTitleAndModelSettings) {
  const int32_t plain = AddEntity("CUSTOMER");
  const int32_t vfp =
      AddEntity("ORDERS", {{"TITLE", "Orders"}, {"DBMS", "vfp "}, {"VFP_TITLE", "All orders"}});
  const int32_t attached =
      AddEntity("LINK", {{"ATTACHED", "T"}, {"SOURCETABL", "scott.emp.old"}, {"PH_NAME", "link_tab"}});
  const int32_t attachedEmpty = AddEntity("LINK2", {{"ATTACHED", "T"}});
  tRef<tEntityDescr> entity(Entity(plain));
  ASSERT_TRUE(entity);
  EXPECT_EQ(std::string(entity->GetDbms().Str()), "ORACLE");
  EXPECT_EQ(std::string(entity->GetTitle().Str()), "CUSTOMER");
  EXPECT_EQ(std::string(entity->GetVfpTitle().Str()), "CUSTOMER");
  EXPECT_EQ(std::string(entity->GetTableName().Str()), "CUSTOMER");
  EXPECT_EQ(std::string(entity->GetPhysicalName().Str()), "CUSTOMER");
  EXPECT_FALSE(entity->IsVfp());
  // A change of the model's DBMS reaches entities without a DBMS of their own.
  model->GetGlobalsDescr()->PutField("jet", model->GetGlobalsDescr()->FindText("DBMS"));
  tRef<tEntityDescr> again(Entity(plain));
  EXPECT_EQ(std::string(again->GetDbms().Str()), "JET");
  EXPECT_TRUE(again->IsJet());

  tRef<tEntityDescr> fox(Entity(vfp));
  EXPECT_EQ(std::string(fox->GetDbms().Str()), "VFP");
  EXPECT_TRUE(fox->IsVfp());
  EXPECT_TRUE(fox->IsDbfFamily());
  EXPECT_EQ(std::string(fox->GetDbmsTitle().Str()), "All orders");
  EXPECT_EQ(std::string(fox->GetTableName().Str()), "Orders");

  tRef<tEntityDescr> link(Entity(attached));
  EXPECT_EQ(std::string(link->GetSourceTableName().Str()), "emp.old");
  EXPECT_EQ(std::string(link->GetPhysicalName().Str()), "LINK_TAB");
  tRef<tEntityDescr> link2(Entity(attachedEmpty));
  EXPECT_EQ(std::string(link2->GetSourceTableName().Str()), "LINK2");
}

TEST_F(EntityRecord, PrimaryIndexWishFollowsTheModelUnlessYesOrNo) {
  struct tCase {
    const char* letter;
    bool modelOn;
    bool wanted;
  };
  const tCase cases[] = {{"Y", false, true},  {"N", true, false}, {"D", true, true},
                         {"D", false, false}, {"X", true, true},  {"", false, false}};
  for (const tCase& test : cases) {
    model->SetPrimaryIndex(test.modelOn);
    const int32_t id =
        AddEntity(std::string("E") + test.letter + (test.modelOn ? "1" : "0"), {{"PRIM_INDEX", test.letter}});
    tRef<tEntityDescr> entity(Entity(id));
    EXPECT_EQ(entity->WantsPrimaryIndex(), test.wanted) << "'" << test.letter << "' model " << test.modelOn;
  }
}

TEST_F(EntityRecord, UnknownDbmsCountsAsXbaseThatCannotGenerate) {
  const int32_t unknown = AddEntity("ODD", {{"DBMS", "NO SUCH SYSTEM"}});
  const int32_t oracle = AddEntity("EVEN");
  tRef<tEntityDescr> odd(Entity(unknown));
  EXPECT_TRUE(odd->IsXbase());
  EXPECT_FALSE(odd->CanGenerate());
  EXPECT_EQ(std::string(odd->GetIndexExt().Str()), "");
  tRef<tEntityDescr> even(Entity(oracle));
  EXPECT_FALSE(even->IsXbase());
  EXPECT_TRUE(even->CanGenerate());
}

TEST_F(EntityRecord, ItemsAreTheMetaRecordsOfTheEntityTable) {
  const int32_t id = AddEntity("CUSTOMER");
  tRef<tEntityDescr> entity(Entity(id));
  EXPECT_EQ(entity->GetItem(0), nullptr);
  tRef<tDescriptor> first(entity->GetItem(1));
  ASSERT_TRUE(first);
  EXPECT_EQ(Text(first.Get(), "NAME"), "IDENTIFIER");
  EXPECT_EQ(entity->ItemText(entity->FindText("NAME")), tStr("NAME"));
}

TEST_F(EntityRecord, AncestorDepthCountsLevelsUpToTheLimit) {
  // E0 <- E1 <- ... <- E10: each entity is the child of the one before.
  std::vector<int32_t> chain;
  for (int level = 0; level <= 10; ++level) chain.push_back(AddEntity("E" + std::to_string(level)));
  for (size_t level = 1; level < chain.size(); ++level) AddRelation(chain[level - 1], chain[level]);
  AddRelation(chain[3], chain[3]);  // a relationship of an entity with itself does not count
  AddRelation(chain[4], chain[2]);  // a cycle: E2 <- E4 <- E3 <- E2
  int32_t firstParent = -1;
  tRef<tEntityDescr> top(Entity(chain[0]));
  EXPECT_EQ(top->GetAncestorDepth(firstParent), 0);
  EXPECT_EQ(firstParent, 0);
  tRef<tEntityDescr> second(Entity(chain[1]));
  EXPECT_EQ(second->GetAncestorDepth(firstParent), 1);
  EXPECT_EQ(firstParent, chain[0]);
  tRef<tEntityDescr> fifth(Entity(chain[5]));
  EXPECT_EQ(fifth->GetAncestorDepth(firstParent), 5);
  EXPECT_EQ(firstParent, chain[4]);
  tRef<tEntityDescr> last(Entity(chain[10]));
  EXPECT_EQ(last->GetAncestorDepth(firstParent), 9);
}

TEST_F(EntityRecord, AncestorWalksOfABatchReadEachEntitysRelationshipsOnce) {
  // E0 <- E1 <- ... <- E11, with a cycle and a self-relationship on the way, and a second
  // parent of E6 outside the chain.
  std::vector<int32_t> chain;
  for (int level = 0; level <= 11; ++level) chain.push_back(AddEntity("E" + std::to_string(level)));
  for (size_t level = 1; level < chain.size(); ++level) AddRelation(chain[level - 1], chain[level]);
  AddRelation(chain[3], chain[3]);
  AddRelation(chain[4], chain[2]);
  const int32_t side = AddEntity("SIDE");
  AddRelation(side, chain[6]);
  std::vector<int32_t> everyEntity = chain;
  everyEntity.push_back(side);
  tAncestorWalk walk;
  for (int32_t id : everyEntity) {
    tRef<tEntityDescr> entity(Entity(id));
    int32_t alone = -1;
    int32_t shared = -1;
    const int32_t depth = entity->GetAncestorDepth(alone);
    EXPECT_EQ(entity->GetAncestorDepth(shared, nullptr, &walk), depth) << id;
    EXPECT_EQ(shared, alone) << id;
  }
  EXPECT_EQ(walk.Reads(), static_cast<int32_t>(everyEntity.size()));
}

}  // namespace
}  // namespace entity_test

namespace entity_test {
namespace {

class EntityWrites : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("ORACLE");
  }
};

TEST_F(EntityWrites, RenameRefusesAnotherEntitysNameInAnyCase) {
  const int32_t customer = AddEntity("CUSTOMER");
  AddEntity("ORDERS");
  tRef<tEntityDescr> entity(Entity(customer));
  EXPECT_FALSE(Put(entity.Get(), "NAME", "orders"));
  EXPECT_EQ(RowText(kEnt, RecordOf(kEnt, "IDENTIFIER", std::to_string(customer)), "NAME"), "CUSTOMER");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Entity named 'orders' already exists in the Model");
  // Its own name in other letters is no duplicate.
  EXPECT_TRUE(Put(entity.Get(), "NAME", "Customer"));
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(notices->Saw("EntityAdded " + std::to_string(customer) + " Customer"));
}

TEST_F(EntityWrites, DbaseFamilyIndexNamedLikeTheEntityFollowsARename) {
  const int32_t vfp = AddEntity("ITEMS", {{"DBMS", "VFP"}});
  const int32_t oracle = AddEntity("PARTS");
  AddRow(kIdx,
         {{"IDENTIFIER", "501"}, {"I_ENTITY", std::to_string(vfp)}, {"NAME", "items"}, {"NUMBER", "1"}});
  AddRow(kIdx,
         {{"IDENTIFIER", "502"}, {"I_ENTITY", std::to_string(vfp)}, {"NAME", "OTHER"}, {"NUMBER", "2"}});
  AddRow(kIdx,
         {{"IDENTIFIER", "503"}, {"I_ENTITY", std::to_string(oracle)}, {"NAME", "PARTS"}, {"NUMBER", "1"}});
  {
    tRef<tEntityDescr> items(Entity(vfp));
    EXPECT_TRUE(Put(items.Get(), "NAME", "ARTICLES"));
    tRef<tEntityDescr> parts(Entity(oracle));
    EXPECT_TRUE(Put(parts.Get(), "NAME", "PIECES"));
  }
  EXPECT_EQ(Column(kIdx, "NAME"), (std::vector<std::string>{"ARTICLES", "OTHER", "PARTS"}));
}

TEST_F(EntityWrites, VfpTitlesAreUniqueAndNeverAViewName) {
  const int32_t vfp = AddEntity("ITEMS", {{"DBMS", "VFP"}, {"TITLE", "Items"}});
  AddEntity("STOCK", {{"DBMS", "VFP"}, {"TITLE", "Stock"}});
  const int32_t oracle = AddEntity("PARTS");
  AddRow(kVew, {{"IDENTIFIER", "700"}, {"V_NAME", "CURRENT"}});
  tRef<tEntityDescr> items(Entity(vfp));
  EXPECT_FALSE(Put(items.Get(), "TITLE", " stock "));
  EXPECT_FALSE(Put(items.Get(), "TITLE", "current"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Entity named ' stock ' already exists in the Model",
                                               "View named 'current' already exists in the Model"}));
  EXPECT_TRUE(Put(items.Get(), "TITLE", "Articles"));
  tRef<tEntityDescr> parts(Entity(oracle));
  EXPECT_TRUE(Put(parts.Get(), "TITLE", "Current"));  // titles of other systems are not compared
}

TEST_F(EntityWrites, VfpTitleFollowsTheTitleInAVfpModelWhileEqual) {
  CreateNoticeModel("VFP");
  const int32_t same = AddEntity("ITEMS", {{"TITLE", "Items"}, {"VFP_TITLE", "Items"}});
  const int32_t own = AddEntity("STOCK", {{"TITLE", "Stock"}, {"VFP_TITLE", "Stock on hand"}});
  tRef<tEntityDescr> items(Entity(same));
  EXPECT_TRUE(Put(items.Get(), "TITLE", "Articles"));
  tRef<tEntityDescr> stock(Entity(own));
  EXPECT_TRUE(Put(stock.Get(), "TITLE", "Goods"));
  EXPECT_EQ(Text(items.Get(), "VFP_TITLE"), "Articles");
  EXPECT_EQ(Text(stock.Get(), "VFP_TITLE"), "Stock on hand");
}

TEST_F(EntityWrites, DbmsChangeSetsTheIndexFileKind) {
  const struct {
    const char* dbms;
    const char* kind;
  } cases[] = {{"CLIPPER", "NTX"}, {"DBASE", "MDX"}, {"JET", "CDX"}, {"", "CDX"}};
  for (const auto& test : cases) {
    const int32_t id = AddEntity(std::string("T_") + test.dbms, {{"DBMS", "VFP"}});
    tRef<tEntityDescr> entity(Entity(id));
    EXPECT_TRUE(Put(entity.Get(), "DBMS", test.dbms));
    EXPECT_EQ(Text(entity.Get(), "INDEX_TYPE"), test.kind) << test.dbms;
  }
}

TEST_F(EntityWrites, CommitOfDroppedImportAndNewNumberBaseRewritesTheFields) {
  const int32_t id = AddEntity("CUSTOMER", {{"IMPORTED", "T"}, {"NUMBASED", "F"}});
  const int32_t code = AddField(id, "CODE", {{"IMPORTED", "T"}, {"P_KEY", "T"}});
  const int32_t name = AddField(id, "NAME", {{"IMPORTED", "T"}, {"P_KEY", "F"}});
  {
    tRef<tEntityDescr> entity(Entity(id));
    EXPECT_TRUE(Put(entity.Get(), "IMPORTED", "F"));
    EXPECT_TRUE(Put(entity.Get(), "NUMBASED", "T"));
    // Nothing happens to the fields before the commit.
    tRef<tFieldDescr> before(Field(code));
    EXPECT_TRUE(before->IsKey());
    EXPECT_TRUE(entity->Flush());
  }
  for (int32_t field : {code, name}) {
    tRef<tFieldDescr> record(Field(field));
    EXPECT_FALSE(record->IsImported());
    EXPECT_FALSE(record->IsKey());
  }
  EXPECT_TRUE(notices->Saw("EntityChanged " + std::to_string(id)));
}

TEST_F(EntityWrites, CommitQueuesTheChildrenOfARenamedParent) {
  const int32_t parent = AddEntity("CUSTOMER");
  const int32_t child = AddEntity("ORDERS");
  AddRelation(parent, child);
  {
    tRef<tEntityDescr> entity(Entity(parent));
    EXPECT_TRUE(Put(entity.Get(), "NAME", "CLIENT"));
  }
  EXPECT_TRUE(notices->Saw("EntityChanged " + std::to_string(parent)));
  EXPECT_TRUE(notices->Saw("EntityChanged " + std::to_string(child)));
  EXPECT_TRUE(notices->IsEmbeddedRefreshRequested());
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  EXPECT_EQ(std::string(entities->GetIdNameList().Str()).find("CUSTOMER"), std::string::npos);
}

TEST_F(EntityWrites, MovingAVfpEntityWithLongFieldNamesToFreeTablesIsRefused) {
  const int32_t free = model->NewId(ID_DBC);
  AddRow(kDbc, {{"IDENTIFIER", std::to_string(free)}, {"NAME", "FREE TABLES"}});
  const int32_t other = model->NewId(ID_DBC);
  AddRow(kDbc, {{"IDENTIFIER", std::to_string(other)}, {"NAME", "SALES"}});
  const int32_t id = AddEntity("ITEMS", {{"DBMS", "VFP"}});
  AddField(id, "DESCRIPTION");  // 11 characters
  tRef<tEntityDescr> entity(Entity(id));
  EXPECT_FALSE(Put(entity.Get(), "I_DBC", std::to_string(free)));
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Put(entity.Get(), "I_DBC", std::to_string(other)));
  EXPECT_EQ(entity->GetDbcId(), other);
  EXPECT_FALSE(entity->IsFreeTable());
}

}  // namespace
}  // namespace entity_test

namespace entity_test {
namespace {

class EntityContainers : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("VFP");
  }
};

TEST_F(EntityContainers, LocationComesFromTheEntityOrTheFreeTablesContainer) {
  // A VFP model may have made its free-table container already.
  int32_t container = RecordOf(kDbc, "NAME", "FREE TABLES");
  if (container < 0) {
    container = AddRow(kDbc, {{"IDENTIFIER", std::to_string(model->NewId(ID_DBC))}, {"NAME", "Free Tables"}});
  }
  PutRow(kDbc, container, "LOCATION", "c:\\data\\free");
  const int32_t freeId = std::stoi(RowText(kDbc, container, "IDENTIFIER"));
  const int32_t own = AddEntity("ITEMS", {{"LOCATION", " d:\\stock "}, {"I_DBC", std::to_string(freeId)}});
  const int32_t shared = AddEntity("PARTS");
  tRef<tEntityDescr> items(Entity(own));
  EXPECT_EQ(std::string(items->GetLocation().Str()), "D:\\STOCK\\");
  EXPECT_TRUE(items->IsFreeTable());
  tRef<tEntityDescr> parts(Entity(shared));
  EXPECT_EQ(std::string(parts->GetLocation().Str()), "C:\\DATA\\FREE\\");
  model->PutSetting("I_DBCDEF", std::to_string(freeId).c_str());
  EXPECT_TRUE(parts->IsFreeTable());  // no container of its own: the model's default
}

TEST_F(EntityContainers, SurrogateKeyFieldIsTheFirstKeyOfANumberBasedEntity) {
  const int32_t numbered = AddEntity("ORDERS", {{"NUMBASED", "T"}});
  const int32_t plain = AddEntity("ITEMS");
  AddField(numbered, "NOTE");
  const int32_t key = AddField(numbered, "ORDER_ID", {{"P_KEY", "T"}});
  AddField(numbered, "SECOND", {{"P_KEY", "T"}});
  AddField(plain, "CODE", {{"P_KEY", "T"}});
  tRef<tEntityDescr> orders(Entity(numbered));
  tRef<tFieldDescr> surrogate(orders->GetSurrogateKeyField());
  ASSERT_TRUE(surrogate);
  EXPECT_EQ(surrogate->GetId(), key);
  tRef<tEntityDescr> items(Entity(plain));
  EXPECT_EQ(items->GetSurrogateKeyField(), nullptr);
}

class EntityPasses : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("ORACLE");
  }
};

TEST_F(EntityPasses, PrimaryIndexDefaultReachesOnlyTheEntitiesThatTakeIt) {
  const int32_t following = AddEntity("A", {{"PRIM_INDEX", "D"}});
  const int32_t fixed = AddEntity("B", {{"PRIM_INDEX", "Y"}});
  notices->notices.clear();
  model->GetEntitiesDescr()->ApplyPrimaryIndexDefault();
  EXPECT_TRUE(notices->Saw("EntityChanged " + std::to_string(following)));
  EXPECT_FALSE(notices->Saw("EntityChanged " + std::to_string(fixed)));
  EXPECT_TRUE(notices->Saw("ApplyChanges 0"));
  EXPECT_EQ(RowText(kEnt, RecordOf(kEnt, "NAME", "A"), "PRIM_INDEX"), "D");
}

TEST_F(EntityPasses, VfpTitlesAreFilledFromTheTitles) {
  AddEntity("A", {{"TITLE", "Alpha"}});
  AddEntity("B", {{"VFP_TITLE", "Kept"}});
  AddEntity("C");
  model->GetEntitiesDescr()->FillVfpTitles();
  EXPECT_EQ(Column(kEnt, "VFP_TITLE"), (std::vector<std::string>{"Alpha", "Kept", "C"}));
}

TEST_F(EntityPasses, BrokenIndexesBuiltFromTheirKeyAreRepaired) {
  const int32_t id = AddEntity("A");
  AddField(id, "CODE");
  AddRow(kIdx, {{"IDENTIFIER", "401"},
                {"I_ENTITY", std::to_string(id)},
                {"NAME", "BROKEN"},
                {"IDX_BREAK", "T"},
                {"EXP_BUILD", "T"},
                {"INDEX_KEY", "CODE"}});
  AddRow(kIdx, {{"IDENTIFIER", "402"},
                {"I_ENTITY", std::to_string(id)},
                {"NAME", "MANUAL"},
                {"IDX_BREAK", "T"},
                {"EXP_BUILD", "F"}});
  model->GetIndexesDescr()->RepairBrokenIndexes();
  EXPECT_EQ(Column(kIdx, "IDX_BREAK"), (std::vector<std::string>{"F", "T"}));
}

}  // namespace
}  // namespace entity_test

namespace entity_test {
namespace {

class EntityCommitKeys : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("ORACLE");
  }
  // The primary indexes (P_INDEX "T") of the entity.
  std::vector<std::string> PrimaryIndexes(int32_t entityId) {
    std::vector<std::string> ids;
    const std::vector<std::string> entities = Column(kIdx, "I_ENTITY");
    const std::vector<std::string> primary = Column(kIdx, "P_INDEX");
    const std::vector<std::string> identifiers = Column(kIdx, "IDENTIFIER");
    tRef<tTableDescr> rows(new tTableDescr(Table(kIdx)));
    rows->SelectTag("");
    rows->HideDeleted(true);
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      const size_t at = static_cast<size_t>(record - 1);
      if (entities[at] == std::to_string(entityId) && primary[at] == "T") ids.push_back(identifiers[at]);
    }
    return ids;
  }
};

TEST_F(EntityCommitKeys, CommitKeepsThePrimaryIndexTheEntityWants) {
  const int32_t id = AddEntity("CUSTOMER", {{"PRIM_INDEX", "Y"}});
  AddField(id, "CODE", {{"P_KEY", "T"}});
  {
    tRef<tEntityDescr> entity(Entity(id));
    EXPECT_TRUE(Put(entity.Get(), "TITLE", "Customers"));
  }  // released: the commit runs
  const std::vector<std::string> primary = PrimaryIndexes(id);
  ASSERT_EQ(primary.size(), 1u);
  tRef<tEntityDescr> entity(Entity(id));
  EXPECT_EQ(std::to_string(entity->GetPrimaryIndexId()), primary[0]);
  EXPECT_TRUE(Put(entity.Get(), "PRIM_INDEX", "N"));
  EXPECT_TRUE(entity->Flush());
  EXPECT_TRUE(PrimaryIndexes(id).empty());
  EXPECT_EQ(entity->GetPrimaryIndexId(), 0);
}

TEST_F(EntityCommitKeys, BecomingNumberBasedAddsOneSurrogateKey) {
  const int32_t id = AddEntity("CUSTOMER", {{"NUMBASED", "F"}});
  AddField(id, "CODE", {{"P_KEY", "T"}});
  tRef<tEntityDescr> entity(Entity(id));
  EXPECT_TRUE(Put(entity.Get(), "NUMBASED", "T"));
  EXPECT_TRUE(entity->Flush());
  auto keys = [&]() {
    std::vector<std::string> names;
    tRef<tEntityFieldsDescr> fields(entity->NewFieldsDescr());
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (field->IsKey()) names.emplace_back(field->GetName().Str());
    }
    return names;
  };
  const std::vector<std::string> afterFirst = keys();
  ASSERT_EQ(afterFirst.size(), 1u);
  EXPECT_NE(afterFirst[0], "CODE");
  // A later write and commit through the same object adds no second surrogate key.
  EXPECT_TRUE(Put(entity.Get(), "TITLE", "Customers"));
  EXPECT_TRUE(entity->Flush());
  EXPECT_EQ(keys(), afterFirst);
}

}  // namespace
}  // namespace entity_test
