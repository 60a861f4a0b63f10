/*
 * Brings the catalog's domains and object types into the model, translating catalog type names
 * into references to the model's own type records. A domain is taken over only when the model's
 * system has a matching base type, and a changed type is passed on to the fields that use the
 * domain. An object type is flushed before its elements are handled, because their set is opened
 * by the type's identifier. An element can refer to another object type only if that type is
 * already in the model; declare_object_type makes such a record by name alone, and
 * import_object_type fills it in later.
 */
#include "odbc/import/import_domains.h"

#include <string>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/name_template.h"
#include "model/data_model.h"
#include "odbc/import/import_common.h"
#include "odbc/import/import_text.h"
#include "odbc/odbc_items.h"

namespace {

const char* flag(bool value) {
  return value ? "T" : "F";
}

// The base type of the model's system for the catalog type; 0 when the system has none.
int32_t base_type_of(tDataModel* model, const tStr& typeName, long precision, long decimals) {
  // Only whether precision and decimals are above zero takes part in the search: (10, 2) and (18,
  // 4) ask for the same type, and (10, 0) may find another.
  return tBaseDomainsDescr::FindTypeBySqlNameAndSize(model->GetSetting("DBMS"), typeName, precision > 0,
                                                     decimals > 0);
}

// Length and decimals of a base type record (0 when the model does not know the type).
struct tBaseSize {
  // A true flag tells callers to write the catalog's number, a false one to write the number held
  // here. With lenEditable false and length 4, a catalog length of 11 is stored as 4. The initial
  // values therefore suit an unknown type.
  bool lenEditable = true;
  bool decEditable = true;
  int32_t length = 0;
  int32_t decimals = 0;
};

tBaseSize base_size(tDataModel* model, int32_t baseType) {
  tBaseSize size;
  tRef<tDescriptor> found(model->GetDomainById(baseType));
  if (!found) return size;  // unknown: the catalog's size is kept
  auto* type = static_cast<tDomainDescr*>(found.Get());
  size.lenEditable = type->IsLenEditable();
  size.decEditable = type->IsDecEditable();
  size.length = type->GetLen();
  size.decimals = type->GetDec();
  return size;
}

// Whether a field that uses the domain is a key field.
bool domain_has_key_field(tDataModel* model, int32_t domainId) {
  tRef<tEntityFieldsDescr> fields(model->NewDomainFieldsDescr(domainId));
  if (!fields) return false;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    // One key field settles the answer, so the rest are not read.
    if (field && field->IsKey()) return true;
  }
  return false;
}

// The fields of the domain follow its new type.
void retype_domain_fields(tDataModel* model, int32_t domainId, const tStr& typeName, int32_t baseType,
                          const tBaseSize& size) {
  tRef<tEntityFieldsDescr> fields(model->NewDomainFieldsDescr(domainId));
  if (!fields) return;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tDescriptor> field(fields->GetItem(record));
    if (!field) continue;
    put_field_text(field.Get(), "TYPE", typeName);
    put_field_long(field.Get(), "I_TYPE", baseType);
    // A size the new type fixes is forced on the field. An editable one stays as the field has it,
    // because fields of one domain may differ in length.
    if (!size.lenEditable) put_field_long(field.Get(), "LEN", size.length);
    if (!size.decEditable) put_field_long(field.Get(), "DEC", size.decimals);
    field->Flush();
  }
}

}  // namespace

