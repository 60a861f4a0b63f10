#pragma once
// Which model objects belong to a database container, without windows: the two sides of the
// "Assign Model Objects" picker for a container, what OK writes for the objects the user moved,
// the user tests that decide the container commands' questions, and a container's file name.
//
// Membership: an object belongs to a container when its I_DBC names it, or when its I_DBC is 0
// and the container is the default of its kind (the settings' I_DBCDEF for entities, I_VIEWSDBC
// for views and connections).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"

class tDataModel;
class tDbcDescr;

enum class tDbcObjectKind : int32_t { kEntity = 1, kView = 2, kConnection = 3 };

// An object of the model by kind and IDENTIFIER.
struct tDbcObjectKey {
  tDbcObjectKind kind = tDbcObjectKind::kEntity;
  int32_t identifier = 0;
  bool operator==(const tDbcObjectKey& other) const {
    return kind == other.kind && identifier == other.identifier;
  }
};

// One picker item: the object, its text and its place in the common order of both sides
// (1, 2, 3 ... entities, then views, then connections).
struct tDbcAssignItem {
  tDbcObjectKey key;
  std::string text;
  int32_t position = 0;
};

// The container the picker was built for and the two sides as they start.
struct tDbcAssignment {
  int32_t dbcId = 0;
  bool defaultForTables = false;  // the container is I_DBCDEF
  bool defaultForViews = false;   // the container is I_VIEWSDBC
  bool freeTables = false;        // the container is "FREE TABLES"
  std::vector<tDbcAssignItem> selected;
  std::vector<tDbcAssignItem> available;
};

// The picker's sides for the container: the entities not attached (for "FREE TABLES" only those of
// "VFP") by caption, upper-cased order; then, except for "FREE TABLES", the views by name and the
// connections by name. An item starts selected when it belongs to the container (an entity only
// when it is "VFP"). False when the container is null.
bool build_dbc_assignment(tDataModel* model, tDbcDescr* dbc, tDbcAssignment& assignment);

// Writes what the user's moves mean, given the sides as the user left them: an object moved to
// the selected side joins the container (I_DBC 0 while the container is its kind's default, else
// the container's IDENTIFIER; a "FOXPRO" entity's DBMS becomes empty; an entity with a field name
// longer than 10 characters never becomes a free table: its NAME goes to refused); an object moved
// to the available side that names the container in I_DBC gets 0. Objects that stay on their side
// are not written. Objects gone meanwhile are skipped.
void apply_dbc_assignment(tDataModel* model, const tDbcAssignment& assignment,
                          const std::vector<tDbcObjectKey>& selected,
                          const std::vector<tDbcObjectKey>& available, std::vector<std::string>& refused);

// Whether deleting the container needs the stronger question: a "VFP" entity not attached, or
// else a view, whose I_DBC names it (objects with I_DBC 0 do not count).
bool dbc_has_named_users(tDataModel* model, int32_t dbcId);

// Whether the container holds anything, counting the objects with I_DBC 0 as its own: a "VFP"
// entity not attached, or a view, whose I_DBC is 0 or names it.
bool dbc_has_users(tDataModel* model, int32_t dbcId);

// The container's file: the location, a backslash unless it ends in one, the name and ".dbc".
tString dbc_file_name(const tStr& locationDb, const tStr& name);
