// The sub-categories client (its question and the delete through the model) and the
// meta-dictionary client over a copy of the installed meta dictionary in the test's own data
// folder: hidden rows, the cells the program's attributes protect, the type's consequences, the
// length bounds, the protected value lists, user attributes added, edited and deleted, the write
// lock held for the client's life against another process, a refused lock and a failed reopen
// of DDM said to the user, and grabs of a grid over each client.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "browsers/meta_browser_client.h"
#include "browsers/subcats_browser_client.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/table_descr.h"
#include "gui/browser/browser_field.h"
#include "gui/edit.h"
#include "gui/text/res_str.h"
#include "model/meta_dict.h"
#include "model/meta_record_descr.h"
#include "tests/browsers/browser_client_fixture.h"
#include "tests/browsers/tab_browser_fixture.h"

namespace browsers_test {
namespace subcats_meta_clients_test {
namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;
constexpr uint32_t kDeleteSubCategory = 30304;
constexpr uint32_t kDeleteLine = 30306;
constexpr uint32_t kInvalidValue = 38900;
constexpr uint32_t kTableLocked = 39140;
constexpr uint32_t kReopenFailed = 39141;

constexpr int32_t kPerson = 105;
constexpr int32_t kEmployee = 106;

std::string formatted(uint32_t id, const char* argument) {
  tString text;
  format_res_string(text, id, argument);
  return text.Str();
}

// ---- sub-categories

class SubCatsClientTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kPerson, "PERSON");
    AddField(kPerson, 1, {1051, "PERSON_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddEntity(kEmployee, "EMPLOYEE");
    AddField(kEmployee, 1, {1061, "SALARY", "INT", 0, 0, false, true, false, "", kInt});
    relation = AddSubCategoryRelation(kPerson, kEmployee);
    ASSERT_GT(relation, 0);
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotRelations, relation));
    ASSERT_TRUE(row);
    subCategory = std::stoi(field_text(row.Get(), "I_SUBCAT").Str());
    ASSERT_GT(subCategory, 0);
  }

  tRef<tSubCatsBrowserClient> MakeSubCatsClient() {
    return Load(new tSubCatsBrowserClient(model->GetSubCatsDescr(), agent.Get()));
  }
  int32_t SubCatRecord() { return record_of_id(model.Get(), kSlotSubCats, subCategory); }
  std::vector<std::string> EmployeeFields() {
    std::vector<std::string> names;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kEmployee));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(fields.Get(), record));
      names.emplace_back(field_text(row.Get(), "NAME").Str());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  int32_t relation = 0;
  int32_t subCategory = 0;
};

// The delete asks its own question; Cancel keeps everything, OK deletes the sub-category through
// the model: its relationship and the key it migrated go with it, and the agent hears of it.
TEST_F(SubCatsClientTest, DeleteAsksThenDeletesTheSubCategoryThroughTheModel) {
  tRef<tSubCatsBrowserClient> client = MakeSubCatsClient();
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_GT(SubCatRecord(), 0);
  ASSERT_EQ(EmployeeFields(), (std::vector<std::string>{"PERSON_ID", "SALARY"}));
  const std::vector<std::string> question{catalog_text(kDeleteSubCategory)};

  view->boxes.clear();
  view->answers.assign({kCancel});
  EXPECT_FALSE(client->RemoveRecord(SubCatRecord()));
  EXPECT_EQ(Asked(), question);
  EXPECT_GT(SubCatRecord(), 0) << "Cancel deletes nothing";
  EXPECT_EQ(record_of_id(model.Get(), kSlotRelations, relation) > 0, true);

  view->boxes.clear();
  view->answers.assign({kOk});
  Agent()->notices.clear();
  EXPECT_TRUE(client->RemoveRecord(SubCatRecord()));
  EXPECT_EQ(Asked(), question);
  EXPECT_LE(SubCatRecord(), 0);
  EXPECT_LE(record_of_id(model.Get(), kSlotRelations, relation), 0) << "its relationship goes with it";
  EXPECT_EQ(EmployeeFields(), std::vector<std::string>{"SALARY"}) << "and so does the migrated key";
  EXPECT_NE(std::find(Agent()->notices.begin(), Agent()->notices.end(),
                      "SubCategoryRemoved " + std::to_string(subCategory)),
            Agent()->notices.end());
  EXPECT_TRUE(model->IsObjectsChanged());
  EXPECT_TRUE(Records(client.Get()).empty());
  pump();
  EXPECT_EQ(grid->GetClient(), client.Get());

  tRef<tDalvoBrowserClient> copy(client->Clone());
  EXPECT_EQ(copy->ClassId(), tSubCatsBrowserClient::kClassId);
  copy->Cleanup();
}

