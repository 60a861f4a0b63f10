/*
 * Works out which parent fields a Delphi table entry can look up, keeps the current choice in
 * memory and writes it back as field entries. The constructor reads the lookups already stored,
 * then the model's master chains, then the sources those chains lead to. FieldsOf and Toggle work
 * on one source at a time, and FindLookup is the one test of whether a field reached by a path is
 * chosen. Toggle changes only the list in memory; Apply brings the stored rows in line with it. A
 * chain list holds the top entity's id at position 0 and relationship ids after it, while a
 * lookup's path holds the relationship ids alone.
 */
#include "delphi/lookup_fields.h"

#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/delphi_text.h"
#include "dictionary/objects/object_table.h"
#include "foundation/record_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"

namespace {

// An entry or field entry by IDENTIFIER: a numeric seek over all rows of the set.
int32_t seek_identifier(tTableDescr* all, const char* idTag, int32_t identifier) {
  // An id of zero or below means "none" here, so it is refused before any seek. The tag has to be
  // selected first, because the seek runs on its order.
  if (identifier <= 0 || !all->SelectTag(idTag)) return -1;
  const int32_t record = all->SeekNumber(static_cast<double>(identifier));
  last_error().Take();
  return record;
}

// The returned descriptor is new and belongs to the caller, which holds it in a tRef. Null means
// that no row has this identifier.
tDelphiTableDescr* entry_by_id(tDataModel* model, int32_t entryId) {
  tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model, 0));
  const int32_t record = seek_identifier(all.Get(), "DDPTQID", entryId);
  return record > 0 ? new tDelphiTableDescr(model, record) : nullptr;
}

tDelphiFieldDescr* field_entry_by_id(tDataModel* model, int32_t fieldEntryId) {
  tRef<tDelphiFieldsDescr> all(new tDelphiFieldsDescr(model, 0));
  const int32_t record = seek_identifier(all.Get(), "DDPFLID", fieldEntryId);
  return record > 0 ? new tDelphiFieldDescr(model, record) : nullptr;
}

// An id whose field is gone still gets its comma, so names keep their places: three ids with the
// middle one missing give "A,,C".
tTmpStr field_names(tDataModel* model, const tNumList& ids) {
  tString text;
  for (int32_t at = 0; at < ids.Count(); ++at) {
    if (at > 0) text += ",";
    tRef<tDescriptor> field(model->GetFieldById(static_cast<int32_t>(ids.Get(at))));
    if (field) text += object_text(field.Get(), "NAME");
  }
  return tTmpStr(text);
}

// The relationship ids of a chain list (its positions 1 onward).
tNumList chain_relationships(tNumList* chain) {
  tNumList path(false);
  for (int32_t at = 1; chain != nullptr && at < chain->Count(); ++at) path.Push(chain->Get(at));
  return path;
}

}  // namespace

// Gives the key fields and detail fields of a path as, for example, "A,B -> C,D". An empty path
// has no key, so it yields empty text rather than a bare arrow.
tTmpStr delphi_chain_key_text(tDataModel* model, const tNumList& relationships) {
  if (model == nullptr || relationships.Count() == 0) return tTmpStr();
  tNumList keyFields(false);
  tNumList detailFields(false);
  model->MapChainKeys(relationships, keyFields, detailFields);
  tString text = field_names(model, keyFields);
  text += " -> ";
  text += field_names(model, detailFields);
  return tTmpStr(text);
}

// The path list exists from construction on, so LoadLookups and Toggle can assign into it and
// FindLookup can read it without a null test.
tDlphLookupField::tDlphLookupField() : path(new tNumList(false)) {}

tDlphLookupField::~tDlphLookupField() {
  delete path;
}

