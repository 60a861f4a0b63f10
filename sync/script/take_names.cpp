// SetDatabaseNamesOfTree: the identifiers of the synchronised objects gathered kind by kind and
// handed to the model's name check.

#include "sync/script/take_names.h"

#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/descriptor.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kFieldKeyword = 37300;  // "FIELD"

// One kind of the name check: its keyword, the column that holds its name, the descriptor over
// all records of the kind, whether it takes part and the identifiers gathered for it.
struct tNameKind {
  uint32_t keyword;
  const char* nameField;
  tTableDescr* records;
  bool optional;
  bool on = true;
  tNumList ids{true};

  tNameKind(uint32_t keywordId, const char* field, tTableDescr* table, bool isOptional)
      : keyword(keywordId), nameField(field), records(table), optional(isOptional) {}
};

}  // namespace

int32_t CollectMemberIds(tTableDescr* records, tNumList& ids) {
  if (records == nullptr) return 0;
  tRef<tTableDescr> hold(records);
  int32_t walked = 0;
  for (int32_t record = records->First(); record > 0; record = records->Skip(record, 1)) {
    tRef<tDescriptor> row(records->GetItem(record));
    if (!row) continue;
    ids.Push(field_long(row.Get(), "IDENTIFIER"));
    ++walked;
  }
  return walked;
}

void SetDatabaseNamesOfTree(tSyncSession& session, tOdbcObj* odbc) {
  tDataModel* model = session.params.model;
  tOdbcSync* tree = session.Tree();
  if (model == nullptr || tree == nullptr) return;
  const tString dbms = model->GetSetting("DBMS");
  tRef<tDataObjectsTypeDescr> types(new tDataObjectsTypeDescr(model, false));
  tRef<tProceduresDescr> procedures(new tProceduresDescr(model));
  tRef<tEntityLogViewsDescr> views(new tEntityLogViewsDescr(model));
  // In the order the check runs them; the first five always take part.
  std::vector<tNameKind> kinds;
  kinds.reserve(15);
  kinds.emplace_back(IDS_DDL_TABLE, "NAME", model->GetEntitiesDescr(), false);
  kinds.emplace_back(kFieldKeyword, "NAME", model->GetFieldsDescr(), false);
  kinds.emplace_back(IDS_DDL_INDEX, "NAME", model->GetIndexesDescr(), false);
  kinds.emplace_back(IDS_DDL_AK, "NAME", model->GetAlternatesDescr(), false);
  kinds.emplace_back(IDS_DDL_CONSTRAINT, "NAME", model->GetConstraintsDescr(), false);
  kinds.emplace_back(IDS_DDL_DOMAIN, "D_NAME", model->GetDomainsDescr(), true);
  kinds.emplace_back(IDS_DDL_RULE, "NAME", model->GetRulesDescr(), true);
  kinds.emplace_back(IDS_DDL_DEFAULT, "NAME", model->GetDefaultsDescr(), true);
  kinds.emplace_back(IDS_DDL_SEQUENCE, "NAME", model->GetSequencesDescr(), true);
  kinds.emplace_back(IDS_DDL_TABLE_SPACE, "NAME", model->GetTableSpacesDescr(), true);
  kinds.emplace_back(IDS_DDL_STORAGE, "NAME", model->GetStoragesDescr(), true);
  kinds.emplace_back(IDS_DDL_DATATYPE, "NAME", types.Get(), true);
  kinds.emplace_back(IDS_DDL_PROCEDURE, "NAME", procedures.Get(), true);
  kinds.emplace_back(IDS_DDL_VIEW, "V_NAME", views.Get(), true);
  kinds.emplace_back(IDS_DDL_TRIGGER, "NAME", model->GetEntTriggersDescr(), true);
  for (tNameKind& kind : kinds)
    if (kind.optional)
      kind.on =
          !model->GetDdlTemplate(dbms, tResStr(kind.keyword), tResStr(IDS_DDL_MODIFY), kind.nameField, "")
               .IsEmpty();
  tNameKind& entities = kinds[0];
  tNameKind& triggers = kinds.back();
  auto kind_of = [&kinds](const tString& keyword) -> tNameKind* {
    for (std::size_t index = 5; index + 1 < kinds.size(); ++index)
      if (keyword == tResStr(kinds[index].keyword)) return &kinds[index];
    return nullptr;
  };

  double total = 0;
  for (int32_t position = 1; position <= tree->ChildCount(); ++position) {
    if (session.Action(position) == Ignore) continue;
    tSyncObject* node = tree->Child(position);
    if (node == nullptr) continue;
    const tString keyword = kind_template_keyword(node->kind);
    if (keyword == tResStr(IDS_DDL_TABLE)) {
      const int32_t entity = node->objectId;
      entities.ids.Push(entity);
      // An entity the model lacks (identifier 0) has no members to check.
      if (entity <= 0) continue;
      total += CollectMemberIds(model->NewEntityFieldsDescr(entity), kinds[1].ids);
      total += CollectMemberIds(model->NewEntityIndexesDescr(entity), kinds[2].ids);
      total += CollectMemberIds(model->NewEntityAlternatesDescr(entity), kinds[3].ids);
      total += CollectMemberIds(model->NewEntityConstraintsDescr(entity), kinds[4].ids);
      if (triggers.on) total += CollectMemberIds(model->NewEntityTriggersDescr(entity), triggers.ids);
    } else if (tNameKind* kind = kind_of(keyword)) {
      kind->ids.Push(node->objectId);
    }
  }
  total += entities.ids.Count();
  for (std::size_t index = 5; index + 1 < kinds.size(); ++index)
    if (kinds[index].on) total += kinds[index].ids.Count();
  std::vector<tDataModel::tNamingKind> naming;
  for (tNameKind& kind : kinds)
    if (kind.on) naming.push_back({kind.records, kind.nameField, tResStr(kind.keyword), &kind.ids});
  model->SetDatabaseNamesOfKinds(odbc, naming, total);
}

tSetNamesRule set_names_rule(const tStr& setting) {
  const char letter = setting.IsEmpty() ? ' ' : setting.Str()[0];
  if (letter == 'A') return tSetNamesRule::Ask;
  if (letter == 'N') return tSetNamesRule::Never;
  return tSetNamesRule::Always;
}
