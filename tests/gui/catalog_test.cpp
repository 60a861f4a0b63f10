#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "gui/text/res_format.h"
#include "platform/win32/module.h"
#include "platform/win32/resource.h"
#include "test_support.h"

namespace catalog_test {

namespace {

namespace fs = std::filesystem;

// The real catalog, loaded once: every id with a non-empty text.
const std::map<uint32_t, std::string>& catalog_texts() {
  static const std::map<uint32_t, std::string> texts = [] {
    std::map<uint32_t, std::string> loaded;
    HMODULE module = LoadLibraryA(DALVOR32_LIBRARY);
    std::vector<char> buffer(4096);
    for (uint32_t id = 1; id <= 0xFFFF && module; ++id) {
      int length = LoadStringA(module, id, buffer.data(), static_cast<int>(buffer.size()));
      if (length > 0) loaded.emplace(id, std::string(buffer.data(), static_cast<size_t>(length)));
    }
    if (module) FreeLibrary(module);
    return loaded;
  }();
  return texts;
}

TEST(CatalogTest, EveryIdTheCodeNamesHasAText) {
  const std::string header = read_file(std::string(DALVO_SOURCE_DIR) + "/resources/res_ids.h");
  const std::regex constant(R"(constexpr\s+uint32_t\s+(IDS_\w+)\s*=\s*(\d+)\s*;)");
  int count = 0;
  for (std::sregex_iterator it(header.begin(), header.end(), constant), end; it != end; ++it) {
    ++count;
    const uint32_t id = static_cast<uint32_t>(std::stoul((*it)[2]));
    EXPECT_TRUE(catalog_texts().count(id)) << (*it)[1] << " = " << id << " has no text in the catalog";
  }
  EXPECT_GT(count, 0) << "no constants found in resources/res_ids.h";
  EXPECT_EQ(catalog_texts().at(30001), "$Revision:   1.29  $");
}

// The convention that makes the check above complete: outside the tests, code passes no bare
// number where a catalog id goes.
TEST(CatalogTest, CodeNamesCatalogIdsOnlyThroughConstants) {
  const std::vector<std::regex> bareIds = {
      std::regex(R"(\btResStr\s*[({]\s*(tResID\s*[({]\s*)?\d)"),
      std::regex(R"(\btResID\s*[({]\s*\d)"),
      std::regex(R"(\bformat_res_string(_id)?\s*\(\s*[^,()]+,\s*\d)"),
      std::regex(R"(\bLoadStringA\s*\(\s*[^,()]+,\s*\d)"),
  };
  const fs::path root(DALVO_SOURCE_DIR);
  std::vector<std::string> offenders;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    if (it->is_directory() && (name == "tests" || name.rfind("build", 0) == 0 || name.rfind(".", 0) == 0)) {
      it.disable_recursion_pending();
      continue;
    }
    if (path.extension() != ".cpp" && path.extension() != ".h") continue;
    std::istringstream lines(read_file(path.string()));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      for (const std::regex& bare : bareIds) {
        if (std::regex_search(line, bare)) offenders.push_back(path.string() + ":" + std::to_string(number));
      }
    }
  }
  EXPECT_TRUE(offenders.empty()) << "catalog ids as bare numbers (name them in resources/res_ids.h): "
                                 << testing::PrintToString(offenders);
}

// Arguments that fit a conversion letter.
tFormatArg sample_argument(char conversion) {
  switch (conversion) {
    case 's':
      return tFormatArg("<S>");
    case 'c':
      return tFormatArg('Q');
    case 'u':
    case 'x':
    case 'X':
      return tFormatArg(171u);
    default:
      return tFormatArg(-12);
  }
}

