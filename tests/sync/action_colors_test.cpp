// The colours of the synchronisation actions: the user's action colours from the shared style
// table for Create, Drop, Alter and Ignore (read at each call, so a changed colour shows at once),
// fixed colours for Copy and Import whatever the table says, black for anything else, and black
// when there is no style table to read.

#include "sync/dialog/action_colors.h"

#include <gtest/gtest.h>

#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "sync/sync_tree.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"

namespace action_colors_test {

namespace {

class tStyledMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tResourceManager* GetStyles() const override { return styles; }
  tResourceManager* styles = nullptr;
};

// Every style entry of the eight action colours gets a colour of its own: entry n is RGB(n, 0, 1).
COLORREF entry_colour(int32_t entry) {
  return RGB(static_cast<BYTE>(entry), 0, 1);
}

TEST(SyncActionColorsTest, EachActionTakesItsColoursFromTheStylesOrItsFixedOnes) {
  tTempFolder folder("dalvo-action-colours");
  tStyledMainView view(folder.Path() + "/dalvo.ini");
  tRef<tResourceManager> styles(new tResourceManager(84));
  for (int32_t entry = kModifyActionStyle; entry <= kSelectedIgnoreActionStyle; ++entry)
    styles->SetResource(entry, new tBrush(entry_colour(entry), tBrush::kSolid), false, false);
  view.styles = styles.Get();

  struct tCase {
    int32_t action;
    COLORREF normal;
    COLORREF selected;
    bool hasSelected;
  };
  const tCase cases[] = {
      {Create, entry_colour(76), entry_colour(80), true},  // "Add Action"
      {Drop, entry_colour(75), entry_colour(79), true},    // "Delete Action"
      {Alter, entry_colour(74), entry_colour(78), true},   // "Modify Action"
      {Copy, RGB(0, 0, 255), RGB(160, 160, 255), true},
      {Import, RGB(128, 0, 0), RGB(255, 255, 255), true},
      {Ignore, entry_colour(77), entry_colour(81), true},  // "Ignore Action"
      {6, RGB(0, 0, 0), 0, false},
      {-1, RGB(0, 0, 0), 0, false},
  };
  for (const tCase& c : cases) {
    const tSyncActionColors colours = sync_action_colors(c.action);
    EXPECT_EQ(colours.normal, c.normal) << c.action;
    EXPECT_EQ(colours.hasSelected, c.hasSelected) << c.action;
    if (c.hasSelected) {
      EXPECT_EQ(colours.selected, c.selected) << c.action;
    }
  }

  // A colour changed in the settings is the next call's colour.
  styles->SetResource(kIgnoreActionStyle, new tBrush(RGB(1, 2, 3), tBrush::kSolid), false, false);
  EXPECT_EQ(sync_action_colors(Ignore).normal, RGB(1, 2, 3));
  // Copy stays blue whatever the style table holds.
  styles->SetResource(kAddActionStyle, new tBrush(RGB(9, 9, 9), tBrush::kSolid), false, false);
  EXPECT_EQ(sync_action_colors(Copy).normal, RGB(0, 0, 255));

  // Without a style table the user's colours read as black.
  view.styles = nullptr;
  EXPECT_EQ(sync_action_colors(Alter).normal, RGB(0, 0, 0));
  EXPECT_EQ(sync_action_colors(Import).normal, RGB(128, 0, 0));
}

}  // namespace

}  // namespace action_colors_test
