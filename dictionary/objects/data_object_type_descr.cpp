/*
 * Maintains user-defined data object types and answers where a type or one of its attributes is in
 * use. Attributes are addressed by paths of element identifiers, each closed by '|', with '/'
 * between the paths of a list; some methods build or check such paths, others search them in
 * foreign key links, primary key fields and index members. To replace a type, ReassignUsers
 * obtains a substitute reference and RetypeFields applies it to fields, array and table types and
 * attributes. The model's shared type table caches its reference lists, so a change of name, an
 * append or a delete has to clear them.
 */
#include "dictionary/objects/data_object_type_descr.h"

#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/entity_child_descr.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

// How a path (or list of paths) holds an element.
enum tPathUse { kNotHeld = 0, kHeldInside = 1, kHeldLast = 2 };

// Holds the one chooser for the whole program; while it is empty, ReassignUsers treats the choice
// as cancelled.
tAlternateTypeChooser& alternate_type_chooser() {
  static tAlternateTypeChooser chooser;
  return chooser;
}

// kHeldInside when one occurrence of the element is not the last component of its path, else
// kHeldLast when it occurs, else kNotHeld.
tPathUse path_use(const tStr& path, int32_t elementId) {
  const tString text(path);
  // The closing '|' is part of the search text, so 12 is not found in "123|". The check of the
  // character before rules out "112|".
  const tString item = tString(static_cast<long>(elementId)).Concat("|");
  tPathUse use = kNotHeld;
  for (int32_t at = text.Find(item); at >= 0; at = text.Find(item, at + 1)) {
    const char before = at > 0 ? text.Str()[at - 1] : '|';
    if (before != '|' && before != '/') continue;
    // In "5|12|" element 12 is followed by the end of the text and counts as last, and so it does
    // before the '/' in "5|12|/7|". In "12|7|" a digit follows, so it is held inside. That result
    // returns at once because it outranks a last use, whereas a last use must let the search go
    // on.
    const char after = text.Str()[at + item.Length()];
    if (after != '\0' && after != '/') return kHeldInside;
    use = kHeldLast;
  }
  return use;
}

// Rows of a model table in record order (a clone of the model's table).
tTableDescr* new_all_rows(tDataModel* model, int32_t index) {
  tTableDescr* table = object_table_of(model, index);
  if (table == nullptr) return nullptr;
  auto* rows = new tTableDescr(table);
  rows->SelectTag("");
  return rows;
}

// The row counts for a type filter: without a type, always; else when its field (I_FIELD) is
// missing or is typed with that data object type.
bool field_matches_type(tDataModel* model, tDescriptor* row, int32_t typeId) {
  if (typeId < 1) return true;
  tRef<tDescriptor> field(model->GetFieldById(object_long(row, "I_FIELD")));
  // A row whose field cannot be found still counts, so a use is reported rather than missed.
  if (!field) return true;
  return object_flag(field.Get(), "IS_OBJECT") && object_long(field.Get(), "I_DOMAIN") == typeId;
}

void show_info(uint32_t messageId) {
  show_message_box(nullptr, MB_OK, 1, MB_ICONINFORMATION, "Dalvo", "%s", tResStr(messageId).Str());
}

}  // namespace

tAlternateTypeChooser set_alternate_type_chooser(tAlternateTypeChooser chooser) {
  // The previous chooser is copied out before the assignment, so a caller can put it back later.
  tAlternateTypeChooser previous = alternate_type_chooser();
  alternate_type_chooser() = std::move(chooser);
  return previous;
}

bool attr_path_holds(const tStr& path, int32_t elementId, bool& lastComponent) {
  const tPathUse use = path_use(path, elementId);
  // lastComponent is false both for an element held inside and for one not held at all; the return
  // value tells the two apart.
  lastComponent = use == kHeldLast;
  return use != kNotHeld;
}

// ---------------------------------------------------------------------------------------------
// tDataObjectTypeDescr

tDataObjectTypeDescr::tDataObjectTypeDescr(tDataModel* model, int32_t record)
    : tObjectRecordDescr(model, kDdOtp, record) {}

