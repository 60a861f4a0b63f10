#pragma once
// A small MYSQL 5 shop model made the program's way (customers, their orders and their
// profiles), its tables created on a throwaway MariaDB database by the program's own script,
// and rows planted that break each rule of the model once or twice, the server's own checks
// switched off where a planted row needs it. The data-check template then runs over it after
// INIT.TCL, the way the check run runs it, and its problem file is read back.
//
// Planted faults, by rule:
//   CUSTOMER  NAME NULL (3), EMAIL a@x twice (1, 3), STATUS 'X' outside the enumeration (3),
//             no order (3, 4: mandatory children), two profiles (1: unique child)
//   ORDERS    key 10 twice (amounts 5 and 7), a NULL key (amount 3), customer 9 missing
//             (amount 1: orphan), amount -4 against the rule AMOUNT >= 0
// Row 2 of CUSTOMER holds a status of one quote, which the enumeration allows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/engine/statement_slots.h"
#include "odbc/data/check_data_items.h"
#include "odbc/data/check_data_run.h"
#include "tests/codegen/odbc/server_model_fixture.h"

namespace data_check_test {

// What one run of the template left.
struct tCheckResult {
  bool ok = false;
  std::string message;  // the interpreter's result after a failure
  tCheckDataItems problems;
  std::string errors, warnings;
  std::string report;
};

class tDataCheckTest : public server_model::tServerModelTest {
 protected:
  static constexpr const char* kOptions[] = {"CHK_PK",    "CHK_AK",    "CHK_INDEX",  "CHK_NULL",
                                             "CHK_ENUM",  "CHK_CHECK", "CHK_ORPHAN", "CHK_M_CLD",
                                             "CHK_U_CLD", "CHK_DETAIL"};

  // The shop model; every check on but the detailed report.
  void BuildShop() {
    const server_model::tBaseTypes& types = Types();
    customer = Entity("CUSTOMER");
    const int32_t customerId = Field(customer, "ID", types.integer);
    Key(customer, customerId);
    customerName = Field(customer, "NAME", types.varchar, 20);
    Put(customerName, "NULL", "F");
    customerEmail = Field(customer, "EMAIL", types.varchar, 40);
    const int32_t status = Field(customer, "STATUS", types.character, 1);
    Put(status, "ENUMTYPE", "A|Active|I|Inactive|'|Quoted|");
    AlternateKey(customer, "AK_EMAIL", {customerEmail});

    orders = Entity("ORDERS");
    ordersId = Field(orders, "ID", types.integer);
    Key(orders, ordersId);
    const int32_t amount = Field(orders, "AMOUNT", types.integer);
    Rule(amount, "R_AMOUNT", "AMOUNT >= 0");

    profile = Entity("PROFILE");
    Key(profile, Field(profile, "ID", types.integer));

    SetRules("RRRR");
    customerOrders = Relate(customer, orders, '1', "R_CUST_ORD");
    customerProfile = Relate(customer, profile, '1', "R_CUST_PROF");
    for (const int32_t relation : {customerOrders, customerProfile}) {
      const std::vector<int32_t> migrated = MigratedFields(relation);
      ASSERT_EQ(migrated.size(), 1u);
      Put(migrated[0], "NAME", "CUST_ID");
      Put(migrated[0], "TITLE", "CUST_ID");
    }
    // 1-n: every customer has orders; 1-0,1: at most one profile.
    Cardinality(customerOrders, "3");
    Cardinality(customerProfile, "2");
    for (const char* option : kOptions) model->PutSetting(option, "T");
    model->PutSetting("CHK_DETAIL", "F");
  }
  void Cardinality(int32_t relation, const char* code) {
    tRef<tDescriptor> stored(model->GetRelationById(relation));
    ASSERT_TRUE(stored);
    ASSERT_TRUE(put_field_text(stored.Get(), "CARDINAL", code));
    stored->Flush();
  }

