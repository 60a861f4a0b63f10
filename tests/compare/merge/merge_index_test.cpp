#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_indexes.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_members.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/alternate_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "tests/compare/merge/merge_scenario_fixture.h"

namespace merge_index_test {

namespace {

constexpr int32_t kCustomer = 100;
constexpr int32_t kId = 1001;
constexpr int32_t kName = 1002;
constexpr int32_t kCity = 1003;
constexpr int32_t kBorn = 1004;

// The base types the customer is typed with on one side.
struct tCustomerTypes {
  int32_t integer;
  const char* integerName;
  int32_t text;
  const char* textName;
  int32_t date;
  const char* dateName;
};
const tCustomerTypes kMysqlCustomer{92208, "INT", 92201, "VARCHAR(*)", 92213, "DATE"};
const tCustomerTypes kVfpCustomer{91908, "INTEGER", 91901, "CHARACTER(*)", 91903, "DATE"};
const tCustomerTypes kDbaseCustomer{90302, "NUMERIC(,)", 90301, "CHARACTER(*)", 90303, "DATE"};

std::string dbms_of(tDataModel* of) {
  return tString(tString(of->GetSetting("DBMS")).Trim()).Str();
}

// The merge of indexes alone, as the merge runs it for the index members of a modified entity:
// the member routine over each index that is not ignored, and the driver's deferred pass over the
// index list for the keys.
class IndexMergeTest : public merge_scenario::tMergeScenarioTest {
 protected:
  const char* ComparedDbms() const override { return compare_test::kMysql; }

  static const tCustomerTypes& TypesOf(tDataModel* of) {
    const std::string dbms = dbms_of(of);
    if (dbms == "VFP") return kVfpCustomer;
    return dbms == "DBASE" ? kDbaseCustomer : kMysqlCustomer;
  }

  // CUSTOMER with ID (key), NAME, CITY and BORN, typed with the system's base types; with a
  // second key field, NAME is part of the key.
  void MakeCustomer(bool nameInKey = false) {
    const tCustomerTypes& types = TypesOf(model.Get());
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {kId, "ID", types.integerName, 0, 0, true, false, false, "", types.integer});
    AddField(kCustomer, 2, {kName, "NAME", types.textName, 40, 0, nameInKey, false, false, "", types.text});
    AddField(kCustomer, 3, {kCity, "CITY", types.textName, 30, 0, false, true, false, "", types.text});
    AddField(kCustomer, 4, {kBorn, "BORN", types.dateName, 0, 0, false, true, false, "", types.date});
  }
  bool IsXbase() {
    tDbmsesDescr* dbmses = model->GetDbmsesDescr();
    return dbmses != nullptr && dbmses->IsXBase(model->GetSetting("DBMS"));
  }

