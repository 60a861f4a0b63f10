#pragma once
// The table space and sequence comparisons of a synchronisation pass over database lists already
// read: the walks that tDataModel::CompareTableSpaces and tDataModel::CompareSequences run once the
// database's objects of the kind are in hand, kept apart so that the rules can be shown on lists
// made in memory.
//
// Both add their nodes to the pass's root: a model object without database object NotInDb, a
// matched pair DiffersInDb with the NAME (and, for sequences, OWNER) and template-known attributes
// that differ. Only sequences report the database objects left over (NotInModel, with the
// database owner); a table space the database has and the model lacks is no difference. Each
// database item pairs with one model object at most: a matched item is taken out of the list.

#include "foundation/string.h"

class tDataModel;
class tOdbcItemList;
class tOdbcSync;

// The used table spaces of the model against the list (null: an empty one). count is the pass's
// counter of compared objects, advanced by one per compared table space; total at least 1.
void compare_model_table_spaces(tDataModel* model, tOdbcItemList* spaces, tOdbcSync* root, double& count,
                                double total);
// The model's sequences against the list (null: an empty one). With an owner other than "" and
// "%", a sequence of another owner (its own, else the model's OWNER setting; without regard to
// case) takes no part at all.
void compare_model_sequences(tDataModel* model, tOdbcItemList* sequences, const tStr& owner, tOdbcSync* root,
                             double& count, double total);
