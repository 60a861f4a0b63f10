// The relationships client over small models made through the descriptors: the rule columns
// that follow ENFORCE_RI, the trigger-template columns and their lists, the declarative flags,
// the key columns of normalized relationships, FRGN_INDEX, the cardinality of a sub-category,
// the refused and the confirmed delete, and the "FK_KEY" column.

#include "browsers/relations_browser_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "gui/browser/browser_field.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"
#include "tests/browsers/browser_client_fixture.h"
#include "tests/model/model_test_support.h"

namespace browsers_test {
namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;

constexpr int32_t kCustomer = 101;  // CUST_ID (key)
constexpr int32_t kOrders = 102;    // ORDER_ID (key) and the migrated CUST_ID
constexpr int32_t kJetParent = 103;
constexpr int32_t kJetChild = 104;
constexpr int32_t kPlaces = 201;   // CUSTOMER -> ORDERS
constexpr int32_t kJetLink = 202;  // JET_PARENT -> JET_CHILD
constexpr int32_t kToJet = 203;    // CUSTOMER -> JET_CHILD
// The MYSQL 5 trigger elements and templates of the installed tables.
constexpr int32_t kDeleteCascade = 1003;     // declarative, template 1003
constexpr int32_t kDeleteSetDefault = 1005;  // not declarative, template 1005
constexpr int32_t kUserTemplate = 1900;      // a template of the user's for 1005

class RelationsClientTest : public tBrowserClientTest {
 protected:
  // A template of the user's for "Delete Parent Set Default", with a "|" in its name.
  void PrepareData() override {
    model_test::append_row(dataFolder + "/ddtempl", {{"IDENTIFIER", std::to_string(kUserTemplate)},
                                                     {"I_ELEMENT", std::to_string(kDeleteSetDefault)},
                                                     {"NAME", "Audit | keep"},
                                                     {"TEMPLATE", "_echo audit"}});
  }
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    model->PutSetting("PRIM_INDEX", "T");
    model->PutSetting("FRGN_INDEX", "T");
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {1001, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kCustomer, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {1011, "ORDER_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddJetEntity(kJetParent, "JET_PARENT");
    AddField(kJetParent, 1, {1031, "JP_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddJetEntity(kJetChild, "JET_CHILD");
    AddField(kJetChild, 1, {1041, "JC_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddRelation(kPlaces, kCustomer, kOrders, '1', {}, RuleValues("PLACES", "CCIG"));
    AddRelation(kJetLink, kJetParent, kJetChild, '1', {}, RuleValues("JET_LINK", "CCIG"));
    AddRelation(kToJet, kCustomer, kJetChild, '1', {}, RuleValues("TO_JET", "CCIG"));
  }

  // An entity of the Jet system in the MYSQL 5 model, as the entity dialog makes one.
  void AddJetEntity(int32_t id, const std::string& name) {
    NextIdentifier(ID_ENT, id);
    tRef<tEntityDescr> entity(new tEntityDescr(model.Get(), name.c_str(), name.c_str(), "JET", false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    entity->Flush();
  }

  tRef<tRelationsBrowserClient> MakeRelationsClient(tTableDescr* table = nullptr) {
    return Load(
        new tRelationsBrowserClient(table != nullptr ? table : model->GetRelationsDescr(), agent.Get()));
  }
  int32_t RecordOf(int32_t relationId) { return record_of_id(model.Get(), kSlotRelations, relationId); }
  std::string RelationText(int32_t relationId, const char* field) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotRelations, relationId));
    return row ? std::string(field_text(row.Get(), field).Str()) : std::string("<deleted>");
  }
  // A relationship field as the relationship sheet writes it.
  void SetRelation(int32_t relationId, const char* field, const std::string& value) {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), relationId));
    ASSERT_TRUE(relation);
    ASSERT_TRUE(relation->PutField(value.c_str(), relation->FindText(field))) << field;
    relation->Flush();
  }
  bool Editable(tRelationsBrowserClient* client, int32_t relationId, const char* column) {
    const int32_t field = client->FindField(column);
    EXPECT_GT(field, 0) << column;
    return field > 0 && client->CanEditCell(RecordOf(relationId), field);
  }
  // The text of each catalog id.
  static std::vector<std::string> Texts(const std::vector<uint32_t>& ids) {
    std::vector<std::string> texts;
    for (uint32_t id : ids) texts.push_back(catalog_text(id));
    return texts;
  }
};

// ---- ENFORCE_RI and the rule columns

TEST_F(RelationsClientTest, EnforcingIntegritySetsTheRules) {
  struct tCase {
    int32_t relationId;
    bool enforce;
    std::string deleteRule, updateRule, insertRule;
    const char* why;
  };
  const std::vector<tCase> cases = {
      {kPlaces, true, "R", "R", "R", "two MYSQL 5 tables"},
      {kJetLink, true, "R", "R", "", "a Jet parent keeps no insert rule"},
      {kToJet, true, "R", "R", "", "nor does a Jet child"},
      {kPlaces, false, "", "", "", "enforcement off"},
  };
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  tTableBrowser* grid = Attach(client.Get());
  for (const tCase& step : cases) {
    SCOPED_TRACE(step.why);
    SetRelation(step.relationId, "ENFORCE_RI", step.enforce ? "F" : "T");
    ASSERT_TRUE(EditCell(grid, RecordOf(step.relationId), "ENFORCE_RI", step.enforce ? TrueText : FalseText));
    EXPECT_EQ(RelationText(step.relationId, "ENFORCE_RI"), step.enforce ? "T" : "F");
    EXPECT_EQ(RelationText(step.relationId, "E_DEL_RULE"), step.deleteRule);
    EXPECT_EQ(RelationText(step.relationId, "E_UPD_RULE"), step.updateRule);
    EXPECT_EQ(RelationText(step.relationId, "E_INS_RULE"), step.insertRule);
    EXPECT_EQ(RelationText(step.relationId, "E_UPDC_RUL"), "G") << "the child update rule stays";
  }
}

TEST_F(RelationsClientTest, RuleCellsAreReadOnlyWhileIntegrityIsNotEnforced) {
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  for (const char* enforced : {"F", "T"}) {
    SetRelation(kPlaces, "ENFORCE_RI", enforced);
    const bool on = *enforced == 'T';
    EXPECT_EQ(Editable(client.Get(), kPlaces, "E_DEL_RULE"), on) << enforced;
    EXPECT_EQ(Editable(client.Get(), kPlaces, "E_UPD_RULE"), on) << enforced;
    EXPECT_EQ(Editable(client.Get(), kPlaces, "E_INS_RULE"), on) << enforced;
    EXPECT_TRUE(Editable(client.Get(), kPlaces, "E_UPDC_RUL")) << enforced;
  }
}

// A new rule letter starts on its element's default template; a cell left as it was writes
// nothing, so the chosen template stays.
TEST_F(RelationsClientTest, ARuleChangeResetsItsTemplate) {
  struct tCase {
    const char* rule;
    const char* templ;
    const char* from;
    const char* fromLabel;  // as the rule's list shows it
    const char* to;
    const char* toLabel;
  };
  const std::vector<tCase> cases = {
      {"E_DEL_RULE", "I_DELETE", "C", "Cascade", "D", "Set Default"},
      {"E_UPD_RULE", "I_UPDATE_P", "C", "Cascade", "D", "Set Default"},
      {"E_INS_RULE", "I_INSERT", "I", "Ignore", "R", "Restrict"},
      {"E_UPDC_RUL", "I_UPDATE_C", "G", "No Change", "R", "Restrict"},
  };
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(kPlaces);
  for (const tCase& step : cases) {
    SCOPED_TRACE(step.rule);
    for (const tCase& other : cases) SetRelation(kPlaces, other.templ, "-1");
    ASSERT_EQ(RelationText(kPlaces, step.rule), step.from);

    ASSERT_TRUE(EditCell(grid, record, step.rule, step.fromLabel));
    EXPECT_EQ(RelationText(kPlaces, step.templ), "-1") << "an unchanged rule writes nothing";

    ASSERT_TRUE(EditCell(grid, record, step.rule, step.toLabel));
    EXPECT_EQ(RelationText(kPlaces, step.rule), step.to);
    EXPECT_EQ(RelationText(kPlaces, step.templ), "0");
    EXPECT_EQ(Cell(client.Get(), record, step.templ), "<" + catalog_text(IDS_CHOICE_DEFAULT) + ">");
    for (const tCase& other : cases) {
      if (other.templ == step.templ) continue;
      EXPECT_EQ(RelationText(kPlaces, other.templ), "-1") << other.templ;
    }
  }
}

// ---- the template columns

TEST_F(RelationsClientTest, TemplateColumnsShowTheTemplateByName) {
  const std::string none = "<" + catalog_text(IDS_CHOICE_NONE) + ">";
  const std::string byDefault = "<" + catalog_text(IDS_CHOICE_DEFAULT) + ">";
  struct tCase {
    std::string stored;
    std::string shown;
  };
  const std::vector<tCase> cases = {
      {"-1", none},
      {"0", byDefault},
      {std::to_string(kDeleteSetDefault), "MYSQL 5 Delete Parent Set Default"},
      {"99999", ""},  // a template that is gone
  };
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  for (const tCase& step : cases) {
    SetRelation(kPlaces, "I_DELETE", step.stored);
    EXPECT_EQ(Cell(client.Get(), RecordOf(kPlaces), "I_DELETE"), step.shown) << step.stored;
  }
}

TEST_F(RelationsClientTest, TemplateListHoldsTheTemplatesOfTheRulesElement) {
  const std::string head =
      "-1|<" + catalog_text(IDS_CHOICE_NONE) + ">|0|<" + catalog_text(IDS_CHOICE_DEFAULT) + ">|";
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t field = client->FindField("I_DELETE");
  ASSERT_GT(field, 0);
  EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()), "0|XXXXXX|")
      << "until an editor opens";

