/*
 * Builds the item graph of a logical view from dictionary records and searches it. Creating an
 * entity item reads just its names; LoadFields and LoadRelations fill in the rest on request, once
 * per item. LoadRelations ties the graph together: it looks up each parent in the shared entity
 * list, adds it there when missing, and links it through a relationship item. Column and path
 * items hold counted references to their field and path, while a relationship's link to its parent
 * is uncounted and relies on the entity list staying alive.
 */
#include "views/view_items.h"

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

tEntityField::tEntityField(int32_t id, const tStr& name, char type, int32_t length, int32_t decimals)
    : fieldId(id), fieldName(tString(name).Trim()), fieldType(type), fieldLen(length), fieldDec(decimals) {}

tEntityField::tEntityField(tDescriptor* field) {
  // A null record leaves every member at its default, so the field keeps identifier 0.
  if (field == nullptr) return;
  fieldId = field_long(field, "IDENTIFIER");
  fieldName = field_text(field, "NAME");
  // The name stands in only when the record has no TITLE column; a title that is there but empty
  // stays empty.
  fieldTitle = field->FindText("TITLE") > 0 ? field_text(field, "TITLE") : fieldName;
  fieldType = field_letter(field, "TYPE");
  fieldLen = field_long(field, "LEN");
  fieldDec = field_long(field, "DEC");
  isKey = field_is_true(field, "P_KEY");
  fieldEntityId = field_long(field, "I_ENTITY");
}

tEntityField* tEntityFieldList::FindField(int32_t id) {
  for (int32_t i = 1; i <= Count(); ++i)
    if (At(i)->fieldId == id) return At(i);
  return nullptr;
}

tVFldItem::tVFldItem(tEntityField* field, int32_t element, bool needs)
    : fieldItem(field), elementId(element), needsNumber(needs) {
  // This reference keeps the field alive while the column item points to it; the destructor gives
  // it back.
  if (fieldItem != nullptr) fieldItem->AddRef();
}

tVFldItem::~tVFldItem() {
  if (fieldItem != nullptr) fieldItem->Release();
}

tVFldItem* tVFldList::FindColumn(const tEntityField* field) {
  for (int32_t i = 1; i <= Count(); ++i)
    if (At(i)->fieldItem == field) return At(i);
  return nullptr;
}

tVFldItem* tVFldList::FindByFieldId(int32_t fieldId) {
  for (int32_t i = 1; i <= Count(); ++i)
    if (At(i)->fieldItem != nullptr && At(i)->fieldItem->fieldId == fieldId) return At(i);
  return nullptr;
}

void tVFldList::AddColumn(tEntityField* field, int32_t elementId, bool needsNumber) {
  Add(new tVFldItem(field, elementId, needsNumber));
}

void tVFldList::RemoveColumn(const tEntityField* field) {
  for (int32_t i = 1; i <= Count(); ++i)
    if (At(i)->fieldItem == field) {
      // Removal shifts the later positions, so the search stops here; a second column item for the
      // same field would stay.
      RemoveAt(i);
      return;
    }
}

tViewRelItem::tViewRelItem(tDescriptor* relation, tEntItem* parent) : tRelItem(relation), otherEnd(parent) {
  childPhrase = "";
}

tViewRelItem* tViewRelList::FindRelation(int32_t id) {
  for (int32_t i = 1; i <= Count(); ++i)
    if (At(i)->identifier == id) return At(i);
  return nullptr;
}

tPathItem::tPathItem(tPath* way) : path(way) {
  if (path != nullptr) path->AddRef();
}

tPathItem::~tPathItem() {
  // Both lists are emptied first, so their items are given up while the path is still held.
  columns.RemoveAll();
  pathRelations.RemoveAll();
  if (path != nullptr) path->Release();
}

// An item without a path answers PathId() with 0, which is how 0 finds the direct-use item.
tPathItem* tPathItemList::FindByPathId(int32_t pathId) {
  for (int32_t i = 1; i <= Count(); ++i)
    if (At(i)->PathId() == pathId) return At(i);
  return nullptr;
}

