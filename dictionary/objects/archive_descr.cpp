/*
 * Opens the model's archive table in file name order and wraps its rows; a new row is appended
 * with default options, without an identifier.
 */
#include "dictionary/objects/archive_descr.h"

tArchiveDescr::tArchiveDescr(tDataModel* model, int32_t record) : tObjectRecordDescr(model, kDdArc, record) {}

tArchivesDescr::tArchivesDescr(tDataModel* model)
    : tObjectTableDescr(model, kDdArc, "DDARCNAM", "DDARCNAM", "FILE") {}

tDescriptor* tArchivesDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tArchiveDescr(GetModel(), record);
}

int32_t tArchivesDescr::Append() {
  return AppendObject({});
}
