#pragma once
// What the tests that run scripts of the Firebird and InterBase family on a throwaway Firebird 3
// share: a system's name as a test name, and a generator fixture with the server, a script written
// with no box shown and the lines a query reads.

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/support/firebird_server.h"
#include "tests/sync/server_output.h"

namespace firebird_script {

// The name of a run's system (tSystem: a system with its name) as a test name: its letters and
// digits.
template <class tSystem>
std::string system_test_name(const testing::TestParamInfo<tSystem>& info) {
  std::string name;
  for (const char* at = info.param.name; *at != 0; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

class tFirebirdScriptTest : public ddl_test::tGeneratorTest {
 protected:
  firebird_test::tFirebirdServer* Server() { return firebird_test::tFirebirdServer::SharedOrFail(); }

  // The script of the set as it stands, written by the generator; no box may show.
  std::string Script(const std::string& name) {
    const std::size_t shown = boxes.Shown().size();
    const std::string file = Run(name);
    EXPECT_EQ(boxes.Shown().size(), shown) << (boxes.Shown().empty() ? "" : boxes.Shown().back().text);
    return file;
  }

  // The lines of a query's output on database.
  std::vector<std::string> Rows(firebird_test::tFirebirdServer& server, const std::string& database,
                                const std::string& query) {
    return sync_test::query_lines(server, database, query);
  }
};

}  // namespace firebird_script
