#pragma once
// tDotEditDialog ("User Defined Type") and tDotElementEditDialog ("Attribute/Method
// Specification"): the values of one data object type and of one element of a type, checked on
// "O&K" and read back by the user-defined types dialog, which writes the dictionary. The element
// dialog also edits the element type of an array or table type, and guards attributes that keys
// and foreign keys inherit.

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;
class tComboBox;
class tDataModel;
class tDataObjectTypeDescr;
class tDataObjectTypeElDescr;
class tDataObjectsTypesDialog;
class tEditLine;
class tPushButton;
class tRadioButton;

// The catalog text filled with the name, shown in an information box, or asked as a Yes/No
// question with Yes the default (true on Yes): the boxes of the user-defined types dialogs.
void inform_with_name(uint32_t textId, const tStr& name = "");
bool ask_with_name(uint32_t textId, const tStr& name);

// A number as the dialogs read it from a field: a leading, optionally signed decimal number;
// anything else counts as 0.
int32_t leading_number(const tStr& text);

// Owner: its runner. Holds the model and the type (null for a new type) counted while it lives.
class tDotEditDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070063;
  static constexpr uint16_t kHelpTopic = 1463;

  tDotEditDialog(tWindow* parent, tDataModel* model, tDataObjectTypeDescr* type);
  ~tDotEditDialog() override;
  int32_t ClassId() const override { return kClassId; }

  // Category 1 object, 2 varray, 3 nested table; the varray size (0 for an empty field); the
  // owner as typed. The result: the name as typed.
  tTmpStr GetValues(int32_t& category, int32_t& arraySize, tString& owner);

  bool OnCategoryChanged(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

  tEditLine* GetNameField() const { return name_; }
  tEditLine* GetOwnerField() const { return owner_; }
  tEditLine* GetSizeField() const { return size_; }
  tRadioButton* GetCategoryButton(int32_t category) const { return categories_[category - 1]; }
  tPushButton* GetOk() const { return ok_; }

 private:
  int32_t Category();

  tDataModel* model_;           // counted
  tDataObjectTypeDescr* type_;  // counted; null for a new type
  tEditLine* name_ = nullptr;
  tEditLine* owner_ = nullptr;
  tEditLine* size_ = nullptr;
  tRadioButton* categories_[3] = {};
  tPushButton* ok_ = nullptr;
};

// Owner: its runner. Holds the model, the type, the element (null for a new element and for the
// element type of an array or table type) and the opening dialog counted while it lives.
// Invariant: references_ and names_ hold the entries the type list offers, position by position
// (the list shows them while "Attribute" is ticked); the remembered reference, length and
// decimals are the values shown for the current type choice.
class tDotElementEditDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070064;
  static constexpr uint16_t kHelpTopic = 1462;

  tDotElementEditDialog(tWindow* parent, tDataModel* model, tDataObjectTypeDescr* type,
                        tDataObjectsTypesDialog* owner, tDataObjectTypeElDescr* element);
  ~tDotElementEditDialog() override;
  int32_t ClassId() const override { return kClassId; }

  // The name as typed; for an attribute with an entry chosen its type reference, length,
  // decimals and ref flag (0 when no entry is chosen); for a method the parameter text and the
  // member flag. The result: 3 function, 2 procedure, else 1.
  int32_t GetValues(tString& name, int32_t& typeRef, int32_t& length, int32_t& decimals, bool& ref,
                    tString& spec, bool& member);

  bool OnCategoryChanged(tClassX*, int32_t);
  bool OnTypeChanged(tClassX*, int32_t);
  bool OnLenChanged(tClassX*, int32_t);
  bool OnDecChanged(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

  tEditLine* GetNameField() const { return name_; }
  tRadioButton* GetCategoryButton(int32_t category) const { return categories_[category - 1]; }
  tComboBox* GetTypeList() const { return typeList_; }
  tEditLine* GetLenField() const { return len_; }
  tEditLine* GetDecField() const { return dec_; }
  tCheckBox* GetRefBox() const { return ref_; }
  tEditLine* GetSpecField() const { return spec_; }
  tCheckBox* GetStaticBox() const { return static_; }
  tPushButton* GetOk() const { return ok_; }
  const std::vector<int32_t>& GetReferences() const { return references_; }

 private:
  int32_t Category();
  bool IsObjectType();
  void FillTypeList();
  // The reference of the chosen entry; 0 when none is chosen.
  int32_t ChosenReference();
  // Step 4 of the checks: false when the change of an attribute's type is refused.
  bool CheckTypeChange();

  tDataModel* model_;                // counted
  tDataObjectTypeDescr* type_;       // counted
  tDataObjectsTypesDialog* owner_;   // counted; may be null
  tDataObjectTypeElDescr* element_;  // counted; may be null
  std::vector<int32_t> references_;  // the type list's references
  std::vector<tString> names_;       // and their names
  int32_t typeRef_ = 0;
  int32_t length_ = 0;
  int32_t decimals_ = 0;
  bool filling_ = false;  // no remembering while the dialog writes the fields itself
  tEditLine* name_ = nullptr;
  tRadioButton* categories_[3] = {};
  tComboBox* typeList_ = nullptr;
  tEditLine* len_ = nullptr;
  tEditLine* dec_ = nullptr;
  tCheckBox* ref_ = nullptr;
  tEditLine* spec_ = nullptr;
  tCheckBox* static_ = nullptr;
  tPushButton* ok_ = nullptr;
};
