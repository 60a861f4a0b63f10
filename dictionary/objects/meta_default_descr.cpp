#include "dictionary/objects/meta_default_descr.h"

#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/ddl_template.h"
#include "model/meta_dict.h"
#include "model/meta_record_descr.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kTableNameWidth = 5;  // D_NAME in the DDDEFNAM key

// Captions of the object kinds of the 30 model tables, as offsets from IDS_OBJECT_KIND_FIRST
// (the order of the model's table list; Indexes and Views twice, the Rules, Defaults, Storage
// and Table Space captions between Constraints and Delphi skipped).
constexpr uint32_t kObjectCaptionOffsets[kDictTableCount] = {0,  1,  2,  3,  4,  5,  5,  6,  6,  7,
                                                             8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                                             18, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// The model table position of a table name; -1 when it is none of the 30.
int32_t model_table_index(const tString& name) {
  for (int32_t index = 0; index < kDictTableCount; ++index) {
    if (name.Compare(dict_table_name(index)) == 0) return index;
  }
  return -1;
}

// Writes the text when its trimmed form differs from the trimmed stored one.
void put_if_changed(tDescriptor* row, const char* field, const tStr& text) {
  const tString old = object_text(row, field);
  const tString fresh = tString(text).Trim();
  if (old.Compare(fresh) != 0) row->PutField(text, row->FindText(field));
}

}  // namespace

tMetaDefaultDescr::tMetaDefaultDescr(tDataModel* model, int32_t record)
    : tObjectRecordDescr(model, kDdDef, record) {}

tMetaDefaultsDescr::tMetaDefaultsDescr(tDataModel* model)
    : tTableDescr(object_table_of(model, kDdDef)), model_(model) {
  SelectTag("DDDEFNAM");
  if (model_ != nullptr) model_->AddRef();
}

tMetaDefaultsDescr::~tMetaDefaultsDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tMetaDefaultsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tMetaDefaultDescr(model_, record);
}

int32_t tMetaDefaultsDescr::FindDefaultRecord(const tStr& tableName, const tStr& attribute) {
  tXbTag* previous = GetTag();
  const tString table = tString(tableName).Upper().PadRight(kTableNameWidth);
  const tString wanted = tString(tString(attribute).Trim()).Upper();
  int32_t found = -1;
  if (SelectTag("DDDEFNAM")) {
    const int32_t record = SeekText(table.Concat(tString(attribute).Upper()));
    if (record > 0) {
      tRef<tDescriptor> row(GetItem(record));
      tString storedTable;
      row->GetField(storedTable, row->FindText("D_NAME"));
      if (storedTable.Upper().Compare(table) == 0 &&
          object_upper_text(row.Get(), "NAME").Compare(wanted) == 0)
        found = record;
    }
  }
  SetTag(previous);
  last_error().Take();
  return found;
}

tMetaDefaultDescr* tMetaDefaultsDescr::FindDefault(const tStr& tableName, const tStr& attribute) {
  const int32_t record = FindDefaultRecord(tableName, attribute);
  return record > 0 ? new tMetaDefaultDescr(model_, record) : nullptr;
}

void tMetaDefaultsDescr::LoadDefaults() {
  tMetaLookupRun::Forget();
  tMetaDict* metaDict = tMetaDict::Current();
  tTableDescr* ddm = metaDict != nullptr ? metaDict->GetDdmTable() : nullptr;
  if (ddm == nullptr || model_ == nullptr) return;
  const tString dbms = model_->GetSetting("DBMS").Upper();
  tDbmsesDescr* dbmses = model_->GetDbmsesDescr();
  const tString metaColumn = dbmses != nullptr ? dbmses->GetMetaField(dbms) : tTmpStr();
  const tResStr defaultType(IDS_META_DEFAULT);
  const tResStr valuesType(IDS_META_VALUES);
  // One template set of the DBMS for the whole load, apart from the model's cached one.
  tRef<tDdlsDescr> templates(model_->NewDdlsDescr(dbms));
  const auto template_text = [&](const tStr& object, const tStr& type, const tStr& property) {
    return templates ? templates->GetCode(object, type, property, "") : tTmpStr();
  };

  tRef<tTableDescr> rows(new tTableDescr(ddm));  // DDM's own tag order
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
    tRef<tDescriptor> meta(rows->GetItem(record));
    if (!meta) continue;
    const tString category = object_text(meta.Get(), "CATEGORY");
    const bool excluded =
        category.Str()[0] == 'I' || category.Str()[0] == 'X' ||
        (!metaColumn.IsEmpty() && object_text(meta.Get(), metaColumn.Str()).Str()[0] == 'F');
    const tString table = object_text(meta.Get(), "D_NAME");
    if (table.Compare("DDGLB") == 0 || table.Compare("DDDEF") == 0 || table.Compare("DDCOD") == 0) continue;
    tString attribute;
    meta->GetField(attribute, meta->FindText("NAME"));
    tString defaultValue = template_text(table, defaultType, attribute);
    if (tString(defaultValue.Trim()).IsEmpty()) defaultValue = object_text(meta.Get(), "DEF_VALUE");
    if (tString(defaultValue.Trim()).IsEmpty()) continue;

    int32_t existing = FindDefaultRecord(table, attribute);
    if (excluded) {
      if (existing > 0) DeleteAt(existing);
      continue;
    }
    const tString title = object_text(meta.Get(), "TITLE");
    if (existing <= 0) {
      existing = Append();
      if (existing <= 0) {
        last_error().Take();
        continue;
      }
      tRef<tDescriptor> fresh(GetItem(existing));
      fresh->PutField(table, fresh->FindText("D_NAME"));
      fresh->PutField(attribute, fresh->FindText("NAME"));
      fresh->PutField(title, fresh->FindText("ATTRIBUTE"));
      const int32_t tableIndex = model_table_index(table);
      if (tableIndex >= 0) {
        fresh->PutField(tResStr(IDS_OBJECT_KIND_FIRST + kObjectCaptionOffsets[tableIndex]),
                        fresh->FindText("OBJECT"));
      }
    }
    tRef<tDescriptor> row(GetItem(existing));
    tString values = template_text(table, valuesType, attribute);
    if (tString(values.Trim()).IsEmpty()) meta->GetField(values, meta->FindText("VALUES"));
    put_if_changed(row.Get(), "VALUES", values);
    put_if_changed(row.Get(), "FREE_VALUE", object_text(meta.Get(), "FREE_VALUE"));
    put_if_changed(row.Get(), "ATTRIBUTE", title);
    const bool changed =
        object_text(row.Get(), "DEF_VALUE").Compare(object_text(row.Get(), "DEF_X_VAL")) != 0;
    put_if_changed(row.Get(), "DEF_X_VAL", defaultValue);
    if (!changed) put_if_changed(row.Get(), "DEF_VALUE", defaultValue);
  }
  last_error().Take();
}
