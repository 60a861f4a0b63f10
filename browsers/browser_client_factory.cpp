#include "browsers/browser_client_factory.h"

#include <array>
#include <cstring>

#include "browsers/ak_browser_client.h"
#include "browsers/data_dict_browser_client.h"
#include "browsers/entities_browser_client.h"
#include "browsers/fields_browser_client.h"
#include "browsers/indexes_browser_client.h"
#include "browsers/relations_browser_client.h"

namespace {

// The client class of each object kind; kinds not listed take the plain dictionary client.
struct tKindClient {
  int32_t kind;
  const char* className;
};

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

tDalvoBrowserClient* make_client(tDataModelAgent* agent, const char* name, tTableDescr* table) {
  if (std::strcmp(name, "tEntitiesBrowserClient") == 0) return new tEntitiesBrowserClient(table, agent);
  if (std::strcmp(name, "tIndexesBrowserClient") == 0) return new tIndexesBrowserClient(table, agent);
  if (std::strcmp(name, "tFieldsBrowserClient") == 0) return new tFieldsBrowserClient(table, agent);
  if (std::strcmp(name, "tRelationsBrowserClient") == 0) return new tRelationsBrowserClient(table, agent);
  if (std::strcmp(name, "tAKBrowserClient") == 0) return new tAKBrowserClient(table, agent);
  return new tDataDictBrowserClient(table, agent);
}

}  // namespace

const char* browser_client_class(int32_t kind) {
  for (const tKindClient& entry : kKindClients)
    if (entry.kind == kind) return entry.className;
  return "tDataDictBrowserClient";
}

tDalvoBrowserClient* create_browser_client(tDataModelAgent* agent, const tStr& className,
                                           tTableDescr* table) {
  if (table == nullptr) return nullptr;
  tDalvoBrowserClient* client = make_client(agent, className.Str(), table);
  client->BuildFields();
  for (const tNumbering& numbering : kNumberings)
    if (std::strcmp(className.Str(), numbering.className) == 0)
      client->SetNumberingScope(numbering.tag, numbering.keyField);
  return client;
}

tDalvoBrowserClient* create_browser_client(tDataModelAgent* agent, int32_t kind, tTableDescr* table) {
  return create_browser_client(agent, tStr(browser_client_class(kind)), table);
}
