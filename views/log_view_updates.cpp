// The updatable-view items of a logical view: for every table its columns come from, how a row of
// the table is found among the view's columns, and which view columns update or show which
// table columns.

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "model/data_model.h"
#include "model/path_manager.h"
#include "views/log_view.h"

namespace {

// One item while it is being collected: the element records by role.
struct tUpdWork {
  tSqlUpdItem item;
  // The three lists hold element IDENTIFIERs. A key element is one flagged KEY_FIELD whose table
  // column is no primary key, and each updatable element is also in columnElements.
  std::vector<int32_t> keyElements;
  std::vector<int32_t> updatableElements;
  std::vector<int32_t> columnElements;
};

}  // namespace

// Fills two parallel lists in which entry n of one side is joined to entry n of the other, written
// in upper case as ALIAS.COLUMN. It collects the statement anew for joins only, so select, order
// and group lists gathered earlier are emptied.
void tLogView::CollectJoinColumns(tStringList& prevSide, tStringList& nextSide) {
  if (!CollectStatement(true)) return;
  MergeJoins();
  std::vector<tViewSqlRow> rows;
  CollectJoinRows(rows, false);
  for (const tViewSqlRow& row : rows) {
    if (row[5].IsEmpty()) continue;  // a join by condition has no key columns
    prevSide.Add(tString(row[0]).Upper().Concat(".").Concat(tString(row[2]).Upper()));
    nextSide.Add(tString(row[3]).Upper().Concat(".").Concat(tString(row[5]).Upper()));
  }
}

// Both ids must match, since one table column can appear directly and again through a path. A
// pathId of 0 asks for the direct one; the first match wins.
tTmpStr tLogView::FindColumnName(int32_t fieldId, int32_t pathId) {
  tRef<tVFieldsDescr> records(model_->NewViewFieldsDescr(viewId_, this));
  if (!records) return tTmpStr();
  for (int32_t r = records->First(); r > 0; r = records->Skip(r, 1)) {
    tRef<tDescriptor> row(records->GetItem(r));
    if (row && field_long(row.Get(), "I_FIELD") == fieldId && field_long(row.Get(), "I_PATH") == pathId)
      return field_text(row.Get(), "NAME");
  }
  return tTmpStr();
}

tTmpStr tLogView::FindJoinedColumn(const tStr& text, tStringList& from, tStringList& to) {
  const tTmpStr wanted(tString(text).Upper());
  tPathManager* manager = model_->GetPathManager();
  for (int32_t i = 1; i <= from.Count(); ++i) {
    if (!(tString(*from.At(i)) == wanted)) continue;
    const tString target(*to.At(i));
    const int32_t dot = target.FindChar('.');
    if (dot < 0) continue;
    const tString alias(target.Left(dot));
    const tString column(target.Mid(dot + 1));
    int32_t entityId = 0;
    int32_t pathId = 0;
    tPath* path = nullptr;
    if (manager != nullptr) {
      for (int32_t p = 1; p <= manager->KnownPaths().Count() && path == nullptr; ++p) {
        tPath* candidate = manager->KnownPaths().At(p);
        // Only paths touching the base entity count, and the alias compared is that of the end
        // away from it. An alias matching no such path is looked up as a plain entity, with pathId
        // left at 0.
        if (candidate->firstEnd != baseEntityId_ && candidate->secondEnd != baseEntityId_) continue;
        const tString& end =
            candidate->firstEnd == baseEntityId_ ? candidate->childAlias : candidate->parentAlias;
        if (tString(end).Upper() == alias) path = candidate;
      }
    }
    if (path != nullptr) {
      entityId = FarEnd(path);
      pathId = path->identifier;
    } else if (tEntitiesDescr* entities = model_->GetEntitiesDescr()) {
      tGlobalsDescr* globals = model_->GetGlobalsDescr();
      const int32_t record =
          globals != nullptr && globals->IsVfp() ? entities->FindTitle(alias) : entities->FindName(alias);
      if (record > 0) {
        tRef<tDescriptor> row(entities->GetItem(record));
        entityId = field_long(row.Get(), "IDENTIFIER");
      }
    }
    if (entityId == 0) continue;
    tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(entityId));
    if (!fields) continue;
    const int32_t record = fields->FindName(column);
    if (record <= 0) continue;
    tRef<tDescriptor> field(fields->GetItem(record));
    const tString name(FindColumnName(field_long(field.Get(), "IDENTIFIER"), pathId));
    if (!name.IsEmpty()) return name;
  }
  return tTmpStr();
}

