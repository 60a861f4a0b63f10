#pragma once
// The domain comparison of a synchronisation pass over a domain list already in hand: the walk
// tDataModel::CompareDomains runs once the reader gave the database's domains, with the facts of
// the database system it read. Kept apart so that the rules can be shown on a list made in memory.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tOdbcColList;
class tOdbcSync;
class tRenameDataList;

// What the database system can do with domains, read once per comparison.
struct tDomainCompareFacts {
  bool domainsHaveOwners = false;  // the system's DOM_OWNER is "T"
  bool canAlterDefault = false;    // a DOMAIN MODIFY E_DEFAULT template exists
  bool rulesSupported = false;     // S_RULE
  bool defaultsSupported = false;  // S_DEFAULT: named default objects
};

// The facts of the model's database system (rules and defaults as the pass holds them).
tDomainCompareFacts domain_compare_facts(tDataModel* model, bool rulesSupported, bool defaultsSupported);

// The model's domains against the list (null: an empty one): a domain without item NotInDb, a
// matched pair one DiffersInDb node of the root per domain carrying the properties that differ
// (D_NAME, TYPE or LEN or DEC, NULL, I_RULE, I_DEFAULT or E_DEFAULT, OWNER, the template-known
// attributes). A renamed domain adds its pair to `renames` unless the system drops and creates it.
// The counter advances per compared domain (each step shown through the model's agent). The list
// is left as it is; the model's current object is 0 afterwards.
void compare_domain_list(tDataModel* model, tOdbcColList* items, const tStr& owner, tOdbcSync* root,
                         const tDomainCompareFacts& facts, double& count, double total,
                         tRenameDataList* renames);
