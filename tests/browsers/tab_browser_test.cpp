// The form of the table-and-form browser (the tabbed browser) over the fields of an entity with
// five fields, beside a grid on the same source, in a window offscreen: its tab block written
// and read back, hand-made blocks of every version (and damaged ones), tabs switched with the
// keys and clicks a user gives, the value edited in place and stored in the model, a refused
// value that keeps its tab, memo values wrapped, and the picture of each tab grabbed and
// checked.

#include "browsers/tab_browser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browsers/browser_layout.h"
#include "browsers/fields_browser_client.h"
#include "dictionary/core/field_descr.h"
#include "foundation/file.h"
#include "gui/browser/browser_field.h"
#include "gui/browser/table_browser.h"
#include "gui/gui.h"
#include "tests/browsers/tab_browser_fixture.h"

namespace browsers_test {
namespace tab_browser_test {
namespace {

constexpr int32_t kCustomer = 101;
constexpr int32_t kText = 92203;     // TEXT
constexpr int32_t kDecimal = 92210;  // DECIMAL(,)
constexpr int32_t kChar = 92202;     // CHAR(*)

constexpr const char* kLongText =
    "The customers of the shop, with their names and the codes under which the accounts "
    "department books them; a text long enough to need several lines on the page.";

// One of the five fields and its record.
struct tCustomerField {
  int32_t id;
  const char* name;
};
constexpr tCustomerField kFields[] = {
    {1001, "CUST_ID"}, {1002, "CNAME"}, {1003, "NOTE"}, {1004, "PRICE"}, {1005, "CODE"}};

// The element record of a field row of an older form-design block (after its kind): position,
// flags, state, key, four absent styles, the text and three pairs; 16-bit positions and pairs
// in "1.01" files.
tTypedBytes field_row(const std::string& text, bool oldFormat) {
  tTypedBytes row;
  row.Long(9);  // the kind: a field row
  if (oldFormat)
    row.Short(10).Short(20);
  else
    row.Long(10).Long(20);
  row.Long(0).Short(1).Long(0);
  row.Raw("\0\0\0\0", 4);
  row.Short(static_cast<int16_t>(text.size())).Raw(text.data(), text.size());
  for (int32_t value : {1, 2, 3, 4, 5, 6})
    oldFormat ? row.Short(static_cast<int16_t>(value)) : row.Long(value);
  return row;
}

// The form-design block of older layout files: the diagram block of the rows, the six ignored
// numbers and the current field's name.
tTypedBytes form_design_block(const std::vector<std::string>& rows, const std::string& current,
                              bool oldFormat) {
  tTypedBytes block;
  block.Long(0).Long(0).Long(0).Long(0).Short(static_cast<int16_t>(rows.size()));
  for (const std::string& row : rows) block.Append(field_row(row, oldFormat));
  block.Short(1).Short(2).Short(3).Short(4).Long(5).Long(6);
  block.Str(current);
  return block;
}

tTypedBytes named_block(const std::vector<std::string>& names, const std::string& current) {
  tTypedBytes block;
  block.Long(static_cast<int32_t>(names.size()));
  for (const std::string& name : names) block.Str(name);
  block.Str(current);
  return block;
}

class TabBrowserTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {kFields[0].id, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kCustomer, 2, {kFields[1].id, "CNAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddField(kCustomer, 3, {kFields[2].id, "NOTE", "TEXT", 0, 0, false, true, false, "", kText});
    AddField(kCustomer, 4, {kFields[3].id, "PRICE", "DECIMAL(,)", 10, 2, false, true, false, "", kDecimal});
    AddField(kCustomer, 5, {kFields[4].id, "CODE", "CHAR(*)", 10, 0, false, true, false, "", kChar});
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kCustomer));
    client = Load(new tFieldsBrowserClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY");
    host = new tHostView({30, 30, 760, 560});
    host->AddRef();
    const tRect local = host->GetLocalArea();
    grid = new tTableBrowser({0, 0, local.width, 200}, host, client.Get(), 0);
    grid->AddRef();
    grid->ReloadFields();
    form = MakeForm();
    pump();
  }
  void TearDown() override {
    for (tWindow** window : {reinterpret_cast<tWindow**>(&form), reinterpret_cast<tWindow**>(&grid),
                             reinterpret_cast<tWindow**>(&host)})
      if (*window) {
        (*window)->Kill();
        (*window)->Release();
        *window = nullptr;
      }
    pump();
    tBrowserClientTest::TearDown();
  }

