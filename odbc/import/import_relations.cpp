#include "odbc/import/import_relations.h"

#include <set>
#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/path.h"
#include "odbc/import/import_common.h"
#include "odbc/import/import_text.h"
#include "odbc/odbc_items.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kReverseRelationship = 34204;  // "Reverse Engineering Relationship between %s to %s"
// "Foreign key %s of table %s: it refers to columns of %s other than its primary key; the model
// keeps no such relationship."
constexpr uint32_t kForeignKeyNotKept = 39653;
// "Cannot Reverse Engineer Relationship %s of Entity %s\r\n%s"
constexpr uint32_t kRelationshipLeftOut = 42901;

// The column part of a parent column name ("column" or "column.attribute..."), and the path.
void split_parent_column(const tStr& column, tString& name, tString& path) {
  const std::string text = column.Str();
  const size_t dot = text.find('.');
  if (dot == std::string::npos) {
    name = tString(column);
    path = tString();
    return;
  }
  name = tString(text.substr(0, dot).c_str());
  path = tString(text.substr(dot + 1).c_str());
}

// The entity of a catalog table: in attach mode the one attached through the connection with the
// table as its source, else (or when none is) the one named like the table without its owner.
int32_t find_entity(tDataModel* model, const tStr& table, const tStr& connection, bool attach) {
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  if (entities == nullptr) return 0;
  int32_t record = attach ? entities->FindAttached(connection, table) : -1;
  if (record <= 0) record = entities->FindName(upper_trimmed(tString(strip_owner_prefix(table))));
  if (record <= 0) return 0;
  tRef<tDescriptor> item(entities->GetItem(record));
  auto* entity = dynamic_cast<tEntityDescr*>(item.Get());
  return entity != nullptr ? entity->GetId() : 0;
}

// The field of the entity of that name (trimmed, upper-cased); null when none.
tFieldDescr* new_named_field(tEntityFieldsDescr* fields, const tStr& name) {
  const int32_t record = fields->FindName(upper_trimmed(name));
  if (record <= 0) return nullptr;
  return dynamic_cast<tFieldDescr*>(fields->GetItem(record));
}

bool is_entity_attached(tDataModel* model, int32_t entityId) {
  tRef<tEntityDescr> entity(new_entity_by_id(model, entityId));
  return entity && entity->IsAttached();
}

tTmpStr entity_name(tDataModel* model, int32_t entityId) {
  tRef<tEntityDescr> entity(new_entity_by_id(model, entityId));
  return entity ? entity->GetName() : tTmpStr("");
}

// The relationship's type when every pair names a field and every parent field is a key: "2"
// when every child field is a key too, else "1"; 0 when the foreign key cannot be imported.
char match_columns(tDataModel* model, int32_t parentId, int32_t childId, tOdbcRelation* relation) {
  tRef<tEntityFieldsDescr> parentFields(model->NewEntityFieldsDescr(parentId));
  tRef<tEntityFieldsDescr> childFields(model->NewEntityFieldsDescr(childId));
  if (!parentFields || !childFields) return 0;
  const int32_t pairs = relation->ParentColumns.Count();
  if (pairs == 0 || relation->ChildColumns.Count() != pairs) return 0;
  char type = '2';
  for (int32_t n = 1; n <= pairs; ++n) {
    tString column;
    tString path;
    split_parent_column(tStr(relation->ParentColumns.At(n)->Str()), column, path);
    tRef<tFieldDescr> parent(new_named_field(parentFields.Get(), column));
    tRef<tFieldDescr> child(new_named_field(childFields.Get(), tStr(relation->ChildColumns.At(n)->Str())));
    if (!parent || !child || !parent->IsKey()) return 0;
    if (!child->IsKey()) type = '1';
  }
  return type;
}

