// The open-time steps on models of the installed layouts: key indexes and the free-tables
// container of a "VFP" model, the foreign indexes of a "JET" model, the hand-off table of
// deleted objects, the program-wide default domains, the FIXED pass and the upgrade of an older
// layout.

#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "tests/dictionary/core/relation_test_support.h"

namespace model_test {
namespace model_open_steps_test {
namespace {

namespace fs = std::filesystem;
using relation_test::kEnt;
using relation_test::kFld;
using relation_test::kIbr;
using relation_test::kIdx;
using relation_test::kPrc;
using relation_test::kRel;
using relation_test::tValues;

constexpr int32_t kDom = 11;
constexpr int32_t kOtp = 25;
constexpr int32_t kOtl = 26;
constexpr int32_t kDbc = 24;

// Also remembers every index whose members it rebuilt.
class tRebuildAgent : public relation_test::tKeyAgent {
 public:
  void UpdatePendingIndexes() override {
    rebuilt.insert(rebuilt.end(), pending.begin(), pending.end());
    tKeyAgent::UpdatePendingIndexes();
  }
  std::vector<int32_t> rebuilt;
};

class tOpenStepsTest : public relation_test::tRelationModelTest {
 protected:
  // Commits and closes the model, then opens it again from its folder as the user would.
  bool Reopen(int32_t mode = tDataModel::kOpenWritable, bool commitAndRecord = true) {
    const std::string name = model->GetName().Str();
    folder = model->GetFolder().Str();
    if (!model->Commit()) return false;
    CloseKeyModel();
    rebuild = new tRebuildAgent;
    keys.Reset(rebuild);
    model.Reset(new tDataModel(keys.Get()));
    keys->model = model.Get();
    return model->Open(name.c_str(), folder.c_str(), mode, false, commitAndRecord);
  }
  std::string Setting(const char* field) { return model->GetSetting(field).Str(); }
  // A new model of the DBMS where CUSTOMER (key CUST_ID) is the parent of ORDERS (key
  // ORDER_ID); the relationship.
  int32_t CustomerOrders(const std::string& dbms, tValues customerMore = {}, tValues ordersMore = {}) {
    CreateKeyModel(dbms);
    customer = AddKeyedEntity("CUSTOMER", {"CUST_ID"}, std::move(customerMore));
    orders = AddKeyedEntity("ORDERS", {"ORDER_ID"}, std::move(ordersMore));
    const int32_t relation = Relate(customer, orders, '2');
    EXPECT_GT(relation, 0);
    return relation;
  }
  bool Rebuilt(int32_t indexId) const {
    for (int32_t id : rebuild->rebuilt) {
      if (id == indexId) return true;
    }
    return false;
  }
  // The records of the containers named so.
  std::vector<int32_t> ContainersNamed(const std::string& name) {
    std::vector<int32_t> records;
    tRef<tTableDescr> rows(new tTableDescr(Table(kDbc)));
    rows->SelectTag("");
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      if (RowText(kDbc, record, "NAME") == name) records.push_back(record);
    }
    return records;
  }

