// Delphi file generation with small recording DELPHI sections: the order of the sections per
// file, the child unit made once and never overwritten, the parent unit left read-only and made
// writable for its rewrite, the form conversions and their messages, a failing section, and unit
// names that are no identifiers refused before any file is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/objects/delphi_descr.h"
#include "tests/delphi/delphi_fixture.h"

namespace delphi_test {
namespace delphi_generation_test {
namespace {

class DelphiGenerationTest : public tDelphiTest {
 protected:
  void PrepareData() override { replace_sections_with_recorders(dataFolder); }

  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(customer, "CUSTOMER");
    AddField(customer, 1, {1001, "ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(customer, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddEntity(orders, "ORDERS");
    AddField(orders, 1, {1011, "ORD_ID", "INT", 0, 0, true, false, false, "", 92208});
    moduleId = AddModule(Shop());
    customers = AddEntry(moduleId, "CUSTOMER", customer, false);
    viewId = AddView("V_NAMES", customer, {1002});
    names = AddEntry(moduleId, "NAMES", viewId, true);
    ordersEntry = AddEntry(moduleId, "ORDERS", orders, false);
  }

  std::string Line(const std::string& label, int32_t id) { return label + ":" + std::to_string(id) + "\n"; }
  tRef<tDelphiModuleDescr> Module() { return tRef<tDelphiModuleDescr>(generator->GetModuleById(moduleId)); }
  bool Generate() { return generator->GenerateModule(Module().Get(), Folder().c_str()); }

  const int32_t customer = 101, orders = 102;
  int32_t moduleId = 0, customers = 0, viewId = 0, names = 0, ordersEntry = 0;
};

// The parent file runs the module head, each entry's head, fields and foot in entry order, and the
// module foot; the child file only its head. Each pass's forms are converted, parent and child.
TEST_F(DelphiGenerationTest, ParentFilesRunEverySectionInOrderAndChildFilesTheirHead) {
  ASSERT_TRUE(Generate()) << ::testing::PrintToString(Warnings());
  const std::vector<int32_t> customerFields = EntryFields(customers);
  const std::vector<int32_t> nameFields = EntryFields(names);
  const std::vector<int32_t> orderFields = EntryFields(ordersEntry);
  ASSERT_EQ(customerFields.size(), 2u) << "all fields of the entity, added before the field sections";
  ASSERT_EQ(nameFields.size(), 1u) << "the view's select list";
  ASSERT_EQ(orderFields.size(), 1u);
  for (const std::string type : {"CREATE_DFM", "CREATE_PAS"}) {
    const std::string expected =
        Line("MODULE_H/" + type, moduleId) + Line("TABLE_H/" + type, customers) +
        Line("FIELD/" + type, customerFields[0]) + Line("FIELD/" + type, customerFields[1]) +
        Line("TABLE_F/" + type, customers) + Line("QUERY_H/" + type, names) +
        Line("VIEW_FIELD/" + type, nameFields[0]) + Line("QUERY_F/" + type, names) +
        Line("TABLE_H/" + type, ordersEntry) + Line("FIELD/" + type, orderFields[0]) +
        Line("TABLE_F/" + type, ordersEntry) + Line("MODULE_F/" + type, moduleId);
    EXPECT_EQ(Read(Out(type == "CREATE_DFM" ? "UShopBase.dff" : "UShopBase.pas")), expected);
  }
  EXPECT_EQ(Read(Out("UShop.dff")), Line("MODULE_H/CREATE_C_DFM", moduleId));
  EXPECT_EQ(Read(Out("UShop.pas")), Line("MODULE_H/CREATE_C_PAS", moduleId));
  EXPECT_EQ(host.conversions,
            (std::vector<std::string>{"UShopBase.dff>UShopBase.dfm", "UShop.dff>UShop.dfm"}));
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"UShop.dff", "UShop.dfm", "UShop.pas", "UShopBase.dff",
                                                  "UShopBase.dfm", "UShopBase.pas"}))
      << "no staging file is left";
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(model->CurrentObject, moduleId);
  EXPECT_TRUE(Warnings().empty());
}

// The child's unit and binary form belong to the user: a second generation rewrites the parent
// files only. The parent unit and binary form are read-only between generations, the text form
// writable.
TEST_F(DelphiGenerationTest, TheChildIsMadeOnceAndTheParentIsLeftReadOnly) {
  ASSERT_TRUE(Generate());
  EXPECT_FALSE(AnyWrite(Out("UShopBase.pas")));
  EXPECT_FALSE(AnyWrite(Out("UShopBase.dfm")));
  EXPECT_TRUE(Writable(Out("UShopBase.dff")));
  EXPECT_TRUE(Writable(Out("UShop.pas")));
  Write(Out("UShop.pas"), "the user's code");
  Write(Out("UShop.dfm"), "the user's form");
  std::filesystem::remove(Out("UShop.dff"));
  std::filesystem::permissions(Out("UShop.pas"), std::filesystem::perms::owner_read);
  // The entity gained a field since: the entry takes all fields, so it gets a Delphi field.
  AddField(customer, 3, {1020, "CITY", "VARCHAR(*)", 30, 0, false, true, false, "", 92201});
  host.conversions.clear();

  ASSERT_TRUE(Generate()) << ::testing::PrintToString(Warnings());
  EXPECT_EQ(Read(Out("UShop.pas")), "the user's code");
  EXPECT_EQ(Read(Out("UShop.dfm")), "the user's form");
  EXPECT_FALSE(std::filesystem::exists(Out("UShop.dff"))) << "the child form exists: no child form pass";
  EXPECT_FALSE(AnyWrite(Out("UShop.pas"))) << "the child's attributes are left alone";
  EXPECT_EQ(host.conversions, (std::vector<std::string>{"UShopBase.dff>UShopBase.dfm"}));
  EXPECT_NE(Read(Out("UShopBase.pas")).find(Line("FIELD/CREATE_PAS", EntryFields(customers).back())),
            std::string::npos);
  EXPECT_EQ(EntryFields(customers).size(), 3u);
  EXPECT_FALSE(AnyWrite(Out("UShopBase.pas")));
}

// A module whose child unit is its parent unit would never get its child: it is refused before
// any file is written.
TEST_F(DelphiGenerationTest, AChildUnitNamedAsItsParentIsRefused) {
  PutModule(moduleId, "UNIT", "ushopbase");
  EXPECT_FALSE(Generate());
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Module dmShop: its unit and its parent unit are both named "
                                                 "ushopbase, so no file of the module was written."});
  EXPECT_EQ(OutFiles(), std::vector<std::string>{});
  EXPECT_TRUE(host.conversions.empty());
}

