#pragma once
// The master-detail browser: the rows of one table in a master grid and, below it, the rows of a
// related table in a detail grid; the tabs above the detail grid name the relations of the master
// table, and choosing one shows the detail rows of that relation. The user drills down ("Go To
// Children", Ctrl+D: the detail table becomes the master) and back ("Return To Parent", Ctrl+U).
//
// The link between the two halves lives in the data sources: the master source knows its detail
// and makes it re-query its rows on every move of the master row. This browser builds the two
// halves, hands the detail source its master (tDetailSourceLink), switches relations, takes the
// drill-down steps and keeps the layout files:
//
//   <layout file> (the name the agent gives)   "Dalvo Editor", "1.34" only; the master grid
//       block; the view's normal area as int32 y, x, width, height; int16 the detail pane's
//       height; the master source's sort order (written, not read). A file is applied only when
//       its whole record has exactly this shape: the table-and-form record under the same
//       header and version (a data-file browser's file of the same name) is refused, not
//       misread.
//   <model folder>/<table caption>.sbr          the bare grid block of one table's grid, for
//       every table shown in either half; the caption becomes a safe file name first.
//
// Both files are replaced durably (staged beside the target and renamed over it).

#include <cstdint>

#include "browsers/browser_view.h"
#include "browsers/composit_tf_browser.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/tab_control.h"
#include "gui/window.h"

class tDalvoBrowserClient;
class tDalvoCompositDoubleBrowser;
class tDataModelAgent;
class tDescriptor;
class tFile;
class tKeyStroke;
class tPaneWindow;
class tToolBar;
struct tEvent;

// The frame of one half (master or detail): a button-face panel that holds the half's tab
// control. In the detail half it passes the tab control's selection change and tooltip requests
// on to the composite. Owner: the composite (counted) and the pane window; composite_ is not
// counted (the composite outlives its windows and forgets them in its clean-up).
class tDoubleBrowserWindow : public tWindow {
 public:
  static constexpr int32_t kInset = 8;
  static constexpr int32_t kTipLength = 79;  // characters of a tab's tooltip

  tDoubleBrowserWindow(const tRect& area, tWindow* parent, tDalvoCompositDoubleBrowser* composite,
                       bool isDetail);
  // Its one child gets the local area less kInset on each side.
  bool OnSize(tEvent* event) override;
  bool OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) override;

  bool IsDetail() const { return isDetail_; }
  void ForgetComposite() { composite_ = nullptr; }

 private:
  tDalvoCompositDoubleBrowser* composite_ = nullptr;
  bool isDetail_ = false;
};

// The tab strip of one half, single-line with tooltips; its page holds the half's grid. Owner:
// the composite (counted) and its frame window.
class tDoubleBrowserTabControl : public tTabControl {
 public:
  tDoubleBrowserTabControl(const tRect& area, tWindow* parent);
  // Its one child (the grid) gets the page area less tDoubleBrowserWindow::kInset on each side.
  bool OnSize(tEvent* event) override;
};

// Owner: its view (one counted reference). Invariants: masterGrid_, pane_, masterWindow_ and
// masterTabs_ exist from construction to Cleanup (counted); detailGrid_, detailWindow_ and
// detailTabs_ exist exactly when detailSource_ does (all counted); the master source's position
// handler is this composite from construction to Cleanup, the detail source's while
// detailShown_; relationStack_ holds one 0-based detail tab per drill-down step (depth_ entries);
// while !detailShown_ the detail pane is closed (split 0) with its divider locked and savedSplit_
// holds the height it had.
class tDalvoCompositDoubleBrowser : public tDalvoCompositTFBrowser {
 public:
  static constexpr int32_t kSplitMode = 2;  // the split counts the detail pane's height from the bottom
  static constexpr int32_t kTabInset = 5;   // of a half's tab control inside its frame
  static constexpr int32_t kSmallestMasterHeight = 60;  // what a stored split leaves the master
  static constexpr int32_t kGoToChildrenImage = 14;
  static constexpr int32_t kReturnToParentImage = 15;
  static constexpr int32_t kSelectAttributesImage = 8;
  static constexpr uint16_t kCtrlD = 0x244;
  static constexpr uint16_t kCtrlU = 0x255;
  static constexpr const char* kSettingsExtension = ".sbr";

  // The windows are made in the view; detailSource may be null (the master alone). spare is
  // the caller's and not used.
  tDalvoCompositDoubleBrowser(tDalvoBrowserView* view, const tStr& name, tDalvoBrowserClient* masterSource,
                              tDataModelAgent* agent, tDalvoBrowserClient* detailSource, uint32_t options,
                              int32_t spare);
  ~tDalvoCompositDoubleBrowser() override;
  // Saves the grid settings the state calls for, destroys the windows, releases the detail
  // source; then as the table-and-form browser (which writes the layout file).
  void Cleanup() override;