  // A form below the grid, on the same source, without tabs.
  tTabBrowser* MakeForm() {
    const tRect local = host->GetLocalArea();
    auto* made = new tTabBrowser({0, 200, local.width, local.height - 200}, host, client.Get(), model.Get(),
                                 0, nullptr);
    made->AddRef();
    return made;
  }
  void ReplaceForm() {
    form->Kill();
    form->Release();
    form = MakeForm();
    pump();
  }

  int32_t Field(const char* name) { return client->FindField(name); }
  tNumList Fields(std::initializer_list<const char*> names) {
    tNumList list(false);
    for (const char* name : names) list.Push(Field(name));
    return list;
  }
  // The names of the form's tabs in order, and the selected one's.
  std::vector<std::string> TabNames() {
    std::vector<std::string> names;
    for (int32_t position = 0; position < form->GetTabCount(); ++position)
      names.emplace_back(client->GetFieldName(form->GetTabField(position)).Str());
    return names;
  }
  std::string Current() {
    const int32_t field = form->GetCurrentField();
    return field > 0 ? client->GetFieldName(field).Str() : "";
  }
  // The record of the field of that name in the entity's fields.
  int32_t RecordOf(const char* name) {
    for (int32_t record : Records(client.Get()))
      if (Cell(client.Get(), record, "NAME") == name) return record;
    return -1;
  }
  std::string Stored(int32_t fieldId, const char* column) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kCustomer));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (row->GetId() != fieldId) continue;
      tString value;
      row->GetField(value, row->FindText(column));
      return tString(value.Trim()).Str();
    }
    return "?";
  }

  std::string WriteFile(const std::string& name, const tTypedBytes& bytes) {
    const std::string path = temp / name;
    std::ofstream(path, std::ios::binary) << bytes.Bytes();
    return path;
  }
  // The tab block read from a file holding it alone, as the composite hands the form its reader.
  bool ReadBlock(const tTypedBytes& bytes, const char* version) {
    const std::string path = WriteFile("tabs.bin", bytes);
    tLayoutReader file(path.c_str());
    EXPECT_TRUE(file.OpenForReading());
    return form->ReadTabs(file, version);
  }
  tRect StripArea() {
    // The strip in the form's pixels.
    return form->GetTabControl()->GetAreaInParent();
  }
  // A tab's area in the picture of the form.
  tRect TabArea(int32_t position) {
    const tRect strip = StripArea();
    const tRect tab = form->GetTabControl()->GetTabArea(position);
    return {strip.x + tab.x, strip.y + tab.y, tab.width, tab.height};
  }
  tXbaseBrowserField* Description(const char* name) { return client->GetFieldDescription(Field(name)); }

  tRef<tFieldsBrowserClient> client;
  tHostView* host = nullptr;
  tTableBrowser* grid = nullptr;
  tTabBrowser* form = nullptr;
};

