// Database-system definitions: lookups by name, name lists and combo texts, numerators of the
// settings file, type mapping and the length parts of type texts.

#include "model/dbms_descr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/code_base.h"
#include "foundation/structure_descr.h"
#include "platform/xbase/context.h"
#include "tests/dictionary/core/relation_test_support.h"
#include "tests/support/temp_folder.h"

namespace dbms_descr_test {

namespace {

class tMapSettings : public tDbmsSettings {
 public:
  tTmpStr Read(const tStr& section, const tStr& key) override {
    const auto found = values.find(std::string(section.Str()) + "/" + key.Str());
    return found == values.end() ? tString() : tString(found->second.c_str());
  }
  void Write(const tStr& section, const tStr& key, const tStr& value) override {
    values[std::string(section.Str()) + "/" + key.Str()] = value.Str();
  }
  std::map<std::string, std::string> values;
};

struct tDbmsRow {
  const char* db;
  int entName;
  int fieldName;
  const char* type;
  const char* active;
  const char* riTrigger;
  const char* defDomain;
  const char* charType;
  const char* numericType;
};

class tDbmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tCodeBase::Instance()->Init();
    tCodeBase::Instance()->Context()->ClearError();
    last_error().Take();
    tDbmsesDescr::ReleaseProgramData();
    previous_ = set_dbms_settings(&settings_);
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    fields->AddField("DB", 'C', 30, 0);
    fields->AddField("ENT_NAME", 'N', 3, 0);
    fields->AddField("FIELD_NAME", 'N', 3, 0);
    fields->AddField("DBMS_TYPE", 'C', 5, 0);
    fields->AddField("ACTIVE", 'L', 1, 0);
    fields->AddField("RI_TRIGGER", 'C', 1, 0);
    fields->AddField("DEF_DOMAIN", 'C', 1, 0);
    fields->AddField("CHAR", 'C', 20, 0);
    fields->AddField("NUMERIC", 'C', 20, 0);
    table_.Reset(new tTableDescr((folder_.Path() + "/dddbms").c_str(), fields.Get(), nullptr));
    ASSERT_TRUE(table_->IsOpen());
    const std::vector<tDbmsRow> rows = {
        {"ORACLE", 30, 0, "SQL", "T", "", "", "VARCHAR2(*)", "NUMBER(10,2)"},
        {"MYDB", 18, 20, "SQL", "T", "F", "F", "TEXT", "DECIMAL"},
        {"FOXPRO", 8, 10, "XBASE", "T", "T", "T", "C[8]", "N[10,2]"},
        {"DBASE", 8, 10, "XBASE", "F", "T", "T", "C", "N"},
    };
    for (const tDbmsRow& row : rows) {
      const int32_t record = table_->Append();
      tRef<tDescriptor> item(table_->GetItem(record));
      const std::vector<std::string> values = {row.db,
                                               std::to_string(row.entName),
                                               std::to_string(row.fieldName),
                                               row.type,
                                               row.active,
                                               row.riTrigger,
                                               row.defDomain,
                                               row.charType,
                                               row.numericType};
      for (std::size_t column = 0; column < values.size(); ++column) {
        ASSERT_TRUE(item->PutField(values[column].c_str(), static_cast<int32_t>(column) + 1));
      }
    }
    table_->Flush();
  }
  void TearDown() override {
    tDbmsesDescr::ReleaseProgramData();
    set_dbms_settings(previous_);
  }

  tRef<tDbmsesDescr> Dbmses() { return tRef<tDbmsesDescr>(new tDbmsesDescr(table_.Get(), nullptr)); }

  static std::vector<std::string> Names(tStringList* list) {
    std::vector<std::string> names;
    for (int32_t at = 1; list != nullptr && at <= list->Count(); ++at)
      names.emplace_back(list->At(at)->Str());
    return names;
  }

  tTempFolder folder_;
  tRef<tTableDescr> table_;
  tMapSettings settings_;
  tDbmsSettings* previous_ = nullptr;
};

TEST_F(tDbmsTest, FindsSystemsByTrimmedUpperCasedName) {
  tRef<tDbmsesDescr> dbmses = Dbmses();
  const struct {
    const char* name;
    int32_t record;  // 0: unknown
  } cases[] = {{" oracle ", 1}, {"MyDb", 2}, {"FOXPRO", 3}, {"dbase", 4},
               {"NOPE", 0},     {"", 0},     {"ORACLEX", 0}};
  for (const auto& test : cases) {
    tDbmsObj* object = dbmses->FindDbmsObj(test.name);
    EXPECT_EQ(object != nullptr ? object->record : 0, test.record) << test.name;
    tRef<tDbmsDescr> row(dbmses->GetDbmsDescr(test.name));
    EXPECT_EQ(row ? row->Record() : 0, test.record) << test.name;
  }
  tRef<tDbmsDescr> oracle(dbmses->GetDbmsDescr(" oracle "));
  EXPECT_STREQ(oracle->GetDb().Str(), "ORACLE");
  EXPECT_TRUE(oracle->IsSql());
  EXPECT_EQ(oracle->GetItem(1), nullptr);
  tRef<tDbmsDescr> inactive(dbmses->GetDbmsDescr("DBASE"));
  EXPECT_FALSE(inactive->IsActive());
  EXPECT_TRUE(inactive->IsXBase());
}

