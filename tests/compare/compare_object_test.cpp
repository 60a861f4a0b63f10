// The compare result objects: what a fresh object of each class holds, the property list
// (trimming, the first applied property of a name), the default actions per status and mode, the
// settling of a composite object's actions, the status, action and kind texts of the catalog, the
// holders the builders fill, and the text dump of a small tree built by hand.

#include "compare/compare_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/compare_dump.h"
#include "gui/text/res_module.h"
#include "tests/support/test_paths.h"

namespace compare_object_test {

namespace {

class CompareObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tResModule::Get().SetLibrary(test_resource_library())); }

  // A member of the given kind, name and action appended to the list; the list holds it alone, as
  // after a builder dropped its own reference.
  static tModelCompareObject* AddMember(pModelCompareObject_tCollect* list, const char* kind,
                                        const char* name, int32_t status, int32_t action) {
    auto* member = new tModelCompareObject;
    member->kind = kind;
    member->name = name;
    member->status = status;
    member->action = action;
    list->Add(member);
    return member;
  }

  static std::vector<int32_t> Actions(pModelCompareObject_tCollect* list) {
    std::vector<int32_t> actions;
    for (int32_t position = 1; position <= list->Count(); ++position)
      actions.push_back(list->At(position)->action);
    return actions;
  }
};

