#include "views/log_view.h"

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "model/data_model.h"
#include "model/path_manager.h"
#include "views/view_elem_list.h"

namespace {

tLogViewMaker viewMaker = nullptr;
tJoinTypeEditor* joinTypeEditor = nullptr;

tPath* new_empty_path() {
  return new tPath(tNumList(true), 0, 0);
}

template <class T>
void destroy_list(T*& list) {
  if (list != nullptr) list->Destroy();
  list = nullptr;
}

template <class T>
void release_list(T*& list) {
  if (list != nullptr) list->Release();
  list = nullptr;
}

// Appends the entity's item unless it is there; loads its relationships in any case.
tEntItem* entity_item(tDataModel* model, tEntList* entities, tViewRelList* relations, int32_t id) {
  tEntItem* item = entities->FindEntity(id);
  if (item == nullptr) {
    item = new tEntItem(model, id);
    entities->Add(item);
  }
  item->LoadRelations(model, entities, relations);
  return item;
}

}  // namespace

tLogView::tLogView() = default;

tLogView::~tLogView() {
  Clear();
}

void tLogView::Clear() {
  destroy_list(entities_);
  destroy_list(relations_);
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
  if (viewRecord_ != nullptr) viewRecord_->Release();
  viewRecord_ = nullptr;
  release_list(selectItems_);
  release_list(orderItems_);
  release_list(groupItems_);
  release_list(exprElements_);
  release_list(pathJoins_);
  release_list(fromTables_);
  release_list(fromAliases_);
  baseTable_ = "";
  baseEntityId_ = 0;
}

const char* tLogView::GetNumberField(int32_t listKind) {
  switch (listKind) {
    case kViewGroupList:
      return "GROUP";
    case kViewOrderList:
      return "ORDER";
    default:
      return "NUMBER";
  }
}

const char* tLogView::GetNumberTag(int32_t listKind) {
  switch (listKind) {
    case kViewGroupList:
      return "DDVELGRP";
    case kViewOrderList:
      return "DDVELORD";
    default:
      return "DDVELVWN";
  }
}

bool tLogView::Build(int32_t viewId, tDataModel* model, const tNumList* /*entities*/, bool allEntities) {
  Clear();
  if (model == nullptr) return false;
  model_ = model;
  model_->AddRef();
  viewId_ = viewId;
  allEntities_ = allEntities;
  {
    tRef<tDescriptor> record(model->GetLogViewById(viewId));
    viewRecord_ = dynamic_cast<tLogViewDescr*>(record.Get());
    if (viewRecord_ != nullptr) {
      viewRecord_->AddRef();
      baseEntityId_ = viewRecord_->GetEntityId();
    }
  }
  auto make = [](auto*& list) {
    list = new std::remove_reference_t<decltype(*list)>;
    list->AddRef();
  };
  make(entities_);
  make(relations_);
  make(selectItems_);
  make(orderItems_);
  make(groupItems_);
  make(exprElements_);
  make(pathJoins_);
  make(fromTables_);
  make(fromAliases_);

  auto* base = new tEntItem(model, baseEntityId_);
  baseTable_ = base->alias;
  entities_->Add(base);
  base->LoadFields(model);
  base->LoadRelations(model, entities_, relations_);
  {
    tRef<tPath> empty(new_empty_path());
    base->pathItems.Add(new tPathItem(empty.Get()));
  }
  if (!allEntities) return true;

  tPathManager* paths = model->GetPathManager();
  if (paths != nullptr) {
    auto add_paths = [&](tPathList* list, bool asChild) {
      if (list == nullptr) return;
      for (int32_t i = 1; i <= list->Count(); ++i) {
        tPath* path = list->At(i);
        if (!asChild && path->secondEnd == baseEntityId_) continue;  // taken once, as child
        const int32_t other = asChild ? path->firstEnd : path->secondEnd;
        tEntItem* item = entity_item(model, entities_, relations_, other);
        item->pathItems.Add(new tPathItem(path));
      }
    };
    add_paths(paths->GetPathsEndingAt(baseEntityId_), true);
    add_paths(paths->GetPathsStartingAt(baseEntityId_), false);
  }
  for (int32_t i = 2; i <= entities_->Count(); ++i) {
    tRef<tPath> empty(new_empty_path());
    entities_->At(i)->pathItems.Add(new tPathItem(empty.Get()));
  }
  if (tEntitiesDescr* set = model->GetEntitiesDescr()) {
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(set->GetItem(record));
      if (!row) continue;
      tEntItem* item = entity_item(model, entities_, relations_, field_long(row.Get(), "IDENTIFIER"));
      if (item->pathItems.Count() == 0) {
        tRef<tPath> empty(new_empty_path());
        item->pathItems.Add(new tPathItem(empty.Get()));
      }
    }
  }
  if (tEntityLogViewsDescr* views = model->GetLogViewsDescr()) {
    for (int32_t record = views->First(); record > 0; record = views->Skip(record, 1)) {
      tRef<tDescriptor> row(views->GetItem(record));
      auto* view = dynamic_cast<tLogViewDescr*>(row.Get());
      if (view == nullptr || view->GetIdentifier() == viewId || !view->IsAutoSql() || view->IsRemote())
        continue;
      auto* item = new tEntItem(model, -view->GetIdentifier());
      entities_->Add(item);
      tRef<tPath> empty(new_empty_path());
      item->pathItems.Add(new tPathItem(empty.Get()));
    }
  }
  for (int32_t i = 1; i <= entities_->Count(); ++i) {
    tPathItemList& items = entities_->At(i)->pathItems;
    for (int32_t p = 1; p <= items.Count(); ++p) {
      tPathItem* item = items.At(p);
      if (item->path == nullptr) continue;
      const tNumList& ids = item->path->relations;
      for (int32_t r = ids.Count() - 1; r >= 0; --r)
        if (tViewRelItem* rel = relations_->FindRelation(static_cast<int32_t>(ids.Get(r))))
          item->pathRelations.Add(rel);
    }
  }
  return true;
}

