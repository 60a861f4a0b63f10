// The joins of a logical view: every join path the statement uses becomes a chain of steps, one
// per relationship, steps through a middle table that passes the key on unchanged are merged,
// and every distinct join has the type the view's JOINS_TYPE gives it.

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/naming.h"
#include "model/path_manager.h"
#include "resources/res_ids.h"
#include "views/log_view.h"
#include "views/view_sql_seam.h"

tJoinTypeEditor* join_type_editor();

namespace {

tTmpStr source_or_table_name(tDataModel* model, int32_t entityId) {
  tRef<tEntityDescr> entity(new_entity_by_id(model, entityId));
  return entity ? entity->GetSourceOrTableName() : tTmpStr();
}

tTmpStr join_key(const tJoinItem* step) {
  return tString(step->prevAlias).Upper().Concat("|").Concat(tString(step->nextAlias).Upper()).Concat("|");
}

}  // namespace

void tLogView::AddPathJoin(int32_t pathId, tDescriptor* element, tNumList& joinedPaths) {
  tPathManager* manager = model_->GetPathManager();
  tPath* path = manager != nullptr ? manager->FindPath(pathId) : nullptr;
  if (path == nullptr) return;
  tRef<tPathJoinItem> pathJoin(new tPathJoinItem);
  tString prevAlias(baseTable_);
  tString prevTable(baseTable_);
  const bool fromParent = path->firstEnd == baseEntityId_;
  const tString endAlias(fromParent ? path->childAlias : path->parentAlias);
  AddFromTable(baseTable_, baseTable_);
  if (!joinedPaths.Contains(pathId)) {
    const int32_t count = path->relations.Count();
    int32_t current = baseEntityId_;
    tNumList walked(true);
    for (int32_t n = 0; n < count; ++n) {
      const int32_t relationId = static_cast<int32_t>(path->relations.Get(fromParent ? n : count - 1 - n));
      tRelItem* rel = manager->FindRelItem(relationId);
      if (rel == nullptr) continue;
      int32_t next = rel->parentId;
      bool towardsParent = true;
      if (rel->parentId == current && rel->parentId != rel->childId) {
        next = rel->childId;
        towardsParent = false;
      }
      walked.Push(relationId);
      const tString nextTable(source_or_table_name(model_, next));
      tString nextAlias;
      if (tPath* known = manager->FindSamePath(walked, baseEntityId_, next, nullptr))
        nextAlias = known->firstEnd == baseEntityId_ ? known->childAlias : known->parentAlias;
      else if (n == count - 1)
        nextAlias = endAlias;
      else
        nextAlias = MakeJoinAlias(nextTable, relationId, towardsParent, path);
      AddJoinStep(pathJoin.Get(), prevAlias, nextAlias, towardsParent, relationId, prevTable, nextTable);
      prevAlias = nextAlias;
      prevTable = nextTable;
      current = next;
    }
    pathJoins_->Add(pathJoin.Get());
    joinedPaths.Push(pathId);
  }
  if (element != nullptr)
    AddColumnItems(endAlias, element, false);
  else if (!joinsOnlyPass_)
    AddViewItem(selectItems_, "*", endAlias, "", -1);
}

bool tLogView::IsJoinAliasTaken(const tStr& alias, int32_t relationId, bool towardsParent, tPath* path) {
  const tTmpStr wanted(tString(alias).Upper());
  for (int32_t j = 1; j <= pathJoins_->Count(); ++j) {
    tJoinItemList& steps = pathJoins_->At(j)->joins;
    for (int32_t s = 1; s <= steps.Count(); ++s) {
      tJoinItem* step = steps.At(s);
      const tString& other = towardsParent ? step->nextAlias : step->prevAlias;
      if (tString(other).Upper() != wanted) continue;
      if (step->joinRelationId == relationId) continue;
      if (path != nullptr && path->UsesRelation(step->joinRelationId)) continue;
      return true;
    }
  }
  return false;
}

tTmpStr tLogView::MakeJoinAlias(const tStr& name, int32_t relationId, bool towardsParent, tPath* path) {
  tString candidate(name);
  for (int32_t counter = 0; counter <= 99 && IsJoinAliasTaken(candidate, relationId, towardsParent, path);
       ++counter)
    candidate = tString(name).Concat("_").Concat(tString(counter));
  return candidate;
}