TEST_F(CompareObjectTest, FreshObjectsAreEmptyAndOnlyCompositesHaveMemberLists) {
  tRef<tModelCompareObject> plain(new tModelCompareObject);
  tRef<tModelCompareEntity> entity(new tModelCompareEntity);
  tRef<tModelCompareView> view(new tModelCompareView);
  tRef<tModelCompareDot> dot(new tModelCompareDot);
  struct tCase {
    const char* what;
    tModelCompareObject* object;
    bool composite;
    int32_t memberLists;
  };
  const std::vector<tCase> cases = {
      {"plain", plain.Get(), false, 0},
      {"entity", entity.Get(), true, 6},
      {"view", view.Get(), true, 1},
      {"user type", dot.Get(), true, 1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tModelCompareObject* object = c.object;
    EXPECT_EQ(object->RefCount(), 1);
    EXPECT_TRUE(object->kind.IsEmpty());
    EXPECT_TRUE(object->name.IsEmpty());
    EXPECT_EQ(object->currentId, 0);
    EXPECT_EQ(object->comparedId, 0);
    EXPECT_EQ(object->composite, c.composite);
    ASSERT_NE(object->properties, nullptr);
    EXPECT_EQ(object->properties->Count(), 0);
    EXPECT_EQ(object->status, 0);
    EXPECT_EQ(object->action, 0);
    ASSERT_EQ(object->MemberListCount(), c.memberLists);
    for (int32_t list = 1; list <= c.memberLists; ++list) {
      ASSERT_NE(object->MemberList(list), nullptr);
      EXPECT_EQ(object->MemberList(list)->Count(), 0);
    }
    EXPECT_EQ(object->MemberList(0), nullptr);
    EXPECT_EQ(object->MemberList(c.memberLists + 1), nullptr);
  }
  // Each list is a list of its own, in the order fields, indexes, alternate keys, relationships,
  // triggers, constraints.
  const std::vector<pModelCompareObject_tCollect*> entityLists = {
      entity->Fields(),        entity->Indexes(),  entity->AlternateKeys(),
      entity->Relationships(), entity->Triggers(), entity->Constraints()};
  for (size_t i = 0; i < entityLists.size(); ++i) {
    EXPECT_EQ(entityLists[i], entity->MemberList(static_cast<int32_t>(i) + 1));
    for (size_t j = i + 1; j < entityLists.size(); ++j) EXPECT_NE(entityLists[i], entityLists[j]);
  }
  EXPECT_EQ(view->ViewFields(), view->MemberList(1));
  EXPECT_EQ(dot->Elements(), dot->MemberList(1));
}

TEST_F(CompareObjectTest, AddPropertyTrimsBothValuesAndMarksTheObjectModified) {
  struct tCase {
    int32_t statusBefore;
    const char* current;
    const char* compared;
    const char* currentStored;
    const char* comparedStored;
  };
  const std::vector<tCase> cases = {
      {kCompareBuilding, "  10 ", "\t20\t", "10", "20"},
      {kCompareAdded, " two words ", "two  words", "two words", "two  words"},
      {kCompareModified, "", " \t ", "", ""},
      {kCompareBuilding, "line one\nline two \t", "x", "line one\nline two", "x"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.current);
    tRef<tModelCompareEntity> entity(new tModelCompareEntity);
    entity->status = c.statusBefore;
    entity->AddProperty("LEN", c.current, c.compared);
    EXPECT_EQ(entity->status, kCompareModified);
    ASSERT_EQ(entity->properties->Count(), 1);
    tModelCompareProperty* property = entity->properties->At(1);
    EXPECT_STREQ(property->name.Str(), "LEN");
    EXPECT_STREQ(property->current.Str(), c.currentStored);
    EXPECT_STREQ(property->compared.Str(), c.comparedStored);
    EXPECT_EQ(property->action, kCompareApplyToCurrent);
  }
  // Properties stay in the order found, each with its own action.
  tRef<tModelCompareObject> field(new tModelCompareObject);
  field->AddProperty("NULL", "Y", "N");
  field->AddProperty("Long name", "a", "b", kCompareIgnore);
  ASSERT_EQ(field->properties->Count(), 2);
  EXPECT_STREQ(field->properties->At(1)->name.Str(), "NULL");
  EXPECT_STREQ(field->properties->At(2)->name.Str(), "Long name");
  EXPECT_EQ(field->properties->At(2)->action, kCompareIgnore);
}

TEST_F(CompareObjectTest, GetPropertyTakesTheFirstAppliedPropertyOfExactlyThatName) {
  tRef<tModelCompareObject> field(new tModelCompareObject);
  field->AddProperty("LEN", "10", "20", kCompareIgnore);
  field->AddProperty("LEN", "30", "40");
  field->AddProperty("LEN", "50", "60");
  field->AddProperty("NULL", "Y", "N", kCompareIgnore);
  field->AddProperty("TYPE", "C", "V");
  // A value reached through the list by the merge or the dialog may have gained blanks since.
  field->properties->At(5)->current = " C\t";

  struct tCase {
    const char* name;
    bool found;
    const char* current;
    const char* compared;
  };
  const std::vector<tCase> cases = {
      {"LEN", true, "30", "40"},           // the ignored first one is passed over
      {"len", false, "old", "old"},        // case matters; the out strings stay as they were
      {"NULL", false, "old", "old"},       // only an ignored one of that name
      {"TYPE", true, "C", "V"},            // values handed out trimmed
      {"LONG_NAME", false, "old", "old"},  // none of that name
      {"LE", false, "old", "old"},         // a prefix is another name
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tString current = "old";
    tString compared = "old";
    EXPECT_EQ(field->GetProperty(c.name, current, compared), c.found);
    EXPECT_STREQ(current.Str(), c.current);
    EXPECT_STREQ(compared.Str(), c.compared);
  }
}

TEST_F(CompareObjectTest, AllIgnoredAndReplaceIgnoredLookAtEveryItem) {
  tRef<pModelCompareObject_tCollect> list(new pModelCompareObject_tCollect);
  EXPECT_TRUE(tModelCompareObject::AllIgnored(list.Get()));
  EXPECT_TRUE(tModelCompareObject::AllIgnored(nullptr));

  AddMember(list.Get(), "Field", "A", kCompareDeleted, kCompareIgnore);
  AddMember(list.Get(), "Field", "B", kCompareDeleted, kCompareIgnore);
  EXPECT_TRUE(tModelCompareObject::AllIgnored(list.Get()));
  AddMember(list.Get(), "Field", "C", kCompareAdded, kCompareApplyToCompared);
  AddMember(list.Get(), "Field", "D", kCompareDeleted, kCompareIgnore);
  EXPECT_FALSE(tModelCompareObject::AllIgnored(list.Get()));

  tModelCompareObject::ReplaceIgnored(list.Get(), kCompareApplyToCurrent);
  EXPECT_EQ(Actions(list.Get()), (std::vector<int32_t>{0, 0, 1, 0}));
  EXPECT_FALSE(tModelCompareObject::AllIgnored(list.Get()));
  tModelCompareObject::ReplaceIgnored(nullptr, kCompareApplyToCurrent);  // nothing to do, no crash
}

TEST_F(CompareObjectTest, DefaultActionFollowsStatusAndMode) {
  struct tCase {
    int32_t status;
    bool archive;
    int32_t action;
  };
  const std::vector<tCase> cases = {
      {kCompareAdded, false, kCompareApplyToCompared},
      {kCompareDeleted, false, kCompareIgnore},
      {kCompareModified, false, kCompareApplyToCompared},
      {kCompareBuilding, false, kCompareApplyToCompared},
      {kCompareAdded, true, kCompareIgnore},
      {kCompareDeleted, true, kCompareApplyToCurrent},
      {kCompareModified, true, kCompareApplyToCurrent},
      {kCompareBuilding, true, kCompareApplyToCurrent},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " archive " << c.archive);
    EXPECT_EQ(compare_default_action(c.status, c.archive), c.action);
  }
}

