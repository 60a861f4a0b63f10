// The type a merged domain gets in the other model: between models of one system the source's
// base type with its length and decimals; across systems the base type the target system maps
// the source's generic type to, with the length and decimals the mapping or the type fixes. Then
// the merge of two shops' domains and procedures, one way and the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_domains.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_procedures.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/domain_descr.h"
#include "tests/compare/compare_fixture.h"
#include "tests/compare/merge/recording_merge_log.h"

namespace compare_test {
namespace {

struct tTypeOutcome {
  int32_t type;
  int32_t len;
  int32_t dec;
};

tDomainDescr* domain_of(tDataModel* model, int32_t id) {
  return static_cast<tDomainDescr*>(model->GetDomainById(id));
}

// The domain's type as the merge leaves it, read back from its model.
tTypeOutcome outcome_of(tDataModel* model, int32_t id) {
  tRef<tDomainDescr> domain(domain_of(model, id));
  if (!domain) return {0, 0, 0};
  return {domain->GetTypeId(), domain->GetLen(), domain->GetDec()};
}

class tMergeDomainTypeTest : public tCompareFixture {
 protected:
  // Gives the target the source's type and writes the target back as the merge does.
  bool Transfer(tDataModel* sourceModel, int32_t sourceId, tDataModel* targetModel, int32_t targetId) {
    tRef<tDomainDescr> source(domain_of(sourceModel, sourceId));
    tRef<tDomainDescr> target(domain_of(targetModel, targetId));
    EXPECT_TRUE(source && target);
    if (!source || !target) return false;
    const bool same = std::string(sourceModel->GetSetting("DBMS").Str()) ==
                      std::string(targetModel->GetSetting("DBMS").Str());
    const bool given = set_domain_type(model.Get(), source.Get(), target.Get(), same);
    target->Flush();
    return given;
  }
};

// One system on both sides: the source's base type, length and decimals, whatever type the
// target had before.
TEST_F(tMergeDomainTypeTest, SameSystemTakesTheSourceTypeLengthAndDecimals) {
  struct tCase {
    const char* what;
    int32_t sourceType, sourceLen, sourceDec;
    int32_t targetType, targetLen, targetDec;
    tTypeOutcome expected;
  };
  const std::vector<tCase> cases = {
      {"decimal onto varchar",
       kMysqlTypes.decimal,
       12,
       2,
       kMysqlTypes.varchar,
       30,
       0,
       {kMysqlTypes.decimal, 12, 2}},
      // The integer fixed length and decimals; the decimal type lets both be chosen again.
      {"decimal onto int",
       kMysqlTypes.decimal,
       12,
       2,
       kMysqlTypes.integer,
       11,
       0,
       {kMysqlTypes.decimal, 12, 2}},
      {"int onto varchar",
       kMysqlTypes.integer,
       11,
       0,
       kMysqlTypes.varchar,
       40,
       0,
       {kMysqlTypes.integer, 11, 0}},
      {"longer varchar",
       kMysqlTypes.varchar,
       80,
       0,
       kMysqlTypes.varchar,
       40,
       0,
       {kMysqlTypes.varchar, 80, 0}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("D_") + std::to_string(&c - cases.data());
    const int32_t source = AddDomain(name, c.sourceType, c.sourceLen, c.sourceDec);
    int32_t target = 0;
    OnCompared([&] { target = AddDomain(name, c.targetType, c.targetLen, c.targetDec); });
    ASSERT_TRUE(Transfer(model.Get(), source, other.Get(), target));
    const tTypeOutcome got = outcome_of(other.Get(), target);
    EXPECT_EQ(got.type, c.expected.type);
    EXPECT_EQ(got.len, c.expected.len);
    EXPECT_EQ(got.dec, c.expected.dec);
    tRef<tDomainDescr> source_domain(domain_of(model.Get(), source));
    tRef<tDomainDescr> target_domain(domain_of(other.Get(), target));
    EXPECT_EQ(std::string(target_domain->GetType().Str()), std::string(source_domain->GetType().Str()));
  }
}

class tMergeDomainAcrossSystemsTest : public tMergeDomainTypeTest {
 protected:
  const char* Dbms() const override { return kMysql; }
  const char* ComparedDbms() const override { return kFirebird; }
};

// Across systems the generic type is mapped: a kept length, a length fixed by the target type, a
// length fixed by the mapping; the target domain then says the target system. The target starts
// as the addition leaves it, a copy of the source's type columns.
TEST_F(tMergeDomainAcrossSystemsTest, GenericTypeMapsToTheTargetSystemsBaseType) {
  struct tCase {
    const char* what;
    bool fromFirebird;  // the source lives in the FIREBIRD model, the target in the MYSQL 5 one
    int32_t sourceType, sourceLen, sourceDec;
    tTypeOutcome expected;
  };
  const std::vector<tCase> cases = {
      {"decimal keeps length and decimals", false, kMysqlTypes.decimal, 12, 2, {91605, 12, 2}},
      {"int takes the integer's fixed length",
       false,
       kMysqlTypes.integer,
       11,
       0,
       {kFirebirdTypes.integer, 10, 0}},
      {"varchar keeps its length", false, kMysqlTypes.varchar, 40, 0, {kFirebirdTypes.varchar, 40, 0}},
      {"bit becomes the mapping's CHAR(1)", false, 92219, 3, 0, {91602, 1, 0}},
      {"datetime becomes timestamp", false, 92215, 19, 0, {91613, 8, 0}},
      {"integer becomes int", true, kFirebirdTypes.integer, 10, 0, {kMysqlTypes.integer, 11, 0}},
      {"timestamp becomes datetime", true, 91613, 8, 0, {92215, 19, 0}},
      {"decimal back", true, kFirebirdTypes.decimal, 15, 3, {kMysqlTypes.decimal, 15, 3}},
      {"char keeps its length", true, 91602, 5, 0, {92202, 5, 0}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("D_") + std::to_string(&c - cases.data());
    tDataModel* sourceModel = c.fromFirebird ? other.Get() : model.Get();
    tDataModel* targetModel = c.fromFirebird ? model.Get() : other.Get();
    int32_t source = 0;
    int32_t target = 0;
    auto inSource = [&] { source = AddDomain(name, c.sourceType, c.sourceLen, c.sourceDec); };
    // The attribute copy of an addition leaves the source's type columns in the new domain.
    auto inTarget = [&] { target = AddDomain(name, c.sourceType, c.sourceLen, c.sourceDec); };
    if (c.fromFirebird) {
      OnCompared(inSource);
      inTarget();
    } else {
      inSource();
      OnCompared(inTarget);
    }
    ASSERT_TRUE(Transfer(sourceModel, source, targetModel, target));
    const tTypeOutcome got = outcome_of(targetModel, target);
    EXPECT_EQ(got.type, c.expected.type);
    EXPECT_EQ(got.len, c.expected.len);
    EXPECT_EQ(got.dec, c.expected.dec);
    tRef<tDomainDescr> domain(domain_of(targetModel, target));
    EXPECT_EQ(std::string(domain->GetDbms().Str()), std::string(targetModel->GetSetting("DBMS").Str()));
  }
}

}  // namespace
}  // namespace compare_test

// ---- The merge of the compared domains and procedures of two shops.

namespace compare_test {
namespace {

struct tMergeRun {
  const char* what;
  int32_t action;  // every domain and procedure object gets it
};

template <class Base>
class tMergeBothWays : public Base, public ::testing::WithParamInterface<tMergeRun> {
 protected:
  // The shop on both sides, apart in domains and procedures only: D_MONEY longer and D_COUNT
  // wider in the compared model, a domain and a procedure on each side alone, the procedure's
  // code changed.
  void MakeApartShops() {
    tShopSchema current;
    tShopSchema compared;
    compared.moneyLength = 14;
    compared.countBigint = true;
    compared.procedureCode = "BEGIN SELECT 1; END";
    this->MakeModels(current, compared);
    const tSystemTypes& currentTypes = types_of(this->model->GetSetting("DBMS").Str());
    this->AddDomain("D_CODE", currentTypes.varchar, 8, 0);
    AddProcedure("P_ONLY_HERE");
    this->OnCompared([&] {
      const tSystemTypes& comparedTypes = types_of(this->model->GetSetting("DBMS").Str());
      this->AddDomain("D_RATE", comparedTypes.decimal, 7, 3);
      AddProcedure("P_ONLY_THERE");
    });
  }
  void AddProcedure(const char* name) {
    tTableDescr* set = this->model->GetProceduresDescr();
    const int32_t record = set->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> row(set->GetItem(record));
    put_field_text(row.Get(), "NAME", name);
    put_field_text(row.Get(), "TYPE", "PROCEDURE");
    put_field_text(row.Get(), "CODE", "BEGIN END");
    row->Flush();
  }