// The lookup list exists even when the entry isn't found, but chains_ stays empty and valid_ unset
// then, which is why the other methods test them. The order matters: the chains need entityId_,
// and LoadSources needs both the chains and moduleId_.
tLookupFields::tLookupFields(tDataModel* model, int32_t entryId)
    : model_(model), entryId_(entryId), lookups_(new pDlphLookupField_tCollect) {
  if (model_ != nullptr) model_->AddRef();
  if (model_ == nullptr) return;
  tRef<tDelphiTableDescr> entry(entry_by_id(model_, entryId_));
  if (!entry) return;
  valid_ = true;
  entryName_ = entry->GetName();
  entityId_ = entry->GetEntityId();
  moduleId_ = entry->GetModuleId();
  LoadLookups();
  chains_.Reset(model_->GetMasterChains(entityId_));
  LoadSources();
}

tLookupFields::~tLookupFields() {
  // Both lists are dropped by hand before the model is released; left to the member destructors,
  // they would go only after this body, when the model may already be gone.
  lookups_.Reset(nullptr);
  chains_.Reset(nullptr);
  if (model_ != nullptr) model_->Release();
}

// Gives 0 when the field entry no longer exists.
int32_t tLookupFields::FieldEntryModelField(int32_t fieldEntryId) {
  tRef<tDelphiFieldDescr> field(field_entry_by_id(model_, fieldEntryId));
  return field ? field->GetFieldId() : 0;
}

void tLookupFields::LoadLookups() {
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
    if (!field || field->GetLookupId() <= 0) continue;
    tRef<tDlphLookupField> lookup(new tDlphLookupField);
    lookup->lookupFieldId = field->GetLookupId();
    tRef<tNumList> path(field->GetRelList());
    // A field entry without a relationship list keeps the empty path from construction.
    if (path) lookup->path->Assign(*path);
    lookup->fieldId = FieldEntryModelField(lookup->lookupFieldId);
    lookups_->Add(lookup.Get());
  }
  last_error().Take();
}

// A chain gives one source for each type 0 entry of its top entity in the same module. If there is
// none, the entity itself becomes the source with entry id 0, the mark by which FieldsOf and
// Toggle know to work with model fields.
void tLookupFields::LoadSources() {
  for (int32_t chain = 1; chains_ && chain <= chains_->Count(); ++chain) {
    const int32_t topId = static_cast<int32_t>(chains_->At(chain)->Get(0));
    bool accepted = false;
    // The key wrapper picks the entries of an entity; a plain number in this place is taken as a
    // module id, as Apply does when it adds an entry.
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model_, tDelphiEntityKey{topId}));
    for (int32_t record = entries->First(); record > 0; record = entries->Skip(record, 1)) {
      tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
      if (!entry || entry->GetModuleId() != moduleId_ || entry->GetType() != 0) continue;
      sources_.push_back({entry->GetName(), chain, entry->GetIdentifier()});
      accepted = true;
    }
    if (accepted) continue;
    tRef<tDescriptor> entity(model_->GetEntityById(topId));
    if (entity) sources_.push_back({object_text(entity.Get(), "NAME"), chain, 0});
  }
  last_error().Take();
}

int32_t tLookupFields::ChainCount() const {
  return chains_ ? chains_->Count() : 0;
}

tNumList tLookupFields::ChainPath(int32_t chain) const {
  if (!chains_ || chain < 1 || chain > chains_->Count()) return tNumList(false);
  return chain_relationships(chains_->At(chain));
}

// Returns the 1-based position of the match, or 0. The list is compared from start onward: with
// chain 7, 3, 5 and start 1, only a lookup whose path is exactly 3, 5 fits. The same field reached
// by another path is a different lookup.
int32_t tLookupFields::FindLookup(const tNumList& list, int32_t start, int32_t id, bool byFieldEntry) const {
  const int32_t length = list.Count() - start;
  for (int32_t position = 1; position <= lookups_->Count(); ++position) {
    tDlphLookupField* lookup = lookups_->At(position);
    if ((byFieldEntry ? lookup->lookupFieldId : lookup->fieldId) != id) continue;
    if (lookup->path->Count() != (length > 0 ? length : 0)) continue;
    bool same = true;
    for (int32_t at = 0; same && at < lookup->path->Count(); ++at)
      same = lookup->path->Get(at) == list.Get(start + at);
    if (same) return position;
  }
  return 0;
}

