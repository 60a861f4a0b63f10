// The dictionary browser client over a small model made through the descriptors: numbering among
// siblings, TITLE following NAME, value checks, the temporary sort and its index file, the
// confirmed delete, the editor's buttons and the position handler.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dictionary/core/dalvo_table_descr.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "tests/browsers/browser_client_fixture.h"

namespace browsers_test {
namespace dalvo_browser_client_test {
namespace {

// The dictionary browser client alone, as the meta and SQL clients use it: every store it is
// asked for is noted (column=text).
class tPlainClient : public tDalvoBrowserClient {
 public:
  using tDalvoBrowserClient::tDalvoBrowserClient;
  tDalvoBrowserClient* Clone() override { return new tPlainClient(GetDescriptor()); }
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override {
    stores.push_back(std::string(GetFieldName(field).Str()) + "=" + tString(tString(text).Trim()).Str());
    return tDalvoBrowserClient::SetCellValue(record, field, text);
  }
  bool OnPosition(tClassX* sender, int32_t value) {
    positions.push_back(value);
    senders.push_back(sender);
    return true;
  }
  std::vector<std::string> stores;
  std::vector<int32_t> positions;
  std::vector<tClassX*> senders;
};

// Every file below the folder, as paths relative to it.
std::set<std::string> files_below(const std::filesystem::path& folder) {
  std::set<std::string> files;
  std::error_code error;
  for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
    if (entry->is_regular_file()) files.insert(std::filesystem::relative(entry->path(), folder).string());
  return files;
}

class DalvoBrowserClientTest : public tBrowserClientTest {
 protected:
  // The entity CUSTOMER (101) with the fields A .. E numbered 1 .. 5 (ids 1001 ..).
  void MakeCustomer(int32_t fieldCount = 5) {
    AddEntity(101, "CUSTOMER");
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int32_t position = 0; position < fieldCount; ++position)
      AddField(101, position + 1,
               {1001 + position, names[position], "VARCHAR(*)", 20, 0, false, true, false, "", kVarchar});
  }
  // The fields of CUSTOMER through the plain client, numbered among the entity's fields.
  tRef<tPlainClient> PlainFields() {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(101));
    return Load(new tPlainClient(fields.Get()), "DDFLDENN", "I_ENTITY");
  }
  // The names of the entity's fields in the table's NUMBER order, read afresh.
  std::vector<std::string> FieldNames(int32_t entityId) {
    std::vector<std::string> names;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
      names.emplace_back(tString(tString(field->GetName()).Trim()).Str());
    }
    return names;
  }
  int32_t RecordOf(tXbaseBrowserClient* client, const std::string& name) {
    for (int32_t record : Records(client))
      if (Cell(client, record, "NAME") == name) return record;
    return -1;
  }
};

// ---- numbering

// A row appended by a grid over a set without numbers of its own takes the next number: none in
// an empty set, the last one's plus one after it.
TEST_F(DalvoBrowserClientTest, NewRowTakesTheNextNumberOfItsSet) {
  AddEntity(101, "CUSTOMER");
  AddEntity(102, "ORDERS");
  for (int32_t number = 1; number <= 5; ++number)
    AddField(
        102, number,
        {2000 + number, ("F" + std::to_string(number)).c_str(), "INT", 0, 0, false, true, false, "", kInt});
  struct tCase {
    int32_t entityId;
    std::vector<std::string> numbers;  // NUMBER of every row of the set afterwards, in order
  };
  const tCase cases[] = {{101, {"0"}}, {102, {"1", "2", "3", "4", "5", "6"}}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.entityId);
    // A set of the entity's rows in NUMBER order that appends without numbering them itself.
    tRef<tDalvoTableDescr> set(
        new tDalvoTableDescr(Table(model_rows::kFld), "DDFLDENN", "I_ENTITY", test.entityId));
    tRef<tPlainClient> client = Load(new tPlainClient(set.Get()), "DDFLDENN", "I_ENTITY");
    const int32_t record = client->NewRecord();
    ASSERT_GT(record, 0);
    EXPECT_EQ(ColumnTexts(client.Get(), "NUMBER"), test.numbers);
    EXPECT_EQ(Records(client.Get()).back(), record) << "the new row stays last";
  }
}

