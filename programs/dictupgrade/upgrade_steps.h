#pragma once
// The steps of the dictionary upgrade. A new installation puts its program-wide tables into the
// program folder and keeps the previous installation's copies beside them under "old_" names; the
// steps carry the user's own entries (attributes and indexes of the meta dictionary, default
// domains, templates, trigger-element choices, procedure templates, keywords switched off, DDL
// actions and user code) from the old copies into the current tables, and bring the catalog of
// models to the current layout. Every step works on the tables of the current folder by their
// fixed names, does nothing when a table it needs is missing, and never stops the steps after it.
//
// Invariants the steps keep, so that a second run changes nothing:
// - an entry is carried only when the current table does not hold it already (a template or
//   procedure template whose USER is the old identifier, an index of the same table and name, an
//   equal default domain, an attribute of the same table, name, type, length and decimals);
// - a kept identifier (90000 and up) is kept only while no current record has it; otherwise the
//   entry gets a fresh one, and USER keeps the old one for re-pointing;
// - the old copies are only read (the procedure templates' index is rebuilt).

#include <cstdint>
#include <string>

#include "programs/dictupgrade/upgrade_log.h"

// The run: the engine context, the nine steps in their fixed order. Answers false when a step failed.
bool run_upgrade(tUpgradeLog& log);

void upgrade_ddmidx(tUpgradeLog& log);
void upgrade_dddefdom(tUpgradeLog& log);
void upgrade_ddtempl(tUpgradeLog& log);
void upgrade_ddtrgelm(tUpgradeLog& log);
void upgrade_ddprtmpl(tUpgradeLog& log);
void upgrade_catalog(tUpgradeLog& log);
void upgrade_ddm(tUpgradeLog& log);
void upgrade_ddkeywrd(tUpgradeLog& log);
void upgrade_ddl(tUpgradeLog& log);

// The record of the current meta-dictionary attribute of this table and name (both upper-cased in
// place), or -1.
class tUpgradeTable;
int32_t find_meta_field(tUpgradeTable& ddm, std::string& table, std::string& attribute);

// A test seam: called before each rename of the catalog swap; answering false makes that rename fail.
using tCatalogRenameHook = bool (*)(const std::string& from, const std::string& to);
void set_catalog_rename_hook(tCatalogRenameHook hook);
