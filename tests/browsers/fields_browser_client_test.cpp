// The fields client over small models made through the descriptors: which cells it lets the
// user edit, what a changed cell does to the rest of the field and to the model, the computed
// columns of a joined grid, unification instead of deletion and its undoing, the delete
// refusals, the name template of a new row, and a field typed through the client as the DDL
// generator writes it.

#include "browsers/fields_browser_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/data_objects_types_dialog.h"
#include "dialogs/dot_primary_dialog.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/list_box.h"
#include "gui/select_dialog.h"
#include "model/meta_record_descr.h"
#include "platform/win32/controls.h"
#include "tests/browsers/browser_client_fixture.h"
#include "tests/support/ddl_script_run.h"
#include "tests/support/mariadb_server.h"

namespace browsers_test {
namespace fields_browser_client_test {
namespace {

constexpr int32_t kChar = 92202;     // CHAR(*), at most 255
constexpr int32_t kText = 92203;     // TEXT
constexpr int32_t kDecimal = 92210;  // DECIMAL(,)
constexpr int32_t kOracleVarchar = 90101;
constexpr int32_t kOracleClob = 90112;

// Main-view answers.
constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;
constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;

// The entities and fields every test starts from: REGION's key migrates into CUSTOMER, whose
// key migrates into ORDERS, both over non-identifying relationships.
constexpr int32_t kRegion = 101;
constexpr int32_t kCustomer = 102;
constexpr int32_t kOrders = 103;
constexpr int32_t kRegionCode = 1001;
constexpr int32_t kCustId = 1011;
constexpr int32_t kCustName = 1012;
constexpr int32_t kNote = 1013;
constexpr int32_t kPrice = 1014;
constexpr int32_t kCode = 1015;
constexpr int32_t kOrderNo = 1021;
constexpr int32_t kRegionToCustomer = 201;
constexpr int32_t kCustomerToOrders = 202;

// The sheet's values of a relationship named (and titled) so.
std::vector<std::pair<std::string, std::string>> Named(const std::string& name) {
  return {{"NAME", name}, {"TITLE", name}};
}

class FieldsClientTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    MakeModel();
  }
  virtual void MakeModel() {
    AddEntity(kRegion, "REGION");
    AddEntity(kCustomer, "CUSTOMER");
    AddEntity(kOrders, "ORDERS");
    AddField(kRegion, 1, {kRegionCode, "REGION_CODE", "VARCHAR(*)", 8, 0, true, false, false, "", kVarchar});
    AddField(kCustomer, 1, {kCustId, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kCustomer, 2, {kCustName, "CNAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddField(kCustomer, 3, {kNote, "NOTE", "TEXT", 0, 0, false, true, false, "", kText});
    AddField(kCustomer, 4, {kPrice, "PRICE", "DECIMAL(,)", 10, 2, false, true, false, "", kDecimal});
    AddField(kCustomer, 5, {kCode, "CODE", "CHAR(*)", 10, 0, false, true, false, "", kChar});
    AddField(kOrders, 1, {kOrderNo, "ORDER_NO", "INT", 0, 0, true, false, false, "", kInt});
    AddRelation(kRegionToCustomer, kRegion, kCustomer, '1', {}, Named("R_REGION"));
    AddRelation(kCustomerToOrders, kCustomer, kOrders, '1', {}, Named("R_ORDERS"));
  }

  // The fields client of an entity, loaded as the client factory loads it; with joined columns
  // when the descriptor hands out the display records (the field with its entity and ancestor).
  tRef<tFieldsBrowserClient> Fields(int32_t entityId, bool joined = false) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    fields->SetDisplay(joined);
    return Load(new tFieldsBrowserClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY");
  }

  std::vector<std::string> FieldNames(int32_t entityId) {
    std::vector<std::string> names;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(fields.Get(), record));
      names.emplace_back(field_text(row.Get(), "NAME").Str());
    }
    return names;
  }
  int32_t Rec(int32_t fieldId) { return record_of_id(model.Get(), kSlotFields, fieldId); }
  // A column of the stored field (trimmed), "?" when the field is gone.
  std::string Stored(int32_t fieldId, const char* column) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotFields, fieldId));
    return row ? std::string(field_text(row.Get(), column).Str()) : std::string("?");
  }
  std::string RelationText(int32_t relationId, const char* column) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotRelations, relationId));
    return row ? std::string(field_text(row.Get(), column).Str()) : std::string("?");
  }
  bool Editable(tFieldsBrowserClient* client, int32_t fieldId, const char* column) {
    const int32_t field = client->FindField(column);
    EXPECT_GT(field, 0) << column;
    return client->CanEditCell(Rec(fieldId), field);
  }
  // The client's store of a changed value (what the grid calls when an edit ends).
  bool Put(tFieldsBrowserClient* client, int32_t fieldId, const char* column, const std::string& text) {
    const int32_t field = client->FindField(column);
    EXPECT_GT(field, 0) << column;
    return client->SetCellValue(Rec(fieldId), field, text.c_str());
  }
  std::string Shown(tFieldsBrowserClient* client, int32_t fieldId, const char* column) {
    return Cell(client, Rec(fieldId), column);
  }
  void Answer(std::initializer_list<int32_t> answers) { view->answers = std::deque<int32_t>(answers); }
  void WriteEntity(int32_t entityId, const char* column, const char* value) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), entityId));
    ASSERT_TRUE(entity);
    ASSERT_TRUE(put_field_text(entity.Get(), column, value)) << column;
    entity->Flush();
  }
  // A DDFLD column's meta-dictionary attribute changed as the meta client changes it; the
  // inheritance cache is built again, as before every model open.
  void SetMeta(const char* column, const char* attribute, const char* value) {
    const int32_t number = Table(model_rows::kFld)->FieldNumber(column);
    ASSERT_GT(number, 0) << column;
    tRef<tMetaRecordDescr> meta(new tMetaRecordDescr("DDFLD", number, ""));
    ASSERT_TRUE(meta->PutField(value, meta->FindText(attribute))) << column << " " << attribute;
    meta->Flush();
    metaAgent->BuildColumnCache();
  }
  // Two more identifying ways from REGION into SHELF beside SHELF's own: SHELF then holds the
  // migrated REGION_CODE once per way (as REGION_CODE, then under the copies' names).
  int32_t MakeShelfWithCopies(int32_t ways) {
    const int32_t shelf = 110;
    AddEntity(shelf, "SHELF");
    AddField(shelf, 1, {1101, "SHELF_NO", "INT", 0, 0, true, false, false, "", kInt});
    int32_t relation = 210;
    for (int32_t way = 1; way < ways; ++way) {
      const int32_t middle = 110 + way;
      const std::string name = "STORE" + std::to_string(way);
      AddEntity(middle, name);
      AddField(middle, 1,
               {1100 + 10 * way + 5, (name + "_NO").c_str(), "INT", 0, 0, true, false, false, "", kInt});
      AddRelation(relation++, kRegion, middle, '2', {}, Named("R_" + name));
      AddRelation(relation++, middle, shelf, '2', {}, Named("R_" + name + "_SHELF"));
    }
    AddRelation(relation, kRegion, shelf, '2', {}, Named("R_DIRECT"));
    return shelf;
  }
  // The entity's fields that descend from REGION_CODE.
  std::vector<int32_t> RegionCopies(int32_t entityId) {
    std::vector<int32_t> ids;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (field && field->GetAncestorId() == kRegionCode) ids.push_back(field->GetId());
    }
    return ids;
  }
  int32_t LinkCount(int32_t fieldId) {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model.Get(), fieldId));
    int32_t count = 0;
    for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) ++count;
    return count;
  }
};

