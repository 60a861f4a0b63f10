/*
 * Carries logical views from one compared model to the other. Merge fetches both sides of a
 * compared object and deletes, adds or modifies. AddView and ApplyViewDefinition then share one
 * order of work: match the base entity, copy and translate the columns through a single
 * tViewTranslation, rebuild ALL_FIELDS from the pairs that translation gathered, close the gaps in
 * the column places, and last rebuild the expression elements of an automatic view. Descriptors
 * are flushed, released and fetched again by identifier between these steps, because other sets
 * and objects work on the same records.
 */
#include "compare/merge/merge_views.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_attribute_title.h"
#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/view_translation.h"
#include "compare/model_compare.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/string.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "views/log_view.h"

namespace {

constexpr uint32_t kIdsModify = 32240;  // "Modify %s %s::%s in Model: %s ..."
constexpr uint32_t kIdsAdding = 32238;  // "Adding %s %s to Model: %s ..."
constexpr uint32_t kIdsEntityNotFound =
    32251;                                // "Error: Cannot Add View %s in Model: %s ,Entity %s not found"
constexpr uint32_t kIdsKindView = 31700;  // "View"

// An empty flag counts as automatic, so only a value starting with a capital F turns it off: ""
// and "T" give true, "F" gives false.
bool is_auto_sql(tDescriptor* view) {
  const tString flag = field_text(view, "AUTO_SQL");
  return flag.IsEmpty() || flag.Str()[0] != 'F';
}

// Adding the three places works as an "is one of them set" test as long as none is negative:
// NUMBER 0, ORDER 2, GROUP 0 gives 2, so the column takes part; 0, 0, 0 means it stands outside
// every list.
bool takes_part(tDescriptor* column) {
  return field_long(column, "NUMBER") + field_long(column, "ORDER") + field_long(column, "GROUP") != 0;
}

// A model without a settings descriptor counts as not VFP.
bool is_vfp(tDataModel* model) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  return settings != nullptr && settings->IsVfp();
}

// A model that is not the current one gets the compared name, so callers must pass one of the two
// models of this comparison.
tTmpStr name_of(tModelCompare* compare, tDataModel* model) {
  return model == compare->CurrentModel() ? compare->CurrentName() : compare->ComparedName();
}

// Merge reads an empty result as "this side has no such view".
tRef<tDescriptor> view_of(tDataModel* model, int32_t id) {
  return held_by_id<tDescriptor>(model, id, [](tDataModel* m, int32_t i) { return m->GetLogViewById(i); });
}

// Moves the view of that identifier to the place among all views of the model (NUMBER runs
// across the model) and numbers the others around it.
void move_to(tDataModel* model, int32_t id, int32_t place) {
  // Places count from 1; a smaller one, like an unknown identifier, leaves the order as it is. The
  // record number found in the full set is used again in the sibling set, and the cast is needed
  // because Renumber is called on the derived table type.
  tEntityLogViewsDescr* views = model->GetLogViewsDescr();
  if (views == nullptr || place < 1) return;
  const int32_t record = views->FindId(id);
  if (record <= 0) return;
  tRef<tTableDescr> siblings(views->GetSiblings(record));
  auto* ordered = dynamic_cast<tDalvoTableDescr*>(siblings.Get());
  if (ordered == nullptr) return;
  const int32_t numberField = ordered->FieldNumber("NUMBER");
  if (numberField <= 0) return;
  ordered->Renumber(numberField, record, place);
}

// The record's own attributes copied from the source, the listed fields kept as the record had
// them. The copy takes the view's container and connection as stored, with the source model's
// identifiers; they are kept here and then matched by name, so that a reference the target
// cannot match stays empty instead of naming some other object of the target.
void copy_keeping(tMergeSteps* steps, tDataModel* target, tDescriptor* source, tDescriptor* record,
                  bool sameDbms, const std::vector<const char*>& kept) {
  // The values must be read before the copy overwrites them. Afterwards a field is written back
  // only when the copy really changed it.
  std::vector<tString> values;
  values.reserve(kept.size());
  for (const char* field : kept) values.push_back(field_text(record, field));
  steps->CopyRecordAttributes(target, source, record, sameDbms, true, true);
  for (size_t at = 0; at < kept.size(); ++at)
    if (!(field_text(record, kept[at]) == values[at])) put_field_text(record, kept[at], values[at]);
}

