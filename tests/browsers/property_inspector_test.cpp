// The property inspector over the fields of an entity, in a window offscreen: the record
// picker's order (pairs of name and record, a name holding any text), its refill when the
// source is replaced (the record edited is the one shown), a delete the source refuses that
// keeps its entry, the tabs block written and read back and damaged blocks refused, the divider
// clamped, and the picture of the inspector grabbed and checked.

#include "browsers/property_inspector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browsers/browser_layout.h"
#include "browsers/entities_browser_client.h"
#include "browsers/fields_browser_client.h"
#include "dictionary/core/field_descr.h"
#include "foundation/file.h"
#include "gui/browser/browser_field.h"
#include "gui/combo_box.h"
#include "gui/gui.h"
#include "tests/browsers/tab_browser_fixture.h"

namespace browsers_test {
namespace property_inspector_test {
namespace {

constexpr int32_t kCustomer = 101;
constexpr int32_t kOrders = 102;
constexpr int32_t kChar = 92202;  // CHAR(*)

class PropertyInspectorTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {1001, "ZIP", "CHAR(*)", 10, 0, false, true, false, "", kChar});
    AddField(kCustomer, 2, {1002, "CNAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddField(kCustomer, 3, {1003, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {2001, "ORDER_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kOrders, 2, {2002, "AMOUNT", "INT", 0, 0, false, true, false, "", kInt});
    client = FieldsOf(kCustomer);
    host = new tHostView({30, 30, 420, 360});
    host->AddRef();
    inspector = new tPropertyInspector(host->GetLocalArea(), host, client.Get(), model.Get(), 0, nullptr);
    inspector->AddRef();
    pump();
  }
  void TearDown() override {
    for (tWindow** window : {reinterpret_cast<tWindow**>(&inspector), reinterpret_cast<tWindow**>(&host)})
      if (*window) {
        (*window)->Kill();
        (*window)->Release();
        *window = nullptr;
      }
    pump();
    tBrowserClientTest::TearDown();
  }

  tRef<tFieldsBrowserClient> FieldsOf(int32_t entityId) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    return Load(new tFieldsBrowserClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY");
  }
  tNumList Fields(std::initializer_list<const char*> names) {
    tNumList list(false);
    for (const char* name : names) list.Push(client->FindField(name));
    return list;
  }
  std::vector<std::string> PickerTexts() {
    std::vector<std::string> texts;
    tComboBox* picker = inspector->GetRecordPicker();
    for (int32_t position = 1; position <= picker->GetCount(); ++position)
      texts.emplace_back(picker->GetItemText(position).Str());
    return texts;
  }
  std::string SelectedPickerText() {
    tComboBox* picker = inspector->GetRecordPicker();
    return picker->GetSelection() > 0 ? picker->GetItemText(picker->GetSelection()).Str() : "";
  }
  std::vector<std::string> TabNames() {
    std::vector<std::string> names;
    for (int32_t tab = 1; tab <= inspector->GetTabCount(); ++tab)
      names.emplace_back(inspector->GetTabName(tab).Str());
    return names;
  }
  std::vector<std::string> TabFields(int32_t tab) {
    std::vector<std::string> names;
    tTabProp* prop = inspector->GetTab(tab);
    for (int32_t i = 0; prop && i < prop->fields.Count(); ++i)
      names.emplace_back(client->GetFieldName(static_cast<int32_t>(prop->fields.Get(i))).Str());
    return names;
  }
  int32_t RecordOf(tXbaseBrowserClient* source, const char* name) {
    for (int32_t record : Records(source))
      if (Cell(source, record, "NAME") == name) return record;
    return -1;
  }
  // The NAME of the field with the identifier as the model stores it.
  std::string StoredName(int32_t entityId, int32_t fieldId) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (row->GetId() != fieldId) continue;
      tString value;
      row->GetField(value, row->FindText("NAME"));
      return tString(value.Trim()).Str();
    }
    return "?";
  }
  // Opens the editor on the row of the field, types the text and stores it as a tab change
  // would; the result of the commit.
  bool EditRow(const char* fieldName, const std::string& text) {
    inspector->GoToField(client->FindField(fieldName));
    if (!client->IsEditing(inspector)) inspector->BeginEdit();
    pump();
    if (!client->IsEditingField(inspector)) return false;
    client->GetFieldDescription(client->GetEditedField())->kind->SetEditorText(text.c_str());
    pump();
    return inspector->CommitEdit(false);
  }
  bool ReadBlock(const tTypedBytes& bytes) {
    const std::string path = temp / "tabs.inp";
    std::ofstream(path, std::ios::binary) << bytes.Bytes();
    tLayoutReader file(path.c_str());
    EXPECT_TRUE(file.OpenForReading());
    return inspector->ReadTabs(file);
  }

  tRef<tFieldsBrowserClient> client;
  tHostView* host = nullptr;
  tPropertyInspector* inspector = nullptr;
};