// ---- the meta dictionary

class MetaClientTest : public tBrowserClientTest {
 protected:
  // A client of the table's attributes (or indexes) made as a meta window's tab makes it: its
  // inherit mode set, then its columns built. Not held by the fixture: Drop ends it.
  tRef<tMetaBrowserClient> MakeMeta(const char* table, bool inherit = false, bool indexMode = false) {
    tRef<tTableDescr> rows(indexMode ? static_cast<tTableDescr*>(new tMetaIdxTableDescr(table))
                                     : static_cast<tTableDescr*>(new tMetaTableDescr(table)));
    tRef<tMetaBrowserClient> client(new tMetaBrowserClient(rows.Get(), indexMode));
    client->SetInheritMode(inherit);
    client->BuildFields();
    return client;
  }
  // Ends a client the way its window does: cleaned up, then released.
  static void Drop(tRef<tMetaBrowserClient>& client) {
    if (!client) return;
    client->Cleanup();
    client.Reset(nullptr);
  }
  static int32_t RowOf(const char* table, const char* name) {
    tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
    return rows->FindName(name);
  }
  // A column of a DDM row as stored, trimmed.
  static std::string Stored(int32_t record, const char* column) {
    tRef<tMetaRecordDescr> row(new tMetaRecordDescr(record));
    return trimmed_text(row->Column(column)).Str();
  }
  static std::vector<std::string> StoredNames(const char* table) {
    std::vector<std::string> names;
    tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1))
      names.push_back(Stored(record, "NAME") + "=" + Stored(record, "NUMBER"));
    return names;
  }
  bool Editable(tMetaBrowserClient* client, int32_t record, const char* column) {
    const int32_t field = client->FindField(column);
    EXPECT_GT(field, 0) << column;
    return field > 0 && client->CanEditCell(record, field);
  }
  bool Put(tMetaBrowserClient* client, int32_t record, const char* column, const char* text) {
    const int32_t field = client->FindField(column);
    EXPECT_GT(field, 0) << column;
    return field > 0 && client->SetCellValue(record, field, text);
  }
  // A user attribute added through the grid's insert, with the type given.
  int32_t AddUserAttribute(tMetaBrowserClient* client, const char* type) {
    const int32_t record = client->NewRecord();
    EXPECT_GT(record, 0);
    if (record > 0 && *type != '\0') {
      EXPECT_TRUE(Put(client, record, "TYPE", type)) << type;
    }
    return record;
  }
  std::string DdmPath() const { return dataFolder + "/ddm"; }
  // Whether another process, with its own open of DDM, gets DDM's write lock.
  bool SecondProcessGetsTheLock() {
    const pid_t child = fork();
    if (child == 0) {
      tTableDescr other(DdmPath().c_str(), true, false);
      _exit(other.IsOpen() && other.Lock() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

// Rows of category "X" are neither shown nor reached: the first and last records skip them, and
// D_NAME (a hidden column of the meta dictionary's own) is no column. INHERIT is a column only
// in inherit mode.
TEST_F(MetaClientTest, HiddenRowsAndColumnsAreNotShown) {
  tRef<tMetaBrowserClient> client = MakeMeta("DDGLB");
  std::vector<int32_t> hidden;
  std::vector<int32_t> all;
  {
    tRef<tMetaTableDescr> rows(new tMetaTableDescr("DDGLB"));
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      all.push_back(record);
      if (Stored(record, "CATEGORY") == "X") hidden.push_back(record);
    }
  }
  ASSERT_FALSE(hidden.empty());
  const std::vector<int32_t> shown = Records(client.Get());
  EXPECT_EQ(shown.size(), all.size() - hidden.size());
  for (int32_t record : hidden) {
    EXPECT_TRUE(client->IsHidden(record));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), record), 0) << Stored(record, "NAME");
  }
  EXPECT_EQ(client->GetLastRecord(), shown.back());
  EXPECT_FALSE(client->IsHidden(client->GetLastRecord()));
  EXPECT_EQ(client->GetNextRecord(shown.back(), 1), -1) << "nothing is past the last shown row";
  EXPECT_EQ(client->GetFirstRecord(), shown.front());
  std::vector<int32_t> backwards;
  for (int32_t record = client->GetLastRecord(); record > 0; record = client->GetPreviousRecord(record, 1))
    backwards.push_back(record);
  EXPECT_TRUE(std::equal(backwards.rbegin(), backwards.rend(), shown.begin(), shown.end()));

  const struct {
    const char* table;
    bool inherit;
    bool hasInherit;
  } columnCases[] = {{"DDGLB", false, false}, {"DDFLD", false, false}, {"DDFLD", true, true}};
  for (const auto& test : columnCases) {
    SCOPED_TRACE(test.table);
    tRef<tMetaBrowserClient> other = MakeMeta(test.table, test.inherit);
    const std::vector<std::string> names = ColumnNames(other.Get());
    EXPECT_EQ(std::count(names.begin(), names.end(), "D_NAME"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "INHERIT"), test.hasInherit ? 1 : 0);
    EXPECT_GT(other->GetCategoryColumn(), 0);
    Drop(other);
  }
  Drop(client);
}

