// Key-change propagation: what a changed field carries down the chain of fields migrated from
// it, the migration and take-back of a field that becomes or stops being a key, the deletion
// checks and settlement of a field, and the unification of two fields of one migrated key.

#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/notices/meta_dict_tables.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "resources/res_ids.h"

namespace {

// Domain identifiers above this are base types of the database systems.
constexpr int32_t kBaseTypeIdLimit = 89999;

// The fields on the chain of the running propagation; a field already on it is skipped.
tNumList& propagation_path() {
  // One list serves the whole program, so every nested PropagateStep sees the same chain.
  // Propagate empties it before and after a run.
  static tNumList path(true);
  return path;
}

// Null when there are no program globals; PropagateStep then treats every column as having the
// default inheritance mode.
tMetaDictTables* meta_agent() {
  tGlobals* globals = program_globals();
  return globals != nullptr ? globals->GetMetaDictAgent() : nullptr;
}

// A column that cannot be read counts as empty. The text is trimmed here and in previous_text
// alike, because PropagateStep compares the results of the two and padding must not make equal
// values differ.
tTmpStr column_text(tFieldDescr* field, int32_t column) {
  tString value;
  if (!field->GetField(value, column)) return tTmpStr();
  return tTmpStr(value.Trim());
}

tTmpStr previous_text(tFieldDescr* field, int32_t column) {
  tString value;
  if (!field->GetPreviousField(value, column)) return tTmpStr();
  return tTmpStr(value.Trim());
}

// The domain or base type of an identifier (new, count 0), or null.
tDomainDescr* domain_of(tDataModel* model, int32_t id) {
  if (id <= 0) return nullptr;
  tDescriptor* found = model->GetDomainById(id);
  tDomainDescr* domain = dynamic_cast<tDomainDescr*>(found);
  // A descriptor of another class still has to be released: it arrives with count 0, so the
  // short-lived reference takes it and frees it at the end of this statement.
  if (domain == nullptr && found != nullptr) tRef<tDescriptor> drop(found);
  return domain;
}

// 0 stands both for an unknown domain and for a domain without such a type, so callers need only
// test for a value above 0.
int32_t fk_type_of(tDataModel* model, int32_t id) {
  tRef<tDomainDescr> domain(domain_of(model, id));
  return domain ? domain->GetFkType() : 0;
}

int32_t glob_type_of(tDataModel* model, int32_t id) {
  tRef<tDomainDescr> domain(domain_of(model, id));
  return domain ? domain->GetGlobType() : 0;
}

tTmpStr gen_type_of(tDataModel* model, int32_t id) {
  tRef<tDomainDescr> domain(domain_of(model, id));
  return domain ? domain->GetGenType() : tTmpStr();
}

// The base type a field's domain stands for: the domain itself when it is one, else its I_TYPE.
int32_t base_type_of(tDataModel* model, int32_t domainId) {
  // For example, 90000 is returned as it is, while 89999 is looked up and gives its I_TYPE, or 0
  // when no such domain exists.
  if (domainId > kBaseTypeIdLimit) return domainId;
  tRef<tDomainDescr> domain(domain_of(model, domainId));
  return domain ? domain->GetTypeId() : 0;
}

bool is_column(tFieldDescr* field, int32_t column, const char* name) {
  return field->Column(name) == column;
}

// The identifiers are copied out first because the caller writes to the children and recurses into
// them, which should not happen while the links are being scanned.
std::vector<int32_t> child_field_ids(tDataModel* model, int32_t fieldId) {
  std::vector<int32_t> ids;
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, fieldId, tUniFieldsDescr::kByParent));
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model, record));
    ids.push_back(link->GetFieldId());
  }
  return ids;
}

// Here the field is on the receiving side of the links: the result names the relations through
// which it was migrated into its entity, and is empty for a field that was not migrated.
std::vector<int32_t> own_link_relations(tDataModel* model, int32_t fieldId) {
  std::vector<int32_t> ids;
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, fieldId));
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model, record));
    ids.push_back(link->GetRelationId());
  }
  return ids;
}

