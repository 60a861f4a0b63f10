// tDataModel::CompareViews: the model's logical views against the views the database reports
// for the run's owner, as top-level nodes of the tree. A view is matched by V_NAME, else by
// physical name (without regard to case). The SQL compared is what a creation script would
// send: for a view whose SQL the model builds, the statement built afresh in the comparison form
// of the view templates (the stored SQL may be stale), then the system's VIEW COMPARE_AUTO_GEN
// template; for any other view the stored SQL, then the VIEW COMPARE template. Both texts are
// compared in normalised form, upper-cased unless the run compares code with its case. Remote
// views and views of type "T" take no part.

#include <string>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "model/view_statement_source.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/code_object_compare.h"
#include "sync/sync_tree.h"

namespace {

std::string trimmed_text(const tStr& text) {
  return tString(tString(text).Trim()).Str();
}

class tViewWalk : public code_object_compare::tWalkBase {
 public:
  tViewWalk(tDataModel* model, const tCodeObjectCompareArgs& args, tOdbcCodeObjectList* views)
      : tWalkBase(model, args, IDS_SYNC_KIND_VIEW, IDS_DDL_VIEW), views_(views) {}

  void View(tLogViewDescr* view);
  void ViewsLeft() {
    EntriesLeft(views_, [&](tOdbcItem*) { return tTmpStr(kind_); });
  }

 private:
  void ProduceSql(tLogViewDescr* view, tDescriptor* row, tString& sql, bool& produced, tString& databaseSql);

  tOdbcCodeObjectList* views_;
};

void tViewWalk::View(tLogViewDescr* view) {
  tDescriptor* row = view->GetComponent(0);
  if (row == nullptr) return;
  if (first_letter(field_text(row, "V_TYPE")) == 'T' || view->IsRemote()) return;
  const int32_t id = view->GetIdentifier();
  const tString name = trimmed_text(view->GetViewName()).c_str();
  const tString owner = trimmed_text(view->GetOwner()).c_str();
  if (!OwnerTakesPart(owner)) return;
  int32_t position = views_->FindByName(name);
  if (position == 0) position = views_->FindByName(view->GetPhysicalName());
  tRef<tOdbcCodeObject> entry(position > 0 ? static_cast<tOdbcCodeObject*>(views_->Item(position)) : nullptr);

  model_->CurrentObject = id;
  Step(name);
  if (entry && model_->NamesDiffer(name, entry->Name))
    Differs(id, name, "V_NAME", name, entry->Name, entry->Name);

  tString sql;
  bool produced = false;
  tString databaseSql = entry ? tString(trimmed_text(entry->Text).c_str()) : tString();
  ProduceSql(view, row, sql, produced, databaseSql);
  sql = trimmed_text(sql).c_str();

  if (!entry) {
    if (!sql.IsEmpty()) args_.root->FindOrAdd(kind_, name, NotInDb, id, "", "", "", "");
    return;
  }
  if (produced && !sql.IsEmpty()) CompareCode(id, name, sql, databaseSql);
  CompareOwnerAndAttributes(row, id, name, owner, entry->Owner, entry->Options);
  views_->RemoveAt(views_->IndexOf(entry.Get()));
}

void tViewWalk::ProduceSql(tLogViewDescr* view, tDescriptor* row, tString& sql, bool& produced,
                           tString& databaseSql) {
  model_->CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
  tTemplateEngine* engine = template_engine();
  if (engine == nullptr) return;
  if (engine->RunInitScript(model_)) {
    model_->OutputText = "";
    if (view->IsAutoSql()) {
      // Without a statement source the views' library is not there to build the statement.
      if (tViewStatementSource* source = view_statement_source()) {
        sql = source->CompareStatement(model_, view->GetIdentifier());
        const tString normalising = NormalisingTemplate(IDS_DDL_COMPARE_AUTO_GEN);
        if (!normalising.IsEmpty() && !tString(sql.Trim()).IsEmpty())
          Normalise(engine, IDS_DDL_COMPARE_AUTO_GEN, normalising, sql, databaseSql);
        produced = true;
      }
    } else {
      sql = stored_field_text(row, "SQL");
      const tString normalising = NormalisingTemplate(IDS_DDL_COMPARE);
      if (!normalising.IsEmpty() && !tString(sql.Trim()).IsEmpty())
        Normalise(engine, IDS_DDL_COMPARE, normalising, sql, databaseSql);
      produced = true;
    }
  }
  engine->RunClearScript(model_);
}

}  // namespace

void compare_views(tDataModel* model, tOdbcCodeObjectList* views, const tCodeObjectCompareArgs& args) {
  if (model == nullptr || args.root == nullptr) return;
  tRef<tOdbcCodeObjectList> none;
  if (views == nullptr) {
    none.Reset(new tOdbcCodeObjectList);
    views = none.Get();
  }
  tViewWalk walk(model, args, views);
  if (model->GetLogViewsDescr() != nullptr) {
    tRef<tEntityLogViewsDescr> all(new tEntityLogViewsDescr(model));
    for (int32_t record = all->First(); record > 0; record = all->Skip(record, 1)) {
      tRef<tDescriptor> item(all->GetItem(record));
      if (auto* view = dynamic_cast<tLogViewDescr*>(item.Get())) walk.View(view);
    }
  }
  model->CurrentObject = 0;
  if (args.checkMissing) walk.ViewsLeft();
}

void tDataModel::CompareViews(tOdbcObj* odbc, const tStr& connection, const tStr& owner, bool checkMissing,
                              tOdbcSync* root, double& counter, int32_t total, bool caseSensitiveCode) {
  tRef<tOdbcCodeObjectList> views;
  if (odbc != nullptr) views.Reset(odbc->GetViews(connection, GetSetting("DBMS"), owner, "", ""));
  compare_views(this, views.Get(), {tString(owner), checkMissing, root, &counter, total, caseSensitiveCode});
}
