// The rules and defaults client: names unique among the rules or among the defaults, and the
// delete of a rule or default that fields use.

#include "browsers/checks_browser_client.h"

#include "browsers/named_object_rules.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/objects/check_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kDefaultExists = 34400;  // "Default named '%s' already exists in the Model"
constexpr uint32_t kRuleExists = 34401;     // "Rule named '%s' already exists in the Model"

}  // namespace

tChecksBrowserClient::tChecksBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tDalvoBrowserClient* tChecksBrowserClient::Clone() {
  return new tChecksBrowserClient(GetDescriptor(), GetAgent());
}

bool tChecksBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  tDataModel* model = GetModel();
  if (column != nullptr && column->name == tStr("NAME") && model != nullptr) {
    // The row's TYPE names the set the name must be unique in.
    if (!IsValidRecord(record) || GetRecord(record) == nullptr) return false;
    const bool rule = !tRef<tCheckDescr>(new tCheckDescr(model, record))->IsDefault();
    if (!accept_unique_name(rule ? model->GetRulesDescr() : model->GetDefaultsDescr(), record, text,
                            rule ? kRuleExists : kDefaultExists))
      return false;
  }
  return tDataDictBrowserClient::SetCellValue(record, field, text);
}

bool tChecksBrowserClient::RemoveRecord(int32_t record) {
  return remove_used_object(*this, record, [this, record] {
    tObjectUse use;
    tDataModel* model = GetModel();
    if (model == nullptr) return use;
    tRef<tCheckDescr> check(new tCheckDescr(model, record));
    const bool rule = !check->IsDefault();
    const int32_t identifier = check->GetIdentifier();
    // Fields without a rule or default hold 0: a row without an identifier has no users.
    tRef<tEntityFieldsDescr> users(identifier <= 0 ? nullptr
                                   : rule          ? model->NewRuleFieldsDescr(identifier)
                                                   : model->NewDefaultFieldsDescr(identifier));
    use.used = users && users->First() > 0;
    use.usedQuestion = rule ? IDS_TREE_RULE_USED : IDS_TREE_DEFAULT_USED;
    use.name = check->GetTitle();
    return use;
  });
}

void tChecksBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tString name;
  bool rule = false;
  if (IsValidRecord(record) && GetModel() != nullptr) {
    tRef<tCheckDescr> check(new tCheckDescr(GetModel(), record));
    name = check->GetTitle();
    rule = !check->IsDefault();
  }
  format_res_string(text, rule ? IDS_TREE_DELETE_RULE : IDS_TREE_DELETE_DEFAULT, name);
}