// The picker is sorted on (name, record) pairs: byte order of the names, equal names by record
// number, a blank name first; a name holding any text (the marker a joined text would have
// used among them) keeps its record.
TEST(PickerOrderTest, SortsNameRecordPairs) {
  struct tCase {
    const char* what;
    std::vector<tPickerEntry> entries;
    std::vector<std::pair<std::string, int32_t>> expected;
  };
  const std::vector<tCase> cases = {
      {"by name", {{"ZIP", 1}, {"CNAME", 2}, {"CUST_ID", 3}}, {{"CNAME", 2}, {"CUST_ID", 3}, {"ZIP", 1}}},
      {"equal names by record", {{"ID", 9}, {"ID", 4}, {"A", 7}}, {{"A", 7}, {"ID", 4}, {"ID", 9}}},
      {"blank first", {{"1ST", 2}, {"", 5}, {"ABC", 1}}, {{"", 5}, {"1ST", 2}, {"ABC", 1}}},
      {"marker in a name", {{"A/(+*)/ 12", 3}, {"A", 8}}, {{"A", 8}, {"A/(+*)/ 12", 3}}},
  };
  for (const tCase& test : cases) {
    std::vector<tPickerEntry> entries = test.entries;
    sort_picker_entries(entries);
    std::vector<std::pair<std::string, int32_t>> got;
    for (const tPickerEntry& entry : entries) got.emplace_back(entry.name.Str(), entry.record);
    EXPECT_EQ(got, test.expected) << test.what;
  }
}

// The fields of an entity are named with the entity's name, in name order; the first entry is
// shown and the records follow the entries.
TEST_F(PropertyInspectorTest, PickerListsRecordsInNameOrder) {
  EXPECT_EQ(PickerTexts(), (std::vector<std::string>{"CUSTOMER.CNAME", "CUSTOMER.CUST_ID", "CUSTOMER.ZIP"}));
  const tNumList& records = inspector->GetPickerRecords();
  ASSERT_EQ(records.Count(), 3);
  EXPECT_EQ(records.Get(0), RecordOf(client.Get(), "CNAME"));
  EXPECT_EQ(records.Get(2), RecordOf(client.Get(), "ZIP"));
  EXPECT_EQ(inspector->GetCurrentRecord(), RecordOf(client.Get(), "CNAME"));
  EXPECT_EQ(SelectedPickerText(), "CUSTOMER.CNAME");
}

// Renaming the record in its NAME row moves its entry to its new sorted place, still selected.
TEST_F(PropertyInspectorTest, RenameMovesThePickerEntry) {
  inspector->SetFieldOrder(Fields({"NAME", "LEN"}));
  ASSERT_TRUE(EditRow("NAME", "ADDRESS"));
  EXPECT_EQ(StoredName(kCustomer, 1002), "ADDRESS");
  EXPECT_EQ(PickerTexts(),
            (std::vector<std::string>{"CUSTOMER.ADDRESS", "CUSTOMER.CUST_ID", "CUSTOMER.ZIP"}));
  EXPECT_EQ(SelectedPickerText(), "CUSTOMER.ADDRESS");
  EXPECT_EQ(inspector->GetPickerRecords().Get(0), inspector->GetCurrentRecord());
}

