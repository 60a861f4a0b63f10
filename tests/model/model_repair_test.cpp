#include "model/model_repair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "model/integrity.h"
#include "tests/support/installed_model.h"

namespace model_repair_test {

namespace {

using tValues = std::vector<std::pair<const char*, std::string>>;

class tRecordingProgress : public tRepairProgress {
 public:
  void Show(const tStr& caption) override { captions.emplace_back(caption.Str()); }
  void SetMessage(const tStr& text) override { messages.emplace_back(text.Str()); }
  void SetPercent(int32_t percent) override { percents.push_back(percent); }
  void Hide() override { ++hidden; }
  std::vector<std::string> captions;
  std::vector<std::string> messages;
  std::vector<int32_t> percents;
  int hidden = 0;
};

class ModelRepairTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    CreateModel("Orders", "ORACLE");
    folder = model->GetFolder().Str();
    ASSERT_TRUE(model->Commit());
    CloseModel();
    listAgent->SetModelList(new tDataModelList(dataFolder.c_str()));
    model_test::clear_errors();
  }

  std::string Path(const std::string& table) const { return folder + "/" + table; }

  void Add(const std::string& table, const tValues& values) { model_test::append_row(Path(table), values); }

  // The IDENTIFIERs of the table's live records in record order.
  std::vector<int32_t> Ids(const std::string& table) {
    std::vector<int32_t> ids;
    tRef<tTableDescr> descr(new tTableDescr(Path(table).c_str(), true, true));
    descr->HideDeleted(true);
    descr->SelectTag("");
    for (int32_t record = descr->First(); record > 0; record = descr->Skip(record, 1)) {
      tRef<tRecordDescr> row(static_cast<tRecordDescr*>(descr->GetItem(record)));
      ids.push_back(tModelRepair::ReadLong(*row, "IDENTIFIER"));
    }
    descr->Close();
    model_test::clear_errors();
    return ids;
  }

  // The trimmed text of the field in the first live record with the identifier ("?" when none).
  std::string Value(const std::string& table, int32_t id, const char* field) {
    std::string value = "?";
    tRef<tTableDescr> descr(new tTableDescr(Path(table).c_str(), true, true));
    descr->HideDeleted(true);
    descr->SelectTag("");
    for (int32_t record = descr->First(); record > 0; record = descr->Skip(record, 1)) {
      tRef<tRecordDescr> row(static_cast<tRecordDescr*>(descr->GetItem(record)));
      if (tModelRepair::ReadLong(*row, "IDENTIFIER") != id) continue;
      value = tModelRepair::ReadText(*row, field).Str();
      break;
    }
    descr->Close();
    model_test::clear_errors();
    return value;
  }

  // Every record of the table, deleted ones included.
  int32_t RecordCount(const std::string& table) {
    tRef<tTableDescr> descr(new tTableDescr(Path(table).c_str(), true, true));
    descr->HideDeleted(false);
    const int32_t count = descr->Count();
    descr->Close();
    model_test::clear_errors();
    return count;
  }

  std::string Settings(const char* field) {
    tRef<tTableDescr> descr(new tTableDescr(Path("DDGLB").c_str(), true, true));
    tRef<tRecordDescr> row(static_cast<tRecordDescr*>(descr->GetItem(descr->First())));
    std::string value = tModelRepair::ReadText(*row, field).Str();
    descr->Close();
    model_test::clear_errors();
    return value;
  }

  void SetSettings(const char* field, const std::string& value) {
    tRef<tTableDescr> descr(new tTableDescr(Path("DDGLB").c_str(), true, true));
    tRef<tRecordDescr> row(static_cast<tRecordDescr*>(descr->GetItem(descr->First())));
    row->PutField(value.c_str(), descr->FieldNumber(field));
    descr->Flush();
    descr->Close();
    model_test::clear_errors();
  }

  // Runs a repair with the log and progress of the test.
  bool Repair(bool fix, bool lock = false) {
    log.lines.clear();
    tRef<tModelRepair> repair(new tModelRepair("Orders", folder.c_str(), &log));
    repair->SetProgress(&progress);
    const bool done = repair->Run(fix, lock);
    model_test::clear_errors();
    return done;
  }

