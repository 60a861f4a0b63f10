#pragma once
// The rules of the container list page that need no window: a container's row text, the
// locations stored from the page's edits (with the entities that follow a container's folder),
// the defaults for tables and for views with the free-tables test, the check of empty container
// locations and the code-page list of the meta dictionary.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"

class tDataModel;
class tDbcDescr;

// The longest field name a free table can hold.
inline constexpr int32_t kFreeTableFieldNameLength = 10;

// NAME, a tab, "*" when the container is the default for tables, a tab, "*" when it is the
// container of views.
tString dbc_row_text(tDbcDescr* dbc);

// The container of the IDENTIFIER as a new descriptor (the caller holds it); null when none.
tDbcDescr* find_dbc(tDataModel* model, int32_t identifier);

// The IDENTIFIERs of the containers in the list's order: every container in IDENTIFIER order,
// "FREE TABLES" last when it exists.
std::vector<int32_t> dbc_list_ids(tDataModel* model);

// The settings field of the defaults: "I_DBCDEF" for entities, "I_VIEWSDBC" for views and
// connections; its value (0: none).
int32_t dbc_setting_id(tDataModel* model, const char* field);

// An entity's container or own folder lay in the container's old folder: for every entity of the
// container (I_DBC its IDENTIFIER, or 0 while it is the default for tables) whose field
// ("LOCATION" or "PHLOCATION") equals oldValue, ignoring case and one trailing backslash on
// either side, the field becomes newValue as given. An empty field is never changed.
void propagate_dbc_location(tDataModel* model, const char* field, int32_t dbcId, const tStr& oldValue,
                            const tStr& newValue);

// The texts of the page's three location edits.
struct tDbcLocationTexts {
  tString locationDb;  // "Location:" (LOCATIONDB)
  tString desired;     // "Desired:" (LOCATION)
  tString current;     // "Current:" (PHLOCATION)
};
// The edits' texts as the container shows them (trimmed).
tDbcLocationTexts dbc_location_texts(tDbcDescr* dbc);
// Writes what differs from the container's trimmed fields, with the entities following the old
// desired folder (they lose their own LOCATION) and the old current folder (they get the new
// one; the old current folder is the desired text when PHLOCATION was empty).
void store_dbc_locations(tDataModel* model, tDbcDescr* dbc, const tDbcLocationTexts& texts);

// Whether the entity has a field whose trimmed NAME is longer than a free table allows.
bool entity_has_long_field_name(tDataModel* model, int32_t entityId);

// Makes the container the default of the settings field ("I_DBCDEF" or "I_VIEWSDBC"). For
// "FREE TABLES", the entities that follow the present default (I_DBC 0 or that default) must fit
// a free table: the NAMEs of those that do not are given in refused and nothing changes. False
// when nothing changed (refused, or the container already is the default).
bool set_default_dbc(tDataModel* model, tDbcDescr* dbc, const char* field, std::vector<std::string>& refused);

// The first container in IDENTIFIER order, "FREE TABLES" aside, whose trimmed LOCATIONDB is
// empty: its NAME; false when none.
bool find_dbc_without_location(tDataModel* model, tString& name);

// The VALUES text of the DDENT field CODEPAGE in the model's meta dictionary ("" when none).
tString code_page_values(tDataModel* model);
