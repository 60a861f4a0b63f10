#pragma once
// The browser windows as the agents reach them: tabbed browser windows with their tabs, the close
// request and the close callback. The browsers library installs the implementation with its
// real windows; tests install a recording one. With none installed no browser window opens.

#include <cstdint>
#include <functional>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tTableDescr;

// One tab of a meta-dictionary window: a browser client over the layout rows of one dictionary
// table (its columns, or with indexLayout its index tags).
struct tMetaTab {
  int32_t id = 0;               // the tab identifier, the row of the meta tab table
  int32_t readOnlyMark = 0;     // 7 when the meta dictionary is read-only, else 0
  int32_t number1 = 0;          // 1620 for column layouts, 1630 for index layouts
  int32_t number2 = 0;          // 240 for column layouts, 245 for index layouts
  tString title;                // the window title, " [Read-only]" appended when read-only
  tString caption;              // the tab caption
  tString layoutFile;           // the browser layout file: data folder + layout name + ".brw"
  tTableDescr* rows = nullptr;  // the client's descriptor (counted while the tab lives)
  bool indexLayout = false;     // the client shows index tags
  bool readOnly = false;        // the client refuses edits
  bool fieldLayout = false;     // the layout of DDFLD or DDVEL (the client's further flag)
};

// Called when a browser window closes, with the closing window.
using tBrowserClosed = std::function<void(tClassX* window)>;

// Browser windows are counted objects; Make gives one with a count of 0 for the caller.
// Owner: whoever installs it keeps it alive while it is installed.
class tBrowserWindows {
 public:
  virtual ~tBrowserWindows() = default;
  // A new tabbed browser window (not yet shown), or null when none can be made.
  virtual tClassX* MakeTabBrowser(const tStr& title) = 0;
  virtual void AddMetaTab(tClassX* browser, const tMetaTab& tab) = 0;
  virtual void SelectTab(tClassX* browser, int32_t tabId) = 0;
  // The identifier of the selected tab, 0 when none is selected.
  virtual int32_t GetSelectedTab(tClassX* browser) = 0;
  virtual void SetCloseCallback(tClassX* browser, tBrowserClosed callback) = 0;
  virtual void Show(tClassX* browser) = 0;
  virtual void BringToTop(tClassX* browser) = 0;
  // A close request (the window may refuse it).
  virtual void SendClose(tClassX* browser) = 0;
};

// Installs the implementation (null: none); returns the previous one.
tBrowserWindows* set_browser_windows(tBrowserWindows* windows);
// The installed implementation, or null.
tBrowserWindows* browser_windows();
