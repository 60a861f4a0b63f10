#pragma once
// tCrDBSet: what a generated creation script does with each kind of database object of the
// model's database system (create, drop, drop and create, nothing) and whether that holds for
// every object of the kind or for a chosen list. The model keeps one set for its lifetime
// (through its tClassX slot); the create/drop dialog edits it, the DDL script generator and the
// naming pass read it. Saved in the globals field CRDB_SAVE.
//
// Invariants: entries keep the fixed kind order of the constructor and never change in number;
// each entry's identifier list is unique; "modified" is false after construction and after a
// Load of a non-empty text, and becomes true only through a setter that really changes a value.

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tDataModel;

// Kind codes of the set (and of the generator's passes).
inline constexpr int32_t kCrDBEntities = 0;
inline constexpr int32_t kCrDBIndexes = 1;  // never an entry of the set
inline constexpr int32_t kCrDBTriggers = 2;
inline constexpr int32_t kCrDBViews = 3;
inline constexpr int32_t kCrDBProcedures = 4;
inline constexpr int32_t kCrDBSequences = 5;
inline constexpr int32_t kCrDBRules = 6;
inline constexpr int32_t kCrDBDefaults = 7;
inline constexpr int32_t kCrDBDomains = 8;
inline constexpr int32_t kCrDBUserTypes = 9;
inline constexpr int32_t kCrDBStorages = 10;
inline constexpr int32_t kCrDBTableSpaces = 11;

// Action codes: bit 0 create, bit 1 drop.
inline constexpr int32_t kCrDBNothing = 0;
inline constexpr int32_t kCrDBCreate = 1;
inline constexpr int32_t kCrDBDrop = 2;
inline constexpr int32_t kCrDBDropCreate = 3;

// One kind of the set. The identifier list: empty for all objects, the single value -1 for
// none, otherwise the chosen objects' IDENTIFIERs.
class tCrDBObject : public tClassX {
 public:
  tCrDBObject(int32_t kind, int32_t action, const tStr& caption);

  int32_t kind;
  int32_t action;
  tString caption;
  tRef<tNumList> ids;
};

class tCrDBSet : public tClassX {
 public:
  // The entries of the model's database system (its DBMS record's flags).
  explicit tCrDBSet(tDataModel* model);
  // The entries for a system whose flag fields answer as the function says.
  explicit tCrDBSet(const std::function<bool(const char* flag)>& hasFlag);

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  tCrDBObject* GetItem(int32_t position);  // 1-based; null outside the set
  tCrDBObject* FindKind(int32_t kind);
  int32_t GetKindAt(int32_t position);
  int32_t GetActionAt(int32_t position);
  tNumList* GetIdsAt(int32_t position);
  int32_t GetAction(int32_t kind);
  tNumList* GetIds(int32_t kind);
  void SetActionAt(int32_t position, int32_t action);
  void SetIdsAt(int32_t position, const tNumList& list);
  bool IsModified() const { return modified_; }

  // The CRDB_SAVE text of the whole set into text; false (text untouched) when not modified.
  bool Save(tString& text);
  // Reads a CRDB_SAVE text: the keyed form that Save writes, or the older positional form when
  // its count is the set's. An empty text changes nothing.
  void Load(const tStr& text);

 private:
  void Build(const std::function<bool(const char* flag)>& hasFlag);
  // Puts a saved record into the entry: its list replaced by the saved identifiers.
  void Apply(tCrDBObject* entry, int32_t action, const std::vector<int32_t>& ids);

  std::vector<tRef<tCrDBObject>> entries_;
  bool modified_ = false;
};

// The set the model keeps, made (and handed to the model) on first need.
tCrDBSet* model_crdb_set(tDataModel* model);
