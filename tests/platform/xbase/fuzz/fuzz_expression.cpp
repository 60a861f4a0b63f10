// libFuzzer target: compiles the input as an expression and evaluates it on a record whose
// stored bytes also come from the input. Any crash, hang, or broken invariant is a finding.
//
// Input layout: expression source, then optionally a NUL byte and the record's bytes, dealt out
// to the fields in order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/expression.h"

namespace {

class tFuzzRecord : public tXbExprRecord {
 public:
  std::vector<std::string> bytes;
  bool deleted = false;

  std::string_view FieldBytes(int32_t fieldIndex) const override {
    return bytes[static_cast<std::size_t>(fieldIndex)];
  }
  bool IsDeleted() const override { return deleted; }
  int32_t RecordNumber() const override { return 3; }
};

const std::vector<tXbExprField>& fuzz_fields() {
  static const std::vector<tXbExprField> fields = {
      {"NAME", 'C', 10, 0},  {"ID", 'N', 5, 0},     {"AMOUNT", 'N', 10, 2}, {"BORN", 'D', 8, 0},
      {"ACTIVE", 'L', 1, 0}, {"NOTES", 'M', 10, 0}, {"COUNT", 'I', 4, 0},   {"PRICE", 'Y', 8, 4},
      {"STAMP", 'T', 8, 0},  {"RATE", 'B', 8, 2},
  };
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view source = input.substr(0, split);
  const std::string_view recordBytes =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const std::vector<tXbExprField>& fields = fuzz_fields();
  tFuzzRecord record;
  std::size_t offset = 0;
  for (const tXbExprField& field : fields) {
    // Fields get their width (binary types their size) where the input has bytes for them;
    // a memo takes the rest.
    const std::size_t width = field.type == 'M' ? recordBytes.size() : static_cast<std::size_t>(field.width);
    const std::size_t take = offset < recordBytes.size() ? std::min(width, recordBytes.size() - offset) : 0;
    record.bytes.emplace_back(recordBytes.substr(offset, take));
    offset += take;
  }
  record.deleted = !recordBytes.empty() && (recordBytes.front() & 1) != 0;

  int32_t error = 0;
  const std::unique_ptr<tXbExpr> expression = tXbExpr::Compile(source, fields, error);
  if (expression == nullptr) {
    if (error > kXbErrExprFirst || error < kXbErrExprLast || error % 10 != 0) {
      __builtin_trap();
    }
    return 0;
  }
  if (error != kXbOk || expression->Source() != source) {
    __builtin_trap();
  }
  tXbValue value;
  if (expression->Evaluate(record, value, error)) {
    if (value.type != expression->ResultType()) {
      __builtin_trap();
    }
    if (value.type == tXbValueType::kCharacter &&
        value.text.size() != static_cast<std::size_t>(expression->ResultLength())) {
      __builtin_trap();
    }
  } else if (error > kXbErrExprFirst || error < kXbErrExprLast) {
    __builtin_trap();
  }
  return 0;
}
