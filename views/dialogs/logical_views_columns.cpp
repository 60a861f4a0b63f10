// tLogicalViewsDialog: the view's column lists. The select list is edited in the Column
// Selection dialog, which writes the view's fields itself; the GROUP BY and ORDER BY lists in the
// order dialog, which only rearranges two element lists; what it leaves is written here into the
// number column of the list (GROUP or ORDER) of the view's fields, a column it took in from
// outside the select list stored through the logical view as every chosen column is.

#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "views/dialogs/add_fields_dialog.h"
#include "views/dialogs/logical_views_dialog.h"
#include "views/dialogs/order_dialog.h"
#include "views/log_view.h"
#include "views/view_elem_list.h"

namespace {

constexpr uint32_t kSelectCaption = 31526;  // "Select Columns of View '%s'"
constexpr uint32_t kGroupCaption = 31527;   // "Group Columns of View '%s'"
constexpr uint32_t kOrderCaption = 31528;   // "Order Columns of View '%s'"

constexpr int32_t kLastPosition = 99999;

// The element tags' key of a view's position: both numbers right-aligned in 5 characters.
tTmpStr position_key(int32_t viewId, int32_t position) {
  return tString(id_key(viewId)).Concat(id_key(position));
}

// A view field's column: its entity field, or its column of another view negated.
int32_t column_code(tDescriptor* field) {
  const int32_t other = field_long(field, "I_VFIELD");
  return other >= 1 ? -other : field_long(field, "I_FIELD");
}

tViewElemOrderItem* order_item(tVFieldDescr* field, bool chosen) {
  auto* item = new tViewElemOrderItem;
  item->VFieldId = field->GetIdentifier();
  item->SelectNumber = field->GetNumber();
  item->ItemText = field->GetName();
  if (chosen && item->SelectNumber < 1) item->ItemText = field->GetSourceText();
  item->PathId = field->GetPathId();
  item->ColumnCode = column_code(field);
  item->Descending = field->IsSOption();
  return item;
}

}  // namespace

bool tLogicalViewsDialog::EditSelectColumns(tClassX*, int32_t) {
  EditColumns(tStr("DDVELVWN"), kViewSelectList);
  if (agent_ != nullptr) agent_->OnViewChanged(viewId_);
  return true;
}

bool tLogicalViewsDialog::EditGroupColumns(tClassX*, int32_t) {
  EditColumnOrder(tStr("DDVELGRP"), kViewGroupList, false);
  if (agent_ != nullptr) agent_->OnViewChanged(viewId_);
  return true;
}

bool tLogicalViewsDialog::EditOrderColumns(tClassX*, int32_t) {
  EditColumnOrder(tStr("DDVELORD"), kViewOrderList, true);
  if (agent_ != nullptr) agent_->OnViewChanged(viewId_);
  return true;
}

void tLogicalViewsDialog::EditColumns(const tStr& tagName, int32_t listKind) {
  tRef<tLogViewDescr> record(FetchView());
  if (!record) return;
  tWaitCursor wait;
  const tString from = position_key(viewId_, 1);
  const tString to = position_key(viewId_, kLastPosition);
  tRef<tLogView> view(new_log_view());
  view->Build(viewId_, Model(), nullptr, true);
  view->LoadColumns(tagName, listKind);
  const tString caption = fill_name_template(tResStr(tResID(kSelectCaption)), record->GetViewName());
  record.Reset(nullptr);
  tRef<tAddFieldsDialog> dialog(
      new tAddFieldsDialog(this, agent_, view.Get(), viewId_, tagName, from, to, listKind, caption, true));
  dialog->Execute(false);
  dialog->Kill();
}

void tLogicalViewsDialog::EditColumnOrder(const tStr& tagName, int32_t listKind, bool orderList) {
  tRef<tLogViewDescr> record(FetchView());
  if (!record) return;
  tDataModel* model = Model();
  const tString from = position_key(viewId_, 1);
  const tString to = position_key(viewId_, kLastPosition);
  tRef<tViewElemOrderList> chosen(new tViewElemOrderList);
  tRef<tViewElemOrderList> available(new tViewElemOrderList);
  tRef<tLogView> view(new_log_view());
  view->Build(viewId_, model, nullptr, true);
  view->SetListKind(listKind);
  const tString caption =
      fill_name_template(tResStr(tResID(orderList ? kOrderCaption : kGroupCaption)), record->GetViewName());
  record.Reset(nullptr);

  {
    tRef<tVFieldsDescr> listed(new tVFieldsDescr(model, nullptr, tagName, from, to));
    for (int32_t row = listed->First(); row > 0; row = listed->Skip(row, 1)) {
      tRef<tVFieldDescr> field(static_cast<tVFieldDescr*>(listed->GetItem(row)));
      if (field) chosen->Add(order_item(field.Get(), true));
    }
    tRef<tVFieldsDescr> selected(new tVFieldsDescr(model, nullptr, tStr("DDVELVWN"), from, to));
    for (int32_t row = selected->First(); row > 0; row = selected->Skip(row, 1)) {
      tRef<tVFieldDescr> field(static_cast<tVFieldDescr*>(selected->GetItem(row)));
      if (field && chosen->FindByVFieldId(field->GetIdentifier()) == 0)
        available->Add(order_item(field.Get(), false));
    }
  }

  const char* numberField = tLogView::GetNumberField(listKind);
  tRef<tOrderDialog> dialog(new tOrderDialog(this, caption, tStr(""), chosen.Get(), available.Get(), agent_,
                                             view.Get(), orderList));
  dialog->SetHelpTopic(orderList ? tOrderDialog::kOrderHelpTopic : tOrderDialog::kGroupHelpTopic);
  const bool accepted = dialog->Execute(false) == 1;
  dialog->Kill();
  if (!accepted) return;

  // Columns that left the list lose their place in it; those that then serve nothing go.
  tRef<tVFieldsDescr> fields(new tVFieldsDescr(model, nullptr, viewId_));
  std::vector<int32_t> rows;
  for (int32_t row = fields->First(); row > 0; row = fields->Skip(row, 1)) rows.push_back(row);
  for (const int32_t row : rows) {
    tRef<tVFieldDescr> field(static_cast<tVFieldDescr*>(fields->GetItem(row)));
    if (!field || chosen->Find(column_code(field.Get()), field->GetPathId()) != 0) continue;
    if (field_long(field.Get(), numberField) != 0) {
      put_field_long(field.Get(), numberField, 0);
      field->Flush();
    }
    if (field->IsUnused()) {
      field.Reset(nullptr);
      fields->DeleteAt(row);
    }
  }

  // A column taken in from outside the select list is stored as the view stores every column it
  // is given, under a name of its own.
  for (int32_t position = 1; position <= chosen->Count(); ++position) {
    tViewElemOrderItem* item = chosen->At(position);
    const int32_t fieldId = item->VFieldId >= 1
                                ? item->VFieldId
                                : view->StoreListColumn(item->ColumnCode, item->PathId, listKind, position);
    tRef<tDescriptor> field(fieldId >= 1 ? model->GetVFieldById(fieldId) : nullptr);
    if (!field) continue;
    put_field_long(field.Get(), numberField, position);
    if (orderList) put_field_text(field.Get(), "S_OPTION", tStr(item->Descending ? "T" : "F"));
    field->Flush();
  }
}
