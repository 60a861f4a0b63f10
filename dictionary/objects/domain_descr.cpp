/*
 * Reads and changes the domains of a data model, and moves them to and from the program-wide table
 * of global domains. A record descriptor wraps one row and works by column name; a table
 * descriptor wraps the model's set, creates and deletes rows, and answers lookups by identifier
 * from a sorted cache. That cache is built on demand and dropped when rows or certain columns
 * change, so the next question rereads the table. Identifiers in the base type range are mostly
 * answered by the base type tables instead. Deleting or renaming a domain is also passed on to the
 * diagram agent, if the model has one.
 */
#include "dictionary/objects/domain_descr.h"

#include <string>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "foundation/name_template.h"
#include "foundation/num_list.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "model/meta_record_descr.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kGlobalDomainsLocked = 39060;

tAlternateDomainChooser& alternate_domain_chooser() {
  static tAlternateDomainChooser chooser;
  return chooser;
}

// One list for the whole process, shared by the domain sets of different models. The tDomainsDescr
// constructor fills it when it finds it empty.
tStringList& inherited_attributes() {
  static tStringList list;
  return list;
}

// The DBMS name of the global domains that older installations stored for this system.
tTmpStr current_dbms_name(const tStr& dbms) {
  const tString name = upper_trimmed(dbms);
  if (name == tStr("INTERBASE 6 DIALECT 3")) return tTmpStr("INTERBASE (DIALECT 3)");
  return name;
}

// Both fields end in a tab, so entries can simply be joined: id 12 with name " Amount " gives
// "12", tab, "Amount", tab.
tTmpStr id_name_entry(int32_t id, const tStr& name) {
  return format_string("%ld\t%s\t", static_cast<long>(id), tString(tString(name).Trim()).Str());
}

const char* letter_of(bool on) {
  return on ? "T" : "F";
}

}  // namespace

// The chooser is process-wide. The previous one is handed back so that the caller can put it in
// place again later.
tAlternateDomainChooser set_alternate_domain_chooser(tAlternateDomainChooser chooser) {
  tAlternateDomainChooser previous = std::move(alternate_domain_chooser());
  alternate_domain_chooser() = std::move(chooser);
  return previous;
}

// After true the caller holds the lock and must call Unlock on the same descriptor. A null table
// gives false without a message.
bool lock_global_domains(tTableDescr* global) {
  if (global == nullptr) return false;
  if (global->LockWait(kGlobalDomainsLockPause, kGlobalDomainsLockTries)) return true;
  last_error().Take();
  // Mended: a lock that cannot be had is said, with the table it waits for, instead of the
  // change silently not happening.
  tString message;
  show_warning_box(format_res_string(message, kGlobalDomainsLocked, "DDDEFDOM",
                                     resolve_path(global->DbfName().Str()).c_str()));
  return false;
}

tTmpStr format_type_pattern(const tStr& pattern, int32_t length, int32_t decimals) {
  std::string result;
  int32_t used = 0;
  for (const char* cursor = pattern.Str(); *cursor != '\0'; ++cursor) {
    // Only the exact pair "%d" counts, and only twice: the first takes the length, the second the
    // decimals. "(%d,%d)" with 10 and 2 gives "(10,2)", "(%d)" gives "(10)", and a third "%d" is
    // copied as it stands.
    if (cursor[0] == '%' && cursor[1] == 'd' && used < 2) {
      result += std::to_string(used == 0 ? length : decimals);
      ++used;
      // Steps over the "d"; the loop's own increment then moves on to the next character.
      ++cursor;
      continue;
    }
    result += *cursor;
  }
  return tTmpStr(result.c_str());
}

// ---------------------------------------------------------------------------------------------
// tDomainDescr

tDomainDescr::tDomainDescr(tDataModel* model, int32_t record)
    : tRecordDescr(model_table(model, kDdDom), record), model_(model), programWide_(false) {
  // The record keeps its model referenced for its whole life; the destructor gives the reference
  // back.
  model_->AddRef();
}

// The swapped parameter order is what selects this constructor: (model, record) opens a row of the
// model's own table, (record, model) a row of the global domains table. Swapping the arguments
// therefore still compiles but reads another table.
tDomainDescr::tDomainDescr(int32_t record, tDataModel* model)
    : tRecordDescr(model->GetDefDomainsTable(), record), model_(model), programWide_(true) {
  model_->AddRef();
}

