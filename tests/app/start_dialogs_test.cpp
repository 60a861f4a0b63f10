// The dialogs the start installs behind the agents' and diagrams' seams, reached by their
// commands on a model of the running program: each opens (recorded by the modal-run seam) and is
// cancelled. And New Entity with the settings' default prompt, which asks through its dialog.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <string>
#include <vector>

#include "agents/edit_dialogs.h"
#include "agents/model/data_model_list_agent.h"
#include "agents/model/model_list_shell.h"
#include "agents/model_agent.h"
#include "agents/pick_dialog_seam.h"
#include "app/progress_window.h"
#include "app/startup/dalvo_view.h"
#include "app/startup/start_application.h"
#include "diagram/dialogs/members_dialog.h"
#include "diagram/document/erd.h"
#include "diagram/document/object_diagrams.h"
#include "diagram/elements/erd_diagram.h"
#include "dialogs/create_entity_dialog.h"
#include "dialogs/pick_dialog.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_descr.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "gui/menu.h"
#include "gui/progress_dialog.h"
#include "gui/sortable_list_box.h"
#include "gui/text/progress.h"
#include "model/data_model_list.h"
#include "platform/win32/test_seam.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/model_rows.h"

namespace start_dialogs_test {

namespace {

class StartDialogsTest : public model_rows::tModelRowsTest {
 protected:
  static void SetUpTestSuite() { start_shell_gui(); }
  void SetUp() override {
    tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    temp.MakeDir("home");
    setenv("DALVO_HOME", (temp / "home").c_str(), 1);
    frame.Reset(new tDalvoView());
    frame->SetArea(tRect{0, 0, 1100, 800});
    frame->Show();
    install_frame_services();
    install_model_agent_maker();
    listAgent->SetModelList(new tDataModelList(dataFolder.c_str()));
    ASSERT_TRUE(listAgent->OpenCatalog());
    shop = listAgent->CreateModel("Shop", 'P', "ORACLE", ModelFolder("Shop").c_str(), true);
    ASSERT_NE(shop, nullptr);
  }
  void TearDown() override {
    while (listAgent->Agents().Count() > 0) {
      tRef<tErdAgent> open(dynamic_cast<tErdAgent*>(listAgent->Agents().At(1)));
      open->Close();
      open->Cleanup();
    }
    set_model_agent_maker(nullptr);
    set_goto_chooser(nullptr);
    set_pick_answerer(nullptr);
    set_diagram_elements_dialog(nullptr);
    edit_dialogs().createEntity = nullptr;
    edit_dialogs().relEntities = nullptr;
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    tModelRowsTest::TearDown();
  }
  // A new entity under the settings' prompt, as the entity tool makes it: the dialog is
  // answered with OK on the name it offers.
  tRef<tEntityDescr> NewEntity() {
    tModalScripts accept({[](tDialog& shown) { shown.Accept(); }});
    tRef<tEntityDescr> entity(shop->CreateEntity(tStr("New Entity"), 0, 0));
    if (entity) entity->Release();  // the caller's reference, now held
    return entity;
  }
  // Answers each dialog with Cancel, as the user's close does.
  static tModalScripts::tScript Cancel() {
    return [](tDialog& shown) { shown.OnClose(nullptr); };
  }
  static std::vector<std::string> Captions(const tModalScripts& scripts) {
    std::vector<std::string> captions;
    for (const tModalRun& run : scripts.Runs()) {
      captions.push_back(run.caption);
      EXPECT_EQ(run.result, 0) << run.caption << " is cancelled";
    }
    return captions;
  }

