// Delphi generation tables: the cascades of modules, entries and field entries, entry names from
// the model's patterns, missing field entries, ordering, and the text helpers of the generator.

#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/delphi_text.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "model/data_dict.h"
#include "model/dbms_descr.h"
#include "tests/dictionary/objects/object_table_fixture.h"

namespace object_table_test {
namespace delphi_test {
namespace {

constexpr int32_t kViewFields = 8;

class DelphiTest : public tObjectTableTest {
 protected:
  int32_t IdAt(int32_t index, int32_t record) { return std::stoi(RowText(index, record, "IDENTIFIER")); }
  // A module with its identifier.
  int32_t AddModule(tDelphiModulesDescr* modules) {
    const int32_t record = modules->Append();
    EXPECT_GT(record, 0);
    return IdAt(kDdPdm, record);
  }
  int32_t AddEntry(int32_t moduleId, const std::string& name) {
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), moduleId));
    const int32_t record = entries->Append();
    PutRow(kDdPtq, record, "NAME", name);
    return IdAt(kDdPtq, record);
  }
  int32_t AddField(int32_t entryId, int32_t lookupId = 0) {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), entryId));
    const int32_t record = fields->Append();
    if (lookupId != 0) PutRow(kDdPfl, record, "I_LOOKUP", std::to_string(lookupId));
    return IdAt(kDdPfl, record);
  }
  // The identifiers of the table's live rows, in identifier order.
  std::vector<int32_t> Ids(int32_t index) {
    tRef<tObjectTableDescr> rows(new tObjectTableDescr(model.Get(), index,
                                                       index == kDdPdm   ? "DDPDMID"
                                                       : index == kDdPtq ? "DDPTQID"
                                                                         : "DDPFLID",
                                                       ""));
    std::vector<int32_t> ids;
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1))
      ids.push_back(IdAt(index, record));
    return ids;
  }
  int32_t RecordOf(int32_t index, const char* idTag, int32_t id) {
    tRef<tObjectTableDescr> rows(new tObjectTableDescr(model.Get(), index, idTag, ""));
    return rows->SeekNumber(id);
  }
};

TEST_F(DelphiTest, DeletingAModuleDeletesItsSubtreeAndTheLookupsIntoIt) {
  tRef<tDelphiModulesDescr> modules(new tDelphiModulesDescr(model.Get()));
  const int32_t doomed = AddModule(modules.Get());
  const int32_t kept = AddModule(modules.Get());
  const int32_t entry = AddEntry(doomed, "tblORDERS");
  const int32_t keptEntry = AddEntry(kept, "tblITEMS");
  const int32_t target = AddField(entry);
  AddField(entry);
  const int32_t lookup = AddField(keptEntry, target);  // looks up in the doomed module
  const int32_t plain = AddField(keptEntry);

  PutRow(kDdPdm, RecordOf(kDdPdm, "DDPDMID", kept), "NAME", "dmOrders");
  EXPECT_EQ(modules->FindName("DMORDERS"), RecordOf(kDdPdm, "DDPDMID", kept));
  ASSERT_TRUE(modules->DeleteAt(RecordOf(kDdPdm, "DDPDMID", doomed)));
  EXPECT_EQ(Ids(kDdPdm), (std::vector<int32_t>{kept}));
  EXPECT_EQ(Ids(kDdPtq), (std::vector<int32_t>{keptEntry}));
  EXPECT_EQ(Ids(kDdPfl), (std::vector<int32_t>{plain}));
  (void)lookup;
}

