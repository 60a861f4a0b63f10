/*
 * Manages the check rules and column defaults of a model, which share one table and differ by
 * TYPE. Row objects read and write single entries, while the set objects append, delete, search
 * and build the cached choice lists. Because several set objects can exist for one model, a change
 * must empty the list in the model's own rules or defaults object as well as the one in the set at
 * hand. Name changes and deletions are also reported to a tErdAgent.
 */
#include "dictionary/objects/check_descr.h"

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/objects/entity_child_descr.h"
#include "dictionary/objects/object_table.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

// Empties the list of the kind in the model's rules or defaults object.
void clear_model_list(tDataModel* model, bool rules) {
  if (model == nullptr) return;
  auto* set = static_cast<tChecksDescr*>(rules ? model->GetRulesDescr() : model->GetDefaultsDescr());
  if (set != nullptr) set->ClearIdNameList(rules);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// tCheckDescr

tCheckDescr::tCheckDescr(tDataModel* model, int32_t record)
    : tRecordDescr(model != nullptr ? model->GetChecksDescr() : nullptr, record), model_(model) {
  // The row is read through the model's set of all checks, whichever set supplied the record
  // number. The reference taken here is given back in the destructor.
  if (model_ != nullptr) model_->AddRef();
}

tCheckDescr::~tCheckDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tCheckDescr::GetItem(int32_t field) {
  return field < 0 ? nullptr : new tMetaRecordDescr("DDCHK", field, "");
}

bool tCheckDescr::PutField(const tStr& text, int32_t field) {
  // A failed write returns here, so neither the agent nor the cached list reacts to a change that
  // was not stored.
  if (!tRecordDescr::PutField(text, field)) return false;
  const bool rule = !IsDefault();
  const tTmpStr written = ItemText(field);
  if (written == tStr("NAME")) {
    if (tErdAgent* agent = erd_agent_of(model_)) {
      if (rule) {
        agent->OnRuleChanged(GetIdentifier(), text);
      } else {
        agent->OnDefaultChanged(GetIdentifier(), text);
      }
    }
  }
  // TITLE counts as well as NAME because the choice list shows the title and falls back to the
  // name.
  if (written == tStr("NAME") || written == tStr("TITLE")) clear_model_list(model_, rule);
  return true;
}

int32_t tCheckDescr::GetIdentifier() {
  return object_long(this, "IDENTIFIER");
}

tTmpStr tCheckDescr::GetCode() {
  tString code;
  GetField(code, FindText("CODE"));
  return tTmpStr(code);
}

tTmpStr tCheckDescr::GetName() {
  return object_text(this, "NAME");
}

tTmpStr tCheckDescr::GetTitle() {
  const tTmpStr title = object_text(this, "TITLE");
  return title.IsEmpty() ? GetName() : title;
}

tTmpStr tCheckDescr::GetPhysicalName() {
  return object_physical_name(this, "NAME");
}

tTmpStr tCheckDescr::GetOwner() {
  return object_owner(this, model_);
}

// Only the exact text "C" makes a rule; a blank or unknown TYPE counts as a default.
bool tCheckDescr::IsDefault() {
  tString type;
  GetField(type, FindText("TYPE"));
  return !(type == tStr("C"));
}

// ---------------------------------------------------------------------------------------------
// tChecksDescr

tChecksDescr::tChecksDescr(tDataModel* model, const tStr& type)
    : tDalvoTableDescr(object_table_of(model, kDdChk), type.IsEmpty() ? "DDCHKID" : "DDCHKTYP", "TYPE", type),
      type_(type),
      model_(model) {
  if (model_ != nullptr) model_->AddRef();
  // Without a type there is no TYPE value to select by, so the set uses the base filter.
  if (type_.IsEmpty()) UseBaseFilter();
}

tChecksDescr::~tChecksDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tChecksDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tCheckDescr(model_, record);
}

void tChecksDescr::ClearIdNameList(bool rules) {
  (rules ? rulesList_ : defaultsList_) = tString();
}

