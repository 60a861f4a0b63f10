/*
 * Stands in for the program's agent through three classes, each built on the one before. The base
 * gives fixed answers or reads them from its own public fields, the second turns the calls it
 * overrides into text through its Note helpers, and the third replaces the pending-index calls
 * with a working queue. Tests pass the agent to the code under test and then read its public
 * fields directly. Nothing recorded is cleared by the agent itself, so lines from a test's
 * preparation stay in front of those from the step it checks.
 */
#pragma once
// The agent doubles of the tests. tNullAgent answers the whole agent protocol (tErdAgent, and so
// tDataModelAgent): it keeps the embedded-diagram refresh request and the sub-model counter as an
// agent does, counts the integrity lines, queues no index and drops every notice; the benchmarks
// use it. tRecordingAgent records as well: every notice as one line "<What> <id> [<more>]" (for
// example "SequenceChanged 2601 S_ORDER", "FieldDeleted 401 101": the entity after the object's own
// identifier), the progress window's caption and steps, and the integrity lines. tQueueingAgent
// also keeps the pending-index queue. A test that needs another answer derives and overrides it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/notices/erd_agent.h"

class tNullAgent : public tErdAgent {
 public:
  // The string is taken by value and moved into the field. Being explicit, the constructor does
  // not let a plain string turn into an agent unnoticed.
  explicit tNullAgent(std::string name = "Orders") : modelName(std::move(name)) {}

  // Reads modelName at each call, so a test can rename the model halfway by assigning the field.
  tTmpStr GetModelName() override { return tTmpStr(modelName.c_str()); }

  void OnEntityCreated(int32_t) override {}
  void OnRelationCreated(int32_t) override {}
  void OnSubCategoryCreated(int32_t) override {}
  void OnEntityChanged(int32_t) override {}
  // The name is overloaded: this form takes the identifier alone, the one further down also takes
  // both entities and a title. A derived class that declares just one of them hides the other from
  // calls made through the derived type.
  void OnRelationChanged(int32_t) override {}
  void OnSubCategoryChanged(int32_t) override {}
  void OnViewChanged(int32_t) override {}
  void OnEntityRemoved(int32_t) override {}
  void OnRelationRemoved(int32_t) override {}
  void OnSubCategoryRemoved(int32_t) override {}
  void OnViewRemoved(int32_t) override {}
  void OnModelInfoChanged() override {}

  void AddPendingIndex(int32_t) override {}
  // Answers false even right after AddPendingIndex with the same identifier, because the add above
  // stores nothing.
  bool IsPendingIndex(int32_t) override { return false; }
  void RemovePendingIndex(int32_t) override {}
  // Stays empty in the derived agents too, so in tQueueingAgent it leaves the pending queue as it
  // was.
  void ApplyChanges() override {}
  void UpdatePendingIndexes() override {}
  void ClearPendingIndexes() override {}
  void FinishUpdate(bool) override {}

  void StartProgress(const tStr&) override {}
  // True at every step, here and in the recording agent; a test of the false answer has to
  // override it.
  bool StepProgress(const tStr&, int32_t) override { return true; }
  void EndProgress() override {}
  // Both report forms raise the one counter, so findings is the total of two-text and three-text
  // lines.
  void ReportFinding(uint32_t, const tStr&, const tStr&) override { ++findings; }
  void ReportFinding3(uint32_t, const tStr&, const tStr&, const tStr&) override { ++findings; }