// Written, then read into a new form: the same tabs in the same order with the same selection.
TEST_F(TabBrowserTest, TabBlockRoundTrip) {
  form->SetFieldOrder(Fields({"NAME", "P_KEY", "TYPE", "LEN", "DESCRIPT"}));
  form->GoToField(Field("LEN"));
  const std::string path = temp / "form.brw";
  {
    tFile file(path.c_str());
    ASSERT_TRUE(file.Create());
    EXPECT_TRUE(form->WriteTabs(file));
    file.Close();
  }
  ReplaceForm();
  EXPECT_TRUE(TabNames().empty());
  EXPECT_EQ(form->GetCurrentField(), -1);
  tLayoutReader file(path.c_str());
  ASSERT_TRUE(file.OpenForReading());
  ASSERT_TRUE(form->ReadTabs(file, kLayoutVersion));
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"NAME", "P_KEY", "TYPE", "LEN", "DESCRIPT"}));
  EXPECT_EQ(Current(), "LEN");
  EXPECT_EQ(file.BytesLeft(), 0);
}

// Blocks as files of every version hold them. A block that cannot be read whole changes nothing:
// the form keeps the tabs it had (NAME, TYPE with TYPE selected).
TEST_F(TabBrowserTest, TabBlocksAsStored) {
  struct tCase {
    const char* what;
    const char* version;
    tTypedBytes block;
    bool read;
    std::vector<std::string> tabs;
    std::string current;
  };
  const std::vector<std::string> kept = {"NAME", "TYPE"};
  tTypedBytes huge;
  huge.Long(0x7FFFFFFF).Str("NAME").Str("");
  tTypedBytes negative;
  negative.Long(-2).Str("NAME").Str("");
  const std::vector<tCase> cases = {
      {"names matched upper-cased, an unknown one skipped, the current found",
       "1.34",
       named_block({"len", "GONE", "Name", "P_KEY"}, "name"),
       true,
       {"LEN", "NAME", "P_KEY"},
       "NAME"},
      {"a name twice is one tab",
       "1.34",
       named_block({"LEN", "LEN", "DEC"}, "DEC"),
       true,
       {"LEN", "DEC"},
       "DEC"},
      {"an unknown current field selects the first tab",
       "1.34",
       named_block({"DEC", "LEN"}, "NONE"),
       true,
       {"DEC", "LEN"},
       "DEC"},
      {"an empty block leaves no tabs and no current field", "1.34", named_block({}, ""), true, {}, ""},
      {"cut in the names", "1.34", named_block({"LEN", "DEC", "NAME"}, "LEN").Cut(4 + 6 + 3), false, kept,
       "TYPE"},
      {"cut before the current name", "1.34", named_block({"LEN"}, "LEN").Cut(4 + 6), false, kept, "TYPE"},
      {"a count the file cannot hold", "1.34", huge, false, kept, "TYPE"},
      {"a negative count", "1.34", negative, false, kept, "TYPE"},
      {"a form-design block: the field rows' names as stored, the current upper-cased",
       "1.33",
       form_design_block({"LEN", "NAME", "GONE", "name"}, "len", false),
       true,
       {"LEN", "NAME"},
       "LEN"},
      {"a form-design block with 16-bit positions",
       "1.01",
       form_design_block({"P_KEY", "NAME"}, "NAME", true),
       true,
       {"P_KEY", "NAME"},
       "NAME"},
      {"a form-design block cut in a row", "1.32", form_design_block({"LEN", "NAME"}, "LEN", false).Cut(40),
       false, kept, "TYPE"},
      {"a form-design block cut before the current name", "1.33",
       form_design_block({"LEN"}, "LEN", false).Cut(18 + 4 + 36 + 7 + 12), false, kept, "TYPE"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    form->SetFieldOrder(Fields({"NAME", "TYPE"}));
    form->GoToField(Field("TYPE"));
    EXPECT_EQ(ReadBlock(test.block, test.version), test.read);
    EXPECT_EQ(TabNames(), test.tabs);
    EXPECT_EQ(Current(), test.current);
    EXPECT_EQ(form->GetTabControl()->GetTabCount(), static_cast<int32_t>(test.tabs.size()));
  }
}

// Tab and Shift+Tab as the user presses them on the strip, round the ends; a click on a tab;
// the arrow keys of the strip; each tab's page shows the field's value of the current record.
TEST_F(TabBrowserTest, KeysAndClicksSwitchTabs) {
  form->SetFieldOrder(Fields({"NAME", "TYPE", "LEN", "P_KEY", "DESCRIPT"}));
  grid->GoToRecord(RecordOf("CNAME"));
  pump();
  EXPECT_EQ(form->GetCurrentRecord(), RecordOf("CNAME"));
  form->GetTabControl()->SetFocus();
  pump();
  struct tStep {
    const char* what;
    WPARAM key;
    bool shift;
    const char* current;
  };
  const std::vector<tStep> steps = {
      {"Tab to the second tab", VK_TAB, false, "TYPE"},
      {"Tab on", VK_TAB, false, "LEN"},
      {"Tab on", VK_TAB, false, "P_KEY"},
      {"Tab to the last", VK_TAB, false, "DESCRIPT"},
      {"Tab on the last: the first", VK_TAB, false, "NAME"},
      {"Shift+Tab on the first: the last", VK_TAB, true, "DESCRIPT"},
      {"Shift+Tab back", VK_TAB, true, "P_KEY"},
      {"the strip's Left arrow", VK_LEFT, false, "LEN"},
      {"the strip's Right arrow", VK_RIGHT, false, "P_KEY"},
  };
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.what);
    press_key(step.key, step.shift);
    EXPECT_EQ(Current(), step.current);
    EXPECT_EQ(tGUI::Get().GetFocusWindow(), form->GetTabControl());
  }
  click(form->GetTabControl()->GetHandle(), centre(form->GetTabControl()->GetTabArea(0)));
  EXPECT_EQ(Current(), "NAME");

  // Each tab's picture: the selected tab in the page colour with black text, the others in
  // their own fill, the frame beside and below the strip, the value on the page in white (the
  // strip has the focus) and nothing else on it.
  const tRect page = form->GetPageArea();
  const QRect firstLine(page.x + 2, page.y + 2, page.width - 4, 24);
  const QRect belowIt(page.x + 2, page.y + 30, page.width - 4, page.height - 32);
  for (int32_t position = 0; position < form->GetTabCount(); ++position) {
    SCOPED_TRACE(position);
    click(form->GetTabControl()->GetHandle(), centre(form->GetTabControl()->GetTabArea(position)));
    ASSERT_EQ(form->GetCurrentField(), form->GetTabField(position));
    const std::string field = client->GetFieldName(form->GetTabField(position)).Str();
    const QImage image = grab(form->GetHandle(), "tab_browser_" + field);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), form->GetLocalArea().width);
    const QRect selected = qrect(TabArea(position)).adjusted(2, 2, -2, -2);
    EXPECT_GT(count_colour(image, browser_colors().titleBackground, selected),
              selected.width() * selected.height() / 3);
    EXPECT_GT(count_dark(image, selected), 5) << "the selected tab's text";
    const QRect other = qrect(TabArea(position == 0 ? 1 : 0)).adjusted(2, 2, -2, -2);
    EXPECT_GT(count_colour(image, tTabBrowser::kTabFill, other), other.width() * other.height() / 3);
    EXPECT_GT(count_colour(image, browser_colors().currentCellFocused, qrect(page)),
              page.width * page.height * 9 / 10);
    EXPECT_GT(count_colour(image, tTabBrowser::kFrame, QRect(0, 0, 1, image.height())), image.height() / 2);
    EXPECT_GT(count_colour(image, tTabBrowser::kFrame, QRect(0, image.height() - 1, image.width(), 1)),
              image.width() / 2);
    const std::string value = Cell(client.Get(), form->GetCurrentRecord(), field.c_str());
    if (field == "P_KEY" || value.empty()) {
      EXPECT_EQ(count_light(image, firstLine), 0) << "nothing shown: CNAME is no key and has no description";
    } else {
      EXPECT_GT(count_light(image, firstLine), 10) << "the value " << value << " in white";
    }
    EXPECT_EQ(count_light(image, belowIt), 0);
  }
  // A key field's check mark in the first line of the page.
  grid->GoToRecord(RecordOf("CUST_ID"));
  form->GoToField(Field("P_KEY"));
  const QImage key = grab(form->GetHandle(), "tab_browser_P_KEY_checked");
  const QRect markArea(page.x + 2, page.y + 2, 40, 24);
  const auto marked = [&](const QRect& area) {
    return area.width() * area.height() - count_colour(key, browser_colors().currentCellFocused, area);
  };
  EXPECT_GT(marked(markArea), 10) << "the check mark";
  EXPECT_EQ(marked(qrect(page)), marked(markArea)) << "the mark lies in the first line, at the left";
}