  struct tCase {
    const char* rule;
    std::string list;
  };
  const std::vector<tCase> cases = {
      {"C", head + std::to_string(kDeleteCascade) + "|MYSQL 5 Delete Parent Cascade|"},
      {"D", head + std::to_string(kDeleteSetDefault) + "|MYSQL 5 Delete Parent Set Default|" +
                std::to_string(kUserTemplate) + "|Audit   keep|"},  // a "|" of a name never splits the list
  };
  for (const tCase& step : cases) {
    SetRelation(kPlaces, "E_DEL_RULE", step.rule);
    tRef<tDescriptor> relation(new_row_by_id(model.Get(), kSlotRelations, kPlaces));
    EXPECT_EQ(client->GetRuleElementId("I_DELETE", relation.Get()),
              *step.rule == 'C' ? kDeleteCascade : kDeleteSetDefault);
    ASSERT_TRUE(OpenEditor(grid, RecordOf(kPlaces), field)) << step.rule;
    EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()), step.list) << step.rule;
    client->EndCellEdit(true, false);
  }
}

TEST_F(RelationsClientTest, RuleElementFollowsTheEventOfTheColumn) {
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  SetRelation(kPlaces, "E_DEL_RULE", "D");
  SetRelation(kPlaces, "E_UPD_RULE", "C");
  tRef<tDescriptor> relation(new_row_by_id(model.Get(), kSlotRelations, kPlaces));
  struct tCase {
    const char* column;
    int32_t element;
  };
  const std::vector<tCase> cases = {
      {"E_DEL_RULE", kDeleteSetDefault},
      {"I_DELETE", kDeleteSetDefault},
      {"DECL_DEL", kDeleteSetDefault},
      {"I_UPDATE_P", 1023},  // Update Parent Cascade
      {"I_INSERT", -1},      // the insert rule I has no element
      {"I_UPDATE_C", 1035},  // Update Child No Change
      {"NAME", -1},          // any other column: the delete event without a rule
  };
  for (const tCase& step : cases)
    EXPECT_EQ(client->GetRuleElementId(step.column, relation.Get()), step.element) << step.column;
}