// The fields client's rows number themselves on append; the client's number agrees and the row
// stays last.
TEST_F(DalvoBrowserClientTest, NewFieldAfterFiveIsSixth) {
  MakeCustomer();
  tRef<tPlainClient> client = PlainFields();
  const int32_t record = client->NewRecord();
  ASSERT_GT(record, 0);
  EXPECT_EQ(Cell(client.Get(), record, "NUMBER"), "6");
  EXPECT_EQ(Records(client.Get()).back(), record);
  EXPECT_EQ(ColumnTexts(client.Get(), "NUMBER"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

// Editing NUMBER moves the row among its siblings and numbers them 1 .. n again; with a
// temporary sort active the renumbering follows the table's own order and the sort stays.
TEST_F(DalvoBrowserClientTest, EditingNumberMovesTheRowAndRenumbers) {
  MakeCustomer();
  tRef<tPlainClient> client = PlainFields();
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_TRUE(EditCell(grid, RecordOf(client.Get(), "E"), "NUMBER", "2"));
  EXPECT_EQ(FieldNames(101), (std::vector<std::string>{"A", "E", "B", "C", "D"}));
  EXPECT_EQ(ColumnTexts(client.Get(), "NUMBER"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));

  const int32_t name = client->FindField("NAME");
  ASSERT_TRUE(client->SortColumn(name, grid));
  ASSERT_TRUE(client->SortColumn(name, grid));
  ASSERT_TRUE(client->IsSortDescending());
  EXPECT_EQ(ColumnTexts(client.Get(), "NAME"), (std::vector<std::string>{"E", "D", "C", "B", "A"}));
  // D is fifth in the table's order: moved to the front of the table, not of the sorted grid.
  ASSERT_TRUE(EditCell(grid, RecordOf(client.Get(), "D"), "NUMBER", "1"));
  EXPECT_EQ(FieldNames(101), (std::vector<std::string>{"D", "A", "E", "B", "C"}));
  EXPECT_EQ(client->GetSortField(), name);
  EXPECT_TRUE(client->IsSortDescending());
  EXPECT_EQ(std::string(client->GetDescriptor()->TagName().Str()), "_USER1");
  EXPECT_EQ(ColumnTexts(client.Get(), "NAME"), (std::vector<std::string>{"E", "D", "C", "B", "A"}));
  EXPECT_EQ(ColumnTexts(client.Get(), "NUMBER"), (std::vector<std::string>{"3", "1", "5", "4", "2"}));
}

// ---- TITLE follows NAME

TEST_F(DalvoBrowserClientTest, TitleFollowsNameWhileEmptyOrEqual) {
  struct tCase {
    const char* title;  // before the edit of NAME from A to B
    const char* expected;
  };
  const tCase cases[] = {{"", "B"}, {"A", "B"}, {"Customer", "Customer"}};
  MakeCustomer(1);
  tRef<tPlainClient> client = PlainFields();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(client.Get(), "A");
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.title);
    ASSERT_TRUE(client->SetCellValue(record, client->FindField("NAME"), "A"));
    ASSERT_TRUE(client->SetCellValue(record, client->FindField("TITLE"), test.title));
    client->stores.clear();
    ASSERT_TRUE(EditCell(grid, record, "NAME", "B"));
    EXPECT_EQ(Cell(client.Get(), record, "NAME"), "B");
    EXPECT_EQ(Cell(client.Get(), record, "TITLE"), test.expected);
    const bool follows = std::string(test.expected) == "B";
    const std::vector<std::string> stores =
        follows ? std::vector<std::string>{"NAME=B", "TITLE=B"} : std::vector<std::string>{"NAME=B"};
    EXPECT_EQ(client->stores, stores);
  }
}

// A name longer than the title column is stored whole; the title that follows it takes as much
// as it holds, cut between whole characters, and nothing is refused.
TEST_F(DalvoBrowserClientTest, ATitleFollowingALongerNameHoldsWhatFits) {
  MakeCustomer(1);
  tRef<tPlainClient> client = PlainFields();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(client.Get(), "A");
  tTableDescr* table = client->GetDescriptor();
  const int32_t nameWidth = table->FieldLen(table->FieldNumber("NAME"));
  const int32_t titleWidth = table->FieldLen(table->FieldNumber("TITLE"));
  ASSERT_GT(nameWidth, titleWidth + 2) << "the test needs a name column wider than the title";
  // "É" takes two bytes and straddles the title's last byte.
  const std::string name = std::string(static_cast<std::size_t>(titleWidth - 1), 'N') + "\xC3\x89" + "XY";
  ASSERT_TRUE(EditCell(grid, record, "NAME", name));
  EXPECT_EQ(Cell(client.Get(), record, "NAME"), name);
  EXPECT_EQ(Cell(client.Get(), record, "TITLE"), std::string(static_cast<std::size_t>(titleWidth - 1), 'N'));
  EXPECT_TRUE(Asked().empty()) << testing::PrintToString(Asked());
}

// ---- value checks

TEST_F(DalvoBrowserClientTest, TypedValuesAreChecked) {
  struct tCase {
    char type;
    const char* text;
    bool emptyAllowed;
    bool valid;
  };
  const tCase cases[] = {
      {'L', "T", false, true},        {'L', "F", false, true},   {'L', "Y", false, false},
      {'L', "", false, false},        {'L', "", true, true},     {'N', "12", false, true},
      {'N', "-1.5", false, true},     {'N', "0", false, true},   {'N', " -0.00", false, true},
      {'N', "abc", false, false},     {'N', "0x", false, false}, {'t', "C", false, true},
      {'t', "n", false, true},        {'t', "X", false, false},  {'t', "", false, false},
      {'C', "anything", false, true}, {'n', "", false, true},
  };
  MakeCustomer(1);
  tRef<tPlainClient> client = PlainFields();
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(1, test.type) + " '" + test.text + "'");
    EXPECT_EQ(client->IsValidTypedValue(test.type, test.text, test.emptyAllowed), test.valid);
  }
}