void tLogView::AddJoinStep(tPathJoinItem* pathJoin, const tStr& prevAlias, const tStr& nextAlias,
                           bool towardsParent, int32_t relationId, const tStr& prevTable,
                           const tStr& nextTable) {
  tRef<tDescriptor> relation(model_->GetRelationById(relationId));
  auto* record = dynamic_cast<tRelationDescr*>(relation.Get());
  const bool unnormalised = record != nullptr && record->IsUnnormalized();
  tRef<tJoinItem> step(new tJoinItem);
  step->prevAlias = prevAlias;
  step->nextAlias = nextAlias;
  step->nextTable = nextTable;
  step->prevTable = prevTable;
  step->joinRelationId = relationId;
  step->towardsParent = towardsParent;
  if (unnormalised) {
    step->joinText = field_text(relation.Get(), "SQL_JOIN");
  } else {
    tRef<tUniFieldsDescr> links(model_->NewRelationUniFieldsDescr(relationId));
    if (links) {
      for (int32_t r = links->First(); r > 0; r = links->Skip(r, 1)) {
        tRef<tDescriptor> row(links->GetItem(r));
        auto* link = dynamic_cast<tUniFieldDescr*>(row.Get());
        if (link == nullptr) continue;
        const int32_t childField = link->GetFieldId();
        const int32_t parentField = link->GetParentFieldId();
        const tString attr(link->GetObjAttr());
        if (towardsParent) {
          step->prevFields.Push(childField);
          step->prevAttrs.Add("");
          step->nextFields.Push(parentField);
          step->nextAttrs.Add(attr);
        } else {
          step->prevFields.Push(parentField);
          step->prevAttrs.Add(attr);
          step->nextFields.Push(childField);
          step->nextAttrs.Add("");
        }
      }
    }
  }
  pathJoin->joins.Add(step.Get());
}

void tLogView::MergeJoins() {
  for (int32_t j = 1; j <= pathJoins_->Count(); ++j) {
    tJoinItemList& steps = pathJoins_->At(j)->joins;
    bool merged = true;
    while (merged) {
      merged = false;
      for (int32_t s = 1; s < steps.Count() && !merged; ++s) {
        tJoinItem* first = steps.At(s);
        tJoinItem* second = steps.At(s + 1);
        bool linked = false;
        for (int32_t k = 0; k < first->nextFields.Count() && !linked; ++k)
          linked = second->prevFields.Contains(first->nextFields.Get(k));
        if (!linked) continue;
        tRef<tJoinItem> step(new tJoinItem);
        step->prevAlias = first->prevAlias;
        step->prevTable = first->prevTable;
        step->nextAlias = second->nextAlias;
        step->nextTable = second->nextTable;
        step->joinRelationId = -1;
        step->towardsParent = first->towardsParent;
        for (int32_t k = 0; k < first->nextFields.Count(); ++k) {
          const int32_t at = second->prevFields.IndexOf(first->nextFields.Get(k));
          if (at < 0) continue;
          step->prevFields.Push(first->prevFields.Get(k));
          step->prevAttrs.Add(*first->prevAttrs.At(k + 1));
          step->nextFields.Push(second->nextFields.Get(at));
          step->nextAttrs.Add(*second->nextAttrs.At(at + 1));
        }
        steps.RemoveAt(s + 1);
        steps.RemoveAt(s);
        steps.Add(step.Get());
        for (int32_t p = steps.Count(); p > s; --p) steps.Swap(p, p - 1);
        merged = true;
      }
    }
  }
}

