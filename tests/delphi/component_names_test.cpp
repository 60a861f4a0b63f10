// The component names of a generated module and the unit names of the modules: entries and fields
// whose glued names fall together (A+BC and AB+C), accented names that map to one identifier
// (Café and Cafè), an entity named after a reserved word (End), all with a new user's name
// patterns; the units compile with Free Pascal in Delphi mode. Two modules sharing a unit name:
// the second is refused before any of its files is written, and the first one's unit stays.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "delphi/form_file.h"
#include "tests/delphi/delphi_fixture.h"
#include "tests/support/command_output.h"

namespace delphi_test {
namespace component_names_test {
namespace {

constexpr const char* kFpc = "/usr/bin/fpc";

class DelphiComponentNamesTest : public tDelphiTest {
 protected:
  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    generator = std::make_unique<tDelphiGenerator>(model.Get(), &converting, &Engine());
    struct tEntity {
      int32_t id;
      const char* name;
      const char* field;
    };
    const std::vector<tEntity> entities = {{101, "A", "BC"},   {102, "AB", "C"},      {103, "Café", "X"},
                                           {104, "Cafè", "X"}, {105, "End", "Begin"}, {106, "ORDERS", "ID"}};
    int32_t fieldId = 1001;
    for (const tEntity& entity : entities) {
      AddEntity(entity.id, entity.name);
      AddField(entity.id, 1, {fieldId++, entity.field, "INT", 0, 0, true, false, false, "", 92208});
      AddField(entity.id, 2, {fieldId++, "NOTE", "VARCHAR(*)", 20, 0, false, true, false, "", 92201});
    }
    shop = AddModule(Shop());
    for (const tEntity& entity : entities) AddEntry(shop, entity.name, entity.id, false);
  }

  // The unit of the module compiled in full (the child with its parent) in a folder of its own.
  std::string Compile(const std::string& unit) {
    const std::string units = temp / ("units_" + unit);
    std::filesystem::create_directories(units);
    return output_of("cd '" + outFolder + "' && " + kFpc + " -Mdelphi -vew -Fu'" + DELPHI_STUBS_DIR +
                     "' -FU'" + units + "' " + unit + ".pas 2>&1; echo \"exit=$?\"");
  }

  tFormConvertingHost converting;
  int32_t shop = 0;
};

TEST_F(DelphiComponentNamesTest, CollidingAccentedAndReservedNamesCompile) {
  if (access(kFpc, X_OK) != 0) GTEST_SKIP() << "the Free Pascal compiler (" << kFpc << ") is not installed";
  model->PutSetting("DELPHI_DB", "ShopData");
  tRef<tDelphiModuleDescr> module(generator->GetModuleById(shop));
  ASSERT_TRUE(generator->GenerateModule(module.Get(), Folder().c_str()))
      << ::testing::PrintToString(Warnings());
  EXPECT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
  const std::string parent = Read(Out("UShopBase.pas"));
  const std::string form = Read(Out("UShopBase.dff"));
  // Every declared component name once, whatever its case.
  std::vector<std::string> declared;
  std::istringstream lines(parent);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": T");
    if (line.rfind("    ", 0) != 0 || colon == std::string::npos) continue;
    std::string name = line.substr(4, colon - 4);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::count(declared.begin(), declared.end(), name), 0) << name << "\n" << parent;
    EXPECT_NE(name, "end") << parent;
    declared.push_back(name);
  }
  EXPECT_GE(declared.size(), 24u) << parent;
  // Each renamed component is named in the messages window, once.
  int32_t renamed = 0;
  const std::vector<std::string>& window = template_test::tTemplateTest::host.calls;
  for (const std::string& call : window)
    if (call.rfind("message:Delphi: the component name", 0) == 0) ++renamed;
  EXPECT_GE(renamed, 3) << ::testing::PrintToString(window);
  EXPECT_NE(std::find(window.begin(), window.end(),
                      "message:Delphi: the component name End is taken in its module or reserved by Pascal: "
                      "it is named End1"),
            window.end())
      << ::testing::PrintToString(window);
  // The data source the user chose is the data sets' database.
  EXPECT_NE(form.find("    DatabaseName = 'ShopData'\n"), std::string::npos) << form;
  const std::string output = Compile("UShop");
  EXPECT_NE(output.find("exit=0"), std::string::npos) << output << "\n" << parent;
  EXPECT_EQ(output.find("Error:"), std::string::npos) << output;
}

// The second module's parent unit is the first one's: it is refused before writing, and the first
// module's parent unit stays as it was generated.
TEST_F(DelphiComponentNamesTest, AUnitNameOfAnotherModuleIsNeverOverwritten) {
  tRef<tDelphiModuleDescr> first(generator->GetModuleById(shop));
  ASSERT_TRUE(generator->GenerateModule(first.Get(), Folder().c_str()))
      << ::testing::PrintToString(Warnings());
  const std::string before = Read(Out("UShopBase.pas"));
  ASSERT_FALSE(before.empty());
  struct tCase {
    const char* what;
    tModuleNames names;
    const char* warning;
  };
  const std::vector<tCase> cases = {
      {"another module's parent unit",
       {"dmOther", "UOther", "dmOtherBase", "UShopBase"},
       "Module dmOther: the unit UShopBase belongs to the Module dmShop as well, so no file of the module "
       "was "
       "written."},
      {"its own unit as its parent unit",
       {"dmThird", "UThird", "dmThirdBase", "uthird"},
       "Module dmThird: its unit and its parent unit are both named UThird, so no file of the module was "
       "written."},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    const std::size_t shown = Warnings().size();
    const int32_t other = AddModule(test.names);
    AddEntry(other, "ORDERS", 106, false);
    const std::vector<std::string> filesBefore = OutFiles();
    tRef<tDelphiModuleDescr> module(generator->GetModuleById(other));
    EXPECT_FALSE(generator->GenerateModule(module.Get(), Folder().c_str()));
    const std::vector<std::string> all = Warnings();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end()),
              std::vector<std::string>{test.warning});
    EXPECT_EQ(OutFiles(), filesBefore);
    EXPECT_EQ(Read(Out("UShopBase.pas")), before);
  }
  if (access(kFpc, X_OK) != 0) return;
  const std::string output = Compile("UShop");
  EXPECT_NE(output.find("exit=0"), std::string::npos) << output;
}

}  // namespace
}  // namespace component_names_test
}  // namespace delphi_test
