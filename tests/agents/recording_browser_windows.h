#pragma once
// The browser windows of the agent tests: a recording layer whose windows keep their tabs, the
// selected tab, the close callback and how often they were shown and brought up; a close
// request is accepted at once (the callback runs).

#include <functional>
#include <string>
#include <vector>

#include "agents/model/browser_windows.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"

// A tabbed browser window as the recording layer makes it.
class tRecordingBrowser : public tClassX {
 public:
  std::vector<tMetaTab> tabs;
  std::vector<tRef<tTableDescr>> rows;  // each tab's descriptor, held as the client would
  int32_t selected = 0;
  tBrowserClosed onClose;
  int32_t shown = 0;
  int32_t broughtUp = 0;
  // Model browsers: their tabs (or single contents), tools, title, records gone to.
  std::vector<tModelTab> modelTabs;
  std::vector<tRef<tDescriptor>> modelRows;  // each tab's descriptor, held as the client would
  std::vector<tModelTool> tools;
  bool single = false;
  tSingleBrowser singleKind = tSingleBrowser::kTableAndForm;
  std::string title;
  std::vector<int32_t> records;
  tBrowserChanged onChange;
  bool refuseClose = false;  // the window keeps itself open on a close request
  // The window's open cell editor, stored on request: false stands for a value it refuses.
  std::function<bool()> pendingEdit;
  int32_t editsStored = 0;
  tDataModelAgent* agent = nullptr;  // the agent the window was made for (not counted)
};

class tRecordingBrowserWindows : public tBrowserWindows {
 public:
  tRecordingBrowserWindows() { previous_ = set_browser_windows(this); }
  ~tRecordingBrowserWindows() override { set_browser_windows(previous_); }

  tClassX* MakeTabBrowser(const tStr& title, tDataModelAgent* agent) override {
    titles.emplace_back(title.Str());
    auto* made = new tRecordingBrowser;
    made->agent = agent;
    return made;
  }
  void AddMetaTab(tClassX* browser, const tMetaTab& tab) override {
    As(browser)->tabs.push_back(tab);
    As(browser)->rows.emplace_back(tab.rows);
  }
  void SelectTab(tClassX* browser, int32_t tabId) override { As(browser)->selected = tabId; }
  int32_t GetSelectedTab(tClassX* browser) override { return As(browser)->selected; }
  void SetCloseCallback(tClassX* browser, tBrowserClosed callback) override {
    As(browser)->onClose = callback;
  }
  void Show(tClassX* browser) override { ++As(browser)->shown; }
  void BringToTop(tClassX* browser) override { ++As(browser)->broughtUp; }
  // The window accepts the request (unless told to refuse) and closes: its change callback
  // without keep, then its close callback.
  void SendClose(tClassX* browser) override {
    ++closeRequests;
    tRef<tClassX> held(browser);
    if (As(browser)->refuseClose) return;
    if (As(browser)->onChange) As(browser)->onChange(false);
    if (As(browser)->onClose) As(browser)->onClose(browser);
  }

  bool StoreEdit(tClassX* browser) override {
    tRecordingBrowser* window = As(browser);
    if (!window->pendingEdit) return true;
    if (!window->pendingEdit()) return false;
    window->pendingEdit = nullptr;
    ++window->editsStored;
    return true;
  }

  void AddModelTab(tClassX* browser, const tModelTab& tab) override {
    As(browser)->modelTabs.push_back(tab);
    As(browser)->modelRows.emplace_back(tab.rows);
  }
  void AddModelTool(tClassX* browser, const tModelTool& tool) override { As(browser)->tools.push_back(tool); }
  tClassX* MakeSingleBrowser(tSingleBrowser kind, const tModelTab& contents,
                             tDataModelAgent* agent) override {
    auto* made = new tRecordingBrowser;
    made->agent = agent;
    made->single = true;
    made->singleKind = kind;
    made->modelTabs.push_back(contents);
    made->modelRows.emplace_back(contents.rows);
    ++singlesMade;
    return made;
  }
  void SetRows(tClassX* browser, tDescriptor* rows) override {
    As(browser)->modelRows.back() = tRef<tDescriptor>(rows);
    As(browser)->modelTabs.back().rows = rows;
  }
  void SetTitle(tClassX* browser, const tStr& title) override { As(browser)->title = title.Str(); }
  void GoToRecord(tClassX* browser, int32_t record) override { As(browser)->records.push_back(record); }
  void SetChangeCallback(tClassX* browser, tBrowserChanged callback) override {
    As(browser)->onChange = callback;
  }

  static tRecordingBrowser* As(tClassX* browser) { return static_cast<tRecordingBrowser*>(browser); }
  std::vector<std::string> titles;  // of the windows made
  int32_t closeRequests = 0;
  int32_t singlesMade = 0;

 private:
  tBrowserWindows* previous_ = nullptr;
};
