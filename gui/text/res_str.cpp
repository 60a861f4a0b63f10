#include "gui/text/res_str.h"

#include <vector>

#include "gui/text/res_module.h"

namespace {

constexpr size_t kFormatBuffer = 2048;    // format_res_string, terminating zero included
constexpr size_t kFormatIdBuffer = 1024;  // format_res_string_id

}  // namespace

void tResID::Set(LPCSTR value) {
  if (reinterpret_cast<uintptr_t>(value) <= 0x10000u) {
    Set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value)));
    return;
  }
  const tString text(value);
  if (text.Length() >= 2 && text.Str()[0] == '#') {
    name_ = tString();
    number_ = static_cast<uint32_t>(text.Mid(1).ToLong());
    return;
  }
  name_ = text.Trim();
  number_ = 0;
}

void tResID::Set(uint32_t number) {
  name_ = tString();
  number_ = number;
}

tTmpStr tResID::ToString() const {
  if (!IsNumbered()) return tTmpStr(name_);
  return tString("#").Concat(tString(static_cast<long>(number_)));
}

LPCSTR tResID::GetResourceName() const {
  return IsNumbered() ? MAKEINTRESOURCEA(number_ & 0xFFFFu) : name_.Str();
}

tResStr& tResStr::Load(const tResID& id, int maximum) {
  Assign(tStr());
  if (maximum < 1 || !id.IsNumbered()) return *this;
  std::vector<char> buffer(static_cast<size_t>(maximum) + 1);
  const int length = tResModule::Get().LoadString(id.GetNumber(), buffer.data(), maximum + 1);
  if (length > 0) Assign(tString(buffer.data(), length));
  return *this;
}

// The format is loaded into a string of its own, not into the holder: an argument may be the
// holder's own text, which must stay alive until the formatting is done.
tString& format_res_string_args(tString& holder, uint32_t number, const tFormatArg* args, size_t count) {
  const tResStr format{tResID(number)};
  holder = res_format(format.Str(), args, count, kFormatBuffer);
  return holder;
}

tString& format_res_string_id_args(tString& holder, const tResID& id, const tFormatArg* args, size_t count) {
  const tResStr format{id};
  holder = res_format(format.Str(), args, count, kFormatIdBuffer);
  return holder;
}
