/*
 * Shows the rows of a view in a grid that cannot be edited. The outer window creates the composite
 * browser, hands it to its base class, and then adds the Help button and sizes itself. The
 * composite drops the caller's options for its own fixed set and closes the form pane, once when
 * built and again after a layout load that applied nothing.
 */
#include "browsers/view_browser_view.h"

#include "browsers/dalvo_browser_client.h"
#include "browsers/tab_browser.h"
#include "gui/pane_window.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "resources/res_ids.h"

tDalvoCompositViewBrowser::tDalvoCompositViewBrowser(tDalvoBrowserView* view, const tStr& name,
                                                     tDalvoBrowserClient* client, tDataModelAgent* agent,
                                                     uint32_t, int32_t)
    : tDalvoCompositTFBrowser(view, nullptr, name, client, agent, kReadOnly, 0) {
  if (tPaneWindow* pane = GetPane()) pane->SetPane(0, GetCanvas(), GetForm(), kSplitMode);
}

tDalvoCompositViewBrowser::~tDalvoCompositViewBrowser() = default;

void tDalvoCompositViewBrowser::AttachToolBar(tToolBar* toolBar) {
  // The base gets the call even for a null tool bar; just the button is skipped then.
  tDalvoCompositBrowser::AttachToolBar(toolBar);
  if (!toolBar) return;
  toolBar->AddButton(kSelectAttributesImage, make_handler(&tDalvoCompositTFBrowser::OnChooseGridColumns),
                     this, 0, tResStr(tResID(IDS_BROWSER_SELECT_COLUMNS)), 0, "");
}

bool tDalvoCompositViewBrowser::LoadLayout(const tStr& fileName, bool perSystem, bool place) {
  // False means no stored layout was applied, and the caller still gets that answer after the pane
  // is closed.
  const bool applied = tDalvoCompositTFBrowser::LoadLayout(fileName, perSystem, place);
  // The table-and-form default opens the form for a first-time user; here only the grid shows.
  if (!applied)
    if (tPaneWindow* pane = GetPane()) pane->SetPane(0, GetCanvas(), GetForm(), kSplitMode);
  return applied;
}

tDalvoViewBrowserView::tDalvoViewBrowserView(const tStr& caption, tDalvoBrowserClient* source,
                                             tDataModelAgent* agent, uint32_t options, bool mdiChild,
                                             int32_t spare)
    : tDalvoBrowserView(caption, nullptr, agent, 0, mdiChild) {
  tDalvoCompositBrowser* composite =
      new tDalvoCompositViewBrowser(this, caption, source, agent, options, spare);
  SetComposite(composite);
  AttachComposite(composite);
  AppendHelpButton();
  // Sizing comes last, when the composite and the Help button are both in place.
  OnSize(nullptr);
}

tDalvoViewBrowserView::~tDalvoViewBrowserView() = default;
