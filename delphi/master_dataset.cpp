/*
 * Builds the choice of masters for one entry of a Delphi module and stores the pick in that entry.
 * The constructor resolves the stored master before it walks the relationship chains, because
 * AddCandidates compares each entry with that master while listing it. An entity or view without
 * an entry in the module becomes a candidate with entryId 0, and Choose creates the entry when
 * such a line is picked. PathText gives the one text form of a chain that is both compared with
 * REL_LIST and written to it.
 */
#include "delphi/master_dataset.h"

#include <memory>

#include "delphi/lookup_fields.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/delphi_text.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "model/data_model.h"

namespace {

constexpr int32_t kTableEntry = 0;
constexpr int32_t kQueryEntry = 1;

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

void put_text(tDescriptor* row, const char* field, const tStr& text) {
  row->PutField(text, row->FindText(field));
}

}  // namespace

tDelphiMasterDataset::tDelphiMasterDataset(tDataModel* model, tDelphiTableDescr* entry)
    : model_(model), entry_(entry) {
  // Without a model or an entry the object stays empty: it has no candidates, and Choose and
  // ResetMaster return at once.
  if (!model_ || !entry_) return;
  moduleId_ = entry_->GetModuleId();
  const int32_t storedMaster = entry_->GetMasterId();
  if (storedMaster != 0) {
    tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model, 0));
    for (int32_t record = all->First(); record > 0; record = all->Skip(record, 1)) {
      tRef<tDelphiTableDescr> other(static_cast<tDelphiTableDescr*>(all->GetItem(record)));
      if (!other || other->GetIdentifier() != storedMaster) continue;
      // Set only when a record with the stored identifier turns up. A link to an entry that is
      // gone leaves masterId_ at 0, so IsStale stays false for it.
      masterId_ = storedMaster;
      masterName_ = trimmed(other->GetName());
      break;
    }
  }
  chains_.Reset(model->GetMasterChains(entry_->GetEntityId()));
  if (!chains_) return;
  for (int32_t chain = 1; chain <= chains_->Count(); ++chain) {
    // Position 0 of a chain holds the top entity's id, the positions after it hold relationship
    // ids: in a chain 7, 31, 12 the top is 7 and the path is 31, 12. Chains count from 1,
    // positions from 0.
    const int32_t top = static_cast<int32_t>(chains_->At(chain)->Get(0));
    // The views over the top entity, any column counting (not only those reached by a join),
    // in the order of the view table.
    std::vector<int32_t> views;
    tRef<tEntityLogViewsDescr> allViews(new tEntityLogViewsDescr(model));
    for (int32_t record = allViews->First(); record > 0; record = allViews->Skip(record, 1)) {
      tRef<tLogViewDescr> view(static_cast<tLogViewDescr*>(allViews->GetItem(record)));
      if (!view) continue;
      std::unique_ptr<tNumList> entities(view->GetFieldEntityIds(false));
      if (entities && entities->Contains(top)) views.push_back(object_long(view.Get(), "IDENTIFIER"));
    }
    AddCandidates(chain, top, false);
    for (int32_t viewId : views) AddCandidates(chain, viewId, true);
  }
}

tDelphiMasterDataset::~tDelphiMasterDataset() = default;

void tDelphiMasterDataset::AddCandidates(int32_t chain, int32_t objectId, bool query) {
  const tString relList = trimmed(object_text(entry_.Get(), "REL_LIST"));
  const tString path = PathText(chain);
  bool accepted = false;
  tRef<tDelphiTablesDescr> made(new tDelphiTablesDescr(model_.Get(), tDelphiEntityKey{objectId}));
  for (int32_t record = made->First(); record > 0; record = made->Skip(record, 1)) {
    tRef<tDelphiTableDescr> other(static_cast<tDelphiTableDescr*>(made->GetItem(record)));
    // An entry is never its own master (a relationship of an entity to itself): its master is
    // a second entry of the entity, made on the choice.
    if (!other || other->GetModuleId() != moduleId_ || other->GetIdentifier() == entry_->GetIdentifier())
      continue;
    // Entity and view ids go into the same kind of key, so the entry's type decides whether it
    // belongs to the object asked for.
    if (other->GetType() != (query ? kQueryEntry : kTableEntry)) continue;
    accepted = true;
    const int32_t id = other->GetIdentifier();
    candidates_.push_back({trimmed(other->GetName()), chain, id, query ? objectId : 0});
    // An entry is listed under several chains when its entity tops more than one of them, so the
    // identifier alone does not settle the line; REL_LIST picks the chain.
    if (masterId_ != 0 && id == masterId_ && relList == path)
      preselected_ = static_cast<int32_t>(candidates_.size()) - 1;
  }
  if (accepted) return;
  if (query) {
    tRef<tDescriptor> view(model_->GetLogViewById(objectId));
    if (view)
      candidates_.push_back(
          {tString("(V)").Concat(trimmed(object_text(view.Get(), "V_NAME"))), chain, 0, objectId});
  } else {
    tRef<tDescriptor> entity(model_->GetEntityById(objectId));
    if (entity) candidates_.push_back({trimmed(object_text(entity.Get(), "NAME")), chain, 0, 0});
  }
}

