// What relationship lines take from a model (rules, title, type and cardinality) over models
// made on the installed tables, and the line's menu and commands: the integrity item by the
// model's system, straightening, colour reset, layout copy, hide and delete of marked lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/elements/erd_cardinal.h"
#include "diagram/elements/erd_sub_category.h"
#include "dictionary/notices/missing_windows.h"
#include "graphics/polyline.h"
#include "graphics/text.h"
#include "gui/brush.h"
#include "gui/gui.h"
#include "gui/menu.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "tests/diagram/relation_model_fixture.h"

namespace erd_relation_model_test {

namespace {

TEST_F(RelationModelTest, RulesTextFollowsTheModelsSystem) {
  const struct {
    const char* dbms;
    const char* rules;
  } cases[] = {{"JET", "CRU"}, {"VFP", "CRI"}, {"ORACLE", "CRIU"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dbms);
    Model(c.dbms);
    tPlainBox* parent = Box(parentId, {100, 100, 60, 30});
    tPlainBox* child = Box(childId, {100, 300, 60, 30});
    tErdRelation* line = Line(RelationKey(Relation("2", "1")), parent, child, tErdRelation::kShowRules);
    EXPECT_STREQ(line->GetRulesText().Str(), c.rules);
    ASSERT_NE(line->GetLabel(), nullptr);
    EXPECT_STREQ(line->GetLabel()->GetText().Str(), c.rules);
    diagram->RemoveObject(line);
    diagram->RemoveObject(parent);
    diagram->RemoveObject(child);
    CloseModel();
  }
}

TEST_F(RelationModelTest, TypeTitleAndCardinalityFromTheRelationship) {
  Model("ORACLE");
  tPlainBox* parent = Box(parentId, {100, 100, 60, 30});
  tPlainBox* child = Box(childId, {100, 300, 60, 30});
  const struct {
    const char* type;
    const char* cardinal;
    int32_t lineType;
    uint32_t penStyle;
    int32_t cardinality;
    int32_t shapes;
  } cases[] = {
      {"1", "3", 1, PS_DASH, 3, 3},   // dashed, crow's foot and stub
      {"2", "2", 0, PS_SOLID, 2, 3},  // solid, bar, stub and ring
      {"3", "4", 2, PS_SOLID, 4, 4},
      {"X", "9", -1, PS_SOLID, 9, 0},  // never set and out of range: solid, no shapes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    tErdRelation* line = Line(RelationKey(Relation(c.type, c.cardinal)), parent, child, 0x16);
    EXPECT_EQ(line->GetLineType(), c.lineType);
    EXPECT_EQ(line->GetPath()->GetState().GetPen()->GetStyle(), c.penStyle);
    EXPECT_EQ(line->GetCardinality(), c.cardinality);
    ASSERT_NE(line->GetCardinal(), nullptr);
    EXPECT_EQ(line->GetCardinal()->GetChildren()->Count(), c.shapes);
    // The cardinality picture is solid also on a dashed line, in the line's colour.
    EXPECT_EQ(line->GetCardinal()->GetState().GetPen()->GetStyle(), static_cast<uint32_t>(PS_SOLID));
    EXPECT_EQ(line->GetCardinal()->GetState().GetPen()->GetColor(), line->GetLineColor());
    EXPECT_STREQ(line->GetTitleText().Str(), "places");
    EXPECT_STREQ(line->GetLabel()->GetText().Str(), "places");  // 0x04 with 0x02: the title
    diagram->RemoveObject(line);
  }
  // The line from a super-type box to its symbol is plain.
  tRef<tErdSubCategory> symbol(
      new tErdSubCategory(tObjKey(tObjKey::kSubCategory, 1).GetValue(), parent, child, 2, kNormal));
  ASSERT_TRUE(diagram->AddObject(symbol.Get(), false));
  tErdRelation* superLine =
      Line(tObjKey(tObjKey::kSubCategoryLine, 1).GetValue(), parent, symbol.Get(), 0x16);
  EXPECT_EQ(superLine->GetLineType(), 2);
  EXPECT_EQ(superLine->GetCardinality(), 0);
  EXPECT_STREQ(superLine->GetLabel()->GetText().Str(), "");
  EXPECT_EQ(superLine->GetCardinal()->GetChildren()->Count(), 0);
  // A relationship the model does not hold: empty texts, no cardinality.
  tErdRelation* stray = Line(RelationKey(999), parent, child, 0x16);
  EXPECT_STREQ(stray->GetTitleText().Str(), "");
  EXPECT_EQ(stray->GetCardinality(), 0);
}

TEST_F(RelationModelTest, LabelMovesBesideTheMiddleWhenTheEndsComeClose) {
  Model("ORACLE");
  const int32_t id = Relation("2", "1", "a rather long relationship title");
  tPlainBox* parent = Box(parentId, {100, 100, 60, 30});
  tPlainBox* child = Box(childId, {400, 300, 60, 30});
  tErdRelation* line = Line(RelationKey(id), parent, child, tErdRelation::kShowTitle);
  tRect box;
  line->GetLabel()->GetBounds(box);
  const int32_t w = box.width;
  ASSERT_GT(w, 100);
  // Wide apart: centred above the middle segment.
  EXPECT_NEAR(box.x + box.width / 2.0, (line->GetPoint(1).x + line->GetPoint(2).x) / 2, 1);
  EXPECT_EQ(box.y + box.height, line->GetPoint(1).y);
  // Moved so that the ends lie w - 6 apart: right of the segment's right end, centred on it.
  child->MoveTo({100 + (w - 6), 300});
  parent->RouteLines(true, false);
  ASSERT_LT(std::abs(line->GetPoint(0).x - line->GetLastPoint().x), w - 5);
  line->GetLabel()->GetBounds(box);
  EXPECT_EQ(box.x, std::max(line->GetPoint(1).x, line->GetPoint(2).x) + 5);
  EXPECT_NEAR(box.y + box.height / 2.0, line->GetPoint(1).y, 1);
  // At exactly w - 5 it goes back above.
  child->MoveTo({100 + (w - 5), 300});
  parent->RouteLines(true, false);
  line->GetLabel()->GetBounds(box);
  EXPECT_EQ(box.y + box.height, line->GetPoint(1).y);
}

TEST_F(RelationModelTest, IntegrityItemFollowsTheModelAndGreysOnTheSuperTypeLine) {
  Model("ORACLE");
  tPlainBox* parent = Box(parentId, {100, 100, 60, 30});
  tPlainBox* child = Box(childId, {100, 300, 60, 30});
  tErdRelation* line = Line(RelationKey(Relation("2", "1")), parent, child);
  const tResStr integrity(35185), del(35117);
  tPopUpMenu* menu = line->GetContextMenu();
  std::vector<std::string> texts = MenuTexts(menu);
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[2], del.Str());
  EXPECT_EQ(texts[3], integrity.Str());
  // Present, greyed while the rules' dialog is not built, and doing nothing when reached.
  EXPECT_EQ(menu->IsEnabledAt(4), is_window_built(tWindowKind::kIntegrityRulesDialog));
  EXPECT_EQ(tErdObj::MenuObject(), line);
  EXPECT_TRUE(line->OnMenuIntegrity(nullptr, 0));

