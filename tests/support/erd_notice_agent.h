/*
 * Turns agent callbacks into lines of text that a test can compare. Each recording callback passes
 * its own fixed word and its numbers to one of two private overloads: the one with an owner puts
 * the owner's number in front of the text and hands over to the other, which builds the line and
 * appends it to the shared list. A test drives the dictionary code with this agent in place, then
 * asks for a line or reads the list itself.
 */
#pragma once
// tErdNoticeAgent: a diagram agent for the dictionary tests that records every notice it is
// given as one line "<What> <id> [<more>]" (for example "SequenceAdded 2601 S_ORDER",
// "FieldDeleted 401 101", the entity after the object's own identifier) and answers the rest of
// the agent protocol with nothing.

#include <string>
#include <vector>

#include "agents/erd_agent.h"

// Each callback is marked override, so a signature changed in tErdAgent stops the build here
// instead of leaving a notice silently unrecorded. The words passed to Note are what tests compare
// against, so rewording one breaks each test that spells it out.
class tErdNoticeAgent : public tErdAgent {
 public:
  // The name is fixed and does not depend on any model a test has open.
  tTmpStr GetModelName() override { return tTmpStr("Orders"); }

  // Created and Added are separate callbacks and leave different lines: "EntityCreated 101" here,
  // but "EntityAdded 101 ORDERS" from OnEntityAdded when the caption is ORDERS. The same goes for
  // Removed and Deleted.
  void OnEntityCreated(int32_t id) override { Note("EntityCreated", id); }
  void OnRelationCreated(int32_t id) override { Note("RelationCreated", id); }
  void OnSubCategoryCreated(int32_t id) override { Note("SubCategoryCreated", id); }
  void OnEntityChanged(int32_t id) override { Note("EntityChanged", id); }
  void OnRelationChanged(int32_t id) override { Note("RelationChanged", id); }
  void OnSubCategoryChanged(int32_t id) override { Note("SubCategoryChanged", id); }
  void OnViewChanged(int32_t id) override { Note("ViewChanged", id); }
  void OnEntityRemoved(int32_t id) override { Note("EntityRemoved", id); }
  void OnRelationRemoved(int32_t id) override { Note("RelationRemoved", id); }
  void OnSubCategoryRemoved(int32_t id) override { Note("SubCategoryRemoved", id); }
  void OnViewRemoved(int32_t id) override { Note("ViewRemoved", id); }
  // This notice carries no identifier, so 0 fills the place and the line is "ModelInfoChanged 0".
  void OnModelInfoChanged() override { Note("ModelInfoChanged", 0); }
  void AddPendingIndex(int32_t) override {}
  // Stays false even after AddPendingIndex, because that call keeps nothing.
  bool IsPendingIndex(int32_t) override { return false; }
  void RemovePendingIndex(int32_t) override {}
  void ApplyChanges() override {}
  void UpdatePendingIndexes() override {}
  void ClearPendingIndexes() override {}
  void FinishUpdate() override {}
  void StartProgress(const tStr&) override {}
  // True at every step, so a caller that stops on false is never stopped by this agent.
  bool StepProgress(const tStr&, int32_t) override { return true; }
  void EndProgress() override {}
  void ReportIntegrity(uint32_t, const tStr&, const tStr&) override {}
  void ReportIntegrity2(uint32_t, const tStr&, const tStr&, const tStr&) override {}

