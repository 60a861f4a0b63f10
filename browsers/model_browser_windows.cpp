#include "browsers/model_browser_windows.h"

#include <cstring>
#include <map>
#include <typeinfo>

#include "agents/model_command_dialogs.h"
#include "browsers/browser_client_factory.h"
#include "browsers/composit_browser.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/data_check_browser_window.h"
#include "browsers/data_dict_browser_client.h"
#include "browsers/data_file_browser_client.h"
#include "browsers/double_browser_window.h"
#include "browsers/globals_browser_client.h"
#include "browsers/meta_browser_client.h"
#include "browsers/pi_browser_view.h"
#include "browsers/sql_browser_client.h"
#include "browsers/tab_browser_view.h"
#include "browsers/tf_browser_view.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/table_descr.h"
#include "gui/event.h"
#include "gui/handler.h"
#include "gui/main_view.h"
#include "odbc/odbc_obj.h"
#include "odbc/sql_table_descr.h"
#include "platform/win32/message.h"

namespace {

constexpr const char* kPlainClient = "tDataDictBrowserClient";

// The deactivation and close handlers of one window, as the agent's callbacks. Owner: the
// window's two handler bindings (counted). Invariant: exactly one entry of the callbacks map
// names it, from its making to its destruction.
class tBrowserWindowCallbacks : public tClassX {
 public:
  explicit tBrowserWindowCallbacks(tClassX* window);
  ~tBrowserWindowCallbacks() override;

  // Value 1: the window was deactivated (the browse goes on); 0: it is closing.
  bool OnDeactivate(tClassX* sender, int32_t value);
  // The window closes: its owner lets it go, then the window is killed.
  bool OnClose(tClassX* sender, int32_t value);

  tBrowserChanged onChange;
  tBrowserClosed onClose;

 private:
  tClassX* window_;  // not counted: the window counts this object
};

// The callbacks of every window made here, by window.
std::map<tClassX*, tBrowserWindowCallbacks*>& callbacks_map() {
  static std::map<tClassX*, tBrowserWindowCallbacks*> map;
  return map;
}

tBrowserWindowCallbacks::tBrowserWindowCallbacks(tClassX* window) : window_(window) {
  callbacks_map()[window_] = this;
}

tBrowserWindowCallbacks::~tBrowserWindowCallbacks() {
  auto& map = callbacks_map();
  if (auto found = map.find(window_); found != map.end() && found->second == this) map.erase(found);
}

bool tBrowserWindowCallbacks::OnDeactivate(tClassX*, int32_t value) {
  if (onChange) {
    const tBrowserChanged change = onChange;  // the callback may end this object's binding
    change(value == 1);
  }
  return true;
}

bool tBrowserWindowCallbacks::OnClose(tClassX* sender, int32_t) {
  tRef<tBrowserWindowCallbacks> self(this);  // the window's clean-up lets go of this object
  tRef<tClassX> held(sender);
  if (onClose) {
    const tBrowserClosed close = onClose;
    close(sender);
  }
  if (auto* window = dynamic_cast<tWindow*>(sender); window != nullptr && !window->IsDead()) window->Kill();
  return true;
}

tBrowserWindowCallbacks* callbacks_of(tClassX* browser) {
  auto& map = callbacks_map();
  const auto found = map.find(browser);
  return found != map.end() ? found->second : nullptr;
}

// Binds a new window's deactivation and close to callbacks of its own.
void bind_callbacks(tDalvoBrowserView* view) {
  auto* callbacks = new tBrowserWindowCallbacks(view);
  view->SetDeactivateHandler(callbacks, make_handler(&tBrowserWindowCallbacks::OnDeactivate), 1);
  view->SetCloseHandler(callbacks, make_handler(&tBrowserWindowCallbacks::OnClose), 0);
}

tDalvoBrowserView* view_of(tClassX* browser) {
  return dynamic_cast<tDalvoBrowserView*>(browser);
}

tDalvoTabBrowserView* tab_view_of(tClassX* browser) {
  return dynamic_cast<tDalvoTabBrowserView*>(browser);
}

// The one row of a relationship or a sub-category as a table of all of them (in identifier
// order): what the attribute inspector of that one record shows. The row is found by its
// identifier, so it stays the same row through a rename; First and Last give it (-1 once it is
// gone), every step away from it ends the set, and Count is 1 or 0. No row is added or deleted
// here: the inspector of one record neither inserts nor deletes.
template <class tAll>
class tOneRowOf : public tAll {
 public:
  tOneRowOf(tDataModel* model, int32_t identifier) : tAll(model, 0), identifier_(identifier) {}
  int32_t Count() override { return Row() > 0 ? 1 : 0; }
  int32_t First() override { return Row(); }
  int32_t Last() override { return Row(); }
  int32_t Skip(int32_t record, int32_t count) override {
    const int32_t row = Row();
    return count == 0 && record > 0 && record == row ? row : -1;
  }
  int32_t SkipBack(int32_t record, int32_t count) override { return Skip(record, count); }
  int32_t PosFromRatio(float) override { return Row(); }
  float RatioFromPos(int32_t) override { return 0.0f; }
  int32_t Append() override { return -1; }
  bool DeleteAt(int32_t) override { return false; }

