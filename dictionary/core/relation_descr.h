#pragma once
// tRelationDescr: one relationship of a model (a DDREL row) between a parent and a child
// entity: its fields by name, its components (parent, child, foreign index, sub-category), its
// creation with the migration of the parent's key, its foreign index, its deletion and its
// normal form.

#include <cstdint>
#include <functional>
#include <vector>

#include "dictionary/core/obj_descr.h"
#include "foundation/string.h"

class tDataModel;
class tEntityDescr;
class tEntityFieldsDescr;
class tFieldDescr;
class tIndexDescr;
class tRelationDescr;

// One row of the field matching of a key migration: a parent key field (an attribute path for
// an object-typed one) and the child field it is matched to (0: none, a new field is made).
struct tFieldMatch {
  int32_t parentFieldId = 0;
  tString attrPath;
  int32_t childFieldId = 0;
};
// The interactive field matching of a migration: gets the rows (those already linked through
// the relationship come matched), may match more; false when the user cancelled. Installed by
// the dialogs (and by tests); without one the matching keeps the rows as they come.
using tFieldMatcher = std::function<bool(tRelationDescr& relation, std::vector<tFieldMatch>& rows)>;
tFieldMatcher set_field_matcher(tFieldMatcher matcher);  // returns the previous one

// The "Match or Auto-Create" question of a relationship's key migration: shown the titles of the
// relationship and of the child entity, it stores the answer in the model's MIGRATION and
// RELATION_Q on OK; false when the user cancelled. Installed by the dialogs (and by tests);
// without one the settings decide.
using tMigrationQuestion =
    std::function<bool(tDataModel* model, const tStr& relationTitle, const tStr& childTitle)>;
tMigrationQuestion set_migration_question(tMigrationQuestion question);  // returns the previous one

// The choice of a relationship's foreign index among several indexes of the child: the caption,
// one line per candidate (its name and key), whether the automatic-flagging box is offered; the
// chooser sets the 1-based position of the candidate taken and whether that box was ticked, and
// answers false when the user cancelled. Installed by the dialogs (and by tests); without one
// the candidate with the fewest members is taken.
struct tForeignIndexChoice {
  tString caption;
  std::vector<tString> lines;
  bool offerAutoFlag = false;
  int32_t chosen = 1;
  bool autoFlag = false;
};
using tForeignIndexChooser = std::function<bool(tForeignIndexChoice& choice)>;
tForeignIndexChooser set_foreign_index_chooser(tForeignIndexChooser chooser);  // returns the previous one

// A composite of five components: 0 the DDREL record, 1 the parent entity ("Parent->"), 2 the
// child entity ("Child->"), 3 the foreign index ("Forgn Idx->"), 4 the sub-category
// ("Subcat->"); components 1 to 4 are read-only through the relationship. Made by
// tRelationsDescr::GetItem, tDataModel::GetRelationById or directly; its maker owns it.
// Invariants: identifier and record number are 0 for a new relationship until Insert (the
// identifier is -1 for an object over record 0); the stored type is TYPE as it was when the
// object was made; the remembered FRGN_INDEX letter is 0 when it did not change since Commit.
class tRelationDescr : public tObjDescr {
 public:
  static constexpr int32_t kClassId = 200020010;

  tRelationDescr(int32_t record, tDataModel* model);
  // A new relationship, stored by Insert. The creator may set the sub-category first.
  tRelationDescr(tDataModel* model, int32_t parentId, int32_t childId, char type);
  ~tRelationDescr() override;
  int32_t ClassId() const override { return kClassId; }

  // Protocol and life cycle.
  bool Flush() override;
  tDescriptor* GetItem(int32_t handle) override;
  bool PutField(const tStr& text, int32_t handle) override;
  bool PutFieldLong(int32_t value, int32_t handle) override;
  bool Insert() override;
  bool Commit() override;
  bool Delete() override;
  // The same deletion; with keepMigratedFields the fields it migrated stay in the child as the
  // child's own (as they do for an attached entity), whatever the entities' ATTACHED say.
  bool Delete(bool keepMigratedFields);
  tStringX* Validate(bool deleteInvalid) override;