int32_t tChecksDescr::Append() {
  const int32_t record = tDalvoTableDescr::Append();
  // Without a new record or a model no identifier can be given, so the result goes back as it is.
  if (record <= 0 || model_ == nullptr) return record;
  tRef<tRecordDescr> row(new tRecordDescr(this, record));
  put_field_long(row.Get(), "IDENTIFIER", model_->NewId(ID_CHECK));
  ClearIdNameList(IsRulesSet());
  // The model's list of the kind is the one the choice lists show; it must not keep a stale list.
  clear_model_list(model_, IsRulesSet());
  return record;
}

// Deletes the row, then clears the references of the fields that used it, and last empties the
// lists and tells the agent. If the row cannot be deleted, nothing else is touched.
bool tChecksDescr::DeleteAt(int32_t record) {
  tRef<tCheckDescr> check(new tCheckDescr(model_, record));
  // Identifier and kind are read while the row still exists, since every later step depends on
  // them.
  const int32_t identifier = check->GetIdentifier();
  const bool rule = !check->IsDefault();
  if (!tDalvoTableDescr::DeleteAt(record)) return false;
  // The set of fields follows the kind, and the column cleared below must match it: I_RULE for a
  // rule, I_DEFAULT for a default.
  tRef<tEntityFieldsDescr> users(model_ == nullptr ? nullptr
                                 : rule            ? model_->NewRuleFieldsDescr(identifier)
                                                   : model_->NewDefaultFieldsDescr(identifier));
  if (users) {
    const char* reference = rule ? "I_RULE" : "I_DEFAULT";
    // Each write takes the field out of the set; a field that keeps its reference ends the walk.
    for (int32_t field = users->First(); field > 0;) {
      tRef<tRecordDescr> row(new tRecordDescr(users.Get(), field));
      if (!put_field_long(row.Get(), reference, 0)) break;
      const int32_t next = users->First();
      // With users at records 4 and 9, clearing 4 makes 9 the first, and clearing 9 leaves none.
      // If 4 were still first after its write, going on would repeat forever.
      if (next == field) break;
      field = next;
    }
  }
  ClearIdNameList(rule);
  clear_model_list(model_, rule);
  if (tErdAgent* agent = erd_agent_of(model_)) {
    if (rule) {
      agent->OnRuleDeleted(identifier);
    } else {
      agent->OnDefaultDeleted(identifier);
    }
  }
  return true;
}

int32_t tChecksDescr::FindName(const tStr& name) {
  if (type_.IsEmpty()) return -1;
  return find_object_name(this, "DDCHKTYP", name, "NAME");
}

// Searches the model's set of all rows, which is in identifier order, so the answer does not
// depend on this set's own TYPE.
int32_t tChecksDescr::FindId(int32_t identifier) {
  tTableDescr* all = model_ != nullptr ? model_->GetChecksDescr() : nullptr;
  if (all == nullptr) return -1;
  const int32_t record = all->tTableDescr::SeekNumber(static_cast<double>(identifier));
  // Takes the error a failed seek may have left, so that an identifier not found is told by the
  // result alone.
  last_error().Take();
  return record;
}

// Meant for a set of one TYPE: on the set of all rows FindName answers -1 for every name, so no
// candidate would count as taken.
tTmpStr tChecksDescr::UniqueDbmsName(const tStr& name, const tStr& dbms) {
  const int32_t maxLength = dbms_table_name_length(model_, dbms);
  return unique_object_name(name, maxLength,
                            [this](const tStr& candidate) { return FindName(candidate) > 0; });
}

// Builds the list on first use and returns a reference to the cached member, whose text changes
// when the list is emptied. A rule with identifier 12 and title Positive adds "   12|Positive|".
const tString& tChecksDescr::GetIdNameList() {
  tString& list = IsRulesSet() ? rulesList_ : defaultsList_;
  // A built list starts with the "0|" entry even when there are no rows, so an empty text can only
  // mean that it must be built.
  if (!list.IsEmpty()) return list;
  tString built = "0|";
  built += tResStr(IDS_CHOICE_NONE);
  built += "|";
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tCheckDescr> check(new tCheckDescr(model_, record));
    built += tString(static_cast<long>(check->GetIdentifier()), 5);
    built += "|";
    built += check->GetTitle();
    built += "|";
  }
  list = built;
  return list;
}
