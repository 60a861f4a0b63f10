#include "odbc/paste/paste_attributes.h"

#include <cstring>
#include <string>
#include <string_view>

#include "dictionary/objects/object_table.h"
#include "foundation/descriptor.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/meta_record_descr.h"
#include "platform/text/utf8.h"
#include "resources/res_ids.h"

namespace {

std::string trimmed(const tStr& text) {
  return std::string(tString(tString(text).Trim()).Str());
}

char first_letter(const std::string& text) {
  return text.empty() ? ' ' : text[0];
}

// The value after the list's check: the value when the list is empty or holds it among its value
// fields (1, 3, 5 ...), else the default. Description fields never match.
std::string listed_value(const std::string& value, const std::string& list, const std::string& fallback) {
  if (list.empty()) return value;
  const tStrStr fields(list.c_str());
  const int32_t count = fields.Count();
  for (int32_t field = 1; field <= count; field += 2) {
    if (trimmed(tString(fields.Field(field))) == value) return value;
  }
  return fallback;
}

// The NAME_RULE of the system with its leading blank: the blank is one of the characters a rule
// may forbid, and the cached DBMS list keeps the rule trimmed.
std::string name_rule(tDataModel* model, const tStr& dbms) {
  tDbmsesDescr* dbmses = model != nullptr ? model->GetDbmsesDescr() : nullptr;
  if (dbmses == nullptr) return std::string();
  tRef<tDbmsDescr> row(dbmses->GetDbmsDescr(dbms));
  tString stored;
  const bool read = row && row->GetField(stored, row->FindText("NAME_RULE"));
  last_error().Take();
  return read ? std::string(tString(stored.TrimRight()).Str()) : std::string();
}

}  // namespace

void copy_attributes(tDataModel* target, tDescriptor* source, tDescriptor* record, bool sameDbms,
                     bool copyTitle, bool comparableOnly) {
  if (target == nullptr || source == nullptr || record == nullptr) return;
  const tResStr valuesKind(IDS_META_VALUES);
  const tString dbms = target->GetSetting("DBMS");
  std::string metaField;
  if (!sameDbms && target->GetDbmsesDescr() != nullptr)
    metaField = trimmed(target->GetDbmsesDescr()->GetMetaField(dbms));

  for (int32_t handle = source->First(); handle > 0; handle = source->Skip(handle, 1)) {
    const std::string name(tString(source->ItemText(handle)).Str());
    // A further component of a composite: only the object's own table is copied.
    if (name.find("->") != std::string::npos) break;
    const std::string upper(tString(upper_trimmed(tStr(name.c_str()))).Str());
    if (upper == "NAME" || upper == "PH_NAME") continue;
    if (upper == "TITLE" && !copyTitle) continue;
    if (upper == "DBMS" && !sameDbms) continue;

    tRef<tDescriptor> item(source->GetItem(handle));
    auto* meta = dynamic_cast<tMetaRecordDescr*>(item.Get());
    if (meta == nullptr) continue;  // no marks to go by: the record keeps its value
    const char category = first_letter(trimmed(meta->Column("CATEGORY")));
    if (category == 'I' || category == 'X') continue;
    if (comparableOnly && first_letter(trimmed(meta->Column("COMPARE"))) == 'F') continue;

    tString value;
    if (sameDbms) {
      if (source->GetField(value, handle)) record->PutField(value, handle);
      last_error().Take();
      continue;
    }
    if (!metaField.empty() && first_letter(trimmed(meta->Column(metaField.c_str()))) == 'F') continue;
    const char convert = first_letter(trimmed(meta->Column("CONVERT")));
    if (category == ' ' || convert == 'S') {
      if (!source->GetField(value, handle)) {
        last_error().Take();
        continue;
      }
      const std::string table = trimmed(meta->Column("D_NAME"));
      std::string list =
          trimmed(target->GetDdlTemplate(dbms, tStr(table.c_str()), valuesKind, tStr(name.c_str()), tStr()));
      if (list.empty()) list = trimmed(meta->Column("VALUES"));
      const std::string written = listed_value(trimmed(value), list, trimmed(meta->Column("DEF_VALUE")));
      record->PutField(tStr(written.c_str()), handle);
    } else if (convert == 'D') {
      record->PutField(tStr(trimmed(meta->Column("DEF_VALUE")).c_str()), handle);
    }
    last_error().Take();
  }
}

