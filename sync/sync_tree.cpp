// The synchronisation tree: nodes, their lists with the (kind, name) index, the implementation
// level taken from the model's DDL templates, and the dump the tests compare.

#include "sync/sync_tree.h"

#include <algorithm>
#include <tuple>

#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "resources/res_ids.h"

namespace {

// Trims a copy, so the caller's text keeps its blanks. Kind, name and property values enter a node
// in this form; databaseName does not.
tTmpStr trimmed(const tStr& text) {
  return tTmpStr(tString(tString(text).Trim()));
}

// Both parts are trimmed just as SetValues trims a node's kind and name, so a lookup with padded
// text still meets the stored node. Letter case counts: "Orders" and "ORDERS" are two keys.
std::pair<std::string, std::string> index_key(const tStr& kind, const tStr& name) {
  return {std::string(tString(tString(kind).Trim()).Str()), std::string(tString(tString(name).Trim()).Str())};
}

// Both members are resource ids, not texts: the first leads to the caption a node carries as its
// kind, the second to the object keyword its templates are filed under.
struct tKindKeyword {
  uint32_t kind;
  uint32_t keyword;
};

// A kind without a row here gets an empty keyword and therefore level 0 from addition_level. A new
// node kind needs a row before a template can influence its default action.
constexpr tKindKeyword kKindKeywords[] = {
    {IDS_SYNC_KIND_ENTITY, IDS_DDL_TABLE},
    {IDS_SYNC_KIND_FIELD, IDS_DDL_FIELD},
    {IDS_SYNC_KIND_INDEX, IDS_DDL_INDEX},
    {IDS_SYNC_KIND_AK, IDS_DDL_AK},
    {IDS_SYNC_KIND_CHECK, IDS_DDL_CONSTRAINT},
    {IDS_SYNC_KIND_PK, IDS_DDL_PK},
    {IDS_SYNC_KIND_FK, IDS_DDL_FK},
    {IDS_SYNC_KIND_DOMAIN, IDS_DDL_DOMAIN},
    {IDS_SYNC_KIND_TRIGGER, IDS_DDL_TRIGGER},
    {IDS_SYNC_KIND_PROCEDURE, IDS_DDL_PROCEDURE},
    {IDS_SYNC_KIND_FUNCTION, IDS_DDL_FUNCTION},
    {IDS_SYNC_KIND_VIEW, IDS_DDL_VIEW},
    {IDS_SYNC_KIND_STORAGE, IDS_DDL_STORAGE},
    {IDS_SYNC_KIND_TABLE_SPACE, IDS_DDL_TABLE_SPACE},
    {IDS_SYNC_KIND_DEFAULT, IDS_DDL_DEFAULT},
    {IDS_SYNC_KIND_RULE, IDS_DDL_RULE},
    {IDS_SYNC_KIND_USER_TYPE, IDS_DDL_DATATYPE},
    {IDS_SYNC_KIND_UDT_ATTRIBUTE, IDS_DDL_DATATYPE_ATTR},
    {IDS_SYNC_KIND_UDT_PROCEDURE, IDS_DDL_DATATYPE_PROC},
    {IDS_SYNC_KIND_UDT_FUNCTION, IDS_DDL_DATATYPE_FUNC},
    {IDS_SYNC_KIND_SEQUENCE, IDS_DDL_SEQUENCE},
};

// The ACTION number of the template that carries out (kind, status, property); 0 without one.
int32_t addition_level(tSyncTemplates* templates, const tStr& kind, int32_t status, const tStr& property) {
  // Level 0 stands alike for no template source, an unlisted kind, a status without a template
  // action (SameInDb) and a template that does not exist. Example: an index that is DiffersInDb
  // asks for the index keyword, the modify keyword and the trimmed property; if that template
  // exists with ACTION 2, the level is 2.
  if (templates == nullptr) return 0;
  const tString object = kind_template_keyword(kind);
  const tString type = status_template_action(status);
  if (object.IsEmpty() || type.IsEmpty()) return 0;
  const tString prop = trimmed(property);
  return templates->Exists(object, type, prop) ? templates->Action(object, type, prop) : 0;
}

bool is_entity_kind(const tStr& kind) {
  return tString(kind) == tStr(tResStr(IDS_SYNC_KIND_ENTITY));
}

// Fixed spellings, unlike sync_status_text, which reads the resource catalog, so the status words
// in a dump do not change with the catalog.
const char* status_name(int32_t status) {
  switch (status) {
    case NotInDb:
      return "NotInDb";
    case NotInModel:
      return "NotInModel";
    case DiffersInDb:
      return "DiffersInDb";
    case SameInDb:
      return "SameInDb";
    default:
      return "?";
  }
}

// Writes the node's own line, one line per property, then the children one level deeper. After its
// kind, a top-level table at level 2 reads "ORDERS" NotInDb impl=2, and its members start two
// blanks further in. Spacing and order are part of the text that tests compare.
void dump_node(tString& out, tSyncObject* node, int depth) {
  tString indent;
  indent.Fill(depth * 2, ' ');
  out += indent;
  out += node->kind;
  out += " \"";
  out += node->name;
  out += "\" ";
  out += status_name(node->status);
  out += " impl=";
  out += tString(static_cast<long>(node->implementation));
  if (!node->owner.IsEmpty()) {
    out += " owner=\"";
    out += node->owner;
    out += "\"";
  }
  if (!node->databaseName.IsEmpty() && !(node->databaseName == tStr(node->name))) {
    out += " db=\"";
    out += node->databaseName;
    out += "\"";
  }
  out += "\n";
  // SetValues appends to the three vectors together, so one index is valid for all of them.
  for (size_t i = 0; i < node->properties.size(); ++i) {
    out += indent;
    out += "  . ";
    out += node->properties[i];
    out += " model=\"";
    out += node->modelValues[i];
    out += "\" db=\"";
    out += node->databaseValues[i];
    out += "\"\n";
  }
  // A plain node fails the cast, which ends the recursion.
  if (auto* parent = dynamic_cast<tSyncCollect*>(node)) {
    for (int32_t i = 1; i <= parent->ChildCount(); ++i) dump_node(out, parent->Child(i), depth + 1);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keyword tables

tTmpStr sync_status_text(int32_t status) {
  switch (status) {
    case NotInDb:
      return tResStr(IDS_SYNC_NOT_IN_DB);
    case NotInModel:
      return tResStr(IDS_SYNC_NOT_IN_MODEL);
    case DiffersInDb:
      return tResStr(IDS_SYNC_DIFFERS_IN_DB);
    case SameInDb:
      return tResStr(IDS_SYNC_SAME_IN_DB);
    default:
      return tTmpStr();
  }
}

tTmpStr sync_action_text(int32_t action) {
  switch (action) {
    case Create:
      return tResStr(IDS_SYNC_ACTION_CREATE);
    case Drop:
      return tResStr(IDS_SYNC_ACTION_DROP);
    case Alter:
      return tResStr(IDS_SYNC_ACTION_ALTER);
    case Copy:
      return tResStr(IDS_SYNC_ACTION_COPY);
    case Import:
      return tResStr(IDS_SYNC_ACTION_IMPORT);
    case Ignore:
      return tResStr(IDS_SYNC_ACTION_IGNORE);
    default:
      return tTmpStr();
  }
}

// Goes from caption to resource id through a map, then reads the keyword text from the catalog on
// every call. A blank or unlisted kind gives an empty text, which the callers take to mean that
// there is no template.
tTmpStr kind_template_keyword(const tStr& kind) {
  const std::string wanted = tString(trimmed(kind)).Str();
  if (wanted.empty()) return tTmpStr();
  // Every addition asks, so the captions are read from the catalog once; again only when the
  // catalog's texts changed (another resource library).
  static std::map<std::string, uint32_t> keywords;
  // The table caption the map was built with; a different caption read now means that the map
  // belongs to another catalog and has to be rebuilt.
  static std::string entityCaption;
  const std::string entity = tResStr(IDS_SYNC_KIND_ENTITY).Str();
  if (keywords.empty() || entity != entityCaption) {
    keywords.clear();
    // emplace keeps the first entry for a caption, so if two kinds share one, the earlier row of
    // kKindKeywords decides.
    for (const tKindKeyword& row : kKindKeywords) keywords.emplace(tResStr(row.kind).Str(), row.keyword);
    entityCaption = entity;
  }
  auto found = keywords.find(wanted);
  return found == keywords.end() ? tTmpStr() : tTmpStr(tResStr(found->second));
}

// SameInDb gives an empty text, so a matching object never asks for a template. NotInModel has the
// drop keyword and can get a level from it, although DefaultAction still proposes Ignore for such
// a node.
tTmpStr status_template_action(int32_t status) {
  switch (status) {
    case NotInDb:
      return tResStr(IDS_DDL_CREATE);
    case NotInModel:
      return tResStr(IDS_DDL_DROP);
    case DiffersInDb:
      return tResStr(IDS_DDL_MODIFY);
    default:
      return tTmpStr();
  }
}

// ---------------------------------------------------------------------------------------------
// tModelSyncTemplates

struct tModelSyncTemplates::tCache {
  // The initial values are the answer for a template that was not found: absent, action 0, no
  // code.
  struct tEntry {
    bool exists = false;
    int32_t action = 0;
    tString code;
  };
  tDataModel* model = nullptr;
  std::map<std::tuple<std::string, std::string, std::string>, tEntry> entries;

  // Looks each triple up in the model once and stores misses too, so an absent template is not
  // searched for again. The returned reference survives later additions because std::map does not
  // move its elements. A template edited afterwards is seen only through a new cache.
  const tEntry& Get(const tStr& object, const tStr& type, const tStr& property) {
    auto key = std::make_tuple(std::string(tString(object).Str()), std::string(tString(type).Str()),
                               std::string(tString(property).Str()));
    auto found = entries.find(key);
    if (found != entries.end()) return found->second;
    tEntry entry;
    tTableDescr* table = model != nullptr ? model->GetDdlsDescr() : nullptr;
    // The static_cast below checks nothing itself, so the class id has to be compared first. A
    // null model or a table of another class leaves the entry at its defaults.
    if (table != nullptr && table->ClassId() == tDdlsDescr::kClassId) {
      auto* ddls = static_cast<tDdlsDescr*>(table);
      const int32_t record = ddls->FindTemplate(object, type, property, "");
      if (record > 0) {
        tRef<tDdlDescr> row(static_cast<tDdlDescr*>(ddls->GetItem(record)));
        if (row) {
          entry.exists = true;
          entry.action = row->GetAction();
          entry.code = row->GetEffectiveCode();
        }
      }
    }
    return entries.emplace(std::move(key), std::move(entry)).first->second;
  }
};

tModelSyncTemplates::tModelSyncTemplates(tDataModel* model) : cache_(new tCache) {
  cache_->model = model;
}

// Defined here because delete needs the full type, and tCache is completed only in this source
// file.
tModelSyncTemplates::~tModelSyncTemplates() {
  delete cache_;
}

bool tModelSyncTemplates::Exists(const tStr& object, const tStr& type, const tStr& property) {
  return cache_->Get(object, type, property).exists;
}

// 0 is also the answer for a missing template; Exists tells the two cases apart.
int32_t tModelSyncTemplates::Action(const tStr& object, const tStr& type, const tStr& property) {
  return cache_->Get(object, type, property).action;
}

tTmpStr tModelSyncTemplates::Code(const tStr& object, const tStr& type, const tStr& property) {
  return tTmpStr(cache_->Get(object, type, property).code);
}

// ---------------------------------------------------------------------------------------------
// tSyncCollect

tSyncCollect::tSyncCollect(tSyncTemplates* templates) : templates_(templates) {}

tSyncCollect::~tSyncCollect() {
  // The index holds plain pointers to the nodes, so it is emptied before they are released.
  byName_.clear();
  children_.ReleaseAll();
}

// Positions start at 1; 0, negative values and those past the count give null.
tSyncObject* tSyncCollect::Child(int32_t position) {
  if (position < 1 || position > children_.Count()) return nullptr;
  return static_cast<tSyncObject*>(*children_.Slot(position));
}

// When several nodes share a kind and name, this is the one added first, whatever its status or
// object id.
tSyncObject* tSyncCollect::FirstOf(const tStr& kind, const tStr& name) {
  auto found = byName_.find(index_key(kind, name));
  return found == byName_.end() || found->second.empty() ? nullptr : found->second.front();
}

tSyncObject* tSyncCollect::AddNew(tSyncObject* node, const tStr& kind, const tStr& name, int32_t status,
                                  int32_t objectId, const tStr& property, const tStr& modelValue,
                                  const tStr& databaseValue, const tStr& databaseName) {
  // The node must be freshly made, since SetValues takes kind and name only while kind is empty.
  // It must also have its values before it is indexed, because the key is built from its own
  // fields.
  const int32_t level = addition_level(templates_, kind, status, property);
  node->SetValues(templates_, kind, name, status, level, objectId, property, modelValue, databaseValue,
                  databaseName);
  children_.Add(node);
  byName_[index_key(node->kind, node->name)].push_back(node);
  return node;
}

tSyncObject* tSyncCollect::FindOrAdd(const tStr& kind, const tStr& name, int32_t status, int32_t objectId,
                                     const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                                     const tStr& databaseName) {
  // Only a DiffersInDb addition is merged, so that the differing properties of one object gather
  // in one node. Two such additions for the same index with different properties give one node
  // with two properties; two NotInDb additions of one name give two nodes.
  tSyncObject* match = status == DiffersInDb ? FirstOf(kind, name) : nullptr;
  if (match == nullptr)
    return AddNew(new tSyncObject, kind, name, status, objectId, property, modelValue, databaseValue,
                  databaseName);
  const int32_t level = addition_level(templates_, kind, status, property);
  match->SetValues(templates_, kind, name, status, level, objectId, property, modelValue, databaseValue,
                   databaseName);
  return match;
}

// Compares the current status, not the one first given: a node added as SameInDb and later raised
// to DiffersInDb is found only under DiffersInDb.
tSyncObject* tSyncCollect::Find(const tStr& kind, const tStr& name, int32_t status, int32_t objectId) {
  auto found = byName_.find(index_key(kind, name));
  if (found == byName_.end()) return nullptr;
  for (tSyncObject* node : found->second) {
    if (node->status == status && node->objectId == objectId) return node;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// tSyncObject

tSyncObject::~tSyncObject() = default;

// Runs once for a new node and again for every addition merged into it. The first call fixes kind,
// name and object id; later calls can add a property, fill a database name that is still empty,
// change the implementation level and move the status away from SameInDb.
void tSyncObject::SetValues(tSyncTemplates* templates, const tStr& kindText, const tStr& nameText,
                            int32_t statusValue, int32_t level, int32_t objectIdValue, const tStr& property,
                            const tStr& modelValue, const tStr& databaseValue, const tStr& databaseNameText) {
  if (kind.IsEmpty()) {
    kind = trimmed(kindText);
    name = trimmed(nameText);
    status = statusValue;
    objectId = objectIdValue;
  }
  if (databaseName.IsEmpty()) databaseName = databaseNameText;
  const tString prop = trimmed(property);
  // A blank property adds no row, even when values come with it.
  if (!prop.IsEmpty()) {
    properties.push_back(prop);
    modelValues.push_back(trimmed(modelValue));
    databaseValues.push_back(trimmed(databaseValue));
  }
  if (level == 3) {
    // A copy-table level without code of its own falls back to drop and create; with code the
    // level leaves the node as it was.
    tString code;
    const tString object = kind_template_keyword(kindText);
    const tString type = status_template_action(statusValue);
    if (templates != nullptr && !object.IsEmpty() && !type.IsEmpty())
      code = templates->Code(object, type, prop);
    // A node at 0 becomes 1, so a differing node other than a table defaults to Create instead of
    // Alter. A node already at 1 or 2 keeps its level.
    if (tString(code.Trim()).IsEmpty() && implementation == 0) implementation = 1;
  } else {
    // The highest level wins: additions at 2, 1 and 0 leave the node at 2.
    implementation = std::max(implementation, level);
  }
  // Only SameInDb gives way; a node already marked as missing or differing keeps that status
  // through later additions.
  if (status == SameInDb && statusValue != status) status = statusValue;
}

// For a differing node the level decides: 2 and 3 copy, 0 alters, and 1 alters a table but creates
// anything else anew. NotInModel falls to the last branch, so Drop and Import are never proposed
// here.
int32_t tSyncObject::DefaultAction() const {
  if (ignoreByDefault) return Ignore;
  switch (status) {
    case NotInDb:
      return Create;
    case DiffersInDb:
      if (implementation == 2 || implementation == 3) return Copy;
      if (is_entity_kind(kind) || implementation == 0) return Alter;
      return Create;
    default:
      return Ignore;
  }
}

// ---------------------------------------------------------------------------------------------
// tSyncParent, tSyncEntity

tSyncParent::tSyncParent(tSyncTemplates* templates) : tSyncCollect(templates) {
  isParent = true;
}

tSyncObject* tSyncParent::FindOrAdd(const tStr& kindText, const tStr& nameText, int32_t statusValue,
                                    int32_t objectIdValue, const tStr& property, const tStr& modelValue,
                                    const tStr& databaseValue, const tStr& databaseNameText) {
  // Going through AddChild lets a member added by the general call raise the parent's level as
  // well.
  return AddChild(kindText, nameText, statusValue, objectIdValue, property, modelValue, databaseValue,
                  databaseNameText);
}

tSyncObject* tSyncParent::AddChild(const tStr& kindText, const tStr& nameText, int32_t statusValue,
                                   int32_t objectIdValue, const tStr& property, const tStr& modelValue,
                                   const tStr& databaseValue, const tStr& databaseNameText) {
  // The class name in this call is essential: a bare FindOrAdd would resolve to tSyncParent's own,
  // which calls AddChild again without end.
  tSyncObject* child = tSyncCollect::FindOrAdd(kindText, nameText, statusValue, objectIdValue, property,
                                               modelValue, databaseValue, databaseNameText);
  // The parent ends at least as high as its highest child: from 0, children at 1 and 2 bring it to
  // 2. Its status is not touched.
  implementation = std::max(implementation, child->implementation);
  return child;
}

tSyncEntity::tSyncEntity(tSyncTemplates* templates) : tSyncParent(templates) {}

tSyncObject* tSyncEntity::AddChild(const tStr& kindText, const tStr& nameText, int32_t statusValue,
                                   int32_t objectIdValue, const tStr& property, const tStr& modelValue,
                                   const tStr& databaseValue, const tStr& databaseNameText) {
  tSyncObject* child = tSyncCollect::FindOrAdd(kindText, nameText, statusValue, objectIdValue, property,
                                               modelValue, databaseValue, databaseNameText);
  // A table takes over only the levels 2 and 3 from a member, and 2 outranks 3: members at 3, 2
  // and 3 leave it at 2. Level 1 stays with the member, so an index that must be created anew does
  // not change how the table itself is handled.
  if (child->implementation == 2)
    implementation = 2;
  else if (child->implementation == 3 && implementation != 2)
    implementation = 3;
  return child;
}

// ---------------------------------------------------------------------------------------------
// tOdbcSync

tOdbcSync::tOdbcSync(tSyncTemplates* templates) : tSyncCollect(templates) {}

tOdbcSync::~tOdbcSync() = default;

tSyncEntity* tOdbcSync::AddEntityNode(const tStr& nameText, int32_t statusValue, int32_t objectIdValue,
                                      const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                                      const tStr& databaseNameText) {
  const tString kindText = tResStr(IDS_SYNC_KIND_ENTITY);
  // Only a table node is reused for a table: a plain node of that kind made through FindOrAdd
  // would have no member list.
  auto* match =
      statusValue == DiffersInDb ? dynamic_cast<tSyncEntity*>(FirstOf(kindText, nameText)) : nullptr;
  // AddNew returns the very node it was given, which makes the cast back to tSyncEntity valid.
  if (match == nullptr)
    return static_cast<tSyncEntity*>(AddNew(new tSyncEntity(Templates()), kindText, nameText, statusValue,
                                            objectIdValue, property, modelValue, databaseValue,
                                            databaseNameText));
  // Merging bypasses AddNew, so the level has to be worked out here.
  match->SetValues(Templates(), kindText, nameText, statusValue,
                   addition_level(Templates(), kindText, statusValue, property), objectIdValue, property,
                   modelValue, databaseValue, databaseNameText);
  return match;
}

tSyncParent* tOdbcSync::AddParentNode(const tStr& kindText, const tStr& nameText, int32_t statusValue,
                                      int32_t objectIdValue, const tStr& property, const tStr& modelValue,
                                      const tStr& databaseValue, const tStr& databaseNameText) {
  // The cast also accepts a tSyncEntity, which derives from tSyncParent. A plain node of this kind
  // and name is not reused, because it cannot hold children.
  auto* match =
      statusValue == DiffersInDb ? dynamic_cast<tSyncParent*>(FirstOf(kindText, nameText)) : nullptr;
  if (match == nullptr)
    return static_cast<tSyncParent*>(AddNew(new tSyncParent(Templates()), kindText, nameText, statusValue,
                                            objectIdValue, property, modelValue, databaseValue,
                                            databaseNameText));
  match->SetValues(Templates(), kindText, nameText, statusValue,
                   addition_level(Templates(), kindText, statusValue, property), objectIdValue, property,
                   modelValue, databaseValue, databaseNameText);
  return match;
}

// Looks at top-level nodes only. Adding a differing member does not change its parent's status, so
// the parent must be marked as differing too for the change to count here.
bool tOdbcSync::HasDifferences() {
  for (int32_t i = 1; i <= ChildCount(); ++i) {
    if (Child(i)->status != SameInDb) return true;
  }
  return false;
}

// The root has no line of its own; an empty tree gives an empty text.
tTmpStr tOdbcSync::Dump() {
  tString out;
  for (int32_t i = 1; i <= ChildCount(); ++i) dump_node(out, Child(i), 0);
  return tTmpStr(out);
}
