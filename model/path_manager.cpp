/*
 * Keeps the graph of a model's entities, relationships and paths in memory, loads it from the
 * dictionary tables and writes changed paths back. Every held path stands in paths_ and also in
 * the outgoing list of one end's node and the incoming list of the other, and AddPath and
 * RemovePath keep these in step. Relationships and entities must be loaded before paths, since a
 * path is checked against both. FindPaths searches level by level for new paths and returns them
 * without adding them. Table access goes through a replaceable source, and progress through an
 * optional prompt.
 */
#include "model/path_manager.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_set>

#include "dictionary/core/relation_support.h"
#include "foundation/name_template.h"
#include "foundation/one_to_many_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/trig_template.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kEntityTable = 1;     // DDENT
constexpr int32_t kRelationTable = 3;   // DDREL
constexpr int32_t kViewFieldTable = 8;  // DDVEL
constexpr int32_t kAliasWidth = 30;

tPathModelSource& default_source() {
  static tPathModelSource source;
  return source;
}
// Both pointers are borrowed: whoever installs an object must keep it alive until it is replaced.
// Null means the default source, or a search without a prompt.
tPathModelSource* installedSource = nullptr;
tPathSearchPrompt* installedPrompt = nullptr;

tPathModelSource& source() {
  return installedSource != nullptr ? *installedSource : default_source();
}

// A DDPTH of the path layout: the fields that a path is read from and written to.
bool has_path_layout(tTableDescr* table) {
  // LoadPaths and SaveChanges both ask this first. SaveChanges deletes each row that no path
  // holds, so on a table of another layout it would empty the table.
  if (table == nullptr) return false;
  for (const char* field : {"IDENTIFIER", "I_PARENT", "I_CHILD", "SRELS_LIST", "RELS_LIST"}) {
    if (table->FieldNumber(field) <= 0) return false;
  }
  return true;
}

// Meant for numbers from 0 up: 0 to 9 give 1, 10 gives 2.
int32_t digits_of(int32_t number) {
  int32_t digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The default model source

void tPathModelSource::ForEachEntity(tDataModel* model, const std::function<void(tDescriptor*)>& visit) {
  for_each_table_record(model_table(model, kEntityTable), "DDENTID", visit);
}

void tPathModelSource::ForEachRelation(tDataModel* model, const std::function<void(tDescriptor*)>& visit) {
  for_each_table_record(model_table(model, kRelationTable), "DDRELID", visit);
}

tDescriptor* tPathModelSource::GetEntity(tDataModel* model, int32_t entityId) {
  tTableDescr* table = model_table(model, kEntityTable);
  if (table == nullptr || entityId == 0) return nullptr;
  // The tag is selected on a descriptor made for this lookup and not on the one shared by the
  // model. When the tag cannot be selected, record stays -1 and the result is null.
  tRef<tTableDescr> rows(new tTableDescr(table));
  int32_t record = -1;
  if (rows->SelectTag("DDENTID")) record = rows->SeekNumber(static_cast<double>(entityId));
  last_error().Take();
  return record > 0 ? rows->GetItem(record) : nullptr;
}

void tPathModelSource::RelationsOf(tDataModel* model, int32_t entityId, bool parentSide,
                                   std::vector<tPathRelation>& out) {
  // The caller's vector is reused from call to call, so it is emptied even when there is no table
  // to read.
  out.clear();
  tTableDescr* table = model_table(model, kRelationTable);
  if (table == nullptr) return;
  const tString key(static_cast<long>(entityId), 5);
  // parentSide asks for the relationships in which the entity is the parent, otherwise for those
  // in which it is the child. A relationship of an entity with itself turns up on both sides.
  tRef<t1toManyDescr> rows(new t1toManyDescr(table, parentSide ? "DDRELPID" : "DDRELCID",
                                             parentSide ? "I_PARENT" : "I_CHILD", key));
  rows->HideDeleted(true);
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
    tRef<tDescriptor> row(rows->GetItem(record));
    out.push_back({field_long(row.Get(), "IDENTIFIER"), field_long(row.Get(), "I_PARENT"),
                   field_long(row.Get(), "I_CHILD")});
  }
  last_error().Take();
}

