// The domains client over small models made through the descriptors: a new type carried into
// the fields of the domain (a key, its migrated copy and a field of an entity of another
// database system), the refusals of a type change, the sizes a type fixes, a changed attribute
// offered to the fields, the global copy of a domain kept under the lock of the program-wide
// domain table (and refused, saying so, while another copy of the program holds that lock),
// duplicate names, the delete of a domain that fields use, which cells are editable, what they
// show, and a grid over the domains grabbed for a person to look at.

#include "browsers/domains_browser_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "dialogs/modify_domain_dialog.h"
#include "dictionary/objects/domain_descr.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/text/message_box.h"
#include "platform/os/path.h"
#include "tests/browsers/browser_client_fixture.h"
#include "tests/browsers/tab_browser_fixture.h"
#include "tests/support/table_lock_holder.h"

namespace browsers_test {
namespace domains_browser_client_test {
namespace {

// MYSQL 5 base types.
constexpr int32_t kChar = 92202;     // CHAR(*), at most 255
constexpr int32_t kText = 92203;     // TEXT, no length of its own
constexpr int32_t kDecimal = 92210;  // DECIMAL(,)
// JET and ORACLE base types.
constexpr int32_t kJetMemo = 90002;        // not indexable
constexpr int32_t kJetLong = 90005;        // LONG, 10 long
constexpr int32_t kJetCounter = 90006;     // COUNTER, whose foreign keys are LONG
constexpr int32_t kJetDecimal = 90010;     // DECIMAL(,)
constexpr int32_t kOracleNumber = 90105;   // NUMBER(,), what JET's DECIMAL becomes
constexpr int32_t kOracleInteger = 90107;  // INTEGER, 38 long, what JET's COUNTER becomes

constexpr int32_t kOk = 1;
enum { kSelectAll = 0 };

class DomainsClientTest : public tBrowserClientTest {
 protected:
  void TearDown() override {
    set_alternate_domain_chooser(nullptr);
    tBrowserClientTest::TearDown();
  }

  // The domain grid as the client factory makes it: over the model's domains.
  tRef<tDomainsBrowserClient> Domains() {
    return Load(new tDomainsBrowserClient(model->GetDomainsDescr(), agent.Get()));
  }
  // A domain appended as the domain grid appends one, given the base type and the values the
  // user gives; its identifier.
  int32_t AddDomain(const std::string& name, int32_t baseType, const model_rows::tValues& values = {}) {
    const int32_t id = AddObject(model->GetDomainsDescr(), {{"D_NAME", name}});
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(id)));
    EXPECT_TRUE(domain) << name;
    if (!domain) return 0;
    EXPECT_TRUE(domain->CopyTypeFrom(baseType)) << name;
    for (const auto& [column, value] : values)
      EXPECT_TRUE(put_field_text(domain.Get(), column, value.c_str())) << column;
    domain->Flush();
    return id;
  }
  // An entity of another database system than the model's, made as the entity tool makes one.
  void AddEntityOf(int32_t id, const std::string& name, const char* dbms) {
    NextIdentifier(ID_ENT, id);
    tRef<tEntityDescr> entity(new tEntityDescr(model.Get(), name.c_str(), name.c_str(), dbms, false, false));
    ASSERT_TRUE(entity->Insert()) << name;
    entity->Flush();
  }

