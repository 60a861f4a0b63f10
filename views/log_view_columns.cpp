// The column choices of a logical view: the view-element records read into the columns of its
// path items for one list, written back after editing, and ALL_FIELDS turned into records; and
// the column references of expression texts kept in line with the records that flag them.
#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "model/path_manager.h"
#include "platform/text/text_case.h"
#include "views/log_view.h"
#include "views/view_elem_list.h"

namespace {

// A column's code: its entity field, or its column of another view negated.
int32_t column_code(tDescriptor* record) {
  const int32_t field = field_long(record, "I_FIELD");
  return field != 0 ? field : -field_long(record, "I_VFIELD");
}

// Where a column comes from: the field's entity, or the other view negated; -1 when the field
// or the other view's column is missing.
int32_t code_source(tDataModel* model, int32_t code) {
  if (code > 0) {
    tRef<tDescriptor> row(model->GetFieldById(code));
    return row ? field_long(row.Get(), "I_ENTITY") : -1;
  }
  if (code < 0) {
    tRef<tDescriptor> row(model->GetVFieldById(-code));
    return row ? -field_long(row.Get(), "I_VIEW") : -1;
  }
  return -1;
}

int32_t column_source(tDataModel* model, tDescriptor* record) {
  return code_source(model, column_code(record));
}

// Byte of a name: letters and digits of the system's classes (bytes of multi-byte letters
// count as letters) and '_'.
bool is_name_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || c == '_' || is_char_alnum(byte);
}

// Whether a "|"-ended list holds the entry whole.
bool list_holds(const tStr& list, const tStr& id) {
  const tStrStr entries(list);
  for (int32_t n = 1; n <= entries.Count(); ++n) {
    const tString entry(entries.Field(n));
    if (tString(entry.Trim()) == tString(id)) return true;
  }
  return false;
}

// The list without the entry (each kept entry with the list's own separator).
tTmpStr list_without(const tStr& list, const tStr& id) {
  const tStrStr entries(list);
  const int32_t count = entries.Count();
  if (count == 0) return tTmpStr(list);
  const std::string separator(1, std::string(list.Str()).back());
  tString kept;
  for (int32_t n = 1; n <= count; ++n) {
    const tString entry(entries.Field(n));
    if (tString(entry.Trim()) == tString(id)) continue;
    kept += entry;
    kept += tString(separator.c_str());
  }
  return tTmpStr(kept);
}

}  // namespace

void tLogView::ClearColumns() {
  if (entities_ == nullptr) return;
  for (int32_t e = 1; e <= entities_->Count(); ++e) {
    tPathItemList& items = entities_->At(e)->pathItems;
    for (int32_t p = 1; p <= items.Count(); ++p) items.At(p)->columns.DestroyAll();
  }
}

tPathItem* tLogView::FindElementPathItem(tDescriptor* element) {
  if (element == nullptr || model_ == nullptr || entities_ == nullptr) return nullptr;
  const int32_t source = column_source(model_, element);
  if (source == -1) return nullptr;
  tEntItem* item = entities_->FindEntity(source);
  return item != nullptr ? item->pathItems.FindByPathId(field_long(element, "I_PATH")) : nullptr;
}

