// A relationship drawn in a diagram between two entities whose surrogate keys have different
// names, through the model agent as the diagram's relationship tool asks it: the field matching
// dialog opens (answered by script) and the child holds the fields chosen there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/elements/erd_entity.h"
#include "dialogs/import_field_dialog.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_descr.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/dialogs/key_dialogs_fixture.h"

namespace relationship_tool_matching_test {

namespace {

using namespace dialog_test;
using namespace key_dialogs_test;

class RelationshipToolMatchingTest : public agent_test::tAgentModelTest {
 protected:
  static void SetUpTestSuite() { start_offscreen_gui(); }
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    dialogs = std::make_unique<tInstalledDialogs>();
    model->PutSetting("MIGRATION", tStr("A"));
  }
  void TearDown() override {
    dialogs.reset();
    tAgentModelTest::TearDown();
  }
  // An entity with the surrogate key its database system describes, as the entity tool makes one
  // in a number-based model; its identifier.
  int32_t MakeEntity(const char* name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), tString(name), tString(name), tString(), true, false));
    EXPECT_TRUE(model->InsertObject(entity.Get())) << name;
    return entity->GetId();
  }
  tRef<tErdObj> Box(int32_t entityId) {
    return tRef<tErdObj>(new tErdEntity(tObjKey(tObjKey::kEntity, entityId).GetValue(), {0, 0}, 0, kNormal));
  }
  std::vector<std::string> FieldTexts(int32_t entityId) { return entity_fields(model.Get(), entityId, true); }

  std::unique_ptr<tInstalledDialogs> dialogs;
};

TEST_F(RelationshipToolMatchingTest, DrawingARelationshipOpensTheMatchingDialogAndTheChildHoldsTheChoice) {
  const int32_t customer = MakeEntity("CUSTOMER");
  const int32_t orders = MakeEntity("ORDERS");
  const std::vector<std::string> parentKey = FieldTexts(customer);
  const std::vector<std::string> childFields = FieldTexts(orders);
  ASSERT_EQ(parentKey.size(), 1u);
  ASSERT_EQ(childFields.size(), 1u);
  ASSERT_NE(parentKey[0], childFields[0]) << "the keys' names differ";
  struct tCase {
    const char* name;
    bool match;  // Match the suggested child key and OK, else Auto-Create FK
    size_t childFieldsAfter;
  };
  for (const tCase& test :
       {tCase{"matched to the child's own key", true, 1}, tCase{"auto-created", false, 2}}) {
    SCOPED_TRACE(test.name);
    tRef<tErdObj> parentBox(Box(customer));
    tRef<tErdObj> childBox(Box(orders));
    tModalScripts scripts({[&](tDialog& shown) {
      auto& matching = static_cast<tImportFieldDialog&>(shown);
      EXPECT_EQ(items(matching.GetParentList()), parentKey);
      EXPECT_EQ(items(matching.GetChildList()), childFields);
      if (!test.match) {
        click(matching.GetAutoCreateButton());
        return;
      }
      select_item(&shown, matching.GetParentList(), 1);
      EXPECT_EQ(selected_text(matching.GetChildList()), childFields[0]) << "suggested by its type";
      click(matching.GetMatchButton());
      click_default(shown);
    }});
    tRelationDescr* made = modelAgent->CreateRelation(nullptr, parentBox.Get(), childBox.Get(), '1');
    ASSERT_NE(made, nullptr);
    tRef<tRelationDescr> relation(made);
    made->Release();
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Non-identifying relation: CUSTOMER->ORDERS");
    const std::vector<std::string> after = FieldTexts(orders);
    EXPECT_EQ(after.size(), test.childFieldsAfter);
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(relation->GetId(), model.Get()));
    int32_t linked = 0;
    for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(model.Get(), record));
      tRef<tFieldDescr> field(new_field_by_id(model.Get(), link->GetFieldId()));
      ASSERT_TRUE(field);
      EXPECT_EQ(field->GetTypeText().Str(), test.match ? childFields[0] : after.back());
      ++linked;
    }
    EXPECT_EQ(linked, 1);
    ASSERT_TRUE(relation->Delete());
  }
}

}  // namespace

}  // namespace relationship_tool_matching_test
