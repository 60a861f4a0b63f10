// The shipped DELPHI sections on a fixture model: a data module with a table (with its data
// source) and a query from a view, and a form with a table, over fields of every kind of base
// type. The units and the project that the uses-clause update made must compile with the Free
// Pascal compiler in Delphi mode against stub units of the library names they use
// (tests/delphi/stubs), and each binary form must read back to its text form.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "delphi/form_file.h"
#include "foundation/num_list.h"
#include "tests/delphi/delphi_fixture.h"
#include "tests/support/command_output.h"

namespace delphi_test {
namespace delphi_templates_test {
namespace {

constexpr const char* kFpc = "/usr/bin/fpc";

// The recording host with the program's own form conversion.
class tConvertingHost : public tRecordingGenerationHost {
 public:
  tTmpStr ConvertForm(const tStr& textFile, const tStr& binaryFile) override {
    conversions.push_back(std::filesystem::path(textFile.Str()).filename().string());
    return convert_form_file(textFile, binaryFile);
  }
};

class DelphiTemplatesTest : public tDelphiTest {
 protected:
  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    generator = std::make_unique<tDelphiGenerator>(model.Get(), &converting, &Engine());
    // A model name that no Pascal text may take as it stands: a quote, braces and a letter beyond ASCII.
    model->PutSetting("MODEL_NAME", "Shop's {Café}");
    AddEntity(101, "CUSTOMER");
    AddField(101, 1, {1001, "ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(101, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddField(101, 3, {1003, "BORN", "DATE", 0, 0, false, true, false, "", 92213});
    AddField(101, 4, {1004, "BALANCE", "DECIMAL(,)", 12, 2, false, true, false, "", 92210});
    AddField(101, 5, {1005, "NOTES", "TEXT", 0, 0, false, true, false, "", 92203});
    AddField(101, 6, {1006, "ACTIVE", "BIT(*)", 1, 0, false, true, false, "", 92219});
    AddEntity(102, "ORDERS");
    AddField(102, 1, {1011, "ORD_ID", "BIGINT", 0, 0, true, false, false, "", 92209});
    AddField(102, 2, {1012, "TOTAL", "DOUBLE", 0, 0, false, true, false, "", 92212});
    AddField(102, 3, {1013, "PLACED", "DATETIME", 0, 0, false, true, false, "", 92215});
    AddField(102, 4, {1014, "AT_TIME", "TIME", 0, 0, false, true, false, "", 92214});
    AddField(102, 5, {1015, "SCAN", "BLOB", 0, 0, false, true, false, "", 92217});
    AddField(102, 6, {1016, "QTY", "SMALLINT", 0, 0, false, true, false, "", 92206});

    model->PutSetting("D_N_TABLE", "tbl%s");
    model->PutSetting("D_N_QUERY", "qry%s");
    model->PutSetting("D_N_DATASR", "ds%s");
    shop = AddModule({"dmShop", "UShop", "dmShopBase", "UShopBase", 0});
    const int32_t customers = AddEntry(shop, "CUSTOMER", 101, false);
    PutEntry(customers, "DATA_SOURC", "T");
    AddEntry(shop, "NAMES", AddView("V_NAMES", 101, {1001, 1002}), true);
    orders = AddModule({"frmOrders", "UOrders", "frmOrdersBase", "UOrdersBase", 1});
    AddEntry(orders, "ORDERS", 102, false);
  }
  void PutEntry(int32_t entryId, const char* field, const std::string& value) {
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), 0));
    entries->SelectTag("DDPTQID");
    tRef<tDescriptor> entry(entries->GetItem(entries->SeekNumber(entryId)));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->PutField(value.c_str(), entry->FindText(field)));
    entry->Flush();
  }
  void GenerateBoth() {
    for (int32_t id : {shop, orders}) {
      tRef<tDelphiModuleDescr> module(generator->GetModuleById(id));
      ASSERT_TRUE(generator->GenerateModule(module.Get(), Folder().c_str()))
          << ::testing::PrintToString(Warnings());
    }
    ASSERT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
    ASSERT_TRUE(converting.messages.empty()) << ::testing::PrintToString(converting.messages);
  }

  tConvertingHost converting;
  int32_t shop = 0, orders = 0;
};

