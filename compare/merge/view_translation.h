#pragma once
// The translation of a logical view's columns from one model into another: a column that shows an
// entity field, a column of another view, or a field at the end of a join path is re-pointed at the
// target model's objects of the same names (the join path is made in the target model when it has
// none equal), and the view's all-fields list is rebuilt from what the translation found.
//
// Owner: the view merge makes one translation per view it adds or re-defines; the comparison, the
// log and both models are borrowed and outlive it. The maps live as long as the translation.
// Invariant: each map holds at most one target per source (the first one recorded wins); the
// identifiers are kept whole, never packed into one number, so any identifier a model can hold
// (up to 99999 and beyond) maps correctly. Headless.

#include <cstdint>
#include <map>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;
class tMergeLog;
class tModelCompare;
class tTableDescr;
class tVFieldsDescr;

class tViewTranslation {
 public:
  tViewTranslation(tModelCompare* compare, tMergeLog* log, tDataModel* source, tDataModel* target,
                   const tStr& targetModelName);

  // Points the target column at the target model's objects that the source column shows, and
  // copies its places and expression. A reference that cannot be found is logged in red; a new
  // target column is then deleted from targetFields (false), an existing one keeps that old
  // reference while the other steps still run.
  bool TranslateViewField(tDescriptor* sourceField, tDescriptor* targetField, tVFieldsDescr* targetFields,
                          bool newField);
  bool MapViewFieldEntity(tDescriptor* sourceField, tDescriptor* targetField);
  bool MapViewFieldView(tDescriptor* sourceField, tDescriptor* targetField);
  bool MapViewFieldPath(tDescriptor* sourceField, tDescriptor* targetField);
  // The target field and join path that the source column's path and field mean, the path made
  // in the target model (or its aliases brought in line) when every relationship and the field
  // were found; false and nothing made otherwise.
  bool TranslatePath(tDescriptor* sourceField, int32_t& targetFieldId, int32_t& targetPathId);

  // The source view's all-fields list ("path|entity|" pairs) in the target's identifiers; a pair
  // the translation recorded nothing for is dropped.
  tString RebuildAllFields(const tStr& sourceAllFields) const;

  // Source entity IDENTIFIER (a view's IDENTIFIER negated) to the target's (negated for a view).
  const std::map<int32_t, int32_t>& EntityMap() const { return entities_; }
  // Source path IDENTIFIER to target path IDENTIFIER.
  const std::map<int32_t, int32_t>& PathMap() const { return paths_; }

 private:
  tModelCompare* compare_;
  tMergeLog* log_;
  tDataModel* source_;
  tDataModel* target_;
  tString targetName_;
  std::map<int32_t, int32_t> entities_;
  std::map<int32_t, int32_t> paths_;
};
