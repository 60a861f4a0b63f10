/*
 * Opens sets of field rows over a model's DDFLD table and adds new rows to them, among them copies
 * of a parent entity's key field and fields made from a data object type element. The constructor
 * chooses the tag and key column that bound a set, and the methods then walk or seek it by record
 * number, wrapping rows in short-lived counted descriptors. Both field builders start from Append
 * and overwrite what it put in the row. FindName is the one name search, used by UniqueDbmsName to
 * test candidates and by NamesToIdList to turn names into identifiers.
 */
#include "dictionary/core/entity_fields_descr.h"

#include <string>
#include <vector>

#include "dictionary/core/display_field_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/meta_dict_tables.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/name_template.h"
#include "foundation/record_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

// The attribute paths of a PK_O_ATTR text, each ended by "/".
std::vector<std::string> attr_paths(const tStr& attributes) {
  // Only text closed by a slash counts as a path: "A/B/" gives A and B, and so does "A/B/C", whose
  // tail has no slash after it. Empty text gives no paths.
  std::vector<std::string> paths;
  const std::string text = tString(tString(attributes).Trim()).Str();
  size_t start = 0;
  for (size_t slash = text.find('/'); slash != std::string::npos;
       start = slash + 1, slash = text.find('/', start))
    paths.push_back(text.substr(start, slash - start));
  return paths;
}

}  // namespace

tEntityFieldsDescr::tEntityFieldsDescr(tDataModel* model, int32_t entityId)
    : tDalvoTableDescr(model_table(model, kDdFld), "DDFLDENN", "I_ENTITY", entityId),
      parentId_(entityId),
      model_(model) {
  model_->AddRef();
  // Entity 0 stands for the whole model, not for a key value. The identifier tag must be selected
  // before the lock goes on, and the lock then keeps later tag changes from breaking the
  // identifier order.
  if (entityId == 0) {
    UseBaseFilter();
    tTableDescr::SelectTag("DDFLDID");
    tagLocked = true;
  }
}

tEntityFieldsDescr::tEntityFieldsDescr(int32_t domainId, tDataModel* model)
    : tDalvoTableDescr(model_table(model, kDdFld), "DDFLDDOM", "I_DOMAIN", domainId), model_(model) {
  model_->AddRef();
}

tEntityFieldsDescr::tEntityFieldsDescr(bool rule, tDataModel* model, int32_t id)
    : tDalvoTableDescr(model_table(model, kDdFld), rule ? "DDFLDCHK" : "DDFLDDEF",
                       rule ? "I_RULE" : "I_DEFAULT", id),
      model_(model) {
  model_->AddRef();
}

tEntityFieldsDescr::tEntityFieldsDescr(tDataModel* model, tSequenceKey sequence)
    : tDalvoTableDescr(model_table(model, kDdFld), "DDFLDSEQ", "I_SEQUENCE", sequence.id), model_(model) {
  model_->AddRef();
}

tEntityFieldsDescr::~tEntityFieldsDescr() {
  model_->Release();
}

// The new object goes out with no reference taken on it, so the caller must hold it. Only negative
// record numbers are refused here.
tDescriptor* tEntityFieldsDescr::GetItem(int32_t record) {
  if (record < 0) return nullptr;
  if (display_) return new tDisplayFieldDescr(model_, record);
  return new tFieldDescr(model_, record);
}

// The siblings are the fields of the entity that owns the record, whatever this set is keyed on.
// From a domain's set the caller thus gets a set keyed by entity.
tTableDescr* tEntityFieldsDescr::GetSiblings(int32_t record) {
  tRef<tFieldDescr> field(new tFieldDescr(model_, record));
  return new tEntityFieldsDescr(model_, field->GetEntityId());
}