  int32_t Rec(const char* name) { return model->GetDomainsDescr()->FindName(name); }
  // The client's store of a changed cell (what the grid calls when an edit ends), then the
  // row written out as the grid writes it when the cursor leaves it.
  bool Put(tDomainsBrowserClient* client, const char* domain, const char* column, const std::string& text) {
    const int32_t field = client->FindField(column);
    EXPECT_GT(field, 0) << column;
    const bool stored = client->SetCellValue(Rec(domain), field, text.c_str());
    client->Flush();
    return stored;
  }
  bool Editable(tDomainsBrowserClient* client, const char* domain, const char* column) {
    const int32_t field = client->FindField(column);
    EXPECT_GT(field, 0) << column;
    return client->CanEditCell(Rec(domain), field);
  }
  std::string DomainText(int32_t id, const char* column) {
    tRef<tDescriptor> domain(model->GetDomainById(id));
    return domain ? std::string(field_text(domain.Get(), column).Str()) : std::string("<none>");
  }
  std::string FieldText(int32_t fieldId, const char* column) {
    tRef<tDescriptor> field(new_row_by_id(model.Get(), kSlotFields, fieldId));
    return field ? std::string(field_text(field.Get(), column).Str()) : std::string("<none>");
  }
  // The global domains (rows of the program-wide table that are no base types), each as
  // "D_NAME CATEGORY DBMS IDENTIFIER LEN".
  std::vector<std::string> GlobalRows() {
    std::vector<std::string> rows;
    tRef<tTableDescr> table(new tTableDescr(model->GetDefDomainsTable()));
    table->SelectTag("");
    table->HideDeleted(true);
    for (int32_t record = table->First(); record > 0; record = table->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(table.Get(), record));
      if (std::string(field_text(row.Get(), "CATEGORY").Str()) == "0") continue;
      std::string line;
      for (const char* column : {"D_NAME", "CATEGORY", "DBMS", "IDENTIFIER", "LEN"})
        line += (line.empty() ? "" : " ") + std::string(field_text(row.Get(), column).Str());
      rows.push_back(line);
    }
    return rows;
  }
  std::string GlobalDomainsFile() { return resolve_path(model->GetDefDomainsTable()->DbfName().Str()); }
};

// ---------------------------------------------------------------------------------------------
// A type change carried into the fields (a JET model with an ORACLE entity)

// AMOUNT is JET's DECIMAL 12,2. ORDERS.ORDER_ID, the key, uses it; it migrates into ITEMS
// (non-identifying); LEDGER is an ORACLE entity whose TOTAL uses AMOUNT too (so NUMBER 12,2).
class JetDomainsClientTest : public DomainsClientTest {
 protected:
  const char* Dbms() const override { return "JET"; }
  void SetUp() override {
    DomainsClientTest::SetUp();
    if (HasFatalFailure()) return;
    // The fields of AMOUNT set their own size (EDIT_LEN, EDIT_DEC), so LEDGER.TOTAL keeps 2
    // decimals where JET's DECIMAL becomes ORACLE's NUMBER.
    amount =
        AddDomain("AMOUNT", kJetDecimal, {{"LEN", "12"}, {"DEC", "2"}, {"EDIT_LEN", "T"}, {"EDIT_DEC", "T"}});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {kOrderId, "ORDER_ID", "AMOUNT", 0, 0, true, false, false, "", amount});
    AddEntity(kItems, "ITEMS");
    AddField(kItems, 1, {1011, "ITEM_NO", "LONG", 0, 0, true, false, false, "", kJetLong});
    AddRelation(201, kOrders, kItems, '1', {}, {{"NAME", "R_ITEMS"}});
    AddEntityOf(kLedger, "LEDGER", "ORACLE");
    AddField(kLedger, 1, {kTotal, "TOTAL", "AMOUNT", 12, 2, false, true, false, "", amount});
    migrated = FieldId(kItems, "ORDER_ID");
    ASSERT_GT(migrated, 0);
  }
  // Type, base type, length and decimals of a field as "TYPE I_TYPE LEN DEC".
  std::string TypeOf(int32_t fieldId) {
    return FieldText(fieldId, "TYPE") + " " + FieldText(fieldId, "I_TYPE") + " " + FieldText(fieldId, "LEN") +
           " " + FieldText(fieldId, "DEC");
  }

  static constexpr int32_t kOrders = 101;
  static constexpr int32_t kItems = 102;
  static constexpr int32_t kLedger = 103;
  static constexpr int32_t kOrderId = 1001;
  static constexpr int32_t kTotal = 1021;
  int32_t amount = 0;
  int32_t migrated = 0;
};

