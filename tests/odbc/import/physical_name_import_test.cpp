// A model object the user renamed keeps the database's name as its physical name; importing the
// catalog item of that name updates the object instead of making a second one beside it, for
// every kind the importers find by name.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "odbc/import/import_code_objects.h"
#include "odbc/import/import_domains.h"
#include "tests/odbc/import/object_import_fixture.h"

namespace physical_name_import_test {

namespace {

using object_import_test::tObjectImportTest;

class PhysicalNameImportTest : public tObjectImportTest {};

TEST_F(PhysicalNameImportTest, RenamedObjectIsUpdatedNotMadeTwice) {
  struct tCase {
    const char* kind;
    const char* nameField;
    std::function<tDescriptor*()> set;  // the model's set of the kind
    std::function<void(tOdbcItemList*)> import;
    const char* checkedField;  // written by the import from the catalog
    const char* imported;      // its value afterwards
  };
  tRef<tProceduresDescr> procedures(new tProceduresDescr(model.Get()));
  const std::vector<tCase> cases = {
      {"rule", "NAME", [&] { return model->GetRulesDescr(); },
       [&](tOdbcItemList* list) {
         import_rule_default(model.Get(), static_cast<tOdbcCodeObject*>(list->Item(1)), false);
       },
       "CODE", "db code"},
      {"default", "NAME", [&] { return model->GetDefaultsDescr(); },
       [&](tOdbcItemList* list) {
         import_rule_default(model.Get(), static_cast<tOdbcCodeObject*>(list->Item(1)), true);
       },
       "CODE", "db code"},
      {"procedure", "NAME", [&] { return procedures.Get(); },
       [&](tOdbcItemList* list) {
         import_procedure(model.Get(), static_cast<tOdbcCodeObject*>(list->Item(1)));
       },
       "CODE", "db code"},
      {"view", "V_NAME", [&] { return model->GetLogViewsDescr(); },
       [&](tOdbcItemList* list) {
         bool created = true;
         EXPECT_GT(import_view(model.Get(), static_cast<tOdbcCodeObject*>(list->Item(1)), created, true), 0);
         EXPECT_FALSE(created);
       },
       "OWNER", "dbo"},
      {"sequence", "NAME", [&] { return model->GetSequencesDescr(); },
       [&](tOdbcItemList* list) { import_sequence(model.Get(), list->Item(1)); }, "OWNER", "dbo"},
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.kind);
    tDescriptor* set = one.set();
    ASSERT_NE(set, nullptr);
    auto* records = dynamic_cast<tTableDescr*>(set);
    ASSERT_NE(records, nullptr);
    const int32_t record = records->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> row(records->GetItem(record));
    ASSERT_TRUE(put_field_text(row.Get(), one.nameField, "MODEL_NAME"));
    ASSERT_TRUE(put_field_text(row.Get(), "PH_NAME", "DB_NAME"));
    row->Flush();

    tRef<tOdbcCodeObjectList> catalog(new tOdbcCodeObjectList);
    object_import_test::code_object(catalog.Get(), "db_name ", "db code", "dbo");
    one.import(catalog.Get());
    EXPECT_EQ(Rows(set, one.nameField, {"PH_NAME", one.checkedField}),
              (std::vector<std::string>{std::string("MODEL_NAME|PH_NAME=db_name|") + one.checkedField + "=" +
                                        one.imported}));
  }
}

TEST_F(PhysicalNameImportTest, RenamedDomainIsUpdatedNotMadeTwice) {
  tDomainsDescr* domains = model->GetDomainsDescr();
  ASSERT_NE(domains, nullptr);
  const int32_t record = domains->Append();
  ASSERT_GT(record, 0);
  tRef<tDescriptor> row(domains->GetItem(record));
  ASSERT_TRUE(put_field_text(row.Get(), "D_NAME", "MODEL_NAME"));
  ASSERT_TRUE(put_field_text(row.Get(), "PH_NAME", "DB_NAME"));
  row->Flush();
  tRef<tOdbcColList> catalog(new tOdbcColList);
  tOdbcColumn* domain = object_import_test::add_item<tOdbcColumn>(catalog.Get(), "DB_NAME");
  domain->TypeName = "VARCHAR";
  domain->Length = 12;
  import_domain(model.Get(), domain);
  EXPECT_EQ(Rows(domains, "D_NAME", {"PH_NAME", "LEN"}),
            (std::vector<std::string>{"MODEL_NAME|PH_NAME=DB_NAME|LEN=12"}));
}

}  // namespace

}  // namespace physical_name_import_test
