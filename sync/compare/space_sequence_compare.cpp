// tDataModel::CompareTableSpaces and tDataModel::CompareSequences: the model's table spaces and
// sequences against the ones the connected database reports. Both walk the model's objects of the
// kind in record order and pair each with the first database item of its NAME, else of its
// physical name (trimmed, without regard to case). A table space takes part only while an entity,
// index or alternate key uses it; a sequence only when it belongs to the pass's owner. The
// database list belongs to the comparison while it runs; a matched item is taken out of it, so
// no item pairs twice, and the sequences left in it are the ones the model lacks.

#include "sync/compare/space_sequence_compare.h"

#include <cmath>

#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/compare_frame.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsProgressStep = 32416;  // "Checking %s %s"

// What differs between the two kinds.
struct tKindWalk {
  uint32_t kindCaption;  // the caption on every node
  uint32_t keyword;      // the template section
  bool sequences;        // owner rule, OWNER compared, leftovers reported
  tString owner;         // the pass's owner (sequences)
};

// The owner the pass reads for: "" and "%" stand for every owner.
bool every_owner(const tString& owner) {
  return owner.IsEmpty() || owner == tStr("%");
}

class tSpaceSequenceWalk {
 public:
  tSpaceSequenceWalk(tDataModel* model, const tKindWalk& kind, tOdbcItemList* items, tOdbcSync* root,
                     double& count, double total)
      : model_(model),
        kind_(kind),
        items_(items),
        root_(root),
        count_(count),
        total_(total < 1 ? 1 : total),
        caption_(tResID(kind.kindCaption)),
        keyword_(tResID(kind.keyword)),
        modelOwner_(tString(model->GetSetting("OWNER")).Trim()) {}

  void Walk(tTableDescr* records);

 private:
  void Object(tDescriptor* record);
  void Progress(const tString& name);
  void ItemsLeft();

  tDataModel* model_;
  const tKindWalk& kind_;
  tOdbcItemList* items_;  // may be null: an empty list
  tOdbcSync* root_;
  double& count_;
  const double total_;
  const tResStr caption_;
  const tResStr keyword_;
  const tString modelOwner_;
};

void tSpaceSequenceWalk::Walk(tTableDescr* records) {
  if (records != nullptr) {
    for (int32_t record = records->First(); record > 0; record = records->Skip(record, 1)) {
      tRef<tDescriptor> row(records->GetItem(record));
      if (row) Object(row.Get());
    }
  }
  if (kind_.sequences) ItemsLeft();
  model_->CurrentObject = 0;
}

void tSpaceSequenceWalk::Object(tDescriptor* record) {
  tString owner;
  if (kind_.sequences) {
    owner = field_text(record, "OWNER");
    if (owner.IsEmpty()) owner = modelOwner_;
    if (!every_owner(kind_.owner) && !owner.IsEmpty() &&
        !(owner.Upper() == tStr(tString(kind_.owner).Upper())))
      return;
  } else {
    auto* space = dynamic_cast<tTspDescr*>(record);
    if (space == nullptr || !space->IsUsed()) return;
  }

  const int32_t id = field_long(record, "IDENTIFIER");
  const tString name = field_text(record, "NAME");
  tString physical = field_text(record, "PH_NAME");
  physical = physical.IsEmpty() ? name : tString(physical.Upper());
  Progress(name);
  model_->CurrentObject = id;

  int32_t position = items_ != nullptr ? items_->FindByName(name) : 0;
  if (position == 0 && items_ != nullptr) position = items_->FindByName(physical);
  tOdbcItem* item = position > 0 ? items_->Item(position) : nullptr;
  if (item == nullptr) {
    root_->FindOrAdd(caption_, name, NotInDb, id, "", "", "", "");
    return;
  }
  // The item stays alive while it is compared; the list's reference goes with the pairing.
  tRef<tOdbcItem> held(item);
  items_->RemoveAt(position);

  if (model_->NamesDiffer(item->Name, name))
    root_->FindOrAdd(caption_, name, DiffersInDb, id, "NAME", name, item->Name, item->Name);
  if (kind_.sequences) model_->CompareOwner(id, name, keyword_, caption_, owner, item->Owner, root_);
  model_->CompareAttributes(record, id, name, keyword_, caption_, item->Options, root_);
  if (kind_.sequences) {
    if (tSyncObject* node = root_->Find(caption_, name, DiffersInDb, id)) node->owner = item->Owner;
  }
}

void tSpaceSequenceWalk::Progress(const tString& name) {
  count_ += 1;
  tDataModelAgent* agent = model_->GetAgent();
  if (agent == nullptr) return;
  tString text;
  format_res_string(text, kIdsProgressStep, caption_, name);
  agent->StepProgress(text, static_cast<int32_t>(std::floor(count_ / total_ * 100)));
}

void tSpaceSequenceWalk::ItemsLeft() {
  if (items_ == nullptr) return;
  for (int32_t position = 1; position <= items_->Count(); ++position) {
    tOdbcItem* item = items_->Item(position);
    if (item == nullptr) continue;
    tSyncObject* node = root_->FindOrAdd(caption_, item->Name, NotInModel, 0, "", "", "", "");
    if (node != nullptr) node->owner = item->Owner;
  }
}

void run_walk(tDataModel* model, const tKindWalk& kind, tTableDescr* records, tOdbcItemList* items,
              tOdbcSync* root, double& count, double total) {
  if (model == nullptr || root == nullptr) return;
  // The comparison's templates write into the echo buffer; the engine starts once for the walk.
  const tCompareEngine prepared(model, false);
  tSpaceSequenceWalk(model, kind, items, root, count, total).Walk(records);
}

}  // namespace

void compare_model_table_spaces(tDataModel* model, tOdbcItemList* spaces, tOdbcSync* root, double& count,
                                double total) {
  if (model == nullptr) return;
  const tKindWalk kind{IDS_SYNC_KIND_TABLE_SPACE, IDS_DDL_TABLE_SPACE, false, ""};
  run_walk(model, kind, model->GetTableSpacesDescr(), spaces, root, count, total);
}

void compare_model_sequences(tDataModel* model, tOdbcItemList* sequences, const tStr& owner, tOdbcSync* root,
                             double& count, double total) {
  if (model == nullptr) return;
  const tKindWalk kind{IDS_SYNC_KIND_SEQUENCE, IDS_DDL_SEQUENCE, true, tString(tString(owner).Trim())};
  run_walk(model, kind, model->GetSequencesDescr(), sequences, root, count, total);
}

void tDataModel::CompareTableSpaces(tOdbcObj* odbc, const tStr& connection, tOdbcSync* root, double& count,
                                    double total) {
  // Every table space of the database is read, whatever the pass's owner.
  tRef<tOdbcItemList> spaces(odbc != nullptr ? odbc->GetTableSpaces(connection, GetSetting("DBMS"), "", "")
                                             : nullptr);
  compare_model_table_spaces(this, spaces.Get(), root, count, total);
}

void tDataModel::CompareSequences(tOdbcObj* odbc, const tStr& connection, const tStr& owner, tOdbcSync* root,
                                  double& count, double total) {
  tRef<tOdbcItemList> sequences(
      odbc != nullptr ? odbc->GetSequences(connection, GetSetting("DBMS"), owner, "") : nullptr);
  compare_model_sequences(this, sequences.Get(), owner, root, count, total);
}
