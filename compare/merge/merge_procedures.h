#pragma once
// The merge of the compared stored procedures and functions: adds a copy of a procedure to the
// model that lacks it, at the place it has in its own model's list; deletes one from the model that
// has it; or copies its place, its differing properties, its name and its template.
// Owner: the merge driver, which hands it procedure objects (changes in its first pass, deletions
// in its second); compare, steps and log are borrowed and must outlive it. Headless.

class tDataModel;
class tDescriptor;
class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
struct tMergeRoutines;

class tProcedureMerge {
 public:
  tProcedureMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // Merges one compared procedure by its status and action; an ignored one changes nothing.
  void Merge(tModelCompareObject* object);
  // Sets the driver's routines of its kinds to this merge (procedure).
  void Install(tMergeRoutines& routines);

 private:
  void Add(tModelCompareObject* object, bool toCurrent, tDescriptor* source);
  void Delete(tModelCompareObject* object, bool fromCurrent, tDescriptor* procedure);
  void Modify(tModelCompareObject* object, tDescriptor* current, tDescriptor* compared);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
};
