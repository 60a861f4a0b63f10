// The main frame's Edit, zoom and adjust commands: what the Edit, Add and diagram pop-up menus
// enable for no window, another kind of window and a diagram window; the commands that reach the
// active child; the stretch and shrink of a layout with its undo and redo; the zoom box both
// ways; Align with too few marked objects.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup/display_bands.h"
#include "diagram/elements/erd_obj.h"
#include "graphics/cad_view.h"
#include "gui/dialog.h"
#include "gui/text/message_box.h"
#include "platform/win32/test_seam.h"
#include "tests/app/diagram_frame_support.h"

namespace frame_test {
namespace edit_commands_test {
namespace {

template <class tFunction>
tHandler cmd(tFunction function) {
  return make_handler(function);
}

using tCommand = bool (tDalvoView::*)(tClassX*, int32_t);

TEST_F(DiagramFrameTest, TheEditMenuFollowsTheActiveWindow) {
  struct tItem {
    const char* name;
    tCommand command;
    int none, otherAnswering, otherRefusing, diagram;  // enabled per active window
  };
  // The diagram window has nothing selected and nothing to paste or undo.
  const std::vector<tItem> items = {
      {"Cut", &tDalvoView::CmdCut, 0, 1, 0, 0},
      {"Delete", &tDalvoView::CmdDelete, 0, 1, 0, 0},
      {"Copy", &tDalvoView::CmdCopy, 0, 1, 0, 0},
      {"Copy from Dictionary", &tDalvoView::CmdCopyFromDictionary, 0, 0, 0, 1},
      {"Paste", &tDalvoView::CmdPaste, 0, 1, 0, 0},
      {"Undo Adjustment", &tDalvoView::CmdUndoAdjustment, 0, 0, 0, 0},
      {"Redo Adjustment", &tDalvoView::CmdRedoAdjustment, 0, 0, 0, 0},
      {"Edit", &tDalvoView::CmdEdit, 0, 1, 0, 0},
      {"Select All", &tDalvoView::CmdSelectAll, 0, 0, 0, 1},
      {"Hide From Diagram", &tDalvoView::CmdHideFromDiagram, 0, 0, 0, 0},
      {"Go To", &tDalvoView::CmdGoTo, 0, 0, 0, 1},
  };
  tPopUpMenu* menu = frame->GetEditMenu();
  const auto add_item = [&] {
    return static_cast<int>(menu->IsEnabledAt(menu->FindSubMenuPosition(frame->GetAddMenu(), 1)));
  };
  for (int column = 0; column < 4; ++column) {
    SCOPED_TRACE(column);
    CloseWindows();
    if (column == 1 || column == 2) OpenOther()->answers = column == 1;
    if (column == 3) OpenWindow(OpenDocument("Main"));
    frame->OnEditMenuOpen(nullptr, 0);
    for (const tItem& item : items) {
      const int expected[] = {item.none, item.otherAnswering, item.otherRefusing, item.diagram};
      EXPECT_EQ(Enabled(menu, cmd(item.command)), expected[column]) << item.name;
    }
    EXPECT_EQ(add_item(), column == 3 ? 1 : 0);
  }
}

TEST_F(DiagramFrameTest, TheEditAndZoomCommandsReachTheActiveChild) {
  tOtherChild* other = OpenOther();
  for (tCommand command :
       {&tDalvoView::CmdCut, &tDalvoView::CmdCopy, &tDalvoView::CmdCopyFromDictionary, &tDalvoView::CmdPaste,
        &tDalvoView::CmdDelete, &tDalvoView::CmdEdit, &tDalvoView::CmdZoomIn, &tDalvoView::CmdZoomOut,
        &tDalvoView::CmdZoomCenter, &tDalvoView::CmdFitToWindow,
        // the diagram commands find no diagram window: nothing
        &tDalvoView::CmdSelectAll, &tDalvoView::CmdHideFromDiagram, &tDalvoView::CmdGoTo,
        &tDalvoView::CmdVerticalExpand, &tDalvoView::CmdUndoAdjustment, &tDalvoView::CmdAlign,
        &tDalvoView::CmdToggleNavigator})
    (frame.Get()->*command)(nullptr, 0);
  EXPECT_EQ(other->calls,
            (std::vector<std::string>{"Cut", "Copy", "CopyFromDictionary", "Paste", "Delete", "Edit",
                                      "ZoomIn", "ZoomOut", "ZoomCenter", "FitToWindow"}));
  EXPECT_TRUE(agent.calls.empty());
  // Go To goes to the agent with the active diagram.
  OpenWindow(OpenDocument("Main"));
  frame->CmdGoTo(nullptr, 0);
  EXPECT_EQ(agent.calls, (std::vector<std::string>{"GoToObject Main"}));
}

TEST_F(DiagramFrameTest, TheAddMenuAndThePopUpFollowTheActiveWindow) {
  tPopUpMenu* add = frame->GetAddMenu();
  tPopUpMenu* shapes = frame->GetGraphicObjectsMenu();
  const tHandler tool = cmd(&tDalvoView::OnToolCommand);
  const auto states = [&] {
    std::string text;
    for (const int32_t each : {1, 17, 4, 3, 2}) text += std::to_string(Enabled(add, tool, each));
    text += " ";
    for (const int32_t each : {10, 8, 9, 6, 7}) text += std::to_string(Enabled(shapes, tool, each));
    return text + " " + std::to_string(Enabled(add, tool, 18));
  };
  add->EnableCommand(false, tool, 18, frame.Get());  // the View tool keeps what it was given
  OpenWindow(OpenDocument("Main"));
  frame->OnDiagramPopUpOpen(nullptr, 0);
  EXPECT_EQ(states(), "11111 11111 0");
  EXPECT_EQ(Enabled(frame->GetDiagramPopUpMenu(), cmd(&tDalvoView::CmdPaste)), 0);

  add->EnableCommand(true, tool, 18, frame.Get());
  OpenOther();
  frame->OnDiagramPopUpOpen(nullptr, 0);
  EXPECT_EQ(states(), "00000 00000 1");
  EXPECT_EQ(Enabled(frame->GetDiagramPopUpMenu(), cmd(&tDalvoView::CmdPaste)), 1);
}

// Positions of the boxes, in the order given.
std::vector<tLocation> positions(const std::vector<tFlagBox*>& boxes) {
  std::vector<tLocation> at;
  for (tFlagBox* box : boxes) at.push_back(box->GetPosition());
  return at;
}

TEST_F(DiagramFrameTest, AStretchIsUndoneAndRedoneWithTheMenuFollowing) {
  tErd* main = OpenDocument("Main");
  const std::vector<tFlagBox*> boxes = {AddBox(main, 1, {3800, 3800}), AddBox(main, 2, {4300, 4400})};
  OpenWindow(main);
  tPopUpMenu* menu = frame->GetEditMenu();
  const tHandler undo = cmd(&tDalvoView::CmdUndoAdjustment);
  const tHandler redo = cmd(&tDalvoView::CmdRedoAdjustment);
  frame->OnEditMenuOpen(nullptr, 0);
  EXPECT_EQ(Enabled(menu, undo), 0);
  const std::vector<tLocation> start = positions(boxes);

  frame->CmdVerticalExpand(nullptr, 0);
  const std::vector<tLocation> stretched = positions(boxes);
  EXPECT_EQ(stretched[0].x, start[0].x);
  EXPECT_EQ(stretched[1].x, start[1].x);
  // Further apart vertically, by about a twentieth of the distance.
  const int32_t before = start[1].y - start[0].y;
  const int32_t after = stretched[1].y - stretched[0].y;
  EXPECT_NEAR(after, before * 1.05, 3.0);
  frame->OnEditMenuOpen(nullptr, 0);
  EXPECT_EQ(Enabled(menu, undo), 1);
  EXPECT_EQ(Enabled(menu, redo), 0);

  frame->CmdUndoAdjustment(nullptr, 0);
  EXPECT_EQ(positions(boxes), start);
  frame->OnEditMenuOpen(nullptr, 0);
  EXPECT_EQ(Enabled(menu, undo), 0);
  EXPECT_EQ(Enabled(menu, redo), 1);
  frame->CmdRedoAdjustment(nullptr, 0);
  EXPECT_EQ(positions(boxes), stretched);

  // Each axis on its own; an expand and a shrink come back to where the boxes were, up to rounding.
  for (const auto& [expand, shrink] :
       {std::pair{&tDalvoView::CmdVerticalExpand, &tDalvoView::CmdVerticalShrink},
        std::pair{&tDalvoView::CmdHorizontalExpand, &tDalvoView::CmdHorizontalShrink}}) {
    const std::vector<tLocation> from = positions(boxes);
    (frame.Get()->*expand)(nullptr, 0);
    (frame.Get()->*shrink)(nullptr, 0);
    const std::vector<tLocation> back = positions(boxes);
    for (size_t n = 0; n < boxes.size(); ++n) {
      EXPECT_LE(std::abs(back[n].x - from[n].x), 2);
      EXPECT_LE(std::abs(back[n].y - from[n].y), 2);
    }
  }
}

// With a selection only the selected boxes move, and the undo takes back just them.
TEST_F(DiagramFrameTest, AStretchMovesOnlyTheSelectedBoxes) {
  tErd* main = OpenDocument("Main");
  const std::vector<tFlagBox*> boxes = {AddBox(main, 1, {3000, 3000}), AddBox(main, 2, {4600, 4600}),
                                        AddBox(main, 3, {5200, 3400})};
  OpenWindow(main);
  const std::vector<tLocation> start = positions(boxes);
  main->AddToSelection(boxes[0]);
  main->AddToSelection(boxes[1]);
  frame->CmdHorizontalShrink(nullptr, 0);
  const std::vector<tLocation> shrunk = positions(boxes);
  EXPECT_NE(shrunk[0].x, start[0].x);
  EXPECT_NE(shrunk[1].x, start[1].x);
  EXPECT_EQ(shrunk[0].y, start[0].y);
  EXPECT_EQ(shrunk[2], start[2]);
  frame->CmdUndoAdjustment(nullptr, 0);
  EXPECT_EQ(positions(boxes), start);
}

TEST_F(DiagramFrameTest, TheZoomBoxSetsTheZoomAndShowsWhatTheWindowReports) {
  tErd* main = OpenDocument("Main");
  tErdView* window = OpenWindow(main);
  tZoomComboBox* box = frame->GetZoomBox();
  window->SetZoom(50);
  const int32_t hundred = box->FindString(tStr("100%"), 0, false);
  ASSERT_GT(hundred, 0);
  box->SetSelection(hundred);
  frame->OnZoomBoxChanged(nullptr, 0);
  EXPECT_EQ(window->GetZoom(), 100);
  EXPECT_EQ(GetFocus(), window->GetCanvas()->GetHandle());

  // A reported zoom the box lists selects its entry; another shows in the edit field.
  frame->ShowZoomPercent(75);
  ASSERT_GT(box->GetSelection(), 0);
  EXPECT_STREQ(box->GetItemText(box->GetSelection()).Str(), "75%");
  frame->ShowZoomPercent(33);
  EXPECT_EQ(box->GetSelection(), 0);
  EXPECT_STREQ(box->GetText().Str(), "33%");
  // The window reports its own changes the same way.
  window->SetZoom(75);
  EXPECT_STREQ(box->GetItemText(box->GetSelection()).Str(), "75%");
}

// The zoom box of a diagram window's frame shows "100%" once, one line high, inside its field
// near the middle: neither drawn twice nor low and cut by the field's edge.
TEST_F(DiagramFrameTest, TheZoomBoxShowsItsTextOnceInsideItsField) {
  tErdView* window = OpenWindow(OpenDocument("Main"));
  window->SetZoom(100);
  frame->UpdateToolbars();
  pump();
  tZoomComboBox* box = frame->GetZoomBox();
  ASSERT_TRUE(box->IsEnabled());
  EXPECT_STREQ(box->GetText().Str(), "100%");
  const std::string path = std::string(DALVO_TEST_GRABS) + "/zoom_box_100.png";
  ASSERT_TRUE(win32_grab_window(frame->GetHandle(), path.c_str()));
  const QImage picture(QString::fromStdString(path));
  ASSERT_FALSE(picture.isNull());
  // The field's text part, left of its button, in the frame's picture.
  const tRect field = box->GetWindowArea();
  const tRect outer = frame->GetWindowArea();
  const QRect part(field.x - outer.x + 2, field.y - outer.y + 2, field.width - 24, field.height - 4);
  ASSERT_TRUE(picture.rect().contains(part));
  int top = -1, bottom = -1, columns = 0;
  for (int x = part.left(); x <= part.right(); ++x) {
    bool inked = false;
    for (int y = part.top(); y <= part.bottom(); ++y) {
      if (qGray(picture.pixel(x, y)) >= 110) continue;
      inked = true;
      const int row = y - part.top();
      top = top < 0 ? row : std::min(top, row);
      bottom = std::max(bottom, row);
    }
    if (inked) ++columns;
  }
  ASSERT_GE(top, 0) << "no text in the zoom box";
  // "100%" at the frame's small font: a few digits' width, one line's height.
  EXPECT_GE(columns, 12);
  EXPECT_LE(columns, 40) << "the text is drawn twice side by side";
  EXPECT_LE(bottom - top + 1, 14) << "the text is drawn twice or over two lines";
  EXPECT_GE(bottom - top + 1, 6);
  // Room above and below: not drawn low and cut.
  EXPECT_GE(top, 1);
  EXPECT_LE(bottom, part.height() - 2);
  EXPECT_LE(std::abs((top + bottom) - (part.height() - 1)), 4) << "the text sits near the middle";
}

TEST_F(DiagramFrameTest, AlignNeedsTwoMarkedObjects) {
  tErd* main = OpenDocument("Main");
  tFlagBox* box = AddBox(main, 1, {4000, 4000});
  OpenWindow(main);
  main->AddToSelection(box);
  tScriptedMessageBoxes boxes;
  tModalScripts dialogs;
  frame->CmdAlign(nullptr, 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "There should be at least 2 marked objects");
  EXPECT_EQ(boxes.Shown()[0].icon, static_cast<uint32_t>(MB_ICONINFORMATION));
  EXPECT_TRUE(dialogs.Runs().empty());
  // Two marked: the dialog runs, no box.
  main->AddToSelection(AddBox(main, 2, {4200, 4100}));
  frame->CmdAlign(nullptr, 0);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  ASSERT_EQ(dialogs.Runs().size(), 1u);
}

}  // namespace
}  // namespace edit_commands_test
}  // namespace frame_test
