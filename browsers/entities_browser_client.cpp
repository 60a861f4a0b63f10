// The entities client: the rules of the entity grid on the dictionary-table client.

#include "browsers/entities_browser_client.h"

#include "diagram/document/entity_delete_question.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/table_descr.h"
#include "gui/browser/browser_field.h"
#include "gui/edit.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kLookUpWidth = 30;  // display width of I_DBC and ID_PAR_FLD

// Padding does not count as a difference: a stored "ORDERS   " and a typed "ORDERS" are the same
// text here, and SetCellValue relies on that to recognise an unchanged value.
bool same_text(const tStr& one, const tStr& other) {
  return trimmed_text(one) == tStr(trimmed_text(other));
}

}  // namespace

tEntitiesBrowserClient::tEntitiesBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tEntitiesBrowserClient::~tEntitiesBrowserClient() = default;

// Gives null both for a record number outside the table and for a row whose object is not an
// entity, so one null test covers both cases. The pointer is borrowed and may not outlive a store,
// which can read other rows; look the entity up again afterwards.
tEntityDescr* tEntitiesBrowserClient::EntityOf(int32_t record) {
  if (!IsValidRecord(record)) return nullptr;
  return dynamic_cast<tEntityDescr*>(GetRecord(record));
}

// Tests by column name because the field number is a position in the grid. A position without a
// column gives false.
bool tEntitiesBrowserClient::IsColumn(int32_t field, const char* name) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  return column != nullptr && column->name == tStr(name);
}

// ---- columns

tXbaseBrowserField* tEntitiesBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  // The base client builds the column and the branches below adjust it by name. Without a column
  // or a model its result goes back as it came, null included.
  tXbaseBrowserField* column = tDataDictBrowserClient::MakeField(fieldNumber, description);
  tDataModel* model = GetModel();
  if (column == nullptr || model == nullptr) return column;
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  const tStr name = column->name;
  if (name == tStr("DBMS")) {
    // A blank code stands for the model's own system; an xBase model also offers every active
    // xBase system. The separator is the one the systems' list uses.
    tDbmsesDescr* dbmses = model->GetDbmsesDescr();
    const tString xbaseList = dbmses != nullptr ? dbmses->GetXBaseCombo() : tString();
    // The separator is taken from the last character of the systems' list, so that list must end
    // with one. With a list "A;B;" in an xBase model the result is " ;", the default text, then
    // ";A;B;". An empty list falls back to "|".
    const tString separator = xbaseList.IsEmpty() ? tString("|") : tString(xbaseList.Right(1));
    tString values(" ");
    values += separator;
    values += tResStr(IDS_CHOICE_DEFAULT);
    values += separator;
    if (settings != nullptr && settings->IsXbaseModel()) values += xbaseList;
    column->values = values;
  } else if (name == tStr("TITLE")) {
    if (settings != nullptr && settings->IsVfp()) column->title = tResStr(IDS_ENTITIES_LONG_NAME_TITLE);
  } else if (name == tStr("I_DBC")) {
    // The empty text before the first "|" is the code and the default text is what it shows.
    // BeginCellEdit puts the real container list in its place when the model has one.
    column->values = tString("|").Concat(tResStr(IDS_CHOICE_DEFAULT)).Concat("|");
    column->displayWidth = kLookUpWidth;
  } else if (name == tStr("ID_PAR_FLD")) {
    // A placeholder: the real list is built each time the editor opens.
    column->values = "XX|XXX|";
    column->displayWidth = kLookUpWidth;
  }
  return column;
}

// ---- which cells may be edited

bool tEntitiesBrowserClient::CanEditCell(int32_t record, int32_t field) {
  // A refusal by the base client is final; the tests below can narrow the permission but not widen
  // it.
  if (!tDataDictBrowserClient::CanEditCell(record, field)) return false;
  tEntityDescr* entity = EntityOf(record);
  tDataModel* model = GetModel();
  tXbaseBrowserField* column = GetFieldDescription(field);
  if (entity == nullptr || model == nullptr || column == nullptr) return false;
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  const bool attached = entity->IsAttached();
  if (attached) {
    // The column's description is found by its own fieldNumber, not by the grid position in field.
    // Without a description or a READ_ONLY entry the flag keeps its blank, and the decision passes
    // to the column rules below.
    tRef<tDescriptor> meta(entity->GetItem(column->fieldNumber));
    char readOnly = ' ';
    if (meta && meta->GetChar(readOnly, meta->FindText("READ_ONLY")) && readOnly == 'T') return false;
  }
  const tStr name = column->name;
  if (name == tStr("INDEX_TYPE")) return entity->IsXbase();
  if (name == tStr("DBMS")) return !attached && settings != nullptr && settings->IsXbaseModel();
  // An entity that wants a primary index can have this cell edited unless the model's system
  // reports HasPi. Missing settings or systems leave it editable, and an entity that wants none
  // falls through to the final true.
  if (name == tStr("PRIM_INDEX") && entity->WantsPrimaryIndex()) {
    tDbmsesDescr* dbmses = model->GetDbmsesDescr();
    return settings == nullptr || dbmses == nullptr || !dbmses->HasPi(settings->GetDbms());
  }
  // In a VFP model the title of an entity that is not a VFP one is closed here, because
  // SetCellValue fills it from the VFP_TITLE column.
  if (name == tStr("TITLE") && settings != nullptr && settings->IsVfp()) return entity->IsVfp();
  if (name == tStr("I_DBC")) return entity->IsVfp() && !attached;
  return true;
}

