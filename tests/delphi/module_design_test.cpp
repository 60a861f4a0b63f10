// A data module designed through the dialogs' logic from start to end: ORDERS added as the
// Select Tables and Queries dialog adds it, CUSTOMER made its master through the master data set
// choice (which creates CUSTOMER's entry with a data source), and the customer's NAME made a
// lookup field of ORDERS. The generated units compile with the Free Pascal compiler against the
// stub units, and the binary form, read back with our form reader, holds the master link and the
// lookup field.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "delphi/form_file.h"
#include "delphi/lookup_fields.h"
#include "delphi/master_dataset.h"
#include "dictionary/objects/delphi_descr.h"
#include "tests/delphi/delphi_fixture.h"
#include "tests/support/command_output.h"

namespace delphi_test {
namespace module_design_test {
namespace {

constexpr const char* kFpc = "/usr/bin/fpc";

const tFormObject* find_component(const tFormObject& root, const std::string& name) {
  if (root.name == name) return &root;
  for (const tFormObject& child : root.children)
    if (const tFormObject* found = find_component(child, name)) return found;
  return nullptr;
}

// A property's value as the text form writes it, simple values only; "?" when it is missing.
std::string property(const tFormObject& component, const std::string& name) {
  for (const tFormProperty& entry : component.properties) {
    if (entry.name != name) continue;
    switch (entry.value.kind) {
      case tFormValue::kString:
        return "'" + std::string(entry.value.text.begin(), entry.value.text.end()) + "'";
      case tFormValue::kIdent:
        return entry.value.name;
      case tFormValue::kTrue:
        return "True";
      case tFormValue::kFalse:
        return "False";
      case tFormValue::kInteger:
        return std::to_string(entry.value.integer);
      default:
        return "(other)";
    }
  }
  return "?";
}

class DelphiModuleDesignTest : public tDelphiTest {
 protected:
  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    generator = std::make_unique<tDelphiGenerator>(model.Get(), &converting, &Engine());
    AddEntity(customer, "CUSTOMER");
    AddField(customer, 1, {1001, "ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(customer, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddEntity(orders, "ORDERS");
    AddField(orders, 1, {1011, "ORD_ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(orders, 2, {1012, "CUST_ID", "INT", 0, 0, false, true, false, "", 92208});
    AddField(orders, 3, {1013, "TOTAL", "DOUBLE", 0, 0, false, true, false, "", 92212});
    AddRelation(301, customer, orders, '1', {{1012, 1001}}, {{"NAME", "FK_ORDERS_CUSTOMER"}});
    model->PutSetting("D_N_TABLE", "tbl%s");
    model->PutSetting("D_N_DATASR", "ds%s");
    shop = AddModule(Shop());
    ordersEntry = AddEntry(shop, "ORDERS", orders, false);
  }

  tDelphiTableDescr* Entry(int32_t entryId) {
    tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model.Get(), 0));
    all->SelectTag("DDPTQID");
    const int32_t record = all->SeekNumber(entryId);
    return record > 0 ? static_cast<tDelphiTableDescr*>(all->GetItem(record)) : nullptr;
  }

  // CUSTOMER chosen as the master of ORDERS: its entry is made.
  void ChooseMaster() {
    tRef<tDelphiTableDescr> entry(Entry(ordersEntry));
    ASSERT_TRUE(entry);
    tDelphiMasterDataset master(model.Get(), entry.Get());
    ASSERT_EQ(master.Candidates().size(), 1u);
    EXPECT_EQ(std::string(master.Candidates()[0].name.Str()), "CUSTOMER");
    bool created = false;
    ASSERT_TRUE(master.Choose(0, created));
    EXPECT_TRUE(created);
  }
  // The customer's NAME ticked in the Lookups dialog of ORDERS, then OK.
  void AddNameLookup() {
    tLookupFields lookups(model.Get(), ordersEntry);
    ASSERT_EQ(lookups.Sources().size(), 1u);
    EXPECT_EQ(std::string(lookups.Sources()[0].name.Str()), "tblCUSTOMER");
    EXPECT_GT(lookups.Sources()[0].entryId, 0) << "the master's entry";
    bool ticked = false;
    for (const tLookupFieldItem& item : lookups.FieldsOf(0)) {
      if (std::string(item.text.Str()) != "NAME") continue;
      lookups.Toggle(0, item.id, true);
      ticked = true;
    }
    ASSERT_TRUE(ticked);
    EXPECT_FALSE(lookups.Apply()) << "no entry made: the master's is there";
  }
  void Generate() {
    tRef<tDelphiModuleDescr> module(generator->GetModuleById(shop));
    ASSERT_TRUE(generator->GenerateModule(module.Get(), Folder().c_str()))
        << ::testing::PrintToString(Warnings());
    ASSERT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
    ASSERT_TRUE(converting.messages.empty()) << ::testing::PrintToString(converting.messages);
  }
  void Design() {
    ChooseMaster();
    if (HasFatalFailure()) return;
    AddNameLookup();
    if (HasFatalFailure()) return;
    Generate();
  }

  tFormConvertingHost converting;
  const int32_t customer = 101, orders = 102;
  int32_t shop = 0, ordersEntry = 0;
};

// The binary form read back: ORDERS linked to its master through CUSTOMER's data source on the
// relationship's key, and the lookup field taking NAME from the customer by the same key.
TEST_F(DelphiModuleDesignTest, TheFormHoldsTheMasterLinkAndTheLookupField) {
  Design();
  if (HasFatalFailure()) return;
  std::string bytes = Read(Out("UShopBase.dfm"));
  tFormObject root;
  tFormError error;
  ASSERT_TRUE(read_binary_form(bytes, root, error)) << Read(Out("UShopBase.dff"));
  const tFormObject* ordersTable = find_component(root, "tblORDERS");
  ASSERT_NE(ordersTable, nullptr) << Read(Out("UShopBase.dff"));
  const std::vector<std::pair<std::string, std::string>> link{
      {"MasterSource", "dsCUSTOMER"}, {"MasterFields", "'ID'"}, {"IndexFieldNames", "'CUST_ID'"}};
  for (const auto& [name, value] : link) EXPECT_EQ(property(*ordersTable, name), value) << name;
  ASSERT_NE(find_component(root, "dsCUSTOMER"), nullptr) << "the master's data source";
  EXPECT_EQ(property(*find_component(root, "dsCUSTOMER"), "DataSet"), "tblCUSTOMER");

  const tFormObject* lookup = find_component(*ordersTable, "tblORDERSNAME");
  ASSERT_NE(lookup, nullptr) << Read(Out("UShopBase.dff"));
  EXPECT_EQ(lookup->className, "TStringField");
  const std::vector<std::pair<std::string, std::string>> lookupProperties{{"FieldKind", "fkLookup"},
                                                                          {"FieldName", "'NAME'"},
                                                                          {"LookupDataSet", "tblCUSTOMER"},
                                                                          {"LookupKeyFields", "'ID'"},
                                                                          {"LookupResultField", "'NAME'"},
                                                                          {"KeyFields", "'CUST_ID'"},
                                                                          {"Lookup", "True"},
                                                                          {"Size", "40"}};
  for (const auto& [name, value] : lookupProperties) EXPECT_EQ(property(*lookup, name), value) << name;
  // The ordinary fields keep their plain form.
  const tFormObject* custId = find_component(*ordersTable, "tblORDERSCUST_ID");
  ASSERT_NE(custId, nullptr);
  EXPECT_EQ(property(*custId, "FieldName"), "'CUST_ID'");
  EXPECT_EQ(property(*custId, "FieldKind"), "?");
  // The master has no master of its own.
  const tFormObject* customers = find_component(root, "tblCUSTOMER");
  ASSERT_NE(customers, nullptr);
  EXPECT_EQ(property(*customers, "MasterSource"), "?");
}

// The designed module's units compile in full with Free Pascal against the stub units.
TEST_F(DelphiModuleDesignTest, TheDesignedModulesUnitsCompileWithFreePascal) {
  if (access(kFpc, X_OK) != 0) GTEST_SKIP() << "the Free Pascal compiler (" << kFpc << ") is not installed";
  Design();
  if (HasFatalFailure()) return;
  const std::string parent = Read(Out("UShopBase.pas"));
  for (const char* line : {"    tblORDERS: TTable;", "    tblORDERSNAME: TStringField;",
                           "    tblCUSTOMER: TTable;", "    dsCUSTOMER: TDataSource;"})
    EXPECT_NE(parent.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << parent;
  const std::string units = temp / "units";
  std::filesystem::create_directories(units);
  const std::string output =
      output_of("cd '" + outFolder + "' && " + kFpc + " -Mdelphi -vew -Fu'" + DELPHI_STUBS_DIR + "' -FU'" +
                units + "' UShop.pas 2>&1; echo \"exit=$?\"");
  EXPECT_NE(output.find("exit=0"), std::string::npos) << output;
  EXPECT_EQ(output.find("Error:"), std::string::npos) << output;
}

}  // namespace
}  // namespace module_design_test
}  // namespace delphi_test