// ---- the declarative flags

TEST_F(RelationsClientTest, DeclarativeFlagsApplyOnlyToDeclarativeRules) {
  struct tCase {
    const char* rule;
    const char* flag;
    const char* letter;
    bool declarative;
  };
  const std::vector<tCase> cases = {
      {"E_DEL_RULE", "DECL_DEL", "C", true},  {"E_DEL_RULE", "DECL_DEL", "D", false},
      {"E_UPD_RULE", "DECL_UPD", "C", true},  {"E_UPD_RULE", "DECL_UPD", "D", false},
      {"E_DEL_RULE", "DECL_DEL", "I", false},  // no element at all
  };
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  SetRelation(kPlaces, "DECL_DEL", "Y");
  SetRelation(kPlaces, "DECL_UPD", "Y");
  for (const tCase& step : cases) {
    SetRelation(kPlaces, step.rule, step.letter);
    EXPECT_EQ(Editable(client.Get(), kPlaces, step.flag), step.declarative)
        << step.rule << " " << step.letter;
    EXPECT_EQ(Cell(client.Get(), RecordOf(kPlaces), step.flag), step.declarative ? "Y" : "")
        << step.rule << " " << step.letter;
  }
}

// ---- key columns, attached children, FRGN_INDEX

TEST_F(RelationsClientTest, KeyColumnsOfANormalizedRelationshipAreReadOnly) {
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  ASSERT_EQ(RelationText(kPlaces, "NORMAL"), "T");
  for (const char* column : {"E_K_CHILD", "E_K_PAREN", "SQL_JOIN"})
    EXPECT_FALSE(Editable(client.Get(), kPlaces, column)) << column;
  SetRelation(kPlaces, "NORMAL", "F");
  EXPECT_TRUE(Editable(client.Get(), kPlaces, "SQL_JOIN"));
  EXPECT_TRUE(Editable(client.Get(), kPlaces, "PHRASE"));
}

