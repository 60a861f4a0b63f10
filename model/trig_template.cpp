#include "model/trig_template.h"

#include <chrono>
#include <thread>

#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/ddl_template.h"
#include "model/proc_template.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kDbmsKeyWidth = 30;
constexpr float kLockPause = 0.25f;
constexpr int32_t kLockRetries = 15;

// Element numbers by rule kind (rows) and rule letter C, R, D, N, G (columns); 0: none.
constexpr char kRuleLetters[] = "CRDNG";
constexpr int32_t kRuleElements[4][5] = {
    {3, 4, 5, 6, 0},
    {0, 14, 0, 0, 0},
    {23, 24, 25, 26, 0},
    {0, 34, 0, 0, 35},
};

// The relationship field that names the template chosen for an element number's event.
const char* relation_template_field(int32_t elementNumber) {
  if (elementNumber <= 10) return "I_DELETE";
  if (elementNumber <= 20) return "I_INSERT";
  if (elementNumber <= 30) return "I_UPDATE_P";
  if (elementNumber <= 40) return "I_UPDATE_C";
  return nullptr;
}

}  // namespace

void for_each_table_record(tTableDescr* table, const char* tag,
                           const std::function<void(tDescriptor*)>& visit) {
  if (table == nullptr) return;
  tRef<tTableDescr> rows(new tTableDescr(table));
  if (!rows->SelectTag(tag)) rows->SelectTag("");
  rows->HideDeleted(true);
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
    tRef<tDescriptor> row(rows->GetItem(record));
    if (row) visit(row.Get());
  }
  last_error().Take();
}

int32_t append_with_global_id(tDataModel* model, tTableDescr* allRows, tTableDescr* target, const char* idTag,
                              const char* counter, const std::function<int32_t()>& append) {
  tRef<tTableDescr> hold(allRows);
  tDataDict* dict = model != nullptr ? model->GetDataDict() : nullptr;
  if (dict == nullptr || !allRows->LockWait(kLockPause, kLockRetries)) {
    last_error().Take();
    return -1;
  }
  const int32_t counted = dict->ReadGlobalId(counter);
  const int32_t highest = tString(allRows->GetLastFieldValue(idTag, "IDENTIFIER", true)).Trim().ToLong();
  const int32_t next = (counted > highest ? counted : highest) + 1;
  const int32_t record = append();
  if (record > 0) {
    tRef<tDescriptor> row(target->GetItem(record));
    put_field_long(row.Get(), "IDENTIFIER", next);
    target->Flush();
    dict->WriteGlobalId(counter, next);
  }
  allRows->Unlock();
  last_error().Take();
  return record > 0 ? record : -1;
}

tTmpStr build_id_name_list(tTableDescr* set) {
  tString list("0|");
  list += tResStr(IDS_CHOICE_NONE);
  list += "|";
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(set->GetItem(record));
    list += tString(static_cast<long>(field_long(row.Get(), "IDENTIFIER")), 5);
    list += "|";
    list += field_text(row.Get(), "NAME");
    list += "|";
  }
  last_error().Take();
  return tTmpStr(list);
}

int32_t find_template_by_name(tTableDescr* set, const tStr& name) {
  const tString wanted = tString(name).Upper();
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(set->GetItem(record));
    if (tString(field_text(row.Get(), "NAME")).Upper() == wanted) return record;
  }
  last_error().Take();
  return -1;
}

// ---------------------------------------------------------------------------------------------
// tTriggersDescr

tTriggersDescr::tTriggersDescr(tDataModel* model, const tStr& dbmsKey)
    : tDalvoTableDescr(tDataDict::GetSharedTable(kSharedTrgElm), "DDTRGDBM", "DB", dbmsKey), model_(model) {
  renumbering = false;
}

tDescriptor* tTriggersDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tTriggerDescr(this, record);
}

int32_t tTriggersDescr::FindElementId(int32_t elementNumber) {
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tDescriptor> row(GetItem(record));
    if (field_long(row.Get(), "T_ELEMENT") == elementNumber) return field_long(row.Get(), "IDENTIFIER");
  }
  last_error().Take();
  return -1;
}

int32_t tTriggersDescr::RuleElementNumber(int32_t ruleKind, char ruleLetter) {
  if (ruleKind < 0 || ruleKind > 3 || ruleLetter == '\0') return -1;
  for (int32_t index = 0; kRuleLetters[index] != '\0'; ++index) {
    if (kRuleLetters[index] == ruleLetter)
      return kRuleElements[ruleKind][index] > 0 ? kRuleElements[ruleKind][index] : -1;
  }
  return -1;
}

int32_t tTriggersDescr::GetRiElementId(int32_t ruleKind, char ruleLetter) {
  const int32_t number = RuleElementNumber(ruleKind, ruleLetter);
  return number < 0 ? -1 : FindElementId(number);
}

tDescriptor* tTriggersDescr::GetCurrentTemplate(int32_t elementNumber) {
  const int32_t elementId = FindElementId(elementNumber);
  tRef<tDescriptor> element(elementId > 0 ? model_->GetTriggerElementById(elementId) : nullptr);
  const int32_t templateId = element ? field_long(element.Get(), "CUR_TEM_ID") : 0;
  return model_->GetTrigTemplateById(templateId);
}

tTmpStr tTriggersDescr::GetCurrentTemplateText(int32_t elementNumber) {
  tRef<tDescriptor> found(GetCurrentTemplate(elementNumber));
  return found ? field_text(found.Get(), "TEMPLATE") : tTmpStr();
}

