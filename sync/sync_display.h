#pragma once
// How the differences of a synchronisation tree are shown to the user: the dictionary table that
// describes each kind of node, the display title of a differing property and a stored value
// turned into the text the user knows it by. Shared by the synchronisation dialog and the
// discrepancy tables and report, so that all of them name a property alike.
//
// Reads the program's meta dictionary and the model's DDL templates; a kind without a dictionary
// table, or a property the table lacks, is shown as stored.

#include "foundation/string.h"

class tDataModel;

// The dictionary table of a node's kind caption ("Entity" → "DDENT", "AK" → "DDAK " padded to
// five characters as the meta dictionary keys it); empty for any other caption.
tTmpStr sync_kind_table(const tStr& kind);

// The display title of a property of a node of that kind: the TITLE of the property's meta
// dictionary row, a "PK" taken as an "Index"; the property itself when there is no such row; empty
// for an empty property.
tTmpStr sync_attribute_title(const tStr& kind, const tStr& property);

// The value as the user sees it: the display text paired with the stored value in the property's
// value list (the model's database system's META_VALUES template first, then the meta dictionary
// row's VALUES); the value itself when there is no list or no pair matches.
tTmpStr sync_display_value(tDataModel* model, const tStr& kind, const tStr& property, const tStr& value);

// The display text of a value in a value list: a field string whose last character is its
// delimiter, holding stored value and display text by pairs. The value itself when no stored value
// equals it exactly.
tTmpStr sync_value_in_list(const tStr& list, const tStr& value);
