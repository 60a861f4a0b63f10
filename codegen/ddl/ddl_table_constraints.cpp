// The passes over the tables a run created: their foreign keys and check constraints, and the
// foreign keys of other tables that point at a table the run re-created.

#include "codegen/ddl/ddl_script_generator.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/constraint_descr.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kGeneratingScript = 32413;  // "Generating Script"

tString name_of_entity(tDataModel* model, int32_t id) {
  tRef<tDescriptor> entity(id > 0 ? model->GetEntityById(id) : nullptr);
  return entity ? tString(field_text(entity.Get(), "NAME")) : tString();
}

void step(tDataModel* model, const tStr& key, const tStr& name, int32_t position) {
  if (tDataModelAgent* agent = model->GetAgent()) {
    tString text(key);
    text += " - ";
    text += name;
    agent->StepProgress(text, position);
  }
}

}  // namespace

// A rule that sets null on a column that takes none makes the server refuse the foreign key (a
// rule changed after the relationship migrated its key leaves NOT NULL fields behind): the
// messages window names the relationship and the field, and the run ends with warnings.
void tDdlScriptGenerator::WarnSetNullOnNotNull(tDescriptor* relation) {
  if (field_letter(relation, "E_DEL_RULE") != 'N' && field_letter(relation, "E_UPD_RULE") != 'N') return;
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(field_long(relation, "IDENTIFIER"), model_.Get()));
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(record)));
    tRef<tFieldDescr> field(link ? new_field_by_id(model_.Get(), link->GetFieldId()) : nullptr);
    if (!field || (field->IsNull() && !field->IsKey())) continue;
    tString text("sets null on the NOT NULL field ");
    text += field->GetName();
    text += "; the server refuses its foreign key";
    Warn(field_text(relation, "NAME"), text.Str());
  }
}

bool tDdlScriptGenerator::WriteForeignKeys(tTclObj* engine, bool checkExist) {
  if (createdTables_->Count() == 0) return true;
  const int32_t rememberedObject = model_->CurrentObject;
  tDataModelAgent* agent = model_->GetAgent();
  if (agent != nullptr) agent->StartProgress(tResStr(kGeneratingScript));
  const tResStr key(IDS_DDL_FK);
  const tString code = SectionCode(key, tResStr(IDS_DDL_CREATE));
  const tString label = tString(key).ConcatStr(" _ ").ConcatStr(tString(tResStr(IDS_DDL_CREATE)));
  const int32_t tables = createdTables_->Count();
  // One relationship's foreign key: written unless the database has it already.
  auto write = [&](tDescriptor* relation, const tStr& childName, int32_t position) {
    if (field_letter(relation, "NORMAL") == 'F') return true;
    const tString parentName = name_of_entity(model_.Get(), field_long(relation, "I_PARENT"));
    const tString name = field_text(relation, "NAME");
    model_->CurrentObject = field_long(relation, "IDENTIFIER");
    int32_t exists = 2;
    if (checkExist && odbc_ != nullptr)
      exists = odbc_->ForeignKeyExists(dbms_, model_->GetSetting("CONNECT"), name, parentName, childName);
    if (exists == 1) return true;
    step(model_.Get(), key, name, position);
    WarnSetNullOnNotNull(relation);
    return EvalSection(engine, code, label);
  };
  bool ok = true;
  for (int32_t index = 0; ok && index < tables; ++index) {
    const int32_t entityId = static_cast<int32_t>(createdTables_->Get(index));
    const tString childName = name_of_entity(model_.Get(), entityId);
    tRef<tRelationsDescr> relations(model_->NewChildRelationsDescr(entityId));
    if (!relations) continue;
    for (int32_t record = relations->First(); ok && record > 0; record = relations->Skip(record, 1)) {
      tRef<tDescriptor> relation(relations->GetItem(record));
      if (relation) ok = write(relation.Get(), childName, (index + 1) * 100 / tables);
    }
  }
  // Mended: dropping a table takes the foreign keys that point at it with it (the drop sections
  // drop them first, as some servers require): those of tables the run did not create come back
  // here (a run that re-creates tables drops none without creating it again).
  for (int32_t index = 0; ok && index < recreated_.Count(); ++index) {
    const int32_t parentId = static_cast<int32_t>(recreated_.Get(index));
    tRef<tRelationsDescr> relations(model_->NewParentRelationsDescr(parentId));
    if (!relations) continue;
    for (int32_t record = relations->First(); ok && record > 0; record = relations->Skip(record, 1)) {
      tRef<tDescriptor> relation(relations->GetItem(record));
      if (!relation) continue;
      const int32_t childId = field_long(relation.Get(), "I_CHILD");
      if (createdTables_->Contains(childId)) continue;
      ok = write(relation.Get(), name_of_entity(model_.Get(), childId), 100);
    }
  }
  if (agent != nullptr) agent->EndProgress();
  model_->CurrentObject = rememberedObject;
  return ok;
}

bool tDdlScriptGenerator::WriteConstraints(tTclObj* engine, bool checkExist) {
  if (createdTables_->Count() == 0) return true;
  tDataModelAgent* agent = model_->GetAgent();
  if (agent != nullptr) agent->StartProgress(tResStr(kGeneratingScript));
  const tResStr key(IDS_DDL_CONSTRAINT);
  const tString code = SectionCode(key, tResStr(IDS_DDL_CREATE));
  const tString label = tString(key).ConcatStr(" _ ").ConcatStr(tString(tResStr(IDS_DDL_CREATE)));
  const int32_t tables = createdTables_->Count();
  bool ok = true;
  for (int32_t index = 0; ok && index < tables; ++index) {
    const int32_t entityId = static_cast<int32_t>(createdTables_->Get(index));
    const tString tableName = name_of_entity(model_.Get(), entityId);
    model_->CurrentObjectParentName = tableName;
    tRef<tConstraintsDescr> constraints(model_->NewEntityConstraintsDescr(entityId));
    if (!constraints) continue;
    for (int32_t record = constraints->First(); ok && record > 0; record = constraints->Skip(record, 1)) {
      tRef<tDescriptor> constraint(constraints->GetItem(record));
      if (!constraint || field_letter(constraint.Get(), "DLP_TYPE") == 'C') continue;
      const tString name = field_text(constraint.Get(), "NAME");
      model_->CurrentObject = field_long(constraint.Get(), "IDENTIFIER");
      int32_t exists = 2;
      if (checkExist && odbc_ != nullptr)
        exists = odbc_->ObjectExists(dbms_, model_->GetSetting("CONNECT"), key, name, tableName, "");
      if (exists == 1) continue;
      step(model_.Get(), key, name, (index + 1) * 100 / tables);
      ok = EvalSection(engine, code, label);
    }
  }
  if (agent != nullptr) agent->EndProgress();
  return ok;
}