// A sub-category relationship's cardinality is none, 1 or 2 (mended: the text comparison with "2"
// let "10" through); other relationship types take any. A refused value says why and leaves the
// record as it was.
TEST_F(DalvoBrowserClientTest, CardinalityIsCheckedForSubCategories) {
  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {1001, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
  AddEntity(102, "ORDERS");
  AddEntity(103, "INVOICE");
  AddRelation(301, 101, 102, '1', {}, {{"NAME", "R_CUST"}});
  const int32_t subCategory = AddSubCategoryRelation(101, 103);
  ASSERT_GT(subCategory, 0);
  // The relationships' rows as a plain table (the relationship client's composite rows add
  // their parent and child columns).
  tRef<tTableDescr> rows(new tTableDescr(Table(model_rows::kRel)));
  tRef<tPlainClient> client = Load(new tPlainClient(rows.Get()));
  int32_t weak = -1;
  int32_t record = -1;
  for (int32_t row : Records(client.Get())) (Cell(client.Get(), row, "TYPE") == "3" ? record : weak) = row;
  ASSERT_GT(weak, 0);
  ASSERT_GT(record, 0);
  struct tCase {
    int32_t record;
    const char* cardinal;
    bool valid;
  };
  const tCase cases[] = {{record, "", true},   {record, "1", true},   {record, "2", true},
                         {record, "3", false}, {record, "10", false}, {record, "0", false},
                         {weak, "3", true},    {weak, "10", true}};
  for (const tCase& test : cases) {
    SCOPED_TRACE("TYPE " + Cell(client.Get(), test.record, "TYPE") + ": '" + test.cardinal + "'");
    EXPECT_EQ(client->IsValidValue(test.cardinal, test.record, "CARDINAL"), test.valid);
  }
  // Through the grid: the refusal keeps the editor open, names the reason, stores nothing.
  tTableBrowser* grid = Attach(client.Get());
  const std::string before = Cell(client.Get(), record, "CARDINAL");
  view->boxes.clear();
  EXPECT_FALSE(EditCell(grid, record, "CARDINAL", "3"));
  EXPECT_EQ(view->boxes, std::vector<std::string>{catalog_text(38902)});
  EXPECT_TRUE(client->IsEditingField(grid));
  client->EndCellEdit(true, false);
  EXPECT_EQ(Cell(client.Get(), record, "CARDINAL"), before);
}

// The grid writes a cell only when its text changed: an unchanged edit stores nothing.
TEST_F(DalvoBrowserClientTest, UnchangedCellWritesNothing) {
  MakeCustomer(1);
  tRef<tPlainClient> client = PlainFields();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(client.Get(), "A");
  ASSERT_TRUE(EditCell(grid, record, "NAME", "A"));
  ASSERT_TRUE(EditCell(grid, record, "TITLE", "A"));
  EXPECT_TRUE(client->stores.empty());
  ASSERT_TRUE(EditCell(grid, record, "TITLE", "Client"));
  EXPECT_EQ(client->stores, std::vector<std::string>{"TITLE=Client"});
}

// ---- the temporary sort

// Sorting the fields of one entity on NAME builds the tag _USER1 keyed by the entity first in
// _I_ENTITY_DDFLD of the work folder; the same column again flips to descending; sorting on the
// key field itself builds _USER. Nothing is written into the model folder, the program folder or
// the current folder.
TEST_F(DalvoBrowserClientTest, SortsThroughATemporaryTagInTheWorkFolder) {
  MakeCustomer();
  tRef<tPlainClient> client = PlainFields();
  tTableBrowser* grid = Attach(client.Get());
  // The work folder as the model gives it ("\\" separators allowed) and in native form.
  const std::string workFolder = model->GetWorkFolder().Str();
  std::string nativeWork = workFolder;
  std::replace(nativeWork.begin(), nativeWork.end(), '\\', '/');
  ASSERT_FALSE(workFolder.empty());
  const std::set<std::string> dataBefore = files_below(dataFolder);
  const std::set<std::string> currentBefore = files_below(std::filesystem::current_path());

  const int32_t name = client->FindField("NAME");
  ASSERT_TRUE(client->SortColumn(name, grid));
  EXPECT_EQ(std::string(client->GetDescriptor()->TagName().Str()), "_USER1");
  EXPECT_FALSE(client->IsSortDescending());
  EXPECT_EQ(std::string(client->GetSortIndexPath().Str()), workFolder + "/_I_ENTITY_DDFLD");
  const std::filesystem::path index = std::filesystem::path(nativeWork) / "_I_ENTITY_DDFLD";
  EXPECT_EQ(ColumnTexts(client.Get(), "NAME"), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  ASSERT_TRUE(client->SortColumn(name, grid));
  EXPECT_TRUE(client->IsSortDescending());
  EXPECT_EQ(ColumnTexts(client.Get(), "NAME"), (std::vector<std::string>{"E", "D", "C", "B", "A"}));
  ASSERT_TRUE(client->SortColumn(name, grid));
  EXPECT_FALSE(client->IsSortDescending());

  ASSERT_TRUE(client->SortColumn(client->FindField("I_ENTITY"), grid));
  EXPECT_EQ(std::string(client->GetDescriptor()->TagName().Str()), "_USER");
  EXPECT_FALSE(client->IsSortDescending()) << "another column sorts ascending";
  EXPECT_EQ(Records(client.Get()).size(), 5u) << "the entity's rows only";

  EXPECT_EQ(files_below(dataFolder), dataBefore);
  EXPECT_EQ(files_below(std::filesystem::current_path()), currentBefore);
  // The order before the first temporary sort comes back when the client goes; the index file
  // stays in the work folder.
  client->Cleanup();
  EXPECT_EQ(std::string(client->GetDescriptor()->TagName().Str()), "DDFLDENN");
  EXPECT_TRUE(std::filesystem::exists(index.string() + ".CDX"));
  EXPECT_EQ(files_below(dataFolder), dataBefore);
  EXPECT_EQ(files_below(std::filesystem::current_path()), currentBefore);
}

// Columns that cannot be sorted say so (30348); mended: a refusal leaves the sort as it was (the
// descending flag and the order before the first temporary sort included).
TEST_F(DalvoBrowserClientTest, RefusedSortsLeaveTheSortAlone) {
  MakeCustomer();
  tRef<tPlainClient> client = PlainFields();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t name = client->FindField("NAME");
  ASSERT_TRUE(client->SortColumn(name, grid));
  ASSERT_TRUE(client->SortColumn(name, grid));
  ASSERT_TRUE(client->IsSortDescending());
  struct tCase {
    const char* column;
    const char* why;
  };
  const tCase cases[] = {{"ENUMTYPE", "a memo column"}, {"RULE_EXP", "a text of length 254"}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.why);
    view->boxes.clear();
    ASSERT_GT(client->FindField(test.column), 0);
    EXPECT_FALSE(client->SortColumn(client->FindField(test.column), grid));
    EXPECT_EQ(view->boxes, std::vector<std::string>{catalog_text(30348)});
    EXPECT_EQ(client->GetSortField(), name);
    EXPECT_TRUE(client->IsSortDescending());
    EXPECT_EQ(std::string(client->GetDescriptor()->TagName().Str()), "_USER1");
  }
  // Without a model (no work folder to build in) nothing happens and nothing is said.
  client->SetModel(nullptr);
  view->boxes.clear();
  EXPECT_FALSE(client->SortColumn(name, grid));
  EXPECT_TRUE(view->boxes.empty());
  EXPECT_TRUE(client->IsSortDescending());
}

// A column of a joined component ("->" in its name) can neither be edited nor sorted.
TEST_F(DalvoBrowserClientTest, ComponentColumnsAreReadOnlyAndUnsorted) {
  // A client whose NAME column stands for the parent's, as a composite row's columns are named.
  class tComponentClient : public tPlainClient {
   public:
    using tPlainClient::tPlainClient;
    tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override {
      tXbaseBrowserField* field = tPlainClient::MakeField(fieldNumber, description);
      if (field != nullptr && field->name == tStr("NAME")) field->name = "Parent->NAME";
      return field;
    }
  };
  MakeCustomer(2);
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(101));
  tRef<tComponentClient> client = Load(new tComponentClient(fields.Get()));
  tTableBrowser* grid = Attach(client.Get());
  const int32_t component = client->FindField("Parent->NAME");
  ASSERT_GT(component, 0);
  EXPECT_FALSE(client->CanEditCell(client->GetFirstRecord(), component));
  EXPECT_TRUE(client->CanEditCell(client->GetFirstRecord(), client->FindField("TITLE")));
  EXPECT_FALSE(client->SortColumn(component, grid));
  EXPECT_EQ(view->boxes, std::vector<std::string>{catalog_text(30348)});
  EXPECT_EQ(client->GetSortField(), -1);
}

