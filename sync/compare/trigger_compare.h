#pragma once
// The trigger comparison of a synchronisation pass over a trigger list already read: the walk
// that tDataModel::CompareTriggers runs once the database's triggers of the table are in hand,
// and the way it reaches the trigger generator.
//
// The generator (the integrity and sequence code of automatic triggers) lives with the template
// engine, in a library above this one; it offers itself through tTriggerCodeGenerator, installed
// once by that library. Without one, automatic triggers have no code to compare: only their
// names, events and attributes are compared.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;
class tOdbcTriggerList;
class tSyncEntity;
class tTemplateEngine;

// The trigger generator as the comparison uses it. Each call works on the model's template
// context; the engine must have run its start script for the model.
class tTriggerCodeGenerator {
 public:
  virtual ~tTriggerCodeGenerator() = default;
  // Whether an automatic trigger has code to generate; riCode tells whether integrity code is
  // part of it.
  virtual bool NeedsCode(tDataModel* model, int32_t triggerId, bool& riCode) = 0;
  // The whole trigger, as a creation script writes it, into the model's output. False after a
  // failing template (reported by the generator).
  virtual bool WholeTrigger(tDataModel* model, tTemplateEngine* engine, tDescriptor* trigger) = 0;
  // Only the integrity code of the trigger of the entity into the model's output.
  virtual bool IntegrityCode(tDataModel* model, tTemplateEngine* engine, int32_t entityId,
                             int32_t triggerId) = 0;
};
tTriggerCodeGenerator* trigger_code_generator();  // null until one is installed
tTriggerCodeGenerator* set_trigger_code_generator(tTriggerCodeGenerator* generator);  // the previous one

// The run's switches for the trigger comparison.
struct tTriggerCompareFlags {
  bool checkMissing = false;       // database triggers without model trigger are reported
  bool dbmsHasTriggers = false;    // automatic triggers are whole triggers, else integrity code
  bool eventsUnchecked = false;    // events are not compared
  bool caseSensitiveCode = false;  // code compared with its letter case
};

// Compares the entity's triggers with the list and adds the differences under the table node.
// Every entry a compared model trigger matched is taken out of the list; with checkMissing the
// entries left are reported NotInModel. A null list is an empty one. The model's current object
// is 0 afterwards.
void compare_entity_triggers(tDataModel* model, int32_t entityId, tOdbcTriggerList* triggers,
                             const tTriggerCompareFlags& flags, tSyncEntity* tableNode);
