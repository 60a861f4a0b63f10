#pragma once
// tTspsDescr and tTspDescr: the model's table spaces (TYPE "P") and storage entries (TYPE "G")
// in one table DDTSP, referred to by I_TSPACE and I_STORAGE of entities, indexes and alternate
// keys.

#include <cstdint>

#include "dictionary/objects/object_table.h"

class tDataModel;

// One DDTSP row. A successful write of NAME tells the agent of the added or renamed entry.
class tTspDescr : public tObjectRecordDescr {
 public:
  tTspDescr(tDataModel* model, int32_t record);

  bool PutField(const tStr& text, int32_t field) override;

  tTmpStr GetPhysicalName() { return PhysicalName(); }
  bool IsTableSpace() { return Text("TYPE").Compare("P") == 0; }
  // True when an entity, index or alternate key refers to the entry.
  bool IsUsed();
};

// The entries of one TYPE (tag DDTSPTYP, the text itself the key), or with an empty type all
// entries in identifier order; the model keeps the latter (tDataModel::GetTspsDescr).
class tTspsDescr : public tObjectTableDescr {
 public:
  tTspsDescr(tDataModel* model, const tStr& type);

  tDescriptor* GetItem(int32_t record) override;  // a new tTspDescr; null for record < 0
  int32_t Append() override;                      // a row of the set's TYPE with a new identifier
  // Deletes the row, clears the references to it and tells the agent.
  bool DeleteAt(int32_t record) override;
  // Only within one TYPE (tag DDTSPNAM); the set of all entries answers -1.
  int32_t FindName(const tStr& name) override;
  // The record of the entry, sought over all entries whatever the set's TYPE.
  int32_t FindId(int32_t identifier) override;
};
