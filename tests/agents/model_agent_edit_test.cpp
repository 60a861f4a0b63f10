// The agent's edit operations on a real model: entities made with the new-entity dialog
// answered by script and without it (default names, the next free one), relationships of the
// three type letters (the third from a sub-category symbol), ends on embedded-diagram boxes with
// one or several entities, nothing made while an object is browsed, deletes, the model settings
// read from and written to the globals record, new views, view and display names, copied fields,
// and the model clipboard.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "agents/edit_dialogs.h"
#include "agents/model_paste.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_sub_category.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/sub_cat.h"
#include "dictionary/core/sub_model.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/copy_clipboard.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/list_box.h"
#include "gui/select_dialog.h"
#include "gui/text/message_box.h"
#include "model/data_dict.h"
#include "model/dict_table.h"
#include "tests/agents/agent_test_environment.h"

namespace model_agent_edit_test {

namespace {

using agent_test::tAgentModelTest;

// Takes over the reference a create hands back.
template <class T>
tRef<T> adopt(T* record) {
  tRef<T> held(record);
  if (record != nullptr) record->Release();
  return held;
}
using model_rows::kFld;
using model_rows::kRel;
using model_rows::kVew;

// The main view with "prompt_entity" as the test sets it.
class tPromptMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  bool GetPromptEntity() const override { return prompt; }
  bool prompt = false;
};

// The new-entity dialog answered in turn: each answer is OK with the name typed over the shown
// one, or Cancel when it is empty; the Title line keeps what it was shown and, left empty, gives
// the name, as the dialog's does. Every run notes the values it was shown.
class tScriptedEntityDialog : public tCreateEntityPrompt {
 public:
  tScriptedEntityDialog() { edit_dialogs().createEntity = this; }
  ~tScriptedEntityDialog() override { edit_dialogs().createEntity = nullptr; }
  bool Run(tDataModel*, const tStr& caption, int32_t, int32_t, tNewEntityValues& values) override {
    shownNames.emplace_back(values.name.Str());
    shownTitles.emplace_back(values.title.Str());
    captions.emplace_back(caption.Str());
    if (answers.empty() || answers.front().empty()) return false;
    values.name = tString(answers.front().c_str());
    if (values.title.Trim().Length() == 0) values.title = tString(values.name.Trim());
    answers.pop_front();
    return true;
  }
  std::deque<std::string> answers;
  std::vector<std::string> shownNames;
  std::vector<std::string> shownTitles;
  std::vector<std::string> captions;
};

// The parent-and-child choice, answered with the entries at the positions (from 1) given.
class tScriptedEndsDialog : public tRelEntitiesPrompt {
 public:
  tScriptedEndsDialog() { edit_dialogs().relEntities = this; }
  ~tScriptedEndsDialog() override { edit_dialogs().relEntities = nullptr; }
  bool Run(tDataModel*, const tNumList& parents, const tNumList& children, int32_t& parent,
           int32_t& child) override {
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
  // The Title that only followed a refused name goes with it.
  EXPECT_EQ(dialog.shownTitles, (std::vector<std::string>{"", "", "", ""}));

  // A name refused, then another: the entity's title is the name taken, not the refused one.
  dialog.answers = {"Customer12", "Supplier"};
  dialog.shownTitles.clear();
  tRef<tEntityDescr> supplier = adopt(modelAgent->CreateEntity(tString("New Entity"), 0, 0));
  ASSERT_NE(supplier.Get(), nullptr);
  EXPECT_EQ(std::string(supplier->GetTitle().Str()), "Supplier");
  EXPECT_EQ(dialog.shownTitles, (std::vector<std::string>{"", ""}));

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

// The delete question of an entity names what the delete takes with it: its relationships, as
// parent and as child, the key fields they migrate and its views; nothing for an entity alone.
TEST_F(ModelAgentEditTest, TheDeleteQuestionOfAnEntityNamesWhatGoesWithIt) {
  const int32_t customer = MakeEntity("Customer");
  const int32_t order = MakeEntity("Orders");
  const int32_t invoice = MakeEntity("Invoice");
  const int32_t alone = MakeEntity("Alone");
  AddRow(kFld, {{"IDENTIFIER", "5001"},
                {"I_ENTITY", std::to_string(customer)},
                {"NUMBER", "1"},
                {"NAME", "CUST_ID"},
                {"P_KEY", "T"}});
  AddRow(kVew, {{"IDENTIFIER", "700"}, {"V_NAME", "CUSTOMER_VIEW"}, {"I_ENTITY", std::to_string(customer)}});
  tRef<tErdObj> customerBox(Box(customer));
  tRef<tErdObj> orderBox(Box(order));
  tRef<tErdObj> invoiceBox(Box(invoice));
  ASSERT_NE(adopt(modelAgent->CreateRelation(nullptr, customerBox.Get(), orderBox.Get(), '1')).Get(),
            nullptr);
  ASSERT_NE(adopt(modelAgent->CreateRelation(nullptr, orderBox.Get(), invoiceBox.Get(), '1')).Get(), nullptr);
  modelAgent->ApplyChanges();
  const auto said = [&](int32_t entity) {
    return std::string(
        tString(modelAgent->DescribeEntityDependents(tObjKey(tObjKey::kEntity, entity))).Str());
  };
  // CUST_ID migrates into Orders.
  EXPECT_EQ(said(customer),
            "Its relationships (1), the key fields they migrate (1) and its views (1) go with it.");
  EXPECT_EQ(said(order),
            "Its relationships (2), the key fields they migrate (0) and its views (0) go with it.");
  EXPECT_EQ(said(alone), "");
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

// ---- Views, the new diagram command, view and display names, copied fields ----

auto type_and_ok(const char* text) {
  return [text](tDialog& dialog) {
    auto& edit = static_cast<tEditDialog&>(dialog);
    edit.GetEdit()->SetText(text);
    edit.GetOkButton()->Click();
  };
}

void cancel_edit(tDialog& dialog) {
  static_cast<tEditDialog&>(dialog).OnCancelButton(nullptr, 0);
}

// Selects the list position and presses the button (1 OK, 2 Cancel) of a select dialog.
auto select_and_press(int32_t position, int32_t button) {
  return [position, button](tDialog& dialog) {
    auto& select = static_cast<tSelectDialog&>(dialog);
    if (position > 0) select.GetListBox()->SetSelection(position);
    select.GetButton(button)->Click();
  };
}

TEST_F(ModelAgentEditTest, NewViewTakesAValidNameAndItsMainTable) {
  const int32_t orders = MakeEntity("ORDERS");
  MakeEntity("CUSTOMER");
  tRecordingErd* diagram = AddDiagram("Main");
  std::vector<std::string> offered;
  tModalScripts scripts({type_and_ok("ORDERS"), type_and_ok("OPEN_ORDERS"), [&](tDialog& dialog) {
                           auto& select = static_cast<tSelectDialog&>(dialog);
                           for (int32_t at = 1; at <= select.GetItemCount(); ++at)
                             offered.emplace_back(select.GetItemText(at).Str());
                           select_and_press(2, 1)(dialog);
                         }});
  tScriptedMessageBoxes shownBoxes;
  tRef<tDescriptor> view = adopt(modelAgent->CreateLogicalView());
  ASSERT_TRUE(view);
  EXPECT_EQ(BoxTexts(shownBoxes),
            (std::vector<std::string>{"Entity named 'ORDERS' already exists in the Model"}));
  EXPECT_EQ(offered, (std::vector<std::string>{"CUSTOMER", "ORDERS"})) << "in name order";
  EXPECT_EQ(Column(kVew, "V_NAME"), (std::vector<std::string>{"OPEN_ORDERS"}));
  EXPECT_EQ(Column(kVew, "I_ENTITY"), (std::vector<std::string>{std::to_string(orders)}));
  EXPECT_EQ(Column(kVew, "AUTO_SQL"), (std::vector<std::string>{"T"}));
  const std::string viewId = Column(kVew, "IDENTIFIER").at(0);
  EXPECT_EQ(diagram->calls, (std::vector<std::string>{"OnViewCreated 6:" + viewId}));
  EXPECT_EQ(frame->GetWaitCount(), 0);

  // A second view of that name is refused; Cancel in the main table's list makes none.
  scripts.Add(type_and_ok("OPEN_ORDERS"));
  scripts.Add(type_and_ok("LATE"));
  scripts.Add(select_and_press(0, 2));
  EXPECT_FALSE(adopt(modelAgent->CreateLogicalView()));
  EXPECT_EQ(BoxTexts(shownBoxes).back(), "View named 'OPEN_ORDERS' already exists in the Model");
  EXPECT_EQ(Column(kVew, "V_NAME").size(), 1u);
  scripts.Add(cancel_edit);
  EXPECT_FALSE(adopt(modelAgent->CreateLogicalView()));
}

TEST_F(ModelAgentEditTest, DisplayNamesAreCheckedWithinTheirDiagram) {
  tViewsDescr* list = modelAgent->GetViewsDescr();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(modelAgent->NewDiagram(tString("Sales")), nullptr);
  list->AddDisplay("Sales", "Overview");
  tModalScripts scripts({type_and_ok("  "), type_and_ok("overview"), type_and_ok(" Detail ")});
  tScriptedMessageBoxes shownBoxes;
  tString name;
  ASSERT_TRUE(modelAgent->AskDisplayName(tString("Display Name"), tString("Sales"), name));
  EXPECT_EQ(std::string(name.Str()), "Detail");
  EXPECT_EQ(BoxTexts(shownBoxes),
            (std::vector<std::string>{"Invalid Display Name '  '", "Display 'overview' Already Exists"}));
}

TEST_F(ModelAgentEditTest, CopyFieldsAppliesChangesOnlyWhenSomethingWasCopied) {
  const int32_t orders = MakeEntity("ORDERS");
  struct tScriptedCopy : tCopyFieldsPrompt {
    bool Run(tDataModel*, int32_t entityId) override {
      runs.push_back(entityId);
      return copied;
    }
    std::vector<int32_t> runs;
    bool copied = false;
  } dialog;
  EXPECT_TRUE(modelAgent->CopyFields(nullptr, tObjKey(tObjKey::kEntity, orders))) << "none installed";
  edit_dialogs().copyFields = &dialog;
  modelAgent->OnEntityChanged(orders);
  EXPECT_TRUE(modelAgent->CopyFields(nullptr, tObjKey(tObjKey::kEntity, orders)));
  EXPECT_EQ(modelAgent->ChangedEntities().Count(), 1) << "nothing copied: nothing applied";
  dialog.copied = true;
  EXPECT_TRUE(modelAgent->CopyFields(nullptr, tObjKey(tObjKey::kEntity, orders)));
  EXPECT_EQ(modelAgent->ChangedEntities().Count(), 0);
  EXPECT_EQ(dialog.runs, (std::vector<int32_t>{orders, orders}));
  edit_dialogs().copyFields = nullptr;
}

TEST_F(ModelAgentEditTest, EditDataObjectTypesRunsTheInstalledDialogOnTheModel) {
  struct tScriptedTypes : tObjectTypesDialog {
    int32_t Run(tDataModel* runModel, tErd*, int32_t typeId) override {
      models.push_back(runModel);
      types.push_back(typeId);
      return 1;
    }
    std::vector<tDataModel*> models;
    std::vector<int32_t> types;
  } dialog;
  EXPECT_EQ(modelAgent->EditDataObjectTypes(nullptr, 7), 0) << "none installed";
  edit_dialogs().objectTypes = &dialog;
  EXPECT_EQ(modelAgent->EditDataObjectTypes(nullptr, 7), 1);
  EXPECT_EQ(modelAgent->EditDataObjectTypes(nullptr, 0), 1);
  edit_dialogs().objectTypes = nullptr;
  EXPECT_EQ(dialog.types, (std::vector<int32_t>{7, 0}));
  EXPECT_EQ(dialog.models, (std::vector<tDataModel*>{modelAgent->GetModel(), modelAgent->GetModel()}));
}

// ---- The model clipboard: an entity box copied with its place and styles, the relationships its
// entity is parent of (with the styles of their lines where the diagram shows them) and their
// sub-category symbols; entities chosen from the dictionary; pastes handed to the model's paste.

class ModelAgentClipboardTest : public ModelAgentEditTest {
 protected:
  void Relation(int32_t id, int32_t parent, int32_t child, int32_t subCategory = 0) {
    AddRow(kRel, {{"IDENTIFIER", std::to_string(id)},
                  {"I_PARENT", std::to_string(parent)},
                  {"I_CHILD", std::to_string(child)},
                  {"I_SUBCAT", std::to_string(subCategory)}});
  }
  tErdEntity* Box(int32_t entityId, tLocation at) {
    tRef<tErdEntity> box(new tErdEntity(tObjKey(tObjKey::kEntity, entityId).GetValue(), at, 2, kNormal));
    EXPECT_TRUE(diagram->AddObject(box.Get(), false));
    return box.Get();
  }
  template <class T>
  T* Add(T* element) {
    tRef<T> held(element);
    EXPECT_TRUE(diagram->AddObject(element, false));
    return element;
  }
  void TearDown() override {
    if (diagram) diagram->Cleanup();
    diagram.Reset(nullptr);
    ModelAgentEditTest::TearDown();
  }

  tRef<tErd> diagram;
  tRef<tCopyClipboard> clipboard{new tCopyClipboard};
};

TEST_F(ModelAgentClipboardTest, CopyEntityTakesTheBoxAndWhatItIsParentOf) {
  const int32_t orders = MakeEntity("ORDERS");
  const int32_t lines = MakeEntity("LINES");
  const int32_t notes = MakeEntity("NOTES");
  const int32_t stock = MakeEntity("STOCK");
  Relation(201, orders, lines);
  Relation(202, orders, notes, 5);
  Relation(203, lines, orders);
  Relation(204, orders, stock);  // its child has no box: no line, no styles
  diagram.Reset(new tErd(modelAgent.Get(), tString("Main"), tString("Main")));
  tErdEntity* ordersBox = Box(orders, {100, 40});
  tErdEntity* linesBox = Box(lines, {300, 40});
  tErdEntity* notesBox = Box(notes, {300, 300});
  Add(diagram->NewRelationLine(tObjKey(tObjKey::kRelation, 201).GetValue(), ordersBox, linesBox, 0x16));
  Add(diagram->NewRelationLine(tObjKey(tObjKey::kRelation, 203).GetValue(), linesBox, ordersBox, 0x16));
  tErdVertex* symbol = Add(
      diagram->NewSubCategorySymbol(tObjKey(tObjKey::kSubCategory, 5).GetValue(), ordersBox, notesBox, 2));
  Add(diagram->NewRelationLine(tObjKey(tObjKey::kSubCategoryLine, 5).GetValue(), ordersBox, symbol, 2));
  Add(diagram->NewRelationLine(tObjKey(tObjKey::kRelation, 202).GetValue(), symbol, notesBox, 0x16));

  EXPECT_TRUE(modelAgent->CopyEntity(clipboard.Get(), diagram.Get(), ordersBox));
  ASSERT_EQ(clipboard->GetEntities()->Count(), 1);
  tEntityCopyItem* entity = clipboard->GetEntities()->At(1);
  EXPECT_EQ(entity->entity, orders);
  EXPECT_EQ(entity->x, 100);
  EXPECT_EQ(entity->y, 40);
  EXPECT_NE(dynamic_cast<tEntityResources*>(entity->styles), nullptr);
  std::vector<std::string> relations;
  tCollIterOf<tRelationCopyItem> items(clipboard->GetRelations());
  while (tRelationCopyItem* item = items.Next())
    relations.push_back(std::to_string(item->relation) + (item->styles != nullptr ? " styled" : ""));
  EXPECT_EQ(relations, (std::vector<std::string>{"201 styled", "202 styled", "204"}));
  ASSERT_EQ(clipboard->GetSubCategories()->Count(), 1);
  tSubCategoryCopyItem* subCategory = clipboard->GetSubCategories()->At(1);
  EXPECT_EQ(subCategory->subCategory, 5);
  EXPECT_EQ((tLocation{subCategory->x, subCategory->y}), symbol->GetPosition());
  EXPECT_NE(dynamic_cast<tSubCategoryResources*>(subCategory->styles), nullptr);
  EXPECT_NE(dynamic_cast<tRelationResources*>(subCategory->lineStyles), nullptr);
}

TEST_F(ModelAgentClipboardTest, CopyFromDictionaryTakesTheChosenEntitiesWithoutPlaces) {
  const int32_t orders = MakeEntity("ORDERS");
  const int32_t lines = MakeEntity("LINES");
  MakeEntity("NOTES");
  Relation(201, orders, lines);
  Relation(203, lines, orders);
  std::vector<std::string> offered;
  std::string caption;
  tModalScripts scripts({[&](tDialog& dialog) {
    auto& select = static_cast<tSelectDialog&>(dialog);
    caption = select.GetText().Str();
    for (int32_t at = 1; at <= select.GetItemCount(); ++at) {
      offered.emplace_back(select.GetItemText(at).Str());
      if (offered.back() != "NOTES") select.SetSelected(at, true);
    }
    select.GetButton(1)->Click();
  }});
  ASSERT_TRUE(modelAgent->CopyEntitiesFromDictionary(clipboard.Get()));
  EXPECT_EQ(caption, "Select Entities to Copy");
  ASSERT_EQ(offered.size(), 3u);
  std::vector<int32_t> expectedEntities;
  std::vector<int32_t> expectedRelations;
  for (const std::string& name : offered) {
    if (name == "ORDERS") {
      expectedEntities.push_back(orders);
      expectedRelations.push_back(201);
    } else if (name == "LINES") {
      expectedEntities.push_back(lines);
      expectedRelations.push_back(203);
    }
  }
  std::vector<int32_t> entities;
  tCollIterOf<tEntityCopyItem> items(clipboard->GetEntities());
  while (tEntityCopyItem* item = items.Next()) {
    entities.push_back(item->entity);
    EXPECT_EQ(item->styles, nullptr);
    EXPECT_EQ(item->x, 0);
  }
  EXPECT_EQ(entities, expectedEntities);
  std::vector<int32_t> relations;
  tCollIterOf<tRelationCopyItem> lineItems(clipboard->GetRelations());
  while (tRelationCopyItem* item = lineItems.Next()) relations.push_back(item->relation);
  EXPECT_EQ(relations, expectedRelations);
  // Cancelled: false, nothing added.
  scripts.Add([](tDialog& dialog) { static_cast<tSelectDialog&>(dialog).GetButton(2)->Click(); });
  clipboard->Clear();
  EXPECT_FALSE(modelAgent->CopyEntitiesFromDictionary(clipboard.Get()));
  EXPECT_EQ(clipboard->GetEntities()->Count(), 0);
}

// The model's paste: records what it was handed, answers fixed numbers.
class tRecordingPaste : public tModelPaste {
 public:
  tRecordingPaste() { previous_ = set_model_paste(this); }
  ~tRecordingPaste() override { set_model_paste(previous_); }
  int32_t PasteEntity(tDataModel* target, int32_t number, tDataModel* source) override {
    calls.push_back({target, source, number});
    return number + 1000;
  }
  int32_t PasteRelation(tDataModel* target, int32_t number, tDataModel* source, tPasteNumbers& numbers,
                        tPastedRelation& made) override {
    calls.push_back({target, source, number});
    numbers.sourceKept.Push(number);
    made.parent = 11;
    made.child = 12;
    made.sourceSubCategory = 5;
    made.subCategory = 9;
    return number + 2000;
  }
  struct tCall {
    tDataModel* target;
    tDataModel* source;
    int32_t number;
  };
  std::vector<tCall> calls;

 private:
  tModelPaste* previous_ = nullptr;
};

TEST_F(ModelAgentClipboardTest, PastesGoToTheModelsPasteWithThisModelAsTarget) {
  tPasteNumbers numbers;
  tPastedRelation made;
  tDataModel* source = reinterpret_cast<tDataModel*>(&numbers);  // only compared, never used
  EXPECT_EQ(modelAgent->PasteEntity(7, source), 0) << "no paste installed";
  EXPECT_EQ(modelAgent->PasteRelation(8, source, numbers, made), 0);
  tRecordingPaste paste;
  EXPECT_EQ(modelAgent->PasteEntity(7, nullptr), 0) << "no source model";
  EXPECT_TRUE(paste.calls.empty());
  EXPECT_EQ(modelAgent->PasteEntity(7, source), 1007);
  EXPECT_EQ(modelAgent->PasteRelation(8, source, numbers, made), 2008);
  EXPECT_EQ(made.relation, 2008);
  EXPECT_EQ(made.subCategory, 9);
  EXPECT_EQ(numbers.sourceKept.Count(), 1);
  ASSERT_EQ(paste.calls.size(), 2u);
  for (const tRecordingPaste::tCall& call : paste.calls) {
    EXPECT_EQ(call.target, model.Get());
    EXPECT_EQ(call.source, source);
  }
}

}  // namespace

// ---- Taking back a deleted entity ----

// Every record of every dictionary table, field by field, in record order.
std::vector<std::string> dictionary_records(tDataModel* model) {
  std::vector<std::string> records;
  tDataDict* dict = model->GetDataDict();
  for (int32_t index = 0; dict != nullptr && index < kDictTableCount; ++index) {
    tDictTable* table = dict->GetTable(index);
    if (table == nullptr || table->GetDescr() == nullptr) continue;
    tRef<tTableDescr> rows(new tTableDescr(table->GetDescr()));
    rows->SelectTag("");
    const int32_t fields = rows->FieldCount();
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      tRef<tDescriptor> row(rows->GetItem(record));
      std::string text = std::string(tString(table->Name()).Str()) + "#" + std::to_string(record);
      for (int32_t field = 1; field <= fields; ++field) {
        tString value;
        row->GetField(value, field);
        text += "|" + std::string(value.Str());
      }
      records.push_back(text);
    }
  }
  return records;
}

class EntityDeleteUndoTest : public ModelAgentEditTest {
 protected:
  void SetUp() override {
    ModelAgentEditTest::SetUp();
    if (HasFatalFailure()) return;
    Build();
  }
  // A new model of that name in place of the one open, built as the set-up builds it.
  void Rebuild(const std::string& name) {
    DropDiagram();
    MakeAgentModel(name, "ORACLE");
    Build();
  }
  void Build() {
    customer = MakeEntity("Customer");
    order = MakeEntity("Orders");
    AddRow(kFld, {{"IDENTIFIER", "5001"},
                  {"I_ENTITY", std::to_string(customer)},
                  {"NUMBER", "1"},
                  {"NAME", "CUST_ID"},
                  {"P_KEY", "T"}});
    AddRow(kVew,
           {{"IDENTIFIER", "700"}, {"V_NAME", "CUSTOMER_VIEW"}, {"I_ENTITY", std::to_string(customer)}});
    diagram.Reset(new tErd(modelAgent.Get(), tString("Main"), tString("Main")));
    modelAgent->Diagrams().Add(diagram.Get());
    tNumList numbers(false), kinds(false);
    for (const int32_t id : {customer, order}) {
      numbers.Push(id);
      kinds.Push(kErdEntity);
    }
    modelAgent->SetDiagramElements(diagram.Get(), &numbers, &kinds, nullptr, nullptr);
    ASSERT_NE(CustomerBox(), nullptr);
    CustomerBox()->MoveTo({300, 200});
    ASSERT_NE(adopt(modelAgent->CreateRelation(diagram.Get(), CustomerBox(), OrderBox(), '1')).Get(),
              nullptr);
    modelAgent->ApplyChanges();
    modelAgent->CompleteRelations(diagram.Get());
  }
  void TearDown() override {
    DropDiagram();
    ModelAgentEditTest::TearDown();
  }
  void DropDiagram() {
    if (diagram) modelAgent->Diagrams().RemoveAt(modelAgent->Diagrams().IndexOf(diagram.Get()));
    diagram.Reset(nullptr);
  }
  tErdObj* CustomerBox() { return diagram->FindObject(tObjKey(tObjKey::kEntity, customer).GetValue()); }
  tErdObj* OrderBox() { return diagram->FindObject(tObjKey(tObjKey::kEntity, order).GetValue()); }
  int32_t Lines() { return diagram->GetGraph().GetEdges()->Count(); }
  // The customer deleted as the diagram deletes a selected box, the question answered Ok.
  void DeleteCustomer() {
    bool ask = true, cancelled = false;
    diagram->DeleteObject(CustomerBox(), false, ask, cancelled);
    ASSERT_EQ(CustomerBox(), nullptr);
  }