  // A plain index of CUSTOMER as the index sheet makes one: named (in an xBase model: named
  // after its table and told apart by its tag), of the type, its members added and its key
  // built from them; or, with a typed key, the key typed into the row and the members following it.
  void AddPlainIndex(int32_t id, const std::string& name, const std::string& type,
                     const std::vector<int32_t>& members, const std::string& typedKey = "",
                     bool keyTaken = true) {
    std::vector<std::pair<int32_t, bool>> rows;
    if (typedKey.empty())
      for (const int32_t field : members) rows.push_back({field, false});
    AddIndex(kCustomer, id, 0, IsXbase() ? "CUSTOMER" : name, type, false, rows);
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), id));
    ASSERT_TRUE(index);
    tDescriptor* row = index->GetComponent(0);
    if (IsXbase()) {
      EXPECT_TRUE(put_field_text(row, "TAG", name.c_str()));
    }
    if (typedKey.empty()) {
      EXPECT_TRUE(put_field_text(row, "EXP_BUILD", "T"));
      index->RebuildMembers();
    } else {
      EXPECT_TRUE(put_field_text(row, "INDEX_KEY", typedKey.c_str()));
      index->ReparseKey();
      EXPECT_EQ(index->IsExpBuild(), keyTaken) << typedKey;
    }
    index->Flush();
  }

  // The plain indexes of CUSTOMER, "NAME.TAG TYPE key [members]", sorted.
  static std::vector<std::string> Indexes(tDataModel* of) {
    std::vector<std::string> rows;
    tRef<tEntityIndexesDescr> indexes(of->NewEntityIndexesDescr(kCustomer));
    for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
      tRef<tIndexDescr> index(static_cast<tIndexDescr*>(indexes->GetItem(record)));
      if (!index || index->IsPrimary() || index->GetRelationId() > 0) continue;
      std::string type = tString(tString(field_text(index->GetComponent(0), "TYPE")).Trim()).Str();
      if (type.empty()) type = "-";
      rows.push_back(std::string(tString(index->GetName()).Str()) + "." + tString(index->GetTag()).Str() +
                     " " + type + " " + tString(index->GetIndexKey()).Str() + " [" +
                     tString(index->GetMemberNameList()).Str() + "]");
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // The merge of the comparison's index actions (entities modified on both sides).
  tMergeOutcome MergeIndexes(tModelCompare& compare) {
    window.lines.clear();
    tMergeDriver driver(&compare, &window, tMergeRoutines());
    tMergeSteps steps(&compare, driver.Log());
    tIndexMerge indexes(&compare, &steps, driver.Log());
    tMemberMergeRoutines members;
    indexes.InstallMembers(members);
    tMergeRoutines routines;
    indexes.Install(routines);
    routines.entity = [&members](tModelCompareObject* entity) {
      if (entity->status != kCompareModified) return;
      pModelCompareObject_tCollect* list = entity->MemberList(2);
      for (int32_t i = 1; list != nullptr && i <= list->Count(); ++i) {
        tModelCompareObject* index = list->At(i);
        if (index != nullptr && index->action != kCompareIgnore) members.index(index, entity, index->action);
      }
    };
    tDataModel* compared = compare.ComparedModel();
    routines.updatePendingIndexes = [compared] {
      if (compared->GetAgent() != nullptr) compared->GetAgent()->UpdatePendingIndexes();
    };
    driver.SetRoutines(std::move(routines));
    return driver.Run();
  }

  // The lines of the window that speak of indexes.
  std::vector<std::string> IndexLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : window.lines)
      if (line.find("Index") != std::string::npos) lines.push_back(line);
    return lines;
  }
};

// Two Visual FoxPro models.
class IndexMergeVfpTest : public IndexMergeTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
  const char* ComparedDbms() const override { return "VFP"; }
};

// A Visual FoxPro model and a model of another xBase system.
class IndexMergeOtherXbaseTest : public IndexMergeTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
  const char* ComparedDbms() const override { return "DBASE"; }
};

// An SQL and a Visual FoxPro model: the current one MYSQL 5, the compared one VFP.
class IndexMergeXbaseTest : public IndexMergeTest {
 protected:
  const char* ComparedDbms() const override { return "VFP"; }
};