// ---- shown texts

void tEntitiesBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tEntityDescr* entity = EntityOf(record);
  tDataModel* model = GetModel();
  tXbaseBrowserField* column = GetFieldDescription(field);
  if (entity == nullptr || column == nullptr) return;  // a row without a record keeps the text
  const tStr name = column->name;
  // This case and the next return before the test for an opening editor, so their replacement text
  // also stands while an editor is being opened.
  if (name == tStr("INDEX_TYPE") && !entity->IsXbase()) {
    text = "";
    return;
  }
  if (name == tStr("I_DBC") && entity->GetDbms() == tStr(tResStr(IDS_DBMS_FOXPRO))) {
    text = kFreeTablesName;
    return;
  }
  // The base client supplies the stored value, and the branches further down turn it into display
  // text. An editor must get the raw value: the parent-field list, for one, is keyed by id, and a
  // field name would match none of its codes.
  tDataDictBrowserClient::GetCellValue(record, field, text);
  // An editor being opened is given the stored value, as every column gives it.
  if (IsOpeningEditor() || model == nullptr) return;
  if (name == tStr("LOCATION")) {
    if (trimmed_text(text).IsEmpty()) text = tResStr(IDS_CHOICE_DEFAULT);
  } else if (name == tStr("I_DBC")) {
    // The stored text is an id. "0" shows the default text, "12" the NAME of container 12, and an
    // id that no container answers to shows an empty cell.
    const int32_t containerId = text.Trim().ToLong();
    if (containerId < 1) {
      text = tResStr(IDS_CHOICE_DEFAULT);
    } else {
      tRef<tDescriptor> container(model->GetDbcById(containerId));
      text = container ? tString(field_text(container.Get(), "NAME")) : tString();
    }
  } else if (name == tStr("ID_PAR_FLD")) {
    // An id of 0 or less skips the look-up and shows an empty cell, as does an id whose field is
    // not found.
    const int32_t fieldId = text.Trim().ToLong();
    tRef<tFieldDescr> parentField(fieldId > 0 ? new_field_by_id(model, fieldId) : nullptr);
    text = parentField ? tString(parentField->GetName()) : tString();
  }
}

// ---- opening an editor

bool tEntitiesBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area,
                                           tBrowser* browser, COLORREF background, int32_t alignment) {
  tDataModel* model = GetModel();
  // The list has to be set before the base call below opens the editor. It belongs to the column,
  // not to the row, so the parent-field list is rebuilt for the entity of the row being edited at
  // each opening.
  if (model != nullptr && IsColumn(field, "I_DBC")) {
    auto* containers = dynamic_cast<tDbcsDescr*>(model->GetDbcsDescr());
    if (containers != nullptr) SetValueList(field, containers->GetIdNameList());
  } else if (model != nullptr && IsColumn(field, "ID_PAR_FLD")) {
    tEntityDescr* entity = EntityOf(record);
    // Code 0 with the "none" text comes first, so the user can clear the parent field. Without an
    // entity it is the whole list.
    tString list("0|");
    list += tResStr(IDS_CHOICE_NONE);
    list += "|";
    if (entity != nullptr) list += GetEntityFieldList(entity->GetId());
    SetValueList(field, list);
  }
  if (!tDataDictBrowserClient::BeginCellEdit(record, field, area, browser, background, alignment))
    return false;
  // The length limit goes on the edit control itself, so this step has to follow the successful
  // base call that opens the editor.
  if (IsColumn(field, "NAME") && model != nullptr) {
    if (entityNameLimit_ == -1) {
      tEntityDescr* entity = EntityOf(record);
      tDbmsesDescr* dbmses = model->GetDbmsesDescr();
      entityNameLimit_ =
          entity != nullptr && dbmses != nullptr ? dbmses->GetEntNameLen(entity->GetDbms()) : 0;
    }
    tXbaseBrowserField* column = GetFieldDescription(field);
    auto* edit = column && column->kind ? dynamic_cast<tEdit*>(column->kind->GetEditControl()) : nullptr;
    LimitNameEditor(edit, entityNameLimit_);
  }
  return true;
}

