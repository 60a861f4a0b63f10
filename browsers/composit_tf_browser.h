#pragma once
// The table-and-form browser: a grid of the rows of one dictionary table with a form below it
// that shows the current row's fields on tabs, split by a bar the user drags.
// tDalvoCompositTFBrowser builds the grid (tDalvoTableBrowser, framed by tDalvoBrowserCanvas),
// the form (tTabBrowser) and the splitter, hands the window's commands and keys to whichever of
// them has the focus, and reads and writes the window's layout file (".BRW"). The master-detail,
// look-up and view composites derive from it.
//
// Layout record, after the header "Dalvo Editor" and the version (browser_layout.h): the grid
// block (when there is a grid), the tab block (when there is a form), the window's restored area
// as int32 y, x, width, height ("1.01": uint16), int16 split position (when there is a pane),
// [bool, before "1.34" only], the sort-order string.

#include <cstdint>

#include "browsers/composit_browser.h"
#include "foundation/string.h"
#include "gui/browser/table_browser.h"
#include "gui/window.h"

class tDalvoBrowserClient;
class tDalvoCompositTFBrowser;
class tDataModelAgent;
class tFile;
class tPaneWindow;
class tTabBrowser;

// The grid of the table-and-form browser. In pick mode (the look-up browser) Enter and a double
// click go to the parent window instead of the grid. Owner: its canvas; owner_ is not counted
// (the composite outlives its windows).
class tDalvoTableBrowser : public tTableBrowser {
 public:
  tDalvoTableBrowser(const tRect& area, tWindow* parent, tBrowserClient* client, uint32_t options,
                     tDalvoCompositBrowser* owner);
  bool OnDoubleClick(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  void BeginEdit() override;  // then the owner's edit button follows

  void SetPickMode(bool on) { pickMode_ = on; }
  bool IsPickMode() const { return pickMode_; }
  void ForgetOwner() { owner_ = nullptr; }

 private:
  bool pickMode_ = false;
  tDalvoCompositBrowser* owner_ = nullptr;
};

// The framed panel the grid sits in: left, top and right edges drawn, the grid 5 pixels inside.
class tDalvoBrowserCanvas : public tWindow {
 public:
  static constexpr COLORREF kBackground = 0xF2F2F2;
  static constexpr COLORREF kFrame = 0x9C9B91;
  static constexpr int32_t kInset = 5;
  tDalvoBrowserCanvas(const tRect& area, tWindow* parent);
  bool OnSize(tEvent* event) override;
  bool OnPaint(tEvent* event) override;
};

// Owner: its browser window (one counted reference). Invariants: client_ is counted from
// construction to Cleanup; grid_, canvas_, form_ and pane_ are counted and exist together (all
// or none: the second constructor makes none); the data source's position handler is this
// composite from Build to Cleanup.
class tDalvoCompositTFBrowser : public tDalvoCompositBrowser {
 public:
  static constexpr int32_t kClassId = 200030091;
  static constexpr int32_t kMinimumWidth = 200;
  static constexpr int32_t kMinimumHeight = 150;
  static constexpr int32_t kSplitMode = 2;            // the split counts the form's height from the bottom
  static constexpr int32_t kSmallestGridHeight = 60;  // what a stored split leaves the grid
  static constexpr int32_t kDefaultFormShare = 3;     // without a layout file: 1/3 of the height
  static constexpr int32_t kCaptionLimit = 511;

  // Builds the grid, the form and the splitter in host (null: the view; the tabbed view gives its
  // page). client may be null (a window without rows).
  tDalvoCompositTFBrowser(tDalvoBrowserView* view, tWindow* host, const tStr& name,
                          tDalvoBrowserClient* client, tDataModelAgent* agent, uint32_t options,
                          uint8_t flag);
  // No windows; the browser's name is "" and the data source gets the agent's model (the
  // master-detail browser builds its own windows).
  tDalvoCompositTFBrowser(tDalvoBrowserView* view, tDalvoBrowserClient* client, tDataModelAgent* agent);
  ~tDalvoCompositTFBrowser() override;
  int32_t ClassId() const override { return kClassId; }
  // Unregisters the position handler, writes the layout file, releases the windows.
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
  void SwitchBrowser() override;
  void ShowAllFields() override;
  void DeleteRecord() override;
  void InsertRecord() override;
  void PreviewCode() override;
  void ResetTemplate() override;
  void ShowSql() override;
  void EditDefinition() override;
  void ShowDetails() override;
  void Requery() override;
  bool CanCut() override;
  bool CanClear() override;
  bool CanCopy() override;
  bool CanPaste() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Clear() override;
  void GoToRecord(int32_t record) override;
  bool OnSize(const tRect& area) override;
  int32_t OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  tArea GetMinimumSize() override { return {kMinimumWidth, kMinimumHeight}; }
  void UpdateToolButtons() override;

  // The picker on the grid ("Select Attributes") and on the form ("Select Tabs").
  bool OnChooseGridColumns(tClassX* sender = nullptr, int32_t value = 0);
  bool OnChooseFormColumns(tClassX* sender = nullptr, int32_t value = 0);

  // The layout record after the header and version, as read and written (the writer always
  // writes the current version). ReadLayoutRecord leaves applied what it read before a failure.
  bool WriteLayoutRecord(tFile& file);
  bool ReadLayoutRecord(tFile& file, const tStr& version, const tStr& newerLayout, bool place);

  tDalvoBrowserClient* GetDataSource() override { return client_; }
  tDalvoBrowserClient* GetClient() const { return client_; }
  tDalvoTableBrowser* GetGrid() const { return grid_; }
  tDalvoBrowserCanvas* GetCanvas() const { return canvas_; }
  tTabBrowser* GetForm() const { return form_; }
  tPaneWindow* GetPane() const { return pane_; }
  uint32_t GetOptions() const { return options_; }
  uint8_t GetFlag() const { return flag_; }
  // The record of the active browser, else the grid's, else the form's; -1 when none.
  int32_t GetCurrentRecord();

 protected:
  // The window the composite's windows are made in: the host, else the parent window.
  tWindow* Host();

 private:
  void Build(tWindow* host);
  // Every column of the source and with place the default window size: what a window shows
  // when its layout file is missing, foreign or damaged. Only a window without a layout file
  // (withForm: a first-time user) also shows the form below the grid, a third of the height,
  // with a tab for each of the grid's columns in their order; a refused file leaves the form
  // without tabs, collapsed, as before.
  // The table's columns (the installation's layout for the file N, where it ships one, for a
  // window never laid out), placed, and with withForm the default form.
  void ShowDefaultLayout(bool place, bool withForm, const tStr& fileName);
  // The form a third of the pane's height below the grid, its tabs the grid's columns.
  void ShowDefaultForm();
  // The window made narrower when its grid's columns need less than the window is wide.
  void FitToGrid();
  // The current record for the record commands: the grid's, else the form's.
  int32_t CommandRecord();
  // The window that holds the focus lies in the browser (or is it).
  static bool HasFocusIn(tWindow* browser);

  tDalvoBrowserClient* client_ = nullptr;  // counted
  tDalvoTableBrowser* grid_ = nullptr;     // counted
  tDalvoBrowserCanvas* canvas_ = nullptr;  // counted
  tTabBrowser* form_ = nullptr;            // counted
  tPaneWindow* pane_ = nullptr;            // counted
  uint32_t options_ = 0;
  uint8_t flag_ = 0;
  tWindow* host_ = nullptr;  // not counted: the view or its page, both outlive the composite
};