// The predefined orders are the table's tags of more than one column (a "+" in the key), offered
// for the whole table only; choosing one ends a temporary sort.
TEST_F(DalvoBrowserClientTest, PredefinedSortOrdersEndTheTemporarySort) {
  MakeCustomer(3);
  tRef<tPlainClient> ofEntity = PlainFields();
  EXPECT_TRUE(std::string(ofEntity->GetSortIndexFile().Str()).empty()) << "one entity's fields";
  EXPECT_FALSE(ofEntity->HasSortOrders());

  tRef<tTableDescr> allFields(new tTableDescr(Table(model_rows::kFld)));
  ASSERT_TRUE(allFields->SelectTag("DDFLDID"));
  tRef<tPlainClient> client = Load(new tPlainClient(allFields.Get()));
  tTableBrowser* grid = Attach(client.Get());
  EXPECT_EQ(std::string(client->GetSortIndexFile().Str()), "DDFLD");
  tRef<tStringList> names(new tStringList);
  tRef<tStringList> titles(new tStringList);
  client->ListSortOrders(names.Get(), titles.Get());
  std::vector<std::string> listed;
  for (int32_t position = 1; position <= names->Count(); ++position)
    listed.push_back(std::string(names->At(position)->Str()) + ":" + titles->At(position)->Str());
  EXPECT_EQ(listed, (std::vector<std::string>{"DDFLDENN:Number", "DDFLDNAM:Name"}));
  EXPECT_TRUE(client->HasSortOrders());

  ASSERT_TRUE(client->SortColumn(client->FindField("TITLE"), grid));
  ASSERT_TRUE(client->SortColumn(client->FindField("TITLE"), grid));
  EXPECT_EQ(std::string(client->GetSortOrder().Str()), "_USER");
  EXPECT_TRUE(client->SelectSortOrder("DDFLDNAM", grid));
  EXPECT_EQ(std::string(client->GetSortOrder().Str()), "DDFLDNAM");
  EXPECT_EQ(client->GetSortField(), -1);
  EXPECT_FALSE(client->IsSortDescending());
  EXPECT_TRUE(client->GetSortIndexPath().IsEmpty());
  EXPECT_FALSE(client->SelectSortOrder("NO_SUCH", grid));
  EXPECT_EQ(std::string(client->GetSortOrder().Str()), "DDFLDNAM");
}

