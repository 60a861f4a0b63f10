/*
 * Splits a model's entities, views and connections into the two sides of a container's picker,
 * writes back the moves, and tells whether a container is still in use. The sides built first
 * double as the record of where each object started, so applying needs that same assignment,
 * unchanged, to tell a move from an object that stayed. Between calls nothing is kept here; the
 * model's I_DBC and DBMS fields hold the result. Rows are copied out of the tables before work on
 * them begins.
 */
#include "vfp/dbc_assignment.h"

#include <algorithm>

#include "dictionary/core/entity_descr.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/collect.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "vfp/dbc_list_rules.h"

namespace {

// One object as the membership rules read it.
struct tObjectRow {
  int32_t identifier = 0;
  int32_t container = 0;  // I_DBC
  tString name;           // V_NAME or CON_NAME
};

// Every row of the table on the tag (views and connections by name), read before anything is
// written so that a write never moves the walk.
std::vector<tObjectRow> object_rows(tDataModel* model, int32_t table, const char* tag,
                                    const char* nameField) {
  std::vector<tObjectRow> rows;
  tTableDescr* source = object_table_of(model, table);
  if (source == nullptr) return rows;
  // The tag and the current record are set on this separate descriptor made from the model's
  // table.
  tRef<tTableDescr> walk(new tTableDescr(source));
  // When the tag cannot be selected the rows are still listed, in the order of the empty tag.
  if (!walk->SelectTag(tag)) walk->SelectTag("");
  // Record numbers are positive, so the first value of 0 or less ends the walk; an empty table
  // gives no rows.
  for (int32_t record = walk->First(); record > 0; record = walk->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(walk.Get(), record));
    rows.push_back({object_long(row.Get(), "IDENTIFIER"), object_long(row.Get(), "I_DBC"),
                    tString(object_text(row.Get(), nameField))});
  }
  return rows;
}

// The entities' identifiers in table order.
std::vector<int32_t> entity_ids(tDataModel* model) {
  std::vector<int32_t> ids;
  // Only the identifier is kept; NAME is read because object_rows needs some name field.
  for (const tObjectRow& row : object_rows(model, kDdEnt, "", "NAME")) ids.push_back(row.identifier);
  return ids;
}

// Null when the identifier is unknown or names something other than an entity, so callers test the
// result, which they hold in a tRef.
tEntityDescr* entity_of(tDataModel* model, int32_t identifier) {
  return dynamic_cast<tEntityDescr*>(model->GetEntityById(identifier));
}

// The descriptor of an object, held by the caller's reference; null when it is gone.
tDescriptor* object_of(tDataModel* model, const tDbcObjectKey& key) {
  switch (key.kind) {
    case tDbcObjectKind::kEntity:
      return model->GetEntityById(key.identifier);
    case tDbcObjectKind::kView:
      return model->GetLogViewById(key.identifier);
    case tDbcObjectKind::kConnection:
      return model->GetConnectionById(key.identifier);
  }
  // Reached only by a kind value outside the three enumerators.
  return nullptr;
}

// With dbcId 7, an I_DBC of 7 belongs, 0 belongs only if 7 is the default, and 9 does not belong
// even then.
bool belongs(int32_t container, int32_t dbcId, bool isDefault) {
  return container == dbcId || (container == 0 && isDefault);
}

void write_text(tDescriptor* row, const char* field, const tStr& text) {
  row->PutField(text, row->FindText(field));
  row->Flush();
}

// The number goes in as decimal text, 12 as "12", and object_long reads it back.
void write_container(tDescriptor* row, int32_t container) {
  write_text(row, "I_DBC", tStr(std::to_string(container).c_str()));
}

// Kind and identifier must both match, since an entity 5 and a view 5 are different objects.
bool contains(const std::vector<tDbcAssignItem>& items, const tDbcObjectKey& key) {
  return std::any_of(items.begin(), items.end(), [&](const tDbcAssignItem& item) { return item.key == key; });
}

