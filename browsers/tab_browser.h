#pragma once
// tTabBrowser: the form half of the table-and-form browser. A record browser that shows one
// record at a time: each field it shows is a tab of an owner-drawn tab strip, and the page under
// the tabs shows that field's value of the current record, large enough for long texts and
// memos. It follows the grid's cursor through the shared data source, edits the value in place
// with the source's in-cell editor, and keeps its tabs in the window's layout file.
// tBrowserTabControl is its tab strip, tTabColumnField the page that paints the value.
//
// Tab block of the layout file (after the grid block; foundation/file.h gives the encoding):
//
//   count    int32             the number of tabs
//   names    count x string    the field names of the tabs, in tab order
//   current  string            the field name of the selected tab, "" when none
//
// Files before version "1.34" hold, in its place, the form-design block of older versions: a
// block of diagram element records (the diagram document's object block), two int16, two int16
// and two int32 (all ignored) and the current field's name; the tabs are the names of its field
// rows (element kind 9), in the block's order. The program never writes that block.
//
// A reader takes names it does not know as absent: they are skipped, the others kept in order.
// A block that cannot be read whole (short, a count beyond what the file holds) changes nothing.

#include <cstdint>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/browser/browser.h"
#include "gui/tab_control.h"

class tBrush;
class tDalvoBrowserClient;
class tDalvoCompositBrowser;
class tDataModel;
class tFile;
class tFont;
class tTabBrowser;
class tTextBox;

// The tab strip of the form: one line of owner-drawn tabs in the browser palette's colours, no
// tooltips. The keyboard focus never moves among its children (Tab is the form's: the next tab).
// Owner: the form (its child list and its member). browser_ is not counted: a count from a child
// would keep the form alive in a cycle; the form clears it in its Cleanup.
class tBrowserTabControl : public tTabControl {
 public:
  tBrowserTabControl(const tRect& area, tTabBrowser* browser);
  void ForgetBrowser() { browser_ = nullptr; }

  bool FocusNextChild(tWindow*) override { return false; }
  bool FocusPreviousChild(tWindow*) override { return false; }
  bool TabToNext() override { return false; }
  bool TabToPrevious() override { return false; }
  bool HandleEvent(tEvent* event) override;
  bool OnSetFocus(tEvent* event) override;
  bool OnKillFocus(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;

 private:
  tTabBrowser* browser_ = nullptr;
};

// The page under the tabs: paints the selected field's value of the current record (nothing
// while the in-cell editor covers it) and opens the editor on a double click. It never takes the
// focus itself. Owner: the tab strip (child list) and the form (member); browser_ is not counted
// (see above).
class tTabColumnField : public tWindow {
 public:
  static constexpr int32_t kTextMargin = 6;  // between the page's edge and the value's text
  tTabColumnField(const tRect& area, tWindow* parent, tTabBrowser* browser);
  void Cleanup() override;
  void ForgetBrowser() { browser_ = nullptr; }

  tBrush* GetBackgroundBrush() override;
  bool TakeFocus(bool) override { return false; }
  bool OnPaint(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;
  bool OnDoubleClick(tEvent* event) override;

 private:
  tTabBrowser* browser_ = nullptr;
  tBrush* background_ = nullptr;  // counted, made again when its colour changes
};

// Owner: its composite browser (counted member) and its parent's child list. Invariants:
// tabFields_ holds each field at most once, in the strip's tab order (tab i shows tabFields_[i]);
// currentRecord_ is -1 or the record last taken; refreshing_ is set only inside Refresh;
// closing_ from Cleanup on. It keeps the class number of the record browsers.
class tTabBrowser : public tBrowser {
 public:
  static constexpr int32_t kInset = 5;  // between the form's edge and its tab strip
  static constexpr COLORREF kBackground = 0xF2F2F2;
  static constexpr COLORREF kFrame = 0x9C9B91;
  // The strip's own colours besides the palette's (normal and low-colour displays).
  static constexpr COLORREF kTabFill = 0xE0D6D6;
  static constexpr COLORREF kTabText = 0x565656;
  static constexpr COLORREF kLowTabFill = 0xC0C0C0;
  static constexpr COLORREF kLowTabText = 0x808080;
  static constexpr COLORREF kLowBackground = 0xC0C0C0;
  static constexpr int32_t kSmallestEditorHeight = 24;

  // The form over the source; model may be null. owner is the composite that builds it (not
  // counted; its edit button follows the form's edit mode).
  tTabBrowser(const tRect& area, tWindow* parent, tDalvoBrowserClient* client, tDataModel* model,
              uint32_t options, tDalvoCompositBrowser* owner);
  ~tTabBrowser() override;
  void Cleanup() override;

