/*
 * Turns an object kind or a client class name into a ready browser client, driven by constant
 * tables. A kind is first mapped to a class name, the name picks a maker function, and the new
 * client then loads its fields and, for two of the classes, receives a numbering scope. Both
 * public ways of creating a client meet in the one that takes a name, so that the steps after
 * construction stand in one place. The tables are joined by the text of the class names alone, so
 * a name must be spelled alike in each table that uses it.
 */
#include "browsers/browser_client_factory.h"

#include <array>
#include <cstring>

#include "browsers/ak_browser_client.h"
#include "browsers/checks_browser_client.h"
#include "browsers/connection_browser_client.h"
#include "browsers/constraints_browser_client.h"
#include "browsers/data_dict_browser_client.h"
#include "browsers/domains_browser_client.h"
#include "browsers/entities_browser_client.h"
#include "browsers/fields_browser_client.h"
#include "browsers/globals_browser_client.h"
#include "browsers/indexes_browser_client.h"
#include "browsers/meta_defaults_browser_client.h"
#include "browsers/procedures_browser_client.h"
#include "browsers/relations_browser_client.h"
#include "browsers/sequences_browser_client.h"
#include "browsers/subcats_browser_client.h"
#include "browsers/triggers_browser_client.h"
#include "browsers/tsps_browser_client.h"
#include "browsers/view_header_browser_client.h"

namespace {

// The client class of each object kind; kinds not listed take the plain dictionary client.
struct tKindClient {
  int32_t kind;
  const char* className;
};

// Kinds 18 and 19 share one client class, and so do 20 and 21. The first row that matches wins, so
// a second row for the same kind would have no effect.
constexpr std::array<tKindClient, 20> kKindClients = {{
    {1, "tGlobalsBrowserClient"},    {2, "tEntitiesBrowserClient"},     {3, "tIndexesBrowserClient"},
    {4, "tFieldsBrowserClient"},     {5, "tRelationsBrowserClient"},    {6, "tSubCatsBrowserClient"},
    {7, "tViewHeaderBrowserClient"}, {10, "tDomainsBrowserClient"},     {11, "tConnectionBrowserClient"},
    {15, "tAKBrowserClient"},        {16, "tTriggersBrowserClient"},    {17, "tProceduresBrowserClient"},
    {18, "tTspsBrowserClient"},      {19, "tTspsBrowserClient"},        {20, "tChecksBrowserClient"},
    {21, "tChecksBrowserClient"},    {22, "tConstraintsBrowserClient"}, {23, "tMetaDefaultsBrowserClient"},
    {24, "tSequencesBrowserClient"}, {0, "tDataDictBrowserClient"},
}};

// The fields and the indexes of an entity are numbered among that entity's rows.
struct tNumbering {
  const char* className;
  const char* tag;
  const char* keyField;
};

constexpr std::array<tNumbering, 2> kNumberings = {{
    {"tIndexesBrowserClient", "DDIDXENN", "I_ENTITY"},
    {"tFieldsBrowserClient", "DDFLDENN", "I_ENTITY"},
}};

// The constructor of each client class the factory makes; other names make the plain client.
struct tClientMaker {
  const char* className;
  // One signature for every maker, so that the table can hold them all; the flag is passed even to
  // makers that ignore it.
  tDalvoBrowserClient* (*make)(tTableDescr* table, tDataModelAgent* agent, int32_t flag);
};

template <class tClient>
tDalvoBrowserClient* make(tTableDescr* table, tDataModelAgent* agent, int32_t) {
  return new tClient(table, agent);
}

// Has a maker of its own because this constructor takes the flag as a third argument, which the
// template drops.
tDalvoBrowserClient* make_procedures(tTableDescr* table, tDataModelAgent* agent, int32_t flag) {
  return new tProceduresBrowserClient(table, agent, flag);
}

// The size must equal the number of rows: a spare element would hold a null className, which the
// strcmp in make_client would read.
constexpr std::array<tClientMaker, 18> kClientMakers = {{
    {"tGlobalsBrowserClient", make<tGlobalsBrowserClient>},
    {"tEntitiesBrowserClient", make<tEntitiesBrowserClient>},
    {"tIndexesBrowserClient", make<tIndexesBrowserClient>},
    {"tFieldsBrowserClient", make<tFieldsBrowserClient>},
    {"tRelationsBrowserClient", make<tRelationsBrowserClient>},
    {"tSubCatsBrowserClient", make<tSubCatsBrowserClient>},
    {"tViewHeaderBrowserClient", make<tViewHeaderBrowserClient>},
    {"tDomainsBrowserClient", make<tDomainsBrowserClient>},
    {"tConnectionBrowserClient", make<tConnectionBrowserClient>},
    {"tAKBrowserClient", make<tAKBrowserClient>},
    {"tTriggersBrowserClient", make<tTriggersBrowserClient>},
    {"tProceduresBrowserClient", make_procedures},
    {"tTspsBrowserClient", make<tTspsBrowserClient>},
    {"tChecksBrowserClient", make<tChecksBrowserClient>},
    {"tConstraintsBrowserClient", make<tConstraintsBrowserClient>},
    {"tMetaDefaultsBrowserClient", make<tMetaDefaultsBrowserClient>},
    {"tSequencesBrowserClient", make<tSequencesBrowserClient>},
    {"tDataDictBrowserClient", make<tDataDictBrowserClient>},
}};

tDalvoBrowserClient* make_client(tDataModelAgent* agent, const char* name, tTableDescr* table, int32_t flag) {
  for (const tClientMaker& maker : kClientMakers)
    if (std::strcmp(name, maker.className) == 0) return maker.make(table, agent, flag);
  return new tDataDictBrowserClient(table, agent);
}

}  // namespace

// Kinds 8 and 9, for example, have no row and fall through to the plain name. The result is a
// string literal, so the caller must not free it.
const char* browser_client_class(int32_t kind) {
  for (const tKindClient& entry : kKindClients)
    if (entry.kind == kind) return entry.className;
  return "tDataDictBrowserClient";
}

tDalvoBrowserClient* create_browser_client(tDataModelAgent* agent, const tStr& className, tTableDescr* table,
                                           int32_t clientFlag) {
  // Checked before anything is constructed, so that a null result leaves nothing to release.
  if (table == nullptr) return nullptr;
  tDalvoBrowserClient* client = make_client(agent, className.Str(), table, clientFlag);
  client->BuildFields();
  // Compares the name that was asked for, so an unknown name, which got the plain client, gets no
  // numbering scope.
  for (const tNumbering& numbering : kNumberings)
    if (std::strcmp(className.Str(), numbering.className) == 0)
      client->SetNumberingScope(numbering.tag, numbering.keyField);
  return client;
}

tDalvoBrowserClient* create_browser_client(tDataModelAgent* agent, int32_t kind, tTableDescr* table,
                                           int32_t clientFlag) {
  // The tStr selects the overload by class name. Kind 4 becomes "tFieldsBrowserClient", whose
  // client is then numbered with "DDFLDENN" over I_ENTITY.
  return create_browser_client(agent, tStr(browser_client_class(kind)), table, clientFlag);
}
