#pragma once
// The fixture of the entity box tests: a model made on the installed tables in a temporary
// folder (entities, fields, relationships as the dictionary stores them), the styled main view,
// the agent double answering from the model and the document double showing the boxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_field.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/diagram/test_agent.h"
#include "tests/diagram/test_erd.h"
#include "tests/dictionary/core/relation_test_support.h"

class EntityBoxTest : public relation_test::tRelationModelTest {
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
    tRelationModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateKeyModel();
    view = std::make_unique<tStyledMainView>(temp / "dalvo.ini");
    ASSERT_TRUE(view->loaded) << "the shipped styles did not load";
    erdAgent.Reset(new tTestErdAgent);
    erdAgent->model = model.Get();
    diagram.Reset(new tTestErd(erdAgent.Get(), view->styles.Get()));
    diagram->creators[kErdEntity] = [] { return new tErdEntity; };
    diagram->creators[kErdField] = [] { return new tErdField; };
  }
  void TearDown() override {
    tErdEntity::ReleaseMenu();
    if (diagram) diagram->Cleanup();
    diagram.Reset(nullptr);
    erdAgent.Reset(nullptr);
    view.reset();
    tRelationModelTest::TearDown();
  }

  // A box of the entity on the diagram with the display flags.
  tErdEntity* AddBox(int32_t entityId, uint32_t flags, tLocation at = {100, 100}) {
    tRef<tErdEntity> box(new tErdEntity(tObjKey(tObjKey::kEntity, entityId).GetValue(), at, flags, kNormal));
    EXPECT_TRUE(diagram->AddObject(box.Get(), false));
    return box.Get();
  }

  static std::vector<std::string> texts(const std::vector<tString>& lines) {
    std::vector<std::string> out;
    for (const tString& line : lines) out.emplace_back(line.Str());
    return out;
  }

  std::unique_ptr<tStyledMainView> view;
  tRef<tTestErdAgent> erdAgent;
  tRef<tTestErd> diagram;
};