  // Every domain and procedure object of a fresh comparison merged with the action, deletions
  // last as the driver orders them.
  void MergeAll(int32_t action) {
    tRef<tModelCompare> compare = this->Build();
    tMergeSteps steps(compare.Get(), &log);
    tDomainMerge domains(compare.Get(), &steps, &log);
    tProcedureMerge procedures(compare.Get(), &steps, &log);
    std::vector<tModelCompareObject*> objects = KindObjects(*compare);
    for (int pass = 0; pass < 2; ++pass) {
      for (tModelCompareObject* object : objects) {
        object->action = action;
        const bool deletes = (object->status == kCompareAdded) == (action == kCompareApplyToCurrent) &&
                             object->status != kCompareModified;
        if (deletes != (pass == 1)) continue;
        if (std::string(object->kind.Str()) == compare_kind_caption(tCompareKind::Domain).Str()) {
          domains.Merge(object);
        } else {
          procedures.Merge(object);
        }
      }
    }
  }
  // The domain and procedure objects of a comparison, as "kind name" lines.
  static std::vector<tModelCompareObject*> KindObjects(tModelCompare& compare) {
    std::vector<tModelCompareObject*> objects;
    const std::string domain = compare_kind_caption(tCompareKind::Domain).Str();
    const std::string procedure = compare_kind_caption(tCompareKind::Procedure).Str();
    pModelCompareObject_tCollect* results = compare.Results();
    for (int32_t i = 1; results != nullptr && i <= results->Count(); ++i) {
      tModelCompareObject* object = results->At(i);
      const std::string kind = object->kind.Str();
      if (kind == domain || kind == procedure) objects.push_back(object);
    }
    return objects;
  }
  std::vector<std::string> Differences() {
    tRef<tModelCompare> again = this->Build();
    std::vector<std::string> lines;
    for (tModelCompareObject* object : KindObjects(*again))
      lines.push_back(std::string(object->kind.Str()) + " " + object->name.Str());
    return lines;
  }