// The source counts from 0, chains from 1. The ids returned are field entry ids when the source
// has an entry and model field ids otherwise, so an id must go back to Toggle with the same
// source.
std::vector<tLookupFieldItem> tLookupFields::FieldsOf(int32_t source) {
  std::vector<tLookupFieldItem> items;
  if (source < 0 || source >= static_cast<int32_t>(sources_.size()) || !chains_) return items;
  const tLookupSource& from = sources_[static_cast<size_t>(source)];
  tNumList* chain = chains_->At(from.chain);
  if (chain == nullptr) return items;
  if (from.entryId > 0) {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, from.entryId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      if (!field) continue;
      tString text;
      // A field that is itself a lookup is shown with the name of the table entry it looks into,
      // as "Table.Field".
      if (field->GetLookupId() > 0) {
        tRef<tDelphiTableDescr> lookedUp(entry_by_id(model_, field->GetLookupTableId()));
        if (lookedUp) {
          text = lookedUp->GetName();
          text += ".";
        }
      }
      text += field->GetEffectiveName();
      const int32_t id = field->GetIdentifier();
      items.push_back({text, id, FindLookup(*chain, 1, id, true) > 0});
    }
  } else {
    const int32_t topId = static_cast<int32_t>(chain->Get(0));
    tRef<tEntityFieldsDescr> fields(model_->NewEntityFieldsDescr(topId));
    // Without a field set the record starts at -1, so the loop ends before Skip could touch the
    // null reference.
    for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
      tRef<tDescriptor> field(fields->GetItem(record));
      if (!field) continue;
      const int32_t id = object_long(field.Get(), "IDENTIFIER");
      items.push_back({object_text(field.Get(), "NAME"), id, FindLookup(*chain, 1, id, false) > 0});
    }
  }
  last_error().Take();
  return items;
}

tTmpStr tLookupFields::LookupKey(int32_t chain) {
  if (!chains_ || chain < 1 || chain > chains_->Count()) return tTmpStr();
  return delphi_chain_key_text(model_, chain_relationships(chains_->At(chain)));
}

// Selecting a chosen field again, or clearing one that isn't chosen, does nothing, so no field and
// path pair is added twice.
void tLookupFields::Toggle(int32_t source, int32_t id, bool selected) {
  if (source < 0 || source >= static_cast<int32_t>(sources_.size()) || !chains_) return;
  const tLookupSource& from = sources_[static_cast<size_t>(source)];
  tNumList* chain = chains_->At(from.chain);
  if (chain == nullptr) return;
  const bool byFieldEntry = from.entryId > 0;
  const int32_t found = FindLookup(*chain, 1, id, byFieldEntry);
  if (selected && found == 0) {
    tRef<tDlphLookupField> lookup(new tDlphLookupField);
    lookup->path->Assign(chain_relationships(chain));
    if (byFieldEntry) {
      lookup->lookupFieldId = id;
      lookup->fieldId = FieldEntryModelField(id);
    } else {
      // There is no field entry to name yet; the first pass of Apply finds or makes one and fills
      // in lookupFieldId.
      lookup->fieldId = id;
    }
    lookups_->Add(lookup.Get());
  } else if (!selected && found > 0) {
    lookups_->RemoveAt(found);
  }
}

