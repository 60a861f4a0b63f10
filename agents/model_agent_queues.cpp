// tModelAgent: the change queues and their application to every open diagram by object key, the
// rebuild of queued index keys, the sharing of new lines and symbols, and the embedded-diagram
// boxes.
//
// ApplyChanges, in this order: the pending indexes are rebuilt (which reports their entities
// changed); every queued relationship reports its child entity changed; then the queues are
// worked off in a fixed order (changed entities, relationships, sub-categories, views; removed
// relationships, sub-categories, entities, views), each identifier taken off its queue before it
// is handed on, so a diagram handler that reports further changes never meets a list in the
// middle of a walk. An identifier that comes back to the queue being worked off after it was
// handled in this pass waits for the next application (a handler that re-reports its own object
// cannot loop). The wait cursor goes on at most once per application and off on every path.

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "agents/model_agent.h"
#include "agents/prompt_dialog.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/code_base.h"
#include "gui/app_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kUpdatingIndex = 30824;  // "Updating index '%s' (%d)"

// One level of the wait cursor, switched on at the first On and off when the scope ends.
class tWaitScope {
 public:
  tWaitScope() = default;
  tWaitScope(const tWaitScope&) = delete;
  tWaitScope& operator=(const tWaitScope&) = delete;
  ~tWaitScope() {
    if (on_) {
      if (tAppView* frame = app_view()) frame->EndWaitCursor(false);
    }
  }
  void On() {
    if (on_) return;
    if (tAppView* frame = app_view()) {
      frame->BeginWaitCursor(-1);
      on_ = true;
    }
  }

 private:
  bool on_ = false;
};

