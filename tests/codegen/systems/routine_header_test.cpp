// Procedures and functions typed as what follows their name, generated for every SQL system that
// keeps them: each gets the CREATE header its system documents (the word for the kind, the name,
// a parameter list only where the system needs one when none is typed), then the typed code; one
// typed whole keeps its own. Where sqlglot reads the dialect (T-SQL), it parses the statements.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "model/dbms_descr.h"
#include "tests/codegen/reference/reference_model.h"
#include "tests/codegen/systems/parser_check.h"
#include "tests/support/script_statements.h"

namespace routine_header_test {

namespace {

// A system, the code typed for a procedure with parameters, one without and a function without,
// the statement each must open with, and the sqlglot dialect of the system ("" where sqlglot
// reads none of its routine statements).
struct tRoutineCase {
  const char* dbms;
  const char* withParameters;
  const char* withParametersHead;
  const char* without;
  const char* withoutHead;
  const char* function;
  const char* functionHead;
  const char* dialect;
};

// Sources, per family: MySQL 5.0 Reference Manual, CREATE PROCEDURE and CREATE FUNCTION (the
// parentheses are required, empty or not); SQL Server Books Online and Adaptive Server Reference
// Manual, CREATE PROCEDURE (parameters follow the name, bare or parenthesised; none: nothing) and
// CREATE FUNCTION (parentheses required); Oracle SQL Reference, CREATE PROCEDURE / FUNCTION (no
// parentheses without parameters); Firebird 3.0 Language Reference, CREATE PROCEDURE / FUNCTION
// (parameter list optional); DB2 SQL Reference and DB2 for i SQL Reference, CREATE PROCEDURE (SQL)
// and CREATE FUNCTION (SQL scalar); Informix Guide to SQL: Syntax, CREATE PROCEDURE / FUNCTION
// (parentheses required); SQL Anywhere SQL Reference, CREATE PROCEDURE / FUNCTION; MaxDB 7.6 SQL
// Reference, CREATE DBPROC[EDURE] and CREATE FUNCTION (parameter list optional).
const tRoutineCase kCases[] = {
    {"MYSQL 5", "(IN A INT)\nSELECT A * 2", "CREATE PROCEDURE `P_WITH`(IN A INT)\nSELECT A * 2", "SELECT 7",
     "CREATE PROCEDURE `P_WITHOUT`()\nSELECT 7", "RETURNS INT DETERMINISTIC RETURN 7",
     "CREATE FUNCTION `F_SEVEN`()\nRETURNS INT DETERMINISTIC RETURN 7", ""},
    {"SQL SERVER 2005", "@A INT AS SELECT @A * 2", "CREATE PROCEDURE \"P_WITH\"\n@A INT AS SELECT @A * 2",
     "AS SELECT 7", "CREATE PROCEDURE \"P_WITHOUT\"\nAS SELECT 7", "RETURNS INT AS BEGIN RETURN 7 END",
     "CREATE FUNCTION \"F_SEVEN\"()\nRETURNS INT AS BEGIN RETURN 7 END", "tsql"},
    {"SQL SERVER 2000", "(@A INT) AS SELECT @A * 2", "CREATE PROCEDURE \"P_WITH\"(@A INT) AS SELECT @A * 2",
     "AS SELECT 7", "CREATE PROCEDURE \"P_WITHOUT\"\nAS SELECT 7", "RETURNS INT AS BEGIN RETURN 7 END",
     "CREATE FUNCTION \"F_SEVEN\"()\nRETURNS INT AS BEGIN RETURN 7 END", "tsql"},
    {"SQL SERVER 7", "@A INT AS SELECT @A * 2", "CREATE PROCEDURE \"P_WITH\"\n@A INT AS SELECT @A * 2",
     "AS SELECT 7", "CREATE PROCEDURE \"P_WITHOUT\"\nAS SELECT 7", nullptr, nullptr, "tsql"},
    {"SQL SERVER", "@A INT AS SELECT @A * 2", "CREATE PROCEDURE \"P_WITH\"\n@A INT AS SELECT @A * 2",
     "AS SELECT 7", "CREATE PROCEDURE \"P_WITHOUT\"\nAS SELECT 7", nullptr, nullptr, "tsql"},
    {"SYBASE", "@A INT AS SELECT @A * 2", "CREATE PROCEDURE \"P_WITH\"\n@A INT AS SELECT @A * 2",
     "AS SELECT 7", "CREATE PROCEDURE \"P_WITHOUT\"\nAS SELECT 7", nullptr, nullptr, "tsql"},
    {"ORACLE", "(A IN NUMBER) IS\nBEGIN\n  NULL;\nEND;", "CREATE PROCEDURE \"P_WITH\"(A IN NUMBER) IS\n",
     "IS\nBEGIN\n  NULL;\nEND;", "CREATE PROCEDURE \"P_WITHOUT\"\nIS\n",
     "RETURN NUMBER IS\nBEGIN\n  RETURN 7;\nEND;", "CREATE FUNCTION \"F_SEVEN\"\nRETURN NUMBER IS\n", ""},
    {"FIREBIRD (DIALECT 3)", "(A INTEGER) RETURNS (N INTEGER) AS\nBEGIN\n  N = A * 2;\n  SUSPEND;\nEND",
     "CREATE PROCEDURE \"P_WITH\"(A INTEGER) RETURNS", "AS\nBEGIN\nEND",
     "CREATE PROCEDURE \"P_WITHOUT\"\nAS\n", "RETURNS INTEGER AS\nBEGIN\n  RETURN 7;\nEND",
     "CREATE FUNCTION \"F_SEVEN\"\nRETURNS INTEGER AS\n", ""},
    {"FIREBIRD", "(A INTEGER) RETURNS (N INTEGER) AS\nBEGIN\n  N = A * 2;\n  SUSPEND;\nEND",
     "CREATE PROCEDURE P_WITH(A INTEGER) RETURNS", "AS\nBEGIN\nEND", "CREATE PROCEDURE P_WITHOUT\nAS\n",
     nullptr, nullptr, ""},
    {"INTERBASE 6 DIALECT 3", "(A INTEGER) RETURNS (N INTEGER) AS\nBEGIN\n  N = A * 2;\n  SUSPEND;\nEND",
     "CREATE PROCEDURE \"P_WITH\"(A INTEGER) RETURNS", "AS\nBEGIN\nEND",
     "CREATE PROCEDURE \"P_WITHOUT\"\nAS\n", nullptr, nullptr, ""},
    {"DB2", "(IN A INTEGER)\nLANGUAGE SQL\nBEGIN\nEND", "CREATE PROCEDURE \"P_WITH\"(IN A INTEGER)\n",
     "LANGUAGE SQL\nBEGIN\nEND", "CREATE PROCEDURE \"P_WITHOUT\"()\nLANGUAGE SQL\n",
     "RETURNS INTEGER\nLANGUAGE SQL\nRETURN 7", "CREATE FUNCTION \"F_SEVEN\"()\nRETURNS INTEGER\n", ""},
    {"AS400", "(IN A INTEGER)\nLANGUAGE SQL\nBEGIN\nEND", "CREATE PROCEDURE \"P_WITH\"(IN A INTEGER)\n",
     "LANGUAGE SQL\nBEGIN\nEND", "CREATE PROCEDURE \"P_WITHOUT\"()\nLANGUAGE SQL\n",
     "RETURNS INTEGER\nLANGUAGE SQL\nRETURN 7", "CREATE FUNCTION \"F_SEVEN\"()\nRETURNS INTEGER\n", ""},
    {"INFORMIX", "(A INT)\n  RETURNING INT;\n  RETURN A * 2;\nEND PROCEDURE",
     "CREATE PROCEDURE P_WITH(A INT)\n", "\n  RETURN;\nEND PROCEDURE", "CREATE PROCEDURE P_WITHOUT()\n",
     "RETURNING INT;\n  RETURN 7;\nEND FUNCTION", "CREATE FUNCTION F_SEVEN()\nRETURNING INT;\n", ""},
    {"SQL ANYWHERE", "(IN A INTEGER)\nBEGIN\n  SELECT A * 2;\nEND",
     "CREATE PROCEDURE \"P_WITH\"(IN A INTEGER)\n", "BEGIN\n  SELECT 7;\nEND",
     "CREATE PROCEDURE \"P_WITHOUT\"()\nBEGIN\n", "RETURNS INTEGER\nBEGIN\n  RETURN 7;\nEND",
     "CREATE FUNCTION \"F_SEVEN\"()\nRETURNS INTEGER\n", ""},
    {"MAXDB", "(IN A INTEGER) AS\n  STOP (A);", "CREATE DBPROC \"P_WITH\"(IN A INTEGER) AS\n",
     "AS\n  STOP (7);", "CREATE DBPROC \"P_WITHOUT\"\nAS\n", "RETURNS INTEGER AS\n  RETURN 7;",
     "CREATE FUNCTION \"F_SEVEN\"\nRETURNS INTEGER AS\n", ""},
};

class RoutineHeaderTest : public server_model::tReferenceModelTest {};

TEST_F(RoutineHeaderTest, EverySystemWritesTheHeaderItDocuments) {
  int32_t round = 0;
  for (const tRoutineCase& test : kCases) {
    SCOPED_TRACE(test.dbms);
    NewModel("Routines" + std::to_string(++round), test.dbms);
    ASSERT_FALSE(HasFatalFailure());
    struct tTyped {
      const char* name;
      const char* type;
      const char* code;
      const char* head;
    };
    std::vector<tTyped> typed = {{"P_WITH", "PROCEDURE", test.withParameters, test.withParametersHead},
                                 {"P_WITHOUT", "PROCEDURE", test.without, test.withoutHead},
                                 // Typed whole: written as typed, whatever the system's header.
                                 {"P_WHOLE", "PROCEDURE", "-- typed whole\nCREATE PROCEDURE P_WHOLE AS x",
                                  "-- typed whole\nCREATE PROCEDURE P_WHOLE AS x"}};
    if (test.function != nullptr) typed.push_back({"F_SEVEN", "FUNCTION", test.function, test.functionHead});
    for (const tTyped& routine : typed)
      AddObject(model->GetProceduresDescr(),
                {{"NAME", routine.name}, {"TYPE", routine.type}, {"ACTION", "C"}, {"CODE", routine.code}});
    std::string error;
    const std::string script = Script("routines.sql", kCrDBCreate, error);
    ASSERT_EQ(error, "");
    for (const tTyped& routine : typed)
      EXPECT_NE(script.find(routine.head), std::string::npos) << routine.name << "\n" << script;
    if (*test.dialect == '\0') continue;
    // The outside parser on the statements of the typed routines (the whole one is no T-SQL).
    const std::string separator =
        tString(tString(model->GetDbmsesDescr()->GetBlockSep(test.dbms)).Trim()).Str();
    std::string parsed;
    for (const std::string& statement : script_statements(script, separator, true))
      if (statement.find("CREATE ") != std::string::npos && statement.find("P_WHOLE") == std::string::npos)
        parsed += statement + "\n" + separator + "\n";
    const parser_check::tParseResult result =
        parser_check::check_with_sqlglot(parsed, separator, test.dialect);
    if (!result.available) {
      std::cout << "[routines " << test.dbms << "] " << result.skipReason << "\n";
      continue;
    }
    EXPECT_TRUE(result.Refused().empty()) << result.output << "\n" << parsed;
    EXPECT_EQ(result.Parsed(), static_cast<int>(typed.size()) - 1) << result.output;
    std::cout << "[routines " << test.dbms << "] " << result.Parsed() << " statements parsed by "
              << result.parser << "\n";
  }
}

}  // namespace

}  // namespace routine_header_test