// The index is only noted as pending with the model's agent, not rebuilt here; without an agent
// the call does nothing.
void queue_index(tDataModel* model, int32_t indexId) {
  if (model->GetAgent() != nullptr) model->GetAgent()->AddPendingIndex(indexId);
}

// Deletes the rows of the set from the first on; a row that cannot be deleted ends the loop.
void delete_all(tTableDescr* set) {
  int32_t previous = -1;
  // Each round starts again from First, since the row just handled should be gone. If First
  // returns the same record, the deletion had no effect and the loop ends instead of spinning.
  for (int32_t record = set->First(); record > 0; record = set->First()) {
    if (record == previous || !set->DeleteAt(record)) return;
    previous = record;
  }
}

void remove_from_alternate_keys(tDataModel* model, int32_t entityId, int32_t fieldId) {
  if (entityId == 0) return;
  tRef<tAlternatesDescr> alternates(new tAlternatesDescr(model, entityId));
  alternates->RemoveFieldFromKeys(fieldId);
}

}  // namespace

// Propagate walks the migration graph depth first from the changed field: each field migrated
// from it (a DDFK link) takes the changed columns that its own inheritance mode lets through,
// then propagates its own change further down. Invariants the walk keeps:
// - propagation_path holds the fields of the running chain, the starting field first; a field
//   already on it is skipped, so a cycle of links (a recursive relationship, two links between
//   the same fields) ends instead of recursing forever;
// - a column is carried only where the child still holds the parent's previous value (default
//   inheritance) or where the meta dictionary says always; identifiers, entity, key flag, type
//   and the imported mark are never carried; length and decimals only when the child allows it;
// - a field whose key flag changed does not carry columns: it migrates (becomes a key) or is
//   taken back from the children (stops being one) instead, and a failed migration leaves it
//   off the key;
// - the first failure stops the walk and is the result; what was written before stays for the
//   caller's transaction to keep or roll back.
bool tFieldDescr::Propagate() {
  // A new field outside the key cannot have migrated copies yet, so there is nothing to carry. A
  // new key field does go on, because it must migrate to the child entities.
  if ((IsAdded() && !IsKey()) || !AnyChanged()) return true;
  tNumList& path = propagation_path();
  path.Clear();
  path.Push(GetId());
  const bool result = PropagateStep();
  path.Clear();
  return result;
}