// Works in two rounds. The first groups the view's columns by path, or by entity when there is no
// path; the second names each table and pairs its columns with those of the view. An item whose
// path or entity cannot be found is still returned, with its ids but no pairs.
std::vector<tSqlUpdItem> tLogView::BuildUpdateItems() {
  std::vector<tSqlUpdItem> result;
  if (model_ == nullptr) return result;
  tPathManager* manager = model_->GetPathManager();
  std::vector<tUpdWork> work;
  tRef<tVFieldsDescr> records(model_->NewViewFieldsDescr(viewId_, this));
  if (!records) return result;
  for (int32_t r = records->First(); r > 0; r = records->Skip(r, 1)) {
    tRef<tDescriptor> row(records->GetItem(r));
    if (!row || field_long(row.Get(), "I_VFIELD") != 0) continue;
    tRef<tFieldDescr> field(new_field_by_id(model_, field_long(row.Get(), "I_FIELD")));
    if (!field) continue;
    int32_t source = field_long(row.Get(), "I_ENTITY");
    int32_t pathId = field_long(row.Get(), "I_PATH");
    // For a column reached through a path, the table is the path's end away from the base entity,
    // whatever I_ENTITY says.
    if (tPath* path = manager != nullptr && pathId != 0 ? manager->FindPath(pathId) : nullptr)
      source = path->secondEnd == baseEntityId_ ? path->firstEnd : path->secondEnd;
    bool keyFlag = field_is_true(row.Get(), "KEY_FIELD");
    // The flag is dropped on a primary key column, because key_by_primary finds those by itself.
    // On another column it moves the element to the item without a path, the only kind whose
    // keyElements are read later.
    if (keyFlag && field->IsKey())
      keyFlag = false;
    else if (keyFlag)
      pathId = 0;
    tUpdWork* item = nullptr;
    // Searched anew for each row, since a pointer kept from an earlier row could dangle once work
    // grows.
    for (tUpdWork& one : work)
      if (pathId == 0 ? (one.item.pathId == 0 && one.item.entityId == source) : one.item.pathId == pathId)
        item = &one;
    if (item == nullptr) {
      work.emplace_back();
      item = &work.back();
      item->item.entityId = source;
      item->item.pathId = pathId;
    }
    const int32_t id = field_long(row.Get(), "IDENTIFIER");
    if (keyFlag) item->keyElements.push_back(id);
    if (field->IsPhysical()) {
      item->columnElements.push_back(id);
      if (field_is_true(row.Get(), "UPDATABLE")) item->updatableElements.push_back(id);
    }
  }
  tStringList prevSide;
  tStringList nextSide;
  CollectJoinColumns(prevSide, nextSide);
  // These ids go to GetAncestorDepth along with each entity.
  tRef<tNumList> pathRelations(viewRecord_ != nullptr ? viewRecord_->GetPathIds() : nullptr);
  // Gives the table's column name first and the view's column name second, the order used in the
  // key, update and insert pairs.
  auto pair_of = [&](int32_t elementId) {
    tRef<tDescriptor> element(model_->GetVFieldById(elementId));
    tRef<tFieldDescr> field(new_field_by_id(model_, field_long(element.Get(), "I_FIELD")));
    return std::pair<tString, tString>(field ? tString(field->GetName()) : tString(),
                                       field_text(element.Get(), "NAME"));
  };
  for (tUpdWork& one : work) {
    tSqlUpdItem& item = one.item;
    tString alias;
    if (item.pathId != 0) {
      tPath* path = manager != nullptr ? manager->FindPath(item.pathId) : nullptr;
      if (path == nullptr) {
        result.push_back(item);
        continue;
      }
      alias = path->secondEnd == baseEntityId_ ? path->parentAlias : path->childAlias;
    }
    tRef<tEntityDescr> entity(new_entity_by_id(model_, item.entityId));
    if (!entity) {
      result.push_back(item);
      continue;
    }
    item.entityName = entity->GetName();
    item.viewTableName = item.pathId != 0 ? alias : item.entityName;
    int32_t firstParent = 0;
    item.depth = entity->GetAncestorDepth(firstParent, pathRelations.Get());
    // The depth is capped at 8, so 11 becomes 8.
    if (item.depth > 8) item.depth = 8;
    bool complete = true;
    // Each primary key column needs a column in the view, and the first one without stops the
    // loop. With throughJoins a joined column may stand in for it; both directions are tried
    // because the key can be on either side of the join.
    auto key_by_primary = [&](bool throughJoins) {
      tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(item.entityId));
      if (!fields) return;
      for (int32_t f = fields->First(); f > 0 && complete; f = fields->Skip(f, 1)) {
        tRef<tDescriptor> row(fields->GetItem(f));
        auto* field = dynamic_cast<tFieldDescr*>(row.Get());
        if (field == nullptr || !field->IsKey()) continue;
        tString column(FindColumnName(field->GetId(), item.pathId));
        if (column.IsEmpty() && throughJoins) {
          const tString text(tString(item.viewTableName).Concat(".").Concat(field->GetName()));
          column = FindJoinedColumn(text, prevSide, nextSide);
          if (column.IsEmpty()) column = FindJoinedColumn(text, nextSide, prevSide);
        }
        if (column.IsEmpty())
          complete = false;
        else
          item.keyPairs.emplace_back(field->GetName(), column);
      }
    };
    if (item.pathId != 0) {
      key_by_primary(true);
    } else if (one.keyElements.empty()) {
      // Without flagged elements, the base table may also find its key through joins; another
      // direct table must show its key columns itself.
      key_by_primary(item.entityId == baseEntityId_);
    } else {
      for (int32_t id : one.keyElements) item.keyPairs.push_back(pair_of(id));
    }
    // Part of a key could match several rows. If the key is ORDER_ID and LINE_NO and the view
    // shows just ORDER_ID, the item gets no key pairs, and so no update or insert pairs either.
    if (!complete) item.keyPairs.clear();
    if (!item.keyPairs.empty()) {
      for (int32_t id : one.updatableElements) item.updatePairs.push_back(pair_of(id));
      for (int32_t id : one.columnElements) item.insertPairs.push_back(pair_of(id));
    }
    result.push_back(item);
  }
  return result;
}
