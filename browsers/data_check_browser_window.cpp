#include "browsers/data_check_browser_window.h"

#include "browsers/composit_browser.h"
#include "browsers/data_check_browser_client.h"
#include "browsers/double_browser_window.h"
#include "dictionary/notices/erd_agent.h"
#include "gui/handler.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "odbc/odbc_obj.h"
#include "odbc/sql_table_descr.h"

namespace {

constexpr uint32_t kRefreshTip = 32952;   // "Refresh"
constexpr uint32_t kDescribeTip = 32953;  // "Describe"
constexpr int32_t kRefreshPicture = 18;
constexpr int32_t kDescribePicture = 12;

// Keeps one data-check window alive until it closes: the agent does not keep these windows.
// Owner: the window's close binding (counted). Invariant: view_ is counted by this object from
// its making until the window closes, then null.
class tDataCheckWindowKeeper : public tClassX {
 public:
  explicit tDataCheckWindowKeeper(tDalvoDoubleBrowserView* view) : view_(view) { view_->AddRef(); }
  ~tDataCheckWindowKeeper() override {
    if (view_ != nullptr) view_->Release();
  }

  bool OnClose(tClassX*, int32_t) {
    tRef<tDataCheckWindowKeeper> self(this);  // the window's clean-up lets go of this object
    tDalvoDoubleBrowserView* view = view_;
    if (view == nullptr) return true;
    view_ = nullptr;
    const tRef<tDalvoDoubleBrowserView> held(view);
    view->Release();
    if (!view->IsDead()) view->Kill();
    return true;
  }

 private:
  tDalvoDoubleBrowserView* view_;
};

}  // namespace

tDalvoDoubleBrowserView* open_data_check_window(tErdAgent* agent, const tDataBrowserRequest& request) {
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  if (model == nullptr) return nullptr;
  tOdbcObj* odbc = odbc_object();
  const tRef<tSqlTableDescr> masterRows(new tSqlTableDescr(model, odbc, request.connection, tStr(""),
                                                           request.tableName, tStr(""), request.entityName,
                                                           true, true));
  if (!masterRows->Requery(request.statement, request.tableName, request.entityName)) {
    if (tMainView* view = main_view()) view->ShowWarning(odbc->LastError);
    return nullptr;
  }
  if (masterRows->Count() <= 0) return nullptr;
  // The detail: the child rows of the listed relationships (every one without a list), marked
  // where the list names them; it cannot follow a relationship further.
  tRef<tDataCheckBrowserClient> detail;
  {
    const tRef<tSqlTableDescr> detailRows(new tSqlTableDescr(model, odbc, request.connection, tStr(""),
                                                             tStr(""), tStr(""), tStr(""), true, true));
    detail.Reset(
        new tDataCheckBrowserClient(detailRows.Get(), agent, request.entityName, nullptr, request.relations));
    detail->BuildFields();
    if (detail->GetRelationCount() > 0 && detail->SelectRelation(1, nullptr)) {
      detail->BuildFields();
      if (request.relations != nullptr) detail->SetMarkedColumns(request.markedColumns);
      detail->SetCanFollowRelations(false);
    } else {
      detail->Cleanup();
      detail.Reset(nullptr);
    }
  }
  const tRef<tDataCheckBrowserClient> master(
      new tDataCheckBrowserClient(masterRows.Get(), agent, tStr(""), detail.Get(), nullptr));
  master->BuildFields();
  master->SetDescription(request.description);
  if (request.relations == nullptr) master->SetMarkedColumns(request.markedColumns);

  auto* view = new tDalvoDoubleBrowserView(request.caption, master.Get(), agent, detail.Get(), 0, false, 0);
  auto* keeper = new tDataCheckWindowKeeper(view);
  view->SetCloseHandler(keeper, make_handler(&tDataCheckWindowKeeper::OnClose), 0);
  view->SetHelpTopic(request.helpTopic);
  // A problem looked at for the first time shows every column.
  if (!view->LoadLayout(request.layoutFile, false)) view->ShowAllFields();
  view->AddToolSeparator();
  view->AddToolButton(kRefreshPicture, make_handler(&tDalvoCompositBrowser::OnRequery),
                      tResStr(tResID(kRefreshTip)));
  view->AddToolButton(kDescribePicture, make_handler(&tDalvoCompositBrowser::OnShowDetails),
                      tResStr(tResID(kDescribeTip)));
  view->Show();
  return view;
}
