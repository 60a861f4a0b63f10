// The primary index of an entity (kept, adopted from a foreign index, found or made, dropped)
// and the surrogate key of a number-based entity.

#include <algorithm>
#include <vector>

#include "dictionary/core/derived_index_name.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/index_parser.h"
#include "resources/res_ids.h"

namespace {

// Free tables keep names of at most this many characters.
constexpr int32_t kFreeTableNameLength = 10;

// Calls the getter that the member pointer selects on the model's DBMS list. A missing model or
// list gives an empty text, so callers need no test of their own; RebuildPrimaryIndex reads an
// empty name pattern as the cue for its fixed word.
tTmpStr dbms_text(tDataModel* model, tTmpStr (tDbmsesDescr::*getter)(const tStr&), const tStr& dbms) {
  tDbmsesDescr* dbmses = model != nullptr ? model->GetDbmsesDescr() : nullptr;
  return dbmses != nullptr ? (dbmses->*getter)(dbms) : tTmpStr();
}

// Looks the column up by name and writes it. A name without a column gives false with nothing
// written, as a failed write does, so calls can be chained with && and stop at the first failure.
bool put_index_text(tIndexDescr* index, const char* name, const tStr& value) {
  const int32_t handle = index->FindText(name);
  return handle >= 0 && index->PutField(value, handle);
}

bool put_index_long(tIndexDescr* index, const char* name, int32_t value) {
  const int32_t handle = index->FindText(name);
  return handle >= 0 && index->PutFieldLong(value, handle);
}

// The key fields of the entity in field order.
void key_field_ids(tDataModel* model, int32_t entityId, tNumList& ids) {
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  // Without a field list the walk starts at -1 and ends at once, so the caller gets its list back
  // unchanged.
  for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
    tRef<tDescriptor> field(new tRecordDescr(fields.Get(), record));
    if (field_is_true(field.Get(), "P_KEY")) ids.Push(field_long(field.Get(), "IDENTIFIER"));
  }
}

// Numbers the index's members anew so that those of the fields listed come in the list's order
// (a field through the link to it, for a child's foreign index), the others after them as they
// were; the index is queued for its key text. True when a member moved.
bool order_members(tDataModel* model, int32_t indexId, const tNumList& fieldIds, int32_t relationId) {
  tRef<tIndexDescr> index(new_index_by_id(model, indexId));
  if (!index) return false;
  // The links are needed just for a relation's index, whose members are fields of the child: each
  // is translated to the parent field it carries before it is looked up in the list. A primary
  // index passes 0, and its members are compared as they are.
  tRef<tUniFieldsDescr> links(relationId != 0 ? new tUniFieldsDescr(model, 0) : nullptr);
  struct tMember {
    int32_t record;
    int32_t rank;
    int32_t number;
  };
  // The members are all read before one is renumbered, so the walk below doesn't run over rows
  // that are being changed.
  std::vector<tMember> members;
  {
    tRef<tIndexFieldsDescr> set(index->NewMembersDescr());
    int32_t place = 0;
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model, record));
      int32_t fieldId = member->GetFieldId();
      if (links) fieldId = links->GetParentFieldId(fieldId, relationId);
      // An unlisted field ranks behind all the listed ones, in the order it was met. With keys 7,
      // 9 and members 9, 4, 7 the ranks become 1, 3 and 0, so the members end up as 7, 9, 4.
      int32_t rank = fieldIds.Count() + place++;
      for (int32_t at = 0; at < fieldIds.Count(); ++at)
        if (fieldIds.Get(at) == fieldId) rank = at;
      members.push_back({record, rank, member->GetNumber()});
    }
  }
  // The sort has to be stable: members that lead to the same listed field share a rank and must
  // keep their present order.
  std::stable_sort(members.begin(), members.end(),
                   [](const tMember& a, const tMember& b) { return a.rank < b.rank; });
  bool moved = false;
  for (size_t at = 0; at < members.size(); ++at) {
    // Numbers run from 1 without gaps. A row that already has its number isn't written, so an
    // index in the right order stays untouched and isn't queued.
    const int32_t number = static_cast<int32_t>(at) + 1;
    if (members[at].number == number) continue;
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model, members[at].record));
    put_field_long(member.Get(), "NUMBER", number);
    moved = true;
  }
  if (moved && model->GetAgent() != nullptr) model->GetAgent()->AddPendingIndex(indexId);
  return moved;
}

}  // namespace

