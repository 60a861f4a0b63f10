// tDataModel::PurgeDeleted, the hand-off table of objects an outside program deleted, and
// tDataModel::UpdatePkObjAttrs, the pruning of object-attribute references a data object type no
// longer has.

#include <filesystem>
#include <system_error>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/file_name.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kHandOffTable = "TO_DELETE";

// Deletes the object of the identifier from the set, when it is there.
void delete_by_id(tDalvoTableDescr* set, int32_t identifier) {
  if (set == nullptr || identifier <= 0) return;
  const int32_t record = set->FindId(identifier);
  if (record > 0) set->DeleteAt(record);
  last_error().Take();
}

void remove_file(const tStr& path) {
  std::error_code ignored;
  std::filesystem::remove(resolve_path(path.Str()), ignored);
}

// The data object type that a field's I_DOMAIN names (new; the caller owns it), or null.
tDataObjectTypeDescr* object_type_of(tDataModel& model, tDescriptor* field) {
  if (field == nullptr) return nullptr;
  tDescriptor* type = model.GetDataObjectTypeById(object_long(field, "I_DOMAIN"));
  auto* objectType = dynamic_cast<tDataObjectTypeDescr*>(type);
  if (objectType == nullptr && type != nullptr) {
    type->AddRef();
    type->Release();
  }
  return objectType;
}

// The paths of a PK_O_ATTR text (each ended by "/", its element identifiers each by "|") that
// are attribute paths of the type; `dropped` tells whether any path was left out.
tTmpStr valid_attr_paths(tDataObjectTypeDescr* type, const tStr& list, bool& dropped) {
  tString kept;
  dropped = false;
  const std::string text(list.Str());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    const tString path = tString(text.substr(start, end - start).c_str()).Trim();
    start = end + 1;
    if (path.IsEmpty()) continue;
    if (type->IsAttrPathValid(path)) {
      kept += path;
      kept += "/";
    } else {
      dropped = true;
    }
  }
  return kept;
}

}  // namespace

void tDataModel::PurgeDeleted(const tStr& folder, bool deleteFile) {
  last_error().Take();
  tString where = folder.IsEmpty() ? tString(GetWorkFolder()) : tString(folder);
  where = where.WithBackslash();
  const tString base = tString(where).Concat(kHandOffTable);
  if (!tFileName(tString(base).Concat(".DBF")).FileExists()) return;
  {
    tRef<tTableDescr> handOff(new tTableDescr(base, true, true));
    if (!handOff->IsOpen()) {
      last_error().Take();
      return;
    }
    handOff->SelectTag("");
    const int32_t typeField = handOff->FieldNumber("O_TYPE");
    const int32_t idField = handOff->FieldNumber("O_ID");
    // The comparison is exact: "FIELD" is not a field row.
    const tString fieldType = tResStr(IDS_OBJECT_TYPE_FIELD);
    const tString indexType = tResStr(IDS_OBJECT_TYPE_INDEX);
    for (int32_t record = handOff->First(); record > 0; record = handOff->Skip(record, 1)) {
      tRef<tDescriptor> row(handOff->GetItem(record));
      tString type;
      int32_t identifier = 0;
      if (!row || !row->GetField(type, typeField) || !row->GetFieldLong(identifier, idField)) continue;
      type = type.Trim();
      if (type == tStr(fieldType)) delete_by_id(GetFieldsDescr(), identifier);
      if (type == tStr(indexType)) delete_by_id(GetIndexesDescr(), identifier);
    }
    handOff->Close();
  }
  last_error().Take();
  if (!deleteFile) return;
  remove_file(tString(base).Concat(".DBF"));
  remove_file(tString(base).Concat(".CDX"));
}

void tDataModel::UpdatePkObjAttrs() {
  if (tEntityFieldsDescr* fields = GetFieldsDescr()) {
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDescriptor> field(fields->GetItem(record));
      if (!field || !object_flag(field.Get(), "P_KEY") || !object_flag(field.Get(), "IS_OBJECT")) continue;
      const tString attrs = object_text(field.Get(), "PK_O_ATTR");
      if (attrs.IsEmpty()) continue;
      tRef<tDataObjectTypeDescr> type(object_type_of(*this, field.Get()));
      if (!type) continue;
      bool dropped = false;
      // Paths end with "/" as the field record keeps them; splitting at "|" would take each
      // element of a nested path for a path of its own and drop it.
      const tString kept = valid_attr_paths(type.Get(), attrs, dropped);
      if (dropped) field->PutField(kept, field->FindText("PK_O_ATTR"));
    }
  }
  last_error().Take();

  tEntityIndexesDescr* indexes = GetIndexesDescr();
  if (indexes == nullptr) return;
  for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
    tRef<tIndexDescr> index(new tIndexDescr(this, record));
    tRef<tIndexFieldsDescr> members(new tIndexFieldsDescr(this, index->GetId()));
    std::vector<int32_t> stale;
    for (int32_t at = members->First(); at > 0; at = members->Skip(at, 1)) {
      tRef<tIndexFieldDescr> member(static_cast<tIndexFieldDescr*>(members->GetItem(at)));
      if (!member) continue;
      tRef<tDescriptor> field(GetFieldById(member->GetFieldId()));
      tRef<tDataObjectTypeDescr> type(object_type_of(*this, field.Get()));
      if (type && !type->IsAttrPathValid(member->GetObjAttr())) stale.push_back(at);
    }
    for (int32_t at : stale) members->DeleteAt(at);
    if (!stale.empty()) index->RebuildMembers();
  }
  last_error().Take();
}
