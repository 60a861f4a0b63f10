#pragma once
// Ends every client session of the ODBC tests' throwaway MariaDB but the killing client's own, as
// a server going away does to the connections a run holds: a test calls it in the middle of a
// run to see what the run does with a lost connection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/mariadb_server.h"
#include "tests/support/odbc_servers.h"

namespace odbc_servers {

inline void end_maria_sessions() {
  const std::vector<std::string> client = {mariadb_test::find_program("mariadb"),
                                           "--no-defaults",
                                           "--socket=" + tOdbcServers::Get().Folder() + "/maria/sock",
                                           "--user=root",
                                           "--batch",
                                           "--skip-column-names"};
  std::vector<std::string> arguments = client;
  arguments.push_back(
      "--execute=SELECT ID FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND "
      "COMMAND <> 'Daemon' AND USER <> 'system user'");
  std::string ids;
  ASSERT_EQ(mariadb_test::run_program(arguments, ids), 0) << ids;
  std::string statements;
  for (std::size_t start = 0; start < ids.size();) {
    const std::size_t end = ids.find('\n', start);
    const std::string id = ids.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!id.empty()) statements += "KILL CONNECTION " + id + ";";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ASSERT_FALSE(statements.empty()) << "no session to end";
  arguments = client;
  arguments.push_back("--execute=" + statements);
  std::string output;
  EXPECT_EQ(mariadb_test::run_program(arguments, output), 0) << output;
}

}  // namespace odbc_servers
