#pragma once
// tFieldDescr: one field (attribute) of an entity, a DDFLD row, with a cache of every column's
// value before its first change, the changed marks that drive the propagation to migrated
// fields, its accessors and codes, its type taken from a domain, base type or another database
// system, and its display texts; format_fk_name, the foreign-key field name of a template.

#include <cstdint>
#include <vector>

#include "foundation/record_descr.h"
#include "foundation/string.h"

class tDataModel;
class tDomainDescr;
class tEntityDescr;
class tNumList;
class tUniFieldsDescr;

// A record over the model's DDFLD table at one record number. Keeps a plain pointer to its model
// (no reference). The value cache holds, per column, the value before the column's first change
// (right-trimmed; " " for a read empty value; empty = not read yet); a changed mark stays set
// until ClearChanges. The modified flag says that Flush has work to do; the destructor flushes,
// so releasing the last reference to a changed field carries its changes to its migrated fields.
// Column numbers outside 1..column count are accepted and ignored (true, nothing done).
class tFieldDescr : public tRecordDescr {
 public:
  static constexpr int32_t kClassId = 200020013;

  tFieldDescr(tDataModel* model, int32_t record);
  ~tFieldDescr() override;
  int32_t ClassId() const override { return kClassId; }

  bool Flush() override;
  tDescriptor* GetItem(int32_t column) override;  // the meta record of DDFLD column n
  bool GetField(tString& out, int32_t column) override;
  bool GetFieldLong(int32_t& out, int32_t column) override;
  bool PutField(const tStr& text, int32_t column) override;
  bool PutFieldLong(int32_t value, int32_t column) override;

  void MarkAdded();
  bool IsAdded() const { return added_; }
  void SetPropagation(bool on) { propagation_ = on; }
  bool IsPropagationOn() const { return propagation_; }
  // While on, taking the field out of its entity's key (a flush of P_KEY "F", Unmigrate) drops its
  // foreign-key links but leaves the fields migrated into the children, as for an attached
  // entity. A switch of this record only, never stored: off when the record is made.
  void SetKeepMigratedFields(bool on) { keepMigratedFields_ = on; }
  bool KeepsMigratedFields() const { return keepMigratedFields_; }
  bool IsModified() const { return modified_; }

  // Value cache.
  bool GetPreviousField(tString& out, int32_t column);
  bool IsChanged(int32_t column) const;
  bool AnyChanged() const;
  void ClearChanges();
  void ReloadCache();
  int32_t ColumnCount() const { return columnCount_; }
  // The column number of a DDFLD column name (FindText), -1 when there is none.
  int32_t Column(const char* name) { return FindText(name); }

  // State at construction.
  bool WasKey() const { return keyAtStart_; }
  bool WasObject() const { return objectAtStart_; }
  const tString& KeyAttributesAtStart() const { return keyAttrsAtStart_; }
  const tString& TitleAtStart() const { return titleAtStart_; }

  // Accessors (texts trimmed; numbers 0 and flags false when unreadable).
  int32_t GetId();
  int32_t GetEntityId();
  int32_t GetNumber();
  tTmpStr GetName();
  tTmpStr GetTitle();
  tTmpStr GetPhysicalName();
  tTmpStr GetType();
  char GetTypeChar();
  int32_t GetLen();
  int32_t GetDec();
  int32_t GetDomainId();
  int32_t GetTypeId();
  int32_t GetSequenceId();
  tTmpStr GetPkObjAttr();
  bool IsKey();
  bool IsNull();
  bool IsPhysical();
  bool IsRedundant();
  bool IsImported();
  bool IsCounter();
  bool IsObject();
  bool IsMigrated();
  tTmpStr GetEntityDbms();
  bool IsVfp();
  bool IsXbase();
  bool IsEntityAttached();
  int32_t GetGlobType();
  bool HasTypeSubPart();
  bool IsLenEditable();
  bool IsDecEditable();
  int32_t GetAncestorId();
  int32_t GetParentFieldId(int32_t relationId);
  tTmpStr GetFkObjAttr();
  void GetRelationIds(tNumList& relationIds);
  tUniFieldsDescr* NewLinksDescr();
  // The field's entity (new; the caller owns it), or null.
  tEntityDescr* NewEntityDescr();

  // Object attributes.
  tTmpStr GetObjAttrNames(bool withPrefix);
  void ResetToUdt();

  // Logical (virtual) state: relationships through which the field was migrated follow it.
  void UpdateRelationsForLogical(bool logical);

  // Type from domains and base types.
  void ApplyDomain(int32_t domainId);
  void ApplyDomainRecord(tDomainDescr* domain);
  bool MapDomainToDbms(const tStr& sourceDbms, const tStr& fieldDbms, int32_t domainId);

  // Texts.
  tTmpStr GetTypeText();
  tTmpStr GetDescription(bool withDomain);
  // The field's line on a diagram's entity box in physical mode: the description's text.
  tTmpStr GetPhysicalLine(bool withDomains) { return GetDescription(withDomains); }
  void ApplyNameTemplate();

  tDataModel* GetModel() const { return model_; }

  // ---- Defined by the key-change propagation (key_propagation.cpp).
  // Carries the changed columns to the fields migrated from this one.
  bool Propagate();
  // Settles what refers to the field before its row is deleted; false stops the delete.
  bool BeforeDelete();
  bool PropagateStep();
  bool CanDelete();
  bool Unify();
  bool Unmigrate();
  bool MigrateNewKey();
  void RelinkObjectKey();
  bool CheckKeyRelations();
  void UpdateRelationKinds(bool nowKey);
  void RemoveFromIndexes();
  void RemoveViewFields();
  // ---- End of the block defined elsewhere.

 private:
  bool InRange(int32_t column) const { return column >= 1 && column <= columnCount_; }
  // Reads the column into an empty cache entry; false when the read fails.
  bool FillCache(int32_t column);
  // The column's text as GetField gives it, read through the cache without a copy where the
  // cache holds it: the cache entry, else scratch filled from the record. Null when the read
  // fails; the empty scratch for a column out of range. With trimmedEnough the caller trims the
  // text: an unchanged column is then read into the cache without its padding.
  const tString* Value(int32_t column, tString& scratch, bool trimmedEnough);
  tTmpStr Text(const char* name);
  int32_t Number(const char* name);
  bool Flag(const char* name);

  bool keyAtStart_ = false;
  bool objectAtStart_ = false;
  tString keyAttrsAtStart_;
  int32_t ancestorId_ = -1;  // -1 until GetAncestorId computed it
  bool added_ = false;
  tDataModel* model_;  // not counted
  bool modified_ = false;
  int32_t columnCount_ = 0;
  std::vector<tString> cache_;    // [column - 1]
  std::vector<uint8_t> changed_;  // [column - 1]
  tString titleAtStart_;
  bool propagation_ = true;
  bool keepMigratedFields_ = false;
};

// The element names of an attribute path (element identifiers each followed by "|") joined by
// "."; unknown elements are left out. With dotAfterUnknownFirst an unknown first element still
// leaves the dot before the second (".ZIP"), as the index members show it. "" without a model.
tTmpStr attribute_path_name(tDataModel* model, const tStr& path, bool dotAfterUnknownFirst = false);

// The template with every "%s" replaced by the parent entity name, then "%c" by the child entity
// name, then "%p" by the key field name.
tTmpStr format_fk_name(const tStr& pattern, const tStr& parentEntity, const tStr& childEntity,
                       const tStr& keyField);