bool tFieldDescr::PropagateStep() {
  const int32_t id = GetId();
  if (id == 0 || model_ == nullptr) return true;
  tDataModel* model = model_;
  const int32_t domainColumn = Column("I_DOMAIN");
  const int32_t typeColumn = Column("I_TYPE");
  // A field whose new type cannot be indexed has to leave its indexes. The second branch does the
  // same for a field that was an object and has changed its domain, even if the new type is
  // indexable.
  if (IsChanged(typeColumn) && !tBaseDomainsDescr::IsTypeIndexable(GetTypeId())) {
    RemoveFromIndexes();
  } else if (IsChanged(domainColumn) && WasObject()) {
    RemoveFromIndexes();
  }
  // A field that has just stopped being physical can no longer serve in an index or an alternate
  // key. Its view columns go too, unless the entity's database system supports virtual fields.
  if (IsChanged(Column("LOGICAL")) && !IsPhysical()) {
    RemoveFromIndexes();
    remove_from_alternate_keys(model, GetEntityId(), id);
    tDbmsesDescr* dbmses = model->GetDbmsesDescr();
    if (dbmses != nullptr && !dbmses->SupportsVirtual(GetEntityDbms())) RemoveViewFields();
  }
  tDataModelAgent* agent = model->GetAgent();
  const int32_t entityId = GetEntityId();
  if (agent != nullptr) agent->OnEntityChanged(entityId);
  bool result = true;
  const bool keyChanged = IsKey() != WasKey();
  // A change of the key's object attributes counts by itself only while the key flag is unchanged;
  // when the flag changes, the first branch below already migrates or takes back the whole field.
  const bool attrsChanged =
      IsObject() != WasObject() || (!keyChanged && GetPkObjAttr() != KeyAttributesAtStart());
  const bool titleChanged = tString(Text("TITLE")) != TitleAtStart();
  (void)titleChanged;
  const int32_t keyColumn = Column("P_KEY");

  if (keyChanged) {
    if (IsKey()) {
      // A refused migration shows in P_KEY, not in the result. keyChanged was computed before this
      // write, so the primary index is still rebuilt below and the diagram agent is still told.
      if (!MigrateNewKey()) PutField("F", keyColumn);
    } else {
      Unmigrate();
    }
  } else if (IsKey() && attrsChanged) {
    // The old form of the key is cleared before the new one migrates: an object that became a
    // plain field drops its stale attribute links, and a plain field that became an object takes
    // its copies back first.
    if (WasObject() && !IsObject()) RelinkObjectKey();
    if (!WasObject() && IsObject()) Unmigrate();
    if (!MigrateNewKey()) {
      // On failure the field leaves the key, its object attributes are emptied, and Unmigrate
      // takes back whatever copies had already reached the children.
      PutField("F", keyColumn);
      PutField("", Column("PK_O_ATTR"));
      Unmigrate();
    }
  } else {
    // Carry the changed columns over to the fields migrated directly from this one.
    const int32_t columns = ColumnCount();
    // Columns count from 1, so slot 0 stays unused. The values are read once and then written to
    // every child and view column.
    std::vector<tString> current(static_cast<size_t>(columns) + 1);
    for (int32_t column = 1; column <= columns; ++column) current[column] = column_text(this, column);
    const int32_t previousDomain = tSubStr(previous_text(this, domainColumn)).ToLong();
    const int32_t newDomain = GetDomainId();
    // A foreign-key type above 0 is the type that migrated copies take in place of this field's
    // own type. The previous one serves to recognise children that still follow the old domain.
    const int32_t previousFkType = fk_type_of(model, previousDomain);
    const int32_t currentFkType = fk_type_of(model, GetTypeId());
    const bool domainIsBase = newDomain > kBaseTypeIdLimit || newDomain <= 0;
    const tString dbms = GetEntityDbms();
    tMetaDictTables* meta = meta_agent();
    // With propagation off the list is empty, so no child is touched, but the view columns and the
    // index upkeep below are still handled.
    const std::vector<int32_t> children =
        IsPropagationOn() ? child_field_ids(model, id) : std::vector<int32_t>();
    tNumList& path = propagation_path();
    for (int32_t childId : children) {
      if (!result) break;
      if (path.Contains(childId)) continue;
      tRef<tFieldDescr> child(new_field_by_id(model, childId));
      if (!child) continue;
      const tString childDbms = child->GetEntityDbms();
      const bool sameDbms = tString(dbms).Upper() == tString(childDbms).Upper();
      bool nameFollowed = false;
      bool lengthNoted = false;
      bool decimalsNoted = false;
      for (int32_t column = 1; column <= columns && result; ++column) {
        if (!IsChanged(column)) continue;
        const int32_t mode =
            meta != nullptr ? meta->GetInheritMode(column) : tMetaDictTables::kInheritDefault;
        if (mode == tMetaDictTables::kInheritNever) continue;
        const tString previous = previous_text(this, column);
        if (mode == tMetaDictTables::kInheritDefault) {
          // Example: NAME changes from CUST to CLIENT. A child still called CUST takes the new
          // name; a child renamed to BUYER differs from the previous value and keeps its own.
          if (column_text(child.Get(), column) != previous) continue;
          if (is_column(this, column, "NAME")) nameFollowed = true;
        }
        // TYPE and I_TYPE are skipped as columns of their own because the domain case below writes
        // them together with the domain, which keeps the three in step.
        if (is_column(this, column, "I_ENTITY") || is_column(this, column, "IDENTIFIER") ||
            column == keyColumn || is_column(this, column, "IMPORTED") || is_column(this, column, "TYPE") ||
            column == typeColumn) {
          continue;
        }
        // Length and decimals are only noted here. Whether the child may take them depends on the
        // domain it ends up with, which is known only after all columns have been handled.
        if (is_column(this, column, "LEN")) {
          lengthNoted = true;
          continue;
        }
        if (is_column(this, column, "DEC")) {
          decimalsNoted = true;
          continue;
        }
        if (column == domainColumn) {
          const int32_t childDomain = child->GetDomainId();
          const int32_t childType = child->GetTypeId();
          bool follows = false;
          if (sameDbms) {
            // Within one database system the child follows if it has the previous domain or the
            // foreign-key type which that domain gave to copies. For example, if the previous
            // domain's foreign-key type is 90002, a child of type 90002 follows.
            follows = childDomain == previousDomain || (previousFkType > 0 && childType == previousFkType);
          } else {
            // Across database systems base type identifiers differ, so when both fields sit
            // directly on a base type, with domain and type equal, their general types are
            // compared instead.
            follows = childDomain == previousDomain ||
                      (childType == childDomain && GetTypeId() == newDomain &&
                       gen_type_of(model, childType) == gen_type_of(model, GetTypeId()));
          }
          if (!follows) {
            // A child with a domain of its own must still follow when the change crosses into
            // another global type. From 1 to 2, a child of type 1 follows; from 1 to 1 it keeps
            // its domain.
            const int32_t newGlob = glob_type_of(model, base_type_of(model, newDomain));
            follows = newGlob != glob_type_of(model, childType) &&
                      newGlob != glob_type_of(model, base_type_of(model, previousDomain));
          }
          if (!follows) continue;
          if (!sameDbms) {
            child->MapDomainToDbms(dbms, childDbms, currentFkType > 0 ? currentFkType : newDomain);
            // This is written after the mapping, so that a domain of the model, as opposed to a
            // base type, is what remains in I_DOMAIN.
            if (currentFkType > 0 && !domainIsBase) child->PutFieldLong(newDomain, domainColumn);
          } else if (currentFkType <= 0) {
            result = child->PutField(current[domainColumn], domainColumn) &&
                     child->PutField(current[typeColumn], typeColumn) &&
                     child->PutField(current[Column("TYPE")], Column("TYPE"));
          } else {
            tRef<tDomainDescr> fkType(domain_of(model, currentFkType));
            // A domain of the model is shared with the child and only I_TYPE takes the foreign-key
            // type; a base type, or no domain, is replaced by the foreign-key type in both
            // columns.
            result = child->PutFieldLong(domainIsBase ? currentFkType : newDomain, domainColumn) &&
                     child->PutFieldLong(currentFkType, typeColumn);
            if (fkType) {
              // The length is this field's only if both the foreign-key type and the child leave
              // it editable. With a fixed type length of 4 and a parent length of 10, the child
              // gets 4. Decimals work the same way.
              const bool lengthFree = fkType->IsLenEditable() && child->IsLenEditable();
              const bool decimalsFree = fkType->IsDecEditable() && child->IsDecEditable();
              result = result && child->PutField(fkType->GetType(), Column("TYPE")) &&
                       child->PutFieldLong(lengthFree ? GetLen() : fkType->GetLen(), Column("LEN")) &&
                       child->PutFieldLong(decimalsFree ? GetDec() : fkType->GetDec(), Column("DEC"));
            }
          }
          continue;
        }
        result = child->PutField(current[column], column);
      }
      // A name carried from a Visual FoxPro entity may be too long for the child's system; a free
      // table is measured by the FoxPro limit. With a limit of 10, CUSTOMER_NUMBER, at 15
      // characters, is replaced by a unique name made for that system.
      if (nameFollowed && tString(dbms).Upper() == tStr(tResStr(IDS_DBMS_VFP))) {
        tRef<tEntityDescr> childEntity(child->NewEntityDescr());
        const tString naming =
            childEntity && childEntity->IsFreeTable() ? tString(tResStr(IDS_DBMS_FOXPRO)) : childDbms;
        tDbmsesDescr* dbmses = model->GetDbmsesDescr();
        const int32_t longest = dbmses != nullptr ? dbmses->GetFieldNameLen(naming) : 0;
        if (longest > 0 && child->GetName().Length() > longest) {
          tRef<tEntityFieldsDescr> siblings(model->NewEntityFieldsDescr(child->GetEntityId()));
          if (siblings) child->PutField(siblings->UniqueDbmsName(child->GetName(), naming), Column("NAME"));
        }
      }
      // Lengths can be carried only between fields of the same domain, or, across database
      // systems, between base types of the same general type.
      const bool sharedDomain =
          child->GetDomainId() == GetDomainId() ||
          (!sameDbms && child->GetTypeId() == child->GetDomainId() && GetTypeId() == GetDomainId() &&
           gen_type_of(model, child->GetTypeId()) == gen_type_of(model, GetTypeId()));
      if (result && sharedDomain) {
        const int32_t lenColumn = Column("LEN");
        const int32_t decColumn = Column("DEC");
        // Even for a column that is always inherited, the child must still hold the previous
        // length. When LEN goes from 10 to 20, a child with 10 gets 20 and a child with 12 stays
        // at 12.
        if (lengthNoted && child->GetLen() == tSubStr(previous_text(this, lenColumn)).ToLong() &&
            !(currentFkType != 0 && !child->IsLenEditable()))
          result = child->PutFieldLong(GetLen(), lenColumn);
        if (result && decimalsNoted && child->GetDec() == tSubStr(previous_text(this, decColumn)).ToLong() &&
            !(currentFkType != 0 && !child->IsDecEditable()))
          result = child->PutFieldLong(GetDec(), decColumn);
      }
      if (!result) break;
      // The child is on the path only while its own step runs. A field reachable through two
      // separate branches is therefore visited from each of them, while a link back into the
      // current chain is skipped.
      path.Push(childId);
      result = child->PropagateStep() && result;
      path.Remove(childId);
    }
    // Carry the changed columns over to the view columns made from this field.
    tRef<tVFieldsDescr> viewFields(new tVFieldsDescr(model, tVFieldsDescr::tKey::kField, id));
    for (int32_t record = viewFields->First(); record > 0; record = viewFields->Skip(record, 1)) {
      tRef<tDescriptor> viewField(new tRecordDescr(viewFields.Get(), record));
      for (int32_t column = 1; column <= columns; ++column) {
        if (!IsChanged(column)) continue;
        // View columns are matched by column name, since the two tables number their columns
        // differently; a changed column without a counterpart in the view record is passed over.
        const int32_t target = viewField->FindText(ItemText(column));
        if (target <= 0) continue;
        const int32_t mode =
            meta != nullptr ? meta->GetViewFieldInheritMode(target) : tMetaDictTables::kInheritDefault;
        if (mode == tMetaDictTables::kInheritNever) continue;
        tString value;
        viewField->GetField(value, target);
        if (mode == tMetaDictTables::kInheritDefault && tString(value.Trim()) != previous_text(this, column))
          continue;
        viewField->PutField(current[column], target);
      }
    }
  }

  if (model->immediateIndexUpkeep) {
    const bool nameChanged = IsChanged(Column("NAME"));
    if (nameChanged || IsChanged(Column("TYPE")) || IsChanged(Column("LEN")) || IsChanged(Column("DEC"))) {
      tRef<tIndexFieldsDescr> memberships(new tIndexFieldsDescr(id, model));
      for (int32_t record = memberships->First(); record > 0; record = memberships->Skip(record, 1)) {
        tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model, record));
        queue_index(model, member->GetIndexId());
      }
    }
    if (nameChanged) {
      // The migrated field was named after a key field of a parent, so the primary index of each
      // parent it came from is queued as well.
      for (int32_t relationId : own_link_relations(model, id)) {
        tRef<tRelationDescr> relation(new_relation_by_id(model, relationId));
        tRef<tEntityDescr> parent(relation ? new_entity_by_id(model, relation->GetParentId()) : nullptr);
        if (parent) queue_index(model, parent->GetPrimaryIndexId());
      }
      tRef<tVFieldsDescr> viewFields(new tVFieldsDescr(model, tVFieldsDescr::tKey::kField, id));
      // The replacement needs the previous name, so it has to run before ClearChanges.
      viewFields->ReplaceName(previous_text(this, Column("NAME")), GetName(), false);
      if (IsKey()) {
        tRef<tEntityDescr> entity(NewEntityDescr());
        if (entity) queue_index(model, entity->GetPrimaryIndexId());
        tRef<tRelationsDescr> relations(new tRelationsDescr(model, entityId));
        if (entityId != 0) {
          for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
            tRef<tRelationDescr> relation(new tRelationDescr(record, model));
            relation->MatchForeignIndex();
          }
        }
      }
    }
  }
  if (keyChanged || attrsChanged) {
    tRef<tEntityDescr> entity(NewEntityDescr());
    // The rebuild comes after the migration so that it sees the key flag as finally settled, and
    // it is skipped when an earlier step failed.
    if (result && entity) result = entity->RebuildPrimaryIndex();
  }
  if (keyChanged) {
    if (tErdAgent* erd = erd_agent_of(model)) erd->OnFieldKeyChanged(id, entityId);
  }
  // This must stay last: the steps above read the changed marks, the previous values and the
  // earlier key state. The marks are cleared on failure too.
  ClearChanges();
  return result;
}

