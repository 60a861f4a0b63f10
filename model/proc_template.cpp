#include "model/proc_template.h"

#include "model/data_dict.h"
#include "model/data_model.h"

tProcTemplatesDescr::tProcTemplatesDescr(tDataModel* model, const tStr& dbmsKey)
    : tDalvoTableDescr(tDataDict::GetSharedTable(kSharedPrTmpl), "DDPRTMDB", "DBMS", dbmsKey), model_(model) {
  renumbering = false;
  if (dbmsKey.IsEmpty()) {
    if (!SelectTag("DDPRTMID")) last_error().Take();
    UseBaseFilter();
  }
}

tDescriptor* tProcTemplatesDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tProcTemplateDescr(this, record, model_);
}

int32_t tProcTemplatesDescr::Append() {
  tTableDescr* root = tDataDict::GetSharedTable(kSharedPrTmpl);
  if (root == nullptr) return -1;
  const int32_t record = append_with_global_id(model_, new tProcTemplatesDescr(model_, ""), this, "DDPRTMID",
                                               "LAST_PROC", [this] { return tDalvoTableDescr::Append(); });
  ClearNameList();
  return record;
}

bool tProcTemplatesDescr::DeleteAt(int32_t record) {
  ClearNameList();
  int32_t id = 0;
  tString code;
  if (record > 0) {
    tRef<tDescriptor> gone(GetItem(record));
    id = field_long(gone.Get(), "IDENTIFIER");
    // The code as stored, untrimmed: it is the procedures' text from now on.
    if (gone && !gone->GetField(code, gone->FindText("CODE"))) code = "";
  }
  if (!tDalvoTableDescr::DeleteAt(record)) return false;
  // The open model's procedures that used the template keep its code as their own text, so
  // nothing they generated is lost and the later upkeep has no reference left to clear.
  tTableDescr* procedures = model_ != nullptr && id > 0 ? model_->GetProceduresDescr() : nullptr;
  for (int32_t at = procedures != nullptr ? procedures->First() : -1; at > 0; at = procedures->Skip(at, 1)) {
    tRef<tDescriptor> procedure(new tRecordDescr(procedures, at));
    if (field_long(procedure.Get(), "I_TEMPLATE") != id) continue;
    if (put_field_text(procedure.Get(), "TEMPLATE", code) && put_field_long(procedure.Get(), "I_TEMPLATE", 0))
      procedure->Flush();
  }
  last_error().Take();
  return true;
}

const tString& tProcTemplatesDescr::GetIdNameList() {
  if (nameList_.IsEmpty()) nameList_ = build_id_name_list(this);
  return nameList_;
}

bool tProcTemplateDescr::PutField(const tStr& text, int32_t field) {
  if (!tRecordDescr::PutField(text, field)) return false;
  if (model_ != nullptr && field == FindText("NAME")) {
    if (auto* cached = static_cast<tProcTemplatesDescr*>(model_->GetProcTemplatesDescr()))
      cached->ClearNameList();
  }
  return true;
}

tTmpStr tProcTemplateDescr::GetProcName() {
  const tString name = field_text(this, "PROC_NAME");
  int32_t percents = 0;
  for (const char* at = name.Str(); *at != '\0'; ++at) percents += *at == '%' ? 1 : 0;
  return percents >= 2 ? tTmpStr() : tTmpStr(name);
}

tDescriptor* tDataModel::GetProcTemplateById(int32_t id) {
  if (tDataDict::GetSharedTable(kSharedPrTmpl) == nullptr) return nullptr;
  tRef<tProcTemplatesDescr> all(new tProcTemplatesDescr(this, ""));
  const int32_t record = all->SeekNumber(static_cast<double>(id));
  last_error().Take();
  if (record <= 0) return nullptr;
  // The record holds its table, so the temporary set lives on with it; it leaves with no holder.
  tDescriptor* result = all->GetItem(record);
  return result;
}