void tPathModelSource::DeletePathViewFields(tDataModel* model, int32_t pathId) {
  tTableDescr* table = model_table(model, kViewFieldTable);
  // A path has identifier 0 until AddPath numbers it. Without this test such a path would delete
  // each view field whose I_PATH is 0.
  if (table == nullptr || pathId == 0) return;
  tRef<tTableDescr> rows(new tTableDescr(table));
  rows->SelectTag("");
  rows->HideDeleted(true);
  const int32_t pathField = rows->FieldNumber("I_PATH");
  if (pathField <= 0) return;
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
    int32_t usedPath = 0;
    tRef<tDescriptor> row(rows->GetItem(record));
    if (row->GetFieldLong(usedPath, pathField) && usedPath == pathId) rows->DeleteAt(record);
  }
  rows->Flush();
  last_error().Take();
}

// Gives back the source that was installed before, so that the caller can put it back later; null
// stands for the default one.
tPathModelSource* set_path_model_source(tPathModelSource* source) {
  tPathModelSource* previous = installedSource;
  installedSource = source;
  return previous;
}

tPathSearchPrompt* set_path_search_prompt(tPathSearchPrompt* prompt) {
  tPathSearchPrompt* previous = installedPrompt;
  installedPrompt = prompt;
  return previous;
}

// The base is tried unchanged first and gets a number only when it is taken: CUSTOMER, then
// CUSTOMER_0, then CUSTOMER_1. Each try starts again from the stem, so the numbers do not pile up.
tTmpStr make_numbered_alias(const tStr& base, const std::function<bool(const tStr&)>& taken) {
  const tString stem(base);
  tString candidate = stem;
  // Numbered until free: the names in use are finite, so a free one always comes.
  for (int32_t number = 0; number < INT32_MAX && taken(candidate); ++number) {
    candidate = tString(stem.Left(kAliasWidth - digits_of(number)));
    candidate += "_";
    candidate += tString(static_cast<long>(number));
  }
  return tTmpStr(candidate);
}

// ---------------------------------------------------------------------------------------------
// tPathEnt

tPathEnt::tPathEnt(int32_t id, const tStr& entityName, const tStr& entityTitle, int32_t index)
    : identifier(id),
      name(tString(entityName).Trim()),
      title(tString(entityTitle).Trim()),
      primaryIndex(index) {
  // Aliases and descriptions use the title, so an entity without one goes by its name.
  if (title.IsEmpty()) title = name;
}

// Takes over the record's values in place. The outgoing and incoming lists are left alone, so the
// node's paths survive a change of name.
void tPathEnt::Refresh(tDescriptor* entity) {
  identifier = field_long(entity, "IDENTIFIER");
  name = field_text(entity, "NAME");
  title = field_text(entity, "TITLE");
  if (title.IsEmpty()) title = name;
  primaryIndex = field_long(entity, "I_INDEX");
}

// ---------------------------------------------------------------------------------------------
// tPathManager: life, load, save

tPathManager::tPathManager(tDataModel* model) : model_(model) {}

tPathManager::~tPathManager() {
  DestroyAll();
}

void tPathManager::DestroyAll() {
  // The nodes' own lists are emptied before the nodes are released, so that no node still refers
  // to a path.
  for (int32_t position = 1; position <= entities_.Count(); ++position) {
    tPathEnt* node = entities_.At(position);
    node->outgoing.RemoveAll();
    node->incoming.RemoveAll();
  }
  // Released rather than destroyed: a path that a logical view still holds stays valid for it.
  entities_.Clear();
  relations_.Clear();
  paths_.RemoveAll();
}

int32_t tPathManager::record_id(tDescriptor* record) {
  return field_long(record, "IDENTIFIER");
}