// A new source (the composite's SetDescriptor) refills the picker: the entries and records are
// those of the new source, and an edit goes to the record shown, never to a record the old
// entries named (both sources read the same table, so the old numbers would be valid).
TEST_F(PropertyInspectorTest, ReplaceClientRefillsThePicker) {
  tRef<tFieldsBrowserClient> orders = FieldsOf(kOrders);
  inspector->ReplaceClient(orders.Get());
  client = orders;
  pump();
  EXPECT_EQ(PickerTexts(), (std::vector<std::string>{"ORDERS.AMOUNT", "ORDERS.ORDER_ID"}));
  ASSERT_EQ(inspector->GetPickerRecords().Count(), 2);
  EXPECT_EQ(inspector->GetPickerRecords().Get(0), RecordOf(orders.Get(), "AMOUNT"));
  EXPECT_EQ(inspector->GetPickerRecords().Get(1), RecordOf(orders.Get(), "ORDER_ID"));
  inspector->GetRecordPicker()->SetSelection(2);
  inspector->PickerSelected(nullptr, 0);
  EXPECT_EQ(inspector->GetCurrentRecord(), RecordOf(orders.Get(), "ORDER_ID"));

  inspector->SetFieldOrder(Fields({"NAME"}));
  ASSERT_TRUE(EditRow("NAME", "ORDER_NO"));
  EXPECT_EQ(StoredName(kOrders, 2001), "ORDER_NO") << "the record shown is the one edited";
  for (const auto& [id, name] :
       std::vector<std::pair<int32_t, std::string>>{{1001, "ZIP"}, {1002, "CNAME"}, {1003, "CUST_ID"}})
    EXPECT_EQ(StoredName(kCustomer, id), name) << "the old source's records stay as they were";
  EXPECT_EQ(SelectedPickerText(), "ORDERS.ORDER_NO");
}

// Delete: a delete the user cancels (the source refuses it) keeps the entry and its record; an
// accepted one removes it and shows the entry that took its place; deleting the last one
// leaves no record.
TEST_F(PropertyInspectorTest, DeleteKeepsARefusedEntry) {
  inspector->SetFieldOrder(Fields({"NAME"}));
  inspector->GetRecordPicker()->SetSelection(3);
  inspector->PickerSelected(nullptr, 0);
  const int32_t zip = RecordOf(client.Get(), "ZIP");
  ASSERT_EQ(inspector->GetCurrentRecord(), zip);

  view->answers = {2, 2, 2};  // Cancel to the delete question
  inspector->DeleteRecord();
  EXPECT_FALSE(Asked().empty()) << "the delete was asked";
  EXPECT_EQ(PickerTexts().size(), 3U);
  EXPECT_EQ(SelectedPickerText(), "CUSTOMER.ZIP");
  EXPECT_EQ(inspector->GetCurrentRecord(), zip);
  EXPECT_EQ(StoredName(kCustomer, 1001), "ZIP");

  view->answers = {1, 1, 1};  // OK
  inspector->DeleteRecord();
  EXPECT_EQ(PickerTexts(), (std::vector<std::string>{"CUSTOMER.CNAME", "CUSTOMER.CUST_ID"}));
  EXPECT_EQ(SelectedPickerText(), "CUSTOMER.CUST_ID") << "the new last entry";
  EXPECT_EQ(inspector->GetCurrentRecord(), RecordOf(client.Get(), "CUST_ID"));
  EXPECT_EQ(inspector->GetPickerRecords().Count(), 2);
}