// Typing a list with commas into a value-list cell and pressing "&Vals" stores it in the stored
// form before the dialog opens.
TEST_F(DalvoBrowserClientTest, ValuesButtonStoresTheTypedList) {
  MakeCustomer(1);
  tRef<tPlainClient> client = PlainFields();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = client->GetFirstRecord();
  const int32_t field = client->FindField("ENUMTYPE");
  ASSERT_TRUE(OpenEditor(grid, record, field));
  ASSERT_NE(client->GetValuesButton(), nullptr);
  client->GetFieldDescription(field)->kind->SetEditorText("a,b,c");
  tModalScripts scripts;  // the value-list dialog is closed at once
  client->OnValuesButton();
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Set Values");
  EXPECT_EQ(client->stores, std::vector<std::string>{"ENUMTYPE=a|b|c|"});
  EXPECT_EQ(Cell(client.Get(), record, "ENUMTYPE"), "a|b|c|");
  ASSERT_TRUE(grid->CommitEdit(false));
}

// ---- delete

TEST_F(DalvoBrowserClientTest, DeleteAsksFirst) {
  struct tCase {
    const char* confirmLine;  // the setting, "" for the default
    std::vector<int32_t> answers;
    bool asked;
    bool deleted;
  };
  const tCase cases[] = {{"", {1}, true, true}, {"", {2}, true, false}, {"NO", {}, false, true}};
  MakeCustomer(3);
  tRef<tPlainClient> client = PlainFields();
  view->SetIniSection("");
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string("confirm_line '") + test.confirmLine + "', answer " +
                 (test.answers.empty() ? "none" : std::to_string(test.answers[0])));
    if (*test.confirmLine != '\0') view->WriteIniString("confirm_line", test.confirmLine);
    view->boxes.clear();
    view->answers.assign(test.answers.begin(), test.answers.end());
    const size_t before = Records(client.Get()).size();
    const int32_t record = Records(client.Get()).front();
    EXPECT_EQ(client->RemoveRecord(record), test.deleted);
    EXPECT_EQ(Records(client.Get()).size(), test.deleted ? before - 1 : before);
    const std::vector<std::string> asked =
        test.asked ? std::vector<std::string>{catalog_text(30306)} : std::vector<std::string>{};
    EXPECT_EQ(view->boxes, asked);
  }
  EXPECT_EQ(ColumnTexts(client.Get(), "NUMBER"), std::vector<std::string>{"1"}) << "the rest renumbered";
  tString refusal;
  client->GetRemoveRefusal(1, refusal);
  EXPECT_EQ(std::string(refusal.Str()), catalog_text(30310));
}

