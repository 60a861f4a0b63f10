/*
 * Reads and writes one field record of the model through a cache that keeps each column's value
 * from before its first change, with a mark per column for what has changed. Reads pass through
 * Value, which uses the cache for unchanged columns and the record for changed ones. Writes fill
 * the cache first, then mark and store, and some have effects of their own on nullability, on
 * diagrams and on the names of migrated fields. Flush passes the changes on, at the latest from
 * the destructor. The methods for domains and types build on these writes and depend on the type
 * id being stored before the length.
 */
#include "dictionary/core/field_descr.h"

#include <string>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/name_template.h"
#include "foundation/num_list.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kNoLimitLength = 99999;

// A value as the cache keeps it: right-trimmed, one blank for an empty one.
tTmpStr cache_form(const tStr& value) {
  // The blank keeps two states apart: an empty cache entry means that the column hasn't been read,
  // a single blank that it was read and is empty.
  const tSubStr kept = tSubStr(value).TrimRight();
  return kept.IsEmpty() ? tTmpStr(" ") : tTmpStr(kept);
}

}  // namespace

// Turns a path of element ids, each closed by '|', into names joined by dots: "12|15|" gives
// "Home.City" if those are the names of 12 and 15. Text behind the last bar is ignored, so "12|15"
// gives just "Home".
tTmpStr attribute_path_name(tDataModel* model, const tStr& path, bool dotAfterUnknownFirst) {
  std::string result;
  if (model == nullptr) return tTmpStr();
  const tString text(path);
  int32_t start = 0;
  for (int32_t bar = text.FindChar('|'); bar >= 0; start = bar + 1, bar = text.FindChar('|', start)) {
    const bool first = start == 0;
    const int32_t id = tSubStr(text.Mid(start, bar - start)).ToLong();
    tRef<tDescriptor> element(id > 0 ? model->GetDataObjectTypeElById(id) : nullptr);
    // An id that isn't positive or isn't known is passed over, and the path goes on with the next
    // one.
    if (!element) continue;
    tString name;
    element->GetField(name, element->FindText("NAME"));
    // The two ways differ when the first element is unknown: with the flag the rest reads ".City",
    // without it "City".
    if (dotAfterUnknownFirst ? !first : !result.empty()) result += ".";
    result += tString(name.Trim()).Str();
  }
  return tTmpStr(result.c_str());
}

tTmpStr format_fk_name(const tStr& pattern, const tStr& parentEntity, const tStr& childEntity,
                       const tStr& keyField) {
  // The copies keep the texts alive while the template is filled, because the placeholder list is
  // built from their character pointers.
  const tString parent(parentEntity);
  const tString child(childEntity);
  const tString key(keyField);
  return apply_name_template(pattern, {{'s', parent.Str()}, {'c', child.Str()}, {'p', key.Str()}});
}

// ---------------------------------------------------------------------------------------------
// Construction and the value cache

tFieldDescr::tFieldDescr(tDataModel* model, int32_t record)
    : tRecordDescr(model_table(model, kDdFld), record), model_(model) {
  columnCount_ = tRecordDescr::Count();
  // A negative count would become a huge size in the resize below.
  if (columnCount_ < 0) columnCount_ = 0;
  cache_.resize(static_cast<size_t>(columnCount_));
  changed_.assign(static_cast<size_t>(columnCount_), 0);
  // These reads go through Value, so they must come after the cache has been sized. They keep the
  // state at construction, and later writes here don't change it.
  keyAtStart_ = IsKey();
  objectAtStart_ = IsObject();
  keyAttrsAtStart_ = GetPkObjAttr();
  tString title;
  GetField(title, FindText("TITLE"));
  titleAtStart_ = tString(title.Trim());
}

// A descriptor that was written to passes its changes on when its last reference goes, so callers
// that only write and release need no Flush.
tFieldDescr::~tFieldDescr() {
  if (modified_) {
    AddRef();  // keeps the object alive while Flush hands it around; it is going anyway
    Flush();
  }
}

// Keeps the first value read and leaves a filled entry alone, which is what preserves the value
// from before a change. Columns count from 1 and entries from 0; the caller must have checked the
// range.
bool tFieldDescr::FillCache(int32_t column) {
  tString& entry = cache_[static_cast<size_t>(column - 1)];
  if (!entry.IsEmpty()) return true;
  tString value;
  if (!tRecordDescr::GetField(value, column)) return false;
  entry = cache_form(value);
  return true;
}

