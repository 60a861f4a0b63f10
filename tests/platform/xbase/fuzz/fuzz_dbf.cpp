// libFuzzer target for the data file reader: any bytes as a .DBF (beside a small memo file) are
// refused with a code or read whole without fault.

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/xbase/context.h"
#include "platform/xbase/table.h"
#include "tests/support/temp_folder.h"

namespace {

void write_file(const std::string& path, const void* data, size_t size) {
  ::write_file(path, std::string_view(static_cast<const char*>(data), size));
}

const std::string& folder() {
  static const tTempFolder scratch("xbfuzz-dbf");
  return scratch.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string base = folder() + "/T";
  write_file(base + ".DBF", data, size);
  static const std::string memo = std::string("\0\0\0\x10\0\0\0\x40", 8) + std::string(1016, 'm');
  write_file(base + ".FPT", memo.data(), memo.size());
  tXbContext context;
  context.openProductionIndex = false;
  tXbTable* table = context.OpenTable(base);
  if (table == nullptr) {
    if (context.ErrorCode() >= 0) __builtin_trap();  // a refusal always says why
    return 0;
  }
  const int32_t count = table->RecordCount();
  for (int32_t record = 1; record <= count && record <= 4096; ++record) {
    if (table->Go(record) != kXbOk) __builtin_trap();
    for (int32_t field = 1; field <= table->FieldCount(); ++field) {
      tXbField* handle = table->FieldByNumber(field);
      if (handle->Text().size() != static_cast<size_t>(handle->Length())) __builtin_trap();
      handle->MemoText();
      handle->Double();
    }
  }
  // A write on what was read keeps the file readable.
  if (count > 0 && table->Go(1) == kXbOk && table->FieldByNumber(1)->AssignText("x") == kXbOk) {
    table->Flush();
  }
  context.CloseTable(table);
  return 0;
}