tDomainDescr::~tDomainDescr() {
  model_->Release();
}

tTmpStr tDomainDescr::Text(const char* name) {
  tString value;
  if (!GetField(value, FindText(name))) return tTmpStr();
  return tString(value.Trim());
}

// A column that cannot be read gives 0, so callers cannot tell it from a stored zero.
int32_t tDomainDescr::Number(const char* name) {
  int32_t value = 0;
  return GetFieldLong(value, FindText(name)) ? value : 0;
}

// An empty or unreadable column gives a blank. Flags compared with 'T' are then off, while
// IsActive, which compares with 'F', is then on.
char tDomainDescr::Letter(const char* name) {
  const tString text = Text(name);
  return text.IsEmpty() ? ' ' : text.Str()[0];
}

tDescriptor* tDomainDescr::GetItem(int32_t field) {
  if (field < 1) return nullptr;
  return new tMetaRecordDescr("DDDOM", field, "");
}

bool tDomainDescr::PutField(const tStr& text, int32_t field) {
  // The write comes first; if it fails, the cache stays and the agent hears nothing.
  if (!tRecordDescr::PutField(text, field)) return false;
  const tString name = ItemText(field);
  // The cache holds the name and the edit flags, and also whether those flags agree with the base
  // type that I_TYPE points to, so a write to one of these four columns makes it stale.
  if (name == tStr("EDIT_LEN") || name == tStr("EDIT_DEC") || name == tStr("D_NAME") ||
      name == tStr("I_TYPE")) {
    tDomainsDescr* domains = model_->GetDomainsDescr();
    if (domains != nullptr) domains->ClearCache();
  }
  if (name == tStr("D_NAME")) {
    if (tErdAgent* agent = erd_agent_of(model_)) agent->OnDomainChanged(GetIdentifier(), text);
  }
  return true;
}

tTmpStr tDomainDescr::GetDbms() {
  return tString(Text("DBMS")).Upper();
}
tTmpStr tDomainDescr::GetName() {
  return Text("D_NAME");
}
// Only a stored physical name is put in upper case; the fallback keeps the case of D_NAME.
tTmpStr tDomainDescr::GetPhysicalName() {
  const tString physical = Text("PH_NAME");
  return physical.IsEmpty() ? GetName() : physical.Upper();
}
tTmpStr tDomainDescr::GetSqlName() {
  return tString(Text("S_NAME")).Upper();
}
int32_t tDomainDescr::GetIdentifier() {
  return Number("IDENTIFIER");
}
int32_t tDomainDescr::GetTypeId() {
  return Number("I_TYPE");
}
tTmpStr tDomainDescr::GetType() {
  return tString(Text("TYPE")).Upper();
}
int32_t tDomainDescr::GetFkType() {
  return Number("FK_TYPE");
}
int32_t tDomainDescr::GetLen() {
  return Number("LEN");
}
int32_t tDomainDescr::GetDec() {
  return Number("DEC");
}
int32_t tDomainDescr::GetMaxLen() {
  return Number("MAX_LEN");
}
int32_t tDomainDescr::GetGlobType() {
  return Number("GLOB_TYPE");
}
tTmpStr tDomainDescr::GetCategory() {
  return Text("CATEGORY");
}
// A domain without an owner of its own takes the OWNER of the model's settings, or an empty text
// when that cannot be read either.
tTmpStr tDomainDescr::GetOwner() {
  const tString owner = Text("OWNER");
  if (!owner.IsEmpty()) return owner;
  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  tString value;
  if (settings == nullptr || !settings->GetField(value, settings->FindText("OWNER"))) return tTmpStr();
  return tString(value.Trim());
}
bool tDomainDescr::IsLenEditable() {
  return Letter("EDIT_LEN") == 'T';
}
bool tDomainDescr::IsDecEditable() {
  return Letter("EDIT_DEC") == 'T';
}
bool tDomainDescr::IsIndexable() {
  return Letter("INDEXABLE") == 'T';
}
bool tDomainDescr::CanCount() {
  return Letter("CAN_COUNT") == 'T';
}
bool tDomainDescr::HasSubPart() {
  return Letter("SUB_PART") == 'T';
}
bool tDomainDescr::IsActive() {
  return Letter("ACTIVE") != 'F';
}
bool tDomainDescr::IsDefaultType() {
  return Letter("DEFAULT_TY") == 'T';
}
bool tDomainDescr::IsBaseType() {
  return is_base_type_id(GetIdentifier());
}

