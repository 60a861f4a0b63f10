#pragma once
// The fill of a new model of another database system from a whole model: every entity with its
// fields, keys and indexes (the entity paste: names fitted to the new system, types mapped),
// every relationship among them (the relationship paste), and the kinds that cannot be
// translated between systems only where the user asked to take them over unchanged: check
// constraints, triggers, stored procedures and functions, logical views and default objects. What was made
// from what is kept, so that the diagrams can be re-pointed at the new objects and each new
// object can name the object of the source model it came from. The source model is only read;
// nothing is shown to the user.

#include <cstdint>
#include <functional>
#include <map>

#include "dictionary/notices/paste_numbers.h"
#include "foundation/string.h"
#include "odbc/paste/paste_keys.h"

class tDataModel;

// The kinds offered to be copied as they are (true: copy).
struct tModelCopyKinds {
  bool checks = false;
  bool procedures = false;
  bool views = false;
  bool defaults = false;
  bool triggers = false;
};

// What the fill made from what. The number lists of the paste hold the entities (source and new,
// position by position) and the sub-categories; the maps the other identifiers.
struct tModelCopyMap {
  tPasteNumbers numbers;
  std::map<int32_t, int32_t> relations;  // source relationship -> new relationship
  tPastedFieldsByEntity fields;          // new entity -> its fields by their source fields
  std::map<int32_t, int32_t> paths;      // source join path -> new join path
  std::map<int32_t, int32_t> views;      // source logical view -> new logical view
  // New identifier -> the NAME of the source object it was made from.
  std::map<int32_t, tString> entityNames;
  std::map<int32_t, tString> fieldNames;
  std::map<int32_t, tString> indexNames;

  // The new identifier of a source object; 0 when it was not copied.
  int32_t NewEntity(int32_t sourceId) const;
  int32_t NewField(int32_t sourceId) const;
  int32_t NewRelation(int32_t sourceId) const;
  int32_t NewView(int32_t sourceId) const;
  int32_t NewSubCategory(int32_t sourceId) const;
};

// Told the step's text and how far the fill is (0 to 100).
using tModelCopyProgress = std::function<void(const tStr& text, int32_t percent)>;

// Fills `target` (a new model, of another system than `source`) from `source`; `map` gets what
// was made from what. An entity or relationship the paste refuses is left out, the rest goes on.
// A default object is copied only with `kinds.defaults`: without it no field or domain of the
// new model refers to one. Logical views go with `kinds.views` (paste_views). Answers the number
// of entities copied.
int32_t copy_model_objects(tDataModel* target, tDataModel* source, const tModelCopyKinds& kinds,
                           tModelCopyMap& map, const tModelCopyProgress& progress = {});
