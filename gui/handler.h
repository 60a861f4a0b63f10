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