  // The line from the super-type box to its symbol: present and greyed.
  tRef<tErdSubCategory> symbol(
      new tErdSubCategory(tObjKey(tObjKey::kSubCategory, 1).GetValue(), parent, child, 2, kNormal));
  ASSERT_TRUE(diagram->AddObject(symbol.Get(), false));
  tErdRelation* superLine = Line(tObjKey(tObjKey::kSubCategoryLine, 1).GetValue(), parent, symbol.Get());
  menu = superLine->GetContextMenu();
  EXPECT_EQ(MenuTexts(menu)[3], integrity.Str());
  EXPECT_FALSE(menu->IsEnabledAt(4));

  // A model that is no SQL model: the item goes; back in an SQL model it is inserted after Delete.
  diagram->RemoveObject(superLine);
  diagram->RemoveObject(symbol.Get());
  diagram->RemoveObject(line);
  diagram->RemoveObject(parent);
  diagram->RemoveObject(child);
  CloseModel();
  Model("VFP");
  parent = Box(parentId, {100, 100, 60, 30});
  child = Box(childId, {100, 300, 60, 30});
  line = Line(RelationKey(Relation("2", "1")), parent, child);
  texts = MenuTexts(line->GetContextMenu());
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(integrity.Str())), 0);
  EXPECT_EQ(texts[3], "-");
  diagram->RemoveObject(line);
  diagram->RemoveObject(parent);
  diagram->RemoveObject(child);
  CloseModel();
  Model("ORACLE");
  parent = Box(parentId, {100, 100, 60, 30});
  child = Box(childId, {100, 300, 60, 30});
  line = Line(RelationKey(Relation("2", "1")), parent, child);
  texts = MenuTexts(line->GetContextMenu());
  EXPECT_EQ(texts[3], integrity.Str());
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(integrity.Str())), 1);
}

