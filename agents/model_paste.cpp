/*
 * Holds one borrowed paste pointer, null at start, which set_model_paste swaps and model_paste
 * reads.
 */
#include "agents/model_paste.h"

#include <utility>

namespace {
tModelPaste*& installed_paste() {
  static tModelPaste* paste = nullptr;
  return paste;
}
}  // namespace

tModelPaste* set_model_paste(tModelPaste* paste) {
  return std::exchange(installed_paste(), paste);
}

tModelPaste* model_paste() {
  return installed_paste();
}