  // tDalvoCompositBrowser
  void AttachToolBar(tToolBar* toolBar) override;
  void Activate() override;
  bool LoadLayout(const tStr& fileName, bool perSystem, bool place) override;
  bool SaveLayout() override;
  void SetDescriptor(tTableDescr* table) override;
  tBrowser* GetActiveBrowser() override;
  void RedrawBrowsers() override;
  void RepositionBrowsers() override;
  void SwitchBrowser() override {}
  void ShowAllFields() override;
  void DeleteRecord() override;
  void InsertRecord() override;
  void Requery() override;
  void GoToRecord(int32_t record) override;
  bool OnSize(const tRect& area) override;
  int32_t OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  void UpdateToolButtons() override;

  // The relation commands (tool buttons, Ctrl+D, Ctrl+U) and the detail tab's selection.
  void GoToChildren();
  void ReturnToParent();
  void DetailTabSelected();
  // The text after ";;;" of relation-list entry n (1-based; the whole entry without ";;;"); ""
  // outside the list.
  tString GetRelationDescription(int32_t n);
  // "Go To Children", "Return To Parent" and "Set Order" enabled as the state allows.
  void UpdateRelationButtons();
  bool OnGoToChildren(tClassX* sender = nullptr, int32_t value = 0);
  bool OnReturnToParent(tClassX* sender = nullptr, int32_t value = 0);
  bool OnChooseActiveColumns(tClassX* sender = nullptr, int32_t value = 0);

  // The grid settings file of the grid's source (<model folder>/<table caption>.sbr); "" without
  // a model.
  tString GridSettingsFile(tDalvoBrowserClient* source);
  bool SaveGridSettings(tDalvoBrowserClient* source, tTableBrowser* grid);
  bool LoadGridSettings(tDalvoBrowserClient* source, tTableBrowser* grid);

  tDalvoBrowserClient* GetMasterSource() { return GetClient(); }
  tDalvoBrowserClient* GetDetailSource() const { return detailSource_; }
  tDalvoTableBrowser* GetMasterGrid() const { return masterGrid_; }
  tDalvoTableBrowser* GetDetailGrid() const { return detailGrid_; }
  tPaneWindow* GetDoublePane() const { return pane_; }
  tDoubleBrowserWindow* GetMasterWindow() const { return masterWindow_; }
  tDoubleBrowserWindow* GetDetailWindow() const { return detailWindow_; }
  tDoubleBrowserTabControl* GetMasterTabs() const { return masterTabs_; }
  tDoubleBrowserTabControl* GetDetailTabs() const { return detailTabs_; }
  int32_t GetDepth() const { return depth_; }
  bool IsDetailShown() const { return detailShown_; }
  int32_t GetSavedSplit() const { return savedSplit_; }
  const tNumList& GetRelationStack() const { return relationStack_; }

 private:
  // One tab per entry of the detail source's relation list, named by the text before ";;;".
  void BuildDetailTabs();
  // The text of relation-list entry n (1-based), "" outside the list.
  tString RelationEntry(int32_t n);
  // The detail grid's settings of the table it shows; all its columns when there are none.
  void LoadDetailSettings();
  bool DetailHasRelations();
  bool CanDrill();
  // The master grid's current record as a record object of the master source; null when the
  // master grid has no current row.
  tDescriptor* MasterRecord();
  // Tells the master source where the master grid stands, so that the detail follows it.
  void TellMasterPosition();
  void ShowDetailPane(int32_t height);
  static bool HasFocusIn(tWindow* window);
  // The view's default place when no layout can be read: three quarters of the screen, the
  // detail pane 0.6 of that height when the detail has relations, centred in the parent.
  void PlaceDefault(bool place);
  // Whether the open file holds exactly a master-detail record after its header and version.
  static bool HasRecordShape(tFile& file);

  tDalvoTableBrowser* masterGrid_ = nullptr;  // counted
  tPaneWindow* pane_ = nullptr;               // counted
  int32_t depth_ = 0;
  int32_t savedSplit_ = 0;
  tNumList relationStack_{false};
  tDalvoBrowserClient* detailSource_ = nullptr;  // counted
  tDalvoTableBrowser* detailGrid_ = nullptr;     // counted
  bool detailShown_ = false;
  tDoubleBrowserWindow* masterWindow_ = nullptr;    // counted
  tDoubleBrowserWindow* detailWindow_ = nullptr;    // counted
  tDoubleBrowserTabControl* detailTabs_ = nullptr;  // counted
  tDoubleBrowserTabControl* masterTabs_ = nullptr;  // counted
  uint32_t options_ = 0;
};

// Owner: the model agent that opens it. Invariants: the composite is a
// tDalvoCompositDoubleBrowser from construction to Cleanup.
class tDalvoDoubleBrowserView : public tDalvoBrowserView {
 public:
  tDalvoDoubleBrowserView(const tStr& caption, tDalvoBrowserClient* masterSource, tDataModelAgent* agent,
                          tDalvoBrowserClient* detailSource, uint32_t options, bool mdiChild, int32_t spare);
  ~tDalvoDoubleBrowserView() override;

  // The bars at their own heights, the composite all the rest without a margin.
  bool OnSize(tEvent* event) override;
  // The current cell's description and the "Set Order" button follow the focus.
  bool OnChildSetFocus(tWindow* child, tEvent* event) override;

  tDalvoCompositDoubleBrowser* GetDouble() const;
};