// Brings the order of the key fields to the primary index and to the foreign indexes of the
// relations found below. Both go through order_members; passing the relation's id makes it match
// child fields by their parent field.
void tEntityDescr::FollowKeyOrder() {
  tDataModel* model = GetModel();
  if (model == nullptr) return;
  tNumList keys;
  key_field_ids(model, GetId(), keys);
  // An entity without key fields has no order to hand on, and nobody is notified.
  if (keys.Count() == 0) return;
  if (GetPrimaryIndexId() != 0) order_members(model, GetPrimaryIndexId(), keys, 0);
  // tRelationsDescr can be built with the model first, as here, or with the id first, as in
  // AddSurrogateKey. These are different constructors, so swapped arguments still compile but call
  // the other one.
  tRef<tRelationsDescr> relations(new tRelationsDescr(model, GetId()));
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model));
    if (relation->GetForeignIndexId() != 0)
      order_members(model, relation->GetForeignIndexId(), keys, relation->GetId());
  }
  // Sent even when no member moved; order_members queues the changed indexes by itself.
  if (GetAgent() != nullptr) GetAgent()->OnEntityChanged(GetId());
}

// Detaches the entity from its primary index. An index that was imported or that serves a relation
// stays and loses just its primary flag; one that exists for the key alone is deleted. Having no
// primary index counts as success.
bool tEntityDescr::DropPrimaryIndex() {
  const int32_t indexId = GetPrimaryIndexId();
  if (indexId == 0) return true;
  tDataModel* model = GetModel();
  tRef<tIndexDescr> index(new_index_by_id(model, indexId));
  // Cleared before the index is touched, so that the entity doesn't point at a deleted row. It is
  // also cleared when the index can't be found.
  put_field_long(GetRecord(), "I_INDEX", 0);
  if (index) {
    if (index->IsImported() || index->GetRelationId() != 0) {
      put_index_text(index.Get(), "P_INDEX", "F");
    } else {
      // The record number is read first because the descriptor is released before the deletion; no
      // reference held here then stands over the row that goes.
      const int32_t record = index->GetRecNo();
      index.Reset(nullptr);
      if (model->GetIndexesDescr() != nullptr) model->GetIndexesDescr()->DeleteAt(record);
    }
  }
  return true;
}

// Looks for a relation's index that can serve as the primary index too: each of its members must
// be a key field. The first candidate that covers the whole key ends the search; failing that, the
// last one that covers a part of it is taken and completed. Returns null when none fits, otherwise
// a new descriptor that the caller must hold.
tIndexDescr* tEntityDescr::AdoptForeignIndex(tIndexDescr* given) {
  tDataModel* model = GetModel();
  tDataModelAgent* agent = GetAgent();
  tNumList keys;
  key_field_ids(model, GetId(), keys);
  std::vector<int32_t> candidates;
  if (given != nullptr) {
    candidates.push_back(given->GetRecNo());
  } else {
    // Without a given index, each index of the entity is a candidate, in the order of the list.
    tRef<tEntityIndexesDescr> indexes(NewIndexesDescr());
    for (int32_t record = indexes ? indexes->First() : -1; record > 0; record = indexes->Skip(record, 1))
      candidates.push_back(record);
  }
  tRef<tIndexDescr> choice;
  tNumList missing;
  for (int32_t record : candidates) {
    tRef<tIndexDescr> index(new tIndexDescr(model, record));
    // An index without a relation isn't a foreign index, and an imported one is left as it came.
    if (index->GetRelationId() == 0 || index->IsImported()) continue;
    tRef<tRelationDescr> relation(new_relation_by_id(model, index->GetRelationId()));
    if (relation && (relation->GetType() == '1' || relation->IsUnnormalized())) continue;
    // A queued index is rebuilt now, since the test below needs its current members, and is then
    // taken off the queue.
    if (agent != nullptr && agent->IsPendingIndex(index->GetId())) {
      index->RebuildMembers();
      agent->RemovePendingIndex(index->GetId());
    }
    // Each member strikes its field off a copy of the keys, and a member that isn't among them
    // rules the index out. With keys 3, 5, 8 the members 5, 3 fit and leave 8 missing, while 5, 6
    // fail at 6.
    tNumList left(keys);
    bool fits = true;
    tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
    for (int32_t at = members->First(); at > 0 && fits; at = members->Skip(at, 1)) {
      tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model, at));
      fits = left.Remove(member->GetFieldId());
    }
    if (!fits) continue;
    // A later partial fit replaces an earlier one, and the missing fields are replaced with it so
    // that the two belong together.
    choice = index;
    missing.Assign(left);
    if (missing.Count() == 0) break;
  }
  if (!choice) return nullptr;
  const tString dbms = GetDbms();
  put_index_text(choice.Get(), "P_INDEX", "T");
  put_index_text(choice.Get(), "TYPE", dbms_text(model, &tDbmsesDescr::GetPiType, dbms));
  put_field_long(GetRecord(), "I_INDEX", choice->GetId());
  // The key fields the index lacks are added behind its own members, so that it covers the whole
  // key.
  if (missing.Count() > 0) {
    tRef<tIndexFieldsDescr> members(choice->NewMembersDescr());
    for (int32_t position = 0; position < missing.Count(); ++position)
      members->AddMember(static_cast<int32_t>(missing.Get(position)));
  }
  // The caller takes the first reference of a fresh object over the chosen row.
  return new tIndexDescr(model, choice->GetRecNo());
}

