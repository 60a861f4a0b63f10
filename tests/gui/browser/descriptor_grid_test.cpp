// Grids over real xBase tables in temporary folders: each cell kind edited through its editor
// and committed, the table reopened and read back byte by byte (and with python3-dbfread where
// it is installed); unchanged cells and empty read-only tables left untouched; refused values;
// edit mode following the focus; field descriptions; the type-ahead search over a stepped clock
// and the messages it must leave queued.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/code_base.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/browser/browser_editors.h"
#include "gui/browser/browser_field.h"
#include "gui/browser/descriptor_browser_client.h"
#include "gui/browser/table_browser.h"
#include "gui/clock.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/view.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "platform/xbase/context.h"
#include "tests/gui/controls_support.h"
#include "tests/support/temp_folder.h"

namespace descriptor_grid_test {

namespace {

// Positions of the fields in the grid, in table order.
constexpr int32_t kName = 1, kQty = 2, kCount = 3, kOk = 4, kWhen = 5, kNote = 6;

// The records of a .DBF file as their stored field texts by name, read from the bytes alone.
struct tDbfRecord {
  bool deleted = false;
  std::map<std::string, std::string> fields;
};
std::vector<tDbfRecord> read_dbf(const std::string& path) {
  const std::string bytes = read_file(path);
  std::vector<tDbfRecord> records;
  if (bytes.size() < 32) return records;
  auto u16 = [&](size_t at) {
    return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  const uint32_t count = static_cast<uint8_t>(bytes[4]) | (static_cast<uint8_t>(bytes[5]) << 8) |
                         (static_cast<uint8_t>(bytes[6]) << 16) | (static_cast<uint8_t>(bytes[7]) << 24);
  const size_t headerLength = u16(8);
  const size_t recordLength = u16(10);
  std::vector<std::pair<std::string, size_t>> layout;
  for (size_t at = 32; at + 32 <= headerLength && bytes[at] != '\r'; at += 32)
    layout.push_back({std::string(bytes.c_str() + at), static_cast<uint8_t>(bytes[at + 16])});
  for (uint32_t r = 0; r < count; ++r) {
    const size_t start = headerLength + r * recordLength;
    if (start + recordLength > bytes.size()) break;
    tDbfRecord record;
    record.deleted = bytes[start] == '*';
    size_t offset = start + 1;
    for (const auto& [name, length] : layout) {
      record.fields[name] = bytes.substr(offset, length);
      offset += length;
    }
    records.push_back(record);
  }
  return records;
}

bool has_dbfread() {
  return std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") == 0;
}

// What python3-dbfread reads: one line per record, the fields' repr values joined by "|".
std::string dbfread_lines(const std::string& path) {
  const std::string script =
      "/usr/bin/python3 -c \"import sys; from dbfread import DBF\n"
      "for r in DBF(sys.argv[1], char_decode_errors='replace'):\n"
      "  print('|'.join(repr(v) for v in r.values()))\" '" +
      path + "'";
  std::string out;
  if (FILE* pipe = popen(script.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

tRef<tTableDescr> make_items_table(const std::string& path) {
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  fields->AddField("NAME", 'C', 10, 0);
  fields->AddField("QTY", 'N', 8, 2);
  fields->AddField("COUNT", 'N', 5, 0);
  fields->AddField("OK", 'L', 1, 0);
  fields->AddField("WHEN", 'D', 8, 0);
  fields->AddField("NOTE", 'M', 10, 0);
  // A code left pending by earlier work would undo the creation.
  tCodeBase::Instance()->Init();
  tCodeBase::Instance()->Context()->ClearError();
  last_error().Take();
  return tRef<tTableDescr>(new tTableDescr(path.c_str(), fields.Get(), nullptr));
}

void add_row(tTableDescr* table, const char* name, const char* ok = "F") {
  tRef<tDescriptor> row(table->GetItem(table->Append()));
  row->PutField(name, kName);
  row->PutField(ok, kOk);
}

// A grid (or two) over a descriptor source on a table, in a shown top-level window.
class tTableGrid {
 public:
  tTableGrid(tTableDescr* table, int count = 1) : client(new tDescriptorBrowserClient(table)) {
    client->BuildFields();
    view = new tView(0, tRect{20, 20, 760, 300}, nullptr);
    view->AddRef();
    for (int index = 0; index < count; ++index) {
      const int32_t width = 760 / count;
      auto* grid = new tTableBrowser(tRect{index * width, 0, width - 4, 300}, view, client.Get(), 0);
      grid->AddRef();
      grid->ReloadFields();
      this->grids.push_back(grid);
    }
    view->Show();
    pump_gui();
  }
  ~tTableGrid() {
    for (tTableBrowser* grid : grids) {
      grid->Kill();
      grid->Release();
    }
    view->Kill();
    view->Release();
    client->Flush();
    client->Cleanup();
  }
  tTableGrid(const tTableGrid&) = delete;
  tTableGrid& operator=(const tTableGrid&) = delete;

  tTableBrowser* grid(int index = 0) const { return grids[static_cast<size_t>(index)]; }
  tBrowserField* kind(int32_t field) const { return client->GetFieldDescription(field)->kind; }
  tWindow* editor(int32_t field) const { return kind(field)->GetEditor(); }
  void Open(int32_t record, int32_t field, int index = 0) {
    grid(index)->SetFocus();
    grid(index)->GoToRecord(record);
    grid(index)->GoToField(field);
    if (!client->IsEditing(grid(index))) grid(index)->BeginEdit();
    pump_gui();
  }
  // A key as the editor's window would receive it.
  static bool press(tWindow* window, uint16_t code, uint32_t character = 0) {
    tEvent event(character ? WM_CHAR : WM_KEYDOWN, character ? character : (code & 0xFF), 0, window);
    return window->OnKeyDown(tKeyStroke::Make(code, character), &event);
  }

  tRef<tDescriptorBrowserClient> client;
  tView* view = nullptr;
  std::vector<tTableBrowser*> grids;
};

class tDescriptorGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_gui_started();
    path_ = folder_ / "ITEMS";
    table_ = make_items_table(path_);
    ASSERT_TRUE(table_->IsOpen()) << last_error().Code();
    add_row(table_.Get(), "Alpha", "T");
    add_row(table_.Get(), "Beta");
    table_->Flush();
  }
  void Reopen() {
    table_->Close();
    table_ = tRef<tTableDescr>(new tTableDescr(path_.c_str(), true, false));
    ASSERT_TRUE(table_->IsOpen());
  }
  std::string Dbf() const { return path_ + ".DBF"; }

  tTempFolder folder_{"dalvo-grid"};
  std::string path_;
  tRef<tTableDescr> table_;
};

TEST_F(tDescriptorGridTest, EachKindEditedThroughItsEditorIsStored) {
  struct tCase {
    const char* name;
    int32_t field;
    const char* typed;   // null: the key below sets the value
    uint16_t key;        // a key for the editor first (0: none)
    uint16_t commit;     // Enter or Tab, pressed in the editor
    const char* stored;  // the field's bytes in the file (memo: its text read back)
  };
  const tCase cases[] = {
      {"character", kName, "Widget", 0, 0x0D, "Widget    "},
      {"numeric with decimals", kQty, "12.5", 0, 0x09, "   12.50"},
      {"numeric filtered", kQty, "a1b.2.3", 0, 0x0D, "    1.23"},
      {"integer", kCount, " 42 ", 0, 0x09, "   42"},
      {"logical", kOk, nullptr, 'Y', 0x0D, "T"},
      {"date", kWhen, "20240131", 0, 0x09, "20240131"},
      {"memo", kNote, "Line one\r\nLine two", 0, 0x09, "Line one\r\nLine two"},
  };
  for (const tCase& c : cases) {
    {
      tTableGrid grid(table_.Get());
      grid.Open(2, c.field);
      tWindow* editor = grid.editor(c.field);
      ASSERT_NE(editor, nullptr) << c.name;
      EXPECT_EQ(tGUI::Get().GetFocusWindow(), editor) << c.name;
      if (c.typed) editor->SetText(c.typed);  // as typing changes it
      if (c.key) tTableGrid::press(editor, c.key);
      tTableGrid::press(editor, c.commit);
      pump_gui();
      EXPECT_EQ(grid.kind(c.field)->GetEditor(), nullptr) << c.name;
      EXPECT_EQ(grid.client->GetEditedField() != 0, true) << c.name << ": the next cell's editor is open";
    }
    Reopen();
    const std::vector<tDbfRecord> records = read_dbf(Dbf());
    ASSERT_EQ(records.size(), 2u) << c.name;
    if (c.field == kNote) {
      tRef<tDescriptor> row(table_->GetItem(2));
      tString text;
      ASSERT_TRUE(row->GetField(text, kNote));
      EXPECT_STREQ(text.Str(), c.stored) << c.name;
    } else {
      static const char* const names[] = {"", "NAME", "QTY", "COUNT", "OK", "WHEN"};
      EXPECT_EQ(records[1].fields.at(names[c.field]), c.stored) << c.name;
    }
    EXPECT_EQ(records[0].fields.at("NAME"), "Alpha     ") << c.name;  // the other record unchanged
  }
  if (!has_dbfread()) {
    GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread): the table was read "
                    "from its bytes only";
  }
  const std::string lines = dbfread_lines(Dbf());
  EXPECT_NE(lines.find("'Widget'|1.23|42|True|datetime.date(2024, 1, 31)|'Line one\\r\\nLine two'"),
            std::string::npos)
      << lines;
}

TEST_F(tDescriptorGridTest, UnchangedCellWritesNothing) {
  table_->Close();
  const std::string before = read_file(Dbf());
  const std::string memoBefore = read_file(path_ + ".FPT");
  Reopen();
  {
    tTableGrid grid(table_.Get());
    for (int32_t field : {kName, kQty, kOk, kWhen, kNote}) {
      grid.Open(1, field);
      ASSERT_NE(grid.editor(field), nullptr) << field;
      tTableGrid::press(grid.grid(), 0x0D);  // Enter: commit and on to the next cell
      pump_gui();
    }
    grid.grid()->CancelEdit();
  }
  table_->Close();
  EXPECT_EQ(read_file(Dbf()), before);
  EXPECT_EQ(read_file(path_ + ".FPT"), memoBefore);
}

// Stored values an editor cannot show: codes outside a closed value list and logical cells left
// blank or unknown. Moving down a column in edit mode passes every such cell without writing it;
// a value the user picks or toggles there is still stored.
TEST_F(tDescriptorGridTest, ValuesAnEditorCannotShowAreWrittenOnlyWhenTheUserChangesThem) {
  const std::string path = folder_ / "ODD";
  {
    tRef<tTableDescr> table = make_items_table(path);
    ASSERT_TRUE(table->IsOpen());
    add_row(table.Get(), "X", " ");
    add_row(table.Get(), "N", "?");
    add_row(table.Get(), "Q", "T");
    table->Close();
  }
  const std::string dbf = path + ".DBF";
  const std::string before = read_file(dbf);
  {
    const std::vector<tDbfRecord> records = read_dbf(dbf);
    ASSERT_EQ(records.size(), 3u);
    ASSERT_EQ(records[0].fields.at("OK"), " ");
    ASSERT_EQ(records[1].fields.at("OK"), "?");
  }
  constexpr int32_t kListed = 7;  // a value list over NAME, added after the table's own fields
  auto open_grid = [&](tRef<tTableDescr>& table) {
    table = tRef<tTableDescr>(new tTableDescr(path.c_str(), true, false));
    auto grid = std::make_unique<tTableGrid>(table.Get());
    auto* listed = new tXbaseBrowserField();
    listed->fieldNumber = kName;
    listed->name = "NAME";
    listed->values = "C|Character|N|Numeric|";
    listed->readOnly = false;
    grid->client->AddField(listed);
    grid->grid()->ReloadFields();
    return grid;
  };
  {
    tRef<tTableDescr> table;
    auto grid = open_grid(table);
    ASSERT_TRUE(table->IsOpen());
    for (int32_t field : {kListed, kOk}) {
      SCOPED_TRACE(field);
      grid->Open(1, field);
      for (int32_t record = 2; record <= 3; ++record) {
        ASSERT_NE(grid->editor(field), nullptr);
        tTableGrid::press(grid->editor(field), 0x28);  // Down: on to the next record's cell
        pump_gui();
        ASSERT_EQ(grid->grid()->GetCurrentRecord(), record);
      }
      grid->grid()->CancelEdit();
    }
    grid.reset();
    table->Close();
  }
  {
    const std::vector<tDbfRecord> records = read_dbf(dbf);
    ASSERT_EQ(records.size(), 3u);
    const char* const names[] = {"X         ", "N         ", "Q         "};
    const char* const flags[] = {" ", "?", "T"};
    for (size_t record = 0; record < 3; ++record) {
      EXPECT_EQ(records[record].fields.at("NAME"), names[record]) << "record " << record + 1;
      EXPECT_EQ(records[record].fields.at("OK"), flags[record]) << "record " << record + 1;
    }
    EXPECT_TRUE(read_file(dbf) == before) << "the table's bytes changed";
  }

  // What the user does in such a cell is stored: a list value picked on the first record, a
  // check box ticked and unticked again on the second.
  {
    tRef<tTableDescr> table;
    auto grid = open_grid(table);
    grid->Open(1, kListed);
    auto* combo = dynamic_cast<tComboBox*>(static_cast<tComboField*>(grid->kind(kListed))->GetComboBox());
    ASSERT_NE(combo, nullptr);
    combo->SetSelection(2);  // Numeric
    tTableGrid::press(grid->editor(kListed), 0x28);
    pump_gui();
    grid->grid()->CancelEdit();
    grid->Open(2, kOk);
    tTableGrid::press(grid->editor(kOk), 0, 'T');
    tTableGrid::press(grid->editor(kOk), 0x28);
    pump_gui();
    grid->grid()->CancelEdit();
    grid.reset();
    table->Close();
  }
  const std::vector<tDbfRecord> records = read_dbf(dbf);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].fields.at("NAME"), "N         ");
  EXPECT_EQ(records[1].fields.at("OK"), "T");
  EXPECT_EQ(records[0].fields.at("OK"), " ");
  EXPECT_EQ(records[2].fields.at("NAME"), "Q         ");
}

TEST_F(tDescriptorGridTest, EmptyReadOnlyTableListsItsFieldsUntouched) {
  const std::string path = folder_ / "EMPTY";
  make_items_table(path)->Close();
  const std::string dbf = path + ".DBF";
  const std::string before = read_file(dbf);
  chmod(dbf.c_str(), 0444);
  chmod((path + ".FPT").c_str(), 0444);
  {
    tRef<tTableDescr> table(new tTableDescr(path.c_str(), true, false));
    ASSERT_TRUE(table->IsOpen());
    tRef<tDescriptorBrowserClient> client(new tDescriptorBrowserClient(table.Get()));
    client->BuildFields();
    ASSERT_EQ(client->GetFieldCount(), 6);
    const char* const names[] = {"NAME", "QTY", "COUNT", "OK", "WHEN", "NOTE"};
    const char types[] = {'C', 'N', 'N', 'L', 'D', 'M'};
    for (int32_t field = 1; field <= 6; ++field) {
      EXPECT_STREQ(client->GetFieldName(field).Str(), names[field - 1]);
      EXPECT_EQ(client->GetFieldDescription(field)->type, types[field - 1]);
    }
    EXPECT_EQ(client->GetRecordCount(), 0);
    client->Cleanup();
  }
  EXPECT_EQ(read_file(dbf), before);
  EXPECT_TRUE(read_dbf(dbf).empty());
}

TEST_F(tDescriptorGridTest, RefusedValueKeepsTheEditorWithTheTypedText) {
  // The field holds 10 bytes; the editor counts characters up to its own limit.
  for (const char* typed : {"ABCDEFGHIJK", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}) {
    tTableGrid grid(table_.Get());
    grid.Open(1, kName);
    tWindow* editor = grid.editor(kName);
    ASSERT_NE(editor, nullptr);
    editor->SetText(typed);
    tTableGrid::press(editor, 0x0D);
    pump_gui();
    EXPECT_EQ(grid.editor(kName), editor) << typed;
    EXPECT_EQ(grid.client->GetEditedField(), kName) << typed;
    EXPECT_STREQ(editor->GetText().Str(), typed);
    EXPECT_EQ(grid.grid()->GetCurrentField(), kName) << typed;
    tString value;
    grid.client->GetCellValue(1, kName, value);
    EXPECT_STREQ(value.Str(), "Alpha     ") << typed;
    tTableGrid::press(editor, 0x1B);  // Esc gives up the text
    EXPECT_EQ(grid.editor(kName), nullptr);
  }
}

TEST_F(tDescriptorGridTest, FocusMovingToASecondGridCommitsAndMovesEditMode) {
  tTableGrid grids(table_.Get(), 2);
  grids.Open(2, kName, 0);
  grids.editor(kName)->SetText("Moved");
  grids.grid(1)->SetFocus();
  pump_gui();
  EXPECT_EQ(grids.client->GetEditingBrowser(), grids.grid(1));
  EXPECT_EQ(grids.editor(kName), nullptr);
  tString value;
  grids.client->GetCellValue(2, kName, value);
  EXPECT_STREQ(value.Str(), "Moved     ");

  // A refused value keeps edit mode where it was and the focus goes back to the editor.
  grids.Open(1, kName, 1);
  tWindow* editor = grids.editor(kName);
  ASSERT_NE(editor, nullptr);
  editor->SetText("far too long for it");
  grids.grid(0)->SetFocus();
  pump_gui();
  EXPECT_EQ(grids.client->GetEditingBrowser(), grids.grid(1));
  EXPECT_EQ(grids.editor(kName), editor);
  EXPECT_EQ(tGUI::Get().GetFocusWindow(), editor);
  grids.client->GetCellValue(1, kName, value);
  EXPECT_STREQ(value.Str(), "Alpha     ");
}

TEST_F(tDescriptorGridTest, ClipboardActsOnTheOpenEditor) {
  tTableGrid grid(table_.Get());
  EXPECT_FALSE(grid.client->CanCopy());  // no editor open
  grid.Open(1, kName);
  auto* edit = dynamic_cast<tEdit*>(grid.editor(kName));
  ASSERT_NE(edit, nullptr);
  edit->SetText("Alpha");
  edit->SetSelection(0, 3);
  EXPECT_TRUE(grid.client->CanCopy());
  EXPECT_TRUE(grid.client->CanCut());
  grid.client->Cut();
  EXPECT_STREQ(edit->GetText().Str(), "ha");
  EXPECT_FALSE(grid.client->CanCopy());  // nothing selected now
  EXPECT_TRUE(grid.client->CanPaste());
  grid.client->Paste();
  EXPECT_STREQ(edit->GetText().Str(), "Alpha");
  tTableGrid::press(edit, 0x1B);
  // A list cell offers no edit control while it is edited.
  auto* listed = new tXbaseBrowserField();
  listed->fieldNumber = kName;
  listed->values = "Alpha|Alpha|Beta|Beta|";
  listed->readOnly = false;
  grid.client->AddField(listed);
  grid.grid()->ReloadFields();
  grid.Open(1, 7);
  ASSERT_NE(grid.editor(7), nullptr);
  EXPECT_EQ(grid.kind(7)->GetEditControl(), nullptr);
  EXPECT_FALSE(grid.client->CanCopy());
  EXPECT_FALSE(grid.client->CanPaste());
  grid.grid()->CancelEdit();
}

TEST_F(tDescriptorGridTest, ReadOnlyCellOpensAViewerInButtonFace) {
  tTableGrid grid(table_.Get());
  grid.client->GetFieldDescription(kName)->readOnly = true;
  grid.Open(1, kName);
  auto* viewer = dynamic_cast<tEdit*>(grid.editor(kName));
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->IsReadOnly());
  EXPECT_STREQ(viewer->GetText().Str(), "Alpha     ");
  tEvent colours(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(GetDC(viewer->GetHandle())),
                 reinterpret_cast<LPARAM>(viewer->GetHandle()), grid.grid());
  ASSERT_TRUE(grid.client->GetEditorColors(&colours));
  EXPECT_NE(colours.result, 0);
  ReleaseDC(viewer->GetHandle(), reinterpret_cast<HDC>(colours.wParam));
  // Nothing is written from a viewer, whatever its text.
  viewer->SetText("Changed");
  EXPECT_TRUE(grid.client->EndCellEdit(false, false));
  tString value;
  grid.client->GetCellValue(1, kName, value);
  EXPECT_STREQ(value.Str(), "Alpha     ");
}