// Written, then read into the inspector after the tabs were changed: the same tabs, fields,
// current fields, shown tab and column width.
TEST_F(PropertyInspectorTest, TabsBlockRoundTrip) {
  inspector->SetFieldOrder(Fields({"NAME", "LEN", "DESCRIPT"}));
  inspector->GoToField(client->FindField("LEN"));
  inspector->AddTab("my TAB");
  inspector->SelectTabAndShow(2);
  inspector->SetFieldOrder(Fields({"TYPE", "NAME"}));
  inspector->GoToField(client->FindField("NAME"));
  inspector->GetPropertyList()->SetNameWidth(150);
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default", "My tab"}));
  const std::string path = temp / "inspector.inp";
  {
    tFile file(path.c_str());
    ASSERT_TRUE(file.Create());
    EXPECT_TRUE(inspector->WriteTabs(file));
    file.Close();
  }
  inspector->ApplyTabs(tStringList(), tNumList(false));  // one new "Default"
  EXPECT_EQ(inspector->GetTabCount(), 1);
  inspector->GetPropertyList()->SetNameWidth(120);

  tLayoutReader file(path.c_str());
  ASSERT_TRUE(file.OpenForReading());
  ASSERT_TRUE(inspector->ReadTabs(file));
  EXPECT_EQ(file.BytesLeft(), 0);
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default", "My tab"}));
  EXPECT_EQ(TabFields(1), (std::vector<std::string>{"NAME", "LEN", "DESCRIPT"}));
  EXPECT_EQ(TabFields(2), (std::vector<std::string>{"TYPE", "NAME"}));
  EXPECT_EQ(inspector->GetTab(1)->currentField, client->FindField("LEN"));
  EXPECT_EQ(inspector->GetCurrentTab(), 2);
  EXPECT_EQ(inspector->GetCurrentField(), client->FindField("NAME"));
  EXPECT_EQ(inspector->GetPropertyList()->GetCount(), 2);
  EXPECT_EQ(inspector->GetNameWidth(), 150);
}

// Blocks as stored: unknown names skipped, a tab with no known field dropped, a current tab
// out of range shows tab 1, a width of 0 keeps the width; a block that is short or holds counts
// its file cannot hold is refused and changes nothing.
TEST_F(PropertyInspectorTest, TabsBlocksAsStored) {
  auto tab = [](tTypedBytes& block, const std::string& name, const std::vector<std::string>& fields,
                const std::string& current) {
    block.Str(name).Long(static_cast<int32_t>(fields.size()));
    for (const std::string& field : fields) block.Str(field);
    block.Str(current);
  };
  tTypedBytes good;
  good.Long(3);
  tab(good, "General", {"NAME", "NO_SUCH", "LEN"}, "LEN");
  tab(good, "Ghost", {"NO_SUCH"}, "NO_SUCH");
  tab(good, "Keys", {"P_KEY"}, "");
  good.Long(7).Long(0);
  ASSERT_TRUE(ReadBlock(good));
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"General", "Keys"}));
  EXPECT_EQ(TabFields(1), (std::vector<std::string>{"NAME", "LEN"}));
  EXPECT_EQ(inspector->GetCurrentTab(), 1);
  EXPECT_EQ(inspector->GetCurrentField(), client->FindField("LEN"));
  EXPECT_EQ(inspector->GetNameWidth(), tPropertyListBox::kDefaultNameWidth);

  struct tDamaged {
    const char* what;
    tTypedBytes bytes;
  };
  tTypedBytes huge;
  huge.Long(0x7FFFFFFF).Str("A");
  tTypedBytes hugeFields;
  hugeFields.Long(1).Str("A").Long(0x40000000).Str("NAME");
  tTypedBytes negative;
  negative.Long(-3);
  const std::vector<tDamaged> damaged = {
      {"empty", tTypedBytes()},
      {"no tabs", tTypedBytes().Long(0)},
      {"negative count", negative},
      {"count beyond the file", huge},
      {"field count beyond the file", hugeFields},
      {"cut in the last tab", good.Cut(good.Bytes().size() - 12)},
      {"cut before the width", good.Cut(good.Bytes().size() - 2)},
  };
  for (const tDamaged& test : damaged) {
    EXPECT_FALSE(ReadBlock(test.bytes)) << test.what;
    EXPECT_EQ(TabNames(), (std::vector<std::string>{"General", "Keys"})) << test.what;
    EXPECT_EQ(TabFields(1), (std::vector<std::string>{"NAME", "LEN"})) << test.what;
  }
}

