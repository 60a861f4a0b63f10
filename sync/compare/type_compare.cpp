// tDataModel::CompareObjectTypes: the model's user-defined types (object types with their
// attributes and methods, nested tables, varrays) against the database's object types. A type is
// matched to the first database type of its NAME, else its physical name (without regard to case).
// Each type that is missing or differs gets a parent node under the root (kind "User Type"):
//
//   NAME      under the model's case rule (database name = the database type's name)
//   OBJ_TYPE  the category differs (object, nested table, varray): no script can convert one into
//             the other, so nothing else of the type is compared
//   CODE      an object type's body text, normalised, when the model has one
//   SPEC      a collection type's whole text ("TYPE x AS TABLE OF VARCHAR2(10)"), without regard
//             to case
//
// and one child per attribute or method that is missing (NotInDb), only in the database
// (NotInModel, with the drop data the alter script needs: "MEMBER" or "STATIC", "|", the
// signature) or different: TYPE and REF of an attribute, MEMBER of a method, ELEM_TYPE when the
// database has the element as another kind. Methods pair by name and signature (blanks and case
// aside), so overloads pair one to one. A type without differences leaves no node; types only the
// database has are never reported.
//
// The element comparison runs on a scratch parent first: the type's node is made under the root
// only once a difference is known, so the tree never holds a node that would have to be taken out.

#include "sync/compare/type_compare.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/compare_frame.h"
#include "sync/compare/domain_compare.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsProgressStep = 32416;    // "Checking %s %s"
constexpr uint32_t kIdsCategoryObject = 32060;  // "Object"
constexpr uint32_t kIdsCategoryTable = 32061;   // "Table of"
constexpr uint32_t kIdsCategoryArray = 32062;   // "Array"
constexpr uint32_t kIdsKindAttribute = 32063;   // "Attribute"
constexpr uint32_t kIdsKindProcedure = 32064;   // "Procedure"
constexpr uint32_t kIdsKindFunction = 32065;    // "Function"

tTmpStr trimmed(const tStr& text) {
  return tTmpStr(tString(tString(text).Trim()));
}

std::string key_of(const tStr& name) {
  return std::string(upper_trimmed(name).Str());
}

// Upper-cased, every blank removed: the compared form of a method signature.
std::string signature_key(const tStr& signature) {
  const tString upper(tString(signature).Upper());
  std::string key;
  for (const char* at = upper.Str(); *at != '\0'; ++at)
    if (*at != ' ' && *at != '\t' && *at != '\r' && *at != '\n') key += *at;
  return key;
}

// A category letter: 'A' varray, 'T' nested table, 'O' anything else (an object type).
char category_of(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return upper == 'A' || upper == 'T' ? upper : 'O';
}

tTmpStr category_text(char category) {
  return tResStr(category == 'A'   ? kIdsCategoryArray
                 : category == 'T' ? kIdsCategoryTable
                                   : kIdsCategoryObject);
}

// An element code letter: 'F' function, 'P' procedure, 'A' anything else (an attribute).
char element_code(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return upper == 'F' || upper == 'P' ? upper : 'A';
}

tTmpStr element_kind_text(char letter) {
  return tResStr(letter == 'A' ? kIdsKindAttribute : letter == 'P' ? kIdsKindProcedure : kIdsKindFunction);
}

uint32_t element_caption_id(char code) {
  return code == 'F'   ? IDS_SYNC_KIND_UDT_FUNCTION
         : code == 'P' ? IDS_SYNC_KIND_UDT_PROCEDURE
                       : IDS_SYNC_KIND_UDT_ATTRIBUTE;
}

tTmpStr drop_data(bool member, const tStr& signature) {
  tString text(member ? "MEMBER|" : "STATIC|");
  text += signature;
  return tTmpStr(text);
}

bool every_owner(const tString& owner) {
  return owner.IsEmpty() || owner == tStr("%");
}

// The collection text of a type: "TYPE name AS TABLE OF element" or "... AS VARRAY(n) OF element".
tTmpStr collection_text(const tStr& name, char category, long arraySize, const tStr& elementText) {
  tString text("TYPE ");
  text += name;
  text += " AS ";
  if (category == 'T') {
    text += "TABLE OF ";
  } else {
    text += "VARRAY(";
    text += std::to_string(arraySize).c_str();
    text += ") OF ";
  }
  text += elementText;
  return tTmpStr(text);
}