tEntItem::tEntItem(tDataModel* model, int32_t id) : entityId(id) {
  if (model == nullptr) return;
  // The sign tells the two kinds apart: -12 reads the view with IDENTIFIER 12, while 12 reads the
  // entity with that identifier.
  if (id < 0) {
    tRef<tDescriptor> view(model->GetLogViewById(-id));
    if (auto* record = dynamic_cast<tLogViewDescr*>(view.Get())) tableName = record->GetViewName();
  } else {
    tRef<tEntityDescr> entity(new_entity_by_id(model, id));
    if (entity) {
      tableName = entity->GetTableName();
      alias = entity->GetDbmsTitle();
      tGlobalsDescr* globals = model->GetGlobalsDescr();
      if (globals != nullptr && globals->IsVfp()) alias.ReplaceChar(' ', '_');
    }
  }
  // A view always gets its name as alias, since its branch sets none; an entity does so only when
  // its title is empty.
  if (alias.IsEmpty()) alias = tableName;
}

void tEntItem::LoadFields(tDataModel* model) {
  if (fieldsLoaded || model == nullptr) return;
  // Set before anything is read, so a set that cannot be opened leaves the list empty and is not
  // tried again.
  fieldsLoaded = true;
  if (IsView()) {
    tRef<tVFieldsDescr> columns(model->NewViewFieldsDescr(-entityId, nullptr));
    if (!columns) return;
    for (int32_t record = columns->First(); record > 0; record = columns->Skip(record, 1)) {
      tRef<tDescriptor> row(columns->GetItem(record));
      // A NUMBER of 0 or less marks a column outside the select list, which other views cannot
      // draw on.
      if (!row || field_long(row.Get(), "NUMBER") <= 0) continue;
      // Negating the identifier keeps view columns clear of entity fields: row 40 becomes field
      // -40, and IsViewColumn() holds for it.
      fields.Add(
          new tEntityField(-field_long(row.Get(), "IDENTIFIER"), field_text(row.Get(), "NAME"), ' ', 0, 0));
    }
    return;
  }
  tGlobalsDescr* globals = model->GetGlobalsDescr();
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  // Without the globals or the DBMS table this is false, and just the physical fields are taken.
  const bool virtualColumns =
      globals != nullptr && dbmses != nullptr && dbmses->SupportsVirtual(globals->GetDbms());
  tRef<tEntityFieldsDescr> set(model->NewEntityFieldsDescr(entityId));
  if (!set) return;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(set->GetItem(record));
    auto* field = dynamic_cast<tFieldDescr*>(row.Get());
    if (field == nullptr) continue;
    if (field->IsPhysical() || virtualColumns) fields.Add(new tEntityField(field));
  }
}

void tEntItem::LoadRelations(tDataModel* model, tEntList* entities, tViewRelList* relations) {
  if (relationsLoaded || model == nullptr) return;
  relationsLoaded = true;
  tRef<tRelationsDescr> set(model->NewChildRelationsDescr(entityId));
  if (!set) return;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(set->GetItem(record));
    if (!row) continue;
    const int32_t parentId = field_long(row.Get(), "I_PARENT");
    // Looking the parent up first lets two relationships to the same parent share one item, and an
    // entity related to itself finds its own item if it is already in the list.
    tEntItem* parent = entities != nullptr ? entities->FindEntity(parentId) : nullptr;
    if (parent == nullptr) {
      parent = new tEntItem(model, parentId);
      if (entities != nullptr) entities->Add(parent);
    }
    AddRelation(row.Get(), parent, relations);
  }
}

// Both lists hold the same item, not copies, so a change made through one shows in the other.
// Nothing here checks for duplicates; for loaded relationships the flag in LoadRelations prevents
// a second round.
void tEntItem::AddRelation(tDescriptor* relation, tEntItem* parent, tViewRelList* relations) {
  auto* item = new tViewRelItem(relation, parent);
  entityRelations.Add(item);
  if (relations != nullptr) relations->Add(item);
}

// Views are found by their negated identifier, as they are stored.
tEntItem* tEntList::FindEntity(int32_t id) {
  for (int32_t i = 1; i <= Count(); ++i)
    if (At(i)->entityId == id) return At(i);
  return nullptr;
}