// The tabs management result: renamed, reordered, deleted and new tabs; every surviving tab
// keeps its fields, the shown tab follows its tab, and an empty result leaves one "Default".
TEST_F(PropertyInspectorTest, ManagedTabsKeepTheirFields) {
  inspector->SetFieldOrder(Fields({"NAME"}));
  inspector->AddTab("Second");
  inspector->SelectTabAndShow(2);
  inspector->SetFieldOrder(Fields({"LEN", "TYPE"}));
  inspector->AddTab("Third");
  inspector->SelectTabAndShow(3);
  inspector->SetFieldOrder(Fields({"DESCRIPT"}));
  inspector->SelectTabAndShow(2);

  tStringList names;
  names.Add("third");
  names.Add("NEW one");
  names.Add("Renamed");
  tNumList origins(false);
  for (int32_t origin : {3, 0, 2}) origins.Push(origin);
  inspector->ApplyTabs(names, origins);
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"Third", "New one", "Renamed"}));
  EXPECT_EQ(TabFields(1), (std::vector<std::string>{"DESCRIPT"}));
  EXPECT_TRUE(TabFields(2).empty());
  EXPECT_EQ(TabFields(3), (std::vector<std::string>{"LEN", "TYPE"}));
  EXPECT_EQ(inspector->GetCurrentTab(), 3) << "the shown tab moved with its fields";
  EXPECT_EQ(inspector->GetTabControl()->GetCurrentTab(), 2);
  EXPECT_EQ(inspector->GetPropertyList()->GetCount(), 2);

  inspector->ApplyTabs(tStringList(), tNumList(false));
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"Default"}));
  EXPECT_TRUE(TabFields(1).empty());
}

// The divider: its width is held to [minimum, list width - minimum] whatever the mouse gives,
// by a drag as by a stored width.
TEST_F(PropertyInspectorTest, DividerIsClamped) {
  inspector->SetFieldOrder(Fields({"NAME", "LEN"}));
  pump();
  tPropertyListBox* list = inspector->GetPropertyList();
  const int32_t width = list->GetLocalArea().width;
  ASSERT_GT(width, 4 * tPropertyListBox::kMinimumColumn);
  struct tCase {
    int32_t x;
    int32_t expected;
  };
  const int32_t minimum = tPropertyListBox::kMinimumColumn;
  for (const tCase& test : std::vector<tCase>{{-50, minimum},
                                              {0, minimum},
                                              {minimum, minimum},
                                              {90, 90},
                                              {width - minimum, width - minimum},
                                              {width + 300, width - minimum}})
    EXPECT_EQ(list->ClampNameWidth(test.x), test.expected) << test.x;

  // A drag from the divider beyond the right edge: the release is held to the list.
  const int32_t rowY = list->GetItemHeight() / 2;
  ASSERT_TRUE(list->IsOnDivider(tPropertyListBox::kDefaultNameWidth, rowY));
  EXPECT_FALSE(list->IsOnDivider(tPropertyListBox::kDefaultNameWidth + 10, rowY));
  HWND handle = list->GetHandle();
  win32_post_input(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tPropertyListBox::kDefaultNameWidth, rowY));
  pump();
  EXPECT_TRUE(list->IsDragging());
  // While dragging, the divider line is drawn inverted at the mouse on the screen overlay:
  // dark over the white value cells; it is gone after the release.
  const int32_t lineX = 200;
  win32_post_input(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(lineX, rowY));
  pump();
  RECT overlay{};
  EXPECT_TRUE(win32_screen_overlay_shown(&overlay)) << "the drag's line is on the screen";
  const std::string screenPath = grab_path("property_inspector_dragging");
  ASSERT_TRUE(win32_grab_screen(screenPath.c_str()));
  const QImage screen = QImage(QString::fromStdString(screenPath)).convertToFormat(QImage::Format_RGB32);
  POINT origin{lineX, 0};
  ClientToScreen(handle, &origin);
  const int32_t lineHeight = 2 * list->GetItemHeight() - 4;
  EXPECT_GT(count_dark(screen, QRect(origin.x - 1, origin.y + 2, 3, lineHeight), 80), lineHeight)
      << "the XOR line over the rows";
  EXPECT_EQ(count_dark(screen, QRect(origin.x + 20, origin.y + 2, 3, lineHeight), 80), 0);
  win32_post_input(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(width + 200, rowY));
  win32_post_input(handle, WM_LBUTTONUP, 0, MAKELPARAM(width + 200, rowY));
  pump();
  EXPECT_FALSE(list->IsDragging());
  EXPECT_FALSE(win32_screen_overlay_shown(&overlay)) << "the line is erased at the release";
  EXPECT_EQ(list->GetNameWidth(), width - minimum);

  // A stored width beyond the list is held the same way.
  tTypedBytes block;
  block.Long(1).Str("Default").Long(1).Str("NAME").Str("NAME").Long(1).Long(5000);
  ASSERT_TRUE(ReadBlock(block));
  EXPECT_EQ(inspector->GetNameWidth(), width - minimum);
}

