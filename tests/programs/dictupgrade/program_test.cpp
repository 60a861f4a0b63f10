// The program as a whole: the run's log, its exit code, a second run that changes nothing, and
// every table it wrote readable by another xBase tool.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/os/path.h"
#include "programs/dictupgrade/upgrade_steps.h"
#include "tests/programs/dictupgrade/upgrade_fixture.h"
#include "tests/support/command_output.h"

namespace dictupgrade_test {
namespace {

using tProgram = tUpgradeFolder;

int run_program() {
  const int status = std::system(DICTUPGRADE_PROGRAM);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void make_installation(tUpgradeFolder& folder) {
  (void)folder;
  const std::vector<tTag> ddmTags = {{"DDM", "D_NAME+STR(NUMBER,5)"}};
  tUpgradeFolder::MakeTable(
      "ddm.dbf", kDdmFields, ddmTags,
      {{{"D_NAME", "DDENT"}, {"NUMBER", "1"}, {"CATEGORY", "I"}, {"NAME", "NAME"}, {"TYPE", "C"}}});
  tUpgradeFolder::MakeTable(
      "old_ddm.dbf", kDdmFields, {},
      {{{"D_NAME", "DDENT"}, {"NUMBER", "9"}, {"CATEGORY", "U"}, {"NAME", "NAME"}, {"TYPE", "N"}},
       {{"D_NAME", "DDENT"}, {"NUMBER", "9"}, {"CATEGORY", "U"}, {"NAME", "OWN"}, {"TYPE", "C"}}});
  tUpgradeFolder::MakeTable("ddtempl.dbf", kTemplateFields, {}, {{{"IDENTIFIER", "1"}, {"I_ELEMENT", "1"}}});
  tUpgradeFolder::MakeTable(
      "old_dtmp.dbf", kTemplateFields, {},
      {{{"IDENTIFIER", "12"}, {"I_ELEMENT", "3"}, {"NAME", "MINE"}, {"TEMPLATE", "set x 1"}}});
  tUpgradeFolder::MakeTable("catalog.dbf", {{"NAME", 'C', 30, 0}, {"DIRECTORY", 'C', 200, 0}},
                            {{"CATALOG", "UPPER(NAME)"}}, {{{"NAME", "SALES"}, {"DIRECTORY", "/m/s"}}});
}

TEST_F(tProgram, LogsWhatItCarriedAndASecondRunChangesNothing) {
  make_installation(*this);
  ASSERT_EQ(run_program(), 0);
  const std::string log = read_file("dictupgrade.log");
  EXPECT_NE(
      log.find(
          "ddm: the user's attribute DDENT.NAME (N 0 0) differs from the shipped one of that name (C 0 0): "
          "kept as NAME1"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("ddtempl: carried the user's entry 12 as 2"), std::string::npos) << log;
  EXPECT_NE(log.find("catalog: rebuilt catalog.dbf"), std::string::npos) << log;
  const std::vector<tRow> ddm = Rows("ddm.dbf");
  const std::vector<tRow> templates = Rows("ddtempl.dbf");
  const std::vector<tRow> catalog = Rows("catalog.dbf");
  EXPECT_EQ(Column("ddm.dbf", "NAME"), (std::vector<std::string>{"NAME", "NAME1", "OWN"}));

  // The second run finds everything carried, the clashing attribute under the name it was given.
  ASSERT_EQ(run_program(), 0);
  EXPECT_EQ(Rows("ddm.dbf"), ddm);
  EXPECT_EQ(Rows("ddtempl.dbf"), templates);
  EXPECT_EQ(Rows("catalog.dbf"), catalog);
}

TEST_F(tProgram, AStepThatFailsIsLoggedAndEndsTheRunWithOne) {
  make_installation(*this);
  // A damaged current template table: the other steps still run.
  write_file(resolve_path(folder_ / "ddtempl.dbf"), "not a table");
  EXPECT_EQ(run_program(), 1);
  const std::string log = read_file("dictupgrade.log");
  EXPECT_NE(log.find("ddtempl: FAILED: cannot open ddtempl.dbf"), std::string::npos) << log;
  EXPECT_NE(log.find("catalog: rebuilt catalog.dbf"), std::string::npos) << log;
}

TEST_F(tProgram, AnotherXbaseToolReadsEveryTableItWrote) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
  }
  make_installation(*this);
  ASSERT_EQ(run_program(), 0);
  for (const char* table : {"ddm.dbf", "ddtempl.dbf", "catalog.dbf", "ocatalog.dbf"}) {
    const std::string printed =
        output_of(std::string("/usr/bin/python3 -c \"import sys; from dbfread import DBF; ") +
                  "print(sum(1 for r in DBF(sys.argv[1], encoding='utf-8')))\" " + table);
    EXPECT_EQ(printed, std::to_string(Rows(table).size()) + "\n") << table;
  }
}

}  // namespace
}  // namespace dictupgrade_test