// Returns the cache entry, the caller's scratch, or null when the read failed. The pointer is good
// only as long as scratch lives and the cache isn't changed. A column out of range returns scratch
// as it was passed in.
const tString* tFieldDescr::Value(int32_t column, tString& scratch, bool trimmedEnough) {
  if (!InRange(column)) return &scratch;
  const size_t index = static_cast<size_t>(column - 1);
  // A changed column must not be answered from the cache, which still holds its former value.
  if (changed_[index] == 0 && !cache_[index].IsEmpty()) return &cache_[index];
  if (trimmedEnough && changed_[index] == 0) {
    if (!tRecordDescr::GetFieldTrimmedRight(scratch, column)) return nullptr;
    // When trailing blanks don't matter, the value read goes straight into the cache and is
    // returned from there, which saves a copy.
    cache_[index] = scratch.IsEmpty() ? tString(" ") : std::move(scratch);
    return &cache_[index];
  }
  if (!tRecordDescr::GetField(scratch, column)) return nullptr;
  // Filled only when empty: for a changed column the entry holds the former value and must stay.
  if (cache_[index].IsEmpty()) cache_[index] = cache_form(scratch);
  return &scratch;
}

bool tFieldDescr::GetField(tString& out, int32_t column) {
  // An unknown column counts as success and leaves the output untouched, so callers should start
  // it with a sensible value.
  if (!InRange(column)) return true;
  tString scratch;
  const tString* value = Value(column, scratch, false);
  if (value == nullptr) return false;
  // Text that comes through scratch may have trailing blanks, while text from the cache has none,
  // so callers that compare should trim.
  if (value == &scratch)
    out = std::move(scratch);
  else
    out = *value;
  return true;
}

bool tFieldDescr::GetFieldLong(int32_t& out, int32_t column) {
  if (!InRange(column)) return true;
  tString scratch;
  const tString* value = Value(column, scratch, true);
  if (value == nullptr) return false;
  out = value->Trim().ToLong();
  return true;
}

// The cache entry is the value from before the first change since the cache was last cleared. For
// a column not read yet, the present value is the previous one.
bool tFieldDescr::GetPreviousField(tString& out, int32_t column) {
  if (InRange(column) && !cache_[static_cast<size_t>(column - 1)].IsEmpty()) {
    out = cache_[static_cast<size_t>(column - 1)];
    return true;
  }
  return GetField(out, column);
}

bool tFieldDescr::IsChanged(int32_t column) const {
  return InRange(column) && changed_[static_cast<size_t>(column - 1)] != 0;
}

bool tFieldDescr::AnyChanged() const {
  for (uint8_t mark : changed_) {
    if (mark != 0) return true;
  }
  return false;
}

void tFieldDescr::ClearChanges() {
  // The entries go together with the marks; otherwise a column that was changed would be answered
  // with its former value.
  for (tString& entry : cache_) entry = tString();
  changed_.assign(changed_.size(), 0);
}

// Makes the present record the new starting point: the marks are cleared and each column is read
// again into the cache.
void tFieldDescr::ReloadCache() {
  ClearChanges();
  tString ignored;
  for (int32_t column = 1; column <= columnCount_; ++column) GetField(ignored, column);
}

tDescriptor* tFieldDescr::GetItem(int32_t column) {
  if (column <= 0) return nullptr;
  return new tMetaRecordDescr("DDFLD", column, "");
}

// ---------------------------------------------------------------------------------------------
// Writing

