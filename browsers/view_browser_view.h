#pragma once
// The view browser: the rows of a view of a connected database shown in a grid without any
// editing (the model agents open it for a view's physical data). Only the grid is shown at
// first; the user may drag the form below it open.

#include <cstdint>

#include "browsers/browser_view.h"
#include "browsers/composit_tf_browser.h"
#include "foundation/string.h"

class tDalvoBrowserClient;
class tDataModelAgent;
class tToolBar;

// Owner: its view browser window (one counted reference). Invariants: the record browsers never
// edit, insert or delete (options 7 whatever the caller gives); the form's pane starts closed
// (height 0), its divider movable.
class tDalvoCompositViewBrowser : public tDalvoCompositTFBrowser {
 public:
  static constexpr uint32_t kReadOnly = kNoEditing | kNoInsert | kNoDelete;
  static constexpr int32_t kSelectAttributesImage = 8;

  // options and spare are the caller's and not used.
  tDalvoCompositViewBrowser(tDalvoBrowserView* view, const tStr& name, tDalvoBrowserClient* client,
                            tDataModelAgent* agent, uint32_t options, int32_t spare);
  ~tDalvoCompositViewBrowser() override;

  // Only "Select Attributes" besides the view's Help button.
  void AttachToolBar(tToolBar* toolBar) override;
  // A window without a layout file keeps its form closed; a split the user stored is kept.
  bool LoadLayout(const tStr& fileName, bool perSystem, bool place) override;
};

// Owner: the model agent that opens it.
class tDalvoViewBrowserView : public tDalvoBrowserView {
 public:
  tDalvoViewBrowserView(const tStr& caption, tDalvoBrowserClient* source, tDataModelAgent* agent,
                        uint32_t options, bool mdiChild, int32_t spare);
  ~tDalvoViewBrowserView() override;
};
