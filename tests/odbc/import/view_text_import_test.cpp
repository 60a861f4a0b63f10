// The statement of a view taken over from a catalog that qualifies every name of the view's own
// database: the model keeps it free of that database, so that its script runs on any database.

#include <string>
#include <vector>

#include "dictionary/objects/log_view_descr.h"
#include "odbc/import/import_code_objects.h"
#include "tests/odbc/import/object_import_fixture.h"

namespace object_import_test {
namespace view_text_import_test {
namespace {

class ViewTextImportTest : public tObjectImportTest {};

TEST_F(ViewTextImportTest, OwnDatabaseQualifierLeavesTheStatement) {
  struct tCase {
    const char* owner;
    const char* text;
    const char* kept;
  };
  const tCase cases[] = {
      {"shop", "select `shop`.`orders`.`id` AS `id` from `shop`.`orders`",
       "select `orders`.`id` AS `id` from `orders`"},
      // Another database's names stay qualified.
      {"shop", "select `a`.`x` from `shop`.`a` join `stock`.`b` on `b`.`x` = `a`.`x`",
       "select `a`.`x` from `a` join `stock`.`b` on `b`.`x` = `a`.`x`"},
      // Texts in quotes are the view's data, escaped quotes included.
      {"shop", "select '`shop`.`a`' AS `t`, 'it\\'s `shop`.' AS `u` from `shop`.`a`",
       "select '`shop`.`a`' AS `t`, 'it\\'s `shop`.' AS `u` from `a`"},
      // A table named as its database keeps its name before its columns.
      {"order", "select `order`.`order`.`qty` AS `qty` from `order`.`order`",
       "select `order`.`qty` AS `qty` from `order`"},
      // A name that only begins like the database, and a doubled backquote inside a name.
      {"shop", "select `shop2`.`a`.`x`, `s``shop`.`y` from `shop2`.`a`, `shop`.`s``shop`",
       "select `shop2`.`a`.`x`, `s``shop`.`y` from `shop2`.`a`, `s``shop`"},
      // A catalog without owners gives the text as it is.
      {"", "select `shop`.`a`.`x` from `shop`.`a`", "select `shop`.`a`.`x` from `shop`.`a`"},
  };
  int number = 0;
  for (const tCase& one : cases) {
    tRef<tOdbcCodeObjectList> list(new tOdbcCodeObjectList);
    const std::string name = "v" + std::to_string(++number);
    tOdbcCodeObject* item = code_object(list.Get(), name, one.text, one.owner);
    bool created = false;
    const int32_t id = import_view(model.Get(), item, created, true);
    ASSERT_GT(id, 0) << one.text;
    const std::vector<std::string> rows = Rows(model->GetLogViewsDescr(), "V_NAME", {"SQL"});
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), name + "|SQL=" + one.kept) << one.text;
  }
}

}  // namespace
}  // namespace view_text_import_test
}  // namespace object_import_test