// A node's properties and plain children copied onto another parent: the scratch node's findings
// moved into the tree.
void copy_children(tSyncParent& from, tSyncParent* to) {
  for (int32_t position = 1; position <= from.ChildCount(); ++position) {
    tSyncObject* child = from.Child(position);
    tSyncObject* copy = nullptr;
    if (child->properties.empty()) {
      copy = to->AddChild(child->kind, child->name, child->status, child->objectId, "", "", "",
                          child->databaseName);
    } else {
      for (size_t at = 0; at < child->properties.size(); ++at)
        copy = to->AddChild(child->kind, child->name, child->status, child->objectId, child->properties[at],
                            child->modelValues[at], child->databaseValues[at], child->databaseName);
    }
    if (copy == nullptr) continue;
    copy->owner = child->owner;
    copy->dropData = child->dropData;
    copy->ignoreByDefault = child->ignoreByDefault;
  }
}

// One type-level difference, kept until the type's node is made.
struct tTypeDifference {
  const char* property;
  tString modelValue;
  tString databaseValue;
  tString databaseName;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Type texts

tTmpStr tDataModel::GetElementTypeText(int32_t typeId, bool isObject, int32_t length, int32_t decimals) {
  if (isObject) {
    tRef<tDescriptor> type(GetDataObjectTypeById(typeId));
    return type ? trimmed(field_text(type.Get(), "NAME")) : tTmpStr();
  }
  tRef<tDescriptor> domain(typeId != 0 ? GetDomainById(typeId) : nullptr);
  if (!domain) return tTmpStr();
  std::string text = tString(base_type_native_name(this, typeId)).Upper().Str();
  if (*field_text(domain.Get(), "EDIT_LEN").Str() == 'T') {
    text += "(" + std::to_string(length);
    if (*field_text(domain.Get(), "EDIT_DEC").Str() == 'T') text += "," + std::to_string(decimals);
    text += ")";
  }
  return tTmpStr(text.c_str());
}

tTmpStr tDataModel::GetDbElementTypeText(const tStr& typeName, int32_t size, int32_t precision,
                                         int32_t scale) {
  const int32_t baseType =
      tBaseDomainsDescr::FindTypeBySqlNameAndSize(GetSetting("DBMS"), typeName, precision != 0, scale != 0);
  if (baseType == 0) return tTmpStr(tString(typeName));
  return GetElementTypeText(baseType, false, size, scale);
}

// ---------------------------------------------------------------------------------------------
// Elements

void compare_object_type_element_list(tDataModel* model, int32_t typeId,
                                      tOdbcObjectTypeElementList* attributes,
                                      tOdbcObjectTypeElementList* methods, tSyncParent* typeNode) {
  if (model == nullptr || typeNode == nullptr) return;
  // The database's attributes, then its methods; each name's in that order, with a taken mark.
  std::vector<tOdbcObjectTypeElement*> elements;
  for (tOdbcObjectTypeElementList* list : {attributes, methods})
    if (list != nullptr)
      for (int32_t position = 1; position <= list->Count(); ++position)
        elements.push_back(static_cast<tOdbcObjectTypeElement*>(list->Item(position)));
  std::vector<bool> taken(elements.size(), false);
  std::unordered_map<std::string, std::vector<size_t>> byName;
  for (size_t at = 0; at < elements.size(); ++at) byName[key_of(elements[at]->Name)].push_back(at);

  tRef<tDataObjectsTypeElDescr> records(model->NewObjectTypeElsDescr(typeId));
  if (records) {
    for (int32_t record = records->First(); record > 0; record = records->NextElement(record)) {
      tRef<tDescriptor> element(records->GetItem(record));
      if (!element) continue;
      const tString name(trimmed(field_text(element.Get(), "NAME")));
      const int32_t id = field_long(element.Get(), "IDENTIFIER");
      const char code = element_code(*field_text(element.Get(), "ELEM_TYPE").Str());
      const tString signature(stored_field_text(element.Get(), "SPEC"));
      const std::string signatureKey = signature_key(signature);
      model->CurrentObject = id;
      const tResStr caption(element_caption_id(code));

      tOdbcObjectTypeElement* found = nullptr;
      if (const auto named = byName.find(key_of(name)); named != byName.end()) {
        for (const size_t at : named->second) {
          if (taken[at]) continue;
          if (code != 'A' && signature_key(elements[at]->Spec) != signatureKey) continue;
          found = elements[at];
          taken[at] = true;
          break;
        }
      }
      if (found == nullptr) {
        typeNode->AddChild(caption, name, NotInDb, id, "", "", "", "");
        continue;
      }
      const char databaseCode = element_code(found->Kind);
      if (databaseCode != code) {
        // No script turns an attribute into a method or back: shown, and left alone unless the user
        // chooses otherwise.
        tSyncObject* child = typeNode->AddChild(caption, name, DiffersInDb, id, "ELEM_TYPE",
                                                element_kind_text(code), element_kind_text(databaseCode), "");
        if (child != nullptr) child->ignoreByDefault = true;
      } else if (code == 'A') {
        const tString modelText(model->GetElementTypeText(
            field_long(element.Get(), "I_TYPE"), *field_text(element.Get(), "IS_OBJECT").Str() == 'T',
            field_long(element.Get(), "LEN"), field_long(element.Get(), "DEC")));
        const tString databaseText(model->GetDbElementTypeText(
            found->TypeName, static_cast<int32_t>(found->Length), static_cast<int32_t>(found->Precision),
            static_cast<int32_t>(found->Decimals)));
        if (!(modelText == databaseText))
          typeNode->AddChild(caption, name, DiffersInDb, id, "TYPE", modelText, databaseText, "");
        const bool ref = *field_text(element.Get(), "REF").Str() == 'T';
        if (ref != found->IsRef)
          typeNode->AddChild(caption, name, DiffersInDb, id, "REF", tDataModel::BoolText(ref),
                             tDataModel::BoolText(found->IsRef), "");
      } else {
        const bool member = *field_text(element.Get(), "MEMBER").Str() == 'T';
        if (member != found->IsMember) {
          tSyncObject* child =
              typeNode->AddChild(caption, name, DiffersInDb, id, "MEMBER", tDataModel::BoolText(member),
                                 tDataModel::BoolText(found->IsMember), "");
          if (child != nullptr) child->dropData = drop_data(member, signature);
        }
      }
      if (tSyncObject* child = typeNode->Find(caption, name, DiffersInDb, id)) child->owner = found->Owner;
    }
  }
  model->CurrentObject = 0;
  for (size_t at = 0; at < elements.size(); ++at) {
    if (taken[at]) continue;
    tOdbcObjectTypeElement* left = elements[at];
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(left->Kind)));
    const tString caption(letter == 'A' || letter == 'F' || letter == 'P'
                              ? tTmpStr(tResStr(element_caption_id(letter)))
                              : tTmpStr());
    tSyncObject* child = typeNode->AddChild(caption, trimmed(left->Name), NotInModel, 0, "", "", "", "");
    if (child == nullptr) continue;
    child->dropData = drop_data(left->IsMember, left->Spec);
    child->owner = typeNode->owner;
  }
}

