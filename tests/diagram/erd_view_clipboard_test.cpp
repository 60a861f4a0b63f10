// The diagram window's model clipboard over a real model: Copy of the selection (only entity
// boxes go to the agent; none gives 32473; nothing selected leaves the clipboard), Cut, Copy
// from Dictionary, and Paste through a recording paste that hands out new numbers: the four
// placements, the cursor point through the canvas's mapping, sub-category symbols found by
// number and made once, shifted routes, refused entities, a source model that is not open.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/paste_dialog_runner.h"
#include "diagram/elements/erd_sub_category.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/copy_clipboard.h"
#include "gui/event.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/entity_fixture.h"

namespace erd_view_clipboard_test {

namespace {

constexpr ZoomLevel kFull{100, 100, 100, 100};

// The main view whose model clipboard the window uses.
class tClipboardMainView : public tStyledMainView {
 public:
  using tStyledMainView::tStyledMainView;
  tCopyClipboard* GetCopyClipboard() override { return clipboard.Get(); }
  tRef<tCopyClipboard> clipboard{new tCopyClipboard};
};

// The model's paste as a recording double: each copied number maps to the number the test
// gave it (0 refuses it); a relationship's ends are looked up in the numbers mapped so far, as
// the model's paste finds them. Copies from the diagram note the box and its position.
class tPastingAgent : public tTestErdAgent {
 public:
  struct tRelationMap {
    int32_t made;
    int32_t parent;  // source entity numbers
    int32_t child;
    int32_t sourceSubCategory;
    int32_t subCategory;
  };
  int32_t PasteEntity(int32_t number, tDataModel* source) override {
    pastes.push_back("entity " + std::to_string(number) + (source == model ? "" : " from another model"));
    const auto found = entities.find(number);
    return found != entities.end() ? found->second : 0;
  }
  int32_t PasteRelation(int32_t number, tDataModel*, tPasteNumbers& numbers, tPastedRelation& made) override {
    pastes.push_back("relation " + std::to_string(number));
    const auto found = relations.find(number);
    if (found == relations.end()) return 0;
    const auto mapped = [&](int32_t sourceEntity) {
      for (int32_t index = 0; index < numbers.sourceEntities.Count(); ++index)
        if (numbers.sourceEntities.Get(index) == sourceEntity)
          return static_cast<int32_t>(numbers.newEntities.Get(index));
      return 0;
    };
    made.parent = mapped(found->second.parent);
    made.child = mapped(found->second.child);
    if (made.parent == 0 || made.child == 0) return 0;  // an end was not copied
    made.sourceSubCategory = found->second.sourceSubCategory;
    made.subCategory = found->second.subCategory;
    return found->second.made;
  }
  bool CopyEntity(tCopyClipboard* buffer, tErd* diagram, tErdObj* box) override {
    tTestErdAgent::CopyEntity(buffer, diagram, box);
    buffer->AddEntity(box->GetKey().GetNumber(), nullptr, box->GetPosition().x, box->GetPosition().y);
    return true;
  }
  bool CopyEntitiesFromDictionary(tCopyClipboard* buffer) override {
    commands.emplace_back("CopyEntitiesFromDictionary");
    buffer->AddEntity(dictionaryEntity, nullptr, 0, 0);
    return true;
  }
  void ApplyChanges() override { pastes.emplace_back("ApplyChanges"); }

