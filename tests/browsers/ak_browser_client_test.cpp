// The alternate keys client over a small model made through the descriptors: the members shown
// by name, the read-only editor with its "&Keys" button, a pick written at once and stored once
// more when the edit ends, and the delete question.

#include "browsers/ak_browser_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/objects/alternate_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "resources/res_ids.h"
#include "tests/browsers/browser_client_fixture.h"

namespace browsers_test {
namespace ak_browser_client_test {
namespace {

// Moves the entry of the label from one side of the picker to the end of the other, with its
// number, kind and place in the common order.
bool move_entry(tPickSide& from, tPickSide& to, const std::string& label) {
  for (size_t at = 0; at < from.labels.size(); ++at) {
    if (from.labels[at] != label) continue;
    to.labels.push_back(from.labels[at]);
    from.labels.erase(from.labels.begin() + static_cast<std::ptrdiff_t>(at));
    if (at < from.numbers.size()) {
      to.numbers.push_back(from.numbers[at]);
      from.numbers.erase(from.numbers.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (at < from.kinds.size()) {
      to.kinds.push_back(from.kinds[at]);
      from.kinds.erase(from.kinds.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (at < from.order.size()) {
      to.order.push_back(from.order[at]);
      from.order.erase(from.order.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return true;
  }
  return false;
}

class AKClientTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(101, "CUSTOMER");
    AddField(101, 1, {1001, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(101, 2, {1003, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddField(101, 3, {1005, "CITY", "VARCHAR(*)", 30, 0, false, true, false, "", kVarchar});
    AddField(101, 4, {1007, "ZIP", "VARCHAR(*)", 10, 0, false, true, false, "", kVarchar});
  }

  // The alternate keys grid as the client factory makes it: over the model's alternate keys.
  tRef<tAKBrowserClient> MakeKeysClient() {
    return Load(new tAKBrowserClient(model->GetAlternatesDescr(), agent.Get()));
  }
  // A key of CUSTOMER appended as the grid appends one, then the user's values; its record.
  int32_t AddKey(const std::string& name, const std::string& title, const std::string& columns) {
    const int32_t id =
        AddObject(model->GetAlternatesDescr(),
                  {{"I_ENTITY", "101"}, {"NAME", name}, {"TITLE", title}, {"COL_LIST", columns}});
    return model->GetAlternatesDescr()->SeekNumber(id);
  }
  // The key's member list written as the key's record writes it.
  void PutKeyList(int32_t record, const std::string& list) {
    tRef<tDescriptor> key(model->GetAlternatesDescr()->GetItem(record));
    ASSERT_TRUE(put_field_text(key.Get(), "COL_LIST", list.c_str()));
    key->Flush();
  }
  // The stored member list of the key's record.
  std::string StoredList(int32_t record) {
    tRef<tDescriptor> key(model->GetAlternatesDescr()->GetItem(record));
    return field_text(key.Get(), "COL_LIST").Str();
  }
  // The editor's text and whether it can be typed into.
  static std::string EditorText(tAKBrowserClient* client, int32_t field) {
    tString text;
    client->GetFieldDescription(field)->kind->GetEditorText(text);
    return tString(text.Trim()).Str();
  }
  void DeleteKeysOf(bool ofEntity);
  static bool EditorReadOnly(tAKBrowserClient* client, int32_t field) {
    auto* edit = dynamic_cast<tEdit*>(client->GetFieldDescription(field)->kind->GetEditControl());
    return edit != nullptr && edit->IsReadOnly();
  }
};

TEST_F(AKClientTest, MembersAreShownByNameInTheGridAndTheReadOnlyEditor) {
  const int32_t record = AddKey("AK_NAME_CITY", "", "1003|1005|");
  tRef<tAKBrowserClient> client = MakeKeysClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t field = client->FindField("COL_LIST");
  EXPECT_EQ(Cell(client.Get(), record, "COL_LIST"), "NAME,CITY");
  ASSERT_TRUE(OpenEditor(grid, record, field));
  EXPECT_EQ(EditorText(client.Get(), field), "NAME,CITY");
  EXPECT_TRUE(EditorReadOnly(client.Get(), field));
  tPushButton* keys = client->GetKeysButton();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(std::string(keys->GetText().Str()), catalog_text(IDS_AK_KEYS_BUTTON));
  // The button takes the right part of the cell, 3 × height / 2 wide and at most 45.
  const tRect button = keys->GetAreaInParent();
  EXPECT_EQ(button.width, std::min(3 * button.height / 2, 45));
  // A moved editor takes its button along, to the right part of the new cell.
  client->MoveCellEditor(tRect{10, 20, 200, 18});
  const tRect moved = keys->GetAreaInParent();
  EXPECT_EQ(moved.x, 10 + 200 - 27);
  EXPECT_EQ(moved.y, 20);
  EXPECT_EQ(moved.width, 27);
  EXPECT_FALSE(keys->IsHidden());

  // Leaving the editor without "&Keys" stores nothing: the names are never written.
  EXPECT_TRUE(grid->CommitEdit(false));
  EXPECT_EQ(StoredList(record), "1003|1005|");
  EXPECT_EQ(client->GetKeysButton(), nullptr) << "the button goes with the editor";
}

// A pick is written as soon as the picker closes with OK; dropping the edit keeps it, ending the
// edit normally stores the same list again.
TEST_F(AKClientTest, APickIsWrittenAtOnceAndEndingTheEditStoresTheSameList) {
  const int32_t record = AddKey("AK_NAME_CITY", "", "1003|1005|");
  tRef<tAKBrowserClient> client = MakeKeysClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t field = client->FindField("COL_LIST");
  std::vector<tPickChoice> shown;
  set_pick_answerer([&shown](tPickChoice& choice) {
    shown.push_back(choice);
    move_entry(choice.selected, choice.available, "NAME");
    move_entry(choice.available, choice.selected, "ZIP");
    return true;
  });

  for (bool drop : {true, false}) {
    ASSERT_TRUE(OpenEditor(grid, record, field)) << drop;
    ASSERT_NE(client->GetKeysButton(), nullptr);
    client->GetKeysButton()->Click();
    pump();
    EXPECT_EQ(StoredList(record), "1005|1007|") << "written when the picker closed";
    EXPECT_EQ(EditorText(client.Get(), field), "CITY,ZIP");
    if (drop) {
      EXPECT_TRUE(client->EndCellEdit(true, false));
    } else {
      EXPECT_TRUE(grid->CommitEdit(false));
    }
    EXPECT_EQ(StoredList(record), "1005|1007|") << drop;
    EXPECT_EQ(Cell(client.Get(), record, "COL_LIST"), "CITY,ZIP");
    // The next pick starts from the stored list again.
    PutKeyList(record, "1003|1005|");
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, catalog_text(IDS_AK_PICK_CAPTION));
  EXPECT_EQ(shown[0].helpTopic, 1000);
  EXPECT_EQ(shown[0].selected.labels, (std::vector<std::string>{"NAME", "CITY"}));
}

// The picker writes into the record, so a read-only grid offers no "&Keys".
TEST_F(AKClientTest, AReadOnlyGridOffersNoPicker) {
  const int32_t record = AddKey("AK_NAME_CITY", "", "1003|1005|");
  tRef<tAKBrowserClient> client = MakeKeysClient();
  client->SetReadOnly(true);
  tTableBrowser* grid = Attach(client.Get());
  const int32_t field = client->FindField("COL_LIST");
  EXPECT_FALSE(client->CanEditCell(record, field));
  OpenEditor(grid, record, field);
  EXPECT_EQ(client->GetKeysButton(), nullptr);
  bool asked = false;
  set_pick_answerer([&asked](tPickChoice& choice) {
    asked = true;
    return move_entry(choice.available, choice.selected, "ZIP");
  });
  client->OnKeysButton(nullptr, record);
  EXPECT_FALSE(asked);
  EXPECT_EQ(StoredList(record), "1003|1005|");
}

TEST_F(AKClientTest, TheDeleteQuestionNamesTheKeyByItsTitleElseItsName) {
  const int32_t titled = AddKey("AK_CITY", "City key", "1005|");
  const int32_t untitled = AddKey("AK_ZIP", "", "1007|");
  tRef<tAKBrowserClient> client = MakeKeysClient();
  tString question;
  client->GetRemoveQuestion(titled, question);
  EXPECT_EQ(std::string(question.Str()), "Delete Alternate Key 'City key' ?");
  client->GetRemoveQuestion(untitled, question);
  EXPECT_EQ(std::string(question.Str()), "Delete Alternate Key 'AK_ZIP' ?");
}

// A key is a name and its members: a row left without either is refused with the reason, the
// editor staying on it; once both are there the grid moves on.
TEST_F(AKClientTest, ARowWithoutANameOrMembersIsRefusedWhenItIsLeft) {
  const int32_t complete = AddKey("AK_CITY", "", "1005|");
  const int32_t fresh = AddKey("", "", "");
  tRef<tAKBrowserClient> client = MakeKeysClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t nameField = client->FindField("NAME");
  struct tCase {
    const char* what;
    const char* name;
    const char* members;
    bool leaves;
  };
  for (const tCase& test :
       {tCase{"neither", "", "", false}, tCase{"a name only", "AK_ZIP", "", false},
        tCase{"members only", "", "1007|", false}, tCase{"both", "AK_ZIP", "1007|", true}}) {
    SCOPED_TRACE(test.what);
    PutKeyList(fresh, test.members);
    view->boxes.clear();
    ASSERT_TRUE(OpenEditor(grid, fresh, nameField));
    client->GetFieldDescription(nameField)->kind->SetEditorText(test.name);
    grid->GoToRecord(complete);
    pump();
    EXPECT_EQ(grid->GetCurrentRecord(), test.leaves ? complete : fresh);
    EXPECT_EQ(Asked(),
              test.leaves ? std::vector<std::string>{} : std::vector<std::string>{catalog_text(38910)});
    if (!test.leaves) {
      EXPECT_TRUE(client->IsEditingField(grid)) << "the editor stays open";
      client->EndCellEdit(true, false);
    }
  }
}

// A deleted key leaves the grid at once, in the model's grid of keys and in an entity's: the
// rows shown are what the model holds.
TEST_F(AKClientTest, ADeletedKeyLeavesTheGrid) {
  for (bool ofEntity : {false, true}) {
    SCOPED_TRACE(ofEntity ? "the entity's keys" : "the model's keys");
    DeleteKeysOf(ofEntity);
  }
}

void AKClientTest::DeleteKeysOf(bool ofEntity) {
  const int32_t first = AddKey("AK_CITY", "", "1005|");
  const int32_t second = AddKey("AK_ZIP", "", "1007|");
  tRef<tAlternatesDescr> entityKeys(ofEntity ? model->NewEntityAlternatesDescr(101) : nullptr);
  tRef<tAKBrowserClient> client =
      ofEntity ? Load(new tAKBrowserClient(entityKeys.Get(), agent.Get())) : MakeKeysClient();
  tTableBrowser* grid = Attach(client.Get());
  auto rows = [&] {
    std::vector<int32_t> shown;
    for (int32_t row = 1; row <= grid->GetRowCount(); ++row)
      if (grid->GetRowRecord(row) > 0) shown.push_back(grid->GetRowRecord(row));
    return shown;
  };
  ASSERT_EQ(rows(), (std::vector<int32_t>{first, second}));
  grid->GoToRecord(second);
  view->answers = {1};  // OK to the delete question
  grid->DeleteRecord();
  pump();
  EXPECT_EQ(rows(), std::vector<int32_t>{first});
  grid->GoToRecord(first);
  view->answers = {1};
  grid->DeleteRecord();
  pump();
  EXPECT_TRUE(rows().empty());
}

}  // namespace
}  // namespace ak_browser_client_test
}  // namespace browsers_test