bool tFieldDescr::Unmigrate() {
  tDataModel* model = model_;
  // The link records are gathered before anything is removed, because RemoveLink takes away rows
  // of the table being scanned.
  std::vector<int32_t> records;
  {
    tRef<tUniFieldsDescr> below(new tUniFieldsDescr(model, GetId(), tUniFieldsDescr::kByParent));
    for (int32_t record = below->First(); record > 0; record = below->Skip(record, 1))
      records.push_back(record);
  }
  tRef<tEntityDescr> entity(NewEntityDescr());
  const bool attached = KeepsMigratedFields() || (entity && entity->IsAttached());
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, 0));
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    // The link goes in any case; the child field is deleted with it only if this field does not
    // keep its migrated fields and neither its entity nor the child's is attached.
    bool deleteFields = !attached;
    if (deleteFields) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(model, *it));
      tRef<tFieldDescr> child(new_field_by_id(model, link->GetFieldId()));
      deleteFields = !(child && child->IsEntityAttached());
    }
    links->RemoveLink(*it, true, deleteFields);
  }
  if (entity && entity->GetPrimaryIndexId() != 0) {
    const int32_t primaryId = entity->GetPrimaryIndexId();
    // Only the memberships in the primary index are taken out; the field stays in its other
    // indexes. The records are collected first so that the scan does not run over rows being
    // deleted.
    std::vector<int32_t> members;
    tRef<tIndexFieldsDescr> memberships(new tIndexFieldsDescr(GetId(), model));
    for (int32_t record = memberships->First(); record > 0; record = memberships->Skip(record, 1)) {
      tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model, record));
      if (member->GetIndexId() == primaryId) members.push_back(record);
    }
    for (int32_t record : members) {
      queue_index(model, primaryId);
      memberships->DeleteAt(record);
    }
  }
  UpdateRelationKinds(false);
  return true;
}

