/*
 * Keeps the available and selected fields of one Delphi module entry as two lists in memory and
 * carries changes to them into the model. Fill chooses the entry and loads both lists; the other
 * methods work on that entry and do nothing useful until it has succeeded. They take list
 * positions counted from 0, open a fresh descriptor and find the row by its identifier, since
 * record numbers do not last across deletions. Move is the exception: it changes only the list and
 * sets orderChanged_, and WriteOrder stores the sequence later. Fill and both removals call
 * WriteOrder themselves; the destructor does not.
 */
#include "delphi/field_selection.h"

#include <algorithm>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/num_list.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

namespace {

constexpr int kIdWidth = 5;  // the identifier part of the DDPFLTFL key

// The record of an identifier within a set, or -1.
int32_t find_identifier(tTableDescr* set, int32_t identifier) {
  // Identifier 0 means none and is never searched for, so a row without an identifier cannot
  // match. Records count from 1, which is why callers may test for a result of 0 or less.
  if (set == nullptr || identifier == 0) return -1;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(set->GetItem(record));
    if (row && object_long(row.Get(), "IDENTIFIER") == identifier) return record;
  }
  return -1;
}

tTmpStr trimmed(const tStr& text) {
  // Works on a copy because the argument is constant.
  tString copy(text);
  return tTmpStr(copy.Trim());
}

}  // namespace

tDelphiFieldSelection::tDelphiFieldSelection(tDataModel* model, int32_t moduleId)
    : model_(model), moduleId_(moduleId) {
  if (model_ != nullptr) model_->AddRef();
  if (model_ == nullptr) return;
  // Decides whether fields that are not physical are offered by Fill; without a descriptor of the
  // DBMSs the member keeps its initial value.
  if (tDbmsesDescr* dbmses = model_->GetDbmsesDescr())
    virtualFields_ = dbmses->SupportsVirtual(model_->GetSetting("DBMS"));
  LoadEntries();
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model_, moduleId_));
  for (int32_t record = entries->First(); record > 0; record = entries->Skip(record, 1)) {
    tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
    // Entries marked as showing all fields get their missing field entries here, before Fill can
    // read any of them, so fields new in the source appear as selected rather than as available.
    if (entry && entry->IsAllFields()) entry->AddMissingFields();
  }
  last_error().Take();
}

tDelphiFieldSelection::~tDelphiFieldSelection() {
  if (model_ != nullptr) model_->Release();
}

// Builds the list sorted by name without regard to case, by inserting each entry at its place.
// Because upper_bound goes past equal names, entries named alike keep the order in which the
// descriptor gave them.
void tDelphiFieldSelection::LoadEntries() {
  entries_.clear();
  if (model_ == nullptr) return;
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model_, moduleId_));
  for (int32_t record = entries->First(); record > 0; record = entries->Skip(record, 1)) {
    tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
    if (!entry) continue;
    tItem item{trimmed(entry->GetName()), entry->GetIdentifier()};
    const auto at = std::upper_bound(
        entries_.begin(), entries_.end(), item,
        [](const tItem& a, const tItem& b) { return a.text.Upper().Compare(b.text.Upper()) < 0; });
    entries_.insert(at, item);
  }
  last_error().Take();
}

// Gives an index from 0, or -1 for an entry that is not in this module's list.
int32_t tDelphiFieldSelection::EntryPosition(int32_t entryId) const {
  for (size_t index = 0; index < entries_.size(); ++index)
    if (entries_[index].id == entryId) return static_cast<int32_t>(index);
  return -1;
}

