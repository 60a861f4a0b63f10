// The clients of the model's further dictionary objects over a small MYSQL 5 model made through
// the descriptors (sequences, table spaces and storage entries, rules and defaults, connections,
// constraints, attribute defaults): names unique within their set, the delete of an object that
// others use, the look-up texts, the attribute default's editor, and a connection that never
// shows or keeps a password. The connections' container column exists only in Visual FoxPro
// models, so its cases run over a VFP model.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browsers/checks_browser_client.h"
#include "browsers/connection_browser_client.h"
#include "browsers/constraints_browser_client.h"
#include "browsers/meta_defaults_browser_client.h"
#include "browsers/sequences_browser_client.h"
#include "browsers/tsps_browser_client.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/connection_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/meta_default_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "foundation/collect.h"
#include "gui/browser/browser_field.h"
#include "model/meta_dict.h"
#include "odbc/odbc_obj.h"
#include "tests/browsers/browser_client_fixture.h"
#include "tests/browsers/tab_browser_fixture.h"
#include "tests/support/folder_bytes.h"
#include "tests/support/odbc_servers.h"

namespace browsers_test {
namespace further_browser_clients_test {
namespace {

constexpr int32_t kCustomer = 101;
constexpr int32_t kCustId = 1001;
constexpr int32_t kCustName = 1003;

// Answers of the recording main view's boxes.
constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;
constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;

// The kinds of object of the family's sets, each with its own set of the model.
enum class tKind { kSequence, kTableSpace, kStorage, kRule, kDefault };

const char* kind_name(tKind kind) {
  switch (kind) {
    case tKind::kSequence:
      return "sequence";
    case tKind::kTableSpace:
      return "table space";
    case tKind::kStorage:
      return "storage";
    case tKind::kRule:
      return "rule";
    case tKind::kDefault:
      return "default";
  }
  return "?";
}

class FurtherClientsTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    // A Visual FoxPro model keeps the fields' default type.
    const bool vfp = std::strcmp(Dbms(), "VFP") == 0;
    AddField(kCustomer, 1,
             {kCustId, "CUST_ID", vfp ? "" : "INT", 0, 0, true, false, false, "", vfp ? 0 : kInt});
    AddField(
        kCustomer, 2,
        {kCustName, "CUST_NAME", vfp ? "" : "VARCHAR(*)", 40, 0, false, true, false, "", vfp ? 0 : kVarchar});
  }

