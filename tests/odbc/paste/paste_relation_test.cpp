// The copy of relationships between entities pasted together: from a MYSQL 5 model into another
// MYSQL 5 model and into a FIREBIRD (DIALECT 3) model. Checked by the links, names and rules of
// the new relationships, the target's integrity check and the target's script on its server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/odbc/paste/key_paste_fixture.h"

namespace paste_relation_test {

namespace {

using key_paste::kFirebird;
using key_paste::kMysql;
constexpr const char* kAnywhere = "SQL ANYWHERE";
using key_paste::tFirebirdServer;

// Customers place orders, orders hold lines, and each line is of a product; the product is
// never pasted.
struct tShop {
  int32_t customer, product, orders, line;
  int32_t places, holds, of;
};

class RelationPasteTest : public key_paste::tKeyPasteTest, public ::testing::WithParamInterface<const char*> {
 protected:
  tShop BuildShop() {
    NewSource(kMysql);
    tShop shop{};
    const auto& types = Types();
    shop.customer = Entity("CUSTOMER");
    Key(shop.customer, Field(shop.customer, "CUST_ID", types.integer));
    Field(shop.customer, "CUST_NAME", types.varchar, 30);
    shop.product = Entity("PRODUCT");
    Key(shop.product, Field(shop.product, "PROD_ID", types.integer));
    shop.orders = Entity("ORDERS");
    Key(shop.orders, Field(shop.orders, "ORDER_ID", types.integer));
    Field(shop.orders, "NOTE", types.varchar, 40);
    shop.line = Entity("ORDER_LINE");
    Key(shop.line, Field(shop.line, "LINE_NO", types.integer));
    shop.places = Relate(shop.customer, shop.orders, '1', "R_PLACES");
    shop.holds = Relate(shop.orders, shop.line, '2', "R_HOLDS");
    shop.of = Relate(shop.product, shop.line, '1', "R_OF");
    // The foreign keys are declared in the script.
    for (const int32_t relation : {shop.places, shop.holds, shop.of}) {
      tRef<tDescriptor> row(model->GetRelationById(relation));
      EXPECT_TRUE(put_field_text(row.Get(), "DECLARE_FK", "T"));
      row->Flush();
    }
    return shop;
  }
};

TEST_P(RelationPasteTest, RelationshipsAmongPastedEntitiesAreCopiedWithTheirLinks) {
  const tShop shop = BuildShop();
  ASSERT_FALSE(HasFailure());
  NewTarget(GetParam());
  // Between systems a relationship's own switch goes back to the default: the target's settings
  // declare foreign keys.
  target->PutSetting("FRGN_CODE", "T");
  PasteEntities({shop.customer, shop.orders, shop.line});
  ASSERT_FALSE(HasFailure());
  const int32_t customer = static_cast<int32_t>(numbers.newEntities.Get(0));
  const int32_t orders = static_cast<int32_t>(numbers.newEntities.Get(1));
  const int32_t line = static_cast<int32_t>(numbers.newEntities.Get(2));

  const tPastedRelation places = PasteRelation(shop.places);
  const tPastedRelation holds = PasteRelation(shop.holds);
  const tPastedRelation of = PasteRelation(shop.of);

  ASSERT_GT(places.relation, 0);
  EXPECT_EQ(places.parent, customer);
  EXPECT_EQ(places.child, orders);
  EXPECT_EQ(LinkNames(target, places.relation), (std::vector<std::string>{"CUST_ID=CUST_ID"}));
  EXPECT_EQ(RelationText(places.relation, "NAME"), "R_PLACES");
  EXPECT_EQ(RelationText(places.relation, "TYPE"), "1");
  ASSERT_GT(holds.relation, 0);
  EXPECT_EQ(holds.parent, orders);
  EXPECT_EQ(holds.child, line);
  EXPECT_EQ(LinkNames(target, holds.relation), (std::vector<std::string>{"ORDER_ID=ORDER_ID"}));
  EXPECT_EQ(RelationText(holds.relation, "TYPE"), "2");
  // The product was not pasted: its relationship is not, and nothing of it is made.
  EXPECT_EQ(of.relation, 0);
  EXPECT_EQ(of.parent, 0);
  EXPECT_EQ(of.child, 0);
  // The line keeps the product's key as a field of its own, linked to nothing.
  tRef<tFieldDescr> productKey(TargetField(line, "PROD_ID"));
  ASSERT_TRUE(productKey);
  tRef<tUniFieldsDescr> productLinks(target->NewFieldUniFieldsDescr(productKey->GetId()));
  EXPECT_LE(productLinks->First(), 0);
  EXPECT_EQ(IntegrityFindings(), "");

  std::string script;
  std::string skip;
  if (!TargetScriptRuns("pasted", script, skip)) {
    if (HasFailure()) return;
    GTEST_SKIP() << skip;
  }
  const std::vector<std::string> foreignKeys =
      IsFirebird() ? std::vector<std::string>{"ORDERS", "ORDER_LINE"}
                   : std::vector<std::string>{"ORDERS|CUSTOMER", "ORDER_LINE|ORDERS"};
  EXPECT_EQ(
      ServerRows("pasted",
                 "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE "
                 "RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' ORDER BY 1;",
                 "SELECT TABLE_NAME, REFERENCED_TABLE_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS "
                 "WHERE CONSTRAINT_SCHEMA = 'pasted' ORDER BY 1"),
      foreignKeys)
      << script;
}

INSTANTIATE_TEST_SUITE_P(Targets, RelationPasteTest, ::testing::Values(kMysql, kFirebird),
                         [](const ::testing::TestParamInfo<const char*>& target) {
                           return std::string(target.param == kMysql ? "SameSystem" : "Firebird");
                         });

}  // namespace

namespace {

// A parent with one child, related by a non-identifying relationship.
class RelationRulesTest : public key_paste::tKeyPasteTest {
 protected:
  void BuildPair(const char* dbms, const std::vector<std::pair<const char*, const char*>>& values) {
    NewSource(dbms);
    // The INTEGER base type of the system.
    const int32_t integer = std::string(dbms) == kAnywhere ? 90904 : Types().integer;
    parent = Entity("PARENT");
    Key(parent, Field(parent, "P_ID", integer));
    child = Entity("CHILD");
    Key(child, Field(child, "C_ID", integer));
    relation = Relate(parent, child, '1', "R_PARENT_CHILD");
    tRef<tDescriptor> row(model->GetRelationById(relation));
    ASSERT_TRUE(row);
    for (const auto& [column, value] : values)
      ASSERT_TRUE(put_field_text(row.Get(), column, value)) << column;
    row->Flush();
  }
  int32_t parent = 0, child = 0, relation = 0;
};

// Between systems the declared rules follow what the target can declare, and blank child rules
// become "ignore"; within one system the settings stay as they are.
TEST_F(RelationRulesTest, RulesAreFittedToTheTargetSystem) {
  struct tCase {
    const char* from;
    const char* to;
    std::vector<std::pair<const char*, const char*>> source;
    std::vector<std::pair<const char*, const char*>> expected;
  };
  const std::vector<tCase> cases = {
      // MYSQL 5 enforces "set default" only by triggers.
      {kFirebird,
       kMysql,
       {{"E_DEL_RULE", "D"},
        {"DECL_DEL", "Y"},
        {"E_UPD_RULE", "C"},
        {"DECL_UPD", "Y"},
        {"E_INS_RULE", " "},
        {"E_UPDC_RUL", " "}},
       {{"E_DEL_RULE", "D"},
        {"DECL_DEL", "D"},
        {"E_UPD_RULE", "C"},
        {"DECL_UPD", "Y"},
        {"E_INS_RULE", "I"},
        {"E_UPDC_RUL", "I"}}},
      // Firebird declares "set default".
      {kMysql,
       kFirebird,
       {{"E_DEL_RULE", "D"},
        {"DECL_DEL", "Y"},
        {"E_UPD_RULE", "C"},
        {"DECL_UPD", "N"},
        {"E_INS_RULE", "R"},
        {"I_DELETE", "1005"}},
       // A delete template of MYSQL 5 is not taken into Firebird: the target's current one serves.
       {{"E_DEL_RULE", "D"},
        {"DECL_DEL", "Y"},
        {"E_UPD_RULE", "C"},
        {"DECL_UPD", "N"},
        {"E_INS_RULE", "R"},
        {"I_DELETE", "0"}}},
      // One system: nothing is fitted, a blank rule stays blank.
      {kMysql,
       kMysql,
       {{"E_DEL_RULE", "D"}, {"DECL_DEL", "Y"}, {"E_INS_RULE", " "}, {"I_DELETE", "1005"}},
       {{"E_DEL_RULE", "D"}, {"DECL_DEL", "Y"}, {"E_INS_RULE", ""}, {"I_DELETE", "1005"}}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string(test.from) + " -> " + test.to);
    BuildPair(test.from, test.source);
    ASSERT_FALSE(HasFatalFailure());
    NewTarget(test.to);
    numbers = tPasteNumbers();
    PasteEntities({parent, child});
    const tPastedRelation made = PasteRelation(relation);
    ASSERT_GT(made.relation, 0);
    for (const auto& [column, value] : test.expected)
      EXPECT_EQ(RelationText(made.relation, column), value) << column;
    EXPECT_EQ(IntegrityFindings(), "");
    TearDownModels();
  }
}

}  // namespace

namespace {

// A party is a person or a company: two relationships of one sub-category.
class SubCategoryPasteTest : public key_paste::tKeyPasteTest {
 protected:
  void SetUp() override {
    tKeyPasteTest::SetUp();
    if (HasFatalFailure()) return;
    NewSource(kMysql);
    party = Entity("PARTY");
    Key(party, Field(party, "PARTY_ID", Types().integer));
    person = Entity("PERSON");
    Key(person, Field(person, "BORN", Types().date));
    company = Entity("COMPANY");
    Key(company, Field(company, "REG_NO", Types().integer));
    subCategory = SubCategory(party);
    isPerson = RelateInSubCategory(party, person, subCategory, "R_IS_PERSON");
    isCompany = RelateInSubCategory(party, company, subCategory, "R_IS_COMPANY");
    NewTarget(kFirebird);
  }
  int32_t SubCategoryParent(int32_t subCatId) {
    tRef<tSubCatDescr> stored(new tSubCatDescr(target, subCatId));
    return stored->GetId() != 0 ? field_long(stored.Get(), "I_ENTITY") : -1;
  }
  int32_t party = 0, person = 0, company = 0, subCategory = 0, isPerson = 0, isCompany = 0;
};

TEST_F(SubCategoryPasteTest, OnePasteSharesOneNewSubCategoryAndASecondPasteMakesAnother) {
  PasteEntities({party, person, company});
  const tPastedRelation first = PasteRelation(isPerson);
  const tPastedRelation second = PasteRelation(isCompany);
  ASSERT_GT(first.relation, 0);
  ASSERT_GT(second.relation, 0);
  EXPECT_EQ(first.sourceSubCategory, subCategory);
  EXPECT_EQ(second.sourceSubCategory, subCategory);
  ASSERT_GT(first.subCategory, 0);
  EXPECT_EQ(second.subCategory, first.subCategory);
  EXPECT_EQ(SubCategoryParent(first.subCategory), first.parent);
  EXPECT_EQ(RelationText(first.relation, "I_SUBCAT"), std::to_string(first.subCategory));
  EXPECT_EQ(RelationText(second.relation, "I_SUBCAT"), std::to_string(first.subCategory));

  // The same entities pasted again in an operation of their own.
  numbers = tPasteNumbers();
  PasteEntities({party, person, company});
  const tPastedRelation again = PasteRelation(isPerson);
  ASSERT_GT(again.relation, 0);
  EXPECT_GT(again.subCategory, 0);
  EXPECT_NE(again.subCategory, first.subCategory);
  EXPECT_EQ(SubCategoryParent(again.subCategory), again.parent);
  EXPECT_EQ(PasteRelation(isCompany).subCategory, again.subCategory);
  EXPECT_EQ(IntegrityFindings(), "");
}

// Pasted into its own model, a relationship's name is made free where the system needs it free:
// within the model under REL_U (Firebird) or where foreign keys are named constraints (MYSQL 5),
// within the new child otherwise (SQL ANYWHERE).
TEST_F(RelationRulesTest, APasteIntoItsOwnModelFreesTheNameWhereTheSystemNeedsIt) {
  struct tCase {
    const char* dbms;
    bool counted;
  };
  for (const tCase& test : {tCase{kFirebird, true}, tCase{kMysql, true}, tCase{kAnywhere, false}}) {
    SCOPED_TRACE(test.dbms);
    BuildPair(test.dbms, {});
    ASSERT_FALSE(HasFatalFailure());
    target = source;
    targetAgent = sourceAgent;
    numbers = tPasteNumbers();
    PasteEntities({parent, child});
    const tPastedRelation made = PasteRelation(relation);
    ASSERT_GT(made.relation, 0);
    EXPECT_NE(made.child, child);
    const std::string name = RelationText(made.relation, "NAME");
    if (test.counted) {
      EXPECT_NE(name, "R_PARENT_CHILD");
      EXPECT_EQ(name.rfind("R_PARENT_CHILD", 0), 0u) << name;
    } else {
      EXPECT_EQ(name, "R_PARENT_CHILD");
    }
    EXPECT_EQ(LinkNames(target, made.relation), (std::vector<std::string>{"P_ID=P_ID"}));
    EXPECT_EQ(IntegrityFindings(), "");
    targetAgent.Reset(nullptr);
    TearDownModels();
  }
}

}  // namespace

namespace {

class FittedLinkTest : public key_paste::tKeyPasteTest {};

// A key name longer than Firebird takes is cut in the parent and in the child alike; the link
// between the two cut fields is kept, so that the foreign key reaches the server.
TEST_F(FittedLinkTest, ALinkBetweenFieldsWhoseNamesWereCutIsKept) {
  const std::string longName = "CUSTOMER_ACCOUNT_IDENTIFICATION_NUMBER";
  NewSource(kMysql);
  const int32_t parent = Entity("ACCOUNT");
  Key(parent, Field(parent, longName, Types().integer));
  const int32_t child = Entity("INVOICE");
  Key(child, Field(child, "INVOICE_NO", Types().integer));
  const int32_t relation = Relate(parent, child, '1', "R_BILLS");
  NewTarget(kFirebird);
  target->PutSetting("FRGN_CODE", "T");
  PasteEntities({parent, child});
  const tPastedRelation made = PasteRelation(relation);
  ASSERT_GT(made.relation, 0);
  const std::string cut = longName.substr(0, 31);
  EXPECT_EQ(LinkNames(target, made.relation), (std::vector<std::string>{cut + "=" + cut}));
  EXPECT_EQ(IntegrityFindings(), "");

  std::string error;
  const std::string script = Script("fitted.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  tFirebirdServer* server = Firebird();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped";
  }
  std::string output;
  ASSERT_TRUE(server->CreateDatabase("fitted", output)) << output;
  ASSERT_TRUE(server->RunScript("fitted", temp / "fitted.sql", output)) << output << "\n" << script;
  EXPECT_EQ(
      FirebirdRows(*server, "fitted",
                   "SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c JOIN RDB$INDEX_SEGMENTS s "
                   "ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME WHERE c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY';"),
      (std::vector<std::string>{cut}))
      << script;
}

}  // namespace

namespace {

// A parent keyed by two fields whose names Firebird fits to one ("A B" and "A_B": the second
// gets a counter) hands both to its child. Matched through the fields the entity pastes made, each
// link pairs the copies of its own two fields, and the foreign key reaches the server over both.
TEST_F(FittedLinkTest, LinksOverTwoFieldsFittedToOneNamePairTheirOwnCopies) {
  const auto [parent, child, relation] = FittedPairSource("PARENT");
  ASSERT_EQ(LinkNames(source, relation), (std::vector<std::string>{"A B=A B", "A_B=A_B"}));
  NewTarget(kFirebird);
  target->PutSetting("FRGN_CODE", "T");
  PasteEntities({parent, child});
  const tPastedRelation made = PasteRelationOverPastedFields(relation);
  ASSERT_GT(made.relation, 0);
  EXPECT_EQ(LinkNames(target, made.relation), (std::vector<std::string>{"A_B=A_B", "A_B0=A_B0"}));
  EXPECT_EQ(IntegrityFindings(), "");

  std::string script;
  std::string skip;
  if (!TargetScriptRuns("fitted_pair", script, skip)) {
    if (HasFailure()) return;
    GTEST_SKIP() << skip;
  }
  EXPECT_EQ(FirebirdForeignKeyFields("fitted_pair"), (std::vector<std::string>{"A_B", "A_B0"})) << script;
}

}  // namespace

}  // namespace paste_relation_test