void tLogView::LoadColumns(const tStr& tagName, int32_t listKind) {
  ClearColumns();
  if (model_ == nullptr || entities_ == nullptr) return;
  const tStrStr all(viewRecord_ != nullptr ? tString(viewRecord_->GetAllFields()).Trim() : tString());
  for (int32_t e = 1; e <= entities_->Count(); ++e) {
    tEntItem* entity = entities_->At(e);
    for (int32_t p = 1; p <= entity->pathItems.Count(); ++p) {
      tPathItem* item = entity->pathItems.At(p);
      item->allColumns = false;
      const int32_t pathId = item->PathId();
      for (int32_t n = pathId != 0 ? 1 : 2; n <= all.Count() && !item->allColumns; n += 2)
        item->allColumns = all.Field(n).ToLong() == (pathId != 0 ? pathId : entity->entityId);
    }
  }
  const char* numberField = GetNumberField(listKind);
  tRef<tVFieldsDescr> records(model_->NewViewFieldsDescr(viewId_, this));
  if (records) {
    records->SelectTag(tagName);
    for (int32_t r = records->First(); r > 0; r = records->Skip(r, 1)) {
      tRef<tDescriptor> row(records->GetItem(r));
      if (!row) continue;
      const int32_t source = column_source(model_, row.Get());
      tEntItem* entity = source != -1 ? entities_->FindEntity(source) : nullptr;
      if (entity == nullptr) continue;
      entity->LoadFields(model_);
      tPathItem* item = FindElementPathItem(row.Get());
      tEntityField* field = entity->fields.FindField(column_code(row.Get()));
      if (item == nullptr || field == nullptr || item->columns.FindColumn(field) != nullptr) continue;
      if (field_long(row.Get(), numberField) == 0) continue;
      item->columns.AddColumn(field, field_long(row.Get(), "IDENTIFIER"), false);
    }
  }
  for (int32_t e = 1; e <= entities_->Count(); ++e) {
    tEntItem* entity = entities_->At(e);
    for (int32_t p = 1; p <= entity->pathItems.Count(); ++p) {
      tPathItem* item = entity->pathItems.At(p);
      if (!item->allColumns) continue;
      entity->LoadFields(model_);
      for (int32_t f = 1; f <= entity->fields.Count(); ++f)
        if (item->columns.FindColumn(entity->fields.At(f)) == nullptr)
          item->columns.AddColumn(entity->fields.At(f), 0, false);
    }
  }
}

void tLogView::SaveColumns(int32_t listKind) {
  if (model_ == nullptr || entities_ == nullptr) return;
  const char* numberField = GetNumberField(listKind);
  const char* tagName = GetNumberTag(listKind);
  tRef<tVFieldsDescr> records(model_->NewViewFieldsDescr(viewId_, this));
  if (!records) return;
  std::vector<int32_t> dropped;  // records no column stands for any more
  for (int32_t r = records->First(); r > 0; r = records->Skip(r, 1)) {
    tRef<tDescriptor> row(records->GetItem(r));
    if (!row) continue;
    tPathItem* item = FindElementPathItem(row.Get());
    tVFldItem* column = item != nullptr ? item->columns.FindByFieldId(column_code(row.Get())) : nullptr;
    if (column != nullptr) {
      if (column->elementId == 0) column->elementId = field_long(row.Get(), "IDENTIFIER");
      column->needsNumber = field_long(row.Get(), numberField) == 0;
    } else if (field_long(row.Get(), "I_FIELD") != 0 || field_long(row.Get(), "I_VFIELD") != 0) {
      dropped.push_back(r);
    }
  }
  bool renumber = false;
  for (auto r = dropped.rbegin(); r != dropped.rend(); ++r) {
    tRef<tDescriptor> row(records->GetItem(*r));
    auto* column = dynamic_cast<tVFieldDescr*>(row.Get());
    if (column == nullptr) continue;
    const int32_t oldNumber = field_long(column, numberField);
    put_field_long(column, numberField, 0);
    column->Flush();
    if (column->IsUnused()) {
      // The old number lets the deletion close the gap it leaves in the list.
      put_field_long(column, numberField, oldNumber);
      column->Flush();
      row.Reset(nullptr);
      records->DeleteAt(*r);
    } else {
      renumber = true;
    }
  }
  if (renumber) {
    tRef<tVFieldsDescr> ranged(new tVFieldsDescr(model_, this, tagName,
                                                 tString(id_key(viewId_)).Concat(id_key(1)),
                                                 tString(id_key(viewId_)).Concat(id_key(99999))));
    ranged->RenumberField(numberField);
  }
  int32_t nextNumber =
      static_cast<int32_t>(std::atol(tString(records->GetLastFieldValue(tagName, numberField, true)).Str())) +
      1;
  tString allFields;
  for (int32_t e = 1; e <= entities_->Count(); ++e) {
    tEntItem* entity = entities_->At(e);
    for (int32_t p = 1; p <= entity->pathItems.Count(); ++p) {
      tPathItem* item = entity->pathItems.At(p);
      if (!item->allColumns) continue;
      const int32_t pathId = item->PathId();
      allFields += tString(static_cast<long>(pathId));
      allFields += "|";
      allFields += tString(static_cast<long>(pathId == 0 ? entity->entityId : 0));
      allFields += "|";
    }
  }
  for (int32_t e = 1; e <= entities_->Count(); ++e) {
    tEntItem* entity = entities_->At(e);
    for (int32_t p = 1; p <= entity->pathItems.Count(); ++p) {
      tPathItem* item = entity->pathItems.At(p);
      for (int32_t c = 1; c <= item->columns.Count(); ++c)
        StoreColumn(item->columns.At(c), item, nextNumber, listKind, entity->entityId);
    }
  }
  if (viewRecord_ != nullptr) {
    put_field_text(viewRecord_, "ALL_FIELDS", allFields);
    viewRecord_->Flush();
  }
}

