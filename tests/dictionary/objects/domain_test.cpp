// The model's domains: creation, the type cache, conversion to another database system, the
// hand-over of their fields before deletion, and the global domains.

#include <gtest/gtest.h>

#include <algorithm>

#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "tests/dictionary/core/entity_test_support.h"

namespace entity_test {
namespace {

class Domains : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("ORACLE");
  }
  int32_t AddDomain(const std::string& name, tValues more = {}) {
    const int32_t id = model->NewId(ID_DOM);
    more.insert(
        more.begin(),
        {{"IDENTIFIER", std::to_string(id)}, {"D_NAME", name}, {"CATEGORY", "1"}, {"DBMS", "ORACLE"}});
    AddRow(kDom, more);
    return id;
  }
  tDomainDescr* Domain(int32_t id) { return static_cast<tDomainDescr*>(model->GetDomainById(id)); }
};

TEST_F(Domains, NewDomainTakesTheSystemsDefaultTypeAndFixedSizes) {
  tDomainsDescr* domains = model->GetDomainsDescr();
  const int32_t id = model->PeekId(ID_DOM);
  const int32_t record = domains->Append();
  ASSERT_GT(record, 0);
  tRef<tDomainDescr> domain(Domain(id));
  ASSERT_TRUE(domain);
  EXPECT_EQ(domain->GetTypeId(), 90101);
  EXPECT_EQ(std::string(domain->GetType().Str()), "C");
  EXPECT_EQ(domain->GetLen(), 30);
  EXPECT_EQ(domain->GetMaxLen(), 4000);
  EXPECT_EQ(std::string(domain->GetGenType().Str()), "VARCHAR");
  EXPECT_TRUE(domain->IsIndexable());
  EXPECT_FALSE(domain->IsLenEditable());
  EXPECT_FALSE(domain->IsDecEditable());
  EXPECT_EQ(std::string(domain->GetCategory().Str()), "1");
  EXPECT_EQ(std::string(domain->GetDbms().Str()), "ORACLE");
}

TEST_F(Domains, TypeCacheIsClearedByTheWritesThatChangeIt) {
  const int32_t id = AddDomain("CODE", {{"EDIT_LEN", "F"}, {"I_TYPE", "90101"}, {"MAX_LEN", "0"}});
  tDomainsDescr* domains = model->GetDomainsDescr();
  EXPECT_FALSE(domains->IsDomainLenEditable(id));
  EXPECT_EQ(domains->GetDomainMaxLen(id), 99999);
  EXPECT_EQ(domains->GetDomainMaxLen(4242), 99999);
  EXPECT_TRUE(domains->IsDomainLenEditable(4242));
  EXPECT_EQ(std::string(domains->GetDomainName(4242).Str()), "");
  EXPECT_FALSE(domains->IsLenEditAsBase(id));  // VARCHAR2 has an editable length
  PutRow(kDom, RecordOf(kDom, "IDENTIFIER", std::to_string(id)), "EDIT_LEN", "T");  // past the descriptors
  tRef<tDomainDescr> domain(Domain(id));
  EXPECT_TRUE(Put(domain.Get(), "LEN", "12"));
  EXPECT_FALSE(domains->IsDomainLenEditable(id));  // a LEN write keeps the cache
  EXPECT_TRUE(Put(domain.Get(), "EDIT_LEN", "T"));
  EXPECT_TRUE(domains->IsDomainLenEditable(id));
  EXPECT_TRUE(domains->IsLenEditAsBase(id));
  EXPECT_TRUE(Put(domain.Get(), "D_NAME", "KEY_CODE"));
  EXPECT_TRUE(notices->Saw("DomainChanged " + std::to_string(id) + " KEY_CODE"));
  EXPECT_NE(std::string(domains->GetIdNameList().Str()).find("\tKEY_CODE\t"), std::string::npos);
  // Base types are answered by the base-type lists.
  EXPECT_FALSE(domains->IsDomainLenEditable(90107));
  EXPECT_EQ(std::string(domains->GetDomainName(90107).Str()), "INTEGER");
}

TEST_F(Domains, ConversionMapsTheGenericTypeToTheTargetSystem) {
  const int32_t id =
      AddDomain("NAME", {{"I_TYPE", "90101"}, {"TYPE", "C"}, {"LEN", "20"}, {"EDIT_LEN", "T"}});
  tRef<tDomainDescr> domain(Domain(id));
  EXPECT_TRUE(domain->ConvertToDbms(" oracle"));  // the same system: nothing to do
  EXPECT_EQ(domain->GetTypeId(), 90101);
  EXPECT_FALSE(domain->ConvertToDbms("NO SUCH SYSTEM"));
  EXPECT_EQ(std::string(domain->GetDbms().Str()), "ORACLE");
  EXPECT_TRUE(domain->ConvertToDbms("JET"));
  EXPECT_EQ(domain->GetTypeId(), 90001);  // TEXT(*)
  EXPECT_EQ(std::string(domain->GetDbms().Str()), "JET");
  EXPECT_EQ(domain->GetLen(), 20);
  EXPECT_EQ(domain->GetMaxLen(), 255);
  EXPECT_TRUE(domain->IsLenEditable());

  // A mapping that leaves length and decimals open ("(,)") keeps the domain's own.
  const int32_t money = AddDomain("MONEY", {{"I_TYPE", "90105"},
                                            {"TYPE", "N"},
                                            {"LEN", "12"},
                                            {"DEC", "2"},
                                            {"EDIT_LEN", "T"},
                                            {"EDIT_DEC", "T"}});
  tRef<tDomainDescr> decimal(Domain(money));
  EXPECT_TRUE(decimal->ConvertToDbms("JET"));
  EXPECT_EQ(decimal->GetTypeId(), 90010);  // DECIMAL(,)
  EXPECT_EQ(decimal->GetLen(), 12);
  EXPECT_EQ(decimal->GetDec(), 2);
}