tTmpStr clean_dbms_name(tDataModel* model, const tStr& name, const tStr& dbms) {
  const std::string text = trimmed(name);
  const std::string rule = name_rule(model, dbms);
  if (rule.empty()) return tTmpStr(tString(text.c_str()));
  // Characters are compared whole, so that a rule never cuts into a multi-byte character and a
  // non-ASCII character of a rule is replaced as one.
  const auto forbidden = [&rule](std::string_view character) {
    for (std::size_t pos = 0; pos < rule.size();) {
      char32_t point = 0;
      std::size_t length = utf8_decode(rule, pos, point);
      if (length == 0) length = 1;
      if (rule.compare(pos, length, character) == 0) return true;
      pos += length;
    }
    return false;
  };
  std::string cleaned;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t point = 0;
    std::size_t length = utf8_decode(text, pos, point);
    if (length == 0) length = 1;
    const std::string_view character(text.data() + pos, length);
    if (forbidden(character)) {
      cleaned += '_';
    } else {
      cleaned.append(character);
    }
    pos += length;
  }
  return tTmpStr(tString(cleaned.c_str()));
}

tTmpStr cut_dbms_name(const tStr& name, int32_t maxBytes) {
  const std::string text(name.Str());
  if (maxBytes <= 0) return tTmpStr(tString(text.c_str()));
  return tTmpStr(tString(text.substr(0, utf8_cut(text, static_cast<std::size_t>(maxBytes))).c_str()));
}

tTmpStr fit_dbms_name(tDataModel* target, const tStr& name, int32_t maxBytes, bool noConversion) {
  const tString plain(tString(name).Trim());
  if (noConversion || target == nullptr) return tTmpStr(plain);
  const tString dbms = target->GetSetting("DBMS");
  const tString fitted = clean_dbms_name(target, cut_dbms_name(plain, maxBytes), dbms);
  // A reserved word of the target's system would need quoting in every statement that names
  // the object: it counts as a taken name and gets the counter.
  return unique_object_name(fitted, maxBytes,
                            [target](const tStr& candidate) { return target->IsKeyword(candidate, true); });
}

int32_t dbms_name_length(tDataModel* model, tDbmsNameKind kind) {
  tDbmsesDescr* dbmses = model != nullptr ? model->GetDbmsesDescr() : nullptr;
  if (dbmses == nullptr) return 0;
  const tString dbms = model->GetSetting("DBMS");
  switch (kind) {
    case tDbmsNameKind::kField:
      return dbmses->GetFieldNameLen(dbms);
    case tDbmsNameKind::kIndex:
      return dbmses->GetIndexNameLen(dbms);
    case tDbmsNameKind::kEntity:
      break;
  }
  return dbmses->GetEntNameLen(dbms);
}

tTmpStr fit_field_name(tDataModel* target, const tStr& name, bool noConversion) {
  return fit_dbms_name(target, name, dbms_name_length(target, tDbmsNameKind::kField), noConversion);
}

bool same_dbms(tDataModel* target, tDataModel* source) {
  if (target == source) return true;
  if (target == nullptr || source == nullptr) return false;
  const tString targetDbms = target->GetSetting("DBMS");
  const tString sourceDbms = source->GetSetting("DBMS");
  return std::strcmp(targetDbms.Str(), sourceDbms.Str()) == 0;
}

bool target_dbms_flag(tDataModel* target, const char* column) {
  tDbmsesDescr* dbmses = target != nullptr ? target->GetDbmsesDescr() : nullptr;
  if (dbmses == nullptr) return false;
  tRef<tDbmsDescr> row(dbmses->GetDbmsDescr(target->GetSetting("DBMS")));
  const bool flag = row && row->Flag(column);
  last_error().Take();
  return flag;
}