// The record of the column of that identifier in the set; 0 when it has none. The set is walked,
// since its tag orders it by place, not by identifier.
int32_t column_record(tVFieldsDescr* set, int32_t columnId) {
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> column(set->GetItem(record));
    if (column && field_long(column.Get(), "IDENTIFIER") == columnId) return record;
  }
  return 0;
}

// The positive places of one column (NUMBER, ORDER, GROUP) of the view's columns made 1, 2, 3
// ... in the order of that place; zeros stay.
void renumber_places(tDataModel* model, int32_t viewId) {
  // Each place field is paired with the tag that orders the columns by it, so the renumbering
  // meets them in the order it has to keep.
  struct tPlace {
    const char* field;
    const char* tag;
  };
  static const tPlace kPlaces[] = {{"NUMBER", "DDVELVWN"}, {"ORDER", "DDVELORD"}, {"GROUP", "DDVELGRP"}};
  char key[16];
  // The identifier is padded to five characters to line up with the keys of the tag: view 42 gives
  // "   42". The buffer holds the longest 32-bit number, eleven characters with its sign, and the
  // terminator.
  std::snprintf(key, sizeof key, "%5d", viewId);
  const std::string view(key);
  for (const tPlace& place : kPlaces) {
    // The range for view 42 runs from "   42    1" to "   4299999". It starts at place 1, so
    // columns with place 0 lie outside it and keep their zero. Places 1, 2, 4 become 1, 2, 3.
    tRef<tVFieldsDescr> range(
        new tVFieldsDescr(model, nullptr, place.tag, (view + "    1").c_str(), (view + "99999").c_str()));
    range->RenumberField(place.field);
  }
}

}  // namespace

tViewMerge::tViewMerge(tModelCompare* compare, tMergeSteps* steps, tMergeLog* log)
    : compare_(compare), steps_(steps), log_(log) {}

void tViewMerge::Install(tMergeRoutines& routines) {
  // The routine captures this object by pointer, so the object must live as long as the routines
  // can still be called.
  routines.view = [this](tModelCompareObject* object) { Merge(object); };
}

