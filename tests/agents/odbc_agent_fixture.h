#pragma once
// The agent model's surroundings with the shared test servers' ODBC sources: the ini files
// published before the first ODBC call, no remembered passwords, the connect dialog answered by
// script, and the model's command dialogs, the ODBC object and the passwords cleared afterwards.

#include <string>

#include "agents/model_command_dialogs.h"
#include "model/data_dict.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "odbc/odbc_obj.h"
#include "platform/win32/test_seam.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/support/odbc_servers.h"

namespace agent_test {

class tOdbcAgentTest : public tCatalogAgentTest {
 protected:
  void SetUp() override {
    odbc_servers::tOdbcServers::Get();  // the odbc ini files before the first ODBC call
    tCatalogAgentTest::SetUp();
    if (HasFatalFailure()) return;
    tRunPasswords::ForgetAll();
  }
  void TearDown() override {
    win32_remove_script();
    model_command_dialogs() = tModelCommandDialogs();
    release_odbc_object();
    tRunPasswords::ForgetAll();
    tCatalogAgentTest::TearDown();
  }
  // The model made anew over a DDL table without the shipped rows of its system, for a test whose
  // system holds only the rows the test gives it (the program-wide tables are read anew).
  void MakeModelWithoutShippedDdl(const std::string& name, const std::string& dbms) {
    CloseAgentModel();
    tDataDict::ReleaseSharedTables();
    model_test::delete_rows(dataFolder + "/ddl", "DBMS", {dbms});
    if (HasFatalFailure()) return;
    MakeAgentModel(name, dbms);
  }
  // Connects the model's own source through the connect command, accepted by script.
  bool Connect(const std::string& dsn) {
    model->PutSetting("CONNECT", tString(dsn.c_str()));
    win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
    const bool connected = modelAgent->ConnectOdbc(false, tString());
    win32_remove_script();
    return connected;
  }
};

}  // namespace agent_test
