// tDataModel::CompareChecks: the model's named defaults or rules against the database's objects of
// the kind, each record matched to the first item of its NAME, else its physical name (without
// regard to case). Every difference becomes a top-level node of the pass's root, of kind "Default"
// or "Rule", carrying in this order:
//
//   NAME   under the model's case rule (database name = the item's name); the record is a rename
//   CODE   the expressions in normalised SQL form, only for a record with code
//   OWNER  and the further attributes the system's templates know
//
// A record with code but without item is NotInDb; one without code that the database lacks is no
// difference, and items only the database has are never reported. A rename that the system
// carries out by dropping and creating the object becomes NotInDb (the object is made under its
// new name); any other rename is appended to the pass's rename list of the kind, so that the field
// comparison, which runs later, leaves the columns bound to the object alone.

#include "sync/compare/check_object_compare.h"

#include <cmath>
#include <cstdint>

#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/check_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/compare_frame.h"
#include "sync/compare/rename_data.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsProgressStep = 32416;  // "Checking %s %s"

tTmpStr trimmed(const tStr& text) {
  return tTmpStr(tString(tString(text).Trim()));
}

// Whether the pass's owner leaves every owner in.
bool all_owners(const tString& owner) {
  return owner.IsEmpty() || owner == tStr("%");
}

}  // namespace

void compare_check_objects(tDataModel* model, tOdbcCodeObjectList* items, bool defaults, const tStr& owner,
                           tOdbcSync* root, double& count, double total, tRenameDataList* renames) {
  if (model == nullptr || root == nullptr) return;
  tChecksDescr* records = defaults ? model->GetDefaultsDescr() : model->GetRulesDescr();
  if (records == nullptr) return;
  // The owner and attribute templates rely on the prepared engine; its clear script runs at the end.
  tCompareEngine prepared(model, true);
  const tResStr kind(defaults ? IDS_SYNC_KIND_DEFAULT : IDS_SYNC_KIND_RULE);
  const tResStr objectKeyword(defaults ? IDS_DDL_DEFAULT : IDS_DDL_RULE);
  const tString runOwner(trimmed(owner));
  const bool everyOwner = all_owners(runOwner);
  tDataModelAgent* agent = model->GetAgent();
  const double progressTotal = total > 0 ? total : 1;

  // Matched items are taken out of a copy, so the caller's list stays as it came.
  tRef<tOdbcCodeObjectList> left(new tOdbcCodeObjectList);
  if (items != nullptr)
    for (int32_t position = 1; position <= items->Count(); ++position) left->Add(items->Item(position));

  for (int32_t record = records->First(); record > 0; record = records->Skip(record, 1)) {
    tRef<tCheckDescr> check(static_cast<tCheckDescr*>(records->GetItem(record)));
    if (!check) continue;
    const tString recordOwner(check->GetOwner());  // its own, else the model's
    if (!everyOwner && !recordOwner.IsEmpty() && !(recordOwner.Upper() == tStr(tString(runOwner).Upper())))
      continue;

    const tString name(check->GetName());
    int32_t position = left->FindByName(name);
    if (position == 0) position = left->FindByName(check->GetPhysicalName());

    count += 1;
    if (agent != nullptr) {
      tString step;
      format_res_string(step, kIdsProgressStep, kind, name);
      agent->StepProgress(step, static_cast<int32_t>(std::floor(count / progressTotal * 100)));
    }

    const int32_t id = check->GetIdentifier();
    model->CurrentObject = id;
    const tString modelCode(trimmed(check->GetCode()));
    if (position == 0) {
      if (!modelCode.IsEmpty()) root->FindOrAdd(kind, name, NotInDb, id, "", "", "", "");
      continue;
    }
    auto* item = static_cast<tOdbcCodeObject*>(left->Item(position));
    // Held, since the item leaves the list before the rename is recorded.
    tRef<tOdbcCodeObject> held(item);

    // Mended: the record's own node is the one the NAME addition answered, never the root's last
    // node, which belongs to another object when the addition reused an earlier node.
    tSyncObject* renamed = nullptr;
    if (model->NamesDiffer(item->Name, name))
      renamed = root->FindOrAdd(kind, name, DiffersInDb, id, "NAME", name, item->Name, item->Name);

    if (!modelCode.IsEmpty()) {
      const tString databaseCode(trimmed(item->Text));
      if (!(tString(tDataModel::NormalizeSqlText(modelCode)) ==
            tStr(tDataModel::NormalizeSqlText(databaseCode))))
        root->FindOrAdd(kind, name, DiffersInDb, id, "CODE", modelCode, databaseCode, "");
    }
    model->CompareOwner(id, name, objectKeyword, kind, recordOwner, item->Owner, root);
    model->CompareAttributes(check.Get(), id, name, objectKeyword, kind, item->Options, root);
    left->RemoveAt(position);

    note_rename(renamed, renames, item->Name, name);
    if (tSyncObject* node = root->Find(kind, name, DiffersInDb, id)) node->owner = item->Owner;
  }
  model->CurrentObject = 0;
}

void tDataModel::CompareChecks(tOdbcObj* odbc, bool defaults, const tStr& connection, const tStr& owner,
                               tOdbcSync* root, double& count, double total, tRenameDataList* renames) {
  // No list (a failing statement, no GET template) counts as an empty one: every record with
  // code is NotInDb.
  tRef<tOdbcCodeObjectList> items;
  if (odbc != nullptr) {
    const tString dbms = GetSetting("DBMS");
    items.Reset(defaults ? odbc->GetDefaults(connection, dbms, owner, "", "")
                         : odbc->GetRules(connection, dbms, owner, "", ""));
  }
  compare_check_objects(this, items.Get(), defaults, owner, root, count, total, renames);
}
