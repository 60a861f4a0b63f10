// The fitted and freed names of the indexes made from an entity's name.

#include "dictionary/core/derived_index_name.h"

#include "dictionary/core/indexes_descr.h"
#include "foundation/name_template.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

// Without a model or its list of systems the limit counts as 0 and the name stays whole. With a
// limit of 10, "PK_CUSTOMER" (11 bytes) becomes "PK_CUSTOME".
tTmpStr fit_index_name(tDataModel* model, const tStr& name, const tStr& dbms) {
  tDbmsesDescr* dbmses = model != nullptr ? model->GetDbmsesDescr() : nullptr;
  const int32_t longest = dbmses != nullptr ? dbmses->GetIndexNameLen(dbms) : 0;
  return longest > 0 ? cut_to_bytes(name, longest) : tTmpStr(tString(name));
}

// Fitting comes first, so the search for a free name starts from the shortened form.
tTmpStr free_index_name(tDataModel* model, tEntityIndexesDescr* names, const tStr& name, const tStr& dbms) {
  const tString fitted = fit_index_name(model, name, dbms);
  return names != nullptr ? names->UniqueDbmsName(fitted, dbms) : tTmpStr(fitted);
}
