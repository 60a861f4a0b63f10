// "Select the Parent and Child Entities to Link" offscreen: its window, the lists by title in
// byte order with missing entities left out, the choice OK gives, and the relationship command
// asking through it when a line is drawn from an embedded diagram's box: an entity with two
// parents and a relationship to itself.

#include "dialogs/rel_entities_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/edit_dialogs.h"
#include "diagram/elements/erd_entity.h"
#include "dialogs/dictionary_dialog_runners.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "foundation/num_list.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/dialogs/picker_dialogs_fixture.h"

namespace rel_entities_dialog_test {

namespace {

using namespace picker_test;

tNumList numbers(const std::vector<int32_t>& values) {
  tNumList list(false);
  for (int32_t value : values) list.Push(value);
  return list;
}

class RelEntitiesDialogTest : public tPickerDialogsTest {
 protected:
  void SetUp() override {
    tPickerDialogsTest::SetUp();
    if (HasFatalFailure()) return;
    order = Entity("ORDERS", "Order");
    lower = Entity("CUST_B", "customer");
    upper = Entity("CUST_A", "Customer");
    plain = Entity("ARTICLE");  // no title of its own: its name
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    tPickerDialogsTest::TearDown();
  }
  tRelEntitiesDialog& Open(const std::vector<int32_t>& parents, const std::vector<int32_t>& children) {
    if (dialog) dialog->Kill();
    dialog.Reset(new tRelEntitiesDialog(nullptr, model.Get(), numbers(parents), numbers(children)));
    dialog->Show();
    pump();
    return *dialog;
  }

  int32_t order = 0, lower = 0, upper = 0, plain = 0;
  tRef<tRelEntitiesDialog> dialog;
};

TEST_F(RelEntitiesDialogTest, TheListsShowTitlesInByteOrderAndOkGivesTheFirstOfEach) {
  tRelEntitiesDialog& shown = Open({order, lower, upper, 9999}, {plain, order});
  const std::vector<std::string> texts = check_dialog_window(shown, 227, 96, "&OK", "rel_entities_dialog");
  check_labels_fit(shown);
  EXPECT_EQ(text_of(shown.GetHandle()), "Select the Parent and Child Entities to Link");
  for (const char* text : {"Set Relationship FROM", "TO", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  EXPECT_EQ(items_of(shown.GetParentList()), (std::vector<std::string>{"Customer", "Order", "customer"}))
      << "capitals first; the missing entity left out";
  EXPECT_EQ(items_of(shown.GetChildList()), (std::vector<std::string>{"ARTICLE", "Order"}));
  EXPECT_EQ(shown.GetHelpContext(), tRelEntitiesDialog::kHelpTopic);
  EXPECT_EQ(shown.GetParentId(), upper) << "the first in list order, not in candidate order";
  EXPECT_EQ(shown.GetChildId(), plain);
  select_item(&shown, shown.GetParentList(), 3);
  select_item(&shown, shown.GetChildList(), 2);
  EXPECT_EQ(shown.GetParentId(), lower);
  EXPECT_EQ(shown.GetChildId(), order);
}

TEST_F(RelEntitiesDialogTest, EqualTitlesKeepTheLaterCandidateFirst) {
  const int32_t twin = Entity("ORDERS2", "Order");
  tNumList candidates = numbers({order, twin});
  std::vector<int32_t> ids;
  tRelEntitiesDialog& shown = Open({}, {});
  fill_entity_list(model.Get(), candidates, ids, shown.GetParentList());
  EXPECT_EQ(ids, (std::vector<int32_t>{twin, order}));
  EXPECT_EQ(shown.GetParentId(), 0) << "no candidates: none chosen";
}

// ---- The relationship command through the installed dialog ----

// An embedded diagram's box standing for its member entities.
class tMembersBox : public tErdEntity {
 public:
  tMembersBox(int32_t number, const std::vector<int32_t>& entities)
      : tErdEntity(tObjKey(tObjKey::kDiagram, static_cast<uint16_t>(number)).GetValue(), {0, 0}, 0, kNormal),
        members_(false) {
    for (int32_t id : entities) members_.Push(id);
  }
  int32_t GetKind() override { return kErdDiagram; }
  const tNumList* GetMemberEntities() override { return &members_; }

 private:
  tNumList members_;
};

class RelationCommandTest : public agent_test::tAgentModelTest {
 protected:
  static void SetUpTestSuite() { start_offscreen_gui(); }
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    tGUI::Get().SetResourceLibrary(test_resource_library());
    previous = edit_dialogs().relEntities;
    edit_dialogs().relEntities = &rel_entities_window();
  }
  void TearDown() override {
    edit_dialogs().relEntities = previous;
    tAgentModelTest::TearDown();
  }
  int32_t MakeEntity(const char* name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), tString(name), tString(name), tString(), false, false));
    EXPECT_TRUE(model->InsertObject(entity.Get())) << name;
    return entity->GetId();
  }
  tRelEntitiesPrompt* previous = nullptr;
};

// ITEM has two parents and a relationship to itself: drawn from the box of a diagram that holds
// all three entities to ITEM's box, each is made by choosing the parent in the dialog.
TEST_F(RelationCommandTest, ALineFromADiagramBoxAsksForTheParentAmongItsMembers) {
  const int32_t orders = MakeEntity("ORDERS");
  const int32_t article = MakeEntity("ARTICLE");
  const int32_t item = MakeEntity("ITEM");
  tRef<tErdObj> box(new tMembersBox(3, {orders, article, item}));
  tRef<tErdObj> itemBox(new tErdEntity(tObjKey(tObjKey::kEntity, item).GetValue(), {0, 0}, 0, kNormal));
  struct tCase {
    const char* parent;  // the parent list's item chosen
    int32_t parentId;
  };
  const tCase cases[] = {{"ORDERS", orders}, {"ARTICLE", article}, {"ITEM", item}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.parent);
    std::vector<std::string> parents, children;
    tModalScripts scripts({[&](tDialog& shown) {
      auto& dialog = dynamic_cast<tRelEntitiesDialog&>(shown);
      parents = items_of(dialog.GetParentList());
      children = items_of(dialog.GetChildList());
      select_item(&dialog, dialog.GetParentList(),
                  dialog.GetParentList()->FindString(tStr(test.parent), 0, false));
      click_default(dialog);
    }});
    tRelationDescr* made = modelAgent->CreateRelation(nullptr, box.Get(), itemBox.Get(), '1');
    ASSERT_NE(made, nullptr);
    tRef<tRelationDescr> relation(made);
    made->Release();  // the caller's reference, now held
    EXPECT_EQ(parents, (std::vector<std::string>{"ARTICLE", "ITEM", "ORDERS"}));
    EXPECT_EQ(children, std::vector<std::string>{"ITEM"});
    EXPECT_EQ(relation->GetParentId(), test.parentId);
    EXPECT_EQ(relation->GetChildId(), item);
  }
  // Cancel makes no relationship.
  tModalScripts cancel({[](tDialog& shown) { click_button(dynamic_cast<tDialog&>(shown), "Cancel"); }});
  EXPECT_EQ(modelAgent->CreateRelation(nullptr, box.Get(), itemBox.Get(), '1'), nullptr);
  EXPECT_EQ(cancel.Runs().size(), 1u);
}

}  // namespace

}  // namespace rel_entities_dialog_test