// ---------------------------------------------------------------------------------------------
// Read-only cells

TEST_F(FieldsClientTest, EachColumnIsEditableByTheFieldsState) {
  // A virtual field, a redundant one and one with a default of the model's.
  const int32_t virtualId = 1041;
  const int32_t redundantId = 1042;
  AddField(kCustomer, 6, {virtualId, "VIRT", "VARCHAR(*)", 10, 0, false, true, false, "", kVarchar});
  AddField(kCustomer, 7, {redundantId, "REDUN", "VARCHAR(*)", 10, 0, false, true, false, "", kVarchar});
  const int32_t byDefault =
      AddObject(model->GetDefaultsDescr(), {{"NAME", "D_ZERO"}, {"TYPE", "D"}, {"CODE", "0"}});
  const int32_t rule =
      AddObject(model->GetRulesDescr(), {{"NAME", "R_POSITIVE"}, {"TYPE", "C"}, {"CODE", "> 0"}});
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  ASSERT_TRUE(Put(client.Get(), virtualId, "LOGICAL", "T"));
  ASSERT_TRUE(Put(client.Get(), redundantId, "REDUNDANT", "T"));
  ASSERT_TRUE(Put(client.Get(), kCode, "I_DEFAULT", std::to_string(byDefault)));
  ASSERT_TRUE(Put(client.Get(), kPrice, "I_RULE", std::to_string(rule)));
  const int32_t migrated = FieldId(kCustomer, "REGION_CODE");
  ASSERT_GT(migrated, 0);

  struct tCase {
    const char* what;
    int32_t field;
    const char* column;
    bool editable;
  };
  const tCase cases[] = {
      {"the type follows the domain", kCustName, "TYPE", false},
      {"a length the type takes", kCustName, "LEN", true},
      {"a length the type fixes", kCustId, "LEN", false},
      {"decimals the type fixes", kCustName, "DEC", false},
      {"decimals the type takes", kPrice, "DEC", true},
      {"a migrated field's length, inherited always, still by its type", migrated, "LEN", true},
      {"a migrated field's domain, inherited always, still by its type", migrated, "I_DOMAIN", true},
      {"a key of an indexable type", kCustName, "P_KEY", true},
      {"a virtual field is no key", virtualId, "P_KEY", false},
      {"a redundant field is no key", redundantId, "P_KEY", false},
      {"a migrated field over a relationship that closes no cycle", migrated, "P_KEY", true},
      {"a key is never null", kCustId, "NULL", false},
      {"a plain field may be null", kCustName, "NULL", true},
      {"a key of the entity's own is not virtual", kCustId, "LOGICAL", false},
      {"a plain field may be virtual", kCustName, "LOGICAL", true},
      {"a redundant field is not virtual", redundantId, "LOGICAL", false},
      {"a key is not redundant", kCustId, "REDUNDANT", false},
      {"a virtual field is not redundant", virtualId, "REDUNDANT", false},
      {"a plain field may be redundant", kCustName, "REDUNDANT", true},
      {"an INT counts", kCustId, "COUNTER", true},
      {"a VARCHAR does not count", kCustName, "COUNTER", false},
      {"an expression without rule where rules are not supported", kCustName, "RULE_EXP", true},
      {"an expression beside a rule", kPrice, "RULE_EXP", false},
      {"a default value without a model default", kCustName, "E_DEFAULT", true},
      {"a default value beside a model default", kCode, "E_DEFAULT", false},
      {"a rule where the system has no check constraints of the model", kCustName, "I_RULE", true},
      {"key attributes of a field that is no object", kCustId, "PK_O_ATTR", false},
      {"any other column", kCustName, "NAME", true},
  };
  for (const tCase& test : cases)
    EXPECT_EQ(Editable(client.Get(), test.field, test.column), test.editable) << test.what;

  // A migrated key may be made virtual (it stays the relationship's).
  ASSERT_TRUE(Put(client.Get(), migrated, "P_KEY", "T"));
  EXPECT_TRUE(Editable(client.Get(), migrated, "LOGICAL")) << "a migrated key";
  EXPECT_FALSE(Editable(client.Get(), migrated, "NULL")) << "a migrated key";

  client->SetReadOnly(true);
  EXPECT_FALSE(Editable(client.Get(), kCustName, "NAME")) << "a read-only client";
}

TEST_F(FieldsClientTest, AKeyThatWouldCloseACycleOfIdentifyingRelationshipsCannotBeSet) {
  // CUSTOMER -> CUSTOMER_NOTE identifying, CUSTOMER_NOTE -> CUSTOMER not: a key over the second
  // would make it identifying too, a cycle.
  AddEntity(104, "CUSTOMER_NOTE");
  AddField(104, 1, {1031, "NOTE_NO", "INT", 0, 0, true, false, false, "", kInt});
  AddRelation(203, kCustomer, 104, '2', {}, Named("R_NOTES"));
  AddRelation(204, 104, kCustomer, '1', {}, Named("R_LAST_NOTE"));
  const int32_t back = FieldId(kCustomer, "NOTE_NO");
  ASSERT_GT(back, 0);
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  EXPECT_FALSE(Editable(client.Get(), back, "P_KEY"));
  EXPECT_TRUE(Editable(client.Get(), FieldId(kCustomer, "REGION_CODE"), "P_KEY"));
  // A key already is one: taking it back closes nothing.
  EXPECT_TRUE(Editable(client.Get(), kCustId, "P_KEY"));
}

TEST_F(FieldsClientTest, ANumberBasedEntitysFieldsAreNoKeys) {
  WriteEntity(kOrders, "NUMBASED", "T");
  tRef<tFieldsBrowserClient> client = Fields(kOrders);
  EXPECT_FALSE(Editable(client.Get(), kOrderNo, "P_KEY"));
  EXPECT_FALSE(Editable(client.Get(), FieldId(kOrders, "CUST_ID"), "P_KEY"));
}

