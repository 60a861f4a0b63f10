#pragma once
// The synchronisation tree: every difference one comparison pass finds between a model and a live
// database is a node. The root (tOdbcSync) holds one node per top-level object (table, domain,
// rule, default, table space, storage, sequence, user type, procedure, view); a table node
// (tSyncEntity) holds its differing members; a user type (tSyncParent) its attributes and methods.
// A node carries its kind caption, name, status, the model object's identifier and the differing
// properties with the model's and the database's value of each.
//
// Owner: the pass owns the root; every node is counted and held only by its parent's list, so
// releasing the root releases the tree. The add operations return the node without a reference of
// the caller's own; it stays valid while the tree lives. The root knows the model explicitly (the
// DDL templates of its database system decide each node's implementation level), never through
// the active window.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"

class tDataModel;
class tSyncObject;

enum tSyncStatus : int32_t { NotInDb = 0, NotInModel = 1, DiffersInDb = 2, SameInDb = 3 };
enum tSyncAction : int32_t { Create = 0, Drop = 1, Alter = 2, Copy = 3, Import = 4, Ignore = 5 };

// The catalog texts of a status or an action; empty outside the values.
tTmpStr sync_status_text(int32_t status);
tTmpStr sync_action_text(int32_t action);
// The DDL object keyword of a kind caption ("Entity" → "TABLE"), the DDL type keyword of a status
// ("CREATE", "DROP", "MODIFY"); empty for anything else.
tTmpStr kind_template_keyword(const tStr& kind);
tTmpStr status_template_action(int32_t status);

// The DDL templates a tree consults: the ACTION number and the code of (object, type, property)
// without a user, of the model's database system. The real one reads the model's DDL table; tests
// answer with a table of their own.
class tSyncTemplates {
 public:
  virtual ~tSyncTemplates() = default;
  virtual bool Exists(const tStr& object, const tStr& type, const tStr& property) = 0;
  virtual int32_t Action(const tStr& object, const tStr& type, const tStr& property) = 0;
  // The code to run: the user code when the ACTION is 0 and a user is set, else the template's.
  virtual tTmpStr Code(const tStr& object, const tStr& type, const tStr& property) = 0;
};

// The model's own DDL templates (its DBMS setting), read through tDataModel.
class tModelSyncTemplates : public tSyncTemplates {
 public:
  explicit tModelSyncTemplates(tDataModel* model);
  ~tModelSyncTemplates() override;
  bool Exists(const tStr& object, const tStr& type, const tStr& property) override;
  int32_t Action(const tStr& object, const tStr& type, const tStr& property) override;
  tTmpStr Code(const tStr& object, const tStr& type, const tStr& property) override;

 private:
  struct tCache;
  tCache* cache_;
};

// A list of child nodes with the finders. Lookups by (kind, name) go through an index, so a pass
// over thousands of tables stays linear.
class tSyncCollect {
 public:
  explicit tSyncCollect(tSyncTemplates* templates);
  virtual ~tSyncCollect();

  // Adds a plain node, or reuses the first child of that (trimmed, exact) kind and name when the
  // status is DiffersInDb. The values are property, model value, database value, database name.
  virtual tSyncObject* FindOrAdd(const tStr& kind, const tStr& name, int32_t status, int32_t objectId,
                                 const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                                 const tStr& databaseName);
  virtual tSyncObject* Find(const tStr& kind, const tStr& name, int32_t status, int32_t objectId);

  int32_t ChildCount() const { return children_.Count(); }
  tSyncObject* Child(int32_t position);  // 1-based; null outside
  tSyncTemplates* Templates() const { return templates_; }

 protected:
  // Appends `node` (made by the caller's class) after SetValues; the index learns it.
  tSyncObject* AddNew(tSyncObject* node, const tStr& kind, const tStr& name, int32_t status, int32_t objectId,
                      const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                      const tStr& databaseName);
  tSyncObject* FirstOf(const tStr& kind, const tStr& name);  // trimmed, exact; null when none

 private:
  tCollect children_;
  // (kind, name) → the children of that kind and name, in list order.
  std::map<std::pair<std::string, std::string>, std::vector<tSyncObject*>> byName_;
  tSyncTemplates* templates_;  // not owned
};

class tSyncObject : public tClassX {
 public:
  tSyncObject() = default;
  ~tSyncObject() override;

  // Fills the node (see the tree's rules): kind, name, status and id when new; the database name
  // once; a property with its trimmed values; the implementation level; SameInDb turned into the
  // given status.
  void SetValues(tSyncTemplates* templates, const tStr& kind, const tStr& name, int32_t status, int32_t level,
                 int32_t objectId, const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                 const tStr& databaseName);

  int32_t passStatus = -1;
  bool isParent = false;
  // The difference cannot be carried out by a script (a user type's category, an element's kind):
  // the node starts ignored.
  bool ignoreByDefault = false;
  tString dropData;
  tString kind;
  int32_t objectId = 0;
  tString name;
  tString databaseName;
  tString owner;
  int32_t status = NotInDb;
  int32_t implementation = 0;
  // Equally long; empty until the first property.
  std::vector<tString> properties;
  std::vector<tString> modelValues;
  std::vector<tString> databaseValues;

  // The action the synchronisation dialog starts a top-level node with.
  int32_t DefaultAction() const;
};

class tSyncParent : public tSyncObject, public tSyncCollect {
 public:
  explicit tSyncParent(tSyncTemplates* templates);
  // Through the child-list part of a parent: AddChild, so the parent's level follows its children.
  tSyncObject* FindOrAdd(const tStr& kind, const tStr& name, int32_t status, int32_t objectId,
                         const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                         const tStr& databaseName) override;
  // FindOrAdd, then the parent's implementation becomes the larger of its own and the child's.
  virtual tSyncObject* AddChild(const tStr& kind, const tStr& name, int32_t status, int32_t objectId,
                                const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                                const tStr& databaseName);
};

// A table node (kind "Entity").
class tSyncEntity : public tSyncParent {
 public:
  explicit tSyncEntity(tSyncTemplates* templates);
  // A child of level 2 makes the table 2; 3 makes it 3 unless it is 2; 0 and 1 change nothing.
  tSyncObject* AddChild(const tStr& kind, const tStr& name, int32_t status, int32_t objectId,
                        const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                        const tStr& databaseName) override;
  bool keysRebuilt = false;
};

// The root of one pass.
class tOdbcSync : public tClassX, public tSyncCollect {
 public:
  // `templates` outlives the tree (the session owns both).
  explicit tOdbcSync(tSyncTemplates* templates);
  ~tOdbcSync() override;

  tSyncEntity* AddEntityNode(const tStr& name, int32_t status, int32_t objectId, const tStr& property,
                             const tStr& modelValue, const tStr& databaseValue, const tStr& databaseName);
  tSyncParent* AddParentNode(const tStr& kind, const tStr& name, int32_t status, int32_t objectId,
                             const tStr& property, const tStr& modelValue, const tStr& databaseValue,
                             const tStr& databaseName);
  // A top-level node whose status is not SameInDb.
  bool HasDifferences();
  // One line per node (indented per level): kind, name, status, implementation, owner, and each
  // property with its two values. Tests compare it with goldens.
  tTmpStr Dump();
};