// The page follows the grid's cursor; Enter opens the in-cell editor over the page with the
// stored value, Tab stores the typed value in the model and moves on with the editor open on
// the next tab, Esc drops the typed value and leaves edit mode.
TEST_F(TabBrowserTest, EditsTheValueInPlace) {
  form->SetFieldOrder(Fields({"NAME", "LEN", "DESCRIPT"}));
  grid->GoToRecord(RecordOf("CODE"));
  pump();
  ASSERT_EQ(form->GetCurrentRecord(), RecordOf("CODE"));
  form->GetTabControl()->SetFocus();
  pump();
  press_key(VK_RETURN);
  ASSERT_TRUE(client->IsEditingField(form));
  EXPECT_EQ(client->GetEditedField(), Field("NAME"));
  tBrowserField* nameKind = Description("NAME")->kind;
  ASSERT_NE(nameKind->GetEditor(), nullptr);
  // The editor of a one-line value lies over the first line of the page, where its value is.
  const tRect page = form->GetPageArea();
  const tRect editor = nameKind->GetEditor()->GetAreaInParent();
  EXPECT_GE(editor.x, page.x);
  EXPECT_EQ(editor.y, page.y);
  EXPECT_LE(editor.x + editor.width, page.x + page.width);
  EXPECT_GE(editor.width, page.width - 4);
  EXPECT_LE(editor.height, 40);
  tString shown;
  ASSERT_TRUE(nameKind->GetEditorText(shown));
  EXPECT_EQ(std::string(tString(shown.Trim()).Str()), "CODE");
  const QImage editing = grab(form->GetHandle(), "tab_browser_editing");
  EXPECT_GT(count_colour(editing, 0xFFFFFF, qrect(editor).adjusted(2, 2, -2, -2)),
            editor.width * editor.height / 3)
      << "the editor's white field over the page";

  nameKind->SetEditorText("ACCOUNT_CODE");
  pump();
  press_key(VK_TAB);
  EXPECT_EQ(Stored(kFields[4].id, "NAME"), "ACCOUNT_CODE");
  EXPECT_EQ(Current(), "LEN");
  EXPECT_TRUE(client->IsEditingField(form)) << "edit mode goes on with the next tab";
  EXPECT_EQ(client->GetEditedField(), Field("LEN"));

  Description("LEN")->kind->SetEditorText("22");
  pump();
  press_key(VK_ESCAPE);
  EXPECT_FALSE(client->IsEditing(form));
  EXPECT_EQ(Stored(kFields[4].id, "LEN"), "10");
  EXPECT_EQ(tGUI::Get().GetFocusWindow(), form->GetTabControl());

  // A double click on the page opens the editor again.
  click(form->GetFieldWindow()->GetHandle(), {20, 20}, true);
  EXPECT_TRUE(client->IsEditingField(form));
  EXPECT_EQ(client->GetEditedField(), Field("LEN"));
  press_key(VK_ESCAPE);
  EXPECT_FALSE(client->IsEditing(form));
}

