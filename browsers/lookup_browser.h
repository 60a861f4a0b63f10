#pragma once
// The look-up browser: a read-only grid over the rows of a referenced table in which the user
// picks one row. The table-data client's look-up button runs tDalvoLookUpBrowserView modally;
// Enter or a double click picks the grid's current row and ends the run, whose result is the
// picked record (0: closed without a pick). Only the grid is shown: the form below it is closed
// and its divider locked.

#include <cstdint>

#include "browsers/browser_view.h"
#include "browsers/composit_tf_browser.h"
#include "foundation/string.h"

class tDalvoBrowserClient;
class tDataModelAgent;
class tKeyStroke;
class tToolBar;
struct tEvent;

// Owner: its look-up view (one counted reference). Invariants: the grid is in pick mode, the
// record browsers never edit, insert or delete (options 7 whatever the caller gives), the form's
// pane stays closed (height 0) with its divider locked; chosenRecord_ is 0 until a pick and then
// a record of the data source.
class tDalvoCompositLookUpBrowser : public tDalvoCompositTFBrowser {
 public:
  static constexpr uint32_t kReadOnly = kNoEditing | kNoInsert | kNoDelete;
  static constexpr int32_t kSelectAttributesImage = 8;

  // options and spare are the caller's and not used: a look-up never changes rows.
  tDalvoCompositLookUpBrowser(tDalvoBrowserView* view, const tStr& name, tDalvoBrowserClient* client,
                              tDataModelAgent* agent, uint32_t options, int32_t spare);
  ~tDalvoCompositLookUpBrowser() override;

  // Only "Select Attributes" besides the view's Help button.
  void AttachToolBar(tToolBar* toolBar) override;
  int32_t GetResult() override { return chosenRecord_; }
  void GoToRecord(int32_t record) override;
  // The stored columns; the form stays closed whatever the file held.
  bool LoadLayout(const tStr& fileName, bool perSystem, bool place) override;
  // Mended: the focus stays on the grid; the form it would go to is never shown.
  void SwitchBrowser() override {}

  // The grid's current record becomes the chosen one; a grid without rows leaves it 0.
  int32_t PickCurrent();
  int32_t GetChosenRecord() const { return chosenRecord_; }

 private:
  void CloseForm();

  int32_t chosenRecord_ = 0;
};

// Owner: the caller that runs it (the table-data client's look-up button). Invariants: the
// composite is a tDalvoCompositLookUpBrowser from construction to Cleanup.
class tDalvoLookUpBrowserView : public tDalvoBrowserView {
 public:
  static constexpr uint16_t kEnter = 13;

  tDalvoLookUpBrowserView(const tStr& caption, tDalvoBrowserClient* source, tDataModelAgent* agent,
                          uint32_t options, bool mdiChild, int32_t spare);
  ~tDalvoLookUpBrowserView() override;

  // Enter picks; other keys as every browser window.
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  // A double click (passed on by the grid) picks.
  bool OnDoubleClick(tEvent* event) override;

  tDalvoCompositLookUpBrowser* GetLookUp() const;

 private:
  // Picks the current row and ends the modal run; a window not run modally stays open.
  void Pick();
};