TEST_F(JetDomainsClientTest, ANewTypeReachesTheKeyItsMigratedCopyAndTheFieldOfAnotherSystem) {
  ASSERT_EQ(TypeOf(kOrderId), "N 90010 12 2");
  ASSERT_EQ(TypeOf(migrated), "N 90010 12 2");
  ASSERT_EQ(TypeOf(kTotal), "N " + std::to_string(kOracleNumber) + " 12 2");
  tRef<tDomainsBrowserClient> client = Domains();
  std::vector<int32_t> listed;
  bool typeMode = false;
  tModalScripts scripts({[&](tDialog& dialog) {
    auto& change = dynamic_cast<tModifyDomainDialog&>(dialog);
    typeMode = change.IsTypeMode();
    for (int32_t item = 0; item < change.GetFieldIds().Count(); ++item)
      listed.push_back(static_cast<int32_t>(change.GetFieldIds().Get(item)));
    change.GetOk()->Click();
  }});
  ASSERT_TRUE(Put(client.Get(), "AMOUNT", "I_TYPE", std::to_string(kJetCounter)));
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_TRUE(typeMode);
  std::sort(listed.begin(), listed.end());
  std::vector<int32_t> users{kOrderId, kTotal, migrated};
  std::sort(users.begin(), users.end());
  EXPECT_EQ(listed, users) << "the dialog shows every field of the domain";
  struct tCase {
    const char* what;
    int32_t field;
    std::string type;
  };
  const tCase cases[] = {
      {"the key takes COUNTER and its fixed size", kOrderId, "N " + std::to_string(kJetCounter) + " 10 0"},
      {"its migrated copy takes COUNTER's foreign-key type, LONG", migrated,
       "N " + std::to_string(kJetLong) + " 10 0"},
      // Mended: the fixed decimals of the mapped type replace the field's 2, as its fixed length
      // replaces 12.
      {"the ORACLE field takes what COUNTER maps to there, with its fixed size", kTotal,
       "N " + std::to_string(kOracleInteger) + " 38 0"},
  };
  for (const tCase& one : cases) EXPECT_EQ(TypeOf(one.field), one.type) << one.what;
  const std::pair<const char*, const char*> domain[] = {
      {"I_TYPE", "90006"}, {"TYPE", "N"},     {"LEN", "10"},          {"DEC", "0"},
      {"EDIT_LEN", "F"},   {"EDIT_DEC", "F"}, {"GEN_TYPE", "COUNTER"}};
  for (const auto& [column, value] : domain) EXPECT_EQ(DomainText(amount, column), value) << column;
}

TEST_F(JetDomainsClientTest, ARefusedOrCancelledTypeChangeLeavesTheDomainAndItsFields) {
  tRef<tDomainsBrowserClient> client = Domains();
  struct tCase {
    const char* what;
    int32_t type;
    bool cancelInDialog;
    std::string warning;  // "" for none
  };
  const tCase cases[] = {
      {"a type a key cannot be indexed on", kJetMemo, false,
       "At least one Primary Key Field uses this Domain.\nYou cannot change its Type to a non-indexable "
       "one."},
      {"the change cancelled in the dialog", kJetCounter, true, ""},
      {"a type of another system than the model's", kOracleInteger, false,
       "This value is not valid for the column."},
  };
  for (const tCase& one : cases) {
    view->boxes.clear();
    tModalScripts scripts;
    if (one.cancelInDialog) scripts.Add([](tDialog& dialog) { dialog.SendClose(); });
    EXPECT_FALSE(Put(client.Get(), "AMOUNT", "I_TYPE", std::to_string(one.type))) << one.what;
    EXPECT_EQ(scripts.Runs().size(), one.cancelInDialog ? 1u : 0u) << one.what;
    EXPECT_EQ(Asked(),
              one.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{one.warning})
        << one.what;
    EXPECT_EQ(DomainText(amount, "I_TYPE"), "90010") << one.what;
    EXPECT_EQ(DomainText(amount, "LEN"), "12") << one.what;
    EXPECT_EQ(TypeOf(kOrderId), "N 90010 12 2") << one.what;
    EXPECT_EQ(TypeOf(migrated), "N 90010 12 2") << one.what;
    EXPECT_EQ(TypeOf(kTotal), "N " + std::to_string(kOracleNumber) + " 12 2") << one.what;
  }
}

// ---------------------------------------------------------------------------------------------
// A MYSQL 5 model

