#pragma once
// The record grid's two halves: tBrowser, the grid window that knows only record and field
// numbers, and tBrowserClient, the data source that answers every question about records and
// fields, draws the cells, runs the in-cell editors and keeps its grids in step. tBrowserIter
// walks a source's grids.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "gui/window.h"

class tDescriptor;

class tBrowserClient;
class tFont;
class tPainter;
struct tEvent;

// Owner: its holders (the parent's child list, the source while attached). Invariants: it holds
// one counted reference to its source, and the source holds one to it while attached; records
// are -1 for none, fields 0 for none.
class tBrowser : public tWindow {
 public:
  static constexpr int32_t kClassId = 1090001;
  // Option bits, fixed at construction.
  static constexpr uint32_t kNoEditing = 0x1;
  static constexpr uint32_t kNoInsert = 0x2;
  static constexpr uint32_t kNoDelete = 0x4;

  // Creates the own-class child window over the area; the source is attached by the derived
  // class (SetClient), whose overrides are in place only then.
  tBrowser(const tRect& area, tWindow* parent, uint32_t options);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  bool OnSetFocus(tEvent* event) override;
  bool OnKillFocus(tEvent* event) override;

  // The virtual table of the grid, in this order.
  virtual void SetClient(tBrowserClient* client);
  virtual void ReplaceClient(tBrowserClient* client);
  virtual void Reposition(bool full) = 0;
  virtual void RedrawGrid() = 0;
  virtual void RedrawRecord(int32_t record) = 0;
  virtual void RedrawCell(int32_t record, int32_t field) = 0;
  virtual int32_t GetCurrentRecord() = 0;
  virtual int32_t GetCurrentField() = 0;
  virtual void GoToRecord(int32_t record) = 0;
  virtual void GoToField(int32_t field) = 0;
  virtual void BeginEdit();
  virtual bool CommitEdit(bool leavingRecord) = 0;
  virtual void ShowCellEditor() = 0;
  virtual void InsertRecord();
  virtual void DeleteRecord() = 0;
  virtual bool IsFieldHidden(int32_t field) = 0;
  virtual void ShowField(int32_t field) = 0;
  virtual void ShowFields(const tNumList& fields) = 0;
  virtual void ChooseFieldsToShow();
  virtual void HideField(int32_t field) = 0;
  virtual void HideFields(const tNumList& fields) = 0;
  virtual void ChooseFieldsToHide();
  virtual void SetFieldOrder(const tNumList& fields) = 0;
  virtual void GetFieldOrder(tNumList& fields) = 0;
  virtual void ChooseFieldOrder();
  virtual bool IsSearchKey(uint32_t character);
  virtual void RedrawSortTitles(int32_t) {}
  virtual void NotifyPosition();

  void CancelEdit();
  int32_t CountShownFields();
  int32_t CountHiddenFields();

  tBrowserClient* GetClient() const { return client_; }
  uint32_t GetOptions() const { return options_; }
  int32_t GetFieldCount() const { return fieldCount_; }

 protected:
  tBrowserClient* client_ = nullptr;  // counted

 private:
  uint32_t options_;
  int32_t fieldCount_ = 0;
};

// The data source of one or more grids. Owner: its holders and every attached grid.
// Invariants: each grid is in the list once and holds the source while it is; the position
// guard is set only while PositionChanged moves the other grids.
class tBrowserClient : public tClassX {
 public:
  static constexpr int32_t kClassId = 1090002;
  tBrowserClient();
  ~tBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;  // detaches every grid

