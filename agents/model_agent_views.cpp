// tModelAgent: the windows of the model's logical views. The dialogs and the view browsers live
// above the agents; the agent reaches them through the installed view dialogs and, when none is
// installed, opens nothing. After a views dialog the agent applies the changes it wrote.

#include "agents/model_agent.h"
#include "diagram/dialogs/display_settings_dialog.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_entity.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "gui/main_view.h"
#include "gui/view.h"
#include "model/data_model.h"
#include "views/log_view.h"
#include "views/view_dialogs_seam.h"

namespace {

// The display mode at which an entity box lists its views (its name and its views), the display
// options aside.
constexpr int32_t kViewsDisplayLevel = static_cast<int32_t>(tErdEntity::kShowName | tErdEntity::kShowViews);

tWindow* main_window() {
  return main_view() != nullptr ? static_cast<tWindow*>(main_view()->AsView()) : nullptr;
}

}  // namespace

int32_t tModelAgent::EditViews(int32_t entityId, int32_t viewId) {
  if (model_ == nullptr) return 0;
  const tViewDialogs& dialogs = view_dialogs();
  int32_t result = 0;
  if (viewId < 0) {
    if (dialogs.viewDefinition != nullptr)
      result = dialogs.viewDefinition(main_window(), this, entityId, viewId);
  } else if (entityId != 0 && dialogs.entityViews != nullptr) {
    result = dialogs.entityViews(main_window(), this, entityId);
  }
  if (entityId != 0 && main_view() != nullptr) {
    tErd* diagram = main_view()->GetActiveErd();
    if (diagram != nullptr && (diagram->GetDisplayOption(1) & ~kDisplayOptionMask) == kViewsDisplayLevel)
      OnEntityChanged(entityId);
  }
  ApplyChanges();
  return result;
}

int32_t tModelAgent::EditLogicalView(tObjKey viewKey) {
  if (model_ == nullptr) return 1;
  tRef<tDescriptor> record(model_->GetLogViewById(viewKey.GetNumber()));
  auto* view = dynamic_cast<tLogViewDescr*>(record.Get());
  if (view == nullptr) return 1;
  const int32_t entityId = view->GetEntityId();
  const int32_t viewId = view->GetIdentifier();
  record.Reset(nullptr);  // the dialog reads the view itself
  EditViews(entityId, -viewId);
  return 1;
}

void tModelAgent::BrowseViewFields(int32_t viewId, tClassX* client, const tStr& layoutBase,
                                   const tStr& title) {
  if (model_ == nullptr || client == nullptr || view_dialogs().viewFields == nullptr) return;
  view_dialogs().viewFields(this, viewId, client, layoutBase, title);
}

void tModelAgent::BrowseViewHeader(int32_t viewId) {
  if (model_ == nullptr || view_dialogs().viewHeader == nullptr) return;
  view_dialogs().viewHeader(this, viewId);
}

void tModelAgent::ShowViewSql(int32_t viewId, tWindow* repaint) {
  if (model_ == nullptr) return;
  tRef<tDescriptor> record(model_->GetLogViewById(viewId));
  auto* view = dynamic_cast<tLogViewDescr*>(record.Get());
  if (view == nullptr) return;
  tString sql;
  if (view->IsAutoSql()) {
    tRef<tLogView> built(new_log_view());
    if (built && built->Build(viewId, model_, nullptr, false)) sql = built->BuildSqlStatement(kViewSqlBuild);
  } else {
    sql = tString(view->GetSql()).Trim();
  }
  if (tString(sql).Trim().IsEmpty()) return;
  tString dbms(model_->GetSetting("DBMS"));
  tRef<tDescriptor> entity;
  if (const int32_t entityId = view->GetEntityId(); entityId != 0) {
    entity.Reset(model_->GetEntityById(entityId));
    if (auto* base = dynamic_cast<tEntityDescr*>(entity.Get())) dbms = tString(base->GetDbms());
  }
  const tString viewName(view->GetViewName());
  record.Reset(nullptr);
  ShowViewData(dbms, sql, viewName, entity.Get(), repaint);
}
