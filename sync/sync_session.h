#pragma once
// One synchronisation run without its windows: the run's options, the tree of the current pass,
// the action chosen for every top-level node and the working lists and flags that the script
// writer, the import and the discrepancy report keep between their steps. The synchronisation
// dialog is a view over a session; tests drive a whole run through one.
//
// Owner: whoever runs the synchronisation (the run, or a test). The session holds the tree of the
// current pass (one reference) and the templates the tree consults; a new pass releases the
// previous tree first. The model, the ODBC object and the diagram are borrowed.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "sync/sync_tree.h"

class tDataModel;
class tOdbcObj;

// The run's options: what the user chose and what the model's database system supports. Made when
// the comparison starts; every pass reads it.
struct tOdbcSyncParam {
  tDataModel* model = nullptr;
  tOdbcObj* odbc = nullptr;
  tString connection;
  tOdbcSync* root = nullptr;  // the tree of the current pass; the session owns it
  tString owner = "%";        // "%" reads every owner
  int32_t progressTotal = 0;
  bool connectionLost = false;  // the pass stopped on a lost connection; its tree is no result
  int32_t entityCount = 0;
  std::vector<int32_t> entityIds;  // in the order of the selection
  // Chosen by the user.
  bool checkMissingObjects = false;
  bool compareDefaults = false;
  bool compareDomains = false;  // domains chosen and the system has domains
  bool compareRules = false;
  bool compareUserTypes = false;  // domains chosen and the system has object types
  bool compareTriggers = false;
  bool compareProcedures = false;
  bool compareViews = false;
  bool compareSequences = false;
  bool compareTableSpaces = false;
  bool checkMissingTriggers = false;
  // Of the database system.
  bool hasRules = false;
  bool hasDefaults = false;
  bool hasStorage = false;
  bool hasTableSpaces = false;
  bool hasDomains = false;
  bool hasObjectTypes = false;
  bool hasVirtualFields = false;
  bool noAlternateKeyOrder = false;
  bool hasTriggers = false;
  bool triggerEventsUnchecked = false;
  bool hasRestrict = false;
  // Chosen by the user.
  bool checkMissingForeignKeys = false;
  bool caseSensitiveCode = false;
};

class tSyncSession {
 public:
  // The tree consults the model's own DDL templates, read anew for every pass.
  explicit tSyncSession(tDataModel* model);
  // The tree consults `templates` (a test's table); the session owns it.
  tSyncSession(tDataModel* model, std::unique_ptr<tSyncTemplates> templates);
  tSyncSession(const tSyncSession&) = delete;
  tSyncSession& operator=(const tSyncSession&) = delete;
  ~tSyncSession();

  // Releases the previous pass's tree and its actions and makes an empty tree, which
  // params.root names from then on.
  tOdbcSync* NewTree();
  tOdbcSync* Tree() const { return tree_; }
  tSyncTemplates* Templates() const { return templates_.get(); }

  // Gives every top-level node of the tree its default action (the start of a review).
  void ResetActions();
  // The action of the top-level node at that 1-based position; Ignore outside the tree.
  int32_t Action(int32_t position) const;
  // False (nothing done) outside the tree or for a value that is no action.
  bool SetAction(int32_t position, int32_t action);

  tOdbcSyncParam params;

  // The script writer's working lists (identifiers, each once): relationships whose foreign keys
  // are written after the object walk, tables the script creates or copies, triggers written
  // after the object walk. Emptied by the writer at the start of a generation.
  tNumList foreignKeyQueue{true};
  tNumList createdTables{true};
  tNumList deferredTriggers{true};

  bool checkAgain = false;            // a new pass is asked for
  bool tablesWritten = false;         // the discrepancy tables hold the current actions
  bool scriptGenerated = false;       // the last generation succeeded
  bool userTypesImported = false;     // set by the bulk import of user types
  bool keyAttributesChanged = false;  // a user-type import changed key attributes
  bool alterBegun = false;            // the current table's alteration is open
  tString scriptFile;                 // the alter script's file

 private:
  void ReleaseTree();

  tDataModel* model_;
  bool ownTemplates_;  // the model's templates, made anew per pass
  std::unique_ptr<tSyncTemplates> templates_;
  tOdbcSync* tree_ = nullptr;
  std::vector<int32_t> actions_;
};