  // The model's set of the kind, the one its grid shows and its names are unique in.
  tTableDescr* SetOf(tKind kind) {
    switch (kind) {
      case tKind::kSequence:
        return model->GetSequencesDescr();
      case tKind::kTableSpace:
        return model->GetTableSpacesDescr();
      case tKind::kStorage:
        return model->GetStoragesDescr();
      case tKind::kRule:
        return model->GetRulesDescr();
      case tKind::kDefault:
        return model->GetDefaultsDescr();
    }
    return nullptr;
  }
  // The kind's grid client as the client factory makes it, over the model's set of the kind.
  tRef<tDalvoBrowserClient> MakeClientOf(tKind kind) {
    tTableDescr* set = SetOf(kind);
    switch (kind) {
      case tKind::kSequence:
        return tRef<tDalvoBrowserClient>(Load(new tSequencesBrowserClient(set, agent.Get())).Get());
      case tKind::kTableSpace:
      case tKind::kStorage:
        return tRef<tDalvoBrowserClient>(Load(new tTspsBrowserClient(set, agent.Get())).Get());
      case tKind::kRule:
      case tKind::kDefault:
        return tRef<tDalvoBrowserClient>(Load(new tChecksBrowserClient(set, agent.Get())).Get());
    }
    return tRef<tDalvoBrowserClient>();
  }
  // An object appended to the set as its grid appends one, then given the user's values; its
  // record.
  int32_t Append(tTableDescr* set, const model_rows::tValues& values) {
    const int32_t record = set->Append();
    EXPECT_GT(record, 0);
    if (record <= 0) return record;
    tRef<tDescriptor> object(set->GetItem(record));
    for (const auto& [name, value] : values)
      EXPECT_TRUE(put_field_text(object.Get(), name, value.c_str())) << name << "=" << value;
    object->Flush();
    return record;
  }
  int32_t AddNamed(tKind kind, const std::string& name, const std::string& title = "") {
    model_rows::tValues values{{"NAME", name}};
    if (kind == tKind::kRule || kind == tKind::kDefault) values.push_back({"TITLE", title});
    return Append(SetOf(kind), values);
  }
  // A stored text of the record of the kind's set, trimmed.
  std::string Stored(tTableDescr* set, int32_t record, const char* name) {
    tRef<tDescriptor> row(set->GetItem(record));
    return row ? std::string(tString(tString(field_text(row.Get(), name)).Trim()).Str()) : "?";
  }
  int32_t IdOf(tTableDescr* set, int32_t record) {
    return std::atoi(Stored(set, record, "IDENTIFIER").c_str());
  }
  // Whether the kind's set still holds an object of the name.
  bool Holds(tKind kind, const std::string& name) {
    return dynamic_cast<tDalvoTableDescr*>(SetOf(kind))->FindName(name.c_str()) > 0;
  }
  // A field of CUSTOMER that the user points at an object (I_SEQUENCE, I_RULE ...), as the
  // field sheet writes it.
  void PointField(int32_t fieldId, const char* column, int32_t objectId) {
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), fieldId));
    ASSERT_TRUE(field);
    ASSERT_TRUE(put_field_text(field.Get(), column, std::to_string(objectId).c_str()));
    field->Flush();
  }
  std::string FieldText(int32_t fieldId, const char* column) {
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), fieldId));
    return field ? std::string(tString(tString(field_text(field.Get(), column)).Trim()).Str()) : "?";
  }
  // CUSTOMER's own table space or storage, as the entity sheet writes it.
  void PointEntity(const char* column, int32_t objectId) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), kCustomer));
    ASSERT_TRUE(entity);
    ASSERT_TRUE(put_field_text(entity.Get(), column, std::to_string(objectId).c_str()));
    entity->Flush();
  }
};

// A name is refused when another object of the same set has it (a table space and a storage
// entry, or a rule and a default, are of different sets); a row keeping its own name, in any
// case, is no conflict; and the refusal names the set's kind and the name as typed.
TEST_F(FurtherClientsTest, DuplicateNamesAreRefusedWithinTheSetOfTheRowsKind) {
  const int32_t seqA = AddNamed(tKind::kSequence, "SEQ_A");
  AddNamed(tKind::kSequence, "SEQ_B");
  AddNamed(tKind::kSequence, "");  // a new row not named yet
  const int32_t spaceA = AddNamed(tKind::kTableSpace, "TS_A");
  AddNamed(tKind::kTableSpace, "TS_B");
  const int32_t storageA = AddNamed(tKind::kStorage, "ST_A");
  AddNamed(tKind::kStorage, "ST_B");
  const int32_t ruleA = AddNamed(tKind::kRule, "R_A");
  AddNamed(tKind::kRule, "R_B");
  const int32_t defaultA = AddNamed(tKind::kDefault, "D_A");
  AddNamed(tKind::kDefault, "D_B");
  struct tCase {
    tKind kind;
    int32_t record;
    const char* typed;
    const char* refusal;  // the warning; "" when the name is accepted
  };
  const tCase cases[] = {
      {tKind::kSequence, seqA, "SEQ_B", "Sequence named 'SEQ_B' already exists in the Model"},
      {tKind::kSequence, seqA, "seq_b", "Sequence named 'seq_b' already exists in the Model"},
      {tKind::kSequence, seqA, "seq_a", ""},
      {tKind::kSequence, seqA, "SEQ_C", ""},
      // An empty name is refused for what it is, not as the unnamed row's name.
      {tKind::kSequence, seqA, " ", "Invalid Name"},
      {tKind::kTableSpace, spaceA, "TS_B", "Table Space named 'TS_B' already exists in the Model"},
      {tKind::kTableSpace, spaceA, "ST_B", ""},
      {tKind::kStorage, storageA, "ST_B", "Storage named 'ST_B' already exists in the Model"},
      {tKind::kStorage, storageA, "TS_B", ""},
      {tKind::kRule, ruleA, "R_B", "Rule named 'R_B' already exists in the Model"},
      {tKind::kRule, ruleA, "D_B", ""},
      {tKind::kDefault, defaultA, "D_B", "Default named 'D_B' already exists in the Model"},
      {tKind::kDefault, defaultA, "R_B", ""},
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(std::string(kind_name(one.kind)) + " -> " + one.typed);
    tRef<tDalvoBrowserClient> client = MakeClientOf(one.kind);
    tTableBrowser* grid = Attach(client.Get());
    const std::string before = Stored(SetOf(one.kind), one.record, "NAME");
    view->boxes.clear();
    const bool taken = *one.refusal != '\0';
    EXPECT_EQ(EditCell(grid, one.record, "NAME", one.typed), !taken);
    if (taken) {
      EXPECT_EQ(Asked(), std::vector<std::string>{one.refusal});
      EXPECT_EQ(Stored(SetOf(one.kind), one.record, "NAME"), before);
      EXPECT_TRUE(client->EndCellEdit(true, false));
    } else {
      EXPECT_TRUE(Asked().empty());
      EXPECT_EQ(Stored(SetOf(one.kind), one.record, "NAME"), tString(tString(one.typed).Trim()).Str());
      // Back to the name the next case starts from.
      EXPECT_TRUE(EditCell(grid, one.record, "NAME", before));
    }
  }
  // A row without a record has no TYPE to name its set by: nothing is stored, nothing asked.
  for (const tKind kind : {tKind::kTableSpace, tKind::kRule}) {
    tRef<tDalvoBrowserClient> client = MakeClientOf(kind);
    view->boxes.clear();
    EXPECT_FALSE(client->SetCellValue(-1, client->FindField("NAME"), "ANY_NAME")) << kind_name(kind);
    EXPECT_TRUE(Asked().empty()) << kind_name(kind);
  }
}