// The order counts: relationships first, because IsValid looks them up, then entities, whose nodes
// AddPath needs, and the paths last. All earlier content is dropped, so changes that were not
// saved are lost.
bool tPathManager::LoadPaths() {
  DestroyAll();
  removedIds_.Clear();
  // The lists start empty: the first record of an identifier is the one kept, found by a set
  // of the identifiers taken instead of a search of the list per record.
  std::unordered_set<int32_t> taken;
  source().ForEachRelation(model_, [this, &taken](tDescriptor* row) {
    if (taken.insert(record_id(row)).second) relations_.Put(new tRelItem(row));
  });
  // Entities and relationships are numbered separately, so an entity may have the same identifier
  // as a relationship. Without this such entities would be skipped.
  taken.clear();
  source().ForEachEntity(model_, [this, &taken](tDescriptor* row) {
    if (taken.insert(record_id(row)).second) entities_.Put(new tPathEnt(row));
  });
  tTableDescr* table = path_table(model_);
  std::vector<int32_t> rows;
  if (!has_path_layout(table)) return true;  // rows of another layout are no paths: left alone
  // Only the record numbers are noted during the walk. The paths are built afterwards, since that
  // reads rows of the same table again.
  for_each_table_record(table, "DDPTHID", [&rows](tDescriptor* row) {
    rows.push_back(static_cast<tRecordDescr*>(row)->Record());
  });
  for (int32_t rowNumber : rows) {
    tRef<tPath> path(new tPath(model_, rowNumber));
    if (path->IsValid(model_) && path->identifier > 0) {
      // A path that AddPath refuses, such as a duplicate or one with an end that has no entity, is
      // not held, so the next SaveChanges deletes its row. A path with an empty alias gets one
      // here and then counts as changed.
      AddPath(path.Get(), 0);
      continue;
    }
    // A stored path over a relationship that is gone leaves with its view fields.
    source().DeletePathViewFields(model_, path->identifier);
    // The row itself is still in the table. The mark makes IsChanged true, and SaveChanges then
    // removes the row.
    changed_ = true;
  }
  return true;
}

// A path without a row counts as a change even when its own mark is not set, since it has yet to
// be written.
bool tPathManager::IsChanged() {
  if (removedIds_.Count() > 0 || changed_) return true;
  for (int32_t position = 1; position <= paths_.Count(); ++position) {
    tPath* path = static_cast<tPath*>(*paths_.Slot(position));
    if (path->row <= 0 || path->changed) return true;
  }
  return false;
}

void tPathManager::SaveChanges(bool flag) {
  (void)flag;
  tTableDescr* table = path_table(model_);
  if (!has_path_layout(table)) return;
  // Rows that no known path holds go (removed paths, dropped rows); rows are matched by record
  // number, so a new path that took a removed path's IDENTIFIER keeps its own row.
  tNumList keptRows(true);
  for (int32_t position = 1; position <= paths_.Count(); ++position) {
    tPath* path = static_cast<tPath*>(*paths_.Slot(position));
    if (path->row > 0) keptRows.Push(path->row);
  }
  std::vector<int32_t> stale;
  // The rows to delete are found before new paths are saved. A row appended earlier would be
  // missing from keptRows and would be deleted here.
  for_each_table_record(table, "", [&](tDescriptor* row) {
    const int32_t record = static_cast<tRecordDescr*>(row)->Record();
    if (!keptRows.Contains(record)) stale.push_back(record);
  });
  for (int32_t record : stale) table->DeleteAt(record);
  for (int32_t position = 1; position <= paths_.Count(); ++position) {
    tPath* path = static_cast<tPath*>(*paths_.Slot(position));
    // New paths get their row here, and changed ones are rewritten in the row they have; untouched
    // paths cost no write.
    if (path->row <= 0 || path->changed) path->Save(model_);
  }
  table->Flush();
  last_error().Take();
  removedIds_.Clear();
  changed_ = false;
}

// ---------------------------------------------------------------------------------------------
// Graph upkeep and queries

void tPathManager::AddRelation(tDescriptor* relation) {
  const int32_t id = record_id(relation);
  tRelItem* item = FindRelItem(id);
  if (item == nullptr) {
    item = new tRelItem(relation);
    relations_.Put(item);
  }
  // Called for their effect only: the nodes of both ends are loaded if they are not in memory yet.
  // A relationship that is already known is not refreshed here; OnRelationChanged does that.
  GetEntityNode(item->parentId);
  GetEntityNode(item->childId);
}

void tPathManager::OnRelationChanged(tDescriptor* relation) {
  if (tRelItem* item = FindRelItem(record_id(relation))) {
    item->Refresh(relation);
    return;
  }
  AddRelation(relation);
}

void tPathManager::OnEntityChanged(tDescriptor* entity) {
  if (tPathEnt* node = entities_.FindById(record_id(entity))) {
    node->Refresh(entity);
    return;
  }
  entities_.Put(new tPathEnt(entity));
}

