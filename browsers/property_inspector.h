#pragma once
// tPropertyInspector: a record browser that shows one record of a dictionary source at a time as
// a vertical list of name/value rows, one row per field shown. The user picks the record in a
// drop-down record picker above the list, edits values in place with the source's in-cell
// editor, and groups the fields on tabs of his own (the first one "Default"). The
// attribute-inspector composite creates it, stores its tabs in the layout file and binds its
// tool buttons. tPropertyListBox is the owner-drawn list of rows with its movable column
// divider, tPropertyTabControl the tab strip over it, tTabProp one tab.
//
// Tabs block of the inspector's layout file (foundation/file.h gives the encoding):
//
//   count     int32            number of tabs n, at least 1
//   per tab:  name    string   the tab's shown (capitalised) name
//             m       int32    number of fields on the tab
//             fields  m x string  the fields' names, in row order
//             current string   the tab's current field's name, "" when none
//   current   int32            1-based number of the shown tab
//   width     int32            the name column's width in pixels
//
// A reader bounds every count by what the file still holds before it loops; a block that cannot
// be read whole changes nothing (the tabs stay as they were). Names the source does not know are
// skipped, and a tab left without fields is dropped unless it is the only one.

#include <cstdint>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/browser/browser.h"
#include "gui/list_box.h"
#include "gui/tab_control.h"

class tBrush;
class tComboBox;
class tMouseCursor;
class tDalvoBrowserClient;
class tDalvoCompositBrowser;
class tDataModel;
class tFile;
class tFont;
class tPen;
class tPropertyInspector;
class tStringList;

// One tab of the inspector: its fields in row order (each at most once) and the row last used
// there, so that switching tabs returns to it.
class tTabProp : public tClassX {
 public:
  tTabProp() = default;
  tNumList fields{true};      // unique
  int32_t currentField = -1;  // -1: none
};
using pTabProp_tCollect = tCollectOf<tTabProp>;

// One record picker entry: the shown name and the record it stands for. The picker is sorted on
// these pairs (name by byte order, then record number), never on a text joined and split again.
struct tPickerEntry {
  tString name;
  int32_t record = -1;
};
// The entries in picker order: by name, equal names by record number.
void sort_picker_entries(std::vector<tPickerEntry>& entries);

// The tab strip over the list. Owner: the inspector (child list and counted member). inspector_
// is not counted (a count from a child would keep the inspector alive in a cycle); the inspector
// clears it in its Cleanup.
class tPropertyTabControl : public tTabControl {
 public:
  tPropertyTabControl(const tRect& area, tPropertyInspector* inspector);
  void ForgetInspector() { inspector_ = nullptr; }
  bool HandleEvent(tEvent* event) override;

 private:
  tPropertyInspector* inspector_ = nullptr;
};

// The list of name/value rows: one item per row, its text the field's title. Owner: the tab
// strip (child list) and the inspector (counted member); inspector_ is not counted (see above).
// Invariants: nameWidth_ lies in [kMinimumColumn, list width - kMinimumColumn] whenever the list
// is wider than twice the minimum (a drag never stores a column the list could not show);
// dragging_ only between a press on the divider and the release, with the mouse captured.
class tPropertyListBox : public tListBox {
 public:
  static constexpr int32_t kDefaultNameWidth = 120;
  static constexpr int32_t kMinimumColumn = 20;  // the narrowest name or value column a drag leaves
  static constexpr int32_t kDividerLineWidth = 2;

  tPropertyListBox(const tRect& area, tWindow* parent, tPropertyInspector* inspector);
  ~tPropertyListBox() override;
  void Cleanup() override;
  void ForgetInspector() { inspector_ = nullptr; }

  tMouseCursor* GetCursor() override;
  bool OnSetFocus(tEvent* event) override;
  bool OnDrawItem(tEvent* event) override;
  bool OnMouseDrag(tEvent* event) override;
  bool OnMouseUp(tEvent* event) override;
  bool OnMouseDown(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool OnScroll(tEvent* event) override;

  // The list's client area cut to its rows (rows x row height + 1).
  tRect GetUsedArea();
  // Whether x (list pixels) lies on the divider's hit zone.
  bool IsOnDivider(int32_t x, int32_t y);
  // The name column width a divider at x would give, held to the minimum columns.
  int32_t ClampNameWidth(int32_t x);
  int32_t GetNameWidth() const { return nameWidth_; }
  // Sets the width (held to the minimum columns) and repaints.
  void SetNameWidth(int32_t width);
  bool IsDragging() const { return dragging_; }
  // Rows the list shows whole, less one (the step of the page keys).
  int32_t VisibleRowsLessOne();

 private:
  // Releases the brushes, pens, font and cursor it draws with (each slot becomes null).
  void ReleaseDrawingTools();
  void DrawDividerLine(int32_t x);

  tBrush* nameBrush_ = nullptr;  // counted, each of the brushes and pens
  tBrush* valueBrush_ = nullptr;
  tBrush* selectedNameBrush_ = nullptr;
  tBrush* selectedValueBrush_ = nullptr;
  tPen* selectedNamePen_ = nullptr;
  tPen* valuePen_ = nullptr;
  tPen* namePen_ = nullptr;
  tFont* measureFont_ = nullptr;  // counted: centres the name text vertically
  tPropertyInspector* inspector_ = nullptr;
  int32_t nameWidth_ = kDefaultNameWidth;
  tMouseCursor* sidesCursor_ = nullptr;  // counted
  bool dragging_ = false;
  bool firstDragMove_ = true;
  int32_t lastDragX_ = 0;
};

// Owner: its composite browser (counted member) and its parent's child list. Invariants:
// pickerRecords_ holds one record per picker entry, in the picker's order, all from the current
// source; tabs_ holds one tTabProp per tab of the strip, in the same order, and at least one;
// currentTab_ lies in 1..tab count; openingEditor_ is set only inside Refresh.
class tPropertyInspector : public tBrowser {
 public:
  static constexpr COLORREF kPickerBackground = 0xFBF6F5;
  static constexpr int32_t kPickerDropDownCount = 5;

