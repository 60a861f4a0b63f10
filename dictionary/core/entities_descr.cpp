/*
 * Presents a model's entities as a table set and searches them by name, title or attached source.
 * The set stays on its identifier tag: its own lock refuses SelectTag, and the finders go round it
 * through tTableDescr::SelectTag, then restore the previous tag. List building and the bulk
 * defaults walk the set with First and Skip. tEntityRowDescr overrides that navigation so that the
 * same set shows a single entity.
 */
#include "dictionary/core/entities_descr.h"

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "resources/res_ids.h"

int32_t find_view_by_name(tDataModel* model, const tStr& name) {
  tTableDescr* views = model->GetLogViewsDescr();
  if (views == nullptr) return -1;
  // The tag change and the seek are made on a separate descriptor over the views' table.
  tRef<tTableDescr> seek(new tTableDescr(views));
  const tString key = upper_trimmed(name);
  int32_t record = -1;
  if (seek->SelectTag("DDLVWNAM")) record = seek->SeekText(key);
  if (record > 0) {
    tRef<tDescriptor> row(seek->GetItem(record));
    tString value;
    // The row found must match in full: a seek for "ORDER" that lands on "ORDERS" counts as not
    // found.
    if (!row || !row->GetField(value, row->FindText("V_NAME")) || !(upper_trimmed(value) == key)) record = -1;
  }
  // Takes away an error left by an unsuccessful seek, so that later code does not meet it.
  last_error().Take();
  return record;
}

tEntitiesDescr::tEntitiesDescr(tDataModel* model)
    : tDalvoTableDescr(model_table(model, kDdEnt), "DDENTID", "", tStr("")), model_(model) {
  model_->AddRef();
  // Must come before the lock is set, and names the base method because the override would refuse
  // once locked.
  tTableDescr::SelectTag("DDENTID");
  ownTagLock_ = true;
  UseBaseFilter();
}

tEntitiesDescr::~tEntitiesDescr() {
  model_->Release();
}

int32_t tEntitiesDescr::Append() {
  return tTableDescr::Append();
}

tDescriptor* tEntitiesDescr::GetItem(int32_t record) {
  // Record 0 is allowed and gives an entity over no row; only negative records give null.
  if (record < 0) return nullptr;
  return new tEntityDescr(record, model_);
}

bool tEntitiesDescr::SelectTag(const tStr& tagName) {
  if (ownTagLock_) return false;
  return tTableDescr::SelectTag(tagName);
}

int32_t tEntitiesDescr::FindName(const tStr& name) {
  tXbTag* previous = GetTag();
  const tString given = tString(name).Upper();
  int32_t record = -1;
  if (tTableDescr::SelectTag("DDENTNAM")) record = SeekText(upper_trimmed(name));
  if (record > 0) {
    // The stored name must be the given one over the given length: trailing blanks of the given
    // name do not matter, a stored name that only begins with it does not count.
    tRef<tEntityDescr> entity(new tEntityDescr(record, model_));
    const tString stored = tString(entity->GetName()).Upper();
    const tString wanted = tString(given.TrimRight());
    if (!(stored == wanted)) record = -1;
  }
  // Restored whether or not a record was found: walks follow the current tag, and tEntityRowDescr
  // seeks identifiers on it.
  SetTag(previous);
  last_error().Take();
  return record > 0 ? record : -1;
}

int32_t tEntitiesDescr::FindTitle(const tStr& title) {
  tXbTag* previous = GetTag();
  const tString key = upper_trimmed(title);
  int32_t record = -1;
  if (tTableDescr::SelectTag("DDENTTIT")) record = SeekText(key);
  if (record > 0) {
    tRef<tEntityDescr> entity(new tEntityDescr(record, model_));
    if (!(tString(entity->GetTitle()).Upper() == key)) record = -1;
  }
  SetTag(previous);
  last_error().Take();
  return record > 0 ? record : -1;
}

// Compares record by record in the set's current order and returns the first entity that matches
// on both connection and source table.
int32_t tEntitiesDescr::FindAttached(const tStr& connection, const tStr& sourceTable) {
  const tString wantedConnection = upper_trimmed(connection);
  const tString wantedSource = upper_trimmed(sourceTable);
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tEntityDescr> entity(new tEntityDescr(record, model_));
    if (entity->GetConnect() == wantedConnection && tString(entity->GetSourceTable()).Upper() == wantedSource)
      return record;
  }
  last_error().Take();
  return -1;
}