// ---- storing a value

bool tEntitiesBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  tDataModel* model = GetModel();
  // Without a column, a model or an entity the base client decides alone. Past this point all
  // three exist, and StoreDbms and StoreNameOrTitle use model and entity without testing them
  // again.
  if (column == nullptr || model == nullptr || EntityOf(record) == nullptr)
    return tDataDictBrowserClient::SetCellValue(record, field, text);
  const tString name = column->name;
  const bool special =
      name == tStr("DBMS") || name == tStr("NAME") || name == tStr("TITLE") || name == tStr("VFP_TITLE");
  if (special) {
    // A write of these columns has consequences beyond the cell (a DBMS cascade, renames carried
    // into other objects): an unchanged value writes nothing.
    tString stored;
    // Reads through the class further up the hierarchy to get the stored text, past the display
    // replacements of this client's own GetCellValue. Equal text returns true, so the editor
    // closes as after a store, with no question, no name check and no renaming.
    tDescriptorBrowserClient::GetCellValue(record, field, stored);
    if (same_text(stored, text)) return true;
  }
  if (name == tStr("DBMS")) return StoreDbms(record, field, text);
  if (name == tStr("NAME")) return StoreNameOrTitle(record, field, text, true);
  if (name == tStr("TITLE")) return StoreNameOrTitle(record, field, text, false);
  if (!tDataDictBrowserClient::SetCellValue(record, field, text)) return false;
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  if (name == tStr("VFP_TITLE") && settings != nullptr && settings->IsVfp()) {
    // An entity that is no VFP one shows its long name as its title.
    tEntityDescr* entity = EntityOf(record);
    // The entity is looked up after the store, and the row is redrawn because a second column may
    // have changed with the edited one.
    if (entity != nullptr && !entity->IsVfp()) entity->PutField(text, entity->FindText("TITLE"));
    RedrawRecordInBrowsers(record);
  }
  return true;
}

// Asks for confirmation only when the entity has fields and its effective system would change. If
// the cell is blanked, the model's system is "FOXPRO" and the entity already reports "foxpro", the
// two match in upper case and the blank is stored without a question. Cancelling, or having no
// main view to ask in, returns false with nothing written.
bool tEntitiesBrowserClient::StoreDbms(int32_t record, int32_t field, const tStr& text) {
  tDataModel* model = GetModel();
  tEntityDescr* entity = EntityOf(record);
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity->GetId()));
  if (fields && fields->First() > 0) {
    // A blank value follows the model's system.
    tString wanted = trimmed_text(text);
    if (wanted.IsEmpty() && settings != nullptr) wanted = trimmed_text(settings->GetDbms());
    const tString current = trimmed_text(entity->GetDbms());
    if (wanted.Upper() != tStr(current.Upper())) {
      tMainView* view = main_view();
      if (view == nullptr || !view->AskOkCancel(tResStr(IDS_ENTITIES_CHANGE_DBMS), 1)) return false;
    }
  }
  // Gives up the reference to the field list, needed just for the question, before the store runs.
  fields.Reset(nullptr);
  bool stored = false;
  {
    tWaitCursor wait;
    stored = tDataDictBrowserClient::SetCellValue(record, field, text);
  }
  // The whole row is redrawn because other cells depend on the system: INDEX_TYPE, for example,
  // goes blank when the entity is no longer an xBase one.
  RedrawRecordInBrowsers(record);
  return stored;
}

