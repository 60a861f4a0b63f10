// Real view statements of the dialects the program reads (corpus/*.sql) all parse.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sql_parser/sql_parser.h"
#include "tests/platform/sql_parser/sql_parser_test_support.h"

namespace sql_parser_corpus_test {

namespace {

TEST(SqlParserCorpus, EveryStatementParses) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(SQL_CORPUS_DIR)) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 24u);
  sql_parser::tParser parser = LoadedParser();
  for (const auto& file : files) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    parser.SetInput(text.str());
    ASSERT_TRUE(parser.Parse());
    EXPECT_EQ(parser.Find("/.*ERROR", 1), 0) << file.filename() << ": " << parser.ErrorDescription();
    EXPECT_GT(parser.Find("/.query_exp.query_spec.select_list", 1), 0) << file.filename();
  }
}

}  // namespace

}  // namespace sql_parser_corpus_test