tTmpStr tDomainDescr::GetGenType() {
  if (IsBaseType()) return Text("GEN_TYPE");
  // Other domains take the generic type from the base row that I_TYPE names, not from their own
  // GEN_TYPE column. A missing base gives an empty text.
  tRef<tDomainDescr> base(static_cast<tDomainDescr*>(model_->GetDomainById(GetTypeId())));
  return base ? base->Text("GEN_TYPE") : tTmpStr();
}

tTmpStr tDomainDescr::GetDisplayPattern() {
  tString pattern = Text("DISP_TYPE");
  const bool length = IsLenEditable();
  const bool decimals = IsDecEditable();
  if (length) {
    pattern = pattern.Concat(decimals ? "(%d,%d)" : "(%d)");
  } else if (decimals) {
    // Editable decimals bring in both placeholders even when the length is fixed, because the
    // decimals are the second value of the pair.
    pattern = pattern.Concat("(%d,%d)");
  }
  return pattern;
}

// Everything that can fail here is looked up before the first write, so a false from the checks
// leaves the record as it was. A domain already on the target system returns true untouched.
bool tDomainDescr::ConvertToDbms(const tStr& targetDbms) {
  if (upper_trimmed(GetDbms()) == upper_trimmed(targetDbms)) return true;
  tRef<tDomainDescr> base(static_cast<tDomainDescr*>(model_->GetDomainById(GetTypeId())));
  tBaseDomainsDescr* baseTypes = model_->GetBaseDomainsDescr();
  if (!base || baseTypes == nullptr) return false;
  // -1 stands for "no value": it is what remains when the mapping sets none, and such a value is
  // not written below.
  int32_t length = -1;
  int32_t decimals = -1;
  // The mapping goes from the current system and the base's generic type to a type of the target.
  // It reads the current DBMS, so it has to run before that column is overwritten.
  const int32_t targetId =
      baseTypes->MapType(GetDbms(), base->Text("GEN_TYPE"), targetDbms, length, decimals);
  tRef<tDomainDescr> target(targetId > 0 ? static_cast<tDomainDescr*>(model_->GetDomainById(targetId))
                                         : nullptr);
  if (!target) return false;
  const bool targetLenEditable = target->IsLenEditable();
  const bool targetDecEditable = target->IsDecEditable();
  // A fixed length comes from the target type when the mapping gave none. With no mapped length
  // and a target LEN of 10, a fixed target writes 10, while an editable one leaves the domain's
  // own LEN alone. Decimals work the same way.
  if (length == -1 && !targetLenEditable) length = target->GetLen();
  if (decimals == -1 && !targetDecEditable) decimals = target->GetDec();
  put_field_text(this, "TYPE", target->GetType());
  put_field_long(this, "I_TYPE", target->GetIdentifier());
  if (length != -1) put_field_long(this, "LEN", length);
  if (decimals != -1) put_field_long(this, "DEC", decimals);
  put_field_text(this, "DBMS", targetDbms);
  // The edit flags are only ever switched off here; a target that allows editing leaves the
  // domain's own choice in place.
  if (!targetLenEditable) put_field_text(this, "EDIT_LEN", "F");
  if (!targetDecEditable) put_field_text(this, "EDIT_DEC", "F");
  put_field_text(this, "GEN_TYPE", target->Text("GEN_TYPE"));
  put_field_text(this, "INDEXABLE", letter_of(target->IsIndexable()));
  put_field_long(this, "MAX_LEN", target->GetMaxLen());
  return true;
}

