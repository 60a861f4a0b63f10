/*
 * Keeps the sequences of a model and the places that depend on them in step. Adding, renaming or
 * deleting a sequence empties the id/name list of the model's shared set, since the change may
 * come through another set object. A deletion also clears the fields that drew on the sequence,
 * and the agent hears of renames and deletions last.
 */
#include "dictionary/objects/sequence_descr.h"

#include "dictionary/notices/agent_of.h"
#include "model/data_dict.h"
#include "model/data_model.h"

namespace {

// The model's own sequences object, whose list the choice lists ask.
void clear_model_sequence_list(tDataModel* model) {
  tTableDescr* shared = model != nullptr ? model->GetSequencesDescr() : nullptr;
  // The cast yields null for a null table too, so a model without a sequences set needs no further
  // check.
  if (auto* sequences = dynamic_cast<tSequencesDescr*>(shared)) sequences->ClearIdNameList();
}

}  // namespace

tSequenceDescr::tSequenceDescr(tDataModel* model, int32_t record)
    : tObjectRecordDescr(model, kDdSeq, record) {}

bool tSequenceDescr::PutField(const tStr& text, int32_t field) {
  if (!tRecordDescr::PutField(text, field)) return false;
  if (IsField(field, "NAME")) {
    clear_model_sequence_list(GetModel());
    if (tErdAgent* agent = erd_agent_of(GetModel())) agent->OnSequenceChanged(GetIdentifier(), text);
  }
  return true;
}

tSequencesDescr::tSequencesDescr(tDataModel* model)
    : tObjectTableDescr(model, kDdSeq, "DDSEQID", "DDSEQNAM") {}

tDescriptor* tSequencesDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tSequenceDescr(GetModel(), record);
}

int32_t tSequencesDescr::Append() {
  const int32_t record = AppendObject({.idKind = ID_SEQ});
  clear_model_sequence_list(GetModel());
  return record;
}

bool tSequencesDescr::DeleteAt(int32_t record) {
  tRef<tDescriptor> row(GetItem(record));
  // The identifier must be read while the row still exists; the references and the agent's notice
  // below depend on it.
  const int32_t identifier = row ? object_long(row.Get(), "IDENTIFIER") : 0;
  if (!tDalvoTableDescr::DeleteAt(record)) return false;
  ClearIdNameList();
  // The set deleting the row need not be the model's shared one, so both lists are emptied. If
  // they are the same object, the second call merely repeats the first.
  clear_model_sequence_list(GetModel());
  clear_object_references(GetModel(), kDdFld, "I_SEQUENCE", identifier);
  if (tErdAgent* agent = erd_agent_of(GetModel())) agent->OnSequenceDeleted(identifier);
  return true;
}