  void OnEntityAdded(int32_t id, const tStr& caption) override { Note("EntityAdded", id, caption); }
  void OnEntityDeleted(int32_t id) override { Note("EntityDeleted", id); }
  void OnFieldRenamed(int32_t id, int32_t entityId, const tStr& text) override {
    Note("FieldRenamed", id, entityId, text);
  }
  void OnFieldDeleted(int32_t id, int32_t entityId) override { Note("FieldDeleted", id, entityId); }
  void OnFieldKeyChanged(int32_t id, int32_t entityId) override { Note("FieldKeyChanged", id, entityId); }
  void OnIndexAdded(int32_t id, int32_t entityId, const tStr& name) override {
    Note("IndexAdded", id, entityId, name);
  }
  void OnIndexTagChanged(int32_t id, int32_t entityId, const tStr& tag) override {
    Note("IndexTagChanged", id, entityId, tag);
  }
  void OnIndexDeleted(int32_t id, int32_t entityId) override { Note("IndexDeleted", id, entityId); }
  void OnRelationAdded(int32_t id, int32_t parentId, int32_t childId, const tStr& title) override {
    // Note takes just one owner number, so the child travels at the front of the text: relation
    // 301 from 101 to 102 titled "has" gives "RelationAdded 301 101 102 has". The blank after the
    // child is added even when the title is empty.
    Note("RelationAdded", id, parentId, tString(static_cast<long>(childId)).Concat(" ").Concat(title));
  }
  void OnRelationDeleted(int32_t id, int32_t parentId, int32_t childId) override {
    Note("RelationDeleted", id, parentId, tString(static_cast<long>(childId)));
  }
  void OnTriggerAdded(int32_t id, int32_t entityId, const tStr& name) override {
    Note("TriggerAdded", id, entityId, name);
  }
  void OnAlternateKeyAdded(int32_t id, int32_t entityId, const tStr& name) override {
    Note("AlternateKeyAdded", id, entityId, name);
  }
  void OnConstraintAdded(int32_t id, int32_t entityId, const tStr& name) override {
    Note("ConstraintAdded", id, entityId, name);
  }
  void OnProcedureAdded(int32_t id, int32_t entityId, const tStr& name) override {
    Note("ProcedureAdded", id, entityId, name);
  }
  void OnTriggerDeleted(int32_t id, int32_t entityId) override { Note("TriggerDeleted", id, entityId); }
  void OnAlternateKeyDeleted(int32_t id, int32_t entityId) override {
    Note("AlternateKeyDeleted", id, entityId);
  }
  void OnConstraintDeleted(int32_t id, int32_t entityId) override { Note("ConstraintDeleted", id, entityId); }
  void OnProcedureDeleted(int32_t id, int32_t entityId) override { Note("ProcedureDeleted", id, entityId); }
  void OnViewAdded(int32_t id, int32_t entityId, const tStr& name) override {
    Note("ViewAdded", id, entityId, name);
  }
  void OnViewDeleted(int32_t id, int32_t entityId) override { Note("ViewDeleted", id, entityId); }
  void OnTableSpaceAdded(int32_t id, const tStr& name) override { Note("TableSpaceAdded", id, name); }
  void OnStorageAdded(int32_t id, const tStr& name) override { Note("StorageAdded", id, name); }
  void OnRuleAdded(int32_t id, const tStr& name) override { Note("RuleAdded", id, name); }
  void OnDefaultAdded(int32_t id, const tStr& name) override { Note("DefaultAdded", id, name); }
  void OnSequenceAdded(int32_t id, const tStr& name) override { Note("SequenceAdded", id, name); }
  void OnDomainAdded(int32_t id, const tStr& name) override { Note("DomainAdded", id, name); }
  void OnConnectionAdded(int32_t id, const tStr& name) override { Note("ConnectionAdded", id, name); }
  void OnDataObjectTypeAdded(int32_t id, const tStr& name) override { Note("DataObjectTypeAdded", id, name); }
  void OnTableSpaceDeleted(int32_t id) override { Note("TableSpaceDeleted", id); }
  void OnStorageDeleted(int32_t id) override { Note("StorageDeleted", id); }
  void OnRuleDeleted(int32_t id) override { Note("RuleDeleted", id); }
  void OnDefaultDeleted(int32_t id) override { Note("DefaultDeleted", id); }
  void OnSequenceDeleted(int32_t id) override { Note("SequenceDeleted", id); }
  void OnDomainDeleted(int32_t id) override { Note("DomainDeleted", id); }
  void OnConnectionDeleted(int32_t id) override { Note("ConnectionDeleted", id); }
  void OnDataObjectTypeDeleted(int32_t id) override { Note("DataObjectTypeDeleted", id); }

  // Compares whole lines, so "FieldDeleted 401" does not find "FieldDeleted 401 101". It tells
  // neither how often nor in which order notices came.
  bool Saw(const std::string& notice) const {
    for (const std::string& seen : notices) {
      if (seen == notice) return true;
    }
    return false;
  }

  // Lines in order of arrival, repeats included. Nothing in the class empties the list, so a test
  // interested in later notices alone has to clear it first.
  std::vector<std::string> notices;

 private:
  void Note(const char* what, int32_t id, const tStr& more = tStr()) {
    std::string line = std::string(what) + " " + std::to_string(id);
    // Empty text adds no blank, so an unnamed sequence 2601 gives exactly "SequenceAdded 2601".
    if (!more.IsEmpty()) line += std::string(" ") + more.Str();
    notices.push_back(line);
  }
  // An int32_t third argument selects this overload, a tStr the one above. With (401, 101, "NAME")
  // the text becomes "101 NAME" and the line ends in "401 101 NAME".
  void Note(const char* what, int32_t id, int32_t ownerId, const tStr& more = tStr()) {
    tString text(static_cast<long>(ownerId));
    if (!more.IsEmpty()) text = text.Concat(" ").Concat(more);
    Note(what, id, text);
  }
};
