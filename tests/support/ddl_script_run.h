#pragma once
// The database script of a model written the way the DDL script generator will run the
// templates: the context set (output file, current object), the start script, the SCRIPT/CREATE
// section, one TABLE section per entity in the entities' order, the clean-up script. Used by the
// template tests that look at one kind of section without the generator's other passes.

#include <string>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/record_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace ddl_script_run {

struct tRunResult {
  bool ok = false;
  std::string failedSection;  // "INIT.TCL", "SCRIPT/CREATE", "TABLE/CREATE" ...
  std::string message;        // the interpreter's result of the failure
  int32_t errorLine = 0;
};

// The identifiers of the model's entities in the order of its entity descriptor.
inline std::vector<int32_t> entity_ids(tDataModel* model) {
  std::vector<int32_t> ids;
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
    tRef<tRecordDescr> row(new tRecordDescr(entities, record));
    ids.push_back(field_long(row.Get(), "IDENTIFIER"));
  }
  return ids;
}

// Writes the script with the table section of the given type (37340 CREATE, 37341 DROP,
// 37348 DROP_CREATE) into the file, appending to what it holds.
inline tRunResult write_script(tTclObj& engine, tDataModel* model, const std::string& file,
                               uint32_t tableSection = IDS_DDL_CREATE) {
  tRunResult run;
  model->CurrentOutputFile = file.c_str();
  model->CurrentObject = 0;
  if (!engine.RunInitScript(model)) {
    run.failedSection = "INIT.TCL";
    run.message = engine.GetResult().Str();
    return run;
  }
  const tString dbms = tString(tString(model->GetSetting("DBMS")).Trim());
  auto section = [&](uint32_t object, uint32_t type) {
    const tString code = model->GetDdlTemplate(dbms, tResStr(object), tResStr(type), "", "");
    if (engine.EvalScript(code, model)) return true;
    run.failedSection = std::string(tResStr(object).Str()) + "/" + tResStr(type).Str();
    run.message = engine.GetResult().Str();
    run.errorLine = engine.GetErrorLine();
    return false;
  };
  bool ok = section(IDS_DDL_SCRIPT, IDS_DDL_CREATE);
  for (const int32_t entity : entity_ids(model)) {
    if (!ok) break;
    model->CurrentObject = entity;
    ok = section(IDS_DDL_TABLE, tableSection);
  }
  engine.RunClearScript(model);
  run.ok = ok;
  return run;
}

}  // namespace ddl_script_run
