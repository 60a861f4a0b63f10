#pragma once
// tGlobalsDescr: a detached snapshot of a model's settings record (the one DDGLB record) as
// name and value pairs, with the typed accessors the program reads the settings through.

#include <cstdint>

#include "foundation/descriptor.h"

class tDataModel;

// Made by the model (cached there); reads and writes go to the snapshot, which is written back
// into the DDGLB record by Save and by the destructor when it was changed. Holds its model by
// counted reference. Items: the record's fields in table order, names and values trimmed.
class tGlobalsDescr : public tStrDescr {
 public:
  explicit tGlobalsDescr(tDataModel* model);
  ~tGlobalsDescr() override;
  tGlobalsDescr(const tGlobalsDescr&) = delete;
  tGlobalsDescr& operator=(const tGlobalsDescr&) = delete;

  // Writes a changed snapshot back into the first DDGLB record, every value the record takes;
  // false when nothing was to do or some value was refused (the changed flag then stays set and
  // RefusedFields names them).
  bool Save();
  // The settings the last Save could not write, comma-separated; empty after a whole save.
  const tString& RefusedFields() const { return refused_; }
  // The meta-dictionary description of setting n (null for n below 1).
  tDescriptor* GetItem(int32_t handle) override;
  // A write of DBMS moves the entities that follow the model's system (no DBMS of their own) to
  // the new one; PRIM_INDEX and FRGN_INDEX re-evaluate the entities and relationships that take
  // the model's default ("D").
  bool PutField(const tStr& text, int32_t handle) override;
  // Writes the value alone, without those consequences: the renames of a retired DBMS name and
  // the first DBMS of a model that had none.
  bool PutPlainField(const tStr& text, int32_t handle) { return tStrDescr::PutField(text, handle); }

  tTmpStr GetDbms();
  tTmpStr GetConnect();
  bool IsVfp();
  bool IsJet();
  // The model's DBMS definitions give its system the type "XBASE" / "SQL".
  bool IsXbaseModel();
  bool IsSqlModel();
  bool IsExecDisc();
  bool IsAutoPKey();
  tTmpStr GetVersion();
  char GetMigration();
  char GetMatchKeys();
  bool IsRelationQ();
  bool IsFrgnCode();
  bool IsTrigCode();
  bool IsSepPiFi();

  tDataModel* GetModel() const { return model_; }

 private:
  tDescriptor* SettingsRecord();  // a new record descriptor of the first DDGLB record, or null
  tTmpStr Text(const char* name);
  char Letter(const char* name);

  tDataModel* model_;  // counted reference
  tString refused_;
};