// The parent unit declares a component per entry, field and data source, of the classes the
// field types call for; the child unit derives from it; the forms describe the same components.
TEST_F(DelphiTemplatesTest, TheUnitsAndFormsDeclareTheModulesComponents) {
  GenerateBoth();
  const std::string parent = Read(Out("UShopBase.pas"));
  for (const char* line :
       {"unit UShopBase;", "  TdmShopBase = class(TDataModule)", "    tblCUSTOMER: TTable;",
        "    tblCUSTOMERID: TIntegerField;", "    tblCUSTOMERNAME: TStringField;",
        "    tblCUSTOMERBORN: TDateField;", "    tblCUSTOMERBALANCE: TBCDField;",
        "    tblCUSTOMERNOTES: TMemoField;", "    tblCUSTOMERACTIVE: TBooleanField;",
        "    dsCUSTOMER: TDataSource;", "    qryNAMES: TQuery;", "    qryNAMESNAME: TStringField;"})
    EXPECT_NE(parent.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << parent;
  const std::string form = Read(Out("UOrdersBase.pas"));
  for (const char* line :
       {"  TfrmOrdersBase = class(TForm)", "    tblORDERSORD_ID: TLargeintField;",
        "    tblORDERSTOTAL: TFloatField;", "    tblORDERSPLACED: TDateTimeField;",
        "    tblORDERSAT_TIME: TTimeField;", "    tblORDERSSCAN: TBlobField;",
        "    tblORDERSQTY: TSmallintField;", "uses\n  SysUtils, Classes, Controls, Forms, DB, DBTables;"})
    EXPECT_NE(form.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << form;
  const std::string child = Read(Out("UShop.pas"));
  EXPECT_NE(child.find("  TdmShop = class(TdmShopBase)\n"), std::string::npos) << child;
  EXPECT_NE(child.find("  dmShop: TdmShop;\n"), std::string::npos) << child;
  const std::string textForm = Read(Out("UShopBase.dff"));
  for (const char* line : {"object dmShopBase: TdmShopBase", "    DatabaseName = 'Shop''s {Caf'#233'}'",
                           "    TableName = 'CUSTOMER'", "      FieldName = 'NAME'", "      Size = 40",
                           "    DataSet = tblCUSTOMER", "      'SELECT * FROM V_NAMES')"})
    EXPECT_NE(textForm.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << textForm;
  EXPECT_EQ(Read(Out("UShop.dff")), "inherited dmShop: TdmShop\nend\n");
}

// Each binary form holds what its text form says.
TEST_F(DelphiTemplatesTest, EachBinaryFormReadsBackToItsTextForm) {
  GenerateBoth();
  EXPECT_EQ(converting.conversions.size(), 4u);
  for (const char* unit : {"UShopBase", "UShop", "UOrdersBase", "UOrders"}) {
    SCOPED_TRACE(unit);
    std::string text;
    ASSERT_TRUE(read_binary_form_text(Out(std::string(unit) + ".dfm").c_str(), text));
    std::string canonical;
    for (char c : text)
      if (c != '\r') canonical += c;
    EXPECT_EQ(canonical, Read(Out(std::string(unit) + ".dff")));
  }
}

// The generated units, with the project the uses-clause update made, compile and link.
TEST_F(DelphiTemplatesTest, TheUnitsAndTheProjectCompileWithFreePascal) {
  if (access(kFpc, X_OK) != 0) GTEST_SKIP() << "the Free Pascal compiler (" << kFpc << ") is not installed";
  GenerateBoth();
  Write(Out("Shop.dpr"), "program Shop;\r\n\r\nuses\r\n  Classes;\r\n\r\nbegin\r\nend.\r\n");
  tNumList both(false);
  both.Push(shop);
  both.Push(orders);
  generator->AddUnitsToProject(both, Out("Shop.dpr").c_str());
  const std::string project = Read(Out("Shop.dpr"));
  ASSERT_NE(project.find("  UOrdersBase in 'UOrdersBase.pas' {frmOrdersBase},\r\n"), std::string::npos)
      << project;
  // Each compile writes its units into a folder of its own, so that each compiles everything.
  int32_t compiles = 0;
  auto fpc = [&] {
    const std::string units = temp / ("units" + std::to_string(++compiles));
    std::filesystem::create_directories(units);
    return "cd '" + outFolder + "' && " + kFpc + " -Mdelphi -vew -Fu'" + DELPHI_STUBS_DIR + "' -FU'" + units +
           "' ";
  };
  // Every unit, each child with its parent, compiled in full.
  for (const char* unit : {"UShop.pas", "UOrders.pas"}) {
    const std::string output = output_of(fpc() + unit + " 2>&1; echo \"exit=$?\"");
    EXPECT_NE(output.find("exit=0"), std::string::npos) << unit << "\n" << output;
    EXPECT_EQ(output.find("Error:"), std::string::npos) << unit << "\n" << output;
  }
  // The project with the lines the update inserted, compiled without linking: Free Pascal's
  // resource compiler does not read a binary form that carries the inherited flag (the child
  // forms), which only linking would need.
  const std::string output = output_of(fpc() + "-Cn Shop.dpr 2>&1; echo \"exit=$?\"");
  EXPECT_NE(output.find("exit=0"), std::string::npos) << output;
  for (const char* unit : {"Shop.dpr", "UShop.pas", "UShopBase.pas", "UOrders.pas", "UOrdersBase.pas"})
    EXPECT_NE(output.find(std::string("Compiling ") + unit), std::string::npos) << unit << "\n" << output;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Error") == std::string::npos) continue;
    auto ends_with = [&line](const std::string& end) {
      return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
    };
    const bool childForm = ends_with("UShop.dfm'") || ends_with("UOrders.dfm'");
    EXPECT_TRUE(line.find("No known file format detected") != std::string::npos && childForm) << line << "\n"
                                                                                              << output;
  }
}

}  // namespace
}  // namespace delphi_templates_test
}  // namespace delphi_test