// Which cells may be edited: the program's attributes keep their name, type and decimals, a
// LENGTH the program relies on may grow, value lists of internal rows stay; user rows may edit
// LENGTH and DEC as their type allows; CATEGORY never, READ_ONLY only in user rows; in inherit
// mode NAME's value lists and INHERIT of TYPE, LENGTH and DEC stay.
TEST_F(MetaClientTest, TheProgramsAttributesAreProtected) {
  tRef<tMetaBrowserClient> entities = MakeMeta("DDENT");
  tRef<tMetaBrowserClient> fields = MakeMeta("DDFLD", true);
  const int32_t userChar = AddUserAttribute(entities.Get(), "C");
  const int32_t userDate = AddUserAttribute(entities.Get(), "D");
  const int32_t userNumber = AddUserAttribute(entities.Get(), "N");
  const int32_t internal = RowOf("DDENT", "IDENTIFIER");
  ASSERT_EQ(Stored(internal, "CATEGORY"), "I");
  struct tCase {
    tMetaBrowserClient* client;
    int32_t record;
    const char* column;
    bool editable;
    const char* why;
  };
  const std::vector<tCase> cases = {
      {entities.Get(), RowOf("DDENT", "TITLE"), "LENGTH", true, "a smallest length: may grow"},
      {entities.Get(), RowOf("DDENT", "TITLE"), "NAME", false, "the program's name"},
      {entities.Get(), RowOf("DDENT", "TITLE"), "TYPE", false, "the program's type"},
      {entities.Get(), RowOf("DDENT", "TITLE"), "DEC", false, "the program's decimals"},
      {entities.Get(), RowOf("DDENT", "TITLE"), "TITLE", true, "its title is the user's to word"},
      {entities.Get(), RowOf("DDENT", "NAME"), "LENGTH", false, "no smallest length, type C"},
      {entities.Get(), RowOf("DDENT", "TITLE"), "CATEGORY", false, "never"},
      {entities.Get(), RowOf("DDENT", "TITLE"), "READ_ONLY", false, "only in user rows"},
      {entities.Get(), internal, "VALUES", false, "an internal row keeps its list"},
      {entities.Get(), internal, "DEF_VALUE", false, "and its default"},
      {entities.Get(), userChar, "READ_ONLY", true, "a user row"},
      {entities.Get(), userChar, "NAME", true, "a user row"},
      {entities.Get(), userChar, "CATEGORY", false, "never"},
      {entities.Get(), userChar, "LENGTH", true, "type C"},
      {entities.Get(), userChar, "DEC", false, "type C"},
      {entities.Get(), userDate, "LENGTH", false, "type D"},
      {entities.Get(), userNumber, "DEC", true, "type N"},
      {entities.Get(), userNumber, "LENGTH", true, "type N"},
      {fields.Get(), RowOf("DDFLD", "NAME"), "VALUES", false, "inherit mode: NAME's list"},
      {fields.Get(), RowOf("DDFLD", "NAME"), "INHERIT", true, "inherit mode: NAME inherits"},
      {fields.Get(), RowOf("DDFLD", "TYPE"), "INHERIT", false, "inherit mode: TYPE"},
      {fields.Get(), RowOf("DDFLD", "LEN"), "INHERIT", true, "LEN is no LENGTH"},
      {fields.Get(), RowOf("DDFLD", "DEC"), "INHERIT", false, "inherit mode: DEC"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.column) + ": " + test.why);
    ASSERT_GT(test.record, 0);
    EXPECT_EQ(Editable(test.client, test.record, test.column), test.editable);
  }
  // A read-only client edits nothing.
  entities->SetReadOnly(true);
  EXPECT_FALSE(Editable(entities.Get(), userChar, "NAME"));
  Drop(fields);
  Drop(entities);
}