// Takes over the type but not the DBMS, which stays as it is. Length and decimals are overwritten
// only where the source fixes them: a fixed LEN of 8 replaces a 20, an editable one leaves the 20
// and its EDIT_LEN flag. An unknown id returns false before anything is written.
bool tDomainDescr::CopyTypeFrom(int32_t domainId) {
  tRef<tDomainDescr> source(static_cast<tDomainDescr*>(model_->GetDomainById(domainId)));
  if (!source) return false;
  put_field_text(this, "TYPE", source->GetType());
  put_field_long(this, "I_TYPE", source->GetIdentifier());
  if (!source->IsLenEditable()) {
    put_field_long(this, "LEN", source->GetLen());
    put_field_text(this, "EDIT_LEN", "F");
  }
  if (!source->IsDecEditable()) {
    put_field_long(this, "DEC", source->GetDec());
    put_field_text(this, "EDIT_DEC", "F");
  }
  put_field_text(this, "GEN_TYPE", source->GetGenType());
  put_field_text(this, "INDEXABLE", letter_of(source->IsIndexable()));
  put_field_long(this, "MAX_LEN", source->GetMaxLen());
  return true;
}

int32_t tDomainDescr::FindInGlobalDomains() {
  tTableDescr* root = model_->GetDefDomainsTable();
  if (root == nullptr) return -1;
  tRef<tTableDescr> global(new tTableDescr(root));
  if (!global->SelectTag("DDDOMNAM")) {
    last_error().Take();
    return -1;
  }
  const tString name = upper_trimmed(GetName());
  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  const tString modelDbms = settings != nullptr ? tString(settings->GetDbms()).Upper() : tString();
  int32_t result = -1;
  // The name tag keeps equal names together, so the walk starts at the sought name and can stop at
  // the first different one.
  for (int32_t record = global->SeekText(name); record > 0; record = global->Skip(record, 1)) {
    tRef<tDomainDescr> row(new tDomainDescr(record, model_));
    if (!(upper_trimmed(row->GetName()) == name)) break;
    // Rows whose category reads as 0 and rows of other systems are passed over. The walk goes on
    // after a hit, so with matches at records 5 and 9 the result is 9.
    if (tSubStr(row->GetCategory()).ToLong() != 0 && row->GetDbms() == modelDbms) result = record;
  }
  last_error().Take();
  return result;
}

// True means the caller may go on: also when there is no global table, no matching row, or the
// user declines. False is left for a lock that was not obtained or a deletion that failed.
bool tDomainDescr::DeleteFromGlobalDomains() {
  tTableDescr* root = model_->GetDefDomainsTable();
  if (root == nullptr) return true;
  // Mended: a seek by name alone can land on a base type or on another system's global domain
  // of that name and delete it; only the model system's global domain is offered for deletion.
  const int32_t record = FindInGlobalDomains();
  if (record <= 0) return true;
  if (!dictionary_ask(tResStr(IDS_DELETE_GLOBAL_DOMAIN), 1)) return true;
  tRef<tTableDescr> global(new tTableDescr(root));
  if (!lock_global_domains(global.Get())) return false;
  const bool deleted = global->DeleteAt(record);
  global->Unlock();
  last_error().Take();
  return deleted;
}