  std::map<int32_t, int32_t> entities;
  std::map<int32_t, tRelationMap> relations;
  std::vector<std::string> pastes;
  int32_t dictionaryEntity = 0;
};

// The canvas's window-to-diagram mapping, fixed for the test: twice the window point.
class tDoublingCanvas : public tCadView {
 public:
  using tCadView::tCadView;
  tLocation WindowToDiagramPoint(tLocation point) override { return {point.x * 2, point.y * 2}; }
};

class ErdViewClipboardTest : public EntityBoxTest {
 protected:
  void SetUp() override {
    EntityBoxTest::SetUp();
    if (HasFatalFailure()) return;
    diagram->Cleanup();
    diagram.Reset(nullptr);
    view.reset();
    clipboardView = std::make_unique<tClipboardMainView>(temp / "clipboard.ini");
    agent.Reset(new tPastingAgent);
    agent->model = model.Get();
    listAgent->Agents().Add(agent.Get());  // the open models the paste finds its source among
    previousRunner = set_paste_dialog_runner([this](tWindow*, int32_t mode) {
      dialogModes.push_back(mode);
      return pasteCode;
    });
    frame.Reset(new tView(tView::kCaption, {0, 0, 620, 440}, nullptr));
    frame->Show();
    ShowNewDiagram();
  }
  // A new empty diagram of the model in its window; the previous one goes.
  void ShowNewDiagram() {
    DropDiagram();
    diagram.Reset(new tTestErd(agent.Get(), clipboardView->styles.Get()));
    diagram->SetOptions(false, false, false, false);
    perspective.Reset(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 600, 400}));
    perspective->SetZoomTable(&kFull, 1, 0);
    canvas.Reset(new tDoublingCanvas(diagram.Get(), perspective.Get(), {0, 0, 600, 400}, frame.Get()));
    diagram->ShowIn(canvas.Get());
    window.Reset(new tErdView(canvas.Get()));
    agent->pastes.clear();
    dialogModes.clear();
  }
  void DropDiagram() {
    if (window) window->Cleanup();
    if (canvas) canvas->Kill();
    window.Reset(nullptr);
    canvas.Reset(nullptr);
    if (diagram) diagram->Cleanup();
    diagram.Reset(nullptr);
  }
  void TearDown() override {
    DropDiagram();
    if (frame) frame->Kill();
    set_paste_dialog_runner(previousRunner);
    if (listAgent) listAgent->Agents().RemoveAll();
    clipboardView.reset();
    EntityBoxTest::TearDown();
  }

  // A right press on empty canvas at the window point: the document's right-click point.
  void RightClick(int32_t x, int32_t y) {
    tEvent event(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y), canvas.Get());
    diagram->tErd::OnMouseDown(canvas.Get(), {x * 2, y * 2}, &event);  // past the double's own press
  }
  tCopyClipboard& Clipboard() { return *clipboardView->clipboard; }
  tErdObj* Element(uint16_t kind, int32_t number) {
    return diagram->FindObject(tObjKey(kind, static_cast<uint16_t>(number)).GetValue());
  }
  tLocation At(uint16_t kind, int32_t number) {
    tErdObj* element = Element(kind, number);
    return element != nullptr ? element->GetPosition() : tLocation{-1, -1};
  }
  void Repaint() {
    canvas->Invalidate(true);
    canvas->Update();
  }

  std::unique_ptr<tClipboardMainView> clipboardView;
  tRef<tPastingAgent> agent;
  tPasteDialogRunner previousRunner;
  std::vector<int32_t> dialogModes;
  int32_t pasteCode = 0;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
  tRef<tErdView> window;
};

// Two boxes copied at (100, 40) and (300, 200) with the relationship between them, pasted as
// new entities 11 and 12 with relationship 21.
class ErdViewPasteTest : public ErdViewClipboardTest {
 protected:
  void SetUp() override {
    ErdViewClipboardTest::SetUp();
    if (HasFatalFailure()) return;
    parent = AddEntity("CUSTOMER");
    child = AddEntity("ORDERS");
    newParent = AddEntity("CUSTOMER2");
    newChild = AddEntity("ORDERS2");
    Clipboard().modelName = "orders";  // the open model's name in another case
    Clipboard().AddEntity(parent, nullptr, 100, 40);
    Clipboard().AddEntity(child, nullptr, 300, 200);
    Clipboard().AddRelation(5, nullptr);
    agent->entities = {{parent, newParent}, {child, newChild}};
    agent->relations[5] = {21, parent, child, 0, 0};
  }
  int32_t parent = 0, child = 0, newParent = 0, newChild = 0;
};

