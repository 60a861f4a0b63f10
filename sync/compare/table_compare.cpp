// tDataModel::CompareTable: the properties of an entity's own table (name, table space, storage,
// owner, the further attributes its catalog row carries) against the table the pass paired it
// with. Every addition goes to the root under kind "Entity" and the entity's NAME with status
// DiffersInDb, so it lands on the table node the pass made for the entity.

#include "dictionary/core/relation_support.h"
#include "foundation/descriptor.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "resources/res_ids.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsEntityKind = IDS_SYNC_KIND_ENTITY;
constexpr uint32_t kIdsTableObject = IDS_DDL_TABLE;

// The trimmed NAME of the table space or storage the identifier refers to; "" for none.
tTmpStr space_name(tDataModel* model, int32_t id) {
  if (id <= 0) return tTmpStr();
  tRef<tDescriptor> space(model->GetTspById(id));
  return space ? field_text(space.Get(), "NAME") : tTmpStr();
}

// A table space or storage difference: only a model name that is set can differ, and names
// compare without regard to case.
void compare_space(tDataModel* model, tDescriptor* entity, const char* property, const tStr& databaseName,
                   const tStr& name, int32_t entityId, tOdbcSync* root) {
  const tString modelName = space_name(model, field_long(entity, property));
  if (modelName.IsEmpty()) return;
  const tString databaseTrimmed(tString(databaseName).Trim());
  if (modelName.Upper() == tStr(databaseTrimmed.Upper())) return;
  root->FindOrAdd(tResStr(kIdsEntityKind), name, DiffersInDb, entityId, property, modelName, databaseTrimmed,
                  "");
}

}  // namespace

void tDataModel::CompareTable(tDescriptor* entity, tOdbcTable* table, bool hasStorage, bool hasTableSpaces,
                              tOdbcSync* root) {
  if (entity == nullptr || table == nullptr || root == nullptr) return;
  const int32_t entityId = field_long(entity, "IDENTIFIER");
  const tString name = field_text(entity, "NAME");
  tString owner = field_text(entity, "OWNER");
  if (owner.IsEmpty()) owner = tString(tString(GetSetting("OWNER")).Trim());
  CurrentObject = entityId;

  const tResStr kind(kIdsEntityKind);
  const int32_t dot = table->Name.FindChar('.');
  const tString databaseName = dot >= 0 ? tString(table->Name.Mid(dot + 1)) : table->Name;
  if (NamesDiffer(name, databaseName))
    root->FindOrAdd(kind, name, DiffersInDb, entityId, "NAME", name, databaseName, databaseName);

  if (hasTableSpaces) compare_space(this, entity, "I_TSPACE", table->TableSpace, name, entityId, root);
  if (hasStorage) compare_space(this, entity, "I_STORAGE", table->Storage, name, entityId, root);

  const tResStr keyword(kIdsTableObject);
  CompareOwner(entityId, name, keyword, kind, owner, table->Owner, root);
  CompareAttributes(entity, entityId, name, keyword, kind, table->Options, root);
}
