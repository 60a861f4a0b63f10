// The rows of one problem of a data-integrity check in a data window: the check's statement over
// the entity's table on the model's connection. The window comes through
// data_check_browser_seam.h; the agent does not keep it.

#include "agents/data_check_browser_seam.h"
#include "agents/model_agent.h"
#include "dictionary/core/entity_descr.h"
#include "model/data_model.h"
#include "model/globals.h"
#include "odbc/odbc_obj.h"

tDataCheckBrowserOpener& data_check_browser_opener() {
  static tDataCheckBrowserOpener opener;
  return opener;
}

void tModelAgent::BrowseCheckData(const tStr& statement, tEntityDescr* entity, const tStr& caption,
                                  const tNumList* relations, const tStr& description,
                                  const tStr& markedColumns, const tStr& layoutFile) {
  if (model_ == nullptr || entity == nullptr) return;
  tDataCheckBrowserOpener& opener = data_check_browser_opener();
  if (!opener) return;
  const tString connection = tString(tString(model_->GetSetting("CONNECT")).Trim());
  if (connection.IsEmpty() || !GetOdbcObject()->IsConnected(connection)) {
    const bool connected =
        entity->IsAttached() ? ConnectOdbc(true, entity->GetDbms()) : ConnectOdbc(false, tString());
    if (!connected) return;
  }
  set_program_folder_current();
  tDataCheckBrowserRequest request;
  request.caption = caption;
  request.connection = tString(tString(model_->GetSetting("CONNECT")).Trim());
  request.statement = statement;
  request.tableName = tString(tString(entity->GetSourceTableName()).Trim());
  request.entityName = tString(tString(entity->GetName()).Trim());
  request.description = description;
  request.markedColumns = markedColumns;
  request.layoutFile = layoutFile;
  request.relations = relations;
  opener(this, request);
}
