// A rule a migrated key field took over from its parent's key names the parent's column: the
// script leaves it to the parent's check where the relationship holds the field to the parent's
// values (a declared key, or RI triggers that refuse orphans), and names it as not kept where
// nothing does; either way the messages window says so, the child's table gets no check of the
// parent's column, and the run warns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using template_test::tFieldRow;

constexpr const char* kLeftToParent =
    "C.ID0: the rule taken over from P.ID names that column; the check of P.ID keeps it";
constexpr const char* kNotKept =
    "C.ID0: the rule taken over from P.ID names that column, and neither a declared key nor an RI "
    "trigger holds the column to the values of P.ID: the rule is not kept";

struct tTakenOverCase {
  const char* declared;  // DECLARE_FK
  const char* triggers;  // RI_TRIGGER
  const char* rules;     // delete, update, insert, update child
  const char* said;
};

class TakenOverRuleTest : public ddl_test::tGeneratorTest {};

TEST_F(TakenOverRuleTest, ARuleOfTheParentsColumnIsLeftToTheParentOrNamedAsNotKept) {
  AddEntity(101, "P");
  AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
  ChangeField(101, 401, {{"RULE_EXP", "ID > 0"}});
  AddEntity(102, "C");
  AddField(102, 1, {411, "ID", "INT", 11, 0, true, false, false, "", 92208});
  // The migrated key (ID0) takes the parent's rule over.
  AddRelation(301, 101, 102, '1', {}, RuleValues("FK_C", "RRRR"));
  ASSERT_FALSE(HasFailure());
  const tTakenOverCase cases[] = {
      {"T", "T", "RRRR", kLeftToParent},
      {"T", "F", "RRII", kLeftToParent},  // the declared key refuses
                                          // orphans whatever the rules say
      {"F", "T", "RRRR", kLeftToParent},
      {"F", "T", "RRRG", kLeftToParent},
      {"F", "T", "RRIR", kNotKept},
      {"F", "T", "RRRI", kNotKept},
      {"F", "F", "RRRR", kNotKept},
  };
  for (const tTakenOverCase& test : cases) {
    SCOPED_TRACE(std::string("declared ") + test.declared + " triggers " + test.triggers + " " + test.rules);
    tRef<tDescriptor> relation(model->GetRelationById(301));
    ASSERT_TRUE(relation);
    for (const auto& [name, value] : RuleValues("FK_C", test.rules, test.declared))
      ASSERT_TRUE(put_field_text(relation.Get(), name.c_str(), value.c_str())) << name;
    ASSERT_TRUE(put_field_text(relation.Get(), "RI_TRIGGER", test.triggers));
    relation->Flush();
    host.calls.clear();
    scriptHost.asked.clear();
    WantAll(kCrDBCreate);
    const std::string script = read_file(Run("create.sql"));
    std::vector<std::string> said;
    for (const std::string& call : host.calls)
      if (call.rfind("message:C.ID0:", 0) == 0) said.push_back(call.substr(8));
    EXPECT_EQ(said, std::vector<std::string>{test.said}) << script;
    EXPECT_NE(script.find("CHECK (ID > 0)"), std::string::npos) << script;
    EXPECT_EQ(script.find("CHECK (ID > 0)"), script.rfind("CHECK (ID > 0)")) << script;  // P's alone
    EXPECT_EQ(scriptHost.asked,
              (std::vector<std::string>{"Script Generated with Warnings ! &View|&Submit|Cancel|"}));
  }
}

}  // namespace