  void OnEntityAdded(int32_t, const tStr&) override {}
  void OnEntityDeleted(int32_t) override {}
  void OnFieldChanged(int32_t, int32_t, const tStr&) override {}
  void OnFieldDeleted(int32_t, int32_t) override {}
  void OnFieldKeyChanged(int32_t, int32_t) override {}
  void OnIndexNameChanged(int32_t, int32_t, const tStr&) override {}
  void OnIndexTagChanged(int32_t, int32_t, const tStr&) override {}
  void OnIndexDeleted(int32_t, int32_t) override {}
  void OnRelationChanged(int32_t, int32_t, int32_t, const tStr&) override {}
  void OnRelationDeleted(int32_t, int32_t, int32_t) override {}
  void OnTriggerChanged(int32_t, int32_t, const tStr&) override {}
  void OnAlternateKeyChanged(int32_t, int32_t, const tStr&) override {}
  void OnConstraintChanged(int32_t, int32_t, const tStr&) override {}
  void OnProcedureChanged(int32_t, int32_t, const tStr&) override {}
  void OnTriggerDeleted(int32_t, int32_t) override {}
  void OnAlternateKeyDeleted(int32_t, int32_t) override {}
  void OnConstraintDeleted(int32_t, int32_t) override {}
  void OnProcedureDeleted(int32_t, int32_t) override {}
  void OnViewAdded(int32_t, int32_t, const tStr&) override {}
  void OnViewDeleted(int32_t, int32_t) override {}
  void OnTableSpaceChanged(int32_t, const tStr&) override {}
  void OnStorageChanged(int32_t, const tStr&) override {}
  void OnRuleChanged(int32_t, const tStr&) override {}
  void OnDefaultChanged(int32_t, const tStr&) override {}
  void OnSequenceChanged(int32_t, const tStr&) override {}
  void OnDomainChanged(int32_t, const tStr&) override {}
  void OnConnectionChanged(int32_t, const tStr&) override {}
  void OnDataObjectTypeChanged(int32_t, const tStr&) override {}
  void OnTableSpaceDeleted(int32_t) override {}
  void OnStorageDeleted(int32_t) override {}
  void OnRuleDeleted(int32_t) override {}
  void OnDefaultDeleted(int32_t) override {}
  void OnSequenceDeleted(int32_t) override {}
  void OnDomainDeleted(int32_t) override {}
  void OnConnectionDeleted(int32_t) override {}
  void OnDataObjectTypeDeleted(int32_t) override {}

  void OnViewCreated(int32_t) override {}
  // Keeps the last value passed. None of the diagram calls below resets it, so a request stays
  // visible until the caller passes false.
  void SetRefreshEmbedded(bool on) override { embeddedRefresh = on; }
  // Hands out the current value and then advances: on a new agent the first call returns 32768 and
  // the second 32769.
  int32_t NextSubModelNumber() override { return submodelCounter++; }
  // Shows the number the next NextSubModelNumber call will hand out, without using it up.
  int32_t GetSubmodelCounter() const override { return submodelCounter; }
  // Takes the value unchecked: after setting 5, NextSubModelNumber returns 5 and
  // GetSubmodelCounter then answers 6.
  void SetSubmodelCounter(int32_t counter) override { submodelCounter = counter; }
  tTmpStr GetDisplayFilePath(const tStr&) override { return tTmpStr(); }
  void ShareNewRelation(tErd*, tErdObj*) override {}
  void ShareNewSubCategory(tErd*, tErdObj*) override {}
  void UpdateEmbeddedDiagrams(const tStr&, bool, bool) override {}
  void RemoveEmbeddedDiagram(const tStr&, bool) override {}
  void ResetEmbeddedDiagramMembers(const tStr&) override {}
  bool IsLineAllowed(tErdObj*, tErd*) override { return true; }
  // A constant that comes from no check: the call looks at no model, and neither reads nor changes
  // findings.
  int32_t CheckIntegrity(bool) override { return 3; }
  bool AutoCheckIntegrity(bool) override { return true; }

  bool IsEmbeddedRefreshRequested() const { return embeddedRefresh; }

  std::string modelName;
  bool embeddedRefresh = false;
  int32_t submodelCounter = 32768;
  int64_t findings = 0;  // integrity lines reported
};

// Calls not overridden here keep the base answer and leave no trace; OnViewCreated, the
// embedded-diagram calls and the pending-index calls, for example, add no line to notices.
class tRecordingAgent : public tNullAgent {
 public:
  using tNullAgent::tNullAgent;

  void OnEntityCreated(int32_t id) override { Note("EntityCreated", id); }
  void OnRelationCreated(int32_t id) override { Note("RelationCreated", id); }
  void OnSubCategoryCreated(int32_t id) override { Note("SubCategoryCreated", id); }
  void OnEntityChanged(int32_t id) override { Note("EntityChanged", id); }
  // Shares its first word with the four-argument overload below. They differ in what follows:
  // "RelationChanged 7" here, "RelationChanged 7 101 102 places" there.
  void OnRelationChanged(int32_t id) override { Note("RelationChanged", id); }
  void OnSubCategoryChanged(int32_t id) override { Note("SubCategoryChanged", id); }
  void OnViewChanged(int32_t id) override { Note("ViewChanged", id); }
  void OnEntityRemoved(int32_t id) override { Note("EntityRemoved", id); }
  void OnRelationRemoved(int32_t id) override { Note("RelationRemoved", id); }
  void OnSubCategoryRemoved(int32_t id) override { Note("SubCategoryRemoved", id); }
  void OnViewRemoved(int32_t id) override { Note("ViewRemoved", id); }
  // There is no identifier to report, so 0 fills its place and the line to look for is
  // "ModelInfoChanged 0".
  void OnModelInfoChanged() override { Note("ModelInfoChanged", 0); }
  // What the delete question of an entity says goes with it.
  tTmpStr DescribeEntityDependents(tObjKey key) override {
    // Answers for one entity at a time: a test sets both dependentsOf and dependents, and any
    // other key gets an empty text. The key's number is narrowed to 32 bits before it is compared.
    return tString(dependentsOf == static_cast<int32_t>(key.GetNumber()) ? dependents.c_str() : "");
  }
  int32_t dependentsOf = 0;
  std::string dependents;

