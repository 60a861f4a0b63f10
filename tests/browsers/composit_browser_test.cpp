// The composite browser's own services, in a table-and-form window over the fields of an
// entity: the column picker ("Select Attributes", "Select Tabs") with its order of joined-table
// groups and the cursor kept on a shown column, the "Set Order" choice among the data source's
// sort orders, edit mode and its button, and the window's caption.

#include "browsers/composit_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "gui/select_dialog.h"
#include "resources/res_ids.h"
#include "tests/browsers/tf_browser_fixture.h"

namespace browsers_test {
namespace composit_browser_test {
namespace {

// The picker's order of a list of titles (1-based positions in the list).
std::vector<int32_t> picker_order(const std::vector<std::string>& titles) {
  tStringList list;
  for (const std::string& title : titles) list.Add(title.c_str());
  tNumList order(false);
  tDalvoCompositBrowser::PickerOrder(list, order);
  std::vector<int32_t> positions;
  for (int32_t i = 0; i < order.Count(); ++i) positions.push_back(static_cast<int32_t>(order.Get(i)));
  return positions;
}

// Fields without a joined-table group first, by title; then one block per run of a group, in
// the order of the runs, by title within each; case does not count. More runs than one byte
// could number keep their order.
TEST(CompositBrowserPicker, OrderOfGroupsAndTitles) {
  struct tCase {
    const char* name;
    std::vector<std::string> titles;
    std::vector<int32_t> order;
  };
  const std::vector<tCase> cases = {
      {"plain titles", {"b", "A", "c"}, {2, 1, 3}},
      {"runs of groups", {"A->X", "Name", "B->Z", "A->Y", "Code"}, {5, 2, 1, 3, 4}},
      {"one run sorted", {"E->Zeta", "E->alpha", "E->Mid"}, {2, 3, 1}},
      {"bytes above 127", {"\xC3\x84rger", "Zoo"}, {2, 1}},
  };
  for (const tCase& c : cases) EXPECT_EQ(picker_order(c.titles), c.order) << c.name;
  // 300 alternating runs: each run stays a block of its own, in its place.
  std::vector<std::string> many;
  for (int32_t run = 0; run < 300; ++run)
    many.push_back(std::string(run % 2 ? "A" : "B") + "->" + "f" + std::to_string(run));
  const std::vector<int32_t> order = picker_order(many);
  for (int32_t i = 0; i < 300; ++i) EXPECT_EQ(order[i], i + 1) << "run " << i;
}

// A fields client with sort orders of its own and one column without a title.
class tSortingFieldsClient : public tFieldsBrowserClient {
 public:
  using tFieldsBrowserClient::tFieldsBrowserClient;
  bool HasSortOrders() override { return true; }
  void ListSortOrders(tStringList* names, tStringList* titles) override {
    for (const char* name : {"BYNAME", "BYNUMBER", "BYTYPE"}) names->Add(name);
    for (const char* title : {"Name", "Number", "Type"}) titles->Add(title);
  }
  tString GetSortOrder() override { return current; }
  bool SelectSortOrder(const tStr& tag, tBrowser*) override {
    selected.emplace_back(tag.Str());
    current = tag;
    return true;
  }
  tString GetFieldTitle(int32_t field) override {
    return GetFieldName(field) == tString("LEN") ? tString("  ") : tFieldsBrowserClient::GetFieldTitle(field);
  }
  tString current;
  std::vector<std::string> selected;
};

class CompositBrowserTest : public TFBrowserTest {
 protected:
  // The window over the sorting client.
  void OpenSorting() {
    CloseView();
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kOrders));
    sorting = Load(new tSortingFieldsClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY");
    client.Reset(sorting.Get());
    window = new tDalvoTFBrowserView("", client.Get(), agent.Get(), 0, false, 0);
    window->AddRef();
    window->LoadLayout(Layout("bentflds.brw").c_str(), false);
    window->Show();
    pump();
    Focus(Grid());
  }
  // Shows just these columns, in this order.
  void ShowColumns(std::initializer_list<const char*> names) {
    tNumList hide(false);
    tNumList order(false);
    for (const char* name : names) order.Push(client->FindField(name));
    for (int32_t position = 1; position <= client->GetFieldCount(); ++position)
      if (!order.Contains(client->GetFieldAt(position))) hide.Push(client->GetFieldAt(position));
    Grid()->HideFields(hide);
    Grid()->SetFieldOrder(order);
  }
  tRef<tSortingFieldsClient> sorting;
};

// The picker lists the shown columns in their order and the hidden ones sorted; a column
// without a title under its name; the choice shows, hides and orders the grid's columns.
TEST_F(CompositBrowserTest, ColumnPickerShowsHidesAndOrders) {
  OpenSorting();
  ShowColumns({"NAME", "NUMBER", "TYPE"});
  tPickChoice seen;
  set_pick_answerer([&](tPickChoice& choice) {
    seen = choice;
    // TYPE goes back among the available ones; LEN is chosen, in front of NAME.
    auto& selected = choice.selected;
    auto& available = choice.available;
    const auto typeAt =
        std::find(selected.labels.begin(), selected.labels.end(), "Type") - selected.labels.begin();
    available.labels.push_back(selected.labels[typeAt]);
    available.numbers.push_back(selected.numbers[typeAt]);
    selected.labels.erase(selected.labels.begin() + typeAt);
    selected.numbers.erase(selected.numbers.begin() + typeAt);
    const auto lenAt =
        std::find(available.labels.begin(), available.labels.end(), "LEN") - available.labels.begin();
    selected.labels.insert(selected.labels.begin(), available.labels[lenAt]);
    selected.numbers.insert(selected.numbers.begin(), available.numbers[lenAt]);
    available.labels.erase(available.labels.begin() + lenAt);
    available.numbers.erase(available.numbers.begin() + lenAt);
    return true;
  });
  Composite()->OnChooseGridColumns();
  EXPECT_EQ(seen.caption, catalog_text(IDS_BROWSER_ATTRIBUTES));
  EXPECT_EQ(seen.helpTopic, 490);
  EXPECT_EQ(seen.selected.labels, (std::vector<std::string>{"Name", "Number", "Type"}));
  EXPECT_TRUE(std::is_sorted(seen.available.order.begin(), seen.available.order.end()));
  EXPECT_NE(std::find(seen.available.labels.begin(), seen.available.labels.end(), "LEN"),
            seen.available.labels.end())
      << "the column without a title is listed under its name";
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"LEN", "NAME", "NUMBER"}));
  // Cancel changes nothing.
  set_pick_answerer([](tPickChoice&) { return false; });
  Composite()->OnChooseGridColumns();
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"LEN", "NAME", "NUMBER"}));
  // A grid keeps a column: choosing none changes nothing.
  set_pick_answerer([](tPickChoice& choice) {
    choice.selected = tPickSide{};
    return true;
  });
  Composite()->OnChooseGridColumns();
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"LEN", "NAME", "NUMBER"}));
}