// A value the source refuses keeps the editor open with its text and the focus, and the tab
// cannot be changed, neither by a click nor by Tab.
TEST_F(TabBrowserTest, RefusedValueKeepsItsTab) {
  form->SetFieldOrder(Fields({"NAME", "LEN"}));
  grid->GoToRecord(RecordOf("NOTE"));
  pump();
  form->GetTabControl()->SetFocus();
  pump();
  press_key(VK_RETURN);
  ASSERT_TRUE(client->IsEditingField(form));
  Description("NAME")->kind->SetEditorText("CNAME");  // another field's name
  pump();
  view->answers = {1, 1, 1, 1};
  click(form->GetTabControl()->GetHandle(), centre(form->GetTabControl()->GetTabArea(1)));
  EXPECT_EQ(Current(), "NAME");
  EXPECT_EQ(form->GetTabControl()->GetCurrentTab(), 0);
  EXPECT_TRUE(client->IsEditingField(form));
  EXPECT_FALSE(Asked().empty()) << "the refusal is told";
  press_key(VK_TAB);
  EXPECT_EQ(Current(), "NAME");
  EXPECT_TRUE(client->IsEditingField(form));
  tString typed;
  ASSERT_TRUE(Description("NAME")->kind->GetEditorText(typed));
  EXPECT_EQ(std::string(tString(typed.Trim()).Str()), "CNAME");
  EXPECT_EQ(Stored(kFields[2].id, "NAME"), "NOTE");
  press_key(VK_ESCAPE);
  EXPECT_FALSE(client->IsEditing(form));
  click(form->GetTabControl()->GetHandle(), centre(form->GetTabControl()->GetTabArea(1)));
  EXPECT_EQ(Current(), "LEN");
}

