#pragma once
// The merge of the compared logical views: deletes a view from the model that has it, adds a
// copy (with its columns, their join paths and its all-fields list, translated into the target's
// identifiers) to the model that lacks it, or brings a view of both models in line, property by
// property and, when its SQL differs, by re-applying its whole definition.
// Owner: the merge driver, which hands it the view objects of its last deferred list, after every
// entity, field and relationship a view needs has been merged; compare, steps and log are
// borrowed and must outlive it. Headless.

#include <cstdint>

class tDataModel;
class tDescriptor;
class tMergeLog;
class tMergeSteps;
class tModelCompare;
class tModelCompareObject;
class tVFieldsDescr;
class tViewTranslation;
struct tMergeRoutines;

class tViewMerge {
 public:
  tViewMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log);

  // Merges one compared view by its status and action.
  void Merge(tModelCompareObject* object);
  // Sets the driver's deferred view routine to this merge.
  void Install(tMergeRoutines& routines);

  // A copy of the source model's view added to the target model.
  void AddView(tDescriptor* sourceView, tDataModel* sourceModel, tDataModel* targetModel);
  // The target view's definition (base entity or SQL, columns, all-fields list, clauses) made
  // equal to the source view's.
  void ApplyViewDefinition(tDescriptor* sourceView, tDescriptor* targetView, tDataModel* sourceModel,
                           tDataModel* targetModel);
  // One compared column of a modified view.
  void MergeViewField(tModelCompareObject* field, tModelCompareObject* view);

 private:
  // A copy of the source column appended to the target set and translated; its IDENTIFIER, 0 when
  // it could not be made or was removed again.
  int32_t AddColumn(tViewTranslation& translation, tDescriptor* sourceColumn, tVFieldsDescr* targetFields,
                    tDataModel* targetModel, bool sameDbms);
  // The expression elements of an automatic view brought in line with its clauses and columns.
  void RebuildExpressions(tViewTranslation& translation, tVFieldsDescr* sourceFields, tDataModel* targetModel,
                          int32_t viewId);

  tModelCompare* compare_;
  tMergeSteps* steps_;
  tMergeLog* log_;
};