// A changed TYPE brings LENGTH and DEC along: D sets 8 and DEC 0, L 1, a memo 10; N keeps DEC.
// DEC shows empty where the type has none; a DEF_VALUE that is a code of VALUES shows its label.
TEST_F(MetaClientTest, TypeChangesCarryLengthAndDecimals) {
  tRef<tMetaBrowserClient> client = MakeMeta("DDENT");
  const int32_t record = AddUserAttribute(client.Get(), "N");
  ASSERT_TRUE(Put(client.Get(), record, "DEC", "2"));
  ASSERT_TRUE(Put(client.Get(), record, "LENGTH", "12"));
  struct tCase {
    const char* type;
    const char* length;
    const char* decimals;  // as stored
    const char* shownDecimals;
  };
  const std::vector<tCase> cases = {
      {"N", "12", "2", "2"}, {"D", "8", "0", ""},   {"L", "1", "0", ""},
      {"M", "10", "0", ""},  {"N", "10", "0", "0"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.type);
    EXPECT_TRUE(Put(client.Get(), record, "TYPE", test.type));
    client->Flush();
    EXPECT_EQ(Stored(record, "TYPE"), test.type);
    EXPECT_EQ(Stored(record, "LENGTH"), test.length);
    EXPECT_EQ(Stored(record, "DEC"), test.decimals);
    EXPECT_EQ(Cell(client.Get(), record, "DEC"), test.shownDecimals);
  }

  // A row whose default is one of its codes shows the code's label.
  ASSERT_TRUE(Put(client.Get(), record, "VALUES", "A|Alpha|B|Beta|"));
  ASSERT_TRUE(Put(client.Get(), record, "DEF_VALUE", "B"));
  EXPECT_EQ(Cell(client.Get(), record, "DEF_VALUE"), "Beta");
  ASSERT_TRUE(Put(client.Get(), record, "DEF_VALUE", "Z"));
  EXPECT_EQ(Cell(client.Get(), record, "DEF_VALUE"), "Z");
  Drop(client);
}

// LENGTH within the type's bound is stored, beyond it (or not positive) refused; a program
// attribute with a smallest length may grow but not shrink below it, and says why.
TEST_F(MetaClientTest, LengthsStayWithinTheirBounds) {
  tRef<tMetaBrowserClient> client = MakeMeta("DDENT");
  const int32_t text = AddUserAttribute(client.Get(), "C");
  const int32_t number = AddUserAttribute(client.Get(), "N");
  const int32_t date = AddUserAttribute(client.Get(), "D");
  const int32_t title = RowOf("DDENT", "TITLE");
  struct tCase {
    int32_t record;
    const char* length;
    bool accepted;
    const char* stored;
    bool message;
  };
  const std::vector<tCase> cases = {
      {text, "1025", false, "10", false}, {text, "999", true, "999", false},
      {text, "0", false, "999", false},   {text, "", false, "999", false},
      {text, "-3", false, "999", false},  {number, "20", false, "10", false},
      {number, "19", true, "19", false},  {date, "9", false, "8", false},
      {title, "40", true, "40", false},   {title, "25", false, "40", true},
      {title, "30", true, "30", false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(Stored(test.record, "NAME")) + " " + test.length);
    view->boxes.clear();
    EXPECT_EQ(Put(client.Get(), test.record, "LENGTH", test.length), test.accepted);
    client->Flush();
    EXPECT_EQ(Stored(test.record, "LENGTH"), test.stored);
    EXPECT_EQ(Asked(), test.message ? std::vector<std::string>{catalog_text(kInvalidValue)}
                                    : std::vector<std::string>{});
  }

  struct tLengthCase {
    const char* table;
    const char* attribute;
    int32_t smallest;
  };
  const tLengthCase smallest[] = {{"DDENT", "TITLE", 30},      {"ddent", " title ", 30},
                                  {"DDSUB", "DISCRIMIN", 100}, {"DDVEW", "NAME", 30},
                                  {"DDENT", "NAME", 0},        {"DDXXX", "TITLE", 0}};
  for (const tLengthCase& test : smallest)
    EXPECT_EQ(tMetaBrowserClient::GetMinimumLength(test.table, test.attribute), test.smallest)
        << test.table << " " << test.attribute;
  Drop(client);
}