// A "VFP" entity that is not attached and whose container passes the test.
template <class Test>
bool any_vfp_entity(tDataModel* model, Test test) {
  // The test receives the raw I_DBC, so each caller decides what 0 means. The walk stops at the
  // first match.
  for (const int32_t identifier : entity_ids(model)) {
    tRef<tEntityDescr> entity(entity_of(model, identifier));
    if (entity && !entity->IsAttached() && entity->IsVfp() && test(entity->GetDbcId())) return true;
  }
  return false;
}

}  // namespace

bool build_dbc_assignment(tDataModel* model, tDbcDescr* dbc, tDbcAssignment& assignment) {
  // Cleared before the null test, so a false return leaves an empty assignment and not the sides
  // of an earlier container.
  assignment = tDbcAssignment{};
  if (model == nullptr || dbc == nullptr) return false;
  assignment.dbcId = dbc->GetIdentifier();
  assignment.defaultForTables = dbc_setting_id(model, "I_DBCDEF") == assignment.dbcId;
  assignment.defaultForViews = dbc_setting_id(model, "I_VIEWSDBC") == assignment.dbcId;
  assignment.freeTables = dbc->IsFreeTables();

  // Entities by caption: a halving search with upper-cased compare puts each one after the
  // captions equal to it, so equal captions keep table order.
  tRef<tStringList> captions(new tStringList);
  // Runs parallel to captions: the identifier at index i belongs to the caption at position i + 1.
  std::vector<int32_t> sorted;
  for (const int32_t identifier : entity_ids(model)) {
    tRef<tEntityDescr> entity(entity_of(model, identifier));
    if (!entity || entity->IsAttached()) continue;
    if (assignment.freeTables && !entity->IsVfp()) continue;
    const tString caption = entity->GetDbmsTitle();
    // The position counts from 1 and 0 means the front, so it serves unchanged as the offset into
    // sorted. With captions A and C, a new B gets 1 and goes in at offset 1, between them. The
    // clamp keeps the iterator inside the vector.
    const int32_t after = captions->FindSortedPos(caption, true);
    captions->InsertAfter(caption, after);
    sorted.insert(sorted.begin() + std::clamp<int32_t>(after, 0, static_cast<int32_t>(sorted.size())),
                  identifier);
  }

  // One counter runs through both sides and all kinds, so place must be called in listing order: a
  // selected entity takes 1, an available one after it takes 2.
  int32_t position = 1;
  auto place = [&](tDbcObjectKind kind, int32_t identifier, std::string text, bool selected) {
    tDbcAssignItem item{{kind, identifier}, std::move(text), position++};
    (selected ? assignment.selected : assignment.available).push_back(std::move(item));
  };
  for (size_t index = 0; index < sorted.size(); ++index) {
    tRef<tEntityDescr> entity(entity_of(model, sorted[index]));
    // An entity that is gone by now uses up no position.
    if (!entity) continue;
    const bool selected =
        entity->IsVfp() && belongs(entity->GetDbcId(), assignment.dbcId, assignment.defaultForTables);
    tStringX* caption = captions->At(static_cast<int32_t>(index) + 1);
    place(tDbcObjectKind::kEntity, sorted[index], caption != nullptr ? caption->Str() : "", selected);
  }
  if (assignment.freeTables) return true;

  // Views and connections share the one default flag. The suffix keeps them apart from entities in
  // the same list: a view Sales shows as "Sales (V)".
  for (const tObjectRow& view : object_rows(model, kDdVew, "DDLVWNAM", "V_NAME"))
    place(tDbcObjectKind::kView, view.identifier, std::string(view.name.Str()) + " (V)",
          belongs(view.container, assignment.dbcId, assignment.defaultForViews));
  for (const tObjectRow& connection : object_rows(model, kDdCon, "DDCONNAM", "CON_NAME"))
    place(tDbcObjectKind::kConnection, connection.identifier, std::string(connection.name.Str()) + " (C)",
          belongs(connection.container, assignment.dbcId, assignment.defaultForViews));
  return true;
}

