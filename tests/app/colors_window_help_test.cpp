// The Colors and Fonts dialog over the shared style table (its 29 options in order, an edit that
// refreshes every diagram while the dialog is still open, the display colour that redraws every
// diagram window and a cancel that redraws none), and the Window and Help commands.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/startup/messages_pane.h"
#include "app/startup/messages_window.h"
#include "diagram/document/erd_cad.h"
#include "diagram/document/erd_view.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "gui/menu.h"
#include "gui/options_dialog.h"
#include "gui/text/message_box.h"
#include "platform/win32/shell.h"
#include "platform/win32/test_seam.h"
#include "tests/app/shell_test_support.h"

namespace colors_window_help_test {

namespace {

// A document on the shared table that counts its refreshes.
class tCountingDocument : public tErdCad {
 public:
  explicit tCountingDocument(tResourceManager* styles) : tErdCad({0, 0, 800, 600}, styles) {}
  void Refresh(bool erase) override {
    ++refreshes;
    tErdCad::Refresh(erase);
  }
  int refreshes = 0;
};

int32_t pick_green(tWindow*, int32_t, int32_t, const std::vector<COLORREF>&, int32_t, const tStr&, bool) {
  return static_cast<int32_t>(RGB(0, 200, 0));
}

COLORREF brush_colour(tDalvoView& view, int32_t slot) {
  auto* brush = dynamic_cast<tBrush*>(view.GetStyles()->GetResource(slot));
  return brush != nullptr ? brush->GetColor() : static_cast<COLORREF>(-1);
}

// A diagram window of the frame that counts its redraws.
class tCountingWindow : public tDalvoMDIView {
 public:
  explicit tCountingWindow(tDalvoView& frame) : tDalvoMDIView(&frame, true) {}
  int32_t ClassId() const override { return tErdView::kClassId; }
  void Redraw() override { ++redraws; }
  int redraws = 0;
};

class ColorsWindowHelpTest : public ShellTest {};

TEST_F(ColorsWindowHelpTest, ColorsAndFontsListsItsOptionsAndRefreshesTheDiagramsAtOnce) {
  tDalvoView& view = Open();
  tRef<tCountingDocument> diagram(new tCountingDocument(view.GetStyles()));
  const tPaletteColorPicker previous = set_palette_color_picker(pick_green);
  std::vector<std::string> listing;
  int refreshesWhileOpen = -1;
  COLORREF entityWhileOpen = 0;
  tModalScripts scripts({[&](tDialog& shown) {
    auto& dialog = dynamic_cast<tOptionsDialog&>(shown);
    EXPECT_STREQ(dialog.GetText().Str(), "Colors and Fonts");
    EXPECT_EQ(dialog.GetHelpContext(), 330);
    const std::string png = std::string(DALVO_TEST_GRABS) + "/colors_and_fonts.png";
    EXPECT_TRUE(win32_grab_window(dialog.GetHandle(), png.c_str()));
    tListBox* topics = dialog.GetTopicsList();
    for (int32_t topic = 1; topic <= topics->GetCount(); ++topic) {
      topics->SetSelection(topic);
      dialog.OnTopicSelected(nullptr, 0);
      tListBox* options = dialog.GetOptionsList();
      for (int32_t option = 1; option <= options->GetCount(); ++option)
        listing.push_back(std::string(topics->GetItemText(topic).Str()) + " > " +
                          options->GetItemText(option).Str());
    }
    // "Entity" > "Color" through the colour pop-up.
    topics->SetSelection(topics->FindString("Entity", 0, false));
    dialog.OnTopicSelected(nullptr, 0);
    dialog.GetOptionsList()->SetSelection(1);
    dialog.EditOption();
    refreshesWhileOpen = diagram->refreshes;
    entityWhileOpen = brush_colour(view, 8);
    dialog.OnCloseButton(nullptr, 0);
  }});
  view.CmdColorsAndFonts(nullptr, 0);
  set_palette_color_picker(previous);
  const std::vector<std::string> expected = {
      "Attached Entity > Color",
      "Browser > Title Font",
      "Browser > Data Font",
      "Browser > Scoped Foreign Key Font",
      "Display > Color",
      "Embedded Diagram > Color",
      "Embedded Diagram > Title Font",
      "Embedded Diagram > Entity Font",
      "Embedded Diagram > Embedded Diagram Font",
      "Embedded Diagram > View Font",
      "Embedded Diagram > Description Font",
      "Entity > Color",
      "Entity > Title Font",
      "Entity > Regular Field Font",
      "Entity > Primary Key Font",
      "Entity > Virtual Field Font",
      "Entity > Redundant Field Font",
      "Entity > Description Font",
      "Graphics > Fill Color",
      "Graphics > Line Color",
      "Graphics > Text Font",
      "Relationship > Color",
      "Relationship > Text Font",
      "Title Box > Color",
      "Title Box > Text Font",
      "View > Color",
      "View > Title Font",
      "View > Column Font",
      "View > Description Font",
  };
  EXPECT_EQ(listing, expected);
  EXPECT_EQ(entityWhileOpen, RGB(0, 200, 0)) << "the entity brush (slot 8) changed";
  EXPECT_GE(refreshesWhileOpen, 1) << "every diagram refreshed before the dialog closed";
  diagram->Cleanup();
}

TEST_F(ColorsWindowHelpTest, TheDisplayColourRedrawsEveryDiagramWindowUnlessCancelled) {
  tDalvoView& view = Open();
  view.Show();
  auto* first = new tCountingWindow(view);
  first->Show();
  auto* second = new tCountingWindow(view);
  second->Show();
  struct tCase {
    const char* what;
    std::vector<tScriptedAnswer> chooser;
    int redraws;
  };
  const COLORREF before = brush_colour(view, 53);
  for (const tCase& test :
       {tCase{"cancelled", {{"ChooseColor", 0, "", {}, {0}}}, 0},
        tCase{"the same colour", {{"ChooseColor", 1, "", {}, {static_cast<int32_t>(before)}}}, 0},
        tCase{"a new colour", {{"ChooseColor", 1, "", {}, {static_cast<int32_t>(RGB(9, 9, 9))}}}, 1}}) {
    SCOPED_TRACE(test.what);
    first->redraws = second->redraws = 0;
    win32_install_script(test.chooser);
    view.ChooseDisplayColor(&view, 53);
    win32_remove_script();
    EXPECT_EQ(first->redraws, test.redraws);
    EXPECT_EQ(second->redraws, test.redraws);
  }
  EXPECT_EQ(brush_colour(view, 53), RGB(9, 9, 9));
}

TEST_F(ColorsWindowHelpTest, TheWindowMenuFollowsTheChildrenAndTheMessagesWindow) {
  tDalvoView& view = Open();
  tMdiMenu* menu = view.GetWindowMenu();
  const auto on = [&](bool (tDalvoView::*handler)(tClassX*, int32_t)) {
    const uint16_t position = menu->FindCommandPosition(make_handler(handler), 0, &view, 1);
    return position != 0 && menu->IsEnabledAt(position);
  };
  view.OnWindowMenuOpen(nullptr, 0);
  EXPECT_FALSE(on(&tDalvoView::TileChildren));
  EXPECT_FALSE(on(&tDalvoView::CmdCloseWindow));
  EXPECT_TRUE(on(&tDalvoView::CmdMessageLog));
  view.Show();  // children of a hidden frame are never active
  auto* child = new tCountingWindow(view);
  child->Show();
  const tMessagesPaneMaker previous = set_messages_pane_maker(make_messages_window);
  view.ShowMessages();
  set_messages_pane_maker(previous);
  view.OnWindowMenuOpen(nullptr, 0);
  EXPECT_TRUE(on(&tDalvoView::TileChildren));
  EXPECT_TRUE(on(&tDalvoView::CascadeChildren));
  EXPECT_TRUE(on(&tDalvoView::CmdCloseWindow));
  EXPECT_TRUE(on(&tDalvoView::OnRedrawCommand));
  EXPECT_FALSE(on(&tDalvoView::CmdMessageLog)) << "the messages window shows already";
  view.OnRedrawCommand(nullptr, 0);
  EXPECT_EQ(child->redraws, 1);
}

TEST_F(ColorsWindowHelpTest, HelpFilesPagesAndMailGoToTheDesktop) {
  struct tCase {
    const char* what;
    std::string settings;
    bool (tDalvoView::*command)(tClassX*, int32_t);
    std::string launched;  // the last argument handed to the desktop; "" for an information box
  };
  const std::vector<tCase> cases = {
      {"no web page set", "", &tDalvoView::CmdOnline, ""},
      {"no mail set", "", &tDalvoView::CmdContactUs, ""},
      {"the web page", "web_page=https://example.org/dalvo\n", &tDalvoView::CmdOnline,
       "https://example.org/dalvo"},
      {"the support mail", "support_mail=help@example.org\n", &tDalvoView::CmdContactUs,
       "mailto:help@example.org"},
  };
  win32_set_desktop_opener("true");  // recorded, never started; any opener on the path will do
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    WriteSettings("[Dalvo]\n" + test.settings);
    tDalvoView& view = Open();
    win32_record_launches(true);
    tScriptedMessageBoxes boxes;
    (view.*test.command)(nullptr, 0);
    if (test.launched.empty()) {
      EXPECT_TRUE(win32_recorded_launches().empty());
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.Shown()[0].icon, static_cast<uint32_t>(MB_ICONINFORMATION));
    } else {
      ASSERT_EQ(win32_recorded_launches().size(), 1u)
          << (boxes.Shown().empty() ? std::string("no box") : boxes.Shown()[0].text);
      EXPECT_EQ(win32_recorded_launches()[0].arguments.back(), test.launched);
      EXPECT_TRUE(boxes.Shown().empty());
    }
    win32_record_launches(false);
    Close();
  }
  // The extra help entry: a file without an extension is opened as ".HLP", and so stands for the
  // HTML page of that base name.
  // ("our.help" has one already: its page is "our.html").
  for (const auto& [file, page] :
       {std::pair<std::string, std::string>{"ourhelp", "ourhelp.html"}, {"our.help", "our.html"}}) {
    SCOPED_TRACE(file);
    WriteSettings("[Dalvo]\nspecific_help=Our Help, " + Path(file) + "\n");
    std::ofstream(Path(page)) << "<p>help</p>";
    tDalvoView& view = Open();
    tPopUpMenu* help = view.GetHelpMenu();
    EXPECT_TRUE(help->IsSeparator(4, true));
    EXPECT_EQ(std::string(help->GetItemText(5, true).Str()), "Our Help");
    win32_record_launches(true);
    tScriptedMessageBoxes boxes;
    view.CmdSpecificHelp(nullptr, 0);
    ASSERT_EQ(win32_recorded_launches().size(), 1u)
        << "no box: " << (boxes.Shown().empty() ? "" : boxes.Shown()[0].text);
    const std::string address = win32_recorded_launches()[0].arguments.back();
    EXPECT_NE(address.find("/" + page), std::string::npos) << address;
    win32_record_launches(false);
    Close();
  }
  win32_set_desktop_opener("xdg-open");
}

}  // namespace

}  // namespace colors_window_help_test
