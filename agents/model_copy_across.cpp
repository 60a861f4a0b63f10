#include "agents/model_copy_across.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/obj_key.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/main_view.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/trig_template.h"
#include "odbc/paste/paste_model.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"

void mark_copy_source(tDataModel* copy, tDataModel* source, const tModelCopyMap* map) {
  if (copy == nullptr || source == nullptr) return;
  copy->PutSetting("P_MODEL", source->GetName());
  copy->PutSetting("P_SOURCE", source->GetSetting("CONNECT"));
  copy->PutSetting("P_USER", source->GetSetting("USERID"));
  // No password is kept in a model: where the copy would carry the source's, it stays empty.
  copy->PutSetting("P_PASSWORD", tString());
  copy->PutSetting("PASSWORD", tString());
  tMainView* view = main_view();
  const struct {
    const char* field;
    const char* key;
  } scripts[] = {{"SQL_S_FILE", "sql_script_file"},
                 {"SQL_M_FILE", "sql_modify_file"},
                 {"SQL_R_FILE", "sql_rename_file"}};
  for (const auto& script : scripts) {
    const tString value = view != nullptr ? view->ReadIniString(tString(script.key), tString()) : tString();
    copy->PutSetting(script.field, copy->ExpandPathMacros(value));
  }
  const std::pair<tTableDescr*, const std::map<int32_t, tString>*> sets[] = {
      {copy->GetEntitiesDescr(), map != nullptr ? &map->entityNames : nullptr},
      {copy->GetFieldsDescr(), map != nullptr ? &map->fieldNames : nullptr},
      {copy->GetIndexesDescr(), map != nullptr ? &map->indexNames : nullptr}};
  for (const auto& [table, names] : sets) {
    if (table == nullptr) continue;
    const int32_t nameField = table->FieldNumber("NAME");
    const int32_t physicalField = table->FieldNumber("P_NAME");
    if (nameField < 1 || physicalField < 1) continue;
    for_each_table_record(table, "", [&](tDescriptor* row) {
      tString name;
      const tString* fromSource = nullptr;
      if (names != nullptr) {
        const auto found = names->find(field_long(row, "IDENTIFIER"));
        if (found != names->end()) fromSource = &found->second;
      }
      if (fromSource != nullptr)
        name = *fromSource;
      else if (!row->GetField(name, nameField))
        return;
      row->PutField(name, physicalField);
    });
  }
}

namespace {

constexpr uint32_t kTriggersInstead = 38653;  // "%s does not declare foreign keys: the copy ... by triggers."
constexpr uint32_t kDeclaredInstead = 38654;  // "%s has no referential integrity triggers: ... declares ..."
constexpr uint32_t kNoIntegrity = 38655;      // "%s neither declares foreign keys nor has ... triggers: ..."

bool setting_is_true(tDataModel* model, const char* field) {
  return tString(tString(model->GetSetting(field)).Trim()) == tStr("T");
}

}  // namespace

void copy_integrity_default(tDataModel* copy, tDataModel* source) {
  if (copy == nullptr || source == nullptr) return;
  const bool declared = setting_is_true(source, "FRGN_CODE");
  const bool byTriggers = !declared && setting_is_true(source, "TRIG_CODE");
  const tString dbms = tString(tString(copy->GetSetting("DBMS")).Trim());
  tDbmsesDescr* dbmses = copy->GetDbmsesDescr();
  tRef<tDbmsDescr> definition(dbmses != nullptr ? dbmses->GetDbmsDescr(dbms) : nullptr);
  const bool canDeclare = !definition || !(tString(tString(definition->Text("S_FK")).Trim()) == tStr("F"));
  const bool hasTriggers = definition && definition->UsesRiTriggers();
  bool declare = false;
  bool triggers = false;
  if (declared) {
    declare = canDeclare;
    triggers = !canDeclare && hasTriggers;
  } else if (byTriggers) {
    triggers = hasTriggers;
    declare = !hasTriggers && canDeclare;
  }
  copy->PutSetting("FRGN_CODE", tString(declare ? "T" : "F"));
  copy->PutSetting("TRIG_CODE", tString(triggers ? "T" : "F"));
  if (declare == declared && triggers == byTriggers) return;
  tString line;
  format_res_string(line, triggers ? kTriggersInstead : declare ? kDeclaredInstead : kNoIntegrity, dbms);
  message_line(line);
}