// Links every column pair of a new relationship: the existing child field to its parent field.
void link_columns(tDataModel* model, tRelationDescr* created, tOdbcRelation* relation) {
  auto* links = dynamic_cast<tUniFieldsDescr*>(model->GetUniFieldsDescr());
  tRef<tEntityFieldsDescr> parentFields(model->NewEntityFieldsDescr(created->GetParentId()));
  tRef<tEntityFieldsDescr> childFields(model->NewEntityFieldsDescr(created->GetChildId()));
  if (links == nullptr || !parentFields || !childFields) return;
  for (int32_t n = 1; n <= relation->ParentColumns.Count(); ++n) {
    tString column;
    tString path;
    split_parent_column(tStr(relation->ParentColumns.At(n)->Str()), column, path);
    tRef<tFieldDescr> parent(new_named_field(parentFields.Get(), column));
    tRef<tFieldDescr> child(new_named_field(childFields.Get(), tStr(relation->ChildColumns.At(n)->Str())));
    if (!parent || !child) continue;
    tString attributePath;
    if (!path.IsEmpty() && parent->IsObject()) {
      tRef<tDescriptor> type(model->GetDataObjectTypeById(parent->GetDomainId()));
      if (auto* objectType = dynamic_cast<tDataObjectTypeDescr*>(type.Get()))
        attributePath = tString(objectType->ResolveAttrPath(path));
    }
    links->AddLink(child.Get(), parent->GetId(), created->GetId(), attributePath);
  }
}

bool is_rule(char letter) {
  return letter != ' ' && letter != '\0';
}

void make_relationship(tDataModel* model, int32_t parentId, int32_t childId, char type,
                       tOdbcRelation* relation, int32_t percent, bool attach) {
  if (tDataModelAgent* agent = model->GetAgent()) {
    tString text;
    format_res_string(text, kReverseRelationship, entity_name(model, parentId), entity_name(model, childId));
    agent->StepProgress(text, percent);
  }
  tRef<tRelationDescr> created(new tRelationDescr(model, parentId, childId, type));
  // Create fills the meta-dictionary defaults itself and keeps the type asked for.
  if (!created->Create(false)) return;
  const char deleteRule[2] = {relation->DeleteRule, '\0'};
  const char updateRule[2] = {relation->UpdateRule, '\0'};
  if (is_rule(relation->DeleteRule)) put_field_text(created.Get(), "E_DEL_RULE", deleteRule);
  if (is_rule(relation->UpdateRule)) put_field_text(created.Get(), "E_UPD_RULE", updateRule);
  const tString name(relation->Name.Trim());
  if (!name.IsEmpty()) {
    put_field_text(created.Get(), "NAME", name);
    put_field_text(created.Get(), "TITLE", name);
  }
  put_field_text(created.Get(), "PH_NAME", name);
  if (attach) put_field_text(created.Get(), "INHERITED", "T");
  created->Flush();
  link_columns(model, created.Get(), relation);
  // The option text goes into the row itself: a commit of the relationship would re-derive its
  // type from the keys of the linked fields.
  tRef<tDescriptor> row(new_row_by_id(model, kSlotRelations, created->GetId()));
  if (row && !relation->Options.IsEmpty()) {
    apply_catalog_attributes(model, row.Get(), relation->Options);
    row->Flush();
  }
}

// A database rule replaces the model's rule of the event only when the model declares it.
void update_rule(tDataModel* model, tDescriptor* relation, const char* column, int32_t event, char letter) {
  if (!is_rule(letter)) return;
  const char current = field_letter(relation, column);
  if (!model->IsDeclarativeRule(event, current, true)) return;  // "I" counts as declarative
  const char text[2] = {letter, '\0'};
  put_field_text(relation, column, text);
}

// Written into the relationship's row: its type and links stay as they are (a commit of the
// relationship would re-derive the type from the keys of the linked fields).
void update_relationship(tDataModel* model, int32_t relationId, tOdbcRelation* relation) {
  tRef<tDescriptor> existing(new_row_by_id(model, kSlotRelations, relationId));
  if (!existing) return;
  if (tDataModelAgent* agent = model->GetAgent()) agent->OnRelationChanged(relationId);
  const tString name(relation->Name.Trim());
  if (!name.IsEmpty()) {
    const bool titleFollows =
        tString(field_text(existing.Get(), "TITLE")) == tStr(field_text(existing.Get(), "NAME"));
    put_field_text(existing.Get(), "NAME", name);
    if (titleFollows) put_field_text(existing.Get(), "TITLE", name);
  }
  put_field_text(existing.Get(), "PH_NAME", name);
  update_rule(model, existing.Get(), "E_DEL_RULE", 0, relation->DeleteRule);
  update_rule(model, existing.Get(), "E_UPD_RULE", 2, relation->UpdateRule);
  apply_catalog_attributes(model, existing.Get(), relation->Options);
  existing->Flush();
}

// ---- The integrity code the MYSQL family's script writes into triggers for the rules a
// declared foreign key cannot keep (set default on the parent's delete or update, no change of
// the child's key), read back as those rules.

