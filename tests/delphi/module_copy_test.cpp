// The copy of a Delphi module: names and type from the user, Inherit From from the source, the
// entries and Delphi fields copied in order with their attributes, master links and lookups
// inside the module re-pointed to the copies (also one that names a later entry), links out of
// the module and references to model objects kept, and a module without entries.

#include "delphi/module_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/table_descr.h"
#include "tests/delphi/delphi_fixture.h"

namespace delphi_test {
namespace module_copy_test {
namespace {

class ModuleCopyTest : public tDelphiTest {
 protected:
  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    const int32_t customer = AddEntity(101, "CUSTOMER");
    AddField(customer, 1, {1001, "ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(customer, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    const int32_t orders = AddEntity(102, "ORDERS");
    AddField(orders, 1, {1011, "ORD_ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(orders, 2, {1012, "CUST_ID", "INT", 0, 0, false, true, false, "", 92208});
  }

  // The record of an identifier in one of the Delphi tables.
  int32_t RecordOf(int32_t table, const char* tag, int32_t id) {
    tRef<tTableDescr> rows(new tTableDescr(object_table_of(model.Get(), table)));
    return rows->SelectTag(tag) ? rows->SeekNumber(id) : -1;
  }
  std::string EntryText(int32_t entryId, const char* field) {
    tRef<tDelphiTableDescr> entry(new tDelphiTableDescr(model.Get(), RecordOf(kDdPtq, "DDPTQID", entryId)));
    return tString(object_text(entry.Get(), field).Trim()).Str();
  }
  void PutEntry(int32_t entryId, const char* field, const std::string& value) {
    tRef<tDelphiTableDescr> entry(new tDelphiTableDescr(model.Get(), RecordOf(kDdPtq, "DDPTQID", entryId)));
    ASSERT_TRUE(entry->PutField(value.c_str(), entry->FindText(field))) << field;
    entry->Flush();
  }
  std::string FieldText(int32_t fieldId, const char* field) {
    tRef<tDelphiFieldDescr> row(new tDelphiFieldDescr(model.Get(), RecordOf(kDdPfl, "DDPFLID", fieldId)));
    return tString(object_text(row.Get(), field).Trim()).Str();
  }
  void PutDelphiField(int32_t fieldId, const char* field, const std::string& value) {
    tRef<tDelphiFieldDescr> row(new tDelphiFieldDescr(model.Get(), RecordOf(kDdPfl, "DDPFLID", fieldId)));
    ASSERT_TRUE(row->PutField(value.c_str(), row->FindText(field))) << field;
    row->Flush();
  }
  // The entries of a module in their order.
  std::vector<int32_t> Entries(int32_t moduleId) {
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), moduleId));
    std::vector<int32_t> ids;
    for (int32_t record = entries->First(); record > 0; record = entries->Skip(record, 1)) {
      tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
      ids.push_back(entry->GetIdentifier());
    }
    return ids;
  }
  // Field entries for the model fields, appended as the Select Fields dialog appends them.
  std::vector<int32_t> FilledFields(int32_t entryId, const std::vector<int32_t>& fieldIds) {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), entryId));
    for (int32_t fieldId : fieldIds) {
      const int32_t record = fields->Append();
      EXPECT_GT(record, 0);
      tRef<tDescriptor> row(fields->GetItem(record));
      row->PutFieldLong(fieldId, row->FindText("I_FIELD"));
      row->Flush();
    }
    return EntryFields(entryId);
  }
  int32_t Copy(int32_t source, const tModuleNames& names) {
    tDelphiModuleNames given;
    given.name = names.name.c_str();
    given.unit = names.unit.c_str();
    given.parentName = names.parentName.c_str();
    given.parentUnit = names.parentUnit.c_str();
    given.type = names.type;
    return copy_delphi_module(model.Get(), source, given);
  }
};