// ---------------------------------------------------------------------------------------------
// Types

void compare_object_type_list(tDataModel* model, tOdbcObjectTypeList* types, const tTypeElementReader& reader,
                              const tStr& owner, tOdbcSync* root, double& count, double total) {
  if (model == nullptr || root == nullptr) return;
  tRef<tDataObjectsTypeDescr> records(new tDataObjectsTypeDescr(model, true));
  const tResStr kind(IDS_SYNC_KIND_USER_TYPE);
  const tString runOwner(trimmed(owner));
  const bool everyOwner = every_owner(runOwner);
  const tString modelOwner(trimmed(model->GetSetting("OWNER")));
  tDataModelAgent* agent = model->GetAgent();
  const double progressTotal = total > 0 ? total : 1;

  std::unordered_map<std::string, std::vector<int32_t>> byName;
  const int32_t typeCount = types != nullptr ? types->Count() : 0;
  std::vector<bool> taken(static_cast<size_t>(typeCount) + 1, false);
  for (int32_t position = 1; position <= typeCount; ++position)
    byName[key_of(types->Item(position)->Name)].push_back(position);
  const auto find = [&](const tStr& name) -> int32_t {
    const auto found = byName.find(key_of(name));
    if (found == byName.end()) return 0;
    for (const int32_t position : found->second)
      if (!taken[static_cast<size_t>(position)]) return position;
    return 0;
  };

  for (int32_t record = records->First(); record > 0; record = records->Skip(record, 1)) {
    tRef<tDescriptor> type(records->GetItem(record));
    if (!type) continue;
    tString typeOwner(trimmed(field_text(type.Get(), "OWNER")));
    if (typeOwner.IsEmpty()) typeOwner = modelOwner;
    if (!everyOwner && !typeOwner.IsEmpty() && !(typeOwner.Upper() == tStr(tString(runOwner).Upper())))
      continue;

    const tString name(trimmed(field_text(type.Get(), "NAME")));
    int32_t position = find(name);
    if (position == 0) position = find(stored_field_text(type.Get(), "PH_NAME"));
    const int32_t id = field_long(type.Get(), "IDENTIFIER");
    model->CurrentObject = id;
    count += 1;
    if (agent != nullptr) {
      tString step;
      format_res_string(step, kIdsProgressStep, kind, name);
      agent->StepProgress(step, static_cast<int32_t>(std::floor(count / progressTotal * 100)));
    }
    if (position == 0) {
      root->AddParentNode(kind, name, NotInDb, id, "", "", "", "");
      continue;
    }
    auto* item = static_cast<tOdbcObjectType*>(types->Item(position));
    taken[static_cast<size_t>(position)] = true;

    std::vector<tTypeDifference> differences;
    if (model->NamesDiffer(item->Name, name)) differences.push_back({"NAME", name, item->Name, item->Name});
    tRef<tSyncParent> scratch(new tSyncParent(root->Templates()));
    scratch->owner = item->Owner;

    const char category = category_of(*field_text(type.Get(), "OBJ_TYPE").Str());
    const char databaseCategory = category_of(item->Kind);
    if (category != databaseCategory) {
      differences.push_back({"OBJ_TYPE", category_text(category), category_text(databaseCategory), ""});
    } else if (category == 'O') {
      tRef<tOdbcObjectTypeElementList> attributes(reader ? reader(item->Name, false) : nullptr);
      tRef<tOdbcObjectTypeElementList> methods(reader ? reader(item->Name, true) : nullptr);
      compare_object_type_element_list(model, id, attributes.Get(), methods.Get(), scratch.Get());
      model->CurrentObject = id;
      const tString code(stored_field_text(type.Get(), "CODE"));
      if (!tString(trimmed(code)).IsEmpty() &&
          !(tString(tDataModel::NormalizeSqlText(code)) == tStr(tDataModel::NormalizeSqlText(item->Body))))
        differences.push_back({"CODE", code, item->Body, ""});
    } else {
      const tString modelText(collection_text(
          name, category, field_long(type.Get(), "ARRAY_SIZE"),
          model->GetElementTypeText(field_long(type.Get(), "I_TYPE"),
                                    *field_text(type.Get(), "IS_OBJECT").Str() == 'T',
                                    field_long(type.Get(), "LEN"), field_long(type.Get(), "DEC"))));
      const tString databaseText(
          collection_text(trimmed(item->Name), databaseCategory, item->ArraySize,
                          model->GetDbElementTypeText(item->ElementType, static_cast<int32_t>(item->Length),
                                                      static_cast<int32_t>(item->Precision),
                                                      static_cast<int32_t>(item->Decimals))));
      if (!(tString(modelText).Upper() == tStr(tString(databaseText).Upper())))
        differences.push_back({"SPEC", modelText, databaseText, ""});
    }

    if (differences.empty() && scratch->ChildCount() == 0) continue;
    tSyncParent* node = root->AddParentNode(kind, name, SameInDb, id, "", "", "", "");
    if (node == nullptr) continue;
    node->owner = item->Owner;
    for (const tTypeDifference& difference : differences)
      root->AddParentNode(kind, name, DiffersInDb, id, difference.property, difference.modelValue,
                          difference.databaseValue, difference.databaseName);
    copy_children(*scratch, node);
    if (node->ChildCount() > 0) node->status = DiffersInDb;
    // A type starts ignored when nothing a script can do is among its differences: its category
    // differs, or each of its differences is an element of another kind.
    bool onlyUnconvertible = node->properties.empty() && node->ChildCount() > 0;
    for (int32_t child = 1; onlyUnconvertible && child <= node->ChildCount(); ++child)
      onlyUnconvertible = node->Child(child)->ignoreByDefault;
    if (category != databaseCategory || onlyUnconvertible) node->ignoreByDefault = true;
  }
  model->CurrentObject = 0;
}

