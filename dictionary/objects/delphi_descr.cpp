/*
 * Keeps the tree of modules, entries and field entries consistent while rows are added, filled,
 * ordered and deleted. Each DeleteAt reads the identifier, deletes its own row and then opens the
 * dependent set keyed by that identifier, so a cascade runs down through the DeleteAt of each
 * level. Detail entries are the exception: they are unlinked from their master and kept. Name
 * searches and unique names depend on the set being keyed by its parent and still on that parent's
 * tag.
 */
#include "dictionary/objects/delphi_descr.h"

#include <vector>

#include "dictionary/objects/delphi_text.h"
#include "foundation/num_list.h"
#include "foundation/one_to_many_descr.h"
#include "foundation/record_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"

namespace {

// Longest entry name UniqueEntryName makes.
constexpr int32_t kEntryNameLength = 128;
constexpr int kIdWidth = 5;
constexpr int32_t kTableViewFields = 8;  // DDVEL

// Deletes every row of the set through its own DeleteAt, first to last; stops when a row cannot
// be deleted or comes back.
void delete_all(tTableDescr* set) {
  // Each turn starts again from First, because a cascading DeleteAt may have removed further rows
  // of the same set. The records already deleted are remembered, since a row that stayed visible
  // after its deletion would otherwise keep the loop running for ever.
  std::vector<int32_t> done;
  for (int32_t record = set->First(); record > 0; record = set->First()) {
    for (int32_t seen : done) {
      if (seen == record) return;
    }
    if (!set->DeleteAt(record)) return;
    done.push_back(record);
  }
  last_error().Take();
}

// The record of the identifier among all rows of a model table, or -1.
int32_t find_row(tDataModel* model, int32_t tableIndex, const char* idTag, int32_t identifier) {
  tTableDescr* table = object_table_of(model, tableIndex);
  // Identifier 0 means no reference, so it is answered without a seek.
  if (table == nullptr || identifier == 0) return -1;
  tRef<tTableDescr> rows(new tTableDescr(table));
  int32_t record = -1;
  if (rows->SelectTag(idTag)) record = rows->SeekNumber(static_cast<double>(identifier));
  last_error().Take();
  return record;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Modules

tDelphiModuleDescr::tDelphiModuleDescr(tDataModel* model, int32_t record)
    : tObjectRecordDescr(model, kDdPdm, record) {}

tDelphiModulesDescr::tDelphiModulesDescr(tDataModel* model)
    : tTableDescr(object_table_of(model, kDdPdm)), model_(model) {
  // The base receives just the table, so this class counts its own model reference and the
  // destructor gives it back.
  if (model_ != nullptr) model_->AddRef();
}

tDelphiModulesDescr::~tDelphiModulesDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tDelphiModulesDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tDelphiModuleDescr(model_, record);
}

int32_t tDelphiModulesDescr::Append() {
  // The qualified call reaches the base append; an unqualified Append here would call this
  // override again without end.
  return append_object_row(this, model_, {.idKind = ID_DELDM, .withDefaults = true},
                           [this] { return tTableDescr::Append(); });
}

bool tDelphiModulesDescr::DeleteAt(int32_t record) {
  tRef<tDescriptor> row(GetItem(record));
  // Read before the deletion, as it is the key to the entries. If the row cannot be deleted, its
  // entries are left alone.
  const int32_t identifier = row ? object_long(row.Get(), "IDENTIFIER") : 0;
  if (!tTableDescr::DeleteAt(record)) return false;
  // Module 0 opens the set of all entries, so without this test a row with no identifier would
  // empty the whole entry table.
  if (identifier != 0) {
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model_, identifier));
    delete_all(entries.Get());
  }
  return true;
}

int32_t tDelphiModulesDescr::FindName(const tStr& name) {
  return find_object_name(this, "DDPDMNAM", name, "NAME");
}

// A name matches in either UNIT or P_UNIT, after trimming and upper-casing both sides: " Main1 "
// equals "MAIN1". The search ends at the first module that matches. The module being edited passes
// its own record so that it does not clash with itself.
int32_t tDelphiModulesDescr::FindUnit(const tStr& unit, int32_t ownRecord) {
  const tString wanted = tString(tString(unit).Trim()).Upper();
  // An empty name would match every module that has one of its units blank.
  if (wanted.IsEmpty()) return -1;
  int32_t found = -1;
  for (int32_t record = First(); record > 0 && found < 0; record = Skip(record, 1)) {
    if (record == ownRecord) continue;
    tRef<tDelphiModuleDescr> module(static_cast<tDelphiModuleDescr*>(GetItem(record)));
    for (const tString& name : {tString(module->GetUnit()), tString(module->GetPUnit())})
      if (tString(tString(name).Trim()).Upper() == wanted) found = record;
  }
  last_error().Take();
  return found;
}

