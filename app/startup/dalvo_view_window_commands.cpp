// The main frame's handlers of the Colors and Fonts, Window and Help menus.

#include "app/startup/about_dialog.h"
#include "app/startup/dalvo_view.h"
#include "gui/gui.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

bool tDalvoView::CmdAbout(tClassX*, int32_t) {
  const char* bitmap = tGUI::Get().IsLowColor() ? "ABOUT_BITMAP16" : "ABOUT_BITMAP";
  tRef<tAboutDialog> about(new tAboutDialog(this, tResStr(tResID(IDS_PRODUCT_NAME)), bitmap, true));
  about->Execute(true);
  return true;
}

bool tDalvoView::CascadeChildren(tClassX*, int32_t) {
  return tMDIAppView::Cascade(this, nullptr, 0);
}

bool tDalvoView::TileChildren(tClassX*, int32_t) {
  return tMDIAppView::Tile(this, nullptr, 0);
}

bool tDalvoView::OnRedrawCommand(tClassX*, int32_t) {
  RedrawActiveChild();
  return true;
}

bool tDalvoView::CmdCloseWindow(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdColorsAndFonts(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdContactUs(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdFitToProgramWindow(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHelp(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdHotKeys(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdMessageLog(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdOnline(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::CmdTclHelp(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnHelpMenuOpen(tClassX*, int32_t) {
  return true;
}

bool tDalvoView::OnWindowMenuOpen(tClassX*, int32_t) {
  return true;
}
