#pragma once
// tDalvoTableDescr: the base of the table descriptors of a model's dictionary: a one-to-many set
// over one dictionary table with a tag lock, renumbering of siblings and the look-ups every
// dictionary table answers in its own way.

#include <cstdint>

#include "foundation/one_to_many_descr.h"

// The rows of one parent (or a range of tag keys) of a dictionary table. While the tag lock is
// set SelectTag keeps the current tag; with renumbering on, DeleteAt renumbers the NUMBER field
// of the deleted record's siblings. Derived classes give the siblings of a record, the record of
// a name and a name not yet used.
class tDalvoTableDescr : public t1toManyDescr {
 public:
  tDalvoTableDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField, int32_t parentKey);
  tDalvoTableDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField, const tStr& parentKey);
  tDalvoTableDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField, const tStr& lower,
                   const tStr& upper);

  bool DeleteAt(int32_t record) override;
  bool SelectTag(const tStr& tagName) override;

  // A table descriptor over the records that share the record's parent (the set itself here).
  virtual tTableDescr* GetSiblings(int32_t record);
  virtual int32_t FindName(const tStr& name);
  virtual int32_t FindId(int32_t identifier);
  // A new string holding a name that no record uses yet (the name itself here).
  virtual tStringX* UniqueName(const tStr& name);

  // Keeps NUMBER at 1, 2, 3 ... in the set's order, first moving record (when >= 1) to position.
  void Renumber(int32_t numberField, int32_t record, int32_t position);

  bool tagLocked = false;
  bool renumbering = true;
};
