/*
 * Keeps the set of indexes of one entity, or of the whole model when the entity identifier is 0,
 * and finds, adds, deletes, renames and repairs them. Lookups by name go through one seek that
 * borrows a name tag and restores the set's own order, after which the caller compares the row it
 * landed on. Adding and deleting mark the model as changed first and tell an agent afterwards,
 * once the index object is gone. Plain column reads bypass the index class, while changes go
 * through it.
 */
#include "dictionary/core/indexes_descr.h"

#include <string>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "foundation/name_template.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"

namespace {

constexpr int32_t kIndexNameKeyWidth = 128;  // names are padded to this in the name-and-tag key

// The qualified call gets a plain row instead of the index object that the overridden GetItem
// would make, whose destructor can act on the index. A missing row or unreadable column gives an
// empty text.
tTmpStr row_text(tTableDescr* table, int32_t record, const char* field) {
  tRef<tDescriptor> row(table->tTableDescr::GetItem(record));
  tString value;
  if (!row || !row->GetField(value, table->FieldNumber(field))) return tTmpStr();
  return tString(value.Trim());
}

}  // namespace

tEntityIndexesDescr::tEntityIndexesDescr(tDataModel* model, int32_t entityId)
    : tDalvoTableDescr(model_table(model, kDdIdx), "DDIDXENN", "I_ENTITY", entityId),
      model_(model),
      entityId_(entityId) {
  Init();
}

tEntityIndexesDescr::tEntityIndexesDescr(int32_t entityId, tDataModel* model)
    : tDalvoTableDescr(model_table(model, kDdIdx), "DDIDXNAM", "I_ENTITY", entityId),
      model_(model),
      entityId_(entityId) {
  Init();
}

// The lock is set only after the tag is selected; SeekOnNameTag has to lift it for its own tag
// change.
void tEntityIndexesDescr::Init() {
  model_->AddRef();
  if (entityId_ == 0) {  // all indexes of the model, in identifier order
    UseBaseFilter();
    tTableDescr::SelectTag("DDIDXID");
    tagLocked = true;
  }
}

tEntityIndexesDescr::~tEntityIndexesDescr() {
  model_->Release();
}

tDescriptor* tEntityIndexesDescr::GetItem(int32_t record) {
  if (record < 0) return nullptr;
  return new tIndexDescr(model_, record);
}

tTableDescr* tEntityIndexesDescr::GetSiblings(int32_t record) {
  const int32_t entity = tSubStr(row_text(this, record, "I_ENTITY")).ToLong();
  return new tEntityIndexesDescr(model_, entity);
}

// Identifiers are searched only in the set of all indexes; a set for one entity answers -1 even
// for an index it contains.
int32_t tEntityIndexesDescr::FindId(int32_t identifier) {
  if (entityId_ != 0) return -1;
  return tDalvoTableDescr::FindId(identifier);
}

int32_t tEntityIndexesDescr::Append() {
  if (!identifier_available(model_, ID_IDX, kIdentifierKeyLimit)) return -1;
  // Read before the row is appended, so the new row cannot count itself: a highest NUMBER of 4
  // gives the new index 5.
  const int32_t highest = tSubStr(tString(GetLastFieldValue("DDIDXENN", "NUMBER", true)).Trim()).ToLong();
  const int32_t record = t1toManyDescr::Append();
  if (record <= 0) return -1;
  int32_t entity = 0;
  {
    tRef<tIndexDescr> index(new tIndexDescr(model_, record));
    model_->SetChanged();
    index->PutFieldLong(model_->NewId(ID_IDX), index->FindText("IDENTIFIER"));
    index->PutFieldLong(highest + 1, index->FindText("NUMBER"));
    index->PutField("F", index->FindText("P_INDEX"));
    entity = index->GetEntityId();
  }
  if (model_->GetAgent() != nullptr) model_->GetAgent()->OnEntityChanged(entity);
  return record;
}

bool tEntityIndexesDescr::DeleteAt(int32_t record) {
  int32_t entity = 0;
  int32_t identifier = 0;
  {
    // The entity and identifier are read while the row still exists, because the agent needs them
    // after the deletion. The block also ends the index object before its row goes.
    tRef<tIndexDescr> index(new tIndexDescr(model_, record));
    model_->SetChanged();
    entity = index->GetEntityId();
    identifier = index->GetId();
    index->ClearReferences();
  }
  const bool deleted = tDalvoTableDescr::DeleteAt(record);
  if (deleted) {
    if (tErdAgent* agent = erd_agent_of(model_)) agent->OnIndexDeleted(identifier, entity);
  }
  return deleted;
}