  tRecordingMergeLog log;
};

const tMergeRun kMergeRuns[] = {{"into_current", kCompareApplyToCurrent},
                                {"into_compared", kCompareApplyToCompared}};
std::string run_name(const ::testing::TestParamInfo<tMergeRun>& info) {
  return info.param.what;
}

using tSameSystemMerge = tMergeBothWays<tCompareFixture>;
using tCrossSystemMerge = tMergeBothWays<tCrossSystemCompareFixture>;

// Merged one way or the other, the two shops then compare equal in their domains and procedures.
TEST_P(tSameSystemMerge, LeavesNoDomainOrProcedureDifference) {
  MakeApartShops();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(Differences().empty());
  MergeAll(GetParam().action);
  EXPECT_EQ(Differences(), std::vector<std::string>{}) << ::testing::PrintToString(log.lines);
  // A changed type is logged by its field name, a changed length by the attribute's title.
  const std::string target = GetParam().action == kCompareApplyToCurrent ? "Shop" : "Branch";
  for (const std::string& line : {"Modify Domain D_COUNT::TYPE in Model: " + target + " ...",
                                  "Modify Domain D_MONEY::Length in Model: " + target + " ..."})
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), line), log.lines.end()) << line;
}
INSTANTIATE_TEST_SUITE_P(BothWays, tSameSystemMerge, ::testing::ValuesIn(kMergeRuns), run_name);

// Across MYSQL 5 and FIREBIRD the merged domains take the type the target system maps them to.
TEST_P(tCrossSystemMerge, MergedDomainsTakeTheTargetSystemsType) {
  MakeApartShops();
  ASSERT_FALSE(HasFatalFailure());
  const bool intoCurrent = GetParam().action == kCompareApplyToCurrent;
  MergeAll(GetParam().action);
  tDataModel* target = intoCurrent ? model.Get() : other.Get();
  const tSystemTypes& types = types_of(target->GetSetting("DBMS").Str());
  tDomainsDescr* domains = target->GetDomainsDescr();
  struct tExpected {
    const char* name;
    int32_t type, len, dec;
  };
  // D_COUNT: INT 11 fixed in MYSQL 5 or BIGINT 19 in FIREBIRD; D_MONEY from the source's
  // length; the domain alone on the source side added.
  const std::vector<tExpected> expected = intoCurrent
                                              ? std::vector<tExpected>{{"D_MONEY", types.decimal, 14, 2},
                                                                       {"D_COUNT", types.bigint, 20, 0},
                                                                       {"D_RATE", types.decimal, 7, 3}}
                                              : std::vector<tExpected>{{"D_MONEY", types.decimal, 12, 2},
                                                                       {"D_COUNT", types.integer, 10, 0},
                                                                       {"D_CODE", types.varchar, 8, 0}};
  for (const tExpected& e : expected) {
    SCOPED_TRACE(e.name);
    const int32_t record = domains->FindName(e.name);
    ASSERT_GT(record, 0) << ::testing::PrintToString(log.lines);
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(domains->GetItem(record)));
    EXPECT_EQ(domain->GetTypeId(), e.type);
    EXPECT_EQ(domain->GetLen(), e.len);
    EXPECT_EQ(domain->GetDec(), e.dec);
  }
}
INSTANTIATE_TEST_SUITE_P(BothWays, tCrossSystemMerge, ::testing::ValuesIn(kMergeRuns), run_name);

