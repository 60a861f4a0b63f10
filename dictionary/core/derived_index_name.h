#pragma once
// The names of the indexes the model makes from an entity's name: the entity's primary index,
// and the foreign index a relationship makes in its child. A system's name pattern filled with
// an entity name may outgrow what the system takes for an index name, so the name is cut to the
// system's longest index name (never splitting a UTF-8 character), and a new name is made free
// among the index names the system compares it with. Both the making of such an index and the
// rename that carries it over go through here, so that a name once made is found again.

#include "foundation/string.h"

class tDataModel;
class tEntityIndexesDescr;

// The name cut to the longest index name of the system; the name itself where the system sets
// no limit.
tTmpStr fit_index_name(tDataModel* model, const tStr& name, const tStr& dbms);

// The name fitted as above, then made free among the given index names (a counter within the
// length, see tEntityIndexesDescr::UniqueDbmsName); the fitted name when there are none.
tTmpStr free_index_name(tDataModel* model, tEntityIndexesDescr* names, const tStr& name, const tStr& dbms);