  // The model's tables on a new MariaDB database, with the faulty rows; false without a server
  // (the reason in skipReason) or after a failure.
  bool PlantDatabase(const std::string& database) {
    std::string error;
    const std::string script = CreateScript(database + ".sql", error);
    EXPECT_TRUE(error.empty()) << error;
    if (!error.empty()) return false;
    std::string skip;
    if (!RunOnServer(database, script, skip)) {
      skipReason = skip;
      return false;
    }
    model->PutSetting("CONNECT", "maria");
    const bool planted = MariaRun(
        "SET FOREIGN_KEY_CHECKS = 0\n;\nSET SESSION check_constraint_checks = 0\n;\n"
        // A NULL name, a repeated e-mail and duplicate or NULL order keys need the server's
        // constraints gone.
        "ALTER TABLE CUSTOMER MODIFY NAME VARCHAR(20) NULL, DROP INDEX AK_EMAIL\n;\n"
        "ALTER TABLE ORDERS DROP PRIMARY KEY, MODIFY ID INT NULL\n;\n"
        "INSERT INTO CUSTOMER (ID, NAME, EMAIL, STATUS) VALUES (1, 'Ann', 'a@x', 'A'), (2, 'Bob', 'b@x', "
        "''''),"
        " (3, NULL, 'a@x', 'X'), (4, 'Dan', 'd@x', 'I')\n;\n"
        "INSERT INTO ORDERS (ID, AMOUNT, CUST_ID) VALUES (10, 5, 1), (10, 7, 2), (NULL, 3, 1), (12, 1, 9),"
        " (13, -4, 2)\n;\n"
        "INSERT INTO PROFILE (ID, CUST_ID) VALUES (20, 1), (21, 1), (22, 2)\n;\n"
        "SET FOREIGN_KEY_CHECKS = 1\n;\nSET SESSION check_constraint_checks = 1");
    EXPECT_TRUE(planted) << odbc_object()->LastError.Str();
    return planted;
  }

  std::string ProblemFile() const { return temp / "work/DATA_CHK.TXT"; }
  std::string ReportFile() const { return temp / "DATA_CHK.REP"; }
  std::string TemplateFile() { return SystemFolder() + "/DATA_CHK.TCL"; }

  // The template run as the check run runs it: the problem file's path in its variable and
  // named as a file of the run, the report as the model's output file, INIT.TCL, the template,
  // CLEAR.TCL.
  tCheckResult RunCheck(bool setProblemFile = true) {
    tCheckResult result;
    std::filesystem::remove(ProblemFile());
    model->CurrentOutputFile = ReportFile().c_str();
    tTclObj& tcl = Engine();
    if (setProblemFile) tcl.SetVar(tCheckDataRun::kCheckFileVariable, ProblemFile().c_str());
    const tTclObj::tWritableFile problemFile(tcl, ProblemFile().c_str());
    EXPECT_TRUE(tcl.RunInitScript(model.Get())) << tcl.GetResult().Str();
    result.ok = tcl.EvalFile(TemplateFile().c_str(), model.Get());
    if (!result.ok) result.message = tcl.GetResult().Str();
    result.errors = tcl.GetVar("errors").Str();
    result.warnings = tcl.GetVar("warnings").Str();
    tcl.RunClearScript(model.Get());
    free_statement_slots();
    result.problems = read_check_data_file(ProblemFile().c_str());
    std::ifstream reportStream(ReportFile(), std::ios::binary);
    std::ostringstream text;
    text << reportStream.rdbuf();
    result.report = text.str();
    return result;
  }

  // "entity|constraint|object|count" of each problem, in file order.
  static std::vector<std::string> Lines(const tCheckDataItems& problems) {
    std::vector<std::string> lines;
    for (const tCheckDataItem& problem : problems)
      lines.push_back(std::string(problem.entityName.Str()) + "|" + problem.constraint.Str() + "|" +
                      problem.objectName.Str() + "|" + problem.count.Str());
    return lines;
  }

  std::string skipReason;
  int32_t customer = 0, orders = 0, profile = 0;
  int32_t customerName = 0, customerEmail = 0, ordersId = 0;  // field ids
  int32_t customerOrders = 0, customerProfile = 0;
};

}  // namespace data_check_test

// Plants the database or ends the test: skipped without a server, failed after a failure.
#define DATA_CHECK_PLANT_OR_RETURN(database)               \
  do {                                                     \
    if (!PlantDatabase(database)) {                        \
      if (!skipReason.empty()) GTEST_SKIP() << skipReason; \
      return;                                              \
    }                                                      \
  } while (false)