// Makes the entity's primary index match its key. It is dropped when not wanted; otherwise an
// index made for the key alone may give way to a foreign one, a missing one is found among
// imported indexes or made, and the result is queued for its key text. MarkAdded in tFieldDescr
// calls this for a new key field.
bool tEntityDescr::RebuildPrimaryIndex() {
  if (!WantsPrimaryIndex()) return DropPrimaryIndex();
  tDataModel* model = GetModel();
  if (model == nullptr || GetRecord() == nullptr) return false;
  const tString dbms = GetDbms();
  // A blank pattern leads to the fixed word in capitals, the same for each entity; any other
  // pattern is filled with the entity's name. RenameDerivedObjects counts on this and skips the
  // primary index when there is no pattern.
  const tString pattern = tString(dbms_text(model, &tDbmsesDescr::GetPiName, dbms)).Trim();
  const tString primaryName = pattern.IsEmpty() ? tString(tString(tResStr(IDS_PRIMARY_WORD)).Upper())
                                                : tString(fill_name_template(pattern, GetName()));
  bool result = true;
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  tRef<tIndexDescr> primary(new_index_by_id(model, GetPrimaryIndexId()));
  // Just an index that belongs neither to a relation nor to an import may be deleted below.
  const bool own = primary && primary->GetRelationId() == 0 && !primary->IsImported();
  // When the settings ask for separate primary and foreign indexes, the entity's own index stays.
  // Missing settings count as not asking.
  if (own && !(settings != nullptr && settings->IsSepPiFi())) {
    tRef<tIndexDescr> adopted(AdoptForeignIndex(nullptr));
    if (adopted && adopted->GetId() != primary->GetId()) {
      if (!adopted->IsImported()) {
        // The adopted index takes over name and tag from the one it replaces, so they have to be
        // copied before that row is deleted.
        put_index_text(adopted.Get(), "NAME", primary->GetName());
        put_index_text(adopted.Get(), "TAG", primary->GetTag());
      }
      // AdoptForeignIndex has already turned I_INDEX to the adopted index, so the old row can go
      // without leaving the entity pointing at it.
      const int32_t record = primary->GetRecNo();
      primary.Reset(nullptr);
      if (model->GetIndexesDescr() != nullptr) model->GetIndexesDescr()->DeleteAt(record);
      primary = adopted;
    }
  }
  if (!primary) {
    tNumList keys;
    key_field_ids(model, GetId(), keys);
    // For an imported entity of this system the key may already have its index among the imported
    // ones, known by an index expression that the parser recognises as the primary key. The first
    // such index is taken over instead of making a second one.
    if (keys.Count() > 0 && IsImported() && IsVfp()) {
      tRef<tEntityIndexesDescr> indexes(NewIndexesDescr());
      tRef<tIndexParser> parser;
      for (int32_t record = indexes ? indexes->First() : -1; record > 0 && !primary;
           record = indexes->Skip(record, 1)) {
        tRef<tIndexDescr> index(new tIndexDescr(model, record));
        if (!index->IsImported()) continue;
        // One parser serves all the indexes. It is made at the first imported one, so without
        // imported indexes there is none.
        if (!parser) {
          parser.Reset(new tIndexParser(index.Get(), model));
        } else {
          parser->SetIndex(index.Get());
        }
        parser->LoadFields();
        if (parser->Parse(index->GetIndexKey()) && parser->IsPrimaryKey()) {
          put_index_text(index.Get(), "P_INDEX", "T");
          put_index_text(index.Get(), "TYPE", dbms_text(model, &tDbmsesDescr::GetPiType, dbms));
          put_field_long(GetRecord(), "I_INDEX", index->GetId());
          primary = index;
        }
      }
      if (parser) parser->SetIndex(nullptr);
    }
    // Reached with key fields but no index to take over. An entity without key fields gets no
    // index, and the method still returns true.
    if (keys.Count() > 0 && !primary) {
      tRef<tEntityIndexesDescr> indexes(NewIndexesDescr());
      const int32_t record = indexes ? indexes->Append() : -1;
      if (record <= 0) return false;
      tRef<tIndexDescr> index(new tIndexDescr(model, record));
      clear_record_defaults_cache();
      fill_record_defaults(index->GetComponent(0), model, nullptr);
      bool ok = true;
      // In this family the index carries the entity's name and the tag tells the indexes apart, so
      // it is the tag that is made unique. Elsewhere the index name itself must be free.
      if (IsDbfFamily()) {
        ok = put_index_text(index.Get(), "TAG", indexes->UniqueTag(GetName(), primaryName)) &&
             put_index_text(index.Get(), "NAME", GetName()) &&
             put_index_text(index.Get(), "TITLE", GetName());
      } else {
        tDbmsesDescr* dbmses = model->GetDbmsesDescr();
        const bool perTable = dbmses != nullptr && dbmses->IndexNamesPerTable(dbms);
        // A system that keeps index names per table needs a name free among this entity's indexes;
        // otherwise it has to be free in the whole model.
        tEntityIndexesDescr* names = perTable ? indexes.Get() : model->GetIndexesDescr();
        const tString name = free_index_name(model, names, primaryName, dbms);
        ok = put_index_text(index.Get(), "NAME", name);
        put_index_text(index.Get(), "TITLE", name);
      }
      // I_INDEX comes last in the chain, so the entity is linked to the new index only after the
      // writes before it have succeeded.
      ok = ok && put_index_long(index.Get(), "I_ENTITY", GetId()) &&
           put_index_text(index.Get(), "P_INDEX", "T") && put_index_text(index.Get(), "EXP_BUILD", "T") &&
           put_index_text(index.Get(), "TYPE", dbms_text(model, &tDbmsesDescr::GetPiType, dbms)) &&
           put_field_long(GetRecord(), "I_INDEX", index->GetId());
      result = ok;
      primary = index;
    }
  }
  // Applies to kept, adopted and new indexes alike, including a new one for which a write failed
  // and false is returned.
  if (primary && GetAgent() != nullptr) GetAgent()->AddPendingIndex(primary->GetId());
  return result;
}