// Moves the fields that use this domain to another one the user picks. True means no field uses it
// any more, or none did; false means no valid choice was made or a field could not be moved.
// Fields moved before such a failure keep their new domain.
bool tDomainDescr::ReassignFields() {
  tRef<tEntityFieldsDescr> users(model_->NewDomainFieldsDescr(GetIdentifier()));
  if (!users || users->First() <= 0) return true;
  show_info_box(tResStr(IDS_SELECT_ALTERNATE_DOMAIN));
  bool keyUsed = false;
  // One key field among the users is enough to limit the choice to indexable domains, since the
  // same replacement goes to each of them.
  for (int32_t record = users->First(); record > 0 && !keyUsed; record = users->Skip(record, 1)) {
    tRef<tFieldDescr> field(new tFieldDescr(model_, record));
    keyUsed = field->IsKey();
  }
  // The two lists must grow in step: a name's position is the only link from the user's choice
  // back to its identifier.
  tStringList names;
  tNumList ids(false);
  const int32_t ownId = GetIdentifier();
  tDomainsDescr* domains = model_->GetDomainsDescr();
  if (domains != nullptr) {
    tRef<tTableDescr> walk(new tTableDescr(domains));
    walk->SelectTag("DDDOMNAM");
    for (int32_t record = walk->First(); record > 0; record = walk->Skip(record, 1)) {
      tRef<tDomainDescr> domain(new tDomainDescr(model_, record));
      const int32_t id = domain->GetIdentifier();
      if (id == ownId || (keyUsed && !domain->IsIndexable())) continue;
      names.Add(format_string("%s (%ld)", domain->GetName().Str(), static_cast<long>(id)));
      ids.Push(id);
    }
  }
  if (pTypeObj_tCollect* types = tBaseDomainsDescr::GetDbmsTypes(GetDbms())) {
    for (int32_t index = 1; index <= types->Count(); ++index) {
      const tTypeObj* type = types->At(index);
      // Base types pass the same two tests as the model's domains: not this domain itself, and
      // indexable if a key uses it.
      if (type->identifier == ownId || (keyUsed && type->indexable == 0)) continue;
      names.Add(format_string("%s (%ld)", type->name.Str(), static_cast<long>(type->identifier)));
      ids.Push(type->identifier);
    }
  }
  last_error().Take();
  int32_t chosen = 0;
  const tAlternateDomainChooser& chooser = alternate_domain_chooser();
  // The choice is 1-based while ids counts from 0, so choice 3 reads ids.Get(2). No chooser, a
  // cancelled one and a number out of range all end here with nothing changed.
  if (!chooser || !chooser(names, chosen) || chosen < 1 || chosen > ids.Count()) return false;
  const int32_t chosenId = static_cast<int32_t>(ids.Get(chosen - 1));
  tRef<tDomainDescr> replacement(static_cast<tDomainDescr*>(model_->GetDomainById(chosenId)));
  // Each pass takes the first field out of the set; a field that stays (a failed write) ends the
  // loop with false instead of taking it again for ever.
  for (int32_t record = users->First(); record > 0; record = users->First()) {
    tRef<tFieldDescr> field(new tFieldDescr(model_, record));
    if (replacement) field->ApplyDomainRecord(replacement.Get());
    if (!field->PutFieldLong(chosenId, field->FindText("I_DOMAIN"))) return false;
    field->Flush();
    field.Reset(nullptr);
    if (users->First() == record) return false;
  }
  last_error().Take();
  return true;
}

// ---------------------------------------------------------------------------------------------
// tDomainsDescr

tDomainsDescr::tDomainsDescr(tDataModel* model, int32_t category)
    : tDalvoTableDescr(model_table(model, kDdDom), "DDDOMCAT", "CATEGORY",
                       tStr(format_string("%ld", static_cast<long>(category % 10)).Str())),
      model_(model) {
  model_->AddRef();
  UseBaseFilter();
  if (!SelectTag("DDDOMNAM")) last_error().Take();
  // The list is computed by the first set that can reach DDFLD. If the dictionary is not available
  // it stays empty, and the next set constructed tries again.
  if (inherited_attributes().Count() == 0) {
    // The DDDOM columns of category M or U that DDFLD also has, PH_NAME and TYPE aside.
    tTableDescr* fields = nullptr;
    if (tDataDict* dict = model_->GetDataDict()) {
      if (tDictTable* table = dict->GetTable(kDdFld)) fields = table->GetDescr();
    }
    for (int32_t field = 1; fields != nullptr && field <= FieldCount(); ++field) {
      const tString name = FieldName(field);
      if (name == tStr("PH_NAME") || name == tStr("TYPE") || fields->FieldNumber(name) <= 0) continue;
      tRef<tMetaRecordDescr> meta(new tMetaRecordDescr("DDDOM", field, ""));
      const tString metaCategory = tString(meta->Column("CATEGORY")).Trim();
      // An empty category has the terminating zero as its first character and so matches neither
      // letter.
      if (metaCategory.Str()[0] == 'M' || metaCategory.Str()[0] == 'U') inherited_attributes().Add(name);
    }
    last_error().Take();
  }
}

tDomainsDescr::~tDomainsDescr() {
  types_.RemoveAll();
  model_->Release();
}

tDescriptor* tDomainsDescr::GetItem(int32_t record) {
  if (record < 0) return nullptr;
  return new tDomainDescr(model_, record);
}

const tStringList& tDomainsDescr::GetInheritedAttributes() {
  return inherited_attributes();
}

tBaseDomainsDescr* tDomainsDescr::BaseTypes() {
  return model_->GetBaseDomainsDescr();
}

