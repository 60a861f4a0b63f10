// tDataModel::SetDatabaseNamesOfKind: the physical names of one kind of objects set from what
// the connected database holds.

#include <cmath>

#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/descriptor.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"

namespace {

// An entity's owner: its own OWNER, else the model's.
tTmpStr entity_owner(tDataModel* model, tDescriptor* entity) {
  const tString own = field_text(entity, "OWNER");
  return own.IsEmpty() ? model->GetSetting("OWNER") : tTmpStr(own);
}

}  // namespace

void tDataModel::SetDatabaseNamesOfKind(tOdbcObj* odbc, tTableDescr* records, const tStr& nameField,
                                        const tStr& kind, double total, double& counter,
                                        const tNumList* ids) {
  if (odbc == nullptr || records == nullptr) return;
  const tString dbms = GetSetting("DBMS");
  const tString connection = GetSetting("CONNECT");
  const tString modelOwner = GetSetting("OWNER");
  const bool isView = kind == tStr("VIEW");
  for (int32_t record = records->First(); record > 0; record = records->Skip(record, 1)) {
    tRef<tDescriptor> row(records->GetItem(record));
    if (!row) continue;
    const int32_t id = field_long(row.Get(), "IDENTIFIER");
    if (ids != nullptr && !ids->Contains(id)) continue;
    tString owner = field_text(row.Get(), "OWNER");
    tString parent;
    const int32_t entityId = field_long(row.Get(), "I_ENTITY");
    if (!isView && entityId > 0) {
      tRef<tDescriptor> entity(GetEntityById(entityId));
      if (entity) {
        parent = field_text(entity.Get(), "NAME");
        owner = entity_owner(this, entity.Get());
      }
    }
    if (owner.IsEmpty()) owner = modelOwner;
    const tString name = field_text(row.Get(), tString(nameField).Str());
    CurrentObject = id;
    CurrentObjectName = name;
    CurrentObjectParentName = parent;
    CurrentObjectOwner = owner;
    counter += 1;
    if (tDataModelAgent* agent = GetAgent(); agent != nullptr && total > 0) {
      tString text(kind);
      text += " - ";
      text += name;
      agent->StepProgress(text, static_cast<int32_t>(std::floor(counter / total * 100)));
    }
    const int32_t found = odbc->ObjectExists(dbms, connection, kind, name, parent, owner);
    const tString physical = field_text(row.Get(), "PH_NAME");
    if (found == 1) {
      if (!(physical == name)) put_field_text(row.Get(), "PH_NAME", name);
      continue;
    }
    // Only a definite "absent" clears a physical name: an unanswered question (no connection,
    // a failing check statement) keeps what the model knows.
    if (found != 0 || physical.IsEmpty()) continue;
    if (odbc->ObjectExists(dbms, connection, kind, physical, parent, owner) == 0)
      put_field_text(row.Get(), "PH_NAME", "");
  }
}