 private:
  int32_t Row() {
    if (identifier_ <= 0) return -1;
    const int32_t record = tTableDescr::SeekNumber(static_cast<double>(identifier_));
    last_error().Take();
    return record > 0 ? record : -1;
  }

  int32_t identifier_;
};

// The table a client browses for the rows the agent gives: a table descriptor as it is, an
// entity's, a relationship's or a sub-category's own record and the model's settings record as
// the one-row table of it; null for other rows.
tTableDescr* table_for(tDescriptor* rows, tDataModelAgent* agent) {
  if (rows == nullptr) return nullptr;
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  if (auto* entity = dynamic_cast<tEntityDescr*>(rows))
    return model != nullptr ? new tEntityRowDescr(model, entity->GetId()) : nullptr;
  if (auto* relation = dynamic_cast<tRelationDescr*>(rows))
    return model != nullptr ? new tOneRowOf<tRelationsDescr>(model, relation->GetId()) : nullptr;
  if (auto* subCat = dynamic_cast<tSubCatDescr*>(rows))
    return model != nullptr ? new tOneRowOf<tSubCatsDescr>(model, subCat->GetId()) : nullptr;
  if (dynamic_cast<tGlobalsDescr*>(rows) != nullptr)
    return model != nullptr ? new tGlobalsTableDescr(model) : nullptr;
  return dynamic_cast<tTableDescr*>(rows);
}

// The client of the rows by its class, numbered as the agent asks, over the agent's model; null
// when the rows give no table or the class is one this build has no client of (the factory then
// gives the plain dictionary client, without the kind's rules).
tRef<tDalvoBrowserClient> make_client(const tModelTab& tab, tDataModelAgent* agent) {
  tRef<tTableDescr> table(table_for(tab.rows, agent));
  if (!table) return tRef<tDalvoBrowserClient>(nullptr);
  tRef<tDalvoBrowserClient> client(create_browser_client(agent, tab.client, table.Get(), tab.clientFlag));
  if (!client) return client;
  const tDalvoBrowserClient& made = *client.Get();
  if (typeid(made) == typeid(tDataDictBrowserClient) && std::strcmp(tab.client.Str(), kPlainClient) != 0)
    return tRef<tDalvoBrowserClient>(nullptr);
  if (!tab.orderTag.IsEmpty()) client->SetNumberingScope(tab.orderTag, tab.orderKeyField);
  if (agent != nullptr) client->SetModel(agent->GetDataModel());
  return client;
}

// The composite's operation a tool button of the agent runs, null for one it does not name.
tHandler tool_handler(const tStr& operation) {
  const tStr name = operation;
  if (name == tStr("preview")) return make_handler(&tDalvoCompositBrowser::OnPreviewCode);
  if (name == tStr("default")) return make_handler(&tDalvoCompositBrowser::OnResetTemplate);
  if (name == tStr("execute view")) return make_handler(&tDalvoCompositBrowser::OnShowSql);
  if (name == tStr("edit view")) return make_handler(&tDalvoCompositBrowser::OnEditDefinition);
  return nullptr;
}

// A tabbed window shows a tab once shown: the first one when the agent's tab is not among its
// tabs (its kind has no client in this build).
void ensure_tab_shown(tDalvoTabBrowserView* view) {
  if (view == nullptr || view->GetComposite() != nullptr || view->GetTabCount() == 0) return;
  view->SelectTabByKey(view->GetTab(0)->GetKey());
}

}  // namespace

// ---- tabbed windows

tClassX* tModelBrowserWindows::MakeTabBrowser(const tStr& title, tDataModelAgent* agent) {
  // Without an agent the window is one of the meta dictionary's, whose clients belong to no model.
  auto* view = new tDalvoTabBrowserView(title, agent, false);
  bind_callbacks(view);
  return view;
}

void tModelBrowserWindows::AddMetaTab(tClassX* browser, const tMetaTab& tab) {
  tDalvoTabBrowserView* view = tab_view_of(browser);
  if (view == nullptr || tab.rows == nullptr) return;
  const tRef<tMetaBrowserClient> client(new tMetaBrowserClient(tab.rows, tab.indexLayout));
  // The columns that foreign keys inherit are marked before the columns are built; while a model
  // is open the layouts are read-only, and the client then never takes the write lock.
  client->SetInheritMode(tab.fieldLayout);
  client->SetReadOnly(tab.readOnly);
  client->BuildFields();
  view->AddTab(client.Get(), tab.caption, tTabBrowserInfo::kTableAndForm, tab.layoutFile, tab.title,
               static_cast<uint16_t>(tab.number2), static_cast<uint16_t>(tab.number1),
               static_cast<int16_t>(tab.id), static_cast<uint32_t>(tab.readOnly ? tab.readOnlyMark : 0), 0);
}

