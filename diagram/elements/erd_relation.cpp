#include "diagram/elements/erd_relation.h"

#include "diagram/elements/erd_vertex.h"

tErdObj* tErdRelation::GetFirstEnd() const {
  return GetParentEnd();
}

tErdObj* tErdRelation::GetSecondEnd() const {
  return GetChildEnd();
}
