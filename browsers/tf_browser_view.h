#pragma once
// tDalvoTFBrowserView: the standard browser window, a grid of one dictionary table's rows with a
// form below it (the table-and-form composite). Its mode button switches the same window to the
// attribute inspector and back, each with a layout file of its own (".BRW", ".INP").

#include <cstdint>

#include "browsers/browser_view.h"
#include "foundation/string.h"

class tDalvoBrowserClient;
class tDalvoCompositBrowser;
class tDalvoCompositPIBrowser;
class tDataModelAgent;

// Owner: the model agent (or the shell) that made it. Invariants: client_ and the agent are
// counted for the window's life (client_ until Cleanup); mode_ is 0 while the table-and-form
// composite is shown, 1 while the attribute inspector is.
class tDalvoTFBrowserView : public tDalvoBrowserView {
 public:
  tDalvoTFBrowserView(const tStr& caption, tDalvoBrowserClient* client, tDataModelAgent* agent,
                      uint32_t options, bool mdiChild, uint8_t flag);
  ~tDalvoTFBrowserView() override;
  void Cleanup() override;
  void ScrollToObject(tClassX*, bool, int32_t, int32_t) override {}

  // The mode button: the other composite in place of the shown one, at the same record.
  bool ToggleInspector(tClassX* sender = nullptr, int32_t value = 0);
  // Whether the window can show the attribute inspector (the mode button is greyed otherwise).
  static bool HasInspector();

  tDalvoBrowserClient* GetClient() const { return client_; }
  int32_t GetMode() const { return mode_; }
  uint32_t GetOptions() const { return options_; }
  uint8_t GetFlag() const { return flag_; }

 private:
  // The composite of the mode (null when that mode cannot be shown).
  tDalvoCompositBrowser* MakeComposite(int32_t mode);
  // The mode button is enabled only where the other mode can be shown.
  void UpdateModeButton();

  tDalvoBrowserClient* client_ = nullptr;  // counted
  int32_t mode_ = 0;
  uint32_t options_ = 0;
  uint8_t flag_ = 0;
  tDataModelAgent* agent_ = nullptr;  // counted
};

// The attribute inspector of a window whose layout file could not be read shows every attribute
// of its source on its "Default" tab, as a grid without a layout shows every column; otherwise a
// window opened for the first time would show no rows until the user picks them.
void show_all_attributes(tDalvoCompositPIBrowser* composite);