TEST_F(Domains, FieldsOfADeletedDomainMoveToAChosenIndexableOne) {
  const int32_t doomed = AddDomain("DOOMED", {{"INDEXABLE", "T"}, {"I_TYPE", "90101"}});
  const int32_t keyable =
      AddDomain("KEYABLE", {{"INDEXABLE", "T"}, {"I_TYPE", "90102"}, {"TYPE", "C"}, {"LEN", "8"}});
  AddDomain("LOOSE", {{"INDEXABLE", "F"}});
  const int32_t entity = AddEntity("CUSTOMER");
  const int32_t key = AddField(entity, "CODE", {{"P_KEY", "T"}, {"I_DOMAIN", std::to_string(doomed)}});
  const int32_t other = AddField(entity, "NAME", {{"I_DOMAIN", std::to_string(doomed)}});
  std::vector<std::string> offered;
  int32_t answer = 0;
  tAlternateDomainChooser previous =
      set_alternate_domain_chooser([&](const tStringList& names, int32_t& chosen) {
        offered.clear();
        for (int32_t item = 1; item <= const_cast<tStringList&>(names).Count(); ++item)
          offered.emplace_back(const_cast<tStringList&>(names).At(item)->Str());
        chosen = answer;
        return answer > 0;
      });
  tRef<tDomainDescr> domain(Domain(doomed));
  EXPECT_FALSE(domain->ReassignFields());  // Cancel
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered[0], "KEYABLE (" + std::to_string(keyable) + ")");
  for (const std::string& name : offered) {
    EXPECT_EQ(name.find("LOOSE"), std::string::npos);  // a key field is among the users
    EXPECT_EQ(name.find("LONG RAW"), std::string::npos);
    EXPECT_EQ(name.find("DOOMED"), std::string::npos);
  }
  EXPECT_EQ(Boxes().size(), 1u);
  tRef<tFieldDescr> unchanged(Field(key));
  EXPECT_EQ(unchanged->GetDomainId(), doomed);
  answer = 1;
  EXPECT_TRUE(domain->ReassignFields());
  for (int32_t field : {key, other}) {
    tRef<tFieldDescr> moved(Field(field));
    EXPECT_EQ(moved->GetDomainId(), keyable);
    EXPECT_EQ(moved->GetTypeId(), 90102);
    EXPECT_EQ(moved->GetLen(), 8);
  }
  set_alternate_domain_chooser(previous);
  tDomainsDescr* domains = model->GetDomainsDescr();
  EXPECT_TRUE(domains->DeleteAt(RecordOf(kDom, "IDENTIFIER", std::to_string(doomed))));
  EXPECT_TRUE(notices->Saw("DomainDeleted " + std::to_string(doomed)));
}

TEST_F(Domains, GlobalDomainsOfTheModelsSystemAreFoundAndImported) {
  const std::string table = dataFolder + "/DDDEFDOM";
  model_test::append_row(table,
                         {{"IDENTIFIER", "1"}, {"CATEGORY", "1"}, {"DBMS", "JET"}, {"D_NAME", "MONEY"}});
  model_test::append_row(table, {{"IDENTIFIER", "2"},
                                 {"CATEGORY", "1"},
                                 {"DBMS", "ORACLE"},
                                 {"D_NAME", "MONEY"},
                                 {"LEN", "12"},
                                 {"DEC", "2"}});
  model_test::append_row(table,
                         {{"IDENTIFIER", "3"}, {"CATEGORY", "0"}, {"DBMS", "ORACLE"}, {"D_NAME", "PLAIN"}});
  model_test::append_row(
      table,
      {{"IDENTIFIER", "4"}, {"CATEGORY", "1"}, {"DBMS", "INTERBASE 6 DIALECT 3"}, {"D_NAME", "AMOUNT"}});
  tDataDict::ReleaseSharedTables();
  CreateNoticeModel("ORACLE");
  const int32_t money = AddDomain("money");
  const int32_t plain = AddDomain("PLAIN");
  tRef<tDomainDescr> found(Domain(money));
  EXPECT_GT(found->FindInGlobalDomains(), 0);
  tRef<tDomainDescr> notFound(Domain(plain));
  EXPECT_EQ(notFound->FindInGlobalDomains(), -1);  // only base types of that name

  CreateNoticeModel("INTERBASE (DIALECT 3)");
  tDomainsDescr* domains = model->GetDomainsDescr();
  EXPECT_TRUE(domains->ImportGlobalDomains());
  const int32_t record = domains->FindName("amount");
  ASSERT_GT(record, 0);
  tRef<tDomainDescr> imported(static_cast<tDomainDescr*>(domains->GetItem(record)));
  EXPECT_EQ(std::string(imported->GetDbms().Str()), "INTERBASE (DIALECT 3)");
  EXPECT_LT(imported->GetIdentifier(), 90000);
  EXPECT_EQ(domains->FindName("MONEY"), -1);
}