void tViewMerge::Merge(tModelCompareObject* object) {
  if (object == nullptr || object->action == kCompareIgnore) return;
  tDataModel* currentModel = compare_->CurrentModel();
  tDataModel* comparedModel = compare_->ComparedModel();
  tRef<tDescriptor> current = view_of(currentModel, object->currentId);
  tRef<tDescriptor> compared = view_of(comparedModel, object->comparedId);
  if (!current && !compared) return;
  // A modified view needs both sides; an added or deleted one has just one, which the test above
  // already lets through.
  if (object->status == kCompareModified && (!current || !compared)) return;

  // The removal is logged while the view's name can still be read, and the comparison is marked as
  // changed only when DeleteView reports success.
  const auto remove = [&](tDataModel* model, tDescriptor* view) {
    const int32_t id = field_long(view, "IDENTIFIER");
    steps_->LogRemoving(object, field_text(view, "V_NAME"), name_of(compare_, model));
    tEntityLogViewsDescr* views = model->GetLogViewsDescr();
    if (views != nullptr && views->DeleteView(id)) compare_->SetChanged(true);
  };
  const tMergeChange change = merge_change(object);
  if (change != tMergeChange::kModify) {
    // Each callback is told whether the current model is the one to act on. Adding takes its
    // source from the opposite side: toCurrent copies the compared view into the current model,
    // while fromCurrent deletes the current model's own view. A side that has no view is passed
    // over.
    run_merge_change(
        change,
        [&](bool toCurrent) {
          if (tDescriptor* source = toCurrent ? compared.Get() : current.Get())
            AddView(source, toCurrent ? comparedModel : currentModel,
                    toCurrent ? currentModel : comparedModel);
        },
        [&](bool fromCurrent) {
          if (tDescriptor* view = fromCurrent ? current.Get() : compared.Get())
            remove(fromCurrent ? currentModel : comparedModel, view);
        },
        [] {});
    return;
  }

  // From here both views exist. Every action other than kCompareApplyToCompared brings the current
  // model in line with the compared one.
  const bool toCompared = object->action == kCompareApplyToCompared;
  tDataModel* targetModel = toCompared ? comparedModel : currentModel;
  tDataModel* sourceModel = toCompared ? currentModel : comparedModel;
  tDescriptor* source = toCompared ? current.Get() : compared.Get();
  tDescriptor* target = toCompared ? compared.Get() : current.Get();
  const int32_t targetId = field_long(target, "IDENTIFIER");
  tString currentValue;
  tString comparedValue;
  if (object->GetProperty("NUMBER", currentValue, comparedValue)) {
    // The move changes NUMBER through the table set, not through this descriptor, so the
    // descriptor is flushed before the move and fetched afresh after it. The later property writes
    // then start from the moved record.
    target->Flush();
    // The value comes from the source side as text: with "3" the view goes to the third place, and
    // text that reads as less than 1 moves nothing.
    move_to(targetModel, targetId, tSubStr(toCompared ? currentValue : comparedValue).ToLong());
    (toCompared ? compared : current).Reset(targetModel->GetLogViewById(targetId));
    target = (toCompared ? compared : current).Get();
    if (target == nullptr) return;
  }
  // The SQL of an automatic view is made from its elements: a compared statement is never
  // written into one; the definition below is re-applied instead.
  const tString targetSql = field_text(target, "SQL");
  steps_->CopyComparedProperties(object, current.Get(), compared.Get());
  // The statement saved above is put back if the property copy replaced it. The source's flag
  // decides here, and the comparison spares a write when the text is unchanged.
  if (is_auto_sql(source) && !(field_text(target, "SQL") == targetSql))
    put_field_text(target, "SQL", targetSql);
  // Each side's own view set goes along with its descriptor, since the new name has to fit among
  // the views of the model that receives it.
  steps_->RenameObject(object, current.Get(), compared.Get(), currentModel->GetLogViewsDescr(),
                       comparedModel->GetLogViewsDescr(), "V_NAME");
  struct tReference {
    const char* field;
    tTableDescr* targets;
  };
  // Both fields hold identifiers, which mean something only within their own model. The compared
  // value is therefore matched against the target's own containers and connections, and only when
  // the comparison lists that field.
  const tReference references[] = {{"I_DBC", targetModel->GetDbcsDescr()},
                                   {"I_CONNECT", targetModel->GetConnectionsDescr()}};
  for (const tReference& reference : references)
    if (object->GetProperty(reference.field, currentValue, comparedValue))
      steps_->MapReference(reference.field, toCompared ? currentValue : comparedValue, target,
                           reference.targets, object, source, name_of(compare_, targetModel), false);
  // Both views are written out before the columns and the definition are merged, because those
  // steps open their own sets and descriptors on the same records.
  current->Flush();
  compared->Flush();
  // Columns go before the definition because ApplyViewDefinition matches them by name: a target
  // column just renamed from A to B is found as B there, instead of being deleted and added again.
  // Positions run from 1 up to and including Count.
  if (pModelCompareObject_tCollect* fields = object->MemberList(1)) {
    for (int32_t position = 1; position <= fields->Count(); ++position)
      MergeViewField(fields->At(position), object);
  }
  if (object->GetProperty("SQL", currentValue, comparedValue)) {
    // Both descriptors are fetched again after the column merge. If either view can no longer be
    // found, the definition is left alone.
    current.Reset(currentModel->GetLogViewById(object->currentId));
    compared.Reset(comparedModel->GetLogViewById(object->comparedId));
    if (current && compared)
      ApplyViewDefinition(toCompared ? current.Get() : compared.Get(),
                          toCompared ? compared.Get() : current.Get(), sourceModel, targetModel);
  }
  compare_->SetChanged(true);
  // The agent is told last, when the view's properties, columns and definition have all been
  // written. A model may have no agent.
  if (tDataModelAgent* agent = targetModel->GetAgent()) agent->OnViewChanged(targetId);
}