// ---------------------------------------------------------------------------------------------
// tTrigTemplatesDescr

tTrigTemplatesDescr::tTrigTemplatesDescr(tDataModel* model, int32_t elementId)
    : tDalvoTableDescr(tDataDict::GetSharedTable(kSharedTempl), "DDTMPELM", "I_ELEMENT", elementId),
      model_(model) {
  renumbering = false;
  if (elementId == 0) {
    if (!SelectTag("DDTMPID")) last_error().Take();
    UseBaseFilter();
  }
}

tDescriptor* tTrigTemplatesDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tTrigTemplateDescr(this, record);
}

int32_t tTrigTemplatesDescr::Append() {
  tTableDescr* all = model_->GetTrigTemplatesDescr();
  if (all == nullptr) return -1;
  return append_with_global_id(model_, all, this, "DDTMPID", "LAST_TRIG",
                               [this] { return tDalvoTableDescr::Append(); });
}

bool tTrigTemplatesDescr::DeleteAt(int32_t record) {
  int32_t elementId = 0;
  int32_t templateId = 0;
  {
    tRef<tDescriptor> row(GetItem(record));
    elementId = field_long(row.Get(), "I_ELEMENT");
    templateId = field_long(row.Get(), "IDENTIFIER");
  }
  if (!tDalvoTableDescr::DeleteAt(record)) return false;
  if (elementId == 0) return true;
  tRef<tDescriptor> element(model_->GetTriggerElementById(elementId));
  if (!element) return true;
  if (field_long(element.Get(), "CUR_TEM_ID") == templateId)
    put_field_long(element.Get(), "CUR_TEM_ID", field_long(element.Get(), "DEF_TEM_ID"));
  element->Flush();
  const char* field = relation_template_field(field_long(element.Get(), "T_ELEMENT"));
  tTableDescr* relations = model_->GetRelationsDescr();
  if (field == nullptr || relations == nullptr) return true;
  const int32_t fieldNumber = relations->FieldNumber(field);
  for (int32_t rel = relations->First(); rel > 0; rel = relations->Skip(rel, 1)) {
    tRef<tDescriptor> row(relations->GetItem(rel));
    int32_t chosen = 0;
    if (row->GetFieldLong(chosen, fieldNumber) && chosen == templateId) {
      row->PutFieldLong(0, fieldNumber);
      row->Flush();
    }
  }
  relations->Flush();
  last_error().Take();
  return true;
}

int32_t tTrigTemplatesDescr::GetFirstId() {
  const int32_t record = First();
  if (record <= 0) {
    last_error().Take();
    return 0;
  }
  tRef<tDescriptor> row(GetItem(record));
  return field_long(row.Get(), "IDENTIFIER");
}

int32_t tTrigTemplatesDescr::FindByName(const tStr& name) {
  return find_template_by_name(this, name);
}

tTmpStr tTrigTemplatesDescr::GetIdNameList() {
  return build_id_name_list(this);
}

// ---------------------------------------------------------------------------------------------
// tDataModel: the template slots and lookups

namespace {

// The key text of slots 13 and 16: the model's DBMS, or the one its DDDBMS row names in the
// redirect column, padded to 30.
tTmpStr template_dbms_key(tDataModel* model, const char* redirectColumn) {
  tString dbms = model->GetSetting("DBMS");
  if (redirectColumn != nullptr) {
    if (tDbmsesDescr* dbmses = model->GetDbmsesDescr()) {
      tRef<tDbmsDescr> row(dbmses->GetDbmsDescr(dbms));
      if (row) {
        const tString redirect = row->Text(redirectColumn);
        if (!redirect.IsEmpty()) dbms = redirect;
      }
    }
  }
  return tString(dbms).PadRight(kDbmsKeyWidth);
}

}  // namespace

tTableDescr* tDataModel::MakeTemplateSlot(int32_t slot) {
  tTableDescr* made = nullptr;
  switch (slot) {
    case kSlotTriggers:
      if (tDataDict::GetSharedTable(kSharedTrgElm) != nullptr)
        made = new tTriggersDescr(this, template_dbms_key(this, "T_TEMPL_DB"));
      break;
    case kSlotDdls:
      if (tDataDict::GetSharedTable(kSharedDdl) != nullptr) made = NewDdlsDescr(GetSetting("DBMS"));
      break;
    case kSlotTrigTemplates:
      if (tDataDict::GetSharedTable(kSharedTempl) != nullptr) made = new tTrigTemplatesDescr(this, 0);
      break;
    case kSlotProcTemplates:
      if (tDataDict::GetSharedTable(kSharedPrTmpl) != nullptr)
        made = new tProcTemplatesDescr(this, template_dbms_key(this, "P_TEMPL_DB"));
      break;
    default:
      break;
  }
  if (made != nullptr) made->AddRef();
  last_error().Take();
  return made;
}

tDescriptor* tDataModel::GetTriggerElementById(int32_t id) {
  tTableDescr* table = tDataDict::GetSharedTable(kSharedTrgElm);
  tTableDescr* elements = GetTriggersDescr();
  if (table == nullptr || elements == nullptr) return nullptr;
  tXbTag* previous = table->GetTag();
  int32_t record = -1;
  if (table->SelectTag("DDTRGID")) record = table->SeekNumber(static_cast<double>(id));
  table->SetTag(previous);
  last_error().Take();
  return record > 0 ? elements->GetItem(record) : nullptr;
}
