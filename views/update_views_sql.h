#pragma once
// The stored SQL statements of a model's logical views, built again from their elements.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;

// Builds the logical view of the view record and writes the statement it generates (with the
// given statement options) into the record's SQL. A view whose AUTO_SQL is "F" keeps the SQL
// typed for it, and so does one whose statement comes out empty (no template of its SQL style
// builds one, or it failed): an empty text never replaces a stored statement. Nor does one that
// says less than the view holds (its template left out a clause of the view record): that view
// keeps its statement too.
enum class tViewSqlStore { kTyped, kStored, kNotBuilt, kSaysLess };

// Whether the built statement leaves out a clause the view record holds: its WHERE, HAVING,
// set operation (UNION) or DISTINCT (DUPLICATES false), looked for in the outer query, where
// literals and comments count for nothing.
bool statement_leaves_out(tDescriptor* viewRow, const tStr& built);
tViewSqlStore store_view_sql(tDataModel* model, tDescriptor* viewRow, uint32_t options, bool allEntities);

// Every view of the model in identifier order, under the model agent's progress window ("Update
// Sql Statement", one step a view, its V_NAME shown); the record is flushed after each view, and
// a view whose statement could not be built is named in the messages window.
bool update_views_sql(tDataModel* model);
