// A diagram following its model: creation reports on several documents of one model, sharing of
// new lines, embedded-diagram lines, refresh and removal by key; deleting with each kind's
// confirmation, hiding, and relationship visibility.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "diagram/document/erd.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/text_check_dialog.h"
#include "tests/diagram/document_test_support.h"
#include "tests/diagram/test_agent.h"
#include "tests/model/path_test_support.h"

namespace erd_model_test {

namespace {

// The agent of the model's open diagrams: shares new lines and symbols with the others, answers
// the model's records from the real model, and records the model commands.
class tDiagramsAgent : public tTestErdAgent {
 public:
  std::vector<tErd*> diagrams;  // not counted: the test keeps them
  std::vector<std::string> log;
  std::string openDiagram;  // the name FindDiagram finds
  bool deleteDiagramResult = true;

  bool ObjectExists(tErdObj*) override { return true; }
  void ShareNewRelation(tErd* source, tErdObj* line) override {
    for (tErd* diagram : diagrams)
      if (diagram != source) diagram->PlaceNewRelation(line);
  }
  void ShareNewSubCategory(tErd* source, tErdObj* symbol) override {
    for (tErd* diagram : diagrams)
      if (diagram != source) diagram->PlaceNewSubCategory(symbol);
  }
  void UpdateEmbeddedDiagrams(const tStr&, bool, bool) override {
    log.emplace_back("UpdateEmbeddedDiagrams");
  }
  bool DeleteEntity(tObjKey key) override { return Note("DeleteEntity", key); }
  bool DeleteRelation(tObjKey key, bool) override { return Note("DeleteRelation", key); }
  bool DeleteSubCategory(tObjKey key) override { return Note("DeleteSubCategory", key); }
  bool DeleteView(tObjKey key) override { return Note("DeleteView", key); }
  void ApplyChanges() override { log.emplace_back("ApplyChanges"); }
  bool CloseObjectBrowsers() override { return true; }
  tErd* FindDiagram(const tStr& name) override {
    return !diagrams.empty() && openDiagram == name.Str() ? diagrams.front() : nullptr;
  }
  bool DeleteDiagram(const tStr& name) override {
    log.push_back(std::string("DeleteDiagram ") + name.Str());
    return deleteDiagramResult;
  }

 private:
  bool Note(const char* what, tObjKey key) {
    log.push_back(std::string(what) + " " + std::to_string(key.GetNumber()));
    return true;
  }
};

constexpr int32_t entity_key(int32_t id) {
  return tObjKey(tObjKey::kEntity, id).GetValue();
}
constexpr int32_t relation_key(int32_t id) {
  return tObjKey(tObjKey::kRelation, id).GetValue();
}

// A super-type box with a symbol and one or two sub-type lines.
struct tGroup {
  tErdVertex* superType = nullptr;
  tTestSymbol* symbol = nullptr;
  tHidingRelation* superLine = nullptr;
  std::vector<tHidingRelation*> subLines;
};

class ErdModelTest : public path_test::tPathModelTest {
 protected:
  static void SetUpTestSuite() {
    use_offscreen_platform();
    static const bool started = [] {
      tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
      return true;
    }();
    (void)started;
  }
  void SetUp() override {
    tPathModelTest::SetUp();
    tGUI::Get().SetResourceLibrary(test_resource_library());  // the dialogs' empty template
    view_ = std::make_unique<tSettingsMainView>(temp.Path() + "/dalvo.ini");
    agent_.Reset(new tDiagramsAgent);
    agent_->model = model.Get();
    AddEntity(1, "Customer");
    AddEntity(2, "Order");
    AddEntity(3, "Invoice");
    AddRelation(5, 1, 2, "places");
    AddRow(path_test::kRelTable,
           {{"IDENTIFIER", "6"}, {"I_PARENT", "1"}, {"I_CHILD", "3"}, {"INHERITED", "T"}});
    AddRow(path_test::kRelTable,
           {{"IDENTIFIER", "7"}, {"I_PARENT", "1"}, {"I_CHILD", "2"}, {"I_SUBCAT", "4"}});
  }
  void TearDown() override {
    for (auto& diagram : diagrams_) diagram->Cleanup();
    diagrams_.clear();
    agent_.Reset(nullptr);
    view_.reset();
    tPathModelTest::TearDown();
  }