void tPathManager::OnEntityDeleted(tDescriptor* entity) {
  tPathEnt* node = entities_.FindById(record_id(entity));
  if (node == nullptr) return;
  node->outgoing.RemoveAll();
  node->incoming.RemoveAll();
  // The paths stay in paths_ and leave it through RemoveRelation or RemovePath. RemovePath copes
  // with an end whose node is already gone.
  entities_.Drop(node);
}

// Removes each path that uses the relationship and only then the relationship itself, so that no
// held path names one that FindRelItem cannot find.
void tPathManager::RemoveRelation(int32_t relationId) {
  for (int32_t position = 1; position <= paths_.Count();) {
    tPath* path = static_cast<tPath*>(*paths_.Slot(position));
    if (path->UsesRelation(relationId)) {
      RemovePath(path);  // the path that followed moves into this position
    } else {
      ++position;
    }
  }
  if (tRelItem* item = FindRelItem(relationId)) relations_.Drop(item);
}

// Loads the entity at the first request and keeps its node. A miss is not remembered, so the
// source is asked again next time.
tPathEnt* tPathManager::GetEntityNode(int32_t entityId) {
  if (tPathEnt* node = entities_.FindById(entityId)) return node;
  tRef<tDescriptor> entity(source().GetEntity(model_, entityId));
  if (!entity) return nullptr;
  tPathEnt* node = new tPathEnt(entity.Get());
  entities_.Put(node);
  return node;
}

// The list belongs to the node and changes with it. An entity without a node gives null and not an
// empty list; nothing is loaded here.
tPathList* tPathManager::GetPathsStartingAt(int32_t entityId) {
  tPathEnt* node = entities_.FindById(entityId);
  return node != nullptr ? &node->outgoing : nullptr;
}

tPathList* tPathManager::GetPathsEndingAt(int32_t entityId) {
  tPathEnt* node = entities_.FindById(entityId);
  return node != nullptr ? &node->incoming : nullptr;
}

tPath* tPathManager::FindPath(int32_t pathId) {
  for (int32_t position = 1; position <= paths_.Count(); ++position) {
    tPath* path = static_cast<tPath*>(*paths_.Slot(position));
    if (path->identifier == pathId) return path;
  }
  return nullptr;
}

// Direction and order do not count: relationships 4, 7 from entity 1 to 3 equal 7, 4 from 3 to 1.
// Equal counts with every identifier found are proof enough because a path holds each identifier
// once. Without a list of its own to search, the call looks through all held paths.
tPath* tPathManager::FindSamePath(const tNumList& relationIds, int32_t endA, int32_t endB, tPathList* paths) {
  tPathList& list = paths != nullptr ? *paths : paths_;
  for (int32_t position = 1; position <= list.Count(); ++position) {
    tPath* path = static_cast<tPath*>(*list.Slot(position));
    if (path->relations.Count() != relationIds.Count()) continue;
    const bool sameEnds = (path->firstEnd == endA && path->secondEnd == endB) ||
                          (path->firstEnd == endB && path->secondEnd == endA);
    if (!sameEnds) continue;
    bool all = true;
    for (int32_t index = 0; index < relationIds.Count() && all; ++index)
      all = path->relations.Contains(relationIds.Get(index));
    if (all) return path;
  }
  return nullptr;
}

bool tPathManager::IsVfp() {
  return model_ != nullptr && tString(model_->GetSetting("DBMS")) == tStr(tResStr(IDS_DBMS_VFP));
}

// Blanks become "_" so that the alias is one word: "Order Line" gives "Order_Line". The title is
// used for VFP and the name for every other system.
tTmpStr tPathManager::AliasBase(tPathEnt* node) {
  return tString(IsVfp() ? node->title : node->name).Replaced(' ', '_');
}

// Tells whether the alias is in use as seen from this entity: by its own title, or for the other
// end of one of its paths. True with out still null means that the title has it; otherwise out is
// the path.
bool tPathManager::FindAliasUse(const tStr& alias, int32_t entityId, tPath*& out) {
  out = nullptr;
  tPathEnt* node = entities_.FindById(entityId);
  if (node == nullptr) return false;
  const tString wanted = upper_trimmed(alias);
  tString title = upper_trimmed(node->title);
  if (IsVfp()) title.ReplaceChar(' ', '_');
  if (title == wanted) return true;
  // On an incoming path this entity is the second end, so the other end goes by parentAlias. On an
  // outgoing path, below, it is the first end and the other one goes by childAlias.
  for (int32_t position = 1; position <= node->incoming.Count(); ++position) {
    tPath* path = static_cast<tPath*>(*node->incoming.Slot(position));
    if (tString(upper_trimmed(path->parentAlias)) == wanted) {
      out = path;
      return true;
    }
  }
  for (int32_t position = 1; position <= node->outgoing.Count(); ++position) {
    tPath* path = static_cast<tPath*>(*node->outgoing.Slot(position));
    if (tString(upper_trimmed(path->childAlias)) == wanted) {
      out = path;
      return true;
    }
  }
  return false;
}