// Pops the identifiers of a queue, last first; one handled already in this walk is kept aside
// and put back when the walk ends, for the next application.
template <typename Handle>
bool work_off(tIdQueue& queue, Handle handle) {
  if (queue.Count() == 0) return false;
  std::unordered_set<int32_t> handled;
  std::unordered_set<int32_t> waiting;
  std::vector<int32_t> again;  // in the order they came back
  while (queue.Count() > 0) {
    const int32_t id = queue.Pop();
    if (!handled.insert(id).second) {
      if (waiting.insert(id).second) again.push_back(id);
      continue;
    }
    handle(id);
  }
  for (const int32_t id : again) queue.Push(id);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reports

void tModelAgent::ForEachDiagram(const std::function<void(tErd*)>& visit) {
  // By position, each diagram held for its call: a handler may open or close diagrams.
  for (int32_t position = 1; position <= diagrams_.Count(); ++position) {
    tErd* diagram = static_cast<tErd*>(*diagrams_.Slot(position));
    if (diagram == nullptr) continue;
    tRef<tErd> held(diagram);
    visit(diagram);
  }
}

void tModelAgent::ToDiagrams(uint16_t kind, int32_t id, void (tErd::*handler)(tObjKey)) {
  // An identifier beyond 16 bits has no key of its own: its truncated key would name another
  // object, and no diagram shows it (placing such an object is refused).
  tObjKey key;
  if (!tObjKey::Make(kind, id, key)) return;
  ForEachDiagram([&](tErd* diagram) { (diagram->*handler)(key); });
}

void tModelAgent::OnEntityCreated(int32_t entityId) {
  ToDiagrams(tObjKey::kEntity, entityId, &tErd::OnEntityCreated);
}

void tModelAgent::OnRelationCreated(int32_t relationId) {
  ToDiagrams(tObjKey::kRelation, relationId, &tErd::OnRelationCreated);
}

void tModelAgent::OnSubCategoryCreated(int32_t subCategoryId) {
  ToDiagrams(tObjKey::kSubCategory, subCategoryId, &tErd::OnSubCategoryCreated);
}

void tModelAgent::OnViewCreated(int32_t viewId) {
  ToDiagrams(tObjKey::kView, viewId, &tErd::OnViewCreated);
}

void tModelAgent::OnEntityChanged(int32_t entityId) {
  changedEntities_.Push(entityId);
}

void tModelAgent::OnRelationChanged(int32_t relationId) {
  changedRelations_.Push(relationId);
}

void tModelAgent::OnSubCategoryChanged(int32_t subCategoryId) {
  changedSubCategories_.Push(subCategoryId);
}

void tModelAgent::OnViewChanged(int32_t viewId) {
  changedViews_.Push(viewId);
}

void tModelAgent::OnEntityRemoved(int32_t entityId) {
  changedEntities_.Remove(entityId);
  removedEntities_.Push(entityId);
}

void tModelAgent::OnRelationRemoved(int32_t relationId) {
  changedRelations_.Remove(relationId);
  removedRelations_.Push(relationId);
}

void tModelAgent::OnSubCategoryRemoved(int32_t subCategoryId) {
  changedSubCategories_.Remove(subCategoryId);
  removedSubCategories_.Push(subCategoryId);
}

void tModelAgent::OnViewRemoved(int32_t viewId) {
  changedViews_.Remove(viewId);
  removedViews_.Push(viewId);
}

void tModelAgent::AddPendingIndex(int32_t indexId) {
  if (indexId > 0) pendingIndexes_.Push(indexId);
}

bool tModelAgent::IsPendingIndex(int32_t indexId) {
  return pendingIndexes_.Contains(indexId);
}

void tModelAgent::RemovePendingIndex(int32_t indexId) {
  pendingIndexes_.Remove(indexId);
}

void tModelAgent::ClearPendingIndexes() {
  pendingIndexes_.Clear();
}

// ---------------------------------------------------------------------------------------------
// Application

void tModelAgent::ApplyChanges() {
  ++changeCount_;
  UpdatePendingIndexes();
  tWaitScope wait;
  if (changedRelations_.Count() > 0) {
    wait.On();
    // A copy: the reports below go to another queue, but nothing is walked across a call.
    const tNumList relations(changedRelations_.List());
    for (int32_t position = 0; position < relations.Count(); ++position) {
      tRef<tDescriptor> relation(model_->GetRelationById(static_cast<int32_t>(relations.Get(position))));
      if (relation) OnEntityChanged(field_long(relation.Get(), "I_CHILD"));
    }
  }
  struct tStep {
    tIdQueue* queue;
    uint16_t kind;
    void (tErd::*handler)(tObjKey);
    bool refreshesEmbedded;
  };
  const tStep steps[] = {
      {&changedEntities_, tObjKey::kEntity, &tErd::RefreshEntity, false},
      {&changedRelations_, tObjKey::kRelation, &tErd::RefreshRelation, false},
      {&changedSubCategories_, tObjKey::kSubCategory, &tErd::RefreshSubCategory, false},
      {&changedViews_, tObjKey::kView, &tErd::RefreshView, false},
      {&removedRelations_, tObjKey::kRelation, &tErd::RemoveRelation, false},
      {&removedSubCategories_, tObjKey::kSubCategory, &tErd::RemoveSubCategory, false},
      {&removedEntities_, tObjKey::kEntity, &tErd::RemoveEntity, true},
      {&removedViews_, tObjKey::kView, &tErd::RemoveView, true},
  };
  for (const tStep& step : steps) {
    if (step.queue->Count() == 0) continue;
    wait.On();
    work_off(*step.queue, [&](int32_t id) { ToDiagrams(step.kind, id, step.handler); });
    if (step.refreshesEmbedded) refreshEmbedded_ = true;
  }
  if (refreshEmbedded_) {
    refreshEmbedded_ = false;
    UpdateEmbeddedDiagrams("", true, true);
  }
}

int32_t tModelAgent::RebuildIndex(int32_t indexId, int32_t promptCount) {
  tRef<tIndexDescr> index(new_index_by_id(model_, indexId));
  if (!index) return 0;
  OnEntityChanged(field_long(index.Get(), "I_ENTITY"));
  const int32_t relationBefore = field_long(index.Get(), "I_RELATION");
  if (promptCount > 0) {
    tString text;
    format_res_string(text, kUpdatingIndex, tString(tString(field_text(index.Get(), "NAME")).Trim()),
                      promptCount);
    ShowIndexPrompt(text);
  }
  index->RebuildMembers();
  index.Reset(nullptr);
  tRef<tIndexDescr> after(new_index_by_id(model_, indexId));
  const int32_t relationAfter = after ? field_long(after.Get(), "I_RELATION") : 0;
  return relationBefore != 0 && relationAfter == 0 ? relationBefore : 0;
}

void tModelAgent::UpdatePendingIndexes() {
  if (pendingIndexes_.Count() == 0 || model_ == nullptr) return;
  // Each rebuild flushes the member records it adds; the index files are written once, at the
  // end (on every path out).
  tIndexBatch batch;
  // The relationships whose index lost them, to match a foreign index again.
  tNumList lostRelations(true);
  {
    // The prompt closes on every path out of the rebuild.
    struct tPromptScope {
      tModelAgent* agent;
      bool open;
      ~tPromptScope() {
        if (open) agent->CloseIndexPrompt();
      }
    } prompt{this, pendingIndexes_.Count() > kQuietIndexCount};
    if (prompt.open) OpenIndexPrompt();
    int32_t count = 0;
    work_off(pendingIndexes_, [&](int32_t id) {
      const int32_t lost = RebuildIndex(id, prompt.open ? ++count : 0);
      if (lost != 0) lostRelations.Push(lost);
    });
    pendingIndexes_.Clear();
  }
  for (int32_t position = 0; position < lostRelations.Count(); ++position) {
    tRef<tRelationDescr> relation(
        new_relation_by_id(model_, static_cast<int32_t>(lostRelations.Get(position))));
    if (relation) relation->MatchForeignIndex();
  }
  if (pendingIndexes_.Count() > 0) {
    tNumList again(pendingIndexes_.List());
    pendingIndexes_.Clear();
    while (again.Count() > 0) {
      tRef<tIndexDescr> index(new_index_by_id(model_, static_cast<int32_t>(again.Pop())));
      if (!index) continue;
      OnEntityChanged(field_long(index.Get(), "I_ENTITY"));
      index->RebuildMembers();
    }
    pendingIndexes_.Clear();
  }
}

// ---------------------------------------------------------------------------------------------
// Sharing and embedded-diagram boxes

void tModelAgent::ShareNewRelation(tErd* source, tErdObj* line) {
  ForEachDiagram([&](tErd* diagram) {
    if (diagram == source) return;
    diagram->PlaceNewRelation(line);
  });
}

void tModelAgent::ShareNewSubCategory(tErd* source, tErdObj* symbol) {
  ForEachDiagram([&](tErd* diagram) {
    if (diagram == source) return;
    diagram->PlaceNewSubCategory(symbol);
  });
}

void tModelAgent::UpdateEmbeddedDiagrams(const tStr& internalName, bool reload, bool repaint) {
  const int32_t cursor = diagrams_.Cursor();
  const tString name(internalName);
  ForEachDiagram([&](tErd* diagram) {
    if (diagram->RefreshEmbeddedDiagrams(name, reload, repaint)) CompleteRelations(diagram);
  });
  diagrams_.At(cursor <= diagrams_.Count() ? cursor : 0);
}

void tModelAgent::RemoveEmbeddedDiagram(const tStr& internalName, bool repaint) {
  const tString name(internalName);
  ForEachDiagram([&](tErd* diagram) {
    diagram->HideEmbeddedDiagramsNamed(name, false);
    if (diagram->RefreshEmbeddedDiagrams("", true, repaint)) CompleteRelations(diagram);
  });
}

void tModelAgent::ResetEmbeddedDiagramMembers(const tStr& diagramName) {
  const tString name(diagramName);
  ForEachDiagram([&](tErd* diagram) { diagram->ForgetEmbeddedMembers(name); });
}

bool tModelAgent::IsLineAllowed(tErdObj* line, tErd* /*diagram*/) {
  if (line == nullptr || line->GetKey().GetKind() != tObjKey::kRelation) return true;
  tErdObj* parentEnd = line->GetFirstEnd();
  if (parentEnd != nullptr && parentEnd->GetKind() == kErdSubCategory) parentEnd = parentEnd->GetFirstEnd();
  if (parentEnd == nullptr) return true;
  tErdObj* childEnd = line->GetSecondEnd();
  const bool parentEmbedded = parentEnd->GetKind() == kErdDiagram;
  const bool childEmbedded = childEnd != nullptr && childEnd->GetKind() == kErdDiagram;
  if (!parentEmbedded && !childEmbedded) return true;
  tRef<tDescriptor> relation(model_->GetRelationById(line->GetKey().GetNumber()));
  if (!relation) return true;
  const int32_t parentId = field_long(relation.Get(), "I_PARENT");
  const int32_t childId = field_long(relation.Get(), "I_CHILD");
  const auto holds = [](tErdObj* box, int32_t entityId) {
    const tNumList* members = box->GetMemberEntities();
    return members != nullptr && members->Contains(entityId);
  };
  if (parentEmbedded && (!holds(parentEnd, parentId) || holds(parentEnd, childId))) return false;
  if (childEmbedded && (!holds(childEnd, childId) || holds(childEnd, parentId))) return false;
  return true;
}