int32_t tDomainsDescr::Append() {
  // Identifiers from BASE_TYPE_ID_LIMIT on are base types: a domain there would be taken for one.
  if (!identifier_available(model_, ID_DOM, BASE_TYPE_ID_LIMIT)) return -1;
  const int32_t record = tDalvoTableDescr::Append();
  if (record <= 0) return -1;
  tRef<tDomainDescr> domain(new tDomainDescr(model_, record));
  // The row exists from here on, so the identifier is given first; the columns after it start from
  // the default type of the model's system.
  put_field_long(domain.Get(), "IDENTIFIER", model_->NewId(ID_DOM));
  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  const tString dbms = settings != nullptr ? tString(settings->GetDbms()) : tString();
  put_field_text(domain.Get(), "DBMS", dbms);
  BaseTypes();  // makes sure the base types are loaded
  const int32_t typeId = tBaseDomainsDescr::GetDefaultTypeId(dbms);
  put_field_long(domain.Get(), "I_TYPE", typeId);
  tRef<tDomainDescr> base(typeId > 0 ? static_cast<tDomainDescr*>(model_->GetDomainById(typeId)) : nullptr);
  // Without a default type the row is still kept, only without the columns copied here.
  if (base) {
    put_field_long(domain.Get(), "LEN", base->GetLen());
    put_field_long(domain.Get(), "DEC", base->GetDec());
    put_field_text(domain.Get(), "TYPE", base->GetType());
    put_field_text(domain.Get(), "GEN_TYPE", base->GetGenType());
    put_field_text(domain.Get(), "INDEXABLE", letter_of(base->IsIndexable()));
    put_field_long(domain.Get(), "MAX_LEN", base->GetMaxLen());
  }
  // A new domain starts with length and decimals fixed, whatever its base type allows.
  put_field_text(domain.Get(), "EDIT_LEN", "F");
  put_field_text(domain.Get(), "EDIT_DEC", "F");
  put_field_text(domain.Get(), "CATEGORY", "1");
  ClearCache();
  return record;
}

bool tDomainsDescr::DeleteAt(int32_t record) {
  int32_t id = 0;
  {
    // The identifier is gone once the row is deleted, yet the agent needs it, so it is read first.
    // The inner block releases the record descriptor before the deletion.
    tRef<tDomainDescr> domain(new tDomainDescr(model_, record));
    id = domain->GetIdentifier();
  }
  if (!tDalvoTableDescr::DeleteAt(record)) return false;
  ClearCache();
  if (tErdAgent* agent = erd_agent_of(model_)) agent->OnDomainDeleted(id);
  return true;
}

int32_t tDomainsDescr::FindName(const tStr& name) {
  // The search needs the name tag, so the current one is remembered and restored on the way out;
  // callers can use this in the middle of a walk over the set.
  tXbTag* previous = GetTag();
  const tString key = upper_trimmed(name);
  int32_t record = -1;
  if (tTableDescr::SelectTag("DDDOMNAM")) record = SeekText(key);
  if (record > 0) {
    tRef<tDomainDescr> domain(new tDomainDescr(model_, record));
    // The row found is compared in full, ignoring case and outer blanks, so a seek that stops at a
    // merely similar name counts as not found.
    if (!(upper_trimmed(domain->GetName()) == key)) record = -1;
  }
  SetTag(previous);
  last_error().Take();
  return record > 0 ? record : -1;
}

int32_t tDomainsDescr::FindId(int32_t identifier) {
  // The set's own tag orders by category; identifiers are only sought on their own tag.
  tXbTag* previous = GetTag();
  int32_t record = -1;
  if (tTableDescr::SelectTag("DDDOMID")) record = tTableDescr::SeekNumber(static_cast<double>(identifier));
  SetTag(previous);
  last_error().Take();
  return record > 0 ? record : -1;
}

tTmpStr tDomainsDescr::UniqueDbmsName(const tStr& name, const tStr& dbms) {
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  const int32_t maximum = dbmses != nullptr ? dbmses->GetEntNameLen(dbms) : 0;
  // A candidate counts as taken when FindName finds it in this set; the length limit comes from
  // the target system, or is 0 when there is no list of systems.
  return unique_counted_name(name, name, maximum,
                             [this](const tStr& candidate) { return FindName(candidate) > 0; });
}

const tString& tDomainsDescr::GetIdNameList() {
  if (idNameList_.IsEmpty()) RebuildCache();
  return idNameList_;
}

