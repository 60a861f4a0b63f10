#pragma once
// tSyncRunHost: what a synchronisation run asks of the user and shows him, kept narrow so that
// the run stays headless. The program's windows implement it (the selection dialog, the
// synchronisation dialog over the run's session, message boxes, the agent's progress window);
// tests answer it with a script of their own.
//
// Owner: whoever starts the run keeps the host alive for the whole run; the run never keeps it.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tDataModel;
class tErd;
class tOdbcObj;
class tOdbcTableList;
class tSyncSession;

// What the user chose in the selection: the entities in the order given, the owner whose objects
// are read (empty for every owner) and the kinds and options ticked.
struct tSyncSelection {
  std::vector<int32_t> entityIds;
  bool checkMissingObjects = false;  // tables, views and procedures the model lacks
  tString owner;
  bool procedures = false;
  bool views = false;
  bool triggers = false;
  bool domains = false;
  bool rules = false;
  bool defaults = false;
  bool tableSpaces = false;
  bool sequences = false;
  bool missingTriggers = false;     // triggers of the chosen tables the model lacks
  bool missingForeignKeys = false;  // foreign keys of the chosen tables the model lacks
  bool caseSensitiveCode = false;   // triggers, procedures and views compared with case
};

class tSyncRunHost {
 public:
  virtual ~tSyncRunHost() = default;

  // The selection over the model and the active diagram; false when the user cancels.
  virtual bool AskSelection(tDataModel* model, tErd* diagram, tSyncSelection& selection) = 0;
  // The synchronisation dialog over the session's tree, modal. Before it the session's
  // scriptFile holds the model's alter-script file; the host leaves there the name the user
  // kept and sets checkAgain when a new pass is wanted.
  virtual void Review(tSyncSession& session, tErd* diagram) = 0;
  // The information that nothing differs.
  virtual void NoDiscrepancies() = 0;
  // The messages window, shown after lines were written to it.
  virtual void ShowMessages() = 0;
  // The one message of a pass that stopped because its connection was lost (the program's host
  // shows it in a box).
  virtual void ConnectionLost(const tStr& message);

  // The progress of one pass; a step's position runs from 0 to 100.
  virtual void StartProgress(const tStr& text) = 0;
  virtual void StepProgress(const tStr& text, int32_t position) = 0;
  virtual void EndProgress() = 0;

  // The tables of the connection, read once per pass (the caller owns the list; null when they
  // cannot be read). The program's host reads them through the ODBC object; a test gives a
  // catalog of its own.
  virtual tOdbcTableList* ReadTables(tOdbcObj* odbc, const tStr& connection, const tStr& dbms,
                                     const tStr& owner);
};
