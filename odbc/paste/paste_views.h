#pragma once
// The copy of a model's logical views into a model filled from it by the model fill
// (copy_model_objects): each view with its columns and the join paths they go through, taken
// over as they are (statement, conditions, join types and expressions unchanged), the entities,
// fields, relationships, paths and columns they name re-pointed at the objects made from them.
// Names are fitted to the new model's system. The source model is only read; nothing is
// reported to the user.

#include <cstdint>

class tDataModel;
struct tModelCopyMap;

// Copies every logical view of `source` into `target`, whose entities, fields and relationships
// `map` names (source -> new); map.views and map.paths get what was made. A view that names an
// object that was not copied (an entity, a field, a path over a relationship left out, or
// another view left out) stays behind, and so do the views that draw on it. Answers the number
// of views copied.
int32_t paste_views(tDataModel* target, tDataModel* source, tModelCopyMap& map);