// Deleting an object that others use asks once, by its own question, and Yes deletes at once
// (the references to it cleared); No keeps it. An object nobody uses gets the ordinary
// confirmation with the kind's delete question.
TEST_F(FurtherClientsTest, AnObjectInUseIsDeletedOnlyOnYesToTheQuestionThatSaysSo) {
  struct tCase {
    tKind kind;
    const char* name;
    const char* title;
    bool used;
    int32_t answer;
    bool deleted;
    const char* question;
  };
  const tCase cases[] = {
      {tKind::kSequence, "SEQ_USED", "", true, kYes, true,
       "Sequence 'SEQ_USED' is used by at least one field ,delete it anyway ?"},
      {tKind::kSequence, "SEQ_KEPT", "", true, kNo, false,
       "Sequence 'SEQ_KEPT' is used by at least one field ,delete it anyway ?"},
      {tKind::kSequence, "SEQ_FREE", "", false, kOk, true, "Delete Sequence 'SEQ_FREE' ?"},
      {tKind::kSequence, "SEQ_STAYS", "", false, kCancel, false, "Delete Sequence 'SEQ_STAYS' ?"},
      {tKind::kTableSpace, "TS_USED", "", true, kYes, true,
       "Table space 'TS_USED' is used by at least one table,index or alternate key ,delete it anyway ?"},
      {tKind::kTableSpace, "TS_KEPT", "", true, kNo, false,
       "Table space 'TS_KEPT' is used by at least one table,index or alternate key ,delete it anyway ?"},
      {tKind::kTableSpace, "TS_FREE", "", false, kOk, true, "Delete Table Space 'TS_FREE' ?"},
      {tKind::kStorage, "ST_USED", "", true, kYes, true,
       "Storage 'ST_USED' is used by at least one table,index or alternate key ,delete it anyway ?"},
      {tKind::kStorage, "ST_FREE", "", false, kCancel, false, "Delete Table Storage 'ST_FREE' ?"},
      {tKind::kRule, "R_USED", "Positive", true, kNo, false,
       "Rule 'Positive' is used by at least one field ,delete it anyway ?"},
      {tKind::kRule, "R_USED2", "", true, kYes, true,
       "Rule 'R_USED2' is used by at least one field ,delete it anyway ?"},
      {tKind::kRule, "R_FREE", "Free rule", false, kOk, true, "Delete Rule 'Free rule' ?"},
      {tKind::kDefault, "D_USED", "", true, kYes, true,
       "Default 'D_USED' is used by at least one field ,delete it anyway ?"},
      {tKind::kDefault, "D_FREE", "", false, kOk, true, "Delete Default 'D_FREE' ?"},
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.name);
    const int32_t record = AddNamed(one.kind, one.name, one.title);
    const int32_t id = IdOf(SetOf(one.kind), record);
    ASSERT_GT(id, 0);
    const char* reference = one.kind == tKind::kSequence     ? "I_SEQUENCE"
                            : one.kind == tKind::kTableSpace ? "I_TSPACE"
                            : one.kind == tKind::kStorage    ? "I_STORAGE"
                            : one.kind == tKind::kRule       ? "I_RULE"
                                                             : "I_DEFAULT";
    const bool entityUse = one.kind == tKind::kTableSpace || one.kind == tKind::kStorage;
    if (one.used && entityUse) PointEntity(reference, id);
    if (one.used && !entityUse) PointField(kCustName, reference, id);
    tRef<tDalvoBrowserClient> client = MakeClientOf(one.kind);
    Attach(client.Get());
    view->boxes.clear();
    view->answers.assign({one.answer});
    EXPECT_EQ(client->RemoveRecord(record), one.deleted);
    EXPECT_EQ(Asked(), std::vector<std::string>{one.question}) << "one question, never a second one";
    EXPECT_EQ(Holds(one.kind, one.name), !one.deleted);
    if (one.used && !entityUse) {
      EXPECT_EQ(FieldText(kCustName, reference), one.deleted ? "0" : std::to_string(id));
    }
    // The next case's object is the only one in use.
    if (one.used && entityUse) PointEntity(reference, 0);
    if (one.used && !entityUse) PointField(kCustName, reference, 0);
  }
}