  void StartProgress(const tStr& text) override {
    progressTitle = text.Str();
    // progressTitle is overwritten by each start, while this list grows, so two windows in turn
    // leave caption, "end", caption, "end".
    progress.emplace_back(text.Str());
  }
  bool StepProgress(const tStr& text, int32_t position) override {
    // Stored as passed, with no check of range or order, so a test can see a position that repeats
    // or runs backwards.
    steps.emplace_back(text.Str(), position);
    return true;
  }
  void EndProgress() override {
    ++progressEnds;
    progress.emplace_back("end");
  }
  void ReportFinding(uint32_t number, const tStr& text1, const tStr& text2) override {
    // Calling the base keeps findings in step with reports, one count for each line added.
    tNullAgent::ReportFinding(number, text1, text2);
    // Number 12 with texts "A" and "B" gives "12:A:B". An empty text still keeps its colon, as in
    // "12:A:", and colons inside a text are not escaped.
    reports.push_back(std::to_string(number) + ":" + text1.Str() + ":" + text2.Str());
  }
  void ReportFinding3(uint32_t number, const tStr& text1, const tStr& text2, const tStr& text3) override {
    tNullAgent::ReportFinding3(number, text1, text2, text3);
    reports.push_back(std::to_string(number) + ":" + text1.Str() + ":" + text2.Str() + ":" + text3.Str());
  }