  // Accessors.
  int32_t GetId() const { return identifier_; }
  int32_t GetRecordNumber() const { return record_; }
  int32_t GetParentId();
  int32_t GetChildId();
  int32_t GetForeignIndexId();
  int32_t GetSubCatId();
  char GetType();
  tTmpStr GetName();
  tTmpStr GetTitle();
  tTmpStr GetShortTitle();
  tTmpStr GetPhrase();
  bool IsUnnormalized();
  bool IsDeclareFk();
  bool IsRiTrigger();
  bool WantsForeignIndex();
  bool IsDeleteRule(char letter);
  bool IsUpdateRule(char letter);
  bool IsChildAttached();
  bool IsParentAttached();
  // Every field the relationship migrated into the child is a key field of the child (true
  // when it migrated none).
  bool AreMigratedFieldsKeys();
  bool IsFkInChildKey() { return AreMigratedFieldsKeys(); }
  // The referential-integrity rule codes run together: E_UPD_RULE and E_DEL_RULE, then
  // E_INS_RULE unless the model's system is Jet, then E_UPDC_RUL in an SQL model; each trimmed.
  tTmpStr GetRulesText();
  tTmpStr GetRiRulesText() { return GetRulesText(); }
  int32_t GetCardinality();  // CARDINAL, 0 when empty
  tTmpStr GetKeyPairsText();
  // The foreign key as a reader names it: the parent entity's NAME and, in parentheses and
  // joined by ",", the parent fields the relationship migrated (in the parent's field order,
  // each once); a relationship that migrated none (a described join) shows the parent's key
  // fields. Empty when the parent entity is missing.
  tTmpStr GetFkDescription();
  void SetNewSubCatId(int32_t subCatId) { newSubCatId_ = subCatId; }

  // Creation and key migration.
  bool Create(bool withMigration);
  bool MigrateKeys();
  bool MigrateParentKey(bool asKey);
  bool MigrateNewKeyField(tFieldDescr* parentField);
  bool MigrateField(tFieldDescr* parentField, tEntityFieldsDescr* childFields, bool asKey, int32_t matchedId);
  bool MigrateObjectField(tFieldDescr* parentField, tEntityFieldsDescr* childFields, bool asKey,
                          int32_t matchedId, const tStr& attrPath);
  void RemoveStaleAttributeLinks(tFieldDescr* parentField);
  bool AskMigrationMode(bool& cancelled);
  bool SyncTypeWithKeys(bool forceKey);
  bool IsCircular(int32_t parentId, int32_t childId, bool alsoType1);
  bool IsAcyclic();

  // Foreign index.
  void MatchForeignIndex();
  void ClearForeignIndex();

  // Deletion and normal form.
  bool RemoveMigratedKeys(bool keepMigratedFields = false);
  bool RefreshChildKeys();
  void Denormalize();
  void Normalize();

  // Field numbers of the cached relationships table by name (-1 when none).
  int32_t Field(const char* name);

 protected:
  tDescriptor* NewComponent(int32_t n) override;

 private:
  void InitLabels();
  tDescriptor* Row() { return GetComponent(0); }
  bool PutOwn(const char* name, const tStr& text);
  bool PutOwnLong(const char* name, int32_t value);
  tTmpStr OwnText(const char* name);
  void TellChanged();
  void DeleteOwnRow();  // the row of a failed creation
  tEntityDescr* NewParent();
  tEntityDescr* NewChild();

  int32_t identifier_ = 0;
  int32_t record_ = 0;
  int32_t parentId_ = -1;  // -1 until read
  int32_t childId_ = -1;
  char typeInUse_ = 0;  // 0 until read
  char storedType_ = 0;
  char savedFrgnIndex_ = 0;  // FRGN_INDEX before its first write since Commit; 0 = none
  int32_t newSubCatId_ = 0;
  tString title_;
  bool changed_ = false;
};