TEST_F(ErdViewPasteTest, PlacementCodes) {
  struct tCase {
    const char* what;
    int32_t code;
    tLocation parentAt;  // (-1, -1): no box
    tLocation childAt;
    bool line;
  };
  const std::vector<tCase> cases = {
      {"at the cursor: the common corner goes to the right-click point", 3, {10, 10}, {210, 170}, true},
      {"at the copied coordinates", 4, {100, 40}, {300, 200}, true},
      {"in the dictionary only: records, no boxes", 2, {-1, -1}, {-1, -1}, false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    ShowNewDiagram();
    pasteCode = test.code;
    RightClick(5, 5);  // diagram (10, 10) through the canvas's mapping
    window->Paste();
    EXPECT_EQ(dialogModes, (std::vector<int32_t>{0}));
    EXPECT_EQ(agent->pastes,
              (std::vector<std::string>{"entity " + std::to_string(parent), "entity " + std::to_string(child),
                                        "relation 5", "ApplyChanges"}));
    EXPECT_EQ(At(tObjKey::kEntity, newParent), test.parentAt);
    EXPECT_EQ(At(tObjKey::kEntity, newChild), test.childAt);
    auto* line = dynamic_cast<tErdRelation*>(Element(tObjKey::kRelation, 21));
    EXPECT_EQ(line != nullptr, test.line);
    if (line != nullptr) {
      EXPECT_EQ(line->GetParentEnd(), Element(tObjKey::kEntity, newParent));
      EXPECT_EQ(line->GetChildEnd(), Element(tObjKey::kEntity, newChild));
    }
  }
}

TEST_F(ErdViewPasteTest, BelowTheUsedAreaAndCancel) {
  pasteCode = 5;
  window->Paste();
  ASSERT_NE(Element(tObjKey::kEntity, newParent), nullptr);
  ASSERT_NE(Element(tObjKey::kEntity, newChild), nullptr);
  // The automatic placement puts the second box beside the first, not at the copied place.
  EXPECT_NE(At(tObjKey::kEntity, newChild), (tLocation{300, 200}));
  EXPECT_NE(Element(tObjKey::kRelation, 21), nullptr);
  ShowNewDiagram();
  pasteCode = 0;
  window->Paste();
  EXPECT_EQ(dialogModes.size(), 1u);
  EXPECT_TRUE(agent->pastes.empty()) << "Cancel copies nothing";
  EXPECT_EQ(Element(tObjKey::kEntity, newParent), nullptr);
}

TEST_F(ErdViewPasteTest, RefusedEntityIsSkippedWithItsLine) {
  agent->entities[child] = 0;
  pasteCode = 4;
  window->Paste();
  EXPECT_EQ(At(tObjKey::kEntity, newParent), (tLocation{100, 40}));
  EXPECT_EQ(Element(tObjKey::kEntity, newChild), nullptr);
  EXPECT_EQ(Element(tObjKey::kRelation, 21), nullptr);
  EXPECT_EQ(agent->pastes.back(), "ApplyChanges");
}

TEST_F(ErdViewPasteTest, SourceModelNotOpen) {
  Clipboard().modelName = "Invoices";
  pasteCode = 4;
  window->Paste();
  EXPECT_EQ(clipboardView->boxes,
            (std::vector<std::string>{"Model Invoices must be open in order to paste from it"}));
  EXPECT_TRUE(dialogModes.empty());
  EXPECT_TRUE(agent->pastes.empty());
}

TEST_F(ErdViewPasteTest, SubCategorySymbolMadeOnceAndFoundByNumber) {
  const int32_t second = AddEntity("INVOICE");
  const int32_t newSecond = AddEntity("INVOICE2");
  Clipboard().AddEntity(second, nullptr, 500, 200);
  Clipboard().AddRelation(6, nullptr);
  agent->entities[second] = newSecond;
  agent->relations[5] = {21, parent, child, 7, 9};
  agent->relations[6] = {22, parent, second, 7, 9};
  // The symbol's item is the second of two; the super-type line's route is stored.
  tRef<tRelationResources> route(new tRelationResources);
  route->bendX = 150;
  route->bendY = 0;  // routed automatically on this axis: stays 0
  route->routeMode = tErdRelation::kZRoute;
  Clipboard().AddSubCategory(77, nullptr, nullptr, 0, 0);
  Clipboard().AddSubCategory(7, nullptr, route.Get(), 300, 120);
  pasteCode = 3;
  RightClick(10, 5);  // diagram (20, 10): the corner (0, 0) of item 77 moves there
  window->Paste();
  auto* symbol = dynamic_cast<tErdSubCategory*>(Element(tObjKey::kSubCategory, 9));
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->GetPosition(), (tLocation{320, 130}));
  int32_t symbols = 0;
  tCollIterOf<tClassX> children(diagram->GetRoot().GetChildren());
  while (tClassX* item = children.Next())
    if (auto* element = dynamic_cast<tErdObj*>(item);
        element != nullptr && element->GetKind() == kErdSubCategory)
      ++symbols;
  EXPECT_EQ(symbols, 1);
  auto* superLine = dynamic_cast<tErdRelation*>(Element(tObjKey::kSubCategoryLine, 9));
  ASSERT_NE(superLine, nullptr);
  EXPECT_EQ(superLine->GetParentEnd(), Element(tObjKey::kEntity, newParent));
  EXPECT_EQ(superLine->GetChildEnd(), symbol);
  tRef<tRelationResources> pasted(superLine->SaveResources());
  EXPECT_EQ(pasted->bendX, 170);
  EXPECT_EQ(pasted->bendY, 0);
  for (int32_t line : {21, 22}) {
    auto* relation = dynamic_cast<tErdRelation*>(Element(tObjKey::kRelation, line));
    ASSERT_NE(relation, nullptr) << line;
    EXPECT_EQ(relation->GetParentEnd(), symbol) << line;
  }
  EXPECT_EQ(dynamic_cast<tErdRelation*>(Element(tObjKey::kRelation, 22))->GetChildEnd(),
            Element(tObjKey::kEntity, newSecond));
  Repaint();
  const std::string path = std::string(DIAGRAM_GRAB_FOLDER) + "/pasted_sub_category.png";
  ASSERT_TRUE(win32_grab_window(canvas->GetHandle(), path.c_str()));
  // The canvas shows the pasted boxes: the middle of each is painted, the space between not.
  HDC dc = GetDC(canvas->GetHandle());
  const auto pixel = [&](tLocation diagramPoint) {
    const tLocation at = canvas->DiagramToWindowPoint(diagramPoint);
    return GetPixel(dc, at.x, at.y);
  };
  const COLORREF background = pixel({5, 390});
  for (int32_t entity : {newParent, newChild, newSecond}) {
    tRect box;
    Element(tObjKey::kEntity, entity)->GetBounds(box);
    EXPECT_NE(pixel({box.x + box.width / 2, box.y + 3}), background) << entity;
  }
  ReleaseDC(canvas->GetHandle(), dc);
}