// Runs three passes whose order matters. Choices known only by model field first get a field entry
// id, then missing rows are appended, then rows no longer chosen are deleted. The last pass
// matches by field entry id, so it relies on the first having filled them in.
bool tLookupFields::Apply() {
  if (!valid_) return false;
  bool changed = false;
  // Parent entries the module lacks, made from the parent entity with all its fields.
  for (int32_t position = 1; position <= lookups_->Count(); ++position) {
    tDlphLookupField* lookup = lookups_->At(position);
    if (lookup->lookupFieldId != 0) continue;
    tRef<tDescriptor> field(model_->GetFieldById(lookup->fieldId));
    if (!field) continue;
    const int32_t entityId = object_long(field.Get(), "I_ENTITY");
    tRef<tDescriptor> entity(model_->GetEntityById(entityId));
    if (!entity) continue;
    changed = true;
    int32_t parentId = 0;
    tRef<tDelphiTablesDescr> made(new tDelphiTablesDescr(model_, tDelphiEntityKey{entityId}));
    // The search runs anew for each choice, so a second field from the same entity finds the entry
    // made for the first and no second entry is added.
    for (int32_t record = made->First(); record > 0 && parentId == 0; record = made->Skip(record, 1)) {
      tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(made->GetItem(record)));
      if (entry && entry->GetModuleId() == moduleId_ && entry->GetType() == 0)
        parentId = entry->GetIdentifier();
    }
    if (parentId == 0) {
      tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model_, moduleId_));
      tString entryName;
      const int32_t record = entries->AddEntry(object_text(entity.Get(), "NAME"), entityId, entryName, false);
      if (record <= 0) continue;
      tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
      entry->Flush();
      // The new entry needs its fields before the scan below, which looks among them for the
      // chosen model field.
      entry->AddMissingFields();
      parentId = entry->GetIdentifier();
    }
    tRef<tDelphiFieldsDescr> parentFields(new tDelphiFieldsDescr(model_, parentId));
    for (int32_t record = parentFields->First(); record > 0; record = parentFields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> parentField(static_cast<tDelphiFieldDescr*>(parentFields->GetItem(record)));
      // If no field entry matches, lookupFieldId stays 0 and the next pass skips this choice.
      if (parentField && parentField->GetFieldId() == lookup->fieldId) {
        lookup->lookupFieldId = parentField->GetIdentifier();
        break;
      }
    }
  }
  // Lookup fields the entry does not have yet; existing ones keep their names.
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model_, entryId_));
  for (int32_t position = 1; position <= lookups_->Count(); ++position) {
    tDlphLookupField* lookup = lookups_->At(position);
    if (lookup->lookupFieldId == 0) continue;
    // The same text form serves for comparing with the stored REL_LIST and for writing it, so a
    // row appended here is recognised as present the next time.
    const tString pathText = num_list_to_id_path(*lookup->path, 0);
    bool present = false;
    for (int32_t record = fields->First(); record > 0 && !present; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      present = field && field->GetLookupId() == lookup->lookupFieldId &&
                tString(object_text(field.Get(), "REL_LIST")).Compare(pathText) == 0;
    }
    if (present) continue;
    // A field entry that went meanwhile is looked up in by nothing.
    tRef<tDelphiFieldDescr> lookedUp(field_entry_by_id(model_, lookup->lookupFieldId));
    if (!lookedUp) continue;
    const int32_t record = fields->Append();
    if (record <= 0) continue;
    tRef<tDescriptor> row(fields->GetItem(record));
    row->PutField(lookedUp->GetEffectiveName(), row->FindText("NAME"));
    row->PutFieldLong(lookedUp->GetFieldId(), row->FindText("I_FIELD"));
    row->PutFieldLong(lookup->lookupFieldId, row->FindText("I_LOOKUP"));
    row->PutField(pathText, row->FindText("REL_LIST"));
    row->Flush();
  }
  // Lookup fields no longer chosen.
  std::vector<int32_t> dropped;
  // Identifiers are gathered first and the rows deleted afterwards, so the walk never steps on
  // from a row it has just removed.
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
    if (!field || field->GetLookupId() <= 0) continue;
    tRef<tNumList> path(field->GetRelList());
    // A stored path has no leading entity id, so the comparison starts at 0 here, not at 1 as with
    // a chain.
    if (FindLookup(path ? *path : tNumList(false), 0, field->GetLookupId(), true) == 0)
      dropped.push_back(field->GetIdentifier());
  }
  for (int32_t identifier : dropped) {
    // The row is sought again by identifier to get its current record number, and one that can't
    // be found is passed over.
    tRef<tDelphiFieldDescr> field(field_entry_by_id(model_, identifier));
    if (field) fields->DeleteAt(field->Record());
  }
  fields->Flush();
  last_error().Take();
  return changed;
}