// ---------------------------------------------------------------------------------------------
// Table and query entries

tDelphiTableDescr::tDelphiTableDescr(tDataModel* model, int32_t record)
    : tObjectRecordDescr(model, kDdPtq, record) {}

tNumList* tDelphiTableDescr::GetRelList() {
  return id_path_to_num_list(Text("REL_LIST"));
}

tDelphiFieldsDescr* tDelphiTableDescr::GetFields() {
  return new tDelphiFieldsDescr(GetModel(), GetIdentifier());
}

// Collects the wanted source identifiers first, then appends the ones without an entry. Calling it
// again adds nothing for fields that already have their entry, and existing entries are not
// changed or removed.
void tDelphiTableDescr::AddMissingFields() {
  tDataModel* model = GetModel();
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  const bool virtualAllowed = dbmses != nullptr && dbmses->SupportsVirtual(model->GetSetting("DBMS"));
  const bool query = GetType() != 0;
  // The view's fields in select-list order, or the entity's fields in their order, read as
  // plain rows.
  tTableDescr* sourceTable = object_table_of(model, query ? kTableViewFields : kDdFld);
  if (sourceTable == nullptr) return;
  tRef<tTableDescr> sources(query ? new t1toManyDescr(sourceTable, "DDVELVWN", "I_VIEW", GetEntityId())
                                  : new t1toManyDescr(sourceTable, "DDFLDENN", "I_ENTITY", GetEntityId()));
  std::vector<int32_t> wanted;
  for (int32_t record = sources->First(); record > 0; record = sources->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(sources.Get(), record));
    // The LOGICAL test concerns entity fields alone; a query takes all fields of its view.
    if (query || virtualAllowed || !object_flag(row.Get(), "LOGICAL"))
      wanted.push_back(object_long(row.Get(), "IDENTIFIER"));
  }
  tRef<tDelphiFieldsDescr> fields(GetFields());
  fields->SelectTag("DDPFLTFL");
  for (int32_t fieldId : wanted) {
    // The tag is sought by text, so the identifier is padded to five characters: field 42 becomes
    // "   42". Unpadded digits would not line up with such a key.
    if (fields->SeekText(tString(static_cast<long>(fieldId), kIdWidth)) > 0) continue;
    const int32_t record = fields->Append();
    if (record <= 0) continue;
    tRef<tDescriptor> entry(fields->GetItem(record));
    // NAME is not written here. While it is empty, GetEffectiveName supplies the name of the
    // source field.
    entry->PutFieldLong(fieldId, entry->FindText("I_FIELD"));
  }
  last_error().Take();
}

tDelphiTablesDescr::tDelphiTablesDescr(tDataModel* model, int32_t moduleId)
    : tObjectTableDescr(model, kDdPtq, "DDPTQMOD", "I_MODULE", moduleId, "DDPTQID", "DDPTQMOD"),
      byModule_(moduleId != 0) {}

// All three constructors take a model and one identifier. The wrapped key and the parameter order
// alone tell them apart, so (model, 5) gives the entries of module 5 and (5, model) the details of
// master 5.
tDelphiTablesDescr::tDelphiTablesDescr(tDataModel* model, tDelphiEntityKey key)
    : tObjectTableDescr(model, kDdPtq, "DDPTQTAB", "I_ENTITY", key.entityId, "DDPTQID", "DDPTQMOD"),
      byModule_(false) {}

tDelphiTablesDescr::tDelphiTablesDescr(int32_t masterId, tDataModel* model)
    : tObjectTableDescr(model, kDdPtq, "DDPTQMAS", "I_MASTER", masterId, "DDPTQID", "DDPTQMOD"),
      byModule_(false) {}

tDescriptor* tDelphiTablesDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tDelphiTableDescr(GetModel(), record);
}

int32_t tDelphiTablesDescr::Append() {
  return AppendObject({.idKind = ID_DELTQ, .withDefaults = true});
}

