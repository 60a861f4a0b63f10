#pragma once
// How a compared attribute is named to the user: a result property carries the dictionary field's
// name (LEN, NULL ...); the dialogs and the discrepancy report show the title that the meta
// dictionary gives that field in the dictionary table of the object's kind.

#include "foundation/string.h"

// The dictionary table of a kind caption ("Entity" DDENT, "Field" DDFLD, "AK" "DDAK " ...); empty
// for a kind without one (a storage, a table space, a sequence, a view field).
tTmpStr compare_kind_table(const tStr& kindCaption);

// The trimmed TITLE of the meta-dictionary row of the property in the kind's table; the property
// name itself when the kind has no table, the table no such row or the row no title; empty for an
// empty property name.
tTmpStr compare_attribute_title(const tStr& kindCaption, const tStr& propertyName);