// The builder's order: status, default action, then settling. Which members were ignored decides.
TEST_F(CompareObjectTest, SettlingHandsIgnoredMembersTheObjectsActionOnlyWhenAllAreIgnored) {
  struct tMember {
    int32_t list;  // 1-based member list of the composite
    int32_t action;
  };
  struct tCase {
    const char* what;
    tModelCompareObject* (*make)();
    int32_t action;  // the composite's own action before settling
    std::vector<tMember> members;
    int32_t actionAfter;
    std::vector<int32_t> memberActionsAfter;  // list by list, in order
  };
  auto entity = []() -> tModelCompareObject* { return new tModelCompareEntity; };
  auto view = []() -> tModelCompareObject* { return new tModelCompareView; };
  auto dot = []() -> tModelCompareObject* { return new tModelCompareDot; };
  const int32_t ignore = kCompareIgnore;
  const std::vector<tCase> cases = {
      {"three ignored fields take the entity's action",
       entity,
       1,
       {{1, ignore}, {1, ignore}, {1, ignore}},
       ignore,
       {1, 1, 1}},
      {"one field applied keeps every action", entity, 1, {{1, ignore}, {1, 1}}, 1, {ignore, 1}},
      {"no members keep the action", entity, 1, {}, 1, {}},
      {"ignored members in several lists all settle",
       entity,
       0,
       {{1, ignore}, {2, ignore}, {4, ignore}, {6, ignore}},
       ignore,
       {0, 0, 0, 0}},
      {"an applied constraint keeps an ignored field ignored",
       entity,
       1,
       {{1, ignore}, {6, 0}},
       1,
       {ignore, 0}},
      {"an ignored entity with ignored members stays so", entity, ignore, {{1, ignore}}, ignore, {ignore}},
      {"view fields settle", view, 0, {{1, ignore}, {1, ignore}}, ignore, {0, 0}},
      {"view without fields", view, 1, {}, 1, {}},
      {"elements settle", dot, 1, {{1, ignore}}, ignore, {1}},
      {"an applied element keeps all", dot, 1, {{1, ignore}, {1, 0}}, 1, {ignore, 0}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tRef<tModelCompareObject> object(c.make());
    object->status = kCompareModified;
    object->action = c.action;
    for (const tMember& member : c.members)
      AddMember(object->MemberList(member.list), "Field", "F", kCompareDeleted, member.action);
    object->SettleActions();
    EXPECT_EQ(object->action, c.actionAfter);
    std::vector<int32_t> after;
    for (int32_t list = 1; list <= object->MemberListCount(); ++list)
      for (int32_t action : Actions(object->MemberList(list))) after.push_back(action);
    EXPECT_EQ(after, c.memberActionsAfter);
  }
  // A plain object has nothing to settle.
  tRef<tModelCompareObject> plain(new tModelCompareObject);
  plain->action = kCompareApplyToCompared;
  plain->SettleActions();
  EXPECT_EQ(plain->action, kCompareApplyToCompared);
}

TEST_F(CompareObjectTest, StatusAndActionTextsComeFromTheCatalog) {
  EXPECT_STREQ(compare_status_text(kCompareAdded).Str(), "Added");
  EXPECT_STREQ(compare_status_text(kCompareDeleted).Str(), "Deleted");
  EXPECT_STREQ(compare_status_text(kCompareModified).Str(), "Modified");
  EXPECT_TRUE(compare_status_text(kCompareBuilding).IsEmpty());
  EXPECT_TRUE(compare_status_text(3).IsEmpty());

  struct tCase {
    int32_t status;
    int32_t action;
    const char* text;
  };
  const std::vector<tCase> cases = {
      {kCompareAdded, 0, "Delete from Current"},
      {kCompareAdded, 1, "Add to Compared"},
      {kCompareAdded, 2, "Ignore"},
      {kCompareDeleted, 0, "Add to Current"},
      {kCompareDeleted, 1, "Delete from Compared"},
      {kCompareDeleted, 2, "Ignore"},
      {kCompareModified, 0, "Modify Current"},
      {kCompareModified, 1, "Modify Compared"},
      {kCompareModified, 2, "Ignore"},
      {kCompareBuilding, 1, ""},
      {kCompareModified, 3, ""},
      {kCompareAdded, -1, ""},
      {3, 0, ""},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " action " << c.action);
    EXPECT_STREQ(compare_action_text(c.status, c.action).Str(), c.text);
  }
}