TEST_F(RelationModelTest, StraightenLineEnablingAndResult) {
  Model("ORACLE");
  tPlainBox* parent = Box(parentId, {100, 35, 40, 30});  // right side, middle y 50
  tPlainBox* child = Box(childId, {300, 30, 40, 60});    // 30..89
  tPlainBox* far = Box(model->NewId(ID_ENT), {300, 300, 40, 30});
  tErdRelation* line = Line(-1, parent, child);
  line->ChooseSides();
  line->Reroute();
  ASSERT_EQ(line->GetPoint(0), (tLocation{139, 50}));
  ASSERT_EQ(line->GetParentSide(), tErdRelation::kRight);
  tPopUpMenu* menu = line->GetContextMenu();
  const tHandler straighten = static_cast<tHandler>(&tErdObj::OnMenuStraightenLines);
  const uint16_t item = menu->FindCommandPosition(straighten, 0, tErdRelation::Prototype(), 1);
  ASSERT_GT(item, 0);
  EXPECT_TRUE(menu->IsEnabledAt(item));
  line->Straighten(true);
  EXPECT_EQ(line->GetLastPoint(), (tLocation{300, 50}));
  EXPECT_FLOAT_EQ(line->GetChildFraction(), 20.0f / 60.0f);
  for (int32_t index = 0; index < 4; ++index) EXPECT_EQ(line->GetPoint(index).y, 50);
  line->UpdateStraightFlag();
  EXPECT_TRUE(line->IsStraight());
  // A straight line is left as it is: the batch that straightens the lines of a diagram repaints
  // only the lines it moved.
  EXPECT_FALSE(line->Straighten(true));
  EXPECT_EQ(line->GetLastPoint(), (tLocation{300, 50}));
  EXPECT_FLOAT_EQ(line->GetChildFraction(), 20.0f / 60.0f);

  // Greyed for a U or L route and for a Z whose ends cannot be aligned.
  tErdRelation* down = Line(-1, parent, far);
  EXPECT_FALSE(down->GetContextMenu()->IsEnabledAt(item));
  down->SetRouteMode(tErdRelation::kLRoute);
  EXPECT_EQ(down->GetStraightenEnd(), 0);
  EXPECT_FALSE(down->Straighten(true));  // does nothing
  EXPECT_EQ(down->GetChildFraction(), 0);
}

TEST_F(RelationModelTest, ResetColorWithTheBoxFlagOnAndOff) {
  Model("ORACLE");
  tPlainBox* parent = Box(parentId, {100, 100, 60, 30});
  tPlainBox* child = Box(childId, {100, 300, 60, 30});
  tErdRelation* line = Line(RelationKey(Relation("2", "1")), parent, child);
  tRef<tBrush> green(new tBrush(RGB(0, 128, 0), 0));
  styles->SetResource(8, green.Get(), false, false);
  auto* boxFill = dynamic_cast<tBrush*>(parent->GetStyle(8));
  auto* defaultPen = dynamic_cast<tPen*>(styles->GetResource(17));
  ASSERT_TRUE(boxFill != nullptr && defaultPen != nullptr);
  const COLORREF boxColour = boxFill->GetColor();
  const COLORREF defaultColour = defaultPen->GetColor();
  ASSERT_NE(boxColour, defaultColour);
  for (const bool flag : {true, false}) {
    SCOPED_TRACE(flag);
    tRef<tPen> own(new tPen(RGB(255, 0, 255), PS_SOLID, 0));
    line->SetStyle(17, own.Get(), false);
    line->SetStyle(18, own.Get(), false);
    EXPECT_EQ(line->GetPath()->GetState().GetPen()->GetColor(), RGB(255, 0, 255));
    parent->SetOutgoingLinesColor(flag);
    tErdObj::SetMenuObject(line);
    line->OnMenuResetColor(nullptr, 0);
    EXPECT_EQ(line->GetOwnStyle(17), nullptr);
    EXPECT_EQ(line->GetOwnStyle(18), nullptr);
    EXPECT_EQ(line->GetFollowsBoxColor(), flag);
    EXPECT_EQ(line->GetPath()->GetState().GetPen()->GetColor(), flag ? boxColour : defaultColour);
  }
}

TEST_F(RelationModelTest, CopyLayoutBetweenSelfLoopsKeepsEachEndsFraction) {
  Model("ORACLE");
  tPlainBox* one = Box(parentId, {100, 100, 60, 40});
  tPlainBox* two = Box(childId, {300, 100, 60, 40});
  tErdRelation* first = Line(-1, one, one);
  tErdRelation* second = Line(-1, two, two);
  first->SetFractions(0.25f, 0.75f);
  first->SetBends(0, 12);
  first->CopyLayoutTo(second);
  first->CopyLayoutTo(nullptr);
  second->Reroute();
  EXPECT_EQ(second->GetPoint(0), (tLocation{315, 139}));     // bottom, a quarter across
  EXPECT_EQ(second->GetLastPoint(), (tLocation{359, 130}));  // right, three quarters down
  EXPECT_EQ(second->GetPoint(1).y, 139 + 18 + 12);

  // Resources carry styles and, when asked, the layout.
  tRef<tPen> own(new tPen(RGB(1, 2, 3), PS_SOLID, 0));
  first->SetStyle(17, own.Get(), false);
  std::unique_ptr<tRelationResources> saved(first->SaveResources());
  tErdRelation* third = Line(-1, one, two);
  third->ApplyResources(saved.get(), false);
  EXPECT_EQ(dynamic_cast<tPen*>(third->GetOwnStyle(17))->GetColor(), RGB(1, 2, 3));
  EXPECT_NE(third->GetOwnStyle(17), own.Get());  // a copy
  EXPECT_EQ(third->GetParentFraction(), 0);
  third->ApplyResources(nullptr, true);
}

