// The agent's edit operations on a real model: entities made with the new-entity dialog
// answered by script and without it (default names, the next free one), relationships of the
// three type letters (the third from a sub-category symbol), ends on embedded-diagram boxes with
// one or several entities, nothing made while an object is browsed, deletes, and the model
// settings read from and written to the globals record.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "agents/edit_dialogs.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_sub_category.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/sub_cat.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/text/message_box.h"
#include "tests/agents/agent_test_environment.h"

namespace {

using agent_test::tAgentModelTest;

// Takes over the reference a create hands back.
template <class T>
tRef<T> adopt(T* record) {
  tRef<T> held(record);
  if (record != nullptr) record->Release();
  return held;
}
using model_rows::kRel;
using model_rows::kVew;

// The main view with "prompt_entity" as the test sets it.
class tPromptMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  bool GetPromptEntity() const override { return prompt; }
  bool prompt = false;
};

// The new-entity dialog answered in turn: each answer is OK with those values, or Cancel when
// it is empty; every run notes the values it was shown.
class tScriptedEntityDialog : public tCreateEntityDialog {
 public:
  tScriptedEntityDialog() { edit_dialogs().createEntity = this; }
  ~tScriptedEntityDialog() override { edit_dialogs().createEntity = nullptr; }
  bool Run(const tStr& caption, int32_t, int32_t, tNewEntityValues& values) override {
    shownNames.emplace_back(values.name.Str());
    captions.emplace_back(caption.Str());
    if (answers.empty() || answers.front().empty()) return false;
    values.name = tString(answers.front().c_str());
    answers.pop_front();
    return true;
  }
  std::deque<std::string> answers;
  std::vector<std::string> shownNames;
  std::vector<std::string> captions;
};

// The parent-and-child choice, answered with the entries at the positions (from 1) given.
class tScriptedEndsDialog : public tRelEntitiesDialog {
 public:
  tScriptedEndsDialog() { edit_dialogs().relEntities = this; }
  ~tScriptedEndsDialog() override { edit_dialogs().relEntities = nullptr; }
  bool Run(const tNumList& parents, const tNumList& children, int32_t& parent, int32_t& child) override {
    ++runs;
    if (parentAt == 0) return false;
    parent = static_cast<int32_t>(parents.Get(parentAt - 1));
    child = static_cast<int32_t>(children.Get(childAt - 1));
    return true;
  }
  int32_t parentAt = 1;
  int32_t childAt = 1;
  int runs = 0;
};

// An embedded-diagram box standing for a diagram with the member entities.
class tMembersBox : public tErdEntity {
 public:
  tMembersBox(int32_t number, std::vector<int32_t> entities)
      : tErdEntity(tObjKey(tObjKey::kDiagram, static_cast<uint16_t>(number)).GetValue(), {0, 0}, 0, kNormal),
        members_(false) {
    for (int32_t id : entities) members_.Push(id);
  }
  int32_t GetKind() override { return kErdDiagram; }
  const tNumList* GetMemberEntities() override { return &members_; }

 private:
  tNumList members_;
};

class ModelAgentEditTest : public tAgentModelTest {
 protected:
  // A stored entity of that name; its identifier.
  int32_t MakeEntity(const char* name) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), tString(name), tString(name), tString(), false, false));
    EXPECT_TRUE(model->InsertObject(entity.Get())) << name;
    return entity->GetId();
  }
  tRef<tErdObj> Box(int32_t entityId) {
    return tRef<tErdObj>(new tErdEntity(tObjKey(tObjKey::kEntity, entityId).GetValue(), {0, 0}, 0, kNormal));
  }
  // A field of the relationship's DDREL row, read past the descriptors.
  std::string RelationField(int32_t relationId, const char* field) {
    const std::vector<std::string> ids = Column(kRel, "IDENTIFIER");
    const std::vector<std::string> values = Column(kRel, field);
    for (size_t row = 0; row < ids.size(); ++row)
      if (ids[row] == std::to_string(relationId)) return values[row];
    return "<none>";
  }
  void SetEntityCounter(int32_t value) {
    model->PutSetting("LAST_ENT", tString(std::to_string(value).c_str()));
    model->LoadIdCounters();
  }
  std::vector<std::string> BoxTexts(const tScriptedMessageBoxes& script) {
    std::vector<std::string> texts;
    for (const tMessageBoxRequest& box : script.Shown()) texts.push_back(box.text);
    return texts;
  }

  void SetUp() override {
    tAgentModelTest::SetUp();
    promptView = std::make_unique<tPromptMainView>(temp / "PROMPT.INI");
  }
  void TearDown() override {
    promptView.reset();
    tAgentModelTest::TearDown();
  }

  std::unique_ptr<tPromptMainView> promptView;
};

