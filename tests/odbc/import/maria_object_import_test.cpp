// Triggers, checks, routines and views of a MariaDB database made by the test, read through the
// MYSQL 5 readers and taken over by a model built the way the program builds it.

#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "odbc/import/import_code_objects.h"
#include "odbc/import/import_triggers.h"
#include "odbc/odbc_items.h"
#include "tests/odbc/odbc_test_support.h"

namespace maria_object_import_test {

namespace {

using Lines = std::vector<std::string>;

std::string schema() {
  return "DROP DATABASE IF EXISTS dalvo_imp_objects\n;\n"
         "DROP DATABASE IF EXISTS dalvo_imp_elsewhere\n;\n"
         "CREATE DATABASE dalvo_imp_objects\n;\n"
         "CREATE DATABASE dalvo_imp_elsewhere\n;\n"
         "CREATE PROCEDURE dalvo_imp_elsewhere.not_ours() SELECT 2\n;\n"
         "CREATE TABLE dalvo_imp_objects.line (id INT NOT NULL PRIMARY KEY, qty INT,"
         " CONSTRAINT ck_qty CHECK (qty > 0))\n;\n"
         "CREATE TRIGGER dalvo_imp_objects.trg_line BEFORE INSERT ON dalvo_imp_objects.line FOR EACH ROW"
         " SET NEW.qty = NEW.qty + 1\n;\n"
         "CREATE VIEW dalvo_imp_objects.big_lines AS SELECT id, qty FROM dalvo_imp_objects.line WHERE qty > "
         "10\n;\n"
         "CREATE PROCEDURE dalvo_imp_objects.`Touch Line`() SELECT 1\n;\n"
         "CREATE FUNCTION dalvo_imp_objects.line_count() RETURNS INT DETERMINISTIC RETURN 1\n;\n";
}

class MariaObjectImportTest : public odbc_test::tOdbcModelTest {
 protected:
  bool OpenSchema() {
    SetUpModel("MYSQL 5", {});
    const odbc_servers::tServer& maria = Servers().Maria();
    if (!maria.Ready()) return false;
    EXPECT_TRUE(ConnectTo(maria, "setup")) << odbc->LastError.Str();
    Exec("setup", schema());
    odbc->Disconnect("setup", "");
    const bool connected = ConnectTo(maria, "maria", "MYSQL 5", "dalvo_imp_objects");
    EXPECT_TRUE(connected) << odbc->LastError.Str();
    return connected;
  }
  int32_t Entity(const std::string& name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), name.c_str(), name.c_str(), "MYSQL 5", false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    const int32_t id = entity->GetId();
    entity->Flush();
    return id;
  }
  static Lines Rows(tDescriptor* set, const char* nameField, const std::vector<const char*>& fields) {
    Lines rows;
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(set->GetItem(record));
      std::string text = field_text(row.Get(), nameField).Str();
      for (const char* field : fields)
        text += std::string("|") + field + "=" + field_text(row.Get(), field).Str();
      rows.push_back(text);
    }
    return rows;
  }
};

TEST_F(MariaObjectImportTest, ObjectsOfTheDatabaseBecomeTheModelsObjects) {
  if (!OpenSchema()) ODBC_REQUIRE_SERVER(Servers().Maria());
  const int32_t entity = Entity("line");

  tRef<tOdbcTriggerList> triggers(odbc->GetTriggers("line", "maria", "MYSQL 5", ""));
  ASSERT_TRUE(triggers) << odbc->LastError.Str();
  import_triggers(model.Get(), entity, triggers.Get(), 20, "line");
  tRef<tEntTriggersDescr> entityTriggers(model->NewEntityTriggersDescr(entity));
  const Lines triggerRows = Rows(entityTriggers.Get(), "NAME", {"EVENT", "AUTO_TRIG", "CODE"});
  ASSERT_FALSE(triggerRows.empty());
  EXPECT_EQ(triggerRows[0], "trg_line|EVENT=BI|AUTO_TRIG=T|CODE=SET NEW.qty = NEW.qty + 1");

  tRef<tOdbcConstraintList> checks(odbc->GetConstraints("line", "maria", "MYSQL 5", ""));
  ASSERT_TRUE(checks) << odbc->LastError.Str();
  import_constraints(model.Get(), entity, checks.Get(), 20, "line");
  tRef<tConstraintsDescr> entityChecks(model->NewEntityConstraintsDescr(entity));
  EXPECT_EQ(Rows(entityChecks.Get(), "NAME", {"PH_NAME", "CODE"}),
            (Lines{"ck_qty|PH_NAME=ck_qty|CODE=qty > 0"}));  // in the form the model writes it

  // Routines of the connection's database only, their text asked by their own (quoted) name; the
  // kind comes over as the procedure's type.
  tRef<tOdbcCodeObjectList> routines(odbc->GetProcedures("maria", "MYSQL 5", "", "", ""));
  ASSERT_TRUE(routines) << odbc->LastError.Str();
  for (int32_t n = 1; n <= routines->Count(); ++n)
    import_procedure(model.Get(), static_cast<tOdbcCodeObject*>(routines->Item(n)));
  tRef<tProceduresDescr> procedures(new tProceduresDescr(model.Get()));
  const Lines procedureRows = Rows(procedures.Get(), "NAME", {"TYPE", "CODE"});
  ASSERT_EQ(procedureRows.size(), 2u);
  EXPECT_EQ(procedureRows[0].rfind("TOUCH LINE|TYPE=Procedure|CODE=CREATE ", 0), 0u) << procedureRows[0];
  EXPECT_NE(procedureRows[0].find("SELECT 1"), std::string::npos) << procedureRows[0];
  EXPECT_EQ(procedureRows[1].rfind("LINE_COUNT|TYPE=Function|CODE=CREATE ", 0), 0u) << procedureRows[1];

  tRef<tOdbcCodeObjectList> views(odbc->GetViews("maria", "MYSQL 5", "", "", ""));
  ASSERT_TRUE(views) << odbc->LastError.Str();
  ASSERT_EQ(views->Count(), 1);
  bool created = false;
  EXPECT_GT(import_view(model.Get(), static_cast<tOdbcCodeObject*>(views->Item(1)), created, true), 0);
  EXPECT_TRUE(created);
  const Lines viewRows = Rows(model->GetLogViewsDescr(), "V_NAME", {"OWNER", "AUTO_SQL", "SQL"});
  ASSERT_EQ(viewRows.size(), 1u);
  EXPECT_EQ(viewRows[0].rfind("big_lines|OWNER=dalvo_imp_objects|AUTO_SQL=F|SQL=", 0), 0u) << viewRows[0];
  EXPECT_NE(viewRows[0].find("> 10"), std::string::npos) << viewRows[0];
}

}  // namespace

}  // namespace maria_object_import_test
