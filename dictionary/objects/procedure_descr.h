#pragma once
// tProceduresDescr and tProcedureDescr: the model's stored procedures and functions (DDPRC),
// tied to an entity or standing alone, numbered across the whole model, their code the model's
// own text or a procedure template of the program-wide template table.

#include <cstdint>

#include "dictionary/objects/object_table.h"

class tDataModel;

// One DDPRC row. A successful write of NAME tells the agent of the added or renamed procedure.
class tProcedureDescr : public tObjectRecordDescr {
 public:
  tProcedureDescr(tDataModel* model, int32_t record);

  bool PutField(const tStr& text, int32_t field) override;

  int32_t GetNumber() { return Long("NUMBER"); }
  int32_t GetEntityId() { return Long("I_ENTITY"); }
  int32_t GetTemplateId() { return Long("I_TEMPLATE"); }
  tTmpStr GetTitle();  // TITLE, or NAME when TITLE is empty
  tTmpStr GetPhysicalName() { return PhysicalName(); }
  tTmpStr GetOwner() { return Owner(); }
  bool IsFunction() { return UpperText("TYPE").Compare("FUNCTION") == 0; }
  char GetAction() { return Letter("ACTION"); }  // a blank when empty
  // The code, untrimmed: the CODE of the template I_TEMPLATE when it exists, else TEMPLATE.
  tTmpStr GetTemplateText();
};

// All procedures in identifier order (tag DDPRCID), or those of one entity (tag DDPRCENT; with
// entity 0 all of them in that tag's order). NUMBER runs over all procedures of the model.
class tProceduresDescr : public tObjectTableDescr {
 public:
  explicit tProceduresDescr(tDataModel* model);
  tProceduresDescr(tDataModel* model, int32_t entityId);

  tDescriptor* GetItem(int32_t record) override;  // a new tProcedureDescr; null for record < 0
  // A row with a new identifier and the next NUMBER over all procedures; -1 on failure.
  int32_t Append() override;
  // Deletes the row (all procedures are renumbered) and tells the agent.
  bool DeleteAt(int32_t record) override;
  // All procedures in NUMBER order (new, the caller owns it).
  tTableDescr* GetSiblings(int32_t record) override;
  // By name; in the set of one entity only that entity's procedures count.
  int32_t FindName(const tStr& name) override;

  // Steps of opening an older model: numbers for procedures with NUMBER 0 (on the set of all
  // procedures only), and template references carried over to the templates' new identifiers.
  void NumberNewProcedures();
  void RemapTemplateIds();

 private:
  bool limited_;  // the set of one entity
};
