#pragma once
// tDataObjectsTypesDialog ("User Defined Types"): the model's data object types (object types,
// varrays and nested tables) and the elements of the object types, with their body code. Every
// change is written as soon as the sub-dialog that makes it is confirmed; "&Close" stores a
// changed order of the types and lets the diagrams show the entities that changed. Beside it the
// services the element dialog shares: the display text of a data type, the use of an element in
// keys and foreign-key paths, and the carrying of an attribute's new type into the foreign keys
// that inherited it.

#include <cstdint>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tObjectTypesDialog;
class tDataObjectTypeDescr;
class tDataObjectTypeElDescr;
class tErd;
class tHeaderList;
class tPushButton;
class tSortableListBox;
struct tListMove;

// The NAME of the data object type with the object flag (empty when missing); otherwise the base
// type's SQL name, with "(" length, "," decimals and ")" as far as the type lets them be set (empty
// for an unknown base type).
tTmpStr data_type_text(tDataModel* model, int32_t typeId, bool isObject, int32_t length, int32_t decimals);

// The use code of elements (under the wait cursor): 0 unused; 1 used where it cannot change
// (prefix off: anywhere in a foreign-key path or, with checkFields, in a key field's key
// attributes; prefix on: inside such a path, not as its last component); with prefix on, 2 when
// a foreign-key path ends with it, 4 added when a key field's path does.
int32_t elements_use(tDataModel* model, const tNumList& elementIds, bool checkFields, bool prefix);
int32_t element_use(tDataModel* model, int32_t elementId, bool checkFields, bool prefix);

// The fields whose foreign-key links end with the attribute take the new base type, length and
// decimals where they still carry the attribute's current ones; each changed field's entity is
// queued as changed. True when a field changed.
bool propagate_to_foreign_keys(tDataModel* model, tDataObjectTypeElDescr* attribute, int32_t typeRef,
                               int32_t length, int32_t decimals);

// Owner: its runner (released after its run by itself). Holds the model and the diagram counted
// while it lives. Invariants: typeIds_ holds the IDENTIFIER of each row of the types list,
// position n - 1 for row n; elementIds_ likewise for the Elements list (0 for the one row of a
// varray or nested table).
class tDataObjectsTypesDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070062;
  static constexpr uint16_t kHelpTopic = 1461;

  // typeId: the type selected first (0: the first row).
  tDataObjectsTypesDialog(tWindow* parent, tDataModel* model, tErd* diagram, int32_t typeId);
  ~tDataObjectsTypesDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  tTmpStr GetTypeRowText(tDataObjectTypeDescr* type);
  tTmpStr GetElementRowText(tDataObjectTypeElDescr* element);
  // The one element row of a varray or nested table.
  tTmpStr GetCollectionRowText(tDataObjectTypeDescr* type);

  void UpdateAll();
  void UpdateElementButtons();

  bool OnTypeSelected(tClassX*, int32_t);
  bool OnElementSelected(tClassX*, int32_t);
  bool OnNewType(tClassX*, int32_t);
  bool OnDeleteType(tClassX*, int32_t);
  bool OnEditType(tClassX*, int32_t);
  bool OnBody(tClassX*, int32_t);
  bool OnNewElement(tClassX*, int32_t);
  bool OnDeleteElement(tClassX*, int32_t);
  bool OnEditElement(tClassX*, int32_t);
  using tDialog::OnClose;
  bool OnClose(tClassX*, int32_t);  // "&Close"
  void OnTypeMoved(tSortableListBox* list, tListMove& move);
  void OnElementMoved(tSortableListBox* list, tListMove& move);

  void StoreType(tDataObjectTypeDescr* type, const tStr& name, int32_t category, int32_t arraySize,
                 const tStr& owner);
  void StoreElement(tDataObjectTypeElDescr* element, const tStr& name, int32_t category, int32_t typeRef,
                    int32_t length, int32_t decimals, const tStr& spec, bool member, bool ref);

  // The element dialog's services.
  void PropagateToForeignKeys(tDataObjectTypeElDescr* attribute, int32_t typeRef, int32_t length,
                              int32_t decimals);
  int32_t GetElementUse(int32_t elementId, bool checkFields, bool prefix);
  int32_t GetElementsUse(const tNumList& elementIds, bool checkFields, bool prefix);

  tSortableListBox* GetTypeList() const { return typeList_; }
  tSortableListBox* GetElementList() const { return elementList_; }
  // The types group's buttons New, Delete, Edit, Body; the Elements group's New, Delete, Edit.
  tPushButton* GetTypeButton(int32_t index) const { return typeButtons_[index]; }
  tPushButton* GetElementButton(int32_t index) const { return elementButtons_[index]; }
  tPushButton* GetCloseButton() const { return close_; }
  const tNumList& GetTypeIds() const { return typeIds_; }
  const tNumList& GetElementIds() const { return elementIds_; }
  bool IsOrderChanged() const { return orderChanged_; }
  bool AreEntitiesChanged() const { return entitiesChanged_; }

 private:
  // The type of the selected row (new; null without a selection or when it is gone).
  tDataObjectTypeDescr* SelectedType();
  void RemoveElementsFromIndexes(const tNumList& elementIds);
  void RemoveElementFromIndexes(int32_t elementId);
  void MarkForeignKeyEntitiesChanged(int32_t elementId);
  void RenumberElements();
  void QueueEntity(int32_t entityId);
  // Takes the row out of the list and the ids and selects the row at its place or the last one.
  static void RemoveRow(tSortableListBox* list, tNumList& ids, int32_t position);

  tDataModel* model_;  // counted
  tErd* diagram_;      // counted; may be null
  tNumList typeIds_{false};
  tNumList elementIds_{false};
  bool orderChanged_ = false;
  bool entitiesChanged_ = false;
  tSortableListBox* typeList_ = nullptr;     // counted
  tSortableListBox* elementList_ = nullptr;  // counted
  tHeaderList* typeHeader_ = nullptr;
  tHeaderList* elementHeader_ = nullptr;
  tPushButton* typeButtons_[4] = {};
  tPushButton* elementButtons_[3] = {};
  tPushButton* close_ = nullptr;
};

// Runs "User Defined Types" for the model, releasing it afterwards; 1 when it was closed with
// "&Close".
int32_t run_data_objects_types_dialog(tWindow* parent, tDataModel* model, tErd* diagram, int32_t typeId);
// The agent's side of the dialog: runs it over the main frame (one for the program's run).
tObjectTypesDialog* data_objects_types_runner();
