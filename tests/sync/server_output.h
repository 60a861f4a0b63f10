#pragma once
// What the tests read back from a throwaway server and from the scripts they give it: a query's
// output line by line, a row of "|"-joined values cut into its values, a whole file's text.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sync_test {

// The lines of a query's output. tServer: a throwaway server of tests/support (MariaDB's or
// Firebird's), whose Query runs the statements on one database; a query that fails fails the test.
template <class tServer>
std::vector<std::string> query_lines(tServer& server, const std::string& database, const std::string& query) {
  std::string output;
  EXPECT_TRUE(server.Query(database, query, output)) << query << "\n" << output;
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The values of a server's row of "|"-joined values.
inline std::vector<std::string> split_row(const std::string& row) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t bar = row.find('|'); bar != std::string::npos; bar = row.find('|', start)) {
    parts.push_back(row.substr(start, bar - start));
    start = bar + 1;
  }
  parts.push_back(row.substr(start));
  return parts;
}

// The rows of a query that joins its columns with "|", each cut into its values; a row that does
// not have exactly width values fails the test and is left out.
template <class tServer>
std::vector<std::vector<std::string>> query_records(tServer& server, const std::string& database,
                                                    const std::string& query, std::size_t width) {
  std::vector<std::vector<std::string>> records;
  for (const std::string& row : query_lines(server, database, query)) {
    std::vector<std::string> values = split_row(row);
    if (values.size() != width) {
      ADD_FAILURE() << row;
      continue;
    }
    records.push_back(std::move(values));
  }
  return records;
}

// A file's whole text, bytes as they are; empty when it cannot be read.
inline std::string whole_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace sync_test