void tLogView::StoreColumn(tVFldItem* column, tPathItem* pathItem, int32_t& nextNumber, int32_t listKind,
                           int32_t entityNumber) {
  tVFieldsDescr* all = model_ != nullptr ? model_->GetSecondVFieldsDescr() : nullptr;
  if (column == nullptr || pathItem == nullptr || all == nullptr || column->fieldItem == nullptr) return;
  const char* numberField = GetNumberField(listKind);
  if (column->elementId != 0) {
    if (!column->needsNumber) return;
    const int32_t record = all->FindId(column->elementId);
    if (record <= 0) return;
    tRef<tDescriptor> row(all->GetItem(record));
    if (!row) return;
    put_field_long(row.Get(), numberField, nextNumber++);
    row->Flush();
    column->needsNumber = false;
    return;
  }
  const int32_t record = all->Append();
  if (record <= 0) return;
  tRef<tDescriptor> row(all->GetItem(record));
  auto* element = dynamic_cast<tVFieldDescr*>(row.Get());
  if (element == nullptr) return;
  fill_record_defaults(element->GetComponent(0), model_, nullptr);
  const tEntityField* field = column->fieldItem;
  if (field->IsViewColumn())
    put_field_long(element, "I_VFIELD", -field->fieldId);
  else
    put_field_long(element, "I_FIELD", field->fieldId);
  put_field_long(element, "I_VIEW", viewId_);
  const int32_t pathId = pathItem->PathId();
  put_field_long(element, "I_PATH", pathId);
  put_field_long(element, "I_ENTITY",
                 pathId != 0 ? 0 : (entityNumber < 0 ? -entityNumber : field->fieldEntityId));
  element->Flush();
  if (listKind == kViewSelectList) element->InheritFromField();
  // The new record still holds its placeholder name, which no column is named.
  put_field_text(element, "NAME", UniqueColumnName(field->fieldName));
  column->elementId = field_long(element, "IDENTIFIER");
  put_field_long(element, numberField, nextNumber++);
  element->Flush();
}

tTmpStr tLogView::UniqueColumnName(const tStr& name) {
  tString dbms("VFP");
  if (viewRecord_ == nullptr || !viewRecord_->IsRemote()) {
    tGlobalsDescr* globals = model_->GetGlobalsDescr();
    dbms = globals != nullptr ? tString(globals->GetDbms()) : tString();
  }
  tRef<tVFieldsDescr> names(model_->NewViewFieldsDescr(viewId_, this));
  return names ? names->UniqueDbmsName(name, dbms) : tTmpStr(name);
}

