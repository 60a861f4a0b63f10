// Triggers, alternate keys and constraints of entities: automatic triggers, template texts, name
// look-ups per entity and over the model, column lists, and constraint-name tests that follow the
// DBMS's flags.

#include <gtest/gtest.h>

#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/entity_child_descr.h"
#include "tests/dictionary/objects/dict_object_fixture.h"

namespace dict_object_test {
namespace entity_child_test {
namespace {

class tEntityChildTest : public tDictObjectTest {};

std::vector<std::string> trigger_column(tEntTriggersDescr* set, const char* field) {
  std::vector<std::string> values;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tEntTriggerDescr> trigger(static_cast<tEntTriggerDescr*>(set->GetItem(record)));
    values.emplace_back(object_text(trigger->GetComponent(0), field).Str());
  }
  return values;
}

TEST_F(tEntityChildTest, AutoTriggersAddOnlyTheMissingEventsUnlessToldOtherwise) {
  const int32_t customer = AddEntity("CUSTOMER");
  tRef<tEntTriggersDescr> triggers(model->NewEntityTriggersDescr(customer));
  triggers->AddAutoTrigger("BI", true, false);
  triggers->AddAutoTriggers(true, true);
  EXPECT_EQ(trigger_column(triggers.Get(), "NAME"),
            (std::vector<std::string>{"T_AD_CUSTOMER", "T_AI_CUSTOMER", "T_AU_CUSTOMER", "T_BD_CUSTOMER",
                                      "T_BI_CUSTOMER", "T_BU_CUSTOMER"}));
  EXPECT_EQ(trigger_column(triggers.Get(), "ACTION"), std::vector<std::string>(6, "X"));
  EXPECT_EQ(trigger_column(triggers.Get(), "AUTO_TRIG"), std::vector<std::string>(6, "T"));
  EXPECT_EQ(trigger_column(triggers.Get(), "TITLE"), trigger_column(triggers.Get(), "NAME"));

  triggers->AddAutoTriggers(false, false);
  EXPECT_EQ(trigger_column(triggers.Get(), "EVENT").size(), 9u);
  triggers->AddAutoTriggers(false, false);
  EXPECT_EQ(trigger_column(triggers.Get(), "EVENT").size(), 12u) << "without only-missing the names repeat";

  // An empty event takes the before-insert form of a DBMS with before and after triggers.
  tRef<tEntTriggersDescr> other(model->NewEntityTriggersDescr(AddEntity("ORDERS")));
  other->AddAutoTrigger("", false, false);
  EXPECT_EQ(trigger_column(other.Get(), "EVENT"), std::vector<std::string>{"BI"});
  EXPECT_NE(trigger_column(other.Get(), "ACTION"), std::vector<std::string>{"X"})
      << "the default action stays";
  EXPECT_NE(trigger_column(other.Get(), "AUTO_TRIG"), std::vector<std::string>{"T"});
}

TEST_F(tEntityChildTest, EmptyEventOfASystemWithoutBeforeTriggersIsPlainInsert) {
  CreateModelFor("SQL SERVER");
  tRef<tEntTriggersDescr> triggers(model->NewEntityTriggersDescr(AddEntity("CUSTOMER")));
  triggers->AddAutoTrigger("", true, false);
  EXPECT_EQ(trigger_column(triggers.Get(), "EVENT"), std::vector<std::string>{"I"});
}

TEST_F(tEntityChildTest, FindAutoTriggerOnlyInTheSetOfOneEntity) {
  const int32_t customer = AddEntity("CUSTOMER");
  tRef<tEntTriggersDescr> triggers(model->NewEntityTriggersDescr(customer));
  triggers->AddAutoTrigger("AU", true, false);
  triggers->AddAutoTrigger("BU", false, false);
  tRef<tEntTriggerDescr> found(triggers->FindAutoTrigger("AU"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetName().Str(), std::string("T_AU_CUSTOMER"));
  tRef<tEntTriggerDescr> notAutomatic(triggers->FindAutoTrigger("BU"));
  EXPECT_FALSE(notAutomatic);
  tRef<tEntTriggerDescr> overAll(model->GetEntTriggersDescr()->FindAutoTrigger("AU"));
  EXPECT_FALSE(overAll);
}

TEST_F(tEntityChildTest, TemplateTextFallsBackToTheOwnCodeWhenTheTemplateIsGone) {
  const int32_t customer = AddEntity("CUSTOMER");
  const int32_t record = AddRow(kTrg, {{"IDENTIFIER", "1500"},
                                       {"I_ENTITY", std::to_string(customer)},
                                       {"NAME", "T1"},
                                       {"I_TEMPLATE", "99999"},
                                       {"TEMPLATE", "  own code  "}});
  tRef<tEntTriggerDescr> trigger(
      static_cast<tEntTriggerDescr*>(model->GetEntTriggersDescr()->GetItem(record)));
  EXPECT_EQ(trigger->GetTemplateText().Str(), std::string("own code"));
  EXPECT_EQ(trigger->GetTitle().Str(), std::string("T1"));
  EXPECT_EQ(trigger->GetAction(), ' ');
}

TEST_F(tEntityChildTest, RenameTellsTheTreeOnlyForTheObjectsOwnName) {
  const int32_t customer = AddEntity("CUSTOMER");
  tRef<tEntTriggersDescr> triggers(model->NewEntityTriggersDescr(customer));
  triggers->AddAutoTrigger("AU", true, false);
  tRef<tEntTriggerDescr> trigger(static_cast<tEntTriggerDescr*>(triggers->GetItem(triggers->First())));
  const int32_t id = trigger->GetIdentifier();
  TakeNotices();
  ASSERT_TRUE(trigger->PutField("T_RENAMED", trigger->FindText("NAME")));
  EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"TriggerChanged " + std::to_string(id) + " " +
                                                     std::to_string(customer) + " T_RENAMED"}));
  TakeNotices();
  ASSERT_TRUE(trigger->PutField("CLIENT", trigger->FindText("Entity->NAME")));
  for (const std::string& notice : TakeNotices())
    EXPECT_EQ(notice.find("Trigger"), std::string::npos) << notice;
  EXPECT_EQ(ColumnWhere(kEnt, "NAME", "IDENTIFIER", customer), std::vector<std::string>{"CLIENT"});

