// The model agent's merge with another model of the catalog and the model settings: the other
// model is opened under its lock (or as a clone that never commits when another program holds
// it), compared through the comparison's seam, committed only when the merge changed it; the
// settings dialog edits the globals record and sets undeclarable relationship rules to restrict.

#include <cstdint>

#include "agents/edit_dialogs.h"
#include "agents/model/data_model_list_agent.h"
#include "agents/model_agent.h"
#include "foundation/collect.h"
#include "foundation/table_descr.h"
#include "gui/select_dialog.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "model/trig_template.h"
#include "resources/res_ids.h"

namespace {

tDataModelListAgent* models_list_agent() {
  tGlobals* globals = program_globals();
  return models_list_agent_of(globals);
}

const char* flag(bool on) {
  return on ? "T" : "F";
}

}  // namespace

// ---- Merge ----

bool tModelAgent::MergeWithModel(tErd* diagram) {
  tDataModelListAgent* listAgent = models_list_agent();
  tDataModelList* list = listAgent != nullptr ? listAgent->GetModelList() : nullptr;
  if (list == nullptr || list->Catalog() == nullptr || model_ == nullptr) return false;
  tStringList names;
  const tString own = tString(model_->GetName()).Trim().Upper();
  tTableDescr* catalog = list->Catalog();
  const int32_t nameField = catalog->FieldNumber("NAME");
  for_each_table_record(catalog, "", [&](tDescriptor* row) {
    tString name;
    if (!row->GetField(name, nameField)) return;
    const tString trimmed(name.Trim());
    if (!(tString(trimmed).Upper() == own)) names.Add(trimmed);
  });
  const int32_t chosen =
      select_from_list(nullptr, 8, 35, tResStr(tResID(IDS_SELECT_MODEL_TO_MERGE)), &names, 1, false, true);
  if (chosen <= 0) return false;
  const tString name(names.At(chosen)->Trim());
  return CompareWithModel(name, list->GetModelFolder(name), diagram, 0);
}

bool tModelAgent::CompareWithModel(const tStr& name, const tStr& folder, tErd* diagram, int32_t flag) {
  tDataModelListAgent* listAgent = models_list_agent();
  tRef<tErdAgent> other(listAgent != nullptr ? dynamic_cast<tErdAgent*>(listAgent->FindAgent(name))
                                             : nullptr);
  const bool openedHere = !other;
  bool locked = false;
  if (openedHere) {
    // Mended: the other model was opened writable without its lock and committed, overwriting
    // tables another program had open. It is opened under its lock through the models list;
    // without the lock it is a clone that never commits.
    tDataModelList* list = listAgent != nullptr ? listAgent->GetModelList() : nullptr;
    locked = list != nullptr && list->Lock(name);
    tRef<tModelAgent> opened(new tModelAgent);
    if (!opened->OpenModel(name, folder, locked ? tDataModel::kOpenWritable : 0, false, false)) {
      if (locked) list->Unlock(name);
      return false;
    }
    other.Reset(opened.Get());
  }
  bool differences = false;
  bool changed = false;
  bool ran = false;
  if (tModelComparePrompt* compare = edit_dialogs().modelCompare)
    ran = compare->Run(this, other.Get(), diagram, flag, differences, changed);
  // A comparison the user cancelled found nothing to report.
  if (ran && !differences) show_info_box(tResStr(tResID(IDS_NO_DIFFERENCES_FOUND)));
  if (openedHere) {
    tDataModel* otherModel = other->GetDataModel();
    if (flag == 0 && changed && locked && otherModel != nullptr && otherModel->IsWritable())
      otherModel->Commit();
    if (otherModel != nullptr) otherModel->Close();
    if (locked) listAgent->GetModelList()->Unlock(name);
  } else if (changed) {
    other->ApplyChanges();
    other->UpdateEmbeddedDiagrams(tString(), true, true);
  }
  if (changed) {
    ApplyChanges();
    UpdateEmbeddedDiagrams(tString(), true, true);
    ForEachDiagram([this](tErd* each) { CompleteRelations(each); });
  }
  return changed;
}

// ---- Model settings ----

bool tModelAgent::EditModelSettings() {
  if (model_ == nullptr) return false;
  const tString dbms(model_->GetSetting("DBMS").Trim());
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  tModelSettingsValues values;
  bool dbmsHasPi = false;
  if (dbmses != nullptr) {
    values.sqlDbms = dbmses->IsSql(dbms);
    dbmsHasPi = dbmses->HasPi(dbms);
    tRef<tDbmsDescr> definition(dbmses->GetDbmsDescr(dbms));
    values.riTriggers = definition && definition->UsesRiTriggers();
  }
  const auto isTrue = [this](const char* field) {
    return tString(model_->GetSetting(field).Trim()) == tStr("T");
  };
  const bool wasMatching = tString(model_->GetSetting("MIGRATION").Trim()) == tStr("M");
  values.modelFolder = model_->GetFolder();
  values.matchForeignKey = wasMatching;
  // Read in this order so that the declarative implementation wins when both are set.
  if (isTrue("TRIG_CODE")) values.integrity = tModelSettingsValues::kTriggers;
  if (isTrue("FRGN_CODE")) values.integrity = tModelSettingsValues::kDeclarative;
  values.automaticKeys = isTrue("NUMBASED");
  values.primaryIndex = isTrue("PRIM_INDEX");
  values.foreignIndex = isTrue("FRGN_INDEX");
  values.separateIndexes = isTrue("SEP_PI_FI");
  tModelSettingsPrompt* dialog = edit_dialogs().modelSettings;
  if (dialog == nullptr || !dialog->Run(model_, values)) return false;
  const bool declarative = values.integrity == tModelSettingsValues::kDeclarative;
  model_->PutSetting("MIGRATION", tString(values.matchForeignKey ? "M" : "A"));
  model_->PutSetting("NUMBASED", tString(flag(values.automaticKeys)));
  model_->PutSetting("FRGN_CODE", tString(flag(declarative)));
  model_->PutSetting("TRIG_CODE", tString(flag(values.integrity == tModelSettingsValues::kTriggers)));
  if (!dbmsHasPi) model_->PutSetting("PRIM_INDEX", tString(flag(values.primaryIndex)));
  model_->PutSetting("FRGN_INDEX", tString(flag(values.foreignIndex)));
  model_->PutSetting("SEP_PI_FI", tString(flag(values.separateIndexes)));
  if (values.matchForeignKey && !wasMatching) model_->PutSetting("RELATION_Q", tString("T"));
  if (declarative && values.restrictUndeclarable) {
    tTableDescr* relations = model_->GetRelationsDescr();
    if (relations != nullptr) {
      const int32_t declareField = relations->FieldNumber("DECLARE_FK");
      const int32_t deleteField = relations->FieldNumber("E_DEL_RULE");
      const int32_t updateField = relations->FieldNumber("E_UPD_RULE");
      for_each_table_record(relations, "", [&](tDescriptor* row) {
        char declared = 0;
        if (!row->GetChar(declared, declareField) || declared != 'D') return;
        char rule = 0;
        if (row->GetChar(rule, deleteField) && !model_->CanDeclareRule(0, rule))
          row->PutField(tString("R"), deleteField);
        if (row->GetChar(rule, updateField) && !model_->CanDeclareRule(2, rule))
          row->PutField(tString("R"), updateField);
      });
    }
  }
  return true;
}