namespace {

// The key the object's key becomes in the new model: 0 when its object was not copied, the key
// itself for an object that is no dictionary object of its own (a text, an embedded diagram).
int32_t new_key(int32_t key, const tModelCopyMap& map) {
  if (key <= 0) return key;
  const tObjKey old(key);
  int32_t number = 0;
  switch (old.GetKind()) {
    case tObjKey::kEntity:
      number = map.NewEntity(old.GetNumber());
      break;
    case tObjKey::kRelation:
      number = map.NewRelation(old.GetNumber());
      break;
    case tObjKey::kSubCategory:
    case tObjKey::kSubCategoryLine:
      number = map.NewSubCategory(old.GetNumber());
      break;
    case tObjKey::kView:
      number = map.NewView(old.GetNumber());
      break;
    default:
      return key;
  }
  tObjKey made;
  return tObjKey::Make(old.GetKind(), number, made) ? made.GetValue() : 0;
}

// Re-points the objects of one loaded display: objects whose model object was not copied go
// first (a box with its lines), then every other object takes its new key.
void repoint_objects(tErd* diagram, const tModelCopyMap& map) {
  std::vector<tRef<tErdObj>> objects;
  for (tErdObj* object : diagram->ObjectsInFileOrder()) objects.emplace_back(object);
  std::set<tErdObj*> gone;
  std::vector<std::pair<tErdObj*, int32_t>> keys;
  for (const tRef<tErdObj>& object : objects) {
    const int32_t key = new_key(object->GetKeyValue(), map);
    if (key == 0 && object->GetKeyValue() != 0) {
      gone.insert(object.Get());
      if (auto* box = dynamic_cast<tErdVertex*>(object.Get()))
        box->ForEachLine([&](tErdRelation* line) { gone.insert(line); });
    } else {
      keys.emplace_back(object.Get(), key);
    }
  }
  // lines before boxes, so that no line is left without its end
  for (const bool boxes : {false, true})
    for (const tRef<tErdObj>& object : objects)
      if (gone.count(object.Get()) != 0 && (dynamic_cast<tErdVertex*>(object.Get()) != nullptr) == boxes)
        diagram->RemoveObject(object.Get());
  for (const auto& [object, key] : keys)
    if (gone.count(object) == 0) object->SetKeyValue(key);
}

bool display_file_exists(const tStr& folder, const tStr& displayId) {
  if (tString(displayId).IsEmpty()) return false;
  return is_regular_file(
      resolve_path(with_trailing_backslash(folder).Concat(displayId).Concat(".erd").Str()));
}

// Loads one display of the diagram from the folder with the source agent (so that the source's
// objects are found), re-points it and writes it back. A file that cannot be read is left as it
// is; false when the re-pointed display could not be written.
bool repoint_display(tErdAgent* sourceAgent, const tStr& folder, const tStr& name, const tStr& internalName,
                     const tStr& displayName, const tModelCopyMap& map) {
  tRef<tErd> diagram(new tErd(sourceAgent, name, internalName));
  bool written = true;
  if (diagram->LoadDisplay(folder, internalName, displayName)) {
    repoint_objects(diagram.Get(), map);
    written = diagram->SaveDisplay(folder);
  }
  diagram->SetAgent(nullptr);
  diagram->Cleanup();
  return written;
}

}  // namespace

bool repoint_copied_diagrams(tErdAgent* sourceAgent, const tStr& folder, const tModelCopyMap& map) {
  tViewsDescr* list = sourceAgent != nullptr ? sourceAgent->GetViewsDescr() : nullptr;
  if (list == nullptr) return true;
  bool written = true;
  for (int32_t n = 1; n <= list->Count(); ++n) {
    const tString name = list->GetName(n);
    const tString internalName = list->GetInternalNameAt(n);
    // The display the member file names as current is written last, so that it stays current.
    tString current;
    {
      tRef<tErd> probe(new tErd(sourceAgent, name, internalName));
      if (probe->LoadDisplay(folder, internalName, tString())) current = probe->GetDisplayName();
      probe->SetAgent(nullptr);
      probe->Cleanup();
    }
    tRef<tStringList> displays(list->GetDisplayNames(n));
    const int32_t count = displays ? displays->Count() : 0;
    for (int32_t k = 1; k <= count; ++k) {
      const tString display = list->GetDisplayNameAt(n, k);
      if (display.Upper() == tString(current).Upper()) continue;
      if (display_file_exists(folder, list->GetDisplayId(name, display)))
        written = repoint_display(sourceAgent, folder, name, internalName, display, map) && written;
    }
    if (!current.IsEmpty() && display_file_exists(folder, list->GetDisplayId(name, current)))
      written = repoint_display(sourceAgent, folder, name, internalName, current, map) && written;
  }
  return written;
}
