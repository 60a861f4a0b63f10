/*
 * Supplies the shared behaviour of dictionary table sets: a lock on the current tag, default
 * look-ups for derived classes to replace, and dense numbering of siblings. DeleteAt obtains the
 * sibling set, deletes the record and lets Renumber close the gap. Renumber also moves a record,
 * by working out the complete order before it writes any number.
 */
#include "dictionary/core/dalvo_table_descr.h"

#include <vector>

#include "platform/xbase/table.h"

tDalvoTableDescr::tDalvoTableDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField,
                                   int32_t parentKey)
    : t1toManyDescr(table, tagName, keyField, parentKey) {}

tDalvoTableDescr::tDalvoTableDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField,
                                   const tStr& parentKey)
    : t1toManyDescr(table, tagName, keyField, parentKey) {}

tDalvoTableDescr::tDalvoTableDescr(tTableDescr* table, const tStr& tagName, const tStr& keyField,
                                   const tStr& lower, const tStr& upper)
    : t1toManyDescr(table, tagName, keyField, lower, upper) {}

bool tDalvoTableDescr::SelectTag(const tStr& tagName) {
  if (tagLocked) return false;
  return tTableDescr::SelectTag(tagName);
}

tTableDescr* tDalvoTableDescr::GetSiblings(int32_t /*record*/) {
  return this;
}

int32_t tDalvoTableDescr::FindName(const tStr& /*name*/) {
  return -1;
}

int32_t tDalvoTableDescr::FindId(int32_t identifier) {
  return SeekNumber(identifier);
}

tStringX* tDalvoTableDescr::UniqueName(const tStr& name) {
  return new tStringX(name);
}

bool tDalvoTableDescr::DeleteAt(int32_t record) {
  tRef<tTableDescr> siblings;
  // Asked for before the delete, while an override can still read the record to find its parent.
  if (renumbering) siblings.Reset(GetSiblings(record));
  const bool deleted = tTableDescr::DeleteAt(record);
  if (deleted && siblings) {
    tDalvoTableDescr* set = siblings.Get() == this ? this : dynamic_cast<tDalvoTableDescr*>(siblings.Get());
    // Record -1 means that nothing moves and only the gap closes: after 2 is deleted from 1, 2, 3,
    // the remaining 1, 3 become 1, 2.
    if (set != nullptr) set->Renumber(set->FieldNumber("NUMBER"), -1, -1);
  }
  return deleted;
}

void tDalvoTableDescr::Renumber(int32_t numberField, int32_t record, int32_t position) {
  tRef<tTableDescr> hold(this);
  auto number_of = [&](int32_t rec) {
    int32_t value = 0;
    tRef<tDescriptor> row(GetItem(rec));
    if (!row || !row->GetFieldLong(value, numberField)) value = 0;
    return value;
  };
  bool placed = record < 1;
  const int32_t current = placed ? 0 : number_of(record);
  int32_t target = position < 1 ? 1 : position;
  // The moved record leaves a gap before its target. Moving B to 3 in A1 B2 C3 D4 raises the
  // target to 4, so B goes in before D and the order is A, C, B, D. Moving D to 2 needs no
  // correction.
  if (current != 0 && current < target) ++target;  // a move towards the end

  // Collected in full before the first write, since changing numbers during the walk could disturb
  // an order that depends on them.
  std::vector<int32_t> order;
  auto add_once = [&order](int32_t rec) {
    for (int32_t seen : order) {
      if (seen == rec) return;
    }
    order.push_back(rec);
  };
  for (int32_t rec = First(); rec > 0; rec = Skip(rec, 1)) {
    // A record just deleted (still in the walk while deleted records show) takes no place.
    if (Go(rec) == 0 && GetBaseHandle() != nullptr && GetBaseHandle()->IsDeleted()) continue;
    const int32_t value = number_of(rec);
    if (value == 0) continue;  // unnumbered records keep 0
    if (!placed && value >= target) {
      add_once(record);
      placed = true;
    }
    if (rec != record) add_once(rec);
  }
  // Reached when no number is as high as the target, as with a position past the end or a set
  // without numbered records.
  if (!placed) add_once(record);

  int32_t place = 1;
  for (int32_t rec : order) {
    // Records already in place are not written.
    if (number_of(rec) != place) {
      tRef<tDescriptor> row(GetItem(rec));
      if (row) row->PutFieldLong(place, numberField);
    }
    ++place;
  }
}
