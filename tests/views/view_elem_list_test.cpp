// The view element lists: looking an element up by column and path, or by view field.

#include "views/view_elem_list.h"

#include <gtest/gtest.h>

namespace view_elem_list_test {

namespace {

TEST(ViewElemListTest, EmptyListsFindNothing) {
  tViewElemList plain;
  tViewElemOrderList order;
  EXPECT_EQ(plain.Find(1, 0), 0);
  EXPECT_EQ(order.Find(1, 0), 0);
  EXPECT_EQ(order.FindByVFieldId(1), 0);
}

TEST(ViewElemListTest, FindTellsPathsAndViewColumnsApart) {
  tViewElemList list;
  list.Add(new tViewElemItem(0, 5));   // field 5, taken directly
  list.Add(new tViewElemItem(7, 5));   // field 5 through path 7
  list.Add(new tViewElemItem(0, -5));  // view field 5 of another view
  struct tCase {
    int32_t columnCode;
    int32_t pathId;
    int32_t position;
    int32_t cursor;  // the last position looked at
  };
  for (const tCase& row :
       {tCase{5, 0, 1, 1}, tCase{5, 7, 2, 2}, tCase{-5, 0, 3, 3}, tCase{5, 8, 0, 3}, tCase{-5, 7, 0, 3}}) {
    EXPECT_EQ(list.Find(row.columnCode, row.pathId), row.position) << row.columnCode << " " << row.pathId;
    EXPECT_EQ(list.Cursor(), row.cursor) << row.columnCode << " " << row.pathId;
  }
}

TEST(ViewElemListTest, FindByVFieldIdTakesTheFirstMatch) {
  tViewElemOrderList list;
  list.Add(new tViewElemOrderItem(0, 11, 0, 0, "added in the dialog", false));
  list.Add(new tViewElemOrderItem(3, 12, 40, 2, "T.B", true));
  list.Add(new tViewElemOrderItem(0, 13, 41, 1, "T.C", false));
  EXPECT_EQ(list.FindByVFieldId(41), 3);
  EXPECT_EQ(list.FindByVFieldId(40), 2);
  EXPECT_EQ(list.Cursor(), 2);
  EXPECT_EQ(list.FindByVFieldId(0), 1) << "a column not yet a view field";
  EXPECT_EQ(list.FindByVFieldId(99), 0);
  EXPECT_EQ(list.Find(12, 3), 2);
  EXPECT_TRUE(list.At(2)->Descending);

  tViewElemList plain;
  plain.Add(new tViewElemItem(0, 11));
  EXPECT_EQ(plain.FindByVFieldId(0), 0) << "a plain element stands for no view field";
}

}  // namespace

}  // namespace view_elem_list_test
