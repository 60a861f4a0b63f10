// The field commands of the grids ("Show Fields", "Hide Fields", "Fields Order") answered
// through the modal-run seam, and the column operations behind them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/select_dialog.h"
#include "tests/gui/browser/grid_fixture.h"

namespace browser_field_commands_test {

namespace {

std::vector<int32_t> order(tTableBrowser* grid) {
  tNumList fields(false);
  grid->GetFieldOrder(fields);
  std::vector<int32_t> result;
  for (int32_t i = 0; i < fields.Count(); ++i) result.push_back(static_cast<int32_t>(fields.Get(i)));
  return result;
}

std::vector<std::string> items(tSelectDialog& dialog) {
  std::vector<std::string> texts;
  for (int32_t p = 1; p <= dialog.GetItemCount(); ++p) texts.emplace_back(dialog.GetItemText(p).Str());
  return texts;
}

// Clicks a button of the dialog as the user would.
void click(tDialog& dialog, int id) {
  SendMessageA(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog.GetHandle(), id)));
}

// A script that checks what the dialog lists, selects some positions (or moves one) and
// clicks OK, or Cancel when ok is false.
struct tAnswer {
  std::vector<std::string> listed;
  std::vector<int32_t> select{};
  std::pair<int32_t, int32_t> move{0, 0};
  bool ok = true;
  int32_t width = 20;  // characters of the list
};
tModalScripts::tScript answer(const tAnswer& a) {
  return [a](tDialog& dialog) {
    auto* select = dynamic_cast<tSelectDialog*>(&dialog);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(items(*select), a.listed);
    EXPECT_EQ(select->GetListArea().width, dialog.DialogUnitsToArea(7, 7, a.width * 4 + 4, 8).width);
    for (int32_t p : a.select) select->SetSelected(p, true);
    if (a.move.first) select->MoveItem(a.move.first, a.move.second);
    click(dialog, a.ok ? 1 : 2);
  };
}

TEST(BrowserFieldCommandsTest, ShowHideAndOrderThroughTheirDialogs) {
  tGrid grid(make_fields(5), 10, 640, 300);
  tModalScripts scripts;
  grid.grid->ChooseFieldsToShow();  // nothing hidden: no dialog
  EXPECT_TRUE(scripts.Runs().empty());

  scripts.Add(answer({{"Field 1", "Field 2", "Field 3", "Field 4", "Field 5"}, {2, 4}}));
  grid.grid->ChooseFieldsToHide();
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Hide Fields");
  EXPECT_EQ(order(grid.grid), (std::vector<int32_t>{1, 3, 5}));

  scripts.Add(answer({{"Field 2", "Field 4"}, {2}}));
  grid.grid->ChooseFieldsToShow();
  EXPECT_EQ(scripts.Runs()[1].caption, "Show Fields");
  EXPECT_EQ(order(grid.grid), (std::vector<int32_t>{1, 3, 5, 4}));

  // The third entry moved to the top.
  scripts.Add(answer({{"Field 1", "Field 3", "Field 5", "Field 4"}, {}, {3, 1}}));
  grid.grid->ChooseFieldOrder();
  EXPECT_EQ(scripts.Runs()[2].caption, "Fields Order");
  EXPECT_EQ(order(grid.grid), (std::vector<int32_t>{5, 1, 3, 4}));

  // Cancel changes nothing.
  scripts.Add(answer({{"Field 5", "Field 1", "Field 3", "Field 4"}, {1, 2}, {0, 0}, false}));
  grid.grid->ChooseFieldsToHide();
  EXPECT_EQ(order(grid.grid), (std::vector<int32_t>{5, 1, 3, 4}));
  EXPECT_EQ(scripts.ScriptsLeft(), 0u);
}

TEST(BrowserFieldCommandsTest, HidingEveryFieldKeepsTheLastListed) {
  tGrid grid(make_fields(4), 10, 640, 300);
  tModalScripts scripts({answer({{"Field 1", "Field 2", "Field 3", "Field 4"}, {1, 2, 3, 4}})});
  grid.grid->ChooseFieldsToHide();
  EXPECT_EQ(order(grid.grid), (std::vector<int32_t>{4}));
  EXPECT_EQ(grid.grid->GetCurrentColumn(), 1);
  grid.Repaint();
}

