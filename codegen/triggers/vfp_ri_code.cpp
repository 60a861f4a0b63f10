// The referential-integrity code of Visual FoxPro database containers: per container the RI
// sections of its tables, run into a temporary file and put between the markers of the
// container's stored-procedures file.

#include <cstdlib>
#include <string>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_error.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

bool rule_in(tDescriptor* row, const char* field, const char* letters) {
  const char rule = field_letter(row, field);
  for (const char* letter = letters; *letter != '\0'; ++letter) {
    if (rule == *letter) return true;
  }
  return false;
}

// The DBMS of an entity: its own, else the model's; trimmed and upper-cased.
tTmpStr entity_dbms(tDataModel* model, tDescriptor* entity) {
  tString dbms = tString(field_text(entity, "DBMS")).Upper();
  if (dbms.IsEmpty()) dbms = tString(tString(model->GetSetting("DBMS")).Trim()).Upper();
  return tTmpStr(dbms.Str());
}

// The identifiers of the container's tables in the order of the entity table: entities of VFP,
// not attached, whose I_DBC is the container (or 0 for the default container).
std::vector<int32_t> container_tables(tDataModel* model, int32_t containerId, bool isDefault) {
  std::vector<int32_t> tables;
  tTableDescr* entities = model->GetEntitiesDescr();
  const tString vfp = tResStr(IDS_DBMS_VFP);
  for (int32_t record = entities != nullptr ? entities->First() : -1; record > 0;
       record = entities->Skip(record, 1)) {
    tRef<tDescriptor> entity(new tRecordDescr(entities, record));
    if (field_is_true(entity.Get(), "ATTACHED")) continue;
    if (!(tString(entity_dbms(model, entity.Get())) == vfp)) continue;
    const int32_t container = field_long(entity.Get(), "I_DBC");
    if (container == containerId || (container == 0 && isDefault))
      tables.push_back(field_long(entity.Get(), "IDENTIFIER"));
  }
  last_error().Take();
  return tables;
}

// One container's run: its template set, its tables and the stored-procedures file.
class tContainerRun {
 public:
  tContainerRun(tDataModel* model, tTclObj* engine, tDdlsDescr* sections)
      : model_(model), engine_(engine), sections_(sections) {}

  // Evaluates one section (an empty or missing one succeeds); a failure is reported under the
  // section's key and " - CREATE".
  bool Section(uint32_t objectKey) {
    const tString code =
        sections_ != nullptr
            ? tString(sections_->GetCode(tResStr(objectKey), tResStr(IDS_DDL_CREATE), "", ""))
            : tString();
    if (engine_->EvalScript(code, model_)) return true;
    report_template_error(*engine_,
                          tString(tResStr(objectKey)).Concat(" - ").Concat(tResStr(IDS_DDL_CREATE)));
    return false;
  }

  void SetNeed(bool need) { engine_->SetVar(tResStr(IDS_TCL_NEED_RI_TRIGGER), need ? "1" : "0"); }

 private:
  tDataModel* model_;
  tTclObj* engine_;
  tDdlsDescr* sections_;
};

// Puts the temporary file's text into the stored-procedures file between the markers. A file
// that does not exist yet is created from it; an existing file is never overwritten whole: when
// the block cannot be replaced it stays as it was and the user is told.
void store_block(const tString& tempName, const tString& fileName, const tString& beginMarker,
                 const tString& endMarker) {
  if (!tFileName(tempName).Exists() || fileName.IsEmpty()) return;
  if (!tFileName(fileName).Exists()) {
    tFile temp(tempName);
    if (!temp.CopyTo(fileName)) {
      tString message;
      format_res_string(message, IDS_CANNOT_SAVE_FILE, fileName.Str());
      show_warning_box(message);
    }
    return;
  }
  tFile target(fileName);
  if (target.ReplaceMarkedBlock(tempName, beginMarker, endMarker, true)) return;
  tString message;
  format_res_string(message, IDS_CANNOT_SAVE_FILE, fileName.Str());
  show_warning_box(message);
}

}  // namespace

void tDataModel::GetVfpRiNeeds(tDescriptor* entity, bool& update, bool& remove, bool& insert) {
  update = remove = insert = false;
  if (entity == nullptr) return;
  const int32_t id = field_long(entity, "IDENTIFIER");
  tRef<tRelationsDescr> children(NewChildRelationsDescr(id));
  for (int32_t record = children ? children->First() : -1; record > 0; record = children->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(children.Get(), record));
    if (field_letter(row.Get(), "E_INS_RULE") != 'R') continue;
    tRef<tDescriptor> parent(GetEntityById(field_long(row.Get(), "I_PARENT")));
    if (parent && field_long(parent.Get(), "I_INDEX") > 0) {
      insert = true;
      break;
    }
  }
  tRef<tRelationsDescr> parents(NewParentRelationsDescr(id));
  for (int32_t record = parents ? parents->First() : -1; record > 0 && !(remove && update);
       record = parents->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(parents.Get(), record));
    if (field_long(row.Get(), "I_F_INDEX") <= 0) continue;
    if (rule_in(row.Get(), "E_DEL_RULE", "RNDC")) remove = true;
    if (rule_in(row.Get(), "E_UPD_RULE", "RC")) update = true;
  }
  last_error().Take();
}