TEST_F(tDescriptorGridTest, CellsDrawnByKind) {
  {
    tRef<tDescriptor> row(table_->GetItem(1));
    row->PutField("1234.5", kQty);
  }
  tTableGrid grid(table_.Get());
  grid.grid()->GoToRecord(2);
  grid.grid()->GoToField(kName);
  grid.grid()->Invalidate(true);
  UpdateWindow(grid.grid()->GetHandle());
  pump_gui();
  const std::string file = control_grab_path("descriptor_grid_cells");
  ASSERT_TRUE(win32_grab_window(grid.grid()->GetHandle(), file.c_str()));
  QImage image(QString::fromStdString(file));
  ASSERT_FALSE(image.isNull());
  // The dark pixels' horizontal extent in a cell.
  auto extent = [&](int32_t row, int32_t position) {
    const tRect cell = grid.grid()->GetCellArea(row, position);
    int first = -1;
    int last = -1;
    for (int y = cell.y + 1; y < cell.y + cell.height - 1; ++y)
      for (int x = cell.x + 1; x < cell.x + cell.width - 1; ++x)
        if (qGray(image.pixel(x, y)) < 100) {
          if (first < 0 || x < first) first = x;
          last = std::max(last, x);
        }
    if (first < 0) return std::make_pair(-1, -1);
    return std::make_pair(first - cell.x, cell.x + cell.width - last);
  };
  const auto name = extent(1, kName);
  const auto quantity = extent(1, kQty);
  const auto empty = extent(2, kQty);
  EXPECT_LT(name.first, 10);       // character text starts at the left
  EXPECT_LT(quantity.second, 10);  // numbers end at the right
  EXPECT_GT(quantity.first, 20);
  EXPECT_LT(empty.second, 10);          // an empty number shows "0" at the right
  EXPECT_GT(extent(1, kOk).first, 3);   // a mark for "T"
  EXPECT_EQ(extent(2, kOk).first, -1);  // none for "F"
  tString value;
  grid.client->GetCellValue(2, kQty, value);
  EXPECT_STREQ(value.Str(), "0");
}