tTmpStr tEntitiesDescr::UniqueDbmsName(const tStr& name, const tStr& dbms) {
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  const int32_t maximum = dbmses != nullptr ? dbmses->GetEntNameLen(dbms) : 0;
  // A candidate is taken if an entity or a view already bears it, so a new entity name never
  // equals a view's name.
  return unique_counted_name(name, name, maximum, [this](const tStr& candidate) {
    return FindName(candidate) > 0 || find_view_by_name(model_, candidate) > 0;
  });
}

tTmpStr tEntitiesDescr::UniqueTitle(const tStr& title) {
  return unique_counted_name(title, title, 0,
                             [this](const tStr& candidate) { return FindTitle(candidate) > 0; });
}

const tString& tEntitiesDescr::GetIdNameList() {
  // Built once and then returned as stored until idNameList_ is empty again. Each entity adds its
  // identifier padded to five places and its title, so 42 with "Customer" adds "   42|Customer|"
  // after the entry for none.
  if (idNameList_.IsEmpty()) {
    tString list = tString("0|").Concat(tResStr(IDS_CHOICE_NONE)).Concat("|");
    for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
      tRef<tEntityDescr> entity(new tEntityDescr(record, model_));
      list = list.Concat(
          format_string("%5ld|%s|", static_cast<long>(entity->GetId()), entity->GetTitle().Str()));
    }
    last_error().Take();
    idNameList_ = list;
  }
  return idNameList_;
}

void tEntitiesDescr::ApplyPrimaryIndexDefault() {
  bool handled = false;
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tEntityDescr> entity(new tEntityDescr(record, model_));
    if (entity->FieldText("PRIM_INDEX") == tStr("D")) {
      entity->RebuildPrimaryIndex();
      // Written again after the rebuild, so the field holds "D" whatever the rebuild put there.
      entity->PutField("D", entity->FindText("PRIM_INDEX"));
      handled = true;
    }
  }
  last_error().Take();
  // Applied once after the whole walk, and only if at least one index was rebuilt.
  if (handled && model_->GetAgent() != nullptr) model_->GetAgent()->ApplyChanges();
}

void tEntitiesDescr::FillVfpTitles() {
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tEntityDescr> entity(new tEntityDescr(record, model_));
    // Only empty titles are filled, so an existing one is kept and a second run changes nothing
    // more.
    if (entity->FieldText("VFP_TITLE").IsEmpty())
      entity->PutField(entity->GetTitle(), entity->FindText("VFP_TITLE"));
  }
  last_error().Take();
}

// ---- tEntityRowDescr

tEntityRowDescr::tEntityRowDescr(tDataModel* model, int32_t entityId)
    : tEntitiesDescr(model), entityId_(entityId) {}

// Seeks afresh on each call instead of keeping the record number, and gives -1 for an identifier
// that is not positive or not found.
int32_t tEntityRowDescr::Row() {
  if (entityId_ <= 0) return -1;
  const int32_t record = tTableDescr::SeekNumber(static_cast<double>(entityId_));
  last_error().Take();
  return record > 0 ? record : -1;
}

int32_t tEntityRowDescr::Count() {
  return Row() > 0 ? 1 : 0;
}

int32_t tEntityRowDescr::First() {
  return Row();
}

int32_t tEntityRowDescr::Last() {
  return Row();
}

// Only a skip of 0 from the row itself stays on it. Skip(record, 1) gives -1, so the usual First
// and Skip loop runs exactly once.
int32_t tEntityRowDescr::Skip(int32_t record, int32_t count) {
  const int32_t row = Row();
  return count == 0 && record > 0 && record == row ? row : -1;
}

int32_t tEntityRowDescr::SkipBack(int32_t record, int32_t count) {
  return Skip(record, count);
}

// Every ratio leads to the one row, or to -1 when it does not exist.
int32_t tEntityRowDescr::PosFromRatio(float) {
  return Row();
}

float tEntityRowDescr::RatioFromPos(int32_t) {
  return 0.0f;
}
