/*
 * Holds one unowned pointer to the installed shell and, while it is null, serves a static default
 * built on first use.
 */
#include "agents/model/model_list_shell.h"

namespace {

tModelListShell* installed = nullptr;

}  // namespace

tModelListShell& model_list_shell() {
  static tModelListShell defaults;
  return installed != nullptr ? *installed : defaults;
}

tModelListShell* set_model_list_shell(tModelListShell* shell) {
  tModelListShell* previous = installed;
  installed = shell;
  return previous;
}