bool tFieldDescr::MigrateNewKey() {
  if (!CheckKeyRelations()) return false;
  // With propagation off the field may become a key without migrating, but the check above still
  // applies: a field that came through a cyclic relation is refused either way.
  if (!IsPropagationOn()) return true;
  tDataModel* model = model_;
  bool ok = true;
  const int32_t entityId = GetEntityId();
  if (entityId != 0) {
    std::vector<int32_t> records;
    {
      tRef<tRelationsDescr> relations(new tRelationsDescr(model, entityId));
      for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1))
        records.push_back(record);
    }
    for (int32_t record : records) {
      tRef<tRelationDescr> relation(new tRelationDescr(record, model));
      // After the first failure no further relation receives the field, yet the foreign index of
      // every relation is still queued and matched, since earlier ones may have changed.
      if (ok) ok = relation->MigrateNewKeyField(this);
      queue_index(model, relation->GetForeignIndexId());
      relation->MatchForeignIndex();
    }
  }
  UpdateRelationKinds(true);
  return ok;
}

void tFieldDescr::RelinkObjectKey() {
  const int32_t entityId = GetEntityId();
  if (entityId == 0) return;
  tRef<tRelationsDescr> relations(new tRelationsDescr(model_, entityId));
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model_));
    relation->RemoveStaleAttributeLinks(this);
    queue_index(model_, relation->GetForeignIndexId());
    relation->MatchForeignIndex();
  }
}