void tViewMerge::MergeViewField(tModelCompareObject* field, tModelCompareObject* view) {
  if (field == nullptr || view == nullptr) return;
  if (merge_keeps_ignore(field)) return;
  // The column follows the direction chosen for its view, whatever its own action was, unless
  // merge_keeps_ignore has already held it back above.
  field->action = view->action;
  tDataModel* currentModel = compare_->CurrentModel();
  tDataModel* comparedModel = compare_->ComparedModel();
  tRef<tVFieldsDescr> currentSet(currentModel->NewViewFieldsDescr(view->currentId, nullptr));
  tRef<tVFieldsDescr> comparedSet(comparedModel->NewViewFieldsDescr(view->comparedId, nullptr));
  tRef<tDescriptor> current;
  tRef<tDescriptor> compared;
  // An identifier below 1 means the column is missing on that side. The reference then stays empty
  // and the test below ends the merge of this column.
  if (field->currentId >= 1) current.Reset(currentModel->GetVFieldById(field->currentId));
  if (field->comparedId >= 1) compared.Reset(comparedModel->GetVFieldById(field->comparedId));
  // Added and deleted columns come over with the definition when the view's SQL differs.
  if (field->status != kCompareModified || !current || !compared || !currentSet || !comparedSet) return;
  steps_->CopyComparedProperties(field, current.Get(), compared.Get());
  // The rename gets the column set of each side, so the name is judged among the columns of that
  // view and not of the whole model.
  steps_->RenameObject(field, current.Get(), compared.Get(), currentSet.Get(), comparedSet.Get(), "NAME");
  current->Flush();
  compared->Flush();
}