bool tFieldDescr::PutField(const tStr& text, int32_t column) {
  if (!InRange(column)) return true;
  // Set before the write, so that Flush runs even if the write fails or stores the same text.
  modified_ = true;
  const tString columnName = ItemText(column);
  const bool isName = columnName == tStr("NAME");
  tString oldName;
  tString entityName;
  tRef<tEntityDescr> entity;
  // The former name has to be fetched before the write replaces it. It is kept for the key of a
  // number-based entity alone, and a non-empty oldName later tells that migrated fields may have
  // to follow.
  if (isName && IsKey()) {
    entity.Reset(NewEntityDescr());
    if (entity && entity->IsNumberBased()) {
      oldName = GetName();
      entityName = entity->GetName();
    }
  }
  // Must come before the write, or the former value would be lost and the change couldn't be told.
  if (!FillCache(column)) return false;
  const size_t index = static_cast<size_t>(column - 1);
  // Compared in cache form, so "ID" and "ID  " count as equal. The mark stays even when a later
  // write brings the former value back.
  if (!(cache_form(text) == cache_[index])) changed_[index] = 1;
  if (!tRecordDescr::PutField(text, column)) return false;
  // A key can't hold nulls, so marking the field as a key clears its NULL flag.
  if (columnName == tStr("P_KEY") && tString(tString(text).Trim()).Str()[0] == 'T')
    PutChar('F', FindText("NULL"));
  if (isName || columnName == tStr("TITLE")) {
    if (tErdAgent* agent = erd_agent_of(model_)) agent->OnFieldChanged(GetId(), GetEntityId(), text);
  }
  if (isName && !oldName.IsEmpty()) {
    tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
    const tString pattern =
        dbmses != nullptr ? tString(dbmses->GetNumeratorTemplate(entity->GetDbms())) : tString();
    // Migrated names depend on the key's name only when the template has a 'p' placeholder.
    if (name_template_has(pattern, 'p')) {
      const tString newName = tString(tString(text).Trim());
      tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, GetId(), tUniFieldsDescr::kByParent));
      for (int32_t link = links->First(); link > 0; link = links->Skip(link, 1)) {
        tRef<tUniFieldDescr> linkRecord(static_cast<tUniFieldDescr*>(links->GetItem(link)));
        tRef<tFieldDescr> migrated(
            linkRecord ? static_cast<tFieldDescr*>(model_->GetFieldById(linkRecord->GetFieldId())) : nullptr);
        if (!migrated) continue;
        tRef<tEntityDescr> child(migrated->NewEntityDescr());
        const tString childName = child ? tString(child->GetName()) : tString();
        const bool cut = child && child->IsFreeTable();
        tString generated = format_fk_name(pattern, entityName, childName, oldName);
        if (cut) generated = cut_to_bytes(generated, 10);
        // A field that doesn't bear the name generated from the former key name was named
        // otherwise and keeps its name. Former and new names are cut alike for a free table, so
        // that the comparison holds.
        if (!(migrated->GetName() == generated)) continue;
        tString renamed = format_fk_name(pattern, entityName, childName, newName);
        if (cut) renamed = cut_to_bytes(renamed, 10);
        // The title is written while the name is still the former one, since GetTitle is compared
        // with GetName.
        if (migrated->GetTitle() == migrated->GetName())
          migrated->PutField(renamed, migrated->FindText("TITLE"));
        // This is the same method on another field. If that field is in turn the key of a
        // number-based entity, the new name travels on to the fields below it.
        migrated->PutField(renamed, migrated->FindText("NAME"));
      }
      // Errors from walking the links are dropped here, as the field itself has been written.
      last_error().Take();
    }
  }
  return true;
}

bool tFieldDescr::PutFieldLong(int32_t value, int32_t column) {
  if (!InRange(column)) return true;
  modified_ = true;
  if (ItemText(column) == tStr("LEN")) {
    // The limit comes from the type id the record holds at this moment, so ApplyDomainRecord and
    // MapDomainToDbms write I_TYPE before LEN. With a maximum of 38, a length of 300 is stored as
    // 38.
    const int32_t maximum = tBaseDomainsDescr::GetTypeMaxLen(GetTypeId());
    if (value > maximum) value = maximum;
  }
  if (!FillCache(column)) return false;
  const size_t index = static_cast<size_t>(column - 1);
  // Compared as numbers, so a different spelling of the same value, such as "07" for 7, isn't a
  // change.
  if (tSubStr(tString(cache_[index].Trim())).ToLong() != value) changed_[index] = 1;
  return tRecordDescr::PutFieldLong(value, column);
}

// Returns false when nothing was written since the last flush, and then notifies nobody.
bool tFieldDescr::Flush() {
  if (!modified_) return false;
  const int32_t entityId = GetEntityId();
  // With an entity and an identifier the changes are propagated. Without one of them, just a
  // change of number, redundancy or logical state is reported to the agent.
  if (entityId != 0 && GetId() != 0) {
    Propagate();
  } else if (IsChanged(FindText("NUMBER")) || IsChanged(FindText("REDUNDANT")) ||
             IsChanged(FindText("LOGICAL"))) {
    if (model_->GetAgent() != nullptr) model_->GetAgent()->OnEntityChanged(entityId);
  }
  modified_ = false;
  return true;
}

// To be called once the new field's columns are set: the entity is notified, and the primary index
// is rebuilt only if P_KEY is already in place.
void tFieldDescr::MarkAdded() {
  added_ = true;
  if (model_->GetAgent() != nullptr) model_->GetAgent()->OnEntityChanged(GetEntityId());
  if (IsKey()) {
    tRef<tEntityDescr> entity(NewEntityDescr());
    if (entity) entity->RebuildPrimaryIndex();
  }
}

