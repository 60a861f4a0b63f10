// What the model-dependent menus read of a model's database system, on models made from the
// installed tables: its kind and the features of its row in the DBMS definitions.

#include <gtest/gtest.h>

#include <string>

#include "app/startup/dalvo_view.h"
#include "tests/support/installed_model.h"

namespace model_menu_facts_test {

namespace {

class ModelMenuFactsTest : public installed_model::tInstalledModelEnvironment {};

TEST_F(ModelMenuFactsTest, TheSystemsRowGivesTheFeatures) {
  struct tCase {
    const char* dbms;
    bool sql;
    bool vfp;
    bool jet;
    bool typeObjects;
    bool procedures;
    bool triggers;
    bool riTriggers;
  };
  // As the installed DBMS definitions hold them; JET is an SQL system there.
  const tCase cases[] = {
      {"ORACLE", true, false, false, true, true, true, true},
      {"SQL SERVER", true, false, false, false, true, true, true},
      {"JET", true, false, true, false, false, false, false},
      {"VFP", false, true, false, false, true, true, true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    CreateModel("Orders", test.dbms);
    ASSERT_TRUE(model);
    const tModelMenuFacts facts = read_model_menu_facts(model.Get());
    EXPECT_EQ(facts.dbms, test.dbms);
    EXPECT_EQ(facts.sql, test.sql);
    EXPECT_EQ(facts.vfp, test.vfp);
    EXPECT_EQ(facts.jet, test.jet);
    EXPECT_EQ(facts.typeObjects, test.typeObjects);
    EXPECT_EQ(facts.procedures, test.procedures);
    EXPECT_EQ(facts.triggers, test.triggers);
    EXPECT_EQ(facts.riTriggers, test.riTriggers);
  }
  // No model: nothing is offered.
  const tModelMenuFacts none = read_model_menu_facts(nullptr);
  EXPECT_FALSE(none.sql || none.vfp || none.jet || none.triggers || none.riTriggers || none.procedures);
}

}  // namespace

}  // namespace model_menu_facts_test