bool tDelphiTablesDescr::DeleteAt(int32_t record) {
  tRef<tDescriptor> row(GetItem(record));
  const int32_t identifier = row ? object_long(row.Get(), "IDENTIFIER") : 0;
  if (!tDalvoTableDescr::DeleteAt(record)) return false;
  // As with modules, entry 0 would open the field entries of all entries.
  if (identifier == 0) return true;
  tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(GetModel(), identifier));
  // Goes through the field entries' own DeleteAt, so field entries elsewhere that look up in these
  // are deleted too.
  delete_all(fields.Get());
  // The details are found first: clearing I_MASTER takes them out of the master's set.
  tRef<tDelphiTablesDescr> details(new tDelphiTablesDescr(identifier, GetModel()));
  std::vector<int32_t> detailRecords;
  for (int32_t detail = details->First(); detail > 0; detail = details->Skip(detail, 1))
    detailRecords.push_back(detail);
  // The details survive as entries without a master, and their REL_LIST is emptied along with the
  // link.
  for (int32_t detail : detailRecords) {
    tRef<tDescriptor> entry(details->GetItem(detail));
    entry->PutFieldLong(0, entry->FindText("I_MASTER"));
    entry->PutField("", entry->FindText("REL_LIST"));
  }
  last_error().Take();
  return true;
}

// The search needs the module key in force. After another tag has been selected, the answer is -1
// even if the name exists.
int32_t tDelphiTablesDescr::FindName(const tStr& name) {
  if (!byModule_ || TagName().Compare("DDPTQMOD") != 0) return -1;
  return find_object_name(this, "DDPTQMOD", name, "NAME");
}

// Relies on FindName, so it has to be called on a set keyed by a module. On any other set FindName
// answers -1 and no candidate counts as taken. The counter's digits fit within the 128 characters:
// a full-length name with counter 10 keeps its first 126.
tTmpStr tDelphiTablesDescr::UniqueEntryName(const tStr& name) {
  return unique_object_name(name, kEntryNameLength,
                            [this](const tStr& candidate) { return FindName(candidate) > 0; });
}

// Call it on a set keyed by the module, since both the keyed append and the unique name depend on
// that key. When the append fails, entryName keeps its former value.
int32_t tDelphiTablesDescr::AddEntry(const tStr& name, int32_t objectId, tString& entryName, bool isQuery) {
  const int32_t record = Append();
  if (record <= 0) return -1;
  tDataModel* model = GetModel();
  const tString dataSource = apply_name_pattern(name, model->GetSetting("D_N_DATASR"));
  const tString updateSql = apply_name_pattern(name, model->GetSetting("D_N_UPDSQL"));
  entryName =
      UniqueEntryName(apply_name_pattern(name, model->GetSetting(isQuery ? "D_N_QUERY" : "D_N_TABLE")));
  tRef<tDescriptor> row(GetItem(record));
  // PutField takes the text before the field position; this helper turns the order round so that
  // the lines below read as field and value.
  const auto put = [&row](const char* field, const tStr& text) { row->PutField(text, row->FindText(field)); };
  put("NAME", entryName);
  row->PutFieldLong(objectId, row->FindText("I_ENTITY"));
  put("ALL_FIELDS", "T");
  put("C_DATASR", model->GetSetting("D_C_DATASR"));
  put("C_UPDSQL", model->GetSetting("D_C_UPDSQL"));
  put("N_DATASR", dataSource);
  put("N_UPDSQL", updateSql);
  row->PutFieldLong(isQuery ? 1 : 0, row->FindText("TYPE"));
  put("C_OBJECT", model->GetSetting(isQuery ? "D_C_QUERY" : "D_C_TABLE"));
  return record;
}

// ---------------------------------------------------------------------------------------------
// Field entries

tDelphiFieldDescr::tDelphiFieldDescr(tDataModel* model, int32_t record)
    : tObjectRecordDescr(model, kDdPfl, record) {}

tNumList* tDelphiFieldDescr::GetRelList() {
  return id_path_to_num_list(Text("REL_LIST"));
}

// A name stored in the row wins. Otherwise I_FIELD can be read only with the help of the owning
// entry, whose TYPE decides whether it identifies a view field or an entity field. A missing entry
// or source field gives an empty name.
tTmpStr tDelphiFieldDescr::GetEffectiveName() {
  const tString name = GetName();
  if (!name.IsEmpty()) return tTmpStr(name);
  const int32_t entry = find_row(GetModel(), kDdPtq, "DDPTQID", GetTableId());
  if (entry <= 0) return tTmpStr();
  tRef<tDescriptor> table(new tDelphiTableDescr(GetModel(), entry));
  tRef<tDescriptor> source(object_long(table.Get(), "TYPE") != 0 ? GetModel()->GetVFieldById(GetFieldId())
                                                                 : GetModel()->GetFieldById(GetFieldId()));
  return source ? object_text(source.Get(), "NAME") : tTmpStr();
}