// Every kind of placeholder the catalog uses is one the formatter handles, and every message
// formats completely with arguments of the kinds it asks for.
TEST(CatalogTest, EveryPlaceholderOfTheCatalogFormats) {
  const std::regex placeholder(R"(%[-+ #0]*(\d+|\*)?(\.(\d+|\*))?(hh|h|ll|l|I64)?([a-zA-Z%]))");
  const std::set<char> handled = {'s', 'd', 'i', 'u', 'x', 'X', 'c', '%'};
  std::set<std::string> kinds;
  ASSERT_FALSE(catalog_texts().empty());
  for (const auto& [id, text] : catalog_texts()) {
    std::vector<tFormatArg> args;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
      const char conversion = (*it)[5].str()[0];
      kinds.insert((*it)[0]);
      EXPECT_TRUE(handled.count(conversion)) << "text " << id << " uses " << (*it)[0];
      if (conversion == '%') continue;
      if ((*it)[1] == "*") args.push_back(tFormatArg(3));
      if ((*it)[3] == "*") args.push_back(tFormatArg(3));
      args.push_back(sample_argument(conversion));
    }
    const std::string formatted = res_format(text.c_str(), args.data(), args.size(), 2048).Str();
    if (text.find("%%") == std::string::npos) {
      EXPECT_FALSE(std::regex_search(formatted, placeholder)) << "text " << id << " left: " << formatted;
    }
  }
  EXPECT_TRUE(kinds.count("%s") && kinds.count("%d")) << testing::PrintToString(kinds);
}

struct tBadCatalog {
  const char* text;
  int line;
  const char* message;  // part of the error
};

TEST(CatalogCompileTest, MalformedLinesFailNamingFileAndLine) {
  const std::vector<tBadCatalog> cases = {
      {"1 \"no end\n", 1, "closing double quote"},
      {"# comment\n\n2 \"bad \\q escape\"\n", 3, "unknown escape"},
      {"5 \"a\"\n6 \"b\"\n5 \"c\"\n", 3, "already defined at"},
      {"0 \"zero\"\n", 1, "outside 1 to 65535"},
      {"70000 \"big\"\n", 1, "outside 1 to 65535"},
      {"7 \"text\" extra\n", 1, "after the entry"},
      {"7\"text\"\n", 1, "blank between"},
      {"7\n", 1, "blank between"},
      {"string 7 \"x\"\n", 1, "expected a string id"},
      {"8 \"\xC3\x28\"\n", 1, "UTF-8"},
      {"dialog \"D\" 0 0 10 10 8 \"Face\" WS_BOGUS\n", 1, "unknown style"},
      {"dialog \"D\" 0 0 10 10 8 \"Face\"\ndialog \"d\" 0 0 10 10 8 \"Face\"\n", 2, "already defined"},
      {"dialog \"D\" 0 0 10\n", 1, "expected height"},
      {"caption \"C\"\n", 1, "without a dialog"},
      {"dialog \"D\" 0 0 10 10 8 \"Face\"\ncontrol LISTBOX \"x\" 1 0 0 5 5\n", 2, "unknown control class"},
      {"dialog \"D\" 0 0 10 10 8 \"Face\"\ncontrol BUTTON \"x\" 70000 0 0 5 5\n", 2, "outside 0 to 65535"},
  };
  tTempFolder folder;
  for (const tBadCatalog& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string catalog = folder / "bad.txt";
    const std::string output = folder / "out.cpp";
    write_file(catalog, c.text);
    std::filesystem::remove(output);
    tRunResult result =
        run_program(std::string("'") + CATALOG_COMPILE + "' '" + output + "' '" + catalog + "'", folder);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(catalog + ":" + std::to_string(c.line) + ": error: "), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(output));
  }
}

TEST(CatalogCompileTest, WellFormedCatalogCompiles) {
  tTempFolder folder;
  const std::string catalog = folder / "good.txt";
  const std::string output = folder / "out.cpp";
  write_file(catalog, "# c\n\n  12 \"x\\\"y\"   # note\r\n13 \"\"\ndialog \"d\" 1 2 3 4 8 \"F\" WS_POPUP\n");
  tRunResult result =
      run_program(std::string("'") + CATALOG_COMPILE + "' '" + output + "' '" + catalog + "'", folder);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string source = read_file(output);
  EXPECT_NE(source.find(R"({12u, 3u, "x\"y"})"), std::string::npos) << source;
  EXPECT_NE(source.find(R"({13u, 0u, ""})"), std::string::npos);
  EXPECT_NE(source.find(R"("D", kNamedData0)"), std::string::npos);
}

}  // namespace

}  // namespace catalog_test