TEST_F(RelationsClientTest, MetaReadOnlyColumnsOfAnAttachedChildAreReadOnly) {
  {
    tRef<tMetaTableDescr> meta(new tMetaTableDescr("DDREL"));
    const int32_t row = meta->FindName("PHRASE");
    ASSERT_GT(row, 0);
    tRef<tDescriptor> item(meta->GetItem(row));
    ASSERT_TRUE(put_field_text(item.Get(), "READ_ONLY", "T"));
    item->Flush();
  }
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  EXPECT_TRUE(Editable(client.Get(), kPlaces, "PHRASE")) << "the child is not attached";
  tRef<tEntityDescr> orders(new_entity_by_id(model.Get(), kOrders));
  ASSERT_TRUE(orders->PutField("T", orders->FindText("ATTACHED")));
  orders->Flush();
  EXPECT_FALSE(Editable(client.Get(), kPlaces, "PHRASE"));
  EXPECT_TRUE(Editable(client.Get(), kPlaces, "C_PHRASE"));
}

TEST_F(RelationsClientTest, ForeignIndexSwitchIsWrittenStraight) {
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_GT(std::stoi(RelationText(kPlaces, "I_F_INDEX")), 0);
  ASSERT_TRUE(EditCell(grid, RecordOf(kPlaces), "FRGN_INDEX", "No"));
  EXPECT_EQ(RelationText(kPlaces, "FRGN_INDEX"), "N");
  EXPECT_EQ(RelationText(kPlaces, "I_F_INDEX"), "0") << "the flushed record let its foreign index go";
  ASSERT_TRUE(EditCell(grid, RecordOf(kPlaces), "FRGN_INDEX", "Yes"));
  EXPECT_EQ(RelationText(kPlaces, "FRGN_INDEX"), "Y");
  EXPECT_GT(std::stoi(RelationText(kPlaces, "I_F_INDEX")), 0);
}

