#include "foundation/dispatch.h"

#include <map>
#include <mutex>

#include "platform/text/text_case.h"

namespace {

// Class ids in their canonical upper-case form, or empty when malformed.
std::string normal_class_id(std::string_view id) {
  static constexpr char kShape[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  if (id.size() != sizeof kShape - 1) return {};
  std::string normal(id);
  for (std::size_t pos = 0; pos < normal.size(); ++pos) {
    char c = normal[pos];
    if (kShape[pos] != 'X') {
      if (c != kShape[pos]) return {};
      continue;
    }
    if (c >= 'a' && c <= 'f') {
      normal[pos] = static_cast<char>(c - 'a' + 'A');
    } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return {};
    }
  }
  return normal;
}

struct tRegistry {
  std::mutex lock;
  std::map<std::string, tAutomationFactory> factories;
};

tRegistry& registry() {
  static tRegistry instance;
  return instance;
}

tAutomationFactory find_factory(const std::string& id) {
  tRegistry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.lock);
  auto found = reg.factories.find(id);
  return found == reg.factories.end() ? tAutomationFactory() : found->second;
}

// One argument variant from one code and its argument; false when they do not suit each other.
bool make_arg(uint8_t code, const tDispatchArg& arg, tVariant& out) {
  using tKind = tDispatchArg::tKind;
  bool integer = arg.Kind() == tKind::Integer;
  bool number = integer || arg.Kind() == tKind::Real;
  switch (static_cast<tVarType>(code)) {
    case tVarType::I2:
      if (!integer) return false;
      out = tVariant::MakeI2(static_cast<int16_t>(arg.Integer() & 0xFFFF));
      return true;
    case tVarType::I4:
      if (!integer) return false;
      out = tVariant::MakeI4(static_cast<int32_t>(static_cast<uint32_t>(arg.Integer())));
      return true;
    case tVarType::R4:
      if (!number) return false;
      out = tVariant::MakeR4(static_cast<float>(arg.Real()));
      return true;
    case tVarType::R8:
      if (!number) return false;
      out = tVariant::MakeR8(arg.Real());
      return true;
    case tVarType::BStr:
      if (arg.Kind() != tKind::Text) return false;
      out = tVariant::MakeBStr(arg.Text());
      return true;
    case tVarType::Dispatch:
    case tVarType::Unknown:
      if (arg.Kind() != tKind::Object) return false;
      out = tVariant::MakeObject(static_cast<tVarType>(code), arg.Object());
      return true;
    case tVarType::Bool:
      if (!integer) return false;
      out = tVariant::MakeBool(static_cast<int32_t>(arg.Integer()) != 0);
      return true;
    case tVarType::Variant:
      if (arg.Kind() != tKind::Variant || arg.Variant() == nullptr) return false;
      out = *arg.Variant();
      return true;
    case tVarType::UI1:
      if (!integer) return false;
      out = tVariant::MakeUI1(static_cast<uint8_t>(arg.Integer() & 0xFF));
      return true;
    default:
      return false;
  }
}

}  // namespace

tVariant tVariant::MakeI2(int16_t value) {
  tVariant v;
  v.type = tVarType::I2;
  v.intValue = value;
  return v;
}

tVariant tVariant::MakeI4(int32_t value) {
  tVariant v;
  v.type = tVarType::I4;
  v.intValue = value;
  return v;
}

tVariant tVariant::MakeR4(float value) {
  tVariant v;
  v.type = tVarType::R4;
  v.realValue = value;
  return v;
}

tVariant tVariant::MakeR8(double value) {
  tVariant v;
  v.type = tVarType::R8;
  v.realValue = value;
  return v;
}

tVariant tVariant::MakeBStr(std::string value) {
  tVariant v;
  v.type = tVarType::BStr;
  v.text = std::move(value);
  return v;
}

tVariant tVariant::MakeBool(bool value) {
  tVariant v;
  v.type = tVarType::Bool;
  v.intValue = value ? kTrue : kFalse;
  return v;
}