// The program's value lists stay: any edited list that drops one of the program's codes is
// replaced by the program's list, and the list is never offered for editing; other rows' lists
// are the user's.
TEST_F(MetaClientTest, ProtectedValueListsKeepTheProgramsCodes) {
  tRef<tMetaBrowserClient> client = MakeMeta("DDREL");
  const int32_t cardinal = RowOf("DDREL", "CARDINAL");
  ASSERT_GT(cardinal, 0);
  const std::string program = "1|1-1|2|1-0,1|3|1-n|4|1-0,n|";
  ASSERT_TRUE(Put(client.Get(), cardinal, "VALUES", program.c_str()));
  struct tCase {
    const char* edited;
    const char* stored;
  };
  const std::vector<tCase> cases = {
      {"1|1-1|2|1-0,1|3|1-n|", program.c_str()},                                       // drops 4
      {"1|One|2|Two|3|Many|5|Five|", program.c_str()},                                 // 5 for 4
      {"", program.c_str()},                                                           // empty
      {"4|1-0,n|3|1-n|2|1-0,1|1|one to one|", "4|1-0,n|3|1-n|2|1-0,1|1|one to one|"},  // relabelled
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.edited);
    EXPECT_FALSE(client->CanEditValueList(cardinal, test.edited));
    EXPECT_TRUE(Put(client.Get(), cardinal, "VALUES", test.edited));
    client->Flush();
    EXPECT_EQ(Stored(cardinal, "VALUES"), test.stored);
  }
  // The dialog's check alone puts the program's list back.
  ASSERT_TRUE(Put(client.Get(), cardinal, "VALUES", "4|1-0,n|3|1-n|2|1-0,1|1|1-1|"));
  EXPECT_FALSE(client->CanEditValueList(cardinal, "1|1-1|"));
  client->Flush();
  EXPECT_EQ(Stored(cardinal, "VALUES"), program);

  const int32_t phrase = RowOf("DDREL", "PHRASE");
  EXPECT_TRUE(client->CanEditValueList(phrase, "A|a|"));
  EXPECT_TRUE(Put(client.Get(), phrase, "VALUES", "A|a|"));
  client->Flush();
  EXPECT_EQ(Stored(phrase, "VALUES"), "A|a|");

  const struct {
    const char* table;
    const char* attribute;
    bool fixed;
  } pairs[] = {{"DDREL", "FRGN_INDEX", true}, {"DDENT", "PRIM_INDEX", true}, {"DDENT", "INDEX_TYPE", true},
               {"DDGLB", "INDEX_TYPE", true}, {"DDREL", "TYPE", true},       {"DDFLD", "TYPE", true},
               {"DDREL", "CARDINAL", true},   {"DDENT", "TYPE", false},      {"DDGLB", "PRIM_INDEX", false}};
  for (const auto& pair : pairs)
    EXPECT_EQ(tMetaBrowserClient::GetProtectedValueList(pair.table, pair.attribute) != nullptr, pair.fixed)
        << pair.table << " " << pair.attribute;
  Drop(client);
}