TEST_F(CompareObjectTest, KindCaptionsComeFromTheCatalog) {
  struct tCase {
    tCompareKind kind;
    const char* caption;
  };
  const std::vector<tCase> cases = {
      {tCompareKind::ModelAttributes, "Model Attributes"},
      {tCompareKind::VfpDbc, "Vfp Dbc"},
      {tCompareKind::Storage, "Storage"},
      {tCompareKind::TableSpace, "Table Space"},
      {tCompareKind::Sequence, "Sequence"},
      {tCompareKind::Default, "Default"},
      {tCompareKind::Rule, "Rule"},
      {tCompareKind::Domain, "Domain"},
      {tCompareKind::UserType, "User Type"},
      {tCompareKind::Connection, "Connection"},
      {tCompareKind::Entity, "Entity"},
      {tCompareKind::Procedure, "Procedure"},
      {tCompareKind::View, "View"},
      {tCompareKind::Field, "Field"},
      {tCompareKind::Index, "Index"},
      {tCompareKind::AlternateKey, "AK"},
      {tCompareKind::Relationship, "Relationship"},
      {tCompareKind::Trigger, "Trigger"},
      {tCompareKind::Constraint, "Constraint"},
      {tCompareKind::ViewField, "View Field"},
      {tCompareKind::Element, "Element"},
  };
  for (const tCase& c : cases) EXPECT_STREQ(compare_kind_caption(c.kind).Str(), c.caption);
  EXPECT_TRUE(compare_kind_caption(static_cast<tCompareKind>(99)).IsEmpty());
}

TEST_F(CompareObjectTest, HoldersAreFilledOnceWithTheirClass) {
  tRef<tModelCompareObject> plain;
  compare_new_object(plain);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->composite);
  EXPECT_EQ(plain->RefCount(), 1);  // the holder's reference only
  tModelCompareObject* first = plain.Get();
  first->AddProperty("LEN", "1", "2");
  compare_new_object(plain);
  EXPECT_EQ(plain.Get(), first);  // a filled holder keeps collecting into the same object
  EXPECT_EQ(plain->properties->Count(), 1);

  tRef<tModelCompareEntity> entity;
  compare_new_entity(entity);
  ASSERT_TRUE(entity);
  EXPECT_EQ(entity->MemberListCount(), 6);
  tRef<tModelCompareView> view;
  compare_new_view(view);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->MemberListCount(), 1);
  tRef<tModelCompareDot> dot;
  compare_new_user_type(dot);
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->MemberListCount(), 1);
  tModelCompareDot* firstDot = dot.Get();
  compare_new_user_type(dot);
  EXPECT_EQ(dot.Get(), firstDot);

  // Once in a list and the builder's holder gone, the list holds the object alone.
  tRef<pModelCompareObject_tCollect> results(new pModelCompareObject_tCollect);
  results->Add(entity.Get());
  entity.Reset(nullptr);
  EXPECT_EQ(results->At(1)->RefCount(), 1);
}

// An object holds its property list and member lists; releasing it gives back their references,
// so a member or property the caller still holds survives with the caller's reference only.
TEST_F(CompareObjectTest, ReleasingAnObjectReleasesItsPropertiesAndMembers) {
  tRef<tModelCompareEntity> entity(new tModelCompareEntity);
  entity->AddProperty("LEN", "1", "2");
  tRef<tModelCompareProperty> property(entity->properties->At(1));
  tRef<tModelCompareObject> field(AddMember(entity->Fields(), "Field", "A", kCompareAdded, 1));
  tRef<tModelCompareObject> trigger(AddMember(entity->Triggers(), "Trigger", "T", kCompareAdded, 1));
  tRef<pModelCompareObject_tCollect> constraints(entity->Constraints());
  EXPECT_EQ(field->RefCount(), 2);
  EXPECT_EQ(property->RefCount(), 2);
  entity.Reset(nullptr);
  EXPECT_EQ(field->RefCount(), 1);
  EXPECT_EQ(trigger->RefCount(), 1);
  EXPECT_EQ(property->RefCount(), 1);
  EXPECT_EQ(constraints->RefCount(), 1);
}