TEST_F(tDbmsTest, ListsOfferActiveSystemsAndCombosOnlySupportedOnes) {
  tRef<tDbmsesDescr> dbmses = Dbmses();
  EXPECT_STREQ(dbmses->GetDbmsCombo().Str(), "ORACLE\tORACLE\tFOXPRO\tFOXPRO\t");
  EXPECT_STREQ(dbmses->GetXBaseCombo().Str(), "FOXPRO\tFOXPRO\t");
  EXPECT_EQ(Names(dbmses->GetDbmsNames()), (std::vector<std::string>{"ORACLE", "MYDB", "FOXPRO"}));
  EXPECT_EQ(Names(dbmses->GetXBaseNames()), (std::vector<std::string>{"FOXPRO"}));
  EXPECT_EQ(Names(dbmses->GetSqlNames()), (std::vector<std::string>{"ORACLE", "MYDB"}));
  // A second descriptor shares the data built by the first.
  tRef<tDbmsesDescr> second = Dbmses();
  EXPECT_EQ(second->GetDbmsNames(), dbmses->GetDbmsNames());
}

TEST_F(tDbmsTest, GettersByNameWithTheirFallbacks) {
  tRef<tDbmsesDescr> dbmses = Dbmses();
  EXPECT_EQ(dbmses->GetFieldNameLen("oracle"), 30);  // FIELD_NAME 0: ENT_NAME applies
  EXPECT_EQ(dbmses->GetIndexNameLen("oracle"), 30);
  EXPECT_EQ(dbmses->GetFieldNameLen("MYDB"), 20);
  EXPECT_EQ(dbmses->GetEntNameLen("FOXPRO"), 8);
  EXPECT_TRUE(dbmses->IsXBase("foxpro"));
  EXPECT_FALSE(dbmses->IsSql("foxpro"));
  EXPECT_TRUE(dbmses->HasDefDomain("ORACLE"));  // empty: true unless "F"
  EXPECT_FALSE(dbmses->HasDefDomain("MYDB"));
  tRef<tDbmsDescr> oracle(dbmses->GetDbmsDescr("ORACLE"));
  tRef<tDbmsDescr> mydb(dbmses->GetDbmsDescr("MYDB"));
  EXPECT_TRUE(oracle->UsesRiTriggers());
  EXPECT_FALSE(mydb->UsesRiTriggers());
  // Unknown systems.
  EXPECT_EQ(dbmses->GetEntNameLen("NOPE"), 0);
  EXPECT_FALSE(dbmses->IsXBase("NOPE"));
  EXPECT_STREQ(dbmses->GetPiName("NOPE").Str(), "");
  EXPECT_STREQ(dbmses->GetNumeratorTemplate("NOPE").Str(), "");
}

struct tNumeratorCase {
  const char* stored;
  const char* pkName;
  const char* domain;
  int32_t length;
  int32_t decimals;
  const char* fkTemplate;
  bool autoIncrement;
  const char* written;  // "" when nothing is written back
};

TEST_F(tDbmsTest, NumeratorsAreReadFromAndWrittenBackToTheSettings) {
  const tNumeratorCase cases[] = {
      {"ID", "", "", 0, 0, "", false, ""},
      {"ID,integer", "ID", "INTEGER", 0, 0, "", false, "ID,INTEGER,,,,OFF,"},
      {" ID , INTEGER ,10,2,FK_%s_%p,on", "ID", "INTEGER", 10, 2, "FK_%s_%p", true,
       "ID,INTEGER,10,2,FK_%s_%p,ON,"},
      {"MY ID,INTEGER,5,,A B,OFF", "", "INTEGER", 5, 0, "", false, ",INTEGER,5,,,OFF,"},
      {"", "", "", 0, 0, "", false, ""},
  };
  for (const tNumeratorCase& test : cases) {
    tDbmsesDescr::ReleaseProgramData();
    settings_.values.clear();
    settings_.values["Numerators/ORACLE"] = test.stored;
    {
      tRef<tDbmsesDescr> dbmses = Dbmses();
      tString pkName;
      tString domain;
      int32_t length = -1;
      int32_t decimals = -1;
      bool autoIncrement = true;
      ASSERT_TRUE(dbmses->GetNumerator("Oracle", pkName, domain, length, decimals, autoIncrement));
      EXPECT_STREQ(pkName.Str(), test.pkName) << test.stored;
      EXPECT_STREQ(domain.Str(), test.domain) << test.stored;
      EXPECT_EQ(length, test.length) << test.stored;
      EXPECT_EQ(decimals, test.decimals) << test.stored;
      EXPECT_EQ(autoIncrement, test.autoIncrement) << test.stored;
      EXPECT_STREQ(dbmses->GetNumeratorTemplate("ORACLE").Str(), test.fkTemplate) << test.stored;
      EXPECT_FALSE(dbmses->GetNumerator("NOPE", pkName, domain, length, decimals, autoIncrement));
      settings_.values.clear();
    }
    const auto written = settings_.values.find("Numerators/ORACLE");
    EXPECT_EQ(written == settings_.values.end() ? std::string() : written->second, test.written)
        << test.stored;
    EXPECT_EQ(settings_.values.size(), std::string(test.written).empty() ? 0u : 1u) << test.stored;
  }
}

