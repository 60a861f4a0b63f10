// A connection lost in the middle of a synchronisation: the server ends the run's session while
// the pass reads the tables. The pass stops at once with one message naming the connection;
// nothing of it is shown as a result (no review, no "No Discrepancies Found"), and the model is
// as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/support/maria_sessions.h"
#include "tests/sync/review_host.h"
#include "tests/sync/server_sync_fixture.h"

namespace sync_connection_lost_test {

namespace {

class SyncConnectionLostTest : public sync_test::tServerAlterLoopTest<server_model::tServerModelTest> {
 protected:
  void SetUp() override {
    tServerAlterLoopTest::SetUp();
    if (HasFatalFailure()) return;
    PrepareRun();
  }
};

TEST_F(SyncConnectionLostTest, APassStopsWithOneMessageAndShowsNothing) {
  const server_model::tBaseTypes& types = Types();
  for (const char* name : {"ALPHA", "BETA", "GAMMA", "DELTA"}) {
    const int32_t entity = Entity(name);
    Key(entity, Field(entity, "ID", types.integer));
    entities.push_back(entity);
  }
  std::string skip;
  if (!CreateTablesOnServer("sync_connection_lost", skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  // A difference the pass would show if it went on.
  Field(entities.back(), "REMARK", types.varchar, 10);
  int steps = 0;
  host.onStep = [&] {
    if (++steps == 1) odbc_servers::end_maria_sessions();
  };
  host.selection.entityIds = entities;
  host.selection.checkMissingObjects = true;
  model->SynchronizeWithDatabase(odbc_object(), "maria", nullptr, &host);
  ASSERT_EQ(host.lost.size(), 1u);
  EXPECT_NE(host.lost[0].find("maria"), std::string::npos) << host.lost[0];
  EXPECT_TRUE(host.reviews.empty()) << host.reviews[0];
  EXPECT_EQ(host.noDiscrepancies, 0);
  // The pass ended at the step after the loss, not at every table left.
  EXPECT_LE(steps, 2);
}

}  // namespace

}  // namespace sync_connection_lost_test