int32_t tEntityFieldsDescr::Append() {
  int32_t highest = 0;
  if (numbering_) {
    // Tested before the row is added, so running out of identifiers leaves no half-made row
    // behind.
    if (!identifier_available(model_, ID_FLD, kIdentifierKeyLimit)) return -1;
    // Read before the new row exists, so that row cannot be taken for the last one. With 7 as the
    // last NUMBER the new field gets 8.
    highest = tSubStr(tString(GetLastFieldValue("DDFLDENN", "NUMBER", true)).Trim()).ToLong();
  }
  const int32_t record = t1toManyDescr::Append();
  // With numbering off the caller gets the bare row and must give it identifier, number and type
  // itself. Each failure comes out as -1, never 0.
  if (record <= 0 || !numbering_) return record > 0 ? record : -1;
  tRef<tFieldDescr> field(new tFieldDescr(model_, record));
  model_->SetChanged();
  field->PutFieldLong(model_->NewId(ID_FLD), field->Column("IDENTIFIER"));
  field->PutFieldLong(highest + 1, field->Column("NUMBER"));
  model_->GetBaseDomainsDescr();  // the base types are loaded with it
  // The default type depends on the database system of the field's entity, so a field starts with
  // a type that its own system knows.
  const int32_t typeId = tBaseDomainsDescr::GetDefaultTypeId(field->GetEntityDbms());
  field->PutFieldLong(typeId, field->Column("I_DOMAIN"));
  field->ApplyDomain(typeId);
  field->MarkAdded();
  field->Flush();
  return record;
}

// BeforeDelete needs the row still present, and a false answer from it keeps the row. The
// identifiers are copied out first because the diagram agent is told only after the row is gone,
// and the inner block lets go of the field object before the deletion.
bool tEntityFieldsDescr::DeleteAt(int32_t record) {
  int32_t fieldId = 0;
  int32_t entityId = 0;
  bool settled = false;
  {
    tRef<tFieldDescr> field(new tFieldDescr(model_, record));
    model_->SetChanged();
    settled = field->BeforeDelete();
    fieldId = field->GetId();
    entityId = field->GetEntityId();
  }
  if (!settled || !tDalvoTableDescr::DeleteAt(record)) return false;
  if (tErdAgent* agent = erd_agent_of(model_)) agent->OnFieldDeleted(fieldId, entityId);
  return true;
}

bool tEntityFieldsDescr::HasSequenceField() {
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tDescriptor> field(new tRecordDescr(this, record));
    if (field_long(field.Get(), "I_SEQUENCE") > 0) return true;
  }
  return false;
}

// Looks the name up without regard to case on the name tag, then puts back the caller's tag and
// lock. Without that, a caller walking the set would go on in name order.
int32_t tEntityFieldsDescr::FindName(const tStr& name) {
  tXbTag* previous = GetTag();
  const bool lock = tagLocked;
  tagLocked = false;
  const tString key = upper_trimmed(name);
  int32_t record = -1;
  if (tTableDescr::SelectTag("DDFLDNAM")) record = SeekText(key);
  if (record > 0) {
    tRef<tFieldDescr> field(new tFieldDescr(model_, record));
    // A seek may stop at a key that merely begins with the text, so the whole name is compared. If
    // a search for CUST lands on CUSTOMER, the answer is -1.
    if (!(tString(field->GetName()).Upper() == key)) record = -1;
  }
  SetTag(previous);
  tagLocked = lock;
  last_error().Take();
  return record > 0 ? record : -1;
}

// Seeks in the model's own fields set, not in this one, so the record found may belong to another
// entity. The double holds any 32-bit identifier exactly.
int32_t tEntityFieldsDescr::FindId(int32_t identifier) {
  tEntityFieldsDescr* all = model_->GetFieldsDescr();
  if (all == nullptr) return -1;
  const int32_t record = all->tTableDescr::SeekNumber(static_cast<double>(identifier));
  last_error().Take();
  return record > 0 ? record : -1;
}

// A candidate is taken when FindName does not find it here, so names are unique within this set,
// not across the model. The length limit is that of the given system, or 0 when the model has no
// set of systems.
tTmpStr tEntityFieldsDescr::UniqueDbmsName(const tStr& name, const tStr& dbms) {
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  const int32_t maximum = dbmses != nullptr ? dbmses->GetFieldNameLen(dbms) : 0;
  return unique_counted_name(name, tString(tString(name).Trim()), maximum,
                             [this](const tStr& candidate) { return FindName(candidate) > 0; });
}

