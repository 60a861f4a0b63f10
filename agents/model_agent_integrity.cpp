// tModelAgent: the integrity check run over the open model into the messages window, and the
// gate that the commands making database objects pass first.
//
// The run's result starts at 3 (nothing found) and is the bitwise AND of every step's code; the
// gate stops its caller only on 0. The progress window closes on every path out of the run.

#include <vector>

#include "agents/model_agent.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/integrity.h"

namespace {

constexpr uint32_t kCheckingIntegrity = 30258;  // "Checking Integrity"
constexpr uint32_t kCheckingEntities = 30259;   // "Checking Entities"
constexpr uint32_t kCheckingObjects = 30109;    // "Checking Objects"
constexpr uint32_t kAskCheck = 30252;           // "Check Integrity Errors ?"

// First letter of a model setting, upper-cased; a blank setting gives the letter for blanks.
char setting_letter(tDataModel* model, const char* field, char whenBlank) {
  const tString value = tString(tString(model->GetSetting(field)).Trim()).Upper();
  return value.IsEmpty() ? whenBlank : *value.Str();
}

}  // namespace

int32_t tModelAgent::CheckIntegrity(bool checkViews) {
  tDataModel* model = model_;
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  tRef<tDbmsDescr> dbms(dbmses != nullptr ? dbmses->GetDbmsDescr(model->GetSetting("DBMS")) : nullptr);
  const bool redundancyIsError = dbms && dbms->Flag("RED_IND_ER");

  tMainView* view = main_view();
  if (view != nullptr) view->ClearMessages();
  StartProgress(tResStr(kCheckingIntegrity));
  struct tProgressScope {
    tModelAgent* agent;
    ~tProgressScope() { agent->EndProgress(); }
  } progressScope{this};

  int32_t result = kIntegrityClean;
  // A step that found something is followed by a line holding one blank.
  const auto step = [&](int32_t code, bool blankAfter) {
    result &= code;
    if (code != kIntegrityClean && blankAfter) {
      headingPending_ = false;
      if (view != nullptr) view->AddMessageLine(" ");
    }
  };

  if (tEntitiesDescr* entities = model->GetEntitiesDescr()) {
    // The records first: the steps read the model while the walk goes on.
    std::vector<int32_t> records;
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1))
      records.push_back(record);
    const tResStr checkingEntities(kCheckingEntities);
    for (const int32_t record : records) {
      StepProgress(checkingEntities, static_cast<int32_t>(90.0f * entities->RatioFromPos(record)));
      tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(entities->GetItem(record)));
      if (!entity || entity->IsAttached()) continue;
      const int32_t entityId = entity->GetId();
      entity.Reset(nullptr);
      step(model->CheckEntityFields(entityId), true);
      step(model->CheckEntityIndexes(entityId, redundancyIsError), true);
      if (checkViews) step(model->CheckEntityViews(entityId), true);
      step(model->CheckEntityRelations(entityId), false);
    }
  }

  const tResStr checkingObjects(kCheckingObjects);
  StepProgress(checkingObjects, 90);
  step(model->CheckDefaultsCode(), true);
  step(model->CheckRulesCode(), true);
  step(model->CheckProceduresCode(), true);
  step(model->CheckConstraintNames(), true);
  step(model->CheckAlternateKeys(), true);
  step(model->CheckTriggerNames(), true);
  step(model->CheckRelationNames(), true);
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  if (settings != nullptr && settings->IsSqlModel()) {
    step(model->CheckIndexNames(), true);
    step(model->CheckDataObjectTypes(), true);
  }
  if (settings != nullptr && settings->IsVfp()) step(model->CheckConnections(), true);
  StepProgress(checkingObjects, 100);
  return result;
}

bool tModelAgent::AutoCheckIntegrity(bool checkViews) {
  tDataModel* model = model_;
  if (setting_letter(model, "E_INTEGRIT", 'T') == 'F' && !model->IsChanged() && !model->IsNew()) return true;
  const char when = setting_letter(model, "SET_INTEGR", ' ');
  if (when == 'A') {
    tMainView* view = main_view();
    if (view != nullptr && !view->AskYesNo(tResStr(kAskCheck), 1)) return true;
  } else if (when != 'Y') {
    return true;
  }
  if (CheckIntegrity(checkViews) != kIntegrityErrors) return true;
  if (tMainView* view = main_view()) view->ShowMessages();
  return false;
}
