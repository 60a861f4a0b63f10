/*
 * Hands out one shared, changeable set of dialog pointers, built on first call.
 */
#include "agents/edit_dialogs.h"

tEditDialogs& edit_dialogs() {
  static tEditDialogs installed;
  return installed;
}
