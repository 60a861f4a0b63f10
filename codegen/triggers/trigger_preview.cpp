// A trigger's code generated into the model's output text for a preview window.

#include "codegen/engine/tcl_obj.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

bool tDataModel::GenerateTriggerPreview(tTclObj* engine, tDescriptor* trigger) {
  if (engine == nullptr || trigger == nullptr) return false;
  CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
  // A failing start script or template is reported by the engine and the generator themselves.
  bool generated = false;
  if (engine->RunInitScript(this)) {
    OutputText = "";
    generated = GenerateTriggerCode(engine, trigger);
  }
  engine->RunClearScript(this);
  return generated;
}
