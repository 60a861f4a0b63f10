#include "dialogs/copy_field_dialog.h"

#include <cstring>
#include <utility>
#include <vector>

#include "agents/edit_dialogs.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/name_template.h"
#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

enum tSelectButton { kSelectAll = 0, kInvert = 1, kUnselectAll = 2 };

// Adds the name to the sorted list and keeps its identifier at the index of the item it became.
void add_sorted(tListBox* list, tNumList& ids, const tStr& name, int32_t id) {
  const int32_t position = list->AddString(name);
  if (position > 0) ids.InsertAt(id, position - 1);
}

// The meta-dictionary category letter of the record's column (' ' when it has none).
char column_category(tDescriptor* record, int32_t column) {
  tRef<tDescriptor> item(record->GetItem(column));
  auto* meta = dynamic_cast<tMetaRecordDescr*>(item.Get());
  if (meta == nullptr) return ' ';
  const tString category = tString(meta->Column("CATEGORY")).Trim();
  return category.IsEmpty() ? ' ' : category.Str()[0];
}

// Copies the designer's columns of a field (the meta dictionary's "M" and "U" columns) from the
// source into the copy, up to the first column of a joined table; NUMBER stays the copy's own.
bool copy_columns(tFieldDescr* source, tFieldDescr* copy) {
  for (int32_t column = source->First(); column > 0 && column < 1024; column = source->Skip(column, 1)) {
    const tTmpStr label = source->ItemText(column);
    if (std::strstr(label.Str(), "->") != nullptr) break;
    if (label == tStr("NUMBER")) continue;
    const char category = column_category(source, column);
    if (category != 'M' && category != 'U') continue;
    tString value;
    if (!source->GetField(value, column)) continue;
    if (!copy->PutField(value, column)) return false;
  }
  return true;
}

tTmpStr entity_name(tDataModel* model, int32_t entityId) {
  tRef<tEntityDescr> entity(new_entity_by_id(model, entityId));
  return entity ? entity->GetName() : tTmpStr();
}

}  // namespace

tCopyFieldDialog::tCopyFieldDialog(tWindow* parent, tDataModel* model, int32_t sourceEntityId)
    : tListSelectionDialog(tRect{17, 39, 384, 150}, parent), model_(model), sourceId_(sourceEntityId) {
  model_->AddRef();
  SetText("Copy Fields");
  tDialogControls make(this);
  make.Group(7, 7, 215, 115, tStr("Fields"));
  fieldList_ = new tMultiListBox(make.Area(14, 18, 134, 95), this, true);
  selectionList_ = fieldList_;
  selectButtons_[kSelectAll] =
      make.Push(155, 37, 60, 14, tStr("Select All"), make_handler(&tListSelectionDialog::OnSelectAll));
  selectButtons_[kInvert] = make.Push(155, 58, 60, 14, tStr("Invert Selection"),
                                      make_handler(&tListSelectionDialog::OnInvertSelection));
  selectButtons_[kUnselectAll] =
      make.Push(155, 79, 60, 14, tStr("UnSelect All"), make_handler(&tListSelectionDialog::OnUnselectAll));
  make.EndGroup();
  make.Group(229, 7, 148, 115, tStr("Entities"));
  make.EndGroup();
  entityList_ = new tMultiListBox(make.Area(236, 18, 134, 95), this, true);
  deleteBox_ =
      make.Check(7, 129, 78, 10, tStr("Delete After Copy"), make_handler(&tCopyFieldDialog::OnModeChange));
  keyBox_ = make.Check(88, 129, 60, 10, tStr("Copy as PK"), make_handler(&tCopyFieldDialog::OnModeChange));
  ok_ = make.OkCancelHelp(219, 129, 50, 54, make_handler(&tCopyFieldDialog::OnOk));
  SetHelpTopic(kHelpTopic);

  FillLists();
  entityList_->SetFocus();
  if (parent != nullptr) CenterInParent();
  if (fieldList_->GetCount() > 0) fieldList_->SetFocus();
}

tCopyFieldDialog::~tCopyFieldDialog() {
  model_->Release();
}

void tCopyFieldDialog::FillLists() {
  if (tEntitiesDescr* entities = model_->GetEntitiesDescr()) {
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
      tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(entities->GetItem(record)));
      if (!entity || entity->GetId() == sourceId_ || entity->IsAttached()) continue;
      add_sorted(entityList_, entityIds_, entity->GetName(), entity->GetId());
    }
  }
  tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(sourceId_));
  if (!fields) return;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    if (field) add_sorted(fieldList_, fieldIds_, field->GetName(), field->GetId());
  }
}

bool tCopyFieldDialog::OnModeChange(tClassX*, int32_t) {
  mode_ = (keyBox_->GetCheck() ? kAsKey : 0) + (deleteBox_->GetCheck() ? kDeleteAfter : 0);
  return true;
}