// A descriptive record of named items.
class tDescription : public tFixedDescr {
 public:
  explicit tDescription(std::vector<std::pair<std::string, std::string>> items) : items_(std::move(items)) {
    for (const auto& item : items_) names_.push_back(item.first.c_str());
    names_.push_back(nullptr);
    SetTexts(names_.data());
  }
  bool GetField(tString& out, int32_t handle) override {
    if (handle < 1 || handle > static_cast<int32_t>(items_.size())) return false;
    out = items_[static_cast<size_t>(handle - 1)].second.c_str();
    return true;
  }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
  std::vector<const char*> names_;
};

TEST_F(tDescriptorGridTest, FieldDescriptionsFromDescriptiveRecords) {
  struct tCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> items;  // empty with plain: no description
    bool plain;
    bool shown;
    char type;
    int32_t width, displayWidth;
    const char* title;
    const char* description;
    const char* values;
    bool typeAhead, freeValue;
  };
  const std::vector<tCase> cases = {
      {"no description", {}, true, true, 'C', 20, 20, "NAME", "NAME", "", true, false},
      {"hidden category", {{"CATEGORY", "Xtra"}}, false, false, 'C', 0, 0, "", "", "", true, false},
      {"memo width",
       {{"TYPE", "M"}, {"LENGTH", "10"}},
       false,
       true,
       'M',
       80,
       40,
       "NAME",
       "NAME",
       "",
       true,
       false},
      {"title and length",
       {{"TITLE", "Customer name"}, {"LENGTH", "12"}},
       false,
       true,
       'C',
       12,
       13,
       "Customer name",
       "Customer name",
       "",
       true,
       false},
      {"description",
       {{"DESCRIPT", "Long text"}},
       false,
       true,
       'C',
       20,
       20,
       "NAME",
       "Long text",
       "",
       true,
       false},
      {"values ended",
       {{"VALUES", " C|Character|N|Numeric "}},
       false,
       true,
       'C',
       20,
       20,
       "NAME",
       "NAME",
       "C|Character|N|Numeric|",
       true,
       false},
      {"values not doubled",
       {{"VALUES", "A|A shown text of thirty-four chars|"}},
       false,
       true,
       'C',
       20,
       34,
       "NAME",
       "NAME",
       "A|A shown text of thirty-four chars|",
       true,
       false},
      {"no type-ahead",
       {{"INC_SEARCH", "F"}, {"FREE_VALUE", "T"}},
       false,
       true,
       'C',
       20,
       20,
       "NAME",
       "NAME",
       "",
       false,
       true},
      {"logical", {{"TYPE", "L"}, {"LENGTH", "1"}}, false, true, 'L', 1, 5, "NAME", "NAME", "", true, false},
  };
  tRef<tDescriptorBrowserClient> client(new tDescriptorBrowserClient(table_.Get()));
  for (const tCase& c : cases) {
    tRef<tDescription> description(c.plain ? nullptr : new tDescription(c.items));
    tXbaseBrowserField* field = client->MakeField(kName, description.Get());
    ASSERT_EQ(field != nullptr, c.shown) << c.name;
    if (!field) continue;
    tRef<tXbaseBrowserField> held(field);
    EXPECT_EQ(field->type, c.type) << c.name;
    EXPECT_EQ(field->width, c.width) << c.name;
    EXPECT_EQ(field->displayWidth, c.displayWidth) << c.name;
    EXPECT_STREQ(field->name.Str(), "NAME") << c.name;
    EXPECT_STREQ(field->title.Str(), c.title) << c.name;
    EXPECT_STREQ(field->description.Str(), c.description) << c.name;
    EXPECT_STREQ(field->values.Str(), c.values) << c.name;
    EXPECT_EQ(field->typeAhead, c.typeAhead) << c.name;
    EXPECT_EQ(field->freeValue, c.freeValue) << c.name;
    EXPECT_FALSE(field->readOnly) << c.name;
  }
  // Kinds chosen by AddField: a value list makes a list, except for a logical field; a computed
  // column never takes part in the type-ahead.
  client->BuildFields();
  EXPECT_EQ(client->GetFieldDescription(kQty)->kind->GetKind(), 'N');
  EXPECT_EQ(static_cast<tNumField*>(client->GetFieldDescription(kQty)->kind)->GetDecimals(), 2);
  EXPECT_EQ(client->GetFieldDescription(kQty)->width, 20);  // the table's own length is not read
  EXPECT_EQ(client->GetFieldDescription(kNote)->width, 80);
  auto* listed = new tXbaseBrowserField();
  listed->type = 'C';
  listed->values = "C|Character|";
  client->AddField(listed);
  EXPECT_EQ(listed->kind->GetKind(), 'S');
  auto* logical = new tXbaseBrowserField();
  logical->type = 'L';
  logical->values = "T|Yes|F|No|";
  logical->fieldNumber = 0x4001;
  logical->typeAhead = true;
  client->AddField(logical);
  EXPECT_EQ(logical->kind->GetKind(), 'L');
  EXPECT_FALSE(logical->typeAhead);
  EXPECT_EQ(client->FindField("QTY"), kQty);
  EXPECT_EQ(client->FindField("qty"), 0);
  client->Cleanup();
}