  tDocument* NewDiagram(const char* name) {
    diagrams_.emplace_back(new tDocument(agent_.Get(), name));
    agent_->diagrams.push_back(diagrams_.back().Get());
    return diagrams_.back().Get();
  }
  tErdVertex* AddBox(tDocument* diagram, int32_t id, tLocation at = {100, 100}) {
    auto* box = new tFlagBox(entity_key(id), at);
    diagram->AddObject(box, false);
    return box;
  }
  tHidingRelation* AddLine(tDocument* diagram, int32_t key, tErdVertex* from, tErdVertex* to) {
    auto* line = new tHidingRelation(key, from, to);
    diagram->AddObject(line, false);
    return line;
  }
  tGroup MakeGroup(tDocument* diagram, int32_t subTypes) {
    tGroup group;
    group.superType = AddBox(diagram, 1, {100, 100});
    group.symbol = new tTestSymbol(tObjKey(tObjKey::kSubCategory, 4).GetValue(), group.superType, nullptr);
    diagram->AddObject(group.symbol, false);
    group.superLine =
        AddLine(diagram, tObjKey(tObjKey::kSubCategoryLine, 4).GetValue(), group.superType, group.symbol);
    for (int32_t i = 0; i < subTypes; ++i) {
      tErdVertex* box = AddBox(diagram, 2 + i, {100 + 200 * i, 300});
      group.subLines.push_back(AddLine(diagram, relation_key(7 + i), group.symbol, box));
    }
    return group;
  }
  // The lines of the diagram as (key, from key, to key), sorted.
  static std::vector<std::tuple<int32_t, int32_t, int32_t>> Lines(tErd* diagram) {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> lines;
    tCollIterOf<tEdge> edges(diagram->GetGraph().GetEdges());
    while (tEdge* edge = edges.Next()) {
      auto* line = static_cast<tErdRelation*>(edge->GetObject());
      lines.emplace_back(line->GetKeyValue(), line->GetParentEnd()->GetKeyValue(),
                         line->GetChildEnd()->GetKeyValue());
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  static int32_t CountKind(tErd* diagram, int32_t kind) {
    int32_t count = 0;
    pGraphic_tCollect* children = diagram->GetRoot().GetChildren();
    for (int32_t index = 1; index <= children->Count(); ++index)
      count += static_cast<tErdObj*>(*children->Slot(index))->GetKind() == kind ? 1 : 0;
    return count;
  }

  std::unique_ptr<tSettingsMainView> view_;
  tRef<tDiagramsAgent> agent_;
  std::vector<tRef<tDocument>> diagrams_;
};

TEST_F(ErdModelTest, CreationReachesAllButOnlyThePendingDiagramPlaces) {
  tDocument* first = NewDiagram("Main");
  tDocument* second = NewDiagram("Sales");
  tDocument* third = NewDiagram("Billing");
  tRef<tErdObj> pendingBox(new tFlagBox(-1, {300, 300}));
  first->SetPendingObject(pendingBox.Get());
  for (tErd* diagram : agent_->diagrams) diagram->OnEntityCreated(tObjKey(tObjKey::kEntity, 1));
  EXPECT_EQ(first->FindObject(entity_key(1)), pendingBox.Get());
  EXPECT_EQ(first->GetPendingObject(), nullptr);
  EXPECT_EQ(second->FindObject(entity_key(1)), nullptr);
  EXPECT_EQ(third->FindObject(entity_key(1)), nullptr);
  EXPECT_EQ(agent_->log, (std::vector<std::string>{"UpdateEmbeddedDiagrams"}));

  // A new line: the second diagram shows both ends and gets it; the third shows one end only.
  tErdVertex* order = AddBox(first, 2, {400, 100});
  AddBox(second, 1);
  AddBox(second, 2, {400, 100});
  AddBox(third, 1);
  second->SetDisplayOption(kErdRelation, 18);
  tRef<tErdObj> pendingLine(new tHidingRelation(-1, static_cast<tErdVertex*>(pendingBox.Get()), order));
  first->SetPendingObject(pendingLine.Get());
  for (tErd* diagram : agent_->diagrams) diagram->OnRelationCreated(tObjKey(tObjKey::kRelation, 5));
  using tLine = std::tuple<int32_t, int32_t, int32_t>;
  EXPECT_EQ(Lines(first), (std::vector<tLine>{{relation_key(5), entity_key(1), entity_key(2)}}));
  EXPECT_EQ(Lines(second), (std::vector<tLine>{{relation_key(5), entity_key(1), entity_key(2)}}));
  EXPECT_TRUE(Lines(third).empty());
  auto* shared = second->FindObject(relation_key(5));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->GetFlags(), 18u) << "the receiving diagram's relationship value";
  EXPECT_EQ(shared->GetOwner(), second);
}

TEST_F(ErdModelTest, EmbeddedDiagramLinesByMemberLists) {
  using tLine = std::tuple<int32_t, int32_t, int32_t>;
  const int32_t a = tObjKey(tObjKey::kDiagram, 1).GetValue();
  const int32_t b = tObjKey(tObjKey::kDiagram, 2).GetValue();
  const int32_t d = tObjKey(tObjKey::kDiagram, 3).GetValue();
  const int32_t parent = entity_key(1);
  const int32_t child = entity_key(2);
  for (const bool both : {false, true}) {
    SCOPED_TRACE(both ? "show embedded relationships on" : "off");
    tDocument* diagram = NewDiagram(both ? "On" : "Off");
    if (both) diagram->ToggleEmbeddedRelations();
    AddBox(diagram, 1, {100, 100});
    AddBox(diagram, 2, {400, 100});
    diagram->AddObject(new tEmbeddedBox(1, "Parents", {1}), false);
    diagram->AddObject(new tEmbeddedBox(2, "Children", {2}), false);
    diagram->AddObject(new tEmbeddedBox(3, "Both", {1, 2}), false);
    diagram->AddEmbeddedDiagramLines(5, true);
    std::vector<tLine> expected{
        {relation_key(5), a, child}, {relation_key(5), a, b}, {relation_key(5), parent, b}};
    if (both) {
      expected.emplace_back(relation_key(5), d, child);
      expected.emplace_back(relation_key(5), parent, d);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Lines(diagram), expected);
    diagram->AddEmbeddedDiagramLines(5, true);
    EXPECT_EQ(Lines(diagram), expected) << "an existing line is not added again";
  }
  diagrams_.front()->AddEmbeddedDiagramLines(99, true);  // a relationship the model lacks: nothing
}

TEST_F(ErdModelTest, SubCategoryLinesToEmbeddedBoxesShareOneSymbol) {
  tDocument* diagram = NewDiagram("Main");
  AddBox(diagram, 2, {400, 100});
  diagram->AddObject(new tEmbeddedBox(1, "Parents", {1}), false);
  diagram->AddObject(new tEmbeddedBox(2, "Children", {2}), false);
  // Relationship 7 hangs under sub-category 4: from box A through one symbol to the child box
  // and to box B.
  diagram->AddEmbeddedDiagramLines(7, true);
  EXPECT_EQ(CountKind(diagram, kErdSubCategory), 1);
  const int32_t symbolKey = tObjKey(tObjKey::kSubCategory, 4).GetValue();
  const int32_t superLine = tObjKey(tObjKey::kSubCategoryLine, 4).GetValue();
  using tLine = std::tuple<int32_t, int32_t, int32_t>;
  std::vector<tLine> expected{{relation_key(7), symbolKey, entity_key(2)},
                              {relation_key(7), symbolKey, tObjKey(tObjKey::kDiagram, 2).GetValue()},
                              {superLine, tObjKey(tObjKey::kDiagram, 1).GetValue(), symbolKey}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Lines(diagram), expected);

  // Removal goes as the agent orders it: the relationship's lines, then the sub-category.
  diagram->RemoveRelation(tObjKey(tObjKey::kRelation, 7));
  diagram->RemoveSubCategory(tObjKey(tObjKey::kSubCategory, 4));
  EXPECT_EQ(CountKind(diagram, kErdSubCategory), 0);
  EXPECT_TRUE(Lines(diagram).empty());
}

TEST_F(ErdModelTest, RefreshAndRemovalReachEveryObjectWithTheKey) {
  tDocument* diagram = NewDiagram("Main");
  tErdVertex* customer = AddBox(diagram, 1);
  tErdVertex* order = AddBox(diagram, 2, {400, 100});
  auto* embedded = new tEmbeddedBox(1, "Parents", {1});
  diagram->AddObject(embedded, false);
  tHidingRelation* first = AddLine(diagram, relation_key(5), customer, order);
  tHidingRelation* second = AddLine(diagram, relation_key(5), embedded, order);
  tHidingRelation* other = AddLine(diagram, relation_key(9), order, customer);
  for (tHidingRelation* line : {first, second, other}) line->relayouts = 0;
  diagram->SetModified(false);
  diagram->RefreshRelation(tObjKey(tObjKey::kRelation, 5));
  EXPECT_EQ(first->relayouts, 1);
  EXPECT_EQ(second->relayouts, 1);
  EXPECT_EQ(other->relayouts, 0);
  EXPECT_TRUE(diagram->IsModified());
  diagram->RefreshEntity(tObjKey(tObjKey::kEntity, 77));  // not shown: ignored

  diagram->RemoveRelation(tObjKey(tObjKey::kRelation, 5));
  EXPECT_EQ(diagram->FindObject(relation_key(5)), nullptr);
  EXPECT_EQ(CountKind(diagram, kErdRelation), 1);
  diagram->RemoveRelation(tObjKey(tObjKey::kRelation, 9));
  diagram->RemoveEntity(tObjKey(tObjKey::kEntity, 1));
  EXPECT_EQ(diagram->FindObject(entity_key(1)), nullptr);
  EXPECT_EQ(diagram->GetGraph().GetVertices()->Count(), 2);
}

// ---- Deleting and hiding ----

// One answer of the check dialog: the text it must show, the box ticked or not, the button.
struct tCheckAnswer {
  std::string text;
  bool tick;
  int32_t button;
};

TEST_F(ErdModelTest, DeletingSeveralEntitiesAsksOnceWithTheCheckBox) {
  struct Case {
    const char* what;
    std::vector<tCheckAnswer> answers;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"ticked and Yes: all three without further questions",
       {{"Delete Entity 'Customer' ?", true, 1}},
       {"DeleteEntity 1", "ApplyChanges", "DeleteEntity 2", "ApplyChanges", "DeleteEntity 3",
        "ApplyChanges"}},
      {"Cancel on the second keeps the second and third",
       {{"Delete Entity 'Customer' ?", false, 1}, {"Delete Entity 'Order' ?", false, 3}},
       {"DeleteEntity 1", "ApplyChanges"}},
      {"No skips one",
       {{"Delete Entity 'Customer' ?", false, 2},
        {"Delete Entity 'Order' ?", false, 1},
        {"Delete Entity 'Invoice' ?", false, 1}},
       {"DeleteEntity 2", "ApplyChanges", "DeleteEntity 3", "ApplyChanges"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    agent_->log.clear();
    tDocument* diagram = NewDiagram("Main");
    std::vector<tErdVertex*> placed{AddBox(diagram, 1), AddBox(diagram, 2, {300, 100}),
                                    AddBox(diagram, 3, {500, 100})};
    std::vector<std::string> shown;
    tModalScripts scripts;
    for (const tCheckAnswer& answer : test.answers) {
      scripts.Add([answer, &shown](tDialog& dialog) {
        auto& question = static_cast<tTextCheckDialog&>(dialog);
        shown.push_back(question.GetTextBox()->GetText().Str());
        EXPECT_EQ(question.GetButtonCount(), 3);
        ASSERT_NE(question.GetCheckBox(), nullptr);
        EXPECT_FALSE(question.IsChecked());
        if (answer.tick) static_cast<tCheckBox*>(question.GetCheckBox())->Click();
        static_cast<tPushButton*>(question.GetButton(answer.button))->Click();
      });
    }
    bool ask = true;
    bool cancelled = false;
    for (tErdVertex* box : placed) {
      diagram->DeleteObject(box, true, ask, cancelled);
      if (cancelled) break;
    }
    EXPECT_EQ(agent_->log, test.log);
    std::vector<std::string> expected;
    for (const tCheckAnswer& answer : test.answers) expected.push_back(answer.text);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(scripts.Runs().size(), test.answers.size());
    for (const tModalRun& run : scripts.Runs()) EXPECT_EQ(run.caption, "Dalvo");
  }
}

TEST_F(ErdModelTest, DeletingOneObjectFollowsItsKindsRule) {
  tDocument* diagram = NewDiagram("Main");
  tErdVertex* customer = AddBox(diagram, 1);
  tErdVertex* order = AddBox(diagram, 2, {300, 100});
  tErdVertex* invoice = AddBox(diagram, 3, {500, 100});
  tHidingRelation* places = AddLine(diagram, relation_key(5), customer, order);
  tHidingRelation* inherited = AddLine(diagram, relation_key(6), customer, invoice);
  auto* symbol = new tTestSymbol(tObjKey(tObjKey::kSubCategory, 4).GetValue(), customer, order);
  diagram->AddObject(symbol, false);
  tHidingRelation* superLine =
      AddLine(diagram, tObjKey(tObjKey::kSubCategoryLine, 4).GetValue(), customer, symbol);
  auto* embedded = new tEmbeddedBox(1, "Sales", {1});
  diagram->AddObject(embedded, false);
  tRef<tErdObj> rect(new tPlainElement(kErdRect, 0, {10, 10}));
  diagram->AddObject(rect.Get(), false);

  struct Case {
    const char* what;
    tErdObj* object;
    const char* confirmSetting;  // set to 0 first when given
    std::vector<int32_t> answers;
    std::vector<std::string> boxes;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"an entity, answered OK",
       customer,
       nullptr,
       {1},
       {"Delete Entity 'Customer' ?"},
       {"DeleteEntity 1", "ApplyChanges"}},
      {"an entity, answered Cancel", order, nullptr, {2}, {"Delete Entity 'Order' ?"}, {}},
      {"confirm_entity off: no question",
       order,
       "confirm_entity",
       {},
       {},
       {"DeleteEntity 2", "ApplyChanges"}},
      {"a relationship",
       places,
       nullptr,
       {1},
       {"Delete Relationship '' ?"},
       {"DeleteRelation 5", "ApplyChanges"}},
      {"an inherited relationship is refused",
       inherited,
       nullptr,
       {},
       {"Cannot Delete an Inherited Relationship !"},
       {}},
      {"the super-type line deletes its sub-category",
       superLine,
       nullptr,
       {1},
       {"Delete Sub-category ?"},
       {"DeleteSubCategory 4", "ApplyChanges"}},
      {"a graphic is always confirmed", rect.Get(), "confirm_relation", {2}, {"Delete Graphic Object ?"}, {}},
      {"an open embedded diagram is refused",
       embedded,
       nullptr,
       {1},
       {"Delete Diagram 'Sales' ?", "Close Diagram 'Sales' before attempting to delete it !"},
       {}},
  };
  agent_->openDiagram = "Sales";
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    if (test.confirmSetting != nullptr) view_->Set(test.confirmSetting, "0");
    view_->boxes.clear();
    view_->answers.assign(test.answers.begin(), test.answers.end());
    agent_->log.clear();
    bool ask = true;
    bool cancelled = false;
    diagram->DeleteObject(test.object, false, ask, cancelled);
    EXPECT_EQ(view_->boxes, test.boxes);
    EXPECT_EQ(agent_->log, test.log);
    EXPECT_FALSE(cancelled);
    if (test.confirmSetting != nullptr) view_->Set(test.confirmSetting, "1");
  }
  EXPECT_NE(diagram->FindObject(entity_key(1)), nullptr)
      << "the model's reports take boxes off, not the delete";

