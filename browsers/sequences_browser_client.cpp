// The sequences client: names unique among the model's sequences, and the delete of a sequence
// that fields use.

#include "browsers/sequences_browser_client.h"

#include "browsers/named_object_rules.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kSequenceExists = 34408;  // "Sequence named '%s' already exists in the Model"

}  // namespace

tSequencesBrowserClient::tSequencesBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tDalvoBrowserClient* tSequencesBrowserClient::Clone() {
  return new tSequencesBrowserClient(GetDescriptor(), GetAgent());
}

bool tSequencesBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  tXbaseBrowserField* column = GetFieldDescription(field);
  tDataModel* model = GetModel();
  if (column != nullptr && column->name == tStr("NAME") && model != nullptr &&
      !accept_unique_name(model->GetSequencesDescr(), record, text, kSequenceExists))
    return false;
  return tDataDictBrowserClient::SetCellValue(record, field, text);
}

bool tSequencesBrowserClient::RemoveRecord(int32_t record) {
  return remove_used_object(*this, record, [this, record] {
    tObjectUse use;
    tDataModel* model = GetModel();
    if (model == nullptr) return use;
    tRef<tSequenceDescr> sequence(new tSequenceDescr(model, record));
    const int32_t identifier = sequence->GetIdentifier();
    // Fields without a sequence hold 0: a row without an identifier has no users.
    tRef<tEntityFieldsDescr> users(identifier > 0 ? model->NewSequenceFieldsDescr(identifier) : nullptr);
    use.used = users && users->First() > 0;
    use.usedQuestion = IDS_TREE_SEQUENCE_USED;
    use.name = sequence->GetName();
    return use;
  });
}

void tSequencesBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tString name;
  if (IsValidRecord(record) && GetModel() != nullptr)
    name = tRef<tSequenceDescr>(new tSequenceDescr(GetModel(), record))->GetName();
  format_res_string(text, IDS_TREE_DELETE_SEQUENCE, name);
}
