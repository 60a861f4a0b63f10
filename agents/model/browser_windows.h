#pragma once
// The browser windows as the agents reach them: tabbed browser windows with their tabs, the close
// request and the close callback. The browsers library installs the implementation with its
// real windows; tests install a recording one. With none installed no browser window opens.

#include <cstdint>
#include <functional>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tDataModelAgent;
class tDescriptor;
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

// ---- The browsers of a model's dictionary and of its objects.
// One tab (or the only contents) of a model browser: a browser client of a class over a
// descriptor, with what the window shows while the tab is current.
struct tModelTab {
  int32_t kind = 0;             // the tab's key: a browser kind (1 to 24) or an entity browse code
  tString label;                // the tab's label
  bool singleRecord = false;    // the tab shows its one row as a record
  tString layoutFile;           // the column layout file; "" for a fresh layout
  tString caption;              // the window title while the tab is current
  int32_t helpTopic = 0;        // the help topic while the tab is current
  int32_t number = 0;           // the browser's second number, handed over unchanged
  int32_t options = 0;          // the view options
  tString client;               // the browser client's class ("tEntitiesBrowserClient")
  tString orderTag;             // with orderKeyField: the client's order by entity
  tString orderKeyField;        //
  int32_t clientFlag = 0;       // the client's own flag (the procedures client's kind)
  tDescriptor* rows = nullptr;  // the client's descriptor (counted while the tab lives)
};

// A tool button of one tab: number -1 is a separator; the operation is the composite browser's
// ("execute view", "edit view", "preview", "default").
struct tModelTool {
  int32_t tabKind = 0;
  int32_t number = -1;
  tString label;
  tString operation;
};

// The two kinds of single browser a model opens beside its tabbed ones.
enum class tSingleBrowser : int32_t {
  kTableAndForm,     // a list with a form beside it (the model defaults)
  kAttributeRecord,  // one record in an attribute inspector (a relationship, a sub-category)
};

// Called when a model browser is deactivated (keep set) and when it closes (keep clear).
using tBrowserChanged = std::function<void(bool keep)>;

// Browser windows are counted objects; Make gives one with a count of 0 for the caller.
// Owner: whoever installs it keeps it alive while it is installed.
class tBrowserWindows {
 public:
  virtual ~tBrowserWindows() = default;
  // A new tabbed browser window (not yet shown), or null when none can be made. agent is the
  // model's agent the window's clients report their changes to (null for windows of no model).
  virtual tClassX* MakeTabBrowser(const tStr& title, tDataModelAgent* agent) = 0;
  virtual void AddMetaTab(tClassX* browser, const tMetaTab& tab) = 0;
  virtual void SelectTab(tClassX* browser, int32_t tabId) = 0;
  // The identifier of the selected tab, 0 when none is selected.
  virtual int32_t GetSelectedTab(tClassX* browser) = 0;
  virtual void SetCloseCallback(tClassX* browser, tBrowserClosed callback) = 0;
  virtual void Show(tClassX* browser) = 0;
  virtual void BringToTop(tClassX* browser) = 0;
  // A close request (the window may refuse it).
  virtual void SendClose(tClassX* browser) = 0;
  // Stores the value of the window's open cell editor; false when the editor refused it (its
  // message shown, the editor left open with the typed text).
  virtual bool StoreEdit(tClassX* /*browser*/) { return true; }

  // ---- Model browsers; an implementation without them makes none.
  virtual void AddModelTab(tClassX* /*browser*/, const tModelTab& /*tab*/) {}
  virtual void AddModelTool(tClassX* /*browser*/, const tModelTool& /*tool*/) {}
  // A single browser over the contents (not yet shown), or null when none can be made.
  virtual tClassX* MakeSingleBrowser(tSingleBrowser /*kind*/, const tModelTab& /*contents*/,
                                     tDataModelAgent* /*agent*/) {
    return nullptr;
  }
  // New rows for a single browser that shows another object now (counted while shown).
  virtual void SetRows(tClassX* /*browser*/, tDescriptor* /*rows*/) {}
  virtual void SetTitle(tClassX* /*browser*/, const tStr& /*title*/) {}
  // Positions the current tab's browser on a record (one it does not hold is its own affair).
  virtual void GoToRecord(tClassX* /*browser*/, int32_t /*record*/) {}
  // Reads the browser's rows again after the model changed under it.
  virtual void Refresh(tClassX* /*browser*/) {}
  virtual void SetChangeCallback(tClassX* /*browser*/, tBrowserChanged /*callback*/) {}
};

// Installs the implementation (null: none); returns the previous one.
tBrowserWindows* set_browser_windows(tBrowserWindows* windows);
// The installed implementation, or null.
tBrowserWindows* browser_windows();