// Without the confirmation setting an unused object goes without a question; a used one still
// asks.
TEST_F(FurtherClientsTest, TheUseQuestionIsAskedAlsoWithoutTheConfirmationSetting) {
  view->WriteIniString("confirm_line", "OFF");
  const int32_t free = AddNamed(tKind::kSequence, "SEQ_FREE");
  const int32_t used = AddNamed(tKind::kSequence, "SEQ_USED");
  PointField(kCustId, "I_SEQUENCE", IdOf(SetOf(tKind::kSequence), used));
  tRef<tDalvoBrowserClient> client = MakeClientOf(tKind::kSequence);
  view->answers.assign({kNo});
  EXPECT_TRUE(client->RemoveRecord(free));
  EXPECT_FALSE(client->RemoveRecord(used));
  EXPECT_EQ(Asked(), std::vector<std::string>{
                         "Sequence 'SEQ_USED' is used by at least one field ,delete it anyway ?"});
  EXPECT_FALSE(Holds(tKind::kSequence, "SEQ_FREE"));
  EXPECT_TRUE(Holds(tKind::kSequence, "SEQ_USED"));
}

// A constraint checks its entity (I_FIELD 0, shown as the entity's name) or one field of it
// (shown as ENTITY.FIELD by the field's title, else its name); the editor is given the stored
// identifier and the fields of the constraint's own entity to choose from.
TEST_F(FurtherClientsTest, AConstraintShowsItsFieldAsEntityDotFieldAndOffersTheEntitysFields) {
  AddEntity(102, "ORDERS");
  AddField(102, 1, {1011, "ORDER_ID", "INT", 0, 0, true, false, false, "", kInt});
  tRef<tFieldDescr> named(new_field_by_id(model.Get(), kCustName));
  ASSERT_TRUE(put_field_text(named.Get(), "TITLE", "Customer name"));
  named->Flush();
  tRef<tConstraintsDescr> checks(model->NewEntityConstraintsDescr(kCustomer));
  ASSERT_TRUE(checks);
  struct tCase {
    const char* name;
    int32_t fieldId;
    const char* shown;
  };
  const tCase cases[] = {
      {"CHK_WHOLE", 0, "CUSTOMER"},
      {"CHK_ID", kCustId, "CUSTOMER.CUST_ID"},
      {"CHK_NAME", kCustName, "CUSTOMER.Customer name"},
  };
  std::vector<int32_t> records;
  for (const tCase& one : cases)
    records.push_back(Append(checks.Get(), {{"NAME", one.name}, {"I_FIELD", std::to_string(one.fieldId)}}));
  tRef<tConstraintsBrowserClient> client =
      Load(new tConstraintsBrowserClient(model->GetConstraintsDescr(), agent.Get()));
  tTableBrowser* grid = Attach(client.Get());
  const int32_t field = client->FindField("I_FIELD");
  ASSERT_GT(field, 0);
  EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()), "0|XXXXXX|");
  EXPECT_EQ(client->GetFieldDescription(field)->displayWidth, 61);
  const std::string choices = "0|CUSTOMER| 1001|CUSTOMER.CUST_ID| 1003|CUSTOMER.Customer name|";
  for (size_t at = 0; at < records.size(); ++at) {
    SCOPED_TRACE(cases[at].name);
    EXPECT_EQ(Cell(client.Get(), records[at], "I_FIELD"), cases[at].shown);
    EXPECT_EQ(std::string(client->FieldChoices(records[at]).Str()), choices);
    ASSERT_TRUE(OpenEditor(grid, records[at], field));
    EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()), choices);
    EXPECT_TRUE(client->EndCellEdit(true, false));
  }
  EXPECT_TRUE(client->FieldChoices(-1).IsEmpty()) << "no record, no list";
  tString question;
  client->GetRemoveQuestion(records[0], question);
  EXPECT_EQ(std::string(question.Str()), "Delete Constraint 'CHK_WHOLE' ?");
}

