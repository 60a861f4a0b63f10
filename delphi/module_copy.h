#pragma once
// The copy of a Delphi module under new names: a new module record with the names and type the
// user gave and the source's Inherit From class, and a deep copy of the source's entries with
// their Delphi fields in the source's order. Every master link and lookup that points from one
// copied record to another copied record is re-pointed to the copy; links to anything outside
// the source module, and references to entities, views, model fields and relationships, stay as
// they were. Headless; the Data Modules dialog runs it after its names dialog.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;

// The four names and the type (0 data module, 1 form) of a module as the names dialog gives them.
struct tDelphiModuleNames {
  tString name;
  tString unit;
  tString parentName;
  tString parentUnit;
  int32_t type = 0;
};

// The new module's IDENTIFIER, 0 when no module record could be appended (nothing is made then).
// An entry or field whose append fails is left out and the copy goes on; nothing is undone.
int32_t copy_delphi_module(tDataModel* model, int32_t sourceModuleId, const tDelphiModuleNames& names);

// The record of a module by its IDENTIFIER in DDPDM, -1 when there is none.
int32_t delphi_module_record(tDataModel* model, int32_t moduleId);