void tLogView::LoadElements() {
  if (model_ == nullptr || entities_ == nullptr || viewRecord_ == nullptr) return;
  const tStrStr all(tString(viewRecord_->GetAllFields()).Trim());
  if (all.Count() == 0) return;
  if (allEntities_) {
    LoadColumns(GetNumberTag(kViewSelectList), kViewSelectList);
    SaveColumns(kViewSelectList);
    return;
  }
  tPathManager* paths = model_->GetPathManager();
  for (int32_t n = 1; n + 1 <= all.Count(); n += 2) {
    const int32_t pathId = all.Field(n).ToLong();
    tPath* path = pathId != 0 && paths != nullptr ? paths->FindPath(pathId) : nullptr;
    const int32_t entityId = path != nullptr ? FarEnd(path) : all.Field(n + 1).ToLong();
    if (entityId == 0) continue;
    tEntItem* entity = entities_->FindEntity(entityId);
    if (entity == nullptr) {
      entity = new tEntItem(model_, entityId);
      entities_->Add(entity);
    }
    entity->LoadFields(model_);
    entity->LoadRelations(model_, entities_, relations_);
    const int32_t wanted = path != nullptr ? path->identifier : 0;
    if (entity->pathItems.FindByPathId(wanted) != nullptr) continue;
    if (path != nullptr) {
      auto* item = new tPathItem(path);
      const tNumList& ids = path->relations;
      for (int32_t r = ids.Count() - 1; r >= 0; --r)
        if (tViewRelItem* rel = relations_->FindRelation(static_cast<int32_t>(ids.Get(r))))
          item->pathRelations.Add(rel);
      entity->pathItems.Add(item);
    } else {
      tRef<tPath> empty(new tPath(tNumList(true), 0, 0));
      entity->pathItems.Add(new tPathItem(empty.Get()));
    }
  }
  LoadColumns(GetNumberTag(kViewSelectList), kViewSelectList);
  tRef<tVFieldsDescr> records(model_->NewViewFieldsDescr(viewId_, this));
  if (!records) return;
  int32_t nextNumber =
      static_cast<int32_t>(std::atol(tString(records->GetLastFieldValue("DDVELVWN", "NUMBER", true)).Str())) +
      1;
  for (int32_t e = 1; e <= entities_->Count(); ++e) {
    tEntItem* entity = entities_->At(e);
    for (int32_t p = 1; p <= entity->pathItems.Count(); ++p) {
      tPathItem* item = entity->pathItems.At(p);
      for (int32_t c = 1; c <= item->columns.Count(); ++c)
        StoreColumn(item->columns.At(c), item, nextNumber, kViewSelectList, entity->entityId);
    }
  }
}

int32_t tLogView::StoreListColumn(int32_t columnCode, int32_t pathId, int32_t listKind, int32_t number) {
  if (model_ == nullptr || entities_ == nullptr || columnCode == 0) return 0;
  tRef<tVFieldsDescr> records(model_->NewViewFieldsDescr(viewId_, this));
  if (!records) return 0;
  // One record per column and path: a column the view already holds takes its new place there.
  for (int32_t r = records->First(); r > 0; r = records->Skip(r, 1)) {
    tRef<tDescriptor> row(records->GetItem(r));
    if (row && column_code(row.Get()) == columnCode && field_long(row.Get(), "I_PATH") == pathId)
      return field_long(row.Get(), "IDENTIFIER");
  }
  const int32_t source = code_source(model_, columnCode);
  tEntItem* entity = source != -1 ? entities_->FindEntity(source) : nullptr;
  if (entity == nullptr) return 0;
  entity->LoadFields(model_);
  tEntityField* field = entity->fields.FindField(columnCode);
  tPathItem* item = entity->pathItems.FindByPathId(pathId);
  if (field == nullptr || item == nullptr) return 0;
  tRef<tVFldItem> column(new tVFldItem(field, 0, false));
  int32_t next = number;
  StoreColumn(column.Get(), item, next, listKind, entity->entityId);
  return column->elementId;
}

