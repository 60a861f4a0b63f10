#pragma once
// tPath: one relationship path of a model (a chain of relationships between two entities, with
// an alias for each end) as the dictionary table DDPTH stores it; its readable descriptions;
// the path-syntax settings they use; and strip_owner_prefix.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

class tDataModel;
class tPathManager;

// The application's path-syntax settings ("first_article", "middle_article", "last_article",
// "parent_phrase", "child_phrase", "entity_cap"); installed by the application start.
struct tPathSyntax {
  tString firstArticle;
  tString middleArticle;
  tString lastArticle;
  tString parentPhrase;
  tString childPhrase;
  tString entityCap;  // "ALL", "FIRST" or anything else (names unchanged)
};
const tPathSyntax& path_syntax();
void set_path_syntax(const tPathSyntax& syntax);

// A path. The two ends follow the order in which the path was built, not the direction of its
// relationships. Held by the path manager once added, and by the path items of logical views.
// Invariants: the relationship list holds each IDENTIFIER once; identifier -1 marks an invalid
// path, which no manager holds; row is 0 until the path has a DDPTH row.
class tPath : public tClassX {
 public:
  static constexpr int32_t kClassId = 200040008;
  // Lists whose text is longer than this go into RELS_LIST instead of SRELS_LIST.
  static constexpr int32_t kShortListWidth = 30;

  explicit tPath(tDataModel* model);
  tPath(const tNumList& relationIds, int32_t firstEnd, int32_t secondEnd);
  // Reads the DDPTH row with this record number.
  tPath(tDataModel* model, int32_t rowNumber);
  int32_t ClassId() const override { return kClassId; }

  // The alias takes the text when it differs (exact comparison), and the changed mark is set.
  void SetParentAlias(const tStr& alias);
  void SetChildAlias(const tStr& alias);
  bool UsesRelation(int32_t relationId) const { return relations.Contains(relationId); }
  bool IsValid(tDataModel* model);
  // Writes the path into DDPTH (a path without a row gets one, and its relationship list).
  bool Save(tDataModel* model);
  // The sentence naming the entities from the far end of the path to the start entity.
  void Describe(tPathManager* manager, tString& out, int32_t startEntity);
  // One line per relationship: parent title, "  ( ", relationship title, " )", "  ", child title.
  void DescribeRelations(tPathManager* manager, tString& out, int32_t startEntity);

  // The relationship list as stored: each IDENTIFIER followed by "|".
  tTmpStr RelationListText() const;

  int32_t identifier = 0;
  int32_t row = 0;
  int32_t firstEnd = 0;   // I_PARENT
  int32_t secondEnd = 0;  // I_CHILD
  tNumList relations{true};
  bool changed = false;
  tString parentAlias;  // P_ALIAS: the first end's entity as seen from the second end
  tString childAlias;   // C_ALIAS: the second end's entity as seen from the first end
};

using tPathList = tCollectOf<tPath>;
using tPathIter = tCollIterOf<tPath>;

// The table part of a name as the catalog readers qualify it (model/table_name.h): the text
// after the first "." outside double quotes (an owner or schema prefix), unquoted; the whole
// name without one.
tTmpStr strip_owner_prefix(const tStr& name);
// The name capitalised by the path-syntax setting "entity_cap".
tTmpStr capitalise_entity_name(const tStr& name);
// The DDPTH table of the model (its root descriptor), null when the model has none open.
class tTableDescr;
tTableDescr* path_table(tDataModel* model);
