// The INFORMIX template set: the reference model's create, drop and alteration scripts kept as
// golden files (golden/informix), statements cut at lines of only ";", and what the templates
// refuse. No server and no parser of the dialect is at hand: the golden statements are reviewed
// against the system's documented SQL and SPL syntax.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/codegen/systems/informix_anywhere_jet_fixture.h"

namespace informix_script_test {

namespace {

using namespace others_test;

constexpr const char* kInformix = "INFORMIX";
constexpr const char* kProcedure =
    "CREATE PROCEDURE P_ORDER_COUNT() RETURNING INTEGER;\n  DEFINE n INTEGER;\n  SELECT COUNT(*) INTO n FROM "
    "ORDERS;\n  RETURN n;\nEND PROCEDURE";

class InformixScriptTest : public tSystemScriptTest {};

TEST_F(InformixScriptTest, ReferenceModelScriptsMatchTheirGoldenFiles) {
  Build(kInformix, kProcedure);
  ASSERT_FALSE(HasFatalFailure());
  // The designer's changes, the column defaults and NULLs among them, altered in place.
  const auto [create, drop, alter] = GoldenScripts("informix", "VARCHAR", true);

  // Every statement ends at a line of only ";"; a procedure's own statements end with ";" after
  // text, a trigger's actions are separated by commas.
  checked_statements({&create, &drop, &alter}, ";");
  // The refusing procedure comes once, before the first trigger that calls it.
  const std::size_t procedure = create.find("CREATE PROCEDURE dalvo_ri_error(");
  ASSERT_NE(procedure, std::string::npos);
  EXPECT_EQ(create.find("CREATE PROCEDURE dalvo_ri_error(", procedure + 1), std::string::npos);
  EXPECT_LT(procedure, create.find("dalvo_ri_error('"));
  // The drop script drops no trigger or view that the drop of its table took, nor a trigger the
  // create script never made.
  EXPECT_EQ(drop.find("DROP TRIGGER"), std::string::npos) << drop;
  EXPECT_EQ(drop.find("DROP VIEW"), std::string::npos) << drop;
}

// What INFORMIX cannot take is refused with the name of what holds it, never written: a name that
// is no plain name (the script quotes none), a default that is an expression or stands on a
// large-object column, a model text holding a line of only ";" where the script runner would cut it.
TEST_F(InformixScriptTest, WhatTheServerCannotTakeIsRefused) {
  struct tCase {
    const char* what;
    std::string table;
    std::string defaultValue;
    std::string procedureCode;
    const char* error;
    int32_t type = 0;  // the base type of the defaulted field (0: the integer one)
  };
  const std::vector<tCase> cases = {
      {"blank in a name", "ORDER LINE", "", "", "is no plain name"},
      {"quote in a name", "ORD\"ER", "", "", "is no plain name"},
      {"name of 19 characters", "A_TABLE_NAME_OF_19C", "", "", "longer than 18 characters"},
      {"expression default", "T", "(1 + 2)", "", "is an expression, which INFORMIX does not take"},
      {"time default of a number", "T", "CURRENT_TIMESTAMP", "",
       "INFORMIX takes only for a DATE or DATETIME column"},
      {"separator line", "T", "", "CREATE PROCEDURE P()\n  DELETE FROM T;\n;\nEND PROCEDURE",
       "a line of only \";\""},
      {"text default of a TEXT column", "T", "'none'", "", "takes no default but NULL for a TEXT column",
       91703},
      {"default of a BYTE column", "T", "0", "", "takes no default but NULL for a BYTE column", 91716},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    NewModel("Refuse", kInformix);
    const int32_t entity = Entity(test.table);
    Key(entity, Field(entity, "ID", Types().integer));
    if (!test.defaultValue.empty())
      Put(Field(entity, "N", test.type != 0 ? test.type : Types().integer), "E_DEFAULT", test.defaultValue);
    if (!test.procedureCode.empty())
      AddObject(model->GetProceduresDescr(),
                {{"NAME", "P"}, {"TYPE", "PROCEDURE"}, {"ACTION", "C"}, {"CODE", test.procedureCode}});
    std::string error;
    const std::string script = Script("refused.sql", kCrDBCreate, error);
    EXPECT_NE(error.find(test.error), std::string::npos) << error << script;
  }
}

// Defaults a model holds, as the server takes them: the standard words become TODAY, CURRENT with
// the column's qualifier and USER; the default comes before NOT NULL; a counter is a SERIAL.
TEST_F(InformixScriptTest, DefaultsAndCountersAreWrittenAsTheServerTakesThem) {
  ExpectDefaultsWritten(
      kInformix,
      {
          {"D1", &tBaseTypes::date, "CURRENT_DATE", "D1 DATE DEFAULT TODAY,"},
          {"D2", &tBaseTypes::timestamp, "CURRENT_TIMESTAMP",
           "D2 DATETIME YEAR TO SECOND DEFAULT CURRENT YEAR TO SECOND NOT NULL,", true},
          {"D3", &tBaseTypes::timestamp, "current_timestamp()",
           "D3 DATETIME YEAR TO SECOND DEFAULT CURRENT YEAR TO SECOND,"},
          {"D4", &tBaseTypes::varchar, "CURRENT_USER", "D4 VARCHAR(10) DEFAULT USER,"},
          {"D5", &tBaseTypes::varchar, "it's", "D5 VARCHAR(10) DEFAULT 'it''s' NOT NULL,", true},
          {"D6", &tBaseTypes::varchar, "a\\b", "D6 VARCHAR(10) DEFAULT 'a\\b',"},
          {"D7", &tBaseTypes::integer, "-7", "D7 INTEGER DEFAULT -7,"},
          {"D8", &tBaseTypes::date, "CURRENT_TIMESTAMP", "D8 DATE DEFAULT TODAY,"},
          {"D9", &tBaseTypes::timestamp, "TODAY",
           "D9 DATETIME YEAR TO SECOND DEFAULT CURRENT YEAR TO SECOND,"},
      },
      "  ID SERIAL NOT NULL,");
}

// A relationship whose foreign key is not declared keeps every rule through the triggers: each
// rule one triggered action of the trigger of its event, the actions separated by commas.
TEST_F(InformixScriptTest, AnUndeclaredForeignKeyKeepsItsRulesInTriggers) {
  const int32_t parent = BuildUndeclaredForeignKey(kInformix, "RCRR");
  const int32_t other = Entity("OTHER");
  Key(other, Field(other, "ID", Types().integer));
  SetRules("CRRR");
  Relate(parent, other, '1', "R_OTHER");
  std::string error;
  const std::string script = Script("undeclared.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  const std::string changed =
      "((old_row.ID <> new_row.ID OR old_row.ID IS NULL AND new_row.ID IS NOT NULL OR "
      "old_row.ID IS NOT NULL AND new_row.ID IS NULL))";
  for (const std::string& trigger :
       {"CREATE TRIGGER T_U_PARENT UPDATE ON PARENT REFERENCING OLD AS old_row NEW AS new_row\nFOR EACH ROW\n"
        "  WHEN (" +
            changed +
            " AND EXISTS(SELECT 1 FROM OTHER WHERE ID0 = old_row.ID))\n"
            "    (EXECUTE PROCEDURE dalvo_ri_error('R_OTHER: rows of OTHER refer to the key of the PARENT "
            "row')),\n"
            "  (UPDATE CHILD SET ID0 = new_row.ID WHERE ID0 = old_row.ID AND " +
            changed + ")\n;\n",
        std::string(
            "CREATE TRIGGER T_D_PARENT DELETE ON PARENT REFERENCING OLD AS old_row\nFOR EACH ROW\n"
            "  WHEN (EXISTS(SELECT 1 FROM CHILD WHERE ID0 = old_row.ID))\n"
            "    (EXECUTE PROCEDURE dalvo_ri_error('R_CHILD: rows of CHILD refer to the PARENT row')),\n"
            "  (DELETE FROM OTHER WHERE ID0 = old_row.ID)\n;\n"),
        std::string(
            "CREATE TRIGGER T_I_CHILD INSERT ON CHILD REFERENCING NEW AS new_row\nFOR EACH ROW\n"
            "  WHEN (new_row.ID0 IS NOT NULL AND NOT EXISTS(SELECT 1 FROM PARENT WHERE ID = new_row.ID0))\n"
            "    (EXECUTE PROCEDURE dalvo_ri_error('R_CHILD: the CHILD row has no PARENT row'))\n;\n")})
    EXPECT_NE(script.find(trigger), std::string::npos) << trigger << "\n----\n" << script;
}

// A table dropped before its parent took its foreign key with it: the parent's drop does not drop
// that key again (the statement would stop the script), but drops the keys of children still there.
TEST_F(InformixScriptTest, ADroppedChildTableTakesItsForeignKeyWithIt) {
  ExpectADroppedChildTakesItsForeignKey(kInformix, "", "");
}

// A table space of the model names a dbspace the server's administration makes: the script makes
// none (a line in the messages window says it must exist) and creates the entity's table in it.
TEST_F(InformixScriptTest, ATableGoesIntoTheDbspaceOfItsTableSpace) {
  NewModel("Spaces", kInformix);
  const int32_t space = AddObject(model->GetTableSpacesDescr(), {{"NAME", "DATA_SPACE"}});
  const int32_t entity = Entity("T");
  Key(entity, Field(entity, "ID", Types().integer));
  tRef<tDescriptor> record(new_entity_by_id(model.Get(), entity));
  ASSERT_TRUE(record);
  ASSERT_TRUE(put_field_text(record.Get(), "I_TSPACE", std::to_string(space).c_str()));
  record->Flush();
  std::string error;
  const std::string script = Script("spaces.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  EXPECT_NE(script.find("  PRIMARY KEY (ID) CONSTRAINT PK_T\n) IN DATA_SPACE\n;\n"), std::string::npos)
      << script;
  EXPECT_EQ(script.find("CREATE DBSPACE"), std::string::npos) << script;
  const std::vector<std::string> messages = Messages();
  EXPECT_NE(
      std::find(messages.begin(), messages.end(),
                "DATA_SPACE: INFORMIX makes dbspaces outside SQL (onspaces); the script expects it to exist"),
      messages.end());
}

TEST_F(InformixScriptTest, ExistenceTestsTakeTheReadersValuesAsLiterals) {
  NewModel("Exist", kInformix);
  expect_exist_rows(model.Get(), kInformix,
                    {"TABLE", "VIEW", "PROCEDURE", "FUNCTION", "TRIGGER", "TABLE SPACE", "FIELD", "INDEX",
                     "AK", "CONSTRAINT", "FK"});
}

}  // namespace

}  // namespace informix_script_test