std::string back_quoted(const std::string& name) {
  std::string quoted = "`";
  for (const char character : name) {
    quoted += character;
    if (character == '`') quoted += '`';
  }
  return quoted + "`";
}

// Cuts [start, end) out of the code with the blanks and line breaks before it; the rest trimmed.
void cut_block(std::string& code, std::size_t start, std::size_t end) {
  while (start > 0 && (code[start - 1] == ' ' || code[start - 1] == '\r' || code[start - 1] == '\n')) --start;
  code.erase(start, end - start);
  const std::size_t first = code.find_first_not_of(" \r\n");
  code = first == std::string::npos ? std::string() : code.substr(first);
}

// The block the script writes around an update of child rows (the counter of @dalvo_ri_action
// raised and lowered, on failure too) that holds the statement: [start, end) in the code.
bool child_update_block(const std::string& code, const std::string& statement, std::size_t& start,
                        std::size_t& end) {
  const std::size_t at = code.find(statement);
  if (at == std::string::npos) return false;
  const std::size_t handler = code.rfind("DECLARE EXIT HANDLER FOR SQLEXCEPTION", at);
  const std::size_t lowered = code.find("SET @dalvo_ri_action = @dalvo_ri_action - 1;", at);
  if (handler == std::string::npos || lowered == std::string::npos) return false;
  start = code.rfind("BEGIN", handler);
  const std::size_t close = code.find("END;", lowered);
  if (start == std::string::npos || close == std::string::npos) return false;
  end = close + 4;
  return true;
}

// The refusal the script writes for a child's key that may not change: [start, end) in the code.
bool key_change_block(const std::string& code, const std::string& text, std::size_t& start,
                      std::size_t& end) {
  const std::size_t at = code.find(text);
  if (at == std::string::npos || code.find("@dalvo_ri_action") == std::string::npos) return false;
  start = code.rfind("IF NOT (", at);
  const std::size_t close = code.find("END IF;", at);
  if (start == std::string::npos || close == std::string::npos) return false;
  end = close + 7;
  return true;
}

// The entity's triggers whose code holds the block `find` finds: the block goes, and the rule
// letter of its event is handed to `take`. A trigger left without code is the entity's automatic
// trigger of its event again, as the model made it, for the script to fill from the rules.
template <typename Find, typename Take>
void take_trigger_blocks(tDataModel* model, int32_t entityId, Find find, Take take) {
  // The records first: a trigger renamed below moves in the set's name order.
  std::vector<int32_t> records;
  {
    tRef<tEntTriggersDescr> set(model->NewEntityTriggersDescr(entityId));
    for (int32_t record = set ? set->First() : 0; record > 0; record = set->Skip(record, 1))
      records.push_back(record);
  }
  for (const int32_t record : records) {
    tRef<tEntTriggerDescr> trigger(new tEntTriggerDescr(model, record));
    tDescriptor* row = trigger->GetComponent(0);
    if (row == nullptr) continue;
    std::string code = field_text(row, "CODE").Str();
    std::size_t start = 0;
    std::size_t end = 0;
    if (!find(code, start, end)) continue;
    const std::string event = tString(upper_trimmed(field_text(row, "EVENT"))).Str();
    take(event);
    cut_block(code, start, end);
    put_field_text(row, "CODE", code.c_str());
    if (code.empty() && trigger->IsAutoTrigger()) {
      tString name;
      format_res_string(name, IDS_AUTO_TRIGGER_NAME, event.c_str(), entity_name(model, entityId));
      put_field_text(row, "NAME", name);
      put_field_text(row, "TITLE", name);
      put_field_text(row, "PH_NAME", "");
      put_field_text(row, "ACTION", "X");
    }
    row->Flush();
  }
}

