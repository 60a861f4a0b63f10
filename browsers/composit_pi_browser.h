#pragma once
// The attribute-inspector browser: the records of one dictionary table (or of a one-record
// view of it) shown in a property inspector, one name/value row per attribute on tabs the user
// arranges, instead of a grid. tDalvoCompositPIBrowser owns the inspector and its data source,
// binds the window's tool buttons and keys to the inspector, and reads and writes the
// inspector's layout file. tDalvoPIBrowserView (pi_browser_view.h) hosts it for relationships, sub-categories
// and view headers; the table-and-form and tabbed windows host it when the user switches them to the
// inspector.
//
// Layout file (browser_layout.h says where it lies and how it is replaced), typed encoding:
//
//   header       string      "Dalvo Inspector"
//   version      string      "1.34" when written; "1.33" is also read
//   window area  4 x int32   y, x, width, height of the view's restored area (0, 0, 550, 350
//                            without a window); "1.33" areas grow by a fifth, up to 720 x 450
//   tabs block               tPropertyInspector::WriteTabs (property_inspector.h)
//
// A file with another header or version, or one that cannot be read whole, is refused: nothing
// of it is applied and the window gets the default size. A newer layout the installation puts
// beside it adds its tabs and fields once per user, and is never deleted.

#include <cstdint>

#include "browsers/composit_browser.h"
#include "foundation/string.h"
#include "gui/geometry.h"

class tDalvoBrowserClient;
class tDalvoBrowserView;
class tDataModelAgent;
class tFile;
class tLayoutReader;
class tPropertyInspector;
class tToolBar;

// Owner: its browser window (one counted reference). Invariants: source_ and inspector_ are
// counted from construction to Cleanup, and the source's position handler is this composite for
// the same time; the inspector's browser options are the caller's (1 no editing, 2 no inserting,
// 4 no deleting).
class tDalvoCompositPIBrowser : public tDalvoCompositBrowser {
 public:
  static constexpr int32_t kClassId = 200030092;
  static constexpr int32_t kMinimumWidth = 200;
  static constexpr int32_t kMinimumHeight = 150;
  static constexpr int32_t kCaptionLimit = 511;

  // spare is the caller's and not used.
  tDalvoCompositPIBrowser(tDalvoBrowserView* view, const tStr& name, tDalvoBrowserClient* source,
                          tDataModelAgent* agent, uint32_t options, int32_t spare);
  ~tDalvoCompositPIBrowser() override;
  int32_t ClassId() const override { return kClassId; }
  // Unregisters the position handler, writes the layout file, lets the source and the inspector
  // go.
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
  void ShowAllFields() override {}
  void DeleteRecord() override;
  void InsertRecord() override;
  void PreviewCode() override;
  void ResetTemplate() override;
  void ShowSql() override;
  bool CanCut() override;
  bool CanClear() override;
  bool CanCopy() override;
  bool CanPaste() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Clear() override;
  void GoToRecord(int32_t record) override;
  bool OnActivate(bool active) override;
  bool OnSize(const tRect& area) override;
  int32_t OnChildSetFocus(tEvent*) override { return 1; }
  int32_t OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  tArea GetMinimumSize() override { return {kMinimumWidth, kMinimumHeight}; }
  void UpdateToolButtons() override;
  tDalvoBrowserClient* GetDataSource() override { return source_; }

  // "Select Attributes" (the fields of the current tab) and "Select Tabs".
  bool OnChooseFields(tClassX* sender = nullptr, int32_t value = 0);
  bool OnManageTabs(tClassX* sender = nullptr, int32_t value = 0);

  // The record after the header and version, as written and read. The reader applies nothing
  // unless the whole record was read; area gets the stored window area.
  bool WriteLayoutRecord(tFile& file);
  bool ReadLayoutRecord(tLayoutReader& file, const tStr& version, tRect& area);
  // The tabs and fields of an installation's newer layout that the inspector lacks, added.
  void MergeNewLayout(const tStr& newerFile);

  tPropertyInspector* GetInspector() const { return inspector_; }
  tDalvoBrowserClient* GetSource() const { return source_; }

 private:
  // The source's operation runs on the inspector's record with the focus in its editor (edit
  // mode) or in the inspector.
  void FocusForCommand();

  tPropertyInspector* inspector_ = nullptr;  // counted
  tDalvoBrowserClient* source_ = nullptr;    // counted
};