// The data sources of the driver manager (here the test's own odbc.ini) are the choices of
// DATA_SOURC, each as value and text, in the driver manager's order.
TEST_F(FurtherClientsTest, TheDataSourceColumnOffersTheDriverManagersSources) {
  odbc_servers::tOdbcServers::Get();  // the temporary odbc.ini
  tRef<tConnectionBrowserClient> client =
      Load(new tConnectionBrowserClient(model->GetConnectionsDescr(), agent.Get()));
  const int32_t field = client->FindField("DATA_SOURC");
  ASSERT_GT(field, 0);
  tRef<tStringList> sources(odbc_object()->GetDataSources(""));
  ASSERT_GT(sources->Find("dalvo_sqlite"), 0);
  ASSERT_GT(sources->Find("dalvo_pg"), 0);
  std::string expected;
  for (int32_t at = 1; at <= sources->Count(); ++at)
    expected += std::string(sources->At(at)->Str()) + "|" + sources->At(at)->Str() + "|";
  EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()), expected);
  // Chosen in the grid, the name is what the row keeps.
  tRef<tConectionsDescr> connections(new tConectionsDescr(model.Get()));
  const int32_t record = Append(connections.Get(), {{"CON_NAME", "SALES"}});
  tTableBrowser* grid = Attach(client.Get());
  EXPECT_TRUE(EditCell(grid, record, "DATA_SOURC", "dalvo_pg"));
  EXPECT_EQ(Stored(connections.Get(), record, "DATA_SOURC"), "dalvo_pg");
  tString question;
  client->GetRemoveQuestion(record, question);
  EXPECT_EQ(std::string(question.Str()), "Delete Connection 'SALES' ?");
}