// A small tree of every shape: model attributes without a name, a deleted domain, an entity with
// its own property and members in several lists, a view whose SQL spans lines and holds quotes, a
// user type with an element, and an object still being built.
class CompareDumpTest : public CompareObjectTest {
 protected:
  void SetUp() override {
    CompareObjectTest::SetUp();
    results.Reset(new pModelCompareObject_tCollect);

    auto* model = new tModelCompareObject;
    model->kind = compare_kind_caption(tCompareKind::ModelAttributes);
    model->AddProperty("DBMS", "MYSQL 5", "FIREBIRD");
    model->action = compare_default_action(model->status, false);
    results->Add(model);

    auto* domain = new tModelCompareObject;
    domain->kind = compare_kind_caption(tCompareKind::Domain);
    domain->name = "Money";
    domain->comparedId = 41;
    domain->status = kCompareDeleted;
    domain->action = compare_default_action(domain->status, false);
    results->Add(domain);

    tRef<tModelCompareEntity> entity;
    compare_new_entity(entity);
    entity->kind = compare_kind_caption(tCompareKind::Entity);
    entity->name = "CUSTOMER";
    entity->currentId = 12;
    entity->comparedId = 15;
    entity->status = kCompareBuilding;
    entity->AddProperty("LONG_NAME", " Customer ", "Client");
    entity->AddProperty("NOTE", "a\tb", "c", kCompareIgnore);
    AddMember(entity->Fields(), "Field", "NAME", kCompareAdded, kCompareApplyToCompared)->currentId = 13;
    tModelCompareObject* length = AddMember(entity->Fields(), "Field", "CITY", kCompareModified, 1);
    length->currentId = 14;
    length->comparedId = 16;
    length->AddProperty("LEN", "20", "30");
    AddMember(entity->Relationships(), "Relationship", "ORDERS", kCompareDeleted, kCompareIgnore)
        ->comparedId = 17;
    entity->action = compare_default_action(entity->status, false);
    entity->SettleActions();
    results->Add(entity.Get());

    auto* view = new tModelCompareView;
    view->kind = compare_kind_caption(tCompareKind::View);
    view->name = "Big \"customers\"";
    view->currentId = 20;
    view->comparedId = 21;
    view->AddProperty("SQL", "SELECT *\nFROM C\r\nWHERE \\x", "SELECT *");
    view->action = compare_default_action(view->status, false);
    AddMember(view->ViewFields(), "View Field", "NAME", kCompareAdded, kCompareApplyToCompared)->currentId =
        22;
    results->Add(view);

    auto* dot = new tModelCompareDot;
    dot->kind = compare_kind_caption(tCompareKind::UserType);
    dot->name = "ADDRESS";
    dot->currentId = 30;
    dot->comparedId = 31;
    dot->status = kCompareBuilding;
    dot->action = compare_default_action(dot->status, true);
    AddMember(dot->Elements(), "Element", "STREET", kCompareDeleted, kCompareApplyToCurrent)->comparedId = 33;
    results->Add(dot);
  }

  tRef<pModelCompareObject_tCollect> results;
};

TEST_F(CompareDumpTest, ShowsEveryObjectWithItsPropertiesAndMembersUnderIt) {
  EXPECT_STREQ(compare_dump(results.Get()).Str(),
               "Model Attributes \"\": Modified, Modify Compared, ids 0/0\n"
               "  . DBMS \"MYSQL 5\" | \"FIREBIRD\", apply\n"
               "Domain \"Money\": Deleted, Ignore, ids 0/41\n"
               "Entity \"CUSTOMER\": Modified, Modify Compared, ids 12/15\n"
               "  . LONG_NAME \"Customer\" | \"Client\", apply\n"
               "  . NOTE \"a\\tb\" | \"c\", ignore\n"
               "  Field \"NAME\": Added, Add to Compared, ids 13/0\n"
               "  Field \"CITY\": Modified, Modify Compared, ids 14/16\n"
               "    . LEN \"20\" | \"30\", apply\n"
               "  Relationship \"ORDERS\": Deleted, Ignore, ids 0/17\n"
               "View \"Big \\\"customers\\\"\": Modified, Modify Compared, ids 20/21\n"
               "  . SQL \"SELECT *\\nFROM C\\r\\nWHERE \\\\x\" | \"SELECT *\", apply\n"
               "  View Field \"NAME\": Added, Add to Compared, ids 22/0\n"
               "User Type \"ADDRESS\": status -1, action 0, ids 30/31\n"
               "  Element \"STREET\": Deleted, Add to Current, ids 0/33\n");
}

