// The shared services of the main frame: the tree bitmaps' image list, the outside editor's
// launches, the one Tcl and ODBC objects, and the scoped wait cursor.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "app/outside_editor.h"
#include "app/script_host.h"
#include "app/startup/messages_window.h"
#include "app/startup/start_application.h"
#include "diagram/dialogs/paste_dialog.h"
#include "diagram/document/align_dialog_runner.h"
#include "diagram/document/paste_dialog_runner.h"
#include "diagram/elements/erd_model_box.h"
#include "diagram/elements/erd_text.h"
#include "gui/browser/browser_field.h"
#include "gui/browser/memo_text_window.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/icon.h"
#include "gui/text/message_box.h"
#include "model/globals.h"
#include "model/script_services.h"
#include "platform/win32/gdi.h"
#include "platform/win32/image_list.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/recording_agent.h"

namespace services_test {

namespace {

class ServicesTest : public ShellTest {};

TEST_F(ServicesTest, TheTreeImagesAreTwentyEightWithTransparentCorners) {
  tDalvoView& view = Open();
  ASSERT_NE(view.GetTreeImages(), nullptr);
  EXPECT_EQ(ImageList_GetImageCount(view.GetTreeImages()), 28);
  EXPECT_EQ(view.GetTreeImageIndex(0), -1);
  EXPECT_EQ(view.GetTreeImageIndex(29), -1);
  // Each image drawn over green keeps green in its corners and shows a picture inside.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateCompatibleBitmap(dc, 28 * 16, 16);
  HGDIOBJ previous = SelectObject(dc, surface);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  const RECT all{0, 0, 28 * 16, 16};
  FillRect(dc, &all, green);
  for (int32_t position = 1; position <= 28; ++position) {
    SCOPED_TRACE("image " + std::to_string(position));
    ASSERT_EQ(view.GetTreeImageIndex(position), position - 1);
    const int left = (position - 1) * 16;
    ASSERT_TRUE(
        ImageList_Draw(view.GetTreeImages(), view.GetTreeImageIndex(position), dc, left, 0, ILD_TRANSPARENT));
    EXPECT_EQ(GetPixel(dc, left, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, left + 15, 15), RGB(0, 255, 0));
    int drawn = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) drawn += GetPixel(dc, left + x, y) != RGB(0, 255, 0) ? 1 : 0;
    }
    EXPECT_GT(drawn, 0);
  }
  SelectObject(dc, previous);
  DeleteObject(green);
  DeleteObject(surface);
  DeleteDC(dc);
}

struct tLaunch {
  std::string program;
  std::string file;
};
std::vector<tLaunch> launches;
bool record_launch(tWindow*, const std::string& program, const std::string& file, const std::string&) {
  launches.push_back({program, file});
  return true;
}

TEST_F(ServicesTest, TheOutsideEditorGetsTheFileWhole) {
  tDalvoView& view = Open();
  {
    tScriptedMessageBoxes boxes;
    view.OpenInEditor(nullptr, "/models/a.sql");
    ASSERT_EQ(boxes.Shown().size(), 1u) << "without a launcher the user is told";
  }
  launches.clear();
  const tOutsideEditorLauncher previous = set_outside_editor_launcher(record_launch);
  tShellSettings& s = view.Settings();
  s.use_external_editor = false;
  s.external_editor = "/usr/bin/vi";
  view.OpenInEditor(nullptr, "/models/a.sql");
  s.use_external_editor = true;
  s.external_editor = " \t ";
  view.OpenInEditor(nullptr, "/models/b.sql");
  s.external_editor = "/usr/bin/my editor";
  view.OpenInEditor(nullptr, "/models/My Model/create script.sql");
  set_outside_editor_launcher(previous);
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_EQ(launches[0].program, "") << "switch off: the desktop's opener";
  EXPECT_EQ(launches[1].program, "") << "blanks only: the desktop's opener";
  EXPECT_EQ(launches[2].program, "/usr/bin/my editor");
  EXPECT_EQ(launches[2].file, "/models/My Model/create script.sql");
}