TEST_F(DelphiTest, DeletingAMasterUnlinksItsDetails) {
  const int32_t master = AddEntry(1, "tblORDERS");
  const int32_t d1 = AddEntry(1, "tblITEMS");
  const int32_t d2 = AddEntry(1, "tblNOTES");
  for (int32_t detail : {d1, d2}) {
    const int32_t record = RecordOf(kDdPtq, "DDPTQID", detail);
    PutRow(kDdPtq, record, "I_MASTER", std::to_string(master));
    PutRow(kDdPtq, record, "REL_LIST", "301|302|");
  }
  tRef<tDelphiTableDescr> first(new tDelphiTableDescr(model.Get(), RecordOf(kDdPtq, "DDPTQID", d1)));
  tRef<tNumList> path(first->GetRelList());
  EXPECT_EQ(std::string(num_list_to_id_path(*path, 0).Str()), "301|302|");
  EXPECT_EQ(std::string(num_list_to_id_path(*path, 1).Str()), "302|");
  EXPECT_EQ(std::string(num_list_to_id_path(*path, 2).Str()), "");

  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), 1));
  ASSERT_TRUE(entries->DeleteAt(RecordOf(kDdPtq, "DDPTQID", master)));
  for (int32_t detail : {d1, d2}) {
    const int32_t record = RecordOf(kDdPtq, "DDPTQID", detail);
    EXPECT_EQ(RowText(kDdPtq, record, "I_MASTER"), "0");
    EXPECT_EQ(RowText(kDdPtq, record, "REL_LIST"), "");
  }
}

TEST_F(DelphiTest, FieldEntriesAreNumberedRenumberedAndOrdered) {
  const int32_t entry = AddEntry(1, "tblORDERS");
  const int32_t a = AddField(entry);
  const int32_t b = AddField(entry);
  const int32_t c = AddField(entry);
  AddField(AddEntry(1, "tblOTHER"));
  auto number = [&](int32_t id) { return RowText(kDdPfl, RecordOf(kDdPfl, "DDPFLID", id), "NUMBER"); };
  EXPECT_EQ(number(c), "3");
  tRef<tDelphiFieldsDescr> all(new tDelphiFieldsDescr(model.Get(), 0));
  ASSERT_TRUE(all->DeleteAt(RecordOf(kDdPfl, "DDPFLID", b)));
  EXPECT_EQ(number(a), "1");
  EXPECT_EQ(number(c), "2");

  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), entry));
  tNumList order;
  order.Push(c);
  order.Push(9999);  // not found: keeps its place
  order.Push(a);
  const std::string tag = fields->TagName().Str();
  fields->ApplyOrder(order);
  EXPECT_EQ(number(c), "1");
  EXPECT_EQ(number(a), "3");
  EXPECT_EQ(std::string(fields->TagName().Str()), tag);
  EXPECT_EQ(Names(fields.Get()).size(), 2U);  // back in its entry

  PutRow(kDdPfl, RecordOf(kDdPfl, "DDPFLID", a), "NAME", "Total");
  EXPECT_EQ(fields->FindName(" TOTAL "), RecordOf(kDdPfl, "DDPFLID", a));
  EXPECT_EQ(all->FindName("TOTAL"), -1);
  tRef<tDelphiFieldsDescr> otherEntry(new tDelphiFieldsDescr(model.Get(), entry + 1));
  EXPECT_EQ(otherEntry->FindName("TOTAL"), -1);
}

TEST_F(DelphiTest, AddEntryNamesAfterThePatternsAndMakesNamesUnique) {
  model->PutSetting("D_N_TABLE", "tbl%s");
  model->PutSetting("D_N_QUERY", "qry%s%s");
  model->PutSetting("D_N_DATASR", "ds%s");
  model->PutSetting("D_C_TABLE", "TTable");
  model->PutSetting("D_C_QUERY", "TQuery");
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), 1));
  std::vector<std::string> names;
  for (int copy = 0; copy < 3; ++copy) {
    tString name;
    const int32_t record = entries->AddEntry("ORDERS", 101, name, false);
    ASSERT_GT(record, 0);
    names.emplace_back(name.Str());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"tblORDERS", "tblORDERS0", "tblORDERS1"}));
  tString query;
  const int32_t record = entries->AddEntry("OPEN", 601, query, true);
  EXPECT_EQ(std::string(query.Str()), "qry%s%s");
  EXPECT_EQ(RowText(kDdPtq, record, "TYPE"), "1");
  EXPECT_EQ(RowText(kDdPtq, record, "C_OBJECT"), "TQuery");
  EXPECT_EQ(RowText(kDdPtq, record, "N_DATASR"), "dsOPEN");
  EXPECT_EQ(RowText(kDdPtq, record, "I_ENTITY"), "601");
  EXPECT_EQ(RowText(kDdPtq, record, "ALL_FIELDS"), "T");

  // Names count within the module only, and only on the module's own set.
  tRef<tDelphiTablesDescr> other(new tDelphiTablesDescr(model.Get(), 2));
  EXPECT_EQ(std::string(other->UniqueEntryName("tblORDERS").Str()), "tblORDERS");
  tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model.Get(), 0));
  EXPECT_EQ(all->FindName("tblORDERS"), -1);
  const std::string longName(128, 'Q');
  PutRow(kDdPtq, record, "NAME", longName.substr(0, 64));
  EXPECT_EQ(std::string(entries->UniqueEntryName(longName.substr(0, 64).c_str()).Str()),
            longName.substr(0, 64) + "0");
}

