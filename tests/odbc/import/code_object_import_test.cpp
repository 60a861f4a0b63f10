// Rules, defaults, procedures, views, storage entries, table spaces and sequences taken over from
// a catalog: found by name or made, their attributes written on every import, nothing deleted.

#include <functional>
#include <string>
#include <vector>

#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "odbc/import/import_code_objects.h"
#include "tests/odbc/import/object_import_fixture.h"

namespace object_import_test {
namespace code_object_import_test {
namespace {

using Lines = std::vector<std::string>;

class CodeObjectImportTest : public tObjectImportTest {
 protected:
  tOdbcCodeObjectList* List() {
    lists.emplace_back(new tOdbcCodeObjectList);
    return lists.back().Get();
  }
  std::vector<tRef<tOdbcCodeObjectList>> lists;
};

TEST_F(CodeObjectImportTest, RulesDefaultsAndProceduresKeepTheirTitleAndOwner) {
  struct tKind {
    const char* what;
    std::function<void(tOdbcCodeObject*)> import;
    std::function<tDescriptor*()> set;
  };
  tRef<tProceduresDescr> procedures(new tProceduresDescr(model.Get()));
  const std::vector<tKind> kinds = {
      {"rule", [&](tOdbcCodeObject* item) { import_rule_default(model.Get(), item, false); },
       [&] { return model->GetRulesDescr(); }},
      {"default", [&](tOdbcCodeObject* item) { import_rule_default(model.Get(), item, true); },
       [&] { return model->GetDefaultsDescr(); }},
      {"procedure", [&](tOdbcCodeObject* item) { import_procedure(model.Get(), item); },
       [&] { return procedures.Get(); }},
  };
  for (const tKind& kind : kinds) {
    tOdbcCodeObjectList* first = List();
    kind.import(code_object(first, "Positive", "@value > 0", "dbo"));
    EXPECT_EQ(Rows(kind.set(), "NAME", {"TITLE", "PH_NAME", "CODE", "OWNER"}),
              (Lines{"Positive|TITLE=Positive|PH_NAME=Positive|CODE=@value > 0|OWNER=dbo"}))
        << kind.what;
    // The user's title stays; the code follows the catalog; an owner the catalog lacks stays.
    tDescriptor* set = kind.set();
    tRef<tDescriptor> row(set->GetItem(set->First()));
    ASSERT_TRUE(put_field_text(row.Get(), "TITLE", "Only positive")) << kind.what;
    row->Flush();
    tOdbcCodeObjectList* second = List();
    kind.import(code_object(second, "POSITIVE", "@value >= 1"));
    EXPECT_EQ(Rows(kind.set(), "NAME", {"TITLE", "PH_NAME", "CODE", "OWNER"}),
              (Lines{"Positive|TITLE=Only positive|PH_NAME=POSITIVE|CODE=@value >= 1|OWNER=dbo"}))
        << kind.what;
  }
  // Rules and defaults are different sets: each holds its one record.
  EXPECT_EQ(Rows(model->GetRulesDescr(), "NAME", {}).size(), 1u);
  EXPECT_EQ(Rows(model->GetDefaultsDescr(), "NAME", {}).size(), 1u);
}

TEST_F(CodeObjectImportTest, AViewKeepsTheStatementTheModelGenerates) {
  bool created = false;
  tOdbcCodeObjectList* list = List();
  tOdbcCodeObject* item = code_object(list, "big_orders", "select * from orders where total > 100", "shop");
  EXPECT_EQ(import_view(model.Get(), item, created, false), 0);  // not asked to make it
  EXPECT_FALSE(created);
  EXPECT_EQ(model->GetLogViewsDescr()->Count(), 0);

  const int32_t id = import_view(model.Get(), item, created, true);
  EXPECT_GT(id, 0);
  EXPECT_TRUE(created);
  const std::vector<const char*> fields = {"PH_NAME", "OWNER", "SQL", "AUTO_SQL"};
  EXPECT_EQ(
      Rows(model->GetLogViewsDescr(), "V_NAME", fields),
      (Lines{
          "big_orders|PH_NAME=big_orders|OWNER=shop|SQL=select * from orders where total > 100|AUTO_SQL=F"}));

  // A statement the model does not generate follows the database.
  item->Text = "select * from orders where total > 200";
  EXPECT_EQ(import_view(model.Get(), item, created, true), id);
  EXPECT_FALSE(created);
  EXPECT_EQ(Rows(model->GetLogViewsDescr(), "V_NAME", {"SQL"}),
            (Lines{"big_orders|SQL=select * from orders where total > 200"}));

  // Once the user lets the model generate it, the database's statement is left alone.
  tEntityLogViewsDescr* views = model->GetLogViewsDescr();
  tRef<tDescriptor> view(views->GetItem(views->First()));
  ASSERT_TRUE(put_field_text(view.Get(), "AUTO_SQL", "T"));
  view->Flush();
  item->Text = "select 1";
  EXPECT_EQ(import_view(model.Get(), item, created, true), id);
  EXPECT_EQ(Rows(model->GetLogViewsDescr(), "V_NAME", {"SQL", "AUTO_SQL"}),
            (Lines{"big_orders|SQL=select * from orders where total > 200|AUTO_SQL=T"}));
}

TEST_F(CodeObjectImportTest, StorageEntriesTableSpacesAndSequencesFollowTheCatalogOwner) {
  tRef<tOdbcItemList> list(new tOdbcItemList);
  tOdbcItem* space = add_item<tOdbcItem>(list.Get(), "DATA1");
  space->Owner = "sys";
  tOdbcItem* storage = add_item<tOdbcItem>(list.Get(), "DATA1");
  storage->Owner = "app";
  tOdbcItem* sequence = add_item<tOdbcItem>(list.Get(), "S_ORDER");
  sequence->Owner = "app";
  import_storage_item(model.Get(), space, 'P');
  import_storage_item(model.Get(), storage, 'G');
  import_sequence(model.Get(), sequence);
  tRef<tTspsDescr> spaces(new tTspsDescr(model.Get(), "P"));
  tRef<tTspsDescr> storages(new tTspsDescr(model.Get(), "G"));
  // The same name in both kinds gives two entries.
  EXPECT_EQ(Rows(spaces.Get(), "NAME", {"TYPE", "PH_NAME", "OWNER"}),
            (Lines{"DATA1|TYPE=P|PH_NAME=DATA1|OWNER=sys"}));
  EXPECT_EQ(Rows(storages.Get(), "NAME", {"TYPE", "PH_NAME", "OWNER"}),
            (Lines{"DATA1|TYPE=G|PH_NAME=DATA1|OWNER=app"}));
  EXPECT_EQ(Rows(model->GetSequencesDescr(), "NAME", {"PH_NAME", "OWNER"}),
            (Lines{"S_ORDER|PH_NAME=S_ORDER|OWNER=app"}));

  // Without an owner in the catalog the owner is emptied; again nothing is added.
  space->Owner = "";
  sequence->Owner = "";
  import_storage_item(model.Get(), space, 'P');
  import_sequence(model.Get(), sequence);
  EXPECT_EQ(Rows(spaces.Get(), "NAME", {"OWNER"}), (Lines{"DATA1|OWNER="}));
  EXPECT_EQ(Rows(storages.Get(), "NAME", {"OWNER"}), (Lines{"DATA1|OWNER=app"}));
  EXPECT_EQ(Rows(model->GetSequencesDescr(), "NAME", {"OWNER"}), (Lines{"S_ORDER|OWNER="}));
  import_storage_item(model.Get(), space, 'X');  // no such kind
  tRef<tTspsDescr> all(new tTspsDescr(model.Get(), ""));
  EXPECT_EQ(all->Count(), 2);
}

}  // namespace
}  // namespace code_object_import_test
}  // namespace object_import_test