// ---------------------------------------------------------------------------------------------
// Accessors

tTmpStr tFieldDescr::Text(const char* name) {
  // A name without a column leaves scratch empty, so a missing column, a blank one and a failed
  // read all give an empty text.
  tString scratch;
  const tString* value = Value(FindText(name), scratch, true);
  return value != nullptr ? tTmpStr(value->Trim()) : tTmpStr();
}

int32_t tFieldDescr::Number(const char* name) {
  const int32_t column = FindText(name);
  if (!InRange(column)) return 0;
  tString scratch;
  const tString* value = Value(column, scratch, true);
  // Zero stands for a missing column and a failed read alike, and the id getters below depend on
  // that when they test for 0.
  return value != nullptr ? value->Trim().ToLong() : 0;
}

// True only for a value that begins with a capital 'T'; blank, missing and unreadable columns are
// false.
bool tFieldDescr::Flag(const char* name) {
  tString scratch;
  const tString* value = Value(FindText(name), scratch, true);
  if (value == nullptr) return false;
  const tSubStr kept = value->Trim();
  return !kept.IsEmpty() && kept.Ptr()[0] == 'T';
}

int32_t tFieldDescr::GetId() {
  return Number("IDENTIFIER");
}
int32_t tFieldDescr::GetEntityId() {
  return Number("I_ENTITY");
}
int32_t tFieldDescr::GetNumber() {
  return Number("NUMBER");
}
tTmpStr tFieldDescr::GetName() {
  return Text("NAME");
}
tTmpStr tFieldDescr::GetTitle() {
  // A field without a title shows its name. This is why comparing title and name, as the renames
  // do, also holds for a field with no title.
  const tString title = Text("TITLE");
  return title.IsEmpty() ? GetName() : title;
}
tTmpStr tFieldDescr::GetPhysicalName() {
  const tString physical = Text("PH_NAME");
  return physical.IsEmpty() ? tTmpStr(tString(GetName()).Upper()) : tTmpStr(physical.Upper());
}
tTmpStr tFieldDescr::GetType() {
  return Text("TYPE");
}
char tFieldDescr::GetTypeChar() {
  const tString type = GetType();
  return type.IsEmpty() ? ' ' : type.Str()[0];
}
int32_t tFieldDescr::GetLen() {
  return Number("LEN");
}
int32_t tFieldDescr::GetDec() {
  return Number("DEC");
}
int32_t tFieldDescr::GetDomainId() {
  return Number("I_DOMAIN");
}
int32_t tFieldDescr::GetTypeId() {
  return Number("I_TYPE");
}
int32_t tFieldDescr::GetSequenceId() {
  return Number("I_SEQUENCE");
}
tTmpStr tFieldDescr::GetPkObjAttr() {
  return Text("PK_O_ATTR");
}
bool tFieldDescr::IsKey() {
  return Flag("P_KEY");
}
bool tFieldDescr::IsNull() {
  return Flag("NULL");
}
bool tFieldDescr::IsPhysical() {
  // Stored the other way round: a blank LOGICAL flag means a physical field.
  return !Flag("LOGICAL");
}
bool tFieldDescr::IsRedundant() {
  return Flag("REDUNDANT");
}
bool tFieldDescr::IsImported() {
  return Flag("IMPORTED");
}
bool tFieldDescr::IsCounter() {
  return Flag("COUNTER");
}
bool tFieldDescr::IsObject() {
  return Flag("IS_OBJECT");
}

// A field is migrated when at least one link leads to it. A field without an identifier has no
// links, and an error left by the search is dropped.
bool tFieldDescr::IsMigrated() {
  tRef<tUniFieldsDescr> links(NewLinksDescr());
  const bool migrated = links && links->First() > 0;
  last_error().Take();
  return migrated;
}

// The caller must hold the result. Without an entity id it is null, and the callers here test for
// that.
tEntityDescr* tFieldDescr::NewEntityDescr() {
  const int32_t entityId = GetEntityId();
  return entityId > 0 ? static_cast<tEntityDescr*>(model_->GetEntityById(entityId)) : nullptr;
}

tTmpStr tFieldDescr::GetEntityDbms() {
  tRef<tEntityDescr> entity(NewEntityDescr());
  return entity ? entity->GetDbms() : tTmpStr();
}

