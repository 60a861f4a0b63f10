#pragma once
// tArchivesDescr and tArchiveDescr: the model's archive list (DDARC): one row per archive file
// of the model, without identifiers.

#include <cstdint>

#include "dictionary/objects/object_table.h"

class tDataModel;

// One DDARC row.
class tArchiveDescr : public tObjectRecordDescr {
 public:
  tArchiveDescr(tDataModel* model, int32_t record);

  tTmpStr GetFile() { return Text("FILE"); }
  tTmpStr GetComments() { return Text("COMMENTS"); }
};

// All rows of DDARC by file name (tag DDARCNAM); names sought on it with FILE.
class tArchivesDescr : public tObjectTableDescr {
 public:
  explicit tArchivesDescr(tDataModel* model);

  tDescriptor* GetItem(int32_t record) override;  // a new tArchiveDescr; null for record < 0
  int32_t Append() override;                      // a blank row; FILE and COMMENTS are the caller's
};
