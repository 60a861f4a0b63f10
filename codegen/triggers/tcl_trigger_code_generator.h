#pragma once
// The trigger generator of the template engine offered to the synchronisation's trigger
// comparison, which lives below the engine and reaches the generator only through its seam.

#include "sync/compare/trigger_compare.h"

// Works with the program's Tcl engine only; any other engine gives no code (false).
class tTclTriggerCodeGenerator : public tTriggerCodeGenerator {
 public:
  bool NeedsCode(tDataModel* model, int32_t triggerId, bool& riCode) override;
  bool WholeTrigger(tDataModel* model, tTemplateEngine* engine, tDescriptor* trigger) override;
  bool IntegrityCode(tDataModel* model, tTemplateEngine* engine, int32_t entityId,
                     int32_t triggerId) override;
};

// Installs one generator of the program for the comparison, unless one is installed already.
void install_trigger_code_generator();