// Hiding the current column puts the cursor on the nearest shown column below it, else on the
// first shown one above.
TEST_F(CompositBrowserTest, HidingTheCurrentColumnMovesTheCursor) {
  OpenSorting();
  ShowColumns({"NAME", "NUMBER", "TYPE", "LEN"});
  auto hide = [&](const char* name) {
    set_pick_answerer([name](tPickChoice& choice) {
      auto& selected = choice.selected;
      const auto at =
          std::find(selected.labels.begin(), selected.labels.end(), name) - selected.labels.begin();
      if (at < static_cast<long>(selected.labels.size())) {
        choice.available.labels.push_back(selected.labels[at]);
        choice.available.numbers.push_back(selected.numbers[at]);
        selected.labels.erase(selected.labels.begin() + at);
        selected.numbers.erase(selected.numbers.begin() + at);
      }
      return true;
    });
    Composite()->OnChooseGridColumns();
  };
  Grid()->GoToField(client->FindField("TYPE"));
  hide("Type");
  const int32_t type = client->FindField("TYPE");
  int32_t expected = type - 1;
  while (expected > 0 && Grid()->IsFieldHidden(expected)) --expected;
  EXPECT_EQ(Grid()->GetCurrentField(), expected);
  // The lowest shown column hidden: the cursor goes up to the first shown one.
  ShowColumns({"NUMBER", "NAME"});
  const int32_t lowest = std::min(client->FindField("NUMBER"), client->FindField("NAME"));
  Grid()->GoToField(lowest);
  hide(lowest == client->FindField("NAME") ? "Name" : "Number");
  EXPECT_EQ(Grid()->GetCurrentField(), std::max(client->FindField("NUMBER"), client->FindField("NAME")));
}