// ---- read-only, position, search

TEST_F(DalvoBrowserClientTest, ReadOnlyClientTakesNoRowsAndNoEdits) {
  MakeCustomer(1);
  tRef<tPlainClient> client = PlainFields();
  client->SetReadOnly(true);
  EXPECT_EQ(client->NewRecord(), -1);
  EXPECT_FALSE(client->CanEditCell(client->GetFirstRecord(), client->FindField("NAME")));
  EXPECT_EQ(Records(client.Get()).size(), 1u);
}

TEST_F(DalvoBrowserClientTest, PositionHandlerFollowsTheCurrentRow) {
  MakeCustomer(2);
  tRef<tPlainClient> client = PlainFields();
  tRef<tPlainClient> composite = PlainFields();  // stands for the composite browser
  client->SetPositionHandler(composite.Get(), make_handler(&tPlainClient::OnPosition), 7);
  client->PositionChanged(client->GetFirstRecord(), 1, nullptr);
  EXPECT_EQ(composite->positions, std::vector<int32_t>{7});
  EXPECT_EQ(composite->senders, std::vector<tClassX*>{client.Get()});
  client->SetPositionHandler(nullptr, nullptr, 0);
  client->PositionChanged(client->GetFirstRecord(), 1, nullptr);
  EXPECT_EQ(composite->positions.size(), 1u);
}

