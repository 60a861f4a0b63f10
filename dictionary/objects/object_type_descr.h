#pragma once
// tObjectsTypeDescr and tObjectTypeDescr: the model's object lists (DDOBJ): named lists of model
// objects of one kind, the kind given by a numeric code (1 entities ... 15 table spaces).

#include <cstdint>

#include "dictionary/objects/object_table.h"

class tDataModel;
class tTableDescr;

// The object kind codes of DDOBJ.TYPE.
enum tObjectKind : int32_t {
  kObjKindEntities = 1,
  kObjKindFields,
  kObjKindIndexes,
  kObjKindRelations,
  kObjKindViews,
  kObjKindAlternateKeys,
  kObjKindTriggers,
  kObjKindConstraints,
  kObjKindDomains,
  kObjKindProcedures,
  kObjKindRules,
  kObjKindDefaults,
  kObjKindConnections,
  kObjKindStorages,
  kObjKindTableSpaces,
  kObjKindNone = 100,  // no objects: a job of such a list works on nothing
};

// Whether lists of the kind are offered for the model's database system (its settings' DBMS and
// that system's DDDBMS flags): connections for VFP only; alternate keys, triggers, procedures,
// defaults, constraints, rules, storages and table spaces for SQL systems, the last four as the
// system supports them; every other kind always.
bool object_list_kind_available(tDataModel* model, int32_t kind);

// One DDOBJ row.
class tObjectTypeDescr : public tObjectRecordDescr {
 public:
  tObjectTypeDescr(tDataModel* model, int32_t record);

  int32_t GetType() { return Long("TYPE"); }
  tTmpStr GetList() { return Text("LIST"); }
  // The record of the object with that identifier in the table of the kind; -1 when not found,
  // 0 for a code outside 1..15.
  int32_t FindObject(int32_t kind, int32_t identifier);
  // The model's cached table of the kind (rules or defaults alone for 11 and 12, storages or
  // table spaces alone for 14 and 15); not held for the caller; null outside 1..15.
  tTableDescr* GetKindTable(int32_t kind);
};

// The object lists of one kind (tag DDOBJTYP, key TYPE right-aligned in 5); with code 0 all lists
// by kind, then name.
class tObjectsTypeDescr : public tObjectTableDescr {
 public:
  tObjectsTypeDescr(tDataModel* model, int32_t kind);

  tDescriptor* GetItem(int32_t record) override;  // a new tObjectTypeDescr; null for record < 0
  // A row with the new-record defaults and a new identifier; TYPE is the caller's to write.
  int32_t Append() override;
  // The list of the name within the set's kind; -1 unless the tag is DDOBJTYP (the object over
  // all kinds finds nothing).
  int32_t FindName(const tStr& name) override;

  // The meta dictionary's VALUES of TYPE ("code|label|..."), loaded once.
  tTmpStr GetTypeValues();
  // The label of a kind code; "" when it is not listed.
  tTmpStr GetTypeLabel(int32_t kind);

 private:
  void LoadTypeValues();

  tString typeValues_;  // empty until loaded
};
