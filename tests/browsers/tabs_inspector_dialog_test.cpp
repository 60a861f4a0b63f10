// The "Tabs Management" dialog: new, rename, delete and move worked as a user works them, each
// name prompt answered by script; the rows and the origins they keep, the warnings for empty and
// taken names; the buttons by selection; and the dialog run from the inspector's "Select Tabs",
// grabbed and checked, its result applied to the inspector's tabs.

#include "browsers/tabs_inspector_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browsers/fields_browser_client.h"
#include "browsers/property_inspector.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/sortable_list_box.h"
#include "resources/res_ids.h"
#include "tests/browsers/tab_browser_fixture.h"

namespace browsers_test {
namespace tabs_inspector_dialog_test {
namespace {

constexpr int32_t kCustomer = 101;

// A name prompt answered with the text (OK), or cancelled.
tModalScripts::tScript type_name(const std::string& text) {
  return [text](tDialog& dialog) {
    auto& prompt = dynamic_cast<tEditDialog&>(dialog);
    prompt.GetEdit()->SetText(text.c_str());
    prompt.OnOk(nullptr, 0);
  };
}
tModalScripts::tScript cancel_prompt() {
  return [](tDialog& dialog) { dynamic_cast<tEditDialog&>(dialog).OnCancelButton(nullptr, 0); };
}

class TabsInspectorDialogTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    host = new tHostView({30, 30, 420, 360});
    host->AddRef();
  }
  void TearDown() override {
    if (host) {
      host->Kill();
      host->Release();
      host = nullptr;
    }
    pump();
    tBrowserClientTest::TearDown();
  }
  tRef<tTabsInspectorDialog> MakeDialog(std::initializer_list<const char*> names, int32_t current) {
    tStringList list;
    for (const char* name : names) list.Add(name);
    tRef<tTabsInspectorDialog> dialog(new tTabsInspectorDialog(host, list, current));
    return dialog;
  }
  static std::vector<std::string> Rows(tTabsInspectorDialog* dialog) {
    std::vector<std::string> rows;
    for (int32_t row = 1; row <= dialog->GetTabList()->GetCount(); ++row)
      rows.emplace_back(dialog->GetTabList()->GetItemText(row).Str());
    return rows;
  }
  static std::vector<int32_t> Origins(tTabsInspectorDialog* dialog) {
    std::vector<int32_t> origins;
    for (int32_t i = 0; i < dialog->GetOrigins().Count(); ++i)
      origins.push_back(static_cast<int32_t>(dialog->GetOrigins().Get(i)));
    return origins;
  }
  std::string Exists(const std::string& name) {
    tString text;
    return format_res_string(text, IDS_TAB_NAME_EXISTS, name.c_str()).Str();
  }