  void OnEntityAdded(int32_t id, const tStr& caption) override { Note("EntityAdded", id, caption); }
  void OnEntityDeleted(int32_t id) override { Note("EntityDeleted", id); }
  void OnFieldChanged(int32_t id, int32_t entityId, const tStr& text) override {
    Note("FieldChanged", id, entityId, text);
  }
  // The entity identifier is an int32_t, so it matches the owner overload of Note exactly and is
  // not converted to a text.
  void OnFieldDeleted(int32_t id, int32_t entityId) override { Note("FieldDeleted", id, entityId); }
  void OnFieldKeyChanged(int32_t id, int32_t entityId) override { Note("FieldKeyChanged", id, entityId); }
  void OnIndexNameChanged(int32_t id, int32_t entityId, const tStr& name) override {
    Note("IndexNameChanged", id, entityId, name);
  }
  void OnIndexTagChanged(int32_t id, int32_t entityId, const tStr& tag) override {
    Note("IndexTagChanged", id, entityId, tag);
  }
  void OnIndexDeleted(int32_t id, int32_t entityId) override { Note("IndexDeleted", id, entityId); }
  void OnRelationChanged(int32_t id, int32_t parentId, int32_t childId, const tStr& title) override {
    // Note has room for one owner, so the child identifier travels at the front of the free text:
    // relation 5 from 101 to 102 titled "places" is noted as "RelationChanged 5 101 102 places".
    Note("RelationChanged", id, parentId, tString(static_cast<long>(childId)).Concat(" ").Concat(title));
  }
  void OnRelationDeleted(int32_t id, int32_t parentId, int32_t childId) override {
    Note("RelationDeleted", id, parentId, tString(static_cast<long>(childId)));
  }
  void OnTriggerChanged(int32_t id, int32_t entityId, const tStr& name) override {
    Note("TriggerChanged", id, entityId, name);
  }
  void OnAlternateKeyChanged(int32_t id, int32_t entityId, const tStr& name) override {
    Note("AlternateKeyChanged", id, entityId, name);
  }
  void OnConstraintChanged(int32_t id, int32_t entityId, const tStr& name) override {
    Note("ConstraintChanged", id, entityId, name);
  }
  void OnProcedureChanged(int32_t id, int32_t entityId, const tStr& name) override {
    Note("ProcedureChanged", id, entityId, name);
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
  void OnTableSpaceChanged(int32_t id, const tStr& name) override { Note("TableSpaceChanged", id, name); }
  void OnStorageChanged(int32_t id, const tStr& name) override { Note("StorageChanged", id, name); }
  void OnRuleChanged(int32_t id, const tStr& name) override { Note("RuleChanged", id, name); }
  void OnDefaultChanged(int32_t id, const tStr& name) override { Note("DefaultChanged", id, name); }
  void OnSequenceChanged(int32_t id, const tStr& name) override { Note("SequenceChanged", id, name); }
  void OnDomainChanged(int32_t id, const tStr& name) override { Note("DomainChanged", id, name); }
  void OnConnectionChanged(int32_t id, const tStr& name) override { Note("ConnectionChanged", id, name); }
  void OnDataObjectTypeChanged(int32_t id, const tStr& name) override {
    Note("DataObjectTypeChanged", id, name);
  }
  void OnTableSpaceDeleted(int32_t id) override { Note("TableSpaceDeleted", id); }
  void OnStorageDeleted(int32_t id) override { Note("StorageDeleted", id); }
  void OnRuleDeleted(int32_t id) override { Note("RuleDeleted", id); }
  void OnDefaultDeleted(int32_t id) override { Note("DefaultDeleted", id); }
  void OnSequenceDeleted(int32_t id) override { Note("SequenceDeleted", id); }
  void OnDomainDeleted(int32_t id) override { Note("DomainDeleted", id); }
  void OnConnectionDeleted(int32_t id) override { Note("ConnectionDeleted", id); }
  void OnDataObjectTypeDeleted(int32_t id) override { Note("DataObjectTypeDeleted", id); }

  // Compares whole lines: "FieldDeleted 401" does not find "FieldDeleted 401 101". It tells
  // neither how often nor in what order a notice came; for that, read notices.
  bool Saw(const std::string& notice) const {
    for (const std::string& seen : notices) {
      if (seen == notice) return true;
    }
    return false;
  }

  // In call order, with repeats kept. A test interested in one step clears it just before that
  // step.
  std::vector<std::string> notices;
  std::string progressTitle;                           // the last StartProgress caption
  std::vector<std::string> progress;                   // each caption, and "end" for each EndProgress
  std::vector<std::pair<std::string, int32_t>> steps;  // StepProgress texts and positions
  int32_t progressEnds = 0;
  std::vector<std::string> reports;  // "<number>:<text1>:<text2>[:<text3>]"

 protected:
  void Note(const char* what, int32_t id, const tStr& more = tStr()) {
    std::string line = std::string(what) + " " + std::to_string(id);
    // An empty text adds no separator, so an entity added without a caption reads "EntityAdded
    // 101" with no trailing space.
    if (!more.IsEmpty()) line += std::string(" ") + more.Str();
    notices.push_back(line);
  }
  // Joins owner and text, then hands them to the overload above as one text: id 401, owner 101 and
  // "NAME" end as "<what> 401 101 NAME". The owner is written even when it is 0.
  void Note(const char* what, int32_t id, int32_t ownerId, const tStr& more = tStr()) {
    tString text(static_cast<long>(ownerId));
    if (!more.IsEmpty()) text = text.Concat(" ").Concat(more);
    // The third argument is a text here, which selects the other overload; passing a number would
    // call this one again.
    Note(what, id, text);
  }
};

// Keeps the queue of indexes awaiting a member rebuild as the running agent does; working it off
// (UpdatePendingIndexes) only empties it.
class tQueueingAgent : public tRecordingAgent {
 public:
  using tRecordingAgent::tRecordingAgent;

  void AddPendingIndex(int32_t id) override {
    // Drops zero, negative and already queued identifiers and keeps the order of first arrival:
    // adding 5, 0, 7, 5 leaves 5, 7.
    if (id > 0 && !IsPendingIndex(id)) pendingIndexes.push_back(id);
  }
  bool IsPendingIndex(int32_t id) override {
    for (int32_t pending : pendingIndexes) {
      if (pending == id) return true;
    }
    return false;
  }
  void RemovePendingIndex(int32_t id) override {
    for (auto it = pendingIndexes.begin(); it != pendingIndexes.end(); ++it) {
      if (*it == id) {
        // Erasing invalidates the iterator, so the loop has to end here. One removal is enough
        // because AddPendingIndex admits no duplicates; an identifier that is not queued changes
        // nothing.
        pendingIndexes.erase(it);
        return;
      }
    }
  }
  // Records no notice and rebuilds nothing, so its effect equals that of ClearPendingIndexes; a
  // test cannot tell from the queue which of them ran.
  void UpdatePendingIndexes() override { pendingIndexes.clear(); }
  void ClearPendingIndexes() override { pendingIndexes.clear(); }

  // Identifiers pushed here directly skip the checks in AddPendingIndex, and RemovePendingIndex
  // would then take out just the first of two equal ones.
  std::vector<int32_t> pendingIndexes;
};