void tModelBrowserWindows::AddModelTab(tClassX* browser, const tModelTab& tab) {
  tDalvoTabBrowserView* view = tab_view_of(browser);
  if (view == nullptr) return;
  const tRef<tDalvoBrowserClient> client = make_client(tab, view->GetAgent());
  if (!client) return;
  view->AddTab(client.Get(), tab.label,
               tab.singleRecord ? tTabBrowserInfo::kInspectorOnly : tTabBrowserInfo::kTableAndForm,
               tab.layoutFile, tab.caption, static_cast<uint16_t>(tab.helpTopic),
               static_cast<uint16_t>(tab.number), static_cast<int16_t>(tab.kind),
               static_cast<uint32_t>(tab.options), static_cast<uint8_t>(tab.clientFlag));
}

void tModelBrowserWindows::AddModelTool(tClassX* browser, const tModelTool& tool) {
  if (tDalvoTabBrowserView* tabs = tab_view_of(browser)) {
    const auto key = static_cast<int16_t>(tool.tabKind);
    if (tool.number == -1) {
      tabs->AddTabToolSeparator(key);
    } else if (const tHandler handler = tool_handler(tool.operation)) {
      tabs->AddTabToolButton(tool.number, handler, tool.label, key);
    }
    return;
  }
  tDalvoBrowserView* view = view_of(browser);
  if (view == nullptr) return;
  if (tool.number == -1) {
    view->AddToolSeparator();
  } else if (const tHandler handler = tool_handler(tool.operation)) {
    view->AddToolButton(tool.number, handler, tool.label);
  }
}

void tModelBrowserWindows::SelectTab(tClassX* browser, int32_t tabId) {
  tDalvoTabBrowserView* view = tab_view_of(browser);
  if (view == nullptr) return;
  view->SelectTabByKey(static_cast<int16_t>(tabId));
  ensure_tab_shown(view);
}

int32_t tModelBrowserWindows::GetSelectedTab(tClassX* browser) {
  tDalvoTabBrowserView* view = tab_view_of(browser);
  return view != nullptr ? view->GetCurrentTabKey() : 0;
}

// ---- single browsers

tClassX* tModelBrowserWindows::MakeSingleBrowser(tSingleBrowser kind, const tModelTab& contents,
                                                 tDataModelAgent* agent) {
  if (agent == nullptr) return nullptr;
  const tRef<tDalvoBrowserClient> client = make_client(contents, agent);
  if (!client) return nullptr;
  if (kind == tSingleBrowser::kAttributeRecord) {
    auto* inspector = new tDalvoPIBrowserView(contents.caption, client.Get(), agent,
                                              static_cast<uint32_t>(contents.options), true, 0);
    bind_callbacks(inspector);
    inspector->SetHelpTopic(contents.helpTopic);
    if (!inspector->LoadLayout(contents.layoutFile, true))
      show_all_attributes(inspector->GetInspectorBrowser());
    return inspector;
  }
  if (kind != tSingleBrowser::kTableAndForm) return nullptr;
  auto* view =
      new tDalvoTFBrowserView(contents.caption, client.Get(), agent, static_cast<uint32_t>(contents.options),
                              true, static_cast<uint8_t>(contents.clientFlag));
  bind_callbacks(view);
  view->SetSortEnabled(true);
  view->SetHelpTopic(contents.helpTopic);
  view->LoadLayout(contents.layoutFile, true);
  return view;
}

void tModelBrowserWindows::SetRows(tClassX* browser, tDescriptor* rows) {
  tDalvoBrowserView* view = view_of(browser);
  if (view == nullptr) return;
  tRef<tTableDescr> table(table_for(rows, view->GetAgent()));
  if (table) view->SetDescriptor(table.Get());
}

void tModelBrowserWindows::SetTitle(tClassX* browser, const tStr& title) {
  if (tDalvoBrowserView* view = view_of(browser)) view->SetText(title);
}

void tModelBrowserWindows::GoToRecord(tClassX* browser, int32_t record) {
  if (tDalvoBrowserView* view = view_of(browser)) view->GoToRecord(record);
}

void tModelBrowserWindows::Refresh(tClassX* browser) {
  tDalvoBrowserView* view = view_of(browser);
  if (view == nullptr) return;
  view->RepositionBrowsers();
  view->RedrawBrowsers();
}

