// The table-and-form browser a first-time user meets: opened without a layout file it shows the
// grid and, below it, the form with a third of the height and a tab for each of the grid's
// columns, captioned with the column titles in column order. A layout file the user saved keeps
// its own form (collapsed included), and the first-time layout is what the window saves.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "browsers/composit_tf_browser.h"
#include "gui/pane_window.h"
#include "gui/tab_control.h"
#include "tests/browsers/tf_browser_fixture.h"
#include "tests/support/test_paths.h"

namespace browsers_test {
namespace tf_browser_default_layout_test {
namespace {

class TFDefaultLayoutTest : public TFBrowserTest {
 protected:
  // The titles of the grid's columns, left to right.
  std::vector<std::string> ColumnTitles() {
    std::vector<std::string> titles;
    for (int32_t position = 1; position <= Grid()->GetColumnCount(); ++position)
      titles.emplace_back(client->GetFieldTitle(Grid()->GetColumn(position)->field).Str());
    return titles;
  }
  // The captions of the form's tab strip, as it shows them.
  std::vector<std::string> TabCaptions() {
    std::vector<std::string> captions;
    tTabControl* strip = Form()->GetTabControl();
    for (int32_t position = 0; position < strip->GetTabCount(); ++position)
      captions.emplace_back(strip->GetTabText(position).Str());
    return captions;
  }
  // The area of a child window in the picture of the view.
  QRect InPicture(tWindow* child) {
    const tRect inner = child->GetWindowArea();
    POINT origin{0, 0};
    ClientToScreen(window->GetHandle(), &origin);
    return QRect(inner.x - origin.x, inner.y - origin.y, inner.width, inner.height);
  }
};

TEST_F(TFDefaultLayoutTest, WithoutALayoutFileTheFormShowsBelowTheGrid) {
  bool loaded = true;
  OpenView(Layout("bentflds.brw"), false, &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(GridColumns(), AllColumns());
  // A tab for each column, in column order, captioned as the column.
  EXPECT_EQ(TabNames(), GridColumns());
  EXPECT_EQ(TabCaptions(), ColumnTitles());
  EXPECT_EQ(Form()->GetSelectedTab(), 0);

  // The form below the grid, about a third of the pane's height; the grid keeps the rest.
  const QRect pane = InPicture(Composite()->GetPane());
  const QRect grid = InPicture(Composite()->GetCanvas());
  const QRect form = InPicture(Form());
  EXPECT_LE(grid.bottom(), form.top());
  EXPECT_NEAR(form.height(), pane.height() / 3, 12);
  EXPECT_GT(grid.height(), pane.height() / 2);
  EXPECT_EQ(form.width(), grid.width());

  const QImage picture = grab(window->GetHandle(), "tf_browser_first_time");
  ASSERT_FALSE(picture.isNull());
  // The tab strip draws its captions, the page the current record's value of the first tab,
  // the grid its rows.
  const QRect strip = InPicture(Form()->GetTabControl());
  EXPECT_GT(count_dark(picture, QRect(strip.left(), strip.top(), strip.width(), 24), 150), 100)
      << "no tab captions drawn";
  EXPECT_GT(count_dark(picture, InPicture(Form()->GetFieldWindow())), 10) << "the page shows no value";
  EXPECT_GT(count_text_lines(picture, grid), 5) << "the grid shows no rows";
  // The form follows the grid's row.
  EXPECT_EQ(Form()->GetCurrentRecord(), Grid()->GetCurrentRecord());
}

// Closed, the first-time layout is saved and comes back as the user left it.
TEST_F(TFDefaultLayoutTest, TheFirstTimeLayoutIsSavedAndReadBack) {
  OpenView(Layout("bentflds.brw"));
  const std::vector<std::string> tabs = TabNames();
  const int32_t split = Composite()->GetPane()->GetSplitPosition();
  EXPECT_GT(split, 60);
  CloseView();
  bool loaded = false;
  OpenView(Layout("bentflds.brw"), false, &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(TabNames(), tabs);
  EXPECT_EQ(Composite()->GetPane()->GetSplitPosition(), split);
}

// A layout the user saved wins over the first-time form: its tabs and split as stored, a form
// collapsed without tabs as well.
TEST_F(TFDefaultLayoutTest, ASavedLayoutKeepsItsOwnForm) {
  struct tCase {
    const char* name;
    std::vector<std::string> tabs;
    int16_t split;
  };
  const std::vector<tCase> cases = {
      {"two tabs", {"NAME", "TYPE"}, 90},
      {"collapsed without tabs", {}, 0},
  };
  for (const tCase& c : cases) {
    WriteLayout("saved.brw", tf_layout("1.34", {{"NAME", 0, 0, 120, 20}, {"NUMBER", 0, 0, 50, 20}}, "NAME",
                                       c.tabs, {30, 20, 600, 400}, c.split, ""));
    bool loaded = false;
    OpenView(Layout("saved.brw"), false, &loaded);
    EXPECT_TRUE(loaded) << c.name;
    EXPECT_EQ(TabNames(), c.tabs) << c.name;
    EXPECT_EQ(Composite()->GetPane()->GetSplitPosition(), c.split) << c.name;
    EXPECT_EQ(GridColumns(), (std::vector<std::string>{"NAME", "NUMBER"})) << c.name;
    CloseView();
  }
}

// The fields grid as the installation ships it for a window the user has not laid out: the
// number and the columns a designer types into first, the internal numbers left out, the other
// columns after them; once the user's own layout is saved it wins.
TEST_F(TFDefaultLayoutTest, TheShippedLayoutLeadsWithTheColumnsADesignerTypes) {
  std::filesystem::create_directories(browserFolder + "/layouts");
  std::filesystem::copy_file(std::string(test_tables_folder()) + "/layouts/bentflds.lay",
                             browserFolder + "/layouts/bentflds.lay");
  bool loaded = true;
  OpenView(Layout("bentflds.brw"), false, &loaded);
  EXPECT_FALSE(loaded);
  const std::vector<std::string> shown = GridColumns();
  ASSERT_GE(shown.size(), 8u);
  EXPECT_EQ(
      std::vector<std::string>(shown.begin(), shown.begin() + 8),
      (std::vector<std::string>{"NUMBER", "NAME", "I_DOMAIN", "LEN", "DEC", "NULL", "E_DEFAULT", "P_KEY"}));
  for (const char* internal : {"IDENTIFIER", "I_ENTITY", "OLD_NAME", "IMPORTED"})
    EXPECT_EQ(std::find(shown.begin(), shown.end(), internal), shown.end()) << internal;
  EXPECT_EQ(TabNames(), shown) << "the form follows the grid";
  CloseView();

  // The user's layout: written on the way out, it is what the window opens with next.
  WriteLayout("bentflds.brw", tf_layout("1.34", {{"TITLE", 0, 0, 120, 20}, {"NAME", 0, 0, 120, 20}}, "NAME",
                                        {"NAME"}, {30, 20, 600, 400}, 90, ""));
  OpenView(Layout("bentflds.brw"), false, &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(GridColumns(), (std::vector<std::string>{"TITLE", "NAME"}));
}

}  // namespace
}  // namespace tf_browser_default_layout_test
}  // namespace browsers_test
