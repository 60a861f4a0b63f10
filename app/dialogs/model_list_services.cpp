#include "app/dialogs/model_list_services.h"

#include "agents/model/data_model_list_agent.h"
#include "dictionary/notices/erd_agent.h"
#include "model/data_model_list.h"
#include "model/globals.h"

namespace {

tModelListServices* installed = nullptr;

}  // namespace

tDataModelList* tModelListServices::GetModelList() {
  tGlobals* globals = program_globals();
  tDataModelListAgent* agent = models_list_agent_of(globals);
  return agent != nullptr ? agent->GetModelList() : nullptr;
}

tTmpStr tModelListServices::GetModelFolder(const tStr& name) {
  tDataModelList* list = GetModelList();
  return list != nullptr ? list->GetModelFolder(name) : tTmpStr("");
}

int32_t tModelListServices::FindCatalogRecord(const tStr& name) {
  tDataModelList* list = GetModelList();
  return list != nullptr ? list->FindModel(name) : -1;
}

bool tModelListServices::AddToCatalog(const tStr& name, const tStr& folder) {
  tDataModelList* list = GetModelList();
  return list != nullptr && list->AddModel(name, folder);
}

void tModelListServices::CheckModelIntegrity(const tStr& name, bool lock) {
  tGlobals* globals = program_globals();
  if (tDataModelListAgent* agent = models_list_agent_of(globals)) agent->CheckModelIntegrity(name, lock);
}

tDataModel* tModelListServices::FindOpenModel(const tStr& name) {
  tGlobals* globals = program_globals();
  tDataModelListAgent* agents = models_list_agent_of(globals);
  auto* agent = agents != nullptr ? dynamic_cast<tErdAgent*>(agents->FindAgent(name)) : nullptr;
  return agent != nullptr ? agent->GetModel() : nullptr;
}

tModelListServices& model_list_services() {
  static tModelListServices defaults;
  return installed != nullptr ? *installed : defaults;
}

tModelListServices* set_model_list_services(tModelListServices* services) {
  tModelListServices* previous = installed;
  installed = services;
  return previous;
}