  // The virtual table of the source, in this order.
  virtual int32_t AttachBrowser(tBrowser* browser);
  virtual void DetachBrowser(tBrowser* browser);
  virtual int32_t GetRecordCount() = 0;
  virtual int32_t GetFirstRecord() = 0;
  virtual int32_t GetLastRecord() = 0;
  virtual int32_t GetNextRecord(int32_t record, int32_t steps) = 0;
  virtual int32_t GetPreviousRecord(int32_t record, int32_t steps) = 0;
  virtual bool IsValidRecord(int32_t record) = 0;
  virtual int32_t NewRecord() = 0;
  virtual bool CreateRecord() { return NewRecord() != 0; }
  virtual bool RemoveRecord(int32_t record) = 0;
  virtual bool CanModify() { return true; }
  virtual bool CanModifyRecord(int32_t) { return true; }
  virtual bool CanModifyAll() { return CanModify(); }
  virtual int32_t GetFieldCount() = 0;
  virtual int32_t GetRowHeight(tBrowser*) { return 0; }
  virtual int32_t GetTitleHeight(tBrowser*) { return 10; }
  virtual int32_t GetFieldAt(int32_t position) { return position; }
  virtual tString GetFieldTitle(int32_t field) { return GetFieldName(field); }
  virtual tArea GetTitleSize(int32_t field, tBrowser* browser);
  virtual tArea GetCellSize(int32_t field, tBrowser* browser) { return GetTitleSize(field, browser); }
  virtual tArea GetColumnSize(int32_t field, tBrowser* browser) { return GetTitleSize(field, browser); }
  virtual tString GetFieldName(int32_t field) { return tString(field); }
  virtual int32_t FindField(const tStr& name);
  virtual void DrawCell(int32_t record, int32_t field, const tRect& textArea, tBrowser* browser,
                        tWindow* window, tPainter* painter) = 0;
  virtual bool CanEditCell(int32_t record, int32_t field) = 0;
  // A column the source numbers by itself (a new row takes the next number): a new row's editor
  // starts past it, though the user may type into it.
  virtual bool IsNumberedField(int32_t /*field*/) { return false; }
  virtual bool IsCellMarked(int32_t record, int32_t field) = 0;
  virtual bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser,
                             COLORREF background, int32_t alignment) = 0;
  virtual bool EndCellEdit(bool discard, bool leavingRecord) = 0;
  virtual bool IsEditing(tBrowser* browser) = 0;
  virtual bool IsEditingField(tBrowser* browser) = 0;
  virtual void SetEditingBrowser(tBrowser* browser) = 0;
  virtual void MoveCellEditor(const tRect& area) = 0;
  virtual bool CanCut() { return false; }
  virtual bool CanCopy() { return false; }
  virtual bool CanPaste() { return false; }
  virtual bool CanClear() { return false; }
  virtual bool CanUndo() { return false; }
  virtual void Cut() {}
  virtual void Copy() {}
  virtual void Paste() {}
  virtual void Clear() {}
  virtual void Undo() {}
  virtual void PositionChanged(int32_t record, int32_t field, tBrowser* browser);
  virtual bool BrowserGotFocus(int32_t, int32_t, tBrowser*) { return false; }
  virtual bool BrowserLostFocus(int32_t, int32_t, tBrowser*) { return false; }
  virtual void GetScrollRange(int32_t& minimum, int32_t& maximum) {
    minimum = 0;
    maximum = 100;
  }
  virtual int32_t GetScrollPosition(int32_t) { return 50; }
  virtual int32_t GetRecordAtScroll(int32_t) { return -1; }
  // The two above for rows that tell a record's place as a fraction of the way through them
  // (null rows: the range's start, no record).
  int32_t ScrollPositionIn(tDescriptor* rows, int32_t record);
  int32_t RecordAtScrollIn(tDescriptor* rows, int32_t position);
  virtual bool IsFieldMarked(int32_t) { return false; }
  virtual bool HasFieldFont(int32_t) { return false; }
  virtual tFont* GetCellFont(int32_t, int32_t) { return nullptr; }
  virtual int32_t SpareSlot55() { return 0; }
  virtual tFont* GetTitleFont(int32_t) { return nullptr; }
  virtual bool SetsTitleTextColor(int32_t) { return false; }
  virtual COLORREF GetTitleColor(int32_t) { return static_cast<COLORREF>(-1); }
  virtual bool GetEditorColors(tEvent*) { return false; }
  virtual void SearchByTyping(uint32_t, int32_t, int32_t, tBrowser*) {}
  virtual void ResetTypeAhead() {}
  virtual void SortOnField(int32_t, tBrowser*) {}

  // Tell every attached grid of a change, first to last.
  void RepositionBrowsers(bool full);
  void RedrawBrowsers();
  void RedrawRecordInBrowsers(int32_t record);
  void RedrawCellInBrowsers(int32_t record, int32_t field);

  int32_t GetSortField() const { return sortField_; }
  bool IsSortDescending() const { return sortDescending_; }
  tCollect* GetBrowsers() { return browsers_; }

 protected:
  int32_t sortField_ = -1;
  bool sortDescending_ = false;

 private:
  friend class tBrowserIter;
  tCollect* browsers_;  // the attached grids, counted; counted itself so that walks outlive it
  bool positionGuard_ = false;
};

// Walks a source's grids; holds the collection counted for the walk.
class tBrowserIter : public tCollIter {
 public:
  explicit tBrowserIter(tBrowserClient* client) : tCollIter(client->browsers_) {}
  tBrowser* Next() { return static_cast<tBrowser*>(tCollIter::Next()); }
};