void tViewMerge::AddView(tDescriptor* sourceView, tDataModel* sourceModel, tDataModel* targetModel) {
  if (sourceView == nullptr || sourceModel == nullptr || targetModel == nullptr) return;
  const tString targetName = name_of(compare_, targetModel);
  const tString viewName = field_text(sourceView, "V_NAME");
  tString line;
  // Zero means the source view has no base entity. Such a view is still added, but without
  // columns.
  int32_t baseEntity = 0;
  if (const int32_t sourceBase = field_long(sourceView, "I_ENTITY"); sourceBase >= 1) {
    tRef<tDescriptor> entity(sourceModel->GetEntityById(sourceBase));
    // FindEntity answers with a record number in the target's entity set, not with an identifier,
    // so the partner's IDENTIFIER is read from that record.
    const int32_t record = entity ? compare_->FindEntity(sourceModel, entity.Get(), targetModel) : -1;
    if (record > 0) {
      tRef<tDescriptor> partner(targetModel->GetEntitiesDescr()->GetItem(record));
      baseEntity = field_long(partner.Get(), "IDENTIFIER");
    }
    // Without a partner for the base entity the view is reported and given up before anything is
    // appended, so the target model stays unchanged.
    if (baseEntity <= 0) {
      log_->Write(format_res_string(line, kIdsEntityNotFound, viewName.Str(), targetName.Str(),
                                    field_text(entity.Get(), "NAME").Str()),
                  true);
      return;
    }
  }
  tEntityLogViewsDescr* views = targetModel->GetLogViewsDescr();
  if (views == nullptr) return;
  const int32_t record = views->Append();
  if (record <= 0) return;
  // The record number serves only to reach the new view once. After that the identifier is used,
  // since it still names the view when records are moved.
  int32_t viewId = 0;
  {
    // This scope releases the new view's descriptor, already flushed, before move_to renumbers the
    // views.
    tRef<tDescriptor> added(views->GetItem(record));
    if (!added) return;
    viewId = field_long(added.Get(), "IDENTIFIER");
    if (baseEntity > 0) put_field_long(added.Get(), "I_ENTITY", baseEntity);
    added->Flush();
  }
  // The new view takes the source's place and the others shift around it. A source NUMBER below 1
  // leaves it where Append put it.
  move_to(targetModel, viewId, field_long(sourceView, "NUMBER"));
  tRef<tDescriptor> added(targetModel->GetLogViewById(viewId));
  if (!added) return;
  log_->Write(format_res_string(line, kIdsAdding, tString(tResStr(tResID(kIdsKindView))).Str(),
                                viewName.Str(), targetName.Str()),
              false);
  const bool sameDbms = compare_->SameDbms();
  // The statement of an automatic view is made from its elements, never copied.
  copy_keeping(steps_, targetModel, sourceView, added.Get(), sameDbms, {"I_CONNECT", "I_DBC", "SQL"});
  // The name is written after the attribute copy, so the fitted form is what stays. The view
  // itself goes along to FitName because it already belongs to the set being searched.
  put_field_text(added.Get(), "V_NAME",
                 steps_->FitName(viewName, views, model_dbms(targetModel), added.Get()));
  // Both flags are tested: the statement is copied only when neither the source nor the new view
  // is automatic.
  if (!is_auto_sql(sourceView) && !is_auto_sql(added.Get()))
    put_field_text(added.Get(), "SQL", field_text(sourceView, "SQL"));
  steps_->MapNewReference("I_CONNECT", sourceView, sourceModel->GetConnectionsDescr(), added.Get(),
                          targetModel->GetConnectionsDescr(), false);
  // Unless both models are VFP, I_DBC keeps the value the new record had before the copy.
  if (is_vfp(sourceModel) && is_vfp(targetModel))
    steps_->MapNewReference("I_DBC", sourceView, sourceModel->GetDbcsDescr(), added.Get(),
                            targetModel->GetDbcsDescr(), false);
  for (const char* clause : {"WHERE", "HAVING", "UNION"})
    put_field_text(added.Get(), clause, field_text(sourceView, clause));
  // The clauses must be stored by now, because RebuildExpressions reads HAVING and WHERE from the
  // model by the view's identifier.
  added->Flush();
  compare_->SetChanged(true);
  // The translation of columns starts from the base entity, so a view without one is finished
  // here.
  if (baseEntity <= 0) return;

  // One translation serves all columns of the view: it remembers which entities and paths were
  // matched, and RebuildAllFields below depends on that memory.
  tViewTranslation translation(compare_, log_, sourceModel, targetModel, targetName);
  const int32_t sourceId = field_long(sourceView, "IDENTIFIER");
  tRef<tVFieldsDescr> sourceFields(sourceModel->NewViewFieldsDescr(sourceId, nullptr));
  tRef<tVFieldsDescr> targetFields(targetModel->NewViewFieldsDescr(viewId, nullptr));
  if (!sourceFields || !targetFields) return;
  // The walk over the source set is finished before the first column is translated, so nothing
  // done in the loop can disturb it.
  std::vector<int32_t> sourceRecords;
  for (int32_t at = sourceFields->First(); at > 0; at = sourceFields->Skip(at, 1))
    sourceRecords.push_back(at);
  for (const int32_t at : sourceRecords) {
    tRef<tDescriptor> from(sourceFields->GetItem(at));
    // Columns outside the three lists are not copied. RebuildExpressions deals with them later,
    // and only for the paths they come through.
    if (!from || !takes_part(from.Get())) continue;
    AddColumn(translation, from.Get(), targetFields.Get(), targetModel, sameDbms);
  }
  added.Reset(targetModel->GetLogViewById(viewId));
  if (!added) return;
  // This has to follow the column loop: before it, the translation knows no pairs and the list
  // would come out empty.
  put_field_text(added.Get(), "ALL_FIELDS",
                 translation.RebuildAllFields(field_text(sourceView, "ALL_FIELDS")));
  added->Flush();
  added.Reset(nullptr);
  // The copied places can have gaps where a column was refused: 1, 2, 4 becomes 1, 2, 3. The
  // view's descriptor is released first and fetched again afterwards.
  renumber_places(targetModel, viewId);
  added.Reset(targetModel->GetLogViewById(viewId));
  if (added && is_auto_sql(added.Get())) {
    // The descriptor is let go while RebuildExpressions updates the view under its identifier,
    // then fetched anew to take JOINS_TYPE.
    added.Reset(nullptr);
    RebuildExpressions(translation, sourceFields.Get(), targetModel, viewId);
    added.Reset(targetModel->GetLogViewById(viewId));
    if (added) {
      put_field_text(added.Get(), "JOINS_TYPE", field_text(sourceView, "JOINS_TYPE"));
      added->Flush();
    }
  }
  // The notice names the base entity, not the new view.
  if (tDataModelAgent* agent = targetModel->GetAgent()) agent->OnEntityChanged(baseEntity);
}

