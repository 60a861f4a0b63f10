// The project's uses clause: the keyword found as a whole word in any case outside comments and
// strings, units already listed (or given twice) not inserted again, the lines before the
// clause's first unit; and the project file replaced durably with a backup of its former text.

#include "delphi/project_uses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace project_uses_test {

namespace {

const std::vector<tDelphiProjectUnit> kShop = {{"UShop", "dmShop"}, {"UShopBase", "dmShopBase"}};

std::string line(const std::string& unit, const std::string& object) {
  return "  " + unit + " in '" + unit + ".pas' {" + object + "},\r\n";
}

struct tUsesCase {
  const char* name;
  std::string text;
  std::vector<tDelphiProjectUnit> units;
  std::optional<std::string> expected;  // nothing: the text stays as it is
};

TEST(DelphiProjectUses, UnitsAreInsertedIntoTheClauseOnlyWhereItMissesThem) {
  const std::string tail = "  Forms,\r\n  UMain in 'UMain.pas' {MainForm};\r\n\r\nbegin\r\nend.\r\n";
  const std::string plain = "program Shop;\r\n\r\nuses\r\n" + tail;
  const std::vector<tUsesCase> cases = {
      {"a plain clause takes child and parent before its first unit", plain, kShop,
       "program Shop;\r\n\r\nuses\r\n" + line("UShop", "dmShop") + line("UShopBase", "dmShopBase") + tail},
      {"USES in capitals is the keyword", "program Shop;\r\n\r\nUSES\r\n" + tail, kShop,
       "program Shop;\r\n\r\nUSES\r\n" + line("UShop", "dmShop") + line("UShopBase", "dmShopBase") + tail},
      {"a brace comment holding uses is passed over",
       "program Shop; { this program uses a data module }\r\n\r\nuses\r\n" + tail,
       {{"UShop", "dmShop"}},
       "program Shop; { this program uses a data module }\r\n\r\nuses\r\n" + line("UShop", "dmShop") + tail},
      {"line and star comments and a longer word holding uses are passed over",
       "program Causes; // uses nothing\r\n(* uses *)\r\nuses\r\n" + tail,
       {{"UShop", "dmShop"}},
       "program Causes; // uses nothing\r\n(* uses *)\r\nuses\r\n" + line("UShop", "dmShop") + tail},
      {"a listed unit is not inserted again, in any case, with or without its file",
       "program Shop;\r\nuses\r\n  ushop in 'UShop.pas' {dmShop},\r\n  USHOPBASE;\r\nbegin\r\nend.\r\n",
       kShop, std::nullopt},
      {"a unit given twice is inserted once (child unit named as its parent, a shared parent)",
       plain,
       {{"UShop", "dmShop"}, {"UShop", "dmShop"}, {"UShopBase", "dmA"}, {"UShopBase", "dmB"}},
       "program Shop;\r\n\r\nuses\r\n" + line("UShop", "dmShop") + line("UShopBase", "dmA") + tail},
      {"a semicolon or a unit name inside a comment or string does not end the clause",
       "program Shop;\r\nuses\r\n  Forms { ; UShop },\r\n  UMain in 'U;Main.pas';\r\nbegin\r\nend.\r\n",
       {{"UShop", "dmShop"}},
       "program Shop;\r\nuses\r\n" + line("UShop", "dmShop") +
           "  Forms { ; UShop },\r\n  UMain in 'U;Main.pas';\r\nbegin\r\nend.\r\n"},
      {"units on the keyword's line: inserted right after the keyword",
       "program Shop;\r\nuses Forms, UMain;\r\nbegin\r\nend.\r\n",
       {{"UShop", "dmShop"}},
       "program Shop;\r\nuses" + line("UShop", "dmShop") + " Forms, UMain;\r\nbegin\r\nend.\r\n"},
      {"a dotted unit name counts as listed",
       "program Shop;\r\nuses\r\n  Vcl.Forms, Data.UShop;\r\nbegin end.\r\n",
       {{"Data.UShop", "dmShop"}},
       std::nullopt},
      {"a clause without units: the last new line takes no comma",
       "program Shop;\r\nuses\r\n;\r\nbegin end.\r\n", kShop,
       "program Shop;\r\nuses\r\n" + line("UShop", "dmShop") +
           "  UShopBase in 'UShopBase.pas' {dmShopBase}\r\n" + ";\r\nbegin end.\r\n"},
      {"a project without a uses clause stays as it is", "program Shop;\r\nbegin\r\nend.\r\n", kShop,
       std::nullopt},
      {"a uses without its semicolon is no clause", "program Shop;\r\nuses\r\n  Forms\r\n", kShop,
       std::nullopt},
  };
  for (const tUsesCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(delphi_insert_uses(c.text, c.units), c.expected);
  }
  EXPECT_EQ(delphi_uses_units(plain), (std::vector<std::string>{"Forms", "UMain"}));
}

class DelphiProjectFile : public ::testing::Test {
 protected:
  std::string Project() const { return temp.Path() + "/Shop.dpr"; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  tTempFolder temp;
  const std::string text = "program Shop;\r\nuses\r\n  Forms;\r\nbegin\r\nend.\r\n";
};

// The update keeps the former text as a backup beside the project, writes the new one in its
// place with the project's permissions, and leaves no temporary file.
TEST_F(DelphiProjectFile, TheProjectIsReplacedWithItsFormerTextKeptAsBackup) {
  Write(Project(), text);
  std::filesystem::permissions(Project(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(delphi_add_units_to_project(Project(), kShop), tDelphiProjectUpdate::kUpdated);
  EXPECT_EQ(Read(Project()), *delphi_insert_uses(text, kShop));
  EXPECT_EQ(Read(temp.Path() + "/Shop.~dpr"), text);
  EXPECT_EQ(std::filesystem::status(Project()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Shop.dpr", "Shop.~dpr"}));
  EXPECT_EQ(delphi_project_backup_name("C:\\dev\\my.app\\Shop"), "C:\\dev\\my.app\\Shop.~");
}

// Nothing to add, no clause, no file, a project the user made read-only: the file is not touched.
TEST_F(DelphiProjectFile, AProjectThatNeedsNoChangeOrCannotTakeOneIsLeftUntouched) {
  Write(Project(), *delphi_insert_uses(text, kShop));
  const auto written = std::filesystem::last_write_time(Project());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(delphi_add_units_to_project(Project(), kShop), tDelphiProjectUpdate::kUnchanged);
  EXPECT_EQ(std::filesystem::last_write_time(Project()), written);

  Write(Project(), "program Shop;\r\nbegin end.\r\n");
  EXPECT_EQ(delphi_add_units_to_project(Project(), kShop), tDelphiProjectUpdate::kNoClause);
  EXPECT_EQ(delphi_add_units_to_project(temp.Path() + "/Missing.dpr", kShop), tDelphiProjectUpdate::kFailed);

  Write(Project(), text);
  std::filesystem::permissions(Project(), std::filesystem::perms::owner_read);
  EXPECT_EQ(delphi_add_units_to_project(Project(), kShop), tDelphiProjectUpdate::kFailed);
  EXPECT_EQ(Read(Project()), text);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Shop.dpr", "Shop.~dpr"}));
}

}  // namespace

}  // namespace project_uses_test