TEST_F(CompareDumpTest, PresenceMarksAndSingleObjects) {
  tCompareDumpOptions presence;
  presence.identifierPresence = true;
  const std::string dump = compare_dump(results.Get(), presence).Str();
  EXPECT_NE(dump.find("Domain \"Money\": Deleted, Ignore, ids 0/+\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("  Field \"CITY\": Modified, Modify Compared, ids +/+\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("41"), std::string::npos) << dump;

  // One object at a depth, as a member shows within its owner.
  EXPECT_STREQ(compare_dump_object(results->At(5), {}, 1).Str(),
               "  User Type \"ADDRESS\": status -1, action 0, ids 30/31\n"
               "    Element \"STREET\": Deleted, Add to Current, ids 0/33\n");
  tRef<pModelCompareObject_tCollect> empty(new pModelCompareObject_tCollect);
  EXPECT_TRUE(compare_dump(empty.Get()).IsEmpty());
  EXPECT_TRUE(compare_dump(nullptr).IsEmpty());
  EXPECT_TRUE(compare_dump_object(nullptr).IsEmpty());
}

// The ignore choices of one result list put back on a fresh list of the same comparison: objects,
// members and properties the user ignored are ignored again, matched by kind and name whatever
// the case; everything else keeps the action the fresh list gave it.
TEST_F(CompareObjectTest, IgnoreChoicesComeBackOnAFreshListOfTheSameComparison) {
  // A list as a build makes it: CUSTOMER with the field NAME (two properties) and NOTE, and the
  // entity ORDERS, every action the default.
  const auto fresh = [](const char* orders) {
    tRef<pModelCompareObject_tCollect> list(new pModelCompareObject_tCollect);
    auto* customer = new tModelCompareEntity;
    customer->kind = "Entity";
    customer->name = "CUSTOMER";
    customer->status = kCompareModified;
    list->Add(customer);
    tModelCompareObject* name = AddMember(customer->Fields(), "Field", "NAME", kCompareModified, 1);
    name->AddProperty("LEN", "40", "30");
    name->AddProperty("NULLS", "F", "T");
    AddMember(customer->Fields(), "Field", "NOTE", kCompareAdded, 1);
    AddMember(list.Get(), "Entity", orders, kCompareAdded, 1);
    return list;
  };
  tRef<pModelCompareObject_tCollect> before = fresh("ORDERS");
  tModelCompareObject* customer = before->At(1);
  customer->MemberList(1)->At(1)->properties->At(2)->action = kCompareIgnore;  // NAME's NULLS
  customer->MemberList(1)->At(2)->action = kCompareIgnore;                     // NOTE
  before->At(2)->action = kCompareIgnore;                                      // ORDERS
  tCompareIgnoreChoices choices;
  choices.Take(before.Get());

  tRef<pModelCompareObject_tCollect> after = fresh("orders");
  choices.Apply(after.Get());
  tModelCompareObject* again = after->At(1);
  EXPECT_EQ(again->action, kCompareApplyToCurrent);
  tModelCompareObject* name = again->MemberList(1)->At(1);
  EXPECT_EQ(name->action, 1);
  EXPECT_EQ(name->properties->At(1)->action, kCompareApplyToCurrent);
  EXPECT_EQ(name->properties->At(2)->action, kCompareIgnore);
  EXPECT_EQ(again->MemberList(1)->At(2)->action, kCompareIgnore);
  EXPECT_EQ(after->At(2)->action, kCompareIgnore);

  // An object of the same name but another kind, or at another level, is not the one ignored.
  tRef<pModelCompareObject_tCollect> other(new pModelCompareObject_tCollect);
  AddMember(other.Get(), "View", "ORDERS", kCompareAdded, 1);
  AddMember(other.Get(), "Field", "NOTE", kCompareAdded, 1);
  choices.Apply(other.Get());
  EXPECT_EQ(Actions(other.Get()), (std::vector<int32_t>{1, 1}));
}

}  // namespace

}  // namespace compare_object_test
