#pragma once
// tModelImporter: what reverse engineering hands the model for each catalog item it read, one
// call per kind, so that the agent decides what is read and in which order while the model turns
// every item into dictionary records. The program installs the model's own importer; a test
// installs a recording one. Without an importer nothing can be taken over, and the reverse
// engineering run says so before it connects.
//
// Owner: whoever installs it keeps it alive while it is installed. Every call gets the model to
// import into; a list or item handed in stays the caller's.
// Passwords never pass through here: attached entities are given the link connect string (no
// PWD in it) and the user id alone.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tNumList;
class tOdbcCodeObject;
class tOdbcColList;
class tOdbcColumn;
class tOdbcConstraintList;
class tOdbcIndexList;
class tOdbcItem;
class tOdbcObjectType;
class tOdbcObjectTypeElementList;
class tOdbcRelation;
class tOdbcTable;
class tOdbcTriggerList;
class tOdbcTypeList;

class tModelImporter {
 public:
  virtual ~tModelImporter() = default;

  // The entity made or updated for the table, with its fields; its IDENTIFIER, 0 when none.
  // Attached entities keep the link connect string and the user id as their link to the source.
  virtual int32_t ImportTable(tDataModel* model, const tStr& tableName, tOdbcTable* table,
                              tOdbcColList* columns, const tStr& modelDbms, tOdbcTypeList* types,
                              tOdbcColList* domains, const tStr& linkConnect, const tStr& userId, bool attach,
                              const tStr& sourceDbms) = 0;
  // The new identifiers ImportTable would take for the table: entities (0 or 1) and fields. A
  // run that meets the model's identifier limit takes a table whole or not at all.
  virtual void NeededIdentifiers(tDataModel* /*model*/, const tStr& /*tableName*/, tOdbcColList* /*columns*/,
                                 const tStr& /*linkConnect*/, bool /*attach*/, int32_t& entities,
                                 int32_t& fields) {
    entities = fields = 0;
  }
  virtual void ImportTriggers(tDataModel* model, int32_t entityId, tOdbcTriggerList* triggers,
                              int32_t percent, const tStr& tableName) = 0;
  virtual void ImportConstraints(tDataModel* model, int32_t entityId, tOdbcConstraintList* checks,
                                 int32_t percent, const tStr& tableName) = 0;
  virtual void ImportIndexes(tDataModel* model, int32_t entityId, tOdbcIndexList* indexes, int32_t percent,
                             const tStr& tableName, bool attach) = 0;
  virtual void ImportRelation(tDataModel* model, tOdbcRelation* relation, int32_t percent,
                              const tStr& linkConnect, bool attach) = 0;
  // The identifier kind that a new relationship, index or alternate key found used up since the
  // last call (each such object is named in the messages window and left out); -1 when none.
  virtual int32_t TakeIdentifierShortage() { return -1; }
  virtual void ImportDomain(tDataModel* model, tOdbcColumn* domain) = 0;
  virtual void ImportProcedure(tDataModel* model, tOdbcCodeObject* procedure) = 0;
  virtual void ImportSequence(tDataModel* model, tOdbcItem* sequence) = 0;
  // isDefault: 1 a default, 0 a rule.
  virtual void ImportRuleDefault(tDataModel* model, tOdbcCodeObject* item, int32_t isDefault) = 0;
  // kind: 'G' a storage, 'P' a table space.
  virtual void ImportStorageItem(tDataModel* model, tOdbcItem* item, char kind) = 0;
  // The data object type record of the name, made when it is missing.
  virtual void DeclareObjectType(tDataModel* model, const tStr& typeName) = 0;
  // True when the key object attributes of the model must be recomputed.
  virtual bool ImportObjectType(tDataModel* model, tOdbcObjectType* type,
                                tOdbcObjectTypeElementList* elements) = 0;
  // The view's IDENTIFIER (0: nothing more to do); created tells whether it had to be made.
  virtual int32_t ImportView(tDataModel* model, tOdbcCodeObject* view, bool& created, bool createMissing) = 0;
  // The entity's imported marks by the model's MATCH_KEYS letter; 0 names no entity.
  virtual void MarkImported(tDataModel* model, char matchKeys, int32_t entityId) = 0;
  // Names in the messages window what a create script of the model's system cannot hold of the
  // entities read in (an importer that writes no model has nothing to name).
  virtual void NameScriptLosses(tDataModel* /*model*/, const tNumList& /*entityIds*/) {}
};

tModelImporter* model_importer();                              // null while none is installed
tModelImporter* set_model_importer(tModelImporter* importer);  // returns the previous one
