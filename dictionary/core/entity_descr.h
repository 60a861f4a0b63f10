#pragma once
// tEntityDescr: one entity of a model (a DDENT row): its names, titles, database system and flags,
// the writes with their checks and the commit of their consequences.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dictionary/core/obj_descr.h"
#include "foundation/string.h"

class tDataModel;
class tRecordDescr;
class tEntityFieldsDescr;
class tEntityIndexesDescr;
class tEntityLogViewsDescr;
class tFieldDescr;
class tIndexDescr;
class tNumList;

inline constexpr int32_t kIdentifierKeyLimit = 99999;

// The Yes/No question of the dictionary descriptors (captioned "Dalvo", no owner): true for Yes,
// with the given default button (1 or 2). Warnings go through show_warning_box.
bool dictionary_ask(const tStr& text, int32_t defaultButton);
// True when the model's counter of the kind can still give an identifier not above the limit
// (99999 for the 5-character keys); otherwise tells the user and answers false.
bool identifier_available(tDataModel* model, int32_t kind, int32_t limit);
// True when the model's counter of the kind can still give `count` identifiers not above the
// limit; says nothing (a caller that takes a whole batch or none of it reports once).
bool identifiers_left(tDataModel* model, int32_t kind, int32_t count, int32_t limit = kIdentifierKeyLimit);
// "No more identifiers are left for new <kind> in this Model."
tTmpStr identifier_limit_message(int32_t kind);

// The parent relationships of the entities a batch of ancestor walks has met, each entity's read
// from the dictionary once.
class tAncestorWalk {
 public:
  struct tParent {
    int32_t relationId;
    int32_t parentId;
  };
  // The entity's parent relationships, in the dictionary's order, read on the first request.
  const std::vector<tParent>& ParentsOf(tDataModel* model, int32_t entityId);
  // How many entities' relationships were read.
  int32_t Reads() const { return reads_; }

 private:
  std::unordered_map<int32_t, std::vector<tParent>> parents_;
  int32_t reads_ = 0;
};

// The object through which the program reads and changes one entity. A composite of one
// component, the entity's own DDENT record; holds its model by counted reference. Built over a
// stored row (by tEntitiesDescr::GetItem or tDataModel::GetEntityById) or as a new entity that
// Insert stores. Writes take effect at once; their consequences are applied by Commit, which
// Flush and the destructor run. Invariants: the identifier is 0 only for a new entity not yet
// inserted and -1 for record number 0; a saved letter is 0 until its field's first write since
// the last Commit; the name and title caches are filled once per object.
class tEntityDescr : public tObjDescr {
 public:
  static constexpr int32_t kClassId = 200020017;

  // A new entity, not stored until Insert.
  tEntityDescr(tDataModel* model, const tStr& name, const tStr& title, const tStr& dbms, bool numberBased,
               bool imported);
  // The stored entity at a DDENT record number of the model's entity table.
  tEntityDescr(int32_t record, tDataModel* model);
  ~tEntityDescr() override;
  int32_t ClassId() const override { return kClassId; }

  // Protocol: the items are the fields of the DDENT row.
  bool Flush() override;
  tDescriptor* GetItem(int32_t handle) override;  // the meta record of DDENT field n; null for n < 1
  bool PutField(const tStr& text, int32_t handle) override;
  bool PutFieldLong(int32_t value, int32_t handle) override;

  // Object life cycle. Insert and Delete are those of the entity insert and delete code.
  bool Insert() override;
  bool Commit() override;
  bool Delete() override;
  tStringX* Validate(bool deleteInvalid) override;
  bool CommitRelations();

  // Child sets (new; the caller owns them).
  tEntityFieldsDescr* NewFieldsDescr();
  tEntityIndexesDescr* NewIndexesDescr();
  tEntityLogViewsDescr* NewViewsDescr();

