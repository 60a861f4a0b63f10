#include "foundation/one_line_descr.h"

tOneLineDescr::tOneLineDescr(tDescriptor* record, int32_t recordNumber)
    : record_(record), recordNumber_(recordNumber) {
  if (record_ != nullptr) record_->AddRef();
}

tOneLineDescr::~tOneLineDescr() {
  if (record_ != nullptr) record_->Release();
}

int32_t tOneLineDescr::Skip(int32_t handle, int32_t step) {
  return step == 0 && handle == recordNumber_ ? recordNumber_ : -1;
}

int32_t tOneLineDescr::SkipBack(int32_t handle, int32_t step) {
  return Skip(handle, step);
}

tTmpStr tOneLineDescr::ItemText(int32_t) {
  return tTmpStr("");
}

bool tOneLineDescr::Flush() {
  return record_ != nullptr && record_->Flush();
}

tDescriptor* tOneLineDescr::GetItem(int32_t handle) {
  return handle == recordNumber_ ? record_ : nullptr;
}
