#pragma once
// The names and component classes of a Delphi data module's table and query entries (DDPTQ):
// the data set itself, its update-SQL component and its data-source component. The Tables and
// Queries Properties dialog shows an entry through tDelphiEntryProperties and writes back only
// what the user changed; the class choices come from the settings fields' meta-dictionary rows.
// Headless, so the dialog's logic runs in tests without windows.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tDataModel;

// The six edited texts of one entry, each trimmed when read, and the entry's TYPE (1 query).
struct tDelphiEntryProperties {
  tString objectClass;  // C_OBJECT
  tString objectName;   // NAME
  tString updateClass;  // C_UPDSQL
  tString updateName;   // N_UPDSQL
  tString sourceClass;  // C_DATASR
  tString sourceName;   // N_DATASR
  int32_t type = 0;
};

// The record of an entry by its IDENTIFIER among all entries; -1 when there is none.
int32_t delphi_entry_record(tDataModel* model, int32_t entryId);

// The entry's properties; false (and `out` untouched) when there is no such entry.
bool read_delphi_entry_properties(tDataModel* model, int32_t entryId, tDelphiEntryProperties& out);

// Writes every field whose trimmed value differs from the shown text (NAME first, then C_OBJECT,
// N_UPDSQL, C_UPDSQL, N_DATASR, C_DATASR); names and classes are stored as typed, unchecked.
// True when NAME was changed. TYPE is not written. Nothing when there is no such entry.
bool save_delphi_entry_properties(tDataModel* model, int32_t entryId, const tDelphiEntryProperties& shown);

// The settings field whose value is the default class of an entry's data set: D_C_QUERY for a
// query entry (TYPE 1), else D_C_TABLE.
const char* delphi_object_class_setting(int32_t type);

// The class names offered for a settings field (D_C_TABLE, D_C_QUERY, D_C_UPDSQL, D_C_DATASR):
// the odd-numbered items of the VALUES list of the field's meta-dictionary row (the list's last
// character is its delimiter). Empty without a settings field, a row or a VALUES text.
std::vector<tString> delphi_class_choices(tDataModel* model, const char* settingsField);