TEST(BrowserFieldCommandsTest, TheListIsAsWideAsTheLongestTitle) {
  auto fields = make_fields(3);
  fields[1].title = std::string(31, 'T');
  tGrid grid(fields, 10, 640, 300);
  tModalScripts scripts({answer({{"Field 1", fields[1].title, "Field 3"}, {}, {0, 0}, true, 31})});
  grid.grid->ChooseFieldsToHide();
  EXPECT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(order(grid.grid), (std::vector<int32_t>{1, 2, 3}));  // nothing selected
}

TEST(BrowserFieldCommandsTest, ColumnOperations) {
  struct tCase {
    const char* name;
    std::vector<int32_t> order;  // SetFieldOrder's list
    std::vector<int32_t> expected;
  };
  const tCase cases[] = {
      {"a partial order keeps the other columns in place", {4, 2}, {1, 4, 3, 2}},
      {"the full order", {4, 3, 2, 1}, {4, 3, 2, 1}},
      {"unknown fields are ignored", {9, 3, 1}, {3, 2, 1, 4}},
  };
  for (const tCase& c : cases) {
    tGrid grid(make_fields(4), 10, 640, 300);
    tNumList list(false);
    for (int32_t field : c.order) list.Push(field);
    grid.grid->SetFieldOrder(list);
    EXPECT_EQ(order(grid.grid), c.expected) << c.name;
  }
  // A field shown again gets a second column; hiding removes one column at a time.
  tGrid grid(make_fields(3), 10, 640, 300);
  grid.grid->ShowField(2);
  EXPECT_EQ(order(grid.grid), (std::vector<int32_t>{1, 2, 3, 2}));
  EXPECT_EQ(grid.grid->CountHiddenFields(), -1);
  grid.grid->HideField(2);
  EXPECT_FALSE(grid.grid->IsFieldHidden(2));
  grid.grid->HideField(2);
  EXPECT_TRUE(grid.grid->IsFieldHidden(2));
  grid.grid->ShowAllFields();
  EXPECT_EQ(order(grid.grid), (std::vector<int32_t>{1, 3, 2}));
}

TEST(BrowserFieldCommandsTest, NoDialogWithoutFieldsOrOptions) {
  tGrid grid(make_fields(0), 0, 300, 200);
  tModalScripts scripts;
  grid.grid->ChooseFieldsToHide();
  grid.grid->ChooseFieldOrder();
  grid.grid->ChooseFieldsToShow();
  EXPECT_TRUE(scripts.Runs().empty());
  grid.Repaint();

  // Options switch editing and inserting off.
  tGrid other(make_fields(2), 3, 300, 200);
  tTableBrowser* locked = new tTableBrowser(tRect{0, 0, 200, 100}, other.view, other.client.Get(),
                                            tBrowser::kNoEditing | tBrowser::kNoInsert | tBrowser::kNoDelete);
  locked->AddRef();
  locked->BeginEdit();
  locked->InsertRecord();
  locked->DeleteRecord();
  EXPECT_EQ(other.client->EditingBrowser(), nullptr);
  EXPECT_EQ(other.client->GetRecordCount(), 3);
  locked->Kill();
  locked->Release();
}

TEST(BrowserFieldCommandsTest, InsertAndDeleteRecords) {
  tGrid grid(make_fields(3), 3, 300, 300);
  grid.grid->InsertRecord();
  EXPECT_EQ(grid.client->GetRecordCount(), 4);
  EXPECT_EQ(grid.grid->GetCurrentRecord(), 4);
  EXPECT_EQ(grid.client->EditingBrowser(), grid.grid);
  EXPECT_EQ(grid.grid->GetCurrentColumn(), 1);
  grid.grid->CancelEdit();
  // Deleting the last record moves the cursor to the record above.
  grid.grid->DeleteRecord();
  EXPECT_EQ(grid.client->GetRecordCount(), 3);
  EXPECT_EQ(grid.grid->GetCurrentRecord(), 3);
  EXPECT_EQ(grid.grid->GetRowRecord(4), -1);
}

}  // namespace

}  // namespace browser_field_commands_test