tFieldDescr* tEntityFieldsDescr::AddMigratedField(tFieldDescr* parentField) {
  if (parentField == nullptr) return nullptr;
  // This reference frees a parentField passed with count 0 when the method returns. A caller that
  // needs the object afterwards must hold a reference of its own.
  tRef<tFieldDescr> parent(parentField);
  const int32_t record = Append();
  if (record <= 0) return nullptr;
  // The new record goes to the caller with count 0, so no holder is taken on it here.
  tFieldDescr* field = new tFieldDescr(model_, record);
  parent->ReloadCache();
  const tString sourceDbms = parent->GetEntityDbms();
  const tString targetDbms = field->GetEntityDbms();
  const bool sameDbms = upper_trimmed(sourceDbms) == upper_trimmed(targetDbms);
  tRef<tDomainDescr> parentType(static_cast<tDomainDescr*>(model_->GetDomainById(parent->GetTypeId())));
  // Above 0, this is the type the child's copy takes in place of the parent's own; 0 means there
  // is no such substitute.
  const int32_t fkType = parentType ? parentType->GetFkType() : 0;

  tMetaDictTables* meta = program_globals() != nullptr ? program_globals()->GetMetaDictAgent() : nullptr;
  tString newName = parent->GetName();
  int32_t rememberedLen = -1;
  int32_t rememberedDec = -1;
  bool failed = false;
  for (int32_t column = field->First(); column > 0 && column < 1024 && !failed;
       column = field->Skip(column, 1)) {
    const tString columnName = field->ItemText(column);
    const int32_t mode = meta != nullptr ? meta->GetInheritMode(column) : tMetaDictTables::kInheritNever;
    // Columns that are not inherited keep what Append wrote, and empty ones get the dictionary's
    // default value unless their category starts with X or I. Without the meta dictionary every
    // column takes this branch.
    if (mode == tMetaDictTables::kInheritNever) {
      tString current;
      field->GetField(current, column);
      if (!tString(current.Trim()).IsEmpty()) continue;
      tRef<tMetaRecordDescr> description(new tMetaRecordDescr("DDFLD", column, ""));
      const tString category = tString(description->Column("CATEGORY")).Trim();
      if (category.Str()[0] == 'X' || category.Str()[0] == 'I') continue;
      const tString value = tString(description->Column("DEF_VALUE")).Trim();
      if (!value.IsEmpty() && !field->PutField(value, column)) failed = true;
      continue;
    }
    // These columns belong to the child's row itself. Copying I_ENTITY would move the row to the
    // parent entity, and copying IDENTIFIER or NUMBER would undo what Append assigned.
    static const char* const kLeftAlone[] = {"I_ENTITY", "IDENTIFIER", "NUMBER",   "IMPORTED",
                                             "P_KEY",    "PH_NAME",    "OLD_NAME", "COUNTER"};
    bool leftAlone = false;
    for (const char* alone : kLeftAlone) leftAlone = leftAlone || columnName == tStr(alone);
    if (leftAlone) continue;
    if (columnName == tStr("NAME")) continue;  // written below as the new name
    const int32_t parentColumn = parent->FindText(columnName);
    if (parentColumn <= 0) continue;
    tString value;
    parent->GetField(value, parentColumn);
    // Between different systems the parent's type columns mean nothing to the child, so they are
    // skipped. LEN and DEC are only remembered, because whether they may be written depends on the
    // domain the field ends up with; -1 means the column was not met.
    if (!sameDbms) {
      if (columnName == tStr("TYPE") || columnName == tStr("I_TYPE")) continue;
      if (columnName == tStr("LEN")) {
        rememberedLen = tSubStr(tString(value.Trim())).ToLong();
        continue;
      }
      if (columnName == tStr("DEC")) {
        rememberedDec = tSubStr(tString(value.Trim())).ToLong();
        continue;
      }
      if (columnName == tStr("I_DOMAIN")) {
        int32_t domain = tSubStr(tString(value.Trim())).ToLong();
        if (fkType > 0) domain = fkType;
        if (!field->MapDomainToDbms(sourceDbms, targetDbms, domain)) {
          // No type of the child's system matches: the field keeps the default type of its
          // system that Append gave it.
        }
        continue;
      }
    }
    if (!field->PutField(tString(value.TrimRight()), column)) failed = true;
  }
  // The field has count 0, so the short-lived reference is what frees it. That happens before
  // DeleteAt opens the same record again.
  if (failed) {
    { tRef<tFieldDescr> discard(field); }
    DeleteAt(record);
    return nullptr;
  }
  // The parent's length and decimals are carried over only where the child's domain lets them be
  // edited; otherwise those of the mapped type stand.
  if (!sameDbms) {
    tDomainsDescr* domains = model_->GetDomainsDescr();
    const int32_t domain = field->GetDomainId();
    if (rememberedLen >= 0 && domains != nullptr && domains->IsDomainLenEditable(domain))
      field->PutFieldLong(rememberedLen, field->Column("LEN"));
    if (rememberedDec >= 0 && domains != nullptr && domains->IsDomainDecEditable(domain))
      field->PutFieldLong(rememberedDec, field->Column("DEC"));
  }
  tRef<tEntityDescr> childEntity(field->NewEntityDescr());
  tRef<tEntityDescr> parentEntity(parent->NewEntityDescr());
  tString namingDbms = targetDbms;
  // For a free table the name limit is FoxPro's, while the types and the naming template still
  // follow the entity's own system.
  if (childEntity && childEntity->IsFreeTable()) namingDbms = tResStr(IDS_DBMS_FOXPRO);
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  // The template applies only to a key of a number-based parent. In all other cases, or when the
  // template is empty, the child starts from the parent field's name.
  if (parent->IsKey() && parentEntity && parentEntity->IsNumberBased() && dbmses != nullptr) {
    const tString pattern = tString(tString(dbmses->GetNumeratorTemplate(targetDbms)).Trim());
    if (!pattern.IsEmpty())
      newName = format_fk_name(pattern, parentEntity->GetName(),
                               childEntity ? childEntity->GetName() : tTmpStr(), parent->GetName());
  }
  const int32_t maximum = dbmses != nullptr ? dbmses->GetFieldNameLen(namingDbms) : 0;
  // Cut before the uniqueness test, since two long names can become equal only once cut. With a
  // limit of 10 bytes, CUSTOMER_NUMBER is tested as CUSTOMER_N.
  if (maximum > 0) newName = cut_to_bytes(newName, maximum);
  newName = UniqueDbmsName(newName, namingDbms);
  field->PutField(newName, field->Column("NAME"));
  field->PutField(newName, field->Column("TITLE"));
  field->PutField("F", field->Column("COUNTER"));
  tRef<tDomainDescr> fkDomain(fkType > 0 ? static_cast<tDomainDescr*>(model_->GetDomainById(fkType))
                                         : nullptr);
  // With a substitute type, a parent domain that is not a base type stays the child's I_DOMAIN,
  // while within one system the type columns take the substitute. A base type is replaced in both
  // places.
  if (fkDomain) {
    tRef<tDomainDescr> parentDomain(static_cast<tDomainDescr*>(model_->GetDomainById(parent->GetDomainId())));
    if (parentDomain && !parentDomain->IsBaseType())
      field->PutFieldLong(parentDomain->GetIdentifier(), field->Column("I_DOMAIN"));
    if (sameDbms) {
      if (parentDomain && parentDomain->IsBaseType()) field->PutFieldLong(fkType, field->Column("I_DOMAIN"));
      field->PutFieldLong(fkType, field->Column("I_TYPE"));
      field->PutField(fkDomain->GetType(), field->Column("TYPE"));
      // The copied length survives only if both types allow editing it; if either one fixes it,
      // the substitute type's length is written. Decimals follow the same rule.
      const bool bothLen = fkDomain->IsLenEditable() && parentType && parentType->IsLenEditable();
      const bool bothDec = fkDomain->IsDecEditable() && parentType && parentType->IsDecEditable();
      if (!bothLen) field->PutFieldLong(fkDomain->GetLen(), field->Column("LEN"));
      if (!bothDec) field->PutFieldLong(fkDomain->GetDec(), field->Column("DEC"));
    }
  }
  field->MarkAdded();
  return field;
}