bool tDataObjectTypeDescr::PutField(const tStr& text, int32_t field) {
  if (!tObjectRecordDescr::PutField(text, field)) return false;
  if (IsField(field, "NAME")) {
    // The cached lists contain type names and live in the model's shared table, not in this row,
    // so they are cleared there. A failed write returns earlier and leaves them alone.
    if (auto* types = static_cast<tDataObjectsTypeDescr*>(GetModel()->GetDataObjectsTypeDescr()))
      types->ClearTypeRefLists();
    if (tErdAgent* agent = erd_agent_of(GetModel())) agent->OnDataObjectTypeChanged(GetIdentifier(), text);
  }
  return true;
}

tTmpStr tDataObjectTypeDescr::GetCode() {
  tString code;
  GetField(code, FindText("CODE"));
  return tTmpStr(code);
}

int32_t tDataObjectTypeDescr::GetObjType() {
  switch (object_letter(this, "OBJ_TYPE")) {
    case 'A':
      return kObjTypeArray;
    case 'T':
      return kObjTypeTable;
    // Any letter other than 'A' and 'T', a blank one included, makes the type an object type.
    default:
      return kObjTypeObject;
  }
}

// Appends the identifiers of the type's attributes to elementIds, which the caller can go on
// using, and then looks for them in links and primary keys. As lastComponent is false, any hit
// gives 1; 0 means no use or no attributes.
int32_t tDataObjectTypeDescr::FindUseOfElements(tNumList& elementIds) {
  tRef<tDataObjectsTypeElDescr> elements(new tDataObjectsTypeElDescr(GetModel(), GetIdentifier()));
  for (int32_t record = elements->First(); record > 0; record = elements->NextElement(record)) {
    tRef<tDataObjectTypeElDescr> element(new tDataObjectTypeElDescr(GetModel(), record));
    if (element->GetElemType() == kElemAttribute) elementIds.Push(element->GetIdentifier());
  }
  if (elementIds.Count() == 0) return 0;
  auto* types = static_cast<tDataObjectsTypeDescr*>(GetModel()->GetDataObjectsTypeDescr());
  return types != nullptr ? types->FindElementUse(elementIds, true, false, 0) : 0;
}

// Returns 0 when nothing uses the type, -1 when no valid choice was made, and otherwise a
// reference in the form RetypeFields takes. IsTypeUsed only ever sets keyUse to true, so it has to
// start as false.
int32_t tDataObjectTypeDescr::ReassignUsers() {
  tDataModel* model = GetModel();
  auto* types = static_cast<tDataObjectsTypeDescr*>(model->GetDataObjectsTypeDescr());
  bool keyUse = false;
  if (types == nullptr || !types->IsTypeUsed(GetIdentifier(), keyUse)) return 0;
  show_info(IDS_SELECT_ALTERNATE_TYPE);
  tStringList names;
  // Runs parallel to names: each entry added to one needs its entry in the other, since the
  // chooser returns only a position counted from 0. With three base types and two domains,
  // position 3 is the first domain.
  std::vector<int32_t> references;
  if (pTypeObj_tCollect* baseTypes = tBaseDomainsDescr::GetDbmsTypes(model->GetSetting("DBMS"))) {
    for (int32_t n = 1; n <= baseTypes->Count(); ++n) {
      tTypeObj* type = baseTypes->At(n);
      // A type used in a primary key can only give way to a base type or domain that can be
      // indexed.
      if (keyUse && type->indexable == 0) continue;
      names.Add(type->name);
      references.push_back(type->identifier);
    }
  }
  if (tDomainsDescr* domains = model->GetDomainsDescr()) {
    for (int32_t record = domains->First(); record > 0; record = domains->Skip(record, 1)) {
      tRef<tDescriptor> domain(domains->GetItem(record));
      if (keyUse && !object_flag(domain.Get(), "INDEXABLE")) continue;
      names.Add(object_text(domain.Get(), "D_NAME"));
      references.push_back(object_long(domain.Get(), "IDENTIFIER"));
    }
  }
  const int32_t self = GetIdentifier();
  for (int32_t record = types->First(); record > 0; record = types->Skip(record, 1)) {
    tRef<tDataObjectTypeDescr> other(new tDataObjectTypeDescr(model, record));
    if (other->GetIdentifier() == self) continue;
    names.Add(other->GetName());
    // Object types are stored in converted form so that RetypeFields can tell them from base types
    // and domains, whose identifiers go in as they are.
    references.push_back(object_type_id_to_ref(other->GetIdentifier()));
  }
  const tAlternateTypeChooser& choose = alternate_type_chooser();
  const int32_t chosen = choose ? choose(names) : -1;
  if (chosen < 0 || chosen >= static_cast<int32_t>(references.size())) return -1;
  return references[static_cast<std::size_t>(chosen)];
}