bool tCopyFieldDialog::CopyInto(int32_t fieldId, int32_t targetId, bool titleIsName) {
  tRef<tFieldDescr> source(static_cast<tFieldDescr*>(model_->GetFieldById(fieldId)));
  tRef<tEntityDescr> target(new_entity_by_id(model_, targetId));
  tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(targetId));
  if (!source || !target || !fields) return false;
  const int32_t highest =
      tSubStr(tString(tString(fields->GetLastFieldValue("DDFLDENN", "NUMBER", true)).Trim())).ToLong();
  const tString dbms = target->IsFreeTable() ? tString(tResStr(IDS_DBMS_FOXPRO)) : tString(target->GetDbms());
  tString name = source->GetName();
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  const int32_t longest = dbmses != nullptr ? dbmses->GetFieldNameLen(dbms) : 0;
  if (longest > 0) name = cut_to_bytes(name, longest);
  name = fields->UniqueDbmsName(name, dbms);

  const int32_t record = fields->Append();
  if (record <= 0) return false;
  bool written = false;
  {
    tRef<tFieldDescr> copy(static_cast<tFieldDescr*>(fields->GetItem(record)));
    written = copy && copy_columns(source.Get(), copy.Get()) && put_field_text(copy.Get(), "NAME", name);
    if (written && titleIsName) written = put_field_text(copy.Get(), "TITLE", name);
    written = written && put_field_long(copy.Get(), "I_ENTITY", targetId) &&
              put_field_long(copy.Get(), "NUMBER", highest + 1);
    if (written && (mode_ / kAsKey) == 0) written = put_field_text(copy.Get(), "P_KEY", "F");
    if (copy) written = copy->Flush() && written;
  }
  if (!written) {
    // Half a copy is no copy: the row goes again.
    fields->DeleteAt(record);
    return false;
  }
  if (tDataModelAgent* agent = model_->GetAgent()) agent->OnEntityChanged(targetId);
  return true;
}

bool tCopyFieldDialog::OnOk(tClassX*, int32_t) {
  if (fieldList_->GetSelectedCount() <= 0 || entityList_->GetSelectedCount() <= 0) {
    show_warning_box(tResStr(IDS_SELECT_FIELDS_TO_COPY));
    return true;
  }
  tWaitCursor wait;
  // The selected fields in the order of their NUMBER in the source entity.
  std::vector<std::pair<int32_t, int32_t>> ordered;  // number, identifier
  for (int32_t position = 1; position <= fieldList_->GetCount(); ++position) {
    if (!fieldList_->IsSelected(position)) continue;
    const int32_t id = static_cast<int32_t>(fieldIds_.Get(position - 1));
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(model_->GetFieldById(id)));
    const int32_t number = field ? field->GetNumber() : 0;
    auto place = ordered.begin();
    while (place != ordered.end() && place->first <= number) ++place;
    ordered.insert(place, {number, id});
  }

  tDataModelAgent* agent = model_->GetAgent();
  const tString sourceName = entity_name(model_, sourceId_);
  tNumList kept(true);  // source fields of which a copy failed: never deleted
  for (const auto& [number, fieldId] : ordered) {
    tString name;
    bool titleIsName = false;
    {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(model_->GetFieldById(fieldId)));
      if (!field) continue;
      name = field->GetName();
      titleIsName = tString(field->GetTitle()) == name;
    }
    for (int32_t position = 1; position <= entityList_->GetCount(); ++position) {
      if (!entityList_->IsSelected(position)) continue;
      const int32_t targetId = static_cast<int32_t>(entityIds_.Get(position - 1));
      if (CopyInto(fieldId, targetId, titleIsName)) {
        copied_ = true;
        continue;
      }
      kept.Push(fieldId);
      if (agent != nullptr)
        agent->ReportFinding3(IDS_FIELD_NOT_COPIED, name, sourceName, entity_name(model_, targetId));
    }
  }
  if ((mode_ % kAsKey) == kDeleteAfter) DeleteCopiedFields(kept);
  if (kept.Count() > 0)
    if (tMainView* view = main_view()) view->ShowMessages();
  Accept();
  return true;
}

void tCopyFieldDialog::DeleteCopiedFields(const tNumList& keptIds) {
  tDataModelAgent* agent = model_->GetAgent();
  const tString sourceName = entity_name(model_, sourceId_);
  tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(sourceId_));
  if (!fields) return;
  for (int32_t position = 1; position <= fieldList_->GetCount(); ++position) {
    if (!fieldList_->IsSelected(position)) continue;
    const int32_t fieldId = static_cast<int32_t>(fieldIds_.Get(position - 1));
    bool migrated = true;
    tString name;
    {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(model_->GetFieldById(fieldId)));
      if (field) {
        migrated = field->IsMigrated();
        name = field->GetName();
      }
    }
    if (migrated) continue;  // a foreign key stays with its relationship
    if (keptIds.Contains(fieldId)) {
      if (agent != nullptr) agent->ReportFinding(IDS_FIELD_KEPT_AFTER_COPY, name, sourceName);
      continue;
    }
    if (agent != nullptr) agent->OnEntityChanged(sourceId_);
    const int32_t record = fields->FindId(fieldId);
    if (record > 0) fields->DeleteAt(record);
  }
}

bool run_copy_field_dialog(tDataModel* model, int32_t entityId) {
  if (model == nullptr) return false;
  tAppView* frame = app_view();
  tRef<tCopyFieldDialog> dialog(new tCopyFieldDialog(frame, model, entityId));
  dialog->Execute(false);
  const bool copied = dialog->HasCopied();
  dialog->Kill();
  return copied;
}

tCopyFieldsPrompt& copy_fields_window() {
  class tCopyFieldsWindow : public tCopyFieldsPrompt {
   public:
    bool Run(tDataModel* model, int32_t entityId) override { return run_copy_field_dialog(model, entityId); }
  };
  static tCopyFieldsWindow window;
  return window;
}
