// The view copy runs in four steps, each on what the one before settled:
//
//   1. which views can go: every object a view names must have a copy (its base entity; each
//      column's entity, field, path and, for a column shown from another view, that view; each
//      path's relationships and ends; each entry of its all-fields list); a view that draws on
//      a view that cannot go cannot go either (repeated until nothing changes);
//   2. the paths those views use, made in the new model's path manager; an alias that was an
//      entity's name takes the entity's new name, and the join types follow;
//   3. the views' records, then their columns, each a copy of its source record with the
//      references re-pointed;
//   4. the references between columns (a column shown from another view, the columns an
//      expression uses), which need every column's copy.

#include "odbc/paste/paste_views.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/record_descr.h"
#include "model/data_model.h"
#include "model/path.h"
#include "model/path_manager.h"
#include "odbc/paste/paste_attributes.h"
#include "odbc/paste/paste_model.h"

namespace {

using tIdMap = std::map<int32_t, int32_t>;

int32_t mapped(const tIdMap& ids, int32_t id) {
  const auto found = ids.find(id);
  return found != ids.end() ? found->second : 0;
}

tString trimmed_text(tDescriptor* row, const char* column) {
  return tString(tString(field_text(row, column)).Trim());
}

// Copies every field of `from` into `to` (records of the same dictionary table, in two models)
// but the skipped ones: memo texts whole, plain fields without their padding, a blank number
// left blank.
void copy_record(tRecordDescr* from, tRecordDescr* to, const std::set<std::string>& skipped) {
  for (int32_t field = 1; field <= from->Count(); ++field) {
    const std::string name = tString(tString(tString(from->ItemText(field)).Trim()).Upper()).Str();
    if (name.empty() || skipped.count(name) != 0) continue;
    const int32_t into = to->FindText(tStr(name.c_str()));
    if (into <= 0) continue;
    tString value;
    const bool read = from->FieldType(field) == 'M' ? from->GetField(value, field)
                                                    : from->GetFieldTrimmedRight(value, field);
    if (!read) continue;
    tString current;
    if (value.IsEmpty() && to->GetFieldTrimmedRight(current, into) && tString(current.Trim()).IsEmpty())
      continue;
    to->PutField(value, into);
  }
}

// The "|"-separated entries of a list text; an empty last entry (the closing separator) is not one.
std::vector<std::string> entries(const tStr& text, char separator) {
  std::vector<std::string> found;
  const std::string list = tString(tString(text).Trim()).Str();
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(separator, start);
    if (end == std::string::npos) end = list.size();
    found.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

int32_t number_of(const std::string& entry) {
  return static_cast<int32_t>(std::strtol(entry.c_str(), nullptr, 10));
}

// The source view's record, column records and what they name.
struct tSourceView {
  int32_t id = 0;
  int32_t record = 0;  // in the source's view set
  int32_t entity = 0;
  std::vector<int32_t> columns;  // records in the view's column set
  std::set<int32_t> paths;
  std::set<int32_t> views;  // the other views its columns are shown from
  bool copyable = true;
};

class tViewCopy {
 public:
  tViewCopy(tDataModel* target, tDataModel* source, tModelCopyMap& map)
      : target_(target), source_(source), map_(map), sameSystem_(same_dbms(target, source)) {}

  int32_t Run() {
    tEntityLogViewsDescr* sourceSet = source_->GetLogViewsDescr();
    tEntityLogViewsDescr* targetSet = target_->GetLogViewsDescr();
    if (sourceSet == nullptr || targetSet == nullptr) return 0;
    for (int32_t n = 0; n < map_.numbers.sourceEntities.Count(); ++n) {
      const auto sourceId = static_cast<int32_t>(map_.numbers.sourceEntities.Get(n));
      const tString from = EntityName(source_, sourceId);
      const tString to = EntityName(target_, map_.NewEntity(sourceId));
      if (!from.IsEmpty() && !(tString(from.Upper()) == tString(to.Upper())))
        tableNames_[tString(from.Upper()).Str()] = to.Str();
    }
    Survey(sourceSet);
    Settle();
    for (tSourceView& view : views_)
      if (view.copyable)
        for (const int32_t path : view.paths)
          if (CopyPath(path) == 0) view.copyable = false;
    Settle();
    if (tPathManager* manager = target_->GetPathManager(); manager != nullptr && !map_.paths.empty())
      manager->SaveChanges(true);
    int32_t copied = 0;
    for (const tSourceView& view : views_)
      if (view.copyable && CopyView(sourceSet, targetSet, view)) ++copied;
    for (const tSourceView& view : views_)
      if (view.copyable && map_.views.count(view.id) != 0) CopyColumns(view);
    LinkColumns();
    return copied;
  }

 private:
  // Step 1: every view with what it names; one naming an object without a copy cannot go.
  void Survey(tEntityLogViewsDescr* sourceSet) {
    tPathManager* paths = source_->GetPathManager();
    for (int32_t record = sourceSet->First(); record > 0; record = sourceSet->Skip(record, 1)) {
      tRef<tRecordDescr> row(new tRecordDescr(sourceSet, record));
      tSourceView view;
      view.id = field_long(row.Get(), "IDENTIFIER");
      view.record = record;
      view.entity = field_long(row.Get(), "I_ENTITY");
      if (view.id <= 0) continue;
      if (view.entity != 0 && map_.NewEntity(view.entity) == 0) view.copyable = false;
      // The all-fields list: pairs of a path (0: none) and an entity.
      const std::vector<std::string> all = entries(field_text(row.Get(), "ALL_FIELDS"), '|');
      for (size_t n = 0; n + 1 < all.size(); n += 2) {
        if (number_of(all[n]) != 0) view.paths.insert(number_of(all[n]));
        if (map_.NewEntity(number_of(all[n + 1])) == 0) view.copyable = false;
      }
      tRef<tVFieldsDescr> columns(new tVFieldsDescr(source_, nullptr, view.id));
      for (int32_t column = columns->First(); column > 0; column = columns->Skip(column, 1)) {
        view.columns.push_back(column);
        tRef<tRecordDescr> item(new tRecordDescr(columns.Get(), column));
        const int32_t entity = field_long(item.Get(), "I_ENTITY");
        const int32_t field = field_long(item.Get(), "I_FIELD");
        const int32_t path = field_long(item.Get(), "I_PATH");
        if (field_long(item.Get(), "I_VFIELD") != 0) {
          view.views.insert(entity);  // a column shown from another view: I_ENTITY is that view
        } else {
          if (entity != 0 && map_.NewEntity(entity) == 0) view.copyable = false;
          if (field != 0 && map_.NewField(field) == 0) view.copyable = false;
        }
        if (path != 0) view.paths.insert(path);
      }
      for (const int32_t path : view.paths) {
        tPath* known = paths != nullptr ? paths->FindPath(path) : nullptr;
        if (known == nullptr || map_.NewEntity(known->firstEnd) == 0 ||
            map_.NewEntity(known->secondEnd) == 0) {
          view.copyable = false;
          continue;
        }
        for (int32_t n = 0; n < known->relations.Count(); ++n)
          if (map_.NewRelation(static_cast<int32_t>(known->relations.Get(n))) == 0) view.copyable = false;
      }
      views_.push_back(view);
    }
  }

  // A view drawing on a view that cannot go cannot go either.
  void Settle() {
    for (bool changed = true; changed;) {
      changed = false;
      std::set<int32_t> going;
      for (const tSourceView& view : views_)
        if (view.copyable) going.insert(view.id);
      for (tSourceView& view : views_) {
        if (!view.copyable) continue;
        for (const int32_t other : view.views)
          if (going.count(other) == 0) {
            view.copyable = false;
            changed = true;
            break;
          }
      }
    }
  }

  static tString EntityName(tDataModel* model, int32_t entityId) {
    tRef<tEntityDescr> entity(entityId > 0 ? new_entity_by_id(model, entityId) : nullptr);
    return entity ? tString(tString(entity->GetName()).Trim()) : tString();
  }

  // The alias a path's copy gives the entity at one of its ends: an alias that is the source
  // entity's name becomes the new entity's name (the view's statement and its join types name
  // the table so); any other is fitted to the new system. A changed alias is recorded for the
  // join types.
  tString NewAlias(const tString& alias, int32_t sourceEntityId) {
    const tString sourceName = EntityName(source_, sourceEntityId);
    tString made = tString(alias.Upper()) == tString(sourceName.Upper())
                       ? EntityName(target_, map_.NewEntity(sourceEntityId))
                       : tString(fit_dbms_name(
                             target_, alias, dbms_name_length(target_, tDbmsNameKind::kEntity), sameSystem_));
    if (made.IsEmpty()) made = alias;
    if (!(tString(made.Upper()) == tString(alias.Upper())))
      tableNames_[tString(alias.Upper()).Str()] = made.Str();
    return made;
  }

  // Step 2: the path's copy in the new model, its aliases fitted (NewAlias); the one there
  // already when it joins the same entities over the same relationships. Its identifier, 0 when
  // none was made.
  int32_t CopyPath(int32_t pathId) {
    if (const int32_t made = mapped(map_.paths, pathId); made != 0) return made;
    tPathManager* from = source_->GetPathManager();
    tPathManager* to = target_->GetPathManager();
    tPath* path = from != nullptr ? from->FindPath(pathId) : nullptr;
    if (path == nullptr || to == nullptr) return 0;
    tNumList relations(true);
    for (int32_t n = 0; n < path->relations.Count(); ++n)
      relations.Push(map_.NewRelation(static_cast<int32_t>(path->relations.Get(n))));
    const int32_t first = map_.NewEntity(path->firstEnd);
    const int32_t second = map_.NewEntity(path->secondEnd);
    int32_t made = 0;
    if (tPath* same = to->FindSamePath(relations, first, second, nullptr)) {
      made = same->identifier;
    } else {
      tRef<tPath> copy(new tPath(relations, first, second));
      copy->SetParentAlias(NewAlias(path->parentAlias, path->firstEnd));
      copy->SetChildAlias(NewAlias(path->childAlias, path->secondEnd));
      if (to->AddPath(copy.Get(), first)) made = copy->identifier;
    }
    if (made > 0) map_.paths[pathId] = made;
    return made > 0 ? made : 0;
  }

  // A view name fitted to the new system and free among its views and entities.
  tString FreeViewName(tEntityLogViewsDescr* targetSet, const tString& name) {
    const int32_t length = dbms_name_length(target_, tDbmsNameKind::kEntity);
    const tString fitted = fit_dbms_name(target_, name, length, sameSystem_);
    tEntitiesDescr* entities = target_->GetEntitiesDescr();
    tString candidate = fitted;
    for (int32_t counter = 0;
         targetSet->FindName(candidate) > 0 || (entities != nullptr && entities->FindName(candidate) > 0);
         ++counter) {
      const tString suffix(counter);
      candidate = tString(cut_dbms_name(fitted, length > 0 ? length - suffix.Length() : 0)).Concat(suffix);
    }
    return candidate;
  }

  // The all-fields list re-pointed: pairs of a path (0 stays) and an entity.
  tString AllFields(const tStr& text) {
    const std::vector<std::string> all = entries(text, '|');
    std::string list;
    for (size_t n = 0; n + 1 < all.size(); n += 2) {
      const int32_t path = number_of(all[n]);
      list += std::to_string(path != 0 ? mapped(map_.paths, path) : 0) + "|" +
              std::to_string(map_.NewEntity(number_of(all[n + 1]))) + "|";
    }
    return tString(list.c_str());
  }

  // The join-type list (previous table, next table, type; each followed by "|"): a table named
  // by an entity's name or a path's alias takes the name the copy gave it.
  tString JoinTypes(const tStr& text) {
    const std::vector<std::string> all = entries(text, '|');
    std::string list;
    for (size_t n = 0; n < all.size(); ++n) {
      std::string entry = all[n];
      if (n % 3 != 2) {
        const auto renamed = tableNames_.find(tString(tString(entry.c_str()).Upper()).Str());
        if (renamed != tableNames_.end()) entry = renamed->second;
      }
      list += entry + "|";
    }
    return tString(list.c_str());
  }

  // Step 3: the view's record.
  bool CopyView(tEntityLogViewsDescr* sourceSet, tEntityLogViewsDescr* targetSet, const tSourceView& view) {
    const int32_t record = targetSet->Append();
    if (record <= 0) return false;
    tRef<tRecordDescr> from(new tRecordDescr(sourceSet, view.record));
    tRef<tRecordDescr> to(new tRecordDescr(targetSet, record));
    const int32_t newId = field_long(to.Get(), "IDENTIFIER");
    copy_record(from.Get(), to.Get(),
                {"IDENTIFIER", "NUMBER", "I_ENTITY", "V_NAME", "PH_NAME", "ALL_FIELDS", "JOINS_TYPE", "I_DBC",
                 "I_CONNECT"});
    put_field_long(to.Get(), "I_ENTITY", view.entity != 0 ? map_.NewEntity(view.entity) : 0);
    put_field_text(to.Get(), "V_NAME", FreeViewName(targetSet, trimmed_text(from.Get(), "V_NAME")));
    const tString physical = trimmed_text(from.Get(), "PH_NAME");
    if (!physical.IsEmpty())
      put_field_text(
          to.Get(), "PH_NAME",
          fit_dbms_name(target_, physical, dbms_name_length(target_, tDbmsNameKind::kEntity), sameSystem_));
    put_field_text(to.Get(), "ALL_FIELDS", AllFields(field_text(from.Get(), "ALL_FIELDS")));
    put_field_text(to.Get(), "JOINS_TYPE", JoinTypes(field_text(from.Get(), "JOINS_TYPE")));
    // The container and the connection are the source model's: none in the new one.
    put_field_long(to.Get(), "I_DBC", 0);
    put_field_long(to.Get(), "I_CONNECT", 0);
    // A statement written in the source system's own style would not run in the new system: the
    // copy takes the new model's style. Any other style is the user's choice and stays.
    if (!sameSystem_ &&
        trimmed_text(to.Get(), "VIEW_STYLE").Upper() == tString(source_->GetSetting("DBMS")).Trim().Upper())
      put_field_text(to.Get(), "VIEW_STYLE", tStr());
    targetSet->Flush();
    map_.views[view.id] = newId;
    return true;
  }

  // Step 3: the view's columns, in order.
  void CopyColumns(const tSourceView& view) {
    const int32_t newView = map_.views[view.id];
    tRef<tVFieldsDescr> from(new tVFieldsDescr(source_, nullptr, view.id));
    tRef<tVFieldsDescr> to(new tVFieldsDescr(target_, nullptr, newView));
    const tString dbms = target_->GetSetting("DBMS");
    for (const int32_t column : view.columns) {
      const int32_t added = to->Append();
      if (added <= 0) break;
      tRef<tRecordDescr> source(new tRecordDescr(from.Get(), column));
      tRef<tRecordDescr> made(new tRecordDescr(to.Get(), added));
      const int32_t newId = field_long(made.Get(), "IDENTIFIER");
      copy_record(source.Get(), made.Get(),
                  {"IDENTIFIER", "I_VIEW", "NAME", "I_ENTITY", "I_FIELD", "I_PATH"});
      put_field_long(made.Get(), "I_VIEW", newView);
      const int32_t entity = field_long(source.Get(), "I_ENTITY");
      const int32_t field = field_long(source.Get(), "I_FIELD");
      const int32_t path = field_long(source.Get(), "I_PATH");
      const bool fromView = field_long(source.Get(), "I_VFIELD") != 0;
      put_field_long(made.Get(), "I_ENTITY",
                     entity == 0 ? 0
                     : fromView  ? mapped(map_.views, entity)
                                 : map_.NewEntity(entity));
      put_field_long(made.Get(), "I_FIELD", field != 0 ? map_.NewField(field) : 0);
      put_field_long(made.Get(), "I_PATH", path != 0 ? mapped(map_.paths, path) : 0);
      if (!sameSystem_) {
        // A type of the source's system names nothing in the new one: the column's type comes
        // from its field, or the expression's from the new system's defaults.
        put_field_long(made.Get(), "I_DOMAIN", 0);
        put_field_long(made.Get(), "I_TYPE", 0);
      }
      const tString name = trimmed_text(source.Get(), "NAME");
      const tString fitted = fit_field_name(target_, name, sameSystem_);
      put_field_text(made.Get(), "NAME", fitted == name ? name : tString(to->UniqueDbmsName(fitted, dbms)));
      made->Flush();
      columns_[field_long(source.Get(), "IDENTIFIER")] = newId;
      madeColumns_.emplace_back(newView, added);
    }
    to->Flush();
  }

  // Step 4: a column shown from another view names that view's copy of the column; the
  // expression columns that use a column, their copies.
  void LinkColumns() {
    std::map<int32_t, std::vector<int32_t>> byView;
    for (const auto& [view, record] : madeColumns_) byView[view].push_back(record);
    for (const auto& [view, records] : byView) {
      tRef<tVFieldsDescr> set(new tVFieldsDescr(target_, nullptr, view));
      for (const int32_t record : records) {
        tRef<tRecordDescr> row(new tRecordDescr(set.Get(), record));
        const int32_t shown = field_long(row.Get(), "I_VFIELD");
        if (shown != 0) put_field_long(row.Get(), "I_VFIELD", mapped(columns_, shown));
        const std::string users = tString(tString(field_text(row.Get(), "FIELD_EXPR")).Trim()).Str();
        if (!users.empty()) {
          const char separator = users.back();
          std::string list;
          for (const std::string& entry : entries(tStr(users.c_str()), separator)) {
            const int32_t copy = mapped(columns_, number_of(entry));
            if (copy != 0) list += std::to_string(copy) + separator;
          }
          put_field_text(row.Get(), "FIELD_EXPR", tStr(list.c_str()));
        }
      }
      set->Flush();
    }
  }

  tDataModel* target_;
  tDataModel* source_;
  tModelCopyMap& map_;
  const bool sameSystem_;
  std::vector<tSourceView> views_;
  tIdMap columns_;                                        // source column -> its copy
  std::vector<std::pair<int32_t, int32_t>> madeColumns_;  // (new view, record) of every copy
  // A table's name in the source's statements (entity NAME or path alias, upper case) -> the
  // name the copy gave it, where they differ.
  std::map<std::string, std::string> tableNames_;
};

}  // namespace

int32_t paste_views(tDataModel* target, tDataModel* source, tModelCopyMap& map) {
  if (target == nullptr || source == nullptr || target == source) return 0;
  return tViewCopy(target, source, map).Run();
}