tTmpStr tPathManager::MakeUniqueAlias(const tStr& base, int32_t entityId) {
  return make_numbered_alias(base, [&](const tStr& candidate) {
    tPath* ignored = nullptr;
    return FindAliasUse(candidate, entityId, ignored);
  });
}

// Relies on the last held path having the highest identifier. LoadPaths adds paths by the DDPTHID
// tag and AddPath puts new ones at the end, so this order must be kept.
int32_t tPathManager::NextPathId() {
  if (paths_.Count() == 0) return 1;
  return static_cast<tPath*>(*paths_.Slot(paths_.Count()))->identifier + 1;
}

// Refuses a null path, one that is already held in either direction, one with identifier -1, and
// one with an end that has no entity. These tests come before the path is numbered or listed, so a
// refused path is left as it was.
bool tPathManager::AddPath(tPath* path, int32_t firstEnd) {
  if (path == nullptr || FindSamePath(path->relations, path->firstEnd, path->secondEnd, nullptr) != nullptr)
    return false;
  if (path->identifier == -1) return false;
  tPathEnt* first = GetEntityNode(firstEnd != 0 ? firstEnd : path->firstEnd);
  tPathEnt* second = GetEntityNode(path->secondEnd);
  if (first == nullptr || second == nullptr) return false;  // an end without an entity record
  if (path->identifier == 0) path->identifier = NextPathId();
  paths_.Add(path);
  // The first end's alias must be unique as seen from the second end, and the other way round. If
  // a path between CUSTOMER and ORDERS already uses CUSTOMER, the next one between them gets
  // CUSTOMER_0. An alias the path brings along is kept.
  if (path->parentAlias.IsEmpty())
    path->SetParentAlias(MakeUniqueAlias(AliasBase(first), second->identifier));
  if (path->childAlias.IsEmpty()) path->SetChildAlias(MakeUniqueAlias(AliasBase(second), first->identifier));
  first->outgoing.Add(path);
  second->incoming.Add(path);
  return true;
}

void tPathManager::RemovePath(tPath* path) {
  // The lists below give up their references one by one. This one keeps the path alive to the end,
  // as its fields are still read in between.
  tRef<tPath> hold(path);
  if (tPathEnt* first = entities_.FindById(path->firstEnd)) {
    const int32_t at = first->outgoing.IndexOf(path);
    if (at > 0) first->outgoing.RemoveAt(at);
  }
  if (tPathEnt* second = entities_.FindById(path->secondEnd)) {
    const int32_t at = second->incoming.IndexOf(path);
    if (at > 0) second->incoming.RemoveAt(at);
  }
  source().DeletePathViewFields(model_, path->identifier);
  // Only a path with a row leaves something to delete in DDPTH; one that was never saved needs no
  // note.
  if (path->row > 0) removedIds_.Push(path->identifier);
  const int32_t at = paths_.IndexOf(path);
  if (at > 0) paths_.RemoveAt(at);
}

// ---------------------------------------------------------------------------------------------
// Search

struct tPathManager::tSearchNode {
  // An entity may stand in several nodes on different branches; only along one chain of parents is
  // it held back from repeating.
  int32_t entity = 0;
  int32_t relation = 0;  // the relationship over which the node was reached; 0 for the root
  tSearchNode* firstChild = nullptr;
  // Following the parents up to the root gives the relationships of the path in reverse order.
  tSearchNode* parent = nullptr;
  tSearchNode* next = nullptr;  // the next node of the same level, across parents
};

struct tPathManager::tSearch {
  int32_t start = 0;
  int32_t target = 0;
  tRef<tPathList> result;
  std::vector<std::unique_ptr<tSearchNode>> nodes;  // every node; freed together at the end
  tSearchNode* lastNew = nullptr;                   // the last node made on the level in work
  // Turns false when a node could not be allocated; FindPaths then ends and returns what it has
  // found so far.
  bool goOn = true;
};