// A memo value wraps inside the page; a one-line value stays on one line however long.
TEST_F(TabBrowserTest, MemoValuesWrap) {
  {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kCustomer));
    const int32_t record = RecordOf("CNAME");
    tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
    ASSERT_TRUE(row->PutField(kLongText, row->FindText("DESCRIPT")));
    ASSERT_TRUE(row->PutField(kLongText, row->FindText("RULE_EXP")));
    row->Flush();
  }
  form->SetFieldOrder(Fields({"DESCRIPT", "RULE_EXP"}));
  grid->GoToRecord(RecordOf("CNAME"));
  grid->SetFocus();  // the page without the focus: black text on the page colour
  pump();
  const tRect page = form->GetPageArea();
  const QRect inside(page.x + 2, page.y + 2, page.width - 4, page.height - 4);
  const QImage memo = grab(form->GetHandle(), "tab_browser_memo");
  EXPECT_GE(count_text_lines(memo, inside), 2);
  EXPECT_GT(count_colour(memo, browser_colors().currentRow, qrect(page)), page.width * page.height / 2);
  form->GoToField(Field("RULE_EXP"));
  const QImage line = grab(form->GetHandle(), "tab_browser_one_line");
  EXPECT_EQ(count_text_lines(line, inside), 1);
}

// Hiding the selected tab selects the one in its place; with no tab left no field is current
// and the page is empty.
TEST_F(TabBrowserTest, HidingTheSelectedTab) {
  form->SetFieldOrder(Fields({"NAME", "TYPE", "LEN"}));
  form->GoToField(Field("TYPE"));
  form->HideField(Field("TYPE"));
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"NAME", "LEN"}));
  EXPECT_EQ(Current(), "LEN");
  form->HideField(Field("LEN"));
  EXPECT_EQ(Current(), "NAME");
  form->HideField(Field("NAME"));
  EXPECT_EQ(form->GetCurrentField(), -1);
  EXPECT_EQ(form->GetTabControl()->GetTabCount(), 0);
  form->ShowField(Field("DEC"));
  EXPECT_EQ(Current(), "DEC");
  EXPECT_TRUE(form->IsFieldHidden(Field("NAME")));
  EXPECT_FALSE(form->IsFieldHidden(Field("DEC")));
}

}  // namespace
}  // namespace tab_browser_test
}  // namespace browsers_test
