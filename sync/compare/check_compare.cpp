// tDataModel::CompareConstraints: the entity's check constraints against the checks the database
// reports for its table, each matched by NAME, else by physical name (without regard to case). A
// constraint without database check is NotInDb; a database check no constraint took is NotInModel;
// a matched pair gets one DiffersInDb child of the table node of kind "Check" carrying, in this
// order, the properties that differ:
//
//   NAME   under the model's case rule (database name = the check's name)
//   CODE   the conditions, after the system's CONSTRAINT COMPARE template of CODE (run only for a
//          model condition) and in normalised SQL form; the model value shown is the condition
//          as stored, the database value as the template left it
//   ...    the further attributes the system's templates know
//
// Constraints generated from the model's own rules (DLP_TYPE "C") take no part: a database check
// of such a name is NotInModel. A database check left over whose condition is the rule of one of
// the entity's fields is the one the create script made from that rule, and is no difference.

#include "sync/compare/check_compare.h"

#include <cstddef>
#include <string>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "foundation/descriptor.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/compare_frame.h"
#include "sync/sync_tree.h"

namespace {

tTmpStr trimmed(const tStr& text) {
  return tTmpStr(tString(tString(text).Trim()));
}

// The rules of the entity's fields as the create script writes them into the table (a CHECK
// without name per field with a rule: the bound rule's code, else the field's rule expression),
// trimmed, in field order; fields without rule give none.
std::vector<std::string> field_rules(tDataModel* model, int32_t entityId) {
  std::vector<std::string> rules;
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  if (!fields) return rules;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tDescriptor> field(fields->GetItem(record));
    if (!field) continue;
    tString rule;
    const int32_t ruleId = field_long(field.Get(), "I_RULE");
    if (ruleId > 0) {
      tRef<tCheckDescr> check(static_cast<tCheckDescr*>(model->GetCheckById(ruleId)));
      if (check) rule = check->GetCode();
    } else {
      rule = field_text(field.Get(), "RULE_EXP");
    }
    rule = trimmed(rule);
    if (!rule.IsEmpty()) rules.emplace_back(rule.Str());
  }
  return rules;
}

// Whether a field's rule and a database condition are the same after the COMPARE template and
// in normalised form.
bool same_condition(tDataModel* model, const tStr& kind, const tStr& rule, const tStr& condition) {
  tString compared(rule);
  tString database(condition);
  model->RunCompareTemplate(tResStr(IDS_DDL_CONSTRAINT), "CODE", kind, compared, database);
  return tString(tDataModel::NormalizeSqlText(compared)) == tStr(tDataModel::NormalizeSqlText(database));
}

}  // namespace

void compare_entity_constraints(tDataModel* model, int32_t entityId, tOdbcConstraintList* constraints,
                                tSyncEntity* tableNode) {
  if (model == nullptr || tableNode == nullptr) return;
  tRef<tOdbcConstraintList> noConstraints;
  if (constraints == nullptr) {
    noConstraints.Reset(new tOdbcConstraintList);
    constraints = noConstraints.Get();
  }
  // The COMPARE templates rely on the prepared engine; its clear script runs when this goes.
  tCompareEngine prepared(model, true);
  const tResStr kind(IDS_SYNC_KIND_CHECK);
  const tResStr objectKeyword(IDS_DDL_CONSTRAINT);
  // The matched checks are taken out of a copy, so the caller's list stays as it came.
  tRef<tOdbcConstraintList> left(new tOdbcConstraintList);
  for (int32_t position = 1; position <= constraints->Count(); ++position)
    left->Add(constraints->Item(position));

  tRef<tConstraintsDescr> checks(model->NewEntityConstraintsDescr(entityId));
  if (checks) {
    for (int32_t record = checks->First(); record > 0; record = checks->Skip(record, 1)) {
      tRef<tConstraintDescr> check(static_cast<tConstraintDescr*>(checks->GetItem(record)));
      if (!check || check->IsDlpTypeC()) continue;
      const int32_t id = check->GetIdentifier();
      model->CurrentObject = id;
      const tString name(trimmed(check->GetName()));
      int32_t position = left->FindByName(name);
      if (position == 0) position = left->FindByName(trimmed(check->GetPhysicalName()));
      if (position == 0) {
        tableNode->AddChild(kind, name, NotInDb, id, "", "", "", "");
        continue;
      }
      auto* found = static_cast<tOdbcConstraint*>(left->Item(position));
      if (model->NamesDiffer(name, found->Name))
        tableNode->AddChild(kind, name, DiffersInDb, id, "NAME", name, found->Name, found->Name);

      const tString modelText(trimmed(field_text(check->GetComponent(0), "CODE")));
      tString comparedText = modelText;
      tString databaseText(trimmed(found->Text));
      // A failing template leaves both texts as they were (the frame notes it once).
      if (!modelText.IsEmpty())
        model->RunCompareTemplate(objectKeyword, "CODE", kind, comparedText, databaseText);
      if (!(tString(tDataModel::NormalizeSqlText(comparedText)) ==
            tStr(tDataModel::NormalizeSqlText(databaseText))))
        tableNode->AddChild(kind, name, DiffersInDb, id, "CODE", modelText, databaseText, "");

      model->CompareAttributes(check->GetComponent(0), id, name, objectKeyword, kind, found->Options,
                               tableNode);
      if (tSyncObject* node = tableNode->Find(kind, name, DiffersInDb, id)) node->owner = tableNode->owner;
      left->RemoveAt(position);
    }
  }
  model->CurrentObject = 0;
  // Mended: the checks the create script makes from the fields' rules get names from the server
  // and belong to no model constraint; one is passed over when its condition is a field's rule
  // (one check per rule), so that a table made from the model shows no unknown checks.
  std::vector<std::string> rules = field_rules(model, entityId);
  for (int32_t position = 1; position <= left->Count(); ++position) {
    const tString condition(trimmed(static_cast<tOdbcConstraint*>(left->Item(position))->Text));
    size_t rule = 0;
    while (rule < rules.size() && !same_condition(model, kind, rules[rule].c_str(), condition)) ++rule;
    if (rule < rules.size()) {
      rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(rule));
      continue;
    }
    if (tSyncObject* node =
            tableNode->AddChild(kind, left->Item(position)->Name, NotInModel, 0, "", "", "", ""))
      node->owner = tableNode->owner;
  }
}

void tDataModel::CompareConstraints(const tStr& tableName, int32_t entityId, tOdbcObj* odbc,
                                    const tStr& connection, tSyncEntity* tableNode) {
  // A list the reader cannot give counts as an empty one: every compared constraint is NotInDb.
  tRef<tOdbcConstraintList> constraints(
      odbc != nullptr ? odbc->GetConstraints(tableName, connection, GetSetting("DBMS"), "") : nullptr);
  compare_entity_constraints(this, entityId, constraints.Get(), tableNode);
}