  std::string folder;
  tRebuildAgent* rebuild = nullptr;  // owned by keys
  int32_t customer = 0;
  int32_t orders = 0;
};

TEST_F(tOpenStepsTest, VfpModelQueuesKeyIndexesAndKeepsItsFreeTablesContainer) {
  const int32_t relation = CustomerOrders("VFP");
  ASSERT_FALSE(HasFailure());
  const int32_t foreignIndex = Number(kSlotRelations, relation, "I_F_INDEX");
  const int32_t primaryIndex = Number(kSlotEntities, customer, "I_INDEX");
  ASSERT_GT(foreignIndex, 0);
  ASSERT_GT(primaryIndex, 0);
  // Key expressions an older version left empty: the indexes behind them are rebuilt.
  Put(kSlotRelations, relation, "E_K_CHILD", "");
  Put(kSlotRelations, relation, "E_K_PAREN", "");
  // The free-tables container went missing; the open adds it again, without locations.
  model->PutSetting("LOCATION", "C:\\DATA");
  tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
  ASSERT_TRUE(containers->DeleteAt(containers->FindName(kFreeTablesName)));
  containers.Reset(nullptr);

  ASSERT_TRUE(Reopen());
  EXPECT_TRUE(Rebuilt(foreignIndex));
  EXPECT_TRUE(Rebuilt(primaryIndex));
  const std::vector<int32_t> freeTables = ContainersNamed(kFreeTablesName);
  ASSERT_EQ(freeTables.size(), 1u);
  EXPECT_EQ(RowText(kDbc, freeTables[0], "LOCATION"), "");
  // A "VFP" open always counts as a change, so the interactive open committed it.
  EXPECT_FALSE(model->IsChanged());
}

TEST_F(tOpenStepsTest, FoxProModelGetsTheFreeTablesContainerWithTheModelLocations) {
  CreateKeyModel("ORACLE");
  const int32_t parts = AddEntity("PARTS");
  model->PutSetting("DBMS", "FOXPRO");
  model->PutSetting("LOCATION", "C:\\DATA");
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Setting("DBMS"), "VFP");
  EXPECT_EQ(Text(kSlotEntities, parts, "DBMS"), "FOXPRO");
  // Its entities stay "FOXPRO" entities: they were not moved to "VFP" (no VFP title made).
  EXPECT_EQ(Text(kSlotEntities, parts, "VFP_TITLE"), "");
  tRef<tDbcsDescr> containers(new tDbcsDescr(model.Get()));
  const int32_t record = containers->FindName(kFreeTablesName);
  ASSERT_GT(record, 0);
  EXPECT_EQ(RowText(kDbc, record, "LOCATION"), "C:\\DATA");
  EXPECT_EQ(Setting("I_DBCDEF"), RowText(kDbc, record, "IDENTIFIER"));
}

TEST_F(tOpenStepsTest, RetiredInterbaseNameIsARenameThatLeavesTheEntitiesAlone) {
  CreateKeyModel("ORACLE");
  // Longer than the 31 characters the system allows: a move to another system would cut it.
  const std::string longName(40, 'E');
  const int32_t entity = AddEntity(longName);
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  ASSERT_TRUE(settings->PutPlainField("INTERBASE 6 DIALECT 3", settings->FindText("DBMS")));
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Setting("DBMS"), "INTERBASE (DIALECT 3)");
  EXPECT_EQ(Text(kSlotEntities, entity, "NAME"), longName);
  EXPECT_EQ(Text(kSlotEntities, entity, "DBMS"), "");
}

TEST_F(tOpenStepsTest, BrokenIndexGetsItsMembersFromItsKeyAgain) {
  CreateKeyModel("ORACLE");
  customer = AddKeyedEntity("CUSTOMER", {"CUST_ID", "BRANCH"});
  const int32_t primary = Number(kSlotEntities, customer, "I_INDEX");
  ASSERT_EQ(MembersOf(primary), (std::vector<std::string>{"CUST_ID", "BRANCH"}));
  {
    tRef<tIndexFieldsDescr> members(model->NewIndexFieldsDescr(primary));
    for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1))
      members->DeleteAt(record);
  }
  ASSERT_TRUE(MembersOf(primary).empty());
  Put(kSlotIndexes, primary, "IDX_BREAK", "T");
  Put(kSlotIndexes, primary, "EXP_BUILD", "T");
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(MembersOf(primary), (std::vector<std::string>{"CUST_ID", "BRANCH"}));
  EXPECT_EQ(Text(kSlotIndexes, primary, "IDX_BREAK"), "F");
}

