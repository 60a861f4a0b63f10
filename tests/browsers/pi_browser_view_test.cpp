// The attribute-inspector window offscreen over the fields of an entity with five fields and
// over a model's relationships: its layout file written on close and read back, damaged and
// foreign files refused whole, older files grown, the view header's options honoured, a
// refused delete shown; and a relationship's inspector grabbed and looked at.

#include "browsers/pi_browser_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "browsers/composit_pi_browser.h"
#include "browsers/property_inspector.h"
#include "browsers/relations_browser_client.h"
#include "gui/tool_bar.h"
#include "platform/win32/common_controls.h"
#include "resources/res_ids.h"
#include "tests/browsers/tf_browser_fixture.h"

namespace browsers_test {
namespace pi_browser_view_test {
namespace {

constexpr WPARAM kKeyF7 = 0x76;
constexpr WPARAM kKeyF8 = 0x77;

// One tab of a hand-made tabs block.
struct tTabBlock {
  std::string name;
  std::vector<std::string> fields;
  std::string current;
};

// The inspector's layout file as the program writes it.
tTypedBytes inspector_layout(const std::string& version, const tRect& area,
                             const std::vector<tTabBlock>& tabs, int32_t currentTab, int32_t nameWidth,
                             const std::string& header = "Dalvo Inspector") {
  tTypedBytes file = layout_head(version, header);
  for (int32_t value : {area.y, area.x, area.width, area.height}) file.Long(value);
  file.Long(static_cast<int32_t>(tabs.size()));
  for (const tTabBlock& tab : tabs) {
    file.Str(tab.name).Long(static_cast<int32_t>(tab.fields.size()));
    for (const std::string& field : tab.fields) file.Str(field);
    file.Str(tab.current);
  }
  file.Long(currentTab).Long(nameWidth);
  return file;
}

class PIBrowserViewTest : public TFBrowserTest {
 protected:
  void TearDown() override {
    ClosePI();
    TFBrowserTest::TearDown();
  }
  tDalvoPIBrowserView* OpenPI(const std::string& layoutFile, uint32_t options = 0, bool* loaded = nullptr,
                              tDalvoBrowserClient* source = nullptr) {
    ClosePI();
    if (!source) {
      client = MakeOrdersClient();
      source = client.Get();
    }
    pi = new tDalvoPIBrowserView("%s: Fields", source, agent.Get(), options, false, 0);
    pi->AddRef();
    const bool read = pi->LoadLayout(layoutFile.c_str(), false);
    if (loaded) *loaded = read;
    pi->Show();
    pump();
    return pi;
  }
  void ClosePI() {
    if (!pi) return;
    pi->Kill();
    pi->Release();
    pi = nullptr;
    pump();
  }
  tPropertyInspector* Inspector() { return pi->GetInspectorBrowser()->GetInspector(); }
  std::vector<std::string> TabNames() {
    std::vector<std::string> names;
    for (int32_t tab = 1; tab <= Inspector()->GetTabCount(); ++tab)
      names.emplace_back(Inspector()->GetTabName(tab).Str());
    return names;
  }
  // The field names of the shown tab, in row order.
  std::vector<std::string> Rows(tDalvoBrowserClient* source) {
    tNumList order(false);
    Inspector()->GetFieldOrder(order);
    std::vector<std::string> names;
    for (int32_t i = 0; i < order.Count(); ++i) names.emplace_back(source->GetFieldName(order.Get(i)).Str());
    return names;
  }

