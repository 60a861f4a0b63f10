#include "sync/script/table_alter.h"

#include "dictionary/core/relation_descr.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "resources/res_ids.h"
#include "sync/script/script_writer.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"

namespace {

bool same(const tStr& text, uint32_t id) {
  return tString(text) == tStr(tResStr(id));
}

// The name templates see for a node: its database name, or its model name when it has none.
tTmpStr object_name_of(tSyncObject* node) {
  return node->databaseName.IsEmpty() ? tTmpStr(node->name) : tTmpStr(node->databaseName);
}

}  // namespace

bool ddl_row_builds_foreign_keys(tDataModel* model, const tStr& object, const tStr& type,
                                 const tStr& property) {
  tTableDescr* table = model != nullptr ? model->GetDdlsDescr() : nullptr;
  if (table == nullptr || table->ClassId() != tDdlsDescr::kClassId) return false;
  auto* ddls = static_cast<tDdlsDescr*>(table);
  const int32_t record = ddls->FindTemplate(object, type, property, "");
  if (record <= 0) return false;
  tRef<tDdlDescr> row(static_cast<tDdlDescr*>(ddls->GetItem(record)));
  return row && row->IsBuildFk();
}

void report_unaltered_properties(tDataModel* model, tSyncTemplates* templates, const tStr& keyword,
                                 const tSyncObject* node, const tStr& table) {
  constexpr uint32_t kIdsUnalteredMember = 40483;  // "%s %s of the table %s: %s differs, and no template …"
  constexpr uint32_t kIdsUnalteredObject = 40484;  // "%s %s: %s differs, and no template of %s …"
  if (model == nullptr || templates == nullptr || node == nullptr) return;
  tString properties;
  for (const tString& property : node->properties) {
    if (!tString(tString(templates->Code(keyword, tResStr(IDS_DDL_MODIFY), property)).Trim()).IsEmpty())
      continue;
    if (!properties.IsEmpty()) properties += ", ";
    properties += property;
  }
  if (properties.IsEmpty()) return;
  const tString dbms = model->GetSetting("DBMS");
  tString text;
  if (tString(table).IsEmpty())
    format_res_string(text, kIdsUnalteredObject, node->kind.Str(), node->name.Str(), properties.Str(),
                      dbms.Str());
  else
    format_res_string(text, kIdsUnalteredMember, node->kind.Str(), node->name.Str(), tString(table).Str(),
                      properties.Str(), dbms.Str());
  message_line(text);
}

tTableAlter::tTableAlter(tTableAlterHost& host) : host_(host) {}

bool tTableAlter::Run(const tStr& object, const tStr& type, const tStr& property) {
  const bool ran = host_.RunSection(object, type, property);
  outcome_ = outcome_ && ran;
  return ran;
}

void tTableAlter::BeginTableAlter(tSyncEntity* table) {
  tSyncSession* session = host_.Session();
  if (session->alterBegun) return;
  // The section opens the table's alteration: it sees the table, not the member whose step
  // opened it (an ALTER TABLE naming a column would alter another table or none).
  tDataModel* model = host_.Model();
  const int32_t previous = model->CurrentObject;
  const tString previousName = model->CurrentObjectName;
  const tString previousOwner = model->CurrentObjectOwner;
  model->CurrentObject = table->objectId;
  model->CurrentObjectName = object_name_of(table);
  model->CurrentObjectOwner = table->owner;
  // Reported by the host when it fails; the alteration's outcome does not depend on it.
  (void)host_.RunSection(tResStr(IDS_DDL_TABLE), tResStr(IDS_DDL_ALTER_BEGIN), "");
  model->CurrentObject = previous;
  model->CurrentObjectName = previousName;
  model->CurrentObjectOwner = previousOwner;
  session->alterBegun = true;
}

void tTableAlter::RebuildKeysIfNeeded(tSyncEntity* table, const tStr& object, const tStr& type,
                                      const tStr& property) {
  if (table->keysRebuilt) return;
  if (!host_.BuildsForeignKeys(object, type, property)) return;
  host_.QueueTableRelations(table->objectId, true);
  table->keysRebuilt = true;
}