bool tFieldDescr::IsVfp() {
  return upper_trimmed(GetEntityDbms()) == upper_trimmed(tResStr(IDS_DBMS_VFP));
}

bool tFieldDescr::IsXbase() {
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  tRef<tDbmsDescr> definition(dbmses != nullptr ? dbmses->GetDbmsDescr(GetEntityDbms()) : nullptr);
  // A system without a definition is treated as xBase.
  if (!definition) return true;
  return upper_trimmed(definition->Text("DBMS_TYPE")) == upper_trimmed(tResStr(IDS_DBMS_TYPE_XBASE));
}

bool tFieldDescr::IsEntityAttached() {
  tRef<tEntityDescr> entity(NewEntityDescr());
  return entity && entity->IsAttached();
}

int32_t tFieldDescr::GetGlobType() {
  return tBaseDomainsDescr::GetTypeGlobType(GetTypeId());
}

bool tFieldDescr::HasTypeSubPart() {
  return tBaseDomainsDescr::HasTypeSubPart(GetTypeId());
}

bool tFieldDescr::IsLenEditable() {
  if (IsObject()) return false;
  tDomainsDescr* domains = model_->GetDomainsDescr();
  if (domains == nullptr) return true;
  const int32_t domain = GetDomainId();
  // A user domain can leave the decision to its base type, and then the field's type id decides.
  // In all other cases the domain itself answers. IsDecEditable follows the same steps for
  // decimals.
  if (!is_base_type_id(domain) && domains->IsLenEditAsBase(domain))
    return tBaseDomainsDescr::IsTypeLenEditable(GetTypeId());
  return domains->IsDomainLenEditable(domain);
}

bool tFieldDescr::IsDecEditable() {
  if (IsObject()) return false;
  tDomainsDescr* domains = model_->GetDomainsDescr();
  if (domains == nullptr) return true;
  const int32_t domain = GetDomainId();
  if (!is_base_type_id(domain) && domains->IsDecEditAsBase(domain))
    return tBaseDomainsDescr::IsTypeDecEditable(GetTypeId());
  return domains->IsDomainDecEditable(domain);
}

int32_t tFieldDescr::GetAncestorId() {
  // A negative value means that the ancestor hasn't been sought yet. The answer is kept for the
  // life of the object, so a link added later isn't noticed.
  if (ancestorId_ < 0) {
    // The model's shared link list is preferred; a temporary one is made only when there is none.
    tUniFieldsDescr* all = static_cast<tUniFieldsDescr*>(model_->GetUniFieldsDescr());
    tRef<tUniFieldsDescr> own;
    if (all == nullptr) own.Reset(new tUniFieldsDescr(model_, 0));
    tUniFieldsDescr* links = all != nullptr ? all : own.Get();
    tRef<tUniFieldDescr> link(links->FindLink(GetId(), 0, 0));
    const int32_t ancestor = link ? link->GetAncestorId() : 0;
    // A field that is its own ancestor is reported as having none.
    ancestorId_ = ancestor == GetId() ? 0 : ancestor;
    last_error().Take();
  }
  return ancestorId_;
}

int32_t tFieldDescr::GetParentFieldId(int32_t relationId) {
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, 0));
  const int32_t parent = links->GetParentFieldId(GetId(), relationId);
  last_error().Take();
  return parent > 0 ? parent : 0;
}

tTmpStr tFieldDescr::GetFkObjAttr() {
  tRef<tUniFieldsDescr> links(NewLinksDescr());
  const int32_t first = links ? links->First() : -1;
  tRef<tUniFieldDescr> link(first > 0 ? static_cast<tUniFieldDescr*>(links->GetItem(first)) : nullptr);
  last_error().Take();
  return link ? link->GetObjAttr() : tTmpStr();
}

void tFieldDescr::GetRelationIds(tNumList& relationIds) {
  tRef<tUniFieldsDescr> links(NewLinksDescr());
  for (int32_t record = links ? links->First() : -1; record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(record)));
    if (link) relationIds.Push(link->GetRelationId());
  }
  last_error().Take();
}

tUniFieldsDescr* tFieldDescr::NewLinksDescr() {
  const int32_t id = GetId();
  // Null for a field without an identifier, so callers test the result before they walk it.
  return id > 0 ? new tUniFieldsDescr(model_, id) : nullptr;
}

