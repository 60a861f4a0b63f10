// The recently used models: the list's rules, and "models.mdl", which the main frame reads as it
// is made and writes as it goes.

#include "app/startup/recent_models.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/shell_test_support.h"

namespace recent_models_test {

namespace {

std::vector<std::string> names_of(tStringList& list) {
  std::vector<std::string> names;
  for (int32_t position = 1; position <= list.Count(); ++position) names.push_back(list.At(position)->Str());
  return names;
}

// One entry of the file: 16-bit length, the text, a NUL.
std::string entry(const std::string& text) {
  return std::string(1, static_cast<char>(text.size() & 0xFF)) + static_cast<char>(text.size() >> 8) + text +
         std::string(1, '\0');
}

TEST(RecentModelsList, NewestFirstWithoutDuplicatesAtMostNine) {
  struct tCase {
    const char* what;
    std::vector<std::string> before;
    std::string added;
    std::vector<std::string> after;
  };
  const std::vector<tCase> cases = {
      {"into an empty list", {}, "Shop", {"Shop"}},
      {"a listed name moves to the front whatever its case", {"A", "Shop", "B"}, "SHOP", {"SHOP", "A", "B"}},
      {"a tenth drops the oldest",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
       "New",
       {"New", "1", "2", "3", "4", "5", "6", "7", "8"}},
      {"the front entry again stays single", {"Shop", "A"}, "shop", {"shop", "A"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    tStringList list;
    for (const std::string& name : test.before) list.Add(name.c_str());
    add_recent_model(list, test.added.c_str());
    EXPECT_EQ(names_of(list), test.after);
  }
  tStringList list;
  for (const char* name : {"A", "Shop", "B"}) list.Add(name);
  remove_recent_model(list, "shop");
  remove_recent_model(list, "Absent");
  EXPECT_EQ(names_of(list), (std::vector<std::string>{"A", "B"}));
}

class RecentModelsFileTest : public ShellTest {
 protected:
  void WriteRecentFile(const std::string& bytes) const {
    std::ofstream(Path(kRecentModelsFile), std::ios::binary) << bytes;
  }
};

TEST_F(RecentModelsFileTest, TheFrameReadsTheFileAsItIsMadeAndWritesItAsItGoes) {
  struct tCase {
    const char* what;
    std::string file;
    std::vector<std::string> read;
  };
  std::string ten;
  for (int number = 1; number <= 10; ++number) ten += entry("M" + std::to_string(number));
  const std::vector<tCase> cases = {
      {"no file", "", {}},
      {"two entries", entry("Shop") + entry("Mill"), {"Shop", "Mill"}},
      {"a blank entry ends the list", entry("Shop") + entry(" \t") + entry("Mill"), {"Shop"}},
      {"a cut entry is not read", entry("Shop") + entry("Mill").substr(0, 4), {"Shop"}},
      {"at most nine", ten, {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    std::filesystem::remove(Path(kRecentModelsFile));
    if (!test.file.empty()) WriteRecentFile(test.file);
    tDalvoView& view = Open();
    EXPECT_EQ(names_of(view.GetRecentModels()), test.read);
    view.AddRecentModel("Barn");
    Close();
    // The file holds the list as the frame left it, in list order.
    std::string written;
    tStringList after;
    after.Add("Barn");
    for (const std::string& name : test.read) after.Add(name.c_str());
    while (after.Count() > kRecentModelsLimit) after.RemoveAt(after.Count());
    for (int32_t position = 1; position <= after.Count(); ++position)
      written += entry(after.At(position)->Str());
    EXPECT_EQ(ReadFile(kRecentModelsFile), written);
  }
}

}  // namespace

}  // namespace recent_models_test
