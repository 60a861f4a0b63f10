/*
 * Hands pastes to the paste library and carries the fields made by entity pastes over to
 * relationship pastes, so entities must be pasted first.
 */
#include "agents/model_paste_records.h"

#include <utility>

#include "odbc/paste/paste_entity.h"
#include "odbc/paste/paste_relation.h"

int32_t tRecordsModelPaste::PasteEntity(tDataModel* target, int32_t number, tDataModel* source) {
  if (target != target_) {
    // Entity numbers mean something only within one model, so a new target drops the old entries.
    fields_.clear();
    target_ = target;
  }
  tPastedEntity made;
  const int32_t entity = paste_entity(target, source, number, &made);
  // A result of 0 records nothing.
  if (entity > 0) fields_[entity] = std::move(made.fields);
  return entity;
}

int32_t tRecordsModelPaste::PasteRelation(tDataModel* target, int32_t number, tDataModel* source,
                                          tPasteNumbers& numbers, tPastedRelation& made) {
  if (target != target_) {
    fields_.clear();
    target_ = target;
  }
  // Only the entities of this operation count; those of earlier ones go.
  for (auto entry = fields_.begin(); entry != fields_.end();) {
    if (numbers.newEntities.Contains(entry->first)) {
      ++entry;
    } else {
      // erase invalidates this iterator and returns the next one, so the loop does not advance
      // itself here.
      entry = fields_.erase(entry);
    }
  }
  return paste_relation(target, number, source, numbers, made, fields_);
}

void install_model_paste() {
  static tRecordsModelPaste paste;
  if (model_paste() == nullptr) set_model_paste(&paste);
}