TEST_F(FieldsClientTest, MetaDictionaryMarksMakeColumnsReadOnlyForAttachedAndMigratedFields) {
  SetMeta("NAME", "READ_ONLY", "T");
  SetMeta("COMMENTS", "INHERIT", "A");
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  const int32_t migrated = FieldId(kCustomer, "REGION_CODE");
  EXPECT_TRUE(Editable(client.Get(), kCustName, "NAME")) << "READ_ONLY counts for attached entities only";
  EXPECT_FALSE(Editable(client.Get(), migrated, "COMMENTS")) << "always inherited from the ancestor";
  EXPECT_TRUE(Editable(client.Get(), kCustName, "COMMENTS")) << "a field without ancestor";
  EXPECT_TRUE(Editable(client.Get(), migrated, "LEN")) << "length goes by its type";
  WriteEntity(kCustomer, "ATTACHED", "T");
  EXPECT_FALSE(Editable(client.Get(), kCustName, "NAME"));
  EXPECT_FALSE(Editable(client.Get(), kCustId, "NAME"));
  EXPECT_TRUE(Editable(client.Get(), kCustName, "TITLE")) << "a column the meta dictionary leaves open";
}

// ---------------------------------------------------------------------------------------------
// Display values and look-up lists

TEST_F(FieldsClientTest, CellsShowTypesChecksAndLengthsByName) {
  const int32_t rule =
      AddObject(model->GetRulesDescr(),
                {{"NAME", "POSITIVE"}, {"TITLE", "Positive"}, {"TYPE", "C"}, {"CODE", "PRICE > 0"}});
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  ASSERT_TRUE(Put(client.Get(), kPrice, "I_RULE", std::to_string(rule)));
  EXPECT_EQ(client->FindField("I_TYPE"), 0) << "the base type is not offered as a column";
  EXPECT_EQ(Shown(client.Get(), kCustName, "I_DOMAIN"), "VARCHAR(*)");
  EXPECT_EQ(Shown(client.Get(), kCustId, "I_DOMAIN"), "INT");
  EXPECT_EQ(Shown(client.Get(), kPrice, "I_RULE"), "Positive");
  EXPECT_EQ(Shown(client.Get(), kPrice, "RULE_EXP"), "PRICE > 0") << "the rule's code";
  EXPECT_EQ(Shown(client.Get(), kCustName, "I_RULE"), "");
  EXPECT_EQ(Shown(client.Get(), kNote, "LEN"), "") << "a TEXT has no length of its own";
  EXPECT_EQ(Shown(client.Get(), kCustName, "LEN"), "40");

  // The editor opens on the stored identifier and offers the system's types by name.
  tTableBrowser* grid = Attach(client.Get());
  const int32_t domainField = client->FindField("I_DOMAIN");
  ASSERT_TRUE(OpenEditor(grid, Rec(kCustName), domainField));
  tXbaseBrowserField* description = client->GetFieldDescription(domainField);
  tString value;
  description->kind->GetEditorValue(value);
  EXPECT_EQ(std::string(tString(value.Trim()).Str()), std::to_string(kVarchar));
  const tStrStr offered(description->values);
  std::vector<std::string> names;
  for (int32_t pair = 1; pair <= offered.Count() / 2; ++pair)
    names.emplace_back(tString(offered.Field(2 * pair)).Str());
  EXPECT_EQ(names.size(), 42u) << "the MYSQL 5 base types";
  EXPECT_EQ(names.front(), "VARCHAR(*)");
  EXPECT_TRUE(client->EndCellEdit(true, false));
}

// ---------------------------------------------------------------------------------------------
// Changed values: names

TEST_F(FieldsClientTest, ANameMustSuitTheSystemBeNewInTheEntityAndFitItsLength) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  // A title of its own, so that no case is about a title following the name.
  ASSERT_TRUE(Put(client.Get(), kCustName, "TITLE", "Name"));
  struct tCase {
    const char* what;
    std::string name;
    bool stored;
    std::string warning;
  };
  const std::string longest(64, 'N');
  const tCase cases[] = {
      {"a blank breaks the naming rule", "FULL NAME", false, catalog_text(IDS_FIELDS_INVALID_NAME)},
      {"another field's name", "note", false, "Field named 'note' already exists in the Entity"},
      {"longer than the system's names", longest + "X", false,
       "A field name holds at most 64 characters here: '" + longest + "X' is longer."},
      {"as long as the system's names", longest, true, ""},
      {"its own name in other letters", "cname", true, ""},
  };
  for (const tCase& test : cases) {
    view->boxes.clear();
    const std::string before = Stored(kCustName, "NAME");
    EXPECT_EQ(Put(client.Get(), kCustName, "NAME", test.name), test.stored) << test.what;
    EXPECT_EQ(Stored(kCustName, "NAME"), test.stored ? test.name : before) << test.what;
    EXPECT_EQ(Asked(),
              test.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{test.warning})
        << test.what;
  }
}

TEST_F(FieldsClientTest, AKeyWordIsStoredOnlyWhenTheUserConfirmsIt) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  {
    tScriptedMessageBoxes answers({IDNO});
    EXPECT_FALSE(Put(client.Get(), kCustName, "NAME", "SELECT"));
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_NE(answers.Shown()[0].text.find("'SELECT' is an MYSQL 5 Key Word"), std::string::npos);
  }
  EXPECT_EQ(Stored(kCustName, "NAME"), "CNAME");
  {
    tScriptedMessageBoxes answers({IDYES, IDNO});
    EXPECT_TRUE(Put(client.Get(), kCustName, "NAME", "SELECT"));
  }
  EXPECT_EQ(Stored(kCustName, "NAME"), "SELECT");
  EXPECT_EQ(Stored(kCustName, "TITLE"), "SELECT") << "the title followed the name";
}

// ---------------------------------------------------------------------------------------------
// Changed values: domain, length, key, virtual, rules and defaults

TEST_F(FieldsClientTest, AChosenBaseTypeIsAppliedWithItsLengthAndCounter) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  ASSERT_TRUE(Put(client.Get(), kCustId, "COUNTER", "T"));
  ASSERT_TRUE(Put(client.Get(), kCustId, "I_DOMAIN", std::to_string(kVarchar)));
  EXPECT_EQ(Stored(kCustId, "I_DOMAIN"), std::to_string(kVarchar));
  EXPECT_EQ(Stored(kCustId, "I_TYPE"), std::to_string(kVarchar));
  EXPECT_EQ(Stored(kCustId, "COUNTER"), "F") << "a VARCHAR does not count";
  EXPECT_EQ(Stored(kCustId, "IS_OBJECT"), "F");
  // A length the new type cannot hold is cut to its longest.
  ASSERT_TRUE(Put(client.Get(), kCustName, "LEN", "300"));
  ASSERT_TRUE(Put(client.Get(), kCustName, "I_DOMAIN", std::to_string(kChar)));
  EXPECT_EQ(Stored(kCustName, "I_TYPE"), std::to_string(kChar));
  EXPECT_EQ(Stored(kCustName, "LEN"), "255");
  EXPECT_TRUE(Asked().empty());
}