  // The report, one line per line; trimmed: without the blanks that end a line.
  std::string Log(bool trimmed = false) const {
    std::string text;
    for (const std::string& line : log.lines) {
      text += trimmed ? line.substr(0, line.find_last_not_of(' ') + 1) : line;
      text += "\n";
    }
    return text;
  }

  std::string folder;
  installed_model::tReportLines log;
  tRecordingProgress progress;
};

// Every counter above every identifier the tests use, so that only the damage is reported.
constexpr const char* kCounters[] = {
    "LAST_ENT", "LAST_FLD", "LAST_IDX",   "LAST_REL",   "LAST_SUB", "LAST_AK",    "LAST_CHECK", "LAST_CNT",
    "LAST_CON", "LAST_DOM", "LAST_TRG",   "LAST_PRC",   "LAST_TSP", "LAST_ENTV",  "LAST_VFLD",  "LAST_OBJ",
    "LAST_COD", "LAST_DBC", "LAST_DOTYP", "LAST_DOTYL", "LAST_SEQ", "LAST_DELDM", "LAST_DELTQ", "LAST_DELFL"};

class ModelRepairDamageTest : public ModelRepairTest {
 protected:
  void SetUp() override {
    ModelRepairTest::SetUp();
    for (const char* counter : kCounters) SetSettings(counter, "500");
    // One sound entity with its primary index and one field.
    Add("DDENT", {{"IDENTIFIER", "1"}, {"NAME", "CUSTOMER"}, {"I_INDEX", "5"}});
    Add("DDIDX", {{"IDENTIFIER", "5"},
                  {"I_ENTITY", "1"},
                  {"NAME", "PK_CUSTOMER"},
                  {"P_INDEX", "T"},
                  {"INDEX_KEY", "3"}});
    Add("DDFLD",
        {{"IDENTIFIER", "3"}, {"I_ENTITY", "1"}, {"NAME", "ID"}, {"I_DOMAIN", "90001"}, {"I_TYPE", "90001"}});
    Add("DDIBR", {{"I_INDEX", "5"}, {"I_FIELD", "3"}});
  }

  // The text of a field in every live record of the table, in record order.
  std::vector<std::string> Column(const std::string& table, const char* field) {
    std::vector<std::string> values;
    tRef<tTableDescr> descr(new tTableDescr(Path(table).c_str(), true, true));
    descr->HideDeleted(true);
    descr->SelectTag("");
    for (int32_t record = descr->First(); record > 0; record = descr->Skip(record, 1)) {
      tRef<tRecordDescr> row(static_cast<tRecordDescr*>(descr->GetItem(record)));
      values.emplace_back(tModelRepair::ReadText(*row, field).Str());
    }
    descr->Close();
    model_test::clear_errors();
    return values;
  }

  // The identifier of the model system's default type, as the base types hold it.
  std::string DefaultType(const std::string& dbms) {
    tRef<tTableDescr> descr(new tTableDescr((dataFolder + "/DDDEFDOM").c_str(), true, true));
    std::string id = "0";
    for (int32_t record = descr->First(); record > 0; record = descr->Skip(record, 1)) {
      tRef<tRecordDescr> row(static_cast<tRecordDescr*>(descr->GetItem(record)));
      if (tModelRepair::ReadText(*row, "DBMS") == tStr(dbms.c_str()) &&
          tModelRepair::ReadText(*row, "DEFAULT_TY").Left(1).Compare(tSubStr(tStr("T"))) == 0) {
        id = std::to_string(tModelRepair::ReadLong(*row, "IDENTIFIER"));
        break;
      }
    }
    descr->Close();
    model_test::clear_errors();
    return id;
  }
};

TEST_F(ModelRepairTest, SoundModelGivesAnEmptyReportAndIsMarkedRepaired) {
  std::filesystem::path marker = std::filesystem::path(folder) / "MODEL.OPN";
  { std::ofstream(marker) << "open"; }
  SetSettings("FIXED", "F");
  ASSERT_TRUE(Repair(false));
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(Settings("FIXED"), "T");  // in report-only mode too
  EXPECT_FALSE(std::filesystem::exists(marker));
  ASSERT_EQ(progress.captions, std::vector<std::string>{"Checking Model Orders"});
  EXPECT_EQ(progress.hidden, 1);
  // Packing: 27 tables, the progress counted over 28.
  ASSERT_GE(progress.percents.size(), 27u);
  const std::vector<int32_t> packing(progress.percents.end() - 27, progress.percents.end());
  for (int32_t n = 1; n <= 27; ++n) EXPECT_EQ(packing[n - 1], n * 100 / 28);
  EXPECT_EQ(packing.back(), 96);
  EXPECT_EQ(progress.messages.back(), "Packing the Data Dictionary");
}