// Keys as a user gives them on the list: Ctrl+Page Down and Ctrl+Page Up walk the tabs and
// wrap; Enter opens the editor over the selected row's value cell; a value the source refuses
// keeps the editor open and the tab; Escape drops the edit.
TEST_F(PropertyInspectorTest, KeysWalkTabsAndEdit) {
  inspector->SetFieldOrder(Fields({"NAME", "LEN"}));
  inspector->AddTab("Second");
  inspector->AddTab("Third");
  inspector->SelectTabAndShow(3);
  inspector->SetFieldOrder(Fields({"TYPE"}));
  inspector->SelectTabAndShow(1);
  inspector->GetPropertyList()->SetFocus();
  pump();
  struct tStep {
    bool next;
    int32_t tab;
  };
  for (const tStep& step : std::vector<tStep>{{true, 2}, {true, 3}, {true, 1}, {false, 3}, {false, 2}}) {
    press_key(step.next ? VK_NEXT : VK_PRIOR, false, true);
    EXPECT_EQ(inspector->GetCurrentTab(), step.tab) << (step.next ? "next" : "previous");
    EXPECT_EQ(inspector->GetTabControl()->GetCurrentTab(), step.tab - 1);
  }
  press_key(VK_PRIOR, false, true);
  ASSERT_EQ(inspector->GetCurrentTab(), 1);
  EXPECT_EQ(inspector->GetPropertyList()->GetCount(), 2);

  inspector->GoToField(client->FindField("NAME"));
  inspector->GetPropertyList()->SetFocus();
  pump();
  press_key(VK_RETURN);
  ASSERT_TRUE(client->IsEditingField(inspector));
  EXPECT_EQ(client->GetEditedField(), client->FindField("NAME"));
  tBrowserField* kind = client->GetFieldDescription(client->FindField("NAME"))->kind;
  ASSERT_NE(kind->GetEditor(), nullptr);
  const tRect cell = inspector->ListToInspector(inspector->GetValueCell(0));
  const tRect editor = kind->GetEditor()->GetAreaInParent();
  // Within the value cell (the source may inset its editor by a pixel).
  EXPECT_GE(editor.x, cell.x);
  EXPECT_LE(editor.x, cell.x + 2);
  EXPECT_GE(editor.y, cell.y);
  EXPECT_LE(editor.y, cell.y + 2);
  EXPECT_LE(editor.x + editor.width, cell.x + cell.width);
  EXPECT_GE(editor.width, cell.width - 4);
  tString shown;
  ASSERT_TRUE(kind->GetEditorText(shown));
  EXPECT_EQ(std::string(tString(shown.Trim()).Str()), "CNAME");

  kind->SetEditorText("ZIP");  // another field's name: refused
  pump();
  view->answers = {1, 1, 1, 1};
  EXPECT_FALSE(inspector->TabChanging());
  press_key(VK_NEXT, false, true);
  EXPECT_EQ(inspector->GetCurrentTab(), 1) << "a refused value keeps the tab";
  EXPECT_TRUE(client->IsEditingField(inspector));
  EXPECT_FALSE(Asked().empty()) << "the refusal is told";
  EXPECT_EQ(StoredName(kCustomer, 1002), "CNAME");
  press_key(VK_ESCAPE);
  EXPECT_FALSE(client->IsEditing(inspector));
  EXPECT_EQ(StoredName(kCustomer, 1002), "CNAME");
}