TEST_F(ModelAgentEditTest, NewEntityDialogRefusesTakenAndInvalidNamesUntilCancelled) {
  MakeEntity("Customer12");
  AddRow(kVew, {{"IDENTIFIER", "700"}, {"V_NAME", "Orders"}});
  promptView->prompt = true;
  tScriptedEntityDialog dialog;
  dialog.answers = {"Customer12", "Orders", "Bad Name", ""};
  tScriptedMessageBoxes shownBoxes;
  EXPECT_EQ(adopt(modelAgent->CreateEntity(tString("New Entity"), 0, 0)).Get(), nullptr);
  EXPECT_EQ(
      BoxTexts(shownBoxes),
      (std::vector<std::string>{"Entity named 'Customer' already exists in the Model",
                                "View named 'Orders' already exists in the Model", "Invalid Entity Name"}));
  ASSERT_EQ(dialog.shownNames.size(), 4u);
  EXPECT_EQ(dialog.shownNames[1], "Customer12") << "the dialog comes back with the values entered";
  EXPECT_EQ(dialog.shownNames[3], "Bad Name");
  EXPECT_EQ(dialog.captions[0], "New Entity");

  // A name with blanks around it is stored trimmed, its title the name.
  dialog.answers = {"  Invoice  "};
  tRef<tEntityDescr> made = adopt(modelAgent->CreateEntity(tString("New Entity"), 0, 0));
  ASSERT_NE(made.Get(), nullptr);
  EXPECT_EQ(std::string(made->GetName().Str()), "Invoice");
  EXPECT_EQ(std::string(made->GetTitle().Str()), "Invoice");
}