  // A closed diagram is deleted; a failure is reported.
  agent_->openDiagram.clear();
  agent_->deleteDiagramResult = false;
  view_->boxes.clear();
  view_->answers = {1};
  bool ask = true;
  bool cancelled = false;
  diagram->DeleteObject(embedded, false, ask, cancelled);
  EXPECT_EQ(view_->boxes,
            (std::vector<std::string>{"Delete Diagram 'Sales' ?", "Failed to delete Diagram 'Sales'"}));
}

TEST_F(ErdModelTest, HidingAnEntityTakesItsLinesAndSubCategoryGroups) {
  tDocument* diagram = NewDiagram("Main");
  tErdVertex* customer = AddBox(diagram, 1);
  tErdVertex* order = AddBox(diagram, 2, {300, 100});
  tErdVertex* invoice = AddBox(diagram, 3, {500, 100});
  AddLine(diagram, relation_key(5), customer, order);
  auto* symbol = new tTestSymbol(tObjKey(tObjKey::kSubCategory, 4).GetValue(), customer, order);
  diagram->AddObject(symbol, false);
  AddLine(diagram, tObjKey(tObjKey::kSubCategoryLine, 4).GetValue(), customer, symbol);
  AddLine(diagram, relation_key(7), symbol, order);
  AddLine(diagram, relation_key(8), symbol, invoice);
  AddLine(diagram, relation_key(9), order, invoice);
  diagram->SelectObject(customer, false, false);
  diagram->HideObject(customer, true);
  EXPECT_EQ(diagram->FindObject(entity_key(1)), nullptr);
  EXPECT_EQ(CountKind(diagram, kErdSubCategory), 0);
  using tLine = std::tuple<int32_t, int32_t, int32_t>;
  EXPECT_EQ(Lines(diagram), (std::vector<tLine>{{relation_key(9), entity_key(2), entity_key(3)}}));
  EXPECT_EQ(diagram->GetSelectedObject(), nullptr);
  EXPECT_TRUE(agent_->log.empty() || agent_->log.back() == "UpdateEmbeddedDiagrams");
}

TEST_F(ErdModelTest, HidingASubTypeLineTakesTheGroupOnlyWhenItIsTheLast) {
  for (int32_t subTypes : {1, 2}) {
    SCOPED_TRACE(subTypes);
    tDocument* diagram = NewDiagram("Main");
    tGroup group = MakeGroup(diagram, subTypes);
    tRef<tErdObj> held(group.symbol);
    diagram->HideObject(group.subLines[0], true);
    EXPECT_EQ(CountKind(diagram, kErdSubCategory), subTypes == 1 ? 0 : 1);
    EXPECT_EQ(CountKind(diagram, kErdRelation), subTypes == 1 ? 0 : 2);
  }
}

TEST_F(ErdModelTest, MarkingLinesHiddenFollowsTheSubCategoryGroup) {
  {
    SCOPED_TRACE("the only sub-type line hides and shows the whole group");
    tDocument* diagram = NewDiagram("One");
    tGroup group = MakeGroup(diagram, 1);
    diagram->SetRelationHidden(group.subLines[0], true);
    EXPECT_TRUE(group.symbol->hidden);
    EXPECT_TRUE(group.superLine->hidden);
    EXPECT_TRUE(group.subLines[0]->hidden);
    EXPECT_TRUE(diagram->IsRelationHidden(group.superType, relation_key(7)));
    diagram->SetRelationHidden(group.subLines[0], false);
    EXPECT_FALSE(group.symbol->hidden);
    EXPECT_FALSE(group.superLine->hidden);
    EXPECT_FALSE(group.subLines[0]->hidden);
    EXPECT_FALSE(diagram->IsRelationHidden(group.superType, relation_key(7)));
  }
  {
    SCOPED_TRACE("after hiding all, showing one of two sub-type lines");
    tDocument* diagram = NewDiagram("Two");
    tGroup group = MakeGroup(diagram, 2);
    tHidingRelation* plain =
        AddLine(diagram, relation_key(5), group.superType, AddBox(diagram, 5, {700, 100}));
    diagram->SetAllRelationsHidden(true);
    EXPECT_TRUE(plain->hidden);
    EXPECT_TRUE(group.symbol->hidden);
    for (tHidingRelation* line : group.subLines) EXPECT_TRUE(line->hidden);
    diagram->SetRelationHidden(group.subLines[0], false);
    EXPECT_FALSE(group.symbol->hidden);
    EXPECT_FALSE(group.superLine->hidden);
    EXPECT_FALSE(group.subLines[0]->hidden);
    EXPECT_TRUE(group.subLines[1]->hidden);
    EXPECT_TRUE(diagram->IsRelationHidden(group.superType, relation_key(8)));
    // A hidden line is not selected.
    diagram->SelectObject(group.subLines[1], false, true);
    EXPECT_EQ(diagram->GetSelectedObject(), nullptr);
  }
}

}  // namespace

}  // namespace erd_model_test