// A key that migrates around a cycle of relations would come back to its own entity, so each
// relation that brought this field must be acyclic. A relation that cannot be found does not block
// the change.
bool tFieldDescr::CheckKeyRelations() {
  for (int32_t relationId : own_link_relations(model_, GetId())) {
    tRef<tRelationDescr> relation(new_relation_by_id(model_, relationId));
    if (relation && !relation->IsAcyclic()) return false;
  }
  return true;
}

// The update ends at the first relation that is missing or refuses the change; the ones after it
// are left as they were.
void tFieldDescr::UpdateRelationKinds(bool nowKey) {
  for (int32_t relationId : own_link_relations(model_, GetId())) {
    tRef<tRelationDescr> relation(new_relation_by_id(model_, relationId));
    if (!relation || !relation->SyncTypeWithKeys(nowKey)) return;
  }
}

void tFieldDescr::RemoveFromIndexes() {
  tDataModel* model = model_;
  tRef<tIndexFieldsDescr> memberships(new tIndexFieldsDescr(GetId(), model));
  int32_t previous = -1;
  for (int32_t record = memberships->First(); record > 0; record = memberships->First()) {
    if (record == previous) break;
    previous = record;
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model, record));
    queue_index(model, member->GetIndexId());
    // The member's descriptor is released before its row is deleted, so that nothing still refers
    // to the record. Its index identifier has been read by then.
    member.Reset(nullptr);
    if (!memberships->DeleteAt(record)) break;
  }
  // Member rows are not the only references: an index may also name the field among its included
  // fields or in ID_PAR_FLD. Without a set the loop starts at -1 and never runs.
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(GetEntityId()));
  for (int32_t record = indexes ? indexes->First() : -1; record > 0; record = indexes->Skip(record, 1)) {
    tRef<tIndexDescr> index(new tIndexDescr(model, record));
    index->RemoveIncludedField(GetId());
    if (field_long(index->GetComponent(0), "ID_PAR_FLD") == GetId())
      put_field_text(index->GetComponent(0), "ID_PAR_FLD", "");
  }
}

