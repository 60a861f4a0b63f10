#pragma once
// tModelBrowserWindows: the browser windows of the running program as the agents reach them
// (tBrowserWindows). A model's tabbed browsers are tDalvoTabBrowserView pop-ups owned by the main
// window, its single table-and-form browsers tDalvoTFBrowserView children of the main window;
// every tab and single browser gets its client from the client factory; the single-record
// windows of a relationship or a sub-category are tDalvoPIBrowserView inspectors over the one
// row of that record. A tab whose kind has no client of its own is left out, and a single
// browser of such a kind is not made: a grid without its kind's rules would let the user store
// what the model does not allow. The meta dictionary's windows belong to no model. The rows of a
// database table open in a master-detail window over live tables, an xBase data file in a
// read-only table-and-form window.
//
// The windows tell their owner of deactivation and closing through bound handlers; each window
// made here has one tBrowserWindowCallbacks for both, which turns them into the agent's change
// and close callbacks and kills the window once its owner has let it go.

#include "agents/model/browser_windows.h"

class tErdAgent;
struct tDataBrowserRequest;

class tModelBrowserWindows : public tBrowserWindows {
 public:
  tClassX* MakeTabBrowser(const tStr& title, tDataModelAgent* agent) override;
  void AddMetaTab(tClassX* browser, const tMetaTab& tab) override;
  void SelectTab(tClassX* browser, int32_t tabId) override;
  int32_t GetSelectedTab(tClassX* browser) override;
  void SetCloseCallback(tClassX* browser, tBrowserClosed callback) override;
  void Show(tClassX* browser) override;
  void BringToTop(tClassX* browser) override;
  void SendClose(tClassX* browser) override;
  bool StoreEdit(tClassX* browser) override;

  void AddModelTab(tClassX* browser, const tModelTab& tab) override;
  void AddModelTool(tClassX* browser, const tModelTool& tool) override;
  tClassX* MakeSingleBrowser(tSingleBrowser kind, const tModelTab& contents, tDataModelAgent* agent) override;
  void SetRows(tClassX* browser, tDescriptor* rows) override;
  void SetTitle(tClassX* browser, const tStr& title) override;
  void GoToRecord(tClassX* browser, int32_t record) override;
  void Refresh(tClassX* browser) override;
  void SetChangeCallback(tClassX* browser, tBrowserChanged callback) override;
};

// The window of a table's rows the agent asks for (not yet shown), or null when none can be
// made: the request's data file in a read-only table-and-form window, else the statement it ran
// over its connection as the master of a master-detail window, the entity's relationships as
// its detail tabs. A modal request (a view's rows) runs its window, without detail, until the
// user closes it, and answers null. A check problem's request opens its data window
// (data_check_browser_window.h), shown and keeping itself.
tClassX* open_data_browser(tErdAgent* agent, const tDataBrowserRequest& request);

// Installs the program's browser windows and the data browsers for the rest of the run (once; a
// second call changes nothing).
void install_model_browser_windows();
