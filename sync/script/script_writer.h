#pragma once
// tSyncScriptWriter: turns the actions chosen for a synchronisation tree into one script file. It
// writes nothing itself: every step selects a template section of the model's database system
// (through the session's tSyncTemplates), sets the model's template context and evaluates the
// section in the template engine; the templates write the statements into the current output file.
//
// Owner: whoever generates the script (the synchronisation dialog's command, or a test) makes a
// writer over a session for one generation. The session, its model, the engine and the host are
// borrowed. The working lists (foreignKeyQueue, createdTables, deferredTriggers) and the flags
// (alterBegun, scriptGenerated) live on the session.
//
// Outcomes are AND-ed: once a section fails, the generation fails, even when later sections of
// the same loop (the properties of one object) still run and succeed.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tSyncObject;
class tSyncRunHost;
class tSyncSession;
class tTemplateEngine;

class tSyncScriptWriter {
 public:
  // `host` shows the progress; null shows nothing.
  tSyncScriptWriter(tSyncSession* session, tTemplateEngine* engine, tSyncRunHost* host = nullptr);

  // Writes the file: empty when no top-level node is scripted (true then). False after an invalid
  // name or folder (warning 32410, file untouched), a failing start script or any failing section
  // (warning 33004, what was written stays). Relative names resolve against the model's folder,
  // path macros expanded first; the process's current folder is never changed. Sets the
  // session's scriptGenerated except on the early exits.
  bool WriteScript(const tStr& fileName);

  // The name WriteScript writes to: macros expanded, a relative name taken against the model's
  // folder. Empty when the name is empty.
  tTmpStr ResolveScriptName(const tStr& fileName) const;

  // Evaluates the section (object, type, property); a missing section is empty code and succeeds.
  // A failure shows warning 33004 naming "object - type" and returns false.
  bool RunSection(const tStr& object, const tStr& type, const tStr& property = tStr());
  // Whether the section has code (a DROP_CREATE row decides between re-creation and drop+create).
  bool HasCode(const tStr& object, const tStr& type, const tStr& property = tStr());
  // Evaluates code directly; a failure names "object<separator>type" in warning 33004.
  bool EvalCode(const tStr& code, const tStr& object, const tStr& type, const char* separator = " - ");

  // Queues the entity's own relationships on the session's foreignKeyQueue, and with incoming
  // those of child tables that exist in the database or in the tree. Nothing for an unknown id.
  void QueueTableRelations(int32_t entityId, bool withIncoming);

  // The alteration of the table node at that 1-based top-level position (defined beside the
  // table alteration, sync/script/table_alter.cpp).
  bool WriteAlterTable(int32_t position);

  // The context a node's step runs with: current object, name (database name, else name), owner
  // (the node's, else `fallbackOwner`).
  void SetNodeContext(const tSyncObject* node, const tStr& fallbackOwner = tStr());

  tSyncSession* Session() const { return session_; }
  tDataModel* Model() const { return model_; }
  tTemplateEngine* Engine() const { return engine_; }
  tSyncRunHost* Host() const { return host_; }

 private:
  bool WriteBody(int32_t scripted, bool anyNotDrop);
  bool WalkNode(int32_t position, int32_t& reached, int32_t scripted);
  bool WriteCreation(tSyncObject* node, const tStr& keyword);
  bool WriteCreateView(int32_t viewId);
  bool WriteCreateProcedure(int32_t procedureId);
  bool WriteAlterOther(tSyncObject* node, const tStr& keyword);
  bool WriteAlterUserType(tSyncObject* node);
  bool CreateMissingSpaces(const char* type, const tStr& keyword);
  bool WriteQueuedForeignKeys();
  bool WriteTableChecks();
  bool WriteQueuedTriggers();
  bool WriteTableTriggers();
  tTmpStr OwnerFor(const tStr& recordOwner) const;
  void Step(const tStr& text, int32_t position);

  tSyncSession* session_;
  tDataModel* model_;
  tTemplateEngine* engine_;
  tSyncRunHost* host_;
};