int32_t tLogView::AddPathItem(tPath* path, int32_t entityId) {
  if (entities_ == nullptr) return 0;
  tEntItem* item = entities_->FindEntity(entityId);
  if (item == nullptr) return 0;
  auto* pathItem = new tPathItem(path);
  if (entityId == baseEntityId_) return item->pathItems.Add(pathItem);
  int32_t after = 0;
  for (int32_t i = item->pathItems.Count(); i >= 1; --i) {
    tPath* way = item->pathItems.At(i)->path;
    if (way != nullptr && way->firstEnd != 0) {
      after = i;
      break;
    }
  }
  // Insert at position after + 1: add at the end and move it forward.
  int32_t position = item->pathItems.Add(pathItem);
  for (; position > after + 1; --position) item->pathItems.Swap(position, position - 1);
  return position;
}

tEntIter* tLogView::NewEntityIter() {
  return new tEntIter(entities_);
}

tPathItemIter* tLogView::NewPathItemIter(int32_t entity) {
  return new tPathItemIter(&entities_->At(entity)->pathItems);
}

tPathItemList* tLogView::GetPathItems(int32_t entity) {
  return &entities_->At(entity)->pathItems;
}

void tLogView::LoadFields(tEntItem* item) {
  if (item != nullptr) item->LoadFields(model_);
}

tEntityFieldList* tLogView::GetFields(int32_t entity) {
  tEntItem* item = entities_->At(entity);
  item->LoadFields(model_);
  return &item->fields;
}

int32_t tLogView::FarEnd(tPath* path) const {
  if (path == nullptr) return 0;
  return path->firstEnd == baseEntityId_ ? path->secondEnd : path->firstEnd;
}

tJoinTypeEditor* set_join_type_editor(tJoinTypeEditor* editor) {
  tJoinTypeEditor* previous = joinTypeEditor;
  joinTypeEditor = editor;
  return previous;
}

tJoinTypeEditor* join_type_editor() {
  return joinTypeEditor;
}

tLogViewMaker set_log_view_maker(tLogViewMaker maker) {
  const tLogViewMaker previous = viewMaker;
  viewMaker = maker;
  return previous;
}

tLogView* new_log_view() {
  return viewMaker != nullptr ? viewMaker() : new tLogView;
}