void tLogView::CollectExpressionColumns(const tStr& text) {
  if (exprElements_ == nullptr) return;
  exprElements_->DestroyAll();
  if (model_ == nullptr || entities_ == nullptr) return;
  tGlobalsDescr* globals = model_->GetGlobalsDescr();
  const bool vfp = globals != nullptr && globals->IsVfp();
  tPathManager* paths = model_->GetPathManager();
  const std::string s = text.Str();
  for (size_t dot = s.find('.'); dot != std::string::npos; dot = s.find('.', dot + 1)) {
    // The qualifier, read backwards from the dot.
    size_t end = dot;
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
    std::string qualifier;
    size_t start = end;
    if (end > 0 && s[end - 1] == ']') {
      const size_t open = s.rfind('[', end - 1);
      if (open == std::string::npos) continue;
      qualifier = s.substr(open + 1, end - 1 - open - 1);
      start = open;
    } else {
      while (start > 0 && (is_name_byte(s[start - 1]) || s[start - 1] == '{' || s[start - 1] == '}')) --start;
      qualifier = s.substr(start, end - start);
    }
    // The column, read forwards.
    size_t from = dot + 1;
    while (from < s.size() && (s[from] == ' ' || s[from] == '\t')) ++from;
    std::string column;
    size_t after = from;
    if (from < s.size() && s[from] == '[') {
      const size_t close = s.find(']', from + 1);
      column = s.substr(from + 1, close == std::string::npos ? std::string::npos : close - from - 1);
      after = close == std::string::npos ? s.size() : close + 1;
    } else {
      while (after < s.size() && is_name_byte(s[after])) ++after;
      column = s.substr(from, after - from);
    }
    const bool number = !qualifier.empty() && qualifier.find_first_not_of("0123456789") == std::string::npos;
    const bool variable = start > 0 && (s[start - 1] == '@' || s[start - 1] == '?');
    if (qualifier.empty() || number || variable || column.empty()) continue;
    dot = after > dot ? after - 1 : dot;  // go on after the column

    int32_t pathId = 0;
    int32_t source = 0;
    tPath* path = nullptr;
    if (paths != nullptr && paths->FindAliasUse(qualifier.c_str(), baseEntityId_, path) && path != nullptr) {
      pathId = path->identifier;
      source = FarEnd(path);
    } else {
      std::string name = qualifier[0] == '{' ? (qualifier.size() > 3 ? qualifier.substr(3) : "") : qualifier;
      tString wanted(tString(name.c_str()).Trim());
      wanted = tString(wanted).Upper();
      if (vfp) wanted.ReplaceChar(' ', '_');
      tEntItem* found = nullptr;
      for (int32_t e = 1; e <= entities_->Count() && found == nullptr; ++e)
        if (tString(entities_->At(e)->tableName).Upper() == wanted) found = entities_->At(e);
      if (found == nullptr) continue;
      source = found->entityId;
    }
    int32_t code = 0;
    if (source < 0) {
      tRef<tVFieldsDescr> others(model_->NewViewFieldsDescr(-source, this));
      if (!others) continue;
      const tString wanted(tString(column.c_str()).Upper());
      for (int32_t r = others->First(); r > 0 && code == 0; r = others->Skip(r, 1)) {
        tRef<tDescriptor> row(others->GetItem(r));
        if (row && tString(field_text(row.Get(), "NAME")).Upper() == wanted)
          code = -field_long(row.Get(), "IDENTIFIER");
      }
      pathId = 0;
    } else {
      tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(source));
      if (!fields) continue;
      const int32_t record = fields->FindName(column.c_str());
      if (record <= 0) continue;
      tRef<tDescriptor> row(fields->GetItem(record));
      code = row ? field_long(row.Get(), "IDENTIFIER") : 0;
    }
    if (code == 0 || exprElements_->Find(code, pathId) > 0) continue;
    exprElements_->Add(new tViewElemItem(pathId, code));
  }
}

