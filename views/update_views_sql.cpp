#include "views/update_views_sql.h"

#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "views/log_view.h"

tViewSqlStore store_view_sql(tDataModel* model, tDescriptor* viewRow, uint32_t options, bool allEntities) {
  if (model == nullptr || viewRow == nullptr || object_letter(viewRow, "AUTO_SQL") == 'F')
    return tViewSqlStore::kTyped;
  tRef<tLogView> logical(new_log_view());
  tString statement;
  if (logical && logical->Build(object_long(viewRow, "IDENTIFIER"), model, nullptr, allEntities))
    statement = logical->BuildSqlStatement(options);
  if (statement.IsEmpty() || !viewRow->PutField(statement, viewRow->FindText("SQL")))
    return tViewSqlStore::kNotBuilt;
  return tViewSqlStore::kStored;
}

bool update_views_sql(tDataModel* model) {
  if (model == nullptr) return true;
  tEntityLogViewsDescr* views = model->GetLogViewsDescr();
  tDataModelAgent* agent = model->GetAgent();
  if (agent != nullptr) agent->StartProgress(tResStr(IDS_UPDATE_SQL_STATEMENT));
  const int32_t count = views != nullptr ? views->Count() : 0;
  int32_t done = 0;
  for (int32_t record = count > 0 ? views->First() : 0; record > 0; record = views->Skip(record, 1)) {
    tRef<tDescriptor> row(views->tTableDescr::GetItem(record));
    if (!row) continue;
    const tString name(object_text(row.Get(), "V_NAME"));
    if (agent != nullptr) agent->StepProgress(name, 100 * done / count);
    ++done;
    switch (store_view_sql(model, row.Get(), kViewSqlBuild, false)) {
      case tViewSqlStore::kStored:
        row->Flush();
        break;
      case tViewSqlStore::kNotBuilt:
        if (agent != nullptr) agent->ReportFinding(IDS_VIEW_SQL_NOT_BUILT, tString(name.Trim()), "");
        break;
      case tViewSqlStore::kTyped:
        break;
    }
  }
  if (agent != nullptr) agent->EndProgress();
  return true;
}