// Rewrites the type columns of one array or table type or one attribute. An object type has no
// length or decimals, so both become 0; a domain supplies each of them only where it is editable.
// Without a domain the row is left as it was.
void tDataObjectTypeDescr::RetypeUser(tDescriptor* user, int32_t newType, bool isObject,
                                      tDomainDescr* domain) {
  if (user == nullptr) return;
  if (isObject) {
    put_field_long(user, "I_TYPE", newType);
    put_field_text(user, "IS_OBJECT", "T");
    put_field_long(user, "LEN", 0);
    put_field_long(user, "DEC", 0);
  } else if (domain != nullptr) {
    put_field_long(user, "I_TYPE", domain->GetIdentifier());
    put_field_text(user, "IS_OBJECT", "F");
    put_field_long(user, "LEN", domain->IsLenEditable() ? domain->GetLen() : 0);
    put_field_long(user, "DEC", domain->IsDecEditable() ? domain->GetDec() : 0);
  }
}

void tDataObjectTypeDescr::RetypeFields(int32_t typeRef, bool& changed) {
  tDataModel* model = GetModel();
  const int32_t self = GetIdentifier();
  const bool toObject = is_object_type_ref(typeRef);
  // typeRef is split once here: newType is the plain identifier that gets stored, and toObject
  // decides the IS_OBJECT flag stored beside it.
  const int32_t newType = toObject ? object_type_ref_to_id(typeRef) : typeRef;
  tRef<tDescriptor> domainRecord(toObject ? nullptr : model->GetDomainById(newType));
  auto* domain = dynamic_cast<tDomainDescr*>(domainRecord.Get());
  tDataModelAgent* agent = model->GetAgent();

  // The fields are found first: retyping takes them out of the set of the type's users.
  std::vector<int32_t> fieldIds;
  tRef<tEntityFieldsDescr> users(model->NewDomainFieldsDescr(self));
  if (users) {
    for (int32_t record = users->First(); record > 0; record = users->Skip(record, 1)) {
      tRef<tRecordDescr> row(new tRecordDescr(users.Get(), record));
      // I_DOMAIN holds domain and object type identifiers alike, so a domain with the same number
      // brings its fields into this set. IS_OBJECT separates them.
      if (object_flag(row.Get(), "IS_OBJECT")) fieldIds.push_back(object_long(row.Get(), "IDENTIFIER"));
    }
  }
  for (int32_t fieldId : fieldIds) {
    tRef<tDescriptor> record(model->GetFieldById(fieldId));
    auto* field = dynamic_cast<tFieldDescr*>(record.Get());
    if (field == nullptr) continue;
    if (toObject) {
      put_field_text(field, "IS_OBJECT", "T");
      field->ResetToUdt();
    } else {
      put_field_text(field, "IS_OBJECT", "F");
      field->ApplyDomainRecord(domain);
    }
    // The key paths name elements of the old type and mean nothing under the new one.
    put_field_text(field, "PK_O_ATTR", "");
    put_field_long(field, "I_DOMAIN", newType);
    if (agent != nullptr) agent->OnEntityChanged(object_long(field, "I_ENTITY"));
    field->Flush();
    // Set for retyped fields and never reset to false, so the caller must initialise it.
    changed = true;
  }

  tRef<tDataObjectsTypeDescr> types(new tDataObjectsTypeDescr(model, false));
  for (int32_t record = types->First(); record > 0; record = types->Skip(record, 1)) {
    tRef<tDataObjectTypeDescr> other(new tDataObjectTypeDescr(model, record));
    if (other->GetIdentifier() == self) continue;
    // Array and table types carry the type of their items in their own row, while object types
    // carry theirs in their attributes. Hence the two branches.
    if (other->GetObjType() != kObjTypeObject) {
      if (other->IsObject() && other->GetTypeId() == self) RetypeUser(other.Get(), newType, toObject, domain);
      continue;
    }
    tRef<tDataObjectsTypeElDescr> elements(new tDataObjectsTypeElDescr(model, other->GetIdentifier()));
    for (int32_t el = elements->First(); el > 0; el = elements->NextElement(el)) {
      tRef<tDataObjectTypeElDescr> element(new tDataObjectTypeElDescr(model, el));
      if (element->GetElemType() == kElemAttribute && element->IsObject() && element->GetTypeId() == self)
        RetypeUser(element.Get(), newType, toObject, domain);
    }
  }
}

