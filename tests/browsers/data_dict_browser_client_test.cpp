// The dictionary-table browser client over a small model made through the descriptors: the
// columns the meta dictionary gives, names checked for the database system, the xBase decimals
// rule, table-space references, new rows' titles, the "modified" mark and the field-list picker.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/dictionary_dialog_runners.h"
#include "dialogs/pick_dialog.h"
#include "dictionary/objects/meta_default_descr.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "gui/text/message_box.h"
#include "model/meta_record_descr.h"
#include "tests/browsers/browser_client_fixture.h"

namespace browsers_test {
namespace data_dict_browser_client_test {
namespace {

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class DataDictBrowserClientTest : public tBrowserClientTest {
 protected:
  // CUSTOMER (101) with the fields CUST_ID (1001, key) and NAME (1002).
  void MakeCustomer() {
    AddEntity(101, "CUSTOMER");
    AddField(101, 1, {1001, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(101, 2, {1002, "CUST_NAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
  }
  int32_t RecordOf(tXbaseBrowserClient* client, const std::string& name) {
    for (int32_t record : Records(client))
      if (Cell(client, record, "NAME") == name) return record;
    return -1;
  }
  std::vector<std::string> MessageBoxTexts() const {
    std::vector<std::string> texts;
    for (const tMessageBoxRequest& box : boxes.Shown()) texts.push_back(box.text);
    return texts;
  }
};

// ---- columns

// The meta dictionary decides the columns: the program's own ones (CATEGORY X) and those the
// model's database system lacks (its META_FIELD column "F") are left out; internal ones are
// read-only; text columns edit in the memo editor.
TEST_F(DataDictBrowserClientTest, ColumnsComeFromTheMetaDictionary) {
  MakeCustomer();
  tRef<tDataDictBrowserClient> entities = MakeClient(model->GetEntitiesDescr());
  // A column by its meta row, as the descriptors describe their columns.
  struct tMetaCase {
    const char* table;
    const char* column;
    bool shown;
    bool readOnly;
  };
  const tMetaCase metaCases[] = {{"DDGLB", "PASSWORD", false, false},  // CATEGORY X
                                 {"DDGLB", "DBMS", true, false},
                                 {"DDENT", "VFP_TITLE", false, false},  // M_MYSQL5 F
                                 {"DDENT", "IDENTIFIER", true, true},   // CATEGORY I
                                 {"DDENT", "NAME", true, false}};
  for (const tMetaCase& test : metaCases) {
    SCOPED_TRACE(std::string(test.table) + "." + test.column);
    tRef<tMetaTableDescr> rows(new tMetaTableDescr(test.table));
    const int32_t row = rows->FindName(test.column);
    ASSERT_GT(row, 0);
    tRef<tMetaRecordDescr> meta(new tMetaRecordDescr(row));
    tRef<tXbaseBrowserField> field(entities->MakeField(1, meta.Get()));
    EXPECT_EQ(field.Get() != nullptr, test.shown);
    if (field) {
      EXPECT_EQ(field->readOnly, test.readOnly);
    }
  }

  const std::vector<std::string> columns = ColumnNames(entities.Get());
  EXPECT_TRUE(contains(columns, "NAME"));
  EXPECT_FALSE(contains(columns, "VFP_TITLE")) << "M_MYSQL5 is F";
  EXPECT_FALSE(contains(columns, "INDEX_TYPE")) << "M_MYSQL5 is F";
  const int32_t record = entities->GetFirstRecord();
  struct tCase {
    const char* column;
    bool editable;
  };
  const tCase cases[] = {{"IDENTIFIER", false}, {"IMPORTED", false}, {"NAME", true}, {"TITLE", true}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.column);
    ASSERT_GT(entities->FindField(test.column), 0);
    EXPECT_EQ(entities->CanEditCell(record, entities->FindField(test.column)), test.editable);
  }
  EXPECT_EQ(entities->GetFieldDescription(entities->FindField("DESCRIPT"))->type, 'M') << "type T";
}

// ---- names

// NAME, D_NAME and V_NAME hold a name of the database system: not empty, none of its NAME_RULE
// characters (32215); mended: no "|" in a name or a title either (it would split the lists built
// from them). A key word is asked about (No: nothing stored).
TEST_F(DataDictBrowserClientTest, NamesAreCheckedForTheDatabaseSystem) {
  MakeCustomer();
  tRef<tDataDictBrowserClient> client = MakeFieldsClient(101);
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(client.Get(), "CUST_NAME");
  struct tCase {
    const char* column;
    const char* text;
    uint32_t warning;  // 0: stored
  };
  const tCase cases[] = {{"NAME", "FULL NAME", 32215}, {"NAME", "  ", 32215},   {"NAME", "NAME#2", 32215},
                         {"NAME", "A|B", 38901},       {"TITLE", "A|B", 38901}, {"TITLE", "Full name", 0},
                         {"NAME", "FULL_NAME", 0}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.column) + " '" + test.text + "'");
    const std::string before = Cell(client.Get(), record, test.column);
    view->boxes.clear();
    EXPECT_EQ(EditCell(grid, record, test.column, test.text), test.warning == 0);
    if (test.warning != 0) {
      EXPECT_EQ(view->boxes, std::vector<std::string>{catalog_text(test.warning)});
      client->EndCellEdit(true, false);
      EXPECT_EQ(Cell(client.Get(), record, test.column), before);
    } else {
      EXPECT_TRUE(view->boxes.empty());
      EXPECT_EQ(Cell(client.Get(), record, test.column), tString(tString(test.text).Trim()).Str());
    }
  }
}

TEST_F(DataDictBrowserClientTest, KeyWordNamesAreAskedAbout) {
  MakeCustomer();
  tRef<tDataDictBrowserClient> client = MakeFieldsClient(101);
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(client.Get(), "CUST_NAME");
  {
    tScriptedMessageBoxes answers({IDNO});
    EXPECT_FALSE(EditCell(grid, record, "NAME", "SELECT"));
    ASSERT_EQ(answers.Shown().size(), 1u);
    client->EndCellEdit(true, false);
    EXPECT_EQ(Cell(client.Get(), record, "NAME"), "CUST_NAME");
  }
  {
    tScriptedMessageBoxes answers({IDYES, IDNO});
    EXPECT_TRUE(EditCell(grid, record, "NAME", "SELECT"));
    EXPECT_EQ(answers.Shown().size(), 2u);
    EXPECT_EQ(Cell(client.Get(), record, "NAME"), "SELECT");
  }
}

// ---- the modified mark

TEST_F(DataDictBrowserClientTest, EveryEndedEditMarksTheModelModified) {
  MakeCustomer();
  tRef<tDataDictBrowserClient> client = MakeFieldsClient(101);
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(client.Get(), "CUST_NAME");
  ASSERT_TRUE(EditCell(grid, record, "TITLE", "Dropped", true));
  EXPECT_EQ(Agent()->modifiedMarks, std::vector<bool>{true});
  EXPECT_EQ(Cell(client.Get(), record, "TITLE"), "CUST_NAME") << "a dropped edit stores nothing";
  ASSERT_TRUE(EditCell(grid, record, "TITLE", "Kept"));
  EXPECT_EQ(Agent()->modifiedMarks, (std::vector<bool>{true, true}));
  EXPECT_EQ(Cell(client.Get(), record, "TITLE"), "Kept");
}

// ---- new rows

// A new row takes the meta dictionary's defaults (here a default NAME given to fields in the
// meta dictionary, as its browser gives one), and its NAME as TITLE when the defaults left that
// empty.
TEST_F(DataDictBrowserClientTest, NewRowTakesItsNameAsTitle) {
  MakeCustomer();
  {
    tRef<tMetaTableDescr> rows(new tMetaTableDescr("DDFLD"));
    tRef<tMetaRecordDescr> nameRow(new tMetaRecordDescr(rows->FindName("NAME")));
    ASSERT_TRUE(nameRow->PutField("FIELD_%d", nameRow->FindText("DEF_VALUE")));
    ASSERT_TRUE(nameRow->Flush());
  }
  tRef<tDataDictBrowserClient> client = MakeFieldsClient(101);
  const int32_t record = client->NewRecord();
  ASSERT_GT(record, 0);
  const std::string name = Cell(client.Get(), record, "NAME");
  EXPECT_EQ(name, "FIELD_" + Cell(client.Get(), record, "IDENTIFIER"));
  EXPECT_EQ(Cell(client.Get(), record, "TITLE"), name);
  EXPECT_EQ(Cell(client.Get(), record, "NUMBER"), "3");
}

// ---- references by name

// ---- key lists

// The names of an identifier list: a field that no longer exists leaves only its separator.
TEST_F(DataDictBrowserClientTest, IdentifierListsShowFieldNames) {
  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {407, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
  AddField(101, 2, {412, "CITY", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
  tRef<tDataDictBrowserClient> client = MakeFieldsClient(101);
  struct tCase {
    const char* list;
    const char* names;
  };
  const tCase cases[] = {
      {"412|499|407|", "CITY,,CUST_ID"}, {"407|412", "CUST_ID,CITY"}, {"", ""}, {"499|", ""}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.list);
    EXPECT_EQ(std::string(client->GetFieldNamesText(test.list).Str()), test.names);
  }
  EXPECT_EQ(std::string(client->GetEntityFieldList(101).Str()), "  407|CUST_ID|  412|CITY|");
}

// The field-list picker runs the two-list dialog through its seam over the entity's physical
// fields; on OK the column holds the chosen identifiers.
TEST_F(DataDictBrowserClientTest, FieldListPickerWritesTheIdentifiers) {
  MakeCustomer();
  AddField(101, 3, {1003, "CITY", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
  const int32_t key = AddObject(model->GetAlternatesDescr(),
                                {{"NAME", "AK_CUSTOMER"}, {"I_ENTITY", "101"}, {"COL_LIST", "1002|"}});
  ASSERT_GT(key, 0);
  tRef<tDataDictBrowserClient> client = MakeClient(model->GetAlternatesDescr());
  const int32_t record = client->GetFirstRecord();
  ASSERT_GT(record, 0);
  set_pick_answerer(run_pick_dialog_window);
  std::vector<std::string> available;
  std::vector<std::string> selected;
  uint16_t topic = 0;
  tModalScripts scripts({[&](tDialog& shown) {
    auto& picker = dynamic_cast<tPickDialog&>(shown);
    topic = picker.GetHelpContext();
    tListBox* list = picker.GetAvailableList();
    for (int32_t position = 1; position <= list->GetCount(); ++position)
      available.emplace_back(list->GetItemText(position).Str());
    for (int32_t position = 1; position <= picker.GetSelectedList()->GetCount(); ++position)
      selected.emplace_back(picker.GetSelectedList()->GetItemText(position).Str());
    // CITY joins CUST_NAME.
    for (int32_t position = 1; position <= list->GetCount(); ++position)
      if (std::string(list->GetItemText(position).Str()) == "CITY") list->SetSelection(position);
    SendMessageA(picker.GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    pump();
    picker.OnAdd();
    picker.OnOk();
  }});
  EXPECT_TRUE(client->PickFieldIds(client->GetRecordDescr(record), "COL_LIST", 101,
                                   catalog_text(31667).c_str(), 1000));
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, catalog_text(31667));
  EXPECT_EQ(topic, 1000);
  EXPECT_EQ(selected, std::vector<std::string>{"CUST_NAME"});
  EXPECT_EQ(available, (std::vector<std::string>{"CITY", "CUST_ID"}));
  EXPECT_EQ(std::string(client->GetPendingText().Str()), "1002|1003|");
  client->Flush();
  EXPECT_EQ(Cell(client.Get(), record, "COL_LIST"), "1002|1003|");
}

// A cancelled pick changes nothing.
TEST_F(DataDictBrowserClientTest, CancelledPickKeepsTheList) {
  MakeCustomer();
  const int32_t key = AddObject(model->GetAlternatesDescr(),
                                {{"NAME", "AK_CUSTOMER"}, {"I_ENTITY", "101"}, {"COL_LIST", "1002|"}});
  ASSERT_GT(key, 0);
  tRef<tDataDictBrowserClient> client = MakeClient(model->GetAlternatesDescr());
  const int32_t record = client->GetFirstRecord();
  set_pick_answerer([](tPickChoice&) { return false; });
  EXPECT_FALSE(client->PickFieldIds(client->GetRecordDescr(record), "COL_LIST", 101, "Alternate Keys", 1000));
  client->Flush();
  EXPECT_EQ(Cell(client.Get(), record, "COL_LIST"), "1002|");
  EXPECT_TRUE(client->GetPendingText().IsEmpty());
}

// ---- notes

TEST_F(DataDictBrowserClientTest, NotesWindowShowsTheColumnsNotes) {
  MakeCustomer();
  tRef<tDataDictBrowserClient> client = MakeFieldsClient(101);
  client->ShowDescription(client->GetFirstRecord(), client->FindField("NAME"));
  EXPECT_EQ(view->calls, std::vector<std::string>{"ShowTextWindow"});
}

// ---- references by name

// The table spaces of a database system that has them.
class OracleReferencesTest : public DataDictBrowserClientTest {
 protected:
  const char* Dbms() const override { return "ORACLE"; }
};

// A table-space reference shows the table space's name, a blank without one; its list starts
// with the Default entry (code 0), then every table space.
TEST_F(OracleReferencesTest, TableSpaceReferencesShowNames) {
  AddEntity(101, "CUSTOMER");
  const int32_t space = AddObject(model->GetTableSpacesDescr(), {{"NAME", "TS_MAIN"}});
  ASSERT_GT(space, 0);
  tRef<tDataDictBrowserClient> entities = MakeClient(model->GetEntitiesDescr());
  tTableBrowser* grid = Attach(entities.Get());
  const int32_t record = entities->GetFirstRecord();
  const int32_t field = entities->FindField("I_TSPACE");
  ASSERT_GT(field, 0);
  tString shown;
  entities->GetCellValue(record, field, shown);
  EXPECT_EQ(std::string(shown.Str()), " ");
  ASSERT_TRUE(OpenEditor(grid, record, field));
  const std::string list = entities->GetFieldDescription(field)->values.Str();
  std::string spaceCode = std::to_string(space);
  spaceCode.insert(0, 5 - spaceCode.size(), ' ');
  EXPECT_EQ(list, "0|<" + catalog_text(30281) + ">|" + spaceCode + "|TS_MAIN|");
  grid->CommitEdit(false);
  ASSERT_TRUE(entities->SetCellValue(record, field, std::to_string(space).c_str()));
  entities->GetCellValue(record, field, shown);
  EXPECT_EQ(std::string(shown.Str()), "TS_MAIN");
}

// ---- decimals in xBase models

class XbaseDecimalsTest : public DataDictBrowserClientTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
};

// DEC of an xBase model: not empty; 0 always; otherwise LEN above 2 and at most min(LEN - 2, 15).
TEST_F(XbaseDecimalsTest, DecimalsFitTheLength) {
  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {1001, "AMOUNT", "NUMERIC(,)", 10, 2, false, true, false, "", 91902});
  tRef<tDataDictBrowserClient> client = MakeFieldsClient(101);
  const int32_t record = client->GetFirstRecord();
  const int32_t length = client->FindField("LEN");
  ASSERT_GT(length, 0);
  struct tCase {
    const char* len;
    const char* dec;
    bool valid;
  };
  const tCase cases[] = {{"5", "3", true},  {"4", "3", false}, {"20", "16", false}, {"20", "15", true},
                         {"2", "1", false}, {"2", "0", true},  {"5", "", false},    {"5", " 0 ", true}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string("LEN ") + test.len + " DEC '" + test.dec + "'");
    ASSERT_TRUE(client->SetCellValue(record, length, test.len));
    ASSERT_EQ(Cell(client.Get(), record, "LEN"), test.len);
    EXPECT_EQ(client->IsValidValue(test.dec, record, "DEC"), test.valid);
  }
  // The refusal through the grid says why.
  ASSERT_TRUE(client->SetCellValue(record, length, "4"));
  tTableBrowser* grid = Attach(client.Get());
  view->boxes.clear();
  EXPECT_FALSE(EditCell(grid, record, "DEC", "3"));
  EXPECT_EQ(view->boxes, std::vector<std::string>{catalog_text(38904)});
}

// Outside xBase models DEC is not checked here.
TEST_F(DataDictBrowserClientTest, DecimalsOfSqlModelsAreNotChecked) {
  MakeCustomer();
  tRef<tDataDictBrowserClient> client = MakeFieldsClient(101);
  EXPECT_TRUE(client->IsValidValue("16", client->GetFirstRecord(), "DEC"));
  EXPECT_TRUE(client->IsValidValue("", client->GetFirstRecord(), "DEC"));
}

}  // namespace
}  // namespace data_dict_browser_client_test
}  // namespace browsers_test