TEST_F(DomainsClientTest, ATypeChangeOfAnUnusedDomainAsksNothingAndKeepsTheSizeTheTypeAllows) {
  tRef<tDomainsBrowserClient> client = Domains();
  struct tCase {
    const char* what;
    const char* name;
    int32_t to;
    const char* len;
    const char* dec;
  };
  const tCase cases[] = {
      {"VARCHAR 300 to CHAR, at most 255", "WIDE", kChar, "255", "0"},
      {"VARCHAR 300 to INT, whose size is fixed", "COUNTED", kInt, "11", "0"},
      {"VARCHAR 300 to TEXT, which has no size", "NOTE", kText, "0", "0"},
  };
  for (const tCase& one : cases) AddDomain(one.name, kVarchar, {{"LEN", "300"}});
  for (const tCase& one : cases) {
    tModalScripts scripts;
    ASSERT_TRUE(Put(client.Get(), one.name, "I_TYPE", std::to_string(one.to))) << one.what;
    EXPECT_TRUE(scripts.Runs().empty()) << one.what << ": no field uses it, no dialog";
    tRef<tDescriptor> domain(model->GetDomainsDescr()->GetItem(Rec(one.name)));
    EXPECT_EQ(std::string(field_text(domain.Get(), "I_TYPE").Str()), std::to_string(one.to)) << one.what;
    EXPECT_EQ(std::string(field_text(domain.Get(), "LEN").Str()), one.len) << one.what;
    EXPECT_EQ(std::string(field_text(domain.Get(), "DEC").Str()), one.dec) << one.what;
  }
  // A size the type has none of shows as a blank, not as 0.
  tString shown;
  client->GetCellValue(Rec("NOTE"), client->FindField("LEN"), shown);
  EXPECT_EQ(std::string(shown.Str()), " ");
  EXPECT_EQ(Cell(client.Get(), Rec("COUNTED"), "LEN"), "11");
  EXPECT_TRUE(Asked().empty());
}

// A domain's length and decimals follow the bounds of its type as a field's do; a refused value
// is named and leaves the domain as it was, and no field is asked about it.
TEST_F(DomainsClientTest, ImpossibleLengthsAndDecimalsAreRefusedWithTheirReason) {
  const std::string badLength = catalog_text(IDS_FIELDS_INVALID_LENGTH);
  const std::string notANumber = catalog_text(38906);
  const std::string pastLength = catalog_text(38909);
  AddDomain("CODE_T", kChar, {{"LEN", "10"}});
  AddDomain("MONEY_T", kDecimal, {{"LEN", "10"}, {"DEC", "2"}});
  struct tCase {
    const char* domain;
    const char* column;
    const char* typed;
    std::string refusal;
  };
  const tCase cases[] = {
      {"CODE_T", "LEN", "-5", badLength},    {"CODE_T", "LEN", "0", badLength},
      {"CODE_T", "LEN", "abc", notANumber},  {"CODE_T", "LEN", "7 7", notANumber},
      {"CODE_T", "LEN", "256", badLength},   {"CODE_T", "LEN", "123456789012", notANumber},
      {"MONEY_T", "DEC", "-2", pastLength},  {"MONEY_T", "DEC", "11", pastLength},
      {"MONEY_T", "DEC", "1e1", notANumber}, {"MONEY_T", "LEN", "1", pastLength},
  };
  tRef<tDomainsBrowserClient> client = Domains();
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.domain) + "." + test.column + " '" + test.typed + "'");
    view->boxes.clear();
    tModalScripts scripts;
    EXPECT_FALSE(Put(client.Get(), test.domain, test.column, test.typed));
    EXPECT_EQ(Asked(), std::vector<std::string>{test.refusal});
    EXPECT_TRUE(scripts.Runs().empty());
    tRef<tDescriptor> domain(model->GetDomainsDescr()->GetItem(Rec(test.domain)));
    EXPECT_EQ(std::string(field_text(domain.Get(), "LEN").Str()), "10");
    EXPECT_EQ(std::string(field_text(domain.Get(), "DEC").Str()),
              test.domain == std::string("MONEY_T") ? "2" : "0");
  }
}

