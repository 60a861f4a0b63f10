// The reference model generated for every database system the program knows: each run ends with
// the generator's success question, shows no box, and writes a script in which every CREATE
// TABLE has columns, and every statement of which keeps the documented limits of its system
// (tests/codegen/systems/system_limits.h: name lengths, reserved words, UNIQUE over nullable
// columns, declared and self-referencing rules, cycles and second paths of acting keys,
// empty-string tests, CHECK, the system's type names and what a DEFAULT may be). The golden
// scripts the systems' own tests compare with are generated output too, and are read by the
// same rules. The systems' own tests prove what the scripts do; this one proves that no system
// is left without a set.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/objects/base_domain_descr.h"
#include "model/dbms_descr.h"
#include "tests/codegen/reference/reference_model.h"
#include "tests/codegen/systems/golden.h"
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

// Violations of a documented rule that the system's set still commits, each with the reason it
// stands: reported on every run, and the test fails once one no longer occurs (the entry is then
// to go).
struct tKnownFault {
  const char* dbms;
  const char* violation;  // the start of the violation's text
};
// None stands at present.
const std::vector<tKnownFault> kKnownFaults = {};

class AllSystemsScriptTest : public tReferenceModelTest {
 protected:
  std::set<std::string> knownSeen;  // the systems of kKnownFaults whose fault occurred
  // Checks the script against its system's limits; answers the number of statements read.
  std::size_t CheckAgainstLimits(const char* dbms, const std::string& script, const std::string& label = "");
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
  for (const tKnownFault& fault : kKnownFaults)
    EXPECT_EQ(knownSeen.count(fault.dbms), 1u)
        << fault.dbms << " no longer shows the known fault \"" << fault.violation << "\": its entry is to go";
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

// Every base type of every system as a column with a default (a text literal on a text type, a
// number on any other but a date's): the script either keeps the system's rules for that type's
// defaults, or is refused with a clear error. A type taking a list of values (ENUM, SET) has none
// here; each column stands in a table of its own (ORACLE takes one LONG per table).
TEST_F(AllSystemsScriptTest, EveryBaseTypeWithADefaultKeepsItsSystemsRules) {
  int32_t place = 0;
  for (const tSystemCase& system : kSystems) {
    SCOPED_TRACE(system.dbms);
    // A system that refuses a default of a large-object type is tried again without those.
    for (const bool largeDefaults : {true, false}) {
      NewModel("Types" + std::to_string(++place), system.dbms);
      ASSERT_FALSE(HasFatalFailure());
      const tBaseTypes base = base_types_of(system.dbms);
      pTypeObj_tCollect* types = tBaseDomainsDescr::GetDbmsTypes(system.dbms);
      ASSERT_NE(types, nullptr);
      for (int32_t index = 1; index <= types->Count(); ++index) {
        const tTypeObj* type = types->At(index);
        const std::string name = type->name.Str();
        if (name.rfind("ENUM", 0) == 0 || name.rfind("SET", 0) == 0) continue;
        const int32_t table = Entity("T" + std::to_string(index));
        Key(table, Field(table, "ID", base.integer));
        const int32_t column = Field(table, "C" + std::to_string(index), type->identifier, 10);
        const bool text = type->globType == 1 || type->globType == 2 || type->globType == 3;
        const bool date = type->globType >= 10 && type->globType <= 12;
        const bool large = type->globType == 3 || type->globType == 15;  // LONGTEXT, LONGBINARY
        if (!date && (largeDefaults || !large)) Put(column, "E_DEFAULT", text ? "'x'" : "1");
      }
      std::string error;
      const std::string script = Script("types.sql", kCrDBCreate, error);
      if (error.empty()) {
        CheckAgainstLimits(system.dbms, script, "base types");
        break;
      }
      // A refusal names the field whose default the system cannot take.
      EXPECT_NE(error.find("the default of the field"), std::string::npos) << error;
      EXPECT_TRUE(largeDefaults) << error;
    }
  }
}

// The rules themselves: each statement breaks one documented rule of its system and is named,
// the same statement written as the system takes it passes.
TEST(SystemLimitsRules, EachRuleNamesTheStatementThatBreaksIt) {
  const struct {
    const char* dbms;
    const char* wrong;  // breaks the rule
    const char* right;  // the same, as the system takes it
    const char* named;  // a part of the violation's text
  } cases[] = {
      {"MYSQL", "CREATE TABLE t (\n  a INT,\n  CHECK (a > 0)\n)", "CREATE TABLE t (\n  a INT\n)",
       "reads and ignores"},
      {"MYSQL", "CREATE TABLE t (\n  a TEXT DEFAULT 'x'\n)", "CREATE TABLE t (\n  a TEXT DEFAULT NULL\n)",
       "does not take"},
      {"MYSQL", "CREATE TABLE t (\n  a DATE DEFAULT CURRENT_TIMESTAMP\n)",
       "CREATE TABLE t (\n  a TIMESTAMP DEFAULT CURRENT_TIMESTAMP\n)", "takes only on"},
      {"MYSQL 5", "CREATE TABLE t (\n  a INT DEFAULT '0x10'\n)", "CREATE TABLE t (\n  a INT DEFAULT 0x10\n)",
       "written bare"},
      {"MYSQL 5", "CREATE TABLE t (\n  a VARCHAR2(10)\n)", "CREATE TABLE t (\n  a INT(10) UNSIGNED\n)",
       "does not list"},
      {"FIREBIRD (DIALECT 3)", "CREATE TABLE t (\n  a INTEGER DEFAULT (1 + 2)\n)",
       "CREATE TABLE t (\n  a INTEGER DEFAULT 3\n)", "neither a literal"},
      {"INTERBASE 6 DIALECT 3", "CREATE TABLE t (\n  a BIGINT\n)", "CREATE TABLE t (\n  a INTEGER\n)",
       "does not list"},
      {"INTERBASE", "CREATE TABLE t (\n  a INTEGER,\n  CONSTRAINT u UNIQUE (a)\n)",
       "CREATE TABLE t (\n  a INTEGER NOT NULL,\n  CONSTRAINT u UNIQUE (a)\n)", "nullable column"},
      {"SQL SERVER 2005", "CREATE TABLE t (\n  a varchar(0) NULL\n)",
       "CREATE TABLE t (\n  a varchar(max) NULL\n)", "length 0"},
      {"SQL SERVER 7", "CREATE TABLE t (\n  a bigint NULL\n)", "CREATE TABLE t (\n  a int NULL\n)",
       "does not list"},
      {"DB2", "ALTER TABLE t ADD CONSTRAINT FK_PRODUCT_CATEGORY FOREIGN KEY (a) REFERENCES u (a)",
       "ALTER TABLE t ADD CONSTRAINT FK_PRODUCT_CATEGOR FOREIGN KEY (a) REFERENCES u (a)", "longer than 18"},
      {"DB2", "CREATE TABLE t (\n  a TIMESTAMP DEFAULT GETDATE()\n)",
       "CREATE TABLE t (\n  a TIMESTAMP DEFAULT CURRENT TIMESTAMP\n)", "neither a literal"},
      {"INFORMIX", "CREATE TABLE t (\n  a SERIAL DEFAULT 1\n)", "CREATE TABLE t (\n  a SERIAL\n)",
       "does not take"},
      {"INFORMIX", "CREATE TABLE t (\n  a DATE DEFAULT CURRENT YEAR TO SECOND\n)",
       "CREATE TABLE t (\n  a DATETIME YEAR TO SECOND DEFAULT CURRENT YEAR TO SECOND\n)", "takes only on"},
      {"ORACLE", "CREATE TABLE t (\n  a NUMBER(5) DEFAULT NULL NOT NULL\n)",
       "CREATE TABLE t (\n  a NUMBER(5) DEFAULT 0 NOT NULL\n)", "default NULL"},
      {"SQL ANYWHERE", "CREATE TABLE t (\n  a D_PRICE\n)",
       "CREATE DOMAIN D_PRICE numeric(10,2)\n;\nCREATE TABLE t (\n  a D_PRICE\n)", "does not list"},
      {"FOXPRO", "CREATE TABLE T ;\n   (A N(10,0) DEFAULT 0)", "CREATE TABLE T ;\n   (A N(10,0))", "DEFAULT"},
      {"FOXPRO", "CREATE TABLE T ;\n   (A N(10,0) CHECK A > 0)", "CREATE TABLE T ;\n   (A N(10,0))",
       "does not take"},
      {"VFP", "CREATE TABLE T ;\n   (A V(10) NULL, ;\n    B X NULL)",
       "CREATE TABLE T ;\n   (A V(10) NULL, ;\n    B T NULL)", "does not list"},
      {"DBASE III",
       "REPLACE FIELD_NAME WITH \"A\", FIELD_TYPE WITH \"F\", FIELD_LEN WITH 10, FIELD_DEC WITH 2",
       "REPLACE FIELD_NAME WITH \"A\", FIELD_TYPE WITH \"N\", FIELD_LEN WITH 10, FIELD_DEC WITH 2",
       "does not list"},
      {"CLIPPER", "DBCREATE(\"T\", { ;\n   {\"A\", \"G\", 10, 0} })",
       "DBCREATE(\"T\", { ;\n   {\"A\", \"M\", 10, 0} })", "does not list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dbms) + ": " + c.wrong);
    const system_limits::tLimits* limits = system_limits::limits_of(c.dbms);
    ASSERT_NE(limits, nullptr);
    // A case's statements are cut at ";" lines, as the script runner cuts them.
    auto violations = [&](const std::string& script) {
      system_limits::tScriptState state;
      std::vector<std::string> found;
      for (const std::string& statement : script_statements(script, ";", true))
        for (const std::string& violation : system_limits::check_statement(*limits, statement, state))
          found.push_back(violation);
      return found;
    };
    const std::vector<std::string> wrong = violations(c.wrong);
    ASSERT_EQ(wrong.size(), 1u) << ::testing::PrintToString(wrong);
    EXPECT_NE(wrong[0].find(c.named), std::string::npos) << wrong[0];
    EXPECT_EQ(violations(c.right), std::vector<std::string>()) << c.right;
  }
}

// Every golden script of every system (the generated output its own tests compare with: create,
// drop and alteration scripts, the VFP container and its referential-integrity code), read by
// the same rules.
TEST_F(AllSystemsScriptTest, EveryGoldenScriptKeepsItsSystemsLimits) {
  NewModel("Golden", "MYSQL 5");
  ASSERT_FALSE(HasFatalFailure());
  const std::map<std::string, const char*> systems = {{"anywhere", "SQL ANYWHERE"},
                                                      {"as400", "AS400"},
                                                      {"clipper", "CLIPPER"},
                                                      {"db2", "DB2"},
                                                      {"dbase", "DBASE"},
                                                      {"dbase3", "DBASE III"},
                                                      {"foxpro", "FOXPRO"},
                                                      {"informix", "INFORMIX"},
                                                      {"jet", "JET"},
                                                      {"maxdb", "MAXDB"},
                                                      {"oracle", "ORACLE"},
                                                      {"sqlserver", "SQL SERVER"},
                                                      {"sqlserver7", "SQL SERVER 7"},
                                                      {"sqlserver2000", "SQL SERVER 2000"},
                                                      {"sqlserver2005", "SQL SERVER 2005"},
                                                      {"sybase", "SYBASE"},
                                                      {"vfp", "VFP"}};
  std::size_t files = 0;
  for (const auto& folder : std::filesystem::directory_iterator(golden::folder())) {
    if (!folder.is_directory() || folder.path().filename() == "harness") continue;
    const auto system = systems.find(folder.path().filename().string());
    ASSERT_NE(system, systems.end()) << "a golden folder of no known system: " << folder.path();
    std::map<std::string, std::size_t> counts;
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
      if (file.path().extension() == ".messages") continue;
      std::ifstream in(file.path(), std::ios::binary);
      const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      SCOPED_TRACE(file.path().string());
      counts[file.path().filename().string()] =
          CheckAgainstLimits(system->second, script, file.path().filename().string());
      ++files;
    }
    for (const auto& [name, count] : counts) EXPECT_GT(count, 0u) << system->second << " " << name;
  }
  EXPECT_GE(files, 40u);
}

// The script of the reference model read statement by statement (as the script runner cuts it;
// an xBase program command by command) and checked against the documented limits of its system.
std::size_t AllSystemsScriptTest::CheckAgainstLimits(const char* dbms, const std::string& script,
                                                     const std::string& label) {
  const system_limits::tLimits* limits = system_limits::limits_of(dbms);
  EXPECT_NE(limits, nullptr) << "no documented limits for " << dbms;
  EXPECT_NE(system_limits::ddl_rules_of(dbms), nullptr) << "no documented column rules for " << dbms;
  if (limits == nullptr) return 0;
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
    for (const std::string& violation : system_limits::check_statement(*limits, statement, state)) {
      const std::string line = violation + "\n  in: " + statement.substr(0, statement.find('\n'));
      bool known = false;
      for (const tKnownFault& fault : kKnownFaults)
        if (fault.dbms == std::string(dbms) && violation.rfind(fault.violation, 0) == 0) known = true;
      if (known) {
        knownSeen.insert(dbms);
        std::cout << "[limits " << dbms << "] known fault, not mended: " << line << "\n";
      } else {
        violations.push_back(line);
      }
    }
  EXPECT_TRUE(violations.empty()) << dbms << " (" << limits->source << "):\n"
                                  << ::testing::PrintToString(violations);
  std::cout << "[limits " << dbms << (label.empty() ? "" : " " + label) << "] " << statements.size()
            << " statements checked, " << state.columns << " column definitions\n";
  return statements.size();
}

}  // namespace

}  // namespace all_systems_script_test
