// The order dialog offscreen on the ORDER BY and GROUP BY lists of a view: moving columns
// between the lists, the Descending box, reordering by moving lines, a column from outside the
// select list through the column selection dialog (scripted), and a grab.

#include "gui/sortable_list_box.h"
#include "tests/views/view_model_fixture.h"
#include "views/dialogs/add_fields_dialog.h"
#include "views/dialogs/order_dialog.h"
#include "views/view_elem_list.h"

namespace view_dialog_order_test {

namespace {

using namespace view_dialog_test;

class OrderDialogTest : public tViewDialogTest {
 protected:
  void SetUp() override {
    tViewDialogTest::SetUp();
    if (HasFatalFailure()) return;
    ordered.Reset(new tViewElemOrderList());
    offered.Reset(new tViewElemOrderList());
    // The select list: ORD_ID (1), AMOUNT (2) and the customer's name over the path (3); ORDER BY
    // holds AMOUNT already.
    offered->Add(new tViewElemOrderItem(0, kOrdId, 501, 1, tStr("ORDERS.ORD_ID"), false));
    offered->Add(new tViewElemOrderItem(toCustomer->identifier, kCname, 503, 3, tStr("CUST.CNAME"), false));
    ordered->Add(new tViewElemOrderItem(0, kAmount, 502, 2, tStr("ORDERS.AMOUNT"), true));
  }
  void TearDown() override {
    Close();
    tViewDialogTest::TearDown();
  }
  tOrderDialog& Open(bool descending) {
    Close();
    dialog.Reset(new tOrderDialog(
        nullptr, tStr(descending ? "Order Columns of View 'V'" : "Group Columns of View 'V'"), tStr(""),
        ordered.Get(), offered.Get(), agent.Get(), Build(viewId), descending));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  void Close() {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
  }
  static std::vector<int32_t> Codes(tViewElemOrderList* list) {
    std::vector<int32_t> codes;
    for (int32_t n = 1; n <= list->Count(); ++n) codes.push_back(list->At(n)->ColumnCode);
    return codes;
  }
  tRef<tViewElemOrderList> ordered;
  tRef<tViewElemOrderList> offered;
  tRef<tOrderDialog> dialog;
};

TEST_F(OrderDialogTest, OpensOnBothListsWithTheFirstLinesChosen) {
  struct tCase {
    bool descending;
    bool descendingShown;
  };
  for (const tCase& one : std::vector<tCase>{{true, true}, {false, false}}) {
    tOrderDialog& shown = Open(one.descending);
    EXPECT_EQ(list_lines(shown.GetViewList()), (std::vector<std::string>{"ORDERS.ORD_ID", "CUST.CNAME"}));
    EXPECT_EQ(list_lines(shown.GetOrderedList()), (std::vector<std::string>{"ORDERS.AMOUNT"}));
    EXPECT_EQ(shown.GetViewList()->GetSelection(), 1);
    EXPECT_EQ(shown.GetOrderedList()->GetSelection(), 1);
    EXPECT_EQ(shown.GetDescendingBox() != nullptr, one.descendingShown);
    if (one.descendingShown) {
      EXPECT_TRUE(enabled(shown.GetDescendingBox()));
      EXPECT_TRUE(shown.GetDescendingBox()->GetCheck());  // AMOUNT sorts descending
    }
  }
}

TEST_F(OrderDialogTest, AddAndRemoveMoveColumnsAcross) {
  tOrderDialog& shown = Open(true);
  // The last left line added: the left list is empty, nothing is chosen there, Add is off.
  select_line(shown.GetViewList(), 2);
  click(shown.GetAddButton());
  EXPECT_EQ(Codes(ordered.Get()), (std::vector<int32_t>{kAmount, kCname}));
  EXPECT_EQ(shown.GetOrderedList()->GetSelection(), 2);
  EXPECT_FALSE(shown.GetDescendingBox()->GetCheck());
  click(shown.GetDescendingBox());
  EXPECT_TRUE(ordered->At(2)->Descending);
  EXPECT_EQ(shown.GetViewList()->GetSelection(), 1);
  click(shown.GetAddButton());
  EXPECT_EQ(shown.GetViewList()->GetCount(), 0);
  EXPECT_EQ(shown.GetViewList()->GetSelection(), 0);
  EXPECT_FALSE(enabled(shown.GetAddButton()));
  EXPECT_EQ(Codes(offered.Get()), std::vector<int32_t>{});
  EXPECT_EQ(list_lines(shown.GetOrderedList()),
            (std::vector<std::string>{"ORDERS.AMOUNT", "CUST.CNAME", "ORDERS.ORD_ID"}));

  // A select column goes back to the left list's end.
  select_line(shown.GetOrderedList(), 1);
  click(shown.GetRemoveButton());
  EXPECT_EQ(Codes(offered.Get()), std::vector<int32_t>{kAmount});
  EXPECT_EQ(list_lines(shown.GetViewList()), std::vector<std::string>{"ORDERS.AMOUNT"});
  EXPECT_EQ(shown.GetOrderedList()->GetSelection(), 1);
  EXPECT_TRUE(ordered->At(1)->Descending);  // CNAME kept the mark it was given
  EXPECT_TRUE(shown.GetDescendingBox()->GetCheck());
  select_line(shown.GetOrderedList(), 0);
  EXPECT_FALSE(enabled(shown.GetRemoveButton()));
  EXPECT_FALSE(enabled(shown.GetDescendingBox()));
  click(shown.GetRemoveButton());
  EXPECT_EQ(ordered->Count(), 2);
}

TEST_F(OrderDialogTest, MovingALineMovesItsColumn) {
  ordered->Add(new tViewElemOrderItem(0, kOrdId, 501, 1, tStr("ORDERS.ORD_ID"), false));
  ordered->Add(new tViewElemOrderItem(0, kOrdCust, 504, 4, tStr("ORDERS.CUST_ID"), false));
  tOrderDialog& shown = Open(true);
  struct tMove {
    int32_t from;
    int32_t to;
    std::vector<int32_t> codes;
  };
  const std::vector<tMove> moves = {{3, 1, {kOrdCust, kAmount, kOrdId}},
                                    {1, 3, {kAmount, kOrdId, kOrdCust}},
                                    {2, 3, {kAmount, kOrdCust, kOrdId}}};
  for (const tMove& move : moves) {
    shown.GetOrderedList()->MoveItem(move.from, move.to);
    pump();
    EXPECT_EQ(Codes(ordered.Get()), move.codes) << move.from << "->" << move.to;
    for (int32_t n = 1; n <= ordered->Count(); ++n)
      EXPECT_EQ(shown.GetOrderedList()->GetItemText(n).Str(), std::string(ordered->At(n)->ItemText.Str()));
  }
}

TEST_F(OrderDialogTest, OtherColumnsAddsAColumnOnceAndRemoveDropsIt) {
  tOrderDialog& shown = Open(true);
  {
    // The customer's name through the path.
    tModalScripts scripts({pick_column("CUSTOMER", pathAlias, "CNAME")});
    click(shown.GetOtherColumnsButton());
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Column Selection");
  }
  ASSERT_EQ(ordered->Count(), 2);
  const tViewElemOrderItem* added = ordered->At(2);
  EXPECT_EQ(added->PathId, toCustomer->identifier);
  EXPECT_EQ(added->ColumnCode, kCname);
  EXPECT_EQ(added->VFieldId, 0);
  EXPECT_EQ(added->SelectNumber, 0);
  EXPECT_FALSE(added->Descending);
  EXPECT_EQ(shown.GetOrderedList()->GetItemText(2).Str(), pathAlias + ".CNAME");

  {
    // The same column again is refused.
    tScriptedMessageBoxes answers;
    tModalScripts scripts({pick_column("CUSTOMER", pathAlias, "CNAME")});
    click(shown.GetOtherColumnsButton());
    EXPECT_EQ(ordered->Count(), 2);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "A column cannot be selected more than once in the Order clause");
  }
  {
    // Cancelled: nothing is added.
    tModalScripts scripts({[](tDialog& running) { running.SendClose(); }});
    click(shown.GetOtherColumnsButton());
    EXPECT_EQ(ordered->Count(), 2);
  }

  // Not a select column: removing it drops it.
  select_line(shown.GetOrderedList(), 2);
  click(shown.GetRemoveButton());
  EXPECT_EQ(Codes(ordered.Get()), std::vector<int32_t>{kAmount});
  EXPECT_EQ(Codes(offered.Get()), (std::vector<int32_t>{kOrdId, kCname}));
  EXPECT_EQ(shown.GetViewList()->GetCount(), 2);
}

TEST_F(OrderDialogTest, GrabShowsBothListsAndTheButtons) {
  tOrderDialog& shown = Open(true);
  EXPECT_EQ(window_text(&shown), "Order Columns of View 'V'");
  Grab(&shown, "order_dialog",
       {{7, 7, 60, 8} /* View Columns */,
        {154, 7, 60, 8} /* Ordered Columns */,
        {9, 25, 60, 8} /* the unchosen left line */,
        {101, 48, 41, 13} /* Add > */,
        {96, 110, 52, 10} /* Descending */,
        {7, 130, 60, 14} /* Other columns... */});
}

}  // namespace

}  // namespace view_dialog_order_test
