#pragma once
// tDataObjectsTypeDescr and tDataObjectTypeDescr: the user-defined data types of a model (table
// DDOTP): object types with elements, array and table types; the type references of the choice
// lists; the checks and repairs of a type's uses before it is deleted; attribute id paths.

#include <cstdint>
#include <functional>

#include "dictionary/objects/object_table.h"

class tDataModel;
class tDomainDescr;
class tNumList;
class tStringList;

// A data object type in a choice list is its IDENTIFIER plus this offset; stored fields hold the
// plain IDENTIFIER with IS_OBJECT "T".
inline constexpr int32_t OBJECT_TYPE_REF_OFFSET = 0x100000;

inline bool is_object_type_ref(int32_t value) {
  return value > OBJECT_TYPE_REF_OFFSET;
}
inline int32_t object_type_ref_to_id(int32_t value) {
  return value - OBJECT_TYPE_REF_OFFSET;
}
inline int32_t object_type_id_to_ref(int32_t identifier) {
  return identifier + OBJECT_TYPE_REF_OFFSET;
}

// Object type codes of OBJ_TYPE and element kind codes of ELEM_TYPE.
enum : int32_t { kObjTypeObject = 1, kObjTypeArray = 2, kObjTypeTable = 3 };
enum : int32_t { kElemAttribute = 1, kElemProcedure = 2, kElemFunction = 3 };

// The choice of a replacement type for the users of a type being deleted (the "Alternate
// Domain" dialog): the position (0-based) chosen among the names, or -1 when cancelled. The
// program installs the dialog; without one the choice is cancelled.
using tAlternateTypeChooser = std::function<int32_t(tStringList& names)>;
tAlternateTypeChooser set_alternate_type_chooser(tAlternateTypeChooser chooser);

// Does an attribute id path ("12|34|") hold the element as a whole component? lastComponent
// tells whether that component ends the path (or, in a list of paths, its path).
bool attr_path_holds(const tStr& path, int32_t elementId, bool& lastComponent);

// One data object type: a record of the model's DDOTP table. Made by tDataObjectsTypeDescr's
// GetItem or tDataModel::GetDataObjectTypeById; the caller owns it.
class tDataObjectTypeDescr : public tObjectRecordDescr {
 public:
  tDataObjectTypeDescr(tDataModel* model, int32_t record);

  // The base write; a NAME write empties the model's type lists and tells the tree panes.
  bool PutField(const tStr& text, int32_t field) override;

  tTmpStr GetPhysicalName() { return PhysicalName(); }
  tTmpStr GetOwner() { return Owner(); }
  int32_t GetNumber() { return Long("NUMBER"); }
  int32_t GetLen() { return Long("LEN"); }
  int32_t GetDec() { return Long("DEC"); }
  int32_t GetTypeId() { return Long("I_TYPE"); }
  int32_t GetArraySize() { return Long("ARRAY_SIZE"); }
  bool IsObject() { return Flag("IS_OBJECT"); }
  tTmpStr GetCode();  // as stored
  int32_t GetObjType();
  // A data object type has no base type.
  int32_t GetBaseTypeId() { return 0; }

  // The identifiers of the type's attributes go into the list; their use code (see
  // tDataObjectsTypeDescr::FindElementUse), 0 for a type without attributes.
  int32_t FindUseOfElements(tNumList& elementIds);
  // 0 when the type is unused; else the type reference chosen as replacement, or -1 when the
  // choice was cancelled.
  int32_t ReassignUsers();
  // Points the fields, attributes and array or table types that use this type to the type
  // reference; changed is set when a field was retyped.
  void RetypeFields(int32_t typeRef, bool& changed);
  // One attribute or array/table type given the new type (a plain identifier).
  void RetypeUser(tDescriptor* user, int32_t newType, bool isObject, tDomainDescr* domain);

  // The type, then its base types (new list; the caller owns it).
  tNumList* GetTypeChain();
  // One path per leaf attribute under the type, depth first, each after the prefix.
  void CollectAttrPaths(tStringList& paths, bool indexableOnly, const tStr& prefix);
  // The path of a dotted name, as far as the names resolve.
  tTmpStr ResolveAttrPath(const tStr& dottedName);
  bool IsAttrPathValid(const tStr& path);

 private:
  void CollectAttrPaths(tStringList& paths, bool indexableOnly, const tStr& prefix, tNumList& branch);
};

// All data object types of the model in identifier order (tag DDOTPID), or in NUMBER order (tag
// DDOTPNUM). Keeps the type reference lists until a change empties them.
class tDataObjectsTypeDescr : public tObjectTableDescr {
 public:
  tDataObjectsTypeDescr(tDataModel* model, bool numberOrder);

  bool DeleteAt(int32_t record) override;  // with the type's elements
  int32_t Append() override;               // identifier of kind 23, defaults, next NUMBER
  tDescriptor* GetItem(int32_t record) override;

  // "<reference>\t<name>\t" of every type (of the object types only); no "None" entry.
  const tString& GetTypeRefList();
  const tString& GetBasicTypeRefList();
  void ClearTypeRefLists();

  // True when a field, attribute or array/table type uses the type; keyUse is set when a key
  // field does.
  bool IsTypeUsed(int32_t typeId, bool& keyUse);
  // 0 unused; 1 used in a way that forbids removal; 2 only as the last component of foreign-key
  // paths; 4 only as the last component of key paths; 6 both.
  int32_t FindElementUse(const tNumList& elementIds, bool checkKeys, bool lastComponent, int32_t typeId);
  // Takes (with deleteMembers) the index members whose path holds a listed element out of their
  // indexes and rebuilds the indexes concerned.
  void RemoveElementsFromIndexes(const tNumList& elementIds, bool deleteMembers, int32_t typeId);

 private:
  tTmpStr BuildTypeRefList(bool objectTypesOnly);

  tString typeRefList_;       // "" until built
  tString basicTypeRefList_;  // "" until built
};