// Indexes between an SQL and an xBase model, both ways: an SQL index becomes a tag of its table
// whose name the xBase rules fit (characters replaced, cut to ten, free among the table's tags); a tag
// becomes an SQL index of its name; a candidate index becomes unique outside Visual FoxPro; an
// xBase key expression is read as one and stored as the bare fields in the SQL index; a changed
// key crosses as members.
TEST_F(IndexMergeXbaseTest, IndexesCrossBetweenSqlAndXbase) {
  MakeCustomer();
  AddPlainIndex(901, "CUSTOMER_CITY_NAME", "U", {kCity, kName});  // only in the SQL model
  AddPlainIndex(903, "BYCITY", "", {kCity});                      // in both, keys differ
  AddPlainIndex(905, "IX$BORN", "", {kBorn, kCity});              // a character xBase names do not take
  OnCompared([&] {
    MakeCustomer();
    AddPlainIndex(902, "BYNAME", "C", {}, "UPPER(NAME)+DTOS(BORN)");  // only in the xBase model
    AddPlainIndex(903, "BYCITY", "", {kCity, kBorn});
    AddPlainIndex(904, "CUSTOMER_C", "", {kBorn});  // holds the tag the SQL name is cut to
  });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Indexes(other.Get()),
            (std::vector<std::string>{"CUSTOMER.BYCITY - CITY+DTOS(BORN) [CITY,BORN]",
                                      "CUSTOMER.BYNAME C UPPER(NAME)+DTOS(BORN) [NAME,BORN]",
                                      "CUSTOMER.CUSTOMER_C - BORN [BORN]"}));

  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "CUSTOMER", kCompareApplyToCurrent);
  SetAction(*compare, "Index", "CUSTOMER_CITY_NAME", kCompareApplyToCompared, "CUSTOMER");
  SetAction(*compare, "Index", "CUSTOMER.BYNAME", kCompareApplyToCurrent, "CUSTOMER");
  SetAction(*compare, "Index", "BYCITY", kCompareApplyToCurrent, "CUSTOMER");
  SetAction(*compare, "Index", "IX$BORN", kCompareApplyToCompared, "CUSTOMER");
  ASSERT_EQ(MergeIndexes(*compare), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);

  EXPECT_EQ(Indexes(model.Get()),
            (std::vector<std::string>{
                "BYCITY. - CITY , BORN [CITY,BORN]", "BYNAME. U NAME , BORN [NAME,BORN]",
                "CUSTOMER_CITY_NAME. U CITY , NAME [CITY,NAME]", "IX$BORN. - BORN , CITY [BORN,CITY]"}));
  EXPECT_EQ(Indexes(other.Get()),
            (std::vector<std::string>{"CUSTOMER.BYCITY - CITY+DTOS(BORN) [CITY,BORN]",
                                      "CUSTOMER.BYNAME C UPPER(NAME)+DTOS(BORN) [NAME,BORN]",
                                      "CUSTOMER.CUSTOMER_0 U CITY+NAME [CITY,NAME]",
                                      "CUSTOMER.CUSTOMER_C - BORN [BORN]",
                                      "CUSTOMER.IX_BORN - DTOS(BORN)+CITY [BORN,CITY]"}));
  EXPECT_EQ(IndexLines(),
            (std::vector<std::string>{"Adding Index CUSTOMER_CITY_NAME to Model: Branch ...",
                                      "Modify Index CUSTOMER.CUSTOMER_0::Type in Model: Branch ...",
                                      "Adding Index IX$BORN to Model: Branch ...",
                                      "Modify Index CUSTOMER.IX_BORN::Type in Model: Branch ...",
                                      "Adding Index CUSTOMER.BYNAME to Model: Shop ...",
                                      "Modify Index BYNAME::Type in Model: Shop ...",
                                      "Modify Index BYCITY::Key in Model: Shop ..."}));
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  ExpectIntegrityClean();
  ExpectScriptRunsOnMariaDb(model.Get(), "index_merge_xbase");
}

// Keys that do not fit the target are refused: a changed index keeps its key and members; an
// added index whose key names a column the target table lacks is taken out again rather than
// left over columns that are not there. A plain index's type and a deletion go through.
TEST_F(IndexMergeTest, KeysThatDoNotFitAreRefused) {
  MakeCustomer();
  AddPlainIndex(911, "BYCITY", "", {kCity});   // only here
  AddPlainIndex(912, "BYBORN", "", {kBorn});   // in both, types differ
  AddPlainIndex(914, "BYPLACE", "", {kCity});  // in both, over a field only there
  OnCompared([&] {
    MakeCustomer();
    AddField(kCustomer, 5, {1005, "ZIP", "VARCHAR(*)", 10, 0, false, true, false, "", 92201});
    AddPlainIndex(912, "BYBORN", "U", {kBorn});
    AddPlainIndex(913, "BYZIP", "", {1005});  // only there, over a field only there
    AddPlainIndex(914, "BYPLACE", "", {kCity, 1005});
  });
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> comparedBefore = Indexes(other.Get());

  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "CUSTOMER", kCompareApplyToCurrent);
  for (const char* index : {"BYCITY", "BYBORN", "BYZIP", "BYPLACE"})
    SetAction(*compare, "Index", index, kCompareApplyToCurrent, "CUSTOMER");
  ASSERT_EQ(MergeIndexes(*compare), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);

  EXPECT_EQ(Indexes(model.Get()),
            (std::vector<std::string>{"BYBORN. U BORN [BORN]", "BYPLACE. - CITY [CITY]"}));
  EXPECT_EQ(Indexes(other.Get()), comparedBefore);
  EXPECT_EQ(IndexLines(),
            (std::vector<std::string>{
                "Removing Index BYCITY from Model: Shop ...",
                "Modify Index BYBORN::Type in Model: Shop ...",
                "Adding Index BYZIP to Model: Shop ...",
                "Modify Index BYZIP::Type in Model: Shop ...",
                "red: Error: Cannot Modify Index BYPLACE::key in Model Shop ,key: 'CITY , ZIP' is not valid",
                "red: Error: Cannot Modify Index BYZIP::key in Model Shop ,key: 'ZIP' is not valid",
                "Removing Index BYZIP from Model: Shop ...",
            }));
  ExpectIntegrityClean();
  ExpectScriptRunsOnMariaDb(model.Get(), "index_merge_refused");
}