void take_trigger_rules(tDataModel* model, int32_t parentId, int32_t childId, tOdbcRelation* relation) {
  const int32_t relationId = find_imported_relationship(model, parentId, childId, relation);
  tRef<tDescriptor> row(relationId > 0 ? new_row_by_id(model, kSlotRelations, relationId) : nullptr);
  if (!row || relation->ChildColumns.Count() == 0) return;
  bool taken = false;
  const auto rule = [&](const char* column, const char* letter) {
    put_field_text(row.Get(), column, letter);
    taken = true;
  };
  std::string sets;
  for (int32_t n = 1; n <= relation->ChildColumns.Count(); ++n) {
    const std::string column = back_quoted(import_text::trimmed(*relation->ChildColumns.At(n)));
    sets += (sets.empty() ? "" : ", ") + column + " = DEFAULT(" + column + ")";
  }
  const std::string child = entity_name(model, childId).Str();
  const std::string setDefault = "UPDATE " + back_quoted(child) + " SET " + sets + " WHERE ";
  take_trigger_blocks(
      model, parentId,
      [&](const std::string& code, std::size_t& start, std::size_t& end) {
        return child_update_block(code, setDefault, start, end);
      },
      [&](const std::string& event) {
        if (event.find('D') != std::string::npos) rule("E_DEL_RULE", "D");
        if (event.find('U') != std::string::npos) rule("E_UPD_RULE", "D");
      });
  const std::string noChange =
      "'" + import_text::trimmed(relation->Name) + ": the key of " + child + " may not change'";
  take_trigger_blocks(
      model, childId,
      [&](const std::string& code, std::size_t& start, std::size_t& end) {
        return key_change_block(code, noChange, start, end);
      },
      [&](const std::string& event) {
        if (event.find('U') != std::string::npos) rule("E_UPDC_RUL", "G");
      });
  // The model writes those rules' triggers again: by its own setting where that asks for RI
  // triggers already (as a relationship made in the program follows it), else by the
  // relationship's.
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  if (taken)
    put_field_text(row.Get(), "RI_TRIGGER", settings != nullptr && settings->IsTrigCode() ? "D" : "Y");
  row->Flush();
}

}  // namespace

int32_t find_imported_relationship(tDataModel* model, int32_t parentId, int32_t childId,
                                   tOdbcRelation* relation) {
  if (model == nullptr || relation == nullptr) return -1;
  std::set<std::string> wanted;
  for (int32_t n = 1; n <= relation->ChildColumns.Count(); ++n)
    wanted.insert(upper_trimmed(tStr(relation->ChildColumns.At(n)->Str())).Str());
  tRef<tRelationsDescr> relations(model->NewParentRelationsDescr(parentId));
  if (!relations) return -1;
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tDescriptor> item(relations->GetItem(record));
    auto* candidate = dynamic_cast<tRelationDescr*>(item.Get());
    if (candidate == nullptr || candidate->GetChildId() != childId) continue;
    std::set<std::string> linked;
    tRef<tUniFieldsDescr> links(model->NewRelationUniFieldsDescr(candidate->GetId()));
    for (int32_t link = links ? links->First() : -1; link > 0; link = links->Skip(link, 1)) {
      tRef<tDescriptor> row(links->GetItem(link));
      tRef<tDescriptor> field(model->GetFieldById(field_long(row.Get(), "I_FIELD")));
      if (field) linked.insert(upper_trimmed(tString(field_text(field.Get(), "NAME"))).Str());
    }
    bool all = true;
    for (const std::string& column : wanted) all = all && linked.count(column) > 0;
    if (all) return candidate->GetId();
  }
  return -1;
}

void import_relationship(tDataModel* model, tOdbcRelation* relation, int32_t percent, const tStr& connection,
                         bool attach, int32_t* exhausted) {
  if (model == nullptr || relation == nullptr) return;
  const int32_t parentId = find_entity(model, relation->ParentTable, connection, attach);
  if (parentId == 0) return;
  const int32_t childId = find_entity(model, relation->ChildTable, connection, attach);
  if (childId == 0) return;
  if (attach && (!is_entity_attached(model, parentId) || !is_entity_attached(model, childId))) return;
  const char type = match_columns(model, parentId, childId, relation);
  if (type == 0) {
    // A relationship of the model refers to its parent's key: a foreign key onto other columns
    // (a unique key) has no place in it.
    tString message;
    add_message_line(format_res_string(message, kForeignKeyNotKept, relation->Name,
                                       entity_name(model, childId), entity_name(model, parentId)));
    return;
  }
  const int32_t existing = find_imported_relationship(model, parentId, childId, relation);
  if (existing < 0 && !identifiers_left(model, ID_REL, 1)) {
    // Refused whole rather than with one warning box per key.
    tString message;
    add_message_line(format_res_string(message, kRelationshipLeftOut, relation->Name,
                                       entity_name(model, childId), identifier_limit_message(ID_REL)));
    if (exhausted != nullptr && *exhausted < 0) *exhausted = ID_REL;
  } else if (existing < 0) {
    make_relationship(model, parentId, childId, type, relation, percent, attach);
  } else
    update_relationship(model, existing, relation);
  if (!attach && is_mysql(model->GetSetting("DBMS"))) take_trigger_rules(model, parentId, childId, relation);
}