void tDelphiFieldSelection::Fill(int32_t entryId) {
  // A pending reorder must be stored while entryId_ and selected_ still describe the previous
  // entry; after the clearing below its sequence would be lost.
  WriteOrder();
  available_.clear();
  selected_.clear();
  // Stays 0 if any check below fails, and with it at 0 the methods that change the selection
  // refuse to work.
  entryId_ = 0;
  query_ = false;
  if (model_ == nullptr || EntryPosition(entryId) < 0) return;
  tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model_, 0));
  const int32_t entryRecord = find_identifier(all.Get(), entryId);
  if (entryRecord <= 0) return;
  tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(all->GetItem(entryRecord)));
  entryId_ = entryId;
  // Type 1 is a query, whose source fields come from a view; for other types they come from an
  // entity.
  query_ = entry->GetType() == 1;

  tRef<tDelphiFieldsDescr> fields(entry->GetFields());
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
    // The identifier kept is that of the field entry, whereas available_ holds identifiers of
    // source fields. The two must not be mixed up when an item changes lists.
    if (field) selected_.push_back({SelectedText(field->GetIdentifier()), field->GetIdentifier()});
  }

  // Each source field once: those this entry has no field entry of yet.
  fields->SelectTag("DDPFLTFL");
  // Relies on the index tag selected just before: the source field's identifier, written five
  // characters wide, is sought as the key. The tag is switched only after the loop above, which
  // must see the entries in their own order.
  const auto taken = [&fields](int32_t fieldId) {
    return fields->SeekText(tString(static_cast<long>(fieldId), kIdWidth)) > 0;
  };
  tRef<tTableDescr> sources(
      query_ ? static_cast<tTableDescr*>(model_->NewViewFieldsDescr(entry->GetEntityId(), nullptr))
             : static_cast<tTableDescr*>(model_->NewEntityFieldsDescr(entry->GetEntityId())));
  if (sources) {
    for (int32_t record = sources->First(); record > 0; record = sources->Skip(record, 1)) {
      tRef<tDescriptor> source(sources->GetItem(record));
      if (!source) continue;
      // Testing query_ first matters: only rows of an entity are cast to tFieldDescr, never those
      // of a view. For a table, fields that are not physical are left out when the DBMS does not
      // support virtual ones.
      if (!query_ && !virtualFields_ && !static_cast<tFieldDescr*>(source.Get())->IsPhysical()) continue;
      const int32_t fieldId = object_long(source.Get(), "IDENTIFIER");
      if (taken(fieldId)) continue;
      available_.push_back({trimmed(object_text(source.Get(), "NAME")), fieldId});
    }
  }
  last_error().Take();
}

// Builds the text shown for a field entry: its effective name, and for a lookup the name of the
// looked-up entry before it. A lookup of CityName in the entry Cities reads "Cities.CityName"; if
// that entry is not found, the plain name stands alone.
tTmpStr tDelphiFieldSelection::SelectedText(int32_t fieldEntryId) {
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  const int32_t at = find_identifier(fields.Get(), fieldEntryId);
  if (at <= 0) return tTmpStr();
  tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(at)));
  tString text = trimmed(field->GetEffectiveName());
  if (field->GetLookupId() != 0) {
    // Opened with 0 instead of moduleId_, so the search for the looked-up entry is not tied to
    // this module.
    tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model_, 0));
    const int32_t lookedUp = find_identifier(all.Get(), field->GetLookupTableId());
    if (lookedUp > 0) {
      tRef<tDescriptor> entry(all->GetItem(lookedUp));
      tString prefixed = trimmed(object_text(entry.Get(), "NAME"));
      prefixed += tStr(".");
      prefixed += text;
      text = prefixed;
    }
  }
  return tTmpStr(text);
}

// An empty position such as -1 is refused as well, and so is every position while no entry is
// loaded.
bool tDelphiFieldSelection::ValidSelected(int32_t position) const {
  return entryId_ != 0 && position >= 0 && position < static_cast<int32_t>(selected_.size());
}

// Once the user has changed the selection, the entry may no longer count as showing all fields.
// With the flag left on, the constructor would add removed fields again the next time a selection
// is made for the module.
void tDelphiFieldSelection::WriteAllFieldsOff() {
  tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model_, 0));
  const int32_t record = find_identifier(all.Get(), entryId_);
  if (record <= 0) return;
  tRef<tDescriptor> entry(all->GetItem(record));
  entry->PutField("F", entry->FindText("ALL_FIELDS"));
  last_error().Take();
}

// Creates a field entry and ties it to its source field through I_FIELD. Returns the new entry's
// identifier, or 0 when no record could be appended.
int32_t tDelphiFieldSelection::AppendFieldEntry(int32_t fieldId) {
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  const int32_t record = fields->Append();
  if (record <= 0) {
    last_error().Take();
    return 0;
  }
  tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
  field->PutFieldLong(fieldId, field->FindText("I_FIELD"));
  last_error().Take();
  return field->GetIdentifier();
}