  tHostView* host = nullptr;
};

// Each case: the operations a user does from three tabs (shown tab 2), the prompts' answers,
// then the rows, their origins and the warnings shown.
TEST_F(TabsInspectorDialogTest, OperationsKeepOrigins) {
  using tStep = std::function<void(tTabsInspectorDialog&)>;
  auto select = [](int32_t row) {
    return [row](tTabsInspectorDialog& d) { d.GetTabList()->SetSelection(row); };
  };
  const tStep add = [](tTabsInspectorDialog& d) { d.NewTab(nullptr, 0); };
  const tStep rename = [](tTabsInspectorDialog& d) { d.RenameTab(nullptr, 0); };
  const tStep remove = [](tTabsInspectorDialog& d) { d.DeleteTab(nullptr, 0); };
  auto move = [](int32_t from, int32_t to) {
    return [from, to](tTabsInspectorDialog& d) { d.GetTabList()->MoveItem(from, to); };
  };
  struct tCase {
    const char* what;
    std::vector<tStep> steps;
    std::vector<tModalScripts::tScript> prompts;
    std::vector<std::string> rows;
    std::vector<int32_t> origins;
    std::vector<std::string> warnings;
  };
  const std::string empty = catalog_text(IDS_TAB_NAME_EMPTY);
  const std::vector<tCase> cases = {
      {"new tab at the end",
       {add},
       {type_name("Extra")},
       {"Default", "Keys", "Notes", "Extra"},
       {1, 2, 3, 0},
       {}},
      {"empty, then taken in other case, then free",
       {add},
       {type_name("   "), type_name("keys"), type_name("More")},
       {"Default", "Keys", "Notes", "More"},
       {1, 2, 3, 0},
       {empty, Exists("keys")}},
      {"leading blanks make another name",
       {add},
       {type_name("  keys")},
       {"Default", "Keys", "Notes", "  keys"},
       {1, 2, 3, 0},
       {}},
      {"new cancelled", {add}, {cancel_prompt()}, {"Default", "Keys", "Notes"}, {1, 2, 3}, {}},
      {"rename keeps the origin",
       {select(2), rename},
       {type_name("Identity")},
       {"Default", "Identity", "Notes"},
       {1, 2, 3},
       {}},
      {"rename to its own name is refused",
       {select(3), rename},
       {type_name("NOTES"), cancel_prompt()},
       {"Default", "Keys", "Notes"},
       {1, 2, 3},
       {Exists("NOTES")}},
      {"delete the last selects the new last", {select(3), remove}, {}, {"Default", "Keys"}, {1, 2}, {}},
      {"move then delete another", {move(1, 3), select(1), remove}, {}, {"Notes", "Default"}, {3, 1}, {}},
      {"delete every row", {select(1), remove, remove, remove}, {}, {}, {}, {}},
  };
  for (const tCase& test : cases) {
    view->boxes.clear();
    tRef<tTabsInspectorDialog> dialog = MakeDialog({"Default", "Keys", "Notes"}, 2);
    {
      tModalScripts scripts(test.prompts);
      for (const tStep& step : test.steps) step(*dialog);
      EXPECT_EQ(scripts.ScriptsLeft(), 0U) << test.what;
    }
    EXPECT_EQ(Rows(dialog.Get()), test.rows) << test.what;
    EXPECT_EQ(Origins(dialog.Get()), test.origins) << test.what;
    EXPECT_EQ(Asked(), test.warnings) << test.what;
    tStringList names;
    names.Add("stale");
    tNumList origins(false);
    dialog->GetResult(names, origins);
    ASSERT_EQ(names.Count(), static_cast<int32_t>(test.rows.size())) << test.what;
    for (int32_t i = 0; i < names.Count(); ++i) {
      EXPECT_EQ(std::string(names.At(i + 1)->Str()), test.rows[static_cast<size_t>(i)]) << test.what;
      EXPECT_EQ(origins.Get(i), test.origins[static_cast<size_t>(i)]) << test.what;
    }
    dialog->Kill();
  }
}

// Rename and Delete follow the selection; with fewer rows than the shown tab nothing is
// selected at first.
TEST_F(TabsInspectorDialogTest, ButtonsFollowTheSelection) {
  tRef<tTabsInspectorDialog> dialog = MakeDialog({"Default", "Keys"}, 2);
  EXPECT_EQ(dialog->GetTabList()->GetSelection(), 2);
  EXPECT_TRUE(dialog->GetRenameButton()->IsEnabled());
  EXPECT_TRUE(dialog->GetDeleteButton()->IsEnabled());
  dialog->Kill();

  dialog = MakeDialog({"Default"}, 3);
  EXPECT_EQ(dialog->GetTabList()->GetSelection(), 0);
  EXPECT_FALSE(dialog->GetRenameButton()->IsEnabled());
  EXPECT_FALSE(dialog->GetDeleteButton()->IsEnabled());
  EXPECT_TRUE(dialog->GetNewButton()->IsEnabled());
  dialog->GetTabList()->SetSelection(1);
  dialog->UpdateButtons();
  EXPECT_TRUE(dialog->GetDeleteButton()->IsEnabled());
  dialog->Kill();
}

// "Select Tabs" on the inspector: the dialog shows the tabs with the shown one selected (the
// picture checked and kept), a new tab is added and moved to the front, and after OK the
// inspector has the tabs in that order, the old ones with their fields. Cancel changes nothing.
TEST_F(TabsInspectorDialogTest, SelectTabsRunsTheDialog) {
  constexpr int32_t kChar = 92202;
  AddEntity(kCustomer, "CUSTOMER");
  AddField(kCustomer, 1, {1001, "ZIP", "CHAR(*)", 10, 0, false, true, false, "", kChar});
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kCustomer));
  tRef<tFieldsBrowserClient> client =
      Load(new tFieldsBrowserClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY");
  auto* inspector = new tPropertyInspector(host->GetLocalArea(), host, client.Get(), model.Get(), 0, nullptr);
  inspector->AddRef();
  tNumList shown(false);
  shown.Push(client->FindField("NAME"));
  inspector->SetFieldOrder(shown);
  inspector->AddTab("Keys");
  pump();

  QImage picture;
  std::vector<std::string> rowsShown;
  tRect listArea;
  tRect okArea;
  {
    tModalScripts scripts({
        [&](tDialog& dialog) {
          auto& tabs = dynamic_cast<tTabsInspectorDialog&>(dialog);
          rowsShown = Rows(&tabs);
          listArea = tabs.GetTabList()->GetAreaInParent();
          okArea = tabs.GetOkButton()->GetAreaInParent();
          picture = grab(tabs.GetHandle(), "tabs_inspector_dialog");
          tabs.NewTab(nullptr, 0);
          tabs.GetTabList()->MoveItem(3, 1);
          tabs.OnOk(nullptr, 0);
        },
        type_name("extra TAB"),
    });
    inspector->ManageTabs();
    // Runs are recorded as they end: the prompt inside the dialog first.
    ASSERT_EQ(scripts.Runs().size(), 2U);
    EXPECT_EQ(scripts.Runs()[0].caption, catalog_text(IDS_TAB_NAME));
    EXPECT_EQ(scripts.Runs()[1].caption, "Tabs Management");
    EXPECT_EQ(scripts.Runs()[1].result, 1);
  }
  EXPECT_EQ(rowsShown, (std::vector<std::string>{"Default", "Keys"}));
  ASSERT_FALSE(picture.isNull());
  // The list on the left with the shown tab's row selected, the buttons to its right, OK below.
  EXPECT_GT(okArea.y, listArea.y + listArea.height);
  EXPECT_GT(count_dark(picture, qrect(listArea).adjusted(2, 2, -2, -2)), 20) << "the rows' names";
  EXPECT_GT(count_dark(picture, qrect(okArea).adjusted(2, 2, -2, -2)), 5) << "OK's text";

  EXPECT_EQ(inspector->GetTabCount(), 3);
  EXPECT_EQ(inspector->GetTabName(1), tStr("Extra tab"));
  EXPECT_EQ(inspector->GetTabName(2), tStr("Default"));
  EXPECT_EQ(inspector->GetTabName(3), tStr("Keys"));
  EXPECT_EQ(inspector->GetTab(2)->fields.Count(), 1) << "Default keeps its field";
  EXPECT_EQ(inspector->GetCurrentTab(), 2) << "the shown tab moved with its place";

  {
    tModalScripts scripts({[](tDialog& dialog) {
      auto& tabs = dynamic_cast<tTabsInspectorDialog&>(dialog);
      tabs.GetTabList()->SetSelection(1);
      tabs.DeleteTab(nullptr, 0);
      // Left without OK: the run ends cancelled.
    }});
    inspector->ManageTabs();
  }
  EXPECT_EQ(inspector->GetTabCount(), 3) << "Cancel changes nothing";
  inspector->Kill();
  inspector->Release();
}

}  // namespace
}  // namespace tabs_inspector_dialog_test
}  // namespace browsers_test