TEST_F(ModuleCopyTest, EntriesAndFieldsAreCopiedAndLinksInsideThemRepointed) {
  const int32_t source = AddModule({"fmShop", "UShop", "fmShopBase", "UShopBase", 1});
  PutModule(source, "INHERIT_MF", "TMyForm");
  // A new record's GENERATE, and the source given the other value.
  const std::string fresh = ModuleText(AddModule(Shop()), "GENERATE");
  PutModule(source, "GENERATE", fresh == "T" ? "F" : "T");
  const int32_t customers = AddEntry(source, "CUSTOMER", 101, false);
  const int32_t orders = AddEntry(source, "ORDERS", 102, false);
  PutEntry(orders, "I_MASTER", std::to_string(customers));
  PutEntry(orders, "REL_LIST", "301|");
  PutEntry(customers, "C_OBJECT", "TMyTable");
  PutEntry(customers, "N_DATASR", "dsCustomers");
  const std::vector<int32_t> customerFields = FilledFields(customers, {1001, 1002});
  const std::vector<int32_t> orderFields = FilledFields(orders, {1011, 1012});
  ASSERT_EQ(customerFields.size(), 2u);
  ASSERT_EQ(orderFields.size(), 2u);
  // A lookup from the first entry into a field of the later one, and one out of the module.
  const int32_t other = AddModule({"dmOther", "UOther", "dmOtherBase", "UOtherBase", 0});
  const int32_t outside = AddEntry(other, "ORDERS", 102, false);
  const std::vector<int32_t> outsideFields = FilledFields(outside, {1011, 1012});
  PutDelphiField(customerFields[1], "I_LOOKUP", std::to_string(orderFields[0]));
  PutDelphiField(customerFields[1], "REL_LIST", "301|");
  PutDelphiField(customerFields[1], "NAME", "CustomerOrder");
  PutDelphiField(customerFields[1], "READ_ONLY", "T");
  PutDelphiField(customerFields[1], "VISIBLE", "F");
  PutDelphiField(orderFields[1], "I_LOOKUP", std::to_string(outsideFields[0]));

  const int32_t copy = Copy(source, {"dmCopy", "UCopy", "dmCopyBase", "UCopyBase", 0});
  ASSERT_GT(copy, 0);
  // The module: the dialog's names and type, the source's class, a new record's GENERATE.
  EXPECT_EQ(ModuleText(copy, "NAME"), "dmCopy");
  EXPECT_EQ(ModuleText(copy, "UNIT"), "UCopy");
  EXPECT_EQ(ModuleText(copy, "P_NAME"), "dmCopyBase");
  EXPECT_EQ(ModuleText(copy, "P_UNIT"), "UCopyBase");
  EXPECT_EQ(ModuleText(copy, "TYPE"), "0");
  EXPECT_EQ(ModuleText(copy, "INHERIT_MF"), "TMyForm");
  EXPECT_EQ(ModuleText(copy, "GENERATE"), fresh);

  const std::vector<int32_t> copied = Entries(copy);
  ASSERT_EQ(copied.size(), 2u);
  const int32_t customersCopy = copied[0];
  const int32_t ordersCopy = copied[1];
  EXPECT_EQ(EntryText(customersCopy, "I_ENTITY"), "101");
  EXPECT_EQ(EntryText(ordersCopy, "I_ENTITY"), "102");
  EXPECT_EQ(EntryText(customersCopy, "I_MODULE"), std::to_string(copy));
  for (const char* field : {"NAME", "TYPE", "ALL_FIELDS", "C_OBJECT", "N_DATASR"})
    EXPECT_EQ(EntryText(customersCopy, field), EntryText(customers, field)) << field;
  EXPECT_EQ(EntryText(ordersCopy, "I_MASTER"), std::to_string(customersCopy)) << "the copy of its master";
  EXPECT_EQ(EntryText(ordersCopy, "REL_LIST"), "301|");
  EXPECT_EQ(EntryText(orders, "I_MASTER"), std::to_string(customers)) << "the source is untouched";

  const std::vector<int32_t> customerCopies = EntryFields(customersCopy);
  const std::vector<int32_t> orderCopies = EntryFields(ordersCopy);
  ASSERT_EQ(customerCopies.size(), 2u);
  ASSERT_EQ(orderCopies.size(), 2u);
  for (size_t index = 0; index < 2; ++index)
    for (const char* field : {"NAME", "I_FIELD", "NUMBER", "READ_ONLY", "VISIBLE", "REL_LIST"}) {
      EXPECT_EQ(FieldText(customerCopies[index], field), FieldText(customerFields[index], field)) << field;
      EXPECT_EQ(FieldText(orderCopies[index], field), FieldText(orderFields[index], field)) << field;
    }
  EXPECT_EQ(FieldText(customerCopies[1], "I_TABLE"), std::to_string(customersCopy));
  EXPECT_EQ(FieldText(customerCopies[1], "I_LOOKUP"), std::to_string(orderCopies[0]))
      << "a lookup into a later entry names the copy of its field";
  EXPECT_EQ(FieldText(orderCopies[1], "I_LOOKUP"), std::to_string(outsideFields[0]))
      << "a lookup out of the module keeps its field";
  EXPECT_EQ(FieldText(customerFields[1], "I_LOOKUP"), std::to_string(orderFields[0]));
}

TEST_F(ModuleCopyTest, AModuleWithoutEntriesGivesOnlyTheModuleAndAMissingSourceNothing) {
  const int32_t source = AddModule(Shop());
  const int32_t copy = Copy(source, {"dmEmpty", "UEmpty", "dmEmptyBase", "UEmptyBase", 1});
  ASSERT_GT(copy, 0);
  EXPECT_TRUE(Entries(copy).empty());
  EXPECT_EQ(ModuleText(copy, "TYPE"), "1");
  EXPECT_EQ(Copy(99999, {"dmNone", "UNone", "P_None", "P_UNone", 0}), 0);
  EXPECT_EQ(generator->GetModuleById(99999), nullptr);
}

}  // namespace
}  // namespace module_copy_test
}  // namespace delphi_test
