#pragma once
// tRecordsModelPaste: the program's paste of records from another open model (or the same one),
// which hands every copied entity and relationship to the paste library: the entity with its
// fields, keys, indexes and the named objects they use, then the relationships among the
// pasted entities. install_model_paste puts the one program-wide instance behind the paste seam.

#include "agents/model_paste.h"

class tRecordsModelPaste : public tModelPaste {
 public:
  int32_t PasteEntity(tDataModel* target, int32_t number, tDataModel* source) override;
  int32_t PasteRelation(tDataModel* target, int32_t number, tDataModel* source, tPasteNumbers& numbers,
                        tPastedRelation& made) override;
};

// Installs the program's paste (once; later calls keep it).
void install_model_paste();
