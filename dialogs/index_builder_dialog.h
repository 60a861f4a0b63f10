#pragma once
// tIndexBuilderDialog: "Index Constructor", the key of one index built column by column. The
// available columns of the index's entity stand on the left, the index columns in key order on
// the right; in xBase mode each column carries the conversions that turn it into a string of the
// key expression (STR, BINTOC, DTOS, SUBSTR, UPPER, NVL ...), in SQL mode only a prefix length
// and its direction. The dialog writes nothing until Store, which its caller runs after the
// dialog was accepted.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "gui/dialog.h"
#include "model/index_field.h"

class tCheckBox;
class tDataModel;
class tEditComboBox;
class tEditLine;
class tGroupBox;
class tIndexDescr;
class tListBox;
class tPushButton;
class tRadioButton;
class tSortableListBox;
struct tListMove;

// One candidate column of the index's entity: the index member it stands for with its
// conversion settings, and what the dialog needs beside them. The available and the index
// columns share one object, so a column taken out of the key and put back keeps its settings and
// the member row it came from.
struct tIndexBuilderColumn {
  tRef<tIndexField> element;
  int32_t relationId = 0;  // the index's relationship when the field was migrated through it
  bool key = false;        // part of the primary key (for an attribute: the field with it)
};

// Owner: its runner, like every dialog. Holds the model by counted reference while it lives.
// Invariants: every index column is one of the available columns, each at most once; the
// Expression line shows the key built from the index columns as they stand; the conversion
// controls exist only in xBase mode, "Descending Order" only where the database system orders
// columns one by one.
class tIndexBuilderDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070007;
  static constexpr uint16_t kHelpTopic = 440;

  tIndexBuilderDialog(tWindow* parent, tDataModel* model);
  ~tIndexBuilderDialog() override;
  int32_t ClassId() const override { return kClassId; }

  // Fills the dialog from the index; false when the index or its entity is not found.
  bool Load(tDataModel* model, int32_t indexId);
  // Writes the key built here into the index, its members and the flags of its entity and
  // relationship; primaryChanged is set when the index became its entity's primary index.
  // False when the index is not found or a row could not be written.
  bool Store(tDataModel* model, int32_t indexId, bool& primaryChanged);

  // Handlers of the controls.
  bool OnPrimaryClicked(tClassX*, int32_t);
  bool OnForeignClicked(tClassX*, int32_t);
  bool OnAvailableSelected(tClassX*, int32_t);
  bool OnAdd(tClassX*, int32_t);
  bool OnRemove(tClassX*, int32_t);
  bool OnColumnSelected(tClassX*, int32_t);
  void OnColumnMoved(tSortableListBox* list, tListMove& move);
  bool OnConversionChanged(tClassX*, int32_t value);
  bool OnOk(tClassX*, int32_t);

  // What the dialog holds and shows, for its caller and its tests.
  bool IsXbaseMode() const { return xBase_; }
  const std::vector<std::shared_ptr<tIndexBuilderColumn>>& AvailableColumns() const { return available_; }
  const std::vector<std::shared_ptr<tIndexBuilderColumn>>& IndexColumns() const { return columns_; }
  tTmpStr GetExpression();
  tListBox* GetAvailableList() const { return availableList_; }
  tSortableListBox* GetIndexList() const { return indexList_; }
  tEditLine* GetExpressionLine() const { return expression_; }
  tCheckBox* GetPrimaryBox() const { return primaryBox_; }
  tCheckBox* GetForeignBox() const { return foreignBox_; }
  tTextBox* GetEntityText() const { return entityText_; }
  tTextBox* GetRelationText() const { return relationText_; }
  tPushButton* GetAddButton() const { return addButton_; }
  tPushButton* GetRemoveButton() const { return removeButton_; }
  tPushButton* GetOkButton() const { return okButton_; }
  tCheckBox* GetDescendingBox() const { return descending_; }
  // The conversion controls (null in SQL mode).
  struct tConversionControls {
    tGroupBox* groups[5] = {};  // Logical, Date, Numeric, String, Null
    tCheckBox* iif = nullptr;
    tRadioButton* dtos = nullptr;
    tRadioButton* dtoc = nullptr;
    tRadioButton* ttoc = nullptr;
    tRadioButton* dateNone = nullptr;
    tRadioButton* str = nullptr;
    tEditLine* strLength = nullptr;
    tEditLine* strDecimals = nullptr;
    tRadioButton* binToC = nullptr;
    tEditComboBox* binToCSize = nullptr;
    tRadioButton* numericNone = nullptr;
    tCheckBox* subStr = nullptr;
    tEditLine* subStrStart = nullptr;
    tEditLine* subStrLength = nullptr;
    tCheckBox* padR = nullptr;
    tEditLine* padRFill = nullptr;
    tEditLine* padRLength = nullptr;
    tCheckBox* left = nullptr;
    tEditLine* leftLength = nullptr;
    tCheckBox* upper = nullptr;
    tCheckBox* lower = nullptr;
    tCheckBox* nvl = nullptr;
    tEditLine* nvlExpression = nullptr;
  };
  const tConversionControls& Conversions() const { return conversions_; }

  // Why the key text could not be stored as the index's key: longer than the dictionary's
  // INDEX_KEY column, or not read back unchanged by the index parser against the index's
  // entity. Empty when it can (an empty key always can); else the warning's text.
  static std::string KeyProblem(tIndexDescr& index, tDataModel* model, const tStr& key);

 private:
  void BuildConversionControls();
  void RemoveConversionControls();
  void RemoveDescendingBox();
  void BuildCandidates(tDataModel* model, int32_t entityId);
  void RefreshLists();
  void BuildExpression();
  void UpdateControls();
  void ShowColumn(tIndexBuilderColumn* column);
  void StoreColumn(tIndexBuilderColumn* column);
  tIndexBuilderColumn* SelectedColumn();
  bool IsSingle() const { return columns_.size() == 1; }
  int32_t IndexPosition(const tIndexBuilderColumn* column) const;      // from 1, 0 when none
  int32_t AvailablePosition(const tIndexBuilderColumn* column) const;  // from 1, 0 when none
  bool AskConfirmation(uint32_t textId);
  // A control's area in pixels relative to its group box, from dialog units relative to it.
  tRect InGroup(int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  }

  tDataModel* model_;  // counted
  std::vector<std::shared_ptr<tIndexBuilderColumn>> available_;
  std::vector<std::shared_ptr<tIndexBuilderColumn>> columns_;
  bool wasPrimary_ = false;
  int32_t indexId_ = 0;
  int32_t relationId_ = 0;
  int32_t migratedCount_ = 0;
  bool busy_ = false;
  bool xBase_ = true;
  bool notNormal_ = false;
  bool perColumnOrder_ = true;

  tGroupBox* infoGroup_ = nullptr;
  tTextBox* entityText_ = nullptr;
  tTextBox* relationText_ = nullptr;
  tCheckBox* primaryBox_ = nullptr;
  tCheckBox* foreignBox_ = nullptr;
  tEditLine* expression_ = nullptr;
  tGroupBox* availableGroup_ = nullptr;
  tListBox* availableList_ = nullptr;
  tPushButton* addButton_ = nullptr;
  tPushButton* removeButton_ = nullptr;
  tGroupBox* columnsGroup_ = nullptr;
  tSortableListBox* indexList_ = nullptr;
  tCheckBox* descending_ = nullptr;  // null once removed
  tPushButton* okButton_ = nullptr;
  tPushButton* cancelButton_ = nullptr;
  tPushButton* helpButton_ = nullptr;
  tConversionControls conversions_;
};

// Runs the constructor on the index as its browser does: filled from the index, run modally, and
// on acceptance stored. Answers 1 when the key was stored, 0 when the user cancelled (or the
// index is not found); primaryChanged as Store sets it.
int32_t run_index_builder(tWindow* owner, tDataModel* model, int32_t indexId, bool& primaryChanged);