bool tTableAlter::MayDropForeignKey(tSyncObject* member) {
  if (!same(kind_template_keyword(member->kind), IDS_DDL_FK)) return true;
  tDataModel* model = host_.Model();
  tRef<tDescriptor> record(model->GetRelationById(member->objectId));
  if (!record) return true;
  const int32_t parentId = static_cast<tRelationDescr*>(record.Get())->GetParentId();
  tSyncSession* session = host_.Session();
  tOdbcSync* tree = session->Tree();
  if (tree == nullptr) return true;
  for (int32_t position = 1; position <= tree->ChildCount(); ++position) {
    tSyncObject* node = tree->Child(position);
    if (node == nullptr || node->objectId != parentId) continue;
    if (!same(node->kind, IDS_SYNC_KIND_ENTITY)) continue;
    const int32_t action = session->Action(position);
    if (action == Copy) return false;
    if (static_cast<tSyncEntity*>(node)->keysRebuilt && action != Ignore) return false;
  }
  return true;
}

void tTableAlter::SetMemberContext(tSyncEntity* table, tSyncObject* member, const tStr& keyword) {
  tDataModel* model = host_.Model();
  model->CurrentObject = member->objectId;
  model->CurrentObjectName = object_name_of(member);
  model->DropData = member->dropData;
  model->CurrentObjectOwner = member->owner.IsEmpty() ? table->owner : member->owner;
  BeginTableAlter(table);
  if (same(keyword, IDS_DDL_TRIGGER)) model->CurrentTrigger = member->objectId;
}

bool tTableAlter::FirstPass(tSyncEntity* table) {
  tSyncTemplates* templates = host_.Session()->Templates();
  // Foreign keys go first: a server refuses to drop an index or key that a foreign key of the
  // table still uses (and keeps one for every foreign key), whatever order the tree lists them in.
  for (const bool keys : {true, false})
    for (int32_t position = 1; position <= table->ChildCount(); ++position) {
      tSyncObject* member = table->Child(position);
      if (member == nullptr || same(member->kind, IDS_SYNC_KIND_FIELD)) continue;
      if (same(member->kind, IDS_SYNC_KIND_FK) != keys) continue;
      if (!FirstPassMember(table, member, templates)) return false;
    }
  return true;
}

bool tTableAlter::FirstPassMember(tSyncEntity* table, tSyncObject* member, tSyncTemplates* templates) {
  const tString keyword = kind_template_keyword(member->kind);
  SetMemberContext(table, member, keyword);
  if (member->status == NotInModel) {
    if (MayDropForeignKey(member)) Run(keyword, tResStr(IDS_DDL_DROP), "");
    member->passStatus = SameInDb;  // nothing left for the second pass
  } else if (member->status == DiffersInDb && member->implementation == 1 &&
             tString(templates->Code(keyword, tResStr(IDS_DDL_DROP_CREATE), "")).IsEmpty()) {
    if (MayDropForeignKey(member)) Run(keyword, tResStr(IDS_DDL_DROP), "");
    member->passStatus = NotInDb;  // the second pass creates it anew
  }
  if (outcome_) RebuildKeysIfNeeded(table, keyword, status_template_action(member->status), "");
  return outcome_;
}

bool tTableAlter::SecondPass(tSyncEntity* table) {
  tSyncSession* session = host_.Session();
  tSyncTemplates* templates = session->Templates();
  for (int32_t position = 1; position <= table->ChildCount(); ++position) {
    tSyncObject* member = table->Child(position);
    if (member == nullptr) continue;
    const tString keyword = kind_template_keyword(member->kind);
    SetMemberContext(table, member, keyword);
    const int32_t status = member->passStatus >= 0 ? member->passStatus : member->status;
    member->passStatus = -1;
    const bool isKey = same(keyword, IDS_DDL_FK);
    const bool isTrigger = same(keyword, IDS_DDL_TRIGGER);
    const bool recreate = status == DiffersInDb && member->implementation == 1;
    bool deferTrigger = false;
    // A member written later by the writer (a foreign key, a trigger) or created now.
    auto create = [&] {
      if (isKey) return;
      if (isTrigger) {
        deferTrigger = true;
        return;
      }
      Run(keyword, tResStr(IDS_DDL_CREATE), "");
    };
    if (status == NotInDb) {
      create();
    } else if (status == NotInModel) {
      if (MayDropForeignKey(member)) Run(keyword, tResStr(IDS_DDL_DROP), "");
    } else if (recreate) {
      const tString code = templates->Code(keyword, tResStr(IDS_DDL_DROP_CREATE), "");
      if (!code.IsEmpty()) {
        outcome_ = host_.EvalSectionCode(code, keyword, tResStr(IDS_DDL_DROP_CREATE)) && outcome_;
      } else {
        if (MayDropForeignKey(member)) Run(keyword, tResStr(IDS_DDL_DROP), "");
        if (outcome_) create();
      }
    } else if (status == DiffersInDb) {
      report_unaltered_properties(host_.Model(), templates, keyword, member, table->name);
      if (Run(keyword, tResStr(IDS_DDL_ALTER_BEGIN), "")) {
        for (const tString& property : member->properties) {
          if (Run(keyword, tResStr(IDS_DDL_MODIFY), property))
            RebuildKeysIfNeeded(table, keyword, tResStr(IDS_DDL_MODIFY), property);
        }
        Run(keyword, tResStr(IDS_DDL_ALTER_END), "");
      }
    }
    if (!outcome_) return false;
    if (isKey && (status == NotInDb || recreate)) session->foreignKeyQueue.Push(member->objectId);
    if (deferTrigger) session->deferredTriggers.Push(member->objectId);
    if (status != DiffersInDb || recreate)
      RebuildKeysIfNeeded(table, keyword, status_template_action(status), "");
  }
  return true;
}

