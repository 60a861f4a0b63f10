#pragma once
// tSequencesDescr and tSequenceDescr: the model's sequences (DDSEQ), which fields draw their
// values from (DDFLD.I_SEQUENCE).

#include <cstdint>

#include "dictionary/objects/object_table.h"

class tDataModel;

// One DDSEQ row. Made by tSequencesDescr::GetItem (the caller owns it); sees later writes.
class tSequenceDescr : public tObjectRecordDescr {
 public:
  tSequenceDescr(tDataModel* model, int32_t record);

  // A successful write of NAME empties the model's cached sequence list and tells the agent.
  bool PutField(const tStr& text, int32_t field) override;

  tTmpStr GetPhysicalName() { return PhysicalName(); }
  tTmpStr GetOwner() { return Owner(); }
};

// All rows of DDSEQ in identifier order (tag DDSEQID); names sought on DDSEQNAM. The model
// caches one (tDataModel::GetSequencesDescr), whose id/name list feeds the choice lists.
class tSequencesDescr : public tObjectTableDescr {
 public:
  explicit tSequencesDescr(tDataModel* model);

  tDescriptor* GetItem(int32_t record) override;  // a new tSequenceDescr; null for record < 0
  int32_t Append() override;                      // a row with a new identifier; -1 on failure
  // Deletes the row, clears I_SEQUENCE in the fields that used it and tells the agent.
  bool DeleteAt(int32_t record) override;
};
