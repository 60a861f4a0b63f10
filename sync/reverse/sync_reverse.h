#pragma once
// The reverse side of a synchronisation: the top-level objects of the session's tree whose action
// is Import are read again from the database and taken into the model (a table with its columns,
// triggers, checks, foreign keys and indexes; a domain, user-defined type, rule, default, view,
// procedure or function, or sequence). Before any table, the objects tables may refer to and the
// model lacks (rules, defaults, domains, table spaces, storages, user-defined types, sequences)
// come in bulk, as far as the model's database system has each kind. Tables come in two passes
// (the tables, then their foreign keys and indexes), so that tables of one run that refer to each
// other both exist before any relationship is read. New entities and views go onto the diagram
// the synchronisation was started from, once, at the end.
//
// Owner: the synchronisation dialog (or a test) keeps a tSyncReverse beside the session; the
// session, the diagram and the catalog are borrowed. The reverse objects of a run stay in Objects()
// until the next run empties it. Every catalog list is read at most once per run, on first need,
// and released when the run ends. The reading goes through tSyncReverseCatalog, the writing
// through the model's import routines; their own messages are the only ones a run shows, but for
// one warning when the model's identifiers ran out: a table, relationship, index or alternate key
// that does not fit is left out whole and named in the messages window.

#include <cstdint>
#include <memory>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tDataModel;
class tErd;
class tOdbcCodeObjectList;
class tOdbcColList;
class tOdbcConstraintList;
class tOdbcIndexList;
class tOdbcItemList;
class tOdbcObj;
class tOdbcObjectTypeElementList;
class tOdbcObjectTypeList;
class tOdbcRelList;
class tOdbcTableList;
class tOdbcTriggerList;
class tOdbcTypeList;
class tSyncSession;

// One object to import: its name as the tree shows it, its kind as a template section name
// ("TABLE", "DOMAIN", "DataType", "RULE", "DEFAULT", "VIEW", "PROCEDURE", "FUNCTION", "SEQUENCE"
// or another) and the IDENTIFIER of the model object the tree object stands for (0 when the model
// lacks it; the table import puts there the entity it made or updated).
class tSyncReverseObject : public tClassX {
 public:
  tSyncReverseObject(const tStr& objectName, const tStr& objectKind, int32_t identifier)
      : name(objectName), kind(objectKind), modelId(identifier) {}

  tString name;
  tString kind;
  int32_t modelId = 0;
  bool leftOut = false;  // the model had too few identifiers left for the table: nothing was taken
};

using pSyncReverseObject_tCollect = tCollectOf<tSyncReverseObject>;

// The catalog readers a reverse run uses, each answering a new list the caller takes over, or
// null when nothing can be read. The program's one reads through the ODBC object on the
// connection with the model's database system; a test answers with a catalog of its own.
class tSyncReverseCatalog {
 public:
  tSyncReverseCatalog(tOdbcObj* odbc, const tStr& connection, const tStr& dbms);
  virtual ~tSyncReverseCatalog() = default;

  virtual tOdbcTableList* Tables(const tStr& owner);
  virtual tOdbcColList* Columns(const tStr& tableName);
  virtual tOdbcTypeList* TypeInfo();
  virtual tOdbcColList* Domains(const tStr& owner);
  virtual tOdbcCodeObjectList* Rules(const tStr& owner);
  virtual tOdbcCodeObjectList* Defaults(const tStr& owner);
  virtual tOdbcCodeObjectList* Views(const tStr& owner);
  virtual tOdbcCodeObjectList* Procedures(const tStr& owner);  // procedures, then functions
  virtual tOdbcItemList* Sequences(const tStr& owner);
  virtual tOdbcItemList* TableSpaces(const tStr& owner);
  virtual tOdbcItemList* Storages(const tStr& owner);
  virtual tOdbcObjectTypeList* ObjectTypes(const tStr& owner);
  virtual tOdbcObjectTypeElementList* TypeAttributes(const tStr& owner, const tStr& typeName);
  virtual tOdbcObjectTypeElementList* TypeMethods(const tStr& owner, const tStr& typeName);
  virtual tOdbcTriggerList* Triggers(const tStr& tableName);
  virtual tOdbcConstraintList* Checks(const tStr& tableName);
  // The foreign keys the table holds (not those of other tables that refer to it).
  virtual tOdbcRelList* ForeignKeys(const tStr& tableName);
  // With descending columns marked.
  virtual tOdbcIndexList* Indexes(const tStr& tableName);

  const tString& Connection() const { return connection_; }

 private:
  tOdbcObj* odbc_;  // borrowed
  tString connection_;
  tString dbms_;
};

class tSyncReverse {
 public:
  // Reads through `catalog` when given (borrowed), else through the session's ODBC object on its
  // connection.
  tSyncReverse(tSyncSession& session, tErd* diagram, tSyncReverseCatalog* catalog = nullptr);
  tSyncReverse(const tSyncReverse&) = delete;
  tSyncReverse& operator=(const tSyncReverse&) = delete;
  ~tSyncReverse();

  // The whole run over the session's tree and actions. Nothing opens and nothing changes when no
  // object is flagged.
  void ReverseImportFlagged();

  pSyncReverseObject_tCollect& Objects() { return objects_; }

  // The importers of one object (the run's cached lists read on first need).
  void ReverseTable(tSyncReverseObject* object);
  void ReverseTableLinks(tSyncReverseObject* object, int32_t percent);
  void ReverseDomain(tSyncReverseObject* object);
  void ReverseUserType(tSyncReverseObject* object);
  void ReverseRule(tSyncReverseObject* object);
  void ReverseDefault(tSyncReverseObject* object);
  void ReverseView(tSyncReverseObject* object);
  void ReverseProcedure(tSyncReverseObject* object);
  void ReverseSequence(tSyncReverseObject* object);

  // The objects of a kind the model lacks, each compared by name and by physical name.
  void ImportMissingRules();
  void ImportMissingDefaults();
  void ImportMissingDomains();
  void ImportMissingTableSpaces();
  void ImportMissingStorages();
  void ImportMissingUserTypes();
  void ImportMissingSequences();

 private:
  struct tCache;

  void ReverseRuleDefault(tSyncReverseObject* object, bool isDefault);
  void ImportMissingRuleDefaults(bool isDefault);
  void ImportMissingStorageItems(char kind);
  // A type's attributes, then its methods, in one list the caller takes over.
  tOdbcObjectTypeElementList* TypeElements(const tStr& typeName);
  void ReleaseCache();

  tSyncSession& session_;
  tDataModel* model_;
  tErd* diagram_;
  tSyncReverseCatalog* catalog_;
  std::unique_ptr<tSyncReverseCatalog> ownCatalog_;
  pSyncReverseObject_tCollect objects_;
  std::unique_ptr<tCache> cache_;
  // The objects to place on the diagram and the diagram element kind of each (1 entity, 12 view).
  tNumList placeIds_{false};
  tNumList placeKinds_{false};
  int32_t exhausted_ = -1;  // the identifier kind the run found used up, -1 when none
};