// The cell editors follow the row: DEF_VALUE offers the row's own values (free typing only when
// FREE_VALUE says so) or its default alone, and starts on the stored code; a protected value
// list opens read-only. A column the meta dictionary describes shows its notes; M_* columns
// (one per database system) have none, and nothing is shown.
TEST_F(MetaClientTest, EditorsAndDescriptionsFollowTheRow) {
  tRef<tMetaBrowserClient> client = MakeMeta("DDREL");
  tTableBrowser* grid = Attach(client.Get());
  const int32_t closed = AddUserAttribute(client.Get(), "C");
  ASSERT_TRUE(Put(client.Get(), closed, "VALUES", "A|Alpha|B|Beta|"));
  ASSERT_TRUE(Put(client.Get(), closed, "DEF_VALUE", "B"));
  const int32_t open = AddUserAttribute(client.Get(), "C");
  ASSERT_TRUE(Put(client.Get(), open, "VALUES", "A|Alpha|B|Beta|"));
  ASSERT_TRUE(Put(client.Get(), open, "FREE_VALUE", "T"));
  const int32_t single = AddUserAttribute(client.Get(), "C");
  ASSERT_TRUE(Put(client.Get(), single, "DEF_VALUE", "X"));
  const int32_t defaults = client->FindField("DEF_VALUE");
  struct tCase {
    int32_t record;
    const char* values;
    bool freeTyping;
    const char* editorText;
  };
  const std::vector<tCase> cases = {
      {closed, "A|Alpha|B|Beta|", false, "Beta"},
      {open, "A|Alpha|B|Beta|", true, ""},
      {single, "X|X|", true, "X"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.values);
    ASSERT_TRUE(OpenEditor(grid, test.record, defaults));
    tXbaseBrowserField* column = client->GetFieldDescription(defaults);
    EXPECT_EQ(std::string(column->values.Str()), test.values);
    auto* combo = dynamic_cast<tComboField*>(column->kind);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->IsFreeText(), test.freeTyping);
    tString shown;
    combo->GetEditorText(shown);
    EXPECT_EQ(trimmed_text(shown).Str(), std::string(test.editorText));
    EXPECT_FALSE(client->BeginCellEdit(test.record, defaults, tRect{0, 0, 50, 20}, grid, 0, 0))
        << "one editor at a time";
    EXPECT_TRUE(client->EndCellEdit(true, false));
  }
  EXPECT_EQ(std::string(client->GetFieldDescription(defaults)->values.Str()), " | |")
      << "the row's list goes with its editor";

  const int32_t valuesField = client->FindField("VALUES");
  for (const auto& [record, fixed] : std::vector<std::pair<int32_t, bool>>{
           {RowOf("DDREL", "CARDINAL"), true}, {RowOf("DDREL", "PHRASE"), false}}) {
    ASSERT_TRUE(OpenEditor(grid, record, valuesField));
    auto* edit = dynamic_cast<tEdit*>(client->GetFieldDescription(valuesField)->kind->GetEditControl());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->IsReadOnly(), fixed) << Stored(record, "NAME");
    EXPECT_TRUE(client->EndCellEdit(true, false));
  }

  for (const auto& [column, shown] :
       std::vector<std::pair<const char*, bool>>{{"TITLE", true}, {"CATEGORY", true}, {"M_ORACLE", false}}) {
    view->calls.clear();
    const int32_t field = client->FindField(column);
    ASSERT_GT(field, 0) << column;
    client->ShowDescription(closed, field);
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "ShowTextWindow"), shown ? 1 : 0) << column;
  }
  Drop(client);
}

// A new attribute is the user's, named "Field" and its number, placed after the shown rows and
// before the hidden ones; the grid edits its name and title. Deleting a program attribute does
// nothing and says nothing; deleting the user's asks first and numbers the rest again.
TEST_F(MetaClientTest, UserAttributesAreAddedEditedAndDeleted) {
  tRef<tMetaBrowserClient> client = MakeMeta("DDGLB");
  tTableBrowser* grid = Attach(client.Get());
  const int32_t lastShown = client->GetLastRecord();
  const int32_t lastNumber = std::stoi(Stored(lastShown, "NUMBER"));
  const int32_t record = client->NewRecord();
  ASSERT_GT(record, 0);
  client->Flush();
  const std::string number = std::to_string(lastNumber + 1);
  EXPECT_EQ(Stored(record, "NUMBER"), number);
  EXPECT_EQ(Stored(record, "NAME"), "Field" + number);
  EXPECT_EQ(Stored(record, "CATEGORY"), "U");
  EXPECT_EQ(client->GetLastRecord(), record);
  EXPECT_EQ(Stored(RowOf("DDGLB", "PASSWORD"), "CATEGORY"), "X");
  EXPECT_GT(std::stoi(Stored(RowOf("DDGLB", "PASSWORD"), "NUMBER")), lastNumber + 1)
      << "hidden rows stay last";

  EXPECT_TRUE(EditCell(grid, record, "NAME", "OWNER_TAG"));
  EXPECT_TRUE(EditCell(grid, record, "TITLE", "Owner tag"));
  client->Flush();
  EXPECT_EQ(Stored(record, "NAME"), "OWNER_TAG");
  EXPECT_EQ(Stored(record, "TITLE"), "Owner tag");
  // A number past the last shown row's ends there.
  EXPECT_TRUE(Put(client.Get(), record, "NUMBER", "900"));
  client->Flush();
  EXPECT_EQ(Stored(record, "NUMBER"), number);

  view->boxes.clear();
  const int32_t program = RowOf("DDGLB", "DBMS");
  ASSERT_GT(program, 0);
  EXPECT_FALSE(client->RemoveRecord(program));
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(RowOf("DDGLB", "DBMS"), program);

  // The user's attribute in the middle: the rows after it close up.
  EXPECT_TRUE(Put(client.Get(), record, "NUMBER", "3"));
  client->Flush();
  EXPECT_EQ(Stored(record, "NUMBER"), "3");
  view->answers.assign({kCancel});
  EXPECT_FALSE(client->RemoveRecord(record));
  EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(kDeleteLine)});
  EXPECT_GT(RowOf("DDGLB", "OWNER_TAG"), 0);
  view->boxes.clear();
  view->answers.assign({kOk});
  EXPECT_TRUE(client->RemoveRecord(record));
  EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(kDeleteLine)});
  EXPECT_EQ(RowOf("DDGLB", "OWNER_TAG"), -1);
  const std::vector<std::string> names = StoredNames("DDGLB");
  for (size_t position = 0; position < names.size(); ++position)
    EXPECT_EQ(names[position].substr(names[position].find('=') + 1), std::to_string(position + 1))
        << names[position];
  Drop(client);
}

