#pragma once
// tModelCompareDialog: the result of one comparison of the current model with another model (or
// with an archive of it). One row per compared object with its status and the action the merge
// is to take; the differing properties and members of the focused object, each with its own
// effective action; the two values of the focused property; and the commands over the whole
// result (the discrepancy report, a new build, the merge).
//
// Owner: the merge command builds it over a built comparison, runs it modally and destroys it.
// The dialog counts the comparison for its whole life; the actions the user chooses stay on the
// comparison's objects, which is what the merge reads.
// Invariants: rowObjects_[r-1] is the 1-based position in the result list of the object shown in
// object row r, and the rows are ordered by kind, then name (without regard to case); details_[r-1]
// says what detail row r shows of the object of the focused row; every row's last column is the
// action text of its (effective) action.

#include <cstdint>
#include <functional>
#include <vector>

#include "compare/dialog/discrepancy_dialog.h"
#include "compare/merge/merge_driver.h"
#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "reports/engine/report_jobs.h"

class tCheckBox;
class tEditLine;
class tGroupBox;
class tHeaderList;
class tCompareIgnoreChoices;
class tModelCompare;
class tModelCompareDialog;
class tModelCompareObject;
class tModelCompareProperty;
class tPushButton;
class tRadioButton;
class tTextBox;
template <class T>
class tCollectOf;

// What one detail row shows: a property of the object itself (no member list), a property of a
// member, or a member that differs as a whole (property 0).
class tModelCompareDetail : public tClassX {
 public:
  tModelCompareDetail(tCollectOf<tModelCompareObject>* memberList, int32_t memberPosition, int32_t property)
      : list(memberList), position(memberPosition), propertyIndex(property) {}

  tCollectOf<tModelCompareObject>* list;  // not counted: a member list of the row's object, or null
  int32_t position;                       // 1-based in list
  int32_t propertyIndex;                  // 1-based; 0 for a row of the whole member
};

// The two owner-drawn lists: each row's columns cut to the column widths, the action column in the
// colour of its action unless the row is selected.
class tCompObjectListBox : public tMultiListBox {
 public:
  tCompObjectListBox(const tRect& area, tModelCompareDialog* dialog);
  bool OnDrawItem(tEvent* event) override;

 private:
  tModelCompareDialog* dialog_;  // not counted: the list's own dialog, which counts the list
};

class tCompDetailListBox : public tMultiListBox {
 public:
  tCompDetailListBox(const tRect& area, tModelCompareDialog* dialog);
  bool OnDrawItem(tEvent* event) override;

 private:
  tModelCompareDialog* dialog_;  // not counted: the list's own dialog, which counts the list
};

class tModelCompareDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070066;
  static constexpr uint16_t kHelpTopic = 1440;

  // The seven action buttons, top down.
  enum tActionButton : int32_t {
    kAddToCurrent,
    kAddToCompared,
    kDeleteFromCurrent,
    kDeleteFromCompared,
    kModifyCurrent,
    kModifyCompared,
    kIgnore,
    kActionButtonCount
  };

  tModelCompareDialog(tWindow* parent, tModelCompare* compare);
  ~tModelCompareDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // Handlers.
  bool OnObjectSelected(tClassX* = nullptr, int32_t = 0);
  bool OnDetailSelected(tClassX* = nullptr, int32_t = 0);
  bool OnActionClicked(tClassX* sender, int32_t button);
  bool OnIgnoreAttribute(tClassX* = nullptr, int32_t = 0);
  bool OnCompare(tClassX* = nullptr, int32_t = 0);
  bool PrintDiscrepancyReport(tClassX* = nullptr, int32_t = 0);
  bool OnCheckAgain(tClassX* = nullptr, int32_t = 0);
  bool OnUpdate(tClassX* = nullptr, int32_t = 0);
  bool OnCloseButton(tClassX* = nullptr, int32_t = 0);

  // What the lists draw: the action of object row r and the effective action of detail row r, each
  // with the status whose action text it is; false outside the rows.
  bool ObjectRowAction(int32_t row, int32_t& status, int32_t& action) const;
  bool DetailRowAction(int32_t row, int32_t& status, int32_t& action) const;

  // The value as the user knows it: the caption paired with the stored value in the property's
  // value list (the current model's database system's META_VALUES template, else the meta
  // dictionary's VALUES); the value itself otherwise.
  tTmpStr GetDisplayValue(const tStr& kind, const tStr& property, const tStr& value) const;

  // What the tests look at.
  tModelCompare* Compare() const { return compare_; }
  const std::vector<int32_t>& RowObjects() const { return rowObjects_; }
  tCompObjectListBox* GetObjectList() const { return objects_; }
  tCompDetailListBox* GetDetailList() const { return details_; }
  tRadioButton* GetActionButton(int32_t button) const;  // null for a removed one
  tCheckBox* GetIgnoreBox() const { return ignore_; }
  tGroupBox* GetValueGroup() const { return valueGroup_; }
  tEditLine* GetCurrentValue() const { return currentValue_; }
  tEditLine* GetComparedValue() const { return comparedValue_; }
  tTextBox* GetComparedLabel() const { return comparedLabel_; }
  tPushButton* GetCompareButton() const { return compareButton_; }
  bool TablesWritten() const { return tablesWritten_; }
  tReportJob GetReportJob() const { return reportJob_; }

  // The windows and steps other subsystems build, installable (a test answers them): the
  // side-by-side view of two values (none: the discrepancy dialog), the discrepancy report (none:
  // the compare report), and the window that Update runs the merge into.
  struct tWindows {
    std::function<void(tModelCompareDialog& dialog, const tDiscrepancyTexts& texts)> compareValues;
    std::function<bool(tModelCompare& compare, bool& tablesWritten, tReportJob& job)> report;
    // The merge's window (the program's merge window, install_merge_window; a test's recorder),
    // owned by whoever made it and alive at least until the merge returns; null when it could not
    // be made, and Update changes nothing. None: Update changes nothing.
    std::function<tMergeWindowHost*(tModelCompare& compare)> mergeWindow;
  };
  static tWindows& Windows();

 private:
  tModelCompareObject* ObjectOfRow(int32_t row) const;  // 1-based; null outside
  tModelCompareObject* FocusedObject() const;           // of the focused selected row
  void FillObjectList();
  // Builds the comparison again with the same choices; the ignore choices given stay.
  void Rebuild(const tCompareIgnoreChoices* ignored);
  void FillDetailList(tModelCompareObject* object);
  tString ObjectRowText(const tModelCompareObject* object) const;
  tString DetailRowText(const tModelCompareDetail& detail) const;
  // The row's member (the focused object itself for its own properties) and property (null for a
  // whole-member row).
  tModelCompareObject* DetailMember(const tModelCompareDetail& detail) const;
  tModelCompareProperty* DetailProperty(const tModelCompareDetail& detail) const;
  int32_t DetailOwnAction(const tModelCompareDetail& detail) const;
  void UpdateActionButtons();
  void UpdateAttributePanel();
  void ReplaceDetailRow(int32_t row);
  // The property row that the focused object row and the focused detail row show; false when none.
  bool FocusedProperty(tModelCompareObject*& object, tModelCompareObject*& member,
                       tModelCompareProperty*& property) const;

  tModelCompare* compare_;  // counted
  std::vector<int32_t> rowObjects_;
  std::vector<tString> rowKeys_;  // sorted, without regard to case: where the next row goes
  std::vector<tModelCompareDetail> detailRows_;
  bool tablesWritten_ = false;
  tReportJob reportJob_ = 0;
  // Child windows, owned by the dialog (the two lists counted).
  tCompObjectListBox* objects_ = nullptr;
  tCompDetailListBox* details_ = nullptr;
  tHeaderList* objectHeader_ = nullptr;
  tHeaderList* detailHeader_ = nullptr;
  tRadioButton* actionButtons_[kActionButtonCount] = {};
  tCheckBox* ignore_ = nullptr;
  tGroupBox* valueGroup_ = nullptr;
  tTextBox* currentLabel_ = nullptr;
  tTextBox* comparedLabel_ = nullptr;
  tEditLine* currentValue_ = nullptr;
  tEditLine* comparedValue_ = nullptr;
  tPushButton* compareButton_ = nullptr;
};