TEST_F(DomainsClientTest, AChangedAttributeIsOfferedToTheFieldsOnlyWhenItChangesAndPropagates) {
  const int32_t code = AddDomain("CODE", kVarchar, {{"LEN", "10"}, {"PROPAGATE", "T"}});
  const int32_t plain = AddDomain("PLAIN", kVarchar, {{"LEN", "10"}});
  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {1011, "CUST_CODE", "CODE", 0, 0, false, true, false, "", code});
  AddField(101, 2, {1012, "CUST_PLAIN", "PLAIN", 0, 0, false, true, false, "", plain});
  AddEntity(102, "ORDERS");
  AddField(102, 1, {1021, "ORDER_CODE", "CODE", 0, 0, false, true, false, "", code});
  tRef<tDomainsBrowserClient> client = Domains();
  enum tAnswer { kNone, kAllAndOk, kClose };
  struct tCase {
    const char* what;
    const char* domain;
    const char* length;
    tAnswer answer;
    bool stored;
    const char* domainLength;
    const char* fieldLength;  // of the domain's first field
    std::vector<std::string> boxes;
  };
  const tCase cases[] = {
      {"a new length chosen for every field", "CODE", "20", kAllAndOk, true, "20", "20", {}},
      {"a new length, cancelled", "CODE", "30", kClose, false, "20", "20", {}},
      {"the present length", "CODE", "20", kNone, true, "20", "20", {}},
      {"a length above VARCHAR's longest",
       "CODE",
       "70000",
       kNone,
       false,
       "20",
       "20",
       {"Invalid Length for this Type"}},
      {"a domain that does not pass its changes on", "PLAIN", "25", kNone, true, "25", "10", {}},
  };
  for (const tCase& one : cases) {
    view->boxes.clear();
    bool guarded = false;
    bool ignoredWhileGuarded = false;
    tModalScripts scripts;
    if (one.answer == kAllAndOk) {
      scripts.Add([&](tDialog& dialog) {
        auto& change = dynamic_cast<tModifyDomainDialog&>(dialog);
        guarded = tDomainsBrowserClient::IsPropagating();
        // While the dialog writes the fields, a store from any grid does nothing.
        ignoredWhileGuarded = client->SetCellValue(Rec("PLAIN"), client->FindField("LEN"), "99") &&
                              DomainText(plain, "LEN") == "10";
        change.GetSelectButton(kSelectAll)->Click();
        change.GetOk()->Click();
      });
    } else if (one.answer == kClose) {
      scripts.Add([](tDialog& dialog) { dialog.SendClose(); });
    }
    EXPECT_EQ(Put(client.Get(), one.domain, "LEN", one.length), one.stored) << one.what;
    EXPECT_EQ(scripts.Runs().size(), one.answer == kNone ? 0u : 1u) << one.what;
    if (one.answer == kAllAndOk) {
      EXPECT_TRUE(guarded) << one.what;
      EXPECT_TRUE(ignoredWhileGuarded) << one.what;
    }
    EXPECT_FALSE(tDomainsBrowserClient::IsPropagating()) << one.what;
    const bool isCode = std::string(one.domain) == "CODE";
    EXPECT_EQ(DomainText(isCode ? code : plain, "LEN"), one.domainLength) << one.what;
    EXPECT_EQ(FieldText(isCode ? 1011 : 1012, "LEN"), one.fieldLength) << one.what;
    if (isCode) {
      EXPECT_EQ(FieldText(1021, "LEN"), one.fieldLength) << one.what;
    }
    EXPECT_EQ(Asked(), one.boxes) << one.what;
  }
}

TEST_F(DomainsClientTest, DuplicateNamesAreRefusedAndTheEntitiesOfTheFieldsAreToldOfEveryRename) {
  AddDomain("EMAIL", kVarchar);
  const int32_t phone = AddDomain("PHONE", kVarchar);
  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {1011, "CUST_PHONE", "PHONE", 0, 0, false, true, false, "", phone});
  AddField(101, 2, {1012, "CUST_FAX", "PHONE", 0, 0, false, true, false, "", phone});
  tRef<tDomainsBrowserClient> client = Domains();
  struct tCase {
    const char* what;
    const char* typed;
    bool stored;
    const char* name;  // the domain's name afterwards
    std::vector<std::string> boxes;
  };
  const tCase cases[] = {
      {"another domain's name",
       "EMAIL",
       false,
       "PHONE",
       {"Domain named 'EMAIL' already exists in the Model"}},
      {"another domain's name in other case, with blanks",
       " email ",
       false,
       "PHONE",
       {"Domain named 'email' already exists in the Model"}},
      {"its own name", "PHONE", true, "PHONE", {}},
      {"a new name", "PHONE_NO", true, "PHONE_NO", {}},
  };
  const char* current = "PHONE";
  for (const tCase& one : cases) {
    view->boxes.clear();
    Agent()->notices.clear();
    EXPECT_EQ(Put(client.Get(), current, "D_NAME", one.typed), one.stored) << one.what;
    EXPECT_EQ(DomainText(phone, "D_NAME"), one.name) << one.what;
    EXPECT_EQ(Asked(), one.boxes) << one.what;
    // Once for the entity of both fields, whether the name was taken or not.
    EXPECT_EQ(std::count(Agent()->notices.begin(), Agent()->notices.end(), "EntityChanged 101"), 1)
        << one.what;
    current = one.name;
  }
}