// The write lock: taken by the first change and kept while the client lives, refused to another
// process meanwhile; two tabs share it, and it goes with the last of them.
TEST_F(MetaClientTest, TheWriteLockIsHeldForTheClientsLifeAgainstAnotherProcess) {
  tRef<tMetaBrowserClient> entities = MakeMeta("DDENT");
  tRef<tMetaBrowserClient> fields = MakeMeta("DDFLD", true);
  EXPECT_FALSE(entities->IsTableLocked()) << "reading takes no lock";
  EXPECT_TRUE(SecondProcessGetsTheLock());

  const int32_t title = RowOf("DDENT", "TITLE");
  ASSERT_TRUE(Put(entities.Get(), title, "TITLE", "Caption"));
  EXPECT_TRUE(entities->IsTableLocked());
  EXPECT_FALSE(SecondProcessGetsTheLock()) << "held while the client lives";
  ASSERT_TRUE(fields->LockTable());
  EXPECT_EQ(tMetaDict::Current()->WriteLockCount(fields->GetDescriptor()), 2);

  Drop(entities);
  EXPECT_FALSE(SecondProcessGetsTheLock()) << "the other tab still holds it";
  EXPECT_EQ(Stored(title, "TITLE"), "Caption");
  Drop(fields);
  EXPECT_TRUE(SecondProcessGetsTheLock()) << "released with the last client";
  EXPECT_TRUE(tMetaDict::Current()->IsOpen());
  EXPECT_EQ(Stored(RowOf("DDENT", "TITLE"), "TITLE"), "Caption") << "DDM open again with the change";
  EXPECT_TRUE(Asked().empty());
}

// Another copy of the program holds the lock: the client's first change is refused, it becomes
// read-only for good, and the user is told which table is locked, once.
TEST_F(MetaClientTest, ALockHeldElsewhereIsRefusedAndNamesTheTable) {
  tRef<tTableDescr> other(new tTableDescr(DdmPath().c_str(), true, false));
  ASSERT_TRUE(other->IsOpen());
  ASSERT_TRUE(other->Lock());
  tRef<tMetaBrowserClient> client = MakeMeta("DDENT");
  tTableBrowser* grid = Attach(client.Get());
  const int32_t title = RowOf("DDENT", "TITLE");
  view->boxes.clear();
  EXPECT_EQ(client->NewRecord(), -1);
  EXPECT_EQ(Asked(), std::vector<std::string>{formatted(kTableLocked, "DDM")});
  EXPECT_TRUE(client->IsReadOnly());
  EXPECT_FALSE(client->IsTableLocked());
  EXPECT_FALSE(Editable(client.Get(), title, "TITLE"));
  EXPECT_FALSE(OpenEditor(grid, title, client->FindField("TITLE")));
  EXPECT_FALSE(Put(client.Get(), title, "TITLE", "Caption"));
  EXPECT_FALSE(client->RemoveRecord(title));
  EXPECT_EQ(Asked().size(), 1u) << "said once";
  EXPECT_NE(Stored(title, "TITLE"), "Caption");
  // Read-only for good: the lock given back elsewhere changes nothing for this client.
  ASSERT_TRUE(other->Unlock());
  EXPECT_FALSE(client->LockTable());
  other->Close();
  Drop(client);
}

