// The attribute copy between models steered by the meta dictionary's marks, and the fitting of
// names to a target database system.

#include "odbc/paste/paste_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/domain_descr.h"
#include "model/meta_record_descr.h"
#include "tests/model/model_test_support.h"
#include "tests/odbc/paste/two_models_fixture.h"

namespace paste_attributes_test {

namespace {

using paste_test::tTwoModelsTest;

std::string stored(tDescriptor* record, const char* field) {
  return tString(tString(stored_field_text(record, field)).TrimRight()).Str();
}

// A mark of an attribute's meta-dictionary row, changed in the test's own copy of the tables.
void SetMark(const char* table, const char* attribute, const char* column, const char* value) {
  tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
  const int32_t record = rows->FindName(attribute);
  ASSERT_GT(record, 0) << attribute;
  tRef<tMetaRecordDescr> row(new tMetaRecordDescr(record));
  ASSERT_TRUE(row->PutField(value, row->FindText(column))) << attribute << " " << column;
  row->Flush();
}

class AttributeCopyTest : public tTwoModelsTest {
 protected:
  // A source entity whose attributes hold what the cases read.
  tEntityDescr* SourceEntity() {
    tEntityDescr* entity = NewEntity(model.Get(), "ORDERS");
    const std::vector<std::pair<const char*, const char*>> values = {{"TITLE", "Orders of the shop"},
                                                                     {"PH_NAME", "ORD_PHYS"},
                                                                     {"DESCRIPT", "  two  words"},
                                                                     {"PRIM_INDEX", "Y"},
                                                                     {"E_PRE_DEL", "  check_it  "}};
    for (const auto& [name, value] : values) EXPECT_TRUE(put_field_text(entity, name, value)) << name;
    entity->Flush();
    return entity;
  }
};

// Between models of one system every attribute but the name, the physical name, the internal
// ones and (without the flag) the title is copied as stored, blanks included.
TEST_F(AttributeCopyTest, SameSystemCopiesAsStored) {
  MakeTarget("MYSQL 5");
  tRef<tEntityDescr> source(SourceEntity());
  tRef<tEntityDescr> copy(NewEntity(target.Get(), "NEW_ORDERS"));
  const int32_t copyId = copy->GetId();
  copy_attributes(target.Get(), source.Get(), copy.Get(), true, false, false);
  copy->Flush();
  EXPECT_EQ(stored(copy.Get(), "NAME"), "NEW_ORDERS");
  EXPECT_EQ(stored(copy.Get(), "TITLE"), "NEW_ORDERS");
  EXPECT_EQ(stored(copy.Get(), "PH_NAME"), "");
  EXPECT_EQ(stored(copy.Get(), "DESCRIPT"), "  two  words");
  EXPECT_EQ(stored(copy.Get(), "E_PRE_DEL"), "  check_it");
  EXPECT_EQ(stored(copy.Get(), "PRIM_INDEX"), "Y");
  EXPECT_EQ(copy->GetId(), copyId) << "the identifier is internal";

  tRef<tEntityDescr> titled(NewEntity(target.Get(), "TITLED"));
  copy_attributes(target.Get(), source.Get(), titled.Get(), true, true, false);
  EXPECT_EQ(stored(titled.Get(), "TITLE"), "Orders of the shop");
}

// Between systems the value goes through the attribute's value list: trimmed, replaced by the
// default when it is none of the values (a description does not count), and left out where the
// target system lacks the attribute.
TEST_F(AttributeCopyTest, OtherSystemGoesThroughValueLists) {
  struct tCase {
    const char* sourceValue;
    const char* expected;
  };
  const std::vector<tCase> cases = {
      {"Y", "Y"},
      {"N", "N"},
      {"Q", "D"},
  };
  MakeTarget("FIREBIRD (DIALECT 3)");
  tRef<tEntityDescr> plain(NewEntity(target.Get(), "PLAIN"));
  for (const tCase& item : cases) {
    tRef<tEntityDescr> source(SourceEntity());
    ASSERT_TRUE(put_field_text(source.Get(), "PRIM_INDEX", item.sourceValue));
    tRef<tEntityDescr> copy(NewEntity(target.Get(), std::string("COPY_") + item.sourceValue));
    copy_attributes(target.Get(), source.Get(), copy.Get(), false, true, false);
    EXPECT_EQ(stored(copy.Get(), "PRIM_INDEX"), item.expected) << item.sourceValue;
    // An attribute without a value list is carried trimmed.
    EXPECT_EQ(stored(copy.Get(), "DESCRIPT"), "two  words");
    EXPECT_EQ(stored(copy.Get(), "E_PRE_DEL"), "check_it");
    EXPECT_EQ(stored(copy.Get(), "DBMS"), stored(plain.Get(), "DBMS"))
        << "the system of the copy stays the target's";
  }
}

// A value list on a wide attribute: a value that matches only after trimming is written
// trimmed; a description field is no value.
TEST_F(AttributeCopyTest, ValueListMatchesTrimmedValuesOnly) {
  struct tCase {
    const char* sourceValue;
    const char* expected;
  };
  const std::vector<tCase> cases = {
      {"alpha", "alpha"}, {"  alpha  ", "alpha"}, {"first", "beta"}, {"gamma", "beta"}, {"beta", "beta"},
  };
  MakeTarget("FIREBIRD (DIALECT 3)");
  SetMark("DDENT", "DESCRIPT", "VALUES", "alpha|first|beta|second|");
  SetMark("DDENT", "DESCRIPT", "DEF_VALUE", "beta");
  int32_t number = 0;
  for (const tCase& item : cases) {
    tRef<tEntityDescr> source(SourceEntity());
    ASSERT_TRUE(put_field_text(source.Get(), "DESCRIPT", item.sourceValue));
    tRef<tEntityDescr> copy(NewEntity(target.Get(), "COPY" + std::to_string(++number)));
    copy_attributes(target.Get(), source.Get(), copy.Get(), false, true, false);
    EXPECT_EQ(stored(copy.Get(), "DESCRIPT"), item.expected) << "[" << item.sourceValue << "]";
  }
}

// The target system's own value list of an attribute (its META_VALUES template) goes before the
// meta dictionary's.
class SystemValueListTest : public AttributeCopyTest {
 protected:
  void PrepareData() override {
    model_test::append_row(dataFolder + "/ddl", {{"DBMS", "FIREBIRD (DIALECT 3)"},
                                                 {"OBJECT", "DDENT"},
                                                 {"TYPE", "META_VALUES"},
                                                 {"PROPERTY", "PRIM_INDEX"},
                                                 {"ACTION", "0"},
                                                 {"CODE", "  N,No,D,Default,  "}});
  }
};

TEST_F(SystemValueListTest, TargetsListGoesFirst) {
  struct tCase {
    const char* sourceValue;
    const char* expected;
  };
  // "Y" is a value of the meta dictionary's list but not of the system's.
  const std::vector<tCase> cases = {{"N", "N"}, {"Y", "D"}, {"D", "D"}};
  MakeTarget("FIREBIRD (DIALECT 3)");
  int32_t number = 0;
  for (const tCase& item : cases) {
    tRef<tEntityDescr> source(SourceEntity());
    ASSERT_TRUE(put_field_text(source.Get(), "PRIM_INDEX", item.sourceValue));
    tRef<tEntityDescr> copy(NewEntity(target.Get(), "COPY" + std::to_string(++number)));
    copy_attributes(target.Get(), source.Get(), copy.Get(), false, true, false);
    EXPECT_EQ(stored(copy.Get(), "PRIM_INDEX"), item.expected) << item.sourceValue;
  }
}

// The marks of an attribute's meta record steer the copy: a system column "F" keeps the target's
// value, CONVERT "D" puts the default, another CONVERT letter leaves it out, COMPARE "F" is left
// out when only comparable attributes are asked for, even within one system.
TEST_F(AttributeCopyTest, MetaMarksSteerTheCopy) {
  struct tCase {
    const char* column;
    const char* mark;
    bool sameDbms;
    bool comparableOnly;
    const char* expected;  // the copy's DESCRIPT afterwards
    const char* shipped;   // the mark as shipped, put back after the case
  };
  const std::vector<tCase> cases = {
      {"M_FBD3", "F", false, false, "", "T"},
      {"M_FBD3", "F", true, false, "  two  words", "T"},
      {"CONVERT", "D", false, false, "a default", "S"},
      {"CONVERT", "N", false, false, "", "S"},
      {"CONVERT", "N", true, false, "  two  words", "S"},
      {"COMPARE", "F", true, true, "", "T"},
      {"COMPARE", "F", true, false, "  two  words", "T"},
  };
  MakeTarget("FIREBIRD (DIALECT 3)");
  SetMark("DDENT", "DESCRIPT", "DEF_VALUE", "a default");
  int32_t number = 0;
  for (const tCase& item : cases) {
    SetMark("DDENT", "DESCRIPT", item.column, item.mark);
    tRef<tEntityDescr> source(SourceEntity());
    tRef<tEntityDescr> copy(NewEntity(target.Get(), "COPY" + std::to_string(++number)));
    ASSERT_TRUE(put_field_text(copy.Get(), "DESCRIPT", ""));
    copy_attributes(target.Get(), source.Get(), copy.Get(), item.sameDbms, true, item.comparableOnly);
    EXPECT_EQ(stored(copy.Get(), "DESCRIPT"), item.expected)
        << item.column << "=" << item.mark << (item.sameDbms ? " same" : " other")
        << (item.comparableOnly ? " comparable" : "");
    SetMark("DDENT", "DESCRIPT", item.column, item.shipped);
  }
}

// A composite record copies only its own table: the index's entity component is not written.
TEST_F(AttributeCopyTest, CompositeCopiesOnlyItsOwnTable) {
  MakeTarget("MYSQL 5");
  const int32_t sourceEntity = 101;
  AddEntity(sourceEntity, "ORDERS");
  AddField(sourceEntity, 1, {1001, "CODE", "VARCHAR(*)", 10, 0, false, true, false, "", 92201});
  const int32_t sourceIndex = AddIndex(sourceEntity, 601, 0, "ORD_CODE", "U", false, {{1001, false}});
  tRef<tEntityDescr> ownerOfSource(new_entity_by_id(model.Get(), sourceEntity));
  ASSERT_TRUE(put_field_text(ownerOfSource.Get(), "DESCRIPT", "source entity"));
  ownerOfSource->Flush();

  tRef<tEntityDescr> copyOwner(NewEntity(target.Get(), "NEW_ORDERS"));
  ASSERT_TRUE(put_field_text(copyOwner.Get(), "DESCRIPT", "own text"));
  copyOwner->Flush();
  tRef<tEntityIndexesDescr> indexes(target->NewEntityIndexesDescr(copyOwner->GetId()));
  const int32_t record = indexes->Append();
  ASSERT_GT(record, 0);
  tRef<tIndexDescr> copy(new tIndexDescr(target.Get(), record));
  put_field_long(copy->GetComponent(0), "I_ENTITY", copyOwner->GetId());
  copy->Flush();

  tRef<tIndexDescr> source(new_index_by_id(model.Get(), sourceIndex));
  ASSERT_TRUE(source);
  copy_attributes(target.Get(), source.Get(), copy.Get(), true, true, false);
  copy->Flush();
  EXPECT_EQ(stored(copy->GetComponent(0), "TYPE"), "U");
  tRef<tEntityDescr> reread(new_entity_by_id(target.Get(), copyOwner->GetId()));
  EXPECT_EQ(stored(reread.Get(), "DESCRIPT"), "own text");
  EXPECT_EQ(stored(reread.Get(), "NAME"), "NEW_ORDERS");
}

// The naming rule of the paste: trimmed, cut in bytes without splitting a character, forbidden
// characters replaced, reserved words given a counter; nothing but the trimming within one system.
TEST_F(AttributeCopyTest, NamesAreFittedToTheTargetSystem) {
  struct tCase {
    const char* dbms;
    std::string name;
    int32_t maxBytes;
    bool noConversion;
    std::string expected;
  };
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
  const std::vector<tCase> cases = {
      {"FIREBIRD (DIALECT 3)", "  Order Lines\t", 31, false, "Order_Lines"},
      {"FIREBIRD (DIALECT 3)", "a-b.c(d)", 31, false, "a_b_c_d_"},
      {"FIREBIRD (DIALECT 3)", thirty + "EFGHIJ", 31, false, thirty + "E"},
      // 30 bytes and a two-byte letter: the letter does not fit whole and goes.
      {"FIREBIRD (DIALECT 3)", thirty + "\xC3\xA9X", 31, false, thirty},
      {"FIREBIRD (DIALECT 3)",
       "Gr\xC3\xB6\xC3\x9F"
       "e Teil",
       31, false,
       "Gr\xC3\xB6\xC3\x9F"
       "e_Teil"},
      {"FIREBIRD (DIALECT 3)", "ORDER", 31, false, "ORDER0"},
      {"FIREBIRD (DIALECT 3)", "select", 31, false, "select0"},
      {"FIREBIRD (DIALECT 3)", "Order Lines", 31, true, "Order Lines"},
      {"FIREBIRD (DIALECT 3)", "ORDER", 31, true, "ORDER"},
      {"VFP", "Order Lines", 128, false, "Order_Lines"},
      {"VFP", "ORDER", 128, false, "ORDER"},
  };
  for (const tCase& item : cases) {
    MakeTarget(item.dbms);
    EXPECT_EQ(
        std::string(fit_dbms_name(target.Get(), item.name.c_str(), item.maxBytes, item.noConversion).Str()),
        item.expected)
        << item.dbms << ": [" << item.name << "]";
  }
}

// The cleaning alone: outer blanks go first, inner forbidden characters become "_"; a system the
// table lacks only trims.
TEST_F(AttributeCopyTest, CleanNameByTheNameRule) {
  struct tCase {
    const char* dbms;
    const char* name;
    const char* expected;
  };
  const std::vector<tCase> cases = {
      {"MYSQL 5", "  two words  ", "two_words"},
      {"MYSQL 5", "a$b#c", "a_b_c"},
      {"MYSQL 5", "plain_name1", "plain_name1"},
      {"NO SUCH SYSTEM", "  two words  ", "two words"},
  };
  for (const tCase& item : cases) {
    EXPECT_EQ(std::string(clean_dbms_name(model.Get(), item.name, item.dbms).Str()), item.expected)
        << item.dbms << ": [" << item.name << "]";
  }
}

// A fitted name that is taken gets the counter from the set, cut to the system's length less the
// counter's digits.
TEST_F(AttributeCopyTest, TakenFittedNameGetsCounter) {
  MakeTarget("FIREBIRD (DIALECT 3)");
  const std::string longName = "CUSTOMER_ADDRESS_LINE_NUMBER_ONE_A";  // 34 bytes
  const std::string cut = longName.substr(0, 31);
  AddDomain(target.Get(), cut, 91601, 40);
  AddDomain(target.Get(), "Order_Lines", 91601, 40);
  tDomainsDescr* domains = target->GetDomainsDescr();
  const std::string dbms = "FIREBIRD (DIALECT 3)";
  EXPECT_EQ(
      std::string(
          domains->UniqueDbmsName(fit_dbms_name(target.Get(), longName.c_str(), 31, false), dbms.c_str())
              .Str()),
      longName.substr(0, 30) + "0");
  EXPECT_EQ(
      std::string(
          domains->UniqueDbmsName(fit_dbms_name(target.Get(), "Order Lines", 31, false), dbms.c_str()).Str()),
      "Order_Lines0");
}

TEST_F(AttributeCopyTest, SameSystemByTheModelsSettings) {
  MakeTarget("MYSQL 5");
  EXPECT_TRUE(same_dbms(target.Get(), model.Get()));
  EXPECT_TRUE(same_dbms(model.Get(), model.Get()));
  MakeTarget("FIREBIRD (DIALECT 3)");
  EXPECT_FALSE(same_dbms(target.Get(), model.Get()));
  EXPECT_TRUE(target_dbms_flag(target.Get(), "S_SEQUENCE"));
  EXPECT_FALSE(target_dbms_flag(model.Get(), "S_SEQUENCE"));
}

}  // namespace

}  // namespace paste_attributes_test