TEST_F(DelphiTest, MissingFieldsAreAddedOnceAndLogicalOnesOnlyWithVirtualFields) {
  AddRow(kDdFld, {{"IDENTIFIER", "401"}, {"I_ENTITY", "101"}, {"NUMBER", "1"}, {"NAME", "ID"}});
  AddRow(kDdFld,
         {{"IDENTIFIER", "402"}, {"I_ENTITY", "101"}, {"NUMBER", "2"}, {"NAME", "TOTAL"}, {"LOGICAL", "T"}});
  AddRow(kDdFld, {{"IDENTIFIER", "403"}, {"I_ENTITY", "102"}, {"NUMBER", "1"}, {"NAME", "OTHER"}});
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), 1));
  tString name;
  const int32_t record = entries->AddEntry("ORDERS", 101, name, false);
  tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
  entry->AddMissingFields();
  entry->AddMissingFields();
  tRef<tDelphiFieldsDescr> fields(entry->GetFields());
  std::vector<std::string> made;
  for (int32_t field = fields->First(); field > 0; field = fields->Skip(field, 1)) {
    tRef<tDelphiFieldDescr> row(static_cast<tDelphiFieldDescr*>(fields->GetItem(field)));
    made.push_back(std::to_string(row->GetFieldId()) + ":" + std::to_string(row->GetNumber()) + ":" +
                   row->GetEffectiveName().Str());
  }
  EXPECT_EQ(made, (std::vector<std::string>{"401:1:ID"}));  // ORACLE has no virtual fields
}

TEST_F(DelphiTest, LogicalFieldsGetEntriesWhereTheDbmsAllowsVirtualFields) {
  CloseNoticeModel();
  tDataDict::ReleaseSharedTables();
  {
    tRef<tTableDescr> dbmses(new tTableDescr((dataFolder + "/dddbms").c_str(), true, true));
    for (int32_t record = dbmses->First(); record > 0; record = dbmses->Skip(record, 1)) {
      tRef<tDescriptor> row(dbmses->GetItem(record));
      if (object_text(row.Get(), "DB").Compare("ORACLE") == 0) {
        ASSERT_TRUE(Put(row.Get(), "S_VIRTUAL", "T"));
      }
    }
    dbmses->Flush();
    dbmses->Close();
  }
  tDbmsesDescr::ReleaseProgramData();
  CreateNoticeModel("ORACLE");
  AddRow(kDdFld, {{"IDENTIFIER", "401"}, {"I_ENTITY", "101"}, {"NUMBER", "1"}, {"NAME", "ID"}});
  AddRow(kDdFld,
         {{"IDENTIFIER", "402"}, {"I_ENTITY", "101"}, {"NUMBER", "2"}, {"NAME", "TOTAL"}, {"LOGICAL", "T"}});
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), 1));
  tString name;
  tRef<tDelphiTableDescr> entry(
      static_cast<tDelphiTableDescr*>(entries->GetItem(entries->AddEntry("ORDERS", 101, name, false))));
  entry->AddMissingFields();
  tRef<tDelphiFieldsDescr> fields(entry->GetFields());
  EXPECT_EQ(Names(fields.Get()).size(), 2U);
  CloseNoticeModel();
  tDbmsesDescr::ReleaseProgramData();  // the next test reads its own definitions
}