TEST_F(ModelRepairTest, RefusesFoldersItCannotWorkOn) {
  std::filesystem::path marker = std::filesystem::path(folder) / "MODEL.OPN";
  { std::ofstream(marker) << "open"; }
  std::filesystem::remove(std::filesystem::path(folder) / "DDVEL.DBF");
  EXPECT_FALSE(Repair(true));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text.rfind("Cannot open Dictionary File: DDVEL.", 0), 0u)
      << boxes.Shown()[0].text;
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_FALSE(listAgent->GetModelList()->IsLocked("Orders"));  // the lock is given back
  EXPECT_TRUE(progress.captions.empty());
  EXPECT_EQ(Log(), "");

  for (const char* file : {"DDGLB.DBF", "DDGLB.CDX"})
    std::filesystem::remove(std::filesystem::path(folder) / file);
  EXPECT_FALSE(Repair(true));
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[1].text, "Model files not found in Directory " + folder + "\\ of Model Orders");
}

TEST_F(ModelRepairTest, AModelLockedByAnotherCopyIsRefused) {
  tDataModelList* list = listAgent->GetModelList();
  tRef<tDataModelList> otherCopy(new tDataModelList(dataFolder.c_str()));
  ASSERT_TRUE(otherCopy->Lock("Orders"));
  // Without locking too: the tables are worked on in place.
  for (bool lock : {true, false}) {
    SCOPED_TRACE(lock ? "locking" : "not locking");
    const size_t shown = boxes.Shown().size();
    EXPECT_FALSE(Repair(true, lock));
    ASSERT_EQ(boxes.Shown().size(), shown + 1);
    EXPECT_EQ(boxes.Shown().back().text, "Model Orders is already open.\nCannot check it's integrity");
    EXPECT_FALSE(list->IsLocked("Orders"));
    EXPECT_TRUE(progress.captions.empty());
  }
  ASSERT_TRUE(otherCopy->Unlock("Orders"));

  // A model this program has open is refused whatever the lock files say.
  tRef<model_test::tRecordingAgent> openHere(new model_test::tRecordingAgent("ORDERS"));
  listAgent->Agents().Add(openHere.Get());
  EXPECT_FALSE(Repair(true, true));
  EXPECT_EQ(boxes.Shown().back().text, "Model Orders is already open.\nCannot check it's integrity");
  EXPECT_FALSE(list->IsLocked("Orders"));
  listAgent->Agents().RemoveAt(listAgent->Agents().IndexOf(openHere.Get()));

  // A lock the run took is given back; one the caller holds is kept.
  EXPECT_TRUE(Repair(true, true));
  EXPECT_FALSE(list->IsLocked("Orders"));
  ASSERT_TRUE(list->Lock("Orders"));
  EXPECT_TRUE(Repair(true, true));
  EXPECT_TRUE(Repair(true, false));
  EXPECT_TRUE(list->IsLocked("Orders"));
  EXPECT_FALSE(otherCopy->Lock("Orders"));
}

TEST_F(ModelRepairDamageTest, MissingOptionalTablesAreNoFailure) {
  for (const char* table : {"DDDBC", "DDOTP", "DDOTL", "DDSEQ", "DDPDM", "DDPTQ", "DDPFL"}) {
    for (const char* ext : {".DBF", ".CDX", ".FPT"})
      std::filesystem::remove(std::filesystem::path(folder) / (std::string(table) + ext));
  }
  // References into the absent tables cannot be sought and are left alone.
  Add("DDFLD",
      {{"IDENTIFIER", "4"}, {"I_ENTITY", "1"}, {"NAME", "CODE"}, {"I_SEQUENCE", "9"}, {"I_DOMAIN", "90001"}});
  Add("DDENT", {{"IDENTIFIER", "2"}, {"NAME", "ORDERS"}, {"I_DBC", "4"}});
  ASSERT_TRUE(Repair(true));
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(Value("DDFLD", 4, "I_SEQUENCE"), "9");
}