TEST_F(FieldsClientTest, AChosenDomainGivesItsTypeAndLength) {
  const int32_t email = AddObject(model->GetDomainsDescr(), {{"D_NAME", "EMAIL_T"}, {"CATEGORY", "1"}});
  {
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(email)));
    ASSERT_TRUE(domain && domain->CopyTypeFrom(kVarchar));
    ASSERT_TRUE(put_field_text(domain.Get(), "LEN", "80"));
    domain->Flush();
  }
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  ASSERT_TRUE(Put(client.Get(), kNote, "I_DOMAIN", std::to_string(email)));
  EXPECT_EQ(Stored(kNote, "I_DOMAIN"), std::to_string(email));
  EXPECT_EQ(Stored(kNote, "I_TYPE"), std::to_string(kVarchar));
  EXPECT_EQ(Stored(kNote, "LEN"), "80");
  EXPECT_EQ(Shown(client.Get(), kNote, "I_DOMAIN"), "EMAIL_T");
}

TEST_F(FieldsClientTest, ALengthAboveTheTypesLongestIsRefused) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  EXPECT_FALSE(Put(client.Get(), kCode, "LEN", "256"));
  EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(IDS_FIELDS_INVALID_LENGTH)});
  EXPECT_EQ(Stored(kCode, "LEN"), "10");
  EXPECT_TRUE(Put(client.Get(), kCode, "LEN", "255"));
  EXPECT_EQ(Stored(kCode, "LEN"), "255");
}

// What the user types into LEN or DEC is read as a whole number within the field's bounds: a
// length of at least 1 and at most the type's longest, decimals from 0 to the length. Anything
// else is refused with its reason, and the field keeps its length and decimals.
TEST_F(FieldsClientTest, ImpossibleLengthsAndDecimalsAreRefusedWithTheirReason) {
  const std::string badLength = catalog_text(IDS_FIELDS_INVALID_LENGTH);
  const std::string notANumber = catalog_text(38906);
  const std::string pastLength = catalog_text(38909);
  struct tCase {
    int32_t fieldId;
    const char* column;
    const char* typed;
    std::string refusal;
  };
  const tCase cases[] = {
      {kCode, "LEN", "-5", badLength},     {kCode, "LEN", "-1", badLength},
      {kCode, "LEN", "0", badLength},      {kCode, "LEN", "abc", notANumber},
      {kCode, "LEN", "12abc", notANumber}, {kCode, "LEN", "2.5", notANumber},
      {kCode, "LEN", "256", badLength},    {kCode, "LEN", "99999999999", notANumber},
      {kPrice, "DEC", "-2", pastLength},   {kPrice, "DEC", "12", pastLength},
      {kPrice, "DEC", "x", notANumber},    {kPrice, "LEN", "1", pastLength},
      {kPrice, "LEN", "0", badLength},     {kPrice, "LEN", "--3", notANumber},
  };
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.column) + " '" + test.typed + "'");
    view->boxes.clear();
    EXPECT_FALSE(Put(client.Get(), test.fieldId, test.column, test.typed));
    EXPECT_EQ(Asked(), std::vector<std::string>{test.refusal});
    EXPECT_EQ(Stored(test.fieldId, "LEN"), "10");
    EXPECT_EQ(Stored(test.fieldId, "DEC"), test.fieldId == kPrice ? "2" : "0");
  }
  // The bounds themselves are taken.
  view->boxes.clear();
  EXPECT_TRUE(Put(client.Get(), kPrice, "DEC", "10"));
  EXPECT_TRUE(Put(client.Get(), kPrice, "DEC", "0"));
  EXPECT_TRUE(Put(client.Get(), kPrice, "LEN", " 1 "));
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(Stored(kPrice, "LEN"), "1");
}

TEST_F(FieldsClientTest, ATypeTheListDoesNotOfferIsRefused) {
  const int32_t address = AddObject(model->GetDataObjectsTypeDescr(), {{"NAME", "ADDRESS_T"}});
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  struct tCase {
    const char* what;
    int32_t id;
  };
  const tCase cases[] = {{"a base type of another system", kOracleVarchar},
                         {"no type at all", 12345},
                         {"a data object type where the system has none", object_type_id_to_ref(address)}};
  for (const tCase& test : cases) {
    view->boxes.clear();
    EXPECT_FALSE(Put(client.Get(), kCustName, "I_DOMAIN", std::to_string(test.id))) << test.what;
    EXPECT_EQ(Stored(kCustName, "I_DOMAIN"), std::to_string(kVarchar)) << test.what;
    EXPECT_EQ(Asked(), std::vector<std::string>{"'" + std::to_string(test.id) +
                                                "' is not one of the types offered for this field."})
        << test.what;
  }
}

TEST_F(FieldsClientTest, AnotherTypeThanTheAncestorsIsAskedFor) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  const int32_t migrated = FieldId(kCustomer, "REGION_CODE");
  Answer({kCancel});
  EXPECT_FALSE(Put(client.Get(), migrated, "I_DOMAIN", std::to_string(kInt)));
  EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(IDS_FIELDS_ANCESTOR_TYPE)});
  EXPECT_EQ(Stored(migrated, "I_DOMAIN"), std::to_string(kVarchar));
  // The ancestor's own type is no question.
  view->boxes.clear();
  EXPECT_TRUE(Put(client.Get(), migrated, "I_DOMAIN", std::to_string(kVarchar)));
  EXPECT_TRUE(Asked().empty());
  Answer({kOk});
  EXPECT_TRUE(Put(client.Get(), migrated, "I_DOMAIN", std::to_string(kInt)));
  EXPECT_EQ(Stored(migrated, "I_TYPE"), std::to_string(kInt));
}

TEST_F(FieldsClientTest, AKeyMigratesOverTheExistingRelationshipAndIsTakenBack) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  ASSERT_EQ(Stored(kCustName, "NULL"), "T");
  ASSERT_TRUE(Put(client.Get(), kCustName, "P_KEY", "T"));
  EXPECT_EQ(Stored(kCustName, "P_KEY"), "T");
  EXPECT_EQ(Stored(kCustName, "NULL"), "F") << "a key is not null";
  EXPECT_EQ(FieldNames(kOrders), (std::vector<std::string>{"ORDER_NO", "CUST_ID", "CNAME"}));
  ASSERT_TRUE(Put(client.Get(), kCustName, "P_KEY", "F"));
  EXPECT_EQ(FieldNames(kOrders), (std::vector<std::string>{"ORDER_NO", "CUST_ID"}));
  EXPECT_EQ(Stored(kCustName, "P_KEY"), "F");
}