// Brings the setting into the range from 1 to limit: with a limit of 50, 0 gives 1 and 80 gives
// 50.
int32_t tPathManager::SettingClamped(const char* field, int32_t limit) {
  const int32_t value = tString(model_->GetSetting(field)).Trim().ToLong();
  return value < 1 ? 1 : (value > limit ? limit : value);
}

void tPathManager::ShowSearchProgress(tSearch& search) {
  (void)search;
  if (installedPrompt == nullptr) return;
  tString message;
  format_res_string(message, IDS_PATHS_EXPLORED, explored_, found_);
  installedPrompt->SetMessage(message);
}

void tPathManager::AssignSearchAliases(tSearch& search, tPath* path) {
  tPathEnt* startNode = GetEntityNode(search.start);
  tPathEnt* targetNode = GetEntityNode(search.target);
  // An end that cannot be loaded leaves both aliases empty.
  if (startNode == nullptr || targetNode == nullptr) return;
  const auto used_in_result = [&](const tStr& candidate, bool parentSide) {
    const tString wanted = upper_trimmed(candidate);
    for (int32_t position = 1; position <= search.result->Count(); ++position) {
      tPath* other = static_cast<tPath*>(*search.result->Slot(position));
      if (tString(upper_trimmed(parentSide ? other->parentAlias : other->childAlias)) == wanted) return true;
    }
    return false;
  };
  // Paths found by this search are not in any node's lists yet, so FindAliasUse cannot see their
  // aliases. The result list is checked as well, or two new paths between the same ends would get
  // equal aliases.
  path->SetParentAlias(make_numbered_alias(AliasBase(startNode), [&](const tStr& candidate) {
    tPath* ignored = nullptr;
    return FindAliasUse(candidate, search.target, ignored) || used_in_result(candidate, true);
  }));
  path->SetChildAlias(make_numbered_alias(AliasBase(targetNode), [&](const tStr& candidate) {
    tPath* ignored = nullptr;
    return FindAliasUse(candidate, search.start, ignored) || used_in_result(candidate, false);
  }));
}

// Tries one relationship from the current node: records a path if it leads to the target, and
// makes a node for the next level unless the entity already stands higher up.
void tPathManager::SearchStep(tSearch& search, int32_t other, int32_t relationId, tSearchNode* current) {
  tNumList list(true);
  for (tSearchNode* node = current; node != nullptr; node = node->parent) {
    // Each number goes in at the front, so the walk from the node up to the root still gives the
    // order from the start: nodes reached over 11 and then 10 give 10, 11. The root has
    // relationship 0 and is left out.
    if (node->relation > 0) list.InsertAt(node->relation, 0);
  }
  // A relationship is used once in a path. This also stops the search from going straight back
  // over the one it came by.
  if (list.Contains(relationId)) return;
  if (other == search.target) {
    tNumList candidate(list);
    candidate.Push(relationId);
    // The route must be new both among this search's results and among the paths the manager
    // already holds.
    if (FindSamePath(candidate, search.start, search.target, search.result.Get()) == nullptr &&
        FindSamePath(candidate, search.start, search.target, nullptr) == nullptr) {
      tPath* path = new tPath(candidate, search.start, search.target);
      AssignSearchAliases(search, path);
      search.result->Add(path);
      ++found_;
      ShowSearchProgress(search);
    }
  }
  // Ends a branch that would run in a circle. The check starts above current, so one step over a
  // relationship of an entity with itself is still allowed; a path found just now stays recorded.
  for (tSearchNode* above = current->parent; above != nullptr; above = above->parent) {
    if (above->entity == other) return;
  }
  tSearchNode* made = new (std::nothrow) tSearchNode;
  if (made == nullptr) {
    search.goOn = false;
    return;
  }
  search.nodes.emplace_back(made);
  made->entity = other;
  made->relation = relationId;
  made->parent = current;
  if (current->firstChild == nullptr) current->firstChild = made;
  // All new nodes of a level form one chain across their parents, and FindPaths walks this chain
  // as its next level.
  if (search.lastNew != nullptr) search.lastNew->next = made;
  search.lastNew = made;
  ++explored_;
}