TEST_F(ModelRepairDamageTest, LaterDuplicateIdentifiersAreReportedAndDeleted) {
  Add("DDENT", {{"IDENTIFIER", "7"}, {"NAME", "FIRST"}});
  Add("DDENT", {{"IDENTIFIER", "7"}, {"NAME", "SECOND"}});
  Add("DDENT", {{"IDENTIFIER", "7"}, {"NAME", "THIRD"}});
  ASSERT_TRUE(Repair(false));
  EXPECT_EQ(Log(),
            "Identifier '7' Of Entity SECOND is duplicated\n\n"
            "Identifier '7' Of Entity THIRD is duplicated\n\n");
  EXPECT_EQ(Ids("DDENT"), (std::vector<int32_t>{1, 7, 7, 7}));

  ASSERT_TRUE(Repair(true));
  EXPECT_EQ(Log(),
            "Identifier '7' Of Entity SECOND is duplicated\nFixed...\n\n"
            "Identifier '7' Of Entity THIRD is duplicated\nFixed...\n\n");
  EXPECT_EQ(Ids("DDENT"), (std::vector<int32_t>{1, 7}));
  EXPECT_EQ(RecordCount("DDENT"), 2);  // packed
  EXPECT_EQ(Value("DDENT", 7, "NAME"), "FIRST");
}

TEST_F(ModelRepairDamageTest, CountersNotAboveTheIdentifiersInUseAreRaised) {
  Add("DDFLD", {{"IDENTIFIER", "40"}, {"I_ENTITY", "1"}, {"NAME", "TOTAL"}, {"I_DOMAIN", "90001"}});
  SetSettings("LAST_FLD", "40");  // equal counts as stale
  SetSettings("LAST_ENT", "2");   // above every entity: in order
  ASSERT_TRUE(Repair(false));
  EXPECT_EQ(
      Log(),
      "The Fields Counter is 40 and the last ID for this User Defined Type in the Data Dictionary is 40\n\n");
  EXPECT_EQ(Settings("LAST_FLD"), "40");
  ASSERT_TRUE(Repair(true));
  EXPECT_EQ(
      Log(),
      "The Fields Counter is 40 and the last ID for this User Defined Type in the Data Dictionary is 40\n"
      "Fixed...\n\n");
  EXPECT_EQ(Settings("LAST_FLD"), "41");
  ASSERT_TRUE(Repair(false));
  EXPECT_EQ(Log(), "");
}

// One kind of damage: the rows that make it, the report of a fixing run, and what the tables
// hold afterwards.
struct tDamageCase {
  const char* title;
  std::vector<std::pair<std::string, tValues>> rows;
  std::string fixReport;
  std::string reportOnly;  // the report of a run that does not fix
  std::vector<std::pair<std::string, std::vector<std::string>>> after;  // "TABLE.FIELD", live values
};

