#pragma once
// The Delphi generation tables of a model: the modules (DDPDM), their table and query entries
// (DDPTQ) and the entries' field entries (DDPFL). They form a tree by identifiers (module ->
// entries by I_MODULE -> field entries by I_TABLE); deleting a node deletes its subtree and cuts
// the master and lookup links that pointed into it.

#include <cstdint>

#include "dictionary/objects/object_table.h"
#include "foundation/table_descr.h"

class tDataModel;
class tNumList;
class tDelphiFieldsDescr;

// One DDPDM row.
class tDelphiModuleDescr : public tObjectRecordDescr {
 public:
  tDelphiModuleDescr(tDataModel* model, int32_t record);

  tTmpStr GetUnit() { return Text("UNIT"); }
  tTmpStr GetPName() { return Text("P_NAME"); }
  tTmpStr GetPUnit() { return Text("P_UNIT"); }
  int32_t GetType() { return Long("TYPE"); }
  bool IsGenerate() { return Flag("GENERATE"); }
};

// DDPDM in the shared table's current order.
class tDelphiModulesDescr : public tTableDescr {
 public:
  explicit tDelphiModulesDescr(tDataModel* model);
  ~tDelphiModulesDescr() override;
  tDelphiModulesDescr(const tDelphiModulesDescr&) = delete;
  tDelphiModulesDescr& operator=(const tDelphiModulesDescr&) = delete;

  tDescriptor* GetItem(int32_t record) override;  // a new tDelphiModuleDescr; null for record < 0
  int32_t Append() override;                      // defaults and a new identifier; -1 on failure
  // Deletes the module and all its entries with their own cascades.
  bool DeleteAt(int32_t record) override;
  int32_t FindName(const tStr& name);  // on tag DDPDMNAM; -1 when none
  // The record of a module other than `ownRecord` whose child or parent unit is `unit` (compared
  // without case, as Pascal and the output folder on other systems compare unit names); -1 when
  // none.
  int32_t FindUnit(const tStr& unit, int32_t ownRecord);

 private:
  tDataModel* model_;  // counted reference
};

// One DDPTQ row: a dataset made from an entity (TYPE 0) or a logical view (TYPE 1, a query).
class tDelphiTableDescr : public tObjectRecordDescr {
 public:
  tDelphiTableDescr(tDataModel* model, int32_t record);

  int32_t GetEntityId() { return Long("I_ENTITY"); }
  int32_t GetModuleId() { return Long("I_MODULE"); }
  int32_t GetMasterId() { return Long("I_MASTER"); }
  bool IsAllFields() { return Flag("ALL_FIELDS"); }
  int32_t GetType() { return Long("TYPE"); }
  tNumList* GetRelList();           // the REL_LIST ids (new, the caller owns it)
  tDelphiFieldsDescr* GetFields();  // its field entries (new, the caller owns it)
  // Adds a field entry for every view field (query) or field (table; logical ones only when the
  // DBMS allows virtual fields) that has none yet.
  void AddMissingFields();
};

// Keys of the DDPTQ and DDPFL sets that share a parameter list with another set.
struct tDelphiEntityKey {
  int32_t entityId;  // the entity or view an entry is made from
};
struct tDelphiLookupKey {
  int32_t fieldEntryId;  // the field entry that others look up in
};

// DDPTQ rows: of one module (tag DDPTQMOD; module 0: all entries in identifier order), of one
// entity or view (tag DDPTQTAB) or the details of one master entry (tag DDPTQMAS).
class tDelphiTablesDescr : public tObjectTableDescr {
 public:
  tDelphiTablesDescr(tDataModel* model, int32_t moduleId);
  tDelphiTablesDescr(tDataModel* model, tDelphiEntityKey key);
  tDelphiTablesDescr(int32_t masterId, tDataModel* model);

  tDescriptor* GetItem(int32_t record) override;  // a new tDelphiTableDescr; null for record < 0
  // The keyed append, defaults and a new identifier; -1 on failure.
  int32_t Append() override;
  // Deletes the entry with its field entries and unlinks its detail entries.
  bool DeleteAt(int32_t record) override;
  // The entry of the name within the module; -1 on any set but one keyed by its module.
  int32_t FindName(const tStr& name) override;
  // A name FindName does not find: the name, else its first 128 less the counter's digits
  // characters followed by 0, 1, ... 999.
  tTmpStr UniqueEntryName(const tStr& name);
  // A filled entry made from the entity or view (a query when isQuery), named after the model's
  // name patterns and made unique; -1 when the append failed.
  int32_t AddEntry(const tStr& name, int32_t objectId, tString& entryName, bool isQuery);

 private:
  bool byModule_;  // keyed by a module (the set FindName answers on)
};

// One DDPFL row.
class tDelphiFieldDescr : public tObjectRecordDescr {
 public:
  tDelphiFieldDescr(tDataModel* model, int32_t record);

  int32_t GetFieldId() { return Long("I_FIELD"); }
  int32_t GetTableId() { return Long("I_TABLE"); }
  int32_t GetNumber() { return Long("NUMBER"); }
  bool IsReadOnly() { return Flag("READ_ONLY"); }
  bool IsVisible() { return Flag("VISIBLE"); }
  int32_t GetLookupId() { return Long("I_LOOKUP"); }
  tNumList* GetRelList();  // the REL_LIST ids (new, the caller owns it)
  // NAME, or the name of the model field (table entry) or view field (query entry).
  tTmpStr GetEffectiveName();
  int32_t GetTableType();      // TYPE of its entry; 0 when the entry is missing
  int32_t GetLookupTableId();  // I_TABLE of the field entry it looks up in; 0 when none
};

// DDPFL rows: of one entry (tag DDPFLTAB, numbered there; entry 0: all in identifier order),
// made from one field or view field (tag DDPFLFLD), or looking up in one field entry (DDPFLLOK).
class tDelphiFieldsDescr : public tObjectTableDescr {
 public:
  tDelphiFieldsDescr(tDataModel* model, int32_t tableId);
  tDelphiFieldsDescr(int32_t fieldId, tDataModel* model);
  tDelphiFieldsDescr(tDataModel* model, tDelphiLookupKey key);

  tDescriptor* GetItem(int32_t record) override;  // a new tDelphiFieldDescr; null for record < 0
  // The keyed append with defaults, a new identifier and the entry's next NUMBER.
  int32_t Append() override;
  // Deletes the field entry (its entry's others are renumbered) and the entries that look up
  // in it.
  bool DeleteAt(int32_t record) override;
  // The field entries of the same entry (new, the caller owns it).
  tTableDescr* GetSiblings(int32_t record) override;
  // The field entry of the name within the entry; -1 on any set but one keyed by its entry.
  int32_t FindName(const tStr& name) override;
  // NUMBER = position in the list of field-entry identifiers (ids not found keep their place).
  void ApplyOrder(const tNumList& identifiers);

 private:
  bool byTable_;  // keyed by an entry
};
