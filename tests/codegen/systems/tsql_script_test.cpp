// The T-SQL systems (SQL SERVER, SQL SERVER 7, SQL SERVER 2000, SQL SERVER 2005, SYBASE): the
// reference model's create and drop scripts, checked statement by statement by sqlglot (tsql)
// and node-sql-parser (transactsql) and compared with the golden scripts beside the tests. No
// server of these systems runs here: what the parsers cannot take is named per statement below
// and reviewed in the golden scripts.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "codegen/ddl/crdb_set.h"
#include "model/script_services.h"
#include "sync/compare/compare_frame.h"
#include "tests/codegen/reference/reference_alter.h"
#include "tests/codegen/systems/golden.h"
#include "tests/codegen/systems/parser_check.h"

namespace tsql_script_test {

namespace {

using namespace server_model;
using parser_check::tKnownGap;
using parser_check::tParseResult;

struct tTsqlSystem {
  const char* dbms;
  const char* folder;  // of the golden scripts
};

const tTsqlSystem kSystems[] = {
    {"SQL SERVER", "sqlserver"},
    {"SQL SERVER 7", "sqlserver7"},
    {"SQL SERVER 2000", "sqlserver2000"},
    {"SQL SERVER 2005", "sqlserver2005"},
    {"SYBASE", "sybase"},
};

// The statements the parsers cannot take although the servers document them; these are reviewed
// in the golden scripts instead.
const std::vector<tKnownGap> kGaps = {
    {"sqlglot", R"(^-- [^\n]*\nSET QUOTED_IDENTIFIER ON$)", "sqlglot 10.6 keeps SET options as raw commands"},
    {"sqlglot", R"(^EXEC sp_addtype )", "sqlglot 10.6's T-SQL has no EXEC statement"},
    {"sqlglot", R"(^CREATE TYPE "[^"]+" FROM )", "sqlglot 10.6 keeps CREATE TYPE ... FROM as a raw command"},
    {"sqlglot", R"(^CREATE TRIGGER )", "sqlglot 10.6 keeps a trigger (T-SQL control flow) as a raw command"},
    {"sqlglot", R"(^IF EXISTS \()", "sqlglot 10.6's T-SQL has no IF statement"},
    {"sqlglot", R"(^ALTER TABLE "[^"]+" (ALTER COLUMN|MODIFY) )",
     "sqlglot 10.6 reads no change of a column's type (ALTER COLUMN; Sybase's MODIFY)"},
    {"sqlglot", R"(^ALTER TABLE "[^"]+" (ADD DEFAULT [^\n]* FOR|REPLACE) ")",
     "sqlglot 10.6 reads no default of a present column (ADD DEFAULT ... FOR; Sybase's REPLACE)"},
    {"sqlglot", R"(^DECLARE @dalvo_default )", "sqlglot 10.6 keeps T-SQL variables and IF as raw commands"},
    {"sqlglot", R"(^DROP INDEX "[^"]+" ON ")", "sqlglot 10.6 reads no DROP INDEX ... ON"},
    {"sqlglot", R"(^ALTER TABLE "[^"]+" DROP CONSTRAINT "[^"]+"$)", "sqlglot 10.6 reads no DROP CONSTRAINT"},
    {"node-sql-parser", R"(^ALTER TABLE "[^"]+" DROP CONSTRAINT "[^"]+"$)",
     "it reads no quoted name in DROP CONSTRAINT (brackets neither)"},
    {"node-sql-parser", R"(^CREATE TRIGGER )", "its T-SQL has no CREATE TRIGGER ... FOR ... AS"},
    {"node-sql-parser", R"(^DECLARE @dalvo_default )", "it reads no DECLARE of several variables"},
    {"node-sql-parser", R"(^DROP INDEX "[^"]+"\."[^"]+"$)",
     "its DROP INDEX takes only the form ... ON table"},
    {"node-sql-parser", R"(^ALTER TABLE "[^"]+" (MODIFY|REPLACE) ")", "it has no Sybase MODIFY or REPLACE"},
    {"node-sql-parser", R"(^ALTER TABLE "[^"]+" ADD CONSTRAINT "[^"]+" FOREIGN KEY )",
     "its ALTER TABLE ... ADD CONSTRAINT takes no FOREIGN KEY"},
    {"node-sql-parser", R"(^CREATE VIEW "[^"]+" AS\n)", "it reads no quoted view name (brackets neither)"},
    {"node-sql-parser", R"(^CREATE PROCEDURE ")", "it reads no quoted procedure name (brackets neither)"},
    {"node-sql-parser", R"(^CREATE TABLE "[^"]+" \([\s\S]*" image NULL)", "it knows no image type"},
    {"node-sql-parser", R"(^(EXEC sp_addtype|CREATE TYPE) )",
     "it has no EXEC of a procedure and no CREATE TYPE"},
    {"node-sql-parser",
     R"(^IF EXISTS \([^\n]*\n  (DROP TRIGGER|DROP TYPE|EXEC sp_droptype|ALTER TABLE "[^"]+" DROP CONSTRAINT) )",
     "it has no DROP TRIGGER, DROP TYPE or EXEC of a procedure, nor a quoted name in DROP CONSTRAINT"},
};

const char* const kProcedure = "CREATE PROCEDURE \"P_ORDER_COUNT\" AS\n  SELECT COUNT(*) FROM \"ORDER\"";

class TsqlScriptTest : public tReferenceAlterTest {
 protected:
  void Build(const tTsqlSystem& system) {
    tReferenceOptions reduced;
    reduced.objects = true;
    reduced.procedureCode = kProcedure;
    entities.clear();
    relations.clear();
    BuildReference(std::string("Ref ") + system.folder, system.dbms, reduced);
    if (HasFatalFailure()) return;
    // A new relationship takes only the rules its system declares (none here: the triggers keep
    // them all), so its migrated fields stay NOT NULL as the parent's key is; a designer who
    // then sets a rule that sets null makes them take nulls.
    for (const char* name : {"FK_SHIPMENT_LINE", "FK_EMPLOYEE_MANAGER"})
      for (const int32_t field : MigratedFields(relations.at(name))) Put(field, "NULL", "T");
  }
  // The script of the action; the run ends with the generator's question (with warnings where
  // the messages window got lines: the keys a version cannot declare, a view's order).
  std::string Generate(const std::string& name, int32_t action) {
    scriptHost.asked.clear();
    std::string error;
    const std::string script = Script(name, action, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(scriptHost.asked.size(), 1u);
    if (scriptHost.asked.size() == 1) {
      EXPECT_TRUE(scriptHost.asked[0] == "Script Successfully Generated ! &View|&Submit|Cancel|" ||
                  scriptHost.asked[0] == "Script Generated with Warnings ! &View|&Submit|Cancel|")
          << scriptHost.asked[0];
    }
    return script;
  }
};

// Every statement of the create and drop scripts parses, or is a known gap of that parser; the
// scripts are the golden ones. The counts go to the test's output (and the report).
TEST_F(TsqlScriptTest, ReferenceModelScriptsParseAndMatchTheGoldenOnes) {
  std::vector<bool> needed(kGaps.size(), false);
  bool checked = false;
  for (const tTsqlSystem& system : kSystems) {
    SCOPED_TRACE(system.dbms);
    Build(system);
    if (HasFatalFailure()) return;
    std::vector<std::pair<std::string, std::string>> scripts = {
        {"create.sql", Generate("create.sql", kCrDBCreate)}, {"drop.sql", Generate("drop.sql", kCrDBDrop)}};
    // The alter script that brings a database made by the create script to the changed model.
    const std::vector<tTableSnapshot> database = Snapshot();
    ChangeReference();
    if (HasFatalFailure()) return;
    std::string error;
    const std::string alter = AlterScript(database, "alter.sql", error);
    if (std::string(system.dbms) == "SQL SERVER") {
      // Its ALTER TABLE adds columns and constraints and drops constraints, nothing else: the
      // script is refused, naming the first change it cannot make without losing rows.
      EXPECT_NE(
          error.find("SQL SERVER cannot change the type or nullability of the column ADDRESS.CITY in place"),
          std::string::npos)
          << error;
    } else {
      EXPECT_EQ(error, "");
      // Dropping OLD_LOG, a table only the database has, touches no foreign key of the model's
      // tables; the one key dropped is the one whose rule changed, where a key declares it.
      const std::regex keyDrop(R"re(DROP CONSTRAINT "(FK_[A-Z_]+)")re");
      std::vector<std::string> dropped;
      for (std::sregex_iterator at(alter.begin(), alter.end(), keyDrop), end; at != end; ++at)
        dropped.push_back((*at)[1]);
      EXPECT_EQ(dropped, std::string(system.dbms) == "SQL SERVER 2005"
                             ? std::vector<std::string>{"FK_NOTE_CUSTOMER"}
                             : std::vector<std::string>{});
      EXPECT_NE(alter.find("DROP TABLE \"OLD_LOG\""), std::string::npos);
      scripts.emplace_back("alter.sql", alter);
    }
    for (const auto& [name, script] : scripts) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(golden::matches(std::string(system.folder) + "/" + name, script));
      const std::vector<std::string> statements = parser_check::split_script(script, "GO");
      EXPECT_FALSE(statements.empty());
      std::string counts;
      for (const tParseResult& result :
           {parser_check::check_with_sqlglot(script, "GO", "tsql"),
            parser_check::check_with_node_sql_parser(script, "GO", "transactsql")}) {
        if (!result.available) {
          counts += " " + result.skipReason;
          continue;
        }
        checked = true;
        const std::vector<bool> used = parser_check::expect_parsed_or_known(result, kGaps, false);
        for (std::size_t gap = 0; gap < used.size(); ++gap) needed[gap] = needed[gap] || used[gap];
        counts += ", " + result.parser + " parsed " + std::to_string(result.Parsed()) + " (refused " +
                  std::to_string(result.Refused().size()) + ")";
      }
      std::cout << system.dbms << " " << name << ": " << statements.size() << " statements" << counts << "\n";
    }
  }
  if (!checked) GTEST_SKIP() << "neither parser is installed";
  for (std::size_t gap = 0; gap < kGaps.size(); ++gap)
    EXPECT_TRUE(needed[gap]) << "no statement needs the known gap /" << kGaps[gap].pattern << "/ any more";
}

}  // namespace

namespace {

// What differs between the versions, on the reference model with a descending index added: the
// foreign key whose parent cascades an update (declared from 2000 on; before, the triggers keep
// it and the key is not declared, since the server checks a key before its triggers run), the
// form of RAISERROR, Unicode literals, a domain, and a descending index member (kept from 2000
// on, ascending before with a line in the messages window).
struct tVersionCase {
  const char* dbms;
  bool cascadeDeclared;
  const char* refusal;  // the start of a RAISERROR of the RI triggers
  const char* domain;
  bool descendingKept;
};

const tVersionCase kVersionCases[] = {
    {"SQL SERVER", false, "RAISERROR ('FK_", "EXEC sp_addtype 'D_AMOUNT', 'decimal(12,2)', 'NULL'", false},
    {"SQL SERVER 7", false, "RAISERROR (N'FK_", "EXEC sp_addtype N'D_AMOUNT', N'decimal(12,2)', N'NULL'",
     false},
    {"SQL SERVER 2000", true, "RAISERROR (N'FK_", "EXEC sp_addtype N'D_AMOUNT', N'decimal(12,2)', N'NULL'",
     true},
    {"SQL SERVER 2005", true, "RAISERROR (N'FK_", "CREATE TYPE \"D_AMOUNT\" FROM decimal(12,2) NULL", true},
    {"SYBASE", false, "RAISERROR 20001 'FK_", "EXEC sp_addtype 'D_AMOUNT', 'decimal(12,2)', 'NULL'", true},
};

TEST_F(TsqlScriptTest, VersionsDifferWhereTheServersDo) {
  for (const tVersionCase& test : kVersionCases) {
    SCOPED_TRACE(test.dbms);
    Build({test.dbms, ""});
    if (HasFatalFailure()) return;
    const int32_t order = entities.at("ORDER");
    AddIndex(order, model->PeekId(ID_IDX), 0, "IX_ORDER_NEWEST", "", false,
             {{FieldId(order, "ORDERED"), true}});
    const std::size_t calls = host.calls.size();
    const std::string script = Generate("create.sql", kCrDBCreate);
    std::vector<std::string> messages;
    for (std::size_t at = calls; at < host.calls.size(); ++at)
      if (host.calls[at].rfind("message:", 0) == 0) messages.push_back(host.calls[at]);
    const bool cascadeDeclared =
        script.find(
            "CONSTRAINT \"FK_ORDER_CUSTOMER\" FOREIGN KEY (\"CUSTOMER_ID\") "
            "REFERENCES \"Customer\" (\"ID\") ON UPDATE CASCADE") != std::string::npos;
    EXPECT_EQ(cascadeDeclared, test.cascadeDeclared);
    EXPECT_EQ(script.find("FK_ORDER_CUSTOMER\" FOREIGN KEY") != std::string::npos, test.cascadeDeclared);
    // The update of Customer carries the key to ORDER in the trigger where no key declares it.
    const bool triggerCascades =
        script.find("UPDATE \"ORDER\" SET \"CUSTOMER_ID\" = i.\"ID\"") != std::string::npos;
    EXPECT_EQ(triggerCascades, std::string(test.dbms) != "SQL SERVER 2005");
    EXPECT_NE(script.find(test.refusal), std::string::npos);
    EXPECT_NE(script.find(test.domain), std::string::npos);
    EXPECT_EQ(
        script.find("CREATE INDEX \"IX_ORDER_NEWEST\" ON \"ORDER\" (\"ORDERED\" DESC)") != std::string::npos,
        test.descendingKept);
    const bool orderMessage =
        std::find(messages.begin(), messages.end(),
                  std::string("message:IX_ORDER_NEWEST: ") + test.dbms +
                      " keeps index members ascending only; the index is created ascending") !=
        messages.end();
    EXPECT_EQ(orderMessage, !test.descendingKept);
    // A view keeps no order on any of them.
    EXPECT_EQ(script.find("ORDER BY"), std::string::npos);
  }
}

// Names go into the statements only quoted and texts only as literals: a table named with a
// double quote, an apostrophe and a percent sign keeps the script's statements where the runner
// splits them, its guards compare it as a literal, and the RI triggers' texts take it with the
// percent doubled (RAISERROR reads its text as a format).
TEST_F(TsqlScriptTest, NamesAndTextsGoInOnlyQuoted) {
  Build({"SQL SERVER 2000", ""});
  if (HasFatalFailure()) return;
  const std::string odd = "Cu\"st'o%mer";
  tRef<tEntityDescr> customer(new_entity_by_id(model.Get(), entities.at("Customer")));
  ASSERT_TRUE(customer);
  ASSERT_TRUE(put_field_text(customer.Get(), "NAME", odd.c_str()));
  customer->Flush();
  const std::string create = Generate("create.sql", kCrDBCreate);
  const std::string drop = Generate("drop.sql", kCrDBDrop);
  EXPECT_NE(create.find("CREATE TABLE \"Cu\"\"st'o%mer\" ("), std::string::npos);
  EXPECT_NE(
      create.find("RAISERROR (N'FK_ORDER_CUSTOMER: rows of ORDER refer to the Cu\"st''o%%mer row', 16, 1)"),
      std::string::npos);
  EXPECT_NE(drop.find("name = N'Cu\"st''o%mer' AND type IN ('U')"), std::string::npos);
  EXPECT_NE(drop.find("DROP TABLE \"Cu\"\"st'o%mer\""), std::string::npos);
  for (const std::string& script : {create, drop}) {
    // Every GO line is a separator the runner finds: as many statements as GO lines.
    std::size_t separators = 0;
    for (std::size_t at = script.find("\nGO\n"); at != std::string::npos; at = script.find("\nGO\n", at + 1))
      ++separators;
    EXPECT_EQ(parser_check::split_script(script, "GO").size(), separators);
  }
}

// Refusals, each naming what it refuses: a procedure whose code holds a line of only GO (the
// runner would cut it there), a counter Sybase cannot number, and the changes of a column SQL
// SERVER (6.5) cannot make in place.
TEST_F(TsqlScriptTest, RefusesWhatTheScriptCannotHold) {
  tReferenceOptions reduced;
  reduced.objects = true;
  reduced.procedureCode = "CREATE PROCEDURE \"P_ORDER_COUNT\" AS\nSELECT 1\n  go \nSELECT 2";
  BuildReference("Ref go", "SQL SERVER 2000", reduced);
  if (HasFatalFailure()) return;
  std::string error;
  Script("create.sql", kCrDBCreate, error);
  EXPECT_NE(error.find("a statement holds a line of only \"GO\""), std::string::npos) << error;

  Build({"SYBASE", ""});
  if (HasFatalFailure()) return;
  const int32_t allTypes = entities.at("ALL_TYPES");
  Put(FieldId(allTypes, "T_int"), "COUNTER", "T");
  Script("create.sql", kCrDBCreate, error);
  EXPECT_NE(error.find("the counter ALL_TYPES.T_int has the type int: Sybase numbers only numeric(n,0)"),
            std::string::npos)
      << error;

  Build({"SQL SERVER 2005", ""});
  if (HasFatalFailure()) return;
  Put(FieldId(entities.at("ALL_TYPES"), "T_int"), "COUNTER", "T");
  EXPECT_NE(Generate("create.sql", kCrDBCreate).find("\"T_int\" int IDENTITY NOT NULL,"), std::string::npos);
}

// The servers refuse a key whose rules act when it makes a second path of such keys from one
// table to another (here A to D through B and through C): the last such key of the diamond is not
// declared and keeps its rule by triggers, also on 2005, whose triggers otherwise keep no rule
// beside a declared key; the messages window names it, the other keys cascade.
TEST_F(TsqlScriptTest, ASecondPathOfCascadingKeysIsNotDeclaredWithItsRule) {
  for (const char* dbms : {"SQL SERVER 2000", "SQL SERVER 2005"}) {
    SCOPED_TRACE(dbms);
    NewModel(std::string("Paths ") + dbms, dbms);
    ASSERT_FALSE(HasFatalFailure());
    model->PutSetting("TRIG_CODE", "T");
    CascadeDiamond("C", "R");
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t calls = host.calls.size();
    const std::string create = Generate("paths.sql", kCrDBCreate);
    std::vector<std::string> messages;
    for (std::size_t at = calls; at < host.calls.size(); ++at)
      if (host.calls[at].rfind("message:FK_D_C: ", 0) == 0) messages.push_back(host.calls[at]);
    for (const char* kept : {"FK_B_A", "FK_C_A", "FK_D_B"})
      EXPECT_NE(create.find(std::string("\"") + kept + "\" FOREIGN KEY"), std::string::npos) << kept;
    EXPECT_EQ(std::regex_search(create, std::regex(R"(FK_[A-D]_[A-D]" FOREIGN KEY [^\n]*ON DELETE CASCADE)")),
              true);
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_NE(messages[0].find("a cycle or a second path of cascading keys"), std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("its triggers keep its rules"), std::string::npos) << messages[0];
    EXPECT_EQ(create.find("\"FK_D_C\" FOREIGN KEY"), std::string::npos) << create;
    // The delete trigger of C removes its D rows; on 2005 no other trigger does (the declared
    // FK_D_B cascades by itself there).
    const std::size_t trigger = create.find("CREATE TRIGGER \"T_D_C\"");
    ASSERT_NE(trigger, std::string::npos) << create;
    EXPECT_NE(create.find("DELETE FROM \"D\"", trigger), std::string::npos) << create;
    if (std::string(dbms) == "SQL SERVER 2005") {
      EXPECT_EQ(create.find("DELETE FROM \"D\""), create.rfind("DELETE FROM \"D\"")) << create;
    }
  }
}

// A domain is dropped and created while the tables using it still stand (the domains come first):
// the servers drop no type in use and change none, so a present type is kept (said in the
// messages window) and a missing one created.
TEST_F(TsqlScriptTest, ADomainInUseIsKeptWhenDroppedAndCreated) {
  const std::pair<const char*, const char*> cases[] = {
      {"SQL SERVER 2000",
       "IF NOT EXISTS (SELECT 1 FROM systypes WHERE usertype > 100 AND name = N'D_AMOUNT')\n  EXEC "
       "sp_addtype "
       "N'D_AMOUNT', N'decimal(12,2)', N'NULL'\nGO\n"},
      {"SQL SERVER 2005",
       "IF NOT EXISTS (SELECT 1 FROM sys.types WHERE is_user_defined = 1 AND name = N'D_AMOUNT' AND "
       "schema_id = "
       "SCHEMA_ID())\n  CREATE TYPE \"D_AMOUNT\" FROM decimal(12,2) NULL\nGO\n"},
  };
  for (const auto& [dbms, statement] : cases) {
    SCOPED_TRACE(dbms);
    Build({dbms, ""});
    if (HasFatalFailure()) return;
    const std::size_t calls = host.calls.size();
    const std::string script = Generate("drop_create.sql", kCrDBDropCreate);
    EXPECT_NE(script.find(statement), std::string::npos) << script.substr(0, 400);
    EXPECT_EQ(script.find("sp_droptype"), std::string::npos);
    EXPECT_EQ(script.find("DROP TYPE"), std::string::npos);
    const std::string said = std::string("message:D_AMOUNT: ") + dbms +
                             " changes no data type and drops none in use: a present type is kept as it is";
    EXPECT_NE(std::find(host.calls.begin() + static_cast<std::ptrdiff_t>(calls), host.calls.end(), said),
              host.calls.end());
  }
}

}  // namespace

namespace {

// The comparison of a column's default (the synchronisation): a default the server keeps in its
// own form of the same value leaves no difference (the model takes the server's text); another
// value stays a difference.
struct tDefaultCompareCase {
  const char* dbms;
  const char* model;
  const char* server;
  bool same;
};

const tDefaultCompareCase kDefaultCompareCases[] = {
    {"SQL SERVER 2005", "2", "((2))", true},
    {"SQL SERVER 2005", "2", "((3))", false},
    {"SQL SERVER 2005", "'N'", "(N'N')", true},
    {"SQL SERVER 2005", "N", "('N')", true},  // bare text of an older model: a literal
    {"SQL SERVER 2005", "'a b'", "('ab')", false},
    {"SQL SERVER 2005", "'O''Brien'", "('O''Brien')", true},
    {"SQL SERVER 2005", "CURRENT_TIMESTAMP", "(getdate())", true},
    {"SQL SERVER 2005", "-1.5", "((-1.5))", true},
    {"SQL SERVER 2005", "NULL", "", true},
    {"SQL SERVER 2005", "", "((0))", false},
    {"SYBASE", "'N'", "'N'", true},
    {"SYBASE", "CURRENT_TIMESTAMP", "getdate()", true},
};

TEST_F(TsqlScriptTest, DefaultsCompareByValue) {
  std::string built;
  for (const tDefaultCompareCase& test : kDefaultCompareCases) {
    SCOPED_TRACE(std::string(test.dbms) + ": " + test.model + " / " + test.server);
    if (built != test.dbms) {
      Build({test.dbms, ""});
      if (HasFatalFailure()) return;
      built = test.dbms;
    }
    tTemplateEngine* previous = set_template_engine(&Engine());
    tString modelValue(test.model);
    tString databaseValue(test.server);
    {
      tCompareEngine prepared(model.Get(), true);
      EXPECT_TRUE(prepared.IsReady());
      EXPECT_TRUE(model->RunCompareTemplate("FIELD", "E_DEFAULT", "Field", modelValue, databaseValue));
    }
    set_template_engine(previous);
    EXPECT_EQ(std::string(databaseValue.Str()), test.server);
    EXPECT_EQ(std::string(modelValue.Str()), test.same ? test.server : test.model);
  }
}

}  // namespace

namespace {

// The existence tests and the catalog readers, filled in as the program fills them (values with
// quotes and a percent sign), are statements sqlglot's T-SQL takes, one per kind each system has.
TEST_F(TsqlScriptTest, ExistenceTestsAndCatalogReadersParse) {
  const std::vector<std::string> kinds = {"TABLE", "VIEW", "PROCEDURE",  "FUNCTION", "TRIGGER", "FIELD",
                                          "INDEX", "AK",   "CONSTRAINT", "FK",       "DOMAIN"};
  const std::vector<tString> values = {"dbo", "O'Brien", "Cust\"o%mer", "PARENT"};
  bool checked = false;
  for (const tTsqlSystem& system : kSystems) {
    SCOPED_TRACE(system.dbms);
    Build(system);
    if (HasFatalFailure()) return;
    std::string script;
    std::vector<std::string> missing;
    for (const std::string& kind : kinds) {
      const std::string code = model->GetDdlTemplate(system.dbms, kind.c_str(), "EXIST", "", "").Str();
      if (code.find_first_not_of(" \t\r\n") == std::string::npos) {
        missing.push_back(kind);
        continue;
      }
      tString statement;
      ASSERT_TRUE(tOdbcObj::Format(code.c_str(), values, statement)) << kind;
      EXPECT_NE(std::string(statement.Str()).find("'O''Brien'"), std::string::npos) << kind;
      script += std::string(statement.Str()) + "\nGO\n";
    }
    // FUNCTION only where the system has user functions.
    const bool functions =
        std::string(system.dbms) == "SQL SERVER 2000" || std::string(system.dbms) == "SQL SERVER 2005";
    EXPECT_EQ(missing, functions ? std::vector<std::string>{} : std::vector<std::string>{"FUNCTION"});
    // The domains' catalog reader, where the system has one (the older servers' type tables hold
    // no base type a user type can be joined to alone).
    const std::string reader = model->GetDdlTemplate(system.dbms, "DOMAIN", "GET", "", "").Str();
    const bool readsDomains =
        std::string(system.dbms) != "SQL SERVER" && std::string(system.dbms) != "SYBASE";
    EXPECT_EQ(reader.find("SELECT ") == 0, readsDomains);
    if (readsDomains) {
      tString statement;
      ASSERT_TRUE(tOdbcObj::Format(reader.c_str(), {"dbo", "D_%"}, statement));
      script += std::string(statement.Str()) + "\nGO\n";
    }
    // The views' and triggers' readers (2005, whose catalog keeps a module's text).
    int readers = readsDomains ? 1 : 0;
    for (const auto& [kind, filled] : std::vector<std::pair<std::string, std::vector<tString>>>{
             {"VIEW", {"dbo", "V_%"}}, {"TRIGGER", {"dbo", "O'Brien", "T_%"}}}) {
      const std::string code = model->GetDdlTemplate(system.dbms, kind.c_str(), "GET", "", "").Str();
      EXPECT_EQ(code.find("SELECT ") == 0, std::string(system.dbms) == "SQL SERVER 2005") << kind;
      if (code.find("SELECT ") != 0) continue;
      tString statement;
      ASSERT_TRUE(tOdbcObj::Format(code.c_str(), filled, statement)) << kind;
      script += std::string(statement.Str()) + "\nGO\n";
      ++readers;
    }
    const tParseResult result = parser_check::check_with_sqlglot(script, "GO", "tsql");
    if (!result.available) continue;
    checked = true;
    parser_check::expect_parsed_or_known(result, {});
    EXPECT_EQ(result.Parsed(), static_cast<int>(kinds.size() - missing.size()) + readers);
  }
  if (!checked) GTEST_SKIP() << "sqlglot is not installed";
}

}  // namespace

}  // namespace tsql_script_test