// A key the xBase model keeps as text (an expression its parser does not read) is no column list:
// it is not written into an SQL index as it is, but refused, and the index this merge added taken
// out again, so the SQL model's script still runs.
TEST_F(IndexMergeXbaseTest, TextKeyIsNotCarriedIntoSql) {
  MakeCustomer();
  OnCompared([&] {
    MakeCustomer();
    AddPlainIndex(951, "BYFREE", "", {}, "NAME+ALLTRIM(CITY)", false);
  });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "CUSTOMER", kCompareApplyToCurrent);
  SetAction(*compare, "Index", "CUSTOMER.BYFREE", kCompareApplyToCurrent, "CUSTOMER");
  ASSERT_EQ(MergeIndexes(*compare), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(Indexes(model.Get()), std::vector<std::string>{});
  EXPECT_EQ(window.RedLines(),
            std::vector<std::string>{"red: Error: Cannot Modify Index BYFREE::key in Model Shop ,key: "
                                     "'NAME+ALLTRIM(CITY)' is not valid"});
  EXPECT_TRUE(window.Has("Removing Index BYFREE from Model: Shop ..."));
  ExpectIntegrityClean();
  ExpectScriptRunsOnMariaDb(model.Get(), "index_merge_text_key");
}

// Between two xBase systems an index stays a tag of its table: its name is the target table's,
// its tag and its expression carry over, and a candidate index becomes unique where the system is
// not Visual FoxPro.
TEST_F(IndexMergeOtherXbaseTest, TagCrossesBetweenXbaseSystems) {
  MakeCustomer();
  AddPlainIndex(961, "BYCITY", "C", {}, "UPPER(CITY)");
  OnCompared([&] {
    MakeCustomer();
    AddPlainIndex(962, "BYNAME", "", {kName});  // the table's name is already an index's name there
  });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "CUSTOMER", kCompareApplyToCompared);
  SetAction(*compare, "Index", "CUSTOMER.BYCITY", kCompareApplyToCompared, "CUSTOMER");
  ASSERT_EQ(MergeIndexes(*compare), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(Indexes(other.Get()), (std::vector<std::string>{"CUSTOMER.BYCITY U UPPER(CITY) [CITY]",
                                                            "CUSTOMER.BYNAME - NAME [NAME]"}));
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  ExpectIntegrityClean();
}

// Between two SQL models a changed key keeps its columns' order and prefix: only the conversion
// functions of an xBase expression are dropped on the way into an SQL index.
TEST_F(IndexMergeTest, ColumnListKeepsDescendingOrder) {
  MakeCustomer();
  AddPlainIndex(921, "BYNAME", "", {}, "NAME [DESC] , CITY(5)");
  OnCompared([&] {
    MakeCustomer();
    AddPlainIndex(921, "BYNAME", "", {kName, kCity});
  });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "CUSTOMER", kCompareApplyToCompared);
  SetAction(*compare, "Index", "BYNAME", kCompareApplyToCompared, "CUSTOMER");
  ASSERT_EQ(MergeIndexes(*compare), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(Indexes(other.Get()), (std::vector<std::string>{"BYNAME. - NAME [DESC] , CITY(5) [NAME,CITY]"}));
  EXPECT_EQ(IndexLines(), (std::vector<std::string>{"Modify Index BYNAME::Key in Model: Branch ..."}));
  ExpectIntegrityClean();
  ExpectScriptRunsOnMariaDb(other.Get(), "index_merge_desc");
}