TEST_F(tDescriptorGridTest, ScrollPositionOfTheMiddleRecord) {
  for (int record = 3; record <= 101; ++record) add_row(table_.Get(), "Row");
  tRef<tDescriptorBrowserClient> client(new tDescriptorBrowserClient(table_.Get()));
  EXPECT_EQ(client->GetScrollPosition(51), 50);
  EXPECT_EQ(client->GetScrollPosition(1), 0);
  EXPECT_NEAR(client->GetRecordAtScroll(50), 51, 1);
  EXPECT_FALSE(client->IsValidRecord(0));
  EXPECT_FALSE(client->IsValidRecord(-3));
  EXPECT_TRUE(client->IsValidRecord(101));
  EXPECT_EQ(client->GetNextRecord(0, 1), -1);
  EXPECT_EQ(client->GetNextRecord(101, 1), -1);
  client->Cleanup();
}

class tTypeAheadTest : public tDescriptorGridTest {
 protected:
  void SetUp() override {
    tDescriptorGridTest::SetUp();
    table_->Close();
    std::remove(Dbf().c_str());
    std::remove((path_ + ".FPT").c_str());
    table_ = make_items_table(path_);
    for (const char* name : {"alpha", "Beta", "bravo", "Charlie", "beth", "  Bob", "\xC3\xA4rger"})
      add_row(table_.Get(), name, name[0] == 'b' ? "T" : "F");
  }
};