// The attribute defaults: DEF_VALUE shown by the text its VALUES pairs with it; the editor offers
// the row's values, typed text only where the row allows it.
TEST_F(FurtherClientsTest, AnAttributeDefaultShowsItsValuesTextAndTheEditorKeepsToTheList) {
  tMetaDefaultsDescr* defaults = model->GetMetaDefaultsDescr();
  ASSERT_NE(defaults, nullptr);
  tRef<tMetaDefaultDescr> rule(defaults->FindDefault("DDREL", "E_DEL_RULE"));
  ASSERT_TRUE(rule) << "the loaded defaults hold the relationships' delete rule";
  const int32_t record = rule->Record();
  ASSERT_NE(std::string(tString(rule->GetValues()).Str()).find("R|Restrict|"), std::string::npos);
  ASSERT_EQ(std::string(tString(rule->GetDefValue()).Str()), "R");
  tRef<tMetaDefaultsBrowserClient> client = Load(new tMetaDefaultsBrowserClient(defaults, agent.Get()));
  tTableBrowser* grid = Attach(client.Get());
  const int32_t field = client->FindField("DEF_VALUE");
  ASSERT_GT(field, 0);
  EXPECT_EQ(Cell(client.Get(), record, "DEF_VALUE"), "Restrict");
  // The administrator's value lists of the row, then what the user types into DEF_VALUE.
  struct tCase {
    const char* values;
    const char* freeValue;
    const char* stored;  // DEF_VALUE before the edit
    const char* shown;
    const char* typed;
    const char* kept;  // DEF_VALUE after the edit
  };
  const tCase cases[] = {
      {"R|Replace|A|Append|O|Overwrite|", "F", "O", "Overwrite", "Append", "A"},
      {"R|Replace|A|Append|O|Overwrite|", "F", "A", "Append", "Anything", "A"},
      {"R|Replace|A|Append|O|Overwrite|", "T", "R", "Replace", "Anything", "Anything"},
      {" R , Replace,A,Append,", "F", "R", "Replace", "Append", "A"},  // its own delimiter, blanks
      {"R|Replace|A|Append|", "F", "X", "X", "Append", "A"},           // a value not listed
      {"", "F", "O", "O", "Anything", "Anything"},                     // no list: free input
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(std::string(one.values) + " / " + one.stored);
    tRef<tDescriptor> row(defaults->GetItem(record));
    ASSERT_TRUE(put_field_text(row.Get(), "VALUES", one.values));
    ASSERT_TRUE(put_field_text(row.Get(), "FREE_VALUE", one.freeValue));
    ASSERT_TRUE(put_field_text(row.Get(), "DEF_VALUE", one.stored));
    row->Flush();
    client->Flush();
    EXPECT_EQ(Cell(client.Get(), record, "DEF_VALUE"), one.shown);
    ASSERT_TRUE(OpenEditor(grid, record, field));
    auto* combo = dynamic_cast<tComboField*>(client->GetFieldDescription(field)->kind);
    ASSERT_NE(combo, nullptr);
    const bool typing = *one.values == '\0' || *one.freeValue == 'T';
    EXPECT_EQ(combo->IsFreeText(), typing);
    const std::string list = *one.values == '\0' ? std::string(one.stored) + "|" + one.stored + "|"
                                                 : tString(tString(one.values).Trim()).Str();
    EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()), list);
    EXPECT_TRUE(client->EndCellEdit(true, false));
    EditCell(grid, record, "DEF_VALUE", one.typed);
    EXPECT_TRUE(client->EndCellEdit(true, false));
    EXPECT_EQ(Stored(defaults, record, "DEF_VALUE"), one.kept);
  }
}

TEST(MetaDefaultsPairedTextTest, TheFirstPairWhoseValueMatchesGivesTheText) {
  struct tCase {
    const char* values;
    const char* value;
    const char* text;
  };
  const tCase cases[] = {
      {"1|One|2|Two|", "2", "Two"},
      {"1|One|2|Two|", " 2 ", "Two"},
      {"1;One;1;Uno;", "1", "One"},
      {"1|One|2|Two|", "3", "3"},
      {"", "O", "O"},
      {"1|One|2|", "2", "2"},
      {"|Nothing|1|One|", "", "Nothing"},
  };
  for (const tCase& one : cases)
    EXPECT_EQ(std::string(tMetaDefaultsBrowserClient::PairedText(one.values, one.value).Str()), one.text)
        << one.values << " / " << one.value;
}

TEST(ConnectionPasswordTest, PasswordColumnsAndPartsAreKnownByTheirNames) {
  for (const char* name : {"PWD", "PASSWORD", "password", "DB_PASSWD", "ODBC_PWD"})
    EXPECT_TRUE(tConnectionBrowserClient::IsPasswordColumn(name)) << name;
  for (const char* name : {"CON_NAME", "DATA_SOURC", "I_DBC", "PASS_NO"})
    EXPECT_FALSE(tConnectionBrowserClient::IsPasswordColumn(name)) << name;
  struct tCase {
    const char* text;
    bool holds;
  };
  const tCase cases[] = {
      {"dalvo_pg", false},
      {"DSN=dalvo_pg;UID=scott", false},
      {"DSN=dalvo_pg;UID=scott;PWD=tiger", true},
      {"DSN=dalvo_pg; pwd = tiger", true},
      {"password={a;b};DSN=x", true},
      {"DSN=MYPWD=1", false},
  };
  for (const tCase& one : cases)
    EXPECT_EQ(tConnectionBrowserClient::HoldsPassword(one.text), one.holds) << one.text;
}

