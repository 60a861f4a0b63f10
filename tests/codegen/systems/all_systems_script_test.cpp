// The reference model generated for every database system the program knows: each run ends with
// the generator's success question, shows no box, and writes a script in which every CREATE
// TABLE has columns, and every statement of which keeps the documented limits of its system
// (tests/codegen/systems/system_limits.h: name lengths, reserved words, UNIQUE over nullable
// columns, declared and self-referencing rules, cycles and second paths of acting keys,
// empty-string tests). The systems' own tests prove what the scripts do; this one proves that no
// system is left without a set.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/dbms_descr.h"
#include "tests/codegen/reference/reference_model.h"
#include "tests/codegen/systems/system_limits.h"
#include "tests/support/script_statements.h"

namespace all_systems_script_test {

namespace {

using namespace server_model;

// A system and how the reference model is reduced for it.
struct tSystemCase {
  const char* dbms;
  bool plainNames;                           // the system quotes no names
  bool keywordDefaults = true;               // it takes CURRENT_DATE and CURRENT_TIMESTAMP as defaults
  std::vector<std::string> typesApart = {};  // base types a table holds one of at most
};

const tSystemCase kSystems[] = {
    {"MYSQL", false, false},
    {"MYSQL 5", false},
    {"FIREBIRD", true},
    {"FIREBIRD (DIALECT 3)", false},
    {"INTERBASE", true},
    {"INTERBASE 6 DIALECT 1", true},
    {"INTERBASE 6 DIALECT 3", false},
    {"INTERBASE (DIALECT 3)", false},
    {"SQL SERVER", false},
    {"SQL SERVER 7", false},
    {"SQL SERVER 2000", false},
    {"SQL SERVER 2005", false},
    {"SYBASE", false},
    {"SQL ANYWHERE", false},
    {"ORACLE", false, true, {"LONG RAW"}},  // one LONG or LONG RAW per table
    {"DB2", false},
    {"INFORMIX", true},
    {"MAXDB", false},
    {"AS400", false},
    {"JET", false},
    {"VFP", true},
    {"FOXPRO", true},
    {"DBASE", true},
    {"DBASE III", true},
    {"CLIPPER", true},
};

class AllSystemsScriptTest : public tReferenceModelTest {
 protected:
  void CheckAgainstLimits(const char* dbms, const std::string& script);
};

TEST_F(AllSystemsScriptTest, EverySystemGeneratesTheReferenceModel) {
  const std::regex emptyTable(R"(CREATE\s+TABLE\s+[^\s(]+\s*\(\s*\))", std::regex::icase);
  int32_t place = 0;
  for (const tSystemCase& system : kSystems) {
    SCOPED_TRACE(system.dbms);
    tReferenceOptions options;
    options.plainNames = system.plainNames;
    options.keywordDefaults = system.keywordDefaults;
    options.typesApart = system.typesApart;
    options.objects = true;
    BuildReference("Ref" + std::to_string(++place), system.dbms, options);
    if (HasFatalFailure()) return;
    options.nameLength = system_name_length(model.Get(), system.dbms);
    if (options.nameLength > 0 && options.nameLength < 20) {
      // A system of short names: the model again, with the names it holds.
      entities.clear();
      relations.clear();
      BuildReference("Ref" + std::to_string(++place), system.dbms, options);
      if (HasFatalFailure()) return;
    }
    scriptHost.asked.clear();
    const std::size_t shown = boxes.Shown().size();
    std::string error;
    const std::string script = Script("create.sql", kCrDBCreate, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(boxes.Shown().size(), shown) << "a box shown";
    // A run whose templates told the designer something (a rule a trigger keeps instead of the
    // key) ends "with Warnings"; both endings are a finished script.
    EXPECT_EQ(scriptHost.asked.size(), 1u);
    if (scriptHost.asked.size() != 1) continue;
    EXPECT_TRUE(scriptHost.asked[0] == "Script Successfully Generated ! &View|&Submit|Cancel|" ||
                scriptHost.asked[0] == "Script Generated with Warnings ! &View|&Submit|Cancel|")
        << scriptHost.asked[0];
    EXPECT_NE(script.find_first_not_of(" \t\r\n"), std::string::npos) << "an empty script";
    EXPECT_FALSE(std::regex_search(script, emptyTable)) << script;
    CheckAgainstLimits(system.dbms, script);
  }
}

// Four tables whose cascading keys reach D from A by two paths (A to B and C, both to D): every
// system's script keeps its limits, a server that takes no second path of acting keys among them.
TEST_F(AllSystemsScriptTest, ADiamondOfCascadingKeysKeepsEverySystemsLimits) {
  int32_t place = 0;
  for (const tSystemCase& system : kSystems) {
    SCOPED_TRACE(system.dbms);
    NewModel("Diamond" + std::to_string(++place), system.dbms);
    ASSERT_FALSE(HasFatalFailure());
    CascadeDiamond("C", "C");
    ASSERT_FALSE(HasFatalFailure());
    std::string error;
    const std::string script = Script("diamond.sql", kCrDBCreate, error);
    EXPECT_EQ(error, "");
    CheckAgainstLimits(system.dbms, script);
  }
}

// The script of the reference model read statement by statement (as the script runner cuts it;
// an xBase program command by command) and checked against the documented limits of its system.
void AllSystemsScriptTest::CheckAgainstLimits(const char* dbms, const std::string& script) {
  const system_limits::tLimits* limits = system_limits::limits_of(dbms);
  ASSERT_NE(limits, nullptr) << "no documented limits for " << dbms;
  std::vector<std::string> statements;
  if (limits->emptyAlwaysEqual) {
    // An xBase program: a command ends at a line that does not end with the continuation ";".
    std::string command;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      command += line + "\n";
      const std::size_t last = line.find_last_not_of(" \t\r");
      if (last != std::string::npos && line[last] == ';') continue;
      if (command.find_first_not_of(" \t\r\n") != std::string::npos && command[0] != '*')
        statements.push_back(command);
      command.clear();
    }
  } else {
    const std::string separator = tString(tString(model->GetDbmsesDescr()->GetBlockSep(dbms)).Trim()).Str();
    statements = script_statements(script, separator, true);
  }
  system_limits::tScriptState state;
  std::vector<std::string> violations;
  for (const std::string& statement : statements)
    for (const std::string& violation : system_limits::check_statement(*limits, statement, state))
      violations.push_back(violation + "\n  in: " + statement.substr(0, statement.find('\n')));
  EXPECT_TRUE(violations.empty()) << dbms << " (" << limits->source << "):\n"
                                  << ::testing::PrintToString(violations);
  std::cout << "[limits " << dbms << "] " << statements.size() << " statements checked\n";
}

}  // namespace

}  // namespace all_systems_script_test