TEST_F(FieldsClientTest, AVirtualKeyIsAskedForAndTheRelationshipsFollowTheFlag) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  Answer({kCancel});
  EXPECT_FALSE(Put(client.Get(), kCustId, "LOGICAL", "T"));
  EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(IDS_FIELDS_LOGICAL_KEY)});
  EXPECT_NE(Stored(kCustId, "LOGICAL"), "T");
  EXPECT_EQ(Stored(kCustId, "P_KEY"), "T");
  Answer({kOk});
  EXPECT_TRUE(Put(client.Get(), kCustId, "LOGICAL", "T"));
  EXPECT_EQ(Stored(kCustId, "LOGICAL"), "T");
  EXPECT_EQ(Stored(kCustId, "P_KEY"), "F");
  EXPECT_EQ(FieldNames(kOrders), (std::vector<std::string>{"ORDER_NO"})) << "the key left the children";

  // A migrated field made virtual takes its relationship out of normal form, and back.
  const int32_t migrated = FieldId(kCustomer, "REGION_CODE");
  ASSERT_EQ(RelationText(kRegionToCustomer, "NORMAL"), "T");
  ASSERT_TRUE(Put(client.Get(), migrated, "LOGICAL", "T"));
  EXPECT_EQ(RelationText(kRegionToCustomer, "NORMAL"), "F");
  ASSERT_TRUE(Put(client.Get(), migrated, "LOGICAL", "F"));
  EXPECT_EQ(RelationText(kRegionToCustomer, "NORMAL"), "T");
}

TEST_F(FieldsClientTest, AChosenRuleOrDefaultReplacesTheFieldsOwnExpression) {
  const int32_t rule =
      AddObject(model->GetRulesDescr(), {{"NAME", "POSITIVE"}, {"TYPE", "C"}, {"CODE", "> 0"}});
  const int32_t byDefault =
      AddObject(model->GetDefaultsDescr(), {{"NAME", "D_ONE"}, {"TYPE", "D"}, {"CODE", "1"}});
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  ASSERT_TRUE(Put(client.Get(), kPrice, "RULE_EXP", "PRICE < 100"));
  ASSERT_TRUE(Put(client.Get(), kPrice, "E_DEFAULT", "5"));
  ASSERT_TRUE(Put(client.Get(), kPrice, "I_RULE", "0"));
  EXPECT_EQ(Stored(kPrice, "RULE_EXP"), "PRICE < 100") << "no rule chosen keeps the expression";
  ASSERT_TRUE(Put(client.Get(), kPrice, "I_RULE", std::to_string(rule)));
  ASSERT_TRUE(Put(client.Get(), kPrice, "I_DEFAULT", std::to_string(byDefault)));
  EXPECT_EQ(Stored(kPrice, "RULE_EXP"), "");
  EXPECT_EQ(Stored(kPrice, "E_DEFAULT"), "");
  EXPECT_EQ(Shown(client.Get(), kPrice, "I_DEFAULT"), "D_ONE") << "by name, without a title";
  EXPECT_EQ(Shown(client.Get(), kPrice, "E_DEFAULT"), "1");
}

// ---------------------------------------------------------------------------------------------
// The computed columns and the split of a unified field

TEST_F(FieldsClientTest, OnlyAJoinedGridHasTheRelationsFkAndSplitColumns) {
  tRef<tFieldsBrowserClient> plain = Fields(kCustomer);
  EXPECT_EQ(plain->FindField("Relations"), 0);
  EXPECT_EQ(plain->FindField("Fk"), 0);
  EXPECT_EQ(plain->FindField("Split"), 0);

  tRef<tFieldsBrowserClient> joined = Fields(kCustomer, true);
  const std::vector<std::string> names = ColumnNames(joined.Get());
  auto at = [&names](const std::string& name) {
    for (size_t position = 0; position < names.size(); ++position)
      if (names[position] == name) return static_cast<int32_t>(position) + 1;
    return 0;
  };
  int32_t firstJoined = 0;
  for (size_t position = 0; position < names.size() && firstJoined == 0; ++position)
    if (names[position].find("->") != std::string::npos) firstJoined = static_cast<int32_t>(position) + 1;
  ASSERT_GT(firstJoined, 0);
  EXPECT_EQ(at("Relations"), firstJoined - 3);
  EXPECT_EQ(at("Fk"), firstJoined - 2);
  EXPECT_EQ(at("Split"), firstJoined - 1);
  EXPECT_EQ(joined->GetFieldTitle(at("Relations")), tString("Relationship(s)"));

  const int32_t migrated = FieldId(kCustomer, "REGION_CODE");
  EXPECT_EQ(Shown(joined.Get(), migrated, "Fk"), "T");
  EXPECT_EQ(Shown(joined.Get(), migrated, "Relations"), "R_REGION");
  EXPECT_EQ(Shown(joined.Get(), migrated, "Split"), "") << "not unified";
  EXPECT_FALSE(Editable(joined.Get(), migrated, "Split"));
  EXPECT_EQ(Shown(joined.Get(), kCustName, "Fk"), "F");
  EXPECT_EQ(Shown(joined.Get(), kCustName, "Relations"), "");
  EXPECT_FALSE(Editable(joined.Get(), migrated, "Relations"));
  EXPECT_FALSE(Editable(joined.Get(), migrated, "Entity->NAME")) << "a joined column";
}

TEST_F(FieldsClientTest, AFieldUnifiedWithItsOwnParentShowsSelfAndSplitsAgain) {
  // A recursive relationship gives CUSTOMER a copy of its own key, which is unified with it.
  AddRelation(205, kCustomer, kCustomer, '1', {}, Named("R_REFERRER"));
  const std::vector<std::string> before = FieldNames(kCustomer);
  ASSERT_EQ(before.size(), 7u);
  const int32_t copy = FieldId(kCustomer, before.back());
  tRef<tFieldsBrowserClient> joined = Fields(kCustomer, true);
  Answer({kYes});
  ASSERT_TRUE(joined->RemoveRecord(Rec(copy)));
  EXPECT_EQ(Asked(), std::vector<std::string>{"Unify '" + before.back() + "' with 'CUST_ID'"});
  EXPECT_EQ(FieldNames(kCustomer).size(), 6u);
  EXPECT_EQ(Shown(joined.Get(), kCustId, "Relations"), "self, R_REFERRER");
  EXPECT_EQ(Shown(joined.Get(), kCustId, "Split"), "No");
  EXPECT_TRUE(Editable(joined.Get(), kCustId, "Split"));
  EXPECT_TRUE(joined->IsRecordLinked(Rec(kCustId)));

  // "N" changes nothing; "Y" asks, and Cancel keeps the unification.
  view->boxes.clear();
  EXPECT_TRUE(Put(joined.Get(), kCustId, "Split", "N"));
  EXPECT_TRUE(Asked().empty());
  Answer({kCancel});
  EXPECT_TRUE(Put(joined.Get(), kCustId, "Split", "Y"));
  EXPECT_EQ(Asked(), std::vector<std::string>{"Split unification of 'CUST_ID' from its parent 'CUST_ID' ?"});
  EXPECT_EQ(FieldNames(kCustomer).size(), 6u);
  Answer({kOk});
  EXPECT_TRUE(Put(joined.Get(), kCustId, "Split", "Y"));
  EXPECT_EQ(FieldNames(kCustomer).size(), 7u) << "the link has a field of its own again";
  EXPECT_EQ(Shown(joined.Get(), kCustId, "Split"), "");
  EXPECT_FALSE(joined->IsRecordLinked(Rec(kCustId)));
}

