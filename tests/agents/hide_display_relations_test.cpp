// Hide / Display Relationships of one box: the picker lists the box's relationships by parent,
// title and child, sorted without regard to case, hidden ones on the Available side; the lines
// follow the sides the user leaves; a box without lines shows no picker.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/pick_dialog_seam.h"
#include "diagram/elements/erd_relation.h"
#include "graphics/resource_manager.h"
#include "graphics/vert_colors.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/test_erd.h"
#include "tests/support/model_rows.h"
#include "tests/support/shipped_styles.h"

namespace hide_display_relations_test {

namespace {

class HideDisplayRelationsTest : public agent_test::tAgentModelTest {
 protected:
  void SetUp() override {
    tAgentModelTest::SetUp();
    if (HasFatalFailure()) return;
    styles.Reset(new tResourceManager(tErdObj::kStyleCount));
    ASSERT_TRUE(fill_shipped_styles(*styles, schemes));
    diagram.Reset(new tTestErd(nullptr, styles.Get()));
    for (const auto& [id, name] : std::vector<std::pair<int32_t, std::string>>{
             {1, "orders"}, {2, "LINES"}, {3, "Customer"}, {4, "ALONE"}, {5, "Zeta"}})
      AddRow(model_rows::kEnt, {{"IDENTIFIER", std::to_string(id)}, {"NAME", name}});
    AddRow(model_rows::kRel, {{"IDENTIFIER", "10"}, {"I_PARENT", "1"}, {"I_CHILD", "2"}, {"TITLE", "holds"}});
    AddRow(model_rows::kRel,
           {{"IDENTIFIER", "11"}, {"I_PARENT", "3"}, {"I_CHILD", "1"}, {"TITLE", "places"}});
    AddRow(model_rows::kRel, {{"IDENTIFIER", "12"}, {"I_PARENT", "5"}, {"I_CHILD", "1"}, {"TITLE", "ships"}});
    orders = AddBox(1, {100, 100});
    lines = AddBox(2, {300, 100});
    customer = AddBox(3, {100, 300});
    alone = AddBox(4, {500, 500});
    zeta = AddBox(5, {300, 300});
    holds = AddLine(10, orders, lines);
    places = AddLine(11, customer, orders);
    ships = AddLine(12, zeta, orders);
    places->SetHidden(true);
  }
  void TearDown() override {
    set_pick_answerer(nullptr);
    diagram->Cleanup();
    styles->UnregisterAll();
    tAgentModelTest::TearDown();
  }
  tPlainBox* AddBox(int32_t id, tLocation at) {
    tRef<tPlainBox> box(new tPlainBox(tObjKey(tObjKey::kEntity, id).GetValue(), at, {60, 40}));
    EXPECT_TRUE(diagram->AddObject(box.Get(), false));
    return box.Get();
  }
  tErdRelation* AddLine(int32_t id, tErdVertex* parent, tErdVertex* child) {
    tRef<tErdRelation> line(
        new tErdRelation(tObjKey(tObjKey::kRelation, id).GetValue(), parent, child, 0x10, kNormal));
    EXPECT_TRUE(diagram->AddObject(line.Get(), false));
    return line.Get();
  }

  tVertColorsTable schemes;
  tRef<tResourceManager> styles;
  tRef<tTestErd> diagram;
  tPlainBox *orders = nullptr, *lines = nullptr, *customer = nullptr, *alone = nullptr, *zeta = nullptr;
  tErdRelation *holds = nullptr, *places = nullptr, *ships = nullptr;
};

TEST_F(HideDisplayRelationsTest, TheLinesFollowTheSidesTheUserLeaves) {
  std::vector<tPickChoice> shown;
  set_pick_answerer([&](tPickChoice& choice) {
    shown.push_back(choice);
    std::swap(choice.selected, choice.available);  // the shown one hidden, the hidden one shown
    return true;
  });
  modelAgent->HideDisplayRelations(diagram.Get(), orders);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Hide / Display Relationships");
  EXPECT_EQ(shown[0].itemWord, "Relationships");
  // Sorted without regard to case: "Zeta" after "orders".
  EXPECT_EQ(shown[0].selected.labels,
            (std::vector<std::string>{"orders  holds -> LINES", "Zeta  ships -> orders"}));
  EXPECT_EQ(shown[0].available.labels, std::vector<std::string>{"Customer  places -> orders"});
  EXPECT_TRUE(holds->IsHidden());
  EXPECT_TRUE(ships->IsHidden());
  EXPECT_FALSE(places->IsHidden());
}

TEST_F(HideDisplayRelationsTest, CancelChangesNothingAndALonelyBoxShowsNoPicker) {
  int32_t asked = 0;
  set_pick_answerer([&](tPickChoice& choice) {
    ++asked;
    std::swap(choice.selected, choice.available);
    return false;
  });
  modelAgent->HideDisplayRelations(diagram.Get(), orders);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(holds->IsHidden());
  EXPECT_TRUE(places->IsHidden());
  modelAgent->HideDisplayRelations(diagram.Get(), alone);
  EXPECT_EQ(asked, 1);
}

}  // namespace

}  // namespace hide_display_relations_test