// Splits the attribute text at '/', each path closed by one, and joins the names with commas. For
// a field Addr, the text "12|15|/12|16|/" gives with prefix "Addr.Home.City,Addr.Home.Street" if
// 12, 15 and 16 have those names. Text behind the last slash is ignored.
tTmpStr tFieldDescr::GetObjAttrNames(bool withPrefix) {
  std::string result;
  const std::string attributes = GetPkObjAttr().Str();
  const std::string name = GetName().Str();
  size_t start = 0;
  for (size_t slash = attributes.find('/'); slash != std::string::npos;
       start = slash + 1, slash = attributes.find('/', start)) {
    const std::string path =
        attribute_path_name(model_, attributes.substr(start, slash - start).c_str()).Str();
    if (!result.empty()) result += ",";
    if (withPrefix) result += name + ".";
    result += path;
  }
  return tTmpStr(result.c_str());
}

void tFieldDescr::ResetToUdt() {
  PutFieldLong(0, FindText("LEN"));
  PutFieldLong(0, FindText("DEC"));
  PutField("T", FindText("IS_OBJECT"));
  PutField(tResStr(IDS_TYPE_UDT), FindText("TYPE"));
  PutFieldLong(0, FindText("I_TYPE"));
}

// Adjusts the relations through which the field was migrated. A field that turns logical
// denormalizes each of them; one that turns physical normalizes a relation only if its other
// fields are physical too.
void tFieldDescr::UpdateRelationsForLogical(bool logical) {
  if (!IsMigrated()) return;
  tRef<tUniFieldsDescr> links(NewLinksDescr());
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(record)));
    if (!link) continue;
    tRef<tRelationDescr> relation(
        static_cast<tRelationDescr*>(model_->GetRelationById(link->GetRelationId())));
    if (!relation) continue;
    if (logical) {
      relation->Denormalize();
      continue;
    }
    bool allPhysical = true;
    // With the id first the list is that of a relation, whereas NewLinksDescr puts the model first
    // and gets the links of a field.
    tRef<tUniFieldsDescr> relationLinks(new tUniFieldsDescr(relation->GetId(), model_));
    for (int32_t other = relationLinks->First(); other > 0 && allPhysical;
         other = relationLinks->Skip(other, 1)) {
      tRef<tUniFieldDescr> otherLink(static_cast<tUniFieldDescr*>(relationLinks->GetItem(other)));
      // The field itself is left out because its new state is the one passed in, whatever the
      // record holds. Below, a linked field that can't be found doesn't stand in the way.
      if (!otherLink || otherLink->GetFieldId() == GetId()) continue;
      tRef<tFieldDescr> otherField(static_cast<tFieldDescr*>(model_->GetFieldById(otherLink->GetFieldId())));
      allPhysical = !otherField || otherField->IsPhysical();
    }
    if (allPhysical) relation->Normalize();
  }
  last_error().Take();
}

// ---------------------------------------------------------------------------------------------
// Types from domains and base types

void tFieldDescr::ApplyDomain(int32_t domainId) {
  tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model_->GetDomainById(domainId)));
  if (domain) ApplyDomainRecord(domain.Get());
}

