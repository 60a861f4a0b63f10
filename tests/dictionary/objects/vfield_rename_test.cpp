// A rename carried into the texts of a view (its WHERE clause and the expressions of the columns
// that use a column) replaces whole names only and leaves string literals as they are.

#include <gtest/gtest.h>

#include <string>

#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "tests/dictionary/objects/dict_object_fixture.h"

namespace dict_object_test {
namespace vfield_rename_test {
namespace {

class tVFieldRenameTest : public tDictObjectTest {
 protected:
  int32_t ColumnRecord(int32_t columnId) { return model->GetVFieldsDescr()->SeekNumber(columnId); }
};

TEST_F(tVFieldRenameTest, WhereClausesAndExpressionsKeepLiteralsAndLongerNames) {
  struct tCase {
    bool qualified;    // the renamed name qualifies a column (an entity), else it follows one
    const char* text;  // the view's WHERE and the using column's expression before
    const char* renamed;
  };
  const tCase cases[] = {
      {true, "ORDER.CITY = 'ORDER.CITY' AND ORDERS.CITY <> ''",
       "SALE.CITY = 'ORDER.CITY' AND ORDERS.CITY <> ''"},
      {true, "SUBORDER.ID = ORDER.ID", "SUBORDER.ID = SALE.ID"},
      {false, "X.ORDER = 'X.ORDER' OR X.ORDERS > 0 OR X.ORDER_NO > 0",
       "X.SALE = 'X.ORDER' OR X.ORDERS > 0 OR X.ORDER_NO > 0"},
      {false, "'ORDER BY X.ORDER'", "'ORDER BY X.ORDER'"},
  };
  const int32_t entity = AddEntity("ORDER");
  int32_t number = 0;
  for (const tCase& one : cases) {
    ++number;
    const int32_t view = AddView(entity, "V" + std::to_string(number), number);
    const int32_t viewRecord = model->GetLogViewsDescr()->SeekNumber(view);
    PutRow(kVew, viewRecord, "WHERE", one.text);
    const int32_t user = AddColumn(view, "TOTAL", {{"EXPR", one.text}});
    AddColumn(view, "CITY", {{"WHERE", "T"}, {"FIELD_EXPR", std::to_string(user) + ","}});
    tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(view, nullptr));
    columns->ReplaceName("ORDER", "SALE", one.qualified);
    EXPECT_EQ(RowText(kVew, viewRecord, "WHERE"), one.renamed) << one.text;
    EXPECT_EQ(RowText(kVel, ColumnRecord(user), "EXPR"), one.renamed) << one.text;
  }
}

}  // namespace
}  // namespace vfield_rename_test
}  // namespace dict_object_test
