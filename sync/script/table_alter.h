#pragma once
// The alteration of one table in a synchronisation script: the table's rename and own properties,
// then its members in two passes (removals first, then creations and changes), framed by at most
// one TABLE/ALTER_BEGIN and TABLE/ALTER_END pair. Foreign keys to create are only queued and
// triggers to create only deferred; the script writer writes both after its walk over the objects.
//
// The alteration writes nothing itself: every step is a template section that the script writer
// runs (tTableAlterHost). What it owns is the order of the sections and the template context of
// the model at each of them. State kept between calls lives on the session (alterBegun, the work
// lists) and on the tree (a member's passStatus, a table node's keysRebuilt).

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tSyncEntity;
class tSyncObject;
class tSyncSession;
class tSyncTemplates;

// The script writer's side as the alteration uses it. The writer implements it; a test records.
class tTableAlterHost {
 public:
  virtual ~tTableAlterHost() = default;
  virtual tDataModel* Model() = 0;
  virtual tSyncSession* Session() = 0;
  // Evaluates the section (object, type, property) of the model's database system; a failure is
  // reported to the user by the host (the template error message) and answers false.
  virtual bool RunSection(const tStr& object, const tStr& type, const tStr& property) = 0;
  // Evaluates code taken from a section directly; a failure is reported naming object and type.
  virtual bool EvalSectionCode(const tStr& code, const tStr& object, const tStr& type) = 0;
  // Queues the relationships of the entity (its own and, with incoming, those pointing at it
  // from a child table that is present) for the writer's foreign-key pass.
  virtual void QueueTableRelations(int32_t entityId, bool withIncoming) = 0;
  // Whether the section (object, type, property) exists and asks for the table's foreign keys to
  // be declared again after it (its BUILD_FK flag).
  virtual bool BuildsForeignKeys(const tStr& object, const tStr& type, const tStr& property) = 0;
};

// The answer BuildsForeignKeys gives from the model's own DDL rows.
bool ddl_row_builds_foreign_keys(tDataModel* model, const tStr& object, const tStr& type,
                                 const tStr& property);

// A differing object whose properties the system's templates leave untouched (the MODIFY section
// of a property is empty) keeps them in the database although the script runs cleanly: one
// messages-window line per object names its kind, name, table (empty for a top-level object) and
// those properties, so the user does not take the script's success for the change. Nothing for an
// object every property of which has code.
void report_unaltered_properties(tDataModel* model, tSyncTemplates* templates, const tStr& keyword,
                                 const tSyncObject* node, const tStr& table);

class tTableAlter {
 public:
  explicit tTableAlter(tTableAlterHost& host);

  // The alteration of the table node at that 1-based position of the tree's top level. True when
  // every section ran; a failing section stops the member passes and suppresses TABLE/ALTER_END.
  bool WriteAlterTable(int32_t position);
  // Writes TABLE/ALTER_BEGIN for the table unless the session's alteration is already open; the
  // section runs with the table's identifier, name and owner, and the context is put back after.
  void BeginTableAlter(tSyncEntity* table);
  // After a section whose row asks for it, queues the table's own and incoming relationships,
  // once per table node.
  void RebuildKeysIfNeeded(tSyncEntity* table, const tStr& object, const tStr& type, const tStr& property);
  // False for a foreign key whose parent table the script copies, or whose keys are declared again
  // by an alteration of the parent: dropping it there would fail or drop it twice.
  bool MayDropForeignKey(tSyncObject* member);

 private:
  void SetMemberContext(tSyncEntity* table, tSyncObject* member, const tStr& keyword);
  bool FirstPass(tSyncEntity* table);
  bool FirstPassMember(tSyncEntity* table, tSyncObject* member, tSyncTemplates* templates);
  bool SecondPass(tSyncEntity* table);
  // A section's result joins the outcome: one failing section fails the whole alteration.
  bool Run(const tStr& object, const tStr& type, const tStr& property);

  tTableAlterHost& host_;
  bool outcome_ = true;
};