int32_t tViewMerge::AddColumn(tViewTranslation& translation, tDescriptor* sourceColumn,
                              tVFieldsDescr* targetFields, tDataModel* targetModel, bool sameDbms) {
  const int32_t record = targetFields->Append();
  if (record <= 0) return 0;
  tRef<tDescriptor> column(targetFields->GetItem(record));
  if (!column) return 0;
  // The identifier is read now because the translation below may delete the column again.
  const int32_t columnId = field_long(column.Get(), "IDENTIFIER");
  steps_->CopyRecordAttributes(targetModel, sourceColumn, column.Get(), sameDbms, true, true);
  // As with the view, the name is fitted after the copy, so a name the target cannot take as it is
  // does not come back.
  put_field_text(
      column.Get(), "NAME",
      steps_->FitName(field_text(sourceColumn, "NAME"), targetFields, model_dbms(targetModel), column.Get()));
  // The last argument marks the column as new, which lets the translation remove it when its
  // entity, view or path has no match. The caller then gets 0 and must not count the column as
  // kept.
  return translation.TranslateViewField(sourceColumn, column.Get(), targetFields, true) ? columnId : 0;
}

void tViewMerge::ApplyViewDefinition(tDescriptor* sourceView, tDescriptor* targetView,
                                     tDataModel* sourceModel, tDataModel* targetModel) {
  if (sourceView == nullptr || targetView == nullptr || sourceModel == nullptr || targetModel == nullptr)
    return;
  const tString targetName = name_of(compare_, targetModel);
  const tString caption = tResStr(tResID(kIdsKindView));
  tString line;
  log_->Write(format_res_string(line, kIdsModify, caption.Str(), field_text(targetView, "V_NAME").Str(),
                                tString(compare_attribute_title(caption, "SQL")).Str(), targetName.Str()),
              false);
  const int32_t viewId = field_long(targetView, "IDENTIFIER");
  const bool sourceAuto = is_auto_sql(sourceView);
  // There are three cases. An automatic view with a base entity needs that entity's partner in the
  // target; one that is not automatic gets the statement itself; an automatic one without a base
  // entity changes neither I_ENTITY nor SQL.
  if (const int32_t sourceBase = field_long(sourceView, "I_ENTITY"); sourceAuto && sourceBase > 0) {
    tRef<tDescriptor> entity(sourceModel->GetEntityById(sourceBase));
    const int32_t record = entity ? compare_->FindEntity(sourceModel, entity.Get(), targetModel) : -1;
    int32_t baseEntity = 0;
    if (record > 0) {
      tRef<tDescriptor> partner(targetModel->GetEntitiesDescr()->GetItem(record));
      baseEntity = field_long(partner.Get(), "IDENTIFIER");
    }
    // A missing partner ends the work before any column, clause or flag of the target is touched.
    if (baseEntity <= 0) {
      log_->Write(format_res_string(line, kIdsEntityNotFound, field_text(sourceView, "V_NAME").Str(),
                                    targetName.Str(), field_text(entity.Get(), "NAME").Str()),
                  true);
      return;
    }
    put_field_long(targetView, "I_ENTITY", baseEntity);
  } else if (!sourceAuto) {
    put_field_text(targetView, "SQL", field_text(sourceView, "SQL"));
  }
  // The base entity or statement is stored before the column sets are opened and the view is
  // fetched again by identifier.
  targetView->Flush();

  const bool sameDbms = compare_->SameDbms();
  tViewTranslation translation(compare_, log_, sourceModel, targetModel, targetName);
  tRef<tVFieldsDescr> sourceFields(
      sourceModel->NewViewFieldsDescr(field_long(sourceView, "IDENTIFIER"), nullptr));
  tRef<tVFieldsDescr> targetFields(targetModel->NewViewFieldsDescr(viewId, nullptr));
  if (!sourceFields || !targetFields) return;
  std::vector<int32_t> sourceRecords;
  for (int32_t at = sourceFields->First(); at > 0; at = sourceFields->Skip(at, 1))
    sourceRecords.push_back(at);
  // Identifiers are kept rather than record numbers, since the deletions below are decided after
  // columns have been added and changed.
  std::vector<int32_t> kept;
  for (const int32_t at : sourceRecords) {
    tRef<tDescriptor> from(sourceFields->GetItem(at));
    if (!from || !takes_part(from.Get())) continue;
    // A selected column is matched by name among the selected ones, an ordered one among the
    // ordered ones, any other among the grouped ones.
    const char* role = field_long(from.Get(), "NUMBER") != 0 ? "NUMBER"
                       : field_long(from.Get(), "ORDER") > 0 ? "ORDER"
                                                             : "GROUP";
    // With NUMBER 0, ORDER 2 and GROUP 1 the role is "ORDER", so a selected target column of the
    // same name is not taken for it. NUMBER outranks ORDER, and ORDER outranks GROUP.
    const int32_t found = targetFields->SeekActiveName(field_text(from.Get(), "NAME"), role);
    if (found <= 0) {
      const int32_t columnId = AddColumn(translation, from.Get(), targetFields.Get(), targetModel, sameDbms);
      // A column that the translation removed again comes back as 0 and is not recorded.
      if (columnId > 0) kept.push_back(columnId);
    } else {
      tRef<tDescriptor> column(targetFields->GetItem(found));
      if (!column) continue;
      // The match is recorded before the translation, so an existing column survives even when one
      // of its references finds no partner in the target.
      kept.push_back(field_long(column.Get(), "IDENTIFIER"));
      steps_->CopyRecordAttributes(targetModel, from.Get(), column.Get(), sameDbms, true, true);
      translation.TranslateViewField(from.Get(), column.Get(), targetFields.Get(), false);
    }
  }
  // The columns the source view does not have go; collected first, since each deletion renumbers
  // the places that order the set.
  std::vector<int32_t> doomed;
  for (int32_t at = targetFields->First(); at > 0; at = targetFields->Skip(at, 1)) {
    tRef<tDescriptor> column(targetFields->GetItem(at));
    if (!column) continue;
    const int32_t columnId = field_long(column.Get(), "IDENTIFIER");
    // A column outside every list goes in any case. For an automatic view the expression elements
    // are worked out anew at the end, from its clauses and column expressions.
    if (!takes_part(column.Get()) || std::find(kept.begin(), kept.end(), columnId) == kept.end())
      doomed.push_back(columnId);
  }
  for (const int32_t columnId : doomed) {
    // The record is looked up afresh for each deletion, because an earlier one may have changed
    // the set.
    const int32_t at = column_record(targetFields.Get(), columnId);
    if (at > 0) targetFields->DeleteAt(at);
  }

  // The view is fetched again since its columns have changed since the caller's descriptor was
  // flushed.
  tRef<tDescriptor> target(targetModel->GetLogViewById(viewId));
  if (!target) return;
  put_field_text(target.Get(), "ALL_FIELDS",
                 translation.RebuildAllFields(field_text(sourceView, "ALL_FIELDS")));
  for (const char* clause : {"WHERE", "HAVING", "UNION"})
    put_field_text(target.Get(), clause, field_text(sourceView, clause));
  put_field_text(target.Get(), "JOINS_TYPE", field_text(sourceView, "JOINS_TYPE"));
  // The flag is written only when its meaning differs: with "" in the source and "T" in the target
  // both are automatic, and "T" stays.
  if (is_auto_sql(target.Get()) != sourceAuto)
    put_field_text(target.Get(), "AUTO_SQL", sourceAuto ? "T" : "F");
  target->Flush();
  // The flag is read before the descriptor is released, as it is still needed after the
  // renumbering.
  const bool targetAuto = is_auto_sql(target.Get());
  target.Reset(nullptr);
  renumber_places(targetModel, viewId);
  if (targetAuto) RebuildExpressions(translation, sourceFields.Get(), targetModel, viewId);
  compare_->SetChanged(true);
}

