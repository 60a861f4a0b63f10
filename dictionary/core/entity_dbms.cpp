// The move of an entity to another database system: names, titles, fields and indexes brought
// within what the new system allows.

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "resources/res_ids.h"

bool tEntityDescr::ChangeDbms(const tStr& oldDbms, const tStr& newDbms) {
  tDataModel* model = GetModel();
  if (model == nullptr) return true;
  tString target = tString(newDbms).Trim();
  if (target.IsEmpty() && model->GetGlobalsDescr() != nullptr) target = model->GetGlobalsDescr()->GetDbms();
  const tString source = tString(oldDbms).Trim();
  if (tString(target).Upper() == tString(source).Upper()) return true;
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  if (dbmses == nullptr) return true;
  const tString vfp = tResStr(IDS_DBMS_VFP);

  if (FieldText("DBMS").IsEmpty() && GetRecord() != nullptr && GetRecord()->FindText("INDEX_TYPE") > 0) {
    const char* indexType = "CDX";
    if (target == tStr(tResStr(IDS_DBMS_CLIPPER))) indexType = "NTX";
    if (target == tStr(tResStr(IDS_DBMS_DBASE))) indexType = "MDX";
    put_field_text(GetRecord(), "INDEX_TYPE", indexType);
  }
  // A maximum of 0 (no definition) means no limit: names are never cut to nothing.
  const int32_t entityMax = dbmses->GetEntNameLen(target);
  const tString name = GetName();
  if (entityMax > 0 && name.Length() > entityMax && model->GetEntitiesDescr() != nullptr) {
    const tString cut(name.Left(entityMax));
    PutField(model->GetEntitiesDescr()->UniqueDbmsName(cut, target), FindText("NAME"));
  }
  if (IsVfp()) PutFieldLong(0, FindText("I_DBC"));
  const int32_t fieldMax = dbmses->GetFieldNameLen(target);
  const bool shorterFields = fieldMax > 0 && fieldMax < dbmses->GetFieldNameLen(source);
  if (source == tStr(vfp)) {
    PutField(GetVfpTitle(), FindText("TITLE"));
  } else if (target == tStr(vfp)) {
    PutField(GetTitle(), FindText("VFP_TITLE"));
  }
  {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(GetId()));
    for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(new tFieldDescr(model, record));
      const tString fieldName = field->GetName();
      if (shorterFields && fieldName.Length() > fieldMax)
        field->PutField(tString(fieldName.Left(fieldMax)), field->Column("NAME"));
      field->MapDomainToDbms(source, target, -1);
    }
  }
  tRef<tDbmsDescr> sourceRow(dbmses->GetDbmsDescr(source));
  tRef<tDbmsDescr> targetRow(dbmses->GetDbmsDescr(target));
  const tString xbase = tResStr(IDS_DBMS_TYPE_XBASE);
  const bool sourceXbase = !sourceRow || sourceRow->Text("DBMS_TYPE") == tStr(xbase);
  const bool targetXbase = !targetRow || targetRow->Text("DBMS_TYPE") == tStr(xbase);
  const int32_t indexMax = dbmses->GetIndexNameLen(target);
  const bool shorterIndexes =
      sourceXbase != targetXbase && indexMax > 0 && indexMax < dbmses->GetIndexNameLen(source);
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(GetId()));
  for (int32_t record = indexes ? indexes->First() : -1; record > 0; record = indexes->Skip(record, 1)) {
    tRef<tIndexDescr> index(new tIndexDescr(model, record));
    const tString indexName = index->GetName();
    if (shorterIndexes && indexName.Length() > indexMax)
      index->PutField(tString(indexName.Left(indexMax)), index->FindText("NAME"));
    if (target == tStr(vfp) && index->IsPrimary()) index->PutField("C", index->FindText("TYPE"));
    index->RebuildMembers();
  }
  return true;
}
