#include "odbc/import/import_triggers.h"

#include <string>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/constraint_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/import/import_common.h"
#include "odbc/import/import_text.h"
#include "odbc/odbc_items.h"

namespace {

constexpr uint32_t kTriggerProgressText = 39670;  // "Reverse Engineering Trigger %s of Table %s"
constexpr uint32_t kConstraintProgressText = 34212;

// Whether the model's system keeps several triggers per table and event.
bool allows_several_triggers(tDataModel* model) {
  tDbmsesDescr* systems = model->GetDbmsesDescr();
  if (systems == nullptr) return false;
  tRef<tDbmsDescr> system(systems->GetDbmsDescr(model->GetSetting("DBMS")));
  return system && system->SupportsMultiTriggers();
}

// The model's code of a catalog event ("BEFORE INSERT" "BI", "after update" "AU", "DELETE" "D");
// catalogs write events as words, the model keeps letters. A text of other words stays as given.
std::string event_code(const std::string& event) {
  std::string code;
  std::string word;
  const std::string text = std::string(upper_trimmed(event.c_str()).Str()) + " ";
  for (const char character : text) {
    if (character != ' ' && character != '\t') {
      word += character;
      continue;
    }
    if (word.empty()) continue;
    if (word == "BEFORE" || word == "AFTER" || word == "INSERT" || word == "UPDATE" || word == "DELETE")
      code += word[0];
    else
      return event;
    word.clear();
  }
  const bool timed =
      code.size() == 2 && (code[0] == 'B' || code[0] == 'A') && code[1] != 'B' && code[1] != 'A';
  const bool plain = code.size() == 1 && code[0] != 'B' && code[0] != 'A';
  return timed || plain ? code : event;
}

// The entity's automatic trigger of the event: of its code, else of its plain action letter (a
// model without before-and-after triggers); null when none.
tEntTriggerDescr* find_auto_trigger(tEntTriggersDescr* set, const std::string& code) {
  if (tEntTriggerDescr* found = set->FindAutoTrigger(code.c_str())) return found;
  if (code.size() == 2 && (code[0] == 'B' || code[0] == 'A'))
    return set->FindAutoTrigger(code.substr(1).c_str());
  return nullptr;
}

// A MYSQL trigger body as the catalog gives it (one statement, maybe a compound BEGIN ... END)
// made the code the model keeps. A compound keeps the statements between its BEGIN and END as
// they stand (only the one blank after BEGIN and before END goes: the script writes a line break
// there); a single statement stays as it is, which the script writes without BEGIN and END, so
// that both come back character for character. A single statement holding a ";" (inside a
// literal) is the model's code of one statement in a BEGIN ... END: it takes the ";" it then
// needs.
std::string mysql_trigger_statements(const std::string& body) {
  const auto is_blank = [](char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
  };
  const auto trim = [&](std::string text) {
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    return text.substr(start);
  };
  std::string code = trim(body);
  if (code.empty()) return code;
  const std::string upper = upper_trimmed(code.c_str()).Str();
  const bool opens = upper.size() >= 9 && upper.compare(0, 5, "BEGIN") == 0 && is_blank(upper[5]);
  const bool closes = upper.size() >= 9 && upper.compare(upper.size() - 3, 3, "END") == 0 &&
                      (is_blank(upper[upper.size() - 4]) || upper[upper.size() - 4] == ';');
  if (opens && closes) {
    // One line break ("\r\n" counts as one) or blank after BEGIN and before END.
    std::size_t start = code.compare(5, 2, "\r\n") == 0 ? 7 : 6;
    std::size_t end = code.size() - 3;
    if (is_blank(code[end - 1])) end -= code.compare(end - 2, 2, "\r\n") == 0 ? 2 : 1;
    return end > start ? code.substr(start, end - start) : std::string();
  }
  if (code.find(';') != std::string::npos && code.back() != ';') code += ';';
  return code;
}

bool is_model_keyword(const std::string& word, void* model) {
  return static_cast<tDataModel*>(model)->IsKeyword(word.c_str(), true);
}

// Whether a check's name is one MariaDB made up for a check written without one.
bool is_server_check_name(const std::string& name) {
  const std::string prefix = "CONSTRAINT_";
  if (name.size() <= prefix.size() || upper_trimmed(name.substr(0, prefix.size()).c_str()).Str() != prefix)
    return false;
  return name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// A check MariaDB gives without a name of its own over one field of the entity, as the script
// writes a field's rule, becomes that field's rule again: true when it did (the field had no
// rule, or this one). A field with another rule leaves the check a constraint of the table.
bool take_as_field_rule(tEntityFieldsDescr* fields, const std::string& name, const std::string& serverCode,
                        const std::string& code) {
  if (fields == nullptr || !is_server_check_name(name)) return false;
  const std::string column = import_text::mysql_condition_column(serverCode);
  if (column.empty()) return false;
  const int32_t record = fields->FindName(upper_trimmed(column.c_str()));
  if (record <= 0) return false;
  tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
  if (!field) return false;
  const std::string rule = import_text::trimmed(field_text(field.Get(), "RULE_EXP"));
  if (rule == code) return true;
  if (!rule.empty() || field_long(field.Get(), "I_RULE") > 0) return false;
  put_field_text(field.Get(), "RULE_EXP", code.c_str());
  field->Flush();
  return true;
}

void step_progress(tDataModel* model, const tString& text, int32_t position) {
  if (tDataModelAgent* agent = model->GetAgent()) agent->StepProgress(text, position);
}

}  // namespace

void import_triggers(tDataModel* model, int32_t entityId, tOdbcTriggerList* triggers, int32_t position,
                     const tStr& tableName) {
  if (model == nullptr || triggers == nullptr) return;
  const bool several = allows_several_triggers(model);
  const bool mysql = is_mysql(model->GetSetting("DBMS"));
  tRef<tEntTriggersDescr> set(model->NewEntityTriggersDescr(entityId));
  if (!set) return;
  for (int32_t index = 1; index <= triggers->Count(); ++index) {
    auto* item = static_cast<tOdbcTrigger*>(triggers->Item(index));
    const std::string name = import_text::trimmed(item->Name);
    const std::string event = event_code(import_text::trimmed(item->Event));
    tRef<tEntTriggerDescr> trigger;
    bool isNew = false;
    if (several || event.empty()) {
      int32_t record = set->FindName(name.c_str());
      if (record <= 0) {
        record = set->Append();
        if (record <= 0) continue;
        isNew = true;
      }
      trigger.Reset(new tEntTriggerDescr(model, record));
    } else {
      // One trigger per event: the catalog's trigger is the entity's automatic one of its event.
      trigger.Reset(find_auto_trigger(set.Get(), event));
      if (!trigger) continue;
    }
    tDescriptor* row = trigger->GetComponent(0);
    if (row == nullptr) continue;
    if (isNew) {
      put_field_text(row, "ACTION", "C");
    } else if (!import_text::trimmed(item->Text).empty()) {
      // An automatic trigger that takes over the database's trigger now carries that trigger's
      // own code: left on the automatic action, the script would write the integrity code only
      // and the database's code would be lost. A trigger the user gave another action keeps it.
      const std::string action = import_text::trimmed(field_text(row, "ACTION").Str());
      if (action.empty() || action[0] == 'X') put_field_text(row, "ACTION", "C");
    }
    tString progress;
    step_progress(model, format_res_string(progress, kTriggerProgressText, item->Name, tableName), position);
    put_field_text(row, "NAME", item->Name);
    put_field_text(row, "PH_NAME", item->Name);
    if (isNew || field_text(row, "TITLE").IsEmpty()) put_field_text(row, "TITLE", item->Name);
    put_field_text(row, "CODE",
                   mysql ? tString(mysql_trigger_statements(item->Text.Str()).c_str()) : tString(item->Text));
    if (several && !event.empty()) put_field_text(row, "EVENT", event.c_str());
    apply_catalog_attributes(model, row, item->Options);
    row->Flush();
  }
  // Taking the next record before the current one may go.
  for (int32_t record = set->First(); record > 0;) {
    const int32_t next = set->Skip(record, 1);
    tRef<tEntTriggerDescr> trigger(new tEntTriggerDescr(model, record));
    if (!trigger->IsAutoTrigger() && triggers->FindByName(trigger->GetName()) <= 0) set->DeleteAt(record);
    record = next;
  }
}

void import_constraints(tDataModel* model, int32_t entityId, tOdbcConstraintList* checks, int32_t position,
                        const tStr& tableName) {
  (void)tableName;
  if (model == nullptr || checks == nullptr) return;
  tRef<tConstraintsDescr> set(model->NewEntityConstraintsDescr(entityId));
  if (!set) return;
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  const bool mysql = is_mysql(model->GetSetting("DBMS"));
  for (int32_t index = 1; index <= checks->Count(); ++index) {
    auto* item = static_cast<tOdbcConstraint*>(checks->Item(index));
    tString progress;
    step_progress(model, format_res_string(progress, kConstraintProgressText, item->Name), position);
    // MariaDB gives a condition in a form of its own (names always in back-quotes): taken in the
    // form the model writes it.
    const std::string serverCode = item->Text.Str();
    tString code(item->Text);
    if (mysql && serverCode.find('`') != std::string::npos)
      code = import_text::mysql_model_condition(serverCode, is_model_keyword, model).c_str();
    if (mysql && take_as_field_rule(fields.Get(), import_text::trimmed(item->Name), serverCode, code.Str()))
      continue;
    int32_t record = set->FindName(item->Name);
    tRef<tDescriptor> row;
    if (record <= 0) {
      record = set->Append();
      if (record <= 0) continue;
      row.Reset(set->GetItem(record));
      if (!row) continue;
      fill_record_defaults(row.Get(), model, nullptr);
      put_field_text(row.Get(), "NAME", item->Name);
      put_field_text(row.Get(), "TITLE", item->Name);
      put_field_long(row.Get(), "I_ENTITY", entityId);
    } else {
      row.Reset(set->GetItem(record));
      if (!row) continue;
    }
    put_field_text(row.Get(), "PH_NAME", item->Name);
    put_field_text(row.Get(), "CODE", code);
    // A check on a column that is no field of the entity keeps the field it had.
    if (fields && !import_text::trimmed(item->Column).empty()) {
      const int32_t fieldRecord = fields->FindName(upper_trimmed(item->Column));
      if (fieldRecord > 0) {
        tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(fieldRecord)));
        if (field) put_field_long(row.Get(), "I_FIELD", field->GetId());
      }
    }
    apply_catalog_attributes(model, row.Get(), item->Options);
    row->Flush();
  }
  for (int32_t record = set->First(); record > 0;) {
    const int32_t next = set->Skip(record, 1);
    tRef<tDescriptor> row(set->GetItem(record));
    if (row && checks->FindByName(field_text(row.Get(), "NAME")) <= 0) set->DeleteAt(record);
    record = next;
  }
}