// ---------------------------------------------------------------------------------------------
// The global domains

TEST_F(DomainsClientTest, TheGlobalFlagWritesOneGlobalRowAndTakesItAway) {
  const int32_t email = AddDomain("EMAIL", kVarchar, {{"LEN", "80"}});
  tRef<tDomainsBrowserClient> client = Domains();
  ASSERT_TRUE(GlobalRows().empty());
  struct tCase {
    const char* what;
    const char* column;
    const char* text;
    std::vector<std::string> rows;
  };
  const tCase cases[] = {
      {"set", "GLOBAL", "T", {"EMAIL 1 MYSQL 5 0 80"}},
      {"the length changed", "LEN", "90", {"EMAIL 1 MYSQL 5 0 80"}},
      {"set again: the same row, updated", "GLOBAL", "T", {"EMAIL 1 MYSQL 5 0 90"}},
      {"cleared", "GLOBAL", "F", {}},
  };
  for (const tCase& one : cases) {
    EXPECT_TRUE(Put(client.Get(), "EMAIL", one.column, one.text)) << one.what;
    EXPECT_EQ(GlobalRows(), one.rows) << one.what;
  }
  EXPECT_EQ(DomainText(email, "GLOBAL"), "F");
  EXPECT_TRUE(Asked().empty());
}

TEST_F(DomainsClientTest, WhileAnotherCopyHoldsTheGlobalDomainsTheFlagIsRefusedNamingTheTable) {
  const int32_t email = AddDomain("EMAIL", kVarchar, {{"LEN", "80"}});
  tRef<tDomainsBrowserClient> client = Domains();
  const std::string file = GlobalDomainsFile();
  tTableLockHolder otherCopy(file);
  ASSERT_TRUE(otherCopy.Holding()) << file;
  {
    tScriptedMessageBoxes answered;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Put(client.Get(), "EMAIL", "GLOBAL", "T"));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 3.0) << "the lock is tried for 15 × 0.25 s before it is given up";
    ASSERT_EQ(answered.Shown().size(), 1u);
    EXPECT_EQ(answered.Shown()[0].text,
              "The table DDDEFDOM (" + file +
                  ") is locked by another copy of the program, so the global domains "
                  "were not changed. Try again when it is free.");
  }
  EXPECT_EQ(DomainText(email, "GLOBAL"), "") << "the flag stays as it was";
  EXPECT_TRUE(GlobalRows().empty());
  otherCopy.Release();
  EXPECT_TRUE(Put(client.Get(), "EMAIL", "GLOBAL", "T"));
  EXPECT_EQ(GlobalRows(), std::vector<std::string>{"EMAIL 1 MYSQL 5 0 80"});
}

// ---------------------------------------------------------------------------------------------
// Delete