// ---------------------------------------------------------------------------------------------
// tDataModel

void tDataModel::CompareObjectTypes(tOdbcObj* odbc, const tStr& connection, const tStr& owner,
                                    tOdbcSync* root, double& count, double total) {
  const tString dbms = GetSetting("DBMS");
  // No list (a failing statement, no GET template) counts as an empty one: every type is NotInDb.
  tRef<tOdbcObjectTypeList> types(odbc != nullptr ? odbc->GetObjectTypes(connection, dbms, owner, "")
                                                  : nullptr);
  const tString connectionName(connection);
  const tString runOwner(owner);
  const tTypeElementReader reader = [&](const tStr& typeName, bool methods) -> tOdbcObjectTypeElementList* {
    if (odbc == nullptr) return nullptr;
    return methods ? odbc->GetObjectTypeMethods(connectionName, dbms, runOwner, typeName)
                   : odbc->GetObjectTypeAttributes(connectionName, dbms, runOwner, typeName);
  };
  compare_object_type_list(this, types.Get(), reader, owner, root, count, total);
}

void tDataModel::CompareObjectTypeElements(int32_t typeId, const tStr& databaseTypeName, tOdbcObj* odbc,
                                           const tStr& connection, const tStr& owner, tSyncParent* typeNode) {
  tRef<tOdbcObjectTypeElementList> attributes;
  tRef<tOdbcObjectTypeElementList> methods;
  if (odbc != nullptr) {
    const tString dbms = GetSetting("DBMS");
    attributes.Reset(odbc->GetObjectTypeAttributes(connection, dbms, owner, databaseTypeName));
    methods.Reset(odbc->GetObjectTypeMethods(connection, dbms, owner, databaseTypeName));
  }
  compare_object_type_element_list(this, typeId, attributes.Get(), methods.Get(), typeNode);
}
