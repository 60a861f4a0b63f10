#include "views/dialogs/view_difference_dialog.h"

#include <algorithm>

#include "graphics/resource_manager.h"
#include "gui/button.h"
#include "gui/choosers.h"
#include "gui/dialog_controls.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/rich_edit.h"
#include "gui/text/res_str.h"
#include "gui/text_diff_control.h"
#include "gui/view.h"

namespace {

constexpr int32_t kDiffTop = 10;  // pixels between the dialog's top and the control
// The catalog's titles of the two panes.
constexpr uint32_t kParsedSqlTitle = 32134;    // "SQL of Parsed View"
constexpr uint32_t kFreeFormSqlTitle = 32135;  // "SQL of 'Free Form' View"

// The comparison's font of the shared style table, null when the table has none there.
tFont* shared_font() {
  tMainView* view = main_view();
  tResourceManager* styles = view != nullptr ? view->GetStyles() : nullptr;
  tClassX* style = styles != nullptr ? styles->GetResource(tViewDifferenceDialog::kFontStyleIndex) : nullptr;
  return style != nullptr && style->ClassId() == tFont::kClassId ? static_cast<tFont*>(style) : nullptr;
}

}  // namespace

tViewDifferenceDialog::tViewDifferenceDialog(tWindow* owner, const tStr& leftText, const tStr& rightText)
    : tDialog(tRect{9, 6, 495, 223}, owner) {
  SetText(tStr("Compare SQL of Free Form and Parsed View"));
  tDialogControls make(this);
  close_ = make.Push(437, 202, 50, 14, tStr("&Close"), make_handler(&tViewDifferenceDialog::OnCloseClicked));
  close_->SetDefault(true);
  mode_ = make.Push(383, 202, 50, 14, tStr("Mode"), make_handler(&tViewDifferenceDialog::ToggleMode));
  font_ = make.Push(329, 202, 50, 14, tStr("Font..."), make_handler(&tViewDifferenceDialog::ChooseFont));

  // Wider, to 95 % of the main window, the buttons keeping their distance from the right edge.
  tRect area = GetArea();
  tMainView* view = main_view();
  if (tView* frame = view != nullptr ? view->AsView() : nullptr) {
    const int32_t wanted = frame->GetArea().width * 95 / 100;
    const int32_t growth = wanted - area.width;
    if (growth > 0) {
      area.width = wanted;
      SetArea(area);
      for (tPushButton* button : {close_, mode_, font_}) {
        tRect place = button->GetAreaInParent();
        place.x += growth;
        button->SetArea(place);
      }
    }
  }

  const tRect client = GetLocalArea();
  const int32_t buttonsTop = close_->GetAreaInParent().y;
  const tRect diffArea{0, kDiffTop, client.width,
                       std::max(0, buttonsTop - kDiffTop - DialogUnitsToPixelsY(4))};
  diff_ = new tTextDiffControl(this, diffArea, true, tResStr(tResID(kParsedSqlTitle)),
                               tResStr(tResID(kFreeFormSqlTitle)));
  if (tFont* font = shared_font()) diff_->SetFont(font);
  diff_->SetTexts(leftText, rightText, false, true);
  if (owner != nullptr) CenterInParent();
}

bool tViewDifferenceDialog::OnCloseClicked(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tViewDifferenceDialog::ToggleMode(tClassX*, int32_t) {
  diff_->ToggleLayout();
  return true;
}

bool tViewDifferenceDialog::ChooseFont(tClassX*, int32_t) {
  // The chooser starts from the font the panes show.
  COLORREF colour = 0;
  tRef<tFont> current(diff_->GetFirstPane()->GetCharFormat(colour, false));
  tRef<tFont> chosen(pick_font(this, current.Get()));
  if (!chosen) return true;
  diff_->SetFont(chosen.Get());
  tMainView* view = main_view();
  if (tResourceManager* styles = view != nullptr ? view->GetStyles() : nullptr)
    styles->SetResource(kFontStyleIndex, chosen.Get(), false, false);
  return true;
}