const tString& tDomainsDescr::GetIndexableIdNameList() {
  // Tests the full list on purpose: the indexable one may rightly be empty, and testing it would
  // rebuild the cache on each call.
  if (idNameList_.IsEmpty()) RebuildCache();
  return indexableIdNameList_;
}

// Lists, types and flag go together, so the next lookup rebuilds them as one. A pointer got from
// FindCached should not be held across this call.
void tDomainsDescr::ClearCache() {
  types_.RemoveAll();
  idNameList_ = tString();
  indexableIdNameList_ = tString();
  cacheBuilt_ = false;
}

void tDomainsDescr::RebuildCache() {
  ClearCache();
  // Set before the walk, so a lookup made during it searches what is there instead of starting
  // another rebuild. It also marks a set without domains as built.
  cacheBuilt_ = true;
  tRef<tTableDescr> walk(new tTableDescr(this));
  walk->SelectTag("DDDOMNAM");
  for (int32_t record = walk->First(); record > 0; record = walk->Skip(record, 1)) {
    tRef<tDomainDescr> domain(new tDomainDescr(model_, record));
    const int32_t id = domain->GetIdentifier();
    const tString entry = id_name_entry(id, domain->GetName());
    idNameList_ = idNameList_.Concat(entry);
    tRef<tTypeObj> type(new tTypeObj);
    type->identifier = id;
    type->lenEditable = domain->IsLenEditable() ? 1 : 0;
    type->decEditable = domain->IsDecEditable() ? 1 : 0;
    type->type = domain->GetType();
    type->name = domain->GetName();
    type->indexable = domain->IsIndexable() ? 1 : 0;
    type->maxLen = domain->GetMaxLen();
    type->subPart = domain->HasSubPart() ? 1 : 0;
    if (type->indexable != 0) indexableIdNameList_ = indexableIdNameList_.Concat(entry);
    // A domain whose base is missing counts as editing like its base.
    tRef<tDomainDescr> base(static_cast<tDomainDescr*>(model_->GetDomainById(domain->GetTypeId())));
    if (base) {
      // The flags record agreement, not permission: two fixed lengths give 1, a fixed one over an
      // editable base gives 0.
      type->lenEditAsBase = base->IsLenEditable() == domain->IsLenEditable() ? 1 : 0;
      type->decEditAsBase = base->IsDecEditable() == domain->IsDecEditable() ? 1 : 0;
    }
    // FindCached searches by identifier in sorted order, so entries must go in through this call
    // and not at the end.
    insert_type_sorted(types_, type.Get());
  }
  last_error().Take();
}

tTypeObj* tDomainsDescr::FindCached(int32_t id) {
  if (!cacheBuilt_) RebuildCache();
  return find_type_sorted(types_, id);
}

// Base types are answered from their own tables. An identifier found nowhere counts as editable,
// so an unknown domain does not block input; the decimals and indexable questions below follow the
// same rule.
bool tDomainsDescr::IsDomainLenEditable(int32_t id) {
  if (is_base_type_id(id)) return tBaseDomainsDescr::IsTypeLenEditable(id);
  const tTypeObj* type = FindCached(id);
  return type == nullptr || type->lenEditable != 0;
}

bool tDomainsDescr::IsDomainDecEditable(int32_t id) {
  if (is_base_type_id(id)) return tBaseDomainsDescr::IsTypeDecEditable(id);
  const tTypeObj* type = FindCached(id);
  return type == nullptr || type->decEditable != 0;
}

bool tDomainsDescr::IsDomainIndexable(int32_t id) {
  if (is_base_type_id(id)) return tBaseDomainsDescr::IsTypeIndexable(id);
  const tTypeObj* type = FindCached(id);
  return type == nullptr || type->indexable != 0;
}

int32_t tDomainsDescr::GetDomainMaxLen(int32_t id) {
  if (is_base_type_id(id)) return tBaseDomainsDescr::GetTypeMaxLen(id);
  const tTypeObj* type = FindCached(id);
  // Both an unknown domain and a stored maximum of 0 mean no real limit, expressed as 99999.
  return type == nullptr || type->maxLen == 0 ? 99999 : type->maxLen;
}