// The inspector of an entity's field as the user sees it: the picker on top with the record's
// name, one row per field with its title in the name column and the value beside it, the
// selected row in the selected colours, the tab "Default".
// The inspector stores through the same checks as the grid: an impossible length is refused
// with its reason, the editor stays open with what was typed, and the field keeps its length.
TEST_F(PropertyInspectorTest, AnImpossibleLengthKeepsTheEditorOpenWithTheTypedText) {
  inspector->SetFieldOrder(Fields({"NAME", "LEN"}));
  inspector->GoToRecord(RecordOf(client.Get(), "ZIP"));
  pump();
  struct tCase {
    const char* typed;
    uint32_t refusal;
  };
  for (const tCase& test : {tCase{"-5", IDS_FIELDS_INVALID_LENGTH}, tCase{"0", IDS_FIELDS_INVALID_LENGTH},
                            tCase{"abc", 38906}, tCase{"300", IDS_FIELDS_INVALID_LENGTH}}) {
    SCOPED_TRACE(test.typed);
    view->boxes.clear();
    EXPECT_FALSE(EditRow("LEN", test.typed));
    EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(test.refusal)});
    ASSERT_TRUE(client->IsEditingField(inspector)) << "the editor closed";
    tString shown;
    ASSERT_TRUE(client->GetFieldDescription(client->GetEditedField())->kind->GetEditorText(shown));
    EXPECT_EQ(std::string(shown.Str()), test.typed);
    inspector->CancelEdit();  // Escape: the typed text dropped, edit mode left
    pump();
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kCustomer));
    tRef<tDescriptor> row(fields->GetItem(RecordOf(client.Get(), "ZIP")));
    EXPECT_EQ(std::string(field_text(row.Get(), "LEN").Str()), "10");
  }
}