// ---- cardinality of a sub-category

TEST_F(RelationsClientTest, SubCategoryCardinalityIsOneOfItsCodes) {
  AddEntity(105, "PERSON");
  AddField(105, 1, {1051, "PERSON_ID", "INT", 0, 0, true, false, false, "", kInt});
  AddEntity(106, "EMPLOYEE");
  const int32_t subCategory = AddSubCategoryRelation(105, 106);
  ASSERT_GT(subCategory, 0);
  ASSERT_EQ(RelationText(subCategory, "TYPE"), "3");
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  const int32_t field = client->FindField("CARDINAL");
  struct tCase {
    int32_t relationId;
    const char* text;
    bool accepted;
  };
  const std::vector<tCase> cases = {
      {subCategory, "1", true},  {subCategory, "2", true},   {subCategory, "", true},
      {subCategory, "3", false}, {subCategory, "10", false}, {kPlaces, "3", true},
  };
  for (const tCase& step : cases) {
    const std::string before = RelationText(step.relationId, "CARDINAL");
    view->boxes.clear();
    EXPECT_EQ(client->SetCellValue(RecordOf(step.relationId), field, step.text), step.accepted)
        << step.relationId << " " << step.text;
    EXPECT_EQ(RelationText(step.relationId, "CARDINAL"), step.accepted ? std::string(step.text) : before);
    EXPECT_EQ(Asked().size(), step.accepted ? 0u : 1u) << "a refusal says why";
  }
}

// ---- deleting

TEST_F(RelationsClientTest, AnInheritedRelationshipIsNotDeleted) {
  SetRelation(kPlaces, "INHERITED", "T");
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  view->boxes.clear();
  EXPECT_FALSE(client->RemoveRecord(RecordOf(kPlaces)));
  EXPECT_EQ(Asked(), Texts({IDS_RELATIONS_INHERITED}));
  EXPECT_EQ(RelationText(kPlaces, "NAME"), "PLACES");
}

TEST_F(RelationsClientTest, DeleteAsksThenRemovesTheRelationshipWithItsMigratedKeys) {
  SetRelation(kPlaces, "TITLE", "places orders");
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  const int32_t foreignIndex = std::stoi(RelationText(kPlaces, "I_F_INDEX"));
  ASSERT_GT(foreignIndex, 0);
  auto orderFields = [this] {
    std::vector<std::string> names;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kOrders));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(fields.Get(), record));
      names.emplace_back(field_text(row.Get(), "NAME").Str());
    }
    return names;
  };
  ASSERT_EQ(orderFields(), (std::vector<std::string>{"ORDER_ID", "CUST_ID"}));
  tString question;
  format_res_string(question, IDS_TREE_DELETE_RELATION, "places orders");

  view->boxes.clear();
  view->answers.assign({kCancel});
  EXPECT_FALSE(client->RemoveRecord(RecordOf(kPlaces)));
  EXPECT_EQ(Asked(), std::vector<std::string>{question.Str()});
  EXPECT_EQ(RelationText(kPlaces, "NAME"), "PLACES") << "Cancel removes nothing";
  EXPECT_EQ(orderFields(), (std::vector<std::string>{"ORDER_ID", "CUST_ID"}));

  view->boxes.clear();
  view->answers.assign({kOk});
  EXPECT_TRUE(client->RemoveRecord(RecordOf(kPlaces)));
  EXPECT_EQ(Asked(), std::vector<std::string>{question.Str()});
  EXPECT_EQ(RelationText(kPlaces, "NAME"), "<deleted>");
  EXPECT_EQ(orderFields(), std::vector<std::string>{"ORDER_ID"}) << "the migrated key goes with it";
  tRef<tDescriptor> index(new_row_by_id(model.Get(), kSlotIndexes, foreignIndex));
  EXPECT_FALSE(index) << "and so does its foreign index";
  EXPECT_TRUE(model->IsObjectsChanged());
}

