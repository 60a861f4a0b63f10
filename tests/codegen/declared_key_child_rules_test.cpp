// The child rules a declared foreign key cannot keep: whatever the model says, the server refuses
// a child row without its parent row and a change of the child's key to a missing parent. A
// relationship whose insert or update child rule lets them through (Ignore) is named in the
// messages window when the script is generated, and the run warns, on every system that declares
// keys; restrict, no change (its trigger keeps it), no rule and an undeclared key say nothing.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using template_test::tFieldRow;

constexpr const char* kInsertIgnored =
    "FK_C: the declared foreign key refuses a child row without its parent row: the insert rule Ignore "
    "is not kept";
constexpr const char* kUpdateIgnored =
    "FK_C: the declared foreign key refuses a change of the child's key to a missing parent: the update "
    "child rule Ignore is not kept";

class DeclaredKeyChildRulesTest : public ddl_test::tGeneratorTest,
                                  public ::testing::WithParamInterface<const char*> {
 protected:
  const char* Dbms() const override { return GetParam(); }

  // The messages of the run about the child rules of declared keys.
  std::vector<std::string> ChildRuleMessages() const {
    std::vector<std::string> lines;
    for (const std::string& call : host.calls)
      if (call.rfind("message:", 0) == 0 && call.find("declared foreign key refuses") != std::string::npos)
        lines.push_back(call.substr(8));
    return lines;
  }
};

struct tChildRulesCase {
  const char* rules;  // delete, update, insert, update child
  const char* declared;
  std::vector<std::string> named;
};

TEST_P(DeclaredKeyChildRulesTest, ChildRulesTheKeyCannotKeepAreNamed) {
  AddEntity(101, "P");
  AddField(101, 1, {401, "ID", "INT", 0, 0, true, false});
  AddEntity(102, "C");
  AddField(102, 1, {411, "ID", "INT", 0, 0, true, false});
  AddField(102, 2, {412, "P_ID", "INT", 0, 0, false, true});
  AddRelation(301, 101, 102, '1', {{412, 401}}, RuleValues("FK_C", "RRRR"));
  ASSERT_FALSE(HasFailure());
  const std::vector<tChildRulesCase> cases = {
      {"RRRR", "T", {}},
      {"RRIR", "T", {kInsertIgnored}},
      {"RRRI", "T", {kUpdateIgnored}},
      {"RRII", "T", {kInsertIgnored, kUpdateIgnored}},
      {"CCII", "T", {kInsertIgnored, kUpdateIgnored}},
      {"RRRG", "T", {}},  // no change: the RI trigger keeps it
      {"RR  ", "T", {}},  // no rule: the server's own
      {"RRII", "F", {}},  // no declared key: the RI triggers keep the rules
  };
  for (const tChildRulesCase& test : cases) {
    SCOPED_TRACE(std::string(test.rules) + " declared " + test.declared);
    tRef<tDescriptor> relation(model->GetRelationById(301));
    ASSERT_TRUE(relation);
    for (const auto& [name, value] : RuleValues("FK_C", test.rules, test.declared))
      ASSERT_TRUE(put_field_text(relation.Get(), name.c_str(), value.c_str())) << name;
    relation->Flush();
    host.calls.clear();
    scriptHost.asked.clear();
    WantAll(kCrDBCreate);
    const std::string script = read_file(Run("create.sql"));
    EXPECT_EQ(ChildRuleMessages(), test.named) << script;
    EXPECT_EQ(script.find("FOREIGN KEY") != std::string::npos, *test.declared == 'T') << script;
    if (!test.named.empty()) {
      EXPECT_EQ(scriptHost.asked,
                (std::vector<std::string>{"Script Generated with Warnings ! &View|&Submit|Cancel|"}));
    }
  }
}

// The systems of each template script that declares keys: the shared one (MYSQL 5, Firebird) and
// the systems with their own.
INSTANTIATE_TEST_SUITE_P(Systems, DeclaredKeyChildRulesTest,
                         ::testing::Values("MYSQL 5", "FIREBIRD (DIALECT 3)", "ORACLE", "DB2", "INFORMIX",
                                           "MAXDB", "SQL ANYWHERE", "AS400", "JET", "SQL SERVER 2005"),
                         [](const ::testing::TestParamInfo<const char*>& system) {
                           std::string name;
                           for (const char* c = system.param; *c != 0; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
