#pragma once
// tModifyDomainDialog: a changed attribute of a domain carried into the fields that use it. It
// lists those fields with their current value of the attribute, the designer chooses which of
// them take the new value, and OK writes it into the chosen ones. In type mode (the domain's
// type changes) it only shows the fields concerned, all chosen, as a confirmation; its caller
// then changes the type itself.

#include <cstdint>

#include "dialogs/list_selection_dialog.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tDataModel;
class tDescriptor;
class tEntityFieldsDescr;
class tMultiListBox;
class tPushButton;

// Owner: its runner. Holds the model and the domain record by counted reference while it lives;
// the fields descriptor is read while the dialog is built only.
// Invariants: fieldIds_ holds the identifier of list item n at index n - 1; samePositions_ the
// 1-based positions of the items whose field had the domain's current value.
class tModifyDomainDialog : public tListSelectionDialog {
 public:
  static constexpr uint16_t kHelpTopic = 620;

  tModifyDomainDialog(tWindow* parent, tDataModel* model, tDescriptor* domain, const tStr& attribute,
                      const tStr& newValue, tEntityFieldsDescr* fields, bool typeMode, bool numeric);
  ~tModifyDomainDialog() override;

  // The TITLE of the attribute's column in the meta dictionary; the attribute itself when the
  // record has no such column.
  static tTmpStr AttributeTitle(tDescriptor* record, const tStr& attribute);
  // The text shown for a stored value of the record's attribute: the title of a default or rule
  // for I_DEFAULT and I_RULE, "Yes" or "No" for a logical column, the label of a coded value
  // (the meta VALUES list), else the value itself.
  static tTmpStr DisplayValue(tDataModel* model, tDescriptor* record, const tStr& attribute,
                              const tStr& value);

  bool IsTypeMode() const { return typeMode_; }
  tMultiListBox* GetList() const { return list_; }
  tTextBox* GetCurrentText() const { return currentText_; }
  tTextBox* GetNewText() const { return newText_; }
  tTextBox* GetAttributeText() const { return attributeText_; }
  tPushButton* GetSelectButton(int32_t index) const {
    return selectButtons_[index];
  }  // all, same, none, invert
  const tNumList& GetFieldIds() const { return fieldIds_; }
  tPushButton* GetOk() const { return ok_; }

  bool OnSelect(tClassX*, int32_t);
  bool OnSelectSame(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

 private:
  void FillList(tEntityFieldsDescr* fields);

  tDataModel* model_;    // counted
  tDescriptor* domain_;  // counted
  tString attribute_;
  tString newValue_;      // trimmed
  tString currentValue_;  // the domain's, trimmed
  tNumList fieldIds_{false};
  tNumList samePositions_{false};
  bool typeMode_;
  bool numeric_;
  tMultiListBox* list_ = nullptr;
  tTextBox* attributeText_ = nullptr;
  tTextBox* currentText_ = nullptr;
  tTextBox* newText_ = nullptr;
  tPushButton* selectButtons_[4] = {};
  tPushButton* ok_ = nullptr;
};
