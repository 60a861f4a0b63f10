// Foreign-key field links: ancestors along chains, unified fields, removal of links with the
// fields they leave behind, and the walk up a chain of links.

#include <gtest/gtest.h>

#include "tests/dictionary/core/relation_test_support.h"

namespace relation_test {
namespace fk_link_test {
namespace {

class FkLinks : public tRelationModelTest {
 protected:
  void SetUp() override {
    tRelationModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateKeyModel();
    links.Reset(new tUniFieldsDescr(model.Get(), 0));
  }
  void TearDown() override {
    links.Reset(nullptr);
    tRelationModelTest::TearDown();
  }

  // A raw link row.
  void Link(int32_t child, int32_t parent, int32_t relation, int32_t ancestor) {
    AddRow(kFk, {{"I_FIELD", std::to_string(child)},
                 {"I_PARENT", std::to_string(parent)},
                 {"I_RELATION", std::to_string(relation)},
                 {"I_ANCESTOR", std::to_string(ancestor)},
                 {"P_KEY", "F"}});
  }
  int32_t LinkRecord(int32_t child, int32_t parent, int32_t relation) {
    tRef<tUniFieldDescr> link(links->FindLink(child, parent, relation));
    return link ? link->Record() : -1;
  }

  tRef<tUniFieldsDescr> links;
};

TEST_F(FkLinks, AddLinkPassesTheRootKeyDownAsAncestor) {
  const int32_t parent = AddEntity("PARENT");
  const int32_t middle = AddEntity("MIDDLE");
  const int32_t child = AddEntity("CHILD");
  const int32_t rootKey = AddField(parent, "ID", true);
  const int32_t middleKey = AddField(middle, "PARENT_ID", true);
  const int32_t childKey = AddField(child, "PARENT_ID", true);
  {
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), middleKey));
    links->AddLink(field.Get(), rootKey, 1, "");
  }
  {
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), childKey));
    links->AddLink(field.Get(), middleKey, 2, "");
  }
  tRef<tUniFieldDescr> lower(links->FindLink(childKey, 0, 0));
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->GetAncestorId(), rootKey);
  EXPECT_TRUE(lower->IsKey());
  EXPECT_EQ(links->GetMigratedFieldId(middleKey, 2), childKey);
  EXPECT_EQ(links->GetParentFieldId(childKey, 2), middleKey);
  EXPECT_EQ(links->GetParentFieldId(childKey, 1), 0);
  EXPECT_FALSE(links->IsUnifiedField(childKey));
}

TEST_F(FkLinks, AFieldReachedTwiceIsUnifiedAndSurvivesTheRemovalOfOneLink) {
  const int32_t a = AddEntity("A");
  const int32_t child = AddEntity("C");
  const int32_t keyOne = AddField(a, "ID", true);
  const int32_t keyTwo = AddField(a, "ID2", true);
  const int32_t shared = AddField(child, "ID", false);
  Link(shared, keyTwo, 8, keyTwo);
  Link(shared, keyOne, 7, keyOne);
  EXPECT_TRUE(links->IsUnifiedField(shared));
  // The first link of a field is the one with the lowest parent field.
  tRef<tUniFieldDescr> first(links->FindLink(shared, 0, 0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetParentFieldId(), keyOne);
  links->RemoveLink(LinkRecord(shared, keyOne, 7), true, true);
  EXPECT_EQ(FieldsOf(child), (std::vector<std::string>{"ID"}));
  EXPECT_EQ(RowCount(kFk), 1);
  EXPECT_FALSE(links->IsUnifiedField(shared));
}

TEST_F(FkLinks, RemovingTheOnlyLinkDeletesACreatedFieldAndKeepsAnImportedOne) {
  struct tCase {
    const char* imported;
    bool deleteFields;
    bool stays;
  };
  const tCase cases[] = {{"F", true, false}, {"T", true, true}, {"F", false, true}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(std::string("imported ") + test.imported + (test.deleteFields ? ", delete" : ", keep"));
    CreateKeyModel();
    links.Reset(new tUniFieldsDescr(model.Get(), 0));
    const int32_t parent = AddEntity("P");
    const int32_t child = AddEntity("C");
    const int32_t grandchild = AddEntity("G");
    const int32_t key = AddField(parent, "ID", true);
    const int32_t migrated = AddField(child, "ID", true, {{"IMPORTED", test.imported}});
    const int32_t below = AddField(grandchild, "ID", true);
    Link(migrated, key, 1, key);
    Link(below, migrated, 2, key);
    links->RemoveLink(LinkRecord(migrated, key, 1), true, test.deleteFields);
    EXPECT_EQ(FieldId(child, "ID") != 0, test.stays);
    if (test.stays && std::string(test.imported) == "T") {
      // The kept field heads the chain below it now.
      tRef<tUniFieldDescr> link(links->FindLink(below, migrated, 2));
      ASSERT_TRUE(link);
      EXPECT_EQ(link->GetAncestorId(), migrated);
    }
  }
}

TEST_F(FkLinks, ChainsUpwardsEndAtARootOrInACycle) {
  const int32_t a = AddEntity("A");
  const int32_t b = AddEntity("B");
  const int32_t rootKey = AddField(a, "ID", true);
  const int32_t looped = AddField(b, "ID", true);
  const int32_t back = AddField(a, "BACK", true);
  // A cycle: BACK comes from B.ID, which comes from BACK.
  Link(looped, back, 1, back);
  Link(back, looped, 2, back);
  EXPECT_FALSE(links->HasParentChain(looped));
  // A plain chain up to a root.
  const int32_t c = AddEntity("C");
  const int32_t fromRoot = AddField(c, "ID", true);
  Link(fromRoot, rootKey, 3, rootKey);
  EXPECT_TRUE(links->HasParentChain(fromRoot));
  EXPECT_FALSE(links->HasParentChain(rootKey));
}

TEST_F(FkLinks, AChainLongerThanTheSeekLimitCountsAsReachingARoot) {
  const int32_t entity = AddEntity("LONG");
  std::vector<int32_t> fields;
  for (int32_t position = 0; position < 45; ++position)
    fields.push_back(AddField(entity, "F" + std::to_string(position), true));
  for (size_t position = 1; position < fields.size(); ++position)
    Link(fields[position], fields[position - 1], 1, fields[0]);
  EXPECT_TRUE(links->HasParentChain(fields.back()));
}

TEST_F(FkLinks, RelationLinksAreDeletedTogetherAndTheFieldIdsCollected) {
  const int32_t a = AddEntity("A");
  const int32_t child = AddEntity("C");
  const int32_t k1 = AddField(a, "K1", true);
  const int32_t k2 = AddField(a, "K2", true);
  const int32_t f1 = AddField(child, "K1", false);
  const int32_t f2 = AddField(child, "K2", false);
  Link(f1, k1, 5, k1);
  Link(f2, k2, 5, k2);
  Link(f2, k1, 6, k1);
  tNumList parents;
  links->GetParentFieldIds(f2, parents);
  EXPECT_EQ(parents.Count(), 2);
  links->DeleteRelationLinks(9);  // none: nothing happens
  EXPECT_EQ(RowCount(kFk), 3);
  links->DeleteRelationLinks(5);
  EXPECT_EQ(RowCount(kFk), 1);
  links->DeleteFieldLinks(f2);
  EXPECT_EQ(RowCount(kFk), 0);
}

}  // namespace
}  // namespace fk_link_test
}  // namespace relation_test
