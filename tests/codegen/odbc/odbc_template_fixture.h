#pragma once
// The template engine over a MYSQL 5 model (tests/codegen/template_fixture.h) with the ODBC
// side installed: the shared test servers' ini files published before any ODBC call, a recording
// ODBC host naming the model, and the program's ODBC object released after each test.

#include "codegen/engine/statement_slots.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "tests/codegen/template_fixture.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"

namespace template_test {

class tOdbcTemplateTest : public tTemplateTest {
 protected:
  void SetUp() override {
    // The driver manager keeps the ini paths it first sees: publish ours before any ODBC call.
    odbc_servers::tOdbcServers::Get();
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    odbcHost.model = model.Get();
    previousOdbcHost = set_odbc_host(&odbcHost);
  }
  void TearDown() override {
    free_statement_slots();
    release_odbc_object();
    set_odbc_host(previousOdbcHost);
    tTemplateTest::TearDown();
  }

  static odbc_servers::tOdbcServers& Servers() { return odbc_servers::tOdbcServers::Get(); }

  odbc_test::tRecordingHost odbcHost;
  odbc_test::tRecordingWindow window;
  tOdbcHost* previousOdbcHost = nullptr;
};

}  // namespace template_test