TEST_F(tOpenStepsTest, JetModelGetsDefaultForeignIndexesMatched) {
  const int32_t relation = CustomerOrders("JET");
  ASSERT_FALSE(HasFailure());
  const int32_t foreignIndex = Number(kSlotRelations, relation, "I_F_INDEX");
  ASSERT_GT(foreignIndex, 0);
  // An older model: no foreign-index setting on the relationship, the link forgotten.
  Put(kSlotRelations, relation, "FRGN_INDEX", "");
  Put(kSlotRelations, relation, "I_F_INDEX", "0");

  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Text(kSlotRelations, relation, "FRGN_INDEX"), "D");
  EXPECT_EQ(Number(kSlotRelations, relation, "I_F_INDEX"), foreignIndex);
  EXPECT_EQ(Number(kSlotIndexes, foreignIndex, "I_RELATION"), relation);
}

TEST_F(tOpenStepsTest, OtherModelsKeepTheirForeignIndexSetting) {
  const int32_t relation = CustomerOrders("ORACLE");
  ASSERT_FALSE(HasFailure());
  Put(kSlotRelations, relation, "FRGN_INDEX", "");
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Text(kSlotRelations, relation, "FRGN_INDEX"), "");
}

class tHandOffTest : public tOpenStepsTest {
 protected:
  // A committed model of the DBMS with the entity PARTS and its fields; their identifiers.
  std::vector<int32_t> PartsModel(const std::string& dbms, const std::vector<std::string>& fields) {
    CreateKeyModel(dbms);
    parts = AddEntity("PARTS");
    std::vector<int32_t> ids;
    for (const std::string& field : fields) ids.push_back(AddField(parts, field, false));
    EXPECT_TRUE(model->Commit());
    folder = model->GetFolder().Str();
    return ids;
  }
  void WriteHandOff(const std::vector<std::pair<std::string, int32_t>>& rows) {
    const std::string base = folder + "/TO_DELETE";
    ASSERT_TRUE(create_table(base, {{"O_TYPE", 'C', 10}, {"O_ID", 'N', 10}}, {}));
    for (const auto& [type, id] : rows) append_row(base, {{"O_TYPE", type}, {"O_ID", std::to_string(id)}});
  }
  bool HandOffFilesLeft() {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().stem() == "TO_DELETE") return true;
    }
    return false;
  }
  int32_t parts = 0;
};

TEST_F(tHandOffTest, VfpOpenAppliesTheHandOffRowsAndDeletesTheTable) {
  const std::vector<int32_t> fields = PartsModel("VFP", {"NAME", "CODE", "PRICE"});
  const int32_t name = fields.at(0), code = fields.at(1), price = fields.at(2);
  ASSERT_GT(AddRow(kIdx, {{"IDENTIFIER", "700"}, {"I_ENTITY", std::to_string(parts)}, {"NAME", "BYCODE"}}),
            0);
  ASSERT_TRUE(model->Commit());
  // Blanks around the type do not matter, its case does; unknown types and ids are skipped.
  WriteHandOff({{" Field ", name}, {"FIELD", code}, {"Index", 700}, {"Entity", parts}, {"Field", 99999}});

  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Text(kSlotFields, name, "NAME"), "<none>");
  EXPECT_EQ(Text(kSlotFields, code, "NAME"), "CODE");
  EXPECT_EQ(Text(kSlotFields, price, "NAME"), "PRICE");
  EXPECT_EQ(Text(kSlotIndexes, 700, "NAME"), "<none>");
  EXPECT_EQ(Text(kSlotEntities, parts, "NAME"), "PARTS");
  EXPECT_FALSE(HandOffFilesLeft());
}

TEST_F(tHandOffTest, ReadOnlyOpenLeavesTheHandOffFiles) {
  const int32_t name = PartsModel("VFP", {"NAME"}).at(0);
  WriteHandOff({{"Field", name}});
  ASSERT_TRUE(Reopen(1, false));
  EXPECT_FALSE(model->IsWritable());
  EXPECT_EQ(Text(kSlotFields, name, "NAME"), "<none>");
  EXPECT_TRUE(HandOffFilesLeft());
}