// ---- the foreign-key column

TEST_F(RelationsClientTest, FkKeyColumnDescribesTheForeignKey) {
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  const std::vector<std::string> names = ColumnNames(client.Get());
  const auto fk = std::find(names.begin(), names.end(), "FK_KEY");
  ASSERT_NE(fk, names.end());
  ASSERT_NE(fk + 1, names.end());
  EXPECT_NE((fk + 1)->find("->"), std::string::npos) << *(fk + 1);
  EXPECT_TRUE(std::none_of(names.begin(), fk,
                           [](const std::string& name) { return name.find("->") != std::string::npos; }));
  const int32_t field = client->FindField("FK_KEY");
  EXPECT_EQ(client->GetFkKeyColumn(), tRelationsBrowserClient::kFkKeyColumn);
  EXPECT_EQ(client->GetFieldTitle(field), tStr(catalog_text(IDS_RELATIONS_FK_TITLE).c_str()));
  EXPECT_FALSE(client->CanEditCell(RecordOf(kPlaces), field));
  EXPECT_EQ(Cell(client.Get(), RecordOf(kPlaces), "FK_KEY"), "CUSTOMER (CUST_ID)");
  EXPECT_EQ(Cell(client.Get(), RecordOf(kJetLink), "FK_KEY"), "JET_PARENT (JP_ID)");

  tRef<tTableDescr> plain(new tTableDescr(model->GetRelationsDescr()));
  tRef<tRelationsBrowserClient> plainClient = MakeRelationsClient(plain.Get());
  EXPECT_GT(plainClient->FindField("E_DEL_RULE"), 0);
  EXPECT_EQ(plainClient->FindField("FK_KEY"), 0);
  EXPECT_EQ(plainClient->GetFkKeyColumn(), 0);
}

}  // namespace
}  // namespace browsers_test

namespace browsers_test {
namespace {

// The inspector's cells of a relationship: its parent and child by the entities' names (the
// stored identifier when the entity is gone), the moment it was made as a date and time.
TEST_F(RelationsClientTest, ParentAndChildShowByNameAndCreatedAsADate) {
  tRef<tRelationsBrowserClient> client = MakeRelationsClient();
  const int32_t record = RecordOf(kPlaces);
  EXPECT_EQ(Cell(client.Get(), record, "I_PARENT"), "CUSTOMER");
  EXPECT_EQ(Cell(client.Get(), record, "I_CHILD"), "ORDERS");
  EXPECT_EQ(Cell(client.Get(), RecordOf(kToJet), "I_CHILD"), "JET_CHILD");
  SetRelation(kPlaces, "I_CHILD", "99998");
  EXPECT_EQ(Cell(client.Get(), record, "I_CHILD"), "99998");
  struct tCase {
    std::string stored;
    std::string shown;  // a pattern
  };
  std::tm local{};
  const std::time_t moment = 1767225600;  // 2026-01-01 00:00 UTC
  localtime_r(&moment, &local);
  char day[16];
  char clock[8];
  std::strftime(day, sizeof day, "%d/%m/", &local);
  std::strftime(clock, sizeof clock, " %H:%M", &local);
  // The date in the picture "DD/MM/YY": the year's last two digits.
  const std::string expected = day + std::to_string((local.tm_year + 1900) % 100) + clock;
  for (const tCase& c : std::vector<tCase>{{"1767225600", expected}, {"0", "0"}}) {
    SetRelation(kPlaces, "CREATE_D", c.stored);
    EXPECT_EQ(Cell(client.Get(), record, "CREATE_D"), c.shown) << c.stored;
  }
}

}  // namespace
}  // namespace browsers_test