void tFieldDescr::ApplyDomainRecord(tDomainDescr* domain) {
  // The work goes in three stages: the inherited attributes, then the type with its id, and last
  // the length and decimals. Each value is written through PutField or PutFieldLong, so their
  // checks and marks apply.
  if (domain == nullptr) return;
  const bool base = domain->IsBaseType();
  tRef<tDomainDescr> fkDomain;
  // For a migrated field with a user domain, the base type can name a different type to be used
  // for migrated fields. When it does, that type takes the place of the domain's own further down.
  if (!base && IsMigrated()) {
    tRef<tDomainDescr> baseType(static_cast<tDomainDescr*>(model_->GetDomainById(domain->GetTypeId())));
    const int32_t fkType = baseType ? baseType->GetFkType() : 0;
    if (fkType > 0) fkDomain.Reset(static_cast<tDomainDescr*>(model_->GetDomainById(fkType)));
  }
  const bool key = IsKey();
  const tStringList& inherited = tDomainsDescr::GetInheritedAttributes();
  for (int32_t item = 1; item <= const_cast<tStringList&>(inherited).Count(); ++item) {
    const tString name(*const_cast<tStringList&>(inherited).At(item));
    const int32_t column = FindText(name);
    // Length and decimals wait until the new type id is stored, because the length is cut to that
    // type's maximum.
    if (column <= 0 || name == tStr("LEN") || name == tStr("DEC")) continue;
    tString value;
    domain->GetField(value, domain->FindText(name));
    const tString trimmed = tString(value.Trim());
    if (name == tStr("NULL")) {
      // Nullability comes from user domains alone and not for a key, which must stay without
      // nulls. Here a blank is written as well.
      if (!key && !base) PutField(trimmed, column);
      continue;
    }
    // A blank, a zero in a numeric column and 'F' in a logical one count as not set in the domain,
    // so the field keeps what it has.
    if (trimmed.IsEmpty()) continue;
    const char fieldType = FieldType(column);
    if (fieldType == 'N' && trimmed == tStr("0")) continue;
    if (fieldType == 'L' && trimmed == tStr("F")) continue;
    PutField(trimmed, column);
  }
  // From here on -1 means undecided; a value still at -1 at the end isn't written, and the field
  // keeps its own.
  int32_t length = -1;
  int32_t decimals = -1;
  const tString fieldDbms = GetEntityDbms();
  if (!(upper_trimmed(domain->GetDbms()) == upper_trimmed(fieldDbms))) {
    tDomainDescr* source = fkDomain ? fkDomain.Get() : domain;
    tBaseDomainsDescr* baseTypes = model_->GetBaseDomainsDescr();
    // The domain belongs to another system, so its general type is mapped to a type of the field's
    // system. The mapping may also settle length and decimals, and those values have precedence.
    const int32_t targetId =
        baseTypes != nullptr
            ? baseTypes->MapType(source->GetDbms(), source->GetGenType(), fieldDbms, length, decimals)
            : 0;
    tRef<tDomainDescr> target(targetId > 0 ? static_cast<tDomainDescr*>(model_->GetDomainById(targetId))
                                           : nullptr);
    if (target) {
      PutField(target->GetType(), FindText("TYPE"));
      PutFieldLong(target->GetTypeId() != 0 ? target->GetTypeId() : target->GetIdentifier(),
                   FindText("I_TYPE"));
      // What the mapping left open is filled in order: a fixed length of the target, then the
      // length of a user domain. A base type leaves the field's own length.
      if (length == -1 && !target->IsLenEditable()) length = target->GetLen();
      if (length == -1 && !base) length = domain->GetLen();
      if (decimals == -1 && !target->IsDecEditable()) decimals = target->GetDec();
      if (decimals == -1 && !base) decimals = domain->GetDec();
    }
  } else if (!fkDomain) {
    PutField(domain->GetType(), FindText("TYPE"));
    PutFieldLong(domain->GetTypeId() != 0 ? domain->GetTypeId() : domain->GetIdentifier(),
                 FindText("I_TYPE"));
    length = domain->GetLen();
    // A length the field keeps is written back all the same, so that it is cut to the new base
    // type's maximum like every written length (VARCHAR(300) turned NUMERIC keeps no 300).
    if (base && domain->IsLenEditable() && GetLen() != 0) length = GetLen();
    decimals = domain->GetDec();
    // Decimals the field already has are kept simply by not writing them.
    if (base && domain->IsDecEditable() && GetDec() != 0) decimals = -1;
  } else {
    // Asked before the type is written, because IsLenEditable and IsDecEditable may look at the
    // field's present type id.
    length = IsLenEditable() && fkDomain->IsLenEditable() ? -1 : fkDomain->GetLen();
    decimals = IsDecEditable() && fkDomain->IsDecEditable() ? -1 : fkDomain->GetDec();
    PutField(fkDomain->GetType(), FindText("TYPE"));
    PutFieldLong(fkDomain->GetIdentifier(), FindText("I_TYPE"));
  }
  if (length != -1) PutFieldLong(length, FindText("LEN"));
  if (decimals != -1) PutFieldLong(decimals, FindText("DEC"));
}