TEST_F(tHandOffTest, OtherModelsIgnoreTheHandOffTableAtOpen) {
  const int32_t name = PartsModel("ORACLE", {"NAME"}).at(0);
  WriteHandOff({{"Field", name}});
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Text(kSlotFields, name, "NAME"), "NAME");
  EXPECT_TRUE(HandOffFilesLeft());
  // Run on request, the hand-off table applies to any model.
  model->PurgeDeleted(folder.c_str(), true);
  EXPECT_EQ(Text(kSlotFields, name, "NAME"), "<none>");
  EXPECT_FALSE(HandOffFilesLeft());
}

TEST_F(tOpenStepsTest, GlobalDomainsOfTheDbmsAddedSinceAreImported) {
  CreateKeyModel("ORACLE");
  const int32_t before = RowCount(kDom);
  // Program-wide domains added after the model was made: one of its DBMS, one of another.
  tTableDescr* global = model->GetDefDomainsTable();
  ASSERT_NE(global, nullptr);
  for (const char* dbms : {"ORACLE", "JET"}) {
    const int32_t record = global->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> row(global->GetItem(record));
    ASSERT_TRUE(put_field_text(row.Get(), "IDENTIFIER", std::to_string(1500 + record).c_str()));
    put_field_text(row.Get(), "CATEGORY", "1");
    put_field_text(row.Get(), "DBMS", dbms);
    put_field_text(row.Get(), "D_NAME", (std::string("AMOUNT_") + dbms).c_str());
    put_field_text(row.Get(), "TYPE", "N");
    put_field_text(row.Get(), "LEN", "12");
    row->Flush();
  }
  global->Flush();
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(RowCount(kDom), before + 1);
  tDomainsDescr* domains = model->GetDomainsDescr();
  ASSERT_NE(domains, nullptr);
  EXPECT_GT(domains->FindName("AMOUNT_ORACLE"), 0);
  EXPECT_LE(domains->FindName("AMOUNT_JET"), 0);
  EXPECT_FALSE(model->IsChanged()) << "the import counts as a change and was committed";
  // Once imported, a current model opens without a change.
  ASSERT_TRUE(Reopen(tDataModel::kOpenWritable, false));
  EXPECT_EQ(RowCount(kDom), before + 1);
  EXPECT_FALSE(model->IsChanged());
}

TEST_F(tOpenStepsTest, FixedModelGetsItsIndexesBroughtInLine) {
  const int32_t relation = CustomerOrders("ORACLE", {}, {{"PRIM_INDEX", "N"}});
  ASSERT_FALSE(HasFailure());
  Put(kSlotRelations, relation, "I_F_INDEX", "0");
  model->PutSetting("FIXED", "T");
  model->PutSetting("PRIM_INDEX", "F");
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Setting("FIXED"), "F");
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  ASSERT_NE(dbmses, nullptr);
  if (dbmses->HasPi("ORACLE")) {
    EXPECT_EQ(Setting("PRIM_INDEX"), "T");
    EXPECT_EQ(Text(kSlotEntities, orders, "PRIM_INDEX"), "D");
    EXPECT_GT(Number(kSlotEntities, orders, "I_INDEX"), 0);
  }
  EXPECT_GT(Number(kSlotRelations, relation, "I_F_INDEX"), 0);
  EXPECT_TRUE(Rebuilt(Number(kSlotEntities, customer, "I_INDEX")));
  EXPECT_FALSE(model->IsChanged());
}