// Lists the type itself and then its base types, nearest first, in a new list that the caller
// owns. The Contains test ends a circular inheritance: with 3 based on 7 and 7 on 3, the chain is
// 3, 7. A base whose record is missing is still listed, but the walk stops there.
tNumList* tDataObjectTypeDescr::GetTypeChain() {
  auto* chain = new tNumList(true);
  tDataModel* model = GetModel();
  chain->Push(GetIdentifier());
  for (int32_t base = GetBaseTypeId(); base > 0 && !chain->Contains(base);) {
    chain->Push(base);
    tRef<tDescriptor> record(model->GetDataObjectTypeById(base));
    auto* type = dynamic_cast<tDataObjectTypeDescr*>(record.Get());
    base = type != nullptr ? type->GetBaseTypeId() : 0;
  }
  return chain;
}

void tDataObjectTypeDescr::CollectAttrPaths(tStringList& paths, bool indexableOnly, const tStr& prefix) {
  tNumList branch(false);
  CollectAttrPaths(paths, indexableOnly, prefix, branch);
}

// Walks the attributes depth first and adds a path for each one that is not of an object type. If
// attribute 5 is of an object type whose attribute 12 is a plain number, the recursion gets the
// prefix "5|" and adds "5|12|"; "5|" alone is not added. indexableOnly filters these end points
// only.
void tDataObjectTypeDescr::CollectAttrPaths(tStringList& paths, bool indexableOnly, const tStr& prefix,
                                            tNumList& branch) {
  tDataModel* model = GetModel();
  const int32_t self = GetIdentifier();
  // The swapped arguments select the other element constructor, which is used for types that have
  // a base type.
  tRef<tDataObjectsTypeElDescr> elements(GetBaseTypeId() == 0 ? new tDataObjectsTypeElDescr(model, self)
                                                              : new tDataObjectsTypeElDescr(self, model));
  // branch holds just the types between the root and this one. The Pop at the end must match this
  // Push, or a type used by two sibling attributes would be skipped the second time.
  branch.Push(self);
  for (int32_t record = elements->First(); record > 0; record = elements->NextElement(record)) {
    tRef<tDataObjectTypeElDescr> element(new tDataObjectTypeElDescr(model, record));
    if (element->GetElemType() != kElemAttribute) continue;
    const tString path =
        tString(prefix).Concat(tString(static_cast<long>(element->GetIdentifier()))).Concat("|");
    if (element->IsObject()) {
      if (branch.Contains(element->GetTypeId())) continue;  // a type that contains itself
      tRef<tDescriptor> typeRecord(model->GetDataObjectTypeById(element->GetTypeId()));
      if (auto* type = dynamic_cast<tDataObjectTypeDescr*>(typeRecord.Get()))
        type->CollectAttrPaths(paths, indexableOnly, path, branch);
    } else if (!indexableOnly || tBaseDomainsDescr::IsTypeIndexable(element->GetTypeId())) {
      paths.Add(path);
    }
  }
  branch.Pop();
}

