#include "agents/model_paste_records.h"

#include "odbc/paste/paste_entity.h"
#include "odbc/paste/paste_relation.h"

int32_t tRecordsModelPaste::PasteEntity(tDataModel* target, int32_t number, tDataModel* source) {
  return paste_entity(target, source, number);
}

int32_t tRecordsModelPaste::PasteRelation(tDataModel* target, int32_t number, tDataModel* source,
                                          tPasteNumbers& numbers, tPastedRelation& made) {
  return paste_relation(target, number, source, numbers, made);
}

void install_model_paste() {
  static tRecordsModelPaste paste;
  if (model_paste() == nullptr) set_model_paste(&paste);
}
