// The class ids of the agents: stored and compared, so each kind has its own.

#include <gtest/gtest.h>

#include <set>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "model/globals.h"
#include "tests/model/model_test_support.h"
#include "tests/support/recording_agent.h"
#include "tests/support/temp_folder.h"

namespace agent_class_id_test {

namespace {

TEST(AgentClassIdTest, EachAgentKindHasItsOwnId) {
  model_test::clear_errors();
  tTempFolder temp;
  tRef<tGlobals> globals(new tGlobals(temp.Path().c_str(), ""));
  create_program_agents(*globals);  // the meta-dictionary and models-list agents of a program
  tRef<tNullAgent> erdAgent(new tNullAgent);

  struct tCase {
    const char* kind;
    int32_t id;
    int32_t expected;
  };
  const tCase cases[] = {
      {"tErdAgent", erdAgent->ClassId(), 200050001},
      {"tDataModelAgent", erdAgent->tDataModelAgent::ClassId(), 200050004},
      {"tDataModelListAgent", models_list_agent_of(globals.Get())->ClassId(), 200050002},
      {"tMetaDictAgent", meta_dict_agent_of(globals.Get())->ClassId(), 200050003},
  };
  std::set<int32_t> seen;
  for (const tCase& c : cases) {
    EXPECT_EQ(c.id, c.expected) << c.kind;
    EXPECT_TRUE(seen.insert(c.id).second) << c.kind << " shares its id with another agent kind";
  }
  globals.Reset(nullptr);
  model_test::clear_errors();
}

}  // namespace

}  // namespace agent_class_id_test