TEST_F(ErdViewClipboardTest, CopyTakesOnlyEntityBoxes) {
  const int32_t a = AddEntity("CUSTOMER");
  const int32_t b = AddEntity("ORDERS");
  tErdEntity* first = AddBox(a, 2, {40, 40});
  tErdEntity* second = AddBox(b, 2, {300, 200});
  tRef<tErdRelation> line(
      new tErdRelation(tObjKey(tObjKey::kRelation, 3).GetValue(), first, second, 0x16, kNormal));
  ASSERT_TRUE(diagram->AddObject(line.Get(), false));
  tRef<tErdRelation> other(
      new tErdRelation(tObjKey(tObjKey::kRelation, 4).GetValue(), second, first, 0x16, kNormal));
  ASSERT_TRUE(diagram->AddObject(other.Get(), false));

  // Boxes and a line selected: the boxes go to the agent, in selection order.
  Clipboard().AddEntity(99, nullptr, 0, 0);
  Clipboard().fromDictionary = 1;
  diagram->AddToSelection(second);
  diagram->AddToSelection(line.Get());
  diagram->AddToSelection(first);
  window->Copy();
  EXPECT_EQ(agent->commands,
            (std::vector<std::string>{"CopyEntity " + std::to_string(second->GetKeyValue()),
                                      "CopyEntity " + std::to_string(first->GetKeyValue())}));
  EXPECT_EQ(Clipboard().GetEntities()->Count(), 2);
  EXPECT_EQ(Clipboard().fromDictionary, 0);
  EXPECT_STREQ(Clipboard().modelName.Str(), "Orders");
  EXPECT_TRUE(clipboardView->boxes.empty());

  // Two lines selected: 32473, the clipboard left empty.
  diagram->ClearAllSelection();
  diagram->AddToSelection(line.Get());
  diagram->AddToSelection(other.Get());
  agent->commands.clear();
  window->Copy();
  EXPECT_EQ(clipboardView->boxes, (std::vector<std::string>{"No Entities were selected, nothing to copy"}));
  EXPECT_EQ(Clipboard().GetEntities()->Count(), 0);
  EXPECT_TRUE(agent->commands.empty());

  // Only a line current: the clipboard is emptied and nothing put on it.
  diagram->ClearAllSelection();
  Clipboard().AddEntity(99, nullptr, 0, 0);
  diagram->SelectObject(line.Get(), false, true);
  clipboardView->boxes.clear();
  window->Copy();
  EXPECT_EQ(Clipboard().GetEntities()->Count(), 0);
  EXPECT_TRUE(clipboardView->boxes.empty());

  // Nothing selected: the clipboard stays as it was.
  diagram->ClearAllSelection();
  Clipboard().AddEntity(99, nullptr, 0, 0);
  window->Copy();
  EXPECT_EQ(Clipboard().GetEntities()->Count(), 1);
}