// Returns the position to select next in the available list. With 4 items, adding index 1 gives 1,
// the item that moved up, and adding index 3 gives 2. The result -1 stands both for a failed add
// and for a list that is now empty.
int32_t tDelphiFieldSelection::Add(int32_t position) {
  if (entryId_ == 0 || position < 0 || position >= static_cast<int32_t>(available_.size())) return -1;
  // A copy, because the item is still needed for selected_ and the original is erased from
  // available_.
  const tItem item = available_[static_cast<size_t>(position)];
  const int32_t identifier = AppendFieldEntry(item.id);
  if (identifier == 0) return -1;
  selected_.push_back({item.text, identifier});
  available_.erase(available_.begin() + position);
  WriteAllFieldsOff();
  if (available_.empty()) return -1;
  return std::min(position, static_cast<int32_t>(available_.size()) - 1);
}

void tDelphiFieldSelection::AddAll() {
  if (entryId_ == 0) return;
  std::vector<tItem> left;
  for (const tItem& item : available_) {
    const int32_t identifier = AppendFieldEntry(item.id);
    if (identifier != 0)
      selected_.push_back({item.text, identifier});
    else
      left.push_back(item);  // kept on offer: no field entry was made for it
  }
  // Normally empty; the items that failed keep their relative order.
  available_ = left;
  WriteAllFieldsOff();
}

// Deletes the field entry from the model, then brings the lists into line. Returns the position to
// select next: removing index 2 of 3 gives 1, removing index 0 gives 0, and -1 means nothing is
// left or the position was invalid.
int32_t tDelphiFieldSelection::Remove(int32_t position) {
  if (!ValidSelected(position)) return -1;
  const tItem item = selected_[static_cast<size_t>(position)];
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  const int32_t record = find_identifier(fields.Get(), item.id);
  int32_t fieldId = 0;
  int32_t lookupId = 0;
  if (record > 0) {
    tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
    // Both ids are read before the deletion, as they decide below whether the field goes back on
    // offer. If the row is already gone they stay 0 and the item just leaves the list.
    fieldId = field->GetFieldId();
    lookupId = field->GetLookupId();
    if (!fields->DeleteAt(record)) {
      last_error().Take();
      return position;  // still there: the lists stay as they are
    }
  }
  // A lookup has no place among the entry's own source fields, so it disappears instead of
  // becoming available. Other fields are appended at the end, not at their former place.
  if (lookupId == 0 && fieldId != 0) available_.push_back({item.text, fieldId});
  selected_.erase(selected_.begin() + position);
  // The deletion renumbered the others; a reorder not written yet is written with it.
  orderChanged_ = true;
  WriteOrder();
  WriteAllFieldsOff();
  last_error().Take();
  if (selected_.empty()) return -1;
  return std::min(position, static_cast<int32_t>(selected_.size()) - 1);
}

void tDelphiFieldSelection::RemoveAll() {
  if (entryId_ == 0) return;
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  std::vector<tItem> kept;
  for (const tItem& item : selected_) {
    // Searched again for each item, since earlier deletions in this loop may have changed the
    // record numbers.
    const int32_t record = find_identifier(fields.Get(), item.id);
    if (record <= 0) continue;
    tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
    const int32_t fieldId = field->GetFieldId();
    const bool lookup = field->GetLookupId() != 0;
    // An entry that cannot be deleted stays selected, and the loop goes on with the rest.
    if (!fields->DeleteAt(record)) {
      kept.push_back(item);
      continue;
    }
    if (!lookup && fieldId != 0) available_.push_back({item.text, fieldId});
  }
  selected_ = kept;
  // With nothing kept there is no order left to write, and a pending reorder lapses too.
  orderChanged_ = !kept.empty();
  WriteOrder();
  WriteAllFieldsOff();
  last_error().Take();
}