void tViewMerge::RebuildExpressions(tViewTranslation& translation, tVFieldsDescr* sourceFields,
                                    tDataModel* targetModel, int32_t viewId) {
  // The paths that columns outside the lists come through are made in the target, so that the
  // expressions naming them find them there.
  for (int32_t at = sourceFields->First(); at > 0; at = sourceFields->Skip(at, 1)) {
    tRef<tDescriptor> column(sourceFields->GetItem(at));
    // Only columns that come through a path and stand in no list are of interest; the paths of the
    // listed ones were made when those columns were translated.
    if (!column || takes_part(column.Get()) || field_long(column.Get(), "I_PATH") <= 0) continue;
    // TranslatePath is called for its effect of finding or making the path. Both results and a
    // failure are dropped, since no target column is written here.
    int32_t fieldId = 0;
    int32_t pathId = 0;
    translation.TranslatePath(column.Get(), fieldId, pathId);
  }
  tRef<tDescriptor> view(targetModel->GetLogViewById(viewId));
  if (!view) return;
  const tString having = field_text(view.Get(), "HAVING");
  const tString where = field_text(view.Get(), "WHERE");
  // The clause texts are copies, so the descriptor can go before the view object works on the same
  // view.
  view.Reset(nullptr);
  tRef<tLogView> logical;
  // The view object is built on first use and then shared, so a view without clauses and
  // expressions never pays for it. A failed build leaves the reference empty, and callers must
  // test the result.
  const auto built = [&]() -> tLogView* {
    if (!logical) {
      logical.Reset(new_log_view());
      if (logical && !logical->Build(viewId, targetModel, nullptr, true)) logical.Reset(nullptr);
    }
    return logical.Get();
  };
  const std::pair<const char*, const tString*> clauses[] = {{"HAVING", &having}, {"WHERE", &where}};
  for (const auto& [flag, text] : clauses) {
    if (text->IsEmpty() || built() == nullptr) continue;
    // The two calls belong together: the update gets no clause text, only the flag, so it relies
    // on what the line before has collected.
    logical->CollectExpressionColumns(*text);
    logical->UpdateFlagFields(flag);
  }
  // The column set is opened only after the clauses are done, so that it reads the columns as that
  // step left them.
  tRef<tVFieldsDescr> columns(targetModel->NewViewFieldsDescr(viewId, nullptr));
  if (!columns) return;
  // Identifiers and texts are gathered first, so the walk is over before UpdateViewFields starts
  // changing the view's columns.
  std::vector<std::pair<int32_t, tString>> expressions;
  for (int32_t at = columns->First(); at > 0; at = columns->Skip(at, 1)) {
    tRef<tDescriptor> column(columns->GetItem(at));
    if (!column) continue;
    const tString expression = field_text(column.Get(), "EXPR");
    if (!expression.IsEmpty()) expressions.emplace_back(field_long(column.Get(), "IDENTIFIER"), expression);
  }
  for (const auto& [columnId, expression] : expressions) {
    // If the view object cannot be built there is nothing to update with, so the loop ends instead
    // of trying for each expression.
    if (built() == nullptr) break;
    logical->CollectExpressionColumns(expression);
    logical->UpdateViewFields("FIELD_EXPR", columnId);
  }
}