TEST_F(ModelRepairDamageTest, BrokenReferencesAreReportedAndMended) {
  const std::vector<tDamageCase> cases = {
      {"a field whose entity is gone is deleted; its other references are not looked at",
       {{"DDFLD", {{"IDENTIFIER", "10"}, {"I_ENTITY", "99"}, {"NAME", "LOST"}, {"I_RULE", "55"}}}},
       "Cannot find Entity 99 of Field LOST\nFixed...\n\n",
       "Cannot find Entity 99 of Field LOST\n",
       {{"DDFLD.NAME", {"ID"}}}},
      {"a field without domain gets its base type as domain; base types are not checked",
       {{"DDFLD",
         {{"IDENTIFIER", "10"},
          {"I_ENTITY", "1"},
          {"NAME", "NODOM"},
          {"I_DOMAIN", "0"},
          {"I_TYPE", "90007"}}},
        {"DDFLD", {{"IDENTIFIER", "11"}, {"I_ENTITY", "1"}, {"NAME", "BASE"}, {"I_DOMAIN", "90123"}}}},
       "Cannot find Domain 0 of Field NODOM\nFixed...\n\n",
       "Cannot find Domain 0 of Field NODOM\n",
       {{"DDFLD.I_DOMAIN", {"90001", "90007", "90123"}}}},
      {"a cleared reference: rule, default and sequence set to 0",
       {{"DDFLD",
         {{"IDENTIFIER", "10"},
          {"I_ENTITY", "1"},
          {"NAME", "AMOUNT"},
          {"I_RULE", "31"},
          {"I_DEFAULT", "32"},
          {"I_SEQUENCE", "33"},
          {"I_DOMAIN", "90001"}}}},
       "Cannot find Rule 31 of Field AMOUNT\nFixed...\n\nCannot find Default 32 of Field AMOUNT\nFixed...\n\n"
       "Cannot find Sequence 33 of Field AMOUNT\nFixed...\n\n",
       "Cannot find Rule 31 of Field AMOUNT\nCannot find Default 32 of Field AMOUNT\nCannot find Sequence 33 "
       "of Field AMOUNT\n",
       {{"DDFLD.I_RULE", {"", "0"}}, {"DDFLD.I_SEQUENCE", {"", "0"}}}},
      {"an index member without field is deleted (owners know no none)",
       {{"DDIBR", {{"I_INDEX", "5"}, {"I_FIELD", "0"}}}},
       "Cannot find Field 0 of Index Element \nFixed...\n\n",
       "Cannot find Field 0 of Index Element \n",
       {{"DDIBR.I_FIELD", {"3"}}}},
      {"an alternate key keeps the fields that exist",
       {{"DDAK", {{"IDENTIFIER", "6"}, {"I_ENTITY", "1"}, {"NAME", "AK_ID"}, {"COL_LIST", "3|99|"}}}},
       "Cannot find Field 99 of Alternate Key AK_ID\nFixed...\n\n",
       "Cannot find Field 99 of Alternate Key AK_ID\n",
       {{"DDAK.COL_LIST", {"3|"}}}},
      {"an index whose relationship is gone: deleted, unless it is the primary index",
       {{"DDIDX",
         {{"IDENTIFIER", "8"},
          {"I_ENTITY", "1"},
          {"NAME", "FI_LOST"},
          {"I_RELATION", "44"},
          {"I_STORAGE", "71"}}},
        {"DDIDX",
         {{"IDENTIFIER", "9"},
          {"I_ENTITY", "1"},
          {"NAME", "PK_TOO"},
          {"I_RELATION", "45"},
          {"P_INDEX", "T"}}}},
       "Cannot find Relationship 44 of Index FI_LOST\nFixed...\n\nCannot find Relationship 45 of Index "
       "PK_TOO\nFixed...\n\n",
       "Cannot find Relationship 44 of Index FI_LOST\nCannot find Storage 71 of Index FI_LOST\n"
       "Cannot find Relationship 45 of Index PK_TOO\n",
       {{"DDIDX.NAME", {"PK_CUSTOMER", "PK_TOO"}}, {"DDIDX.I_RELATION", {"", "0"}}}},
      {"a relationship whose sub-category is gone is deleted; its foreign index is not looked at",
       {{"DDREL",
         {{"IDENTIFIER", "12"},
          {"I_PARENT", "1"},
          {"I_CHILD", "1"},
          {"NAME", "R_SELF"},
          {"I_SUBCAT", "66"},
          {"I_F_INDEX", "77"}}}},
       "Cannot find Sub Category 66 of Relationship R_SELF\nFixed...\n\n",
       // Run twice over the relationships.
       "Cannot find Sub Category 66 of Relationship R_SELF\nCannot find Sub Category 66 of Relationship "
       "R_SELF\n",
       {{"DDREL.NAME", {}}}},
      {"a sub-category that no relationship names is deleted",
       {{"DDSUB", {{"IDENTIFIER", "4"}, {"I_ENTITY", "1"}, {"NAME", "KINDS"}}}},
       "Sub Category KINDS does not eppear in any Relationship\nFixed...\n\n",
       "Sub Category KINDS does not eppear in any Relationship\n",
       {{"DDSUB.NAME", {}}}},
      {"a foreign key whose ancestor is missing gets the ancestor of its parent; a cycle ends",
       {{"DDFLD", {{"IDENTIFIER", "11"}, {"I_ENTITY", "1"}, {"NAME", "A"}, {"I_DOMAIN", "90001"}}},
        {"DDFLD", {{"IDENTIFIER", "12"}, {"I_ENTITY", "1"}, {"NAME", "B"}, {"I_DOMAIN", "90001"}}},
        {"DDREL", {{"IDENTIFIER", "12"}, {"I_PARENT", "1"}, {"I_CHILD", "1"}, {"NAME", "R_SELF"}}},
        {"DDFK", {{"I_FIELD", "11"}, {"I_PARENT", "12"}, {"I_RELATION", "12"}, {"I_ANCESTOR", "0"}}},
        {"DDFK", {{"I_FIELD", "12"}, {"I_PARENT", "11"}, {"I_RELATION", "12"}, {"I_ANCESTOR", "0"}}}},
       "Cannot find Field Ancestor 0 of FK \nFixed...\n\nCannot find Field Ancestor 0 of FK \nFixed...\n\n",
       "Cannot find Field Ancestor 0 of FK \n\nCannot find Field Ancestor 0 of FK \n\n",
       {{"DDFK.I_ANCESTOR", {"11", "11"}}}},
      {"a view whose entity is gone is deleted without a look at its connection; entity 0 is in order",
       {{"DDVEW", {{"IDENTIFIER", "3"}, {"V_NAME", "V_LOST"}, {"I_ENTITY", "99"}, {"I_CONNECT", "55"}}},
        {"DDVEW", {{"IDENTIFIER", "4"}, {"V_NAME", "V_FREE"}, {"I_ENTITY", "0"}}}},
       "Cannot find Entity 99 of View V_LOST\nFixed...\n\n",
       "Cannot find Entity 99 of View V_LOST\n",
       {{"DDVEW.V_NAME", {"V_FREE"}}}},
      {"a view element of a lost view is deleted; one over a view names a view as its entity",
       {{"DDVEW", {{"IDENTIFIER", "4"}, {"V_NAME", "V_ALL"}, {"I_ENTITY", "1"}}},
        {"DDVEL", {{"IDENTIFIER", "20"}, {"I_VIEW", "9"}, {"NAME", "ORPHAN"}}},
        {"DDVEL",
         {{"IDENTIFIER", "21"}, {"I_VIEW", "4"}, {"NAME", "COL"}, {"I_FIELD", "3"}, {"I_ENTITY", "1"}}},
        {"DDVEL",
         {{"IDENTIFIER", "22"}, {"I_VIEW", "4"}, {"NAME", "NESTED"}, {"I_VFIELD", "21"}, {"I_ENTITY", "1"}}}},
       "Cannot find View   9 of View Element ORPHAN\nFixed...\n\nCannot find View   1 of View Element "
       "NESTED\nFixed...\n\n",
       "Cannot find View   9 of View Element ORPHAN\nCannot find View   1 of View Element NESTED\n",
       {{"DDVEL.NAME", {"COL", "NESTED"}}, {"DDVEL.I_ENTITY", {"1", "0"}}}},
      {"a field of a lost user-defined type gets the default type",
       {{"DDFLD",
         {{"IDENTIFIER", "10"},
          {"I_ENTITY", "1"},
          {"NAME", "ADDR"},
          {"IS_OBJECT", "T"},
          {"I_DOMAIN", "77"},
          {"LEN", "200"}}}},
       "Cannot find User Defined Type 77 of Field ADDR\nFixed...\n\n",
       "Cannot find User Defined Type 77 of Field ADDR\n",
       {{"DDFLD.I_DOMAIN", {"90001", "<default>"}},
        {"DDFLD.IS_OBJECT", {"", "F"}},
        {"DDFLD.LEN", {"", "10"}}}},
      {"type elements of a lost type are deleted; an object-typed element of a lost type gets the default",
       {{"DDOTP", {{"IDENTIFIER", "2"}, {"NAME", "T_ADDR"}}},
        {"DDOTL", {{"IDENTIFIER", "1"}, {"I_OBJECT", "9"}, {"NAME", "GONE"}}},
        {"DDOTL",
         {{"IDENTIFIER", "2"}, {"I_OBJECT", "2"}, {"NAME", "STREET"}, {"IS_OBJECT", "T"}, {"I_TYPE", "8"}}}},
       "Cannot find User Defined Type 9 of Attribute GONE\nFixed...\n\nCannot find User Defined Type 8 of "
       "Attribute STREET\nFixed...\n\n",
       "Cannot find User Defined Type 9 of Attribute GONE\nCannot find User Defined Type 8 of Attribute "
       "STREET\n",
       {{"DDOTL.NAME", {"STREET"}}, {"DDOTL.I_TYPE", {"<default>"}}}},
      {"an entity whose primary index is lost finds it again by its indexes",
       {{"DDENT", {{"IDENTIFIER", "2"}, {"NAME", "ORDERS"}, {"I_INDEX", "42"}, {"I_STORAGE", "8"}}},
        {"DDIDX", {{"IDENTIFIER", "6"}, {"I_ENTITY", "2"}, {"NAME", "I_DATE"}, {"NUMBER", "1"}}},
        {"DDIDX",
         {{"IDENTIFIER", "7"}, {"I_ENTITY", "2"}, {"NAME", "PK_ORDERS"}, {"P_INDEX", "T"}, {"NUMBER", "2"}}}},
       "Cannot find Primary Index 42 of Entity ORDERS\nFixed...\n\nCannot find Storage 8 of Entity "
       "ORDERS\nFixed...\n\n",
       "Cannot find Primary Index 42 of Entity ORDERS\nCannot find Storage 8 of Entity ORDERS\n",
       {{"DDENT.I_INDEX", {"5", "7"}}}},
  };
  const std::string defaultType = DefaultType("ORACLE");
  ASSERT_NE(defaultType, "0");
  const std::filesystem::path pristine = temp / "pristine";
  std::filesystem::copy(folder, pristine, std::filesystem::copy_options::recursive);
  for (const tDamageCase& damage : cases) {
    SCOPED_TRACE(damage.title);
    for (bool fix : {false, true}) {
      std::filesystem::remove_all(folder);
      std::filesystem::copy(pristine, folder, std::filesystem::copy_options::recursive);
      for (const auto& [table, values] : damage.rows) Add(table, values);
      ASSERT_TRUE(Repair(fix));
      EXPECT_EQ(Log(), fix ? damage.fixReport : damage.reportOnly) << (fix ? "fixing" : "report only");
    }
    for (const auto& [column, expected] : damage.after) {
      const size_t dot = column.find('.');
      std::vector<std::string> values = expected;
      for (std::string& value : values)
        if (value == "<default>") value = defaultType;
      EXPECT_EQ(Column(column.substr(0, dot), column.substr(dot + 1).c_str()), values) << column;
    }
    // The mended tables hold nothing more to find.
    ASSERT_TRUE(Repair(false));
    EXPECT_EQ(Log(), "") << "second run";
  }
}

