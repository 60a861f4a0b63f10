#pragma once
// tRecordsModelPaste: the program's paste of records from another open model (or the same one),
// which hands every copied entity and relationship to the paste library: the entity with its
// fields, keys, indexes and the named objects they use, then the relationships among the
// pasted entities. install_model_paste puts the one program-wide instance behind the paste seam.

#include "agents/model_paste.h"
#include "odbc/paste/paste_keys.h"

class tRecordsModelPaste : public tModelPaste {
 public:
  int32_t PasteEntity(tDataModel* target, int32_t number, tDataModel* source) override;
  int32_t PasteRelation(tDataModel* target, int32_t number, tDataModel* source, tPasteNumbers& numbers,
                        tPastedRelation& made) override;

 private:
  // The fields each entity paste made (by new entity) in the model pasted into last. A
  // relationship's links are paired through those of its operation's entities (the new ones of
  // its numbers), which every entity paste of that operation has just recorded; names alone
  // would pair two source fields fitted to one name with the same copy. The pointer is only
  // compared, never followed.
  const tDataModel* target_ = nullptr;
  tPastedFieldsByEntity fields_;
};

// Installs the program's paste (once; later calls keep it).
void install_model_paste();
