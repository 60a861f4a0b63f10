#include "odbc/import/import_code_objects.h"

#include <cctype>
#include <cstring>
#include <string>

#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "foundation/name_template.h"
#include "model/data_model.h"
#include "odbc/import/import_common.h"
#include "odbc/import/import_text.h"
#include "odbc/odbc_items.h"

namespace {

// The record of the item's name in the set, appended and filled with the meta-dictionary
// defaults when missing and createMissing is set (then `created` is set); null when it cannot be
// had. The record is the set's own descriptor (new; the caller owns it).
tDescriptor* find_or_append(tDataModel* model, tDalvoTableDescr* set, const tOdbcItem& item, bool& created,
                            bool createMissing = true) {
  created = false;
  if (set == nullptr) return nullptr;
  int32_t record = set->FindName(upper_trimmed(item.Name));
  if (record <= 0) record = find_physical_name(set, item.Name);
  if (record <= 0) {
    if (!createMissing) return nullptr;
    record = set->Append();
    if (record <= 0) return nullptr;
    created = true;
  }
  tDescriptor* row = set->GetItem(record);
  if (row != nullptr && created) fill_record_defaults(row, model, nullptr);
  return row;
}

// Rules, defaults and procedures: named and titled when new; physical name, code and an owner
// the catalog gives on every import.
void import_code(tDataModel* model, tDalvoTableDescr* set, tOdbcCodeObject* item, const tStr& code) {
  if (model == nullptr || item == nullptr) return;
  bool created = false;
  tRef<tDescriptor> row(find_or_append(model, set, *item, created));
  if (!row) return;
  if (created) {
    put_field_text(row.Get(), "NAME", item->Name);
    put_field_text(row.Get(), "TITLE", item->Name);
  }
  put_field_text(row.Get(), "PH_NAME", item->Name);
  put_field_text(row.Get(), "CODE", code);
  if (!import_text::trimmed(item->Owner).empty()) put_field_text(row.Get(), "OWNER", item->Owner);
  apply_catalog_attributes(model, row.Get(), item->Options);
  row->Flush();
}

// Storage entries, table spaces and sequences: the owner follows the catalog, also when empty.
void import_named(tDataModel* model, tDalvoTableDescr* set, tOdbcItem* item) {
  if (model == nullptr || item == nullptr) return;
  bool created = false;
  tRef<tDescriptor> row(find_or_append(model, set, *item, created));
  if (!row) return;
  if (created) put_field_text(row.Get(), "NAME", item->Name);
  put_field_text(row.Get(), "PH_NAME", item->Name);
  put_field_text(row.Get(), "OWNER", item->Owner);
  apply_catalog_attributes(model, row.Get(), item->Options);
  row->Flush();
}

// A routine's text without the DEFINER clause the server writes after CREATE: it names an account
// of the source server, which would tie a script generated from the model to that account. Any
// other text stays as it is.
std::string without_definer(const std::string& text) {
  const auto blank = [&](std::size_t at) {
    return at < text.size() && std::isspace(static_cast<unsigned char>(text[at]));
  };
  const auto skip_blanks = [&](std::size_t at) {
    while (blank(at)) ++at;
    return at;
  };
  const auto word_at = [&](std::size_t at, const char* word) {
    const std::size_t length = std::strlen(word);
    if (at + length > text.size()) return false;
    for (std::size_t n = 0; n < length; ++n)
      if (std::toupper(static_cast<unsigned char>(text[at + n])) != word[n]) return false;
    return true;
  };
  const std::size_t create = skip_blanks(0);
  if (!word_at(create, "CREATE")) return text;
  const std::size_t afterCreate = create + 6;
  const std::size_t definer = skip_blanks(afterCreate);
  if (definer == afterCreate || !word_at(definer, "DEFINER")) return text;
  std::size_t at = skip_blanks(definer + 7);
  if (at >= text.size() || text[at] != '=') return text;
  at = skip_blanks(at + 1);
  // The account runs to the first blank outside quotes (`user`@`host`, 'user'@'host', CURRENT_USER).
  const std::size_t account = at;
  char quote = '\0';
  for (; at < text.size(); ++at) {
    const char character = text[at];
    if (quote != '\0') {
      if (character == quote) quote = '\0';
    } else if (character == '`' || character == '\'' || character == '"') {
      quote = character;
    } else if (blank(at)) {
      break;
    }
  }
  if (at == account || !blank(at)) return text;
  return text.substr(0, afterCreate) + " " + text.substr(skip_blanks(at));
}

// The view's statement without the qualifier of the view's own database: the catalog writes
// every name of that database qualified (`shop`.`orders`), which would tie a script generated
// from the model to the source database. Names of other databases and quoted texts stay.
std::string without_own_qualifier(const std::string& text, const std::string& owner) {
  if (owner.empty()) return text;
  const std::string qualifier = "`" + owner + "`.";
  std::string result;
  result.reserve(text.size());
  char quote = '\0';
  std::size_t chainStart = std::string::npos;  // where the name after a removed qualifier starts
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char character = text[at];
    if (quote != '\0') {
      result += character;
      if (character == '\\' && at + 1 < text.size()) {
        result += text[++at];
      } else if (character == quote) {
        quote = '\0';
      }
    } else if (character == '\'' || character == '"') {
      quote = character;
      result += character;
    } else if (character == '`' && at != chainStart && (at == 0 || text[at - 1] != '.') &&
               text.compare(at, qualifier.size(), qualifier) == 0) {
      // Only the first part of a dotted name: a table may have the database's name.
      at += qualifier.size() - 1;
      chainStart = at + 1;
    } else if (character == '`') {
      // A name of its own, copied whole: a backquote inside it is doubled.
      std::size_t end = text.find('`', at + 1);
      while (end != std::string::npos && end + 1 < text.size() && text[end + 1] == '`')
        end = text.find('`', end + 2);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
      result.append(text, at, stop - at);
      at = stop - 1;
    } else {
      result += character;
    }
  }
  return result;
}

}  // namespace

