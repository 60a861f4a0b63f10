#pragma once
// tPathManager: the graph of a model's entities and relationships in memory, the model's known
// relationship paths (the rows of DDPTH) and the search for new paths between two entities;
// tPathEnt, the node of one entity; tPathModelSource, the manager's one view of the model's
// entity, relationship and view-field tables; tPathSearchPrompt, the window a search shows.

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/collect.h"
#include "foundation/descriptor.h"
#include "foundation/num_list.h"
#include "model/id_indexed_list.h"
#include "model/path.h"
#include "model/path_rel_item.h"

class tDataModel;

// The node of one entity: its texts and the known paths that start or end at it (references to
// the manager's own path objects). A path sits in exactly one outgoing and one incoming list.
class tPathEnt : public tClassX {
 public:
  explicit tPathEnt(tDescriptor* entity) { Refresh(entity); }
  tPathEnt(int32_t id, const tStr& entityName, const tStr& entityTitle, int32_t primaryIndex);

  // Re-reads IDENTIFIER, NAME, TITLE and I_INDEX.
  void Refresh(tDescriptor* entity);

  int32_t identifier = 0;
  tString name;        // trimmed
  tString title;       // trimmed; the name when the title is empty
  tPathList outgoing;  // paths whose first end is this entity
  tPathList incoming;  // paths whose second end is this entity
  int32_t primaryIndex = 0;
};

using tPathEntList = tIdIndexedList<tPathEnt>;  // FindById: the first node of the entity
using tPathEntIter = tCollIterOf<tPathEnt>;

// One relationship as the search steps over it.
struct tPathRelation {
  int32_t identifier;
  int32_t parent;
  int32_t child;
};

// What the manager reads and deletes in the model's tables. The default reads DDENT, DDREL (tags
// DDRELPID and DDRELCID) and DDVEL by field name; the dictionary's own descriptors can stand
// behind it.
class tPathModelSource {
 public:
  virtual ~tPathModelSource() = default;
  // Every entity / relationship record of the model, in the tables' order.
  virtual void ForEachEntity(tDataModel* model, const std::function<void(tDescriptor*)>& visit);
  virtual void ForEachRelation(tDataModel* model, const std::function<void(tDescriptor*)>& visit);
  // The entity record (a new descriptor with no holder), or null.
  virtual tDescriptor* GetEntity(tDataModel* model, int32_t entityId);
  // The relationships whose parent (or child) is the entity, in DDRELPID (DDRELCID) order.
  virtual void RelationsOf(tDataModel* model, int32_t entityId, bool parentSide,
                           std::vector<tPathRelation>& out);
  // Deletes the view fields reached over the path (DDVEL rows whose I_PATH is the IDENTIFIER).
  virtual void DeletePathViewFields(tDataModel* model, int32_t pathId);
};
tPathModelSource* set_path_model_source(tPathModelSource* source);  // null restores the default

// The window a running search shows; none until the GUI installs one.
class tPathSearchPrompt {
 public:
  virtual ~tPathSearchPrompt() = default;
  virtual void Open() = 0;
  virtual void SetMessage(const tStr& text) = 0;
  // True when the user asked to stop (Escape or the Stop button) since the last poll.
  virtual bool CheckBreak() = 0;
  virtual void Close() = 0;
};
tPathSearchPrompt* set_path_search_prompt(tPathSearchPrompt* prompt);

// Owned by its model (made on first use, destroyed with the model); the model is not counted.
// Invariants: at most one relationship item per relationship IDENTIFIER and one node per entity
// IDENTIFIER; no two known paths are the same path; no known path has IDENTIFIER 0 or -1.
class tPathManager : public tClassX {
 public:
  static constexpr int32_t kClassId = 200040009;
  static constexpr int32_t kMaxPathCount = 99;
  static constexpr int32_t kMaxPathLength = 29;

  explicit tPathManager(tDataModel* model);
  ~tPathManager() override;
  tPathManager(const tPathManager&) = delete;
  tPathManager& operator=(const tPathManager&) = delete;
  int32_t ClassId() const override { return kClassId; }

  // Builds the graph and the known paths of the opened model; invalid stored paths are dropped
  // with their view fields.
  bool LoadPaths();
  bool IsChanged();
  // Makes DDPTH hold exactly the known paths.
  void SaveChanges(bool flag);
  void SetChanged() { changed_ = true; }

  // Graph upkeep, called by the entity and relationship descriptors.
  void AddRelation(tDescriptor* relation);
  void OnRelationChanged(tDescriptor* relation);
  void OnRelationDeleted(tDescriptor* relation) { RemoveRelation(record_id(relation)); }
  void OnEntityChanged(tDescriptor* entity);
  void OnEntityDeleted(tDescriptor* entity);
  void RemoveRelation(int32_t relationId);

  tPathEnt* GetEntityNode(int32_t entityId);  // made from the entity record when missing
  tPathList* GetPathsStartingAt(int32_t entityId);
  tPathList* GetPathsEndingAt(int32_t entityId);
  tRelItem* FindRelItem(int32_t relationId) { return relations_.FindById(relationId); }
  tPath* FindPath(int32_t pathId);
  // The first path of the list (the known paths when null) with the same relationships, in any
  // order, and the ends A and B in either order.
  tPath* FindSamePath(const tNumList& relationIds, int32_t endA, int32_t endB, tPathList* paths);
  // Whether the alias is taken in the entity's name space (its own title: out null; an alias of
  // a path from or to it: out that path).
  bool FindAliasUse(const tStr& alias, int32_t entityId, tPath*& out);
  tTmpStr MakeUniqueAlias(const tStr& base, int32_t entityId);

  bool AddPath(tPath* path, int32_t firstEnd);
  void RemovePath(tPath* path);

  // New paths from one entity to another (IDENTIFIER 0, both aliases set), none added; the
  // caller releases the list. At most maxPaths (up to kMaxPathCount) when given, else the
  // model's MAX_PATH_N.
  tPathList* FindPaths(int32_t fromEntity, int32_t toEntity, int32_t maxPaths = 0);

  tPathList& KnownPaths() { return paths_; }
  const tNumList& RemovedIds() const { return removedIds_; }
  int32_t ExploredCount() const { return explored_; }  // of the last search

 private:
  struct tSearchNode;
  struct tSearch;

  static int32_t record_id(tDescriptor* record);
  int32_t NextPathId();
  bool IsVfp();
  tTmpStr AliasBase(tPathEnt* node);
  int32_t SettingClamped(const char* field, int32_t limit);
  void ShowSearchProgress(tSearch& search);
  void SearchStep(tSearch& search, int32_t other, int32_t relationId, tSearchNode* current);
  void AssignSearchAliases(tSearch& search, tPath* path);
  void DestroyAll();

  tDataModel* model_;
  tPathList paths_;
  tNumList removedIds_{true};
  bool changed_ = false;
  tPathEntList entities_;
  tRelList relations_;
  int32_t found_ = 0;
  int32_t explored_ = 0;
};

// The unique form of an alias: the base when free, else base cut to 30 - d characters, "_" and
// n (n = 0, 1, ..., d its digits), the first that is free.
tTmpStr make_numbered_alias(const tStr& base, const std::function<bool(const tStr&)>& taken);