  tRef<tDalvoView> frame;
  tErdAgent* shop = nullptr;
};

TEST_F(StartDialogsTest, NewEntityUnderTheDefaultPromptAsksThroughItsDialog) {
  ASSERT_TRUE(frame->GetPromptEntity()) << "the settings' default asks";
  std::vector<std::string> offered;
  tModalScripts scripts;
  for (const char* typed : {"", "CUSTOMER"})
    scripts.Add([&offered, typed](tDialog& shown) {
      auto& dialog = dynamic_cast<tCreateEntityDialog&>(shown);
      offered.emplace_back(dialog.GetName().Str());
      if (*typed != 0) dialog.SetName(tStr(typed));
      dialog.OnOk();
    });
  tRef<tEntityDescr> first(shop->CreateEntity(tStr("New Entity"), 0, 0));
  tRef<tEntityDescr> second(shop->CreateEntity(tStr("New Entity"), 0, 0));
  ASSERT_TRUE(first && second);
  first->Release();  // the callers' references, now held
  second->Release();
  ASSERT_EQ(scripts.Runs().size(), 2u);
  EXPECT_EQ(scripts.Runs()[0].caption, "New Entity");
  EXPECT_EQ(offered[0], std::string(first->GetName().Str())) << "OK on the offered default name";
  EXPECT_EQ(std::string(second->GetName().Str()), "CUSTOMER") << "the typed name";
  EXPECT_NE(offered[1], offered[0]) << "the next default name is offered";
  {
    tModalScripts cancel({Cancel()});
    EXPECT_EQ(shop->CreateEntity(tStr("New Entity"), 0, 0), nullptr) << "Cancel makes no entity";
  }
}

TEST_F(StartDialogsTest, GoToAndDiagramElementsOpenTheirDialogs) {
  tErd* diagram = frame->GetActiveErd();
  ASSERT_NE(diagram, nullptr) << "the new model's diagram window is open";
  const tRef<tEntityDescr> entity = NewEntity();
  ASSERT_TRUE(entity);
  tNumList numbers(false), kinds(false);
  numbers.Push(entity->GetId());
  kinds.Push(kErdEntity);
  ASSERT_TRUE(shop->PlaceObjects(diagram, &numbers, &kinds, false, false));
  {
    tModalScripts scripts({Cancel()});
    frame->CmdGoTo(frame.Get(), 0);
    EXPECT_EQ(Captions(scripts), (std::vector<std::string>{"Go To"}));
  }
  {
    tModalScripts scripts({Cancel()});
    frame->CmdDiagramElements(frame.Get(), 0);
    EXPECT_EQ(Captions(scripts), (std::vector<std::string>{"Diagram Elements"}));
  }
}

// Manage Elements of an embedded diagram box runs the seam the start installed: the real dialog.
TEST_F(StartDialogsTest, ManageElementsReachesTheMembersDialog) {
  const tDiagramElementsDialog installed = set_diagram_elements_dialog(nullptr);
  ASSERT_TRUE(static_cast<bool>(installed));
  tDiagramElementsChoice choice;
  choice.caption = tString("Diagram Elements");
  choice.itemWord = tString("Elements");
  choice.availableNames->Add(tStr("Orders"));
  choice.availableNumbers.Push(7);
  choice.availableOrder.Push(1);
  tModalScripts scripts({Cancel()});
  EXPECT_FALSE(installed(choice));
  EXPECT_EQ(Captions(scripts), (std::vector<std::string>{"Diagram Elements"}));
}

// The picker moves whole entries: an entity and a view of the same number stay apart, each with
// its kind.
TEST_F(StartDialogsTest, ThePickerKeepsEachEntrysKindAcrossTheMove) {
  tPickChoice choice;
  choice.caption = "Diagram Elements";
  choice.itemWord = "Elements";
  choice.available = {{"Orders", "Orders (V)"}, {5, 5}, {kErdEntity, kErdLogicalView}, {0, 1}};
  tModalScripts scripts({[](tDialog& shown) {
    auto& dialog = dynamic_cast<tPickDialog&>(shown);
    // As the user's click selects the item: the dialog hears of the change.
    tListBox* list = dialog.GetAvailableList();
    list->SetSelection(2);
    SendMessageA(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    dialog.OnAdd(nullptr, 0);
    dialog.OnOk(nullptr, 0);
  }});
  ASSERT_TRUE(run_pick_dialog(choice));
  EXPECT_EQ(choice.selected.labels, (std::vector<std::string>{"Orders (V)"}));
  EXPECT_EQ(choice.selected.kinds, (std::vector<int32_t>{kErdLogicalView}));
  EXPECT_EQ(choice.available.kinds, (std::vector<int32_t>{kErdEntity}));
  EXPECT_EQ(choice.available.order, (std::vector<int32_t>{0}));
}

// The dark pixels of a grab: its texts and frames.
int32_t dark_pixels(const std::string& png) {
  const QImage image(QString::fromStdString(png));
  int32_t count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QColor(image.pixel(x, y)).lightness() < 80) ++count;
  return count;
}

// The progress window as the model's long work drives it.
class tProgressLog : public tProgress {
 public:
  tProgressLog() { previous_ = set_progress(this); }
  ~tProgressLog() override { set_progress(previous_); }
  void Start(const tStr& caption) override { lines.push_back(std::string("start ") + caption.Str()); }
  bool Step(const tStr&, int32_t) override { return true; }
  void End() override { lines.emplace_back("end"); }
  std::vector<std::string> lines;