void import_domain(tDataModel* model, tOdbcColumn* domain) {
  if (model == nullptr || domain == nullptr) return;
  // The reasons to refuse a domain, a missing base type here and a key conflict below, are settled
  // before the first write, so a refused domain keeps its old record whole.
  const int32_t baseType = base_type_of(model, domain->TypeName, domain->Precision, domain->Decimals);
  if (baseType == 0) return;  // the system has no such type: nothing to take over
  tDomainsDescr* domains = model->GetDomainsDescr();
  if (domains == nullptr) return;
  const std::string typeName = import_text::trimmed(domain->TypeName);
  int32_t record = domains->FindName(upper_trimmed(domain->Name));
  if (record <= 0) record = find_physical_name(domains, domain->Name);
  bool typeChanged = false;
  int32_t domainId = 0;
  if (record > 0) {
    tRef<tDomainDescr> existing(static_cast<tDomainDescr*>(domains->GetItem(record)));
    if (!existing) return;
    domainId = existing->GetIdentifier();
    // Has to be compared before TYPE is overwritten below. Case and outer blanks do not count:
    // "varchar" against "VARCHAR " is no change.
    typeChanged = upper_trimmed(field_text(existing.Get(), "TYPE")) != upper_trimmed(typeName.c_str());
    // A type that cannot be indexed would not suit a key field. The fields are searched only when
    // the type really changes, and a conflict skips the whole domain, its owner and default
    // included.
    if (typeChanged && !tBaseDomainsDescr::IsTypeIndexable(baseType) &&
        domain_has_key_field(model, domainId)) {
      if (tDataModelAgent* agent = model->GetAgent())
        agent->ReportFinding(kDomainKeyTypeMessage, domain->Name, "");
      return;
    }
  } else {
    record = domains->Append();
    if (record <= 0) return;
  }
  tRef<tDomainDescr> row(static_cast<tDomainDescr*>(domains->GetItem(record)));
  if (!row) return;
  // An identifier of 0 marks a record that was just appended. Its defaults go in first, so that
  // the catalog's values written afterwards replace them.
  if (domainId == 0) {
    fill_record_defaults(row.Get(), model, nullptr);
    put_field_text(row.Get(), "D_NAME", domain->Name);
    domainId = row->GetIdentifier();
  }
  const tBaseSize size = base_size(model, baseType);
  if (!import_text::trimmed(domain->Owner).empty()) put_field_text(row.Get(), "OWNER", domain->Owner);
  put_field_long(row.Get(), "I_TYPE", baseType);
  put_field_text(row.Get(), "PH_NAME", domain->Name);
  put_field_text(row.Get(), "TYPE", typeName.c_str());
  put_field_long(row.Get(), "LEN", size.lenEditable ? static_cast<int32_t>(domain->Length) : size.length);
  put_field_long(row.Get(), "DEC", size.decEditable ? static_cast<int32_t>(domain->Decimals) : size.decimals);
  put_field_text(row.Get(), "NULL", flag(domain->AllowNull));
  // Only a definite Yes sets the mark; a catalog that leaves the counter unknown gives "F".
  put_field_text(row.Get(), "COUNTER", flag(domain->Counter == tKnownFlag::Yes));
  set_rule_and_default(model, row.Get(), domain->RuleName, domain->Default);
  // The place in the order matters: an option naming LEN replaces the length written above,
  // whereas one naming EDIT_LEN is itself replaced below.
  apply_catalog_attributes(model, row.Get(), domain->Options);
  tRef<tDescriptor> base(model->GetDomainById(baseType));
  if (base) {
    auto* type = static_cast<tDomainDescr*>(base.Get());
    put_field_text(row.Get(), "GEN_TYPE", type->GetGenType());
    put_field_text(row.Get(), "INDEXABLE", flag(type->IsIndexable()));
    put_field_long(row.Get(), "MAX_LEN", type->GetMaxLen());
  }
  put_field_text(row.Get(), "EDIT_LEN", flag(size.lenEditable));
  put_field_text(row.Get(), "EDIT_DEC", flag(size.decEditable));
  row->Flush();
  // Runs after the domain itself is flushed and uses the same sizes. A new domain never has
  // typeChanged set, so this concerns existing domains only.
  if (typeChanged) retype_domain_fields(model, domainId, typeName.c_str(), baseType, size);
}

void declare_object_type(tDataModel* model, const tStr& typeName) {
  if (model == nullptr) return;
  tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr();
  // Both names are tried, so that a type renamed in the model is not declared a second time.
  if (types == nullptr || types->FindName(upper_trimmed(typeName)) > 0 ||
      find_physical_name(types, typeName) > 0)
    return;
  const int32_t record = types->Append();
  if (record <= 0) return;
  tRef<tDescriptor> row(types->GetItem(record));
  if (!row) return;
  put_field_text(row.Get(), "NAME", typeName);
  row->Flush();
}

void set_imported_element_type(tDataModel* model, const tStr& typeName, long length, long precision,
                               long decimals, tDescriptor* record) {
  if (model == nullptr || record == nullptr) return;
  // Base types are tried first, so a name known both ways is taken as a base type. The caller
  // flushes the record.
  const int32_t baseType = base_type_of(model, typeName, precision, decimals);
  if (baseType != 0) {
    const tBaseSize size = base_size(model, baseType);
    put_field_long(record, "I_TYPE", baseType);
    put_field_long(record, "LEN", size.lenEditable ? static_cast<int32_t>(length) : size.length);
    put_field_long(record, "DEC", size.decEditable ? static_cast<int32_t>(decimals) : size.decimals);
    put_field_text(record, "IS_OBJECT", "F");
    return;
  }
  tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr();
  const int32_t found = types == nullptr ? -1 : types->FindName(upper_trimmed(typeName));
  // An unknown type name writes nothing: I_TYPE and IS_OBJECT keep what they had.
  if (found <= 0) return;
  tRef<tDescriptor> type(types->GetItem(found));
  if (!type) return;
  put_field_long(record, "I_TYPE", field_long(type.Get(), "IDENTIFIER"));
  // IS_OBJECT tells which kind of record I_TYPE points to, so the two must change together. LEN
  // and DEC are not touched for an object type.
  put_field_text(record, "IS_OBJECT", "T");
}

