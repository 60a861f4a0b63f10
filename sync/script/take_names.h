#pragma once
// The physical names of the objects a synchronisation dealt with, brought in line with what the
// database holds once the script has run: every top-level object that was not ignored, and every
// field, index, alternate key, check (and trigger, where the system can rename triggers) of each
// such table, whether or not the tree showed a difference for it.

#include <cstdint>

#include "foundation/string.h"

class tTableDescr;
class tNumList;
class tOdbcObj;
class tSyncSession;

// Appends the IDENTIFIER of every record of the descriptor, first to last (each once: the list
// keeps no duplicates) and answers how many records it walked. Takes over the descriptor.
int32_t CollectMemberIds(tTableDescr* records, tNumList& ids);

// Runs the per-kind name check over the session's tree through the connection the script ran on.
void SetDatabaseNamesOfTree(tSyncSession& session, tOdbcObj* odbc);

// What the model's SET_NAMES setting asks once a script ran: "A" ask first, "N" never, anything
// else (an empty setting too) take the names at once. The options dialog shows it the same way.
enum class tSetNamesRule { Ask, Never, Always };
tSetNamesRule set_names_rule(const tStr& setting);