  int32_t customer = 0;
  int32_t order = 0;
  tRef<tErd> diagram;
};

// Undo puts back every record the delete took (the entity, its key field, the relationship,
// the key field migrated into the child, the view) and the box where it stood, with its line.
TEST_F(EntityDeleteUndoTest, UndoPutsBackEveryRecordAndTheBoxWithItsRelationship) {
  const std::vector<std::string> before = dictionary_records(model.Get());
  const int32_t linesBefore = Lines();
  ASSERT_GT(linesBefore, 0) << "the relationship is drawn";
  DeleteCustomer();
  ASSERT_NE(dictionary_records(model.Get()), before) << "the delete changed the tables";
  ASSERT_EQ(diagram->GetUndoList()->Count(), 1);

  promptView->boxes.clear();
  diagram->UndoDisplayChange(false);
  EXPECT_EQ(dictionary_records(model.Get()), before);
  ASSERT_NE(CustomerBox(), nullptr);
  EXPECT_EQ(CustomerBox()->GetPosition().x, 300);
  EXPECT_EQ(CustomerBox()->GetPosition().y, 200);
  EXPECT_EQ(Lines(), linesBefore);
  EXPECT_EQ(diagram->GetUndoList()->Count(), 0);
  EXPECT_EQ(diagram->GetRedoList()->Count(), 0) << "a model change is taken back once";
  EXPECT_TRUE(promptView->boxes.empty());
  // The entity is whole again: it can be deleted again, and undone again.
  DeleteCustomer();
  diagram->UndoDisplayChange(false);
  EXPECT_EQ(dictionary_records(model.Get()), before);
}

// Edit > Undo is offered (HasUndoStep) for the delete only while Undo could take it back: once
// the model changed or was saved, the step goes and the layout step under it is the one offered.
TEST_F(EntityDeleteUndoTest, UndoIsOfferedOnlyWhileTheDeleteCanBeTakenBack) {
  struct tCase {
    const char* name;
    std::function<void()> after;
    bool deleteOffered;
  };
  const tCase cases[] = {
      {"Nothing", [] {}, true},
      {"Changed", [this] { modelAgent->ApplyChanges(); }, false},
      {"Saved", [this] { ASSERT_TRUE(model->Commit()); }, false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    Rebuild(test.name);
    const tLocation placed = OrderBox()->GetPosition();
    tRef<tUndoSession> move(new tUndoSession(diagram->GetBoxFlags()));
    move->RecordLocation(OrderBox());
    diagram->GetUndoList()->Add(move.Get());
    OrderBox()->MoveTo({placed.x + 500, placed.y});
    DeleteCustomer();
    test.after();
    ASSERT_EQ(diagram->GetUndoList()->Count(), 2);
    promptView->boxes.clear();
    EXPECT_TRUE(diagram->HasUndoStep(false)) << "the move is there to take back in any case";
    EXPECT_FALSE(diagram->HasUndoStep(true));
    EXPECT_EQ(diagram->GetUndoList()->Count(), test.deleteOffered ? 2 : 1);
    diagram->UndoDisplayChange(false);
    EXPECT_TRUE(promptView->boxes.empty()) << "Undo did what it offered, without a refusal";
    EXPECT_EQ(CustomerBox() != nullptr, test.deleteOffered);
    if (!test.deleteOffered) {
      EXPECT_EQ(OrderBox()->GetPosition(), placed);
    }
  }
  // With nothing left to take back, Undo is not offered at all.
  Rebuild("Alone");
  DeleteCustomer();
  ASSERT_TRUE(model->Commit());
  EXPECT_FALSE(diagram->HasUndoStep(false));
  EXPECT_EQ(diagram->GetUndoList()->Count(), 0);
}

// What came after the delete is never lost to its undo: the step says why it cannot act.
TEST_F(EntityDeleteUndoTest, UndoRefusesOnceTheModelChangedOrWasSaved) {
  struct tCase {
    const char* name;
    std::function<void()> after;
    const char* said;
  };
  const tCase cases[] = {
      {"Changed", [this] { modelAgent->ApplyChanges(); },
       "The deletion can no longer be undone: the model changed after it."},
      {"Saved", [this] { ASSERT_TRUE(model->Commit()); },
       "The deletion can no longer be undone: the model was saved or another operation took its copy."},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    Rebuild(test.name);
    DeleteCustomer();
    test.after();
    const std::vector<std::string> deleted = dictionary_records(model.Get());
    promptView->boxes.clear();
    diagram->UndoDisplayChange(false);
    EXPECT_EQ(promptView->boxes, (std::vector<std::string>{test.said}));
    EXPECT_TRUE(dictionary_records(model.Get()) == deleted) << "nothing was put back";
    EXPECT_EQ(CustomerBox(), nullptr);
    EXPECT_EQ(diagram->GetUndoList()->Count(), 0);
  }
}

}  // namespace model_agent_edit_test
