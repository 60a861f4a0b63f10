#include "dialogs/modify_domain_dialog.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

enum tSelectButton { kSelectAll = 0, kSelectSame = 1, kUnselectAll = 2, kInvert = 3 };

// The meta record of the record's column of that name; null when the record has no such column.
tMetaRecordDescr* new_column_meta(tDescriptor* record, const tStr& attribute, tRef<tDescriptor>& holder) {
  const int32_t column = record != nullptr ? record->FindText(attribute) : -1;
  if (column < 0) return nullptr;
  holder.Reset(record->GetItem(column));
  return dynamic_cast<tMetaRecordDescr*>(holder.Get());
}

tTmpStr trimmed_text(tDescriptor* record, const tStr& attribute) {
  tString value;
  if (record == nullptr || !record->GetField(value, record->FindText(attribute))) return tTmpStr();
  return value.Trim();
}

// The label of a value in a VALUES list: pairs of fields (value, label, ...), the list's last
// character ending each field. The value itself when no pair has it.
tTmpStr coded_label(const tStr& values, const tStr& value) {
  const std::string text = values.Str();
  const char delimiter = text.back();
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (std::string::size_type end = text.find(delimiter); end != std::string::npos;
       start = end + 1, end = text.find(delimiter, start))
    fields.push_back(text.substr(start, end - start));
  const tString wanted = tString(value).Trim();
  for (std::size_t index = 0; index + 1 < fields.size(); index += 2)
    if (tString(tString(fields[index].c_str()).Trim()) == wanted) return tTmpStr(fields[index + 1].c_str());
  return tTmpStr(value.Str());
}

// The D_NAME of the domain or base type whose identifier the text holds.
tTmpStr domain_name(tDataModel* model, const tStr& idText) {
  const int32_t id = static_cast<int32_t>(tSubStr(tString(idText).Trim()).ToLong());
  tRef<tDescriptor> domain(id != 0 ? model->GetDomainById(id) : nullptr);
  return domain ? field_text(domain.Get(), "D_NAME") : tTmpStr();
}

}  // namespace

tTmpStr tModifyDomainDialog::AttributeTitle(tDescriptor* record, const tStr& attribute) {
  tRef<tDescriptor> holder;
  tMetaRecordDescr* meta = new_column_meta(record, attribute, holder);
  if (meta == nullptr) return tTmpStr(attribute.Str());
  return tString(meta->Column("TITLE")).Trim();
}

tTmpStr tModifyDomainDialog::DisplayValue(tDataModel* model, tDescriptor* record, const tStr& attribute,
                                          const tStr& value) {
  if (attribute == tStr("I_DEFAULT") || attribute == tStr("I_RULE")) {
    const int32_t id = static_cast<int32_t>(tSubStr(tString(value).Trim()).ToLong());
    tRef<tDescriptor> check(id > 0 && model != nullptr ? model->GetCheckById(id) : nullptr);
    auto* rule = dynamic_cast<tCheckDescr*>(check.Get());
    return rule != nullptr ? rule->GetTitle() : tTmpStr();
  }
  tRef<tDescriptor> holder;
  tMetaRecordDescr* meta = new_column_meta(record, attribute, holder);
  if (meta == nullptr) return tTmpStr(value.Str());
  if (tString(tString(meta->Column("TYPE")).Trim()) == tStr("L"))
    return tTmpStr(tResStr(tString(tString(value).Trim()) == tStr("T") ? IDS_YES : IDS_NO));
  const tString values = meta->Column("VALUES");
  if (!tString(values.TrimRight()).IsEmpty()) return coded_label(tString(values.TrimRight()), value);
  return tTmpStr(value.Str());
}

