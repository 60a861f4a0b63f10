#pragma once
// tIndexDescr: one index of an entity (a DDIDX row) with its entity and the relationship whose
// foreign index it is, the upkeep of its references, the checks against a relationship's
// foreign-key fields, and the two directions between its members and its key text.

#include <cstdint>
#include <memory>

#include "dictionary/core/ref_descr.h"
#include "foundation/num_list.h"
#include "model/index_parser.h"

class tDataModel;
class tIndexFieldsDescr;
class tFieldDescr;

// A composite of three components: 0 the DDIDX row, 1 the index's entity ("Entity->"), 2 the
// relationship of I_RELATION ("Relationship->"). Made by the index table's GetItem or by
// tDataModel::GetIndexById; the caller owns it. It is also the index site through which the
// index parser reads the entity's fields and writes members. Holds its model by counted
// reference. Invariant: the EXP_BUILD letter is the one read when the object was made (0 for
// record number 0); the destructor detaches an index whose key stopped being built from its
// members since then.
class tIndexDescr : public tRefDescr, public tIndexSite {
 public:
  static constexpr int32_t kClassId = 200020015;

  tIndexDescr(tDataModel* model, int32_t record);
  ~tIndexDescr() override;
  int32_t ClassId() const override { return kClassId; }

  using tRefDescr::GetField;
  bool Flush() override;
  tDescriptor* GetItem(int32_t handle) override;
  bool PutField(const tStr& text, int32_t handle) override;

  // Accessors of the own row (texts trimmed).
  int32_t GetRecNo() const { return record_; }
  int32_t GetId();
  int32_t GetEntityId();
  int32_t GetRelationId();
  tTmpStr GetIndexKey();
  tTmpStr GetCondition();
  tTmpStr GetName();
  tTmpStr GetTitle();
  tTmpStr GetTag();
  tTmpStr GetPhysicalName();
  tTmpStr GetQualifiedName(bool withTag);
  bool IsImported();
  bool IsPrimary();
  bool IsDescending();
  bool IsClustered();
  bool IsExpBuild();
  bool IsIdxBreak();
  bool IsUnique();
  tTmpStr GetEntityDbms();
  bool IsXbase();
  bool IsVfp();
  bool IsEntityAttached();
  tTmpStr GetEntityLocation();
  bool AllowsAscDesc();

  // Member texts.
  tTmpStr GetMemberNameList();
  tTmpStr GetMemberNames();
  tIndexFieldsDescr* NewMembersDescr();  // the caller owns it

  // The entity's primary index: the one its I_INDEX names (P_INDEX may say otherwise).
  bool IsEntityPrimary();
  // Makes this index its entity's primary index, as setting P_INDEX does: TYPE becomes the
  // primary-index type of its database system; another primary index of the entity is dropped
  // first (demoted when it serves a relationship or was imported, else deleted); the entity's
  // automatic primary index is switched off and its I_INDEX names this index. False when the
  // entity is missing or a write failed.
  bool MakeEntityPrimary();
  // The entity no longer names this index as its primary index (nothing when it names another).
  bool ReleaseEntityPrimary();

  // References and checks.
  bool ClearReferences();
  void ClearKey();
  bool CanDelete();
  void RemoveIncludedField(int32_t fieldId);
  bool StartsWithRelationFields(int32_t relationId);
  bool CoversRelationFields(int32_t relationId);

  // Members and key texts.
  int32_t RebuildMembers();
  void UpdateParentKeyExpressions(int32_t entityId, tIndexFieldList& elements, bool vfp, tIndexField* last);
  void ReparseKey();

  // tIndexSite
  bool IsXBase() override { return IsXbase(); }
  int32_t GetFieldCount() override;
  tIndexFieldSource* GetField(int32_t position) override;
  bool GetAttrPaths(int32_t position, tStringList& paths, tStringList& names) override;
  bool IsForeignKeyField(int32_t fieldId, int32_t relationId) override;
  bool DeleteMembers() override;
  std::unique_ptr<tIndexMemberRecord> AppendMember(int32_t fieldId) override;
  bool WriteText(const char* column, const tStr& value) override;

  tDataModel* GetModel() const { return model_; }

 protected:
  tDescriptor* NewComponent(int32_t n) override;

 private:
  tDescriptor* Row() { return tRefDescr::GetComponent(0); }
  // The field identifiers of the members in member order, each once.
  void MemberFieldIds(tNumList& ids);
  void RelationFieldIds(int32_t relationId, tNumList& ids);
  // Deletes the members first to last; stops at the first that cannot be deleted.
  void DeleteAllMembers();
  void LoadSiteFields();

  tDataModel* model_;         // counted reference
  char expBuildAtStart_ = 0;  // EXP_BUILD's first letter when made
  int32_t record_;
  // The entity's fields while the parser walks them (ids in field order) and the current one.
  tNumList siteFieldIds_{false};
  bool siteLoaded_ = false;
  std::unique_ptr<tIndexFieldSource> siteField_;
};

// A field record as the index members see it.
std::unique_ptr<tIndexFieldSource> make_index_field_source(tFieldDescr* field);