void import_rule_default(tDataModel* model, tOdbcCodeObject* item, bool isDefault) {
  if (model == nullptr) return;
  import_code(model, isDefault ? model->GetDefaultsDescr() : model->GetRulesDescr(), item, item->Text);
}

void import_procedure(tDataModel* model, tOdbcCodeObject* item) {
  if (model == nullptr) return;
  tRef<tProceduresDescr> procedures(new tProceduresDescr(model));
  import_code(model, procedures.Get(), item, tString(without_definer(item->Text.Str()).c_str()));
}

int32_t import_view(tDataModel* model, tOdbcCodeObject* item, bool& created, bool createMissing) {
  created = false;
  if (model == nullptr || item == nullptr) return 0;
  tRef<tLogViewDescr> view(static_cast<tLogViewDescr*>(
      find_or_append(model, model->GetLogViewsDescr(), *item, created, createMissing)));
  if (!view) return 0;
  if (created) put_field_text(view.Get(), "V_NAME", item->Name);
  // A view whose statement the model generates from its definition keeps that statement.
  if (created || !view->IsAutoSql()) {
    const std::string text = without_own_qualifier(item->Text.Str(), import_text::trimmed(item->Owner));
    put_field_text(view.Get(), "SQL", text.c_str());
    put_field_text(view.Get(), "AUTO_SQL", "F");
  }
  apply_catalog_attributes(model, view.Get(), item->Options);
  put_field_text(view.Get(), "PH_NAME", item->Name);
  if (!import_text::trimmed(item->Owner).empty()) put_field_text(view.Get(), "OWNER", item->Owner);
  const int32_t id = view->GetIdentifier();
  view->Flush();
  return id;
}

void import_storage_item(tDataModel* model, tOdbcItem* item, char kind) {
  if (model == nullptr || (kind != 'G' && kind != 'P')) return;
  const char type[2] = {kind, '\0'};
  // Entries are sought among those of their own kind only.
  tRef<tTspsDescr> entries(new tTspsDescr(model, type));
  import_named(model, entries.Get(), item);
}

void import_sequence(tDataModel* model, tOdbcItem* item) {
  if (model == nullptr) return;
  import_named(model, model->GetSequencesDescr(), item);
}
