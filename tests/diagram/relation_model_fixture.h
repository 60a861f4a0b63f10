#pragma once
// The fixture of the line tests over a model: a model made on the installed tables with two
// entities, relationship rows made in code, the agent double over it, a diagram double on the
// shipped styles and a main window double that records the commands passed to it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagram/elements/erd_relation.h"
#include "gui/menu.h"
#include "tests/diagram/relation_test_support.h"
#include "tests/diagram/test_agent.h"
#include "tests/support/model_rows.h"
#include "tests/support/recording_main_view.h"

// The main window double that also records the commands passed to the active diagram window.
class tCommandMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  void DeleteSelection() override { calls.emplace_back("DeleteSelection"); }
  void HideSelection() override { calls.emplace_back("HideSelection"); }
};

struct tGuiStart : GraphicsWindowTest {
  static void Start() { SetUpTestSuite(); }
};

class RelationModelTest : public model_rows::tModelRowsTest {
 protected:
  static void SetUpTestSuite() { tGuiStart::Start(); }

  void SetUp() override {
    tModelRowsTest::SetUp();
    styles.Reset(new tResourceManager(tErdObj::kStyleCount));
    ASSERT_TRUE(fill_shipped_styles(*styles, schemes));
    erdAgent.Reset(new tTestErdAgent);
    diagram.Reset(new tTestErd(erdAgent.Get(), styles.Get()));
    mainView = std::make_unique<tCommandMainView>(dataFolder + "/settings.ini");
  }
  void TearDown() override {
    tErdRelation::ReleaseContextMenu();
    tErdObj::SetMenuObject(nullptr);
    mainView.reset();
    diagram->Cleanup();
    diagram.Reset(nullptr);
    styles->UnregisterAll();
    erdAgent->model = nullptr;
    tModelRowsTest::TearDown();
  }

  void Model(const std::string& dbms) {
    CreateModel("Orders", dbms);
    erdAgent->model = model.Get();
    parentId = model->NewId(ID_ENT);
    AddRow(model_rows::kEnt,
           {{"IDENTIFIER", std::to_string(parentId)}, {"NAME", "CUSTOMER"}, {"TITLE", "Customer"}});
    childId = model->NewId(ID_ENT);
    AddRow(model_rows::kEnt,
           {{"IDENTIFIER", std::to_string(childId)}, {"NAME", "ORDERS"}, {"TITLE", "Orders"}});
  }
  // A relationship row; its identifier.
  int32_t Relation(const std::string& type, const std::string& cardinal,
                   const std::string& title = "  places  ") {
    const int32_t id = model->NewId(ID_REL);
    AddRow(model_rows::kRel, {{"IDENTIFIER", std::to_string(id)},
                              {"I_PARENT", std::to_string(parentId)},
                              {"I_CHILD", std::to_string(childId)},
                              {"TITLE", title},
                              {"TYPE", type},
                              {"CARDINAL", cardinal},
                              {"E_UPD_RULE", "C"},
                              {"E_DEL_RULE", "R"},
                              {"E_INS_RULE", "I"},
                              {"E_UPDC_RUL", "U"}});
    return id;
  }
  tPlainBox* Box(int32_t id, tRect frame) {
    tRef<tPlainBox> box(new tPlainBox(tObjKey(tObjKey::kEntity, id).GetValue(), {frame.x, frame.y},
                                      {frame.width, frame.height}));
    EXPECT_TRUE(diagram->AddObject(box.Get(), false));
    return box.Get();
  }
  tErdRelation* Line(int32_t key, tErdVertex* parent, tErdVertex* child, uint32_t flags = 0x16) {
    tRef<tErdRelation> line(new tErdRelation(key, parent, child, flags, kNormal));
    EXPECT_TRUE(diagram->AddObject(line.Get(), false));
    return line.Get();
  }
  static int32_t RelationKey(int32_t id) { return tObjKey(tObjKey::kRelation, id).GetValue(); }
  std::vector<std::string> MenuTexts(tPopUpMenu* menu) {
    std::vector<std::string> texts;
    for (int32_t position = 1; position <= menu->GetItemCount(); ++position)
      texts.emplace_back(menu->IsSeparator(static_cast<uint32_t>(position), true)
                             ? "-"
                             : menu->GetItemText(static_cast<uint32_t>(position), true).Str());
    return texts;
  }

  tVertColorsTable schemes;
  tRef<tResourceManager> styles;
  tRef<tTestErdAgent> erdAgent;
  tRef<tTestErd> diagram;
  std::unique_ptr<tCommandMainView> mainView;
  int32_t parentId = 0, childId = 0;
};
