// Enter, Tab, Shift+Tab and Esc as the user types them: pressed and released through the input
// queue, where the message loop turns each press into its character and the window leaves the
// press to it. The grid must act on each key once, in and out of edit mode, and pass Esc outside
// edit mode on to its parent window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/key_stroke.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "tests/gui/browser/grid_fixture.h"

namespace table_browser_typed_keys_test {

namespace {

// The grid's parent: keeps the keys the grid passes on (as press codes; Shift or Ctrl alone,
// which no grid takes, left out).
class tKeyKeepingView : public tView {
 public:
  tKeyKeepingView() : tView(0, tRect{20, 20, 640, 400}, nullptr) {}
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override {
    if ((key.GetPressCode() & 0xFF) != 0) passed.push_back(key.GetPressCode());
    return tView::OnKeyDown(key, event);
  }
  std::vector<uint16_t> passed;
};

// A grid of six columns over 30 records in the key-keeping view, with the focus.
class tTypedKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client = tRef<tMemoryBrowserClient>(new tMemoryBrowserClient(make_fields(6, 80), 30));
    view = new tKeyKeepingView;
    view->AddRef();
    grid = new tTableBrowser(view->GetLocalArea(), view, client.Get(), 0);
    grid->AddRef();
    grid->ReloadFields();
    view->Show();
    pump_messages();
    grid->SetFocus();
    pump_messages();
  }
  void TearDown() override {
    grid->Kill();
    grid->Release();
    view->Kill();
    view->Release();
    pump_messages();
  }

  // Pressed and released on the window with the focus, Shift held around it when asked, and
  // the queue handled as the program's loop handles it (translation included).
  static void Type(WPARAM key, bool shift = false) {
    HWND focused = GetFocus();
    const auto released = static_cast<LPARAM>(0xC0000001u);
    if (shift) win32_post_input(focused, WM_KEYDOWN, VK_SHIFT, 1);
    win32_post_input(focused, WM_KEYDOWN, key, 1);
    win32_post_input(focused, WM_KEYUP, key, released);
    if (shift) win32_post_input(focused, WM_KEYUP, VK_SHIFT, released);
    pump_messages();
  }

  tRef<tMemoryBrowserClient> client;
  tKeyKeepingView* view = nullptr;
  tTableBrowser* grid = nullptr;
};

TEST_F(tTypedKeysTest, EachKeyActsOnceAsTheGridsTableSays) {
  struct tCase {
    const char* name;
    WPARAM key;
    bool shift;
    bool editing;  // edit mode before the key
    int32_t field;
    int32_t expectField;
    bool expectEditing;
    std::vector<std::string> commits;  // the EndCellEdit calls the key made
  };
  const std::vector<tCase> cases = {
      {"Enter starts editing", VK_RETURN, false, false, 2, 2, true, {}},
      {"Enter while editing moves right", VK_RETURN, false, true, 2, 3, true, {"EndCellEdit store"}},
      {"Tab moves right", VK_TAB, false, false, 2, 3, false, {}},
      {"Tab while editing", VK_TAB, false, true, 2, 3, true, {"EndCellEdit store"}},
      {"Tab on the last column wraps", VK_TAB, false, false, 6, 1, false, {}},
      {"Tab on the last column while editing", VK_TAB, false, true, 6, 1, true, {"EndCellEdit store"}},
      {"Shift+Tab moves left", VK_TAB, true, false, 4, 3, false, {}},
      {"Shift+Tab while editing", VK_TAB, true, true, 4, 3, true, {"EndCellEdit store"}},
      {"Shift+Tab on column 1 wraps", VK_TAB, true, false, 1, 6, false, {}},
      {"Esc drops the edit", VK_ESCAPE, false, true, 3, 3, false, {"EndCellEdit discard"}},
  };
  for (const tCase& c : cases) {
    grid->GoToRecord(client->GetFirstRecord());
    grid->GoToField(c.field);
    if (c.editing) grid->BeginEdit();
    ASSERT_EQ(client->IsEditing(grid), c.editing) << c.name;
    pump_messages();
    client->Forget();
    view->passed.clear();

    Type(c.key, c.shift);
    // One step (a second, from the key read twice, would land a column further or turn edit
    // mode off again), on the same record, and the focus kept by the grid.
    EXPECT_EQ(grid->GetCurrentField(), c.expectField) << c.name;
    EXPECT_EQ(grid->GetCurrentRecord(), client->GetFirstRecord()) << c.name;
    EXPECT_EQ(client->IsEditing(grid), c.expectEditing) << c.name;
    EXPECT_EQ(client->CallsOf("EndCellEdit"), c.commits) << c.name;
    EXPECT_EQ(GetFocus(), grid->GetHandle()) << c.name;
    EXPECT_TRUE(view->passed.empty()) << c.name << ": the grid passed its key on";
    EXPECT_TRUE(client->CallsOf("SearchByTyping").empty()) << c.name;
    if (c.expectEditing) {
      // The editor follows the cursor.
      const auto opened = client->CallsOf("BeginCellEdit");
      ASSERT_EQ(opened.size(), 1u) << c.name;
      EXPECT_EQ(opened.back(), "BeginCellEdit " + std::to_string(client->GetFirstRecord()) + " " +
                                   std::to_string(c.expectField))
          << c.name;
      grid->CancelEdit();
    }
  }
}

// Outside edit mode Esc is not the grid's: the parent window gets it, once, and nothing moves.
TEST_F(tTypedKeysTest, EscOutsideEditModeReachesTheParent) {
  grid->GoToField(3);
  pump_messages();
  client->Forget();
  Type(VK_ESCAPE);
  EXPECT_EQ(view->passed, std::vector<uint16_t>{0x1B});
  EXPECT_EQ(grid->GetCurrentField(), 3);
  EXPECT_FALSE(client->IsEditing(grid));
  EXPECT_TRUE(client->CallsOf("EndCellEdit").empty());
  EXPECT_TRUE(client->CallsOf("SearchByTyping").empty());
}

// Typed letters still start the type-ahead search once each, and the keys read the same whether
// they come as presses or as their characters.
TEST_F(tTypedKeysTest, LettersSearchAndBothFormsOfAKeyReadAlike) {
  client->Forget();
  Type('K');
  EXPECT_EQ(client->CallsOf("SearchByTyping"), std::vector<std::string>{"SearchByTyping 107"});

  struct tForm {
    const char* name;
    tKeyStroke key;
    uint16_t press;
  };
  const tForm forms[] = {
      {"Tab pressed", tKeyStroke::FromCode(0x09), 0x09},
      {"Tab typed", tKeyStroke::Make(0, 0x09), 0x09},
      {"Shift+Tab pressed", tKeyStroke::FromCode(0x109), 0x109},
      {"Shift+Tab typed", tKeyStroke::Make(tKeyStroke::kShift, 0x09), 0x109},
      {"Enter typed", tKeyStroke::Make(0, 0x0D), 0x0D},
      {"Esc typed", tKeyStroke::Make(0, 0x1B), 0x1B},
      {"Ctrl+I typed (a control letter)", tKeyStroke::Make(tKeyStroke::kControl | 'I', 0x09), 0},
      {"a letter", tKeyStroke::Make('K', 'k'), 0},
      {"Down pressed", tKeyStroke::FromCode(0x28), 0x28},
  };
  for (const tForm& form : forms) EXPECT_EQ(form.key.GetPressCode(), form.press) << form.name;
}

}  // namespace

}  // namespace table_browser_typed_keys_test