TEST_F(ModelRepairDamageTest, ARepairedModelPassesTheIntegrityCheck) {
  Add("DDFLD", {{"IDENTIFIER", "3"}, {"I_ENTITY", "1"}, {"NAME", "ID_AGAIN"}, {"I_DOMAIN", "90001"}});
  Add("DDFLD", {{"IDENTIFIER", "10"}, {"I_ENTITY", "99"}, {"NAME", "LOST"}, {"I_DOMAIN", "90001"}});
  Add("DDIBR", {{"I_INDEX", "5"}, {"I_FIELD", "10"}});
  Add("DDAK", {{"IDENTIFIER", "6"}, {"I_ENTITY", "1"}, {"NAME", "AK_ID"}, {"COL_LIST", "3|10|"}});
  Add("DDAK", {{"IDENTIFIER", "6"}, {"I_ENTITY", "1"}, {"NAME", "AK_TWIN"}, {"COL_LIST", "3|"}});
  Add("DDREL", {{"IDENTIFIER", "12"}, {"I_PARENT", "1"}, {"I_CHILD", "98"}, {"NAME", "R_LOST"}});
  Add("DDIDX", {{"IDENTIFIER", "8"}, {"I_ENTITY", "1"}, {"NAME", "FI_LOST"}, {"I_RELATION", "12"}});
  ASSERT_TRUE(Repair(true));
  EXPECT_NE(Log(), "");

  agent.Reset(new model_test::tRecordingAgent("Orders"));
  model.Reset(new tDataModel(agent.Get()));
  ASSERT_TRUE(model->Open("Orders", folder.c_str(), tDataModel::kOpenWritable, false, false));
  EXPECT_NE(model->CheckEntityRelations(1), kIntegrityErrors);
  EXPECT_NE(model->CheckEntityIndexes(1, false), kIntegrityErrors);
  EXPECT_NE(model->CheckAlternateKeys(), kIntegrityErrors);
  EXPECT_NE(model->CheckIndexNames(), kIntegrityErrors);
  EXPECT_NE(model->CheckRelationNames(), kIntegrityErrors);
  for (const std::string& line : agent->reports) ADD_FAILURE() << line;
}