// The target is the index the item has afterwards, with no correction for moving down: from A B C
// D, moving 0 to 2 first leaves B C D and then gives B C A D. Only the list changes here.
void tDelphiFieldSelection::Move(int32_t from, int32_t to) {
  const int32_t count = static_cast<int32_t>(selected_.size());
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  const tItem item = selected_[static_cast<size_t>(from)];
  selected_.erase(selected_.begin() + from);
  selected_.insert(selected_.begin() + to, item);
  orderChanged_ = true;
}

void tDelphiFieldSelection::WriteOrder() {
  if (!orderChanged_) return;
  // Cleared before the write, so each change of order is written at most once, even if there is no
  // entry to write it to.
  orderChanged_ = false;
  if (entryId_ == 0) return;
  tNumList order(false);
  for (const tItem& item : selected_) order.Push(item.id);
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  fields->ApplyOrder(order);
}

// Reads the model each time instead of a cached flag, so a change made elsewhere is seen. An
// invalid position or a vanished row gives false, as in the two queries below.
bool tDelphiFieldSelection::IsLookup(int32_t position) {
  if (!ValidSelected(position)) return false;
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  const int32_t record = find_identifier(fields.Get(), selected_[static_cast<size_t>(position)].id);
  if (record <= 0) return false;
  tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
  return field->GetLookupId() != 0;
}

bool tDelphiFieldSelection::IsReadOnly(int32_t position) {
  if (!ValidSelected(position)) return false;
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  const int32_t record = find_identifier(fields.Get(), selected_[static_cast<size_t>(position)].id);
  if (record <= 0) return false;
  tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
  return field->IsReadOnly();
}

bool tDelphiFieldSelection::IsVisible(int32_t position) {
  if (!ValidSelected(position)) return false;
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  const int32_t record = find_identifier(fields.Get(), selected_[static_cast<size_t>(position)].id);
  if (record <= 0) return false;
  tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
  return field->IsVisible();
}

// The caller names the column of the field entry to set, so one method serves every flag; values
// are stored as "T" or "F".
void tDelphiFieldSelection::SetFlag(int32_t position, const char* field, bool on) {
  if (!ValidSelected(position)) return;
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  const int32_t record = find_identifier(fields.Get(), selected_[static_cast<size_t>(position)].id);
  if (record <= 0) return;
  tRef<tDescriptor> row(fields->GetItem(record));
  row->PutField(on ? "T" : "F", row->FindText(field));
  last_error().Take();
}

tTmpStr tDelphiFieldSelection::RenameStart(int32_t position) {
  if (!ValidSelected(position)) return tTmpStr();
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  const int32_t record = find_identifier(fields.Get(), selected_[static_cast<size_t>(position)].id);
  if (record <= 0) return tTmpStr();
  tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
  // The entry's own name, not the effective one and without the prefix that the list shows.
  return trimmed(field->GetName());
}

tTmpStr tDelphiFieldSelection::RenamePrefix(int32_t position) {
  if (!ValidSelected(position)) return tTmpStr();
  const tString& text = selected_[static_cast<size_t>(position)].text;
  const int32_t dot = text.FindChar('.');
  // Keeps the dot: "Cities.CityName" has it at index 6, so the first 7 characters, "Cities.", are
  // returned.
  return dot < 0 ? tTmpStr() : tTmpStr(tString(text.Left(dot + 1)));
}

// Only lookups can be renamed, and a blank name is refused. IsLookup checks the position as well,
// so selected_ may be indexed safely below.
bool tDelphiFieldSelection::Rename(int32_t position, const tStr& name) {
  if (!IsLookup(position) || trimmed(name).IsEmpty()) return false;
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  const int32_t record = find_identifier(fields.Get(), selected_[static_cast<size_t>(position)].id);
  if (record <= 0) return false;
  tRef<tDescriptor> row(fields->GetItem(record));
  if (!row->PutField(name, row->FindText("NAME"))) {
    last_error().Take();
    return false;
  }
  // The list text changes only after the model took the name, and the prefix is read from the old
  // text before it is replaced: "Cities.CityName" renamed to Town becomes "Cities.Town".
  tString text = RenamePrefix(position);
  text += name;
  selected_[static_cast<size_t>(position)].text = text;
  return true;
}
