/*
 * Finds the DDL fragment stored for an object, type, property and target DBMS and turns it into
 * the text to use. The fragment calls of tDataModel pick the set of one DBMS, cached or temporary,
 * and pass the lookup on to it. There FindTemplate gives the record number, a tDdlDescr reads that
 * row, and its ACTION decides between delivered code, user code, the generic row's code and the
 * output of a script. A missing set or row ends as an empty text, false or 0, and the lookups
 * clear last_error() instead of leaving an error behind.
 */
#include "model/ddl_template.h"

#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kDbmsKeyWidth = 30;
constexpr int32_t kPartWidth = 20;

// Gives each key part a fixed width: "Table" becomes "TABLE" and 15 blanks, so the next part
// starts 20 characters further on.
tTmpStr key_part(const tStr& text) {
  return tString(tString(text).Upper()).PadRight(kPartWidth);
}

}  // namespace

tDdlsDescr::tDdlsDescr(tDataModel* model, const tStr& dbmsKey)
    : tDalvoTableDescr(tDataDict::GetSharedTable(kSharedDdl), "DDLDBMS", "DBMS", dbmsKey), model_(model) {
  renumbering = false;
  // Probed once, so a DBMS that gets its first row later is still answered with -1 until a new set
  // is made. A set made with an empty key is not marked empty.
  emptySet_ = !dbmsKey.IsEmpty() && First() <= 0;
  last_error().Take();
}

tDescriptor* tDdlsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tDdlDescr(this, record);
}

int32_t tDdlsDescr::SeekText(const tStr& key) {
  return emptySet_ ? -1 : tDalvoTableDescr::SeekText(key);
}

int32_t tDdlsDescr::FindTemplate(const tStr& object, const tStr& type, const tStr& property,
                                 const tStr& toDbms) {
  // The seek needs the tag DDLDBMS; the tag selected before is put back afterwards so that a
  // caller walking the set keeps its order.
  tXbTag* previous = GetTag();
  if (!tTableDescr::SelectTag("DDLDBMS")) last_error().Take();
  // The property is padded with or without a target DBMS and the row found must match every
  // part: a prefix match would hand out the fragment of another property ("COL" is not "COLUMN").
  const tString target = tString(tString(toDbms).Trim()).Upper();
  // Object, type and property fill 60 characters, blank parts included, and the target follows
  // unpadded.
  const tString key =
      tString(key_part(object)).Concat(key_part(type)).Concat(key_part(property)).Concat(target);
  int32_t record = SeekText(key);
  SetTag(previous);
  if (record > 0) {
    tRef<tDescriptor> row(GetItem(record));
    const auto same = [&](const char* field, const tStr& wanted) {
      return tString(field_text(row.Get(), field)).Upper() == tStr(tString(tString(wanted).Trim()).Upper());
    };
    // Without a target the key ends after the property, so the seek can land on a row made for
    // some target; the TO_DBMS comparison turns that into -1.
    if (!same("OBJECT", object) || !same("TYPE", type) || !same("PROPERTY", property) ||
        !same("TO_DBMS", target))
      record = -1;
  }
  last_error().Take();
  return record;
}

// ACTION 7, 8 and 9 are not applied here: a script row gives the text of its script, not the
// output.
tTmpStr tDdlsDescr::GetCode(const tStr& object, const tStr& type, const tStr& property, const tStr& toDbms) {
  const int32_t record = FindTemplate(object, type, property, toDbms);
  if (record <= 0) return tTmpStr();
  tRef<tDdlDescr> row(static_cast<tDdlDescr*>(GetItem(record)));
  return row->GetEffectiveCode();
}

// Reads CODE alone. The generic row's own ACTION and user code are not looked at, so inheriting
// goes one step and cannot loop.
tTmpStr tDdlsDescr::GenericCode(const tStr& object, const tStr& type, const tStr& property) {
  const int32_t record = FindTemplate(object, type, property, "");
  if (record <= 0) return tTmpStr();
  tRef<tDdlDescr> row(static_cast<tDdlDescr*>(GetItem(record)));
  return row->GetCode();
}

tTmpStr tDdlsDescr::GetCodeRun(const tStr& object, const tStr& type, const tStr& property,
                               const tStr& toDbms) {
  const int32_t record = FindTemplate(object, type, property, toDbms);
  if (record <= 0) return tTmpStr();
  tRef<tDdlDescr> row(static_cast<tDdlDescr*>(GetItem(record)));
  const int32_t action = row->GetAction();
  const tString code = row->GetEffectiveCode();
  // For actions 8 and 9 the effective code is CODE, since user code counts only with ACTION 0.
  if (action == kActionScript || action == kActionScript2) return RunScript(model_, code, object, type);
  // A row for a target with ACTION 7 gives way to the row whose TO_DBMS is empty. A row found
  // without a target is that generic row already, so its own code is returned below.
  if (action == kActionInherit && !tString(toDbms).Trim().IsEmpty())
    return GenericCode(object, type, property);
  return tTmpStr(code);
}