TEST_F(DalvoBrowserClientTest, TypeAheadOnAnUnsearchableColumnSaysSo) {
  MakeCustomer(1);
  tRef<tPlainClient> client = PlainFields();
  client->SearchOtherField(client->GetFirstRecord(), 1);
  EXPECT_EQ(view->boxes, std::vector<std::string>{catalog_text(30334)});
}

// ---- editor buttons

TEST_F(DalvoBrowserClientTest, ButtonAreaIsSplitOffTheRight) {
  struct tCase {
    tRect cell;
    tRect button;
    int32_t remaining;
  };
  const tCase cases[] = {{{10, 5, 200, 20}, {180, 5, 30, 20}, 170},
                         {{0, 0, 200, 40}, {155, 0, 45, 40}, 155},  // at most 45
                         {{0, 0, 100, 21}, {69, 0, 31, 21}, 69}};   // integer division
  for (const tCase& test : cases) {
    tRect cell = test.cell;
    tRect button;
    tDalvoBrowserClient::SplitButtonArea(cell, button, 3, 2);
    EXPECT_EQ(button.x, test.button.x);
    EXPECT_EQ(button.width, test.button.width);
    EXPECT_EQ(button.height, test.button.height);
    EXPECT_EQ(cell.width, test.remaining);
  }
}

TEST_F(DalvoBrowserClientTest, SameValueCodesKeepsFixedCodes) {
  struct tCase {
    const char* stored;
    const char* edited;
    bool same;
  };
  const tCase cases[] = {{"A|Alpha|B|Beta|", "B|Second|A|First|", true},
                         {"A|Alpha|B|Beta|", "A|Alpha|C|Beta|", false},
                         {"A|Alpha|B|Beta|", "A|Alpha|", false},
                         {"A|Alpha|", "", false},
                         {"A|Alpha|", " A |x|", true}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.stored) + " / " + test.edited);
    tString edited(test.edited);
    EXPECT_EQ(tDalvoBrowserClient::SameValueCodes(test.stored, edited), test.same);
    EXPECT_EQ(std::string(edited.Str()), test.same ? test.edited : test.stored);
  }
}

// A path column gets its picker button, a values column the "&Vals" button; both go with the
// editor.
TEST_F(DalvoBrowserClientTest, PathAndValueColumnsGetTheirButtons) {
  MakeCustomer(1);
  AddEntity(102, "ORDERS");
  tRef<tPlainClient> entities = Load(new tPlainClient(model->GetEntitiesDescr()));
  tTableBrowser* grid = Attach(entities.Get());
  const int32_t record = entities->GetFirstRecord();
  struct tCase {
    const char* column;
    uint32_t text;
    bool file;
  };
  const tCase cases[] = {{"LOCATION", 30372, false}, {"PHLOCATION", 30372, false}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.column);
    ASSERT_TRUE(OpenEditor(grid, record, entities->FindField(test.column)));
    ASSERT_NE(entities->GetPickButton(), nullptr);
    EXPECT_EQ(std::string(entities->GetPickButton()->GetText().Str()), catalog_text(test.text));
    EXPECT_EQ(entities->IsPickingFile(), test.file);
    ASSERT_TRUE(grid->CommitEdit(false));
    EXPECT_EQ(entities->GetPickButton(), nullptr);
  }
  tRef<tPlainClient> fields = PlainFields();
  tTableBrowser* fieldsGrid = Attach(fields.Get());
  const int32_t field = fields->GetFirstRecord();
  ASSERT_TRUE(OpenEditor(fieldsGrid, field, fields->FindField("VCX_FILE")));
  ASSERT_NE(fields->GetPickButton(), nullptr);
  EXPECT_TRUE(fields->IsPickingFile());
  EXPECT_EQ(std::string(fields->GetPickButton()->GetText().Str()), catalog_text(30371));
  ASSERT_TRUE(fieldsGrid->CommitEdit(false));
  ASSERT_TRUE(OpenEditor(fieldsGrid, field, fields->FindField("ENUMTYPE")));
  ASSERT_NE(fields->GetValuesButton(), nullptr);
  EXPECT_EQ(std::string(fields->GetValuesButton()->GetText().Str()), catalog_text(30370));
  ASSERT_TRUE(fieldsGrid->CommitEdit(false));
  EXPECT_EQ(fields->GetValuesButton(), nullptr);
}

}  // namespace
}  // namespace dalvo_browser_client_test
}  // namespace browsers_test