// Turns names into a path of identifiers: "addr.city" gives "5|12|" if addr is element 5 and city
// is element 12 of its type. An unknown name ends the walk and the part found so far is returned,
// so a non-empty result does not prove that the whole name was resolved.
tTmpStr tDataObjectTypeDescr::ResolveAttrPath(const tStr& dottedName) {
  tDataModel* model = GetModel();
  tString result;
  int32_t current = GetIdentifier();
  const tString names = tString(dottedName).Concat(".");
  const tStrStr parts(names);
  for (int n = 1; n <= parts.Count() && current > 0; ++n) {
    const tString name = tString(parts.Field(n)).ReplaceAll("\"", "");
    tRef<tDataObjectsTypeElDescr> elements(new tDataObjectsTypeElDescr(model, current));
    const int32_t record = elements->FindName(name);
    if (record <= 0) break;
    tRef<tDataObjectTypeElDescr> element(new tDataObjectTypeElDescr(model, record));
    result += tString(static_cast<long>(element->GetIdentifier()));
    result += "|";
    // A plain attribute has no components, so names after it are ignored.
    if (!element->IsObject()) break;
    tRef<tDescriptor> next(model->GetDataObjectTypeById(element->GetTypeId()));
    current = next ? element->GetTypeId() : 0;
  }
  return tTmpStr(result);
}

// Checks that each element belongs to the type reached by the one before it. In "5|12|", element 5
// must belong to this type and 12 to the type of element 5.
bool tDataObjectTypeDescr::IsAttrPathValid(const tStr& path) {
  tDataModel* model = GetModel();
  const tStrStr components(path);
  int32_t current = GetIdentifier();
  for (int n = 1; n <= components.Count(); ++n) {
    if (current == 0) return false;
    tRef<tDescriptor> record(model->GetDataObjectTypeElById(components.Field(n).ToLong()));
    if (!record || object_long(record.Get(), "I_OBJECT") != current) return false;
    // 0 marks a plain attribute; a further component then fails at the top of the loop.
    current = object_flag(record.Get(), "IS_OBJECT") ? object_long(record.Get(), "I_TYPE") : 0;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// tDataObjectsTypeDescr

tDataObjectsTypeDescr::tDataObjectsTypeDescr(tDataModel* model, bool numberOrder)
    : tObjectTableDescr(model, kDdOtp, numberOrder ? "DDOTPNUM" : "DDOTPID", "DDOTPNAM") {}

tDescriptor* tDataObjectsTypeDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tDataObjectTypeDescr(GetModel(), record);
}

void tDataObjectsTypeDescr::ClearTypeRefLists() {
  typeRefList_ = tString();
  basicTypeRefList_ = tString();
}

int32_t tDataObjectsTypeDescr::Append() {
  tObjectAppend how;
  how.idKind = ID_DOTYP;
  how.numberTag = "DDOTPNUM";
  how.withDefaults = true;
  const int32_t record = AppendObject(how);
  // Cleared even when the append fails, which costs no more than a rebuild at the next request.
  ClearTypeRefLists();
  return record;
}

bool tDataObjectsTypeDescr::DeleteAt(int32_t record) {
  int32_t identifier = 0;
  if (record > 0) {
    tRef<tDataObjectTypeDescr> type(new tDataObjectTypeDescr(GetModel(), record));
    // The identifier has to be read before the row is deleted, since the elements and the notice
    // are looked up by it afterwards.
    identifier = type->GetIdentifier();
  }
  const bool deleted = tObjectTableDescr::DeleteAt(record);
  ClearTypeRefLists();
  if (!deleted) return false;
  if (identifier > 0) {
    // The elements go only after their type has been deleted, so a refused deletion leaves the
    // type complete.
    tRef<tDataObjectsTypeElDescr> elements(GetModel()->NewObjectTypeElsDescr(identifier));
    delete_all_rows(elements.Get());
  }
  if (tErdAgent* agent = erd_agent_of(GetModel())) agent->OnDataObjectTypeDeleted(identifier);
  return true;
}

tTmpStr tDataObjectsTypeDescr::BuildTypeRefList(bool objectTypesOnly) {
  tString list;
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tDataObjectTypeDescr> type(new tDataObjectTypeDescr(GetModel(), record));
    if (objectTypesOnly && type->GetObjType() != kObjTypeObject) continue;
    // Each type adds its reference, a tab, its name and a tab, so readers can take the list in
    // pairs.
    list += tString(static_cast<long>(object_type_id_to_ref(type->GetIdentifier())));
    list += "\t";
    list += type->GetName();
    list += "\t";
  }
  return tTmpStr(list);
}

