// Logical-view boxes: the column lines from the column records or the view's SQL, the record with
// its carried-only slots written back unchanged and every cut refused, the answers to style-table
// changes, the menu's "&Size" check and its commands against the agent double.

#include "diagram/elements/erd_logical_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/brush.h"
#include "gui/handler.h"
#include "gui/menu.h"
#include "gui/pen.h"
#include "tests/diagram/summary_box_fixture.h"

namespace erd_logical_view_test {

namespace {

using Strings = std::vector<std::string>;

class LogicalViewTest : public SummaryBoxTest {
 protected:
  void SetUp() override {
    SummaryBoxTest::SetUp();
    if (HasFatalFailure()) return;
    nameField = AddField(customer, "NAME", false);
  }
  int32_t nameField = 0;
};

TEST_F(LogicalViewTest, ColumnsComeFromTheRecordsOrTheSql) {
  const std::string sql = "select DISTINCT b.x, a.y AS why, f(1, 2) FROM t";
  const Strings parsed{"a.y AS why", "b.x", "f(1, 2)"};
  struct Case {
    const char* what;
    bool onEntity;
    const char* autoSql;
    Strings columns;
  };
  for (const Case& test :
       std::vector<Case>{{"built from an entity",
                          true,
                          "T",
                          {"CUSTOMER.NAME :CNAME", "V_BASE.TOTAL :SUMMED", "ZETA", "plain"}},
                         {"on no entity: the SQL", false, "T", parsed},
                         {"written by hand: the SQL", true, "F", parsed}}) {
    SCOPED_TRACE(test.what);
    const int32_t base = AddLogicalView("V_BASE", customer, "");
    const int32_t total = AddViewColumn(base, "TOTAL", 1);
    const int32_t viewId =
        AddLogicalView(" V_ONE ", test.onEntity ? customer : 0, sql, test.autoSql, "", "About the view");
    AddViewColumn(viewId, "ZETA", 1);
    AddViewColumn(viewId, "CNAME", 2, nameField);
    AddViewColumn(viewId, "plain", 3);
    AddViewColumn(viewId, "SUMMED", 4, 0, total);
    AddViewColumn(viewId, "UNUSED", 0, nameField);  // NUMBER 0: not selected
    tErdLogicalView* box = AddViewBox(viewId, 0xA);
    EXPECT_EQ(std::string(box->GetName().Str()), "V_ONE");
    EXPECT_EQ(std::string(box->GetDescription().Str()), "About the view");
    EXPECT_EQ(Texts(box->GetColumns()), test.columns);
    // The compact form reads no columns.
    box->ApplyDisplayFlags(0);
    EXPECT_TRUE(box->GetColumns().empty());
    diagram->RemoveObject(box);
  }
}

TEST_F(LogicalViewTest, AViewWithoutARecordIsAnEmptyBox) {
  tErdLogicalView* box = AddViewBox(4321, 0xA);
  EXPECT_TRUE(box->GetName().IsEmpty());
  EXPECT_TRUE(box->GetColumns().empty());
  EXPECT_EQ(std::string(box->GetViewName().Str()), "");
}

TEST_F(LogicalViewTest, TheRecordCarriesItsExtraSlotsUnchanged) {
  const int32_t viewId = AddLogicalView("V_ONE", 0, "SELECT a FROM t");
  tRef<tErdLogicalView> box(new tErdLogicalView(ViewKey(viewId), {-20, 7000}, 0xA, kNormal));
  box->SetOwner(diagram.Get());
  tRef<tPen> pen(new tPen(RGB(1, 2, 3), PS_DOT, 2));
  box->SetStyle(61, pen.Get(), false);
  tRef<tBrush> fill(new tBrush(view->GetVertColors(5)->GetBaseColor(), 0));
  box->SetStyle(62, fill.Get(), false);
  box->AddFlags(tErdSizedBox::kFixedSizeFlag);
  box->SetStoredSize({150, 80});
  const std::string written = Written(*box);
  tRef<tErdLogicalView> plain(new tErdLogicalView);
  ASSERT_TRUE(ReadInto(*plain, written.substr(4)));
  EXPECT_EQ(Written(*plain), written);
  EXPECT_EQ(plain->GetStoredSize(), (tArea{150, 80}));
  EXPECT_TRUE(plain->HasFixedSize());
  EXPECT_EQ(plain->GetSecondBrush(), nullptr);

  // A record that brings a second brush and two further pens, made from the stored forms of a
  // pen and a brush: kept and written back as read. Slots: three pens, the brush, the second
  // brush, three fonts, two further pens (absent ones one byte each), then the size.
  const auto tail_of = [&](int32_t index, tClassX* style) {
    tRef<tErdLogicalView> probe(new tErdLogicalView(ViewKey(viewId), {0, 0}, 0, kNormal));
    probe->SetOwner(diagram.Get());
    if (style != nullptr) probe->SetStyle(index, style, false);
    return Written(*probe).substr(4);
  };
  const std::string bare = tail_of(0, nullptr);
  const size_t objectPart = bare.size() - 10 - 8;
  const std::string penBytes =
      tail_of(59, pen.Get()).substr(objectPart, tail_of(59, pen.Get()).size() - bare.size() + 1);
  const std::string brushBytes =
      tail_of(62, fill.Get()).substr(objectPart + 3, tail_of(62, fill.Get()).size() - bare.size() + 1);
  ASSERT_EQ(penBytes[0], '\x01');
  ASSERT_EQ(brushBytes[0], '\x01');
  const std::string absent(1, '\0');
  const std::string carried = bare.substr(0, objectPart) + absent + absent + absent + brushBytes +
                              brushBytes + absent + absent + absent + penBytes + penBytes +
                              bare.substr(bare.size() - 8);
  tRef<tErdLogicalView> back(new tErdLogicalView);
  ASSERT_TRUE(ReadInto(*back, carried));
  EXPECT_NE(back->GetSecondBrush(), nullptr);
  EXPECT_NE(back->GetFurtherPen(0), nullptr);
  EXPECT_NE(back->GetFurtherPen(1), nullptr);
  EXPECT_EQ(Written(*back).substr(4), carried);

  for (size_t cut = 0; cut < carried.size(); ++cut) {
    SCOPED_TRACE(cut);
    tRef<tErdLogicalView> partial(new tErdLogicalView);
    EXPECT_FALSE(ReadInto(*partial, carried.substr(0, cut)));
  }
}

TEST_F(LogicalViewTest, StyleTableChangesAnswerByKind) {
  const int32_t viewId = AddLogicalView("V_ONE", 0, "SELECT a FROM t");
  tErdLogicalView* box = AddViewBox(viewId, 0xA);
  struct Case {
    int32_t index;
    bool answer;
  };
  for (const Case& test : std::vector<Case>{{59, true},
                                            {60, true},
                                            {61, true},
                                            {62, true},
                                            {63, false},
                                            {65, false},
                                            {58, false},
                                            {66, false}}) {
    SCOPED_TRACE(test.index);
    EXPECT_EQ(box->OnResourceChanged(test.index), test.answer);
  }
  tRef<tBrush> fill(new tBrush(view->GetVertColors(5)->GetBaseColor(), 0));
  box->SetStyle(62, fill.Get(), false);
  EXPECT_FALSE(box->OnResourceChanged(62));  // its own fill: the table's change is not its
}

TEST_F(LogicalViewTest, TheMenuChecksSizeAndRunsTheAgentsCommands) {
  const int32_t viewId = AddLogicalView("V_ONE", 0, "SELECT a FROM t");
  tErdLogicalView* box = AddViewBox(viewId, 0xA);
  // "&Size" of "&Reset" (the ninth item) is checked while the box has its automatic size.
  const auto sizeChecked = [&] {
    tPopUpMenu* menu = box->GetContextMenu();
    tMenuItem* reset = menu->GetItemRecord(9, true);
    if (reset == nullptr || reset->subMenu == nullptr) return false;
    tMenuItem* size = reset->subMenu->GetItemRecord(1, true);
    return reset->subMenu->IsCommandChecked(make_handler(&tErdObj::ToggleFixedSizeForSelection), 0,
                                            size->target);
  };
  EXPECT_TRUE(sizeChecked());
  box->SetStoredSize({200, 90});
  box->ToggleFixedSize(nullptr, 0);
  EXPECT_FALSE(sizeChecked());
  box->ToggleFixedSize(nullptr, 0);
  EXPECT_TRUE(sizeChecked());
  EXPECT_EQ(box->GetStoredSize(), (tArea{200, 90}));
  tPopUpMenu* menu = box->GetContextMenu();
  EXPECT_EQ(menu->GetItemCount(), 11);
  struct Case {
    bool (tErdLogicalView::*command)(tClassX*, int32_t);
    std::string expected;
  };
  const std::string key = std::to_string(ViewKey(viewId));
  for (const Case& test :
       std::vector<Case>{{&tErdLogicalView::OnEdit, "EditLogicalView " + key},
                         {&tErdLogicalView::OnDescription, "EditViewDescription " + key},
                         {&tErdLogicalView::OnShowSql, "ShowViewSql " + std::to_string(viewId)}}) {
    SCOPED_TRACE(test.expected);
    erdAgent->commands.clear();
    box->GetContextMenu();
    (box->*test.command)(nullptr, 0);
    EXPECT_EQ(erdAgent->commands, test.expected.empty() ? Strings{} : Strings{test.expected});
  }
  // "Physical Data..." opens the view's rows through the agent (above).
  menu = box->GetContextMenu();
  bool found = false;
  for (int32_t position = 1; position <= menu->GetItemCount(); ++position) {
    const auto at = static_cast<uint16_t>(position);
    if (menu->IsSeparator(at, true) || std::string(menu->GetItemText(at, true).Str()) != "&Physical Data...")
      continue;
    found = true;
    EXPECT_TRUE(menu->IsEnabledAt(at));
  }
  EXPECT_TRUE(found);
  // Hide takes the box off this diagram only.
  box->GetContextMenu();
  tRef<tErdLogicalView> held(box);
  diagram->calls.clear();
  box->OnHide(nullptr, 0);
  EXPECT_EQ(diagram->calls, (Strings{"HideObject " + key, "RemoveObject " + key}));
  tErdObj::SetMenuObject(nullptr);
}

}  // namespace

}  // namespace erd_logical_view_test
