#pragma once
// The merges of an entity's members as the entity merge calls them, for a modified entity's
// member lists and for the members of an entity just added. Each routine takes the member's
// compared object, the compared object of the entity that owns it and the action to apply (the
// member's own, or the entity's for an entity just added). A routine reports a refused change as
// a red line and returns; a failure that leaves a model in doubt is thrown (see tMergeRoutines).
// An empty routine passes its members over.
//
// Owner: the model merge fills one set before the run (each member merge installs its own) and
// hands it to the entity merge, which borrows it for the run.

#include <cstdint>
#include <functional>

class tModelCompareObject;

struct tMemberMergeRoutines {
  using tMember =
      std::function<void(tModelCompareObject* member, tModelCompareObject* entity, int32_t action)>;
  tMember field;
  tMember index;
  tMember alternateKey;
  tMember constraint;
  tMember trigger;
};