// ---- every window

void tModelBrowserWindows::SetCloseCallback(tClassX* browser, tBrowserClosed callback) {
  if (tBrowserWindowCallbacks* callbacks = callbacks_of(browser)) callbacks->onClose = std::move(callback);
}

void tModelBrowserWindows::SetChangeCallback(tClassX* browser, tBrowserChanged callback) {
  if (tBrowserWindowCallbacks* callbacks = callbacks_of(browser)) callbacks->onChange = std::move(callback);
}

void tModelBrowserWindows::Show(tClassX* browser) {
  tDalvoBrowserView* view = view_of(browser);
  if (view == nullptr) return;
  ensure_tab_shown(tab_view_of(browser));
  view->Show();
}

void tModelBrowserWindows::BringToTop(tClassX* browser) {
  tDalvoBrowserView* view = view_of(browser);
  if (view == nullptr) return;
  view->Show();
  view->BringToTop();
}

void tModelBrowserWindows::SendClose(tClassX* browser) {
  tDalvoBrowserView* view = view_of(browser);
  if (view == nullptr || view->IsDead()) return;
  tRef<tDalvoBrowserView> held(view);
  tEvent close(WM_CLOSE, 0, 0, view);
  view->OnClose(&close);
}

bool tModelBrowserWindows::StoreEdit(tClassX* browser) {
  tDalvoBrowserView* view = view_of(browser);
  if (view == nullptr || view->IsDead() || view->GetComposite() == nullptr) return true;
  tRef<tDalvoBrowserView> held(view);
  return view->GetComposite()->StoreEdit();
}

// ---- the rows of a table

tClassX* open_data_browser(tErdAgent* agent, const tDataBrowserRequest& request) {
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  if (model == nullptr) return nullptr;
  if (request.checkProblem) return open_data_check_window(agent, request);
  if (request.table != nullptr) {
    const tRef<tDataFileBrowserClient> client(
        new tDataFileBrowserClient(request.table, agent, const_cast<pFldData_tCollect*>(request.columns)));
    client->BuildFields();
    auto* view = new tDalvoTFBrowserView(request.caption, client.Get(), agent,
                                         static_cast<uint32_t>(request.options), false, 0);
    bind_callbacks(view);
    view->SetHelpTopic(request.helpTopic);
    view->LoadLayout(request.layoutFile, false);
    if (!request.title.IsEmpty()) view->SetText(request.title);
    return view;
  }
  tOdbcObj* odbc = odbc_object();
  const tRef<tSqlTableDescr> masterRows(new tSqlTableDescr(model, odbc, request.connection, tStr(""),
                                                           request.tableName, tStr(""), request.entityName,
                                                           false, false));
  if (!masterRows->Requery(request.statement, request.tableName, request.entityName)) {
    if (tMainView* view = main_view()) view->ShowWarning(odbc->LastError);
    return nullptr;
  }
  // The detail: the entity's relationships as the parent, each a tab; none without any (nor for
  // a view's rows, shown modally).
  tRef<tSqlBrowserClient> detail;
  if (!request.entityName.IsEmpty() && !request.modal) {
    const tRef<tSqlTableDescr> detailRows(new tSqlTableDescr(model, odbc, request.connection, tStr(""),
                                                             tStr(""), tStr(""), tStr(""), false, false));
    detail.Reset(new tSqlBrowserClient(detailRows.Get(), agent, request.entityName, nullptr, nullptr));
    detail->BuildFields();
    if (detail->GetRelationCount() > 0 && detail->SelectRelation(1, nullptr)) {
      detail->BuildFields();
    } else {
      detail->Cleanup();
      detail.Reset(nullptr);
    }
  }
  const tRef<tSqlBrowserClient> master(
      new tSqlBrowserClient(masterRows.Get(), agent, tStr(""), detail.Get(), nullptr));
  master->BuildFields();
  auto* view = new tDalvoDoubleBrowserView(request.caption, master.Get(), agent, detail.Get(),
                                           static_cast<uint32_t>(request.options), false, 0);
  bind_callbacks(view);
  view->SetHelpTopic(request.helpTopic);
  // A table without a stored layout shows every column.
  if (!view->LoadLayout(request.layoutFile, false)) view->ShowAllFields();
  if (request.modal) {
    // Runs over the main window until the user closes it, and goes with its run.
    const tRef<tDalvoDoubleBrowserView> held(view);
    view->RunModalWithOwner(view->GetParent());
    return nullptr;
  }
  return view;
}

void install_model_browser_windows() {
  static tModelBrowserWindows windows;
  static bool installed = false;
  if (installed) return;
  installed = true;
  set_browser_windows(&windows);
  model_command_dialogs().openDataBrowser = open_data_browser;
}