  const int32_t keyRecord = AddRow(kAk, {{"IDENTIFIER", "1400"}, {"I_ENTITY", std::to_string(customer)}});
  tRef<tAlternateDescr> key(static_cast<tAlternateDescr*>(model->GetAlternatesDescr()->GetItem(keyRecord)));
  TakeNotices();
  ASSERT_TRUE(key->PutField("AK title", key->FindText("TITLE")));
  EXPECT_TRUE(TakeNotices().empty());
  ASSERT_TRUE(key->PutField("AK1", key->FindText("NAME")));
  EXPECT_EQ(TakeNotices(),
            (std::vector<std::string>{"AlternateKeyChanged 1400 " + std::to_string(customer) + " AK1"}));
}

TEST_F(tEntityChildTest, DeletionsTellTheTreeWithTheEntity) {
  const int32_t customer = AddEntity("CUSTOMER");
  const int32_t trigger =
      AddRow(kTrg, {{"IDENTIFIER", "1501"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "T"}});
  const int32_t key =
      AddRow(kAk, {{"IDENTIFIER", "1401"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "K"}});
  const int32_t check =
      AddRow(kCnt, {{"IDENTIFIER", "1801"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "C"}});
  TakeNotices();
  ASSERT_TRUE(model->GetEntTriggersDescr()->DeleteAt(trigger));
  ASSERT_TRUE(model->GetAlternatesDescr()->DeleteAt(key));
  ASSERT_TRUE(model->GetConstraintsDescr()->DeleteAt(check));
  const std::string entity = std::to_string(customer);
  EXPECT_EQ(TakeNotices(),
            (std::vector<std::string>{"TriggerDeleted 1501 " + entity, "AlternateKeyDeleted 1401 " + entity,
                                      "ConstraintDeleted 1801 " + entity}));
  EXPECT_EQ(RowCount(kTrg) + RowCount(kAk) + RowCount(kCnt), 0);
}

// FindName of the three kinds: within one entity on the entity's name tag, over the model on the
// name tag; exact, case-insensitive, blanks around ignored, never a prefix.
TEST_F(tEntityChildTest, NamesAreFoundPerEntityAndOverTheModel) {
  const int32_t customer = AddEntity("CUSTOMER");
  const int32_t orders = AddEntity("ORDERS");
  struct tKind {
    int32_t table;
    std::function<tDalvoTableDescr*(int32_t)> make;
  };
  const std::vector<tKind> kinds = {
      {kTrg, [this](int32_t entity) { return model->NewEntityTriggersDescr(entity); }},
      {kAk, [this](int32_t entity) { return model->NewEntityAlternatesDescr(entity); }},
      {kCnt, [this](int32_t entity) { return model->NewEntityConstraintsDescr(entity); }},
  };
  for (const tKind& kind : kinds) {
    SCOPED_TRACE(kind.table);
    const int32_t own = AddRow(
        kind.table, {{"IDENTIFIER", "1"}, {"I_ENTITY", std::to_string(orders)}, {"NAME", "Check_Total"}});
    AddRow(kind.table,
           {{"IDENTIFIER", "2"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "CHECK_TOTALS"}});
    tRef<tDalvoTableDescr> ofOrders(kind.make(orders));
    tRef<tDalvoTableDescr> ofCustomer(kind.make(customer));
    tRef<tDalvoTableDescr> all(kind.make(0));
    EXPECT_EQ(ofOrders->FindName("  check_total "), own);
    EXPECT_EQ(ofCustomer->FindName("CHECK_TOTAL"), -1) << "a longer name is no match";
    EXPECT_EQ(all->FindName("check_total"), own);
    EXPECT_EQ(all->FindName("CHECK"), -1);
  }
}