TEST_F(ModelRepairDamageTest, WithoutSettingsRecordOnlyTheCountersAreLeftOut) {
  {
    tRef<tTableDescr> settings(new tTableDescr(Path("DDGLB").c_str(), true, true));
    ASSERT_TRUE(settings->DeleteAt(settings->First()));
    ASSERT_TRUE(settings->Pack());
    settings->Close();
    model_test::clear_errors();
  }
  Add("DDFLD", {{"IDENTIFIER", "10"}, {"I_ENTITY", "99"}, {"NAME", "LOST"}});
  ASSERT_TRUE(Repair(true));
  EXPECT_EQ(Log(), "Cannot find Entity 99 of Field LOST\nFixed...\n\n");
  EXPECT_EQ(RecordCount("DDGLB"), 0);
}

TEST_F(ModelRepairDamageTest, WithoutADefaultTypeALostTypeBecomesZero) {
  SetSettings("DBMS", "NOSUCH");
  Add("DDFLD",
      {{"IDENTIFIER", "10"}, {"I_ENTITY", "1"}, {"NAME", "ADDR"}, {"IS_OBJECT", "T"}, {"I_DOMAIN", "77"}});
  ASSERT_TRUE(Repair(true));
  EXPECT_EQ(Value("DDFLD", 10, "I_DOMAIN"), "0");
  EXPECT_EQ(Value("DDFLD", 10, "LEN"), "10");
}