void tDelphiMasterDataset::ResetMaster() {
  if (!entry_) return;
  put_text(entry_.Get(), "REL_LIST", tStr(""));
  entry_->PutFieldLong(0, entry_->FindText("I_MASTER"));
  entry_->Flush();
  // This also ends the stale state. The candidates, the preselection and the master name stay as
  // the constructor read them.
  masterId_ = 0;
}

tNumList tDelphiMasterDataset::Relations(int32_t chain) {
  tNumList relations(false);
  if (!chains_ || chain < 1 || chain > chains_->Count()) return relations;
  const tNumList* ids = chains_->At(chain);
  // Starting at 0 would put the top entity's id into REL_LIST and the key text as if it were a
  // relationship.
  for (int32_t index = 1; index < ids->Count(); ++index) relations.Push(ids->Get(index));
  return relations;
}

tTmpStr tDelphiMasterDataset::PathText(int32_t chain) {
  return num_list_to_id_path(Relations(chain), 0);
}

tTmpStr tDelphiMasterDataset::JoinKeyText(int32_t candidate) {
  if (candidate < 0 || candidate >= static_cast<int32_t>(candidates_.size())) return tTmpStr();
  return delphi_chain_key_text(model_.Get(), Relations(candidates_[candidate].chain));
}

// created is set to true here but never to false, so the caller has to pass it in as false.
bool tDelphiMasterDataset::Choose(int32_t candidate, bool& created) {
  if (!entry_ || candidate < 0 || candidate >= static_cast<int32_t>(candidates_.size())) return false;
  const tDelphiMasterCandidate chosen = candidates_[candidate];
  int32_t masterId = chosen.entryId;
  if (masterId == 0) {
    created = true;
    const bool query = chosen.viewId != 0;
    const int32_t objectId = query ? chosen.viewId : static_cast<int32_t>(chains_->At(chosen.chain)->Get(0));
    tRef<tDescriptor> source(query ? model_->GetLogViewById(objectId) : model_->GetEntityById(objectId));
    if (source) {
      const tString name = trimmed(object_text(source.Get(), query ? "V_NAME" : "NAME"));
      tRef<tDelphiTablesDescr> module(new tDelphiTablesDescr(model_.Get(), moduleId_));
      tString entryName;
      const int32_t record = module->AddEntry(name, objectId, entryName, query);
      if (record > 0) {
        tRef<tDelphiTableDescr> added(static_cast<tDelphiTableDescr*>(module->GetItem(record)));
        added->Flush();
        added->AddMissingFields();
        masterId = added->GetIdentifier();
      }
    }
  }
  // No entry could be made: the stored link stays as it was, and true says only that the index was
  // in range.
  if (masterId == 0) return true;
  put_text(entry_.Get(), "REL_LIST", PathText(chosen.chain));
  entry_->PutFieldLong(masterId, entry_->FindText("I_MASTER"));
  entry_->Flush();
  // An existing candidate carries just its identifier and a new entry's descriptor is out of scope
  // by now, so both are found by identifier.
  tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model_.Get(), 0));
  for (int32_t record = all->First(); record > 0; record = all->Skip(record, 1)) {
    tRef<tDelphiTableDescr> master(static_cast<tDelphiTableDescr*>(all->GetItem(record)));
    if (!master || master->GetIdentifier() != masterId) continue;
    put_text(master.Get(), "DATA_SOURC", tStr("T"));
    master->Flush();
    break;
  }
  masterId_ = masterId;
  return true;
}