TEST_F(Domains, CreationStopsBeforeTheBaseTypeIdentifiers) {
  model->PutSetting("LAST_DOM", "89999");
  model->LoadIdCounters();
  tDomainsDescr* domains = model->GetDomainsDescr();
  const int32_t last = domains->Append();
  ASSERT_GT(last, 0);
  EXPECT_EQ(RowText(kDom, last, "IDENTIFIER"), "89999");
  EXPECT_EQ(domains->Append(), -1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "No more identifiers are left for new Domains in this Model.");
  EXPECT_EQ(Column(kDom, "IDENTIFIER").size(), 1u);
}

TEST_F(Domains, FieldCreationStopsAtTheLimitOfTheKeys) {
  const int32_t entity = AddEntity("CUSTOMER");
  model->PutSetting("LAST_FLD", "100000");
  model->LoadIdCounters();
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
  EXPECT_EQ(fields->Append(), -1);
  EXPECT_TRUE(Column(kFld, "IDENTIFIER").empty());
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"No more identifiers are left for new Fields in this Model."}));
}

}  // namespace
}  // namespace entity_test

namespace entity_test {
namespace {

class GlobalDomains : public tEntityModelTest {};

// The name alone is not enough: SQL SERVER has a base type "money", and JET a global MONEY.
TEST_F(GlobalDomains, DeletionFromTheGlobalDomainsAsksFirstAndTakesOnlyTheSystemsOwn) {
  model_test::append_row(dataFolder + "/DDDEFDOM",
                         {{"IDENTIFIER", "4"}, {"CATEGORY", "1"}, {"DBMS", "JET"}, {"D_NAME", "MONEY"}});
  model_test::append_row(dataFolder + "/DDDEFDOM",
                         {{"IDENTIFIER", "5"}, {"CATEGORY", "1"}, {"DBMS", "ORACLE"}, {"D_NAME", "MONEY"}});
  CreateNoticeModel("ORACLE");
  const int32_t id = model->NewId(ID_DOM);
  AddRow(kDom, {{"IDENTIFIER", std::to_string(id)}, {"D_NAME", "Money"}, {"CATEGORY", "1"}});
  const int32_t free = model->NewId(ID_DOM);
  AddRow(kDom, {{"IDENTIFIER", std::to_string(free)}, {"D_NAME", "LOCAL"}, {"CATEGORY", "1"}});
  // The rows named MONEY in any case, as "<category> <dbms>".
  auto money_rows = [this]() {
    std::vector<std::string> rows;
    tRef<tTableDescr> table(new tTableDescr(model->GetDefDomainsTable()));
    table->SelectTag("");
    table->HideDeleted(true);
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(table.Get(), record));
      if (tString(Text(row.Get(), "D_NAME").c_str()).Upper() == tStr("MONEY"))
        rows.push_back(Text(row.Get(), "CATEGORY") + " " + Text(row.Get(), "DBMS"));
    }
    return rows;
  };
  const std::vector<std::string> before = money_rows();
  ASSERT_NE(std::find(before.begin(), before.end(), "0 SQL SERVER"), before.end());
  tRef<tDomainDescr> local(static_cast<tDomainDescr*>(model->GetDomainById(free)));
  EXPECT_TRUE(local->DeleteFromGlobalDomains());  // not there: no question
  EXPECT_TRUE(Boxes().empty());
  tRef<tDomainDescr> money(static_cast<tDomainDescr*>(model->GetDomainById(id)));
  {
    tScriptedMessageBoxes answers({IDNO});
    EXPECT_TRUE(money->DeleteFromGlobalDomains());
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "Delete the Domain from the Global Domains as well ?");
  }
  EXPECT_EQ(money_rows(), before);
  {
    tScriptedMessageBoxes answers({IDYES});
    EXPECT_TRUE(money->DeleteFromGlobalDomains());
  }
  std::vector<std::string> expected = before;
  expected.erase(std::find(expected.begin(), expected.end(), "1 ORACLE"));
  EXPECT_EQ(money_rows(), expected);  // the base types and JET's global domain stay
  EXPECT_EQ(money->FindInGlobalDomains(), -1);
}

}  // namespace
}  // namespace entity_test