tFieldDescr* tEntityFieldsDescr::AddElementField(int32_t elementId) {
  // Element and type are both resolved before Append, so a missing one returns null without adding
  // a row.
  tRef<tDescriptor> element(elementId > 0 ? model_->GetDataObjectTypeElById(elementId) : nullptr);
  if (!element) return nullptr;
  const int32_t typeId = object_long(element.Get(), "I_TYPE");
  tRef<tDomainDescr> type(typeId > 0 ? static_cast<tDomainDescr*>(model_->GetDomainById(typeId)) : nullptr);
  if (!type) return nullptr;
  const int32_t record = Append();
  if (record <= 0) return nullptr;
  auto* field = new tFieldDescr(model_, record);
  // Defaults go in first so that the element's values written below replace them.
  fill_record_defaults(field, model_, nullptr);
  const tString name = UniqueDbmsName(object_text(element.Get(), "NAME"), field->GetEntityDbms());
  field->PutField(name, field->Column("NAME"));
  field->PutField(name, field->Column("TITLE"));
  field->PutFieldLong(typeId, field->Column("I_DOMAIN"));
  field->PutFieldLong(typeId, field->Column("I_TYPE"));
  field->PutFieldLong(object_long(element.Get(), "LEN"), field->Column("LEN"));
  field->PutFieldLong(object_long(element.Get(), "DEC"), field->Column("DEC"));
  field->PutField(type->GetType(), field->Column("TYPE"));
  return field;
}