// "Set Order": the data source's sort orders offered unsorted with the current one chosen, the
// user's pick selected; a current order that is not listed offers no choice.
TEST_F(CompositBrowserTest, SetOrderOffersTheSortOrders) {
  OpenSorting();
  sorting->current = "BYNUMBER";
  std::vector<std::string> offered;
  int32_t initial = -1;
  tModalScripts scripts({[&](tDialog& dialog) {
                           auto& select = static_cast<tSelectDialog&>(dialog);
                           for (int32_t i = 1; i <= select.GetListBox()->GetCount(); ++i)
                             offered.emplace_back(select.GetListBox()->GetItemText(i).Str());
                           initial = select.GetListBox()->GetSelection();
                           select.GetListBox()->SetSelection(3);
                           select.GetButton(1)->Click();
                         },
                         [&](tDialog& dialog) {
                           initial = static_cast<tSelectDialog&>(dialog).GetListBox()->GetSelection();
                           static_cast<tSelectDialog&>(dialog).GetButton(2)->Click();  // Cancel
                         }});
  EXPECT_TRUE(Composite()->CanSetOrder());
  Composite()->OnChooseSortOrder();
  EXPECT_EQ(offered, (std::vector<std::string>{"Name", "Number", "Type"}));
  EXPECT_EQ(initial, 2);
  EXPECT_EQ(sorting->selected, (std::vector<std::string>{"BYTYPE"}));
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, catalog_text(IDS_BROWSER_SORT_CAPTION));
  sorting->current = "NOT_LISTED";
  initial = -1;
  Focus(Grid());
  Composite()->OnChooseSortOrder();
  EXPECT_EQ(scripts.Runs().size(), 2u);
  EXPECT_EQ(initial, 0);
  EXPECT_EQ(sorting->selected.size(), 1u) << "a cancelled choice selected an order";
  // The sort order goes into the layout and comes back with it.
  sorting->current = "BYNAME";
  CloseView();
  OpenSorting();
  EXPECT_EQ(sorting->selected, (std::vector<std::string>{"BYNAME"}));
}

// The caption: the name with each "%s" made the table's caption, everything else as it stands.
TEST_F(CompositBrowserTest, CaptionKeepsEverythingButThePlaceholder) {
  OpenView(Layout("bentflds.brw"));
  Composite()->Activate();
  const std::string table = client->GetTableCaption().Str();
  EXPECT_EQ(std::string(window->GetText().Str()), table + ": Fields");
  CloseView();
  client = MakeOrdersClient();
  window = new tDalvoTFBrowserView("100% of %s %d", client.Get(), agent.Get(), 0, false, 0);
  window->AddRef();
  window->Show();
  pump();
  EXPECT_EQ(std::string(window->GetText().Str()), "100% of " + table + " %d");
}

// A browser that may not be edited (option 1) does not start editing, and its Edit button
// and the others follow what the active browser allows.
TEST_F(CompositBrowserTest, OptionsGreyTheButtons) {
  OpenView(Layout("bentflds.brw"), false, nullptr,
           tDalvoCompositBrowser::kNoEditing | tDalvoCompositBrowser::kNoInsert |
               tDalvoCompositBrowser::kNoDelete);
  Focus(Grid());
  Composite()->UpdateToolButtons();
  tToolBar* bar = window->GetToolBar();
  EXPECT_FALSE(bar->IsButtonEnabledFor(make_handler(&tDalvoCompositBrowser::OnToggleEdit), 0));
  EXPECT_FALSE(bar->IsButtonEnabledFor(make_handler(&tDalvoCompositBrowser::OnInsertRecord), 0));
  EXPECT_FALSE(bar->IsButtonEnabledFor(make_handler(&tDalvoCompositBrowser::OnDeleteRecord), 0));
  const size_t before = Records(client.Get()).size();
  Composite()->OnInsertRecord();
  EXPECT_EQ(Records(client.Get()).size(), before);
  grab(window->GetHandle(), "tf_browser_read_only");
  OpenView(Layout("bentflds.brw"));
  Focus(Grid());
  Composite()->UpdateToolButtons();
  bar = window->GetToolBar();
  EXPECT_TRUE(bar->IsButtonEnabledFor(make_handler(&tDalvoCompositBrowser::OnToggleEdit), 0));
  EXPECT_TRUE(bar->IsButtonEnabledFor(make_handler(&tDalvoCompositBrowser::OnInsertRecord), 0));
}

}  // namespace
}  // namespace composit_browser_test
}  // namespace browsers_test