bool tTableAlter::WriteAlterTable(int32_t position) {
  tSyncSession* session = host_.Session();
  tOdbcSync* tree = session->Tree();
  tSyncObject* node = tree != nullptr ? tree->Child(position) : nullptr;
  if (node == nullptr || !same(node->kind, IDS_SYNC_KIND_ENTITY)) return false;
  auto* table = static_cast<tSyncEntity*>(node);
  tDataModel* model = host_.Model();
  model->CurrentObjectName = object_name_of(table);
  model->CurrentObject = table->objectId;
  model->CurrentObjectOwner = table->owner;
  outcome_ = true;

  const tTmpStr tableKeyword = tResStr(IDS_DDL_TABLE);
  const tTmpStr modify = tResStr(IDS_DDL_MODIFY);
  const tString nameProperty = "NAME";
  for (const tString& property : table->properties) {
    if (property == nameProperty && Run(tableKeyword, modify, property))
      RebuildKeysIfNeeded(table, tableKeyword, modify, property);
  }
  session->alterBegun = false;
  report_unaltered_properties(model, session->Templates(), tableKeyword, table, tStr());
  for (const tString& property : table->properties) {
    if (property == nameProperty) continue;
    BeginTableAlter(table);
    if (Run(tableKeyword, modify, property)) RebuildKeysIfNeeded(table, tableKeyword, modify, property);
  }
  model->CurrentObjectParentName = table->name;

  // A failing section anywhere before fails the script already; no member is touched after it.
  if (outcome_) FirstPass(table);
  if (outcome_) SecondPass(table);
  // A pass that stopped early leaves no override behind for the next generation over this tree.
  for (int32_t at = 1; at <= table->ChildCount(); ++at)
    if (tSyncObject* member = table->Child(at)) member->passStatus = -1;
  if (outcome_ && session->alterBegun) {
    // Closes the table's alteration: the table's name and owner, not the last member's.
    model->CurrentObject = table->objectId;
    model->CurrentObjectName = object_name_of(table);
    model->CurrentObjectOwner = table->owner;
    Run(tableKeyword, tResStr(IDS_DDL_ALTER_END), "");
  }
  return outcome_;
}

namespace {

// The script writer as the alteration's host.
class tWriterAlterHost : public tTableAlterHost {
 public:
  explicit tWriterAlterHost(tSyncScriptWriter& writer) : writer_(writer) {}
  tDataModel* Model() override { return writer_.Model(); }
  tSyncSession* Session() override { return writer_.Session(); }
  bool RunSection(const tStr& object, const tStr& type, const tStr& property) override {
    return writer_.RunSection(object, type, property);
  }
  bool EvalSectionCode(const tStr& code, const tStr& object, const tStr& type) override {
    return writer_.EvalCode(code, object, type);
  }
  void QueueTableRelations(int32_t entityId, bool withIncoming) override {
    writer_.QueueTableRelations(entityId, withIncoming);
  }
  bool BuildsForeignKeys(const tStr& object, const tStr& type, const tStr& property) override {
    return ddl_row_builds_foreign_keys(writer_.Model(), object, type, property);
  }

 private:
  tSyncScriptWriter& writer_;
};

}  // namespace

bool tSyncScriptWriter::WriteAlterTable(int32_t position) {
  tWriterAlterHost host(*this);
  return tTableAlter(host).WriteAlterTable(position);
}
