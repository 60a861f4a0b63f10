/*
 * Loads the model's first DDGLB record into a name and value snapshot and answers the typed
 * settings questions from that snapshot. Text and Letter look a setting up by name on every call,
 * so the accessors see a PutField at once. PutField also passes changes of three settings on to
 * entities and relationships, while the stored record itself is written in Save, which the
 * destructor calls as well.
 */
#include "dictionary/core/globals_descr.h"

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relations_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

tGlobalsDescr::tGlobalsDescr(tDataModel* model) : model_(model) {
  if (model_ != nullptr) model_->AddRef();
  tRef<tDescriptor> record(SettingsRecord());
  if (record) Load(record.Get());
}

// Save runs before the reference is released because SettingsRecord reaches the DDGLB table
// through model_.
tGlobalsDescr::~tGlobalsDescr() {
  Save();
  if (model_ != nullptr) model_->Release();
  model_ = nullptr;
}

tDescriptor* tGlobalsDescr::SettingsRecord() {
  if (model_ == nullptr || model_->GetDataDict() == nullptr) return nullptr;
  tDictTable* table = model_->GetDataDict()->GetTable(kDdGlb);
  if (table == nullptr) return nullptr;
  tTableDescr* descr = table->GetDescr();
  const int32_t record = descr->First();
  return record > 0 ? descr->GetItem(record) : nullptr;
}

bool tGlobalsDescr::Save() {
  if (!Changed()) return false;
  refused_ = "";
  tRef<tDescriptor> record(SettingsRecord());
  if (!record) return false;
  // A value the record refuses (a text its code page cannot hold, a field an older layout
  // lacks) must not keep the later ones, the identifier counters among them, from being written.
  tString value;
  for (int32_t handle = First(); handle != -1; handle = Skip(handle, 1)) {
    const tString name = ItemText(handle);
    // The target is found by name, so the snapshot and the record need not number their fields
    // alike. A value that cannot be read counts as refused too; if CONNECT and then MIGRATION
    // fail, refused_ ends as CONNECT,MIGRATION.
    if (!GetField(value, handle) || !record->PutField(value, record->FindText(name))) {
      if (!refused_.IsEmpty()) refused_.Append(",");
      refused_.Append(name);
    }
  }
  // Values the record took are flushed even when others were refused; the changed flag then stays
  // set, so the next Save writes the snapshot again.
  record->Flush();
  if (!refused_.IsEmpty()) return false;
  SetChanged(false);
  return true;
}

tDescriptor* tGlobalsDescr::GetItem(int32_t handle) {
  if (handle <= 0) return nullptr;
  return new tMetaRecordDescr("DDGLB", handle, "");
}

bool tGlobalsDescr::PutField(const tStr& text, int32_t handle) {
  if (model_ != nullptr && handle > 0 && handle == FindText("DBMS")) {
    // The old name is read here because the base write below replaces it, and ChangeDbms needs
    // both names.
    const tString previous = GetDbms();
    if (tEntitiesDescr* entities = model_->GetEntitiesDescr()) {
      for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
        tRef<tEntityDescr> entity(new tEntityDescr(record, model_));
        if (entity->FieldText("DBMS").IsEmpty()) entity->ChangeDbms(previous, text);
      }
      last_error().Take();
    }
  }
  if (!tStrDescr::PutField(text, handle)) return false;
  if (model_ == nullptr || handle <= 0) return true;
  // These re-evaluations come after the base write, so the new default is already in the snapshot
  // when they run.
  if (handle == FindText("PRIM_INDEX")) {
    if (tEntitiesDescr* entities = model_->GetEntitiesDescr()) entities->ApplyPrimaryIndexDefault();
  } else if (handle == FindText("FRGN_INDEX")) {
    if (auto* relations = static_cast<tRelationsDescr*>(model_->GetRelationsDescr()))
      relations->RematchDefaultForeignIndexes();
  }
  return true;
}

tTmpStr tGlobalsDescr::Text(const char* name) {
  tString value;
  GetField(value, FindText(name));
  return tString(value.Trim());
}

char tGlobalsDescr::Letter(const char* name) {
  char value = ' ';
  if (!GetChar(value, FindText(name))) value = ' ';
  return value;
}

tTmpStr tGlobalsDescr::GetDbms() {
  return Text("DBMS");
}
tTmpStr tGlobalsDescr::GetConnect() {
  return Text("CONNECT");
}
bool tGlobalsDescr::IsVfp() {
  return GetDbms() == tStr(tResStr(IDS_DBMS_VFP));
}
bool tGlobalsDescr::IsJet() {
  return GetDbms() == tStr(tResStr(IDS_DBMS_JET));
}
bool tGlobalsDescr::IsXbaseModel() {
  tDbmsesDescr* systems = model_ != nullptr ? model_->GetDbmsesDescr() : nullptr;
  return systems != nullptr && systems->IsXBase(GetDbms());
}
bool tGlobalsDescr::IsSqlModel() {
  tDbmsesDescr* systems = model_ != nullptr ? model_->GetDbmsesDescr() : nullptr;
  return systems != nullptr && systems->IsSql(GetDbms());
}
// A missing or blank EXEC_DISC comes back from Letter as a space and counts as yes; an explicit F
// is needed to turn it off. IsRelationQ and the other T settings take the same blank as no.
bool tGlobalsDescr::IsExecDisc() {
  return Letter("EXEC_DISC") != 'F';
}
bool tGlobalsDescr::IsAutoPKey() {
  return !IsVfp() || Letter("AUTO_P_KEY") == 'T';
}
tTmpStr tGlobalsDescr::GetVersion() {
  return Text("DALVO_VER");
}
char tGlobalsDescr::GetMigration() {
  return Letter("MIGRATION");
}
char tGlobalsDescr::GetMatchKeys() {
  return Letter("MATCH_KEYS");
}
bool tGlobalsDescr::IsRelationQ() {
  return Letter("RELATION_Q") == 'T';
}
bool tGlobalsDescr::IsFrgnCode() {
  return Letter("FRGN_CODE") == 'T';
}
bool tGlobalsDescr::IsTrigCode() {
  return Letter("TRIG_CODE") == 'T';
}
bool tGlobalsDescr::IsSepPiFi() {
  return Letter("SEP_PI_FI") == 'T';
}
