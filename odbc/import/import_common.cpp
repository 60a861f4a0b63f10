/*
 * Carries what a database catalog reports into the model's dictionary records and keeps their
 * references and IMPORTED marks in step with it. Functions that are handed a record only set its
 * fields and leave the flush to the caller; those that look up a record themselves flush it before
 * they return. A storage entry has to exist before a reference to it can be set, so
 * ensure_storage_entry belongs before set_storage_reference. Dropping an entity's relationships
 * first gathers their identifiers and then passes the relationships one at a time to
 * drop_relation_as_imported, which raises the child's mark for the length of the deletion.
 */
#include "odbc/import/import_common.h"

#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "foundation/class_x.h"
#include "foundation/name_template.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "odbc/import/import_text.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"

namespace {

// Names an option text may never write: the record's identity and its links to other records
// belong to the model, whatever a catalog statement returns.
bool is_protected_name(const tString& name) {
  // The comparison is exact, so the caller must pass the name trimmed and upper-cased. I_TYPE is
  // refused by its prefix, while INDEXABLE passes because its second letter is not an underscore.
  const std::string text = name.Str();
  return text == "IDENTIFIER" || text.rfind("I_", 0) == 0;
}

bool is_blank(const tString& text) {
  return tString(text.Trim()).IsEmpty();
}

}  // namespace

void apply_catalog_attributes(tDataModel* model, tDescriptor* record, const tStr& options) {
  if (record == nullptr) return;
  const tStrStr text(options);
  const int32_t count = text.Count();
  // Fields count from 1, with a name at each odd position and its value right behind it: a count
  // of 4 gives the pairs (1, 2) and (3, 4).
  for (int32_t item = 1; item <= count; item += 2) {
    tString name(text.Field(item));
    const tString value(text.Field(item + 1));
    int32_t mode = 0;
    // "^2LEN" gives mode 2 and the name LEN. A "^" followed by something other than a digit also
    // loses both characters and falls back to mode 0. A lone "^" becomes an empty name, since
    // skipping two characters would step past its end.
    if (name.Str()[0] == '^') {
      const char digit = name.Str()[1];
      mode = digit >= '0' && digit <= '9' ? digit - '0' : 0;
      name = tString(name.Str()[1] == '\0' ? "" : name.Str() + 2);
    }
    // Must follow the removal of the prefix and precede the protection test, so that "^1 i_type"
    // is recognised as I_TYPE and refused.
    name = tString(tString(name.Trim()).Upper());
    if (name.IsEmpty() || is_protected_name(name)) continue;
    if (tString(value.Trim()) == tString(tOdbcObj::kMissingValue)) continue;
    const int32_t handle = record->FindText(name);
    if (handle <= 0) continue;
    if (mode == 1) {
      tString current;
      // A field that cannot be read is left alone, because nothing shows that it is empty. A field
      // of blanks does count as empty.
      if (!record->GetField(current, handle)) continue;
      if (is_blank(current)) record->PutField(value, handle);
    } else if (mode == 2) {
      // The value is not trimmed for this test, so one made of blanks is still written.
      if (!value.IsEmpty()) record->PutField(value, handle);
    } else if (name == tString("ENUMTYPE") && !value.IsEmpty()) {
      // Merging needs both a field record and the model's field set; without either the value is
      // written plainly. An empty ENUMTYPE does not come here but overwrites the field in the last
      // branch.
      auto* field = dynamic_cast<tFieldDescr*>(record);
      tEntityFieldsDescr* fields = model != nullptr ? model->GetFieldsDescr() : nullptr;
      if (field != nullptr && fields != nullptr)
        fields->MergeEnumValues(field, value);
      else
        record->PutField(value, handle);
    } else {
      record->PutField(value, handle);
    }
  }
}

void set_storage_reference(tDataModel* model, tDescriptor* record, const tStr& name, const tStr& kind) {
  if (model == nullptr || record == nullptr || tString(tString(name).Trim()).IsEmpty()) return;
  // Only "P" selects table spaces; a different kind is treated as "G".
  const bool tableSpace = tString(kind) == tString("P");
  tRef<tTspsDescr> entries(new tTspsDescr(model, tableSpace ? "P" : "G"));
  const int32_t found = entries->FindName(name);
  if (found <= 0) return;
  tRef<tDescriptor> entry(entries->GetItem(found));
  if (!entry) return;
  put_field_long(record, tableSpace ? "I_TSPACE" : "I_STORAGE", field_long(entry.Get(), "IDENTIFIER"));
}

void ensure_storage_entry(tDataModel* model, const tStr& name) {
  if (model == nullptr || tString(tString(name).Trim()).IsEmpty()) return;
  tRef<tTspsDescr> entries(new tTspsDescr(model, "G"));
  // An entry that is already there is left unchanged, so repeated calls for one name add nothing.
  if (entries->FindName(name) > 0) return;
  const int32_t record = entries->Append();
  if (record <= 0) return;
  tRef<tDescriptor> entry(entries->GetItem(record));
  if (!entry) return;
  put_field_text(entry.Get(), "NAME", name);
  put_field_text(entry.Get(), "PH_NAME", name);
  entry->Flush();
}