// Moves the field's type from one system to another. Equal systems need no work and give true; an
// unknown domain or type gives false before anything is written. A domain id of -1 stands for the
// field's own domain.
bool tFieldDescr::MapDomainToDbms(const tStr& sourceDbms, const tStr& fieldDbms, int32_t domainId) {
  if (upper_trimmed(sourceDbms) == upper_trimmed(fieldDbms)) return true;
  if (domainId == -1) domainId = GetDomainId();
  tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model_->GetDomainById(domainId)));
  tBaseDomainsDescr* baseTypes = model_->GetBaseDomainsDescr();
  if (!domain || baseTypes == nullptr) return false;
  int32_t length = -1;
  int32_t decimals = -1;
  const int32_t targetId = baseTypes->MapType(sourceDbms, domain->GetGenType(), fieldDbms, length, decimals);
  tRef<tDomainDescr> target(targetId > 0 ? static_cast<tDomainDescr*>(model_->GetDomainById(targetId))
                                         : nullptr);
  if (!target) return false;
  const bool userDomain = !domain->IsBaseType();
  tRef<tDomainDescr> base(userDomain ? static_cast<tDomainDescr*>(model_->GetDomainById(domain->GetTypeId()))
                                     : nullptr);
  tDomainDescr* baseType = userDomain ? base.Get() : domain.Get();
  // A base type that can't be found counts as editable, so it doesn't force the target's length.
  const bool baseLen = baseType == nullptr || baseType->IsLenEditable();
  const bool baseDec = baseType == nullptr || baseType->IsDecEditable();
  // The target's length is taken when it is fixed there or was fixed at the source. If both ends
  // let it be edited and the mapping gave none, the field keeps its own.
  if (length == -1 && (!target->IsLenEditable() || !baseLen)) length = target->GetLen();
  if (decimals == -1 && (!target->IsDecEditable() || !baseDec)) decimals = target->GetDec();
  PutField(target->GetType(), FindText("TYPE"));
  // A user domain stays attached and only the type beneath it changes, while a base type is
  // replaced by its counterpart.
  PutFieldLong(userDomain ? domain->GetIdentifier() : target->GetIdentifier(), FindText("I_DOMAIN"));
  PutFieldLong(target->GetTypeId() != 0 ? target->GetTypeId() : target->GetIdentifier(), FindText("I_TYPE"));
  if (length != -1) PutFieldLong(length, FindText("LEN"));
  if (decimals != -1) PutFieldLong(decimals, FindText("DEC"));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Texts

tTmpStr tFieldDescr::GetTypeText() {
  // The display pattern of the type is filled with length and decimals; a dimension, if there is
  // one, follows after a blank.
  const tString type =
      format_type_pattern(tBaseDomainsDescr::GetTypeDisplay(GetTypeId()), GetLen(), GetDec());
  const tString dimension = Text("DIMENSION");
  if (dimension.IsEmpty()) return format_string("%s:%s", GetName().Str(), type.Str());
  return format_string("%s:%s %s", GetName().Str(), type.Str(), dimension.Str());
}

tTmpStr tFieldDescr::GetDescription(bool withDomain) {
  tString type;
  tString dimension;
  tString domainPart;
  if (IsObject()) {
    // For an object field I_DOMAIN holds the id of an object type and not of a domain. If it isn't
    // found, the type part stays empty.
    tRef<tDescriptor> objectType(model_->GetDataObjectTypeById(GetDomainId()));
    if (objectType) {
      objectType->GetField(type, objectType->FindText("NAME"));
      type = tString(type.Trim());
    }
  } else {
    type = format_type_pattern(tBaseDomainsDescr::GetTypeDisplay(GetTypeId()), GetLen(), GetDec());
    dimension = Text("DIMENSION");
    // When both ids are equal, the domain is the base type itself and naming it would repeat the
    // type.
    if (withDomain && GetDomainId() != GetTypeId()) {
      tDomainsDescr* domains = model_->GetDomainsDescr();
      const tString name = domains != nullptr ? tString(domains->GetDomainName(GetDomainId())) : tString();
      domainPart = tString("{ ").Concat(name).Concat(" }");
    }
  }
  tString result =
      dimension.IsEmpty()
          ? format_string("%s:%s %s", GetName().Str(), type.Str(), domainPart.Str())
          : format_string("%s:%s %s %s", GetName().Str(), type.Str(), dimension.Str(), domainPart.Str());
  // An empty domain part leaves a blank at the end, which is cut off here.
  return tString(result.Trim());
}

void tFieldDescr::ApplyNameTemplate() {
  const tString pattern = tString(tString(model_->GetFieldNameTemplate()).Trim());
  // Without a template the field keeps its present name and title.
  if (pattern.IsEmpty()) return;
  tRef<tEntityDescr> entity(NewEntityDescr());
  const tString id(static_cast<long>(GetId()));
  const tString number = Text("NUMBER");
  const tString entityName = entity ? tString(entity->GetName()) : tString();
  // The placeholders are i for the identifier, n for the number and t for the entity's name: "F%i"
  // for the field with identifier 42 gives "F42". The entity's name is empty when there is no
  // entity.
  const tString name =
      apply_name_template(pattern, {{'i', id.Str()}, {'n', number.Str()}, {'t', entityName.Str()}});
  // Written through PutField, so for a surrogate key the fields migrated from it can follow the
  // new name.
  PutField(name, FindText("NAME"));
  PutField(name, FindText("TITLE"));
}