using tMergeEdgeTest = tMergeBothWays<tCompareFixture>;

// A domain that a field of its model still uses is not deleted: a red line, and the field keeps it.
TEST_F(tMergeEdgeTest, DomainInUseIsKeptWithAnErrorLine) {
  MakeModels({}, {});
  ASSERT_FALSE(HasFatalFailure());
  const int32_t code = AddDomain("D_CODE", kMysqlTypes.varchar, 8, 0);
  AddField(kCustomer, 3, {1500, "CODE", "D_CODE", 0, 0, false, true, false, "", code});
  ASSERT_FALSE(HasFatalFailure());
  MergeAll(kCompareApplyToCurrent);
  EXPECT_GT(model->GetDomainsDescr()->FindName("D_CODE"), 0);
  EXPECT_EQ(log.lines,
            std::vector<std::string>{
                "red: Error: Cannot delete Domain D_CODE from Model: Shop,there are fields using it"});
}

// A procedure at place 3 of the compared model added to a current model of five procedures
// takes place 3; the others are numbered around it.
TEST_F(tMergeEdgeTest, AddedProcedureTakesItsPlace) {
  MakeModels({}, {});
  ASSERT_FALSE(HasFatalFailure());
  for (const char* name : {"P_TWO", "P_C3", "P_C4", "P_C5"}) AddProcedure(name);
  OnCompared([&] {
    for (const char* name : {"P_TWO", "P_NEW"}) AddProcedure(name);
  });
  tRef<tModelCompare> compare = Build();
  tMergeSteps steps(compare.Get(), &log);
  tProcedureMerge procedures(compare.Get(), &steps, &log);
  for (tModelCompareObject* object : KindObjects(*compare)) {
    if (std::string(object->name.Str()) != "P_NEW") continue;
    object->action = kCompareApplyToCurrent;
    procedures.Merge(object);
  }
  std::vector<std::pair<int32_t, std::string>> places;
  tTableDescr* set = model->GetProceduresDescr();
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(set->GetItem(record));
    tString number;
    tString name;
    row->GetField(number, row->FindText("NUMBER"));
    row->GetField(name, row->FindText("NAME"));
    places.emplace_back(tSubStr(tString(number.Trim())).ToLong(), tString(name.Trim()).Str());
  }
  std::sort(places.begin(), places.end());
  const std::vector<std::pair<int32_t, std::string>> expected = {
      {1, "P_CLOSE_ORDERS"}, {2, "P_TWO"}, {3, "P_NEW"}, {4, "P_C3"}, {5, "P_C4"}, {6, "P_C5"}};
  EXPECT_EQ(places, expected) << ::testing::PrintToString(log.lines);
}

// A default (a check of the rules-and-defaults table) a new domain refers to is the target
// model's default of the same name, not the source's identifier.
TEST_F(tMergeEdgeTest, AddedDomainRefersToTheTargetsDefault) {
  MakeModels({}, {});
  ASSERT_FALSE(HasFatalFailure());
  const auto addDefault = [this](const char* name) {
    tTableDescr* defaults = model->GetDefaultsDescr();
    const int32_t record = defaults->Append();
    tRef<tDescriptor> row(defaults->GetItem(record));
    put_field_text(row.Get(), "NAME", name);
    put_field_text(row.Get(), "CODE", "0");
    row->Flush();
    tString id;
    row->GetField(id, row->FindText("IDENTIFIER"));
    return static_cast<int32_t>(tSubStr(tString(id.Trim())).ToLong());
  };
  const int32_t sourceDefault = addDefault("DF_ZERO");
  const int32_t code = AddDomain("D_CODE", kMysqlTypes.varchar, 8, 0);
  {
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(code)));
    put_field_long(domain.Get(), "I_DEFAULT", sourceDefault);
    domain->Flush();
  }
  int32_t targetDefault = 0;
  OnCompared([&] {
    addDefault("DF_OTHER");
    targetDefault = addDefault("DF_ZERO");
  });
  ASSERT_NE(sourceDefault, targetDefault);
  MergeAll(kCompareApplyToCompared);
  tDomainsDescr* domains = other->GetDomainsDescr();
  const int32_t record = domains->FindName("D_CODE");
  ASSERT_GT(record, 0) << ::testing::PrintToString(log.lines);
  tRef<tDescriptor> added(domains->GetItem(record));
  tString value;
  added->GetField(value, added->FindText("I_DEFAULT"));
  EXPECT_EQ(tSubStr(tString(value.Trim())).ToLong(), targetDefault);
}

}  // namespace
}  // namespace compare_test