TEST_F(DelphiTest, QueryFieldEntriesComeFromTheViewFields) {
  AddRow(kViewFields, {{"IDENTIFIER", "701"}, {"I_VIEW", "601"}, {"NUMBER", "2"}, {"NAME", "TOTAL"}});
  AddRow(kViewFields, {{"IDENTIFIER", "702"}, {"I_VIEW", "601"}, {"NUMBER", "1"}, {"NAME", "CODE"}});
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), 1));
  tString name;
  tRef<tDelphiTableDescr> entry(
      static_cast<tDelphiTableDescr*>(entries->GetItem(entries->AddEntry("OPEN", 601, name, true))));
  entry->AddMissingFields();
  tRef<tDelphiFieldsDescr> fields(entry->GetFields());
  std::vector<std::string> made;
  for (int32_t field = fields->First(); field > 0; field = fields->Skip(field, 1)) {
    tRef<tDelphiFieldDescr> row(static_cast<tDelphiFieldDescr*>(fields->GetItem(field)));
    made.push_back(std::to_string(row->GetFieldId()) + ":" + std::to_string(row->GetTableType()));
  }
  EXPECT_EQ(made, (std::vector<std::string>{"702:1", "701:1"}));
}

TEST(DelphiText, NamePatterns) {
  struct tCase {
    const char* pattern;
    const char* result;
  };
  for (const tCase& test : std::vector<tCase>{{"", "ORDERS"},
                                              {"tbl%s", "tblORDERS"},
                                              {"%s_ds", "ORDERS_ds"},
                                              {"%d%s", "%dORDERS"},
                                              {"x%sy%s", "x%sy%s"},
                                              {"fixed", "fixed"}}) {
    EXPECT_EQ(std::string(apply_name_pattern("ORDERS", test.pattern).Str()), test.result) << test.pattern;
  }
}

TEST(DelphiText, QuotedTexts) {
  struct tCase {
    const char* text;
    const char* quoted;
  };
  for (const tCase& test : std::vector<tCase>{
           {"it's", "'it'#39's'"}, {"'", "#39"}, {"", ""}, {"ab", "'ab'"}, {"''x", "#39#39'x'"}}) {
    EXPECT_EQ(std::string(delphi_quote_text(test.text).Str()), test.quoted) << test.text;
  }
}

TEST(DelphiText, QueryParameters) {
  tRef<tStringList> names(
      delphi_query_params("select * from T where A = :A1 and B = :B_2 or C = :A1 and D = :"));
  std::vector<std::string> listed;
  for (int32_t index = 1; index <= names->Count(); ++index) listed.emplace_back(names->At(index)->Str());
  EXPECT_EQ(listed, (std::vector<std::string>{"A1", "B_2", "A1", ""}));
  tRef<tStringList> none(delphi_query_params("select 1"));
  EXPECT_EQ(none->Count(), 0);
}

TEST(DelphiText, HexAndBinaryParameterLists) {
  EXPECT_EQ(std::string(hex_le(0x1234, 4).Str()), "3412");
  EXPECT_EQ(std::string(hex_le(13, 4).Str()), "0D00");
  EXPECT_EQ(std::string(hex_le(13, 2).Str()), "0D");
  EXPECT_EQ(std::string(hex_le(0, 4).Str()), "0000");
  EXPECT_EQ(std::string(hex_le(-5, 2).Str()), "00");
  const tStr names[] = {"ID"};
  EXPECT_EQ(std::string(delphi_params_binary(1, names).Str()),
            "0100"
            "0100"
            "02"
            "4900000000"
            "4400000000");
  EXPECT_EQ(std::string(delphi_params_binary(0, nullptr).Str()), "01000000");
  // Bytes above 127 (here the two bytes of a UTF-8 letter) keep their value.
  const tStr accented[] = {"\xC3\xA9"};
  EXPECT_EQ(std::string(delphi_params_binary(1, accented).Str()),
            "0100"
            "0100"
            "02"
            "C300000000"
            "A900000000");
}

}  // namespace
}  // namespace delphi_test
}  // namespace object_table_test
