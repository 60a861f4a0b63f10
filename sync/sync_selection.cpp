#include "sync/sync_selection.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"

namespace {

constexpr char kSeparator = '|';

// The fields of a saved text: what stands before each separator; text after the last separator
// is no field.
std::vector<std::string_view> fields_of(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t at = text.find(kSeparator); at != std::string_view::npos;
       at = text.find(kSeparator, start)) {
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return fields;
}

// A field read as a number: its leading decimal digits, 0 when it has none; values past the
// 32-bit range count as that range's end.
int64_t number_of(std::string_view field) {
  const std::string text(field);
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return value;
}

std::size_t digits_of(std::size_t value) {
  std::size_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

tSavedSelection parse_saved_selection(const tStr& text) {
  tSavedSelection saved;
  const std::vector<std::string_view> fields = fields_of(text.Str());
  if (fields.empty()) return saved;
  const int64_t claimed = number_of(fields[0]);
  const std::size_t count = claimed > 0 ? static_cast<std::size_t>(claimed) : 0;
  const std::size_t present = fields.size() - 1;
  const std::size_t idCount = count < present ? count : present;
  saved.ids.reserve(idCount);
  for (std::size_t at = 1; at <= idCount; ++at)
    saved.ids.push_back(static_cast<int32_t>(number_of(fields[at])));
  // Flags only after a list the text holds whole.
  for (std::size_t at = count + 1; count < present && at < fields.size(); ++at)
    saved.flags.push_back(number_of(fields[at]) != 0);
  return saved;
}

tString format_saved_selection(const std::vector<int32_t>& ids, const std::vector<bool>& flags) {
  std::string text = std::to_string(ids.size()) + kSeparator;
  for (const int32_t id : ids) text += std::to_string(id) + kSeparator;
  for (const bool flag : flags) text += flag ? "1|" : "0|";
  return tString(text.c_str());
}

tString fit_saved_selection(const tStr& text, std::size_t capacity) {
  const std::string_view whole(text.Str());
  if (whole.size() <= capacity) return tString(text);
  const std::vector<std::string_view> fields = fields_of(whole);
  if (fields.empty()) return tString(text);
  const int64_t claimed = number_of(fields[0]);
  const std::size_t present = fields.size() - 1;
  const std::size_t count = claimed > 0 ? static_cast<std::size_t>(claimed) : 0;
  const std::size_t idCount = count < present ? count : present;
  // What follows the identifiers stays as it is: the flags (none when the list was cut short).
  std::size_t tailLength = 0;
  for (std::size_t at = idCount + 1; count < present && at < fields.size(); ++at)
    tailLength += fields[at].size() + 1;
  // The longest prefix of the list whose text fits: count, the kept identifiers, the tail.
  std::vector<std::size_t> listLength(idCount + 1, 0);  // bytes of the first k identifiers
  for (std::size_t k = 1; k <= idCount; ++k) listLength[k] = listLength[k - 1] + fields[k].size() + 1;
  std::size_t kept = idCount;
  while (kept > 0 && digits_of(kept) + 1 + listLength[kept] + tailLength > capacity) --kept;
  std::string fitted = std::to_string(kept) + kSeparator;
  for (std::size_t at = 1; at <= kept; ++at) {
    fitted += fields[at];
    fitted += kSeparator;
  }
  for (std::size_t at = idCount + 1; count < present && at < fields.size(); ++at) {
    fitted += fields[at];
    fitted += kSeparator;
  }
  return tString(fitted.c_str());
}

std::size_t saved_selection_capacity(tDataModel* model, const char* field) {
  if (model == nullptr || model->GetDataDict() == nullptr) return 0;
  tDictTable* table = model->GetDataDict()->GetTable(kDdGlb);
  tTableDescr* descr = table != nullptr ? table->GetDescr() : nullptr;
  if (descr == nullptr) return 0;
  const int32_t number = descr->FieldNumber(tStr(field));
  if (number <= 0) return 0;
  if (is_memo_type(descr->FieldType(number))) return std::numeric_limits<std::size_t>::max();
  const int32_t width = descr->FieldLen(number);
  return width > 0 ? static_cast<std::size_t>(width) : 0;
}

bool store_saved_selection(tDataModel* model, const char* field, const tStr& text) {
  if (model == nullptr) return false;
  const tString fitted = fit_saved_selection(text, saved_selection_capacity(model, field));
  if (tString(model->GetSetting(field)) == fitted) return false;
  model->PutSetting(field, fitted);
  return true;
}