// Goes through the graph level by level, so shorter paths are found before longer ones and a path
// limit keeps the short ones. The paths returned are not held by the manager until AddPath is
// called for them.
tPathList* tPathManager::FindPaths(int32_t fromEntity, int32_t toEntity, int32_t maxPaths) {
  // A caller's own limit never touches the model's setting.
  const int32_t pathLimit =
      maxPaths > 0 ? std::min(maxPaths, kMaxPathCount) : SettingClamped("MAX_PATH_N", kMaxPathCount);
  tSearch search;
  search.start = fromEntity;
  search.target = toEntity;
  search.result.Reset(new tPathList);
  found_ = 0;
  // The root counts as the first explored node.
  explored_ = 1;
  if (installedPrompt != nullptr) installedPrompt->Open();
  ShowSearchProgress(search);
  search.nodes.emplace_back(new tSearchNode);
  tSearchNode* level = search.nodes.back().get();
  level->entity = fromEntity;
  int32_t depth = 1;
  bool stop = false;
  std::vector<tPathRelation> relations;
  const auto limit_reached = [&] { return found_ >= pathLimit || !search.goOn; };
  while (!stop && level != nullptr) {
    search.lastNew = nullptr;
    tSearchNode* firstNew = nullptr;
    for (tSearchNode* node = level; node != nullptr && !stop; node = node->next) {
      ShowSearchProgress(search);
      // CheckBreak only raises the question; the search ends when the user says yes, and the paths
      // found up to then are still returned.
      if (installedPrompt != nullptr && installedPrompt->CheckBreak() &&
          show_message_box(nullptr, MB_YESNO, 1, MB_ICONQUESTION, tResStr(IDS_PRODUCT_NAME), "%s",
                           tResStr(IDS_STOP_PATH_SEARCH).Str()) == IDYES) {
        stop = true;
        break;
      }
      // From the target only its relationships with itself are followed, because going on to
      // another entity would lead through the target and not to it. When both ends are the same
      // entity, this holds from the root on.
      const bool atTarget = node->entity == toEntity;
      source().RelationsOf(model_, node->entity, true, relations);
      for (const tPathRelation& relation : relations) {
        if (atTarget && relation.child != toEntity) continue;
        SearchStep(search, relation.child, relation.identifier, node);
        // lastNew is null until the level gets its first node, so this catches the head of the
        // chain for the next level.
        if (firstNew == nullptr) firstNew = search.lastNew;
        if (limit_reached()) break;
      }
      if (limit_reached()) {
        stop = true;
        break;
      }
      // Relationships are followed against their direction too, so a path may go from child to
      // parent and from parent to child in turn.
      source().RelationsOf(model_, node->entity, false, relations);
      for (const tPathRelation& relation : relations) {
        if (atTarget && relation.parent != toEntity) continue;
        SearchStep(search, relation.parent, relation.identifier, node);
        if (firstNew == nullptr) firstNew = search.lastNew;
        if (found_ >= pathLimit) break;
      }
      if (limit_reached()) stop = true;
    }
    if (stop) break;
    ++depth;
    // depth is the number of relationships in the paths that the next level would find. With a
    // setting of 2 the first two levels are searched, then depth becomes 3 and the loop ends.
    if (depth > SettingClamped("MAX_PATH_L", kMaxPathLength)) break;
    level = firstNew;
  }
  // The paths copied their relationship numbers and do not point to any node, so the whole tree
  // can go before the result is returned.
  search.nodes.clear();
  if (installedPrompt != nullptr) installedPrompt->Close();
  tPathList* result = search.result.Get();
  // Must come before the Reset below, which drops the search's own reference and would otherwise
  // free the list.
  result->AddRef();
  search.result.Reset(nullptr);
  // The caller takes the list over with the reference given here.
  return result;
}

// ---------------------------------------------------------------------------------------------
// tDataModel

tPathManager* tDataModel::GetPathManager() {
  // Made at the first request and empty at that point; stored paths come in only with LoadPaths.
  // The reference taken here is the model's own.
  if (pathManager_ == nullptr) {
    pathManager_ = new tPathManager(this);
    pathManager_->AddRef();
  }
  return pathManager_;
}

void tDataModel::DestroyPathManager() {
  tPathManager* manager = pathManager_;
  // The member is cleared first, so that code running during Destroy does not get hold of the
  // manager that is going away.
  pathManager_ = nullptr;
  if (manager != nullptr) manager->Destroy();
}