TEST(tDbmsTypeText, LengthPartsAreTakenOff) {
  const struct {
    const char* value;
    const char* text;
    int32_t length;
    int32_t decimals;
  } cases[] = {
      {"NUMBER(10,2)", "NUMBER(,)", 10, 2},
      {"NUMBER(,4)", "NUMBER(,)", -1, 4},
      {"NUMBER(0,4)", "NUMBER(,)", -1, 4},
      // An empty part keeps the source's value; a stated 0 is a value.
      {"NUMERIC(,)", "NUMERIC(,)", -1, -1},
      {"DECIMAL(12,0)", "DECIMAL(,)", 12, 0},
      {"N[10,]", "N", 10, -1},
      {"VARCHAR2(30)", "VARCHAR2(*)", 30, -1},
      {"CHAR(*)", "CHAR(*)", -1, -1},
      {" C[8] ", "C", 8, -1},
      {"N[10,2]", "N", 10, 2},
      {"DATE", "DATE", -1, -1},
      {"", "", -1, -1},
  };
  for (const auto& test : cases) {
    int32_t length = -1;
    int32_t decimals = -1;
    EXPECT_STREQ(parse_type_length(test.value, length, decimals).Str(), test.text) << test.value;
    EXPECT_EQ(length, test.length) << test.value;
    EXPECT_EQ(decimals, test.decimals) << test.value;
  }
}

TEST_F(tDbmsTest, MapsTypesThroughTheTypeColumns) {
  tRef<tDbmsesDescr> dbmses = Dbmses();
  int32_t length = 0;
  int32_t decimals = 0;
  EXPECT_STREQ(dbmses->MapTypeName("ORACLE", " numeric ", "FOXPRO", length, decimals).Str(), "N");
  EXPECT_EQ(length, 10);
  EXPECT_EQ(decimals, 2);
  EXPECT_STREQ(dbmses->MapTypeName("FOXPRO", "CHAR", "oracle", length, decimals).Str(), "VARCHAR2(*)");
  EXPECT_EQ(length, -1);
  EXPECT_STREQ(dbmses->MapTypeName("FOXPRO", "BLOB", "ORACLE", length, decimals).Str(), "");
  EXPECT_STREQ(dbmses->MapTypeName("NOPE", "CHAR", "ORACLE", length, decimals).Str(), "");
  EXPECT_STREQ(dbmses->MapTypeName("FOXPRO", "CHAR", "NOPE", length, decimals).Str(), "");
}

TEST(tDbmsNames, FamilyTests) {
  const struct {
    const char* name;
    bool interbase;
    bool mysql;
  } cases[] = {{"INTERBASE 6 DIALECT 3", true, false},
               {"firebird", true, false},
               {"MySql 5", false, true},
               {"ORACLE", false, false},
               {"", false, false},
               {" MYSQL", false, false}};
  for (const auto& test : cases) {
    EXPECT_EQ(is_interbase_family(test.name), test.interbase) << test.name;
    EXPECT_EQ(is_mysql(test.name), test.mysql) << test.name;
  }
}

}  // namespace

namespace {

// The type mapping into a base type, on a model of the installed tables.
class tDbmsBaseTypeTest : public relation_test::tRelationModelTest {};

TEST_F(tDbmsBaseTypeTest, MapsATypeToTheTargetsBaseType) {
  CreateKeyModel("ORACLE");
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  ASSERT_NE(dbmses, nullptr);
  int32_t length = 0;
  int32_t decimals = 0;
  const int32_t number = dbmses->MapType("JET", " numeric ", "ORACLE", length, decimals);
  ASSERT_GT(number, 0);
  EXPECT_STREQ(tBaseDomainsDescr::GetTypeName(number).Str(), "NUMBER(,)");
  EXPECT_EQ(length, -1);  // the target keeps the source's length
  for (const auto& [source, type, target] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"JET", "NO_SUCH_COLUMN", "ORACLE"}, {"NOPE", "NUMERIC", "ORACLE"}, {"JET", "NUMERIC", "NOPE"}}) {
    EXPECT_EQ(dbmses->MapType(source, type, target, length, decimals), 0)
        << source << " " << type << " " << target;
  }
}

}  // namespace

}  // namespace dbms_descr_test
