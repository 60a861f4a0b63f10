// Attribute defaults: the rows loaded from the meta dictionary and the DDL templates, the look-up
// by table and attribute, and reloads that keep what the user changed.

#include "dictionary/objects/meta_default_descr.h"
#include "model/meta_dict.h"
#include "tests/dictionary/objects/object_table_fixture.h"

namespace object_table_test {
namespace meta_default_test {
namespace {

class MetaDefaultsTest : public tObjectTableTest {
 protected:
  tMetaDefaultsDescr* Defaults() { return model->GetMetaDefaultsDescr(); }

  // The DDM row of a table's attribute, -1 when none.
  int32_t MetaRow(const char* table, const char* attribute) {
    tTableDescr* ddm = tMetaDict::Current()->GetDdmTable();
    tRef<tTableDescr> rows(new tTableDescr(ddm));
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      tRef<tDescriptor> row(rows->GetItem(record));
      if (object_text(row.Get(), "D_NAME").Compare(table) == 0 &&
          object_text(row.Get(), "NAME").Compare(attribute) == 0)
        return record;
    }
    return -1;
  }
  void PutMeta(const char* table, const char* attribute, const char* field, const char* value) {
    const int32_t record = MetaRow(table, attribute);
    ASSERT_GT(record, 0) << table << "." << attribute;
    tTableDescr* ddm = tMetaDict::Current()->GetDdmTable();
    tRef<tDescriptor> row(new tRecordDescr(ddm, record));
    ASSERT_TRUE(Put(row.Get(), field, value));
  }
  // "DEF_VALUE/DEF_X_VAL" of the attribute's row, or "none".
  std::string Values(const char* table, const char* attribute) {
    tRef<tMetaDefaultDescr> row(Defaults()->FindDefault(table, attribute));
    if (!row) return "none";
    return std::string(row->GetDefValue().Str()) + "/" + object_text(row.Get(), "DEF_X_VAL").Str();
  }
};

TEST_F(MetaDefaultsTest, CreateLoadsTheAttributesOfTheDbms) {
  tRef<tMetaDefaultDescr> action(Defaults()->FindDefault("ddprc", "action"));
  ASSERT_TRUE(action);
  EXPECT_EQ(std::string(action->GetDefValue().Str()), "C");
  EXPECT_EQ(std::string(action->GetValues().Str()), "I|None|T|Template|C|Code|");
  EXPECT_FALSE(action->IsFreeValue());
  EXPECT_EQ(std::string(object_text(action.Get(), "DEF_X_VAL").Str()), "C");
  EXPECT_EQ(std::string(object_text(action.Get(), "ATTRIBUTE").Str()), "Action");
  EXPECT_FALSE(object_text(action.Get(), "OBJECT").IsEmpty());

  // Internal attributes, the settings, scripts and defaults tables, and attributes the DBMS lacks
  // get no rows.
  EXPECT_EQ(Values("DDFK", "P_KEY"), "none");
  EXPECT_EQ(Values("DDCON", "CHECK_VFP"), "none");
  for (const std::string& table : Names(Defaults(), "D_NAME")) {
    EXPECT_NE(table, "DDGLB");
    EXPECT_NE(table, "DDDEF");
    EXPECT_NE(table, "DDCOD");
  }
  CreateNoticeModel("VFP");
  EXPECT_EQ(Values("DDCON", "CHECK_VFP"), "T/T");
}

TEST_F(MetaDefaultsTest, FindDefaultPadsTheTableNameAndComparesWholeNames) {
  AddRow(kDdDef, {{"D_NAME", "DDFK"}, {"NAME", "CARD"}, {"DEF_VALUE", "1"}});
  struct tCase {
    const char* table;
    const char* attribute;
    bool found;
  };
  for (const tCase& test : std::vector<tCase>{{"DDFK", "CARD", true},
                                              {"ddfk", "card", true},
                                              {"DDFKC", "ARD", false},
                                              {"DDFK", "CAR", false},
                                              {"DDF", "KCARD", false}}) {
    tRef<tMetaDefaultDescr> row(Defaults()->FindDefault(test.table, test.attribute));
    EXPECT_EQ(static_cast<bool>(row), test.found) << test.table << "." << test.attribute;
  }
  EXPECT_EQ(std::string(Defaults()->TagName().Str()), "DDDEFNAM");
}

TEST_F(MetaDefaultsTest, ReloadKeepsUserDefaultsAndFollowsUntouchedOnes) {
  tRef<tMetaDefaultDescr> action(Defaults()->FindDefault("DDPRC", "ACTION"));
  ASSERT_TRUE(Put(action.Get(), "DEF_VALUE", "I"));  // the user's choice
  PutMeta("DDPRC", "ACTION", "DEF_VALUE", "T");
  PutMeta("DDSEQ", "OWNER", "DEF_VALUE", "HR");
  ASSERT_EQ(Values("DDSEQ", "OWNER"), "none");

  Defaults()->LoadDefaults();
  EXPECT_EQ(Values("DDPRC", "ACTION"), "I/T");
  EXPECT_EQ(Values("DDSEQ", "OWNER"), "HR/HR");

  PutMeta("DDSEQ", "OWNER", "DEF_VALUE", "SYS");
  Defaults()->LoadDefaults();
  EXPECT_EQ(Values("DDSEQ", "OWNER"), "SYS/SYS");
  EXPECT_EQ(Values("DDPRC", "ACTION"), "I/T");
}

TEST_F(MetaDefaultsTest, ExclusionRemovesRowsOnlyWhenThereIsADefault) {
  // No default at all: even an excluded attribute keeps its row.
  PutMeta("DDPRC", "ACTION", "DEF_VALUE", "");
  PutMeta("DDPRC", "ACTION", "CATEGORY", "I");
  Defaults()->LoadDefaults();
  EXPECT_EQ(Values("DDPRC", "ACTION"), "C/C");

  PutMeta("DDPRC", "ACTION", "DEF_VALUE", "C");
  Defaults()->LoadDefaults();
  EXPECT_EQ(Values("DDPRC", "ACTION"), "none");

  // Excluded for the model's DBMS: the row goes at the next open.
  ASSERT_NE(Values("DDPRC", "TYPE"), "none");
  PutMeta("DDPRC", "TYPE", "M_ORACLE", "F");
  ReopenModel();
  EXPECT_EQ(Values("DDPRC", "TYPE"), "none");
}

TEST_F(MetaDefaultsTest, DdlTemplatesComeBeforeTheMetaDictionary) {
  CloseNoticeModel();
  tDataDict::ReleaseSharedTables();
  for (const auto& [type, code] :
       {std::pair{"META_DEFAULT", "T"}, std::pair{"META_VALUES", "T|Template|C|Code|"}}) {
    model_test::append_row(
        dataFolder + "/ddl",
        {{"DBMS", "ORACLE"}, {"OBJECT", "DDPRC"}, {"TYPE", type}, {"PROPERTY", "ACTION"}, {"CODE", code}});
  }
  CreateNoticeModel("ORACLE");
  EXPECT_EQ(Values("DDPRC", "ACTION"), "T/T");
  tRef<tMetaDefaultDescr> action(Defaults()->FindDefault("DDPRC", "ACTION"));
  ASSERT_TRUE(action);
  EXPECT_EQ(std::string(action->GetValues().Str()), "T|Template|C|Code|");
}

}  // namespace
}  // namespace meta_default_test
}  // namespace object_table_test