  // The inspector over the source; model may be null (no entity names in the picker). owner is
  // the composite that builds it (not counted; its edit button follows the edit mode).
  tPropertyInspector(const tRect& area, tWindow* parent, tDalvoBrowserClient* client, tDataModel* model,
                     uint32_t options, tDalvoCompositBrowser* owner);
  ~tPropertyInspector() override;
  void Cleanup() override;

  // tWindow
  bool TakeFocus(bool forward) override;
  void SetBackgroundColor(COLORREF colour) override;
  // The tab strip's notifications: a refused TabChanging keeps the tab.
  bool OnNotify(tWindow* sender, UINT_PTR id, int32_t code, tEvent* event) override;
  bool OnSize(tEvent* event) override;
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
  void InsertRecord() override;
  void DeleteRecord() override;
  bool IsFieldHidden(int32_t field) override;
  void ShowField(int32_t position) override;
  void ShowFields(const tNumList& fields) override;
  void HideField(int32_t field) override;
  void HideFields(const tNumList& fields) override;
  void SetFieldOrder(const tNumList& fields) override;
  void GetFieldOrder(tNumList& fields) override;
  void NotifyPosition() override {}

  // Added to the virtual table, in this order.
  virtual void SetFonts(tFont* valueFont, tFont* nameFont);
  virtual bool TabSelected();
  // Whether the shown tab may change: a pending edit is stored first.
  virtual bool TabChanging();

  // Tabs.
  void AddTab(const tStr& name);
  bool SelectTabByName(const tStr& name);
  void SelectTabAndShow(int32_t tab);
  bool SelectTab(int32_t tab);
  void DeleteTab(int32_t tab);
  void ShowTab(int32_t field);
  // The "Select Tabs" command: the tabs management dialog over the main window.
  void ManageTabs();
  // Applies the dialog's result: names in their new order and, for each, the 1-based tab it
  // came from (0: new).
  void ApplyTabs(const tStringList& names, const tNumList& origins);
  // The tabs block; true when the file reports no error.
  bool WriteTabs(tFile& file);
  // Reads and applies the tabs block; false (the tabs as they were) when it cannot be read whole.
  bool ReadTabs(tFile& file);

  // Rows and records.
  int32_t RowOfField(int32_t field);  // 0-based, -1 when absent
  int32_t FieldAtRow(int32_t row);    // field of a 0-based row, -1 outside
  void SelectRow(int32_t row);        // 1-based
  void Refresh();
  tString RecordDisplayName(int32_t record);
  int32_t AddPickerEntry(const tStr& text, int32_t record);
  // Empties the picker and fills it again from the source's records, in picker order.
  void FillPicker();
  // The value cell of a 0-based row, in list pixels.
  tRect GetValueCell(int32_t row);
  // A rectangle of list pixels in the inspector's pixels (where the in-cell editor lives).
  tRect ListToInspector(const tRect& area);

  // Control handlers.
  bool RowSelected(tClassX*, int32_t);
  bool RowDoubleClicked(tClassX*, int32_t);
  bool PickerSelected(tClassX*, int32_t);

  tDalvoBrowserClient* GetSource() const { return source_; }
  tDataModel* GetModel() const { return model_; }
  tDalvoCompositBrowser* GetOwner() const { return owner_; }
  void ForgetOwner() { owner_ = nullptr; }
  tPropertyTabControl* GetTabControl() const { return tabControl_; }
  tPropertyListBox* GetPropertyList() const { return propertyList_; }
  tComboBox* GetRecordPicker() const { return recordPicker_; }
  const tNumList& GetPickerRecords() const { return pickerRecords_; }
  int32_t GetCurrentTab() const { return currentTab_; }
  int32_t GetTabCount() const { return tabs_.Count(); }
  tTabProp* GetTab(int32_t tab) { return tab >= 1 && tab <= tabs_.Count() ? tabs_.At(tab) : nullptr; }
  tString GetTabName(int32_t tab);
  tFont* GetValueFont() const { return valueFont_; }
  tFont* GetNameFont() const { return nameFont_; }
  const tRect& GetPickerArea() const { return pickerArea_; }
  // Whether the source names this inspector its editing browser.
  bool IsInEditMode();
  int32_t GetNameWidth();

 private:
  tTabProp* CurrentTab() { return GetTab(currentTab_); }
  void RemoveAllTabs();
  void LayoutEditor();
  int32_t PickerIndexOfRecord(int32_t record);

  tDataModel* model_ = nullptr;                // counted
  tPropertyTabControl* tabControl_ = nullptr;  // counted
  tComboBox* recordPicker_ = nullptr;          // counted
  tNumList pickerRecords_{false};              // duplicates allowed
  int32_t currentTab_ = 1;
  tPropertyListBox* propertyList_ = nullptr;  // counted
  pTabProp_tCollect tabs_;
  bool openingEditor_ = false;
  int32_t currentRecord_ = -1;
  tRect pickerArea_;
  tDalvoBrowserClient* source_ = nullptr;  // the same object as client_, with its own type
  tFont* valueFont_ = nullptr;             // counted
  tFont* nameFont_ = nullptr;              // counted
  tDalvoCompositBrowser* owner_ = nullptr;
  tString nameField_;  // "" until first needed
  bool closing_ = false;
};