TEST_F(ServicesTest, TheStartInstallsTheFramesServices) {
  const tOutsideEditorLauncher launcher = set_outside_editor_launcher(nullptr);
  const tPaletteColorPicker picker = set_palette_color_picker(nullptr);
  tScriptHost* host = set_script_host(nullptr);
  const tMemoTextOpener memo = set_memo_text_opener(nullptr);
  const tFreeTextEditor freeText = set_free_text_editor(nullptr);
  const tTitleBoxEditor titleBox = set_title_box_editor(nullptr);
  const tAlignDialogRunner align = set_align_dialog_runner(nullptr);
  const tMessagesPaneMaker messages = set_messages_pane_maker(nullptr);
  const tPasteDialogRunner paste = set_paste_dialog_runner(nullptr);
  install_frame_services();
  EXPECT_TRUE(static_cast<bool>(set_title_box_editor(titleBox)));
  EXPECT_TRUE(static_cast<bool>(set_align_dialog_runner(align)));
  // The diagram windows' paste asks the real "Paste" dialog: its choice comes back as the code.
  const tPasteDialogRunner installedPaste = set_paste_dialog_runner(paste);
  ASSERT_TRUE(static_cast<bool>(installedPaste));
  {
    tModalScripts scripts({[](tDialog& shown) {
      auto& dialog = static_cast<tPasteDialog&>(shown);
      dialog.GetRadio(tPasteDialog::kCursor)->SetCheck(true);
      dialog.GetRadio(tPasteDialog::kBottom)->SetCheck(false);
      dialog.OnOk(nullptr, 0);
    }});
    EXPECT_EQ(installedPaste(nullptr, 0), kPasteAtCursor);
  }
  EXPECT_EQ(set_messages_pane_maker(messages), &make_messages_window);
  EXPECT_EQ(set_memo_text_opener(memo), &open_memo_text_window);
  EXPECT_TRUE(static_cast<bool>(set_free_text_editor(freeText)));
  EXPECT_EQ(set_outside_editor_launcher(launcher), &launch_outside_editor);
  EXPECT_NE(set_palette_color_picker(picker), nullptr);
  EXPECT_EQ(set_script_host(host), install_script_host());
  set_script_host(host);

  // The installed launcher itself: a program that is not there is reported, not taken as success.
  tScriptedMessageBoxes boxes;
  EXPECT_FALSE(launch_outside_editor(nullptr, "no-such-editor-here", "/models/a.sql", ""));
  ASSERT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(ServicesTest, OneTclAndOneOdbcObjectAndAScopedWait) {
  tDalvoView& view = Open();
  tTclObj* tcl = view.GetTclObj();
  ASSERT_NE(tcl, nullptr);
  EXPECT_EQ(view.GetTclObj(), tcl);
  tOdbcObj* odbc = view.GetOdbcObj();
  ASSERT_NE(odbc, nullptr);
  EXPECT_EQ(view.GetOdbcObj(), odbc);
  const int32_t depth = view.GetWaitCount();
  {
    const tAppWait wait;
    EXPECT_EQ(view.GetWaitCount(), depth + 1);
  }
  EXPECT_EQ(view.GetWaitCount(), depth);
  EXPECT_EQ(view.GetActiveAgent(), nullptr);
  EXPECT_EQ(view.GetActiveErdView(), nullptr);
  EXPECT_EQ(view.GetActiveErd(), nullptr);
}

}  // namespace

namespace {

// An open model whose agent answers the close question as told and counts the questions.
class tClosingAgent : public tNullAgent {
 public:
  explicit tClosingAgent(bool agrees) : agrees_(agrees) {}
  bool PrepareClose() override {
    ++asked;
    return agrees_;
  }
  int asked = 0;

 private:
  bool agrees_;
};

TEST_F(ServicesTest, TheFirstModelThatRefusesKeepsEverythingOpen) {
  tDalvoView& view = Open();
  tRef<tGlobals> globals(new tGlobals(home.Path().c_str(), ""));
  set_program_globals(globals.Get());
  tRef<tDataModelListAgent> list(new tDataModelListAgent);
  globals->SetAgents(nullptr, list.Get());
  tRef<tClosingAgent> first(new tClosingAgent(true));
  tRef<tClosingAgent> second(new tClosingAgent(false));
  tRef<tClosingAgent> third(new tClosingAgent(true));
  for (tClosingAgent* agent : {first.Get(), second.Get(), third.Get()}) list->Agents().Add(agent);

  {
    tScriptedMessageBoxes boxes;
    EXPECT_FALSE(view.CanClose(nullptr));
    EXPECT_TRUE(boxes.Shown().empty()) << "the frame itself asks nothing";
  }
  EXPECT_EQ(first->asked, 1);
  EXPECT_EQ(second->asked, 1);
  EXPECT_EQ(third->asked, 0) << "the walk stops at the first refusal";
  EXPECT_EQ(list->Agents().Count(), 3);
  list->Agents().RemoveAt(2);
  EXPECT_TRUE(view.CanClose(nullptr));
  EXPECT_EQ(third->asked, 1);
  list->Agents().RemoveAll();
  globals->SetAgents(nullptr, nullptr);
  set_program_globals(nullptr);
}

}  // namespace

namespace {

TEST_F(ServicesTest, TheEmptyFrameShowsTheWorkspaceColour) {
  tDalvoView& view = Open();
  view.SetArea(tRect{0, 0, 640, 480});
  view.Show();
  view.Update();
  MSG pending{};
  while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
  const std::string png = std::string(DALVO_TEST_GRABS) + "/empty_frame.png";
  ASSERT_TRUE(win32_grab_window(view.GetClient()->GetHandle(), png.c_str()));
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 400);
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(182, 183, 201));
  // The frame's printer and its program icon.
  EXPECT_NE(view.GetPrinter(), nullptr);
  ASSERT_NE(view.GetIcon(), nullptr);
  EXPECT_NE(view.GetIcon()->GetHandle(), nullptr);
}

}  // namespace

}  // namespace services_test