TEST_F(tEntityChildTest, ColumnNamesFollowTheListAndSkipMissingFields) {
  const int32_t customer = AddEntity("CUSTOMER");
  const int32_t id = AddField(customer, "CUST_ID");
  const int32_t name = AddField(customer, "NAME");
  const int32_t record =
      AddRow(kAk, {{"IDENTIFIER", "1400"},
                   {"I_ENTITY", std::to_string(customer)},
                   {"COL_LIST", std::to_string(id) + "|99999|" + std::to_string(name) + "|"}});
  tRef<tAlternateDescr> key(static_cast<tAlternateDescr*>(model->GetAlternatesDescr()->GetItem(record)));
  EXPECT_EQ(key->GetColumnNames().Str(), std::string("CUST_ID , NAME"));
}

TEST_F(tEntityChildTest, RemovingAFieldFromKeysTakesOnlyTheWholeItem) {
  const int32_t customer = AddEntity("CUSTOMER");
  const int32_t first = AddRow(
      kAk, {{"IDENTIFIER", "1400"}, {"I_ENTITY", std::to_string(customer)}, {"COL_LIST", "112|12|7|"}});
  const int32_t second =
      AddRow(kAk, {{"IDENTIFIER", "1401"}, {"I_ENTITY", std::to_string(customer)}, {"COL_LIST", "112|120|"}});
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(customer));
  keys->RemoveFieldFromKeys(12);
  EXPECT_EQ(RowText(kAk, first, "COL_LIST"), "112|7|");
  EXPECT_EQ(RowText(kAk, second, "COL_LIST"), "112|120|");
  keys->RemoveFieldFromKeys(7);
  keys->RemoveFieldFromKeys(112);
  EXPECT_EQ(RowText(kAk, first, "COL_LIST"), "");

  bool removed = true;
  EXPECT_EQ(tString(remove_list_item("a,b,", "c", removed)).Str(), std::string("a,b,"));
  EXPECT_FALSE(removed);
}

TEST_F(tEntityChildTest, AlternateKeyNamesAvoidConstraintNamesWhereKeysAreConstraints) {
  const int32_t customer = AddEntity("CUSTOMER");
  const int32_t orders = AddEntity("ORDERS");
  AddRow(kCnt, {{"IDENTIFIER", "1800"}, {"I_ENTITY", std::to_string(orders)}, {"NAME", "UQ_CODE"}});
  tRef<tAlternatesDescr> keys(model->NewEntityAlternatesDescr(customer));
  EXPECT_EQ(keys->UniqueDbmsName("UQ_CODE", "ORACLE").Str(), std::string("UQ_CODE0"));
  EXPECT_EQ(keys->UniqueDbmsName("UQ_NAME", "ORACLE").Str(), std::string("UQ_NAME"));

  CreateModelFor("SQL ANYWHERE");
  const int32_t other = AddEntity("ORDERS");
  AddRow(kCnt, {{"IDENTIFIER", "1800"}, {"I_ENTITY", std::to_string(other)}, {"NAME", "UQ_CODE"}});
  tRef<tAlternatesDescr> plain(model->NewEntityAlternatesDescr(AddEntity("CUSTOMER")));
  EXPECT_EQ(plain->UniqueDbmsName("UQ_CODE", "SQL ANYWHERE").Str(), std::string("UQ_CODE"));
}