// Gives the entity a numeric key field of its own: old keys are unmarked on request, the type is
// settled, the field is written and marked as added, and then the entity is switched to
// number-based.
bool tEntityDescr::AddSurrogateKey(bool clearKeys) {
  tDataModel* model = GetModel();
  if (model == nullptr) return false;
  bool result = true;
  if (clearKeys) {
    tRef<tEntityFieldsDescr> fields(NewFieldsDescr());
    for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(new tFieldDescr(model, record));
      // A failed write doesn't stop the loop, so the remaining keys are still unmarked, but no new
      // field is added afterwards.
      if (field->IsKey() && !field->PutField("F", field->Column("P_KEY"))) result = false;
    }
    if (!result) return false;
  }
  // The numerator definition is asked first, so that a system without one leaves no field.
  const tString dbms = GetDbms();
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  tString keyName;
  tString domainText;
  int32_t length = 0;
  int32_t decimals = 0;
  bool autoIncrement = false;
  if (dbmses == nullptr || !dbmses->GetNumerator(dbms, keyName, domainText, length, decimals, autoIncrement))
    return false;
  if (domainText.IsEmpty()) {
    // No numerator set up (a new user's settings): the system's own counter type, counting where
    // the system counts, rather than its default type, which is a character type.
    tRef<tDbmsDescr> system(dbmses->GetDbmsDescr(dbms));
    if (system) {
      int32_t counterLength = -1;
      int32_t counterDecimals = -1;
      const tString counter = parse_type_length(system->Text("COUNTER"), counterLength, counterDecimals);
      const int32_t open = counter.FindChar('(');
      // A length still standing in brackets is cut off: "int (10)" becomes "INT". The trim comes
      // after the cut, because the cut can leave a blank at the end.
      domainText = tString(tString(open >= 0 ? tString(counter.Left(open)) : counter).Trim()).Upper();
      // Only positive values replace what the numerator gave; the -1 set above means that the
      // counter text named none.
      if (counterLength > 0) length = counterLength;
      if (counterDecimals > 0) decimals = counterDecimals;
      autoIncrement = system->Flag("S_COUNTER");
    }
  }
  tRef<tEntityFieldsDescr> fields(NewFieldsDescr());
  const int32_t record = fields ? fields->Append() : -1;
  if (record <= 0) return false;
  tRef<tFieldDescr> field(new tFieldDescr(model, record));
  // The defaults go in first, so that the values written below win over them.
  fill_record_defaults(field.Get(), model, nullptr);
  tString name;
  tString title;
  if (keyName.IsEmpty()) {
    name = GetName();
    title = GetTitle();
  } else {
    name = keyName;
    const int32_t percent = keyName.FindChar('%');
    const char after = percent >= 0 ? keyName.Str()[percent + 1] : '\0';
    // Filled only when the first '%' is followed by s or S and no second '%' comes after it;
    // otherwise the text is taken as it stands. "ID_%s" for Order gives "ID_Order", while "%s_%s"
    // stays "%s_%s".
    if ((after == 's' || after == 'S') && keyName.FindChar('%', percent + 1) < 0)
      name = fill_name_template(keyName, GetName());
    // On a free table "ID_Customers", with 12 characters, becomes "ID_Custome". The title takes
    // the cut name as well.
    if (IsFreeTable() && name.Length() > kFreeTableNameLength)
      name = tString(name.Left(kFreeTableNameLength));
    title = name;
  }
  field->PutField(name, field->Column("NAME"));
  field->PutField(title, field->Column("TITLE"));
  int32_t domainId = 0;
  int32_t typeId = 0;
  tString type = domainText;
  // The type is sought in three steps: a base type that fits name, length and decimals, then a
  // domain of that name in the model, then the system's default type.
  int32_t baseId = tBaseDomainsDescr::FindTypeBySqlNameAndSize(dbms, domainText, length > 0, decimals > 0);
  tRef<tDomainDescr> domain;
  if (baseId > 0) {
    domain.Reset(dynamic_cast<tDomainDescr*>(model->GetDomainById(baseId)));
  } else if (tDomainsDescr* domains = model->GetDomainsDescr()) {
    const int32_t found = domains->FindName(domainText);
    if (found > 0) {
      domain.Reset(new tDomainDescr(model, found));
      field->ApplyDomainRecord(domain.Get());
    }
  }
  if (!domain) {
    baseId = tBaseDomainsDescr::GetDefaultTypeId(dbms);
    if (baseId > 0) domain.Reset(dynamic_cast<tDomainDescr*>(model->GetDomainById(baseId)));
  }
  if (domain) {
    domainId = domain->GetIdentifier();
    type = domain->GetType();
    // A domain without a type id of its own is itself the base type, so its identifier serves as
    // the type id.
    typeId = domain->GetTypeId() != 0 ? domain->GetTypeId() : domainId;
    // The length asked for holds only where the domain lets it be edited, and is then cut to the
    // domain's maximum: 20 with a maximum of 18 gives 18.
    if (!domain->IsLenEditable() || length == 0) length = domain->GetLen();
    if (domain->GetMaxLen() > 0 && domain->GetMaxLen() < length) length = domain->GetMaxLen();
    if (!domain->IsDecEditable() || decimals == 0) decimals = domain->GetDec();
    // Decimals stay at least two below the length: length 5 with 4 decimals gives 3, and length 1
    // gives 0.
    if (decimals + 2 >= length) decimals = std::max<int32_t>(0, length - 2);
  }
  field->PutField(type, field->Column("TYPE"));
  field->PutFieldLong(length, field->Column("LEN"));
  field->PutFieldLong(decimals, field->Column("DEC"));
  field->PutFieldLong(domainId, field->Column("I_DOMAIN"));
  field->PutFieldLong(typeId, field->Column("I_TYPE"));
  field->PutField("T", field->Column("P_KEY"));
  field->PutField("F", field->Column("IMPORTED"));
  if (autoIncrement) {
    tGlobalsDescr* settings = model->GetGlobalsDescr();
    const bool interbase = settings != nullptr && is_interbase_family(settings->GetDbms());
    field->PutField("T", field->Column(interbase ? "GENERATOR" : "COUNTER"));
  }
  // Must follow the P_KEY write, because MarkAdded rebuilds the primary index just when the field
  // is a key at that moment.
  field->MarkAdded();
  // Gives up the reference held here; when it is the last one, the destructor flushes the field's
  // changes before the entity is switched.
  field.Reset(nullptr);
  // Written past the entity's own write: its commit would take the new switch for a request
  // to make a surrogate key and make a second one.
  put_field_text(GetRecord(), "NUMBASED", "T");
  if (GetAgent() != nullptr) GetAgent()->OnEntityChanged(GetId());
  tRef<tRelationsDescr> relations(new tRelationsDescr(GetId(), model));
  for (int32_t at = relations->First(); at > 0; at = relations->Skip(at, 1)) {
    tRef<tRelationDescr> relation(new tRelationDescr(at, model));
    if (relation->GetType() == '2') relation->PutField("1", relation->Field("TYPE"));
  }
  return result;
}
