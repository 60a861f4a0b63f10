#pragma once
// tOdbcModelImporter: the program's importer of catalog items, which hands every item the
// reverse engineering run reads to the import operations of the ODBC import library.
// install_model_importer puts the one program-wide instance behind the importer seam.

#include "agents/model_importer.h"

class tOdbcModelImporter : public tModelImporter {
 public:
  int32_t ImportTable(tDataModel* model, const tStr& tableName, tOdbcTable* table, tOdbcColList* columns,
                      const tStr& modelDbms, tOdbcTypeList* types, tOdbcColList* domains,
                      const tStr& linkConnect, const tStr& userId, bool attach,
                      const tStr& sourceDbms) override;
  void NeededIdentifiers(tDataModel* model, const tStr& tableName, tOdbcColList* columns,
                         const tStr& linkConnect, bool attach, int32_t& entities, int32_t& fields) override;
  void ImportTriggers(tDataModel* model, int32_t entityId, tOdbcTriggerList* triggers, int32_t percent,
                      const tStr& tableName) override;
  void ImportConstraints(tDataModel* model, int32_t entityId, tOdbcConstraintList* checks, int32_t percent,
                         const tStr& tableName) override;
  void ImportIndexes(tDataModel* model, int32_t entityId, tOdbcIndexList* indexes, int32_t percent,
                     const tStr& tableName, bool attach) override;
  void ImportRelation(tDataModel* model, tOdbcRelation* relation, int32_t percent, const tStr& linkConnect,
                      bool attach) override;
  int32_t TakeIdentifierShortage() override;
  void ImportDomain(tDataModel* model, tOdbcColumn* domain) override;
  void ImportProcedure(tDataModel* model, tOdbcCodeObject* procedure) override;
  void ImportSequence(tDataModel* model, tOdbcItem* sequence) override;
  void ImportRuleDefault(tDataModel* model, tOdbcCodeObject* item, int32_t isDefault) override;
  void ImportStorageItem(tDataModel* model, tOdbcItem* item, char kind) override;
  void DeclareObjectType(tDataModel* model, const tStr& typeName) override;
  bool ImportObjectType(tDataModel* model, tOdbcObjectType* type,
                        tOdbcObjectTypeElementList* elements) override;
  int32_t ImportView(tDataModel* model, tOdbcCodeObject* view, bool& created, bool createMissing) override;
  void MarkImported(tDataModel* model, char matchKeys, int32_t entityId) override;
  void NameScriptLosses(tDataModel* model, const tNumList& entityIds) override;

 private:
  int32_t shortage_ = -1;  // the identifier kind an import found used up, -1 when none
};

// Installs the program's importer (once; later calls keep it).
void install_model_importer();
