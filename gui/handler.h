#pragma once
// Handler binding of the GUI library: buttons, menu items and other senders are not derived per
// use; each keeps a counted target and a member-function reference, called as
// (target->*handler)(sender, value). A null reference is never called. A handler answers true
// when it handled the action.

#include <cstdint>

#include "foundation/class_x.h"

using tHandler = bool (tClassX::*)(tClassX* sender, int32_t value);

// The reference of a member function of any class of the tree.
template <class T>
tHandler make_handler(bool (T::*function)(tClassX* sender, int32_t value)) {
  return static_cast<tHandler>(function);
}

// Calls the handler when both it and the target are set; false otherwise.
inline bool call_handler(tClassX* target, tHandler handler, tClassX* sender, int32_t value) {
  if (target == nullptr || handler == nullptr) return false;
  return (target->*handler)(sender, value);
}

// One bound handler as every control of the library keeps it: the counted target, the
// member-function reference and the user value handed to it. Copying is not allowed (the target
// is counted); Set replaces all three, taking the new target's reference before letting go of
// the old one, so rebinding to the same target is safe.
class tHandlerBinding {
 public:
  tHandlerBinding() = default;
  tHandlerBinding(const tHandlerBinding&) = delete;
  tHandlerBinding& operator=(const tHandlerBinding&) = delete;
  ~tHandlerBinding() { Clear(); }

  void Set(tClassX* target, tHandler handler, int32_t value) {
    if (target) target->AddRef();
    if (target_) target_->Release();
    target_ = target;
    handler_ = handler;
    value_ = value;
  }
  void Clear() { Set(nullptr, nullptr, 0); }
  // Calls the handler as (target, sender, value); false when target or reference is missing.
  bool Call(tClassX* sender) const { return call_handler(target_, handler_, sender, value_); }
  bool IsBound() const { return target_ != nullptr && handler_ != nullptr; }

  tClassX* GetTarget() const { return target_; }
  tHandler GetHandler() const { return handler_; }
  int32_t GetValue() const { return value_; }

 private:
  tClassX* target_ = nullptr;  // counted
  tHandler handler_ = nullptr;
  int32_t value_ = 0;
};