TEST_F(ModelRepairDamageTest, DelphiPassesNeedTheirTables) {
  Add("DDPTQ", {{"IDENTIFIER", "1"}, {"I_MODULE", "9"}, {"NAME", "Q_LOST"}});
  Add("DDPFL", {{"IDENTIFIER", "1"}, {"I_TABLE", "8"}, {"NAME", "F_LOST"}});
  for (const char* ext : {".DBF", ".CDX", ".FPT"})
    std::filesystem::remove(std::filesystem::path(folder) / (std::string("DDPDM") + ext));
  ASSERT_TRUE(Repair(true));
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(Ids("DDPTQ"), std::vector<int32_t>{1});
}

TEST_F(ModelRepairDamageTest, DelphiComponentsAndFieldsFollowTheirOwners) {
  Add("DDPDM", {{"IDENTIFIER", "1"}, {"NAME", "DM"}});
  Add("DDPTQ",
      {{"IDENTIFIER", "1"}, {"I_MODULE", "1"}, {"I_ENTITY", "1"}, {"NAME", "T_CUSTOMER"}, {"I_MASTER", "5"}});
  Add("DDPTQ",
      {{"IDENTIFIER", "2"}, {"I_MODULE", "1"}, {"I_ENTITY", "1"}, {"TYPE", "1"}, {"NAME", "Q_VIEW"}});
  Add("DDPFL",
      {{"IDENTIFIER", "1"}, {"I_TABLE", "1"}, {"I_FIELD", "3"}, {"NAME", "F_ID"}, {"I_LOOKUP", "9"}});
  Add("DDPFL", {{"IDENTIFIER", "2"}, {"I_TABLE", "2"}, {"I_FIELD", "3"}, {"NAME", "F_VIEW"}});
  ASSERT_TRUE(Repair(true));
  // The second walks name a record as its name is stored.
  EXPECT_NE(Log(), Log(true));
  EXPECT_EQ(Log(true),
            "Cannot find View   1 of Delphi Component Q_VIEW\nFixed...\n\n"
            "Cannot find Parent Data Set 5 of Delphi Component T_CUSTOMER\nFixed...\n\n"
            "Cannot find Delphi Component 2 of Delphi Field 2\nFixed...\n\n"
            "Cannot find Lookup Field 9 of Delphi Field F_ID\nFixed...\n\n");
  EXPECT_EQ(Ids("DDPTQ"), std::vector<int32_t>{1});
  EXPECT_EQ(Ids("DDPFL"), std::vector<int32_t>{1});
}

}  // namespace

}  // namespace model_repair_test