void tLogView::ReconcileExpressionRows(const tStr& field, const tStr& entry, bool isList) {
  if (model_ == nullptr || exprElements_ == nullptr) return;
  tRef<tVFieldsDescr> records(model_->NewViewFieldsDescr(viewId_, this));
  if (!records) return;
  const std::string fieldName = field.Str();
  const char* name = fieldName.c_str();
  const tString whole(entry);
  const tString id(whole.Left(whole.Length() - 1));  // the entry without "|"
  std::vector<int32_t> unused;
  for (int32_t r = records->First(); r > 0; r = records->Skip(r, 1)) {
    tRef<tDescriptor> row(records->GetItem(r));
    auto* column = dynamic_cast<tVFieldDescr*>(row.Get());
    if (column == nullptr) continue;
    const int32_t held = exprElements_->Find(column_code(column), field_long(column, "I_PATH"));
    const tString value(field_text(column, name));
    if (held > 0) {
      exprElements_->DestroyAt(held);
      if (!isList) {
        put_field_text(column, name, "T");
      } else if (!list_holds(value, id)) {
        put_field_text(column, name, tString(tString(value).Trim()).Concat(entry));
      }
      column->Flush();
    } else if (isList ? list_holds(value, id) : field_is_true(column, name)) {
      put_field_text(column, name,
                     isList ? tString(list_without(tString(tString(value).Trim()), id)) : tString("F"));
      column->Flush();
      if (column->IsUnused()) unused.push_back(r);
    }
  }
  records->renumbering = false;
  for (auto r = unused.rbegin(); r != unused.rend(); ++r) records->DeleteAt(*r);
  records->renumbering = true;
  for (int32_t e = 1; e <= exprElements_->Count(); ++e) {
    const tViewElemItem* element = exprElements_->At(e);
    tString columnName;
    int32_t source = 0;
    if (element->ColumnCode < 0) {
      tRef<tDescriptor> other(model_->GetVFieldById(-element->ColumnCode));
      if (!other) continue;
      columnName = field_text(other.Get(), "NAME");
      source = field_long(other.Get(), "I_VIEW");
    } else {
      tRef<tDescriptor> source_field(model_->GetFieldById(element->ColumnCode));
      if (!source_field) continue;
      columnName = field_text(source_field.Get(), "NAME");
      source = field_long(source_field.Get(), "I_ENTITY");
    }
    // Named before it is appended: unique among the records already there.
    columnName = UniqueColumnName(columnName);
    const int32_t record = records->Append();
    if (record <= 0) continue;
    tRef<tDescriptor> row(records->GetItem(record));
    if (!row) continue;
    if (element->ColumnCode < 0)
      put_field_long(row.Get(), "I_VFIELD", -element->ColumnCode);
    else
      put_field_long(row.Get(), "I_FIELD", element->ColumnCode);
    put_field_text(row.Get(), "NAME", columnName);
    put_field_long(row.Get(), "I_VIEW", viewId_);
    put_field_long(row.Get(), "I_PATH", element->PathId);
    put_field_text(row.Get(), name, entry);
    put_field_long(row.Get(), "I_ENTITY", element->PathId != 0 ? 0 : source);
    row->Flush();
  }
}

void tLogView::UpdateFlagFields(const tStr& flagField) {
  ReconcileExpressionRows(flagField, tString("T"), false);
}

void tLogView::UpdateViewFields(const tStr& listField, int32_t expressionId) {
  ReconcileExpressionRows(listField, tString(static_cast<long>(expressionId)).Concat("|"), true);
}

void tLogView::RemoveExpressionRefs(int32_t expressionId) {
  if (model_ == nullptr) return;
  tRef<tVFieldsDescr> records(model_->NewViewFieldsDescr(viewId_, this));
  if (records) records->RemoveExpressionReferences(expressionId);
}
