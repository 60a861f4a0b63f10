/*
 * Manages table spaces and storage entries, which share the table DDTSP and are told apart by the
 * letter in TYPE. That letter decides which reference field, which tag and which agent notice
 * apply to an entry. kTspUsers is the common list of referring tables: IsUsed searches it for
 * references and DeleteAt clears them through it. Lookups by identifier go over all entries, while
 * lookups by name need a set limited to one type.
 */
#include "dictionary/objects/table_space_descr.h"

#include "dictionary/notices/agent_of.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"

namespace {

// The tables that refer to entries, with their tags on I_TSPACE and on I_STORAGE.
struct tTspUser {
  int32_t table;
  const char* spaceTag;
  const char* storageTag;
};
// A table that gains I_TSPACE and I_STORAGE must be added here; otherwise IsUsed overlooks its
// references and DeleteAt leaves them standing.
constexpr tTspUser kTspUsers[] = {
    {1, "DDENTSPC", "DDENTSTG"}, {5, "DDIDXSPC", "DDIDXSTG"}, {19, "DDAKSPC", "DDAKSTG"}};

const char* reference_field(bool tableSpace) {
  return tableSpace ? "I_TSPACE" : "I_STORAGE";
}

}  // namespace

tTspDescr::tTspDescr(tDataModel* model, int32_t record) : tObjectRecordDescr(model, kDdTsp, record) {}

bool tTspDescr::PutField(const tStr& text, int32_t field) {
  if (!tRecordDescr::PutField(text, field)) return false;
  if (IsField(field, "NAME")) {
    if (tErdAgent* agent = erd_agent_of(GetModel())) {
      // TYPE is read from the row, so a new entry needs its TYPE written before its NAME for the
      // agent to get the matching notice.
      if (Text("TYPE").Str()[0] == 'G') {
        agent->OnStorageChanged(GetIdentifier(), text);
      } else {
        agent->OnTableSpaceChanged(GetIdentifier(), text);
      }
    }
  }
  return true;
}

bool tTspDescr::IsUsed() {
  const bool tableSpace = IsTableSpace();
  const int32_t identifier = GetIdentifier();
  for (const tTspUser& user : kTspUsers) {
    tTableDescr* table = object_table_of(GetModel(), user.table);
    if (table == nullptr) continue;
    // A plain clone: the entity and index tables' tag locks do not reach it.
    tRef<tTableDescr> rows(new tTableDescr(table));
    // The tag must fit the entry's type, because the seek compares the identifier with the key of
    // that tag. One hit in one table is enough to end the search.
    if (rows->SelectTag(tableSpace ? user.spaceTag : user.storageTag) &&
        rows->SeekNumber(static_cast<double>(identifier)) > 0) {
      last_error().Take();
      return true;
    }
  }
  last_error().Take();
  return false;
}

tTspsDescr::tTspsDescr(tDataModel* model, const tStr& type)
    : tObjectTableDescr(model, kDdTsp, "DDTSPTYP", "TYPE", type, "DDTSPID", "DDTSPNAM") {}

tDescriptor* tTspsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tTspDescr(GetModel(), record);
}

int32_t tTspsDescr::Append() {
  return AppendObject({.idKind = ID_TSP});
}

bool tTspsDescr::DeleteAt(int32_t record) {
  tRef<tDescriptor> row(GetItem(record));
  const int32_t identifier = row ? object_long(row.Get(), "IDENTIFIER") : 0;
  // The type is read before the deletion, since it chooses both the field to clear and the notice
  // to send.
  const char type = row ? object_text(row.Get(), "TYPE").Str()[0] : '\0';
  if (!tDalvoTableDescr::DeleteAt(record)) return false;
  ClearIdNameList();
  for (const tTspUser& user : kTspUsers)
    clear_object_references(GetModel(), user.table, reference_field(type == 'P'), identifier);
  if (tErdAgent* agent = erd_agent_of(GetModel())) {
    if (type == 'G') {
      agent->OnStorageDeleted(identifier);
    } else {
      agent->OnTableSpaceDeleted(identifier);
    }
  }
  return true;
}

int32_t tTspsDescr::FindName(const tStr& name) {
  return InKeyMode() ? find_object_name(this, NameTag(), name, "NAME") : -1;
}

int32_t tTspsDescr::FindId(int32_t identifier) {
  tTableDescr* all = GetModel() != nullptr ? GetModel()->GetTspsDescr() : nullptr;
  if (all == nullptr) return -1;
  // The seek runs on a clone, so selecting DDTSPID changes neither the tag nor the position of the
  // model's shared set.
  tRef<tTableDescr> rows(new tTableDescr(all));
  int32_t record = -1;
  // Without the table or the tag the answer is -1; otherwise it is whatever the seek returns, so
  // test for a record above 0.
  if (rows->SelectTag("DDTSPID")) record = rows->SeekNumber(static_cast<double>(identifier));
  last_error().Take();
  return record;
}