// Works in a fixed order: check the new text, remember the old one, store, then carry the change
// into the objects that refer to the entity by name. A failed check warns and returns false before
// anything is written.
bool tEntitiesBrowserClient::StoreNameOrTitle(int32_t record, int32_t field, const tStr& text, bool isName) {
  tDataModel* model = GetModel();
  tEntityDescr* entity = EntityOf(record);
  if (isName && !model->IsValidName(text, entity->GetDbms(), false)) {
    Warn(IDS_ENTITIES_INVALID_NAME);
    return false;
  }
  if (!isName && entity->IsVfp() && !is_valid_identifier(text, true)) {
    Warn(IDS_ENTITIES_INVALID_LONG_NAME);
    return false;
  }
  tString before;
  // The old text has to be read before the store overwrites it, since the replacements below
  // search for it.
  GetCellValue(record, field, before);
  bool stored = false;
  if (isName) {
    tWaitCursor wait;
    stored = tDataDictBrowserClient::SetCellValue(record, field, text);
  } else {
    stored = tDataDictBrowserClient::SetCellValue(record, field, text);
  }
  if (!stored) return false;
  // The store may have read other rows: the entity is looked up again.
  entity = EntityOf(record);
  // The value is already stored at this point, so the result is true even though there is no
  // entity id left to carry the rename with.
  if (entity == nullptr) return true;
  const int32_t entityId = entity->GetId();
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  const bool vfpModel = settings != nullptr && settings->IsVfp();
  tString oldName = trimmed_text(before);
  tString newName = trimmed_text(text);
  // In a VFP model views name an entity by its long name, which stands there with "_" for blanks.
  if (!isName && vfpModel) {
    // In a VFP model a title changed from "Order Items" to "Order Lines" is replaced in the views
    // as "Order_Items" to "Order_Lines". A changed name reaches the views just in other models,
    // and a changed title there is carried nowhere.
    CarryRenameIntoViews(entityId, oldName.Replaced(' ', '_'), newName.Replaced(' ', '_'));
  } else if (isName && !vfpModel) {
    CarryRenameIntoViews(entityId, oldName, newName);
  }
  // Relations follow the name in every model, VFP or not, and do not follow the title.
  if (isName) CarryRenameIntoRelations(entityId, oldName, newName);
  return true;
}

void tEntitiesBrowserClient::CarryRenameIntoViews(int32_t entityId, const tStr& oldName,
                                                  const tStr& newName) {
  tDataModel* model = GetModel();
  // An empty old name gives nothing to search for, and an empty new one would wipe the references,
  // so either ends the step. Otherwise the view columns are renamed first, then the join texts of
  // the views.
  if (oldName.IsEmpty() || newName.IsEmpty()) return;
  tRef<tVFieldsDescr> columns(model->NewEntityVFieldsDescr(entityId));
  if (columns) columns->ReplaceName(oldName, newName, true);
  tRef<tEntityLogViewsDescr> views(model->NewEntityLogViewsDescr(entityId));
  if (views) views->ReplaceNameInJoins(oldName, newName);
}

void tEntitiesBrowserClient::CarryRenameIntoRelations(int32_t entityId, const tStr& oldName,
                                                      const tStr& newName) {
  tDataModel* model = GetModel();
  if (oldName.IsEmpty() || newName.IsEmpty()) return;
  // The entity can stand at either end of a relation, so the joins are corrected once where it is
  // the parent and once where it is the child.
  tRef<tRelationsDescr> asParent(model->NewParentRelationsDescr(entityId));
  if (asParent) asParent->RenameEntityInJoins(oldName, newName);
  tRef<tRelationsDescr> asChild(model->NewChildRelationsDescr(entityId));
  if (asChild) asChild->RenameEntityInJoins(oldName, newName);
}

// ---- delete

void tEntitiesBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tEntityDescr* entity = EntityOf(record);
  // A row without an entity still gets a question, with an empty name in it.
  if (entity == nullptr) {
    format_res_string(text, IDS_DELETE_ENTITY, "");
    return;
  }
  text = entity_delete_question(erd_agent_of(GetModel()), entity->GetId(), entity->GetDbmsTitle());
}

bool tEntitiesBrowserClient::RemoveRecord(int32_t record) {
  tDataModel* model = GetModel();
  // The tests run from left to right, so the user is asked to confirm only after the record has
  // proved modifiable.
  if (model == nullptr || !CanModifyRecord(record) || !ConfirmRemove(record)) return false;
  // The client lets go of its current record first; the row is then fetched afresh from the table,
  // and item's counted reference keeps the entity alive through the delete.
  ReleaseRecord();
  model->SetChanged();
  tTableDescr* entities = GetDescriptor();
  tRef<tDescriptor> item(entities != nullptr ? entities->GetItem(record) : nullptr);
  auto* entity = dynamic_cast<tEntityDescr*>(item.Get());
  if (entity == nullptr) return false;
  bool deleted = false;
  {
    tWaitCursor wait;
    // The delete goes through the model as a whole object rather than as a row of this table. The
    // browsers are repositioned only when it succeeds.
    deleted = model->DeleteObject(entity);
  }
  if (!deleted) return false;
  RepositionBrowsers(false);
  return true;
}