const tString& tDataObjectsTypeDescr::GetTypeRefList() {
  // Empty text means not yet built, so a model without types builds the list again on each call.
  // The returned reference is to the cached member itself; copy it if it must outlast a rename,
  // append or delete.
  if (typeRefList_.IsEmpty()) typeRefList_ = BuildTypeRefList(false);
  return typeRefList_;
}

const tString& tDataObjectsTypeDescr::GetBasicTypeRefList() {
  if (basicTypeRefList_.IsEmpty()) basicTypeRefList_ = BuildTypeRefList(true);
  return basicTypeRefList_;
}

// Looks at fields first and at other types only if no field uses the type. keyUse is set when a
// primary key field is among the users and is otherwise left as the caller passed it.
bool tDataObjectsTypeDescr::IsTypeUsed(int32_t typeId, bool& keyUse) {
  tDataModel* model = GetModel();
  bool used = false;
  tRef<tEntityFieldsDescr> fields(model->NewDomainFieldsDescr(typeId));
  if (fields) {
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tRecordDescr> row(new tRecordDescr(fields.Get(), record));
      if (!object_flag(row.Get(), "IS_OBJECT")) continue;
      used = true;
      if (object_flag(row.Get(), "P_KEY")) {
        keyUse = true;
        // Nothing found later could alter the answer, whereas a use outside a key must let the
        // search go on for a key field.
        break;
      }
    }
  }
  if (used) return true;
  tDataObjectsTypeDescr* types = static_cast<tDataObjectsTypeDescr*>(model->GetDataObjectsTypeDescr());
  if (types == nullptr) types = this;
  for (int32_t record = types->First(); record > 0; record = types->Skip(record, 1)) {
    tRef<tDataObjectTypeDescr> other(new tDataObjectTypeDescr(model, record));
    // A type that refers to itself does not count as used.
    if (other->GetIdentifier() == typeId) continue;
    if (other->GetObjType() != kObjTypeObject) {
      if (other->IsObject() && other->GetTypeId() == typeId) return true;
      continue;
    }
    tRef<tDataObjectsTypeElDescr> elements(new tDataObjectsTypeElDescr(model, other->GetIdentifier()));
    for (int32_t el = elements->First(); el > 0; el = elements->NextElement(el)) {
      tRef<tDataObjectTypeElDescr> element(new tDataObjectTypeElDescr(model, el));
      if (element->GetElemType() == kElemAttribute && element->IsObject() && element->GetTypeId() == typeId)
        return true;
    }
  }
  return false;
}