// A module without entries: the module head is followed by its foot.
TEST_F(DelphiGenerationTest, AModuleWithoutEntriesRunsHeadThenFoot) {
  const int32_t empty = AddModule({"dmEmpty", "UEmpty", "dmEmptyBase", "UEmptyBase", 1});
  tRef<tDelphiModuleDescr> module(generator->GetModuleById(empty));
  ASSERT_TRUE(generator->GenerateFiles(module.Get(), Folder().c_str(), "PAS"));
  EXPECT_EQ(Read(Out("UEmptyBase.pas")),
            Line("MODULE_H/CREATE_PAS", empty) + Line("MODULE_F/CREATE_PAS", empty));
}

// A failing section stops the pass: no footer of its entry, no further entry, no module foot; the
// warning names the section and the file type, the line and the message. The files the pass was
// writing keep what the last good generation gave them.
TEST_F(DelphiGenerationTest, AFailingSectionStopsThePassAndLeavesTheFilesAsTheyWere) {
  ASSERT_TRUE(Generate());
  const std::string before = Read(Out("UShopBase.pas"));
  Engine().SetVar("fail", "FIELD/CREATE_PAS");
  host.conversions.clear();
  EXPECT_FALSE(Generate());
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("FIELD _ CREATE_PAS"), std::string::npos) << Warnings()[0];
  EXPECT_NE(Warnings()[0].find("broken FIELD/CREATE_PAS"), std::string::npos) << Warnings()[0];
  EXPECT_EQ(Read(Out("UShopBase.pas")), before);
  EXPECT_TRUE(Writable(Out("UShopBase.pas"))) << "made writable for the rewrite, which did not come";
  EXPECT_EQ(host.conversions, (std::vector<std::string>{"UShopBase.dff>UShopBase.dfm"}))
      << "the form pass ran";
  EXPECT_EQ(OutFiles().size(), 6u) << "no staging file is left";
}

// A failed conversion is reported in the messages window and the generation goes on; the parent's
// message names the unit's binary form, the child's the whole path.
TEST_F(DelphiGenerationTest, ConversionMessagesNameTheFormAndTheGenerationGoesOn) {
  host.conversionErrors = {{"UShopBase.dff", "bad parent"}, {"UShop.dff", "bad child"}};
  ASSERT_TRUE(Generate());
  EXPECT_EQ(host.messages,
            (std::vector<std::string>{
                "", "Error found when converting Unit UShopBase.dfm to binary", "+bad parent", "",
                "Error found when converting Unit " + Folder() + "UShop.dfm to binary", "+bad child"}));
  EXPECT_TRUE(std::filesystem::exists(Out("UShopBase.pas"))) << "the unit pass ran";
  EXPECT_TRUE(std::filesystem::exists(Out("UShop.pas")));
}

// Unit names become file names: one that is no Pascal identifier (a path, a dot, a blank, a
// leading digit, nothing) is refused with a warning, and no file of the module is written
// anywhere.
TEST_F(DelphiGenerationTest, UnitNamesThatAreNoIdentifiersAreRefusedBeforeAnyFile) {
  const std::string outside = temp / "evil";
  const std::vector<std::string> refused = {"../evil", "..\\evil", "a/b", "U.Main",
                                            "U Main",  "1Unit",    "",    outside};
  for (const char* field : {"UNIT", "P_UNIT"}) {
    for (const std::string& name : refused) {
      SCOPED_TRACE(std::string(field) + "=" + name);
      PutModule(moduleId, field, name);
      const size_t shown = Warnings().size();
      EXPECT_FALSE(Generate());
      ASSERT_EQ(Warnings().size(), shown + 1);
      EXPECT_NE(Warnings().back().find("is not a Pascal identifier"), std::string::npos) << Warnings().back();
      EXPECT_TRUE(OutFiles().empty());
      EXPECT_FALSE(std::filesystem::exists(temp / "evil.pas"));
      EXPECT_FALSE(std::filesystem::exists(temp / "evil.dff"));
      PutModule(moduleId, field, std::string(field) == "UNIT" ? "UShop" : "UShopBase");
    }
  }
  EXPECT_TRUE(tDelphiGenerator::IsPascalIdentifier("_Unit2"));
  EXPECT_TRUE(host.conversions.empty());
}

}  // namespace
}  // namespace delphi_generation_test
}  // namespace delphi_test
