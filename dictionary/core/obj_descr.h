#pragma once
// tObjDescr: the base of the descriptors of one model object that is created, edited and
// deleted as a whole; fill_record_defaults, the defaults fill of every new dictionary record.

#include <cstdint>

#include "dictionary/core/ref_descr.h"

class tDataModel;
class tDataModelAgent;
class tXbTable;

// A composite over the object's records that also holds its model (counted) and adds the life
// cycle of an object. Derived classes give the components, Insert, Commit, Delete and Validate.
class tObjDescr : public tRefDescr {
 public:
  static constexpr int32_t kClassId = 200020009;

  tObjDescr(int32_t componentCount, tDataModel* model);
  ~tObjDescr() override;
  int32_t ClassId() const override { return kClassId; }

  // Stores a new object: identifier, defaults, creation data.
  virtual bool Insert() = 0;
  // Applies the consequences of writes to related objects and tells the model agent.
  virtual bool Commit() = 0;
  // Deletes the object with what depends on it.
  virtual bool Delete() = 0;
  // Null when valid, else a new error text (count 0; the caller takes it). With deleteInvalid
  // an invalid object deletes itself first.
  virtual tStringX* Validate(bool deleteInvalid) = 0;
  virtual void FillDefaults();

  tDataModel* GetModel() const { return model_; }
  tDataModelAgent* GetAgent() const;

 private:
  tDataModel* model_;  // counted reference
};

// Writes the meta-dictionary defaults into the fields of the record's first component whose
// CATEGORY is "U" or "M"; a "%d" in a default becomes the record's IDENTIFIER. With a table
// handle, the filled record image is cached, and the next call with the same handle copies the
// cached image over the handle's current record instead.
void fill_record_defaults(tDescriptor* record, tDataModel* model, tXbTable* table);
// Forgets the cached handle and image.
void clear_record_defaults_cache();
