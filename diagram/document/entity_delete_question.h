#pragma once
// The one delete question of an entity, asked alike by the diagram, the entities grid and the
// model tree: its name, and below it what the delete takes with it (its relationships, the key
// fields they migrate and its views), as the model's agent counts them.

#include "dictionary/notices/obj_key.h"
#include "foundation/string.h"

class tErdAgent;

// Without an agent, or with nothing going with the entity, the question alone.
tTmpStr entity_delete_question(tErdAgent* agent, int32_t entityId, const tStr& title);