  // tWindow
  bool TakeFocus(bool forward) override;
  bool OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) override;
  bool OnSize(tEvent* event) override;
  bool OnSetFocus(tEvent* event) override;
  bool OnChildSetFocus(tWindow* child, tEvent* event) override;
  bool OnChildKillFocus(tWindow* child, tEvent* event) override;
  bool OnPaint(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;

  // tBrowser
  void ReplaceClient(tBrowserClient* client) override;
  void Reposition(bool) override {}
  void RedrawGrid() override;
  void RedrawRecord(int32_t record) override;
  void RedrawCell(int32_t record, int32_t field) override;
  int32_t GetCurrentRecord() override { return currentRecord_; }
  int32_t GetCurrentField() override;
  void GoToRecord(int32_t record) override;
  void GoToField(int32_t field) override;
  void BeginEdit() override;
  bool CommitEdit(bool leavingRecord) override;
  void ShowCellEditor() override { Refresh(); }
  void InsertRecord() override {}
  void DeleteRecord() override {}
  bool IsFieldHidden(int32_t field) override;
  void ShowField(int32_t field) override;
  void ShowFields(const tNumList& fields) override;
  void HideField(int32_t field) override;
  void HideFields(const tNumList& fields) override;
  void SetFieldOrder(const tNumList& fields) override;
  void GetFieldOrder(tNumList& fields) override;
  void NotifyPosition() override {}

  // Added to the virtual table, in this order.
  virtual bool TabSelected();
  // Whether the selected tab may change: a pending edit is stored first.
  virtual bool TabChanging();

  // Opens the in-cell editor over the page when the form is in edit mode.
  void Refresh();
  // The tab block of the layout file; true when the file reports no error.
  bool WriteTabs(tFile& file);
  // Reads the tab block of a file of the version and applies it; false (nothing applied) when
  // the block cannot be read whole.
  bool ReadTabs(tFile& file, const tStr& version);

  tBrowserTabControl* GetTabControl() const { return tabControl_; }
  tTabColumnField* GetFieldWindow() const { return fieldWindow_; }
  // The line under the tabs with the source's note on the current record; hidden when none.
  tTextBox* GetNoteBox() const { return noteBox_; }
  bool IsNoteShown() const { return noteShown_; }
  tDalvoCompositBrowser* GetOwner() const { return owner_; }
  void ForgetOwner() { owner_ = nullptr; }
  tDataModel* GetModel() const { return model_; }
  // The field of the tab at the 0-based position, 0 when there is none.
  int32_t GetTabField(int32_t position) const;
  int32_t GetTabCount() const { return tabFields_.Count(); }
  int32_t GetSelectedTab();
  // The page's area in the form's own pixels.
  tRect GetPageArea();
  // Where the in-cell editor of the field is placed, in the form's pixels: the whole page for a
  // memo, its first line for the others.
  tRect GetEditorArea(int32_t field);
  tFont* GetTabFont() const { return tabFont_; }
  tFont* GetValueFont() const { return valueFont_; }
  bool IsClosing() const { return closing_; }
  // The window that has the focus is the strip or the page.
  bool HasFocusInTabs();

 private:
  void ReleaseHeld();
  void RebuildTabs(int32_t selectField);
  void SelectTab(int32_t position);
  void ShowCurrentTab();
  void ReportPosition();
  void Layout();
  // Shows the source's note on the current record under the tabs, or hides the line.
  void UpdateNote();
  void SetStripColours();
  // Whether the source is editing a field of this form.
  bool IsEditingHere();
  // The tab block of "1.34" files (names upper-cased) and of older ones (field rows of a diagram
  // block); the fields found and the current field's name, false on a read error.
  bool ReadNamedTabs(tFile& file, tNumList& fields, tString& current);
  bool ReadFormDesignTabs(tFile& file, const tStr& version, tNumList& fields, tString& current);

  tDataModel* model_ = nullptr;               // counted
  tBrowserTabControl* tabControl_ = nullptr;  // counted
  tTabColumnField* fieldWindow_ = nullptr;    // counted
  tTextBox* noteBox_ = nullptr;               // not counted: a child
  bool noteShown_ = false;
  bool refreshing_ = false;
  int32_t currentRecord_ = -1;
  tDalvoCompositBrowser* owner_ = nullptr;
  tNumList tabFields_{false};
  tFont* tabFont_ = nullptr;    // counted: the tab captions
  tFont* valueFont_ = nullptr;  // counted: the value on the page
  bool closing_ = false;
};