TEST_F(tTypeAheadTest, KeySequencesOverTheSteppedClock) {
  struct tStep {
    uint32_t pause;  // ms since the previous key
    int32_t field;
    uint32_t character;
    int32_t record;    // the cursor after the key
    const char* text;  // the search text after the key
  };
  const tStep steps[] = {
      {3000, kName, 'b', 2, "B"},    // "Beta" is the first from record 1
      {100, kName, 'e', 2, "BE"},    // the cursor's own record still matches
      {100, kName, 'z', 2, "BE"},    // no match: the letter is taken off again
      {1800, kName, 't', 2, "BET"},  // within 1867 ms of a miss the text is kept
      {2900, kName, 'b', 2, "B"},    // after 2800 ms a new search
      {100, kName, 'b', 3, "B"},     // the same letter again: the next record with it
      {100, kName, 'b', 5, "B"},          {100, kName, 'b', 6, "B"},  // leading blanks are not compared
      {100, kName, 'b', 2, "B"},                                      // wrapping to the first records
      {3000, kName, 0xE4, 7, "\xC3\x84"},                             // upper-cased beyond ASCII
      {3000, kName, 'q', 7, ""},                                      // nothing found: the cursor stays
      {1900, kName, 'c', 4, "C"},                                     // 1900 ms after a miss: a new search
  };
  tTableGrid grid(table_.Get());
  grid.grid()->SetFocus();
  grid.grid()->GoToRecord(1);
  grid.grid()->GoToField(kName);
  for (const tStep& step : steps) {
    gui_clock_advance(step.pause);
    grid.client->SearchByTyping(step.character, grid.grid()->GetCurrentRecord(), step.field, grid.grid());
    EXPECT_EQ(grid.grid()->GetCurrentRecord(), step.record) << static_cast<char>(step.character);
    EXPECT_STREQ(grid.client->GetSearchText().Str(), step.text) << static_cast<char>(step.character);
  }
  // A logical column: "Y" searches for "T", anything else for "F".
  gui_clock_advance(3000);
  grid.grid()->GoToRecord(1);
  grid.client->SearchByTyping('y', 1, kOk, grid.grid());
  EXPECT_EQ(grid.grid()->GetCurrentRecord(), 3);  // "bravo" is the first "T" after "alpha"
  gui_clock_advance(3000);
  grid.client->SearchByTyping('x', 3, kOk, grid.grid());
  EXPECT_EQ(grid.grid()->GetCurrentRecord(), 4);
  // A field out of the type-ahead is not searched.
  grid.client->GetFieldDescription(kName)->typeAhead = false;
  gui_clock_advance(3000);
  grid.client->SearchByTyping('b', 4, kName, grid.grid());
  EXPECT_EQ(grid.grid()->GetCurrentRecord(), 4);
}