int32_t tDelphiFieldDescr::GetTableType() {
  const int32_t entry = find_row(GetModel(), kDdPtq, "DDPTQID", GetTableId());
  if (entry <= 0) return 0;
  tRef<tDescriptor> table(new tDelphiTableDescr(GetModel(), entry));
  return object_long(table.Get(), "TYPE");
}

// Follows two links: with I_LOOKUP 7 and field entry 7 belonging to entry 3, the result is 3.
int32_t tDelphiFieldDescr::GetLookupTableId() {
  const int32_t lookup = find_row(GetModel(), kDdPfl, "DDPFLID", GetLookupId());
  if (lookup <= 0) return 0;
  tRef<tDescriptor> field(new tDelphiFieldDescr(GetModel(), lookup));
  return object_long(field.Get(), "I_TABLE");
}

tDelphiFieldsDescr::tDelphiFieldsDescr(tDataModel* model, int32_t tableId)
    : tObjectTableDescr(model, kDdPfl, "DDPFLTAB", "I_TABLE", tableId, "DDPFLID", "I_TABLE"),
      byTable_(tableId != 0) {}

tDelphiFieldsDescr::tDelphiFieldsDescr(int32_t fieldId, tDataModel* model)
    : tObjectTableDescr(model, kDdPfl, "DDPFLFLD", "I_FIELD", fieldId, "DDPFLID", "I_TABLE"),
      byTable_(false) {}

tDelphiFieldsDescr::tDelphiFieldsDescr(tDataModel* model, tDelphiLookupKey key)
    : tObjectTableDescr(model, kDdPfl, "DDPFLLOK", "I_LOOKUP", key.fieldEntryId, "DDPFLID", "I_TABLE"),
      byTable_(false) {}

tDescriptor* tDelphiFieldsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tDelphiFieldDescr(GetModel(), record);
}

int32_t tDelphiFieldsDescr::Append() {
  return AppendObject({.idKind = ID_DELFL, .numberTag = "DDPFLTAB", .withDefaults = true});
}

bool tDelphiFieldsDescr::DeleteAt(int32_t record) {
  tRef<tDescriptor> row(GetItem(record));
  const int32_t identifier = row ? object_long(row.Get(), "IDENTIFIER") : 0;
  if (!tDalvoTableDescr::DeleteAt(record)) return false;
  // I_LOOKUP 0 means no lookup, so a row without an identifier must not start this cascade. The
  // deletion comes back through this same method and follows chains: if 9 looks up in 7 and 12
  // looks up in 9, deleting 7 deletes 9 and 12 as well.
  if (identifier != 0) {
    tRef<tDelphiFieldsDescr> lookups(new tDelphiFieldsDescr(GetModel(), tDelphiLookupKey{identifier}));
    delete_all(lookups.Get());
  }
  return true;
}

// When no row can be made for the record, the key is 0 and the result is the set of all field
// entries.
tTableDescr* tDelphiFieldsDescr::GetSiblings(int32_t record) {
  tRef<tDescriptor> row(GetItem(record));
  const int32_t tableId = row ? object_long(row.Get(), "I_TABLE") : 0;
  return new tDelphiFieldsDescr(GetModel(), tableId);
}

// Answers only while the set is keyed by its entry and on tag DDPFLTAB; otherwise -1.
int32_t tDelphiFieldsDescr::FindName(const tStr& name) {
  if (!byTable_ || TagName().Compare("DDPFLTAB") != 0) return -1;
  return find_object_name(this, "I_TABLE", name, "NAME");
}

// The list 30, 10, 20 gives these entries the numbers 1, 2 and 3. An identifier that is not found
// still uses up its position: if 10 were missing, 20 would still get 3. Rows that already have the
// right number are not written.
void tDelphiFieldsDescr::ApplyOrder(const tNumList& identifiers) {
  tXbTag* previous = GetTag();
  const bool keyed = InKeyMode();
  // Numeric seeks over every row: the identifier tag with the table's own filter.
  if (keyed) UseBaseFilter();
  if (tTableDescr::SelectTag("DDPFLID")) {
    for (int32_t index = 0; index < identifiers.Count(); ++index) {
      const int32_t record = SeekNumber(static_cast<double>(identifiers.Get(index)));
      if (record <= 0) continue;
      tRef<tDescriptor> row(GetItem(record));
      if (object_long(row.Get(), "NUMBER") != index + 1)
        row->PutFieldLong(index + 1, row->FindText("NUMBER"));
    }
  }
  // Outside the block above, so the key filter and the former tag come back even when the
  // identifier tag could not be selected.
  if (keyed) UseKeyFilter();
  SetTag(previous);
  last_error().Take();
}