// Looks at the generic row only. 0 is also the value of kActionUserCode, so it does not prove that
// a row exists.
int32_t tDdlsDescr::GetAction(const tStr& object, const tStr& type, const tStr& property) {
  const int32_t record = FindTemplate(object, type, property, "");
  if (record <= 0) return 0;
  tRef<tDdlDescr> row(static_cast<tDdlDescr*>(GetItem(record)));
  return row->GetAction();
}

// An option is a row whose TYPE is the resource text and whose PROPERTY is empty. Its value is
// CODE; user code and scripts play no part.
tTmpStr tDdlsDescr::GetOption(const tStr& object, const tStr& toDbms) {
  const tResStr option(IDS_DDL_OPTION);
  const int32_t record = FindTemplate(object, option, "", toDbms);
  if (record <= 0) return tTmpStr();
  tRef<tDdlDescr> row(static_cast<tDdlDescr*>(GetItem(record)));
  if (row->GetAction() == kActionInherit && !tString(toDbms).Trim().IsEmpty())
    return GenericCode(object, option, "");
  return row->GetCode();
}

bool tDdlsDescr::IsInherited(const tStr& toDbms) {
  const int32_t record = FindTemplate(tResStr(IDS_DDL_DATABASE), "", "", toDbms);
  if (record <= 0) return false;
  tRef<tDdlDescr> row(static_cast<tDdlDescr*>(GetItem(record)));
  return row->GetAction() == kActionInherit;
}

tTmpStr tDdlsDescr::RunScript(tDataModel* model, const tStr& script, const tStr& object, const tStr& type) {
  tString output;
  const tString name = tString(object).Concat(" - ").Concat(type);
  // The output is copied inside the callback; if that is not run, the result stays "".
  run_script_into_text(model, script, name, [&] { output = model->OutputText; });
  return tTmpStr(output);
}

tTmpStr tDdlDescr::StoredText(const char* field) {
  tString text;
  const int32_t handle = FindText(field);
  if (handle <= 0 || !GetField(text, handle)) last_error().Take();
  return tTmpStr(text);
}

tTmpStr tDdlDescr::GetEffectiveCode() {
  // Both conditions must hold: with ACTION 8 and USER "T" the delivered CODE is still used.
  const bool useUser = GetAction() == tDdlsDescr::kActionUserCode && IsUserCode();
  // A row switched to the user's code before any was written runs the delivered code, the text
  // the DDL Elements dialog shows as its user code; an empty fragment would drop the statement.
  const tString user = useUser ? tString(GetUserCode()) : tString();
  return user.IsEmpty() ? GetCode() : tTmpStr(user);
}

// ---------------------------------------------------------------------------------------------
// tDataModel: fragments by DBMS

namespace {

// The set of the DBMS for one call: the model's cached set for its own DBMS (compared exactly),
// else a temporary one.
tRef<tDdlsDescr> ddl_set_for(tDataModel* model, const tStr& dbms) {
  tRef<tDdlsDescr> set;
  // A name that differs from the setting only in case gets a temporary set. The result can be
  // null, so callers test it.
  if (tString(dbms) == tStr(model->GetSetting("DBMS")))
    set.Reset(static_cast<tDdlsDescr*>(model->GetDdlsDescr()));
  else if (tDataDict::GetSharedTable(kSharedDdl) != nullptr)
    set.Reset(model->NewDdlsDescr(dbms));
  return set;
}

}  // namespace

tDdlsDescr* tDataModel::NewDdlsDescr(const tStr& dbms) {
  if (tDataDict::GetSharedTable(kSharedDdl) == nullptr) return nullptr;
  // The name is padded but, unlike the key parts, not upper-cased. The caller takes over the new
  // set.
  return new tDdlsDescr(this, tString(dbms).PadRight(kDbmsKeyWidth));
}

tTmpStr tDataModel::GetDdlTemplate(const tStr& dbms, const tStr& object, const tStr& type,
                                   const tStr& property, const tStr& toDbms) {
  tRef<tDdlsDescr> set = ddl_set_for(this, dbms);
  return set ? set->GetCode(object, type, property, toDbms) : tTmpStr();
}

tTmpStr tDataModel::GetDdlCodeRun(const tStr& dbms, const tStr& object, const tStr& type,
                                  const tStr& property, const tStr& toDbms) {
  tRef<tDdlsDescr> set = ddl_set_for(this, dbms);
  return set ? set->GetCodeRun(object, type, property, toDbms) : tTmpStr();
}

tTmpStr tDataModel::GetDdlOption(const tStr& dbms, const tStr& object, const tStr& toDbms) {
  tRef<tDdlsDescr> set = ddl_set_for(this, dbms);
  return set ? set->GetOption(object, toDbms) : tTmpStr();
}

bool tDataModel::HasDatabaseTemplate(const tStr& dbms, const tStr& toDbms) {
  tRef<tDdlsDescr> set = ddl_set_for(this, dbms);
  return set && set->FindTemplate(tResStr(IDS_DDL_DATABASE), "", "", toDbms) > 0;
}

// False also when there is no database row; HasDatabaseTemplate tells the two cases apart.
bool tDataModel::IsDatabaseInherited(const tStr& dbms, const tStr& toDbms) {
  tRef<tDdlsDescr> set = ddl_set_for(this, dbms);
  return set && set->IsInherited(toDbms);
}