void tFieldDescr::RemoveViewFields() {
  tRef<tVFieldsDescr> viewFields(new tVFieldsDescr(model_, tVFieldsDescr::tKey::kField, GetId()));
  delete_all(viewFields.Get());
}

bool tFieldDescr::CanDelete() {
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, 0));
  // A field unified with others may go without the checks below. For all others the first check
  // that fails shows its warning and ends the test, so the user sees one message at most.
  if (links->HasUnifiedFields(GetId())) return true;
  tRef<tEntityDescr> entity(NewEntityDescr());
  if (entity && entity->IsAttached()) {
    show_warning_box(tResStr(IDS_CANNOT_DELETE_ATTACHED_FIELD));
    return false;
  }
  if (IsKey() && entity && entity->IsNumberBased()) {
    show_warning_box(tResStr(IDS_CANNOT_DELETE_NUMERATOR_KEY));
    return false;
  }
  tRef<tUniFieldDescr> ownLink(links->FindLink(GetId(), 0, 0));
  if (ownLink) {
    show_warning_box(tResStr(IDS_CANNOT_DELETE_FOREIGN_KEY));
    return false;
  }
  return true;
}

bool tFieldDescr::BeforeDelete() {
  // Unmigrate comes first because it finds the children through the links; once DeleteFieldLinks
  // has run, the copies in the child entities could no longer be reached.
  if (IsKey()) Unmigrate();
  RemoveFromIndexes();
  RemoveViewFields();
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, 0));
  links->DeleteFieldLinks(GetId());
  {
    tRef<tConstraintsDescr> constraints(new tConstraintsDescr(GetId(), model_));
    delete_all(constraints.Get());
  }
  remove_from_alternate_keys(model_, GetEntityId(), GetId());
  tRef<tEntityDescr> entity(NewEntityDescr());
  // The entity may name this field in its own ID_PAR_FLD; the reference is emptied so that it does
  // not point to a deleted field.
  if (entity && tSubStr(entity->FieldText("ID_PAR_FLD")).ToLong() == GetId())
    put_field_text(entity->GetRecord(), "ID_PAR_FLD", "");
  if (model_->GetAgent() != nullptr) model_->GetAgent()->OnEntityChanged(GetEntityId());
  return true;
}

