#pragma once
// Late-bound calls of in-process automation objects: objects of the program register a factory
// under their class id ("{8-4-4-4-12 hex digits}") and expose methods by name; tDispatch creates
// one by class id and calls its methods by name with arguments described by variant type codes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tAutomationObject;

// Variant types, by their standard codes; a type-code string holds one code per argument.
enum class tVarType : uint8_t {
  Empty = 0,
  I2 = 2,
  I4 = 3,
  R4 = 4,
  R8 = 5,
  Currency = 6,  // not supported as an argument
  BStr = 8,
  Dispatch = 9,
  Bool = 11,
  Variant = 12,  // only as an argument code: the caller's variant is copied whole
  Unknown = 13,
  UI1 = 17,
};

// One automation value. Which member holds the value follows from the type; the others stay at
// their defaults.
struct tVariant {
  static constexpr int32_t kTrue = -1;  // VARIANT_TRUE
  static constexpr int32_t kFalse = 0;

  tVarType type = tVarType::Empty;
  int32_t intValue = 0;                 // I2, I4, UI1, and Bool as kTrue or kFalse
  double realValue = 0;                 // R8, and R4 (held at single precision)
  std::string text;                     // BStr, in UTF-8
  tAutomationObject* object = nullptr;  // Dispatch and Unknown; not owned

  static tVariant MakeI2(int16_t value);
  static tVariant MakeI4(int32_t value);
  static tVariant MakeR4(float value);
  static tVariant MakeR8(double value);
  static tVariant MakeBStr(std::string value);
  static tVariant MakeBool(bool value);
  static tVariant MakeUI1(uint8_t value);
  static tVariant MakeObject(tVarType type, tAutomationObject* object);  // Dispatch or Unknown

  bool operator==(const tVariant& other) const;
};

// One argument handed to tDispatch::Call. The kind is fixed by the C++ type of the argument and
// must suit the type code given for it: integers for codes 2, 3, 11 and 17, numbers for 4 and 5,
// texts for 8, objects for 9 and 13, a variant for 12; anything else makes the call fail.
// Texts and variants are referred to, not copied: an argument lives only for the call it is in.
class tDispatchArg {
 public:
  enum class tKind : uint8_t { Integer, Real, Text, Object, Variant };

  template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  tDispatchArg(T value) : kind_(tKind::Integer), integer_(static_cast<int64_t>(value)) {}  // NOLINT
  tDispatchArg(double value) : kind_(tKind::Real), real_(value) {}                         // NOLINT
  tDispatchArg(float value) : kind_(tKind::Real), real_(value) {}                          // NOLINT
  tDispatchArg(const char* text) : kind_(tKind::Text), text_(text ? text : "") {}          // NOLINT
  tDispatchArg(const tStr& text) : kind_(tKind::Text), text_(text.Str()) {}                // NOLINT
  tDispatchArg(const tString& text) : kind_(tKind::Text), text_(text.Str()) {}             // NOLINT
  tDispatchArg(const std::string& text) : kind_(tKind::Text), text_(text.c_str()) {}       // NOLINT
  tDispatchArg(tAutomationObject* object) : kind_(tKind::Object), object_(object) {}       // NOLINT
  tDispatchArg(const tVariant* variant) : kind_(tKind::Variant), variant_(variant) {}      // NOLINT
  tDispatchArg(const tVariant& variant) : kind_(tKind::Variant), variant_(&variant) {}     // NOLINT

  tKind Kind() const { return kind_; }
  int64_t Integer() const { return integer_; }
  double Real() const { return kind_ == tKind::Integer ? static_cast<double>(integer_) : real_; }
  const char* Text() const { return text_; }
  tAutomationObject* Object() const { return object_; }
  const tVariant* Variant() const { return variant_; }

 private:
  tKind kind_;
  int64_t integer_ = 0;
  double real_ = 0;
  const char* text_ = "";
  tAutomationObject* object_ = nullptr;
  const tVariant* variant_ = nullptr;
};