tTmpStr tDomainsDescr::GetDomainName(int32_t id) {
  if (is_base_type_id(id)) return tBaseDomainsDescr::GetTypeName(id);
  const tTypeObj* type = FindCached(id);
  return type != nullptr ? tTmpStr(type->name) : tTmpStr();
}

// There is no separate path for base types here: an identifier that is not in the cache is
// reported as editing like its base.
bool tDomainsDescr::IsLenEditAsBase(int32_t id) {
  const tTypeObj* type = FindCached(id);
  return type == nullptr || type->lenEditAsBase != 0;
}

bool tDomainsDescr::IsDecEditAsBase(int32_t id) {
  const tTypeObj* type = FindCached(id);
  return type == nullptr || type->decEditAsBase != 0;
}

// Returns the identifier of the new domain, or 0 when none could be created.
int32_t tDomainsDescr::ImportGlobalDomain(tDomainDescr* globalDomain) {
  if (globalDomain == nullptr || !identifier_available(model_, ID_DOM, BASE_TYPE_ID_LIMIT)) return 0;
  const int32_t record = tDalvoTableDescr::Append();
  if (record <= 0) return 0;
  tRef<tDomainDescr> domain(new tDomainDescr(model_, record));
  for (int32_t field = globalDomain->First(); field > 0; field = globalDomain->Skip(field, 1)) {
    tString value;
    if (!globalDomain->GetField(value, field)) continue;
    // Columns are matched by name, so the two tables need not have them in the same order; a
    // column the model's table lacks is skipped.
    const int32_t target = domain->FindText(globalDomain->ItemText(field));
    // Calling the base class directly skips this class's PutField, so the copy neither drops the
    // cache for single columns nor reports a rename to the agent. The cache is cleared once at the
    // end instead.
    if (target > 0) domain->tRecordDescr::PutField(value, target);
  }
  const int32_t id = model_->NewId(ID_DOM);
  // Has to follow the copy, which also brought over the identifier of the global row.
  put_field_long(domain.Get(), "IDENTIFIER", id);
  const tString dbms = upper_trimmed(domain->GetDbms());
  if (!(current_dbms_name(dbms) == dbms)) put_field_text(domain.Get(), "DBMS", current_dbms_name(dbms));
  ClearCache();
  return id;
}

bool tDomainsDescr::ImportGlobalDomains() {
  tTableDescr* root = model_->GetDefDomainsTable();
  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  if (root == nullptr || settings == nullptr) return true;
  const tString modelDbms = tString(settings->GetDbms()).Upper();
  tXbTag* previous = GetTag();
  tTableDescr::SelectTag("DDDOMNAM");
  tRef<tTableDescr> global(new tTableDescr(root));
  if (global->SelectTag("DDDOMCAT")) {
    bool found = false;
    // The category tag groups the rows: the walk starts at category "1" and ends at the first row
    // whose category reads as 0.
    for (int32_t record = global->SeekTextEx("1", found); record > 0; record = global->Skip(record, 1)) {
      tRef<tDomainDescr> row(new tDomainDescr(record, model_));
      if (tSubStr(row->GetCategory()).ToLong() == 0) break;
      // Older system names are translated before the comparison. A name already in the model is
      // not imported, and since the check runs again for each row, a global name that occurs twice
      // is taken once.
      if (current_dbms_name(row->GetDbms()) == modelDbms && FindName(row->GetName()) <= 0)
        ImportGlobalDomain(row.Get());
    }
  }
  tRef<tTableDescr> walk(new tTableDescr(this));
  walk->SelectTag("DDDOMNAM");
  // A second pass sets GLOBAL on the model's domains, including those just imported, to whether a
  // global counterpart exists now.
  for (int32_t record = walk->First(); record > 0; record = walk->Skip(record, 1)) {
    tRef<tDomainDescr> domain(new tDomainDescr(model_, record));
    const char* global_letter = domain->FindInGlobalDomains() > 0 ? "T" : "F";
    tString stored;
    domain->GetField(stored, domain->FindText("GLOBAL"));
    // Only a changed letter is written, which spares the table a write for each domain that is
    // already right.
    if (!(tString(stored.Trim()) == tStr(global_letter)))
      put_field_text(domain.Get(), "GLOBAL", global_letter);
  }
  SetTag(previous);
  clear_db_error();
  return true;
}
