// The base types of the database systems: loaded once from the program-wide domain table and
// looked up by identifier and by system.

#include <gtest/gtest.h>

#include <algorithm>

#include "dictionary/objects/base_domain_descr.h"
#include "tests/dictionary/core/entity_test_support.h"

namespace entity_test {
namespace base_domain_test {
namespace {

class BaseTypes : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    // A system of three types without a default: a fixed and an editable type of one native
    // name, and an inactive one.
    const std::string table = dataFolder + "/DDDEFDOM";
    model_test::append_row(table, {{"IDENTIFIER", "99001"},
                                   {"CATEGORY", "0"},
                                   {"DBMS", "TESTDB"},
                                   {"D_NAME", "FIXED"},
                                   {"S_NAME", "num"},
                                   {"EDIT_LEN", "F"},
                                   {"INDEXABLE", "T"},
                                   {"MAX_LEN", "0"},
                                   {"DISP_TYPE", "FIXED"}});
    model_test::append_row(table, {{"IDENTIFIER", "99002"},
                                   {"CATEGORY", "0"},
                                   {"DBMS", "TESTDB"},
                                   {"D_NAME", "FLEX"},
                                   {"S_NAME", "NUM"},
                                   {"EDIT_LEN", "T"},
                                   {"INDEXABLE", "F"},
                                   {"MAX_LEN", "40"},
                                   {"DISP_TYPE", "FLEX"},
                                   {"GLOB_TYPE", "7"},
                                   {"SUB_PART", "T"}});
    model_test::append_row(table, {{"IDENTIFIER", "99003"},
                                   {"CATEGORY", "0"},
                                   {"DBMS", "TESTDB"},
                                   {"D_NAME", "HIDDEN"},
                                   {"ACTIVE", "F"},
                                   {"INDEXABLE", "T"}});
    CreateNoticeModel("ORACLE");
  }
};

TEST_F(BaseTypes, UnknownIdentifiersGetTheFallbacks) {
  ASSERT_NE(model->GetBaseDomainsDescr(), nullptr);
  EXPECT_TRUE(tBaseDomainsDescr::IsTypeLenEditable(12345));
  EXPECT_TRUE(tBaseDomainsDescr::IsTypeDecEditable(12345));
  EXPECT_TRUE(tBaseDomainsDescr::IsTypeIndexable(12345));
  EXPECT_TRUE(tBaseDomainsDescr::CanTypeCount(12345));
  EXPECT_EQ(tBaseDomainsDescr::GetTypeMaxLen(12345), 99999);
  EXPECT_FALSE(tBaseDomainsDescr::HasTypeSubPart(12345));
  EXPECT_EQ(std::string(tBaseDomainsDescr::GetTypeDisplay(12345).Str()), "UNK");
  EXPECT_EQ(std::string(tBaseDomainsDescr::GetTypeName(12345).Str()), "");
  EXPECT_EQ(tBaseDomainsDescr::GetTypeGlobType(12345), 0);
}

TEST_F(BaseTypes, KnownIdentifiersAnswerFromTheirRows) {
  ASSERT_NE(model->GetBaseDomainsDescr(), nullptr);
  EXPECT_EQ(tBaseDomainsDescr::GetTypeMaxLen(99001), 99999);  // MAX_LEN 0 means no limit
  EXPECT_EQ(tBaseDomainsDescr::GetTypeMaxLen(99002), 40);
  EXPECT_FALSE(tBaseDomainsDescr::IsTypeLenEditable(99001));
  EXPECT_FALSE(tBaseDomainsDescr::IsTypeIndexable(99002));
  EXPECT_TRUE(tBaseDomainsDescr::HasTypeSubPart(99002));
  EXPECT_EQ(tBaseDomainsDescr::GetTypeGlobType(99002), 7);
  EXPECT_EQ(std::string(tBaseDomainsDescr::GetTypeDisplay(99002).Str()), "FLEX(%d)");
  EXPECT_EQ(std::string(tBaseDomainsDescr::GetTypeDisplay(90105).Str()), "NUMBER(%d,%d)");
  EXPECT_EQ(std::string(tBaseDomainsDescr::GetTypeName(90101).Str()), "VARCHAR2(*)");
  EXPECT_NE(std::find(notices->progress.begin(), notices->progress.end(), "Loading Types"),
            notices->progress.end());
}

TEST_F(BaseTypes, SystemsHaveListsAndADefault) {
  ASSERT_NE(model->GetBaseDomainsDescr(), nullptr);
  EXPECT_EQ(std::string(tBaseDomainsDescr::GetActiveTypeList(" testdb ").Str()),
            "99001\tFIXED\t99002\tFLEX\t");
  EXPECT_EQ(std::string(tBaseDomainsDescr::GetIndexableTypeList("TESTDB").Str()), "99001\tFIXED\t");
  EXPECT_EQ(std::string(tBaseDomainsDescr::GetAllTypeList("TESTDB").Str()),
            "99001\tFIXED\t99002\tFLEX\t99003\tHIDDEN\t");
  EXPECT_EQ(tBaseDomainsDescr::GetDefaultTypeId("TESTDB"), 99001);  // no DEFAULT_TY: the first
  EXPECT_EQ(tBaseDomainsDescr::GetDefaultTypeId("ORACLE"), 90101);
  EXPECT_EQ(tBaseDomainsDescr::GetDefaultTypeId("NOSUCH"), 0);
  EXPECT_EQ(std::string(tBaseDomainsDescr::GetActiveTypeList("NOSUCH").Str()), "");
  EXPECT_EQ(tBaseDomainsDescr::GetDbmsTypes("NOSUCH"), nullptr);
}

TEST_F(BaseTypes, NativeNamesPreferAnEditableLength) {
  ASSERT_NE(model->GetBaseDomainsDescr(), nullptr);
  EXPECT_EQ(tBaseDomainsDescr::FindTypeBySqlName("testdb", " num "), 99002);
  EXPECT_EQ(tBaseDomainsDescr::FindTypeBySqlNameAndSize("TESTDB", "NUM", false, false), 99001);
  EXPECT_EQ(tBaseDomainsDescr::FindTypeBySqlNameAndSize("TESTDB", "NUM", true, true), 99002);
  EXPECT_EQ(tBaseDomainsDescr::FindTypeBySqlName("TESTDB", "NONE"), 0);
  tRef<tDomainDescr> found(model->GetBaseDomainsDescr()->FindTypeByName("testdb", "flex"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetIdentifier(), 99002);
  EXPECT_TRUE(found->IsBaseType());
}

}  // namespace
}  // namespace base_domain_test
}  // namespace entity_test