TEST_F(RelationModelTest, HideAndDeleteOfMarkedLinesGoToTheMainView) {
  Model("ORACLE");
  tPlainBox* parent = Box(parentId, {100, 100, 60, 30});
  tPlainBox* child = Box(childId, {100, 300, 60, 30});
  tErdRelation* marked = Line(RelationKey(Relation("2", "1")), parent, child);
  tErdRelation* alone = Line(RelationKey(Relation("2", "1")), parent, child);
  diagram->AddToSelection(marked);
  diagram->AddToSelection(parent);
  tErdObj::SetMenuObject(marked);
  marked->OnMenuHide(nullptr, 0);
  marked->OnMenuDelete(nullptr, 0);
  EXPECT_EQ(mainView->calls, (std::vector<std::string>{"HideSelection", "DeleteSelection"}));
  tErdObj::SetMenuObject(alone);
  alone->OnMenuHide(nullptr, 0);
  EXPECT_TRUE(alone->IsHidden());
  EXPECT_EQ(alone->GetBox(), (tRect{0, 0, 0, 0}));
  const int32_t key = alone->GetKeyValue();
  alone->OnMenuDelete(nullptr, 0);
  EXPECT_EQ(diagram->calls.back(), "RemoveObject " + std::to_string(key));
  tErdObj::SetMenuObject(nullptr);
}

}  // namespace

namespace {

// An embedded-diagram box holding the entities of its member list.
class tMemberBox : public tPlainBox {
 public:
  tMemberBox(int32_t key, tLocation at, std::vector<int32_t> ids)
      : tPlainBox(key, at, {60, 40}, kErdDiagram) {
    for (const int32_t id : ids) members.Push(id);
  }
  const tNumList* GetMemberEntities() override { return &members; }
  tNumList members;
};

TEST_F(RelationModelTest, RefusedLinesAndTheSymbolThatShowsOnlyWithASubTypeLine) {
  Model("ORACLE");
  const int32_t id = Relation("2", "1");
  tPlainBox* parent = Box(parentId, {100, 100, 60, 30});
  tRef<tMemberBox> holdsChild(
      new tMemberBox(tObjKey(tObjKey::kDiagram, 1).GetValue(), {300, 300}, {childId}));
  tRef<tMemberBox> holdsBoth(
      new tMemberBox(tObjKey(tObjKey::kDiagram, 2).GetValue(), {500, 300}, {parentId, childId}));
  ASSERT_TRUE(diagram->AddObject(holdsChild.Get(), false));
  ASSERT_TRUE(diagram->AddObject(holdsBoth.Get(), false));
  EXPECT_TRUE(Line(RelationKey(id), parent, holdsChild.Get())->ShouldShow());
  EXPECT_FALSE(Line(RelationKey(id), parent, holdsBoth.Get())->ShouldShow());

  // A symbol is shown while one of its sub-type lines is; its super-type line does not count.
  tRef<tErdSubCategory> symbol(
      new tErdSubCategory(tObjKey(tObjKey::kSubCategory, 1).GetValue(), parent, holdsBoth.Get(), 2, kNormal));
  EXPECT_TRUE(symbol->ShouldShow());  // not in the graph yet
  ASSERT_TRUE(diagram->AddObject(symbol.Get(), false));
  tErdRelation* superLine = Line(tObjKey(tObjKey::kSubCategoryLine, 1).GetValue(), parent, symbol.Get());
  EXPECT_TRUE(superLine->ShouldShow());
  EXPECT_EQ(symbol->GetSuperTypeLine(), superLine);
  tErdRelation* subLine = Line(RelationKey(id), symbol.Get(), holdsBoth.Get());
  EXPECT_FALSE(subLine->ShouldShow());
  EXPECT_FALSE(symbol->ShouldShow());
  Line(RelationKey(id), symbol.Get(), holdsChild.Get());
  EXPECT_TRUE(symbol->ShouldShow());
}

}  // namespace

}  // namespace erd_relation_model_test
