// libFuzzer target for the memo file reader: any bytes as the .FPT of a small table are refused
// with a code or read without fault.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/xbase/context.h"
#include "platform/xbase/table.h"
#include "tests/support/temp_folder.h"

namespace {

void write_file(const std::string& path, const void* data, size_t size) {
  ::write_file(path, std::string_view(static_cast<const char*>(data), size));
}

// T.DBF with one memo field and records referring to blocks 8, 9, 20 and 2^32-1.
const std::string& folder() {
  static const tTempFolder scratch("xbfuzz-fpt");
  static const std::string path = [] {
    const std::string& name = scratch.Path();
    tXbContext context;
    tXbTable* table = context.CreateTable(name + "/T", {{"M", 'M', 10, 0}}, {});
    if (table == nullptr) __builtin_trap();
    for (const char* reference : {"         8", "         9", "        20", "4294967295"}) {
      table->AppendBlank();
      std::memcpy(table->RecordBuffer() + 1, reference, 10);
      table->SetRecordChanged();
    }
    context.CloseTable(table);
    return name;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string base = folder() + "/T";
  write_file(base + ".FPT", data, size);
  tXbContext context;
  tXbTable* table = context.OpenTable(base);
  if (table == nullptr) {
    if (context.ErrorCode() >= 0) __builtin_trap();
    return 0;
  }
  for (int32_t record = 1; record <= table->RecordCount(); ++record) {
    if (table->Go(record) != kXbOk) __builtin_trap();
    const std::string text = table->FieldByNumber(1)->MemoText();
    if (text.size() > size) __builtin_trap();  // never more than the file holds
  }
  // A new memo goes after everything the file holds and reads back.
  if (table->Go(1) == kXbOk && table->FieldByNumber(1)->AssignText("fresh") == kXbOk &&
      table->Flush() == kXbOk && table->FieldByNumber(1)->MemoText() != "fresh") {
    __builtin_trap();
  }
  context.CloseTable(table);
  return 0;
}
