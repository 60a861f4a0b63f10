// Embedded-diagram boxes: the flags of the display modes, the contents from the open document or
// the member file and their caching, the name by internal name, the record written and read back
// byte for byte, the fixed size kept across the toggle, and the menu's commands (Hide Contained
// Elements, Extract with its push aside, Manage Elements, Color) against the agent and document
// doubles.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/elements/erd_diagram.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_logical_view.h"
#include "diagram/elements/erd_relation.h"
#include "gui/brush.h"
#include "gui/menu.h"
#include "platform/win32/base/message_box_codes.h"
#include "tests/diagram/summary_box_fixture.h"

namespace erd_diagram_box_test {

namespace {

using Strings = std::vector<std::string>;

TEST(SummaryBoxFlagsTest, DisplayModesGiveTheBoxFlags) {
  struct Case {
    uint32_t mode;
    uint32_t flags;  // both box kinds share the rule
  };
  for (const Case& test : std::vector<Case>{{0x0, 0x0},
                                            {0x2, 0x2},
                                            {0x4, 0x0},
                                            {0x6, 0x6},
                                            {0x8, 0x0},
                                            {0xA, 0xA},
                                            {0x82, 0xA},
                                            {0x802, 0xA},
                                            {0xE, 0xE},
                                            {0x20, 0x20},
                                            {0x2A, 0x2A},
                                            {0x10, 0x0}}) {
    SCOPED_TRACE(test.mode);
    EXPECT_EQ(tErdDiagram::FlagsForDisplayMode(test.mode), test.flags);
    EXPECT_EQ(tErdLogicalView::FlagsForDisplayMode(test.mode), test.flags);
  }
}

class DiagramBoxTest : public SummaryBoxTest {
 protected:
  void SetUp() override {
    SummaryBoxTest::SetUp();
    if (HasFatalFailure()) return;
    salesView = AddLogicalView("V_SALES", 0, "SELECT a FROM t", "T", "Sales view");
    // Sales holds Customer, Order, an entity the model no longer has, Archive and a view.
    erdAgent->memberFiles["Sales"] = {{EntityKey(orders), EntityKey(customer), EntityKey(999)},
                                      {DiagramKey(3)},
                                      {ViewKey(salesView)},
                                      "What we sell"};
    erdAgent->memberFiles["Archive"] = {{EntityKey(zebra)}, {}, {}, ""};
  }
  int32_t salesView = 0;
};

TEST_F(DiagramBoxTest, ListsComeFromTheMemberFileSortedByTitleOrName) {
  tErdDiagram* box = AddDiagramBox(2, 0xA);
  EXPECT_EQ(std::string(box->GetDiagramName().Str()), "Sales");
  EXPECT_EQ(Texts(box->GetEntityNames()), (Strings{"Customer", "Order"}));
  EXPECT_EQ(Texts(box->GetDiagramNames()), (Strings{"Archive"}));
  EXPECT_EQ(Texts(box->GetViewNames()), (Strings{"Sales view"}));
  EXPECT_EQ(std::string(box->GetDescription().Str()), "What we sell");
  box->ApplyDisplayFlags(0x2A);
  EXPECT_EQ(Texts(box->GetEntityNames()), (Strings{"CUSTOMER", "ORDERS"}));
  EXPECT_EQ(Texts(box->GetViewNames()), (Strings{"V_SALES"}));
  // The member numbers answer which lines may end at the box.
  const tNumList* members = box->GetMemberEntities();
  ASSERT_NE(members, nullptr);
  EXPECT_TRUE(members->Contains(customer));
  EXPECT_TRUE(members->Contains(orders));
  EXPECT_FALSE(members->Contains(zebra));
  // A rename of the sub-model shows: the box keeps the internal name only.
  ASSERT_TRUE(erdAgent->subModels->Rename(tString("Deals"), 2));
  EXPECT_EQ(std::string(box->GetDiagramName().Str()), "Deals");
}

TEST_F(DiagramBoxTest, ContentsAreCachedUntilInvalidatedOrTheFlagsChange) {
  tErdDiagram* box = AddDiagramBox(2, 0xA);
  const int32_t afterFirst = erdAgent->memberReads;
  EXPECT_GE(afterFirst, 1);
  box->Relayout();
  box->Relayout();
  EXPECT_EQ(erdAgent->memberReads, afterFirst);
  box->InvalidateContents();
  box->Relayout();
  EXPECT_EQ(erdAgent->memberReads, afterFirst + 1);
  box->ApplyDisplayFlags(0x6);  // description mode: new flags mark the contents stale
  EXPECT_EQ(erdAgent->memberReads, afterFirst + 2);
  EXPECT_FALSE(box->AreContentsStale());

  // An open document of the diagram is the source, whatever the file says.
  tRef<tTestErd> sales(NewDocument("Sales"));
  sales->SetDescription(tString("Open description"));
  tRef<tErdEntity> zebraBox(new tErdEntity(EntityKey(zebra), {10, 10}, 2, kNormal));
  ASSERT_TRUE(sales->AddObject(zebraBox.Get(), false));
  erdAgent->open["Sales"].Reset(sales.Get());
  box->ApplyDisplayFlags(0xA);
  EXPECT_EQ(Texts(box->GetEntityNames()), (Strings{"ZEBRA"}));
  EXPECT_EQ(std::string(box->GetDescription().Str()), "Open description");
  EXPECT_FALSE(box->AreContentsLoaded());
  const int32_t whileOpen = erdAgent->memberReads;
  // Closed again: the file is read once, then kept.
  erdAgent->open.erase("Sales");
  sales->Cleanup();
  box->Relayout();
  box->Relayout();
  EXPECT_EQ(erdAgent->memberReads, whileOpen + 1);
  EXPECT_EQ(Texts(box->GetEntityNames()), (Strings{"Customer", "Order"}));
}

TEST_F(DiagramBoxTest, AnUnknownOrUnsafeDiagramShowsEmptyLists) {
  struct Case {
    const char* what;
    std::string internalName;
    const char* subModel;  // added under this name when not null
  };
  for (const Case& test : std::vector<Case>{{"internal name not in the list", "DIAG9999", nullptr},
                                            {"a name with a separator", "", "../Sales"},
                                            {"a name with a slash", "", "x/y"}}) {
    SCOPED_TRACE(test.what);
    std::string internal = test.internalName;
    if (test.subModel != nullptr) {
      tString made;
      erdAgent->subModels->AddSubmodel(tString(test.subModel), made);
      erdAgent->memberFiles[test.subModel] = erdAgent->memberFiles["Sales"];
      internal = made.Str();
    }
    const int32_t reads = erdAgent->memberReads;
    tRef<tErdDiagram> box(new tErdDiagram(DiagramKey(2), tString(internal.c_str()), {0, 0}, 0xA, kNormal));
    ASSERT_TRUE(diagram->AddObject(box.Get(), false));
    EXPECT_TRUE(box->GetEntityNames().empty());
    EXPECT_TRUE(box->GetDiagramNames().empty());
    EXPECT_EQ(erdAgent->memberReads, reads);
    EXPECT_EQ(box->GetMemberEntities()->Count(), 0);
    diagram->RemoveObject(box.Get());
  }
}

TEST_F(DiagramBoxTest, TheRecordRoundTripsAndDropsASecondBrush) {
  tRef<tErdDiagram> box(new tErdDiagram(DiagramKey(2), tString(internalNames[1].c_str()), {-20, 7000},
                                        0xA | tErdSizedBox::kFixedSizeFlag, kNormal));
  box->SetOwner(diagram.Get());
  // A scheme's key colour: any other fill is replaced at the layout.
  tRef<tBrush> fill(new tBrush(view->GetVertColors(5)->GetBaseColor(), 0));
  box->SetStyle(47, fill.Get(), false);
  box->SetStoredSize({170, 90});
  box->SetOutgoingLinesColor(false);
  const std::string written = Written(*box);
  tRef<tErdDiagram> back(new tErdDiagram);
  ASSERT_TRUE(ReadInto(*back, written.substr(4)));
  EXPECT_EQ(std::string(back->GetInternalName().Str()), internalNames[1]);
  EXPECT_EQ(back->GetStoredSize(), (tArea{170, 90}));
  EXPECT_EQ(back->GetUserSize(), (tArea{170, 90}));
  EXPECT_FALSE(back->GetOutgoingLinesColor());
  EXPECT_EQ(Written(*back), written);

  // A record holding a second brush reads, and writes it absent again. The slot's presence byte
  // stands before the four absent fonts, the size and the flag; the brush before it.
  const std::string record = written.substr(4);
  const size_t secondAt = record.size() - 15;
  const size_t brushAt = record.find(internalNames[1]) + internalNames[1].size() + 1 + 4;
  ASSERT_EQ(record[brushAt], '\x01');
  ASSERT_EQ(record[secondAt], '\x00');
  std::string withSecond = record;
  withSecond.replace(secondAt, 1, record.substr(brushAt, secondAt - brushAt));
  tRef<tErdDiagram> dropped(new tErdDiagram);
  ASSERT_TRUE(ReadInto(*dropped, withSecond));
  EXPECT_EQ(Written(*dropped), written);

  for (size_t cut = 0; cut < record.size(); ++cut) {
    SCOPED_TRACE(cut);
    tRef<tErdDiagram> partial(new tErdDiagram);
    EXPECT_FALSE(ReadInto(*partial, record.substr(0, cut)));
  }
}

TEST_F(DiagramBoxTest, ToggleFixedSizeKeepsTheStoredSize) {
  tErdDiagram* box = AddDiagramBox(2, 0xA);
  const tArea automatic{box->GetBox().width, box->GetBox().height};
  box->SetStoredSize({260, 150});
  box->ToggleFixedSize(nullptr, 0);
  EXPECT_TRUE(box->HasFixedSize());
  // The user's size holds the drop shadow's room: the bands end 4 short of it.
  EXPECT_EQ((tArea{box->GetBox().width, box->GetBox().height}), (tArea{256, 146}));
  box->ToggleFixedSize(nullptr, 0);
  EXPECT_FALSE(box->HasFixedSize());
  EXPECT_EQ((tArea{box->GetBox().width, box->GetBox().height}), automatic);
  EXPECT_EQ(box->GetStoredSize(), (tArea{260, 150}));
  box->ToggleFixedSize(nullptr, 0);
  EXPECT_EQ((tArea{box->GetBox().width, box->GetBox().height}), (tArea{256, 146}));
  // A change of display mode keeps the fixed-size bit; the diagram hands the boxes its mode.
  box->ApplyDisplayFlags(0x6);
  EXPECT_TRUE(box->HasFixedSize());
  diagram->ApplyBoxFlags(box, 0x8A);
  EXPECT_EQ(box->GetFlags(), 0xAu | tErdSizedBox::kFixedSizeFlag);
  tErdLogicalView* viewBox = AddViewBox(4321, 0);
  diagram->ApplyBoxFlags(viewBox, 0x26);
  EXPECT_EQ(viewBox->GetFlags(), 0x26u);
}

// ---- Commands ----

class DiagramCommandTest : public DiagramBoxTest {
 protected:
  // Runs a command of the menu on the box, as the menu does.
  void Run(tErdDiagram* box, bool (tErdDiagram::*command)(tClassX*, int32_t), int32_t value = 0) {
    box->GetContextMenu();
    tRef<tErdObj> held(box);
    (box->*command)(nullptr, value);
    tErdObj::SetMenuObject(nullptr);
  }
  std::vector<std::string> Hidden() const {
    std::vector<std::string> hidden;
    for (const std::string& call : diagram->calls)
      if (call.rfind("HideObject ", 0) == 0) hidden.push_back(call.substr(11));
    return hidden;
  }
};

TEST_F(DiagramCommandTest, HideContainedElementsWithNoAndYes) {
  struct Case {
    const char* what;
    int answer;  // the button of "Hide Elements Recursively ?"
    Strings hidden;
  };
  const std::string customerKey = std::to_string(EntityKey(customer));
  const std::string ordersKey = std::to_string(EntityKey(orders));
  const std::string zebraKey = std::to_string(EntityKey(zebra));
  const std::string archiveKey = std::to_string(DiagramKey(3));
  const std::string viewKey = std::to_string(ViewKey(salesView));
  // Archive holds Zebra and, back, Sales and the current diagram: each visited once, never the
  // current one or the box itself.
  erdAgent->memberFiles["Archive"] = {{EntityKey(zebra)}, {DiagramKey(2), DiagramKey(1)}, {}, ""};
  for (const Case& test : std::vector<Case>{
           {"No: what Sales holds", IDNO, {ordersKey, customerKey, archiveKey, viewKey}},
           {"Yes: and what Archive holds", IDYES, {ordersKey, customerKey, archiveKey, zebraKey, viewKey}},
           {"Cancel: nothing", IDCANCEL, {}}}) {
    SCOPED_TRACE(test.what);
    tErdDiagram* box = AddDiagramBox(2, 0xA, {400, 100});
    AddBox(customer, 2, {10, 10});
    AddBox(orders, 2, {10, 200});
    AddBox(zebra, 2, {10, 300});
    AddDiagramBox(3, 0, {200, 300});
    AddViewBox(salesView, 2, {200, 10});
    diagram->calls.clear();
    erdAgent->commands.clear();
    view->answers.push_back(test.answer);
    Run(box, &tErdDiagram::OnHideContents);
    EXPECT_EQ(Hidden(), test.hidden);
    if (test.answer != IDCANCEL)
      EXPECT_EQ(erdAgent->commands, (Strings{"UpdateEmbeddedDiagrams '' reload repaint"}));
    else
      EXPECT_TRUE(erdAgent->commands.empty());
    diagram->Cleanup();
    diagram.Reset(new tTestErd(erdAgent.Get(), view->styles.Get(), "Orders"));
  }
}

TEST_F(DiagramCommandTest, HideContainedElementsHidesViewsOfAnOpenDiagram) {
  tRef<tTestErd> sales(NewDocument("Sales"));
  tRef<tErdLogicalView> onSales(new tErdLogicalView(ViewKey(salesView), {0, 0}, 2, kNormal));
  ASSERT_TRUE(sales->AddObject(onSales.Get(), false));
  erdAgent->open["Sales"].Reset(sales.Get());
  erdAgent->memberFiles.erase("Sales");
  tErdDiagram* box = AddDiagramBox(2, 0, {400, 100});
  AddViewBox(salesView, 2, {200, 10});
  diagram->calls.clear();
  view->answers.push_back(IDNO);
  Run(box, &tErdDiagram::OnHideContents);
  EXPECT_EQ(Hidden(), (Strings{std::to_string(ViewKey(salesView))}));
}

class ExtractTest : public DiagramCommandTest {
 protected:
  void SetUp() override {
    DiagramCommandTest::SetUp();
    if (HasFatalFailure()) return;
    // Sales: Customer at (100, 100) and Order at (400, 100) with a line between them, a box of
    // the current diagram (never extracted), and Zebra that the current diagram already shows.
    sales.Reset(NewDocument("Sales"));
    customerOnSales = AddTo(*sales, new tErdEntity(EntityKey(customer), {100, 100}, 2, kNormal));
    ordersOnSales = AddTo(*sales, new tErdEntity(EntityKey(orders), {400, 100}, 2, kNormal));
    AddTo(*sales, new tErdEntity(EntityKey(zebra), {100, 300}, 2, kNormal));
    AddDiagramBox(1, 0, {400, 300}, sales.Get());
    relationKey = tObjKey(tObjKey::kRelation, 77).GetValue();
    salesLine = new tErdRelation(relationKey, static_cast<tErdVertex*>(customerOnSales),
                                 static_cast<tErdVertex*>(ordersOnSales), 0, kNormal);
    AddTo(*sales, salesLine);
    erdAgent->closed["Sales"].Reset(sales.Get());
  }
  static tErdObj* AddTo(tTestErd& document, tErdObj* element) {
    tRef<tErdObj> held(element);
    EXPECT_TRUE(document.AddObject(element, false));
    return element;
  }
  tRef<tTestErd> sales;
  tErdObj* customerOnSales = nullptr;
  tErdObj* ordersOnSales = nullptr;
  tErdRelation* salesLine = nullptr;
  int32_t relationKey = 0;
};

TEST_F(ExtractTest, ExtractCentresTheOtherDiagramPushesAsideAndClosesWhatItOpened) {
  tErdDiagram* box = AddDiagramBox(2, 0, {1000, 1000});
  tErdObj* onCurrent = AddBox(zebra, 2, {1000, 2000});  // below: pushed down
  const tRect b = box->GetBox();
  tRect s;
  sales->GetUsedArea(s);
  const int32_t x0 = b.x + (b.width - s.width) / 2, y0 = b.y + (b.height - s.height) / 2;
  const tLocation zebraBefore = onCurrent->GetPosition();
  const tLocation customerOnSalesAt = customerOnSales->GetPosition();
  view->answers.push_back(IDYES);
  erdAgent->commands.clear();
  tRef<tErdDiagram> heldBox(box);
  Run(box, &tErdDiagram::OnExtract);

  // The box is gone; the new boxes stand at their places relative to the centred origin.
  EXPECT_EQ(box->GetOwner(), nullptr);
  auto* customerBox = diagram->FindObject(EntityKey(customer));
  auto* ordersBox = diagram->FindObject(EntityKey(orders));
  ASSERT_NE(customerBox, nullptr);
  ASSERT_NE(ordersBox, nullptr);
  EXPECT_EQ(customerBox->GetPosition(),
            (tLocation{customerOnSalesAt.x + x0 - s.x, customerOnSalesAt.y + y0 - s.y}));
  EXPECT_EQ(diagram->FindObject(DiagramKey(1)), nullptr);  // no box for the current diagram itself
  // Zebra was there already: only pushed down by the vertical distance.
  const int32_t dy = (s.height - b.height) / 2;
  EXPECT_EQ(onCurrent->GetPosition(), (tLocation{zebraBefore.x, zebraBefore.y + dy}));
  // The other document was opened for the command and closed at its end.
  EXPECT_EQ(erdAgent->commands.front(), "OpenDiagram Sales");
  EXPECT_NE(std::find(erdAgent->commands.begin(), erdAgent->commands.end(), "SaveDiagram Sales"),
            erdAgent->commands.end());
  EXPECT_NE(std::find(erdAgent->commands.begin(), erdAgent->commands.end(), "CompleteRelations Orders"),
            erdAgent->commands.end());
  EXPECT_TRUE(erdAgent->open.empty());
  EXPECT_EQ(diagram->calls.back(), "RerouteAll");
}

// The box goes with step 7 and the menu lets go of it during step 8: the command carries on with
// what it took at its start (name, diagram, the other document) and its own hold of the box.
TEST_F(ExtractTest, TheBoxLeavingMidCommandLeavesNothingFreedBehind) {
  tErdDiagram* box = AddDiagramBox(2, 0, {1000, 1000});
  box->GetContextMenu();  // the menu's object, held by the menu only
  erdAgent->onCompleteRelations = [](tErd*) { tErdObj::SetMenuObject(nullptr); };
  view->answers.push_back(IDYES);
  diagram->calls.clear();
  tRef<tErdDiagram> prototype(new tErdDiagram);
  prototype->OnExtract(nullptr, 0);
  erdAgent->onCompleteRelations = nullptr;
  EXPECT_NE(diagram->FindObject(EntityKey(customer)), nullptr);
  EXPECT_EQ(diagram->FindObject(DiagramKey(2)), nullptr);
  EXPECT_EQ(diagram->calls.back(), "RerouteAll");
  EXPECT_NE(std::find(erdAgent->commands.begin(), erdAgent->commands.end(), "SaveDiagram Sales"),
            erdAgent->commands.end());
}

TEST_F(ExtractTest, ExtractAnsweredNoChangesNothing) {
  tErdDiagram* box = AddDiagramBox(2, 0, {1000, 1000});
  view->answers.push_back(IDNO);
  Run(box, &tErdDiagram::OnExtract);
  EXPECT_EQ(box->GetOwner(), diagram.Get());
  EXPECT_EQ(diagram->FindObject(EntityKey(customer)), nullptr);
  EXPECT_FALSE(erdAgent->closed.empty());
}

TEST_F(ExtractTest, PushBoxesAsideRules) {
  struct Case {
    const char* what;
    tLocation box;
    int32_t direction;
    int32_t distance;
    tLocation expected;
  };
  const tRect room{1000, 1000, 200, 100};
  for (const Case& test :
       std::vector<Case>{{"right of it, overlapping: moves right", {1300, 1050}, 1, 50, {1350, 1050}},
                         {"right of it, no vertical overlap: stays", {1300, 1200}, 1, 50, {1300, 1200}},
                         {"left of its right edge: moves left", {700, 1000}, 0, 50, {650, 1000}},
                         {"a negative distance moves towards it", {1300, 1050}, 1, -40, {1260, 1050}},
                         {"below it: moves down", {1050, 1300}, 3, 30, {1050, 1330}},
                         {"above its bottom: moves up", {1050, 600}, 2, 30, {1050, 570}},
                         {"would leave the extent: stays", {7990, 1050}, 1, 50, {7990, 1050}},
                         {"would go above the extent: stays", {1050, 10}, 2, 30, {1050, 10}}}) {
    SCOPED_TRACE(test.what);
    tErdObj* box = AddBox(customer, 2, test.box);
    std::vector<char> moved;
    tErdDiagram::PushBoxesAside(*diagram, nullptr, room, test.distance, test.direction, moved);
    EXPECT_EQ(box->GetPosition(), test.expected);
    diagram->RemoveObject(box);
  }
  // A box that stays pushes nothing behind it; one that moves pushes the one it meets.
  tErdObj* first = AddBox(customer, 2, {7900, 1050});
  tErdObj* second = AddBox(orders, 2, {7990, 1050});
  tErdObj* near = AddBox(zebra, 2, {1300, 1050});
  const tLocation firstAt = first->GetPosition();
  std::vector<char> moved;
  tErdDiagram::PushBoxesAside(*diagram, nullptr, room, 50, 1, moved);
  EXPECT_EQ(near->GetPosition(), (tLocation{1350, 1050}));
  EXPECT_EQ(second->GetPosition(), (tLocation{7990, 1050}));
  EXPECT_EQ(first->GetPosition(), (tLocation{firstAt.x + 50, 1050}));
}

TEST_F(ExtractTest, RoutesAreCopiedOnlyBetweenNewBoxes) {
  struct Case {
    const char* what;
    bool customerAlreadyThere;
    bool copied;
  };
  for (const Case& test :
       std::vector<Case>{{"both ends new", false, true}, {"one end already shown", true, false}}) {
    SCOPED_TRACE(test.what);
    tErdDiagram* box = AddDiagramBox(2, 0, {1000, 1000});
    if (test.customerAlreadyThere) AddBox(customer, 2, {3000, 3000});
    salesLine->SetFractions(0.25f, 0.75f);
    // The agent's completion adds the line between the two boxes, as the real one would.
    erdAgent->onCompleteRelations = [&](tErd* current) {
      auto* from = dynamic_cast<tErdVertex*>(current->FindObject(EntityKey(customer)));
      auto* to = dynamic_cast<tErdVertex*>(current->FindObject(EntityKey(orders)));
      if (from == nullptr || to == nullptr || current->FindObject(relationKey) != nullptr) return;
      tRef<tErdRelation> line(new tErdRelation(relationKey, from, to, 0, kNormal));
      current->AddObject(line.Get(), false);
    };
    view->answers.push_back(IDYES);
    Run(box, &tErdDiagram::OnExtract);
    auto* line = dynamic_cast<tErdRelation*>(diagram->FindObject(relationKey));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetParentFraction() == 0.25f && line->GetChildFraction() == 0.75f, test.copied);
    erdAgent->onCompleteRelations = nullptr;
    diagram->Cleanup();
    diagram.Reset(new tTestErd(erdAgent.Get(), view->styles.Get(), "Orders"));
  }
}

TEST_F(DiagramCommandTest, ManageElementsWithItsTwoOptions) {
  struct Case {
    const char* what;
    bool hideAdded, displayRemoved;
    std::string onCurrent;  // the SetDiagramElements line for the current diagram, "" for none
  };
  // Sales holds Customer (1) and Archive (D); the user moves Order (entity 2) in and Archive out.
  const std::string archive = std::to_string(numbers[2]);
  erdAgent->selectedLabels = "Customer|Archive (D)";
  erdAgent->availableLabels = "Order|Orders (D)";
  erdAgent->selectedNumbers = {customer, numbers[2]};
  erdAgent->availableNumbers = {orders, numbers[0]};
  const std::string onSales = "SetDiagramElements Sales +" + std::to_string(customer) + ":1 +" +
                              std::to_string(orders) + ":1 -" + archive + ":10 -" +
                              std::to_string(numbers[0]) + ":10";
  for (const Case& test : std::vector<Case>{
           {"both on", true, true,
            "SetDiagramElements Orders +" + archive + ":10 -" + std::to_string(orders) + ":1"},
           {"hide added only", true, false, "SetDiagramElements Orders -" + std::to_string(orders) + ":1"},
           {"display removed only", false, true, "SetDiagramElements Orders +" + archive + ":10"},
           {"both off", false, false, ""}}) {
    SCOPED_TRACE(test.what);
    tRef<tTestErd> sales(NewDocument("Sales"));
    erdAgent->open["Sales"].Reset(sales.Get());
    tErdDiagram* box = AddDiagramBox(2, 0);
    std::string caption;
    set_diagram_elements_dialog([&](tDiagramElementsChoice& choice) {
      caption = std::string(choice.caption.Str()) + "/" + choice.itemWord.Str();
      // ">" on Order, "<" on Archive.
      choice.selectedNames.Reset(new tStringList);
      choice.selectedNames->Add(tString("Customer"));
      choice.selectedNames->Add(tString("Order"));
      choice.availableNames.Reset(new tStringList);
      choice.availableNames->Add(tString("Archive (D)"));
      choice.availableNames->Add(tString("Orders (D)"));
      choice.selectedNumbers.Clear();
      choice.selectedNumbers.Push(customer);
      choice.selectedNumbers.Push(orders);
      choice.availableNumbers.Clear();
      choice.availableNumbers.Push(numbers[2]);
      choice.availableNumbers.Push(numbers[0]);
      choice.hideAdded = test.hideAdded;
      choice.displayRemoved = test.displayRemoved;
      return true;
    });
    erdAgent->commands.clear();
    Run(box, &tErdDiagram::OnManageElements);
    set_diagram_elements_dialog(nullptr);
    EXPECT_EQ(caption, "Diagram Elements/Elements");
    Strings expected{onSales, "CompleteRelations Sales"};
    if (!test.onCurrent.empty()) {
      expected.push_back(test.onCurrent);
      expected.push_back("CompleteRelations Orders");
    }
    expected.push_back("UpdateEmbeddedDiagrams '' reload repaint");
    EXPECT_EQ(erdAgent->commands, expected);
    erdAgent->open.clear();
    sales->Cleanup();
    diagram->RemoveObject(box);
  }
}

TEST_F(DiagramCommandTest, ManageElementsCancelledOrWithoutADocumentDoesNothing) {
  tErdDiagram* box = AddDiagramBox(2, 0);
  int runs = 0;
  set_diagram_elements_dialog([&](tDiagramElementsChoice&) {
    ++runs;
    return false;
  });
  // Not open and not openable: no dialog.
  Run(box, &tErdDiagram::OnManageElements);
  EXPECT_EQ(runs, 0);
  tRef<tTestErd> sales(NewDocument("Sales"));
  erdAgent->closed["Sales"].Reset(sales.Get());
  erdAgent->commands.clear();
  Run(box, &tErdDiagram::OnManageElements);
  set_diagram_elements_dialog(nullptr);
  EXPECT_EQ(runs, 1);
  // Opened for the command and closed again, nothing else.
  EXPECT_EQ(erdAgent->commands, (Strings{"OpenDiagram Sales", "SaveDiagram Sales"}));
}

TEST_F(DiagramCommandTest, ColorOpensAtTheMenuPointAndNothingChosenChangesNothing) {
  tErdDiagram* box = AddDiagramBox(2, 0xA);
  const COLORREF before = box->GetScheme()->GetBaseColor();
  // Chosen from the menu opened at a screen point: the pop-up opens there, without "Other...".
  win32_install_script({{"TrackPopupMenu", 1, "", {"Color..."}}});
  box->ShowContextMenu({123, 45});
  win32_remove_script();
  EXPECT_EQ(view->popupAt, (tLocation{123, 45}));
  EXPECT_FALSE(view->popupWithOther);
  Run(box, &tErdDiagram::OnColor, 47);  // the pop-up answers -1: closed
  EXPECT_EQ(box->GetOwnBrush(), nullptr);
  EXPECT_EQ(box->GetScheme()->GetBaseColor(), before);
  // A key colour of another scheme becomes the box's fill and scheme.
  tVertColors* other = view->GetVertColors(3);
  ASSERT_NE(other, nullptr);
  view->popupAnswers.push_back(other->GetBaseColor());
  Run(box, &tErdDiagram::OnColor, 47);
  ASSERT_NE(box->GetOwnBrush(), nullptr);
  EXPECT_EQ(box->GetOwnBrush()->GetColor(), other->GetBaseColor());
  EXPECT_EQ(box->GetScheme()->GetBaseColor(), other->GetBaseColor());
}

TEST_F(DiagramCommandTest, TheRelationshipsItemIsGreyedWithoutOwnLines) {
  tErdDiagram* box = AddDiagramBox(2, 0);
  tPopUpMenu* menu = box->GetContextMenu();
  // "H&ide / Display Relationships": the third item of the sixth, "&Hide / Display".
  const auto relationshipsEnabled = [&] {
    tMenuItem* hide = menu->GetItemRecord(6, true);
    return hide != nullptr && hide->subMenu != nullptr && hide->subMenu->IsEnabledAt(3);
  };
  EXPECT_FALSE(relationshipsEnabled());
  tErdObj* customerBox = AddBox(customer, 2, {10, 10});
  tRef<tErdRelation> subTypeLine(new tErdRelation(tObjKey(tObjKey::kSubCategoryLine, 5).GetValue(),
                                                  static_cast<tErdVertex*>(customerBox), box, 0, kNormal));
  ASSERT_TRUE(diagram->AddObject(subTypeLine.Get(), false));
  menu = box->GetContextMenu();
  EXPECT_FALSE(relationshipsEnabled());
  tRef<tErdRelation> line(new tErdRelation(tObjKey(tObjKey::kRelation, 5).GetValue(),
                                           static_cast<tErdVertex*>(customerBox), box, 0, kNormal));
  ASSERT_TRUE(diagram->AddObject(line.Get(), false));
  menu = box->GetContextMenu();
  EXPECT_TRUE(relationshipsEnabled());
  tErdObj::SetMenuObject(nullptr);
}

}  // namespace

}  // namespace erd_diagram_box_test
