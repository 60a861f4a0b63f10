#pragma once
// tDataObjectsTypeElDescr and tDataObjectTypeElDescr: the elements of a model's data object
// types (table DDOTL): attributes, which carry data, and function and procedure elements; the
// shown form of attribute id paths.

#include <cstdint>

#include "dictionary/objects/object_table.h"

class tDataModel;
class tNumList;

// One element: a record of the model's DDOTL table. Made by tDataObjectsTypeElDescr::GetItem or
// tDataModel::GetDataObjectTypeElById; the caller owns it.
class tDataObjectTypeElDescr : public tObjectRecordDescr {
 public:
  tDataObjectTypeElDescr(tDataModel* model, int32_t record);

  int32_t GetObjectId() { return Long("I_OBJECT"); }
  int32_t GetNumber() { return Long("NUMBER"); }
  int32_t GetElemType();
  int32_t GetTypeId() { return Long("I_TYPE"); }
  int32_t GetLen() { return Long("LEN"); }
  int32_t GetDec() { return Long("DEC"); }
  bool IsObject() { return Flag("IS_OBJECT"); }
  tTmpStr GetSpec();  // as stored
  bool IsMember() { return Flag("MEMBER"); }
  bool IsRef() { return Flag("REF"); }
};

// The elements of one type in NUMBER order (key I_OBJECT, tag DDOTLOBJ), all elements in
// identifier order for type 0, or (filter on) the elements of a type and its base types.
// Holds its model by counted reference and, with the filter on, the list of the types.
class tDataObjectsTypeElDescr : public tObjectTableDescr {
 public:
  tDataObjectsTypeElDescr(tDataModel* model, int32_t typeId);
  // The elements of the type and its base types (filter on).
  tDataObjectsTypeElDescr(int32_t typeId, tDataModel* model);
  ~tDataObjectsTypeElDescr() override;

  int32_t First() override;
  int32_t Last() override;
  int32_t Append() override;  // identifier of kind 24, defaults, next NUMBER within the type
  tDescriptor* GetItem(int32_t record) override;
  int32_t FindName(const tStr& name) override;

  // The next element of the set (in the filter with the filter on); -1 at the end.
  int32_t NextElement(int32_t record);
  // The element names of the path joined by "."; missing elements are left out.
  tTmpStr GetAttrPathName(const tStr& path);

  int32_t GetTypeId() const { return typeId_; }

 private:
  bool InFilter(int32_t record);
  int32_t NextInFilter(int32_t record);
  int32_t PrevInFilter(int32_t record);

  int32_t typeId_;
  bool filtered_ = false;
  tNumList* types_ = nullptr;  // counted reference; with the filter on
};