TEST_F(DomainsClientTest, ADomainInUseIsDeletedOnlyAfterItsFieldsMovedToTheChosenOne) {
  const int32_t email = AddDomain("EMAIL", kVarchar);
  const int32_t phone = AddDomain("PHONE", kVarchar);
  AddDomain("FAX", kVarchar);
  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {1011, "CUST_PHONE", "PHONE", 0, 0, false, true, false, "", phone});
  tRef<tDomainsBrowserClient> client = Domains();
  ASSERT_TRUE(Put(client.Get(), "FAX", "GLOBAL", "T"));
  ASSERT_EQ(GlobalRows().size(), 1u);
  std::vector<std::string> offered;
  std::string pick;  // the name chosen, "" to cancel
  set_alternate_domain_chooser([&](const tStringList& names, int32_t& chosen) {
    for (int32_t item = 1; item <= const_cast<tStringList&>(names).Count(); ++item)
      offered.emplace_back(tString(*const_cast<tStringList&>(names).At(item)).Str());
    for (size_t item = 0; item < offered.size() && !pick.empty(); ++item)
      if (offered[item].rfind(pick + " (", 0) == 0) chosen = static_cast<int32_t>(item + 1);
    return !pick.empty();
  });
  struct tCase {
    const char* what;
    const char* domain;
    const char* pick;
    bool removed;
    std::vector<int32_t> answers;    // of the dictionary's boxes
    std::vector<std::string> infos;  // their texts
    const char* fieldDomain;         // CUST_PHONE's afterwards
    size_t globalRows;
  };
  const std::string moveFirst =
      "Before deleting a Domain you must select \nan alternate Domain for the Fields using it.";
  const tCase cases[] = {
      {"in use, the choice cancelled", "PHONE", "", false, {IDOK}, {moveFirst}, "PHONE", 1},
      {"in use, its field moved to EMAIL", "PHONE", "EMAIL", true, {IDOK}, {moveFirst}, "EMAIL", 1},
      {"unused and published: its global copy goes too when the user says so",
       "FAX",
       "",
       true,
       {IDYES},
       {"Delete the Domain from the Global Domains as well ?"},
       "EMAIL",
       0},
  };
  for (const tCase& one : cases) {
    view->boxes.clear();
    view->answers = std::deque<int32_t>{kOk};
    offered.clear();
    pick = one.pick;
    tScriptedMessageBoxes answered(one.answers);
    EXPECT_EQ(client->RemoveRecord(Rec(one.domain)), one.removed) << one.what;
    client->Flush();
    EXPECT_EQ(Asked(), std::vector<std::string>{"Delete Domain '" + std::string(one.domain) + "' ?"})
        << one.what;
    std::vector<std::string> infos;
    for (const tMessageBoxRequest& box : answered.Shown()) infos.push_back(box.text);
    EXPECT_EQ(infos, one.infos) << one.what;
    EXPECT_EQ(Rec(one.domain) > 0, !one.removed) << one.what;
    const int32_t domainId = std::atoi(FieldText(1011, "I_DOMAIN").c_str());
    EXPECT_EQ(domainId, std::string(one.fieldDomain) == "EMAIL" ? email : phone) << one.what;
    EXPECT_EQ(GlobalRows().size(), one.globalRows) << one.what;
    if (one.infos[0] == moveFirst) {
      EXPECT_NE(std::find(offered.begin(), offered.end(), "EMAIL (" + std::to_string(email) + ")"),
                offered.end())
          << one.what;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Cells

TEST_F(DomainsClientTest, CellsAreEditableAsTheDomainsTypeAndRulesAllow) {
  const int32_t rule =
      AddObject(model->GetRulesDescr(), {{"NAME", "R_POSITIVE"}, {"TITLE", "Positive"}, {"CODE", "> 0"}});
  AddDomain("NAME", kVarchar, {{"LEN", "40"}});
  AddDomain("COUNT", kInt);
  AddDomain("MONEY", kDecimal, {{"LEN", "10"}, {"DEC", "2"}, {"I_RULE", std::to_string(rule)}});
  tRef<tDomainsBrowserClient> client = Domains();
  struct tCase {
    const char* domain;
    const char* column;
    bool editable;
  };
  const tCase cases[] = {
      {"NAME", "LEN", true},
      {"NAME", "EDIT_LEN", true},
      {"NAME", "DEC", false},
      {"NAME", "EDIT_DEC", false},
      {"COUNT", "LEN", false},
      {"MONEY", "DEC", true},
      // MYSQL 5 has no rules of the model: a domain without a rule writes its own expression.
      {"NAME", "RULE_EXP", true},
      {"MONEY", "RULE_EXP", false},
      // ... and takes no defaults in domains.
      {"NAME", "E_DEFAULT", false},
      {"NAME", "D_NAME", true},
  };
  for (const tCase& one : cases)
    EXPECT_EQ(Editable(client.Get(), one.domain, one.column), one.editable)
        << one.domain << " " << one.column;
  client->SetReadOnly(true);
  EXPECT_FALSE(Editable(client.Get(), "NAME", "D_NAME"));
}

TEST_F(DomainsClientTest, ARuleShowsItsTitleAndCodeAndReplacesTheDomainsOwnExpression) {
  const int32_t rule =
      AddObject(model->GetRulesDescr(), {{"NAME", "R_POSITIVE"}, {"TITLE", "Positive"}, {"CODE", "> 0"}});
  const int32_t name = AddDomain("NAME", kVarchar, {{"RULE_EXP", "LEN(NAME) > 1"}});
  tRef<tDomainsBrowserClient> client = Domains();
  tTableBrowser* grid = Attach(client.Get());
  // The editor offers the model's rules.
  ASSERT_TRUE(OpenEditor(grid, Rec("NAME"), client->FindField("I_RULE")));
  EXPECT_NE(
      std::string(client->GetFieldDescription(client->FindField("I_RULE"))->values.Str()).find("Positive"),
      std::string::npos);
  client->EndCellEdit(true, false);
  struct tCase {
    const char* what;
    const char* rule;
    const char* ruleShown;
    const char* expressionShown;
    const char* expressionStored;
    bool expressionEditable;
  };
  const tCase cases[] = {
      {"no rule: its own expression", "0", "", "LEN(NAME) > 1", "LEN(NAME) > 1", true},
      {"a rule: its title and code; the own expression goes", nullptr, "Positive", "> 0", "", false},
      {"the rule taken off again", "0", "", "", "", true},
  };
  for (const tCase& one : cases) {
    const std::string chosen = one.rule != nullptr ? one.rule : std::to_string(rule);
    EXPECT_TRUE(Put(client.Get(), "NAME", "I_RULE", chosen)) << one.what;
    EXPECT_EQ(Cell(client.Get(), Rec("NAME"), "I_RULE"), one.ruleShown) << one.what;
    EXPECT_EQ(Cell(client.Get(), Rec("NAME"), "RULE_EXP"), one.expressionShown) << one.what;
    EXPECT_EQ(DomainText(name, "RULE_EXP"), one.expressionStored) << one.what;
    EXPECT_EQ(Editable(client.Get(), "NAME", "RULE_EXP"), one.expressionEditable) << one.what;
  }
}

// ---------------------------------------------------------------------------------------------
// The grid

TEST_F(DomainsClientTest, AGridOverTheDomainsShowsTheirTypesAndRules) {
  const int32_t rule =
      AddObject(model->GetRulesDescr(), {{"NAME", "R_POSITIVE"}, {"TITLE", "Positive"}, {"CODE", "> 0"}});
  AddDomain("CUSTOMER_NAME", kVarchar, {{"LEN", "40"}});
  AddDomain("QUANTITY", kInt);
  AddDomain("PRICE", kDecimal, {{"LEN", "10"}, {"DEC", "2"}, {"I_RULE", std::to_string(rule)}});
  AddDomain("REMARK", kText);
  tRef<tDomainsBrowserClient> client = Domains();
  tTableBrowser* grid = Attach(client.Get());
  // The grid scrolled to the types, then to the rules, as the cursor's moves scroll it.
  for (const char* column : {"I_TYPE", "I_RULE"}) {
    grid->GoToField(client->FindField(column));
    pump();
    const QImage picture = grab(grids.back()->view->GetHandle(), std::string("domains_grid_") + column);
    ASSERT_FALSE(picture.isNull()) << column;
    EXPECT_GE(count_text_lines(picture, qrect(grid->GetLocalArea())), 5)
        << column << ": a title and four rows";
  }
  EXPECT_EQ(ColumnTexts(client.Get(), "D_NAME"),
            (std::vector<std::string>{"CUSTOMER_NAME", "PRICE", "QUANTITY", "REMARK"}));
  EXPECT_EQ(ColumnTexts(client.Get(), "I_RULE"), (std::vector<std::string>{"", "Positive", "", ""}));
}

}  // namespace
}  // namespace domains_browser_client_test
}  // namespace browsers_test