void tDataModel::GenerateVfpRiCode(const tNumList& containerIds, tStringList& fileNames) {
  const int32_t defaultContainer = static_cast<int32_t>(std::atol(tString(GetSetting("I_DBCDEF")).Str()));
  auto tables_of = [&](int32_t containerId) {
    return container_tables(this, containerId, containerId == defaultContainer);
  };
  int32_t total = 0;
  for (int32_t index = 0; index < containerIds.Count(); ++index) {
    const int32_t id = static_cast<int32_t>(containerIds.Get(index));
    tRef<tDescriptor> container(GetDbcById(id));
    if (container) total += static_cast<int32_t>(tables_of(id).size());
  }
  tDataModelAgent* agent = GetAgent();
  if (agent != nullptr) agent->StartProgress(tResStr(IDS_RI_CODE_PROGRESS));
  const tString tempName = tString(GetWorkFolder()).Concat("\\").Concat(tResStr(IDS_TCL_TEMP_FILE));
  tTclObj* engine = program_tcl_obj();
  tRef<tTclObj> hold(engine);
  int32_t done = 0;
  tDdlsDescr* modelSections = dynamic_cast<tDdlsDescr*>(GetDdlsDescr());

  for (int32_t index = 0; index < containerIds.Count(); ++index) {
    const int32_t id = static_cast<int32_t>(containerIds.Get(index));
    tRef<tDescriptor> container(GetDbcById(id));
    if (!container) continue;
    tRef<tDdlsDescr> version3;
    if (field_letter(container.Get(), "VFP_VER") == '3')
      version3.Reset(NewDdlsDescr(tString(tResStr(IDS_DBMS_VFP)).Concat("3")));
    tContainerRun run(this, engine, version3 ? version3.Get() : modelSections);

    tFile(tempName).Delete();
    // The sections open the file themselves: they get it in the form the interpreter opens.
    CurrentOutputFile = resolve_path(tempName.Str()).c_str();
    // Mended: a failing start script used to be passed over, leaving the sections without the
    // procedures they rely on; it now stops the run with the report of its error.
    if (!engine->RunInitScript(this)) {
      report_template_error(*engine, tResStr(IDS_INIT_SCRIPT));
      break;
    }
    bool ok = true;
    bool headerRan = false;
    for (const int32_t table : tables_of(id)) {
      tRef<tDescriptor> entity(GetEntityById(table));
      if (!entity) continue;
      bool update = false, remove = false, insert = false;
      GetVfpRiNeeds(entity.Get(), update, remove, insert);
      CurrentObject = table;
      CurrentObjectName = field_text(entity.Get(), "NAME");
      ++done;
      if (agent != nullptr) {
        tString title = field_text(entity.Get(), "TITLE");
        if (title.IsEmpty()) title = CurrentObjectName;
        tString step;
        format_res_string(step, IDS_RI_CODE_FOR_TABLE, title.Str());
        agent->StepProgress(step, total > 0 ? done * 100 / total : 0);
      }
      if (!headerRan && (update || remove || insert)) {
        headerRan = true;
        if (!(ok = run.Section(IDS_DDL_RI_HEADER))) break;
      }
      run.SetNeed(remove);
      if (!(ok = run.Section(IDS_DDL_RI_DELETE))) break;
      run.SetNeed(update || insert);
      if (!(ok = run.Section(IDS_DDL_RI_UPDATE))) break;
      run.SetNeed(insert);
      if (!(ok = run.Section(IDS_DDL_RI_INSERT))) break;
    }
    if (ok && headerRan) ok = run.Section(IDS_DDL_RI_FOOTER);
    engine->RunClearScript(this);
    if (!ok) break;
    // The markers always come from the model's own template set.
    const tString begin =
        modelSections != nullptr
            ? tString(modelSections->GetCode(tResStr(IDS_DDL_RI_B_MARKER), tResStr(IDS_DDL_IDENTIFY), "", ""))
            : tString();
    const tString end =
        modelSections != nullptr
            ? tString(modelSections->GetCode(tResStr(IDS_DDL_RI_E_MARKER), tResStr(IDS_DDL_IDENTIFY), "", ""))
            : tString();
    const tStringX* name = fileNames.At(index + 1);
    store_block(tempName, name != nullptr ? tString(*name) : tString(), begin, end);
  }
  if (agent != nullptr) agent->EndProgress();
}
