/*
 * Passes each catalog item straight to a free function of the import library, which does the work
 * on the model. Two methods gather loose parameters into a tEntityImportArgs first. The only state
 * held between calls is shortage_: index and relationship imports are given its address, and
 * TakeIdentifierShortage reads and clears it. A caller therefore asks for the shortage after those
 * imports.
 */
#include "agents/model_importer_odbc.h"

#include "odbc/import/import_code_objects.h"
#include "odbc/import/import_common.h"
#include "odbc/import/import_domains.h"
#include "odbc/import/import_entity.h"
#include "odbc/import/import_indexes.h"
#include "odbc/import/import_relations.h"
#include "odbc/import/import_script_losses.h"
#include "odbc/import/import_triggers.h"

int32_t tOdbcModelImporter::ImportTable(tDataModel* model, const tStr& tableName, tOdbcTable* table,
                                        tOdbcColList* columns, const tStr& modelDbms, tOdbcTypeList* types,
                                        tOdbcColList* domains, const tStr& linkConnect, const tStr& userId,
                                        bool attach, const tStr& sourceDbms) {
  // Named members keep the several strings and the two lists apart. The lists go in as plain
  // pointers, so they must stay alive until import_entity returns.
  tEntityImportArgs args;
  args.importDbms = modelDbms;
  args.sourceDbms = sourceDbms;
  args.connection = linkConnect;
  args.userId = userId;
  args.attach = attach;
  args.types = types;
  args.domains = domains;
  return import_entity(model, tableName, table, columns, args);
}

void tOdbcModelImporter::NeededIdentifiers(tDataModel* model, const tStr& tableName, tOdbcColList* columns,
                                           const tStr& linkConnect, bool attach, int32_t& entities,
                                           int32_t& fields) {
  // Only the link and the attach flag are filled in; the other members keep their defaults. Pass
  // the same two values as to ImportTable, so that the count describes the same import.
  tEntityImportArgs args;
  args.connection = linkConnect;
  args.attach = attach;
  const tImportNeeds needs = import_entity_needs(model, tableName, columns, args);
  entities = needs.entities;
  fields = needs.fields;
}

void tOdbcModelImporter::ImportTriggers(tDataModel* model, int32_t entityId, tOdbcTriggerList* triggers,
                                        int32_t percent, const tStr& tableName) {
  import_triggers(model, entityId, triggers, percent, tableName);
}

void tOdbcModelImporter::ImportConstraints(tDataModel* model, int32_t entityId, tOdbcConstraintList* checks,
                                           int32_t percent, const tStr& tableName) {
  import_constraints(model, entityId, checks, percent, tableName);
}

void tOdbcModelImporter::ImportIndexes(tDataModel* model, int32_t entityId, tOdbcIndexList* indexes,
                                       int32_t percent, const tStr& tableName, bool attach) {
  // The method returns nothing, so shortage_ is the way a used-up identifier kind gets back to the
  // caller. It is not reset here: a value left by an earlier import stays until it is taken.
  import_indexes(model, entityId, indexes, percent, tableName, attach, &shortage_);
}

void tOdbcModelImporter::ImportRelation(tDataModel* model, tOdbcRelation* relation, int32_t percent,
                                        const tStr& linkConnect, bool attach) {
  import_relationship(model, relation, percent, linkConnect, attach, &shortage_);
}

// Reading also clears: with shortage_ at 5 the first call returns 5 and the next one -1, so a
// shortage is not reported twice.
int32_t tOdbcModelImporter::TakeIdentifierShortage() {
  const int32_t kind = shortage_;
  shortage_ = -1;
  return kind;
}

void tOdbcModelImporter::ImportDomain(tDataModel* model, tOdbcColumn* domain) {
  import_domain(model, domain);
}

void tOdbcModelImporter::ImportProcedure(tDataModel* model, tOdbcCodeObject* procedure) {
  import_procedure(model, procedure);
}

void tOdbcModelImporter::ImportSequence(tDataModel* model, tOdbcItem* sequence) {
  import_sequence(model, sequence);
}

void tOdbcModelImporter::ImportRuleDefault(tDataModel* model, tOdbcCodeObject* item, int32_t isDefault) {
  // Only exactly 1 means a default; 0 and every other number go on as a rule.
  import_rule_default(model, item, isDefault == 1);
}

void tOdbcModelImporter::ImportStorageItem(tDataModel* model, tOdbcItem* item, char kind) {
  import_storage_item(model, item, kind);
}

void tOdbcModelImporter::DeclareObjectType(tDataModel* model, const tStr& typeName) {
  declare_object_type(model, typeName);
}

bool tOdbcModelImporter::ImportObjectType(tDataModel* model, tOdbcObjectType* type,
                                          tOdbcObjectTypeElementList* elements) {
  return import_object_type(model, type, elements);
}

int32_t tOdbcModelImporter::ImportView(tDataModel* model, tOdbcCodeObject* view, bool& created,
                                       bool createMissing) {
  return import_view(model, view, created, createMissing);
}

void tOdbcModelImporter::MarkImported(tDataModel* model, char matchKeys, int32_t entityId) {
  set_imported_marks(model, matchKeys, entityId);
}

void tOdbcModelImporter::NameScriptLosses(tDataModel* model, const tNumList& entityIds) {
  name_script_losses(model, entityIds);
}

void install_model_importer() {
  // The static lives until the program ends, so the installed pointer stays valid while the
  // program runs.
  static tOdbcModelImporter importer;
  // An importer installed earlier, such as a test's, is left in place.
  if (model_importer() == nullptr) set_model_importer(&importer);
}
