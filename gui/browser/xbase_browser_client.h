#pragma once
// tXbaseBrowserClient: a grid source whose columns are xBase field descriptions (type letter,
// width, decimals, title, value list, flags). It sizes the columns, draws the cells and runs the
// in-cell editors through the field kinds, and keeps the editing state of its grids. Record
// navigation and the reading and writing of cell texts are left to derived sources.
// tXbaseBrowserField: one column's description.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/browser/browser.h"

class tBrowserField;
class tBrush;
class tEdit;
class tFont;

// Owner: the source's field list. Invariant: kind is the field kind AddField made for it
// (counted) or null before that.
class tXbaseBrowserField : public tClassX {
 public:
  static constexpr int32_t kClassId = 1090006;
  static constexpr uint16_t kComputedFields = 0x4000;  // sources number their own columns above it
  tXbaseBrowserField() = default;
  ~tXbaseBrowserField() override;
  int32_t ClassId() const override { return kClassId; }

  uint16_t fieldNumber = 0xFFFF;  // the field's handle in the table the source reads
  char type = 'C';                // 'C', 'N', 'D', 'L', 'M'; others are read as 'C'
  tString name;
  int32_t width = 0;  // characters
  int32_t decimals = 0;
  int32_t displayWidth = 0;  // column width in average characters
  tString title;
  tString description;
  tStrStr values;  // stored value and shown text pairs, each ended by '|'; empty: free input
  bool freeValue = false;
  bool readOnly = true;
  bool typeAhead = false;
  tBrowserField* kind = nullptr;  // counted
};

// Owner: its holders and every attached grid. Invariants: editingBrowser_ is the grid in edit
// mode (counted) or null; editedField_ is 0 exactly when no editor is open; startText_ is the
// trimmed value the open editor started with; a cell is written only when the editor's value
// differs from it (and from the editor's own substitute for a value it could not show).
class tXbaseBrowserClient : public tBrowserClient {
 public:
  static constexpr int32_t kClassId = 1090004;
  using pXbaseBrowserField_tCollect = tCollectOf<tXbaseBrowserField>;

  tXbaseBrowserClient();
  ~tXbaseBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // Added to the virtual table, in this order.
  virtual void AddField(tXbaseBrowserField* field);
  virtual void GetCellValue(int32_t record, int32_t field, tString& text) = 0;
  virtual bool SetCellValue(int32_t record, int32_t field, const tStr& text) = 0;
  virtual COLORREF GetReadOnlyColors(COLORREF& background);

  // tBrowserClient
  void DetachBrowser(tBrowser* browser) override;
  int32_t GetFieldCount() override { return fields_.Count(); }
  int32_t GetFieldAt(int32_t position) override { return position; }
  int32_t GetRowHeight(tBrowser*) override { return 0; }
  int32_t GetTitleHeight(tBrowser* browser) override;
  tString GetFieldTitle(int32_t field) override;
  tString GetFieldName(int32_t field) override;
  int32_t FindField(const tStr& name) override;
  tArea GetTitleSize(int32_t field, tBrowser* browser) override;
  tArea GetCellSize(int32_t field, tBrowser* browser) override;
  tArea GetColumnSize(int32_t field, tBrowser* browser) override;
  void DrawCell(int32_t record, int32_t field, const tRect& textArea, tBrowser* browser, tWindow* window,
                tPainter* painter) override;
  bool CanEditCell(int32_t record, int32_t field) override;
  bool IsCellMarked(int32_t, int32_t) override { return false; }
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  bool EndCellEdit(bool discard, bool leavingRecord) override;
  bool IsEditing(tBrowser* browser) override;
  bool IsEditingField(tBrowser* browser) override;
  void SetEditingBrowser(tBrowser* browser) override;
  void MoveCellEditor(const tRect& area) override;
  bool CanCut() override;
  bool CanCopy() override;
  bool CanPaste() override;
  bool CanClear() override;
  bool CanUndo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Clear() override;
  void Undo() override;
  bool BrowserGotFocus(int32_t record, int32_t field, tBrowser* browser) override;
  bool GetEditorColors(tEvent* event) override;

  tXbaseBrowserField* GetFieldDescription(int32_t field) { return fields_.At(field); }
  bool GetCellValueByName(int32_t record, const tStr& name, tString& text);
  void FocusCellEditor(int32_t field);  // -1: the edited field
  int32_t GetEditedRecord() const { return editedRecord_; }
  int32_t GetEditedField() const { return editedField_; }
  tBrowser* GetEditingBrowser() const { return editingBrowser_; }

 protected:
  pXbaseBrowserField_tCollect& Fields() { return fields_; }
  void RemoveAllFields();

 private:
  void DropEditingBrowser();
  // Whether the editor's value differs from the starting one, also in the kind's stored form.
  bool Differs(tBrowserField* kind, const tString& value);
  tEdit* OpenEditControl();  // the open editor's edit control, or null
  tFont* MeasuringFont(tBrowser* browser, tRef<tFont>& holder);

  tBrowser* editingBrowser_ = nullptr;  // counted
  int32_t editedRecord_ = -1;
  int32_t editedField_ = 0;
  tString startText_;
  tString workText_;
  // The open editor could not show the stored value and started on substituteText_ (trimmed,
  // in stored form) instead, which therefore counts as unchanged.
  bool substituted_ = false;
  tString substituteText_;
  tBrush* readOnlyBrush_ = nullptr;  // counted, made on demand
  pXbaseBrowserField_tCollect fields_;
};
