// A routine's text as the model keeps it after an import: the DEFINER clause the server writes
// after CREATE goes (it names an account of the source server), everything else stays.

#include <gtest/gtest.h>

#include <string>

#include "dictionary/objects/procedure_descr.h"
#include "odbc/import/import_code_objects.h"
#include "tests/odbc/import/object_import_fixture.h"

namespace procedure_text_import_test {

namespace {

using object_import_test::tObjectImportTest;

class ProcedureTextImportTest : public tObjectImportTest {};

TEST_F(ProcedureTextImportTest, DefinerClauseIsDropped) {
  struct tCase {
    const char* name;
    const char* text;
    const char* kept;
  };
  const tCase cases[] = {
      {"P_QUOTED", "CREATE DEFINER=`dalvo`@`localhost` PROCEDURE `P_QUOTED`()\nBEGIN END",
       "CREATE PROCEDURE `P_QUOTED`()\nBEGIN END"},
      {"F_SPACED", "  create definer = 'a b'@'%'  FUNCTION F_SPACED() RETURNS INT RETURN 1",
       "  create FUNCTION F_SPACED() RETURNS INT RETURN 1"},
      {"P_CURRENT", "CREATE DEFINER=CURRENT_USER PROCEDURE P_CURRENT() SELECT 1",
       "CREATE PROCEDURE P_CURRENT() SELECT 1"},
      {"P_PLAIN", "CREATE PROCEDURE P_PLAIN() SELECT 'DEFINER=x'",
       "CREATE PROCEDURE P_PLAIN() SELECT 'DEFINER=x'"},
      {"P_OTHER", "CREATE DEFINERS=x PROCEDURE P_OTHER() SELECT 1",
       "CREATE DEFINERS=x PROCEDURE P_OTHER() SELECT 1"},
      {"P_CUT", "CREATE DEFINER=`x`", "CREATE DEFINER=`x`"},
  };
  tRef<tOdbcCodeObjectList> catalog(new tOdbcCodeObjectList);
  for (const tCase& one : cases) object_import_test::code_object(catalog.Get(), one.name, one.text);
  for (int32_t position = 1; position <= catalog->Count(); ++position)
    import_procedure(model.Get(), static_cast<tOdbcCodeObject*>(catalog->Item(position)));
  tRef<tProceduresDescr> procedures(new tProceduresDescr(model.Get()));
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.name);
    const int32_t record = procedures->FindName(one.name);
    ASSERT_GT(record, 0);
    tRef<tDescriptor> row(procedures->GetItem(record));
    EXPECT_EQ(std::string(stored_field_text(row.Get(), "CODE").Str()), one.kept);
  }
}

}  // namespace

}  // namespace procedure_text_import_test