// The seek may land on another name, so callers check the row themselves. The tag and lock are put
// back whether or not the seek succeeds, and any pending error is dropped.
int32_t tEntityIndexesDescr::SeekOnNameTag(const tStr& key) {
  tXbTag* previous = GetTag();
  const bool lock = tagLocked;
  tagLocked = false;
  int32_t record = -1;
  if (tTableDescr::SelectTag(entityId_ != 0 ? "DDIDXNAM" : "DDIDXNMT")) record = SeekText(key);
  SetTag(previous);
  tagLocked = lock;
  last_error().Take();
  return record;
}

int32_t tEntityIndexesDescr::FindName(const tStr& name) {
  const tString key = upper_trimmed(name);
  const int32_t record = SeekOnNameTag(key);
  if (record <= 0) return -1;
  return upper_trimmed(row_text(this, record, "NAME")) == key ? record : -1;
}

int32_t tEntityIndexesDescr::FindPrimaryByName(const tStr& name) {
  const tString key = upper_trimmed(name);
  int32_t record = SeekOnNameTag(key);
  if (record <= 0 || !(upper_trimmed(row_text(this, record, "NAME")) == key)) return -1;
  // From the found index on, in the set's own order, while the name stays the same.
  for (; record > 0; record = Skip(record, 1)) {
    if (!(upper_trimmed(row_text(this, record, "NAME")) == key)) break;
    if (upper_trimmed(row_text(this, record, "P_INDEX")).Str()[0] == 'T') return record;
  }
  last_error().Take();
  return -1;
}

int32_t tEntityIndexesDescr::FindNameAndTag(const tStr& name, const tStr& tag) {
  const tString wantedName = upper_trimmed(name);
  const tString wantedTag = upper_trimmed(tag);
  std::string key = tString(tString(name).Upper()).Str();
  // The tag has to start at a fixed offset: a name of 6 characters gets 122 spaces, and a longer
  // name is cut to the width.
  key.resize(kIndexNameKeyWidth, ' ');
  key += tString(tString(tag).Upper()).Str();
  const int32_t record = SeekOnNameTag(key.c_str());
  if (record <= 0) return -1;
  if (!(upper_trimmed(row_text(this, record, "NAME")) == wantedName)) return -1;
  if (!(upper_trimmed(row_text(this, record, "TAG")) == wantedTag)) return -1;
  return record;
}

tTmpStr tEntityIndexesDescr::UniqueDbmsName(const tStr& name, const tStr& dbms) {
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  const int32_t maximum = dbmses != nullptr ? dbmses->GetIndexNameLen(dbms) : 0;
  return unique_counted_name(name, name, maximum,
                             [this](const tStr& candidate) { return FindName(candidate) > 0; });
}

// A tag that is free is returned unchanged. A taken "CUSTOMERID" becomes "CUSTOMERI0", then
// "CUSTOMERI1", and at counter 10 "CUSTOMER10", since the cut leaves room for the digits within 10
// bytes. A short tag grows instead: "AB", "AB0", "AB01".
tTmpStr tEntityIndexesDescr::UniqueTag(const tStr& name, const tStr& tag) {
  // Each step cuts the previous candidate, not the given tag.
  tString candidate(tag);
  for (int32_t counter = 0; counter <= 99 && FindNameAndTag(name, candidate) > 0; ++counter) {
    const std::string digits = std::to_string(counter);
    candidate =
        tString(cut_to_bytes(candidate, 10 - static_cast<int32_t>(digits.size()))).Concat(digits.c_str());
  }
  return candidate;
}

// Matches without regard to case or surrounding blanks, and only within this set, so a set for one
// entity leaves other entities' indexes alone.
void tEntityIndexesDescr::RenameIndexesNamed(const tStr& oldName, const tStr& newName) {
  const tString key = upper_trimmed(oldName);
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    if (!(upper_trimmed(row_text(this, record, "NAME")) == key)) continue;
    tRef<tIndexDescr> index(new tIndexDescr(model_, record));
    index->PutField(newName, index->FindText("NAME"));
  }
  last_error().Take();
}

void tEntityIndexesDescr::RepairBrokenIndexes() {
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    if (row_text(this, record, "IDX_BREAK").Str()[0] != 'T' ||
        row_text(this, record, "EXP_BUILD").Str()[0] != 'T')
      continue;
    tRef<tIndexDescr> index(new tIndexDescr(model_, record));
    index->ReparseKey();
    // Cleared only after the key was parsed again, so the next call passes over this index. Broken
    // indexes whose EXP_BUILD is not T are skipped and keep their mark.
    index->PutField("F", index->FindText("IDX_BREAK"));
  }
  last_error().Take();
}