TEST_F(FieldsClientTest, TwoParentsAreSplitOnOneQuestionMoreOnAPickList) {
  const int32_t shelf = MakeShelfWithCopies(3);
  std::vector<int32_t> copies = RegionCopies(shelf);
  ASSERT_EQ(copies.size(), 3u);
  tRef<tFieldsBrowserClient> joined = Fields(shelf, true);
  // Two copies unified into the first: it has three parents.
  Answer({kYes});
  {
    tModalScripts picks({[](tDialog& dialog) {
      auto& select = static_cast<tSelectDialog&>(dialog);
      select.GetListBox()->SetSelection(1);
      select.GetButton(1)->Click();
    }});
    ASSERT_TRUE(joined->RemoveRecord(Rec(copies[1])));
    ASSERT_TRUE(joined->RemoveRecord(Rec(copies[2])));
  }
  ASSERT_EQ(RegionCopies(shelf).size(), 1u);
  const int32_t unified = RegionCopies(shelf)[0];
  ASSERT_EQ(LinkCount(unified), 3);

  // Three parents: the pick list names them; the one chosen gets a field of its own.
  std::vector<std::string> offered;
  std::string caption;
  {
    tModalScripts picks({[&](tDialog& dialog) {
      auto& select = static_cast<tSelectDialog&>(dialog);
      caption = dialog.GetText().Str();
      for (int32_t item = 1; item <= select.GetItemCount(); ++item)
        offered.emplace_back(select.GetItemText(item).Str());
      select.GetListBox()->SetSelection(2);
      select.GetButton(1)->Click();
    }});
    EXPECT_TRUE(Put(joined.Get(), unified, "Split", "Y"));
  }
  EXPECT_EQ(caption, "Split unification of 'REGION_CODE' parent:");
  EXPECT_EQ(offered.size(), 3u);
  // The chosen link and the two others are held by two fields now.
  copies = RegionCopies(shelf);
  ASSERT_EQ(copies.size(), 2u);
  std::vector<int32_t> counts = {LinkCount(copies[0]), LinkCount(copies[1])};
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
  const int32_t twoParents = LinkCount(copies[0]) == 2 ? copies[0] : copies[1];

  // Two parents: one OK/Cancel question that names both.
  view->boxes.clear();
  Answer({kOk});
  EXPECT_TRUE(Put(joined.Get(), twoParents, "Split", "Y"));
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(
      Asked()[0].rfind("Split unification of '" + Stored(twoParents, "TITLE") + "' from its parents '", 0),
      0u)
      << Asked()[0];
  copies = RegionCopies(shelf);
  ASSERT_EQ(copies.size(), 3u);
  for (int32_t copy : copies) EXPECT_EQ(LinkCount(copy), 1);
}

// ---------------------------------------------------------------------------------------------
// Deleting: unification instead, and the refusals

TEST_F(FieldsClientTest, AFieldWithOneTwinIsUnifiedOnYesAndKeptOnNo) {
  const int32_t shelf = MakeShelfWithCopies(2);
  const std::vector<int32_t> copies = RegionCopies(shelf);
  ASSERT_EQ(copies.size(), 2u);
  tRef<tFieldsBrowserClient> client = Fields(shelf);
  const std::string second = Stored(copies[1], "TITLE");
  Answer({kNo});
  EXPECT_FALSE(client->RemoveRecord(Rec(copies[1])));
  EXPECT_EQ(Asked(), std::vector<std::string>{"Unify '" + second + "' with 'REGION_CODE'"});
  EXPECT_EQ(RegionCopies(shelf), copies) << "No keeps the field";
  Answer({kYes});
  EXPECT_TRUE(client->RemoveRecord(Rec(copies[1])));
  EXPECT_EQ(RegionCopies(shelf), std::vector<int32_t>{copies[0]});
  EXPECT_EQ(LinkCount(copies[0]), 2);
  EXPECT_EQ(Stored(copies[0], "P_KEY"), "T");
}

TEST_F(FieldsClientTest, AFieldWithTwoTwinsOffersThemOnAPickList) {
  const int32_t shelf = MakeShelfWithCopies(3);
  const std::vector<int32_t> copies = RegionCopies(shelf);
  ASSERT_EQ(copies.size(), 3u);
  tRef<tFieldsBrowserClient> client = Fields(shelf);
  std::vector<std::string> offered;
  std::string caption;
  auto look = [&](tDialog& dialog) {
    auto& select = static_cast<tSelectDialog&>(dialog);
    caption = dialog.GetText().Str();
    offered.clear();
    for (int32_t item = 1; item <= select.GetItemCount(); ++item)
      offered.emplace_back(select.GetItemText(item).Str());
  };
  {
    tModalScripts picks({[&](tDialog& dialog) {
      look(dialog);
      static_cast<tSelectDialog&>(dialog).GetButton(2)->Click();
    }});
    EXPECT_FALSE(client->RemoveRecord(Rec(copies[0])));
  }
  EXPECT_EQ(caption, "Unify 'REGION_CODE' with:");
  EXPECT_EQ(offered, (std::vector<std::string>{Stored(copies[1], "TITLE"), Stored(copies[2], "TITLE")}));
  EXPECT_EQ(RegionCopies(shelf), copies) << "Cancel keeps the field";
  {
    tModalScripts picks({[&](tDialog& dialog) {
      look(dialog);
      auto& select = static_cast<tSelectDialog&>(dialog);
      select.GetListBox()->SetSelection(2);
      select.GetButton(1)->Click();
    }});
    EXPECT_TRUE(client->RemoveRecord(Rec(copies[0])));
  }
  EXPECT_EQ(RegionCopies(shelf), (std::vector<int32_t>{copies[1], copies[2]}));
  EXPECT_EQ(LinkCount(copies[2]), 2) << "the chosen twin took the links";
}