TEST_F(ModelAgentEditTest, WithoutTheDialogTheDefaultNameIsTheNextFreeOne) {
  struct tCase {
    const char* what;
    int32_t counter;
    std::vector<const char*> taken;
    const char* expected;
  };
  const std::vector<tCase> cases = {
      {"the counter's number", 7, {}, "Entity7"},
      {"cut to 8 characters", 123, {}, "Entit123"},
      {"five digits", 12345, {}, "Ent12345"},
      {"a taken name gives the next free one", 9, {"Entity9", "Entity10"}, "Entity11"},
      {"the next free one keeps the 8-character rule", 999, {"Entit999"}, "Enti1000"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    for (const char* name : test.taken) MakeEntity(name);
    SetEntityCounter(test.counter);
    tScriptedMessageBoxes shownBoxes;
    tRef<tEntityDescr> made = adopt(modelAgent->CreateEntity(tString("New Entity"), 0, 0));
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(std::string(made->GetName().Str()), test.expected);
    EXPECT_TRUE(shownBoxes.Shown().empty()) << "no box without the dialog";
  }
}

TEST_F(ModelAgentEditTest, RelationshipsTakeTheirTypeAndEnds) {
  const int32_t customer = MakeEntity("Customer");
  const int32_t order = MakeEntity("Orders");
  const int32_t invoice = MakeEntity("Invoice");
  tRef<tErdObj> customerBox(Box(customer));
  tRef<tErdObj> orderBox(Box(order));
  tRef<tErdObj> invoiceBox(Box(invoice));
  struct tCase {
    const char* what;
    tErdObj* parent;
    tErdObj* child;
    char type;
    const char* storedType;
  };
  for (const tCase& test : {tCase{"non-identifying", customerBox.Get(), orderBox.Get(), '1', "1"},
                            tCase{"identifying", orderBox.Get(), invoiceBox.Get(), '2', "2"}}) {
    SCOPED_TRACE(test.what);
    tRef<tRelationDescr> made =
        adopt(modelAgent->CreateRelation(nullptr, test.parent, test.child, test.type));
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(RelationField(made->GetId(), "TYPE"), test.storedType);
    EXPECT_EQ(RelationField(made->GetId(), "I_PARENT"), std::to_string(test.parent->GetKey().GetNumber()));
    EXPECT_EQ(RelationField(made->GetId(), "I_CHILD"), std::to_string(test.child->GetKey().GetNumber()));
  }

  // From a sub-category symbol: the parent is the sub-category's entity, the type "3".
  tRef<tDescriptor> stored =
      adopt(modelAgent->CreateSubCategory(customerBox->GetKey(), invoiceBox->GetKey()));
  auto* subCategory = dynamic_cast<tSubCatDescr*>(stored.Get());
  ASSERT_NE(subCategory, nullptr);
  tRef<tErdObj> symbol(new tErdSubCategory(tObjKey(tObjKey::kSubCategory, subCategory->GetId()).GetValue(),
                                           static_cast<tErdVertex*>(customerBox.Get()),
                                           static_cast<tErdVertex*>(invoiceBox.Get()), 2, kNormal));
  tRef<tRelationDescr> fromSymbol =
      adopt(modelAgent->CreateRelation(nullptr, symbol.Get(), invoiceBox.Get(), '1'));
  ASSERT_NE(fromSymbol.Get(), nullptr);
  EXPECT_EQ(RelationField(fromSymbol->GetId(), "TYPE"), "3");
  EXPECT_EQ(RelationField(fromSymbol->GetId(), "I_PARENT"), std::to_string(customer));
  EXPECT_EQ(RelationField(fromSymbol->GetId(), "I_SUBCAT"), std::to_string(subCategory->GetId()));

  // Two plain shapes or a sub-category of a view key are not linked.
  EXPECT_EQ(adopt(modelAgent->CreateSubCategory(tObjKey(tObjKey::kView, 1), invoiceBox->GetKey())).Get(),
            nullptr);

  // While an object is browsed nothing is created.
  modelAgent->SetBrowsedKey(tObjKey(tObjKey::kEntity, customer));
  EXPECT_EQ(adopt(modelAgent->CreateRelation(nullptr, customerBox.Get(), invoiceBox.Get(), '1')).Get(),
            nullptr);
  EXPECT_EQ(adopt(modelAgent->CreateSubCategory(customerBox->GetKey(), orderBox->GetKey())).Get(), nullptr);
}

TEST_F(ModelAgentEditTest, EmbeddedDiagramEndsAskOnlyWhenTheyHoldSeveralEntities) {
  const int32_t customer = MakeEntity("Customer");
  const int32_t order = MakeEntity("Orders");
  const int32_t invoice = MakeEntity("Invoice");
  tRef<tErdObj> customerBox(Box(customer));
  tScriptedEndsDialog ends;
  struct tCase {
    const char* what;
    std::vector<int32_t> members;
    int32_t childAt;  // the scripted choice, 0 cancels
    int runs;
    int32_t child;  // 0: nothing made
  };
  for (const tCase& test : {tCase{"one entity needs no choice", {order}, 1, 0, order},
                            tCase{"several take the scripted choice", {order, invoice}, 2, 1, invoice},
                            tCase{"a cancelled choice makes nothing", {order, invoice}, 0, 1, 0},
                            tCase{"a diagram without entities makes nothing", {}, 1, 0, 0}}) {
    SCOPED_TRACE(test.what);
    ends.runs = 0;
    ends.parentAt = test.childAt == 0 ? 0 : 1;
    ends.childAt = test.childAt;
    tRef<tErdObj> diagramBox(new tMembersBox(32770, test.members));
    tRef<tRelationDescr> made =
        adopt(modelAgent->CreateRelation(nullptr, customerBox.Get(), diagramBox.Get(), '1'));
    EXPECT_EQ(ends.runs, test.runs);
    if (test.child == 0) {
      EXPECT_EQ(made.Get(), nullptr);
      continue;
    }
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(RelationField(made->GetId(), "I_CHILD"), std::to_string(test.child));
  }
}

TEST_F(ModelAgentEditTest, DeletesRemoveTheRecordAndReportTheRemoval) {
  const int32_t customer = MakeEntity("Customer");
  const int32_t order = MakeEntity("Orders");
  tRef<tErdObj> customerBox(Box(customer));
  tRef<tErdObj> orderBox(Box(order));
  tRef<tRelationDescr> made =
      adopt(modelAgent->CreateRelation(nullptr, customerBox.Get(), orderBox.Get(), '1'));
  ASSERT_NE(made.Get(), nullptr);
  const int32_t relationId = made->GetId();
  made.Reset(nullptr);
  modelAgent->ApplyChanges();
  tRecordingErd* diagram = AddDiagram("Main");
  tRef<tErdObj> line(new tErdEntity(tObjKey(tObjKey::kRelation, relationId).GetValue(), {0, 0}, 0, kNormal));
  EXPECT_TRUE(modelAgent->ObjectExists(line.Get()));
  // Without the apply flag the diagrams learn of it only at the next application.
  ASSERT_TRUE(modelAgent->DeleteRelation(tObjKey(tObjKey::kRelation, relationId), false));
  EXPECT_FALSE(modelAgent->ObjectExists(line.Get()));
  EXPECT_TRUE(modelAgent->RemovedRelations().Contains(relationId));
  EXPECT_TRUE(diagram->calls.empty());
  modelAgent->ApplyChanges();
  EXPECT_FALSE(diagram->calls.empty());
  EXPECT_EQ(frame->GetWaitCount(), 0);

  ASSERT_TRUE(modelAgent->DeleteEntity(tObjKey(tObjKey::kEntity, order)));
  EXPECT_EQ(tRef<tDescriptor>(modelAgent->GetEntityDescr(tObjKey(tObjKey::kEntity, order))).Get(), nullptr);
  EXPECT_NE(tRef<tDescriptor>(modelAgent->GetEntityDescr(tObjKey(tObjKey::kEntity, customer))).Get(),
            nullptr);
  EXPECT_TRUE(modelAgent->RemovedEntities().Count() == 0) << "applied at once";
  // A record that is not there: the failure text, false.
  tScriptedMessageBoxes shownBoxes;
  EXPECT_FALSE(modelAgent->DeleteEntity(tObjKey(tObjKey::kEntity, order)));
  EXPECT_EQ(BoxTexts(shownBoxes), (std::vector<std::string>{"Delete Entity Failed"}));
  EXPECT_EQ(frame->GetWaitCount(), 0);
}

TEST_F(ModelAgentEditTest, DiagramNameIsAskedUntilValidOrCancelled) {
  tRef<tErd> mainDiagram(new tErd(modelAgent.Get(), tString("Main"), tString("Main")));
  modelAgent->Diagrams().Add(mainDiagram.Get());
  const auto typeAndOk = [](const char* text) {
    return [text](tDialog& dialog) {
      auto& edit = static_cast<tEditDialog&>(dialog);
      edit.GetEdit()->SetText(text);
      edit.GetOkButton()->Click();
    };
  };
  tModalScripts scripts({typeAndOk("   "), typeAndOk("MAIN"), typeAndOk("  Sales  ")});
  tScriptedMessageBoxes shownBoxes;
  tString name;
  ASSERT_TRUE(modelAgent->AskDiagramName(tString("New Diagram Name"), name));
  EXPECT_EQ(std::string(name.Str()), "Sales");
  EXPECT_EQ(BoxTexts(shownBoxes),
            (std::vector<std::string>{"Invalid Diagram Name '   '", "Diagram 'MAIN' Already Exists"}));
  EXPECT_EQ(scripts.Runs().size(), 3u);
  // Cancelled: false, the name as it was.
  scripts.Add([](tDialog& dialog) { static_cast<tEditDialog&>(dialog).OnCancelButton(nullptr, 0); });
  tString kept("Kept");
  EXPECT_FALSE(modelAgent->AskDiagramName(tString("New Diagram Name"), kept));
  EXPECT_EQ(std::string(kept.Str()), "Kept");
}

}  // namespace