// IsNameFree looks at primary indexes, relationships and alternate keys only as far as the
// model's DBMS makes them constraints.
TEST_F(tEntityChildTest, ConstraintNamesFollowTheSystemsConstraintFlags) {
  struct tCase {
    const char* dbms;
    bool primaryTaken;
    bool relationTaken;
    bool keyTaken;
  };
  const std::vector<tCase> cases = {
      {"ORACLE", true, true, true}, {"MYSQL 5", false, true, false}, {"SQL ANYWHERE", false, false, false}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.dbms);
    CreateModelFor(c.dbms);
    const int32_t customer = AddEntity("CUSTOMER");
    const int32_t orders = AddEntity("ORDERS");
    AddRow(kIdx, {{"IDENTIFIER", "500"},
                  {"I_ENTITY", std::to_string(customer)},
                  {"NAME", "PK_CUSTOMER"},
                  {"P_INDEX", "T"}});
    AddRow(kIdx, {{"IDENTIFIER", "501"},
                  {"I_ENTITY", std::to_string(customer)},
                  {"NAME", "IX_CITY"},
                  {"P_INDEX", "F"}});
    AddRow(kRel, {{"IDENTIFIER", "200"},
                  {"I_PARENT", std::to_string(customer)},
                  {"I_CHILD", std::to_string(orders)},
                  {"NAME", "FK_ORDERS"}});
    AddRow(kAk, {{"IDENTIFIER", "1400"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "AK_CODE"}});
    AddRow(kCnt, {{"IDENTIFIER", "1800"}, {"I_ENTITY", std::to_string(customer)}, {"NAME", "CK_AMOUNT"}});
    tRef<tConstraintsDescr> ofCustomer(model->NewEntityConstraintsDescr(customer));
    tRef<tConstraintsDescr> ofOrders(model->NewEntityConstraintsDescr(orders));
    EXPECT_FALSE(ofCustomer->IsNameFree("ck_amount", c.dbms));
    EXPECT_TRUE(ofCustomer->IsNameFree("IX_CITY", c.dbms)) << "only the primary index counts";
    EXPECT_EQ(ofCustomer->IsNameFree("PK_CUSTOMER", c.dbms), !c.primaryTaken);
    EXPECT_EQ(ofCustomer->IsNameFree("FK_ORDERS", c.dbms), !c.relationTaken);
    EXPECT_EQ(ofCustomer->IsNameFree("AK_CODE", c.dbms), !c.keyTaken);
    EXPECT_TRUE(ofOrders->IsNameFree("PK_CUSTOMER", c.dbms)) << "another entity's primary index";
    EXPECT_EQ(model->GetConstraintsDescr()->IsNameFree("PK_CUSTOMER", c.dbms), !c.primaryTaken)
        << "the set of all constraints looks at the whole model";
  }
  EXPECT_EQ(model->GetConstraintsDescr()->UniqueDbmsName("CK_NEW", "SQL ANYWHERE").Str(),
            std::string("CK_NEW"));
  EXPECT_EQ(model->GetConstraintsDescr()->UniqueDbmsName("CK_AMOUNT", "SQL ANYWHERE").Str(),
            std::string("CK_AMOUNT0"));
}

TEST_F(tEntityChildTest, AFieldsConstraintsAreFoundByName) {
  const int32_t customer = AddEntity("CUSTOMER");
  const int32_t amount = AddField(customer, "AMOUNT");
  const int32_t record = AddRow(kCnt, {{"IDENTIFIER", "1800"},
                                       {"I_ENTITY", std::to_string(customer)},
                                       {"I_FIELD", std::to_string(amount)},
                                       {"NAME", "CK_AMOUNT"},
                                       {"DLP_TYPE", "C"}});
  tRef<tConstraintsDescr> ofField(model->NewFieldConstraintsDescr(amount));
  EXPECT_EQ(ofField->First(), record);
  EXPECT_EQ(ofField->FindName("ck_amount"), record);
  tRef<tConstraintDescr> constraint(static_cast<tConstraintDescr*>(ofField->GetItem(record)));
  EXPECT_TRUE(constraint->IsDlpTypeC());
  EXPECT_EQ(object_text(constraint.Get(), "Entity->NAME").Str(), std::string("CUSTOMER"));
}

// A set whose deletions fail, or answer true and leave the row in place.
class tStubbornSet : public tTableDescr {
 public:
  tStubbornSet(tTableDescr* table, bool answer) : tTableDescr(table), answer_(answer) {}
  bool DeleteAt(int32_t) override {
    ++attempts;
    return answer_;
  }
  int32_t attempts = 0;

 private:
  bool answer_;
};

// The deletion loops end when a row does not go, whatever the deletion answers.
TEST_F(tEntityChildTest, DeletionLoopsEndWhenARowStays) {
  AddRow(kTrg, {{"IDENTIFIER", "1"}, {"NAME", "A"}});
  AddRow(kTrg, {{"IDENTIFIER", "2"}, {"NAME", "B"}});
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    tRef<tStubbornSet> set(new tStubbornSet(Table(kTrg), answer));
    set->SelectTag("");
    EXPECT_FALSE(delete_all_rows(set.Get()));
    EXPECT_EQ(set->attempts, 1);
    set->attempts = 0;
    EXPECT_EQ(delete_matching_rows(set.Get(), [](tDescriptor*) { return true; }), answer ? 1 : 0);
    EXPECT_LE(set->attempts, 2);
  }
  EXPECT_EQ(RowCount(kTrg), 2);
}

}  // namespace
}  // namespace entity_child_test
}  // namespace dict_object_test