tVariant tVariant::MakeUI1(uint8_t value) {
  tVariant v;
  v.type = tVarType::UI1;
  v.intValue = value;
  return v;
}

tVariant tVariant::MakeObject(tVarType objectType, tAutomationObject* value) {
  tVariant v;
  v.type = objectType;
  v.object = value;
  return v;
}

bool tVariant::operator==(const tVariant& other) const {
  return type == other.type && intValue == other.intValue && realValue == other.realValue &&
         text == other.text && object == other.object;
}

tAutomationObject::~tAutomationObject() = default;

void tAutomationObject::AddMethod(std::string_view name, tMethod method) {
  methods_.push_back({std::string(name), std::move(method)});
}

int32_t tAutomationObject::GetIdOfName(std::string_view name) const {
  for (std::size_t idx = 0; idx < methods_.size(); ++idx) {
    if (text_compare_nocase(methods_[idx].name, name) == 0) return static_cast<int32_t>(idx);
  }
  return -1;
}

bool tAutomationObject::Invoke(int32_t dispatchId, const std::vector<tVariant>& args, tVariant& result) {
  if (dispatchId < 0 || static_cast<std::size_t>(dispatchId) >= methods_.size()) return false;
  const tMethod& method = methods_[static_cast<std::size_t>(dispatchId)].method;
  if (!method) return false;
  try {
    return method(args, result);
  } catch (...) {
    return false;  // an object's failure stays a failed call
  }
}

bool register_automation_class(const tStr& classId, tAutomationFactory factory) {
  std::string id = normal_class_id(classId.Str());
  if (id.empty() || !factory) return false;
  tRegistry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.lock);
  return reg.factories.emplace(id, std::move(factory)).second;
}

bool unregister_automation_class(const tStr& classId) {
  std::string id = normal_class_id(classId.Str());
  tRegistry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.lock);
  return !id.empty() && reg.factories.erase(id) > 0;
}

tDispatch::tDispatch() = default;

tDispatch::~tDispatch() = default;

bool tDispatch::Create(const tStr& classId) {
  object_.reset();
  ready_ = false;
  std::string id = normal_class_id(classId.Str());
  tAutomationFactory factory = id.empty() ? tAutomationFactory() : find_factory(id);
  if (factory) {
    try {
      object_ = factory();
      if (object_) object_->InitNew();
    } catch (...) {
      object_.reset();  // a failing factory means no object
    }
  }
  ready_ = object_ != nullptr;
  ClearArgs();
  return ready_;
}

bool tDispatch::SetArgs(const char* typeCodes, const std::vector<tDispatchArg>& args) {
  ClearArgs();
  std::string_view codes = typeCodes ? typeCodes : "";
  if (codes.size() != args.size()) return false;
  std::vector<tVariant> built(codes.size());
  std::size_t argIdx = 0;
  for (const tDispatchArg& arg : args) {
    // the first argument goes into the last variant: automation order
    if (!make_arg(static_cast<uint8_t>(codes[argIdx]), arg, built[codes.size() - 1 - argIdx])) return false;
    ++argIdx;
  }
  args_ = std::move(built);
  return true;
}

bool tDispatch::CallWith(const tStr& method, const char* typeCodes, const std::vector<tDispatchArg>& args) {
  if (!ready_ || !SetArgs(typeCodes, args)) return false;
  int32_t dispatchId = object_->GetIdOfName(method.Str());
  if (dispatchId < 0) return false;
  tVariant result;
  if (!object_->Invoke(dispatchId, args_, result)) return false;
  result_ = std::move(result);
  return true;
}

bool tDispatch::ResultInt(int32_t& value) const {
  if (result_.type != tVarType::I4) return false;
  value = result_.intValue;
  return true;
}

bool tDispatch::ResultBool(bool& value) const {
  if (result_.type != tVarType::Bool) return false;
  value = result_.intValue != 0;
  return true;
}

bool tDispatch::ResultString(tString& value) {
  if (result_.type != tVarType::BStr) return false;
  value = result_.text.c_str();
  result_ = tVariant();  // handed out: a second read finds no text rather than a freed one
  return true;
}