void tLogView::CollectJoinRows(std::vector<tViewSqlRow>& rows, bool addToFrom) {
  tNumList none(true);
  std::vector<tString> keys;
  tPathManager* manager = model_->GetPathManager();
  for (int32_t j = 1; j <= pathJoins_->Count(); ++j) {
    tJoinItemList& steps = pathJoins_->At(j)->joins;
    for (int32_t s = 1; s <= steps.Count(); ++s) {
      tJoinItem* step = steps.At(s);
      const tString key(join_key(step));
      bool seen = false;
      for (const tString& k : keys) seen = seen || k == key;
      if (seen) continue;
      keys.push_back(key);
      const tString type(GetJoinType(step->prevAlias, step->nextAlias));
      if (!step->joinText.IsEmpty()) {
        tString condition(step->joinText);
        tRelItem* rel = manager != nullptr ? manager->FindRelItem(step->joinRelationId) : nullptr;
        if (rel != nullptr) {
          const int32_t prevEntity = step->towardsParent ? rel->childId : rel->parentId;
          const int32_t nextEntity = step->towardsParent ? rel->parentId : rel->childId;
          tRef<tEntityDescr> prev(new_entity_by_id(model_, prevEntity));
          tRef<tEntityDescr> next(new_entity_by_id(model_, nextEntity));
          tString replaced;
          if (prev && replace_identifier(model_, condition, prev->GetName(), step->prevAlias, replaced, 1))
            condition = replaced;
          if (next && replace_identifier(model_, condition, next->GetName(), step->nextAlias, replaced, 1))
            condition = replaced;
        }
        rows.push_back(
            {step->prevAlias, step->prevTable, condition, step->nextAlias, step->nextTable, "", type});
        AddFromTable(step->nextAlias, step->nextTable);
        continue;
      }
      if (step->prevFields.Count() == 0) {
        AddFromTable(step->nextAlias, step->nextTable);
        continue;
      }
      for (int32_t k = 0; k < step->prevFields.Count(); ++k) {
        tRef<tFieldDescr> prevField(new_field_by_id(model_, static_cast<int32_t>(step->prevFields.Get(k))));
        tRef<tFieldDescr> nextField(new_field_by_id(model_, static_cast<int32_t>(step->nextFields.Get(k))));
        const tString prevColumn(prevField ? prevField->GetName() : tTmpStr());
        const tString nextColumn(nextField ? nextField->GetName() : tTmpStr());
        rows.push_back({step->prevAlias, step->prevTable, prevColumn, step->nextAlias, step->nextTable,
                        nextColumn, type});
        if (addToFrom && nextField) {
          tRef<tEntityDescr> owner(new_entity_by_id(model_, nextField->GetEntityId()));
          AddFromTable(step->nextAlias, owner ? owner->GetSourceOrTableName() : step->nextTable);
        }
      }
    }
  }
}

int32_t tLogView::GetJoinType(const tStr& prevAlias, const tStr& nextAlias) {
  const tStrStr types(tString(tString(field_text(viewRecord_, "JOINS_TYPE")).Trim()).Upper());
  const tTmpStr prev(tString(tString(prevAlias).Trim()).Upper());
  const tTmpStr next(tString(tString(nextAlias).Trim()).Upper());
  const int32_t count = types.Count();
  for (int32_t n = 1; n + 2 <= count; n += 3)
    if (tString(types.Field(n)) == prev && tString(types.Field(n + 1)) == next)
      return types.Field(n + 2).ToLong();
  return 0;
}

tTmpStr tLogView::JoinTypeName(int32_t joinType) {
  switch (joinType) {
    case kJoinInner:
      return tResStr(IDS_JOIN_INNER);
    case kJoinLeft:
      return tResStr(IDS_JOIN_LEFT);
    case kJoinRight:
      return tResStr(IDS_JOIN_RIGHT);
    default:
      return tTmpStr();
  }
}

void tLogView::EditJoinTypes() {
  std::vector<tString> keys;
  std::vector<int32_t> types;
  for (int32_t j = 1; j <= pathJoins_->Count(); ++j) {
    tJoinItemList& steps = pathJoins_->At(j)->joins;
    for (int32_t s = 1; s <= steps.Count(); ++s) {
      const tString key(join_key(steps.At(s)));
      bool seen = false;
      for (const tString& k : keys) seen = seen || k == key;
      if (seen) continue;
      keys.push_back(key);
      types.push_back(GetJoinType(steps.At(s)->prevAlias, steps.At(s)->nextAlias));
    }
  }
  tJoinTypeEditor* editor = join_type_editor();
  if (editor == nullptr) return;
  if (keys.empty()) {
    editor->ShowNoJoins(tResStr(IDS_VIEW_NO_JOINS));
    return;
  }
  // The caption's one "%s" takes the view's name as text, never as a format.
  const tString pattern{tResStr(IDS_VIEW_JOINS_CAPTION)};
  const int32_t at = pattern.Find("%s");
  const tString name(viewRecord_ != nullptr ? viewRecord_->GetViewName() : tTmpStr());
  const tString caption(at < 0 ? pattern
                               : tString(pattern.Left(at)).Concat(name).Concat(tString(pattern.Mid(at + 2))));
  if (!editor->Edit(model_, caption, keys, types)) return;
  tString text;
  for (size_t i = 0; i < keys.size(); ++i) text += keys[i].Concat(tString(types[i])).Concat("|");
  if (viewRecord_ != nullptr && put_field_text(viewRecord_, "JOINS_TYPE", text)) viewRecord_->Flush();
}