bool import_object_type(tDataModel* model, tOdbcObjectType* type, tOdbcObjectTypeElementList* elements) {
  // Becomes true when the type stops being of kind 'O', when a stored 'A' element changes its kind
  // or its object type, or when an element of an object type is removed. A false result can also
  // mean that the import could not be done.
  bool keysAffected = false;
  if (model == nullptr || type == nullptr) return false;
  tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr();
  if (types == nullptr) return false;
  int32_t record = types->FindName(upper_trimmed(type->Name));
  if (record <= 0) record = find_physical_name(types, type->Name);
  if (record <= 0) {
    record = types->Append();
    if (record <= 0) return false;
    tRef<tDescriptor> fresh(types->GetItem(record));
    if (fresh) put_field_text(fresh.Get(), "NAME", type->Name);
  }
  tRef<tDescriptor> row(types->GetItem(record));
  if (!row) return false;
  const char kind[2] = {type->Kind, '\0'};
  put_field_text(row.Get(), "OWNER", type->Owner);
  // The stored letter has to be read before the next line replaces it: 'O' turning into 'A' sets
  // the flag.
  if (field_letter(row.Get(), "OBJ_TYPE") == 'O' && type->Kind != 'O') keysAffected = true;
  put_field_text(row.Get(), "OBJ_TYPE", kind);
  put_field_text(row.Get(), "CODE", type->Body);
  // Other kinds leave the stored size as it is.
  if (type->Kind == 'A') put_field_long(row.Get(), "ARRAY_SIZE", static_cast<int32_t>(type->ArraySize));
  if (type->Kind != '0')
    set_imported_element_type(model, type->ElementType, type->Length, type->Precision, type->Decimals,
                              row.Get());
  const int32_t typeId = field_long(row.Get(), "IDENTIFIER");
  row->Flush();

  tRef<tDataObjectsTypeElDescr> set(model->NewObjectTypeElsDescr(typeId));
  if (!set) return keysAffected;
  // Starts with all stored elements, and those the catalog names are struck off. With A, B, C
  // stored and A, C, D imported, D is appended and B remains here to be deleted.
  std::vector<int32_t> untouched;
  for (int32_t element = set->First(); element > 0; element = set->NextElement(element))
    untouched.push_back(element);
  // A missing list counts as an empty one, so all stored elements are then removed.
  const int32_t count = elements == nullptr ? 0 : elements->Count();
  for (int32_t index = 1; index <= count; ++index) {
    auto* item = static_cast<tOdbcObjectTypeElement*>(elements->Item(index));
    int32_t element = set->FindName(upper_trimmed(item->Name));
    const bool existed = element > 0;
    if (existed) {
      // If the catalog lists a stored name twice, the second pass finds nothing to erase and
      // simply writes the element again, so the last entry wins.
      std::erase(untouched, element);
    } else {
      element = set->Append();
      if (element <= 0) continue;
    }
    tRef<tDescriptor> member(set->GetItem(element));
    if (!member) continue;
    put_field_text(member.Get(), "NAME", item->Name);
    // The element's old kind and type are examined here because the writes below replace them. A
    // newly appended element has nothing to compare.
    if (existed && field_letter(member.Get(), "ELEM_TYPE") == 'A') {
      if (item->Kind != 'A') keysAffected = true;
      if (field_is_true(member.Get(), "IS_OBJECT")) {
        tRef<tDescriptor> used(model->GetDataObjectTypeById(field_long(member.Get(), "I_TYPE")));
        // The element stores only an identifier, so the old type's name is fetched for the
        // comparison. A type that can no longer be found counts as changed.
        if (!used || upper_trimmed(field_text(used.Get(), "NAME")) != upper_trimmed(item->TypeName))
          keysAffected = true;
      }
    }
    const char letter[2] = {item->Kind, '\0'};
    put_field_text(member.Get(), "ELEM_TYPE", letter);
    if (item->Kind == 'A') {
      put_field_text(member.Get(), "REF", flag(item->IsRef));
      set_imported_element_type(model, item->TypeName, item->Length, item->Precision, item->Decimals,
                                member.Get());
      // Removes a text left from a time when the element was of another kind.
      put_field_text(member.Get(), "SPEC", "");
    } else {
      put_field_text(member.Get(), "MEMBER", flag(item->IsMember));
      put_field_text(member.Get(), "SPEC", item->Spec);
    }
    member->Flush();
  }
  for (const int32_t element : untouched) {
    tRef<tDescriptor> member(set->GetItem(element));
    // Has to be read before DeleteAt removes the element. Losing one with a base type does not set
    // the flag.
    if (member && field_is_true(member.Get(), "IS_OBJECT")) keysAffected = true;
    set->DeleteAt(element);
  }
  return keysAffected;
}
