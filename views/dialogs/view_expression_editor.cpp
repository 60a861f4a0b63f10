#include "views/dialogs/view_expression_editor.h"

#include "app/text_windows.h"
#include "browsers/logical_view_browser_client.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "views/dialogs/view_text_areas.h"
#include "views/log_view.h"

namespace {

constexpr uint16_t kExpressionTopic = 750;

}  // namespace

bool edit_view_column_expression(tLogicalViewBrowserClient* client, int32_t record) {
  tLogView* view = client != nullptr ? client->GetView() : nullptr;
  tDataModel* model = view != nullptr ? view->GetModel() : nullptr;
  tVFieldsDescr* columns = model != nullptr ? model->GetVFieldsDescr() : nullptr;
  if (view == nullptr || columns == nullptr) return false;
  tRef<tDescriptor> row(columns->GetItem(record));
  if (!row) return false;
  const tString stored = stored_field_text(row.Get(), "EXPR");
  const int32_t columnId = field_long(row.Get(), "IDENTIFIER");

  tMainView* main = main_view();
  tRef<tExprWindow> window(new tExprWindow(main != nullptr ? main->AsView() : nullptr,
                                           tResStr(IDS_VIEW_EXPRESSION), view_editor_area(false), view,
                                           client->GetAgent(), tStr(""), false, false, true, true));
  window->SetHelpTopic(kExpressionTopic);
  window->AppendText(stored);
  const bool accepted = window->ExecuteModal(false);
  const tString text = window->GetText();
  keep_view_editor_area(false, window.Get());
  window->Kill();
  if (!accepted || text == stored) return false;

  // The window's OK collected the columns the accepted text names into the view's expression
  // elements (install_expression_columns_collector): the references follow that list.
  view->UpdateViewFields(tStr("FIELD_EXPR"), columnId);
  tRef<tDescriptor> written(columns->GetItem(record));
  if (!written || !put_field_text(written.Get(), "EXPR", text)) return false;
  written->Flush();
  return true;
}
