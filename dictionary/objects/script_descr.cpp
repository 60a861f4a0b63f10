/*
 * Gives access to the script rows of DDCOD and translates value labels into their codes. The set
 * is built directly on the plain table class, so it holds its own counted reference to the model
 * and passes that model to the rows it makes.
 */
#include "dictionary/objects/script_descr.h"

#include "model/data_model.h"

tScriptDescr::tScriptDescr(tDataModel* model, int32_t record) : tObjectRecordDescr(model, kDdCod, record) {}

tTmpStr tScriptDescr::GetValueCode(const tStr& fieldName, const tStr& label) {
  const int32_t field = FindText(fieldName);
  if (field <= 0) return tTmpStr();
  tRef<tDescriptor> meta(GetItem(field));
  if (!meta || meta->FindText("VALUES") <= 0) return tTmpStr();
  // The whole list is upper-cased, so the code returned is in upper case as well. With
  // "T|TABLE|V|VIEW" and the label "VIEW", entry 4 matches and field 3, "V", is returned.
  const tStrStr values(object_upper_text(meta.Get(), "VALUES"));
  for (int32_t entry = 2; entry <= values.Count(); entry += 2) {
    if (tString(values.Field(entry)).Compare(label) == 0) return tTmpStr(tString(values.Field(entry - 1)));
  }
  return tTmpStr();
}

tScriptsDescr::tScriptsDescr(tDataModel* model) : tTableDescr(object_table_of(model, kDdCod)), model_(model) {
  if (model_ != nullptr) model_->AddRef();
}

tScriptsDescr::~tScriptsDescr() {
  // Pairs with the AddRef of the constructor; copying is disabled, so the reference is released
  // once.
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tScriptsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tScriptDescr(model_, record);
}

int32_t tScriptsDescr::Append() {
  return append_object_row(this, model_, {.idKind = ID_COD, .withDefaults = true},
                           [this] { return tTableDescr::Append(); });
}

tTableDescr* tScriptsDescr::GetSiblings(int32_t /*record*/) {
  return this;
}

int32_t tScriptsDescr::FindByTitle(const tStr& title) {
  return find_object_name(this, "DDCODNAM", title, "TITLE");
}