// DDM opened again after a change: a failure is said, naming the table, and leaves the meta
// dictionary closed rather than half open; nothing reads rows or a layout from it any more.
TEST_F(MetaClientTest, AFailedReopenOfTheMetaTableIsSaidAndLeavesItClosed) {
  tRef<tMetaBrowserClient> client = MakeMeta("DDENT");
  const int32_t record = AddUserAttribute(client.Get(), "C");
  ASSERT_GT(record, 0);
  // The files go away under the open table, as a removed or unreadable installation would.
  const std::filesystem::path aside = std::filesystem::path(dataFolder) / "aside";
  std::filesystem::create_directories(aside);
  std::vector<std::string> moved;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
    const std::string name = entry.path().filename().string();
    if (ascii_upper(name).rfind("DDM.", 0) == 0) {
      std::filesystem::rename(entry.path(), aside / name);
      moved.push_back(name);
    }
  }
  ASSERT_EQ(moved.size(), 3u);
  view->boxes.clear();
  Drop(client);
  EXPECT_EQ(Asked(), std::vector<std::string>{formatted(kReopenFailed, "DDM")});
  tMetaDict* dict = tMetaDict::Current();
  ASSERT_NE(dict, nullptr);
  EXPECT_FALSE(dict->IsOpen());
  EXPECT_EQ(tMetaTable::GetDdmTable(), nullptr);
  EXPECT_EQ(RowOf("DDENT", "TITLE"), -1);
  tRef<tMetaBrowserClient> later = MakeMeta("DDENT");
  EXPECT_EQ(later->GetFirstRecord(), -1);
  EXPECT_EQ(later->NewRecord(), -1);
  EXPECT_EQ(Asked().size(), 1u) << "the closed dictionary was said once";
  Drop(later);
  for (const std::string& name : moved)
    std::filesystem::rename(aside / name, std::filesystem::path(dataFolder) / name);
}

// ---- pictures

// A grid over each client, grabbed for a person to look at: the sub-categories with their
// parent, the meta rows of DDENT with their titles.
TEST_F(SubCatsClientTest, GridsOverEachClientAreDrawn) {
  tRef<tSubCatsBrowserClient> subCats = MakeSubCatsClient();
  Attach(subCats.Get());
  const QImage subCatPicture = grab(grids.back()->view->GetHandle(), "subcats_client_grid");
  ASSERT_FALSE(subCatPicture.isNull());
  EXPECT_GT(count_dark(subCatPicture, subCatPicture.rect()), 200);
  EXPECT_EQ(Records(subCats.Get()).size(), 1u);

  tRef<tTableDescr> rows(new tMetaTableDescr("DDENT"));
  tRef<tMetaBrowserClient> meta(new tMetaBrowserClient(rows.Get(), false));
  meta->BuildFields();
  clients.emplace_back(meta.Get());
  Attach(meta.Get());
  const QImage metaPicture = grab(grids.back()->view->GetHandle(), "meta_client_grid");
  ASSERT_FALSE(metaPicture.isNull());
  EXPECT_GT(count_dark(metaPicture, metaPicture.rect()), 2000);

  // The end of the settings' attributes: the last shown row ends the grid, the hidden ones do not
  // follow it.
  tRef<tTableDescr> settingsRows(new tMetaTableDescr("DDGLB"));
  tRef<tMetaBrowserClient> settings(new tMetaBrowserClient(settingsRows.Get(), false));
  settings->BuildFields();
  clients.emplace_back(settings.Get());
  tTableBrowser* settingsGrid = Attach(settings.Get());
  settingsGrid->GoToRecord(settings->GetLastRecord());
  const QImage settingsPicture = grab(grids.back()->view->GetHandle(), "meta_client_grid_end");
  ASSERT_FALSE(settingsPicture.isNull());
}

}  // namespace
}  // namespace subcats_meta_clients_test
}  // namespace browsers_test