TEST_F(tOpenStepsTest, OlderVfpLayoutRunsTheTemplateAndNumberingStep) {
  const int32_t relation = CustomerOrders("VFP", {{"TITLE", "Customers"}});
  ASSERT_FALSE(HasFailure());
  // A trigger template carried over from an installation where it was number 7.
  tTableDescr* templates = model->GetTrigTemplatesDescr();
  ASSERT_NE(templates, nullptr);
  const int32_t templateRecord = templates->Append();
  ASSERT_GT(templateRecord, 0);
  {
    tRef<tDescriptor> row(templates->GetItem(templateRecord));
    ASSERT_TRUE(put_field_text(row.Get(), "IDENTIFIER", "5001"));
    ASSERT_TRUE(put_field_text(row.Get(), "USER", "7"));
    row->Flush();
  }
  templates->Flush();
  Put(kSlotRelations, relation, "I_DELETE", "7");
  Put(kSlotEntities, customer, "VFP_TITLE", "");
  AddRow(kPrc, {{"IDENTIFIER", "1700"}, {"NAME", "P_ONE"}, {"NUMBER", "0"}});
  model->PutSetting("DALVO_VER", "X5");

  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Setting("DALVO_VER"), "X8");
  EXPECT_EQ(Text(kSlotEntities, customer, "VFP_TITLE"), "Customers");
  EXPECT_EQ(Number(kSlotRelations, relation, "I_DELETE"), 5001);
  EXPECT_GT(Number(kSlotProcedures, 1700, "NUMBER"), 0);
  EXPECT_FALSE(model->IsChanged());
}

TEST_F(tOpenStepsTest, KeyAttributesAndIndexMembersLoseThePathsTheirTypeNoLongerHas) {
  CreateKeyModel("ORACLE");
  const auto add_type = [&](const std::string& name) {
    const int32_t id = model->NewId(ID_DOTYP);
    AddRow(kOtp, {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}, {"NUMBER", std::to_string(id)}});
    return id;
  };
  const auto add_attribute = [&](int32_t typeId, const std::string& name, int32_t objectType) {
    const int32_t id = model->NewId(ID_DOTYL);
    AddRow(kOtl, {{"IDENTIFIER", std::to_string(id)},
                  {"I_OBJECT", std::to_string(typeId)},
                  {"NUMBER", std::to_string(id)},
                  {"NAME", name},
                  {"IS_OBJECT", objectType > 0 ? "T" : "F"},
                  {"I_TYPE", std::to_string(objectType > 0 ? objectType : 90001)}});
    return std::to_string(id) + "|";
  };
  const int32_t person = add_type("PERSON");
  const int32_t address = add_type("ADDRESS");
  const std::string name = add_attribute(person, "NAME", 0);
  const std::string home = add_attribute(person, "HOME", address);
  const std::string city = add_attribute(address, "CITY", 0);
  const std::string kept = home + city + "/" + name + "/";
  const int32_t entity = AddEntity("PEOPLE");
  const int32_t key =
      AddField(entity, "WHO", true,
               {{"IS_OBJECT", "T"}, {"I_DOMAIN", std::to_string(person)}, {"PK_O_ATTR", kept + city + "/"}});
  const int32_t untouched = AddField(
      entity, "ALSO", true, {{"IS_OBJECT", "T"}, {"I_DOMAIN", std::to_string(person)}, {"PK_O_ATTR", kept}});
  AddRow(kIdx, {{"IDENTIFIER", "900"}, {"I_ENTITY", std::to_string(entity)}, {"NAME", "BYWHO"}});
  AddRow(kIbr,
         {{"I_INDEX", "900"}, {"I_FIELD", std::to_string(key)}, {"NUMBER", "1"}, {"OBJ_ATTR", home + city}});
  AddRow(kIbr, {{"I_INDEX", "900"}, {"I_FIELD", std::to_string(key)}, {"NUMBER", "2"}, {"OBJ_ATTR", city}});

  model->UpdatePkObjAttrs();
  // CITY alone is no attribute of PERSON; the nested path HOME.CITY stays whole.
  EXPECT_EQ(Text(kSlotFields, key, "PK_O_ATTR"), kept);
  EXPECT_EQ(Text(kSlotFields, untouched, "PK_O_ATTR"), kept);
  tRef<tIndexFieldsDescr> members(model->NewIndexFieldsDescr(900));
  ASSERT_TRUE(members);
  std::vector<std::string> paths;
  for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(members.Get(), record));
    paths.emplace_back(field_text(row.Get(), "OBJ_ATTR").Str());
  }
  EXPECT_EQ(paths, std::vector<std::string>{home + city});
}

}  // namespace
}  // namespace model_open_steps_test
}  // namespace model_test