// Between two Visual FoxPro models a candidate index stays a candidate index, its tag and its
// expression as they are.
TEST_F(IndexMergeVfpTest, CandidateIndexStaysCandidate) {
  MakeCustomer();
  AddPlainIndex(931, "BYNAME", "C", {}, "UPPER(NAME)");
  OnCompared([&] { MakeCustomer(); });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "Entity", "CUSTOMER", kCompareApplyToCompared);
  SetAction(*compare, "Index", "CUSTOMER.BYNAME", kCompareApplyToCompared, "CUSTOMER");
  ASSERT_EQ(MergeIndexes(*compare), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(Indexes(other.Get()), (std::vector<std::string>{"CUSTOMER.BYNAME C UPPER(NAME) [NAME]"}));
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  ExpectIntegrityClean();
}

// The whole merge: an entity added with its fields brings its plain index and its alternate key,
// the key's columns naming the new fields of the target, the index's members its new fields.
TEST_F(IndexMergeTest, AddedEntityBringsItsIndexAndAlternateKey) {
  constexpr int32_t kSupplier = 110;
  MakeCustomer();
  OnCompared([&] {
    MakeCustomer();
    AddEntity(kSupplier, "SUPPLIER");
    AddField(kSupplier, 1, {1101, "ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(kSupplier, 2, {1102, "CODE", "VARCHAR(*)", 8, 0, false, false, false, "", 92201});
    AddField(kSupplier, 3, {1103, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddIndex(kSupplier, 941, 0, "BYSUPNAME", "", false, {{1103, false}, {1102, false}});
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), 941));
    ASSERT_TRUE(index);
    EXPECT_TRUE(put_field_text(index->GetComponent(0), "EXP_BUILD", "T"));
    index->RebuildMembers();
    index->Flush();
    tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(kSupplier));
    AddObject(keys.Get(), {{"NAME", "AK_SUPPLIER_CODE"}, {"COL_LIST", "1102|"}});
  });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = Build();
  SetEveryAction(*compare, kCompareApplyToCurrent);
  ASSERT_EQ(Merge(*compare), tMergeOutcome::kCompleted) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{}) << ::testing::PrintToString(window.lines);

  int32_t supplierId = 0;
  {
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    const int32_t record = entities->FindName("SUPPLIER");
    ASSERT_GT(record, 0) << ::testing::PrintToString(window.lines);
    tRef<tDescriptor> entity(entities->GetItem(record));
    supplierId = field_long(entity.Get(), "IDENTIFIER");
  }
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(supplierId));
  const int32_t codeRecord = fields->FindName("CODE");
  ASSERT_GT(codeRecord, 0);
  tRef<tDescriptor> code(fields->GetItem(codeRecord));
  const int32_t codeId = field_long(code.Get(), "IDENTIFIER");

  std::vector<std::string> indexes;
  tRef<tEntityIndexesDescr> set(model->NewEntityIndexesDescr(supplierId));
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tIndexDescr> index(static_cast<tIndexDescr*>(set->GetItem(record)));
    if (index && !index->IsPrimary())
      indexes.push_back(std::string(tString(index->GetName()).Str()) + " [" +
                        tString(index->GetMemberNameList()).Str() + "]");
  }
  EXPECT_EQ(indexes, std::vector<std::string>{"BYSUPNAME [NAME,CODE]"});
  std::vector<std::string> keys;
  tRef<tAlternatesDescr> akSet(model->NewEntityAlternatesDescr(supplierId));
  for (int32_t record = akSet->First(); record > 0; record = akSet->Skip(record, 1)) {
    tRef<tAlternateDescr> key(static_cast<tAlternateDescr*>(akSet->GetItem(record)));
    if (key)
      keys.push_back(std::string(tString(key->GetName()).Str()) + " " + tString(key->GetColList()).Str());
  }
  EXPECT_EQ(keys, std::vector<std::string>{"AK_SUPPLIER_CODE " + std::to_string(codeId) + "|"});
  ExpectIntegrityClean();
  ExpectScriptRunsOnMariaDb(model.Get(), "index_merge_added_entity");
}

}  // namespace

}  // namespace merge_index_test