// An in-process automation object: a table of methods by name. Derived classes add their
// methods in their constructor. Owner: the tDispatch that created it.
// Invariants: dispatch ids are positions in the method table, stable for the object's life;
// names are looked up without regard to case, as automation looks names up.
class tAutomationObject {
 public:
  // args hold the arguments in automation order: the last argument first.
  using tMethod = std::function<bool(const std::vector<tVariant>& args, tVariant& result)>;

  tAutomationObject() = default;
  tAutomationObject(const tAutomationObject&) = delete;
  tAutomationObject& operator=(const tAutomationObject&) = delete;
  virtual ~tAutomationObject();

  // Called once after creation (the persistence initialisation of automation objects).
  virtual void InitNew() {}

  // The dispatch id of a method, -1 when the object has none of that name.
  int32_t GetIdOfName(std::string_view name) const;
  // Calls the method; true exactly when it succeeded. A method that throws fails the call.
  bool Invoke(int32_t dispatchId, const std::vector<tVariant>& args, tVariant& result);

 protected:
  void AddMethod(std::string_view name, tMethod method);

 private:
  struct tEntry {
    std::string name;
    tMethod method;
  };
  std::vector<tEntry> methods_;
};

using tAutomationFactory = std::function<std::unique_ptr<tAutomationObject>()>;

// Registers a factory under a class id of the form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// (hex digits in any case). False for a malformed id, an empty factory or an id already taken.
bool register_automation_class(const tStr& classId, tAutomationFactory factory);
// False when the id was not registered.
bool unregister_automation_class(const tStr& classId);

// The client: creates one automation object by class id, calls its methods by name and keeps the
// last successful call's result. Classes derive from it and wrap each method of their object in
// a member function. Owner: whoever made it; owns the object it created.
// Invariants: Ready() only with an object; the arguments of the last call stay until the next
// call, Create or destruction; the result changes only on a successful call (or when a
// ResultString hands its text out).
class tDispatch : public tClassX {
 public:
  tDispatch();
  tDispatch(const tDispatch&) = delete;
  tDispatch& operator=(const tDispatch&) = delete;
  ~tDispatch() override;

  // Creates the object registered under classId (an earlier one is released), runs its InitNew
  // and returns whether it is ready.
  bool Create(const tStr& classId);
  bool Ready() const { return ready_; }

  // Calls a method by name. typeCodes holds one code per argument in call order (null or empty =
  // no arguments), e.g. "\x08\x03" for a text and a 32-bit integer. False when not ready, when a
  // code is unknown or does not suit its argument, when the counts differ, when the object has
  // no such method, or when the method fails.
  template <class... tArgs>
  bool Call(const tStr& method, const char* typeCodes, const tArgs&... args) {
    return CallWith(method, typeCodes, {tDispatchArg(args)...});
  }
  bool CallWith(const tStr& method, const char* typeCodes, const std::vector<tDispatchArg>& args);

  // Frees the previous arguments and builds one variant per code, the first argument into the
  // last variant and so on backwards; false (with no arguments left) at the first unknown or
  // unsuitable code, or when the number of arguments differs from the number of codes.
  bool SetArgs(const char* typeCodes, const std::vector<tDispatchArg>& args);
  void ClearArgs() { args_.clear(); }
  // The argument variants of the last call, in automation order (last argument first).
  const std::vector<tVariant>& Args() const { return args_; }

  // True with the value when the last result has the type asked for; the out value is left
  // alone otherwise. ResultString hands the text out and empties the result.
  bool ResultInt(int32_t& value) const;
  bool ResultBool(bool& value) const;
  bool ResultString(tString& value);
  const tVariant& Result() const { return result_; }

 private:
  std::unique_ptr<tAutomationObject> object_;  // null before a successful Create
  bool ready_ = false;
  std::vector<tVariant> args_;
  tVariant result_;
};