TEST_F(tTypeAheadTest, LongSearchLeavesQueuedMessagesAndStopsOnAKey) {
  for (int record = 0; record < 2000; ++record) add_row(table_.Get(), "zz");
  tTableGrid grid(table_.Get());
  const HWND window = grid.grid()->GetHandle();
  pump_gui();
  PostMessageA(window, WM_TIMER, 77, 0);
  PostMessageA(window, WM_PAINT, 0, 0);
  PostQuitMessage(3);
  gui_clock_advance(3000);
  grid.client->SearchByTyping('q', 1, kName, grid.grid());
  EXPECT_STREQ(grid.client->GetSearchText().Str(), "");  // searched all, found nothing
  MSG message{};
  EXPECT_TRUE(PeekMessageA(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(message.wParam, 77u);
  EXPECT_TRUE(PeekMessageA(&message, window, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);

  // A key waiting for the grid stops the search; the key stays for the grid.
  PostMessageA(window, WM_KEYDOWN, 'K', 0);
  gui_clock_advance(3000);
  grid.client->SearchByTyping('q', 1, kName, grid.grid());
  EXPECT_STREQ(grid.client->GetSearchText().Str(), "Q");  // stopped, not failed
  EXPECT_EQ(grid.grid()->GetCurrentRecord(), 1);
  ASSERT_TRUE(PeekMessageA(&message, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>('K'));
}

}  // namespace

}  // namespace descriptor_grid_test