void set_imported_marks(tDataModel* model, char matchKeys, int32_t entityId) {
  if (model == nullptr || entityId <= 0) return;
  tRef<tDescriptor> entity(model->GetEntityById(entityId));
  if (!entity) return;
  switch (matchKeys) {
    case 'A': {
      put_field_text(entity.Get(), "IMPORTED", "T");
      tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
      // Leaves only the switch: the entity's own mark is still flushed below.
      if (!fields) break;
      for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
        tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
        if (field && field->IsMigrated()) put_field_text(field.Get(), "IMPORTED", "T");
      }
      break;
    }
    case 'F': {
      tRef<tRelationsDescr> children(model->NewChildRelationsDescr(entityId));
      // One relationship is enough to decide, so only the first record is asked for. A set that
      // cannot be had counts as no relationship, which marks the entity.
      const bool isChild = children && children->First() > 0;
      put_field_text(entity.Get(), "IMPORTED", isChild ? "F" : "T");
      break;
    }
    case 'N':
      put_field_text(entity.Get(), "IMPORTED", "F");
      break;
    default:
      break;
  }
  entity->Flush();
}

void drop_parent_relations(tDataModel* model, int32_t entityId) {
  if (model == nullptr || entityId <= 0) return;
  std::vector<int32_t> relationIds;
  {
    // The block releases the set before the first deletion; only the identifiers outlive it.
    tRef<tRelationsDescr> parents(model->NewParentRelationsDescr(entityId));
    if (!parents) return;
    for (int32_t record = parents->First(); record > 0; record = parents->Skip(record, 1)) {
      tRef<tDescriptor> relation(parents->GetItem(record));
      if (relation) relationIds.push_back(field_long(relation.Get(), "IDENTIFIER"));
    }
  }
  // Deleting changes the set's order, so the relationships are found again one by one.
  for (const int32_t id : relationIds) {
    tRef<tDescriptor> relation(model->GetRelationById(id));
    if (relation) drop_relation_as_imported(model, relation.Get());
  }
}

void drop_relation_as_imported(tDataModel* model, tDescriptor* relation) {
  if (model == nullptr || relation == nullptr) return;
  // The child is fetched before the deletion and held until the end, since I_CHILD is needed to
  // find it and its old letter has to be put back afterwards.
  tRef<tDescriptor> child(model->GetEntityById(field_long(relation, "I_CHILD")));
  const char letter = child ? field_letter(child.Get(), "IMPORTED") : ' ';
  if (child) {
    put_field_text(child.Get(), "IMPORTED", "T");
    // Flushed ahead of Delete, so that the deletion meets a child already marked as imported.
    child->Flush();
  }
  if (auto* object = dynamic_cast<tRelationDescr*>(relation)) {
    object->Delete();
  } else {
    // Delete is called on a tRelationDescr, so a record of another class is looked up again by its
    // identifier.
    tRef<tRelationDescr> own(
        dynamic_cast<tRelationDescr*>(model->GetRelationById(field_long(relation, "IDENTIFIER"))));
    if (own) own->Delete();
  }
  if (child) {
    // A child that had "F" goes to "T" for the deletion and returns to "F" here.
    const char text[2] = {letter, '\0'};
    put_field_text(child.Get(), "IMPORTED", text);
    child->Flush();
  }
}

void set_rule_and_default(tDataModel* model, tDescriptor* row, const tStr& ruleName,
                          const tStr& defaultText) {
  // The model and the row must not be null here. The row is not flushed.
  const std::string rule = import_text::trimmed(ruleName);
  if (rule.empty()) {
    put_field_long(row, "I_RULE", 0);
  } else if (tChecksDescr* rules = model->GetRulesDescr()) {
    const int32_t record = rules->FindName(upper_trimmed(rule.c_str()));
    if (record > 0) {
      tRef<tDescriptor> found(rules->GetItem(record));
      if (found) put_field_long(row, "I_RULE", field_long(found.Get(), "IDENTIFIER"));
    }
  }
  const std::string text = import_text::trimmed(defaultText);
  if (text.empty()) {
    put_field_text(row, "E_DEFAULT", "");
    put_field_long(row, "I_DEFAULT", 0);
  } else if (text[0] == '^') {
    // "^zero" looks up the default object ZERO. When it is unknown, I_DEFAULT keeps its old value,
    // yet E_DEFAULT is cleared all the same.
    if (tChecksDescr* defaults = model->GetDefaultsDescr()) {
      const int32_t record = defaults->FindName(upper_trimmed(text.substr(1).c_str()));
      if (record > 0) {
        tRef<tDescriptor> found(defaults->GetItem(record));
        if (found) put_field_long(row, "I_DEFAULT", field_long(found.Get(), "IDENTIFIER"));
      }
    }
    put_field_text(row, "E_DEFAULT", "");
  } else {
    put_field_text(row, "E_DEFAULT", text.c_str());
    put_field_long(row, "I_DEFAULT", 0);
  }
}

int32_t find_physical_name(tTableDescr* set, const tStr& name) {
  const tString wanted = upper_trimmed(name);
  // Without the empty test, a blank name would match the first record that has no PH_NAME.
  if (set == nullptr || wanted.IsEmpty()) return 0;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
    tRef<tDescriptor> row(set->GetItem(record));
    // The result is the record's position in the set, not its IDENTIFIER. With several matches the
    // first in set order wins.
    if (row && tString(upper_trimmed(field_text(row.Get(), "PH_NAME"))) == wanted) return record;
  }
  return 0;
}

void add_message_line(const tStr& text) {
  // Without a host the line is dropped.
  if (tOdbcHost* host = odbc_host()) host->AddMessage(tString(text).Concat("\r\n"));
}
