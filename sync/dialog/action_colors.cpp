/*
 * Turns an action code into its drawing colours: a switch picks a pair of style entries, a pair of
 * constants or black. Style colours are read through the main view on each call and nothing is
 * cached here, so a caller that wants current colours has to ask again.
 */
#include "sync/dialog/action_colors.h"

#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/main_view.h"
#include "sync/sync_tree.h"

namespace {

COLORREF style_colour(int32_t style) {
  tMainView* view = main_view();
  tResourceManager* styles = view != nullptr ? view->GetStyles() : nullptr;
  // Both a missing entry and one of another class leave the cast null, so black covers either
  // case.
  auto* brush = styles != nullptr ? dynamic_cast<tBrush*>(styles->GetResource(style)) : nullptr;
  return brush != nullptr ? brush->GetColor() : RGB(0, 0, 0);
}

tSyncActionColors from_styles(int32_t normal, int32_t selected) {
  return {style_colour(normal), style_colour(selected), true};
}

}  // namespace

tSyncActionColors sync_action_colors(int32_t action) {
  switch (action) {
    case Create:
      return from_styles(kAddActionStyle, kSelectedAddActionStyle);
    case Drop:
      return from_styles(kDeleteActionStyle, kSelectedDeleteActionStyle);
    case Alter:
      return from_styles(kModifyActionStyle, kSelectedModifyActionStyle);
    case Copy:
      return {RGB(0, 0, 255), RGB(160, 160, 255), true};
    case Import:
      return {RGB(128, 0, 0), RGB(255, 255, 255), true};
    case Ignore:
      return from_styles(kIgnoreActionStyle, kSelectedIgnoreActionStyle);
    default:
      return {RGB(0, 0, 0), 0, false};
  }
}
