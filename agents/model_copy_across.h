#pragma once
// What Copy Model As does to a new model beyond copying files: the settings that tie the copy to
// the model it came from (for both kinds of copy), and, for a copy into another database system,
// the diagram files re-pointed from the source model's objects to the objects made from them.

#include "foundation/string.h"

class tDataModel;
class tErdAgent;
struct tModelCopyMap;

// Sets P_MODEL (the source model's name), P_SOURCE and P_USER (its CONNECT and USERID), empties
// P_PASSWORD and PASSWORD (no password is kept in a model), sets the script file names from the
// program settings with the copy's path macros expanded, and gives every entity, field and index
// of the copy as P_NAME the NAME of the source object it was made from: the one the map names,
// else its own NAME (a copy within one system holds the source's objects under their names). A
// data copy reads P_NAME to find the source's tables and columns.
void mark_copy_source(tDataModel* copy, tDataModel* source, const tModelCopyMap* map);

// The copy takes the source's referential-integrity default (declared foreign keys, triggers or
// none) as far as its own system carries it: declared keys where the system declares them, else
// triggers where it has them, else none. A default that had to change is a line in the messages
// window. Made before the objects go over, so that the relationships are made under it.
void copy_integrity_default(tDataModel* copy, tDataModel* source);

// Rewrites every display file and member file of the source agent's diagrams that lies in the
// folder (a copy of the source's) so that its boxes, lines and sub-category symbols name the
// objects made from theirs; one whose object was not copied leaves the diagram, with the lines
// of a box that leaves. A file that cannot be read is left as it is. False when a file could
// not be written back.
bool repoint_copied_diagrams(tErdAgent* sourceAgent, const tStr& folder, const tModelCopyMap& map);