TEST_F(PropertyInspectorTest, InspectorPicture) {
  inspector->SetFieldOrder(Fields({"NAME", "LEN", "DESCRIPT"}));
  inspector->GoToField(client->FindField("LEN"));
  inspector->GetRecordPicker()->SetSelection(3);
  inspector->PickerSelected(nullptr, 0);
  inspector->GetPropertyList()->SetFocus();
  pump();
  const QImage picture = grab(inspector->GetHandle(), "property_inspector");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(SelectedPickerText(), "CUSTOMER.ZIP");
  EXPECT_EQ(inspector->GetTabName(1), tStr("Default"));

  // Geometry: picker on top, the list inside the strip below it.
  const tRect picker = inspector->GetRecordPicker()->GetAreaInParent();
  const tRect strip = inspector->GetTabControl()->GetAreaInParent();
  EXPECT_EQ(picker.y, 0);
  EXPECT_GT(strip.y, picker.y + picker.height);
  tPropertyListBox* list = inspector->GetPropertyList();
  const tRect listArea = inspector->ListToInspector(list->GetLocalArea());
  EXPECT_GT(listArea.y, strip.y);
  EXPECT_LE(listArea.x + listArea.width, strip.x + strip.width);

  const int32_t rowHeight = list->GetItemHeight();
  const int32_t nameWidth = inspector->GetNameWidth();
  auto rowArea = [&](int32_t row) {
    return inspector->ListToInspector({0, (row - 1) * rowHeight, list->GetLocalArea().width, rowHeight});
  };
  for (int32_t row = 1; row <= 3; ++row) {
    const tRect area = rowArea(row);
    const QRect name(area.x + 2, area.y + 2, nameWidth - 4, area.height - 4);
    const QRect value(area.x + nameWidth + 3, area.y + 2, area.width - nameWidth - 6, area.height - 4);
    const bool selected = row == 2;
    const COLORREF nameFill = selected ? 0xB39A9B : 0xE0D6D5;
    const COLORREF valueFill = selected ? 0xEBE1E1 : 0xFFFFFF;
    EXPECT_GT(count_colour(picture, nameFill, name), name.width() * name.height() / 3) << "name cell " << row;
    EXPECT_GT(count_colour(picture, valueFill, value), value.width() * value.height() / 3)
        << "value cell " << row;
    if (!selected) {
      EXPECT_GT(count_dark(picture, name), 10) << "the title of row " << row;
    }
  }
  // The values of ZIP: its name and its length.
  const tRect nameRow = rowArea(1);
  EXPECT_GT(count_dark(picture, QRect(nameRow.x + nameWidth + 3, nameRow.y + 2, 60, nameRow.height - 4)), 10);
  const tRect lenRow = rowArea(2);
  EXPECT_GT(count_light(picture, QRect(lenRow.x + 4, lenRow.y + 2, nameWidth - 8, lenRow.height - 4), 250), 5)
      << "the selected title in white";
  EXPECT_GT(count_dark(picture, QRect(lenRow.x + nameWidth + 3, lenRow.y + 2, 40, lenRow.height - 4)), 5);
  // Below the rows the list is empty.
  const tRect below = rowArea(5);
  EXPECT_EQ(count_dark(picture, qrect(below).adjusted(2, 2, -2, -2)), 0);
}

// An entity's inspector: the entities are named by their own NAME (no prefix), in name order,
// and the rows show the picked entity's values.
TEST_F(PropertyInspectorTest, EntityInspectorPicture) {
  tRef<tEntitiesBrowserClient> entities =
      Load(new tEntitiesBrowserClient(model->GetEntitiesDescr(), agent.Get()));
  inspector->ReplaceClient(entities.Get());
  tNumList shown(false);
  for (const char* name : {"NAME", "DESCRIPT"})
    if (entities->FindField(name) > 0) shown.Push(entities->FindField(name));
  ASSERT_EQ(shown.Count(), 2);
  inspector->SetFieldOrder(shown);
  inspector->GetRecordPicker()->SetSelection(2);
  inspector->PickerSelected(nullptr, 0);
  pump();
  EXPECT_EQ(PickerTexts(), (std::vector<std::string>{"CUSTOMER", "ORDERS"}));
  EXPECT_EQ(inspector->GetCurrentRecord(), RecordOf(entities.Get(), "ORDERS"));
  const QImage picture = grab(inspector->GetHandle(), "property_inspector_entity");
  ASSERT_FALSE(picture.isNull());
  tPropertyListBox* list = inspector->GetPropertyList();
  const int32_t nameWidth = inspector->GetNameWidth();
  const tRect first = inspector->ListToInspector({0, 0, list->GetLocalArea().width, list->GetItemHeight()});
  // The first row is selected: its title in white on the selected name colour.
  EXPECT_GT(count_light(picture, QRect(first.x + 4, first.y + 2, nameWidth - 8, first.height - 4), 250), 5)
      << "the title of the NAME row";
  EXPECT_GT(
      count_dark(picture, QRect(first.x + 4, first.y + first.height + 2, nameWidth - 8, first.height - 4)),
      10)
      << "the title of the DESCRIPT row";
  EXPECT_GT(count_dark(picture, QRect(first.x + nameWidth + 3, first.y + 2, 70, first.height - 4)), 10)
      << "the entity's name";
}

}  // namespace
}  // namespace property_inspector_test
}  // namespace browsers_test