  // Read accessors.
  int32_t GetId() const { return identifier_; }
  int32_t GetRecordNumber() const { return recordNumber_; }
  int32_t GetPrimaryIndexId();
  tTmpStr GetName();
  tTmpStr GetTitle();
  tTmpStr GetVfpTitle();
  tTmpStr GetDbmsTitle();
  tTmpStr GetTableName();
  tTmpStr GetSourceOrTableName();
  tTmpStr GetSourceTableName();
  tTmpStr GetDbms();
  tTmpStr GetConnect();
  tTmpStr GetSourceTable();
  tTmpStr GetPhysicalName();
  tTmpStr GetOwner();
  tTmpStr GetLocation();
  int32_t GetDbcId();
  bool IsAttached();
  bool IsImported();
  bool IsNumberBased();
  bool IsCheckVfp();
  bool IsJet();
  bool IsVfp();
  bool IsDbfFamily();
  bool IsXbase();
  bool CanGenerate();
  tTmpStr GetIndexExt();
  bool WantsPrimaryIndex();
  bool IsFreeTable();
  // The first key field of a number-based entity (new; the caller owns it), else null.
  tFieldDescr* GetSurrogateKeyField();
  // Longest chain of parent entities (up to 8 levels; 9 for longer ones). relationIds, when
  // given, limits the walk to those relationships; firstParent gets the first entity of the
  // longest chain.
  // walk, when given, keeps each entity's parent relationships once read, for a batch of walks
  // over a model that does not change meanwhile.
  int32_t GetAncestorDepth(int32_t& firstParent, tNumList* relationIds = nullptr,
                           tAncestorWalk* walk = nullptr);

  // The DDENT record (null for a new entity before Insert).
  tRecordDescr* GetRecord() const { return record_; }
  // Text of a DDENT field by name, trimmed; "" when it cannot be read.
  tTmpStr FieldText(const char* name);

  // Switches: names and titles checked for duplicates (and renames told to the tree panes);
  // DBMS writes cascade to the entity's fields and indexes.
  void SetNameCheck(bool on) { nameCheck_ = on; }
  bool IsNameCheckOn() const { return nameCheck_; }
  void SetDbmsCascade(bool on) { dbmsCascade_ = on; }
  bool IsDbmsCascadeOn() const { return dbmsCascade_; }

  // ---- Defined by the key and relationship code (primary index, surrogate key, DBMS change,
  // ---- rename: entity_keys.cpp, entity_dbms.cpp, entity_rename.cpp).
  bool RebuildPrimaryIndex();
  bool DropPrimaryIndex();
  // The adopted index (new, count 0: the caller takes the first reference), or null.
  tIndexDescr* AdoptForeignIndex(tIndexDescr* index);
  bool AddSurrogateKey(bool clearKeys);
  // After the entity's fields were reordered: the members of its primary index, and those of the
  // foreign index of every relationship that migrates its key, follow its key fields' order.
  void FollowKeyOrder();
  bool ChangeDbms(const tStr& oldDbms, const tStr& newDbms);
  void RenameDerivedObjects(const tStr& oldName, const tStr& newName);
  // ---- End of the block defined elsewhere.

 protected:
  tDescriptor* NewComponent(int32_t n) override;
  // The state the entity insert code reads and sets.
  void AttachRecord(int32_t record, int32_t identifier);
  const tString& NewDbms() const { return newDbms_; }
  char SavedImported() const { return savedImported_; }
  char SavedNumberBased() const { return savedNumberBased_; }
  void MarkChanged() { changed_ = true; }

 private:
  char Letter(const char* name);  // first character of a field, ' ' when empty or unreadable
  void LookUpHandles();
  tTmpStr ModelDbms();

  bool changed_ = false;
  bool nameChanged_ = false;        // NAME or TITLE written; Commit queues the children
  tRecordDescr* record_ = nullptr;  // counted reference; null for a new entity
  int32_t identifier_ = 0;
  int32_t recordNumber_ = 0;
  tString nameCache_;
  tString titleCache_;
  bool titleCached_ = false;
  tString newDbms_;         // DBMS of a new entity, for Insert
  char savedImported_ = 0;  // letters before the first write since Commit; 0 = none
  char savedNumberBased_ = 0;
  char savedPrimaryIndex_ = 0;
  int32_t nameHandle_ = 0;  // looked up at the first PutField
  int32_t importedHandle_ = 0;
  int32_t titleHandle_ = 0;
  int32_t numberBasedHandle_ = 0;
  int32_t primaryIndexHandle_ = 0;
  bool handlesLooked_ = false;
  bool nameCheck_ = true;
  bool dbmsCascade_ = true;
};
