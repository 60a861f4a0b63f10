#pragma once
// The model's paste of records from another open model, as a narrow installable interface: the
// import code that copies an entity or a relationship with everything it owns installs it; a
// test installs a recording double. Nothing installed: nothing is copied (every answer 0).

#include <cstdint>

#include "dictionary/notices/paste_numbers.h"

class tDataModel;

class tModelPaste {
 public:
  virtual ~tModelPaste() = default;
  // The entity's number in the target model, 0 when it was not copied.
  virtual int32_t PasteEntity(tDataModel* target, int32_t number, tDataModel* source) = 0;
  // The relationship's number in the target model (0: not copied), with its ends and
  // sub-category in made; reads and extends the numbers mapped so far. Its foreign-key links pair
  // the fields the entity pastes of the same operation (the new entities of numbers) made.
  virtual int32_t PasteRelation(tDataModel* target, int32_t number, tDataModel* source,
                                tPasteNumbers& numbers, tPastedRelation& made) = 0;
};

// Installs the paste (null: none); answers the one it replaced. Not owned.
tModelPaste* set_model_paste(tModelPaste* paste);
tModelPaste* model_paste();
