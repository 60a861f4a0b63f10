#include "model/data_model.h"

#include "dictionary/core/globals_descr.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"

namespace {

constexpr const char* kCounterFields[ID_KIND_COUNT] = {
    "LAST_ENT",   "LAST_REL", "LAST_SUB",   "LAST_FLD",   "LAST_IDX",   "LAST_IFLD",  "LAST_ENTV",
    "LAST_VFLD",  "LAST_DOM", "LAST_COD",   "LAST_CON",   "LAST_TEMPL", "LAST_OBJ",   "LAST_CHECK",
    "LAST_AK",    "LAST_TRG", "LAST_PRC",   "LAST_TSP",   "LAST_CNT",   "LAST_DELDM", "LAST_DELTQ",
    "LAST_DELFL", "LAST_DBC", "LAST_DOTYP", "LAST_DOTYL", "LAST_SEQ"};

tString& application_field_name_template() {
  static tString text;
  return text;
}

bool valid_kind(int32_t kind) {
  return kind >= 0 && kind < ID_KIND_COUNT;
}

}  // namespace

const char* id_counter_field(int32_t kind) {
  return valid_kind(kind) ? kCounterFields[kind] : "";
}

tDataModel::tDataModel(const tStr& name, tDataDict* dict, tDataModelAgent* agent)
    : name_(name), dict_(dict), agent_(agent) {
  if (dict_ != nullptr) dict_->AddRef();
  ResetIdCounters();
}

tDataModel::~tDataModel() {
  ReleaseDescriptors();
  if (dict_ != nullptr) dict_->Release();
  dict_ = nullptr;
}

tGlobalsDescr* tDataModel::GetGlobalsDescr() {
  if (globalsDescr_ == nullptr) {
    if (dict_ == nullptr || dict_->GetTable(kDdGlb) == nullptr) return nullptr;
    globalsDescr_ = new tGlobalsDescr(this);
    globalsDescr_->AddRef();
  }
  return globalsDescr_;
}

tDbmsesDescr* tDataModel::GetDbmsesDescr() {
  if (dbmsesDescr_ == nullptr) {
    tTableDescr* dddbms = tDataDict::GetSharedTable(kSharedDbms);
    if (dddbms == nullptr) return nullptr;
    dbmsesDescr_ = new tDbmsesDescr(dddbms, this);
    dbmsesDescr_->AddRef();
  }
  return dbmsesDescr_;
}

void tDataModel::ReleaseDescriptors() {
  if (dbmsesDescr_ != nullptr) dbmsesDescr_->Release();
  dbmsesDescr_ = nullptr;
  if (globalsDescr_ != nullptr) globalsDescr_->Release();  // its destructor saves a changed snapshot
  globalsDescr_ = nullptr;
}

int32_t tDataModel::NewId(int32_t kind) {
  if (!valid_kind(kind)) return 0;
  return idCounters_[kind]++;
}

int32_t tDataModel::PeekId(int32_t kind) const {
  return valid_kind(kind) ? idCounters_[kind] : 0;
}

void tDataModel::ResetIdCounters() {
  for (int32_t kind = 0; kind < ID_KIND_COUNT; ++kind) idCounters_[kind] = id_counter_base(kind);
}

void tDataModel::LoadIdCounters() {
  tGlobalsDescr* settings = GetGlobalsDescr();
  for (int32_t kind = 0; kind < ID_KIND_COUNT; ++kind) {
    int32_t value = 0;
    if (settings == nullptr || !settings->GetFieldLong(value, settings->FindText(kCounterFields[kind])))
      value = 0;
    idCounters_[kind] = value == 0 ? id_counter_base(kind) : value;
  }
}

void tDataModel::SaveIdCounters() {
  tGlobalsDescr* settings = GetGlobalsDescr();
  if (settings == nullptr) return;
  for (int32_t kind = 0; kind < ID_KIND_COUNT; ++kind) {
    const int32_t handle = settings->FindText(kCounterFields[kind]);
    int32_t stored = 0;
    if (!settings->GetFieldLong(stored, handle) || stored != idCounters_[kind]) {
      settings->PutFieldLong(idCounters_[kind], handle);
    }
  }
}

bool tDataModel::SettingIs(const char* field, char letter) {
  tGlobalsDescr* settings = GetGlobalsDescr();
  char value = ' ';
  return settings != nullptr && settings->GetChar(value, settings->FindText(field)) && value == letter;
}

void tDataModel::PutSetting(const char* field, bool on) {
  if (tGlobalsDescr* settings = GetGlobalsDescr())
    settings->PutChar(on ? 'T' : 'F', settings->FindText(field));
}

bool tDataModel::IsNumBased() {
  return SettingIs("NUMBASED", 'T');
}
void tDataModel::SetOnline(bool on) {
  PutSetting("ONLINE", on);
}
bool tDataModel::IsPrimaryIndexOn() {
  return SettingIs("PRIM_INDEX", 'T');
}
void tDataModel::SetPrimaryIndex(bool on) {
  PutSetting("PRIM_INDEX", on);
}
bool tDataModel::IsForeignIndexOn() {
  return SettingIs("FRGN_INDEX", 'T');
}

tTmpStr tDataModel::GetFieldNameTemplate() {
  tString value;
  if (tGlobalsDescr* settings = GetGlobalsDescr())
    settings->GetField(value, settings->FindText("FLD_N_TMPL"));
  const tString trimmed = value.Trim();
  return trimmed.IsEmpty() ? tTmpStr(application_field_name_template()) : tTmpStr(trimmed);
}

void tDataModel::SetApplicationFieldNameTemplate(const tStr& text) {
  application_field_name_template() = text;
}