tModifyDomainDialog::tModifyDomainDialog(tWindow* parent, tDataModel* model, tDescriptor* domain,
                                         const tStr& attribute, const tStr& newValue,
                                         tEntityFieldsDescr* fields, bool typeMode, bool numeric)
    : tListSelectionDialog(tRect{46, 34, 259, 175}, parent),
      model_(model),
      domain_(domain),
      attribute_(attribute),
      newValue_(tString(newValue).Trim()),
      typeMode_(typeMode),
      numeric_(numeric) {
  model_->AddRef();
  domain_->AddRef();
  SetText(tResStr(typeMode_ ? IDS_MODIFY_DOMAIN_TYPE : IDS_MODIFY_DOMAIN_ATTRIBUTE));
  currentValue_ = trimmed_text(domain_, attribute_);

  tDialogControls make(this);
  make.Label(7, 7, 34, 8, tStr("Domain:"));
  make.Label(42, 5, 86, 13, field_text(domain_, "D_NAME"));
  make.Label(132, 7, 34, 8, tStr("Attribute:"));
  attributeText_ =
      make.Label(166, 6, 86, 13, typeMode_ ? tTmpStr("Type") : AttributeTitle(domain_, attribute_));
  make.Group(7, 22, 250, 32, tStr("Value"));
  // The two captions take a little more room than the classic layout gave them: this
  // toolkit's font runs wider; the value boxes make way.
  make.Label(14, 35, 30, 8, tStr("Current:"));
  const tString shownCurrent = typeMode_ ? tString(domain_name(model_, currentValue_))
                                         : tString(DisplayValue(model_, domain_, attribute_, currentValue_));
  const tString shownNew = typeMode_ ? tString(domain_name(model_, newValue_))
                                     : tString(DisplayValue(model_, domain_, attribute_, newValue_));
  currentText_ = make.Label(45, 33, 81, 13, shownCurrent);
  make.Label(132, 35, 20, 8, tStr("New:"));
  newText_ = make.Label(153, 33, 98, 13, shownNew);
  make.EndGroup();
  make.Label(7, 62, 170, 8, tResStr(typeMode_ ? IDS_DOMAIN_INSTANCES : IDS_SELECT_DOMAIN_INSTANCES));
  list_ = new tMultiListBox(make.Area(7, 72, 170, 75), this);
  selectionList_ = list_;
  tNumList stops(false);
  stops.Push(30);
  list_->SetTabStops(stops);
  list_->SetHandlers(this, make_handler(&tModifyDomainDialog::OnSelect), nullptr, 0);
  selectButtons_[kSelectAll] =
      make.Push(184, 74, 68, 14, tStr("Select All"), make_handler(&tListSelectionDialog::OnSelectAll));
  selectButtons_[kSelectSame] =
      make.Push(184, 94, 68, 14, tStr("Select Same Value"), make_handler(&tModifyDomainDialog::OnSelectSame));
  selectButtons_[kUnselectAll] =
      make.Push(184, 113, 68, 14, tStr("UnSelect All"), make_handler(&tListSelectionDialog::OnUnselectAll));
  selectButtons_[kInvert] = make.Push(184, 133, 68, 14, tStr("Invert Selection"),
                                      make_handler(&tListSelectionDialog::OnInvertSelection));
  for (tPushButton* button : selectButtons_) button->Enable(!typeMode_);
  ok_ = make.Push(7, 154, 50, 14, tStr("&OK"), make_handler(&tModifyDomainDialog::OnOk));
  ok_->SetDefault(true);
  make.Cancel(105, 154, 50, 14);
  // The button shows the help as F1 does; nothing else is bound to it.
  make.Help(202, 154, 50, 14);
  SetHelpTopic(kHelpTopic);

  FillList(fields);
  list_->SetFocus();
  if (parent != nullptr) CenterInParent();
}

tModifyDomainDialog::~tModifyDomainDialog() {
  domain_->Release();
  model_->Release();
}

void tModifyDomainDialog::FillList(tEntityFieldsDescr* fields) {
  if (fields == nullptr) return;
  bool inheritedAlways = false;
  list_->SetRedraw(false);
  bool inheritLooked = false;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    if (!field) continue;
    if (!typeMode_ && !inheritLooked) {
      // How the fields' column inherits along relationships: "A" means a migrated foreign key
      // always takes its ancestor's value, so it is no choice of the designer's here.
      tRef<tDescriptor> holder;
      tMetaRecordDescr* meta = new_column_meta(field.Get(), attribute_, holder);
      inheritedAlways = meta != nullptr && tString(tString(meta->Column("INHERIT")).Trim()) == tStr("A");
      inheritLooked = true;
    }
    if (inheritedAlways && field->GetAncestorId() != 0) continue;
    tString text;
    {
      tRef<tEntityDescr> entity(field->NewEntityDescr());
      text = entity ? tString(entity->GetName()) : tString();
    }
    text = text.Concat(".").Concat(field->GetName()).Concat("\t");
    tString stored;
    if (typeMode_) {
      text = text.Concat(tBaseDomainsDescr::GetTypeName(field->GetTypeId()));
    } else {
      stored = trimmed_text(field.Get(), attribute_);
      text = text.Concat(DisplayValue(model_, field.Get(), attribute_, stored));
    }
    const int32_t position = list_->AddString(text);
    fieldIds_.Push(field->GetId());
    if (typeMode_) {
      list_->SetItemSelected(position, true);
    } else if (stored == currentValue_) {
      samePositions_.Push(position);
    }
  }
  list_->SetRedraw(true);
}

bool tModifyDomainDialog::OnSelect(tClassX*, int32_t) {
  if (!typeMode_) return true;
  // In type mode every field is concerned: an item clicked stays selected.
  const int32_t caret = list_->GetCaretIndex();
  if (caret > 0) list_->SetItemSelected(caret, true);
  return true;
}

bool tModifyDomainDialog::OnSelectSame(tClassX*, int32_t) {
  for (int32_t index = 0; index < samePositions_.Count(); ++index)
    list_->SetItemSelected(static_cast<int32_t>(samePositions_.Get(index)), true);
  return true;
}

bool tModifyDomainDialog::OnOk(tClassX*, int32_t) {
  if (!typeMode_) {
    tWaitCursor wait;
    for (int32_t position = 1; position <= list_->GetCount(); ++position) {
      if (!list_->IsSelected(position)) continue;
      tRef<tDescriptor> field(model_->GetFieldById(static_cast<int32_t>(fieldIds_.Get(position - 1))));
      if (!field) continue;
      const int32_t column = field->FindText(attribute_);
      if (numeric_)
        field->PutFieldLong(static_cast<int32_t>(std::atol(newValue_.Str())), column);
      else
        field->PutField(newValue_, column);
      field->Flush();
    }
  }
  Accept();
  return true;
}