TEST_F(FieldsClientTest, DeletingIsRefusedWithTheReasonOrConfirmed) {
  struct tCase {
    const char* what;
    int32_t entity;
    const char* entityColumn;  // set to "T" first
    uint32_t reason;
    std::function<int32_t()> field;
  };
  const tCase cases[] = {
      {"a migrated field that is not unified", kOrders, nullptr, IDS_CANNOT_DELETE_FOREIGN_KEY,
       [&] { return FieldId(kOrders, "CUST_ID"); }},
      {"a field of an attached entity", kCustomer, "ATTACHED", IDS_CANNOT_DELETE_ATTACHED_FIELD,
       [] { return kNote; }},
      {"the key of a number-based entity (its numerator)", kRegion, "NUMBASED",
       IDS_CANNOT_DELETE_NUMERATOR_KEY,
       [&] {
         tRef<tEntityDescr> region(new_entity_by_id(model.Get(), kRegion));
         tRef<tFieldDescr> key(region ? region->GetSurrogateKeyField() : nullptr);
         return key ? key->GetId() : 0;
       }},
  };
  for (const tCase& test : cases) {
    if (test.entityColumn != nullptr) WriteEntity(test.entity, test.entityColumn, "T");
    const int32_t field = test.field();
    ASSERT_GT(field, 0) << test.what;
    tRef<tFieldsBrowserClient> client = Fields(test.entity);
    tScriptedMessageBoxes shown;
    EXPECT_FALSE(client->RemoveRecord(Rec(field))) << test.what;
    ASSERT_EQ(shown.Shown().size(), 1u) << test.what;
    EXPECT_EQ(shown.Shown()[0].text, catalog_text(test.reason)) << test.what;
    EXPECT_NE(Stored(field, "NAME"), "?") << test.what;
    if (test.entityColumn != nullptr) WriteEntity(test.entity, test.entityColumn, "F");
  }
  // A plain field goes after its own question.
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  view->boxes.clear();
  Answer({kOk});
  EXPECT_TRUE(client->RemoveRecord(Rec(kCode)));
  EXPECT_EQ(Asked(), std::vector<std::string>{"Delete Field 'CODE' ?"});
  EXPECT_EQ(Stored(kCode, "NAME"), "?");
}

// ---------------------------------------------------------------------------------------------
// New rows and the DDL of a typed field

TEST_F(FieldsClientTest, ANewFieldIsNamedByTheModelsTemplate) {
  model->PutSetting("FLD_N_TMPL", "%t_F%n");
  tRef<tFieldsBrowserClient> client = Fields(kOrders);
  const int32_t record = client->NewRecord();
  ASSERT_GT(record, 0);
  EXPECT_EQ(Cell(client.Get(), record, "NAME"), "ORDERS_F3");
  EXPECT_EQ(Cell(client.Get(), record, "TITLE"), "ORDERS_F3");
}

TEST_F(FieldsClientTest, AFieldTypedThroughTheGridIsAColumnOfTheScript) {
  tRef<tFieldsBrowserClient> client = Fields(kOrders);
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = client->NewRecord();
  ASSERT_GT(record, 0);
  ASSERT_TRUE(EditCell(grid, record, "NAME", "EMAIL"));
  ASSERT_TRUE(EditCell(grid, record, "I_DOMAIN", "VARCHAR(*)")) << "the type is chosen by its name";
  ASSERT_TRUE(EditCell(grid, record, "LEN", "40"));
  ASSERT_TRUE(EditCell(grid, record, "P_KEY", TrueText));
  ASSERT_TRUE(grid->CommitEdit(false));
  client->Flush();
  EXPECT_TRUE(Asked().empty()) << testing::PrintToString(Asked());

  const std::string file = temp / "orders.sql";
  std::filesystem::remove(file);
  const ddl_script_run::tRunResult run = ddl_script_run::write_script(Engine(), model.Get(), file);
  ASSERT_TRUE(run.ok) << run.failedSection << ": " << run.message;
  const std::string script = read_file(file);
  EXPECT_NE(script.find("  `EMAIL` VARCHAR(40) NOT NULL,\n"), std::string::npos) << script;
  EXPECT_NE(script.find("PRIMARY KEY (`ORDER_NO`, `EMAIL`)"), std::string::npos) << script;

  // The server creates the column as typed.
  mariadb_test::tMariaDbServer& server = mariadb_test::tMariaDbServer::Shared();
  if (!server.Available()) {
    if (!server.IsMissingPackage()) ADD_FAILURE() << server.SkipReason();
    GTEST_SKIP() << "MariaDB part skipped: " << server.SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server.CreateDatabase("fields_client", output)) << output;
  ASSERT_TRUE(server.RunScript("fields_client", file, output)) << output << "\n" << script;
  ASSERT_TRUE(
      server.Query("fields_client",
                   "SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_KEY FROM information_schema.COLUMNS "
                   "WHERE TABLE_SCHEMA = 'fields_client' AND TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'EMAIL'",
                   output))
      << output;
  EXPECT_EQ(output, "EMAIL\tvarchar(40)\tNO\tPRI\n");
}

TEST_F(FieldsClientTest, TheNameEditorTakesNoMoreThanTheSystemsLongestName) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  tTableBrowser* grid = Attach(client.Get());
  const int32_t nameField = client->FindField("NAME");
  ASSERT_TRUE(OpenEditor(grid, Rec(kCustName), nameField));
  tWindow* edit = client->GetFieldDescription(nameField)->kind->GetEditControl();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(SendMessageA(edit->GetHandle(), EM_GETLIMITTEXT, 0, 0), 64);
  EXPECT_TRUE(client->EndCellEdit(true, false));
}

// ---------------------------------------------------------------------------------------------
// Other systems: types that are not indexable, object types, free tables

class FieldsOracleTest : public FieldsClientTest {
 protected:
  const char* Dbms() const override { return "ORACLE"; }
  void MakeModel() override {
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1,
             {kCustId, "CUST_ID", "VARCHAR2(*)", 10, 0, true, false, false, "", kOracleVarchar});
    AddField(kCustomer, 2, {kClob, "NOTE", "CLOB", 0, 0, false, true, false, "", kOracleClob});
    AddField(kCustomer, 3,
             {kAddress, "ADDRESS", "VARCHAR2(*)", 30, 0, false, true, false, "", kOracleVarchar});
    // ADDRESS_T (CITY VARCHAR2(30), ZIP CHAR(5)), stored as the types dialog stores it.
    tRef<tDataObjectsTypesDialog> store(new tDataObjectsTypesDialog(nullptr, model.Get(), nullptr, 0));
    const int32_t record = model->GetDataObjectsTypeDescr()->Append();
    ASSERT_GT(record, 0);
    tRef<tDataObjectTypeDescr> type(new tDataObjectTypeDescr(model.Get(), record));
    store->StoreType(type.Get(), "ADDRESS_T", kObjTypeObject, 0, "");
    address = type->GetIdentifier();
    const struct {
      const char* name;
      int32_t baseType;
      int32_t length;
    } attributes[] = {{"CITY", kOracleVarchar, 30}, {"ZIP", 90102, 5}};
    for (const auto& attribute : attributes) {
      tRef<tDataObjectsTypeElDescr> elements(model->NewObjectTypeElsDescr(address));
      const int32_t at = elements->Append();
      ASSERT_GT(at, 0) << attribute.name;
      tRef<tDataObjectTypeElDescr> element(new tDataObjectTypeElDescr(model.Get(), at));
      store->StoreElement(element.Get(), attribute.name, kElemAttribute, attribute.baseType, attribute.length,
                          0, "", true, false);
      if (std::string(attribute.name) == "ZIP") zip = element->GetIdentifier();
    }
    store->Kill();
  }
  static constexpr int32_t kAddress = 1032;
  static constexpr int32_t kClob = 1031;
  int32_t address = 0;
  int32_t zip = 0;
};