// Returns 0 for no use and 1 at the first use that settles the matter: any use when lastComponent
// is false, else one where the element is followed by another component. Uses only at the end of a
// path add up instead, 2 for links and 4 for primary keys. For element 12, a link "5|12|" together
// with a key path "12|" gives 6, but a link "12|7|" gives 1. checkKeys false leaves the keys out.
int32_t tDataObjectsTypeDescr::FindElementUse(const tNumList& elementIds, bool checkKeys, bool lastComponent,
                                              int32_t typeId) {
  tDataModel* model = GetModel();
  // Uses only as a last component are told by flags, so that several such uses still give one
  // of the codes 2, 4 and 6.
  int32_t result = 0;
  tRef<tTableDescr> links(new_all_rows(model, kDdFk));
  for (int32_t record = links ? links->First() : -1; record > 0; record = links->Skip(record, 1)) {
    tRef<tRecordDescr> link(new tRecordDescr(links.Get(), record));
    const tTmpStr path = object_text(link.Get(), "OBJ_ATTR");
    if (path.IsEmpty() || !field_matches_type(model, link.Get(), typeId)) continue;
    for (int32_t n = 0; n < elementIds.Count(); ++n) {
      const tPathUse use = path_use(path, static_cast<int32_t>(elementIds.Get(n)));
      if (use == kNotHeld) continue;
      if (!lastComponent || use == kHeldInside) return 1;
      result |= 2;
    }
  }
  if (!checkKeys) return result;
  tRef<tTableDescr> fields(new_all_rows(model, kDdFld));
  for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
    tRef<tRecordDescr> field(new tRecordDescr(fields.Get(), record));
    if (!object_flag(field.Get(), "P_KEY")) continue;
    const tTmpStr paths = object_text(field.Get(), "PK_O_ATTR");
    if (paths.IsEmpty()) continue;
    // The typed field is this row itself, so its own columns are tested rather than looked up
    // through I_FIELD.
    if (typeId >= 1 &&
        !(object_flag(field.Get(), "IS_OBJECT") && object_long(field.Get(), "I_DOMAIN") == typeId))
      continue;
    for (int32_t n = 0; n < elementIds.Count(); ++n) {
      const tPathUse use = path_use(paths, static_cast<int32_t>(elementIds.Get(n)));
      if (use == kNotHeld) continue;
      if (!lastComponent || use == kHeldInside) return 1;
      result |= 4;
    }
  }
  return result;
}

void tDataObjectsTypeDescr::RemoveElementsFromIndexes(const tNumList& elementIds, bool deleteMembers,
                                                      int32_t typeId) {
  tDataModel* model = GetModel();
  tTableDescr* memberTable = object_table_of(model, kDdIbr);
  tEntityIndexesDescr* indexes = model->GetIndexesDescr();
  if (memberTable == nullptr || indexes == nullptr) return;
  std::vector<int32_t> marked;
  for (int32_t index = indexes->First(); index > 0;) {
    // The successor is fetched before the members are touched; the member loop does the same,
    // because a deleted row can no longer lead to the next.
    const int32_t nextIndex = indexes->Skip(index, 1);
    tRef<tRecordDescr> indexRow(new tRecordDescr(indexes, index));
    const int32_t indexId = object_long(indexRow.Get(), "IDENTIFIER");
    tRef<tDalvoTableDescr> members(new tDalvoTableDescr(memberTable, "DDIBRIDX", "I_INDEX", indexId));
    bool hit = false;
    for (int32_t member = members->First(); member > 0;) {
      const int32_t nextMember = members->Skip(member, 1);
      tRef<tRecordDescr> row(new tRecordDescr(members.Get(), member));
      const tTmpStr path = object_text(row.Get(), "OBJ_ATTR");
      bool holds = false;
      if (!path.IsEmpty() && field_matches_type(model, row.Get(), typeId)) {
        for (int32_t n = 0; n < elementIds.Count() && !holds; ++n)
          holds = path_use(path, static_cast<int32_t>(elementIds.Get(n))) != kNotHeld;
      }
      if (holds) {
        hit = true;
        // When members are kept, one hit is enough to mark the index for rebuilding.
        if (!deleteMembers) break;
        // The row object is released before its record is deleted, so it does not outlive the
        // record.
        row.Reset(nullptr);
        members->DeleteAt(member);
      }
      member = nextMember;
    }
    if (hit) marked.push_back(indexId);
    index = nextIndex;
  }
  // Rebuilding waits until the walk over the model's shared index set is over, and each marked
  // index is rebuilt once however many members matched.
  for (int32_t indexId : marked) {
    tRef<tDescriptor> record(model->GetIndexById(indexId));
    if (auto* index = dynamic_cast<tIndexDescr*>(record.Get())) index->RebuildMembers();
  }
}
