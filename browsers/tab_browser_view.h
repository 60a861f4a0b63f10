#pragma once
// tDalvoTabBrowserView: a browser window with a tab strip, one browser per tab (the entity
// browser's tabs for the entity and its fields, indexes, relationships ...; the meta-dictionary
// windows). Each tab has its own data source, layout file, caption, help topic and tool buttons.
// Only the selected tab's composite browser exists: selecting another tab stores the pending
// edit, writes the shown composite's layout and destroys it, then builds the next one in the
// same place. A table-and-form tab can be shown as the attribute inspector instead (the mode
// button), with a layout file of its own (".INP" beside its ".BRW").
// tTabBrowserInfo describes one tab, tTabBrowserCanvas is the page the composites are built in.

#include <cstdint>

#include "browsers/browser_view.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/handler.h"

class tDalvoBrowserClient;
class tDalvoCompositBrowser;
class tDataModelAgent;
class tTabBrowserCanvas;
class tTabControl;

// One tab of a tabbed browser window. Owner: the window's tab list. Invariant: client_ and
// toolButtons_ are counted for the tab's life.
class tTabBrowserInfo : public tClassX {
 public:
  static constexpr int32_t kTableAndForm = 0;
  static constexpr int32_t kInspectorOnly = 1;  // always the attribute inspector, no mode button

  tTabBrowserInfo(tDalvoBrowserClient* client, int32_t kind, const tStr& layoutFile, const tStr& caption,
                  uint16_t helpContext, uint16_t spare, int16_t key, uint32_t options, uint8_t flag);
  ~tTabBrowserInfo() override;

  tDalvoBrowserClient* GetClient() const { return client_; }
  int32_t GetKind() const { return kind_; }
  const tString& GetLayoutFile() const { return layoutFile_; }
  const tString& GetCaption() const { return caption_; }
  uint16_t GetHelpContext() const { return helpContext_; }
  uint16_t GetSpare() const { return spare_; }
  uint32_t GetOptions() const { return options_; }
  uint8_t GetFlag() const { return flag_; }
  int16_t GetKey() const { return key_; }
  pDBrowserToolButton_tCollect* GetToolButtons() const { return toolButtons_; }

 private:
  tDalvoBrowserClient* client_ = nullptr;  // counted
  int32_t kind_;
  tString layoutFile_;  // the file name given to the composite's LoadLayout
  tString caption_;     // the window's caption while the tab is shown
  uint16_t helpContext_;
  uint16_t spare_;  // the caller's number, kept and not read
  uint32_t options_;
  uint8_t flag_;
  int16_t key_;  // groups tabs for tool buttons and selection; tabs may share one
  pDBrowserToolButton_tCollect* toolButtons_ = nullptr;  // counted
};
using pTabBrowserInfo_tCollect = tCollectOf<tTabBrowserInfo>;

// The page of the tab strip: a plain window over the strip's display area that holds the shown
// composite's windows. Owner: the strip (child list) and the view (member).
class tTabBrowserCanvas : public tWindow {
 public:
  tTabBrowserCanvas(const tRect& area, tWindow* parent) : tWindow(area, parent) {}
};

// Owner: the model agent that made it. Invariants: tabs_ holds one entry per tab of the strip,
// in tab order; the composite (the base's) is null until the first tab is selected and then
// always belongs to the selected tab; inspectorMode_ is 1 only while the shown table-and-form
// tab is shown as the attribute inspector (and stays when another tab is selected).
class tDalvoTabBrowserView : public tDalvoBrowserView {
 public:
  // Margins of the composite's area inside the page: left and right, top, bottom.
  static constexpr int32_t kPageSideMargin = 8;
  static constexpr int32_t kPageTopMargin = 10;
  static constexpr int32_t kPageBottomMargin = 8;
  static constexpr int32_t kStripMargin = 4;  // between the bars and the tab strip
  static constexpr COLORREF kWhitePage = 0xFFFFFF;

  tDalvoTabBrowserView(const tStr& caption, tDataModelAgent* agent, bool mdiChild);
  ~tDalvoTabBrowserView() override;
  void Cleanup() override;

  // tWindow / tDalvoBrowserView
  bool OnSize(tEvent* event) override;
  bool OnChildSetFocus(tWindow* child, tEvent* event) override;
  bool EraseBackground(tEvent*) override { return false; }
  bool OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) override;
  void ScrollToObject(tClassX*, bool, int32_t, int32_t) override {}

  // Added to the virtual table, in this order.
  // Builds the selected tab's composite in place of the shown one; false (nothing changed)
  // when no tab is selected or the shown composite keeps a pending edit.
  virtual bool TabSelected();
  // Whether the selected tab may change: a pending edit is stored first.
  virtual bool TabChanging();

  // A tab with the text; the source is counted.
  void AddTab(tDalvoBrowserClient* client, const tStr& text, int32_t kind, const tStr& layoutFile,
              const tStr& caption, uint16_t helpContext, uint16_t spare, int16_t key, uint32_t options,
              uint8_t flag);
  // A tool button (a separator) of every tab with the key, on the bar while such a tab is shown;
  // its handler is a member of the composite browser.
  void AddTabToolButton(int32_t image, tHandler handler, const tStr& toolTip, int16_t key);
  void AddTabToolSeparator(int16_t key);
  // Shows the first tab with the key (nothing when it is shown already or no tab has it).
  void SelectTabByKey(int16_t key);
  // The selected tab's key, 0 when none is selected.
  int16_t GetCurrentTabKey();
  // The mode button: the shown table-and-form tab as the attribute inspector, and back.
  bool ToggleInspector(tClassX* sender = nullptr, int32_t value = 0);

  tTabControl* GetTabControl() const { return tabControl_; }
  tTabBrowserCanvas* GetPageCanvas() const { return pageCanvas_; }
  int32_t GetInspectorMode() const { return inspectorMode_; }
  uint32_t GetCurrentOptions() const { return currentOptions_; }
  int32_t GetTabCount() const { return tabs_->Count(); }
  tTabBrowserInfo* GetTab(int32_t position) const { return tabs_->At(position + 1); }  // 0-based
  int32_t GetSelectedTab();  // 0-based, -1 when none

 private:
  // The composite of the tab in the mode (inspector or table-and-form), built on the page.
  tDalvoCompositBrowser* MakeComposite(tTabBrowserInfo* tab, bool inspector);
  // Whether the tab is shown as the inspector in the present mode.
  bool ShowsInspector(tTabBrowserInfo* tab) const;
  // The mode button, the tab's own buttons, a separator and the Help button.
  void AddTabButtons(tTabBrowserInfo* tab, bool inspector);
  // The tab's layout file for the mode: the ".INP" of the inspector beside the ".BRW".
  static tString LayoutFileFor(tTabBrowserInfo* tab, bool inspector);
  void PlacePage();
  // The view's area in its parent, and back.
  tRect GetViewArea();
  void SetViewArea(const tRect& area);

  tTabControl* tabControl_ = nullptr;        // counted
  tTabBrowserCanvas* pageCanvas_ = nullptr;  // counted
  int32_t inspectorMode_ = 0;
  uint32_t currentOptions_ = 0;
  int32_t shownTab_ = -1;                     // the tab whose composite is shown, -1 before the first
  tDataModelAgent* agent_ = nullptr;          // counted
  pTabBrowserInfo_tCollect* tabs_ = nullptr;  // counted
};