TEST_F(ErdViewClipboardTest, CutThenPasteIntoAnotherDiagram) {
  const int32_t a = AddEntity("CUSTOMER");
  tErdEntity* box = AddBox(a, 2, {120, 80});
  diagram->SelectObject(box, false, true);
  window->Cut();
  EXPECT_NE(std::find(diagram->calls.begin(), diagram->calls.end(),
                      "HideObject " + std::to_string(box->GetKeyValue())),
            diagram->calls.end());
  ASSERT_EQ(Clipboard().GetEntities()->Count(), 1);

  // The same model's second diagram, in its own window: the entity shows there.
  tRef<tTestErd> other(new tTestErd(agent.Get(), clipboardView->styles.Get(), "Billing"));
  tRef<tCadPerspective> otherPerspective(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 600, 400}));
  otherPerspective->SetZoomTable(&kFull, 1, 0);
  tRef<tCadView> otherCanvas(
      new tCadView(other.Get(), otherPerspective.Get(), {0, 0, 600, 400}, frame.Get()));
  tRef<tErdView> otherWindow(new tErdView(otherCanvas.Get()));
  agent->entities[a] = a;  // the model's paste within one model keeps the entity
  pasteCode = 4;
  otherWindow->Paste();
  tErdObj* shown = other->FindObject(box->GetKeyValue());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetPosition(), (tLocation{120, 80}));
  otherWindow->Cleanup();
  otherCanvas->Kill();
  other->Cleanup();
}

TEST_F(ErdViewClipboardTest, CopyFromDictionaryPastesWithoutPositions) {
  const int32_t a = AddEntity("CUSTOMER");
  Clipboard().AddEntity(99, nullptr, 10, 10);
  agent->dictionaryEntity = a;
  window->CopyFromDictionary();
  EXPECT_EQ(agent->commands, (std::vector<std::string>{"CopyEntitiesFromDictionary"}));
  ASSERT_EQ(Clipboard().GetEntities()->Count(), 1);
  EXPECT_EQ(Clipboard().fromDictionary, 1);
  EXPECT_STREQ(Clipboard().modelName.Str(), "Orders");
  agent->entities[a] = a;
  pasteCode = 5;
  window->Paste();
  EXPECT_EQ(dialogModes, (std::vector<int32_t>{1})) << "the dialog offers no positions";
  EXPECT_NE(Element(tObjKey::kEntity, a), nullptr);
}

}  // namespace

}  // namespace erd_view_clipboard_test
