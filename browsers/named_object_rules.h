#pragma once
// The two rules that the clients of the model's named objects share (sequences, table spaces
// and storage entries, rules and defaults): a NAME that another object of the same set already
// bears is refused with the set's own warning, and an object that other records use is deleted
// only on the answer to one question that says so, in place of the ordinary confirmation.

#include <cstdint>
#include <functional>

#include "foundation/string.h"

class tDalvoBrowserClient;
class tTableDescr;

// Whether the record may take the name within the set (a table descriptor whose find-by-name
// seeks among the objects that must differ): false, after a warning (the catalog text, with the
// name as typed), when another record of the set bears it. The record's own name is no conflict,
// and an empty name is left to the name check that follows (which says why it is refused).
bool accept_unique_name(tTableDescr* set, int32_t record, const tStr& name, uint32_t takenText);

// Whether others use an object, and the question that then asks before it goes.
struct tObjectUse {
  bool used = false;
  uint32_t usedQuestion = 0;  // catalog text of the Yes/No question, with "%s" for the name
  tString name;               // what the question names the object by
};

// The delete of an object that others may use, in this order:
//   1. the client's refusal check (CanModifyRecord); a refusal ends it;
//   2. the use test (useOf, asked only for a record the client may delete);
//   3. used: the Yes/No question of the object's kind; No ends it, Yes deletes without the
//      ordinary confirmation;
//   4. unused: the ordinary confirmation (ConfirmRemove); Cancel ends it;
//   5. the record goes through the client's table descriptor (which clears the references to
//      it) and every attached grid repositions.
// True when the record was deleted; a failed delete answers false.
bool remove_used_object(tDalvoBrowserClient& client, int32_t record,
                        const std::function<tObjectUse()>& useOf);
