// A MYSQL 5 model edited through Copy Fields and the domain change dialog, its database script
// written by the templates and run by the mariadb client on a throwaway MariaDB server: the
// moved and copied columns and the lengths the domain change gave stand in the server's catalog.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/copy_field_dialog.h"
#include "dialogs/modify_domain_dialog.h"
#include "dictionary/objects/domain_descr.h"
#include "tests/dialogs/dictionary_dialog_fixture.h"
#include "tests/support/ddl_script_run.h"
#include "tests/support/mariadb_server.h"

namespace dialogs_script_test {

namespace {

using namespace dictionary_dialogs_test;
using mariadb_test::tMariaDbServer;

TEST_F(DictionaryDialogTest, AModelEditedWithTheDialogsMakesAScriptMariaDbAccepts) {
  tMariaDbServer& server = tMariaDbServer::Shared();
  if (!server.Available()) {
    if (!server.IsMissingPackage()) FAIL() << server.SkipReason();
    GTEST_SKIP() << "MariaDB tests skipped: " << server.SkipReason();
  }
  const int32_t amount = AddObject(model->GetDomainsDescr(), {{"D_NAME", "AMOUNT"}, {"CATEGORY", "1"}});
  {
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(amount)));
    ASSERT_TRUE(domain && domain->CopyTypeFrom(kDecimal));
    ASSERT_TRUE(put_field_text(domain.Get(), "LEN", "10"));
    ASSERT_TRUE(put_field_text(domain.Get(), "DEC", "2"));
    domain->Flush();
  }
  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", kInt});
  AddField(101, 2, {402, "NAME", "VARCHAR(*)", 30, 0, false, true, false, "", kVarchar});
  AddField(101, 3, {403, "CITY", "VARCHAR(*)", 20, 0, false, true, false, "", kVarchar});
  AddEntity(102, "ORDERS");
  AddField(102, 1, {411, "ORDER_NO", "INT", 11, 0, true, false, false, "", kInt});
  AddField(102, 2, {412, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
  AddField(102, 3, {413, "TOTAL", "AMOUNT", 10, 2, false, true, false, "", amount});
  AddField(102, 4, {414, "TAX", "AMOUNT", 10, 2, false, true, false, "", amount});

  // NAME and CITY moved from CUSTOMER into ORDERS, ID copied there as a key.
  const struct {
    std::vector<std::string> fields;
    bool deleteAfter;
    bool asKey;
  } copies[] = {{{"NAME", "CITY"}, true, false}, {{"ID"}, false, true}};
  for (const auto& copy : copies) {
    tRef<tCopyFieldDialog> dialog(new tCopyFieldDialog(nullptr, model.Get(), 101));
    dialog->Show();
    select_lines(dialog->GetFieldList(), copy.fields);
    select_lines(dialog->GetEntityList(), {"ORDERS"});
    if (copy.deleteAfter) click(dialog->GetDeleteBox());
    if (copy.asKey) click(dialog->GetKeyBox());
    click(dialog->GetOk());
    EXPECT_TRUE(dialog->HasCopied());
    dialog->Kill();
  }
  // AMOUNT grows to 14 digits in both of its fields.
  {
    tRef<tDescriptor> domain(model->GetDomainById(amount));
    tRef<tEntityFieldsDescr> fields(model->NewDomainFieldsDescr(amount));
    tRef<tModifyDomainDialog> dialog(
        new tModifyDomainDialog(nullptr, model.Get(), domain.Get(), "LEN", "14", fields.Get(), false, true));
    dialog->Show();
    click(dialog->GetSelectButton(0));
    click(dialog->GetOk());
    dialog->Kill();
  }

  const std::string file = temp / "dialogs.sql";
  std::filesystem::remove(file);
  const ddl_script_run::tRunResult run = ddl_script_run::write_script(Engine(), model.Get(), file);
  ASSERT_TRUE(run.ok) << run.failedSection << " line " << run.errorLine << ": " << run.message;
  std::string output;
  ASSERT_TRUE(server.CreateDatabase("dialogs_made", output)) << output;
  ASSERT_TRUE(server.RunScript("dialogs_made", file, output)) << output;
  ASSERT_TRUE(server.Query("",
                           "SELECT table_name, column_name, column_type, column_key FROM "
                           "information_schema.columns WHERE table_schema = 'dialogs_made' "
                           "ORDER BY table_name, ordinal_position",
                           output))
      << output;
  EXPECT_EQ(output,
            "CUSTOMER\tID\tint(11)\tPRI\n"
            "ORDERS\tORDER_NO\tint(11)\tPRI\n"
            "ORDERS\tNAME\tvarchar(40)\t\n"
            "ORDERS\tTOTAL\tdecimal(14,2)\t\n"
            "ORDERS\tTAX\tdecimal(14,2)\t\n"
            "ORDERS\tNAME0\tvarchar(30)\t\n"
            "ORDERS\tCITY\tvarchar(20)\t\n"
            "ORDERS\tID\tint(11)\tPRI\n");
}

}  // namespace

}  // namespace dialogs_script_test
