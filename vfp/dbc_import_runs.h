#pragma once
// What "Syncronize..." of the container discrepancy dialog works out from PDISCREP before anything
// runs: whether any object has an action, the containers (and the free tables) from which objects
// are to be imported, each once in the order in which the check's rows first name it, and how many
// objects the update run that follows would drop from the databases.
//
// The builder's runs themselves and the model's refresh after them are the model agent's
// (tModelAgent::ImportForSync); this only reads.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tDataModel;
class tTableDescr;

// The import target that stands for the free tables; every other target is a container file.
inline constexpr char kFreeTablesImportTarget[] = "*";

struct tDbcImportPlan {
  bool anyAction = false;        // some record has ACT 'T'
  std::vector<tString> targets;  // distinct (exact comparison), in order of first appearance
  int32_t drops = 0;             // records whose action drops their object from its database
  int32_t droppedTables = 0;     // of them, tables (which take their data with them)
};

// Walks every record of the open PDISCREP in its current tag order, "Same in DB" ones included.
// A record with ACT and REVERSE 'T' names its container by DBC_NAME: the model's free-tables
// container gives kFreeTablesImportTarget, another container its file (LOCATIONDB, a backslash
// unless it ends in one, DBC_NAME, ".dbc"); a name the model has no container of adds nothing.
tDbcImportPlan plan_dbc_import(tDataModel* model, tTableDescr* pdiscrep);