 private:
  tProgress* previous_ = nullptr;
};

// Update Index Definitions and Pack Dictionary are offered for the open model and run its
// agent's work under the progress window.
TEST_F(StartDialogsTest, TheMaintenanceCommandsAreOfferedAndShowTheirProgress) {
  tPopUpMenu* maintenance = frame->GetMaintenanceMenu();
  ASSERT_NE(maintenance, nullptr);
  SendMessageA(frame->GetHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(maintenance->GetHandle()), 0);
  struct tCase {
    const char* what;
    bool (tDalvoView::*command)(tClassX*, int32_t);
    const char* caption;
  };
  for (const tCase& test :
       {tCase{"update", &tDalvoView::CmdUpdateIndexDefinitions, "start Updating Indexes"},
        tCase{"pack", &tDalvoView::CmdPackDictionary, "start Packing the Data Dictionary"}}) {
    SCOPED_TRACE(test.what);
    const uint16_t position = maintenance->FindCommandPosition(make_handler(test.command), 0, frame.Get(), 1);
    ASSERT_NE(position, 0);
    EXPECT_TRUE(maintenance->IsEnabledAt(position)) << "not greyed";
    tProgressLog progressLog;
    (frame.Get()->*test.command)(frame.Get(), 0);
    ASSERT_FALSE(progressLog.lines.empty());
    EXPECT_EQ(progressLog.lines.front(), test.caption);
    EXPECT_EQ(progressLog.lines.back(), "end");
  }
}

// Diagram Elements through the frame's command: the picker offers the entity not yet on the
// diagram, and moving it across places its box.
TEST_F(StartDialogsTest, DiagramElementsPlacesWhatThePickerSelects) {
  tErd* diagram = frame->GetActiveErd();
  ASSERT_NE(diagram, nullptr);
  const tRef<tEntityDescr> entity = NewEntity();
  ASSERT_TRUE(entity);
  const tObjKey key(tObjKey::kEntity, entity->GetId());
  ASSERT_EQ(diagram->FindObject(key.GetValue()), nullptr);
  std::vector<std::string> offered;
  int32_t darkPixels = 0;
  tModalScripts scripts({[&](tDialog& shown) {
    auto& dialog = dynamic_cast<tPickDialog&>(shown);
    tListBox* list = dialog.GetAvailableList();
    for (int32_t item = 1; item <= list->GetCount(); ++item)
      offered.emplace_back(list->GetItemText(item).Str());
    const std::string png = std::string(DALVO_TEST_GRABS) + "/diagram_elements_picker.png";
    EXPECT_TRUE(win32_grab_window(dialog.GetHandle(), png.c_str()));
    darkPixels = dark_pixels(png);
    list->SetSelection(1);
    SendMessageA(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    dialog.OnAdd(nullptr, 0);
    dialog.OnOk(nullptr, 0);
  }});
  frame->CmdDiagramElements(frame.Get(), 0);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Diagram Elements");
  // Marked "+" when the entity was made in a later second than the diagram's file was written.
  const std::string title = entity->GetDbmsTitle().Str();
  ASSERT_EQ(offered.size(), 1u) << "the entity not on the diagram";
  EXPECT_TRUE(offered[0] == title || offered[0] == "+" + title) << offered[0];
  EXPECT_GT(darkPixels, 100) << "the dialog's texts are drawn";
  EXPECT_NE(diagram->FindObject(key.GetValue()), nullptr) << "its box is placed";
}

// Hide / Display Relationships of an entity box reaches the two-list picker; moving the line to
// the hidden side hides it on this diagram.
TEST_F(StartDialogsTest, HideDisplayRelationshipsHidesTheLineMovedAcross) {
  tErd* diagram = frame->GetActiveErd();
  ASSERT_NE(diagram, nullptr);
  const tRef<tEntityDescr> parent = NewEntity();
  const tRef<tEntityDescr> child = NewEntity();
  ASSERT_TRUE(parent && child);
  tNumList numbers(false), kinds(false);
  for (int32_t id : {parent->GetId(), child->GetId()}) {
    numbers.Push(id);
    kinds.Push(kErdEntity);
  }
  ASSERT_TRUE(shop->PlaceObjects(diagram, &numbers, &kinds, false, false));
  tErdObj* parentBox = diagram->FindObject(tObjKey(tObjKey::kEntity, parent->GetId()).GetValue());
  tErdObj* childBox = diagram->FindObject(tObjKey(tObjKey::kEntity, child->GetId()).GetValue());
  ASSERT_TRUE(parentBox != nullptr && childBox != nullptr);
  tRelationDescr* made = shop->CreateRelation(diagram, parentBox, childBox, '1');
  ASSERT_NE(made, nullptr);
  const tObjKey lineKey(tObjKey::kRelation, made->GetId());
  made->Release();
  shop->CompleteRelations(diagram);
  tErdObj* line = diagram->FindObject(lineKey.GetValue());
  ASSERT_NE(line, nullptr);
  ASSERT_FALSE(line->IsHidden());
  tModalScripts scripts({[&](tDialog& shown) {
    auto& dialog = dynamic_cast<tPickDialog&>(shown);
    const std::string png = std::string(DALVO_TEST_GRABS) + "/hide_display_relationships.png";
    EXPECT_TRUE(win32_grab_window(dialog.GetHandle(), png.c_str()));
    EXPECT_GT(dark_pixels(png), 100) << "the dialog's texts are drawn";
    EXPECT_EQ(dialog.GetSelectedList()->GetCount(), 1) << "the shown line";
    dialog.OnRemoveAll(nullptr, 0);
    dialog.OnOk(nullptr, 0);
  }});
  shop->HideDisplayRelations(diagram, parentBox);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Hide / Display Relationships");
  line = diagram->FindObject(lineKey.GetValue());
  ASSERT_NE(line, nullptr) << "the line stays on the diagram, hidden";
  EXPECT_TRUE(line->IsHidden());
}

// The program's progress window while Update Index Definitions runs: its caption and the text
// of the step, drawn.
TEST_F(StartDialogsTest, UpdateIndexDefinitionsShowsTheProgressWindow) {
  class tGrabbingProgress : public tProgressWindow {
   public:
    bool Step(const tStr& text, int32_t position) override {
      const bool going = tProgressWindow::Step(text, position);
      if (GetDialog() != nullptr && png.empty()) {
        png = std::string(DALVO_TEST_GRABS) + "/update_indexes_progress.png";
        caption = GetDialog()->GetText().Str();
        message = GetDialog()->GetMessageBox()->GetText().Str();
        grabbed = win32_grab_window(GetDialog()->GetHandle(), png.c_str());
      }
      return going;
    }
    std::string png, caption, message;
    bool grabbed = false;
  };
  const tRef<tEntityDescr> entity = NewEntity();  // a record to step over
  ASSERT_TRUE(entity);
  tGrabbingProgress window;
  tProgress* previous = set_progress(&window);
  frame->CmdUpdateIndexDefinitions(frame.Get(), 0);
  set_progress(previous);
  ASSERT_TRUE(window.grabbed);
  EXPECT_EQ(window.caption, "Updating Indexes");
  EXPECT_FALSE(window.message.empty());
  EXPECT_GT(dark_pixels(window.png), 50) << "the step's text is drawn";
  EXPECT_EQ(window.GetDialog(), nullptr) << "closed at the end";
}

}  // namespace

}  // namespace start_dialogs_test