TEST_F(FieldsOracleTest, AnObjectTypeIsStoredWithoutItsOffsetAsAnObjectField) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  EXPECT_FALSE(Editable(client.Get(), kClob, "P_KEY")) << "a CLOB is not indexable";
  EXPECT_FALSE(Editable(client.Get(), kAddress, "I_RULE")) << "check constraints, and no rules";
  ASSERT_GT(address, 0);
  ASSERT_TRUE(Put(client.Get(), kAddress, "I_DOMAIN", std::to_string(object_type_id_to_ref(address))));
  EXPECT_EQ(Stored(kAddress, "I_DOMAIN"), std::to_string(address));
  EXPECT_EQ(Stored(kAddress, "IS_OBJECT"), "T");
  EXPECT_EQ(Stored(kAddress, "TYPE"), "UDT");
  EXPECT_EQ(Stored(kAddress, "LEN"), "0");
  EXPECT_EQ(Stored(kAddress, "DEC"), "0");
  EXPECT_EQ(Stored(kAddress, "I_TYPE"), "0");
  EXPECT_EQ(Shown(client.Get(), kAddress, "I_DOMAIN"), "ADDRESS_T");
  EXPECT_FALSE(Editable(client.Get(), kAddress, "LEN")) << "an object has no length";
  EXPECT_FALSE(Editable(client.Get(), kAddress, "PK_O_ATTR")) << "not a key";
  ASSERT_TRUE(Put(client.Get(), kAddress, "P_KEY", "T"));
  EXPECT_TRUE(Editable(client.Get(), kAddress, "PK_O_ATTR"));
  // Back to a base type: an object field no more.
  ASSERT_TRUE(Put(client.Get(), kAddress, "I_DOMAIN", std::to_string(kOracleVarchar)));
  EXPECT_EQ(Stored(kAddress, "IS_OBJECT"), "F");
  EXPECT_EQ(Stored(kAddress, "I_TYPE"), std::to_string(kOracleVarchar));
}

// The key attributes of an object-typed key: the editor is read-only, the "Keys" button beside
// it chooses them in their dialog, and the cell stores the paths while the editor shows names.
TEST_F(FieldsOracleTest, TheKeysButtonChoosesTheAttributesOfAnObjectKey) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  // The choices: CLOB is no key type, the object type is one.
  const tStrStr nonKey(client->DomainChoices(Rec(kClob)));
  const tStrStr key(client->DomainChoices(Rec(kCustId)));
  const std::string reference = std::to_string(object_type_id_to_ref(address));
  EXPECT_NE(std::string(nonKey.Str()).find(std::to_string(kOracleClob) + "\tCLOB\t"), std::string::npos);
  EXPECT_EQ(std::string(key.Str()).find(std::to_string(kOracleClob) + "\t"), std::string::npos);
  EXPECT_NE(std::string(key.Str()).find(reference + "\tADDRESS_T\t"), std::string::npos);
  ASSERT_TRUE(Put(client.Get(), kAddress, "I_DOMAIN", reference));
  ASSERT_TRUE(Put(client.Get(), kAddress, "P_KEY", "T"));

  tTableBrowser* grid = Attach(client.Get());
  const int32_t column = client->FindField("PK_O_ATTR");
  ASSERT_TRUE(OpenEditor(grid, Rec(kAddress), column));
  ASSERT_NE(client->GetKeysButton(), nullptr);
  EXPECT_EQ(std::string(client->GetKeysButton()->GetText().Str()), "Keys");
  tBrowserField* kind = client->GetFieldDescription(column)->kind;
  auto* edit = dynamic_cast<tEdit*>(kind->GetEditControl());
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->IsReadOnly());
  {
    tModalScripts keys({[](tDialog& dialog) {
      auto& chooser = static_cast<tDotPrimaryDialog&>(dialog);
      chooser.GetRemainingList()->SetSelection(2);  // ZIP
      chooser.OnAdd(nullptr, 0);
      chooser.GetOk()->Click();
    }});
    client->GetKeysButton()->Click();
  }
  const std::string path = std::to_string(zip) + "|/";
  EXPECT_EQ(Stored(kAddress, "PK_O_ATTR"), path) << "written at once";
  tString shown;
  kind->GetEditorText(shown);
  EXPECT_EQ(std::string(shown.Str()), "ADDRESS.ZIP");
  ASSERT_TRUE(grid->CommitEdit(false));
  EXPECT_EQ(client->GetKeysButton(), nullptr);
  EXPECT_EQ(Stored(kAddress, "PK_O_ATTR"), path) << "the paths are stored, not the names";
  EXPECT_EQ(Shown(client.Get(), kAddress, "PK_O_ATTR"), "ADDRESS.ZIP");
}

class FieldsVfpTest : public FieldsClientTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
  void MakeModel() override {
    const int32_t freeTables = AddObject(model->GetDbcsDescr(), {{"NAME", "FREE TABLES"}});
    AddEntity(kCustomer, "CUSTOMER");
    WriteEntity(kCustomer, "I_DBC", std::to_string(freeTables).c_str());
    AddField(kCustomer, 1, {kCustId, "CUST_ID", "INTEGER", 0, 0, true, false, false, "", 0});
  }
};

TEST_F(FieldsVfpTest, AFreeTablesFieldNamesHoldTenCharacters) {
  tRef<tFieldsBrowserClient> client = Fields(kCustomer);
  EXPECT_FALSE(Put(client.Get(), kCustId, "NAME", "CUSTOMER_ID"));
  EXPECT_EQ(Asked(), std::vector<std::string>{
                         "A field name holds at most 10 characters here: 'CUSTOMER_ID' is longer."});
  EXPECT_TRUE(Put(client.Get(), kCustId, "NAME", "CUSTOMERID"));
  EXPECT_EQ(Stored(kCustId, "NAME"), "CUSTOMERID");
  tTableBrowser* grid = Attach(client.Get());
  const int32_t nameField = client->FindField("NAME");
  ASSERT_TRUE(OpenEditor(grid, Rec(kCustId), nameField));
  tWindow* edit = client->GetFieldDescription(nameField)->kind->GetEditControl();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(SendMessageA(edit->GetHandle(), EM_GETLIMITTEXT, 0, 0), 10);
  EXPECT_TRUE(client->EndCellEdit(true, false));
}

}  // namespace
}  // namespace fields_browser_client_test
}  // namespace browsers_test