void apply_dbc_assignment(tDataModel* model, const tDbcAssignment& assignment,
                          const std::vector<tDbcObjectKey>& selected,
                          const std::vector<tDbcObjectKey>& available, std::vector<std::string>& refused) {
  refused.clear();
  if (model == nullptr) return;
  const tString foxPro = tResStr(tResID(IDS_DBMS_FOXPRO));
  // Only what the user moved is written: an object left where it started keeps its I_DBC and
  // DBMS, also one that starts available although its I_DBC names the container.
  for (const tDbcObjectKey& key : selected) {
    // A key that did not start on the available side was not moved here, so it is passed over.
    if (!contains(assignment.available, key)) continue;
    tRef<tDescriptor> row(object_of(model, key));
    if (!row) continue;
    if (key.kind == tDbcObjectKind::kEntity) {
      auto* entity = dynamic_cast<tEntityDescr*>(row.Get());
      if (entity == nullptr) continue;
      // Tested before the first write, so a refused entity keeps both its DBMS and its I_DBC.
      if (assignment.freeTables && entity_has_long_field_name(model, key.identifier)) {
        refused.emplace_back(tString(entity->GetName()).Str());
        continue;
      }
      if (tString(entity->GetDbms()) == foxPro) write_text(entity, "DBMS", tStr(""));
    }
    const int32_t current = object_long(row.Get(), "I_DBC");
    const bool isDefault =
        key.kind == tDbcObjectKind::kEntity ? assignment.defaultForTables : assignment.defaultForViews;
    // Take container 7. As the default it changes an I_DBC of 9 to 0 and leaves 0 and 7 alone;
    // otherwise it changes 0 or 9 to 7 and leaves 7 alone.
    if (isDefault) {
      if (current != 0 && current != assignment.dbcId) write_container(row.Get(), 0);
    } else if (current != assignment.dbcId) {
      write_container(row.Get(), assignment.dbcId);
    }
  }
  for (const tDbcObjectKey& key : available) {
    if (!contains(assignment.selected, key)) continue;
    tRef<tDescriptor> row(object_of(model, key));
    // I_DBC is read afresh here, so an object given to another container since the sides were
    // built keeps that one.
    if (row && object_long(row.Get(), "I_DBC") == assignment.dbcId) write_container(row.Get(), 0);
  }
}

bool dbc_has_named_users(tDataModel* model, int32_t dbcId) {
  // 0 must be refused: it marks objects that name no container, and all of those would match.
  if (model == nullptr || dbcId == 0) return false;
  // The view table is read only when no entity has settled the answer.
  if (any_vfp_entity(model, [dbcId](int32_t container) { return container == dbcId; })) return true;
  const std::vector<tObjectRow> views = object_rows(model, kDdVew, "", "V_NAME");
  return std::any_of(views.begin(), views.end(),
                     [dbcId](const tObjectRow& view) { return view.container == dbcId; });
}

bool dbc_has_users(tDataModel* model, int32_t dbcId) {
  if (model == nullptr) return false;
  // For container 7, an object with I_DBC 0 or 7 counts and one with 9 does not. Whether 7 is the
  // default is not asked.
  auto ours = [dbcId](int32_t container) { return container == 0 || container == dbcId; };
  if (any_vfp_entity(model, ours)) return true;
  const std::vector<tObjectRow> views = object_rows(model, kDdVew, "", "V_NAME");
  return std::any_of(views.begin(), views.end(),
                     [&](const tObjectRow& view) { return ours(view.container); });
}

tString dbc_file_name(const tStr& locationDb, const tStr& name) {
  tString file(locationDb);
  // The empty test has to come first, because Length() - 1 would otherwise index before the text.
  // "C:\data" and "sales" give "C:\data\sales.dbc"; an empty location gives just "sales.dbc".
  if (!file.IsEmpty() && file.Str()[file.Length() - 1] != '\\') file += "\\";
  file += name;
  file += ".dbc";
  return file;
}