// A connection over a meta dictionary whose administrator gave DDCON a password attribute of
// the user's own (with a default): the grid never has that column, a new row keeps it empty, and
// a data source text with a password part is refused and never reaches the model's files; one
// an older model kept is shown masked.
class ConnectionPasswordClientTest : public FurtherClientsTest {
 protected:
  // The row added under the meta dictionary's write lock, as its administrator adds one.
  void PrepareData() override {
    tMetaDict* metaDict = tMetaDict::Current();
    ASSERT_NE(metaDict, nullptr);
    tTableDescr* ddm = metaDict->GetDdmTable();
    ASSERT_NE(ddm, nullptr);
    ASSERT_TRUE(metaDict->AcquireWriteLock(ddm));
    const int32_t record = ddm->Append();
    EXPECT_GT(record, 0);
    if (record > 0) {
      tRef<tDescriptor> row(ddm->GetItem(record));
      const std::pair<const char*, const char*> values[] = {
          {"D_NAME", "DDCON"}, {"NUMBER", "6"},  {"CATEGORY", "U"},     {"NAME", "PASSWORD"},
          {"TYPE", "C"},       {"LENGTH", "30"}, {"TITLE", "Password"}, {"DEF_VALUE", "changeme"}};
      for (const auto& [name, value] : values) EXPECT_TRUE(put_field_text(row.Get(), name, value)) << name;
      ddm->Flush();
    }
    EXPECT_TRUE(metaDict->ReleaseWriteLock(ddm));
    EXPECT_TRUE(metaDict->ReopenDdm());
  }
};

TEST_F(ConnectionPasswordClientTest, APasswordIsNeitherShownNorStored) {
  tRef<tConectionsDescr> connections(new tConectionsDescr(model.Get()));
  ASSERT_GT(connections->FieldNumber("PASSWORD"), 0) << "the user's attribute is a column of DDCON";
  tRef<tConnectionBrowserClient> client =
      Load(new tConnectionBrowserClient(model->GetConnectionsDescr(), agent.Get()));
  const std::vector<std::string> columns = ColumnNames(client.Get());
  EXPECT_EQ(std::count(columns.begin(), columns.end(), "PASSWORD"), 0);
  EXPECT_GT(client->FindField("CON_NAME"), 0);
  tTableBrowser* grid = Attach(client.Get());

  const int32_t record = client->NewRecord();
  ASSERT_GT(record, 0);
  EXPECT_EQ(Stored(connections.Get(), record, "PASSWORD"), "") << "the default is not taken";
  ASSERT_TRUE(EditCell(grid, record, "CON_NAME", "SALES"));

  // The store every editor of the cell ends in (a closed list of data sources would not even take
  // the text).
  view->boxes.clear();
  const int32_t field = client->FindField("DATA_SOURC");
  ASSERT_GT(field, 0);
  EXPECT_FALSE(client->SetCellValue(record, field, "DSN=dalvo_pg;UID=scott;PWD=s3cr3t"));
  EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(39100)});
  EXPECT_TRUE(client->SetCellValue(record, field, "dalvo_pg"));
  client->Flush();
  model->GetConnectionsDescr()->Flush();
  EXPECT_EQ(folder_bytes(model->GetFolder().Str()).find("s3cr3t"), std::string::npos);

  // A text an older model kept: masked in the cell and in the opened editor.
  tRef<tDescriptor> row(connections->GetItem(record));
  ASSERT_TRUE(put_field_text(row.Get(), "DATA_SOURC", "DSN=old;PWD=tiger"));
  row->Flush();
  client->Flush();
  EXPECT_EQ(Cell(client.Get(), record, "DATA_SOURC"), "DSN=old;PWD=***");
  ASSERT_TRUE(OpenEditor(grid, record, field));
  tString editorText;
  client->GetFieldDescription(field)->kind->GetEditorText(editorText);
  EXPECT_EQ(std::string(editorText.Str()).find("tiger"), std::string::npos);
  EXPECT_TRUE(client->EndCellEdit(true, false));
}

