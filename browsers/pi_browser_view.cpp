#include "browsers/pi_browser_view.h"

#include "browsers/composit_pi_browser.h"

tDalvoPIBrowserView::tDalvoPIBrowserView(const tStr& caption, tDalvoBrowserClient* source,
                                         tDataModelAgent* agent, uint32_t options, bool mdiChild,
                                         int32_t spare)
    : tDalvoBrowserView(caption, nullptr, agent, 0, mdiChild) {
  tDalvoCompositBrowser* composite =
      new tDalvoCompositPIBrowser(this, caption, source, agent, options, spare);
  SetComposite(composite);
  AttachComposite(composite);
  AppendHelpButton();
  OnSize(nullptr);
}

tDalvoPIBrowserView::~tDalvoPIBrowserView() = default;

tDalvoCompositPIBrowser* tDalvoPIBrowserView::GetInspectorBrowser() const {
  return dynamic_cast<tDalvoCompositPIBrowser*>(GetComposite());
}
