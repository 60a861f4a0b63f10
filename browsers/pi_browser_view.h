#pragma once
// tDalvoPIBrowserView: the browser window that shows one dictionary table's records in the
// attribute inspector only (composit_pi_browser.h), without a grid to switch to.

#include <cstdint>

#include "browsers/browser_view.h"
#include "foundation/string.h"

class tDalvoBrowserClient;
class tDalvoCompositPIBrowser;
class tDataModelAgent;

// The pop-up or MDI window of the attribute inspector that the model agents open for
// relationships, sub-categories and view headers. Owner: the agent that made it.
class tDalvoPIBrowserView : public tDalvoBrowserView {
 public:
  // options: the inspector's browser options (view headers 6, relationships and sub-categories
  // 0); spare is handed on and not used.
  tDalvoPIBrowserView(const tStr& caption, tDalvoBrowserClient* source, tDataModelAgent* agent,
                      uint32_t options, bool mdiChild, int32_t spare);
  ~tDalvoPIBrowserView() override;
  tDalvoCompositPIBrowser* GetInspectorBrowser() const;
};