// The connections' container column in a Visual FoxPro model: "Default" for none, else the
// container's name (empty for one that is gone), chosen among the model's containers.
class ConnectionVfpClientTest : public FurtherClientsTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
};

TEST_F(ConnectionVfpClientTest, TheContainerIsShownByNameAndChosenAmongTheModelsContainers) {
  auto* containers = dynamic_cast<tDbcsDescr*>(model->GetDbcsDescr());
  ASSERT_NE(containers, nullptr);
  const int32_t salesDbc = Append(containers, {{"NAME", "SALES_DB"}});
  const int32_t salesId = IdOf(containers, salesDbc);
  tRef<tConectionsDescr> connections(new tConectionsDescr(model.Get()));
  struct tCase {
    const char* name;
    int32_t container;
    const char* shown;
  };
  const tCase cases[] = {
      {"DEFAULT_CON", 0, "Default"},
      {"SALES_CON", salesId, "SALES_DB"},
      {"LOST_CON", 999, ""},
  };
  std::vector<int32_t> records;
  for (const tCase& one : cases)
    records.push_back(
        Append(connections.Get(), {{"CON_NAME", one.name}, {"I_DBC", std::to_string(one.container)}}));
  tRef<tConnectionBrowserClient> client =
      Load(new tConnectionBrowserClient(model->GetConnectionsDescr(), agent.Get()));
  const int32_t field = client->FindField("I_DBC");
  ASSERT_GT(field, 0);
  EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()), "0|Default|");
  EXPECT_EQ(client->GetFieldDescription(field)->displayWidth, 30);
  for (size_t at = 0; at < records.size(); ++at)
    EXPECT_EQ(Cell(client.Get(), records[at], "I_DBC"), cases[at].shown) << cases[at].name;
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_TRUE(OpenEditor(grid, records[0], field));
  EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()),
            std::string(containers->GetIdNameList().Str()));
  EXPECT_TRUE(client->EndCellEdit(true, false));
  EXPECT_TRUE(EditCell(grid, records[0], "I_DBC", "SALES_DB"));
  EXPECT_EQ(Stored(connections.Get(), records[0], "I_DBC"), std::to_string(salesId));
  EXPECT_EQ(Cell(client.Get(), records[0], "I_DBC"), "SALES_DB");
}

// Two grids of the family as a user sees them, grabbed for a person to look at: the sequences
// with their names, and the constraints with their checked fields by name.
TEST_F(FurtherClientsTest, GridsOfSequencesAndConstraintsAreDrawnWithTheirTexts) {
  AddNamed(tKind::kSequence, "ORDER_SEQ");
  AddNamed(tKind::kSequence, "INVOICE_SEQ");
  tRef<tConstraintsDescr> checks(model->NewEntityConstraintsDescr(kCustomer));
  Append(checks.Get(), {{"NAME", "CHK_NAME"}, {"I_FIELD", std::to_string(kCustName)}});
  Append(checks.Get(), {{"NAME", "CHK_ROW"}, {"I_FIELD", "0"}});
  tRef<tDalvoBrowserClient> sequences = MakeClientOf(tKind::kSequence);
  tRef<tConstraintsBrowserClient> constraints =
      Load(new tConstraintsBrowserClient(model->GetConstraintsDescr(), agent.Get()));
  for (tDalvoBrowserClient* client :
       {sequences.Get(), static_cast<tDalvoBrowserClient*>(constraints.Get())}) {
    tTableBrowser* grid = Attach(client);
    const std::string name =
        client == sequences.Get() ? "further_clients_sequences" : "further_clients_constraints";
    ASSERT_NE(grid, nullptr);
    const QImage picture = grab(grids.back()->view->GetHandle(), name);
    ASSERT_FALSE(picture.isNull()) << name;
    EXPECT_GT(count_dark(picture, picture.rect()), 200) << name << ": the grid's texts are drawn";
  }
}

}  // namespace
}  // namespace further_browser_clients_test
}  // namespace browsers_test
