#pragma once
// The client factory: the browser client of one kind of dictionary object over a table
// descriptor and the model's agent, its columns loaded and, for the fields and the indexes of
// an entity, numbered among the entity's rows. The browser windows make every client through it,
// by the object kind of a model browser (1 to 24) or by the client's class name the agents give.
// A kind without a client of its own gets the plain dictionary-table client, which applies the
// rules every dictionary table shares.

#include <cstdint>

#include "foundation/string.h"

class tDalvoBrowserClient;
class tDataModelAgent;
class tTableDescr;

// A new client (reference count 0, for the caller to hold), or null without a descriptor. The
// flag is the client's own (the procedures client's: all procedures, or one entity's).
tDalvoBrowserClient* create_browser_client(tDataModelAgent* agent, int32_t kind, tTableDescr* table,
                                           int32_t clientFlag = 0);
// The same by the client's class name ("tFieldsBrowserClient"); an unknown name gives the plain
// dictionary-table client.
tDalvoBrowserClient* create_browser_client(tDataModelAgent* agent, const tStr& className, tTableDescr* table,
                                           int32_t clientFlag = 0);
// The class name of the client of an object kind.
const char* browser_client_class(int32_t kind);