bool tFieldDescr::Unify() {
  tDataModel* model = model_;
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, 0));
  tNumList candidates;
  links->GetUnifiedFields(GetId(), candidates);
  // Nothing has been written up to the user's answer, so a false result, whether for no candidate,
  // a candidate not found or a No, leaves the model unchanged.
  if (candidates.Count() == 0) return false;
  // With several candidates the selection list belongs to the dialogs; the first one is asked.
  tRef<tFieldDescr> other(new_field_by_id(model, static_cast<int32_t>(candidates.Get(0))));
  if (!other) return false;
  tString question;
  format_res_string(question, IDS_UNIFY_QUESTION, GetTitle().Str(), other->GetTitle().Str());
  if (show_message_box(nullptr, MB_YESNO, 1, MB_ICONQUESTION, "Dalvo", "%s", question.Str()) != IDYES)
    return false;
  const int32_t chosen = other->GetId();
  // The links move to the chosen field, which becomes a key when one of them was a key link.
  bool keyLink = false;
  // The records are read out first because the loop below changes I_FIELD, the very column by
  // which this set is selected.
  std::vector<int32_t> records;
  {
    tRef<tUniFieldsDescr> own(new tUniFieldsDescr(model, GetId()));
    for (int32_t record = own->First(); record > 0; record = own->Skip(record, 1)) records.push_back(record);
  }
  for (int32_t record : records) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model, record));
    keyLink = keyLink || link->IsKey();
    put_field_long(link.Get(), "I_FIELD", chosen);
  }
  tRef<tFieldDescr> target(new_field_by_id(model, chosen));
  const int32_t record = Record();
  tEntityFieldsDescr* fields = model->GetFieldsDescr();
  // The row is deleted only after its links have been moved to the chosen field, so the relations
  // keep a field to refer to.
  if (fields != nullptr && record > 0) fields->DeleteAt(record);
  if (target) {
    // The target's key flag is only ever raised here: if none of the moved links was a key link,
    // P_KEY keeps its value.
    if (keyLink) target->PutField("T", target->Column("P_KEY"));
    target->UpdateRelationsForLogical(field_is_true(target.Get(), "LOGICAL"));
  }
  return true;
}