// Lists the key fields in the set's order, separated by commas. An object field with key
// attributes gives one entry per path, as name.path, so two paths make two entries; without
// attributes it is listed by its bare name.
tTmpStr tEntityFieldsDescr::GetKeyColumnList() {
  std::string columns;
  auto add = [&columns](const std::string& column) {
    if (!columns.empty()) columns += ",";
    columns += column;
  };
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tFieldDescr> field(new tFieldDescr(model_, record));
    if (!field->IsKey()) continue;
    const std::string name = field->GetName().Str();
    const tString attributes = field->GetPkObjAttr();
    if (field->IsObject() && !attributes.IsEmpty()) {
      for (const std::string& path : attr_paths(attributes))
        add(name + "." + attribute_path_name(model_, path.c_str()).Str());
    } else {
      add(name);
    }
  }
  last_error().Take();
  return tTmpStr(columns.c_str());
}

// ENUMTYPE holds value and text in turn. Each wanted value keeps its old text, or serves as its
// own text when it is new, and values no longer wanted drop out: old "1|Open|2|Closed|" with
// wanted "2|3" gives "2|Closed|3|3|".
void tEntityFieldsDescr::MergeEnumValues(tFieldDescr* field, const tStr& values) {
  if (field == nullptr) return;
  const tStrStr old(object_text(field, "ENUMTYPE"));
  const tStrStr wanted(values);
  std::string result;
  for (int32_t item = 1; item <= wanted.Count(); ++item) {
    const tString value(wanted.Field(item));
    tString text = value;
    for (int32_t pair = 1; pair + 1 <= old.Count(); pair += 2) {
      if (tString(old.Field(pair)) == value) {
        text = tString(old.Field(pair + 1));
        break;
      }
    }
    result += value.Str();
    result += "|";
    result += text.Str();
    result += "|";
  }
  field->PutField(result.c_str(), field->Column("ENUMTYPE"));
}

bool tEntityFieldsDescr::HasSequence() {
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tFieldDescr> field(new tFieldDescr(model_, record));
    if (field->GetSequenceId() > 0) return true;
  }
  last_error().Take();
  return false;
}

// Identifiers are padded to five characters, which fits the 99999 limit: fields 12 and 340 give "
// 12|  340|". Blank and unknown names are left out without notice, so the list can be shorter than
// the names given.
tTmpStr tEntityFieldsDescr::NamesToIdList(const tStr& names) {
  std::string text = names.Str();
  // The closing comma lets the loop handle the last name like the others.
  if (text.empty() || text.back() != ',') text += ",";
  std::string result;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos;
       start = comma + 1, comma = text.find(',', start)) {
    const std::string name = text.substr(start, comma - start);
    if (tString(tString(name.c_str()).Trim()).IsEmpty()) continue;
    const int32_t record = FindName(name.c_str());
    if (record <= 0) continue;
    tRef<tFieldDescr> field(new tFieldDescr(model_, record));
    result += format_string("%5ld|", static_cast<long>(field->GetId())).Str();
  }
  return tTmpStr(result.c_str());
}