  tDalvoPIBrowserView* pi = nullptr;
};

// Closing writes the file at once; reopening restores the tabs, their fields, the shown tab
// and the name column's width.
TEST_F(PIBrowserViewTest, LayoutRoundTrip) {
  bool loaded = true;
  OpenPI(Layout("bentflds.inp"), 0, &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(pi->GetWindowArea().width, 720);
  EXPECT_EQ(pi->GetWindowArea().height, 450);
  ASSERT_EQ(Inspector()->GetTabCount(), 1);
  Inspector()->AddTab("Keys");
  ASSERT_TRUE(Inspector()->SelectTabByName("Keys"));
  tNumList keys(false);
  keys.Push(client->FindField("NAME"));
  keys.Push(client->FindField("P_KEY"));
  Inspector()->SetFieldOrder(keys);
  Inspector()->GetPropertyList()->SetNameWidth(150);
  const std::vector<std::string> tabs = TabNames();
  const std::vector<std::string> rows = Rows(client.Get());
  const int32_t width = Inspector()->GetNameWidth();
  ClosePI();
  const std::string bytes = ReadBytes(Layout("bentflds.inp"));
  EXPECT_EQ(bytes.substr(2, 15), "Dalvo Inspector");
  EXPECT_EQ(bytes.substr(20, 4), "1.34");

  OpenPI(Layout("bentflds.inp"), 0, &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(TabNames(), tabs);
  EXPECT_EQ(Inspector()->GetCurrentTab(), 2);
  EXPECT_EQ(Rows(client.Get()), rows);
  EXPECT_EQ(Inspector()->GetNameWidth(), width);
}

// A file of another kind, another version, cut short or claiming more than it holds is refused
// whole: the inspector keeps its single tab and the window the default size.
TEST_F(PIBrowserViewTest, DamagedAndForeignFilesAreRefused) {
  const std::vector<tTabBlock> tabs = {{"Default", {"NAME", "TYPE"}, "NAME"}, {"Keys", {"P_KEY"}, ""}};
  const tTypedBytes good = inspector_layout("1.34", {30, 20, 500, 300}, tabs, 2, 140);
  tTypedBytes huge = layout_head("1.34", "Dalvo Inspector");
  huge.Long(20).Long(30).Long(500).Long(300).Long(0x7FFFFFFF).Str("Default");
  struct tCase {
    const char* why;
    tTypedBytes bytes;
  };
  const std::vector<tCase> cases = {
      {"a table-and-form header", inspector_layout("1.34", {30, 20, 500, 300}, tabs, 2, 140, "Dalvo Editor")},
      {"an unknown version", inspector_layout("1.20", {30, 20, 500, 300}, tabs, 2, 140)},
      {"cut inside the tabs", good.Cut(good.Bytes().size() - 6)},
      {"cut inside the area", good.Cut(30)},
      {"a tab count the file cannot hold", huge},
  };
  for (const tCase& each : cases) {
    SCOPED_TRACE(each.why);
    WriteLayout("bad.inp", each.bytes);
    bool loaded = true;
    OpenPI(Layout("bad.inp"), 0, &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Inspector()->GetTabCount(), 1);
    EXPECT_EQ(pi->GetWindowArea().width, 720);
    EXPECT_EQ(pi->GetWindowArea().height, 450);
    ClosePI();
  }
  // The same record, whole, is taken.
  WriteLayout("good.inp", good);
  bool loaded = false;
  OpenPI(Layout("good.inp"), 0, &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default", "Keys"}));
  EXPECT_EQ(pi->GetWindowArea().width, 500);
}

// A "1.33" window of 600 x 400 opens as 720 x 450: a fifth larger, held to the default size.
TEST_F(PIBrowserViewTest, OlderFileGrowsByAFifth) {
  WriteLayout("old.inp",
              inspector_layout("1.33", {10, 10, 600, 400}, {{"Default", {"NAME"}, "NAME"}}, 1, 120));
  bool loaded = false;
  OpenPI(Layout("old.inp"), 0, &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(pi->GetWindowArea().width, 720);
  EXPECT_EQ(pi->GetWindowArea().height, 450);
}

// The bar of the inspector; the view of a view header (options 6) has Insert and Delete greyed and ignores F7
// and F8; a source that protects its row shows its refusal and keeps the row.
class tProtectedClient : public tFieldsBrowserClient {
 public:
  using tFieldsBrowserClient::tFieldsBrowserClient;
  bool CanModifyRecord(int32_t) override { return false; }
  void GetRemoveRefusal(int32_t record, tString& text) override {
    tDalvoBrowserClient::GetRemoveRefusal(record, text);
  }
};

TEST_F(PIBrowserViewTest, BarOptionsAndRefusedDelete) {
  OpenPI(Layout("vwh.inp"), 6);
  tToolBar* bar = pi->GetToolBar();
  // Insert, Delete, Edit, Escape | Cut, Copy, Paste | Select Attributes, Select Tabs | Help.
  std::vector<int32_t> images;
  for (int32_t index = 0; index < bar->GetButtonCount(); ++index) {
    TBBUTTON button{};
    SendMessageA(bar->GetHandle(), TB_GETBUTTON, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&button));
    images.push_back((button.fsStyle & TBSTYLE_SEP) ? -1 : button.iBitmap);
  }
  EXPECT_EQ(images, (std::vector<int32_t>{0, 1, 2, 3, -1, 5, 6, 7, -1, 8, 16, -1, 20}));
  // The caption's placeholder takes the table's caption.
  EXPECT_EQ(std::string(pi->GetText().Str()), std::string(client->GetTableCaption().Str()) + ": Fields");
  Inspector()->GetPropertyList()->SetFocus();
  pump();
  pi->GetInspectorBrowser()->UpdateToolButtons();
  EXPECT_FALSE(bar->IsButtonEnabledFor(make_handler(&tDalvoCompositBrowser::OnInsertRecord), 0));
  EXPECT_FALSE(bar->IsButtonEnabledFor(make_handler(&tDalvoCompositBrowser::OnDeleteRecord), 0));
  const size_t before = Records(client.Get()).size();
  press_key(kKeyF7);
  press_key(kKeyF8);
  EXPECT_EQ(Records(client.Get()).size(), before);

  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kOrders));
  auto guarded = Load(new tProtectedClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY");
  OpenPI(Layout("guarded.inp"), 0, nullptr, guarded.Get());
  Inspector()->GetPropertyList()->SetFocus();
  pump();
  EXPECT_TRUE(pi->GetInspectorBrowser()->CanDelete());
  press_key(kKeyF8);
  EXPECT_EQ(Records(guarded.Get()).size(), before);
  ASSERT_FALSE(Asked().empty());
  EXPECT_EQ(Asked().back(), catalog_text(IDS_BROWSER_CANNOT_DELETE));
}

// The installation's newer layout beside the user's adds its tabs and its fields the tabs lack,
// reusing a tab of the same name in another case and adding a tab whose fields the source does
// not know; it is merged once for this user and never deleted.
TEST_F(PIBrowserViewTest, NewerLayoutIsMergedOnce) {
  WriteLayout("merge.inp",
              inspector_layout("1.34", {30, 20, 500, 300},
                               {{"Default", {"NAME"}, "NAME"}, {"Keys", {"P_KEY"}, ""}}, 1, 120));
  WriteLayout(
      "BROWSER.NEW/merge.inp",
      inspector_layout("1.34", {0, 0, 10, 10},
                       {{"Default", {"NAME", "TYPE"}, ""}, {"KEYS", {"NULL"}, ""}, {"Extra", {"NOSUCH"}, ""}},
                       1, 120));
  auto upper = [](std::vector<std::string> names) {
    for (std::string& name : names)
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return names;
  };
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening == 0 ? "first opening" : "second opening");
    bool loaded = false;
    OpenPI(Layout("merge.inp"), 0, &loaded);
    EXPECT_TRUE(loaded);
    // The tab the merge left without fields is not kept by the user's file; had the newer
    // layout been merged again, it would be back.
    const std::vector<std::string> tabs = opening == 0 ? std::vector<std::string>{"DEFAULT", "KEYS", "EXTRA"}
                                                       : std::vector<std::string>{"DEFAULT", "KEYS"};
    EXPECT_EQ(upper(TabNames()), tabs);
    EXPECT_EQ(Inspector()->GetCurrentTab(), 1);
    EXPECT_EQ(Rows(client.Get()), (std::vector<std::string>{"NAME", "TYPE"}));
    ASSERT_TRUE(Inspector()->SelectTabByName("keys"));
    // Each added field goes to its place in the newer layout's order.
    EXPECT_EQ(Rows(client.Get()), (std::vector<std::string>{"NULL", "P_KEY"}));
    Inspector()->SelectTabAndShow(1);
    ClosePI();
    EXPECT_TRUE(std::filesystem::exists(Layout("BROWSER.NEW/merge.inp")));
  }
}

// A relationship's inspector as the agents open it on a double click on its line: the record
// picker names the relationship, the rows show its rules and cardinality; grabbed and looked at.
TEST_F(PIBrowserViewTest, RelationshipInspectorOnScreen) {
  constexpr int32_t kCustomer = 301;
  constexpr int32_t kPlaces = 401;
  AddEntity(kCustomer, "CUSTOMER");
  AddField(kCustomer, 1, {3001, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
  AddRelation(kPlaces, kCustomer, kOrders, '1', {}, RuleValues("PLACES", "CRIR"));
  auto relations = Load(new tRelationsBrowserClient(model->GetRelationsDescr(), agent.Get()));
  // The rows an installation's layout gives the relationships' inspector.
  WriteLayout("brel.inp", inspector_layout("1.34", {40, 40, 520, 420},
                                           {{"Default",
                                             {"NAME", "TYPE", "CARDINAL", "E_DEL_RULE", "E_UPD_RULE",
                                              "E_INS_RULE", "I_PARENT", "I_CHILD", "CREATE_D", "DECLARE_FK"},
                                             "NAME"}},
                                           1, 120));
  bool loaded = false;
  OpenPI(Layout("brel.inp"), 0, &loaded, relations.Get());
  EXPECT_TRUE(loaded);
  ASSERT_GT(relations->GetFirstRecord(), 0);
  Inspector()->GoToRecord(relations->GetFirstRecord());
  pump();
  const std::vector<std::string> rows = Rows(relations.Get());
  for (const char* name : {"NAME", "CARDINAL", "E_DEL_RULE", "E_UPD_RULE"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), name), rows.end()) << name;
  tPropertyListBox* list = Inspector()->GetPropertyList();
  ASSERT_EQ(list->GetCount(), static_cast<int32_t>(rows.size()));
  // Each row is named by its attribute's title; the caption names the table.
  for (int32_t row = 0; row < list->GetCount(); ++row)
    EXPECT_STREQ(
        list->GetItemText(row + 1).Str(),
        relations->GetFieldTitle(relations->FindField(rows[static_cast<size_t>(row)].c_str())).Str());
  EXPECT_EQ(Cell(relations.Get(), Inspector()->GetCurrentRecord(), "NAME"), "PLACES");
  // Shown as "Cascade" and "1-n" (the grab), stored as their codes.
  EXPECT_EQ(Cell(relations.Get(), Inspector()->GetCurrentRecord(), "E_DEL_RULE"), "C");
  EXPECT_EQ(Cell(relations.Get(), Inspector()->GetCurrentRecord(), "CARDINAL"), "3");
  // Parent and child by name, the moment it was made as a date and time (dd/mm/yy hh:mm).
  EXPECT_EQ(Cell(relations.Get(), Inspector()->GetCurrentRecord(), "I_PARENT"), "CUSTOMER");
  EXPECT_EQ(Cell(relations.Get(), Inspector()->GetCurrentRecord(), "I_CHILD"), "ORDERS");
  EXPECT_TRUE(std::regex_match(Cell(relations.Get(), Inspector()->GetCurrentRecord(), "CREATE_D"),
                               std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d)")))
      << Cell(relations.Get(), Inspector()->GetCurrentRecord(), "CREATE_D");
  // The declared key stored as a logical's "T" (as the fixture's relationship holds it) is the
  // row's "Yes", as a stored "Y" is; "F" is its "No".
  const int32_t declareFk = relations->FindField("DECLARE_FK");
  tXbaseBrowserField* declareRow = relations->GetFieldDescription(declareFk);
  ASSERT_TRUE(declareRow && declareRow->kind);
  EXPECT_EQ(Cell(relations.Get(), Inspector()->GetCurrentRecord(), "DECLARE_FK"), "T");
  for (const auto& [stored, shown] : std::vector<std::pair<const char*, const char*>>{
           {"T", "Yes"}, {"Y", "Yes"}, {"F", "No"}, {"N", "No"}, {"D", "Default"}}) {
    tString text;
    ASSERT_TRUE(declareRow->kind->GetDisplayText(tString(stored), text)) << stored;
    EXPECT_STREQ(tString(text.Trim()).Str(), shown) << stored;
  }
  const QImage picture = grab(pi->GetHandle(), "pi_browser_relationship");
  ASSERT_FALSE(picture.isNull());
  const tRect outer = pi->GetWindowArea();
  EXPECT_EQ(picture.width(), outer.width);
  POINT origin{0, 0};
  ClientToScreen(pi->GetHandle(), &origin);
  const tRect inner = list->GetWindowArea();
  const QRect listArea(inner.x - origin.x, inner.y - origin.y, inner.width, inner.height);
  EXPECT_GT(count_text_lines(picture, listArea), 3) << "the list shows no rows";
}

}  // namespace
}  // namespace pi_browser_view_test
}  // namespace browsers_test
