// The rows of one problem of a data-integrity check in a data window: the check's statement over
// the entity's table on the model's connection. The window comes through
// model_command_dialogs.h as the other data windows do; the agent does not keep it.

#include "agents/model_agent.h"
#include "agents/model_command_dialogs.h"
#include "dictionary/core/entity_descr.h"
#include "model/data_model.h"
#include "model/globals.h"
#include "odbc/odbc_obj.h"

namespace {

constexpr uint16_t kCheckDataHelp = 127;

}  // namespace

void tModelAgent::BrowseCheckData(const tStr& statement, tEntityDescr* entity, const tStr& caption,
                                  const tNumList* relations, const tStr& description,
                                  const tStr& markedColumns, const tStr& layoutFile) {
  if (model_ == nullptr || entity == nullptr) return;
  tModelCommandDialogs& dialogs = model_command_dialogs();
  if (!dialogs.openDataBrowser) return;
  const tString connection = tString(tString(model_->GetSetting("CONNECT")).Trim());
  if (connection.IsEmpty() || !GetOdbcObject()->IsConnected(connection)) {
    const bool connected =
        entity->IsAttached() ? ConnectOdbc(true, entity->GetDbms()) : ConnectOdbc(false, tString());
    if (!connected) return;
  }
  set_program_folder_current();
  tDataBrowserRequest request;
  request.checkProblem = true;
  request.caption = caption;
  request.connection = tString(tString(model_->GetSetting("CONNECT")).Trim());
  request.statement = statement;
  request.tableName = tString(tString(entity->GetSourceTableName()).Trim());
  request.entityName = tString(tString(entity->GetName()).Trim());
  request.description = description;
  request.markedColumns = markedColumns;
  request.layoutFile = layoutFile;
  request.relations = relations;
  request.helpTopic = kCheckDataHelp;
  dialogs.openDataBrowser(this, request);  // shown, and kept by its own close binding
}
