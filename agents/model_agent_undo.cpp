// Taking back an entity deleted from a diagram: the model's tables are copied before the delete
// and put back by the diagram's Edit > Undo, and the entity's boxes return to the open diagrams
// where they stood. Only the latest delete can be taken back, and only while nothing else changed
// the model: putting the copy back would otherwise lose the later change too.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/num_list.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/model_snapshot.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace fs = std::filesystem;

namespace {

// The file in the snapshot folder that names the delete the copy belongs to: a later operation
// that takes its own copy, or the save that drops it, removes it with the folder.
constexpr const char* kUndoMarker = "~UNDO";

}  // namespace

class tEntityDeleteUndo : public tModelUndo {
 public:
  tEntityDeleteUndo(tModelAgent* agent, tDataModel* model, tObjKey key)
      : agent_(agent), model_(model), snapshot_(model), key_(key) {}
  ~tEntityDeleteUndo() override {
    if (agent_ != nullptr) agent_->ForgetEntityUndo(this);
  }

  // The copy of the tables and the places of the entity's boxes, before the delete.
  bool Prepare() {
    if (!snapshot_.Take()) {
      snapshot_.Discard();
      return false;
    }
    for (int32_t index = 1; index <= agent_->Diagrams().Count(); ++index) {
      tErd* diagram = agent_->Diagrams().At(index);
      if (tErdObj* box = diagram != nullptr ? diagram->FindObject(key_.GetValue()) : nullptr)
        boxes_.emplace_back(diagram, box->GetPosition());
    }
    return true;
  }

  // The delete is done: the copy is no longer a run to put back at the next start, and it is
  // marked as this delete's.
  bool Settle() {
    snapshot_.Settle();
    token_ = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
             std::to_string(reinterpret_cast<uintptr_t>(this));
    std::ofstream marker(fs::path(native_path(snapshot_.Folder().Str())) / kUndoMarker, std::ios::trunc);
    marker << token_;
    marker.close();
    changeCount_ = agent_->ChangeCount();
    return marker.good();
  }

  void Forget() { agent_ = nullptr; }

  // The checks of Undo, without storing the browsers' edits first: an edit still open in a
  // browser is a change Undo itself finds when it stores it.
  bool CanUndo() override {
    return agent_ != nullptr && agent_->ChangeCount() == changeCount_ && MarkerIsMine();
  }

  bool Undo(tString& why) override {
    tDataModel* model = model_;
    if (agent_ != nullptr) agent_->StoreBrowserEdits();
    if (agent_ == nullptr || agent_->ChangeCount() != changeCount_) {
      why = tResStr(IDS_UNDO_DELETE_CHANGED);
      return false;
    }
    if (!MarkerIsMine()) {
      why = tResStr(IDS_UNDO_DELETE_GONE);
      return false;
    }
    // The browsers hold records of the tables that are put back: they are opened anew.
    agent_->CloseBrowsers();
    if (!snapshot_.Restore()) {
      format_res_string(why, IDS_UNDO_DELETE_FAILED, native_path(snapshot_.Folder().Str()).c_str());
      return false;
    }
    snapshot_.Discard();
    tModelAgent* agent = agent_;
    agent->ForgetEntityUndo(this);
    // Every entity may have got back key fields migrated from the one deleted: all are redrawn,
    // and the deleted one is back in the model trees.
    if (tEntitiesDescr* entities = model->GetEntitiesDescr()) {
      for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
        tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(entities->GetItem(record)));
        if (!entity) continue;
        agent->OnEntityChanged(entity->GetId());
        if (entity->GetId() == static_cast<int32_t>(key_.GetNumber()))
          agent->OnEntityAdded(entity->GetId(), tString(field_text(entity.Get(), "NAME")));
      }
    }
    for (const auto& [diagram, position] : boxes_) {
      if (agent->Diagrams().IndexOf(diagram) == 0) continue;
      tNumList numbers(false), kinds(false);
      numbers.Push(key_.GetNumber());
      kinds.Push(kErdEntity);
      agent->SetDiagramElements(diagram, &numbers, &kinds, nullptr, nullptr);
      if (tErdObj* box = diagram->FindObject(key_.GetValue())) box->MoveTo(position);
      agent->CompleteRelations(diagram);
      diagram->RerouteAll();
      diagram->Update(true, false);
    }
    agent->ApplyChanges();
    return true;
  }

 private:
  bool MarkerIsMine() const {
    std::ifstream marker(fs::path(native_path(snapshot_.Folder().Str())) / kUndoMarker);
    std::string text;
    std::getline(marker, text);
    return snapshot_.IsTaken() && !token_.empty() && text == token_;
  }

  tModelAgent* agent_;  // borrowed: the agent forgets the step before it goes
  tDataModel* model_;   // borrowed, the agent's, used only while the agent is known
  tModelSnapshot snapshot_;
  tObjKey key_;
  std::vector<std::pair<tErd*, tLocation>> boxes_;  // open diagrams, checked before use
  std::string token_;
  int32_t changeCount_ = 0;
};

bool tModelAgent::DeleteEntityUndoable(tObjKey key, tRef<tModelUndo>& undo) {
  if (model_ == nullptr) return false;
  tRef<tEntityDeleteUndo> step(new tEntityDeleteUndo(this, model_, key));
  const bool prepared = step->Prepare();
  if (!DeleteEntity(key)) {
    if (prepared) tModelSnapshot::DiscardFor(model_->GetWorkFolder());
    return false;
  }
  ApplyChanges();
  if (prepared && step->Settle()) {
    // Only the latest copy can be put back: an earlier delete's step says so when asked.
    if (entityUndo_ != nullptr) entityUndo_->Forget();
    entityUndo_ = step.Get();
    undo.Reset(step.Get());
  }
  return true;
}

void tModelAgent::ForgetEntityUndo(tEntityDeleteUndo* step) {
  if (entityUndo_ == step) entityUndo_ = nullptr;
}

void tModelAgent::ForgetEntityUndos() {
  if (entityUndo_ != nullptr) entityUndo_->Forget();
  entityUndo_ = nullptr;
}
