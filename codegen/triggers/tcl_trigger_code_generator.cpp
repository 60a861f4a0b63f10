/*
 * Passes the comparison's requests on to the data model, which decides and generates.
 */
#include "codegen/triggers/tcl_trigger_code_generator.h"

#include "codegen/engine/tcl_obj.h"
#include "model/data_model.h"

bool tTclTriggerCodeGenerator::NeedsCode(tDataModel* model, int32_t triggerId, bool& riCode) {
  // Cleared first because a null model skips the call that would set it.
  riCode = false;
  return model != nullptr && model->TriggerNeedsCode(triggerId, riCode);
}

bool tTclTriggerCodeGenerator::WholeTrigger(tDataModel* model, tTemplateEngine* engine,
                                            tDescriptor* trigger) {
  // The cast gives null for a null engine as well as for another kind, so both return false.
  auto* tcl = dynamic_cast<tTclObj*>(engine);
  return model != nullptr && tcl != nullptr && model->GenerateTriggerCode(tcl, trigger);
}

bool tTclTriggerCodeGenerator::IntegrityCode(tDataModel* model, tTemplateEngine* engine, int32_t entityId,
                                             int32_t triggerId) {
  auto* tcl = dynamic_cast<tTclObj*>(engine);
  return model != nullptr && tcl != nullptr && model->GenerateRiCode(tcl, entityId, triggerId);
}

void install_trigger_code_generator() {
  // Static, so the registered pointer stays valid after the return.
  static tTclTriggerCodeGenerator generator;
  if (trigger_code_generator() == nullptr) set_trigger_code_generator(&generator);
}
